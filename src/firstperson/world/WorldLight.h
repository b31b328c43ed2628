// A point light of the first-person world, made from a map thing; it exists only to
// build lightmaps: its falloff and the polygons that may shadow it.
#pragma once
#include "core/base/RootObject.h"
#include "core/math/Point3D.h"

class BirchLinkedList;

class WorldLight : public RootObject
{
public:
    static constexpr int cxTypeCode = 26;
    // Tuning of the falloff and of the lighting pass.
    static constexpr float cxLightDistanceScaler = 10000.0f;
    static constexpr float cxShadowThreshold = 5.0f;
    static constexpr float cxMinIntensity = 2.0f;
    static constexpr float cxShadowDistanceScaler = 3.5f;
    static constexpr float cxBackfaceDistanceScaler = 3.5f;

    WorldLight();
    ~WorldLight() override;

    const Point3D& GetPosition() const { return mPosition; }
    void SetPosition(float pX, float pY, float pZ) { mPosition.Set(pX, pY, pZ); }
    float GetIntensity() const { return mIntensity; }
    // Never below 0; a value that is no finite number counts as 0.
    void SetIntensity(float pValue);
    // Borrows the polygons it holds.
    BirchLinkedList* GetShadowCasterList() const { return mShadowCasterList; }

    // intensity x 10000 / d^2.
    float GetIntensityByDistance(float pDistance) const;
    // intensity x 10000 / (d x scale)^2, d the distance from the light to the point.
    float GetIntensityAtPoint(float pX, float pY, float pZ, float pScale) const;
    float GetIntensityAtPoint(const Point3D& pPoint, float pScale) const;
    // Rebuilds the caster list from the world polygons that face away from the light
    // and that it still lights strongly enough at their centres.
    void StoreShadowRefs(BirchLinkedList* pPolygons);

private:
    Point3D mPosition;
    float mIntensity = 0.0f;
    BirchLinkedList* mShadowCasterList = nullptr;
};
