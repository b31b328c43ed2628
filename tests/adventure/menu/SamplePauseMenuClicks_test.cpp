// The sample adventure's pause-menu screens under the mouse, on a new game played through
// the real tick: a click on what a screen draws works it as the keys do. What changed is
// read from the drawn pixels.
#include "adventure/SampleScreenText.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/inventory/AdventureInventory.h"
#include "adventure/inventory/AdventureItem.h"
#include "adventure/menu/AdventureMenu.h"
#include "adventure/menu/SamplePauseMenuFixture.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Global.h"
#include "present/audio/AudioManager.h"
#include "present/fonts/BirchFont.h"
#include "present/input/ControlManager.h"
#include "support/CanvasClick.h"
#include "support/CanvasReadback.h"
#include "support/ValueGuard.h"
#include "world/cutscenes/CutsceneManager.h"

#include <SDL.h>
#include <array>
#include <ostream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using ktest::CanvasReadback;

class SamplePauseMenuClicks : public ktest::SamplePauseMenuTest
{
protected:
    void Click(float pX, float pY)
    {
        ktest::ClickOnCanvas(ControlManager::Fetch(), static_cast<int>(pX), static_cast<int>(pY), [this] { Tick(); });
    }
    // The share of a text's ink, drawn alone in pFont at (pX, pY), that the field shows bright.
    float ShownShare(const CanvasReadback& pScreen, BirchFont* pFont, float pX, float pY, int pFlags, const char* pText)
    {
        if (!pFont) return 0.0f;
        const CanvasReadback tAlone([&] { pFont->DrawText(pX, pY, pFlags, 1.0f, pText); });
        const std::vector<ktest::CanvasPoint> tInk = ktest::BrightPoints(tAlone, { 0.0f, 0.0f, 1366.0f, 768.0f }, 128);
        return tInk.empty() ? 0.0f : ktest::ShareStillBright(pScreen, tInk, 100);
    }
    // The options screen opened from the pause menu's main screen: its main font, or null
    // (and the test failed) where the screen did not open.
    BirchFont* OpenOptions(AdventureMenu* pMenu)
    {
        OpenEntry(pMenu, 5);
        EXPECT_EQ(pMenu->GetMode(), AdventureMenu::cxModeOptions);
        if (pMenu->GetMode() != AdventureMenu::cxModeOptions) return nullptr;
        return pMenu->GetResources().rFontOptionsMain;
    }

    ktest::ValueGuard<float> mMusic{ AudioManager::xMusicVolume };
    ktest::ValueGuard<float> mSound{ AudioManager::xSoundVolume };
    ktest::ValueGuard<float> mBoost{ AdventureLevel::xLightBoost };
};

// On the equipment screen the window right of the list shows Radavidovi: a click on it
// shows him, his name under the big portrait; a click on Zev's window, now left, shows
// Zev again. A click on the vest's row highlights it, a second click opens its list.
TEST_F(SamplePauseMenuClicks, EquipmentMemberWindowsAndRowsAnswerClicks)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    OpenEntry(rMenu, 1);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeEquipment);
    BirchFont* rHeader = rMenu->GetResources().rFontStatusHeader;
    BirchBitmap* rRight = rMenu->GetResources().rEquipPortraitMaskC;
    BirchBitmap* rLeft = rMenu->GetResources().rEquipPortraitMaskB;
    ASSERT_NE(rRight, nullptr);
    ASSERT_NE(rLeft, nullptr);
    const auto Middle = [](BirchBitmap* pWindow, float& sX, float& sY) {
        sX = static_cast<float>(pWindow->GetXOffset()) + pWindow->GetWidth() / 2.0f;
        sY = static_cast<float>(pWindow->GetYOffset()) + pWindow->GetHeight() / 2.0f;
    };
    float x = 0.0f, y = 0.0f;
    Middle(rRight, x, y);
    Click(x, y);
    Tick(2);
    EXPECT_GT(ShownShare(DrawField(), rHeader, 153.0f, 360.0f, 8, "Radavidovi"), 0.9f)
        << "a click on Radavidovi's window does not show him";
    Middle(rLeft, x, y);
    Click(x, y);
    Tick(2);
    EXPECT_GT(ShownShare(DrawField(), rHeader, 153.0f, 360.0f, 8, "Zev"), 0.9f) << "a click on Zev's window does not show him";

    ASSERT_EQ(rMenu->GetCursor(), 0);
    Click(450.0f, 140.0f + 25.0f + 12.0f);
    Tick(2);
    EXPECT_EQ(rMenu->GetCursor(), 1) << "a click on the vest's row does not highlight it";
    EXPECT_FALSE(rMenu->IsChoosingEquipment());
    Click(450.0f, 140.0f + 25.0f + 12.0f);
    Tick(2);
    EXPECT_TRUE(rMenu->IsChoosingEquipment()) << "a click on the highlighted row opens no list";
    ExpectNoTrouble(tPlay);
}

// Clicks alone set the Ruby in Zev's vest: the vest's row, its "Socket Gems" row, the
// gem window's one setting and the Ruby's row, each clicked to highlight it unless it is
// highlighted already, and once more to choose it. The setting's row then reads "Ruby".
TEST_F(SamplePauseMenuClicks, ClicksSetAGemInTheGemWindow)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    OpenEntry(rMenu, 1);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeEquipment);
    const auto ClickTwice = [&](float pX, float pY) {
        Click(pX, pY);
        Click(pX, pY);
        Tick(15);
    };
    ClickTwice(450.0f, 140.0f + 25.0f + 12.0f);
    ASSERT_TRUE(rMenu->IsChoosingEquipment());
    BirchLinkedList* rList = rMenu->GetEquippableList();
    int tGemsRow = -1;
    for (int i = 0; i < rList->GetListSize(); i++) {
        if (rList->GetElementBySlot(i) == AdventureInventory::xrDummyGemsItem) tGemsRow = i;
    }
    ASSERT_GE(tGemsRow, 0);
    ClickTwice(150.0f, 484.0f + 25.0f * tGemsRow + 12.0f);
    ASSERT_TRUE(rMenu->IsSocketMode()) << "clicks on \"Socket Gems\" open no gem window";
    // The window opens on the first setting: one click chooses it.
    Click(450.0f, 145.0f + 12.0f);
    Tick(5);
    // The gem list: "Remove Gem", then the pack's one gem.
    ClickTwice(150.0f, 484.0f + 25.0f + 12.0f);
    AdventureItem* rGem = Member(0)->GetEquipmentBySlot(1)->GetGemInSlot(0);
    ASSERT_NE(rGem, nullptr) << "clicks set no gem";
    EXPECT_STREQ(rGem->GetName(), "Ruby");
    EXPECT_GT(ShownShare(DrawField(), rMenu->GetResources().rFontEquipMain, 387.0f, 146.0f, 0, "Ruby"), 0.9f);
    ExpectNoTrouble(tPlay);
}

// On the options screen a click on a slider's track puts the knob there: the setting and
// the percentage written right of the track follow. A click on a True/False value flips
// it, and a click on "Okay" leaves the screen.
TEST_F(SamplePauseMenuClicks, OptionsSlidersValuesAndButtonsAnswerClicks)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    BirchFont* rMain = OpenOptions(rMenu);
    ASSERT_NE(rMain, nullptr);
    // The knob's middle stands at 716 + 145 x value, the track under the knob's height.
    const struct { const char* mWhat; float mKnobY; float mLabelY; float mValue; float (*mSetting)(); const char* mShown; } cxSliders[] = {
        { "music", 232.0f, 236.0f, 0.2f, [] { return AudioManager::xMusicVolume; }, "20" },
        { "sound", 273.0f, 277.0f, 0.8f, [] { return AudioManager::xSoundVolume; }, "80" },
        { "light boost", 486.0f, 489.0f, 0.6f, [] { return AdventureLevel::GetLightBoost(); }, "60" },
    };
    for (const auto& rSlider : cxSliders) {
        SCOPED_TRACE(rSlider.mWhat);
        Click(716.0f + 145.0f * rSlider.mValue, rSlider.mKnobY + 11.0f);
        Tick(2);
        EXPECT_NEAR(rSlider.mSetting(), rSlider.mValue, 0.01f);
        EXPECT_GT(ShownShare(DrawField(), rMain, 897.0f, rSlider.mLabelY, 8, rSlider.mShown), 0.9f)
            << "the slider does not read " << rSlider.mShown;
    }

    // Tourist Mode, its value written centred on x 817 at y 446.
    const bool tTourist = AdventureCombatUI::Fetch()->IsTouristMode();
    Click(817.0f, 456.0f);
    Tick(2);
    EXPECT_NE(AdventureCombatUI::Fetch()->IsTouristMode(), tTourist);
    EXPECT_GT(ShownShare(DrawField(), rMain, 817.0f, 446.0f, 8, tTourist ? "False" : "True"), 0.9f);

    Click(526.0f, 656.0f);
    Tick(2);
    EXPECT_EQ(rMenu->GetMode(), AdventureMenu::cxModeMain) << "a click on Okay does not leave the screen";
    ExpectNoTrouble(tPlay);
}

// On the options screen a click on a row's label highlights the row, "Rebind Controls"
// opening only at a second click; a press on a slider's knob drags it: the setting, the
// percentage and the knob follow the pointer while the button is held, and stay when it
// is let go.
TEST_F(SamplePauseMenuClicks, OptionsLabelsAnswerClicksAndKnobsDrag)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    OpenEntry(rMenu, 5);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeOptions);
    // Each label is centred on x 602 from its top.
    const struct { const char* mLabel; int mRow; float mTop; } cxLabels[] = {
        { "Sound Volume", 1, 277.0f }, { "Tourist Mode", 5, 446.0f }, { "Ambient Light Boost", 6, 489.0f },
        { "Rebind Controls", 8, 574.0f }, { "Music Volume", 0, 236.0f },
    };
    for (const auto& rLabel : cxLabels) {
        SCOPED_TRACE(rLabel.mLabel);
        Click(602.0f, rLabel.mTop + 8.0f);
        Tick(2);
        EXPECT_EQ(rMenu->GetOptionsCursor(), rLabel.mRow) << "a click on the label does not highlight its row";
        EXPECT_FALSE(rMenu->IsRebinding()) << "one click opened the rebinding";
    }

    // Music's knob: its middle at 716 + 145 x value, the knob 22 high from y 232.
    ControlManager* rControls = ControlManager::Fetch();
    const float tKnobY = 232.0f + 11.0f;
    const auto KnobX = [](float pValue) { return 716.0f + 145.0f * pValue; };
    rControls->SetMouseCoordsByCanvas(static_cast<int>(KnobX(AudioManager::xMusicVolume)), static_cast<int>(tKnobY), 0);
    Tick();
    rControls->InformOfPress(-2, 1, -2);
    Tick();
    for (const float tValue : { 0.4f, 0.6f, 0.8f }) {
        rControls->SetMouseCoordsByCanvas(static_cast<int>(KnobX(tValue)), static_cast<int>(tKnobY), 0);
        Tick();
    }
    EXPECT_NEAR(AudioManager::xMusicVolume, 0.8f, 0.01f) << "the held knob does not follow the pointer";
    const CanvasReadback tHeld = DrawField();
    EXPECT_GT(ShownShare(tHeld, rMenu->GetResources().rFontOptionsMain, 897.0f, 236.0f, 8, "80"), 0.9f)
        << "the percentage does not follow the dragged knob";
    // The knob's yellow under the pointer.
    const std::array<int, 3> tKnob = Pixel(tHeld, KnobX(0.8f), tKnobY);
    EXPECT_GT(tKnob[0], 180);
    EXPECT_GT(tKnob[1], 150);
    EXPECT_LT(tKnob[2], 140);
    rControls->InformOfRelease(-2, 1, -2);
    Tick();
    rControls->SetMouseCoordsByCanvas(static_cast<int>(KnobX(0.2f)), static_cast<int>(tKnobY), 0);
    Tick(2);
    EXPECT_NEAR(AudioManager::xMusicVolume, 0.8f, 0.01f) << "the knob moves after the button is let go";
    ExpectNoTrouble(tPlay);
}

// A True/False row on the options screen is a box to tick: a click on its name flips it,
// the value written at x 817 following; a click on a slider's name only highlights it.
TEST_F(SamplePauseMenuClicks, OptionsTrueFalseNamesFlipAtAClick)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    BirchFont* rMain = OpenOptions(rMenu);
    ASSERT_NE(rMain, nullptr);
    ASSERT_NE(AdventureCombatUI::Fetch(), nullptr);
    // Each label is centred on x 602 from its top.
    const struct { const char* mLabel; int mRow; float mTop; bool (*mOn)(); } cxBoxes[] = {
        { "Left-sided Turn Order", 4, 406.0f, [] { return AdventureCombatUI::Fetch()->IsLeftTurnOrder(); } },
        { "Tourist Mode", 5, 446.0f, [] { return AdventureCombatUI::Fetch()->IsTouristMode(); } },
        { "Combat Memory Cursor", 7, 532.0f, [] { return AdventureCombatUI::Fetch()->IsMemoryCursor(); } },
    };
    for (const auto& rBox : cxBoxes) {
        SCOPED_TRACE(rBox.mLabel);
        for (int tClick = 0; tClick < 2; tClick++) {
            const bool tWas = rBox.mOn();
            Click(602.0f, rBox.mTop + 8.0f);
            Tick(2);
            EXPECT_EQ(rMenu->GetOptionsCursor(), rBox.mRow);
            EXPECT_NE(rBox.mOn(), tWas) << "a click on the name does not flip the setting";
            EXPECT_GT(ShownShare(DrawField(), rMain, 817.0f, rBox.mTop, 8, tWas ? "False" : "True"), 0.9f)
                << "the value shown does not follow";
        }
    }
    const float tMusic = AudioManager::xMusicVolume;
    Click(602.0f, 236.0f + 8.0f);
    Tick(2);
    EXPECT_EQ(rMenu->GetOptionsCursor(), 0);
    EXPECT_FLOAT_EQ(AudioManager::xMusicVolume, tMusic) << "a click on the slider's name changed it";
    ExpectNoTrouble(tPlay);
}

// While the abilities are open the windows beside the portrait do not answer clicks, so
// they dim: with Radavidovi shown, Zev's window at the left lies outside the inspector's
// panel and must darken with the rest of the page.
TEST_F(SamplePauseMenuClicks, SideWindowsDimWhileTheAbilitiesAreOpen)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    OpenEntry(rMenu, 3);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeStatus);
    Click(1231.0f, 362.0f);
    Tick(2);
    ASSERT_EQ(rMenu->GetStatusMemberIndex(), 1);
    // The middle of Zev's card in the left window: his blue field.
    const auto Brightness = [&](const CanvasReadback& pCanvas) {
        const std::array<int, 3> tPixel = Pixel(pCanvas, 90.0f, 380.0f);
        return tPixel[0] + tPixel[1] + tPixel[2];
    };
    const int tBefore = Brightness(DrawField());
    ASSERT_GT(tBefore, 200) << "Zev's card is not shown in the left window";
    Tap(SDL_SCANCODE_DOWN);
    Tick(12);
    ASSERT_TRUE(rMenu->IsInspecting());
    EXPECT_LT(Brightness(DrawField()), tBefore / 2) << "Zev's window stays bright beside the abilities";
    Click(135.0f, 362.0f);
    Tick(2);
    EXPECT_EQ(rMenu->GetStatusMemberIndex(), 1);
    ExpectNoTrouble(tPlay);
}

// On the main screen a click on an entry's button highlights it, the button sliding out to
// the right; a click on the highlighted button opens the entry's screen, as Z does.
TEST_F(SamplePauseMenuClicks, MainEntriesAnswerClicks)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    const struct { const char* mWhat; int mEntry; int mMode; } cxEntries[] = {
        { "Inventory", 0, AdventureMenu::cxModeItems },
        { "Status", 3, AdventureMenu::cxModeStatus },
        { "End Game", 6, AdventureMenu::cxModeQuit },
    };
    for (const auto& rEntry : cxEntries) {
        SCOPED_TRACE(rEntry.mWhat);
        ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeMain);
        // Across the button's middle, left of where it ends slid out or not.
        const float tY = 67.0f * rEntry.mEntry + 33.0f;
        if (rMenu->GetCursor() != rEntry.mEntry) {
            // Right of the button at rest, inside it once it has slid out.
            const std::array<int, 3> tBefore = Pixel(DrawField(), 165.0f, tY);
            Click(60.0f, tY);
            Tick(2);
            EXPECT_EQ(rMenu->GetCursor(), rEntry.mEntry) << "a click does not highlight the entry";
            EXPECT_NE(Pixel(DrawField(), 165.0f, tY), tBefore) << "the clicked button does not slide out";
            EXPECT_EQ(rMenu->GetMode(), AdventureMenu::cxModeMain);
        }
        Click(60.0f, tY);
        Tick(12);
        EXPECT_EQ(rMenu->GetMode(), rEntry.mMode) << "a click on the highlighted entry does not open it";
        Tap(SDL_SCANCODE_X);
        Tick(12);
    }
    ExpectNoTrouble(tPlay);
}

// On the main screen a click on a party card highlights it, a frame lit along its edge
// and the entry's button sliding back; a second click opens that member's status, his
// name under the portrait. Radavidovi's card, the second, stands 192 pixels right of Zev's.
TEST_F(SamplePauseMenuClicks, PartyCardsAnswerClicks)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    BirchBitmap* rBack = rMenu->GetResources().rPortraitBack;
    ASSERT_NE(rBack, nullptr);
    const float tCardLeft = static_cast<float>(rBack->GetXOffset()) - 286.0f + 192.0f;
    const float tCardTop = static_cast<float>(rBack->GetYOffset());
    const float tEdgeX = tCardLeft + 3.0f, tEdgeY = tCardTop + 120.0f;
    const float tButtonY = 33.0f;
    const CanvasReadback tBefore = DrawField();
    Click(tCardLeft + 90.0f, 500.0f);
    Tick(2);
    EXPECT_EQ(rMenu->GetMainCardCursor(), 1) << "a click on the card does not highlight it";
    EXPECT_EQ(rMenu->GetMode(), AdventureMenu::cxModeMain) << "one click chose the card";
    const CanvasReadback tHighlighted = DrawField();
    EXPECT_NE(Pixel(tHighlighted, tEdgeX, tEdgeY), Pixel(tBefore, tEdgeX, tEdgeY)) << "the card's edge does not light";
    EXPECT_NE(Pixel(tHighlighted, 165.0f, tButtonY), Pixel(tBefore, 165.0f, tButtonY))
        << "the entry's button keeps its highlight beside the card's";
    Click(tCardLeft + 90.0f, 500.0f);
    Tick(12);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeStatus) << "a click on the highlighted card opens no status";
    EXPECT_EQ(rMenu->GetStatusMemberIndex(), 1);
    EXPECT_GT(ShownShare(DrawField(), rMenu->GetResources().rFontStatusHeader, 386.0f, 420.0f, cxFontCenterX, "Radavidovi"),
              0.9f);
    ExpectNoTrouble(tPlay);
}

// The party cards answer the arrows as they answer clicks: Right steps from the buttons
// onto Zev's card and on to Radavidovi's, each lit in turn while the entry's button slides
// back; Left steps back and off the first card to the buttons; Z on a card opens that
// member's status.
TEST_F(SamplePauseMenuClicks, PartyCardsAnswerTheArrows)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    BirchBitmap* rBack = rMenu->GetResources().rPortraitBack;
    ASSERT_NE(rBack, nullptr);
    const float tCardLeft = static_cast<float>(rBack->GetXOffset()) - 286.0f;
    const float tEdgeY = static_cast<float>(rBack->GetYOffset()) + 120.0f;
    const float tButtonY = 33.0f;
    const CanvasReadback tBefore = DrawField();
    const auto Lit = [&](const CanvasReadback& pShot, int pCard) {
        const float tEdgeX = tCardLeft + 192.0f * static_cast<float>(pCard) + 3.0f;
        return Pixel(pShot, tEdgeX, tEdgeY) != Pixel(tBefore, tEdgeX, tEdgeY);
    };
    struct Step
    {
        SDL_Scancode mKey;
        int mLitCard; // -1: the buttons hold the highlight
    };
    const Step cxSteps[] = { { SDL_SCANCODE_RIGHT, 0 }, { SDL_SCANCODE_RIGHT, 1 }, { SDL_SCANCODE_LEFT, 0 },
                             { SDL_SCANCODE_LEFT, -1 }, { SDL_SCANCODE_RIGHT, 0 }, { SDL_SCANCODE_RIGHT, 1 } };
    for (size_t i = 0; i < sizeof(cxSteps) / sizeof(cxSteps[0]); i++) {
        Tap(cxSteps[i].mKey);
        Tick(2);
        ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeMain);
        const CanvasReadback tShot = DrawField();
        for (int tCard = 0; tCard < 2; tCard++) {
            EXPECT_EQ(Lit(tShot, tCard), tCard == cxSteps[i].mLitCard) << "step " << i << ", card " << tCard;
        }
        EXPECT_EQ(Pixel(tShot, 165.0f, tButtonY) == Pixel(tBefore, 165.0f, tButtonY), cxSteps[i].mLitCard < 0)
            << "step " << i << ": the entry's button and a card share the highlight";
    }
    Tap(SDL_SCANCODE_Z);
    Tick(12);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeStatus) << "Z on the lit card opens no status";
    EXPECT_EQ(rMenu->GetStatusMemberIndex(), 1);
    EXPECT_GT(ShownShare(DrawField(), rMenu->GetResources().rFontStatusHeader, 386.0f, 420.0f, cxFontCenterX, "Radavidovi"),
              0.9f);
    ExpectNoTrouble(tPlay);
}

// A right click goes back as X does: from the status screen to the main screen, and from
// there out of the menu.
TEST_F(SamplePauseMenuClicks, RightClickGoesBack)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    OpenEntry(rMenu, 3);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeStatus);
    ControlManager* rControls = ControlManager::Fetch();
    const auto RightClick = [&] {
        rControls->SetMouseCoordsByCanvas(683, 600, 0);
        Tick();
        rControls->InformOfPress(-2, 3, -2);
        Tick();
        rControls->InformOfRelease(-2, 3, -2);
        Tick(12);
    };
    RightClick();
    EXPECT_EQ(rMenu->GetMode(), AdventureMenu::cxModeMain) << "a right click does not leave the status screen";
    EXPECT_TRUE(rMenu->IsVisible());
    RightClick();
    EXPECT_FALSE(rMenu->IsVisible()) << "a right click does not close the menu";
    ExpectNoTrouble(tPlay);
}

// The prompt "End Game" opens answers clicks as its keys do: a click on "Quit Program"
// highlights it and a second asks "Quit the program?"; a click on "No", highlighted, goes
// back to the prompt, and a click on "Cancel" there (highlighted by a first) to the menu.
TEST_F(SamplePauseMenuClicks, QuitPromptAnswersClicks)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    BirchFont* rFont = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenQuitPrompt(rMenu, rFont));
    // The prompt's lines, one line height apart from 12 pixels inside its top at y 268.8.
    const float tLine = static_cast<float>(static_cast<int>(rFont->GetLineHeight()));
    const auto LineY = [&](int pLine) { return 268.8f + 12.0f + tLine * pLine + tLine / 2.0f; };
    const float tQuestionX = 532.74f + 12.0f;
    EXPECT_LT(ShownShare(DrawField(), rFont, tQuestionX, LineY(0) - tLine / 2.0f, 0, "Quit the program?"), 0.5f);
    Click(640.0f, LineY(2));
    Click(640.0f, LineY(2));
    Tick(2);
    EXPECT_GT(ShownShare(DrawField(), rFont, tQuestionX, LineY(0) - tLine / 2.0f, 0, "Quit the program?"), 0.9f)
        << "clicks on \"Quit Program\" ask nothing";
    Click(tQuestionX + 30.0f, LineY(1));
    Tick(2);
    EXPECT_LT(ShownShare(DrawField(), rFont, tQuestionX, LineY(0) - tLine / 2.0f, 0, "Quit the program?"), 0.5f)
        << "a click on \"No\" does not go back to the prompt";
    EXPECT_EQ(rMenu->GetMode(), AdventureMenu::cxModeQuit);
    Click(640.0f, LineY(0));
    Click(640.0f, LineY(0));
    Tick(2);
    EXPECT_EQ(rMenu->GetMode(), AdventureMenu::cxModeMain) << "clicks on \"Cancel\" do not leave the prompt";
    EXPECT_FALSE(Global::Shared()->gQuit);
    ExpectNoTrouble(tPlay);
}

// On the items screen a click on a row highlights the item, its description shown; a
// click on the highlighted row answers as Z does, with the line that says where it is used.
TEST_F(SamplePauseMenuClicks, ItemRowsAnswerClicks)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    OpenEntry(rMenu, 0);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeItems);
    BirchLinkedList* rList = AdventureInventory::Fetch()->GetExtendedItemList();
    // A worn piece past the first row.
    int tRow = -1;
    for (int i = 1; i < rList->GetListSize() && i < AdventureMenu::cxItemsRows && tRow < 0; i++) {
        const AdventureItem* rItem = static_cast<const AdventureItem*>(rList->GetElementBySlot(i));
        if (rItem && rItem->GetName() && rItem->IsEquipment() && rItem->GetEquipSlot() != AdventureItem::cxKindCombatItem)
            tRow = i;
    }
    ASSERT_GE(tRow, 1);
    const AdventureItem* rItem = static_cast<const AdventureItem*>(rList->GetElementBySlot(tRow));
    const float tY = 146.0f + 23.0f * tRow + 11.0f;
    Click(300.0f, tY);
    Tick(2);
    EXPECT_EQ(rMenu->GetCursor(), tRow) << "a click on the row does not highlight it";
    const std::string tNotice = std::string(rItem->GetName()) + " is worn, not used: change gear on the Equipment screen.";
    BirchFont* rMain = rMenu->GetResources().rFontEquipMain;
    EXPECT_LT(ShownShare(DrawField(), rMain, 683.0f, 522.0f, cxFontCenterX, tNotice.c_str()), 0.5f);
    Click(300.0f, tY);
    Tick(2);
    EXPECT_GT(ShownShare(DrawField(), rMain, 683.0f, 522.0f, cxFontCenterX, tNotice.c_str()), 0.9f)
        << "a click on the highlighted row says nothing";
    ExpectNoTrouble(tPlay);
}

// On the status screen a click on the window right of the portrait shows Radavidovi, his
// name under the portrait, and one on the window left shows Zev again. A click on the
// "Abilities" heading opens the inspector, one on its second row highlights that ability,
// and "Back" closes the inspector, then leaves the screen.
TEST_F(SamplePauseMenuClicks, StatusWindowsHeadingAndBackAnswerClicks)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    OpenEntry(rMenu, 3);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeStatus);
    BirchFont* rHeader = rMenu->GetResources().rFontStatusHeader;
    Click(1231.0f, 362.0f);
    Tick(2);
    EXPECT_GT(ShownShare(DrawField(), rHeader, 386.0f, 420.0f, cxFontCenterX, "Radavidovi"), 0.9f)
        << "a click on the right window does not show Radavidovi";
    Click(135.0f, 362.0f);
    Tick(2);
    EXPECT_GT(ShownShare(DrawField(), rHeader, 386.0f, 420.0f, cxFontCenterX, "Zev"), 0.9f)
        << "a click on the left window does not show Zev";

    Click(711.0f, 716.0f);
    Tick(12);
    ASSERT_TRUE(rMenu->IsInspecting()) << "a click on \"Abilities\" opens no inspector";
    Click(400.0f, 100.0f + 55.0f + 27.0f);
    Tick(2);
    EXPECT_EQ(rMenu->GetAbilityCursor(), 1) << "a click on the second ability does not highlight it";
    Click(102.0f, 18.0f);
    Tick(12);
    EXPECT_FALSE(rMenu->IsInspecting()) << "a click on \"Back\" leaves the inspector open";
    Click(102.0f, 18.0f);
    Tick(12);
    EXPECT_EQ(rMenu->GetMode(), AdventureMenu::cxModeMain) << "a click on \"Back\" does not leave the screen";
    ExpectNoTrouble(tPlay);
}

// At the campfire a click on an icon highlights its entry, its title written under the
// grid; a click on the highlighted icon opens it: here "Transform", left of "Rest".
TEST_F(SamplePauseMenuClicks, CampfireIconsAnswerClicks)
{
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    Tick(12);
    const float tX = 683.0f - 136.6f, tY = 307.2f;
    Click(tX, tY);
    Tick(12);
    EXPECT_EQ(rMenu->GetHubCursor(), 5) << "a click on the icon does not highlight it";
    EXPECT_GT(ShownShare(DrawField(), rMenu->GetResources().rFontCampfireHeader, 683.0f, 532.0f, cxFontCenterX,
                         "Transform"),
              0.9f);
    EXPECT_FALSE(rMenu->IsFormsActive());
    Click(tX, tY);
    Tick(12);
    EXPECT_TRUE(rMenu->IsFormsActive()) << "a click on the highlighted icon does not open it";
    ExpectNoTrouble(tPlay);
}

// The campfire's screens that open a grid of cards answer clicks as its entries do: a
// click on a card highlights it, a click on the highlighted card chooses it. Each case
// opens its screen with the keys (Transform's forms through the middle member), clicks
// the card next to the middle one twice and reads where the screen went.
struct GridCase
{
    const char* mScreen;
    SDL_Scancode mArrows[2]; // from the hub's middle to its entry (SDL_SCANCODE_UNKNOWN: none)
    int mEntry;
    int mDeeper;             // presses of the Activate key past the entry, each on the middle card
    float mCardX, mCardY;    // the card next to the middle one
    int (*mCursor)(AdventureMenu*);
    bool (*mChosen)(AdventureMenu*);
    bool mAfterTheCave = false; // sat at the cave's fire first, so that the warp offers its region
};
void PrintTo(const GridCase& pCase, std::ostream* pOut) { *pOut << pCase.mScreen; }
const GridCase cxGridCases[] = {
    { "Warp", { SDL_SCANCODE_RIGHT, SDL_SCANCODE_UNKNOWN }, 6, 0, 683.0f, 307.2f - 136.6f,
      [](AdventureMenu* m) { return m->GetWarpRegionCursor(); }, [](AdventureMenu* m) { return m->GetWarpChosenRegion() == 1; },
      true },
    { "Transform", { SDL_SCANCODE_LEFT, SDL_SCANCODE_UNKNOWN }, 5, 0, 683.0f + 136.6f, 307.2f,
      [](AdventureMenu* m) { return m->GetFormsMemberCursor(); }, [](AdventureMenu* m) { return m->GetFormsChosenMember() == 1; } },
    { "TransformForms", { SDL_SCANCODE_LEFT, SDL_SCANCODE_UNKNOWN }, 5, 1, 683.0f, 307.2f - 136.6f,
      [](AdventureMenu* m) { return m->GetFormsFormCursor(); }, [](AdventureMenu* m) { return !m->IsVisible(); } },
    // Zev's chat card in the middle, Radavidovi's right of it.
    { "Chat", { SDL_SCANCODE_UP, SDL_SCANCODE_UNKNOWN }, 1, 0, 683.0f + 136.6f, 307.2f,
      [](AdventureMenu* m) { return m->GetChatCursor(); }, [](AdventureMenu* m) { return !m->IsVisible(); } },
    // The skillbook screen's party list: Zev's row, then Radavidovi's under it.
    { "SkillbookMembers", { SDL_SCANCODE_UP, SDL_SCANCODE_LEFT }, 4, 0, 683.0f, 137.0f + 52.0f,
      [](AdventureMenu* m) { return m->GetCursor(); }, [](AdventureMenu* m) { return m->GetSkillbookCursor() == 0; } },
};

class SampleCampfireGridClicks : public SamplePauseMenuClicks, public ::testing::WithParamInterface<GridCase>
{
};

TEST_P(SampleCampfireGridClicks, AClickHighlightsACardAndASecondChoosesIt)
{
    const GridCase& rCase = GetParam();
    AdventureMenu* rMenu = rCase.mAfterTheCave ? SitAtTheCampfireAfterTheCave() : SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    for (SDL_Scancode tKey : rCase.mArrows) {
        if (tKey != SDL_SCANCODE_UNKNOWN) Tap(tKey);
    }
    ASSERT_EQ(rMenu->GetHubCursor(), rCase.mEntry);
    for (int i = 0; i <= rCase.mDeeper; i++) {
        Tap(SDL_SCANCODE_Z);
        Tick(15);
    }
    ASSERT_EQ(rCase.mCursor(rMenu), 0);
    Click(rCase.mCardX, rCase.mCardY);
    Tick(12);
    EXPECT_EQ(rCase.mCursor(rMenu), 1) << "a click on the card does not highlight it";
    EXPECT_FALSE(rCase.mChosen(rMenu)) << "one click chose the card";
    Click(rCase.mCardX, rCase.mCardY);
    Tick(2);
    EXPECT_TRUE(rCase.mChosen(rMenu)) << "a click on the highlighted card does not choose it";
    ExpectNoTrouble(tPlay);
}

// On a member's skillbooks the highlighted book's row opens it at a click; a click below
// the list does nothing. Here Radavidovi's one book, "Herbal Notes".
TEST_F(SamplePauseMenuClicks, SkillbookRowOpensAtAClick)
{
    // The book's script queues its events after its line, as start-up's cutscene queue takes them.
    CutsceneManager tCutscenes;
    ktest::ValueGuard<CutsceneManager*> tCutscenesGuard{ rGlobal->gCutsceneManager, &tCutscenes };
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    Tap(SDL_SCANCODE_UP);
    Tap(SDL_SCANCODE_LEFT);
    ASSERT_EQ(rMenu->GetHubCursor(), 4);
    Tap(SDL_SCANCODE_Z);
    Tick(5);
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_Z);
    ASSERT_EQ(rMenu->GetSkillbookCursor(), 0);
    ASSERT_EQ(rMenu->GetSkillbookList()->GetListSize(), 1);
    Click(683.0f, 137.0f + 52.0f);
    Tick(2);
    EXPECT_TRUE(rMenu->IsVisible()) << "a click below the list opened a book";
    Click(683.0f, 137.0f);
    Tick(2);
    EXPECT_FALSE(rMenu->IsVisible()) << "a click on the highlighted book does not open it";
    ExpectNoTrouble(tPlay);
}

// Relive offers the one scene played, the sage's, on the middle card: a click beside it,
// where a second card would stand, chooses nothing; a click on the card plays its scene.
TEST_F(SamplePauseMenuClicks, ReliveCardAnswersClicks)
{
    AdventureMenu* rMenu = SitAtTheCampfireAfterTheSage();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    Tap(SDL_SCANCODE_UP);
    Tap(SDL_SCANCODE_RIGHT);
    ASSERT_EQ(rMenu->GetHubCursor(), 7);
    Tap(SDL_SCANCODE_Z);
    Tick(15);
    ASSERT_TRUE(rMenu->IsReliveActive());
    ASSERT_EQ(rMenu->GetReliveCursor(), 0);
    Click(683.0f, 307.2f - 136.6f);
    Tick(12);
    EXPECT_EQ(rMenu->GetReliveCursor(), 0);
    EXPECT_TRUE(rMenu->IsVisible()) << "a click beside the card chose a scene";
    Click(683.0f, 307.2f);
    Tick(2);
    EXPECT_FALSE(rMenu->IsVisible()) << "a click on the highlighted card does not play its scene";
    ExpectNoTrouble(tPlay);
}

INSTANTIATE_TEST_SUITE_P(Screens, SampleCampfireGridClicks, ::testing::ValuesIn(cxGridCases),
                         [](const ::testing::TestParamInfo<GridCase>& pInfo) { return std::string(pInfo.param.mScreen); });

} // namespace
