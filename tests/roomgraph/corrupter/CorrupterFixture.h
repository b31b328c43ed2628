// A corrupter-menu test bed: the room-graph world with the corrupter's fonts (the
// room-graph test font, every character 10 pixels wide) and a border image without
// a texture, an active level whose corrupter menu the test drives tick by tick
// through the built-in controls, an audio manager whose two menu sounds show
// whether they were played, and every class-wide list and value the menu and its
// records keep put back afterwards.
#pragma once
#include "core/base/DataList.h"
#include "firstperson/level/VisualLevel.h"
#include "platform/audio/AudioFixtures.h"
#include "present/audio/AudioManager.h"
#include "present/audio/AudioPackage.h"
#include "present/input/ControlManager.h"
#include "roomgraph/RoomGraphFixture.h"
#include "roomgraph/corrupter/CorrupterMenu.h"
#include "roomgraph/corrupter/MagicPack.h"
#include "roomgraph/corrupter/PerkPack.h"
#include "roomgraph/corrupter/SummonPack.h"
#include "roomgraph/corrupter/TransformPack.h"
#include "support/StaticGuards.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace ktest {

class CorrupterTest : public RoomGraphTest
{
protected:
    void SetUp() override
    {
        RoomGraphTest::SetUp();
        CorrupterMenu::HookToLuaState(L());
        MagicPack::HookToLuaState(L());
        PerkPack::HookToLuaState(L());
        TransformPack::HookToLuaState(L());
        AudioManager::HookToLuaState(L());
        AudioPackage::HookToLuaState(L());
        DataList::HookToLuaState(L());
        if (mWithAssets) {
            mLibrary->RegisterFontAlias("Classic Level Main", "Corrupter Menu Main");
            mLibrary->RegisterFontAlias("Classic Level Small", "Corrupter Menu Small");
            mLibrary->AddPath("Root/Images/GUI/3DUI/");
            mLibrary->RegisterPointer("Root/Images/GUI/3DUI/CardBorder", new BirchBitmap(), BirchBitmap::DeleteThis);
        }

        mControls = new ControlManager();
        mControls->SetupControls();
        Global::Shared()->gControlManager = mControls;
        ASSERT_TRUE(WriteIndexWav(mWorkDir.File("beep.wav"), 441));
        mAudio = std::make_unique<AudioManager>(&mMixer);
        Global::Shared()->gAudioManager = mAudio.get();
        for (const char* rName : { "Menu|ChangeHighlight", "Menu|Select" }) {
            ASSERT_TRUE(Run("AudioManager_Register(\"" + std::string(rName) + "\", \"AsSound\", \"AsSample\", \"" +
                            mWorkDir.File("beep.wav") + "\")"));
        }
        mLevel = ActiveLevel();
        mMenu = mLevel->GetCorrupterMenu();
        // The mouse rests off every button until a test moves it.
        MoveMouse(1300, 400);
    }
    void TearDown() override
    {
        mMaps->ReceiveLevel(nullptr);
        Global::Shared()->gAudioManager = nullptr;
        mAudio.reset();
        Global::Shared()->gControlManager = nullptr;
        delete mControls;
        RoomGraphTest::TearDown();
    }

    // One logic tick of the map manager with the input of this tick.
    void Tick()
    {
        mControls->Update(false, false);
        mMaps->Update();
        mControls->PostUpdate();
    }
    void MoveMouse(int pX, int pY) { mControls->SetMouseCoordsByCanvas(pX, pY, -700); }
    // A button pressed in one tick and released in the next; 1 left, 3 right.
    void Click(int pX, int pY, int pButton = 1)
    {
        MoveMouse(pX, pY);
        mControls->InformOfPress(-2, pButton, -2);
        Tick();
        mControls->InformOfRelease(-2, pButton, -2);
        Tick();
    }
    void RightClick(int pX, int pY) { Click(pX, pY, 3); }
    void ClickIn(const TwoDimensionReal& pRect, int pButton = 1)
    {
        Click(static_cast<int>(pRect.mLft) + 2, static_cast<int>(pRect.mTop) + 2, pButton);
    }
    // The menu shown on the tab, as the level's button does it.
    void Open(int pMode)
    {
        mMenu->SetVisibility(true);
        mMenu->SetToStatusMode();
        if (pMode != CorrupterMenu::cxModeStatus) ClickIn(mMenu->GetTabRect(pMode));
        ASSERT_EQ(mMenu->GetMode(), pMode);
        Silence();
    }

    // Whether the sound was played since the last call, which lets every sound end.
    bool Played(const char* pName)
    {
        AudioPackage* rPackage = mAudio->GetSoundPack(pName);
        const bool tPlayed = rPackage && rPackage->IsPlaying();
        Silence();
        return tPlayed;
    }
    // Samples cannot be stopped: the mixer runs on past their end instead.
    void Silence()
    {
        std::vector<float> tOut(2 * 4096);
        mMixer.Render(tOut.data(), 4096);
    }

    // A player actor with statistics, registered with the entity manager.
    Actor* AddPlayer()
    {
        Actor* tActor = AddActor("Player");
        tActor->SetPlayerControlled(true);
        return tActor;
    }
    Actor* AddActor(const char* pName, const char* pOrders = nullptr)
    {
        Actor* tActor = new Actor();
        tActor->SetName(pName);
        if (pOrders) tActor->GetDataList()->DefineEntryS("sMonsterCommand", pOrders);
        mEntities->RegisterPointer(pName, tActor, RootObject::DeleteThis);
        return tActor;
    }

    // Runs a chunk that must succeed.
    void Lua(const std::string& pCode) { ASSERT_TRUE(Run(pCode)) << pCode; }
    // A spell script that logs every run into gLog ("check,kind;" or "3;") and
    // answers "Can Target" while gAllow is true.
    std::string SpellScript()
    {
        return Script("Spell.lua",
                                     "local n = LM_GetNumOfArgs()\n"
                                     "local s = tostring(math.floor(tonumber(LM_GetScriptArgument(0))))\n"
                                     "if n > 1 then s = s .. ',' .. math.floor(tonumber(LM_GetScriptArgument(1))) end\n"
                                     "gLog = (gLog or '') .. s .. ';'\n"
                                     "if gAllow then Magic_SetProperty('Can Target') end\n");
    }
    // A spell created through the scripts, with its properties as Lua arguments.
    void AddSpell(const std::string& pName, int pCost, int pFlags, bool pFromMenu,
                  const std::string& pDescription = "")
    {
        Lua("Magic_CreateSpell('" + pName + "')\n Magic_SetProperty('Script', '" + SpellScript() +
               "')\n Magic_SetProperty('Cost', " + std::to_string(pCost) +
               ")\n Magic_SetProperty('Context Target Flags', " + std::to_string(pFlags) +
               ")\n Magic_SetProperty('Cast From Menu', " + (pFromMenu ? "true" : "false") +
               ")\n Magic_SetProperty('Description', '" + pDescription + "')\nDL_PopActiveEntity()");
    }

    bool mWithAssets = true;
    ValueGuard<int> mMPGuard{CorrupterMenu::xPlayerMP, 0};
    StaticStringGuard mOrdersGuard{CorrupterMenu::xStandingOrders};
    StaticListGuard mSummonGuard{CorrupterMenu::xSummonPackList};
    StaticListGuard mOrdersHelpGuard{CorrupterMenu::xOrdersHelpList};
    StaticListGuard mSpellGuard{MagicPack::xMagicList};
    StaticListGuard mPerkGuard{PerkPack::xPerkList};
    StaticListGuard mTransformGuard{TransformPack::xTransformationList};
    ValueGuard<bool> mVerdictGuard{MagicPack::xCanTargetThis, false};
    ValueGuard<RootObject*> mTargetGuard{MagicPack::xrTargetObject, nullptr};
    ValueGuard<KestrelColor> mTextColorGuard{VisualLevel::xTextColor};
    ValueGuard<ControlManager*> mControlsGuard{Global::Shared()->gControlManager};
    ValueGuard<AudioManager*> mAudioGuard{Global::Shared()->gAudioManager};
    ValueGuard<bool> mBlockAll{AudioManager::xBlockAllAudio, false};
    ValueGuard<bool> mBlockSound{AudioManager::xBlockSound, false};
    ValueGuard<float> mSoundVolume{AudioManager::xSoundVolume, 1.0f};
    AudioMixer mMixer;
    std::unique_ptr<AudioManager> mAudio;
    ControlManager* mControls = nullptr;
    MirefellLevel* mLevel = nullptr;
    CorrupterMenu* mMenu = nullptr;
};

} // namespace ktest
