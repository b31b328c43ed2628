// The vendor page driven by pushed keys across ticks: opening from stock scripts,
// refusals, purchases and sales, the compared member and the fades.
#include "adventure/menu/AdventureMenuShopFixture.h"

#include <gtest/gtest.h>

namespace ktest {
namespace {

using AdventureMenuShop = AdventureMenuShopTest;

TEST_F(AdventureMenuShop, StockScriptsDecideWhetherTheShopOpens)
{
    struct Case { const char* mBody; bool mOpens; const char* mStock; };
    const Case cxCases[] = {
        { "AM_SetShopProperty(\"Set Sell Flag\", true)", true, "" },
        { "AM_SetShopProperty(\"Add Item\", \"Rope\") AM_SetShopProperty(\"Add Item\", \"Tonic\", true)", true, "Rope|Tonic|" },
        { "AM_SetShopProperty(\"Allow Gemcutting\")", false, "" },
    };
    for (const Case& rCase : cxCases) {
        OpenShop(rCase.mBody);
        EXPECT_EQ(mMenu->IsShopActive(), rCase.mOpens) << rCase.mBody;
        EXPECT_TRUE(mMenu->IsVisible());
        EXPECT_EQ(mMenu->GetMode(), AdventureMenu::cxModeMain);
        EXPECT_EQ(StockNames(), rCase.mStock);
        if (rCase.mOpens) EXPECT_EQ(mMenu->GetShopStage(), 1);
        if (mMenu->GetShopStock()->GetListSize() == 2) {
            EXPECT_STREQ(mMenu->GetShopStock()->GetNameOfElementBySlot(0), "LIMITED");
            EXPECT_STREQ(mMenu->GetShopStock()->GetNameOfElementBySlot(1), "UNLIMITED");
        }
    }
    // Missing arguments keep it closed and empty the stock.
    mMenu->InitializeShopMode("Merchant", nullptr, "Null");
    EXPECT_FALSE(mMenu->IsShopActive());
    EXPECT_EQ(StockNames(), "");
    // Without an item-list script nothing is stocked.
    ResetString(AdventureLevel::xItemListPath, nullptr);
    mMenu->RegisterItem("Rope");
    EXPECT_EQ(StockNames(), "");
}

TEST_F(AdventureMenuShop, UniqueItemsHeldOrWornAreNotOffered)
{
    AdventureItem* tCrown = MakeItem("Crown", AdventureItem::cxKindNone);
    tCrown->SetUnique(true);
    mInventory->RegisterItem(tCrown);
    OpenShop("AM_SetShopProperty(\"Add Item\", \"Crown\") AM_SetShopProperty(\"Add Item\", \"Rope\")");
    EXPECT_EQ(StockNames(), "Rope|");
    EXPECT_EQ(mInventory->GetItemCount(), 1);
    mInventory->RemoveItem("Crown");
    OpenShop("AM_SetShopProperty(\"Add Item\", \"Crown\")");
    EXPECT_EQ(StockNames(), "Crown|");
}

TEST_F(AdventureMenuShop, NoInputDuringTheFadesAndTheCloseScriptRunsAtTheEnd)
{
    const std::string tClose = Script("Close.lua", "gsClosed = \"yes\"");
    OpenShop("AM_SetShopProperty(\"Add Item\", \"Rope\")", tClose.c_str());
    // Stage lengths 16, 31, 16; a key in the middle of the fade does nothing.
    for (int i = 0; i < 16; i++) Tick();
    EXPECT_EQ(mMenu->GetShopStage(), 2);
    PressKey(cxRight);
    PressKey(cxCancel);
    EXPECT_EQ(mMenu->GetShopCursor(), 0);
    EXPECT_EQ(mMenu->GetShopStage(), 2);
    for (int i = 4; i < 31 + 16; i++) Tick();
    EXPECT_EQ(mMenu->GetShopStage(), 0);

    PressKeyShop(cxCancel);
    EXPECT_EQ(mMenu->GetShopStage(), 4);
    for (int i = 0; i < 16 + 31 + 16 - 1; i++) Tick();
    EXPECT_FALSE(mMenu->IsVisible());
    EXPECT_EQ(mMenu->GetShopStage(), 0);
    EXPECT_EQ(LuaGlobal("gsClosed"), "yes");
}

TEST_F(AdventureMenuShop, PurchasesOfEachKind)
{
    mInventory->SetPlatina(20);
    OpenShop("AM_SetShopProperty(\"Add Item\", \"Adamantite Powder\", true) AM_SetShopProperty(\"Add Item\", \"Tonic\", true) "
             "AM_SetShopProperty(\"Add Item\", \"Rope\") AM_SetShopProperty(\"Add Item\", \"Blade\")");
    FinishOpening();
    PressKeyShop(cxActivate);
    ASSERT_EQ(mMenu->GetShopSubScreen(), 1);

    // Unlimited crafting material raises the grade's count each time and stays.
    for (int i = 0; i < 2; i++) {
        EXPECT_TRUE(Played(PressKeyShop(cxActivate), "Menu|Select"));
        EXPECT_TRUE(Played(PressKeyShop(cxActivate), "Menu|BuyOrSell"));
    }
    EXPECT_EQ(mInventory->GetCraftingCount(0), 2);
    EXPECT_EQ(mInventory->GetPlatina(), 16);
    EXPECT_EQ(StockNames(), "Adamantite Powder|Tonic|Rope|Blade|");

    // An unlimited item makes a new one for the party; the cursor stays.
    PressKeyShop(cxDown);
    PressKeyShop(cxActivate);
    PressKeyShop(cxActivate);
    EXPECT_EQ(mInventory->GetCountOf("Tonic"), 1);
    EXPECT_EQ(mMenu->GetShopCursor(), 1);
    EXPECT_EQ(mInventory->GetPlatina(), 11);

    // Dearer than the platina: refused. The Blade costs 30.
    PressKeyShop(cxDown);
    PressKeyShop(cxDown);
    EXPECT_TRUE(Played(PressKeyShop(cxActivate), "Menu|Failed"));
    EXPECT_FALSE(mMenu->IsShopConfirming());

    // A price equal to the platina is allowed; Cancel dismisses the question first.
    mInventory->SetPlatina(30);
    PressKeyShop(cxActivate);
    EXPECT_TRUE(mMenu->IsShopConfirming());
    PressKeyShop(cxCancel);
    EXPECT_FALSE(mMenu->IsShopConfirming());
    EXPECT_EQ(mMenu->GetShopSubScreen(), 1);
    PressKeyShop(cxActivate);
    PressKeyShop(cxActivate);
    EXPECT_EQ(mInventory->GetPlatina(), 0);
    EXPECT_EQ(mInventory->GetCountOf("Blade"), 1);
    EXPECT_EQ(StockNames(), "Adamantite Powder|Tonic|Rope|");
    EXPECT_EQ(mMenu->GetShopCursor(), 2);
}

TEST_F(AdventureMenuShop, LastLimitedEntryAndLastSaleReturnToTheirTabs)
{
    mInventory->SetPlatina(10);
    OpenShop("AM_SetShopProperty(\"Add Item\", \"Rope\")");
    FinishOpening();
    PressKeyShop(cxActivate);
    PressKeyShop(cxActivate);
    PressKeyShop(cxActivate);
    EXPECT_EQ(StockNames(), "");
    EXPECT_EQ(mMenu->GetShopSubScreen(), 0);
    EXPECT_EQ(mMenu->GetShopCursor(), 0);
    EXPECT_EQ(mInventory->GetPlatina(), 0);
    EXPECT_EQ(mInventory->GetCountOf("Rope"), 1);

    // Sell it back: the inventory empties and the tab bar shows "Sell".
    PressKeyShop(cxRight);
    PressKeyShop(cxActivate);
    ASSERT_EQ(mMenu->GetShopSubScreen(), 2);
    PressKeyShop(cxActivate);
    EXPECT_TRUE(Played(PressKeyShop(cxActivate), "Menu|BuyOrSell"));
    EXPECT_EQ(mInventory->GetPlatina(), 10);
    EXPECT_EQ(mMenu->GetShopSubScreen(), 0);
    EXPECT_EQ(mMenu->GetShopCursor(), 1);
    EXPECT_EQ(StockNames(), "Rope|");
    EXPECT_STREQ(mMenu->GetShopStock()->GetNameOfElementBySlot(0), "X");
}

// Prices come from item scripts: a sale near the top of the purse, or a negative
// price, holds the money at the int32 limit instead of wrapping it round to 0.
TEST_F(AdventureMenuShop, MoneyHoldsAtTheIntLimit)
{
    const int cxMax = 2147483647;
    AdventureItem* tHoard = MakeItem("Hoard", AdventureItem::cxKindNone);
    tHoard->SetValue(cxMax);
    mInventory->RegisterItem(tHoard);
    mInventory->SetPlatina(10);
    OpenShop("AM_SetShopProperty(\"Set Sell Flag\", true)");
    AdventureItem* tDebt = MakeItem("Debt", AdventureItem::cxKindNone);
    tDebt->SetValue(-cxMax - 1);
    mMenu->GetShopStock()->AddElementAsTail("LIMITED", tDebt, RootObject::DeleteThis);
    FinishOpening();

    PressKeyShop(cxRight);
    PressKeyShop(cxActivate);
    ASSERT_EQ(mMenu->GetShopSubScreen(), 2);
    PressKeyShop(cxActivate);
    EXPECT_TRUE(Played(PressKeyShop(cxActivate), "Menu|BuyOrSell"));
    EXPECT_EQ(mInventory->GetPlatina(), cxMax);

    mInventory->SetPlatina(10);
    PressKeyShop(cxLeft);
    PressKeyShop(cxActivate);
    ASSERT_EQ(mMenu->GetShopSubScreen(), 1);
    EXPECT_TRUE(Played(PressKeyShop(cxActivate), "Menu|Select"));
    EXPECT_TRUE(Played(PressKeyShop(cxActivate), "Menu|BuyOrSell"));
    EXPECT_EQ(mInventory->GetPlatina(), cxMax);
    EXPECT_EQ(mInventory->GetCountOf("Debt"), 1);
}

TEST_F(AdventureMenuShop, SellRefusesKeyItemsAndEmptyLists)
{
    OpenShop("AM_SetShopProperty(\"Set Sell Flag\", true)");
    FinishOpening();
    EXPECT_TRUE(Played(PressKeyShop(cxActivate), "Menu|Select"));
    EXPECT_TRUE(Played(PressKeyShop(cxActivate), "Menu|Failed"));
    PressKeyShop(cxCancel);
    AdventureItem* tKey = MakeItem("Key", AdventureItem::cxKindNone);
    tKey->SetKeyItem(true);
    mInventory->RegisterItem(tKey);
    PressKeyShop(cxRight);
    PressKeyShop(cxActivate);
    EXPECT_TRUE(Played(PressKeyShop(cxActivate), "Menu|Failed"));
    EXPECT_TRUE(InInventory(tKey));
    // Gems are refused when the stock script did not allow cutting.
    PressKeyShop(cxCancel);
    PressKeyShop(cxRight);
    PressKeyShop(cxRight);
    EXPECT_TRUE(Played(PressKeyShop(cxActivate), "Menu|Failed"));
    EXPECT_EQ(mMenu->GetShopSubScreen(), 0);
}

TEST_F(AdventureMenuShop, ComparedMemberCyclesOverWhoMayEquip)
{
    AddMember("Mei", 0);
    AddMember("Odar", 1);
    AddMember("Kit", 2);
    OpenShop("AM_SetShopProperty(\"Add Item\", \"Rope\") AM_SetShopProperty(\"Add Item\", \"Dagger\") "
             "AM_SetShopProperty(\"Add Item\", \"Blade\")");
    FinishOpening();
    PressKeyShop(cxActivate);
    // Onto the Dagger: only Kit may wear it.
    PressKeyShop(cxDown);
    EXPECT_EQ(mMenu->GetShopComparedMember(), 2);
    // Onto the Blade: Kit may wear it too, so the comparison stays.
    PressKeyShop(cxDown);
    EXPECT_EQ(mMenu->GetShopComparedMember(), 2);
    // Left skips Odar, who may not; right wraps past the empty slot back to Mei.
    EXPECT_TRUE(Played(PressKeyShop(cxLeft), "Menu|ChangeHighlight"));
    EXPECT_EQ(mMenu->GetShopComparedMember(), 0);
    PressKeyShop(cxLeft);
    EXPECT_EQ(mMenu->GetShopComparedMember(), 2);
    PressKeyShop(cxRight);
    EXPECT_EQ(mMenu->GetShopComparedMember(), 0);
    // Back onto the Dagger the comparison moves to Kit; an item nobody may wear leaves it alone.
    PressKeyShop(cxUp);
    EXPECT_EQ(mMenu->GetShopComparedMember(), 2);
    PressKeyShop(cxUp);
    PressKeyShop(cxLeft);
    EXPECT_EQ(mMenu->GetShopComparedMember(), 2);
}

TEST_F(AdventureMenuShop, RowWindowFollowsTheCursor)
{
    std::string tBody;
    for (int i = 0; i < 20; i++) tBody += "AM_SetShopProperty(\"Add Item\", \"Rope\", true) ";
    OpenShop(tBody);
    FinishOpening();
    PressKeyShop(cxActivate);
    for (int i = 0; i < 15; i++) PressKeyShop(cxDown);
    EXPECT_EQ(mMenu->GetShopFirstRow(), 1);
    for (int i = 0; i < 10; i++) PressKeyShop(cxDown);
    EXPECT_EQ(mMenu->GetShopCursor(), 19);
    EXPECT_EQ(mMenu->GetShopFirstRow(), 3);
    for (int i = 0; i < 18; i++) PressKeyShop(cxUp);
    EXPECT_EQ(mMenu->GetShopFirstRow(), 0);
}

} // namespace
} // namespace ktest

namespace ktest {
namespace {

TEST_F(AdventureMenuShop, GemCutterChargesOnlyForAnAppliedOption)
{
    OwnedStringGuard tGuard(AdventureMenu::xGemcutterResolveScript);
    ResetString(AdventureMenu::xGemcutterResolveScript,
                Script("Gems.lua", "AM_SetGemcutterProperty(\"Register Adjective\", \"Sharp\", \"1\", 1, \"ATP 2\") "
                                   "AM_SetGemcutterProperty(\"Register Adjective\", \"Broken\", \"3\", 1, nil)").c_str());
    AdventureItem* tGem = MakeGem("Ruby", 0);
    mInventory->RegisterItem(tGem);
    OpenShop("AM_SetShopProperty(\"Set Sell Flag\", true) AM_SetShopProperty(\"Allow Gemcutting\")");
    FinishOpening();
    for (int i = 0; i < 3; i++) PressKeyShop(cxRight);
    PressKeyShop(cxActivate);
    ASSERT_EQ(mMenu->GetShopSubScreen(), 4);

    // Row by row: the powder held, the option chosen, the cue, the upgrades and the powder after.
    struct Case { int mPowder; bool mDown; const char* mCue; int mUpgrades; int mPowderAfter; };
    const Case cxCases[] = {
        { 0, false, "Menu|Failed", 0, 0 },      // cannot afford: no options offered
        { 1, true, "Menu|Failed", 0, 1 },       // an option the gem refuses costs nothing
        { 1, false, "Menu|BuyOrSell", 1, 0 },   // the first upgrade takes one powder
    };
    for (const Case& rCase : cxCases) {
        mInventory->SetCraftingMaterial(0, rCase.mPowder);
        std::set<std::string> tCues = PressKeyShop(cxActivate);
        if (mMenu->GetChosenGem() == 0) {
            if (rCase.mDown) PressKeyShop(cxDown);
            tCues = PressKeyShop(cxActivate);
        }
        EXPECT_TRUE(Played(tCues, rCase.mCue)) << rCase.mPowder;
        EXPECT_EQ(tGem->GetUpgradesTotal(), rCase.mUpgrades);
        EXPECT_EQ(mInventory->GetCraftingCount(0), rCase.mPowderAfter);
        EXPECT_EQ(mMenu->GetChosenGem(), -1);
        EXPECT_EQ(mMenu->GetShopSubScreen(), 4);
    }
    // Cancel with a gem chosen leaves the options, not the tab.
    mInventory->SetCraftingMaterial(0, 3);
    PressKeyShop(cxActivate);
    ASSERT_EQ(mMenu->GetChosenGem(), 0);
    PressKeyShop(cxCancel);
    EXPECT_EQ(mMenu->GetChosenGem(), -1);
    EXPECT_EQ(mMenu->GetShopSubScreen(), 4);
    EXPECT_EQ(mInventory->GetCraftingCount(0), 3);
}

// An option whose code reads as -1 (the mark of a free upgrade place) would add
// its stats without using a place: no charge and no limit. It is never offered.
TEST_F(AdventureMenuShop, GemCutterNeverOffersAnOptionNoPlaceCanKeep)
{
    OwnedStringGuard tGuard(AdventureMenu::xGemcutterResolveScript);
    ResetString(AdventureMenu::xGemcutterResolveScript,
                Script("Gems.lua", "AM_SetGemcutterProperty(\"Register Adjective\", \"Cursed\", -1, 1, \"ATP 50\") "
                                   "AM_SetGemcutterProperty(\"Register Adjective\", \"Wrapped\", 255, 1, \"ATP 50\")").c_str());
    AdventureItem* tGem = MakeGem("Ruby", 0);
    mInventory->RegisterItem(tGem);
    mInventory->SetCraftingMaterial(0, 1);
    OpenShop("AM_SetShopProperty(\"Set Sell Flag\", true) AM_SetShopProperty(\"Allow Gemcutting\")");
    FinishOpening();
    for (int i = 0; i < 3; i++) PressKeyShop(cxRight);
    PressKeyShop(cxActivate);
    ASSERT_EQ(mMenu->GetShopSubScreen(), 4);
    for (int i = 0; i < 3; i++) {
        std::set<std::string> tCues = PressKeyShop(cxActivate);
        if (mMenu->GetChosenGem() == 0) tCues = PressKeyShop(cxActivate);
        EXPECT_TRUE(Played(tCues, "Menu|Failed")) << i;
        EXPECT_EQ(mMenu->GetChosenGem(), -1);
        EXPECT_EQ(tGem->GetDamageBoost(), 0) << i;
        EXPECT_EQ(tGem->GetUpgradesTotal(), 0);
        EXPECT_EQ(mInventory->GetCraftingCount(0), 1);
    }
}

} // namespace
} // namespace ktest

namespace ktest {
namespace {

TEST_F(AdventureMenuShop, GemCutterRefusesWhatItCannotCut)
{
    OwnedStringGuard tGuard(AdventureMenu::xGemcutterResolveScript);
    const std::string tCuts = Script("Cuts.lua", "if (LM_GetScriptArgument(0) ~= \"Dull\") then "
                                                 "AM_SetGemcutterProperty(\"Register Adjective\", \"Sharp\", \"1\", 1, \"ATP 1\") end");
    ResetString(AdventureMenu::xGemcutterResolveScript, tCuts.c_str());
    // A gem by its cuts so far and whether it takes cuts, the material held by
    // grade, whether choosing it offers the options, and whether a refusal is heard.
    struct Case { const char* mName; int mCuts; bool mUpgradeable; int mGrade; int mHeld; bool mOffered; bool mFailed; };
    const Case cxCases[] = {
        { "Ruby", 0, true, 0, 1, true, false },     // the first cut: one powder
        { "Ruby", 0, true, 0, 0, false, true },
        { "Ruby", 1, true, 0, 2, false, true },     // the second: three powder
        { "Ruby", 1, true, 0, 3, true, false },
        { "Ruby", 11, true, 5, 3, true, false },    // the last: three ore
        { "Ruby", 11, true, 5, 2, false, true },
        { "Ruby", 12, true, 5, 99, false, true },   // no cut left
        { "Dull", 0, true, 0, 9, false, true },     // the script offers nothing
        { "Ruby", 0, false, 0, 9, false, false },   // not listed: an empty row does nothing
    };
    for (const Case& rCase : cxCases) {
        mInventory->Clear();
        AdventureItem* tGem = MakeGem(rCase.mName, 0);
        AdventureMenu::ClearGemAdjectiveList();
        const char* const cxLine[1] = { "ATP 1" };
        AdventureMenu::RegisterGemAdjective("Sharp", "1", cxLine, 1);
        for (int i = 0; i < rCase.mCuts; i++) tGem->ApplyUpgrade(AdventureMenu::xGemAdjectiveList, 0);
        ASSERT_EQ(tGem->GetUpgradesTotal(), rCase.mCuts);
        tGem->SetUpgradeable(rCase.mUpgradeable);
        mInventory->RegisterItem(tGem);
        mInventory->SetCraftingMaterial(rCase.mGrade, rCase.mHeld);

        OpenShop("AM_SetShopProperty(\"Set Sell Flag\", true) AM_SetShopProperty(\"Allow Gemcutting\")");
        FinishOpening();
        for (int i = 0; i < 3; i++) PressKeyShop(cxRight);
        PressKeyShop(cxActivate);
        ASSERT_EQ(mMenu->GetShopSubScreen(), 4);
        const std::set<std::string> tCues = PressKeyShop(cxActivate);
        EXPECT_EQ(mMenu->GetChosenGem() == 0, rCase.mOffered) << rCase.mName << " " << rCase.mCuts << "/" << rCase.mHeld;
        EXPECT_EQ(Played(tCues, "Menu|Failed"), rCase.mFailed) << rCase.mName << " " << rCase.mCuts << "/" << rCase.mHeld;
        EXPECT_EQ(mMenu->GetGemCursor(), 0);
        if (rCase.mOffered) {
            // The cut takes the material and leaves the gem one cut further.
            PressKeyShop(cxActivate);
            EXPECT_EQ(tGem->GetUpgradesTotal(), rCase.mCuts + 1);
            EXPECT_EQ(mInventory->GetCraftingCount(rCase.mGrade), 0);
        }
        mMenu->Hide();
    }
}

} // namespace
} // namespace ktest
