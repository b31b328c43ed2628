// The sample adventure's pause menu as a player opens it: a new game started from the
// main menu's "Adventure", the meadow reached and X pressed; and the canvas's pixels
// read back as the player sees them.
#pragma once
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/menu/AdventureMenu.h"
#include "core/base/Common.h"
#include "menus/dialogue/WorldDialogue.h"
#include "support/CanvasReadback.h"
#include "support/SampleGameFixture.h"
#include "support/StderrCapture.h"
#include "support/TroubleLines.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

namespace ktest {

class SamplePauseMenuTest : public SampleGameTest
{
protected:
    // The meadow of a new game, or null.
    AdventureLevel* StartNewGame()
    {
        StderrCapture tCapture;
        AdventureLevel* rLevel = BootToNewGame();
        mPrinted += tCapture.Stop();
        return rLevel;
    }
    AdventureMenu* OpenPauseMenu()
    {
        AdventureLevel* rLevel = StartNewGame();
        if (!rLevel) return nullptr;
        StderrCapture tCapture;
        Tap(SDL_SCANCODE_X);
        Tick(30);
        mPrinted += tCapture.Stop();
        AdventureMenu* rMenu = rLevel->GetMenu();
        return rMenu && rMenu->IsVisible() ? rMenu : nullptr;
    }
    AdventureCombatEntity* Member(int pIndex) { return AdventureCombatUI::Fetch()->GetPartyMember(pIndex); }

    // Opens the main screen's entry at pEntry.
    void OpenEntry(AdventureMenu* pMenu, int pEntry)
    {
        for (int i = 0; i < pEntry; i++) Tap(SDL_SCANCODE_DOWN);
        ASSERT_EQ(pMenu->GetCursor(), pEntry);
        Tap(SDL_SCANCODE_Z);
        Tick(12);
    }
    // The main screen's "End Game" entry opened to its prompt, and the face the prompt
    // writes in.
    void OpenQuitPrompt(AdventureMenu* pMenu, BirchFont*& pFont)
    {
        OpenEntry(pMenu, 6);
        ASSERT_EQ(pMenu->GetMode(), AdventureMenu::cxModeQuit);
        pFont = pMenu->GetResources().rFontMain;
        ASSERT_NE(pFont, nullptr);
    }

    // Holds an arrow until the leader stops.
    void WalkUntilBlocked(SDL_Scancode pKey)
    {
        TilemapActor* rLeader = Leader();
        ASSERT_NE(rLeader, nullptr);
        SetKeys({ pKey });
        float tLastX = -1.0f, tLastY = -1.0f;
        for (int i = 0; i < 100 && (rLeader->GetWorldX() != tLastX || rLeader->GetWorldY() != tLastY); i++) {
            tLastX = rLeader->GetWorldX();
            tLastY = rLeader->GetWorldY();
            Tick(3);
        }
        SetKeys({});
        Tick(2);
    }
    // From a new game, along the path to the sage, his words heard to their close, back
    // to the start and down to the campfire, and sit down: Relive offers his scene then.
    AdventureMenu* SitAtTheCampfireAfterTheSage()
    {
        AdventureLevel* rLevel = StartNewGame();
        TilemapActor* rSage = Actor("Sage");
        TilemapActor* rLeader = Leader();
        if (!rLevel || !rSage || !rLeader) return nullptr;
        StderrCapture tCapture;
        const float tStartX = rLeader->GetWorldX();
        const float tStartY = rLeader->GetWorldY();
        WalkTowards(rSage->GetWorldX(), tStartY);
        SetKeys({ SDL_SCANCODE_DOWN });
        Tick(10);
        SetKeys({});
        Tap(SDL_SCANCODE_Z);
        WorldDialogue* rBox = WorldDialogue::Fetch();
        for (int i = 0; i < 40 && rBox->IsVisible(); i++) {
            Tick(60);
            Tap(SDL_SCANCODE_Z);
        }
        Tick(20);
        WalkTowards(tStartX, tStartY);
        mPrinted += tCapture.Stop();
        return SitDownFromTheStart(rLevel);
    }
    // From a new game, down the meadow's west side to the campfire, and sit down.
    AdventureMenu* SitAtTheCampfire()
    {
        AdventureLevel* rLevel = StartNewGame();
        if (!rLevel) return nullptr;
        return SitDownFromTheStart(rLevel);
    }
    // From where a new game starts, down the meadow's west side to the campfire, and sit down.
    AdventureMenu* SitDownFromTheStart(AdventureLevel* pLevel)
    {
        AdventureMenu* rMenu = pLevel->GetMenu();
        StderrCapture tCapture;
        Tick(5);
        WalkUntilBlocked(SDL_SCANCODE_DOWN);
        WalkUntilBlocked(SDL_SCANCODE_RIGHT);
        Tap(SDL_SCANCODE_Z);
        Tick(20);
        mPrinted += tCapture.Stop();
        return rMenu->IsCampfireMode() && rMenu->IsVisible() ? rMenu : nullptr;
    }
    // From a new game, the meadow's campfire sat at on the way, down the meadow's steps
    // into the cave, west to the campfire inside its way in, and sit down there.
    AdventureMenu* SitAtTheCaveCampfire()
    {
        AdventureMenu* rMenu = SitAtTheCampfire();
        return rMenu ? SitDownInTheCave(rMenu) : nullptr;
    }
    // From the meadow's campfire, its menu closed, up to the path, east and down its steps
    // into the cave, west to the campfire inside its way in, and sit down there.
    AdventureMenu* SitDownInTheCave(AdventureMenu* pMeadowMenu)
    {
        StderrCapture tCapture;
        Tap(SDL_SCANCODE_X);
        Tick(10);
        AdventureMenu* rMenu = nullptr;
        if (!pMeadowMenu->IsVisible()) {
            WalkTowards(32.0f, 48.0f);
            WalkTowards(150.0f, 56.0f);
            WalkOffTheMap(SDL_SCANCODE_DOWN);
        }
        if (Level() && !strcmp(Level()->GetName(), "Cave")) {
            WalkTowards(56.0f, 32.0f);
            WalkUntilBlocked(SDL_SCANCODE_LEFT);
            Tap(SDL_SCANCODE_Z);
            Tick(20);
            rMenu = Level()->GetMenu();
        }
        mPrinted += tCapture.Stop();
        return rMenu && rMenu->IsCampfireMode() && rMenu->IsVisible() ? rMenu : nullptr;
    }
    // From the cave's campfire the warp back to the meadow's, the first region's one fire,
    // and a seat there: both fires visited, the campfire open on the meadow.
    AdventureMenu* SitAtTheCampfireAfterTheCave()
    {
        AdventureMenu* rMenu = SitAtTheCaveCampfire();
        if (!rMenu) return nullptr;
        StderrCapture tCapture;
        AdventureLevel* rFrom = Level();
        if (ChooseHubEntry(rMenu, SDL_SCANCODE_RIGHT, 6, 12) && rMenu->IsWarpActive()) {
            Tap(SDL_SCANCODE_Z);
            Tick(20);
            Tap(SDL_SCANCODE_Z);
            for (int i = 0; i < 200 && (Level() == rFrom || Level()->IsLevelTransitioning()); i++) Tick();
        }
        rMenu = nullptr;
        if (Level() && Level() != rFrom) {
            // The party arrives west of the fire: a step against it faces it.
            SetKeys({ SDL_SCANCODE_RIGHT });
            Tick(10);
            SetKeys({});
            Tap(SDL_SCANCODE_Z);
            Tick(20);
            rMenu = Level()->GetMenu();
        }
        mPrinted += tCapture.Stop();
        return rMenu && rMenu->IsCampfireMode() && rMenu->IsVisible() ? rMenu : nullptr;
    }
    // One arrow on the campfire's hub, then Z on the entry it reaches and the entry's fade
    // in; a failure naming the entry reached when it is not the one wanted.
    ::testing::AssertionResult ChooseHubEntry(AdventureMenu* pMenu, SDL_Scancode pArrow, int pEntry, int pFadeTicks)
    {
        Tap(pArrow);
        if (pMenu->GetHubCursor() != pEntry)
            return ::testing::AssertionFailure() << "the hub's cursor stands on entry " << pMenu->GetHubCursor() << ", not " << pEntry;
        Tap(SDL_SCANCODE_Z);
        Tick(pFadeTicks);
        return ::testing::AssertionSuccess();
    }
    // Nothing the play printed, from start-up to the end of pRest, reports trouble.
    void ExpectNoTrouble(StderrCapture& pRest)
    {
        EXPECT_EQ(Joined(TroubleLines(mPrinted + pRest.Stop())), "");
    }
    void TearDown() override
    {
        // Start-up's scripts set the sample's version text.
        CopyBounded(rGlobal->gVersionText, sizeof(rGlobal->gVersionText), mSavedVersion.c_str());
        AdventureMenu::ResetStatics();
        SampleGameTest::TearDown();
    }
    // The whole field as the player sees it, the menu over it.
    CanvasReadback DrawField()
    {
        return CanvasReadback([&] {
            if (Level()) Level()->Render();
        });
    }
    // The window pixel under a canvas point.
    static std::array<int, 3> Pixel(const CanvasReadback& pCanvas, float pX, float pY)
    {
        return pCanvas.WindowPixel(static_cast<int>(pX * pCanvas.GetWidth() / 1366.0f),
                                   static_cast<int>(pY * pCanvas.GetHeight() / 768.0f));
    }

    // How a text stands out in a canvas box: the contrast ratio (as for web text, 1 to
    // 21) between the box's commonest colour, its ground, and its brightest pixel, the
    // ink at the heart of a stroke.
    static float InkContrast(const CanvasReadback& pCanvas, int pLeft, int pTop, int pRight, int pBottom)
    {
        std::map<std::array<int, 3>, int> tCounts;
        std::array<int, 3> tInk = { 0, 0, 0 };
        for (int y = pTop; y < pBottom; y++) {
            for (int x = pLeft; x < pRight; x++) {
                const std::array<int, 3> tPixel = Pixel(pCanvas, static_cast<float>(x), static_cast<float>(y));
                tCounts[tPixel]++;
                if (RelativeLuminance(tPixel) > RelativeLuminance(tInk)) tInk = tPixel;
            }
        }
        if (tCounts.empty()) return 0.0f;
        const auto tGround = std::max_element(tCounts.begin(), tCounts.end(),
                                              [](const auto& a, const auto& b) { return a.second < b.second; });
        const float tLight = RelativeLuminance(tInk), tDark = RelativeLuminance(tGround->first);
        return (std::max(tLight, tDark) + 0.05f) / (std::min(tLight, tDark) + 0.05f);
    }
    static float RelativeLuminance(const std::array<int, 3>& pColour)
    {
        float tLinear[3];
        for (int c = 0; c < 3; c++) {
            const float v = pColour[c] / 255.0f;
            tLinear[c] = v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
        }
        return 0.2126f * tLinear[0] + 0.7152f * tLinear[1] + 0.0722f * tLinear[2];
    }

    const std::string mSavedVersion = rGlobal->gVersionText;
    // What start-up and opening the menu printed.
    std::string mPrinted;
};

} // namespace ktest
