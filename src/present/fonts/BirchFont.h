// A text renderer found through the data library by its display name. Only what
// the font registry needs exists so far: construction settings and the shared
// drawing switches.
#pragma once
#include "core/base/RootObject.h"

#include <cstdint>
#include <ft2build.h>
#include FT_FREETYPE_H

class BirchBitmap;

constexpr int cxTypeBirchFont = 12;

class BirchFont : public RootObject
{
public:
    BirchFont();
    ~BirchFont() override;

    static float xDownfadeBegin;
    static float xDownfadeEnd;
    static int xOutlineSize;
    // The FreeType library every TrueType font is read through; started once at start-up.
    static FT_Library xFTLibrary;

    // Builds the font from a TrueType file at a pixel size with precache flags.
    bool ConstructWith(const char* pPath, int pSize, uint8_t pFlags);

    // Bitmap mode: the font draws from a character sheet instead of a TrueType face.
    // A null sheet changes nothing.
    void SetInternalBitmap(BirchBitmap* pSheet);
    // Runs the width script at the path with this font active (variable-width
    // characters); a null path selects fixed 128-cell strips.
    void RunVariableWidthScript(const char* pPath);
    bool IsBitmapMode() const { return mIsBitmapMode; }
    bool IsVariableWidth() const { return mIsVariableWidth; }
    BirchBitmap* GetCharacterSheet() const { return rCharacterSheet; }

    // Negative arguments restore the defaults 1.5 and 0.5; others are clamped to 0..1.
    static void SetDownfade(float pTop, float pBottom);
    // Outline thickness 1 to 3.
    static void SetOutlineWidth(int pWidth);

private:
    char* mPath = nullptr;
    int mSize = 0;
    uint8_t mFlags = 0;
    bool mIsBitmapMode = false;
    bool mFlipCharacterRows = false;
    bool mIsVariableWidth = false;
    bool mIsReady = false;
    BirchBitmap* rCharacterSheet = nullptr; // owned by the data library
};
