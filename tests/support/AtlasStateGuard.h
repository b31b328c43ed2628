// Saves the texture atlas's placement cursor and the notes of its last placement,
// which every image put into an atlas moves, and puts them back at the end of a
// scope. The atlas under construction itself is the test's to finish.
#pragma once
#include "present/images/BirchBitmap.h"
#include "support/ValueGuard.h"

namespace ktest {

class AtlasStateGuard
{
public:
    AtlasStateGuard() = default;
    AtlasStateGuard(const AtlasStateGuard&) = delete;
    AtlasStateGuard& operator=(const AtlasStateGuard&) = delete;

private:
    ValueGuard<int> mCurrentX{BirchBitmap::xAtlasCurrentX};
    ValueGuard<int> mCurrentY{BirchBitmap::xAtlasCurrentY};
    ValueGuard<int> mTallest{BirchBitmap::xAtlasCurrentTallest};
    ValueGuard<int> mDataLen{BirchBitmap::xAtlasDataLen};
    ValueGuard<int> mStride{BirchBitmap::xAtlasStride};
    ValueGuard<float> mLastLft{BirchBitmap::xLastAtlasLft};
    ValueGuard<float> mLastTop{BirchBitmap::xLastAtlasTop};
    ValueGuard<float> mLastRgt{BirchBitmap::xLastAtlasRgt};
    ValueGuard<float> mLastBot{BirchBitmap::xLastAtlasBot};
};

} // namespace ktest
