// The pause menu's equipment screen: one party member's six slots, the items that
// fit the highlighted slot, exchanging and taking off, and the property comparison.
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/inventory/AdventureItem.h"
#include "adventure/menu/AdventureMenu.h"
#include "adventure/menu/AdventureMenuStatMarks.h"
#include "adventure/menu/AdventureMenuSupport.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/math/KestrelColor.h"
#include "core/script/ScriptNumbers.h"
#include "present/fonts/BirchFont.h"
#include "present/fonts/Subdivide.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace adventure_menu;

namespace {

AdventureCombatEntity* PartyMemberAt(int pIndex)
{
    AdventureCombatUI* rCombat = Combat();
    return rCombat ? rCombat->GetPartyMember(pIndex) : nullptr;
}

// The slot table's rows and the list's, 25 apart; the list stands left of the members' windows.
constexpr float cxSlotRowsTop = 140.0f;
constexpr float cxSlotRowsLeft = 334.0f;
constexpr float cxSlotRowsRight = 1032.0f;
constexpr float cxListRowsTop = 484.0f;
constexpr float cxListRowsLeft = 40.0f;
constexpr float cxListRowsRight = 600.0f;
constexpr float cxEquipRowPitch = 25.0f;
// The hint for showing the other members, under the shown member's name.
constexpr float cxMemberHintX = 153.0f;
constexpr float cxMemberHintY = 400.0f;

// The key hint's plate, clear of the frame line along the canvas's edge.
constexpr float cxKeyHintLeft = 24.0f;
constexpr float cxKeyHintTop = 20.0f;

constexpr float cxMarkMeaningX = 1131.0f;
// The least distance from a new figure's middle to the mark after it.
constexpr float cxMarkGap = 23.0f;

} // namespace

namespace adventure_menu {

void EquipBySlot(AdventureCombatEntity* pMember, int pSlot, AdventureItem* pItem)
{
    switch (pSlot) {
    case 0: pMember->EquipWeapon(pItem); break;
    case 1: pMember->EquipArmor(pItem); break;
    case 2: pMember->EquipAccessoryA(pItem); break;
    case 3: pMember->EquipAccessoryB(pItem); break;
    case 4: pMember->EquipItemA(pItem); break;
    case 5: pMember->EquipItemB(pItem); break;
    default: break;
    }
}

} // namespace adventure_menu

void AdventureMenu::SetToEquipMenu()
{
    mEquipRebuild = true;
    mEquipScrollOffset = 0;
    mCurrentMode = cxModeEquipment;
    mCursor = 0;
    mEquipCharacterIndex = 0;
    mIsChoosingEquipment = false;
    mEquipChosenSlot = 0;
}

void AdventureMenu::BuildSlotList(int pCharacterIndex, int pSlot)
{
    mEquippableList->ClearList();
    if (pCharacterIndex < 0 || pCharacterIndex > 3 || pSlot < 0 || pSlot > 5) return;
    AdventureCombatEntity* rMember = PartyMemberAt(pCharacterIndex);
    AdventureInventory* rInventory = Inventory();
    if (!rMember || !rInventory) return;
    rInventory->BuildEquippableList(rMember, pSlot, mEquippableList);
    // Nothing is worn there to take off: the slot lists only what can be put in it, and
    // with nothing that fits the screen says so instead of offering a choice that does nothing.
    AdventureItem* rWorn = rMember->GetEquipmentBySlot(pSlot);
    if (!rWorn) mEquippableList->RemoveElementP(AdventureInventory::xrDummyUnequipItem);
    // A weapon cannot be taken off, but its gem settings are worked like any other piece's:
    // the weapon's list leads to them too.
    if (pSlot == 0 && rWorn && rWorn->GetGemSlots() > 0)
        mEquippableList->AddElementAsHead("Change Gems", AdventureInventory::xrDummyGemsItem, DontDeleteThis);
}

void AdventureMenu::UpdateEquipMenu()
{
    if (mIsSocketMode) {
        if (mSocketFade < cxPauseFadeTicks) mSocketFade++;
        UpdateSocketMode();
        return;
    }
    if (mSocketFade > 0) mSocketFade--;

    const int tOldCursor = mCursor;
    const int tListSize = mEquippableList->GetListSize();
    if (Pressed("Up")) {
        if (mCursor > 0) mCursor--;
        if (mIsChoosingEquipment && mCursor < mEquipScrollOffset + 4 && mEquipScrollOffset > 0) mEquipScrollOffset--;
        PlaySound("Menu|ChangeHighlight");
    }
    if (Pressed("Down")) {
        if (mIsChoosingEquipment) {
            if (mCursor < tListSize - 1) {
                mCursor++;
                if (mCursor > mEquipScrollOffset + 4) mEquipScrollOffset++;
            }
        } else if (mCursor < 5) {
            mCursor++;
        }
        PlaySound("Menu|ChangeHighlight");
    }
    if (Pressed("Left")) {
        if (!mIsChoosingEquipment && mEquipCharacterIndex > 0) {
            mEquipCharacterIndex--;
            mEquipRebuild = true;
        }
        PlaySound("Menu|ChangeHighlight");
    }
    if (Pressed("Right")) {
        if (!mIsChoosingEquipment && PartyMemberAt(mEquipCharacterIndex + 1)) {
            mEquipCharacterIndex++;
            mEquipRebuild = true;
        }
        PlaySound("Menu|ChangeHighlight");
    }
    float tClickX = 0.0f, tClickY = 0.0f;
    const bool tClickChooses = Clicked(tClickX, tClickY) && HandleEquipClick(tClickX, tClickY);
    if (!mIsChoosingEquipment && (mEquipRebuild || mCursor != tOldCursor)) {
        mEquipRebuild = false;
        BuildSlotList(mEquipCharacterIndex, mCursor);
    }

    if (Pressed("Activate") || tClickChooses) {
        mStartedHidingThisTick = true;
        if (mIsChoosingEquipment) {
            AdventureCombatEntity* rMember = PartyMemberAt(mEquipCharacterIndex);
            AdventureItem* rEntry = static_cast<AdventureItem*>(mEquippableList->GetElementBySlot(mCursor));
            bool tDone = false;
            if (rMember && rEntry && rEntry == AdventureInventory::xrDummyGemsItem) {
                AdventureItem* rCurrent = rMember->GetEquipmentBySlot(mEquipChosenSlot);
                if (rCurrent && rCurrent->GetGemSlots() > 0) {
                    PlaySound("Menu|ChangeHighlight");
                    ActivateSocketMode();
                    return;
                }
                PlaySound("Menu|Failed");
                tDone = true;
            }
            AdventureItem* rWorn = rEntry;
            if (rMember && rEntry && !tDone && rEntry->GetStackSize() > 1) {
                // One piece of a stack is worn; the rest stays in the pack. A slot holds
                // one item, so wearing the whole stack would lose all but one of it.
                rWorn = MakeLonePiece(Inventory(), rEntry->GetName());
                if (rWorn) {
                    rEntry->SetStackSize(rEntry->GetStackSize() - 1);
                } else {
                    PlaySound("Menu|Failed");
                    tDone = true;
                }
            }
            if (rMember && rWorn && !tDone) {
                AdventureInventory* rInventory = Inventory();
                AdventureItem* rOld = rMember->GetEquipmentBySlot(mEquipChosenSlot);
                EquipBySlot(rMember, mEquipChosenSlot, rWorn);
                if (rInventory) {
                    if (rWorn == rEntry) rInventory->LiberateItemP(rEntry);
                    // The item handed back keeps no gems: they come back as items of their own.
                    // Only that item: an older registration must not lose its gems here.
                    AdventureItem* rReturned = rInventory->GetLastRegisteredItem();
                    if (rReturned && rReturned == rOld) {
                        for (int i = 0; i < AdventureItem::cxGemSlots; i++) {
                            AdventureItem* rGem = rReturned->RemoveGemFromSlot(i);
                            if (rGem) rInventory->RegisterItem(rGem);
                        }
                    }
                }
            }
            if (rMember) PlaySound("Menu|Select");
            mIsChoosingEquipment = false;
            mCursor = mEquipChosenSlot;
            mEquipRebuild = true;
            mEquippableList->ClearList();
        } else if (mEquippableList->GetListSize() == 0) {
            PlaySound("Menu|ChangeHighlight");
        } else {
            mEquipChosenSlot = mCursor;
            mIsChoosingEquipment = true;
            mCursor = 0;
            mEquipScrollOffset = 0;
            PlaySound("Menu|Select");
        }
    } else if (Pressed("Cancel")) {
        mStartedHidingThisTick = true;
        if (mIsChoosingEquipment) {
            mIsChoosingEquipment = false;
            mCursor = mEquipChosenSlot;
        } else {
            SetToMainMenu();
            mCursor = 1;
        }
        PlaySound("Menu|ChangeHighlight");
    }

    if (mEquipRebuild && mCurrentMode == cxModeEquipment) {
        mEquipRebuild = false;
        BuildSlotList(mEquipCharacterIndex, mCursor);
    }
}

bool AdventureMenu::HandleEquipClick(float pX, float pY)
{
    // The windows beside the list show the members before and after the one shown: a click
    // on one shows that member, closing a list that was open.
    for (const int tStep : { -1, 1 }) {
        BirchBitmap* rWindow = tStep < 0 ? mRes.rEquipPortraitMaskB : mRes.rEquipPortraitMaskC;
        if (!IsOverImage(rWindow, pX, pY) || !PartyMemberAt(mEquipCharacterIndex + tStep)) continue;
        if (mIsChoosingEquipment) {
            mIsChoosingEquipment = false;
            mCursor = mEquipChosenSlot;
        }
        mEquipCharacterIndex += tStep;
        mEquipRebuild = true;
        PlaySound("Menu|ChangeHighlight");
        return false;
    }
    if (!mIsChoosingEquipment) {
        if (pX < cxSlotRowsLeft || pX >= cxSlotRowsRight) return false;
        if (pY < cxSlotRowsTop || pY >= cxSlotRowsTop + 6.0f * cxEquipRowPitch) return false;
        return ClickHighlightsOrChooses(mCursor, static_cast<int>((pY - cxSlotRowsTop) / cxEquipRowPitch));
    }
    if (pX < cxListRowsLeft || pX >= cxListRowsRight) return false;
    if (pY < cxListRowsTop || pY >= cxListRowsTop + cxEquipListRows * cxEquipRowPitch) return false;
    const int tRow = std::max(0, mEquipScrollOffset) + static_cast<int>((pY - cxListRowsTop) / cxEquipRowPitch);
    if (tRow >= mEquippableList->GetListSize()) return false;
    return ClickHighlightsOrChooses(mCursor, tRow);
}

void AdventureMenu::RenderEquipMenu()
{
    AdventureCombatEntity* rMember = PartyMemberAt(mEquipCharacterIndex);
    if (!mImagesReady || !rMember) return;
    const AdventureMenuResources& r = mRes;
    r.rEquipFrames->Draw(0.0f, 0.0f);

    // Portraits: the shown member in the big frame, its neighbours in the side frames.
    DrawPortraitTrio(r.rEquipPortraitMaskA, r.rEquipPortraitMaskB, r.rEquipPortraitMaskC, rMember,
                     PartyMemberAt(mEquipCharacterIndex - 1), PartyMemberAt(mEquipCharacterIndex + 1), 8);

    r.rEquipNamePlate->Draw(0.0f, 0.0f);
    r.rFontStatusHeader->DrawText(684.0f, 18.0f, cxFontCenterX, 2.0f, "Equipment");
    r.rEquipNamePlate->Draw(0.0f, 0.0f);
    r.rFontStatusHeader->DrawTextArgs(153.0f, 360.0f, cxFontCenterX, 1.0f, "%s",
                                      rMember->GetDisplayName() ? rMember->GetDisplayName() : "");
    // Under the name, the keys that show the other members, while they work.
    const bool tOthers = PartyMemberAt(mEquipCharacterIndex - 1) || PartyMemberAt(mEquipCharacterIndex + 1);
    if (tOthers && !mIsChoosingEquipment && !mIsSocketMode) {
        const std::string tHint = std::string(ControlManager::KeyLabel("Left")) + " / " + ControlManager::KeyLabel("Right") +
                                  ": other members";
        r.rFontCampfireMain->DrawText(cxMemberHintX, cxMemberHintY, cxFontCenterX, 1.0f, tHint.c_str());
    }

    BirchBitmap::DrawRectFill(197.0f, 230.0f, 272.0f, 355.0f, KestrelColor::cxBlack);
    for (int i = 0; i < 6; i++) {
        r.rStatIcons[i]->Draw(198.0f, 231.0f + 20.0f * i);
        r.rFontEquipMain->DrawTextArgs(270.0f, 227.0f + 20.0f * i, cxFontRightAlign, 1.0f, "%i",
                                       rMember->GetPropertyByInventoryHeaders(i, false));
    }

    // Slot table.
    const int tHighlighted = mIsChoosingEquipment ? mEquipChosenSlot : mCursor;
    AdventureItem* rCurrent = nullptr;
    r.rFontEquipHeader->DrawText(357.0f, 100.0f, 0, 1.0f, "Name");
    r.rFontEquipHeader->DrawText(688.0f, 100.0f, 0, 1.0f, "Gems");
    BirchBitmap::DrawRectFill(334.0f, 298.0f, 1032.0f, 300.0f, KestrelColor::MapRGBAF(0.6f, 0.6f, 0.6f, 1.0f));
    static const char* const cxEmptyLabels[6] = { "(Weapon)", "(Armor)", "(Accessory)", "(Accessory)", "(Item)", "(Item)" };
    for (int i = 0; i < 6; i++) {
        const float y = 140.0f + 25.0f * i;
        AdventureItem* rItem = rMember->GetEquipmentBySlot(i);
        if (!rItem) {
            if (i == tHighlighted) KestrelColor::SetMixer(1.0f, 0.0f, 0.0f, 1.0f);
            else KestrelColor::SetMixer(0.5f, 0.5f, 0.5f, 1.0f);
            r.rFontEquipMain->DrawText(383.0f, y + 1.0f, 0, 1.0f, cxEmptyLabels[i]);
            KestrelColor::ClearMixer();
            continue;
        }
        if (rItem->GetIconImage()) rItem->GetIconImage()->Draw(357.0f, y);
        if (i == tHighlighted) {
            rCurrent = rItem;
            KestrelColor::SetMixer(1.0f, 0.0f, 0.0f, 1.0f);
        }
        r.rFontEquipMain->DrawTextArgs(383.0f, y + 1.0f, 0, 1.0f, "%s", rItem->GetName() ? rItem->GetName() : "");
        KestrelColor::ClearMixer();
        for (int j = 0; j < rItem->GetGemSlots(); j++) {
            r.rGemSlot->Draw(688.0f + 22.0f * j, y);
            AdventureItem* rGem = rItem->GetGemInSlot(j);
            if (rGem && rGem->GetIconImage()) rGem->GetIconImage()->Draw(688.0f + 22.0f * j, y);
        }
    }

    // The items that fit the slot.
    AdventureItem* rCandidate = nullptr;
    r.rFontEquipHeader->DrawText(54.0f, 449.0f, 0, 1.0f, "Available");
    r.rFontEquipHeader->DrawText(409.0f, 449.0f, 0, 1.0f, "Gems");
    BirchLinkedListEntry* rEntry = mEquippableList->GetHeadEntry();
    for (int i = 0; i < mEquipScrollOffset && rEntry; i++) rEntry = rEntry->rNext;
    int tIndex = mEquipScrollOffset < 0 ? 0 : mEquipScrollOffset;
    for (int k = 0; k < cxEquipListRows && rEntry; k++, rEntry = rEntry->rNext, tIndex++) {
        AdventureItem* rItem = static_cast<AdventureItem*>(rEntry->rData);
        const float y = 484.0f + 25.0f * k;
        const bool tIsRed = mIsChoosingEquipment && tIndex == mCursor;
        if (tIsRed) rCandidate = rItem;
        // The highlight reddens the row's text; its pictures keep their own colours.
        if (rItem == AdventureInventory::xrDummyUnequipItem || rItem == AdventureInventory::xrDummyGemsItem) {
            r.rSystemUnequip->Draw(54.0f, y);
            if (tIsRed) KestrelColor::SetMixer(1.0f, 0.0f, 0.0f, 1.0f);
            r.rFontEquipMain->DrawText(77.0f, y, 0, 1.0f,
                                       rItem == AdventureInventory::xrDummyUnequipItem ? "Unequip" : "Socket Gems");
        } else if (rItem) {
            if (rItem->GetIconImage()) rItem->GetIconImage()->Draw(54.0f, y);
            if (tIsRed) KestrelColor::SetMixer(1.0f, 0.0f, 0.0f, 1.0f);
            r.rFontEquipMain->DrawTextArgs(77.0f, y, 0, 1.0f, "%s", rItem->GetName() ? rItem->GetName() : "");
            KestrelColor::ClearMixer();
            for (int j = 0; j < rItem->GetGemSlots(); j++) r.rGemSlot->Draw(411.0f + 22.0f * j, y);
        }
        KestrelColor::ClearMixer();
    }

    // The text under the slots tells of the highlighted entry: a candidate from the list
    // while one is highlighted there, otherwise the worn item. The gem window writes its
    // own text in the same place.
    const bool tCandidateIsItem = rCandidate && rCandidate != AdventureInventory::xrDummyUnequipItem &&
                                  rCandidate != AdventureInventory::xrDummyGemsItem;
    if (!mIsSocketMode && mSocketFade == 0) RenderEquipmentDescription(tCandidateIsItem ? rCandidate : rCurrent);

    const int tCount = mEquippableList->GetListSize();
    // An empty list would read as a screen still waiting for something; say why it is empty.
    if (tCount == 0 && !mIsChoosingEquipment) {
        KestrelColor::SetMixer(0.8f, 0.8f, 0.8f, 1.0f);
        r.rFontEquipMain->DrawText(54.0f, 484.0f, 0, 1.0f, "Nothing carried fits this slot.");
        KestrelColor::ClearMixer();
    }
    // Every other worn piece's list offers "Unequip"; a weapon's never does, and the row
    // under its list says why, where the player looks for the missing choice.
    const int tListSlot = mIsChoosingEquipment ? mEquipChosenSlot : mCursor;
    const int tRowsShown = tCount - std::max(0, mEquipScrollOffset);
    if (tListSlot == 0 && rMember->GetEquipmentBySlot(0) && tCount > 0 && tRowsShown < cxEquipListRows) {
        KestrelColor::SetMixer(0.8f, 0.8f, 0.8f, 1.0f);
        r.rFontEquipMain->DrawText(54.0f, cxListRowsTop + cxEquipRowPitch * static_cast<float>(tRowsShown), 0, 1.0f,
                                   "A weapon can be exchanged, not taken off.");
        KestrelColor::ClearMixer();
    }
    if (tCount > cxEquipListRows) {
        const float s = static_cast<float>(mEquipScrollOffset < 0 ? 0 : mEquipScrollOffset);
        DrawScrollThumb(r.rEquipScrollbarFront, 1034.0f, 463.0f + 259.0f * s / tCount,
                        463.0f + 259.0f * (s + cxEquipListRows) / tCount);
        r.rEquipFramesScroll->Draw(0.0f, 0.0f);
    }

    RenderEquipmentComparison(rCurrent, rCandidate);
    if (mIsSocketMode || mSocketFade > 0) RenderSocketMode();
    else RenderEquipKeyHint();
}

void AdventureMenu::RenderEquipKeyHint()
{
    // What each key does on the list in use, with the keys as the player has them bound,
    // left of the title and inside the screen's frame: the list of what fits the slot may
    // run down to the foot.
    const std::string tUpDown = std::string(ControlManager::KeyLabel("Up")) + " / " + ControlManager::KeyLabel("Down");
    const std::string tActivate = ControlManager::KeyLabel("Activate");
    const std::string tCancel = ControlManager::KeyLabel("Cancel");
    if (mIsChoosingEquipment) {
        // The list may hold nothing to wear: a weapon's offers only its gem settings, and
        // Z does what the highlighted entry says.
        bool tHasWearable = false;
        for (int i = 0; i < mEquippableList->GetListSize(); i++) {
            const void* rEntry = mEquippableList->GetElementBySlot(i);
            if (rEntry != AdventureInventory::xrDummyUnequipItem && rEntry != AdventureInventory::xrDummyGemsItem)
                tHasWearable = true;
        }
        const void* rHighlighted = mEquippableList->GetElementBySlot(mCursor);
        const char* tDoes = rHighlighted == AdventureInventory::xrDummyGemsItem     ? ": set its gems"
                            : rHighlighted == AdventureInventory::xrDummyUnequipItem ? ": take it off"
                                                                                     : ": wear it";
        const std::string tKeys = tActivate + tDoes + "    " + tCancel + ": back to the slots";
        if (mEquippableList->GetListSize() <= 1) {
            DrawKeyHintAt(mRes.rFontCampfireMain, { tKeys }, cxKeyHintLeft, cxKeyHintTop);
        } else {
            DrawKeyHintAt(mRes.rFontCampfireMain, { tUpDown + (tHasWearable ? ": choose what to wear" : ": choose"), tKeys },
                          cxKeyHintLeft, cxKeyHintTop);
        }
    } else {
        DrawKeyHintAt(mRes.rFontCampfireMain, { tUpDown + ": choose a slot", tActivate + ": change it    " + tCancel + ": back" },
                      cxKeyHintLeft, cxKeyHintTop);
    }
}

void AdventureMenu::RenderEquipmentDescription(AdventureItem* pItem)
{
    if (!mImagesReady || !pItem || !pItem->GetDescription()) return;
    const char* rText = pItem->GetDescription();
    float y = 303.0f;
    int tOffset = 0;
    while (rText[tOffset] != '\0') {
        int tConsumed = 0;
        char* tLine = Subdivide::SubdivideString(tConsumed, &rText[tOffset], -1, 669.0f, mRes.rFontEquipMain, 1.0f);
        if (tLine) RenderAndAdvance(353.0f, y, mRes.rFontEquipMain, "%s", tLine);
        free(tLine);
        if (tConsumed < 1) break;
        tOffset += tConsumed;
    }
}

void AdventureMenu::RenderMarkMeanings(BirchFont* pFont)
{
    for (int s = 0; s < cxStatCodes; s++) {
        if (const char* rMeaning = StatMarkMeaning(s)) pFont->DrawText(cxMarkMeaningX, 130.0f + 20.0f * s, 0, 1.0f, rMeaning);
    }
}

void AdventureMenu::RenderComparisonChange(BirchFont* pFont, float pArrowX, float pNewX, float pY, int pOld, int pNew)
{
    if (!mImagesReady || !pFont) return;
    mRes.rStatIcons[cxChangesToMarkCode]->Draw(pArrowX, pY);
    if (pNew > pOld) KestrelColor::SetMixer(0.0f, 1.0f, 0.0f, 1.0f);
    else if (pNew < pOld) KestrelColor::SetMixer(1.0f, 0.0f, 0.0f, 1.0f);
    char tFigure[16];
    snprintf(tFigure, sizeof(tFigure), "%i", pNew);
    pFont->DrawText(pNewX, pY, cxFontCenterX, 1.0f, tFigure);
    KestrelColor::ClearMixer();
    const float tMarkX = std::max(pNewX + cxMarkGap, pNewX + static_cast<float>(pFont->GetTextWidth(tFigure)) / 2.0f + 4.0f);
    mRes.rStatIcons[StatMarkFor(pOld, pNew)]->Draw(tMarkX, pY);
}

void AdventureMenu::RenderEquipmentComparison(AdventureItem* pCurrent, AdventureItem* pCandidate)
{
    if (!mImagesReady) return;
    const AdventureMenuResources& r = mRes;
    BirchFont* rSmall = r.rFontStatusSmall;
    // "Socket Gems" changes nothing by itself; "Unequip" changes every figure to none.
    if (pCandidate == AdventureInventory::xrDummyGemsItem) pCandidate = nullptr;
    const bool tTakingOff = pCandidate == AdventureInventory::xrDummyUnequipItem;
    r.rFontEquipHeader->DrawText(1211.0f, 65.0f, cxFontCenterX, 1.0f, "Properties");
    rSmall->DrawText(1160.0f, 105.0f, cxFontCenterX, 1.0f, "Base");
    rSmall->DrawText(1205.0f, 105.0f, cxFontCenterX, 1.0f, "Gems");
    if (pCandidate) rSmall->DrawText(1295.0f, 105.0f, cxFontCenterX, 1.0f, "New");

    for (int s = 0; s < cxStatCodes; s++) {
        const float y = 130.0f + 20.0f * s;
        r.rStatIcons[s]->Draw(1107.0f, y);
        const int tBase = pCurrent ? pCurrent->GetPropertyByInventoryHeaders(s, true) : 0;
        const int tGems = pCurrent ? pCurrent->GetGemBoostPropertyByInventoryHeaders(s) : 0;
        const int tNew = (pCandidate && !tTakingOff) ? pCandidate->GetPropertyByInventoryHeaders(s, false) : 0;
        if (tBase == 0 && tGems == 0 && tNew == 0) continue;
        if (pCurrent) rSmall->DrawTextArgs(1160.0f, y, cxFontCenterX, 1.0f, "%i", tBase);
        else rSmall->DrawText(1160.0f, y, cxFontCenterX, 1.0f, "0");
        if (tGems != 0) rSmall->DrawTextArgs(1205.0f, y, cxFontCenterX, 1.0f, "(%i)", tGems);
        // The worn item's gems go back to the pack when it comes off, so the wearer's
        // figure moves from the base and the gems together to the new item's.
        if (pCandidate) RenderComparisonChange(rSmall, 1250.0f, 1295.0f, y, script_numbers::ClampedSum(tBase, tGems), tNew);
    }
    RenderMarkMeanings(rSmall);
}
