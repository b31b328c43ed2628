// Node-to-node movement of the first-person view: the vertical step, the per-tick
// node movement with its heading turn and glide, automatic transitions, teleports,
// turning on the spot, the console tab and slot clicks, and the developer's free flight.
#include "firstperson/level/VisualLevel.h"

#include "core/math/EasingFunction.h"
#include "firstperson/nodes/NodeAutoTransition.h"
#include "firstperson/nodes/NodeFacing.h"
#include "firstperson/nodes/ZoneEditor.h"
#include "firstperson/nodes/ZoneNode.h"
#include "firstperson/rooms/VisualRoom.h"
#include "firstperson/wad/WADFile.h"
#include "present/display/DisplayManager.h"
#include "present/images/BirchBitmap.h"
#include "present/input/ControlManager.h"
#include "roomgraph/actors/Actor.h"

#include <algorithm>
#include <cmath>

namespace {

// Moves the first-person eye and keeps camera and player position in step with it. At each node
// tick a running teleport takes the whole tick; otherwise the eye settles on the floor, and then
// either a walk goes on or, at rest, input is read. StartMovementTo sets the target and resets the
// counters, and AutoMoveTo turns the view and then glides until it reports arrival, where an
// automatic transition may start the next walk. Free flight shares the vertical step and the eye
// position but goes by keys and mouse instead of nodes.
constexpr float cxRadiansPerDegree = 0.017453f;
constexpr float cxPi = 3.1415926f;
// The largest piece of a glide between two vertical steps.
constexpr float cxGlidePiece = 7.5f;
// Serves as the limit both ways: RunVerticalStep climbs a rise of up to this height at once, and
// an eye on the ground drops at once by as much.
constexpr float cxStepHeight = 12.0f;

// Both key helpers answer false when there is no control manager, so callers need no null check of
// their own.
bool Pressed(ControlManager* pControls, const char* pName)
{
    return pControls && pControls->IsFirstPress(pName);
}

bool Held(ControlManager* pControls, const char* pName)
{
    return pControls && pControls->IsDown(pName);
}

// The angle between two yaws around the circle, 0..180.
float YawGap(float pA, float pB)
{
    float tGap = std::fabs(ZoneNode::NormaliseAngle(pA) - ZoneNode::NormaliseAngle(pB));
    // Yaws of 350 and 10 differ by 340 as numbers, which becomes 360 - 340 = 20.
    if (tGap > 180.0f) tGap = 360.0f - tGap;
    return tGap;
}

// Whether the actor may walk into the room; when not, the console says why.
bool MayEnter(Actor* pActor, VisualRoom* pRoom)
{
    if (pActor->CanChangeRooms(pRoom->GetName())) return true;
    pActor->AppendNoMoveErrorToConsole(pRoom->GetName());
    return false;
}

// A key that cannot move the view says why, with the gap that ends the other messages.
void SayWhyNot(const char* pLine)
{
    MirefellLevel::AppendToConsoleStatic(pLine);
    if (Actor::xPrintPaddingLines) MirefellLevel::AppendToConsoleStatic(" ");
}

} // namespace

// Settles the eye on the floor or lets it fall by one tick. pFallStep is negative and is added to
// the speed before the speed is added to the height, so a fall from rest with -0.5 drops 0.5, then
// 1.0, then 1.5.
void VisualLevel::RunVerticalStep(float pFallStep)
{
    float tGround = -48.0f;
    float tAbove = -36.0f;
    if (mWorld) {
        tGround = GetFloorHeight(mViewX, mViewY, mViewZ);
        // The second probe starts 12 units higher, so that a floor just above the eye's height is
        // found as a step to climb.
        tAbove = GetFloorHeight(mViewX, mViewY, mViewZ + cxStepHeight);
    }
    if (tGround > mViewZ || tAbove > mViewZ) {
        // Steps up to 12 units are climbed at once.
        mIsOnGround = true;
        mVerticalSpeed = 0.0f;
        mViewZ = tAbove > tGround ? tAbove : tGround;
    } else if (mViewZ + mVerticalSpeed > tGround) {
        // Only an eye already on the ground snaps down a small step. A caller that clears
        // mIsOnGround first gets a real fall instead, and keeps any upward speed.
        if (mIsOnGround && tGround >= mViewZ - cxStepHeight) {
            mVerticalSpeed = 0.0f;
            mViewZ = tGround;
        } else {
            mIsOnGround = false;
            mVerticalSpeed += pFallStep;
            mViewZ += mVerticalSpeed;
        }
    } else {
        mIsOnGround = true;
        mVerticalSpeed = 0.0f;
        mViewZ = tGround;
    }
}

void VisualLevel::HandleNodeMovementUpdate()
{
    float tPitch = 0.0f, tRoll = 0.0f, tYaw = 0.0f;
    ReadCameraRotation(tPitch, tRoll, tYaw);
    SetPlayerWorldPosition();

    // While teleporting, the eye goes in a straight line from start to end. The early return keeps
    // the vertical step, walking and input from disturbing it, and the last tick sets the exact
    // end point.
    if (mIsTeleporting) {
        mTeleportTimer++;
        const float t = static_cast<float>(mTeleportTimer) / static_cast<float>(cxTeleportTicks);
        if (t < 1.0f) {
            mViewX = mTeleportStart.mX + (mTeleportEnd.mX - mTeleportStart.mX) * t;
            mViewY = mTeleportStart.mY + (mTeleportEnd.mY - mTeleportStart.mY) * t;
            mViewZ = mTeleportStart.mZ + (mTeleportEnd.mZ - mTeleportStart.mZ) * t;
        } else {
            mIsTeleporting = false;
            mViewX = mTeleportEnd.mX;
            mViewY = mTeleportEnd.mY;
            mViewZ = mTeleportEnd.mZ;
        }
        PlaceCamera();
        return;
    }

    // A walk can end while the view still drops off a raised floor: the fall goes on
    // at the node, and the camera follows it down to the floor of the room entered.
    const float tHeightBefore = mViewZ;
    // The fall grows with the walking speed: at cxBaseWalkSpeed the step is -0.5, at twice that it
    // is -1.0.
    RunVerticalStep(-0.5f * mWalkSpeed / cxBaseWalkSpeed);
    if (mViewZ != tHeightBefore) {
        PlaceCamera();
        // The floor under the things in view is found again from the eye's new height.
        mBillboardSnapCountdown = std::max(mBillboardSnapCountdown, 1);
    }

    if (mTargetNodeID != 0) {
        mBillboardSnapCountdown = 2;
        // Empty boxes have no height, so the click test below passes over them and no click can
        // hit a slot where it was drawn before the walk.
        for (TwoDimensionReal& rBox : mSlotHitboxes) rBox.Set(0.0f, 0.0f, 0.0f, 0.0f);
        if (!AutoMoveTo(mTargetNodeID)) return;

        const uint32_t tPreviousNode = mCurrentNodeID;
        mCurrentNodeID = mTargetNodeID;
        mTargetNodeID = 0;
        mBillboardSnapCountdown = 2;
        ZoneNode* rNode = GetNodeByID(mCurrentNodeID);
        if (!rNode) return;
        // The transition depends on the node the view came from, which is why the previous node is
        // kept before mCurrentNodeID is overwritten.
        if (const NodeAutoTransition* rTransition = rNode->GetAutoTransitionFrom(tPreviousNode)) {
            const uint32_t tOnTo = rTransition->mToNodeID;
            const bool tTeleport = rTransition->IsTeleport();
            StartMovementTo(tOnTo);
            // This must follow StartMovementTo, which sets the counter to 0; the view then passes
            // through the node without slowing to a new start.
            mAccelerationCounter = cxFullSpeed;
            if (tTeleport) {
                mCurrentNodeID = tOnTo;
                if (const ZoneNode* rTo = GetNodeByID(tOnTo)) {
                    mViewX = rTo->GetX();
                    mViewY = -rTo->GetY();
                }
                PlaceCamera();
                SetPlayerWorldPosition();
                // The target is still the node just jumped to, so the next tick arrives there at
                // distance 0. Phase 2 skips the turn, and the queued step then walks on in the
                // direction the view already faces.
                mIsStepQueued = true;
                mHeadingPhase = 2;
            }
            return;
        }
        ReadCameraRotation(tPitch, tRoll, tYaw);
        if (NodeFacing* rFacing = rNode->GetNearestFacingByAngle(tYaw)) {
            mVisibilityFadeCounter = 0;
            RecountDisplaySlots();
            mCurrentFacingSlot = rNode->GetSlotOfFacing(rFacing);
        }
        return;
    }

    // Idle at a node.
    ControlManager* rControls = ControlManager::Fetch();
    float tMouseX = 0.0f, tMouseY = 0.0f, tWheel = 0.0f;
    if (rControls) rControls->GetMouseCoordsF(tMouseX, tMouseY, tWheel);
    ZoneNode* rNode = GetNodeByID(mCurrentNodeID);
    if (!rNode) return;

    Actor* rPlayer = GetPlayerActor();
    const NodeFacing* rAhead = rNode->GetNearestFacingByAngle(tYaw);
    // A facing with connected node 0 leads nowhere. With no facing at all the step is let through
    // here and refused further down, where the message is written.
    bool tForwardAllowed = !(rAhead && rAhead->mConnectedNodeID == 0);
    if (rPlayer && (rPlayer->IsControlled() || rPlayer->IsStunned())) tForwardAllowed = false;

    if (Pressed(rControls, "MouseLft")) {
        // The button answers only while the console rests: timer 0 is fully in, 20 is fully out.
        // Step 1 slides it out and -1 brings it back.
        if (mConsoleSlideStep == 0) {
            // The button answers wherever it is drawn, in or out.
            if (mConsoleSlideTimer == 0 && GetConsoleToggleRect(0.0f).IsPointWithin(tMouseX, tMouseY)) {
                mConsoleSlideStep = 1;
                return;
            }
            if (mConsoleSlideTimer == 20 && GetConsoleToggleRect(mPaneSize).IsPointWithin(tMouseX, tMouseY)) {
                mConsoleSlideStep = -1;
                return;
            }
        }
        if (mBillboardSnapCountdown == 0) {
            for (int i = 0; i < cxDisplaySlots; i++) {
                const TwoDimensionReal& rBox = mSlotHitboxes[i];
                if (rBox.GetHeight() < 1.0f || !rBox.IsPointWithin(tMouseX, tMouseY)) continue;
                ShowContextMenuAround(i);
                // The menu may stay hidden after the call for this slot, so it is placed only when
                // it is showing.
                if (mIsContextMenuVisible) SetContextPositionAround(static_cast<int>(tMouseX), static_cast<int>(tMouseY));
                break;
            }
        }
    }

    if (Held(rControls, "MouseRgt")) {
        // Dragging 40 pixels to the left adds 30 degrees of yaw.
        tYaw += (mPreviousMouseX - tMouseX) * 0.75f;
        SetCameraRotation(tPitch, tRoll, tYaw);
    }
    // Stored with the button up as well, so that a drag begins from the current position and the
    // view does not jump.
    mPreviousMouseX = tMouseX;

    const bool tMayAct = !(rPlayer && (rPlayer->IsControlled() || rPlayer->IsStunned()));
    const bool tUpPressed = Pressed(rControls, "Up");
    // Any line written by the keys below changes this count, which is how the console knows it has
    // something to show.
    const int tLinesBefore = GetConsoleLineCount();
    if ((tUpPressed && tForwardAllowed) || mIsStepQueued) {
        bool tWayOn = false;
        if (const NodeFacing* rFacing = rNode->GetNearestFacingByAngle(tYaw)) {
            // The room at the end of the trail decides whether the player may go, while the walk
            // itself starts toward the first node of that trail.
            const uint32_t tTrailEnd = VisualRoom::FollowIDTrail(mCurrentNodeID, rFacing->mConnectedNodeID, this);
            VisualRoom* rRoom = GetRoomByNodeID(tTrailEnd);
            if (rRoom && rPlayer) {
                tWayOn = true;
                if (MayEnter(rPlayer, rRoom)) {
                    // A view within 5 degrees of the facing keeps its slot; a wider gap means the
                    // walk begins with a visible turn, and the slot is cleared.
                    const bool tKeepsSlot = YawGap(rFacing->mYaw, tYaw) <= 5.0f;
                    if (!tKeepsSlot) mCurrentFacingSlot = -1;
                    StartMovementTo(rFacing->mConnectedNodeID);
                }
            }
        }
        if (tUpPressed && !tWayOn) SayWhyNot("There is no way on in that direction.");
        // Cleared even when the step was refused, or a queued step would be tried again on each
        // idle tick.
        mIsStepQueued = false;
        mAccelerationCounter = cxFullSpeed;
    } else {
        if (tUpPressed && tMayAct) SayWhyNot("There is no way on in that direction.");
        // The view walks only forward; stepping back is a turn and a step on.
        if (Pressed(rControls, "Down") && tMayAct)
            SayWhyNot("You cannot step backwards; turn with Left or Right, then press Up.");
        const bool tLeft = Held(rControls, "Left");
        const bool tRight = Held(rControls, "Right");
        // Lean builds by one a tick while a key is held and runs back to 0 after release, so turns
        // start and stop softly. Left is positive, which raises the yaw.
        if (tLeft) mLeanCounter = std::min(mLeanCounter + 1, cxLeanSteps);
        if (tRight) mLeanCounter = std::max(mLeanCounter - 1, -cxLeanSteps);
        if (!tLeft && !tRight) mLeanCounter += mLeanCounter > 0 ? -1 : (mLeanCounter < 0 ? 1 : 0);
    }
    // A key's reason written while the console is away would go unread: the console
    // slides back in to show it, as it does for the radar's.
    if (GetConsoleLineCount() != tLinesBefore && (mConsoleSlideTimer > 0 || mConsoleSlideStep > 0))
        mConsoleSlideStep = -1;

    if (mLeanCounter != 0) {
        mBillboardSnapCountdown = 1;
        ReadCameraRotation(tPitch, tRoll, tYaw);
        tYaw += cxTurnRate * static_cast<float>(mLeanCounter) / static_cast<float>(cxLeanSteps);
        SetCameraRotation(tPitch, tRoll, tYaw);
    }
}

// Begins a walk, or only a look when mIsLookOnly was set beforehand. The acceleration counter
// restarts at 0, so a caller wanting full speed must set it afterwards.
void VisualLevel::StartMovementTo(uint32_t pNodeID)
{
    mTargetNodeID = pNodeID;
    mAccelerationCounter = 0;
    mDecelerationCounter = 0;
    mTurnCounter = 0;
    mHeadingPhase = 0;
    const ZoneNode* rNode = GetNodeByID(pNodeID);
    if (!rNode) {
        // A dropped look-only move must not turn the next real step into a look.
        mTargetNodeID = 0;
        mIsLookOnly = false;
        return;
    }

    // The player's actor follows the view into the room the move ends in.
    if (!mIsLookOnly) {
        VisualRoom* rHere = GetRoomByNodeID(mCurrentNodeID);
        VisualRoom* rThere = GetRoomByNodeID(VisualRoom::FollowIDTrail(mCurrentNodeID, pNodeID, this));
        if (rHere && rThere) {
            for (int i = 0; i < MirefellRoom::cxDirections; i++) {
                if (rHere->GetConnection(i) != rThere) continue;
                // Instructions count directions from 1: connection index 2 gives instruction 3.
                // The first direction that leads to the room wins.
                Actor::xInstruction = i + 1;
                break;
            }
        }
    }

    float tPitch = 0.0f, tRoll = 0.0f, tYaw = 0.0f;
    ReadCameraRotation(tPitch, tRoll, tYaw);
    mHeadingStartYaw = tYaw;
    // Node Y runs opposite to the eye's Y, hence the minus sign. A node straight along +X gives
    // atan2 0 and yaw 270; one along +Y gives 90 and yaw 180, matching the forward direction in
    // HandleMovement.
    mHeadingEndYaw = 270.0f - std::atan2(-rNode->GetY() - mViewY, rNode->GetX() - mViewX) * 180.0f / cxPi;
}

// Advances the walk by one tick and returns true only on arrival or when the node does not exist.
// The first phase turns without moving, and later ticks glide.
bool VisualLevel::AutoMoveTo(uint32_t pNodeID)
{
    const ZoneNode* rNode = GetNodeByID(pNodeID);
    if (!rNode) return true;

    mAccelerationCounter++;
    // Speed climbs over 15 ticks. The counter also runs during the turn, so after a turn of 15
    // ticks or more the glide starts at full speed.
    const float tStep = std::min(static_cast<float>(mAccelerationCounter) / 15.0f * mWalkSpeed, mWalkSpeed);
    const float tTargetX = rNode->GetX();
    const float tTargetY = -rNode->GetY();
    float tTravel = std::atan2(tTargetY - mViewY, tTargetX - mViewX);
    if (tTravel < 0.0f) tTravel += 2.0f * cxPi;

    float tPitch = 0.0f, tRoll = 0.0f, tYaw = 0.0f;
    ReadCameraRotation(tPitch, tRoll, tYaw);
    if (mHeadingPhase == 0) {
        // The view turns toward the node before it moves.
        if (std::fabs(mHeadingStartYaw - mHeadingEndYaw) > 5.0f) {
            mTurnCounter++;
            float tGoal = mHeadingEndYaw;
            // Going from 10 to 350 would sweep 340 degrees; the goal becomes -10 and the view
            // turns 20 the other way.
            if (std::fabs(mHeadingEndYaw - mHeadingStartYaw) > 180.0f)
                tGoal = mHeadingStartYaw <= 180.0f ? mHeadingEndYaw - 360.0f : mHeadingEndYaw + 360.0f;
            // A turn of 60 degrees takes 90 / cxTurnRate ticks, and half that when the walk starts
            // at full speed.
            float tDuration = std::fabs(mHeadingStartYaw - tGoal) / cxTurnRate * 1.5f;
            if (mAccelerationCounter >= cxFullSpeed) tDuration *= 0.5f;
            const float tEased = EasingFunction::QuadraticOut(static_cast<float>(mTurnCounter), tDuration);
            if (tEased >= 1.0f) {
                mHeadingStartYaw = mHeadingEndYaw;
                SetCameraRotation(90.0f, tRoll, mHeadingEndYaw);
                mHeadingPhase = 1;
                // A look ends here. The target is cleared while false is still returned, so the
                // caller does not take the turn for an arrival and mCurrentNodeID stays as it is.
                if (mIsLookOnly) {
                    mTargetNodeID = 0;
                    mIsLookOnly = false;
                }
            } else {
                SetCameraRotation(90.0f, tRoll, mHeadingStartYaw + (tGoal - mHeadingStartYaw) * tEased);
            }
            return false;
        }
        SetCameraRotation(90.0f, tRoll, mHeadingEndYaw);
        mHeadingPhase = 1;
        if (mIsLookOnly) {
            mTargetNodeID = 0;
            mIsLookOnly = false;
        }
        return false;
    }

    const float tDistance = std::hypot(tTargetX - mViewX, tTargetY - mViewY);
    float tThisStep = tStep;
    // The view slows down only near a node where it will stop.
    if (!rNode->GetAutoTransitionFrom(mCurrentNodeID) && tDistance <= 30.0f * tStep * 0.715f) {
        mDecelerationCounter++;
        const float q = EasingFunction::QuadraticIn(static_cast<float>(mDecelerationCounter), 30.0f);
        // At most nine tenths are taken off, so the view keeps creeping and does reach the node.
        // With a step of 10, slowing begins 214.5 units away and the step stays at 1 or more.
        tThisStep = tStep - tStep * std::min(1.0f, q) * 0.9f;
    }
    if (tDistance <= tThisStep) {
        mViewX = tTargetX;
        mViewY = tTargetY;
        PlaceCamera();
        SetPlayerWorldPosition();
        return true;
    }

    float tLeft = tThisStep;
    // A long step is cut up so that floors along the way are not skipped: 20 units become 7.5, 7.5
    // and 5, each with its own vertical step.
    while (tLeft > 0.0f) {
        const float tPiece = std::min(tLeft, cxGlidePiece);
        mViewX += std::cos(tTravel) * tPiece;
        mViewY += std::sin(tTravel) * tPiece;
        mIsOnGround = false;
        RunVerticalStep(-0.5f);
        tLeft -= tPiece;
    }
    PlaceCamera();
    SetPlayerWorldPosition();
    return false;
}

// Starts the glide to the node of the room the player's actor is in. The current node changes at
// once, while the eye needs cxTeleportTicks to get there.
void VisualLevel::FlagTeleportation()
{
    Actor* rPlayer = GetPlayerActor();
    MirefellRoom* rLocation = rPlayer ? rPlayer->GetRoom() : nullptr;
    if (!rLocation || !rLocation->IsOfType(VisualRoom::cxTypeCode)) return;
    const ZoneNode* rNode = GetNodeByID(static_cast<VisualRoom*>(rLocation)->GetAssociatedNodeID());
    if (!rNode) return;
    mIsTeleporting = true;
    mTeleportTimer = 0;
    mTeleportStart.Set(mViewX, mViewY, mViewZ);
    mTeleportEnd.Set(rNode->GetX(), -rNode->GetY(), rNode->GetZ() - cxEyeHeight);
    mCurrentNodeID = rNode->GetNodeID();
    mBillboardSnapCountdown = 2;
}

void VisualLevel::HandleMovement()
{
    if (!mWorld) return;
    float tPitch = 0.0f, tRoll = 0.0f, tYaw = 0.0f;
    ReadCameraRotation(tPitch, tRoll, tYaw);
    ControlManager* rControls = ControlManager::Fetch();
    float tMouseX = 0.0f, tMouseY = 0.0f, tWheel = 0.0f;
    if (rControls) rControls->GetMouseCoordsF(tMouseX, tMouseY, tWheel);
    // An mPreviousMouseX of -100 marks that no earlier position is known, so the first tick gives
    // no turn.
    float tDeltaX = mPreviousMouseX == -100.0f ? 0.0f : tMouseX - mPreviousMouseX;
    float tDeltaY = mPreviousMouseX == -100.0f ? 0.0f : tMouseY - mPreviousMouseY;

    DisplayManager* rDisplay = DisplayManager::Fetch();
    bool tEditorUsedInput = false;
    if (!rDisplay || !rDisplay->IsMouseLocked() || !rDisplay->HasGrabbedMouse()) {
        tDeltaX = 0.0f;
        tDeltaY = 0.0f;
        // The node editor's interface has the mouse while it is free.
        tEditorUsedInput = mNodeEditor->Update();
        HandlePlayerReposition();
    }
    // Movement is measured from the lock point, not from the last position read.
    mPreviousMouseX = DisplayManager::xMouseLockX;
    mPreviousMouseY = DisplayManager::xMouseLockY;
    if (std::fabs(tDeltaX) > 1000.0f || std::fabs(tDeltaY) > 1000.0f) {
        tDeltaX = 0.0f;
        tDeltaY = 0.0f;
    }

    tYaw -= tDeltaX;
    tPitch = std::min(180.0f, std::max(0.0f, tPitch - tDeltaY));
    if (tDeltaX != 0.0f || tDeltaY != 0.0f) SetCameraRotation(tPitch, tRoll, tYaw);

    const float tSpeed = Held(rControls, "Run") ? mWalkSpeed * 2.0f : mWalkSpeed;
    if (!tEditorUsedInput) {
        const float tAhead = tYaw * cxRadiansPerDegree;
        const float tSide = (tYaw + 90.0f) * cxRadiansPerDegree;
        if (Held(rControls, "Up")) {
            mViewX -= std::sin(tAhead) * tSpeed;
            mViewY -= std::cos(tAhead) * tSpeed;
        }
        if (Held(rControls, "Down")) {
            mViewX += std::sin(tAhead) * tSpeed;
            mViewY += std::cos(tAhead) * tSpeed;
        }
        if (Held(rControls, "Left")) {
            mViewX -= std::sin(tSide) * tSpeed;
            mViewY -= std::cos(tSide) * tSpeed;
        }
        if (Held(rControls, "Right")) {
            mViewX += std::sin(tSide) * tSpeed;
            mViewY += std::cos(tSide) * tSpeed;
        }
    }

    // Left true, this would send the vertical step into its snap to the floor and cancel a jump
    // before it left the ground.
    mIsOnGround = false;
    RunVerticalStep(-0.5f);
    // Tested after the vertical step, which has just found out whether the eye stands on a floor.
    // The jump shows from the next tick, rising 7.0, 6.5 and so on, 52.5 units in all over a flat
    // floor.
    if (Pressed(rControls, "Jump") && mIsOnGround && !tEditorUsedInput) mVerticalSpeed = 7.5f;

    PlaceCamera();
    if (Pressed(rControls, "Escape") && rDisplay) {
        if (rDisplay->IsMouseLocked()) {
            rDisplay->UnlockMouse();
            rDisplay->ShowHardwareMouse();
        } else {
            rDisplay->LockMouse();
            rDisplay->HideHardwareMouse();
        }
    }
}
