// One typed letter flying from its place in a word to the centre of the ring.
#pragma once

struct FlyingLetterPack
{
    float mStartX;
    float mStartY;
    float mEndX;
    float mEndY;
    // Counts up from 0; the letter is gone once it reaches the duration.
    int mTimer;
    int mDuration;
    char mLetter;

    void Initialize();
};
