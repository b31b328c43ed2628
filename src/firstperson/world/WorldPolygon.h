// A drawable surface of the first-person world: a flat polygon with its texture,
// texture coordinates, normal, point tests and heights, and the lightmap grid that
// the light builder fills texel by texel.
#pragma once
#include "core/math/Point3D.h"

#include <cstdint>
#include <vector>

class BirchAutoBuffer;
class BirchBitmap;
class VirtualFile;
class WADFile;

struct WorldPolygon
{
    // World units per lightmap texel along the two axes.
    static float xLightmapRatioX;
    static float xLightmapRatioY;
    static int xLightmapSizeMinX;
    static int xLightmapSizeMinY;
    // Most texels of one lightmap.
    static int xLightmapMaxArea;
    // The red, green and blue every texel starts from.
    static int xLightmapAmbient;
    // Floats per vertex of the vertex buffer: x, y, z, u, v, slot + 0.1, lightmap u, v.
    static constexpr int cxFloatsPerVertex = 8;

    bool mIsSky = false;
    // 0, or at least 3.
    int mPointCount = 0;
    std::vector<Point3D> mPoints;
    Point3D mNormal;
    Point3D mCentre;
    // Per corner (u, v, 0).
    std::vector<Point3D> mTexCoords;
    // Per corner (lightmap u, lightmap v, distance to the nearest texel centre).
    std::vector<Point3D> mLightmapCoords;
    // Borrowed from the texture tables; null for none.
    BirchBitmap* rTexture = nullptr;
    // Owned.
    BirchBitmap* mLightmap = nullptr;
    Point3D mBoundsMin;
    Point3D mBoundsMax;
    // World vectors from one lightmap column, and one row, to the next.
    Point3D mLightmapStepX;
    Point3D mLightmapStepY;
    int mLightmapWidth = 0;
    int mLightmapHeight = 0;
    // RGBA texels row by row, held between SetupLightmap and FinalizeLightmap.
    std::vector<uint8_t> mLightmapPixels;
    // The texture's slot in the distinct texture table; -1 for none.
    int16_t mTextureSlot = -1;

    WorldPolygon() = default;
    ~WorldPolygon();
    WorldPolygon(const WorldPolygon&) = delete;
    WorldPolygon& operator=(const WorldPolygon&) = delete;

    // Back to no corners, with a one-texel lightmap (needs a GL context).
    void Initialize();
    static void DeleteThis(void* pPolygon);
    // n corners with unset contents; 2 or fewer leave none.
    void Allocate(int pCount);
    void SetPoint(int pIndex, float pX, float pY, float pZ);
    void SetTexCoord(int pIndex, float pU, float pV);

    // The fan triangles of the vertex buffer: corner 0, i, i + 1.
    int GetTriangleCount() const;
    // Writes the fan's vertices into the block from the cursor (in floats) and
    // returns the cursor after them.
    int PopulateTriangleData(int pCursor, float* pBlock) const;

    void ComputeNormal();
    bool IsFacingPoint(const Point3D& pPoint) const;
    bool IsPointInPolygon(float pX, float pY, float pZ) const;
    bool IsPointInPlanarPolygon(float pX, float pY) const;
    float GetHeightAt(float pX, float pY) const;
    // Drops repeated corners and corners on a straight level side (5 or more corners).
    void Compress();

    void SetupLightmap();
    // Adds the whole part of the amount to the texel, at most 255; an amount past any
    // integer (a texel at the light itself) also gives 255.
    void AddLightmap(int pColumn, int pRow, float pAmount);
    // Uploads the texels as the lightmap (needs a GL context) and frees them.
    void FinalizeLightmap();

    // --- Geometry cache records (WorldPolygonFile.cpp) ---
    // Most corners one record can hold; a larger polygon is written as fan pieces.
    static constexpr int cxMaxRecordCorners = 255;
    // The polygon records this polygon is written as.
    int GetRecordCount() const;
    // Writes the polygon record(s): its slot among the owner's distinct textures, -2
    // for the sky. pUnused is kept for callers that pass it; it changes nothing.
    void WriteToBuffer(const WADFile* pOwner, BirchAutoBuffer* pBuffer, bool pUnused);
    // One lightmap record per polygon record; pPixels is reused between calls.
    void WriteLightmapToBuffer(BirchAutoBuffer* pBuffer, std::vector<uint8_t>& rPixels);
    void WriteLightmapToBuffer(BirchAutoBuffer* pBuffer);
    // Reads one record. False, with nothing changed, when the record does not fit in
    // the bytes left or holds a value that is no finite number.
    bool ReadFromFile(VirtualFile* pFile);
};

// Reads a texture's level-0 image back from GL as w x h RGBA rows (the bitmap's
// sizes) into rPixels; texels GL does not hold come back as zeros.
void ReadBackTexture(const BirchBitmap* pBitmap, std::vector<uint8_t>& rPixels);

// Turns the point about the line through the origin along the axis by the angle in
// radians, right-handed; an axis of length 0 leaves it unchanged.
void RotateAroundAxis(Point3D& rPoint, Point3D pAxis, float pAngle);
