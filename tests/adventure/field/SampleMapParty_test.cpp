// The sample map's party as a player meets it: the map's constructor builds the level,
// a leader with two followers and a sage on a map position; arrow keys pushed through
// SDL's queue walk the party, and the activate key on the sage shows its line.
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"
#include "boot/GameGear.h"
#include "core/base/Common.h"
#include "core/base/MemoryManager.h"
#include "menus/dialogue/WorldDialogue.h"
#include "present/input/ControlManager.h"
#include "support/DeletionQueueGuard.h"
#include "support/SampleDataFixture.h"
#include "support/StderrCapture.h"
#include "world/entities/EntityManager.h"
#include "world/maps/MapManager.h"
#include "world/tilemaps/TileLayer.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>

namespace {

class SampleMapParty : public ktest::SampleDataTest
{
protected:
    void SetUp() override
    {
        ktest::SampleDataTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        mControls = new ControlManager();
        mControls->SetupControls();
        rGlobal->gControlManager = mControls;
        mEntities = new EntityManager();
        rGlobal->gEntityManager = mEntities;
        mMaps = new MapManager();
        rGlobal->gMapManager = mMaps;
        GameGear::ShiftTo();
        mPackage.mLastFrameTime = 2.0;
        // What the launch sets before a map's constructor runs.
        AdventureLevel::xRootPath = InitializeString("Data");
    }
    void TearDown() override
    {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        rGlobal->gMapManager = nullptr;
        delete mMaps;
        rGlobal->gEntityManager = nullptr;
        delete mEntities;
        rGlobal->gControlManager = nullptr;
        delete mControls;
        free(AdventureLevel::xRootPath);
        TilemapActor::ResetStatics();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        ktest::SampleDataTest::TearDown();
    }
    void Dispatch(const SDL_Event& pEvent)
    {
        SDL_Event tCopy = pEvent;
        ASSERT_EQ(SDL_PushEvent(&tCopy), 1) << SDL_GetError();
        ASSERT_EQ(SDL_PeepEvents(&rGlobal->gCurrentEvent, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 1);
        rGlobal->gEventHandler(mPackage);
    }
    void Key(bool pDown, SDL_Scancode pScancode)
    {
        SDL_Event tEvent{};
        tEvent.type = pDown ? SDL_KEYDOWN : SDL_KEYUP;
        tEvent.key.keysym.scancode = pScancode;
        Dispatch(tEvent);
    }
    void Ticks(int pCount)
    {
        for (int i = 0; i < pCount; i++) {
            SDL_Event tTick{};
            tTick.type = SDL_USEREVENT;
            Dispatch(tTick);
        }
    }
    TilemapActor* Actor(const char* pName)
    {
        RootObject* rObject = mEntities->GetEntity(pName);
        return rObject && rObject->IsOfType(TilemapActor::cxTypeCode) ? static_cast<TilemapActor*>(rObject) : nullptr;
    }

    ktest::ValueGuard<ControlManager*> mControlsGuard{rGlobal->gControlManager};
    ktest::ValueGuard<EntityManager*> mEntitiesGuard{rGlobal->gEntityManager};
    ktest::ValueGuard<MapManager*> mMapsGuard{rGlobal->gMapManager};
    ktest::ValueGuard<FrameHandler> mEventGuard{rGlobal->gEventHandler};
    ktest::ValueGuard<FrameHandler> mLogicGuard{rGlobal->gLogicHandler};
    ktest::ValueGuard<FrameHandler> mRenderGuard{rGlobal->gRenderHandler};
    ktest::ValueGuard<SDL_Event> mEventRecordGuard{rGlobal->gCurrentEvent};
    ktest::ValueGuard<uint32_t> mTicksGuard{rGlobal->gLogicTicks, 0};
    ktest::ValueGuard<char*> mRootGuard{AdventureLevel::xRootPath, nullptr};
    ktest::ValueGuard<int> mAppendStack{WorldDialogue::xAppendStack, 0};
    ktest::ValueGuard<float> mSizeGuard{TileLayer::cxSizePerTile, 16.0f};
    ktest::ValueGuard<int> mTileXGuard{BirchLumpManager::xTileSizeX, 16};
    ktest::ValueGuard<int> mTileYGuard{BirchLumpManager::xTileSizeY, 16};
    ktest::DeletionQueueGuard mQueue;
    MainPackage mPackage{};
    ControlManager* mControls = nullptr;
    EntityManager* mEntities = nullptr;
    MapManager* mMaps = nullptr;
};

TEST_F(SampleMapParty, ArrowKeysWalkThePartyAndTheSageTalks)
{
    {
        ktest::StderrCapture tCapture;
        mLua->ExecuteLuaFile("Data/Maps/Sample/Constructor.lua", 1, "N", 0.0);
        const std::string tPrinted = tCapture.Stop();
        EXPECT_EQ(tPrinted.find("Failed"), std::string::npos) << tPrinted;
    }
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    TilemapActor* rMei = Actor("Mei");
    TilemapActor* rZev = Actor("Zev");
    TilemapActor* rRadavidovi = Actor("Radavidovi");
    TilemapActor* rSage = Actor("Sage");
    ASSERT_TRUE(rMei && rZev && rRadavidovi && rSage);
    EXPECT_EQ(rLevel->LocatePlayerActor(), rMei);
    EXPECT_EQ(rLevel->LocateFollowingActor(0), rZev);
    EXPECT_EQ(rLevel->LocateFollowingActor(1), rRadavidovi);
    EXPECT_FLOAT_EQ(rMei->GetWorldX(), 36.0f);
    EXPECT_FLOAT_EQ(rZev->GetWorldX(), 36.0f);
    // The sage stands on its position's tile and blocks the way.
    EXPECT_FLOAT_EQ(rSage->GetWorldX(), 84.0f);
    EXPECT_FLOAT_EQ(rSage->GetWorldY(), 72.0f);
    EXPECT_TRUE(rSage->GetCollisionFlag());

    // East along the path: the followers trail behind, the second behind the first.
    Key(true, SDL_SCANCODE_RIGHT);
    Ticks(40);
    Key(false, SDL_SCANCODE_RIGHT);
    EXPECT_GT(rMei->GetWorldX(), 80.0f);
    EXPECT_FLOAT_EQ(rMei->GetWorldY(), 56.0f);
    EXPECT_LT(rZev->GetWorldX(), rMei->GetWorldX());
    EXPECT_LT(rRadavidovi->GetWorldX(), rZev->GetWorldX());
    EXPECT_GT(rRadavidovi->GetWorldX(), 36.0f);
    EXPECT_EQ(rZev->GetFacing(), 2);

    // North over the grass to the map's top wall, which stops the leader.
    Key(true, SDL_SCANCODE_UP);
    Ticks(40);
    Key(false, SDL_SCANCODE_UP);
    EXPECT_FLOAT_EQ(rMei->GetWorldY(), 16.0f);

    // Standing over the sage and facing it, the activate key shows its line.
    rMei->SetPositionByPixel(84.0f, 64.0f);
    Key(true, SDL_SCANCODE_DOWN);
    Ticks(1);
    Key(false, SDL_SCANCODE_DOWN);
    EXPECT_EQ(rMei->GetFacing(), 4);
    EXPECT_FLOAT_EQ(rMei->GetWorldY(), 64.0f) << "the sage blocks the way south";
    ASSERT_FALSE(WorldDialogue::Fetch()->IsVisible());
    Key(true, SDL_SCANCODE_Z);
    Ticks(1);
    Key(false, SDL_SCANCODE_Z);
    EXPECT_TRUE(WorldDialogue::Fetch()->IsVisible());
}

} // namespace
