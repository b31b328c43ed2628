// 2D camera: pixel-stepped movement against zones and polygons, centring,
// pushers, mouse dragging, zoom and the debug outline.
#include "present/cameras/BirchCamera2D.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/base/Global.h"
#include "core/math/HitDetection.h"
#include "core/options/OptionsManager.h"
#include "present/display/DisplayManager.h"
#include "present/input/ControlManager.h"
#include "world/maps/MapManager.h"
#include "world/player/VuduriVovo.h"

#include <SDL_opengl.h>
#include <cstdlib>
#include <cstring>

namespace {

// Keeps the 2D view as a box in map pixels and decides where it may go. The centring methods work
// out a difference and give it to Move, which advances pixel by pixel and keeps a step only when
// zones and polygons both allow it; the override, force and boundary methods write the box
// directly, without those checks. CheckPushersAgainst picks a pusher that steers the next Move and
// is then dropped, so it has to run before that Move. Drawing shifts the world by the box's corner
// and zooms around the canvas centre.
constexpr float cxCanvasW = 1366.0f;
constexpr float cxCanvasH = 768.0f;

float MapScaleFactor()
{
    const MapManager* rMaps = MapManager::Fetch();
    // Without a map manager the scale is 1, which leaves the view at full canvas size.
    return rMaps ? rMaps->GetScaleFactor() : 1.0f;
}

} // namespace

BirchCamera2D::BirchCamera2D()
{
    mBoundaries.Set(0.0f, 0.0f, cxCanvasW, cxCanvasH);
    // Both lists live as long as the camera, and the other methods use them without a null check.
    mPolygonList = new BirchLinkedList(true);
    mPusherList = new BirchLinkedList(true);
    SetDefaultDimensions();
}

BirchCamera2D::~BirchCamera2D()
{
    delete mPolygonList;
    delete mPusherList;
    // The zones come from a raw allocation, so they are freed and not deleted.
    free(mZones);
}

void BirchCamera2D::SetDefaultDimensions()
{
    mDimensions = ThreeDimensionReal();
    mDimensions.mRgt = cxCanvasW;
    mDimensions.mBot = cxCanvasH;
    // The centre is stored apart from the edges and has to be kept in step with them; here it is
    // 683, 384.
    mDimensions.mXCenter = cxCanvasW / 2.0f;
    mDimensions.mYCenter = cxCanvasH / 2.0f;
}

void BirchCamera2D::Clear()
{
    mScale = 1.0f;
    mResetValueA = 1.0f;
    mResetValueB = 10.0f;
    mBoundaries.Set(0.0f, 0.0f, cxCanvasW, cxCanvasH);
    mMaxMovesPerTick = cxClearedMaxMoves;
    mZoneMode = false;
    mPolygonMode = false;
    free(mZones);
    // Pointer and count are reset together, because loops over the zones trust the count.
    mZones = nullptr;
    mZoneCount = 0;
    mPolygonList->ClearList();
    mPusherList->ClearList();
    // It pointed into the list just cleared and must not outlive it.
    rActivePusher = nullptr;
    mLastMouseX = -1.0f;
    mLastMouseY = -1.0f;
    SetDefaultDimensions();
}

void BirchCamera2D::ReloadAndReset()
{
    // Only the scale and the two reset values go back; zones, polygons, pushers and the position
    // stay.
    mScale = 1.0f;
    mResetValueA = 1.0f;
    mResetValueB = 10.0f;
}

void BirchCamera2D::SetMaxMovesPerTick(int pMoves)
{
    // Zero or less selects the default limit; taken as it is, it would keep Move from stepping at
    // all.
    mMaxMovesPerTick = pMoves <= 0 ? cxClearedMaxMoves : pMoves;
}

void BirchCamera2D::SetBoundaries(int pLft, int pTop, int pRgt, int pBot)
{
    // Only LockToBoundaries enforces these limits; Move looks at zones and polygons instead.
    mBoundaries.mLft = static_cast<float>(pLft);
    mBoundaries.mTop = static_cast<float>(pTop);
    mBoundaries.mRgt = static_cast<float>(pRgt);
    mBoundaries.mBot = static_cast<float>(pBot);
}

void BirchCamera2D::SetDimensions(int pWidth, int pHeight)
{
    mDimensions.mRgt = mDimensions.mLft + static_cast<float>(pWidth);
    mDimensions.mBot = mDimensions.mTop + static_cast<float>(pHeight);
}

void BirchCamera2D::OverrideX(float pX)
{
    mDimensions.mLft = pX;
    // The width returns to the full canvas, whatever it was before. ForceTo, by contrast, keeps
    // the current size.
    mDimensions.mRgt = pX + cxCanvasW;
    mDimensions.mXCenter = (mDimensions.mLft + mDimensions.mRgt) / 2.0f;
}

void BirchCamera2D::OverrideY(float pY)
{
    mDimensions.mTop = pY;
    mDimensions.mBot = pY + cxCanvasH;
    mDimensions.mYCenter = (mDimensions.mTop + mDimensions.mBot) / 2.0f;
}

void BirchCamera2D::OverridePosition(float pX, float pY)
{
    OverrideX(pX);
    OverrideY(pY);
}

void BirchCamera2D::ForceTo(int pX, int pY)
{
    // The size is taken before the corner moves, so a view narrowed by the map scale keeps its
    // width and height.
    const float tWidth = mDimensions.mRgt - mDimensions.mLft;
    const float tHeight = mDimensions.mBot - mDimensions.mTop;
    mDimensions.mLft = static_cast<float>(pX);
    mDimensions.mTop = static_cast<float>(pY);
    mDimensions.mRgt = mDimensions.mLft + tWidth;
    mDimensions.mBot = mDimensions.mTop + tHeight;
    mDimensions.mXCenter = (mDimensions.mLft + mDimensions.mRgt) / 2.0f;
    mDimensions.mYCenter = (mDimensions.mTop + mDimensions.mBot) / 2.0f;
    DebugManager::ForcePrint("Forced camera to %i %i\n", pX, pY);
}

bool BirchCamera2D::IsObjectInFrame(const ThreeDimensionReal& pBox) const
{
    return IsCollision3DReal(mDimensions, pBox);
}

bool BirchCamera2D::IsObjectInFrame(float pLft, float pTop, float pRgt, float pBot) const
{
    // The edges are cut to whole pixels before the test, unlike in the overload that takes a box.
    return IsCollision3DReal(mDimensions, TruncateToPixel(pLft), TruncateToPixel(pTop), TruncateToPixel(pRgt),
                             TruncateToPixel(pBot));
}

void BirchCamera2D::Translate2D() const
{
    // The map moves opposite to the camera: with the left edge at 200, a point at x 250 is drawn
    // at 50. Untranslate2D undoes this only if the box has not moved in between.
    glTranslatef(-mDimensions.mLft, -mDimensions.mTop, 0.0f);
}

void BirchCamera2D::Untranslate2D() const
{
    glTranslatef(mDimensions.mLft, mDimensions.mTop, 0.0f);
}

// --- Movement ---

bool BirchCamera2D::IsTrialBoxAllowed(const ThreeDimensionReal& pBox) const
{
    // Each test answers true while its own mode is off, so with both modes off every box is
    // allowed.
    return IsPositionValid(pBox, 0, 0) && IsPolyPositionValid(pBox);
}

void BirchCamera2D::Move(int pDeltaX, int pDeltaY)
{
    // Steps are tried on a copy, and the real box changes only when the copy is allowed.
    ThreeDimensionReal tTrial = mDimensions;
    int tSteps = mMaxMovesPerTick;

    if (rActivePusher) {
        // A target of -1 leaves that axis to the caller. Otherwise the pusher replaces the
        // caller's difference, and a gap of less than a pixel counts as none.
        if (rActivePusher->mTargetX != -1.0f) pDeltaX = static_cast<int>(rActivePusher->mTargetX - mDimensions.mLft);
        if (rActivePusher->mTargetY != -1.0f) {
            pDeltaY = static_cast<int>(rActivePusher->mTargetY - mDimensions.mTop);
            // A pusher moves the view by at most 3 pixels vertically in one call; sideways only
            // the step limit holds it.
            if (pDeltaY < -3) pDeltaY = -3;
            if (pDeltaY > 3) pDeltaY = 3;
        }
    }

    bool tDone = false;
    // One pass moves up to one pixel on each axis and uses one step. A difference of 3, -1 thus
    // takes three passes; with a limit of 2 the view gets no further than 2, -1, and the rest is
    // forgotten.
    while (!tDone && tSteps > 0) {
        if (pDeltaX != 0) {
            const float tStep = pDeltaX > 0 ? 1.0f : -1.0f;
            pDeltaX += pDeltaX > 0 ? -1 : 1;
            tTrial.mLft += tStep;
            tTrial.mRgt += tStep;
            tTrial.mXCenter += tStep;
        }
        // X is settled before Y is tried, so a view blocked sideways can still slide up or down. A
        // refused pixel is used up all the same, so a blocked move still ends.
        if (IsTrialBoxAllowed(tTrial)) mDimensions = tTrial;
        else tTrial = mDimensions;

        if (pDeltaY != 0) {
            const float tStep = pDeltaY > 0 ? 1.0f : -1.0f;
            pDeltaY += pDeltaY > 0 ? -1 : 1;
            tTrial.mTop += tStep;
            tTrial.mBot += tStep;
            tTrial.mYCenter += tStep;
        }
        if (IsTrialBoxAllowed(tTrial)) mDimensions = tTrial;
        else tTrial = mDimensions;

        if (pDeltaX == 0 && pDeltaY == 0) tDone = true;
        tSteps--;
    }
    // A pusher lasts for one Move; to keep pushing it must be found again before the next.
    rActivePusher = nullptr;
}

void BirchCamera2D::CenterOnPosition(int pX, int pY)
{
    const float tScale = MapScaleFactor();
    // A larger map scale shows less of the map: at scale 2 the view is 683 by 384 pixels.
    SetDimensions(static_cast<int>(cxCanvasW / tScale), static_cast<int>(cxCanvasH / tScale));
    Move(static_cast<int>(static_cast<float>(pX) - mDimensions.mXCenter),
         static_cast<int>(static_cast<float>(pY) - mDimensions.mYCenter));
}

void BirchCamera2D::CenterOnPlayer()
{
    float tTargetX = 0.0f;
    float tTargetY = 0.0f;
    // The player fills in the wanted top left corner. With no player both stay 0, and the view
    // heads for the map origin.
    if (VuduriVovo* rPlayer = VuduriVovo::Fetch()) rPlayer->HandleCamera(tTargetX, tTargetY);
    // The step limit still applies, so a distant target may take several calls to reach.
    Move(static_cast<int>(tTargetX - mDimensions.mLft), static_cast<int>(tTargetY - mDimensions.mTop));
}

void BirchCamera2D::CenterOnBox(int pLft, int pTop, int pRgt, int pBot)
{
    CenterOnBox(pLft, pTop, pRgt, pBot, false, false, false);
}

// Centres on the map origin whatever box it is given; scripts rely on that.
void BirchCamera2D::CenterOnBox(int, int, int, int, bool pKeepScale, bool, bool)
{
    if (!pKeepScale) {
        if (MapManager* rMaps = MapManager::Fetch()) {
            const float tCurrent = rMaps->GetScaleFactor();
            // The wanted scale is the window's width over the canvas width. A current scale more
            // than 0.1 away from it leads to a proposal 0.1 short of it on the same side: with 1.0
            // wanted, 1.5 leads to 1.1 and 0.5 to 0.9.
            const float tWanted = static_cast<float>(Global::Shared()->gWindowWidth) / cxCanvasW;
            float tProposal = tWanted;
            if (tCurrent - 0.1f > tWanted) tProposal = tWanted + 0.1f;
            else if (tWanted > tCurrent + 0.1f) tProposal = tWanted - 0.1f;
            rMaps->SetScaleFactor(tProposal);
        }
    }
    CenterOnPosition(0, 0);
}

void BirchCamera2D::CenterOnMouse()
{
    float tMouseX = 0.0f, tMouseY = 0.0f, tWheel = 0.0f;
    bool tLeftHeld = false, tRightHeld = false;
    if (ControlManager* rControls = ControlManager::Fetch()) {
        rControls->GetMouseCoordsF(tMouseX, tMouseY, tWheel);
        tLeftHeld = rControls->IsDown("MouseLft");
        tRightHeld = rControls->IsDown("MouseRgt");
    }
    // Measured against the previous call's position, which is why the last position is updated
    // only afterwards.
    const float tDeltaX = tMouseX - mLastMouseX;
    const float tDeltaY = tMouseY - mLastMouseY;
    mLastMouseX = tMouseX;
    mLastMouseY = tMouseY;
    // Brings back the limits that a two-button drag switched off in the call before; if both
    // buttons are still held they are switched off again below.
    mZoneMode = mSavedZoneMode;
    mPolygonMode = mSavedPolygonMode;

    if (tLeftHeld && !tRightHeld) {
        CenterOnPlayer();
        return;
    }
    // Dragging with both buttons ignores the script's limits until they are let go.
    if (tLeftHeld && tRightHeld) {
        mSavedZoneMode = mZoneMode;
        mSavedPolygonMode = mPolygonMode;
        mZoneMode = false;
        mPolygonMode = false;
    }
    if (tRightHeld) {
        const int tOldMax = mMaxMovesPerTick;
        // The normal limit would cut a fast drag short, so it is lifted for this one Move and then
        // put back.
        mMaxMovesPerTick = 100000;
        // A drag of 10 pixels at scale 2 moves the view by 30.
        Move(static_cast<int>(1.5f * tDeltaX * mScale), static_cast<int>(1.5f * tDeltaY * mScale));
        mMaxMovesPerTick = tOldMax;
    }
}

void BirchCamera2D::LockToBoundaries()
{
    const float tWidth = mDimensions.mRgt - mDimensions.mLft;
    const float tHeight = mDimensions.mBot - mDimensions.mTop;
    // Left is corrected before right and top before bottom. A view larger than the boundaries
    // therefore ends flush with the right and bottom limits. Moving both edges together keeps its
    // size.
    if (mDimensions.mLft < mBoundaries.mLft) {
        mDimensions.mLft = mBoundaries.mLft;
        mDimensions.mRgt = mDimensions.mLft + tWidth;
    }
    if (mDimensions.mRgt > mBoundaries.mRgt) {
        mDimensions.mRgt = mBoundaries.mRgt;
        mDimensions.mLft = mDimensions.mRgt - tWidth;
    }
    if (mDimensions.mTop < mBoundaries.mTop) {
        mDimensions.mTop = mBoundaries.mTop;
        mDimensions.mBot = mDimensions.mTop + tHeight;
    }
    if (mDimensions.mBot > mBoundaries.mBot) {
        mDimensions.mBot = mBoundaries.mBot;
        mDimensions.mTop = mDimensions.mBot - tHeight;
    }
    mDimensions.mXCenter = (mDimensions.mLft + mDimensions.mRgt) / 2.0f;
    mDimensions.mYCenter = (mDimensions.mTop + mDimensions.mBot) / 2.0f;
}

// --- Zones ---

void BirchCamera2D::SetZoneMode(bool pFlag)
{
    mZoneMode = pFlag;
    // The saved copy must follow, or the next CenterOnMouse would bring back the old mode.
    mSavedZoneMode = pFlag;
}

void BirchCamera2D::AllocZones(unsigned int pCount)
{
    free(mZones);
    mZones = nullptr;
    mZoneCount = 0;
    if (pCount == 0) return;
    KEST_MEMORY_HERE();
    mZones = static_cast<CameraZonePack*>(kestmemoryalloc(sizeof(CameraZonePack) * pCount));
    if (!mZones) return;
    // Zeroed zones are inactive, so they allow no position until SetZone fills them.
    memset(mZones, 0, sizeof(CameraZonePack) * pCount);
    mZoneCount = pCount;
}

void BirchCamera2D::ReallocZones(int pCount)
{
    if (pCount <= 0) {
        AllocZones(0);
        return;
    }
    const unsigned int tCount = static_cast<unsigned int>(pCount);
    KEST_MEMORY_HERE();
    CameraZonePack* tZones = static_cast<CameraZonePack*>(kestmemoryalloc(sizeof(CameraZonePack) * tCount));
    if (!tZones) return;
    memset(tZones, 0, sizeof(CameraZonePack) * tCount);
    // Growing from 3 to 5 keeps three zones and adds two inactive ones; shrinking from 5 to 3
    // drops the last two. If the allocation fails, the old zones stay in force.
    const unsigned int tKept = tCount < mZoneCount ? tCount : mZoneCount;
    if (tKept > 0) memcpy(tZones, mZones, sizeof(CameraZonePack) * tKept);
    free(mZones);
    mZones = tZones;
    mZoneCount = tCount;
}

void BirchCamera2D::SetZone(unsigned int pIndex, int pLft, int pTop, int pRgt, int pBot)
{
    if (pIndex >= mZoneCount) return;
    CameraZonePack& rZone = mZones[pIndex];
    // Filling a zone also switches it on; an index past the end is ignored.
    rZone.mIsActive = true;
    rZone.mLft = static_cast<float>(pLft);
    rZone.mTop = static_cast<float>(pTop);
    rZone.mRgt = static_cast<float>(pRgt);
    rZone.mBot = static_cast<float>(pBot);
}

void BirchCamera2D::SetZoneActivity(unsigned int pIndex, bool pFlag)
{
    if (pIndex >= mZoneCount) return;
    mZones[pIndex].mIsActive = pFlag;
}

bool BirchCamera2D::IsPositionValid(const ThreeDimensionReal& pBox, int, int) const
{
    // With no zones allocated everything is allowed even in zone mode. Once some exist, one active
    // zone that passes the test is enough, and if all are inactive every position is refused.
    if (!mZoneMode || !mZones) return true;
    for (unsigned int i = 0; i < mZoneCount; i++) {
        const CameraZonePack& rZone = mZones[i];
        if (!rZone.mIsActive) continue;
        if (IsCollisionStrict(pBox, TruncateToPixel(rZone.mLft), TruncateToPixel(rZone.mTop), TruncateToPixel(rZone.mRgt),
                              TruncateToPixel(rZone.mBot))) {
            return true;
        }
    }
    return false;
}

// --- Polygons ---

void BirchCamera2D::SetPolygonMode(bool pFlag)
{
    mPolygonMode = pFlag;
    mSavedPolygonMode = pFlag;
    // Switching off also drops the polygons, so they have to be added again before the mode is
    // next used.
    if (!pFlag) mPolygonList->ClearList();
}

void BirchCamera2D::AddPolygon(float* pPolygon)
{
    if (!pPolygon) return;
    // The list receives the polygon with FreeThis as its deleter, so the caller must not free it.
    // All polygons share one name and are reached by slot.
    mPolygonList->AddElementAsTail("X", pPolygon, FreeThis);
}

bool BirchCamera2D::IsPolyPositionValid(const ThreeDimensionReal& pBox) const
{
    if (!mPolygonMode) return true;
    const float tPoints[4][2] = {
        { pBox.mLft + 1.0f, pBox.mTop },
        { pBox.mLft, pBox.mBot - 1.0f },
        { pBox.mRgt - 1.0f, pBox.mTop },
        { pBox.mRgt - 1.0f, pBox.mBot - 1.0f },
    };
    // One polygon has to hold all four corner points; a box lying across two neighbours is refused
    // even if together they cover it. An empty list refuses every box, unlike an empty set of
    // zones.
    for (int i = 0; i < mPolygonList->GetListSize(); i++) {
        const float* rPolygon = static_cast<const float*>(mPolygonList->GetElementBySlot(i));
        bool tHoldsAll = true;
        for (const auto& rPoint : tPoints) {
            if (!IsPolyCollisionRightHand(rPoint[0], rPoint[1], rPolygon)) {
                tHoldsAll = false;
                break;
            }
        }
        if (tHoldsAll) return true;
    }
    return false;
}

// --- Pushers ---

void BirchCamera2D::AddPusher(const char* pName, float pTargetX, float pTargetY, float pX, float pY, float pWidth,
                              float pHeight)
{
    if (!pName) return;
    KEST_MEMORY_HERE();
    CameraPusherPack* tPusher = static_cast<CameraPusherPack*>(kestmemoryalloc(sizeof(CameraPusherPack)));
    if (!tPusher) return;
    tPusher->mTargetX = pTargetX;
    tPusher->mTargetY = pTargetY;
    // Raw memory runs no constructor, so the area is given its defaults before its edges are set.
    tPusher->mArea = ThreeDimensionReal();
    tPusher->mArea.mLft = pX;
    tPusher->mArea.mTop = pY;
    tPusher->mArea.mRgt = pX + pWidth;
    tPusher->mArea.mBot = pY + pHeight;
    mPusherList->AddElementAsTail(pName, tPusher, FreeThis);
}

void BirchCamera2D::ClearPushers()
{
    // The active pusher is one of the list's entries, so the pointer is dropped before they go.
    rActivePusher = nullptr;
    mPusherList->ClearList();
}

void BirchCamera2D::CheckPushersAgainst(const ThreeDimensionReal& pBox)
{
    for (int i = 0; i < mPusherList->GetListSize(); i++) {
        CameraPusherPack* rPusher = static_cast<CameraPusherPack*>(mPusherList->GetElementBySlot(i));
        // The first match in order of adding wins where areas overlap. With no match an earlier
        // choice stays until Move uses it.
        if (IsCollision3DReal(rPusher->mArea, pBox)) {
            rActivePusher = rPusher;
            return;
        }
    }
}

// --- Mouse control ---

void BirchCamera2D::SetMouseControlFlag(bool pFlag)
{
    // Only a change of state saves or restores the position; switching on twice keeps the first
    // saved corner.
    if (pFlag && !mIsMouseControlled) {
        mSavedX = mDimensions.mLft;
        mSavedY = mDimensions.mTop;
    } else if (!pFlag && mIsMouseControlled) {
        // ForceTo skips zones and polygons, so the view returns even when they lie in the way.
        ForceTo(TruncateToPixel(mSavedX), TruncateToPixel(mSavedY));
    }
    mIsMouseControlled = pFlag;
    mIsLocked = pFlag;
}

// --- Drawing ---

void BirchCamera2D::PositionInWorld()
{
    // A scale of 0 would divide by zero and 1 changes nothing, so both leave the matrix alone.
    if (mScale == 0.0f || mScale == 1.0f) return;
    const float tHalfW = static_cast<float>(Global::Shared()->gCanvasWidth) / 2.0f;
    const float tHalfH = static_cast<float>(Global::Shared()->gCanvasHeight) / 2.0f;
    glTranslatef(tHalfW, tHalfH, 0.0f);
    // Zooming happens around the canvas centre, and a larger scale shrinks the picture: on a
    // canvas 1366 wide, scale 2 draws x 0 at 341.5 while 683 stays put.
    glScalef(1.0f / mScale, 1.0f / mScale, 1.0f);
    glTranslatef(-tHalfW, -tHalfH, 0.0f);
}

void BirchCamera2D::UnpositionInWorld()
{
    if (mScale == 0.0f || mScale == 1.0f) return;
    const float tHalfW = static_cast<float>(Global::Shared()->gCanvasWidth) / 2.0f;
    const float tHalfH = static_cast<float>(Global::Shared()->gCanvasHeight) / 2.0f;
    glTranslatef(tHalfW, tHalfH, 0.0f);
    // The inverse factor around the same centre. It cancels PositionInWorld only if the scale and
    // the canvas size are unchanged since then.
    glScalef(mScale, mScale, 1.0f);
    glTranslatef(-tHalfW, -tHalfH, 0.0f);
}

void BirchCamera2D::Render2D()
{
    OptionsManager* rOptions = OptionsManager::Fetch();
    // Without options, or with "ShowHitboxes" off, no drawing state is touched.
    if (!rOptions || !rOptions->GetOptionB("ShowHitboxes")) return;

    DisplayManager::StdModelPush();
    glDisable(GL_TEXTURE_2D);

    const float tWidth = mDimensions.mRgt - mDimensions.mLft;
    const float tHeight = mDimensions.mBot - mDimensions.mTop;
    glLineWidth(3.0f);
    glColor3f(1.0f, 0.5f, 0.1f);
    glBegin(GL_LINE_LOOP);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(tWidth, 0.0f);
    glVertex2f(tWidth, tHeight);
    glVertex2f(0.0f, tHeight);
    glEnd();

    glLineWidth(1.0f);
    glColor3f(1.0f, 1.0f, 0.0f);
    for (unsigned int i = 0; i < mZoneCount; i++) {
        const CameraZonePack& rZone = mZones[i];
        if (!rZone.mIsActive) continue;
        glBegin(GL_LINE_LOOP);
        glVertex2f(rZone.mLft, rZone.mTop);
        glVertex2f(rZone.mRgt, rZone.mTop);
        glVertex2f(rZone.mRgt, rZone.mBot);
        glVertex2f(rZone.mLft, rZone.mBot);
        glEnd();
    }

    Translate2D();
    glColor3f(1.0f, 0.75f, 0.0f);
    for (int i = 0; i < mPolygonList->GetListSize(); i++) {
        const float* rPolygon = static_cast<const float*>(mPolygonList->GetElementBySlot(i));
        // The first float is the vertex count and the x, y pairs follow. In a triangle, vertex 2
        // is read from places 5 and 6.
        const int tVertices = static_cast<int>(rPolygon[0]);
        glBegin(GL_LINE_LOOP);
        for (int p = 0; p < tVertices; p++) glVertex2f(rPolygon[1 + p * 2], rPolygon[2 + p * 2]);
        glEnd();
    }
    Untranslate2D();

    // Texturing and white are put back so that later drawing is neither untextured nor tinted.
    glEnable(GL_TEXTURE_2D);
    glColor3f(1.0f, 1.0f, 1.0f);
    DisplayManager::StdModelPop();
}

// --- Console ---

void BirchCamera2D::RegisterCommands()
{
    OptionsManager::RegisterCommand("Cam_MouseMode", Com_Cam_MouseMode);
}
