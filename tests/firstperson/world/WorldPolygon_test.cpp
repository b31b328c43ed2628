// World polygons: allocation, the fan, normals, point tests, heights, compression,
// the lightmap grid and its texels; and the rotation the grid is laid out with.
#include "firstperson/world/WorldPolygon.h"

#include "present/images/BirchBitmap.h"
#include "support/GLContext.h"

#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using Points = std::vector<std::array<float, 3>>;

// Builds a polygon from its corners. The normal comes last because it is derived from the points.
// A list of fewer than three corners yields a polygon with none, since Allocate keeps nothing
// below three.
std::unique_ptr<WorldPolygon> Polygon(const Points& pPoints)
{
    std::unique_ptr<WorldPolygon> nPolygon(new WorldPolygon());
    nPolygon->Allocate(static_cast<int>(pPoints.size()));
    for (size_t i = 0; i < pPoints.size(); i++) {
        nPolygon->SetPoint(static_cast<int>(i), pPoints[i][0], pPoints[i][1], pPoints[i][2]);
        // Corner i gets i as its first texture coordinate, which lets later tests tell which
        // original corner a value came from.
        nPolygon->SetTexCoord(static_cast<int>(i), static_cast<float>(i), 0.5f);
    }
    nPolygon->ComputeNormal();
    return nPolygon;
}

// Corners run counter-clockwise seen from above, which gives a normal of +z; the opposite order
// gives -z.
Points FloorSquare(float pSide)
{
    return {{0, 0, 0}, {pSide, 0, 0}, {pSide, pSide, 0}, {0, pSide, 0}};
}

TEST(WorldPolygon, AllocationBelowThreeCornersLeavesNone)
{
    WorldPolygon tPolygon;
    tPolygon.Allocate(2);
    EXPECT_EQ(tPolygon.mPointCount, 0);
    EXPECT_TRUE(tPolygon.mPoints.empty());
    tPolygon.SetPoint(0, 1, 2, 3);
    tPolygon.SetTexCoord(1, 1, 2);
    EXPECT_EQ(tPolygon.GetTriangleCount(), 0);
    EXPECT_FALSE(tPolygon.IsPointInPlanarPolygon(0, 0));
    EXPECT_EQ(tPolygon.GetHeightAt(0, 0), 0.0f);
    tPolygon.ComputeNormal();
    EXPECT_EQ(tPolygon.mNormal.mZ, 0.0f);
    tPolygon.Allocate(3);
    // Indices 3 and -1 lie just outside corners 0 to 2 and are ignored.
    tPolygon.SetPoint(3, 1, 1, 1);
    tPolygon.SetPoint(-1, 1, 1, 1);
    EXPECT_EQ(tPolygon.mPointCount, 3);
    EXPECT_EQ(tPolygon.GetTriangleCount(), 1);
}

TEST(WorldPolygon, APentagonIsAFanOfThreeTriangles)
{
    std::unique_ptr<WorldPolygon> tPolygon = Polygon({{0, 0, 0}, {4, 0, 0}, {5, 3, 0}, {2, 5, 0}, {-1, 3, 0}});
    tPolygon->mTextureSlot = 2;
    for (int i = 0; i < 5; i++) tPolygon->mLightmapCoords[i].Set(0.25f * i, 0.75f, 0);
    ASSERT_EQ(tPolygon->GetTriangleCount(), 3);
    // Three triangles of three vertices with eight floats each fill 72 floats. The extra one holds
    // -1 to show that nothing is written past the end.
    std::vector<float> tBlock(3 * 3 * WorldPolygon::cxFloatsPerVertex + 1, -1.0f);
    EXPECT_EQ(tPolygon->PopulateTriangleData(0, tBlock.data()), 72);
    EXPECT_EQ(tBlock[72], -1.0f);
    // The last triangle: corners 0, 3, 4.
    const float tWant[3][8] = {{0, 0, 0, 0, 0.5f, 2.1f, 0, 0.75f}, {2, 5, 0, 3, 0.5f, 2.1f, 0.75f, 0.75f}, {-1, 3, 0, 4, 0.5f, 2.1f, 1, 0.75f}};
    // Triangle 2 starts at float 2 * 3 * 8 = 48. A vertex holds x, y, z, two texture coordinates,
    // the texture slot plus 0.1 (slot 2 gives 2.1), then two lightmap coordinates, such as 0.25 *
    // 3 = 0.75 for corner 3.
    for (int v = 0; v < 3; v++) {
        for (int f = 0; f < 8; f++) EXPECT_FLOAT_EQ(tBlock[48 + v * 8 + f], tWant[v][f]) << v << " " << f;
    }
}

// The divisor is the size of the signed sum, not the vector's length. The 45 degree wall has equal
// negative x and y parts, so each becomes -0.5; dividing by the sum with its sign would turn them
// positive. In the last case 8192 and -8192 cancel, and the normal stays unscaled rather than
// being divided by 0.
TEST(WorldPolygon, NormalsAreScaledByTheSumOfTheirComponents)
{
    struct Case
    {
        const char* mName;
        Points mPoints;
        float mX, mY, mZ;
    };
    const Case tCases[] = {
        {"floor", FloorSquare(64), 0, 0, 1},
        {"floor the other way", {{0, 0, 0}, {0, 64, 0}, {64, 64, 0}, {64, 0, 0}}, 0, 0, -1},
        {"wall at 45 degrees", {{0, 64, 0}, {64, 0, 0}, {64, 0, 64}, {0, 64, 64}}, -0.5f, -0.5f, 0},
        {"components summing to 0 stay unscaled", {{0, 0, 0}, {64, 64, 0}, {64, 64, 64}, {0, 0, 64}}, 8192, -8192, 0},
    };
    for (const Case& rCase : tCases) {
        std::unique_ptr<WorldPolygon> tPolygon = Polygon(rCase.mPoints);
        EXPECT_EQ(tPolygon->mNormal.mX, rCase.mX) << rCase.mName;
        EXPECT_EQ(tPolygon->mNormal.mY, rCase.mY) << rCase.mName;
        EXPECT_EQ(tPolygon->mNormal.mZ, rCase.mZ) << rCase.mName;
    }
    std::unique_ptr<WorldPolygon> tFloor = Polygon(FloorSquare(64));
    EXPECT_EQ(tFloor->mCentre.mX, 32.0f);
    EXPECT_EQ(tFloor->mCentre.mY, 32.0f);
    Point3D tAbove;
    tAbove.Set(10, 10, 50);
    Point3D tBelow;
    tBelow.Set(10, 10, -50);
    EXPECT_TRUE(tFloor->IsFacingPoint(tAbove));
    EXPECT_FALSE(tFloor->IsFacingPoint(tBelow));
}

TEST(WorldPolygon, PointTestsAndHeights)
{
    std::unique_ptr<WorldPolygon> tFloor = Polygon({{0, 0, 24}, {64, 0, 24}, {64, 64, 24}, {0, 64, 24}});
    EXPECT_TRUE(tFloor->IsPointInPlanarPolygon(10, 10));
    EXPECT_FALSE(tFloor->IsPointInPlanarPolygon(70, 10));
    // The floor lies at z 24 yet z 0 passes: a level polygon is tested on x and y alone.
    EXPECT_TRUE(tFloor->IsPointInPolygon(10, 10, 0));
    EXPECT_EQ(tFloor->GetHeightAt(10, 10), 24.0f);

    // A wall in the x-z plane is tested on x and z.
    std::unique_ptr<WorldPolygon> tWall = Polygon({{0, 5, 0}, {64, 5, 0}, {64, 5, 64}, {0, 5, 64}});
    EXPECT_TRUE(tWall->IsPointInPolygon(10, 5, 10));
    EXPECT_FALSE(tWall->IsPointInPolygon(10, 5, 70));
    // And one in the y-z plane on y and z.
    std::unique_ptr<WorldPolygon> tSide = Polygon({{5, 0, 0}, {5, 64, 0}, {5, 64, 64}, {5, 0, 64}});
    EXPECT_TRUE(tSide->IsPointInPolygon(5, 10, 10));
    EXPECT_FALSE(tSide->IsPointInPolygon(5, 70, 10));

    // A sloped triangle: the plane through its corners.
    std::unique_ptr<WorldPolygon> tSlope = Polygon({{0, 0, 0}, {128, 0, 64}, {0, 128, 0}});
    // These corners lie on z = x / 2, so x 32 gives 16 whatever y is.
    EXPECT_EQ(tSlope->GetHeightAt(32, 32), 16.0f);
    // A vertical triangle has no height.
    std::unique_ptr<WorldPolygon> tUpright = Polygon({{0, 0, 0}, {64, 0, 0}, {0, 0, 64}});
    EXPECT_EQ(tUpright->GetHeightAt(10, 0), 0.0f);
}

// A quad is left as it is, and removal from a larger polygon stops at three corners. A middle
// corner goes when it lies straight between its neighbours at the same height; on the climbing
// side the corner at z 8 stays.
TEST(WorldPolygon, CompressionDropsRepeatedAndStraightCorners)
{
    struct Case
    {
        const char* mName;
        Points mPoints;
        int mLeft;
    };
    const Case tCases[] = {
        {"a quad with a repeated corner is left alone", {{0, 0, 0}, {64, 0, 0}, {64, 0, 0}, {0, 64, 0}}, 4},
        {"a corner on a straight level side", {{0, 0, 0}, {32, 0, 0}, {64, 0, 0}, {64, 64, 0}, {0, 64, 0}}, 4},
        {"a straight side that climbs keeps its corner", {{0, 0, 0}, {32, 0, 8}, {64, 0, 16}, {64, 64, 0}, {0, 64, 0}}, 5},
        {"a repeated corner", {{0, 0, 0}, {64, 0, 0}, {64, 64, 0}, {64, 64, 0}, {0, 64, 0}}, 4},
        {"never below three", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}}, 3},
    };
    for (const Case& rCase : tCases) {
        std::unique_ptr<WorldPolygon> tPolygon = Polygon(rCase.mPoints);
        tPolygon->Compress();
        EXPECT_EQ(tPolygon->mPointCount, rCase.mLeft) << rCase.mName;
        EXPECT_EQ(tPolygon->mPoints.size(), static_cast<size_t>(rCase.mLeft)) << rCase.mName;
        EXPECT_EQ(tPolygon->mTexCoords.size(), static_cast<size_t>(rCase.mLeft)) << rCase.mName;
    }
    // The straight corner's coordinates leave with it.
    std::unique_ptr<WorldPolygon> tPolygon = Polygon({{0, 0, 0}, {32, 0, 0}, {64, 0, 0}, {64, 64, 0}, {0, 64, 0}});
    tPolygon->Compress();
    // Corner 1 now carries coordinate 2, the value given to the original corner 2.
    EXPECT_EQ(tPolygon->mTexCoords[1].mX, 2.0f);
}

// The grid size follows the side within bounds. A side of 4 gives 3 by 4, because just under 4 is
// cut to 3; a side of 1 is raised to 2 by 2; sides of 64 and 1000 both end at 15 by 16.
TEST(WorldPolygon, TheLightmapGridFollowsTheFacesSize)
{
    struct Case
    {
        float mSide;
        int mWidth;
        int mHeight;
    };
    // The grid's corner is turned by 1.57077 radians, a hair short of a right angle,
    // so one side of an axis-aligned face measures just under its length.
    for (const Case& rCase : {Case{64, 15, 16}, Case{4, 3, 4}, Case{1, 2, 2}, Case{1000, 15, 16}}) {
        std::unique_ptr<WorldPolygon> tPolygon = Polygon(FloorSquare(rCase.mSide));
        tPolygon->SetupLightmap();
        EXPECT_EQ(tPolygon->mLightmapWidth, rCase.mWidth) << rCase.mSide;
        EXPECT_EQ(tPolygon->mLightmapHeight, rCase.mHeight) << rCase.mSide;
        EXPECT_LE(tPolygon->mLightmapWidth * tPolygon->mLightmapHeight, WorldPolygon::xLightmapMaxArea);
        ASSERT_EQ(tPolygon->mLightmapPixels.size(), static_cast<size_t>(rCase.mWidth * rCase.mHeight * 4));
        // Before any light is added the colour starts at 64 and the alpha at 255; AddLightmap adds
        // to that base.
        EXPECT_EQ(tPolygon->mLightmapPixels[0], 64);
        EXPECT_EQ(tPolygon->mLightmapPixels[3], 255);
        EXPECT_EQ(tPolygon->mLightmapCoords[0].mZ, -100.0f);
        EXPECT_EQ(tPolygon->mBoundsMax.mX, rCase.mSide);
    }
    // A closing corner equal to the first is dropped before the grid is laid.
    std::unique_ptr<WorldPolygon> tClosed = Polygon({{0, 0, 0}, {64, 0, 0}, {64, 64, 0}, {0, 64, 0}, {0, 0, 0}});
    tClosed->SetupLightmap();
    EXPECT_EQ(tClosed->mPointCount, 4);
    std::unique_ptr<WorldPolygon> tNone = Polygon({});
    tNone->SetupLightmap();
    EXPECT_TRUE(tNone->mLightmapPixels.empty());
}

TEST(WorldPolygon, TexelsSaturateAtFullBrightness)
{
    std::unique_ptr<WorldPolygon> tPolygon = Polygon(FloorSquare(4));
    // There is no grid before SetupLightmap, so this call must do nothing.
    tPolygon->AddLightmap(0, 0, 1.0f);
    tPolygon->SetupLightmap();
    struct Case
    {
        int mColumn;
        float mAmount;
        int mValue;
    };
    // Light is added to the base of 64 and cut to a whole number: 64 + 10.7 gives 74. Larger sums
    // stop at 255, even for infinity, which has no integer value to convert to. The last case hits
    // column 0 again, already full, and must stay at 255 rather than wrap round.
    for (const Case& rCase : {Case{0, 300.0f, 255}, Case{1, 10.7f, 74}, Case{2, INFINITY, 255}, Case{0, 1e30f, 255}}) {
        tPolygon->AddLightmap(rCase.mColumn, 1, rCase.mAmount);
        const uint8_t* rTexel = &tPolygon->mLightmapPixels[(rCase.mColumn + 1 * tPolygon->mLightmapWidth) * 4];
        EXPECT_EQ(rTexel[0], rCase.mValue) << rCase.mAmount;
        EXPECT_EQ(rTexel[2], rCase.mValue) << rCase.mAmount;
        EXPECT_EQ(rTexel[3], 255);
    }
    // Outside the grid: nothing.
    tPolygon->AddLightmap(-1, 0, 50.0f);
    tPolygon->AddLightmap(0, 99, 50.0f);
    EXPECT_EQ(tPolygon->mLightmapPixels[0], 64);
}

// A quarter turn about +z takes +x to +y. The axis has length 5 yet the point keeps length 1, so
// only the axis's direction counts.
TEST(WorldPolygon, RotationTurnsAboutTheAxisRightHanded)
{
    Point3D tPoint;
    tPoint.Set(1, 0, 0);
    Point3D tAxis;
    tAxis.Set(0, 0, 5);
    RotateAroundAxis(tPoint, tAxis, 1.5707964f);
    EXPECT_NEAR(tPoint.mX, 0.0f, 1e-6f);
    EXPECT_NEAR(tPoint.mY, 1.0f, 1e-6f);
    EXPECT_EQ(tPoint.mZ, 0.0f);
    Point3D tNoAxis;
    // With the axis left as constructed the point stays put; a turn of 1 radian about z would have
    // brought y down to about 0.54.
    RotateAroundAxis(tPoint, tNoAxis, 1.0f);
    EXPECT_NEAR(tPoint.mY, 1.0f, 1e-6f);
}

// Puts the bitmap class's static texture flags back after each test, since a change to them would
// carry over into later tests.
class WorldPolygonGL : public ktest::GLTest
{
protected:
    // The lambda runs while the fixture is constructed, before SetUp and the test body, so the
    // copy holds the flags from before the test.
    std::array<int32_t, BirchBitmap::cxTextureFlagsTotal> mSavedFlags = [] {
        std::array<int32_t, BirchBitmap::cxTextureFlagsTotal> tFlags{};
        std::copy(BirchBitmap::xStaticFlags, BirchBitmap::xStaticFlags + BirchBitmap::cxTextureFlagsTotal, tFlags.begin());
        return tFlags;
    }();
    void TearDown() override { std::copy(mSavedFlags.begin(), mSavedFlags.end(), BirchBitmap::xStaticFlags); }
};

TEST_F(WorldPolygonGL, InitializeAndFinalizeMakeTheLightmapTexture)
{
    std::unique_ptr<WorldPolygon> tPolygon = Polygon(FloorSquare(4));
    tPolygon->Initialize();
    EXPECT_EQ(tPolygon->mPointCount, 0);
    EXPECT_EQ(tPolygon->mTextureSlot, -1);
    ASSERT_NE(tPolygon->mLightmap, nullptr);
    EXPECT_EQ(tPolygon->mLightmap->GetWidth(), 1);

    std::unique_ptr<WorldPolygon> tLit = Polygon(FloorSquare(4));
    tLit->Initialize();
    // Initialize has dropped the corners that Polygon set, so they are allocated and set again
    // before the normal and the grid are worked out.
    tLit->Allocate(4);
    for (int i = 0; i < 4; i++) tLit->SetPoint(i, FloorSquare(4)[i][0], FloorSquare(4)[i][1], 0);
    tLit->ComputeNormal();
    tLit->SetupLightmap();
    tLit->FinalizeLightmap();
    // Finalizing turns the 3 by 4 grid into a texture of that size and empties the pixel buffer.
    EXPECT_TRUE(tLit->mLightmapPixels.empty());
    ASSERT_NE(tLit->mLightmap, nullptr);
    EXPECT_EQ(tLit->mLightmap->GetWidth(), 3);
    EXPECT_EQ(tLit->mLightmap->GetHeight(), 4);
    EXPECT_EQ(BirchBitmap::xStaticFlags[4], GL_CLAMP_TO_EDGE);
    // release() gives up ownership first, so the unique_ptr does not delete the polygon a second
    // time.
    WorldPolygon::DeleteThis(tLit.release());
}

} // namespace
