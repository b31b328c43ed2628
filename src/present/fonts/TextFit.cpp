// Shortening a line to a width, and finding the end of a line that fits one.
#include "present/fonts/TextFit.h"

#include "present/fonts/BirchFont.h"
#include "present/fonts/BirchFontMeter.h"

#include <cstring>

namespace {
constexpr const char* cxEllipsis = "...";
} // namespace

std::string TextFit::Shortened(const BirchFont* pFont, const char* pText, float pWidth)
{
    if (!pText) return "";
    if (!pFont || static_cast<float>(pFont->GetTextWidth(pText)) <= pWidth) return pText;
    // The meter finds the place in one walk; the pair of letters across the cut can
    // differ by a pixel from the meter's sum, so the exact width has the last word.
    const float tDots = static_cast<float>(pFont->GetTextWidth(cxEllipsis));
    BirchFontMeter tMeter(pFont);
    size_t tKeep = 0;
    for (const char* rLetter = pText; *rLetter; rLetter++) {
        if (static_cast<float>(tMeter.Append(*rLetter)) + tDots > pWidth) break;
        tKeep++;
    }
    std::string tLine(pText, tKeep);
    for (;;) {
        while (!tLine.empty() && tLine.back() == ' ') tLine.pop_back();
        const std::string tShown = tLine + cxEllipsis;
        if (static_cast<float>(pFont->GetTextWidth(tShown.c_str())) <= pWidth) return tShown;
        if (tLine.empty()) return "";
        tLine.pop_back();
    }
}

size_t TextFit::TailStart(const BirchFont* pFont, const char* pText, float pWidth)
{
    if (!pText || !pFont) return 0;
    if (static_cast<float>(pFont->GetTextWidth(pText)) <= pWidth) return 0;
    const size_t tLength = strlen(pText);
    BirchFontMeter tMeter(pFont);
    size_t tStart = tLength;
    while (tStart > 0 && static_cast<float>(tMeter.Prepend(pText[tStart - 1])) <= pWidth) tStart--;
    while (tStart < tLength && static_cast<float>(pFont->GetTextWidth(pText + tStart)) > pWidth) tStart++;
    return tStart;
}
