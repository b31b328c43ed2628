// One map line: its vertices, sides, pegging flags and special, with the 3D-floor
// and plane-alignment fields the special resolves to.
#pragma once

struct UDMFSidedef;

struct UDMFLinedef
{
    static constexpr int cxArgsTotal = 5;

    int mID;
    bool mVerified;
    int mV1;
    int mV2;
    int mSideBack;
    int mSideFront;
    bool mDontPegBottom;
    bool mDontPegTop;
    int mSpecial;
    bool mIs3DFloor;
    int mFloor3DTag;
    int mFloor3DType;
    float mFloor3DAlpha;
    int mPlaneAlignFloor;
    int mPlaneAlignCeiling;
    int mArgs[cxArgsTotal];

    void Initialize();
    // One "key = value;" of a linedef block; empty parts are ignored. False for a key
    // the reader does not know, which the caller reports through its limited reporter:
    // a map may hold thousands.
    bool HandleProperty(const char* pKey, const char* pOperator, const char* pValue);
    // Special 160 makes a 3D-floor control line, 181 aligns planes; false for any
    // other special but 0, which the caller reports likewise.
    bool ResolveSpecials();
    // Every index the line holds lies inside the arrays it names; the result is kept.
    bool Verify(int pVertexCount, int pSidedefCount, const UDMFSidedef* pSidedefs, int pSectorCount);
    bool IsVerified() const { return mVerified; }
};
