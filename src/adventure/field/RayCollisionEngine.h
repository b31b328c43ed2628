// The wall outline of one collision layer of an adventure map as merged segments filed
// in square buckets, answering where a ray first meets a wall. Field enemies clip their
// drawn view cones with it; doors add named segments that hide while the door is open.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class BirchLinkedList;
class VirtualFile;
struct CollisionPack;
struct RCELine;

class RayCollisionEngine
{
public:
    // The wall shapes are drawn for 16-pixel tiles whatever the map's tiles are.
    static constexpr float cxTileSize = 16.0f;
    static constexpr float cxBuildCellSize = 64.0f;
    static constexpr float cxDefaultCellSize = 256.0f;
    static constexpr const char* cxLumpType = "RCEDATA000";
    static constexpr int cxLumpTypeLen = 10;
    // A variable segment with x1 at or below this is hidden.
    static constexpr float cxHiddenLimit = -1000.0f;

    RayCollisionEngine();
    ~RayCollisionEngine();
    RayCollisionEngine(const RayCollisionEngine&) = delete;
    RayCollisionEngine& operator=(const RayCollisionEngine&) = delete;

    bool IsReady() const { return mIsReady; }
    // Derives the segments of the layer's tiles, merges them and files them in 64-pixel
    // buckets. An engine holds one build: anything it held before is released.
    void BuildWith(CollisionPack pPack);

    // The nearest wall hit on the segment from (x1, y1) to (x2, y2); (x2, y2) when
    // nothing is hit, the engine is not ready or a coordinate is not a number.
    void GetShortestIntercept(float pX1, float pY1, float pX2, float pY2, float& sOutX, float& sOutY);

    // Named segments added after the build (door edges). They are never stored in the
    // lump, which is made before any exists. Hiding mirrors a segment far off the map.
    void RegisterVariableLine(const char* pName, float pX1, float pY1, float pX2, float pY2);
    void UnsetVariableLine(const char* pName);
    void ResetVariableLine(const char* pName);

    // The engine in the "RCEDATA000" lump format, type tag first; the caller frees it.
    // Null (length 0) when the engine is not ready or memory runs out.
    uint8_t* CreateDataBuffer(uint32_t& rLength);
    // Reads a lump body whose type tag the caller has consumed, no more than pBytes
    // of it. The whole body is checked first: on a fault it prints one message naming
    // pSource and the fault, leaves the engine as it was and returns false.
    bool ReadFromFile(VirtualFile* pFile, int64_t pBytes, const char* pSource);
    // The same, from bytes in memory.
    bool ReadFromBuffer(const uint8_t* pData, size_t pLength, const char* pSource);

    // The outline is not drawn.
    void RenderLines(float pX, float pY, float pScale) const;

    // Every segment: built or read ones under "X" in their order, variable ones at the head.
    BirchLinkedList* GetLineList() const { return mLineList; }
    int GetGridWidth() const { return mGridWidth; }
    int GetGridHeight() const { return mGridHeight; }
    float GetCellWidth() const { return mCellWidth; }
    float GetCellHeight() const { return mCellHeight; }
    // Null outside the grid.
    BirchLinkedList* GetBucket(int pColumn, int pRow) const;

    // The segments of the layer's tiles before merging, in build order; the caller frees
    // them. Uses the engine's build list, which it leaves empty.
    std::vector<RCELine*> DeriveLines(const CollisionPack& rPack);

    // Whether the neighbour on that side shows a wholly solid edge to the tile at (x, y);
    // a neighbour outside the grid never does.
    static bool IsLftBlocked(int pX, int pY, const CollisionPack& rPack);
    static bool IsTopBlocked(int pX, int pY, const CollisionPack& rPack);
    static bool IsRgtBlocked(int pX, int pY, const CollisionPack& rPack);
    static bool IsBotBlocked(int pX, int pY, const CollisionPack& rPack);
    // Appends the segments of that side of the tile's shape to the build.
    void CreateLftLine(int pX, int pY, const CollisionPack& rPack);
    void CreateTopLine(int pX, int pY, const CollisionPack& rPack);
    void CreateRgtLine(int pX, int pY, const CollisionPack& rPack);
    void CreateBotLine(int pX, int pY, const CollisionPack& rPack);

    // Joins segments of equal angle end to start until nothing changes and drops inner
    // edges shared by two shapes. The segments stay in their order; removed ones are
    // freed. The result is that of repeated passes over the list in order, each
    // ending at its first change, found through indexes of the end points.
    static void MergeLines(std::vector<RCELine*>& rLines);

private:
    void Clear();
    void CreateSideLines(int pX, int pY, const CollisionPack& rPack, int pSide);
    // Allocates the bucket grid, every bucket empty; false when memory runs out.
    bool AllocateBuckets(int pWidth, int pHeight);
    // Files the segment in every bucket whose cell it touches.
    void FileInBuckets(RCELine* pLine);
    static bool TouchesCell(const RCELine* pLine, float pLeft, float pTop, float pRight, float pBottom);
    // Mirrors every coordinate through v -> -1000 - v.
    static void Mirror(RCELine* pLine);

    bool mIsReady = false;
    int32_t mQueryCounter = 0;
    BirchLinkedList* mLineList = nullptr;
    int mGridWidth = 0;
    int mGridHeight = 0;
    BirchLinkedList*** mBuckets = nullptr;
    float mCellWidth = cxDefaultCellSize;
    float mCellHeight = cxDefaultCellSize;
    // Segments derived by BuildWith before merging.
    std::vector<RCELine*> mBuildLines;
};
