// The sample campfire's chat as a player opens it on a new game played through the real
// tick: each member's portrait shows the member as the party sees them now.
#include "adventure/menu/AdventureMenu.h"
#include "adventure/menu/campfire/SampleCampfireFixture.h"
#include "menus/dialogue/WorldDialogue.h"
#include "support/CanvasReadback.h"
#include "support/StderrCapture.h"
#include "world/cutscenes/CutsceneManager.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <array>
#include <memory>

namespace {

class SampleCampfireChat : public ktest::SampleCampfireTest
{
protected:
    // The close key until the dialogue box has gone.
    bool CloseTheBox()
    {
        WorldDialogue* rBox = WorldDialogue::Fetch();
        for (int i = 0; i < 10 && rBox->IsVisible(); i++) {
            for (int t = 0; t < 400 && rBox->HasTextFlowing(); t++) Tick();
            Tap(SDL_SCANCODE_Z);
            Tick(20);
        }
        return !rBox->IsVisible();
    }
};

// Zev's chat portrait, the first one, in the middle of the row and under the cursor:
// his fair hair and blue coat in his own shape; once he takes the Golem's form at the
// fire, the Golem's moss and stone, as the forms and costume cards show him, and none of
// his own colours.
TEST_F(SampleCampfireChat, ZevsPortraitShowsTheFormHeWears)
{
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    struct Colours
    {
        int mFair = 0, mBlue = 0, mMoss = 0;
    };
    // "Chat", above the centre; the portraits fly out and Zev's grows under the cursor.
    const auto OpenTheChat = [&](Colours& rSeen) {
        ASSERT_TRUE(ChooseHubEntry(rMenu, SDL_SCANCODE_UP, 1, 20));
        ASSERT_TRUE(rMenu->IsChatActive());
        const ktest::CanvasReadback tShot = DrawField();
        for (float y = 220.0f; y < 345.0f; y += 1.0f) {
            for (float x = 620.0f; x < 746.0f; x += 1.0f) {
                const std::array<int, 3> p = Pixel(tShot, x, y);
                if (p[0] > 200 && p[1] > 180 && p[2] < 150) rSeen.mFair++;
                if (p[2] > 170 && p[0] < 100) rSeen.mBlue++;
                if (p[1] > 100 && p[0] < 100 && p[2] < 80 && p[1] > p[0] + 30) rSeen.mMoss++;
            }
        }
    };
    Colours tHuman;
    OpenTheChat(tHuman);
    EXPECT_GT(tHuman.mFair, 40);
    EXPECT_GT(tHuman.mBlue, 40);
    EXPECT_EQ(tHuman.mMoss, 0);

    // Back on the hub, "Transform": Zev, then the Golem above the centre; the line read,
    // the party sits down again.
    Tap(SDL_SCANCODE_X);
    Tick(12);
    Tap(SDL_SCANCODE_DOWN);
    ASSERT_TRUE(ChooseHubEntry(rMenu, SDL_SCANCODE_LEFT, 5, 5));
    Tap(SDL_SCANCODE_Z);
    Tick(5);
    Tap(SDL_SCANCODE_UP);
    Tick(5);
    Tap(SDL_SCANCODE_Z);
    Tick(5);
    ASSERT_TRUE(CloseTheBox());
    Tap(SDL_SCANCODE_Z);
    Tick(20);
    ASSERT_TRUE(rMenu->IsVisible());
    Colours tGolem;
    OpenTheChat(tGolem);
    EXPECT_GT(tGolem.mMoss, 40) << "no moss on the Golem's face";
    EXPECT_EQ(tGolem.mFair + tGolem.mBlue, 0) << "Zev's own hair or coat shows on the Golem";
    ExpectNoTrouble(tPlay);
}

} // namespace
