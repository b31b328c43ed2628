// An examinable zone of an adventure map, possibly leading to another map; chargers
// use only its rectangle.
#pragma once

struct ExaminePackage
{
    static constexpr int cxNameLen = 80;
    int mX;
    int mY;
    int mW;
    int mH;
    // Answers only when the player stands at or below its bottom edge.
    bool mIsNotNorth;
    bool mIsTransition;
    char mTransitionRoom[cxNameLen];
    // Handed to the transition as its post-execution text.
    char mTransitionLocation[cxNameLen];
    // Played when it fires, unless "Null".
    char mTransitionSound[cxNameLen];

    void Initialize()
    {
        mX = -100;
        mY = -100;
        mW = 1;
        mH = 1;
        mIsNotNorth = false;
        mIsTransition = false;
        mTransitionRoom[0] = '\0';
        mTransitionLocation[0] = '\0';
        mTransitionSound[0] = '\0';
    }
};
