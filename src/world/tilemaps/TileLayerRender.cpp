// Drawing a tile layer: cell ranges at their map positions or moved elsewhere, single
// cells, animation shifts, sway, and the lighting shader's per-row override.
#include "world/tilemaps/TileLayer.h"

#include "adventure/field/AdventureLevel.h"
#include "core/base/Global.h"
#include "present/display/DisplayManager.h"
#include "present/display/ShaderUniform.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>
#include <cmath>

namespace {
// Needs an open glBegin(GL_QUADS). The corners go round the square from (pX, pY), and only the
// first and third depend on mSwapDiagonal, so the swap mirrors the image across the line joining
// the other two.
void EmitQuad(const TileQuadCoords& pCoords, float pX, float pY, float pSize, float pZ)
{
    if (pCoords.mSwapDiagonal) {
        glTexCoord2f(pCoords.mRgt, pCoords.mBot);
    } else {
        glTexCoord2f(pCoords.mLft, pCoords.mTop);
    }
    glVertex3f(pX, pY, pZ);
    glTexCoord2f(pCoords.mRgt, pCoords.mTop);
    glVertex3f(pX + pSize, pY, pZ);
    if (pCoords.mSwapDiagonal) {
        glTexCoord2f(pCoords.mLft, pCoords.mTop);
    } else {
        glTexCoord2f(pCoords.mRgt, pCoords.mBot);
    }
    glVertex3f(pX + pSize, pY + pSize, pZ);
    glTexCoord2f(pCoords.mLft, pCoords.mBot);
    glVertex3f(pX, pY + pSize, pZ);
}

uint32_t CurrentTick()
{
    return Global::Shared()->gLogicTicks;
}
}

// Flips come after animation because the manual shift measures the width as right minus left and
// wraps by the left edge, and a horizontal flip exchanges those two edges.
TileQuadCoords TileLayer::ComputeQuadCoords(const TilesetTile& pTile, uint32_t pTick, bool pAnimate, bool pDislocated) const
{
    TileQuadCoords tCoords = {pTile.mLft, pTile.mTop, pTile.mRgt, pTile.mBot, false};
    if (pAnimate) {
        const int tLeastTicksPerFrame = pDislocated ? 2 : 1;
        // The shift holds for ticks 0 to 7 of each 16. In ticks 8 to 15 this test fails and the
        // branches below are still tried, so a layer with several kinds of animation set can take
        // another kind's shift then.
        if (mIsAnimated && pTick % 16 < 8) {
            // The alternate frame is the right half of the tileset image.
            tCoords.mLft += 0.5f;
            tCoords.mRgt += 0.5f;
        } else if (mIsAnimatedSlowly && pTick % 32 < 16) {
            tCoords.mLft += 0.5f;
            tCoords.mRgt += 0.5f;
        } else if (mManualFrames > 1 && mManualOffset >= 1 && mManualTicksPerFrame >= tLeastTicksPerFrame) {
            // 64-bit so that a vast frame count cannot wrap the period to zero.
            const uint64_t tPeriod = static_cast<uint64_t>(mManualFrames) * static_cast<uint64_t>(mManualTicksPerFrame);
            // With 4 frames of 8 ticks the period is 32, so tick 84 leaves 20 and gives frame 2.
            // An offset of 2 then shifts by 2 * 36 = 72 pixels, a quarter of an image 288 pixels
            // wide.
            const uint64_t tFrame = (pTick % tPeriod) / static_cast<uint64_t>(mManualTicksPerFrame);
            // 18 is the stride of a padded 16-pixel cell whatever the tile size is.
            const double tShift = std::trunc(static_cast<double>(tFrame) * (mManualOffset * 18.0));
            const int tTrueWidth = pTile.mBitmap ? pTile.mBitmap->GetTrueWidth() : 0;
            // An image without width has nowhere to shift to.
            if (tTrueWidth > 0) {
                const float tWidth = tCoords.mRgt - tCoords.mLft;
                float tLft = tCoords.mLft + static_cast<float>(tShift) / static_cast<float>(tTrueWidth);
                // Stepping back by whole images one at a time is exact for floats; taking the
                // whole steps at once gives the same value without a long loop.
                if (std::isfinite(tLft) && tLft > 1.0f) tLft -= std::ceil(tLft - 1.0f);
                // The wrap turns a left edge of 2.25 into 0.25 and leaves exactly 1 alone. The
                // right edge follows by the old width, and a result that is not finite keeps the
                // unshifted rectangle.
                if (std::isfinite(tLft)) {
                    tCoords.mLft = tLft;
                    tCoords.mRgt = tLft + tWidth;
                }
            }
        }
    }
    if (pTile.mFlipCode & 1) {
        const float tSwap = tCoords.mLft;
        tCoords.mLft = tCoords.mRgt;
        tCoords.mRgt = tSwap;
    }
    if (pTile.mFlipCode & 2) {
        const float tSwap = tCoords.mTop;
        tCoords.mTop = tCoords.mBot;
        tCoords.mBot = tSwap;
    }
    // The bits combine: code 3 is a half turn, and code 5 exchanges left and right before the
    // diagonal swap, which makes a quarter turn.
    tCoords.mSwapDiagonal = (pTile.mFlipCode & 4) != 0;
    return tCoords;
}

float TileLayer::ComputeSway(uint32_t pTick) const
{
    if (!mOscillates) return 0.0f;
    // A full sway takes 720 ticks: tick 180 gives about 1.1, tick 360 about 0 and tick 540 about
    // -1.1.
    return sinf(static_cast<float>(pTick) / 360.0f * 3.1415925f) * 1.1f;
}

int TileLayer::ComputeRowOverrideMode() const
{
    // The negated comparison also sends a depth that is not a number to 0. A midground layer at
    // -0.5 gives 0, at -0.4998 gives 3, and at -0.4997 or anything above gives 4.
    if (!mIsMidground || !(mDepth >= -0.49981f)) return 0;
    return static_cast<double>(mDepth) < -0.49971 ? 3 : 4;
}

void TileLayer::Render()
{
    RenderRange(0, 0, mWidth, mHeight);
}

void TileLayer::RenderRange(int pX0, int pY0, int pX1, int pY1)
{
    DrawRange(pX0, pY0, pX1, pY1, false, 0.0f, 0.0f);
}

void TileLayer::RenderDislocated(int pX0, int pY0, int pX1, int pY1, float pDX, float pDY)
{
    DrawRange(pX0, pY0, pX1, pY1, true, pDX, pDY);
}

// The end column and row are exclusive, and a range wholly outside the grid draws nothing. Cells
// share one glBegin block that is closed and reopened around each texture bind and uniform change,
// since GL accepts neither inside it.
void TileLayer::DrawRange(int pX0, int pY0, int pX1, int pY1, bool pDislocated, float pDX, float pDY)
{
    if (mDoNotRender) return;
    DisplayManager::StdModelPush();
    // The mask is set on each call, so a layer does not inherit the state an earlier mNoDepth
    // layer left behind.
    glDepthMask(GL_TRUE);
    if (mNoDepth) glDepthMask(GL_FALSE);

    if (pX0 < 0) pX0 = 0;
    if (pY0 < 0) pY0 = 0;
    if (pX1 > mWidth) pX1 = mWidth;
    if (pY1 > mHeight) pY1 = mHeight;

    const uint32_t tTick = CurrentTick();
    const float tSway = ComputeSway(tTick);
    const float tSize = cxSizePerTile;
    // Dislocated drawing animates even when mAnimationDisabled is set.
    const bool tAnimate = pDislocated || !mAnimationDisabled;

    // The lighting shader darkens by screen row; a midground layer tells it each row's
    // lower edge so that things standing behind the row are lit as behind it.
    bool tRowOverride = false;
    uint32_t tProgram = 0;
    float tCameraTop = 0.0f;
    float tCameraScale = 1.0f;
    AdventureLevel* tLevel = AdventureLevel::Fetch();
    if (tLevel && tLevel->IsLightingActive()) {
        const DisplayManager* tDisplay = DisplayManager::Fetch();
        tProgram = tDisplay ? tDisplay->GetActiveProgramHandle() : 0;
        const int tMode = ComputeRowOverrideMode();
        tRowOverride = tMode != 0;
        // Mode 0 is written as well, so the mode of a layer drawn earlier does not carry over to
        // this one.
        ShaderUniform1i(tProgram, tMode, "uUseOverrideY");
        tCameraTop = tLevel->GetCameraTop();
        tCameraScale = tLevel->GetCameraScale();
    }

    glBegin(GL_QUADS);
    const BirchBitmap* tBound = nullptr;
    for (int y = pY0; y < pY1; y++) {
        // Each row of a midground layer lies 0.0001 above the previous one in depth, so row 10 of
        // a layer at -0.4998 is drawn at -0.4988.
        const float tZ = mIsMidground ? mDepth + 0.0001f * y : mDepth;
        if (tRowOverride) {
            glEnd();
            // With 16-pixel cells, a camera top of 30 and a scale of 3, row 4 gives (80 - 30) * 3
            // = 150.
            ShaderUniform1f(tProgram, ((y + 1) * tSize - tCameraTop) * tCameraScale, "uOverrideY");
            glBegin(GL_QUADS);
        }
        for (int x = pX0; x < pX1; x++) {
            const TilesetTile& tTile = mTiles[x][y];
            if (!tTile.mBitmap) continue;
            // tBound starts null, so the first cell with an image binds its texture whatever was
            // bound before; later cells bind only when the image changes.
            if (tTile.mBitmap != tBound) {
                glEnd();
                tTile.mBitmap->Bind();
                glBegin(GL_QUADS);
                tBound = tTile.mBitmap;
            }
            const TileQuadCoords tCoords = ComputeQuadCoords(tTile, tTick, tAnimate, pDislocated);
            if (pDislocated) {
                // Positions count from the clipped corner: a pX0 of -2 becomes 0, and column 0
                // lands at pDX.
                EmitQuad(tCoords, pDX + (x - pX0) * tSize, pDY + (y - pY0) * tSize + tSway, tSize, tZ);
            } else {
                EmitQuad(tCoords, x * tSize, y * tSize + tSway, tSize, tZ);
            }
        }
    }
    glEnd();
    DisplayManager::StdModelPop();
}

// Draws the cell at the origin of the current frame, so the caller moves the model-view matrix
// first. Coordinates outside the layer take the nearest edge cell, and neither sway nor the row
// depth step is applied.
void TileLayer::RenderTile(int pX, int pY)
{
    if (mDoNotRender) return;
    glDepthMask(GL_TRUE);
    if (mNoDepth) glDepthMask(GL_FALSE);
    if (!mTiles || mWidth < 1 || mHeight < 1) return;
    if (pX < 0) pX = 0;
    if (pX > mWidth - 1) pX = mWidth - 1;
    if (pY < 0) pY = 0;
    if (pY > mHeight - 1) pY = mHeight - 1;
    const TilesetTile& tTile = mTiles[pX][pY];
    if (!tTile.mBitmap) return;

    tTile.mBitmap->Bind();
    glBegin(GL_QUADS);
    const TileQuadCoords tCoords = ComputeQuadCoords(tTile, CurrentTick(), !mAnimationDisabled, false);
    EmitQuad(tCoords, 0.0f, 0.0f, cxSizePerTile, mDepth);
    glEnd();
}
