// The closing word both text-adventure fights end with, VICTORY! or DEFEAT!: how long
// it stands whole and how it fades, the same for either fight.
#pragma once

namespace ClosingTitle {

// The word is spelled out by tick 31 and then stands whole for a good second and a half
// before it fades out over cxFadeTicks; the fight resolves when the fade ends.
constexpr int cxFadeStart = 125;
constexpr int cxFadeTicks = 45;
constexpr int cxTicks = cxFadeStart + cxFadeTicks;

// The word's alpha at this tick of the closing: 1 until the fade starts, then down to 0.
inline float Alpha(int pTick)
{
    if (pTick <= cxFadeStart) return 1.0f;
    const float tFaded = static_cast<float>(pTick - cxFadeStart) / static_cast<float>(cxFadeTicks);
    return tFaded >= 1.0f ? 0.0f : 1.0f - tFaded;
}

} // namespace ClosingTitle
