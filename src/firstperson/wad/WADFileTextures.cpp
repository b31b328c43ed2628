// Wall and flat textures: the patch names, the flats the sectors use, the wall
// textures the sidedefs use composed from patch pictures, the lookups by name and the
// re-resolving after a replacement. Every read stays inside its lump, and a picture
// or texture whose size its lumps cannot back is refused before its canvas is made.
#include "firstperson/wad/WADFile.h"

#include "core/base/DebugManager.h"
#include "core/script/LuaManager.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>
#include <cstring>

namespace {

constexpr uint32_t cxFlatBytes = WADFile::cxFlatSide * WADFile::cxFlatSide;
constexpr uint32_t cxDefinitionHeader = 22;
constexpr uint32_t cxPatchRecord = 10;
constexpr uint32_t cxPictureHeader = 8;

int32_t ReadI32(const uint8_t* pBytes)
{
    return static_cast<int32_t>(static_cast<uint32_t>(pBytes[0]) | (static_cast<uint32_t>(pBytes[1]) << 8) |
                                (static_cast<uint32_t>(pBytes[2]) << 16) | (static_cast<uint32_t>(pBytes[3]) << 24));
}

int16_t ReadI16(const uint8_t* pBytes)
{
    return static_cast<int16_t>(static_cast<uint16_t>(pBytes[0] | (pBytes[1] << 8)));
}

bool IsNoTexture(const char* pName)
{
    return CompareEight(pName, "-");
}

bool IsOnList(const std::vector<const char*>& pList, const char* pName)
{
    for (const char* rName : pList) {
        if (CompareEight(rName, pName)) return true;
    }
    return false;
}

// Sets a static for one call and puts it back on every way out.
class RecurseScope
{
public:
    RecurseScope() { WADFile::xIsRecurse = true; }
    ~RecurseScope() { WADFile::xIsRecurse = false; }
    RecurseScope(const RecurseScope&) = delete;
    RecurseScope& operator=(const RecurseScope&) = delete;
};

} // namespace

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
    LoadWalls(false);
    LoadWalls(true);
}

void WADFile::LoadPatchNames()
{
    mPatchNames.clear();
    const WAD_Directory_Entry* rLump = FindLump("PNAMES");
    if (!rLump || rLump->mSize < 4) return;
    const int32_t tClaimed = ReadI32(rLump->mData.get());
    if (tClaimed < 1) return;
    // A count running past the lump ends at the last whole name.
    const uint32_t tFits = (rLump->mSize - 4) / 8;
    const uint32_t tCount = static_cast<uint32_t>(tClaimed) < tFits ? static_cast<uint32_t>(tClaimed) : tFits;
    mPatchNames.reserve(tCount);
    for (uint32_t i = 0; i < tCount; i++) {
        const char* rName = reinterpret_cast<const char*>(rLump->mData.get() + 4 + i * 8);
        mPatchNames.emplace_back(rName, strnlen(rName, 8));
    }
}

std::vector<const char*> WADFile::GetFlatTexturesNeeded() const
{
    std::vector<const char*> tNames;
    for (const UDMFSector& rSector : mSectors) {
        if (!IsOnList(tNames, rSector.mTextureFloor)) tNames.push_back(rSector.mTextureFloor);
        if (!IsOnList(tNames, rSector.mTextureCeiling)) tNames.push_back(rSector.mTextureCeiling);
    }
    return tNames;
}

std::vector<const char*> WADFile::GetWallTexturesNeeded() const
{
    std::vector<const char*> tNames;
    for (const UDMFSidedef& rSide : mSidedefs) {
        for (const char* rName : {rSide.mTextureTop, rSide.mTextureMiddle, rSide.mTextureBottom}) {
            if (!IsOnList(tNames, rName)) tNames.push_back(rName);
        }
    }
    return tNames;
}

void WADFile::LoadFlats()
{
    FreeTextureTable(mFlats);
    rSkyTexture = nullptr;
    if (mSectors.empty()) return;

    const std::vector<const char*> tNeeded = GetFlatTexturesNeeded();
    mFlats.resize(tNeeded.size());
    for (size_t i = 0; i < tNeeded.size(); i++) {
        mFlats[i].Initialize();
        memcpy(mFlats[i].mName, tNeeded[i], 8);
    }
    std::vector<uint8_t> tTexels(cxFlatBytes * 4);
    for (WAD_Texture& rFlat : mFlats) {
        const WAD_Directory_Entry* rLump = nullptr;
        for (const WAD_Directory_Entry& rEntry : mLumps) {
            if (rEntry.mIsFlat && CompareEight(rEntry.mName, rFlat.mName)) {
                rLump = &rEntry;
                break;
            }
        }
        // A flat shorter than its 64 x 64 texels counts as missing.
        if (!rLump || rLump->mSize < cxFlatBytes) {
            DebugManager::ForcePrint("Warning: Flat %s was not found.\n", rFlat.mName);
            continue;
        }
        for (uint32_t i = 0; i < cxFlatBytes; i++) PaletteTexel(rLump->mData[i], &tTexels[i * 4], true);
        BirchBitmap::xStaticFlags[4] = GL_REPEAT;
        BirchBitmap::xStaticFlags[5] = GL_REPEAT;
        rFlat.mTexture = new BirchBitmap(tTexels.data(), cxFlatSide, cxFlatSide);
        if (CompareEight(rFlat.mName, "F_SKY1")) rSkyTexture = rFlat.mTexture;
    }
}

std::vector<WAD_Texture_Definition> WADFile::ReadTextureDefinitions(const WAD_Directory_Entry* pEntry)
{
    std::vector<WAD_Texture_Definition> tDefinitions;
    if (!pEntry || !pEntry->mData || pEntry->mSize < 4) return tDefinitions;
    const uint8_t* rData = pEntry->mData.get();
    const uint32_t tSize = pEntry->mSize;
    const int32_t tClaimed = ReadI32(rData);
    if (tClaimed < 1) return tDefinitions;
    const uint32_t tFits = (tSize - 4) / 4;
    const uint32_t tCount = static_cast<uint32_t>(tClaimed) < tFits ? static_cast<uint32_t>(tClaimed) : tFits;
    tDefinitions.reserve(tCount);
    for (uint32_t i = 0; i < tCount; i++) {
        const int32_t tOffset = ReadI32(rData + 4 + i * 4);
        // A definition whose fixed part runs past the lump is left out.
        if (tOffset < 0 || static_cast<uint64_t>(tOffset) + cxDefinitionHeader > tSize) continue;
        const uint8_t* rDef = rData + tOffset;
        WAD_Texture_Definition tDefinition;
        memcpy(tDefinition.mName, rDef, 8);
        tDefinition.mName[8] = '\0';
        memcpy(tDefinition.mLumpName, pEntry->mName, 8);
        tDefinition.mWidth = ReadI16(rDef + 12);
        tDefinition.mHeight = ReadI16(rDef + 14);
        const int16_t tPatchCount = ReadI16(rDef + 20);
        // Patches running past the lump end the definition's patch list there.
        const uint64_t tPatchStart = static_cast<uint64_t>(tOffset) + cxDefinitionHeader;
        const uint64_t tPatchFits = (tSize - tPatchStart) / cxPatchRecord;
        const uint64_t tPatches = tPatchCount < 1 ? 0 : (static_cast<uint64_t>(tPatchCount) < tPatchFits ? tPatchCount : tPatchFits);
        tDefinition.mPatches.resize(tPatches);
        for (uint64_t p = 0; p < tPatches; p++) {
            const uint8_t* rPatch = rData + tPatchStart + p * cxPatchRecord;
            WAD_Texture_Patch& rOut = tDefinition.mPatches[p];
            rOut.mOriginX = ReadI16(rPatch);
            rOut.mOriginY = ReadI16(rPatch + 2);
            rOut.mPatchIndex = ReadI16(rPatch + 4);
            rOut.mStepDir = ReadI16(rPatch + 6);
            rOut.mColorMap = ReadI16(rPatch + 8);
        }
        tDefinitions.push_back(std::move(tDefinition));
    }
    return tDefinitions;
}

void WADFile::DrawPictureOnto(const WAD_Directory_Entry* pPicture, std::vector<uint8_t>& rCanvas, int pWidth, int pHeight,
                              int pOriginX, int pOriginY) const
{
    if (!pPicture || !pPicture->mData || pPicture->mSize < cxPictureHeader) return;
    if (rCanvas.size() < static_cast<size_t>(pWidth) * static_cast<size_t>(pHeight) * 4) return;
    const uint8_t* rData = pPicture->mData.get();
    const uint32_t tSize = pPicture->mSize;
    const int tColumns = ReadI16(rData);
    for (int c = 0; c < tColumns; c++) {
        const uint64_t tOffsetAt = cxPictureHeader + 4ull * static_cast<uint64_t>(c);
        // Column offsets past the lump end the picture there.
        if (tOffsetAt + 4 > tSize) break;
        const int32_t tColumnStart = ReadI32(rData + tOffsetAt);
        if (tColumnStart < 0) continue;
        const int tX = pOriginX + c;
        uint64_t tCursor = static_cast<uint64_t>(tColumnStart);
        while (tCursor < tSize) {
            const int tTopRow = rData[tCursor];
            if (tTopRow == 255) break;
            if (tCursor + 3 > tSize) break;
            const int tLength = rData[tCursor + 1];
            // A post whose pixels run past the lump ends its column.
            if (tCursor + 3 + static_cast<uint64_t>(tLength) > tSize) break;
            const uint8_t* rPixels = rData + tCursor + 3;
            for (int j = 0; j < tLength; j++) {
                const int tY = pHeight - (tTopRow + j + pOriginY) - 1;
                if (tX < 0 || tX >= pWidth || tY < 0 || tY >= pHeight) continue;
                PaletteTexel(rPixels[j], &rCanvas[(static_cast<size_t>(tY) * pWidth + tX) * 4], false);
            }
            tCursor += 4 + static_cast<uint64_t>(tLength);
        }
    }
}

bool WADFile::IsBackedBy(int pWidth, int pHeight, uint64_t pBytes)
{
    if (pWidth <= 0 || pHeight <= 0) return true;
    const uint64_t tTexels = static_cast<uint64_t>(pWidth) * static_cast<uint64_t>(pHeight);
    return tTexels <= cxUnbackedTexels || tTexels * 4 <= pBytes * cxTexelBytesPerByte;
}

bool WADFile::CheckPicture(const WAD_Directory_Entry* pPicture, const char* pCaller)
{
    if (!pPicture) return false;
    const uint32_t tSize = pPicture->mData ? pPicture->mSize : 0;
    if (tSize < cxPictureHeader) {
        DebugManager::ForcePrint("%s - Error, picture %s is shorter than a picture's header.\n", pCaller, pPicture->mName);
        return false;
    }
    const uint8_t* rData = pPicture->mData.get();
    const int tColumns = ReadI16(rData) > 0 ? ReadI16(rData) : 0;
    if (cxPictureHeader + 4ull * static_cast<uint64_t>(tColumns) > tSize) {
        DebugManager::ForcePrint("%s - Error, picture %s claims %i columns, more than its lump of %u bytes can list.\n", pCaller,
                                 pPicture->mName, tColumns, tSize);
        return false;
    }
    const int tHeight = ReadI16(rData + 2);
    if (!IsBackedBy(tColumns, tHeight, tSize)) {
        DebugManager::ForcePrint("%s - Error, picture %s is %i x %i, more than its lump of %u bytes can back.\n", pCaller,
                                 pPicture->mName, tColumns, tHeight, tSize);
        return false;
    }
    // Columns may share posts: a byte known to lead to an end marker is not walked
    // again, so the check reads each byte of the lump at most once.
    std::vector<bool> tLeadsToEnd(tSize, false);
    std::vector<uint32_t> tWalked;
    for (int c = 0; c < tColumns; c++) {
        const int32_t tStart = ReadI32(rData + cxPictureHeader + 4 * static_cast<uint32_t>(c));
        bool tEnds = false;
        tWalked.clear();
        for (uint64_t tCursor = tStart < 0 ? tSize : static_cast<uint64_t>(tStart); tCursor < tSize;) {
            if (tLeadsToEnd[tCursor] || rData[tCursor] == 255) {
                tEnds = true;
                break;
            }
            tWalked.push_back(static_cast<uint32_t>(tCursor));
            if (tCursor + 2 > tSize) break;
            // Top row, length, a skipped byte, the pixels, a skipped byte.
            tCursor += 4 + static_cast<uint64_t>(rData[tCursor + 1]);
        }
        if (!tEnds) {
            DebugManager::ForcePrint("%s - Error, column %i of picture %s runs past the end of its lump.\n", pCaller, c,
                                     pPicture->mName);
            return false;
        }
        for (uint32_t tAt : tWalked) tLeadsToEnd[tAt] = true;
    }
    return true;
}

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
        const WAD_Directory_Entry* rPicture;
        int mOriginX;
        int mOriginY;
    };
    std::vector<Drawable> tDrawables;
    int tReachX = 0;
    int tReachY = 0;
    for (const WAD_Texture_Patch& rPatch : pDefinition.mPatches) {
        if (rPatch.mPatchIndex < 0 || rPatch.mPatchIndex >= static_cast<int>(mPatchNames.size())) continue;
        const WAD_Directory_Entry* rPicture = FindLumpNonFlat(mPatchNames[rPatch.mPatchIndex].c_str());
        if (!rPicture || !CheckPicture(rPicture, "WADFile:ComposeWallTexture")) continue;
        const int tRight = rPatch.mOriginX + ReadI16(rPicture->mData.get());
        const int tBottom = rPatch.mOriginY + ReadI16(rPicture->mData.get() + 2);
        if (tRight > tReachX) tReachX = tRight;
        if (tBottom > tReachY) tReachY = tBottom;
        tDrawables.push_back({rPicture, rPatch.mOriginX, rPatch.mOriginY});
    }
    auto tJustified = [](int pReach) {
        int tSide = cxUnjustifiedSide;
        while (tSide < pReach) tSide *= 2;
        return tSide;
    };
    if (tWidth > tJustified(tReachX) || tHeight > tJustified(tReachY)) {
        DebugManager::ForcePrint("WADFile:ComposeWallTexture - Error, texture %s of %s is %i x %i, but its patches reach only "
                                 "%i x %i.\n",
                                 pDefinition.mName, pDefinition.mLumpName[0] ? pDefinition.mLumpName : "its definition lump",
                                 tWidth, tHeight, tReachX, tReachY);
        return tCanvas;
    }

    // Each placement of a patch backs the texture with its picture's bytes, so a
    // texture tiled from one small patch is backed by every tile.
    uint64_t tBacking = 0;
    for (const Drawable& rDrawable : tDrawables) tBacking += rDrawable.rPicture->mSize;
    if (!IsBackedBy(tWidth, tHeight, tBacking)) {
        DebugManager::ForcePrint("WADFile:ComposeWallTexture - Error, texture %s of %s is %i x %i, more than the %llu "
                                 "bytes of its patches can back.\n",
                                 pDefinition.mName, pDefinition.mLumpName[0] ? pDefinition.mLumpName : "its definition lump",
                                 tWidth, tHeight, static_cast<unsigned long long>(tBacking));
        return tCanvas;
    }

    // Transparent white where no patch draws.
    tCanvas.assign(static_cast<size_t>(tWidth) * tHeight * 4, 255);
    for (size_t i = 3; i < tCanvas.size(); i += 4) tCanvas[i] = 0;
    for (const Drawable& rDrawable : tDrawables)
        DrawPictureOnto(rDrawable.rPicture, tCanvas, tWidth, tHeight, rDrawable.mOriginX, rDrawable.mOriginY);
    return tCanvas;
}

BirchBitmap* WADFile::UploadWallTexture(const WAD_Texture_Definition* pDefinition)
{
    if (!pDefinition) return nullptr;
    std::vector<uint8_t> tCanvas = ComposeWallTexture(*pDefinition);
    if (tCanvas.empty()) return nullptr;
    return new BirchBitmap(tCanvas.data(), pDefinition->mWidth, pDefinition->mHeight);
}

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
        DebugManager::ForcePrint("[Load Walls] Warning, the needed texture lump was not found.\n");
        return;
    }
    const std::vector<WAD_Texture_Definition> tDefinitions = ReadTextureDefinitions(rLump);
    for (const char* rName : tNeeded) {
        if (IsNoTexture(rName)) continue;
        for (const WAD_Texture_Definition& rDefinition : tDefinitions) {
            if (!CompareEight(rDefinition.mName, rName)) continue;
            WAD_Texture tEntry;
            tEntry.Initialize();
            memcpy(tEntry.mName, rName, 8);
            tEntry.mTexture = UploadWallTexture(&rDefinition);
            mWallTextures.push_back(tEntry);
            DebugManager::Print("Composed %s.\n", tEntry.mName);
            break;
        }
    }
}

BirchBitmap* WADFile::GetFlatTexture(const char* pName)
{
    if (!pName) return nullptr;
    for (const WAD_Texture& rFlat : mFlats) {
        if (CompareEight(rFlat.mName, pName)) return rFlat.mTexture;
    }
    if (xIsRecurse) return nullptr;
    RecurseScope tScope;
    return GetWallTexture(pName);
}

BirchBitmap* WADFile::GetWallTexture(const char* pName)
{
    if (!pName) return nullptr;
    for (const WAD_Texture& rWall : mWallTextures) {
        if (CompareEight(rWall.mName, pName)) return rWall.mTexture;
    }
    if (xIsRecurse) return nullptr;
    RecurseScope tScope;
    return GetFlatTexture(pName);
}

WAD_Texture* WADFile::GetTextureEntry(int pIndex)
{
    if (pIndex < 0) return nullptr;
    if (pIndex < static_cast<int>(mFlats.size())) return &mFlats[pIndex];
    const int tWallIndex = pIndex - static_cast<int>(mFlats.size());
    if (tWallIndex < static_cast<int>(mWallTextures.size())) return &mWallTextures[tWallIndex];
    return nullptr;
}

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
        if (rWall.mTextureName[0] == '\0') continue;
        rWall.rTexture = GetWallTexture(rWall.mTextureName);
    }
}
