// The inspection screen opened during a party member's turn: every combatant listed
// on the left, and for the one under the cursor its figures, resistances and effects.
#include "adventure/combat/AdventureCombatUI.h"

#include "adventure/combat/AdventureCombatAction.h"
#include "adventure/combat/AdventureCombatActionCategory.h"
#include "adventure/combat/AdventureCombatEntity.h"
#include "core/base/BirchLinkedList.h"
#include "core/math/KestrelColor.h"
#include "core/script/ScriptNumbers.h"
#include "present/audio/AudioManager.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "present/input/ControlManager.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <cstdio>
#include <strings.h>

namespace {

// The name of the first command in the list, or in a category's sublist, that takes its
// user out of the given state; null when none does.
const char* CommandLeavingState(BirchLinkedList* pList, const char* pState)
{
    for (BirchLinkedListEntry* rEntry = pList ? pList->GetHeadEntry() : nullptr; rEntry; rEntry = rEntry->rNext) {
        AdventureCombatActionCategory* rEntryValue = static_cast<AdventureCombatActionCategory*>(rEntry->rData);
        if (!rEntryValue || rEntryValue->IsHiddenInState(pState)) continue;
        if (rEntryValue->IsOfType(AdventureCombatAction::cxTypeCode)) {
            const char* rNext = static_cast<AdventureCombatAction*>(rEntryValue)->GetStateChangeFlag();
            if (rNext && strcasecmp(rNext, pState) && rEntryValue->GetName()) return rEntryValue->GetName();
        } else if (const char* rFound = CommandLeavingState(rEntryValue->GetSublist(), pState)) {
            return rFound;
        }
    }
    return nullptr;
}

const char* const cxDamageTypeNames[] = {
    "Slashing", "Piercing", "Striking", "Flaming", "Freezing", "Shocking", "Crusading",
    "Obscuring", "Bleeding", "Blinding", "Poisoning", "Corroding", "Terrifying",
};

// The close hint sits in the figures' column, under the resistances.
constexpr float cxInspectionHintX = 468.0f;
constexpr float cxInspectionHintY = 730.0f;

void SetColour(const KestrelColor& pColour) { glColor4f(pColour.r, pColour.g, pColour.b, pColour.a); }

} // namespace

void AdventureCombatUI::ActivateInspection()
{
    mIsInspecting = true;
    mInspectionCursor = 0;
}

void AdventureCombatUI::DeactivateInspection()
{
    mIsInspecting = false;
}

int AdventureCombatUI::GetInspectionEntryCount() const
{
    return GetPartyCount() + mEnemies->GetListSize();
}

AdventureCombatEntity* AdventureCombatUI::GetInspectionEntry(int pIndex) const
{
    if (pIndex < 0) return nullptr;
    const int tPartyCount = GetPartyCount();
    if (pIndex < tPartyCount) return GetPartyMember(pIndex);
    return static_cast<AdventureCombatEntity*>(mEnemies->GetElementBySlot(pIndex - tPartyCount));
}

void AdventureCombatUI::UpdateInspection()
{
    if (!mIsInspecting) return;
    ControlManager* rControls = ControlManager::Fetch();
    if (!rControls) return;
    const bool tUp = rControls->IsFirstPress("Up");
    const bool tDown = rControls->IsFirstPress("Down");
    bool tMoved = false;
    if (tUp && !tDown && mInspectionCursor > 0) {
        mInspectionCursor--;
        tMoved = true;
    } else if (tDown && !tUp && mInspectionCursor < GetInspectionEntryCount() - 1) {
        mInspectionCursor++;
        tMoved = true;
    }
    if (tMoved) {
        if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound("Menu|ChangeHighlight");
    }
    if (rControls->IsFirstPress("Cancel")) DeactivateInspection();
}

KestrelColor AdventureCombatUI::ComputeResistanceText(float pMultiplier, char* pBuffer, size_t pSize)
{
    if (pMultiplier == 1.0f) {
        snprintf(pBuffer, pSize, "%i", 100);
        return KestrelColor::cxWhite;
    }
    if (pMultiplier == 0.0f) {
        snprintf(pBuffer, pSize, "Immune");
        // A light blue, the target tooltip's immune mark: full blue on the black screen
        // is too dark to read.
        return KestrelColor::MapRGBF(0.5f, 0.5f, 1.0f);
    }
    // A script may set any multiplier: the figure stops at the int range.
    const int tShown = script_numbers::TruncateToInt32(100.0f * pMultiplier);
    snprintf(pBuffer, pSize, "%i", tShown);
    // Green for less damage taken, warm for more, deeper the further from normal, each
    // shade light enough to read on the black; a figure that reads 100 stays white.
    if (tShown == 100) return KestrelColor::cxWhite;
    if (tShown <= 50) return KestrelColor::MapRGBF(0.3f, 1.0f, 0.3f);
    if (tShown < 100) return KestrelColor::MapRGBF(0.65f, 1.0f, 0.55f);
    if (tShown <= 150) return KestrelColor::MapRGBF(1.0f, 0.75f, 0.3f);
    return KestrelColor::MapRGBF(1.0f, 0.45f, 0.45f);
}

void AdventureCombatUI::RenderInspection()
{
    if (!mResourcesLoaded) return;
    BirchFont* rHeader = mArt.rHeaderFont;
    BirchFont* rMain = mArt.rMainFont;
    // Opaque: the figures are read against plain black, not over the fight's own texts.
    BirchBitmap::DrawFullColor(KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, 1.0f));
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    if (mArt.rInspectionFrames) mArt.rInspectionFrames->Draw();
    if (rHeader) {
        rHeader->DrawText(468.0f, 1.0f, cxFontCenterX, 1.0f, "Combat Data");
        rHeader->DrawText(468.0f, 304.0f, cxFontCenterX, 1.0f, "Resistances");
        rHeader->DrawText(1166.0f, 1.0f, cxFontCenterX, 1.0f, "Active Effects");
    }
    // The way back, named by the key bound now.
    if (rMain) {
        char tHint[96];
        snprintf(tHint, sizeof(tHint), "%s: back to the battle", ControlManager::KeyLabel("Cancel"));
        rMain->DrawText(cxInspectionHintX, cxInspectionHintY, cxFontCenterX, 1.0f, tHint);
    }

    // Each row's small portrait stands whole inside its own row, its name plate clear of
    // the row under it, and the name starts right of it.
    const int tCount = GetInspectionEntryCount();
    for (int k = 0; k < tCount; k++) {
        AdventureCombatEntity* rEntry = GetInspectionEntry(k);
        if (!rEntry) continue;
        SetColour(k == mInspectionCursor ? KestrelColor::cxWhite : KestrelColor::cxGrey);
        const float tY = 62.0f * static_cast<float>(k);
        if (mArt.rInspectionCharacterBack) mArt.rInspectionCharacterBack->Draw(0.0f, tY);
        float tNameX = 62.0f;
        if (BirchBitmap* rPortrait = rEntry->GetTurnPortrait()) {
            rPortrait->Draw(1.0f, 1.0f + tY);
            tNameX = std::max(tNameX, 8.0f + static_cast<float>(rPortrait->GetTrueWidth()));
        }
        if (rHeader) rHeader->DrawText(tNameX, 25.0f + tY, 0, 1.0f, rEntry->GetDisplayName());
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

    AdventureCombatEntity* rInspected = GetInspectionEntry(mInspectionCursor);
    if (!rInspected) return;
    if (BirchBitmap* rPortrait = rInspected->GetTurnPortrait()) rPortrait->Draw(330.0f, 45.0f);
    if (rHeader) rHeader->DrawText(400.0f, 62.0f, 0, 1.0f, rInspected->GetDisplayName());
    if (!rMain) return;

    const float h = static_cast<float>(rMain->GetTextHeight());
    const int tSpeed = rInspected->GetBaseSpeed();
    struct Figure
    {
        const char* mLabel;
        int mValue;
    };
    const Figure cxFigures[] = {
        { "CP:", rInspected->GetComboPoints() },
        { "Atk:", rInspected->GetDamageAverage() },
        { "Prt:", rInspected->GetProtection() },
        { "Ini:", tSpeed },
        { "Acc:", tSpeed * 5 + rInspected->GetAccuracyBonus() },
        { "Evd:", tSpeed * 5 + rInspected->GetDodgeBonus() },
    };
    float tY = 107.0f;
    rMain->DrawText(350.0f, tY, 0, 1.0f, "HP:");
    rMain->DrawTextArgs(400.0f, tY, 0, 1.0f, "%i / %i", static_cast<int>(rInspected->GetHealth()),
                        static_cast<int>(rInspected->GetHealthMax()));
    for (const Figure& rFigure : cxFigures) {
        tY += h;
        rMain->DrawText(350.0f, tY, 0, 1.0f, rFigure.mLabel);
        rMain->DrawTextArgs(400.0f, tY, 0, 1.0f, "%i", rFigure.mValue);
    }
    // A stance other than the standard one (a member winded by its own move) has no
    // effect card of its own: it is named under the figures.
    const char* rStance = rInspected->GetInternalState();
    if (rStance && strcasecmp(rStance, "Standard")) {
        tY += h;
        rMain->DrawTextArgs(350.0f, tY, 0, 1.0f, "State: %s", rStance);
        // And the command of its own that ends it, under the name.
        if (const char* rEnder = CommandLeavingState(rInspected->GetActionList(), rStance)) {
            tY += h;
            rMain->DrawTextArgs(350.0f, tY, 0, 1.0f, "Ends with %s.", rEnder);
        }
    }

    tY = 357.0f;
    for (int i = 0; i < static_cast<int>(sizeof(cxDamageTypeNames) / sizeof(cxDamageTypeNames[0])); i++, tY += h) {
        rMain->DrawText(350.0f, tY, 0, 1.0f, cxDamageTypeNames[i]);
        char tValue[32];
        SetColour(ComputeResistanceText(rInspected->GetResistanceTo(i), tValue, sizeof(tValue)));
        rMain->DrawText(598.0f, tY, cxFontRightAlign, 1.0f, tValue);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    // What the figures above are: without it a column of bare hundreds says nothing.
    rMain->DrawText(350.0f, tY + h * 0.5f, 0, 1.0f, "Damage taken, % of normal (100 = normal)");

    // Effects of one name and duration in a row share one heading.
    BirchLinkedList* rEffects = rInspected->GetEffectList();
    if (!rEffects) return;
    // The member whose turn it is counts the turn under way.
    const bool tActing = rInspected->IsTakingItsTurn();
    const CombatEffectPack* rPrevious = nullptr;
    int tGroup = -1;
    float tLineY = 0.0f;
    for (BirchLinkedListEntry* rEntry = rEffects->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const CombatEffectPack* rEffect = static_cast<const CombatEffectPack*>(rEntry->rData);
        if (!rEffect) continue;
        if (!rPrevious || rEffect->mDuration != rPrevious->mDuration || strcasecmp(rEffect->mSourceName, rPrevious->mSourceName)) {
            tGroup++;
            const float tHeadingY = 55.0f + 105.0f * static_cast<float>(tGroup);
            if (mArt.rInspectionEffectInset) mArt.rInspectionEffectInset->Draw(0.0f, 105.0f * static_cast<float>(tGroup));
            if (rHeader) {
                const int tTurns = AdventureCombatEntity::CountTurnsStillToCome(rEffect->mCode, rEffect->mDuration, tActing);
                if (tTurns < 0) {
                    rHeader->DrawTextArgs(1162.0f, tHeadingY, cxFontCenterX, 1.0f, " %s", rEffect->mSourceName);
                } else if (tTurns < 1) {
                    // Spent: it goes at its holder's next turn without reaching it.
                    rHeader->DrawTextArgs(1162.0f, tHeadingY, cxFontCenterX, 1.0f, " %s (ends next turn)", rEffect->mSourceName);
                } else {
                    rHeader->DrawTextArgs(1162.0f, tHeadingY, cxFontCenterX, 1.0f, " %s (%i turn%s)", rEffect->mSourceName, tTurns,
                                          tTurns == 1 ? "" : "s");
                }
            }
            // The lines start under the heading's own height, so a value at the right
            // end never runs into a long heading.
            tLineY = tHeadingY + (rHeader ? std::max(h, static_cast<float>(rHeader->GetTextHeight())) : h);
        }
        rPrevious = rEffect;
        if (rEffect->mCode < 0 || rEffect->mCode >= AdventureCombatEntity::cxModifierCodes) continue;
        rMain->DrawText(990.0f, tLineY, 0, 1.0f, AdventureCombatEntity::xEffectWords[rEffect->mCode]);
        if (rEffect->mCode == AdventureCombatEntity::cxCodePoison || rEffect->mCode == AdventureCombatEntity::cxCodeBleed ||
            rEffect->mCode == AdventureCombatEntity::cxCodeCorrode) {
            // Damage over time: what each turn takes, after the holder's resistance.
            rMain->DrawTextArgs(1330.0f, tLineY, cxFontRightAlign, 1.0f, "%i dmg/turn",
                                static_cast<int>(rInspected->ScaleByMultiplier(rEffect->mCode, rEffect->mStrength)));
        } else if (rEffect->mCode == AdventureCombatEntity::cxCodeAttackPercent) {
            rMain->DrawTextArgs(1330.0f, tLineY, cxFontRightAlign, 1.0f, "%+i%%", static_cast<int>(rEffect->mStrength));
        } else {
            rMain->DrawTextArgs(1330.0f, tLineY, cxFontRightAlign, 1.0f, "%i", static_cast<int>(rEffect->mStrength));
        }
        tLineY += h;
    }
}
