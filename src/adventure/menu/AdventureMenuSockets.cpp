// The gem socketing overlay over the equipment screen: choose one of the item's
// gem slots, then a gem from the inventory to put in it or "Remove Gem".
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/inventory/AdventureItem.h"
#include "adventure/menu/AdventureMenu.h"
#include "adventure/menu/AdventureMenuStatMarks.h"
#include "adventure/menu/AdventureMenuSupport.h"
#include "core/base/BirchLinkedList.h"
#include "core/math/EasingFunction.h"
#include "core/math/KestrelColor.h"
#include "core/script/ScriptNumbers.h"
#include "present/fonts/BirchFont.h"
#include "present/input/ControlManager.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <string>

using namespace adventure_menu;

namespace {

// The settings' rows and the gems' rows, 25 apart, across the panels' width.
constexpr float cxSettingRowsTop = 145.0f;
constexpr float cxGemRowsTop = 484.0f;
constexpr float cxSocketRowPitch = 25.0f;
constexpr float cxSocketRowsLeft = 37.0f;
constexpr float cxSocketRowsRight = 1034.0f;
// Where the description goes, the reason "Remove Gem" does nothing on an empty setting.
constexpr float cxSocketNoteX = 353.0f;
constexpr float cxSocketNoteY = 303.0f;
const char* const cxNothingToRemove = "No gem in this setting.";
// Under it once "Remove Gem" has been chosen there all the same, by what the list holds.
const char* const cxChooseAGemInstead = "Nothing to remove: choose a gem below to set one.";
const char* const cxNoGemsToSet = "Nothing to remove, and no gems are carried to set.";
// The list's row under "Remove Gem" when the party carries no gem.
const char* const cxNoGemsCarried = "No gems carried.";
// The key hint's plate, right of the settings' names, above the description.
constexpr float cxSocketHintLeft = 716.0f;
constexpr float cxSocketHintTop = 118.0f;

} // namespace

void AdventureMenu::ActivateSocketMode()
{
    mIsSocketMode = true;
    mSocketSlotCursor = 0;
    mSocketGemCursor = -1;
    mSocketScrollOffset = 0;
    mSocketRemoveRefused = false;
    AdventureInventory* rInventory = Inventory();
    if (rInventory) rInventory->BuildGemListNoEquip();
}

void AdventureMenu::UpdateSocketMode()
{
    AdventureCombatUI* rCombat = Combat();
    AdventureInventory* rInventory = Inventory();
    AdventureCombatEntity* rMember = rCombat ? rCombat->GetPartyMember(mEquipCharacterIndex) : nullptr;
    AdventureItem* rItem = rMember ? rMember->GetEquipmentBySlot(mEquipChosenSlot) : nullptr;
    if (!rItem || !rInventory) return;

    float tClickX = 0.0f, tClickY = 0.0f;
    const bool tClickChooses = Clicked(tClickX, tClickY) && HandleSocketClick(rItem, tClickX, tClickY);

    if (mSocketGemCursor == -1) {
        if (Pressed("Up")) {
            if (mSocketSlotCursor > 0) mSocketSlotCursor--;
            PlaySound("Menu|ChangeHighlight");
        }
        if (Pressed("Down")) {
            mSocketSlotCursor++;
            if (mSocketSlotCursor >= rItem->GetGemSlots()) mSocketSlotCursor = rItem->GetGemSlots() - 1;
            PlaySound("Menu|ChangeHighlight");
        }
        if (Pressed("Activate") || tClickChooses) {
            mStartedHidingThisTick = true;
            if (mSocketSlotCursor < 0 || mSocketSlotCursor > rItem->GetGemSlots()) {
                PlaySound("Menu|Failed");
                return;
            }
            mSocketGemCursor = 0;
            mSocketScrollOffset = 0;
            mSocketRemoveRefused = false;
            PlaySound("Menu|ChangeHighlight");
        } else if (Pressed("Cancel")) {
            mStartedHidingThisTick = true;
            mIsSocketMode = false;
            PlaySound("Menu|ChangeHighlight");
        }
        return;
    }

    BirchLinkedList* rGems = rInventory->GetGemList();
    const int tSize = rGems->GetListSize();
    const int tCursorWas = mSocketGemCursor;
    if (Pressed("Up") && mSocketGemCursor > 0) {
        mSocketGemCursor--;
        if (mSocketGemCursor < mSocketScrollOffset + 4) mSocketScrollOffset--;
        if (mSocketScrollOffset < 0) mSocketScrollOffset = 0;
        PlaySound("Menu|ChangeHighlight");
    }
    if (Pressed("Down") && mSocketGemCursor < tSize - 1) {
        mSocketGemCursor++;
        if (mSocketGemCursor > mSocketScrollOffset + 4) mSocketScrollOffset++;
        if (mSocketScrollOffset > tSize - cxGemListRows) mSocketScrollOffset--;
        PlaySound("Menu|ChangeHighlight");
    }
    if (mSocketGemCursor != tCursorWas) mSocketRemoveRefused = false;
    if (Pressed("Activate") || tClickChooses) {
        mStartedHidingThisTick = true;
        // An empty setting has no gem to take out: the row is greyed, the text above says
        // why, and the choice plays the failed sound, staying on the row so the reason stays,
        // with a line under it saying what can be done instead.
        if (rGems->GetElementBySlot(mSocketGemCursor) == AdventureInventory::xrDummyUnequipItem &&
            !rItem->GetGemInSlot(mSocketSlotCursor)) {
            mSocketRemoveRefused = true;
            PlaySound("Menu|Failed");
            return;
        }
        // The item comes off and goes back on, so the wearer's totals follow its new gems.
        const int tSlot = rMember->GetSlotOfEquipment(rItem);
        EquipBySlot(rMember, tSlot, nullptr);
        // "Remove Gem" is known by the placeholder it stands for, not by its row: a gem
        // of greater quality sorts above it, and the shared placeholder must never be socketed.
        AdventureItem* rChoice = static_cast<AdventureItem*>(rGems->GetElementBySlot(mSocketGemCursor));
        if (rChoice == AdventureInventory::xrDummyUnequipItem) {
            AdventureItem* rOld = rItem->RemoveGemFromSlot(mSocketSlotCursor);
            if (rOld) rInventory->RegisterItem(rOld);
        } else if (rChoice) {
            AdventureItem* rOld = rItem->PlaceGemInSlot(mSocketSlotCursor, rChoice);
            if (!rItem->DidGemPlacementFail()) {
                rInventory->LiberateItemP(rChoice);
                if (rOld) rInventory->RegisterItem(rOld);
            }
        }
        EquipBySlot(rMember, tSlot, rItem);
        rInventory->LiberateItemP(rItem);
        mSocketGemCursor = -1;
        mSocketRemoveRefused = false;
        rInventory->BuildGemListNoEquip();
        PlaySound("Menu|ChangeHighlight");
    } else if (Pressed("Cancel")) {
        mStartedHidingThisTick = true;
        mSocketGemCursor = -1;
        mSocketRemoveRefused = false;
        PlaySound("Menu|ChangeHighlight");
    }
}

bool AdventureMenu::HandleSocketClick(AdventureItem* pItem, float pX, float pY)
{
    if (pX < cxSocketRowsLeft || pX >= cxSocketRowsRight) return false;
    // The item's settings: a click highlights one, going back to them from the gem list.
    if (pY >= cxSettingRowsTop && pY < cxSettingRowsTop + cxSocketRowPitch * pItem->GetGemSlots()) {
        const int tSlot = static_cast<int>((pY - cxSettingRowsTop) / cxSocketRowPitch);
        const bool tChooses = mSocketGemCursor == -1 && tSlot == mSocketSlotCursor;
        mSocketSlotCursor = tSlot;
        mSocketGemCursor = -1;
        if (!tChooses) PlaySound("Menu|ChangeHighlight");
        return tChooses;
    }
    // The gems, while one is being chosen for the highlighted setting.
    BirchLinkedList* rGems = Inventory() ? Inventory()->GetGemList() : nullptr;
    if (mSocketGemCursor < 0 || !rGems) return false;
    if (pY < cxGemRowsTop || pY >= cxGemRowsTop + cxSocketRowPitch * cxGemListRows) return false;
    const int tRow = std::max(0, mSocketScrollOffset) + static_cast<int>((pY - cxGemRowsTop) / cxSocketRowPitch);
    if (tRow >= rGems->GetListSize()) return false;
    return ClickHighlightsOrChooses(mSocketGemCursor, tRow);
}

void AdventureMenu::RenderSocketMode()
{
    if (!mImagesReady) return;
    const AdventureMenuResources& r = mRes;
    const float e = EasingFunction::QuadraticInOut(static_cast<float>(mSocketFade), static_cast<float>(cxPauseFadeTicks));
    BirchBitmap::DrawFullBlack(0.75f * e);

    AdventureCombatUI* rCombat = Combat();
    AdventureInventory* rInventory = Inventory();
    AdventureCombatEntity* rMember = rCombat ? rCombat->GetPartyMember(mEquipCharacterIndex) : nullptr;
    AdventureItem* rItem = rMember ? rMember->GetEquipmentBySlot(mEquipChosenSlot) : nullptr;
    if (!rItem || !rInventory) return;

    // Top panel: the item's gem slots.
    const float tUp = -500.0f * (1.0f - e);
    glTranslatef(0.0f, tUp, 0.0f);
    AdventureItem* rCurrentGem = nullptr;
    r.rSocketA->Draw(0.0f, 0.0f);
    r.rFontEquipHeader->DrawText(683.0f, 59.0f, cxFontCenterX, 1.0f, "Equipped Gems");
    if (rItem->GetIconImage()) rItem->GetIconImage()->Draw(352.0f, 120.0f);
    r.rFontEquipMain->DrawTextArgs(377.0f, 121.0f, 0, 1.0f, "%s", rItem->GetName() ? rItem->GetName() : "");
    for (int i = 0; i < rItem->GetGemSlots(); i++) {
        const float y = 145.0f + 25.0f * i;
        AdventureItem* rGem = rItem->GetGemInSlot(i);
        r.rGemSlot->Draw(362.0f, y);
        if (i == mSocketSlotCursor && rGem) rCurrentGem = rGem;
        // The highlight reddens the row's text; the gem keeps its own colours.
        if (rGem && rGem->GetIconImage()) rGem->GetIconImage()->Draw(362.0f, y);
        if (i == mSocketSlotCursor) KestrelColor::SetMixer(1.0f, 0.0f, 0.0f, 1.0f);
        if (rGem) {
            r.rFontEquipMain->DrawTextArgs(387.0f, y + 1.0f, 0, 1.0f, "%s", rGem->GetName() ? rGem->GetName() : "");
        } else {
            r.rFontEquipMain->DrawText(387.0f, y + 1.0f, 0, 1.0f, "(Empty Slot)");
        }
        KestrelColor::ClearMixer();
    }
    // The text tells of the gem highlighted in the list while one is, otherwise of the
    // gem in the highlighted setting.
    AdventureItem* rListGem = mSocketGemCursor >= 0
                                  ? static_cast<AdventureItem*>(rInventory->GetGemList()->GetElementBySlot(mSocketGemCursor))
                                  : nullptr;
    const bool tNothingToRemove = rListGem == AdventureInventory::xrDummyUnequipItem && !rItem->GetGemInSlot(mSocketSlotCursor);
    if (rListGem == AdventureInventory::xrDummyUnequipItem) rListGem = nullptr;
    // Only "Remove Gem" in the list: the party carries no gem to set.
    const bool tNoGems = rInventory->GetGemList()->GetListSize() <= 1;
    if (tNothingToRemove) {
        r.rFontEquipMain->DrawText(cxSocketNoteX, cxSocketNoteY, 0, 1.0f, cxNothingToRemove);
        if (mSocketRemoveRefused) {
            r.rFontEquipMain->DrawText(cxSocketNoteX, cxSocketNoteY + cxSocketRowPitch, 0, 1.0f,
                                       tNoGems ? cxNoGemsToSet : cxChooseAGemInstead);
        }
    } else {
        RenderEquipmentDescription(rListGem ? rListGem : rCurrentGem);
    }
    BirchBitmap::DrawRectFill(334.0f, 298.0f, 1032.0f, 300.0f, KestrelColor::MapRGBAF(0.6f, 0.6f, 0.6f, 1.0f));
    glTranslatef(0.0f, -tUp, 0.0f);

    // Bottom panel: the gem list.
    const float tDown = 500.0f * (1.0f - e);
    glTranslatef(0.0f, tDown, 0.0f);
    r.rSocketC->Draw(0.0f, 0.0f);
    r.rFontEquipHeader->DrawText(47.0f, 439.0f, 0, 1.0f, "Available Gems");
    r.rFontEquipMain->DrawText(350.0f, 451.0f, 0, 1.0f, "Upgrades");
    // One column per stat a gem can carry: the comparison marks after them are no stats,
    // and their columns would run past the pane's right edge.
    for (int s = 0; s < cxFirstStatMarkCode; s++) r.rStatIcons[s]->Draw(500.0f + 25.0f * s, 454.0f);
    for (int k = 1; k < cxGemListRows; k += 2) {
        BirchBitmap::DrawRectFill(37.0f, 483.0f + 25.0f * k, 1034.0f, 508.0f + 25.0f * k, KestrelColor::cxBlack);
    }
    for (int s = 0; s <= cxFirstStatMarkCode; s++) {
        BirchBitmap::DrawRectFill(495.0f + 25.0f * s, 435.0f, 497.0f + 25.0f * s, 751.0f,
                                  KestrelColor::MapRGBAF(0.3f, 0.3f, 0.3f, 1.0f));
    }
    AdventureItem* rCandidate = nullptr;
    BirchLinkedList* rGems = rInventory->GetGemList();
    BirchLinkedListEntry* rEntry = rGems->GetHeadEntry();
    for (int i = 0; i < mSocketScrollOffset && rEntry; i++) rEntry = rEntry->rNext;
    int tIndex = mSocketScrollOffset < 0 ? 0 : mSocketScrollOffset;
    for (int k = 0; k < cxGemListRows && rEntry; k++, rEntry = rEntry->rNext, tIndex++) {
        AdventureItem* rGem = static_cast<AdventureItem*>(rEntry->rData);
        const float y = 484.0f + 25.0f * k;
        const bool tHighlighted = tIndex == mSocketGemCursor;
        if (tHighlighted) rCandidate = rGem;
        // As above, only the row's text turns red.
        if (rGem == AdventureInventory::xrDummyUnequipItem) {
            r.rSystemUnequip->Draw(57.0f, y);
            // Grey while the highlighted setting holds no gem to take out; a dim red while
            // the cursor stands on it then, so the cursor still shows.
            const bool tGreyed = !rItem->GetGemInSlot(mSocketSlotCursor);
            if (tGreyed && tHighlighted) KestrelColor::SetMixer(0.6f, 0.1f, 0.1f, 1.0f);
            else if (tGreyed) KestrelColor::SetMixer(0.5f, 0.5f, 0.5f, 1.0f);
            else if (tHighlighted) KestrelColor::SetMixer(1.0f, 0.0f, 0.0f, 1.0f);
            r.rFontEquipMain->DrawText(82.0f, y + 1.0f, 0, 1.0f, "Remove Gem");
        } else if (rGem) {
            if (rGem->GetIconImage()) rGem->GetIconImage()->Draw(57.0f, y);
            if (tHighlighted) KestrelColor::SetMixer(1.0f, 0.0f, 0.0f, 1.0f);
            r.rFontEquipMain->DrawTextArgs(82.0f, y + 1.0f, 0, 1.0f, "%s", rGem->GetName() ? rGem->GetName() : "");
            r.rFontStatusMain->DrawTextArgs(400.0f, y - 1.0f, cxFontCenterX, 1.0f, "%i", rGem->GetUpgradesTotal());
            for (int s = 0; s < cxFirstStatMarkCode; s++) {
                const int tValue = rGem->GetPropertyByInventoryHeaders(s, false);
                if (tValue != 0) {
                    r.rFontStatusSmall->DrawTextArgs(509.0f + 25.0f * s, y + 4.0f, cxFontCenterX, 1.0f, "%i", tValue);
                }
            }
        }
        KestrelColor::ClearMixer();
    }
    if (tNoGems) {
        KestrelColor::SetMixer(0.8f, 0.8f, 0.8f, 1.0f);
        r.rFontEquipMain->DrawText(82.0f, cxGemRowsTop + cxSocketRowPitch + 1.0f, 0, 1.0f, cxNoGemsCarried);
        KestrelColor::ClearMixer();
    }
    const int tCount = rGems->GetListSize();
    if (tCount > cxGemListRows) {
        const float s = static_cast<float>(mSocketScrollOffset < 0 ? 0 : mSocketScrollOffset);
        DrawScrollThumb(r.rEquipScrollbarFront, 1034.0f, 463.0f + 259.0f * s / tCount,
                        463.0f + 259.0f * (s + cxGemListRows) / tCount);
        r.rSocketScroll->Draw(0.0f, 0.0f);
    }
    glTranslatef(0.0f, -tDown, 0.0f);

    // Right panel: the comparison.
    const float tRight = 500.0f * (1.0f - e);
    glTranslatef(tRight, 0.0f, 0.0f);
    r.rSocketB->Draw(0.0f, 0.0f);
    RenderGemComparison(rItem, rCurrentGem, rCandidate);
    glTranslatef(-tRight, 0.0f, 0.0f);

    // What each key does on the list in use, with the keys as the player has them bound,
    // in the gem window right of the item's settings.
    const std::string tUpDown = std::string(ControlManager::KeyLabel("Up")) + " / " + ControlManager::KeyLabel("Down");
    const bool tOnSettings = mSocketGemCursor == -1;
    DrawKeyHintAt(r.rFontCampfireMain,
                  { tUpDown + (tOnSettings ? ": choose a setting" : ": choose a gem"),
                    std::string(ControlManager::KeyLabel("Activate")) + (tOnSettings ? ": choose its gem" : ": set it"),
                    std::string(ControlManager::KeyLabel("Cancel")) + (tOnSettings ? ": back" : ": back to the settings") },
                  cxSocketHintLeft, cxSocketHintTop, e);
}

void AdventureMenu::RenderGemComparison(AdventureItem* pItem, AdventureItem* pCurrent, AdventureItem* pCandidate)
{
    if (!mImagesReady) return;
    const AdventureMenuResources& r = mRes;
    BirchFont* rSmall = r.rFontStatusSmall;
    r.rFontEquipHeader->DrawText(1211.0f, 65.0f, cxFontCenterX, 1.0f, "Properties");
    // These figures hold the item's gems, unlike the equipment screen's "Base" column.
    rSmall->DrawText(1160.0f, 105.0f, cxFontCenterX, 1.0f, "Total");
    if (pCandidate) rSmall->DrawText(1250.0f, 105.0f, cxFontCenterX, 1.0f, "New");
    const bool tRemoving = pCandidate == AdventureInventory::xrDummyUnequipItem;

    for (int s = 0; s < cxStatCodes; s++) {
        const float y = 130.0f + 20.0f * s;
        r.rStatIcons[s]->Draw(1107.0f, y);
        // The figures are the item's, with the gems it holds, before and after the exchange:
        // a gem's own figures would read as the item's and show nothing of the gem they replace.
        const int tOldGem = pCurrent ? pCurrent->GetPropertyByInventoryHeaders(s, false) : 0;
        const int tNewGem = (pCandidate && !tRemoving) ? pCandidate->GetPropertyByInventoryHeaders(s, false) : 0;
        const int tBase = pItem ? pItem->GetPropertyByInventoryHeaders(s, false) : tOldGem;
        const int tNew = script_numbers::ClampToInt32(static_cast<int64_t>(tBase) - tOldGem + tNewGem);
        if (tBase == 0 && (!pCandidate || tNew == 0)) continue;
        rSmall->DrawTextArgs(1160.0f, y, cxFontCenterX, 1.0f, "%i", tBase);
        if (pCandidate) RenderComparisonChange(rSmall, 1205.0f, 1250.0f, y, tBase, tNew);
    }
    RenderMarkMeanings(rSmall);
}
