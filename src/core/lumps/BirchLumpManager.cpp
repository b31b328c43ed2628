// Opening a lump archive, checking its directory, finding lumps and seeking to them.
#include "core/lumps/BirchLumpManager.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/base/Global.h"
#include "core/files/VirtualFile.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <strings.h>

bool BirchLumpManager::xIsCaseInsensitive = false;
bool BirchLumpManager::xDebugFlag = false;
int BirchLumpManager::xTileSizeX = 16;
int BirchLumpManager::xTileSizeY = 16;

namespace {
constexpr const char* cxDefaultMagic = "BirchLumpFile100";
// Smallest directory entry: the length byte and the 8-byte offset of an empty name.
constexpr int64_t cxMinEntryBytes = 9;

// Puts the value together from its lowest byte first, whatever the byte order of the machine. A
// read cut short yields zeros for the missing bytes, so the caller has to test the end-of-data
// flag.
uint64_t ReadU64(VirtualFile* pFile)
{
    uint8_t tBytes[8] = {};
    pFile->Read(tBytes, 1, 8);
    uint64_t tValue = 0;
    for (int i = 7; i >= 0; i--) tValue = (tValue << 8) | tBytes[i];
    return tValue;
}

uint32_t ReadU32(VirtualFile* pFile)
{
    uint8_t tBytes[4] = {};
    pFile->Read(tBytes, 1, 4);
    return static_cast<uint32_t>(tBytes[0]) | (static_cast<uint32_t>(tBytes[1]) << 8) |
           (static_cast<uint32_t>(tBytes[2]) << 16) | (static_cast<uint32_t>(tBytes[3]) << 24);
}
}

BirchLumpManager::BirchLumpManager()
{
    mPendingLumps = new BirchLinkedList(true);
}

BirchLumpManager::~BirchLumpManager()
{
    // Close also clears the pending list, so this has to run before the list is deleted.
    Clear();
    delete mPendingLumps;
}

BirchLumpManager* BirchLumpManager::Fetch()
{
    return Global::Shared()->gLumpManager;
}

void BirchLumpManager::Open(const char* pPath)
{
    Open(pPath, cxDefaultMagic);
}

void BirchLumpManager::Open(const char* pPath, const char* pMagic)
{
    if (!pPath) {
        DebugManager::ForcePrint("No path provided, exiting.\n");
        return;
    }
    // Asking for the archive that is already open does nothing: the file is not read again and
    // pMagic is not compared. It also means that the pointer from GetOpenPath can be passed in,
    // since the return comes before Close frees it.
    if (mOpenPath && !strcmp(mOpenPath, pPath)) return;
    if (!pMagic) pMagic = cxDefaultMagic;

    // Close resets mIsOpen, so it must come before the flag is set. It also clears the pending
    // lumps, even if the new archive then fails to open.
    Close();
    mIsOpen = true;

    mVirtualFile = new VirtualFile(pPath, false);
    if (!mVirtualFile->IsReady()) {
        DebugManager::ForcePrint("BirchLumpManager:  Error, could not find %s\n", pPath);
        Close();
        return;
    }
    // Set only once the file could be read, and before the checks below, whose messages name it.
    // Each later failure goes through Close, which drops the path, so a retry is not mistaken for
    // an archive already open.
    ResetString(mOpenPath, pPath);

    size_t tMagicLen = strlen(pMagic);
    // Leaves room for the terminator: at most 79 characters are read and compared. The file stores
    // the magic without a terminator, so with the 16 characters of the default one the lump count
    // begins at byte 16.
    if (tMagicLen > cxMagicBufferLen - 1) tMagicLen = cxMagicBufferLen - 1;
    mVirtualFile->Read(mMagic, 1, tMagicLen);
    mMagic[tMagicLen] = '\0';
    if (mVirtualFile->IsEndOfData() || strncmp(mMagic, pMagic, tMagicLen) != 0 || strlen(mMagic) != tMagicLen) {
        DebugManager::ForcePrint("Error, file header %s does not match expected %s\n", mMagic, pMagic);
        Close();
        return;
    }

    if (!ReadDirectory()) Close();
}

// Works in two passes: the first reads names and offsets, the second derives lengths, which need
// the offset of the following entry. A false return can leave a half-filled table, which Open
// hands to Close.
bool BirchLumpManager::ReadDirectory()
{
    VirtualFile* tFile = mVirtualFile;
    const uint32_t tCount = ReadU32(tFile);
    if (tFile->IsEndOfData()) {
        ReportMalformed(nullptr, "the lump count is cut short");
        return false;
    }
    // Every entry takes at least 9 bytes, so the count is checked against what is
    // left before the table is allocated.
    if (static_cast<int64_t>(tCount) * cxMinEntryBytes > tFile->GetRemainingBytes()) {
        ReportMalformed(nullptr, "it lists %u lumps but has room for at most %lld directory entries", tCount,
                        static_cast<long long>(tFile->GetRemainingBytes() / cxMinEntryBytes));
        return false;
    }
    // An archive without lumps is valid: mLumps stays null and lookups answer -1.
    if (tCount == 0) return true;

    KEST_MEMORY_HERE();
    mLumps = static_cast<RootLump*>(kestmemoryalloc(sizeof(RootLump) * tCount));
    if (!mLumps) return false;
    // Each slot is initialised before mTotalLumps is set, because Close frees the names of that
    // many slots even if the loop below stops early.
    for (uint32_t i = 0; i < tCount; i++) mLumps[i].Init();
    mTotalLumps = static_cast<int>(tCount);

    // The mode is tested first because GetData prints an error in streamed mode.
    uint8_t* tImage = tFile->IsInMemoryMode() ? tFile->GetData() : nullptr;
    for (int i = 0; i < mTotalLumps; i++) {
        // The length byte is read directly, so the reader's settings for string prefixes have no
        // effect here and 0 means an empty name.
        uint8_t tNameLen = 0;
        tFile->Read(&tNameLen, 1, 1);
        KEST_MEMORY_HERE();
        char* tName = static_cast<char*>(kestmemoryalloc(tNameLen + 1u));
        if (!tName) return false;
        tFile->Read(tName, 1, tNameLen);
        tName[tNameLen] = '\0';
        free(mLumps[i].mName);
        mLumps[i].mName = tName;
        const uint64_t tOffset = ReadU64(tFile);
        if (tFile->IsEndOfData()) {
            ReportMalformed(nullptr, "the directory is cut short at entry %i", i);
            return false;
        }
        // Lookups compare names as C strings, so a name with a zero byte inside would be cut
        // there.
        if (strlen(tName) != tNameLen) {
            ReportMalformed(nullptr, "the name of entry %i holds a zero byte", i);
            return false;
        }
        // Compared while still unsigned, since a huge value would turn negative in the cast. An
        // offset equal to the file length passes: it is an empty lump at the end.
        if (tOffset > static_cast<uint64_t>(tFile->GetLength())) {
            ReportMalformed(tName, "its offset %llu lies past the end of the file (%lld bytes)",
                            static_cast<unsigned long long>(tOffset), static_cast<long long>(tFile->GetLength()));
            return false;
        }
        mLumps[i].mOffset = static_cast<int64_t>(tOffset);
    }

    // Bodies follow the directory in directory order, so offsets must not fall
    // inside the directory and must not go backwards.
    const int64_t tDirectoryEnd = tFile->GetCurPosition();
    for (int i = 0; i < mTotalLumps; i++) {
        const int64_t tStart = mLumps[i].mOffset;
        // A lump ends where the next begins, and the last one at the end of the file. Offsets 60
        // and 100 in a file of 150 bytes give lengths 40 and 50; two equal offsets give an empty
        // lump.
        const int64_t tEnd = (i + 1 < mTotalLumps) ? mLumps[i + 1].mOffset : tFile->GetLength();
        if (tStart < tDirectoryEnd) {
            ReportMalformed(mLumps[i].mName, "its offset %lld lies inside the directory", static_cast<long long>(tStart));
            return false;
        }
        if (tEnd < tStart) {
            ReportMalformed(mLumps[i].mName, "the offsets are not ascending");
            return false;
        }
        // mLength has 32 bits, so a longer body would be cut by the cast below.
        if (tEnd - tStart > static_cast<int64_t>(UINT32_MAX)) {
            ReportMalformed(mLumps[i].mName, "it is longer than 4 GB");
            return false;
        }
        mLumps[i].mLength = static_cast<uint32_t>(tEnd - tStart);
        // Points into the reader's own block, so it is valid only while mVirtualFile lives. In
        // streamed mode it is null and the body must be read through the reader.
        mLumps[i].mData = tImage ? tImage + tStart : nullptr;
    }
    return true;
}

// Can be called at any stage of a failed Open and more than once, since each member is put back to
// its empty state.
void BirchLumpManager::Close()
{
    free(mOpenPath);
    mOpenPath = nullptr;
    delete mVirtualFile;
    mVirtualFile = nullptr;
    for (int i = 0; i < mTotalLumps; i++) {
        free(mLumps[i].mName);
        // Data that points into the reader's memory copy went with the reader above; only data
        // marked as owned is a block of its own to free.
        if (mLumps[i].mOwnsData) free(mLumps[i].mData);
    }
    free(mLumps);
    mLumps = nullptr;
    mTotalLumps = 0;
    mIsOpen = false;
    mMagic[0] = '\0';
    mSeekedLumpEnd = 0;
    if (mPendingLumps) mPendingLumps->ClearList();
}

void BirchLumpManager::Clear()
{
    Close();
}

void BirchLumpManager::ReportMalformed(const char* pLumpName, const char* pFormat, ...)
{
    char tWhat[512];
    va_list tArgs;
    va_start(tArgs, pFormat);
    // A longer description is cut to 511 characters.
    vsnprintf(tWhat, sizeof(tWhat), pFormat, tArgs);
    va_end(tArgs);
    const char* tPath = mOpenPath ? mOpenPath : "(no archive)";
    if (pLumpName) {
        DebugManager::ForcePrint("BirchLumpManager:  Error, lump %s of %s is malformed: %s.\n", pLumpName, tPath, tWhat);
    } else {
        DebugManager::ForcePrint("BirchLumpManager:  Error, %s is malformed: %s.\n", tPath, tWhat);
    }
    // Lets a caller tell a malformed lump, already reported, from a plain miss. Both seeks clear
    // it when they start.
    mLastReadMalformed = true;
}

bool BirchLumpManager::DoesLumpExist(const char* pName) const
{
    return pName && BinaryGetLookup(pName, 0, mTotalLumps - 1) != -1;
}

// Returns the slot or -1. The names must ascend under the comparison in use, strcasecmp or strcmp,
// or a name that is present can be missed. In five slots, a search for the last name tries 2, 3
// and then 4. Among equal names, whichever is hit first is returned.
int BirchLumpManager::BinaryGetLookup(const char* pName, int pLow, int pHigh) const
{
    if (!pName || !mLumps) return -1;
    // The caller's range is cut to the table, so no slot outside it is touched.
    if (pLow < 0) pLow = 0;
    if (pHigh > mTotalLumps - 1) pHigh = mTotalLumps - 1;
    while (pHigh >= pLow) {
        const int tMiddle = pLow + (pHigh - pLow) / 2;
        const int tCompare = xIsCaseInsensitive ? strcasecmp(pName, mLumps[tMiddle].mName) : strcmp(pName, mLumps[tMiddle].mName);
        if (tCompare == 0) return tMiddle;
        if (tCompare > 0) {
            pLow = tMiddle + 1;
        } else {
            pHigh = tMiddle - 1;
        }
    }
    return -1;
}

// Returns up to 10 bytes of the lump's tag as a new string that the caller frees, or null.
// Position, end-of-data flag and mSeekedLumpEnd are as before afterwards, so it can be called
// while another lump is being read.
char* BirchLumpManager::GetHeaderOf(const char* pName)
{
    const int tSlot = BinaryGetLookup(pName, 0, mTotalLumps - 1);
    if (tSlot == -1 || !mVirtualFile) return nullptr;

    KEST_MEMORY_HERE();
    char* tHeader = static_cast<char*>(kestmemoryalloc(cxTagLen + 1));
    if (!tHeader) return nullptr;
    memset(tHeader, 0, cxTagLen + 1);
    const int64_t tOldPosition = mVirtualFile->GetCurPosition();
    const bool tOldEnd = mVirtualFile->IsEndOfData();
    mVirtualFile->Seek(mLumps[tSlot].mOffset);
    // A lump shorter than the tag gives just its own bytes; the zeroed buffer ends the string.
    const uint32_t tTagBytes = mLumps[tSlot].mLength < cxTagLen ? mLumps[tSlot].mLength : cxTagLen;
    mVirtualFile->Read(tHeader, 1, tTagBytes);
    mVirtualFile->Seek(tOldPosition);
    if (!tOldEnd) mVirtualFile->ClearEndOfData();
    return tHeader;
}

// On success the reader stands just behind the 10-byte tag and GetBytesLeftInLump counts from
// there. A missing name leaves the reader where it was, while a wrong type leaves it moved to the
// lump that was found.
bool BirchLumpManager::StandardSeek(const char* pName, const char* pType)
{
    mLastReadMalformed = false;
    if (!mIsOpen || !pName || !pType || !mVirtualFile) return false;

    // Opens a print scope, so each return below this point has to go through PopPrint.
    DebugManager::PushPrint(false, "Seeking to %s\n", pName);
    const int tSlot = BinaryGetLookup(pName, 0, mTotalLumps - 1);
    if (tSlot == -1) {
        DebugManager::PopPrint("Lump wasn't found\n");
        return false;
    }
    const RootLump& tLump = mLumps[tSlot];
    DebugManager::Print("Slot %i\n", tSlot);
    DebugManager::Print("Position %lli\n", static_cast<long long>(tLump.mOffset));

    mVirtualFile->Seek(tLump.mOffset);
    // A flag left over from an earlier lump would make the first reads of this one look cut short.
    mVirtualFile->ClearEndOfData();
    mSeekedLumpEnd = tLump.mOffset + tLump.mLength;
    if (tLump.mLength < cxTagLen) {
        ReportMalformed(pName, "it is %u bytes long, too short for its type tag", tLump.mLength);
        DebugManager::PopPrint("Lump was of the wrong type\n");
        return false;
    }
    char tTag[cxTagLen + 1] = {};
    mVirtualFile->Read(tTag, 1, cxTagLen);

    size_t tTypeLen = strlen(pType);
    if (tTypeLen > cxTagLen) tTypeLen = cxTagLen + 1; // a longer type can never match
    DebugManager::Print("Check %s vs %s\n", tTag, pType);
    // Compares only as many characters as pType has, so a type of "ABC" also accepts a tag that
    // starts with ABC. The length test comes first and keeps memcmp inside the tag.
    if (tTypeLen > cxTagLen || memcmp(tTag, pType, tTypeLen) != 0) {
        DebugManager::PopPrint("Lump was of the wrong type\n");
        return false;
    }
    DebugManager::PopPrint("Finished, Header was %s\n", tTag);
    return true;
}

// Like StandardSeek but by slot and without a look at the type: the tag is stepped over, and the
// caller must know or find out what the lump holds.
bool BirchLumpManager::SlotwiseSeek(int pSlot)
{
    mLastReadMalformed = false;
    if (pSlot < 0 || pSlot >= mTotalLumps || !mVirtualFile) return false;
    const RootLump& tLump = mLumps[pSlot];
    mVirtualFile->Seek(tLump.mOffset);
    mVirtualFile->ClearEndOfData();
    mSeekedLumpEnd = tLump.mOffset + tLump.mLength;
    if (tLump.mLength < cxTagLen) {
        ReportMalformed(tLump.mName, "it is %u bytes long, too short for its type tag", tLump.mLength);
        return false;
    }
    mVirtualFile->Seek(tLump.mOffset + cxTagLen);
    return true;
}

// For a lump of 50 bytes at offset 200, a successful seek leaves the position at 210 and the
// result is 40. A position past the lump's end gives 0, not a negative number.
int64_t BirchLumpManager::GetBytesLeftInLump() const
{
    if (!mVirtualFile) return 0;
    const int64_t tLeft = mSeekedLumpEnd - mVirtualFile->GetCurPosition();
    return tLeft > 0 ? tLeft : 0;
}

// Call it after a successful seek. The reader knows only the end of the file, so without this test
// a read too long would run on into the next lump and raise no flag. On failure nothing is read
// and the position stays.
bool BirchLumpManager::ReadLumpBytes(const char* pLumpName, void* pDestination, uint64_t pBytes, const char* pWhat)
{
    if (pBytes > static_cast<uint64_t>(GetBytesLeftInLump())) {
        ReportMalformed(pLumpName, "%s runs past the end of the lump", pWhat);
        return false;
    }
    mVirtualFile->Read(pDestination, 1, static_cast<size_t>(pBytes));
    return true;
}
