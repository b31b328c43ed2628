// Helpers for the adventure field's tests: a small hand-made map whose blocked pixels
// the test draws, a world fixture with that map as the active level, the tile-map
// actor's statics put back afterwards, and key events fed through the engine's own
// event and logic handlers.
#pragma once
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"
#include "boot/GameGear.h"
#include "core/base/Common.h"
#include "core/base/Global.h"
#include "core/script/LuaManager.h"
#include "present/input/ControlManager.h"
#include "support/ValueGuard.h"
#include "support/WorldFixture.h"

#include <SDL.h>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace ktest {

// An adventure level on a grid of pixels: everything off the map is blocked, and so
// is every pixel the test blocks and every actor whose collision flag is set.
class GridLevel : public AdventureLevel
{
public:
    GridLevel(int pTilesWide, int pTilesHigh)
    {
        mMapWidth = pTilesWide;
        mMapHeight = pTilesHigh;
        mPixels.assign(static_cast<size_t>(pTilesWide) * 16 * static_cast<size_t>(pTilesHigh) * 16, 0);
    }
    void BlockPixels(int pX, int pY, int pW, int pH, int pDepth = 0)
    {
        for (int y = pY; y < pY + pH; y++) {
            for (int x = pX; x < pX + pW; x++) {
                if (x >= 0 && y >= 0 && x < mMapWidth * 16 && y < mMapHeight * 16) {
                    mPixels[static_cast<size_t>(y) * mMapWidth * 16 + x] |= static_cast<uint8_t>(1 << pDepth);
                }
            }
        }
    }
    void BlockTile(int pTileX, int pTileY, int pDepth = 0) { BlockPixels(pTileX * 16, pTileY * 16, 16, 16, pDepth); }
    bool GetClipAt(float pX, float pY, float, int pDepth) override
    {
        mProbes++;
        if (!(pX >= 0.0f) || !(pY >= 0.0f) || pDepth < 0 || pDepth > 7) return true;
        if (!(pX < mMapWidth * 16.0f) || !(pY < mMapHeight * 16.0f)) return true;
        const int tX = static_cast<int>(pX);
        const int tY = static_cast<int>(pY);
        if (mPixels[static_cast<size_t>(tY) * mMapWidth * 16 + tX] & (1 << pDepth)) return true;
        EntityManager* rEntities = EntityManager::Fetch();
        if (!rEntities) return false;
        for (BirchLinkedListEntry* rEntry = rEntities->GetEntityList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            auto* rEntity = static_cast<RootEntity*>(rEntry->rData);
            if (rEntity->IsOfType(TilemapActor::cxTypeCode) &&
                static_cast<TilemapActor*>(rEntity)->IsPositionClipped(tX, tY)) {
                return true;
            }
        }
        return false;
    }
    // Stands in for the level's tick: the player step for the leader, when there is one.
    void Update() override
    {
        if (mRunsPlayerStep) mHeld = HandlePlayerStep(LocatePlayerActor(), true);
    }
    void SetScale(float pScale) { mCameraScale = pScale; }

    bool mRunsPlayerStep = false;
    bool mHeld = false;
    long mProbes = 0;

private:
    std::vector<uint8_t> mPixels;
};

// The tile-map actor's statics as they were; strings are copied, so a test may
// replace them freely.
class ActorStaticsGuard
{
public:
    ActorStaticsGuard()
        : mCreationPath(TilemapActor::xEnemyCreationPath ? TilemapActor::xEnemyCreationPath : "Unset"),
          mShadowPath(TilemapActor::xEnemyShadowPath ? TilemapActor::xEnemyShadowPath : "None")
    {
    }
    ~ActorStaticsGuard()
    {
        TilemapActor::ResetStatics();
        TilemapActor::xEnemyCreationPath = InitializeString("%s", mCreationPath.c_str());
        TilemapActor::xEnemyShadowPath = InitializeString("%s", mShadowPath.c_str());
        TilemapActor::xShouldStoreImagePaths = mStore;
        TilemapActor::xMugPlatina = mPlatina;
        TilemapActor::xMugExperience = mExperience;
        TilemapActor::xMugJobPoints = mJobPoints;
        TilemapActor::xIsMugCheck = mMugCheck;
        TilemapActor::xAutofireCooldown = mCooldown;
        TilemapActor::xMaxFootstepSounds = mFootsteps;
    }
    ActorStaticsGuard(const ActorStaticsGuard&) = delete;
    ActorStaticsGuard& operator=(const ActorStaticsGuard&) = delete;

private:
    std::string mCreationPath;
    std::string mShadowPath;
    bool mStore = TilemapActor::xShouldStoreImagePaths;
    int mPlatina = TilemapActor::xMugPlatina;
    int mExperience = TilemapActor::xMugExperience;
    int mJobPoints = TilemapActor::xMugJobPoints;
    bool mMugCheck = TilemapActor::xIsMugCheck;
    int mCooldown = TilemapActor::xAutofireCooldown;
    int mFootsteps = TilemapActor::xMaxFootstepSounds;
};

class FieldTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        LuaManager::HookToLuaState(L());
        TilemapActor::HookToLuaState(L());
        srand(1);
    }
    // A level of that many tiles, handed to the map manager as the active level.
    GridLevel* MakeLevel(int pTilesWide, int pTilesHigh)
    {
        auto* tLevel = new GridLevel(pTilesWide, pTilesHigh);
        mMaps->ReceiveLevel(tLevel);
        return tLevel;
    }
    // An actor registered under the name, standing at the pixel.
    TilemapActor* MakeActor(const char* pName, float pX, float pY)
    {
        auto* tActor = new TilemapActor();
        tActor->SetName(pName);
        mEntities->RegisterPointer(pName, tActor, RootObject::DeleteThis);
        tActor->SetPositionByPixel(pX, pY);
        return tActor;
    }

    ActorStaticsGuard mActorStatics;
    ValueGuard<uint32_t> mTicksGuard{Global::Shared()->gLogicTicks};
};

// A field test with the built-in controls, fed through SDL's queue and the main
// loop's event and logic handlers.
class FieldControlTest : public FieldTest
{
protected:
    void SetUp() override
    {
        FieldTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        mControls = new ControlManager();
        mControls->SetupControls();
        Global::Shared()->gControlManager = mControls;
        GameGear::ShiftTo();
        // Logic ticks count once the first frame is a second old.
        mPackage.mLastFrameTime = 2.0;
    }
    void TearDown() override
    {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        Global::Shared()->gControlManager = nullptr;
        delete mControls;
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        FieldTest::TearDown();
    }
    void Dispatch(const SDL_Event& pEvent)
    {
        SDL_Event tCopy = pEvent;
        ASSERT_EQ(SDL_PushEvent(&tCopy), 1) << SDL_GetError();
        ASSERT_EQ(SDL_PeepEvents(&Global::Shared()->gCurrentEvent, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 1);
        Global::Shared()->gEventHandler(mPackage);
    }
    void Key(bool pDown, SDL_Scancode pScancode)
    {
        SDL_Event tEvent{};
        tEvent.type = pDown ? SDL_KEYDOWN : SDL_KEYUP;
        tEvent.key.keysym.scancode = pScancode;
        Dispatch(tEvent);
    }
    void Tick()
    {
        SDL_Event tTick{};
        tTick.type = SDL_USEREVENT;
        tTick.user.code = 0;
        Dispatch(tTick);
    }

    ValueGuard<ControlManager*> mControlsGuard{Global::Shared()->gControlManager};
    ValueGuard<FrameHandler> mEventGuard{Global::Shared()->gEventHandler};
    ValueGuard<FrameHandler> mLogicGuard{Global::Shared()->gLogicHandler};
    ValueGuard<FrameHandler> mRenderGuard{Global::Shared()->gRenderHandler};
    ValueGuard<SDL_Event> mEventRecordGuard{Global::Shared()->gCurrentEvent};
    MainPackage mPackage{};
    ControlManager* mControls = nullptr;
};

} // namespace ktest
