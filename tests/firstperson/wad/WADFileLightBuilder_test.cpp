// The light builder: the surfaces the map becomes, the relocation, the ray tests and
// the texels a light and a shadow give.
#include "firstperson/render/RenderFixtures.h"
#include "firstperson/world/WorldLight.h"
#include "support/StderrCapture.h"

#include <algorithm>
#include <cmath>

namespace {

using renderfix::AddPolygon;
using renderfix::Polygons;

class WADFileLightBuilder : public renderfix::RenderTest
{
protected:
    static std::vector<uint8_t> Reds(const WorldPolygon* pPolygon)
    {
        std::vector<uint8_t> tPixels;
        ReadBackTexture(pPolygon->mLightmap, tPixels);
        std::vector<uint8_t> tReds;
        for (size_t i = 0; i < tPixels.size(); i += 4) tReds.push_back(tPixels[i]);
        return tReds;
    }
};

TEST_F(WADFileLightBuilder, RelocationMovesEachPointByItsBand)
{
    struct Case
    {
        float mX, mY, mOutX, mOutY;
    };
    const Case cxCases[] = {
        {2829.9f, 10.0f, 2829.9f, 10.0f}, {2830.0f, 10.0f, -2130.0f, 330.0f}, {2939.0f, 0.0f, -2021.0f, 320.0f},
        {2940.0f, 0.0f, -2132.0f, 320.0f}, {6699.0f, 0.0f, 1627.0f, 320.0f}, {6700.0f, 10.0f, -1956.0f, 1642.0f},
        {-500.0f, -7.0f, -500.0f, -7.0f},
    };
    for (const Case& rCase : cxCases) {
        float tX = rCase.mX, tY = rCase.mY;
        WADFile::RelocatePoint(tX, tY);
        EXPECT_EQ(tX, rCase.mOutX) << rCase.mX;
        EXPECT_EQ(tY, rCase.mOutY) << rCase.mX;
    }
    // Applied to every corner after the normal, which stays as computed.
    WADFile* rFile = Bare();
    WorldPolygon* rPolygon = AddPolygon(rFile, {2830, 0, 0, 2840, 0, 0, 2840, 10, 0}, nullptr);
    rFile->ComputeNormals();
    EXPECT_EQ(rPolygon->mPoints[0].mX, -2130.0f);
    EXPECT_EQ(rPolygon->mPoints[2].mY, 330.0f);
    EXPECT_EQ(rPolygon->mCentre.mX, (2830.0f + 2840.0f + 2840.0f) / 3.0f);
}

TEST_F(WADFileLightBuilder, ARoomBecomesItsWallsFloorAndCeiling)
{
    WADFile* rFile = Room();
    ktest::StderrCapture tCapture;
    rFile->BuildLighting();
    const std::string tPrinted = tCapture.Stop();
    EXPECT_NE(tPrinted.find("Subdividing polygons...\nComputing normals...\nLight building process complete.\n"), std::string::npos)
        << tPrinted;
    const std::vector<WorldPolygon*> tPolygons = Polygons(rFile);
    ASSERT_EQ(tPolygons.size(), 6u);
    int tUp = 0, tDown = 0, tSide = 0;
    for (const WorldPolygon* rPolygon : tPolygons) {
        if (rPolygon->mNormal.mZ == 1.0f) tUp++;
        else if (rPolygon->mNormal.mZ == -1.0f) tDown++;
        else if (rPolygon->mNormal.mZ == 0.0f) tSide++;
    }
    EXPECT_EQ(tUp, 1);
    EXPECT_EQ(tDown, 1);
    EXPECT_EQ(tSide, 4);
}

// Two rooms joined along x = 128 by a plane-aligned line: the walls ending at its
// vertices take the back sector's floor as their top there, whatever piece they are.
TEST_F(WADFileLightBuilder, WallsEndingAtAPlaneAlignedLineTakeItsFloorAsTheirTop)
{
    geofix::MapText tMap;
    const int tLow = tMap.Sector(0, 128);
    const int tHigh = tMap.Sector(32, 128);
    const int a = tMap.Vertex(0, 0), b = tMap.Vertex(128, 0), c = tMap.Vertex(256, 0);
    const int d = tMap.Vertex(256, 128), e = tMap.Vertex(128, 128), f = tMap.Vertex(0, 128);
    const std::string tBrick = "texturemiddle = \"WALL1\";\n";
    tMap.Line(a, f, tMap.Side(tLow, tBrick));
    tMap.Line(f, e, tMap.Side(tLow, tBrick));
    tMap.Line(b, a, tMap.Side(tLow, tBrick));
    tMap.Line(e, d, tMap.Side(tHigh, tBrick));
    tMap.Line(d, c, tMap.Side(tHigh, tBrick));
    tMap.Line(c, b, tMap.Side(tHigh, tBrick));
    tMap.Line(e, b, tMap.Side(tLow, "texturebottom = \"WALL1\";\n"), tMap.Side(tHigh, "texturebottom = \"WALL1\";\n"),
              "special = 181;\narg0 = 1;\n");
    WADFile* rFile = Activate(tMap);
    rFile->SubdividePolygons();
    int tChecked = 0;
    for (const WorldPolygon* rPolygon : Polygons(rFile)) {
        if (rPolygon->mPointCount != 4 || rPolygon->mPoints[0].mZ == rPolygon->mPoints[3].mZ) continue;
        // A wall: its top corners are 0 and 1, over its ends.
        for (int tEnd = 0; tEnd < 2; tEnd++) {
            const Point3D& rTop = rPolygon->mPoints[tEnd];
            if (rTop.mX == 128.0f) {
                EXPECT_EQ(rTop.mZ, 32.0f) << rTop.mX << "," << rTop.mY;
                tChecked++;
            } else {
                EXPECT_EQ(rTop.mZ, 128.0f) << rTop.mX << "," << rTop.mY;
            }
        }
    }
    EXPECT_GE(tChecked, 4) << "the four walls meeting the line's two vertices";
}

TEST_F(WADFileLightBuilder, WithoutLightsEveryPolygonKeepsItsOneTexel)
{
    WADFile::xRenderLightmaps = true;
    WADFile* rFile = Room();
    rFile->BuildLighting();
    for (const WorldPolygon* rPolygon : Polygons(rFile)) {
        ASSERT_NE(rPolygon->mLightmap, nullptr);
        EXPECT_EQ(rPolygon->mLightmap->GetWidth(), 1);
        EXPECT_EQ(rPolygon->mLightmap->GetHeight(), 1);
    }
}

TEST_F(WADFileLightBuilder, RaysInAPlaneOrOutsideTheFaceAreNotBlocked)
{
    WADFile* rFile = Bare();
    WorldPolygon* rFace = AddPolygon(rFile, {0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0}, nullptr);
    struct Case
    {
        float mA[3], mB[3];
        int mResult;
        bool mBlocked;
    };
    const Case cxCases[] = {
        {{2, 3, -5}, {2, 3, 5}, 1, true},    // straight through
        {{20, 3, -5}, {20, 3, 5}, 1, false}, // through the plane beside the face
        {{-5, 1, 0}, {5, 1, 0}, 2, false},   // along the plane
        {{-5, 1, 1}, {5, 1, 1}, 0, false},   // parallel above it
        {{2, 3, 1}, {2, 3, 5}, 0, false},    // ends before the plane
    };
    BirchLinkedList tCasters(false);
    tCasters.AddElementAsTail("X", rFace);
    rFile->SetActiveShadowCasters(&tCasters);
    for (const Case& rCase : cxCases) {
        float tX = 0, tY = 0, tZ = 0;
        EXPECT_EQ(rFile->DoesSegmentIntersectPolygon(rCase.mA[0], rCase.mA[1], rCase.mA[2], rCase.mB[0], rCase.mB[1], rCase.mB[2], rFace,
                                                     tX, tY, tZ),
                  rCase.mResult)
            << rCase.mA[0] << "," << rCase.mA[2];
        EXPECT_EQ(rFile->DoesLineCrossFace(rCase.mA[0], rCase.mA[1], rCase.mA[2], rCase.mB[0], rCase.mB[1], rCase.mB[2], nullptr),
                  rCase.mBlocked)
            << rCase.mA[0] << "," << rCase.mA[2];
    }
    float tX = 0, tY = 0, tZ = 0;
    rFile->DoesSegmentIntersectPolygon(2, 3, -5, 2, 3, 5, rFace, tX, tY, tZ);
    EXPECT_EQ(tX, 2.0f);
    EXPECT_EQ(tY, 3.0f);
    EXPECT_EQ(tZ, 0.0f);
    // The polygon left out never blocks, and no caster list blocks nothing.
    EXPECT_FALSE(rFile->DoesLineCrossFace(2, 3, -5, 2, 3, 5, rFace));
    rFile->SetActiveShadowCasters(nullptr);
    EXPECT_FALSE(rFile->DoesLineCrossFace(2, 3, -5, 2, 3, 5, nullptr));
}

// A 4 x 4 floor under a light, half of it under a plate facing away from the light:
// the shaded half gets the light as if 4.5 times as far, 1 / 20.25 of it.
TEST_F(WADFileLightBuilder, AShadowedTexelGetsOneTwentiethAndAQuarter)
{
    WADFile::xRenderLightmaps = true;
    // The light comes from the map: a light thing of intensity 100 at height 100.
    geofix::MapText tMap;
    const int tSector = tMap.Sector(0, 128);
    tMap.Ring({tMap.Vertex(500, 0), tMap.Vertex(600, 0), tMap.Vertex(600, 100), tMap.Vertex(500, 100)}, tSector);
    tMap.mText += "thing\n{\nx = 2;\ny = -2;\nheight = 100;\ntype = 9825;\narg0 = 100;\n}\n";
    WADFile* rFile = Activate(tMap);
    ASSERT_EQ(rFile->GetLights().size(), 1u);
    rFile->GetWorldPolygons()->ClearList();
    WorldPolygon* rFloor = AddPolygon(rFile, {0, 0, 0, 4, 0, 0, 4, 4, 0, 0, 4, 0}, nullptr);
    // Wound to face down, away from the light; it covers x from -50 to 2 at height 50.
    AddPolygon(rFile, {-50, -50, 50, -50, 54, 50, 2, 54, 50, 2, -50, 50}, nullptr);
    rFile->ComputeLights();

    const std::vector<uint8_t> tReds = Reds(rFloor);
    ASSERT_GE(tReds.size(), 4u);
    // The light is about 100 units above the floor: some 100 lit, some 5 shaded, on 64.
    const long tLit = std::count_if(tReds.begin(), tReds.end(), [](uint8_t v) { return v >= 64 + 98 && v <= 64 + 102; });
    const long tShaded = std::count_if(tReds.begin(), tReds.end(), [](uint8_t v) { return v >= 64 + 4 && v <= 64 + 5; });
    EXPECT_GT(tLit, 0);
    EXPECT_GT(tShaded, 0);
    EXPECT_EQ(tLit + tShaded, static_cast<long>(tReds.size()));
}

TEST_F(WADFileLightBuilder, TreesAndBushesBecomeCrossesOnlyWithBothImages)
{
    geofix::MapText tMap;
    const int tSector = tMap.Sector(16, 128);
    tMap.Ring({tMap.Vertex(0, 0), tMap.Vertex(128, 0), tMap.Vertex(128, 128), tMap.Vertex(0, 128)}, tSector);
    tMap.mText += "thing\n{\nx = 32;\ny = 32;\ntype = 43;\n}\nthing\n{\nx = 96;\ny = 96;\ntype = 47;\n}\n";
    WADFile* rFile = Activate(tMap);
    mLibrary->AddPath("Root/Images/3DSprites/Trees/");
    mTextures.push_back(renderfix::Solid(20, 40, 0, 200, 0));
    mLibrary->RegisterPointer("Root/Images/3DSprites/Trees/Tree00", mTextures.back().get(), BirchBitmap::KeepThis);

    // The tree alone makes nothing.
    rFile->GetWorldPolygons()->ClearList();
    rFile->BuildEnvironmentGeometry();
    EXPECT_EQ(rFile->GetWorldPolygons()->GetListSize(), 0);

    mLibrary->AddPath("Root/Images/3DSprites/Bushes/");
    mTextures.push_back(renderfix::Solid(10, 6, 0, 100, 0));
    mLibrary->RegisterPointer("Root/Images/3DSprites/Bushes/Bush00", mTextures.back().get(), BirchBitmap::KeepThis);
    rFile->BuildEnvironmentGeometry();
    const std::vector<WorldPolygon*> tCrosses = Polygons(rFile);
    ASSERT_EQ(tCrosses.size(), 8u);
    // The tree stands on the floor, 40 tall and 20 wide; the bush sinks 12 into it.
    EXPECT_EQ(tCrosses[0]->mPoints[0].mZ, 56.0f);
    EXPECT_EQ(tCrosses[0]->mPoints[3].mZ, 16.0f);
    EXPECT_EQ(tCrosses[4]->mPoints[3].mZ, 4.0f);
    EXPECT_EQ(tCrosses[4]->rTexture, mTextures.back().get());
    for (int i = 0; i < 4; i++) {
        const Point3D& rA = tCrosses[i]->mPoints[0];
        const Point3D& rB = tCrosses[i]->mPoints[1];
        EXPECT_NEAR(std::hypot(rB.mX - rA.mX, rB.mY - rA.mY), 20.0f, 0.01f) << i;
        EXPECT_NEAR((rA.mX + rB.mX) / 2.0f, 32.0f, 0.01f) << i;
        EXPECT_NEAR((rA.mY + rB.mY) / 2.0f, -32.0f, 0.01f) << i;
    }
    // Each next plane is turned a quarter.
    const float tFirst = std::atan2(tCrosses[0]->mPoints[1].mY - tCrosses[0]->mPoints[0].mY, tCrosses[0]->mPoints[1].mX - tCrosses[0]->mPoints[0].mX);
    const float tSecond = std::atan2(tCrosses[1]->mPoints[1].mY - tCrosses[1]->mPoints[0].mY, tCrosses[1]->mPoints[1].mX - tCrosses[1]->mPoints[0].mX);
    EXPECT_NEAR(std::remainder(tSecond - tFirst, 6.2831853f), 1.57077f, 0.001f);
}

// The two rooms of the slope above beside a ring of 150 lines elsewhere: corner heights
// and wall tops read only the plane-aligned lines at their own point, not every
// linedef of the map for every corner and wall.
TEST_F(WADFileLightBuilder, SlopesReadOnlyTheLinesAtTheirPoint)
{
    geofix::MapText tMap;
    const int tLow = tMap.Sector(0, 128);
    const int tHigh = tMap.Sector(32, 128);
    const int tFiller = tMap.Sector(0, 128);
    std::vector<int> tRing;
    for (int i = 0; i < 150; i++) {
        const double tAngle = 6.283185307179586 * i / 150;
        tRing.push_back(tMap.Vertex(static_cast<float>(std::lround(3000 + 400 * std::cos(tAngle))),
                                    static_cast<float>(std::lround(400 * std::sin(tAngle)))));
    }
    tMap.Ring(tRing, tFiller);
    const int a = tMap.Vertex(0, 0), b = tMap.Vertex(128, 0), c = tMap.Vertex(256, 0);
    const int d = tMap.Vertex(256, 128), e = tMap.Vertex(128, 128), f = tMap.Vertex(0, 128);
    const std::string tBrick = "texturemiddle = \"WALL1\";\n";
    tMap.Line(a, f, tMap.Side(tLow, tBrick));
    tMap.Line(f, e, tMap.Side(tLow, tBrick));
    tMap.Line(b, a, tMap.Side(tLow, tBrick));
    tMap.Line(e, d, tMap.Side(tHigh, tBrick));
    tMap.Line(d, c, tMap.Side(tHigh, tBrick));
    tMap.Line(c, b, tMap.Side(tHigh, tBrick));
    tMap.Line(e, b, tMap.Side(tLow, "texturebottom = \"WALL1\";\n"), tMap.Side(tHigh, "texturebottom = \"WALL1\";\n"),
              "special = 181;\narg0 = 1;\n");
    WADFile* rFile = Activate(tMap);
    rFile->SubdividePolygons();

    // The low room's floor rises to the high one's at the line.
    const BirchBitmap* rFloorFlat = rFile->GetFlatTexture("FLOOR1");
    int tAtWall = 0, tAtLine = 0;
    for (const WorldPolygon* rPolygon : Polygons(rFile)) {
        if (rPolygon->rTexture != rFloorFlat || rPolygon->mPoints[0].mX > 256.0f) continue;
        for (int i = 0; i < rPolygon->mPointCount; i++) {
            const Point3D& rPoint = rPolygon->mPoints[i];
            if (rPoint.mX == 0.0f) {
                EXPECT_EQ(rPoint.mZ, 0.0f);
                tAtWall++;
            } else {
                EXPECT_EQ(rPoint.mZ, 32.0f) << rPoint.mX << "," << rPoint.mY;
                tAtLine += rPoint.mX == 128.0f;
            }
        }
    }
    EXPECT_GE(tAtWall, 2);
    EXPECT_GE(tAtLine, 4);
    // A few floor corners and wall ends lie on the line's two vertices and read it;
    // every other lookup reads nothing. Scanning would read 157 linedefs each.
    EXPECT_GT(rFile->GetSlopeLineTests(), 0);
    EXPECT_LE(rFile->GetSlopeLineTests(), 24) << rFile->GetSlopeLineTests();
}

// Trees inside one round sector of many corners: each finds its height by reading the
// sides near it, not every corner of the outline.
TEST_F(WADFileLightBuilder, EnvironmentSpritesReadOnlyTheSidesNearThem)
{
    geofix::MapText tMap;
    const int tSector = tMap.Sector(16, 128);
    std::vector<int> tRing;
    for (int i = 0; i < 240; i++) {
        const double tAngle = 6.283185307179586 * i / 240;
        tRing.push_back(tMap.Vertex(static_cast<float>(std::lround(1000 * std::cos(tAngle))),
                                    static_cast<float>(std::lround(1000 * std::sin(tAngle)))));
    }
    tMap.Ring(tRing, tSector);
    const int cxTrees = 40;
    for (int i = 0; i < cxTrees; i++) {
        tMap.mText += "thing\n{\nx = " + std::to_string(-500 + (i % 8) * 125) + ";\ny = " + std::to_string(-500 + (i / 8) * 200) +
                      ";\ntype = 43;\n}\n";
    }
    WADFile* rFile = Activate(tMap);
    for (const char* rPath : {"Root/Images/3DSprites/Trees/Tree00", "Root/Images/3DSprites/Bushes/Bush00"}) {
        const std::string tPath = rPath;
        mLibrary->AddPath(tPath.substr(0, tPath.rfind('/') + 1).c_str());
        mTextures.push_back(renderfix::Solid(20, 40, 0, 200, 0));
        mLibrary->RegisterPointer(rPath, mTextures.back().get(), BirchBitmap::KeepThis);
    }
    rFile->GetWorldPolygons()->ClearList();
    const int64_t tBefore = rFile->GetPointSidesTested();
    rFile->BuildEnvironmentGeometry();
    const int64_t tSides = rFile->GetPointSidesTested() - tBefore;
    const std::vector<WorldPolygon*> tCrosses = Polygons(rFile);
    ASSERT_EQ(tCrosses.size(), 4u * cxTrees);
    for (const WorldPolygon* rCross : tCrosses) EXPECT_EQ(rCross->mPoints[3].mZ, 16.0f);
    // Tested side by side, each tree would read the outline's 241 sides.
    EXPECT_GT(tSides, 0);
    EXPECT_LE(tSides, cxTrees * 60) << tSides;
}

} // namespace
