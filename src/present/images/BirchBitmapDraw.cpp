// Drawing bitmaps: mirrored and scaled sprites through cached quads, bars,
// tiled images, untextured fills and the colour-swap uniforms.
#include "present/images/BirchBitmap.h"

#include "present/display/ShaderUniform.h"
#include "present/images/QuadDraw.h"

#include <SDL_opengl.h>
#include <utility>

namespace {
// Draws with OpenGL's immediate mode in the caller's current model-view frame. Draw sends a tiled
// bitmap to DrawMultiTexture and a single texture to DrawQuad, and DrawScaled wraps the drawing in
// a translation and scale that it undoes by inverse calls instead of the matrix stack. The fills
// switch texturing off and end in EndFill, so a sprite can follow a fill directly. Full-screen
// fills cover this fixed 1366 by 768 area, in units of the current frame.
constexpr float cxCanvasW = 1366.0f;
constexpr float cxCanvasH = 768.0f;

// Fills draw untextured and hand back a white, textured state.
void EndFill()
{
    // Under the default texture environment the current colour multiplies the texture, so a
    // leftover fill colour would tint the next sprite.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
}
}

void BirchBitmap::Draw()
{
    Draw(0.0f, 0.0f, 0);
}

void BirchBitmap::Draw(float pX, float pY)
{
    Draw(pX, pY, 0);
}

void BirchBitmap::Draw(float pX, float pY, int pFlags)
{
    if (mIsTiled) {
        // Tiles start at whole positions: the casts cut toward zero, so 10.7 becomes 10 and -0.5
        // becomes 0.
        DrawMultiTexture(static_cast<float>(static_cast<int>(pX)), static_cast<float>(static_cast<int>(pY)), pFlags);
        return;
    }
    if (!mTextureHandle) return;
    DrawQuad(pX, pY, pFlags);
}

void BirchBitmap::DrawQuad(float pX, float pY, int pFlags)
{
    float tS0 = mAtlasLft;
    float tS1 = mAtlasRgt;
    float tT0 = mAtlasTop;
    float tT1 = mAtlasBot;
    int tIndex = 0;

    // A mirrored sprite keeps its place in its canvas: the offset counts from the far edge.
    if (pFlags & 1) {
        // With true width 100, width 60 and offset 10, the mirrored margin is 100 - 60 - 10 = 30.
        pX += static_cast<float>(mTrueWidth - mWidth - mXOffset);
        std::swap(tS0, tS1);
        tIndex += 1;
    } else {
        pX += static_cast<float>(mXOffset);
    }
    if (pFlags & 2) {
        pY += static_cast<float>(mTrueHeight - mHeight - mYOffset);
        std::swap(tT0, tT1);
        tIndex += 2;
    } else {
        pY += static_cast<float>(mYOffset);
    }
    // Not part of tIndex. Together with flag 2 the two swaps cancel.
    if (mInternalFlip) std::swap(tT0, tT1);

    // The quad of a combination is fixed on its first draw and kept until the
    // bitmap gets another texture, so later changes of sizes, rectangle or flip do
    // not reach a combination already drawn. Vertices are placed directly instead
    // of moving the frame, which lets the driver batch consecutive sprites.
    CachedQuad& rQuad = mQuads[tIndex];
    if (!rQuad.mBuilt) {
        rQuad = {true, tS0, tS1, tT0, tT1, static_cast<float>(mWidth), static_cast<float>(mHeight)};
    }
    glBindTexture(GL_TEXTURE_2D, mTextureHandle);
    glBegin(GL_QUADS);
    glTexCoord2f(rQuad.mS0, rQuad.mT0); glVertex2f(pX, pY);
    glTexCoord2f(rQuad.mS1, rQuad.mT0); glVertex2f(pX + rQuad.mWidth, pY);
    glTexCoord2f(rQuad.mS1, rQuad.mT1); glVertex2f(pX + rQuad.mWidth, pY + rQuad.mHeight);
    glTexCoord2f(rQuad.mS0, rQuad.mT1); glVertex2f(pX, pY + rQuad.mHeight);
    glEnd();
}

void BirchBitmap::DrawScaled(float pX, float pY, float pScaleX, float pScaleY)
{
    // The undo below divides by the scales, and a zero would ruin the matrix for later drawing.
    if (pScaleX == 0.0f || pScaleY == 0.0f) return;
    glTranslatef(pX, pY, 0.0f);
    // Scaling after the translation leaves pX and pY unscaled, while the offsets added by Draw are
    // scaled with the image.
    glScalef(pScaleX, pScaleY, 1.0f);
    Draw();
    glScalef(1.0f / pScaleX, 1.0f / pScaleY, 1.0f);
    glTranslatef(-pX, -pY, 0.0f);
}

void BirchBitmap::DrawScaled(float pX, float pY, float pScaleX, float pScaleY, int pFlags)
{
    if (!mTextureHandle || pScaleX == 0.0f || pScaleY == 0.0f) return;
    glTranslatef(pX, pY, 0.0f);
    glScalef(pScaleX, pScaleY, 1.0f);
    DrawQuad(0.0f, 0.0f, pFlags);
    glScalef(1.0f / pScaleX, 1.0f / pScaleY, 1.0f);
    glTranslatef(-pX, -pY, 0.0f);
}

// Draws at the frame's origin with whatever texture is bound, so Bind has to come first. It
// ignores offsets, mirrors and the quad cache, and puts mAtlasBot at y 0, the reverse of DrawQuad
// without a flip.
void BirchBitmap::RenderAt()
{
    const float tW = static_cast<float>(mWidth);
    const float tH = static_cast<float>(mHeight);
    glBegin(GL_QUADS);
    glTexCoord2f(mAtlasLft, mAtlasBot); glVertex2f(0.0f, 0.0f);
    glTexCoord2f(mAtlasRgt, mAtlasBot); glVertex2f(tW, 0.0f);
    glTexCoord2f(mAtlasRgt, mAtlasTop); glVertex2f(tW, tH);
    glTexCoord2f(mAtlasLft, mAtlasTop); glVertex2f(0.0f, tH);
    glEnd();
}

void BirchBitmap::DrawHorizontalPercent(BirchBitmap* pBitmap, float pFraction)
{
    if (!pBitmap || pFraction <= 0.0f) return;
    if (pFraction > 1.0f) pFraction = 1.0f;
    pBitmap->Bind();
    const float tX = static_cast<float>(pBitmap->mXOffset);
    const float tY = static_cast<float>(pBitmap->mYOffset);
    // The quad and the texture are cut by the same fraction, so the image is not squeezed: 0.25 of
    // a width of 200 shows 50 units with s from 0 to 0.25. The coordinates span the whole texture,
    // not the atlas rectangle.
    const float tX1 = tX + pBitmap->mWidth * pFraction;
    const float tY1 = tY + pBitmap->mHeight;
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 1.0f); glVertex2f(tX, tY);
    glTexCoord2f(pFraction, 1.0f); glVertex2f(tX1, tY);
    glTexCoord2f(pFraction, 0.0f); glVertex2f(tX1, tY1);
    glTexCoord2f(0.0f, 0.0f); glVertex2f(tX, tY1);
    glEnd();
}

void BirchBitmap::Rotate(float pAngle)
{
    // Turns by degrees about the image's centre. The pivot comes from mWidth and mHeight alone,
    // without the offsets, and Unrotate needs the same angle and sizes to cancel it.
    glTranslatef(mWidth / 2.0f, mHeight / 2.0f, 0.0f);
    glRotatef(pAngle, 0.0f, 0.0f, 1.0f);
    glTranslatef(-mWidth / 2.0f, -mHeight / 2.0f, 0.0f);
}

void BirchBitmap::Unrotate(float pAngle)
{
    glTranslatef(mWidth / 2.0f, mHeight / 2.0f, 0.0f);
    glRotatef(pAngle, 0.0f, 0.0f, -1.0f);
    glTranslatef(-mWidth / 2.0f, -mHeight / 2.0f, 0.0f);
}

void BirchBitmap::TranslateOffsets()
{
    // Pair with UntranslateOffsets. Draw adds the offsets itself, so this suits calls such as
    // RenderAt that do not.
    glTranslatef(static_cast<float>(mXOffset), static_cast<float>(mYOffset), 0.0f);
}

void BirchBitmap::UntranslateOffsets()
{
    glTranslatef(static_cast<float>(-mXOffset), static_cast<float>(-mYOffset), 0.0f);
}

void BirchBitmap::DrawMultiTexture(float pX, float pY, int)
{
    if (!mTileHandles) return;
    const int tSide = xMaxTextureSize;
    glTranslatef(pX, pY, 0.0f);
    for (int i = 0; i < mTilesX; i++) {
        for (int j = 0; j < mTilesY; j++) {
            const float tX0 = static_cast<float>(i * tSide);
            const float tY0 = static_cast<float>(j * tSide);
            // The last column and row are cut to the image: side 1024 and width 2500 put column 2
            // between 2048 and 2500. The side is read at draw time, so xMaxTextureSize must still
            // match the one used for cutting the tiles.
            const float tX1 = static_cast<float>((i + 1) * tSide < mWidth ? (i + 1) * tSide : mWidth);
            const float tY1 = static_cast<float>((j + 1) * tSide < mHeight ? (j + 1) * tSide : mHeight);
            glBindTexture(GL_TEXTURE_2D, mTileHandles[i][j]);
            glBegin(GL_QUADS);
            glTexCoord2f(0.0f, 0.0f); glVertex2f(tX0, tY0);
            glTexCoord2f(1.0f, 0.0f); glVertex2f(tX1, tY0);
            glTexCoord2f(1.0f, 1.0f); glVertex2f(tX1, tY1);
            glTexCoord2f(0.0f, 1.0f); glVertex2f(tX0, tY1);
            glEnd();
        }
    }
    glTranslatef(-pX, -pY, 0.0f);
}

void BirchBitmap::DrawFullBlack(float pAlpha)
{
    DrawRectFill(0.0f, 0.0f, cxCanvasW, cxCanvasH, KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, pAlpha));
}

void BirchBitmap::DrawFullColor(const KestrelColor& pColor)
{
    DrawRectFill(0.0f, 0.0f, cxCanvasW, cxCanvasH, pColor);
}

void BirchBitmap::DrawRectFill(float pLft, float pTop, float pRgt, float pBot, const KestrelColor& pColor)
{
    glDisable(GL_TEXTURE_2D);
    glColor4f(pColor.r, pColor.g, pColor.b, pColor.a);
    quaddraw::FillQuad(pLft, pTop, pRgt, pBot);
    EndFill();
}

void BirchBitmap::DrawRect(float pLft, float pTop, float pRgt, float pBot, const KestrelColor& pColor, float pLineWidth)
{
    glDisable(GL_TEXTURE_2D);
    glColor4f(pColor.r, pColor.g, pColor.b, pColor.a);
    // The line width stays set after the call; EndFill does not restore it.
    glLineWidth(pLineWidth);
    glBegin(GL_LINE_LOOP);
    glVertex2f(pLft, pTop);
    glVertex2f(pRgt, pTop);
    glVertex2f(pRgt, pBot);
    glVertex2f(pLft, pBot);
    glEnd();
    EndFill();
}

void BirchBitmap::DrawPolyLines(const float* pPoints, const KestrelColor& pColor, float pScale)
{
    if (!pPoints) return;
    // Element 0 is the point count, followed by x, y pairs, so 3 points take 7 floats. GL_POLYGON
    // fills the shape, which must be convex.
    const int tTotal = static_cast<int>(pPoints[0]);
    glDisable(GL_TEXTURE_2D);
    glColor4f(pColor.r, pColor.g, pColor.b, pColor.a);
    glBegin(GL_POLYGON);
    for (int i = 0; i < tTotal; i++) glVertex2f(pPoints[1 + i * 2] * pScale, pPoints[2 + i * 2] * pScale);
    glEnd();
    EndFill();
}

void BirchBitmap::SetSwapColorsTotal(uint32_t pProgram, int pTotal)
{
    ShaderUniform1i(pProgram, pTotal > cxMaxSwapColors ? cxMaxSwapColors : pTotal, "uTotalColors");
}

void BirchBitmap::SetSwapColor(uint32_t pProgram, int pIndex, const KestrelColor& pSource, const KestrelColor& pDestination)
{
    // Source and destination share the index, and the limit matches the cap in SetSwapColorsTotal.
    if (pIndex < 0 || pIndex >= cxMaxSwapColors) return;
    ShaderUniform4fArg(pProgram, pSource.r, pSource.g, pSource.b, pSource.a, "uSrcColor[%i]", pIndex);
    ShaderUniform4fArg(pProgram, pDestination.r, pDestination.g, pDestination.b, pDestination.a, "uDstColor[%i]", pIndex);
}

void BirchBitmap::DrawNineSlice(const float pXs[4], const float pYs[4], const float pFractions[4])
{
    Bind();
    // The image's own rectangle of its texture, its top row first.
    float tTexTop = GetAtlasTop();
    float tTexBot = GetAtlasBot();
    if (GetInternalFlip()) std::swap(tTexTop, tTexBot);
    float tSs[4];
    float tTs[4];
    for (int i = 0; i < 4; i++) {
        // Maps a fraction into the image's rectangle: left 0.25, right 0.75 and fraction 0.1 give
        // 0.3. One fraction list serves both axes.
        tSs[i] = GetAtlasLft() + (GetAtlasRgt() - GetAtlasLft()) * pFractions[i];
        tTs[i] = tTexTop + (tTexBot - tTexTop) * pFractions[i];
    }
    glBegin(GL_QUADS);
    for (int tRow = 0; tRow < 3; tRow++) {
        for (int tColumn = 0; tColumn < 3; tColumn++) {
            glTexCoord2f(tSs[tColumn], tTs[tRow]);
            glVertex2f(pXs[tColumn], pYs[tRow]);
            glTexCoord2f(tSs[tColumn + 1], tTs[tRow]);
            glVertex2f(pXs[tColumn + 1], pYs[tRow]);
            glTexCoord2f(tSs[tColumn + 1], tTs[tRow + 1]);
            glVertex2f(pXs[tColumn + 1], pYs[tRow + 1]);
            glTexCoord2f(tSs[tColumn], tTs[tRow + 1]);
            glVertex2f(pXs[tColumn], pYs[tRow + 1]);
        }
    }
    glEnd();
}
