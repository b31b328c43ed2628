// The shared property matcher. Lookups hash the name (folded to lower case
// unless the table is case-sensitive) so that a table of a hundred properties
// costs about as much as a table of one.
#include "core/LuaPropertyTable.h"

#include "core/LuaManager.h"

#include <cstring>
#include <strings.h>

namespace {
// Folds ASCII letters only, so 'A' (65) becomes 'a' (97).
inline unsigned char FoldCase(unsigned char pCharacter)
{
    return (pCharacter >= 'A' && pCharacter <= 'Z') ? static_cast<unsigned char>(pCharacter + 32) : pCharacter;
}
} // namespace

LuaPropertyTable::LuaPropertyTable(const char* pFunction, std::initializer_list<Row> pRows, MissReport pReport)
    : mFunction(pFunction), mRows(pRows), mReport(pReport)
{
    BuildIndex();
}

LuaPropertyTable::LuaPropertyTable(const char* pFunction, const std::vector<Row>& pRows, MissReport pReport)
    : mFunction(pFunction), mRows(pRows), mReport(pReport)
{
    BuildIndex();
}

// The stored hashes depend on case folding, so a change of the flag has to rebuild the index.
// Returns the table itself so that calls can be chained.
LuaPropertyTable& LuaPropertyTable::SetCaseSensitive(bool pFlag)
{
    mCaseSensitive = pFlag;
    BuildIndex();
    return *this;
}

LuaPropertyTable& LuaPropertyTable::SetMissHandler(MissHandler pHandler)
{
    mMissHandler = pHandler;
    return *this;
}

// Names that NamesMatch treats as equal have to hash alike, which is why both follow
// mCaseSensitive. pText must not be null.
uint32_t LuaPropertyTable::HashOf(const char* pText) const
{
    // FNV-1a over the (folded) bytes.
    uint32_t tHash = 2166136261u;
    for (const unsigned char* tByte = reinterpret_cast<const unsigned char*>(pText); *tByte; tByte++) {
        tHash ^= mCaseSensitive ? *tByte : FoldCase(*tByte);
        tHash *= 16777619u;
    }
    return tHash;
}

bool LuaPropertyTable::NamesMatch(const char* pA, const char* pB) const
{
    return mCaseSensitive ? strcmp(pA, pB) == 0 : strcasecmp(pA, pB) == 0;
}

void LuaPropertyTable::BuildIndex()
{
    // The bucket count is a power of two, so a mask can replace a modulo, and at least twice the
    // row count, so free buckets remain to end each probe. Five rows give 16 buckets, a hundred
    // give 256.
    uint32_t tBucketCount = 8;
    while (tBucketCount < mRows.size() * 2) tBucketCount *= 2;
    mBuckets.assign(tBucketCount, 0);
    mBucketMask = tBucketCount - 1;
    mRowHashes.assign(mRows.size(), 0);

    // Rows go in in table order, so probing meets rows of one name in that order.
    for (size_t i = 0; i < mRows.size(); i++) {
        if (!mRows[i].mName) continue;
        mRowHashes[i] = HashOf(mRows[i].mName);
        uint32_t tBucket = mRowHashes[i] & mBucketMask;
        while (mBuckets[tBucket] != 0) tBucket = (tBucket + 1) & mBucketMask;
        // Zero marks a free bucket, so the row index is stored plus one.
        mBuckets[tBucket] = static_cast<uint32_t>(i + 1);
    }
}

// Probes from the name's home bucket until a free one. A name may have several rows for different
// argument counts; the first in table order whose count fits wins, so an early mAtLeast row hides
// later rows of that name that it also covers.
const LuaPropertyTable::Row* LuaPropertyTable::Find(const char* pProperty, int pArgs) const
{
    if (!pProperty) return nullptr;
    const uint32_t tHash = HashOf(pProperty);
    for (uint32_t tBucket = tHash & mBucketMask; mBuckets[tBucket] != 0; tBucket = (tBucket + 1) & mBucketMask) {
        const uint32_t tRow = mBuckets[tBucket] - 1;
        if (mRowHashes[tRow] != tHash) continue;
        const Row& tCandidate = mRows[tRow];
        const bool tCountFits = tCandidate.mAtLeast ? pArgs >= tCandidate.mArgs : pArgs == tCandidate.mArgs;
        if (tCountFits && NamesMatch(tCandidate.mName, pProperty)) return &tCandidate;
    }
    return nullptr;
}

// Ignores argument counts, which lets Dispatch tell an unknown name from a known one called with
// the wrong number of arguments.
bool LuaPropertyTable::HasName(const char* pProperty) const
{
    if (!pProperty) return false;
    const uint32_t tHash = HashOf(pProperty);
    for (uint32_t tBucket = tHash & mBucketMask; mBuckets[tBucket] != 0; tBucket = (tBucket + 1) & mBucketMask) {
        const uint32_t tRow = mBuckets[tBucket] - 1;
        if (mRowHashes[tRow] == tHash && NamesMatch(mRows[tRow].mName, pProperty)) return true;
    }
    return false;
}

int LuaPropertyTable::Dispatch(lua_State* pLuaState, void* pSubject) const
{
    if (!pLuaState) return 0;
    // The count includes the property name itself, so a row's mArgs must include it as well.
    const int tArgs = lua_gettop(pLuaState);
    const char* tProperty = tArgs >= 1 ? LuaArgString(pLuaState, 1) : nullptr;
    if (!tProperty) return LuaArgError(mFunction);

    const Row* tRow = Find(tProperty, tArgs);
    // A matching row without a handler returns 0 and is not treated as a miss.
    if (tRow) return tRow->mHandler ? tRow->mHandler(pLuaState, pSubject) : 0;

    // A miss handler replaces both standard reports, whatever mReport says.
    if (mMissHandler) return mMissHandler(pLuaState, mFunction, tProperty, tArgs);
    if (mReport == cxReportNoMatch && !HasName(tProperty)) return LuaPropertyNoMatchError(mFunction, tProperty);
    return LuaPropertyError(mFunction, tProperty, tArgs);
}
