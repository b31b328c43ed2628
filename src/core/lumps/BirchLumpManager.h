// Reads and writes ".blf" lump archives: a magic, a sorted directory of named lumps
// and their bodies. One archive is open at a time; a lump is found by binary search
// and the archive's reader is left at its body for the reader of that lump kind.
#pragma once
#include "core/lumps/RootLump.h"

#include <cstdint>

class BirchLinkedList;
class BirchBitmap;
class BirchPalette;
class VirtualFile;
struct BirchBitmapPrecache;
struct TarballPack;
struct lua_State;

class BirchLumpManager
{
public:
    static constexpr int cxMagicBufferLen = 80;
    static constexpr int cxTagLen = 10;
    static constexpr int cxMaxNameLen = 255;

    static bool xIsCaseInsensitive;
    static bool xDebugFlag;
    static int xTileSizeX;
    static int xTileSizeY;

    BirchLumpManager();
    ~BirchLumpManager();
    BirchLumpManager(const BirchLumpManager&) = delete;
    BirchLumpManager& operator=(const BirchLumpManager&) = delete;

    static BirchLumpManager* Fetch();

    // Opening and closing.
    void Open(const char* pPath);
    void Open(const char* pPath, const char* pMagic);
    void Close();
    void Clear();
    bool IsFileOpen() const { return mIsOpen; }
    const char* GetOpenPath() const { return mOpenPath; }
    int GetTotalLumps() const { return mTotalLumps; }
    VirtualFile* GetVirtualFile() const { return mVirtualFile; }

    // Lookup and seeking.
    bool DoesLumpExist(const char* pName) const;
    int BinaryGetLookup(const char* pName, int pLow, int pHigh) const;
    char* GetHeaderOf(const char* pName);
    bool StandardSeek(const char* pName, const char* pType);
    bool SlotwiseSeek(int pSlot);
    // Bytes of the lump found by the last seek that lie past the reader's position.
    // Readers of lump kinds test counts and sizes against this before they read.
    int64_t GetBytesLeftInLump() const;

    // Writing.
    static RootLump* CreateLump(const char* pName);
    static RootLump* CreateLump(const char* pName, const char* pType, uint32_t pLength);
    static void DeleteRootLump(void* pLump);
    static int RootLumpComparator(const void* pA, const void* pB);
    void RegisterLump(RootLump* pLump);
    void MergeLumps();
    void Write(const char* pPath);

    // Readers of the engine's own lump kinds.
    BirchBitmapPrecache* GetImageData(const char* pName);
    BirchBitmap* GetImage(const char* pName);
    BirchBitmap* GetPaddedTileImage(const char* pName);
    BirchPalette* GetPalette(const char* pName);
    TarballPack* GetTarball(int pSlot);
    int GetMapType(const char* pName);

    static void HookToLuaState(lua_State* pLuaState);

private:
    // One message for an archive or lump that breaks the format; sets mLastReadMalformed.
    void ReportMalformed(const char* pLumpName, const char* pFormat, ...) __attribute__((format(printf, 3, 4)));
    // Reads the directory after the magic; false (having reported why) when it is malformed.
    bool ReadDirectory();
    // Reads pBytes of the current lump; false, with a message, when the lump ends first.
    bool ReadLumpBytes(const char* pLumpName, void* pDestination, uint64_t pBytes, const char* pWhat);
    // Finishes a reader of bitmaps: sizes, offsets, hitboxes, flip; frees the record.
    void ApplyRecordToBitmap(BirchBitmap* pBitmap, BirchBitmapPrecache* pRecord, bool pOwnTexture);
    // Opens the "Loading Image" print scope and reads the image's record. On a miss it
    // reports, closes the scope and returns null; otherwise the caller closes the scope.
    BirchBitmapPrecache* BeginImageLoad(const char* pName);

    bool mIsOpen = false;
    char* mOpenPath = nullptr;
    char mMagic[cxMagicBufferLen] = {};
    VirtualFile* mVirtualFile = nullptr;
    int mTotalLumps = 0;
    RootLump* mLumps = nullptr;
    BirchLinkedList* mPendingLumps = nullptr;

    // End of the lump the last seek found, as a position in the file.
    int64_t mSeekedLumpEnd = 0;
    // Set when the last reader failed on a malformed lump and has said so already.
    bool mLastReadMalformed = false;
};
