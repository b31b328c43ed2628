// A light of an adventure level, its settings and its slot of the lighting program.
#include "adventure/field/AdventureLight.h"

#include "core/base/Common.h"
#include "present/display/DisplayManager.h"
#include "present/display/ShaderUniform.h"

#include <cstdio>
#include <cstdlib>

// Holds one light's settings and turns them into uniform writes for the active shader program.
// Most setters store values and raise mHasChanged; UploadDataToShader spends that flag, so an
// unchanged light costs nothing unless the call is forced. IsInView decides whether the slot is
// marked skipped, and mIsSkipped remembers what the slot was last told. The caller passes one slot
// counter from light to light, so their order decides their slots.
AdventureLight::AdventureLight()
{
    mType = cxTypeCode;
    mColor.SetRGBAF(1.0f, 1.0f, 1.0f, 1.0f);
    ResetString(mName, "Light");
}

AdventureLight::~AdventureLight()
{
    // The name is released with free, so whatever fills mName has to come from the C allocator.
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

bool AdventureLight::IsInView(const TwoDimensionReal& pView) const
{
    // A disabled light counts as out of view, which is how UploadDataToShader comes to mark its
    // slot skipped.
    if (!mIsEnabled) return false;
    if (mLightType == cxTypeSquareRadial) {
        constexpr float cxMargin = 32.0f;
        // The position is the rectangle's left top corner. At x 100 and width 50 the right edge is
        // 150, still in view for a left edge of 182 (182 - 32 = 150).
        return mX + mWidth >= pView.mLft - cxMargin && mX <= pView.mRgt + cxMargin && mY + mHeight >= pView.mTop - cxMargin &&
               mY <= pView.mBot + cxMargin;
    }
    constexpr float cxMargin = 128.0f;
    return mX >= pView.mLft - cxMargin && mX <= pView.mRgt + cxMargin && mY >= pView.mTop - cxMargin && mY <= pView.mBot + cxMargin;
}

void AdventureLight::UploadDataToShader(int& rSlot, float pScale, const TwoDimensionReal& pView, bool pForce)
{
    if (rSlot < 0 || rSlot >= cxSlots) return;
    DisplayManager* rDisplay = DisplayManager::Fetch();
    const uint32_t tProgram = rDisplay ? rDisplay->GetActiveProgramHandle() : 0;
    const int tSlot = rSlot;
    if (IsInView(pView)) {
        if (mIsSkipped || pForce) {
            mIsSkipped = false;
            ShaderUniform1iArg(tProgram, 0, "uSkipLight[%i]", tSlot);
        }
    } else if (!mIsSkipped || pForce) {
        mIsSkipped = true;
        ShaderUniform1iArg(tProgram, 1, "uSkipLight[%i]", tSlot);
    }
    // The slot is used up even by a skipped light, so the lights after it keep their slots.
    rSlot++;
    if (!mIsEnabled && !pForce) return;
    if (!mHasChanged && !pForce) return;
    mHasChanged = false;
    if (mIsSkipped && !pForce) return;

    ShaderUniform1iArg(tProgram, mLightType, "uLightType[%i]", tSlot);
    char tName[48];
    snprintf(tName, sizeof(tName), "uLightPosition[%i]", tSlot);
    if (mLightType == cxTypeRadial) {
        ShaderUniform4f(tProgram, mX * pScale, mY * pScale, 0.0f, 0.0f, tName);
    } else if (mLightType == cxTypeSquareRadial) {
        // The last two values are the far corner, not the size: x 10, width 20 and scale 3 give 30
        // and 90.
        ShaderUniform4f(tProgram, mX * pScale, mY * pScale, mX * pScale + mWidth * pScale, mY * pScale + mHeight * pScale, tName);
    }
    snprintf(tName, sizeof(tName), "uLightColor[%i]", tSlot);
    ShaderUniform4f(tProgram, mColor.r, mColor.g, mColor.b, 1.0f, tName);
    ShaderUniform1fArg(tProgram, mIntensity, "uLightIntensity[%i]", tSlot);
}
