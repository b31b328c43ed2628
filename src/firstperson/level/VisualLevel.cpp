// First-person view level: construction from scripts and WAD files, the node and
// geometry loads, placing the view on the player's room, following the player's
// moves, turns, lookups and the fading pictures of what left the view.
#include "firstperson/level/VisualLevel.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/base/MemoryManager.h"
#include "core/data/DataLibrary.h"
#include "core/options/OptionsManager.h"
#include "core/script/LuaManager.h"
#include "firstperson/level/ExtraEntityRenderPack.h"
#include "firstperson/nodes/NodeFacing.h"
#include "firstperson/nodes/ZoneEditor.h"
#include "firstperson/nodes/ZoneNode.h"
#include "firstperson/rooms/VisualRoom.h"
#include "firstperson/wad/WADFile.h"
#include "menus/flex/FlexMenu.h"
#include "present/cameras/BirchCamera3D.h"
#include "present/cameras/CameraManager.h"
#include "present/display/DisplayManager.h"
#include "present/fonts/BirchFont.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/level/ConsoleString.h"
#include "world/entities/EntityManager.h"
#include "world/maps/MapManager.h"

#include <cmath>
#include <cstdlib>

// Carries the view from construction to its place in the player's room. ConstructWithFile builds
// the map world, Finalize arms mPlacementPending, and HandlePlayerReposition then finds the node
// of the player's room and sets the view, the camera, the player's world position and the ring of
// things from it. HandleNewTurn takes over from there, comparing the player's room with
// rPlayerRoom to notice a change. Three coordinate forms meet here: the view's y is the negated
// node y, the camera holds the negated view, and the player's world x and y are the negated view x
// and y.
bool VisualLevel::xUseAlternateUI = false;
bool VisualLevel::xAllowDamageOverlay = false;
VisualLevel* VisualLevel::xrConstructionLevel = nullptr;

namespace {

// The order matters: entry 0 is what the constructor takes as the card border. A list shorter than
// cxImagesTotal would compile and leave null paths at its end.
const char* const cxInterfaceImages[VisualLevel::cxImagesTotal] = {
    "Root/Images/GUI/3DUI/CardBorder",  "Root/Images/GUI/3DUI/SelfMenuBtn", "Root/Images/GUI/3DUI/SystemMenuBtn",
    "Root/Images/GUI/3DUI/WeaponIcon", "Root/Images/GUI/Navigation/Armor", "Root/Images/GUI/3DUI/SkipTurnBtn",
    "Root/Images/GUI/3DUI/HitOverlay",
};

// Passing a null pointer to a %s format is undefined, so paths go through here before they are
// printed.
const char* TextOrNull(const char* pText)
{
    return pText ? pText : "(null)";
}

} // namespace

// The node editor and the lists exist from here until the destructor, so many methods use them
// without a test. mWorld stays null until ConstructWithFile, which is why its users check it
// first.
VisualLevel::VisualLevel()
{
    mType = cxTypeCode;
    SetName("Unnamed VisualLevel");
    mNodeEditor = new ZoneEditor();
    mExtraRenderList = new BirchLinkedList(true);
    mStoryLines = new BirchLinkedList(true);
    mPreviousStoryLines = new BirchLinkedList(true);
    mRemapList = new BirchLinkedList(true);
    for (TwoDimensionReal& rBox : mSlotHitboxes) rBox.Set(0.0f, 0.0f, 0.0f, 0.0f);
    // The interface's rectangles are those of the last frame: before the first one
    // they lie off the canvas, so no click reaches them.
    for (TwoDimensionReal* rBox : { &mSkipTurnRect, &mSelfMenuRect, &mPortraitRect, &mInventoryRect, &mScrollUpRect, &mScrollDnRect })
        rBox->Set(-1000.0f, -1000.0f, -1000.0f, -1000.0f);

    // The console sits in the lower-left pane, over the view, see-through.
    mConsoleIndent = 3.0f;
    mConsoleX = 0.0f;
    // The canvas is 1366 by 768, so with a pane of 250 the console's top edge is at 518.
    mConsoleY = 768.0f - static_cast<float>(cxPaneSize);
    mConsoleH = static_cast<float>(cxPaneSize);
    mBorderColor = KestrelColor::MapRGBAI(0, 0, 0, 64);
    mFillColor = KestrelColor::MapRGBAI(0, 0, 0, 192);
    mRadarPositionFactor = -0.3f;
    xMapZoom = 1.5f;
    mPaneSize = static_cast<float>(cxPaneSize);
    // The radar's pane at the canvas corner until the layout follows the window.
    mLowerRightPane.Set(1366.0f - mConsoleH, 768.0f - mConsoleH, 1366.0f, 768.0f);

    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (rLibrary) {
        DataLibrary::QuietScope tQuiet(rLibrary);
        // An image the library doesn't have ends as null, which clears mIsReady below. Without a
        // library the array keeps its initial nulls, with the same result.
        for (int i = 0; i < cxImagesTotal; i++)
            rInterfaceImages[i] = rLibrary->DoesEntryExist(cxInterfaceImages[i]) ? rLibrary->GetBitmap(cxInterfaceImages[i]) : nullptr;
    }
    rCardBorder = rInterfaceImages[0];
    mIsReady = true;
    for (BirchBitmap* rImage : rInterfaceImages)
        if (!rImage) mIsReady = false;
    SetUIConstants();

    OptionsManager* rOptions = OptionsManager::Fetch();
    // The factor is held between 0.5 and 3.5, so the speed runs from 3.75 to 26.25 and a factor of
    // 2 gives 15. A NaN would pass through both comparisons unchanged, hence the finite test; in
    // that case the base speed of 7.5 stays.
    if (rOptions && rOptions->GetOptionType("WalkSpeedFactor") == cxOptionTypeNumber) {
        const float tFactor = rOptions->GetOptionF("WalkSpeedFactor");
        if (std::isfinite(tFactor)) mWalkSpeed = cxBaseWalkSpeed * (tFactor < 0.5f ? 0.5f : (tFactor > 3.5f ? 3.5f : tFactor));
    }
}

// The path strings are released with free and the objects with delete. Both accept null, so a
// level that never got a world, a menu or a path needs no special case.
VisualLevel::~VisualLevel()
{
    // Rooms are placed through this static pointer, so it must not outlive the level it names.
    if (xrConstructionLevel == this) xrConstructionLevel = nullptr;
    free(mReloadPath);
    free(mNodeDataPath);
    free(mGeometryPath);
    delete mSelfMenu;
    delete mNodeEditor;
    delete mWorld;
    delete mExtraRenderList;
    delete mStoryLines;
    delete mPreviousStoryLines;
    // The portrait's remembered remap goes with the list it points into.
    rLastRemap = nullptr;
    delete mRemapList;
}

bool VisualLevel::IsOfType(int pCode)
{
    return pCode == cxTypeCode || MirefellLevel::IsOfType(pCode);
}

VisualLevel* VisualLevel::Fetch()
{
    MirefellLevel* rLevel = MirefellLevel::Fetch();
    // static_cast checks nothing at run time, so the type code has to be tested before the cast.
    if (!rLevel || !rLevel->IsOfType(cxTypeCode)) return nullptr;
    return static_cast<VisualLevel*>(rLevel);
}

// --- Construction ----------------------------------------------------------------------

void VisualLevel::ConstructWithFile(const char* pPath)
{
    ConstructWithFile(pPath, 0, nullptr);
}

// Replaces the current map world, so pointers taken earlier from GetWorld are dead after this
// call. Null paths are skipped, and the further files are parsed in the order given.
void VisualLevel::ConstructWithFile(const char* pPath, int pCount, const char* const* pPaths)
{
    DebugManager::PushPrint(true, "VisualLevel: Constructing with file %s.\n", TextOrNull(pPath));
    delete mWorld;
    mWorld = new WADFile();
    DebugManager::Print("Booted new WADFile.\n");
    mWorld->Clear(false);
    DebugManager::Print("Cleared WADFile.\n");
    if (pPath) {
        DebugManager::Print("Exec ParseFile() on %s.\n", pPath);
        mWorld->ParseFile(pPath);
    }
    DebugManager::Print("Setting static reference file.\n");
    if (pCount > 0 && pPaths) {
        DebugManager::Print("Handling %i additional paths.\n", pCount);
        for (int i = 0; i < pCount; i++) {
            DebugManager::Print(" Path %i: %s\n", i, TextOrNull(pPaths[i]));
            if (pPaths[i]) mWorld->ParseFile(pPaths[i]);
        }
    }
    DebugManager::Print("Exec BeginLevel().\n");
    // Runs after the last ParseFile, so the further files are already in the world when the level
    // begins.
    mWorld->BeginLevel(0);
    DebugManager::Print("Storing camera info.\n");
    // The camera stores the negated view position, so x and y change sign here. Without a first
    // path the view keeps its former position.
    if (pPath) {
        if (BirchCamera3D* rCamera = CameraManager::FetchActiveCamera3D()) {
            float tX = 0.0f, tY = 0.0f, tZ = 0.0f;
            rCamera->Get3DPosition(tX, tY, tZ);
            mViewX = -tX;
            mViewY = -tY;
            mViewZ = GetFloorHeight(mViewX, mViewY, tZ);
        }
    }
    DebugManager::PopPrint("Construction finished normally.\n");
}

void VisualLevel::Finalize()
{
    DebugManager::PushPrint(true, "VisualLevel:Finalize - Running finalize routine.\n");
    FinalizeRooms();
    ComputeRadarSpread();
    // Makes the next HandlePlayerReposition place the view by the player's room, whether or not
    // the node editor has asked for a reposition.
    mPlacementPending = true;
    DisplayManager* rDisplay = DisplayManager::Fetch();
    if (mIsFreeMovement && rDisplay && !rDisplay->IsMouseLocked()) {
        rDisplay->LockMouse();
        rDisplay->HideHardwareMouse();
    }
    DebugManager::PopPrint("VisualLevel:Finalize - Complete.\n");
}

void VisualLevel::LoadGeometryNow()
{
    // Does nothing until both SetGeometryPath and ConstructWithFile have been called.
    if (!mGeometryPath || !mWorld) return;
    mWorld->LoadFromFile(mGeometryPath);
}

void VisualLevel::LoadNodesNow()
{
    if (!mNodeEditor || !mNodeDataPath) return;
    mNodeEditor->LoadFromFile(mNodeDataPath);
    // Placing the view needs the nodes, so it is tried as soon as they are loaded.
    HandlePlayerReposition();
    mIsFreeMovement = false;
}

void VisualLevel::SetReloadPath(const char* pPath)
{
    ResetString(mReloadPath, pPath);
}

void VisualLevel::SetSavePath(const char* pPath)
{
    // The same path is what LoadNodesNow reads from, so saving and loading share one file.
    ResetString(mNodeDataPath, pPath);
    mNodeEditor->SetSavePath(pPath);
}

void VisualLevel::SetGeometryPath(const char* pPath)
{
    ResetString(mGeometryPath, pPath);
}

void VisualLevel::BuildSkybox(const char* pPattern)
{
    if (!mWorld || !pPattern) return;
    mWorld->BuildSkyboxPattern(pPattern);
}

void VisualLevel::RebuildSelfMenu()
{
    // A button of the old menu may be what asked for the rebuild: the old menu is
    // freed only after the tick.
    if (mSelfMenu) MemoryManager::AddGarbage(mSelfMenu, [](void* pMenu) { delete static_cast<FlexMenu*>(pMenu); });
    // Cleared before the script test, so a level without a script ends with no menu and not with
    // one waiting to be freed.
    mSelfMenu = nullptr;
    if (!mSelfMenuScript) return;
    mSelfMenu = new FlexMenu();
    if (LuaManager* rLua = LuaManager::Fetch()) rLua->PushExecPop(mSelfMenu, mSelfMenuScript);
}

void VisualLevel::RegisterExtraEntityPack(ExtraEntityRenderPack* pPack)
{
    if (!pPack) return;
    // The list frees the pack through DeleteThis, which uses delete, so the pack must come from
    // new and must not be freed by the caller.
    mExtraRenderList->AddElementAsTail("X", pPack, ExtraEntityRenderPack::DeleteThis);
}

bool VisualLevel::IsEntityOnExtraRenderList(int pEntityID) const
{
    // A freshly initialized pack has entity id 0, so a search for 0 could match a pack that names
    // no entity yet.
    if (pEntityID == 0) return false;
    for (BirchLinkedListEntry* rEntry = mExtraRenderList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext)
        if (static_cast<const ExtraEntityRenderPack*>(rEntry->rData)->mEntityID == pEntityID) return true;
    return false;
}

// --- Camera and player -----------------------------------------------------------------

void VisualLevel::PlaceCamera()
{
    // The eye stands cxEyeHeight above the view's floor height: a view z of 10 gives a camera z of
    // -58. HandlePlayerReposition undoes this as 58 - 48 = 10, so the two must change together.
    if (BirchCamera3D* rCamera = CameraManager::FetchActiveCamera3D())
        rCamera->SetPosition(-mViewX, -mViewY, -(mViewZ + cxEyeHeight));
}

void VisualLevel::ReadCameraRotation(float& sPitch, float& sRoll, float& sYaw) const
{
    // The outputs are set first, so callers get usable angles even when there is no active 3D
    // camera.
    sPitch = 90.0f;
    sRoll = 0.0f;
    sYaw = 0.0f;
    if (BirchCamera3D* rCamera = CameraManager::FetchActiveCamera3D()) rCamera->Get3DRotation(sPitch, sRoll, sYaw);
}

void VisualLevel::SetCameraRotation(float pPitch, float pRoll, float pYaw)
{
    if (BirchCamera3D* rCamera = CameraManager::FetchActiveCamera3D()) rCamera->SetRotation(pPitch, pRoll, pYaw);
}

float VisualLevel::GetFloorHeight(float pX, float pY, float pReference)
{
    // The map world answers the height of the floor under a point for something
    // standing at the reference height: stacked floors are chosen by it.
    return mWorld ? mWorld->GetHeightAtPoint(pX, pY, pReference) : 0.0f;
}

Actor* VisualLevel::GetPlayerActor() const
{
    return Actor::FetchLastPlayer();
}

void VisualLevel::SetPlayerWorldPosition()
{
    // The casts drop the fraction toward zero. A node at (100, 50) gives a view of (100, -50) and
    // a world position of (-100, 50).
    mPlayerWorldX = static_cast<int>(-mViewX);
    mPlayerWorldY = static_cast<int>(-mViewY);
    mPlayerWorldZ = static_cast<int>(mViewZ);
    if (Actor* rPlayer = GetPlayerActor()) rPlayer->SetWorldPosition(mPlayerWorldX, mPlayerWorldY, mPlayerWorldZ);
}

void VisualLevel::GetPlayerWorldPosition(int& sX, int& sY, int& sZ) const
{
    sX = sY = sZ = 0;
    if (Actor* rPlayer = GetPlayerActor()) {
        sX = rPlayer->GetWorldX();
        sY = rPlayer->GetWorldY();
        sZ = rPlayer->GetWorldZ();
    }
}

void VisualLevel::RecountDisplaySlots()
{
    mVisibleEntityCount = CountVisibleEntities();
    // Integer half: 5 things give centre 2, and so do 4. The previous centre is set equal, so no
    // shift of the centre is left over from the former room.
    mCentreIndex = mVisibleEntityCount / 2;
    mPreviousCentreIndex = mCentreIndex;
}

// --- Placement and turns ---------------------------------------------------------------

void VisualLevel::HandlePlayerReposition()
{
    // With no placement pending, only a request from the node editor moves the view: it goes to
    // the node nearest the camera. A pending placement skips this branch and starts from the
    // player's room.
    if (!mPlacementPending) {
        if (!mNodeEditor->IsRepositionRequested()) return;
        mNodeEditor->SetRepositionRequest(false);
        BirchCamera3D* rCamera = CameraManager::FetchActiveCamera3D();
        float tX = 0.0f, tY = 0.0f, tZ = 0.0f;
        if (rCamera) rCamera->Get3DPosition(tX, tY, tZ);
        // The view is what the camera's translation undoes, as PlaceCamera sets it.
        mViewX = -tX;
        mViewY = -tY;
        mViewZ = -tZ - cxEyeHeight;
        // Nodes keep y with the opposite sign to the view, so it is negated for the search and
        // again when the node's position is taken over.
        if (ZoneNode* rNode = mNodeEditor->GetNodeNearestTo(mViewX, -mViewY)) {
            // In free movement the view stays where the camera is; just the current node and the
            // facing are taken from the nearest node.
            if (!mIsFreeMovement) {
                mViewX = rNode->GetX();
                mViewY = -rNode->GetY();
            }
            mCurrentNodeID = rNode->GetNodeID();
            float tPitch = 0.0f, tRoll = 0.0f, tYaw = 0.0f;
            ReadCameraRotation(tPitch, tRoll, tYaw);
            if (NodeFacing* rFacing = rNode->GetNearestFacingByAngle(tYaw)) {
                SetCameraRotation(rFacing->mPitch, rFacing->mRoll, rFacing->mYaw);
                mCurrentFacingSlot = rNode->GetSlotOfFacing(rFacing);
            }
            // The height just derived from the camera serves as the reference, which picks the
            // right one of several stacked floors.
            if (mWorld) mViewZ = GetFloorHeight(mViewX, mViewY, mViewZ);
        }
        PlaceCamera();
        return;
    }

    // The placement below replaces any reposition asked for; a request left standing would move
    // the view again on the next call.
    mNodeEditor->SetRepositionRequest(false);
    Actor* rPlayer = GetPlayerActor();
    // The pending flag is still set here, so the placement is tried again on a later call once
    // there is a player.
    if (!rPlayer) return;
    // From here on the placement counts as done, even if the room is no VisualRoom or has no node;
    // the view then stays where it was.
    mPlacementPending = false;
    MirefellRoom* rLocation = rPlayer->GetRoom();
    if (!rLocation || !rLocation->IsOfType(VisualRoom::cxTypeCode)) return;
    VisualRoom* rRoom = static_cast<VisualRoom*>(rLocation);
    ZoneNode* rNode = GetNodeByID(rRoom->GetAssociatedNodeID());
    if (!rNode) return;
    mViewX = rNode->GetX();
    mViewY = -rNode->GetY();
    mCurrentNodeID = rNode->GetNodeID();
    if (NodeFacing* rFacing = rNode->GetNearestFacingByAngle(0.0f)) {
        SetCameraRotation(rFacing->mPitch, rFacing->mRoll, rFacing->mYaw);
        mCurrentFacingSlot = rNode->GetSlotOfFacing(rFacing);
    }
    if (mWorld) mViewZ = GetFloorHeight(mViewX, mViewY, mViewZ);
    PlaceCamera();
    SetPlayerWorldPosition();
    // Remembering the room keeps HandleNewTurn from treating the starting room as newly entered.
    rPlayerRoom = rRoom;
    LayRingIn(rRoom, mRingBaseAngle);
    mVisibilityFadeCounter = 0;
    RecountDisplaySlots();
}

void VisualLevel::HandlePlayerCommandOverride()
{
    Actor* rPlayer = GetPlayerActor();
    MirefellRoom* rLocation = rPlayer ? rPlayer->GetRoom() : nullptr;
    if (!rLocation || !rLocation->IsOfType(VisualRoom::cxTypeCode)) return;
    const uint32_t tRoomNode = static_cast<VisualRoom*>(rLocation)->GetAssociatedNodeID();
    if (tRoomNode == mCurrentNodeID) return;
    // Starts a move to the first node on the way, not to the room's node itself, so a longer route
    // needs a further call after each step. An id of 0 means there is no step to take.
    const uint32_t tFirstStep = VisualRoom::FindFirstID(mCurrentNodeID, tRoomNode, this);
    if (tFirstStep != 0) StartMovementTo(tFirstStep);
}

void VisualLevel::HandleNewTurn()
{
    MirefellLevel::HandleNewTurn();
    RebuildSelfMenu();
    Actor* rPlayer = GetPlayerActor();
    // The self menu is rebuilt on each turn, but the ring and the slots are renewed only when the
    // player's room has changed.
    if (!rPlayer || rPlayer->GetRoom() == rPlayerRoom) return;
    MirefellRoom* rLocation = rPlayer->GetRoom();
    rPlayerRoom = (rLocation && rLocation->IsOfType(VisualRoom::cxTypeCode)) ? static_cast<VisualRoom*>(rLocation) : nullptr;
    float tPitch = 0.0f, tRoll = 0.0f, tYaw = 0.0f;
    ReadCameraRotation(tPitch, tRoll, tYaw);
    // A room entered for the first time gets its ring 90 degrees on from the view's yaw: a yaw of
    // 30 gives 120. A room that already has a ring base ignores this angle.
    LayRingIn(rPlayerRoom, tYaw + 90.0f);
    mBillboardSnapCountdown = 2;
    RecountDisplaySlots();
}

void VisualLevel::LayRingIn(VisualRoom* pRoom, float pFirstAngle)
{
    // The first time the view stands in a room its things are laid out ahead of it;
    // coming back from any side, they stand where they stood, so each is drawn as it
    // was whenever the view faces it again.
    if (pRoom && pRoom->HasRingBase()) {
        mRingBaseAngle = pRoom->GetRingBase();
        return;
    }
    // With no room the angle is set for the level alone and nothing remembers it.
    mRingBaseAngle = pFirstAngle;
    if (pRoom) pRoom->SetRingBase(pFirstAngle);
}

// --- Lookups ---------------------------------------------------------------------------

ZoneNode* VisualLevel::GetNodeByID(uint32_t pNodeID) const
{
    if (pNodeID == 0 || !mNodeEditor) return nullptr;
    return mNodeEditor->GetNode(pNodeID);
}

ZoneNode* VisualLevel::GetNodeByName(const char* pName) const
{
    if (!pName || !mNodeEditor) return nullptr;
    return mNodeEditor->GetNode(pName);
}

VisualRoom* VisualLevel::GetRoomByNodeID(uint32_t pNodeID) const
{
    // Id 0 stands for no node, as in GetNodeByID. If several rooms share a node, the first in the
    // room list is returned.
    if (pNodeID == 0 || !mRooms) return nullptr;
    for (int i = 0; i < mRoomCount; i++) {
        MirefellRoom* rRoom = mRooms[i];
        if (rRoom && rRoom->IsOfType(VisualRoom::cxTypeCode) && static_cast<VisualRoom*>(rRoom)->GetAssociatedNodeID() == pNodeID)
            return static_cast<VisualRoom*>(rRoom);
    }
    return nullptr;
}

float VisualLevel::ResolveLargestScale(BirchFont* pFont, float pWidth, const char* pText)
{
    // Written as a negated comparison so that a NaN width is turned away too. The scale only ever
    // shrinks: a text 300 wide in a width of 200 gives about 0.67, one 100 wide gives 1.
    if (!pFont || !pText || !(pWidth >= 1.0f)) return 1.0f;
    const float tTextWidth = static_cast<float>(pFont->GetTextWidth(pText));
    if (tTextWidth > pWidth && tTextWidth > 1.0f) return pWidth / tTextWidth;
    return 1.0f;
}

int VisualLevel::GetFixedTextWidth(const char* pText) const
{
    // The fallback is 1 and not 0, so a caller gets a nonzero width even before the images or the
    // font are there.
    if (!mIsReady || !rMainFont || !pText) return 1;
    return rMainFont->GetTextWidth(pText);
}

// --- Story mode ------------------------------------------------------------------------

void VisualLevel::SetStoryModeActivity(bool pFlag)
{
    if (pFlag) ActivateStoryMode();
    else DeactivateStoryMode();
}

void VisualLevel::ActivateStoryMode()
{
    // Activating story mode again while it runs must not wipe the lines gathered so far, since
    // ClearStoryMode empties both pages.
    if (mIsStoryMode) return;
    mIsStoryMode = true;
    ClearStoryMode();
}

void VisualLevel::ClearStoryMode()
{
    mStoryTimer = 15;
    mStoryLines->ClearList();
    mPreviousStoryLines->ClearList();
}

void VisualLevel::AppendStoryString(ConsoleString* pLine)
{
    if (!pLine) return;
    // The list deletes the line through DeleteThis, so a line must not be added twice or kept by
    // the caller as its own.
    mStoryLines->AddElementAsTail("X", pLine, ConsoleString::DeleteThis);
}
