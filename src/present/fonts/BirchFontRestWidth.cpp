// The rest-width answers of the consoles' wrapping, from one walk back over the text
// with a BirchFontMeter.
#include "present/fonts/BirchFontRestWidth.h"

#include "present/fonts/BirchFontMeter.h"

BirchFontRestWidth::BirchFontRestWidth(const BirchFont* pFont, const char* pText, size_t pLength, float pWidth)
    : rFont(pFont), rText(pText), mLength(pLength), mWidth(pWidth)
{
}

bool BirchFontRestWidth::IsWiderFrom(size_t pPlace)
{
    if (!mWalked) {
        mWalked = true;
        BirchFontMeter tMeter(rFont);
        for (size_t i = mLength; i > pPlace; i--) {
            if (static_cast<float>(tMeter.Prepend(rText[i - 1])) * 1.0f > mWidth) {
                mHasWidePlace = true;
                mLastWidePlace = i - 1;
                break;
            }
        }
    }
    return mHasWidePlace && pPlace <= mLastWidePlace;
}
