// The vendor page of the pause menu: opening a shop from its stock script, the
// stock, the tab bar, buying and selling, and the fades in and out.
#include "adventure/menu/AdventureMenu.h"

#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/inventory/AdventureItem.h"
#include "core/script/ScriptNumbers.h"
#include "adventure/menu/AdventureMenuSupport.h"
#include "core/base/BirchLinkedList.h"
#include "core/script/LuaManager.h"

#include <strings.h>

namespace {

// Runs the vendor page as a small state machine. Opening a shop clears the old state and runs a
// stock script that fills the stock list, and the page becomes active only if there is something
// to show. Each tick either advances a fade or hands input to the tab bar or to the open list. Buy
// and Sell share one list routine, which asks for confirmation before a callback moves the item
// between stock and inventory and adjusts the platina. One cursor serves both the tabs and the
// rows, so each change of screen has to give it a new meaning.
constexpr int cxSubTabs = 0;
constexpr int cxSubBuy = 1;
constexpr int cxSubSell = 2;
constexpr int cxSubGems = 4;
constexpr int cxTabGems = 3;

bool IsUnlimitedEntry(const char* pEntryName)
{
    return pEntryName && !strcasecmp(pEntryName, "UNLIMITED");
}

AdventureItem* ItemAt(BirchLinkedList* pList, int pRow)
{
    return pList ? static_cast<AdventureItem*>(pList->GetElementBySlot(pRow)) : nullptr;
}

// Runs the item-list script for one item; it makes the item and registers it.
void MakeItem(const char* pName)
{
    // Nothing is returned: a caller that needs the new item has to ask the inventory for its last
    // registered one. Without a Lua manager or a list path no item is made.
    LuaManager* rLua = LuaManager::Fetch();
    if (rLua && AdventureLevel::xItemListPath) rLua->ExecuteLuaFile(AdventureLevel::xItemListPath, 2, "S", pName, "N", 1.0);
}

} // namespace

// The reset comes first because the stock script fills the list through RegisterItem and
// RegisterItemUnlimited; clearing later would discard its work. A null argument leaves the page
// reset and inactive.
void AdventureMenu::InitializeShopMode(const char* pTitle, const char* pStockScript, const char* pCloseScript)
{
    mIsShopActive = false;
    mShopSellFlag = false;
    mIsGemcutterMode = false;
    mShopTitle.clear();
    mShopSubScreen = cxSubTabs;
    mShopCursor = 0;
    mShopConfirm = false;
    mShopCloseScript.clear();
    mHasShopCloseScript = false;
    if (!mShopStock) mShopStock.reset(new BirchLinkedList(true));
    mShopStock->ClearList();
    mShopAnimTick = 0;
    mShopRefusedTicks = 0;
    if (!pTitle || !pStockScript || !pCloseScript) return;

    // At most 79 characters of the title are kept, and strnlen reads no further than that.
    mShopTitle.assign(pTitle, strnlen(pTitle, 79));
    // "Null" names no close script, as everywhere else scripts name a path.
    mHasShopCloseScript = strcasecmp(pCloseScript, "Null") != 0;
    if (mHasShopCloseScript) mShopCloseScript = pCloseScript;
    LuaManager* rLua = LuaManager::Fetch();
    if (rLua) rLua->ExecuteLuaFile(pStockScript);

    // Tested only after the script has run. An empty stock still opens the page when the sell flag
    // is set; otherwise the shop stays inactive and no fade begins.
    if (mShopStock->GetListSize() < 1 && !mShopSellFlag) return;
    mIsShopActive = true;
    mShopStage = 1;
    mShopTimer = 0;
}

// Makes an item through the script, then takes it back out of the inventory, so the caller owns
// the result and must delete it or hand it on. Returns null when no item was registered.
AdventureItem* adventure_menu::MakeLonePiece(AdventureInventory* pInventory, const char* pName)
{
    if (!pInventory || !pName || !AdventureLevel::xItemListPath) return nullptr;
    // Clearing first means that a script that registers nothing yields null below, not an item
    // left from an earlier call.
    pInventory->ClearLastRegisteredItem();
    // With stacking blocked the new piece keeps an entry of its own; merged into a stack the party
    // already holds, it could not be lifted out alone.
    pInventory->BlockStacking();
    MakeItem(pName);
    pInventory->UnblockStacking();
    AdventureItem* rItem = pInventory->GetLastRegisteredItem();
    if (!rItem) return nullptr;
    pInventory->LiberateItemP(rItem);
    pInventory->ClearLastRegisteredItem();
    return rItem;
}

namespace {

void RegisterStock(BirchLinkedList* pStock, const char* pName, const char* pEntryName)
{
    AdventureInventory* rInventory = adventure_menu::Inventory();
    if (!pStock || !pName || !rInventory) return;
    AdventureItem* rItem = adventure_menu::MakeLonePiece(rInventory, pName);
    if (!rItem) return;
    // The piece has already left the inventory here, so the counts cover what the party carries or
    // wears. A unique item the party already has is deleted and not offered a second time.
    if (rItem->IsUnique() && (rInventory->GetCountOf(rItem->GetName()) > 0 || rInventory->IsItemEquipped(rItem->GetName()) > 0)) {
        delete rItem;
        return;
    }
    pStock->AddElementAsTail(pEntryName, rItem, RootObject::DeleteThis);
}

} // namespace

void AdventureMenu::RegisterItem(const char* pName)
{
    if (!mShopStock) mShopStock.reset(new BirchLinkedList(true));
    RegisterStock(mShopStock.get(), pName, "LIMITED");
}

void AdventureMenu::RegisterItemUnlimited(const char* pName)
{
    if (!mShopStock) mShopStock.reset(new BirchLinkedList(true));
    RegisterStock(mShopStock.get(), pName, "UNLIMITED");
}

// Writes a bar after each name, the last included, so a stock of Sword and Potion gives
// "Sword|Potion|". An item stocked twice appears twice, and an empty stock gives an empty string.
std::string AdventureMenu::AssembleInventoryString() const
{
    std::string tResult;
    if (!mShopStock) return tResult;
    for (BirchLinkedListEntry* rEntry = mShopStock->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const AdventureItem* rItem = static_cast<const AdventureItem*>(rEntry->rData);
        tResult += rItem->GetName();
        tResult += "|";
    }
    return tResult;
}

// --- The tick ---------------------------------------------------------------------
void AdventureMenu::UpdateShopMenu()
{
    // Stage 0 takes input; any other stage is a timed transition that swallows it. Opening runs 1,
    // 2, 3 and then 0, while Cancel on the tab bar starts 4, 5, 6. Stages 2 and 5 hold full black
    // and have their own length. When stage 6 ends, the close script runs before the menu hides.
    if (mShopStage != 0) {
        mShopTimer++;
        const int tLength = (mShopStage == 2 || mShopStage == 5) ? cxShopBlackTicks : cxShopFadeTicks;
        if (mShopTimer < tLength) return;
        mShopTimer = 0;
        if (mShopStage == 3) {
            mShopStage = 0;
        } else if (mShopStage == 6) {
            mShopStage = 0;
            LuaManager* rLua = LuaManager::Fetch();
            if (mHasShopCloseScript && rLua) rLua->ExecuteLuaFile(mShopCloseScript.c_str());
            Hide();
        } else {
            mShopStage++;
        }
        return;
    }

    if (mShopSubScreen == cxSubTabs) {
        int tMove = 0;
        if (adventure_menu::Pressed("Left") && mShopCursor > 0) tMove = -1;
        else if (adventure_menu::Pressed("Right") && mShopCursor < 3) tMove = 1;
        if (tMove) {
            mShopCursor += tMove;
            mShopFirstRow = 0;
            adventure_menu::PlaySound("Menu|ChangeHighlight");
            AdventureInventory* rInventory = adventure_menu::Inventory();
            // The gem list is rebuilt on arrival at the tab, before the player presses Activate,
            // because the page already draws the gem pane for a highlighted tab.
            if (mShopCursor == cxTabGems && rInventory) rInventory->BuildGemList();
        }
        if (adventure_menu::Pressed("Activate")) {
            if (mShopCursor == 0) {
                mShopSubScreen = cxSubBuy;
                adventure_menu::PlaySound("Menu|Select");
            } else if (mShopCursor == 1) {
                // The cursor still holds the tab index 1 and must become row 0. Buy needs no such
                // reset, as its tab index is already 0.
                mShopCursor = 0;
                mShopSubScreen = cxSubSell;
                adventure_menu::PlaySound("Menu|Select");
            } else if (mShopCursor == cxTabGems) {
                if (mIsGemcutterMode) {
                    mShopCursor = 0;
                    mShopSubScreen = cxSubGems;
                    adventure_menu::PlaySound("Menu|Select");
                } else {
                    adventure_menu::PlaySound("Menu|Failed");
                }
            }
        } else if (adventure_menu::Pressed("Cancel")) {
            mShopStage = 4;
            mShopTimer = 0;
            adventure_menu::PlaySound("Menu|ChangeHighlight");
        }
        return;
    }

    // While a gem is chosen, Cancel is left for UpdateGemcutterMode to handle and does not leave
    // the screen.
    const bool tGemCancels = mShopSubScreen == cxSubGems && mChosenGem != -1;
    if (!tGemCancels && adventure_menu::Pressed("Cancel")) {
        mShopRefusedTicks = 0;
        if (mShopConfirm) {
            mShopConfirm = false;
        } else {
            // Each screen number is its tab index plus one, so Buy (1) returns to tab 0, Sell (2)
            // to tab 1 and Gems (4) to tab 3. An open question is closed first, and leaving the
            // list takes another press.
            mShopCursor = mShopSubScreen - 1;
            mShopSubScreen = cxSubTabs;
        }
        adventure_menu::PlaySound("Menu|ChangeHighlight");
        return;
    }
    if (mShopSubScreen == cxSubBuy) UpdateShopBuy();
    else if (mShopSubScreen == cxSubSell) UpdateShopSell();
    else if (mShopSubScreen == cxSubGems) UpdateGemcutterMode();
}

// --- Buy and Sell -----------------------------------------------------------------
namespace {

// Moves a cursor over a list of rows; true when it moved.
bool MoveRowCursor(int32_t& rCursor, int pRowCount, bool& rMovedUp)
{
    const int32_t tOld = rCursor;
    if (adventure_menu::Pressed("Down")) {
        rCursor++;
        if (rCursor > pRowCount - 1) rCursor = pRowCount - 1;
        // On an empty list the line above gives -1, which this brings back to 0. The cursor then
        // counts as unmoved.
        if (rCursor < 0) rCursor = 0;
        rMovedUp = false;
    }
    if (adventure_menu::Pressed("Up")) {
        rCursor--;
        if (rCursor < 0) rCursor = 0;
        rMovedUp = true;
    }
    return rCursor != tOld;
}

} // namespace

// Scrolls so that two rows stay visible beyond the cursor in the direction of travel, except at
// the ends of the list. Going up with first row 5 and cursor 6, the gap of 1 is under 2, so the
// first row becomes 4.
void AdventureMenu::ShopMoveWindow(bool pMovedUp, int pRowCount)
{
    if (pMovedUp) {
        if (mShopCursor - mShopFirstRow < 2) mShopFirstRow = mShopCursor - 2;
        if (mShopFirstRow < 0) mShopFirstRow = 0;
        return;
    }
    if (mShopCursor - mShopFirstRow > cxShopRows - 3) {
        mShopFirstRow = mShopCursor - (cxShopRows - 3);
        if (mShopFirstRow > pRowCount - cxShopRows) mShopFirstRow = pRowCount - cxShopRows;
    }
}

bool AdventureMenu::ShopCycleCompared(AdventureItem* pItem, int pDirection)
{
    AdventureCombatUI* rCombat = adventure_menu::Combat();
    if (!pItem || !rCombat) return false;
    for (int i = 1; i <= 3; i++) {
        // Adding 4 before the second remainder keeps the slot within 0 to 3 when stepping left:
        // from slot 0, -1 becomes 3. Three steps try each other slot once and never the current
        // one.
        const int tSlot = ((mShopCompared + pDirection * i) % 4 + 4) % 4;
        AdventureCombatEntity* rMember = rCombat->GetPartyMember(tSlot);
        if (rMember && pItem->IsEquippableBy(rMember->GetName())) {
            mShopCompared = tSlot;
            adventure_menu::PlaySound("Menu|ChangeHighlight");
            return true;
        }
    }
    return false;
}

// Keeps the compared member if they can use the newly highlighted item, else switches to the
// lowest slot that can. If nobody can, the choice stays as it was.
void AdventureMenu::ShopFollowCompared(AdventureItem* pItem)
{
    AdventureCombatUI* rCombat = adventure_menu::Combat();
    if (!pItem || !rCombat || pItem->GetEquipSlot() == 0) return;
    int tFirst = -1;
    for (int i = 0; i < 4; i++) {
        AdventureCombatEntity* rMember = rCombat->GetPartyMember(i);
        if (!rMember || !pItem->IsEquippableBy(rMember->GetName())) continue;
        if (i == mShopCompared) return;
        if (tFirst < 0) tFirst = i;
    }
    if (tFirst >= 0) mShopCompared = tFirst;
}

void AdventureMenu::UpdateShopBuy()
{
    mShopAnimTick++;
    if (mShopRefusedTicks > 0) mShopRefusedTicks--;
    UpdateShopList(mShopStock.get(), &AdventureMenu::BuyShopRow, [](AdventureItem* pItem) {
        AdventureInventory* rInventory = adventure_menu::Inventory();
        return pItem && rInventory && pItem->GetValue() <= rInventory->GetPlatina();
    });
}

// Shared by Buy and Sell: pCanConfirm decides whether the question may open, and pCarryOut does
// the deal on a second Activate. While the question is open the cursor cannot move, so the deal
// applies to the row that was asked about.
void AdventureMenu::UpdateShopList(BirchLinkedList* pList, void (AdventureMenu::*pCarryOut)(), bool (*pCanConfirm)(AdventureItem*))
{
    if (mShopConfirm) {
        if (adventure_menu::Pressed("Activate")) (this->*pCarryOut)();
        return;
    }
    const int tRows = pList ? pList->GetListSize() : 0;
    bool tMovedUp = false;
    const bool tMoved = MoveRowCursor(mShopCursor, tRows, tMovedUp);
    AdventureItem* rItem = ItemAt(pList, mShopCursor);
    const bool tLeft = adventure_menu::Pressed("Left");
    const bool tRight = adventure_menu::Pressed("Right");
    if (tLeft || tRight) {
        if (!rItem) return;
        // A change of compared member uses up the tick. If nobody else can use the item, the code
        // goes on to Activate and the cursor move.
        if (ShopCycleCompared(rItem, tLeft ? -1 : 1)) return;
    }
    if (adventure_menu::Pressed("Activate")) {
        if (pCanConfirm(rItem)) {
            mShopConfirm = true;
            adventure_menu::PlaySound("Menu|Select");
        } else {
            adventure_menu::PlaySound("Menu|Failed");
            // A row too dear for the party's platina: the page says so for a while.
            if (rItem && pCarryOut == &AdventureMenu::BuyShopRow) mShopRefusedTicks = cxShopRefusalTicks;
        }
    }
    if (tMoved) {
        mShopRefusedTicks = 0;
        adventure_menu::PlaySound("Menu|ChangeHighlight");
        ShopMoveWindow(tMovedUp, tRows);
        ShopFollowCompared(rItem);
    }
}

void AdventureMenu::BuyShopRow()
{
    BirchLinkedList* rStock = mShopStock.get();
    AdventureInventory* rInventory = adventure_menu::Inventory();
    AdventureItem* rItem = ItemAt(rStock, mShopCursor);
    // Cleared before the early return, so the question closes even when nothing can be bought.
    mShopConfirm = false;
    if (!rItem || !rInventory) return;
    // Read before the entry leaves the list, since afterwards this slot would hold the next row or
    // none.
    const bool tUnlimited = IsUnlimitedEntry(rStock->GetNameOfElementBySlot(mShopCursor));
    const int32_t tValue = rItem->GetValue();
    if (!tUnlimited) {
        // The entry leaves; its item goes to the party.
        if (rStock->SetRandomPointerToThis(rItem)) rStock->LiberateRandomPointerEntry();
    }
    if (rItem->IsAdamantite()) {
        // The flag is true only for a limited item, which has just left the stock; an unlimited
        // one still belongs to its stock entry.
        rInventory->RegisterAdamantite(rItem, !tUnlimited);
    } else if (!tUnlimited) {
        rInventory->RegisterItem(rItem);
    } else {
        rInventory->ClearLastRegisteredItem();
        MakeItem(rItem->GetName());
        // The item script marks an item stackable only after registering it, so the new
        // piece has an entry of its own; it joins the party's stack at once, where the
        // count the panel shows reads it.
        rInventory->StackItems();
    }
    // Prices come from item scripts; the sum is held at the int32 limits rather than wrapping.
    rInventory->SetPlatina(script_numbers::ClampedDifference(rInventory->GetPlatina(), tValue));
    adventure_menu::PlaySound("Menu|BuyOrSell");

    if (rStock->GetListSize() < 1) {
        mShopCursor = 0;
        mShopSubScreen = cxSubTabs;
    } else if (!tUnlimited && mShopCursor >= rStock->GetListSize()) {
        mShopCursor = rStock->GetListSize() - 1;
    }
}

void AdventureMenu::UpdateShopSell()
{
    AdventureInventory* rInventory = adventure_menu::Inventory();
    BirchLinkedList* rList = rInventory ? rInventory->GetItemList() : nullptr;
    if (!rList) return;
    mShopAnimTick++;
    // Key items are refused here, before the question can open.
    UpdateShopList(rList, &AdventureMenu::SellShopRow, [](AdventureItem* pItem) { return pItem && !pItem->IsKeyItem(); });
}

void AdventureMenu::SellShopRow()
{
    AdventureInventory* rInventory = adventure_menu::Inventory();
    BirchLinkedList* rList = rInventory ? rInventory->GetItemList() : nullptr;
    AdventureItem* rItem = ItemAt(rList, mShopCursor);
    mShopConfirm = false;
    if (!rItem || !mShopStock) return;
    // A stack sells one piece at a time: the piece on offer is made afresh by the item
    // script and the stack shrinks by one. Only when no piece can be made does the
    // whole entry change hands, as a lone item does.
    AdventureItem* rSold = nullptr;
    if (rItem->IsStackable() && rItem->GetStackSize() > 1) rSold = adventure_menu::MakeLonePiece(rInventory, rItem->GetName());
    if (rSold) {
        rItem->SetStackSize(rItem->GetStackSize() - 1);
    } else {
        rInventory->LiberateItemP(rItem);
        rSold = rItem;
    }
    // The name "X" is not "UNLIMITED", so a sold piece can be bought back once, at the same value
    // the party received. The stock list now owns it.
    mShopStock->AddElementAsTail("X", rSold, RootObject::DeleteThis);
    rInventory->SetPlatina(script_numbers::ClampedSum(rInventory->GetPlatina(), rSold->GetValue()));
    adventure_menu::PlaySound("Menu|BuyOrSell");
    if (rList->GetListSize() < 1) {
        // With nothing left to sell the page returns to the tab bar, where cursor 1 is the Sell
        // tab.
        mShopCursor = 1;
        mShopSubScreen = cxSubTabs;
    } else if (mShopCursor >= rList->GetListSize()) {
        mShopCursor = rList->GetListSize() - 1;
    }
}
