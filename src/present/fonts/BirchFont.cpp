// Fonts: building from a TrueType file, the class-wide settings, measuring and kerning.
#include "present/fonts/BirchFont.h"

#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/data/DataLibrary.h"

#include <SDL_opengl.h>
#include <cstdlib>
#include <cstring>

// Opens a TrueType face, keeps the table of advances that measuring reads, and releases what a
// font owns. Building opens the face and then precaches; measuring sums one advance per ordered
// pair of characters, and kerning rewrites those same advances, so it needs a built font. Fonts in
// bitmap mode pass their measuring on to the bitmap methods. The downfade, outline and scale
// settings, the FreeType library and the measuring counter are shared by all fonts.
float BirchFont::xDownfadeBegin = 1.5f;
float BirchFont::xDownfadeEnd = 0.5f;
int BirchFont::xOutlineSize = 1;
int BirchFont::xBlackOutlineCutoff = 32;
bool BirchFont::xScaleAffectsX = true;
bool BirchFont::xScaleAffectsY = true;
FT_Library BirchFont::xFTLibrary = nullptr;
size_t BirchFont::xMeasuredCharacters = 0;

namespace {

// Bytes of 128 and above have no record: they read as code 0, which no face maps
// to a glyph, so they draw nothing and take no room.
inline int TableCode(char pCharacter)
{
    // Plain char may be signed, so without this cast a byte such as 0xE9 could become a negative
    // index.
    const unsigned char tCode = static_cast<unsigned char>(pCharacter);
    return tCode < cxFontGlyphs ? tCode : 0;
}

} // namespace

BirchFont::BirchFont()
{
    mType = cxTypeBirchFont;
}

BirchFont::~BirchFont()
{
    // Deletes GL textures and lists, so the GL context must still be current when a font is
    // destroyed.
    ClearPrecache();
    free(mCharacters);
    // The library outlives every font: shut-down never closes it.
    if (mFace) FT_Done_Face(mFace);
}

// --- Building -----------------------------------------------------------------

void BirchFont::ConstructWith(const char* pPath, int pSize, uint8_t pFlags)
{
    if (!pPath) return;
    if (pSize <= 0) pSize = 60;
    mPixelSize = static_cast<float>(pSize);

    // The old face goes first, because opening the new one overwrites the only handle to it.
    if (mFace) {
        FT_Done_Face(mFace);
        mFace = nullptr;
    }
    if (xFTLibrary && FT_New_Face(xFTLibrary, pPath, 0, &mFace) == 0) {
        // A width of 0 tells FreeType to use the height for both.
        FT_Set_Pixel_Sizes(mFace, 0, static_cast<FT_UInt>(pSize));
        mIsReady = true;
    } else {
        mFace = nullptr;
    }
    PrecacheData(pFlags);
}

void BirchFont::ClearPrecache()
{
    if (mSheetTexture) {
        const GLuint tTexture = mSheetTexture;
        glDeleteTextures(1, &tTexture);
        mSheetTexture = 0;
    }
    // The texture is dealt with before this test, so it is released even when there is no glyph
    // table.
    if (!mGlyphs) return;
    for (int i = 0; i < cxFontGlyphs; i++) {
        for (const uint32_t tList : mGlyphs[i].mLists) {
            // List number 0 means no list was made for that variant.
            if (tList) glDeleteLists(tList, 1);
        }
    }
    free(mGlyphs);
    // Clearing the pointer makes a second call harmless and lets GetGlyph and the measuring
    // methods see that the table is gone.
    mGlyphs = nullptr;
}

void BirchFont::Bind() const
{
    if (mIsReady && mSheetTexture) glBindTexture(GL_TEXTURE_2D, mSheetTexture);
}

void BirchFont::SetDownfade(float pTop, float pBottom)
{
    // One negative argument resets both values. Otherwise each is capped alone: 2 and 0.25 give 1
    // and 0.25, so the default 1.5 comes back only through this branch.
    if (pTop < 0.0f || pBottom < 0.0f) {
        xDownfadeBegin = 1.5f;
        xDownfadeEnd = 0.5f;
        return;
    }
    xDownfadeBegin = pTop > 1.0f ? 1.0f : pTop;
    xDownfadeEnd = pBottom > 1.0f ? 1.0f : pBottom;
}

void BirchFont::SetOutlineWidth(int pWidth)
{
    if (pWidth <= 0) pWidth = 1;
    if (pWidth > 3) pWidth = 3;
    xOutlineSize = pWidth;
}

BirchFont* BirchFont::FetchSystemFont()
{
    // Made on first need and kept for the run, so callers always get something to draw with.
    static BirchFont xEmptyFont;
    DataLibrary* rLibrary = DataLibrary::Fetch();
    BirchFont* rFont = rLibrary ? rLibrary->GetFontEntry("Root/Fonts/System/Bitmap/SystemFont") : nullptr;
    if (rFont) return rFont;
    DebugManager::ForcePrint("BirchFont: Error, unable to resolve a system font!\n");
    // The fallback is not remembered as the answer: the next call asks the library again.
    return &xEmptyFont;
}

const BirchFontGlyph* BirchFont::GetGlyph(int pCode) const
{
    if (!mGlyphs || pCode < 0 || pCode >= cxFontGlyphs) return nullptr;
    return &mGlyphs[pCode];
}

// --- Measuring ----------------------------------------------------------------

int BirchFont::GetTextWidth(const char* pText) const
{
    if (!mIsReady || !pText) return 1;
    // Tested before the glyph table, which a font in bitmap mode need not have.
    if (mIsBitmapMode) return GetBitmapTextWidth(pText);
    if (!mGlyphs) return 1;
    // An empty string must leave here, since the loop below looks one character ahead and would
    // read past the terminator.
    if (!pText[0]) return 0;

    float tWidth = 0.0f;
    int i = 0;
    for (; pText[i + 1]; i++) {
        tWidth += mGlyphs[TableCode(pText[i])].mAdvances[TableCode(pText[i + 1])];
    }
    // The last character has no follower, so it adds its own advance: "AV" measures as the
    // A-before-V advance plus the plain advance of V.
    tWidth += mGlyphs[TableCode(pText[i])].mAdvance;
    xMeasuredCharacters += static_cast<size_t>(i) + 1;
    return static_cast<int>(tWidth);
}

int BirchFont::GetTextHeight() const
{
    if (mIsBitmapMode) return GetBitmapTextHeight();
    return static_cast<int>(mLineHeight);
}

float BirchFont::GetKerningBetween(int pFirst, int pSecond) const
{
    if (!mIsReady) return 0.0f;
    // Bitmap mode has no pair table, so any pair gets the width of "A".
    if (mIsBitmapMode) return static_cast<float>(GetTextWidth("A"));
    if (!mGlyphs || pFirst < 0 || pFirst >= cxFontGlyphs || pSecond < 0 || pSecond >= cxFontGlyphs) return 0.0f;
    // A second code of 0 means nothing follows, which gives the bare bitmap width.
    if (pSecond == 0) return mGlyphs[pFirst].mBitmapWidth;
    return mGlyphs[pFirst].mAdvances[pSecond];
}

// --- Kerning ------------------------------------------------------------------

void BirchFont::SetKerning(int pFirst, int pSecond, float pValue)
{
    if (!mIsReady || !mGlyphs) return;
    if (pFirst < -1 || pFirst >= cxFontGlyphs || pSecond < -1 || pSecond >= cxFontGlyphs) return;
    if (pFirst == -1 && pSecond == -1) return;

    // The base is the bare bitmap width: a set pair replaces its default advance.
    const float tKern = pValue * mKerningScaler;
    if (pFirst != -1 && pSecond != -1) {
        // With width 10, value -2 and scaler 1.5 the advance becomes 10 - 3 = 7. Setting a pair
        // again does not add up, and a later change of scaler leaves stored pairs as they are.
        mGlyphs[pFirst].mAdvances[pSecond] = mGlyphs[pFirst].mBitmapWidth + tKern;
    } else if (pSecond == -1) {
        // One first character before every follower; the branch below does the reverse, one
        // follower after every first character.
        for (float& tAdvance : mGlyphs[pFirst].mAdvances) tAdvance = mGlyphs[pFirst].mBitmapWidth + tKern;
    } else {
        for (int i = 0; i < cxFontGlyphs; i++) mGlyphs[i].mAdvances[pSecond] = mGlyphs[i].mBitmapWidth + tKern;
    }
}
