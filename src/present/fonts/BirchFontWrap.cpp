// The consoles' pieces of a text, measured with BirchFontMeter.
#include "present/fonts/BirchFontWrap.h"

#include "present/fonts/BirchFontMeter.h"

// Cuts pieces off a text, NextPiece measuring each one forward and asking IsWiderFrom about the
// rest only when the character limit stops it first. The backward walk's result stays in the
// object, so an object serves one text and width, with places rising.
BirchFontWrap::BirchFontWrap(const BirchFont* pFont, const char* pText, size_t pLength, float pWidth)
    : rFont(pFont), rText(pText), mLength(pLength), mWidth(pWidth)
{
}

size_t BirchFontWrap::NextPiece(size_t pPlace, size_t pMostChars)
{
    if (pPlace >= mLength) return 0;
    const char* rRest = rText + pPlace;
    const size_t tRestLength = mLength - pPlace;
    BirchFontMeter tPieceMeter(rFont);
    size_t tCopied = 0;
    bool tPassedWidth = false;
    while (tCopied < tRestLength && tCopied < pMostChars) {
        tCopied++;
        if (static_cast<float>(tPieceMeter.Append(rRest[tCopied - 1])) > mWidth) {
            tPassedWidth = true;
            break;
        }
    }
    // A passed width already proves the rest too wide, so the walk is skipped. For a wide rest "ab
    // cde" and 5 characters, "ab cd" is collected and 3 returned.
    if (!tPassedWidth && (tCopied == tRestLength || !IsWiderFrom(pPlace))) return tRestLength;
    for (size_t i = tCopied; i > 0; i--) {
        if (rRest[i - 1] == ' ') return i;
    }
    return tCopied;
}

bool BirchFontWrap::IsWiderFrom(size_t pPlace)
{
    if (!mWalked) {
        mWalked = true;
        BirchFontMeter tMeter(rFont);
        // No place before this one is asked about later.
        for (size_t i = mLength; i > pPlace; i--) {
            if (static_cast<float>(tMeter.Prepend(rText[i - 1])) > mWidth) {
                mHasWidePlace = true;
                mLastWidePlace = i - 1;
                break;
            }
        }
    }
    return mHasWidePlace && pPlace <= mLastWidePlace;
}
