// Wall and flat textures: the patch names, the flats the sectors use, the wall
// textures the sidedefs use composed from patch pictures, the lookups by name and the
// re-resolving after a replacement. Every read stays inside its lump, and what would
// pass the activation's budget is refused before its canvas is made.
#include "firstperson/wad/WADFile.h"

#include "core/base/DebugManager.h"
#include "core/script/LuaManager.h"
#include "firstperson/wad/WADNameKey.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <unordered_set>

namespace {

// One byte per texel: a 64 x 64 flat takes 4096 bytes, each an index into the palette.
constexpr uint32_t cxFlatBytes = WADFile::cxFlatSide * WADFile::cxFlatSide;
// The name is at byte 0, the width at 12, the height at 14 and the patch count at 20; the patch
// records follow directly from byte 22.
constexpr uint32_t cxDefinitionHeader = 22;
// Five 16-bit values: the two origins, the patch index, the step direction and the color map.
constexpr uint32_t cxPatchRecord = 10;
constexpr uint32_t cxPictureHeader = 8;

// Puts the little-endian value together byte by byte, so the address needs no alignment. The
// caller must have checked that four bytes are there.
int32_t ReadI32(const uint8_t* pBytes)
{
    return static_cast<int32_t>(static_cast<uint32_t>(pBytes[0]) | (static_cast<uint32_t>(pBytes[1]) << 8) |
                                (static_cast<uint32_t>(pBytes[2]) << 16) | (static_cast<uint32_t>(pBytes[3]) << 24));
}

// Little-endian and signed: the bytes 255, 255 give -1. The caller must have checked that two
// bytes are there.
int16_t ReadI16(const uint8_t* pBytes)
{
    return static_cast<int16_t>(static_cast<uint16_t>(pBytes[0] | (pBytes[1] << 8)));
}

bool IsNoTexture(const char* pName)
{
    return CompareEight(pName, "-");
}

// Appends the name unless an equal one was added before.
void AddDistinct(std::vector<const char*>& rNames, std::unordered_set<uint64_t>& rSeen, const char* pName)
{
    // The list keeps the pointer, not a copy of the name, so it is good only as long as the sector
    // or sidedef it came from stays in place.
    if (rSeen.insert(WADNameKey(pName)).second) rNames.push_back(pName);
}

// Sets a static for one call and puts it back on every way out.
class RecurseScope
{
public:
    RecurseScope() { WADFile::xIsRecurse = true; }
    // The flag goes back to false, not to its former value. That is right only because both
    // lookups open a scope after finding the flag false.
    ~RecurseScope() { WADFile::xIsRecurse = false; }
    RecurseScope(const RecurseScope&) = delete;
    RecurseScope& operator=(const RecurseScope&) = delete;
};

} // namespace

// Writes four bytes, red first. Channels are cut off, not rounded: 0.5 becomes 127. Flats ask for
// full alpha, while patch pictures keep the palette's own.
void WADFile::PaletteTexel(uint8_t pIndex, uint8_t* pOut, bool pOpaque) const
{
    const KestrelColor& rColor = mPalette[pIndex];
    pOut[0] = static_cast<uint8_t>(rColor.r * 255.0f);
    pOut[1] = static_cast<uint8_t>(rColor.g * 255.0f);
    pOut[2] = static_cast<uint8_t>(rColor.b * 255.0f);
    pOut[3] = pOpaque ? 255 : static_cast<uint8_t>(rColor.a * 255.0f);
}

void WADFile::LoadTextures()
{
    BirchBitmap::xStaticFlags[0] = GL_NEAREST;
    BirchBitmap::xStaticFlags[1] = GL_NEAREST;
    BirchBitmap::xStaticFlags[4] = GL_REPEAT;
    BirchBitmap::xStaticFlags[5] = GL_REPEAT;
    LoadFlats();
    // The first pass empties the wall table and the second adds to it, so swapping the two calls
    // would throw away what TEXTURE2 gave.
    LoadWalls(false);
    LoadWalls(true);
    // The decoded patches served the composing only.
    mPatchPictures.clear();

    // A needed wall name that neither table answers is missing.
    for (const char* rName : GetWallTexturesNeeded()) {
        if (IsNoTexture(rName)) continue;
        const uint64_t tKey = WADNameKey(rName);
        // An entry counts as an answer even when its bitmap is null, so a texture that was found
        // but refused is not listed here as missing too.
        if (mWallTexturesByName.count(tKey) || mFlatsByName.count(tKey)) continue;
        ReportLimited("Warning: Texture %.8s was not found.\n", rName);
    }
}

// The three counters are each held against the same budget, separately. The decoded pictures go
// too, because a picture refused under the old counters is remembered as null and would stay
// refused under the new ones.
void WADFile::ResetActivationBudget()
{
    mTexelBytesMade = 0;
    mPictureBytesWalked = 0;
    mTexelsPlaced = 0;
    mPatchPictures.clear();
}

// Asks for and books four bytes per texel in one step: a 64 x 64 flat costs 16384. An empty size
// costs nothing and passes.
bool WADFile::ChargeTexels(const char* pCaller, const char* pKind, const char* pName, int pWidth, int pHeight)
{
    if (pWidth <= 0 || pHeight <= 0) return true;
    const uint64_t tBytes = static_cast<uint64_t>(pWidth) * static_cast<uint64_t>(pHeight) * 4;
    const uint64_t tBudget = GetActivationBudget();
    // A refused request is not booked, so a smaller one after it can still fit.
    if (mTexelBytesMade + tBytes > tBudget) {
        ReportLimited("%s - Error, %s %.8s is %i x %i, past the activation's budget of %llu bytes of texels.\n", pCaller, pKind,
                      pName, pWidth, pHeight, static_cast<unsigned long long>(tBudget));
        return false;
    }
    mTexelBytesMade += tBytes;
    return true;
}

// Only tests; nothing is booked here. FetchPatchPicture adds the bytes to mPictureBytesWalked
// itself once the picture is decoded.
bool WADFile::AllowsWalk(const char* pCaller, const char* pName, uint64_t pBytes)
{
    const uint64_t tBudget = GetActivationBudget();
    if (mPictureBytesWalked + pBytes <= tBudget) return true;
    ReportLimited("%s - Error, picture %.8s would walk %llu bytes of posts, past the activation's budget of %llu bytes.\n",
                  pCaller, pName, static_cast<unsigned long long>(pBytes), static_cast<unsigned long long>(tBudget));
    return false;
}

// Prints until the limit is reached and from then on only counts, so a map with thousands of bad
// names cannot flood the log. ReportHeldBack tells the count later. Lines longer than the buffer
// are cut off.
void WADFile::ReportLimited(const char* pFormat, ...)
{
    if (mReportedLines >= cxReportedLinesLimit) {
        mHeldBackLines++;
        return;
    }
    mReportedLines++;
    char tLine[512];
    va_list tArguments;
    va_start(tArguments, pFormat);
    vsnprintf(tLine, sizeof(tLine), pFormat, tArguments);
    va_end(tArguments);
    // The finished line goes through "%s" because it may hold names from the map, and a percent
    // sign in one must not be read as a format.
    DebugManager::ForcePrint("%s", tLine);
}

void WADFile::ReportHeldBack()
{
    // Reset before the early return, so that the next round gets its full number of lines even
    // when nothing was held back.
    mReportedLines = 0;
    if (mHeldBackLines < 1) return;
    DebugManager::ForcePrint("Warning: %i more lines about missing or refused names, pictures and lumps were not listed.\n",
                             mHeldBackLines);
    mHeldBackLines = 0;
}

void WADFile::IndexTextureTable(const std::vector<WAD_Texture>& pTable, std::unordered_map<uint64_t, int>& rIndex)
{
    rIndex.clear();
    rIndex.reserve(pTable.size());
    // emplace leaves an existing key alone, so of several equal names the first in the table
    // answers.
    for (size_t i = 0; i < pTable.size(); i++) rIndex.emplace(WADNameKey(pTable[i].mName), static_cast<int>(i));
}

void WADFile::LoadPatchNames()
{
    mPatchNames.clear();
    // The slots belong to the old names. Emptying them makes FindPatchLump build them anew, even
    // if the new list happens to be as long as the old one.
    mPatchLumpSlots.clear();
    const WAD_Directory_Entry* rLump = FindLump("PNAMES");
    if (!rLump || rLump->mSize < 4) return;
    const int32_t tClaimed = ReadI32(rLump->mData.get());
    if (tClaimed < 1) return;
    // A count running past the lump ends at the last whole name.
    const uint32_t tFits = (rLump->mSize - 4) / 8;
    // A lump of 33 bytes that claims 10 names has 29 bytes after the count, so 3 names are read.
    const uint32_t tCount = static_cast<uint32_t>(tClaimed) < tFits ? static_cast<uint32_t>(tClaimed) : tFits;
    mPatchNames.reserve(tCount);
    for (uint32_t i = 0; i < tCount; i++) {
        const char* rName = reinterpret_cast<const char*>(rLump->mData.get() + 4 + i * 8);
        // A name that fills all eight bytes has no terminator, so its length has to be bounded.
        mPatchNames.emplace_back(rName, strnlen(rName, 8));
    }
}

// Gives each name once, in the order the sectors first use it. The pointers lead into mSectors, so
// the list must not outlive a change there.
std::vector<const char*> WADFile::GetFlatTexturesNeeded() const
{
    std::vector<const char*> tNames;
    std::unordered_set<uint64_t> tSeen;
    for (const UDMFSector& rSector : mSectors) {
        AddDistinct(tNames, tSeen, rSector.mTextureFloor);
        AddDistinct(tNames, tSeen, rSector.mTextureCeiling);
    }
    return tNames;
}

// The "-" of a side without a texture is not filtered out here; LoadTextures and LoadWalls skip it
// themselves.
std::vector<const char*> WADFile::GetWallTexturesNeeded() const
{
    std::vector<const char*> tNames;
    std::unordered_set<uint64_t> tSeen;
    for (const UDMFSidedef& rSide : mSidedefs) {
        for (const char* rName : {rSide.mTextureTop, rSide.mTextureMiddle, rSide.mTextureBottom}) {
            AddDistinct(tNames, tSeen, rName);
        }
    }
    return tNames;
}

void WADFile::LoadFlats()
{
    FreeTextureTable(mFlats);
    // The sky is one of the flats' bitmaps, borrowed from the table, so the pointer must not stay
    // behind when the table is freed.
    rSkyTexture = nullptr;
    if (mSectors.empty()) return;

    const std::vector<const char*> tNeeded = GetFlatTexturesNeeded();
    // Each needed name gets an entry before any lump is looked up, so a missing flat still holds
    // its place in the table and in the index.
    mFlats.resize(tNeeded.size());
    for (size_t i = 0; i < tNeeded.size(); i++) {
        mFlats[i].Initialize();
        memcpy(mFlats[i].mName, tNeeded[i], 8);
    }
    IndexTextureTable(mFlats, mFlatsByName);
    // The first lump of each name in a flat run.
    std::unordered_map<uint64_t, const WAD_Directory_Entry*> tFlatLumps;
    for (const WAD_Directory_Entry& rEntry : mLumps) {
        if (rEntry.mIsFlat) tFlatLumps.emplace(WADNameKey(rEntry.mName), &rEntry);
    }
    // One buffer serves all flats; each conversion overwrites it completely.
    std::vector<uint8_t> tTexels(cxFlatBytes * 4);
    for (WAD_Texture& rFlat : mFlats) {
        const auto tFound = tFlatLumps.find(WADNameKey(rFlat.mName));
        const WAD_Directory_Entry* rLump = tFound == tFlatLumps.end() ? nullptr : tFound->second;
        // A flat shorter than its 64 x 64 texels counts as missing.
        if (!rLump || rLump->mSize < cxFlatBytes) {
            ReportLimited("Warning: Flat %s was not found.\n", rFlat.mName);
            continue;
        }
        if (!ChargeTexels("WADFile:LoadFlats", "flat", rFlat.mName, cxFlatSide, cxFlatSide)) continue;
        // Flats have no holes, so the palette's alpha is ignored.
        for (uint32_t i = 0; i < cxFlatBytes; i++) PaletteTexel(rLump->mData[i], &tTexels[i * 4], true);
        BirchBitmap::xStaticFlags[4] = GL_REPEAT;
        BirchBitmap::xStaticFlags[5] = GL_REPEAT;
        rFlat.mTexture = new BirchBitmap(tTexels.data(), cxFlatSide, cxFlatSide);
        if (CompareEight(rFlat.mName, "F_SKY1")) rSkyTexture = rFlat.mTexture;
    }
}

// Returns the starts of the definitions that can be read, in the order of the lump's offset table,
// and counts the offsets it left out. Because accepted definitions never share bytes, all their
// patch records together are no more than the lump can hold, however many offsets it lists.
std::vector<uint32_t> WADFile::IndexTextureDefinitions(const WAD_Directory_Entry* pEntry, int& sRefused)
{
    sRefused = 0;
    std::vector<uint32_t> tOffsets;
    if (!pEntry || !pEntry->mData || pEntry->mSize < 4) return tOffsets;
    const uint8_t* rData = pEntry->mData.get();
    const uint32_t tSize = pEntry->mSize;
    const int32_t tClaimed = ReadI32(rData);
    if (tClaimed < 1) return tOffsets;
    const uint32_t tFits = (tSize - 4) / 4;
    const uint32_t tCount = static_cast<uint32_t>(tClaimed) < tFits ? static_cast<uint32_t>(tClaimed) : tFits;
    // The extents taken so far, start to end; they never overlap.
    std::map<uint32_t, uint32_t> tTaken;
    for (uint32_t i = 0; i < tCount; i++) {
        const int32_t tOffset = ReadI32(rData + 4 + i * 4);
        // The whole header must lie inside the lump, since the patch count and the name are read
        // from it without further checks. The sum is made in 64 bits so that it cannot wrap.
        if (tOffset < 0 || static_cast<uint64_t>(tOffset) + cxDefinitionHeader > tSize) {
            sRefused++;
            continue;
        }
        const uint32_t tStart = static_cast<uint32_t>(tOffset);
        const int16_t tPatchCount = ReadI16(rData + tStart + 20);
        const uint64_t tPatchFits = (tSize - tStart - cxDefinitionHeader) / cxPatchRecord;
        // A count below one means no patches, and a larger one is cut to the whole records left.
        // With 42 bytes after the header, a claim of 10 patches becomes 4.
        const uint64_t tPatches = tPatchCount < 1 ? 0 : std::min<uint64_t>(static_cast<uint64_t>(tPatchCount), tPatchFits);
        const uint32_t tEnd = static_cast<uint32_t>(tStart + cxDefinitionHeader + tPatches * cxPatchRecord);
        // Since the taken extents do not overlap, only the two neighbors need a look. With 100 to
        // 142 taken (a header and two patches), offset 120 is refused because its neighbor before
        // ends at 142, a second 100 is found as its own neighbor after, and 142 is accepted.
        const auto tAfter = tTaken.lower_bound(tStart);
        const bool tMeetsAfter = tAfter != tTaken.end() && tAfter->first < tEnd;
        const bool tMeetsBefore = tAfter != tTaken.begin() && std::prev(tAfter)->second > tStart;
        if (tMeetsAfter || tMeetsBefore) {
            sRefused++;
            continue;
        }
        tTaken.emplace(tStart, tEnd);
        tOffsets.push_back(tStart);
    }
    return tOffsets;
}

// Reads one definition with its patch list. The output is reset first, so a caller can reuse one
// object without keeping patches from the definition before. Returns false when the header does
// not fit.
bool WADFile::ReadTextureDefinitionAt(const WAD_Directory_Entry* pEntry, uint32_t pOffset, WAD_Texture_Definition& rOut)
{
    rOut = WAD_Texture_Definition();
    if (!pEntry || !pEntry->mData || static_cast<uint64_t>(pOffset) + cxDefinitionHeader > pEntry->mSize) return false;
    const uint8_t* rData = pEntry->mData.get();
    const uint32_t tSize = pEntry->mSize;
    const uint8_t* rDef = rData + pOffset;
    memcpy(rOut.mName, rDef, 8);
    rOut.mName[8] = '\0';
    memcpy(rOut.mLumpName, pEntry->mName, 8);
    rOut.mWidth = ReadI16(rDef + 12);
    rOut.mHeight = ReadI16(rDef + 14);
    const int16_t tPatchCount = ReadI16(rDef + 20);
    // Patches running past the lump end the definition's patch list there.
    const uint64_t tPatchStart = static_cast<uint64_t>(pOffset) + cxDefinitionHeader;
    // The same cut as in IndexTextureDefinitions, so what is read here is exactly the extent that
    // was checked for overlaps there.
    const uint64_t tPatchFits = (tSize - tPatchStart) / cxPatchRecord;
    const uint64_t tPatches = tPatchCount < 1 ? 0 : std::min<uint64_t>(static_cast<uint64_t>(tPatchCount), tPatchFits);
    rOut.mPatches.resize(tPatches);
    for (uint64_t p = 0; p < tPatches; p++) {
        const uint8_t* rPatch = rData + tPatchStart + p * cxPatchRecord;
        WAD_Texture_Patch& rPlaced = rOut.mPatches[p];
        rPlaced.mOriginX = ReadI16(rPatch);
        rPlaced.mOriginY = ReadI16(rPatch + 2);
        rPlaced.mPatchIndex = ReadI16(rPatch + 4);
        rPlaced.mStepDir = ReadI16(rPatch + 6);
        rPlaced.mColorMap = ReadI16(rPatch + 8);
    }
    return true;
}

// Copies out all accepted definitions at once; the number of refused offsets is dropped.
std::vector<WAD_Texture_Definition> WADFile::ReadTextureDefinitions(const WAD_Directory_Entry* pEntry)
{
    std::vector<WAD_Texture_Definition> tDefinitions;
    int tRefused = 0;
    const std::vector<uint32_t> tOffsets = IndexTextureDefinitions(pEntry, tRefused);
    tDefinitions.resize(tOffsets.size());
    for (size_t i = 0; i < tOffsets.size(); i++) ReadTextureDefinitionAt(pEntry, tOffsets[i], tDefinitions[i]);
    return tDefinitions;
}

// Draws straight from the lump, without the decoded pictures, and checks every step itself. The
// canvas holds four bytes per texel with its bottom row first.
void WADFile::DrawPictureOnto(const WAD_Directory_Entry* pPicture, std::vector<uint8_t>& rCanvas, int pWidth, int pHeight,
                              int pOriginX, int pOriginY)
{
    if (!pPicture || !pPicture->mData || pPicture->mSize < cxPictureHeader) return;
    if (rCanvas.size() < static_cast<size_t>(pWidth) * static_cast<size_t>(pHeight) * 4) return;
    const uint8_t* rData = pPicture->mData.get();
    const uint32_t tSize = pPicture->mSize;
    const int tColumns = ReadI16(rData);
    // Columns left or right of the canvas draw nothing, so they are not walked.
    const int tFirst = pOriginX < 0 ? -pOriginX : 0;
    const int tEnd = std::min(tColumns, pWidth - pOriginX);
    for (int c = tFirst; c < tEnd; c++) {
        const uint64_t tOffsetAt = cxPictureHeader + 4ull * static_cast<uint64_t>(c);
        // Column offsets past the lump end the picture there.
        if (tOffsetAt + 4 > tSize) break;
        const int32_t tColumnStart = ReadI32(rData + tOffsetAt);
        if (tColumnStart < 0) continue;
        const int tX = pOriginX + c;
        uint64_t tCursor = static_cast<uint64_t>(tColumnStart);
        while (tCursor < tSize) {
            // A post is its top row, its length, a skipped byte, the pixels and another skipped
            // byte. A top row of 255 is the end marker.
            const int tTopRow = rData[tCursor];
            if (tTopRow == 255) {
                mPictureBytesWalked++;
                break;
            }
            if (tCursor + 3 > tSize) break;
            const int tLength = rData[tCursor + 1];
            // A post whose pixels run past the lump ends its column.
            if (tCursor + 3 + static_cast<uint64_t>(tLength) > tSize) break;
            const uint8_t* rPixels = rData + tCursor + 3;
            for (int j = 0; j < tLength; j++) {
                // Picture rows count down and canvas rows count up: on a canvas 128 high, row 0 at
                // origin 0 lands in row 127.
                const int tY = pHeight - (tTopRow + j + pOriginY) - 1;
                if (tY < 0 || tY >= pHeight) continue;
                PaletteTexel(rPixels[j], &rCanvas[(static_cast<size_t>(tY) * pWidth + tX) * 4], false);
            }
            mPictureBytesWalked += 4 + static_cast<uint64_t>(tLength);
            tCursor += 4 + static_cast<uint64_t>(tLength);
        }
    }
}

// Gives no place for the fault text, so MeasurePicture prints the reason directly, outside the
// limit on reported lines.
bool WADFile::CheckPicture(const WAD_Directory_Entry* pPicture, const char* pCaller)
{
    std::vector<uint64_t> tColumnBytes;
    int tRows = 0;
    return MeasurePicture(pPicture, pCaller, tColumnBytes, tRows);
}

// Proves that each column reaches an end marker inside the lump, and gives the bytes each column
// walks and the lowest row any post reaches. FetchPatchPicture decodes without bounds checks on
// the strength of this. On failure the outputs are empty; the reason goes to sFault if given,
// otherwise to the log.
bool WADFile::MeasurePicture(const WAD_Directory_Entry* pPicture, const char* pCaller, std::vector<uint64_t>& sColumnBytes,
                             int& sReachedRows, std::string* sFault)
{
    sColumnBytes.clear();
    sReachedRows = 0;
    if (sFault) sFault->clear();
    if (!pPicture) return false;
    // Puts the caller and the picture's name in front of the other arguments, so every format
    // passed in must begin with those two %s.
    const auto tRefuse = [&](const char* pFormat, auto... pArguments) {
        char tLine[256];
        snprintf(tLine, sizeof(tLine), pFormat, pCaller, pPicture->mName, pArguments...);
        if (sFault) *sFault = tLine;
        else DebugManager::ForcePrint("%s", tLine);
        return false;
    };
    const uint32_t tSize = pPicture->mData ? pPicture->mSize : 0;
    if (tSize < cxPictureHeader) return tRefuse("%s - Error, picture %s is shorter than a picture's header.\n");
    const uint8_t* rData = pPicture->mData.get();
    // A width of zero or less counts as no columns, which passes as an empty picture.
    const int tColumns = ReadI16(rData) > 0 ? ReadI16(rData) : 0;
    if (cxPictureHeader + 4ull * static_cast<uint64_t>(tColumns) > tSize) {
        return tRefuse("%s - Error, picture %s claims %i columns, more than its lump of %u bytes can list.\n", tColumns, tSize);
    }
    // Columns may share posts: for a post already known to lead to an end marker, the
    // bytes from it to that marker (plus one, so that 0 means unknown) and the rows its
    // posts reach are kept, so each byte of the lump is read at most once. A column's
    // posts lie ever further into the lump, so no column walks more than the lump.
    std::vector<uint32_t> tBytesToEnd(tSize, 0);
    std::vector<uint16_t> tRowsToEnd(tSize, 0);
    std::vector<uint32_t> tWalked;
    sColumnBytes.assign(static_cast<size_t>(tColumns), 0);
    for (int c = 0; c < tColumns; c++) {
        const int32_t tStart = ReadI32(rData + cxPictureHeader + 4 * static_cast<uint32_t>(c));
        bool tEnds = false;
        uint64_t tBytes = 0;
        int tRows = 0;
        tWalked.clear();
        // A negative start is set to the lump's size, so the loop does not run and the column is
        // refused.
        for (uint64_t tCursor = tStart < 0 ? tSize : static_cast<uint64_t>(tStart); tCursor < tSize;) {
            if (tBytesToEnd[tCursor]) {
                tBytes = tBytesToEnd[tCursor] - 1;
                tRows = tRowsToEnd[tCursor];
                tEnds = true;
                break;
            }
            if (rData[tCursor] == 255) {
                tBytes = 1;
                tEnds = true;
                break;
            }
            tWalked.push_back(static_cast<uint32_t>(tCursor));
            // The length byte must be readable before the jump. Pixels running past the lump carry
            // the cursor beyond its end, which stops the loop without an end marker, so a column
            // that passes has all its posts inside.
            if (tCursor + 2 > tSize) break;
            // Top row, length, a skipped byte, the pixels, a skipped byte.
            tCursor += 4 + static_cast<uint64_t>(rData[tCursor + 1]);
        }
        if (!tEnds) {
            sColumnBytes.clear();
            sReachedRows = 0;
            char tLine[256];
            snprintf(tLine, sizeof(tLine), "%s - Error, column %i of picture %s runs past the end of its lump.\n", pCaller, c,
                     pPicture->mName);
            if (sFault) *sFault = tLine;
            else DebugManager::ForcePrint("%s", tLine);
            return false;
        }
        // Goes back from the end so that each post learns its own distance. Posts of 8 and 4
        // pixels before a marker: the second gets 1 + 4 + 4 = 9 bytes, the first 9 + 4 + 8 = 21,
        // stored as 10 and 22.
        for (size_t i = tWalked.size(); i-- > 0;) {
            const uint32_t tAt = tWalked[i];
            tBytes += 4 + static_cast<uint64_t>(rData[tAt + 1]);
            tRows = std::max(tRows, rData[tAt] + rData[tAt + 1]);
            tBytesToEnd[tAt] = static_cast<uint32_t>(tBytes + 1);
            // A top row of at most 254 plus a length of at most 255 is 509, which fits in 16 bits.
            tRowsToEnd[tAt] = static_cast<uint16_t>(tRows);
        }
        // Posts shared between columns count in full for each of them, because decoding walks them
        // again each time.
        sColumnBytes[c] = tBytes;
        sReachedRows = std::max(sReachedRows, tRows);
    }
    return true;
}

// Turns a definition's patch index into its lump. The slots are filled on the first call after the
// names were loaded; -1 marks a name without a lump. They are positions in mLumps, so they hold
// only while that list keeps its order.
const WAD_Directory_Entry* WADFile::FindPatchLump(int pPatchIndex)
{
    if (pPatchIndex < 0 || pPatchIndex >= static_cast<int>(mPatchNames.size())) return nullptr;
    if (mPatchLumpSlots.size() != mPatchNames.size()) {
        // The first lump of each name outside the flat runs, found for all names at once.
        std::unordered_map<uint64_t, int> tPictures;
        for (size_t i = 0; i < mLumps.size(); i++) {
            if (!mLumps[i].mIsFlat) tPictures.emplace(WADNameKey(mLumps[i].mName), static_cast<int>(i));
        }
        mPatchLumpSlots.assign(mPatchNames.size(), -1);
        for (size_t i = 0; i < mPatchNames.size(); i++) {
            const auto tFound = tPictures.find(WADNameKey(mPatchNames[i].c_str()));
            if (tFound != tPictures.end()) mPatchLumpSlots[i] = tFound->second;
        }
    }
    return GetLump(mPatchLumpSlots[pPatchIndex]);
}

// Decodes a picture once and hands out the stored copy afterwards. The store owns it, so the
// pointer is good until mPatchPictures is cleared.
const WAD_DecodedPicture* WADFile::FetchPatchPicture(const WAD_Directory_Entry* pPicture)
{
    static const char* const cxCaller = "WADFile:ComposeWallTexture";
    if (!pPicture) return nullptr;
    const auto tFound = mPatchPictures.find(pPicture);
    if (tFound != mPatchPictures.end()) return tFound->second.get();
    // The slot is made before the checks, so every refusal below leaves a null in it: a bad
    // picture used by many textures is measured and reported once.
    std::unique_ptr<WAD_DecodedPicture>& rSlot = mPatchPictures[pPicture];

    std::vector<uint64_t> tColumnBytes;
    int tRows = 0;
    std::string tFault;
    // The fault is caught as text instead of being printed, so that it counts toward the limited
    // lines.
    if (!MeasurePicture(pPicture, cxCaller, tColumnBytes, tRows, &tFault)) {
        if (!tFault.empty()) ReportLimited("%s", tFault.c_str());
        return nullptr;
    }
    uint64_t tWalk = 0;
    for (uint64_t tBytes : tColumnBytes) tWalk += tBytes;
    const int tWidth = static_cast<int>(tColumnBytes.size());
    // The order matters: AllowsWalk only tests while ChargeTexels books, so a picture refused for
    // its walk costs no texels.
    if (!AllowsWalk(cxCaller, pPicture->mName, tWalk) || !ChargeTexels(cxCaller, "picture", pPicture->mName, tWidth, tRows)) {
        return nullptr;
    }

    // Every column was measured to end inside the lump.
    std::unique_ptr<WAD_DecodedPicture> tPicture(new WAD_DecodedPicture());
    tPicture->mWidth = tWidth;
    tPicture->mRows = tRows;
    // Stored column by column: the pixel in column c and row r is at c * tRows + r. mDrawn tells a
    // hole from a pixel whose palette index is 0.
    tPicture->mIndices.assign(static_cast<size_t>(tWidth) * tRows, 0);
    tPicture->mDrawn.assign(static_cast<size_t>(tWidth) * tRows, 0);
    const uint8_t* rData = pPicture->mData.get();
    for (int c = 0; c < tWidth; c++) {
        const int32_t tStart = ReadI32(rData + cxPictureHeader + 4 * static_cast<uint32_t>(c));
        if (tStart < 0) continue;
        const size_t tColumnAt = static_cast<size_t>(c) * tRows;
        // No bounds are checked here: the measuring found the marker, and tRows is the largest top
        // row plus length, so both the reads and the writes stay inside.
        for (uint64_t tCursor = static_cast<uint64_t>(tStart); rData[tCursor] != 255;) {
            const int tTopRow = rData[tCursor];
            const int tLength = rData[tCursor + 1];
            for (int j = 0; j < tLength; j++) {
                tPicture->mIndices[tColumnAt + tTopRow + j] = rData[tCursor + 3 + j];
                tPicture->mDrawn[tColumnAt + tTopRow + j] = 1;
            }
            tCursor += 4 + static_cast<uint64_t>(tLength);
        }
    }
    mPictureBytesWalked += tWalk;
    rSlot = std::move(tPicture);
    return rSlot.get();
}

// Returns the finished texels with the bottom row first, or an empty vector when the definition is
// refused. The size, the patches' reach and the budgets are all tested before the canvas is
// allocated.
std::vector<uint8_t> WADFile::ComposeWallTexture(const WAD_Texture_Definition& pDefinition)
{
    std::vector<uint8_t> tCanvas;
    const int tWidth = pDefinition.mWidth;
    const int tHeight = pDefinition.mHeight;
    if (tWidth < 1 || tHeight < 1 || tWidth > BirchBitmap::cxLargestTextureSide || tHeight > BirchBitmap::cxLargestTextureSide) {
        return tCanvas;
    }

    // The patches that can draw, and how far right and down they reach.
    struct Drawable
    {
        const WAD_DecodedPicture* rPicture;
        int mOriginX;
        int mOriginY;
    };
    std::vector<Drawable> tDrawables;
    int tReachX = 0;
    int tReachY = 0;
    for (const WAD_Texture_Patch& rPatch : pDefinition.mPatches) {
        const WAD_Directory_Entry* rLump = FindPatchLump(rPatch.mPatchIndex);
        const WAD_DecodedPicture* rPicture = FetchPatchPicture(rLump);
        // Must come before the reads below: a picture that decoded proves that its lump exists and
        // holds a full header.
        if (!rPicture) continue;
        // The reach uses the width and height the picture's header claims, not the rows its posts
        // fill.
        const int tRight = rPatch.mOriginX + ReadI16(rLump->mData.get());
        const int tBottom = rPatch.mOriginY + ReadI16(rLump->mData.get() + 2);
        if (tRight > tReachX) tReachX = tRight;
        if (tBottom > tReachY) tReachY = tBottom;
        tDrawables.push_back({rPicture, rPatch.mOriginX, rPatch.mOriginY});
    }
    // Doubles the starting side until it covers the reach, which is the largest side the patches
    // justify. If the start were 256, a reach of 300 would allow 512; a reach of zero still allows
    // the start.
    auto tJustified = [](int pReach) {
        int tSide = cxUnjustifiedSide;
        while (tSide < pReach) tSide *= 2;
        return tSide;
    };
    const char* rLumpName = pDefinition.mLumpName[0] ? pDefinition.mLumpName : "its definition lump";
    if (tWidth > tJustified(tReachX) || tHeight > tJustified(tReachY)) {
        ReportLimited("WADFile:ComposeWallTexture - Error, texture %s of %s is %i x %i, but its patches reach only %i x %i.\n",
                      pDefinition.mName, rLumpName, tWidth, tHeight, tReachX, tReachY);
        return tCanvas;
    }

    // A placement draws only the part of its decoded picture that falls on the canvas,
    // and every texel of that part is visited: what all placements visit is held to the
    // budget before anything is made.
    struct Overlap
    {
        int mFirstColumn;
        int mEndColumn;
        int mFirstRow;
        int mEndRow;
    };
    // The ranges count in the picture's own columns and rows, with the end left out. A picture 64
    // wide at origin -8 on a canvas 64 wide gives columns 8 to 64, which land on canvas columns 0
    // to 55.
    const auto tOverlapOf = [tWidth, tHeight](const Drawable& pDrawable) {
        const WAD_DecodedPicture& rPicture = *pDrawable.rPicture;
        return Overlap{std::max(0, -pDrawable.mOriginX), std::min(rPicture.mWidth, tWidth - pDrawable.mOriginX),
                       std::max(0, -pDrawable.mOriginY), std::min(rPicture.mRows, tHeight - pDrawable.mOriginY)};
    };
    uint64_t tPlaced = 0;
    for (const Drawable& rDrawable : tDrawables) {
        const Overlap tOverlap = tOverlapOf(rDrawable);
        // A placement wholly off the canvas has a negative width or height, which would turn into
        // a huge number when cast to unsigned.
        if (tOverlap.mEndColumn <= tOverlap.mFirstColumn || tOverlap.mEndRow <= tOverlap.mFirstRow) continue;
        tPlaced += static_cast<uint64_t>(tOverlap.mEndColumn - tOverlap.mFirstColumn) *
                   static_cast<uint64_t>(tOverlap.mEndRow - tOverlap.mFirstRow);
    }
    const uint64_t tBudget = GetActivationBudget();
    if (mTexelsPlaced + tPlaced > tBudget) {
        ReportLimited("WADFile:ComposeWallTexture - Error, texture %s of %s places %i patches writing %llu texels, past the "
                      "activation's budget of %llu.\n",
                      pDefinition.mName, rLumpName, static_cast<int>(tDrawables.size()),
                      static_cast<unsigned long long>(tPlaced), static_cast<unsigned long long>(tBudget));
        return tCanvas;
    }
    // Last of the tests because it books the canvas on success; the placed texels are added only
    // after it, so a refused texture uses up neither counter.
    if (!ChargeTexels("WADFile:ComposeWallTexture", "texture", pDefinition.mName, tWidth, tHeight)) return tCanvas;
    mTexelsPlaced += tPlaced;

    // Transparent white where no patch draws.
    tCanvas.assign(static_cast<size_t>(tWidth) * tHeight * 4, 255);
    for (size_t i = 3; i < tCanvas.size(); i += 4) tCanvas[i] = 0;
    uint8_t tColors[cxPaletteSize][4];
    // The palette is converted once, so each drawn texel is only a four-byte copy.
    for (int i = 0; i < cxPaletteSize; i++) PaletteTexel(static_cast<uint8_t>(i), tColors[i], false);
    // Patches are drawn in the definition's order and replace what is there without blending: a
    // later one covers an earlier one, except where it has holes.
    for (const Drawable& rDrawable : tDrawables) {
        const WAD_DecodedPicture& rPicture = *rDrawable.rPicture;
        const Overlap tOverlap = tOverlapOf(rDrawable);
        const int tFirstColumn = tOverlap.mFirstColumn;
        const int tEndColumn = tOverlap.mEndColumn;
        const int tFirstRow = tOverlap.mFirstRow;
        const int tEndRow = tOverlap.mEndRow;
        for (int c = tFirstColumn; c < tEndColumn; c++) {
            const size_t tColumnAt = static_cast<size_t>(c) * rPicture.mRows;
            const int tX = rDrawable.mOriginX + c;
            for (int r = tFirstRow; r < tEndRow; r++) {
                if (!rPicture.mDrawn[tColumnAt + r]) continue;
                const int tY = tHeight - (r + rDrawable.mOriginY) - 1;
                memcpy(&tCanvas[(static_cast<size_t>(tY) * tWidth + tX) * 4], tColors[rPicture.mIndices[tColumnAt + r]], 4);
            }
        }
    }
    return tCanvas;
}

// The caller owns the new bitmap. Null means that there was no definition or that composing
// refused it.
BirchBitmap* WADFile::UploadWallTexture(const WAD_Texture_Definition* pDefinition)
{
    if (!pDefinition) return nullptr;
    std::vector<uint8_t> tCanvas = ComposeWallTexture(*pDefinition);
    if (tCanvas.empty()) return nullptr;
    return new BirchBitmap(tCanvas.data(), pDefinition->mWidth, pDefinition->mHeight);
}

// Composes the needed names that one definition lump gives. A name it lacks is passed over
// silently, since the other lump or a flat may still answer; LoadTextures reports what is left at
// the end.
void WADFile::LoadWalls(bool pAppend)
{
    DebugManager::PushPrint(false, "[Load Walls] %s\n", pAppend ? "TEXTURE2" : "TEXTURE1");
    DebugManager::LevelGuard tLevel;
    if (!pAppend) FreeTextureTable(mWallTextures);
    if (mSidedefs.empty()) return;
    const std::vector<const char*> tNeeded = GetWallTexturesNeeded();
    if (tNeeded.empty()) return;

    const WAD_Directory_Entry* rLump = FindLump(pAppend ? "TEXTURE2" : "TEXTURE1");
    if (!rLump) {
        ReportLimited("[Load Walls] Warning, the needed texture lump was not found.\n");
        return;
    }
    // Only the names and places of the definitions are read here; a definition's patch
    // list is copied only when a needed name is composed from it.
    int tRefused = 0;
    const std::vector<uint32_t> tOffsets = IndexTextureDefinitions(rLump, tRefused);
    if (tRefused > 0) {
        ReportLimited("[Load Walls] Warning, %i definition offsets of %.8s repeat or overlap another definition or run past "
                      "the lump; they were left out.\n",
                      tRefused, rLump->mName);
    }
    // The first definition of each name.
    std::unordered_map<uint64_t, uint32_t> tByName;
    tByName.reserve(tOffsets.size());
    for (uint32_t tOffset : tOffsets) {
        // The name is the first eight bytes of the definition, and an accepted offset has its
        // whole header inside the lump.
        tByName.emplace(WADNameKey(reinterpret_cast<const char*>(rLump->mData.get() + tOffset)), tOffset);
    }
    WAD_Texture_Definition tDefinition;
    for (const char* rName : tNeeded) {
        if (IsNoTexture(rName)) continue;
        const uint64_t tKey = WADNameKey(rName);
        // A name "TEXTURE1" already gave is composed once: lookups find that one.
        if (mWallTexturesByName.count(tKey)) continue;
        const auto tFound = tByName.find(tKey);
        if (tFound == tByName.end()) continue;
        WAD_Texture tEntry;
        tEntry.Initialize();
        memcpy(tEntry.mName, rName, 8);
        ReadTextureDefinitionAt(rLump, tFound->second, tDefinition);
        // A refused texture still gets its entry, with a null bitmap. A definition of the same
        // name in TEXTURE2 is therefore not tried in its place.
        tEntry.mTexture = UploadWallTexture(&tDefinition);
        // The index is the size before the push, so these two lines must keep their order.
        mWallTexturesByName.emplace(tKey, static_cast<int>(mWallTextures.size()));
        mWallTextures.push_back(tEntry);
        DebugManager::Print("Composed %s.\n", tEntry.mName);
    }
}

// Looks among the flats, then once among the wall textures. A name in neither goes from here to
// GetWallTexture, which sees the flag set and returns null instead of calling back forever. A
// found entry ends the search even if its bitmap is null.
BirchBitmap* WADFile::GetFlatTexture(const char* pName)
{
    if (!pName) return nullptr;
    const auto tFound = mFlatsByName.find(WADNameKey(pName));
    if (tFound != mFlatsByName.end()) return mFlats[tFound->second].mTexture;
    if (xIsRecurse) return nullptr;
    RecurseScope tScope;
    return GetWallTexture(pName);
}

// The mirror of GetFlatTexture: wall textures first, then the flats, with the same flag to stop
// the return call.
BirchBitmap* WADFile::GetWallTexture(const char* pName)
{
    if (!pName) return nullptr;
    const auto tFound = mWallTexturesByName.find(WADNameKey(pName));
    if (tFound != mWallTexturesByName.end()) return mWallTextures[tFound->second].mTexture;
    if (xIsRecurse) return nullptr;
    RecurseScope tScope;
    return GetFlatTexture(pName);
}

// Numbers both tables as one, flats first: with 10 flats, index 12 is wall texture 2. The pointer
// leads into the table itself and is lost when that table is rebuilt or grows.
WAD_Texture* WADFile::GetTextureEntry(int pIndex)
{
    if (pIndex < 0) return nullptr;
    if (pIndex < static_cast<int>(mFlats.size())) return &mFlats[pIndex];
    const int tWallIndex = pIndex - static_cast<int>(mFlats.size());
    if (tWallIndex < static_cast<int>(mWallTextures.size())) return &mWallTextures[tWallIndex];
    return nullptr;
}

// Looks the names up again from the sector, as the floor keeps only the pointers. A floor without
// a valid sector keeps the textures it has.
void WADFile::FloorsReResolveTextures()
{
    for (WAD_FloorPoly& rFloor : mFloors) {
        if (rFloor.mSectorIndex < 0 || rFloor.mSectorIndex >= static_cast<int>(mSectors.size())) continue;
        const UDMFSector& rSector = mSectors[rFloor.mSectorIndex];
        rFloor.rCeilingTexture = GetFlatTexture(rSector.mTextureCeiling);
        rFloor.rFloorTexture = GetFlatTexture(rSector.mTextureFloor);
    }
}

void WADFile::WallsReResolveTextures()
{
    for (WAD_WallPoly& rWall : mWalls) {
        // Without a name there is nothing to look up, so the wall's present texture stays as it
        // is.
        if (rWall.mTextureName[0] == '\0') continue;
        rWall.rTexture = GetWallTexture(rWall.mTextureName);
    }
}
