// The text level's world pane: the automap tileset and the positions cut from it,
// the pane's mask and map fade, the blank schematic automap and the tiled automap
// with its slide, zoom, dimmed lower floors and hover marker.
#include "textadv/level/TextLevel.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/DebugManager.h"
#include "core/data/DataLibrary.h"
#include "core/math/EasingFunction.h"
#include "core/math/KestrelColor.h"
#include "present/images/BirchBitmap.h"
#include "textadv/draw/AutomapQuadTexture.h"
#include "textadv/draw/TextLevelDrawHelpers.h"
#include "textadv/map/AutomapPack.h"

#include <SDL_opengl.h>
#include <cmath>
#include <cstring>

namespace {

// RenderOverlays tests against the same number, so the two constants have to change together.
constexpr int cxWorldStencil = 11;
constexpr float cxBlankCell = 24.0f;
// The 24 pixel cells are drawn at twice their size, so rooms on the blank map lie 48 pixels apart.
constexpr float cxBlankScale = 2.0f;

bool IsPositiveFinite(float pValue)
{
    return std::isfinite(pValue) && pValue > 0.0f;
}

// A blank-automap cell of the map parts strip, centred on (x, y), 24 pixels square.
// Cell 0 and the player marker keep v 0 along the top edge; the other cells run the
// other way up, as the strip is drawn.
void BlankCell(const float pCells[16][2], int pCell, float pX, float pY, bool pUpright)
{
    const float tHalf = cxBlankCell / 2.0f;
    const float tTop = pUpright ? 0.0f : 1.0f;
    const float tBot = pUpright ? 1.0f : 0.0f;
    // Left corners take the cell's first u and right corners its second, in the corner order
    // EmitQuad expects.
    const float tS[4] = { pCells[pCell][0], pCells[pCell][1], pCells[pCell][1], pCells[pCell][0] };
    const float tT[4] = { tTop, tTop, tBot, tBot };
    textdraw::EmitQuad(pX - tHalf, pY - tHalf, pX + tHalf, pY + tHalf, 0.0f, tS, tT);
}

} // namespace

// ---- Tileset ----

void TextLevel::SetAutomapTileset(const char* pPath, float pTileWidth, float pTileHeight)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    BirchBitmap* rImage = (rLibrary && pPath) ? rLibrary->GetBitmap(pPath) : nullptr;
    // A tile size that is not a positive number would give texture positions of
    // infinity or of nothing: such a tileset is refused, and the map stays blank.
    if (rImage && (!IsPositiveFinite(pTileWidth) || !IsPositiveFinite(pTileHeight) || rImage->GetTrueWidth() < 1 ||
                   rImage->GetTrueHeight() < 1)) {
        DebugManager::ForcePrint("TextLevel: Automap tileset %s refused: tile size %g x %g.\n", pPath,
                                 static_cast<double>(pTileWidth), static_cast<double>(pTileHeight));
        rImage = nullptr;
    }
    mDraw.rTileset = rImage;
    // A missing or refused image also drops the previous tileset. The old tile measures stay
    // behind, but the position setters test rTileset before using them.
    mDraw.mIsBlank = !rImage;
    if (!rImage) return;

    // The fade and alarm setters divide by these texture sizes, so the tileset has to be set
    // before its positions.
    mMap.mAutomapTextureW = static_cast<float>(rImage->GetTrueWidth());
    mMap.mAutomapTextureH = static_cast<float>(rImage->GetTrueHeight());
    mMap.mAutomapTileW = pTileWidth;
    mMap.mAutomapTileH = pTileHeight;
    mCellWidth = TextLevelDrawData::cxTilesetCell;
    mCellHeight = TextLevelDrawData::cxTilesetCell;
    mDraw.mHalfCellWidth = TextLevelDrawData::cxTilesetHalfCell;
    mDraw.mHalfCellHeight = TextLevelDrawData::cxTilesetHalfCell;
    // A 64 pixel tile in a 512 pixel wide texture takes 0.125 of it.
    mDraw.mTileU = pTileWidth / mMap.mAutomapTextureW;
    mDraw.mTileV = pTileHeight / mMap.mAutomapTextureH;
    mDraw.mAnimationDepth = -5.0e-6f;
    mMap.mIndicatorDepthA = -3.0e-6f;
    mMap.mIndicatorDepthB = -2.0e-6f;
    mMap.mIndicatorDepthC = -1.0e-6f;

    // Half a door's size as a fraction of the cell, so the cell size must be set above. 21 / 63.99
    // / 2 is about 0.164, and 0.5 - 0.164 = 0.336 is where a centred door starts.
    const float tA = 21.0f / mCellWidth / 2.0f;
    const float tB = 8.0f / mCellHeight / 2.0f;
    const float tC = 8.0f / mCellWidth / 2.0f;
    const float tD = 21.0f / mCellHeight / 2.0f;
    // Rows run north, east, south, west; the hover marker in RenderTiledAutomap picks its side by
    // this order.
    const float cxDoors[4][4] = {
        { 0.5f - tA, 0.0f, tA, tB },
        { 1.0f - tC, 0.5f - tD, tC, tD },
        { 0.5f - tA, 1.0f - tB, tA, tB },
        { 0.0f, 0.5f - tD, tC, tD },
    };
    memcpy(mDoorRects, cxDoors, sizeof(mDoorRects));
    // A zone spans the full 29 pixels along its edge but only half of the 16 across it: 2 * tZoneA
    // is about 0.453 of a cell, and tZoneB about 0.125, or 8 pixels.
    const float tZoneA = 29.0f / mCellWidth / 2.0f;
    const float tZoneB = 16.0f / mCellHeight / 2.0f;
    const float tZoneC = 16.0f / mCellWidth / 2.0f;
    const float tZoneD = 29.0f / mCellHeight / 2.0f;
    const float cxZones[4][4] = {
        { 0.5f - tZoneA, 0.0f, 2.0f * tZoneA, tZoneB },
        { 1.0f - tZoneC, 0.5f - tZoneD, tZoneC, 2.0f * tZoneD },
        { 0.5f - tZoneA, 1.0f - tZoneB, 2.0f * tZoneA, tZoneB },
        { 0.0f, 0.5f - tZoneD, tZoneC, 2.0f * tZoneD },
    };
    memcpy(mDraw.mDoorClickZones, cxZones, sizeof(mDraw.mDoorClickZones));
}

void TextLevel::SetTilesetFadePositions(const float pPairs[12])
{
    // Without a tileset there are no tile or texture sizes to convert with, so the call is dropped
    // and has to be repeated once one is set.
    if (!mDraw.rTileset || !pPairs) return;
    for (int i = 0; i < TextLevelDrawData::cxFadeTiles; i++) {
        // Pairs count in tiles, not pixels: column 3 of 64 pixel tiles in a 512 pixel texture
        // gives u = 192 / 512 = 0.375.
        mDraw.mFadeTiles[i][0] = mMap.mAutomapTileW * pPairs[i * 2] / mMap.mAutomapTextureW;
        mDraw.mFadeTiles[i][1] = mMap.mAutomapTileH * pPairs[i * 2 + 1] / mMap.mAutomapTextureH;
        const AutomapQuadTexture tTile =
            AutomapQuadTexture::Tile(mDraw.mFadeTiles[i][0], mDraw.mFadeTiles[i][1], mDraw.mTileU, mDraw.mTileV);
        Inlay(tTile.mS[0], tTile.mT[0], tTile.mS[2], tTile.mT[2]);
    }
}

void TextLevel::SetTilesetAlarmPositions(const float pPairs[4])
{
    if (!mDraw.rTileset || !pPairs) return;
    for (int i = 0; i < TextLevelDrawData::cxAlarmTiles; i++) {
        // Same conversion as for the fade tiles: row 2 of 64 pixel tiles in a texture 256 high
        // gives v = 0.5.
        mDraw.mAlarmTiles[i][0] = mMap.mAutomapTileW * pPairs[i * 2] / mMap.mAutomapTextureW;
        mDraw.mAlarmTiles[i][1] = mMap.mAutomapTileH * pPairs[i * 2 + 1] / mMap.mAutomapTextureH;
    }
}

// ---- World pane ----

void TextLevel::RenderAutomap()
{
    // From 1 on the method returns before the mask is set up, so map, overlays and black cover are
    // all left out.
    if (mMapFadeTimer >= 1.0f) return;
    // Everything down to EndStencil relies on this mask to stay inside the pane.
    textdraw::BeginStencilMask(mSkin.rMaskWorld, cxWorldStencil);

    if (mSkin.rMapParts) mSkin.rMapParts->Bind();
    if (IsBlankAutomap()) {
        RenderBlankAutomap(mWorldPane);
    } else {
        RenderTiledAutomap(mWorldPane);
    }

    // The room drawing may leave a shade in the mixer, which would tint what follows.
    KestrelColor::ClearMixer();
    // Has to run while the mask is active, since the overlays test for its stencil value.
    if (mDraw.mOverlayTimer > 0) RenderOverlays();
    // The fade value is the opacity of the black, and the stencil test keeps this full-screen fill
    // from reaching outside the pane.
    if (mMapFadeTimer > 0.0f) BirchBitmap::DrawFullBlack(mMapFadeTimer);

    textdraw::EndStencil();
    KestrelColor::ClearMixer();
}

void TextLevel::RenderBlankAutomap(const TwoDimensionReal& pPane)
{
    // The width is a divisor below. Returning before the built flag is set lets a later frame try
    // again.
    if (!mSkin.rMapParts || mSkin.rMapParts->GetTrueWidth() < 1) return;
    if (!mDraw.mBlankCellsBuilt) {
        const float tWidth = static_cast<float>(mSkin.rMapParts->GetTrueWidth());
        for (int i = 0; i < TextLevelDrawData::cxBlankCells; i++) {
            // In a strip 384 pixels wide, cell 3 runs from 72 / 384 = 0.1875 to 96 / 384 = 0.25.
            mDraw.mBlankCells[i][0] = static_cast<float>(i) * cxBlankCell / tWidth;
            mDraw.mBlankCells[i][1] = static_cast<float>(i + 1) * cxBlankCell / tWidth;
        }
        mDraw.mBlankCellsBuilt = true;
    }
    // The focus is added to a room's position, so it holds the negated coordinates of the room in
    // the middle: focus -3 puts the room at x 3 on the pane's centre.
    const float tOriginX = pPane.mXCenter + mMapFocusX * cxBlankCell;
    const float tOriginY = pPane.mYCenter + mMapFocusY * cxBlankCell;

    glPushMatrix();
    // The last transform applies first: the pane's centre moves to the origin, is scaled there and
    // moves back. The centre stays put, and a point 24 pixels to its right lands 48 away.
    glTranslatef(pPane.mXCenter, pPane.mYCenter, 0.0f);
    glScalef(cxBlankScale, cxBlankScale, 1.0f);
    glTranslatef(-pPane.mXCenter, -pPane.mYCenter, 0.0f);

    // Binding is not allowed between glBegin and glEnd, so one texture has to serve the whole
    // batch.
    mSkin.rMapParts->Bind();
    glBegin(GL_QUADS);
    for (BirchLinkedListEntry* rEntry = mMap.mRooms->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const AutomapPack* rRoom = static_cast<const AutomapPack*>(rEntry->rData);
        if (!rRoom->mIsExplored) continue;
        // A colour change is allowed inside the batch and holds for the vertices after it.
        // Explored rooms that are not visible come out grey.
        if (rRoom->mIsVisible) KestrelColor::ClearMixer();
        else KestrelColor::cxGrey.SetAsMixer();
        const float tX = tOriginX + rRoom->mX * cxBlankCell;
        const float tY = tOriginY + rRoom->mY * cxBlankCell;
        // The room's base cell goes first so that exits and flags land on top of it.
        BlankCell(mDraw.mBlankCells, 0, tX, tY, true);
        for (int tBit = 0; tBit < 8; tBit++) {
            // Exit bits 0 to 7 map to cells 8 to 15, so bit 3 draws cell 11. Several exits stack
            // on the same square.
            if (rRoom->mExitMask & (1 << tBit)) BlankCell(mDraw.mBlankCells, 8 + tBit, tX, tY, false);
        }
        if (rRoom->mExitMask & AutomapPack::cxExitUp) BlankCell(mDraw.mBlankCells, 1, tX, tY, false);
        if (rRoom->mExitMask & AutomapPack::cxExitDown) BlankCell(mDraw.mBlankCells, 2, tX, tY, false);
        // Rooms out of view keep their shape and exits but do not show their flags.
        if (!rRoom->mIsVisible) continue;
        for (int i = 0; i < 4; i++) {
            if (rRoom->mRoomFlags[i]) BlankCell(mDraw.mBlankCells, 4 + i, tX, tY, false);
        }
    }
    KestrelColor::ClearMixer();
    // Subtracting the focus cancels it out of the origin, so the marker stands on the pane's
    // centre wherever the map is focused.
    BlankCell(mDraw.mBlankCells, 3, tOriginX - mMapFocusX * cxBlankCell, tOriginY - mMapFocusY * cxBlankCell, true);
    glEnd();
    glPopMatrix();
}

void TextLevel::RenderTiledAutomap(const TwoDimensionReal& pPane)
{
    // Needs a tileset; RenderAutomap comes here only when IsBlankAutomap is false.
    mDraw.rTileset->Bind();
    GetMapSlideRemainder(mDraw.mSlideRemainderX, mDraw.mSlideRemainderY);
    // The slide remainder shifts the whole map and is counted before zoom: 10 map pixels at zoom 2
    // move it 20 on the screen.
    const float tOriginX = pPane.mXCenter + mMapFocusX * mCellWidth - mDraw.mSlideRemainderX;
    const float tOriginY = pPane.mYCenter + mMapFocusY * mCellHeight - mDraw.mSlideRemainderY;

    glPushMatrix();
    // Scales about the pane's centre, as on the blank map, so zooming keeps the focused point in
    // place.
    glTranslatef(pPane.mXCenter, pPane.mYCenter, 0.0f);
    glScalef(mCurrentZoom, mCurrentZoom, 1.0f);
    glTranslatef(-pPane.mXCenter, -pPane.mYCenter, 0.0f);

    glBegin(GL_QUADS);
    // Runs one pass over the rooms: the test picks them and the drawing step gets each one's
    // centre. Separate passes let one kind of part be drawn for the whole floor before the next
    // kind starts.
    const auto Walk = [&](auto pTest, auto pDraw) {
        for (BirchLinkedListEntry* rEntry = mMap.mRooms->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            AutomapPack* rRoom = static_cast<AutomapPack*>(rEntry->rData);
            if (!pTest(rRoom)) continue;
            pDraw(rRoom, tOriginX + rRoom->mX * mCellWidth, tOriginY + rRoom->mY * mCellHeight);
        }
    };

    // A low bound of -1000 means no other floors are drawn beneath. Otherwise both bounds are
    // included, so -2 to -1 takes rooms at either height and between.
    if (mMap.mUnderRenderingLo != -1000) {
        const auto Under = [&](const AutomapPack* pRoom) {
            return pRoom->mZ >= static_cast<float>(mMap.mUnderRenderingLo) &&
                   pRoom->mZ <= static_cast<float>(mMap.mUnderRenderingHi);
        };
        Walk(Under, [&](AutomapPack* pRoom, float pX, float pY) { RenderAutomapTile(pRoom, pX, pY, 1 | 2 | 8); });
        Walk(Under, [&](AutomapPack* pRoom, float pX, float pY) { RenderAutomapTileDoors(pRoom, pX, pY, true); });
    }

    // The heights must match exactly: a room at 1.5 belongs to neither floor 1 nor floor 2 here.
    const auto OnFloor = [&](const AutomapPack* pRoom) { return pRoom->mZ == static_cast<float>(mMap.mRenderingZ); };
    AutomapPack* rHovered = nullptr;
    Walk(OnFloor, [&](AutomapPack* pRoom, float pX, float pY) {
        RenderAutomapTile(pRoom, pX, pY, 2 | 8 | 16);
        // Only remembered here, as the marker is drawn after the batch ends. If several rooms are
        // hovered, the last in the list wins.
        if (pRoom->mIsHovered) rHovered = pRoom;
    });
    // A pass of its own, so these parts are drawn after the first pass has gone through every room
    // on the floor.
    Walk(OnFloor, [&](AutomapPack* pRoom, float pX, float pY) { RenderAutomapTile(pRoom, pX, pY, 4); });
    Walk(OnFloor, [&](AutomapPack* pRoom, float pX, float pY) { RenderAutomapTileDoors(pRoom, pX, pY, false); });
    glEnd();
    KestrelColor::ClearMixer();

    if (rHovered) {
        // Room positions are centres, so half a cell is taken off to get the corner that the
        // marker images and door fractions are measured from.
        const float tLft = tOriginX + rHovered->mX * mCellWidth - mCellWidth / 2.0f;
        const float tTop = tOriginY + rHovered->mY * mCellHeight - mCellHeight / 2.0f;
        const auto DoorAt = [&](BirchBitmap* pImage, int pSide, float pDX, float pDY) {
            // For the north side, 0.336 of 63.99 is about 21.5, so with its shift of (-1, -6) the
            // image starts 20.5 pixels in from the cell's left and 6 above its top.
            if (pImage) pImage->Draw(tLft + mDoorRects[pSide][0] * mCellWidth + pDX, tTop + mDoorRects[pSide][1] * mCellHeight + pDY);
        };
        // The edge is one bit per side: 1, 2, 4 and 8 select door rows 0 to 3. With 0 the
        // whole-cell marker is drawn, and any other value draws none.
        switch (rHovered->mHoverEdge) {
        case 0:
            if (mSkin.rMoveOverlay) mSkin.rMoveOverlay->Draw(tLft, tTop);
            break;
        case 1: DoorAt(mSkin.rDoorH, 0, -1.0f, -6.0f); break;
        case 2: DoorAt(mSkin.rDoorV, 1, -2.0f, -2.0f); break;
        case 4: DoorAt(mSkin.rDoorH, 2, -1.0f, -2.0f); break;
        case 8: DoorAt(mSkin.rDoorV, 3, -6.0f, -2.0f); break;
        default: break;
        }
    }
    // Restored only after the marker, which needs the same zoom to sit on its room.
    glPopMatrix();
}
