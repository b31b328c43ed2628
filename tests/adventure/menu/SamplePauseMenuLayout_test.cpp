// The sample adventure's pause menu as a player sees it, opened on the meadow of a new
// game started from the main menu: the party's panels cover none of the menu's entries
// nor the money bar, the version text covers no entry, and the entries' labels end above
// their boxes' bottom frames. Each is read from drawn
// pixels: the covered places are drawn alike with and without the thing that could
// cover them.
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/menu/AdventureMenu.h"
#include "adventure/menu/SamplePauseMenuFixture.h"
#include "core/data/DataLibrary.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "support/CanvasReadback.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

using SamplePauseMenuLayout = ktest::SamplePauseMenuTest;

TEST_F(SamplePauseMenuLayout, PartyPanelsAndVersionTextLeaveEveryEntryAndTheMoneyBarUncovered)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    AdventureCombatUI* rCombat = AdventureCombatUI::Fetch();
    ASSERT_EQ(rCombat->GetPartyCount(), 2);
    ASSERT_NE(rGlobal->gVersionText[0], '\0');

    const auto tDrawn = DrawWithAndWithoutVersionText([&] { rMenu->Render(); });
    const ktest::CanvasReadback& tShown = tDrawn.first;
    const ktest::CanvasReadback& tNoVersion = tDrawn.second;
    ASSERT_TRUE(tShown.IsRead());
    rCombat->ClearParty();
    const ktest::CanvasReadback tNoParty([&] { rMenu->Render(); });

    // The party is drawn, and so is the version text, somewhere.
    EXPECT_NE(tShown.Region(0, 380, 1130, 740), tNoParty.Region(0, 380, 1130, 740));
    EXPECT_NE(tShown.Region(0, 0, 1366, 768), tNoVersion.Region(0, 0, 1366, 768));

    // The seven entries, "Inventory" at the top to "End Game", and the money bar.
    struct Place { const char* mName; float mLeft, mTop, mRight, mBottom; };
    const Place cxPlaces[] = {
        { "Inventory", 0, 0, 139, 60 },   { "Equipment", 0, 67, 139, 127 }, { "Doctor Bag", 0, 134, 139, 194 },
        { "Status", 0, 201, 139, 261 },   { "Map", 0, 268, 139, 328 },     { "Options", 0, 335, 139, 395 },
        { "End Game", 0, 402, 139, 462 }, { "money bar", 0, 600, 280, 648 },
    };
    for (const Place& rPlace : cxPlaces) {
        EXPECT_EQ(tShown.Region(rPlace.mLeft, rPlace.mTop, rPlace.mRight, rPlace.mBottom),
                  tNoParty.Region(rPlace.mLeft, rPlace.mTop, rPlace.mRight, rPlace.mBottom))
            << rPlace.mName << " lies under a party panel";
        EXPECT_EQ(tShown.Region(rPlace.mLeft, rPlace.mTop, rPlace.mRight, rPlace.mBottom),
                  tNoVersion.Region(rPlace.mLeft, rPlace.mTop, rPlace.mRight, rPlace.mBottom))
            << rPlace.mName << " lies under the version text";
    }
}

} // namespace

namespace {

// The main screen drawn into part of the window: the canvas spread over the viewport
// (left, bottom, width, height; GL's window coordinates, bottom up).
struct Viewport
{
    int mX, mY, mW, mH;
    // The window pixel (from the top) under a canvas point.
    int WindowX(float pX) const { return mX + static_cast<int>(pX * mW / 1366.0f); }
    int WindowY(const ktest::CanvasReadback& pShot, float pY) const
    {
        return pShot.GetHeight() - mY - mH + static_cast<int>(pY * mH / 768.0f);
    }
};

bool IsInk(const std::array<int, 3>& pPixel) { return std::max({ pPixel[0], pPixel[1], pPixel[2] }) >= 150; }

TEST_F(SamplePauseMenuLayout, PartyHealthKeepsEveryStrokeInTheDefaultWindow)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ASSERT_GE(AdventureCombatUI::Fetch()->GetPartyCount(), 1);
    const auto tDraw = [&](const Viewport& pView) {
        return ktest::CanvasReadback([&] {
            glViewport(pView.mX, pView.mY, pView.mW, pView.mH);
            rMenu->Render();
        });
    };
    // The first card's health line ("107 / 107"), at full size with the card moved into
    // the window, and as the default window shows the canvas: three quarters of its size.
    const float cxLeft = 310.0f, cxTop = 736.0f, cxRight = 462.0f, cxBottom = 764.0f;
    const Viewport cxPlayer = { 0, 0, 1024, 576 };
    const ktest::CanvasReadback tPlayer = tDraw(cxPlayer);
    ASSERT_TRUE(tPlayer.IsRead());
    // The test window holds the line in both drawings.
    ASSERT_GE(tPlayer.GetWidth(), cxPlayer.WindowX(cxRight) + 2);
    ASSERT_GE(tPlayer.GetHeight(), 576);
    ASSERT_GE(tPlayer.GetHeight() - 768 + 300, 0);
    // At full size the line lands 300 window pixels above its canvas place.
    const Viewport cxFull = { -250, tPlayer.GetHeight() - 768 + 300, 1366, 768 };
    const ktest::CanvasReadback tFull = tDraw(cxFull);

    // Every pixel the player's window gives the line, whose full-size area is mostly ink,
    // has ink within one pixel of it: no stroke (the bar of a "7", the waist of an "8")
    // falls between the rows the smaller window samples.
    int tStrokePixels = 0;
    int tLost = 0;
    for (int y = cxPlayer.WindowY(tPlayer, cxTop); y < cxPlayer.WindowY(tPlayer, cxBottom); y++) {
        for (int x = cxPlayer.WindowX(cxLeft); x < cxPlayer.WindowX(cxRight); x++) {
            // The canvas area of this pixel, read at full size.
            const float tCX = (x + 0.5f) * 1366.0f / 1024.0f, tCY = (y - (tPlayer.GetHeight() - 576) + 0.5f) * 768.0f / 576.0f;
            int tInk = 0, tAll = 0;
            for (float v = tCY - 0.6f; v <= tCY + 0.6f; v += 0.6f) {
                for (float u = tCX - 0.6f; u <= tCX + 0.6f; u += 0.6f) {
                    tAll++;
                    tInk += IsInk(tFull.WindowPixel(cxFull.WindowX(u), cxFull.WindowY(tFull, v))) ? 1 : 0;
                }
            }
            if (tInk * 2 < tAll + 1) continue;
            tStrokePixels++;
            bool tNear = false;
            for (int dy = -1; dy <= 1 && !tNear; dy++) {
                for (int dx = -1; dx <= 1 && !tNear; dx++) tNear = IsInk(tPlayer.WindowPixel(x + dx, y + dy));
            }
            tLost += tNear ? 0 : 1;
        }
    }
    EXPECT_GE(tStrokePixels, 20) << "no health line on the first card";
    EXPECT_EQ(tLost, 0) << "strokes of the health line vanish in the default window";
}

// The version text stands on one plain ground, a clear margin from every frame line,
// text and card of the main screen.
TEST_F(SamplePauseMenuLayout, VersionTextStandsClearOfEveryFrameAndText)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ASSERT_NE(rGlobal->gVersionText[0], '\0');
    const auto tDrawn = DrawWithAndWithoutVersionText([&] { rMenu->Render(); });
    const ktest::CanvasReadback& tShown = tDrawn.first;
    const ktest::CanvasReadback& tWithout = tDrawn.second;
    ASSERT_TRUE(tShown.IsRead());

    // Where the version text's pixels are: those that differ between the drawings.
    int tL = tShown.GetWidth(), tT = tShown.GetHeight(), tR = -1, tB = -1;
    for (int y = 0; y < tShown.GetHeight(); y++) {
        for (int x = 0; x < tShown.GetWidth(); x++) {
            if (tShown.WindowPixel(x, y) == tWithout.WindowPixel(x, y)) continue;
            tL = std::min(tL, x), tT = std::min(tT, y), tR = std::max(tR, x), tB = std::max(tB, y);
        }
    }
    ASSERT_GE(tR, 0) << "no version text";
    // Six window pixels around it, the menu without it is one colour.
    const int cxMargin = 6;
    const std::array<int, 3> tGround = tWithout.WindowPixel(tL, tT);
    int tOther = 0;
    for (int y = tT - cxMargin; y <= tB + cxMargin; y++) {
        for (int x = tL - cxMargin; x <= tR + cxMargin; x++) {
            const std::array<int, 3> tPixel = tWithout.WindowPixel(x, y);
            if (tPixel[0] < 0) {
                tOther++;
                continue;
            }
            for (int c = 0; c < 3; c++) tOther += std::abs(tPixel[c] - tGround[c]) > 6 ? 1 : 0;
        }
    }
    EXPECT_EQ(tOther, 0) << "the version text, at window (" << tL << ", " << tT << ") to (" << tR << ", " << tB
                         << "), crowds a frame or text of the menu";
}

// The entries' labels hang from 31 pixels below the top of their boxes: the descenders
// of "Equipment" and "Doctor Bag" end above the bottom frame line of the box, which is
// two pixels thick, instead of running into it.
TEST_F(SamplePauseMenuLayout, EntryLabelsDescendersEndAboveTheirBoxesFrame)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    BirchBitmap* rBox = DataLibrary::Fetch()->GetBitmap("Root/Images/AdventureUI/BaseMenu/BtnBase");
    BirchFont* rFont = DataLibrary::Fetch()->GetFont("Adventure Menu Header");
    ASSERT_NE(rBox, nullptr);
    ASSERT_NE(rFont, nullptr);
    // The box as the first entry draws it, from the top of the canvas.
    const float tFrameTop = static_cast<float>(rBox->GetYOffset() + rBox->GetHeight()) - 2.0f;
    for (const char* rLabel : { "Equipment", "Doctor Bag", "Inventory" }) {
        SCOPED_TRACE(rLabel);
        const ktest::CanvasReadback tAlone([&] { rFont->DrawText(10.0f, 31.0f, 0, 1.0f, rLabel); });
        ASSERT_TRUE(tAlone.IsRead());
        float tInkBottom = -1.0f;
        for (float y = 31.0f; y < 90.0f; y += 0.5f) {
            for (float x = 10.0f; x < 160.0f && tInkBottom < y; x += 0.5f) {
                const int tWX = static_cast<int>(x * tAlone.GetWidth() / 1366.0f);
                const int tWY = static_cast<int>(y * tAlone.GetHeight() / 768.0f);
                if (IsInk(tAlone.WindowPixel(tWX, tWY))) tInkBottom = y;
            }
        }
        ASSERT_GT(tInkBottom, 31.0f) << "no label drawn";
        EXPECT_LT(tInkBottom + 1.0f, tFrameTop) << "the label's ink reaches y " << tInkBottom << ", the frame begins at " << tFrameTop;
    }
}

// Each entry's label stands whole inside its box with a margin, whether the entry is
// picked (its box slid right) or not: its letters end at least 6 pixels left of the
// box's right frame, and run as wide as the label's own width, not squeezed.
TEST_F(SamplePauseMenuLayout, EntryLabelsKeepAMarginInsideTheirBoxes)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    BirchBitmap* rBox = DataLibrary::Fetch()->GetBitmap("Root/Images/AdventureUI/BaseMenu/BtnBase");
    BirchFont* rFont = DataLibrary::Fetch()->GetFont("Adventure Menu Header");
    ASSERT_TRUE(rBox && rFont);
    const char* const cxLabels[] = { "Inventory", "Equipment", "Doctor Bag", "Status", "Map", "Options", "End Game" };
    for (int tPicked = 0; tPicked < 7; tPicked++) {
        if (tPicked > 0) {
            Tap(SDL_SCANCODE_DOWN);
            Tick(2);
        }
        ASSERT_EQ(rMenu->GetCursor(), tPicked);
        const ktest::CanvasReadback tShown([&] { rMenu->Render(); });
        ASSERT_TRUE(tShown.IsRead());
        const float tSX = static_cast<float>(tShown.GetWidth()) / 1366.0f;
        const float tSY = static_cast<float>(tShown.GetHeight()) / 768.0f;
        for (int i = 0; i < 7; i++) {
            SCOPED_TRACE(std::string(cxLabels[i]) + (i == tPicked ? ", picked" : ""));
            // The box's right frame, where the box is drawn: 31 to the left unless picked.
            const float tBoxRight = static_cast<float>(rBox->GetXOffset() + rBox->GetWidth()) - (i == tPicked ? 0.0f : 31.0f);
            // The label's ink, between the box's left edge and its right frame.
            const float tTop = 67.0f * static_cast<float>(i) + 4.0f;
            float tInkLeft = 10000.0f;
            float tInkRight = -1.0f;
            for (int y = static_cast<int>(tTop * tSY); y < static_cast<int>((tTop + 58.0f) * tSY); y++) {
                const float tBoxLeft = i == tPicked ? 0.0f : -31.0f;
                for (int x = static_cast<int>((tBoxLeft + 3.0f) * tSX) + 1; x < static_cast<int>((tBoxRight - 3.0f) * tSX); x++) {
                    if (x < 0) continue;
                    if (!IsInk(tShown.WindowPixel(x, y))) continue;
                    tInkLeft = std::min(tInkLeft, static_cast<float>(x) / tSX);
                    tInkRight = std::max(tInkRight, static_cast<float>(x + 1) / tSX);
                }
            }
            ASSERT_GT(tInkRight, 0.0f) << "no label drawn";
            EXPECT_LE(tInkRight, tBoxRight - 2.0f - 6.0f) << "the label ends at x " << tInkRight << ", the box at " << tBoxRight;
            EXPECT_GE(tInkRight - tInkLeft, 0.9f * static_cast<float>(rFont->GetTextWidth(cxLabels[i]))) << "the label is squeezed";
        }
    }
}

// The party panels' portraits name their members on a plate in letters of full size:
// the white letters of "ZEV" and of "RADAVIDOVI" stand at least 13 pixels tall and take
// at least 8 pixels across for each letter (the plate once held the long name in
// letters half as wide).
TEST_F(SamplePauseMenuLayout, PartyPortraitNamesStandInFullSizedLetters)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    AdventureCombatUI* rCombat = AdventureCombatUI::Fetch();
    ASSERT_EQ(rCombat->GetPartyCount(), 2);
    const ktest::CanvasReadback tShown([&] { rMenu->Render(); });
    ASSERT_TRUE(tShown.IsRead());
    const float tSX = static_cast<float>(tShown.GetWidth()) / 1366.0f;
    const float tSY = static_cast<float>(tShown.GetHeight()) / 768.0f;
    const char* const cxNames[] = { "ZEV", "RADAVIDOVI" };
    for (int k = 0; k < 2; k++) {
        SCOPED_TRACE(cxNames[k]);
        // The panel's portrait window, above its name bar: its white ink is the plate's.
        const float tLeft = 590.0f - 286.0f + 192.0f * static_cast<float>(k);
        int tL = tShown.GetWidth(), tR = -1, tT = tShown.GetHeight(), tB = -1;
        for (int y = static_cast<int>(384.0f * tSY); y < static_cast<int>(674.0f * tSY); y++) {
            for (int x = static_cast<int>(tLeft * tSX); x < static_cast<int>((tLeft + 174.0f) * tSX); x++) {
                const std::array<int, 3> tPixel = tShown.WindowPixel(x, y);
                if (std::min({ tPixel[0], tPixel[1], tPixel[2] }) < 215) continue;
                tL = std::min(tL, x), tR = std::max(tR, x), tT = std::min(tT, y), tB = std::max(tB, y);
            }
        }
        ASSERT_GE(tR, tL) << "no name on the portrait";
        const float tWide = static_cast<float>(tR - tL + 1) / tSX;
        const float tTall = static_cast<float>(tB - tT + 1) / tSY;
        EXPECT_GE(tTall, 13.0f) << "the name is " << tTall << " pixels tall";
        EXPECT_LE(tTall, 20.0f) << "the name runs over " << tTall << " pixels: more than one line";
        EXPECT_GE(tWide / static_cast<float>(std::strlen(cxNames[k])), 8.0f) << "the name's " << std::strlen(cxNames[k])
                                                                            << " letters take " << tWide << " pixels";
    }
}

} // namespace
