// Door, chest and switch records of an adventure map.
#include "adventure/field/DoorPackage.h"

#include <cstdlib>

// Makes and frees the records of doors, chests and switches. Create uses malloc, which runs no
// constructor, so Initialize must set every field before the record is used. DeleteThis frees the
// four owned texts, where null is fine, and leaves both images alone.
void DoorPackage::Initialize()
{
    mX = -100;
    mY = -100;
    mDepth = 0;
    mIsWide = false;
    mIsOpened = false;
    mIsScriptLocked = false;
    mExamineScript = nullptr;
    mLevelTransition = nullptr;
    mLevelTransitionExit = nullptr;
    mIsAutomatic = false;
    mIsSpaceDoorEW = false;
    mContents = nullptr;
    rOpenImage = nullptr;
    rClosedImage = nullptr;
    mLineSlot = -1;
}

void DoorPackage::DeleteThis(void* pPack)
{
    DoorPackage* rPack = static_cast<DoorPackage*>(pPack);
    if (!rPack) return;
    free(rPack->mContents);
    free(rPack->mExamineScript);
    free(rPack->mLevelTransition);
    free(rPack->mLevelTransitionExit);
    free(rPack);
}

DoorPackage* DoorPackage::Create()
{
    DoorPackage* nPack = static_cast<DoorPackage*>(malloc(sizeof(DoorPackage)));
    if (nPack) nPack->Initialize();
    return nPack;
}
