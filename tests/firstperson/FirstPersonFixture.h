// A first-person test bed: the room-graph bed with the level's script families, its
// interface images, a camera manager and a control manager, node graphs written
// as node files, levels built the way scripts build them, a player actor, and ticks
// with chosen controls. Every static the level changes is put back.
#pragma once
#include "firstperson/level/ExtraEntityRenderPack.h"
#include "firstperson/level/VisualLevel.h"
#include "menus/context/ContextMenu.h"
#include "firstperson/nodes/NodeAutoTransition.h"
#include "firstperson/nodes/NodeFacing.h"
#include "firstperson/nodes/ZoneEditor.h"
#include "firstperson/nodes/ZoneNode.h"
#include "firstperson/rooms/VisualRoom.h"
#include "present/cameras/BirchCamera3D.h"
#include "present/cameras/CameraManager.h"
#include "present/input/ControlManager.h"
#include "roomgraph/RoomGraphFixture.h"
#include "support/DeletionQueueGuard.h"

#include <memory>
#include <string>
#include <vector>

namespace ktest {

// One node of a test graph: its facings as (yaw, node id) and its transitions as
// (from, to, teleport).
struct NodeSpec
{
    std::string mName;
    float mX, mY, mZ;
    std::vector<std::pair<float, uint32_t>> mFacings;
    // Empty by default, so a graph without transitions can leave this field out of its braces.
    std::vector<std::tuple<uint32_t, uint32_t, bool>> mTransitions = {};
};

// A level whose inner counters a test may set.
class ProbeLevel : public VisualLevel
{
public:
    // Sets the two numbers alone; the display slots themselves keep whatever they held.
    void SetDisplayCounts(int pCount, int pCentre)
    {
        mVisibleEntityCount = pCount;
        mCentreIndex = pCentre;
    }
    void SetViewZ(float pZ) { mViewZ = pZ; }
    void SetViewPosition(float pX, float pY, float pZ)
    {
        mViewX = pX;
        mViewY = pY;
        mViewZ = pZ;
    }
    int GetAccelerationCounter() const { return mAccelerationCounter; }
    // pSlot indexes the array directly, so it must name an existing slot.
    void SetSlotHitbox(int pSlot, float pLft, float pTop, float pRgt, float pBot) { mSlotHitboxes[pSlot].Set(pLft, pTop, pRgt, pBot); }
    void SetSnapCountdown(int pTicks) { mBillboardSnapCountdown = pTicks; }
    void UnlockDeveloperControls() { mDeveloperLock = false; }
    bool IsContextMenuShown() const { return mIsContextMenuVisible; }
    void ShowContextMenu(bool pFlag) { mIsContextMenuVisible = pFlag; }
    ContextMenu* GetContextMenu() const { return mContextMenu; }
    void SetWaitForKey(const char* pScript, int pArgument) { WaitOnKeypress(pScript, pArgument); }
    void SetInventoryRect(float pLft, float pTop, float pRgt, float pBot) { mInventoryRect.Set(pLft, pTop, pRgt, pBot); }
    void SetScrollRects(const TwoDimensionReal& pUp, const TwoDimensionReal& pDn)
    {
        mScrollUpRect = pUp;
        mScrollDnRect = pDn;
    }
    void SetInventoryScroll(int pScroll, int pVisible)
    {
        mInventoryScroll = pScroll;
        mVisibleInventoryRows = pVisible;
    }
    void SetSelfMenuRect(float pLft, float pTop, float pRgt, float pBot) { mSelfMenuRect.Set(pLft, pTop, pRgt, pBot); }
    void SetSkipRect(float pLft, float pTop, float pRgt, float pBot) { mSkipTurnRect.Set(pLft, pTop, pRgt, pBot); }
    void SetConsoleWidth(float pWidth) { mConsoleW = pWidth; }
    void SetStoryFlag(bool pFlag) { mIsStoryMode = pFlag; }
    void SetConsoleSlide(int pTimer) { mConsoleSlideTimer = pTimer; }
};

// A test usually writes its graph with NodeFile, hands the path to BuildLevel, adds actors to the
// level's rooms and then drives it with Tick. Level and actors are handed to the managers of the
// bed, so the pointers these helpers return are borrowed.
class FirstPersonTest : public RoomGraphTest
{
protected:
    // The base runs first because the Lua state and the image library used below come from it.
    void SetUp() override
    {
        RoomGraphTest::SetUp();
        VisualLevel::HookToLuaState(L());
        VisualRoom::HookToLuaState(L());
        for (const char* rPath : { "Root/Images/GUI/3DUI/CardBorder", "Root/Images/GUI/3DUI/SelfMenuBtn",
                                   "Root/Images/GUI/3DUI/SystemMenuBtn", "Root/Images/GUI/3DUI/WeaponIcon",
                                   "Root/Images/GUI/Navigation/Armor", "Root/Images/GUI/3DUI/SkipTurnBtn",
                                   "Root/Images/GUI/3DUI/HitOverlay" }) {
            mLibrary->AddPath(rPath);
            // Blank bitmaps stand at these paths so that a lookup finds an image. Each is
            // registered with its delete function, so the fixture does not free them itself.
            mLibrary->RegisterPointer(rPath, new BirchBitmap(), BirchBitmap::DeleteThis);
        }
        mCameras.reset(new CameraManager());
        // The global only borrows the manager; mCameras owns it, which is why TearDown has to
        // clear the global.
        Global::Shared()->gCameraManager = mCameras.get();
        mControls.reset(new ControlManager());
        mControls->SetupControls();
        Global::Shared()->gControlManager = mControls.get();
    }
    void TearDown() override
    {
        // The base is torn down while both managers still exist, so whatever it frees can still
        // reach them through the globals. After that each global is cleared before its manager is
        // destroyed, and so never points at a freed one.
        RoomGraphTest::TearDown();
        Global::Shared()->gControlManager = nullptr;
        mControls.reset();
        Global::Shared()->gCameraManager = nullptr;
        mCameras.reset();
    }

    // Writes the graph as a node file and returns its path.
    std::string NodeFile(const std::vector<NodeSpec>& pNodes, const std::string& pName = "Nodes.dat")
    {
        ZoneEditor tEditor;
        for (const NodeSpec& rSpec : pNodes) {
            tEditor.AddNode(rSpec.mName.c_str());
            ZoneNode* rNode = tEditor.GetActiveNode();
            rNode->SetPosition(rSpec.mX, rSpec.mY, rSpec.mZ);
            for (const auto& rFacing : rSpec.mFacings) {
                // The fixed 90 and 0 are the pitch and roll that SetYaw also gives the camera, so
                // a facing's yaw in a NodeSpec can be compared directly with Yaw().
                rNode->AddFacing(90.0f, 0.0f, rFacing.first);
                // The facing just added is the last one: after the first, the total is 1 and its
                // index 0. The transition below is found in the same way.
                rNode->SetFacingConnection(rNode->GetFacingsTotal() - 1, rFacing.second);
            }
            for (const auto& rTransition : rSpec.mTransitions) {
                EXPECT_TRUE(rNode->AddAutoTransition(std::get<0>(rTransition), std::get<1>(rTransition)));
                if (std::get<2>(rTransition)) rNode->GetAutoTransition(rNode->GetAutoTransitionsTotal() - 1)->mIsTeleport = 1;
            }
        }
        const std::string tPath = mDir.File(pName);
        // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and cannot
        // stand in a function that returns a string. After a failed save the path is still
        // returned, with the test marked as failed.
        EXPECT_TRUE(tEditor.SaveToFile(tPath.c_str()));
        return tPath;
    }

    // A level built natively as VL_ scripts build it: empty world, nodes loaded,
    // rooms on nodes (room name, node name), received and finalised.
    ProbeLevel* BuildLevel(const std::string& pNodePath, const std::vector<std::pair<std::string, std::string>>& pRooms)
    {
        ProbeLevel* nLevel = new ProbeLevel();
        // Names the level under construction only while its nodes and rooms are put in; it is
        // cleared again before the level is handed over.
        VisualLevel::xrConstructionLevel = nLevel;
        nLevel->ConstructWithFile(nullptr);
        // LoadNodesNow takes no path, so the path has to be set before it. The nodes in turn must
        // be loaded before the rooms, which are placed by node name.
        nLevel->SetSavePath(pNodePath.c_str());
        nLevel->LoadNodesNow();
        for (const auto& rRoom : pRooms) {
            VisualRoom* nRoom = new VisualRoom();
            nRoom->SetName(rRoom.first.c_str());
            nRoom->SetPositionByNode(rRoom.second.c_str());
            nLevel->RegisterRoom(nRoom);
        }
        VisualLevel::xrConstructionLevel = nullptr;
        mMaps->ReceiveLevel(nLevel);
        // Comes last, when every room is registered and the map manager has the level.
        nLevel->Finalize();
        return nLevel;
    }

    Actor* AddActor(const char* pName, MirefellRoom* pRoom, bool pPlayer = false)
    {
        Actor* nActor = new Actor();
        nActor->SetName(pName);
        nActor->SetPlayerControlled(pPlayer);
        // The entity manager gets the delete function along with the actor, so tests must not
        // delete it. The name serves as its key here.
        mEntities->RegisterPointer(pName, nActor, RootObject::DeleteThis);
        MoveActor(nActor, pRoom);
        return nActor;
    }
    static void MoveActor(Actor* pActor, MirefellRoom* pRoom)
    {
        // The actor's room pointer and the room's list of actors must agree. The old room is left
        // first, since SetRoom overwrites the only pointer to it. A null pRoom leaves the actor in
        // no room.
        if (pActor->GetRoom()) pActor->GetRoom()->UnregisterActor(pActor);
        pActor->SetRoom(pRoom);
        if (pRoom) pRoom->RegisterActor(pActor);
    }

    // One tick of the level with the named controls pressed this tick and held.
    void Tick(VisualLevel* pLevel, const std::vector<const char*>& pPressed = {}, const std::vector<const char*>& pHeld = {})
    {
        // The controls stay as set after the update, until the next call blanks them; a Tick
        // without names therefore runs with everything released.
        SetControls(pPressed, pHeld);
        pLevel->Update();
    }
    void SetControls(const std::vector<const char*>& pPressed, const std::vector<const char*>& pHeld = {})
    {
        // Blanking first keeps a press from lasting into the next tick. To hold a control over two
        // ticks, name it as pressed in the first and as held in the second: it is down in both but
        // a first press only once.
        mControls->BlankControls();
        for (const char* rName : pPressed) {
            // The state is used without a null check, so each name must be one the control manager
            // knows.
            mControls->GetControlState(rName)->mIsFirstPress = true;
            mControls->GetControlState(rName)->mIsDown = true;
        }
        for (const char* rName : pHeld) mControls->GetControlState(rName)->mIsDown = true;
    }

    BirchCamera3D* Camera() const { return CameraManager::FetchActiveCamera3D(); }
    float Yaw() const
    {
        float tPitch = 0.0f, tRoll = 0.0f, tYaw = 0.0f;
        // The three angles come back together through references; only the third is wanted here.
        Camera()->Get3DRotation(tPitch, tRoll, tYaw);
        return tYaw;
    }
    void SetYaw(float pYaw) { Camera()->SetRotation(90.0f, 0.0f, pYaw); }

    // Menus the level frees later go to this queue and are freed with it.
    DeletionQueueGuard mQueue;
    std::unique_ptr<CameraManager> mCameras;
    std::unique_ptr<ControlManager> mControls;
    // The guards are initialised when the fixture is constructed, before SetUp installs its own
    // managers, so they keep the values from before the test. Those with a second argument also
    // give the static a known starting value, such as 0.2 for the distance scale.
    ValueGuard<CameraManager*> mCamerasGuard{Global::Shared()->gCameraManager};
    ValueGuard<ControlManager*> mControlsGuard{Global::Shared()->gControlManager};
    ValueGuard<VisualLevel*> mConstruction{VisualLevel::xrConstructionLevel, nullptr};
    ValueGuard<float> mDistanceScale{VisualRoom::xDistanceScale, 0.2f};
    ValueGuard<int> mInstruction{Actor::xInstruction, -1};
    ValueGuard<uint32_t> mTicks{Global::Shared()->gLogicTicks};
};

} // namespace ktest
