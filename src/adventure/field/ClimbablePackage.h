// A ladder or rope of an adventure map: a zone whose halves use two collision depths.
#pragma once

struct ClimbablePackage
{
    int mX;
    int mY;
    int mW;
    int mH;
    // True draws a ladder, false a rope.
    bool mIsLadder;
    // Extended; an inactive one blocks the tile at its top-left corner for entities.
    bool mIsActive;
    int mLowerDepth;
    int mUpperDepth;

    void Initialize()
    {
        mX = 0;
        mY = 0;
        mW = 1;
        mH = 1;
        mIsLadder = false;
        mIsActive = false;
        mLowerDepth = 0;
        mUpperDepth = 0;
    }
};
