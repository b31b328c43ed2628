// The main menu's "Options" as a player meets it in the whole sample game: chosen by
// keys from the main menu, driven by keys and the pointer through the real tick and
// read back from the drawn canvas: the lines under the header that tell how the
// screen is used, the mark under the row the keys are on, and the slider's handle
// clear of the row above.
#include "menus/flex/FlexButton.h"
#include "menus/flex/FlexMenu.h"
#include "core/options/OptionsManager.h"
#include "present/fonts/BirchFont.h"
#include "support/CanvasClick.h"
#include "support/SampleGameFixture.h"
#include "textadv/draw/TextLevelDrawFixture.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

class SampleMainMenuOptions : public ktest::SampleGameTest
{
protected:
    // Start-up, the intro ended by a key, then "Options" (the fourth entry) by keys.
    FlexMenu* OpenOptions()
    {
        // The options the screen reads, with a volume that puts the handle under the
        // option text of the row above.
        mOptions.SetupOptionList();
        if (!mLua->LoadLuaString("OM_SetOption('SoundVolume', 20)") || !mLua->ExecuteLoadedFile()) return nullptr;
        {
            ktest::StderrCapture tQuiet;
            Boot();
        }
        FlexMenu* rMain = MainMenu();
        if (!rMain) return nullptr;
        Tick(5);
        Tap(SDL_SCANCODE_RETURN);
        for (int i = 0; i < 4; i++) Tap(SDL_SCANCODE_DOWN);
        if (rMain->GetKeyboardCursor() != 3) return nullptr;
        Tap(SDL_SCANCODE_RETURN);
        Tick(2);
        FlexMenu* rOptions = MainMenu();
        if (!rOptions || !rOptions->GetButtonS("Sound Volume")) return nullptr;
        mCapture.emplace();
        return rOptions;
    }
    static int SlotOf(FlexMenu* pMenu, const char* pName)
    {
        for (int i = 0; FlexButton* rButton = pMenu->GetButtonI(i); i++) {
            if (!strcmp(rButton->GetName(), pName)) return i;
        }
        return -1;
    }
    // Keys from wherever the cursor is down onto one row.
    void KeysOnto(FlexMenu* pMenu, int pSlot)
    {
        Tap(SDL_SCANCODE_UP);
        Tap(SDL_SCANCODE_UP);
        Tap(SDL_SCANCODE_UP);
        Tap(SDL_SCANCODE_UP);
        for (int i = 0; i < pSlot; i++) Tap(SDL_SCANCODE_DOWN);
        ASSERT_EQ(pMenu->GetKeyboardCursor(), pSlot);
    }
    // A row's rectangle on the canvas.
    static TwoDimensionReal RowOnCanvas(FlexMenu* pMenu, FlexButton* pButton)
    {
        const TwoDimensionReal& rCard = pMenu->GetCard();
        const TwoDimensionReal& rRow = pButton->GetDimensions();
        TwoDimensionReal tOut;
        tOut.Set(rCard.mLft + rRow.mLft, rCard.mTop + rRow.mTop, rCard.mLft + rRow.mRgt, rCard.mTop + rRow.mBot);
        return tOut;
    }
    // A canvas pixel lit well above the card's dark fill.
    static bool Lit(ktest::PieceReader& pFrame, int pX, int pY)
    {
        const ktest::RGB tAt = pFrame.At(pX, pY);
        return tAt.r + tAt.g + tAt.b > 3 * 150;
    }
    OptionsManager mOptions;
    ktest::ValueGuard<OptionsManager*> mOptionsGuard{ rGlobal->gOptionsManager, &mOptions };
    // What the game printed on standard error since the options opened.
    std::string Printed()
    {
        if (!mCapture) return std::string();
        const std::string tPrinted = mCapture->Stop();
        mCapture.reset();
        return tPrinted;
    }
};

// Two lines under the header, between it and the first row, light on the card's dark
// fill, say how the screen is used, and what they say holds: Left and Right move the
// volume a twentieth of its range per press, Escape leaves the screen open (Back is
// the way out), and the marker dragged with the mouse moves the volume too.
TEST_F(SampleMainMenuOptions, LinesUnderTheHeaderTellHowTheScreenIsUsedAndWhatTheySayHolds)
{
    FlexMenu* rOptions = OpenOptions();
    ASSERT_NE(rOptions, nullptr);
    ASSERT_EQ(rOptions->GetHeaderCount(), 4);
    EXPECT_STREQ(rOptions->GetHeaderText(1), "Up and Down pick a row, Enter uses it.");
    EXPECT_STREQ(rOptions->GetHeaderText(2), "Left and Right move the volume. Choose Back to leave.");

    // Drawn: lit letters from below the large "Options" down to the first row.
    ASSERT_NE(rOptions->ResolveFont(), nullptr);
    const float tLineH = static_cast<float>(rOptions->ResolveFont()->GetTextHeight());
    const TwoDimensionReal tFirst = RowOnCanvas(rOptions, rOptions->GetButtonI(0));
    const TwoDimensionReal& rCard = rOptions->GetCard();
    TwoDimensionReal tHint;
    tHint.Set(rCard.mLft + 11.0f, rCard.mTop + 11.0f + 1.5f * tLineH, rCard.mRgt - 11.0f, tFirst.mTop);
    ktest::PieceReader tFrame([&] { rOptions->Render(); });
    int tLit = 0, tLitTop = 10000, tLitBottom = -1;
    for (int y = static_cast<int>(tHint.mTop); y < static_cast<int>(tHint.mBot); y++) {
        for (int x = static_cast<int>(tHint.mLft); x < static_cast<int>(tHint.mRgt); x++) {
            if (!Lit(tFrame, x, y)) continue;
            tLit++;
            tLitTop = std::min(tLitTop, y);
            tLitBottom = std::max(tLitBottom, y);
        }
    }
    EXPECT_GT(tLit, 400) << "no lines under the header";
    EXPECT_GE(tLitBottom - tLitTop + 1, 20) << "fewer than two lines of letters";
    // The card's fill shows between the lines' letters: they are read against it.
    const ktest::RGB tFill = tFrame.At(static_cast<int>(tHint.mRgt) - 4, static_cast<int>(tHint.mBot) - 3);
    EXPECT_LT(tFill.r + tFill.g + tFill.b, 3 * 60) << "the lines do not stand on the dark card";

    // The keys on the slider move its value by five (of 0..100) and stop at the ends;
    // the value drawn under the bar follows. Enter on it changes nothing.
    FlexButton* rVolume = rOptions->GetButtonS("Sound Volume");
    KeysOnto(rOptions, SlotOf(rOptions, "Sound Volume"));
    ASSERT_EQ(rVolume->GetSliderCursor(), 20);
    const struct {
        SDL_Scancode mKey;
        int mTaps;
        int mVolume;
    } cxPresses[] = { { SDL_SCANCODE_RIGHT, 3, 35 }, { SDL_SCANCODE_LEFT, 1, 30 }, { SDL_SCANCODE_RETURN, 1, 30 },
                      { SDL_SCANCODE_LEFT, 9, 0 },   { SDL_SCANCODE_RIGHT, 25, 100 } };
    for (const auto& rPress : cxPresses) {
        for (int i = 0; i < rPress.mTaps; i++) Tap(rPress.mKey);
        EXPECT_EQ(rVolume->GetSliderCursor(), rPress.mVolume) << SDL_GetScancodeName(rPress.mKey);
    }
    // The keyed volume is the one "Apply" keeps, and says it kept.
    for (int i = 0; i < 10; i++) Tap(SDL_SCANCODE_LEFT);
    KeysOnto(rOptions, SlotOf(rOptions, "Apply"));
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_EQ(mOptions.GetOptionI("SoundVolume"), 50);
    EXPECT_NE(Printed().find("sound volume 50,"), std::string::npos);
    mCapture.emplace();
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(MainMenu(), rOptions);
    EXPECT_EQ(rOptions->GetButtonS("Sound Volume"), rVolume);

    // The marker dragged with the mouse, as the line says: a fifth along the bar to
    // halfway.
    const TwoDimensionReal tRow = RowOnCanvas(rOptions, rVolume);
    const float tBarLeft = tRow.mLft + rVolume->CalcSliderLeftEdge() + 3.0f;
    const float tRowMiddle = (tRow.mTop + tRow.mBot) / 2.0f;
    mControls->SetMouseCoordsByCanvas(static_cast<int>(tBarLeft + 30.0f), static_cast<int>(tRowMiddle - 6.0f), -700);
    Tick();
    // Two ticks each: the menu reads the press before the pointer moves on.
    LeftButton(true);
    Tick(2);
    mControls->SetMouseCoordsByCanvas(static_cast<int>(tBarLeft + 75.0f), static_cast<int>(tRowMiddle + 30.0f), -700);
    Tick(2);
    LeftButton(false);
    Tick(2);
    EXPECT_NEAR(rVolume->GetSliderCursor(), 50, 1);
    EXPECT_EQ(Printed(), "");
}

// Every row of the screen shows the keys resting on it with a line under its name,
// the slider's row as much as the others.
TEST_F(SampleMainMenuOptions, TheKeysMarkEveryRowTheyRestOnWithALineUnderItsName)
{
    FlexMenu* rOptions = OpenOptions();
    ASSERT_NE(rOptions, nullptr);
    for (const char* rName : { "Menu Look", "Sound Volume", "Apply", "Back" }) {
        SCOPED_TRACE(rName);
        const int tSlot = SlotOf(rOptions, rName);
        ASSERT_GE(tSlot, 0);
        KeysOnto(rOptions, tSlot);
        ktest::PieceReader tFrame([&] { rOptions->Render(); });
        const TwoDimensionReal tRow = RowOnCanvas(rOptions, rOptions->GetButtonI(tSlot));
        // The line lies 20 to 22 below the row's top; glyphs only touch it here and there.
        int tLit = 0;
        const int tLeft = static_cast<int>(tRow.mLft) + 2;
        for (int x = tLeft; x < tLeft + 30; x++) tLit += Lit(tFrame, x, static_cast<int>(tRow.mTop) + 21) ? 1 : 0;
        EXPECT_GE(tLit, 28) << "no line under the row the keys are on";
    }
    EXPECT_EQ(Printed(), "");
}

// A press anywhere on the volume's bar puts the handle there and holds it for a drag;
// the line under the header says Back keeps no change that Apply did not, and it holds.
TEST_F(SampleMainMenuOptions, APressOnTheVolumeBarMovesItAndBackKeepsNoUnappliedChange)
{
    FlexMenu* rOptions = OpenOptions();
    ASSERT_NE(rOptions, nullptr);
    EXPECT_STREQ(rOptions->GetHeaderText(3), "Apply keeps the changes; Back leaves without them.");
    FlexButton* rVolume = rOptions->GetButtonS("Sound Volume");
    const TwoDimensionReal tRow = RowOnCanvas(rOptions, rVolume);
    const float tBarLeft = tRow.mLft + rVolume->CalcSliderLeftEdge() + 3.0f;
    const int tMiddle = static_cast<int>((tRow.mTop + tRow.mBot) / 2.0f);
    // Four fifths along the bar, on the bar itself, far from the handle at a fifth.
    ktest::ClickOnCanvas(mControls, static_cast<int>(tBarLeft + 120.0f), tMiddle, [&] { Tick(2); });
    EXPECT_NEAR(rVolume->GetSliderCursor(), 80, 1);
    // Pressed on the bar and dragged back to halfway.
    mControls->SetMouseCoordsByCanvas(static_cast<int>(tBarLeft + 15.0f), tMiddle + 2, -700);
    Tick();
    LeftButton(true);
    Tick(2);
    EXPECT_NEAR(rVolume->GetSliderCursor(), 10, 1);
    mControls->SetMouseCoordsByCanvas(static_cast<int>(tBarLeft + 75.0f), tMiddle + 40, -700);
    Tick(2);
    LeftButton(false);
    Tick(2);
    EXPECT_NEAR(rVolume->GetSliderCursor(), 50, 1);

    KeysOnto(rOptions, SlotOf(rOptions, "Back"));
    Tap(SDL_SCANCODE_RETURN);
    Tick(2);
    ASSERT_NE(MainMenu(), nullptr);
    EXPECT_EQ(MainMenu()->GetButtonS("Sound Volume"), nullptr) << "Back did not leave";
    EXPECT_EQ(mOptions.GetOptionI("SoundVolume"), 20);
    EXPECT_EQ(Printed(), "Main menu populated.\n") << "something applied";
}

// The slider's handle stands inside its own row with clear canvas between it and the
// option text of the row above, which it lies under.
TEST_F(SampleMainMenuOptions, TheSliderHandleStandsClearOfTheRowAbove)
{
    FlexMenu* rOptions = OpenOptions();
    ASSERT_NE(rOptions, nullptr);
    FlexButton* rVolume = rOptions->GetButtonS("Sound Volume");
    ASSERT_EQ(rVolume->GetSliderCursor(), 20);
    ktest::PieceReader tFrame([&] { rOptions->Render(); });
    const TwoDimensionReal tRow = RowOnCanvas(rOptions, rVolume);
    // The tip: a fifth along the 150 pixel bar, which begins after the 3 pixel cap.
    const int tTipX = static_cast<int>(tRow.mLft + rVolume->CalcSliderLeftEdge() + 3.0f + 30.0f);
    auto tRowLit = [&](int pY) {
        for (int x = tTipX - 3; x <= tTipX + 3; x++) {
            if (Lit(tFrame, x, pY)) return true;
        }
        return false;
    };
    // Up from the bar's top edge: the handle, then clear rows, then "Modern" above.
    int y = static_cast<int>(tRow.mTop) + 10;
    while (y > tRow.mTop - 24 && !tRowLit(y)) y--;
    ASSERT_GT(y, tRow.mTop - 24) << "no handle drawn";
    while (y > tRow.mTop - 24 && tRowLit(y)) y--;
    const int tHandleTop = y + 1;
    EXPECT_GE(tHandleTop, static_cast<int>(tRow.mTop)) << "the handle reaches into the row above";
    int tClear = 0;
    while (y > tRow.mTop - 24 && !tRowLit(y)) {
        tClear++;
        y--;
    }
    ASSERT_GT(y, tRow.mTop - 24) << "the option text above is not over the handle";
    EXPECT_GE(tClear, 2) << "the handle touches the text above";
    EXPECT_EQ(Printed(), "");
}

// Return on a freshly shown Options or Credits screen, where no row is chosen yet, runs
// none of its rows; a note under the card says how to choose one, until the keys do.
TEST_F(SampleMainMenuOptions, ReturnWithNoRowChosenSaysHowToChooseOne)
{
    mOptions.SetupOptionList();
    {
        ktest::StderrCapture tQuiet;
        Boot();
    }
    FlexMenu* rMain = MainMenu();
    ASSERT_NE(rMain, nullptr);
    Tick(5);
    Tap(SDL_SCANCODE_RETURN);
    const struct {
        int mSlot;
        const char* mRow;
    } cxScreens[] = { { 3, "Menu Look" }, { 4, "Back" } };
    for (const auto& rScreen : cxScreens) {
        SCOPED_TRACE(rScreen.mRow);
        ASSERT_NE(MainMenu(), nullptr);
        KeysOnto(MainMenu(), rScreen.mSlot);
        {
            ktest::StderrCapture tQuiet;
            Tap(SDL_SCANCODE_RETURN);
            Tick(2);
        }
        FlexMenu* rScreenMenu = MainMenu();
        ASSERT_NE(rScreenMenu, nullptr);
        ASSERT_NE(rScreenMenu->GetButtonS(rScreen.mRow), nullptr);
        ASSERT_EQ(rScreenMenu->GetKeyboardCursor(), -1);
        const int tLook = rScreenMenu->GetButtonS("Menu Look") ? rScreenMenu->GetButtonS("Menu Look")->GetOptionCursor() : 0;
        EXPECT_FALSE(rScreenMenu->SaysHowToChoose());
        {
            ktest::StderrCapture tQuiet;
            Tap(SDL_SCANCODE_RETURN);
        }
        ASSERT_EQ(MainMenu(), rScreenMenu);
        ASSERT_NE(rScreenMenu->GetButtonS(rScreen.mRow), nullptr) << "Return ran a row";
        if (FlexButton* rLook = rScreenMenu->GetButtonS("Menu Look")) {
            EXPECT_EQ(rLook->GetOptionCursor(), tLook) << "Return changed the look";
        }
        EXPECT_TRUE(rScreenMenu->SaysHowToChoose());
        // The note is drawn under the card, light letters on the dark box.
        const TwoDimensionReal tNote = rScreenMenu->GetHowToChooseNoteBox();
        EXPECT_GE(tNote.mTop, rScreenMenu->GetCard().mBot);
        EXPECT_LE(tNote.mBot, 768.0f);
        ktest::PieceReader tFrame([&] { rScreenMenu->Render(); });
        int tLit = 0;
        for (int y = static_cast<int>(tNote.mTop) + 8; y < static_cast<int>(tNote.mBot) - 8; y++)
            for (int x = static_cast<int>(tNote.mLft) + 8; x < static_cast<int>(tNote.mRgt) - 8; x++) tLit += Lit(tFrame, x, y) ? 1 : 0;
        EXPECT_GT(tLit, 300) << "no note under the card";

        Tap(SDL_SCANCODE_DOWN);
        EXPECT_EQ(rScreenMenu->GetKeyboardCursor(), 0);
        EXPECT_FALSE(rScreenMenu->SaysHowToChoose());
        // Back to the main menu for the next screen.
        KeysOnto(rScreenMenu, SlotOf(rScreenMenu, "Back"));
        {
            ktest::StderrCapture tQuiet;
            Tap(SDL_SCANCODE_RETURN);
            Tick(2);
        }
        ASSERT_NE(MainMenu(), nullptr);
        ASSERT_NE(MainMenu()->GetButtonS("Credits"), nullptr);
    }
}

// Apply keeps the mark on its row, whichever look it applies: the classic look moves
// the card under a pointer that stays off the rows, and the row the keys ran is still
// marked and the keys move on from it.
TEST_F(SampleMainMenuOptions, ApplyKeepsTheMarkOnItsRow)
{
    FlexMenu* rOptions = OpenOptions();
    ASSERT_NE(rOptions, nullptr);
    mControls->SetMouseCoordsByCanvas(5, 5, -700);
    Tick(2);
    for (const int tLook : { 1, 0 }) {
        SCOPED_TRACE(tLook);
        FlexButton* rLook = rOptions->GetButtonS("Menu Look");
        KeysOnto(rOptions, SlotOf(rOptions, "Menu Look"));
        if (rLook->GetOptionCursor() != tLook) Tap(SDL_SCANCODE_RETURN);
        ASSERT_EQ(rLook->GetOptionCursor(), tLook);
        const int tApply = SlotOf(rOptions, "Apply");
        KeysOnto(rOptions, tApply);
        Tap(SDL_SCANCODE_RETURN);
        Tick(3);
        ASSERT_EQ(mOptions.GetOptionB("UseClassic2DUI"), tLook == 1);
        FlexButton* rApply = rOptions->GetButtonI(tApply);
        EXPECT_TRUE(rApply->IsHighlighted()) << "no row is marked after Apply";

        // Drawn: a lit bar under the name, longer than any stroke of its letters.
        ktest::PieceReader tFrame([&] { rOptions->Render(); });
        const TwoDimensionReal tRow = RowOnCanvas(rOptions, rApply);
        int tLongest = 0;
        for (int y = static_cast<int>(tRow.mTop); y < static_cast<int>(tRow.mBot); y++) {
            int tRun = 0;
            for (int x = static_cast<int>(tRow.mLft); x < static_cast<int>(tRow.mLft) + 60; x++) {
                tRun = Lit(tFrame, x, y) ? tRun + 1 : 0;
                tLongest = std::max(tLongest, tRun);
            }
        }
        EXPECT_GE(tLongest, 28) << "no mark drawn under Apply";

        // The keys go on from the marked row.
        Tap(SDL_SCANCODE_UP);
        EXPECT_EQ(rOptions->GetKeyboardCursor(), tApply - 1);
    }
    Printed();
}

} // namespace
