// The level base of every mode played on a tile map: reads a map out of an open lump
// archive (map info, tilesets, tile, object and image layers), keeps the tile layers,
// the object records and one collision grid per collision depth, answers collision
// queries, and hands the parsed map to its subclass. The base draws nothing.
#pragma once
#include "world/maps/RootLevel.h"

class BirchLinkedList;
class BirchLumpManager;
class TileLayer;
class TileMapLumpReader;
class VirtualFile;
struct CollisionPack;
struct TilesetInfoPack;

class TiledLevel : public RootLevel
{
public:
    static constexpr int cxTypeCode = 2004;
    // Collision depths above this are refused: the pack array has one record per depth.
    static constexpr int cxMostCollisionDepth = 65535;

    TiledLevel();
    ~TiledLevel() override;

    void AddToRenderList(BirchLinkedList* pList) override;
    void Render() override;
    bool GetClipAt(float pX, float pY, float pZ) override;
    void Update() override;
    // Whether the cell at column x, row y is blocked at the collision depth; z is unused.
    virtual bool GetClipAt(float pX, float pY, float pZ, int pDepth);
    // Run once after each successful ParseFile, objects first: a subclass builds its
    // objects and whatever it derives from the layers and collision grids.
    virtual void CompileAfterParse();
    virtual void ParseObjectData();

    // Reads the whole map from the open archive; a missing or wrong map-info lump
    // leaves the level as it was.
    void ParseFile(BirchLumpManager* pArchive);
    // Reads one layer lump from the archive's position after its type tag.
    void ParseLayerLump(BirchLumpManager* pArchive, bool pHasFlipBlock);
    // Reads an object layer after its kind and appends its objects.
    void ReadObjectData(VirtualFile* pFile);
    BirchLinkedList* GetObjectData() const { return mObjectData; }

    // Building a map in memory instead of reading one. The level takes the malloc'd
    // tileset table and pack array and frees them with itself; tileset images that
    // belong to someone else (pOwnsBitmaps false) are left to their owner.
    void InstallMapSize(int pWidth, int pHeight);
    void InstallTilesets(int pTilesetsTotal, TilesetInfoPack* pTilesets, bool pOwnsBitmaps);
    void InstallCollisionPacks(int pDepthsTotal, CollisionPack* pPacks);
    // The level owns the layer from here on.
    void AddTileLayer(const char* pName, TileLayer* pLayer);

    // The active level when it answers to the tile-map level's type code, else null.
    static TiledLevel* Fetch();

    int GetMapWidth() const { return mMapWidth; }
    int GetMapHeight() const { return mMapHeight; }
    int GetTilesetsTotal() const { return mTilesetsTotal; }
    const TilesetInfoPack* GetTilesets() const { return mTilesets; }
    // The tile layers in file order, each under its name.
    BirchLinkedList* GetLayers() const { return mLayers; }
    int GetCollisionDepthsTotal() const { return mCollisionDepthsTotal; }
    // Null outside 0 .. total - 1.
    const CollisionPack* GetCollisionPack(int pDepth) const;

protected:
    // The archive ParseFile reads, while its subclass hooks run; null otherwise.
    BirchLumpManager* GetParsingArchive() const { return rParsingArchive; }

    float mCameraScale = 3.0f;
    int mMapWidth = 0;
    int mMapHeight = 0;
    int mTilesetsTotal = 0;
    TilesetInfoPack* mTilesets = nullptr;
    // Set for a table that ParseFile read; a builder that installs a table of its
    // own leaves it clear and releases the table itself.
    bool mOwnsTilesets = false;
    // Clear for a table whose images live in the data library.
    bool mOwnsTilesetBitmaps = true;
    BirchLinkedList* mLayers = nullptr;
    BirchLinkedList* mObjectData = nullptr;
    // Created empty and deleted with the level; subclasses may keep records here.
    BirchLinkedList* mExtraData = nullptr;
    int mCollisionDepthsTotal = 0;
    CollisionPack* mCollisionPacks = nullptr;

private:
    // Frees a table that ParseFile read, first emptying the layers that still point
    // into it.
    void ReleaseOwnedTilesets();
    void LoadTilesetImages(BirchLumpManager* pArchive);
    void ParseTileLayer(TileMapLumpReader& rReader, bool pHasFlipBlock);
    // Reads an object layer through the cursor; appends nothing unless all of it fits.
    void ReadObjects(TileMapLumpReader& rReader);
    // Gives collision depth pDepth the grids of the layer, growing the pack array.
    void StoreCollision(int pDepth, const TileLayer* pLayer);
    // One message for a layer lump that breaks the format.
    void ReportBadLayer(const char* pFault);

    // Where the lump being parsed lies, for messages.
    char* mArchivePath = nullptr;
    char mLayerLumpName[32] = {};
    BirchLumpManager* rParsingArchive = nullptr;
};
