// Lists the entries of one directory into a sorted array read by index or walked
// with a built-in index, and holds the file-name helpers that its callers use.
#pragma once
#include <ctime>

struct lua_State;

struct FileInfo
{
    char* mPath;
    bool mIsDirectory;
    bool mIsRegularFile;
    time_t mTime;

    void Initialize();
};

class BirchFileSystem
{
public:
    BirchFileSystem();
    ~BirchFileSystem();
    BirchFileSystem(const BirchFileSystem&) = delete;
    BirchFileSystem& operator=(const BirchFileSystem&) = delete;

    static void DeleteThis(void* pScanner);
    static void DeleteFileInfo(void* pInfo);

    void Clear();
    void ScanDirectory(const char* pPath);
    void SortDirectory();
    void SortDirectoryByLastAccess();

    int GetTotalEntries() const { return mTotalEntries; }
    FileInfo* GetEntry(int pSlot) const;
    void ResetIterator() { mIterator = 0; }
    void Iterate() { mIterator++; }
    const char* GetIteratedPath() const;
    void SetRecursiveFlag(bool pFlag) { mIsRecursive = pFlag; }
    bool GetRecursiveFlag() const { return mIsRecursive; }

    static bool FileExists(const char* pFormat, ...) __attribute__((format(printf, 1, 2)));
    static char* PareFileName(const char* pPath);
    static char* PareFileName(const char* pPath, bool pKeepExtension);
    static bool IsFileExtension(const char* pPath, const char* pExtension);

    // The newest scanner opened by a script, or null.
    static BirchFileSystem* Fetch();
    void AutoFolderMaker() {}

    static void HookToLuaState(lua_State* pLuaState);

private:
    int mTotalEntries = 0;
    FileInfo** mEntries = nullptr;
    int mIterator = 0;
    // Kept and handed to the scan, which lists one level whatever it says.
    bool mIsRecursive = true;
};
