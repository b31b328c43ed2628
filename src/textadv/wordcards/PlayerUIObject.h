// One heart or shield token of the word-card combat's player: it slides to its
// place in its row, or jumps and falls off the screen when lost. A plain record
// the combat allocates raw and its token lists free with free().
#pragma once
#include <cstdint>

class BirchBitmap;

struct PlayerUIObject
{
    static constexpr float cxSlideStep = 15.0f;
    static constexpr int cxSlideExtraTicks = 5;
    static constexpr float cxGravity = 0.625f;

    int mAge;
    // The elements a shield carries; 0 for hearts.
    uint8_t mElements;
    BirchBitmap* rImage;
    float mX;
    float mY;
    int mSlideTick;
    int mSlideLength;
    float mSlideStartX;
    float mSlideStartY;
    float mSlideTargetX;
    float mSlideTargetY;
    bool mIsFalling;
    float mFallSpeedX;
    float mFallSpeedY;

    void Initialize();
    void MoveToInstant(float pX, float pY);
    void MoveToSlide(float pX, float pY);
    void MoveGravity();
    void Update();
    bool IsSliding() const { return mSlideTick < mSlideLength; }
    // Element bits set among the six; the lowest are lost first.
    int ComputeValue() const;
};
