// The sample's first-person halls as the main menu's button builds them: the manor's
// test bed with a camera, and ticks that run the level and then the turns as the main
// loop does.
#pragma once
#include "firstperson/level/VisualLevel.h"
#include "present/cameras/CameraManager.h"
#include "present/input/ControlManager.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/SampleRoomGraphFixture.h"
#include "support/ValueGuard.h"

#include <cstring>
#include <string>

namespace ktest {

// The manor's bed (managers, statics) with a camera for the view.
class SampleFirstPersonTest : public SampleRoomGraphTest
{
protected:
    void SetUp() override
    {
        SampleRoomGraphTest::SetUp();
        rGlobal->gCameraManager = &mCameras;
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

    ValueGuard<CameraManager*> mCamerasGuard{rGlobal->gCameraManager};
    CameraManager mCameras;
};

} // namespace ktest
