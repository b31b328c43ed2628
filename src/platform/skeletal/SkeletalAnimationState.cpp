// Mixing and applying animations of the skeletal layer.
#include "platform/skeletal/SkeletalAnimationState.h"

#include "platform/skeletal/SkeletalSkeleton.h"
#include "platform/skeletal/SkeletalSkeletonData.h"

#include <cmath>

namespace {

// Upper bound in seconds for a mix duration, itself accepted.
constexpr float cxLongestMix = 3600.0f;

// Both setters share this check. Zero passes and means a switch without mixing, because
// spAnimationState_setAnimation starts a mix only for a duration above zero; NaN and infinities
// are refused.
bool IsMixTime(float pDuration)
{
    return std::isfinite(pDuration) && pDuration >= 0.0f && pDuration <= cxLongestMix;
}

// The keyed values at a time: pWidth values per frame into rOut.
void Sample(const spTimeline& pTimeline, float pTime, int pWidth, float* rOut)
{
    const size_t tFrames = pTimeline.times.size();
    // Walks to the last key at or before pTime; where keys share a time the later one wins, so
    // times 0, 1, 1, 2 at pTime 1 give index 2. The timeline must hold at least one key, since the
    // values of frame 0 are read regardless.
    size_t tFrame = 0;
    while (tFrame + 1 < tFrames && pTimeline.times[tFrame + 1] <= pTime) tFrame++;
    const float* tFrom = &pTimeline.values[tFrame * static_cast<size_t>(pWidth)];
    // Before the first key and after the last one the nearest key holds.
    if (tFrame + 1 >= tFrames || pTime <= pTimeline.times[tFrame]) {
        for (int i = 0; i < pWidth; i++) rOut[i] = tFrom[i];
        return;
    }
    const float* tTo = &pTimeline.values[(tFrame + 1) * static_cast<size_t>(pWidth)];
    const float tSpan = pTimeline.times[tFrame + 1] - pTimeline.times[tFrame];
    // Keys at 1 and 3 with pTime 1.5 give 0.25, which the curve of the earlier key then reshapes.
    const float tPercent = tSpan > 0.0f ? (pTime - pTimeline.times[tFrame]) / tSpan : 1.0f;
    const float tCurved = spCurve_apply(pTimeline.curves[tFrame], tPercent);
    // Angles are blended as plain numbers here, so keys of 0 and 720 make two full turns; the
    // short way round is taken only in MixAngle, when poses are mixed.
    for (int i = 0; i < pWidth; i++) rOut[i] = tFrom[i] + (tTo[i] - tFrom[i]) * tCurved;
}

// A turn towards the target the short way round.
float MixAngle(float pFrom, float pTo, float pAlpha)
{
    // fmodf leaves a difference strictly between -360 and 360, so one correction is enough. From
    // 350 to 10 the difference is -340, corrected to 20, and half alpha gives 360; the result is
    // not wrapped back.
    float tDifference = fmodf(pTo - pFrom, 360.0f);
    if (tDifference > 180.0f) tDifference -= 360.0f;
    if (tDifference < -180.0f) tDifference += 360.0f;
    return pFrom + tDifference * pAlpha;
}

} // namespace

spAnimationStateData* spAnimationStateData_create(spSkeletonData* pSkeletonData)
{
    if (!pSkeletonData) return nullptr;
    auto* tData = new spAnimationStateData();
    // Only the pointer is kept, and later lookups by name go through it, so the skeleton data must
    // outlive this object.
    tData->skeletonData = pSkeletonData;
    return tData;
}

void spAnimationStateData_dispose(spAnimationStateData* pData)
{
    delete pData;
}

bool spAnimationStateData_setDefaultMix(spAnimationStateData* pData, float pDuration)
{
    if (!pData || !IsMixTime(pDuration)) return false;
    pData->defaultMix = pDuration;
    return true;
}

// Mixes are directional: a duration for walk to run says nothing about run to walk. Setting a pair
// again overwrites its entry, which keeps one entry per pair.
bool spAnimationStateData_setMixByName(spAnimationStateData* pData, const char* pFrom, const char* pTo, float pDuration)
{
    if (!pData || !IsMixTime(pDuration)) return false;
    const spAnimation* tFrom = spSkeletonData_findAnimation(pData->skeletonData, pFrom);
    const spAnimation* tTo = spSkeletonData_findAnimation(pData->skeletonData, pTo);
    if (!tFrom || !tTo) return false;
    for (auto& tMix : pData->mixes) {
        if (tMix.from == tFrom && tMix.to == tTo) {
            tMix.duration = pDuration;
            return true;
        }
    }
    pData->mixes.push_back({tFrom, tTo, pDuration});
    return true;
}

// A pair without its own entry gets the default mix.
float spAnimationStateData_getMix(const spAnimationStateData* pData, const spAnimation* pFrom, const spAnimation* pTo)
{
    if (!pData) return 0.0f;
    for (const auto& tMix : pData->mixes) {
        if (tMix.from == pFrom && tMix.to == pTo) return tMix.duration;
    }
    return pData->defaultMix;
}

spAnimationState* spAnimationState_create(spAnimationStateData* pData)
{
    if (!pData) return nullptr;
    auto* tState = new spAnimationState();
    tState->data = pData;
    return tState;
}

void spAnimationState_dispose(spAnimationState* pState)
{
    delete pState;
}

// Only track 0 exists. A refused call leaves the playing animation untouched. The returned entry
// lives inside the state, so the next successful call overwrites what it points to.
spTrackEntry* spAnimationState_setAnimation(spAnimationState* pState, int pTrack, spAnimation* pAnimation, bool pLoop)
{
    if (!pState || pTrack != 0 || !pAnimation) return nullptr;
    // A mix already under way is cut short: only the newest animation mixes out.
    pState->hasPrevious = false;
    if (pState->hasCurrent) {
        const float tMix = spAnimationStateData_getMix(pState->data, pState->current.animation, pAnimation);
        if (tMix > 0.0f) {
            // Copied before current is reset below, with its track time, so the outgoing animation
            // keeps moving while it fades. If A was still mixing into B when C is set, A is
            // dropped and B mixes out from its full pose.
            pState->previous = pState->current;
            pState->hasPrevious = true;
            pState->mixTime = 0.0f;
            pState->mixDuration = tMix;
        }
    }
    pState->current = spTrackEntry();
    pState->current.animation = pAnimation;
    pState->current.loop = pLoop;
    pState->hasCurrent = true;
    return &pState->current;
}

spTrackEntry* spAnimationState_setAnimationByName(spAnimationState* pState, int pTrack, const char* pName, bool pLoop)
{
    if (!pState) return nullptr;
    // A null from the lookup is refused by spAnimationState_setAnimation.
    return spAnimationState_setAnimation(pState, pTrack, spSkeletonData_findAnimation(pState->data->skeletonData, pName), pLoop);
}

namespace {

void Advance(spTrackEntry& rEntry, float pDelta)
{
    rEntry.trackTime += pDelta;
    // Looping time is kept within one loop so it never loses precision.
    const float tDuration = rEntry.animation->duration;
    // With a duration of 2, a track time of 5.5 becomes 1.5. The zero check keeps fmodf from
    // dividing by zero and yielding NaN.
    if (rEntry.loop && tDuration > 0.0f && rEntry.trackTime >= tDuration) rEntry.trackTime = fmodf(rEntry.trackTime, tDuration);
    // Clamping makes a finished animation hold its last pose.
    if (!rEntry.loop && rEntry.trackTime > tDuration) rEntry.trackTime = tDuration;
}

} // namespace

void spAnimationState_update(spAnimationState* pState, float pDelta)
{
    // A NaN let in here would stay in the track time for good.
    if (!pState || !std::isfinite(pDelta) || pDelta < 0.0f) return;
    if (pState->hasCurrent) Advance(pState->current, pDelta);
    if (pState->hasPrevious) {
        Advance(pState->previous, pDelta);
        pState->mixTime += pDelta;
        // Dropping the old animation once the time is reached keeps the mix fraction in
        // spAnimationState_apply below 1. A mix of 0.5 updated by 0.25 gives 0, then 0.5, then the
        // new animation alone.
        if (pState->mixTime >= pState->mixDuration) pState->hasPrevious = false;
    }
}

// Layers the pose in a fixed order: setup pose, outgoing animation at full strength, then the
// current one blended over it by the mix fraction. With no current animation the skeleton is left
// as it was.
bool spAnimationState_apply(spAnimationState* pState, spSkeleton* pSkeleton)
{
    if (!pState || !pSkeleton || !pState->hasCurrent) return false;
    spSkeleton_setToSetupPose(pSkeleton);
    float tAlpha = 1.0f;
    if (pState->hasPrevious) {
        const spTrackEntry& tOld = pState->previous;
        spAnimation_apply(tOld.animation, pSkeleton, spAnimation_localTime(tOld.animation, tOld.trackTime, tOld.loop), 1.0f);
        // Never divides by zero, as hasPrevious is set only together with a duration above zero.
        tAlpha = pState->mixTime / pState->mixDuration;
    }
    const spTrackEntry& tNow = pState->current;
    spAnimation_apply(tNow.animation, pSkeleton, spAnimation_localTime(tNow.animation, tNow.trackTime, tNow.loop), tAlpha);
    return true;
}

float spAnimation_localTime(const spAnimation* pAnimation, float pTrackTime, bool pLoop)
{
    // Written as a negated comparison so that NaN also yields 0.
    if (!pAnimation || !(pTrackTime > 0.0f)) return 0.0f;
    const float tDuration = pAnimation->duration;
    if (tDuration <= 0.0f) return 0.0f;
    // At exactly the duration a loop returns to 0, while a single play stays on the end.
    if (pLoop) return fmodf(pTrackTime, tDuration);
    return pTrackTime < tDuration ? pTrackTime : tDuration;
}

// Moves each keyed value from what the skeleton holds now towards setup combined with key, by
// pAlpha. At 1 the earlier value is replaced; below that the result depends on what was applied
// before.
void spAnimation_apply(const spAnimation* pAnimation, spSkeleton* pSkeleton, float pTime, float pAlpha)
{
    if (!pAnimation || !pSkeleton) return;
    for (const spTimeline& tTimeline : pAnimation->timelines) {
        if (tTimeline.kind == spTimelineKind::Attachment) {
            // Attachments cannot be blended, so the incoming one takes over once the mix is half
            // done.
            if (pAlpha < 0.5f) continue;
            size_t tFrame = 0;
            while (tFrame + 1 < tTimeline.times.size() && tTimeline.times[tFrame + 1] <= pTime) tFrame++;
            spSlot& tSlot = pSkeleton->slots[static_cast<size_t>(tTimeline.targetIndex)];
            const std::string& tName = tTimeline.attachmentNames[tFrame];
            // An empty name clears the slot.
            tSlot.attachment = tName.empty() ? nullptr : spSkeletonData_findAttachment(pSkeleton->data, tSlot.data->index, tName);
            continue;
        }
        spBone& tBone = pSkeleton->bones[static_cast<size_t>(tTimeline.targetIndex)];
        const spBoneData& tSetup = *tBone.data;
        float tValues[2] = {0.0f, 0.0f};
        switch (tTimeline.kind) {
        case spTimelineKind::Rotate:
            Sample(tTimeline, pTime, 1, tValues);
            // Setup 30 with a key of 20 aims at 50; a bone now at 10 with alpha 0.5 lands on 30.
            tBone.rotation = MixAngle(tBone.rotation, tSetup.rotation + tValues[0], pAlpha);
            break;
        case spTimelineKind::Translate:
            Sample(tTimeline, pTime, 2, tValues);
            tBone.x += (tSetup.x + tValues[0] - tBone.x) * pAlpha;
            tBone.y += (tSetup.y + tValues[1] - tBone.y) * pAlpha;
            break;
        case spTimelineKind::Scale:
            Sample(tTimeline, pTime, 2, tValues);
            // Scale keys multiply the setup: setup 2 and key 1.5 aim at 3, so from 2 with alpha
            // 0.5 the bone gets 2.5.
            tBone.scaleX += (tSetup.scaleX * tValues[0] - tBone.scaleX) * pAlpha;
            tBone.scaleY += (tSetup.scaleY * tValues[1] - tBone.scaleY) * pAlpha;
            break;
        case spTimelineKind::Shear:
            Sample(tTimeline, pTime, 2, tValues);
            tBone.shearX += (tSetup.shearX + tValues[0] - tBone.shearX) * pAlpha;
            tBone.shearY += (tSetup.shearY + tValues[1] - tBone.shearY) * pAlpha;
            break;
        case spTimelineKind::Attachment:
            break;
        }
    }
}
