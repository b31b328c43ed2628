// The meadow merchant's pieces sold once, as a player meets them over a game: the last
// sapphire bought, the party down into the cave and back up, the game saved, ended and
// loaded from the title; each time the merchant is talked to again, the sapphire is gone
// from the Buy list. A new game offers it again.
#include "adventure/field/AdventureLevel.h"
#include "adventure/inventory/AdventureInventory.h"
#include "adventure/menu/AdventureMenu.h"
#include "core/saves/SaveManager.h"
#include "menus/dialogue/WorldDialogue.h"
#include "support/SampleGameFixture.h"
#include "support/TroubleLines.h"

#include <SDL.h>
#include <boost/filesystem.hpp>
#include <gtest/gtest.h>
#include <string>

namespace {

class SampleMerchantStock : public ktest::SampleGameTest
{
protected:
    // Talks to the merchant, waits out the fade and returns the Buy list as the shop
    // holds it ("" when no shop opened).
    std::string OpenTheShop()
    {
        AdventureLevel* rLevel = Level();
        if (!rLevel || !rLevel->ActivateAt(112 + 8, 32 + 8)) return "";
        AdventureMenu* rMenu = rLevel->GetMenu();
        if (!rMenu->IsShopActive()) return "";
        Tick(64);
        return rMenu->AssembleInventoryString();
    }
    // Back out of the tabs, the fade out, and the farewell read and closed.
    void LeaveTheShop()
    {
        AdventureMenu* rMenu = Level()->GetMenu();
        Tap(SDL_SCANCODE_X);
        Tap(SDL_SCANCODE_X);
        for (int i = 0; i < 100 && rMenu->IsVisible(); i++) Tick();
        ASSERT_FALSE(rMenu->IsVisible());
        WorldDialogue* rBox = WorldDialogue::Fetch();
        for (int i = 0; i < 60 && rBox->IsVisible(); i++) {
            if (i % 10 == 0) Tap(SDL_SCANCODE_Z);
            else Tick();
        }
        Tick(20);
        ASSERT_FALSE(rBox->IsVisible());
    }
};

TEST_F(SampleMerchantStock, TheLastSapphireBoughtStaysSoldAcrossMapsAndASave)
{
    const char* const cxFull = "Healing Tonic|Adamantite Powder|Sapphire|Iron Sword|";
    const char* const cxSold = "Healing Tonic|Adamantite Powder|Iron Sword|";
    ktest::StderrCapture tPrinted;
    ASSERT_NE(BootToNewGame(), nullptr);
    ASSERT_EQ(OpenTheShop(), cxFull);
    AdventureMenu* rMenu = Level()->GetMenu();
    AdventureInventory* rInventory = AdventureInventory::Fetch();
    ASSERT_EQ(rInventory->GetCountOf("Sapphire"), 0);
    Tap(SDL_SCANCODE_Z);
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_Z);
    ASSERT_TRUE(rMenu->IsShopConfirming());
    Tap(SDL_SCANCODE_Z);
    ASSERT_EQ(rInventory->GetCountOf("Sapphire"), 1);
    ASSERT_NO_FATAL_FAILURE(LeaveTheShop());

    // Closed and opened again on the same map.
    EXPECT_EQ(OpenTheShop(), cxSold) << "talked to again";
    ASSERT_NO_FATAL_FAILURE(LeaveTheShop());

    // Down the south stairs into the cave and straight back up.
    ASSERT_TRUE(WalkTowards(150.0f, 56.0f)) << Where();
    ASSERT_TRUE(WalkOffTheMap(SDL_SCANCODE_DOWN)) << Where();
    ASSERT_STREQ(Level()->GetName(), "Cave");
    ASSERT_TRUE(WalkOffTheMap(SDL_SCANCODE_UP)) << Where();
    ASSERT_STREQ(Level()->GetName(), "Meadow");
    Tick(30);
    EXPECT_EQ(OpenTheShop(), cxSold) << "after the cave";
    ASSERT_NO_FATAL_FAILURE(LeaveTheShop());

    // Saved, ended and loaded from the title.
    const std::string tSave = (mGame / "Saves" / "File09.blf").string();
    ASSERT_FALSE(boost::filesystem::exists(tSave));
    ASSERT_TRUE(mSaves.SaveAdventureFile(tSave.c_str()));
    ASSERT_NO_FATAL_FAILURE(EndTheAdventureToTheTitle());
    ASSERT_NO_FATAL_FAILURE(LoadFromTheTitle(tSave));
    Tick(30);
    ASSERT_NE(Level(), nullptr);
    EXPECT_EQ(OpenTheShop(), cxSold) << "after the save was loaded";
    ASSERT_NO_FATAL_FAILURE(LeaveTheShop());

    // A new game is a new merchant's stock.
    ASSERT_NO_FATAL_FAILURE(EndTheAdventureToTheTitle());
    Tick(5);
    Tap(SDL_SCANCODE_RETURN);
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_RETURN);
    Tick(30);
    ASSERT_NE(Level(), nullptr);
    EXPECT_EQ(OpenTheShop(), cxFull) << "in a new game";
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

} // namespace
