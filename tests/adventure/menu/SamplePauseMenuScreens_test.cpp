// The sample adventure's pause-menu and campfire screens as a player reads them, on a
// new game started from the main menu and played through the real tick: the options
// screen's panel and sliders, bars that show their fraction, party cards that show
// their members, campfire entries that show their names, and text that stands clear of
// the field, frames and portraits behind it. Everything is read from drawn pixels.
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/combat/RenderTextToFit.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"
#include "adventure/inventory/AdventureInventory.h"
#include "adventure/inventory/AdventureItem.h"
#include "adventure/menu/AdventureMenu.h"
#include "adventure/SampleScreenText.h"
#include "adventure/menu/SampleKeyHint.h"
#include "adventure/menu/SamplePauseMenuFixture.h"
#include "core/data/DataLibrary.h"
#include "present/fonts/BirchFont.h"
#include "present/input/ControlManager.h"
#include "present/audio/AudioManager.h"
#include "present/images/BirchBitmap.h"
#include "support/CanvasReadback.h"
#include "support/ValueGuard.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using ktest::CanvasReadback;
using Colour = std::array<int, 3>;

int Luminance(const Colour& pColour) { return (pColour[0] * 3 + pColour[1] * 6 + pColour[2]) / 10; }
bool Near(const Colour& pA, const Colour& pB, int pBy)
{
    return std::abs(pA[0] - pB[0]) <= pBy && std::abs(pA[1] - pB[1]) <= pBy && std::abs(pA[2] - pB[2]) <= pBy;
}
// A neutral ink blended over the ground keeps the ground's tint, weakened: each
// difference between two channels lies between none and the ground's own.
bool IsInkOver(const Colour& pPixel, const Colour& pGround)
{
    for (int c = 0; c < 2; c++) {
        const int tGround = pGround[c] - pGround[c + 1];
        const int tPixel = pPixel[c] - pPixel[c + 1];
        if (tPixel < std::min(0, tGround) - 12 || tPixel > std::max(0, tGround) + 12) return false;
    }
    return true;
}
// The placeholder art's frame lines.
const Colour cxFrameLine = { 220, 220, 230 };

class SamplePauseMenuScreens : public ktest::SamplePauseMenuTest
{
protected:
    // The rightmost x on the row at pY, from pLeft to pRight, whose pixel is near pFill;
    // pLeft - 1 when none is.
    static int RightmostFill(const CanvasReadback& pCanvas, int pLeft, int pRight, int pY, const Colour& pFill)
    {
        int tLast = pLeft - 1;
        for (int x = pLeft; x <= pRight; x++) {
            if (Near(Pixel(pCanvas, static_cast<float>(x), static_cast<float>(pY)), pFill, 24)) tLast = x;
        }
        return tLast;
    }

    // A line of text in the box reads when most of the box is one dark colour and the
    // text stands well above it in a neutral ink; anything else there (the field, a
    // portrait, a frame) fails one or the other. The ink is at least 40 pixels; spots
// darker than the ground (the field under a veil) do not count against it.
    static void ExpectReadable(const CanvasReadback& pCanvas, int pLeft, int pTop, int pRight, int pBottom,
                               const char* pWhat)
    {
        std::map<Colour, int> tCounts;
        std::vector<Colour> tPixels;
        for (int y = pTop; y < pBottom; y++) {
            for (int x = pLeft; x < pRight; x++) {
                tPixels.push_back(Pixel(pCanvas, static_cast<float>(x), static_cast<float>(y)));
                tCounts[tPixels.back()]++;
            }
        }
        const auto tMost = std::max_element(tCounts.begin(), tCounts.end(),
                                            [](const auto& a, const auto& b) { return a.second < b.second; });
        const Colour tBack = tMost->first;
        EXPECT_LT(Luminance(tBack), 60) << pWhat << ": the text stands on a light ground";
        int tBackCount = 0, tInk = 0, tOther = 0;
        for (const Colour& rPixel : tPixels) {
            if (Near(rPixel, tBack, 10)) {
                tBackCount++;
                continue;
            }
            // Darker spots of the ground do not hurt a light text.
            if (Luminance(rPixel) <= Luminance(tBack) + 20) continue;
            if (!IsInkOver(rPixel, tBack)) tOther++;
            else if (Luminance(rPixel) >= Luminance(tBack) + 80) tInk++;
        }
        EXPECT_GT(tBackCount * 2, static_cast<int>(tPixels.size())) << pWhat << ": no one ground behind the text";
        EXPECT_GE(tInk, 40) << pWhat << ": the text does not stand out";
        EXPECT_EQ(tOther, 0) << pWhat << ": something else lies over the text";
    }

    // No row of the box is a frame line: one shows between the letters drawn over it,
    // over a third of the row.
    static void ExpectNotStruck(const CanvasReadback& pCanvas, int pLeft, int pTop, int pRight, int pBottom,
                                const char* pWhat)
    {
        for (int y = pTop; y < pBottom; y++) {
            int tLine = 0;
            for (int x = pLeft; x < pRight; x++) {
                tLine += Near(Pixel(pCanvas, static_cast<float>(x), static_cast<float>(y)), cxFrameLine, 8) ? 1 : 0;
            }
            EXPECT_LT(tLine * 3, pRight - pLeft) << pWhat << " is struck through at y " << y;
        }
    }
};

TEST_F(SamplePauseMenuScreens, OptionsShowTheirPanelAndTheMusicKnobMovesAtOnce)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    // Half volume, whatever ran before (the fixture puts the volume back).
    AudioManager::xMusicVolume = 0.5f;
    OpenEntry(rMenu, 5);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeOptions);

    const CanvasReadback tBefore = DrawField();
    ASSERT_TRUE(tBefore.IsRead());
    // Every row's label stands on the panel, not on the field.
    struct Row { const char* mLabel; int mY; };
    const Row cxRows[] = {
        { "Music Volume", 236 },        { "Sound Volume", 277 },         { "Auto-use Doctor Bag", 319 },
        { "Auto-hasten Dialogue", 364 }, { "Left-sided Turn Order", 406 }, { "Tourist Mode", 446 },
        { "Ambient Light Boost", 489 },  { "Combat Memory Cursor", 532 }, { "Rebind Controls", 574 },
    };
    for (const Row& rRow : cxRows) ExpectReadable(tBefore, 512, rRow.mY, 692, rRow.mY + 20, rRow.mLabel);

    // The music knob sits on its track at 709 + 145 x the volume; three presses of Left
    // take 0.15 off, and the knob shows it in the next drawing.
    const Colour cxKnob = { 230, 200, 90 };
    const int tKnobBefore = RightmostFill(tBefore, 700, 880, 243, cxKnob);
    ASSERT_GE(tKnobBefore, 700) << "no knob on the music slider";
    const float tVolume = AudioManager::xMusicVolume;
    for (int i = 0; i < 3; i++) Tap(SDL_SCANCODE_LEFT);
    ASSERT_NEAR(AudioManager::xMusicVolume, tVolume - 0.15f, 0.001f);
    const CanvasReadback tAfter = DrawField();
    const int tKnobAfter = RightmostFill(tAfter, 700, 880, 243, cxKnob);
    EXPECT_NEAR(tKnobBefore - tKnobAfter, 145.0f * 0.15f, 2.0f);
    // The track runs the whole way under the knob's travel.
    EXPECT_NE(tAfter.Region(709, 238, 868, 248), tBefore.Region(709, 238, 868, 248));
    EXPECT_NE(Luminance(Pixel(tAfter, 860, 243)), Luminance(Pixel(tAfter, 860, 225)));
    ExpectNoTrouble(tPlay);
}

TEST_F(SamplePauseMenuScreens, OptionsSlidersShowTheirValuesAndEveryRowReads)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    ktest::ValueGuard<float> tMusic(AudioManager::xMusicVolume, 0.5f);
    ktest::ValueGuard<float> tSound(AudioManager::xSoundVolume, 0.75f);
    OpenEntry(rMenu, 5);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeOptions);

    // Each slider's value stands on the panel right of its track, past the knob's
    // furthest place (868) and inside the panel (926).
    struct Slider { const char* mLabel; int mY; };
    const Slider cxSliders[] = { { "Music Volume", 236 }, { "Sound Volume", 277 }, { "Ambient Light Boost", 489 } };
    const CanvasReadback tBefore = DrawField();
    ASSERT_TRUE(tBefore.IsRead());
    for (const Slider& rSlider : cxSliders) {
        EXPECT_GE(InkContrast(tBefore, 870, rSlider.mY, 924, rSlider.mY + 20), 4.5f) << rSlider.mLabel << "'s value";
    }
    // Three presses of Left take the music down to 35: its value changes in the next
    // drawing, the sound's stays; three of Right bring back the same digits.
    const auto Value = [](const CanvasReadback& pCanvas, int pY) { return pCanvas.Region(870, pY, 924, pY + 20); };
    for (int i = 0; i < 3; i++) Tap(SDL_SCANCODE_LEFT);
    ASSERT_NEAR(AudioManager::xMusicVolume, 0.35f, 0.001f);
    const CanvasReadback tLower = DrawField();
    EXPECT_TRUE(Value(tLower, 236) != Value(tBefore, 236)) << "the music's value did not change";
    EXPECT_TRUE(Value(tLower, 277) == Value(tBefore, 277)) << "the sound's value changed";
    for (int i = 0; i < 3; i++) Tap(SDL_SCANCODE_RIGHT);
    ASSERT_NEAR(AudioManager::xMusicVolume, 0.5f, 0.001f);
    EXPECT_TRUE(Value(DrawField(), 236) == Value(tBefore, 236)) << "the music's value does not say 50 again";

    // The rows not selected, and both buttons, read against what lies behind them.
    struct Box { const char* mWhat; int mLeft, mTop, mRight, mBottom; };
    const Box cxBoxes[] = {
        { "Sound Volume", 512, 277, 692, 297 },          { "Auto-use Doctor Bag", 512, 319, 692, 339 },
        { "Auto-hasten Dialogue", 512, 364, 692, 384 },  { "Left-sided Turn Order", 512, 406, 692, 426 },
        { "Tourist Mode", 512, 446, 692, 466 },           { "Ambient Light Boost", 512, 489, 692, 509 },
        { "Combat Memory Cursor", 512, 532, 692, 552 },   { "Rebind Controls", 512, 574, 692, 594 },
        { "a True or False", 780, 319, 860, 339 },        { "Okay", 430, 639, 622, 673 },
        { "Defaults", 696, 639, 888, 673 },
    };
    for (const Box& rBox : cxBoxes) {
        EXPECT_GE(InkContrast(tBefore, rBox.mLeft, rBox.mTop, rBox.mRight, rBox.mBottom), 4.5f) << rBox.mWhat;
    }
    ExpectNoTrouble(tPlay);
}

TEST_F(SamplePauseMenuScreens, BarsFillTheirFractionUnderAnOutlinedFrame)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    AdventureCombatEntity* rZev = Member(0);
    ASSERT_NE(rZev, nullptr);
    ASSERT_STREQ(rZev->GetDisplayName(), "Zev");
    const int tMax = rZev->GetHealthMax();
    ASSERT_GT(tMax, 84);
    rZev->SetHealth(84);
    AdventureInventory* rInventory = AdventureInventory::Fetch();
    ASSERT_NE(rInventory, nullptr);
    const int tBagMax = rInventory->GetDoctorBagChargesMax();
    rInventory->SetDoctorBagCharges(tBagMax / 4);
    const Colour cxGreen = { 40, 200, 60 };
    const Colour cxRed = { 200, 60, 60 };

    // The main screen's first card: the bar runs 108 pixels from x 362 (648 with the
    // card moved 286 to the left), between the name and the health text.
    const CanvasReadback tMain = DrawField();
    EXPECT_NEAR(RightmostFill(tMain, 350, 480, 721, cxGreen) + 1 - 362, 108.0f * 84 / tMax, 2.0f) << "main screen";

    // The status screen: 300 pixels from x 300.
    OpenEntry(rMenu, 3);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeStatus);
    const CanvasReadback tStatus = DrawField();
    EXPECT_NEAR(RightmostFill(tStatus, 290, 620, 472, cxGreen) + 1 - 300, 300.0f * 84 / tMax, 2.0f) << "status";
    Tap(SDL_SCANCODE_X);
    Tick(12);

    // The doctor bag: 400 pixels from x 483.
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeMain);
    for (int i = 0; i < 3; i++) Tap(SDL_SCANCODE_UP);
    OpenEntry(rMenu, 2);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeHeal);
    const CanvasReadback tHeal = DrawField();
    EXPECT_NEAR(RightmostFill(tHeal, 470, 900, 402, cxRed) + 1 - 483, 400.0f * (tBagMax / 4) / tBagMax, 2.0f)
        << "doctor bag";
    ExpectNoTrouble(tPlay);
}

// "Heal All" on the doctor bag's screen says what each press did: the health it gave
// back, or why it gave none (nobody hurt, an empty bag). The line is read off the
// drawn screen where a drawing of it alone puts its glyphs.
TEST_F(SamplePauseMenuScreens, HealAllSaysWhatItDidOrWhyNot)
{
    struct Case
    {
        int mZevHealth; // -1: full
        int mCharges;   // -1: the bag's maximum
        const char* mLine;
    };
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    AdventureCombatEntity* rZev = Member(0);
    ASSERT_NE(rZev, nullptr);
    AdventureInventory* rInventory = AdventureInventory::Fetch();
    ASSERT_NE(rInventory, nullptr);
    const int tMax = rZev->GetHealthMax();
    ASSERT_GT(tMax, 30);
    const std::string tRestored = "Restored " + std::to_string(tMax - 30) + " health.";
    const Case cxCases[] = { { -1, -1, "Everyone is at full health." },
                             { 30, 0, "The doctor bag is empty." },
                             { 30, -1, tRestored.c_str() } };
    BirchFont* rFont = DataLibrary::Fetch()->GetFont("Adventure Menu Doctor Bag Header");
    ASSERT_NE(rFont, nullptr);
    OpenEntry(rMenu, 2);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeHeal);
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mLine);
        for (int i = 0; i < 2; i++) {
            if (AdventureCombatEntity* rMember = Member(i)) rMember->SetHealth(rMember->GetHealthMax());
        }
        if (rCase.mZevHealth >= 0) rZev->SetHealth(rCase.mZevHealth);
        rInventory->SetDoctorBagCharges(rCase.mCharges < 0 ? rInventory->GetDoctorBagChargesMax() : rCase.mCharges);
        const CanvasReadback tAlone([&] { rFont->DrawText(685.0f, 520.0f, cxFontCenterX | cxFontCenterY, 1.0f, rCase.mLine); });
        const std::vector<ktest::CanvasPoint> tGlyphs = ktest::BrightPoints(tAlone, { 383.0f, 460.0f, 983.0f, 640.0f }, 200);
        ASSERT_GT(tGlyphs.size(), 40u);
        Tap(SDL_SCANCODE_Z);
        Tick(2);
        EXPECT_GT(ktest::ShareStillBright(DrawField(), tGlyphs, 200), 0.9f);
    }
    EXPECT_EQ(rZev->GetHealth(), tMax);
    ExpectNoTrouble(tPlay);
}

// "Heal All" with the party hurt, both members or one, spends from the bag just the
// health it gives back, and the screen shows the new figures at once: each member's
// health under its portrait, the bag's charges in words and in its gauge.
TEST_F(SamplePauseMenuScreens, HealAllSpendsWhatItGivesBackAndShowsIt)
{
    struct Case
    {
        int mShort[2]; // the health each member lacks
    };
    const Case cxCases[] = { { { 17, 11 } }, { { 0, 9 } } };
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    AdventureCombatEntity* rMembers[2] = { Member(0), Member(1) };
    ASSERT_TRUE(rMembers[0] && rMembers[1]);
    AdventureInventory* rInventory = AdventureInventory::Fetch();
    ASSERT_NE(rInventory, nullptr);
    const AdventureMenuResources& r = rMenu->GetResources();
    ASSERT_NE(r.rFontBagMain, nullptr);
    const Colour cxRed = { 200, 60, 60 };
    // The share of a drawing's bright ink, drawn alone, that the screen shows bright.
    const auto tShown = [](const CanvasReadback& pScreen, const std::function<void()>& pDraw) {
        const CanvasReadback tAlone(pDraw);
        const std::vector<ktest::CanvasPoint> tInk = ktest::BrightPoints(tAlone, { 0.0f, 0.0f, 1366.0f, 768.0f }, 200);
        return tInk.empty() ? 0.0f : ktest::ShareStillBright(pScreen, tInk, 200);
    };
    OpenEntry(rMenu, 2);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeHeal);
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mShort[0] > 0 ? "both hurt" : "one hurt");
        int tMissing = 0;
        for (int i = 0; i < 2; i++) {
            rMembers[i]->SetHealth(rMembers[i]->GetHealthMax() - rCase.mShort[i]);
            tMissing += rCase.mShort[i];
        }
        const int tFull = rInventory->GetDoctorBagChargesMax();
        rInventory->SetDoctorBagCharges(tFull);
        Tap(SDL_SCANCODE_Z);
        Tick(2);
        const int tLeft = rInventory->GetDoctorBagCharges();
        EXPECT_EQ(tFull - tLeft, tMissing) << "the bag spent other than the health given back";
        const CanvasReadback tScreen = DrawField();
        for (int i = 0; i < 2; i++) {
            EXPECT_EQ(rMembers[i]->GetHealth(), rMembers[i]->GetHealthMax()) << "member " << i;
            EXPECT_GT(tShown(tScreen,
                             [&] {
                                 RenderTextToFit(r.rFontBagMain, 515.0f + 116.0f * static_cast<float>(i), 332.0f, 77.0f,
                                                 "%i / %i", rMembers[i]->GetHealth(), rMembers[i]->GetHealthMax());
                             }),
                      0.9f)
                << "member " << i << "'s health is not shown";
        }
        const std::string tCharges = "Doctor Bag: " + std::to_string(tLeft) + " / " + std::to_string(tFull);
        EXPECT_GT(tShown(tScreen, [&] { r.rFontBagMain->DrawText(685.0f, 373.0f, 24, 1.0f, tCharges.c_str()); }), 0.9f)
            << tCharges << " is not shown";
        EXPECT_NEAR(RightmostFill(tScreen, 470, 900, 402, cxRed) + 1 - 483, 400.0f * tLeft / tFull, 2.0f) << "gauge";
    }
    ExpectNoTrouble(tPlay);
}

TEST_F(SamplePauseMenuScreens, PartyCardsShowTheirHealthClearOfTheBar)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    // Wounded, so that the fill ends inside the bar.
    for (int i = 0; i < 2; i++) {
        AdventureCombatEntity* rMember = Member(i);
        ASSERT_NE(rMember, nullptr);
        rMember->SetHealth(rMember->GetHealthMax() * 2 / 3);
    }
    // "%i / %i" stands centred on (386, 749) on the first card and 192 further right on
    // the next: on the card alone, neither bar, frame nor the card's edge across it.
    const CanvasReadback tMain = DrawField();
    for (int i = 0; i < 2; i++) {
        const int tX = 386 + 192 * i;
        const std::string tWhat = std::string(Member(i)->GetDisplayName()) + "'s health";
        ExpectReadable(tMain, tX - 60, 740, tX + 60, 759, tWhat.c_str());
        EXPECT_GE(InkContrast(tMain, tX - 60, 740, tX + 60, 759), 4.5f) << tWhat;
    }
    ExpectNoTrouble(tPlay);
}

// Each party card says what its small number is: "Lv" and the level, whole, left of the
// health bar, on the first card and 192 further right on the next.
TEST_F(SamplePauseMenuScreens, PartyCardsLabelTheirLevel)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    BirchFont* rFont = rMenu->GetResources().rFontEquipMain;
    ASSERT_NE(rFont, nullptr);
    const CanvasReadback tMain = DrawField();
    for (int i = 0; i < 2; i++) {
        ASSERT_NE(Member(i), nullptr);
        const std::string tLevel = "Lv " + std::to_string(Member(i)->GetLevel() + 1);
        const float tX = 331.0f + 192.0f * static_cast<float>(i);
        const CanvasReadback tAlone([&] { rFont->DrawText(tX, 721.0f, 24, 1.0f, tLevel.c_str()); });
        const std::vector<ktest::CanvasPoint> tInk = ktest::BrightPoints(tAlone, { tX - 40.0f, 705.0f, tX + 40.0f, 737.0f }, 128);
        ASSERT_FALSE(tInk.empty());
        EXPECT_GT(ktest::ShareStillBright(tMain, tInk, 128), 0.9f) << Member(i)->GetDisplayName() << "'s card does not read \"" << tLevel << "\"";
        // Left of the bar's frame, from x 360 on the first card.
        EXPECT_LT(ktest::BoundsOf(tInk).mRight, 360.0f + 192.0f * static_cast<float>(i));
    }
    ExpectNoTrouble(tPlay);
}

// The main screen's footer, under the money bar and left of the party cards, names the
// keys that work the screen, on a plate inside the footer's frame and clear of the first
// card.
TEST_F(SamplePauseMenuScreens, TheMainScreensFooterNamesItsKeys)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    BirchFont* rFont = DataLibrary::Fetch()->GetFont("Adventure Menu Campfire Main");
    ASSERT_NE(rFont, nullptr);
    EXPECT_TRUE(ktest::ShowsKeyHint(DrawField(), rFont, { "Up / Down: choose", "Left / Right: party cards", "Z: open    X: close" },
                                    { 4.0f, 0.0f, 296.0f, 764.0f }));
    ExpectNoTrouble(tPlay);
}

TEST_F(SamplePauseMenuScreens, EndGamePromptReadsInTheLargeFace)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    OpenEntry(rMenu, 6);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeQuit);
    // The lines of ink inside the prompt's box (from x 560, y 269; the marker at its
    // left is passed over): " Cancel", " Quit To Title", " Quit Program", each as tall
    // as the menu's buttons' text, not a footnote.
    const CanvasReadback tPrompt = DrawField();
    std::vector<int> tRuns;
    int tRun = 0;
    for (int y = 274; y < 420; y++) {
        bool tInk = false;
        for (int x = 590; x < 790 && !tInk; x++) tInk = Luminance(Pixel(tPrompt, x, y)) > 150;
        if (tInk) tRun++;
        if (!tInk && tRun > 0) tRuns.push_back(tRun), tRun = 0;
    }
    ASSERT_GE(tRuns.size(), 3u);
    for (size_t i = 0; i < 3; i++) EXPECT_GE(tRuns[i], 15) << "line " << i << " of the prompt";
    ExpectNoTrouble(tPlay);
}

// The End Game box's marker, on each of its entries and on the question's "No" and
// "Yes", keeps clear of the box's border on its left and of its entry's first letter on
// its right: what the marker adds to its line (the line drawn with the marker elsewhere
// is taken away) and the next ink either side, the border or a letter, leave at least
// four dark columns between them.
TEST_F(SamplePauseMenuScreens, TheEndGameMarkerKeepsClearOfItsBorderAndItsEntry)
{
    struct Case
    {
        const char* mWhat;
        bool mQuestion;  // the program's question, from "Quit Program"
        int mCursor;     // the marked entry: the list's line, or the question's No (0) or Yes (1)
        int mOther;      // an entry marked instead, for the line without the marker
    };
    const Case cxCases[] = { { "Cancel", false, 0, 1 }, { "Quit To Title", false, 1, 0 }, { "Quit Program", false, 2, 0 },
                             { "No", true, 0, 1 },      { "Yes", true, 1, 0 } };
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    BirchFont* rFont = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenQuitPrompt(rMenu, rFont));
    const float tLine = static_cast<float>(static_cast<int>(rFont->GetLineHeight()));
    // The entry marked: Up and Down in the list, Left and Right in the question.
    const auto MarkEntry = [&](const Case& pCase, int pEntry) {
        const SDL_Scancode tBack = pCase.mQuestion ? SDL_SCANCODE_LEFT : SDL_SCANCODE_UP;
        const SDL_Scancode tOn = pCase.mQuestion ? SDL_SCANCODE_RIGHT : SDL_SCANCODE_DOWN;
        for (int i = 0; i < 2; i++) Tap(tBack);
        for (int i = 0; i < pEntry; i++) Tap(tOn);
        Tick(2);
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mWhat);
        if (rCase.mQuestion && !rMenu->IsQuitConfirming()) {
            MarkEntry(Case{ "", false, 0, 0 }, 2);
            Tap(SDL_SCANCODE_Z);
            Tick(2);
            ASSERT_TRUE(rMenu->IsQuitConfirming());
        }
        MarkEntry(rCase, rCase.mCursor);
        const CanvasReadback tMarked = DrawField();
        MarkEntry(rCase, rCase.mOther);
        const CanvasReadback tUnmarked = DrawField();
        // The marked line's band across the box, which stands from x 512 at its widest.
        const int tLineIndex = rCase.mQuestion ? 1 : rCase.mCursor;
        const float tTop = 268.8f + 12.0f + tLine * static_cast<float>(tLineIndex);
        const auto Lit = [](const CanvasReadback& pCanvas, int x, float y) {
            return Luminance(Pixel(pCanvas, static_cast<float>(x), y)) > 40;
        };
        // The marker's rows, then its columns and the ink beside it on those rows only: the
        // line above may hang its tails (a "Q", a "p") into this line's band.
        float tMarkTop = tTop + tLine, tMarkBottom = tTop;
        for (int x = 500; x < 870; x++) {
            for (float y = tTop; y < tTop + tLine; y += 1.0f) {
                if (Lit(tMarked, x, y) && !Lit(tUnmarked, x, y)) tMarkTop = std::min(tMarkTop, y), tMarkBottom = std::max(tMarkBottom, y);
            }
        }
        int tMarkLeft = 1366, tMarkRight = -1;
        std::vector<int> tInk;  // the columns lit in both drawings: border and letters
        for (int x = 500; x < 870; x++) {
            bool tMark = false, tBoth = false;
            for (float y = tMarkTop; y <= tMarkBottom; y += 1.0f) {
                tMark = tMark || (Lit(tMarked, x, y) && !Lit(tUnmarked, x, y));
                tBoth = tBoth || (Lit(tMarked, x, y) && Lit(tUnmarked, x, y));
            }
            if (tMark) tMarkLeft = std::min(tMarkLeft, x), tMarkRight = std::max(tMarkRight, x);
            if (tBoth) tInk.push_back(x);
        }
        ASSERT_GE(tMarkRight, 0) << "no marker on the line";
        int tInkBefore = -1, tInkAfter = 1366;
        for (int x : tInk) {
            if (x < tMarkLeft) tInkBefore = std::max(tInkBefore, x);
            if (x > tMarkRight) tInkAfter = std::min(tInkAfter, x);
        }
        ASSERT_GE(tInkBefore, 0) << "nothing left of the marker";
        ASSERT_LT(tInkAfter, 1366) << "no entry right of the marker";
        EXPECT_GE(tMarkLeft - tInkBefore - 1, 4) << "the marker, from x " << tMarkLeft << ", touches the ink at " << tInkBefore;
        EXPECT_GE(tInkAfter - tMarkRight - 1, 4) << "the marker, to x " << tMarkRight << ", touches the entry at " << tInkAfter;
    }
    ExpectNoTrouble(tPlay);
}

TEST_F(SamplePauseMenuScreens, AdamantiteSymbolsStandLeftOfTheirNames)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    // Each name starts at x 1166 on its row, the six rows from y 150 one line apart; its
    // first letter is the only bright thing in the columns from 1165, no taller than a
    // letter of the large face. A symbol reaching there would light a column a whole
    // symbol (22 pixels) tall.
    const CanvasReadback tMain = DrawField();
    int tLongest = 0;
    for (int x = 1165; x < 1171; x++) {
        int tRun = 0;
        for (int y = 140; y < 320; y++) {
            tRun = Luminance(Pixel(tMain, x, y)) > 90 ? tRun + 1 : 0;
            tLongest = std::max(tLongest, tRun);
        }
    }
    EXPECT_GT(tLongest, 4) << "no names drawn";
    EXPECT_LT(tLongest, 21) << "a symbol covers the first letter of its name";
    ExpectNoTrouble(tPlay);
}

TEST_F(SamplePauseMenuScreens, EveryPartyCardShowsItsMember)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    ASSERT_EQ(AdventureCombatUI::Fetch()->GetPartyCount(), 2);
    const CanvasReadback tMenu = DrawField();
    for (int i = 0; i < 2; i++) {
        AdventureCombatEntity* rMember = Member(i);
        ASSERT_NE(rMember, nullptr);
        BirchBitmap* rPortrait = rMember->GetFieldPortrait();
        ASSERT_NE(rPortrait, nullptr) << rMember->GetDisplayName();
        // The member's own colour, from its portrait drawn alone.
        const CanvasReadback tAlone([&] { rPortrait->Draw(0.0f, 0.0f); });
        const Colour tOwn = Pixel(tAlone, rPortrait->GetXOffset() + rPortrait->GetWidth() / 2.0f,
                                  rPortrait->GetYOffset() + rPortrait->GetHeight() / 2.0f);
        // The card's portrait window: 174 x 290 from (590, 384), cards 192 apart from x 304.
        const int tLeft = 304 + 192 * i;
        int tShown = 0;
        for (int y = 384; y < 674; y += 2) {
            for (int x = tLeft; x < tLeft + 174; x += 2) tShown += Near(Pixel(tMenu, x, y), tOwn, 6) ? 1 : 0;
        }
        // A quarter of the sampled window at least.
        EXPECT_GT(tShown, 87 * 145 / 4) << rMember->GetDisplayName() << "'s card does not show the member";
    }
    ExpectNoTrouble(tPlay);
}

// Each window of the status, equipment and doctor-bag screens shows its own member's
// portrait: the shown member in the middle, the one before on the left and the one
// after on the right.
TEST_F(SamplePauseMenuScreens, EveryPortraitWindowShowsItsMember)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    ASSERT_EQ(AdventureCombatUI::Fetch()->GetPartyCount(), 2);
    Colour tOwn[2] = {};
    for (int i = 0; i < 2; i++) {
        BirchBitmap* rPortrait = Member(i) ? Member(i)->GetFieldPortrait() : nullptr;
        ASSERT_NE(rPortrait, nullptr);
        const CanvasReadback tAlone([&] { rPortrait->Draw(0.0f, 0.0f); });
        tOwn[i] = Pixel(tAlone, rPortrait->GetXOffset() + rPortrait->GetWidth() / 2.0f,
                        rPortrait->GetYOffset() + rPortrait->GetHeight() / 2.0f);
    }
    ASSERT_FALSE(Near(tOwn[0], tOwn[1], 24)) << "the two members share a colour";
    // A window shows its member when at least a quarter of it has the member's colour.
    struct Window { const char* mWhat; int mLeft, mTop, mWidth, mHeight, mMember; };
    auto Check = [&](const CanvasReadback& pCanvas, const Window& pWindow) {
        int tShown = 0, tSampled = 0;
        for (int y = pWindow.mTop; y < pWindow.mTop + pWindow.mHeight; y += 2) {
            for (int x = pWindow.mLeft; x < pWindow.mLeft + pWindow.mWidth; x += 2) {
                tSampled++;
                tShown += Near(Pixel(pCanvas, x, y), tOwn[pWindow.mMember], 6) ? 1 : 0;
            }
        }
        EXPECT_GT(tShown * 4, tSampled) << pWindow.mWhat << " does not show " << Member(pWindow.mMember)->GetDisplayName();
    };

    // The status screen, on each member in turn.
    OpenEntry(rMenu, 3);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeStatus);
    const Window cxStatus[2][2] = {
        { { "the status screen's middle", 250, 180, 270, 230, 0 }, { "the status screen's right", 1156, 262, 150, 200, 1 } },
        { { "the status screen's middle", 250, 180, 270, 230, 1 }, { "the status screen's left", 60, 262, 150, 200, 0 } },
    };
    for (int i = 0; i < 2; i++) {
        const CanvasReadback tStatus = DrawField();
        for (const Window& rWindow : cxStatus[i]) Check(tStatus, rWindow);
        // Under the "Equipment" heading no member's portrait stands.
        for (int m = 0; m < 2; m++) {
            int tShown = 0;
            for (int y = 262; y < 462; y += 2) {
                for (int x = 560; x < 710; x += 2) tShown += Near(Pixel(tStatus, x, y), tOwn[m], 6) ? 1 : 0;
            }
            EXPECT_EQ(tShown, 0) << Member(m)->GetDisplayName() << " shows under the \"Equipment\" heading on page " << i;
        }
        Tap(SDL_SCANCODE_RIGHT);
    }
    Tap(SDL_SCANCODE_X);
    Tick(12);

    // The equipment screen, likewise.
    for (int i = 0; i < 3; i++) Tap(SDL_SCANCODE_UP);
    OpenEntry(rMenu, 1);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeEquipment);
    const Window cxEquipment[2][2] = {
        { { "the equipment screen's middle", 40, 80, 230, 270, 0 }, { "the equipment screen's right", 880, 454, 124, 228, 1 } },
        { { "the equipment screen's middle", 40, 80, 230, 270, 1 }, { "the equipment screen's left", 620, 454, 124, 228, 0 } },
    };
    for (int i = 0; i < 2; i++) {
        const CanvasReadback tEquipment = DrawField();
        for (const Window& rWindow : cxEquipment[i]) Check(tEquipment, rWindow);
        Tap(SDL_SCANCODE_RIGHT);
    }
    Tap(SDL_SCANCODE_X);
    Tick(12);

    // The doctor bag's buttons, 116 pixels apart, every member lit while "Heal All" is.
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeMain);
    Tap(SDL_SCANCODE_UP);
    OpenEntry(rMenu, 2);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeHeal);
    const CanvasReadback tHeal = DrawField();
    Check(tHeal, { "the doctor bag's first button", 465, 255, 100, 70, 0 });
    Check(tHeal, { "the doctor bag's second button", 581, 255, 100, 70, 1 });
    ExpectNoTrouble(tPlay);
}

// Each doctor-bag button shows its member's name band whole: down the middle of the
// button's window the portrait gives way to the dark band and comes back below it,
// all inside the window.
TEST_F(SamplePauseMenuScreens, EveryDoctorBagButtonShowsItsMembersNameBandWhole)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    ASSERT_EQ(AdventureCombatUI::Fetch()->GetPartyCount(), 2);
    OpenEntry(rMenu, 2);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeHeal);
    const CanvasReadback tHeal = DrawField();
    for (int i = 0; i < 2; i++) {
        BirchBitmap* rPortrait = Member(i) ? Member(i)->GetFieldPortrait() : nullptr;
        ASSERT_NE(rPortrait, nullptr);
        const CanvasReadback tAlone([&] { rPortrait->Draw(0.0f, 0.0f); });
        const Colour tOwn = Pixel(tAlone, rPortrait->GetXOffset() + rPortrait->GetWidth() / 2.0f,
                                  rPortrait->GetYOffset() + rPortrait->GetHeight() / 4.0f);
        // The button's window: 100 x 70 from (465 + 116 i, 255); its left quarter, clear
        // of the band's letters.
        const int tX = 465 + 116 * i + 20;
        int tBandTop = -1, tBandBottom = -1;
        for (int y = 256; y < 324; y++) {
            const bool tDark = Near(Pixel(tHeal, tX, y), Colour{ 0, 0, 0 }, 30);
            if (tDark && tBandTop < 0 && y > 256 && Near(Pixel(tHeal, tX, y - 1), tOwn, 6)) tBandTop = y;
            if (!tDark && tBandTop >= 0 && tBandBottom < 0 && Near(Pixel(tHeal, tX, y), tOwn, 6)) tBandBottom = y;
        }
        EXPECT_GE(tBandTop, 0) << Member(i)->GetDisplayName() << "'s name band does not begin inside the button";
        EXPECT_GE(tBandBottom, 0) << Member(i)->GetDisplayName() << "'s name band runs out of the button";
    }
    ExpectNoTrouble(tPlay);
}

// The letters of the campfire's names in the placeholder art's face: three columns of
// five rows, each row's bits left to right as 4, 2, 1; M and W five columns wide (bits
// 16 to 1), so that neither passes for an H.
char ReadGlyph(const std::array<int, 5>& pRows)
{
    static const std::map<std::array<int, 5>, char> cxFace = {
        { { 2, 5, 7, 5, 5 }, 'A' }, { { 6, 5, 6, 5, 6 }, 'B' }, { { 3, 4, 4, 4, 3 }, 'C' }, { { 7, 4, 6, 4, 7 }, 'E' },
        { { 3, 4, 5, 5, 3 }, 'G' }, { { 5, 5, 7, 5, 5 }, 'H' }, { { 7, 2, 2, 2, 7 }, 'I' }, { { 5, 5, 6, 5, 5 }, 'K' },
        { { 4, 4, 4, 4, 7 }, 'L' }, { { 6, 5, 5, 5, 5 }, 'N' }, { { 2, 5, 5, 5, 2 }, 'O' },
        { { 6, 5, 6, 4, 4 }, 'P' }, { { 6, 5, 6, 5, 5 }, 'R' }, { { 3, 4, 2, 1, 6 }, 'S' }, { { 7, 2, 2, 2, 2 }, 'T' },
        { { 5, 5, 5, 5, 7 }, 'U' }, { { 5, 5, 5, 5, 2 }, 'V' }, { { 6, 5, 5, 5, 6 }, 'D' },
        { { 7, 4, 6, 4, 4 }, 'F' }, { { 0, 0, 7, 0, 0 }, '-' },
    };
    const auto tFound = cxFace.find(pRows);
    return tFound == cxFace.end() ? '?' : tFound->second;
}

const std::map<std::array<int, 5>, char>& WideFace()
{
    static const std::map<std::array<int, 5>, char> cxWide = {
        { { 17, 27, 21, 17, 17 }, 'M' },
        { { 17, 17, 21, 21, 10 }, 'W' },
    };
    return cxWide;
}

// The capitals painted in a campfire icon of pSide pixels drawn with its corner at
// (pX, pY) and scaled by pScale, read line after line with a space between (a word broken
// after a hyphen is read whole), from the icon's rows above pRows only (the rest may hold
// a name in the menu's own font).
std::string ReadIconLabel(const CanvasReadback& pShown, float pX, float pY, float pScale, int pSide, int pRows)
{
    const int w = pSide;
    // The icon's pixels: one is the name's ink when a light window pixel has its
    // middle inside it (the canvas is scaled over the window).
    std::vector<std::vector<bool>> tInk(w, std::vector<bool>(w, false));
    // Inside the ring, which every entry draws whole.
    const int tMargin = 3;
    const float tToCanvasX = 1366.0f / pShown.GetWidth();
    const float tToCanvasY = 768.0f / pShown.GetHeight();
    for (int tWinY = 0; tWinY < pShown.GetHeight(); tWinY++) {
        const int v = static_cast<int>(std::floor(((tWinY + 0.5f) * tToCanvasY - pY) / pScale));
        if (v < tMargin || v >= w - tMargin || v >= pRows) continue;
        for (int tWinX = 0; tWinX < pShown.GetWidth(); tWinX++) {
            const int u = static_cast<int>(std::floor(((tWinX + 0.5f) * tToCanvasX - pX) / pScale));
            if (u < tMargin || u >= w - tMargin) continue;
            if (Luminance(pShown.WindowPixel(tWinX, tWinY)) > 140) tInk[v][u] = true;
        }
    }
    // Lines of five rows; in each, letters three columns wide one column apart.
    std::string tRead;
    for (int v = 0; v < w; v++) {
        if (std::find(tInk[v].begin(), tInk[v].end(), true) == tInk[v].end()) continue;
        if (!tRead.empty() && tRead.back() == '-') tRead.pop_back();
        else if (!tRead.empty()) tRead += ' ';
        for (int u = 0; u < w; u++) {
            bool tColumn = false;
            for (int r = 0; r < 5 && v + r < w; r++) tColumn = tColumn || tInk[v + r][u];
            if (!tColumn) continue;
            std::array<int, 5> tWide = {};
            std::array<int, 5> tRows = {};
            for (int r = 0; r < 5 && v + r < w; r++) {
                for (int c = 0; c < 5 && u + c < w; c++) tWide[r] |= tInk[v + r][u + c] ? (16 >> c) : 0;
                for (int c = 0; c < 3 && u + c < w; c++) tRows[r] |= tInk[v + r][u + c] ? (4 >> c) : 0;
            }
            const auto tFound = WideFace().find(tWide);
            if (tFound != WideFace().end()) {
                tRead += tFound->second;
                u += 5;
                continue;
            }
            tRead += ReadGlyph(tRows);
            u += 3;
        }
        v += 5;
    }
    return tRead;
}

TEST_F(SamplePauseMenuScreens, EveryCampfireEntryShowsItsTitle)
{
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    ASSERT_EQ(rMenu->GetHubFade(), 10);
    ASSERT_EQ(rMenu->GetHubCursor(), 0);
    const CanvasReadback tHub = DrawField();

    // Each entry at its place; Rest, selected, drawn half as large again. Its lines, read
    // one after the other, say the entry's title, the one written under the entries when
    // it is selected: a word too long for a line is broken after a hyphen.
    struct Entry { const char* mName; float mX, mY; };
    const Entry cxEntries[9] = {
        { "REST", 683.0f, 307.2f },     { "CHAT", 683.0f, 170.6f },              { "SAVE GAME", 683.0f, 443.8f },
        { "COSTUMES", 546.4f, 443.8f }, { "REVIEW SKILLBOOKS", 546.4f, 170.6f }, { "TRANSFORM", 546.4f, 307.2f },
        { "WARP", 819.6f, 307.2f },     { "RELIVE", 819.6f, 170.6f },            { "ENTER PASSWORD", 819.6f, 443.8f },
    };
    const char* const cxFramePath = "Root/Images/AdventureUI/CampfireMenu/ICO|Frame";
    BirchBitmap* rFrame = static_cast<BirchBitmap*>(mLibrary->GetEntry(cxFramePath));
    ASSERT_NE(rFrame, nullptr);
    const int w = rFrame->GetWidth();
    for (int e = 0; e < 9; e++) {
        const float s = e == 0 ? 4.5f : 3.0f;
        const float tX = cxEntries[e].mX - w * s / 2.0f;
        const float tY = cxEntries[e].mY - w * s / 2.0f;
        EXPECT_EQ(ReadIconLabel(tHub, tX, tY, s, w, w), cxEntries[e].mName) << "entry " << e;
    }
    ExpectNoTrouble(tPlay);
}

// Each warp region's tile carries its region's name in capitals, as the hub's entries
// carry theirs, above the name the menu writes under it: no two tiles look alike and
// none passes for a campfire entry.
TEST_F(SamplePauseMenuScreens, EachWarpRegionTileCarriesItsRegionsName)
{
    // The cave's fire sat at first: the warp offers the cave's region beside the meadow's.
    AdventureMenu* rMenu = SitAtTheCampfireAfterTheCave();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    ASSERT_TRUE(ChooseHubEntry(rMenu, SDL_SCANCODE_RIGHT, 6, 20));
    ASSERT_TRUE(rMenu->IsWarpActive());
    const CanvasReadback tShown = DrawField();
    BirchBitmap* rFrame = static_cast<BirchBitmap*>(mLibrary->GetEntry("Root/Images/AdventureUI/CampfireMenu/ICO|Frame"));
    ASSERT_NE(rFrame, nullptr);
    const int w = rFrame->GetWidth();
    // The meadow in the middle, selected; the cave above it. The names the menu writes
    // stand in the tile's lower half.
    struct Tile { const char* mName; float mX, mY, mScale; };
    for (const Tile& rTile : { Tile{ "MEADOW", 683.0f, 307.2f, 4.5f }, Tile{ "CAVE", 683.0f, 170.6f, 3.0f } }) {
        const float tX = rTile.mX - w * rTile.mScale / 2.0f;
        const float tY = rTile.mY - w * rTile.mScale / 2.0f;
        EXPECT_EQ(ReadIconLabel(tShown, tX, tY, rTile.mScale, w, w / 2 + 1), rTile.mName);
    }
    ExpectNoTrouble(tPlay);
}

// Both warp screens say what their keys do, with the keys the player has bound, each key
// on a line of its own, the lines starting at one left edge, on a plate clear of the
// screen's edge: on the regions, the arrows choose one, "Activate"
// opens its map and "Cancel" goes back to the campfire; on a region's map, the arrows
// choose the place, "Activate" warps there, "Cancel" goes back to the regions.
TEST_F(SamplePauseMenuScreens, TheWarpHintSaysWhatTheBoundKeysDo)
{
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    // The player has moved "Activate" to Return.
    mControls->OverbindControl("Activate", false, SDL_SCANCODE_RETURN, -1, -1);
    BirchFont* rFont = DataLibrary::Fetch()->GetFont("Adventure Menu Campfire Main");
    ASSERT_NE(rFont, nullptr);
    Tap(SDL_SCANCODE_RIGHT);
    ASSERT_EQ(rMenu->GetHubCursor(), 6);
    Tap(SDL_SCANCODE_RETURN);
    Tick(12);
    ASSERT_TRUE(rMenu->IsWarpActive());
    ASSERT_LT(rMenu->GetWarpChosenRegion(), 0);
    EXPECT_TRUE(ktest::ShowsKeyHint(DrawField(), rFont,
                                    { "Arrows: choose a region", "Return: open its map", "X: back to the campfire" }))
        << "on the regions";
    Tap(SDL_SCANCODE_RETURN);
    Tick(20);
    ASSERT_TRUE(rMenu->IsWarpActive());
    ASSERT_GE(rMenu->GetWarpChosenRegion(), 0);
    EXPECT_TRUE(ktest::ShowsKeyHint(DrawField(), rFont,
                                    { "Up / Down: choose where to go", "Return: warp there", "X: back to the regions" }))
        << "on the region's map";
    ExpectNoTrouble(tPlay);
}

// A gem set in Zev's vest through the equipment screen's gem window: the window writes
// the gem's description where nothing else is written, and back on the equipment screen
// the vest's filled socket looks nothing like the sword's empty ones.
TEST_F(SamplePauseMenuScreens, ASocketedGemShowsInItsSocketAndItsDescriptionStandsAlone)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    OpenEntry(rMenu, 1);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeEquipment);
    // The vest, "Socket Gems", its one socket, and the first gem of the list.
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_Z);
    Tick(5);
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_Z);
    Tick(15);
    Tap(SDL_SCANCODE_Z);
    Tick(5);
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_Z);
    Tick(15);
    AdventureItem* rVest = Member(0)->GetEquipmentBySlot(1);
    ASSERT_NE(rVest, nullptr);
    AdventureItem* rGem = rVest->GetGemInSlot(0);
    ASSERT_NE(rGem, nullptr) << "no gem was set";
    ASSERT_NE(rGem->GetDescription(), nullptr);

    // The gem's description: what the window shows with it and without it.
    const CanvasReadback tWith = DrawField();
    const std::string tDescription = rGem->GetDescription();
    rGem->SetDescription("");
    const CanvasReadback tWithout = DrawField();
    rGem->SetDescription(tDescription.c_str());
    ktest::CanvasRect tText{ 1366.0f, 768.0f, 0.0f, 0.0f };
    for (float y = 0.0f; y < 768.0f; y += 1.0f) {
        for (float x = 0.0f; x < 1366.0f; x += 1.0f) {
            const Colour a = Pixel(tWith, x, y), b = Pixel(tWithout, x, y);
            if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) <= 60) continue;
            tText = { std::min(tText.mLeft, x), std::min(tText.mTop, y), std::max(tText.mRight, x + 1.0f),
                      std::max(tText.mBottom, y + 1.0f) };
        }
    }
    ASSERT_FALSE(tText.IsEmpty()) << "the gem's description is not shown";
    // Without it, its place is one plain ground: no other text lies under it.
    std::map<Colour, int> tCounts;
    int tAll = 0;
    for (float y = tText.mTop; y < tText.mBottom; y += 1.0f) {
        for (float x = tText.mLeft; x < tText.mRight; x += 1.0f, tAll++) tCounts[Pixel(tWithout, x, y)]++;
    }
    const auto tGround = std::max_element(tCounts.begin(), tCounts.end(),
                                          [](const auto& a, const auto& b) { return a.second < b.second; });
    int tOther = 0;
    for (const auto& rCount : tCounts) tOther += Near(rCount.first, tGround->first, 12) ? 0 : rCount.second;
    EXPECT_LT(tOther, tAll / 100) << "something else is written under the gem's description, from (" << tText.mLeft
                                  << ", " << tText.mTop << ") to (" << tText.mRight << ", " << tText.mBottom << ")";

    // Back on the equipment screen: the middles of the vest's filled socket and of the
    // sword's first empty one, each at its row's gem column (x 688, 22 pixels a socket).
    Tap(SDL_SCANCODE_X);
    Tick(15);
    ASSERT_EQ(Member(0)->GetEquipmentBySlot(0)->GetGemInSlot(0), nullptr);
    const CanvasReadback tScreen = DrawField();
    BirchBitmap* rSocket = static_cast<BirchBitmap*>(mLibrary->GetEntry("Root/Images/AdventureUI/Symbols22/GemSlot"));
    ASSERT_NE(rSocket, nullptr);
    const float tHalf = rSocket->GetTrueWidth() / 2.0f;
    float tRowY[2] = { 0.0f, 0.0f };
    // The rows' sockets, under the "Gems" heading: found down the column by their light rims.
    for (int tRow = 0; tRow < 2; tRow++) {
        for (float y = 140.0f; y < 300.0f && tRowY[tRow] == 0.0f; y += 1.0f) {
            const Colour p = Pixel(tScreen, 688.0f + tHalf, y);
            if (Luminance(p) > 90 && (tRow == 0 || y > tRowY[0] + 2.0f * tHalf)) tRowY[tRow] = y;
        }
    }
    ASSERT_GT(tRowY[0], 0.0f);
    ASSERT_GT(tRowY[1], 0.0f);
    const Colour tEmpty = Pixel(tScreen, 688.0f + tHalf, tRowY[0] + tHalf);
    const Colour tFilled = Pixel(tScreen, 688.0f + tHalf, tRowY[1] + tHalf);
    EXPECT_GT(std::abs(tEmpty[0] - tFilled[0]) + std::abs(tEmpty[1] - tFilled[1]) + std::abs(tEmpty[2] - tFilled[2]), 120)
        << "the filled socket (" << tFilled[0] << ", " << tFilled[1] << ", " << tFilled[2] << ") looks like the empty one ("
        << tEmpty[0] << ", " << tEmpty[1] << ", " << tEmpty[2] << ")";
    ExpectNoTrouble(tPlay);
}

TEST_F(SamplePauseMenuScreens, SaveSlotsReadClearOfTheFieldAndThePortraits)
{
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    ASSERT_TRUE(ChooseHubEntry(rMenu, SDL_SCANCODE_DOWN, 2, 12));
    ASSERT_TRUE(rMenu->IsFileSelectionActive());
    const CanvasReadback tFiles = DrawField();
    // The sample ships a save in slot 0 (with its party's portraits) and none in slot 1;
    // each block's file name at (x + 5, y + 3), blocks from (53, 180.4) 256 apart.
    ExpectReadable(tFiles, 58, 184, 150, 202, "File00.blf");
    ExpectReadable(tFiles, 314, 184, 406, 202, "File01.blf");
    ExpectReadable(tFiles, 340, 226, 440, 244, "Empty Slot");
    // The title, and the key help along the top edge.
    ExpectReadable(tFiles, 600, 21, 766, 43, "Select a Save");
    ExpectReadable(tFiles, 10, 10, 150, 28, "F1: Edit Note");
    ExpectReadable(tFiles, 1066, 30, 1240, 48, "Del: Delete Selected File");
    ExpectNoTrouble(tPlay);
}

// "Select a Save" with the note entry open over it (F1 on the shipped save in slot 0):
// down a column through the title plate and the note panel, left of the title's words,
// the plate's lower edge and the panel's upper edge stand apart, dark between them.
TEST_F(SamplePauseMenuScreens, TheNotePanelLeavesTheSaveTitlePlateWhole)
{
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    ASSERT_TRUE(ChooseHubEntry(rMenu, SDL_SCANCODE_DOWN, 2, 12));
    ASSERT_TRUE(rMenu->IsFileSelectionActive());
    // Down from "Create New Savefile" onto the top row, then left to its first block.
    Tap(SDL_SCANCODE_DOWN);
    for (int i = 0; i < 5 && rMenu->GetFileGridCursor() > 0; i++) Tap(SDL_SCANCODE_LEFT);
    ASSERT_EQ(rMenu->GetFileGridCursor(), 0);
    // The bright rows down x 500 from the top, as runs of rows.
    const auto BrightRuns = [&](const CanvasReadback& pScreen) {
        std::vector<std::pair<int, int>> tRuns;
        for (int y = 0; y < 80; y++) {
            const Colour p = Pixel(pScreen, 500.0f, static_cast<float>(y));
            if (p[0] + p[1] + p[2] < 450) continue;
            if (!tRuns.empty() && tRuns.back().second == y - 1) {
                tRuns.back().second = y;
            } else {
                tRuns.push_back({ y, y });
            }
        }
        return tRuns;
    };
    // Without the panel the last bright run there is the plate's lower edge.
    const std::vector<std::pair<int, int>> tAlone = BrightRuns(DrawField());
    ASSERT_FALSE(tAlone.empty()) << "no title plate";
    const std::pair<int, int> tPlateEdge = tAlone.back();
    Tap(SDL_SCANCODE_F1);
    Tick(12);
    ASSERT_TRUE(rMenu->IsNoteEntryOpen());
    // With it, that edge stands as it was, and the panel's own edge below it, dark between.
    const std::vector<std::pair<int, int>> tOpen = BrightRuns(DrawField());
    const auto tEdge = std::find_if(tOpen.begin(), tOpen.end(),
                                    [&](const std::pair<int, int>& r) { return r.first <= tPlateEdge.first && r.second >= tPlateEdge.first; });
    ASSERT_NE(tEdge, tOpen.end()) << "the note panel covers the plate's lower edge at y " << tPlateEdge.first;
    EXPECT_EQ(tEdge->first, tPlateEdge.first);
    EXPECT_EQ(tEdge->second, tPlateEdge.second) << "the note panel's edge runs on from the plate's lower edge";
    EXPECT_NE(tEdge + 1, tOpen.end()) << "no note panel edge under the plate";
    ExpectNoTrouble(tPlay);
}

// "Select a Save" over the darkened field: down columns of the title plate left and right
// of its words, from the plate's lower edge up, its fill runs unbroken to its top edge,
// one frame the plate's own height, with no darker band across its upper rows.
TEST_F(SamplePauseMenuScreens, TheSaveTitlePlateStandsWholeOverTheVeil)
{
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    ASSERT_TRUE(ChooseHubEntry(rMenu, SDL_SCANCODE_DOWN, 2, 12));
    ASSERT_TRUE(rMenu->IsFileSelectionActive());
    BirchBitmap* rPlate = DataLibrary::Fetch()->GetBitmap("Root/Images/AdventureUI/CampfireMenu/Header");
    ASSERT_NE(rPlate, nullptr);
    const CanvasReadback tFiles = DrawField();
    const auto IsBright = [](const Colour& p) { return p[0] + p[1] + p[2] >= 450; };
    for (const int tX : { 432, 500, 570, 800, 870, 934 }) {
        SCOPED_TRACE("x " + std::to_string(tX));
        int tBottom = -1;
        for (int y = 0; y < 80; y++) {
            if (IsBright(Pixel(tFiles, static_cast<float>(tX), static_cast<float>(y)))) tBottom = y;
        }
        ASSERT_GT(tBottom, 2) << "no title plate";
        const Colour tFill = Pixel(tFiles, static_cast<float>(tX), static_cast<float>(tBottom - 1));
        int tTop = tBottom - 1;
        while (tTop > 0 && Near(Pixel(tFiles, static_cast<float>(tX), static_cast<float>(tTop)), tFill, 12)) tTop--;
        const Colour tEdge = Pixel(tFiles, static_cast<float>(tX), static_cast<float>(tTop));
        EXPECT_TRUE(IsBright(tEdge)) << "the plate's fill (" << tFill[0] << ", " << tFill[1] << ", " << tFill[2]
                                     << ") gives way at y " << tTop << " to (" << tEdge[0] << ", " << tEdge[1] << ", "
                                     << tEdge[2] << "), not its top edge";
        // The top edge's own rows, up to where the plate starts.
        while (tTop > 0 && IsBright(Pixel(tFiles, static_cast<float>(tX), static_cast<float>(tTop - 1)))) tTop--;
        EXPECT_EQ(tBottom - tTop + 1, rPlate->GetHeight()) << "the plate runs from y " << tTop << " to y " << tBottom;
    }
    ExpectNoTrouble(tPlay);
}

// The main screen's catalyst tally, "Collected: 0 / 0" on a new game: the slash stands
// as far from the number after it as from the number before it, one word gap each.
TEST_F(SamplePauseMenuScreens, TheCatalystTallyKeepsOneGapEachSideOfItsSlash)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    BirchFont* rFont = rMenu->GetResources().rFontMainline;
    ASSERT_NE(rFont, nullptr);
    const float tTop = 420.0f + 7.0f * static_cast<float>(rFont->GetTextHeight() + 2);
    const float tBottom = tTop + static_cast<float>(rFont->GetTextHeight());
    const CanvasReadback tScreen = DrawField();
    // The runs of inked columns along the line, left to right.
    std::vector<std::pair<float, float>> tRuns;
    for (float x = 1146.0f; x < 1362.0f; x += 1.0f) {
        bool tInked = false;
        for (float y = tTop; y < tBottom && !tInked; y += 1.0f) {
            const Colour p = Pixel(tScreen, x, y);
            tInked = std::max({ p[0], p[1], p[2] }) >= 150;
        }
        if (!tInked) continue;
        if (!tRuns.empty() && tRuns.back().second >= x - 1.0f) {
            tRuns.back().second = x;
        } else {
            tRuns.push_back({ x, x });
        }
    }
    ASSERT_GE(tRuns.size(), 3u) << "the tally shows no \"0 / 0\"";
    const auto& rBefore = tRuns[tRuns.size() - 3];
    const auto& rSlash = tRuns[tRuns.size() - 2];
    const auto& rAfter = tRuns[tRuns.size() - 1];
    const float tGapBefore = rSlash.first - rBefore.second;
    const float tGapAfter = rAfter.first - rSlash.second;
    EXPECT_LE(std::fabs(tGapAfter - tGapBefore), 2.0f)
        << "the slash stands " << tGapBefore << " after the count and " << tGapAfter << " before the total";
    ExpectNoTrouble(tPlay);
}

TEST_F(SamplePauseMenuScreens, FramesStrikeThroughNoHeading)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    // The status screen's resistances start with "Slashing" at (850, 186), beside the
    // experience bar.
    OpenEntry(rMenu, 3);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeStatus);
    const CanvasReadback tStatus = DrawField();
    ExpectNotStruck(tStatus, 846, 186, 930, 206, "\"Slashing\"");
    ExpectReadable(tStatus, 846, 188, 930, 204, "\"Slashing\"");
    Tap(SDL_SCANCODE_X);
    Tick(12);

    // The equipment screen's "Properties", centred on x 1211 at y 65.
    for (int i = 0; i < 3; i++) Tap(SDL_SCANCODE_UP);
    OpenEntry(rMenu, 1);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeEquipment);
    ExpectNotStruck(DrawField(), 1150, 65, 1272, 94, "\"Properties\"");
    ExpectNoTrouble(tPlay);
}

TEST_F(SamplePauseMenuScreens, ItemCountsStandApartAndEveryPropertyIconInsideTheFrame)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    OpenEntry(rMenu, 0);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeItems);
    const CanvasReadback tItems = DrawField();

    // The new game carries three tonics: "x3" in green after the name, a gap between.
    bool tFound = false;
    for (int tRow = 0; tRow < 16 && !tFound; tRow++) {
        const int tTop = 146 + 23 * tRow;
        int tCountLeft = 9999, tNameRight = -1;
        for (int y = tTop; y < tTop + 23; y++) {
            for (int x = 111; x < 460; x++) {
                const Colour tAt = Pixel(tItems, x, y);
                if (tAt[1] > 150 && tAt[0] < 90 && tAt[2] < 90) tCountLeft = std::min(tCountLeft, x);
            }
        }
        if (tCountLeft == 9999) continue;
        tFound = true;
        for (int y = tTop; y < tTop + 23; y++) {
            for (int x = 111; x < tCountLeft; x++) {
                if (Pixel(tItems, x, y)[0] > 120) tNameRight = std::max(tNameRight, x);
            }
        }
        ASSERT_GT(tNameRight, 111) << "no name before the count on row " << tRow;
        EXPECT_GE(tCountLeft - tNameRight, 4) << "the count runs into the name on row " << tRow;
    }
    EXPECT_TRUE(tFound) << "no stack count shown";

    // The last property icon in sight (column 18, 1338 to 1356) lies inside the frame:
    // the frame's right edge is drawn beyond it, down the icon's rows.
    int tEdge = 0;
    for (int x = 1340; x < 1366; x++) {
        if (Near(Pixel(tItems, x, 300), cxFrameLine, 8)) tEdge = x;
    }
    EXPECT_GT(tEdge, 1356) << "the frame cuts the last property icon";
    ExpectNoTrouble(tPlay);
}

// The inspector's long text of each ability, drawn where the description starts: some
// text is there, and it is not the placeholder every ability has until its script
// gives it its own.
TEST_F(SamplePauseMenuScreens, TheInspectorShowsEveryAbilitysOwnDescription)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    BirchFont* rFont = rMenu->GetResources().rFontEquipMain;
    ASSERT_NE(rFont, nullptr);
    const ktest::CanvasRect tTextArea{ 559.0f, 112.0f, 1131.0f, 112.0f + 2.0f * rFont->GetTextHeight() };
    const CanvasReadback tPlaceholder([&] { rFont->DrawText(559.0f, 112.0f, 0, 1.0f, "No Extended Description"); });
    const std::vector<ktest::CanvasPoint> tPlaceholderInk = ktest::BrightPoints(tPlaceholder, tTextArea, 128);
    ASSERT_FALSE(tPlaceholderInk.empty());

    OpenEntry(rMenu, 3);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeStatus);
    Tap(SDL_SCANCODE_DOWN);
    Tick(12);
    // Each member's four entries, a category and its two abilities among them: the
    // first member's walked down, the second's back up.
    const struct { int mMember; SDL_Scancode mStep; } cxWalks[2] = { { 0, SDL_SCANCODE_DOWN }, { 1, SDL_SCANCODE_UP } };
    for (const auto& rWalk : cxWalks) {
        for (int k = 0; k < 4; k++) {
            const CanvasReadback tScreen = DrawField();
            EXPECT_FALSE(ktest::BrightPoints(tScreen, tTextArea, 128).empty())
                << "member " << rWalk.mMember << ", entry " << k << " has no description";
            EXPECT_LT(ktest::ShareStillBright(tScreen, tPlaceholderInk, 128), 0.6f)
                << "member " << rWalk.mMember << ", entry " << k << " shows the placeholder";
            if (k < 3) Tap(rWalk.mStep);
            Tick(2);
        }
        if (rWalk.mMember == 0) Tap(SDL_SCANCODE_RIGHT);
        Tick(2);
    }
    ExpectNoTrouble(tPlay);
}

// The six stat icons beside the equipment screen's figures name their stats in letters
// at least eight canvas pixels tall.
TEST_F(SamplePauseMenuScreens, TheEquipmentScreensStatIconsReadAtASize)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    OpenEntry(rMenu, 1);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeEquipment);
    const CanvasReadback tScreen = DrawField();
    for (int i = 0; i < 6; i++) {
        // Inside the icon's edge: only its white letters are that bright.
        const float tTop = 231.0f + 20.0f * i;
        const ktest::CanvasRect tLetters =
            ktest::BoundsOf(ktest::BrightPoints(tScreen, { 200.0f, tTop + 2.0f, 214.0f, tTop + 16.0f }, 230));
        ASSERT_FALSE(tLetters.IsEmpty()) << "icon " << i;
        EXPECT_GE(tLetters.mBottom - tLetters.mTop, 8.0f) << "icon " << i;
    }
    ExpectNoTrouble(tPlay);
}

// The equipment pane shows whole: its top frame line runs unbroken across the pane,
// clear of the screen's edge and above the "Equipment" title (found drawn alone),
// whose letters no frame line strikes through.
TEST_F(SamplePauseMenuScreens, TheEquipmentPanesTopLineRunsWholeAboveItsTitle)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    OpenEntry(rMenu, 1);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeEquipment);
    BirchFont* rTitleFont = rMenu->GetResources().rFontStatusHeader;
    ASSERT_NE(rTitleFont, nullptr);
    const CanvasReadback tAlone([&] { rTitleFont->DrawText(684.0f, 18.0f, 8, 2.0f, "Equipment"); });
    const ktest::CanvasRect tTitle = ktest::BoundsOf(ktest::BrightPoints(tAlone, { 0.0f, 0.0f, 1366.0f, 200.0f }, 128));
    ASSERT_FALSE(tTitle.IsEmpty());
    const CanvasReadback tScreen = DrawField();

    int tLine = -1;
    for (int y = 0; y < static_cast<int>(tTitle.mTop) && tLine < 0; y++) {
        int tLit = 0, tAll = 0;
        for (int x = 20; x < 1340; x += 2, tAll++) {
            tLit += Near(Pixel(tScreen, static_cast<float>(x), static_cast<float>(y)), cxFrameLine, 8) ? 1 : 0;
        }
        if (tLit == tAll) tLine = y;
    }
    EXPECT_GE(tLine, 2) << "no whole frame line above the title at y " << tTitle.mTop;
    ExpectNotStruck(tScreen, static_cast<int>(tTitle.mLeft), static_cast<int>(tTitle.mTop),
                    static_cast<int>(tTitle.mRight), static_cast<int>(tTitle.mBottom) + 1, "\"Equipment\"");
    ExpectNoTrouble(tPlay);
}

// The comparison's last eight icons are marks, not stats: each row says in words what
// its arrow means, right of the icon. Each word, drawn alone, is found lit on the screen.
TEST_F(SamplePauseMenuScreens, TheEquipmentComparisonNamesWhatEachArrowMeans)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    OpenEntry(rMenu, 1);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeEquipment);
    BirchFont* rSmall = rMenu->GetResources().rFontStatusSmall;
    ASSERT_NE(rSmall, nullptr);
    const CanvasReadback tScreen = DrawField();
    const struct { int mCode; const char* mMeaning; } cxMarks[] = {
        { 19, "Much lower" }, { 20, "Lower" },  { 21, "Slightly lower" }, { 22, "No change" },
        { 23, "Slightly higher" }, { 24, "Higher" }, { 25, "Much higher" }, { 26, "Changes to" },
    };
    for (const auto& rMark : cxMarks) {
        const float tY = 130.0f + 20.0f * static_cast<float>(rMark.mCode);
        const CanvasReadback tAlone([&] { rSmall->DrawText(1131.0f, tY, 0, 1.0f, rMark.mMeaning); });
        const std::vector<ktest::CanvasPoint> tGlyphs = ktest::BrightPoints(tAlone, { 1125.0f, tY, 1356.0f, tY + 20.0f }, 128);
        ASSERT_FALSE(tGlyphs.empty()) << rMark.mMeaning;
        EXPECT_GT(ktest::ShareStillBright(tScreen, tGlyphs, 128), 0.9f) << "row " << rMark.mCode << " does not read \""
                                                                        << rMark.mMeaning << "\"";
    }
    ExpectNoTrouble(tPlay);
}

// The gem socketing window stands solid over the Equipment screen, so nothing of the
// screen under it shows through its comparison ("Gems", the marks' words), and its own
// comparison names what each of its arrow marks means, as the Equipment screen's does.
TEST_F(SamplePauseMenuScreens, TheGemWindowIsSolidAndNamesWhatEachArrowMeans)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    OpenEntry(rMenu, 1);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeEquipment);
    // Radavidovi's vest has a gem setting: her slots are tried one by one, each list
    // searched for its "Gems" entry, until the socketing window opens.
    Tap(SDL_SCANCODE_RIGHT);
    Tick(2);
    for (int tSlot = 0; tSlot < 6 && !rMenu->IsSocketMode(); tSlot++) {
        while (rMenu->GetCursor() < tSlot) Tap(SDL_SCANCODE_DOWN);
        Tap(SDL_SCANCODE_Z);
        Tick(2);
        // A slot with nothing to choose stays where it is.
        if (!rMenu->IsChoosingEquipment()) continue;
        int tGems = -1;
        for (int i = 0; i < rMenu->GetEquippableList()->GetListSize(); i++) {
            if (rMenu->GetEquippableList()->GetElementBySlot(i) == AdventureInventory::xrDummyGemsItem) tGems = i;
        }
        if (tGems >= 0) {
            while (rMenu->GetCursor() < tGems) Tap(SDL_SCANCODE_DOWN);
            Tap(SDL_SCANCODE_Z);
            Tick(2);
        }
        if (!rMenu->IsSocketMode()) {
            Tap(SDL_SCANCODE_X);
            Tick(2);
        }
    }
    ASSERT_TRUE(rMenu->IsSocketMode()) << "no slot of Radavidovi's opens the gem window";
    Tick(30);
    const CanvasReadback tScreen = DrawField();
    // Where the Equipment screen writes "Gems" over its comparison, the window shows its
    // own even fill.
    const Colour tFill = Pixel(tScreen, 1340.0f, 100.0f);
    for (int y = 98; y < 116; y++) {
        for (int x = 1185; x < 1226; x++) {
            const Colour tSeen = Pixel(tScreen, static_cast<float>(x), static_cast<float>(y));
            ASSERT_TRUE(std::abs(tSeen[0] - tFill[0]) <= 2 && std::abs(tSeen[1] - tFill[1]) <= 2 &&
                        std::abs(tSeen[2] - tFill[2]) <= 2)
                << "the screen under the window shows at " << x << "," << y;
        }
    }
    BirchFont* rSmall = rMenu->GetResources().rFontStatusSmall;
    ASSERT_NE(rSmall, nullptr);
    const char* const cxMeanings[] = { "Much lower", "Lower", "Slightly lower", "No change",
                                       "Slightly higher", "Higher", "Much higher", "Changes to" };
    for (int k = 0; k < 8; k++) {
        const float tY = 130.0f + 20.0f * static_cast<float>(19 + k);
        const CanvasReadback tAlone([&] { rSmall->DrawText(1131.0f, tY, 0, 1.0f, cxMeanings[k]); });
        const std::vector<ktest::CanvasPoint> tGlyphs = ktest::BrightPoints(tAlone, { 1125.0f, tY, 1346.0f, tY + 20.0f }, 128);
        ASSERT_FALSE(tGlyphs.empty()) << cxMeanings[k];
        EXPECT_GT(ktest::ShareStillBright(tScreen, tGlyphs, 128), 0.9f) << "the gem window does not read \"" << cxMeanings[k] << "\"";
    }
    ExpectNoTrouble(tPlay);
}

// Browsing the six slots, the "Available" list under them is never a blank: it shows
// what fits the highlighted slot or says that nothing carried does (the new game
// carries no second weapon).
TEST_F(SamplePauseMenuScreens, TheAvailableListIsNeverBlankWhileBrowsingSlots)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    OpenEntry(rMenu, 1);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeEquipment);
    for (int tSlot = 0; tSlot < 6; tSlot++) {
        ASSERT_EQ(rMenu->GetCursor(), tSlot);
        const CanvasReadback tScreen = DrawField();
        const ktest::CanvasRect tLine =
            ktest::BoundsOf(ktest::BrightPoints(tScreen, { 54.0f, 480.0f, 400.0f, 512.0f }, 180));
        EXPECT_GT(tLine.mRight - tLine.mLeft, 40.0f) << "nothing under \"Available\" for slot " << tSlot;
        EXPECT_GE(tLine.mBottom - tLine.mTop, 8.0f) << "slot " << tSlot;
        Tap(SDL_SCANCODE_DOWN);
        Tick(2);
    }
    ExpectNoTrouble(tPlay);
}

// The campfire's chat and costume grids stand on a dark veil, so that the names over
// their icons read against it and not against the bright meadow; the costume screen
// says which keys choose and leave, and the leave key takes the player back to the
// campfire's entries.
TEST_F(SamplePauseMenuScreens, ChatAndCostumeNamesReadOverTheFieldAndTheCostumesSayHowToLeave)
{
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    BirchFont* rMain = rMenu->GetResources().rFontCampfireMain;
    ASSERT_NE(rMain, nullptr);
    const float h = static_cast<float>(rMain->GetTextHeight());
    const auto Width = [&](const char* pPath) {
        const BirchBitmap* rImage = static_cast<BirchBitmap*>(mLibrary->GetEntry(pPath));
        return rImage ? static_cast<float>(rImage->GetTrueWidth()) : 0.0f;
    };

    // A patch of the meadow left of the grids, clear of every icon and name: with the
    // campfire's entries over the field it shows the field; a screen that stands on a
    // veil darkens it to well under a third.
    const auto MeanLuminance = [&](const CanvasReadback& pCanvas) {
        long tSum = 0, tCount = 0;
        for (int y = 440; y < 515; y += 3) {
            for (int x = 300; x < 400; x += 3, tCount++) tSum += Luminance(Pixel(pCanvas, x, y));
        }
        return static_cast<float>(tSum) / static_cast<float>(tCount);
    };
    const float tFieldShown = MeanLuminance(DrawField());
    ASSERT_GT(tFieldShown, 20.0f) << "the patch does not show the field";

    // Chat, above the centre: its first member sits in the middle, selected, its name
    // at the foot of its card, under its portrait.
    ASSERT_TRUE(ChooseHubEntry(rMenu, SDL_SCANCODE_UP, 1, 12));
    ASSERT_TRUE(rMenu->IsChatActive());
    const BirchBitmap* rChatFrame =
        static_cast<BirchBitmap*>(mLibrary->GetEntry("Root/Images/AdventureUI/CampfireMenu/CHATICO|Frame"));
    ASSERT_NE(rChatFrame, nullptr);
    const float tChatName = 307.2f + rChatFrame->GetTrueHeight() * 1.495f / 2.0f - 2.0f * 1.495f - 1.5f * h;
    const CanvasReadback tChat = DrawField();
    EXPECT_GT(InkContrast(tChat, 623, static_cast<int>(tChatName), 743, static_cast<int>(tChatName + 1.5f * h)), 4.5f)
        << "the chat member's name";
    EXPECT_LT(MeanLuminance(tChat), tFieldShown / 3.0f) << "the chat screen stands straight on the field";
    Tap(SDL_SCANCODE_X);
    Tick(12);
    ASSERT_FALSE(rMenu->IsChatActive());

    // Costumes, bottom left: the first heading in the middle, its texts at its card's foot.
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_DOWN);
    ASSERT_TRUE(ChooseHubEntry(rMenu, SDL_SCANCODE_LEFT, 3, 12));
    ASSERT_TRUE(rMenu->IsCostumeMenuActive());
    const float tFrameW = Width("Root/Images/AdventureUI/CampfireMenu/ICO|Frame");
    ASSERT_GT(tFrameW, 0.0f);
    const float tCardFoot = 307.2f + tFrameW * 4.5f / 2.0f - 2.0f * 4.5f;
    const CanvasReadback tCostumes = DrawField();
    EXPECT_GT(InkContrast(tCostumes, 643, static_cast<int>(tCardFoot - h), 723, static_cast<int>(tCardFoot)), 4.5f)
        << "the costume heading's name";
    EXPECT_LT(MeanLuminance(tCostumes), tFieldShown / 3.0f) << "the costume screen stands straight on the field";

    // The hint at the foot of the screen, with the keys as bound.
    const std::string tHint = std::string(ControlManager::KeyLabel("Activate")) + ": choose    " +
                              ControlManager::KeyLabel("Cancel") + ": leave";
    EXPECT_STREQ(ControlManager::KeyLabel("Cancel"), "X");
    // It stands inside the screen's margin, on a plate that keeps it clear of the field.
    EXPECT_TRUE(ktest::ShowsKeyHint(tCostumes, rMain, { "Arrows: choose a character", tHint }));

    // The key it names leaves for the campfire's entries.
    Tap(SDL_SCANCODE_X);
    Tick(12);
    EXPECT_FALSE(rMenu->IsCostumeMenuActive());
    EXPECT_TRUE(rMenu->IsVisible());
    EXPECT_EQ(rMenu->GetHubFade(), 10);
    ExpectNoTrouble(tPlay);
}

// The status screen's thirteen resistances, "Slashing" to "Terrifying", stack one
// line height apart from y 186: every label is a band of ink of its own, a clear
// window row between it and the next, and the last one ends inside the panel.
TEST_F(SamplePauseMenuScreens, EveryResistanceRowStandsClearOfTheNext)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    OpenEntry(rMenu, 3);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeStatus);
    const CanvasReadback tScreen = DrawField();
    ASSERT_TRUE(tScreen.IsRead());

    // The window rows of the label column, from the first label's top down past where
    // the thirteenth can end: a band of ink ends at two blank rows (an "i" dot stands one
    // row above its stem).
    const int tTop = static_cast<int>(180.0f * tScreen.GetHeight() / 768.0f);
    const int tBottom = static_cast<int>(520.0f * tScreen.GetHeight() / 768.0f);
    const int tLeft = static_cast<int>(846.0f * tScreen.GetWidth() / 1366.0f);
    const int tRight = static_cast<int>(1000.0f * tScreen.GetWidth() / 1366.0f);
    int tBands = 0;
    int tLastInk = -1;
    for (int y = tTop; y < tBottom; y++) {
        bool tInk = false;
        for (int x = tLeft; x < tRight && !tInk; x++) tInk = Luminance(tScreen.WindowPixel(x, y)) > 150;
        if (!tInk) continue;
        if (tLastInk < 0 || y - tLastInk > 2) tBands++;
        tLastInk = y;
    }
    EXPECT_EQ(tBands, 13) << "resistance labels run together";
    // Clear of the ability heading's place at the foot of the canvas.
    EXPECT_LT(static_cast<float>(tLastInk) * 768.0f / tScreen.GetHeight(), 700.0f);
    ExpectNoTrouble(tPlay);
}

// The abilities wait below the status screen's edge: a hint with the bound key says how
// to bring them up, and that key does.
TEST_F(SamplePauseMenuScreens, TheStatusScreenSaysWhichKeyBringsUpTheAbilities)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    OpenEntry(rMenu, 3);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeStatus);
    BirchFont* rFont = DataLibrary::Fetch()->GetFont("Adventure Menu Campfire Main");
    ASSERT_NE(rFont, nullptr);
    // Left of the "Abilities" heading, which stands in the middle of the foot.
    EXPECT_TRUE(ktest::ShowsKeyHint(DrawField(), rFont, { "Down: Abilities    Left / Right: other members    X: back" },
                                     { 0.0f, 0.0f, 600.0f, 768.0f }));
    Tap(SDL_SCANCODE_DOWN);
    Tick(12);
    EXPECT_TRUE(rMenu->IsInspecting());
    ExpectNoTrouble(tPlay);
}

// The status screen says what its big number is: "LEVEL", in the placeholder art's face
// at three times its size, stands left of the level.
TEST_F(SamplePauseMenuScreens, TheStatusScreenNamesItsLevel)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    OpenEntry(rMenu, 3);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeStatus);
    const CanvasReadback tScreen = DrawField();

    // Each cell of the face is three canvas pixels square; its middle says whether it is ink.
    std::string tLabel;
    for (int i = 0; i < 5; i++) {
        std::array<int, 5> tRows = {};
        for (int r = 0; r < 5; r++) {
            for (int c = 0; c < 3; c++) {
                const Colour tCell = Pixel(tScreen, 468.0f + 12.0f * i + 3.0f * c + 1.5f, 141.0f + 3.0f * r + 1.5f);
                tRows[r] |= Luminance(tCell) > 140 ? (4 >> c) : 0;
            }
        }
        tLabel += ReadGlyph(tRows);
    }
    EXPECT_EQ(tLabel, "LEVEL");
    // The level itself, centred on (545, 148), stays clear right of the word.
    const ktest::CanvasRect tNumber = ktest::BoundsOf(ktest::BrightPoints(tScreen, { 526.0f, 130.0f, 566.0f, 166.0f }, 200));
    ASSERT_FALSE(tNumber.IsEmpty());
    EXPECT_GT(tNumber.mLeft, 468.0f + 57.0f);
    ExpectNoTrouble(tPlay);
}

} // namespace
