// The sample map's pause menu as a player meets it: start-up loads the menu's art and
// fonts, the map's constructor builds the level, and keys pushed through SDL's queue
// open the menu with "Cancel" and reach each of its screens.
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"
#include "adventure/menu/AdventureMenu.h"
#include "boot/GameGear.h"
#include "boot/Startup.h"
#include "core/base/Common.h"
#include "menus/dialogue/WorldDialogue.h"
#include "present/input/ControlManager.h"
#include "support/DeletionQueueGuard.h"
#include "support/SampleMapFixture.h"
#include "support/StderrCapture.h"
#include "world/entities/EntityManager.h"
#include "world/maps/MapManager.h"
#include "world/tilemaps/TileLayer.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>

namespace {

using SampleMapPauseMenu = ktest::SampleMapTest;

TEST_F(SampleMapPauseMenu, CancelOpensTheMenuAndEveryScreenIsReached)
{
    {
        ktest::StderrCapture tCapture;
        mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
        ProgramFlexibleResources();
        mLua->ExecuteLuaFile("Data/Maps/Meadow/Constructor.lua");
        tCapture.Stop();
    }
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    AdventureMenu* rMenu = rLevel->GetMenu();
    ASSERT_NE(rMenu, nullptr);
    EXPECT_TRUE(rMenu->AreImagesReady());
    const auto Press = [&](SDL_Scancode pKey) {
        Key(true, pKey);
        Ticks(1);
        Key(false, pKey);
        Ticks(1);
    };
    Ticks(5);
    Press(SDL_SCANCODE_X);
    ASSERT_TRUE(rMenu->IsVisible());

    // Each entry from the top, then back to the main screen. The sample map builds no
    // combat party, so "Status" stays shut; "Map" takes 35 ticks to open and is met
    // in the merchant's test.
    struct Case { int mRow; uint8_t mMode; };
    const Case cxCases[] = {
        { 0, AdventureMenu::cxModeItems },   { 1, AdventureMenu::cxModeEquipment }, { 2, AdventureMenu::cxModeHeal },
        { 5, AdventureMenu::cxModeOptions },   { 6, AdventureMenu::cxModeQuit },
    };
    for (const Case& rCase : cxCases) {
        for (int i = 0; i < 7 && rMenu->GetCursor() > 0; i++) Press(SDL_SCANCODE_UP);
        for (int i = 0; i < rCase.mRow; i++) Press(SDL_SCANCODE_DOWN);
        Press(SDL_SCANCODE_Z);
        EXPECT_EQ(rMenu->GetMode(), rCase.mMode) << rCase.mRow;
        Press(SDL_SCANCODE_X);
        EXPECT_EQ(rMenu->GetMode(), AdventureMenu::cxModeMain) << rCase.mRow;
        EXPECT_TRUE(rMenu->IsVisible());
    }
    Press(SDL_SCANCODE_X);
    EXPECT_FALSE(rMenu->IsVisible());
    AdventureMenu::ResetStatics();
}

} // namespace
