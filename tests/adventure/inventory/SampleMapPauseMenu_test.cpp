// The sample map's pause menu as a player meets it: start-up loads the menu's art and
// fonts, the map's constructor builds the level, and keys pushed through SDL's queue
// open the menu with "Cancel" and reach each of its screens.
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"
#include "adventure/inventory/AdventureMenu.h"
#include "boot/GameGear.h"
#include "boot/Startup.h"
#include "core/base/Common.h"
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

// Drives the pause menu with real SDL events and reads back its visibility, cursor and mode. SetUp
// builds the control, entity and map managers and publishes them through the globals; the test
// then runs the scripts that build a level and takes the menu from it. Keys and ticks share one
// path: Dispatch queues a single event, moves it into gCurrentEvent and calls the current
// gEventHandler.
class SampleMapPauseMenu : public ktest::SampleDataTest
{
protected:
    void SetUp() override
    {
        ktest::SampleDataTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Dispatch takes whatever is first in the queue, so an event left over here would be
        // handled in place of the one it pushed.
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
        // Each global is cleared before its manager is deleted, so nothing run by a destructor can
        // reach a dying manager through it. The managers go in reverse order of their creation.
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
        // SDL_PushEvent writes a timestamp into the event it is given, so the const argument needs
        // a copy.
        SDL_Event tCopy = pEvent;
        // SDL returns 1 only for a queued event; 0 means a filter dropped it. A failed assertion
        // leaves just this helper, and the calling test carries on, marked as failed.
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
        // Null covers both an unknown name and an entity of another type; the type check must come
        // before the cast.
        return rObject && rObject->IsOfType(TilemapActor::cxTypeCode) ? static_cast<TilemapActor*>(rObject) : nullptr;
    }

    // As members, the guards are built before SetUp and destroyed after TearDown, so they span
    // every change made to these globals.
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
    // The managers start null so that TearDown's deletes do nothing if SetUp stops at its SDL
    // assertion.
    ControlManager* mControls = nullptr;
    EntityManager* mEntities = nullptr;
    MapManager* mMaps = nullptr;
};

TEST_F(SampleMapPauseMenu, CancelOpensTheMenuAndEveryScreenIsReached)
{
    {
        ktest::StderrCapture tCapture;
        // The art has to be loaded before the constructor script builds the level, whose menu is
        // checked for its images below.
        mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
        ProgramFlexibleResources();
        mLua->ExecuteLuaFile("Data/Maps/Sample/Constructor.lua", 1, "N", 0.0);
        tCapture.Stop();
    }
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    AdventureMenu* rMenu = rLevel->GetMenu();
    ASSERT_NE(rMenu, nullptr);
    EXPECT_TRUE(rMenu->AreImagesReady());
    // A tick follows both the press and the release, so that two presses of one key in a row don't
    // merge into one long hold.
    const auto Press = [&](SDL_Scancode pKey) {
        Key(true, pKey);
        Ticks(1);
        Key(false, pKey);
        Ticks(1);
    };
    Ticks(5);
    Press(SDL_SCANCODE_X);
    ASSERT_TRUE(rMenu->IsVisible());

    // Each entry from the top, then back to the main screen. The sample map builds no
    // combat party, so "Status" stays shut and the map has no picture for "Map".
    struct Case { int mRow; uint8_t mMode; };
    // mRow is the number of DOWN presses from the top entry, so row 6 takes six.
    const Case cxCases[] = {
        { 0, AdventureMenu::cxModeItems },   { 1, AdventureMenu::cxModeEquipment }, { 2, AdventureMenu::cxModeHeal },
        { 5, AdventureMenu::cxModeOptions },   { 6, AdventureMenu::cxModeQuit },
    };
    for (const Case& rCase : cxCases) {
        // Returns to row 0 from wherever the last case left the cursor. Row 6 needs six UPs, and
        // the limit of seven ends the loop if the cursor never moves.
        for (int i = 0; i < 7 && rMenu->GetCursor() > 0; i++) Press(SDL_SCANCODE_UP);
        for (int i = 0; i < rCase.mRow; i++) Press(SDL_SCANCODE_DOWN);
        Press(SDL_SCANCODE_Z);
        EXPECT_EQ(rMenu->GetMode(), rCase.mMode) << rCase.mRow;
        // X steps back one level: from a screen to the main list here, and from the main list to a
        // closed menu after the loop.
        Press(SDL_SCANCODE_X);
        EXPECT_EQ(rMenu->GetMode(), AdventureMenu::cxModeMain) << rCase.mRow;
        EXPECT_TRUE(rMenu->IsVisible());
    }
    Press(SDL_SCANCODE_X);
    EXPECT_FALSE(rMenu->IsVisible());
    // The menu's class-level state outlives the level, and none of the fixture's guards cover it.
    AdventureMenu::ResetStatics();
}

} // namespace
