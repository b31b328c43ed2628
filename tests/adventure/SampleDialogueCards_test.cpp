// The dialogue box and its choice card as a player sees them over the sample's field:
// the dance floor's "Dance" and "Not now" on a dark framed card, each with room around
// it and the current one marked by a cursor that shows on the card; and the box over the
// cave's floor, drawn while the field's black bars are up, one opaque tone with nothing
// of the map under it showing through.
#include "adventure/SampleScreenText.h"
#include "adventure/field/AdventureLevel.h"
#include "core/data/DataLibrary.h"
#include "menus/dialogue/WorldDialogue.h"
#include "present/fonts/BirchFont.h"
#include "support/SampleGameFixture.h"
#include "support/StderrCapture.h"
#include "support/TroubleLines.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace {

using ktest::CanvasReadback;
using ktest::CanvasRect;

class SampleDialogueCards : public ktest::SampleGameTest
{
protected:
    // Ticks until the box's text has all appeared, then a while for its fade.
    bool ReadToTheEnd()
    {
        WorldDialogue* rBox = WorldDialogue::Fetch();
        for (int i = 0; i < 500 && rBox->IsVisible() && rBox->HasTextFlowing(); i++) Tick();
        Tick(40);
        return rBox->IsVisible() && !rBox->HasTextFlowing();
    }
};

// One window pixel under a canvas point.
std::array<int, 3> At(const CanvasReadback& pShot, float pX, float pY)
{
    const float tSX = static_cast<float>(pShot.GetWidth()) / 1366.0f;
    const float tSY = static_cast<float>(pShot.GetHeight()) / 768.0f;
    return pShot.WindowPixel(static_cast<int>(pX * tSX), static_cast<int>(pY * tSY));
}

bool NearWhite(const std::array<int, 3>& pPixel)
{
    return pPixel[0] >= 230 && pPixel[1] >= 230 && pPixel[2] >= 230;
}

bool SameTone(const std::array<int, 3>& pA, const std::array<int, 3>& pB)
{
    for (int c = 0; c < 3; c++) {
        if (std::abs(pA[c] - pB[c]) > 3) return false;
    }
    return true;
}

std::string Text(const std::array<int, 3>& pPixel)
{
    return std::to_string(pPixel[0]) + "," + std::to_string(pPixel[1]) + "," + std::to_string(pPixel[2]);
}

// The dance floor's offer: a card of a light frame around a dark fill, no white corner or
// edge; each choice sits on the fill with a margin all round, the frame and every other
// tone kept clear of it; the cursor beside the current choice shows bright on the fill,
// and beside the other choice there is only fill.
TEST_F(SampleDialogueCards, TheDanceFloorsChoicesSitOnADarkFramedCardWithACursorThatShows)
{
    ktest::StderrCapture tPrinted;
    ASSERT_NE(BootToNewGame(), nullptr);
    mLua->ExecuteLuaFile("Data/Maps/Meadow/Trigger.lua", 2, "S", "Dance Floor", "N", 1.0);
    WorldDialogue* rBox = WorldDialogue::Fetch();
    ASSERT_TRUE(ReadToTheEnd());
    ASSERT_TRUE(rBox->IsDecisionMode());
    ASSERT_EQ(rBox->GetDecisionCount(), 2);

    BirchFont* rFont = DataLibrary::Fetch()->GetFont("World Dialogue Main");
    ASSERT_NE(rFont, nullptr);
    const char* cxChoices[2] = { "Dance", "Not now" };
    const float tLineH = rFont->GetTextHeight();
    float tWidest = 0.0f;
    for (const char* rChoice : cxChoices) tWidest = std::max(tWidest, static_cast<float>(rFont->GetTextWidth(rChoice)));
    const TwoDimensionReal tCard = WorldDialogue::ComputeDecisionCard(2, tWidest, tLineH);

    // The screen as the player sees it with the cursor on each choice in turn.
    ASSERT_EQ(rBox->GetHighlightedDecision(), 0);
    auto tScreen = [this] { return CanvasReadback([&] { Level()->Render(); }); };
    const CanvasReadback tOnFirst = tScreen();
    Tap(SDL_SCANCODE_DOWN);
    ASSERT_EQ(rBox->GetHighlightedDecision(), 1);
    const CanvasReadback tOnSecond = tScreen();
    ASSERT_TRUE(tOnFirst.IsRead() && tOnSecond.IsRead());

    // The frame's corners and edges, 2 and 12 pixels in from the card's edge.
    const float tXs[3] = { tCard.mLft, (tCard.mLft + tCard.mRgt) / 2.0f, tCard.mRgt };
    const float tYs[3] = { tCard.mTop, (tCard.mTop + tCard.mBot) / 2.0f, tCard.mBot };
    for (int r = 0; r < 3; r++) {
        for (int c = 0; c < 3; c++) {
            if (r == 1 && c == 1) continue;
            for (float tIn : { 2.0f, 12.0f }) {
                const float tX = c == 0 ? tXs[0] + tIn : (c == 2 ? tXs[2] - tIn - 1.0f : tXs[1]);
                const float tY = r == 0 ? tYs[0] + tIn : (r == 2 ? tYs[2] - tIn - 1.0f : tYs[1]);
                EXPECT_FALSE(NearWhite(At(tOnSecond, tX, tY)))
                    << "white on the card at " << tX << "," << tY << ": " << Text(At(tOnSecond, tX, tY));
            }
        }
    }
    const std::array<int, 3> tFrame = At(tOnSecond, tCard.mLft + 1.0f, tYs[1]);
    const std::array<int, 3> tFill = At(tOnSecond, tCard.mLft + 12.0f, tYs[1]);
    EXPECT_GT(tFrame[0] + tFrame[1] + tFrame[2], tFill[0] + tFill[1] + tFill[2] + 200)
        << "no light frame around the fill: " << Text(tFrame) << " against " << Text(tFill);
    EXPECT_LT(tFill[0] + tFill[1] + tFill[2], 300) << "the fill is not dark: " << Text(tFill);

    for (int i = 0; i < 2; i++) {
        const CanvasReadback& rHere = i == 0 ? tOnFirst : tOnSecond;
        const CanvasReadback& rElsewhere = i == 0 ? tOnSecond : tOnFirst;
        // The choice's glyphs, drawn alone where the card writes it.
        const float tTextX = tCard.mLft + 8.0f + 24.0f;
        const float tTextY = tCard.mTop + 8.0f + i * tLineH;
        const CanvasReadback tAlone([&] { rFont->DrawText(tTextX, tTextY, 0, 1.0f, cxChoices[i]); });
        const CanvasRect tGlyphs = ktest::BoundsOf(ktest::BrightPoints(tAlone, CanvasRect{ 0.0f, 0.0f, 1366.0f, 768.0f }, 1));
        ASSERT_FALSE(tGlyphs.IsEmpty()) << cxChoices[i];
        // The cursor's place beside the choice.
        const CanvasRect tCursor{ tCard.mLft + 20.0f, tTextY + 5.0f, tCard.mLft + 30.0f, tTextY + 0.8f * tLineH + 8.0f };
        EXPECT_FALSE(ktest::BrightPoints(rHere, tCursor, 200).empty()) << "no cursor beside " << cxChoices[i];

        // With the cursor elsewhere: everything around the glyphs, 5 pixels out, and the
        // cursor's place is the fill, bar the glyphs themselves.
        const float tMargin = 5.0f;
        std::string tOff;
        for (float y = std::min(tGlyphs.mTop - tMargin, tCursor.mTop); y < std::max(tGlyphs.mBottom + tMargin, tCursor.mBottom); y++) {
            for (float x = tCursor.mLeft; x < tGlyphs.mRight + tMargin; x++) {
                const std::array<int, 3> tInk = At(tAlone, x, y);
                if (tInk[0] + tInk[1] + tInk[2] > 0) continue;
                const std::array<int, 3> tSeen = At(rElsewhere, x, y);
                if (!SameTone(tSeen, tFill) && tOff.size() < 200) tOff += std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)) + "=" + Text(tSeen) + " ";
            }
        }
        EXPECT_EQ(tOff, "") << "around \"" << cxChoices[i] << "\", not the card's fill " << Text(tFill);
    }
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

// The cave's old chest tells what it gave while the field's bars are up and the cave's
// floor lies under the box: the box's fill, over the floor and over the lower bar alike,
// is the one tone the box shows drawn alone.
TEST_F(SampleDialogueCards, TheBoxIsOneOpaqueToneOverTheFieldWhileTheBarsAreUp)
{
    ktest::StderrCapture tPrinted;
    ASSERT_NE(BootToNewGame(), nullptr);
    ASSERT_TRUE(WalkTowards(150.0f, 56.0f)) << Where();
    ASSERT_TRUE(WalkOffTheMap(SDL_SCANCODE_DOWN)) << Where();
    ASSERT_STREQ(Level()->GetName(), "Cave");
    for (const auto& rStep : { std::make_pair(100.0f, 120.0f), std::make_pair(132.0f, 120.0f) }) {
        ASSERT_TRUE(WalkTowards(rStep.first, rStep.second)) << Where();
    }
    SetKeys({ SDL_SCANCODE_UP });
    Tick(60);
    SetKeys({});
    Tick(20);
    Tap(SDL_SCANCODE_Z);
    WorldDialogue* rBox = WorldDialogue::Fetch();
    ASSERT_TRUE(ReadToTheEnd()) << "the chest told nothing with the leader at " << Where();
    ASSERT_GT(Level()->GetLetterboxTimer(), 20) << "the bars are not up";

    const CanvasReadback tSeen([&] { Level()->Render(); });
    const CanvasReadback tAlone([&] { rBox->Render(); });
    ASSERT_TRUE(tSeen.IsRead() && tAlone.IsRead());
    // The fill under the line's row, left of the key's mark, clear of the frame.
    std::string tOff;
    for (float y = 645.0f; y < 760.0f; y += 2.0f) {
        for (float x = 10.0f; x < 1280.0f; x += 3.0f) {
            const std::array<int, 3> tBox = At(tAlone, x, y);
            const std::array<int, 3> tHere = At(tSeen, x, y);
            if (!SameTone(tHere, tBox) && tOff.size() < 200) tOff += std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)) + "=" + Text(tHere) + " ";
        }
    }
    EXPECT_EQ(tOff, "") << "the box shows something under it; alone it is " << Text(At(tAlone, 600.0f, 700.0f));
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

} // namespace
