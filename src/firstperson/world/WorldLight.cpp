// Point lights of the first-person world: falloff and shadow casters.
#include "firstperson/world/WorldLight.h"

#include "core/base/BirchLinkedList.h"
#include "firstperson/world/WorldPolygon.h"

#include <cmath>

namespace {

float DistanceBetween(const Point3D& pA, float pX, float pY, float pZ)
{
    const float tX = pA.mX - pX;
    const float tY = pA.mY - pY;
    const float tZ = pA.mZ - pZ;
    return sqrtf(tX * tX + tY * tY + tZ * tZ);
}

} // namespace

WorldLight::WorldLight()
{
    mType = cxTypeCode;
    mShadowCasterList = new BirchLinkedList(false);
}

WorldLight::~WorldLight()
{
    delete mShadowCasterList;
}

void WorldLight::SetIntensity(float pValue)
{
    mIntensity = (std::isfinite(pValue) && pValue > 0.0f) ? pValue : 0.0f;
}

float WorldLight::GetIntensityByDistance(float pDistance) const
{
    // Distance 100 returns the intensity itself, and 200 a quarter of it. Distance 0 divides by
    // zero: infinity for a lit light, NaN for intensity 0.
    return mIntensity * cxLightDistanceScaler / (pDistance * pDistance);
}

float WorldLight::GetIntensityAtPoint(float pX, float pY, float pZ, float pScale) const
{
    const float tScaled = DistanceBetween(mPosition, pX, pY, pZ) * pScale;
    // The scale is squared along with the distance, so a scale of 2 quarters the result.
    return mIntensity * cxLightDistanceScaler / (tScaled * tScaled);
}

float WorldLight::GetIntensityAtPoint(const Point3D& pPoint, float pScale) const
{
    return GetIntensityAtPoint(pPoint.mX, pPoint.mY, pPoint.mZ, pScale);
}

// Reads mCentre and mNormal, so ComputeNormal must have run on the polygons. A null list just
// empties the casters.
void WorldLight::StoreShadowRefs(BirchLinkedList* pPolygons)
{
    mShadowCasterList->ClearList();
    if (!pPolygons) return;
    for (BirchLinkedListEntry* rEntry = pPolygons->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        WorldPolygon* rPolygon = static_cast<WorldPolygon*>(rEntry->rData);
        const Point3D& rCentre = rPolygon->mCentre;
        const float tToCentre = DistanceBetween(mPosition, rCentre.mX, rCentre.mY, rCentre.mZ);
        const float tToFront = DistanceBetween(mPosition, rCentre.mX + rPolygon->mNormal.mX, rCentre.mY + rPolygon->mNormal.mY,
                                               rCentre.mZ + rPolygon->mNormal.mZ);
        // For a light 100 above a floor, a normal pointing up gives 100 against 99 and is skipped;
        // one pointing down gives 100 against 101 and is kept.
        if (!(tToCentre < tToFront)) continue;
        // Intensity 5 at distance 100 gives exactly 5 and stays; at 200 it gives 1.25 and is
        // dropped.
        if (GetIntensityByDistance(tToCentre) < cxShadowThreshold) continue;
        mShadowCasterList->AddElementAsTail("X", rPolygon);
    }
}
