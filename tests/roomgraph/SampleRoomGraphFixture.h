// The sample's manor as the main menu's button builds it, with the managers the level
// uses (maps, entities, controls), presses and ticks as a player makes them, turns played
// until the traveller's, and the statics the sample changes put back.
#pragma once
#include "boot/Startup.h"
#include "present/input/ControlManager.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/level/MirefellLevel.h"
#include "support/RoomGraphSampleStatics.h"
#include "support/SampleDataFixture.h"
#include "support/ValueGuard.h"
#include "world/entities/EntityManager.h"
#include "world/maps/MapManager.h"

#include <algorithm>
#include <string>

namespace ktest {

class SampleRoomGraphTest : public SampleDataTest
{
protected:
    void SetUp() override
    {
        SampleDataTest::SetUp();
        mMaps = new MapManager();
        rGlobal->gMapManager = mMaps;
        mEntities = new EntityManager();
        rGlobal->gEntityManager = mEntities;
        mControls.SetupControls();
        rGlobal->gControlManager = &mControls;
    }
    void TearDown() override
    {
        rGlobal->gMapManager = nullptr;
        delete mMaps;
        rGlobal->gEntityManager = nullptr;
        delete mEntities;
        SampleDataTest::TearDown();
    }
    // Starts the sample and builds the manor as the main menu's button does.
    MirefellLevel* BuildManor()
    {
        mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
        ProgramFlexibleResources();
        mLua->ExecuteLuaFile("Data/Scripts/RoomGraph/Build.lua");
        return MirefellLevel::Fetch();
    }
    bool Written(const std::string& pLine) const
    {
        MirefellLevel* rLevel = MirefellLevel::Fetch();
        for (int i = 0; rLevel && i < rLevel->GetConsoleLineCount(); i++)
            if (pLine == rLevel->GetConsoleLine(i)) return true;
        return false;
    }
    void PressAndTick(MirefellLevel* pLevel)
    {
        mControls.InformOfPress(4, -2, -2);
        mControls.Update(true, true);
        pLevel->Update();
        mControls.InformOfRelease(4, -2, -2);
        mControls.Update(true, true);
        mControls.Update(true, true);
    }
    // Ticks until the traveller's turn, playing any pop-ups as the level would.
    bool UntilPlayersTurn(MirefellLevel* pLevel)
    {
        for (int i = 0; i < 400 && !Actor::xAreControlsEnabled; i++) {
            if (pLevel->IsBlockingTurnChange()) {
                mMostPopUps = std::max(mMostPopUps, pLevel->GetDamageQueue()->GetListSize());
                pLevel->Update();
            } else {
                mEntities->UpdateTurns();
            }
        }
        pLevel->Update();
        return Actor::xAreControlsEnabled;
    }

    ValueGuard<MapManager*> mMapsGuard{rGlobal->gMapManager};
    ValueGuard<EntityManager*> mEntitiesGuard{rGlobal->gEntityManager};
    ValueGuard<ControlManager*> mControlsGuard{rGlobal->gControlManager};
    RoomGraphSampleStatics mStatics;
    ControlManager mControls;
    MapManager* mMaps = nullptr;
    EntityManager* mEntities = nullptr;
    int mMostPopUps = 0;
};

} // namespace ktest
