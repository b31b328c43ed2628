// One timed arrow of the dance: when it is due, which move it asks for, and its
// fade once a press was judged against it.
#pragma once

class BirchBitmap;

struct KPopInstruction
{
    int mTime;
    int mMove;
    bool mIsJudged;
    float mLastX;
    int mFadeAge;
    BirchBitmap* rArrowImage;

    void Initialize();
};
