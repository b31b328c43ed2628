// Look-ups in the skeletal layer's setup data, and the curves between key frames.
#include "platform/skeletal/SkeletalSkeletonData.h"

spAnimation* spSkeletonData_findAnimation(const spSkeletonData* pData, const char* pName)
{
    if (!pData || !pName) return nullptr;
    for (const auto& tAnimation : pData->animations) {
        if (tAnimation->name == pName) return tAnimation.get();
    }
    return nullptr;
}

int spSkeletonData_findBoneIndex(const spSkeletonData* pData, const char* pName)
{
    if (!pData || !pName) return -1;
    for (const spBoneData& tBone : pData->bones) {
        if (tBone.name == pName) return tBone.index;
    }
    return -1;
}

int spSkeletonData_findSlotIndex(const spSkeletonData* pData, const char* pName)
{
    if (!pData || !pName) return -1;
    for (const spSlotData& tSlot : pData->slots) {
        if (tSlot.name == pName) return tSlot.index;
    }
    return -1;
}

spAttachment* spSkeletonData_findAttachment(const spSkeletonData* pData, int pSlotIndex, const std::string& pName)
{
    if (!pData) return nullptr;
    for (const auto& tAttachment : pData->attachments) {
        if (tAttachment->slotIndex == pSlotIndex && tAttachment->name == pName) return tAttachment.get();
    }
    return nullptr;
}

void spSkeletonData_dispose(spSkeletonData* pData)
{
    delete pData;
}

namespace {

// One coordinate of the cubic from 0 to 1 with handles p1 and p2.
float Cubic(float pT, float pP1, float pP2)
{
    const float tInverse = 1.0f - pT;
    return 3.0f * tInverse * tInverse * pT * pP1 + 3.0f * tInverse * pT * pT * pP2 + pT * pT * pT;
}

} // namespace

float spCurve_apply(const spCurve& pCurve, float pPercent)
{
    if (!(pPercent > 0.0f)) return 0.0f;
    if (pPercent >= 1.0f) return 1.0f;
    switch (pCurve.kind) {
    case spCurveKind::Linear: return pPercent;
    case spCurveKind::Stepped: return 0.0f;
    case spCurveKind::Bezier: break;
    }
    // The handles' x lie within 0..1, so x rises with the curve parameter and a
    // bisection finds the parameter whose x is the percent.
    float tLow = 0.0f;
    float tHigh = 1.0f;
    for (int i = 0; i < 32; i++) {
        const float tMiddle = (tLow + tHigh) * 0.5f;
        if (Cubic(tMiddle, pCurve.cx1, pCurve.cx2) < pPercent) tLow = tMiddle;
        else tHigh = tMiddle;
    }
    return Cubic((tLow + tHigh) * 0.5f, pCurve.cy1, pCurve.cy2);
}
