// The text level's screen drawn and read back: the frame in both modes, the
// navigation buttons and zoom bar by flags, the text log's rows, scroll, positioned
// rows and prompt, the portrait fit, the locality scrollbar and each pane's mask.
#include "TextLevelDrawFixture.h"

#include "core/base/BirchLinkedList.h"
#include "menus/dialogue/WorldDialogue.h"
#include "textadv/level/LocalityCategory.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

using ktest::RGB;

class TextLevelRender : public ktest::TextLevelDrawTest
{
protected:
    // A log line, newest first, already revealed.
    void Line(const std::string& pText, int pTimer = 10)
    {
        TextPack* nLine = static_cast<TextPack*>(malloc(sizeof(TextPack)));
        nLine->Initialize();
        nLine->mText = strdup(pText.c_str());
        nLine->mRevealTimer = pTimer;
        mLevel->GetTextLog()->AddElementAsHead("X", nLine, TextPack::DeleteThis);
    }
    void ScrollText(int pLines)
    {
        MoveMouse(100, 500, 0);
        Tick();
        MoveMouse(100, 500, pLines);
        Tick();
        ASSERT_EQ(mLevel->GetTextScroll(), pLines);
    }
    bool IsText(int pX, int pY) { return Near(pX, pY, { 0, 0, 0 }, 20); }
};

TEST_F(TextLevelRender, DarkModeSwapsTheFrameAndTurnsTheLogWhite)
{
    Build();
    Line("abc");
    EXPECT_TRUE(Near(975, 200, cxFrame));
    EXPECT_TRUE(Near(20, 690, { 0, 0, 0 }));
    EXPECT_TRUE(Near(60, 690, cxFrame));
    mLevel->SetDarkMode(true);
    Redraw();
    EXPECT_TRUE(Near(975, 200, cxFrameDark));
    EXPECT_TRUE(Near(20, 690, { 255, 255, 255 }));
    EXPECT_TRUE(Near(60, 690, cxFrameDark));
}

TEST_F(TextLevelRender, NavigationFlagsLightTheirButtonsAndBit0x200HidesThemAndTheZoomBar)
{
    Build();
    mLevel->SetNavFlags(0x0003);
    // A button with no way behind it is greyed, opaque.
    const RGB tDim = Over(cxNavigation, { 0, 0, 0 }, 0.65f);
    // Buttons sit 48 apart in three rows above the pane's bottom: look, north, up / west, wait, east / ...
    EXPECT_TRUE(Near(20, 270, cxNavigation));        // look
    EXPECT_TRUE(Near(70, 270, cxNavigation));        // north
    EXPECT_TRUE(Near(120, 270, tDim));               // up
    EXPECT_TRUE(Near(20, 320, tDim));                // west
    EXPECT_TRUE(Near(120, 370, tDim));               // down
    EXPECT_TRUE(Near(835, 380, { 0, 0, 255 }));      // zoom bar
    EXPECT_TRUE(Near(899, 382, { 255, 0, 255 }));    // tick at zoom index 4: 848 + 48
    mLevel->SetNavFlags(0x0203);
    Redraw();
    EXPECT_TRUE(Near(20, 270, cxFrame));
    EXPECT_TRUE(Near(120, 370, cxFrame));
    EXPECT_TRUE(Near(835, 380, cxFrame));
}

TEST_F(TextLevelRender, ZoomTickMovesWithTheZoomIndex)
{
    Build();
    mLevel->SetZoomIndex(8);
    EXPECT_TRUE(Near(850, 382, { 255, 0, 255 }));
    mLevel->SetZoomIndex(0);
    Redraw();
    EXPECT_TRUE(Near(850, 382, { 0, 0, 255 }));
    EXPECT_TRUE(Near(946, 382, { 255, 0, 255 }));
}

TEST_F(TextLevelRender, ScrollSkipsTheNewestLinesAndRaisesTheThumb)
{
    Build();
    // Line k (1 = oldest) is k characters long, so a row's width tells which line it is.
    for (int k = 1; k <= 40; k++) Line(std::string(static_cast<size_t>(k), 'x'));
    EXPECT_TRUE(IsText(15 + 10 * 40 - 5, 690));
    EXPECT_TRUE(Near(959, 715, cxThumb));
    ScrollText(10);
    Redraw();
    // The newest shown line is the 30th, 300 pixels wide; scrolled back, it stands a row
    // above the command line's, which stays free.
    EXPECT_TRUE(IsText(15 + 300 - 5, 670));
    EXPECT_FALSE(IsText(15 + 300 + 5, 670));
    EXPECT_TRUE(IsText(15 + 290 - 5, 650));
    EXPECT_FALSE(IsText(15 + 300 - 5, 685));
    // Thirteen rows fit above the free one, so the log scrolls back 27 lines at most,
    // until its oldest line is the top one shown; 10 of them raise the thumb's bottom by
    // 10 / 27 of the 270 pixels it travels, from 728 to 628.
    EXPECT_TRUE(Near(959, 620, cxThumb));
    EXPECT_TRUE(Near(959, 598, cxThumb));
    EXPECT_FALSE(Near(959, 630, cxThumb));
    EXPECT_FALSE(Near(959, 590, cxThumb));
}

TEST_F(TextLevelRender, PositionedRowSharesTheRowOfTheNextOlderLine)
{
    Build();
    Line("zz");
    Line("[POS:300]ab");
    Line("yy");
    EXPECT_TRUE(IsText(20, 690));      // "yy", newest
    EXPECT_TRUE(IsText(305, 670));     // "ab" at x 300 ...
    EXPECT_TRUE(IsText(315, 670));
    EXPECT_FALSE(IsText(325, 670));
    EXPECT_TRUE(IsText(20, 670));      // ... on the row of "zz"
    EXPECT_FALSE(IsText(20, 650));
}

TEST_F(TextLevelRender, ShortPositionedLinesDrawNoText)
{
    Build();
    for (const char* rText : { "[POS:", "[pos:30", "[POS:300]" }) {
        // Letters lie past the line's end, where a read from its tenth character would find them.
        char* tBuffer = static_cast<char*>(malloc(32));
        memset(tBuffer, 'x', 31);
        tBuffer[31] = '\0';
        memcpy(tBuffer, rText, strlen(rText) + 1);
        Line("");
        TextPack* rLine = static_cast<TextPack*>(mLevel->GetTextLog()->GetHead());
        free(rLine->mText);
        rLine->mText = tBuffer;
        Redraw();
        for (int x = 5; x < 400; x += 10) EXPECT_FALSE(IsText(x, 690)) << rText << " at " << x;
    }
}

TEST_F(TextLevelRender, PromptAndKeyWaitShowOnlyWithoutPendingLines)
{
    Build();
    const RGB cxRed{ 255, 0, 0 };
    mLevel->GetCommandEntry()->SetString("go");
    EXPECT_TRUE(IsText(20, 710));   // "> go", 40 pixels
    EXPECT_TRUE(IsText(50, 710));
    EXPECT_TRUE(Near(60, 710, cxFrame));
    Line("waiting", -1);
    Redraw();
    EXPECT_TRUE(Near(20, 710, cxFrame));

    mLevel->GetTextLog()->ClearList();
    mLevel->RegisterBlocker();
    mLevel->HandleEvents(false);
    ASSERT_FALSE(mLevel->CanRunInstructions());
    Redraw();
    EXPECT_TRUE(Near(20, 710, cxRed));
    EXPECT_TRUE(Near(280, 710, cxRed));
    Line("waiting", -1);
    Redraw();
    EXPECT_TRUE(Near(20, 710, cxFrame));
}

TEST_F(TextLevelRender, PortraitIsFittedAndCentredInItsPane)
{
    Solid("Root/Images/Test/Portraits/Tall", 600, 900, { 0, 128, 0 });
    Build();
    mLevel->SetDefaultImage("Tall", "Root/Images/Test/Portraits/Tall", 0);
    mLevel->HandleEvents(false);
    // 600 x 900 at scale 0.5 is 300 x 450 around (1173, 228): x 1023 to 1323.
    EXPECT_TRUE(Near(1026, 228, { 0, 128, 0 }));
    EXPECT_TRUE(Near(1320, 228, { 0, 128, 0 }));
    EXPECT_TRUE(Near(1019, 228, cxFrame));
    EXPECT_TRUE(Near(1327, 228, cxFrame));
}

TEST_F(TextLevelRender, InfoBlockFollowsTheCombatTypeAndStorageLinesAlignRight)
{
    Solid("Root/Images/Test/Portraits/Small", 40, 40, { 0, 128, 0 });
    Build();
    mLevel->SetDefaultImage("Small", "Root/Images/Test/Portraits/Small", 0);
    mLevel->HandleEvents(false);
    mLevel->SetPlayerStats(3, 6, 5, 2, nullptr);
    mLevel->SetStorageLine(1, "abc");
    // Word cards: hearts at half size from (990, 15), one per two hit points.
    mLevel->SetCombatType(2);
    EXPECT_TRUE(Near(998, 23, { 255, 0, 0 }));
    EXPECT_TRUE(Near(1014, 23, { 255, 128, 0 }));
    EXPECT_TRUE(Near(1030, 23, { 0, 0, 0 }));
    EXPECT_TRUE(Near(1042, 23, cxFrame));
    EXPECT_TRUE(IsText(1345, 15));
    EXPECT_TRUE(Near(1315, 15, cxFrame));
    // Typing: three text rows push the storage line three rows down.
    mLevel->SetCombatType(1);
    Redraw();
    EXPECT_TRUE(IsText(994, 10));
    EXPECT_TRUE(IsText(1345, 8 + 60 + 7));
    EXPECT_TRUE(Near(1345, 15, cxFrame));
    mLevel->SetHideStatsFlag(true);
    Redraw();
    EXPECT_TRUE(Near(994, 10, cxFrame));
    EXPECT_TRUE(IsText(1345, 15));
}

TEST_F(TextLevelRender, PopupRowsSitOnTheirCardWithTheHighlightInverted)
{
    Build();
    MoveMouse(500, 500);
    Tick();
    mLevel->RegisterPopupCommand("Take", "take");
    mLevel->RegisterPopupCommand("Look", "look");
    mLevel->ComputePopupWindowDimensions();
    ASSERT_GT(mLevel->GetPopupRect().mLft, 400.0f);
    const TwoDimensionReal& rRect = mLevel->GetPopupRect();
    const int tLft = static_cast<int>(rRect.mLft);
    const int tTop = static_cast<int>(rRect.mTop);
    EXPECT_TRUE(Near(tLft + 2, tTop + 2, { 255, 255, 0 }));
    EXPECT_TRUE(IsText(tLft + 8, tTop + 5));
    EXPECT_TRUE(IsText(tLft + 8, tTop + 25));
    EXPECT_TRUE(Near(tLft + 49, tTop + 10, { 255, 255, 0 }));
    // Hovering the first row puts it on a black bar in white.
    MoveMouse(tLft + 10, tTop + 5);
    Tick();
    ASSERT_EQ(mLevel->GetPopupHighlight(), 0);
    Redraw();
    EXPECT_TRUE(Near(tLft + 8, tTop + 5, { 255, 255, 255 }));
    EXPECT_TRUE(Near(tLft + 47, tTop + 5, { 0, 0, 0 }));
    EXPECT_TRUE(Near(tLft + 47, tTop + 30, { 255, 255, 0 }));
}

TEST_F(TextLevelRender, LocalityScrollbarShowsInIconModeFromTwelveRows)
{
    Build();
    mLevel->SetLocalityIconMode(true);
    mLevel->RegisterLocalityToBaseAsList("Things", nullptr, nullptr);
    for (int i = 0; i < 10; i++) mLevel->RegisterLocalityToSub(("Thing" + std::to_string(i)).c_str(), "Things", "INSTANT", 0);
    mLevel->SetLocalityOpen("Things", true);
    ASSERT_EQ(mLevel->ComputeVisibleLocalityEntries(), 11);
    EXPECT_TRUE(Near(1340, 495, cxFrame));
    mLevel->RegisterLocalityToSub("Thing10", "Things", "INSTANT", 0);
    ASSERT_EQ(mLevel->ComputeVisibleLocalityEntries(), 12);
    Redraw();
    EXPECT_TRUE(Near(1340, 495, cxScrollbar));
    EXPECT_TRUE(Near(1345, 520, cxThumb));
}

TEST_F(TextLevelRender, NewPortraitFadesInOverTheOldOneThenTheOldOneFadesOut)
{
    Solid("Root/Images/Test/Portraits/Old", 200, 200, { 255, 0, 0 });
    Solid("Root/Images/Test/Portraits/New", 100, 100, { 0, 255, 0 });
    Build();
    mLevel->SetDefaultImage("Old", "Root/Images/Test/Portraits/Old", 0);
    mLevel->HandleEvents(false);
    mLevel->RegisterImage("New", "Root/Images/Test/Portraits/New", 0);
    mLevel->HandleEvents(false);
    ASSERT_EQ(mLevel->GetPortraitCrossfadeTimer(), 15);
    EXPECT_TRUE(Near(1173, 228, { 255, 0, 0 }));
    for (int i = 0; i < 4; i++) Tick();
    Redraw();
    EXPECT_TRUE(Near(1173, 228, Over({ 0, 255, 0 }, { 255, 0, 0 }, 1.0f - 3.5f / 7.5f)));
    EXPECT_TRUE(Near(1173 + 70, 228, { 255, 0, 0 }));
    for (int i = 0; i < 7; i++) Tick();
    Redraw();
    // Timer 4: the old picture at 4 / 7.5 lies under the new one, now opaque.
    EXPECT_TRUE(Near(1173, 228, { 0, 255, 0 }));
    EXPECT_TRUE(Near(1173 + 70, 228, Over({ 255, 0, 0 }, cxFrame, 4.0f / 7.5f)));
}

TEST_F(TextLevelRender, EachPaneIsClippedByItsMask)
{
    // Masks narrower than their panes: nothing of a pane shows outside its mask.
    mMasks["Mask_TextRender"] = { 2, 404, 100, 766 };
    mMasks["Mask_CharacterRender"] = { 982, 3, 1173, 453 };
    Solid("Root/Images/Test/Portraits/Wide", 380, 440, { 0, 128, 0 });
    Build();
    Line(std::string(30, 'x'));
    mLevel->SetDefaultImage("Wide", "Root/Images/Test/Portraits/Wide", 0);
    mLevel->HandleEvents(false);
    EXPECT_TRUE(IsText(90, 690));
    EXPECT_TRUE(Near(110, 690, cxFrame));
    EXPECT_TRUE(Near(1160, 228, { 0, 128, 0 }));
    EXPECT_TRUE(Near(1190, 228, cxFrame));
}

TEST_F(TextLevelRender, MajorDialogueDarkensTheScreenAndFadesBack)
{
    Build();
    WorldDialogue* rDialogue = WorldDialogue::Fetch();
    ASSERT_NE(rDialogue, nullptr);
    mLevel->ActivateMajorDialogueMode();
    Tick();
    ASSERT_TRUE(mLevel->IsMajorDialogueActive());
    for (int i = 0; i < 40 && mLevel->GetDialogueFadeTimer() < 30; i++) Tick();
    ASSERT_EQ(mLevel->GetDialogueFadeTimer(), 30);
    EXPECT_TRUE(Near(975, 200, { 100, 100, 100 }));
    // Closing: the screen is black until the dialogue has gone.
    rDialogue->Hide();
    Tick();
    ASSERT_TRUE(mLevel->IsMajorDialogueClosing());
    Redraw();
    EXPECT_TRUE(Near(975, 200, { 0, 0, 0 }));
    for (int i = 0; i < 70 && mLevel->IsMajorDialogueActive(); i++) Tick();
    ASSERT_TRUE(mLevel->IsMajorDialogueJustEnded());
    for (int i = 0; i < 70 && mLevel->GetDialogueFadeTimer() > 30; i++) Tick();
    Redraw();
    EXPECT_TRUE(Near(975, 200, { 100, 100, 100 }));
}

} // namespace
