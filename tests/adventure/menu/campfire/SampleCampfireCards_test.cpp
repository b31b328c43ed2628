// The sample campfire's screens as a player reads them on a new game played through the
// real tick: the skillbook panel keeps clear of its title plate.
#include "adventure/menu/AdventureMenu.h"
#include "adventure/menu/SamplePauseMenuFixture.h"
#include "support/CanvasReadback.h"

#include <SDL.h>
#include <array>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using ktest::CanvasReadback;
using Colour = std::array<int, 3>;

class SampleCampfireCards : public ktest::SamplePauseMenuTest
{
protected:
    // From the hub's middle to an entry; false when the cursor does not get there.
    bool GoToEntry(AdventureMenu* pMenu, std::initializer_list<SDL_Scancode> pKeys, int pEntry)
    {
        for (SDL_Scancode tKey : pKeys) Tap(tKey);
        return pMenu->GetHubCursor() == pEntry;
    }
    static bool Near(const Colour& a, const Colour& b)
    {
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) <= 12;
    }
};

// "Review Skillbooks": the list panel starts under the title plate, not behind it. Down
// the panel's left margin (x 410, left of the plate) its ground reaches no higher than
// the first row where that ground shows under the plate (x 440).
TEST_F(SampleCampfireCards, TheSkillbookPanelStartsUnderItsTitlePlate)
{
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    ASSERT_TRUE(GoToEntry(rMenu, { SDL_SCANCODE_LEFT, SDL_SCANCODE_UP }, 4));
    Tap(SDL_SCANCODE_Z);
    Tick(12);
    ASSERT_TRUE(rMenu->IsSkillbookMode());
    const CanvasReadback tShown = DrawField();
    // The panel's ground beside its first row's button.
    const Colour tGround = Pixel(tShown, 410.0f, 150.0f);
    float tPanelTop = 150.0f;
    while (tPanelTop > 20.0f && Near(Pixel(tShown, 410.0f, tPanelTop - 1.0f), tGround)) tPanelTop -= 1.0f;
    float tUnderPlate = 70.0f;
    while (tUnderPlate < 150.0f && !Near(Pixel(tShown, 440.0f, tUnderPlate), tGround)) tUnderPlate += 1.0f;
    ASSERT_LT(tUnderPlate, 150.0f) << "no panel under the title plate";
    EXPECT_GE(tPanelTop, tUnderPlate - 1.5f) << "the panel's top runs up behind the title plate, from y " << tPanelTop
                                             << " where the plate ends at " << tUnderPlate;
    ExpectNoTrouble(tPlay);
}

} // namespace
