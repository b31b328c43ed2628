// Room and tile-layer records of the text level's map.
#include "textadv/map/AutomapPack.h"

#include "core/base/BirchLinkedList.h"

#include <cstdlib>
#include <cstring>

// Prepares map records in memory the caller has allocated, and releases a room together with its
// two lists, whose entries are freed only where the list owns them.
void CopyCut(char* pTarget, int pSize, const char* pSource)
{
    if (!pTarget || pSize < 1) return;
    pTarget[0] = '\0';
    if (!pSource) return;
    strncpy(pTarget, pSource, pSize - 1);
    pTarget[pSize - 1] = '\0';
}

void AutomapPackTilemapLayer::Initialize()
{
    // Must come first, as it wipes the whole record; the lines below set only what must not be
    // zero.
    memset(this, 0, sizeof(*this));
    mMoveTimer = 1;
    mMoveDuration = 1;
    mAlpha = 1.0f;
    mTexRgt = 1.0f;
    mTexBot = 1.0f;
    mHostileTexRgt = 1.0f;
    mHostileTexBot = 1.0f;
}

void AutomapPack::Initialize(const char* pName)
{
    memset(this, 0, sizeof(*this));
    CopyCut(mName, cxNameLen, pName);
    CopyCut(mIdentity, cxNameLen, "No Identity");
    // 15 is the end of a fade, so a new room starts with none running.
    mShapeTimer = 15;
    mCornerTimer = 15;
    mPrevShapeTimer = 15;
    mPrevCornerTimer = 15;
    mAnimationPhase = rand() % 100;
    mIndicators = new BirchLinkedList(true);
    mAnimations = new BirchLinkedList(false);
    mSouthIndicatorColumn = -1;
    mSouthIndicatorRow = -1;
    mEastIndicatorColumn = -1;
    mEastIndicatorRow = -1;
    CopyCut(mStrangerGroup, cxNameLen, "Null");
}

void AutomapPack::DeleteThis(void* pPack)
{
    AutomapPack* rPack = static_cast<AutomapPack*>(pPack);
    if (!rPack) return;
    delete rPack->mIndicators;
    delete rPack->mAnimations;
    free(rPack);
}
