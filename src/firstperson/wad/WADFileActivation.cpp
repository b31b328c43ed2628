// Level activation: the pipeline that turns one level slot into map records,
// textures, floors, walls, 3D floors and things, and the palette it colours them with.
#include "firstperson/wad/WADFile.h"

#include "core/base/DebugManager.h"

#include <utility>

void WADFile::LoadPalette()
{
    const WAD_Directory_Entry* rPalette = FindLump("PLAYPAL");
    if (!rPalette || !rPalette->mData) return;
    // A short lump gives only the whole colours it holds; the rest keep theirs.
    const uint32_t tColors = rPalette->mSize / 3 < cxPaletteSize ? rPalette->mSize / 3 : cxPaletteSize;
    for (uint32_t i = 0; i < tColors; i++) {
        const uint8_t* rRGB = rPalette->mData.get() + i * 3;
        mPalette[i].SetRGBAI(rRGB[0], rRGB[1], rRGB[2], 255);
    }
}

void WADFile::ActivateLevel(int pIndex)
{
    DebugManager::PushPrint(true, "[Activate Level] Activating room %i vs %i\n", pIndex, cxLevelSlotsTotal);
    mLevelActive = false;
    if (pIndex < 0 || pIndex >= cxLevelSlotsTotal) {
        DebugManager::PopPrint("Error, room %i was out of range.\n", pIndex);
        return;
    }
    const WAD_LevelPointers& rPointers = mLevelPointers[pIndex];
    if (rPointers.mLevelIndex == -1) {
        DebugManager::PopPrint("Room %i was -1 in the lookups. Skipping.\n", pIndex);
        return;
    }
    // The last level's records, things, lights and sprites go first, so a second
    // activation never stacks on the first.
    ClearLevelData();
    mActiveSlot = pIndex;
    ResetActivationBudget();
    mPointSidesTested = 0;
    mLineMatchTests = 0;
    mGeometryBytesMade = 0;
    mGeometryRefused = false;

    DebugManager::Print("Loading palette information.\n");
    LoadPalette();

    if (rPointers.mIsUDMF) {
        DebugManager::Print("Running UDMF subroutine.\n");
        LoadAsUDMF(GetLump(rPointers.mLumps[WAD_LevelPointers::cTextMap]));
    } else {
        DebugManager::Print("Converting WAD data to UDMF.\n");
        LoadVertexData(GetLump(rPointers.mLumps[WAD_LevelPointers::cVertexes]));
        LoadLinedefData(GetLump(rPointers.mLumps[WAD_LevelPointers::cLinedefs]));
        LoadSidedefData(GetLump(rPointers.mLumps[WAD_LevelPointers::cSidedefs]));
        LoadSectorData(GetLump(rPointers.mLumps[WAD_LevelPointers::cSectors]));
    }

    // The floor pass rewrites the side indices of lines while it traces outlines; the
    // walls need them as the map gave them.
    DebugManager::Print("Cloning linedef/sidedef information.\n");
    std::vector<UDMFLinedef> tLinedefCopy = mLinedefs;
    std::vector<UDMFSidedef> tSidedefCopy = mSidedefs;

    DebugManager::Print("Loading texture information.\n");
    LoadTextures();

    DebugManager::Print("Precaching floors.\n");
    ClearPrecache();
    PrecacheFloors();

    DebugManager::Print("Restoring sidedef/linedef data.\n");
    SetLineTables(std::move(tLinedefCopy), std::move(tSidedefCopy));

    DebugManager::Print("Precaching walls.\n");
    PrecacheWalls();

    DebugManager::Print("Building 3D floor info.\n");
    Build3DFloorInfo();

    DebugManager::Print("Scanning things lump.\n");
    if (!rPointers.mIsUDMF) ProcessThingsLump(GetLump(rPointers.mLumps[WAD_LevelPointers::cThings]));

    ReportHeldBack();
    mLevelActive = true;
    DebugManager::PopPrint("[Activate Level] Level has finished activation.\n");
}

void WADFile::BeginLevel(int pIndex)
{
    DebugManager::PushPrint(true, "WADFile:BeginLevel - running with code %i\n", pIndex);
    DebugManager::Print("Loading patch names.\n");
    LoadPatchNames();
    DebugManager::Print("Setting level pointers.\n");
    SetLevelPointers(pIndex);
    DebugManager::Print("Activating level.\n");
    ActivateLevel(pIndex);
    DebugManager::PopPrint("WADFile:BeginLevel - complete.\n");
}
