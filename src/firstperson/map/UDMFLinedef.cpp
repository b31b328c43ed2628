// A map line: defaults, the keys of a linedef block, special resolution and the
// index check every later stage can rely on.
#include "firstperson/map/UDMFLinedef.h"

#include "firstperson/map/UDMFSidedef.h"
#include "firstperson/map/UDMFValues.h"

#include <strings.h>

// Carries a line through its stages: Initialize sets defaults, HandleProperty fills fields one key
// at a time, ResolveSpecials translates the special and its arguments, and Verify checks the
// indices. ResolveSpecials reads mSpecial and mArgs, so all keys must be in before it runs. The -1
// defaults make a line that never got its vertices or front side fail Verify.
void UDMFLinedef::Initialize()
{
    mID = 0;
    mVerified = false;
    mV1 = -1;
    mV2 = -1;
    mSideBack = -1;
    mSideFront = -1;
    mDontPegBottom = false;
    mDontPegTop = false;
    mSpecial = 0;
    mIs3DFloor = false;
    mFloor3DTag = -1;
    mFloor3DType = 0;
    mFloor3DAlpha = 1.0f;
    mPlaneAlignFloor = 0;
    mPlaneAlignCeiling = 0;
    for (int& rArg : mArgs) rArg = 0;
}

bool UDMFLinedef::HandleProperty(const char* pKey, const char* pOperator, const char* pValue)
{
    if (!pKey || !pOperator || !pValue || !pKey[0] || !pOperator[0] || !pValue[0]) return true;

    struct IntKey
    {
        const char* mName;
        int UDMFLinedef::*mField;
    };
    // Member pointers let these keys share one conversion, which clamps to the int range.
    static const IntKey cxIntKeys[] = {
        {"id", &UDMFLinedef::mID},           {"v1", &UDMFLinedef::mV1},
        {"v2", &UDMFLinedef::mV2},           {"sidefront", &UDMFLinedef::mSideFront},
        {"sideback", &UDMFLinedef::mSideBack}, {"special", &UDMFLinedef::mSpecial},
    };
    for (const IntKey& rKey : cxIntKeys) {
        if (UDMFSameKey(pKey, rKey.mName)) {
            this->*rKey.mField = UDMFToInt(pValue);
            return true;
        }
    }
    // A bare "arg" has its terminator at index 3, fails the digit test and never reads index 4.
    // "ARG3" writes mArgs[3].
    if (!strncasecmp(pKey, "arg", 3)) {
        // Only arg0 to arg4 exist; other arg keys (arg5, arg0str) are silently passed over.
        if (pKey[3] >= '0' && pKey[3] <= '4' && pKey[4] == '\0') mArgs[pKey[3] - '0'] = UDMFToInt(pValue);
        return true;
    }
    // The flags are set by being named, whatever their value: "dontpegtop = false;" sets it.
    if (UDMFSameKey(pKey, "dontpegtop")) {
        mDontPegTop = true;
        return true;
    }
    if (UDMFSameKey(pKey, "dontpegbottom")) {
        mDontPegBottom = true;
        return true;
    }
    // Recognised but not stored, so the caller does not count them as unknown.
    return UDMFSameKey(pKey, "twosided") || UDMFSameKey(pKey, "blocking");
}

bool UDMFLinedef::ResolveSpecials()
{
    if (mSpecial == 0) return true;
    if (mSpecial == 160) {
        mIs3DFloor = true;
        mFloor3DTag = mArgs[0];
        mFloor3DType = mArgs[1];
        mFloor3DAlpha = 1.0f;
        return true;
    }
    if (mSpecial == 181) {
        // Values other than 1 and 2 leave the default 0: arguments 1 and 3 give floor 1, ceiling
        // 0.
        if (mArgs[0] == 1 || mArgs[0] == 2) mPlaneAlignFloor = mArgs[0];
        if (mArgs[1] == 1 || mArgs[1] == 2) mPlaneAlignCeiling = mArgs[1];
        return true;
    }
    return false;
}

bool UDMFLinedef::Verify(int pVertexCount, int pSidedefCount, const UDMFSidedef* pSidedefs, int pSectorCount)
{
    // Cleared first, so a line that fails a second check does not keep an earlier pass.
    mVerified = false;
    if (!pSidedefs) return false;
    if (mV1 < 0 || mV1 >= pVertexCount || mV2 < 0 || mV2 >= pVertexCount) return false;
    if (mSideFront < 0 || mSideFront >= pSidedefCount) return false;
    // Only the upper bound is tested, because a negative back side means the line has none.
    if (mSideBack >= pSidedefCount) return false;
    // Reading the side is possible only after its index passed the range check above.
    const int tFrontSector = pSidedefs[mSideFront].mSector;
    if (tFrontSector < 0 || tFrontSector >= pSectorCount) return false;
    if (mSideBack >= 0) {
        const int tBackSector = pSidedefs[mSideBack].mSector;
        if (tBackSector < 0 || tBackSector >= pSectorCount) return false;
    }
    mVerified = true;
    return true;
}
