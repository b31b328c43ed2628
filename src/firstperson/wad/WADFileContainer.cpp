// Reading the WAD container: the header and directory of one file, flat runs and
// level tags, the merging of later files, and the lookup of lumps and levels.
#include "firstperson/wad/WADFile.h"

#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/script/LuaManager.h"
#include "firstperson/wad/WADNameKey.h"

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <unordered_map>

namespace {

// The header is a four-byte tag, the lump count and the directory offset; a directory entry is the
// position, the size and eight bytes of name.
constexpr int cxHeaderSize = 12;
constexpr int cxDirectoryEntrySize = 16;
// Both values are negative on purpose: MergeLumps protects a lump from replacement only when its
// tag is 0 or more.
constexpr int8_t cxNoLevel = -1;
constexpr int8_t cxBeforeAnyMarker = -2;

// Closes the file on every early return of ParseFile. unique_ptr does not call it for a null
// pointer, so a failed fopen is no special case.
struct FileCloser
{
    void operator()(FILE* pFile) const { fclose(pFile); }
};

// Builds the number from the lowest byte up, so the result does not depend on the host's byte
// order or on alignment. The bytes 10 01 00 00 in hex give 272.
uint32_t ReadU32(const uint8_t* pBytes)
{
    return static_cast<uint32_t>(pBytes[0]) | (static_cast<uint32_t>(pBytes[1]) << 8) |
           (static_cast<uint32_t>(pBytes[2]) << 16) | (static_cast<uint32_t>(pBytes[3]) << 24);
}

// A level number as the markers give it, kept in eight signed bits; anything that
// does not name one of the 32 slots means no level. "MAPINFO" therefore names 23.
int8_t LevelTagFromValue(int pValue)
{
    // Worked through, "MAPINFO" gives (25 * 10 + 30) - 1 = 279, whose low byte is 23. A value of
    // 200 becomes -56, which is returned as it is and counts as no level like any other negative
    // tag.
    const int tByte = pValue & 0xFF;
    const int tSigned = tByte > 127 ? tByte - 256 : tByte;
    if (tSigned > 31) return cxNoLevel;
    return static_cast<int8_t>(tSigned);
}

// Only these five names take the tag of the current level in ParseFile; others, such as NODES or
// TEXTMAP, stay without a level there.
bool IsMapLump(const char* pName)
{
    static const char* const cxNames[] = {"THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SECTORS"};
    for (const char* rName : cxNames) {
        if (CompareEight(pName, rName)) return true;
    }
    return false;
}

// Ignores case, whereas ParseFile matches its markers in capitals only.
bool BeginsEpisodeMarker(const char* pName)
{
    return !strncasecmp(pName, "E1M", 3);
}

} // namespace

// Members change only after every check has passed, so a refused file leaves the lumps of earlier
// files as they were. The first file becomes the directory; later ones go through MergeLumps.
void WADFile::ParseFile(const char* pPath)
{
    if (!pPath) return;
    DebugManager::PushPrint(false, "WADFile:ParseFile - %s\n", pPath);
    DebugManager::LevelGuard tLevel;

    std::unique_ptr<FILE, FileCloser> tFile(fopen(pPath, "rb"));
    if (!tFile) {
        DebugManager::Print("Could not open the file.\n");
        return;
    }
    uint8_t tHeader[cxHeaderSize] = {};
    const size_t tHeaderRead = fread(tHeader, 1, cxHeaderSize, tFile.get());
    if (tHeaderRead < 4 || (memcmp(tHeader, "IWAD", 4) != 0 && memcmp(tHeader, "PWAD", 4) != 0)) {
        DebugManager::Print("Not a WAD file.\n");
        return;
    }
    if (tHeaderRead < cxHeaderSize) {
        DebugManager::ForcePrint("WADFile:ParseFile - %s refused: the header is cut short (%i of %i bytes).\n", pPath,
                                 static_cast<int>(tHeaderRead), cxHeaderSize);
        return;
    }
    if (fseek(tFile.get(), 0, SEEK_END) != 0) return;
    const long tFileSizeLong = ftell(tFile.get());
    if (tFileSizeLong < 0) return;
    const uint64_t tFileSize = static_cast<uint64_t>(tFileSizeLong);

    // Everything the header and directory claim is checked against the file before
    // any lump is taken from it.
    const int32_t tLumpCount = static_cast<int32_t>(ReadU32(tHeader + 4));
    const uint64_t tDirectoryOffset = ReadU32(tHeader + 8);
    if (tLumpCount < 0) {
        DebugManager::ForcePrint("WADFile:ParseFile - %s refused: the lump count %i is negative.\n", pPath, tLumpCount);
        return;
    }
    // The sum is made in 64 bits, where a 32-bit offset plus 16 times the count cannot wrap. Two
    // lumps at offset 100 need a file of at least 132 bytes.
    const uint64_t tDirectoryBytes = static_cast<uint64_t>(tLumpCount) * cxDirectoryEntrySize;
    if (tDirectoryOffset + tDirectoryBytes > tFileSize) {
        DebugManager::ForcePrint("WADFile:ParseFile - %s refused: the directory of %i lumps at %llu runs past the end "
                                 "of the file (%llu bytes).\n",
                                 pPath, tLumpCount, static_cast<unsigned long long>(tDirectoryOffset),
                                 static_cast<unsigned long long>(tFileSize));
        return;
    }

    // One read of the whole file: the lumps are views into this block, which is as
    // quick as reading the file at all.
    std::shared_ptr<uint8_t[]> tBlock(new uint8_t[tFileSize > 0 ? tFileSize : 1]);
    if (fseek(tFile.get(), 0, SEEK_SET) != 0 || fread(tBlock.get(), 1, tFileSize, tFile.get()) != tFileSize) {
        DebugManager::ForcePrint("WADFile:ParseFile - %s refused: the file could not be read.\n", pPath);
        return;
    }
    tFile.reset();

    std::vector<WAD_Directory_Entry> tEntries(static_cast<size_t>(tLumpCount));
    for (int i = 0; i < tLumpCount; i++) {
        const uint8_t* rRecord = tBlock.get() + tDirectoryOffset + static_cast<size_t>(i) * cxDirectoryEntrySize;
        WAD_Directory_Entry& rEntry = tEntries[i];
        rEntry.mFilePos = ReadU32(rRecord);
        rEntry.mSize = ReadU32(rRecord + 4);
        memcpy(rEntry.mName, rRecord + 8, 8);
        // A name that fills all eight bytes has no terminator in the file; the ninth byte lets the
        // string functions work on it.
        rEntry.mName[8] = '\0';
        // An empty lump keeps a null mData and its position is not checked. MergeLumps relies on
        // that null to leave out empty entries.
        if (rEntry.mSize == 0) continue;
        if (static_cast<uint64_t>(rEntry.mFilePos) + rEntry.mSize > tFileSize) {
            DebugManager::ForcePrint("WADFile:ParseFile - %s refused: lump %i (%.8s) of %u bytes at %u runs past the "
                                     "end of the file (%llu bytes).\n",
                                     pPath, i, rEntry.mName, rEntry.mSize, rEntry.mFilePos,
                                     static_cast<unsigned long long>(tFileSize));
            return;
        }
        // The pointer shares ownership of the whole block while pointing at the lump, so the block
        // stays in memory until the last lump that uses it is gone.
        rEntry.mData = std::shared_ptr<uint8_t[]>(tBlock, tBlock.get() + rEntry.mFilePos);
    }

    bool tInFlatRun = false;
    int8_t tCurrentLevel = cxNoLevel;
    for (WAD_Directory_Entry& rEntry : tEntries) {
        // An "FF_END" does not close the run: only "F_END" does.
        if (CompareEight(rEntry.mName, "F_START") || CompareEight(rEntry.mName, "FF_START")) {
            rEntry.mIsFlat = false;
            tInFlatRun = true;
        } else if (CompareEight(rEntry.mName, "F_END")) {
            rEntry.mIsFlat = false;
            tInFlatRun = false;
        } else {
            // Whatever lies between the markers is a flat, an "FF_END" included. Without an
            // "F_END" the run goes on to the end of the directory.
            rEntry.mIsFlat = tInFlatRun;
        }

        // Markers themselves belong to no level, so a later file may replace one by name
        // like any other lump of no level.
        rEntry.mLevelTag = cxNoLevel;
        if (!strncmp(rEntry.mName, "MAP", 3)) {
            // "MAP01" gives 0 and "MAP32" gives 31. The level then holds for the map lumps that
            // follow, until the next marker.
            tCurrentLevel = LevelTagFromValue((rEntry.mName[3] - '0') * 10 + (rEntry.mName[4] - '0') - 1);
        } else if (!strncmp(rEntry.mName, "E1M", 3)) {
            // "E1M1" gives 0, the same slot as "MAP01".
            tCurrentLevel = LevelTagFromValue(rEntry.mName[3] - '1');
        } else if (IsMapLump(rEntry.mName)) {
            rEntry.mLevelTag = tCurrentLevel;
        }
    }

    mFileLoaded = true;
    mFileBytes += tFileSize;
    DebugManager::Print("Read %i lumps.\n", tLumpCount);
    // Pictures and patch lumps are found again in the directory this file changes.
    mPatchPictures.clear();
    mPatchLumpSlots.clear();
    // An earlier file without lumps leaves mLumps empty, so the next one is still taken whole. The
    // level tags set above last only on this path, as MergeLumps assigns its own.
    if (mLumps.empty()) {
        mLumps = std::move(tEntries);
    } else {
        MergeLumps(std::move(tEntries));
    }
}

// Replaces lumps in place and appends the rest, so an index into mLumps still names the same slot
// afterwards. Pointers to entries may not survive the appending.
void WADFile::MergeLumps(std::vector<WAD_Directory_Entry>&& rEntries)
{
    if (rEntries.empty()) return;
    mPatchPictures.clear();
    mPatchLumpSlots.clear();

    int8_t tTag = cxBeforeAnyMarker;
    int tFirstMarker = static_cast<int>(rEntries.size());
    for (int i = 0; i < static_cast<int>(rEntries.size()); i++) {
        WAD_Directory_Entry& rEntry = rEntries[i];
        if (BeginsEpisodeMarker(rEntry.mName)) {
            // "E1M3" gives 2, and that tag goes to the marker and to everything after it, whatever
            // its name, until the next marker or "ENDMAP".
            tTag = LevelTagFromValue(rEntry.mName[3] - '1');
        } else if (!strcasecmp(rEntry.mName, "ENDMAP")) {
            tTag = cxBeforeAnyMarker;
        }
        // Without any marker this stays at the number of entries, and the whole new file may
        // replace.
        if ((BeginsEpisodeMarker(rEntry.mName) || !strcasecmp(rEntry.mName, "ENDMAP")) && tFirstMarker > i) tFirstMarker = i;
        rEntry.mLevelTag = tTag;
    }

    // Only entries before the new file's first marker may replace. Equal names queue
    // in order, so the second existing lump of a name meets the second new one.
    std::unordered_map<uint64_t, std::vector<int>> tCandidates;
    for (int i = 0; i < tFirstMarker; i++) tCandidates[WADNameKey(rEntries[i].mName)].push_back(i);
    std::unordered_map<uint64_t, size_t> tNextCandidate;
    std::vector<bool> tUsed(rEntries.size(), false);
    for (WAD_Directory_Entry& rExisting : mLumps) {
        const uint64_t tKey = WADNameKey(rExisting.mName);
        auto tFound = tCandidates.find(tKey);
        if (tFound == tCandidates.end()) continue;
        // Starts at 0 on first use and counts how many new lumps of this name are spent. With
        // three old lumps and two new ones of a name, the third old one is kept.
        size_t& rNext = tNextCandidate[tKey];
        if (rNext >= tFound->second.size()) continue;
        // Level lumps of the earlier files are never replaced.
        if (rExisting.mLevelTag >= 0) continue;
        const int tNew = tFound->second[rNext++];
        WAD_Directory_Entry& rNewEntry = rEntries[tNew];
        memcpy(rExisting.mName, rNewEntry.mName, sizeof(rExisting.mName));
        // An empty new lump replaces as well, which leaves the old entry with size 0 and no data.
        rExisting.mSize = rNewEntry.mSize;
        rExisting.mFilePos = rNewEntry.mFilePos;
        rExisting.mLevelTag = rNewEntry.mLevelTag;
        rExisting.mIsFlat = rNewEntry.mIsFlat;
        rExisting.mData = std::move(rNewEntry.mData);
        tUsed[tNew] = true;
    }

    for (size_t i = 0; i < rEntries.size(); i++) {
        // Entries without data are not appended, so an empty level marker of a later file does not
        // reach mLumps. SetLevelPointers therefore finds merged TEXTMAP lumps by their level tag
        // and not by a marker.
        if (tUsed[i] || !rEntries[i].mData) continue;
        mLumps.push_back(std::move(rEntries[i]));
    }
}

// Case counts here, flats are included and the first match wins. The pointer is into mLumps, so it
// should not be kept across another ParseFile.
WAD_Directory_Entry* WADFile::FindLump(const char* pName)
{
    if (!mFileLoaded || !pName) return nullptr;
    for (WAD_Directory_Entry& rEntry : mLumps) {
        if (!strcmp(rEntry.mName, pName)) return &rEntry;
    }
    return nullptr;
}

// Passing over flats keeps a flat from hiding another lump of the same name. Unlike FindLump, it
// ignores case.
WAD_Directory_Entry* WADFile::FindLumpNonFlat(const char* pName)
{
    if (!mFileLoaded || !pName) return nullptr;
    for (WAD_Directory_Entry& rEntry : mLumps) {
        if (!rEntry.mIsFlat && !strcasecmp(rEntry.mName, pName)) return &rEntry;
    }
    return nullptr;
}

const WAD_LevelPointers* WADFile::GetLevelPointers(int pIndex) const
{
    if (pIndex < 0 || pIndex >= cxLevelSlotsTotal) return nullptr;
    return &mLevelPointers[pIndex];
}

// The slot stores positions in mLumps and not pointers, so each call looks the entry up afresh and
// growth of the directory does no harm.
WAD_Directory_Entry* WADFile::GetLevelLump(int pIndex, WAD_LevelPointers::Lump pLump)
{
    const WAD_LevelPointers* rPointers = GetLevelPointers(pIndex);
    if (!rPointers || pLump < 0 || pLump >= WAD_LevelPointers::cLumpsTotal) return nullptr;
    return GetLump(rPointers->mLumps[pLump]);
}

// Fills one level slot in two steps: the run of lumps after the level's marker, then any TEXTMAP
// that merging tagged with this level. Call it again after a merge, since the positions are only
// gathered here.
void WADFile::SetLevelPointers(int pIndex)
{
    if (pIndex < 0 || pIndex >= cxLevelSlotsTotal) return;
    WAD_LevelPointers& rPointers = mLevelPointers[pIndex];
    // Cleared first, so a level without a marker leaves an empty slot and not the one from an
    // earlier call.
    rPointers = WAD_LevelPointers();

    char tEpisodeName[16];
    char tMapName[16];
    // Index 12 looks for "E2M3" first and for "MAP13" only if that is absent.
    snprintf(tEpisodeName, sizeof(tEpisodeName), "E%iM%i", pIndex / 10 + 1, pIndex % 10 + 1);
    snprintf(tMapName, sizeof(tMapName), "MAP%02i", pIndex + 1);
    int tMarker = -1;
    for (int i = 0; i < static_cast<int>(mLumps.size()); i++) {
        // There is no break, so the last marker of the name wins.
        if (!strcmp(mLumps[i].mName, tEpisodeName)) tMarker = i;
    }
    if (tMarker < 0) {
        for (int i = 0; i < static_cast<int>(mLumps.size()); i++) {
            if (!strcmp(mLumps[i].mName, tMapName)) tMarker = i;
        }
    }
    if (tMarker < 0) return;
    CopyBounded(rPointers.mMarkerName, sizeof(rPointers.mMarkerName), mLumps[tMarker].mName);

    DebugManager::PushPrint(false, "[Level Report] %s\n", mLumps[tMarker].mName);
    DebugManager::LevelGuard tLevel;

    // In the order of WAD_LevelPointers::Lump.
    static const char* const cxLumpNames[WAD_LevelPointers::cLumpsTotal] = {
        "TEXTMAP", "THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS", "SSECTORS", "NODES", "SECTORS", "REJECT", "BLOCKMAP"};
    for (int i = tMarker + 1; i < static_cast<int>(mLumps.size()); i++) {
        int tMatch = -1;
        for (int tLump = 0; tLump < WAD_LevelPointers::cLumpsTotal; tLump++) {
            if (!strcasecmp(mLumps[i].mName, cxLumpNames[tLump])) tMatch = tLump;
        }
        // The first lump that is not a level lump ends the run, be it the next marker or "ENDMAP".
        // A name repeated within the run keeps its later position.
        if (tMatch < 0) break;
        rPointers.mLumps[tMatch] = i;
        if (tMatch == WAD_LevelPointers::cTextMap) rPointers.mIsUDMF = true;
    }
    // A binary level needs every lump from cThings on; one missing lump leaves mLevelIndex at its
    // default unless a TEXTMAP was found.
    bool tAllBinary = true;
    for (int tLump = WAD_LevelPointers::cThings; tLump < WAD_LevelPointers::cLumpsTotal; tLump++) {
        if (rPointers.mLumps[tLump] < 0) tAllBinary = false;
    }
    if (tAllBinary || rPointers.mIsUDMF) rPointers.mLevelIndex = pIndex;

    // The last merged TEXTMAP of the level wins, and the change is told once, however
    // many a file holds.
    bool tWentToUDMF = false;
    for (int i = 0; i < static_cast<int>(mLumps.size()); i++) {
        // ParseFile gives TEXTMAP no level, so only lumps tagged in MergeLumps can match here.
        // That lets a later file turn a binary level into UDMF without a marker of its own.
        if (strcasecmp(mLumps[i].mName, "TEXTMAP") || mLumps[i].mLevelTag != pIndex) continue;
        rPointers.mIsUDMF = true;
        rPointers.mLevelIndex = pIndex;
        rPointers.mLumps[WAD_LevelPointers::cTextMap] = i;
        tWentToUDMF = true;
    }
    if (tWentToUDMF) ReportLimited("--> This level went from WAD to UDMF.\n");

    const WAD_Directory_Entry* rThings = GetLump(rPointers.mLumps[WAD_LevelPointers::cThings]);
    // The count is the lump size divided by the record size, with a partial record at the end
    // dropped. A level without a THINGS lump reports 0 for both.
    DebugManager::Print(" Size: %i Things: %i\n", rThings ? static_cast<int>(rThings->mSize) : 0,
                        rThings ? static_cast<int>(rThings->mSize / cxThingRecordSize) : 0);
}
