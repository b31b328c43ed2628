// An investigation object's record: zeroed start and its deleter.
#include "novel/investigation/InvestigationObjectPack.h"

void InvestigationObjectPack::Initialize()
{
    rImage = nullptr;
    mTexLft = 0.0f;
    mTexTop = 0.0f;
    mTexRgt = 1.0f;
    mTexBot = 1.0f;
    mHitbox = TwoDimensionReal();
    mScript[0] = '\0';
    mArgument[0] = '\0';
}

void InvestigationObjectPack::DeleteThis(void* pPack)
{
    delete static_cast<InvestigationObjectPack*>(pPack);
}
