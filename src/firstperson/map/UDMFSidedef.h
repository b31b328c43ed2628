// One side of a map line: its three texture names, offsets and the sector it faces.
#pragma once

struct UDMFSidedef
{
    int mOffsetX;
    int mOffsetY;
    // Eight characters and a terminator; "-" means no texture.
    char mTextureTop[9];
    char mTextureMiddle[9];
    char mTextureBottom[9];
    int mSector;
    int mOffsetXBottom;
    int mOffsetYBottom;
    int mOffsetXMiddle;
    int mOffsetYMiddle;
    int mOffsetXTop;
    int mOffsetYTop;

    void Initialize();
};
