// Drawing of the vendor's "Gems" tab: the party's gems with their wearers' faces,
// the crafting material held, the next upgrade's cost and the offered options.
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/inventory/AdventureItem.h"
#include "core/script/ScriptNumbers.h"
#include "adventure/menu/AdventureMenu.h"
#include "adventure/menu/AdventureMenuSupport.h"
#include "core/base/BirchLinkedList.h"
#include "core/math/KestrelColor.h"
#include "core/math/TwoDimensionReal.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"

#include <cstring>
#include <strings.h>

namespace {

constexpr float cxRowTop = 168.0f;
constexpr float cxRowHeight = 23.0f;
// The thumb's place in rVendor; the image in the slot before it is drawn over the thumb.
constexpr int cxScrollFrontSlot = 8;

// The same test that UpdateGemcutterMode makes before it opens the options, here for colouring the
// rows. The two must agree, or a row would look payable and then be refused.
bool IsAffordable(const AdventureInventory* pInventory, const AdventureItem* pGem)
{
    const int tUpgrades = pGem->GetUpgradesTotal();
    if (!pInventory || tUpgrades < 0 || tUpgrades >= AdventureItem::cxUpgradeCodes) return false;
    for (int g = 0; g < AdventureItem::cxUpgradeGrades; g++) {
        if (pInventory->GetCraftingCount(g) < AdventureItem::xUpgradeCost[tUpgrades][g]) return false;
    }
    return true;
}

// The stat-icon slot whose code begins the line, or -1.
int StatIconOf(const char* pLine)
{
    // Codes are compared over three characters, so a shorter line cannot hold one.
    if (!pLine || strlen(pLine) < 3) return -1;
    for (int k = 0; k < AdventureMenu::cxStatCodes; k++) {
        // Case does not matter and the first match wins. The index returned also picks the image
        // in rStatIcons, so both arrays must keep the same order.
        if (!strncasecmp(pLine, AdventureMenu::xUpgradeIconRemaps[k], 3)) return k;
    }
    return -1;
}

} // namespace

// Draws from the state that UpdateGemcutterMode leaves and changes none of it. pActive allows a
// highlighted row; without it no gem is shown as selected, and so no cost is drawn either.
void AdventureMenu::RenderGemcutterMode(bool pActive, float pBrightness)
{
    if (!mImagesReady) return;
    const float b = pBrightness;
    BirchFont* rHeader = mRes.rFontEquipHeader;
    BirchFont* rMain = mRes.rFontEquipMain;
    // A vendor without this mode gets the one sentence and none of the table.
    if (!mIsGemcutterMode) {
        rHeader->DrawText(19.0f, 124.0f, 0, 1.0f, "This vendor cannot modify gems.");
        return;
    }
    KestrelColor::SetMixer(b, b, b, 1.0f);
    rHeader->DrawText(30.0f, 124.0f, 0, 1.0f, "Name");
    rHeader->DrawText(370.0f, 124.0f, 0, 1.0f, "Rank");

    AdventureInventory* rInventory = adventure_menu::Inventory();
    AdventureCombatUI* rCombat = adventure_menu::Combat();
    BirchLinkedList* rGems = rInventory ? rInventory->GetGemList() : nullptr;
    const int tRows = rGems ? rGems->GetListSize() : 0;
    const int tFirst = mShopFirstRow < 0 ? 0 : mShopFirstRow;
    // While the options are open mGemCursor counts options, so the highlight has to come from
    // mChosenGem to stay on the gem.
    const int tHighlight = mChosenGem != -1 ? mChosenGem : mGemCursor;
    AdventureItem* rShown = nullptr;

    BirchLinkedListEntry* rEntry = rGems ? rGems->GetHeadEntry() : nullptr;
    // The list has no direct access by row here, so the entries above the window are walked past
    // first.
    for (int i = 0; i < tFirst && rEntry; i++) rEntry = rEntry->rNext;
    // i remains the row in the whole list, for comparison with tHighlight; only the height on
    // screen subtracts tFirst. Row 10 with tFirst 8 is drawn at 168 + 2 * 23 = 214.
    for (int i = tFirst; rEntry && i < tFirst + cxShopRows; i++, rEntry = rEntry->rNext) {
        AdventureItem* rGem = static_cast<AdventureItem*>(rEntry->rData);
        const float tY = cxRowTop + cxRowHeight * static_cast<float>(i - tFirst);
        // The stripe follows the row in the list, so a gem keeps its shade while the window
        // scrolls.
        if (i % 2 == 1) BirchBitmap::DrawRectFill(15.0f, tY, 728.0f, tY + cxRowHeight, KestrelColor::cxBlack);
        if (!rGem) continue;
        KestrelColor::SetMixer(b, b, b, 1.0f);
        if (rGem->GetIconImage()) rGem->GetIconImage()->Draw(30.0f, tY);
        // The entry's name is the wearer's name, with "Null" standing for no wearer. The character
        // is checked to exist before its face is asked for.
        if (rEntry->rName && strcasecmp(rEntry->rName, "Null") && rCombat && rCombat->DoesCharacterExist(rEntry->rName)) {
            AdventureCombatEntity* rWearer = rCombat->GetPartyMemberS(rEntry->rName);
            if (rWearer && rWearer->GetFaceImg()) {
                TwoDimensionReal tDim;
                rWearer->GetFaceDim(tDim);
                adventure_menu::DrawFace(rWearer->GetFaceImg(), tDim, 52.0f, tY);
            }
        }
        const bool tAffordable = IsAffordable(rInventory, rGem);
        if (pActive && i == tHighlight) {
            // The description belongs to browsing the gems; it is left out once a gem is chosen
            // and its options are on screen.
            if (mChosenGem == -1) RenderItemDescription(rGem);
            // Kept for the cost column below. It stays null when the highlighted gem lies outside
            // the window, and then no cost is drawn.
            rShown = rGem;
            // Red marks the cursor, and its strength still tells whether the upgrade can be paid:
            // full for yes, half for no.
            KestrelColor::SetMixer(tAffordable ? 1.0f : 0.5f, 0.0f, 0.0f, 1.0f);
        } else if (tAffordable) {
            KestrelColor::SetMixer(b, b, b, 1.0f);
        } else {
            KestrelColor::SetMixer(0.5f * b, 0.5f * b, 0.5f * b, 1.0f);
        }
        rMain->DrawText(86.0f, tY, 0, 1.0f, rGem->GetName() ? rGem->GetName() : "");
        rMain->DrawTextArgs(414.0f, tY, cxFontCenterX, 1.0f, "%i", rGem->GetUpgradesTotal());
        // Ends the row's colour, so that neither the next row nor the headings after the loop
        // inherit red or grey.
        KestrelColor::SetMixer(b, b, b, 1.0f);
    }

    if (tRows > cxShopRows) {
        // The thumb spans the visible share of a 366 pixel track: with 40 gems and tFirst 10, it
        // starts at 158 + 366 * 10 / 40 = 249.5. When the last gem is in sight, the bottom comes
        // out at 158 + 366 = 524.
        const float tTop = 158.0f + 366.0f * static_cast<float>(tFirst) / static_cast<float>(tRows);
        const float tBot = 158.0f + 366.0f * static_cast<float>(tFirst + cxShopRows) / static_cast<float>(tRows);
        adventure_menu::DrawScrollThumb(mRes.rVendor[cxScrollFrontSlot], 699.0f, tTop, tBot, mRes.rScrollbarFront);
        mRes.rVendor[cxScrollFrontSlot - 1]->Draw(0.0f, 0.0f);
    }

    // Crafting material held.
    static const char* const cxGradeNames[AdventureItem::cxUpgradeGrades] = { "Powder", "Flakes", "Shards",
                                                                               "Pieces", "Chunks", "Ore" };
    rHeader->DrawText(762.0f, 125.0f, 0, 1.0f, "Adamantite");
    for (int g = 0; g < AdventureItem::cxUpgradeGrades; g++) {
        const float tY = 160.0f + 23.0f * static_cast<float>(g);
        rMain->DrawText(785.0f, tY, 0, 1.0f, cxGradeNames[g]);
        // Without an inventory the column still appears, filled with zeros.
        rMain->DrawTextArgs(935.0f, tY, cxFontRightAlign, 1.0f, "%3i", rInventory ? rInventory->GetCraftingCount(g) : 0);
    }

    // The next upgrade's cost; a gem with every upgrade has no next one, so no row.
    rHeader->DrawText(1000.0f, 125.0f, 0, 1.0f, "Cost");
    // The -1 fails the range test below, so nothing is read from the cost table when no gem is
    // highlighted.
    const int tUpgrades = rShown ? rShown->GetUpgradesTotal() : -1;
    if (tUpgrades >= 0 && tUpgrades < AdventureItem::cxUpgradeCodes) {
        KestrelColor::SetMixer(0.0f, 1.0f, 1.0f, 1.0f);
        for (int g = 0; g < AdventureItem::cxUpgradeGrades; g++) {
            const int32_t tCost = AdventureItem::xUpgradeCost[tUpgrades][g];
            // Stands at the same height as the held amount of its grade, so the two columns read
            // across: grade 2 is at 160 + 46 = 206 in both. Grades that cost nothing stay blank.
            if (tCost != 0) rMain->DrawTextArgs(1000.0f, 160.0f + 23.0f * static_cast<float>(g), 0, 1.0f, "-%i", tCost);
        }
    }
    KestrelColor::ClearMixer();

    AdventureItem* rChosen = (mChosenGem != -1 && rGems) ? static_cast<AdventureItem*>(rGems->GetElementBySlot(mChosenGem)) : nullptr;
    // The rest is the option panel, which needs a chosen gem.
    if (!rChosen) return;
    rMain->DrawText(762.0f, 320.0f, 0, 1.0f, "Upgrade");
    if (rChosen->GetIconImage()) rChosen->GetIconImage()->Draw(870.0f, 320.0f);
    rMain->DrawText(893.0f, 320.0f, 0, 1.0f, rChosen->GetName() ? rChosen->GetName() : "");

    int i = 0;
    // The entries are those RegisterGemAdjective made: the name is the option's title, the data
    // its own list of lines. i counts them for comparison with mGemCursor.
    for (BirchLinkedListEntry* rOption = xGemAdjectiveList->GetHeadEntry(); rOption; rOption = rOption->rNext, i++) {
        BirchLinkedList* rLines = static_cast<BirchLinkedList*>(rOption->rData);
        if (!rOption->rName || !rLines) break;
        const float tOptionY = 23.0f * static_cast<float>(i);
        if (i == mGemCursor) KestrelColor::ClearMixer();
        else KestrelColor::SetMixer(0.5f, 0.5f, 0.5f, 1.0f);
        rMain->DrawText(770.0f, 350.0f + tOptionY, 0, 1.0f, rOption->rName);
        BirchLinkedListEntry* rLine = rLines->GetHeadEntry();
        int j = 0;
        // Starts at the second entry, because RegisterGemAdjective stores the option's code as the
        // first; the code is for applying the upgrade and is not shown.
        for (rLine = rLine ? rLine->rNext : nullptr; rLine; rLine = rLine->rNext, j++) {
            // Lines stand side by side, 45 pixels each: the third one's icon is at 900 + 90 = 990.
            const float tX = 45.0f * static_cast<float>(j);
            const int tIcon = StatIconOf(rLine->rName);
            if (tIcon >= 0) mRes.rStatIcons[tIcon]->Draw(900.0f + tX, 353.0f + tOptionY);
            // A line too short to hold a number shows only its icon.
            if (rLine->rName && strlen(rLine->rName) >= 5) {
                int32_t tAmount = 0;
                // Characters 0 to 2 are the stat's code and character 3 is skipped, so the number
                // begins at index 4. That is why the line needs at least five characters.
                script_numbers::ReadDecimal(rLine->rName + 4, tAmount);
                mRes.rFontStatusSmall->DrawTextArgs(923.0f + tX, 355.0f + tOptionY, 0, 1.0f, "%i", tAmount);
            }
        }
    }
    KestrelColor::ClearMixer();
}
