// Named linked list. Entries own a copy of their name and carry their own deleter.
#include "core/base/BirchLinkedList.h"

#include "core/base/Common.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <strings.h>
#include <unordered_map>

namespace {
// A name may sit in the entry's own rShortName, which is no heap block and must not reach free().
// A null rName passes the test harmlessly, since free() ignores null.
void FreeName(BirchLinkedListEntry* pEntry)
{
    if (pEntry->rName != pEntry->rShortName) free(pEntry->rName);
    pEntry->rName = nullptr;
}

// Gives the entry a name buffer for pLen characters: its own short buffer, the heap
// buffer it holds when that is long enough, or a new one. On failure the entry keeps
// the buffer it had.
bool FitName(BirchLinkedListEntry* pEntry, size_t pLen)
{
    // The short buffer has 16 bytes, so 15 characters and the terminator fit while a name of 16
    // goes to the heap. The old text is not carried over: after success the caller has to write
    // the new name at once.
    if (pLen < sizeof(pEntry->rShortName)) {
        FreeName(pEntry);
        pEntry->rName = pEntry->rShortName;
        return true;
    }
    // A heap buffer holds at least its current name.
    if (pEntry->rName && pEntry->rName != pEntry->rShortName && strlen(pEntry->rName) >= pLen) return true;
    // No capacity is stored, so the length of the current text stands in for it and may understate
    // the block. A 40-character name cut to 20 and then set to 30 gets a new block. Allocating
    // before FreeName is what lets a failure leave the old name intact.
    KEST_MEMORY_HERE();
    char* tName = static_cast<char*>(kestmemoryalloc(pLen + 1));
    if (!tName) return false;
    FreeName(pEntry);
    pEntry->rName = tName;
    return true;
}
} // namespace

// Maps a name to the chain of entries that match it, first and last in list order.
// Each key points at the name of its chain's first entry and is moved to the next
// one when that entry leaves.
namespace {
// Entries between the two ends are reached through their own same-name links, so joining a chain
// at either end takes no walk.
struct NameChain
{
    BirchLinkedListEntry* rFirst;
    BirchLinkedListEntry* rLast;
};

// Names that NameEqual treats as equal must hash alike, or the map would miss them. With case
// ignored, "Door" and "DOOR" are both hashed as "door".
struct NameHash
{
    bool rCaseSensitive;
    size_t operator()(const char* pName) const
    {
        size_t tHash = 1469598103934665603ull;
        for (const unsigned char* tLetter = reinterpret_cast<const unsigned char*>(pName); *tLetter; tLetter++) {
            const unsigned char tByte = rCaseSensitive ? *tLetter : static_cast<unsigned char>(tolower(*tLetter));
            tHash = (tHash ^ tByte) * 1099511628211ull;
        }
        return tHash;
    }
};

// Makes the same comparison as BirchLinkedList::NamesMatch. If one changed without the other, an
// indexed lookup and a walk could give different answers.
struct NameEqual
{
    bool rCaseSensitive;
    bool operator()(const char* pA, const char* pB) const
    {
        return rCaseSensitive ? strcmp(pA, pB) == 0 : strcasecmp(pA, pB) == 0;
    }
};
} // namespace

// The map holds pointers to the entries' name buffers, not copies. A key must therefore be removed
// or replaced before its buffer is freed or overwritten. The case rule is fixed at construction,
// so changing it takes a new index.
class BirchNameIndex
{
public:
    explicit BirchNameIndex(bool pCaseSensitive)
        : mMap(64, NameHash{pCaseSensitive}, NameEqual{pCaseSensitive})
    {
    }
    std::unordered_map<const char*, NameChain, NameHash, NameEqual> mMap;
};

// At 32, a list of 31 entries is walked, and the first lookup by name on a list of 32 builds the
// index. An index already built stays in use when removals bring the list below the threshold.
int BirchLinkedList::xIndexThreshold = 32;
// One counter serves all lists, which is why no two of them show the same stamp.
uint64_t BirchLinkedList::xLastChangeStamp = 0;

// A new list takes a stamp while still empty, so it can be told from an earlier list that lived at
// the same address.
BirchLinkedList::BirchLinkedList(bool pDeallocates)
    : mDeallocates(pDeallocates), mChangeStamp(++xLastChangeStamp)
{
}

// FreeKeptEntries has to follow ClearList, because a list that keeps its storage moves its entries
// to mKept there instead of freeing them.
BirchLinkedList::~BirchLinkedList()
{
    ClearList();
    ClearStack();
    DropIndex();
    FreeKeptEntries();
}

// Has the shape of a DeletionFunctionPtr, so a list can itself be an element of another list and
// be destroyed by it.
void BirchLinkedList::DeleteThis(void* pList)
{
    delete static_cast<BirchLinkedList*>(pList);
}

void BirchLinkedList::SetKeepsStorage(bool pFlag)
{
    mKeepsStorage = pFlag;
    // Only the spare entries go; those still on the list are untouched.
    if (!pFlag) FreeKeptEntries();
}

void BirchLinkedList::FreeKeptEntries()
{
    while (mKept) {
        BirchLinkedListEntry* tEntry = mKept;
        // The link is read before the entry that holds it is freed.
        mKept = tEntry->rNext;
        FreeName(tEntry);
        free(tEntry);
    }
}

void BirchLinkedList::SetCaseSensitivity(bool pFlag)
{
    // The index has the old case rule built into its hash and comparison, and its chains group
    // names by that rule.
    if (pFlag != mCaseSensitive) DropIndex();
    mCaseSensitive = pFlag;
}

// ---- Name index ----

void BirchLinkedList::DropIndex() const
{
    // The entries' same-name links are left stale here. They are not read without an index, and a
    // rebuild overwrites them.
    delete mIndex;
    mIndex = nullptr;
}

// Builds the index on demand and reports whether mMap may be used. It can run from const lookups
// because mIndex is mutable.
bool BirchLinkedList::HasUsableIndex() const
{
    if (mIndex) return true;
    if (mListSize < xIndexThreshold) return false;
    try {
        mIndex = new BirchNameIndex(mCaseSensitive);
        mIndex->mMap.reserve(static_cast<size_t>(mListSize));
        // Walking from the head and appending keeps each chain in list order, so rFirst is the
        // entry a plain walk would find. For the names a, b, a, the chain of "a" runs from slot 0
        // to slot 2 and "b" stands alone.
        for (BirchLinkedListEntry* tEntry = mHead; tEntry; tEntry = tEntry->rNext) {
            auto tFound = mIndex->mMap.find(tEntry->rName);
            if (tFound == mIndex->mMap.end()) {
                tEntry->rPrevSameName = nullptr;
                tEntry->rNextSameName = nullptr;
                mIndex->mMap.emplace(tEntry->rName, NameChain{tEntry, tEntry});
            } else {
                tEntry->rPrevSameName = tFound->second.rLast;
                tEntry->rNextSameName = nullptr;
                tFound->second.rLast->rNextSameName = tEntry;
                tFound->second.rLast = tEntry;
            }
        }
    } catch (const std::bad_alloc&) {
        // Without memory for an index the list simply keeps walking.
        DropIndex();
        return false;
    }
    return true;
}

// Expects an entry fresh from MakeEntry, whose same-name links are null; only the links that join
// it to a chain are set here. New entries join at a list end, so they also belong at an end of
// their chain.
void BirchLinkedList::IndexAdd(BirchLinkedListEntry* pEntry, bool pAtHead)
{
    if (!mIndex) return;
    try {
        auto tFound = mIndex->mMap.find(pEntry->rName);
        if (tFound == mIndex->mMap.end()) {
            mIndex->mMap.emplace(pEntry->rName, NameChain{pEntry, pEntry});
            return;
        }
        NameChain& tChain = tFound->second;
        if (pAtHead) {
            // The key must name the chain's first entry: move it to the new one.
            auto tNode = mIndex->mMap.extract(tFound);
            // The two names match under the comparator, so they hash alike and the node remains
            // findable under its new key.
            tNode.key() = pEntry->rName;
            pEntry->rNextSameName = tChain.rFirst;
            tNode.mapped().rFirst->rPrevSameName = pEntry;
            tNode.mapped().rFirst = pEntry;
            mIndex->mMap.insert(std::move(tNode));
        } else {
            pEntry->rPrevSameName = tChain.rLast;
            tChain.rLast->rNextSameName = pEntry;
            tChain.rLast = pEntry;
        }
    } catch (const std::bad_alloc&) {
        // The entry is already on the list, so losing the index costs speed and not correctness:
        // later lookups rebuild it or walk.
        DropIndex();
    }
}

void BirchLinkedList::IndexRemove(BirchLinkedListEntry* pEntry)
{
    if (!mIndex) return;
    // The lookup reads the entry's name, so this has to run before RemoveEntry frees that name.
    auto tFound = mIndex->mMap.find(pEntry->rName);
    if (tFound == mIndex->mMap.end()) return;
    NameChain& tChain = tFound->second;
    if (pEntry->rPrevSameName) pEntry->rPrevSameName->rNextSameName = pEntry->rNextSameName;
    if (pEntry->rNextSameName) pEntry->rNextSameName->rPrevSameName = pEntry->rPrevSameName;
    if (tChain.rLast == pEntry) tChain.rLast = pEntry->rPrevSameName;
    if (tChain.rFirst == pEntry) {
        BirchLinkedListEntry* tNewFirst = pEntry->rNextSameName;
        // For a lone entry the whole key goes. With two doors, removing the first makes the second
        // both the key and rFirst; otherwise the key would point into freed memory.
        if (!tNewFirst) {
            mIndex->mMap.erase(tFound);
        } else {
            // Re-keyed in place: extracting and re-inserting one node never allocates.
            auto tNode = mIndex->mMap.extract(tFound);
            tNode.key() = tNewFirst->rName;
            tNode.mapped().rFirst = tNewFirst;
            mIndex->mMap.insert(std::move(tNode));
        }
    }
    pEntry->rPrevSameName = nullptr;
    pEntry->rNextSameName = nullptr;
}

// Returns the match nearest the head by either route. A null name matches nothing.
BirchLinkedListEntry* BirchLinkedList::FindFirstByName(const char* pName) const
{
    if (!pName) return nullptr;
    if (HasUsableIndex()) {
        auto tFound = mIndex->mMap.find(pName);
        return tFound == mIndex->mMap.end() ? nullptr : tFound->second.rFirst;
    }
    for (BirchLinkedListEntry* tEntry = mHead; tEntry; tEntry = tEntry->rNext) {
        if (NamesMatch(tEntry->rName, pName)) return tEntry;
    }
    return nullptr;
}

bool BirchLinkedList::NamesMatch(const char* pA, const char* pB) const
{
    return mCaseSensitive ? strcmp(pA, pB) == 0 : strcasecmp(pA, pB) == 0;
}

void* BirchLinkedList::GetHead() const
{
    return mHead ? mHead->rData : nullptr;
}

void* BirchLinkedList::GetTail() const
{
    return mTail ? mTail->rData : nullptr;
}

// ---- Adding ----

namespace {
// The loop stops at the first difference or at the end of pA, so the last comparison is true only
// if both strings ended together. "ab" against "abc" compares the terminator with 'c' and fails.
bool SameName(const char* pA, const char* pB)
{
    while (*pA && *pA == *pB) {
        pA++;
        pB++;
    }
    return *pA == *pB;
}

} // namespace

BirchLinkedListEntry* BirchLinkedList::NewEntry(const char* pName)
{
    const size_t tLen = strlen(pName);
    BirchLinkedListEntry* tEntry = mKept;
    if (tEntry) {
        // The entry leaves mKept only after its name fits, so a failed allocation leaves it there
        // for a later add.
        if (!FitName(tEntry, tLen)) return nullptr;
        memcpy(tEntry->rName, pName, tLen + 1);
        mKept = tEntry->rNext;
        return tEntry;
    }
    KEST_MEMORY_HERE();
    tEntry = static_cast<BirchLinkedListEntry*>(kestmemoryalloc(sizeof(BirchLinkedListEntry)));
    if (!tEntry) return nullptr;
    // FitName and FreeName read rName, so it must be null before the first call on raw memory.
    tEntry->rName = nullptr;
    if (!FitName(tEntry, tLen)) {
        free(tEntry);
        return nullptr;
    }
    memcpy(tEntry->rName, pName, tLen + 1);
    return tEntry;
}

// Returns an entry that is filled in but not yet linked; the caller attaches it. Null values are
// refused, which lets the add methods use null to report that nothing was added.
inline BirchLinkedListEntry* BirchLinkedList::MakeEntry(const char* pName, void* pElement, DeletionFunctionPtr pDeleter)
{
    if (!pName || !pElement) return nullptr;
    BirchLinkedListEntry* tEntry = mKept;
    // A list refilled every frame mostly gets the name its kept entry already holds.
    if (tEntry && SameName(tEntry->rName, pName)) mKept = tEntry->rNext;
    else tEntry = NewEntry(pName);
    if (!tEntry) return nullptr;
    tEntry->rNext = nullptr;
    tEntry->rPrev = nullptr;
    tEntry->rData = pElement;
    tEntry->rDeletionFunc = pDeleter;
    tEntry->rNextSameName = nullptr;
    tEntry->rPrevSameName = nullptr;
    return tEntry;
}

// Nothing on the list is touched until the entry exists, so a failed allocation leaves links, size
// and stamp as they were.
void* BirchLinkedList::AddNewElementAsTail(const char* pName, void* pElement, DeletionFunctionPtr pDeleter)
{
    BirchLinkedListEntry* tEntry = MakeEntry(pName, pElement, pDeleter);
    if (!tEntry) return nullptr;
    tEntry->rPrev = mTail;
    if (mTail) mTail->rNext = tEntry;
    else mHead = tEntry;
    mTail = tEntry;
    mListSize++;
    mChangeStamp = ++xLastChangeStamp;
    if (mIndex) IndexAdd(tEntry, false);
    return pElement;
}

void* BirchLinkedList::AddElementAsHead(const char* pName, void* pElement)
{
    return AddElementAsHead(pName, pElement, nullptr);
}

void* BirchLinkedList::AddElementAsHead(const char* pName, void* pElement, DeletionFunctionPtr pDeleter)
{
    BirchLinkedListEntry* tEntry = MakeEntry(pName, pElement, pDeleter);
    if (!tEntry) return nullptr;
    tEntry->rNext = mHead;
    if (mHead) mHead->rPrev = tEntry;
    else mTail = tEntry;
    mHead = tEntry;
    mListSize++;
    mChangeStamp = ++xLastChangeStamp;
    if (mIndex) IndexAdd(tEntry, true);
    return pElement;
}

// ---- Removing ----

void BirchLinkedList::Unlink(BirchLinkedListEntry* pEntry)
{
    // A missing neighbour means the entry is an end of the list, so mHead or mTail moves instead.
    // The entry must belong to this list, since its links are trusted as they are.
    if (pEntry->rPrev) pEntry->rPrev->rNext = pEntry->rNext;
    else mHead = pEntry->rNext;
    if (pEntry->rNext) pEntry->rNext->rPrev = pEntry->rPrev;
    else mTail = pEntry->rPrev;
    mListSize--;
    mChangeStamp = ++xLastChangeStamp;
    if (mListSize <= 0) {
        mListSize = 0;
        mHead = nullptr;
        mTail = nullptr;
    }
}

// Every single-entry removal ends here, so the cursor, iterators and index are corrected in one
// place. The entry is freed even when the list keeps its storage; only ClearList fills mKept.
void* BirchLinkedList::RemoveEntry(BirchLinkedListEntry* pEntry)
{
    // Never leave the cursor on a freed entry, whichever operation removed it.
    if (mCursor == pEntry) mCursor = pEntry->rPrev;
    // Nor an iterator: it steps on to the following entry, which its next move
    // then returns, so a walk goes on after its current entry is removed.
    for (BirchListIterator* tIterator = mIteratorStack; tIterator; tIterator = tIterator->rBelow) {
        if (tIterator->rEntry != pEntry) continue;
        tIterator->rEntry = pEntry->rNext;
        tIterator->rAdvanced = true;
    }
    IndexRemove(pEntry);
    Unlink(pEntry);
    // By now the entry is unlinked, so a deleter that looks at the list no longer finds it.
    void* tValue = pEntry->rData;
    if (mDeallocates) {
        if (pEntry->rDeletionFunc) pEntry->rDeletionFunc(tValue);
        else free(tValue);
        tValue = nullptr;
    }
    FreeName(pEntry);
    free(pEntry);
    return tValue;
}

void* BirchLinkedList::DeleteHead()
{
    if (!mHead) return nullptr;
    return RemoveEntry(mHead);
}

void* BirchLinkedList::DeleteTail()
{
    if (!mTail) return nullptr;
    return RemoveEntry(mTail);
}

// Slots count from 0 at the head, and one out of range gives null. The cost grows with the slot,
// so looping over slots walks the list again for each one.
BirchLinkedListEntry* BirchLinkedList::EntryAtSlot(int pSlot) const
{
    if (pSlot < 0 || pSlot >= mListSize) return nullptr;
    BirchLinkedListEntry* tEntry = mHead;
    for (int i = 0; i < pSlot && tEntry; i++) tEntry = tEntry->rNext;
    return tEntry;
}

void* BirchLinkedList::RemoveElementI(int pSlot)
{
    BirchLinkedListEntry* tEntry = EntryAtSlot(pSlot);
    if (!tEntry) return nullptr;
    return RemoveEntry(tEntry);
}

// Because the tail is tried before the middle, this may remove a different entry than
// GetElementByName returns. With a, x, b, x, removing "x" takes slot 3, while the lookup gives
// slot 1.
void* BirchLinkedList::RemoveElementS(const char* pName)
{
    if (!pName || !mHead) return nullptr;
    // Head first, then tail, then the entries between them from the second on.
    if (NamesMatch(mHead->rName, pName)) return RemoveEntry(mHead);
    if (NamesMatch(mTail->rName, pName)) return RemoveEntry(mTail);
    if (HasUsableIndex()) {
        // Neither end matches, so the first match from the head lies between them.
        BirchLinkedListEntry* tFirst = FindFirstByName(pName);
        return tFirst ? RemoveEntry(tFirst) : nullptr;
    }
    for (BirchLinkedListEntry* tEntry = mHead->rNext; tEntry && tEntry != mTail; tEntry = tEntry->rNext) {
        if (NamesMatch(tEntry->rName, pName)) return RemoveEntry(tEntry);
    }
    return nullptr;
}

// Compares addresses, not contents, and takes one entry per call. If a value is listed several
// times, the head is preferred, then the tail, then the first between them.
bool BirchLinkedList::RemoveElementP(void* pElement)
{
    if (!pElement || !mHead) return false;
    BirchLinkedListEntry* tFound = nullptr;
    if (mHead->rData == pElement) tFound = mHead;
    else if (mTail->rData == pElement) tFound = mTail;
    else {
        for (BirchLinkedListEntry* tEntry = mHead->rNext; tEntry && tEntry != mTail; tEntry = tEntry->rNext) {
            if (tEntry->rData == pElement) {
                tFound = tEntry;
                break;
            }
        }
    }
    if (!tFound) return false;
    RemoveEntry(tFound);
    return true;
}

bool BirchLinkedList::RenameElementP(const void* pElement, const char* pName)
{
    if (!pElement || !pName) return false;
    BirchLinkedListEntry* tFound = nullptr;
    for (BirchLinkedListEntry* tEntry = mHead; tEntry && !tFound; tEntry = tEntry->rNext) {
        if (tEntry->rData == pElement) tFound = tEntry;
    }
    if (!tFound) return false;
    // The name chains are keyed by the entries' names; the next lookup rebuilds them.
    DropIndex();
    // The new name may be the entry's own (or part of it): copy it out first.
    const std::string tCopy(pName);
    // FitName may free the buffer an index key pointed at, which is why the index is dropped
    // first. On failure the entry keeps its old name. The change stamp stays the same, as the
    // entry does not move.
    if (!FitName(tFound, tCopy.size())) return false;
    memcpy(tFound->rName, tCopy.c_str(), tCopy.size() + 1);
    return true;
}

void BirchLinkedList::ClearList()
{
    DropIndex();
    if (mKeepsStorage && mHead) {
        // What removing every entry from the head does, without freeing the entries:
        // iterators end up past the end, then the values go in order.
        BirchLinkedListEntry* tChain = mHead;
        BirchLinkedListEntry* tChainTail = mTail;
        // The list is made empty before any deleter runs, so a deleter that uses it sees no dying
        // entries, and whatever it adds starts a new chain.
        mHead = nullptr;
        mTail = nullptr;
        mCursor = nullptr;
        mListSize = 0;
        mChangeStamp = ++xLastChangeStamp;
        for (BirchListIterator* tIterator = mIteratorStack; tIterator; tIterator = tIterator->rBelow) {
            if (!tIterator->rEntry) continue;
            tIterator->rEntry = nullptr;
            tIterator->rAdvanced = true;
        }
        if (mDeallocates) {
            for (BirchLinkedListEntry* tEntry = tChain; tEntry; tEntry = tEntry->rNext) {
                if (tEntry->rDeletionFunc) tEntry->rDeletionFunc(tEntry->rData);
                else free(tEntry->rData);
            }
        }
        // Joined to mKept only after the deleters have run; earlier, an add made by a deleter
        // could have reused an entry this loop was still walking.
        tChainTail->rNext = mKept;
        mKept = tChain;
    }
    // One entry at a time otherwise, and whatever a deleter added meanwhile.
    while (mHead) RemoveEntry(mHead);
    mListSize = 0;
    mCursor = nullptr;
}

// ---- Lookups ----

void* BirchLinkedList::GetElementByName(const char* pName) const
{
    BirchLinkedListEntry* tEntry = FindFirstByName(pName);
    return tEntry ? tEntry->rData : nullptr;
}

void* BirchLinkedList::GetElementByPartialName(const char* pPrefix) const
{
    // An empty prefix is refused because strncmp over 0 characters would match the first entry.
    if (!pPrefix || !pPrefix[0]) return nullptr;
    const size_t tLen = strlen(pPrefix);
    // Always case-sensitive, whatever the list's comparator.
    for (BirchLinkedListEntry* tEntry = mHead; tEntry; tEntry = tEntry->rNext) {
        if (strncmp(tEntry->rName, pPrefix, tLen) == 0) return tEntry->rData;
    }
    return nullptr;
}

void* BirchLinkedList::GetElementBySlot(int pSlot) const
{
    BirchLinkedListEntry* tEntry = EntryAtSlot(pSlot);
    return tEntry ? tEntry->rData : nullptr;
}

const char* BirchLinkedList::GetNameOfElementBySlot(int pSlot) const
{
    BirchLinkedListEntry* tEntry = EntryAtSlot(pSlot);
    return tEntry ? tEntry->rName : nullptr;
}

// Finds the entry first, then counts the entries before it; the head has none and gives 0.
int BirchLinkedList::GetSlotOfElementByName(const char* pName) const
{
    BirchLinkedListEntry* tFirst = FindFirstByName(pName);
    if (!tFirst) return -1;
    int tSlot = 0;
    for (BirchLinkedListEntry* tEntry = tFirst->rPrev; tEntry; tEntry = tEntry->rPrev) tSlot++;
    return tSlot;
}

int BirchLinkedList::GetSlotOfElementByPtr(const void* pElement) const
{
    if (!pElement) return -1;
    int tSlot = 0;
    for (BirchLinkedListEntry* tEntry = mHead; tEntry; tEntry = tEntry->rNext, tSlot++) {
        if (tEntry->rData == pElement) return tSlot;
    }
    return -1;
}

bool BirchLinkedList::IsElementOnList(const void* pElement) const
{
    return GetSlotOfElementByPtr(pElement) != -1;
}

void* BirchLinkedList::GetEntryByRandomRoll() const
{
    // Also keeps the modulo below from dividing by zero.
    if (mListSize < 1) return nullptr;
    return GetElementBySlot(rand() % mListSize);
}

// ---- Nested iterators ----

void* BirchLinkedList::PushIterator()
{
    // An empty list pushes nothing. A PopIterator after this null would remove the enclosing
    // walk's iterator instead.
    if (!mHead) return nullptr;
    KEST_MEMORY_HERE();
    auto* tIterator = static_cast<BirchListIterator*>(kestmemoryalloc(sizeof(BirchListIterator)));
    if (!tIterator) return nullptr;
    tIterator->rEntry = mHead;
    tIterator->rBelow = mIteratorStack;
    tIterator->rAdvanced = false;
    mIteratorStack = tIterator;
    mIteratorDepth++;
    return mHead->rData;
}

// Moves the top iterator and returns the value it lands on. On a, b, c, PushIterator gives a and
// Iterate gives b. If b is then removed, the iterator already stands on c with rAdvanced set, so
// the next call returns c without stepping over it.
void* BirchLinkedList::Iterate()
{
    if (!mIteratorStack) return nullptr;
    if (mIteratorStack->rAdvanced) {
        mIteratorStack->rAdvanced = false;
        return mIteratorStack->rEntry ? mIteratorStack->rEntry->rData : nullptr;
    }
    if (!mIteratorStack->rEntry) return nullptr;
    mIteratorStack->rEntry = mIteratorStack->rEntry->rNext;
    return mIteratorStack->rEntry ? mIteratorStack->rEntry->rData : nullptr;
}

// Pops the iterator when the walk runs out, so a loop that ends on null needs no PopIterator,
// while one left early does.
void* BirchLinkedList::AutoIterate()
{
    if (!mIteratorStack) return nullptr;
    // An iterator that Iterate has already run past the end stays on the stack.
    if (!mIteratorStack->rEntry && !mIteratorStack->rAdvanced) return nullptr;
    void* tValue = Iterate();
    if (!tValue) PopIterator();
    return tValue;
}

void BirchLinkedList::PopIterator()
{
    if (!mIteratorStack) return;
    BirchListIterator* tBelow = mIteratorStack->rBelow;
    free(mIteratorStack);
    mIteratorStack = tBelow;
    mIteratorDepth--;
}

void BirchLinkedList::ClearStack()
{
    while (mIteratorStack) PopIterator();
    mIteratorDepth = 0;
}

const char* BirchLinkedList::GetIteratorName() const
{
    // An iterator whose entry was removed stands on no entry until it moves.
    if (!mIteratorStack || !mIteratorStack->rEntry || mIteratorStack->rAdvanced) return nullptr;
    return mIteratorStack->rEntry->rName;
}

// ---- The cursor ----

void* BirchLinkedList::SetToHeadAndReturn()
{
    mCursor = mHead;
    return GetRandomPointerEntry();
}

void* BirchLinkedList::SetToTailAndReturn()
{
    mCursor = mTail;
    return GetRandomPointerEntry();
}

void BirchLinkedList::IncrementRandomPointer()
{
    // Stepping past the tail leaves the cursor null, and the next step starts again at the head.
    // The same rule lets a walk go on after the head was removed under the cursor.
    mCursor = mCursor ? mCursor->rNext : mHead;
}

void BirchLinkedList::DecrementRandomPointer()
{
    mCursor = mCursor ? mCursor->rPrev : mTail;
}

void* BirchLinkedList::IncrementAndGetRandomPointerEntry()
{
    IncrementRandomPointer();
    return GetRandomPointerEntry();
}

void* BirchLinkedList::DecrementAndGetRandomPointerEntry()
{
    DecrementRandomPointer();
    return GetRandomPointerEntry();
}

void* BirchLinkedList::GetRandomPointerEntry() const
{
    return mCursor ? mCursor->rData : nullptr;
}

const char* BirchLinkedList::GetRandomPointerName() const
{
    return mCursor ? mCursor->rName : nullptr;
}

// The cursor itself does the searching, so a failed search or a null value leaves it null and its
// former place is lost.
bool BirchLinkedList::SetRandomPointerToThis(const void* pElement)
{
    for (mCursor = mHead; mCursor; mCursor = mCursor->rNext) {
        if (pElement && mCursor->rData == pElement) return true;
    }
    return false;
}

void* BirchLinkedList::RemoveRandomPointerEntry()
{
    if (!mCursor) return nullptr;
    // The cursor falls back to the entry before the removed one (none after the
    // head), so the walk's next increment reaches the entry that followed.
    return RemoveEntry(mCursor);
}

// Turning deallocation off for one removal skips the deleter and hands the value to the caller,
// who then owns it.
void* BirchLinkedList::LiberateRandomPointerEntry()
{
    const bool tOldFlag = mDeallocates;
    mDeallocates = false;
    void* tValue = RemoveRandomPointerEntry();
    mDeallocates = tOldFlag;
    return tValue;
}

// ---- Sorting ----

namespace {
// qsort passes the addresses of array slots, and each slot holds an entry pointer, hence the
// double indirection. Comparators given to SortListUsing receive the same. The order is by strcmp
// whatever the list's case setting, so "B" sorts before "a".
int CompareNamesAscending(const void* pA, const void* pB)
{
    const auto* tA = *static_cast<BirchLinkedListEntry* const*>(pA);
    const auto* tB = *static_cast<BirchLinkedListEntry* const*>(pB);
    return strcmp(tA->rName, tB->rName);
}

int CompareNamesDescending(const void* pA, const void* pB)
{
    return CompareNamesAscending(pB, pA);
}
} // namespace

void BirchLinkedList::SortList(bool pDescending)
{
    SortListUsing(pDescending ? CompareNamesDescending : CompareNamesAscending);
}

// Sorts an array of entry pointers and relinks from it, so entries keep their addresses and the
// cursor and iterators stay on the entries they had, now with new neighbours. Without memory for
// the array the order is unchanged.
void BirchLinkedList::SortListUsing(int (*pComparator)(const void*, const void*))
{
    if (mListSize < 2 || !pComparator) return;
    // The name chains follow list order; the next lookup rebuilds them.
    DropIndex();
    KEST_MEMORY_HERE();
    auto** tArray =
        static_cast<BirchLinkedListEntry**>(kestmemoryalloc(sizeof(BirchLinkedListEntry*) * mListSize));
    if (!tArray) return;
    int tCount = 0;
    for (BirchLinkedListEntry* tEntry = mHead; tEntry && tCount < mListSize; tEntry = tEntry->rNext) {
        tArray[tCount++] = tEntry;
    }
    // qsort promises no order among equal elements, so entries with the same name may change
    // places, and with them the one a lookup finds first.
    qsort(tArray, tCount, sizeof(BirchLinkedListEntry*), pComparator);
    for (int i = 0; i < tCount; i++) {
        tArray[i]->rPrev = (i > 0) ? tArray[i - 1] : nullptr;
        tArray[i]->rNext = (i + 1 < tCount) ? tArray[i + 1] : nullptr;
    }
    mHead = tArray[0];
    mTail = tArray[tCount - 1];
    mChangeStamp = ++xLastChangeStamp;
    free(tArray);
}
