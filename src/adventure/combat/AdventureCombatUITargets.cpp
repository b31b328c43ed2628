// Who an ability may be aimed at (the target list for a targeting flag), the
// attack name shown while an enemy acts, and the enemy list the target list is
// drawn from beside the party.
#include "adventure/combat/AdventureCombatUI.h"

#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/CombatDisplayPack.h"
#include "core/base/Common.h"


namespace {

// Turns a targeting flag byte into a list of combatants and keeps the name shown for an attack.
// The low four bits of the byte choose who is eligible, and the two flags here loosen or invert
// the test on party members who cannot act. BuildTargetList refills the shared target list on each
// call, drawing on the active party and the enemy list.
constexpr uint8_t cxIncludeAllFlag = 16;
constexpr uint8_t cxDownedOnlyFlag = 32;
constexpr int cxAttackNameTicks = 15;

void AddTarget(BirchLinkedList* pList, AdventureCombatEntity* pEntity)
{
    pList->AddElementAsTail(pEntity->GetName() ? pEntity->GetName() : "X", pEntity);
}

} // namespace

void AdventureCombatUI::BuildTargetList(AdventureCombatEntity* pUser, uint8_t pFlags)
{
    // The list and the stored flags are reset before the checks, so a missing user or a mode
    // outside 1 to 9 leaves no targets from an earlier call.
    mTargetList->ClearList();
    mTargettingFlags = 0;
    // For example, 34 is 32 + 2: mode 2 with the downed-only flag.
    const int tMode = pFlags & 0x0F;
    if (!pUser || tMode == 0 || tMode >= 10) return;
    mTargettingFlags = pFlags;

    const bool tDownedOnly = (pFlags & cxDownedOnlyFlag) != 0;
    const bool tIncludeAll = (pFlags & cxIncludeAllFlag) != 0;
    BirchLinkedList* rList = mTargetList.get();

    if (tMode == 1) {
        AddTarget(rList, pUser);
        return;
    }

    if (tMode == 5 || tMode == 6 || tMode == 9) {
        AddTarget(rList, pUser);
        for (AdventureCombatEntity* rMember : rActiveParty) {
            if (!rMember || rMember == pUser) continue;
            // Downed-only wins when both flags are set. The flags filter party members only;
            // enemies are added below without a test.
            const bool tTake = tDownedOnly ? !rMember->CanAct() : (tIncludeAll || rMember->CanAct());
            if (tTake) AddTarget(rList, rMember);
        }
        for (BirchLinkedListEntry* rEntry = mEnemies->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            AdventureCombatEntity* rEnemy = static_cast<AdventureCombatEntity*>(rEntry->rData);
            if (rEnemy != pUser) AddTarget(rList, rEnemy);
        }
        if (tMode == 5) rList->RemoveElementP(pUser);
        return;
    }

    // Sides: the party's side, and the enemies.
    BirchLinkedList tPartySide(false);
    // The two flags count only for a user in the party. For other users the party side holds just
    // the members who can act.
    const bool tUserInParty = IsEntityInParty(pUser);
    for (AdventureCombatEntity* rMember : rActiveParty) {
        if (!rMember) continue;
        bool tTake = rMember->CanAct();
        if (tUserInParty && tDownedOnly) tTake = !rMember->CanAct();
        else if (tUserInParty && tIncludeAll) tTake = true;
        if (tTake) AddTarget(&tPartySide, rMember);
    }
    const bool tUserIsEnemy = mEnemies->IsElementOnList(pUser);
    // A user who is not on the enemy list is treated as being on the party's side. One of these
    // pointers refers to a local list, so neither may be kept after the return.
    BirchLinkedList* rOwnSide = tUserIsEnemy ? mEnemies.get() : &tPartySide;
    BirchLinkedList* rOtherSide = tUserIsEnemy ? &tPartySide : mEnemies.get();

    if (tMode == 2 || tMode == 3 || tMode == 7) {
        AddTarget(rList, pUser);
        for (BirchLinkedListEntry* rEntry = rOwnSide->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            AdventureCombatEntity* rMember = static_cast<AdventureCombatEntity*>(rEntry->rData);
            if (rMember != pUser) AddTarget(rList, rMember);
        }
        // Modes 2, 3 and 7 share this path with the user first in the list; mode 2 then takes the
        // user out again.
        if (tMode == 2) rList->RemoveElementP(pUser);
        return;
    }
    // Only modes 4 and 8 get this far: they aim at the side opposite the user.
    for (BirchLinkedListEntry* rEntry = rOtherSide->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        AddTarget(rList, static_cast<AdventureCombatEntity*>(rEntry->rData));
    }
}

void AdventureCombatUI::SetAttackDisplayName(const char* pName)
{
    if (!pName) {
        mShowAttackName = false;
        mAttackNameTimer = 0;
        mAttackName[0] = '\0';
        return;
    }
    mShowAttackName = true;
    // Each new name restarts the full count, even when another is still showing.
    mAttackNameTimer = cxAttackNameTicks;
    CopyBounded(mAttackName, sizeof(mAttackName), pName);
}
