// Defaults of a map side.
#include "firstperson/map/UDMFSidedef.h"

#include "firstperson/map/UDMFValues.h"

// Leaves the sector at -1, so a line using a side that never got a sector fails
// UDMFLinedef::Verify.
void UDMFSidedef::Initialize()
{
    mOffsetX = 0;
    mOffsetY = 0;
    UDMFCopyName(mTextureTop, "-");
    UDMFCopyName(mTextureMiddle, "-");
    UDMFCopyName(mTextureBottom, "-");
    mSector = -1;
    mOffsetXBottom = 0;
    mOffsetYBottom = 0;
    mOffsetXMiddle = 0;
    mOffsetYMiddle = 0;
    mOffsetXTop = 0;
    mOffsetYTop = 0;
}
