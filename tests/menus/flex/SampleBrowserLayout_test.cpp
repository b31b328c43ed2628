// The main menu's save browser as a player sees it after "Load Game": the version text
// covers neither "Back" nor "Controls" in the top corners, read from drawn pixels (the
// two boxes are drawn alike with and without the version text), each sample save's
// card names the map it was made on, and the cards' words keep every stroke in the
// default window, which shows the canvas at three quarters of its size.
#include "adventure/SampleScreenText.h"
#include "core/base/Common.h"
#include "core/saves/SaveManager.h"
#include "support/CanvasReadback.h"
#include "support/SampleGameFixture.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class SampleBrowserLayout : public ktest::SampleGameTest
{
protected:
    void TearDown() override
    {
        // Start-up's scripts set the sample's version text.
        CopyBounded(rGlobal->gVersionText, sizeof(rGlobal->gVersionText), mSavedVersion.c_str());
        ktest::SampleGameTest::TearDown();
    }
    const std::string mSavedVersion = rGlobal->gVersionText;

    // Boots to the main menu and opens the save browser as a player does: "Load Game" is
    // the third item. Null, with the failure recorded, when the browser does not open.
    FlexMenu* OpenSaveBrowser()
    {
        {
            ktest::StderrCapture tQuiet;
            Boot();
        }
        FlexMenu* rMenu = MainMenu();
        if (!rMenu) {
            ADD_FAILURE() << "the sample boots to no main menu";
            return nullptr;
        }
        Tick(5);
        Tap(SDL_SCANCODE_RETURN);
        Tap(SDL_SCANCODE_DOWN);
        Tap(SDL_SCANCODE_DOWN);
        Tap(SDL_SCANCODE_RETURN);
        if (!rMenu->IsLoadingMode()) {
            ADD_FAILURE() << "\"Load Game\" opens no save browser";
            return nullptr;
        }
        Tick(5);
        return rMenu;
    }
};

TEST_F(SampleBrowserLayout, TheVersionTextLeavesBackAndControlsUncoveredAndCardsNameTheirMaps)
{
    FlexMenu* rMenu = OpenSaveBrowser();
    ASSERT_NE(rMenu, nullptr);
    ASSERT_NE(rGlobal->gVersionText[0], '\0');

    // The cards: File 3 on the meadow, File 0 in the cave.
    ASSERT_EQ(rMenu->GetLoadingList()->GetListSize(), 2);
    EXPECT_STREQ(rMenu->GetPreviewInRow(0)->mMapName, "Meadow");
    EXPECT_STREQ(rMenu->GetPreviewInRow(1)->mMapName, "Cave");

    const auto tDrawn = DrawWithAndWithoutVersionText([&] { rMenu->Render(); });
    const ktest::CanvasReadback& tShown = tDrawn.first;
    const ktest::CanvasReadback& tNoVersion = tDrawn.second;
    ASSERT_TRUE(tShown.IsRead());

    EXPECT_NE(tShown.Region(0, 0, 1366, 768), tNoVersion.Region(0, 0, 1366, 768)) << "the version text is drawn";
    for (const TwoDimensionReal& rBox : { rMenu->GetBackBox(), rMenu->GetControlsBox() }) {
        EXPECT_EQ(tShown.Region(rBox.mLft, rBox.mTop, rBox.mRgt, rBox.mBot),
                  tNoVersion.Region(rBox.mLft, rBox.mTop, rBox.mRgt, rBox.mBot))
            << "a box at x " << rBox.mLft << " lies under the version text";
    }
    rMenu->DeactivateLoadingMode();
}

// Each card's map name, found as the pixels that change when the name is blanked, lies
// inside its card's 8-pixel border, none of it on or below the bottom edge's band.
TEST_F(SampleBrowserLayout, EachCardsMapNameLiesInsideItsCard)
{
    FlexMenu* rMenu = OpenSaveBrowser();
    ASSERT_NE(rMenu, nullptr);
    ASSERT_EQ(rMenu->GetLoadingList()->GetListSize(), 2);
    // Row 0 highlighted as a player hovering it sees it, row 1 plain.
    Tap(SDL_SCANCODE_DOWN);

    for (int tRow = 0; tRow < 2; tRow++) {
        LoadingPack* rPack = rMenu->GetPreviewInRow(tRow);
        ASSERT_NE(rPack, nullptr);
        const std::string tName = rPack->mMapName;
        const float tTop = 230.4f + tRow * (115.2f + 7.68f);
        const float tBot = tTop + 115.2f;
        ktest::CanvasReadback tWith([&] { rMenu->Render(); });
        rPack->mMapName[0] = '\0';
        ktest::CanvasReadback tWithout([&] { rMenu->Render(); });
        CopyBounded(rPack->mMapName, sizeof(rPack->mMapName), tName.c_str());
        ASSERT_TRUE(tWith.IsRead());

        // Row by row of the card's lower half: the last canvas row where the name shows.
        float tLowest = -1.0f;
        for (float y = tTop + 57.0f; y < tBot + 4.0f; y += 1.0f) {
            if (tWith.Region(136.6f, y, 1229.4f, y + 1.0f) != tWithout.Region(136.6f, y, 1229.4f, y + 1.0f)) tLowest = y;
        }
        ASSERT_GE(tLowest, 0.0f) << tName << " is not drawn";
        EXPECT_LT(tLowest + 1.0f, tBot - 8.0f + 1.5f) << tName << " reaches row " << tLowest << " of a card ending at " << tBot;
    }
    rMenu->DeactivateLoadingMode();
}

// The canvas box of the window pixels that differ between two drawings, inside a canvas
// rectangle; empty when none do.
ktest::CanvasRect ChangedBox(const ktest::CanvasReadback& pOne, const ktest::CanvasReadback& pTwo,
                             const ktest::CanvasRect& pArea)
{
    const float tSX = static_cast<float>(pOne.GetWidth()) / 1366.0f;
    const float tSY = static_cast<float>(pOne.GetHeight()) / 768.0f;
    ktest::CanvasRect tBox{ 1366.0f, 768.0f, 0.0f, 0.0f };
    for (int y = static_cast<int>(pArea.mTop * tSY); y < static_cast<int>(pArea.mBottom * tSY); y++) {
        for (int x = static_cast<int>(pArea.mLeft * tSX); x < static_cast<int>(pArea.mRight * tSX); x++) {
            if (pOne.WindowPixel(x, y) == pTwo.WindowPixel(x, y)) continue;
            tBox = { std::min(tBox.mLeft, x / tSX), std::min(tBox.mTop, y / tSY), std::max(tBox.mRight, (x + 1) / tSX),
                     std::max(tBox.mBottom, (y + 1) / tSY) };
        }
    }
    return tBox.IsEmpty() ? ktest::CanvasRect{} : tBox;
}

// On each card the map name and the party's names and levels read as separate words: a
// space of at least a letter's width lies between the name and any of the party's text
// on the same lines, so the card never reads "MeadowLv. 3".
TEST_F(SampleBrowserLayout, EachCardsMapNameStandsApartFromThePartysLevels)
{
    FlexMenu* rMenu = OpenSaveBrowser();
    ASSERT_NE(rMenu, nullptr);
    ASSERT_EQ(rMenu->GetLoadingList()->GetListSize(), 2);
    constexpr float cxSpace = 12.0f;
    for (int tRow = 0; tRow < 2; tRow++) {
        LoadingPack* rPack = rMenu->GetPreviewInRow(tRow);
        ASSERT_NE(rPack, nullptr);
        SCOPED_TRACE(rPack->mMapName);
        const float tTop = 230.4f + tRow * (115.2f + 7.68f);
        const ktest::CanvasRect tCard{ 136.6f, tTop, 1229.4f, tTop + 115.2f };
        const ktest::CanvasReadback tAll([&] { rMenu->Render(); });
        // Without the map name, then without the party's words (portraits stay).
        const std::string tName = rPack->mMapName;
        rPack->mMapName[0] = '\0';
        const ktest::CanvasReadback tNoName([&] { rMenu->Render(); });
        CopyBounded(rPack->mMapName, sizeof(rPack->mMapName), tName.c_str());
        char tParty[cxLoadPartySlots][cxLoadPartyTextLen];
        memcpy(tParty, rPack->mPartyNames, sizeof(tParty));
        for (int p = 0; p < cxLoadPartySlots; p++) rPack->mPartyNames[p][0] = '\0';
        const ktest::CanvasReadback tNoParty([&] { rMenu->Render(); });
        memcpy(rPack->mPartyNames, tParty, sizeof(tParty));

        const ktest::CanvasRect tNameBox = ChangedBox(tAll, tNoName, tCard);
        ASSERT_FALSE(tNameBox.IsEmpty()) << "the map name is not drawn";
        ASSERT_FALSE(ChangedBox(tAll, tNoParty, tCard).IsEmpty()) << "the party's words are not drawn";
        // The name's lines, widened by a space on each side, hold none of the party's words.
        const ktest::CanvasRect tAround{ tNameBox.mLeft - cxSpace, tNameBox.mTop, tNameBox.mRight + cxSpace,
                                         tNameBox.mBottom };
        const ktest::CanvasRect tCrowd = ChangedBox(tAll, tNoParty, tAround);
        EXPECT_TRUE(tCrowd.IsEmpty()) << "the party's words reach x " << tCrowd.mLeft << ".." << tCrowd.mRight
                                      << " beside the map name at " << tNameBox.mLeft << ".." << tNameBox.mRight;
    }
    rMenu->DeactivateLoadingMode();
}

// The browser drawn into part of the window: the canvas spread over the viewport (left,
// bottom, width, height; GL's window coordinates, bottom up).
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

// The first card's "File" line and its map name, drawn at full size and as the default
// window draws them: every pixel of the small drawing whose full-size area is mostly ink
// has ink within one pixel of it, so no stroke (the bar of an "F", the top of a "C")
// falls between the rows the smaller window samples.
TEST_F(SampleBrowserLayout, TheCardsWordsKeepEveryStrokeInTheDefaultWindow)
{
    FlexMenu* rMenu = OpenSaveBrowser();
    ASSERT_NE(rMenu, nullptr);
    ASSERT_GE(rMenu->GetLoadingList()->GetListSize(), 1);
    // Without the portraits, whose own fine detail is not text, beside the words.
    LoadingPack* rPack = rMenu->GetPreviewInRow(0);
    ASSERT_NE(rPack, nullptr);
    BirchBitmap* rPortraits[cxLoadPartySlots] = {};
    for (int p = 0; p < cxLoadPartySlots; p++) std::swap(rPortraits[p], rPack->rPortraits[p]);
    const auto tDraw = [&](const Viewport& pView) {
        return ktest::CanvasReadback([&] {
            glViewport(pView.mX, pView.mY, pView.mW, pView.mH);
            rMenu->Render();
        });
    };
    // The first card spans 230.4 to 345.6 inside an 8-pixel border: its "File" line at the
    // top, above the party's names, and the map name over the bottom border at the card's
    // right, where it ends 8 pixels inside the card's right edge at 1229.4. Both drawings
    // are moved left by pShift window pixels to bring the words into the window.
    struct Words { const char* mName; float mLeft, mTop, mRight, mBottom; int mShift; };
    for (const Words& rWords : { Words{ "the File line", 146.0f, 234.0f, 700.0f, 272.0f, 0 },
                                 Words{ "the map name", 1140.0f, 300.0f, 1221.0f, 337.0f, 600 } }) {
        const Viewport cxPlayer = { -rWords.mShift * 3 / 4, 0, 1024, 576 };
        const ktest::CanvasReadback tPlayer = tDraw(cxPlayer);
        ASSERT_TRUE(tPlayer.IsRead());
        ASSERT_GE(tPlayer.GetHeight(), 576);
        // At full size the first card lands 200 window pixels above its canvas place.
        ASSERT_GE(tPlayer.GetHeight() - 768 + 200, 0);
        const Viewport cxFull = { -rWords.mShift, tPlayer.GetHeight() - 768 + 200, 1366, 768 };
        const ktest::CanvasReadback tFull = tDraw(cxFull);
        int tStrokePixels = 0;
        int tLost = 0;
        for (int y = cxPlayer.WindowY(tPlayer, rWords.mTop); y < cxPlayer.WindowY(tPlayer, rWords.mBottom); y++) {
            for (int x = cxPlayer.WindowX(rWords.mLeft); x < cxPlayer.WindowX(rWords.mRight); x++) {
                // The canvas area of this pixel, read at full size.
                const float tCX = (x - cxPlayer.mX + 0.5f) * 1366.0f / 1024.0f;
                const float tCY = (y - (tPlayer.GetHeight() - 576) + 0.5f) * 768.0f / 576.0f;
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
        EXPECT_GE(tStrokePixels, 20) << "nothing of " << rWords.mName << " drawn";
        EXPECT_EQ(tLost, 0) << "strokes of " << rWords.mName << " vanish in the default window";
    }
    for (int p = 0; p < cxLoadPartySlots; p++) std::swap(rPortraits[p], rPack->rPortraits[p]);
    rMenu->DeactivateLoadingMode();
}

// The first card's date and time ("01/04/26 18:30:00"), drawn at full size: read across,
// each of the time's two colons stands apart from the figures either side, a column
// without ink between, so that "18:30:00" shows its colons as marks of their own.
TEST_F(SampleBrowserLayout, TheCardsTimeKeepsItsColonsApartFromTheFigures)
{
    FlexMenu* rMenu = OpenSaveBrowser();
    ASSERT_NE(rMenu, nullptr);
    ASSERT_GE(rMenu->GetLoadingList()->GetListSize(), 1);
    LoadingPack* rPack = rMenu->GetPreviewInRow(0);
    ASSERT_NE(rPack, nullptr);
    const std::string tStamp = rPack->mTimestamp;
    ASSERT_EQ(tStamp.substr(tStamp.size() - 8), "18:30:00");
    // Full size, moved left by 600 window pixels and up by 200, with and without the time.
    const auto tDraw = [&]() {
        return ktest::CanvasReadback([&] {
            glViewport(-600, 0, 1366, 768);
            rMenu->Render();
        });
    };
    const ktest::CanvasReadback tWith = tDraw();
    rPack->mTimestamp[0] = '\0';
    const ktest::CanvasReadback tWithout = tDraw();
    CopyBounded(rPack->mTimestamp, sizeof(rPack->mTimestamp), tStamp.c_str());
    ASSERT_TRUE(tWith.IsRead());
    ASSERT_GE(tWith.GetHeight(), 568);
    // The columns of the card's top line (window rows for canvas 232..266) the time changes.
    const int tTop = tWith.GetHeight() - 768 + 232, tBottom = tWith.GetHeight() - 768 + 266;
    std::vector<bool> tInked;
    for (int x = 0; x < tWith.GetWidth(); x++) {
        bool tInk = false;
        for (int y = tTop; y < tBottom && !tInk; y++) {
            const std::array<int, 3> a = tWith.WindowPixel(x, y), b = tWithout.WindowPixel(x, y);
            tInk = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) >= 90;
        }
        tInked.push_back(tInk);
    }
    // The marks, from the right: runs of inked columns back to the space before the time.
    // A colon is a narrow mark of its own, apart from the figures either side.
    int tColons = 0;
    int x = static_cast<int>(tInked.size()) - 1;
    while (x >= 0 && !tInked[static_cast<size_t>(x)]) x--;
    ASSERT_GE(x, 0) << "the card shows no time";
    for (;;) {
        int tWide = 0;
        while (x >= 0 && tInked[static_cast<size_t>(x)]) {
            x--;
            tWide++;
        }
        tColons += tWide <= 4 ? 1 : 0;
        int tBlank = 0;
        while (x >= 0 && !tInked[static_cast<size_t>(x)]) {
            x--;
            tBlank++;
        }
        // A word gap ends the time.
        if (x < 0 || tBlank >= 4) break;
    }
    EXPECT_EQ(tColons, 2) << "\"18:30:00\" shows " << tColons << " colons apart from the figures";
    rMenu->DeactivateLoadingMode();
}

} // namespace
