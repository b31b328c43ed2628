// A light of an adventure level: a radial point or a square-radial rectangle with a
// colour, sent into one slot of the lighting program's arrays by the lighting pass.
#pragma once
#include "core/base/RootObject.h"
#include "core/math/KestrelColor.h"
#include "core/math/TwoDimensionReal.h"

class AdventureLight : public RootObject
{
public:
    static constexpr int cxTypeCode = 41;
    static constexpr int cxTypeRadial = 0;
    static constexpr int cxTypeSquareRadial = 1;

    AdventureLight();
    ~AdventureLight() override;
    bool IsOfType(int pCode) override;

    const char* GetName() const { return mName; }
    // A null name is ignored.
    void SetName(const char* pName);
    bool IsEnabled() const { return mIsEnabled; }
    int GetLightType() const { return mLightType; }
    float GetX() const { return mX; }
    float GetY() const { return mY; }
    float GetIntensity() const { return mIntensity; }
    float GetWidth() const { return mWidth; }
    float GetHeight() const { return mHeight; }
    const KestrelColor& GetColor() const { return mColor; }
    bool HasChanged() const { return mHasChanged; }

    void SetPosition(float pX, float pY);
    void SetRadial(float pIntensity);
    void SetSquareRadial(float pWidth, float pHeight, float pIntensity);
    void SetColor(float pRed, float pGreen, float pBlue, float pAlpha);
    void SetColor(const KestrelColor& pColor) { SetColor(pColor.r, pColor.g, pColor.b, pColor.a); }
    bool IsSkipped() const { return mIsSkipped; }

    // The lighting program's arrays hold this many lights; the rest are not lit.
    static constexpr int cxSlots = 128;
    // Sends what changed (everything when forced) into the slot rSlot names and
    // advances it; out of the view (grown by 128, or 32 for square lights) the slot
    // is only marked skipped. Beyond the last slot nothing happens.
    void UploadDataToShader(int& rSlot, float pScale, const TwoDimensionReal& pView, bool pForce);
    bool IsInView(const TwoDimensionReal& pView) const;
    void Enable();
    void Disable();
    unsigned int GetAttachedID() const { return mAttachedID; }
    void AttachToEntity(unsigned int pID) { mAttachedID = pID; mHasChanged = true; }

private:
    bool mIsEnabled = true;
    char* mName = nullptr;
    int mLightType = cxTypeRadial;
    bool mHasChanged = false;
    bool mIsSkipped = false;
    float mX = 0.0f;
    float mY = 0.0f;
    float mIntensity = 16.0f;
    KestrelColor mColor;
    float mWidth = 1.0f;
    float mHeight = 1.0f;
    unsigned int mAttachedID = 0;
};
