// A combat on a live adventure level, driven through the engine's own tick with
// pushed SDL key events: the test level hosts the combat screen as the field does
// (the reinforcement pulse, then the combat's tick), the audio manager runs on a
// virtual-time mixer and the sounds and music of every tick are recorded.
#pragma once
#include "adventure/combat/AdventureCombatAction.h"
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/combat/CombatDisplayPack.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/inventory/AdventureInventory.h"
#include "core/base/Common.h"
#include "menus/MenuTestFixture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace ktest {

class CombatHostLevel : public AdventureLevel
{
public:
    void Update() override
    {
        if (IsPulsing()) {
            if (++mPulseTicks >= 120) SetReinforcementPulseMode(false);
            return;
        }
        mPulseTicks = 0;
        AdventureCombatUI* rCombat = AdventureCombatUI::Fetch();
        if (rCombat && rCombat->IsVisible()) {
            rCombat->Update();
            if (rCombat->StopsUpdate()) return;
        }
        mFieldTicks++;
    }
    int mPulseTicks = 0;
    int mFieldTicks = 0;
};

class CombatRunTest : public MenuTest
{
protected:
    static constexpr int cxUp = 82;
    static constexpr int cxDown = 81;
    static constexpr int cxLeft = 80;
    static constexpr int cxRight = 79;
    static constexpr int cxActivate = 29;
    static constexpr int cxCancel = 27;
    static constexpr int cxF1 = 58;

    void SetUp() override
    {
        mWithResources = false;
        MenuTest::SetUp();
        AdventureCombatUI::ResetCombatStatics();
        for (const char* rCue : { "Menu|Failed", "Combat|Stunned", "Combat|MonsterDie" }) {
            AudioPackage* tPackage = new AudioPackage();
            tPackage->LoadSample(mDir.File("cue.wav").c_str());
            mAudio->RegisterSound(rCue, tPackage);
        }
        for (const char* rSong : { "BattleTheme", "CombatVictory", "DesolateShort", "FieldSong" }) {
            AudioPackage* tPackage = new AudioPackage();
            tPackage->LoadSample(mDir.File("cue.wav").c_str());
            mAudio->RegisterMusic(rSong, tPackage);
        }
        // A font without glyphs: numbers and combat texts play without drawing.
        mLibrary->RegisterFont("Combat Test Font", new BirchFont(), "None");
        mLibrary->RegisterFontAlias("Combat Test Font", "Adventure Combat Damage");
        ResetString(AdventureLevel::xLevelMusic, "FieldSong");
        mLevel = new CombatHostLevel();
        mMaps->ReceiveLevel(mLevel);
        mCombat = mMaps->GetAdventureCombatUI();
        mInventory = mMaps->GetAdventureInventory();
        srand(1);
    }
    void TearDown() override
    {
        AdventureCombatUI::ResetCombatStatics();
        ResetString(AdventureLevel::xLevelMusic, nullptr);
        ResetString(AdventureLevel::xItemListPath, nullptr);
        MenuTest::TearDown();
    }

    // One logic tick, then the frame hook (when a test set one), as the main loop draws after a tick.
    void Tick()
    {
        MenuTest::Tick();
        if (mFrameHook) mFrameHook();
    }

    std::string Script(const std::string& pName, const std::string& pBody) { return mScripts.Write(pName, pBody); }
    void Run(const std::string& pPath) { mLua->ExecuteLuaFile(pPath.c_str()); }
    std::string Global(const char* pName)
    {
        lua_State* L = mLua->GetLuaState();
        lua_getglobal(L, pName);
        const char* tText = lua_tostring(L, -1);
        std::string tResult = tText ? tText : "";
        lua_pop(L, 1);
        return tResult;
    }

    // One tick; the sounds that started in it, in cue order, and the music playing after it.
    std::vector<std::string> TickSounds(const std::vector<const char*>& pCues)
    {
        Tick();
        std::vector<std::string> tStarted;
        for (const char* rCue : pCues) {
            AudioPackage* rPack = mAudio->GetSoundPack(rCue);
            if (rPack && rPack->IsPlaying()) tStarted.push_back(rCue);
        }
        std::vector<float> tBuffer(2 * 4410);
        mMixer.Render(tBuffer.data(), 4410);
        return tStarted;
    }
    std::string PlayingMusic() const
    {
        AudioPackage* rPlaying = mAudio->GetPlayingMusic();
        for (const char* rSong : { "BattleTheme", "CombatVictory", "DesolateShort", "FieldSong" }) {
            if (rPlaying && rPlaying == mAudio->GetMusicPack(rSong)) return rSong;
        }
        return rPlaying ? "Other" : "None";
    }
    // A press and the tick that sees it, then a quiet tick so the key is up again.
    std::vector<std::string> PressKey(int pScancode)
    {
        Key(pScancode);
        std::vector<std::string> tCues = TickSounds({ "Menu|ChangeHighlight", "Menu|Select", "Menu|Failed" });
        Tick();
        return tCues;
    }
    // Ticks until the acting party member's grid takes input (or the limit runs out).
    bool WaitForPlayer(int pLimit = 2000)
    {
        for (int i = 0; i < pLimit; i++) {
            if (!mCombat->IsVisible()) return false;
            if (IsPlayerUp()) return true;
            Tick();
        }
        return false;
    }
    bool IsPlayerUp() const
    {
        if (!mCombat->IsVisible() || mCombat->IsCombatEnding() || mCombat->IsAnythingAnimating()) return false;
        BirchLinkedListEntry* rHead = mCombat->GetTurnOrder()->GetHeadEntry();
        if (!rHead || !rHead->rData) return false;
        AdventureCombatEntity* rEntity = static_cast<CombatDisplayPack*>(rHead->rData)->rEntity;
        return rEntity && !rEntity->GetAIPath() && rEntity->GetTurnStartFlag() && !rEntity->GetActionFlag() &&
               mCombat->GetTurnPhase() == 1;
    }

    TempDir mScripts;
    std::function<void()> mFrameHook;
    CombatHostLevel* mLevel = nullptr;
    AdventureCombatUI* mCombat = nullptr;
    AdventureInventory* mInventory = nullptr;
    ValueGuard<char*> mLevelMusicGuard{AdventureLevel::xLevelMusic, nullptr};
    ValueGuard<char*> mItemListGuard{AdventureLevel::xItemListPath, nullptr};
    ValueGuard<bool> mLayeringGuard{AdventureLevel::xIsLayeringMusic, false};
    ValueGuard<int> mTracksGuard{AdventureLevel::xCurrentlyRunningTracks, 0};
    ValueGuard<bool> mMaxIntensityGuard{AdventureLevel::xIsCombatMaxIntensity, false};
    ValueGuard<float> mMandatedGuard{AdventureLevel::xCombatMandatedIntensity, -1.0f};
    ValueGuard<bool> mForceZeroGuard{AdventureLevel::xForceZeroLayerVolume, false};
    ValueGuard<int> mLowTicksGuard{AdventureLevel::xZeroOffIntensityTicks, 0};
};

} // namespace ktest
