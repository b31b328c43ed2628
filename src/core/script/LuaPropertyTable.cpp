// The shared property matcher. Lookups hash the name (letters folded unless the
// table is case-sensitive) so that a table of a hundred properties costs about as
// much as a table of one.
#include "core/script/LuaPropertyTable.h"

#include "core/script/LuaManager.h"

#include <cstring>

namespace {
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

LuaPropertyTable& LuaPropertyTable::SetCaseSensitive(bool pFlag)
{
    mCaseSensitive = pFlag;
    // The stored hashes and keys depend on the flag, so they are rebuilt; old folded hashes would
    // not agree with the exact hashes of later lookups. The rebuild also empties the lookup cache.
    BuildIndex();
    return *this;
}

LuaPropertyTable& LuaPropertyTable::SetMissHandler(MissHandler pHandler)
{
    mMissHandler = pHandler;
    return *this;
}

uint32_t LuaPropertyTable::HashOf(const char* pText, size_t pLength) const
{
    // Length and up to eight bytes from each end, with letters folded by their
    // case bit. Cheap rather than perfect: rows are still compared whole.
    uint64_t tHead = 0;
    uint64_t tTail = 0;
    // A name shorter than eight bytes fills both words with the same bytes, and the unused bytes
    // stay zero; from eight to fifteen the two ends overlap. Reading exactly tTake bytes keeps the
    // copies inside the text.
    const size_t tTake = pLength < 8 ? pLength : 8;
    memcpy(&tHead, pText, tTake);
    memcpy(&tTail, pText + pLength - tTake, tTake);
    if (!mCaseSensitive) {
        // Setting bit 0x20 also merges some non-letters, such as '[' (0x5B) with '{' (0x7B). That
        // only costs an extra comparison, because NameMatches folds letters alone.
        tHead |= 0x2020202020202020ull;
        tTail |= 0x2020202020202020ull;
    }
    // Every input bit reaches the low bits that pick the bucket.
    uint64_t tMix = tHead ^ ((tTail << 31) | (tTail >> 33)) ^ (pLength * 0x9E3779B97F4A7C15ull);
    tMix ^= tMix >> 33;
    tMix *= 0xFF51AFD7ED558CCDull;
    tMix ^= tMix >> 33;
    tMix *= 0xC4CEB9FE1A85EC53ull;
    tMix ^= tMix >> 33;
    return static_cast<uint32_t>(tMix);
}

bool LuaPropertyTable::NameMatches(size_t pRow, const char* pText, size_t pLength) const
{
    // Equal lengths come first, since both comparisons below read pLength bytes of the stored key.
    // That key was folded by BuildIndex, so only the caller's text needs folding here.
    if (mRowLengths[pRow] != pLength) return false;
    const char* tKey = mRowKeys[pRow].data();
    if (mCaseSensitive) return memcmp(tKey, pText, pLength) == 0;
    for (size_t i = 0; i < pLength; i++) {
        if (static_cast<unsigned char>(tKey[i]) != FoldCase(static_cast<unsigned char>(pText[i]))) return false;
    }
    return true;
}

void LuaPropertyTable::BuildIndex()
{
    uint32_t tBucketCount = 8;
    while (tBucketCount < mRows.size() * 2) tBucketCount *= 2;
    // The count is a power of two and at least twice the number of rows: 100 rows give 256 buckets
    // and the mask 255. At least half stay empty, so each probe loop meets an empty bucket and
    // ends.
    mBuckets.assign(tBucketCount, 0);
    mBucketMask = tBucketCount - 1;
    mRowHashes.assign(mRows.size(), 0);
    mRowLengths.assign(mRows.size(), 0);
    mRowKeys.assign(mRows.size(), std::string());
    for (CacheSlot& tSlot : mCache) tSlot = CacheSlot();

    // Rows go in in table order, so probing meets rows of one name in that order.
    for (size_t i = 0; i < mRows.size(); i++) {
        // A row without a name keeps its place in mRows but gets no bucket, so no lookup can reach
        // it.
        if (!mRows[i].mName) continue;
        mRowLengths[i] = strlen(mRows[i].mName);
        mRowKeys[i] = mRows[i].mName;
        if (!mCaseSensitive) {
            for (char& tChar : mRowKeys[i]) tChar = static_cast<char>(FoldCase(static_cast<unsigned char>(tChar)));
        }
        mRowHashes[i] = HashOf(mRows[i].mName, mRowLengths[i]);
        uint32_t tBucket = mRowHashes[i] & mBucketMask;
        while (mBuckets[tBucket] != 0) tBucket = (tBucket + 1) & mBucketMask;
        mBuckets[tBucket] = static_cast<uint32_t>(i + 1);
    }
}

const LuaPropertyTable::Row* LuaPropertyTable::FindWithLength(const char* pProperty, size_t pLength, int pArgs) const
{
    const uint32_t tHash = HashOf(pProperty, pLength);
    for (uint32_t tBucket = tHash & mBucketMask; mBuckets[tBucket] != 0; tBucket = (tBucket + 1) & mBucketMask) {
        const uint32_t tRow = mBuckets[tBucket] - 1;
        if (mRowHashes[tRow] != tHash) continue;
        const Row& tCandidate = mRows[tRow];
        // Because the first fit wins, a minimum row hides later rows of its name: with { "Set", 2,
        // at least } before { "Set", 3 }, three arguments run the first.
        const bool tCountFits = tCandidate.mAtLeast ? pArgs >= tCandidate.mArgs : pArgs == tCandidate.mArgs;
        if (tCountFits && NameMatches(tRow, pProperty, pLength)) return &tCandidate;
    }
    return nullptr;
}

bool LuaPropertyTable::HasNameWithLength(const char* pProperty, size_t pLength) const
{
    const uint32_t tHash = HashOf(pProperty, pLength);
    for (uint32_t tBucket = tHash & mBucketMask; mBuckets[tBucket] != 0; tBucket = (tBucket + 1) & mBucketMask) {
        const uint32_t tRow = mBuckets[tBucket] - 1;
        if (mRowHashes[tRow] == tHash && NameMatches(tRow, pProperty, pLength)) return true;
    }
    return false;
}

const LuaPropertyTable::Row* LuaPropertyTable::Find(const char* pProperty, int pArgs) const
{
    if (!pProperty) return nullptr;
    return FindWithLength(pProperty, strlen(pProperty), pArgs);
}

bool LuaPropertyTable::HasName(const char* pProperty) const
{
    if (!pProperty) return false;
    return HasNameWithLength(pProperty, strlen(pProperty));
}

int LuaPropertyTable::Dispatch(lua_State* pLuaState, void* pSubject) const
{
    if (!pLuaState) return 0;
    const int tArgs = lua_gettop(pLuaState);
    const int tNameType = tArgs >= 1 ? lua_type(pLuaState, 1) : LUA_TNONE;
    // A number is accepted as a name because lua_tolstring turns it into text, in place on the
    // stack.
    if (tNameType != LUA_TSTRING && tNameType != LUA_TNUMBER) return LuaArgError(mFunction);
    size_t tLength = 0;
    const char* tProperty = lua_tolstring(pLuaState, 1, &tLength);
    if (!tProperty) return LuaArgError(mFunction);

    const Row* tRow = nullptr;
    // The low four address bits are dropped and the next four choose one of 16 slots, so 0x1230
    // goes to slot 3. The mask works only while cxCacheSlots is a power of two.
    CacheSlot& tSlot = mCache[(reinterpret_cast<uintptr_t>(tProperty) >> 4) & (cxCacheSlots - 1)];
    if (tSlot.mPointer == tProperty && tSlot.mLength == tLength && tSlot.mArgs == tArgs &&
        !memcmp(tSlot.mText, tProperty, tLength)) {
        tRow = &mRows[static_cast<size_t>(tSlot.mRow)];
    } else if (memchr(tProperty, '\0', tLength) == nullptr) {
        // A name with a zero byte inside it matches no row (rows are C strings).
        tRow = FindWithLength(tProperty, tLength, tArgs);
        // Names longer than the slot's 40 bytes are looked up afresh each time, which also keeps
        // the memcmp above within mText. Misses are not remembered.
        if (tRow && tLength <= cxCachedNameLen) {
            tSlot.mPointer = tProperty;
            tSlot.mLength = tLength;
            tSlot.mArgs = tArgs;
            tSlot.mRow = static_cast<int>(tRow - mRows.data());
            memcpy(tSlot.mText, tProperty, tLength);
        }
    }
    // A matching row with no handler counts as handled and pushes nothing.
    if (tRow) return tRow->mHandler ? tRow->mHandler(pLuaState, pSubject) : 0;

    if (mMissHandler) return mMissHandler(pLuaState, mFunction, tProperty, tArgs);
    if (mReport == cxReportNoMatch && !HasNameWithLength(tProperty, tLength)) return LuaPropertyNoMatchError(mFunction, tProperty);
    return LuaPropertyError(mFunction, tProperty, tArgs);
}
