// The sample's first-person halls as the main menu's button builds them, with the
// managers the level uses (maps, entities, controls, a camera), ticks that run the level
// and then the turns as the main loop does, and the statics the sample changes put back.
#pragma once
#include "firstperson/level/VisualLevel.h"
#include "present/cameras/CameraManager.h"
#include "present/input/ControlManager.h"
#include "roomgraph/actors/Actor.h"
#include "support/RoomGraphSampleStatics.h"
#include "support/SampleDataFixture.h"
#include "support/ValueGuard.h"
#include "world/entities/EntityManager.h"
#include "world/maps/MapManager.h"

#include <cstring>
#include <string>

namespace ktest {

class SampleFirstPersonTest : public SampleDataTest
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
        rGlobal->gCameraManager = &mCameras;
    }
    void TearDown() override
    {
        rGlobal->gMapManager = nullptr;
        delete mMaps;
        rGlobal->gEntityManager = nullptr;
        delete mEntities;
        SampleDataTest::TearDown();
    }
    // One tick with a key or mouse button pressed (scancode, mouse button), then released.
    // Each tick runs the level and then the turns, as the main loop does.
    void PressAndTick(VisualLevel* pLevel, int pKeyboard, int pMouse)
    {
        mControls.InformOfPress(pKeyboard, pMouse, -2);
        mControls.Update(true, true);
        pLevel->Update();
        mEntities->UpdateTurns();
        mControls.InformOfRelease(pKeyboard, pMouse, -2);
        mControls.Update(true, true);
        mControls.Update(true, true);
    }
    void Tick(VisualLevel* pLevel)
    {
        mControls.Update(true, true);
        pLevel->Update();
        mEntities->UpdateTurns();
    }
    bool Written(VisualLevel* pLevel, const std::string& pLine) const
    {
        for (int i = 0; i < pLevel->GetConsoleLineCount(); i++)
            if (pLine == pLevel->GetConsoleLine(i)) return true;
        return false;
    }
    // Whether the hermit of the west hall stands in any display slot of the last frame.
    static bool HermitInView(VisualLevel* pLevel)
    {
        for (int i = 0; i < VisualLevel::cxDisplaySlots; i++) {
            const Actor* rActor = pLevel->GetDisplaySlot(i).rActor;
            if (rActor && !strcmp(rActor->GetName(), "Hermit")) return true;
        }
        return false;
    }
    void WalkUntilStill(VisualLevel* pLevel)
    {
        for (int i = 0; i < 300 && pLevel->IsMoving(); i++) Tick(pLevel);
    }

    ValueGuard<MapManager*> mMapsGuard{rGlobal->gMapManager};
    ValueGuard<EntityManager*> mEntitiesGuard{rGlobal->gEntityManager};
    ValueGuard<ControlManager*> mControlsGuard{rGlobal->gControlManager};
    ValueGuard<CameraManager*> mCamerasGuard{rGlobal->gCameraManager};
    RoomGraphSampleStatics mStatics;
    ControlManager mControls;
    CameraManager mCameras;
    MapManager* mMaps = nullptr;
    EntityManager* mEntities = nullptr;
};

} // namespace ktest
