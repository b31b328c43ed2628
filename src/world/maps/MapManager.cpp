// The active level and the clip queries of sub-pixel movement.
#include "world/maps/MapManager.h"

#include "core/base/Global.h"
#include "core/base/MemoryManager.h"
#include "core/data/DataLibrary.h"
#include "core/math/ThreeDimensionReal.h"
#include "world/maps/RootLevel.h"

#include <algorithm>


// Owns the active level and answers whether pixels around a moving box are solid. Box queries
// truncate the edges to whole pixels and walk a row or column through CanMoveToV or CanMoveToH,
// which ask the level pixel by pixel. Without a level nothing clips, so every move is free and
// nothing touches ground. Replaced levels go through Dispose, which defers deletion while they may
// still be in use.
int MapManager::xIncrementor = 1;

MapManager::~MapManager()
{
    delete mActiveLevel;
    DestroyScreenParts();
}

MapManager* MapManager::Fetch()
{
    return Global::Shared()->gMapManager;
}

// The new level is installed before the old one is disposed of, so a lookup made during that
// deletion finds the new level. Passing null just drops the current one.
RootLevel* MapManager::ReceiveLevel(RootLevel* pLevel)
{
    if (pLevel == mActiveLevel) return pLevel;
    RootLevel* tPrevious = mActiveLevel;
    mActiveLevel = pLevel;
    Dispose(tPrevious);
    return pLevel;
}

// Ownership passes to the caller; nothing is deleted here.
RootLevel* MapManager::LiberateLevel()
{
    RootLevel* tLevel = mActiveLevel;
    mActiveLevel = nullptr;
    return tLevel;
}

const char* MapManager::GetMapName() const
{
    return mActiveLevel ? mActiveLevel->GetName() : nullptr;
}

// Compares addresses only and never reads through the pointer.
bool MapManager::MayBeRunning(const void* pObject) const
{
    if (!pObject) return false;
    if (std::find(mRunning.begin(), mRunning.end(), pObject) != mRunning.end()) return true;
    const DataLibrary* rLibrary = DataLibrary::Fetch();
    return rLibrary && rLibrary->IsOnActiveStack(static_cast<const RootObject*>(pObject));
}

void MapManager::Dispose(RootObject* pObject)
{
    if (!pObject) return;
    if (MayBeRunning(pObject)) {
        MemoryManager::AddGarbage(pObject, RootObject::DeleteThis);
        return;
    }
    delete pObject;
}

int MapManager::SpanStep()
{
    return xIncrementor < 1 ? 1 : xIncrementor;
}

bool MapManager::GetClipAt(int pX, int pY, int pZ)
{
    if (!mActiveLevel) return false;
    return mActiveLevel->GetClipAt(static_cast<float>(pX), static_cast<float>(pY), static_cast<float>(pZ));
}

bool MapManager::GetClipAt(int pX, int pY)
{
    return GetClipAt(pX, pY, 0);
}

bool MapManager::CanMoveToH(int pX, int pY0, int pY1)
{
    const int tStep = SpanStep();
    // The wide counter keeps the last addition from overflowing when pY1 is near the integer
    // limit. With a step of 3, a span from 10 to 14 tests 10 and 13; an empty span counts as free.
    for (long long y = pY0; y < pY1; y += tStep)
        if (GetClipAt(pX, static_cast<int>(y))) return false;
    return true;
}

bool MapManager::CanMoveToV(int pY, int pX0, int pX1)
{
    const int tStep = SpanStep();
    for (long long x = pX0; x < pX1; x += tStep)
        if (GetClipAt(static_cast<int>(x), pY)) return false;
    return true;
}

bool MapManager::IsTouchingGround(int pY, int pX0, int pX1)
{
    return !CanMoveToV(pY, pX0, pX1);
}

bool MapManager::IsTouchingGround(const ThreeDimensionReal& pBox)
{
    return IsTouchingGround(TruncateToPixel(pBox.mBot), TruncateToPixel(pBox.mLft), TruncateToPixel(pBox.mRgt));
}

bool MapManager::IsLftBlocked(const ThreeDimensionReal& pBox)
{
    // A left edge of 16.9 truncates to 16, so column 15 is tested.
    return !CanMoveToH(TruncateToPixel(pBox.mLft) - 1, TruncateToPixel(pBox.mTop), TruncateToPixel(pBox.mBot));
}

bool MapManager::IsRgtBlocked(const ThreeDimensionReal& pBox)
{
    // No offset is needed because the right edge is exclusive: a box from 16 to 24 covers columns
    // 16 to 23, and 24 is already its neighbour.
    return !CanMoveToH(TruncateToPixel(pBox.mRgt), TruncateToPixel(pBox.mTop), TruncateToPixel(pBox.mBot));
}

bool MapManager::IsTopBlocked(const ThreeDimensionReal& pBox)
{
    return !CanMoveToV(TruncateToPixel(pBox.mTop) - 1, TruncateToPixel(pBox.mLft), TruncateToPixel(pBox.mRgt));
}

bool MapManager::IsBotBlocked(const ThreeDimensionReal& pBox)
{
    return !CanMoveToV(TruncateToPixel(pBox.mBot), TruncateToPixel(pBox.mLft), TruncateToPixel(pBox.mRgt));
}
