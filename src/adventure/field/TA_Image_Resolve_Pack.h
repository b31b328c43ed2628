// The image paths a tile-map actor could not resolve when it was built, kept so that
// a later pass can look them up again once their images are loaded.
#pragma once

class BirchLinkedList;

struct TA_Image_Resolve_Pack
{
    static constexpr int cxFacings = 8;
    static constexpr int cxFrames = 4;
    static constexpr int cxPathLen = 80;

    char mMovePaths[cxFacings][cxFrames][cxPathLen];
    char mRunPaths[cxFacings][cxFrames][cxPathLen];
    // Special-frame name to an owned copy of its path (freed with free).
    BirchLinkedList* mSpecialFramePaths;

    void Initialize();
    void Delete();
};
