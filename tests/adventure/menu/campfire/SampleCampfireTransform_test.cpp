// The sample campfire's "Transform" as a player meets it on a new game played through
// the real tick: a grown card's name stands clear, with no faint speck beside its first
// letter.
#include "adventure/menu/AdventureMenu.h"
#include "adventure/menu/SamplePauseMenuFixture.h"
#include "support/CanvasReadback.h"
#include "support/SampleWindowSize.h"

#include <SDL.h>
#include <array>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

class SampleCampfireTransform : public ktest::SamplePauseMenuTest
{
protected:
    // From the campfire as it opens: "Transform", then Zev's card, his forms given time to come in.
    void OpenZevsForms(AdventureMenu* pMenu)
    {
        ASSERT_TRUE(ChooseHubEntry(pMenu, SDL_SCANCODE_LEFT, 5, 12));
        ASSERT_TRUE(pMenu->IsFormsActive());
        Tap(SDL_SCANCODE_Z);
        Tick(15);
        ASSERT_EQ(pMenu->GetFormsChosenMember(), 0);
        ASSERT_EQ(pMenu->GetFormsFormFade(), 10);
    }
};

// Each of Zev's form cards highlighted in turn, the window showing the canvas 1:1: left of
// the grown name's first letter, across the rows its letters fill, nothing on the card is
// lit fainter than a letter's own smoothed edge.
TEST_F(SampleCampfireTransform, AGrownCardsNameHasNoSpeckBeforeItsFirstLetter)
{
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    ASSERT_NO_FATAL_FAILURE(OpenZevsForms(rMenu));
    const auto& rGrid = rMenu->GetFormGrid();
    ASSERT_EQ(rGrid.size(), 2u);
    for (size_t tCard = 0; tCard < rGrid.size(); tCard++) {
        if (tCard > 0) {
            Tap(SDL_SCANCODE_UP);
            Tick(20);
        }
        ASSERT_EQ(rMenu->GetFormsFormCursor(), static_cast<int>(tCard));
        SCOPED_TRACE(rMenu->GetFormScripts()[tCard].first);
        const ktest::SampleWindowSize tOneToOne;
        const ktest::CanvasReadback tShown([&] { rMenu->Render(); });
        ASSERT_EQ(tShown.GetWidth(), 1366);
        // The name's ink: white, where the frame is cream and the face coloured, in the
        // card's lower half.
        const int tX = static_cast<int>(rGrid[tCard].mGrid.mXPos), tY = static_cast<int>(rGrid[tCard].mGrid.mYPos);
        const auto IsInk = [](const std::array<int, 3>& p) { return p[2] >= 200 && std::abs(p[0] - p[2]) < 20; };
        int tLeft = 1366, tTop = 768, tBottom = -1;
        for (int y = tY; y < tY + 80; y++) {
            for (int x = tX - 110; x < tX + 110; x++) {
                if (!IsInk(tShown.WindowPixel(x, y))) continue;
                tLeft = std::min(tLeft, x);
                tTop = std::min(tTop, y);
                tBottom = std::max(tBottom, y);
            }
        }
        ASSERT_GE(tBottom, 0) << "no name on the card";
        // A letter's smoothed edge is lit a good share of the way from the ground to the
        // ink; a speck only a few hundredths of it.
        for (int y = tTop; y <= tBottom; y++) {
            const std::array<int, 3> tGround = tShown.WindowPixel(tLeft - 8, y);
            for (int x = tLeft - 7; x < tLeft; x++) {
                const float tLit = static_cast<float>(tShown.WindowPixel(x, y)[2] - tGround[2]) / (255.0f - tGround[2]);
                EXPECT_FALSE(tLit > 0.0f && tLit < 0.15f)
                    << "a speck lit " << tLit << " at " << x << ", " << y << ", left of the name's first stroke at " << tLeft;
            }
        }
    }
    ExpectNoTrouble(tPlay);
}


} // namespace
