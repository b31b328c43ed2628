// The pause menu's status screen: one party member's level, health, statistics
// and damage taken by type, and the ability inspector that slides up over it.
#include "adventure/combat/AdventureCombatActionCategory.h"
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/combat/RenderTextToFit.h"
#include "adventure/inventory/AdventureItem.h"
#include "core/script/ScriptNumbers.h"
#include "adventure/menu/AdventureMenu.h"
#include "adventure/menu/AdventureMenuSupport.h"
#include "core/base/BirchLinkedList.h"
#include "core/math/EasingFunction.h"
#include "core/math/KestrelColor.h"
#include "present/fonts/BirchFont.h"
#include "present/fonts/Subdivide.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace adventure_menu;

namespace {

constexpr int cxInspectorFadeTicks = 10;
// Every ability's name starts at one left edge, right of the deeper entries' pictures,
// and is squeezed to end by the list's right edge.
constexpr float cxAbilityNameLeft = 324.0f;
constexpr float cxAbilityListRight = 471.0f;
// What is worn, under the "Equipment" heading: each slot's kind, then the item's name
// squeezed into the room left before the resistances.
constexpr float cxWornKindX = 560.0f;
constexpr float cxWornNameX = 660.0f;
constexpr float cxWornNameRoom = 180.0f;
constexpr float cxWornTop = 262.0f;
// The heading under which the ability inspector slides up, clear of the canvas's bottom edge.
constexpr float cxAbilitiesHeadingY = 716.0f;
constexpr float cxAbilitiesHeadingX = 711.0f;
// The "Back" label in the top-left corner.
constexpr float cxBackX = 102.0f;
constexpr float cxBackY = 18.5f;
// The inspector's rows, 55 pixels apart, from the deeper entries' pictures to the names' right edge.
constexpr float cxAbilityRowsTop = 100.0f;
constexpr float cxAbilityRowPitch = 55.0f;
constexpr float cxAbilityRowsLeft = 251.0f;
// Thickness of the frame round the chosen ability.
constexpr float cxAbilityFrame = 3.0f;

// Whether a canvas point lies on a label drawn centred on (pCentreX, pCentreY), with a
// margin round it.
bool IsOverLabel(BirchFont* pFont, const char* pText, float pCentreX, float pCentreY, float pX, float pY)
{
    if (!pFont) return false;
    constexpr float cxMargin = 12.0f;
    const float tHalfW = pFont->GetTextWidth(pText) / 2.0f + cxMargin;
    const float tHalfH = pFont->GetTextHeight() / 2.0f + cxMargin;
    return pX >= pCentreX - tHalfW && pX < pCentreX + tHalfW && pY >= pCentreY - tHalfH && pY < pCentreY + tHalfH;
}

bool IsCategory(const AdventureCombatActionCategory* pEntry)
{
    return pEntry && pEntry->GetType() == AdventureCombatActionCategory::cxTypeCode;
}

// The party member at an index, or null.
AdventureCombatEntity* MemberAt(int pIndex)
{
    AdventureCombatUI* rCombat = Combat();
    return rCombat ? rCombat->GetPartyMember(pIndex) : nullptr;
}

} // namespace

int ComputeAbilityCursorMax(BirchLinkedList* pAbilityList)
{
    if (!pAbilityList) return 0;
    int tCount = 0;
    for (BirchLinkedListEntry* rEntry = pAbilityList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const AdventureCombatActionCategory* rAbility = static_cast<AdventureCombatActionCategory*>(rEntry->rData);
        tCount += 1;
        if (IsCategory(rAbility)) tCount += ComputeAbilityCursorMax(rAbility->GetSublist());
    }
    return tCount;
}

void AdventureMenu::UpdateStatusMenu()
{
    if (mIsInspecting) {
        if (mInspectorFade < cxInspectorFadeTicks) mInspectorFade++;
    } else if (mInspectorFade > 0) {
        mInspectorFade--;
    }
    AdventureCombatUI* rCombat = Combat();
    const int tPartyCount = rCombat ? rCombat->GetPartyCount() : 0;

    // Clicks: the windows beside the portrait show the members before and after, the
    // "Abilities" heading opens the inspector and its rows highlight an ability, "Back"
    // works as the cancel key.
    bool tClickLeft = false, tClickRight = false, tClickOpen = false, tClickBack = false;
    float tClickX = 0.0f, tClickY = 0.0f;
    if (Clicked(tClickX, tClickY)) {
        if (IsOverLabel(mRes.rFontStatusHeader, "Back", cxBackX, cxBackY, tClickX, tClickY)) {
            tClickBack = true;
        } else if (mIsInspecting) {
            const int tRow = static_cast<int>(std::floor((tClickY - cxAbilityRowsTop) / cxAbilityRowPitch));
            const int tIndex = mAbilityScrollOffset + tRow;
            if (tClickX >= cxAbilityRowsLeft && tClickX < cxAbilityListRight && tRow >= 0 && tRow < cxInspectorRows &&
                tIndex < mAbilityCount && tIndex != mAbilityCursor) {
                mAbilityCursor = tIndex;
                PlaySound("Menu|ChangeHighlight");
            }
        } else if (IsOverImage(mRes.rStatusMaskLft, tClickX, tClickY)) {
            tClickLeft = MemberAt(mStatusMemberIndex - 1) != nullptr;
        } else if (IsOverImage(mRes.rStatusMaskRgt, tClickX, tClickY)) {
            tClickRight = MemberAt(mStatusMemberIndex + 1) != nullptr;
        } else if (IsOverLabel(mRes.rFontStatusHeader, "Abilities", cxAbilitiesHeadingX,
                               cxAbilitiesHeadingY, tClickX, tClickY)) {
            tClickOpen = true;
        }
    }

    const bool tLeft = Pressed("Left") || tClickLeft;
    const bool tRight = !tLeft && (Pressed("Right") || tClickRight);
    if (tLeft || tRight) {
        if (tLeft) {
            mStatusMemberIndex--;
            if (mStatusMemberIndex < 0) mStatusMemberIndex = tPartyCount - 1;
        } else {
            mStatusMemberIndex++;
            if (mStatusMemberIndex >= tPartyCount) mStatusMemberIndex = tPartyCount > 0 ? mStatusMemberIndex % tPartyCount : 0;
        }
        AdventureCombatEntity* rMember = MemberAt(mStatusMemberIndex);
        if (!rMember) return;
        mAbilityCount = ComputeAbilityCursorMax(rMember->GetActionList());
        if (mAbilityCursor >= mAbilityCount) mAbilityCursor = mAbilityCount > 0 ? mAbilityCount - 1 : 0;
        PlaySound("Menu|ChangeHighlight");
    }

    if (Pressed("Down") || tClickOpen) {
        if (mIsInspecting) {
            if (mAbilityCursor + 1 < mAbilityCount) mAbilityCursor++;
            if (mAbilityCursor > mAbilityScrollOffset + 7) {
                mAbilityScrollOffset++;
                if (mAbilityScrollOffset + cxInspectorRows > mAbilityCount) mAbilityScrollOffset--;
            }
        } else {
            mIsInspecting = true;
            mAbilityCursor = 0;
            mAbilityScrollOffset = 0;
        }
        PlaySound("Menu|ChangeHighlight");
    }
    if (Pressed("Up") && mIsInspecting) {
        if (mAbilityCursor == 0) {
            mIsInspecting = false;
        } else {
            mAbilityCursor--;
            if (mAbilityCursor < mAbilityScrollOffset + 2) mAbilityScrollOffset--;
        }
        PlaySound("Menu|ChangeHighlight");
    }
    if (Pressed("Cancel") || tClickBack) {
        mStartedHidingThisTick = true;
        if (mIsInspecting) {
            mIsInspecting = false;
        } else {
            mCurrentMode = cxModeMain;
            mCursor = 3;
        }
        PlaySound("Menu|ChangeHighlight");
    }
}

void AdventureMenu::RenderStatusMenu()
{
    AdventureCombatEntity* rMember = MemberAt(mStatusMemberIndex);
    if (!mImagesReady || !rMember) return;
    const AdventureMenuResources& r = mRes;

    BirchBitmap::DrawFullBlack(64.0f / 255.0f);
    r.rStatusBackgroundFill->Draw(0.0f, 0.0f);
    r.rStatusBannerTop->Draw(0.0f, 0.0f);

    DrawPortraitTrio(r.rStatusMask, r.rStatusMaskLft, r.rStatusMaskRgt, rMember, MemberAt(mStatusMemberIndex - 1),
                     MemberAt(mStatusMemberIndex + 1), 0);

    r.rStatusCharInfo->Draw(0.0f, 0.0f);
    r.rStatusNavButtons->Draw(0.0f, 0.0f);
    r.rStatusEXPBarFrame->Draw(0.0f, 0.0f);
    r.rStatusHealthBarFrame->Draw(0.0f, 0.0f);
    BirchFont* rHeader = r.rFontStatusHeader;
    BirchFont* rMain = r.rFontStatusMain;
    const int cxBoth = cxFontCenterX | cxFontCenterY;
    rHeader->DrawText(cxBackX, cxBackY, cxBoth, 1.0f, "Back");
    rHeader->DrawText(387.0f, 111.0f, cxBoth, 1.0f, "Status");
    rHeader->DrawText(677.0f, 239.0f, cxBoth, 1.0f, "Equipment");
    rHeader->DrawText(979.0f, 155.0f, cxBoth, 1.0f, "Resistances");
    // Above the canvas's bottom edge with a margin, so the heading reads whole.
    rHeader->DrawText(cxAbilitiesHeadingX, cxAbilitiesHeadingY, cxBoth, 1.0f, "Abilities");
    rHeader->DrawTextArgs(386.0f, 420.0f, cxFontCenterX, 1.0f, "%s",
                          rMember->GetDisplayName() ? rMember->GetDisplayName() : "");

    // The heading lists what the member wears, slot by slot; an empty slot shows a dash.
    static const char* const cxSlotKinds[AdventureCombatEntity::cxEquipSlots] = { "Weapon",    "Armor", "Accessory",
                                                                                   "Accessory", "Item",  "Item" };
    const float tWornPitch = static_cast<float>(rMain->GetTextHeight()) + 6.0f;
    for (int i = 0; i < AdventureCombatEntity::cxEquipSlots; i++) {
        const float y = cxWornTop + tWornPitch * i;
        const AdventureItem* rWorn = rMember->GetEquipmentBySlot(i);
        KestrelColor::SetMixer(0.7f, 0.7f, 0.7f, 1.0f);
        rMain->DrawText(cxWornKindX, y, 0, 1.0f, cxSlotKinds[i]);
        if (!rWorn || !rWorn->GetName()) {
            rMain->DrawText(cxWornNameX, y, 0, 1.0f, "-");
            KestrelColor::ClearMixer();
            continue;
        }
        KestrelColor::ClearMixer();
        const float tWidth = std::min(cxWornNameRoom, static_cast<float>(rMain->GetTextWidth(rWorn->GetName())));
        RenderTextToFit(rMain, cxWornNameX + tWidth / 2.0f, y + static_cast<float>(rMain->GetTextHeight()) / 2.0f,
                        cxWornNameRoom, "%s", rWorn->GetName());
    }

    // Accuracy and evasion are the member's own bonuses, the figures the equipment screen
    // shows beside the same icons; initiative has its own row.
    static const char* const cxLabels[6] = { "HP", "Attack", "Defense", "Initiative", "Accuracy", "Evasion" };
    for (int i = 0; i < 6; i++) rMain->DrawText(300.0f, 510.0f + 26.0f * i, 0, 1.0f, cxLabels[i]);
    rMain->DrawTextArgs(466.0f, 510.0f, cxFontRightAlign, 1.0f, "%i / %i", rMember->GetHealth(), rMember->GetHealthMax());
    rMain->DrawTextArgs(466.0f, 536.0f, cxFontRightAlign, 1.0f, "%i", rMember->GetDamageAverage());
    rMain->DrawTextArgs(466.0f, 562.0f, cxFontRightAlign, 1.0f, "%i", rMember->GetProtection());
    rMain->DrawTextArgs(466.0f, 588.0f, cxFontRightAlign, 1.0f, "%i", rMember->GetBaseSpeed());
    rMain->DrawTextArgs(466.0f, 614.0f, cxFontRightAlign, 1.0f, "%+i", rMember->GetPropertyByInventoryHeaders(3, false));
    rMain->DrawTextArgs(466.0f, 640.0f, cxFontRightAlign, 1.0f, "%+i", rMember->GetPropertyByInventoryHeaders(4, false));

    r.rStatusHealthBarUnder->Draw(0.0f, 0.0f);
    if (rMember->GetHealthMax() > 0 && rMember->GetHealth() > 0) {
        BirchBitmap::DrawHorizontalPercent(r.rStatusHealthBarFill, static_cast<float>(rMember->GetHealth()) /
                                                                       static_cast<float>(rMember->GetHealthMax()));
    }
    r.rStatusHealthBarFrame->Draw(0.0f, 0.0f);

    const int tNext = rMember->GetXPOfNextLevel();
    if (tNext < 1) {
        rMain->DrawText(586.0f, 176.0f, 0, 1.0f, "Exp: Maxed");
        r.rStatusEXPBarFill->Draw(0.0f, 0.0f);
    } else {
        rMain->DrawTextArgs(586.0f, 176.0f, 0, 1.0f, "Exp: %i / %i", rMember->GetXP(), tNext);
        BirchBitmap::DrawHorizontalPercent(r.rStatusEXPBarFill,
                                           static_cast<float>(rMember->GetXP()) / static_cast<float>(tNext));
    }
    r.rStatusEXPBarFrame->Draw(0.0f, 0.0f);
    rHeader->DrawTextArgs(545.0f, 148.0f, cxBoth, 1.0f, "%i", rMember->GetLevel() + 1);

    static const char* const cxDamageLabels[AdventureCombatEntity::cxDamageTypes] = {
        "Slashing", "Piercing",  "Striking", "Flaming",   "Freezing",  "Shocking",  "Crusading",
        "Obscuring", "Bleeding", "Blinding", "Poisoning", "Corroding", "Terrifying",
    };
    // A face's line height spans its glyphs exactly, so rows stacked at that pitch put one
    // row's descenders on the next row's capitals; a few pixels of leading keep them apart.
    constexpr float cxResistanceLeading = 4.0f;
    const float h = static_cast<float>(rMain->GetTextHeight()) + cxResistanceLeading;
    for (int d = 0; d < AdventureCombatEntity::cxDamageTypes; d++) {
        const float y = 186.0f + d * h;
        const float v = rMember->GetResistanceTo(d);
        rMain->DrawText(850.0f, y, 0, 1.0f, cxDamageLabels[d]);
        // The fight's inspector colours: green below 100, warm above, white at 100.
        char tFigure[32];
        const KestrelColor tShade = AdventureCombatUI::ComputeResistanceText(v, tFigure, sizeof(tFigure));
        KestrelColor::SetMixer(tShade.r, tShade.g, tShade.b, 1.0f);
        rMain->DrawText(1098.0f, y, cxFontRightAlign, 1.0f, tFigure);
        KestrelColor::ClearMixer();
    }

    // The abilities lie below the screen's edge until "Down" slides them up: a hint says so,
    // with the keys for the other members and for going back, fading as the inspector comes in.
    // The inspector's own keys stand in the narrow column left of its frame, under "Back";
    // one hint fades out before the other fades in, so that the two never overlap.
    // A member alone in the party has no others to show: the hint leaves those keys out.
    const float tShare = static_cast<float>(mInspectorFade) / cxInspectorFadeTicks;
    AdventureCombatUI* rCombat = Combat();
    const bool tOthers = rCombat && rCombat->GetPartyCount() > 1;
    const std::string tLeftRight = std::string(ControlManager::KeyLabel("Left")) + " / " + ControlManager::KeyLabel("Right");
    if (tShare < 0.5f) {
        const std::string tHint = std::string(ControlManager::KeyLabel("Down")) + ": Abilities    " +
                                  (tOthers ? tLeftRight + ": other members    " : std::string()) +
                                  ControlManager::KeyLabel("Cancel") + ": back";
        DrawKeyHint(r.rFontCampfireMain, { tHint }, 1.0f - 2.0f * tShare);
    } else {
        const std::string tUpDown = std::string(ControlManager::KeyLabel("Up")) + " / " + ControlManager::KeyLabel("Down");
        std::vector<std::string> tLines = { tUpDown + ":", "  choose an ability" };
        if (tOthers) {
            tLines.push_back(tLeftRight + ":");
            tLines.push_back("  other members");
        }
        tLines.push_back(std::string(ControlManager::KeyLabel("Cancel")) + ": close");
        DrawKeyHint(r.rFontCampfireMain, tLines, 2.0f * tShare - 1.0f);
    }

    if (mInspectorFade > 0) {
        // The side windows do not answer while the abilities are open: they dim with the
        // rest of the page, even where the inspector's panel does not reach over them, under
        // the page's own ground drawn through their masks, so that no box shows where a
        // window is empty.
        constexpr int cxVeilStencil = 9;
        BeginStencilMasks();
        WriteStencilMask(r.rStatusMaskLft, 0.0f, 0.0f, cxVeilStencil);
        WriteStencilMask(r.rStatusMaskRgt, 0.0f, 0.0f, cxVeilStencil);
        BeginStencilDrawing(cxVeilStencil);
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, 0.8f * static_cast<float>(mInspectorFade) / cxInspectorFadeTicks);
        r.rStatusBackgroundFill->Draw(0.0f, 0.0f);
        KestrelColor::ClearMixer();
        EndStencil();
        const float tDown = (1.0f - EasingFunction::QuadraticOut(static_cast<float>(mInspectorFade),
                                                                  static_cast<float>(cxInspectorFadeTicks))) * 768.0f;
        glTranslatef(0.0f, tDown, 0.0f);
        RenderAbilityInspector(rMember);
        glTranslatef(0.0f, -tDown, 0.0f);
    }
}

void AdventureMenu::RenderAbilityInspector(AdventureCombatEntity* pMember)
{
    if (!mImagesReady || !pMember) return;
    const AdventureMenuResources& r = mRes;
    r.rAbilityInspector->Draw(0.0f, 0.0f);
    r.rFontStatusHeader->DrawText(359.0f, 42.0f, cxFontCenterX, 1.0f, "Abilities");

    // Walk by flat index: each entry, then one level of a category's sublist.
    AdventureCombatActionCategory* rSelected = nullptr;
    float tSelectX = 0.0f;
    float tSelectY = 0.0f;
    int tFlat = 0;
    int tDrawn = 0;
    const auto Visit = [&](AdventureCombatActionCategory* pEntry, float pX) {
        const int tIndex = tFlat++;
        if (tIndex < mAbilityScrollOffset || tDrawn >= cxInspectorRows || !pEntry) return;
        const float y = cxAbilityRowsTop + cxAbilityRowPitch * tDrawn;
        tDrawn++;
        if (pEntry->GetBackingImg()) pEntry->GetBackingImg()->Draw(pX, y);
        if (pEntry->GetDisplayImg()) pEntry->GetDisplayImg()->Draw(pX, y);
        if (pEntry->GetComboImg()) pEntry->GetComboImg()->Draw(pX, y);
        const char* rName = pEntry->GetName() ? pEntry->GetName() : "";
        const float tRoom = cxAbilityListRight - cxAbilityNameLeft;
        const float tWidth = std::min(tRoom, static_cast<float>(r.rFontStatusHeader->GetTextWidth(rName)));
        RenderTextToFit(r.rFontStatusHeader, cxAbilityNameLeft + tWidth / 2.0f, y + 24.0f, tRoom, "%s", rName);
        if (tIndex == mAbilityCursor) {
            rSelected = pEntry;
            tSelectX = pX;
            tSelectY = y;
        }
    };
    BirchLinkedList* rList = pMember->GetActionList();
    for (BirchLinkedListEntry* rEntry = rList ? rList->GetHeadEntry() : nullptr; rEntry; rEntry = rEntry->rNext) {
        AdventureCombatActionCategory* rAbility = static_cast<AdventureCombatActionCategory*>(rEntry->rData);
        Visit(rAbility, cxAbilityRowsLeft);
        if (!IsCategory(rAbility) || !rAbility->GetSublist()) continue;
        for (BirchLinkedListEntry* rSub = rAbility->GetSublist()->GetHeadEntry(); rSub; rSub = rSub->rNext) {
            Visit(static_cast<AdventureCombatActionCategory*>(rSub->rData), 261.0f);
        }
    }
    r.rAbilitySelect->Draw(tSelectX, tSelectY);
    if (!rSelected) return;
    // The chosen entry also wears a bright frame as thick as the main screen's lit card,
    // along the select image's edges: its own thin rim is lost among the entries' art.
    {
        const float tL = tSelectX + static_cast<float>(r.rAbilitySelect->GetXOffset());
        const float tT = tSelectY + static_cast<float>(r.rAbilitySelect->GetYOffset());
        const float tR = tL + static_cast<float>(r.rAbilitySelect->GetWidth());
        const float tB = tT + static_cast<float>(r.rAbilitySelect->GetHeight());
        const KestrelColor tLit = KestrelColor::MapRGBAF(1.0f, 0.85f, 0.2f, 1.0f);
        BirchBitmap::DrawRectFill(tL, tT, tR, tT + cxAbilityFrame, tLit);
        BirchBitmap::DrawRectFill(tL, tB - cxAbilityFrame, tR, tB, tLit);
        BirchBitmap::DrawRectFill(tL, tT + cxAbilityFrame, tL + cxAbilityFrame, tB - cxAbilityFrame, tLit);
        BirchBitmap::DrawRectFill(tR - cxAbilityFrame, tT + cxAbilityFrame, tR, tB - cxAbilityFrame, tLit);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }

    r.rFontStatusHeader->DrawTextArgs(846.0f, 42.0f, cxFontCenterX, 1.0f, "%s",
                                      rSelected->GetName() ? rSelected->GetName() : "");
    const char* rText = rSelected->GetExtendedDescription();
    if (!rText) return;
    float y = 112.0f;
    int tOffset = 0;
    while (rText[tOffset] != '\0') {
        int tConsumed = 0;
        char* tLine = Subdivide::SubdivideString(tConsumed, &rText[tOffset], -1, 572.0f, r.rFontStatusMain, 1.0f);
        if (tLine) RenderAndAdvance(559.0f, y, r.rFontEquipMain, "%s", tLine);
        free(tLine);
        if (tConsumed < 1) break;
        tOffset += tConsumed;
    }
}
