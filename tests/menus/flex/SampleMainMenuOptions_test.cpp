// The main menu's "Options" as a player meets it in the whole sample game: chosen by
// keys from the main menu, driven by keys and the pointer through the real tick and
// read back from the drawn canvas: the mark under the row the keys are on, and the
// slider's handle clear of the row above.
#include "menus/flex/FlexButton.h"
#include "menus/flex/FlexMenu.h"
#include "core/options/OptionsManager.h"
#include "support/SampleGameFixture.h"
#include "textadv/draw/TextLevelDrawFixture.h"

#include <SDL.h>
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
    // Lit pixels inside a rectangle of the card, a step apart each way.
    static int InkIn(FlexMenu* pMenu, const TwoDimensionReal& pInCard, int pStep)
    {
        ktest::PieceReader tFrame([&] { pMenu->Render(); });
        const TwoDimensionReal& rCard = pMenu->GetCard();
        int tLit = 0;
        for (int y = static_cast<int>(rCard.mTop + pInCard.mTop); y < rCard.mTop + pInCard.mBot; y += pStep)
            for (int x = static_cast<int>(rCard.mLft + pInCard.mLft); x < rCard.mLft + pInCard.mRgt; x += pStep)
                tLit += Lit(tFrame, x, y) ? 1 : 0;
        return tLit;
    }
    // What the game printed on standard error since the options opened.
    std::string Printed()
    {
        if (!mCapture) return std::string();
        const std::string tPrinted = mCapture->Stop();
        mCapture.reset();
        return tPrinted;
    }
};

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

} // namespace
