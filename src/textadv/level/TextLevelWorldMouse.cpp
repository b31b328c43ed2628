// The world pane's pointer: which automap room and which of its doors a click
// would act on, as the command the click sends ("look", a step, or "openclose"
// with a side), and the hover state the automap draws.
#include "textadv/level/TextLevel.h"

#include "core/base/BirchLinkedList.h"
#include "core/math/EasingFunction.h"
#include "present/input/ControlManager.h"
#include "textadv/map/AutomapPack.h"

#include <cmath>
#include <cstring>

namespace
{
struct DoorZone
{
    float mX, mY, mW, mH;
    bool Contains(float pX, float pY) const { return pX >= mX && pX <= mX + mW && pY >= mY && pY <= mY + mH; }
};

// Click zones in fractions of a tile, north, east, south, west: a little larger
// than the drawn doors (29 x 16 pixels across the door's side at the given cell size).
void ComputeDoorClickZones(float pCellW, float pCellH, DoorZone rZones[4])
{
    const float tA = 29.0f / pCellW / 2.0f;
    const float tB = 16.0f / pCellH / 2.0f;
    const float tC = 16.0f / pCellW / 2.0f;
    const float tD = 29.0f / pCellH / 2.0f;
    rZones[0] = {0.5f - tA, 0.0f, 2.0f * tA, tB};
    rZones[1] = {1.0f - tC, 0.5f - tD, tC, 2.0f * tD};
    rZones[2] = {0.5f - tA, 1.0f - tB, 2.0f * tA, tB};
    rZones[3] = {0.0f, 0.5f - tD, tC, 2.0f * tD};
}

// A map coordinate as the tile it lies on; false when it is no tile at all.
bool ToTile(float pValue, int& rTile)
{
    if (!std::isfinite(pValue)) return false;
    const double tFloor = std::floor(static_cast<double>(pValue));
    if (!(tFloor >= -2147483648.0 && tFloor <= 2147483647.0)) return false;
    rTile = static_cast<int>(tFloor);
    return true;
}
} // namespace

void TextLevel::GetMapSlideRemainder(float& sX, float& sY) const
{
    const float tS = EasingFunction::QuadraticOut(static_cast<float>(mMapSlideTimer), static_cast<float>(mMapSlideDuration));
    sX = mMap.mMapSlideOffsetX * (1.0f - tS);
    sY = mMap.mMapSlideOffsetY * (1.0f - tS);
}

void TextLevel::HandleWorldMouse()
{
    if (mNavigationDisabled) return;
    strcpy(mWorldClickCommand, "Null");
    const ControlManager* rControls = ControlManager::Fetch();
    if (!rControls) return;
    float tMouseX = 0.0f, tMouseY = 0.0f, tWheel = 0.0f;
    rControls->GetMouseCoordsF(tMouseX, tMouseY, tWheel);
    if (!mWorldPane.IsPointWithin(tMouseX, tMouseY)) return;

    float tSlideX = 0.0f, tSlideY = 0.0f;
    GetMapSlideRemainder(tSlideX, tSlideY);
    const float tCellW = mCellWidth * mCurrentZoom;
    const float tCellH = mCellHeight * mCurrentZoom;
    const float tFX = ((tMouseX - mWorldPane.mLft) - ((mWorldPane.mXCenter + mMapFocusX * tCellW) - tSlideX)) / tCellW + 0.5f;
    const float tFY = ((tMouseY - mWorldPane.mTop) - ((mWorldPane.mYCenter + mMapFocusY * tCellH) - tSlideY)) / tCellH + 0.5f;
    // Floored rather than truncated, so that the half tile left of or above tile 0
    // is tile -1 and not tile 0.
    int tTileX = 0, tTileY = 0;
    if (!ToTile(tFX, tTileX) || !ToTile(tFY, tTileY)) return;
    const float tInX = tFX - static_cast<float>(tTileX);
    const float tInY = tFY - static_cast<float>(tTileY);
    DoorZone tZones[4];
    ComputeDoorClickZones(mCellWidth, mCellHeight, tZones);

    struct Neighbour { int mDX, mDY; const char* mWord; int mZone; int mBit; const char* mDoorWord; };
    static const Neighbour cxNeighbours[4] = {
        {-1, 0, "w", 1, 2, "openclose w"},
        {1, 0, "e", 3, 8, "openclose e"},
        {0, -1, "n", 2, 4, "openclose n"},
        {0, 1, "s", 0, 1, "openclose s"},
    };
    static const char* const cxOwnDoorWords[4] = {"openclose n", "openclose e", "openclose s", "openclose w"};
    const float tPlayerX = static_cast<float>(mPlayerWorldX);
    const float tPlayerY = static_cast<float>(mPlayerWorldY);

    for (BirchLinkedListEntry* rEntry = mMap.mRooms->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        AutomapPack* rRoom = static_cast<AutomapPack*>(rEntry->rData);
        if (rRoom->mZ != static_cast<float>(mMap.mRenderingZ) || rRoom->mX != static_cast<float>(tTileX) ||
            rRoom->mY != static_cast<float>(tTileY)) {
            rRoom->mIsHovered = false;
            rRoom->mHoverEdge = 0;
            continue;
        }
        if (rRoom->mX == tPlayerX && rRoom->mY == tPlayerY) {
            rRoom->mIsHovered = true;
            rRoom->mHoverEdge = 0;
            strcpy(mWorldClickCommand, "look");
            for (int i = 0; i < 4; i++) {
                const int tBit = 1 << i;
                if (tZones[i].Contains(tInX, tInY) && (rRoom->mDoorEdges & tBit)) {
                    rRoom->mHoverEdge = tBit;
                    strcpy(mWorldClickCommand, cxOwnDoorWords[i]);
                    break;
                }
            }
            continue;
        }
        for (const Neighbour& rSide : cxNeighbours) {
            if (rRoom->mX != tPlayerX + rSide.mDX || rRoom->mY != tPlayerY + rSide.mDY) continue;
            rRoom->mIsHovered = true;
            rRoom->mHoverEdge = 0;
            strcpy(mWorldClickCommand, rSide.mWord);
            if (tZones[rSide.mZone].Contains(tInX, tInY) && (rRoom->mDoorEdges & rSide.mBit)) {
                rRoom->mHoverEdge = rSide.mBit;
                strcpy(mWorldClickCommand, rSide.mDoorWord);
            }
            break;
        }
    }
}
