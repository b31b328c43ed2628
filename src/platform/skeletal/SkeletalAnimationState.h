// Playing animations on a skeleton: mix times between pairs of animations, and
// one track that plays an animation, once or looping, mixing the one before it
// out over the pair's mix time.
#pragma once

#include <vector>

struct spAnimation;
struct spSkeleton;
struct spSkeletonData;

struct spAnimationStateData
{
    spSkeletonData* skeletonData = nullptr; // not owned
    float defaultMix = 0.0f;                // seconds
    struct Mix
    {
        const spAnimation* from = nullptr;
        const spAnimation* to = nullptr;
        float duration = 0.0f;
    };
    std::vector<Mix> mixes;
};

spAnimationStateData* spAnimationStateData_create(spSkeletonData* pSkeletonData);
void spAnimationStateData_dispose(spAnimationStateData* pData);
// Mix times are seconds from 0 to an hour; others are refused (false, no change).
bool spAnimationStateData_setDefaultMix(spAnimationStateData* pData, float pDuration);
// False when either animation is unknown or the time is refused.
bool spAnimationStateData_setMixByName(spAnimationStateData* pData, const char* pFrom, const char* pTo, float pDuration);
// The pair's own mix time, else the default.
float spAnimationStateData_getMix(const spAnimationStateData* pData, const spAnimation* pFrom, const spAnimation* pTo);

struct spTrackEntry
{
    spAnimation* animation = nullptr;
    float trackTime = 0.0f; // seconds since the animation was set (kept within one loop)
    bool loop = false;
};

struct spAnimationState
{
    spAnimationStateData* data = nullptr; // not owned
    bool hasCurrent = false;
    spTrackEntry current;
    // The animation being mixed out, while mixTime < mixDuration.
    bool hasPrevious = false;
    spTrackEntry previous;
    float mixTime = 0.0f;
    float mixDuration = 0.0f;
};

spAnimationState* spAnimationState_create(spAnimationStateData* pData);
void spAnimationState_dispose(spAnimationState* pState);
// Only track 0 exists; other tracks, a null or unknown animation give null and
// change nothing. The animation playing before is mixed out.
spTrackEntry* spAnimationState_setAnimation(spAnimationState* pState, int pTrack, spAnimation* pAnimation, bool pLoop);
spTrackEntry* spAnimationState_setAnimationByName(spAnimationState* pState, int pTrack, const char* pName, bool pLoop);
// Advances by seconds; a negative or non-finite step is ignored.
void spAnimationState_update(spAnimationState* pState, float pDelta);
// Poses the skeleton: setup pose, then the animation mixed out, then the current
// one weighted by how far the mix has gone. False when nothing is playing.
bool spAnimationState_apply(spAnimationState* pState, spSkeleton* pSkeleton);

// The time within the animation for a track time: wrapped when looping, else
// held at the end.
float spAnimation_localTime(const spAnimation* pAnimation, float pTrackTime, bool pLoop);
// Poses the skeleton from the animation at a local time, moving each keyed value
// pAlpha (0..1) of the way from the current pose; attachments switch from alpha 0.5.
void spAnimation_apply(const spAnimation* pAnimation, spSkeleton* pSkeleton, float pTime, float pAlpha);
