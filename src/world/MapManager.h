// Holds the one active level and answers the world's pixel clip queries.
#pragma once

class RootLevel;
struct ThreeDimensionReal;

class MapManager
{
public:
    // The step in pixels of the clip queries that walk a row or column.
    static int xIncrementor;

    MapManager() = default;
    ~MapManager();
    MapManager(const MapManager&) = delete;
    MapManager& operator=(const MapManager&) = delete;

    static MapManager* Fetch();

    // Level hand-over. ReceiveLevel deletes the previous level at once, so a
    // level replacing itself mid-update detaches with LiberateLevel first.
    RootLevel* ReceiveLevel(RootLevel* pLevel);
    RootLevel* LiberateLevel();
    RootLevel* GetActiveLevel() const { return mActiveLevel; }
    bool IsMapReady() const { return mActiveLevel != nullptr; }

    // Clip queries in world pixels. Spans include their start and exclude their end.
    bool GetClipAt(int pX, int pY, int pZ);
    bool GetClipAt(int pX, int pY);
    bool CanMoveToH(int pX, int pY0, int pY1);
    bool CanMoveToV(int pY, int pX0, int pX1);
    bool IsTouchingGround(int pY, int pX0, int pX1);

    // On a position box, each edge truncated toward zero (TruncateToPixel). Left and top
    // neighbours are looked up one pixel outside the box, right and bottom on
    // the box's own right and bottom values.
    bool IsTouchingGround(const ThreeDimensionReal& pBox);
    bool IsLftBlocked(const ThreeDimensionReal& pBox);
    bool IsRgtBlocked(const ThreeDimensionReal& pBox);
    bool IsTopBlocked(const ThreeDimensionReal& pBox);
    bool IsBotBlocked(const ThreeDimensionReal& pBox);

private:
    // The walk step; a step below 1 would never finish a span.
    static int SpanStep();

    RootLevel* mActiveLevel = nullptr;
};
