// The sample data's map file, as the build writes it: both of its levels activate
// cleanly, with every texture, flat and sprite they use found.
#include "firstperson/wad/WADFixtures.h"
#include "firstperson/world/WorldLight.h"
#include "support/StderrCapture.h"

namespace {

using namespace wadfix;

class SampleWorld : public WADTest
{
protected:
    static std::string SamplePath() { return std::string(KESTREL_FIXTURE_DIR) + "/../bin/Data/FirstPerson/SampleWorld.wad"; }
};

TEST_F(SampleWorld, BothLevelsActivateWithEverythingFound)
{
    for (int tSlot : {0, 1}) {
        SCOPED_TRACE(tSlot);
        mFile.reset(new WADFile());
        mFile->Clear(false);
        mFile->ParseFile(SamplePath().c_str());
        ASSERT_TRUE(mFile->IsFileLoaded());
        ktest::StderrCapture tErrors;
        mFile->BeginLevel(tSlot);
        const std::string tText = tErrors.Stop();
        ASSERT_TRUE(mFile->IsLevelActive()) << tText;
        EXPECT_EQ(tText.find("Warning"), std::string::npos) << tText;
        EXPECT_EQ(tText.find("Error"), std::string::npos) << tText;
        // The text map adds the shapes of the geometry passes to the three rooms.
        EXPECT_EQ(mFile->GetSectors().size(), tSlot == 0 ? 9u : 3u);
        EXPECT_EQ(mFile->GetLinedefs().size(), tSlot == 0 ? 34u : 10u);
        EXPECT_EQ(mFile->GetSidedefs().size(), tSlot == 0 ? 41u : 12u);
        // Every sector has its floor, and every wall piece a texture.
        std::vector<bool> tFloored(mFile->GetSectors().size(), false);
        for (const WAD_FloorPoly& rFloor : mFile->GetFloors()) tFloored[rFloor.mSectorIndex] = true;
        for (size_t s = 0; s < tFloored.size(); s++) EXPECT_TRUE(tFloored[s]) << s;
        EXPECT_FALSE(mFile->GetWalls().empty());
        for (const WAD_WallPoly& rWall : mFile->GetWalls()) EXPECT_NE(rWall.rTexture, nullptr) << rWall.mTextureName;
        ASSERT_EQ(mFile->GetWallTextures().size(), 2u);
        for (const WAD_Texture& rTexture : mFile->GetWallTextures()) EXPECT_NE(rTexture.mTexture, nullptr) << rTexture.mName;
        ASSERT_EQ(mFile->GetFlats().size(), 3u);
        for (const WAD_Texture& rFlat : mFile->GetFlats()) EXPECT_NE(rFlat.mTexture, nullptr) << rFlat.mName;
        EXPECT_NE(mFile->GetSkyTexture(), nullptr);
        // A text map's player start stays on as a sprite without a picture.
        int tPictured = 0;
        for (const WAD_WorldSprite& rSprite : mFile->GetWorldSprites()) {
            if (rSprite.mName[0] == '-') continue;
            EXPECT_NE(rSprite.rTexture, nullptr) << rSprite.mName;
            tPictured++;
        }
        EXPECT_EQ(tPictured, 3);
    }
    // Only the text map places lights.
    EXPECT_TRUE(mFile->GetLights().empty());
}

TEST_F(SampleWorld, TheTextMapHasItsLightsAndVerifiedLines)
{
    mFile.reset(new WADFile());
    WADFile* rFile = mFile.get();
    rFile->Clear(false);
    rFile->ParseFile(SamplePath().c_str());
    ktest::StderrCapture tErrors;
    rFile->BeginLevel(0);
    tErrors.Stop();
    ASSERT_EQ(rFile->GetLights().size(), 2u);
    EXPECT_FLOAT_EQ(rFile->GetLights()[0]->GetIntensity(), 60.0f);
    EXPECT_FLOAT_EQ(rFile->GetLights()[1]->GetIntensity(), 120.0f);
    for (const UDMFLinedef& rLine : rFile->GetLinedefs()) EXPECT_TRUE(rLine.IsVerified());
}

TEST_F(SampleWorld, TheTextMapHoldsEveryShapeTheGeometryPassesHandle)
{
    mFile.reset(new WADFile());
    WADFile* rFile = mFile.get();
    rFile->Clear(false);
    rFile->ParseFile(SamplePath().c_str());
    ktest::StderrCapture tErrors;
    rFile->BeginLevel(0);
    tErrors.Stop();
    // Sectors 3 (the concave room, holding the 3D floor of sector 8), 4 (raised inside
    // it), 5 (the triangle with vertex heights), 6 and 7 (joined by a plane-aligned line).
    int tConcavePieces = 0;
    for (const WAD_FloorPoly& rFloor : rFile->GetFloors()) {
        if (rFloor.mSectorIndex != 3) continue;
        tConcavePieces++;
        EXPECT_EQ(rFloor.mControlSectors, std::vector<int>{8});
    }
    // The L's three pieces, and the inner square traced as its hole.
    EXPECT_EQ(tConcavePieces, 4);
    int t3DWalls = 0;
    for (const WAD_WallPoly& rWall : rFile->GetWalls()) t3DWalls += rWall.mIs3DFloorWall;
    EXPECT_EQ(t3DWalls, 10);
    // Stored y is the map's negated. Above the 3D floor's top (64) it is stood on.
    EXPECT_EQ(rFile->GetHeightAtPoint(700, -64, 100), 64.0f);
    EXPECT_EQ(rFile->GetHeightAtPoint(700, -64, 20), 0.0f);
    // The triangle rises from 0 at x 832 to 32 at x 960.
    EXPECT_EQ(rFile->GetHeightAtPoint(864, -16, 100), 8.0f);
    // The lower room's corners on the aligned line take the higher room's floor.
    for (const WAD_FloorPoly& rFloor : rFile->GetFloors()) {
        if (rFloor.mSectorIndex != 6) continue;
        for (int i = 0; i < rFloor.GetVertexCount(); i++) {
            EXPECT_EQ(rFile->GetCorrectZ(&rFloor, i, true), rFloor.mVertices[i].mX == 1152 ? 32.0f : 0.0f) << i;
        }
    }
}

} // namespace
