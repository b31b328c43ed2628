// The sample story played from the laid-out data folder through its own scripts:
// the title with its art and fonts, a new game up to its first checkpoint save and
// the investigation of the pier read from its archive, then back to the title and
// a load of that save, which replays to the checkpoint and goes on from there.
#include "novel/characters/VeilwoodDialogueCharacter.h"
#include "SampleVeilwoodFixture.h"

using namespace veilwoodtest;

namespace {

TEST_F(SampleVeilwood, TheTitleStartsANewGameAndLoadsItsCheckpoint)
{
    ASSERT_NO_FATAL_FAILURE(OpenTitle());
    VeilwoodMenu* rTitle = Title();
    ASSERT_NE(rTitle, nullptr);
    EXPECT_TRUE(rTitle->AreAssetsReady());
    EXPECT_TRUE(VeilwoodSettingsMenu::Fetch()->AreAssetsReady());
    EXPECT_EQ(rTitle->GetScreen(), VeilwoodMenu::cxScreenDisclaimer);
    EXPECT_TRUE(DrawFrame());
    Click(600, 650);
    EXPECT_TRUE(DrawFrame());
    EXPECT_EQ(rTitle->GetScreen(), VeilwoodMenu::cxScreenTitle);
    EXPECT_FALSE(rTitle->HasAnySave());

    // New game: the story level, the harbour background, the opening under way.
    Click(200, 450);
    VeilwoodLevel* rStory = Story();
    ASSERT_NE(rStory, nullptr);
    EXPECT_TRUE(rStory->AreAssetsReady());
    EXPECT_TRUE(VeilwoodDialogue::Fetch()->AreAssetsReady());
    EXPECT_STREQ(VeilwoodLevel::xActiveGamePath, "Data/Veilwood/../../Saves/Save00.blf");
    EXPECT_STREQ(rStory->GetLastBackgroundPath(), "Root/Images/Backgrounds/All/Harbour");
    EXPECT_TRUE(DrawFrame());
    ASSERT_TRUE(PlayUntil([] { return !ktest::TempDir::Read("Saves/Save00.blf").empty(); }));
    EXPECT_STREQ(rStory->GetCheckpointName(), "Harbour");
    EXPECT_FALSE(ktest::TempDir::Read("Saves/GalleryData.blf").empty());

    // The pier, read from its archive.
    ASSERT_TRUE(PlayUntil([] { return VeilwoodDialogue::Fetch()->IsInvestigating(); }));
    EXPECT_EQ(VeilwoodDialogue::Fetch()->GetInvestigationObjects()->GetListSize(), 3);
    // Examining the lantern (at 300, 700 in the picture) finds it and costs a turn.
    Click(200, 400);
    EXPECT_EQ(VeilwoodDialogue::Fetch()->GetDiscoveredObjects()->GetListSize(), 1);
    EXPECT_EQ(VeilwoodDialogue::Fetch()->GetInvestigationTime(), 2);
    EXPECT_TRUE(DrawFrame());

    // Back to the title through the exit button, then Continue to the load screen.
    Click(15, 15);
    rTitle = Title();
    ASSERT_NE(rTitle, nullptr);
    EXPECT_EQ(rTitle->GetScreen(), VeilwoodMenu::cxScreenTitle);
    EXPECT_TRUE(rTitle->HasAnySave());
    EXPECT_FALSE(VeilwoodDialogue::Fetch()->IsInvestigating());
    Click(200, 360);
    ASSERT_EQ(rTitle->GetScreen(), VeilwoodMenu::cxScreenLoad);
    EXPECT_STREQ(rTitle->GetPreview(0).mPlayerName, "Vor");
    EXPECT_NE(rTitle->GetPreview(0).rBackground, nullptr);
    EXPECT_TRUE(DrawFrame());
    Click(400, 300);
    Click(600, 590);
    ASSERT_TRUE(rTitle->IsLoading());
    ASSERT_TRUE(PlayUntil([this] { return Story() != nullptr; }, 120));

    // The load replayed to "Harbour" and goes on from there, saving again.
    rStory = Story();
    EXPECT_FALSE(VeilwoodLevel::xIsRunningToCheckpoint);
    EXPECT_STREQ(rStory->GetCheckpointName(), "Harbour");
    EXPECT_STREQ(VeilwoodLevel::xActiveGamePath, "Data/Veilwood/../../Saves/Save00.blf");
    EXPECT_GT(VeilwoodLevel::xPlayTime, 0);
    ASSERT_TRUE(PlayUntil([] { return VeilwoodDialogue::Fetch()->IsInvestigating(); }));
    EXPECT_EQ(VeilwoodDialogue::Fetch()->GetInvestigationObjects()->GetListSize(), 3);
    // Home from the pier, the bar risen under the mouse: the talk on the harbour begins.
    mControls->SetMouseCoordsByCanvas(960, 650, 0);
    for (int i = 0; i < VeilwoodDialogue::cxBarTicks; i++) Tick();
    Click(960, 650);
    EXPECT_FALSE(VeilwoodDialogue::Fetch()->IsInvestigating());
    EXPECT_NE(VeilwoodDialogue::Fetch()->GetCharacter("Mei"), nullptr);
}

} // namespace

// --- What a new player sees --------------------------------------------------------

TEST_F(SampleVeilwood, TheDisclaimerShowsItsNoteAndTheAgreeButtonHoldsItsLines)
{
    OpenTitle();
    ASSERT_EQ(Title()->GetScreen(), VeilwoodMenu::cxScreenDisclaimer);
    mControls->SetMouseCoordsByCanvas(10, 10, 0);
    Tick();
    const Shot tShot = Capture();
    // The panel from (300, 80) to (1066, 480) carries its note in light letters.
    EXPECT_GT(tShot.CountLight(310, 90, 1056, 470), 3000);

    // The agree button's two lines, centred on 668 at 0.9 of the 40-pixel face,
    // lie on its art, and the player sees the button just past both ends.
    BirchFont* rFont = Font("Root/Fonts/System/TTF/Swagger40");
    ASSERT_NE(rFont, nullptr);
    const Placed tButton = PlacedAt(Image("Root/Images/UI/Derived/DisclaimerBtn|Ready|Unselected"));
    struct Line
    {
        const char* mText;
        int mTop;
    };
    for (const Line& rLine : {Line{"Yeah yeah, let me date my", 630}, Line{"favourite Youtube celebrity already!", 670}}) {
        const float tHalf = rFont->GetTextWidth(rLine.mText) * 0.9f / 2.0f;
        EXPECT_GE(668.0f - tHalf, tButton.mLft + 8.0f) << rLine.mText;
        EXPECT_LE(668.0f + tHalf, tButton.mRgt - 8.0f) << rLine.mText;
        const int tY = rLine.mTop + 20;
        EXPECT_TRUE(tShot.IsNear(static_cast<int>(668.0f - tHalf) - 4, tY, 70, 74, 96, 16)) << rLine.mText;
        EXPECT_TRUE(tShot.IsNear(static_cast<int>(668.0f + tHalf) + 4, tY, 70, 74, 96, 16)) << rLine.mText;
    }
    EXPECT_LE(tButton.mTop, 625.0f);
    EXPECT_GE(tButton.mBot, 715.0f);
}

TEST_F(SampleVeilwood, TheTextBoxHoldsTheLinesAsTheyWrap)
{
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    // The opening's first text, a line of nearly the whole wrap width.
    ASSERT_TRUE(PlayUntil([rDialogue] { return !rDialogue->IsTyping() && rDialogue->IsWaiting(); }));
    for (int i = 0; i < 45; i++) Tick();
    const Shot tShot = Capture();

    BirchFont* rFont = Font("Root/Fonts/System/TTF/Swagger40");
    ASSERT_NE(rFont, nullptr);
    const Placed tBox = PlacedAt(rDialogue->GetBoxImage());
    EXPECT_EQ(tBox.mLft, 56.0f);
    EXPECT_EQ(tBox.mTop, 572.0f);
    // Lines start 20 pixels into the box and wrap at 1200: the box reaches past that.
    EXPECT_GE(tBox.mRgt, 56.0f + 20.0f + 1200.0f);
    const uint8_t* tInside = tShot.At(64, 700);
    ASSERT_GT(rFont->GetTextWidth(rDialogue->GetLine(0)), 1000);
    for (int l = 0; l < 3 && rDialogue->GetLine(l)[0]; l++) {
        const float tRight = 76.0f + rFont->GetTextWidth(rDialogue->GetLine(l));
        EXPECT_LE(tRight, tBox.mRgt - 8.0f) << rDialogue->GetLine(l);
        // Just past the line's end the player sees the box, as at its left margin.
        const int tY = 594 + 45 * l + 20;
        EXPECT_TRUE(tShot.IsNear(static_cast<int>(tRight) + 4, tY, tInside[0], tInside[1], tInside[2], 12))
            << rDialogue->GetLine(l);
    }
}

TEST_F(SampleVeilwood, TheCornerIconsAreDrawnWhereTheyAreClicked)
{
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    ASSERT_TRUE(PlayUntil([rDialogue] { return !rDialogue->IsTyping() && rDialogue->IsWaiting(); }));
    for (int i = 0; i < 45; i++) Tick();
    const Shot tShot = Capture();

    // Each icon lies inside its click box, in the letterbox bar, and fills it.
    struct Corner
    {
        const char* mImage;
        float mLft, mTop, mW, mH;
    };
    for (const Corner& rCorner : {Corner{"Root/Images/UI/Common/Close", 2, 2, 38, 32},
                                  Corner{"Root/Images/UI/Common/Settings", 46, 2, 38, 32}}) {
        const Placed tIcon = PlacedAt(Image(rCorner.mImage));
        EXPECT_GE(tIcon.mLft, rCorner.mLft) << rCorner.mImage;
        EXPECT_GE(tIcon.mTop, rCorner.mTop) << rCorner.mImage;
        EXPECT_LE(tIcon.mRgt, rCorner.mLft + rCorner.mW) << rCorner.mImage;
        EXPECT_LE(tIcon.mBot, rCorner.mTop + rCorner.mH) << rCorner.mImage;
        EXPECT_GE(tIcon.mRgt - tIcon.mLft, rCorner.mW - 2.0f) << rCorner.mImage;
        const int tLft = static_cast<int>(rCorner.mLft);
        const int tTop = static_cast<int>(rCorner.mTop);
        EXPECT_GT(tShot.CountLight(tLft, tTop, tLft + static_cast<int>(rCorner.mW), tTop + static_cast<int>(rCorner.mH)), 30)
            << rCorner.mImage;
    }

    // A click on the middle of the drawn settings icon opens the settings and
    // leaves the waiting text where it is.
    const Placed tSettings = PlacedAt(Image("Root/Images/UI/Common/Settings"));
    const std::string tText = rDialogue->GetText();
    Click(static_cast<int>((tSettings.mLft + tSettings.mRgt) / 2.0f), static_cast<int>((tSettings.mTop + tSettings.mBot) / 2.0f));
    EXPECT_TRUE(VeilwoodSettingsMenu::Fetch()->IsOpen());
    EXPECT_EQ(rDialogue->GetText(), tText);
    EXPECT_TRUE(rDialogue->IsWaiting());
    VeilwoodSettingsMenu::Fetch()->Cancel();
}

// In play, as on the title, the corner button under the mouse lights up with a white frame.
TEST_F(SampleVeilwood, TheCornerButtonsLightUpUnderTheMouseInPlay)
{
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    ASSERT_TRUE(PlayUntil([rDialogue] { return !rDialogue->IsTyping() && rDialogue->IsWaiting(); }));
    VeilwoodLevel* rLevel = VeilwoodLevel::Fetch();
    for (const TwoDimensionReal* rRect : {&rLevel->GetExitRect(), &rLevel->GetSettingsRect()}) {
        const int tLft = static_cast<int>(rRect->mLft), tTop = static_cast<int>(rRect->mTop);
        const int tRgt = static_cast<int>(rRect->mRgt), tBot = static_cast<int>(rRect->mBot);
        SCOPED_TRACE(tLft);
        mControls->SetMouseCoordsByCanvas(683, 300, 0);
        for (int i = 0; i < 20; i++) Tick();
        const Shot tRest = Capture();
        mControls->SetMouseCoordsByCanvas((tLft + tRgt) / 2, (tTop + tBot) / 2, 0);
        for (int i = 0; i < 20; i++) Tick();
        const Shot tHover = Capture();
        EXPECT_GE(tHover.At(tLft + 4, tTop + 4)[0], tRest.At(tLft + 4, tTop + 4)[0] + 40);
        EXPECT_TRUE(tHover.IsNear((tLft + tRgt) / 2, tTop, 255, 255, 255, 8));
        EXPECT_FALSE(tRest.IsNear((tLft + tRgt) / 2, tTop, 255, 255, 255, 8));
    }
    EXPECT_TRUE(rDialogue->IsWaiting());
}

TEST_F(SampleVeilwood, TheInvestigationBarShowsItsIconsAndTheWayOut)
{
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    ASSERT_TRUE(PlayUntil([rDialogue] { return rDialogue->IsInvestigating(); }));
    // The mouse at the bottom brings the bar up.
    mControls->SetMouseCoordsByCanvas(500, 700, 0);
    for (int i = 0; i < 30; i++) Tick();
    ASSERT_EQ(rDialogue->GetBarTimer(), 25);
    const Shot tShot = Capture();

    // The talk toggle, the way home and the two arrows: each drawn over its click
    // box with marks a player can see, not a small square elsewhere. With nothing
    // found yet the arrows cannot move the row and are drawn well dimmed: faint, yet there.
    struct BarIcon
    {
        const char* mImage;
        int mRect;
        int mLight;
        int mLevel;
    };
    for (const BarIcon& rIcon : {BarIcon{"Root/Images/UI/Investigation/MagnifyingLens", 0, 150, 200},
                                 BarIcon{"Root/Images/UI/Investigation/House", 1, 150, 200},
                                 BarIcon{"Root/Images/UI/Investigation/Arrows", 2, 20, 25},
                                 BarIcon{"Root/Images/UI/Investigation/Arrows", 3, 20, 25}}) {
        const TwoDimensionReal& rBox = rDialogue->GetBarRect(rIcon.mRect);
        const Placed tImage = PlacedAt(Image(rIcon.mImage));
        EXPECT_LE(tImage.mLft, rBox.mLft) << rIcon.mImage;
        EXPECT_LE(tImage.mTop, rBox.mTop) << rIcon.mImage;
        EXPECT_GE(tImage.mRgt, rBox.mRgt) << rIcon.mImage;
        EXPECT_GE(tImage.mBot, rBox.mBot) << rIcon.mImage;
        EXPECT_GT(tShot.CountLight(static_cast<int>(rBox.mLft), static_cast<int>(rBox.mTop), static_cast<int>(rBox.mRgt),
                                   static_cast<int>(rBox.mBot), rIcon.mLevel),
                  rIcon.mLight)
            << rIcon.mImage;
    }
    // The way out is drawn apart from the scene in its own colour.
    const TwoDimensionReal& rHome = rDialogue->GetBarRect(1);
    EXPECT_TRUE(tShot.IsNear(static_cast<int>(rHome.mLft) + 4, static_cast<int>(rHome.mBot) - 4, 40, 120, 70, 12));

    // Clicking the drawn house leaves the pier.
    const Placed tHouse = PlacedAt(Image("Root/Images/UI/Investigation/House"));
    Click(static_cast<int>((tHouse.mLft + tHouse.mRgt) / 2.0f), static_cast<int>((tHouse.mTop + tHouse.mBot) / 2.0f));
    EXPECT_FALSE(rDialogue->IsInvestigating());
}

TEST_F(SampleVeilwood, TheCastStandsAtPortraitSize)
{
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    // Home from the pier, the bar risen under the mouse, where Mei steps in.
    ASSERT_TRUE(PlayUntil([rDialogue] { return rDialogue->IsInvestigating(); }));
    mControls->SetMouseCoordsByCanvas(968, 651, 0);
    for (int i = 0; i < VeilwoodDialogue::cxBarTicks; i++) Tick();
    Click(968, 651);
    ASSERT_TRUE(PlayUntil([rDialogue] { return rDialogue->GetSlotName(2) && !rDialogue->IsTyping(); }));
    VeilwoodDialogueCharacter* rMei = rDialogue->GetCharacter("Mei");
    ASSERT_NE(rMei, nullptr);
    for (int i = 0; i < 40; i++) Tick();
    ASSERT_FLOAT_EQ(rMei->GetRenderX(), 683.0f);

    // Mei alone, as the stage draws her, measured by her lit pixels.
    const Shot tShot = Capture([rMei] { rMei->Render(1.0f); });
    int tLft = cxCanvasW, tTop = cxCanvasH, tRgt = -1, tBot = -1;
    for (int y = 0; y < cxCanvasH; y++) {
        for (int x = 0; x < cxCanvasW; x++) {
            const uint8_t* tPixel = tShot.At(x, y);
            if (tPixel[0] + tPixel[1] + tPixel[2] < 30) continue;
            tLft = std::min(tLft, x);
            tRgt = std::max(tRgt, x);
            tTop = std::min(tTop, y);
            tBot = std::max(tBot, y);
        }
    }
    ASSERT_GE(tRgt, 0);
    // A portrait: a figure some 300 pixels wide whose head stands well above the
    // text box (top 572), centred where the stage puts her.
    EXPECT_GE(tRgt - tLft, 250);
    EXPECT_LE(tTop, 572 - 400);
    EXPECT_GE(tTop, 34);
    EXPECT_NEAR((tLft + tRgt) / 2.0f, 683.0f, 20.0f);
    EXPECT_GE(tBot, 572);
}

TEST_F(SampleVeilwood, EveryButtonShowsItsWordsAndTheSettingsLabelsFitTheirPanel)
{
    WriteDamagedSave("Saves/Save01.blf");
    OpenTitle();
    Click(600, 650);
    ASSERT_EQ(Title()->GetScreen(), VeilwoodMenu::cxScreenTitle);
    mControls->SetMouseCoordsByCanvas(1300, 700, 0);
    Tick();
    // The title card bears the story's name.
    {
        const Shot tShot = Capture();
        EXPECT_GT(tShot.CountLight(330, 115, 1036, 300), 2000);
    }

    // The load screen: its header, Play and Delete.
    Click(200, 360);
    ASSERT_EQ(Title()->GetScreen(), VeilwoodMenu::cxScreenLoad);
    mControls->SetMouseCoordsByCanvas(1300, 700, 0);
    for (int i = 0; i < 15; i++) Tick();
    {
        const Shot tShot = Capture();
        EXPECT_GT(tShot.CountLight(487, 44, 879, 116), 400) << "header";
        EXPECT_GT(tShot.CountLight(421, 553, 806, 636), 300) << "Play";
        EXPECT_GT(tShot.CountLight(864, 561, 927, 624), 60) << "Delete";
    }
    Click(50, 15);
    ASSERT_EQ(Title()->GetScreen(), VeilwoodMenu::cxScreenTitle);

    // The settings: its three lower buttons carry their words, and every label ends
    // inside the panel.
    Click(53, 15);
    ASSERT_TRUE(VeilwoodSettingsMenu::Fetch()->IsOpen());
    mControls->SetMouseCoordsByCanvas(1300, 20, 0);
    for (int i = 0; i < 15; i++) Tick();
    {
        const Shot tShot = Capture();
        for (int tButton = 0; tButton < 3; tButton++) {
            const TwoDimensionReal& rBox = VeilwoodSettingsMenu::Fetch()->GetRect(tButton);
            EXPECT_GT(tShot.CountLight(static_cast<int>(rBox.mLft) + 3, static_cast<int>(rBox.mTop) + 3,
                                       static_cast<int>(rBox.mRgt) - 3, static_cast<int>(rBox.mBot) - 3),
                      80)
                << "lower button " << tButton;
        }
    }
    BirchFont* rFont = Font("Root/Fonts/System/TTF/Swagger40");
    ASSERT_NE(rFont, nullptr);
    const Placed tPanel = PlacedAt(Image("Root/Images/UI/Settings/Backing"));
    struct Label
    {
        const char* mText;
        float mX;
    };
    const Placed tHeader = PlacedAt(Image("Root/Images/UI/Settings/HeaderBox"));
    const float tTitleX = (tHeader.mLft + tHeader.mRgt) / 2.0f - rFont->GetTextWidth("Settings") / 2.0f;
    for (const Label& rLabel : {Label{"Settings", tTitleX}, Label{"Music Volume", 351}, Label{"Sound Volume", 351},
                                Label{"Text Speed", 351}, Label{"Voice SFX", 336}, Label{"Investigation Hints", 771},
                                Label{"Dialogue Font", 336}, Label{"Flashing Images", 771}}) {
        EXPECT_GE(rLabel.mX, tPanel.mLft + 8.0f) << rLabel.mText;
        EXPECT_LE(rLabel.mX + rFont->GetTextWidth(rLabel.mText), tPanel.mRgt - 8.0f) << rLabel.mText;
    }
    VeilwoodSettingsMenu::Fetch()->Cancel();
}

// The settings' three lower buttons, opened from the title's gear as a player opens
// them: each word under its icon stands at least 12 pixels tall, light on the button,
// and whole inside the button's frame. Each button still answers where it is drawn.
TEST_F(SampleVeilwood, TheSettingsLowerButtonsWordsReadAtFullSizeInsideTheirButtons)
{
    OpenTitle();
    Click(600, 650);
    ASSERT_EQ(Title()->GetScreen(), VeilwoodMenu::cxScreenTitle);
    struct Case
    {
        int mRect;
        const char* mWord;
    };
    for (const Case& rCase : {Case{VeilwoodSettingsMenu::cxRectDefaults, "DEFAULTS"}, Case{VeilwoodSettingsMenu::cxRectCancel, "CANCEL"},
                              Case{VeilwoodSettingsMenu::cxRectAccept, "ACCEPT"}}) {
        SCOPED_TRACE(rCase.mWord);
        Click(53, 15);
        ASSERT_TRUE(VeilwoodSettingsMenu::Fetch()->IsOpen());
        mControls->SetMouseCoordsByCanvas(1300, 20, 0);
        for (int i = 0; i < 15; i++) Tick();
        const Shot tShot = Capture();
        const TwoDimensionReal tBox = VeilwoodSettingsMenu::Fetch()->GetRect(rCase.mRect);
        const int tLft = static_cast<int>(tBox.mLft);
        const int tRgt = static_cast<int>(tBox.mRgt);
        const int tTop = static_cast<int>(tBox.mTop);
        const int tBot = static_cast<int>(tBox.mBot);
        // The word lies in the lower half, below the icon; its ink is the light pixels
        // there, inside the frame's 3-pixel edge.
        int tInkTop = 10000, tInkBot = -1, tInkLft = 10000, tInkRgt = -1;
        for (int y = tTop + 40; y < tBot - 3; y++) {
            for (int x = tLft + 3; x < tRgt - 3; x++) {
                if (tShot.CountLight(x, y, x + 1, y + 1) == 0) continue;
                tInkTop = std::min(tInkTop, y);
                tInkBot = std::max(tInkBot, y);
                tInkLft = std::min(tInkLft, x);
                tInkRgt = std::max(tInkRgt, x);
            }
        }
        ASSERT_GE(tInkBot, 0) << "no word on the button";
        EXPECT_GE(tInkBot - tInkTop + 1, 12) << "the word is too small to read";
        // Nothing light touches the frame's inner edge: the word is whole, not cut.
        EXPECT_EQ(tShot.CountLight(tLft + 2, tTop + 40, tLft + 5, tBot - 3), 0) << "the word runs into the left edge";
        EXPECT_EQ(tShot.CountLight(tRgt - 5, tTop + 40, tRgt - 2, tBot - 3), 0) << "the word runs into the right edge";
        EXPECT_GE(tInkRgt - tInkLft + 1, 60) << "the word is not written out";
        // The click on the word is the button's.
        const bool tCloses = rCase.mRect != VeilwoodSettingsMenu::cxRectDefaults;
        Click((tInkLft + tInkRgt) / 2, (tInkTop + tInkBot) / 2);
        EXPECT_EQ(VeilwoodSettingsMenu::Fetch()->IsOpen(), !tCloses);
        if (!tCloses) VeilwoodSettingsMenu::Fetch()->Cancel();
        for (int i = 0; i < 20; i++) Tick();
    }
}

// The settings as drawn over the title: the title's ink sits centred across its header
// box, and each "On" and "Off" word is written alike, whichever choice it belongs to.
TEST_F(SampleVeilwood, TheSettingsTitleIsCentredAndLikeWordsMatch)
{
    OpenTitle();
    Click(600, 650);
    ASSERT_EQ(Title()->GetScreen(), VeilwoodMenu::cxScreenTitle);
    Click(53, 15);
    ASSERT_TRUE(VeilwoodSettingsMenu::Fetch()->IsOpen());
    mControls->SetMouseCoordsByCanvas(1300, 20, 0);
    for (int i = 0; i < 15; i++) Tick();
    const Shot tShot = Capture();

    const Placed tHeader = PlacedAt(Image("Root/Images/UI/Settings/HeaderBox"));
    int tInkLft = 10000, tInkRgt = -1;
    for (int x = static_cast<int>(tHeader.mLft) + 3; x < static_cast<int>(tHeader.mRgt) - 3; x++) {
        if (tShot.CountLight(x, static_cast<int>(tHeader.mTop) + 3, x + 1, static_cast<int>(tHeader.mBot) - 3) == 0) continue;
        tInkLft = std::min(tInkLft, x);
        tInkRgt = std::max(tInkRgt, x);
    }
    ASSERT_GE(tInkRgt, 0) << "no title in the header box";
    EXPECT_NEAR((tInkLft + tInkRgt) / 2.0f, (tHeader.mLft + tHeader.mRgt) / 2.0f, 4.0f);

    // The same word in the same font leaves the same ink (voice on, hints on and
    // flashing on are checked or not in different ways, but the words stand apart).
    struct Word
    {
        const char* mName;
        int mX, mY;
    };
    auto Ink = [&](const Word& pWord) { return tShot.CountLight(pWord.mX, pWord.mY, pWord.mX + 70, pWord.mY + 45); };
    for (const auto& rPair : {std::pair<Word, Word>{{"voice on", 398, 354}, {"hints on", 831, 354}},
                              std::pair<Word, Word>{{"voice off", 398, 401}, {"hints off", 831, 401}},
                              std::pair<Word, Word>{{"voice on", 398, 354}, {"flashing on", 831, 515}}}) {
        EXPECT_NEAR(Ink(rPair.first), Ink(rPair.second), 0.1 * Ink(rPair.second)) << rPair.first.mName << " vs " << rPair.second.mName;
    }
    VeilwoodSettingsMenu::Fetch()->Cancel();
}

TEST_F(SampleVeilwood, ASaveTheLoadRefusesSaysSoOnItsCard)
{
    WriteDamagedSave("Saves/Save01.blf");
    OpenTitle();
    Click(600, 650);
    Click(200, 360);
    VeilwoodMenu* rTitle = Title();
    ASSERT_EQ(rTitle->GetScreen(), VeilwoodMenu::cxScreenLoad);
    mControls->SetMouseCoordsByCanvas(1300, 700, 0);
    for (int i = 0; i < 15; i++) Tick();
    EXPECT_STREQ(rTitle->GetPreview(1).mPlayerName, "");
    EXPECT_STREQ(rTitle->GetPreview(1).rRefusal, "File is damaged");
    EXPECT_EQ(rTitle->GetPreview(2).rRefusal, nullptr);
    const Shot tShot = Capture();
    // Card 1 (from x 591) reads that it cannot be loaded and why; the free card 2
    // (from x 861) shows nothing.
    EXPECT_GT(tShot.CountLight(591, 370, 818, 450), 300);
    EXPECT_TRUE(tShot.IsNear(700, 280, 89, 20, 20, 16));
    EXPECT_EQ(tShot.CountLight(861, 193, 1088, 450), 0);
    // It cannot be played.
    Click(700, 300);
    Click(600, 590);
    EXPECT_FALSE(rTitle->IsLoading());
}
