// Reading a tile map into the level: the map-info lump, tileset images, layer lumps of
// each kind and the collision grids, and the collision query on those grids.
#include "world/tilemaps/TiledLevel.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/files/VirtualFile.h"
#include "core/lumps/BirchLumpManager.h"
#include "present/images/BirchBitmap.h"
#include "world/maps/MapManager.h"
#include "world/tilemaps/CollisionPack.h"
#include "world/tilemaps/ObjectInfoPack.h"
#include "world/tilemaps/PropertiesPack.h"
#include "world/tilemaps/TileLayer.h"
#include "world/tilemaps/TileMapLumpReader.h"
#include "world/tilemaps/TiledRawData.h"
#include "world/tilemaps/TilesetInfoPack.h"

#include <SDL_opengl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

namespace {
// The least bytes of one tileset entry (empty name) and of one object (empty texts, no properties).
constexpr int cxTilesetEntryBytes = 1 + 2 + 2;
// That is 22 bytes, so with 100 bytes left ReadObjects accepts a count of 4 (88 bytes) and refuses
// 5 (110 bytes) before it allocates anything.
constexpr int cxObjectBytes = 1 + 1 + 16 + 2 + 2;

// Keeps a null path from reaching a %s in the error messages.
const char* PathOf(const char* pPath)
{
    return pPath ? pPath : "(no archive)";
}
}

TiledLevel::TiledLevel()
{
    // The same code Fetch asks for before it casts the active level to this class.
    mType = cxTypeCode;
    mLayers = new BirchLinkedList(true);
    mObjectData = new BirchLinkedList(true);
    mExtraData = new BirchLinkedList(true);
}

TiledLevel::~TiledLevel()
{
    // The layers go before the tilesets because their cells point at the tilesets' images.
    delete mLayers;
    delete mObjectData;
    delete mExtraData;
    for (int i = 0; i < mCollisionDepthsTotal; i++) CollisionPack::FreeThis(&mCollisionPacks[i]);
    free(mCollisionPacks);
    // ReleaseOwnedTilesets walks mLayers when it is set, so the deleted list has to be null before
    // that call.
    mLayers = nullptr;
    ReleaseOwnedTilesets();
    free(mArchivePath);
}

void TiledLevel::AddToRenderList(BirchLinkedList* pList)
{
    if (pList) pList->AddElementAsTail("X", this);
}

void TiledLevel::Render()
{
}

void TiledLevel::Update()
{
}

// Without a depth the query uses collision depth 0.
bool TiledLevel::GetClipAt(float pX, float pY, float pZ)
{
    return GetClipAt(pX, pY, pZ, 0);
}

// Coordinates count cells, not pixels: (3.7, 2.2) looks at column 3, row 2. Whatever has no grid
// to answer for it, such as an unknown depth or a point off the map, is reported as blocked.
bool TiledLevel::GetClipAt(float pX, float pY, float /*pZ*/, int pDepth)
{
    if (pDepth < 0 || pDepth >= mCollisionDepthsTotal) return true;
    // Written so that a coordinate that is not a number is blocked too.
    if (!(pX >= 0.0f) || !(pY >= 0.0f)) return true;
    const CollisionPack& tPack = mCollisionPacks[pDepth];
    // Compared as floats before the casts below, because converting a float too large for an int
    // is undefined.
    if (!(pX < static_cast<float>(tPack.mWidth)) || !(pY < static_cast<float>(tPack.mHeight))) return true;
    if (!tPack.mClipGrid) return true;
    return tPack.mClipGrid[static_cast<int>(pX)][static_cast<int>(pY)] != 0;
}

void TiledLevel::CompileAfterParse()
{
}

// Does nothing at this level. ParseFile calls it after the last layer and before
// CompileAfterParse, with rParsingArchive set during both calls.
void TiledLevel::ParseObjectData()
{
}

// The pointer leads into the pack array, so it goes stale when InstallCollisionPacks replaces the
// array or StoreCollision grows it.
const CollisionPack* TiledLevel::GetCollisionPack(int pDepth) const
{
    if (pDepth < 0 || pDepth >= mCollisionDepthsTotal) return nullptr;
    return &mCollisionPacks[pDepth];
}

// Gives null when there is no map manager, no active level or a level of another type, so callers
// must check the result.
TiledLevel* TiledLevel::Fetch()
{
    MapManager* tMapManager = MapManager::Fetch();
    if (!tMapManager) return nullptr;
    RootLevel* tLevel = tMapManager->GetActiveLevel();
    if (!tLevel || !tLevel->IsOfType(cxTypeCode)) return nullptr;
    return static_cast<TiledLevel*>(tLevel);
}

// Does nothing for a table the level does not own, and leaves the level without tilesets
// otherwise. Layers stay in the list, but their cells are cleared.
void TiledLevel::ReleaseOwnedTilesets()
{
    if (!mOwnsTilesets) return;
    // Layers resolved against the table point at its images; they are emptied first.
    if (mLayers) {
        for (int i = 0; i < mLayers->GetListSize(); i++) {
            TileLayer* tLayer = static_cast<TileLayer*>(mLayers->GetElementBySlot(i));
            if (tLayer) tLayer->Clear();
        }
    }
    for (int i = 0; i < mTilesetsTotal; i++) {
        // Borrowed images are taken out of the entry first, so DeleteTilesetPack does not get to
        // see them.
        if (!mOwnsTilesetBitmaps) mTilesets[i].mBitmap = nullptr;
        TiledRawData::DeleteTilesetPack(&mTilesets[i]);
    }
    free(mTilesets);
    mTilesets = nullptr;
    mTilesetsTotal = 0;
    mOwnsTilesets = false;
    // Back to the default for the next table: ParseFile does not set this flag, and the images it
    // loads belong to the level.
    mOwnsTilesetBitmaps = true;
}

// Sets a starting size with negatives taken as 0; layers parsed later can only enlarge it.
void TiledLevel::InstallMapSize(int pWidth, int pHeight)
{
    mMapWidth = pWidth > 0 ? pWidth : 0;
    mMapHeight = pHeight > 0 ? pHeight : 0;
}

// Takes over the array, which is later released with free, so it must come from a matching
// allocator. It must not be the table already installed and owned, since that one is released
// first. With pOwnsBitmaps false the images stay the caller's.
void TiledLevel::InstallTilesets(int pTilesetsTotal, TilesetInfoPack* pTilesets, bool pOwnsBitmaps)
{
    ReleaseOwnedTilesets();
    mTilesetsTotal = pTilesets && pTilesetsTotal > 0 ? pTilesetsTotal : 0;
    mTilesets = pTilesets;
    mOwnsTilesets = pTilesets != nullptr;
    mOwnsTilesetBitmaps = pOwnsBitmaps;
}

// Takes over the array and its grids, and frees the previous ones first, so pPacks must not be the
// array already installed.
void TiledLevel::InstallCollisionPacks(int pDepthsTotal, CollisionPack* pPacks)
{
    for (int i = 0; i < mCollisionDepthsTotal; i++) CollisionPack::FreeThis(&mCollisionPacks[i]);
    free(mCollisionPacks);
    mCollisionPacks = pPacks;
    mCollisionDepthsTotal = pPacks && pDepthsTotal > 0 ? pDepthsTotal : 0;
}

// The list receives DeleteThis along with the layer, so the caller gives the layer up here.
void TiledLevel::AddTileLayer(const char* pName, TileLayer* pLayer)
{
    if (!pLayer) return;
    mLayers->AddElementAsTail(pName ? pName : "", pLayer, &TileLayer::DeleteThis);
}

// Works in a fixed order: the tileset table, its images, the layers, then the two hooks. Each way
// out after PushPrint has to pop the print level once.
void TiledLevel::ParseFile(BirchLumpManager* pArchive)
{
    if (!pArchive) return;
    DebugManager::PushPrint(false, "==> Orthogonal Tiled Level - Begin parse\n");
    if (!pArchive->StandardSeek("AMapInfo", "MAPINFO")) {
        DebugManager::PopPrint("Error: No AMapInfo lump was located.\n");
        return;
    }
    ResetString(mArchivePath, pArchive->GetOpenPath());

    // The whole table is read and checked before anything of the level changes.
    TileMapLumpReader tReader(pArchive->GetVirtualFile(), pArchive->GetBytesLeftInLump());
    const uint8_t tMapType = tReader.ReadU8();
    // A failed read returns 0, which is not 4 either, so the failure is tested first and a
    // truncated lump is reported as malformed rather than as a wrong type.
    if (!tReader.HasFailed() && tMapType != 4) {
        DebugManager::PopPrint("Error: AMapInfo lump lists type as %i, not 4.\n", tMapType);
        return;
    }
    const int tTilesetsTotal = tReader.ReadU16();
    // The count is tested against the bytes left before memory is taken for it: 10 bytes allow 2
    // entries at most.
    tReader.CheckCount(tTilesetsTotal, cxTilesetEntryBytes, "its tileset count runs past its end");
    TilesetInfoPack* tTilesets = nullptr;
    if (!tReader.HasFailed() && tTilesetsTotal > 0) {
        KEST_MEMORY_HERE();
        tTilesets = static_cast<TilesetInfoPack*>(kestmemoryalloc(sizeof(TilesetInfoPack) * tTilesetsTotal));
        if (!tTilesets) tReader.Fail("memory ran out");
        // All entries are initialised before the first is read, because a failure part of the way
        // through deletes the whole table, unread entries included.
        for (int i = 0; tTilesets && i < tTilesetsTotal; i++) tTilesets[i].Initialize();
        for (int i = 0; tTilesets && i < tTilesetsTotal && !tReader.HasFailed(); i++) {
            tTilesets[i].mName = tReader.ReadString();
            tTilesets[i].mFirstTileNumber = tReader.ReadU16();
            tTilesets[i].mTileCount = tReader.ReadU16();
        }
    }
    if (tReader.HasFailed()) {
        for (int i = 0; tTilesets && i < tTilesetsTotal; i++) TiledRawData::DeleteTilesetPack(&tTilesets[i]);
        free(tTilesets);
        DebugManager::ForcePrint("TiledLevel: Error, lump AMapInfo of %s is malformed: %s. The map was not read.\n",
                                 PathOf(mArchivePath), tReader.GetFault());
        // ForcePrint has already given the message, so only the print level is popped.
        DebugManager::Pop();
        return;
    }

    // The new table is complete by now, so a malformed lump leaves the old tilesets in place.
    ReleaseOwnedTilesets();
    mTilesetsTotal = tTilesetsTotal;
    mTilesets = tTilesets;
    mOwnsTilesets = true;
    DebugManager::Print("Tilesets: %i\n", mTilesetsTotal);
    for (int i = 0; i < mTilesetsTotal; i++) {
        DebugManager::Print(" Name: %s\n", mTilesets[i].mName);
        DebugManager::Print("  Data: %i %i\n", static_cast<int>(mTilesets[i].mFirstTileNumber), static_cast<int>(mTilesets[i].mTileCount));
    }
    // Has to run before the layers are parsed, because a layer resolves its numbers against this
    // table into images.
    LoadTilesetImages(pArchive);

    // Lumps run from "Layer 00" upwards and the first missing number ends the loop, so without
    // "Layer 03" a "Layer 04" is not read.
    for (int i = 0;; i++) {
        snprintf(mLayerLumpName, sizeof(mLayerLumpName), "Layer %02i", i);
        if (!pArchive->StandardSeek(mLayerLumpName, "LAYERDATA")) break;
        // The header is ours to free. A null one means no flip codes; otherwise '0' in the tag
        // byte means none and '1' or '2' means they follow the numbers.
        char* tTag = pArchive->GetHeaderOf(mLayerLumpName);
        // The tenth tag byte, as a signed character, says whether flip codes follow.
        const bool tHasFlipBlock = tTag && static_cast<signed char>(tTag[9]) >= '1';
        free(tTag);
        ParseLayerLump(pArchive, tHasFlipBlock);
    }
    // Messages from here on say "(layer)" instead of the last name tried.
    mLayerLumpName[0] = '\0';

    DebugManager::PopPrint("Parsing completed.\n");
    // Subclasses read lumps of their own, such as cached collision data, from the same archive.
    rParsingArchive = pArchive;
    ParseObjectData();
    CompileAfterParse();
    // The archive is only borrowed for the two hooks, so the pointer is dropped once they return.
    rParsingArchive = nullptr;
}

void TiledLevel::LoadTilesetImages(BirchLumpManager* pArchive)
{
    for (int i = 0; i < mTilesetsTotal; i++) {
        // The flags are static and shared by other images, so they are restored after each tileset
        // and set again at the start of the next pass.
        BirchBitmap::xStaticFlags[0] = GL_NEAREST;
        BirchBitmap::xStaticFlags[1] = GL_NEAREST;
        char* tLumpName = InitializeString("Tileset|%s", mTilesets[i].mName ? mTilesets[i].mName : "");
        if (tLumpName) {
            // The prefix is matched without regard to case. These tilesets load as ordinary
            // images, the rest through the padded tile loader.
            const bool tIsAnimation = mTilesets[i].mName && !strncasecmp(mTilesets[i].mName, "Animation_", 10);
            mTilesets[i].mBitmap = tIsAnimation ? pArchive->GetImage(tLumpName) : pArchive->GetPaddedTileImage(tLumpName);
        }
        free(tLumpName);
        BirchBitmap::RestoreDefaultTextureFlags();
    }
}

void TiledLevel::ReportBadLayer(const char* pFault)
{
    DebugManager::ForcePrint("TiledLevel: Error, lump %s of %s is malformed: %s. The layer was skipped.\n",
                             mLayerLumpName[0] ? mLayerLumpName : "(layer)", PathOf(mArchivePath), pFault);
}

// The archive must already be positioned on the layer lump. The kind string at its start picks the
// reader, and the same cursor carries on from there, so the bound covers the whole lump.
void TiledLevel::ParseLayerLump(BirchLumpManager* pArchive, bool pHasFlipBlock)
{
    if (!pArchive) return;
    ResetString(mArchivePath, pArchive->GetOpenPath());
    TileMapLumpReader tReader(pArchive->GetVirtualFile(), pArchive->GetBytesLeftInLump());
    char* tKind = tReader.ReadString();
    if (!tKind) {
        ReportBadLayer(tReader.GetFault() ? tReader.GetFault() : "it has no kind");
        return;
    }
    if (!strcasecmp(tKind, "Tile")) {
        ParseTileLayer(tReader, pHasFlipBlock);
    } else if (!strcasecmp(tKind, "Object")) {
        ReadObjects(tReader);
    } else if (!strcasecmp(tKind, "Image")) {
        // Image layers carry nothing the engine uses.
    } else {
        DebugManager::ForcePrint("Error parsing layer lump: Unknown type %s\n", tKind);
    }
    free(tKind);
}

// Reads and checks the whole lump before it builds anything, so a malformed layer leaves the map
// size, the collision packs and the layer list untouched.
void TiledLevel::ParseTileLayer(TileMapLumpReader& rReader, bool pHasFlipBlock)
{
    DebugManager::Print("Parsing Layer\n");
    char* tName = rReader.ReadString();
    DebugManager::Print(" Layer name: %s\n", tName ? tName : "");

    float tDepth = 0.0f;
    bool tIsMidground = false, tIsCollision = false, tIsAnimated = false, tIsAnimatedSlowly = false;
    bool tOscillates = false, tNoDepth = false;
    int tCollisionDepth = 0, tFrames = 0, tOffset = 0, tTicksPerFrame = 0;
    const int16_t tPropertiesTotal = rReader.ReadI16();
    // A property takes at least 2 bytes, the length bytes of an empty key and an empty value.
    rReader.CheckCount(tPropertiesTotal, 2, "its property count is negative or runs past its end");
    DebugManager::Print(" Layer has %i properties\n", tPropertiesTotal);
    for (int i = 0; i < tPropertiesTotal && !rReader.HasFailed(); i++) {
        char* tKey = rReader.ReadString();
        char* tValue = rReader.ReadString();
        if (tKey && tValue) {
            // Flags such as Midground count by presence alone, whatever their value says. Unknown
            // keys are ignored, and a repeated numeric key keeps its last value.
            if (!strcasecmp(tKey, "Depth")) {
                tDepth = static_cast<float>(atof(tValue));
            } else if (!strcasecmp(tKey, "Midground")) {
                tIsMidground = true;
            } else if (!strcasecmp(tKey, "Collision")) {
                tIsCollision = true;
            } else if (!strcasecmp(tKey, "CollisionDepth")) {
                tCollisionDepth = atoi(tValue);
            } else if (!strcasecmp(tKey, "Animated")) {
                tIsAnimated = true;
            } else if (!strcasecmp(tKey, "AnimatedSlowly")) {
                tIsAnimatedSlowly = true;
            } else if (!strcasecmp(tKey, "AnimatedFrames")) {
                tFrames = atoi(tValue);
            } else if (!strcasecmp(tKey, "AnimatedOffset")) {
                tOffset = atoi(tValue);
            } else if (!strcasecmp(tKey, "AnimatedTPF")) {
                tTicksPerFrame = atoi(tValue);
            } else if (!strcasecmp(tKey, "Oscillates")) {
                tOscillates = true;
            } else if (!strcasecmp(tKey, "NoDepth")) {
                tNoDepth = true;
            }
        }
        // Either string can be null after a failed read, which free accepts.
        free(tKey);
        free(tValue);
    }

    // These two values are not used, but they must be consumed to reach the width and height.
    rReader.ReadI16();
    rReader.ReadI16();
    const int tWidth = rReader.ReadI16();
    const int tHeight = rReader.ReadI16();
    if (!rReader.HasFailed() && (tWidth < 1 || tHeight < 1)) rReader.Fail("its width or height is below 1");
    const int64_t tCells = static_cast<int64_t>(tWidth) * tHeight;
    // A cell takes 2 bytes for its number and 2 more for its flip code: a 40 by 30 layer needs
    // 2400 bytes, or 4800 with flips.
    rReader.CheckCount(tCells, pHasFlipBlock ? 4 : 2, "its tile grid runs past its end");
    std::vector<int16_t> tNumbers;
    std::vector<int16_t> tCodes;
    if (!rReader.HasFailed()) {
        tNumbers.resize(static_cast<size_t>(tCells));
        rReader.ReadI16Array(tNumbers.data(), tCells);
        if (pHasFlipBlock) {
            tCodes.resize(static_cast<size_t>(tCells));
            rReader.ReadI16Array(tCodes.data(), tCells);
        }
    }
    if (rReader.HasFailed()) {
        ReportBadLayer(rReader.GetFault());
        free(tName);
        return;
    }
    // Only reports the bad depth. The layer is still built, listed and kept from being drawn, but
    // no collision is stored for it.
    if (tIsCollision && (tCollisionDepth < 0 || tCollisionDepth > cxMostCollisionDepth)) {
        DebugManager::ForcePrint("TiledLevel: Error, lump %s of %s gives collision depth %i, outside 0 to %i. The layer's collision was not kept.\n",
                                 mLayerLumpName[0] ? mLayerLumpName : "(layer)", PathOf(mArchivePath), tCollisionDepth, cxMostCollisionDepth);
    }

    // The map ends up as wide as its widest layer and as high as its highest.
    if (mMapWidth < tWidth) mMapWidth = tWidth;
    if (mMapHeight < tHeight) mMapHeight = tHeight;

    TileLayer* tLayer = new TileLayer();
    tLayer->SetDepth(tDepth);
    tLayer->SetMidgroundFlag(tIsMidground);
    tLayer->SetAnimatedFlag(tIsAnimated);
    tLayer->SetAnimatedSlowlyFlag(tIsAnimatedSlowly);
    tLayer->SetOscillationFlag(tOscillates);
    if (tNoDepth) tLayer->SetDepthMaskFlag(true);
    // The tileset references must come before the numbers, which are resolved against them, and
    // the flip codes apply to cells that already exist.
    tLayer->ProvideTileReferences(mTilesetsTotal, mTilesets);
    tLayer->ProvideTileData(tWidth, tHeight, tNumbers.data(), false);
    if (pHasFlipBlock) tLayer->ProvideFlipData(tWidth, tHeight, tCodes.data());
    // All three values are needed; otherwise the layer keeps zero frames and ComputeQuadCoords
    // skips the manual shift.
    if (tFrames > 1 && tOffset > 0 && tTicksPerFrame > 0) tLayer->AnimatedManual(tFrames, tOffset, tTicksPerFrame);

    if (tIsCollision) {
        // Runs after the numbers and flip codes are in place because the collision grids are made
        // from them.
        if (tCollisionDepth >= 0 && tCollisionDepth <= cxMostCollisionDepth) StoreCollision(tCollisionDepth, tLayer);
        // Collision layers stay listed but are never drawn.
        tLayer->SetDoNotRenderFlag(true);
    }
    mLayers->AddElementAsTail(tName ? tName : "", tLayer, &TileLayer::DeleteThis);
    free(tName);
    DebugManager::Print("Layer parsed.\n");
}

// Grows the pack array up to pDepth when needed, then fills that one pack. Storing depth 2 when
// only depth 0 exists makes three packs, with depth 1 merely initialised.
void TiledLevel::StoreCollision(int pDepth, const TileLayer* pLayer)
{
    if (pDepth + 1 > mCollisionDepthsTotal) {
        KEST_MEMORY_HERE();
        CollisionPack* tPacks = static_cast<CollisionPack*>(kestmemoryalloc(sizeof(CollisionPack) * (static_cast<size_t>(pDepth) + 1)));
        // The old array has not been touched yet, so running out of memory keeps the earlier
        // depths working.
        if (!tPacks) return;
        for (int i = 0; i < pDepth + 1; i++) {
            if (i < mCollisionDepthsTotal) {
                // Copies the grid pointers, not the grids. The new array takes them over, so the
                // old one is freed below without FreeThis.
                tPacks[i] = mCollisionPacks[i];
            } else {
                tPacks[i].Initialize();
            }
        }
        free(mCollisionPacks);
        mCollisionPacks = tPacks;
        mCollisionDepthsTotal = pDepth + 1;
    }

    // A later collision layer of the same depth replaces the grids of the earlier one.
    CollisionPack& tPack = mCollisionPacks[pDepth];
    CollisionPack::FreeThis(&tPack);
    int tWidth = 0, tHeight = 0, tFlipWidth = 0, tFlipHeight = 0;
    uint8_t** tClipGrid = pLayer->ProcessCollision(tWidth, tHeight);
    int16_t** tFlipGrid = pLayer->ProcessCollisionFlips(tFlipWidth, tFlipHeight);
    tPack.mWidth = tWidth;
    tPack.mClipGrid = tClipGrid;
    tPack.mFlipGrid = tFlipGrid;
    // Both grids are kept or neither, and the layer's ProcessCollision results belong to the pack
    // from here.
    if (!tClipGrid || !tFlipGrid) {
        CollisionPack::FreeThis(&tPack);
        return;
    }
    tPack.mHeight = tHeight;
}

// Reads objects from a file outside ParseFile, taking everything from its current position to its
// end as the lump.
void TiledLevel::ReadObjectData(VirtualFile* pFile)
{
    if (!pFile) return;
    // Outside a parse there is no archive or lump to name in a message.
    char* tSavedPath = mArchivePath;
    // The path is set aside as a pointer and put back below, so nothing is copied or freed;
    // ReadObjects must not replace it meanwhile.
    mArchivePath = nullptr;
    char tSavedName[sizeof(mLayerLumpName)];
    memcpy(tSavedName, mLayerLumpName, sizeof(tSavedName));
    mLayerLumpName[0] = '\0';
    TileMapLumpReader tReader(pFile, pFile->GetRemainingBytes());
    ReadObjects(tReader);
    mArchivePath = tSavedPath;
    memcpy(mLayerLumpName, tSavedName, sizeof(tSavedName));
}

void TiledLevel::ReadObjects(TileMapLumpReader& rReader)
{
    rReader.SkipString();
    // The layer's own properties are not used, but reading them moves the cursor to the object
    // count.
    PropertiesPack* tLayerProperties = TiledRawData::ReadProperties(rReader);
    if (tLayerProperties) {
        tLayerProperties->Deallocate();
        free(tLayerProperties);
    }
    const int tObjectsTotal = rReader.ReadU16();
    rReader.CheckCount(tObjectsTotal, cxObjectBytes, "its object count runs past its end");

    // Objects gather here first, so a lump that fails halfway adds none of them to mObjectData.
    std::vector<ObjectInfoPack*> tObjects;
    for (int i = 0; i < tObjectsTotal && !rReader.HasFailed(); i++) {
        KEST_MEMORY_HERE();
        ObjectInfoPack* tPack = static_cast<ObjectInfoPack*>(kestmemoryalloc(sizeof(ObjectInfoPack)));
        if (!tPack) {
            rReader.Fail("memory ran out");
            break;
        }
        // Zeroed so that DeleteThis finds null pointers in an object whose reading stopped early.
        memset(tPack, 0, sizeof(ObjectInfoPack));
        tObjects.push_back(tPack);
        tPack->mName = rReader.ReadString();
        tPack->mType = rReader.ReadString();
        tPack->mX = rReader.ReadFloat();
        tPack->mY = rReader.ReadFloat();
        tPack->mWidth = rReader.ReadFloat();
        tPack->mHeight = rReader.ReadFloat();
        const int tTileNumber = rReader.ReadU16();
        // Numbers from 100 up are stored one lower, so 250 becomes 249, while 42 stays 42.
        tPack->mTileNumber = tTileNumber >= 100 ? tTileNumber - 1 : tTileNumber;
        tPack->mProperties = TiledRawData::ReadProperties(rReader);
    }
    if (rReader.HasFailed()) {
        for (ObjectInfoPack* tPack : tObjects) ObjectInfoPack::DeleteThis(tPack);
        ReportBadLayer(rReader.GetFault());
        return;
    }
    // Ownership passes to the list, which gets DeleteThis for each object.
    for (ObjectInfoPack* tPack : tObjects) mObjectData->AddElementAsTail("X", tPack, &ObjectInfoPack::DeleteThis);
}
