// Whether what remains of a text from a place on is wider than a width, asked for
// rising places at the cost of one walk over the text, for the consoles' wrapping.
#pragma once
#include <cstddef>

class BirchFont;

// The first question walks back once from the end of the text to the last place from
// which the rest is wider; every later answer is a comparison, so the pieces of a long
// text cost no more than one walk over it. A text whose rest is narrow for a long
// stretch (bytes of 128 and above take no room) would otherwise be measured to its end
// for every piece cut from it. Widths are taken as if a character put in front never
// made a text narrower, so the rest from an earlier place is never the narrower.
class BirchFontRestWidth
{
public:
    // The text is not copied: it outlives the object.
    BirchFontRestWidth(const BirchFont* pFont, const char* pText, size_t pLength, float pWidth);

    // Places are asked in rising order: no place before the first one asked is asked later.
    bool IsWiderFrom(size_t pPlace);

private:
    const BirchFont* rFont = nullptr;
    const char* rText = nullptr;
    size_t mLength = 0;
    float mWidth = 0.0f;
    bool mWalked = false;
    bool mHasWidePlace = false;
    size_t mLastWidePlace = 0;
};
