// Point lights of the first-person world.
#include "firstperson/world/WorldLight.h"

#include "core/base/BirchLinkedList.h"

#include <cmath>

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
