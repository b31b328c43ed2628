// A point light of the first-person world, made from a map thing; it exists only to
// build lightmaps. Holds today its position, its intensity and the list of polygons
// that shadow it; the lighting work adds its falloff.
#pragma once
#include "core/base/RootObject.h"
#include "core/math/Point3D.h"

class BirchLinkedList;

class WorldLight : public RootObject
{
public:
    static constexpr int cxTypeCode = 26;

    WorldLight();
    ~WorldLight() override;

    const Point3D& GetPosition() const { return mPosition; }
    void SetPosition(float pX, float pY, float pZ) { mPosition.Set(pX, pY, pZ); }
    float GetIntensity() const { return mIntensity; }
    // Never below 0; a value that is no finite number counts as 0.
    void SetIntensity(float pValue);
    // Borrows the polygons it holds.
    BirchLinkedList* GetShadowCasterList() const { return mShadowCasterList; }

private:
    Point3D mPosition;
    float mIntensity = 0.0f;
    BirchLinkedList* mShadowCasterList = nullptr;
};
