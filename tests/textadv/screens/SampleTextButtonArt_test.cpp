// The sample text adventure's buttons as a player reads them: the navigation pad
// names each way, each word clear of its button's frame, the zoom bar has its minus,
// plus and notches, the deck editor's three buttons carry their words, Save stands on
// Cancel's row as tall as it, the deck editor's help hides the editor's buttons, and
// the options panel holds its Save box.
#include "textadv/screens/SampleTextFixture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <utility>

namespace {

using ktest::LettersOnButton;
using ktest::SampleTextScreens;

const ktest::RGB cxInk{ 216, 220, 239 };

TEST_F(SampleTextScreens, TheNavigationPadAndTheZoomBarCarryTheirWords)
{
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    // Every way open, so that each button is drawn at full strength.
    rLevel->SetNavFlags(0x01FF);
    ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });

    // Three rows of three 48-pixel buttons at the map pane's lower left (2, 400).
    struct Case
    {
        const char* mWord;
        int mLetters;
    };
    const Case cxCases[9] = { { "LOOK", 4 }, { "N", 1 }, { "UP", 2 },    { "W", 1 },   { "WAIT", 4 },
                              { "E", 1 },    { "THINK", 5 }, { "S", 1 }, { "DOWN", 4 } };
    for (int i = 0; i < 9; i++) {
        TwoDimensionReal tBox;
        tBox.SetWH(2.0f + 48.0f * static_cast<float>(i % 3), 256.0f + 48.0f * static_cast<float>(i / 3), 48.0f, 48.0f);
        EXPECT_EQ(LettersOnButton(tReader, tBox), cxCases[i].mLetters) << cxCases[i].mWord;
    }

    // The zoom bar: a minus in the zoom-out square, a plus in the zoom-in square.
    TwoDimensionReal tOut, tIn;
    tOut.SetWH(828.0f, 374.0f, 17.0f, 17.0f);
    tIn.SetWH(954.0f, 374.0f, 17.0f, 17.0f);
    EXPECT_EQ(LettersOnButton(tReader, tOut), 1) << "-";
    EXPECT_EQ(LettersOnButton(tReader, tIn), 1) << "+";
    // The notches of the track above the line, one a zoom place but the one the tick stands on.
    int tNotches = 0;
    bool tInNotch = false;
    for (int x = 846; x < 952; x++) {
        const bool tInk = tReader.Near(x, 379, cxInk, 8);
        if (tInk && !tInNotch) tNotches++;
        tInNotch = tInk;
    }
    EXPECT_EQ(tNotches, 8);
}

// Each navigation button's word stands whole inside its frame, with face to spare on both
// sides: between the frame's inner edge and the word's first and last ink columns, over
// the rows inside the frame.
TEST_F(SampleTextScreens, EachNavigationWordStandsClearOfItsFrame)
{
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    rLevel->SetNavFlags(0x01FF);
    ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
    const char* const cxWords[9] = { "LOOK", "N", "UP", "W", "WAIT", "E", "THINK", "S", "DOWN" };
    // The frame is 2 pixels wide, in the ink's colour.
    for (int i = 0; i < 9; i++) {
        SCOPED_TRACE(cxWords[i]);
        const int tLft = 2 + 48 * (i % 3) + 2;
        const int tRgt = 2 + 48 * (i % 3) + 48 - 3;
        const int tTop = 256 + 48 * (i / 3) + 2;
        int tFirst = -1, tLast = -1;
        for (int x = tLft; x <= tRgt; x++) {
            for (int y = tTop; y < tTop + 44; y++) {
                if (!tReader.Near(x, y, cxInk, 8)) continue;
                if (tFirst < 0) tFirst = x;
                tLast = x;
                break;
            }
        }
        ASSERT_GE(tFirst, 0) << "no word";
        EXPECT_GE(tFirst - tLft, 2) << "the word touches the frame's left side";
        EXPECT_GE(tRgt - tLast, 2) << "the word touches the frame's right side";
    }
}

TEST_F(SampleTextScreens, TheDeckEditorButtonsCarryTheirWords)
{
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    DeckEditor* rEditor = rLevel->GetDeckEditor();
    Type("deck");
    ASSERT_TRUE(rEditor->IsActive());
    Ticks(30);
    ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
    // The buttons as drawn, 52 high on one row, each inside the box the editor looks for its
    // clicks in; Reset is narrower, to the right of its box, where the help page covers it.
    const struct
    {
        const char* mWord;
        int mButton;
        float mLft;
        float mWidth;
        int mLetters;
    } cxCases[] = { { "SAVE", DeckEditor::cxButtonAccept, 1122.0f, 168.0f, 4 },
                    { "CANCEL", DeckEditor::cxButtonCancel, 923.0f, 168.0f, 6 },
                    { "RESET", DeckEditor::cxButtonDefaults, 84.0f, 136.0f, 5 } };
    for (const auto& rCase : cxCases) {
        TwoDimensionReal tDrawn;
        tDrawn.SetWH(rCase.mLft, 675.0f, rCase.mWidth, 52.0f);
        EXPECT_EQ(LettersOnButton(tReader, tDrawn), rCase.mLetters) << rCase.mWord;
        const TwoDimensionReal& rClicks = rEditor->GetButton(rCase.mButton).mRect;
        EXPECT_TRUE(rClicks.mLft <= tDrawn.mLft && rClicks.mTop <= tDrawn.mTop && rClicks.mRgt >= tDrawn.mRgt &&
                    rClicks.mBot >= tDrawn.mBot)
            << rCase.mWord;
    }
}

// The first and last rows of a button's fill down the middle of its click box: the inside
// of its frame, above and below its word.
std::pair<int, int> FillRows(ktest::PieceReader& rReader, const TwoDimensionReal& pBox, const ktest::RGB& pFill)
{
    const int tX = static_cast<int>(pBox.mXCenter);
    int tFirst = -1, tLast = -1;
    for (int y = static_cast<int>(pBox.mTop) - 4; y < static_cast<int>(pBox.mBot) + 4; y++) {
        if (!rReader.Near(tX, y, pFill, 10)) continue;
        if (tFirst < 0) tFirst = y;
        tLast = y;
    }
    return { tFirst, tLast };
}

const ktest::RGB cxSaveFill{ 47, 107, 58 };
const ktest::RGB cxCancelFill{ 107, 47, 47 };

// On the options screen and in the deck editor, Save is drawn on the same rows as
// Cancel beside it and as tall.
TEST_F(SampleTextScreens, SaveStandsOnTheRowOfCancelAndAsTall)
{
    ktest::ValueGuard<int> tMaxTexture{ BirchBitmap::xMaxTextureSize, 4096 };
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    for (const bool tDeck : { false, true }) {
        SCOPED_TRACE(tDeck ? "deck editor" : "options");
        TwoDimensionReal tSave, tCancel;
        if (tDeck) {
            Type("deck");
            ASSERT_TRUE(rLevel->GetDeckEditor()->IsActive());
            Ticks(30);
            tSave = rLevel->GetDeckEditor()->GetButton(DeckEditor::cxButtonAccept).mRect;
            tCancel = rLevel->GetDeckEditor()->GetButton(DeckEditor::cxButtonCancel).mRect;
        } else {
            ClickAt(20.0f, 20.0f);
            ASSERT_TRUE(rLevel->GetOptionsScreen()->IsActive());
            Ticks(TextLevOptions::cxFadeTicks);
            tSave.SetWH(1067.0f, 639.0f, 205.0f, 73.0f);
            tCancel.SetWH(886.0f, 657.0f, 168.0f, 56.0f);
        }
        ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
        const std::pair<int, int> tSaveRows = FillRows(tReader, tSave, cxSaveFill);
        const std::pair<int, int> tCancelRows = FillRows(tReader, tCancel, cxCancelFill);
        ASSERT_GE(tSaveRows.first, 0);
        ASSERT_GE(tCancelRows.first, 0);
        EXPECT_EQ(tSaveRows.first, tCancelRows.first);
        EXPECT_EQ(tSaveRows.second, tCancelRows.second);
        ClickAt(tCancel.mXCenter, tCancel.mYCenter);
        Ticks(30);
    }
}

// The deck editor's help page covers the editor: none of its coloured buttons shows
// through or beside it.
TEST_F(SampleTextScreens, TheDeckEditorsHelpHidesTheEditorsButtons)
{
    // The editor's backing is as wide as the canvas: uploaded whole, as a real display allows.
    ktest::ValueGuard<int> tMaxTexture{ BirchBitmap::xMaxTextureSize, 4096 };
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    DeckEditor* rEditor = rLevel->GetDeckEditor();
    Type("deck");
    ASSERT_TRUE(rEditor->IsActive());
    Ticks(30);
    const TwoDimensionReal& rHelp = rEditor->GetButton(DeckEditor::cxFirstHelpButton).mRect;
    ClickAt(rHelp.mXCenter, rHelp.mYCenter);
    ASSERT_TRUE(rEditor->IsHelpMode());
    Ticks(30);
    ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
    for (const int tButton : { DeckEditor::cxButtonAccept, DeckEditor::cxButtonCancel, DeckEditor::cxButtonDefaults }) {
        const TwoDimensionReal& rBox = rEditor->GetButton(tButton).mRect;
        int tShowing = 0;
        for (int x = static_cast<int>(rBox.mLft); x < static_cast<int>(rBox.mRgt); x++) {
            for (int y = static_cast<int>(rBox.mTop); y < static_cast<int>(rBox.mBot); y++) {
                const ktest::RGB p = tReader.At(x, y);
                tShowing += (std::abs(p.r - p.g) > 25 || std::abs(p.g - p.b) > 25) ? 1 : 0;
            }
        }
        EXPECT_EQ(tShowing, 0) << "button " << tButton;
    }
    // Beside the page (drawn from x 80, 1226 wide), between it and the backing's rim, only
    // the plain backing shows, dimmed: each column matches its own top pixel all the way
    // down, with no edge of a button poking out from under the page.
    const int cxBands[][2] = { { 24, 80 }, { 1307, 1342 } };
    for (const auto& rBand : cxBands) {
        int tOdd = 0;
        std::string tFirst;
        for (int x = rBand[0]; x < rBand[1]; x++) {
            const ktest::RGB tPlain = tReader.At(x, 40);
            for (int y = 40; y < 738; y++) {
                if (tReader.Near(x, y, tPlain, 6)) continue;
                if (tOdd++ == 0) tFirst = tReader.Near(x, y, tPlain, 6).message();
            }
        }
        EXPECT_EQ(tOdd, 0) << "beside the page from x " << rBand[0] << ": " << tFirst;
    }
}

// On the rows of the Save box (1067 to 1272), the panel's rim stands to the right of
// the box: the box lies inside the panel.
TEST_F(SampleTextScreens, TheOptionsSaveBoxStandsInsideThePanel)
{
    // The panel is wider than the engine's default texture limit, as a real display allows.
    ktest::ValueGuard<int> tMaxTexture{ BirchBitmap::xMaxTextureSize, 4096 };
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    ClickAt(20.0f, 20.0f);
    ASSERT_TRUE(rLevel->GetOptionsScreen()->IsActive());
    Ticks(TextLevOptions::cxFadeTicks);
    ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
    const ktest::RGB cxRim{ 138, 147, 184 };
    for (const int y : { 645, 675, 705 }) {
        int tRimRight = -1;
        for (int x = 1273; x < 1366 && tRimRight < 0; x++) {
            if (tReader.Near(x, y, cxRim, 4)) tRimRight = x;
        }
        EXPECT_GT(tRimRight, 1272) << "no rim right of the Save box on row " << y;
        int tRimLeft = -1;
        for (int x = 129; x >= 0 && tRimLeft < 0; x--) {
            if (tReader.Near(x, y, cxRim, 4)) tRimLeft = x;
        }
        EXPECT_GE(tRimLeft, 0) << "no rim left of the Endings box on row " << y;
    }
}

// The options page stands on an opaque field: over a log full of text, in the light
// look and the dark, the panel beside the options' own words shows the same pixels,
// nothing of the log, the side pane or the portrait behind it.
TEST_F(SampleTextScreens, NothingOfTheLevelShowsThroughTheOptionsPanel)
{
    ktest::ValueGuard<int> tMaxTexture{ BirchBitmap::xMaxTextureSize, 4096 };
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    for (int i = 0; i < 4; i++) Type("help");
    rLevel->SetDarkMode(false);
    ClickAt(20.0f, 20.0f);
    ASSERT_TRUE(rLevel->GetOptionsScreen()->IsActive());
    Ticks(TextLevOptions::cxFadeTicks);
    const auto tPanel = []() {
        ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
        std::vector<int> tPixels;
        for (int y = 130; y < 640; y += 2) {
            for (int x = 700; x < 1260; x += 2) {
                const ktest::RGB p = tReader.At(x, y);
                tPixels.push_back(p.r * 65536 + p.g * 256 + p.b);
            }
        }
        return tPixels;
    };
    const std::vector<int> tLight = tPanel();
    rLevel->SetDarkMode(true);
    EXPECT_EQ(tPanel(), tLight) << "the level behind shows through the panel";
    rLevel->SetDarkMode(false);
}

} // namespace
