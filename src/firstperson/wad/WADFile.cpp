// The map world's object: its switches, defaults, clearing and the table of distinct
// textures that the atlas and the geometry cache number textures by.
#include "firstperson/wad/WADFile.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/DebugManager.h"
#include "firstperson/sky/Skybox.h"
#include "firstperson/world/WorldLight.h"
#include "firstperson/world/WorldPolygon.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>

// Sets up and tears down the map world, and lists the distinct textures of its polygons. Clear is
// the shared teardown: the destructor runs it as final, while any other call gets fresh empty
// lists so that the object can be filled again. ClearLevelData is the smaller step, dropping map
// records but keeping lumps and texture tables. The distinct texture list reflects the polygons as
// they were when it was last built.
bool WADFile::xRenderWithVAOs = false;
bool WADFile::xRenderTextures = true;
bool WADFile::xRenderLightmaps = false;
bool WADFile::xDisallowTextureAtlas = false;
bool WADFile::xAlwaysRenderWireframes = false;
bool WADFile::xForceNPOTAtlas = false;
bool WADFile::xIsRecurse = false;

WADFile::WADFile()
{
    mType = cxTypeCode;
    for (KestrelColor& rColor : mPalette) rColor.SetRGBAF(1.0f, 1.0f, 1.0f, 1.0f);
    mWorldPolygons = new BirchLinkedList(true);
    // Unlike its two neighbours this list does not own its elements, since the bitmaps are
    // normally borrowed.
    mCompressedTextures = new BirchLinkedList(false);
    mSectorOutlines = new BirchLinkedList(true);
}

WADFile::~WADFile()
{
    Clear(true);
}

WADFile* WADFile::CreateFromFile(const char* pPath)
{
    WADFile* nFile = new WADFile();
    nFile->ParseFile(pPath);
    return nFile;
}

void WADFile::FreeTextureTable(std::vector<WAD_Texture>& rTable)
{
    for (WAD_Texture& rEntry : rTable) delete rEntry.mTexture;
    rTable.clear();
    // The name index holds positions in the table, so it must be emptied along with it; comparing
    // addresses tells which index belongs to the table passed in.
    if (&rTable == &mFlats) mFlatsByName.clear();
    if (&rTable == &mWallTextures) mWallTexturesByName.clear();
}

void WADFile::ClearLevelData()
{
    mLinedefs.clear();
    mSidedefs.clear();
    mVertices.clear();
    mSectors.clear();
    mWorldSprites.clear();
    mLights.clear();
    ClearPrecache();
    // The compiled list was made from the records just dropped.
    if (mDisplayList) glDeleteLists(mDisplayList, 1);
    // Zero marks the list as absent, so a second clear does not delete it again.
    mDisplayList = 0;
}

void WADFile::Clear(bool pFinal)
{
    mLumps.clear();
    ClearLevelData();
    mThingLookups.clear();
    // These pointers are borrowed from the world polygons, so they go before the polygons are
    // freed.
    mHeightLookups.clear();
    delete mWorldPolygons;
    mWorldPolygons = nullptr;
    mPatchNames.clear();
    FreeTextureTable(mFlats);
    FreeTextureTable(mWallTextures);
    // The list never frees its bitmaps itself, so owned ones are deleted here, before the list
    // goes and before the flag is reset below.
    if (mCompressedTextures && mOwnsCompressedTextures) {
        for (BirchBitmap* rBitmap = static_cast<BirchBitmap*>(mCompressedTextures->PushIterator()); rBitmap;
             rBitmap = static_cast<BirchBitmap*>(mCompressedTextures->AutoIterate())) {
            delete rBitmap;
        }
    }
    delete mCompressedTextures;
    mCompressedTextures = nullptr;
    delete mSectorOutlines;
    mSectorOutlines = nullptr;
    ReleaseRenderData();
    delete mSkybox;
    mSkybox = nullptr;

    mFileLoaded = false;
    mFileBytes = 0;
    ResetActivationBudget();
    mLevelActive = false;
    mActiveSlot = -1;
    mShaderCode = 0;
    mOwnsCompressedTextures = false;
    mFloorsReady = false;
    rSkyTexture = nullptr;
    for (WAD_LevelPointers& rPointers : mLevelPointers) rPointers = WAD_LevelPointers();
    // After a final clear the three list pointers stay null.
    if (!pFinal) {
        mWorldPolygons = new BirchLinkedList(true);
        mCompressedTextures = new BirchLinkedList(false);
        mSectorOutlines = new BirchLinkedList(true);
    }
}

const char* WADFile::GetActiveMapName() const
{
    // A slot without a marker name also counts as no map.
    if (mActiveSlot < 0 || mActiveSlot >= cxLevelSlotsTotal || !mLevelPointers[mActiveSlot].mMarkerName[0]) return "(no map)";
    return mLevelPointers[mActiveSlot].mMarkerName;
}

WAD_Directory_Entry* WADFile::GetLump(int pSlot)
{
    if (pSlot < 0 || pSlot >= static_cast<int>(mLumps.size())) return nullptr;
    // This points into the lump vector, so it goes stale once the vector grows or is cleared.
    return &mLumps[pSlot];
}

void WADFile::BuildCompressedTextureTable()
{
    if (!mCompressedTextures) return;
    // Emptied before the polygon check, so that no old texture pointers remain when there are no
    // polygons.
    mCompressedTextures->ClearList();
    if (!mWorldPolygons) return;
    for (WorldPolygon* rPolygon = static_cast<WorldPolygon*>(mWorldPolygons->PushIterator()); rPolygon;
         rPolygon = static_cast<WorldPolygon*>(mWorldPolygons->AutoIterate())) {
        // Polygons using textures A, B, none, A leave just A and B on the list.
        if (!rPolygon->rTexture || mCompressedTextures->IsElementOnList(rPolygon->rTexture)) continue;
        // All entries share one name because lookups here go by pointer.
        mCompressedTextures->AddElementAsTail("X", rPolygon->rTexture);
    }
    DebugManager::ForcePrint("WADFile:BuildCompressedTextureTable - %i unique textures on the list.\n",
                             mCompressedTextures->GetListSize());
}

int WADFile::GetIndexOfCompressedTexture(BirchBitmap* pBitmap) const
{
    if (!pBitmap || !mCompressedTextures) return -1;
    return mCompressedTextures->GetSlotOfElementByPtr(pBitmap);
}
