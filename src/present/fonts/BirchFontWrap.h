// Cuts a text into the pieces the consoles keep as lines: the whole rest when it fits
// a width, else up to a number of characters, or fewer up to the first that passes the
// width, cut after their last blank. A long text costs a few walks over it in all.
#pragma once
#include <cstddef>

class BirchFont;

// Each piece is measured as it grows (BirchFontMeter), and whether the rest is wider
// than the width comes from one walk back from the end of the text, made at the first
// question: every later answer is a comparison. A text whose rest is narrow for a long
// stretch (bytes of 128 and above take no room) would otherwise be measured to its end
// for every piece cut from it. Widths are taken as if a text were never narrower than
// its beginning, so a beginning that passes the width settles that the whole does.
class BirchFontWrap
{
public:
    // The text is not copied: it outlives the object.
    BirchFontWrap(const BirchFont* pFont, const char* pText, size_t pLength, float pWidth);

    // The length of the piece that starts at pPlace, at most pMostChars unless it is
    // the whole rest. Places are asked in rising order.
    size_t NextPiece(size_t pPlace, size_t pMostChars);

private:
    // Whether the text from pPlace to its end is wider than the width.
    bool IsWiderFrom(size_t pPlace);

    const BirchFont* rFont = nullptr;
    const char* rText = nullptr;
    size_t mLength = 0;
    float mWidth = 0.0f;
    bool mWalked = false;
    bool mHasWidePlace = false;
    size_t mLastWidePlace = 0;
};
