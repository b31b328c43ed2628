// The geometry cache file: what is written, what comes back, and what a damaged or
// unwritable file does.
#include "core/files/VirtualFile.h"
#include "firstperson/render/RenderFixtures.h"
#include "firstperson/sky/Skybox.h"
#include "support/StderrCapture.h"

#include <cmath>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

namespace {

using renderfix::AddPolygon;
using renderfix::Polygons;
using renderfix::Solid;

// Writes small worlds to a geometry cache file, loads the file into a fresh WADFile and compares
// what comes back. Save and LoadInto are the two halves of that trip, and LoadInto also keeps the
// loader's messages in mPrinted for the test to search. Other tests cut or change the bytes of a
// good file, or build one by hand, where Bits gives the raw 32 bits of each float. mLoaded holds
// one world at a time, so a pointer from one load is dead after the next.
uint32_t Bits(float pValue)
{
    uint32_t tBits = 0;
    memcpy(&tBits, &pValue, 4);
    return tBits;
}

class WADFileSaving : public renderfix::RenderTest
{
protected:
    // Three polygons on two tiny textures: a triangle, a quad and a pentagon.
    WADFile* SmallWorld()
    {
        WADFile* rFile = Bare();
        // The polygons below pick their textures by index, so this has to run while mTextures is
        // still empty.
        mTextures.push_back(Solid(2, 2, 200, 10, 10));
        mTextures.push_back(Solid(1, 3, 10, 200, 10));
        AddPolygon(rFile, {0, 0, 0, 16, 0, 0, 16, 16, 0}, mTextures[0].get());
        AddPolygon(rFile, {0, 0, 0, 0, 0, 16, 16, 0, 16, 16, 0, 0}, mTextures[1].get());
        AddPolygon(rFile, {0, 0, 8, 8, 0, 8, 12, 6, 8, 4, 12, 8, -4, 6, 8}, mTextures[0].get());
        return rFile;
    }
    std::string Save(WADFile* pFile, const std::string& pName = "world.geo")
    {
        const std::string tPath = mDir.File(pName);
        EXPECT_TRUE(pFile->SaveToFile(tPath.c_str()));
        return tPath;
    }
    // A fresh world that has loaded the file; what it printed goes to mPrinted.
    WADFile* LoadInto(std::unique_ptr<WADFile>& rFile, const std::string& pPath)
    {
        rFile.reset(new WADFile());
        rFile->Clear(false);
        // The capture spans the load alone, so mPrinted has the lines of this load and nothing
        // from earlier ones.
        ktest::StderrCapture tCapture;
        rFile->LoadFromFile(pPath.c_str());
        mPrinted = tCapture.Stop();
        return rFile.get();
    }

    std::unique_ptr<WADFile> mLoaded;
    std::string mPrinted;
};

TEST_F(WADFileSaving, RoundTripGivesThePolygonsTheirTexturesAndSlots)
{
    // Without the atlas each polygon keeps its own texture, which lets its slot be checked against
    // the texture list.
    WADFile::xDisallowTextureAtlas = true;
    WADFile* rFile = SmallWorld();
    const std::string tPath = Save(rFile);

    const std::string tBytes = ktest::TempDir::Read(tPath);
    // The head is 13 bytes: 4 of magic, 1 of section bits, the 4-byte POLY tag and a 4-byte count,
    // lowest byte first.
    ASSERT_GT(tBytes.size(), 13u);
    EXPECT_EQ(tBytes.substr(0, 4), std::string("BGD\0", 4));
    // The hand-built files below use 1 for polygons alone and 2 for textures alone; 7 has both
    // bits set, and bit 4 as well.
    EXPECT_EQ(tBytes[4], 7);
    EXPECT_EQ(tBytes.substr(5, 4), "POLY");
    EXPECT_EQ(tBytes.substr(9, 4), std::string("\3\0\0\0", 4));

    WADFile* rLoaded = LoadInto(mLoaded, tPath);
    EXPECT_TRUE(rLoaded->IsFileLoaded());
    EXPECT_TRUE(rLoaded->IsLevelActive());
    const std::vector<WorldPolygon*> tBefore = Polygons(rFile), tAfter = Polygons(rLoaded);
    ASSERT_EQ(tAfter.size(), 3u);
    ASSERT_EQ(rLoaded->GetCompressedTextures()->GetListSize(), 2);
    // Slots follow first use. The first and third polygons share a texture and so share slot 0,
    // which leaves two stored textures for three polygons.
    const int16_t tSlots[3] = {0, 1, 0};
    for (size_t i = 0; i < 3; i++) {
        ASSERT_EQ(tAfter[i]->mPointCount, tBefore[i]->mPointCount) << i;
        EXPECT_EQ(tAfter[i]->mTextureSlot, tSlots[i]);
        EXPECT_EQ(tAfter[i]->rTexture, rLoaded->GetCompressedTextures()->GetElementBySlot(tSlots[i]));
        for (int c = 0; c < tAfter[i]->mPointCount; c++) {
            EXPECT_EQ(tAfter[i]->mPoints[c].mX, tBefore[i]->mPoints[c].mX);
            EXPECT_EQ(tAfter[i]->mPoints[c].mZ, tBefore[i]->mPoints[c].mZ);
            EXPECT_EQ(tAfter[i]->mTexCoords[c].mY, tBefore[i]->mTexCoords[c].mY);
            EXPECT_EQ(tAfter[i]->mLightmapCoords[c].mX, tBefore[i]->mLightmapCoords[c].mX);
        }
    }
    // The texels came back from GL and went out again unchanged.
    std::vector<uint8_t> tPixels;
    // Slot 1 is the 1 x 3 texture: 3 texels of 4 bytes make 12.
    ReadBackTexture(static_cast<BirchBitmap*>(rLoaded->GetCompressedTextures()->GetElementBySlot(1)), tPixels);
    ASSERT_EQ(tPixels.size(), 12u);
    EXPECT_EQ(tPixels[0], 10);
    EXPECT_EQ(tPixels[1], 200);
    // The quad stands upright in the plane y = 0, so it gets no entry.
    EXPECT_EQ(rLoaded->GetHeightLookups().size(), 2u) << "the triangle and the pentagon face up";
}

TEST_F(WADFileSaving, WithTheAtlasEveryPolygonDrawsFromItAndSharesOneGreyTexel)
{
    WADFile::xRenderLightmaps = true;
    WADFile* rFile = SmallWorld();
    WADFile* rLoaded = LoadInto(mLoaded, Save(rFile));
    ASSERT_NE(rLoaded->GetTextureAtlas(), nullptr);
    ASSERT_NE(rLoaded->GetLightmapAtlas(), nullptr);
    // The 2 x 2 and 1 x 3 textures lie side by side: 2 + 1 = 3 wide, and 3 tall from the taller
    // one.
    EXPECT_EQ(rLoaded->GetTextureAtlas()->GetWidth(), 3);
    EXPECT_EQ(rLoaded->GetTextureAtlas()->GetHeight(), 3);
    for (WorldPolygon* rPolygon : Polygons(rLoaded)) {
        EXPECT_EQ(rPolygon->rTexture, rLoaded->GetTextureAtlas());
        for (const Point3D& rCoord : rPolygon->mLightmapCoords) {
            // 0.5 is the middle of a lightmap of a single texel; the four bytes read back below
            // show that it has just one.
            EXPECT_EQ(rCoord.mX, 0.5f);
            EXPECT_EQ(rCoord.mY, 0.5f);
        }
    }
    std::vector<uint8_t> tGrey;
    ReadBackTexture(rLoaded->GetLightmapAtlas(), tGrey);
    EXPECT_EQ(tGrey, (std::vector<uint8_t>{192, 192, 192, 255}));
}

TEST_F(WADFileSaving, SkySurfacesAreWrittenAsSlotMinusTwoAndDroppedOnLoading)
{
    WADFile* rFile = Room("F_SKY1");
    rFile->SubdividePolygons();
    ASSERT_EQ(Polygons(rFile).size(), 6u) << "four walls, the floor and the sky";
    WADFile* rLoaded = LoadInto(mLoaded, Save(rFile));
    EXPECT_EQ(Polygons(rLoaded).size(), 5u);
    EXPECT_EQ(rLoaded->GetCompressedTextures()->GetListSize(), 2) << "the wall and the floor";
    for (WorldPolygon* rPolygon : Polygons(rLoaded)) EXPECT_GE(rPolygon->mTextureSlot, 0);

    // A world of sky only stores no texture and loads no polygon.
    WADFile* rSky = Room("F_SKY1", "F_SKY1", "");
    rSky->SubdividePolygons();
    ASSERT_EQ(Polygons(rSky).size(), 2u);
    const std::string tSkyPath = Save(rSky, "sky.geo");
    const std::string tBytes = ktest::TempDir::Read(tSkyPath);
    // The length 6 is needed: without it the string would end before the zero bytes, and the
    // texture count of 0 would not be part of the search.
    EXPECT_NE(tBytes.find(std::string("TEXS\0\0", 6)), std::string::npos);
    WADFile* rSkyLoaded = LoadInto(mLoaded, tSkyPath);
    EXPECT_TRUE(Polygons(rSkyLoaded).empty());
    EXPECT_TRUE(rSkyLoaded->IsLevelActive());
}

TEST_F(WADFileSaving, AnUntexturedPolygonIsMinusOneBesideASkyFlatAndSkyWithoutOne)
{
    // With a sky flat loaded: slot -1, kept without texture; without the atlas the
    // loader names it.
    WADFile* rFile = Room("F_SKY1");
    rFile->SubdividePolygons();
    ASSERT_NE(rFile->GetSkyTexture(), nullptr);
    WorldPolygon* rBare = AddPolygon(rFile, {0, 0, 0, 8, 0, 0, 8, 8, 0}, nullptr);
    const std::string tPath = Save(rFile);
    // Saving also stores the slot in the polygon itself, which is where the test reads it.
    EXPECT_EQ(rBare->mTextureSlot, -1);
    WADFile* rLoaded = LoadInto(mLoaded, tPath);
    EXPECT_EQ(Polygons(rLoaded).back()->mTextureSlot, -1);
    EXPECT_EQ(Polygons(rLoaded).back()->rTexture, nullptr);
    EXPECT_EQ(mPrinted.find("NULL texture"), std::string::npos) << mPrinted;
    WADFile::xDisallowTextureAtlas = true;
    rLoaded = LoadInto(mLoaded, tPath);
    // The message counts kept polygons from 0. Seven were saved and the sky is dropped, so the
    // untextured one at the end is 5, not 6.
    EXPECT_NE(mPrinted.find("WADFile:LoadFromFile - Error, polygon 5 had a NULL texture in slot -1."), std::string::npos)
        << mPrinted;

    // Without a sky flat an untextured polygon counts as sky and is dropped.
    WADFile* rBareWorld = Bare();
    mTextures.push_back(Solid(2, 2, 1, 2, 3));
    AddPolygon(rBareWorld, {0, 0, 0, 8, 0, 0, 8, 8, 0}, mTextures.back().get());
    WorldPolygon* rSky = AddPolygon(rBareWorld, {0, 0, 9, 8, 0, 9, 8, 8, 9}, nullptr);
    const std::string tBarePath = Save(rBareWorld, "bare.geo");
    EXPECT_EQ(rSky->mTextureSlot, -2);
    EXPECT_EQ(Polygons(LoadInto(mLoaded, tBarePath)).size(), 1u);
}

TEST_F(WADFileSaving, ALoadedWorldIsNotWrittenAgain)
{
    const std::string tPath = Save(SmallWorld());
    const std::string tBefore = ktest::TempDir::Read(tPath);
    WADFile* rLoaded = LoadInto(mLoaded, tPath);
    ktest::StderrCapture tCapture;
    // The path is the file it was loaded from, so a write would show when the bytes are compared
    // below.
    EXPECT_FALSE(rLoaded->SaveToFile(tPath.c_str()));
    EXPECT_NE(tCapture.Stop().find("not written again"), std::string::npos);
    EXPECT_EQ(ktest::TempDir::Read(tPath), tBefore);
    EXPECT_EQ(rLoaded->GetCompressedTextures()->GetListSize(), 2) << "its own textures stay";
}

TEST_F(WADFileSaving, PolygonSectionAloneLoadsWithoutTextures)
{
    lumpfix::Bytes tBytes;
    // Section bits 1, one polygon, three corners. Each corner takes seven floats: three of
    // position, two of texture and two of lightmap coordinates.
    tBytes.Text(std::string("BGD\0", 4)).U8(1).Text("POLY").U32(1).U8(3);
    for (int i = 0; i < 3; i++) {
        // Corner i starts at i x 8, so the x of corner 2 is 16, and no value occurs twice.
        for (int v = 0; v < 7; v++) tBytes.U32(Bits(static_cast<float>(i * 8 + v)));
    }
    // Slot 0 names a texture this file does not have, and the polygon is still kept.
    tBytes.U16(0);
    WADFile* rLoaded = LoadInto(mLoaded, mDir.Write("poly.geo", tBytes.Str()));
    ASSERT_EQ(Polygons(rLoaded).size(), 1u);
    EXPECT_EQ(Polygons(rLoaded)[0]->mPoints[2].mX, 16.0f);
    EXPECT_EQ(rLoaded->GetCompressedTextures()->GetListSize(), 0);
    EXPECT_EQ(rLoaded->GetTextureAtlas(), nullptr);
    EXPECT_TRUE(rLoaded->IsLevelActive());
}

TEST_F(WADFileSaving, TwoLoadsGiveTheSameWorldAndKeepTheSky)
{
    const std::string tPath = Save(SmallWorld());
    std::unique_ptr<WADFile> tWorld(new WADFile());
    tWorld->Clear(false);
    tWorld->BuildSkyboxPattern("Root/Images/Sky/");
    Skybox* rSky = tWorld->GetSkybox();
    ASSERT_NE(rSky, nullptr);
    // The second load replaces the first: three polygons again, not six.
    for (int tLoad = 0; tLoad < 2; tLoad++) {
        tWorld->LoadFromFile(tPath.c_str());
        EXPECT_EQ(Polygons(tWorld.get()).size(), 3u) << tLoad;
        EXPECT_EQ(tWorld->GetSkybox(), rSky) << tLoad;
    }
    // A file that is not a cache leaves the world cleared, sky and all kept.
    std::string tBad = ktest::TempDir::Read(tPath);
    // Just the last byte of the magic changes, so the refusal cannot come from anything later in
    // the file.
    tBad[3] = 'X';
    tWorld->LoadFromFile(mDir.Write("bad.geo", tBad).c_str());
    EXPECT_TRUE(Polygons(tWorld.get()).empty());
    EXPECT_FALSE(tWorld->IsLevelActive());
    EXPECT_EQ(tWorld->GetSkybox(), rSky);
    // A missing file changes nothing at all.
    tWorld->LoadFromFile(tPath.c_str());
    // Unlike the bad file, this one does not clear the world: the three polygons of the load just
    // before remain.
    tWorld->LoadFromFile(mDir.File("none.geo").c_str());
    EXPECT_EQ(Polygons(tWorld.get()).size(), 3u);
}

// Every shorter file: never anything from beyond its end; a cut inside a record
// names the file; the polygons that did fit are whole.
TEST_F(WADFileSaving, EveryTruncationLoadsOnlyWhatFits)
{
    WADFile::xDisallowTextureAtlas = true;
    const std::string tWhole = ktest::TempDir::Read(Save(SmallWorld()));
    const size_t tPolyEnd = tWhole.find("TEXS");
    ASSERT_NE(tPolyEnd, std::string::npos);
    for (size_t tLength = 0; tLength < tWhole.size(); tLength++) {
        const std::string tPath = mDir.Write("cut.geo", tWhole.substr(0, tLength));
        WADFile* rLoaded = LoadInto(mLoaded, tPath);
        const size_t tCount = Polygons(rLoaded).size();
        // The 6 is the 4-byte tag and the 2-byte texture count. Once both are there the polygons
        // stay, even if the textures after them are cut.
        if (tLength < tPolyEnd + 6) {
            // The texture tag or count is missing: the load stops and leaves nothing.
            EXPECT_EQ(tCount, 0u) << tLength;
            EXPECT_FALSE(rLoaded->IsLevelActive()) << tLength;
        } else {
            EXPECT_EQ(tCount, 3u) << tLength;
            EXPECT_TRUE(rLoaded->IsLevelActive()) << tLength;
            EXPECT_LE(rLoaded->GetCompressedTextures()->GetListSize(), 2) << tLength;
        }
    }

    // The polygon section alone: the records that fit whole, then a line naming the
    // file and the first record cut.
    std::string tPolygonsOnly = tWhole.substr(0, tPolyEnd);
    // With section bits 1 the loader expects no textures, so a cut no longer empties the world and
    // the polygons before it can be counted.
    tPolygonsOnly[4] = 1;
    // A record is 1 byte of corner count, 28 bytes a corner and 2 of slot: 87, 115 and 143 for 3,
    // 4 and 5 corners. After the head they end at 100, 215 and 358.
    const size_t tRecordEnds[3] = {13 + 87, 13 + 87 + 115, 13 + 87 + 115 + 143};
    ASSERT_EQ(tRecordEnds[2], tPolyEnd);
    for (size_t tLength = 13; tLength <= tPolyEnd; tLength++) {
        const std::string tPath = mDir.Write("cut.geo", tPolygonsOnly.substr(0, tLength));
        WADFile* rLoaded = LoadInto(mLoaded, tPath);
        // In this loop tWhole is a number and hides the string of that name. At length 150 the
        // first record fits and the second, ending at 215, does not, so the message must say
        // polygon 1 of 3.
        size_t tWhole = 0;
        while (tWhole < 3 && tRecordEnds[tWhole] <= tLength) tWhole++;
        ASSERT_EQ(Polygons(rLoaded).size(), tWhole) << tLength;
        EXPECT_TRUE(rLoaded->IsLevelActive()) << tLength;
        if (tWhole < 3) {
            const std::string tLine = "polygon " + std::to_string(tWhole) + " of 3 does not fit in " + tPath;
            EXPECT_NE(mPrinted.find(tLine), std::string::npos) << tLength << mPrinted;
        }
    }
}

TEST_F(WADFileSaving, ByteFlipsNeverReadPastTheFile)
{
    const std::string tWhole = ktest::TempDir::Read(Save(SmallWorld()));
    for (size_t tAt = 0; tAt < tWhole.size(); tAt++) {
        std::string tFlipped = tWhole;
        // Exclusive or with a nonzero value is certain to change the byte.
        tFlipped[tAt] = static_cast<char>(tFlipped[tAt] ^ 0xA5);
        WADFile* rLoaded = LoadInto(mLoaded, mDir.Write("flip.geo", tFlipped));
        // Upper limits only, since a flip in the magic loads nothing, while one in a count may
        // announce far more than the file holds.
        EXPECT_LE(Polygons(rLoaded).size(), 3u) << tAt;
        EXPECT_LE(rLoaded->GetCompressedTextures()->GetListSize(), 2) << tAt;
        for (WorldPolygon* rPolygon : Polygons(rLoaded)) {
            for (const Point3D& rPoint : rPolygon->mPoints) EXPECT_TRUE(std::isfinite(rPoint.mX + rPoint.mY + rPoint.mZ)) << tAt;
        }
    }
}

TEST_F(WADFileSaving, TexturesUnderOnePixelAreRefused)
{
    lumpfix::Bytes tBytes;
    tBytes.Text(std::string("BGD\0", 4)).U8(2).Text("TEXS").U16(2);
    tBytes.U16(1).U16(1).U32(0xFF0000FF);
    // Width 0, and no texels follow. The 1 x 1 texture before it is kept, and as the message
    // counts from 0 the second texture is number 1 of 2.
    tBytes.U16(0).U16(5);
    WADFile* rLoaded = LoadInto(mLoaded, mDir.Write("thin.geo", tBytes.Str()));
    EXPECT_EQ(rLoaded->GetCompressedTextures()->GetListSize(), 1);
    EXPECT_NE(mPrinted.find("texture 1 of 2"), std::string::npos) << mPrinted;
}

TEST_F(WADFileSaving, AFailedWriteKeepsTheOldFile)
{
    WADFile* rFile = SmallWorld();
    const std::string tPath = Save(rFile);
    const std::string tBefore = ktest::TempDir::Read(tPath);
    // One more polygon makes the new file differ from the old, so a replaced or half-written file
    // would show in the last check.
    AddPolygon(rFile, {0, 0, 0, 64, 0, 0, 64, 64, 0, 0, 64, 0}, mTextures[0].get());
    bool tSaved = true;
    {
        struct sigaction tIgnore = {};
        struct sigaction tOld = {};
        // Passing the file size limit raises SIGXFSZ, which by default ends the process. Ignored,
        // it becomes a failed write that SaveToFile can report.
        tIgnore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &tIgnore, &tOld);
        struct rlimit tLimit = {};
        getrlimit(RLIMIT_FSIZE, &tLimit);
        const struct rlimit tOldLimit = tLimit;
        // Only the soft limit is lowered, to half of a file already smaller than the new one, so
        // the process may raise it again afterwards.
        tLimit.rlim_cur = tBefore.size() / 2;
        setrlimit(RLIMIT_FSIZE, &tLimit);
        ktest::StderrCapture tCapture;
        tSaved = rFile->SaveToFile(tPath.c_str());
        mPrinted = tCapture.Stop();
        // The limit goes back before the signal's old action, so no write can meet the low limit
        // with the default action in force.
        setrlimit(RLIMIT_FSIZE, &tOldLimit);
        sigaction(SIGXFSZ, &tOld, nullptr);
    }
    EXPECT_FALSE(tSaved);
    EXPECT_NE(mPrinted.find(tPath), std::string::npos) << mPrinted;
    EXPECT_EQ(ktest::TempDir::Read(tPath), tBefore);
}

TEST_F(WADFileSaving, APolygonOverTwoHundredFiftyFiveCornersIsWrittenAsFanPieces)
{
    WADFile::xDisallowTextureAtlas = true;
    WADFile* rFile = Bare();
    mTextures.push_back(Solid(2, 2, 9, 9, 9));
    std::vector<float> tCorners;
    // 300 corners do not fit the record's one-byte corner count.
    for (int i = 0; i < 300; i++) {
        // Corner 0 has angle 0 and so an x of exactly 100, by which it is recognised in each
        // piece.
        const float tAngle = static_cast<float>(i) / 300.0f * 6.2831853f;
        tCorners.insert(tCorners.end(), {100.0f * cosf(tAngle), 100.0f * sinf(tAngle), 0.0f});
    }
    AddPolygon(rFile, tCorners, mTextures[0].get());
    WADFile* rLoaded = LoadInto(mLoaded, Save(rFile));
    const std::vector<WorldPolygon*> tPieces = Polygons(rLoaded);
    ASSERT_EQ(tPieces.size(), 2u);
    // The first piece has corners 0 to 254. The second has corner 0 again and then 254 to 299: 1 +
    // 46 = 47.
    EXPECT_EQ(tPieces[0]->mPointCount, 255);
    EXPECT_EQ(tPieces[1]->mPointCount, 47);
    int tTriangles = 0;
    for (WorldPolygon* rPiece : tPieces) {
        EXPECT_EQ(rPiece->mPoints[0].mX, 100.0f) << "every piece fans from the first corner";
        tTriangles += rPiece->GetTriangleCount();
    }
    // A fan of n corners has n - 2 triangles: 253 + 45 = 298, the same as 300 - 2 for the uncut
    // polygon.
    EXPECT_EQ(tTriangles, 298);
    // Corner 254 ends the first piece and also follows corner 0 in the second, so no triangle is
    // lost at the seam.
    EXPECT_EQ(tPieces[1]->mPoints[1].mX, tCorners[254 * 3]);
}

} // namespace
