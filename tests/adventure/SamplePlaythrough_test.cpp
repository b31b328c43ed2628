// The sample game played through as a player plays it, on a copy of the laid-out data:
// start-up's scripts and the main menu, "Adventure" for a new game, the meadow walked
// down into the cave, a fight there that the hall's other enemy joins, won by keys with
// blows, a rally and poultices (the slash, rally and heal frames all shown), the way
// back up to the meadow's campfire for a rest and a save, the pause menu's way back to
// the title and the save loaded from the main menu's browser. Keys and ticks go through
// SDL's queue to the game's own handlers, and every fourth tick a frame is drawn by the
// game's render handler into a real window; the music plays on a virtual-time mixer.
// Anything the engine reports as missing or failed on standard error on the way fails
// the test.
#include "adventure/NewGameGuard.h"
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/combat/CombatDisplayPack.h"
#include "adventure/combat/CombatFixtures.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"
#include "adventure/inventory/AdventureInventory.h"
#include "adventure/menu/AdventureMenu.h"
#include "boot/GameGear.h"
#include "boot/Startup.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/DebugManager.h"
#include "core/saves/SaveManager.h"
#include "menus/dialogue/WorldDialogue.h"
#include "menus/flex/FlexButton.h"
#include "menus/flex/FlexMenu.h"
#include "platform/audio/AudioMixer.h"
#include "present/display/DisplayManager.h"
#include "present/audio/AudioManager.h"
#include "support/DisplayStaticsGuard.h"
#include "support/SampleGameFixture.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"
#include "world/resets/ResetManager.h"

#include <SDL.h>
#include <algorithm>
#include <boost/filesystem.hpp>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = boost::filesystem;
using ktest::Joined;
using ktest::TroubleLines;

class SamplePlaythrough : public ktest::SampleGameTest
{
protected:
    // The acting party member, once its command grid takes keys; null otherwise.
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
    // Arrow keys until the command cursor stands on a cell of the five-wide grid.
    void CursorTo(int pCell)
    {
        for (int i = 0; i < 10 && Combat()->GetCommandCursor() != pCell; i++) {
            const int tCursor = Combat()->GetCommandCursor();
            if (tCursor / 5 != pCell / 5) Tap(tCursor / 5 > pCell / 5 ? SDL_SCANCODE_UP : SDL_SCANCODE_DOWN);
            else Tap(tCursor % 5 > pCell % 5 ? SDL_SCANCODE_LEFT : SDL_SCANCODE_RIGHT);
        }
    }
    // A turn as a careful player takes it. Radavidovi rallies the party once and mends
    // whoever has fallen below half their health with a poultice (the first and second
    // cells of her remedies); otherwise the member strikes the first enemy.
    void TakeTurn(AdventureCombatEntity* pMember)
    {
        AdventureCombatEntity* rWeakest = nullptr;
        for (int i = 0; i < 2; i++) {
            AdventureCombatEntity* rAlly = Combat()->GetMemberInSlot(i);
            if (!rAlly || !rAlly->CanAct() || rAlly->GetHealth() * 2 >= rAlly->GetHealthMax()) continue;
            if (!rWeakest || rAlly->GetHealth() < rWeakest->GetHealth()) rWeakest = rAlly;
        }
        const bool tHealer = !strcmp(pMember->GetName(), "Radavidovi");
        if (tHealer && (rWeakest || !mRallied)) {
            CursorTo(1);
            Tap(SDL_SCANCODE_Z);
            CursorTo(rWeakest ? 0 : 1);
            Tap(SDL_SCANCODE_Z);
            if (rWeakest) {
                // Allies are listed from the user outwards; "Left" steps along them.
                const int tSlot = Combat()->GetTargetList()->GetSlotOfElementByPtr(rWeakest);
                for (int i = 0; i < 4 && Combat()->GetTargetCursor() < tSlot; i++) Tap(SDL_SCANCODE_LEFT);
                mHealed = true;
            } else {
                mRallied = true;
            }
            Tap(SDL_SCANCODE_Z);
            return;
        }
        CursorTo(0);
        Tap(SDL_SCANCODE_Z);
        Tap(SDL_SCANCODE_Z);
    }
    bool mRallied = false;
    bool mHealed = false;
};

TEST_F(SamplePlaythrough, FromTheMainMenuThroughAFightARestASaveAndALoadWithNothingMissing)
{
    mCapture.emplace();

    // Start-up: the main menu fades in; a key ends its intro, "Down" picks "Adventure".
    Boot();
    FlexMenu* rMain = MainMenu();
    ASSERT_NE(rMain, nullptr);
    Tick(5);
    Tap(SDL_SCANCODE_RETURN);
    ASSERT_FALSE(rMain->IsIntroRunning());
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_RETURN);
    Tick(2);

    // A new game on the meadow: the party of three, the sage on its post.
    AdventureLevel* rMeadow = Level();
    ASSERT_NE(rMeadow, nullptr);
    EXPECT_STREQ(rMeadow->GetName(), "Meadow");
    EXPECT_EQ(mMaps->GetMenuStackHead(), nullptr);
    TilemapActor* rSage = Actor("Sage");
    ASSERT_NE(rSage, nullptr);
    EXPECT_NE(rSage->ResolveFrame(), nullptr) << "the sage is drawn";
    Tick(60);

    // East along the path to the gap in the south wall, and down into the cave.
    ASSERT_TRUE(WalkTowards(150.0f, 56.0f)) << Where();
    ASSERT_TRUE(WalkOffTheMap(SDL_SCANCODE_DOWN));
    AdventureLevel* rCave = Level();
    ASSERT_NE(rCave, nullptr);
    ASSERT_STREQ(rCave->GetName(), "Cave");
    TilemapActor* rWasp = Actor("Cave Wasp");
    TilemapActor* rGolem = Actor("Cave Golem");
    ASSERT_TRUE(rWasp && rGolem);

    // Down the entrance chamber below its chest, through the gap in the rock wall into the
    // hall, then at the wasp; the golem on its round is near enough to join the fight.
    ASSERT_TRUE(WalkTowards(112.0f, 106.0f)) << Where();
    ASSERT_TRUE(WalkTowards(176.0f, 106.0f)) << Where();
    for (int i = 0; i < 40 && !InCombat(); i++) WalkTowards(rWasp->GetWorldX(), rWasp->GetWorldY(), 20);
    SetKeys({});
    ASSERT_TRUE(InCombat());
    EXPECT_EQ(Combat()->GetWorldReferenceCount(), 2) << "the wasp and, coming later, the golem";

    // Every party turn by keys, as a careful player takes it; once the combat ends, a key
    // now and then moves the victory screen on.
    int tMostEnemies = 0;
    bool tWon = false;
    for (int i = 0; i < 30000 && InCombat(); i++) {
        tMostEnemies = std::max(tMostEnemies, Combat()->GetEnemyList()->GetListSize());
        if (Combat()->IsCombatEnding()) {
            tWon = Combat()->IsVictory();
            if (i % 20 == 0) Tap(SDL_SCANCODE_Z);
            else Tick();
        } else if (AdventureCombatEntity* rMember = PlayerUp()) {
            TakeTurn(rMember);
        } else {
            Tick();
        }
    }
    ASSERT_FALSE(InCombat());
    ASSERT_TRUE(tWon);
    EXPECT_TRUE(mRallied) << "the rally's frames were shown";
    EXPECT_TRUE(mHealed) << "a poultice's frames were shown";
    EXPECT_GT(tMostEnemies, 2) << "the golem's party came to the wasps' aid";
    EXPECT_EQ(rCave->GetDestroyedEnemyCount(), 2);
    Tick(60);

    // Back up through the gap in the top wall to the meadow, and west along its bottom
    // row to the campfire.
    ASSERT_TRUE(WalkTowards(150.0f, 90.0f)) << Where();
    ASSERT_TRUE(WalkTowards(72.0f, 40.0f)) << Where();
    ASSERT_TRUE(WalkTowards(72.0f, 24.0f)) << Where();
    ASSERT_TRUE(WalkOffTheMap(SDL_SCANCODE_UP));
    ASSERT_NE(Level(), nullptr);
    ASSERT_STREQ(Level()->GetName(), "Meadow");
    rMeadow = Level();
    ASSERT_NE(Leader(), nullptr);
    // The party came along and no second one was made.
    EXPECT_EQ(rMeadow->LocateFollowingActor(0), Actor("Radavidovi"));
    EXPECT_EQ(rMeadow->LocateFollowingActor(1), nullptr);
    int tNamedZev = 0;
    for (BirchLinkedListEntry* rEntry = mEntities->GetEntityList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        if (!strcmp(rEntry->rName, "Zev")) tNamedZev++;
    }
    EXPECT_EQ(tNamedZev, 1);
    AdventureMenu* rMenu = rMeadow->GetMenu();
    ASSERT_NE(rMenu, nullptr);
    ASSERT_TRUE(WalkTowards(Leader()->GetWorldX(), 104.0f));
    SetKeys({ SDL_SCANCODE_LEFT });
    for (int i = 0; i < 200 && Leader()->GetWorldX() > 66.0f; i++) Tick();
    Tick(10);
    SetKeys({});
    Tap(SDL_SCANCODE_Z);
    ASSERT_TRUE(rMenu->IsCampfireMode()) << Where();
    Tick(10);

    // A rest by the fire: everyone's health comes back, and a word on it is read through.
    AdventureCombatEntity* rZev = Combat()->GetPartyMemberS("Zev");
    ASSERT_NE(rZev, nullptr);
    Tap(SDL_SCANCODE_Z);
    ASSERT_TRUE(rMeadow->IsResting());
    bool tReadTheWord = false;
    for (int i = 0; i < 600 && rMeadow->IsResting(); i++) {
        const bool tShown = WorldDialogue::Fetch()->IsVisible();
        tReadTheWord = tReadTheWord || tShown;
        if (tShown && i % 20 == 0) Tap(SDL_SCANCODE_Z);
        else Tick();
    }
    EXPECT_TRUE(tReadTheWord);
    EXPECT_FALSE(rMeadow->IsResting());
    EXPECT_EQ(rZev->GetHealth(), rZev->GetHealthMax());
    Tick(10);

    // Sitting down again to save: a new file with the note offered.
    if (!rMenu->IsVisible()) {
        Tap(SDL_SCANCODE_Z);
        ASSERT_TRUE(rMenu->IsCampfireMode());
        Tick(10);
    }
    const int32_t tPlatina = AdventureInventory::Fetch()->GetPlatina();
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_Z);
    ASSERT_TRUE(rMenu->IsFileSelectionActive());
    Tap(SDL_SCANCODE_Z);
    ASSERT_TRUE(rMenu->IsNoteEntryOpen());
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(rMenu->IsVisible());
    std::set<std::string> tNewSaves = SaveFiles();
    for (const std::string& rName : mSamplesSaves) tNewSaves.erase(rName);
    ASSERT_EQ(tNewSaves.size(), 1u);
    const std::string tSave = (mGame / "Saves" / *tNewSaves.begin()).string();
    Tick(10);

    // The pause menu's "Quit", to the title, confirmed: the main menu comes back.
    ASSERT_NO_FATAL_FAILURE(EndTheAdventureToTheTitle());
    // "Load Game" opens the browser; the new save's row loads it.
    ASSERT_NO_FATAL_FAILURE(LoadFromTheTitle(tSave));

    // The game goes on where it was saved, with what the party had.
    AdventureLevel* rLoaded = Level();
    ASSERT_NE(rLoaded, nullptr);
    EXPECT_STREQ(rLoaded->GetName(), "Meadow");
    EXPECT_EQ(AdventureInventory::Fetch()->GetPlatina(), tPlatina);
    Tick(60);

    const std::string tPrinted = mCapture->Stop();
    mCapture.reset();
    EXPECT_NE(tPrinted.find("ZLaunch.lua: new game\n"), std::string::npos) << tPrinted;
    EXPECT_NE(tPrinted.find("Combat won: "), std::string::npos) << tPrinted;
    EXPECT_NE(tPrinted.find("ZLaunch.lua: load "), std::string::npos) << tPrinted;
    EXPECT_EQ(Joined(TroubleLines(tPrinted)), "");
}

// Each play mode's button of the main menu, chosen by keys as a player chooses it: its
// sample starts and runs for a few seconds of ticks and frames, Return pressed now and
// then to move past title screens, with nothing reported missing or failed.
class SampleModeStart : public SamplePlaythrough, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(SampleModeStart, StartsFromTheMainMenuWithNothingMissing)
{
    mCapture.emplace();
    Boot();
    FlexMenu* rMain = MainMenu();
    ASSERT_NE(rMain, nullptr);
    Tick(5);
    Tap(SDL_SCANCODE_RETURN);
    ASSERT_FALSE(rMain->IsIntroRunning());
    int tSlot = -1;
    for (int i = 0; rMain->GetButtonI(i); i++) {
        if (!strcmp(rMain->GetButtonI(i)->GetName(), GetParam())) tSlot = i;
    }
    ASSERT_GE(tSlot, 0) << GetParam();
    for (int i = 0; i <= tSlot; i++) Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_RETURN);
    for (int i = 0; i < 6; i++) {
        Tick(60);
        Tap(SDL_SCANCODE_RETURN);
    }
    Tick(60);

    const std::string tPrinted = mCapture->Stop();
    mCapture.reset();
    EXPECT_EQ(Joined(TroubleLines(tPrinted)), "");
}

INSTANTIATE_TEST_SUITE_P(Modes, SampleModeStart,
                         ::testing::Values("Sphere Grid", "Text Adventure", "Room Graph", "Dungeon Generator",
                                           "First Person", "Visual Novel"));

} // namespace
