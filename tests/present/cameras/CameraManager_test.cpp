// The camera manager: default cameras, adding, switching and removing by name from
// scripts, the reset, and an active camera of each kind at all times.
#include "present/cameras/CameraManager.h"

#include "core/base/Global.h"
#include "present/cameras/BirchCamera3D.h"
#include "support/LuaFixture.h"
#include "support/StderrCapture.h"

#include <string>

namespace {

// Checks that the camera manager always has one active 2D and one active 3D camera, whatever is
// added, switched or removed. Cameras are kept in a list, found by name or slot, and each kind has
// its own active camera. The tests drive this through the Lua functions or by direct calls, then
// compare the static fetch functions, which go through the global slot, with lookups on the
// manager. The fixture therefore has to fill that slot before a test runs and empty it before the
// manager is deleted.
class CameraManagerTest : public ktest::LuaTest
{
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        mCameras = new CameraManager();
        Global::Shared()->gCameraManager = mCameras;
        CameraManager::HookToLuaState(L());
    }
    void TearDown() override
    {
        Global::Shared()->gCameraManager = nullptr;
        delete mCameras;
        LuaTest::TearDown();
    }

    ktest::ValueGuard<CameraManager*> mCamerasGuard{Global::Shared()->gCameraManager};
    CameraManager* mCameras = nullptr;
};

TEST_F(CameraManagerTest, DefaultsAreRegisteredAndActive)
{
    EXPECT_EQ(mCameras->GetCameraCount(), 2);
    EXPECT_EQ(CameraManager::FetchActiveCamera2D(), mCameras->GetCamera("Default2D"));
    EXPECT_EQ(CameraManager::FetchActiveCamera3D(), mCameras->GetCamera("Default3D"));
    // The 2D default sits in slot 0, and a slot past the end gives null.
    EXPECT_EQ(mCameras->GetCamera(0), mCameras->GetCamera("Default2D"));
    EXPECT_EQ(mCameras->GetCamera(5), nullptr);
    EXPECT_FALSE(mCameras->HasSwitchMissed());
}

TEST_F(CameraManagerTest, ScriptsAddSwitchAndRemove)
{
    BirchCamera3D* rDefault3D = CameraManager::FetchActiveCamera3D();
    ASSERT_TRUE(Run("CM_AddCamera('Map')"));
    EXPECT_NE(CameraManager::FetchActiveCamera2D(), mCameras->GetCamera("Map")) << "added, not active";
    ASSERT_TRUE(Run("CM_SetActiveCamera('Map')"));
    EXPECT_EQ(CameraManager::FetchActiveCamera2D(), mCameras->GetCamera("Map"));
    EXPECT_EQ(CameraManager::FetchActiveCamera3D(), rDefault3D);

    BirchCamera2D* rMap = CameraManager::FetchActiveCamera2D();
    ASSERT_TRUE(Run("CM_SetActiveCamera('Nowhere')"));
    // A switch to an unknown name leaves the active cameras alone and raises a flag. The flag
    // stays up until a later switch succeeds, as the one to 'Default3D' does below.
    EXPECT_TRUE(mCameras->HasSwitchMissed());
    EXPECT_EQ(CameraManager::FetchActiveCamera2D(), rMap);
    ASSERT_TRUE(Run("CM_SetActiveCamera('Default3D')"));
    EXPECT_FALSE(mCameras->HasSwitchMissed());
    EXPECT_EQ(CameraManager::FetchActiveCamera2D(), rMap) << "a 3D camera does not replace the 2D one";

    // Removing the active added camera: drawing goes on through the default one.
    ASSERT_TRUE(Run("CM_RemoveCamera('Map')"));
    EXPECT_EQ(mCameras->GetCamera("Map"), nullptr);
    EXPECT_EQ(CameraManager::FetchActiveCamera2D(), mCameras->GetCamera("Default2D"));
    EXPECT_NE(CameraManager::FetchActiveCamera2D(), nullptr);
    EXPECT_EQ(mCameras->GetCameraCount(), 2);

    ktest::StderrCapture tErrors;
    // All four bad calls run in one script, since none of them raises a Lua error. Lua readily
    // treats numbers as strings, so CM_AddCamera(5) needs a check of the actual type; the camera
    // count below shows that nothing was added.
    ASSERT_TRUE(Run("CM_AddCamera() CM_RemoveCamera('a', 'b') CM_SetActiveCamera() CM_AddCamera(5)"));
    const std::string tText = tErrors.Stop();
    for (const char* tName : { "CM_AddCamera", "CM_RemoveCamera", "CM_SetActiveCamera" })
        EXPECT_NE(tText.find(std::string(tName) + ": Failed, invalid argument list"), std::string::npos) << tName;
    EXPECT_EQ(mCameras->GetCameraCount(), 2) << "a number is no camera name";
}

TEST_F(CameraManagerTest, RemovingADefaultMakesAFreshOne)
{
    // The changed scale and position are what tell the old camera from its replacement. Comparing
    // pointers would prove little, because a new object may get the address of the deleted one.
    CameraManager::FetchActiveCamera2D()->SetScale(3.0f);
    CameraManager::FetchActiveCamera2D()->OverridePosition(100.0f, 100.0f);
    ASSERT_TRUE(Run("CM_RemoveCamera('Default2D') CM_RemoveCamera('Default3D')"));
    BirchCamera2D* rActive = CameraManager::FetchActiveCamera2D();
    ASSERT_NE(rActive, nullptr);
    EXPECT_EQ(rActive, mCameras->GetCamera("Default2D"));
    EXPECT_FLOAT_EQ(rActive->Get2DScale(), 1.0f);
    EXPECT_FLOAT_EQ(rActive->GetDimensions().mLft, 0.0f);
    EXPECT_EQ(CameraManager::FetchActiveCamera3D(), mCameras->GetCamera("Default3D"));
}

// Names need not be unique. Lookup, switch and removal all take the first match, so removing
// "Twin" once leaves the second one: two defaults and one twin make 3. The active camera falls
// back to the default, not to the other twin.
TEST_F(CameraManagerTest, SameNamesRemoveTheCameraFound)
{
    mCameras->CreateCamera("Twin");
    BirchCamera* rFirst = mCameras->GetCamera("Twin");
    mCameras->CreateCamera("Twin");
    mCameras->SwitchCamera("Twin");
    EXPECT_EQ(CameraManager::FetchActiveCamera2D(), rFirst);
    mCameras->RemoveCamera("Twin");
    ASSERT_NE(mCameras->GetCamera("Twin"), nullptr);
    EXPECT_EQ(mCameras->GetCameraCount(), 3);
    EXPECT_EQ(CameraManager::FetchActiveCamera2D(), mCameras->GetCamera("Default2D"));
}

TEST_F(CameraManagerTest, ADefaultNameTakenByTheOtherKindStillLeavesBothKindsActive)
{
    // A script's 2D camera named like the 3D default (and the reverse from code): the
    // real default, found first, is removed, and a camera of its kind must stay active.
    struct Case
    {
        const char* mName;
        bool mScriptAdds2D;
    };
    for (const Case& rCase : { Case{"Default3D", true}, Case{"Default2D", false} }) {
        SCOPED_TRACE(rCase.mName);
        // Back to the two defaults, so that the second case does not inherit the impostor of the
        // first.
        mCameras->Reset("Full Game Reset");
        BirchCamera* rImpostor = nullptr;
        if (rCase.mScriptAdds2D) {
            ASSERT_TRUE(Run(std::string("CM_AddCamera('") + rCase.mName + "')"));
        } else {
            // CM_AddCamera makes 2D cameras, so the 3D impostor has to be registered from code.
            mCameras->RegisterCamera(rCase.mName, new BirchCamera3D());
        }
        // Slots 0 and 1 hold the defaults, so the newcomer is in slot 2. It must be fetched by
        // slot, as its name would find the real default, and before the removal shifts the list.
        rImpostor = mCameras->GetCamera(2);
        ASSERT_TRUE(Run(std::string("CM_RemoveCamera('") + rCase.mName + "')"));
        ASSERT_NE(CameraManager::FetchActiveCamera2D(), nullptr);
        ASSERT_NE(CameraManager::FetchActiveCamera3D(), nullptr);
        EXPECT_TRUE(CameraManager::FetchActiveCamera2D()->Is2DCamera());
        EXPECT_TRUE(CameraManager::FetchActiveCamera3D()->Is3DCamera());
        // The cast to the shared base class lets cameras of either kind be compared with the
        // impostor.
        EXPECT_NE(static_cast<BirchCamera*>(CameraManager::FetchActiveCamera2D()), rImpostor);
        EXPECT_NE(static_cast<BirchCamera*>(CameraManager::FetchActiveCamera3D()), rImpostor);
        EXPECT_EQ(mCameras->GetCameraCount(), 3) << "a fresh default of the removed kind joins the impostor";
    }
}

TEST_F(CameraManagerTest, FullResetLeavesTwoFreshDefaults)
{
    mCameras->CreateCamera("Map");
    mCameras->SwitchCamera("Map");
    // The manager takes over the camera created here; the test does not delete it. With "Map" and
    // "Fly" both switched to, neither kind has its default active when the reset comes.
    mCameras->RegisterCamera("Fly", new BirchCamera3D());
    mCameras->SwitchCamera("Fly");
    mCameras->Reset("Full Game Reset");
    EXPECT_EQ(mCameras->GetCameraCount(), 2);
    EXPECT_EQ(mCameras->GetCamera("Map"), nullptr);
    EXPECT_EQ(CameraManager::FetchActiveCamera2D(), mCameras->GetCamera("Default2D"));
    EXPECT_EQ(CameraManager::FetchActiveCamera3D(), mCameras->GetCamera("Default3D"));
    float tX = 0, tY = 0, tZ = 0;
    CameraManager::FetchActiveCamera3D()->Get3DRotation(tX, tY, tZ);
    // The starting yaw of a new 3D camera, which shows that the default was built afresh.
    EXPECT_FLOAT_EQ(tZ, -271.0f);
}

// Runs without the fixture, because the fetch functions are static and must cope with an empty
// global slot by returning null.
TEST(CameraManagerAbsent, ActiveCamerasAreNullWithoutAManager)
{
    ktest::ValueGuard<CameraManager*> tGuard(Global::Shared()->gCameraManager, nullptr);
    EXPECT_EQ(CameraManager::FetchActiveCamera2D(), nullptr);
    EXPECT_EQ(CameraManager::FetchActiveCamera3D(), nullptr);
}

} // namespace
