// A placement for a non-player character on an adventure map: where it stands,
// how it faces, its sprite and its dialogue script.
#pragma once

struct PositionPackage
{
    static constexpr int cxActorNameLen = 128;
    static constexpr int cxDialogueLen = 256;
    static constexpr int cxSpriteLen = 64;
    // The actor last placed here.
    char mBoundActorName[cxActorNameLen];
    int mX;
    int mY;
    int mDepth;
    // 0 up, 2 right, 4 down, 6 left.
    int mFacing;
    bool mIsEightDirectional;
    bool mIsTwoDirectional;
    // Relative to the adventure root; may hold "[MAPDIR]".
    char mDialogue[cxDialogueLen];
    char mSprite[cxSpriteLen];
    bool mClips;
    bool mAutoWander;
    bool mAutofireDialogue;

    void Initialize()
    {
        mBoundActorName[0] = '\0';
        mX = 0;
        mY = 0;
        mDepth = 0;
        mFacing = 4;
        mIsEightDirectional = false;
        mIsTwoDirectional = false;
        mDialogue[0] = '\0';
        mSprite[0] = '\0';
        mClips = true;
        mAutoWander = false;
        mAutofireDialogue = false;
    }
};
