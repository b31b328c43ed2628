// One slot of a menu grid: its four neighbours' slot numbers and its position.
#pragma once

struct GridPackage
{
    int mUnused;      // 0 here
    int mLft;         // slot at x - 1
    int mTop;         // slot at y - 1
    int mRgt;         // slot at x + 1
    int mBot;         // slot at y + 1
    float mXPos;
    float mYPos;

    void Initialize();
};
