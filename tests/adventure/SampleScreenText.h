// Reading drawn text off the sample's screens: the bright pixels of a drawing inside a
// canvas rectangle, as canvas points, and their bounding box; a text drawn alone on
// black gives where its glyphs are, and the full screen's pixels there say whether the
// player still sees them.
#pragma once
#include "support/CanvasReadback.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace ktest {

struct CanvasRect
{
    float mLeft = 0.0f;
    float mTop = 0.0f;
    float mRight = 0.0f;
    float mBottom = 0.0f;
    bool IsEmpty() const { return mRight <= mLeft || mBottom <= mTop; }
    bool Overlaps(const CanvasRect& pOther) const
    {
        return !IsEmpty() && !pOther.IsEmpty() && mLeft < pOther.mRight && pOther.mLeft < mRight &&
               mTop < pOther.mBottom && pOther.mTop < mBottom;
    }
    bool Holds(const CanvasRect& pOther) const
    {
        return !pOther.IsEmpty() && pOther.mLeft >= mLeft && pOther.mRight <= mRight && pOther.mTop >= mTop &&
               pOther.mBottom <= mBottom;
    }
};

// A point of the window, and the canvas rectangle it shows.
struct CanvasPoint
{
    int mX = 0;
    int mY = 0;
};

inline bool WindowScale(float& rScaleX, float& rScaleY, int& rW, int& rH)
{
    rW = 0;
    rH = 0;
    if (SDL_Window* rWindow = SDL_GL_GetCurrentWindow()) SDL_GL_GetDrawableSize(rWindow, &rW, &rH);
    if (rW < 1 || rH < 1) return false;
    rScaleX = static_cast<float>(rW) / 1366.0f;
    rScaleY = static_cast<float>(rH) / 768.0f;
    return true;
}

// The window pixels of a readback inside a canvas rectangle whose brightest channel is
// at least pLevel, as window points.
inline std::vector<CanvasPoint> BrightPoints(const CanvasReadback& pShot, const CanvasRect& pArea, int pLevel)
{
    std::vector<CanvasPoint> tOut;
    float tSX = 1.0f;
    float tSY = 1.0f;
    int tW = 0;
    int tH = 0;
    if (!WindowScale(tSX, tSY, tW, tH)) return tOut;
    const int tX0 = static_cast<int>(pArea.mLeft * tSX);
    const int tX1 = std::min(tW, static_cast<int>(pArea.mRight * tSX));
    const int tY0 = static_cast<int>(pArea.mTop * tSY);
    const int tY1 = std::min(tH, static_cast<int>(pArea.mBottom * tSY));
    const std::vector<uint8_t> tPixels = pShot.Region(pArea.mLeft, pArea.mTop, pArea.mRight, pArea.mBottom);
    const int tRowW = tX1 - tX0;
    for (int y = 0; y < tY1 - tY0; y++) {
        for (int x = 0; x < tRowW; x++) {
            const size_t tAt = (static_cast<size_t>(y) * tRowW + x) * 3;
            if (tAt + 2 >= tPixels.size()) return tOut;
            const int tMax = std::max({ tPixels[tAt], tPixels[tAt + 1], tPixels[tAt + 2] });
            if (tMax >= pLevel) tOut.push_back({ tX0 + x, tY0 + y });
        }
    }
    return tOut;
}

// The canvas rectangle the window points cover.
inline CanvasRect BoundsOf(const std::vector<CanvasPoint>& pPoints)
{
    CanvasRect tBox;
    float tSX = 1.0f;
    float tSY = 1.0f;
    int tW = 0;
    int tH = 0;
    if (pPoints.empty() || !WindowScale(tSX, tSY, tW, tH)) return tBox;
    int tL = tW;
    int tT = tH;
    int tR = 0;
    int tB = 0;
    for (const CanvasPoint& rPoint : pPoints) {
        tL = std::min(tL, rPoint.mX);
        tT = std::min(tT, rPoint.mY);
        tR = std::max(tR, rPoint.mX + 1);
        tB = std::max(tB, rPoint.mY + 1);
    }
    return { static_cast<float>(tL) / tSX, static_cast<float>(tT) / tSY, static_cast<float>(tR) / tSX,
             static_cast<float>(tB) / tSY };
}

// The share of a text's glyph points (found on a drawing of the text alone) that are
// still bright on the full screen: near 1 when nothing is drawn over the text.
inline float ShareStillBright(const CanvasReadback& pScreen, const std::vector<CanvasPoint>& pGlyphs, int pLevel)
{
    if (pGlyphs.empty()) return 0.0f;
    const std::vector<CanvasPoint> tBright = BrightPoints(pScreen, { 0.0f, 0.0f, 1366.0f, 768.0f }, pLevel);
    std::set<std::pair<int, int>> tLit;
    for (const CanvasPoint& rPoint : tBright) tLit.insert({ rPoint.mX, rPoint.mY });
    int tStill = 0;
    for (const CanvasPoint& rPoint : pGlyphs) tStill += tLit.count({ rPoint.mX, rPoint.mY }) ? 1 : 0;
    return static_cast<float>(tStill) / static_cast<float>(pGlyphs.size());
}

} // namespace ktest
