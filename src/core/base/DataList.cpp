// Typed data list. Every value is owned and freed through its own deleter; number
// and string entries are stored with deleters of their own so that a read can tell
// which kind an entry holds and never reads a number's bytes as text.
#include "core/base/DataList.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"

#include <cstdlib>
#include <cstring>

// Stores named pointers in one linked list, where the deleter kept with each entry also marks its
// kind. The typed setters copy their number or text into a fresh block, and StoreOwned sends it
// through DefineEntry or AddDataEntry; both paths meet in the three-argument AddDataEntry, which
// applies the strict rule and replaces older entries of that name. The typed reads compare the
// deleter before casting, so a value added with another deleter is refused there.
DataList::DataList()
    : mEntries(new BirchLinkedList(true))
{
}

DataList::~DataList()
{
    delete mEntries;
}

bool DataList::GetDataErrorCode()
{
    return mErrorFlag;
}

int DataList::GetDataListSize()
{
    return mEntries->GetListSize();
}

void* DataList::FetchDataEntry(const char* pName)
{
    return mEntries->GetElementByName(pName);
}

void DataList::ResetErrorCode()
{
    mErrorFlag = false;
}

void DataList::DefineEntry(const char* pName, void* pValue, DeletionFunctionPtr pDeleter)
{
    const bool tOldStrict = mIsStrict;
    // The strict rule is lifted for this one call, so that a new name can enter, and the caller's
    // setting is put back afterwards.
    mIsStrict = false;
    AddDataEntry(pName, pValue, pDeleter);
    mIsStrict = tOldStrict;
}

namespace {
// "X" and names beginning "X|" are never unique keys: they may repeat.
bool IsRepeatableName(const char* pName)
{
    // "X|door" may repeat, but "Xray" is an ordinary unique name.
    return !strcmp(pName, "X") || !strncmp(pName, "X|", 2);
}
} // namespace

void DataList::AddDataEntry(const char* pName, void* pValue, DeletionFunctionPtr pDeleter)
{
    if (!pName || !pValue) return;

    bool tRemovedAny = false;
    if (!IsRepeatableName(pName)) {
        // Replacing removes the old entry and appends the new one, so the name moves to the tail.
        // A removal also proves that the name was defined, which is what a strict list asks for.
        // Repeatable names skip this step, so a strict list takes them only through DefineEntry.
        while (mEntries->GetElementByName(pName)) {
            mEntries->RemoveElementS(pName);
            tRemovedAny = true;
        }
    }
    if (mIsStrict && !tRemovedAny) {
        DebugManager::ForcePrint("DataList::AddDataEntry:  Failed, strict flag is on and entry %s does not exist\n", pName);
        return;
    }
    mEntries->AddElementAsTail(pName, pValue, pDeleter);
}

void DataList::AddDataEntry(const char* pName, void* pValue)
{
    AddDataEntry(pName, pValue, FreeThis);
}

// The flag's value is not read: passing either true or false selects this overload, and the list
// leaves the memory alone.
void DataList::AddDataEntry(const char* pName, void* pValue, bool)
{
    AddDataEntry(pName, pValue, DontDeleteThis);
}

void DataList::StoreOwned(const char* pName, void* pValue, DeletionFunctionPtr pKindDeleter, bool pDefine)
{
    if (pDefine) DefineEntry(pName, pValue, pKindDeleter);
    else AddDataEntry(pName, pValue, pKindDeleter);
    // A stored value is always the new tail; anything else was refused and is
    // still ours to free.
    if (mEntries->GetTail() != pValue) free(pValue);
}

void DataList::StoreNumber(const char* pName, float pNumber, bool pDefine)
{
    if (!pName) return;
    KEST_MEMORY_HERE();
    float* tNumber = static_cast<float*>(kestmemoryalloc(sizeof(float)));
    if (!tNumber) return;
    *tNumber = pNumber;
    StoreOwned(pName, tNumber, FreeNumber, pDefine);
}

void DataList::StoreText(const char* pName, const char* pText, bool pDefine)
{
    // A null text leaves an existing entry as it was.
    if (!pName || !pText) return;
    char* tCopy = nullptr;
    KEST_MEMORY_HERE();
    // Starting from a null target, ResetString acts as a plain copy.
    ResetString(tCopy, pText);
    if (!tCopy) return;
    StoreOwned(pName, tCopy, FreeText, pDefine);
}

void DataList::AddDataEntryN(const char* pName, float pNumber)
{
    StoreNumber(pName, pNumber, false);
}

void DataList::AddDataEntryS(const char* pName, const char* pText)
{
    StoreText(pName, pText, false);
}

void DataList::DefineEntryN(const char* pName, float pNumber)
{
    StoreNumber(pName, pNumber, true);
}

void DataList::DefineEntryS(const char* pName, const char* pText)
{
    StoreText(pName, pText, true);
}

// Answers the whole entry rather than its value, because the typed reads need the deleter.
BirchLinkedListEntry* DataList::FindEntry(const char* pName)
{
    return mEntries->GetWholeEntryByName(pName);
}

const float* DataList::FetchDataEntryN(const char* pName)
{
    BirchLinkedListEntry* tEntry = FindEntry(pName);
    if (!tEntry) return nullptr;
    if (tEntry->rDeletionFunc != FreeNumber) {
        DebugManager::ForcePrint("DataList::FetchDataEntryN: Failed, entry %s does not hold a number\n", pName);
        return nullptr;
    }
    // This points at the list's own number, not a copy, so it should not be kept once the same
    // name is set again.
    return static_cast<const float*>(tEntry->rData);
}

const char* DataList::FetchDataEntryS(const char* pName)
{
    BirchLinkedListEntry* tEntry = FindEntry(pName);
    if (!tEntry) return nullptr;
    if (tEntry->rDeletionFunc != FreeText) {
        DebugManager::ForcePrint("DataList::FetchDataEntryS: Failed, entry %s does not hold a string\n", pName);
        return nullptr;
    }
    return static_cast<const char*>(tEntry->rData);
}

void DataList::ClearDataList()
{
    mEntries->ClearList();
}

// Has to stay a separate function from FreeText despite the equal body: its address is what marks
// an entry as a number.
void DataList::FreeNumber(void* pValue)
{
    free(pValue);
}

void DataList::FreeText(void* pValue)
{
    free(pValue);
}
