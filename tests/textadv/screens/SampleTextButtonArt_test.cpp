// The sample text adventure's buttons as a player reads them: the navigation pad
// names each way, the zoom bar has its minus, plus and notches, the deck editor's
// three buttons carry their words, and the options panel holds its Save box.
#include "textadv/screens/SampleTextFixture.h"

#include <gtest/gtest.h>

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

TEST_F(SampleTextScreens, TheDeckEditorButtonsCarryTheirWords)
{
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    DeckEditor* rEditor = rLevel->GetDeckEditor();
    Type("deck");
    ASSERT_TRUE(rEditor->IsActive());
    Ticks(30);
    ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
    EXPECT_EQ(LettersOnButton(tReader, rEditor->GetButton(DeckEditor::cxButtonAccept).mRect), 4) << "SAVE";
    EXPECT_EQ(LettersOnButton(tReader, rEditor->GetButton(DeckEditor::cxButtonCancel).mRect), 6) << "CANCEL";
    EXPECT_EQ(LettersOnButton(tReader, rEditor->GetButton(DeckEditor::cxButtonDefaults).mRect), 5) << "RESET";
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

} // namespace
