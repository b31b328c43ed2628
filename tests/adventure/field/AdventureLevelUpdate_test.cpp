// The adventure level's tick in stepped logic ticks with key events pushed through
// SDL: the pause menu's cooldown, control lockouts, stamina, the rest sequence, the
// reinforcement pulse, minigames that hold the tick and the catalyst tone.
#include "AdventureLevelFixture.h"
#include "FieldFixture.h"

#include "adventure/field/DoorPackage.h"
#include "adventure/debug/AdventureDebug.h"
#include "adventure/menu/AdventureMenu.h"
#include "core/base/SysVar.h"
#include "minigames/running/RunningMinigame.h"

#include <gtest/gtest.h>
#include <fstream>

namespace {

// A grid level that runs the adventure level's whole tick.
class TickLevel : public ktest::GridLevel
{
public:
    TickLevel() : GridLevel(20, 20) {}
    void Update() override { AdventureLevel::Update(); }
};

// A running minigame that runs until told to stop, then shows for a few ticks.
class HeldMinigame : public RunningMinigame
{
public:
    void Update() override
    {
        mUpdates++;
        if (!IsActive() && mVisibleTicks > 0) mVisibleTicks--;
    }
    bool IsVisible() const override { return mVisibleTicks > 0; }
    void Finish() { Deactivate(); }
    int mUpdates = 0;
    int mVisibleTicks = 2;
};

class AdventureTick : public ktest::FieldControlTest
{
protected:
    void SetUp() override
    {
        FieldControlTest::SetUp();
        mLevel = new TickLevel();
        mMaps->ReceiveLevel(mLevel);
        mPlayer = MakeActor("Mei", 80.0f, 80.0f);
        mLevel->SetControlEntityID(static_cast<unsigned int>(mPlayer->GetID()));
        // The fade-in lets the field run, but the tick that completes it ends early.
        Ticks(25);
    }
    void Ticks(int pCount)
    {
        for (int i = 0; i < pCount; i++) Tick();
    }
    // Down for one tick, up in the next: a tick reads only the first event of a control.
    void Press(SDL_Scancode pKey)
    {
        Key(true, pKey);
        Tick();
        Key(false, pKey);
        Tick();
    }

    ktest::LevelStaticsGuard mStatics;
    TickLevel* mLevel = nullptr;
    TilemapActor* mPlayer = nullptr;
};

TEST_F(AdventureTick, CancelOpensThePauseMenuOnlyAfterTheFirstTick)
{
    // A second level, so that the press meets the first full tick.
    mLevel = new TickLevel();
    mMaps->ReceiveLevel(mLevel);
    EXPECT_EQ(mLevel->GetMenuCooldown(), 1);
    Key(true, SDL_SCANCODE_X);
    Tick();
    Key(false, SDL_SCANCODE_X);
    EXPECT_FALSE(mLevel->GetMenu()->IsVisible());
    Tick();
    EXPECT_FALSE(mLevel->GetMenu()->IsVisible());
    EXPECT_EQ(mLevel->GetMenuCooldown(), 0);

    Press(SDL_SCANCODE_X);
    EXPECT_TRUE(mLevel->GetMenu()->IsVisible());
    EXPECT_TRUE(AdventureLevel::IsWorldStopped());
    EXPECT_FALSE(AdventureLevel::IsWorldStoppedFromCutsceneOnly());
    EXPECT_FALSE(mLevel->IsStaminaBarVisible());
}

TEST_F(AdventureTick, LockoutsHoldTheFieldAndLetterbox)
{
    mLevel->AddLockout("Dialogue");
    const float tStartX = mPlayer->GetWorldX();
    Key(true, SDL_SCANCODE_RIGHT);
    Ticks(30);
    EXPECT_EQ(mLevel->GetLetterboxTimer(), 25);
    EXPECT_EQ(mPlayer->GetWorldX(), tStartX);
    EXPECT_EQ(mLevel->GetStaminaBarTimer(), 0);
    mLevel->RemoveLockout("dialogue");
    EXPECT_TRUE(mLevel->AreControlsLocked());
    mLevel->AddLockout("Cutscene");
    mLevel->RemoveLockout("cLeAr");
    EXPECT_FALSE(mLevel->AreControlsLocked());
    Tick();
    EXPECT_EQ(mLevel->GetLetterboxTimer(), 24);
    EXPECT_GT(mPlayer->GetWorldX(), tStartX);
    Key(false, SDL_SCANCODE_RIGHT);
    mLevel->AddLockout("A");
    mLevel->RemoveLockout("all");
    EXPECT_FALSE(mLevel->AreControlsLocked());
}

TEST_F(AdventureTick, StaminaRestsWalksAndDrains)
{
    mLevel->SetStamina(50.0f);
    Tick();
    EXPECT_FLOAT_EQ(mLevel->GetStamina(), 53.5f); // standing still
    Key(true, SDL_SCANCODE_RIGHT);
    Tick();
    EXPECT_FLOAT_EQ(mLevel->GetStamina(), 54.0f); // walking
    Key(true, SDL_SCANCODE_LSHIFT);
    Tick();
    EXPECT_FLOAT_EQ(mLevel->GetStamina(), 54.5f); // running with nobody chasing
    AdventureLevel::xEntitiesDrainStamina = true;
    Tick();
    EXPECT_FLOAT_EQ(mLevel->GetStamina(), 54.3f);
    EXPECT_FALSE(AdventureLevel::xEntitiesDrainStamina); // the tail clears it

    // Drained below 1.0 the party is exhausted and cannot run until stamina is back at 70.
    mLevel->SetStamina(1.1f);
    AdventureLevel::xEntitiesDrainStamina = true;
    Tick();
    EXPECT_TRUE(mLevel->IsExhausted());
    AdventureLevel::xEntitiesDrainStamina = true;
    Tick();
    EXPECT_FALSE(mPlayer->RanThisTick());
    EXPECT_FLOAT_EQ(mLevel->GetStamina(), 1.4f);
    Key(false, SDL_SCANCODE_RIGHT);
    Key(false, SDL_SCANCODE_LSHIFT);
    float tBefore = 0.0f;
    for (int i = 0; i < 100 && mLevel->IsExhausted(); i++) {
        tBefore = mLevel->GetStamina();
        Tick();
    }
    EXPECT_FALSE(mLevel->IsExhausted());
    EXPECT_LT(tBefore, 70.0f);
    EXPECT_GE(mLevel->GetStamina(), 70.0f);
    mLevel->SetStamina(99.0f);
    Tick();
    EXPECT_FLOAT_EQ(mLevel->GetStamina(), 100.0f);
}

TEST_F(AdventureTick, StaminaBarShowsWhileTheFieldIsFree)
{
    Ticks(20);
    EXPECT_EQ(mLevel->GetStaminaBarTimer(), 15);
    mLevel->AddLockout("Dialogue");
    Ticks(3);
    EXPECT_EQ(mLevel->GetStaminaBarTimer(), 12);
}

TEST_F(AdventureTick, RestTakesNinetyTicksAndRunsItsResolveScriptOnce)
{
    mLevel->BeginRestSequence();
    EXPECT_TRUE(AdventureLevel::IsWorldStopped());
    Ticks(90);
    EXPECT_TRUE(mLevel->IsResting());
    Tick();
    EXPECT_FALSE(mLevel->IsResting());

    const std::string tScript = mWorkDir.File("Resolve.lua");
    std::ofstream(tScript) << "gRestResolved = (gRestResolved or 0) + 1\n";
    AdventureMenu::xRestResolveScript = InitializeString("%s", tScript.c_str());
    mLevel->BeginRestSequence();
    Ticks(36);
    EXPECT_EQ(GlobalNumber("gRestResolved"), 1.0);
    Ticks(53);
    EXPECT_TRUE(mLevel->IsResting());
    Tick();
    EXPECT_FALSE(mLevel->IsResting());
    EXPECT_EQ(GlobalNumber("gRestResolved"), 1.0);
}

TEST_F(AdventureTick, ThePulseTakesOneHundredTwentyTicks)
{
    mLevel->SetReinforcementPulseMode(true);
    AdventureLevel::xClosestEnemy = 40.0f;
    Key(true, SDL_SCANCODE_RIGHT);
    const float tStartX = mPlayer->GetWorldX();
    Ticks(119);
    EXPECT_TRUE(mLevel->IsPulsing());
    EXPECT_EQ(AdventureLevel::xClosestEnemy, 0.0f);
    EXPECT_EQ(mPlayer->GetWorldX(), tStartX);
    Tick();
    EXPECT_FALSE(mLevel->IsPulsing());
    EXPECT_EQ(mPlayer->GetWorldX(), tStartX);
    Tick();
    EXPECT_GT(mPlayer->GetWorldX(), tStartX);
    Key(false, SDL_SCANCODE_RIGHT);
}

TEST_F(AdventureTick, AnUnfinishedMinigameHoldsEverything)
{
    auto* tGame = new HeldMinigame();
    tGame->Activate();
    mLevel->ReceiveRunningMinigame(tGame);
    Key(true, SDL_SCANCODE_RIGHT);
    const float tStartX = mPlayer->GetWorldX();
    mLevel->SetStamina(50.0f);
    Ticks(5);
    EXPECT_EQ(tGame->mUpdates, 5);
    EXPECT_EQ(mPlayer->GetWorldX(), tStartX);
    EXPECT_EQ(mLevel->GetStamina(), 50.0f);
    // Finished but still fading out, it lets the field run; gone once invisible.
    tGame->Finish();
    Tick();
    EXPECT_GT(mPlayer->GetWorldX(), tStartX);
    EXPECT_EQ(mLevel->GetRunningMinigame(), tGame);
    Tick();
    EXPECT_EQ(mLevel->GetRunningMinigame(), nullptr);
    Key(false, SDL_SCANCODE_RIGHT);
}

TEST_F(AdventureTick, TheDebugMenuTakesFreeTicks)
{
    Key(true, SDL_SCANCODE_I);
    Tick();
    Key(false, SDL_SCANCODE_I);
    EXPECT_TRUE(mLevel->GetDebugMenu()->IsVisible());
    EXPECT_TRUE(AdventureLevel::IsWorldStopped());
    AdventureLevel::xEntitiesDrainStamina = true;
    Tick();
    EXPECT_TRUE(mLevel->WasDebugMenuTicked());
    EXPECT_TRUE(AdventureLevel::xEntitiesDrainStamina); // the tail did not run
    mLevel->GetDebugMenu()->Hide();
    Tick();
    EXPECT_FALSE(mLevel->WasDebugMenuTicked());
    EXPECT_FALSE(AdventureLevel::xEntitiesDrainStamina);
}

TEST_F(AdventureTick, CatalystToneWaitsFifteenTicks)
{
    mLibrary->AddPath("Root/Variables/Global/CatalystTone/");
    SysVar* tTone = SysVar::Create();
    tTone->mNumeric = 1.0f;
    mLibrary->RegisterPointer("Root/Variables/Global/CatalystTone/iHasCatalystTone", tTone, &DataLibrary::DeleteSysVar);
    mLevel->AddChest("Box", 0, 0, false, "catalyst|Health");
    mLevel->SetName("Town");
    EXPECT_TRUE(mLevel->IsCatalystTonePending());
    Ticks(14);
    EXPECT_TRUE(mLevel->IsCatalystTonePending());
    Tick();
    EXPECT_FALSE(mLevel->IsCatalystTonePending());
}

} // namespace
