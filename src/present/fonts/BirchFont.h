// Draws and measures text: a TrueType face rasterised once into a glyph sheet with
// display lists per character, or a character-sheet image (bitmap mode). Every
// ordered pair of characters has its own advance, adjusted by kerning scripts.
#pragma once
#include "core/base/RootObject.h"

#include <cstddef>
#include <cstdint>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <vector>

class BirchBitmap;
struct KestrelColor;
struct lua_State;

constexpr int cxTypeBirchFont = 12;

// Only codes 0..127 have glyphs; bitmap fonts keep records for 0..255.
constexpr int cxFontGlyphs = 128;
constexpr int cxFontBitmapCharacters = 256;
constexpr int cxFontSheetWidth = 1024;

// Precache flags, given once when a font is built.
constexpr uint8_t cxFontPrecacheNearest = 0x01;
constexpr uint8_t cxFontPrecacheEdge = 0x02;
constexpr uint8_t cxFontPrecacheDownfade = 0x04;
constexpr uint8_t cxFontPrecacheSpecialS = 0x08;

// Draw flags: layout and variant bits combine.
constexpr int cxFontItalic = 2;
constexpr int cxFontCenterX = 8;
constexpr int cxFontCenterY = 16;
constexpr int cxFontRightAlign = 32;
constexpr int cxFontMirrorLeftHalf = 64;
constexpr int cxFontMirrorTopHalf = 128;
constexpr int cxFontDoubleRightMirror = 256;
constexpr int cxFontDoubleDownMirror = 512;

// Indices into a glyph's display lists.
constexpr int cxFontListPlain = 0;
constexpr int cxFontListSlanted = 1;
constexpr int cxFontListMirrorLeft = 2;
constexpr int cxFontListMirrorTop = 3;

struct BirchFontGlyph
{
    uint32_t mLists[4];
    float mSheetX;
    float mSheetY;
    float mMirrorHeight;
    float mBitmapWidth;
    float mBitmapRows;
    float mAdvance;
    float mBearingX;
    float mBearingY;
    // The distance to move after this glyph when character j follows.
    float mAdvances[cxFontGlyphs];
};

// Where a glyph's quad lies, relative to the pen, and where it takes its texture.
struct BirchFontQuad
{
    float mL = 0.0f;
    float mT = 0.0f;
    float mR = 0.0f;
    float mB = 0.0f;
    float mS0 = 0.0f;
    float mT0 = 0.0f;
    float mS1 = 0.0f;
    float mT1 = 0.0f;
};

// One character of a variable-width bitmap font.
struct BirchFontCharacter
{
    float mLft;
    float mTop;
    float mRgt;
    float mBot;
    int32_t mWidth;
    int32_t mHeight;
    int32_t mAdvance;
};

class BirchFont : public RootObject
{
public:
    BirchFont();
    ~BirchFont() override;
    BirchFont(const BirchFont&) = delete;
    BirchFont& operator=(const BirchFont&) = delete;

    // Colour factors of the top and bottom glyph rows for Downfade.
    static float xDownfadeBegin;
    static float xDownfadeEnd;
    // Outline thickness 1 to 3 for Edge.
    static int xOutlineSize;
    // Coverage below this counts as empty for Edge.
    static int xBlackOutlineCutoff;
    // Whether the text scale applies horizontally and vertically in bitmap mode.
    static bool xScaleAffectsX;
    static bool xScaleAffectsY;
    // The FreeType library every TrueType font is read through; started once at start-up.
    static FT_Library xFTLibrary;
    // Characters walked by every measuring call and meter since start; only ever raised.
    // Tests bound the work of layout code by it.
    static size_t xMeasuredCharacters;

    // --- Building ---------------------------------------------------------------
    // A size of 0 or less selects the default 60 pixels. A file that cannot be
    // opened leaves the font not ready, with an empty sheet.
    void ConstructWith(const char* pPath, int pSize, uint8_t pFlags);
    void PrecacheData(uint8_t pFlags);
    void ClearPrecache();
    bool IsReady() const { return mIsReady; }
    void Bind() const;
    bool IsBitmapMode() const { return mIsBitmapMode; }

    // Negative arguments restore the defaults 1.5 and 0.5; others are clamped to 0..1.
    static void SetDownfade(float pTop, float pBottom);
    static void SetOutlineWidth(int pWidth);
    // The font registered as "Root/Fonts/System/Bitmap/SystemFont", else an empty
    // font kept for the run.
    static BirchFont* FetchSystemFont();
    // Surrounds every glyph pixel with black: opaque within the outline size, faint
    // one step farther. Pixels are RGBA, rows top first.
    static void ApplyBlackOutline(int pWidth, int pHeight, uint8_t* pPixels);

    // --- Measuring --------------------------------------------------------------
    int GetTextWidth(const char* pText) const;
    int GetTextHeight() const;
    float GetKerningBetween(int pFirst, int pSecond) const;

    // --- Kerning ----------------------------------------------------------------
    void SetKerningScaler(float pFactor) { mKerningScaler = pFactor; }
    float GetKerningScaler() const { return mKerningScaler; }
    // -1 for either code stands for every character.
    void SetKerning(int pFirst, int pSecond, float pValue);

    // --- Drawing ----------------------------------------------------------------
    void DrawText(const char* pText);
    void DrawText(float pX, float pY, const char* pText);
    void DrawText(float pX, float pY, int pFlags, const char* pText);
    void DrawText(float pX, float pY, int pFlags, float pScale, const char* pText);
    void DrawTextArgs(float pX, float pY, int pFlags, float pScale, const char* pFormat, ...)
        __attribute__((format(printf, 6, 7)));
    void DrawTextColor(float pX, float pY, int pFlags, float pScale, bool pUseFirst, const KestrelColor& pColor1,
                       const KestrelColor& pColor2, const char* pText);
    void DrawTextColorArgs(float pX, float pY, int pFlags, float pScale, bool pUseFirst, const KestrelColor& pColor1,
                           const KestrelColor& pColor2, const char* pFormat, ...)
        __attribute__((format(printf, 9, 10)));
    float DrawLetter(float pX, float pY, int pFlags, float pScale, int pLetter);
    float DrawLetter(float pX, float pY, int pFlags, float pScale, int pLetter, int pNext);
    void DrawTextImg(float pX, float pY, int pFlags, float pScale, const char* pText, int pCount,
                     const char* const* pTags, const char* const* pPaths);

    // --- Bitmap mode ------------------------------------------------------------
    // A null sheet changes nothing.
    void SetInternalBitmap(BirchBitmap* pSheet);
    // A path selects variable-width records, reset and then set by the script run
    // with this font active; a null path selects fixed 128-cell strips.
    void RunVariableWidthScript(const char* pPath);
    void SetBitmapCharacterSizes(int pCode, int pLeft, int pTop, int pRight, int pBottom, int pAdvance);
    int GetBitmapTextWidth(const char* pText) const;
    int GetBitmapTextHeight() const;
    void DrawTextBitmap(const char* pText);
    void DrawTextBitmap(float pX, float pY, const char* pText);
    void DrawTextBitmap(float pX, float pY, int pFlags, const char* pText);
    void DrawTextBitmap(float pX, float pY, int pFlags, float pScale, const char* pText);
    bool IsVariableWidth() const { return !mIsFixedCells; }
    BirchBitmap* GetCharacterSheet() const { return rCharacterSheet; }
    const BirchFontCharacter* GetBitmapCharacter(int pCode) const;

    // --- Inspection -------------------------------------------------------------
    // The glyph record of a code, null outside 0..127 or before the font is built.
    const BirchFontGlyph* GetGlyph(int pCode) const;
    float GetPixelSize() const { return mPixelSize; }
    float GetLineHeight() const { return mLineHeight; }
    float GetSheetWidth() const { return mSheetWidth; }
    float GetSheetHeight() const { return mSheetHeight; }
    uint32_t GetSheetTexture() const { return mSheetTexture; }

    static void HookToLuaState(lua_State* pLuaState);

private:
    // Measures with the same tables and sums as GetTextWidth.
    friend class BirchFontMeter;

    // Steps 2 to 4 of drawing, shared with single letters: layout, then the frame.
    void PlaceText(float& sX, float& sY, int pFlags, float pScale, const char* pText) const;
    void PushTextFrame(float pX, float pY, float pScale) const;
    void PopTextFrame() const;
    void CallGlyph(const BirchFontGlyph& pGlyph, int pVariant, int pFlags) const;
    BirchFontQuad GetGlyphQuad(int pCode) const;
    void CompileGlyph(int pCode, float pLastRowHeight, float pWidestGlyph);
    void UploadSheet(const std::vector<uint8_t>& pPixels, int pHeight, uint8_t pFlags);
    // A sheet taller than the largest texture: the message, nothing built, not ready.
    void RefuseSheet(float pHeight, int pLargest);

    bool mIsReady = false;
    FT_Face mFace = nullptr;
    float mGlyphPadding = 3.0f;
    uint32_t mSheetTexture = 0;
    float mLineHeight = 15.0f;
    BirchFontGlyph* mGlyphs = nullptr;
    float mSheetWidth = 0.0f;
    float mSheetHeight = 0.0f;
    float mPixelSize = 60.0f;
    float mKerningScaler = 1.0f;
    // The outline margin and precache flags the sheet was built with.
    float mBuildMargin = 0.0f;
    uint8_t mBuildFlags = 0;

    bool mIsBitmapMode = false;
    bool mIsFixedCells = true;
    bool mFlipCharacterRows = false;
    BirchBitmap* rCharacterSheet = nullptr; // owned by the data library
    BirchFontCharacter* mCharacters = nullptr;
};
