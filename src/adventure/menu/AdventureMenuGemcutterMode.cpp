// The "Gems" tab of the vendor page: choosing one of the party's gems, the
// options the gem-cutter script offers for it, and paying crafting material.
#include "adventure/inventory/AdventureItem.h"
#include "adventure/menu/AdventureMenu.h"
#include "adventure/menu/AdventureMenuSupport.h"
#include "core/base/BirchLinkedList.h"

namespace {

// Tells whether every grade of material covers the gem's next upgrade. pUpgrades is the number of
// upgrades the gem has now, which is also the row of the cost table that holds the next one's
// price.
bool CanAfford(const AdventureInventory* pInventory, int pUpgrades)
{
    // A gem with cxUpgradeCodes upgrades has no further row, so it counts as unaffordable here and
    // the table is not read past its end.
    if (pUpgrades < 0 || pUpgrades >= AdventureItem::cxUpgradeCodes) return false;
    for (int g = 0; g < AdventureItem::cxUpgradeGrades; g++) {
        // Each grade must suffice on its own; a surplus of one does not make up for a lack of
        // another.
        if (pInventory->GetCraftingCount(g) < AdventureItem::xUpgradeCost[pUpgrades][g]) return false;
    }
    return true;
}

} // namespace

void AdventureMenu::InitializeGemcutterMode()
{
    mIsGemcutterMode = true;
    // Options left from an earlier gem must not show up before a new gem is resolved.
    ClearGemAdjectiveList();
    AdventureInventory* rInventory = adventure_menu::Inventory();
    if (rInventory) rInventory->BuildGemList();
    AdventureItem::InitGemcutterCosts();
}

// mChosenGem decides what mGemCursor counts: at -1 it walks the rows of the gem list, otherwise
// mChosenGem holds the gem's row and the cursor walks that gem's options.
void AdventureMenu::UpdateGemcutterMode()
{
    AdventureInventory* rInventory = adventure_menu::Inventory();
    BirchLinkedList* rGems = rInventory ? rInventory->GetGemList() : nullptr;
    if (!rGems) return;

    if (mChosenGem == -1) {
        const int tRows = rGems->GetListSize();
        const int32_t tOld = mGemCursor;
        bool tMovedUp = false;
        if (adventure_menu::Pressed("Up")) {
            if (mGemCursor > 0) mGemCursor--;
            tMovedUp = true;
            adventure_menu::PlaySound("Menu|ChangeHighlight");
        } else if (adventure_menu::Pressed("Down")) {
            mGemCursor++;
            // Steps back at the end of the list: with 5 gems, Down on row 4 gives 5 and then 4
            // again. An empty list ends at 0 the same way.
            if (mGemCursor >= tRows) mGemCursor--;
            adventure_menu::PlaySound("Menu|ChangeHighlight");
        }
        if (adventure_menu::Pressed("Activate")) {
            AdventureItem* rGem = static_cast<AdventureItem*>(rGems->GetElementBySlot(mGemCursor));
            if (rGem) {
                if (!AdventureItem::xBuiltUpgradeCosts) AdventureItem::InitGemcutterCosts();
                if (!CanAfford(rInventory, rGem->GetUpgradesTotal()) || !rGem->IsUpgradeable()) {
                    adventure_menu::PlaySound("Menu|Failed");
                } else if (rGem->GetName() && xGemcutterResolveScript) {
                    // Empties the list before the script runs, so the size tested next counts this
                    // gem's options alone.
                    ResolveGemAdjectives(rGem->GetName());
                    if (xGemAdjectiveList->GetListSize() < 1) {
                        adventure_menu::PlaySound("Menu|Failed");
                    } else {
                        // The row is saved before the cursor restarts for the options; the other
                        // way round, the chosen gem would be lost.
                        mChosenGem = mGemCursor;
                        mGemCursor = 0;
                        adventure_menu::PlaySound("Menu|ChangeHighlight");
                        // Leaves before the scrolling below, which would take the cursor's reset
                        // to 0 for a move to the first gem.
                        return;
                    }
                }
            }
        }
        if (mGemCursor != tOld) {
            // The vendor's row window serves the gem list too.
            const int32_t tShopCursor = mShopCursor;
            mShopCursor = mGemCursor;
            ShopMoveWindow(tMovedUp, tRows);
            // Put back so that scrolling the gems does not move the shop's own selection.
            mShopCursor = tShopCursor;
        }
        return;
    }

    const int tOptions = xGemAdjectiveList->GetListSize();
    if (adventure_menu::Pressed("Up")) {
        if (mGemCursor > 0) {
            mGemCursor--;
            adventure_menu::PlaySound("Menu|ChangeHighlight");
        }
    } else if (adventure_menu::Pressed("Down")) {
        if (mGemCursor < tOptions - 1) {
            mGemCursor++;
            adventure_menu::PlaySound("Menu|ChangeHighlight");
        }
    }
    if (adventure_menu::Pressed("Activate")) {
        AdventureItem* rGem = static_cast<AdventureItem*>(rGems->GetElementBySlot(mChosenGem));
        if (!rGem) return;
        // Read before the upgrade, because a rise in the total is the sign of success and the
        // price is the old total's row: a gem going from 2 to 3 pays row 2.
        const int tBefore = rGem->GetUpgradesTotal();
        rGem->ApplyUpgrade(xGemAdjectiveList, mGemCursor);
        // Material is taken only for an option the gem took; a refused one costs nothing.
        if (rGem->GetUpgradesTotal() > tBefore && tBefore < AdventureItem::cxUpgradeCodes) {
            for (int g = 0; g < AdventureItem::cxUpgradeGrades; g++) {
                rInventory->SetCraftingMaterial(g, rInventory->GetCraftingCount(g) - AdventureItem::xUpgradeCost[tBefore][g]);
            }
            adventure_menu::PlaySound("Menu|BuyOrSell");
        } else {
            adventure_menu::PlaySound("Menu|Failed");
        }
        // Taken or refused, the cursor returns to the gem's row and the next tick is back in the
        // gem list.
        mGemCursor = mChosenGem;
        mChosenGem = -1;
    } else if (adventure_menu::Pressed("Cancel")) {
        mGemCursor = mChosenGem;
        mChosenGem = -1;
        adventure_menu::PlaySound("Menu|ChangeHighlight");
    }
}
