// Widths of a text that grows one character at a time, at a constant cost per
// character, for layout code that looks for the place where a text passes a width.
#pragma once
#include <cstddef>

class BirchFont;

class BirchFontMeter
{
public:
    // A null font measures every text as 1, as a font that is not ready does.
    explicit BirchFontMeter(const BirchFont* pFont);

    // Adds a character at the end and answers the width of the text so far: exactly
    // what BirchFont::GetTextWidth answers for it.
    int Append(char pCharacter);
    // Adds a character at the front and answers the width of the text so far. Sums run
    // from the end, in double, so a sum can differ from GetTextWidth's in a float's last
    // bit. A meter is used one way only.
    int Prepend(char pCharacter);

    // The number of characters taken.
    size_t GetLength() const { return mLength; }

private:
    int Width(double pSum) const;

    const BirchFont* rFont = nullptr;
    size_t mLength = 0;
    // The character at the end (Append) or the front (Prepend), as the font's table reads it.
    int mEdgeCode = 0;
    // TrueType: the pair advances taken so far (Append), or the whole width (Prepend).
    float mPairSum = 0.0f;
    double mWholeSum = 0.0;
    // Variable-width bitmap fonts: the advances taken so far.
    int mBitmapSum = 0;
};
