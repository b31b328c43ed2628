// The one matcher behind every property-style script function: a table of
// { property name, argument count, handler } rows, a lookup that ignores letter
// case, and the standard errors when nothing fits.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <lua.hpp>
#include <vector>

class LuaPropertyTable
{
public:
    // The subject is whatever the script function acts on (often the active
    // object, already type-checked by the caller); handlers cast it back.
    typedef int (*Handler)(lua_State* pLuaState, void* pSubject);
    // What a failed match reports. The argument counts include the property name.
    typedef int (*MissHandler)(lua_State* pLuaState, const char* pFunction, const char* pProperty, int pArgs);

    struct Row
    {
        const char* mName;   // a string with static storage
        int mArgs;           // total argument count, property name included
        Handler mHandler;
        bool mAtLeast = false; // mArgs is a minimum instead of the exact count
    };

    enum MissReport
    {
        // LuaPropertyError for any name or count that fits no row.
        cxReportPropertyError,
        // LuaPropertyNoMatchError for an unknown name, LuaPropertyError for a
        // known name with a count that fits none of its rows.
        cxReportNoMatch,
    };

    LuaPropertyTable(const char* pFunction, std::initializer_list<Row> pRows, MissReport pReport = cxReportPropertyError);
    LuaPropertyTable(const char* pFunction, const std::vector<Row>& pRows, MissReport pReport = cxReportPropertyError);

    // Names compared with case instead (a few functions keep exact names).
    LuaPropertyTable& SetCaseSensitive(bool pFlag);
    // Replaces the standard miss report (functions with messages of their own).
    LuaPropertyTable& SetMissHandler(MissHandler pHandler);

    // Reads the property name from argument 1 and runs the matching row with
    // the subject. No argument, or a name that is not text: LuaArgError. No
    // matching row: the miss report. Returns the number of results pushed.
    int Dispatch(lua_State* pLuaState, void* pSubject) const;

    // The first row, in table order, that fits the name and total count; null when none.
    const Row* Find(const char* pProperty, int pArgs) const;
    // Whether any row carries the name.
    bool HasName(const char* pProperty) const;

    const char* GetFunctionName() const { return mFunction; }
    int GetRowCount() const { return static_cast<int>(mRows.size()); }

private:
    uint32_t HashOf(const char* pText, size_t pLength) const;
    bool NameMatches(size_t pRow, const char* pText, size_t pLength) const;
    const Row* FindWithLength(const char* pProperty, size_t pLength, int pArgs) const;
    bool HasNameWithLength(const char* pProperty, size_t pLength) const;
    void BuildIndex();

    const char* mFunction;
    std::vector<Row> mRows;
    std::vector<uint32_t> mRowHashes;
    std::vector<size_t> mRowLengths;
    // Each row's name folded to lower case (or as written, for case-sensitive tables).
    std::vector<std::string> mRowKeys;
    // Open addressing: each bucket holds a row index plus one, 0 when empty.
    std::vector<uint32_t> mBuckets;
    uint32_t mBucketMask = 0;
    // Scripts pass the same interned name strings again and again, so recent
    // lookups are remembered by the name's address. A slot is trusted only when
    // the text at that address still equals the copy kept in the slot.
    static constexpr int cxCacheSlots = 16;
    static constexpr size_t cxCachedNameLen = 40;
    struct CacheSlot
    {
        const char* mPointer = nullptr;
        size_t mLength = 0;
        int mArgs = -1;
        int mRow = -1;
        char mText[cxCachedNameLen] = {};
    };
    mutable CacheSlot mCache[cxCacheSlots];

    MissReport mReport;
    MissHandler mMissHandler = nullptr;
    bool mCaseSensitive = false;
};
