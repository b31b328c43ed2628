// The sample's flexible menus in the classic look (grey frame, black text), as a player
// who picked it under Options meets them: the main menu and the options screen played
// through the real tick, read back from the drawn canvas. Every row's name stays in its
// row and clear of the header, the pointer over a drawn name picks that row, the mark
// lies under the row the keys are on, and the keys that the mark leads to Apply switch
// the look both ways.
#include "menus/flex/FlexButton.h"
#include "menus/flex/FlexMenu.h"
#include "menus/gallery/GalleryMenu.h"
#include "core/options/OptionsManager.h"
#include "present/input/ControlManager.h"
#include "support/CanvasClick.h"
#include "support/SampleGameFixture.h"
#include "textadv/draw/TextLevelDrawFixture.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Where ink lies in a drawing: the first and last canvas rows, the rightmost column,
// and how many pixels.
struct InkSpread
{
    int mTop = 100000;
    int mBottom = -1;
    int mRight = -1;
    int mCount = 0;
};

class SampleClassicLook : public ktest::SampleGameTest
{
protected:
    // Start-up with the look the configuration holds, the intro ended by a key.
    FlexMenu* BootInLook(bool pClassic)
    {
        mOptions.SetupOptionList();
        const std::string tSet = std::string("OM_SetOption('UseClassic2DUI', ") + (pClassic ? "true" : "false") + ")";
        if (!mLua->LoadLuaString(tSet.c_str()) || !mLua->ExecuteLoadedFile()) return nullptr;
        {
            ktest::StderrCapture tQuiet;
            Boot();
        }
        if (FlexMenu::xUseClassicUI != pClassic) return nullptr;
        Tick(5);
        Tap(SDL_SCANCODE_RETURN);
        mCapture.emplace();
        return MainMenu();
    }
    // "Options", the fourth entry, by keys from wherever the cursor is.
    FlexMenu* OpenOptions(FlexMenu* pMain)
    {
        for (int i = 0; i < 12; i++) Tap(SDL_SCANCODE_UP);
        for (int i = 0; i < 3; i++) Tap(SDL_SCANCODE_DOWN);
        if (pMain->GetKeyboardCursor() != 3) return nullptr;
        Tap(SDL_SCANCODE_RETURN);
        Tick(2);
        FlexMenu* rOptions = MainMenu();
        return rOptions && rOptions->GetButtonS("Apply") ? rOptions : nullptr;
    }
    static TwoDimensionReal RowOnCanvas(FlexMenu* pMenu, FlexButton* pButton)
    {
        const TwoDimensionReal& rCard = pMenu->GetCard();
        const TwoDimensionReal& rRow = pButton->GetDimensions();
        TwoDimensionReal tOut;
        tOut.Set(rCard.mLft + rRow.mLft, rCard.mTop + rRow.mTop, rCard.mLft + rRow.mRgt, rCard.mTop + rRow.mBot);
        return tOut;
    }
    // Text against the card: black on the classic card's white, white on the modern
    // card's dark fill.
    static bool Ink(ktest::PieceReader& pFrame, int pX, int pY)
    {
        const ktest::RGB tAt = pFrame.At(pX, pY);
        const int tSum = tAt.r + tAt.g + tAt.b;
        return FlexMenu::xUseClassicUI ? tSum < 3 * 100 : tSum > 3 * 150;
    }
    // The inside of the card, clear of its frame.
    static TwoDimensionReal Inside(FlexMenu* pMenu)
    {
        const TwoDimensionReal& rCard = pMenu->GetCard();
        TwoDimensionReal tOut;
        tOut.Set(rCard.mLft + 6.0f, rCard.mTop + 6.0f, rCard.mRgt - 6.0f, rCard.mBot - 6.0f);
        return tOut;
    }
    static InkSpread Spread(ktest::PieceReader& pFrame, const TwoDimensionReal& pArea)
    {
        InkSpread tOut;
        for (int y = static_cast<int>(pArea.mTop); y < static_cast<int>(pArea.mBot); y++) {
            for (int x = static_cast<int>(pArea.mLft); x < static_cast<int>(pArea.mRgt); x++) {
                if (!Ink(pFrame, x, y)) continue;
                tOut.mCount++;
                tOut.mTop = std::min(tOut.mTop, y);
                tOut.mBottom = std::max(tOut.mBottom, y);
                tOut.mRight = std::max(tOut.mRight, x);
            }
        }
        return tOut;
    }
    // The given buttons drawn alone on the card's ground, where the menu places them.
    static void DrawButtonsAlone(FlexMenu* pMenu, std::initializer_list<FlexButton*> pButtons)
    {
        glDisable(GL_TEXTURE_2D);
        if (FlexMenu::xUseClassicUI) glColor3f(1.0f, 1.0f, 1.0f);
        else glColor3f(0.0f, 0.0f, 0.0f);
        glBegin(GL_QUADS);
        glVertex2f(0.0f, 0.0f);
        glVertex2f(1366.0f, 0.0f);
        glVertex2f(1366.0f, 768.0f);
        glVertex2f(0.0f, 768.0f);
        glEnd();
        glEnable(GL_TEXTURE_2D);
        glColor3f(1.0f, 1.0f, 1.0f);
        const TwoDimensionReal& rCard = pMenu->GetCard();
        glTranslatef(rCard.mLft, rCard.mTop, 0.0f);
        for (FlexButton* rButton : pButtons) rButton->Render();
        glTranslatef(-rCard.mLft, -rCard.mTop, 0.0f);
    }
    // The canvas rows of the mark: lines of ink under the first 30 pixels of the
    // highlighted name, which glyphs alone never draw.
    static std::vector<int> MarkRows(FlexMenu* pMenu)
    {
        ktest::PieceReader tFrame([&] { pMenu->Render(); });
        const TwoDimensionReal tInside = Inside(pMenu);
        const int tLeft = static_cast<int>(pMenu->GetCard().mLft + 11.0f) + 1;
        std::vector<int> tRows;
        for (int y = static_cast<int>(tInside.mTop); y < static_cast<int>(tInside.mBot); y++) {
            int tRun = 0;
            for (int x = tLeft; x < tLeft + 30; x++) tRun += Ink(tFrame, x, y) ? 1 : 0;
            if (tRun == 30) tRows.push_back(y);
        }
        return tRows;
    }
    // The button whose row holds the mark the menu draws, or none.
    static FlexButton* MarkedRow(FlexMenu* pMenu)
    {
        const std::vector<int> tRows = MarkRows(pMenu);
        if (tRows.empty()) return nullptr;
        for (int i = 0; FlexButton* rButton = pMenu->GetButtonI(i); i++) {
            const TwoDimensionReal tRow = RowOnCanvas(pMenu, rButton);
            if (tRows.front() >= tRow.mTop && tRows.back() < tRow.mBot) return rButton;
        }
        return nullptr;
    }
    void Click(int pX, int pY)
    {
        ktest::ClickOnCanvas(mControls, pX, pY, [this] { Tick(); });
    }
    // A box's middle, read where no word is: white in the classic look, the card's
    // near-black in the modern one.
    static bool BoxMiddleInLook(ktest::PieceReader& pFrame, int pX, int pY)
    {
        const ktest::RGB tAt = pFrame.At(pX, pY);
        const int tSum = tAt.r + tAt.g + tAt.b;
        return FlexMenu::xUseClassicUI ? tSum >= 3 * 235 : tSum <= 3 * 40;
    }
    // Pixels of the look's ink within a box.
    static int InkIn(ktest::PieceReader& pFrame, const TwoDimensionReal& pBox)
    {
        TwoDimensionReal tInside;
        tInside.Set(pBox.mLft + 6.0f, pBox.mTop + 6.0f, pBox.mRgt - 6.0f, pBox.mBot - 6.0f);
        return Spread(pFrame, tInside).mCount;
    }
    // How wide the ink across a band of the canvas runs, from its leftmost to its
    // rightmost column; 0 with none.
    static int InkWidth(ktest::PieceReader& pFrame, float pLeft, float pTop, float pRight, float pBottom)
    {
        TwoDimensionReal tBox;
        tBox.Set(pLeft, pTop, pRight, pBottom);
        const InkSpread tInk = Spread(pFrame, tBox);
        int tLeft = -1;
        for (int x = static_cast<int>(pLeft); x < static_cast<int>(pRight) && tLeft < 0; x++) {
            for (int y = static_cast<int>(pTop); y < static_cast<int>(pBottom); y++) {
                if (Ink(pFrame, x, y)) {
                    tLeft = x;
                    break;
                }
            }
        }
        return tInk.mCount > 0 ? tInk.mRight - tLeft + 1 : 0;
    }
    // From the main menu to the controls screen, through "Load Game"'s controls box.
    void OpenControls(FlexMenu* pMain)
    {
        Tap(SDL_SCANCODE_DOWN);
        Tap(SDL_SCANCODE_DOWN);
        Tap(SDL_SCANCODE_RETURN);
        ASSERT_TRUE(pMain->IsLoadingMode());
        const TwoDimensionReal tControls = pMain->GetControlsBox();
        Click(static_cast<int>(tControls.mXCenter), static_cast<int>(tControls.mYCenter));
        ASSERT_TRUE(pMain->IsRebindingMode());
    }
    std::string Printed()
    {
        if (!mCapture) return std::string();
        const std::string tPrinted = mCapture->Stop();
        mCapture.reset();
        return tPrinted;
    }
    OptionsManager mOptions;
    ktest::ValueGuard<OptionsManager*> mOptionsGuard{ rGlobal->gOptionsManager, &mOptions };
    ktest::ValueGuard<bool> mClassic{ FlexMenu::xUseClassicUI };
};

// Each row's name, drawn alone, keeps within its row (descenders may touch the next
// row's top), and nothing else the menu draws, the header least of all, lands on the
// rows' names: the main menu and the options screen alike.
TEST_F(SampleClassicLook, EveryRowKeepsItsNameInItsRowAndTheHeaderClearOfTheRows)
{
    FlexMenu* rMain = BootInLook(true);
    ASSERT_NE(rMain, nullptr);
    for (const bool tOptionsScreen : { false, true }) {
        SCOPED_TRACE(tOptionsScreen ? "options" : "main menu");
        FlexMenu* rMenu = rMain;
        if (tOptionsScreen) rMenu = OpenOptions(rMain);
        ASSERT_NE(rMenu, nullptr);
        // Off the card, so no row is marked.
        mControls->SetMouseCoordsByCanvas(5, 760, -700);
        Tick(2);
        const TwoDimensionReal tInside = Inside(rMenu);
        for (int i = 0; FlexButton* rButton = rMenu->GetButtonI(i); i++) {
            SCOPED_TRACE(rButton->GetName());
            const TwoDimensionReal tRow = RowOnCanvas(rMenu, rButton);
            ktest::PieceReader tAlone([&] { DrawButtonsAlone(rMenu, { rButton }); });
            const InkSpread tInk = Spread(tAlone, tInside);
            ASSERT_GT(tInk.mCount, 40) << "the name is not drawn";
            EXPECT_GE(tInk.mTop, static_cast<int>(tRow.mTop) - 1) << "the name reaches into the row above";
            EXPECT_LE(tInk.mBottom, static_cast<int>(tRow.mBot) + 2) << "the name reaches into the row below";
        }

        // The whole menu over the rows' rectangles against the rows drawn alone: every
        // pixel of ink there belongs to a row.
        std::vector<FlexButton*> tAll;
        for (int i = 0; FlexButton* rButton = rMenu->GetButtonI(i); i++) tAll.push_back(rButton);
        ktest::PieceReader tWhole([&] { rMenu->Render(); });
        ktest::PieceReader tTogether([&] {
            DrawButtonsAlone(rMenu, {});
            const TwoDimensionReal& rCard = rMenu->GetCard();
            glTranslatef(rCard.mLft, rCard.mTop, 0.0f);
            for (FlexButton* rButton : tAll) rButton->Render();
            glTranslatef(-rCard.mLft, -rCard.mTop, 0.0f);
        });
        const TwoDimensionReal tFirst = RowOnCanvas(rMenu, tAll.front());
        const TwoDimensionReal tLast = RowOnCanvas(rMenu, tAll.back());
        int tForeign = 0;
        for (int y = static_cast<int>(tFirst.mTop); y < static_cast<int>(tLast.mBot); y++) {
            for (int x = static_cast<int>(tFirst.mLft); x < static_cast<int>(tFirst.mRgt); x++) {
                if (Ink(tWhole, x, y) && !Ink(tTogether, x, y)) tForeign++;
            }
        }
        EXPECT_LE(tForeign, 2) << "other text lies over the rows' names";
        // The header is drawn, above the first row.
        TwoDimensionReal tAbove;
        tAbove.Set(tInside.mLft, tInside.mTop, tInside.mRgt, tFirst.mTop);
        EXPECT_GT(Spread(tWhole, tAbove).mCount, 200) << "no header above the rows";
    }
    EXPECT_EQ(Printed(), "");
}

// In either look the chosen look's word ("Classic", "Modern") begins in the column where
// the volume's bar begins in the row below.
class SampleLookColumn : public SampleClassicLook, public ::testing::WithParamInterface<bool>
{
};

TEST_P(SampleLookColumn, TheLookWordAndTheVolumeBarBeginInOneColumn)
{
    const bool tClassic = GetParam();
    FlexMenu* rMain = BootInLook(tClassic);
    ASSERT_NE(rMain, nullptr);
    FlexMenu* rOptions = OpenOptions(rMain);
    ASSERT_NE(rOptions, nullptr);
    FlexButton* rLook = rOptions->GetButtonS("Menu Look");
    FlexButton* rVolume = rOptions->GetButtonS("Sound Volume");
    // The first drawn column of a row drawn alone, right of a given x.
    auto tFirstDrawn = [&](FlexButton* pButton, float pFrom) {
        ktest::PieceReader tAlone([&] { DrawButtonsAlone(rOptions, { pButton }); });
        const TwoDimensionReal tRow = RowOnCanvas(rOptions, pButton);
        for (int x = static_cast<int>(tRow.mLft + pFrom); x < static_cast<int>(tRow.mRgt) + 200; x++) {
            for (int y = static_cast<int>(tRow.mTop); y < static_cast<int>(tRow.mBot); y++) {
                const ktest::RGB tAt = tAlone.At(x, y);
                const int tSum = tAt.r + tAt.g + tAt.b;
                if (tClassic ? tSum < 600 : tSum > 150) return x;
            }
        }
        return -1;
    };
    const int tWord = tFirstDrawn(rLook, rLook->GetTextWidth() + 4.0f);
    const int tBar = tFirstDrawn(rVolume, rVolume->CalcSliderLeftEdge() - 21.0f);
    ASSERT_GT(tWord, 0);
    ASSERT_GT(tBar, 0);
    EXPECT_NEAR(tWord, tBar, 3);
    EXPECT_EQ(Printed(), "");
}

INSTANTIATE_TEST_SUITE_P(BothLooks, SampleLookColumn, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& pInfo) { return pInfo.param ? "Classic" : "Modern"; });

// The pointer over the middle of a drawn name picks that row, and the mark then lies
// under that name, inside the same row; the main menu's description of the entry reads
// beside the rows, black on the card like the names.
TEST_F(SampleClassicLook, ThePointerOverADrawnNamePicksThatRowAndTheMarkLiesUnderIt)
{
    FlexMenu* rMain = BootInLook(true);
    ASSERT_NE(rMain, nullptr);
    for (const bool tOptionsScreen : { false, true }) {
        SCOPED_TRACE(tOptionsScreen ? "options" : "main menu");
        FlexMenu* rMenu = rMain;
        if (tOptionsScreen) rMenu = OpenOptions(rMain);
        ASSERT_NE(rMenu, nullptr);
        const TwoDimensionReal tInside = Inside(rMenu);
        for (int i = 0; FlexButton* rButton = rMenu->GetButtonI(i); i++) {
            SCOPED_TRACE(rButton->GetName());
            ktest::PieceReader tAlone([&] { DrawButtonsAlone(rMenu, { rButton }); });
            const InkSpread tInk = Spread(tAlone, tInside);
            ASSERT_GT(tInk.mCount, 40);
            const int tMiddle = (tInk.mTop + tInk.mBottom) / 2;
            const TwoDimensionReal tRow = RowOnCanvas(rMenu, rButton);
            mControls->SetMouseCoordsByCanvas(static_cast<int>(tRow.mLft) + 6, tMiddle, -700);
            Tick(2);
            EXPECT_TRUE(rButton->IsHighlighted()) << "the pointer over the name picks another row";
            const std::vector<int> tMark = MarkRows(rMenu);
            ASSERT_FALSE(tMark.empty()) << "no mark drawn";
            EXPECT_GE(tMark.front(), static_cast<int>(tRow.mTop)) << "the mark stands above the row";
            EXPECT_LT(tMark.back(), static_cast<int>(tRow.mBot)) << "the mark stands below the row";
            EXPECT_GT(tMark.front(), tMiddle) << "the mark is not under the name";

            if (tOptionsScreen) continue;
            // The description pane: right of the rows, from the first row's top.
            ktest::PieceReader tWhole([&] { rMenu->Render(); });
            TwoDimensionReal tPane;
            tPane.Set(tRow.mRgt + 40.0f, tInside.mTop, tInside.mRgt, tInside.mBot);
            EXPECT_GT(Spread(tWhole, tPane).mCount, 100) << "the description does not show";
        }
    }
    EXPECT_EQ(Printed(), "");
}

// Switching the look on the options screen by keys only, as the screen tells and marks
// it: Enter on "Menu Look", Down twice to "Apply", Enter. The look changes, from classic
// to modern and back, and the card is laid out again in the new look, its rows inside it
// and its size that of the screen opened afresh.
TEST_F(SampleClassicLook, TheKeysTheMarkLeadsToApplySwitchTheLookBothWays)
{
    FlexMenu* rMain = BootInLook(true);
    ASSERT_NE(rMain, nullptr);
    FlexMenu* rOptions = OpenOptions(rMain);
    ASSERT_NE(rOptions, nullptr);
    mControls->SetMouseCoordsByCanvas(5, 760, -700);
    Tick(2);
    for (const bool tToClassic : { false, true }) {
        SCOPED_TRACE(tToClassic ? "to classic" : "to modern");
        FlexButton* rLook = rOptions->GetButtonS("Menu Look");
        FlexButton* rApply = rOptions->GetButtonS("Apply");
        ASSERT_NE(rLook, nullptr);
        ASSERT_NE(rApply, nullptr);
        for (int i = 0; i < 4; i++) Tap(SDL_SCANCODE_UP);
        ASSERT_EQ(MarkedRow(rOptions), rLook);
        Tap(SDL_SCANCODE_RETURN);
        ASSERT_EQ(rLook->GetOptionCursor(), tToClassic ? 1 : 0);
        // The row just used keeps its mark, and the keys go on from there.
        EXPECT_EQ(MarkedRow(rOptions), rLook);
        Tap(SDL_SCANCODE_DOWN);
        EXPECT_EQ(MarkedRow(rOptions), rOptions->GetButtonS("Sound Volume"));
        Tap(SDL_SCANCODE_DOWN);
        ASSERT_EQ(MarkedRow(rOptions), rApply) << "two rows down from Menu Look is not Apply";
        Tap(SDL_SCANCODE_RETURN);
        Tick(2);
        EXPECT_EQ(FlexMenu::xUseClassicUI, tToClassic);
        ASSERT_EQ(MainMenu(), rOptions) << "the keys left the options screen";
        const std::string tPrinted = Printed();
        EXPECT_NE(tPrinted.find(tToClassic ? "look 1." : "look 0."), std::string::npos) << tPrinted;
        mCapture.emplace();

        // Laid out again: every row's ink, the volume's number too, inside the card.
        const TwoDimensionReal tInside = Inside(rOptions);
        for (int i = 0; FlexButton* rButton = rOptions->GetButtonI(i); i++) {
            SCOPED_TRACE(rButton->GetName());
            ktest::PieceReader tAlone([&] { DrawButtonsAlone(rOptions, { rButton }); });
            TwoDimensionReal tWide;
            tWide.Set(0.0f, tInside.mTop, 1366.0f, tInside.mBot);
            const InkSpread tInk = Spread(tAlone, tWide);
            ASSERT_GT(tInk.mCount, 40);
            EXPECT_LT(tInk.mRight, static_cast<int>(tInside.mRgt)) << "the row runs out of the card";
        }
        // The card the screen shows now is the one it shows when opened afresh in the
        // new look: Back, then Options again.
        const TwoDimensionReal tCard = rOptions->GetCard();
        for (int i = 0; i < 4; i++) Tap(SDL_SCANCODE_UP);
        for (int i = 0; i < 3; i++) Tap(SDL_SCANCODE_DOWN);
        ASSERT_EQ(MarkedRow(rOptions), rOptions->GetButtonS("Back"));
        Tap(SDL_SCANCODE_RETURN);
        Tick(2);
        ASSERT_NE(MainMenu(), nullptr);
        ASSERT_NE(MainMenu()->GetButtonS("Adventure"), nullptr) << "Back did not lead to the main menu";
        rOptions = OpenOptions(MainMenu());
        ASSERT_NE(rOptions, nullptr);
        EXPECT_EQ(FlexMenu::xUseClassicUI, tToClassic);
        const TwoDimensionReal& rFresh = rOptions->GetCard();
        EXPECT_FLOAT_EQ(tCard.mLft, rFresh.mLft);
        EXPECT_FLOAT_EQ(tCard.mRgt, rFresh.mRgt);
        EXPECT_FLOAT_EQ(tCard.mTop, rFresh.mTop);
        EXPECT_FLOAT_EQ(tCard.mBot, rFresh.mBot);
    }
    // The main menu's script reports each time it fills the menu.
    EXPECT_EQ(Printed(), "Main menu populated.\n");
}

// While a binding waits for its key, the row being bound stays readable out of the shade
// and the prompt names its control by the name the row shows; the level keys' rows
// read as what they do.
TEST_F(SampleClassicLook, TheKeyPromptNamesTheControlAndLeavesItsRowInSight)
{
    FlexMenu* rMain = BootInLook(false);
    ASSERT_NE(rMain, nullptr);
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(rMain->IsLoadingMode());
    const TwoDimensionReal tControls = rMain->GetControlsBox();
    Click(static_cast<int>(tControls.mXCenter), static_cast<int>(tControls.mYCenter));
    ASSERT_TRUE(rMain->IsRebindingMode());
    BirchFont* rFont = rMain->ResolveFont();
    ASSERT_NE(rFont, nullptr);
    const struct {
        int mRow;
        const char* mLabel;
    } cxRows[] = { { 3, "Right" }, { 4, "Activate" }, { 7, "Down a Level" }, { 8, "Up a Level" } };
    for (const auto& rCase : cxRows) {
        SCOPED_TRACE(rCase.mLabel);
        const TwoDimensionReal tRow = rMain->GetRebindRow(rCase.mRow);
        Click(static_cast<int>(tRow.mLft) + 190, static_cast<int>(tRow.mTop) + 20);
        ASSERT_EQ(rMain->GetCaptureRow(), rCase.mRow);
        ktest::PieceReader tFrame([&] { rMain->Render(); });
        // The row's name, whole, in its name column.
        const int tName = InkWidth(tFrame, tRow.mLft + 6.0f, tRow.mTop + 6.0f, tRow.mLft + 160.0f, tRow.mBot - 6.0f);
        EXPECT_NEAR(tName, rFont->GetTextWidth(rCase.mLabel), 6) << "the row being bound is not readable";
        // The prompt's first line, at twice the font's size, names the same control.
        const std::string tPrompt = std::string("Press the key/joypad/mouse button for ") + rCase.mLabel + ".";
        const int tFirst = rCase.mRow >= 3 && rCase.mRow <= 5 ? 6 : 3;
        const float tMiddle = (rMain->GetRebindRow(tFirst).mTop + rMain->GetRebindRow(tFirst + 2).mBot) / 2.0f;
        const float tLineH = 2.0f * static_cast<float>(rFont->GetTextHeight());
        const int tLine = InkWidth(tFrame, 20.0f, tMiddle - tLineH + 2.0f, 1346.0f, tMiddle - 2.0f);
        EXPECT_NEAR(tLine, 2 * rFont->GetTextWidth(tPrompt.c_str()), 10) << "the prompt does not name the control";
        Tap(SDL_SCANCODE_X);
        ASSERT_EQ(rMain->GetCaptureRow(), -1);
    }
    Tap(SDL_SCANCODE_ESCAPE);
    rMain->DeactivateLoadingMode();
    EXPECT_EQ(Printed(), "");
}

// Every key can be bound, the game's back key X too; only Escape, which clears, is
// kept from binding. The prompt's second line says so truthfully: pressing the key a
// binding has keeps it, and an unbound one is left unbound by Escape.
TEST_F(SampleClassicLook, EveryKeyButEscapeBindsAndThePromptSaysHowABindingIsKept)
{
    FlexMenu* rMain = BootInLook(false);
    ASSERT_NE(rMain, nullptr);
    ASSERT_NO_FATAL_FAILURE(OpenControls(rMain));
    BirchFont* rFont = rMain->ResolveFont();
    ASSERT_NE(rFont, nullptr);
    const struct {
        int mRow;
        int mColumn;
        const char* mLine;
        SDL_Scancode mKey;
    } cxCases[] = {
        { 6, 1, "Press Escape to leave it unbound.", SDL_SCANCODE_X },
        { 4, 0, "Press Escape to clear, or press Z to keep it.", SDL_SCANCODE_Z },
        { 0, 1, "Press Escape to clear, or press W to keep it.", SDL_SCANCODE_X },
    };
    for (const auto& rCase : cxCases) {
        SCOPED_TRACE(rCase.mLine);
        const TwoDimensionReal tRow = rMain->GetRebindRow(rCase.mRow);
        Click(static_cast<int>(tRow.mLft) + (rCase.mColumn == 0 ? 190 : 340), static_cast<int>(tRow.mTop) + 20);
        ASSERT_EQ(rMain->GetCaptureRow(), rCase.mRow);
        ktest::PieceReader tFrame([&] { rMain->Render(); });
        const int tFirst = rCase.mRow >= 3 && rCase.mRow <= 5 ? 6 : 3;
        const float tMiddle = (rMain->GetRebindRow(tFirst).mTop + rMain->GetRebindRow(tFirst + 2).mBot) / 2.0f;
        const float tLineH = 2.0f * static_cast<float>(rFont->GetTextHeight());
        EXPECT_NEAR(InkWidth(tFrame, 20.0f, tMiddle + 2.0f, 1346.0f, tMiddle + tLineH - 2.0f),
                    2 * rFont->GetTextWidth(rCase.mLine), 10)
            << "the prompt does not say how the binding is kept";
        Tap(rCase.mKey);
        ASSERT_EQ(rMain->GetCaptureRow(), -1);
        EXPECT_EQ(rMain->GetRebindCode(rCase.mRow, 3 * rCase.mColumn), rCase.mKey) << "the key was not bound";
    }
    Tap(SDL_SCANCODE_ESCAPE);
    rMain->DeactivateLoadingMode();
    EXPECT_EQ(Printed(), "");
}

// The controls screen keeps an edited binding only through "Save Changes"; while one
// waits unsaved, a box under "Save Changes" and "Defaults" says so, in either look, and
// goes once the edit is dropped.
TEST_F(SampleClassicLook, TheControlsScreenSaysWhenAnEditWaitsUnsaved)
{
    FlexMenu* rMain = BootInLook(false);
    ASSERT_NE(rMain, nullptr);
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(rMain->IsLoadingMode());
    const TwoDimensionReal tControls = rMain->GetControlsBox();
    Click(static_cast<int>(tControls.mXCenter), static_cast<int>(tControls.mYCenter));
    ASSERT_TRUE(rMain->IsRebindingMode());
    mControls->SetMouseCoordsByCanvas(683, 20, 0);
    Tick(2);
    const TwoDimensionReal tNote = rMain->GetRebindNoteBox();
    ASSERT_GE(tNote.mTop, rMain->GetSaveChangesBox().mBot);
    ASSERT_LE(tNote.mBot, 768.0f);
    ktest::PieceReader tUntouched([&] { rMain->Render(); });
    EXPECT_EQ(rMain->GetRebindNote(), nullptr);
    EXPECT_LT(InkIn(tUntouched, tNote), 20) << "a note stands there before any edit";

    // "Run"'s second binding becomes K.
    const int tRunSecondary = ControlManager::Fetch()->GetControlState("Run")->mWatchKeySec;
    const TwoDimensionReal tRun = rMain->GetRebindRow(6);
    Click(static_cast<int>(tRun.mLft) + 340, static_cast<int>(tRun.mTop) + 20);
    ASSERT_EQ(rMain->GetCaptureRow(), 6);
    Tap(SDL_SCANCODE_K);
    ASSERT_EQ(rMain->GetRebindCode(6, 3), SDL_SCANCODE_K);
    mControls->SetMouseCoordsByCanvas(683, 20, 0);
    Tick(2);
    ASSERT_NE(rMain->GetRebindNote(), nullptr);
    EXPECT_NE(strstr(rMain->GetRebindNote(), "Save Changes keeps"), nullptr) << rMain->GetRebindNote();
    EXPECT_NE(strstr(rMain->GetRebindNote(), "Back or Escape drops"), nullptr) << rMain->GetRebindNote();
    for (const bool tClassic : { true, false }) {
        SCOPED_TRACE(tClassic ? "classic" : "modern");
        FlexMenu::xUseClassicUI = tClassic;
        ktest::PieceReader tEdited([&] { rMain->Render(); });
        EXPECT_TRUE(BoxMiddleInLook(tEdited, static_cast<int>(tNote.mLft) + 10, static_cast<int>(tNote.mYCenter)));
        EXPECT_GT(InkIn(tEdited, tNote), 400) << "no note of the unsaved edit";
    }
    FlexMenu::xUseClassicUI = false;

    // The game's back key, which leaves the screen without edits, keeps the screen and
    // the edit while the note names only Back and Escape as the ways that drop it.
    Tap(SDL_SCANCODE_X);
    Tick(2);
    ASSERT_TRUE(rMain->IsRebindingMode()) << "X left the screen and dropped the unsaved edit";
    EXPECT_EQ(rMain->GetRebindCode(6, 3), SDL_SCANCODE_K);
    ASSERT_NE(rMain->GetRebindNote(), nullptr);
    ktest::PieceReader tAfterX([&] { rMain->Render(); });
    EXPECT_GT(InkIn(tAfterX, tNote), 400) << "the note went";

    // Escape drops it, as the note said: the control keeps its key, and the screen
    // opened again has nothing to say.
    Tap(SDL_SCANCODE_ESCAPE);
    ASSERT_FALSE(rMain->IsRebindingMode());
    EXPECT_EQ(ControlManager::Fetch()->GetControlState("Run")->mWatchKeySec, tRunSecondary);
    Click(static_cast<int>(tControls.mXCenter), static_cast<int>(tControls.mYCenter));
    ASSERT_TRUE(rMain->IsRebindingMode());
    EXPECT_EQ(rMain->GetRebindNote(), nullptr);
    // With nothing unsaved the back key leaves.
    Tap(SDL_SCANCODE_X);
    EXPECT_FALSE(rMain->IsRebindingMode());
    rMain->DeactivateLoadingMode();
    EXPECT_EQ(Printed(), "");
}

// A key bound to a second control shows in red on both its cells, in either look, and
// a line under the buttons names it and the two controls; a key the adventure keeps for
// its own (the debug menu, the music loop) is marked and named the same way; a binding
// that clashes with nothing leaves no red and no line.
TEST_F(SampleClassicLook, AKeyBoundToTwoControlsIsMarkedAndNamed)
{
    FlexMenu* rMain = BootInLook(false);
    ASSERT_NE(rMain, nullptr);
    ASSERT_NO_FATAL_FAILURE(OpenControls(rMain));
    // Red pixels in a cell, column 0 primary, 1 secondary.
    auto RedIn = [&](ktest::PieceReader& pFrame, int pRow, int pColumn) {
        const TwoDimensionReal& rRow = rMain->GetRebindRow(pRow);
        const int tLeft = static_cast<int>(rRow.mLft) + (pColumn == 0 ? 156 : 306);
        int tRed = 0;
        for (int y = static_cast<int>(rRow.mTop) + 6; y < static_cast<int>(rRow.mBot) - 6; y++) {
            for (int x = tLeft; x < tLeft + 150; x++) {
                const ktest::RGB tAt = pFrame.At(x, y);
                tRed += tAt.r > 180 && tAt.g < 120 && tAt.b < 120 ? 1 : 0;
            }
        }
        return tRed;
    };
    const struct {
        int mRow;
        int mColumn;
        SDL_Scancode mKey;
        int mOtherRow;
        int mOtherColumn;
        const char* mLine;
    } cxCases[] = {
        { 4, 1, SDL_SCANCODE_X, 5, 0, "X is bound to both Activate and Cancel / Menu: it would do both." },
        { 5, 1, SDL_SCANCODE_W, 0, 1, "W is bound to both Up and Cancel / Menu: it would do both." },
        // The adventure's own keys have no row of their own to mark.
        { 0, 1, SDL_SCANCODE_I, -1, -1, "I also opens the Debug Menu: in the field it does that, not Up." },
        { 3, 1, SDL_SCANCODE_LEFTBRACKET, -1, -1, "LBrace is bound to both Right and Music Loop Back: it would do both." },
    };
    for (const auto& rCase : cxCases) {
        SCOPED_TRACE(rCase.mLine);
        const TwoDimensionReal tRow = rMain->GetRebindRow(rCase.mRow);
        Click(static_cast<int>(tRow.mLft) + (rCase.mColumn == 0 ? 190 : 340), static_cast<int>(tRow.mTop) + 20);
        ASSERT_EQ(rMain->GetCaptureRow(), rCase.mRow);
        Tap(rCase.mKey);
        mControls->SetMouseCoordsByCanvas(683, 20, 0);
        Tick(2);
        EXPECT_EQ(rMain->GetRebindClashNote(), rCase.mLine);
        const TwoDimensionReal tBox = rMain->GetRebindClashBox();
        EXPECT_GE(tBox.mTop, rMain->GetRebindNoteBox().mBot);
        EXPECT_LE(tBox.mBot, 768.0f);
        for (const bool tClassic : { true, false }) {
            SCOPED_TRACE(tClassic ? "classic" : "modern");
            FlexMenu::xUseClassicUI = tClassic;
            ktest::PieceReader tFrame([&] { rMain->Render(); });
            EXPECT_GT(RedIn(tFrame, rCase.mRow, rCase.mColumn), 20) << "the new binding is not marked";
            if (rCase.mOtherRow >= 0) {
                EXPECT_GT(RedIn(tFrame, rCase.mOtherRow, rCase.mOtherColumn), 20)
                    << "the binding it clashes with is not marked";
            }
            EXPECT_EQ(RedIn(tFrame, 2, 0), 0);
            int tRedLine = 0;
            for (int y = static_cast<int>(tBox.mTop) + 6; y < static_cast<int>(tBox.mBot) - 6; y++) {
                for (int x = static_cast<int>(tBox.mLft) + 6; x < static_cast<int>(tBox.mRgt) - 6; x++) {
                    const ktest::RGB tAt = tFrame.At(x, y);
                    tRedLine += tAt.r > 180 && tAt.g < 120 && tAt.b < 120 ? 1 : 0;
                }
            }
            EXPECT_GT(tRedLine, 300) << "no line names the shared key";
        }
        FlexMenu::xUseClassicUI = false;
        // Cleared again, the binding clashes with nothing.
        Click(static_cast<int>(tRow.mLft) + (rCase.mColumn == 0 ? 190 : 340), static_cast<int>(tRow.mTop) + 20);
        Tap(SDL_SCANCODE_ESCAPE);
        mControls->SetMouseCoordsByCanvas(683, 20, 0);
        Tick(2);
        EXPECT_EQ(rMain->GetRebindClashNote(), "");
        ktest::PieceReader tCleared([&] { rMain->Render(); });
        EXPECT_EQ(RedIn(tCleared, rCase.mRow, rCase.mColumn), 0);
        if (rCase.mOtherRow >= 0) {
            EXPECT_EQ(RedIn(tCleared, rCase.mOtherRow, rCase.mOtherColumn), 0);
        }
    }
    Tap(SDL_SCANCODE_ESCAPE);
    rMain->DeactivateLoadingMode();
    EXPECT_EQ(Printed(), "");
}

// The screens the main menu opens take the look picked for it, as the menu card does:
// the save browser's boxes, the rebinding screen's rows and its prompt, and the
// gallery's page, white in a grey frame with black words in the classic look, dark
// with white words in the modern one.
TEST_F(SampleClassicLook, TheLoadControlsAndGalleryScreensTakeTheChosenLook)
{
    FlexMenu* rMain = BootInLook(true);
    ASSERT_NE(rMain, nullptr);
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(rMain->IsLoadingMode());
    mControls->SetMouseCoordsByCanvas(683, 600, 0);
    Tick(2);
    const TwoDimensionReal tBack = rMain->GetBackBox();
    const TwoDimensionReal tControls = rMain->GetControlsBox();
    for (const bool tClassic : { true, false }) {
        SCOPED_TRACE(tClassic ? "classic" : "modern");
        FlexMenu::xUseClassicUI = tClassic;
        ktest::PieceReader tBrowser([&] { rMain->Render(); });
        // "New Game" spans the page under the heading; its right half holds no word.
        EXPECT_TRUE(BoxMiddleInLook(tBrowser, 1000, 150)) << "the New Game box";
        EXPECT_TRUE(BoxMiddleInLook(tBrowser, static_cast<int>(tControls.mRgt) - 14, static_cast<int>(tControls.mTop) + 8)) << "the Controls box";
        EXPECT_GT(InkIn(tBrowser, tBack), 40) << "\"Back\" is not written in the look's ink";
        EXPECT_GT(InkIn(tBrowser, tControls), 60) << "\"Controls\" is not written in the look's ink";
    }

    FlexMenu::xUseClassicUI = true;
    Click(static_cast<int>(tControls.mXCenter), static_cast<int>(tControls.mYCenter));
    ASSERT_TRUE(rMain->IsRebindingMode());
    mControls->SetMouseCoordsByCanvas(683, 740, 0);
    Tick(2);
    for (const bool tClassic : { true, false }) {
        SCOPED_TRACE(tClassic ? "classic" : "modern");
        FlexMenu::xUseClassicUI = tClassic;
        ktest::PieceReader tRebind([&] { rMain->Render(); });
        for (int r = 0; r < FlexMenu::cxRebindRows; r++) {
            const TwoDimensionReal& rRow = rMain->GetRebindRow(r);
            EXPECT_TRUE(BoxMiddleInLook(tRebind, static_cast<int>(rRow.mRgt) - 60, static_cast<int>(rRow.mYCenter))) << "row " << r;
            EXPECT_GT(InkIn(tRebind, rRow), 60) << "row " << r << "'s words are not in the look's ink";
        }
    }

    // The prompt for a key, opened from the first row's first cell: a box over whole
    // rows, none of them cut at its edges, and nothing of them showing through it.
    FlexMenu::xUseClassicUI = true;
    const TwoDimensionReal tUp = rMain->GetRebindRow(0);
    Click(static_cast<int>(tUp.mLft) + 200, static_cast<int>(tUp.mTop) + 20);
    for (const bool tClassic : { true, false }) {
        SCOPED_TRACE(tClassic ? "classic" : "modern");
        FlexMenu::xUseClassicUI = tClassic;
        ktest::PieceReader tPrompt([&] { rMain->Render(); });
        // The box's rows, read down its left margin, left of the rows' cards: its
        // middle against the dimmed page.
        int tBoxTop = -1, tBoxBot = -1;
        for (int y = 0; y < 768; y++) {
            const ktest::RGB tAt = tPrompt.At(40, y);
            const bool tBox = tClassic ? tAt.r + tAt.g + tAt.b >= 3 * 235 : tAt.r + tAt.g + tAt.b >= 3 * 150;
            if (!tBox) continue;
            if (tBoxTop < 0) tBoxTop = y;
            tBoxBot = y;
        }
        if (!tClassic) {
            // The modern box is told by its light frame: the middle lies between its edges.
            ASSERT_GT(tBoxBot, tBoxTop + 40) << "no prompt box";
        }
        ASSERT_GE(tBoxTop, 0) << "no prompt box";
        for (int r = 0; r < FlexMenu::cxRebindRows; r++) {
            const TwoDimensionReal& rRow = rMain->GetRebindRow(r);
            const bool tInside = rRow.mTop >= tBoxTop - 8 && rRow.mBot <= tBoxBot + 8;
            const bool tApart = rRow.mBot <= tBoxTop + 3 || rRow.mTop >= tBoxBot - 3;
            EXPECT_TRUE(tInside || tApart) << "the box (" << tBoxTop << " to " << tBoxBot << ") cuts row " << r << " ("
                                           << rRow.mTop << " to " << rRow.mBot << ")";
        }
        // Under the second line, down to the box's foot: the box's middle alone.
        const TwoDimensionReal& rLast = rMain->GetRebindRow(5);
        int tShowing = 0;
        for (int y = static_cast<int>(rLast.mBot) - 18; y < tBoxBot - 8; y++) {
            for (int x = 190; x < 1110; x++) {
                const ktest::RGB tAt = tPrompt.At(x, y);
                if (tClassic ? tAt.r + tAt.g + tAt.b < 3 * 250 : std::max({ tAt.r, tAt.g, tAt.b }) >= 3) tShowing++;
            }
        }
        EXPECT_EQ(tShowing, 0) << "the rows show through the prompt's box";
        TwoDimensionReal tPromptBand;
        tPromptBand.Set(0.0f, static_cast<float>(tBoxTop), 1366.0f, static_cast<float>(tBoxBot));
        EXPECT_GT(InkIn(tPrompt, tPromptBand), 400) << "the prompt is not written in the look's ink";
    }
    Tap(SDL_SCANCODE_ESCAPE);
    Tap(SDL_SCANCODE_ESCAPE);
    ASSERT_FALSE(rMain->IsRebindingMode());
    rMain->DeactivateLoadingMode();

    // The gallery, its first entry chosen.
    GalleryMenu* rGallery = mMaps->GetGalleryMenu();
    ASSERT_NE(rGallery, nullptr);
    ASSERT_TRUE(mLua->LoadLuaString("LM_ExecuteScript('Data/Scripts/MainMenu/015 Gallery.lua')") && mLua->ExecuteLoadedFile());
    ASSERT_TRUE(mMaps->IsGalleryShown());
    rGallery->SetSelectedEntry(0);
    for (const bool tClassic : { true, false }) {
        SCOPED_TRACE(tClassic ? "classic" : "modern");
        FlexMenu::xUseClassicUI = tClassic;
        ktest::PieceReader tPage([&] { rGallery->Render(); });
        EXPECT_TRUE(BoxMiddleInLook(tPage, 1200, 100)) << "the gallery's page";
        TwoDimensionReal tEntries;
        tEntries.Set(20.0f, 20.0f, 120.0f, 100.0f);
        EXPECT_GT(Spread(tPage, tEntries).mCount, 100) << "the entries' names are not in the look's ink";
        TwoDimensionReal tCaption;
        tCaption.Set(260.0f, 640.0f, 1300.0f, 700.0f);
        EXPECT_GT(Spread(tPage, tCaption).mCount, 300) << "the caption is not in the look's ink";
    }
    mMaps->HideGallery();
    EXPECT_EQ(Printed(), "");
}

} // namespace

// The options rows' names read as words in the classic look: a slanted capital ("A",
// "V") sits as close to the small letter after it as the small letters sit to each
// other, without a gap that splits the word ("A pply", "V olume").
TEST_F(SampleClassicLook, ASlantedCapitalSitsAsCloseToTheNextLetterAsTheRestOfTheWord)
{
    FlexMenu* rMain = BootInLook(true);
    ASSERT_NE(rMain, nullptr);
    FlexMenu* rOptions = OpenOptions(rMain);
    ASSERT_NE(rOptions, nullptr);
    mControls->SetMouseCoordsByCanvas(5, 760, -700);
    Tick(2);
    // Each word: its row, and where it begins within the row's name, in letters.
    const struct {
        const char* mRow;
        const char* mWordStart;
    } cxWords[] = { { "Apply", "" }, { "Sound Volume", "Sound " } };
    for (const auto& rWord : cxWords) {
        SCOPED_TRACE(rWord.mRow);
        FlexButton* rButton = rOptions->GetButtonS(rWord.mRow);
        ASSERT_NE(rButton, nullptr);
        BirchFont* rFont = rButton->ResolveFont();
        ASSERT_NE(rFont, nullptr);
        const TwoDimensionReal tRow = RowOnCanvas(rOptions, rButton);
        const float tScale = rButton->GetFontSize();
        const int tLeft = static_cast<int>(tRow.mLft + rFont->GetTextWidth(rWord.mWordStart) * tScale) - 1;
        const int tRight = static_cast<int>(tRow.mLft + rFont->GetTextWidth(rWord.mRow) * tScale) + 2;
        ktest::PieceReader tAlone([&] { DrawButtonsAlone(rOptions, { rButton }); });
        // The blank column runs between the word's first and last inked columns.
        std::vector<int> tGaps;
        int tRun = -1;
        for (int x = tLeft; x < tRight; x++) {
            bool tInked = false;
            for (int y = static_cast<int>(tRow.mTop); y < static_cast<int>(tRow.mBot) && !tInked; y++) tInked = Ink(tAlone, x, y);
            if (tInked) {
                if (tRun > 0) tGaps.push_back(tRun);
                tRun = 0;
            } else if (tRun >= 0) {
                tRun++;
            }
        }
        ASSERT_GE(tGaps.size(), 1u) << "the word is not drawn";
        std::string tSeen;
        for (int tGap : tGaps) tSeen += std::to_string(tGap) + " ";
        const int tRestMax = tGaps.size() > 1 ? *std::max_element(tGaps.begin() + 1, tGaps.end()) : 1;
        EXPECT_LE(tGaps.front(), std::max(tRestMax, 1)) << "gaps after the capital and between the rest: " << tSeen;
    }
    EXPECT_EQ(Printed(), "");
}
