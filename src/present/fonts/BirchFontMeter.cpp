// Widths of a growing text, one character at a time, with the tables and sums of
// BirchFont::GetTextWidth.
#include "present/fonts/BirchFontMeter.h"

#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"

// Both directions feed the same Width, but keep different sums: Append holds back the last glyph's
// own advance, while Prepend's sum is already a whole width. The font is only borrowed, so it must
// outlive the meter.
BirchFontMeter::BirchFontMeter(const BirchFont* pFont)
    : rFont(pFont)
{
}

int BirchFontMeter::Append(char pCharacter)
{
    BirchFont::xMeasuredCharacters++;
    const int tCode = static_cast<unsigned char>(pCharacter);
    const bool tTrueType = rFont && rFont->mIsReady && !rFont->mIsBitmapMode && rFont->mGlyphs;
    if (tTrueType) {
        // Bytes of 128 and above read as code 0, as GetTextWidth reads them.
        const int tTableCode = tCode < cxFontGlyphs ? tCode : 0;
        // The previous character's advance depends on its successor, so it is added only now; the
        // first character has no pair.
        if (mLength > 0) mPairSum += rFont->mGlyphs[mEdgeCode].mAdvances[tTableCode];
        mEdgeCode = tTableCode;
    } else if (tCode < cxFontGlyphs && rFont && rFont->mCharacters) {
        // Bytes of 128 and above add no advance here but still count in mLength, which fixed cells
        // multiply.
        mBitmapSum += rFont->mCharacters[tCode].mAdvance;
    }
    mLength++;
    if (!tTrueType) return Width(0.0);
    // The last glyph's own advance is never stored, since the next character replaces it with a
    // pair advance.
    const float tWidth = mPairSum + rFont->mGlyphs[mEdgeCode].mAdvance;
    return static_cast<int>(tWidth);
}

int BirchFontMeter::Prepend(char pCharacter)
{
    BirchFont::xMeasuredCharacters++;
    const int tCode = static_cast<unsigned char>(pCharacter);
    const bool tTrueType = rFont && rFont->mIsReady && !rFont->mIsBitmapMode && rFont->mGlyphs;
    if (tTrueType) {
        const int tTableCode = tCode < cxFontGlyphs ? tCode : 0;
        const BirchFontGlyph& rGlyph = rFont->mGlyphs[tTableCode];
        // Reads mEdgeCode before it is overwritten: the new character stands left of the old front
        // one.
        mWholeSum += mLength > 0 ? rGlyph.mAdvances[mEdgeCode] : rGlyph.mAdvance;
        mEdgeCode = tTableCode;
    } else if (tCode < cxFontGlyphs && rFont && rFont->mCharacters) {
        mBitmapSum += rFont->mCharacters[tCode].mAdvance;
    }
    mLength++;
    return Width(mWholeSum);
}

// The width of the text taken, from the sums kept for the font's kind.
int BirchFontMeter::Width(double pTrueTypeSum) const
{
    if (!rFont || !rFont->mIsReady) return 1;
    if (rFont->mIsBitmapMode) {
        if (!rFont->rCharacterSheet) return 1;
        if (rFont->mIsFixedCells) {
            const float tCell = rFont->rCharacterSheet->GetWidth() / 128.0f;
            // A sheet 1024 wide gives cells of 8, so three characters measure 3 * (1 + 8) = 27.
            return static_cast<int>(static_cast<float>(mLength) * (1.0f + tCell));
        }
        return rFont->mCharacters ? mBitmapSum : 1;
    }
    if (!rFont->mGlyphs) return 1;
    return static_cast<int>(pTrueTypeSum);
}
