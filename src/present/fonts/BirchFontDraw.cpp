// Fonts: drawing text from the glyph sheet, with layout flags, scale, the effect
// variants and inline images.
#include "present/fonts/BirchFont.h"

#include "core/data/DataLibrary.h"
#include "core/math/KestrelColor.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>
#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Formatted texts longer than 255 characters are cut there.
constexpr int cxFormatBuffer = 256;

inline int TableCode(char pCharacter)
{
    const unsigned char tCode = static_cast<unsigned char>(pCharacter);
    return tCode < cxFontGlyphs ? tCode : 0;
}

// Glyphs are put down on whole pixels of the window: in a window the size of the canvas
// or larger, a glyph whose edge falls between two pixel columns samples its sheet at
// another phase than its neighbours, so the same letter comes out thinner in one place
// than in another (and smeared, with a smoothed sheet). The grid is read from the text's
// frame (the matrices and the viewport), so a scaled text or a window larger than the
// canvas still lands on the window's own pixels. A window smaller than the canvas drops
// some columns of every glyph whatever its phase, so there the exact places are kept. The
// pen itself keeps the exact pair advances, so a text spans the width it measures.
class PixelGrid
{
public:
    PixelGrid()
    {
        GLfloat tModel[16];
        GLfloat tProjection[16];
        GLint tViewport[4];
        glGetFloatv(GL_MODELVIEW_MATRIX, tModel);
        glGetFloatv(GL_PROJECTION_MATRIX, tProjection);
        glGetIntegerv(GL_VIEWPORT, tViewport);
        // Only the rows that give the window's x and the divisor (column-major storage).
        double tRowX[4];
        double tRowW[4];
        for (int c = 0; c < 4; c++) {
            tRowX[c] = 0.0;
            tRowW[c] = 0.0;
            for (int k = 0; k < 4; k++) {
                tRowX[c] += static_cast<double>(tProjection[k * 4 + 0]) * tModel[c * 4 + k];
                tRowW[c] += static_cast<double>(tProjection[k * 4 + 3]) * tModel[c * 4 + k];
            }
        }
        // A frame that turns, leans or projects has no column grid to snap to.
        if (tRowX[1] != 0.0 || tRowX[2] != 0.0 || tRowW[0] != 0.0 || tRowW[1] != 0.0 || tRowW[2] != 0.0 ||
            tRowW[3] != 1.0 || tViewport[2] <= 0)
            return;
        const double tHalfWidth = 0.5 * tViewport[2];
        mScale = tRowX[0] * tHalfWidth;
        mOffset = tViewport[0] + (tRowX[3] + 1.0) * tHalfWidth;
        mIsUsable = std::fabs(mScale) >= 1.0;
    }

    // The frame's x near pX whose window column is whole, a hair to the right so that a
    // pixel's middle never falls exactly between two texels of the sheet.
    float Snap(float pX) const
    {
        if (!mIsUsable) return pX;
        // Half-way goes to the left, as the rasteriser fills a pixel whose middle lies on
        // a quad's left edge: a text placed half-way keeps the columns it had.
        const double tWindowX = mScale * pX + mOffset;
        const double tColumn =
            mScale > 0.0 ? std::ceil(tWindowX - 0.5) + cxEdgeNudge : std::floor(tWindowX + 0.5) - cxEdgeNudge;
        return static_cast<float>((tColumn - mOffset) / mScale);
    }

private:
    static constexpr double cxEdgeNudge = 1.0 / 64.0;
    bool mIsUsable = false;
    double mScale = 1.0;
    double mOffset = 0.0;
};

int ChooseVariant(int pFlags)
{
    if (pFlags & cxFontItalic) return cxFontListSlanted;
    if (pFlags & cxFontMirrorLeftHalf) return cxFontListMirrorLeft;
    if (pFlags & cxFontMirrorTopHalf) return cxFontListMirrorTop;
    return cxFontListPlain;
}

// An inline image at the frame's origin, two pixels down, as the bitmap draws
// itself unmirrored: its offset, its texture rectangle, rows flipped for lump images.
void DrawInlineBitmap(const BirchBitmap& pBitmap)
{
    if (!pBitmap.GetGLTextureHandle()) return;
    const float tX = static_cast<float>(pBitmap.GetXOffset());
    const float tY = 2.0f + static_cast<float>(pBitmap.GetYOffset());
    const float tW = static_cast<float>(pBitmap.GetWidth());
    const float tH = static_cast<float>(pBitmap.GetHeight());
    const float tS0 = pBitmap.GetAtlasLft();
    const float tS1 = pBitmap.GetAtlasRgt();
    float tT0 = pBitmap.GetAtlasTop();
    float tT1 = pBitmap.GetAtlasBot();
    if (pBitmap.GetInternalFlip()) {
        const float tSwap = tT0;
        tT0 = tT1;
        tT1 = tSwap;
    }
    pBitmap.Bind();
    glBegin(GL_QUADS);
    glTexCoord2f(tS0, tT0); glVertex2f(tX, tY);
    glTexCoord2f(tS1, tT0); glVertex2f(tX + tW, tY);
    glTexCoord2f(tS1, tT1); glVertex2f(tX + tW, tY + tH);
    glTexCoord2f(tS0, tT1); glVertex2f(tX, tY + tH);
    glEnd();
}

} // namespace

// --- Frame --------------------------------------------------------------------

void BirchFont::PlaceText(float& sX, float& sY, int pFlags, float pScale, const char* pText) const
{
    if (pFlags & cxFontCenterX) {
        sX -= GetTextWidth(pText) * 0.5f * pScale;
    } else if (pFlags & cxFontRightAlign) {
        sX -= GetTextWidth(pText) * pScale;
    }
    if (pFlags & cxFontCenterY) sY -= GetTextHeight() * 0.5f * pScale;
}

void BirchFont::PushTextFrame(float pX, float pY, float pScale) const
{
    glPushMatrix();
    glTranslatef(pX, pY, 0.0f);
    if (pScale != 1.0f) {
        // Scaled about the middle of the line.
        const float tHalf = GetTextHeight() * 0.5f;
        glTranslatef(0.0f, tHalf, 0.0f);
        glScalef(pScale, pScale, 1.0f);
        glTranslatef(0.0f, -tHalf, 0.0f);
    }
}

void BirchFont::PopTextFrame() const
{
    glPopMatrix();
}

void BirchFont::CallGlyph(const BirchFontGlyph& pGlyph, int pVariant, int pFlags) const
{
    if (pVariant != cxFontListPlain) {
        glCallList(pGlyph.mLists[pVariant]);
    } else if (pFlags & cxFontDoubleRightMirror) {
        glCallList(pGlyph.mLists[cxFontListPlain]);
        glPushMatrix();
        glTranslatef(pGlyph.mAdvance, 0.0f, 0.0f);
        glScalef(-1.0f, 1.0f, 1.0f);
        glCallList(pGlyph.mLists[cxFontListPlain]);
        glPopMatrix();
    } else if (pFlags & cxFontDoubleDownMirror) {
        glCallList(pGlyph.mLists[cxFontListPlain]);
        glPushMatrix();
        glTranslatef(0.0f, pGlyph.mMirrorHeight, 0.0f);
        glScalef(1.0f, -1.0f, 1.0f);
        glCallList(pGlyph.mLists[cxFontListPlain]);
        glPopMatrix();
    } else {
        glCallList(pGlyph.mLists[cxFontListPlain]);
    }
}

// --- Text ---------------------------------------------------------------------

void BirchFont::DrawText(const char* pText)
{
    DrawText(0.0f, 0.0f, 0, 1.0f, pText);
}

void BirchFont::DrawText(float pX, float pY, const char* pText)
{
    DrawText(pX, pY, 0, 1.0f, pText);
}

void BirchFont::DrawText(float pX, float pY, int pFlags, const char* pText)
{
    DrawText(pX, pY, pFlags, 1.0f, pText);
}

void BirchFont::DrawText(float pX, float pY, int pFlags, float pScale, const char* pText)
{
    if (!mIsReady || !pText) return;
    if (mIsBitmapMode) {
        DrawTextBitmap(pX, pY, pFlags, pScale, pText);
        return;
    }
    if (!mSheetTexture || !mGlyphs || !pText[0]) return;
    if (pScale == 0.0f) pScale = 1.0f;

    PlaceText(pX, pY, pFlags, pScale, pText);
    PushTextFrame(pX, pY, pScale);
    glBindTexture(GL_TEXTURE_2D, mSheetTexture);
    const int tVariant = ChooseVariant(pFlags);
    if (tVariant == cxFontListPlain && !(pFlags & (cxFontDoubleRightMirror | cxFontDoubleDownMirror))) {
        // Plain text is the common case: the same quads the plain lists hold, sent
        // as one batch with the pen moved by the pair advances.
        const PixelGrid tGrid;
        float tPen = 0.0f;
        glBegin(GL_QUADS);
        for (int i = 0; pText[i]; i++) {
            const int tCode = TableCode(pText[i]);
            const BirchFontGlyph& rGlyph = mGlyphs[tCode];
            if (!rGlyph.mLists[cxFontListPlain]) continue;
            const BirchFontQuad tQuad = GetGlyphQuad(tCode);
            const float tAt = tGrid.Snap(tPen + tQuad.mL) - tQuad.mL;
            glTexCoord2f(tQuad.mS0, tQuad.mT0); glVertex2f(tAt + tQuad.mL, tQuad.mT);
            glTexCoord2f(tQuad.mS0, tQuad.mT1); glVertex2f(tAt + tQuad.mL, tQuad.mB);
            glTexCoord2f(tQuad.mS1, tQuad.mT1); glVertex2f(tAt + tQuad.mR, tQuad.mB);
            glTexCoord2f(tQuad.mS1, tQuad.mT0); glVertex2f(tAt + tQuad.mR, tQuad.mT);
            if (!pText[i + 1]) break;
            tPen += rGlyph.mAdvances[TableCode(pText[i + 1])];
        }
        glEnd();
        PopTextFrame();
        return;
    }
    const PixelGrid tGrid;
    float tPen = 0.0f;
    float tAt = 0.0f;
    for (int i = 0; pText[i]; i++) {
        const int tCode = TableCode(pText[i]);
        const BirchFontGlyph& rGlyph = mGlyphs[tCode];
        if (!rGlyph.mLists[cxFontListPlain]) continue;
        const float tLeft = GetGlyphQuad(tCode).mL;
        const float tSnapped = tGrid.Snap(tPen + tLeft) - tLeft;
        glTranslatef(tSnapped - tAt, 0.0f, 0.0f);
        tAt = tSnapped;
        CallGlyph(rGlyph, tVariant, pFlags);
        if (!pText[i + 1]) break;
        tPen += rGlyph.mAdvances[TableCode(pText[i + 1])];
    }
    PopTextFrame();
}

void BirchFont::DrawTextArgs(float pX, float pY, int pFlags, float pScale, const char* pFormat, ...)
{
    if (!pFormat) return;
    char tBuffer[cxFormatBuffer];
    va_list tArgs;
    va_start(tArgs, pFormat);
    vsnprintf(tBuffer, sizeof(tBuffer), pFormat, tArgs);
    va_end(tArgs);
    DrawText(pX, pY, pFlags, pScale, tBuffer);
}

void BirchFont::DrawTextColor(float pX, float pY, int pFlags, float pScale, bool pUseFirst, const KestrelColor& pColor1,
                              const KestrelColor& pColor2, const char* pText)
{
    KestrelColor::ConditionalMixer(pUseFirst, pColor1, pColor2);
    DrawText(pX, pY, pFlags, pScale, pText);
    KestrelColor::cxWhite.SetAsMixer();
}

void BirchFont::DrawTextColorArgs(float pX, float pY, int pFlags, float pScale, bool pUseFirst, const KestrelColor& pColor1,
                                  const KestrelColor& pColor2, const char* pFormat, ...)
{
    if (!pFormat) return;
    char tBuffer[cxFormatBuffer];
    va_list tArgs;
    va_start(tArgs, pFormat);
    vsnprintf(tBuffer, sizeof(tBuffer), pFormat, tArgs);
    va_end(tArgs);
    DrawTextColor(pX, pY, pFlags, pScale, pUseFirst, pColor1, pColor2, tBuffer);
}

float BirchFont::DrawLetter(float pX, float pY, int pFlags, float pScale, int pLetter)
{
    return DrawLetter(pX, pY, pFlags, pScale, pLetter, 0);
}

float BirchFont::DrawLetter(float pX, float pY, int pFlags, float pScale, int pLetter, int pNext)
{
    const char tText[2] = {static_cast<char>(pLetter), '\0'};
    if (!mIsReady) return 0.0f;
    if (mIsBitmapMode) {
        DrawTextBitmap(pX, pY, pFlags, pScale, tText);
        return static_cast<float>(GetTextWidth("A"));
    }
    if (!mSheetTexture || !mGlyphs) return 0.0f;
    const int tCode = (pLetter >= 0 && pLetter < cxFontGlyphs) ? pLetter : 0;
    const int tNext = (pNext >= 0 && pNext < cxFontGlyphs) ? pNext : 0;
    if (pScale == 0.0f) pScale = 1.0f;

    PlaceText(pX, pY, pFlags, pScale, tText);
    PushTextFrame(pX, pY, pScale);
    if (mGlyphs[tCode].mLists[cxFontListPlain]) {
        const float tLeft = GetGlyphQuad(tCode).mL;
        glTranslatef(PixelGrid().Snap(tLeft) - tLeft, 0.0f, 0.0f);
        glBindTexture(GL_TEXTURE_2D, mSheetTexture);
        glCallList(mGlyphs[tCode].mLists[cxFontListPlain]);
    }
    PopTextFrame();
    return pNext == 0 ? 0.0f : mGlyphs[tCode].mAdvances[tNext];
}

void BirchFont::DrawTextImg(float pX, float pY, int pFlags, float pScale, const char* pText, int pCount,
                            const char* const* pTags, const char* const* pPaths)
{
    if (!pText || !pTags || !pPaths || !mSheetTexture || !mGlyphs || !pText[0]) return;
    if (pScale == 0.0f) pScale = 1.0f;

    static const char cxTagOpen[] = "[IMG|";
    const int tTagOpenLen = static_cast<int>(sizeof(cxTagOpen) - 1);
    const int tLength = static_cast<int>(strlen(pText));

    PlaceText(pX, pY, pFlags, pScale, pText);
    PushTextFrame(pX, pY, pScale);
    glBindTexture(GL_TEXTURE_2D, mSheetTexture);
    // The pen keeps the exact advances; each glyph and image is put down on its whole pixel.
    const PixelGrid tGrid;
    float tPen = 0.0f;
    float tAt = 0.0f;
    const auto PlaceAt = [&](float pLeft) {
        const float tSnapped = tGrid.Snap(tPen + pLeft) - pLeft;
        glTranslatef(tSnapped - tAt, 0.0f, 0.0f);
        tAt = tSnapped;
    };
    int i = 0;
    while (i < tLength - 1) {
        const BirchFontGlyph& rGlyph = mGlyphs[TableCode(pText[i])];
        if (!rGlyph.mLists[cxFontListPlain]) {
            i++;
            continue;
        }
        const char* rClose = strncmp(&pText[i], cxTagOpen, tTagOpenLen) ? nullptr : strchr(&pText[i + tTagOpenLen], ']');
        if (!rClose) {
            PlaceAt(GetGlyphQuad(TableCode(pText[i])).mL);
            glCallList(rGlyph.mLists[cxFontListPlain]);
            tPen += rGlyph.mAdvances[TableCode(pText[i + 1])];
            i++;
            continue;
        }

        char tName[256];
        int tNameLen = static_cast<int>(rClose - &pText[i + tTagOpenLen]);
        if (tNameLen > 255) tNameLen = 255;
        memcpy(tName, &pText[i + tTagOpenLen], static_cast<size_t>(tNameLen));
        tName[tNameLen] = '\0';
        for (int t = 0; t < pCount; t++) {
            if (!pTags[t] || strcmp(pTags[t], tName)) continue;
            DataLibrary* rLibrary = DataLibrary::Fetch();
            const BirchBitmap* rImage =
                (rLibrary && pPaths[t]) ? rLibrary->GetBitmap(pPaths[t]) : nullptr;
            if (rImage) {
                PlaceAt(static_cast<float>(rImage->GetXOffset()));
                DrawInlineBitmap(*rImage);
                tPen += static_cast<float>(rImage->GetTrueWidth());
                glBindTexture(GL_TEXTURE_2D, mSheetTexture);
            }
            break;
        }
        i = static_cast<int>(rClose - pText) + 1;
    }
    // A tag that closes the text has used its last character already.
    if (i == tLength - 1) {
        const BirchFontGlyph& rLast = mGlyphs[TableCode(pText[i])];
        if (rLast.mLists[cxFontListPlain]) {
            PlaceAt(GetGlyphQuad(TableCode(pText[i])).mL);
            glCallList(rLast.mLists[cxFontListPlain]);
        }
    }
    PopTextFrame();
}
