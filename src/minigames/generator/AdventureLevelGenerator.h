// The procedural dungeon-floor generator: seven stages that turn one seed into a
// floor of rooms, tunnels, pits, ladders, treasure, enemy patrols and texture
// pieces. Every random decision is a noise roll at fixed coordinates on a fixed
// channel, so a seed reproduces a floor exactly. It is a level so that a script
// can make it active, and its export is a playable in-memory adventure level.
#pragma once
#include "minigames/generator/ALGRoom.h"
#include "minigames/generator/ALGScriptData.h"
#include "minigames/generator/ALGTextureData.h"
#include "minigames/generator/ALGTile.h"
#include "minigames/generator/WallGrid.h"
#include "world/maps/RootLevel.h"

#include <memory>
#include <vector>

class AdventureLevel;
class BirchLinkedList;
class BirchBitmap;
class KestrelPerlin;
struct lua_State;

class AdventureLevelGenerator : public RootLevel
{
public:
    static constexpr int cxTypeCode = 2010;
    static constexpr int cxStageNone = 0;
    static constexpr int cxStageSizes = 1;
    static constexpr int cxStageLayout = 2;
    static constexpr int cxStageTunnels = 3;
    static constexpr int cxStageExits = 4;
    static constexpr int cxStageTreasure = 5;
    static constexpr int cxStageEnemies = 6;
    static constexpr int cxStageTextures = 7;
    // Smallest side SizeMap accepts; stage 1 never asks for less than 41.
    static constexpr int cxSmallestSide = 10;
    static constexpr int cxMaxEnemies = 25;
    // Exit attempts give up here, as enemy placement does.
    static constexpr int cxMaxExitAttempts = 1000;
    static constexpr int cxMaxEnemyAttempts = 1000;
    static constexpr int cxSeedTextLength = 32;

    // The seed of the latest stage 1, readable by scripts.
    static int xLastSeed;
    // The placements of the latest floor; outlives every generator.
    static ALGScriptData xScriptData;
    // Set once the first generator has been made; the record is released only then.
    static bool xIsScriptDataValid;
    // Viewer: which enemy's path is shown, -1 for all.
    static int xPathVis;

    AdventureLevelGenerator();
    ~AdventureLevelGenerator() override;
    AdventureLevelGenerator(const AdventureLevelGenerator&) = delete;
    AdventureLevelGenerator& operator=(const AdventureLevelGenerator&) = delete;

    // Back to stage 0 with a new seed; the texture layout stays.
    void Reset();
    // A fresh w x h grid, or none when a side is below 10.
    void SizeMap(int pWidth, int pHeight);
    // 0 when there is no noise source.
    static float NormalizeRoll(const KestrelPerlin* pNoise, float pX, float pY, float pChannel);

    // The stages, in order; each does nothing unless the one before it finished.
    void GenerateSizes();
    void GenerateBaseLayout();
    void GenerateTunnels();
    void PlaceExits();
    void PlaceTreasure();
    void PlaceEnemies();
    void BuildTextures();
    // A new adventure level owned by the caller, whatever the stage; it shares only
    // the texture map with the data library and touches no archive.
    AdventureLevel* ExportToAdventureLevel();
    static constexpr int cxExportTileCount = 144;
    static const float cxLayerDepths[ALGTile::cxLayersTotal];

    // Layout helpers.
    void DigBetween(int pX0, int pY0, int pX1, int pY1);

    // Flood fills: ranges 0 at the starts and k + 1 at k steps. Blocked tiles next to
    // the reached area are marked and ranged but never expanded.
    void MarkTilesByRange(int pX, int pY, bool pPitsArePassable);
    void MarkTilesByRange(int pXA, int pYA, int pXB, int pYB, bool pPitsArePassable);
    void MarkTilesByRange(const std::vector<int>* pXs, const std::vector<int>* pYs, bool pPitsArePassable);
    // True when the latest flood missed the start tile of some room.
    bool AreAnyTilesDisconnected() const;

    // Placement helpers.
    void RollLocationNear(int pEnemy, int& sX, int& sY) const;
    void PlaceEnemyNear(int pEnemy, int& sX, int& sY);
    // The shortest floor path, labelled on its tiles; null when there is none.
    std::unique_ptr<ALGEnemyPath> PlacePathsBetween(int pEnemy, int pStartX, int pStartY, int pTargetX, int pTargetY);

    // Texture layout, in pixels or 16-pixel cells of the texture map. Non-finite
    // numbers are refused, since they would end up converted to tile ids.
    void SetTextureMap(const char* pPath);
    void SetPatternPosition(float pX, float pY);
    void AllocateFloors(int pCount);
    void SetFloorUV(int pIndex, float pX, float pY);
    void SetBlackoutPosition(float pA, float pB);
    void SetCliffPosition(float pA, float pB);
    void SetLadderPosition(float pAX, float pAY, float pBX, float pBY);
    void SetFloorEdgingPosition(float pA, float pB);
    void SetTreasurePosition(float pA, float pB);
    void SetEnemyUV(float pA, float pB);
    void SetWallGridProperties(const bool pPattern[3][3], int pBase, int pOverlay, int pBlackout);
    // Builds the 256 entries, one per pattern with a wall in the centre.
    void InitializeWallGrid();
    // Floor edges and cliffs; run by BuildTextures.
    void EdgeFloors();

    // Queries.
    int GetStage() const { return mStage; }
    int GetSeed() const { return mSeed; }
    // A seed of 0 makes stage 1 draw one.
    void SetSeed(int pSeed) { mSeed = pSeed; }
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    int GetFloodPass() const { return mFloodPass; }
    int GetFloodRangeMax() const { return mFloodRangeMax; }
    int GetRoomCount() const { return static_cast<int>(mRooms.size()); }
    const ALGRoom* GetRoom(int pIndex) const;
    ALGRoom* GetRoom(int pIndex);
    int GetEntranceX() const { return mEntranceX; }
    int GetEntranceY() const { return mEntranceY; }
    int GetExitX() const { return mExitX; }
    int GetExitY() const { return mExitY; }
    bool IsInside(int pX, int pY) const { return pX >= 0 && pY >= 0 && pX < mWidth && pY < mHeight; }
    // Null outside the floor.
    ALGTile* GetTile(int pX, int pY);
    const ALGTile* GetTile(int pX, int pY) const;
    bool IsFloorTile(int pX, int pY) const;
    bool IsPitTile(int pX, int pY) const;
    bool IsWallTile(int pX, int pY) const;
    const KestrelPerlin* GetNoiseSource() const { return rNoiseSource; }
    const ALGTextureData& GetTextureData() const { return mTextureData; }
    const WallGrid& GetWallGridEntry(int pIndex) const { return mWallGrid[pIndex]; }
    // The first entry with the key; every key with the centre bit has one.
    const WallGrid* FindWallGrid(uint16_t pKey) const;
    const BirchBitmap* GetTextureMap() const { return rTextureMap; }
    // Takes a bitmap the caller keeps; the cell size follows its sizes.
    void UseTextureMap(BirchBitmap* pBitmap);

    // Viewer: the generator as the active level, driven by keys (Update) and drawn
    // as debug tiles until stage 7, then with its texture pieces (Render).
    static constexpr int cxZoomStepsTotal = 5;
    static constexpr int cxDefaultZoomIndex = 2;
    static const float cxZoomList[cxZoomStepsTotal];
    // Shared by every generator, as the viewer's zoom step is.
    static int xZoomIndex;
    void Update() override;
    void AddToRenderList(BirchLinkedList* pList) override;
    void Render() override;
    // Runs the stages after the current one up to pTarget (8 and above run all seven).
    void RunStagesTo(int pTarget);
    // The typed seed text as a seed; digits past int range clamp to its largest value.
    static int ParseSeedText(const char* pText);
    bool IsSeedEntryActive() const { return mIsSeedEntryActive; }
    const char* GetSeedText() const { return mSeedText; }
    float GetZoom() const { return mZoom; }
    float GetViewOffsetX() const { return mViewOffsetX; }
    float GetViewOffsetY() const { return mViewOffsetY; }

    static void HookToLuaState(lua_State* pLuaState);

private:
    struct FloodEntry
    {
        int mX;
        int mY;
        int mDistance;
    };

    // Frees the arrays of the script record and zeroes it, once one exists.
    static void ReleaseScriptData();
    void ChooseNoiseSource();
    float Roll(float pX, float pY, float pChannel) const { return NormalizeRoll(rNoiseSource, pX, pY, pChannel); }
    void StartFlood();
    void SeedFlood(int pX, int pY);
    void RangeIterator(bool pPitsArePassable);
    // Queues the four neighbours of a flooded tile that this pass has not reached yet.
    void PushFloodNeighbours(FloodEntry pEntry);
    // Opens a tile for a tunnel, marking it dug when it was blocked.
    void UnclipForTunnel(int pX, int pY);
    // The first of up, right, down, left that is inside, floor and ranged at most
    // range - 1; false when there is none.
    bool StepDownhill(int& sX, int& sY, bool pNeedsLatestPass) const;
    void DigSideBranches(float pStartX, float pStartY, float pEndX, float pEndY);
    bool IsExitCandidate(int pX, int pY, int pThreshold) const;
    // One exit attempt; true when an exit was placed.
    bool TryExitAttempt(int pAttempt, int pCandidates, int pThreshold);
    // Copies the pit tiles beside floor, but for the exit ladder's, into the script data.
    void RecordBrinkPits() const;
    void BuildWallPieces(ALGTile& rTile, int pX, int pY);
    void EdgeFloorTile(ALGTile& rTile, int pX, int pY);
    void EdgePitTile(ALGTile& rTile, int pX, int pY);
    // Viewer steps; each returns false when the tick ends there.
    void UpdateZoom();
    // Holds the view offsets where the walkable floor reaches the middle of the canvas.
    void KeepFloorInView();
    // A new floor's first view: zoomed out as far as the whole floor needs to fit the
    // canvas, never further in than the zoom chosen, and centred on it.
    void FitNewFloorInView();
    // The box, in floor pixels, that the walkable tiles fill; the whole grid while
    // there is no floor yet. False before the grid is sized.
    bool GetWalkableBounds(float& sLft, float& sTop, float& sRgt, float& sBot) const;
    // The box, in floor pixels, that the texture pieces cover as the viewer draws them
    // (raised pieces one tile up); the whole grid when no tile has a piece.
    void GetDrawnBounds(float& sLft, float& sTop, float& sRgt, float& sBot) const;
    void UpdateSeedEntry();
    bool UpdateStageKeys();
    void RenderTexts() const;
    // Before the textures: the entrance, the exit and the treasure spots as marks.
    void RenderPlacedMarks() const;
    // The line naming whose spawn and path markers the viewer draws.
    static void FormatPathsShown(char* sBuffer, size_t pLength);

    int mFloodPass = 0;
    int mStage = cxStageNone;
    int mFloodRangeMax = 0;
    // Viewer state.
    bool mIsSeedEntryActive = false;
    char mSeedText[cxSeedTextLength + 1] = {};
    int mCursorBlink = 0;
    int mSeed = 0;
    // The latest stage 1 drew the seed, none having been given.
    bool mSeedDrawn = false;
    KestrelPerlin* rNoiseSource = nullptr;
    int mEntranceX = 0;
    int mEntranceY = 0;
    int mExitX = 0;
    int mExitY = 0;
    std::vector<ALGRoom> mRooms;
    int mWidth = 0;
    int mHeight = 0;
    // Column by column: tile (x, y) is at x * height + y.
    std::unique_ptr<ALGTile[]> mTiles;
    // Viewer state.
    int mLastWheelValue = -700;
    float mZoom = 1.0f;
    float mViewOffsetX = 0.0f;
    float mViewOffsetY = 0.0f;
    BirchBitmap* rTextureMap = nullptr;
    int mTextureWidth = 0;
    int mTextureHeight = 0;
    ALGTextureData mTextureData;
    WallGrid mWallGrid[WallGrid::cxEntriesTotal];
    // Kept between floods so a flood never allocates once the grid is sized.
    std::vector<FloodEntry> mFloodQueue;
};
