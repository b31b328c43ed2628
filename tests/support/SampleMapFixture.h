// The sample data with a live map manager, entity and control managers, driven the way a
// player drives it: keys and logic ticks pushed through SDL's event queue to the game's
// own event handler. Map constructors find the data below "Data", map changes below
// "Data/Adventure".
#pragma once
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"
#include "boot/GameGear.h"
#include "core/base/Common.h"
#include "core/lumps/BirchLumpManager.h"
#include "menus/dialogue/WorldDialogue.h"
#include "present/input/ControlManager.h"
#include "support/DeletionQueueGuard.h"
#include "support/MusicStaticsGuard.h"
#include "support/SampleDataFixture.h"
#include "support/ValueGuard.h"
#include "world/entities/EntityManager.h"
#include "world/maps/MapManager.h"
#include "world/tilemaps/TileLayer.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace ktest {

// Runs a sample map inside a test by handing single SDL events to the game's installed event
// handler. The guards among the members save the shared state while the fixture is being
// constructed, SetUp publishes fresh managers in the global record, and TearDown withdraws and
// deletes them before the guards put the old values back. Key, LeftButton and Ticks build an event
// and pass it to Dispatch, which stores it in gCurrentEvent and calls the handler. Actor looks up
// what the play has changed.
class SampleMapTest : public SampleDataTest
{
protected:
    void SetUp() override
    {
        SampleDataTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Dispatch takes the oldest event in the queue, so anything left over from before would be
        // handled in place of the first key or tick.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        mControls = new ControlManager();
        mControls->SetupControls();
        rGlobal->gControlManager = mControls;
        mEntities = new EntityManager();
        rGlobal->gEntityManager = mEntities;
        mMaps = new MapManager();
        rGlobal->gMapManager = mMaps;
        // Called once all three managers are in the global record.
        GameGear::ShiftTo();
        mPackage.mLastFrameTime = 2.0;
        // What start-up and the launch set before a map's constructor runs: map changes
        // find maps below the adventure path, saves below the root path.
        ASSERT_TRUE(mLua->LoadLuaString("VM_SetVar('Root/Paths/System/Startup/sAdventurePath', 'S', 'Data/Adventure')") &&
                    mLua->ExecuteLoadedFile());
        // Has to be heap memory, since TearDown releases it with free.
        AdventureLevel::xRootPath = InitializeString("Data");
    }
    void TearDown() override
    {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // The managers go in the reverse order of SetUp. Each global pointer is cleared before its
        // object is deleted, so code reached from a destructor finds null there and not a
        // half-destroyed manager.
        rGlobal->gMapManager = nullptr;
        delete mMaps;
        rGlobal->gEntityManager = nullptr;
        delete mEntities;
        rGlobal->gControlManager = nullptr;
        delete mControls;
        free(AdventureLevel::xRootPath);
        // The launch registers the meadow's old name; the guards below restore the table.
        for (int i = 0; i < AdventureLevel::xRemappingsTotal; i++) {
            if (AdventureLevel::xRemappingsCheck) free(AdventureLevel::xRemappingsCheck[i]);
            if (AdventureLevel::xRemappingsResult) free(AdventureLevel::xRemappingsResult[i]);
        }
        // The arrays go after the strings they hold. If nothing was registered, the count is 0 and
        // both pointers are still null, which free accepts.
        free(AdventureLevel::xRemappingsCheck);
        free(AdventureLevel::xRemappingsResult);
        TilemapActor::ResetStatics();
        // SDL counts the users of a subsystem, so this gives back the one reference taken in
        // SetUp.
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        SampleDataTest::TearDown();
    }
    // Handles one event completely before returning. The handler is read from the global record on
    // each call, so if one event installs another handler, the next event goes to that one.
    void Dispatch(const SDL_Event& pEvent)
    {
        // SDL_PushEvent takes a non-const pointer and stamps the time into the event.
        SDL_Event tCopy = pEvent;
        ASSERT_EQ(SDL_PushEvent(&tCopy), 1) << SDL_GetError();
        // Peeping does not pump the window system, so with an empty queue beforehand the event
        // taken out is the one just pushed.
        ASSERT_EQ(SDL_PeepEvents(&rGlobal->gCurrentEvent, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 1);
        rGlobal->gEventHandler(mPackage);
    }
    void Key(bool pDown, SDL_Scancode pScancode)
    {
        SDL_Event tEvent{};
        tEvent.type = pDown ? SDL_KEYDOWN : SDL_KEYUP;
        // Type and scancode are all that is set; a handler that reads the key symbol or modifiers
        // needs them filled in here too.
        tEvent.key.keysym.scancode = pScancode;
        Dispatch(tEvent);
    }
    void LeftButton(bool pDown)
    {
        SDL_Event tEvent{};
        tEvent.type = pDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        tEvent.button.button = SDL_BUTTON_LEFT;
        Dispatch(tEvent);
    }
    void Ticks(int pCount)
    {
        // Ticks(3) makes three separate handler calls, each tick finished before the next is
        // pushed; a count of 0 does nothing.
        for (int i = 0; i < pCount; i++) {
            SDL_Event tTick{};
            tTick.type = SDL_USEREVENT;
            Dispatch(tTick);
        }
    }
    // Gives null both for an unknown name and for an entity of another type. The entity is not
    // handed over to the caller.
    TilemapActor* Actor(const char* pName)
    {
        RootObject* rObject = mEntities->GetEntity(pName);
        return rObject && rObject->IsOfType(TilemapActor::cxTypeCode) ? static_cast<TilemapActor*>(rObject) : nullptr;
    }

    // These initializers run before SetUp and read through rGlobal, which the base class must
    // therefore provide by then. With one argument a guard just saves the value; with two it also
    // sets a starting value.
    ValueGuard<ControlManager*> mControlsGuard{rGlobal->gControlManager};
    ValueGuard<EntityManager*> mEntitiesGuard{rGlobal->gEntityManager};
    ValueGuard<MapManager*> mMapsGuard{rGlobal->gMapManager};
    ValueGuard<FrameHandler> mEventGuard{rGlobal->gEventHandler};
    ValueGuard<FrameHandler> mLogicGuard{rGlobal->gLogicHandler};
    ValueGuard<FrameHandler> mRenderGuard{rGlobal->gRenderHandler};
    // Dispatch overwrites this record with every event it takes from the queue.
    ValueGuard<SDL_Event> mEventRecordGuard{rGlobal->gCurrentEvent};
    ValueGuard<uint32_t> mTicksGuard{rGlobal->gLogicTicks, 0};
    // Starting from null sets the program's own string and remapping table aside, so the frees in
    // TearDown reach just what was set during the test.
    ValueGuard<char*> mRootGuard{AdventureLevel::xRootPath, nullptr};
    ValueGuard<int> mRemapCountGuard{AdventureLevel::xRemappingsTotal, 0};
    ValueGuard<char**> mRemapCheckGuard{AdventureLevel::xRemappingsCheck, nullptr};
    ValueGuard<char**> mRemapResultGuard{AdventureLevel::xRemappingsResult, nullptr};
    ValueGuard<int> mAppendStack{WorldDialogue::xAppendStack, 0};
    ValueGuard<float> mSizeGuard{TileLayer::cxSizePerTile, 16.0f};
    ValueGuard<int> mTileXGuard{BirchLumpManager::xTileSizeX, 16};
    ValueGuard<int> mTileYGuard{BirchLumpManager::xTileSizeY, 16};
    DeletionQueueGuard mQueue;
    // Map constructors may start layered music.
    MusicStaticsGuard mMusicStatics;
    MainPackage mPackage{};
    ControlManager* mControls = nullptr;
    EntityManager* mEntities = nullptr;
    MapManager* mMaps = nullptr;
};

} // namespace ktest
