// The sample main menu after each way back from a screen it opened, as a player meets it
// in the whole sample game: the screen opened by keys or a click, left by Escape, by its
// Back or by its last entry, through the real tick. Back on the main menu no entry shows
// chosen, the pane describes none, and Enter runs nothing but says how to choose one.
#include "core/options/OptionsManager.h"
#include "menus/flex/FlexButton.h"
#include "menus/flex/FlexMenu.h"
#include "menus/gallery/GalleryMenu.h"
#include "support/CanvasClick.h"
#include "support/SampleGameFixture.h"

#include <SDL.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class SampleMainMenuWaysBack : public ktest::SampleGameTest
{
protected:
    // The pane's text as drawn: its lines joined by spaces.
    static std::string Pane(FlexMenu* pMenu)
    {
        std::string tText;
        for (int i = 0; const char* rLine = pMenu->GetDescriptionLine(i); i++) {
            if (!rLine[0]) continue;
            if (!tText.empty()) tText += " ";
            tText += rLine;
        }
        return tText;
    }
    static int Highlighted(FlexMenu* pMenu)
    {
        for (int i = 0; FlexButton* rButton = pMenu->GetButtonI(i); i++) {
            if (rButton->IsHighlighted()) return i;
        }
        return -1;
    }
    static std::vector<std::string> ButtonNames(FlexMenu* pMenu)
    {
        std::vector<std::string> tNames;
        for (int i = 0; FlexButton* rButton = pMenu->GetButtonI(i); i++) tNames.push_back(rButton->GetName());
        return tNames;
    }
    void ClickButton(FlexMenu* pMenu, FlexButton* pButton)
    {
        const TwoDimensionReal& rCard = pMenu->GetCard();
        const TwoDimensionReal& rRow = pButton->GetDimensions();
        ktest::ClickOnCanvas(mControls, static_cast<int>(rCard.mLft + rRow.mLft + 4.0f),
                             static_cast<int>(rCard.mTop + (rRow.mTop + rRow.mBot) / 2.0f), [&] { Tick(2); });
    }
    // The main menu's entry in this slot, chosen by the keys and Enter or by a click.
    void OpenEntry(int pSlot, bool pByClick)
    {
        FlexMenu* rMain = MainMenu();
        ASSERT_NE(rMain, nullptr);
        if (pByClick) {
            ClickButton(rMain, rMain->GetButtonI(pSlot));
        } else {
            for (int i = 0; i <= pSlot; i++) Tap(SDL_SCANCODE_DOWN);
            ASSERT_EQ(rMain->GetKeyboardCursor(), pSlot);
            Tap(SDL_SCANCODE_RETURN);
        }
        Tick(2);
    }

    OptionsManager mOptions;
    ktest::ValueGuard<OptionsManager*> mOptionsGuard{ rGlobal->gOptionsManager, &mOptions };
};

TEST_F(SampleMainMenuWaysBack, EveryWayBackLeavesNoEntryChosenAndEnterSaysHowToChooseOne)
{
    // Slots of the main menu's entries, by priority.
    const int cxLoadGame = 1;
    const int cxGallery = 2;
    const int cxOptions = 3;
    const int cxCredits = 4;
    const auto Escape = [&] { Tap(SDL_SCANCODE_ESCAPE); };
    const auto BrowserBack = [&] {
        const TwoDimensionReal& rBack = MainMenu()->GetBackBox();
        ktest::ClickOnCanvas(mControls, static_cast<int>((rBack.mLft + rBack.mRgt) / 2.0f),
                             static_cast<int>((rBack.mTop + rBack.mBot) / 2.0f), [&] { Tick(2); });
    };
    const auto GalleryLastEntry = [&] {
        GalleryMenu* rGallery = mMaps->GetGalleryMenu();
        const int tLast = rGallery->GetEntryList()->GetListSize() - 1;
        for (int i = 0; i <= tLast && rGallery->GetKeyCursor() != tLast; i++) Tap(SDL_SCANCODE_DOWN);
        ASSERT_EQ(rGallery->GetKeyCursor(), tLast);
        Tap(SDL_SCANCODE_RETURN);
    };
    const auto ClickBack = [&] { ClickButton(MainMenu(), MainMenu()->GetButtonS("Back")); };
    const struct {
        const char* mWay;
        int mEntry;
        bool mByClick;
        std::function<void()> mLeave;
    } cxWays[] = {
        { "Load Game by keys, Escape", cxLoadGame, false, Escape },
        { "Load Game by a click, Escape", cxLoadGame, true, Escape },
        { "Load Game by keys, its Back clicked", cxLoadGame, false, BrowserBack },
        { "Gallery by keys, Escape", cxGallery, false, Escape },
        { "Gallery by keys, its last entry", cxGallery, false, GalleryLastEntry },
        { "Gallery by a click, Escape", cxGallery, true, Escape },
        { "Options by a click, its Back clicked", cxOptions, true, ClickBack },
        { "Credits by a click, its Back clicked", cxCredits, true, ClickBack },
        { "Credits by keys, its Back clicked", cxCredits, false, ClickBack },
    };
    // The options the options screen reads.
    mOptions.SetupOptionList();
    {
        ktest::StderrCapture tQuiet;
        Boot();
    }
    Tick(5);
    Tap(SDL_SCANCODE_RETURN);
    ASSERT_FALSE(MainMenu()->IsIntroRunning());
    for (const auto& rWay : cxWays) {
        SCOPED_TRACE(rWay.mWay);
        // From a main menu with nothing chosen and the pointer off the card.
        mControls->SetMouseCoordsByCanvas(5, 760, 0);
        Tick(2);
        ASSERT_NO_FATAL_FAILURE(OpenEntry(rWay.mEntry, rWay.mByClick));
        ASSERT_TRUE(MainMenu()->IsLoadingMode() || mMaps->IsGalleryShown() || MainMenu()->GetButtonS("Back"));
        ASSERT_NO_FATAL_FAILURE(rWay.mLeave());
        Tick(3);

        FlexMenu* rMain = MainMenu();
        ASSERT_NE(rMain, nullptr);
        ASSERT_FALSE(rMain->IsLoadingMode());
        ASSERT_FALSE(mMaps->IsGalleryShown());
        ASSERT_NE(rMain->GetButtonS("Load Game"), nullptr);
        EXPECT_EQ(Highlighted(rMain), -1);
        EXPECT_EQ(rMain->GetKeyboardCursor(), -1);
        EXPECT_EQ(Pane(rMain), "");

        // Enter runs no entry and says how to choose one.
        const std::vector<std::string> tButtons = ButtonNames(rMain);
        Tap(SDL_SCANCODE_RETURN);
        Tick(2);
        ASSERT_EQ(MainMenu(), rMain);
        EXPECT_FALSE(rMain->IsLoadingMode());
        EXPECT_FALSE(mMaps->IsGalleryShown());
        EXPECT_EQ(ButtonNames(rMain), tButtons);
        EXPECT_NE(Pane(rMain).find("No entry is chosen"), std::string::npos) << Pane(rMain);
    }
}

} // namespace
