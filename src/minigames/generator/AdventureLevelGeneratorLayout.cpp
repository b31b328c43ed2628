// Stages 1 to 3: the seed and size of the floor, pits and rooms, and the tunnels
// that join every room to the first one.
#include "minigames/generator/AdventureLevelGenerator.h"

#include "core/math/HitDetection.h"
#include "core/math/KestrelPerlin.h"

#include <cmath>
#include <cstdlib>

namespace {

// Channels of the noise rolls; each decision has its own.
constexpr float cxChannelWidth = 100.75f;
constexpr float cxChannelHeight = 101.75f;
constexpr float cxChannelRoomCount = 102.75f;
constexpr float cxChannelRoomShape = 103.75f;
constexpr float cxChannelRoomPoints = 104.75f;
constexpr float cxChannelRoomRadius = 105.75f;
constexpr float cxChannelPitNoise = 107.75f;
constexpr float cxChannelPitStyle = 109.75f;
constexpr float cxChannelBranchLength = 114.75f;
constexpr float cxChannelBranchAngle = 115.75f;
constexpr float cxChannelBranchJoin = 116.75f;
// Added to room indices and tile coordinates so that rolls are not taken at whole numbers: room 3
// rolls at 3.55.
constexpr float cxOffset = 0.55f;

// A main tunnel from an already joined room to the room it was dug for, kept so that side branches
// can be cut once all the joining is done.
struct Tunnel
{
    float mStartX;
    float mStartY;
    float mEndX;
    float mEndY;
};

} // namespace

// Sets up everything the later stages roll against: the seed, the noise source and the grid. The
// noise source is shared, so reseeding it elsewhere between stages would change the rest of the
// floor.
void AdventureLevelGenerator::GenerateSizes()
{
    if (mStage != cxStageNone) return;
    mSeedDrawn = mSeed == 0;
    if (mSeedDrawn) mSeed = rand();
    xLastSeed = mSeed;
    if (rNoiseSource) {
        rNoiseSource->SetSeed(static_cast<uint32_t>(mSeed));
        rNoiseSource->Boot();
    }

    // A roll of 0.5 gives 41 + 25 = 66 tiles; without a noise source the roll is 0 and the floor
    // is 41 x 41.
    const int tWidth = 41 + static_cast<int>(Roll(cxOffset, cxOffset, cxChannelWidth) * 50.0f);
    const int tHeight = 41 + static_cast<int>(Roll(cxOffset, cxOffset, cxChannelHeight) * 50.0f);
    SizeMap(tWidth, tHeight);

    // The stage advances even if no grid could be made; the sizes are then 0 and the tile loops of
    // the next stages visit nothing.
    mStage = cxStageSizes;
    // The view offsets are applied after the zoom's scale, so the canvas measures
    // 1366 / zoom by 768 / zoom in their units: the floor sits in its middle at any zoom.
    mViewOffsetX = (1366.0f / mZoom - static_cast<float>(mWidth) * 16.0f) * 0.5f;
    mViewOffsetY = (768.0f / mZoom - static_cast<float>(mHeight) * 16.0f) * 0.5f;
}

// Works in layers whose order matters: pit flags over the whole grid, then the rooms' positions,
// then carving, then the closed border. Blocked tiles that carving leaves alone become pits or
// walls by their flag alone.
void AdventureLevelGenerator::GenerateBaseLayout()
{
    if (mStage != cxStageSizes) return;

    // Pit style: rarely large, smooth pit fields; mostly small scattered ones.
    int tPitThreshold = 25;
    // The scale sets how fast the noise changes from tile to tile: at 0.2 five tiles span one
    // noise unit, at 0.05 twenty do, which makes the fields broader.
    float tPitScale = 0.2f;
    if (static_cast<int>(Roll(cxOffset, cxOffset, cxChannelPitStyle) * 100.0f) < 10) {
        tPitThreshold = 70;
        tPitScale = 0.05f;
    }
    for (int x = 0; x < mWidth; x++) {
        for (int y = 0; y < mHeight; y++) {
            const float tRoll = Roll((static_cast<float>(x) + cxOffset) * tPitScale, (static_cast<float>(y) + cxOffset) * tPitScale, cxChannelPitNoise);
            // A roll of 0.24 becomes 24 and makes a pit at threshold 25, while 0.25 does not.
            if (static_cast<int>(tRoll * 100.0f) < tPitThreshold) GetTile(x, y)->mPit = 1;
        }
    }

    // A roll of 0.5 gives 6 + 12 = 18 rooms, and a roll of 0 gives the minimum of 12.
    const int tRoomCount = static_cast<int>(Roll(cxOffset, cxOffset, cxChannelRoomCount) * 13.0f) + 12;
    mRooms.assign(static_cast<size_t>(tRoomCount), ALGRoom());
    for (int i = 0; i < tRoomCount; i++) {
        ALGRoom& rRoom = mRooms[static_cast<size_t>(i)];
        const float tU = static_cast<float>(i) + cxOffset;
        // The first point stays at least 8 tiles from the edges: with a width of 60 and a roll of
        // 0.5, x is 44 * 0.5 + 8 = 30. The second coordinate (0.55, 1.55, 2.55, 3.55) keeps the
        // rolls for one room's four numbers apart on their common channel.
        rRoom.mX1 = static_cast<int>(Roll(tU, 0.55f, cxChannelRoomPoints) * static_cast<float>(mWidth - 16) + 8.0f);
        rRoom.mY1 = static_cast<int>(Roll(tU, 1.55f, cxChannelRoomPoints) * static_cast<float>(mHeight - 16) + 8.0f);
        if (Roll(tU, 0.55f, cxChannelRoomShape) < 0.25f) {
            // Long rooms stretch right and down by up to four tiles.
            rRoom.mX2 = static_cast<int>(static_cast<float>(rRoom.mX1) + Roll(tU, 2.55f, cxChannelRoomPoints) * 5.0f);
            rRoom.mY2 = static_cast<int>(static_cast<float>(rRoom.mY1) + Roll(tU, 3.55f, cxChannelRoomPoints) * 5.0f);
            rRoom.mRadius = Roll(tU, 0.55f, cxChannelRoomRadius) * 2.5f + 3.0f;
        } else {
            // A round room has both points in one place, so the three circles tested during
            // carving coincide.
            rRoom.mX2 = rRoom.mX1;
            rRoom.mY2 = rRoom.mY1;
            rRoom.mRadius = Roll(tU, 0.55f, cxChannelRoomRadius) * 2.5f + 2.0f;
        }
    }

    // Carving keeps the pit flag: a floor tile over pit noise stays floor.
    for (int x = 0; x < mWidth; x++) {
        for (int y = 0; y < mHeight; y++) {
            const float tX = static_cast<float>(x);
            const float tY = static_cast<float>(y);
            // A room is the union of three equal circles, at its two points and halfway between
            // them. The middle one fills the waist of a long room: with points (10, 10) and (14,
            // 14) and radius 3, tile (13, 11) is 3.16 from both ends but only 1.41 from the
            // middle.
            for (const ALGRoom& rRoom : mRooms) {
                const float tMidX = static_cast<float>(rRoom.mX1 + rRoom.mX2) * 0.5f;
                const float tMidY = static_cast<float>(rRoom.mY1 + rRoom.mY2) * 0.5f;
                if (GetPlanarDistance(tX, tY, static_cast<float>(rRoom.mX1), static_cast<float>(rRoom.mY1)) < rRoom.mRadius ||
                    GetPlanarDistance(tX, tY, static_cast<float>(rRoom.mX2), static_cast<float>(rRoom.mY2)) < rRoom.mRadius ||
                    GetPlanarDistance(tX, tY, tMidX, tMidY) < rRoom.mRadius) {
                    GetTile(x, y)->mBlocked = 0;
                    break;
                }
            }
        }
    }

    // Closes a border two tiles wide after carving, because a long room near the right or bottom
    // side can reach the edge of the grid. Only the blocked state changes, so a border tile over
    // pit noise becomes a pit.
    for (int x = 0; x < mWidth; x++) {
        for (int y = 0; y < mHeight; y++) {
            if (x < 2 || y < 2 || x >= mWidth - 2 || y >= mHeight - 2) GetTile(x, y)->mBlocked = 1;
        }
    }
    mStage = cxStageLayout;
}

// The dug mark is set only on a tile that was still blocked, so room floor never gets it and
// digging over the same place again changes nothing. The pit flag stays, as it does in carving.
void AdventureLevelGenerator::UnclipForTunnel(int pX, int pY)
{
    ALGTile* rTile = GetTile(pX, pY);
    if (!rTile) return;
    if (rTile->mBlocked == 1) rTile->mIsDug = true;
    rTile->mBlocked = 0;
}

// Walks a straight line from the first point towards the second and opens the brush at each step.
// A length of 10 gives 20 steps, the last one 9.5 tiles along, so the brush and not the walk
// covers the end. Equal points dig nothing.
void AdventureLevelGenerator::DigBetween(int pX0, int pY0, int pX1, int pY1)
{
    const float tLength = GetPlanarDistance(static_cast<float>(pX0), static_cast<float>(pY0), static_cast<float>(pX1), static_cast<float>(pY1));
    const float tAngle = atan2f(static_cast<float>(pY1 - pY0), static_cast<float>(pX1 - pX0));
    const float tStepX = cosf(tAngle) * 0.5f;
    const float tStepY = sinf(tAngle) * 0.5f;
    float tPointX = static_cast<float>(pX0);
    float tPointY = static_cast<float>(pY0);
    // A plus-shaped brush three tiles wide, moved in half-tile steps.
    for (int i = 0; static_cast<float>(i) < tLength / 0.5f; i++) {
        const int tTileX = static_cast<int>(tPointX);
        const int tTileY = static_cast<int>(tPointY);
        // A centre outside the grid is skipped but the walk goes on, so a branch that starts
        // outside still digs the part that lies inside.
        if (IsInside(tTileX, tTileY)) {
            UnclipForTunnel(tTileX, tTileY);
            UnclipForTunnel(tTileX, tTileY - 1);
            UnclipForTunnel(tTileX + 1, tTileY);
            UnclipForTunnel(tTileX, tTileY + 1);
            UnclipForTunnel(tTileX - 1, tTileY);
        }
        tPointX += tStepX;
        tPointY += tStepY;
    }
}

// Repeats three steps until the flood from the first room reaches every room: find a missed room,
// dig to it from the nearest reached one, flood again. Pits block this flood, so rooms separated
// only by pits also get a tunnel. Side branches and the pit clean-up follow once the joining is
// over.
void AdventureLevelGenerator::GenerateTunnels()
{
    if (mStage != cxStageLayout) return;
    std::vector<Tunnel> tTunnels;

    if (!mRooms.empty()) {
        const ALGRoom& rFirst = mRooms[0];
        MarkTilesByRange(rFirst.mX1, rFirst.mY1, false);
        // Every dig joins one more room, so this can never run more often than there are rooms.
        for (size_t tGuard = 0; tGuard < mRooms.size() && AreAnyTilesDisconnected(); tGuard++) {
            // The missed room with the lowest index is taken first, which keeps the digging order
            // the same for a given seed.
            int tMissed = -1;
            for (int i = 0; i < GetRoomCount() && tMissed == -1; i++) {
                const ALGTile* rTile = GetTile(mRooms[static_cast<size_t>(i)].mX1, mRooms[static_cast<size_t>(i)].mY1);
                if (!rTile || rTile->mPassMark < mFloodPass) tMissed = i;
            }
            if (tMissed == -1) break;
            const ALGRoom& rMissed = mRooms[static_cast<size_t>(tMissed)];
            int tNearest = -1;
            float tNearestDistance = 0.0f;
            for (int i = 0; i < GetRoomCount(); i++) {
                const ALGRoom& rRoom = mRooms[static_cast<size_t>(i)];
                const ALGTile* rTile = GetTile(rRoom.mX1, rRoom.mY1);
                // Only rooms in the latest flood may start a tunnel; joining two missed rooms
                // would not connect either to the first.
                if (!rTile || rTile->mPassMark < mFloodPass) continue;
                const float tDistance = GetPlanarDistance(static_cast<float>(rRoom.mX1), static_cast<float>(rRoom.mY1), static_cast<float>(rMissed.mX1), static_cast<float>(rMissed.mY1));
                // The strict comparison lets the lower index win when two rooms are equally near.
                if (tNearest == -1 || tDistance < tNearestDistance) {
                    tNearest = i;
                    tNearestDistance = tDistance;
                }
            }
            // No room was reached at all, as happens without a grid, so there is nothing to dig
            // from.
            if (tNearest == -1 || tNearest == tMissed) break;
            const ALGRoom& rNearest = mRooms[static_cast<size_t>(tNearest)];
            tTunnels.push_back({ static_cast<float>(rNearest.mX1), static_cast<float>(rNearest.mY1), static_cast<float>(rMissed.mX1), static_cast<float>(rMissed.mY1) });
            DigBetween(rNearest.mX1, rNearest.mY1, rMissed.mX1, rMissed.mY1);
            // The marks are out of date after a dig, and one tunnel may have connected several
            // rooms; without a new flood they would get needless tunnels.
            MarkTilesByRange(rFirst.mX1, rFirst.mY1, false);
        }
    }

    for (const Tunnel& rTunnel : tTunnels) DigSideBranches(rTunnel.mStartX, rTunnel.mStartY, rTunnel.mEndX, rTunnel.mEndY);

    // Pits that nothing walkable touches are closed off as wall.
    if (!mRooms.empty()) {
        // Runs after the branches, since these open tiles that may touch further pits. The flood
        // passes through pits, so a pit linked to floor only by other pits is kept as well.
        MarkTilesByRange(mRooms[0].mX1, mRooms[0].mY1, true);
        for (int x = 0; x < mWidth; x++) {
            for (int y = 0; y < mHeight; y++) {
                ALGTile* rTile = GetTile(x, y);
                if (rTile->IsPit() && rTile->mPassMark != mFloodPass) rTile->mPit = 0;
            }
        }
    }
    mStage = cxStageTunnels;
}

// Cuts branches across one main tunnel, each centred on it and turned roughly a quarter turn from
// it, then joins the ends of the last branch to rooms. Branch ends may lie outside the grid, which
// DigBetween tolerates.
void AdventureLevelGenerator::DigSideBranches(float pStartX, float pStartY, float pEndX, float pEndY)
{
    const float tLength = GetPlanarDistance(pStartX, pStartY, pEndX, pEndY);
    const float tAngle = atan2f(pEndY - pStartY, pEndX - pStartX);
    // One branch for each full 12 tiles, but at least one: a tunnel of length 30 gets 2.
    int tBranches = static_cast<int>(tLength / 12.0f);
    if (tBranches < 1) tBranches = 1;
    // Fixed coordinates: every branch of a floor shares the angle offset and length factor.
    const float tBranchAngle = tAngle + (Roll(cxOffset, cxOffset, cxChannelBranchAngle) * 0.7f + 0.6f) * 1.57077f;
    // A roll of 0.5 gives a factor of 0.7, so a tunnel of length 30 gets branches of length 21,
    // reaching 10.5 to each side of the centre.
    const float tBranchLength = tLength * (Roll(cxOffset, cxOffset, cxChannelBranchLength) * 0.3f + 0.55f);
    const float tHalfX = cosf(tBranchAngle) * tBranchLength * 0.5f;
    const float tHalfY = sinf(tBranchAngle) * tBranchLength * 0.5f;

    // Declared outside the loop because the joining below uses the ends left by the last branch.
    // At least one branch is cut, so the zeros are always replaced.
    float tP1X = 0.0f;
    float tP1Y = 0.0f;
    float tP2X = 0.0f;
    float tP2Y = 0.0f;
    for (int k = 1; k <= tBranches; k++) {
        // Dividing by two more than the count keeps centres off both tunnel ends: two branches sit
        // at 1/4 and 1/2 of the way.
        const float tFraction = (1.0f / static_cast<float>(tBranches + 2)) * static_cast<float>(k);
        const float tCentreX = pStartX + (pEndX - pStartX) * tFraction;
        const float tCentreY = pStartY + (pEndY - pStartY) * tFraction;
        tP1X = tCentreX - tHalfX;
        tP1Y = tCentreY - tHalfY;
        tP2X = tCentreX + tHalfX;
        tP2Y = tCentreY + tHalfY;
        DigBetween(static_cast<int>(tP1X), static_cast<int>(tP1Y), static_cast<int>(tP2X), static_cast<int>(tP2Y));
    }

    // Branch ends close to a room are joined to it.
    const float tEndsX[2] = { tP1X, tP2X };
    const float tEndsY[2] = { tP1Y, tP2Y };
    for (const ALGRoom& rRoom : mRooms) {
        for (int e = 0; e < 2; e++) {
            // Every room whose first point is within 5 tiles is joined, so one end may connect to
            // several rooms.
            if (GetPlanarDistance(tEndsX[e], tEndsY[e], static_cast<float>(rRoom.mX1), static_cast<float>(rRoom.mY1)) <= 5.0f) {
                DigBetween(static_cast<int>(tEndsX[e]), static_cast<int>(tEndsY[e]), rRoom.mX1, rRoom.mY1);
            }
        }
    }

    // Rolls lie in 0..1, so both ends are in practice always joined to their nearest room.
    for (int e = 0; e < 2; e++) {
        if (Roll(cxOffset, cxOffset, cxChannelBranchJoin) > 1.0f || mRooms.empty()) continue;
        size_t tNearest = 0;
        float tNearestDistance = GetPlanarDistance(tEndsX[e], tEndsY[e], static_cast<float>(mRooms[0].mX1), static_cast<float>(mRooms[0].mY1));
        for (size_t i = 1; i < mRooms.size(); i++) {
            const float tDistance = GetPlanarDistance(tEndsX[e], tEndsY[e], static_cast<float>(mRooms[i].mX1), static_cast<float>(mRooms[i].mY1));
            if (tDistance < tNearestDistance) {
                tNearest = i;
                tNearestDistance = tDistance;
            }
        }
        // This may repeat a line dug by the loop above, which is harmless because open tiles stay
        // as they are.
        DigBetween(static_cast<int>(tEndsX[e]), static_cast<int>(tEndsY[e]), mRooms[tNearest].mX1, mRooms[tNearest].mY1);
    }
}
