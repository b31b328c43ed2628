// The sample meadow's merchant as a player meets it: a new game, the map built by its
// constructor, the merchant talked to, and keys pushed through SDL's queue to buy,
// cut a gem and sell; the pause menu's layered map of the meadow opens too.
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/CombatFixtures.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/inventory/AdventureInventory.h"
#include "adventure/inventory/AdventureItem.h"
#include "adventure/menu/AdventureMenu.h"
#include "boot/Startup.h"
#include "core/base/BirchLinkedList.h"
#include "menus/dialogue/WorldDialogue.h"
#include "support/SampleMapFixture.h"
#include "support/StderrCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <cstring>
#include <string>

namespace {

class SampleMerchant : public ktest::SampleMapTest
{
protected:
    void SetUp() override
    {
        SampleMapTest::SetUp();
        memcpy(mSavedTable, AdventureCombatEntity::xExperienceTable, sizeof(mSavedTable));
    }
    void TearDown() override
    {
        memcpy(AdventureCombatEntity::xExperienceTable, mSavedTable, sizeof(mSavedTable));
        AdventureMenu::ResetStatics();
        AdventureMenu::ClearGemAdjectiveList();
        ResetString(AdventureLevel::xItemListPath, nullptr);
        SampleMapTest::TearDown();
    }
    void Press(SDL_Scancode pKey)
    {
        Key(true, pKey);
        Ticks(1);
        Key(false, pKey);
        Ticks(1);
    }
    // Every piece of an item the pack holds, stacks counted whole: a bought tonic may
    // start a stack of its own.
    static int Pieces(const char* pName)
    {
        int tCount = 0;
        BirchLinkedList* rList = AdventureInventory::Fetch()->GetItemList();
        for (BirchLinkedListEntry* rEntry = rList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const AdventureItem* rItem = static_cast<const AdventureItem*>(rEntry->rData);
            if (strcmp(rItem->GetName(), pName)) continue;
            tCount += rItem->IsStackable() ? rItem->GetStackSize() : 1;
        }
        return tCount;
    }
    AdventureItem* FindItem(const char* pName)
    {
        AdventureInventory* rInventory = AdventureInventory::Fetch();
        return rInventory ? rInventory->GetItem(pName) : nullptr;
    }

    ktest::ValueGuard<char*> mItemPathGuard{AdventureLevel::xItemListPath, nullptr};
    ktest::OwnedStringGuard mRetreatGuard{AdventureCombatUI::xDefaultRetreatScript};
    int32_t mSavedTable[AdventureCombatEntity::cxMaxLevel] = {};
};

TEST_F(SampleMerchant, BuyCutAndSellAtTheMeadowMerchant)
{
    {
        ktest::StderrCapture tCapture;
        mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
        ProgramFlexibleResources();
        mLua->ExecuteLuaFile("Data/Adventure/NewGame.lua");
        mLua->ExecuteLuaFile("Data/Maps/Meadow/Constructor.lua", 1, "N", 0.0);
        tCapture.Stop();
    }
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    AdventureMenu* rMenu = rLevel->GetMenu();
    AdventureInventory* rInventory = AdventureInventory::Fetch();
    ASSERT_NE(rInventory, nullptr);
    ASSERT_TRUE(rMenu->AreImagesReady());
    Ticks(5);

    // The map screen has the meadow's three layers, the base first.
    ASSERT_EQ(rMenu->GetMapLayers().size(), 3u);
    ASSERT_NE(rMenu->GetMapLayers()[0].rImage, nullptr);
    EXPECT_EQ(rMenu->GetMapLayers()[0].rImage->GetTrueWidth(), rLevel->GetMapWidth() * 16 * 5);
    Press(SDL_SCANCODE_X);
    ASSERT_TRUE(rMenu->IsVisible());
    for (int i = 0; i < 4; i++) Press(SDL_SCANCODE_DOWN);
    Press(SDL_SCANCODE_Z);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeMap);
    Ticks(40);
    EXPECT_EQ(rMenu->GetMapTimer(), -1);
    Press(SDL_SCANCODE_X);
    Ticks(40);
    EXPECT_EQ(rMenu->GetMode(), AdventureMenu::cxModeMain);
    Press(SDL_SCANCODE_X);
    ASSERT_FALSE(rMenu->IsVisible());

    // Talking to the merchant opens its shop; the fade runs 63 ticks.
    ASSERT_TRUE(rLevel->ActivateAt(112 + 8, 32 + 8));
    ASSERT_TRUE(rMenu->IsShopActive());
    EXPECT_EQ(rMenu->AssembleInventoryString(), "Healing Tonic|Adamantite Powder|Sapphire|Iron Sword|");
    Ticks(63);
    ASSERT_EQ(rMenu->GetShopStage(), 0);

    // Buy a tonic from the unlimited row.
    const int tPlatina = rInventory->GetPlatina();
    const int tTonics = Pieces("Healing Tonic");
    Press(SDL_SCANCODE_Z);
    Press(SDL_SCANCODE_Z);
    Press(SDL_SCANCODE_Z);
    EXPECT_EQ(rInventory->GetPlatina(), tPlatina - 15);
    EXPECT_EQ(Pieces("Healing Tonic"), tTonics + 1);
    Press(SDL_SCANCODE_X);

    // Cut the ruby: the first option costs one powder.
    AdventureItem* rRuby = FindItem("Ruby");
    ASSERT_NE(rRuby, nullptr);
    const int tPowder = rInventory->GetCraftingCount(0);
    for (int i = 0; i < 3; i++) Press(SDL_SCANCODE_RIGHT);
    Press(SDL_SCANCODE_Z);
    ASSERT_EQ(rMenu->GetShopSubScreen(), 4);
    BirchLinkedList* rGems = rInventory->GetGemList();
    ASSERT_NE(rGems, nullptr);
    while (rMenu->GetGemCursor() < rGems->GetSlotOfElementByPtr(rRuby)) Press(SDL_SCANCODE_DOWN);
    Press(SDL_SCANCODE_Z);
    ASSERT_NE(rMenu->GetChosenGem(), -1);
    EXPECT_GE(AdventureMenu::xGemAdjectiveList->GetListSize(), 3);
    Press(SDL_SCANCODE_Z);
    EXPECT_EQ(rRuby->GetUpgradesTotal(), 1);
    EXPECT_EQ(rInventory->GetCraftingCount(0), tPowder - 1);
    Press(SDL_SCANCODE_X);

    // Sell the first row of the pack: its price is paid and it joins the stock.
    for (int i = 0; i < 2; i++) Press(SDL_SCANCODE_LEFT);
    Press(SDL_SCANCODE_Z);
    ASSERT_EQ(rMenu->GetShopSubScreen(), 2);
    AdventureItem* rFirst = static_cast<AdventureItem*>(rInventory->GetItemList()->GetElementBySlot(0));
    ASSERT_NE(rFirst, nullptr);
    const int tBefore = rInventory->GetPlatina();
    const int tValue = rFirst->GetValue();
    Press(SDL_SCANCODE_Z);
    Press(SDL_SCANCODE_Z);
    EXPECT_EQ(rInventory->GetPlatina(), tBefore + tValue);
    // A stack sells one piece; the piece joins the stock.
    BirchLinkedList* rStock = rMenu->GetShopStock();
    ASSERT_GT(rStock->GetListSize(), 0);
    EXPECT_STREQ(static_cast<AdventureItem*>(rStock->GetElementBySlot(rStock->GetListSize() - 1))->GetName(),
                 rFirst->GetName());

    // Leaving fades out, hides the menu and runs the close script's farewell.
    Press(SDL_SCANCODE_X);
    Press(SDL_SCANCODE_X);
    Ticks(63);
    EXPECT_FALSE(rMenu->IsVisible());
    EXPECT_TRUE(WorldDialogue::Fetch()->IsVisible());
}

// The tonic row is sold without end; a tonic bought there joins the party's stack at once,
// so the count the panel shows beside it ("You have: %i") goes from three to four while
// the cursor still stands on the row, and the pack lists tonics on one row.
TEST_F(SampleMerchant, ATonicBoughtRaisesTheCountShownAtOnce)
{
    {
        ktest::StderrCapture tCapture;
        mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
        ProgramFlexibleResources();
        mLua->ExecuteLuaFile("Data/Adventure/NewGame.lua");
        mLua->ExecuteLuaFile("Data/Maps/Meadow/Constructor.lua", 1, "N", 0.0);
        tCapture.Stop();
    }
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    AdventureMenu* rMenu = rLevel->GetMenu();
    AdventureInventory* rInventory = AdventureInventory::Fetch();
    ASSERT_TRUE(rMenu->AreImagesReady());
    Ticks(5);
    ASSERT_TRUE(rLevel->ActivateAt(112 + 8, 32 + 8));
    ASSERT_TRUE(rMenu->IsShopActive());
    for (int i = 0; i < 200 && rMenu->GetShopStage() != 0; i++) Ticks(1);
    ASSERT_EQ(rMenu->GetShopStage(), 0);
    Press(SDL_SCANCODE_Z);
    ASSERT_EQ(rMenu->GetShopSubScreen(), 1);
    ASSERT_EQ(rMenu->GetShopCursor(), 0);
    ASSERT_EQ(rInventory->GetCountOf("Healing Tonic"), 3);

    for (int tBought = 1; tBought <= 2; tBought++) {
        Press(SDL_SCANCODE_Z);
        Press(SDL_SCANCODE_Z);
        EXPECT_EQ(rMenu->GetShopCursor(), 0);
        EXPECT_EQ(rInventory->GetCountOf("Healing Tonic"), 3 + tBought) << "after buying " << tBought;
    }
    int tRows = 0;
    for (BirchLinkedListEntry* rEntry = rInventory->GetItemList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        if (!strcmp(static_cast<AdventureItem*>(rEntry->rData)->GetName(), "Healing Tonic")) tRows++;
    }
    EXPECT_EQ(tRows, 1);
}

} // namespace

namespace {

// Selling from a stack of four tonics takes one piece: the party keeps three on one row of
// the Sell list, the count the panel shows says three, one tonic's price is paid, and the
// piece sold is on offer in Buy.
TEST_F(SampleMerchant, SellingOneTonicOfFourLeavesThree)
{
    {
        ktest::StderrCapture tCapture;
        mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
        ProgramFlexibleResources();
        mLua->ExecuteLuaFile("Data/Adventure/NewGame.lua");
        mLua->ExecuteLuaFile("Data/Maps/Meadow/Constructor.lua", 1, "N", 0.0);
        tCapture.Stop();
    }
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    AdventureMenu* rMenu = rLevel->GetMenu();
    AdventureInventory* rInventory = AdventureInventory::Fetch();
    Ticks(5);
    ASSERT_TRUE(rLevel->ActivateAt(112 + 8, 32 + 8));
    for (int i = 0; i < 200 && rMenu->GetShopStage() != 0; i++) Ticks(1);
    ASSERT_EQ(rMenu->GetShopStage(), 0);

    // A fourth tonic from the Buy tab, then to Sell.
    Press(SDL_SCANCODE_Z);
    Press(SDL_SCANCODE_Z);
    Press(SDL_SCANCODE_Z);
    ASSERT_EQ(rInventory->GetCountOf("Healing Tonic"), 4);
    Press(SDL_SCANCODE_X);
    Press(SDL_SCANCODE_RIGHT);
    Press(SDL_SCANCODE_Z);
    ASSERT_EQ(rMenu->GetShopSubScreen(), 2);
    AdventureItem* rStack = rInventory->GetItem("Healing Tonic");
    ASSERT_NE(rStack, nullptr);
    const int tRow = rInventory->GetItemList()->GetSlotOfElementByPtr(rStack);
    while (rMenu->GetShopCursor() < tRow) Press(SDL_SCANCODE_DOWN);
    const int tRows = rInventory->GetItemList()->GetListSize();
    const int tPlatina = rInventory->GetPlatina();
    const int tStock = rMenu->GetShopStock()->GetListSize();

    Press(SDL_SCANCODE_Z);
    ASSERT_TRUE(rMenu->IsShopConfirming());
    Press(SDL_SCANCODE_Z);
    EXPECT_EQ(rInventory->GetPlatina(), tPlatina + 15);
    EXPECT_EQ(rInventory->GetCountOf("Healing Tonic"), 3);
    EXPECT_EQ(rInventory->GetItemList()->GetListSize(), tRows);
    EXPECT_TRUE(rInventory->GetItemList()->IsElementOnList(rStack));
    EXPECT_EQ(rStack->GetStackSize(), 3);
    ASSERT_EQ(rMenu->GetShopStock()->GetListSize(), tStock + 1);
    const AdventureItem* rSold = static_cast<const AdventureItem*>(rMenu->GetShopStock()->GetElementBySlot(tStock));
    EXPECT_STREQ(rSold->GetName(), "Healing Tonic");
    EXPECT_EQ(rSold->GetStackSize(), 1);
}

} // namespace
