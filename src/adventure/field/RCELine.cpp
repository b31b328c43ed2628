// One wall segment of the ray collision engine.
#include "adventure/field/RCELine.h"

#include "core/base/Common.h"

#include <cmath>

// Makes wall segments in raw allocated memory, so Create clears the record first and derives the
// angle last, once both ends are stored.
void RCELine::Initialize()
{
    mX1 = 0.0f;
    mY1 = 0.0f;
    mX2 = 0.0f;
    mY2 = 0.0f;
    mAngle = 0.0f;
    mQueryStamp = 0;
}

void RCELine::RecomputeAngle()
{
    // Direction counts: (0,0) to (16,0) gives 0, the reverse gives pi.
    mAngle = atan2f(mY2 - mY1, mX2 - mX1);
}

RCELine* RCELine::Create(float pX1, float pY1, float pX2, float pY2)
{
    KEST_MEMORY_HERE();
    RCELine* tLine = static_cast<RCELine*>(kestmemoryalloc(sizeof(RCELine)));
    if (!tLine) return nullptr;
    tLine->Initialize();
    tLine->mX1 = pX1;
    tLine->mY1 = pY1;
    tLine->mX2 = pX2;
    tLine->mY2 = pY2;
    tLine->RecomputeAngle();
    return tLine;
}
