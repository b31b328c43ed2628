// Fonts: rasterising a face once into the glyph sheet, its outline, the texture and
// the display lists of every glyph.
#include "present/fonts/BirchFont.h"

#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include FT_OUTLINE_H

namespace {

struct OutlineOffset
{
    int mX;
    int mY;
    uint8_t mAlpha;
};

// Offsets around a pixel for outline sizes 1 to 3: opaque within the size (by
// |dx| + |dy|), faint one step farther. dx is the outer loop, so the walk order is fixed.
const std::vector<OutlineOffset>& OutlineOffsets(int pSize)
{
    static std::vector<OutlineOffset> xLists[3];
    static bool xBuilt = false;
    if (!xBuilt) {
        for (int tSize = 1; tSize <= 3; tSize++) {
            for (int x = -tSize; x <= tSize; x++) {
                for (int y = -tSize; y <= tSize; y++) {
                    if (x == 0 && y == 0) continue;
                    const int tDistance = abs(x) + abs(y);
                    if (tDistance <= tSize) xLists[tSize - 1].push_back({x, y, 255});
                    else if (tDistance == tSize + 1) xLists[tSize - 1].push_back({x, y, 64});
                }
            }
        }
        xBuilt = true;
    }
    return xLists[pSize - 1];
}

bool IsPunctuation(int pCode)
{
    return pCode == '.' || pCode == ',' || pCode == '\'' || pCode == '"' || pCode == ';' || pCode == ':' || pCode == '!';
}

// The advance after glyph c when j follows, before any kerning script.
float DefaultAdvance(int pCode, int pNext, float pWidth, float pPixelSize)
{
    if (pCode == ' ') return 0.33f * pPixelSize;
    if (IsPunctuation(pCode)) {
        float tAdvance = pWidth;
        if (IsPunctuation(pNext)) tAdvance *= 0.5f;
        if (pNext == ' ' && (pCode == '.' || pCode == ',')) tAdvance *= 1.2f;
        return tAdvance;
    }
    float tAdvance = 1.0f + pWidth;
    if (pNext != ';' && IsPunctuation(pNext)) tAdvance *= 0.9f;
    return tAdvance;
}

// The coverage of one rendered glyph as rows of exactly its width. FreeType rows
// are pitch bytes apart, which may be more than the width (or negative, rows
// stored bottom first); one-bit bitmaps are widened to full coverage.
std::vector<uint8_t> CopyCoverage(const FT_Bitmap& pBitmap)
{
    const int tWidth = static_cast<int>(pBitmap.width);
    const int tRows = static_cast<int>(pBitmap.rows);
    std::vector<uint8_t> tCoverage(static_cast<size_t>(tWidth) * tRows, 0);
    if (!pBitmap.buffer) return tCoverage;
    const int tPitch = pBitmap.pitch < 0 ? -pBitmap.pitch : pBitmap.pitch;
    for (int k = 0; k < tRows; k++) {
        const int tSourceRow = pBitmap.pitch < 0 ? tRows - 1 - k : k;
        const uint8_t* rRow = pBitmap.buffer + static_cast<size_t>(tSourceRow) * tPitch;
        for (int l = 0; l < tWidth; l++) {
            uint8_t tValue = 0;
            if (pBitmap.pixel_mode == FT_PIXEL_MODE_MONO) tValue = (rRow[l >> 3] & (0x80 >> (l & 7))) ? 255 : 0;
            else if (pBitmap.pixel_mode == FT_PIXEL_MODE_GRAY) tValue = rRow[l];
            tCoverage[static_cast<size_t>(k) * tWidth + l] = tValue;
        }
    }
    return tCoverage;
}

uint8_t ChannelValue(float pFactor)
{
    const int tValue = static_cast<int>(255.0f * pFactor);
    return static_cast<uint8_t>(tValue < 0 ? 0 : (tValue > 255 ? 255 : tValue));
}

// A face drawn without smoothing shows each texel as a block, and enlarged (a card's
// grown name) as several. Where a curve's extreme only grazes the glyph's outermost
// column or row (the bowl of a "G" against the column left of its stem), the short faint
// run there stands as a speck beside the letter. Such faces leave out an edge column or
// row whose coverage nowhere reaches cxFaintestNearestCoverage and which is touched along
// less than half its length; a straight stroke's soft edge, faint along its whole length,
// stays. The glyph's box and advance stay as rendered.
constexpr uint8_t cxFaintestNearestCoverage = 20;

void ClearFaintEdges(std::vector<uint8_t>& rCoverage, int pWidth, int pRows)
{
    if (pWidth < 2 || pRows < 2 || rCoverage.size() < static_cast<size_t>(pWidth) * pRows) return;
    const auto At = [&](int pX, int pY) -> uint8_t& { return rCoverage[static_cast<size_t>(pY) * pWidth + pX]; };
    // A line of pCount cells from (pX, pY) stepping by (pDX, pDY) that holds only a short faint run is cleared.
    const auto ClearIfSpeck = [&](int pX, int pY, int pDX, int pDY, int pCount) {
        int tTouched = 0;
        for (int i = 0; i < pCount; i++) {
            const uint8_t tValue = At(pX + i * pDX, pY + i * pDY);
            if (tValue >= cxFaintestNearestCoverage) return;
            if (tValue > 0) tTouched++;
        }
        if (2 * tTouched >= pCount) return;
        for (int i = 0; i < pCount; i++) At(pX + i * pDX, pY + i * pDY) = 0;
    };
    ClearIfSpeck(0, 0, 0, 1, pRows);
    ClearIfSpeck(pWidth - 1, 0, 0, 1, pRows);
    ClearIfSpeck(0, 0, 1, 0, pWidth);
    ClearIfSpeck(0, pRows - 1, 1, 0, pWidth);
}

// Places glyphs on the sheet left to right in rows of at most 1024 pixels, each new
// row 10 pixels plus the spacing below the tallest glyph of the row before.
class SheetCursor
{
public:
    SheetCursor(float pSpacing, float pMargin, float pPad) : mSpacing(pSpacing), mMargin(pMargin), mPad(pPad)
    {
        mX = pSpacing + pMargin;
        mY = pSpacing + pMargin;
    }

    // Where a glyph of that size goes (its top-left pixel).
    void Place(float pWidth, float pRows, float& sX, float& sY)
    {
        if (pRows > mRowHeight) mRowHeight = pRows;
        sX = mX;
        sY = mY;
        mX += pWidth + mSpacing + mPad + mMargin;
        if (mX > cxFontSheetWidth) {
            mY += mRowHeight + mSpacing + mPad + mMargin + 10.0f;
            mRowHeight = pRows;
            sX = mSpacing + mMargin + mPad;
            sY = mY;
            mX = mSpacing + mMargin + mPad + pWidth + mSpacing + mPad + mMargin;
        }
    }
    float GetRowHeight() const { return mRowHeight; }
    float GetSheetHeight() const { return mY + mRowHeight; }

private:
    float mSpacing;
    float mMargin;
    float mPad;
    float mX = 0.0f;
    float mY = 0.0f;
    float mRowHeight = 0.0f;
};

// The size a glyph's rendered bitmap will have at most, read from the loaded glyph
// without rendering it: an outline's control box rounded out to whole pixels.
bool MeasureGlyph(FT_Face pFace, FT_UInt pIndex, float& sWidth, float& sRows)
{
    if (FT_Load_Glyph(pFace, pIndex, FT_LOAD_DEFAULT) != 0) return false;
    const FT_GlyphSlot rSlot = pFace->glyph;
    if (rSlot->format == FT_GLYPH_FORMAT_BITMAP) {
        sWidth = static_cast<float>(rSlot->bitmap.width);
        sRows = static_cast<float>(rSlot->bitmap.rows);
        return true;
    }
    if (rSlot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    FT_BBox tBox;
    FT_Outline_Get_CBox(&rSlot->outline, &tBox);
    const double tLeft = std::floor(tBox.xMin / 64.0);
    const double tRight = std::ceil(tBox.xMax / 64.0);
    const double tBottom = std::floor(tBox.yMin / 64.0);
    const double tTop = std::ceil(tBox.yMax / 64.0);
    sWidth = static_cast<float>(tRight - tLeft);
    sRows = static_cast<float>(tTop - tBottom);
    return true;
}

// The tallest texture the driver takes, or the engine's own figure without a context.
int LargestTextureSide()
{
    GLint tSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &tSide);
    return tSide > 0 ? tSide : BirchBitmap::xMaxTextureSize;
}

} // namespace

void BirchFont::ApplyBlackOutline(int pWidth, int pHeight, uint8_t* pPixels)
{
    if (!pPixels || pWidth < 1 || pHeight < 1) return;
    int tSize = xOutlineSize;
    if (tSize < 1) tSize = 1;
    if (tSize > 3) tSize = 3;
    const std::vector<OutlineOffset>& rOffsets = OutlineOffsets(tSize);

    const size_t tBytes = static_cast<size_t>(pWidth) * pHeight * 4;
    std::vector<uint8_t> tCopy(pPixels, pPixels + tBytes);
    for (int y = tSize; y < pHeight - tSize; y++) {
        for (int x = tSize; x < pWidth - tSize; x++) {
            const size_t tIndex = (static_cast<size_t>(y) * pWidth + x) * 4;
            if (pPixels[tIndex + 3] >= 32) continue;
            for (const OutlineOffset& rOffset : rOffsets) {
                const size_t tOther = (static_cast<size_t>(y + rOffset.mY) * pWidth + (x + rOffset.mX)) * 4;
                if (pPixels[tOther + 3] < 32) continue;
                tCopy[tIndex + 0] = 0;
                tCopy[tIndex + 1] = 0;
                tCopy[tIndex + 2] = 0;
                tCopy[tIndex + 3] = rOffset.mAlpha;
                if (rOffset.mAlpha == 255) break;
            }
        }
    }
    memcpy(pPixels, tCopy.data(), tBytes);
}

void BirchFont::PrecacheData(uint8_t pFlags)
{
    ClearPrecache();
    const bool tEdge = (pFlags & cxFontPrecacheEdge) != 0;
    const float tSpacing = tEdge ? 6.0f : 4.0f;
    const float tMargin = tEdge ? static_cast<float>(xOutlineSize) : 0.0f;
    const float tPad = mGlyphPadding;

    mLineHeight = 0.0f;
    mBuildMargin = tMargin;
    mBuildFlags = pFlags;

    // A sheet taller than any texture would upload as nothing. The glyph boxes are
    // measured before any glyph is rendered, so a face whose glyphs are enormous at
    // this size (or a size that makes them so) is refused before anything large is made.
    const int tLargest = LargestTextureSide();
    if (mFace) {
        SheetCursor tEstimate(tSpacing, tMargin, tPad);
        for (int c = 0; c < cxFontGlyphs; c++) {
            const FT_UInt tIndex = FT_Get_Char_Index(mFace, static_cast<FT_ULong>(c));
            float tWidth = 0.0f;
            float tRows = 0.0f;
            if (tIndex == 0 || !MeasureGlyph(mFace, tIndex, tWidth, tRows)) continue;
            float tX = 0.0f;
            float tY = 0.0f;
            tEstimate.Place(tWidth, tRows, tX, tY);
            if (tEstimate.GetSheetHeight() > tLargest) {
                RefuseSheet(tEstimate.GetSheetHeight(), tLargest);
                return;
            }
        }
    }

    KEST_MEMORY_HERE();
    mGlyphs = static_cast<BirchFontGlyph*>(kestmemoryalloc(sizeof(BirchFontGlyph) * cxFontGlyphs));
    if (!mGlyphs) return;
    memset(mGlyphs, 0, sizeof(BirchFontGlyph) * cxFontGlyphs);

    // First pass: render every glyph once, keep its coverage and place it on the sheet.
    std::vector<std::vector<uint8_t>> tCoverage(cxFontGlyphs);
    std::vector<bool> tHasGlyph(cxFontGlyphs, false);
    SheetCursor tCursor(tSpacing, tMargin, tPad);
    float tWidest = 0.0f;
    for (int c = 0; c < cxFontGlyphs && mFace; c++) {
        const FT_UInt tIndex = FT_Get_Char_Index(mFace, static_cast<FT_ULong>(c));
        if (tIndex == 0) continue;
        if (FT_Load_Glyph(mFace, tIndex, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot rSlot = mFace->glyph;
        tHasGlyph[c] = true;
        tCoverage[c] = CopyCoverage(rSlot->bitmap);

        BirchFontGlyph& rGlyph = mGlyphs[c];
        const float tWidth = static_cast<float>(rSlot->bitmap.width);
        const float tRows = static_cast<float>(rSlot->bitmap.rows);
        tCursor.Place(tWidth, tRows, rGlyph.mSheetX, rGlyph.mSheetY);
        rGlyph.mBitmapWidth = tWidth;
        rGlyph.mBitmapRows = tRows;
        rGlyph.mAdvance = static_cast<float>(rSlot->advance.x >> 6) + tMargin;
        rGlyph.mBearingX = static_cast<float>(rSlot->metrics.horiBearingX >> 6);
        rGlyph.mBearingY = static_cast<float>(rSlot->metrics.horiBearingY >> 6);
        rGlyph.mMirrorHeight = mPixelSize - rGlyph.mBearingY + 1.5f * tRows;
        for (int j = 0; j < cxFontGlyphs; j++) rGlyph.mAdvances[j] = DefaultAdvance(c, j, tWidth, mPixelSize);

        if (tRows > mLineHeight) mLineHeight = tRows;
        if (tWidth > tWidest) tWidest = tWidth;
    }
    const float tRowHeight = tCursor.GetRowHeight();
    mSheetWidth = static_cast<float>(cxFontSheetWidth);
    mSheetHeight = tCursor.GetSheetHeight();
    // The measured boxes bound the rendered ones; this only catches a renderer that
    // rounds a pixel wider than the measure.
    if (mSheetHeight > tLargest) {
        RefuseSheet(mSheetHeight, tLargest);
        return;
    }

    // Second pass: the pixels. Glyphs wider than the sheet are cut at its edge.
    const int tHeight = static_cast<int>(mSheetHeight);
    std::vector<uint8_t> tPixels(static_cast<size_t>(cxFontSheetWidth) * tHeight * 4, 0);
    const bool tDownfade = (pFlags & cxFontPrecacheDownfade) != 0;
    const bool tNearest = (pFlags & cxFontPrecacheNearest) != 0;
    for (int c = 0; c < cxFontGlyphs; c++) {
        if (!tHasGlyph[c]) continue;
        const BirchFontGlyph& rGlyph = mGlyphs[c];
        const int tWidth = static_cast<int>(rGlyph.mBitmapWidth);
        const int tRows = static_cast<int>(rGlyph.mBitmapRows);
        if (tNearest) ClearFaintEdges(tCoverage[c], tWidth, tRows);
        const int tLeft = static_cast<int>(rGlyph.mSheetX);
        const int tTop = static_cast<int>(rGlyph.mSheetY);
        for (int k = 0; k < tRows; k++) {
            float tFactor = 1.0f;
            if (tDownfade) tFactor = xDownfadeBegin + (static_cast<float>(k) / tRows) * (xDownfadeEnd - xDownfadeBegin);
            const uint8_t tChannel = ChannelValue(tFactor);
            const int y = tTop + k;
            if (y < 0 || y >= tHeight) continue;
            for (int l = 0; l < tWidth; l++) {
                const int x = tLeft + l;
                if (x < 0 || x >= cxFontSheetWidth) continue;
                const uint8_t tValue = tCoverage[c][static_cast<size_t>(k) * tWidth + l];
                uint8_t* rPixel = &tPixels[(static_cast<size_t>(y) * cxFontSheetWidth + x) * 4];
                if (tEdge && tValue < xBlackOutlineCutoff) continue;
                rPixel[0] = rPixel[1] = rPixel[2] = tChannel;
                rPixel[3] = tEdge ? 255 : tValue;
            }
        }
    }
    if (tEdge) ApplyBlackOutline(cxFontSheetWidth, tHeight, tPixels.data());

    UploadSheet(tPixels, tHeight, pFlags);
    for (int c = 0; c < cxFontGlyphs; c++) {
        if (!tHasGlyph[c]) continue;
        CompileGlyph(c, tRowHeight, tWidest);
    }
}

void BirchFont::UploadSheet(const std::vector<uint8_t>& pPixels, int pHeight, uint8_t pFlags)
{
    if (pHeight < 1) return;
    GLuint tTexture = 0;
    glGenTextures(1, &tTexture);
    glBindTexture(GL_TEXTURE_2D, tTexture);
    // One filter both ways. Text drawn at its own size sits right on the line between
    // magnifying and minifying, and the driver picks either per pixel there: with two
    // different filters a glyph's rows come out unlike each other, as streaks through
    // and beside its strokes.
    const GLint tFilter = (pFlags & cxFontPrecacheNearest) ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, tFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, tFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, cxFontSheetWidth, pHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, pPixels.data());
    mSheetTexture = tTexture;
    // The parameters above were the sheet's own; later uploads get the defaults.
    BirchBitmap::RestoreDefaultTextureFlags();
}

void BirchFont::RefuseSheet(float pHeight, int pLargest)
{
    DebugManager::ForcePrint("BirchFont: Error, the glyph sheet at %i pixels would be %i x %.0f pixels, larger than the "
                             "largest texture (%i). The font is not ready.\n",
                             static_cast<int>(mPixelSize), cxFontSheetWidth, pHeight, pLargest);
    ClearPrecache();
    mSheetWidth = 0.0f;
    mSheetHeight = 0.0f;
    mIsReady = false;
}

BirchFontQuad BirchFont::GetGlyphQuad(int pCode) const
{
    const BirchFontGlyph& rGlyph = mGlyphs[pCode];
    const float tPad = mGlyphPadding;
    const float tMargin = mBuildMargin;
    BirchFontQuad tQuad;
    tQuad.mL = rGlyph.mBearingX - tMargin;
    tQuad.mT = mLineHeight - rGlyph.mBearingY - tMargin;
    tQuad.mR = tQuad.mL + rGlyph.mBitmapWidth + 2.0f * tMargin + tPad;
    tQuad.mB = tQuad.mT + rGlyph.mBitmapRows + 2.0f * tMargin + tPad;
    if ((mBuildFlags & cxFontPrecacheSpecialS) && pCode == 'S') {
        tQuad.mT += 0.5f;
        tQuad.mB += 0.5f;
    }
    tQuad.mS0 = (rGlyph.mSheetX - tMargin) / cxFontSheetWidth;
    tQuad.mT0 = (rGlyph.mSheetY - tMargin) / mSheetHeight;
    tQuad.mS1 = (rGlyph.mSheetX + rGlyph.mBitmapWidth + tPad + tMargin) / cxFontSheetWidth;
    tQuad.mT1 = (rGlyph.mSheetY + rGlyph.mBitmapRows + tPad + tMargin) / mSheetHeight;
    return tQuad;
}

void BirchFont::CompileGlyph(int pCode, float pLastRowHeight, float pWidestGlyph)
{
    BirchFontGlyph& rGlyph = mGlyphs[pCode];
    const BirchFontQuad tQuad = GetGlyphQuad(pCode);
    const float tL = tQuad.mL;
    const float tT = tQuad.mT;
    const float tR = tQuad.mR;
    const float tB = tQuad.mB;
    const float tS0 = tQuad.mS0;
    const float tT0 = tQuad.mT0;
    const float tS1 = tQuad.mS1;
    const float tT1 = tQuad.mT1;
    const float tXM = (tL + tR) * 0.5f;
    const float tYM = (tT + tB) * 0.5f;
    const float tSM = (tS0 + tS1) * 0.5f;
    const float tTM = (tT0 + tT1) * 0.5f;
    // The slant grows with the glyph's height relative to the last sheet row.
    const float tSlant = pLastRowHeight > 0.0f ? 0.35f * pWidestGlyph * (rGlyph.mBitmapRows / pLastRowHeight) : 0.0f;
    const float tTopShift = pCode == '*' ? 0.0f : tSlant;

    rGlyph.mLists[cxFontListPlain] = glGenLists(1);
    glNewList(rGlyph.mLists[cxFontListPlain], GL_COMPILE);
    glBegin(GL_QUADS);
    glTexCoord2f(tS0, tT0); glVertex2f(tL, tT);
    glTexCoord2f(tS0, tT1); glVertex2f(tL, tB);
    glTexCoord2f(tS1, tT1); glVertex2f(tR, tB);
    glTexCoord2f(tS1, tT0); glVertex2f(tR, tT);
    glEnd();
    glEndList();

    rGlyph.mLists[cxFontListSlanted] = glGenLists(1);
    glNewList(rGlyph.mLists[cxFontListSlanted], GL_COMPILE);
    glBegin(GL_QUADS);
    glTexCoord2f(tS0, tT0); glVertex2f(tL + tTopShift, tT);
    glTexCoord2f(tS0, tT1); glVertex2f(tL, tB);
    glTexCoord2f(tS1, tT1); glVertex2f(tR, tB);
    glTexCoord2f(tS1, tT0); glVertex2f(tR + tTopShift, tT);
    glEnd();
    glEndList();

    rGlyph.mLists[cxFontListMirrorLeft] = glGenLists(1);
    glNewList(rGlyph.mLists[cxFontListMirrorLeft], GL_COMPILE);
    glBegin(GL_QUADS);
    glTexCoord2f(tS0, tT0); glVertex2f(tL, tT);
    glTexCoord2f(tS0, tT1); glVertex2f(tL, tB);
    glTexCoord2f(tSM, tT1); glVertex2f(tXM, tB);
    glTexCoord2f(tSM, tT0); glVertex2f(tXM, tT);
    glTexCoord2f(tSM, tT0); glVertex2f(tXM, tT);
    glTexCoord2f(tSM, tT1); glVertex2f(tXM, tB);
    glTexCoord2f(tS0, tT1); glVertex2f(tR, tB);
    glTexCoord2f(tS0, tT0); glVertex2f(tR, tT);
    glEnd();
    glEndList();

    rGlyph.mLists[cxFontListMirrorTop] = glGenLists(1);
    glNewList(rGlyph.mLists[cxFontListMirrorTop], GL_COMPILE);
    glBegin(GL_QUADS);
    glTexCoord2f(tS0, tT0); glVertex2f(tL, tT);
    glTexCoord2f(tS0, tTM); glVertex2f(tL, tYM);
    glTexCoord2f(tS1, tTM); glVertex2f(tR, tYM);
    glTexCoord2f(tS1, tT0); glVertex2f(tR, tT);
    glTexCoord2f(tS0, tTM); glVertex2f(tL, tYM);
    glTexCoord2f(tS0, tT0); glVertex2f(tL, tB);
    glTexCoord2f(tS1, tT0); glVertex2f(tR, tB);
    glTexCoord2f(tS1, tTM); glVertex2f(tR, tYM);
    glEnd();
    glEndList();
}
