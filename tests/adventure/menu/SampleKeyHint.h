// Reading a screen's key hint off its pixels: the lines, drawn alone, are found among the
// bright pixels of the screen's bottom band; the hint keeps a margin from the canvas's
// edges and stands on a dark plate, so that whatever is drawn behind it does not show
// between its letters. Where the screen draws more along its foot (text, frame lines),
// pWithin keeps the search inside the hint's own part of it (or, lying wholly above the
// foot, says where a hint at the top stands).
#pragma once
#include "adventure/SampleScreenText.h"
#include "present/fonts/BirchFont.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ktest {

// Where a hint of pLineCount lines is looked for: the canvas's bottom band, inside
// pWithin; or pWithin itself when it lies wholly above that band (a hint at the top).
inline CanvasRect KeyHintBand(BirchFont* pFont, size_t pLineCount, const CanvasRect& pWithin)
{
    const float tLine = pFont ? static_cast<float>(pFont->GetLineHeight()) : 0.0f;
    const float tBandTop = 768.0f - tLine * (static_cast<float>(pLineCount) + 2.0f) - 20.0f;
    if (pWithin.mBottom <= tBandTop) return pWithin;
    return { pWithin.mLeft, std::max(tBandTop, pWithin.mTop), pWithin.mRight, pWithin.mBottom };
}

// The screen's hint against the lines drawn alone: the bright bounds of the band on the
// screen, where the lines drawn alone match the screen's glyphs best, with the share
// matched, and the lines' bounds drawn there (the font as it draws them, on the same
// fall of canvas pixels on the window's as the screen's hint).
struct KeyHintFit
{
    CanvasRect mBand;
    CanvasRect mAlone;
    CanvasRect mAtCorner;
    CanvasRect mShown;
    float mX = 0.0f;
    float mY = 0.0f;
    float mShare = 0.0f;
};

inline CanvasReadback DrawKeyHintLines(BirchFont* pFont, const std::vector<std::string>& pLines, float pX, float pY)
{
    const float tLine = static_cast<float>(pFont->GetLineHeight());
    return CanvasReadback([&] {
        for (size_t i = 0; i < pLines.size(); i++) pFont->DrawText(pX, pY + tLine * static_cast<float>(i), 0, 1.0f, pLines[i].c_str());
    });
}

inline KeyHintFit FitKeyHint(const CanvasReadback& pScreen, BirchFont* pFont, const std::vector<std::string>& pLines,
                             const CanvasRect& pWithin, int pGlyph)
{
    KeyHintFit tFit;
    tFit.mBand = KeyHintBand(pFont, pLines.size(), pWithin);
    const CanvasRect& tBand = tFit.mBand;
    tFit.mAlone = BoundsOf(BrightPoints(DrawKeyHintLines(pFont, pLines, tBand.mLeft, tBand.mTop), tBand, pGlyph));
    tFit.mAtCorner = tFit.mAlone;
    tFit.mShown = BoundsOf(BrightPoints(pScreen, tBand, pGlyph));
    if (tFit.mAlone.IsEmpty() || tFit.mShown.IsEmpty()) return tFit;
    // The lines drawn alone where the screen's hint stands (found to a quarter of a canvas
    // pixel; the window shows the canvas smaller, so a few strokes fall between its
    // pixels either way): their glyphs are the hint's. A thin stroke at a line's start (a
    // quote, a slanted capital) may light its first window pixel or not with where the
    // canvas pixel falls on the window's: across, the search reaches two pixels each way.
    const float tX = tFit.mShown.mLeft - tFit.mAlone.mLeft + tBand.mLeft;
    const float tY = tFit.mShown.mTop - tFit.mAlone.mTop + tBand.mTop;
    for (float tDX = -2.0f; tDX <= 2.01f; tDX += 0.25f) {
        for (float tDY = -1.0f; tDY <= 1.01f; tDY += 0.25f) {
            const float tShare = ShareStillBright(
                pScreen, BrightPoints(DrawKeyHintLines(pFont, pLines, tX + tDX, tY + tDY), tBand, pGlyph), pGlyph);
            if (tShare <= tFit.mShare) continue;
            tFit.mShare = tShare;
            tFit.mX = tX + tDX;
            tFit.mY = tY + tDY;
        }
    }
    if (tFit.mShare > 0.0f) {
        tFit.mAlone = BoundsOf(BrightPoints(DrawKeyHintLines(pFont, pLines, tFit.mX, tFit.mY), tBand, pGlyph));
    }
    return tFit;
}

inline ::testing::AssertionResult ShowsKeyHint(const CanvasReadback& pScreen, BirchFont* pFont,
                                               const std::vector<std::string>& pLines,
                                               const CanvasRect& pWithin = CanvasRect{ 0.0f, 0.0f, 1366.0f, 768.0f })
{
    constexpr int cxGlyph = 200;
    if (!pFont || pLines.empty()) return ::testing::AssertionFailure() << "no font or no lines";
    const KeyHintFit tFit = FitKeyHint(pScreen, pFont, pLines, pWithin, cxGlyph);
    const CanvasRect& tAlone = tFit.mAlone;
    const CanvasRect& tShown = tFit.mShown;
    if (tAlone.IsEmpty() || tShown.IsEmpty()) return ::testing::AssertionFailure() << "no hint at the bottom";
    const float tBest = tFit.mShare;
    // A thin first stroke (the bar of a "T") lights its window pixel or not with where
    // the lines fall: the screen's width is the one the font draws at the matched place
    // or at the band's corner.
    const CanvasRect& tCorner = tFit.mAtCorner;
    const float tWidthGap = std::min(std::fabs((tShown.mRight - tShown.mLeft) - (tAlone.mRight - tAlone.mLeft)),
                                     std::fabs((tShown.mRight - tShown.mLeft) - (tCorner.mRight - tCorner.mLeft)));
    if (tBest < 0.8f || tWidthGap > 3.0f) {
        return ::testing::AssertionFailure() << "the hint does not read \"" << pLines[0] << "\" (glyphs matched "
                                             << tBest << ", widths differ by " << tWidthGap << "; shown from "
                                             << tShown.mLeft << ", " << tShown.mTop << " to " << tShown.mRight << ", "
                                             << tShown.mBottom << ", drawn alone from " << tAlone.mLeft << ", "
                                             << tAlone.mTop << " to " << tAlone.mRight << ", " << tAlone.mBottom << ")";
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

// The hint's plate keeps clear of the screen's other texts: in a frame round the plate
// (the hint's letters and the plate's padding round them) no text's bright strokes show,
// so none runs under the plate's edge; and inside the plate, away from the hint's own
// strokes, nothing shows through as a text the plate darkens would.
inline ::testing::AssertionResult KeyHintCoversNoText(const CanvasReadback& pScreen, BirchFont* pFont,
                                                      const std::vector<std::string>& pLines,
                                                      const CanvasRect& pWithin = CanvasRect{ 0.0f, 0.0f, 1366.0f, 768.0f })
{
    if (!pFont || pLines.empty()) return ::testing::AssertionFailure() << "no font or no lines";
    const KeyHintFit tFit = FitKeyHint(pScreen, pFont, pLines, pWithin, 200);
    const CanvasRect& tLetters = tFit.mShown;
    if (tLetters.IsEmpty() || tFit.mShare <= 0.0f) return ::testing::AssertionFailure() << "no hint found";
    constexpr float cxPlate = 10.0f;
    constexpr float cxFrame = 8.0f;
    const CanvasRect tPlate{ tLetters.mLeft - cxPlate, tLetters.mTop - cxPlate, tLetters.mRight + cxPlate,
                             tLetters.mBottom + cxPlate };
    const CanvasRect tFrame[4] = {
        { tPlate.mLeft - cxFrame, tPlate.mTop - cxFrame, tPlate.mRight + cxFrame, tPlate.mTop },
        { tPlate.mLeft - cxFrame, tPlate.mBottom, tPlate.mRight + cxFrame, tPlate.mBottom + cxFrame },
        { tPlate.mLeft - cxFrame, tPlate.mTop, tPlate.mLeft, tPlate.mBottom },
        { tPlate.mRight, tPlate.mTop, tPlate.mRight + cxFrame, tPlate.mBottom },
    };
    for (const CanvasRect& rStrip : tFrame) {
        const CanvasRect tText = BoundsOf(BrightPoints(pScreen, rStrip, 200));
        if (!tText.IsEmpty()) {
            return ::testing::AssertionFailure() << "a text's strokes touch the hint's plate, from " << tText.mLeft << ", "
                                                 << tText.mTop << " to " << tText.mRight << ", " << tText.mBottom;
        }
    }
    // A white stroke under the plate's four-fifths black shows at about 51 of 255; the
    // hint's own strokes, soft edges and all, are where its lines drawn alone light a
    // pixel, give or take one.
    std::set<std::pair<int, int>> tStrokes;
    for (const CanvasPoint& rPoint : BrightPoints(DrawKeyHintLines(pFont, pLines, tFit.mX, tFit.mY), tPlate, 1)) {
        for (int dy = -1; dy <= 1; dy++) {
            for (int dx = -1; dx <= 1; dx++) tStrokes.insert({ rPoint.mX + dx, rPoint.mY + dy });
        }
    }
    for (const CanvasPoint& rPoint : BrightPoints(pScreen, tPlate, 44)) {
        if (!tStrokes.count({ rPoint.mX, rPoint.mY })) {
            return ::testing::AssertionFailure() << "something shows through the hint's plate at window pixel "
                                                 << rPoint.mX << ", " << rPoint.mY;
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace ktest
