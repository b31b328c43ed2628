// The path tree, its lookups and purges, the active-object stack, path settings
// and the font registry.
#include "core/data/DataLibrary.h"

#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/base/Global.h"
#include "core/script/LuaManager.h"
#include "core/base/RootObject.h"
#include "core/base/SysVar.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace {
// Every entry PushActiveEntity adds carries this one name, so stack entries are told apart by
// position and value, not by name.
const char* const cxActiveEntryName = "X|DL_ActiveEntity";
}

// The stack and the alias list are built with false, unlike the others, because what they point at
// belongs elsewhere: aliased fonts to mFontList, active objects to the tree or to their makers.
DataLibrary::DataLibrary()
    : mSections(new BirchLinkedList(true)),
      mActiveStack(new BirchLinkedList(false)),
      mPlaceholder(new RootObject()),
      mFontList(new BirchLinkedList(true)),
      mKerningList(new BirchLinkedList(true)),
      mAliasList(new BirchLinkedList(false))
{
}

// The stack goes before the placeholder that its entries may point at.
DataLibrary::~DataLibrary()
{
    delete mSections;
    delete mActiveStack;
    delete mPlaceholder;
    delete mFontList;
    delete mKerningList;
    delete mAliasList;
}

DataLibrary* DataLibrary::Fetch()
{
    return Global::Shared()->gDataLibrary;
}

// --- Resolving ----------------------------------------------------------------

bool DataLibrary::ScanInToSlash(const char*& pPosition, char* pDest)
{
    // Emptied first, so a null position or a part that does not fit leaves an empty string rather
    // than old contents.
    pDest[0] = '\0';
    if (!pPosition) return true;
    const char* tSlash = strchr(pPosition, '/');
    const size_t tLen = tSlash ? static_cast<size_t>(tSlash - pPosition) : strlen(pPosition);
    // The terminator needs a byte of the 256: a part of 255 characters fits, one of 256 is
    // refused.
    const bool tFits = tLen < static_cast<size_t>(cxPathPartLen);
    if (tFits) {
        memcpy(pDest, pPosition, tLen);
        pDest[tLen] = '\0';
    }
    // Moves on even when the part was refused, which lets GetNames step over an overlong root. At
    // the end of the path the position stays on the terminator, so further calls give empty parts
    // and true.
    pPosition = tSlash ? tSlash + 1 : pPosition + tLen;
    return tFits;
}

void DataLibrary::GetNames(ResolvePack* pPack, const char* pPath)
{
    if (!pPack) return;
    // Cleared before the null test, so a null path gives a pack that names nothing instead of one
    // with unset text.
    pPack->mSectionName[0] = pPack->mCatalogueName[0] = pPack->mHeadingName[0] = pPack->mEntryName[0] = '\0';
    pPack->mIsOverlong = false;
    if (!pPath) return;
    const char* tPosition = pPath;
    char tRoot[cxPathPartLen];
    // The first part is skipped whatever it says, however long it is.
    ScanInToSlash(tPosition, tRoot);
    // "Root/Images/System/System/DummyPixel" fills these with "Images", "System", "System" and
    // "DummyPixel". A shorter path leaves the later names empty, and anything after the entry name
    // is not read.
    char* const tParts[4] = {pPack->mSectionName, pPack->mCatalogueName, pPack->mHeadingName, pPack->mEntryName};
    for (char* tPart : tParts) {
        if (!ScanInToSlash(tPosition, tPart)) {
            // Cutting a long name would make it another name: the path names nothing.
            pPack->mIsOverlong = true;
            // Emptying the section name is enough to stop GetLists and AddPath, which both give up
            // without one.
            pPack->mSectionName[0] = '\0';
            return;
        }
    }
}

void DataLibrary::GetLists(ResolvePack* pPack)
{
    if (!pPack) return;
    pPack->rSection = nullptr;
    pPack->rCatalogue = nullptr;
    pPack->rHeading = nullptr;
    pPack->rEntry = nullptr;
    // The descent ends at the first empty name or missing list. So a non-null rEntry implies that
    // the heading, catalogue and section are non-null too, and callers rely on that when they use
    // rHeading after testing only rEntry.
    if (pPack->mIsOverlong || !pPack->mSectionName[0]) return;
    // The casts rely on the three upper levels holding nothing but lists, which is what AddPath
    // stores there.
    pPack->rSection = static_cast<BirchLinkedList*>(mSections->GetElementByName(pPack->mSectionName));
    if (!pPack->rSection || !pPack->mCatalogueName[0]) return;
    pPack->rCatalogue = static_cast<BirchLinkedList*>(pPack->rSection->GetElementByName(pPack->mCatalogueName));
    if (!pPack->rCatalogue || !pPack->mHeadingName[0]) return;
    pPack->rHeading = static_cast<BirchLinkedList*>(pPack->rCatalogue->GetElementByName(pPack->mHeadingName));
    if (!pPack->rHeading || !pPack->mEntryName[0]) return;
    pPack->rEntry = pPack->rHeading->GetElementByName(pPack->mEntryName);
}

// Null means only that the allocation failed. A path that leads nowhere still gives a pack, with
// null lists, so callers must test the field they need as well. The pack is plain memory and is
// released with free, not delete.
ResolvePack* DataLibrary::CreateResolvePack(const char* pPath)
{
    KEST_MEMORY_HERE();
    ResolvePack* tPack = static_cast<ResolvePack*>(kestmemoryalloc(sizeof(ResolvePack)));
    if (!tPack) return nullptr;
    memset(tPack, 0, sizeof(ResolvePack));
    GetNames(tPack, pPath);
    GetLists(tPack);
    return tPack;
}

// Works on the text alone: nothing is looked up, so the path need not exist in the store. For
// "Root/A/B/C/D", part 1 is "B". An empty part gives null, not an empty string.
char* DataLibrary::GetPathPart(const char* pPath, int pPart)
{
    if (!pPath || pPart < 0 || pPart > 3) return nullptr;
    ResolvePack tPack;
    GetNames(&tPack, pPath);
    const char* const tParts[4] = {tPack.mSectionName, tPack.mCatalogueName, tPack.mHeadingName, tPack.mEntryName};
    if (!tParts[pPart][0]) return nullptr;
    char* tCopy = nullptr;
    ResetString(tCopy, tParts[pPart]);
    return tCopy;
}

// --- Lookups ------------------------------------------------------------------

void DataLibrary::ErrorNotFound(const char* pLabel, const char* pPath)
{
    // A report needs mErrorReports on and mSuppressReports off; QuietScope touches only the
    // second, so it cannot switch on reports that SetErrorFlag turned off.
    if (!pLabel || !pPath || !mErrorReports || mSuppressReports) return;
    DebugManager::ForcePrint("[DataLibrary] %s:  Error, %s not found\n", pLabel, pPath);
}

BirchLinkedList* DataLibrary::GetLevel(const char* pPath, int pLevel, const char* pLabel)
{
    ResolvePack* tPack = CreateResolvePack(pPath);
    if (!tPack) return nullptr;
    // pLevel indexes this array unchecked and must be 0, 1 or 2, as the three callers below pass
    // it.
    BirchLinkedList* const tLists[3] = {tPack->rSection, tPack->rCatalogue, tPack->rHeading};
    BirchLinkedList* tResult = tLists[pLevel];
    // The lists belong to the tree, so freeing the pack leaves the result usable.
    free(tPack);
    if (!tResult) ErrorNotFound(pLabel, pPath);
    return tResult;
}

BirchLinkedList* DataLibrary::GetSection(const char* pPath)
{
    return GetLevel(pPath, 0, "GetSection(N)");
}

BirchLinkedList* DataLibrary::GetCatalogue(const char* pPath)
{
    return GetLevel(pPath, 1, "GetCatalogue(N)");
}

BirchLinkedList* DataLibrary::GetHeading(const char* pPath)
{
    return GetLevel(pPath, 2, "GetHeading(N)");
}

void* DataLibrary::GetEntry(const char* pPath)
{
    ResolvePack* tPack = CreateResolvePack(pPath);
    if (!tPack) return nullptr;
    void* tResult = tPack->rEntry;
    free(tPack);
    if (!tResult) ErrorNotFound("GetEntry(N)", pPath);
    return tResult;
}

SysVar* DataLibrary::GetSysVar(const char* pPath)
{
    ResolvePack* tPack = CreateResolvePack(pPath);
    if (!tPack) return nullptr;
    SysVar* tResult = nullptr;
    if (tPack->rEntry) {
        // Variables are always stored with their own deleter: that tells them
        // apart from images and other objects that share the tree.
        const BirchLinkedListEntry* tEntry = tPack->rHeading->GetWholeEntryByName(tPack->mEntryName);
        // The deleter is compared before the cast, because rData is untyped and nothing else tells
        // a variable from an image.
        if (tEntry && tEntry->rDeletionFunc == DeleteSysVar) tResult = static_cast<SysVar*>(tEntry->rData);
    }
    free(tPack);
    // An entry of another kind is reported as not found as well, in contrast to GetBitmap and
    // GetFontEntry, which say what was expected.
    if (!tResult) ErrorNotFound("GetEntry(N)", pPath);
    return tResult;
}

const BirchLinkedListEntry* DataLibrary::GetWholeEntry(const char* pPath)
{
    ResolvePack* tPack = CreateResolvePack(pPath);
    if (!tPack) return nullptr;
    const BirchLinkedListEntry* tResult = nullptr;
    // Testing rEntry is enough to use rHeading, since GetLists sets the one only after the other.
    if (tPack->rEntry) tResult = tPack->rHeading->GetWholeEntryByName(tPack->mEntryName);
    free(tPack);
    if (!tResult) ErrorNotFound("GetEntry(N)", pPath);
    return tResult;
}

// There are two separate refusals: a missing entry is reported by GetWholeEntry and obeys the
// report flags, while an entry that fails the test is printed here regardless of them.
void* DataLibrary::GetEntryOfKind(const char* pPath, EntryKindTest pIsKind, const char* pLabel, const char* pKind)
{
    const BirchLinkedListEntry* tEntry = GetWholeEntry(pPath);
    if (!tEntry) return nullptr;
    if (pIsKind(this, tEntry)) return tEntry->rData;
    DebugManager::ForcePrint("[DataLibrary] %s:  Error, %s is not %s\n", pLabel, pPath, pKind);
    return nullptr;
}

BirchBitmap* DataLibrary::GetBitmap(const char* pPath)
{
    // A lambda without captures converts to the plain function pointer EntryKindTest, so the
    // library has to come in as a parameter. The bitmap test needs it to look up the dummy image.
    const EntryKindTest tIsBitmap = [](DataLibrary* pLibrary, const BirchLinkedListEntry* pEntry) {
        return pLibrary->IsBitmapEntry(pEntry);
    };
    return static_cast<BirchBitmap*>(GetEntryOfKind(pPath, tIsBitmap, "GetBitmap", "a bitmap"));
}

BirchFont* DataLibrary::GetFontEntry(const char* pPath)
{
    const EntryKindTest tIsFont = [](DataLibrary*, const BirchLinkedListEntry* pEntry) { return IsFontEntry(pEntry); };
    return static_cast<BirchFont*>(GetEntryOfKind(pPath, tIsFont, "GetFontEntry", "a font"));
}

BirchBitmap* DataLibrary::GetBitmap(const BirchLinkedListEntry* pEntry, const char* pHeadingPath)
{
    // A null entry is refused silently; only an entry of the wrong kind is printed.
    if (!pEntry) return nullptr;
    if (IsBitmapEntry(pEntry)) return static_cast<BirchBitmap*>(pEntry->rData);
    DebugManager::ForcePrint("[DataLibrary] GetBitmap:  Error, %s%s is not a bitmap\n", pHeadingPath ? pHeadingPath : "",
                             pEntry->rName ? pEntry->rName : "");
    return nullptr;
}

bool DataLibrary::IsBitmapEntry(const BirchLinkedListEntry* pEntry)
{
    if (!pEntry) return false;
    const auto HasBitmapDeleter = [](const BirchLinkedListEntry* pWhole) {
        return pWhole->rDeletionFunc == BirchBitmap::DeleteThis || pWhole->rDeletionFunc == BirchBitmap::KeepThis;
    };
    if (HasBitmapDeleter(pEntry)) return true;
    // DL_ExtractDummyBitmap lends the dummy with the plain borrowing deleter, and
    // lends whatever stands at the dummy's path: that entry decides.
    if (pEntry->rDeletionFunc != DontDeleteThis) return false;
    const BirchLinkedListEntry* tDummy = nullptr;
    {
        // No dummy being registered is an ordinary answer here, so the lookup must not print a
        // miss.
        QuietScope tQuiet(this);
        tDummy = GetWholeEntry(cxDummyPixelPath);
    }
    // Addresses are compared: a borrowed entry counts as a bitmap only if it holds the very object
    // stored at the dummy's path. Any other borrowed pointer is refused, since nothing shows what
    // it is.
    return tDummy && HasBitmapDeleter(tDummy) && tDummy->rData == pEntry->rData;
}

bool DataLibrary::IsFontEntry(const BirchLinkedListEntry* pEntry)
{
    // The order matters: IsOfType may be called only once the deleter has shown that the value is
    // a root object. On a variable or an image the cast would be wrong.
    return pEntry && pEntry->rDeletionFunc == RootObject::DeleteThis &&
           static_cast<RootObject*>(pEntry->rData)->IsOfType(cxTypeBirchFont);
}

bool DataLibrary::DoesEntryExist(const char* pPath)
{
    // A miss is reported like any other, so callers who merely want to ask should hold a
    // QuietScope.
    return GetEntry(pPath) != nullptr;
}

// --- Building and storing -----------------------------------------------------

void DataLibrary::AddPath(const char* pPath)
{
    // Builds the missing levels from the top down and reuses those found, so repeating a path with
    // all its names adds nothing. The entry name is ignored: "Root/Images/System/Ui/Logo" makes
    // the heading Ui but no Logo.
    ResolvePack* tPack = CreateResolvePack(pPath);
    if (!tPack) return;
    // An overlong part or an empty section name creates nothing at all.
    if (tPack->mIsOverlong || !tPack->mSectionName[0]) {
        free(tPack);
        return;
    }
    BirchLinkedList* tSection = tPack->rSection;
    if (!tSection) {
        tSection = new BirchLinkedList(true);
        // Each list is stored with the list deleter, so deleting a parent takes everything below
        // with it.
        mSections->AddElementAsTail(tPack->mSectionName, tSection, BirchLinkedList::DeleteThis);
    }
    // A heading with an empty name is made when the path ends in a slash right
    // after the catalogue: the store has always allowed that.
    BirchLinkedList* tCatalogue = tPack->rCatalogue;
    // Under a newly made section this is null, because GetLists stopped there, so the lower levels
    // get built in the same call.
    if (!tCatalogue) {
        tCatalogue = new BirchLinkedList(true);
        tSection->AddElementAsTail(tPack->mCatalogueName, tCatalogue, BirchLinkedList::DeleteThis);
    }
    if (!tPack->rHeading) {
        BirchLinkedList* tHeading = new BirchLinkedList(true);
        tCatalogue->AddElementAsTail(tPack->mHeadingName, tHeading, BirchLinkedList::DeleteThis);
    }
    free(tPack);
}

bool DataLibrary::RegisterPointer(const char* pPath, void* pObject)
{
    // The object is only borrowed: the store will not free it, and its owner must keep it alive as
    // long as the entry stands.
    return RegisterPointer(pPath, pObject, DontDeleteThis);
}

bool DataLibrary::RegisterPointer(const char* pPath, void* pObject, DeletionFunctionPtr pDeleter)
{
    if (!pPath || !pObject) return false;
    ResolvePack* tPack = CreateResolvePack(pPath);
    if (!tPack) return false;
    bool tStored = false;
    // The heading must exist already, normally through AddPath; it is not made here. The object
    // then stays with the caller.
    if (!tPack->rHeading) {
        ErrorNotFound("GetHeading(N)", pPath);
    } else if (!tPack->mEntryName[0]) {
        // Nothing to store it under.
    } else if (tPack->rEntry || tPack->rHeading->GetElementByName(tPack->mEntryName)) {
        // The entry already there stays; the newcomer is the store's to dispose of.
        if (pDeleter) pDeleter(pObject);
        else free(pObject);
    } else {
        // If the list refuses the entry the result is false and the deleter has not been called
        // here, so the caller still owns the object.
        tStored = tPack->rHeading->AddElementAsTail(tPack->mEntryName, pObject, pDeleter) != nullptr;
    }
    free(tPack);
    return tStored;
}

// The heading's deallocation setting stays as it is, so the deleter may run during the removal.
// Treat the result as a sign that something was removed; use LiberatePointer to get an object that
// is still to be used.
void* DataLibrary::RemovePointer(const char* pPath)
{
    ResolvePack* tPack = CreateResolvePack(pPath);
    if (!tPack) return nullptr;
    void* tResult = nullptr;
    if (tPack->rHeading && tPack->rEntry) {
        // Must come before the removal: afterwards the entry with its deleter is gone, and the
        // object may already be freed while still active.
        ForgetActiveEntry(tPack->rHeading->GetWholeEntryByName(tPack->mEntryName));
        tResult = tPack->rHeading->RemoveElementS(tPack->mEntryName);
    }
    free(tPack);
    return tResult;
}

void* DataLibrary::LiberatePointer(const char* pPath)
{
    ResolvePack* tPack = CreateResolvePack(pPath);
    if (!tPack) return nullptr;
    void* tResult = nullptr;
    if (tPack->rHeading && tPack->rEntry) {
        // By name: the same object may stand under several names in one heading.
        const bool tWasDeallocating = tPack->rHeading->GetDeallocation();
        // Switched off for this one removal and then put back, so the other entries keep their
        // deleters' effect. The active stack is left alone because the object lives on.
        tPack->rHeading->SetDeallocation(false);
        tResult = tPack->rHeading->RemoveElementS(tPack->mEntryName);
        tPack->rHeading->SetDeallocation(tWasDeallocating);
    }
    free(tPack);
    return tResult;
}

void DataLibrary::RemoveList(BirchLinkedList* pParent, BirchLinkedList* pChild, bool pKeep)
{
    const bool tWasDeallocating = pParent->GetDeallocation();
    // Changing the parent's flag is enough: when the child list itself is not deleted, nothing
    // below it is reached. The old setting is put back afterwards for the siblings.
    if (pKeep) pParent->SetDeallocation(false);
    pParent->RemoveElementP(pChild);
    pParent->SetDeallocation(tWasDeallocating);
}

// Only addresses are compared and the object is not called through, so values of any kind can be
// passed, bitmaps and variables included.
void DataLibrary::ForgetActive(const void* pObject)
{
    if (!pObject) return;
    if (static_cast<const void*>(rActiveObject) == pObject) rActiveObject = nullptr;
    // The stack is the library's own list: its cursor is free for this walk.
    for (mActiveStack->SetRandomPointerToHead(); BirchLinkedListEntry* tEntry = mActiveStack->GetRandomPointerWholeEntry();
         mActiveStack->IncrementRandomPointer()) {
        // Replaced rather than removed, so the stack keeps its size and each later pop still meets
        // its own push. With A above B on the stack, forgetting A leaves the placeholder above B.
        if (tEntry->rData == pObject) tEntry->rData = mPlaceholder;
    }
}

void DataLibrary::ForgetActiveEntry(const BirchLinkedListEntry* pEntry)
{
    // Borrowed entries (the shared dummy image, objects stored without a deleter)
    // outlive their removal.
    if (pEntry && pEntry->rDeletionFunc != DontDeleteThis) ForgetActive(pEntry->rData);
}

// Called before a deletion, while the entries and their deleters can still be read. The depth
// counts the list levels below this one: from a section, 2 leads to its catalogues with 1 and
// their headings with 0, where the values are objects.
void DataLibrary::ForgetActiveBelow(BirchLinkedList* pList, int pDepth)
{
    if (!pList) return;
    for (void* tValue = pList->PushIterator(); tValue; tValue = pList->AutoIterate()) {
        // The depth alone decides whether a value is cast to a list, so a wrong one would treat
        // objects as lists or lists as objects.
        if (pDepth > 0) {
            ForgetActiveBelow(static_cast<BirchLinkedList*>(tValue), pDepth - 1);
            continue;
        }
        // The lookup by name may find another entry of the same name. Then the deleter of this one
        // is unknown and the value is forgotten whether borrowed or not.
        const BirchLinkedListEntry* tEntry = pList->GetWholeEntryByName(pList->GetIteratorName());
        if (tEntry && tEntry->rData == tValue) ForgetActiveEntry(tEntry);
        else ForgetActive(tValue);
    }
}

void DataLibrary::Purge(const char* pPath)
{
    Purge(pPath, false);
}

void DataLibrary::Purge(const char* pPath, bool pKeepObjects)
{
    if (!pPath) return;
    // The word must match exactly, capitals included; it is tested first because it is not a path.
    if (!strcmp(pPath, "ALL")) {
        // Keeping means dropping the old tree unreached: whoever holds its objects
        // still uses them.
        if (pKeepObjects) mSections->SetDeallocation(false);
        else ForgetActiveBelow(mSections, 3);
        delete mSections;
        // Replaced at once, since the lookups use mSections without a null test. Fonts, aliases
        // and the active stack lie outside the tree and are not emptied with it.
        mSections = new BirchLinkedList(true);
        return;
    }

    ResolvePack* tPack = CreateResolvePack(pPath);
    if (!tPack) return;
    if (tPack->rEntry) {
        ForgetActiveEntry(tPack->rHeading->GetWholeEntryByName(tPack->mEntryName));
        tPack->rHeading->RemoveElementS(tPack->mEntryName);
    } else if (tPack->rHeading) {
        if (!pKeepObjects) ForgetActiveBelow(tPack->rHeading, 0);
        RemoveList(tPack->rCatalogue, tPack->rHeading, pKeepObjects);
    } else if (tPack->rCatalogue && !tPack->mHeadingName[0]) {
        // Reached only when the path names no heading. "Root/Images/System/" drops the catalogue
        // System, while "Root/Images/System/Typo" with no such heading removes nothing.
        if (!pKeepObjects) ForgetActiveBelow(tPack->rCatalogue, 1);
        RemoveList(tPack->rSection, tPack->rCatalogue, pKeepObjects);
    } else if (tPack->rSection && !tPack->mCatalogueName[0]) {
        // The same guard one level up: a catalogue name that is not found must not cost the whole
        // section. Depth 2 covers its catalogues, headings and entries.
        if (!pKeepObjects) ForgetActiveBelow(tPack->rSection, 2);
        RemoveList(mSections, tPack->rSection, pKeepObjects);
    }
    free(tPack);
}

// --- Active-object stack ------------------------------------------------------

void DataLibrary::SetActiveObject(const char* pPath)
{
    // Emptied before the lookup, so a miss cannot leave a script acting on the previous object.
    // The old one is not saved: callers who want it back push first.
    rActiveObject = nullptr;
    const BirchLinkedListEntry* tEntry = GetWholeEntry(pPath);
    if (!tEntry) return;
    // The store records no kinds; root objects are the entries it deletes as such.
    // Anything else (a variable, an image, a palette) would be called through as one.
    if (tEntry->rDeletionFunc != RootObject::DeleteThis) {
        DebugManager::ForcePrint("[DataLibrary] SetActiveObject:  Error, %s is not an object\n", pPath);
        return;
    }
    rActiveObject = static_cast<RootObject*>(tEntry->rData);
}

void DataLibrary::PushActiveEntity()
{
    // Saves the active object and leaves none active, ready for SetActiveObject.
    PushActiveEntity(nullptr);
}

void DataLibrary::PushActiveEntity(RootObject* pObject)
{
    // Lists refuse null values, so "nothing active" is kept as the placeholder.
    mActiveStack->AddElementAsHead(cxActiveEntryName, rActiveObject ? rActiveObject : mPlaceholder);
    // With A active, pushing B puts A on the stack and makes B active; the matching pop returns B
    // and makes A active again.
    rActiveObject = pObject;
}

RootObject* DataLibrary::PopActiveEntity()
{
    // Returns the object that stops being active, not the one restored. On an empty stack there is
    // no head, so nothing is active afterwards.
    RootObject* tWasActive = rActiveObject;
    RootObject* tRestored = static_cast<RootObject*>(mActiveStack->GetHead());
    if (tRestored) mActiveStack->DeleteHead();
    // The placeholder must not get out as an active object, or the validity checks would accept
    // it.
    rActiveObject = tRestored == mPlaceholder ? nullptr : tRestored;
    return tWasActive;
}

bool DataLibrary::IsOnActiveStack(const RootObject* pObject) const
{
    if (!pObject) return false;
    // Both places are searched because the active object itself is not on the stack unless it was
    // pushed as well.
    return rActiveObject == pObject || mActiveStack->IsElementOnList(pObject);
}

void DataLibrary::ForgetActiveEntity(const RootObject* pObject)
{
    ForgetActive(pObject);
}

bool DataLibrary::IsActiveValid() const
{
    return rActiveObject != nullptr;
}

bool DataLibrary::IsActiveValid(int pType) const
{
    // Asks the object through IsOfType, whereas the range check below compares the number GetType
    // returns.
    return rActiveObject && rActiveObject->IsOfType(pType);
}

bool DataLibrary::IsActiveValid(int pLow, int pHigh) const
{
    if (!rActiveObject) return false;
    const int tType = rActiveObject->GetType();
    // Both ends belong to the range: with 10 and 20, types 10 and 20 pass and 21 does not.
    return tType >= pLow && tType <= pHigh;
}

int DataLibrary::GetActiveObjectType() const
{
    // 0 stands for no active object.
    return rActiveObject ? rActiveObject->GetType() : 0;
}

// --- Path settings ------------------------------------------------------------

const char* DataLibrary::GetGamePath(const char* pVariable)
{
    // The result is never null: failures come back as fixed texts, so callers must compare the
    // text to notice them.
    if (!pVariable) return "NO PATH";
    DataLibrary* tLibrary = Fetch();
    if (!tLibrary) return "DATALIBRARY NOT BUILT";
    const SysVar* tVar = tLibrary->GetSysVar(pVariable);
    // The string returned is the variable's own, so it must not be freed or kept beyond the
    // variable. A missing entry, one of another kind and a variable without a string all fall
    // through to the same error.
    if (tVar && tVar->mAlpha) return tVar->mAlpha;
    DebugManager::ForcePrint("Attempting to acquire invalid path variable: %s\n", pVariable);
    snprintf(gxLastIssue, sizeof(gxLastIssue), "Attempting to acquire invalid path variable: %s", pVariable);
    LogError();
    return "NO PATH";
}

// --- Fonts --------------------------------------------------------------------

bool DataLibrary::RegisterFont(const char* pName, BirchFont* pFont, const char* pKerningPath)
{
    // A name can be registered once. On every false return the font stays with the caller; on true
    // the library owns it.
    if (!pName || !pFont || !pKerningPath || mFontList->GetElementByName(pName)) return false;
    char* tKerning = nullptr;
    // The path is copied before the font is stored, so a failed copy leaves nothing registered.
    ResetString(tKerning, pKerningPath);
    if (!tKerning) return false;
    if (!mFontList->AddElementAsTail(pName, pFont, RootObject::DeleteThis)) {
        free(tKerning);
        return false;
    }
    // Stored under the font's name because RebuildFontKerning looks up both lists by it. The list
    // now owns the copy and releases it with FreeThis.
    mKerningList->AddElementAsTail(pName, tKerning, FreeThis);
    return true;
}

void DataLibrary::RegisterFontAlias(const char* pName, const char* pAlias)
{
    // The first use of an alias wins; a later attempt to point it at another font is ignored.
    if (!pName || !pAlias || mAliasList->GetElementByName(pAlias)) return;
    void* tFont = mFontList->GetElementByName(pName);
    if (!tFont) return;
    // The alias holds the font itself, not its name, and is added without a deleter because
    // mFontList owns the font.
    mAliasList->AddElementAsTail(pAlias, tFont);
}

bool DataLibrary::FontExists(const char* pName) const
{
    return pName && mFontList->GetElementByName(pName);
}

bool DataLibrary::FontAliasExists(const char* pAlias) const
{
    return pAlias && mAliasList->GetElementByName(pAlias);
}

BirchFont* DataLibrary::GetFont(const char* pAlias) const
{
    if (!pAlias) return nullptr;
    // Only aliases are searched. A font registered as "Sans" is not found here until some alias is
    // made for it, even if that alias is "Sans" too.
    BirchFont* tFont = static_cast<BirchFont*>(mAliasList->GetElementByName(pAlias));
    if (!tFont) DebugManager::ForcePrint("Warning: No font with alias %s was found!\n", pAlias);
    return tFont;
}

void DataLibrary::RebuildAllKerning()
{
    LuaManager* tLua = LuaManager::Fetch();
    if (!tLua) return;
    // Names, not slots: a kerning script may register further fonts meanwhile.
    for (int i = 0; i < mFontList->GetListSize(); i++) {
        // The size is read anew on each pass and RegisterFont appends at the tail, so fonts
        // registered by a script during the loop get their turn as well.
        const char* tName = mFontList->GetNameOfElementBySlot(i);
        if (tName) RebuildFontKerning(tName);
    }
}

void DataLibrary::RebuildFontKerning(const char* pName)
{
    LuaManager* tLua = LuaManager::Fetch();
    if (!tLua || !pName) return;
    BirchFont* tFont = static_cast<BirchFont*>(mFontList->GetElementByName(pName));
    const char* tKerning = static_cast<const char*>(mKerningList->GetElementByName(pName));
    // "Null" in any mix of capitals marks a font that has no kerning script.
    if (!tFont || !tKerning || !strcasecmp(tKerning, "Null")) return;
    // The script may replace the kerning list's entries: run a copy of the path.
    const std::string tPath = tKerning;
    // The font is made active so that the script's functions find it. The script must balance its
    // own pushes and pops, or the pop below restores the wrong object.
    PushActiveEntity(tFont);
    tLua->ExecuteLuaFile(tPath.c_str());
    PopActiveEntity();
}

// --- Other --------------------------------------------------------------------

bool DataLibrary::PrintToFile(const char* pPath)
{
    if (!pPath) return false;
    // Mode "w" empties a file that already exists.
    FILE* tFile = fopen(pPath, "w");
    if (!tFile) {
        DebugManager::ForcePrint("DataLibrary: Unable to write %s.\n", pPath);
        return false;
    }
    // Goes by slot, so lines follow the order of the lists. A section, catalogue or heading
    // without entries leaves no line.
    for (int s = 0; s < mSections->GetListSize(); s++) {
        const BirchLinkedList* tSection = static_cast<BirchLinkedList*>(mSections->GetElementBySlot(s));
        for (int c = 0; c < tSection->GetListSize(); c++) {
            const BirchLinkedList* tCatalogue = static_cast<BirchLinkedList*>(tSection->GetElementBySlot(c));
            for (int h = 0; h < tCatalogue->GetListSize(); h++) {
                const BirchLinkedList* tHeading = static_cast<BirchLinkedList*>(tCatalogue->GetElementBySlot(h));
                for (int e = 0; e < tHeading->GetListSize(); e++) {
                    // The root part is not stored and so not printed: the dummy image appears as
                    // "Images/System/System/DummyPixel", and a line needs a first part put before
                    // it to serve as a path.
                    fprintf(tFile, "%s/%s/%s/%s\n", mSections->GetNameOfElementBySlot(s),
                            tSection->GetNameOfElementBySlot(c), tCatalogue->GetNameOfElementBySlot(h),
                            tHeading->GetNameOfElementBySlot(e));
                }
            }
        }
    }
    // Buffered text may reach the disk only on closing, so a full disk can show up here first.
    return fclose(tFile) == 0;
}
