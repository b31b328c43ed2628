// A light of an adventure level and its settings.
#include "adventure/field/AdventureLight.h"

#include "core/base/Common.h"

#include <cstdlib>

AdventureLight::AdventureLight()
{
    mType = cxTypeCode;
    mColor.SetRGBAF(1.0f, 1.0f, 1.0f, 1.0f);
    ResetString(mName, "Light");
}

AdventureLight::~AdventureLight()
{
    free(mName);
}

bool AdventureLight::IsOfType(int pCode)
{
    return pCode == cxTypeCode;
}

void AdventureLight::SetName(const char* pName)
{
    if (pName) ResetString(mName, pName);
}

void AdventureLight::SetPosition(float pX, float pY)
{
    mHasChanged = pX != mX || pY != mY;
    mX = pX;
    mY = pY;
}

void AdventureLight::SetRadial(float pIntensity)
{
    mLightType = cxTypeRadial;
    mIntensity = pIntensity;
    mHasChanged = true;
}

void AdventureLight::SetSquareRadial(float pWidth, float pHeight, float pIntensity)
{
    mLightType = cxTypeSquareRadial;
    mWidth = pWidth;
    mHeight = pHeight;
    mIntensity = pIntensity;
    mHasChanged = true;
}

void AdventureLight::SetColor(float pRed, float pGreen, float pBlue, float pAlpha)
{
    mColor.SetRGBAF(pRed, pGreen, pBlue, pAlpha);
    mHasChanged = true;
}

void AdventureLight::Enable()
{
    mIsEnabled = true;
    mHasChanged = true;
}

void AdventureLight::Disable()
{
    mIsEnabled = false;
    mHasChanged = false;
}
