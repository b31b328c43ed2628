// One room of the tiled automap: its floor tiles, animated tiles, fog border,
// entity indicators and reveal cover, and its door tiles with their indicators.
#include "textadv/level/TextLevel.h"

#include "core/base/BirchLinkedList.h"
#include "core/math/KestrelColor.h"
#include "present/images/BirchBitmap.h"
#include "textadv/draw/AutomapQuadTexture.h"
#include "textadv/draw/TextLevelDrawHelpers.h"
#include "textadv/map/AutomapPack.h"
#include "textadv/map/TextLevZLevel.h"
#include "textadv/map/TilesetAnimation.h"
#include "world/tilemaps/TileLayer.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Divides a room's fade timers to give an alpha: a timer of 6 gives 0.4.
constexpr float cxFadeTicks = 15.0f;
// Just short of 32, so fade quads whose centres are 64 apart do not overlap and darken the seam.
constexpr float cxFadeHalfExtent = 31.9975f;
// The fog, door and hostile steps order quads within a room. cxDimmedDepth is far larger, so the
// tiles, indicators and doors of a dimmed room move well away from those of a lit one.
constexpr float cxFogDepth = -4.0e-6f;
constexpr float cxDoorDepth = -4.0e-6f;
constexpr float cxHostileStep = -2.0e-6f;
constexpr float cxDimmedBrightness = 0.25f;
constexpr float cxDimmedDepth = -0.1f;
constexpr int cxFadeTileCorner = 4;
// RenderFadeBorder handles this shape itself, stretching a single texel over the room; the reveal
// shape goes through AutomapFadePieces like the others.
constexpr int cxUnseenShape = 17;
constexpr int cxRevealShape = 18;

void Quad(float pLft, float pTop, float pWidth, float pHeight, float pZ, const AutomapQuadTexture& pTexture)
{
    textdraw::EmitQuad(pLft, pTop, pLft + pWidth, pTop + pHeight, pZ, pTexture.mS, pTexture.mT);
}

// A map coordinate as a whole tile; false when it is not a finite number in range.
bool WholeTile(float pValue, long long& rTile)
{
    // The limit keeps the cast to long long defined and leaves room for the small sums callers
    // add. On failure rTile keeps its old value. Truncation goes toward zero, so -1.5 becomes -1.
    if (!std::isfinite(pValue) || std::fabs(pValue) > 1.0e9f) return false;
    rTile = static_cast<long long>(std::trunc(pValue));
    return true;
}

int ClampToInt(long long pValue)
{
    // Saturates where a plain cast would not keep the value: 3000000000 becomes 2147483647.
    return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, pValue)));
}

// mX and mY are measured from the top-left of the room's cell, and the indicator offset from the
// door's own position. mSouth chooses both the neighbour and the indicator cell: south when true,
// east when false.
struct DoorPlacement
{
    float mX, mY;
    bool mExtraTurn;
    bool mSouth;
    float mIndicatorX, mIndicatorY;
};

// Door kinds 4 to 7.
const DoorPlacement cxDoorPlacements[4] = {
    { 22.0f, 60.0f, false, true, 20.0f, 0.0f },
    { -20.0f, 44.0f, true, true, 20.0f, 0.0f },
    { 4.0f, 21.0f, true, false, 52.0f, 21.0f },
    { 64.0f, 37.0f, false, false, 52.0f, 21.0f },
};

} // namespace

// Call this with the tileset bound and a GL_QUADS batch open. The floor step closes and reopens
// that batch, so the caller gets it back open.
void TextLevel::RenderAutomapTile(AutomapPack* pRoom, float pX, float pY, int pFlags)
{
    if (!pRoom || !mDraw.rTileset) return;
    // pFlags is a set of bits: 1 dims the room, 2 draws its floor layers, 4 its indicators, 8 its
    // animated tiles, and 16 its fog border and reveal cover.
    const bool tDimmed = pFlags & 1;
    const float tBrightness = tDimmed ? cxDimmedBrightness : 1.0f;
    const float tOffset = tDimmed ? cxDimmedDepth : 0.0f;
    KestrelColor::SetMixer(tBrightness, tBrightness, tBrightness, 1.0f);

    if (pRoom->mIsExplored && (pFlags & 2)) {
        // The floor's own tiles need their own textures: the batch pauses for them.
        glEnd();
        long long tX = 0, tY = 0, tZ = 0;
        // A coordinate that fails here skips only the floor layers; the batch is still reopened
        // below.
        if (WholeTile(pRoom->mX, tX) && WholeTile(pRoom->mY, tY) && WholeTile(pRoom->mZ, tZ)) {
            for (BirchLinkedListEntry* rEntry = mMap.mFloors->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
                const TextLevZLevel* rFloor = static_cast<const TextLevZLevel*>(rEntry->rData);
                if (rFloor->mFloor != tZ || !rFloor->mTileLayers) continue;
                pRoom->mScreenLft = pX - 32.0f;
                pRoom->mScreenTop = pY - 32.0f;
                // Turns the room's map position into a cell of this floor's layers. With tX 5, a
                // left extent of -3 and a tile offset of 128, the column is 5 + 2 + 3 - 2 = 8.
                const int tColumn = ClampToInt(tX + 2 - mMap.mLftExtent - rFloor->mTileOffsetX / 64);
                const int tRow = ClampToInt(tY + 2 - mMap.mTopExtent - rFloor->mTileOffsetY / 64);
                glPushMatrix();
                // The layers are drawn from their own origin, so the matrix carries both the
                // room's position and its dimmed depth.
                glTranslatef(pX - 32.0f, pY - 32.0f, tOffset);
                for (BirchLinkedListEntry* rLayer = rFloor->mTileLayers->GetHeadEntry(); rLayer; rLayer = rLayer->rNext) {
                    static_cast<TileLayer*>(rLayer->rData)->RenderTile(tColumn, tRow);
                }
                glPopMatrix();
            }
        }
        // The tile layers may have changed the texture and the mixer. Both are restored here, and
        // the bind must come before glBegin, since OpenGL does not allow one inside a batch.
        mDraw.rTileset->Bind();
        KestrelColor::SetMixer(tBrightness, tBrightness, tBrightness, 1.0f);
        glBegin(GL_QUADS);
    }

    if (pRoom->mIsExplored && (pFlags & 8) && pRoom->mAnimations) {
        for (BirchLinkedListEntry* rEntry = pRoom->mAnimations->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const TilesetAnimation* rAnimation = static_cast<const TilesetAnimation*>(rEntry->rData);
            int tColumn = 0, tRow = 0;
            // The phase is added per room, so rooms sharing an animation can show different
            // frames. Widening first keeps the sum from overflowing an int.
            AutomapAnimationCell(*rAnimation, static_cast<long long>(rAnimation->mFrameIndex) + pRoom->mAnimationPhase,
                                 tColumn, tRow);
            Quad(pX - mCellWidth / 2.0f, pY - mCellHeight / 2.0f, mCellWidth, mCellHeight, mDraw.mAnimationDepth + tOffset,
                 AutomapQuadTexture::Cell(tColumn, tRow, mDraw.mTileU, mDraw.mTileV));
        }
    }

    if (pRoom->mIsExplored && (pFlags & 16)) {
        // The previous border is drawn first and the current one over it, each with its own
        // timers, so one can fade out while the other fades in. Shape and corners also fade
        // separately.
        RenderFadeBorder(pX, pY, pRoom->mPrevShape, pRoom->mPrevCornerMask,
                         static_cast<float>(pRoom->mPrevShapeTimer) / cxFadeTicks,
                         static_cast<float>(pRoom->mPrevCornerTimer) / cxFadeTicks);
        const float tShapeAlpha = static_cast<float>(pRoom->mShapeTimer) / cxFadeTicks;
        const float tCornerAlpha = static_cast<float>(pRoom->mCornerTimer) / cxFadeTicks;
        if (pRoom->mIsVisible) {
            RenderFadeBorder(pX, pY, pRoom->mShape, pRoom->mCornerMask, tShapeAlpha, tCornerAlpha);
        } else {
            // An explored room that is out of sight gets the full cover in place of its own shape,
            // and no corners, but keeps the same shape timer.
            RenderFadeBorder(pX, pY, cxUnseenShape, 0, tShapeAlpha, tCornerAlpha);
        }
    }

    if ((pFlags & 4) && pRoom->mIndicators) {
        // Indicators slide on their own, measured from the map's origin; a kind-0
        // marker sits on its room's final cell so it stays put during a slide.
        const float tMapX = mWorldPane.mXCenter + mMapFocusX * mCellWidth - mDraw.mSlideRemainderX;
        const float tMapY = mWorldPane.mYCenter + mMapFocusY * mCellHeight - mDraw.mSlideRemainderY;
        for (BirchLinkedListEntry* rEntry = pRoom->mIndicators->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const AutomapPackTilemapLayer* rIndicator = static_cast<const AutomapPackTilemapLayer*>(rEntry->rData);
            KestrelColor::SetMixer(tBrightness, tBrightness, tBrightness, rIndicator->mAlpha);
            float tCentreX = tMapX + rIndicator->mX;
            float tCentreY = tMapY + rIndicator->mY;
            if (rIndicator->mIndicatorKind == 0) {
                // The map origin above has the slide remainder subtracted; here it is added to the
                // room's position to cancel the slide.
                tCentreX = pX + mDraw.mSlideRemainderX;
                tCentreY = pY + mDraw.mSlideRemainderY;
            }
            const float tLft = tCentreX - mCellWidth / 2.0f;
            const float tTop = tCentreY - mCellHeight / 2.0f;
            const float tDepth = rIndicator->mDepth + tOffset;
            // Corners run left-top, right-top, right-bottom, left-bottom, and both arrays must
            // keep that order or the image twists.
            const AutomapQuadTexture tTexture{ { rIndicator->mTexLft, rIndicator->mTexRgt, rIndicator->mTexRgt, rIndicator->mTexLft },
                                               { rIndicator->mTexTop, rIndicator->mTexTop, rIndicator->mTexBot, rIndicator->mTexBot } };
            Quad(tLft, tTop, mCellWidth, mCellHeight, tDepth, tTexture);
            if (rIndicator->mIsHostile) {
                const AutomapQuadTexture tHostile{
                    { rIndicator->mHostileTexLft, rIndicator->mHostileTexRgt, rIndicator->mHostileTexRgt, rIndicator->mHostileTexLft },
                    { rIndicator->mHostileTexTop, rIndicator->mHostileTexTop, rIndicator->mHostileTexBot, rIndicator->mHostileTexBot }
                };
                // The hostile mark covers the same cell with the indicator's alpha, and its own
                // depth step keeps the two quads from sharing a plane.
                Quad(tLft, tTop, mCellWidth, mCellHeight, tDepth + cxHostileStep, tHostile);
            }
        }
        KestrelColor::ClearMixer();
    }

    // The cover fades as the timer rises: alpha is 1 at 0, about 0.67 at 5, and from 15 on nothing
    // is drawn. It does not depend on mIsExplored.
    if (pRoom->mRevealTimer < cxFadeTicks && (pFlags & 16)) {
        RenderFadeBorder(pX, pY, cxRevealShape, 0, 1.0f - static_cast<float>(pRoom->mRevealTimer) / cxFadeTicks, 0.0f);
    }
    KestrelColor::ClearMixer();
}

void TextLevel::RenderFadeBorder(float pX, float pY, int pShape, int pCorners, float pShapeAlpha, float pCornerAlpha)
{
    // A shape of 0 may still come with corners, so both must be zero before there is nothing to
    // draw.
    if (pShape == 0 && pCorners == 0) return;
    const float tLft = pX - cxFadeHalfExtent;
    const float tTop = pY - cxFadeHalfExtent;
    const float tSide = cxFadeHalfExtent * 2.0f;
    const auto FadeTile = [&](int pTile) {
        return AutomapQuadTexture::Tile(mDraw.mFadeTiles[pTile][0], mDraw.mFadeTiles[pTile][1], mDraw.mTileU, mDraw.mTileV);
    };

    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pShapeAlpha);
    if (pShape == cxUnseenShape) {
        // The texel 11 right and 2 down in tile A, sampled at its centre.
        const float tS = mDraw.mFadeTiles[0][0] + 11.5f / mMap.mAutomapTextureW;
        // The fade tile's position is measured from the top of the texture but T from the bottom,
        // hence the subtraction from 1. The 2.5 is two texels down plus half a texel to reach the
        // centre.
        const float tT = 1.0f - mDraw.mFadeTiles[0][1] - 2.5f / mMap.mAutomapTextureH;
        Quad(tLft, tTop, tSide, tSide, cxFogDepth, AutomapQuadTexture::Point(tS, tT));
    } else {
        // Two entries are all the room there is, so AutomapFadePieces must not write more than two
        // for any shape.
        AutomapFadePiece tPieces[2];
        const int tCount = AutomapFadePieces(pShape, tPieces);
        for (int i = 0; i < tCount; i++) {
            AutomapQuadTexture tTexture = FadeTile(tPieces[i].mTile);
            ApplyPieceTurn(tTexture, tPieces[i].mTurn);
            Quad(tLft, tTop, tSide, tSide, cxFogDepth, tTexture);
        }
    }

    if (pCorners != 0) {
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pCornerAlpha);
        // Indexed by the bit in pCorners. A mask of 5 sets bits 0 and 2, so the corner tile is
        // drawn as stored and mirrored both ways, on opposite corners.
        const AutomapPieceTurn cxCornerTurns[4] = { AutomapPieceTurn::cxStored, AutomapPieceTurn::cxMirrorH,
                                                    AutomapPieceTurn::cxMirrorBoth, AutomapPieceTurn::cxMirrorV };
        for (int i = 0; i < 4; i++) {
            if (!(pCorners & (1 << i))) continue;
            AutomapQuadTexture tTexture = FadeTile(cxFadeTileCorner);
            ApplyPieceTurn(tTexture, cxCornerTurns[i]);
            Quad(tLft, tTop, tSide, tSide, cxFogDepth, tTexture);
        }
    }
    KestrelColor::ClearMixer();
}

// A room draws only its south and east doors, so a door between two rooms is drawn by the northern
// or western one. Like RenderAutomapTile, it adds quads to a batch the caller has opened.
void TextLevel::RenderAutomapTileDoors(AutomapPack* pRoom, float pX, float pY, bool pDimmed)
{
    if (!pRoom || !mDraw.rTileset) return;
    const float tLit = pDimmed ? 0.25f : 1.0f;
    // Outside the dimmed pass both greys are 1, so the shade for unseen doors shows only on dimmed
    // rooms.
    const float tShaded = pDimmed ? 0.125f : 1.0f;
    const float tOffset = pDimmed ? cxDimmedDepth : 0.0f;
    const float tLft = pX - mDraw.mHalfCellWidth;
    const float tTop = pY - mDraw.mHalfCellHeight;

    // The rooms across the south and east doors.
    const auto Across = [&](int pDX, int pDY) -> const AutomapPack* {
        long long tX = 0, tY = 0, tZ = 0;
        if (!WholeTile(pRoom->mX, tX) || !WholeTile(pRoom->mY, tY) || !WholeTile(pRoom->mZ, tZ)) return nullptr;
        // The cell lookup is tried first with whole coordinates; if it finds nothing, the room's
        // exact float position is used. The result may be null, and the tests below allow for
        // that.
        if (const AutomapPack* rCell = GetAutomapCell(ClampToInt(tX + pDX), ClampToInt(tY + pDY), ClampToInt(tZ))) return rCell;
        return GetFirstRoomAt(pRoom->mX + static_cast<float>(pDX), pRoom->mY + static_cast<float>(pDY), pRoom->mZ);
    };
    const AutomapPack* rSouth = Across(0, 1);
    const AutomapPack* rEast = Across(1, 0);

    for (int i = 0; i < pRoom->mTileLayerCount; i++) {
        const AutomapPackTilemapLayer& rLayer = pRoom->mTileLayers[i];
        // This range check also guards the table, which has entries for kinds 4 to 7 only.
        if (rLayer.mKind < 4 || rLayer.mKind > 7) continue;
        const DoorPlacement& rPlace = cxDoorPlacements[rLayer.mKind - 4];
        const AutomapPack* rOther = rPlace.mSouth ? rSouth : rEast;
        // A door shows once either side is explored, and is shaded only when neither side is
        // visible, so it can appear for an unexplored room beside an explored one.
        if (!pRoom->mIsExplored && !(rOther && rOther->mIsExplored)) continue;
        const bool tShade = !pRoom->mIsVisible && !(rOther && rOther->mIsVisible);
        const float tGrey = tShade ? tShaded : tLit;
        KestrelColor::SetMixer(tGrey, tGrey, tGrey, 1.0f);

        AutomapQuadTexture tTexture = AutomapQuadTexture::Cell(rLayer.mColumn, rLayer.mRow, mDraw.mTileU, mDraw.mTileV);
        // The placement's extra turn is merged as bit 4 into the layer's own flips; if that bit is
        // already set, nothing changes.
        ApplyDoorFlips(tTexture, rLayer.mFlipFlags | (rPlace.mExtraTurn ? 4 : 0));
        const float tDoorX = tLft + rPlace.mX;
        const float tDoorY = tTop + rPlace.mY;
        Quad(tDoorX, tDoorY, mCellWidth, mCellHeight, cxDoorDepth + tOffset, tTexture);

        const int tColumn = rPlace.mSouth ? pRoom->mSouthIndicatorColumn : pRoom->mEastIndicatorColumn;
        const int tRow = rPlace.mSouth ? pRoom->mSouthIndicatorRow : pRoom->mEastIndicatorRow;
        // A -1 in either the column or the row means there is no indicator. One that exists takes
        // the door's grey but none of its flips.
        if (tColumn != -1 && tRow != -1) {
            Quad(tDoorX + rPlace.mIndicatorX, tDoorY + rPlace.mIndicatorY, mCellWidth, mCellHeight, cxDoorDepth + tOffset,
                 AutomapQuadTexture::Cell(tColumn, tRow, mDraw.mTileU, mDraw.mTileV));
        }
    }
    KestrelColor::ClearMixer();
}
