// One animated tile sequence of the automap: a frame counter that walks a row of
// the tileset and wraps to the next row.
#pragma once

struct TilesetAnimation
{
    int mTimer;
    int mTicksPerFrame;
    int mStartX;
    int mStartY;
    int mFrameCount;
    int mEndX;
    int mCurrentX;
    int mCurrentY;
    int mFrameIndex;

    void Initialize();
    // One tick. The frame count is tested only when a row ends, so a sequence may
    // run past it to the end of its row; animated maps are drawn with that in mind.
    void Advance();
};
