// The wall shapes of the collision tiles for the ray collision engine: which sides a
// neighbour closes, and the segments each shape puts on each side.
#include "adventure/field/RayCollisionEngine.h"

#include "adventure/field/RCELine.h"
#include "world/tilemaps/CollisionPack.h"

#include <cstring>

namespace {
// Turns the value of a collision tile into wall segments and tells whether a neighbour closes off
// one of its sides. Both answers come from constant tables keyed by tile value: the blocker lists
// serve the blocked tests, the shape table serves the segment creators. The public methods only
// choose a side; bounds checks and lookups sit in two shared helpers, and new segments collect in
// the engine's build list. The side numbers declared here are also positions in each shape's array
// of sides, so both must keep the same order.
enum Side { cxLeft = 0, cxTop = 1, cxRight = 2, cxBottom = 3 };

// Values whose edge facing the asking tile is wholly solid, per side of the asking tile.
const uint8_t cxLeftBlockers[] = { 1, 6, 9, 15, 16, 19, 26, 28 };
// The tile above faces this one with its bottom, so these are the shapes whose bottom is one
// segment from 0 to 16. Shape 15 has two short pieces there and is left out. A change to the shape
// table needs the same change here.
const uint8_t cxTopBlockers[] = { 1, 9, 10, 24, 25, 26 };
// Shapes whose left side includes a segment over the full tile height.
const uint8_t cxRightBlockers[] = { 1, 4, 10, 14, 15, 20, 24, 27 };
// Shapes whose top is one segment over the full tile width.
const uint8_t cxBottomBlockers[] = { 1, 4, 5, 6, 19, 20 };

struct ShapeSegment
{
    // Signed bytes are enough, since offsets run from 0 to 16.
    int8_t mX1, mY1, mX2, mY2;
};

// Up to two segments per side, in tile pixels from the tile's top-left corner; a
// count of 0 creates nothing. Vertical segments run down, horizontal ones right,
// falling diagonals from top-left, rising ones from top-right, so that segments of
// one direction share an angle and meet end to start.
struct ShapeSide
{
    // Entries of mSegments past this count are zero filler and must not be read.
    int mCount;
    ShapeSegment mSegments[2];
};

struct Shape
{
    uint8_t mValue;
    // Indexed by Side: left, top, right, bottom.
    ShapeSide mSides[4];
};

// A diagonal is filed under one side only, so it appears just when that side is created: value 7
// has its slope under left, value 8 under right.
const Shape cxShapes[] = {
    { 1, { { 1, { { 0, 0, 0, 16 } } }, { 1, { { 0, 0, 16, 0 } } }, { 1, { { 16, 0, 16, 16 } } }, { 1, { { 0, 16, 16, 16 } } } } },
    { 4, { { 1, { { 0, 0, 0, 16 } } }, { 1, { { 0, 0, 16, 0 } } }, { 2, { { 16, 0, 16, 8 }, { 8, 8, 8, 16 } } },
           { 2, { { 0, 16, 8, 16 }, { 8, 8, 16, 8 } } } } },
    { 5, { { 1, { { 0, 0, 0, 8 } } }, { 1, { { 0, 0, 16, 0 } } }, { 1, { { 16, 0, 16, 8 } } }, { 1, { { 0, 8, 16, 8 } } } } },
    { 6, { { 2, { { 0, 0, 0, 8 }, { 8, 8, 8, 16 } } }, { 1, { { 0, 0, 16, 0 } } }, { 1, { { 16, 0, 16, 16 } } },
           { 2, { { 8, 16, 16, 16 }, { 0, 8, 8, 8 } } } } },
    { 7, { { 1, { { 16, 0, 0, 16 } } }, { 0, {} }, { 0, {} }, { 0, {} } } },
    { 18, { { 1, { { 16, 0, 0, 16 } } }, { 0, {} }, { 0, {} }, { 0, {} } } },
    { 8, { { 0, {} }, { 0, {} }, { 1, { { 0, 0, 16, 16 } } }, { 0, {} } } },
    { 17, { { 0, {} }, { 0, {} }, { 1, { { 0, 0, 16, 16 } } }, { 0, {} } } },
    { 9, { { 1, { { 16, 0, 0, 16 } } }, { 0, {} }, { 1, { { 16, 0, 16, 16 } } }, { 1, { { 0, 16, 16, 16 } } } } },
    { 10, { { 1, { { 0, 0, 0, 16 } } }, { 0, {} }, { 1, { { 0, 0, 16, 16 } } }, { 1, { { 0, 16, 16, 16 } } } } },
    { 14, { { 1, { { 0, 0, 0, 16 } } }, { 1, { { 0, 0, 8, 0 } } }, { 1, { { 8, 0, 8, 16 } } }, { 1, { { 0, 16, 8, 16 } } } } },
    { 15, { { 2, { { 0, 0, 0, 16 }, { 13, 0, 13, 16 } } }, { 2, { { 0, 0, 3, 0 }, { 13, 0, 16, 0 } } },
            { 2, { { 16, 0, 16, 16 }, { 3, 0, 3, 16 } } }, { 2, { { 0, 16, 3, 16 }, { 13, 16, 16, 16 } } } } },
    { 16, { { 1, { { 8, 0, 8, 16 } } }, { 1, { { 8, 0, 16, 0 } } }, { 1, { { 16, 0, 16, 16 } } }, { 1, { { 8, 16, 16, 16 } } } } },
    { 19, { { 0, {} }, { 1, { { 0, 0, 16, 0 } } }, { 2, { { 16, 0, 16, 16 }, { 0, 0, 16, 16 } } }, { 0, {} } } },
    { 20, { { 2, { { 0, 0, 0, 16 }, { 16, 0, 0, 16 } } }, { 1, { { 0, 0, 16, 0 } } }, { 0, {} }, { 0, {} } } },
    { 24, { { 1, { { 0, 0, 0, 16 } } }, { 2, { { 0, 0, 8, 0 }, { 8, 8, 16, 8 } } }, { 2, { { 8, 0, 8, 8 }, { 16, 8, 16, 16 } } },
            { 1, { { 0, 16, 16, 16 } } } } },
    { 25, { { 1, { { 0, 8, 0, 16 } } }, { 1, { { 0, 8, 16, 8 } } }, { 1, { { 16, 8, 16, 16 } } }, { 1, { { 0, 16, 16, 16 } } } } },
    { 26, { { 2, { { 8, 0, 8, 8 }, { 0, 8, 0, 16 } } }, { 2, { { 8, 0, 16, 0 }, { 0, 8, 8, 8 } } }, { 1, { { 16, 0, 16, 16 } } },
            { 1, { { 0, 16, 16, 16 } } } } },
    { 27, { { 1, { { 0, 0, 0, 16 } } }, { 1, { { 0, 0, 3, 0 } } }, { 1, { { 3, 0, 3, 16 } } }, { 1, { { 0, 16, 3, 16 } } } } },
    { 28, { { 1, { { 13, 0, 13, 16 } } }, { 1, { { 13, 0, 16, 0 } } }, { 1, { { 16, 0, 16, 16 } } }, { 1, { { 13, 16, 16, 16 } } } } },
};

// Values without an entry, such as 0, give null and so produce no segments.
const Shape* FindShape(uint8_t pValue)
{
    for (const Shape& rShape : cxShapes) {
        if (rShape.mValue == pValue) return &rShape;
    }
    return nullptr;
}

bool NeighbourBlocks(int pX, int pY, const CollisionPack& rPack, const uint8_t* pBlockers, size_t pCount)
{
    // Outside the grid nothing blocks, so a solid tile on the map's rim still counts as open
    // towards the outside.
    if (pX < 0 || pY < 0 || pX >= rPack.mWidth || pY >= rPack.mHeight || !rPack.mClipGrid) return false;
    // The grid is indexed by column first, then row.
    const uint8_t tValue = rPack.mClipGrid[pX][pY];
    return memchr(pBlockers, tValue, pCount) != nullptr;
}
}

bool RayCollisionEngine::IsLftBlocked(int pX, int pY, const CollisionPack& rPack)
{
    return NeighbourBlocks(pX - 1, pY, rPack, cxLeftBlockers, sizeof(cxLeftBlockers));
}

bool RayCollisionEngine::IsTopBlocked(int pX, int pY, const CollisionPack& rPack)
{
    return NeighbourBlocks(pX, pY - 1, rPack, cxTopBlockers, sizeof(cxTopBlockers));
}

bool RayCollisionEngine::IsRgtBlocked(int pX, int pY, const CollisionPack& rPack)
{
    return NeighbourBlocks(pX + 1, pY, rPack, cxRightBlockers, sizeof(cxRightBlockers));
}

bool RayCollisionEngine::IsBotBlocked(int pX, int pY, const CollisionPack& rPack)
{
    return NeighbourBlocks(pX, pY + 1, rPack, cxBottomBlockers, sizeof(cxBottomBlockers));
}

// Moves the shape's offsets to the tile's place on the map. For value 14 at tile (3, 2) the right
// side (8, 0)-(8, 16) becomes (56, 32)-(56, 48).
void RayCollisionEngine::CreateSideLines(int pX, int pY, const CollisionPack& rPack, int pSide)
{
    if (pX < 0 || pY < 0 || pX >= rPack.mWidth || pY >= rPack.mHeight || !rPack.mClipGrid) return;
    const Shape* rShape = FindShape(rPack.mClipGrid[pX][pY]);
    if (!rShape) return;
    const float tLeft = static_cast<float>(pX) * cxTileSize;
    const float tTop = static_cast<float>(pY) * cxTileSize;
    const ShapeSide& rSide = rShape->mSides[pSide];
    for (int i = 0; i < rSide.mCount; i++) {
        const ShapeSegment& rSegment = rSide.mSegments[i];
        RCELine* tLine = RCELine::Create(tLeft + rSegment.mX1, tTop + rSegment.mY1, tLeft + rSegment.mX2, tTop + rSegment.mY2);
        // A segment that could not be created is skipped, so the build list holds no null entries.
        if (tLine) mBuildLines.push_back(tLine);
    }
}

void RayCollisionEngine::CreateLftLine(int pX, int pY, const CollisionPack& rPack)
{
    CreateSideLines(pX, pY, rPack, cxLeft);
}

void RayCollisionEngine::CreateTopLine(int pX, int pY, const CollisionPack& rPack)
{
    CreateSideLines(pX, pY, rPack, cxTop);
}

void RayCollisionEngine::CreateRgtLine(int pX, int pY, const CollisionPack& rPack)
{
    CreateSideLines(pX, pY, rPack, cxRight);
}

void RayCollisionEngine::CreateBotLine(int pX, int pY, const CollisionPack& rPack)
{
    CreateSideLines(pX, pY, rPack, cxBottom);
}
