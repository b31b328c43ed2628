// The program-wide object store. Shared resources live under paths of the form
// "Root/Section/Catalogue/Heading/Entry"; the same object keeps the active-object
// stack through which script functions find what they act on, and the registry
// of fonts with their aliases and kerning scripts.
#pragma once
#include "core/base/BirchLinkedList.h"

class BirchAutoBuffer;
class BirchBitmap;
class BirchFont;
class RootObject;
struct SysVar;
class VirtualFile;
struct lua_State;

constexpr int cxPathPartLen = 256;
// The shared one-pixel image that DL_ExtractDummyBitmap lends to empty paths.
constexpr const char* cxDummyPixelPath = "Root/Images/System/System/DummyPixel";

// The result of resolving a path. Names are empty and lists null where the path
// gave nothing or nothing was found.
struct ResolvePack
{
    char mSectionName[cxPathPartLen];
    char mCatalogueName[cxPathPartLen];
    char mHeadingName[cxPathPartLen];
    char mEntryName[cxPathPartLen];
    BirchLinkedList* rSection;
    BirchLinkedList* rCatalogue;
    BirchLinkedList* rHeading;
    void* rEntry;
    // A part longer than 255 characters: the path names nothing.
    bool mIsOverlong;
};

class DataLibrary
{
public:
    DataLibrary();
    ~DataLibrary();
    DataLibrary(const DataLibrary&) = delete;
    DataLibrary& operator=(const DataLibrary&) = delete;

    static DataLibrary* Fetch();

    // Lookups. A miss makes the not-found report with the label given.
    BirchLinkedList* GetSection(const char* pPath);
    BirchLinkedList* GetCatalogue(const char* pPath);
    BirchLinkedList* GetHeading(const char* pPath);
    void* GetEntry(const char* pPath);
    bool DoesEntryExist(const char* pPath);
    // The script variable at the path; null (reported like GetEntry) when nothing is
    // there or the entry there is some other kind of object.
    SysVar* GetSysVar(const char* pPath);
    // The whole entry at the path (value and deleter), reported like GetEntry when missing.
    const BirchLinkedListEntry* GetWholeEntry(const char* pPath);
    // Typed lookups: the object at the path, or null. A miss is reported like
    // GetEntry; an entry of another kind is refused with a message naming the path,
    // also while misses are suppressed, since that is a fault in the content rather
    // than an expected miss. Whatever a script can put at a path must pass here
    // before it is drawn with or called through.
    BirchBitmap* GetBitmap(const char* pPath);
    BirchFont* GetFontEntry(const char* pPath);
    // The same check for an entry reached by walking a heading; the message names
    // the heading's path followed by the entry's name.
    BirchBitmap* GetBitmap(const BirchLinkedListEntry* pEntry, const char* pHeadingPath);
    // The store records no kinds: bitmaps are the entries stored with a bitmap
    // deleter (owned or kept), or paths borrowing the dummy image when that is
    // itself such an entry.
    bool IsBitmapEntry(const BirchLinkedListEntry* pEntry);
    // Fonts are root objects of the font type stored with the root-object deleter.
    static bool IsFontEntry(const BirchLinkedListEntry* pEntry);
    void ErrorNotFound(const char* pLabel, const char* pPath);
    void SetErrorFlag(bool pFlag) { mErrorReports = pFlag; }
    // While set, misses print nothing: for callers that expect them.
    void SetSuppressFlag(bool pFlag) { mSuppressReports = pFlag; }
    bool GetSuppressFlag() const { return mSuppressReports; }

    // Resolving paths. The pack is freed by the caller.
    ResolvePack* CreateResolvePack(const char* pPath);
    static void GetNames(ResolvePack* pPack, const char* pPath);
    void GetLists(ResolvePack* pPack);
    // Copies from pPosition up to the next '/' or the end into pDest (room for
    // cxPathPartLen) and moves pPosition past the '/'. False when the part did not fit.
    static bool ScanInToSlash(const char*& pPosition, char* pDest);
    // A new copy of part n (0 section .. 3 entry), or null.
    static char* GetPathPart(const char* pPath, int pPart);

    // Building and storing.
    void AddPath(const char* pPath);
    // True when the object was stored. When the entry name is already taken the
    // object goes to its deleter at once and must not be used afterwards; in the
    // other failure cases it stays the caller's.
    bool RegisterPointer(const char* pPath, void* pObject);
    bool RegisterPointer(const char* pPath, void* pObject, DeletionFunctionPtr pDeleter);
    void* RemovePointer(const char* pPath);
    // Takes the entry out without running its deleter and hands back its value;
    // null when there is no such entry.
    void* LiberatePointer(const char* pPath);
    void Purge(const char* pPath);
    void Purge(const char* pPath, bool pKeepObjects);

    // Active-object stack. Only entries stored as root objects (deleter
    // RootObject::DeleteThis) can be made active; any other entry is reported and
    // leaves no object active.
    void SetActiveObject(const char* pPath);
    void PushActiveEntity();
    void PushActiveEntity(RootObject* pObject);
    RootObject* PopActiveEntity();
    void ClearActiveEntity() { rActiveObject = nullptr; }
    RootObject* GetActiveObject() const { return rActiveObject; }
    bool IsActiveValid() const;
    bool IsActiveValid(int pType) const;
    bool IsActiveValid(int pLow, int pHigh) const;
    int GetActiveObjectType() const;
    int GetActiveStackSize() const { return mActiveStack->GetListSize(); }
    // Whether the object is active or waits on the stack: a script may still be
    // acting on it, so whoever drops it must not free it at once.
    bool IsOnActiveStack(const RootObject* pObject) const;
    // For an object about to be freed: wherever it is active or waits on the
    // stack it is replaced by "nothing active", so later pops and type checks
    // never reach freed memory.
    void ForgetActiveEntity(const RootObject* pObject);

    // Path settings: the string of the variable registered at the full path.
    static const char* GetGamePath(const char* pVariable);

    // Fonts.
    bool RegisterFont(const char* pName, BirchFont* pFont, const char* pKerningPath);
    void RegisterFontAlias(const char* pName, const char* pAlias);
    bool FontExists(const char* pName) const;
    bool FontAliasExists(const char* pAlias) const;
    BirchFont* GetFont(const char* pAlias) const;
    void RebuildAllKerning();
    void RebuildFontKerning(const char* pName);

    // Script variables: the "SCRIPTVARS_" save block.
    void WriteToBuffer(BirchAutoBuffer* pBuffer);
    // True when the whole block was read cleanly; a truncated or corrupt block
    // applies nothing past the fault, and records outside "Root/Variables/" are skipped.
    bool ReadFromFile(VirtualFile* pFile);
    // Walks a block as ReadFromFile would, changing nothing; false when the
    // block does not fit in the file.
    static bool CheckBlock(VirtualFile* pFile);
    static void DeleteSysVar(void* pVar);

    // One line "section/catalogue/heading/entry" per entry. False when the file
    // cannot be written.
    bool PrintToFile(const char* pPath);

    static void HookToLuaState(lua_State* pLuaState);

    // Sets the suppress flag for a scope and puts the old value back; a null
    // library is left alone.
    class QuietScope
    {
    public:
        explicit QuietScope(DataLibrary* pLibrary) : rLibrary(pLibrary)
        {
            if (!rLibrary) return;
            mWasSuppressed = rLibrary->mSuppressReports;
            rLibrary->mSuppressReports = true;
        }
        ~QuietScope()
        {
            if (rLibrary) rLibrary->mSuppressReports = mWasSuppressed;
        }
        QuietScope(const QuietScope&) = delete;
        QuietScope& operator=(const QuietScope&) = delete;

    private:
        DataLibrary* rLibrary;
        bool mWasSuppressed = false;
    };

private:
    BirchLinkedList* GetLevel(const char* pPath, int pLevel, const char* pLabel);
    using EntryKindTest = bool (*)(DataLibrary* pLibrary, const BirchLinkedListEntry* pEntry);
    // The value at the path when the test accepts its entry; see the typed lookups.
    void* GetEntryOfKind(const char* pPath, EntryKindTest pIsKind, const char* pLabel, const char* pKind);
    // Removes one list from its parent; with pKeep the list and its contents survive.
    static void RemoveList(BirchLinkedList* pParent, BirchLinkedList* pChild, bool pKeep);
    // An object the tree is about to delete must not stay reachable as the active
    // object or on the stack: the active slot is emptied and stack entries become
    // the placeholder, which pops as "no object".
    void ForgetActive(const void* pObject);
    void ForgetActiveEntry(const BirchLinkedListEntry* pEntry);
    // The same for everything below a list; pDepth is 0 for a heading, 1 for a
    // catalogue, 2 for a section and 3 for the list of sections.
    void ForgetActiveBelow(BirchLinkedList* pList, int pDepth);

    bool mErrorReports = true;
    BirchLinkedList* mSections;
    BirchLinkedList* mActiveStack;
    RootObject* mPlaceholder;
    BirchLinkedList* mFontList;
    BirchLinkedList* mKerningList;
    BirchLinkedList* mAliasList;
    bool mSuppressReports = false;
    RootObject* rActiveObject = nullptr;
};
