// The sample meadow while the party sits at its campfire, played from the main menu's
// new game through the real tick: the field stands still under every campfire screen.
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"
#include "adventure/menu/AdventureMenu.h"
#include "adventure/menu/SamplePauseMenuFixture.h"
#include "menus/dialogue/WorldDialogue.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class SampleFieldCampfire : public ktest::SamplePauseMenuTest
{
protected:
    // Where the golem stands and the way it faces.
    std::string GolemPlace()
    {
        TilemapActor* rGolem = Actor("Meadow Golem");
        if (!rGolem) return "gone";
        return std::to_string(rGolem->GetWorldX()) + ", " + std::to_string(rGolem->GetWorldY()) + " facing " +
               std::to_string(rGolem->GetFacing());
    }
};

// The meadow golem wanders while the party walks to the fire; once the party sits down,
// it stands where it was, facing the way it faced, for as long as the hub or any of the
// campfire's screens is open.
TEST_F(SampleFieldCampfire, TheGolemStandsStillUnderEveryCampfireScreen)
{
    ASSERT_NE(StartNewGame(), nullptr);
    ASSERT_NE(Actor("Meadow Golem"), nullptr);
    std::vector<std::string> tPlaces = { GolemPlace() };
    for (int i = 0; i < 20; i++) {
        Tick(20);
        if (GolemPlace() != tPlaces.back()) tPlaces.push_back(GolemPlace());
    }
    EXPECT_GE(tPlaces.size(), 3u) << "the golem does not wander while the party walks";
    // The sage heard first, through his own script, his box read to its close: Relive
    // offers his scene, and so opens.
    ASSERT_TRUE(mLua->LoadLuaString("LM_ExecuteScript('Data/Maps/Meadow/Sage.lua')") && mLua->ExecuteLoadedFile());
    for (int i = 0; i < 40 && WorldDialogue::Fetch()->IsVisible(); i++) {
        Tick(60);
        Tap(SDL_SCANCODE_Z);
    }
    ASSERT_FALSE(WorldDialogue::Fetch()->IsVisible());

    ktest::StderrCapture tPlay;
    WalkUntilBlocked(SDL_SCANCODE_DOWN);
    WalkUntilBlocked(SDL_SCANCODE_RIGHT);
    Tap(SDL_SCANCODE_Z);
    AdventureMenu* rMenu = Level()->GetMenu();
    ASSERT_TRUE(rMenu->IsCampfireMode() && rMenu->IsVisible()) << Where();
    const std::string tSat = GolemPlace();
    struct Screen
    {
        const char* mName;
        std::vector<SDL_Scancode> mTo;    // arrows from the hub's middle to the entry
        std::vector<SDL_Scancode> mBack;  // and back
        SDL_Scancode mClose;              // the key that closes the screen
        bool (AdventureMenu::*mIsOpen)() const;
    };
    const Screen cxScreens[] = {
        { "the hub", {}, {}, SDL_SCANCODE_UNKNOWN, &AdventureMenu::IsCampfireMode },
        { "Chat", { SDL_SCANCODE_UP }, { SDL_SCANCODE_DOWN }, SDL_SCANCODE_X, &AdventureMenu::IsChatActive },
        { "Save Game", { SDL_SCANCODE_DOWN }, { SDL_SCANCODE_UP },
          SDL_SCANCODE_X, &AdventureMenu::IsFileSelectionActive },
        { "Costumes", { SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT }, { SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP },
          SDL_SCANCODE_X, &AdventureMenu::IsCostumeMenuActive },
        { "Review Skillbooks", { SDL_SCANCODE_UP, SDL_SCANCODE_LEFT }, { SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN },
          SDL_SCANCODE_X, &AdventureMenu::IsSkillbookMode },
        { "Transform", { SDL_SCANCODE_LEFT }, { SDL_SCANCODE_RIGHT }, SDL_SCANCODE_X, &AdventureMenu::IsFormsActive },
        { "Warp", { SDL_SCANCODE_RIGHT }, { SDL_SCANCODE_LEFT }, SDL_SCANCODE_X, &AdventureMenu::IsWarpActive },
        { "Relive", { SDL_SCANCODE_UP, SDL_SCANCODE_RIGHT }, { SDL_SCANCODE_LEFT, SDL_SCANCODE_DOWN },
          SDL_SCANCODE_X, &AdventureMenu::IsReliveActive },
        { "Enter Password", { SDL_SCANCODE_DOWN, SDL_SCANCODE_RIGHT }, { SDL_SCANCODE_LEFT, SDL_SCANCODE_UP },
          SDL_SCANCODE_ESCAPE, &AdventureMenu::IsPasswordActive },
    };
    for (const Screen& rScreen : cxScreens) {
        for (SDL_Scancode tKey : rScreen.mTo) Tap(tKey);
        if (!rScreen.mTo.empty()) Tap(SDL_SCANCODE_Z);
        EXPECT_TRUE((rMenu->*rScreen.mIsOpen)()) << rScreen.mName << " did not open";
        // Longer than the golem's longest rest between two walks.
        Tick(300);
        EXPECT_TRUE(rMenu->IsVisible()) << rScreen.mName << " closed the menu";
        EXPECT_EQ(GolemPlace(), tSat) << "the golem moved under " << rScreen.mName;
        if (rScreen.mClose != SDL_SCANCODE_UNKNOWN) {
            Tap(rScreen.mClose);
            Tick(12);
        }
        for (SDL_Scancode tKey : rScreen.mBack) Tap(tKey);
        ASSERT_EQ(rMenu->GetHubCursor(), 0) << "back from " << rScreen.mName;
    }
    ExpectNoTrouble(tPlay);
}

} // namespace
