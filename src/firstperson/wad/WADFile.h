// The three-dimensional world of the first-person view: the merged lump directory of
// one or more WAD map files, the lookup of a level's lumps, and the activation that
// turns one level into map records, textures, things and the geometry passes. Also
// the renderer switches the command line sets and the segment intersection that the
// adventure field's ray collision engine shares.
#pragma once
#include "core/math/KestrelColor.h"
#include "firstperson/geometry/WADFloorPoly.h"
#include "firstperson/geometry/WADPointLocator.h"
#include "firstperson/geometry/WADWallPoly.h"
#include "firstperson/map/UDMFLinedef.h"
#include "firstperson/map/UDMFSector.h"
#include "firstperson/map/UDMFSidedef.h"
#include "firstperson/map/UDMFVertex.h"
#include "firstperson/textures/WADTexture.h"
#include "firstperson/things/WADWorldSprite.h"
#include "firstperson/wad/WADDirectoryEntry.h"
#include "world/maps/RootLevel.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class BirchAutoBuffer;
class BirchBitmap;
class BirchLinkedList;
class Skybox;
class WorldLight;
struct WorldPolygon;

// A column-post picture decoded once: each texel its palette index and whether a post
// drew it, column after column, each column mRows texels from the picture's top.
struct WAD_DecodedPicture
{
    int mWidth = 0;
    int mRows = 0;
    std::vector<uint8_t> mIndices;
    std::vector<uint8_t> mDrawn;
};

// Where one texture of the distinct texture table sits in the texture atlas.
struct WAD_AtlasPosition
{
    int mX = 0;
    int mY = 0;
};

// The lumps of one level slot, as directory positions (-1 for absent): directory
// positions stay valid while later files are merged, pointers would not.
struct WAD_LevelPointers
{
    enum Lump
    {
        cTextMap,
        cThings,
        cLinedefs,
        cSidedefs,
        cVertexes,
        cSegs,
        cSSectors,
        cNodes,
        cSectors,
        cReject,
        cBlockmap,
        cLumpsTotal
    };
    bool mIsUDMF = false;
    // The name of the level's marker lump ("E1M1", "MAP01"), empty when none was found.
    char mMarkerName[9] = "";
    // The slot's own index when the level is usable, else -1.
    int mLevelIndex = -1;
    int mLumps[cLumpsTotal] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

class WADFile : public RootLevel
{
public:
    static constexpr int cxTypeCode = 2003;
    static constexpr int cxLevelSlotsTotal = 32;
    static constexpr int cxPaletteSize = 256;
    static constexpr int cxFlatSide = 64;
    static constexpr int cxThingRecordSize = 10;

    // Renderer switches; "-renderprofile" sets the first four together.
    static bool xRenderWithVAOs;
    static bool xRenderTextures;
    static bool xRenderLightmaps;
    static bool xDisallowTextureAtlas;
    static bool xAlwaysRenderWireframes;
    static bool xForceNPOTAtlas;
    // Set while one texture lookup asks the other table, so they never ask back.
    static bool xIsRecurse;

    WADFile();
    ~WADFile() override;

    // Everything the object holds is freed and the members return to their
    // defaults; the palette keeps its colours. With pFinal the lists are not remade.
    void Clear(bool pFinal);
    // A new object that has read the file; the caller owns it.
    static WADFile* CreateFromFile(const char* pPath);

    // --- Container (WADFileContainer.cpp) ---
    // Reads one map file and adds its lumps to the directory, the first file giving
    // it and later ones merged. A file whose header, directory or any lump lies
    // outside it is refused whole, with a message naming the file and the fault.
    void ParseFile(const char* pPath);
    // Merges a later file's entries: lumps of no level are replaced by name, the
    // rest appended; entries without data are dropped.
    void MergeLumps(std::vector<WAD_Directory_Entry>&& rEntries);
    // Exact, case-sensitive name; null before a file is read or when missing.
    WAD_Directory_Entry* FindLump(const char* pName);
    // The first entry outside the flat runs with the name in any case.
    WAD_Directory_Entry* FindLumpNonFlat(const char* pName);
    void SetLevelPointers(int pIndex);
    const WAD_LevelPointers* GetLevelPointers(int pIndex) const;
    // The directory entry of one lump of a level slot, or null.
    WAD_Directory_Entry* GetLevelLump(int pIndex, WAD_LevelPointers::Lump pLump);

    // --- Activation (WADFileActivation.cpp) ---
    void ActivateLevel(int pIndex);
    // Patch names, level pointers and activation for one slot.
    void BeginLevel(int pIndex);
    void SetShaderCode(int pCode) { mShaderCode = pCode; }
    // Frees the records, things, lights, sprites and geometry of the last level.
    void ClearLevelData();

    // --- Distinct textures ---
    void BuildCompressedTextureTable();
    int GetIndexOfCompressedTexture(BirchBitmap* pBitmap) const;
    // The same pointer as the sky flat's bitmap; null counts as sky while no sky is loaded.
    bool IsSkyTexture(const void* pTexture) const { return pTexture == rSkyTexture; }

    // --- Text maps (WADFileUDMF.cpp) ---
    void LoadAsUDMF(WAD_Directory_Entry* pEntry);
    void ParseUDMF(uint32_t pSize, const uint8_t* pText);
    static void RemoveComments(char* pLine, bool& sInBlockComment);
    // The same for a line whose length the caller already knows.
    static void RemoveCommentsOfLength(char* pLine, int pLength, bool& sInBlockComment);
    // Cuts "key = value;" into its parts; true when the line ends the assignment
    // with ';' and every part is present.
    static bool SplitToThree(const char* pLine, std::string& sKey, std::string& sOperator, std::string& sValue);
    void HandleThing(WAD_WorldSprite* pSprite, const char* pKey, const char* pOperator, const char* pValue);
    static void HandleVertex(UDMFVertex* pVertex, const char* pKey, const char* pOperator, const char* pValue);
    static void HandleSidedef(UDMFSidedef* pSidedef, const char* pKey, const char* pOperator, const char* pValue);
    static void HandleSector(UDMFSector* pSector, const char* pKey, const char* pOperator, const char* pValue);

    // --- Binary map lumps (WADFileBinaryMesh.cpp) ---
    void LoadVertexData(WAD_Directory_Entry* pEntry);
    void LoadLinedefData(WAD_Directory_Entry* pEntry);
    void LoadSidedefData(WAD_Directory_Entry* pEntry);
    void LoadSectorData(WAD_Directory_Entry* pEntry);

    // --- Textures (WADFileTextures.cpp) ---
    void LoadTextures();
    void LoadPatchNames();
    void LoadFlats();
    void LoadWalls(bool pAppend);
    // The distinct names the sectors (or sidedefs) use, in first-use order.
    std::vector<const char*> GetFlatTexturesNeeded() const;
    std::vector<const char*> GetWallTexturesNeeded() const;
    // The definitions of a definition lump, in offset order; a count or patch running
    // past the lump ends that item, and an offset IndexTextureDefinitions refuses is
    // left out.
    static std::vector<WAD_Texture_Definition> ReadTextureDefinitions(const WAD_Directory_Entry* pEntry);
    // The offsets of a definition lump's definitions, in list order, read no further
    // than each definition's name and extent. An offset whose header runs past the
    // lump, or whose definition repeats or overlaps one already taken, is refused and
    // counted in sRefused: no byte of the lump belongs to two definitions, so reading
    // every definition taken copies no more patch records than the lump holds.
    static std::vector<uint32_t> IndexTextureDefinitions(const WAD_Directory_Entry* pEntry, int& sRefused);
    // One definition at an offset IndexTextureDefinitions took; false (rOut empty)
    // for an offset whose header does not fit the lump.
    static bool ReadTextureDefinitionAt(const WAD_Directory_Entry* pEntry, uint32_t pOffset, WAD_Texture_Definition& rOut);
    // The texels of one wall texture, bottom row first, four bytes each; empty for a
    // width or height below 1 or above the largest texture side, for a size its
    // patches cannot justify (see cxUnjustifiedSide), and for one past the
    // activation's budget (ChargeTexels), or whose placements would write more texels
    // than the budget holds (GetTexelsPlaced). Patch pictures that do not fit their
    // lumps or the budget are skipped.
    std::vector<uint8_t> ComposeWallTexture(const WAD_Texture_Definition& pDefinition);
    // A texture side may reach past its patches up to the next power of two (the
    // wrapping size the format is drawn with), and any texture may be this large.
    static constexpr int cxUnjustifiedSide = 256;
    // A new bitmap of the composed texture (the caller owns it), or null.
    BirchBitmap* UploadWallTexture(const WAD_Texture_Definition* pDefinition);
    BirchBitmap* GetFlatTexture(const char* pName);
    BirchBitmap* GetWallTexture(const char* pName);
    int GetTexturesTotal() const { return static_cast<int>(mFlats.size() + mWallTextures.size()); }
    // Flats first, then wall textures; null outside the range.
    WAD_Texture* GetTextureEntry(int pIndex);
    void FloorsReResolveTextures();
    void WallsReResolveTextures();
    // Moves every held reference of an image that is about to be freed to its
    // replacement: the sky, the world polygons and the compressed texture table.
    void RetargetTexture(BirchBitmap* pOld, BirchBitmap* pNew);
    // Draws a column-post picture onto a canvas of w x h texels (bottom row first),
    // with its top-left corner at (pOriginX, pOriginY) counted from the canvas top.
    // Only the columns that fall on the canvas are walked (counted in the bytes
    // walked). Reading never leaves the lump: a column or post running past it ends
    // that column.
    void DrawPictureOnto(const WAD_Directory_Entry* pPicture, std::vector<uint8_t>& rCanvas, int pWidth, int pHeight,
                         int pOriginX, int pOriginY);
    // Whether a column-post picture fits its lump: the header, the column table of
    // its claimed width and every column's posts up to its end marker lie inside the
    // lump. A picture that does not is reported, naming the lump and the caller.
    static bool CheckPicture(const WAD_Directory_Entry* pPicture, const char* pCaller);
    // CheckPicture that also gives, for each column, the bytes its posts and end
    // marker take when walked, and the rows below the picture's top its posts reach.
    // Columns may share posts; the measuring reads each byte of the lump at most once.
    // With sFault given, the line about a picture that does not fit goes there instead
    // of being printed, for the caller's limited reporter.
    static bool MeasurePicture(const WAD_Directory_Entry* pPicture, const char* pCaller, std::vector<uint64_t>& sColumnBytes,
                               int& sReachedRows, std::string* sFault = nullptr);

    // --- The activation's budget (WADFileTextures.cpp) ---
    // The rule every map is held to, however hostile: reading the files and activating
    // a level take at most 3 s and at most 256 MB plus 64 bytes a map byte of peak
    // memory, and print at most cxReportedLinesLimit lines about missing or refused
    // names, pictures and lumps, plus one line counting the rest. The meters below are
    // how the texture and sprite stages keep to it.
    // Every picture, flat, sprite and composed texture one activation makes costs four
    // bytes a texel, and together they may cost at most cxBudgetAllowance plus
    // cxBudgetBytesPerFileByte for each byte of the map files read. Real maps, the
    // sample among them, stay far inside this; a few bytes claiming gigabytes do not.
    // The bytes walked in picture posts, and the texels the patch placements of wall
    // textures write (one each: writing costs time, not memory), are held to the same
    // figure, so columns that share long runs of posts, or one patch placed thousands
    // of times over a large texture, cannot keep activation busy for minutes either.
    static constexpr uint64_t cxBudgetAllowance = 32ull * 1024 * 1024;
    static constexpr uint64_t cxBudgetBytesPerFileByte = 16;
    uint64_t GetActivationBudget() const { return cxBudgetAllowance + cxBudgetBytesPerFileByte * mFileBytes; }
    uint64_t GetTexelBytesMade() const { return mTexelBytesMade; }
    uint64_t GetPictureBytesWalked() const { return mPictureBytesWalked; }
    uint64_t GetTexelsPlaced() const { return mTexelsPlaced; }
    // Books w x h texels of the named texture, flat or picture; false (reported with
    // one line naming it and the budget) when they would pass the budget.
    bool ChargeTexels(const char* pCaller, const char* pKind, const char* pName, int pWidth, int pHeight);
    // Whether the walk of a picture's columns, pBytes long, keeps the bytes walked in
    // the budget; reported, naming the picture and the budget, when it does not.
    bool AllowsWalk(const char* pCaller, const char* pName, uint64_t pBytes);
    // Starts the meters and the picture cache of one activation.
    void ResetActivationBudget();
    // One line about the map's content (a missing or refused name, picture or lump, an
    // unknown key or special) while the lines of this reading and activation last
    // (cxReportedLinesLimit); later ones are only counted.
    void ReportLimited(const char* pFormat, ...) __attribute__((format(printf, 2, 3)));
    // The line that counts what ReportLimited held back, when it held anything back;
    // it ends the run of lines, so the next reading and activation get their own.
    void ReportHeldBack();
    static constexpr int cxReportedLinesLimit = 20;
    // The texel bytes of one palette index.
    void PaletteTexel(uint8_t pIndex, uint8_t* pOut, bool pOpaque) const;

    // --- Things (WADFileThings.cpp) ---
    void BuildThingLookups();
    // Makes the lights of the light things, drops type 9825, and keeps the rest as
    // world sprites, in order. Takes the records.
    void HandleUDMFThings(std::vector<WAD_WorldSprite>& rThings);
    void ProcessThingsLump(WAD_Directory_Entry* pEntry);
    void LoadThingSprites();
    // The texels of a picture lump, bottom row first; empty when it holds no image.
    std::vector<uint8_t> DecodeSprite(const WAD_Directory_Entry* pEntry, int& sWidth, int& sHeight);
    // A new bitmap of a picture lump (the caller owns it), or null.
    BirchBitmap* LoadSprite(const WAD_Directory_Entry* pEntry);
    // The sprite name of a thing type, or null when the table has none.
    const char* GetThingSpriteName(int pType) const;

    // --- Floor pass (WADFilePrecache.cpp) ---
    // Frees the floor and wall arrays and clears the floors-ready flag.
    void ClearPrecache();
    // Traces every sector's outlines, cuts them into pieces of at most four corners
    // and stores the pieces with a floor flat in the floor array. Consumes the sides
    // it traces: the caller restores the linedef and sidedef tables afterwards.
    void PrecacheFloors();
    // The closed outline of the sector through the start linedef (the caller owns
    // it), or null when it does not close. pCounters holds one involvement counter
    // per linedef.
    WAD_FloorPoly* ScanPolygon(int pOutlineNumber, int pStartLinedef, int pSector, int* pCounters);
    // The first linedef in index order after the current one at the vertex that
    // still bounds the sector, or -1.
    int GetConnectingLinedef(int pVertex, int pCurrentLine, int pPreviousLine, int pSector, const int* pCounters);
    int64_t GetTraceLineTests() const { return mTraceLineTests; }
    // The floor (or ceiling) height of one corner: its own height, a plane-aligned
    // neighbour's floor, or the sector's.
    float GetCorrectZ(const WAD_FloorPoly* pPolygon, int pVertexIndex, bool pFloor);
    // Linedefs read for plane-aligned slopes (corner heights and wall tops) since the
    // last SubdividePolygons began.
    int64_t GetSlopeLineTests() const { return mSlopeLineTests; }
    bool AreFloorsReady() const { return mFloorsReady; }
    // Puts back the linedef and sidedef tables as they were before the floor pass
    // consumed their sides.
    void SetLineTables(std::vector<UDMFLinedef> pLinedefs, std::vector<UDMFSidedef> pSidedefs);
    // Owns one copy of every traced outline.
    BirchLinkedList* GetSectorOutlines() const { return mSectorOutlines; }

    // --- Cutting outlines into pieces (WADFilePolygons.cpp) ---
    // The area of the corner list being cut and the ears cut from it so far. The
    // cutting is therefore not re-entrant.
    static float xStaticArea;
    static float xRunningArea;
    // Appends the pieces of one outline to the list: the outline itself holding what
    // is left, then one new record per ear (the caller owns them).
    // Cutting costs about the square of an outline's corners for each corner cut, so an
    // outline left with more than cxCutCornerLimit corners once its straight corners are
    // gone is not cut: it is reported with one line and kept whole as one piece, as an
    // outline no ear can be cut from is. Real sectors stay far below it.
    void ReprocessPolygon(WAD_FloorPoly* pPolygon, BirchLinkedList* pOutputList);
    static constexpr int cxCutCornerLimit = 1024;
    static void MakeMonotone(BirchLinkedList* pCorners, BirchLinkedList* pOutlineCopy, BirchLinkedList* pPieces, bool& sSliced,
                             BirchLinkedList* pOtherPolygons);
    static bool DoesLineCrossAnyOther(float pX1, float pY1, float pX2, float pY2, BirchLinkedList* pCorners);
    static void EliminateBisectors(BirchLinkedList* pCorners);
    static void ForceRightHandedness(BirchLinkedList* pCorners);
    static void ForceRightHandednessFP(WAD_FloorPoly* pPolygon);
    // A new list viewing the polygon's corners (the caller owns the list only).
    static BirchLinkedList* GetPolygonData(WAD_FloorPoly* pPolygon);
    static void ReuploadPolygonData(WAD_FloorPoly* pPolygon, BirchLinkedList* pCorners);
    static void CheckInternalPolygons(WAD_FloorPoly* pPolygon, BirchLinkedList* pPolygons);
    static void CutInternalPolygons(WAD_FloorPoly* pPolygon, BirchLinkedList* pPolygons);

    // --- Grid fallback and height lookups (WADFileBinaryMesh.cpp) ---
    // A new owning list of grid pieces covering the outlines in pOutlines, or null. The
    // cells lie on a grid over the whole map, but only those over the outlines' extent
    // are laid, and each tests only the linedefs binned to it. A map whose extent needs
    // more than cxGridCellLimit cells gets no grid (reported, naming the map): stray far
    // vertices would otherwise keep activation busy for days.
    BirchLinkedList* BuildBinaryMesh(BirchLinkedList* pOutlines);
    // The cells of 256 units that cover the whole range of 16-bit map coordinates.
    static constexpr double cxGridCellLimit = 256.0 * 256.0;
    // Covers one cell, testing it against every linedef of the map.
    void Subdivide(float pX0, float pY0, float pX1, float pY1, BirchLinkedList* pPieces, BirchLinkedList* pOutlines);
    // Linedef-against-cell tests made since the last BuildBinaryMesh began.
    int64_t GetGridEdgeTests() const { return mGridEdgeTests; }
    // Cells the splitting made (quarters of grid cells) since the last BuildBinaryMesh
    // or Subdivide began. Crossing lines would have cells split down to a quarter unit
    // all along them, so the quarters one grid may make are bounded by
    // cxGridQuartersPerLine for each linedef that bounds sectors; past that a cell
    // still crossed by several linedefs gives no piece, as one of the smallest size
    // does, and the map is reported once.
    int64_t GetGridCellsMade() const { return mGridCellsMade; }
    static constexpr int64_t cxGridQuartersPerLine = 256;
    // A new record with the properties of the sector outline under the point and no
    // corners (the caller owns it).
    WAD_FloorPoly* BuildPolyFrom(float pX, float pY, BirchLinkedList* pOutlines);
    void BuildHeightLookups();
    const std::vector<WorldPolygon*>& GetHeightLookups() const { return mHeightLookups; }

    // --- Geometry queries (WADFileCollision.cpp) ---
    static WAD_FloorPoly* FindContainingFloorPoly(float pX, float pY, BirchLinkedList* pPolygons, bool pSubSearch);
    WAD_FloorPoly* FindContainingFloorPoly(float pX, float pY);
    float GetHeightAtPoint(float pX, float pY);
    // The height of the surface something standing at the reference height stands on.
    float GetHeightAtPoint(float pX, float pY, float pReferenceHeight);
    void GetPositionOfVertex(int pVertex, float* pOutX, float* pOutY) const;
    static void MarkPoly(int pOutlineNumber, BirchLinkedList* pPolygons);
    static bool MarkDuplicateInternals(BirchLinkedList* pPolygons);
    static bool CompareVertices(const WAD_FloorPoly* pA, const WAD_FloorPoly* pB);
    // The sector outline under the point, as FindContainingFloorPoly finds it in the
    // sector-outline list (through the outline locator while a pass holds one).
    WAD_FloorPoly* FindSectorOutline(float pX, float pY);
    // Polygon sides the point queries of floors and outlines have read since the
    // activation began.
    int64_t GetPointSidesTested() const;

    // --- Walls (WADFileWalls.cpp) and 3D floors (WADFile3DFloors.cpp) ---
    void PrecacheWalls();
    // The control lines of each sector tag are found through an index, and each edge
    // its linedef through one of linedef ends. Every 3D floor listed and every wall
    // made is charged to the activation's budget (ChargeGeometry); past it the rest
    // are refused with one line.
    void Build3DFloorInfo();
    void BuildWallsFor3DFloors(const WAD_FloorPoly* pPolygon, int pControlLine, int pControlSector);
    // Control lines read for a sector's tag and linedefs compared with a 3D floor's
    // edges since the activation began.
    int64_t GetLineMatchTests() const { return mLineMatchTests; }
    // Books pBytes of geometry one activation makes beyond its map records; false
    // (reported once, naming what was refused and the budget) when they would pass it.
    bool ChargeGeometry(const char* pCaller, const char* pWhat, uint64_t pBytes);
    uint64_t GetGeometryBytesMade() const { return mGeometryBytesMade; }

    // --- Drawing (WADFileRender.cpp, WADFileRenderPasses.cpp) ---
    void SetupFrustum();
    void TakeDownFrustum();
    void SetupCamera();
    void TakeDownCamera();
    void Render() override;
    virtual void RenderBackground();
    void RenderSkybox();
    void CompileVertexData();
    void UploadShaderData(bool pSetSamplers);
    void RenderEverything();
    void RenderFullbright();
    void RenderLightmaps();
    void RenderWireframes();
    void RenderPrimitive();
    void Render3DFloor(const WAD_FloorPoly* pPolygon);
    // The program name of a shader code, with or without lightmaps; null for a code
    // that has no program.
    static const char* GetProgramName(int pShaderCode, bool pWithLightmaps);

    // --- Atlases (WADFileAtlas.cpp) ---
    // Shelf-packs the sizes (one per slot) into rows no wider than pMaxSide; the
    // positions go to rPositions and the atlas size to rWidth, rHeight (0 when the
    // atlas would be empty).
    static void PackAtlas(const int16_t* pWidths, const int16_t* pHeights, int pCount, int pMaxSide,
                          std::vector<WAD_AtlasPosition>& rPositions, int& rWidth, int& rHeight);
    // False when no atlas was made (nothing to pack, or past the largest texture side).
    bool BuildTextureAtlas(const int16_t* pWidths, const int16_t* pHeights, uint8_t* const* pPixels);
    void BuildLightmapAtlas(bool pFlat);
    BirchBitmap* GetTextureAtlas() const { return mTextureAtlas; }
    BirchBitmap* GetLightmapAtlas() const { return mLightmapAtlas; }
    const std::vector<WAD_AtlasPosition>& GetAtlasPositions() const { return mAtlasPositions; }
    int GetTriangleCount() const { return mTriangleCount; }
    uint32_t GetDisplayList() const { return mDisplayList; }
    uint32_t GetVertexArray() const { return mVertexArray; }
    // Frees the compiled list, the vertex buffer and both atlases.
    void ReleaseRenderData();

    // --- World sprites and environment geometry (WADFileSprites.cpp) ---
    void RenderWorldSprites();
    void BuildEnvironmentGeometry();
    void CreateEnvironmentPolyAt(float pX, float pY, float pZ, BirchBitmap* pBitmap);

    // --- Light builder (WADFileLightBuilder.cpp) ---
    void BuildLighting();
    void SubdividePolygons();
    void ComputeNormals();
    void ComputeLights();
    // The relocation the lighting step applies to every corner and sprite.
    static void RelocatePoint(float& rX, float& rY);
    int DoesSegmentIntersectPolygon(float pX1, float pY1, float pZ1, float pX2, float pY2, float pZ2, const WorldPolygon* pPolygon,
                                    float& sHitX, float& sHitY, float& sHitZ) const;
    bool DoesLineCrossFace(float pX1, float pY1, float pZ1, float pX2, float pY2, float pZ2, const WorldPolygon* pExclude) const;
    void SetActiveShadowCasters(BirchLinkedList* pList) { rActiveShadowCasters = pList; }

    // --- Geometry cache file (WADFileSaving.cpp) ---
    // False when nothing could be written; an old file at the path is then kept.
    bool SaveToFile(const char* pPath);
    void LoadFromFile(const char* pPath);
    // The whole file in memory; false when there are no polygons to write.
    bool WriteCacheToBuffer(BirchAutoBuffer* pBuffer);

    // --- Skybox (WADFileSkybox.cpp) ---
    void BuildSkyboxPattern(const char* pPattern);
    void ReceiveSkybox(Skybox* pSkybox);
    Skybox* LiberateSkybox();
    Skybox* GetSkybox() const { return mSkybox; }
    void SetupSkyboxStencil();
    void SetSkyboxStencilState(bool pSky);
    void DeactivateSkyboxStencil();

    // --- Read access ---
    bool IsFileLoaded() const { return mFileLoaded; }
    bool IsLevelActive() const { return mLevelActive; }
    // The marker name of the level being or last activated, for messages.
    const char* GetActiveMapName() const;
    int GetShaderCode() const { return mShaderCode; }
    int GetLumpCount() const { return static_cast<int>(mLumps.size()); }
    WAD_Directory_Entry* GetLump(int pSlot);
    int GetLevelSlotCount() const { return cxLevelSlotsTotal; }
    const std::vector<UDMFVertex>& GetVertices() const { return mVertices; }
    const std::vector<UDMFLinedef>& GetLinedefs() const { return mLinedefs; }
    const std::vector<UDMFSidedef>& GetSidedefs() const { return mSidedefs; }
    const std::vector<UDMFSector>& GetSectors() const { return mSectors; }
    const std::vector<WAD_WorldSprite>& GetWorldSprites() const { return mWorldSprites; }
    const std::vector<WAD_ThingLookup>& GetThingLookups() const { return mThingLookups; }
    const std::vector<std::unique_ptr<WorldLight>>& GetLights() const { return mLights; }
    const std::vector<std::string>& GetPatchNames() const { return mPatchNames; }
    const std::vector<WAD_Texture>& GetFlats() const { return mFlats; }
    const std::vector<WAD_Texture>& GetWallTextures() const { return mWallTextures; }
    const KestrelColor& GetPaletteColor(int pIndex) const { return mPalette[pIndex & 0xFF]; }
    BirchBitmap* GetSkyTexture() const { return rSkyTexture; }
    BirchLinkedList* GetWorldPolygons() const { return mWorldPolygons; }
    BirchLinkedList* GetCompressedTextures() const { return mCompressedTextures; }
    std::vector<WAD_FloorPoly>& GetFloors() { return mFloors; }
    std::vector<WAD_WallPoly>& GetWalls() { return mWalls; }

    // Where segment A (A0-A1) meets segment B (B0-B1): 0 when they do not meet, 1 for
    // one meeting point (also when an end of one lies on the other), 2 when they lie
    // on one line and an end of B is no farther from A0 than A1 is; that end is the
    // point then. The point goes to the outputs that are not null, and only on a hit.
    static int GetLineIntersection(float pA0X, float pA0Y, float pA1X, float pA1Y, float pB0X, float pB0Y, float pB1X,
                                   float pB1Y, float* pOutX, float* pOutY);

private:
    void LoadPalette();
    // The columns and rows of the map's grid that the grid fallback lays.
    struct GridWindow
    {
        int64_t mFirstColumn = 0;
        int64_t mColumns = 0;
        int64_t mFirstRow = 0;
        int64_t mRows = 0;
    };
    GridWindow WindowOverOutlines(BirchLinkedList* pOutlines, float pMinX, float pMinY, int64_t pColumns, int64_t pRows) const;
    // The linedefs each cell of the window may meet: cell c's run is rRuns[rRunStart[c]]
    // up to the next cell's start, in linedef order.
    void BinLinedefs(const GridWindow& pWindow, float pMinX, float pMinY, std::vector<size_t>& rRunStart,
                     std::vector<int>& rRuns) const;
    // False for a linedef the grid ignores: a bad vertex, or the same sector on both sides.
    bool BoundsGridCells(int pLine) const;
    // Covers one cell, testing it against the pLineCount linedefs at pLines (in index order).
    void SubdivideCell(float pX0, float pY0, float pX1, float pY1, const int* pLines, size_t pLineCount, BirchLinkedList* pPieces,
                       BirchLinkedList* pOutlines);
    // Cuts the pieces of one grid cell crossed by the single linedef.
    void CutCellAlongLine(float pX0, float pY0, float pX1, float pY1, int pLine, BirchLinkedList* pPieces, BirchLinkedList* pOutlines);
    // A piece with the properties at the sample point and the corners given.
    // pCorners holds pCornerCount x, y pairs.
    void AddGridPiece(float pSampleX, float pSampleY, const float* pCorners, int pCornerCount, BirchLinkedList* pPieces,
                      BirchLinkedList* pOutlines);
    void FreeTextureTable(std::vector<WAD_Texture>& rTable);
    // The first table entry of each name, by WADNameKey.
    void IndexTextureTable(const std::vector<WAD_Texture>& pTable, std::unordered_map<uint64_t, int>& rIndex);
    // A patch picture decoded once per activation, or null when it is refused.
    const WAD_DecodedPicture* FetchPatchPicture(const WAD_Directory_Entry* pPicture);
    // The picture lump of a patch index (the first non-flat lump of its name), or null.
    const WAD_Directory_Entry* FindPatchLump(int pPatchIndex);

    bool mFileLoaded = false;
    // The bytes of every map file read, which the activation's budget grows with.
    uint64_t mFileBytes = 0;
    uint64_t mTexelBytesMade = 0;
    uint64_t mPictureBytesWalked = 0;
    uint64_t mTexelsPlaced = 0;
    int mReportedLines = 0;
    int mHeldBackLines = 0;
    // The patch pictures of the activation, each decoded once; null for a refused one.
    std::unordered_map<const WAD_Directory_Entry*, std::unique_ptr<WAD_DecodedPicture>> mPatchPictures;
    // The directory position of each patch name's picture (-1 for none), found once for
    // all names; empty until asked, and emptied whenever the names or the lumps change.
    std::vector<int> mPatchLumpSlots;
    int mShaderCode = 0;
    std::vector<WAD_Directory_Entry> mLumps;
    WAD_LevelPointers mLevelPointers[cxLevelSlotsTotal];
    bool mLevelActive = false;
    // The level slot being or last activated, -1 before any.
    int mActiveSlot = -1;

    std::vector<UDMFLinedef> mLinedefs;
    std::vector<UDMFSidedef> mSidedefs;
    std::vector<UDMFVertex> mVertices;
    std::vector<UDMFSector> mSectors;
    std::vector<WAD_WorldSprite> mWorldSprites;
    std::vector<WAD_ThingLookup> mThingLookups;
    std::vector<std::unique_ptr<WorldLight>> mLights;
    // Owns WorldPolygon records.
    BirchLinkedList* mWorldPolygons = nullptr;

    std::vector<std::string> mPatchNames;
    bool mFloorsReady = false;
    std::vector<WAD_FloorPoly> mFloors;
    std::vector<WAD_WallPoly> mWalls;
    // Upward-facing polygons of mWorldPolygons, borrowed.
    std::vector<WorldPolygon*> mHeightLookups;
    // For each vertex and each sector its linedefs face there, those linedefs in index
    // order; built for the floor pass only, so tracing reads only the lines that could
    // continue an outline, not every line of a crowded vertex. Vertex v's runs are
    // mTraceRuns[mTraceRunsAtVertex[v]] up to the next vertex's, each a sector and the
    // span of mTraceLines holding its lines. A line that can no longer continue the
    // sector's outline (its counter spent, or its side of the sector consumed) never
    // can again in the pass, so mTraceNextLive lets later scans step over it.
    struct TraceRun
    {
        int mSector = -1;
        int mFirst = 0;
        int mEnd = 0;
    };
    std::vector<int> mTraceRunsAtVertex;
    std::vector<TraceRun> mTraceRuns;
    std::vector<int> mTraceLines;
    std::vector<int> mTraceNextLive;
    void BuildTraceRuns();
    void ReleaseTraceRuns();
    // Linedefs read by GetConnectingLinedef since the last floor pass began.
    int64_t mTraceLineTests = 0;
    int64_t mGridEdgeTests = 0;
    int64_t mGridCellsMade = 0;
    int64_t mGridCellsAllowed = 0;
    // The split has met its bound and said so.
    bool mGridSplitRefused = false;
    // Starts the split's meter with its bound for the linedefs of the map.
    void StartGridSplit();
    // Indexes of the sector outlines and of the floor array, held only while a pass
    // that asks many points of them runs (the grid fallback, the things), so no later
    // change to the lists can leave them stale.
    WADPointLocator mOutlineLocator;
    WADPointLocator mFloorLocator;
    // Sides read by point queries; the locators' own counts are added when they go.
    int64_t mPointSidesTested = 0;
    // The first linedef (in index order) from each pair of vertex positions, keyed
    // by the positions' bits; held only while Build3DFloorInfo runs.
    std::unordered_map<uint64_t, std::vector<std::pair<std::array<uint32_t, 4>, int>>> mLinesByEnds;
    bool mLinesByEndsBuilt = false;
    int64_t mLineMatchTests = 0;
    uint64_t mGeometryBytesMade = 0;
    bool mGeometryRefused = false;
    void BuildOutlineLocator();
    void BuildFloorLocator();
    void ReleaseLocators();
    // The plane-aligned linedefs with a back side, filed in index order under the
    // positions of their vertices; held only while SubdividePolygons runs, so each
    // corner height and wall top reads the lines at its point instead of every linedef.
    std::unordered_map<uint64_t, std::vector<int>> mSlopeLinesAt;
    bool mSlopeLinesBuilt = false;
    int64_t mSlopeLineTests = 0;
    void BuildSlopeLines();
    void ReleaseSlopeLines();
    // The plane-aligned linedefs filed at a position, or null.
    const std::vector<int>* SlopeLinesAt(float pX, float pY) const;
    KestrelColor mPalette[cxPaletteSize];
    BirchBitmap* rSkyTexture = nullptr;
    std::vector<WAD_Texture> mFlats;
    std::vector<WAD_Texture> mWallTextures;
    std::unordered_map<uint64_t, int> mFlatsByName;
    std::unordered_map<uint64_t, int> mWallTexturesByName;
    bool mOwnsCompressedTextures = false;
    // The distinct textures of the world polygons in first-use order; borrowed unless
    // mOwnsCompressedTextures is set.
    BirchLinkedList* mCompressedTextures = nullptr;
    // Owns one outline polygon per traced sector outline.
    BirchLinkedList* mSectorOutlines = nullptr;

    // Drawing data; GL handles are 0 when absent.
    std::vector<WAD_AtlasPosition> mAtlasPositions;
    BirchBitmap* mTextureAtlas = nullptr;
    BirchBitmap* mLightmapAtlas = nullptr;
    int mTriangleCount = 0;
    uint32_t mDisplayList = 0;
    uint32_t mVertexBuffer = 0;
    uint32_t mVertexArray = 0;
    Skybox* mSkybox = nullptr;
    // The caster list of the light being applied; borrowed, null outside lighting.
    BirchLinkedList* rActiveShadowCasters = nullptr;
};

float DotProduct(float pAX, float pAY, float pAZ, float pBX, float pBY, float pBZ);

// The plain segment test: 0 no meeting, 1 one meeting point (written to the outputs
// that are not null), 2 for every pair of parallel segments (nothing written).
int get_line_intersection(float pA0X, float pA0Y, float pA1X, float pA1Y, float pB0X, float pB0Y, float pB1X, float pB1Y,
                          float* pOutX, float* pOutY);
// The position of the ear tip to cut next, or -1.
int FindNarrowestCut(BirchLinkedList* pCorners, BirchLinkedList* pOutlineCopy, BirchLinkedList* pOtherPolygons);
// The area of the ear a-b-c when it may be cut, else 0; the tip's turn angle goes to
// sAngle whenever there is an outline.
float IsLegalCut(const UDMFVertex& pA, const UDMFVertex& pB, const UDMFVertex& pC, BirchLinkedList* pOutlineCopy, float* sAngle);
bool CutsAnyAdditionalPolys(const UDMFVertex& pA, const UDMFVertex& pB, const UDMFVertex& pC, BirchLinkedList* pPolygons);
bool IsPolygonWithin(const WAD_FloorPoly* pOuter, const WAD_FloorPoly* pInner);
float Lowest(float pA, float pB);
float Highest(float pA, float pB);
