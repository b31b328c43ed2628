// A floating line of text of the word-card combat (an enemy's time, a bonus
// notice) that stays, fades, rises or sinks over its life. A plain record the
// combat allocates raw and its indicator list frees with free().
#pragma once
#include "core/math/KestrelColor.h"

class BirchFont;

struct IndicatorPack
{
    static constexpr int cxTextLen = 256;
    static constexpr int cxFadeTicks = 15;
    static constexpr float cxRimWidth = 2.0f;
    static constexpr float cxRimCopies = 8.0f;
    // Motions.
    static constexpr int cxMotionNone = 0;
    static constexpr int cxMotionFade = 1;
    static constexpr int cxMotionFloat = 2;
    static constexpr int cxMotionFloatFade = 3;

    KestrelColor mColor;
    BirchFont* rFont;
    float mX;
    float mY;
    int mFlags;
    float mSize;
    char mText[cxTextLen];
    int mTick;
    int mLength;
    int mMotion;
    float mFloatDistance;
    // The enemy an amount stands beside, which takes it away when it goes; none for the
    // other notices.
    const void* rOwner;

    void Initialize();
    void SetColor(const KestrelColor& pColor) { mColor = pColor; }
    void SetColor(float pRed, float pGreen, float pBlue, float pAlpha);
    void SetFont(BirchFont* pFont) { rFont = pFont; }
    void SetPosition(float pX, float pY);
    void SetFlags(int pFlags) { mFlags = pFlags; }
    void SetSize(float pSize);
    // At most 255 characters are kept.
    void SetString(const char* pText);
    void SetCurTimer(int pTick);
    void SetMaxTimer(int pLength);
    void SetUpdateNone();
    void SetUpdateFade();
    void SetUpdateFloat(float pDistance);
    void SetUpdateFloatFadeout(float pDistance);
    void Update();
    bool IsComplete() const { return mTick >= mLength; }

    // Where and how opaque the text stands at its current tick; drawing-free.
    void ComputeDrawState(float& rY, float& rAlpha) const;
    void Render();
    // The dark rim drawn all round a text, cxRimWidth out, before the text itself.
    static void DrawRim(BirchFont* pFont, float pX, float pY, int pFlags, float pSize, const char* pText, float pAlpha);
};
