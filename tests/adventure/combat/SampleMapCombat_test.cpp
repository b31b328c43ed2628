// A combat in the sample game played by keyboard alone, as under the real executable:
// the new game's party on the meadow, key events through the engine's input and tick,
// the sample music on a virtual-time mixer. The party walks into the golem of the east
// meadow, fights it to the end and stands on the field again with its rewards.
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/combat/CombatDisplayPack.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"
#include "adventure/inventory/AdventureInventory.h"
#include "adventure/menu/AdventureMenu.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/MemoryManager.h"
#include "present/audio/AudioManager.h"
#include "present/audio/AudioPackage.h"
#include "support/SampleMapFixture.h"
#include "support/StderrCapture.h"
#include "support/ValueGuard.h"

#include <SDL.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

class SampleMapCombat : public ktest::SampleMapTest
{
protected:
    void SetUp() override
    {
        SampleMapTest::SetUp();
        mAudio = std::make_unique<AudioManager>(&mMixer);
        rGlobal->gAudioManager = mAudio.get();
        memcpy(mSavedTable, AdventureCombatEntity::xExperienceTable, sizeof(mSavedTable));
        AdventureCombatUI::ResetCombatStatics();
        srand(6);
        ktest::StderrCapture tCapture;
        mLua->ExecuteLuaFile("Data/Scripts/Audio/RegisterAudio.lua");
        mLua->ExecuteLuaFile("Data/Adventure/NewGame.lua");
        mLua->ExecuteLuaFile("Data/Maps/Meadow/Constructor.lua");
        tCapture.Stop();
    }
    void TearDown() override
    {
        SetKeys({});
        MemoryManager::xGarbageList->ClearList();
        SampleMapTest::TearDown();
        AdventureCombatUI::ResetCombatStatics();
        ResetString(AdventureLevel::xItemListPath, nullptr);
        ResetString(AdventureMenu::xGemcutterResolveScript, nullptr);
        AdventureMenu::ClearGemAdjectiveList();
        memcpy(AdventureCombatEntity::xExperienceTable, mSavedTable, sizeof(mSavedTable));
        rGlobal->gAudioManager = nullptr;
        mAudio.reset();
    }

    // Holds exactly these keys down.
    void SetKeys(const std::set<SDL_Scancode>& pKeys)
    {
        for (SDL_Scancode tKey : mHeld) {
            if (!pKeys.count(tKey)) Key(false, tKey);
        }
        for (SDL_Scancode tKey : pKeys) {
            if (!mHeld.count(tKey)) Key(true, tKey);
        }
        mHeld = pKeys;
    }
    // One tick with the key down, one with it up.
    void Tap(SDL_Scancode pKey)
    {
        SetKeys({ pKey });
        Tick();
        SetKeys({});
        Tick();
    }
    // A logic tick, then a tenth of a second of the mixer, so fades and loops move on.
    void Tick()
    {
        Ticks(1);
        std::vector<float> tBuffer(2 * 735);
        mMixer.Render(tBuffer.data(), 735);
    }
    // Arrow keys towards a point until the leader stands within a few pixels of it, or a
    // combat opens; false when neither happened in time. The keys stay held for the next
    // walk: a key let go and pressed again within one tick reads as up for that tick.
    bool WalkTowards(TilemapActor* pLeader, float pX, float pY, int pLimit = 400)
    {
        for (int i = 0; i < pLimit; i++) {
            const float tDX = pX - pLeader->GetWorldX();
            const float tDY = pY - pLeader->GetWorldY();
            if ((std::fabs(tDX) < 3.0f && std::fabs(tDY) < 3.0f) || Combat()->IsVisible()) return true;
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
    // Along the path, down past the lever and through the gap into the east meadow, then
    // straight at the golem, wherever its wandering took it; true once a combat is open.
    bool WalkIntoTheGolem()
    {
        TilemapActor* rLeader = Actor("Zev");
        TilemapActor* rGolem = Actor("Meadow Golem");
        if (!rLeader || !rGolem) return false;
        const float tWay[3][2] = { { 150.0f, 56.0f }, { 150.0f, 100.0f }, { 210.0f, 100.0f } };
        bool tArrived = true;
        for (const auto& rPoint : tWay) tArrived = tArrived && WalkTowards(rLeader, rPoint[0], rPoint[1]);
        EXPECT_FALSE(Combat()->IsVisible()) << "the golem stays in its own meadow";
        for (int i = 0; i < 20 && tArrived && !Combat()->IsVisible(); i++) {
            WalkTowards(rLeader, rGolem->GetWorldX(), rGolem->GetWorldY(), 30);
        }
        SetKeys({});
        return Combat()->IsVisible();
    }
    // The acting party member's command grid takes keys.
    bool IsPlayerUp()
    {
        AdventureCombatUI* rCombat = Combat();
        if (!rCombat->IsVisible() || rCombat->IsCombatEnding() || rCombat->IsAnythingAnimating()) return false;
        BirchLinkedListEntry* rHead = rCombat->GetTurnOrder()->GetHeadEntry();
        if (!rHead || !rHead->rData) return false;
        AdventureCombatEntity* rEntity = static_cast<CombatDisplayPack*>(rHead->rData)->rEntity;
        return rEntity && !rEntity->GetAIPath() && rEntity->GetTurnStartFlag() && !rEntity->GetActionFlag() &&
               rCombat->GetTurnPhase() == 1;
    }
    std::string PlayingMusic()
    {
        AudioPackage* rPlaying = mAudio->GetPlayingMusic();
        for (const char* rName : { "BattleTheme", "CombatVictory", "DesolateShort" }) {
            if (rPlaying && rPlaying == mAudio->GetMusicPack(rName)) return rName;
        }
        return rPlaying ? "Other" : "None";
    }
    AdventureCombatUI* Combat() { return AdventureCombatUI::Fetch(); }

    int32_t mSavedTable[AdventureCombatEntity::cxMaxLevel] = {};
    std::set<SDL_Scancode> mHeld;
    ktest::ValueGuard<AudioManager*> mAudioGuard{rGlobal->gAudioManager};
    ktest::ValueGuard<bool> mBlockAll{AudioManager::xBlockAllAudio, false};
    ktest::ValueGuard<bool> mBlockMusic{AudioManager::xBlockMusic, false};
    ktest::ValueGuard<bool> mBlockSound{AudioManager::xBlockSound, false};
    ktest::ValueGuard<char*> mItemPathGuard{AdventureLevel::xItemListPath, nullptr};
    ktest::ValueGuard<char*> mGemPathGuard{AdventureMenu::xGemcutterResolveScript, nullptr};
    // The new game names the enemies' party scripts; the fixture's reset frees the name.
    ktest::ValueGuard<char*> mEnemyPathGuard{TilemapActor::xEnemyCreationPath, nullptr};
    AudioMixer mMixer;
    std::unique_ptr<AudioManager> mAudio;
};

TEST_F(SampleMapCombat, WalkingIntoTheGolemOpensACombatWonByKeysAndTheFieldRunsAgain)
{
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    TilemapActor* rLeader = Actor("Zev");
    TilemapActor* rGolem = Actor("Meadow Golem");
    ASSERT_TRUE(rLevel && rLeader && rGolem);
    EXPECT_TRUE(rGolem->IsEnemy("Any"));
    AdventureInventory* rInventory = AdventureInventory::Fetch();
    const int32_t tPlatina = rInventory->GetPlatina();
    AdventureCombatEntity* rZev = Combat()->GetPartyMemberS("Zev");
    ASSERT_NE(rZev, nullptr);
    const int32_t tZevXP = rZev->GetXP();
    const int tFlakes = rInventory->GetCraftingCount(1);

    // Start-up does not run here, so the combat screen's art (written by combatart at build
    // time, taken out by start-up's loader) is not in the library and its misses are printed;
    // the capture keeps them out of the output and holds the scripts' reports.
    ktest::StderrCapture tCapture;
    ASSERT_TRUE(WalkIntoTheGolem());
    EXPECT_EQ(Combat()->GetEnemyList()->GetListSize(), 2) << "the golem's party: a golem and a wasp";
    EXPECT_EQ(PlayingMusic(), "BattleTheme");
    const bool tFirstStrike = Combat()->PlayerGetsInitiativeBonus();

    // Every party turn: "Activate" opens the attack, "Activate" strikes the first target.
    // Once the combat ends, a key now and then moves the victory screen on.
    int tPartyTurns = 0;
    bool tWon = false;
    bool tHeardVictory = false;
    std::vector<std::string> tDrops;
    for (int i = 0; i < 20000 && Combat()->IsVisible(); i++) {
        if (Combat()->IsCombatEnding()) {
            tWon = Combat()->IsVictory();
            if (tDrops.empty()) {
                for (BirchLinkedListEntry* rDrop = Combat()->GetDropNames()->GetHeadEntry(); rDrop; rDrop = rDrop->rNext) {
                    tDrops.push_back(static_cast<const char*>(rDrop->rData));
                }
            }
            tHeardVictory = tHeardVictory || PlayingMusic() == "CombatVictory";
            if (i % 20 == 0) Tap(SDL_SCANCODE_Z);
            else Tick();
        } else if (IsPlayerUp()) {
            tPartyTurns++;
            Tap(SDL_SCANCODE_Z);
            Tap(SDL_SCANCODE_Z);
        } else {
            Tick();
        }
    }
    const std::string tPrinted = tCapture.Stop();
    ASSERT_FALSE(Combat()->IsVisible());
    EXPECT_TRUE(tWon);
    EXPECT_NE(tPrinted.find("Combat won: 2 defeat tags."), std::string::npos) << "the victory script ran";
    EXPECT_TRUE(tHeardVictory);
    EXPECT_GT(tPartyTurns, 2);

    // The rewards: the golem's and the wasp's money and experience; the golem falls on the field.
    EXPECT_EQ(rInventory->GetPlatina(), tPlatina + 40 + 12);
    // A golem that never saw the party coming gives it the first strike and a third more experience.
    EXPECT_EQ(rZev->GetXP(), tZevXP + (tFirstStrike ? 168 : 90 + 35));
    // Whatever the rolls dropped (with this seed, a wasp stinger) is in the pack; adamantite
    // flakes come as crafting material.
    int tNewFlakes = 0;
    for (const std::string& rDrop : tDrops) {
        if (rDrop == "Adamantite Flakes") tNewFlakes++;
        else EXPECT_NE(rInventory->GetItem(rDrop.c_str()), nullptr) << rDrop;
    }
    EXPECT_EQ(rInventory->GetCraftingCount(1), tFlakes + tNewFlakes);
    EXPECT_EQ(rLevel->GetDestroyedEnemyCount(), 1);
    EXPECT_TRUE(rGolem->IsDying());
    Tick();
    for (int i = 0; i < 60 && Actor("Meadow Golem"); i++) Tick();
    EXPECT_EQ(Actor("Meadow Golem"), nullptr);

    // And the party walks on.
    const float tX = rLeader->GetWorldX();
    SetKeys({ SDL_SCANCODE_LEFT });
    for (int i = 0; i < 10; i++) Tick();
    SetKeys({});
    EXPECT_LT(rLeader->GetWorldX(), tX);
}

} // namespace

TEST_F(SampleMapCombat, RetreatChosenByKeysLeavesTheGolemStanding)
{
    TilemapActor* rGolem = Actor("Meadow Golem");
    AdventureInventory* rInventory = AdventureInventory::Fetch();
    const int32_t tPlatina = rInventory->GetPlatina();
    ktest::StderrCapture tCapture;
    ASSERT_TRUE(WalkIntoTheGolem());
    for (int i = 0; i < 2000 && !IsPlayerUp(); i++) Tick();
    ASSERT_TRUE(IsPlayerUp());
    // Retreat is the fourth cell of the grid's bottom row.
    for (SDL_Scancode tKey : { SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_RIGHT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_RIGHT }) {
        Tap(tKey);
    }
    EXPECT_EQ(Combat()->GetCommandCursor(), 13);
    Tap(SDL_SCANCODE_Z);
    EXPECT_TRUE(Combat()->IsRetreat());
    for (int i = 0; i < 200 && Combat()->IsVisible(); i++) Tick();
    const std::string tPrinted = tCapture.Stop();
    EXPECT_FALSE(Combat()->IsVisible());
    EXPECT_NE(tPrinted.find("The party fled the combat."), std::string::npos) << "the retreat script ran";
    EXPECT_EQ(rInventory->GetPlatina(), tPlatina);
    EXPECT_EQ(AdventureLevel::Fetch()->GetDestroyedEnemyCount(), 0);
    EXPECT_FALSE(rGolem->IsDying());
}
