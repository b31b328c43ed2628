// The engine's one container: a doubly linked list of named entries holding
// untyped pointers, with nested iterators and a cursor that survives removals.
#pragma once
#include <cstdint>
#include <cstring>

typedef void (*DeletionFunctionPtr)(void*);

struct BirchLinkedListEntry
{
    char* rName;
    BirchLinkedListEntry* rNext;
    BirchLinkedListEntry* rPrev;
    void* rData;
    DeletionFunctionPtr rDeletionFunc; // null: the value is released with free()

    // Links among the entries whose names match under the list's comparator, in
    // list order; kept only while the list holds a name index.
    BirchLinkedListEntry* rNextSameName;
    BirchLinkedListEntry* rPrevSameName;

    // Short names live here and rName points at it, so most entries are one block.
    char rShortName[16];
};

struct BirchListIterator
{
    BirchLinkedListEntry* rEntry;
    BirchListIterator* rBelow;
    // Set when the entry the iterator stood on was removed under it: rEntry then
    // already holds the following entry, which the next step returns.
    bool rAdvanced;
};

class BirchNameIndex;

class BirchLinkedList
{
public:
    explicit BirchLinkedList(bool pDeallocates);
    ~BirchLinkedList();
    BirchLinkedList(const BirchLinkedList&) = delete;
    BirchLinkedList& operator=(const BirchLinkedList&) = delete;

    static void DeleteThis(void* pList);

    // Settings and size.
    void SetDeallocation(bool pFlag) { mDeallocates = pFlag; }
    bool GetDeallocation() const { return mDeallocates; }
    // A list emptied and refilled every frame keeps the entries ClearList removes and
    // gives them to later adds, so refilling it allocates nothing. Off by default.
    void SetKeepsStorage(bool pFlag);
    bool KeepsStorage() const { return mKeepsStorage; }
    void SetCaseSensitivity(bool pFlag);
    int GetListSize() const { return mListSize; }
    // Changes whenever an entry joins, leaves or moves, and differs between any two
    // lists, so a copy of the members taken with one stamp stays exact while the stamp
    // holds. Writing an entry's rData directly does not change it.
    uint64_t GetChangeStamp() const { return mChangeStamp; }
    void* GetHead() const;
    // The first entry, for walks that follow rNext and leave the cursor alone.
    BirchLinkedListEntry* GetHeadEntry() const { return mHead; }
    void* GetTail() const;

    // Adding. Each returns the stored value, or null when nothing was added.
    void* AddElement(const char* pName, void* pElement) { return AddElementAsTail(pName, pElement, nullptr); }
    void* AddElement(const char* pName, void* pElement, DeletionFunctionPtr pDeleter)
    {
        return AddElementAsTail(pName, pElement, pDeleter);
    }
    void* AddElementAsTail(const char* pName, void* pElement) { return AddElementAsTail(pName, pElement, nullptr); }
    void* AddElementAsTail(const char* pName, void* pElement, DeletionFunctionPtr pDeleter)
    {
        // A list refilled every frame (the render list) mostly gets back a kept entry
        // that already holds the name; that case links here without a call.
        BirchLinkedListEntry* rKept = mKept;
        if (!rKept || !pName || !pElement || mIndex || strcmp(rKept->rName, pName) != 0) {
            return AddNewElementAsTail(pName, pElement, pDeleter);
        }
        mKept = rKept->rNext;
        rKept->rNext = nullptr;
        rKept->rPrev = mTail;
        rKept->rData = pElement;
        rKept->rDeletionFunc = pDeleter;
        rKept->rNextSameName = nullptr;
        rKept->rPrevSameName = nullptr;
        if (mTail) mTail->rNext = rKept;
        else mHead = rKept;
        mTail = rKept;
        mListSize++;
        mChangeStamp = ++xLastChangeStamp;
        return pElement;
    }
    void* AddElementAsHead(const char* pName, void* pElement);
    void* AddElementAsHead(const char* pName, void* pElement, DeletionFunctionPtr pDeleter);

    // Removing. The value comes back only when the list does not deallocate.
    void* DeleteHead();
    void* DeleteTail();
    void* RemoveElementI(int pSlot);
    void* RemoveElementS(const char* pName);
    bool RemoveElementP(void* pElement);

    // Gives the first entry holding the value a copy of the new name, keeping its
    // place; false when the value is not listed, the name is null or no copy can be made.
    bool RenameElementP(const void* pElement, const char* pName);
    void ClearList();

    // Lookups, all walking from the head.
    void* GetElementByName(const char* pName) const;
    // The whole record of the first entry matching the name, or null.
    BirchLinkedListEntry* GetWholeEntryByName(const char* pName) const { return FindFirstByName(pName); }
    void* GetElementByPartialName(const char* pPrefix) const;
    void* GetElementBySlot(int pSlot) const;
    const char* GetNameOfElementBySlot(int pSlot) const;
    int GetSlotOfElementByName(const char* pName) const;
    int GetSlotOfElementByPtr(const void* pElement) const;
    bool IsElementOnList(const void* pElement) const;
    void* GetEntryByRandomRoll() const;

    // Nested iterators.
    void* PushIterator();
    void* AutoIterate();
    void* Iterate();
    void PopIterator();
    void ClearStack();
    const char* GetIteratorName() const;
    int GetIteratorDepth() const { return mIteratorDepth; }

    // The persistent cursor.
    void SetRandomPointerToHead() { mCursor = mHead; }
    void SetRandomPointerToTail() { mCursor = mTail; }
    void* SetToHeadAndReturn();
    void* SetToTailAndReturn();
    void IncrementRandomPointer();
    void DecrementRandomPointer();
    void* IncrementAndGetRandomPointerEntry();
    void* DecrementAndGetRandomPointerEntry();
    void* GetRandomPointerEntry() const;
    const char* GetRandomPointerName() const;
    BirchLinkedListEntry* GetRandomPointerWholeEntry() const { return mCursor; }
    bool SetRandomPointerToThis(const void* pElement);
    void* RemoveRandomPointerEntry();
    void* LiberateRandomPointerEntry();

    // Sorting: relinks entries, never moves values.
    void SortList(bool pDescending);
    void SortListUsing(int (*pComparator)(const void*, const void*));

private:
    // AddElementAsTail for every case but a kept entry of the same name.
    void* AddNewElementAsTail(const char* pName, void* pElement, DeletionFunctionPtr pDeleter);
    BirchLinkedListEntry* MakeEntry(const char* pName, void* pElement, DeletionFunctionPtr pDeleter);
    // An entry holding a copy of the name: a kept one when there is one, else a new one.
    BirchLinkedListEntry* NewEntry(const char* pName);
    void FreeKeptEntries();
    void Unlink(BirchLinkedListEntry* pEntry);
    // Unlinks and frees one entry; returns the value when it was not deleted.
    void* RemoveEntry(BirchLinkedListEntry* pEntry);
    BirchLinkedListEntry* EntryAtSlot(int pSlot) const;
    bool NamesMatch(const char* pA, const char* pB) const;

    // The name index: built on the first lookup by name once the list is large,
    // then kept up to date by every add and removal; dropped by sorting, a change
    // of case sensitivity and clearing. Lookups give the same answers with or
    // without it (first match from the head).
    bool HasUsableIndex() const;
    void DropIndex() const;
    void IndexAdd(BirchLinkedListEntry* pEntry, bool pAtHead);
    void IndexRemove(BirchLinkedListEntry* pEntry);
    BirchLinkedListEntry* FindFirstByName(const char* pName) const;

    BirchLinkedListEntry* mHead = nullptr;
    BirchLinkedListEntry* mTail = nullptr;
    BirchLinkedListEntry* mCursor = nullptr;
    int mListSize = 0;
    bool mDeallocates = false;
    bool mCaseSensitive = true;
    int mIteratorDepth = 0;
    BirchListIterator* mIteratorStack = nullptr;
    mutable BirchNameIndex* mIndex = nullptr;
    uint64_t mChangeStamp = 0;
    static uint64_t xLastChangeStamp;
    bool mKeepsStorage = false;
    // Entries kept by ClearList, linked through rNext, each still holding its name buffer.
    BirchLinkedListEntry* mKept = nullptr;

public:
    // Lists smaller than this are walked; below it an index would cost more than
    // it saves. Read when a lookup finds no index yet.
    static int xIndexThreshold;
    bool HasNameIndex() const { return mIndex != nullptr; }
};
