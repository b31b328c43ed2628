// Reading a screen's key hint off its pixels: the lines, drawn alone, are found among the
// bright pixels of the screen's bottom band; the hint keeps a margin from the canvas's
// edges and stands on a dark plate, so that whatever is drawn behind it does not show
// between its letters. Where the screen draws more along its foot (text, frame lines),
// pWithin keeps the search inside the hint's own part of it.
#pragma once
#include "adventure/SampleScreenText.h"
#include "present/fonts/BirchFont.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ktest {

inline ::testing::AssertionResult ShowsKeyHint(const CanvasReadback& pScreen, BirchFont* pFont,
                                               const std::vector<std::string>& pLines,
                                               const CanvasRect& pWithin = CanvasRect{ 0.0f, 0.0f, 1366.0f, 768.0f })
{
    constexpr int cxGlyph = 200;
    if (!pFont || pLines.empty()) return ::testing::AssertionFailure() << "no font or no lines";
    const float tLine = static_cast<float>(pFont->GetLineHeight());
    const float tBandTop = 768.0f - tLine * (static_cast<float>(pLines.size()) + 2.0f) - 20.0f;
    const CanvasRect tBand{ pWithin.mLeft, std::max(tBandTop, pWithin.mTop), pWithin.mRight, pWithin.mBottom };
    const auto DrawAt = [&](float pX, float pY) {
        return CanvasReadback([&] {
            for (size_t i = 0; i < pLines.size(); i++) pFont->DrawText(pX, pY + tLine * static_cast<float>(i), 0, 1.0f, pLines[i].c_str());
        });
    };
    const CanvasRect tAlone = BoundsOf(BrightPoints(DrawAt(tBand.mLeft, tBand.mTop), tBand, cxGlyph));
    const CanvasRect tShown = BoundsOf(BrightPoints(pScreen, tBand, cxGlyph));
    if (tAlone.IsEmpty() || tShown.IsEmpty()) return ::testing::AssertionFailure() << "no hint at the bottom";
    // The lines drawn alone where the screen's hint stands (found to a quarter of a canvas
    // pixel; the window shows the canvas smaller, so a few strokes fall between its
    // pixels either way): their glyphs are the hint's.
    const float tX = tShown.mLeft - tAlone.mLeft + tBand.mLeft;
    const float tY = tShown.mTop - tAlone.mTop + tBand.mTop;
    float tBest = 0.0f;
    for (float tDX = -1.0f; tDX <= 1.01f; tDX += 0.25f) {
        for (float tDY = -1.0f; tDY <= 1.01f; tDY += 0.25f) {
            const float tShare = ShareStillBright(pScreen, BrightPoints(DrawAt(tX + tDX, tY + tDY), tBand, cxGlyph), cxGlyph);
            tBest = std::max(tBest, tShare);
        }
    }
    const float tWidthGap = std::fabs((tShown.mRight - tShown.mLeft) - (tAlone.mRight - tAlone.mLeft));
    if (tBest < 0.8f || tWidthGap > 3.0f) {
        return ::testing::AssertionFailure() << "the hint does not read \"" << pLines[0] << "\" (glyphs matched "
                                             << tBest << ", widths differ by " << tWidthGap << "; shown from "
                                             << tShown.mLeft << ", " << tShown.mTop << " to " << tShown.mRight << ", "
                                             << tShown.mBottom << ")";
    }
    if (tShown.mLeft < 8.0f || tShown.mBottom > 760.0f) {
        return ::testing::AssertionFailure() << "the hint stands against the edge, at " << tShown.mLeft << ", "
                                             << tShown.mBottom;
    }
    // A ring a few pixels wide round the letters, clear of them, is dark: the plate.
    const CanvasRect tRing[4] = {
        { tShown.mLeft - 5.0f, tShown.mTop - 5.0f, tShown.mRight + 5.0f, tShown.mTop - 2.0f },
        { tShown.mLeft - 5.0f, tShown.mBottom + 2.0f, tShown.mRight + 5.0f, tShown.mBottom + 5.0f },
        { tShown.mLeft - 5.0f, tShown.mTop, tShown.mLeft - 2.0f, tShown.mBottom },
        { tShown.mRight + 2.0f, tShown.mTop, tShown.mRight + 5.0f, tShown.mBottom },
    };
    size_t tAll = 0;
    size_t tLit = 0;
    for (const CanvasRect& rStrip : tRing) {
        tAll += BrightPoints(pScreen, rStrip, 0).size();
        tLit += BrightPoints(pScreen, rStrip, 70).size();
    }
    if (tAll == 0 || static_cast<float>(tLit) > 0.02f * static_cast<float>(tAll)) {
        return ::testing::AssertionFailure() << "the hint has no dark plate: " << tLit << " of " << tAll
                                             << " pixels round its letters are lit";
    }
    return ::testing::AssertionSuccess();
}

} // namespace ktest
