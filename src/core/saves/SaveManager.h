// Writes and reads the save files of the game modes: the adventure save made of
// tagged blocks that their owners fill, its preview, the controls script, the
// visual-novel checkpoint saves with their ring of backups, and the gallery file.
// Every file is assembled in memory and replaces the old one whole or not at all;
// every load checks the whole file before it changes anything.
#pragma once
#include <cstdint>

class BirchAutoBuffer;
class BirchBitmap;
struct SysVar;
class VirtualFile;
struct lua_State;

constexpr int cxLoadNoteLen = 512;
constexpr int cxLoadPathLen = 512;
constexpr int cxLoadFileNameLen = 512;
constexpr int cxLoadPartyTextLen = 80;
constexpr int cxLoadMapNameLen = 80;
constexpr int cxLoadTimeLen = 80;
constexpr int cxLoadPartySlots = 4;

// The preview of an adventure save's head. One zero-filled allocation that the
// caller releases with free(). Texts longer than their fields are cut.
struct LoadingPack
{
    char mNote[cxLoadNoteLen];
    char mFilePath[cxLoadPathLen];
    char mFileName[cxLoadFileNameLen];
    char mPartyNames[cxLoadPartySlots][cxLoadPartyTextLen];
    int32_t mPartyLevels[cxLoadPartySlots];
    char mMapName[cxLoadMapNameLen];
    char mTimestamp[cxLoadTimeLen];
    // Filled by the save-slot menus; null as read.
    BirchBitmap* rPortraits[cxLoadPartySlots];
};

// Reads as many bytes as the tag has characters and answers whether they equal it
// (case-sensitive). The bytes are consumed either way; false for a null argument.
bool CheckHeader(VirtualFile* pFile, const char* pTag);

class SaveManager
{
public:
    // While set, a visual-novel save also writes its backup copy.
    static bool xRunBackupSave;

    SaveManager();
    ~SaveManager();
    SaveManager(const SaveManager&) = delete;
    SaveManager& operator=(const SaveManager&) = delete;

    static SaveManager* Fetch();

    const char* GetSavegameName() const { return mSavegameName; }
    const char* GetSavegamePath() const { return mSavegamePath; }
    void SetSavegameName(const char* pName);
    void SetSavegamePath(const char* pPath);

    // Adventure saves. Each answers whether it succeeded; a failed save leaves
    // the previous file as it was, a refused load changes nothing.
    bool SaveAdventureFile(const char* pPath);
    bool LoadFrom(const char* pPath);
    LoadingPack* GetSaveInfo(const char* pPath);
    bool SaveControlsFile();

    // Visual-novel saves and the gallery file.
    bool SaveVeilwoodFile(const char* pPath);
    bool LoadVeilwoodFile(const char* pPath);
    // Whether LoadVeilwoodFile would take the file, without applying anything; a
    // refusal prints the same line the load would. With rRefusal, a refusal also
    // gives a few words a player can read on the load screen (a static text).
    static bool CanLoadVeilwoodFile(const char* pPath, const char** rRefusal = nullptr);
    // The player's words for each refusal.
    static constexpr const char* cxRefusedUnreadable = "Cannot be read";
    static constexpr const char* cxRefusedNotAFile = "Not a file";
    static constexpr const char* cxRefusedNotASave = "Not a save file";
    static constexpr const char* cxRefusedDamaged = "File is damaged";
    static constexpr const char* cxRefusedCheckpoint = "Unsafe checkpoint";
    bool SaveVeilwoodGallery(const char* pPath);
    bool LoadVeilwoodGallery(const char* pPath);

    // A name read from a save that selects a folder below a data folder: a plain
    // name, no separators, not "." or "..".
    static bool IsPlainName(const char* pName);
    // A script path read from a save: relative, below the data folder pRoot, and
    // no ".." part past it.
    static bool IsPathInsideFolder(const char* pPath, const char* pRoot);

    static void HookToLuaState(lua_State* pLuaState);

private:
    // Writes the buffer over the file through a temporary file; false leaves the file as it was.
    static bool CommitBuffer(const char* pPath, BirchAutoBuffer* pBuffer);
    // Walks a whole adventure save without applying it. On success the file is
    // rewound and the reader's string width is set for the file.
    static bool CheckAdventureFile(VirtualFile* pFile, const char* pPath);
    static bool CheckVeilwoodFile(VirtualFile* pFile, const char* pPath, const char** rRefusal = nullptr);
    // Reads the magic and sets the string width; false for any other magic.
    static bool ReadMagic(VirtualFile* pFile);
    // The map folder a saved level name selects: its replacement in the level's
    // remapping table, or the name itself.
    static const char* MapFolderFor(const char* pLevelName);
    // Builds and runs the constructor of the named map: without arguments, then
    // lets the new level read the rest of the map block (when pFile is given), then
    // with 1.0. A folder name that leaves "Maps" builds nothing.
    static void RunMapConstructor(const char* pLevelName, VirtualFile* pFile);
    // The whole visual-novel save in a buffer (the caller frees it).
    static BirchAutoBuffer* BuildVeilwoodBuffer();
    bool WriteVeilwoodSave(const char* pPath);
    // A script variable looked up without the library's not-found report; null
    // when missing or when the entry there is not a variable.
    static SysVar* FindVariable(const char* pPath);
    // The same, made (0.0, "NULL", saved) when nothing holds the path.
    static SysVar* FindOrCreateVariable(const char* pPath);
    void WriteVeilwoodBackup(const char* pPath);

    char* mSavegameName = nullptr;
    char* mSavegamePath = nullptr;
};
