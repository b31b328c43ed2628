// A list of named values ("N" numbers, "S" strings) that entities and cutscene
// events carry for their scripts. A strict list only lets defined names be set.
#pragma once

class BirchLinkedList;
struct BirchLinkedListEntry;
struct lua_State;
typedef void (*DeletionFunctionPtr)(void*);

class DataList
{
public:
    DataList();
    virtual ~DataList();
    DataList(const DataList&) = delete;
    DataList& operator=(const DataList&) = delete;

    virtual bool GetDataErrorCode();
    virtual int GetDataListSize();
    virtual void* FetchDataEntry(const char* pName);
    virtual void ResetErrorCode();
    virtual void DefineEntry(const char* pName, void* pValue, DeletionFunctionPtr pDeleter);
    virtual void AddDataEntry(const char* pName, void* pValue, DeletionFunctionPtr pDeleter);
    virtual void AddDataEntry(const char* pName, void* pValue);
    virtual void AddDataEntry(const char* pName, void* pValue, bool pDontDelete);
    virtual void AddDataEntryN(const char* pName, float pNumber);
    virtual void AddDataEntryS(const char* pName, const char* pText);
    virtual void ClearDataList();

    void SetStrictFlag(bool pFlag) { mIsStrict = pFlag; }
    bool GetStrictFlag() const { return mIsStrict; }

    // Typed definitions: like DefineEntry, but the entry remembers its kind.
    void DefineEntryN(const char* pName, float pNumber);
    void DefineEntryS(const char* pName, const char* pText);

    // Typed reads. The entry must have been stored with the kind asked for: a
    // missing entry gives null quietly, a mismatch prints an error and gives null.
    const float* FetchDataEntryN(const char* pName);
    const char* FetchDataEntryS(const char* pName);

    // The deleters that mark an entry's kind. Both release the value with free.
    static void FreeNumber(void* pValue);
    static void FreeText(void* pValue);

    // The list the data-list script functions act on. The entity and event data
    // functions set it to their own list for the duration of one call and put the
    // previous value back afterwards.
    static DataList* xActiveList;
    // Points xActiveList at one list for the duration of a call and puts the
    // previous list back when it ends.
    class ActiveScope
    {
    public:
        explicit ActiveScope(DataList* pList) : mSaved(xActiveList) { xActiveList = pList; }
        ~ActiveScope() { xActiveList = mSaved; }
        ActiveScope(const ActiveScope&) = delete;
        ActiveScope& operator=(const ActiveScope&) = delete;

    private:
        DataList* mSaved;
    };
    static int Hook_DataList_Define(lua_State* L);
    static int Hook_DataList_SetData(lua_State* L);
    static int Hook_DataList_GetData(lua_State* L);
    // Registers the three as "DataList_Define", "DataList_SetData" and
    // "DataList_GetData"; start-up does not call it.
    static void HookToLuaState(lua_State* pLuaState);

private:
    // Stores a value this list made itself; frees it when the store is refused.
    void StoreOwned(const char* pName, void* pValue, DeletionFunctionPtr pKindDeleter, bool pDefine);
    // A fresh copy of the number or text, stored through StoreOwned.
    void StoreNumber(const char* pName, float pNumber, bool pDefine);
    void StoreText(const char* pName, const char* pText, bool pDefine);
    BirchLinkedListEntry* FindEntry(const char* pName);

    bool mIsStrict = false;
    bool mErrorFlag = false;
    BirchLinkedList* mEntries = nullptr;
};
