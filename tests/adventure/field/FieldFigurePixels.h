// Which pixels of a drawn field belong to whom: a rectangle of the world read back as the
// level draws it, with chosen actors or a tile layer left out, and the masks of the pixels
// that change when they are left out. A figure drawn in front of something keeps its own
// colours; one that something covers shows that thing's colours where it stands.
#pragma once
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"
#include "support/CanvasReadback.h"

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace ktest {

struct WorldRect
{
    float mX;
    float mY;
    float mW;
    float mH;
};

// The window pixels of a world rectangle as the level draws it now, under its camera.
inline std::vector<uint8_t> DrawnWorld(AdventureLevel* pLevel, const WorldRect& pRect)
{
    const CanvasReadback tFrame([&] { pLevel->Render(); });
    const float tScale = pLevel->GetCameraScale();
    const float tLft = (pRect.mX - pLevel->GetCameraLft()) * tScale;
    const float tTop = (pRect.mY - pLevel->GetCameraTop()) * tScale;
    return tFrame.Region(tLft, tTop, tLft + pRect.mW * tScale, tTop + pRect.mH * tScale);
}

// The same, with these actors not drawn and, when named, that tile layer hidden.
inline std::vector<uint8_t> DrawnWorldWithout(AdventureLevel* pLevel, const WorldRect& pRect,
                                              std::initializer_list<TilemapActor*> pActors, const char* pLayer = nullptr)
{
    for (TilemapActor* rActor : pActors) rActor->SetDisable(true);
    if (pLayer) pLevel->SetRenderingDisabled(pLayer, true);
    std::vector<uint8_t> tOut = DrawnWorld(pLevel, pRect);
    if (pLayer) pLevel->SetRenderingDisabled(pLayer, false);
    for (TilemapActor* rActor : pActors) rActor->SetDisable(false);
    return tOut;
}

inline bool SamePixel(const std::vector<uint8_t>& pA, const std::vector<uint8_t>& pB, size_t pPixel)
{
    const size_t i = pPixel * 3;
    return std::abs(pA[i] - pB[i]) + std::abs(pA[i + 1] - pB[i + 1]) + std::abs(pA[i + 2] - pB[i + 2]) <= 6;
}

// The pixels that differ between two drawings of the same rectangle: what was left out
// of one of them.
inline std::vector<bool> Differing(const std::vector<uint8_t>& pA, const std::vector<uint8_t>& pB)
{
    std::vector<bool> tOut(pA.size() / 3, false);
    if (pA.size() != pB.size()) return tOut;
    for (size_t p = 0; p < tOut.size(); p++) tOut[p] = !SamePixel(pA, pB, p);
    return tOut;
}

inline int CountSet(const std::vector<bool>& pMask)
{
    int tCount = 0;
    for (bool tSet : pMask) tCount += tSet ? 1 : 0;
    return tCount;
}

} // namespace ktest
