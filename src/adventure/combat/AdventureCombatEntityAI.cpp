// How an enemy chooses: its weight as a target (threat), the weighted pick of a
// target and of an ability, and the AI script's answer to "what now?".
#include "adventure/combat/AdventureCombatEntity.h"

#include "adventure/combat/AdventureCombatAction.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "core/script/ScriptNumbers.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"

#include <cstdlib>
#include <strings.h>

namespace {

// Categories carry no priority and are never executed by an AI.
int PriorityOf(void* pEntry)
{
    // List entries arrive as bare pointers, so each is viewed as a category first; only after
    // IsOfType agrees may it be cast down to an action.
    AdventureCombatActionCategory* rEntry = static_cast<AdventureCombatActionCategory*>(pEntry);
    if (!rEntry->IsOfType(AdventureCombatAction::cxTypeCode)) return 0;
    return static_cast<AdventureCombatAction*>(rEntry)->GetDumbAIPriority();
}

// Target codes an enemy aims at by threat; the others pick evenly.
bool PicksByThreat(int pCode)
{
    // Expects the code alone, so RunDumbAI masks the targetting flag before asking.
    return pCode == 4 || pCode == 5 || pCode == 6 || pCode == 8 || pCode == 9;
}

// The plain "Attack", in any letter case, is not announced and leaves the displayed name as it
// was.
void ShowAttackName(AdventureCombatUI* pUI, const char* pName)
{
    if (!pUI || !pName || !strcasecmp(pName, "Attack")) return;
    pUI->SetAttackDisplayName(pName);
}

} // namespace

// Missing health takes away up to three quarters of the base threat, then effects and gear under
// code 27 are added. With threat 100 and health 25 of 100, the loss is 100 * 0.75 * 0.75 = 56.25,
// leaving 43 before modifiers.
int AdventureCombatEntity::ComputeThreat() const
{
    // A maximum health of 0 or less counts as no health left, never a division by zero.
    float tHealthFraction = 0.0f;
    if (mHealthMax > 0) tHealthFraction = static_cast<float>(mHealth) / static_cast<float>(mHealthMax);
    const float tThreat = static_cast<float>(mThreat);
    const int32_t tResult = script_numbers::ClampToInt32(static_cast<int64_t>(script_numbers::TruncateToInt32(tThreat - tThreat * ((1.0f - tHealthFraction) * 0.75f))) +
                                         ComputeTotalModifier(27));
    // Negative totals become 0 because the weighted pick needs weights that never raise the roll.
    return tResult < 1 ? 0 : tResult;
}

// Answers a position in the list, not an entity. An empty list also gives 0, so callers check the
// size before using the index.
int AdventureCombatEntity::SelectTargetByThreat(BirchLinkedList* pList)
{
    if (!pList || pList->GetListSize() < 1) return 0;
    // Threat effects come from scripts: several targets at the int limit are summed wide.
    int64_t tSum = 0;
    for (BirchLinkedListEntry* rEntry = pList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        tSum += static_cast<AdventureCombatEntity*>(rEntry->rData)->ComputeThreat();
    }
    // With no threat anywhere the pick is even, which also keeps the modulo below from dividing by
    // zero.
    if (tSum < 1) return rand() % pList->GetListSize();

    // Each target owns a stretch of the roll as long as its threat. For threats 10, 0 and 30, a
    // roll of 10 becomes 0, stays 0, then drops to -30 and picks index 2; a target of threat 0 is
    // never picked here.
    int64_t tRoll = rand() % tSum;
    int tIndex = 0;
    for (BirchLinkedListEntry* rEntry = pList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, tIndex++) {
        tRoll -= static_cast<AdventureCombatEntity*>(rEntry->rData)->ComputeThreat();
        if (tRoll < 0) return tIndex;
    }
    return 0;
}

void AdventureCombatEntity::RunDumbAI()
{
    // Assumed until an ability has been executed, so every early return below counts as a pass.
    mIsPassingTurn = true;
    if (mActionList->GetListSize() < 1) return;

    // Summed wide: scripts may give several abilities the largest priority.
    int64_t tSum = 0;
    // Only the top level of the ability list is weighed; abilities inside a category's sublist
    // take no part.
    for (BirchLinkedListEntry* rEntry = mActionList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) tSum += PriorityOf(rEntry->rData);
    if (tSum < 1) return;

    int64_t tRoll = rand() % tSum;
    AdventureCombatAction* rChosen = nullptr;
    for (BirchLinkedListEntry* rEntry = mActionList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        tRoll -= PriorityOf(rEntry->rData);
        if (tRoll < 0) {
            // A category subtracts 0 and cannot turn the roll negative, so the entry reached here
            // is an action.
            rChosen = static_cast<AdventureCombatAction*>(rEntry->rData);
            break;
        }
    }
    AdventureCombatUI* rUI = AdventureCombatUI::Fetch();
    if (!rChosen || !rUI) return;

    // The interface builds and holds the target list, so it must be rebuilt for this ability
    // before its size or an index into it means anything.
    rUI->BuildTargetList(this, rChosen->GetTargettingFlag());
    BirchLinkedList* rTargets = rUI->GetTargetList();
    if (rTargets->GetListSize() < 1) return;
    // The low four bits carry the target code: a flag of 0x14 gives 4, a pick by threat.
    const int tCode = rChosen->GetTargettingFlag() & 0x0F;
    const int tIndex = PicksByThreat(tCode) ? SelectTargetByThreat(rTargets) : rand() % rTargets->GetListSize();
    ShowAttackName(rUI, rChosen->GetName());
    rChosen->Execute(this, rTargets, tIndex);
    mIsPassingTurn = false;
}

void AdventureCombatEntity::RunSmartAI()
{
    // The script answers through these two strings; resetting them keeps an earlier answer from
    // being taken for this turn's.
    ResetString(xUseAction, "None");
    ResetString(xUseTarget, "None");
    if (!mAIPath) {
        RunDumbAI();
        return;
    }
    mIsPassingTurn = true;
    RunAIScript(cxAIReasonAct);

    AdventureCombatUI* rUI = AdventureCombatUI::Fetch();
    // A chosen pass keeps mIsPassingTurn set and, unlike an unknown ability name, does not fall
    // back to RunDumbAI.
    if (xUseAction && !strcasecmp(xUseAction, "Pass")) {
        if (rUI) rUI->SetAttackDisplayName("Pass Turn");
        return;
    }
    void* rFound = xUseAction ? mActionList->GetElementByName(xUseAction) : nullptr;
    // An unknown name or a category cannot be executed, so the weighted pick decides instead.
    if (!rFound || !static_cast<AdventureCombatActionCategory*>(rFound)->IsOfType(AdventureCombatAction::cxTypeCode)) {
        RunDumbAI();
        return;
    }
    if (!rUI) return;
    AdventureCombatAction* rAbility = static_cast<AdventureCombatAction*>(rFound);
    ShowAttackName(rUI, rAbility->GetName());
    rUI->BuildTargetList(this, rAbility->GetTargettingFlag());
    BirchLinkedList* rTargets = rUI->GetTargetList();
    if (rTargets->GetListSize() < 1) {
        rUI->SetAttackDisplayName("Pass Turn");
        return;
    }

    // Without a named target the pick goes by threat whatever the ability's target code, where
    // RunDumbAI picks evenly for some codes.
    if (!xUseTarget || !strcasecmp(xUseTarget, "None") || !strcasecmp(xUseTarget, "Random")) {
        rAbility->Execute(this, rTargets, SelectTargetByThreat(rTargets));
        mIsPassingTurn = false;
        return;
    }
    // The first target bearing the name is taken when several share it. If none does, nothing is
    // executed and the turn stays a pass.
    int tIndex = 0;
    for (BirchLinkedListEntry* rEntry = rTargets->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, tIndex++) {
        const char* rName = static_cast<AdventureCombatEntity*>(rEntry->rData)->GetName();
        if (rName && !strcasecmp(rName, xUseTarget)) {
            rAbility->Execute(this, rTargets, tIndex);
            mIsPassingTurn = false;
            return;
        }
    }
}
