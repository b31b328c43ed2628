// The sample adventure's pause-menu screens read as a player meets them, on a new game
// started from the main menu and played through the real tick: the items list stands on
// an opaque panel, the options screen names the keys that work it, the rebinding screen
// hides the settings under it and names the key that opens the menu, a key saved there
// walks the leader until "Defaults" puts the start-up keys back, and the map's mark for
// the party can be seen.
// Everything is read from drawn pixels and the leader's steps.
#include "adventure/SampleScreenText.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"
#include "adventure/menu/AdventureMenu.h"
#include "adventure/menu/SampleKeyHint.h"
#include "adventure/menu/SamplePauseMenuFixture.h"
#include "core/data/DataLibrary.h"
#include "present/fonts/BirchFont.h"
#include "present/input/ControlManager.h"
#include "support/CanvasReadback.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using ktest::CanvasReadback;
using ktest::CanvasRect;

class SamplePauseMenuKeys : public ktest::SamplePauseMenuTest
{
protected:
    // Opens the main screen's entry at pEntry.
    void OpenEntry(AdventureMenu* pMenu, int pEntry)
    {
        for (int i = 0; i < pEntry; i++) Tap(SDL_SCANCODE_DOWN);
        ASSERT_EQ(pMenu->GetCursor(), pEntry);
        Tap(SDL_SCANCODE_Z);
        Tick(40);
    }
    // From the options screen, down to "Rebind Controls" and into it.
    void OpenRebinding(AdventureMenu* pMenu)
    {
        OpenEntry(pMenu, 5);
        ASSERT_EQ(pMenu->GetMode(), AdventureMenu::cxModeOptions);
        for (int i = 0; i < 8; i++) Tap(SDL_SCANCODE_DOWN);
        Tap(SDL_SCANCODE_Z);
        Tick(2);
        ASSERT_TRUE(pMenu->IsRebinding());
    }
    static int Brightest(const std::array<int, 3>& pPixel) { return std::max({ pPixel[0], pPixel[1], pPixel[2] }); }
};

// The item list's panel hides the field: the items screen reads the same over the
// meadow as over black.
TEST_F(SamplePauseMenuKeys, ItemsPanelHidesTheField)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    OpenEntry(rMenu, 0);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeItems);
    const CanvasReadback tOverField = DrawField();
    const CanvasReadback tAlone([&] { rMenu->Render(); });
    ASSERT_TRUE(tOverField.IsRead());
    // Below the rows, above the description: the panel's middle, where the meadow lies.
    const CanvasRect cxMiddle{ 200.0f, 520.0f, 1100.0f, 550.0f };
    EXPECT_EQ(tOverField.Region(cxMiddle.mLeft, cxMiddle.mTop, cxMiddle.mRight, cxMiddle.mBottom),
              tAlone.Region(cxMiddle.mLeft, cxMiddle.mTop, cxMiddle.mRight, cxMiddle.mBottom))
        << "the field shows through the items panel";
}

// The options screen answers keys as well as the pointer: the key plate at the foot, left
// of the settings' panel (x 420 to 946), names them as bound.
TEST_F(SamplePauseMenuKeys, OptionsScreenNamesItsKeysOnTheKeyPlate)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    OpenEntry(rMenu, 5);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeOptions);
    const CanvasReadback tShot = DrawField();
    ASSERT_TRUE(tShot.IsRead());
    BirchFont* rFont = DataLibrary::Fetch()->GetFont("Adventure Menu Campfire Main");
    ASSERT_NE(rFont, nullptr);
    const std::vector<std::string> tLines = {
        "Arrows: choose and change",
        std::string(ControlManager::KeyLabel("Activate")) + ": select; on Okay, keep the changes",
        std::string(ControlManager::KeyLabel("Cancel")) + ": back, undoing the changes",
    };
    EXPECT_TRUE(ktest::ShowsKeyHint(tShot, rFont, tLines, { 0.0f, 0.0f, 416.0f, 768.0f }));
}

// The options screen's line says "Activate" selects: on a True/False row it flips the
// value shown, as a click on it does, and a second press flips it back.
TEST_F(SamplePauseMenuKeys, ActivateFlipsATrueFalseOption)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    OpenEntry(rMenu, 5);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeOptions);
    BirchFont* rFont = rMenu->GetResources().rFontOptionsMain;
    ASSERT_NE(rFont, nullptr);
    AdventureCombatUI* rCombat = AdventureCombatUI::Fetch();
    const struct { int mRow; float mLabelY; bool (AdventureCombatUI::*mIsOn)() const; } cxRows[] = {
        { 2, 319.0f, &AdventureCombatUI::IsAutoDoctorBag },
        { 4, 406.0f, &AdventureCombatUI::IsLeftTurnOrder },
        { 5, 446.0f, &AdventureCombatUI::IsTouristMode },
        { 7, 532.0f, &AdventureCombatUI::IsMemoryCursor },
    };
    // Whether the row's value reads pWord.
    const auto tReads = [&](float pY, const char* pWord) {
        const CanvasReadback tAlone([&] { rFont->DrawText(817.0f, pY, 8, 1.0f, pWord); });
        return ktest::ShareStillBright(DrawField(), ktest::BrightPoints(tAlone, { 760.0f, pY - 4.0f, 880.0f, pY + 30.0f }, 160), 160) > 0.9f;
    };
    for (const auto& rRow : cxRows) {
        SCOPED_TRACE(rRow.mRow);
        while (rMenu->GetOptionsCursor() < rRow.mRow) Tap(SDL_SCANCODE_DOWN);
        ASSERT_EQ(rMenu->GetOptionsCursor(), rRow.mRow);
        const bool tWas = (rCombat->*rRow.mIsOn)();
        for (const bool tNow : { !tWas, tWas }) {
            Tap(SDL_SCANCODE_Z);
            EXPECT_EQ((rCombat->*rRow.mIsOn)(), tNow);
            EXPECT_TRUE(tReads(rRow.mLabelY, tNow ? "True" : "False")) << "the row does not read " << tNow;
        }
    }
    EXPECT_EQ(rMenu->GetMode(), AdventureMenu::cxModeOptions);
    ExpectNoTrouble(tPlay);
}

// The rebinding screen opened from the options: nothing of the settings reads between
// its rows, and the row of the key that opens the pause menu says so.
TEST_F(SamplePauseMenuKeys, RebindingHidesTheSettingsAndNamesTheMenuKey)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    OpenRebinding(rMenu);
    const CanvasReadback tShot = DrawField();
    ASSERT_TRUE(tShot.IsRead());

    BirchFont* rFont = DataLibrary::Fetch()->GetFont("Flex Menu Main");
    ASSERT_NE(rFont, nullptr);
    const float tRowH = static_cast<float>(rFont->GetTextHeight()) + 24.0f;
    // The gap between the last control's row and "Save Changes", where "Ambient Light
    // Boost" lies on the options screen.
    const float tGapTop = 115.2f + 9.0f * tRowH + 3.0f;
    const float tGapBottom = 115.2f + 10.0f * tRowH - 3.0f;
    EXPECT_TRUE(ktest::BrightPoints(tShot, { 440.0f, tGapTop, 926.0f, tGapBottom }, 40).empty())
        << "the settings show between the rebinding rows";

    // The "Cancel" row (the sixth) names the menu too: its name column holds the words
    // "Cancel / Menu".
    const float tTop = 115.2f + 5.0f * tRowH;
    const CanvasRect tName =
        ktest::BoundsOf(ktest::BrightPoints(tShot, { 204.9f + 6.0f, tTop + 6.0f, 204.9f + 160.0f, tTop + tRowH - 6.0f }, 150));
    ASSERT_FALSE(tName.IsEmpty());
    EXPECT_GE(tName.mRight - tName.mLeft, static_cast<float>(rFont->GetTextWidth("Cancel / Menu")) - 6.0f)
        << "the rebinding screen does not say which key opens the pause menu";
}

// On the rebinding screen the game's back key can be bound like any other: while a
// binding waits for its key, X ends the wait as that binding's new key; then, with that
// edit unsaved, X keeps the screen and the edit, and Escape, which the screen names as
// the way that drops it, leaves for the settings.
TEST_F(SamplePauseMenuKeys, TheBackKeyBindsWhileAKeyIsAwaitedThenLeavesTheRebinding)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    OpenRebinding(rMenu);
    ControlManager* rControls = ControlManager::Fetch();
    ASSERT_NE(rControls, nullptr);
    BirchFont* rFont = DataLibrary::Fetch()->GetFont("Flex Menu Main");
    ASSERT_NE(rFont, nullptr);
    // The pointer on the "Run" row's (the seventh) second binding.
    const float tRowH = static_cast<float>(rFont->GetTextHeight()) + 24.0f;
    const float tTop = 115.2f + 6.0f * tRowH;
    rControls->SetMouseCoordsByCanvas(static_cast<int>(204.9f + 330.0f), static_cast<int>(tTop + 16.0f), -700);
    Tick(2);
    const CanvasReadback tBefore = DrawField();
    LeftButton(true);
    Tick();
    LeftButton(false);
    Tick();
    ASSERT_NE(DrawField().Region(0, 0, 1366, 768), tBefore.Region(0, 0, 1366, 768)) << "no wait for a key began";
    Tap(SDL_SCANCODE_X);
    Tick(2);
    const CanvasReadback tAfter = DrawField();
    // The shade is gone from the rows above, and the "Run" row's second cell changed.
    EXPECT_EQ(tAfter.Region(0, 0, 1366, 115.2f + 3.0f * tRowH), tBefore.Region(0, 0, 1366, 115.2f + 3.0f * tRowH))
        << "X did not end the wait for a key";
    EXPECT_NE(tAfter.Region(204.9f + 312.0f, tTop, 204.9f + 460.0f, tTop + tRowH),
              tBefore.Region(204.9f + 312.0f, tTop, 204.9f + 460.0f, tTop + tRowH))
        << "X was not taken as the binding";
    ASSERT_TRUE(rMenu->IsRebinding());
    Tap(SDL_SCANCODE_X);
    Tick(2);
    EXPECT_TRUE(rMenu->IsRebinding()) << "X left the rebinding screen and dropped the unsaved edit";
    Tap(SDL_SCANCODE_ESCAPE);
    Tick(2);
    EXPECT_FALSE(rMenu->IsRebinding()) << "Escape does not leave the rebinding screen";
    EXPECT_EQ(rMenu->GetMode(), AdventureMenu::cxModeOptions);
    EXPECT_TRUE(rMenu->IsVisible());
}

// A key bound on the pause menu's rebinding screen and saved walks the leader in the
// field; "Defaults" there puts the start-up keys back at once: the key walks no more,
// the start-up key does, and the screen opened again shows that key.
TEST_F(SamplePauseMenuKeys, ASavedKeyWalksTheLeaderUntilDefaultsPutTheStartKeysBack)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    ControlManager* rControls = ControlManager::Fetch();
    ASSERT_NE(rControls, nullptr);
    BirchFont* rFont = DataLibrary::Fetch()->GetFont("Flex Menu Main");
    ASSERT_NE(rFont, nullptr);
    const float tRowH = static_cast<float>(rFont->GetTextHeight()) + 24.0f;
    auto tClick = [&](float pX, float pY) {
        rControls->SetMouseCoordsByCanvas(static_cast<int>(pX), static_cast<int>(pY), -700);
        Tick(2);
        LeftButton(true);
        Tick();
        LeftButton(false);
        Tick(2);
    };
    // From the field: the pause menu, its options and the rebinding screen.
    auto tReopen = [&]() {
        Tap(SDL_SCANCODE_X);
        Tick(30);
        ASSERT_TRUE(rMenu->IsVisible());
        for (int i = 0; i < 10 && rMenu->GetCursor() > 0; i++) Tap(SDL_SCANCODE_UP);
        OpenRebinding(rMenu);
    };
    // Back from the rebinding screen to the field.
    auto tLeave = [&]() {
        for (int i = 0; i < 3 && rMenu->IsVisible(); i++) {
            Tap(SDL_SCANCODE_X);
            Tick(20);
        }
        ASSERT_FALSE(rMenu->IsVisible());
    };
    // How far the leader goes down while the key is held.
    auto tWalkDown = [&](SDL_Scancode pKey) {
        TilemapActor* rLeader = Leader();
        if (!rLeader) return -1.0f;
        const float tWas = rLeader->GetWorldY();
        SetKeys({ pKey });
        Tick(12);
        SetKeys({});
        Tick(4);
        return rLeader->GetWorldY() - tWas;
    };
    const float tDownRow = 115.2f + 2.0f * tRowH;  // "Down", the third row
    const float tButtons = 115.2f + 10.5f * tRowH; // "Save Changes" and "Defaults"

    // K as the second key for "Down", saved.
    OpenRebinding(rMenu);
    tClick(204.9f + 340.0f, tDownRow + 20.0f);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeOptions);
    Tap(SDL_SCANCODE_K);
    Tick(2);
    tClick(204.9f + 200.0f, tButtons);
    ASSERT_FALSE(rMenu->IsRebinding()) << "Save Changes left nothing";
    ASSERT_NO_FATAL_FAILURE(tLeave());
    EXPECT_GT(tWalkDown(SDL_SCANCODE_K), 4.0f) << "the saved key does not walk the leader";

    // "Defaults": K walks no more, S does again.
    ASSERT_NO_FATAL_FAILURE(tReopen());
    tClick(648.85f + 200.0f, tButtons);
    ASSERT_FALSE(rMenu->IsRebinding()) << "Defaults left nothing";
    ASSERT_NO_FATAL_FAILURE(tLeave());
    EXPECT_EQ(tWalkDown(SDL_SCANCODE_K), 0.0f) << "the key from before the defaults still walks";
    EXPECT_GT(tWalkDown(SDL_SCANCODE_S), 4.0f) << "the start-up key does not walk";

    // The screen opened again shows the start-up key on the row.
    ASSERT_NO_FATAL_FAILURE(tReopen());
    rControls->SetMouseCoordsByCanvas(683, 20, 0);
    Tick(2);
    const CanvasReadback tShown = DrawField();
    const CanvasReadback tAlone([&] { rFont->DrawText(204.9f + 312.0f, tDownRow + 12.0f, 0, 1.0f, "S"); });
    const std::vector<ktest::CanvasPoint> tGlyph =
        ktest::BrightPoints(tAlone, { 204.9f + 306.0f, tDownRow + 6.0f, 204.9f + 360.0f, tDownRow + tRowH - 6.0f }, 200);
    ASSERT_GT(tGlyph.size(), 10u);
    EXPECT_GT(ktest::ShareStillBright(tShown, tGlyph, 200), 0.9f) << "the row does not show S";
    ExpectNoTrouble(tPlay);
}

// The map screen's mark for the party: a white square at least 12 canvas pixels across on
// the opening (zoomed-out) view, ringed in black so it shows on light ground.
TEST_F(SamplePauseMenuKeys, MapMarksThePartyWithARingedSquare)
{
    AdventureMenu* rMenu = OpenPauseMenu();
    ASSERT_NE(rMenu, nullptr);
    OpenEntry(rMenu, 4);
    ASSERT_EQ(rMenu->GetMode(), AdventureMenu::cxModeMap);
    ASSERT_EQ(rMenu->GetMapTimer(), -1);
    ASSERT_FLOAT_EQ(rMenu->GetMapZoom(), 0.5f);
    const CanvasReadback tShot([&] { rMenu->Render(); });
    ASSERT_TRUE(tShot.IsRead());
    // Pure white is the mark's alone on the map (the hint below is left out).
    std::vector<ktest::CanvasPoint> tWhite;
    for (const ktest::CanvasPoint& rPoint : ktest::BrightPoints(tShot, { 0.0f, 0.0f, 1366.0f, 700.0f }, 250)) {
        const std::array<int, 3> tPixel = tShot.WindowPixel(rPoint.mX, rPoint.mY);
        if (std::min({ tPixel[0], tPixel[1], tPixel[2] }) >= 250) tWhite.push_back(rPoint);
    }
    const CanvasRect tMark = ktest::BoundsOf(tWhite);
    ASSERT_FALSE(tMark.IsEmpty()) << "no mark for the party";
    EXPECT_GE(tMark.mRight - tMark.mLeft, 12.0f);
    EXPECT_GE(tMark.mBottom - tMark.mTop, 12.0f);
    // The window pixels just outside it, all round, are the black ring.
    const float tMidX = (tMark.mLeft + tMark.mRight) * 0.5f, tMidY = (tMark.mTop + tMark.mBottom) * 0.5f;
    const float cxRing[4][2] = { { tMark.mLeft - 1.0f, tMidY }, { tMark.mRight + 0.5f, tMidY },
                                 { tMidX, tMark.mTop - 1.0f }, { tMidX, tMark.mBottom + 0.5f } };
    for (const auto& rAt : cxRing) {
        EXPECT_LE(Brightest(Pixel(tShot, rAt[0], rAt[1])), 16) << "no dark ring at " << rAt[0] << ", " << rAt[1] << " round the mark from (" << tMark.mLeft << ", "
            << tMark.mTop << ") to (" << tMark.mRight << ", " << tMark.mBottom << ")";
    }
}

} // namespace
