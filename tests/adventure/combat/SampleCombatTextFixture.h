// The sample's combat screen played from the main menu: the fixture that starts a new
// game, walks the party into the meadow golem and reads the fight's texts off drawn
// pixels, and the scope that shows the canvas at the sample's own window size.
#pragma once

#include "adventure/SampleScreenText.h"
#include "adventure/combat/AdventureCombatActionCategory.h"
#include "adventure/combat/AdventureCombatAnimation.h"
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/combat/CombatDisplayPack.h"
#include "adventure/combat/RenderTextToFit.h"
#include "adventure/inventory/AdventureItem.h"
#include "core/base/BirchLinkedList.h"
#include "core/data/DataLibrary.h"
#include "menus/dialogue/WorldDialogue.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "present/input/ControlManager.h"
#include "support/SampleGameFixture.h"
#include "support/SampleWindowSize.h"

#include <SDL.h>
#include <cmath>
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace ktest {

inline constexpr int cxGlyphLevel = 200;
inline const CanvasRect cxWholeCanvas{ 0.0f, 0.0f, 1366.0f, 768.0f };

class SampleCombatText : public ktest::SampleGameTest
{
protected:
    AdventureCombatUI* Combat() { return AdventureCombatUI::Fetch(); }
    bool InCombat() { return Combat() && Combat()->IsVisible(); }
    // Picks Retreat on the party's turn and lets the fight end.
    void Retreat()
    {
        MoveCursorTo(13);
        Tap(SDL_SCANCODE_Z);
        ASSERT_TRUE(Combat()->IsRetreat());
        for (int i = 0; i < 300 && InCombat(); i++) Tick();
        ASSERT_FALSE(InCombat());
    }
    // Reads the field's line to its end with the Activate key.
    void ReadTheLineOut()
    {
        WorldDialogue* rDialogue = WorldDialogue::Fetch();
        ASSERT_NE(rDialogue, nullptr);
        for (int i = 0; i < 20 && rDialogue->IsVisible(); i++) {
            Tap(SDL_SCANCODE_Z);
            Tick(10);
        }
        ASSERT_FALSE(rDialogue->IsVisible());
    }
    bool WalkTowards(float pX, float pY, int pLimit = 400)
    {
        for (int i = 0; i < pLimit; i++) {
            TilemapActor* rLeader = Leader();
            if (!rLeader || InCombat()) return true;
            const float tDX = pX - rLeader->GetWorldX();
            const float tDY = pY - rLeader->GetWorldY();
            if (std::fabs(tDX) < 3.0f && std::fabs(tDY) < 3.0f) return true;
            std::set<SDL_Scancode> tKeys;
            if (tDX > 2.0f) tKeys.insert(SDL_SCANCODE_RIGHT);
            if (tDX < -2.0f) tKeys.insert(SDL_SCANCODE_LEFT);
            if (tDY > 2.0f) tKeys.insert(SDL_SCANCODE_DOWN);
            if (tDY < -2.0f) tKeys.insert(SDL_SCANCODE_UP);
            SetKeys(tKeys);
            Tick();
        }
        return false;
    }
    // A new game from the main menu, then along the path, past the lever into the east
    // meadow and at the golem until its combat opens.
    // A script given runs once the meadow is up, before the walk.
    bool StartTheGolemFight(const char* pOnArrival = nullptr)
    {
        BootToNewGame();
        if (pOnArrival && !(mLua->LoadLuaString(pOnArrival) && mLua->ExecuteLoadedFile())) return false;
        return WalkIntoTheGolem();
    }
    // The golem's fight from a new game, its noise kept off standard error, up to the
    // named member's turn (any member's with none named), then pSettle ticks more. Null,
    // and the test failed, when the fight does not open.
    AdventureCombatEntity* GolemFightUpTo(const char* pName = nullptr, int pSettle = 0)
    {
        ktest::StderrCapture tQuiet;
        if (!StartTheGolemFight()) {
            ADD_FAILURE() << "the golem's fight did not open";
            return nullptr;
        }
        AdventureCombatEntity* rUp = pName ? MemberUp(pName) : WaitForPlayer();
        if (rUp) Tick(pSettle);
        return rUp;
    }
    // The golem's fight from a new game with its foes made to last, up to Zev's turn, then
    // pSettle ticks more, its noise kept off standard error. Null, and the test failed,
    // when his turn does not come.
    AdventureCombatEntity* ZevUpAgainstLastingFoes(int pSettle = 0)
    {
        ktest::StderrCapture tQuiet;
        if (!StartTheGolemFight()) {
            ADD_FAILURE() << "the golem's fight did not open";
            return nullptr;
        }
        MakeTheFoesLast();
        AdventureCombatEntity* rZev = ZevUp();
        if (!rZev) {
            ADD_FAILURE() << "Zev's turn did not come";
            return nullptr;
        }
        Tick(pSettle);
        return rZev;
    }
    // The best share of a text's letters, written in the panel's small face on any of its
    // first pLines lines under the description, that the screen drawn now shows bright:
    // above 0.95 where the panel says it.
    float ShareOnThePanelLines(const char* pText, int pLines = 6)
    {
        BirchFont* rSmall = DataLibrary::Fetch()->GetFont("Adventure Combat Small");
        if (!rSmall) {
            ADD_FAILURE() << "the panel has no small face";
            return 0.0f;
        }
        const ktest::CanvasReadback tScreen([&] { Combat()->Render(); });
        if (!tScreen.IsRead()) {
            ADD_FAILURE() << "the screen was not read back";
            return 0.0f;
        }
        float tBest = 0.0f;
        for (int tLine = 0; tLine < pLines; tLine++) {
            const float tY = 590.0f + static_cast<float>(rSmall->GetTextHeight()) * static_cast<float>(tLine);
            const ktest::CanvasReadback tAlone([&] { rSmall->DrawText(596.0f, tY, 0, 1.0f, pText); });
            tBest = std::max(tBest, ShareStillBright(tScreen, BrightPoints(tAlone, cxWholeCanvas, cxGlyphLevel), cxGlyphLevel));
        }
        return tBest;
    }
    // The golem's fight from a new game, fled on the party's first turn: the field with
    // the retreat's line up.
    void FleeTheGolemFight()
    {
        ASSERT_TRUE(StartTheGolemFight());
        ASSERT_NE(WaitForPlayer(), nullptr);
        ASSERT_NO_FATAL_FAILURE(Retreat());
    }
    // The golem's fight from a new game with F1's inspection screen open, opened once a
    // party member's panel is up.
    void OpenTheInspection()
    {
        {
            ktest::StderrCapture tQuiet;
            ASSERT_TRUE(StartTheGolemFight());
            ASSERT_NE(WaitForPlayer(), nullptr);
            Tick(60);
            Tap(SDL_SCANCODE_F1);
            Tick(10);
        }
        ASSERT_TRUE(Combat()->IsInspecting());
    }
    // One resistance figure on the inspection screen: whose, of which damage type, its
    // text, and the window pixels under the points its glyphs cover fully (the figure
    // drawn alone in white where the screen draws it).
    struct InspectedFigure
    {
        AdventureCombatEntity* rEntry = nullptr;
        int mType = 0;
        std::string mText;
        std::vector<std::array<int, 3>> mPixels;
    };
    // Every combatant's thirteen figures off the open inspection screen, its cursor moved
    // down the list one combatant at a time.
    void ReadTheInspectedFigures(std::vector<InspectedFigure>& rFigures)
    {
        BirchFont* rMain = DataLibrary::Fetch()->GetFont("Adventure Combat Main");
        ASSERT_NE(rMain, nullptr);
        const float h = static_cast<float>(rMain->GetTextHeight());
        for (int k = 0; k < Combat()->GetInspectionEntryCount(); k++) {
            if (k > 0) Tap(SDL_SCANCODE_DOWN);
            ASSERT_EQ(Combat()->GetInspectionCursor(), k);
            AdventureCombatEntity* rEntry = Combat()->GetInspectionEntry(k);
            ASSERT_NE(rEntry, nullptr);
            const CanvasReadback tScreen([&] { Combat()->Render(); });
            ASSERT_TRUE(tScreen.IsRead());
            for (int i = 0; i < 13; i++) {
                char tValue[32];
                AdventureCombatUI::ComputeResistanceText(rEntry->GetResistanceTo(i), tValue, sizeof(tValue));
                const float tY = 357.0f + h * static_cast<float>(i);
                const CanvasReadback tAlone([&] { rMain->DrawText(598.0f, tY, cxFontRightAlign, 1.0f, tValue); });
                const std::vector<CanvasPoint> tCores = BrightPoints(tAlone, cxWholeCanvas, 250);
                ASSERT_FALSE(tCores.empty()) << tValue;
                InspectedFigure tFigure;
                tFigure.rEntry = rEntry;
                tFigure.mType = i;
                tFigure.mText = tValue;
                for (const CanvasPoint& rPoint : tCores) tFigure.mPixels.push_back(tScreen.WindowPixel(rPoint.mX, rPoint.mY));
                rFigures.push_back(tFigure);
            }
        }
    }
    // The party member whose command panel is up and still, or null.
    AdventureCombatEntity* PlayerUp()
    {
        AdventureCombatUI* rCombat = Combat();
        if (!rCombat->IsVisible() || rCombat->IsCombatEnding() || rCombat->IsAnythingAnimating()) return nullptr;
        BirchLinkedListEntry* rHead = rCombat->GetTurnOrder()->GetHeadEntry();
        if (!rHead || !rHead->rData) return nullptr;
        AdventureCombatEntity* rEntity = static_cast<CombatDisplayPack*>(rHead->rData)->rEntity;
        const bool tUp = rEntity && !rEntity->GetAIPath() && rEntity->GetTurnStartFlag() && !rEntity->GetActionFlag() &&
                         rCombat->GetTurnPhase() == 1;
        return tUp ? rEntity : nullptr;
    }
    // Up, down, left and right until the command cursor stands on the cell.
    void MoveCursorTo(int pCell)
    {
        for (int i = 0; i < 12 && Combat()->GetCommandCursor() != pCell; i++) {
            const int tAt = Combat()->GetCommandCursor();
            if (tAt / 5 < pCell / 5) Tap(SDL_SCANCODE_DOWN);
            else if (tAt / 5 > pCell / 5) Tap(SDL_SCANCODE_UP);
            else if (tAt % 5 < pCell % 5) Tap(SDL_SCANCODE_RIGHT);
            else Tap(SDL_SCANCODE_LEFT);
        }
    }
    // The target cursor moved left or right onto the entity's slot of the target list.
    void AimAt(AdventureCombatEntity* pTarget)
    {
        const int tSlot = Combat()->GetTargetList()->GetSlotOfElementByPtr(pTarget);
        ASSERT_GE(tSlot, 0);
        for (int i = 0; i < 4 && Combat()->GetTargetCursor() < tSlot; i++) Tap(SDL_SCANCODE_LEFT);
        for (int i = 0; i < 4 && Combat()->GetTargetCursor() > tSlot; i++) Tap(SDL_SCANCODE_RIGHT);
        ASSERT_EQ(Combat()->GetTargetCursor(), tSlot);
    }
    // The second of the Skills from the panel that is up: the skills cell, the second
    // entry in its list, then the target the cursor first offers.
    void UseTheSecondSkill()
    {
        ChooseSkill(1);
        Tap(SDL_SCANCODE_Z);
        Tick(5);
    }
    // The skills cell opened and the skill of the given row chosen, its targets not yet.
    void ChooseSkill(int pRow)
    {
        MoveCursorTo(1);
        Tap(SDL_SCANCODE_Z);
        Tick(5);
        MoveCursorTo(pRow);
        Tap(SDL_SCANCODE_Z);
        Tick(5);
    }
    // Radavidovi's Rally from her panel: the skills cell, Rally in its list, then the
    // party as its target.
    void UseRally() { UseTheSecondSkill(); }
    // Every foe of the fight at 5000 health of 5000, so that it outlasts the test's turns.
    void MakeTheFoesLast()
    {
        for (BirchLinkedListEntry* rEntry = Combat()->GetEnemyList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            AdventureCombatEntity* rEnemy = static_cast<AdventureCombatEntity*>(rEntry->rData);
            rEnemy->SetHealthMax(5000);
            rEnemy->SetHealth(5000);
        }
    }
    // Every party turn an attack until the fight is won, then ticks until the victory
    // screen has just counted everything in by itself.
    void WinToTheCountsEnd()
    {
        for (int tTurns = 0; tTurns < 60 && WaitForPlayer(); tTurns++) AttackTheFirstTarget();
        ASSERT_TRUE(Combat()->IsCombatEnding() && Combat()->IsVictory());
        for (int i = 0; i < 3000 && InCombat() && Combat()->GetEndingStage() < 10; i++) Tick();
        ASSERT_EQ(Combat()->GetEndingStage(), 10);
    }
    // The same, then the moment the counted-in screen waits before a key goes on.
    void WinToTheCountedVictory()
    {
        ASSERT_NO_FATAL_FAILURE(WinToTheCountsEnd());
        Tick(30);
        ASSERT_EQ(Combat()->GetEndingStage(), 10);
    }
    // Ticks until a party member's panel is up; null when the combat ended or closed first.
    AdventureCombatEntity* WaitForPlayer()
    {
        AdventureCombatEntity* rUp = nullptr;
        for (int i = 0; i < 3000 && InCombat() && !Combat()->IsCombatEnding() && !(rUp = PlayerUp()); i++) Tick();
        return rUp;
    }
    // Attack on the first target: the turn of a member the test does not look at.
    void AttackTheFirstTarget()
    {
        MoveCursorTo(0);
        Tap(SDL_SCANCODE_Z);
        Tick(5);
        Tap(SDL_SCANCODE_Z);
        Tick(5);
    }
    // Zev at his turn; every other member's turn before it is an attack. Null when the
    // fight ended first.
    AdventureCombatEntity* ZevUp() { return MemberUp("Zev"); }
    // The named member at their turn, every other member's turn before it an attack.
    AdventureCombatEntity* MemberUp(const char* pName)
    {
        for (int tTurns = 0; tTurns < 20; tTurns++) {
            AdventureCombatEntity* rUp = WaitForPlayer();
            if (!rUp) return nullptr;
            if (std::strcmp(rUp->GetName(), pName) == 0) return rUp;
            AttackTheFirstTarget();
        }
        return nullptr;
    }
    // Zev at his next turn after he used Riposte from his Skills, which now cool down.
    AdventureCombatEntity* ZevWithHisSkillsCooling()
    {
        if (!ZevUp()) return nullptr;
        MoveCursorTo(1);
        Tap(SDL_SCANCODE_Z);
        Tick(5);
        AttackTheFirstTarget();
        return ZevUp();
    }
    static AdventureCombatActionCategory* ActionNamed(AdventureCombatEntity* pEntity, const char* pName)
    {
        for (BirchLinkedListEntry* rEntry = pEntity->GetActionList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            AdventureCombatActionCategory* rAction = static_cast<AdventureCombatActionCategory*>(rEntry->rData);
            if (rAction && rAction->GetName() && std::strcmp(rAction->GetName(), pName) == 0) return rAction;
        }
        return nullptr;
    }
    static CanvasRect PlaceOf(const char* pPath)
    {
        BirchBitmap* rImage = DataLibrary::Fetch()->GetBitmap(pPath);
        if (!rImage) return {};
        const float tX = static_cast<float>(rImage->GetXOffset());
        const float tY = static_cast<float>(rImage->GetYOffset());
        return { tX, tY, tX + static_cast<float>(rImage->GetWidth()), tY + static_cast<float>(rImage->GetHeight()) };
    }
    static CanvasRect Shifted(CanvasRect pRect, float pX, float pY)
    {
        return { pRect.mLeft + pX, pRect.mTop + pY, pRect.mRight + pX, pRect.mBottom + pY };
    }
};

} // namespace ktest
