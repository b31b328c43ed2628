// The sample's title, load screen, gallery and settings as a player uses them,
// played through the story's own scripts and the real tick: where the buttons
// take clicks, what the save cards say and do, where the words sit in their boxes
// and which settings a return to the title keeps.
#include "SampleVeilwoodFixture.h"
#include "core/options/OptionsManager.h"

#include <cstring>
#include <sys/stat.h>

using namespace veilwoodtest;

namespace {

void WriteGalleryWithHarbour();

class SampleVeilwoodMenus : public SampleVeilwood
{
protected:
    // The gallery's first page, opened from the title, with the harbour's picture in its
    // first cell.
    void OpenTheGalleryOnTheHarbour()
    {
        WriteDamagedSave("Saves/Save01.blf");
        WriteGalleryWithHarbour();
        ASSERT_NO_FATAL_FAILURE(OpenTitlePastDisclaimer());
        Click(200, 550);
        ASSERT_EQ(Title()->GetScreen(), VeilwoodMenu::cxScreenGallery);
        ASSERT_NE(Title()->GetPageImage(0), nullptr);
    }
    // The title past its disclaimer, the mouse resting on nothing.
    void OpenTitlePastDisclaimer()
    {
        ASSERT_NO_FATAL_FAILURE(OpenTitle());
        Click(668, 660);
        ASSERT_EQ(Title()->GetScreen(), VeilwoodMenu::cxScreenTitle);
        Rest();
    }
    // From the game back to the title through the close icon, then on to the load screen.
    void BackToTheLoadScreen(VeilwoodMenu*& pTitle)
    {
        Click(15, 15);
        ASSERT_NE(Title(), nullptr);
        Rest();
        Click(200, 360);
        pTitle = Title();
        ASSERT_EQ(pTitle->GetScreen(), VeilwoodMenu::cxScreenLoad);
    }
    void Rest(int pTicks = 20)
    {
        mControls->SetMouseCoordsByCanvas(1300, 740, 0);
        for (int i = 0; i < pTicks; i++) Tick();
    }
    void Hover(int pX, int pY, int pTicks = 2)
    {
        mControls->SetMouseCoordsByCanvas(pX, pY, 0);
        for (int i = 0; i < pTicks; i++) Tick();
    }
};

bool Exists(const char* pPath)
{
    struct stat tInfo = {};
    return stat(pPath, &tInfo) == 0;
}

} // namespace

// --- The disclaimer ---------------------------------------------------------------

TEST_F(SampleVeilwoodMenus, TheDisclaimerAgreesWhereverItsButtonIsDrawn)
{
    ASSERT_NO_FATAL_FAILURE(OpenTitle());
    ASSERT_EQ(Title()->GetScreen(), VeilwoodMenu::cxScreenDisclaimer);
    const Placed tButton = PlacedAt(Image("Root/Images/UI/Derived/DisclaimerBtn|Ready|Unselected"));
    const int tMidY = static_cast<int>((tButton.mTop + tButton.mBot) / 2.0f);
    struct Spot
    {
        int mX, mY;
        bool mOnButton;
    };
    // The art's four edges (the ends of "favourite" and "already!" lie near the
    // left and right ones) and, just outside it, nothing.
    const Spot cxSpots[] = {
        {static_cast<int>(tButton.mLft) + 5, tMidY, true},
        {static_cast<int>(tButton.mRgt) - 5, tMidY, true},
        {668, static_cast<int>(tButton.mTop) + 4, true},
        {668, static_cast<int>(tButton.mBot) - 4, true},
        {static_cast<int>(tButton.mLft) - 6, tMidY, false},
        {static_cast<int>(tButton.mRgt) + 6, tMidY, false},
    };
    for (const Spot& rSpot : cxSpots) {
        Hover(rSpot.mX, rSpot.mY);
        EXPECT_EQ(Title()->GetHoveredDisclaimer() == 0, rSpot.mOnButton) << rSpot.mX << ", " << rSpot.mY;
        // The hovered button turns light under the mouse.
        const Shot tShot = Capture();
        EXPECT_EQ(tShot.IsNear(rSpot.mX, rSpot.mY, 236, 236, 240, 12), rSpot.mOnButton) << rSpot.mX << ", " << rSpot.mY;
    }

    // A click on the button's left end, by "favourite", agrees.
    Click(static_cast<int>(tButton.mLft) + 5, tMidY);
    EXPECT_EQ(Title()->GetScreen(), VeilwoodMenu::cxScreenTitle);
}

// The story's bold face draws its letters clean at its own size, wherever a screen
// puts them: the "I" that opens the disclaimer's "I'm not quite ready." is a plain
// upright bar, so every row through its middle reads the same, its soft edges
// included, with no streak through or beside the stroke. The line is drawn as the
// disclaimer draws it, and moved by parts of a pixel as centring moves other lines.
TEST_F(SampleVeilwoodMenus, TheBoldFaceDrawsAnUprightStrokeTheSameOnEveryRow)
{
    ASSERT_NO_FATAL_FAILURE(OpenTitle());
    ASSERT_EQ(Title()->GetScreen(), VeilwoodMenu::cxScreenDisclaimer);
    BirchFont* rFont40 = Font("Root/Fonts/System/TTF/Swagger40");
    ASSERT_NE(rFont40, nullptr);
    for (int tStep = 0; tStep < 16; tStep++) {
        const float tDx = 0.25f * static_cast<float>(tStep % 4);
        const float tDy = 0.25f * static_cast<float>(tStep / 4);
        SCOPED_TRACE("moved by " + std::to_string(tDx) + ", " + std::to_string(tDy));
        const Shot tShot =
            Capture([&] { rFont40->DrawText(668.0f + tDx, 525.0f + tDy, cxFontCenterX, 1.0f, "I'm not quite ready."); });
        // The line's first lit column, then the rows the bar's lit column spans.
        int tLeft = -1;
        for (int x = 430; x < 700 && tLeft < 0; x++) {
            if (tShot.CountLight(x, 525, x + 1, 580)) tLeft = x;
        }
        ASSERT_GE(tLeft, 0) << "no words";
        const int tStem = tLeft + 3;
        int tTop = -1, tBottom = -1;
        for (int y = 520; y < 585; y++) {
            if (!tShot.CountLight(tStem, y, tStem + 1, y + 1)) continue;
            if (tTop < 0) tTop = y;
            tBottom = y;
        }
        ASSERT_GT(tBottom - tTop, 20) << "the I is not a tall bar";
        int tRight = tStem;
        while (tShot.CountLight(tRight + 1, (tTop + tBottom) / 2, tRight + 2, (tTop + tBottom) / 2 + 1)) tRight++;
        // Every row of the bar's middle, a few pixels either side of it at its left and
        // its soft right edge (the apostrophe follows close), against the first one.
        const int tFirst = tTop + 3;
        int tWorst = 0;
        int tWorstRow = tFirst;
        for (int y = tFirst + 1; y <= tBottom - 3; y++) {
            for (int x = tLeft - 3; x <= tRight + 1; x++) {
                for (int c = 0; c < 3; c++) {
                    const int tDiff = abs(tShot.At(x, y)[c] - tShot.At(x, tFirst)[c]);
                    if (tDiff > tWorst) tWorst = tDiff, tWorstRow = y;
                }
            }
        }
        EXPECT_LE(tWorst, 8) << "row " << tWorstRow << " of the I (" << tTop << " to " << tBottom << ", columns "
                             << tLeft << " to " << tRight << ") differs from row " << tFirst;
    }
}

// --- Saves the load refuses -------------------------------------------------------

// With every save slot taken, New Game starts nothing; pointed at, it says why under the
// buttons, and the words go when the pointer leaves it.
TEST_F(SampleVeilwoodMenus, NewGameWithEverySlotTakenSaysWhy)
{
    for (const char* rPath : {"Saves/Save00.blf", "Saves/Save01.blf", "Saves/Save02.blf"}) WriteDamagedSave(rPath);
    ASSERT_NO_FATAL_FAILURE(OpenTitlePastDisclaimer());
    ASSERT_TRUE(Title()->AreAllSlotsUsed());
    const auto tSaid = [this](int pX, int pY) {
        Hover(pX, pY, 20);
        return Capture().CountLight(82, 590, 534, 700);
    };
    const int tAway = tSaid(1000, 300);
    const int tPointed = tSaid(200, 450);
    EXPECT_GT(tPointed, tAway + 300) << "nothing says why New Game does nothing: " << tPointed << " light points against " << tAway;
    Click(200, 450);
    ASSERT_NE(Title(), nullptr) << "a game started";
    EXPECT_GT(tSaid(200, 450), tAway + 300) << "the reason went with the click";
    EXPECT_LT(tSaid(200, 360), tAway + 20) << "the reason stays with the pointer on Continue";

    // Pointed at, the dimmed button stays as dim as it stands: it does not light up.
    const auto tBrightness = [this](int pX, int pY) {
        Hover(pX, pY, 20);
        const Shot tShot = Capture();
        long tSum = 0;
        for (int y = 430; y < 488; y++)
            for (int x = 90; x < 530; x++) tSum += tShot.At(x, y)[0] + tShot.At(x, y)[1] + tShot.At(x, y)[2];
        return tSum / (58L * 440L * 3L);
    };
    EXPECT_NEAR(tBrightness(200, 450), tBrightness(1000, 300), 12);
}

TEST_F(SampleVeilwoodMenus, ALoadScreenWithNoSaveLeftSaysSo)
{
    WriteDamagedSave("Saves/Save01.blf");
    ASSERT_NO_FATAL_FAILURE(OpenTitlePastDisclaimer());
    Click(200, 360);
    VeilwoodMenu* rTitle = Title();
    ASSERT_EQ(rTitle->GetScreen(), VeilwoodMenu::cxScreenLoad);
    Rest();
    EXPECT_LT(Capture().CountLight(321, 270, 1080, 340), 50) << "the card of the one save stands alone";
    Click(700, 300);
    Click(895, 590);
    ASSERT_FALSE(Exists("Saves/Save01.blf"));
    Rest();
    EXPECT_GT(Capture().CountLight(321, 270, 1080, 340), 400) << "nothing on the pane says there is no save";
}

// Play or Delete pressed with no card chosen asks for a click on a card; with no card
// on the pane at all, it says instead that there is no saved game, on one line.
TEST_F(SampleVeilwoodMenus, PlayOrDeleteWithNoSaveLeftSaysThereIsNone)
{
    WriteDamagedSave("Saves/Save01.blf");
    ASSERT_NO_FATAL_FAILURE(OpenTitlePastDisclaimer());
    Click(200, 360);
    ASSERT_EQ(Title()->GetScreen(), VeilwoodMenu::cxScreenLoad);
    Rest();
    // Play and Delete, by the x of their buttons.
    const int cxButtons[2] = {600, 895};
    std::vector<std::string> tChooseACard[2];
    for (int b = 0; b < 2; b++) {
        Click(cxButtons[b], 590);
        Rest();
        tChooseACard[b] = LightMask(Capture(), 0, 640, 1366, 734);
        ASSERT_GE(tChooseACard[b].size(), 60u) << b << ": no two lines ask for a card";
    }
    Click(700, 300);
    Click(895, 590);
    ASSERT_FALSE(Exists("Saves/Save01.blf"));
    for (int b = 0; b < 2; b++) {
        SCOPED_TRACE(b);
        Click(cxButtons[b], 590);
        Rest();
        const Shot tShot = Capture();
        EXPECT_GT(tShot.CountLight(0, 640, 1366, 690), 300) << "the click goes unanswered";
        EXPECT_EQ(tShot.CountLight(0, 690, 1366, 734), 0) << "a second line";
        EXPECT_GT(MaskDifference(tChooseACard[b], LightMask(tShot, 0, 640, 1366, 734)), 100u) << "it asks for a card";
    }
}

TEST_F(SampleVeilwoodMenus, ARefusedSaveIsDeletedAsAnyOtherAndFreesItsSlot)
{
    for (const char* rPath : {"Saves/Save00.blf", "Saves/Save01.blf", "Saves/Save02.blf"}) WriteDamagedSave(rPath);
    ASSERT_NO_FATAL_FAILURE(OpenTitlePastDisclaimer());
    // Three refused files: New Game has no slot and starts nothing.
    EXPECT_TRUE(Title()->AreAllSlotsUsed());
    Click(200, 450);
    ASSERT_NE(Title(), nullptr);

    Click(200, 360);
    VeilwoodMenu* rTitle = Title();
    ASSERT_EQ(rTitle->GetScreen(), VeilwoodMenu::cxScreenLoad);
    Rest();
    EXPECT_GT(Capture().CountLight(591, 370, 818, 450), 300) << "card 1 reads \"Cannot load\"";
    // The card chosen, then Delete, as for any save.
    Click(700, 300);
    EXPECT_EQ(rTitle->GetSelectedSlot(), 1);
    Click(895, 590);
    EXPECT_FALSE(Exists("Saves/Save01.blf"));
    EXPECT_TRUE(Exists("Saves/Save00.blf"));
    EXPECT_TRUE(Exists("Saves/Save02.blf"));
    EXPECT_EQ(rTitle->GetSelectedSlot(), -1);
    Rest();
    // The emptied card shows nothing, its neighbours still their refusals.
    const Shot tShot = Capture();
    EXPECT_EQ(tShot.CountLight(591, 193, 818, 450), 0);
    EXPECT_GT(tShot.CountLight(321, 370, 548, 450), 300);

    // Back on the title, New Game takes the freed slot.
    Click(50, 15);
    ASSERT_EQ(rTitle->GetScreen(), VeilwoodMenu::cxScreenTitle);
    EXPECT_FALSE(rTitle->AreAllSlotsUsed());
    Click(200, 450);
    ASSERT_NE(Story(), nullptr);
    EXPECT_STREQ(VeilwoodLevel::xActiveGamePath, "Data/Veilwood/../../Saves/Save01.blf");
}

TEST_F(SampleVeilwoodMenus, AFolderInASlotsPlaceSaysCannotLoadOnItsCardAndStays)
{
    ASSERT_EQ(mkdir("Saves/Save00.blf", 0700), 0);
    ASSERT_NO_FATAL_FAILURE(OpenTitlePastDisclaimer());
    VeilwoodMenu* rTitle = Title();
    EXPECT_TRUE(rTitle->HasAnySave());

    std::string tPrinted;
    {
        ktest::StderrCapture tCapture;
        Click(200, 360);
        tPrinted = tCapture.Stop();
    }
    ASSERT_EQ(rTitle->GetScreen(), VeilwoodMenu::cxScreenLoad);
    // One line says what is wrong, and nothing was allocated for the folder's "size".
    EXPECT_EQ(std::count(tPrinted.begin(), tPrinted.end(), '\n'), 1) << tPrinted;
    EXPECT_NE(tPrinted.find("Save00.blf is not a regular file"), std::string::npos) << tPrinted;
    EXPECT_EQ(tPrinted.find("allocate"), std::string::npos) << tPrinted;
    EXPECT_STREQ(rTitle->GetPreview(0).mPlayerName, "");
    EXPECT_STREQ(rTitle->GetPreview(0).rRefusal, "Not a file");
    Rest();
    {
        // Card 0 reads "Cannot load" and its reason on the refusal's dark red.
        const Shot tShot = Capture();
        EXPECT_GT(tShot.CountLight(321, 370, 548, 450), 300);
        EXPECT_TRUE(tShot.IsNear(430, 280, 89, 20, 20, 16));
    }

    // Delete never removes a folder: it may hold the player's own things.
    Click(430, 300);
    Click(895, 590);
    struct stat tInfo = {};
    ASSERT_EQ(stat("Saves/Save00.blf", &tInfo), 0);
    EXPECT_TRUE(S_ISDIR(tInfo.st_mode));
    EXPECT_STREQ(rTitle->GetPreview(0).rRefusal, "Not a file");

    // The slot is taken: New Game starts in the next one.
    Click(50, 15);
    Click(200, 450);
    ASSERT_NE(Story(), nullptr);
    EXPECT_STREQ(VeilwoodLevel::xActiveGamePath, "Data/Veilwood/../../Saves/Save01.blf");
}

// --- Settings ---------------------------------------------------------------------

TEST_F(SampleVeilwoodMenus, AcceptedSettingsOutliveAReturnToTheTitle)
{
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    // The settings icon; the Oxygen font and the slowest text, accepted.
    Click(53, 15);
    VeilwoodSettingsMenu* rSettings = VeilwoodSettingsMenu::Fetch();
    ASSERT_TRUE(rSettings->IsOpen());
    Click(349, 541);
    Click(655, 276);
    Click(1020, 670);
    ASSERT_FALSE(rSettings->IsOpen());
    ASSERT_FALSE(rDialogue->IsUsingSwagger());
    const float tSpeed = rDialogue->GetAppendSpeed();
    ASSERT_NEAR(tSpeed, 1.0f / 6.0f, 0.01f);

    // Back to the title through the close icon.
    Click(15, 15);
    ASSERT_NE(Title(), nullptr);
    EXPECT_FALSE(rDialogue->IsUsingSwagger());
    EXPECT_FLOAT_EQ(rDialogue->GetAppendSpeed(), tSpeed);
    // The title's settings show them as the player left them: Oxygen ticked, the
    // text speed marker at the track's left end.
    Click(53, 15);
    ASSERT_TRUE(rSettings->IsOpen());
    Hover(1300, 740, 20);
    const Shot tShot = Capture();
    EXPECT_TRUE(tShot.IsNear(340, 530, 236, 236, 240, 12)) << "Oxygen ticked";
    EXPECT_FALSE(tShot.IsNear(340, 577, 236, 236, 240, 12)) << "Swagger not ticked";
    rSettings->Cancel();

    // A new game runs with them.
    Hover(1300, 740, 20);
    Click(200, 450);
    ASSERT_NE(Story(), nullptr);
    EXPECT_FALSE(rDialogue->IsUsingSwagger());
    EXPECT_FLOAT_EQ(rDialogue->GetAppendSpeed(), tSpeed);
}

// A choice's word answers as its box does: a click on the ink of "Off", "On" or
// "Oxygen" beside a box ticks that box, and Accept keeps what the words picked.
TEST_F(SampleVeilwoodMenus, AChoicesWordTicksItsBoxLikeTheBoxItself)
{
    ktest::ValueGuard<bool> tFlashing{OptionsManager::xAllowFlashingImages};
    ktest::ValueGuard<bool> tVoice{VeilwoodDialogue::xAllowVoiceTicks};
    ktest::ValueGuard<bool> tHints{VeilwoodDialogue::xShowInvestigationHints};
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    VeilwoodSettingsMenu* rSettings = VeilwoodSettingsMenu::Fetch();
    Click(53, 15);
    ASSERT_TRUE(rSettings->IsOpen());
    // Defaults first, whatever an earlier run left.
    Click(760, 650);
    struct Case
    {
        int mWordX, mWordY;
        const char* mWord;
        std::function<bool()> mPicked;
    };
    // Defaults are voice on, hints off, the Swagger font and flashing on: each word
    // below picks the other side.
    const Case cxCases[] = {
        {398, 401, "Off", [rSettings] { return !rSettings->GetAllowVoiceTicks(); }},
        {831, 354, "On", [rSettings] { return rSettings->GetShowHints(); }},
        {398, 515, "Oxygen", [rSettings] { return !rSettings->GetUseSwagger(); }},
        {831, 562, "Off", [rSettings] { return !rSettings->GetAllowFlashing(); }},
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(std::string(rCase.mWord) + " at " + std::to_string(rCase.mWordX) + ", " + std::to_string(rCase.mWordY));
        ASSERT_FALSE(rCase.mPicked());
        Hover(1300, 740, 20);
        // The word's ink: the pixels right of the box, on the word's line, brighter than
        // the panel.
        const Shot tShot = Capture();
        int tLft = 10000, tRgt = -1, tTop = 10000, tBot = -1;
        for (int y = rCase.mWordY; y < rCase.mWordY + 50; y++) {
            for (int x = rCase.mWordX - 4; x < rCase.mWordX + 200; x++) {
                if (!tShot.CountLight(x, y, x + 1, y + 1, 120)) continue;
                tLft = std::min(tLft, x);
                tRgt = std::max(tRgt, x);
                tTop = std::min(tTop, y);
                tBot = std::max(tBot, y);
            }
        }
        ASSERT_GE(tRgt, 0) << "no word drawn";
        Click((tLft + tRgt) / 2, (tTop + tBot) / 2);
        EXPECT_TRUE(rCase.mPicked());
        EXPECT_TRUE(rSettings->IsOpen());
    }
    Click(1000, 670);
    ASSERT_FALSE(rSettings->IsOpen());
    EXPECT_FALSE(VeilwoodDialogue::xAllowVoiceTicks);
    EXPECT_TRUE(VeilwoodDialogue::xShowInvestigationHints);
    EXPECT_FALSE(rDialogue->IsUsingSwagger());
    EXPECT_FALSE(OptionsManager::xAllowFlashingImages);
}

TEST_F(SampleVeilwoodMenus, TheSettingsPanelHidesTheTitleBehindIt)
{
    ASSERT_NO_FATAL_FAILURE(OpenTitlePastDisclaimer());
    Click(53, 15);
    ASSERT_TRUE(VeilwoodSettingsMenu::Fetch()->IsOpen());
    Hover(1300, 740, 20);
    const Shot tShot = Capture();
    // Blank panel over plain sky, over a white letter of the "Veilwood" logo, over the
    // logo's purple box and over "New Game": one and the same colour.
    const uint8_t* tPlain = tShot.At(250, 650);
    const int cxSpots[][2] = {{890, 190}, {1000, 190}, {290, 465}};
    for (const auto& rSpot : cxSpots) {
        EXPECT_TRUE(tShot.IsNear(rSpot[0], rSpot[1], tPlain[0], tPlain[1], tPlain[2], 1))
            << rSpot[0] << "," << rSpot[1];
    }
    VeilwoodSettingsMenu::Fetch()->Cancel();
}

TEST_F(SampleVeilwoodMenus, EscapeBacksOutOfTheSettingsLikeCancel)
{
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    const float tSpeed = rDialogue->GetAppendSpeed();
    // The light pixels of the Oxygen box and of the Swagger box.
    auto fBoxLight = [](const Shot& pShot, int pTop) { return pShot.CountLight(331, pTop, 368, pTop + 37, 150); };
    Click(53, 15);
    VeilwoodSettingsMenu* rSettings = VeilwoodSettingsMenu::Fetch();
    ASSERT_TRUE(rSettings->IsOpen());
    // The Oxygen font and the slowest text picked, then Escape.
    Click(349, 541);
    Click(655, 276);
    Hover(1300, 740, 20);
    const Shot tOpen = Capture();
    ASSERT_GT(fBoxLight(tOpen, 523), fBoxLight(tOpen, 570)) << "Oxygen ticked on the open panel";
    mControls->InformOfPress(SDL_SCANCODE_ESCAPE, -2, -2);
    Tick();
    mControls->InformOfRelease(SDL_SCANCODE_ESCAPE, -2, -2);
    Tick();
    EXPECT_FALSE(rSettings->IsOpen());
    EXPECT_TRUE(rDialogue->IsUsingSwagger());
    EXPECT_FLOAT_EQ(rDialogue->GetAppendSpeed(), tSpeed);
    // The panel has faded away: no ticked box is left over the story.
    Hover(1300, 740, 20);
    EXPECT_LT(fBoxLight(Capture(), 523) * 4, fBoxLight(tOpen, 523));
}

// --- Words in their boxes ---------------------------------------------------------

namespace {

// Rows (as first, last pairs) of a band in which some pixel passes the test.
std::vector<std::pair<int, int>> InkBands(const Shot& pShot, int pLft, int pTop, int pRgt, int pBot,
                                          const std::function<bool(const uint8_t*)>& pIsInk)
{
    std::vector<std::pair<int, int>> tBands;
    for (int y = pTop; y < pBot; y++) {
        bool tInk = false;
        for (int x = pLft; x < pRgt && !tInk; x++) tInk = pIsInk(pShot.At(x, y));
        if (!tInk) continue;
        if (!tBands.empty() && tBands.back().second == y - 1) tBands.back().second = y;
        else tBands.push_back({y, y});
    }
    return tBands;
}

bool IsLight(const uint8_t* pPixel)
{
    return pPixel[0] >= 200 && pPixel[1] >= 200 && pPixel[2] >= 200;
}
bool IsDark(const uint8_t* pPixel)
{
    return pPixel[0] <= 40 && pPixel[1] <= 40 && pPixel[2] <= 40;
}

// A gallery file that unlocks the harbour picture.
void WriteGalleryWithHarbour()
{
    if (FILE* tFile = fopen("Saves/GalleryData.blf", "wb")) {
        const int32_t tCount = 1;
        const int16_t tLength = 7;
        fputs("Gallery Data v100", tFile);
        fwrite(&tCount, 4, 1, tFile);
        fwrite(&tLength, 2, 1, tFile);
        fputs("Harbour", tFile);
        fclose(tFile);
    }
}

} // namespace

TEST_F(SampleVeilwoodMenus, TheTitleGalleryAndLoadWordsStayInTheirBoxes)
{
    WriteDamagedSave("Saves/Save01.blf");
    WriteGalleryWithHarbour();
    ASSERT_NO_FATAL_FAILURE(OpenTitlePastDisclaimer());

    // The title's three words, Gallery hovered (black on white), the others white
    // on black: each word's letters, "y" included, lie inside its box.
    Hover(200, 550, 20);
    const Shot tTitle = Capture();
    struct Word
    {
        int mButton;
        bool mHovered;
    };
    for (const Word& rWord : {Word{VeilwoodMenu::cxBtnContinue, false}, Word{VeilwoodMenu::cxBtnNewGame, false},
                              Word{VeilwoodMenu::cxBtnGallery, true}}) {
        const TwoDimensionReal& rBox = Title()->GetTitleRect(rWord.mButton);
        const auto tBands = InkBands(tTitle, static_cast<int>(rBox.mLft) + 20, static_cast<int>(rBox.mTop) - 12,
                                     static_cast<int>(rBox.mLft) + 360, static_cast<int>(rBox.mBot) + 12,
                                     rWord.mHovered ? IsDark : IsLight);
        ASSERT_FALSE(tBands.empty()) << rWord.mButton;
        EXPECT_GE(tBands.front().first, static_cast<int>(rBox.mTop) + 1) << rWord.mButton;
        EXPECT_LE(tBands.back().second, static_cast<int>(rBox.mBot) - 2) << rWord.mButton;
    }

    // The gallery: its header word centred in its box, with room above and below it;
    // the page text reads "Page 1/1" with the one picture unlocked.
    Click(200, 550);
    ASSERT_EQ(Title()->GetScreen(), VeilwoodMenu::cxScreenGallery);
    Rest();
    const Shot tGallery = Capture();
    EXPECT_NE(Title()->GetPageImage(0), nullptr);
    const auto tBox = InkBands(tGallery, 0, 0, cxCanvasW, 100, IsDark);
    ASSERT_EQ(tBox.size(), 1u);
    int tBoxLft = cxCanvasW, tBoxRgt = 0, tWordLft = cxCanvasW, tWordRgt = 0;
    for (int x = 0; x < cxCanvasW; x++) {
        if (IsDark(tGallery.At(x, tBox[0].first + 2))) tBoxLft = std::min(tBoxLft, x), tBoxRgt = std::max(tBoxRgt, x);
        if (tGallery.CountLight(x, tBox[0].first, x + 1, tBox[0].second + 1)) tWordLft = std::min(tWordLft, x), tWordRgt = std::max(tWordRgt, x);
    }
    EXPECT_NEAR((tWordLft + tWordRgt) / 2.0, (tBoxLft + tBoxRgt) / 2.0, 3.0);
    const auto tWord = InkBands(tGallery, tBoxLft, 0, tBoxRgt + 1, 104, IsLight);
    ASSERT_FALSE(tWord.empty());
    EXPECT_GE(tWord.front().first, tBox[0].first + 8) << "the heading touches its box's top";
    EXPECT_LE(tWord.back().second, tBox[0].second - 8) << "the heading touches its box's bottom";

    BirchFont* rFont60 = Font("Root/Fonts/System/TTF/Swagger60");
    ASSERT_NE(rFont60, nullptr);
    const auto tPageText = LightMask(tGallery, 0, 676, 660, cxCanvasH);
    const auto tOneOfOne = LightMask(Capture([rFont60] { rFont60->DrawText(100.0f, 100.0f, 0, 1.0f, "Page 1/1"); }), 0, 0, 660, 300);
    EXPECT_LE(MaskDifference(tPageText, tOneOfOne), tOneOfOne.size() * 2) << "the page text is not \"Page 1/1\"";

    // The load screen's two pencil lines, one under the other, both on the canvas.
    Click(50, 15);
    Rest();
    Click(200, 360);
    ASSERT_EQ(Title()->GetScreen(), VeilwoodMenu::cxScreenLoad);
    Hover(1070, 460, 20);
    const Shot tLoad = Capture();
    const auto tLines = InkBands(tLoad, 200, 642, 1166, cxCanvasH, IsLight);
    ASSERT_EQ(tLines.size(), 2u);
    EXPECT_GE(tLines[1].first - tLines[0].second, 4);
    EXPECT_LE(tLines[1].second, cxCanvasH - 4);
}

// The title's corner buttons read at a glance: each icon stands at least 22 pixels tall
// on art drawn exactly over the button's click area, and lights up with a white frame
// while the mouse is on it, as the large buttons turn white.
TEST_F(SampleVeilwoodMenus, TheCornerButtonsReadLargeAndLightUpUnderTheMouse)
{
    ASSERT_NO_FATAL_FAILURE(OpenTitlePastDisclaimer());
    const struct
    {
        int mButton;
        const char* mImage;
    } cxCorners[] = {{VeilwoodMenu::cxBtnQuit, "Root/Images/UI/Common/Close"},
                     {VeilwoodMenu::cxBtnSettings, "Root/Images/UI/Common/Settings"}};
    for (const auto& rCorner : cxCorners) {
        SCOPED_TRACE(rCorner.mImage);
        const TwoDimensionReal& rRect = Title()->GetTitleRect(rCorner.mButton);
        const Placed tArt = PlacedAt(Image(rCorner.mImage));
        EXPECT_EQ(tArt.mLft, rRect.mLft);
        EXPECT_EQ(tArt.mTop, rRect.mTop);
        EXPECT_EQ(tArt.mRgt, rRect.mRgt);
        EXPECT_EQ(tArt.mBot, rRect.mBot);
        const int tLft = static_cast<int>(rRect.mLft), tTop = static_cast<int>(rRect.mTop);
        const int tRgt = static_cast<int>(rRect.mRgt), tBot = static_cast<int>(rRect.mBot);

        // At rest: the icon's light rows, inside the plate's frame.
        Rest();
        const Shot tRest = Capture();
        const auto tIcon = InkBands(tRest, tLft + 3, tTop + 3, tRgt - 3, tBot - 3, IsLight);
        ASSERT_FALSE(tIcon.empty());
        EXPECT_GE(tIcon.back().second - tIcon.front().first + 1, 22);

        // Under the mouse: the plate's corner, clear of the icon, turns lighter, and its
        // edge white.
        Hover((tLft + tRgt) / 2, (tTop + tBot) / 2, 20);
        EXPECT_EQ(Title()->GetHoveredButton(), rCorner.mButton);
        const Shot tHover = Capture();
        EXPECT_GE(tHover.At(tLft + 4, tTop + 4)[0], tRest.At(tLft + 4, tTop + 4)[0] + 40);
        EXPECT_TRUE(tHover.IsNear((tLft + tRgt) / 2, tTop, 255, 255, 255, 8));
        EXPECT_FALSE(tRest.IsNear((tLft + tRgt) / 2, tTop, 255, 255, 255, 8));
    }
}

// --- The save cards -------------------------------------------------------------------

TEST_F(SampleVeilwoodMenus, EachPencilAnswersWhereItIsDrawnAndEachFrameStaysInThePanel)
{
    // A game played to its first save, which then fills all three slots.
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    ASSERT_TRUE(PlayUntil([this] { return Story() && !strcmp(Story()->GetCheckpointName(), "Harbour"); }));
    Click(15, 15);
    ASSERT_NE(Title(), nullptr);
    const std::string tSave = ktest::TempDir::Read("Saves/Save00.blf");
    ASSERT_FALSE(tSave.empty());
    for (const char* rPath : {"Saves/Save01.blf", "Saves/Save02.blf"}) {
        FILE* tFile = fopen(rPath, "wb");
        ASSERT_NE(tFile, nullptr);
        fwrite(tSave.data(), 1, tSave.size(), tFile);
        fclose(tFile);
    }
    Rest();
    Click(200, 360);
    VeilwoodMenu* rTitle = Title();
    ASSERT_EQ(rTitle->GetScreen(), VeilwoodMenu::cxScreenLoad);
    const Placed tPanel = PlacedAt(Image("Root/Images/UI/LoadMenu/Backing"));

    auto IsFrame = [](const uint8_t* pPixel) { return abs(pPixel[0] - 200) <= 8 && abs(pPixel[1] - 200) <= 8 && abs(pPixel[2] - 210) <= 8; };
    auto IsPencil = [](const uint8_t* pPixel) { return abs(pPixel[0] - 230) <= 12 && abs(pPixel[1] - 200) <= 12 && abs(pPixel[2] - 60) <= 12; };
    for (int k = 0; k < VeilwoodMenu::cxSlots; k++) {
        SCOPED_TRACE(k);
        ASSERT_STREQ(rTitle->GetPreview(k).mPlayerName, "Vor");
        // The card chosen by a click on its picture.
        Click(static_cast<int>(VeilwoodMenu::GetCardLeft(k)) + 113, 280);
        ASSERT_EQ(rTitle->GetSelectedSlot(), k);
        Rest();
        const Shot tShot = Capture();

        // The frame's fill, under the play time, runs from its left border to its right:
        // border and all inside the panel.
        const int cxRow = 481;
        int tFrameLft = cxCanvasW, tFrameRgt = -1;
        for (int x = 0; x < cxCanvasW; x++) {
            if (!IsFrame(tShot.At(x, cxRow))) continue;
            tFrameLft = std::min(tFrameLft, x);
            tFrameRgt = std::max(tFrameRgt, x);
        }
        ASSERT_GE(tFrameRgt, 0) << "no frame drawn";
        EXPECT_GE(tFrameLft - 4, static_cast<int>(tPanel.mLft));
        EXPECT_LE(tFrameRgt + 4, static_cast<int>(tPanel.mRgt) - 1);

        // The pencil is drawn inside the frame; a click on what is drawn asks for the rename
        // and keeps the card.
        int tLft = cxCanvasW, tRgt = -1, tTop = cxCanvasH, tBot = -1;
        for (int y = 430; y < 510; y++) {
            for (int x = 0; x < cxCanvasW; x++) {
                if (!IsPencil(tShot.At(x, y))) continue;
                tLft = std::min(tLft, x), tRgt = std::max(tRgt, x), tTop = std::min(tTop, y), tBot = std::max(tBot, y);
            }
        }
        ASSERT_GE(tRgt, 0) << "no pencil drawn";
        EXPECT_GT(tLft, tFrameLft);
        EXPECT_LT(tRgt, tFrameRgt);
        ASSERT_FALSE(VeilwoodMenu::xImmediateRename);
        Click((tLft + tRgt) / 2, (tTop + tBot) / 2);
        EXPECT_TRUE(VeilwoodMenu::xImmediateRename);
        EXPECT_EQ(rTitle->GetSelectedSlot(), k);
        VeilwoodMenu::xImmediateRename = false;
    }
}

TEST_F(SampleVeilwoodMenus, ATenLetterNameStaysOnItsCard)
{
    // A game played to its first save under the longest name the name entry takes.
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    ASSERT_TRUE(PlayUntil([this] { return Story() && !strcmp(Story()->GetCheckpointName(), "Harbour"); }));
    VeilwoodDialogue::Fetch()->SetPlayerName("Wwwwwwwwww");
    ASSERT_TRUE(mSaves.SaveVeilwoodFile(VeilwoodLevel::xActiveGamePath));
    VeilwoodMenu* rTitle = nullptr;
    ASSERT_NO_FATAL_FAILURE(BackToTheLoadScreen(rTitle));
    ASSERT_STREQ(rTitle->GetPreview(0).mPlayerName, "Wwwwwwwwww");
    Rest();

    // The name's letters, in the row under the card's picture, lie within the picture's width.
    const Shot tShot = Capture();
    const int tCardLft = static_cast<int>(VeilwoodMenu::GetCardLeft(0));
    int tLft = cxCanvasW, tRgt = -1;
    for (int y = 372; y < 416; y++) {
        for (int x = 0; x < cxCanvasW; x++) {
            if (!IsLight(tShot.At(x, y))) continue;
            tLft = std::min(tLft, x);
            tRgt = std::max(tRgt, x);
        }
    }
    ASSERT_GE(tRgt, 0) << "no name drawn";
    EXPECT_GE(tLft, tCardLft);
    EXPECT_LE(tRgt, tCardLft + 227);
}

TEST_F(SampleVeilwoodMenus, ARenameAskedForIsToldOnTheLoadScreen)
{
    // A game played to its first save, and its card chosen on the load screen.
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    ASSERT_TRUE(PlayUntil([this] { return Story() && !strcmp(Story()->GetCheckpointName(), "Harbour"); }));
    VeilwoodMenu* rTitle = nullptr;
    ASSERT_NO_FATAL_FAILURE(BackToTheLoadScreen(rTitle));
    Click(static_cast<int>(VeilwoodMenu::GetCardLeft(0)) + 113, 280);
    ASSERT_EQ(rTitle->GetSelectedSlot(), 0);
    Rest();
    // Nothing is said under Play while the pointer rests away from the pencil...
    EXPECT_TRUE(InkBands(Capture(), 200, 642, 1166, cxCanvasH, IsLight).empty());

    // ...and once the pencil asked for the rename, two lines say what comes next, with
    // the pointer anywhere.
    const TwoDimensionReal tPencil = rTitle->GetPencilRect(0);
    Click(static_cast<int>(tPencil.mXCenter), static_cast<int>(tPencil.mYCenter));
    ASSERT_TRUE(VeilwoodMenu::xImmediateRename);
    Rest();
    const auto tLines = InkBands(Capture(), 200, 642, 1166, cxCanvasH, IsLight);
    ASSERT_EQ(tLines.size(), 2u);
    EXPECT_GE(tLines[1].first - tLines[0].second, 4);
    EXPECT_LE(tLines[1].second, cxCanvasH - 4);
}

TEST_F(SampleVeilwoodMenus, TheEnlargedGalleryPictureStandsCentredInItsPanel)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheGalleryOnTheHarbour());
    Rest();
    const Shot tCells = Capture();
    // The first cell clicked: the columns where the picture now covers the panel.
    Click(315 + 114, 130 + 79);
    ASSERT_EQ(Title()->GetZoomedCell(), 0);
    Rest();
    const Shot tZoom = Capture();
    int tLft = cxCanvasW, tRgt = -1;
    for (int x = 0; x < cxCanvasW; x++) {
        for (int y = 120; y < 650; y += 2) {
            if (!memcmp(tCells.At(x, y), tZoom.At(x, y), 3)) continue;
            tLft = std::min(tLft, x);
            tRgt = std::max(tRgt, x);
            break;
        }
    }
    ASSERT_GE(tRgt, 0) << "no picture";
    const Placed tPanel = PlacedAt(Image("Root/Images/UI/Title/GalleryBlackBack"));
    EXPECT_NEAR((tLft + tRgt) / 2.0, (tPanel.mLft + tPanel.mRgt) / 2.0, 4.0);
    EXPECT_GE(tLft, static_cast<int>(tPanel.mLft));
    EXPECT_LE(tRgt, static_cast<int>(tPanel.mRgt));
}

// The enlarged picture keeps its own proportions: the moon stays round, the harbour
// as wide for its height as the screen the player saw it on (its art is wider still,
// and pans in play).
TEST_F(SampleVeilwoodMenus, TheEnlargedGalleryPictureKeepsItsProportions)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheGalleryOnTheHarbour());
    Click(315 + 114, 130 + 79);
    ASSERT_EQ(Title()->GetZoomedCell(), 0);
    Rest();
    const Shot tZoom = Capture();
    // The panel's fill, read inside its lower left corner; the picture is what differs.
    const Placed tPanel = PlacedAt(Image("Root/Images/UI/Title/GalleryBlackBack"));
    const uint8_t* rFill = tZoom.At(static_cast<int>(tPanel.mLft) + 6, static_cast<int>(tPanel.mBot) - 6);
    const int tFill[3] = {rFill[0], rFill[1], rFill[2]};
    auto IsPicture = [&](int pX, int pY) { return !tZoom.IsNear(pX, pY, tFill[0], tFill[1], tFill[2], 3); };
    const int tMidX = static_cast<int>((tPanel.mLft + tPanel.mRgt) / 2.0f);
    const int tMidY = static_cast<int>((tPanel.mTop + tPanel.mBot) / 2.0f);
    int tTop = -1, tBot = -1, tLft = -1, tRgt = -1;
    for (int y = static_cast<int>(tPanel.mTop) + 4; y < static_cast<int>(tPanel.mBot) - 4; y++) {
        if (!IsPicture(tMidX, y)) continue;
        if (tTop < 0) tTop = y;
        tBot = y;
    }
    for (int x = static_cast<int>(tPanel.mLft) + 4; x < static_cast<int>(tPanel.mRgt) - 4; x++) {
        if (!IsPicture(x, tMidY)) continue;
        if (tLft < 0) tLft = x;
        tRgt = x;
    }
    ASSERT_GE(tTop, 0);
    ASSERT_GE(tLft, 0);
    const double tShown = static_cast<double>(tRgt - tLft + 1) / static_cast<double>(tBot - tTop + 1);
    const double tScreen = 1366.0 / 768.0;
    EXPECT_NEAR(tShown, tScreen, 0.03 * tScreen) << (tRgt - tLft + 1) << " x " << (tBot - tTop + 1);
}

// The enlarged picture takes its panel alone: in the panel's margins around it only
// the panel's own fill shows, nothing of the page's cells or of their frames, which
// are larger than the cells and stood past the picture's corner.
TEST_F(SampleVeilwoodMenus, NothingOfThePageShowsAroundTheEnlargedPicture)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheGalleryOnTheHarbour());
    Click(315 + 114, 130 + 79);
    ASSERT_EQ(Title()->GetZoomedCell(), 0);
    Rest();
    const Shot tZoom = Capture();

    // Inside the panel's edge, its fill, read below the picture's lower left corner.
    const Placed tPanel = PlacedAt(Image("Root/Images/UI/Title/GalleryBlackBack"));
    const int tLft = static_cast<int>(tPanel.mLft) + 3, tTop = static_cast<int>(tPanel.mTop) + 3;
    const int tRgt = static_cast<int>(tPanel.mRgt) - 3, tBot = static_cast<int>(tPanel.mBot) - 3;
    const uint8_t* rFill = tZoom.At(tLft + 3, tBot - 3);
    auto IsFill = [&](int pX, int pY) { return tZoom.IsNear(pX, pY, rFill[0], rFill[1], rFill[2], 14); };

    // The enlarged picture's place.
    const int tPicLft = 300, tPicTop = 116, tPicRgt = 1065, tPicBot = 652;
    ASSERT_FALSE(IsFill((tPicLft + tPicRgt) / 2, (tPicTop + tPicBot) / 2)) << "no enlarged picture";

    // Every pixel of the margins is fill; the close-zoom button stands outside the panel.
    int tOther = 0;
    for (int y = tTop; y < tBot; y++) {
        for (int x = tLft; x < tRgt; x++) {
            if (x >= tPicLft && x <= tPicRgt && y >= tPicTop && y <= tPicBot) continue;
            if (!IsFill(x, y)) tOther++;
        }
    }
    EXPECT_EQ(tOther, 0) << "the picture (" << tPicLft << ", " << tPicTop << ")-(" << tPicRgt << ", " << tPicBot
                         << ") has something else beside it in its panel";
}

// The close-zoom button is found where it is drawn, by its white tick on its black
// square: it stands wholly outside the panel, and a click anywhere on what is drawn
// ends the zoom while one just beside it does not.
TEST_F(SampleVeilwoodMenus, TheCloseZoomButtonStandsClearOfThePanelAndClosesWhereDrawn)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheGalleryOnTheHarbour());
    auto Zoom = [&] {
        Click(315 + 114, 130 + 79);
        ASSERT_EQ(Title()->GetZoomedCell(), 0);
        Rest();
    };
    ASSERT_NO_FATAL_FAILURE(Zoom());
    const Shot tZoom = Capture();

    // The tick: the white pixels of the lower right, away from the enlarged picture.
    int tTickLft = cxCanvasW, tTickTop = cxCanvasH, tTickRgt = -1, tTickBot = -1;
    for (int y = 600; y < cxCanvasH; y++) {
        for (int x = 900; x < cxCanvasW; x++) {
            if (x >= 300 && x <= 1066 && y >= 116 && y <= 653) continue;
            if (!tZoom.IsNear(x, y, 255, 255, 255, 20)) continue;
            tTickLft = std::min(tTickLft, x), tTickRgt = std::max(tTickRgt, x);
            tTickTop = std::min(tTickTop, y), tTickBot = std::max(tTickBot, y);
        }
    }
    ASSERT_GE(tTickRgt, 0) << "no close-zoom tick is drawn";

    // The square: from the tick's middle out along its row and column, as far as
    // black or the tick's white goes.
    auto IsButton = [&](int pX, int pY) {
        return tZoom.IsNear(pX, pY, 0, 0, 0, 4) || tZoom.IsNear(pX, pY, 255, 255, 255, 20);
    };
    const int tMidX = (tTickLft + tTickRgt) / 2, tMidY = (tTickTop + tTickBot) / 2;
    int tLft = tMidX, tRgt = tMidX, tTop = tMidY, tBot = tMidY;
    while (tLft > 0 && IsButton(tLft - 1, tMidY)) tLft--;
    while (tRgt < cxCanvasW - 1 && IsButton(tRgt + 1, tMidY)) tRgt++;
    while (tTop > 0 && IsButton(tMidX, tTop - 1)) tTop--;
    while (tBot < cxCanvasH - 1 && IsButton(tMidX, tBot + 1)) tBot++;
    EXPECT_LE(tLft, tTickLft);
    EXPECT_GE(tRgt, tTickRgt);
    EXPECT_GT(tRgt - tLft, 40) << "the square is " << tLft << " to " << tRgt;
    EXPECT_GT(tBot - tTop, 40) << "the square is " << tTop << " to " << tBot;

    // Nothing of it over the panel.
    const Placed tPanel = PlacedAt(Image("Root/Images/UI/Title/GalleryBlackBack"));
    const bool tOverlaps = tLft < tPanel.mRgt && tRgt >= tPanel.mLft && tTop < tPanel.mBot && tBot >= tPanel.mTop;
    EXPECT_FALSE(tOverlaps) << "the button (" << tLft << ", " << tTop << ")-(" << tRgt << ", " << tBot
                            << ") is drawn over the panel (" << tPanel.mLft << ", " << tPanel.mTop << ")-("
                            << tPanel.mRgt << ", " << tPanel.mBot << ")";

    // Its four corners and its middle close the zoom; just outside each edge, nothing.
    struct Spot
    {
        int mX, mY;
        bool mCloses;
    };
    const Spot cxSpots[] = {
        {tLft + 1, tTop + 1, true}, {tRgt - 1, tTop + 1, true}, {tLft + 1, tBot - 1, true},
        {tRgt - 1, tBot - 1, true}, {tMidX, tMidY, true},      {tLft - 3, tMidY, false},
        {tRgt + 3, tMidY, false},   {tMidX, tTop - 3, false},  {tMidX, tBot + 3, false},
    };
    for (const Spot& rSpot : cxSpots) {
        if (Title()->GetZoomedCell() == -1) {
            ASSERT_NO_FATAL_FAILURE(Zoom());
        }
        Click(rSpot.mX, rSpot.mY);
        EXPECT_EQ(Title()->GetZoomedCell() == -1, rSpot.mCloses) << rSpot.mX << ", " << rSpot.mY;
        EXPECT_EQ(Title()->GetScreen(), VeilwoodMenu::cxScreenGallery);
    }
}

// The disclaimer's words stand centred across the buttons they are drawn on, the
// mouse resting away from both.
TEST_F(SampleVeilwoodMenus, TheDisclaimerWordsStandCentredOnTheirButtons)
{
    ASSERT_NO_FATAL_FAILURE(OpenTitle());
    ASSERT_EQ(Title()->GetScreen(), VeilwoodMenu::cxScreenDisclaimer);
    Rest();
    const Shot tShot = Capture();
    struct Button
    {
        const char* mImage;
        int mTextTop, mTextBot;
    };
    for (const Button& rButton : {Button{"Root/Images/UI/Derived/DisclaimerBtn|NotReady|Unselected", 525, 570},
                                  Button{"Root/Images/UI/Derived/DisclaimerBtn|Ready|Unselected", 630, 710}}) {
        SCOPED_TRACE(rButton.mImage);
        const Placed tArt = PlacedAt(Image(rButton.mImage));
        int tInkLft = 10000, tInkRgt = -1;
        for (int x = static_cast<int>(tArt.mLft) + 4; x < static_cast<int>(tArt.mRgt) - 4; x++) {
            if (tShot.CountLight(x, rButton.mTextTop, x + 1, rButton.mTextBot) == 0) continue;
            tInkLft = std::min(tInkLft, x);
            tInkRgt = std::max(tInkRgt, x);
        }
        ASSERT_GE(tInkRgt, 0) << "no words on the button";
        EXPECT_NEAR((tInkLft + tInkRgt) / 2.0f, (tArt.mLft + tArt.mRgt) / 2.0f, 4.0f);
    }
}

// A gallery of one page: neither arrow has a page to go to, so both are drawn greyed,
// and a press on either keeps the page.
TEST_F(SampleVeilwoodMenus, TheGalleryArrowsAreGreyedWithNoPageToGoTo)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheGalleryOnTheHarbour());
    ASSERT_EQ(Title()->GetGalleryPageCount(), 1);
    Rest();
    const Shot tShot = Capture();
    // The previous and next arrows' press areas, left to right.
    struct Area
    {
        int mLft, mTop, mSize;
    };
    for (const Area& rArrow : {Area{681, 683, 71}, Area{768, 683, 71}}) {
        SCOPED_TRACE(rArrow.mLft);
        EXPECT_EQ(tShot.CountLight(rArrow.mLft, rArrow.mTop, rArrow.mLft + rArrow.mSize, rArrow.mTop + rArrow.mSize, 120), 0);
        Click(rArrow.mLft + rArrow.mSize / 2, rArrow.mTop + rArrow.mSize / 2);
        EXPECT_EQ(Title()->GetGalleryPage(), 0);
    }
}

// --- Screens left before their fade has ended ---------------------------------------

// One screen opened from the title, left by its back or Cancel button, and the next
// one opened at once, while the first is still fading out. Once the second has faded
// in, the canvas shows it alone: the very picture a title that stood still until then
// shows when the same screen is opened from it.
TEST_F(SampleVeilwoodMenus, AScreenLeftWhileFadingIsGoneOnceTheNextHasFadedIn)
{
    WriteDamagedSave("Saves/Save01.blf");
    WriteGalleryWithHarbour();
    struct Point
    {
        int mX, mY;
    };
    // The title's buttons, and the way out of each screen (the gallery's and the load
    // screen's back arrows share the corner with the title's settings button).
    const Point cxLoad{200, 360}, cxGallery{200, 550}, cxSettings{53, 15}, cxBack{53, 15}, cxCancel{943, 670};
    struct Sequence
    {
        const char* mName;
        Point mFirst;
        Point mLeave;
        Point mSecond;
        int mScreen;
        bool mSettings;
    };
    const int cxTitle = VeilwoodMenu::cxScreenTitle;
    const int cxGalleryScreen = VeilwoodMenu::cxScreenGallery;
    const int cxLoadScreen = VeilwoodMenu::cxScreenLoad;
    const Sequence cxSequences[] = {
        {"load then gallery", cxLoad, cxBack, cxGallery, cxGalleryScreen, false},
        {"gallery then load", cxGallery, cxBack, cxLoad, cxLoadScreen, false},
        {"load then settings", cxLoad, cxBack, cxSettings, cxTitle, true},
        {"gallery then settings", cxGallery, cxBack, cxSettings, cxTitle, true},
        {"settings then gallery", cxSettings, cxCancel, cxGallery, cxGalleryScreen, false},
        {"settings then load", cxSettings, cxCancel, cxLoad, cxLoadScreen, false},
    };
    const auto Activate = [this] {
        ASSERT_TRUE(mLua->LoadLuaString("VeilwoodMenu_SetProperty('Activate')"));
        ASSERT_TRUE(mLua->ExecuteLoadedFile());
        ASSERT_NE(Title(), nullptr);
    };
    // The second screen, faded in with the mouse at rest, then the screen seen; the
    // settings are closed again after.
    const auto OpenAndSettle = [this](const Sequence& pSequence, Shot& rShot) {
        Click(pSequence.mSecond.mX, pSequence.mSecond.mY);
        Rest(40);
        ASSERT_EQ(Title()->GetScreen(), pSequence.mScreen);
        ASSERT_EQ(VeilwoodSettingsMenu::Fetch()->IsOpen(), pSequence.mSettings);
        rShot = Capture();
        if (pSequence.mSettings) VeilwoodSettingsMenu::Fetch()->Cancel();
        Rest(40);
    };
    ASSERT_NO_FATAL_FAILURE(OpenTitlePastDisclaimer());
    for (const Sequence& rSequence : cxSequences) {
        SCOPED_TRACE(rSequence.mName);
        // The title bobs its card with its own ticks: the still title is opened as many
        // ticks before the second screen as the quick sequence's title was.
        ASSERT_NO_FATAL_FAILURE(Activate());
        const uint32_t tQuickStart = rGlobal->gLogicTicks;
        Click(rSequence.mFirst.mX, rSequence.mFirst.mY);
        Rest();
        Click(rSequence.mLeave.mX, rSequence.mLeave.mY);
        ASSERT_EQ(Title()->GetScreen(), VeilwoodMenu::cxScreenTitle);
        ASSERT_FALSE(VeilwoodSettingsMenu::Fetch()->IsOpen());
        const uint32_t tBeforeSecond = rGlobal->gLogicTicks - tQuickStart;
        Shot tQuick;
        ASSERT_NO_FATAL_FAILURE(OpenAndSettle(rSequence, tQuick));

        ASSERT_NO_FATAL_FAILURE(Activate());
        Rest(static_cast<int>(tBeforeSecond));
        Shot tStill;
        ASSERT_NO_FATAL_FAILURE(OpenAndSettle(rSequence, tStill));

        int tDiffer = 0;
        for (int y = 0; y < cxCanvasH; y++) {
            for (int x = 0; x < cxCanvasW; x++) {
                const uint8_t* tPixel = tStill.At(x, y);
                tDiffer += !tQuick.IsNear(x, y, tPixel[0], tPixel[1], tPixel[2], 2);
            }
        }
        EXPECT_EQ(tDiffer, 0) << "pixels of the screen left before are still drawn";
    }
}

// The load screen fades out as a whole, its words too: a few ticks before its fade
// ends over the gallery, the card's name and play time and the lines under Play are
// as faint as the rest of it, not white letters standing alone over the gallery.
TEST_F(SampleVeilwoodMenus, TheLoadScreensWordsFadeOutWithIt)
{
    // A game played to its first save, then Play pressed with no card chosen, which
    // the load screen answers in two lines under Play.
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    ASSERT_TRUE(PlayUntil([this] { return Story() && !strcmp(Story()->GetCheckpointName(), "Harbour"); }));
    WriteGalleryWithHarbour();
    VeilwoodMenu* rTitle = nullptr;
    ASSERT_NO_FATAL_FAILURE(BackToTheLoadScreen(rTitle));
    Click(600, 590);
    ASSERT_EQ(rTitle->GetScreen(), VeilwoodMenu::cxScreenLoad);
    ASSERT_FALSE(rTitle->IsLoading());
    Rest();

    // The right halves of the card's name and play time, white while the card is not
    // chosen, and of the lines under Play: clear of the title's words and the gallery's
    // page text and arrows, which the fading screen lies over.
    const int tCardMid = static_cast<int>(VeilwoodMenu::GetCardLeft(0)) + 126;
    const int cxWords[2][4] = {{tCardMid, 372, tCardMid + 101, 466}, {850, 646, 1100, 734}};
    const Shot tShown = Capture();
    for (const auto& rArea : cxWords) ASSERT_GT(tShown.CountLight(rArea[0], rArea[1], rArea[2], rArea[3], 250), 40) << rArea[0];

    // Back to the title and straight on to the gallery; three ticks before the load
    // screen is gone, it stands at a fifth of its strength.
    Click(53, 15);
    Click(200, 550);
    ASSERT_EQ(rTitle->GetScreen(), VeilwoodMenu::cxScreenGallery);
    for (int i = 0; i < 20 && rTitle->GetLoadFadeTick() > 3; i++) Tick();
    ASSERT_EQ(rTitle->GetLoadFadeTick(), 3);
    const Shot tFading = Capture();
    for (const auto& rArea : cxWords) EXPECT_EQ(tFading.CountLight(rArea[0], rArea[1], rArea[2], rArea[3], 160), 0) << rArea[0];
}
