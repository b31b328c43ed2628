// The sample text adventure's screens as a player meets them: its title loads the
// saved game, the options button opens the options screen whose return to the title
// replaces the level, its buttons carry their words, and the "deck" command opens
// the deck editor, whose Accept and help pages run the sample's scripts and whose
// panel hides the level below it; the right-hand panes show the portrait and the ways
// out of the room.
#include "textadv/screens/SampleTextFixture.h"

#include "textadv/level/LocalityCategory.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <gtest/gtest.h>

namespace {

using ktest::SampleTextScreens;
using ktest::SampleTextOptionsSave;
using ktest::LettersOnButton;

TEST_F(SampleTextScreens, TheTitleLoadsTheSavedGame)
{
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    ASSERT_TRUE(Run("gzTextVar.sRoom = 'Hilltop'\ngzTextVar.iMoves = 7\nTL_Save('Saves/TextAdventure.tls')"));

    ASSERT_TRUE(Run("LM_ExecuteScript('Data/TextAdventure/Title.lua')"));
    Tick();
    HollowRegentTitle* rTitle = HollowRegentTitle::Fetch();
    ASSERT_NE(rTitle, nullptr);
    ASSERT_TRUE(rTitle->AreResourcesReady());
    ClickTitleEntry(1);
    ASSERT_EQ(rTitle->GetCurrentMenu(), HollowRegentTitle::cxMenuLoadGame);
    int tRow = -1;
    for (int i = 0; i < rTitle->GetSaveCount() && i < 5; i++) {
        if (!strcmp(rTitle->GetSaveName(i), "TextAdventure")) tRow = i;
    }
    ASSERT_GE(tRow, 0);
    // File rows have no value column: their hit box is the 1-pixel text.
    ClickTitleEntry(HollowRegentTitle::cxFirstFileEntry + tRow);
    ASSERT_TRUE(rTitle->IsFadingOut());
    Ticks(HollowRegentTitle::cxFadeTicks + 1);

    rLevel = TextLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    ASSERT_TRUE(Run("gRoom = gzTextVar.sRoom\ngMoves = gzTextVar.iMoves"));
    EXPECT_EQ(LuaGlobal("gRoom"), "Hilltop");
    EXPECT_EQ(LuaGlobal("gMoves"), "7");
}

// The options button as a new player sees it, in both themes: a filled box over its
// click area at the top left of the map pane, with a light cog in it, not hidden
// under the map. The pixels are counted over the corner, whatever the frame's scale.
TEST_F(SampleTextScreens, TheOptionsButtonIsDrawnWhereItIsClicked)
{
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
    const ktest::RGB cxFill{ 120, 92, 64 };
    const ktest::RGB cxCog{ 242, 234, 214 };
    auto tCount = [&](const ktest::RGB& pColor, int pTop) {
        int tFound = 0;
        for (int y = pTop; y < 70; y++) {
            for (int x = 0; x < 70; x++) tFound += tReader.Near(x, y, pColor, 6) ? 1 : 0;
        }
        return tFound;
    };
    for (const bool tDark : { false, true }) {
        rLevel->SetDarkMode(tDark);
        tReader.Redraw();
        // Below the frame's own top edge, which has the fill's colour in the light theme.
        EXPECT_GT(tCount(cxFill, 8), 600) << "dark " << tDark << ": the button's face";
        // The cog: light pixels on the face's rows, between its left and right edges.
        int tCogRows = 0;
        for (int y = 8; y < 70; y++) {
            bool tFace = false, tCogAfterFace = false;
            for (int x = 0; x < 70; x++) {
                if (tReader.Near(x, y, cxFill, 6)) {
                    if (tCogAfterFace) {
                        tCogRows++;
                        break;
                    }
                    tFace = true;
                } else if (tFace && tReader.Near(x, y, cxCog, 6)) {
                    tCogAfterFace = true;
                }
            }
        }
        EXPECT_GT(tCogRows, 20) << "dark " << tDark << ": the cog on the face";
    }
    rLevel->SetDarkMode(false);
    ClickAt(27.0f, 25.0f);
    EXPECT_TRUE(rLevel->GetOptionsScreen()->IsActive());
}

TEST_F(SampleTextScreens, TheOptionsReturnToTheTitle)
{
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    TextLevOptions* rOptions = rLevel->GetOptionsScreen();
    ASSERT_TRUE(rOptions->AreResourcesReady());
    ClickAt(20.0f, 20.0f);
    ASSERT_TRUE(rOptions->IsActive());
    // Cancel, then open again and go back to the title behind the confirmation.
    ClickAt(900.0f, 680.0f);
    EXPECT_FALSE(rOptions->IsActive());
    ClickAt(20.0f, 20.0f);
    const TwoDimensionReal& rTitleRow = rOptions->GetOptionRow(TextLevOptions::cxRowTitle).mHitbox;
    ClickAt(300.0f, rTitleRow.mTop + 15.0f);
    ASSERT_TRUE(rOptions->IsConfirmationShown());
    ClickAt(800.0f, 380.0f);
    EXPECT_NE(HollowRegentTitle::Fetch(), nullptr);
    EXPECT_EQ(TextLevel::Fetch(), nullptr);
}

// The options' rows and descriptions in the sample's own face, so that a line is drawn
// as wide as the player reads it.
class SampleTextOptionsFace : public SampleTextScreens
{
protected:
    void RegisterLevelFonts() override
    {
        SampleTextScreens::RegisterLevelFonts();
        RegisterSampleLevelFonts();
        ASSERT_TRUE(Run("Font_SetProperty('Add Alias', 'Sans 16', 'Text Lev Options Main')"));
    }
    // The right end of the description under the rows: the last column of the band below
    // them whose light stands clear of the backing, dimmed or not.
    static int DescriptionEnd()
    {
        ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
        int tDark = 255;
        for (int y = 515; y < 600; y++) {
            for (int x = 200; x < 1200; x++) tDark = std::min(tDark, static_cast<int>(tReader.At(x, y).g));
        }
        int tEnd = -1;
        for (int y = 515; y < 600; y++) {
            for (int x = 200; x < 1200; x++) {
                if (tReader.At(x, y).g > tDark * 3 / 2 + 20) tEnd = std::max(tEnd, x);
            }
        }
        return tEnd;
    }
    // The description's line is drawn over whole images of the canvas' width.
    ktest::ValueGuard<int> mMaxTexture{ BirchBitmap::xMaxTextureSize, 4096 };
};

// The description under the options' rows is the one of the row the pointer is on, even
// when the pointer comes to a row and clicks it at once: "Back to Title Screen" clicked
// straight after the Exit Game question was answered No shows its own description under
// its question, not Exit Game's.
TEST_F(SampleTextOptionsFace, TheDescriptionFollowsTheRowThePointerClicks)
{
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    TextLevOptions* rOptions = rLevel->GetOptionsScreen();
    ASSERT_TRUE(rOptions->AreResourcesReady());
    ClickAt(20.0f, 20.0f);
    ASSERT_TRUE(rOptions->IsActive());
    Ticks(TextLevOptions::cxFadeTicks);
    const float tTitleY = rOptions->GetOptionRow(TextLevOptions::cxRowTitle).mHitbox.mTop + 15.0f;
    const float tQuitY = rOptions->GetOptionRow(TextLevOptions::cxRowQuit).mHitbox.mTop + 15.0f;
    // The two rows' descriptions as the pointer resting on each shows them.
    MouseTo(300.0f, tTitleY);
    Ticks(2);
    const int tTitleEnd = DescriptionEnd();
    MouseTo(300.0f, tQuitY);
    Ticks(2);
    const int tQuitEnd = DescriptionEnd();
    ASSERT_GT(tTitleEnd, 0);
    ASSERT_GT(std::abs(tTitleEnd - tQuitEnd), 20) << "the two descriptions end alike";

    // Exit Game, answered No: the pointer rests on the No, over the Exit Game row.
    ClickAt(300.0f, tQuitY);
    ASSERT_TRUE(rOptions->IsConfirmationShown());
    ClickAt(540.0f, 380.0f);
    ASSERT_FALSE(rOptions->IsConfirmationShown());
    ASSERT_TRUE(rOptions->IsActive());
    // Then straight to Back to Title Screen and a click there.
    ClickAt(300.0f, tTitleY);
    ASSERT_TRUE(rOptions->IsConfirmationShown());
    EXPECT_EQ(rOptions->GetConfirmKind(), TextLevOptions::cxConfirmTitle);
    Ticks(TextLevOptions::cxConfirmTicks);
    EXPECT_NEAR(DescriptionEnd(), tTitleEnd, 3) << "the description under the question is another row's";
}

// The sample stores no endings of its own: its endings page opens with every row locked,
// never with titles read out of an option it never set. A locked row under the mouse
// says why it cannot be chosen, and a click on it leaves the page open.
TEST_F(SampleTextScreens, TheEndingsPageOfTheSampleShowsEveryEndingLocked)
{
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    TextLevOptions* rOptions = rLevel->GetOptionsScreen();
    ASSERT_TRUE(rOptions->AreResourcesReady());
    ClickAt(20.0f, 20.0f);
    ASSERT_TRUE(rOptions->IsActive());
    ClickAt(215.0f, 685.0f);
    ASSERT_TRUE(rOptions->IsEndingsPage());
    const char* const cxWhy[2] = { "This ending has not been reached yet.",
                                   "Reach it in play to unlock it here and replay it." };
    for (int i = 0; i < TextLevOptions::cxEndingRows; i++) {
        const TLO_Option_Pack& rRow = rOptions->GetEndingRow(i);
        EXPECT_STREQ(rRow.mName, "Ending Locked") << i;
        EXPECT_STREQ(rRow.mRow.mDescriptions[0], cxWhy[0]) << i;
        EXPECT_STREQ(rRow.mRow.mDescriptions[1], cxWhy[1]) << i;
        MouseTo(rRow.mHitbox.mLft + 100.0f, rRow.mHitbox.mTop + 15.0f);
        Tick();
        EXPECT_EQ(rOptions->GetHighlight(), i) << "the lines of the row under the mouse are shown";
    }
    ClickAt(250.0f, rOptions->GetEndingRow(0).mHitbox.mTop + 15.0f);
    EXPECT_TRUE(rOptions->IsEndingsPage());
    EXPECT_TRUE(rOptions->IsActive());
}

// The sample's story reaches no ending, and the game says so where a player looks for
// what can be done: the help names the endings page and says why it stays locked.
TEST_F(SampleTextScreens, TheHelpSaysTheSampleReachesNoEnding)
{
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    const int tBefore = rLevel->GetTextLog()->GetListSize();
    Type("help");
    Ticks(10);
    std::string tAnswer;
    BirchLinkedList* rLog = rLevel->GetTextLog();
    for (int i = rLog->GetListSize() - tBefore - 1; i >= 0; i--) {
        const TextPack* rLine = static_cast<const TextPack*>(rLog->GetElementBySlot(i));
        if (rLine->mText) tAnswer += std::string(rLine->mText) + " ";
    }
    // The lines as one text, however the pane wrapped it.
    for (size_t tAt = tAnswer.find("  "); tAt != std::string::npos; tAt = tAnswer.find("  ")) tAnswer.erase(tAt, 1);
    EXPECT_NE(tAnswer.find("Endings page"), std::string::npos) << tAnswer;
    EXPECT_NE(tAnswer.find("reaches none of them, so all fifteen stay locked."), std::string::npos) << tAnswer;
}

TEST_F(SampleTextScreens, TheOptionButtonsCarryTheirWords)
{
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    TextLevOptions* rOptions = rLevel->GetOptionsScreen();
    ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
    ClickAt(20.0f, 20.0f);
    ASSERT_TRUE(rOptions->IsActive());
    Ticks(TextLevOptions::cxFadeTicks);
    struct Case
    {
        const char* mWord;
        TwoDimensionReal mBox;
        int mLetters;
    };
    std::vector<Case> tCases = { { "Save", {}, 4 }, { "Cancel", {}, 6 }, { "Endings", {}, 7 } };
    // As drawn: Save and Cancel the same size on one row, Endings on it at the left.
    tCases[0].mBox.SetWH(1086.0f, 657.0f, 168.0f, 55.0f);
    tCases[1].mBox.SetWH(886.0f, 657.0f, 168.0f, 55.0f);
    tCases[2].mBox.SetWH(130.0f, 657.0f, 172.0f, 55.0f);
    for (const Case& rCase : tCases) EXPECT_EQ(LettersOnButton(tReader, rCase.mBox), rCase.mLetters) << rCase.mWord;

    // The confirmation's No and Yes.
    const TwoDimensionReal& rTitleRow = rOptions->GetOptionRow(TextLevOptions::cxRowTitle).mHitbox;
    ClickAt(300.0f, rTitleRow.mTop + 15.0f);
    ASSERT_TRUE(rOptions->IsConfirmationShown());
    Ticks(TextLevOptions::cxConfirmTicks);
    tReader.Redraw();
    TwoDimensionReal tNo, tYes;
    tNo.SetWH(470.0f, 354.0f, 159.0f, 56.0f);
    tYes.SetWH(737.0f, 354.0f, 159.0f, 56.0f);
    EXPECT_EQ(LettersOnButton(tReader, tNo), 2);
    EXPECT_EQ(LettersOnButton(tReader, tYes), 3);
    ClickAt(500.0f, 380.0f);
    EXPECT_FALSE(rOptions->IsConfirmationShown());

    // The endings page's Back, where Endings was.
    ClickAt(200.0f, 680.0f);
    ASSERT_TRUE(rOptions->IsEndingsPage());
    Ticks(TextLevOptions::cxFadeTicks);
    tReader.Redraw();
    EXPECT_EQ(LettersOnButton(tReader, tCases[2].mBox), 4) << "Back";
}

TEST_F(SampleTextOptionsSave, SavingWithoutTouchingTheResolutionKeepsTheWindowSize)
{
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    TextLevOptions* rOptions = rLevel->GetOptionsScreen();
    int tActive = -1;
    const DisplayModePack tMode = mDisplay->GetActiveDisplayMode(tActive);
    ASSERT_NE(tMode.mWidth, 1024) << "the display's mode must differ from the window for this check";

    // Open, lower the music a notch so there is something to save, and save.
    ClickAt(20.0f, 20.0f);
    ASSERT_TRUE(rOptions->IsActive());
    const TwoDimensionReal& rMusic = rOptions->GetOptionRow(TextLevOptions::cxRowMusic).mHitbox;
    MouseTo(300.0f, rMusic.mTop + 15.0f);
    Dispatch(MouseEvent(true, 3));
    Tick();
    Dispatch(MouseEvent(false, 3));
    Tick();
    ClickAt(1100.0f, 680.0f);
    ASSERT_FALSE(rOptions->IsActive());

    const std::string tWritten = WrittenConfig();
    EXPECT_NE(tWritten.find("\"WinSizeX\", \"1024\""), std::string::npos) << tWritten;
    EXPECT_NE(tWritten.find("\"WinSizeY\", \"768\""), std::string::npos) << tWritten;
    EXPECT_EQ(mValues["WinSizeX"], 1024);
    EXPECT_EQ(Global::Shared()->gWindowWidth, 1024);

    // A resolution the player picks is applied and kept.
    if (mDisplay->GetTotalDisplayModes() > 1) {
        ClickAt(20.0f, 20.0f);
        const TwoDimensionReal& rResolution = rOptions->GetOptionRow(TextLevOptions::cxRowResolution).mHitbox;
        ClickAt(300.0f, rResolution.mTop + 15.0f);
        ClickAt(1100.0f, 680.0f);
        const DisplayModePack tPicked = mDisplay->GetActiveDisplayMode(tActive);
        EXPECT_EQ(mValues["WinSizeX"], tPicked.mWidth);
    }
}

TEST_F(SampleTextScreens, TheDeckCommandOpensTheDeckEditor)
{
    DeckEditor* rEditor = LaunchToDeckEditor();
    ASSERT_NE(rEditor, nullptr);
    EXPECT_EQ(rEditor->GetDeckSize(), 24);

    // A help page for the water cards, closed by the next click.
    ClickIn(rEditor->GetButton(24).mRect);
    ASSERT_TRUE(rEditor->IsHelpMode());
    EXPECT_STREQ(rEditor->GetHelpHeader(), "Water Cards");
    ClickAt(10.0f, 10.0f);
    EXPECT_FALSE(rEditor->IsHelpMode());

    ClickIn(rEditor->GetButton(3).mRect);
    ClickIn(rEditor->GetButton(DeckEditor::cxButtonAccept).mRect);
    EXPECT_FALSE(rEditor->IsActive());
    EXPECT_EQ(NewestLine(), "Your deck now holds 25 cards.");
    ASSERT_TRUE(Run("gWater = gzTextVar.zDeck[1]"));
    EXPECT_EQ(LuaGlobal("gWater"), "4");
}

// Cancel puts back the counts the editor opened with, so the next opening and the
// next card fight see the deck as it was.
TEST_F(SampleTextScreens, TheDeckEditorsCancelKeepsTheDeckAsItWas)
{
    DeckEditor* rEditor = LaunchToDeckEditor();
    ASSERT_NE(rEditor, nullptr);
    ASSERT_EQ(rEditor->GetDeckSize(), 24);
    for (const int tButton : { 3, 3, 4 + 2 * 6 }) {
        ClickIn(rEditor->GetButton(tButton).mRect);
    }
    ASSERT_EQ(rEditor->GetDeckSize(), 25);
    ClickIn(rEditor->GetButton(DeckEditor::cxButtonCancel).mRect);
    EXPECT_FALSE(rEditor->IsActive());
    EXPECT_EQ(rEditor->GetDeckSize(), 24);
    ASSERT_TRUE(Run("gWater = TL_GetProperty('Deck Card Count', 0)\ngAttack = TL_GetProperty('Deck Card Count', 6)"));
    EXPECT_EQ(LuaGlobal("gWater"), "3");
    EXPECT_EQ(LuaGlobal("gAttack"), "4");

    Type("deck");
    ASSERT_TRUE(rEditor->IsActive());
    EXPECT_EQ(rEditor->GetDeckSize(), 24);
    EXPECT_EQ(rEditor->GetHand(0).mCount, 3);
}

// RESET puts the starting deck back and closes the editor at once; the log says what
// the deck now is, where the player reads it once the editor has gone.
TEST_F(SampleTextScreens, TheDeckEditorsResetSaysWhatItDid)
{
    DeckEditor* rEditor = LaunchToDeckEditor();
    ASSERT_NE(rEditor, nullptr);
    TextLevel* rLevel = TextLevel::Fetch();
    for (const int tButton : { 3, 3 }) {
        ClickIn(rEditor->GetButton(tButton).mRect);
    }
    ASSERT_EQ(rEditor->GetDeckSize(), 26);
    ClickIn(rEditor->GetButton(DeckEditor::cxButtonDefaults).mRect);
    Ticks(DeckEditor::cxFadeTicks);
    EXPECT_FALSE(rEditor->IsActive());
    EXPECT_EQ(rEditor->GetDeckSize(), 24);
    const TextPack* rShown = static_cast<const TextPack*>(rLevel->GetTextLog()->GetHead());
    ASSERT_NE(rShown, nullptr);
    EXPECT_EQ(std::string(rShown->mText), "Your deck is reset to the 24 cards you started with.");
    EXPECT_GE(rShown->mRevealTimer, 0) << "the line is not shown";
    ASSERT_TRUE(Run("gWater = gzTextVar.zDeck[1]"));
    EXPECT_EQ(LuaGlobal("gWater"), "3");
}

// Each kind's "-" and "+" stand at the two ends of the row of cards they change: along
// the row, across the cards' middle, the first card starts at the "-" and the last place
// (lit or not) ends close before the "+", so no stretch of bare panel parts them.
TEST_F(SampleTextScreens, EachKindsMinusAndPlusStandAtTheEndsOfItsCardRow)
{
    ktest::ValueGuard<int> tMaxTexture{ BirchBitmap::xMaxTextureSize, 4096 };
    DeckEditor* rEditor = LaunchToDeckEditor();
    ASSERT_NE(rEditor, nullptr);
    Ticks(DeckEditor::cxFadeTicks);
    ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
    const ktest::RGB cxPanel{ 26, 31, 46 };
    for (int h = 0; h < 10; h++) {
        const DeckEditor::Hand& rHand = rEditor->GetHand(h);
        SCOPED_TRACE(rHand.mName);
        const TwoDimensionReal& rPlus = rEditor->GetButton(DeckEditor::cxFirstHandButton + 2 * h).mRect;
        const TwoDimensionReal& rMinus = rEditor->GetButton(DeckEditor::cxFirstHandButton + 2 * h + 1).mRect;
        const int y = static_cast<int>(rHand.mRect.mTop) + 10 + ((h == 8 || h == 9) ? 17 : 0);
        int tFirst = -1, tLast = -1;
        for (int x = static_cast<int>(rMinus.mRgt) + 1; x < static_cast<int>(rPlus.mLft); x++) {
            if (tReader.Near(x, y, cxPanel, 12)) continue;
            if (tFirst < 0) tFirst = x;
            tLast = x;
        }
        ASSERT_GE(tFirst, 0) << "no cards between the buttons";
        EXPECT_LE(tFirst - static_cast<int>(rMinus.mRgt), 12) << "bare panel after the -";
        EXPECT_LE(static_cast<int>(rPlus.mLft) - tLast, 40) << "bare panel before the +";
    }
}

// Over the whole of the editor's panel the player sees only the editor: the level
// below it, its log, map and frame, changes with the theme, and nothing of that
// change may come through between the card rows.
TEST_F(SampleTextScreens, TheDeckEditorHidesTheLevelBelowItsPanel)
{
    ktest::ValueGuard<int> tMaxTexture{ BirchBitmap::xMaxTextureSize, 4096 };
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    for (const char* rCommand : { "look", "help", "wait" }) Type(rCommand);
    DeckEditor* rEditor = rLevel->GetDeckEditor();
    ASSERT_TRUE(rEditor->AreResourcesReady());
    Type("deck");
    ASSERT_TRUE(rEditor->IsActive());
    Ticks(DeckEditor::cxFadeTicks);
    ktest::PieceReader tLight([]() { TextLevel::Fetch()->Render(); });
    ktest::PieceReader tDark([]() { TextLevel::Fetch()->Render(); });
    rLevel->SetDarkMode(false);
    // The reader draws a piece when it is first read: every piece now, in the light theme.
    for (int x = 0; x < 1366; x += ktest::PieceReader::cxPiece) {
        for (int y = 0; y < 768; y += ktest::PieceReader::cxPiece) tLight.At(x, y);
    }
    rLevel->SetDarkMode(true);
    int tShowing = 0;
    std::string tFirst;
    for (int y = 24; y < 743; y += 3) {
        for (int x = 24; x < 1342; x += 3) {
            const ktest::RGB tA = tLight.At(x, y);
            const ktest::RGB tB = tDark.At(x, y);
            if (std::abs(tA.r - tB.r) + std::abs(tA.g - tB.g) + std::abs(tA.b - tB.b) <= 3) continue;
            if (tShowing++ == 0) tFirst = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    }
    EXPECT_EQ(tShowing, 0) << "the level shows through the editor, first at " << tFirst;
}

// The sample with the text level's own faces, for the panes' words as drawn.
class SampleTextPanes : public SampleTextScreens
{
protected:
    void RegisterLevelFonts() override { RegisterSampleLevelFonts(); }

    // Pixels of the pane within this many steps of the colour.
    static int CountNear(ktest::PieceReader& rReader, const TwoDimensionReal& pPane, const ktest::RGB& pColor, int pSlack)
    {
        int tCount = 0;
        for (int y = static_cast<int>(pPane.mTop); y < static_cast<int>(pPane.mBot); y++) {
            for (int x = static_cast<int>(pPane.mLft); x < static_cast<int>(pPane.mRgt); x++) {
                const ktest::RGB tPixel = rReader.At(x, y);
                if (std::abs(tPixel.r - pColor.r) <= pSlack && std::abs(tPixel.g - pColor.g) <= pSlack &&
                    std::abs(tPixel.b - pColor.b) <= pSlack) tCount++;
            }
        }
        return tCount;
    }
};

// The right-hand panes: the portrait shows the wanderer's face, and on the hilltop the
// owl's yellow eyes; the pane below lists the ways out of the room and the commands,
// in words on the pane, and a click on a way walks it.
TEST_F(SampleTextPanes, TheRightHandPanesShowThePortraitAndTheWaysOut)
{
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    Ticks(20);
    ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
    TwoDimensionReal tPortraitPane;
    tPortraitPane.SetWH(982.0f, 3.0f, 382.0f, 450.0f);
    const ktest::RGB cxFace{ 232, 192, 150 };
    EXPECT_GT(CountNear(tReader, tPortraitPane, cxFace, 4), 500) << "the wanderer's face";

    // The list: its words on the pane, the first way on its second row.
    const TwoDimensionReal tList = rLevel->GetLocalityWindow();
    const ktest::RGB cxPane{ 242, 234, 214 };
    int tInk = 0;
    for (int y = static_cast<int>(tList.mTop); y < static_cast<int>(tList.mBot); y++) {
        for (int x = static_cast<int>(tList.mLft); x < static_cast<int>(tList.mRgt) - 30; x++) {
            if (!tReader.Near(x, y, cxPane, 40)) tInk++;
        }
    }
    EXPECT_GT(tInk, 300) << "words in the lower-right pane";
    const char* const cxRows[] = { "Ways", "north", "east", "Commands", "look", "wait", "think", "fight", "cards", "quick cards" };
    for (int i = 0; i < 10; i++) {
        const LocalityCategory* rRow = rLevel->GetNthCategory(i);
        ASSERT_NE(rRow, nullptr) << cxRows[i];
        EXPECT_STREQ(rRow->mName, cxRows[i]);
    }

    const float tLine = static_cast<float>(mLibrary->GetFont("Text Level Medium")->GetTextHeight());
    ClickAt(tList.mLft + 40.0f, tList.mTop + tLine * 1.5f);
    Ticks(20);
    EXPECT_EQ(NewestLine(), "You climb the path to the hilltop.");
    ASSERT_NE(rLevel->GetNthCategory(1), nullptr);
    EXPECT_STREQ(rLevel->GetNthCategory(1)->mName, "south") << "the hilltop's ways";
    tReader.Redraw();
    const ktest::RGB cxOwlEyes{ 242, 200, 40 };
    EXPECT_GT(CountNear(tReader, tPortraitPane, cxOwlEyes, 4), 200) << "the owl's eyes";
}

// Relative luminance of an sRGB colour, and the contrast ratio of two luminances.
double Luminance(const ktest::RGB& pColor)
{
    const auto tLinear = [](int pChannel) {
        const double tValue = pChannel / 255.0;
        return tValue <= 0.03928 ? tValue / 12.92 : std::pow((tValue + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * tLinear(pColor.r) + 0.7152 * tLinear(pColor.g) + 0.0722 * tLinear(pColor.b);
}
double Contrast(double pLighter, double pDarker)
{
    return (pLighter + 0.05) / (pDarker + 0.05);
}
double ContrastWithWhite(const ktest::RGB& pColor)
{
    return Contrast(1.0, Luminance(pColor));
}

// In the meadow the west, up, south and down buttons have no way behind them and are
// dimmed. In either theme each one's letter still stands out from its button's face
// at least 3:1, yet is dimmer than the letter of a lit button, so it reads as off.
TEST_F(SampleTextScreens, DimmedNavigationButtonsKeepReadableLettersInBothThemes)
{
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
    // Button i stands in a 3 x 3 block of 48-pixel squares above the map pane's foot.
    struct Button
    {
        const char* mName;
        int mIndex;
    };
    // The letter is the pixel that stands out most from the face, light or dark.
    const auto tLetterAndFace = [&tReader](int pIndex) {
        const int tLft = 2 + 48 * (pIndex % 3);
        const int tTop = 400 - 48 * (3 - pIndex / 3);
        const double tFace = Luminance(tReader.At(tLft + 5, tTop + 5));
        double tLetter = tFace;
        for (int y = tTop + 10; y < tTop + 38; y++) {
            for (int x = tLft + 10; x < tLft + 38; x++) {
                const double tHere = Luminance(tReader.At(x, y));
                if (std::fabs(tHere - tFace) > std::fabs(tLetter - tFace)) tLetter = tHere;
            }
        }
        return std::make_pair(tLetter, tFace);
    };
    const auto tRatio = [](double pA, double pB) { return Contrast(std::max(pA, pB), std::min(pA, pB)); };
    for (const bool tDark : { false, true }) {
        SCOPED_TRACE(tDark ? "dark" : "light");
        rLevel->SetDarkMode(tDark);
        tReader.Redraw();
        const auto [tLitLetter, tLitFace] = tLetterAndFace(1);
        ASSERT_GE(tRatio(tLitLetter, tLitFace), 3.0) << "the lit north button";
        for (const Button& rButton : { Button{ "west", 3 }, Button{ "up", 2 }, Button{ "south", 7 }, Button{ "down", 8 } }) {
            SCOPED_TRACE(rButton.mName);
            const auto [tLetter, tFace] = tLetterAndFace(rButton.mIndex);
            EXPECT_GE(tRatio(tLetter, tFace), 3.0);
            EXPECT_LT(tLetter, tLitLetter * 0.8) << "it does not look off";
        }
    }
}

// The bonus texts stand in white at (915..1200, 150..470): everywhere over the pane
// that holds them but its help marks, the editor's backing is dark enough under white
// to read, in both themes of the level below it.
TEST_F(SampleTextScreens, TheDeckEditorsBonusPaneIsDarkUnderItsWhiteText)
{
    // The backing is as wide as the canvas: uploaded whole.
    ktest::ValueGuard<int> tMaxTexture{ BirchBitmap::xMaxTextureSize, 4096 };
    DeckEditor* rEditor = LaunchToDeckEditor();
    ASSERT_NE(rEditor, nullptr);
    TextLevel* rLevel = TextLevel::Fetch();
    Ticks(DeckEditor::cxFadeTicks);
    ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
    for (const bool tDark : { false, true }) {
        rLevel->SetDarkMode(tDark);
        tReader.Redraw();
        // The editor's own buttons (its help marks) stand in the pane with their own faces.
        const auto OnAButton = [rEditor](int pX, int pY) {
            for (int b = 0; b < DeckEditor::cxButtons; b++) {
                if (rEditor->GetButton(b).mRect.IsPointWithin(static_cast<float>(pX), static_cast<float>(pY))) return true;
            }
            return false;
        };
        double tWorst = 21.0;
        for (int y = 124; y < 496; y += 3) {
            for (int x = 894; x < 1236; x += 3) {
                if (!OnAButton(x, y)) tWorst = std::min(tWorst, ContrastWithWhite(tReader.At(x, y)));
            }
        }
        EXPECT_GE(tWorst, 7.0) << (tDark ? "dark" : "light") << " theme";
    }
}

} // namespace
