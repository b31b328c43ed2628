// Directory listings on Boost.Filesystem, their sorts, and file-name helpers.
#include "core/files/BirchFileSystem.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/base/Global.h"

#include <boost/filesystem.hpp>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

namespace {
// The memory comes uninitialised, so Initialize() must run before ResetString is given mPath.
// Returns null when the allocation fails, and ScanDirectory then leaves that item out.
FileInfo* MakeEntry(const std::string& pPath, bool pIsDirectory, bool pIsRegular)
{
    KEST_MEMORY_HERE();
    FileInfo* tInfo = static_cast<FileInfo*>(kestmemoryalloc(sizeof(FileInfo)));
    if (!tInfo) return nullptr;
    tInfo->Initialize();
    ResetString(tInfo->mPath, pPath.c_str());
    tInfo->mIsDirectory = pIsDirectory;
    tInfo->mIsRegularFile = pIsRegular;
    return tInfo;
}

// qsort hands over pointers to the array slots, which hold pointers themselves, hence the double
// step. Directories come first, then paths in byte order, so Zoo stands before apple.
int CompareByPath(const void* pA, const void* pB)
{
    const FileInfo* tA = *static_cast<FileInfo* const*>(pA);
    const FileInfo* tB = *static_cast<FileInfo* const*>(pB);
    if (tA->mIsDirectory != tB->mIsDirectory) return tA->mIsDirectory ? -1 : 1;
    return strcmp(tA->mPath, tB->mPath);
}

int CompareByTime(const void* pA, const void* pB)
{
    const FileInfo* tA = *static_cast<FileInfo* const*>(pA);
    const FileInfo* tB = *static_cast<FileInfo* const*>(pB);
    if (tA->mIsDirectory != tB->mIsDirectory) return tA->mIsDirectory ? -1 : 1;
    if (tA->mTime == tB->mTime) return 0;
    return tA->mTime > tB->mTime ? -1 : 1;
}
}

void FileInfo::Initialize()
{
    mPath = nullptr;
    mIsDirectory = false;
    mIsRegularFile = false;
    mTime = 0;
}

BirchFileSystem::BirchFileSystem() = default;

BirchFileSystem::~BirchFileSystem()
{
    Clear();
}

void BirchFileSystem::DeleteThis(void* pScanner)
{
    delete static_cast<BirchFileSystem*>(pScanner);
}

// Each entry owns its path, so the path is freed first. Null is accepted.
void BirchFileSystem::DeleteFileInfo(void* pInfo)
{
    FileInfo* tInfo = static_cast<FileInfo*>(pInfo);
    if (!tInfo) return;
    free(tInfo->mPath);
    free(tInfo);
}

// Pointers handed out by GetEntry or GetIteratedPath are dead after this, and so after each new
// scan.
void BirchFileSystem::Clear()
{
    for (int i = 0; i < mTotalEntries; i++) DeleteFileInfo(mEntries[i]);
    free(mEntries);
    mEntries = nullptr;
    mTotalEntries = 0;
}

void BirchFileSystem::ScanDirectory(const char* pPath)
{
    // Clearing comes before the checks, so a null path or one that is no directory leaves an empty
    // listing, not the previous one.
    Clear();
    if (!pPath) return;

    namespace fs = boost::filesystem;
    boost::system::error_code tError;
    const fs::path tDirectory(pPath);
    if (!fs::is_directory(tDirectory, tError) || tError) return;

    std::vector<FileInfo*> tFound;
    // The scanned path with ".." appended as text: callers pass a trailing '/'.
    if (FileInfo* tUp = MakeEntry(std::string(pPath) + "..", true, false)) tFound.push_back(tUp);

    fs::directory_iterator tWalk(tDirectory, tError);
    const fs::directory_iterator tEnd;
    while (!tError && tWalk != tEnd) {
        const fs::path tItem = tWalk->path();
        // Errors about a single item are kept apart from tError, which ends the walk. An item
        // whose kind cannot be read is still listed, as neither directory nor regular file.
        boost::system::error_code tKindError;
        const bool tIsDirectory = fs::is_directory(tItem, tKindError);
        const bool tIsRegular = !tIsDirectory && fs::is_regular_file(tItem, tKindError);
        if (FileInfo* tInfo = MakeEntry(tItem.string(), tIsDirectory, tIsRegular)) tFound.push_back(tInfo);
        tWalk.increment(tError);
    }

    KEST_MEMORY_HERE();
    // One spare slot keeps the size above zero, since an allocation of zero bytes may return null
    // and would look like a failure. Three items get four slots, but mTotalEntries is 3.
    mEntries = static_cast<FileInfo**>(kestmemoryalloc(sizeof(FileInfo*) * (tFound.size() + 1)));
    if (!mEntries) {
        // The entries pass to mEntries only in the copy below; until then they must be freed here.
        for (FileInfo* tInfo : tFound) DeleteFileInfo(tInfo);
        return;
    }
    for (size_t i = 0; i < tFound.size(); i++) mEntries[i] = tFound[i];
    mTotalEntries = static_cast<int>(tFound.size());
    SortDirectory();

    DebugManager::PushPrint(true, "Directory scanned: %s\n", pPath);
    DebugManager::Print("Found %i elements.\n", mTotalEntries);
    for (int i = 0; i < mTotalEntries; i++) DebugManager::Print(" %s\n", mEntries[i]->mPath);
    DebugManager::PopPrint("Done.\n");
}

void BirchFileSystem::SortDirectory()
{
    if (mTotalEntries > 1) qsort(mEntries, mTotalEntries, sizeof(FileInfo*), &CompareByPath);
}

void BirchFileSystem::SortDirectoryByLastAccess()
{
    if (mTotalEntries > 1) qsort(mEntries, mTotalEntries, sizeof(FileInfo*), &CompareByTime);
}

FileInfo* BirchFileSystem::GetEntry(int pSlot) const
{
    if (pSlot < 0 || pSlot >= mTotalEntries) return nullptr;
    return mEntries[pSlot];
}

const char* BirchFileSystem::GetIteratedPath() const
{
    // The iterator is checked against the present count, so a position past the end gives null.
    if (mIterator < 0 || mIterator >= mTotalEntries) return nullptr;
    return mEntries[mIterator]->mPath;
}

// The path is a printf format, so a literal percent sign must be doubled, and a result longer than
// the buffer is cut. The test opens the file for reading: one that exists but cannot be opened
// counts as absent.
bool BirchFileSystem::FileExists(const char* pFormat, ...)
{
    if (!pFormat) return false;
    char tPath[cxFormatBufferLen];
    va_list tArgs;
    va_start(tArgs, pFormat);
    vsnprintf(tPath, sizeof(tPath), pFormat, tArgs);
    va_end(tArgs);
    FILE* tFile = fopen(tPath, "rb");
    if (!tFile) return false;
    fclose(tFile);
    return true;
}

char* BirchFileSystem::PareFileName(const char* pPath)
{
    return PareFileName(pPath, true);
}

// Returns a new string that the caller must free. Both kinds of slash separate, and the later one
// counts: maps/town\mill.dat gives mill.dat, or mill without the extension. The cut is made at the
// first dot, so a.b.c becomes a when it follows a separator.
char* BirchFileSystem::PareFileName(const char* pPath, bool pKeepExtension)
{
    if (!pPath) return nullptr;
    const char* tSlash = strrchr(pPath, '/');
    const char* tBackslash = strrchr(pPath, '\\');
    const char* tSeparator = tSlash > tBackslash ? tSlash : tBackslash;
    char* tResult = nullptr;
    if (!tSeparator) {
        ResetString(tResult, pPath);
        return tResult;
    }
    ResetString(tResult, tSeparator + 1);
    if (tResult && !pKeepExtension) {
        if (char* tDot = strchr(tResult, '.')) *tDot = '\0';
    }
    return tResult;
}

bool BirchFileSystem::IsFileExtension(const char* pPath, const char* pExtension)
{
    if (!pPath || !pExtension) return false;
    const char* tDot = strrchr(pPath, '.');
    if (!tDot) return false;
    return strcasecmp(tDot, pExtension) == 0;
}

// Gives the scanner at the tail of the shared list, which keeps ownership. Null when the list does
// not exist.
BirchFileSystem* BirchFileSystem::Fetch()
{
    BirchLinkedList* tScans = Global::Shared()->gDirectoryScans;
    if (!tScans) return nullptr;
    return static_cast<BirchFileSystem*>(tScans->GetTail());
}
