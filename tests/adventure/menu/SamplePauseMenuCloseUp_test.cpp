// The sample adventure's pause menu and shop read close up, as a player reads them on a
// new game started from the main menu and played through the real tick: the party's
// cards framed and named within, the pack marking what each member wears, the
// equipment screen's neighbours standing whole, and the item lists keeping every stroke
// in the default window, which shows the canvas at three quarters, nearest-sampled.
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/inventory/AdventureInventory.h"
#include "adventure/inventory/AdventureItem.h"
#include "adventure/menu/AdventureMenu.h"
#include "adventure/menu/SamplePauseMenuFixture.h"
#include "core/base/BirchLinkedList.h"
#include "core/data/DataLibrary.h"
#include "core/saves/SaveManager.h"
#include "menus/flex/FlexMenu.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "support/CanvasReadback.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Colour = std::array<int, 3>;

int Luminance(const Colour& pColour) { return (pColour[0] * 3 + pColour[1] * 6 + pColour[2]) / 10; }
bool Near(const Colour& pA, const Colour& pB, int pBy)
{
    return std::abs(pA[0] - pB[0]) <= pBy && std::abs(pA[1] - pB[1]) <= pBy && std::abs(pA[2] - pB[2]) <= pBy;
}

// The canvas drawn at pScale of its size with the canvas point (pLeft, pTop) at the
// window's top-left corner, and read back by canvas point. Whole-pixel offsets keep the
// rows that a three-quarter drawing drops the same as in the game's window.
class CloseUp
{
public:
    CloseUp(float pLeft, float pTop, float pScale, const std::function<void()>& pDraw)
        : mLeft(pLeft), mTop(pTop), mScale(pScale), mShot([&] {
              SDL_Window* rWindow = SDL_GL_GetCurrentWindow();
              int tW = 0, tH = 0;
              if (rWindow) SDL_GL_GetDrawableSize(rWindow, &tW, &tH);
              const int tVW = static_cast<int>(std::lround(1366.0f * pScale));
              const int tVH = static_cast<int>(std::lround(768.0f * pScale));
              const int tVX = -static_cast<int>(std::lround(pLeft * pScale));
              const int tVY = tH + static_cast<int>(std::lround(pTop * pScale)) - tVH;
              glViewport(tVX, tVY, tVW, tVH);
              pDraw();
          })
    {
    }
    bool IsRead() const { return mShot.IsRead(); }
    int Width() const { return mShot.GetWidth(); }
    int Height() const { return mShot.GetHeight(); }
    // The window pixel under a canvas point; { -1, -1, -1 } outside the window.
    Colour At(float pX, float pY) const
    {
        return mShot.WindowPixel(static_cast<int>(std::floor((pX - mLeft) * mScale)),
                                 static_cast<int>(std::floor((pY - mTop) * mScale)));
    }
    // The window pixel itself, from the window's top-left corner.
    Colour Window(int pX, int pY) const { return mShot.WindowPixel(pX, pY); }
    // The canvas point at the middle of a window pixel.
    float CanvasX(int pX) const { return mLeft + (static_cast<float>(pX) + 0.5f) / mScale; }
    float CanvasY(int pY) const { return mTop + (static_cast<float>(pY) + 0.5f) / mScale; }
    int WindowX(float pX) const { return static_cast<int>(std::floor((pX - mLeft) * mScale)); }
    int WindowY(float pY) const { return static_cast<int>(std::floor((pY - mTop) * mScale)); }

private:
    float mLeft, mTop, mScale;
    ktest::CanvasReadback mShot;
};

struct Box
{
    const char* mWhat;
    float mLeft, mTop, mRight, mBottom;
};

// Text in a box as the default window shows it: the window pixels whose canvas area,
// drawn at full size, is mostly ink, and how many of them have no ink within one pixel:
// a stroke (the bar of a "4", the top of an "e") that falls between the rows the window
// samples. Ink is a pixel whose brightest channel reaches pInk.
struct Strokes
{
    int mStrokes = 0;
    int mLost = 0;
};
Strokes StrokesInTheDefaultWindow(const std::function<void()>& pDraw, const Box& pBox, int pInk)
{
    Strokes tOut;
    const auto IsInk = [pInk](const Colour& pPixel) { return std::max({ pPixel[0], pPixel[1], pPixel[2] }) >= pInk; };
    // Left and top on whole multiples of four canvas pixels: three window pixels.
    const float tLeft = std::floor(pBox.mLeft / 4.0f) * 4.0f - 4.0f;
    const float tTop = std::floor(pBox.mTop / 4.0f) * 4.0f - 4.0f;
    const CloseUp tFull(tLeft, tTop, 1.0f, pDraw);
    const CloseUp tPlayer(tLeft, tTop, 0.75f, pDraw);
    if (!tFull.IsRead() || pBox.mRight - tLeft > static_cast<float>(tFull.Width()) ||
        pBox.mBottom - tTop > static_cast<float>(tFull.Height())) {
        tOut.mLost = -1;
        return tOut;
    }
    for (int y = tPlayer.WindowY(pBox.mTop); y < tPlayer.WindowY(pBox.mBottom); y++) {
        for (int x = tPlayer.WindowX(pBox.mLeft); x < tPlayer.WindowX(pBox.mRight); x++) {
            const float tCX = tPlayer.CanvasX(x), tCY = tPlayer.CanvasY(y);
            int tInk = 0, tAll = 0;
            for (float v = tCY - 0.6f; v <= tCY + 0.61f; v += 0.6f) {
                for (float u = tCX - 0.6f; u <= tCX + 0.61f; u += 0.6f) {
                    tAll++;
                    tInk += IsInk(tFull.At(u, v)) ? 1 : 0;
                }
            }
            if (tInk * 2 < tAll + 1) continue;
            tOut.mStrokes++;
            bool tNear = false;
            for (int dy = -1; dy <= 1 && !tNear; dy++) {
                for (int dx = -1; dx <= 1 && !tNear; dx++) tNear = IsInk(tPlayer.Window(x + dx, y + dy));
            }
            tOut.mLost += tNear ? 0 : 1;
        }
    }
    return tOut;
}

class SamplePauseMenuCloseUp : public ktest::SamplePauseMenuTest
{
protected:
    // An image's colour at a pixel of its own, drawn alone.
    static Colour ColourOf(BirchBitmap* pImage, float pX, float pY)
    {
        const float tX = std::floor(pImage->GetXOffset() + pX);
        const float tY = std::floor(pImage->GetYOffset() + pY);
        const CloseUp tAlone(tX - 8.0f, tY - 8.0f, 1.0f, [&] { pImage->Draw(0.0f, 0.0f); });
        return tAlone.At(tX, tY);
    }
    static Colour MiddleOf(BirchBitmap* pImage)
    {
        return ColourOf(pImage, pImage->GetWidth() / 2.0f, pImage->GetHeight() / 2.0f);
    }
    // The menu alone, as it lies over the field.
    void Render()
    {
        if (Level() && Level()->GetMenu()) Level()->GetMenu()->Render();
    }
};

// Each party card on the main screen is a framed card, lit at its top and shaded at its
// foot, and its name plate holds the name whole on one line, every letter apart and a
// margin inside.
TEST_F(SamplePauseMenuCloseUp, PartyCardsAreFramedShadedAndNamedWithin)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    ASSERT_EQ(AdventureCombatUI::Fetch()->GetPartyCount(), 2);
    for (int i = 0; i < 2; i++) {
        AdventureCombatEntity* rMember = Member(i);
        ASSERT_NE(rMember, nullptr);
        BirchBitmap* rPortrait = rMember->GetFieldPortrait();
        ASSERT_NE(rPortrait, nullptr);
        const Colour tOwn = MiddleOf(rPortrait);
        // The card's picture: the member's card position, 45 higher, 192 apart from x 316.
        float tX5 = 0.0f, tY5 = 0.0f;
        rMember->GetUIRenderPosition(5, tX5, tY5);
        const float tLeft = 316.0f + 192.0f * i + (tX5 - 602.0f) + rPortrait->GetXOffset();
        const float tTop = tY5 - 45.0f + rPortrait->GetYOffset();
        const float tW = static_cast<float>(rPortrait->GetWidth());
        const float tH = static_cast<float>(rPortrait->GetHeight());
        const std::string tName = rMember->GetDisplayName();
        const float tMidX = tLeft + std::floor(tW / 2.0f);
        const CloseUp tTopHalf(tLeft - 4.0f, tTop - 4.0f, 1.0f, [&] { Render(); });
        const CloseUp tFoot(tLeft - 4.0f, tTop + tH - 200.0f, 1.0f, [&] { Render(); });
        ASSERT_TRUE(tTopHalf.IsRead());
        const Colour tBody = tTopHalf.At(tMidX, tTop + 100.0f);
        ASSERT_TRUE(Near(tBody, tOwn, 6)) << tName << "'s card does not show the member at its middle";
        // A bevel: the left edge lit, the right edge shaded, both unlike the body.
        EXPECT_GE(Luminance(tTopHalf.At(tLeft + 2.0f, tTop + 100.0f)), Luminance(tBody) + 20) << tName << ": no lit edge";
        EXPECT_LE(Luminance(tTopHalf.At(tLeft + tW - 3.0f, tTop + 100.0f)), Luminance(tBody) - 20) << tName << ": no shaded edge";
        // Light at the top, shade at the foot.
        EXPECT_GE(Luminance(tTopHalf.At(tMidX, tTop + 5.0f)), Luminance(tBody) + 12) << tName << ": the top is not lit";
        EXPECT_LE(Luminance(tFoot.At(tMidX, tTop + tH - 6.0f)), Luminance(tBody) - 12) << tName << ": the foot is not shaded";

        // The name plate: rows of white letters on the dark plate. Each line's letters
        // stand apart (one run of lit columns a letter) and six pixels inside the card.
        int tLetters = 0;
        int tLines = 0;
        int tLeftmost = 10000, tRightmost = -1;
        int tRow = 0;
        std::vector<bool> tLineColumns;
        const auto EndLine = [&] {
            int tRuns = 0;
            for (size_t c = 0; c < tLineColumns.size(); c++) {
                if (tLineColumns[c] && (c == 0 || !tLineColumns[c - 1])) tRuns++;
            }
            tLetters += tRuns;
            tLines++;
            tLineColumns.clear();
        };
        for (float y = tTop + tH - 200.0f; y < tTop + tH; y += 1.0f, tRow++) {
            std::vector<bool> tColumns(static_cast<size_t>(tW), false);
            bool tAny = false;
            for (int c = 0; c < static_cast<int>(tW); c++) {
                const Colour tPixel = tFoot.At(tLeft + c, y);
                if (tPixel[0] >= 240 && tPixel[1] >= 240 && tPixel[2] >= 240) {
                    tColumns[static_cast<size_t>(c)] = true;
                    tAny = true;
                    tLeftmost = std::min(tLeftmost, c);
                    tRightmost = std::max(tRightmost, c);
                }
            }
            if (tAny) {
                if (tLineColumns.empty()) tLineColumns.assign(static_cast<size_t>(tW), false);
                for (size_t c = 0; c < tColumns.size(); c++) tLineColumns[c] = tLineColumns[c] || tColumns[c];
            } else if (!tLineColumns.empty()) {
                EndLine();
            }
        }
        if (!tLineColumns.empty()) EndLine();
        EXPECT_EQ(tLetters, static_cast<int>(tName.size())) << tName << "'s letters run together on the card";
        EXPECT_EQ(tLines, 1) << tName << "'s name is broken over lines on the card";
        EXPECT_GE(tLeftmost, 6) << tName << "'s name reaches the card's left edge";
        EXPECT_LE(tRightmost, static_cast<int>(tW) - 7) << tName << "'s name reaches the card's right edge";
    }
    ExpectNoTrouble(tPlay);
}

// The equipment and status screens lie over the field as opaque panes: nothing behind
// them shows between their texts, and the equipment pane's frame holds its "Properties"
// heading. Drawn over white, the panes' blank places keep the panes' own colour.
TEST_F(SamplePauseMenuCloseUp, EquipmentAndStatusPanesHideWhatLiesBehind)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    struct Case
    {
        int mEntry;
        uint8_t mMode;
        Colour mPane;
        std::vector<std::array<float, 2>> mBlank;
    };
    const Case cxCases[] = {
        // Between the list and the stat column, the foot, beside the "Properties" heading.
        { 1, AdventureMenu::cxModeEquipment, { 20, 20, 40 }, { { 700.0f, 400.0f }, { 60.0f, 700.0f }, { 1300.0f, 75.0f } } },
        { 3, AdventureMenu::cxModeStatus, { 15, 15, 35 }, { { 700.0f, 400.0f }, { 1000.0f, 600.0f }, { 150.0f, 150.0f } } },
    };
    const auto tOverWhite = [&] {
        GLfloat tClear[4] = {};
        glGetFloatv(GL_COLOR_CLEAR_VALUE, tClear);
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(tClear[0], tClear[1], tClear[2], tClear[3]);
        Render();
    };
    for (const Case& rCase : cxCases) {
        for (int i = 0; i < 8 && rMenu->GetCursor() != rCase.mEntry; i++) Tap(SDL_SCANCODE_DOWN);
        ASSERT_EQ(rMenu->GetCursor(), rCase.mEntry);
        Tap(SDL_SCANCODE_Z);
        Tick(12);
        ASSERT_EQ(rMenu->GetMode(), rCase.mMode);
        for (const auto& rPoint : rCase.mBlank) {
            const CloseUp tShot(rPoint[0] - 8.0f, rPoint[1] - 8.0f, 1.0f, tOverWhite);
            ASSERT_TRUE(tShot.IsRead());
            const Colour tSeen = tShot.At(rPoint[0], rPoint[1]);
            EXPECT_TRUE(Near(tSeen, rCase.mPane, 3)) << "screen " << rCase.mEntry << " at " << rPoint[0] << ", " << rPoint[1]
                                                      << " shows " << tSeen[0] << " " << tSeen[1] << " " << tSeen[2];
        }
        Tap(SDL_SCANCODE_X);
        Tick(12);
        ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeMain);
    }
    ExpectNoTrouble(tPlay);
}

// A save made with a member in a form of its own shows that member's face on its card,
// in the save lists of the main menu and of the pause menu alike: the form's portrait
// where the sample draws one, the member's first form's otherwise.
TEST_F(SamplePauseMenuCloseUp, SaveCardsShowAPortraitForEveryForm)
{
    ASSERT_NE(OpenPauseMenu(), nullptr);
    FlexMenu tCards;
    tCards.Construct();
    struct Case
    {
        const char* mSaved;
        const char* mShown;
    };
    const Case cxCases[] = {
        { "Zev_Golem", "Zev_Golem" },
        { "Zev_Human", "Zev_Human" },
        { "Radavidovi_Bee", "Radavidovi_Human" },
        { "Rozidovid_Golem", "Rozidovid_Golem" },
    };
    for (const Case& rCase : cxCases) {
        LoadingPack tPack{};
        snprintf(tPack.mPartyNames[0], sizeof(tPack.mPartyNames[0]), "%s", rCase.mSaved);
        tCards.CrossloadSaveImages(&tPack);
        BirchBitmap* rShown = DataLibrary::Fetch()->GetBitmap((std::string("Root/Images/GUI/LoadingImg/") + rCase.mShown).c_str());
        ASSERT_NE(rShown, nullptr) << rCase.mShown;
        EXPECT_EQ(tPack.rPortraits[0], rShown) << rCase.mSaved;
    }
}

// The pack lists first what the party wears, each row marked with its wearer's face,
// then the pack itself unmarked: a worn tonic and the pack's stack read apart.
TEST_F(SamplePauseMenuCloseUp, WornItemsCarryTheirWearersFaceAndPackItemsNone)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    Colour tFace[2] = {};
    for (int i = 0; i < 2; i++) {
        ASSERT_NE(Member(i), nullptr);
        ASSERT_NE(Member(i)->GetFaceImg(), nullptr) << Member(i)->GetDisplayName() << " has no face for the pack";
        // Inside the face's edge, clear of the initial.
        tFace[i] = ColourOf(Member(i)->GetFaceImg(), 5.0f, 5.0f);
    }
    ASSERT_FALSE(Near(tFace[0], tFace[1], 24));
    OpenEntry(rMenu, 0);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeItems);
    BirchLinkedList* rList = AdventureInventory::Fetch()->GetExtendedItemList();
    ASSERT_NE(rList, nullptr);
    ASSERT_LE(rList->GetListSize(), 16);

    // Rows 23 apart from y 146; the face in the square from x 79, its lower part under
    // the next row's band.
    const CloseUp tRows(76.0f, 140.0f, 1.0f, [&] { Render(); });
    ASSERT_TRUE(tRows.IsRead());
    int tWorn = 0, tPacked = 0, tTonics = 0;
    int tRow = 0;
    for (BirchLinkedListEntry* rEntry = rList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, tRow++) {
        const AdventureItem* rItem = static_cast<AdventureItem*>(rEntry->rData);
        const std::string tItem = rItem && rItem->GetName() ? rItem->GetName() : "";
        tTonics += tItem == "Healing Tonic" ? 1 : 0;
        int tWearer = -1;
        for (int i = 0; i < 2; i++) {
            if (rEntry->rName && !strcmp(rEntry->rName, Member(i)->GetName())) tWearer = i;
        }
        const float y = 146.0f + 23.0f * tRow;
        int tShown[2] = { 0, 0 }, tSampled = 0;
        for (float v = y + 4.0f; v < y + 18.0f; v += 1.0f) {
            for (float u = 83.0f; u < 107.0f; u += 1.0f) {
                tSampled++;
                for (int i = 0; i < 2; i++) tShown[i] += Near(tRows.At(u, v), tFace[i], 8) ? 1 : 0;
            }
        }
        if (tWearer >= 0) {
            tWorn++;
            EXPECT_GT(tShown[tWearer] * 2, tSampled) << tItem << " (row " << tRow << ") does not show "
                                                     << Member(tWearer)->GetDisplayName() << "'s face";
            EXPECT_EQ(tShown[1 - tWearer], 0) << tItem << " (row " << tRow << ") shows the other member's face";
        } else {
            tPacked++;
            EXPECT_EQ(tShown[0] + tShown[1], 0) << tItem << " (row " << tRow << ") in the pack shows a face";
        }
    }
    // Zev's four and Radavidovi's two, then the tonics' stack and the ruby.
    EXPECT_EQ(tWorn, 6);
    EXPECT_EQ(tPacked, 2);
    EXPECT_EQ(tTonics, 3);
    ExpectNoTrouble(tPlay);
}

// The pack's "Properties" heading stands above its row of stat icons with clear ground
// between them: a plain row of the frame's colour under the heading's lowest ink.
TEST_F(SamplePauseMenuCloseUp, ThePacksPropertiesHeadingStandsClearOfItsIcons)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    OpenEntry(rMenu, 0);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeItems);
    BirchFont* rHeader = DataLibrary::Fetch()->GetFont("Adventure Menu Equipment Header");
    ASSERT_NE(rHeader, nullptr);
    const float tHalf = rHeader->GetTextWidth("Properties") / 2.0f;
    const CloseUp tShot(1100.0f, 80.0f, 1.0f, [&] { Render(); });
    ASSERT_TRUE(tShot.IsRead());
    const Colour tGround = tShot.At(1178.0f, 86.0f);
    // From the heading's top down to the icons, the rows over the heading's width.
    bool tSeenText = false, tSeenGap = false, tSeenIcons = false;
    for (float y = 84.0f; y < 136.0f && !tSeenIcons; y += 1.0f) {
        bool tPlain = true;
        for (float x = 1178.0f - tHalf; x <= 1178.0f + tHalf; x += 1.0f) tPlain = tPlain && Near(tShot.At(x, y), tGround, 12);
        if (!tPlain && !tSeenText) tSeenText = true;
        else if (tPlain && tSeenText) tSeenGap = true;
        else if (!tPlain && tSeenGap) tSeenIcons = true;
    }
    EXPECT_TRUE(tSeenText) << "no heading";
    EXPECT_TRUE(tSeenGap && tSeenIcons) << "the heading runs into the icons under it";
}

// The pack's "Properties" heading reads as large as its column headings: its P stands
// as tall as the N of "Name".
TEST_F(SamplePauseMenuCloseUp, ThePacksPropertiesHeadingIsAsLargeAsItsColumnHeadings)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    OpenEntry(rMenu, 0);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeItems);
    // The window is narrower than the canvas: a close-up of each end of the header.
    const CloseUp tLeftEnd(0.0f, 80.0f, 1.0f, [&] { Render(); });
    const CloseUp tRightEnd(1000.0f, 80.0f, 1.0f, [&] { Render(); });
    ASSERT_TRUE(tLeftEnd.IsRead() && tRightEnd.IsRead());
    const auto IsInk = [](const Colour& pPixel) { return pPixel[0] >= 160 && pPixel[1] >= 160 && pPixel[2] >= 160; };
    // The first letter's height: the ink of the three leftmost inked columns of a box.
    const auto FirstLetterHeight = [&](const CloseUp& tShot, float pLeft, float pTop, float pRight, float pBottom) {
        float tLeft = -1.0f;
        for (float x = pLeft; x < pRight && tLeft < 0.0f; x += 1.0f) {
            for (float y = pTop; y < pBottom && tLeft < 0.0f; y += 1.0f) {
                if (IsInk(tShot.At(x, y))) tLeft = x;
            }
        }
        float tTop = 9999.0f, tBottom = -1.0f;
        for (float x = tLeft; tLeft >= 0.0f && x < tLeft + 3.0f; x += 1.0f) {
            for (float y = pTop; y < pBottom; y += 1.0f) {
                if (!IsInk(tShot.At(x, y))) continue;
                tTop = std::min(tTop, y);
                tBottom = std::max(tBottom, y + 1.0f);
            }
        }
        return tBottom - tTop;
    };
    const float tName = FirstLetterHeight(tLeftEnd, 50.0f, 90.0f, 120.0f, 130.0f);
    const float tProperties = FirstLetterHeight(tRightEnd, 1080.0f, 84.0f, 1280.0f, 115.0f);
    ASSERT_GT(tName, 8.0f) << "no Name heading";
    EXPECT_GE(tProperties, tName - 1.0f) << "the Properties heading reads smaller than the column headings";
}

// The pack's header icons read at a size: the white letters of each one in sight stand
// at least eighteen canvas pixels tall. The last one in sight ("TE") keeps a clear band
// of the frame's ground, six pixels at least, before the frame's right edge.
TEST_F(SamplePauseMenuCloseUp, ThePacksHeaderIconsReadLargeAndTheLastStandsClearOfTheFrame)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    OpenEntry(rMenu, 0);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeItems);
    const CloseUp tShot(600.0f, 90.0f, 1.0f, [&] { Render(); });
    ASSERT_TRUE(tShot.IsRead());
    ASSERT_GE(tShot.Width(), 766);
    const auto IsWhite = [](const Colour& pPixel) { return pPixel[0] >= 230 && pPixel[1] >= 230 && pPixel[2] >= 230; };
    for (int k = 0; k < 19; k++) {
        float tTop = 999.0f, tBottom = -1.0f;
        // Below the "Properties" heading's white ink, which ends above y 116.
        for (float y = 118.0f; y < 146.0f; y += 1.0f) {
            for (float x = 752.0f + 32.0f * k; x < 784.0f + 32.0f * k; x += 1.0f) {
                if (!IsWhite(tShot.At(x, y))) continue;
                tTop = std::min(tTop, y);
                tBottom = std::max(tBottom, y + 1.0f);
            }
        }
        EXPECT_GE(tBottom - tTop, 18.0f) << "the letters of header icon " << k << " are small";
    }

    // The frame's right edge, down the list, and the last icon's rightmost pixel off the ground.
    float tEdge = 9999.0f;
    for (float x = 1340.0f; x < 1366.0f && tEdge > 9000.0f; x += 1.0f) {
        if (Near(tShot.At(x, 300.0f), { 220, 220, 230 }, 8)) tEdge = x;
    }
    ASSERT_LT(tEdge, 9000.0f) << "no right edge to the frame";
    const Colour tGround = tShot.At(1340.0f, 100.0f);
    float tIconRight = -1.0f;
    for (float y = 112.0f; y < 144.0f; y += 1.0f) {
        for (float x = 1320.0f; x < tEdge; x += 1.0f) {
            if (!Near(tShot.At(x, y), tGround, 12)) tIconRight = std::max(tIconRight, x);
        }
    }
    ASSERT_GT(tIconRight, 1320.0f) << "no icon in the last column in sight";
    EXPECT_GE(tEdge - tIconRight - 1.0f, 6.0f) << "the last header icon ends at " << tIconRight
                                               << ", touching the frame at " << tEdge;
}

// What the pack, the equipment screen and the shop's lists print keeps every stroke in
// the default window: the sword's "+4" does not lose its bar and read "+1", and the
// shop's list, dimmed to half while its tab is only chosen, keeps its names whole.
TEST_F(SamplePauseMenuCloseUp, ItemFiguresAndNamesKeepEveryStrokeInTheDefaultWindow)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    BirchFont* rMain = DataLibrary::Fetch()->GetFont("Adventure Menu Equipment Main");
    ASSERT_NE(rMain, nullptr);
    const float h = static_cast<float>(rMain->GetTextHeight());
    const auto Check = [&](const Box& pBox, int pInk) {
        const Strokes tStrokes = StrokesInTheDefaultWindow([&] { Render(); }, pBox, pInk);
        ASSERT_GE(tStrokes.mLost, 0) << pBox.mWhat << ": the test window does not hold the box";
        EXPECT_GE(tStrokes.mStrokes, 20) << pBox.mWhat << ": nothing drawn there";
        // Antialiased edges may lose a pixel here and there; a lost bar loses many.
        EXPECT_LE(tStrokes.mLost * 100, tStrokes.mStrokes) << pBox.mWhat << ": " << tStrokes.mLost << " of "
                                                          << tStrokes.mStrokes << " stroke pixels vanish in the default window";
    };

    // The pack, on the sword: its name and price, and the property line under its
    // one-line description (a quarter line further down), right of its stat icon.
    OpenEntry(rMenu, 0);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeItems);
    const float tLine = 613.0f + 1.75f * h;
    const Box cxPack[] = {
        { "the sword's property line", 44.0f, tLine, 230.0f, tLine + h },
        { "the pack's names", 111.0f, 169.0f, 330.0f, 238.0f },
        { "the pack's prices", 400.0f, 146.0f, 566.0f, 330.0f },
    };
    for (const Box& rBox : cxPack) Check(rBox, 150);
    Tap(SDL_SCANCODE_X);
    Tick(12);

    // The equipment screen: the slot names.
    OpenEntry(rMenu, 1);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeEquipment);
    Check({ "the equipment screen's slots", 383.0f, 165.0f, 600.0f, 240.0f }, 150);
    Tap(SDL_SCANCODE_X);
    Tick(12);
    Tap(SDL_SCANCODE_X);
    Tick(20);
    ASSERT_FALSE(rMenu->IsVisible());

    // The merchant's shop, its Buy tab chosen but not entered: the list at half light on
    // the page's blue; then entered, at full light.
    ASSERT_TRUE(Level()->ActivateAt(112 + 8, 32 + 8));
    for (int i = 0; i < 200 && rMenu->GetShopStage() != 0; i++) Tick();
    ASSERT_TRUE(rMenu->IsShopActive());
    ASSERT_EQ(rMenu->GetShopSubScreen(), 0);
    Check({ "the shop's dimmed names", 84.0f, 168.0f, 300.0f, 260.0f }, 100);
    Tap(SDL_SCANCODE_Z);
    ASSERT_EQ(rMenu->GetShopSubScreen(), 1);
    Check({ "the shop's names", 84.0f, 191.0f, 300.0f, 260.0f }, 150);
    ExpectNoTrouble(tPlay);
}

// On the equipment screen the member after the one shown stands whole in a window of
// its own: most of its card shows, and nothing of it lies in the shown member's window.
TEST_F(SamplePauseMenuCloseUp, TheNextMemberStandsWholeOnTheEquipmentScreen)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    ASSERT_EQ(AdventureCombatUI::Fetch()->GetPartyCount(), 2);
    Colour tOwn[2] = {};
    int tAlone[2] = { 0, 0 };
    for (int i = 0; i < 2; i++) {
        BirchBitmap* rPortrait = Member(i) ? Member(i)->GetFieldPortrait() : nullptr;
        ASSERT_NE(rPortrait, nullptr);
        tOwn[i] = MiddleOf(rPortrait);
        // The member's colour over its card drawn alone.
        const CloseUp tCard(0.0f, 0.0f, 1.0f, [&] { rPortrait->Draw(0.0f, 0.0f); });
        for (int y = 0; y < rPortrait->GetHeight(); y++) {
            for (int x = 0; x < rPortrait->GetWidth(); x++) {
                tAlone[i] += Near(tCard.At(rPortrait->GetXOffset() + x, rPortrait->GetYOffset() + y), tOwn[i], 6) ? 1 : 0;
            }
        }
        ASSERT_GT(tAlone[i], 1000);
    }
    OpenEntry(rMenu, 1);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeEquipment);
    for (int tShown = 0; tShown < 2; tShown++) {
        ASSERT_EQ(rMenu->GetEquipCharacterIndex(), tShown);
        const int tOther = 1 - tShown;
        // The whole canvas, read in tiles the test window holds.
        int tCount = 0, tInMiddle = 0;
        for (float tTileY = 0.0f; tTileY < 768.0f; tTileY += 192.0f) {
            for (float tTileX = 0.0f; tTileX < 1366.0f; tTileX += 192.0f) {
                const CloseUp tTile(tTileX, tTileY, 1.0f, [&] { Render(); });
                ASSERT_TRUE(tTile.IsRead());
                for (float y = tTileY; y < tTileY + 192.0f && y < 768.0f; y += 1.0f) {
                    for (float x = tTileX; x < tTileX + 192.0f && x < 1366.0f; x += 1.0f) {
                        if (!Near(tTile.At(x, y), tOwn[tOther], 6)) continue;
                        tCount++;
                        // The shown member's window, left of its statistics.
                        if (x >= 40.0f && x < 197.0f && y >= 80.0f && y < 350.0f) tInMiddle++;
                    }
                }
            }
        }
        EXPECT_GT(tCount * 10, tAlone[tOther] * 9) << Member(tOther)->GetDisplayName() << "'s card is cut or covered";
        EXPECT_EQ(tInMiddle, 0) << Member(tOther)->GetDisplayName() << "'s card lies in " << Member(tShown)->GetDisplayName()
                                << "'s window";
        Tap(SDL_SCANCODE_RIGHT);
    }
    ExpectNoTrouble(tPlay);
}

} // namespace
