// Level files written with the engine's lump writer and read into a sphere-grid level:
// x-major cell codes, start codes, the second plane, several layers, and the refusals
// of bad files (each one named with its fault, the grid left as it was), down to every
// truncation length of a small file.
#include "SphereGridFixture.h"

#include "core/lumps/LumpFixtures.h"
#include "present/images/ImageFixtures.h"
#include "support/StderrCapture.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace ktest {
namespace {

using Level = VavuViduriLevel;
using lumpfix::Bytes;
using Lumps = std::vector<std::pair<std::string, std::string>>;

// A string is one length byte followed by its characters, so it can hold at most 255; a longer
// text would get a wrapped length.
Bytes& Str(Bytes& rBytes, const std::string& pText)
{
    return rBytes.U8(static_cast<uint8_t>(pText.size())).Text(pText);
}

// Goes through int16_t so that negative values keep their two's complement bits: -1 is written as
// 65535 and reads back as -1.
Bytes& I16(Bytes& rBytes, int pValue)
{
    return rBytes.U16(static_cast<uint16_t>(static_cast<int16_t>(pValue)));
}

// The kind is a parameter because the reader accepts 4 and refuses others, as the case with map
// kind 3 shows.
std::string MapInfo(uint8_t pKind)
{
    Bytes tBytes;
    return tBytes.Tag("MAPINFO").U8(pKind).U16(0).Str();
}

// A Tile layer with its codes in file order (x-major); pSecond, when not empty, is the
// second plane. pVersion is the tag's tenth character.
std::string TileLayer(int pWidth, int pHeight, const std::vector<int>& pCodes, char pVersion = '0',
                      const std::vector<int>& pSecond = {})
{
    // The order of the writes is the file format: tag, layer kind, name, property count, one
    // property as a key and a value, four 16-bit numbers of which the last two are width and
    // height, then the codes. The sizes are written as given and not compared with the number of
    // codes, which lets the refusal tests declare sizes that the data does not fill.
    Bytes tBytes;
    tBytes.Tag(std::string("LAYERDATA") + pVersion);
    Str(tBytes, "Tile");
    Str(tBytes, "Spheres");
    tBytes.U16(1);
    Str(tBytes, "Depth");
    Str(tBytes, "0");
    I16(tBytes, 0);
    I16(tBytes, 0);
    I16(tBytes, pWidth);
    I16(tBytes, pHeight);
    for (int tCode : pCodes) I16(tBytes, tCode);
    for (int tCode : pSecond) I16(tBytes, tCode);
    return tBytes.Str();
}

// The text after the kind is not a valid layer body, so a reader that tried to parse it instead of
// skipping the lump would stumble.
std::string KindLayer(const std::string& pKind)
{
    Bytes tBytes;
    tBytes.Tag("LAYERDATA0");
    Str(tBytes, pKind);
    return tBytes.Text("whatever follows").Str();
}

// The 7 x 5 level: a down-facing start at (0, 0), blue at (1, 0), placed red at (1, 1),
// a bumper at (2, 0), an unknown code at (2, 1), yellow at (6, 4); -1 elsewhere.
std::vector<int> SevenByFiveCodes()
{
    // The index is x * 5 + y, as each column holds 5 codes: 5 is (1, 0), 6 is (1, 1), 11 is (2, 1)
    // and 34 is (6, 4). Codes 0, 1, 2 and 3 are blue, placed red, yellow and bumper.
    std::vector<int> tCodes(35, -1);
    tCodes[0] = 17;
    tCodes[5] = 0;
    tCodes[6] = 1;
    tCodes[10] = 3;
    tCodes[11] = 99;
    tCodes[34] = 2;
    return tCodes;
}

// The start cell (0, 0) and the unknown code at (2, 1) both come out empty.
const std::vector<std::string> cxSevenByFiveRows = {
    ".BX....", ".R.....", ".......", ".......", "......Y",
};

class VavuViduriFile : public SphereGridTest
{
protected:
    std::string Write(const Lumps& pLumps)
    {
        // The counter gives each archive of a test its own name, so a later one never replaces an
        // earlier one.
        const std::string tPath = mDir.File("level" + std::to_string(mFiles++) + ".blf");
        imgfix::WriteArchive(tPath, pLumps);
        return tPath;
    }
    // Reads with standard error captured; returns whether a grid was read.
    bool Read(VavuViduriLevel* pLevel, const std::string& pPath)
    {
        // mPrinted holds the output of the latest read and is replaced by the next, so messages
        // have to be checked before reading again.
        StderrCapture tCapture;
        const bool tRead = pLevel->ReadFromFile(pPath.c_str());
        mPrinted = tCapture.Stop();
        return tRead;
    }
    // A level with a known 2 x 2 grid and start, to show that refusals change nothing.
    VavuViduriLevel* MakeKnownLevel()
    {
        // Position, facing and blue count all differ from zero here, so a refusal that reset the
        // level would be noticed as well as one that loaded part of a file.
        VavuViduriLevel* tLevel = MakeLevel();
        FillGrid(*tLevel, { "BR", "Y." });
        tLevel->SetPlayerPosition(1.0f, 1.0f);
        tLevel->SetPlayerFacing(Level::cxFaceLeft);
        return tLevel;
    }
    void ExpectKnownLevel(const VavuViduriLevel& pLevel)
    {
        EXPECT_EQ(GridRows(pLevel), (std::vector<std::string>{ "BR", "Y." }));
        EXPECT_EQ(pLevel.GetBlueCount(), 1);
        EXPECT_FLOAT_EQ(pLevel.GetPlayerX(), 1.0f);
        EXPECT_FLOAT_EQ(pLevel.GetPlayerY(), 1.0f);
        EXPECT_EQ(pLevel.GetFacing(), Level::cxFaceLeft);
    }

    int mFiles = 0;
    std::string mPrinted;
};

// The grid is not square and its columns hold different cells, so a reader that took the codes row
// by row would give other rows than expected.
TEST_F(VavuViduriFile, CodesAreReadColumnByColumnIntoCells)
{
    VavuViduriLevel* rLevel = MakeLevel();
    const std::string tPath = Write({ { "AMapInfo", MapInfo(4) }, { "Layer 00", TileLayer(7, 5, SevenByFiveCodes()) } });
    ASSERT_TRUE(Read(rLevel, tPath)) << mPrinted;
    EXPECT_EQ(GridRows(*rLevel), cxSevenByFiveRows);
    EXPECT_EQ(rLevel->GetBlueCount(), 1);
    EXPECT_FLOAT_EQ(rLevel->GetPlayerX(), 0.0f);
    EXPECT_FLOAT_EQ(rLevel->GetPlayerY(), 0.0f);
    EXPECT_EQ(rLevel->GetFacing(), Level::cxFaceDown) << "start code 17 faces down";
    EXPECT_FLOAT_EQ(rLevel->GetFacingAngle(), 2.0f);
    EXPECT_NE(mPrinted.find("Orthogonal Tiled Level - Begin parse"), std::string::npos);
    EXPECT_NE(mPrinted.find(" Layer name: Spheres"), std::string::npos);
    EXPECT_NE(mPrinted.find(" Layer has 1 properties"), std::string::npos);
    EXPECT_NE(mPrinted.find("Parsing completed."), std::string::npos);
}

// With code 16 both starts face up, and then the position alone tells which one was used.
TEST_F(VavuViduriFile, StartCodesSetTheFacingAndTheLastOneWins)
{
    struct Case { int mCode; int mFacing; };
    const Case cxCases[] = { { 16, Level::cxFaceUp }, { 17, Level::cxFaceDown }, { 18, Level::cxFaceLeft }, { 19, Level::cxFaceRight } };
    for (const Case& rCase : cxCases) {
        VavuViduriLevel* rLevel = MakeLevel();
        // The first start at (0, 1), the second at (1, 0): x-major, (1, 0) comes last.
        const std::string tPath =
            Write({ { "AMapInfo", MapInfo(4) }, { "Layer 00", TileLayer(2, 2, { 0, 16, rCase.mCode, 0 }) } });
        ASSERT_TRUE(Read(rLevel, tPath)) << mPrinted;
        EXPECT_FLOAT_EQ(rLevel->GetPlayerX(), 1.0f) << rCase.mCode;
        EXPECT_FLOAT_EQ(rLevel->GetPlayerY(), 0.0f);
        EXPECT_EQ(rLevel->GetFacing(), rCase.mFacing);
        EXPECT_EQ(GridRows(*rLevel), (std::vector<std::string>{ "B.", ".B" })) << "start cells stay empty";
    }
}

TEST_F(VavuViduriFile, VersionOneSkipsItsSecondPlane)
{
    VavuViduriLevel* rLevel = MakeLevel();
    // The second plane is filled with the code for placed red, so reading it into the cells would
    // turn the whole grid to 'R'.
    const std::vector<int> tSecond(35, 1);
    const std::string tPath =
        Write({ { "AMapInfo", MapInfo(4) }, { "Layer 00", TileLayer(7, 5, SevenByFiveCodes(), '1', tSecond) } });
    ASSERT_TRUE(Read(rLevel, tPath)) << mPrinted;
    EXPECT_EQ(GridRows(*rLevel), cxSevenByFiveRows);
}

// The 3 x 3 layer has its start code 19 at index 4, which is (1, 1). The later 2 x 1 layer
// replaces the grid but has no start code, so the position and facing of the first one remain.
// "Layer 06" would leave a single blue cell if it were read.
TEST_F(VavuViduriFile, TheLastTileLayerDefinesTheStageAndOtherKindsAreSkipped)
{
    VavuViduriLevel* rLevel = MakeLevel();
    const std::string tPath = Write({
        { "AMapInfo", MapInfo(4) },
        { "Layer 00", TileLayer(3, 3, { 0, 0, 0, 0, 19, 0, 0, 0, 0 }) },
        { "Layer 01", KindLayer("OBJECT") },
        { "Layer 02", KindLayer("Image") },
        { "Layer 03", KindLayer("Portal") },
        { "Layer 04", TileLayer(2, 1, { 1, 0 }) },
        // A gap in the numbering ends the layers.
        { "Layer 06", TileLayer(1, 1, { 0 }) },
    });
    ASSERT_TRUE(Read(rLevel, tPath)) << mPrinted;
    EXPECT_EQ(GridRows(*rLevel), (std::vector<std::string>{ "RB" }));
    EXPECT_FLOAT_EQ(rLevel->GetPlayerX(), 1.0f) << "the start read from the first layer";
    EXPECT_EQ(rLevel->GetFacing(), Level::cxFaceRight);
    // An unknown kind is reported, yet the read as a whole still succeeds.
    EXPECT_NE(mPrinted.find("Error parsing layer lump: Unknown type Portal"), std::string::npos);
}

TEST_F(VavuViduriFile, BadFilesAreRefusedWithTheirFaultAndChangeNothing)
{
    struct Case
    {
        const char* mName;
        Lumps mLumps;
        const char* mMessage;
    };
    // The large sizes test two separate checks. 32767 x 32767 is 1073676289 cells, over the cell
    // limit. 4000 x 4000 is 16000000, which passes that limit but needs 32000000 bytes where two
    // codes give 4. In the last case the first layer is valid, so nothing may reach the level
    // until all layers have been read.
    const Case cxCases[] = {
        { "no AMapInfo", { { "Layer 00", TileLayer(1, 1, { 0 }) } }, "Error: No AMapInfo lump was located." },
        { "map kind 3", { { "AMapInfo", MapInfo(3) }, { "Layer 00", TileLayer(1, 1, { 0 }) } },
          "Error: AMapInfo lump lists type as 3, not 4." },
        { "AMapInfo without its kind", { { "AMapInfo", Bytes().Tag("MAPINFO").Str() }, { "Layer 00", TileLayer(1, 1, { 0 }) } },
          "lump AMapInfo of" },
        { "no Tile layer", { { "AMapInfo", MapInfo(4) }, { "Layer 00", KindLayer("Object") } }, "Parsing completed." },
        { "width 0", { { "AMapInfo", MapInfo(4) }, { "Layer 00", TileLayer(0, 3, {}) } }, "its size 0 x 3 is not at least 1 x 1" },
        { "negative height", { { "AMapInfo", MapInfo(4) }, { "Layer 00", TileLayer(2, -1, { 0, 0 }) } },
          "its size 2 x -1 is not at least 1 x 1" },
        { "huge sizes", { { "AMapInfo", MapInfo(4) }, { "Layer 00", TileLayer(32767, 32767, { 0, 0 }) } },
          "its size 32767 x 32767 has more than" },
        { "codes shorter than the sizes", { { "AMapInfo", MapInfo(4) }, { "Layer 00", TileLayer(4000, 4000, { 0, 0 }) } },
          "its cell codes run past its end" },
        { "version 1 without its second plane", { { "AMapInfo", MapInfo(4) }, { "Layer 00", TileLayer(2, 1, { 0, 0 }, '1') } },
          "its cell codes run past its end" },
        { "a bad layer after a good one",
          { { "AMapInfo", MapInfo(4) }, { "Layer 00", TileLayer(1, 1, { 0 }) }, { "Layer 01", TileLayer(3, 3, { 0 }) } },
          "lump Layer 01 of" },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mName);
        // A new level for each case keeps a change made by one file from showing up in the next.
        VavuViduriLevel* rLevel = MakeKnownLevel();
        const std::string tPath = Write(rCase.mLumps);
        EXPECT_FALSE(Read(rLevel, tPath));
        EXPECT_NE(mPrinted.find(rCase.mMessage), std::string::npos) << mPrinted;
        ExpectKnownLevel(*rLevel);
    }
}

TEST_F(VavuViduriFile, AMissingFileIsNamedAndChangesNothing)
{
    VavuViduriLevel* rLevel = MakeKnownLevel();
    const std::string tPath = mDir.File("Level0042.blf");
    EXPECT_FALSE(Read(rLevel, tPath));
    EXPECT_NE(mPrinted.find(tPath), std::string::npos) << mPrinted;
    ExpectKnownLevel(*rLevel);
    // A null path is refused by its return value; no message is asked for.
    EXPECT_FALSE(rLevel->ReadFromFile(nullptr));
}

// The archive around the lump stays whole, so the layer's own bounds checks have to catch the cut.
// Lengths that end inside the second plane must be refused too, although its codes are never used.
TEST_F(VavuViduriFile, EveryTruncationOfTheLayerLumpIsRefused)
{
    const std::string tLayer = TileLayer(3, 2, { 0, 1, 2, 3, 16, -1 }, '1', { 0, 0, 0, 0, 0, 0 });
    for (size_t tLength = 0; tLength < tLayer.size(); tLength++) {
        SCOPED_TRACE(tLength);
        VavuViduriLevel* rLevel = MakeKnownLevel();
        const std::string tPath = Write({ { "AMapInfo", MapInfo(4) }, { "Layer 00", tLayer.substr(0, tLength) } });
        EXPECT_FALSE(Read(rLevel, tPath));
        ExpectKnownLevel(*rLevel);
    }
    // The full lump is read last to prove that the missing bytes caused the refusals. With height
    // 2 the codes give columns (B, R), (Y, X) and (start, empty).
    VavuViduriLevel* rLevel = MakeKnownLevel();
    EXPECT_TRUE(Read(rLevel, Write({ { "AMapInfo", MapInfo(4) }, { "Layer 00", tLayer } }))) << mPrinted;
    EXPECT_EQ(GridRows(*rLevel), (std::vector<std::string>{ "BY.", "RX." }));
}

// Here the cut can fall in any part of the archive, its own structure included, and length 0 is an
// empty file.
TEST_F(VavuViduriFile, EveryTruncationOfTheFileIsRefused)
{
    const std::string tWhole = Write({ { "AMapInfo", MapInfo(4) }, { "Layer 00", TileLayer(2, 2, { 0, 1, 3, 19 }) } });
    const std::string tBytes = TempDir::Read(tWhole);
    // Without a minimum size, an archive that came back empty would let the loop pass without
    // testing a cut.
    ASSERT_GT(tBytes.size(), 40u);
    for (size_t tLength = 0; tLength < tBytes.size(); tLength++) {
        SCOPED_TRACE(tLength);
        VavuViduriLevel* rLevel = MakeKnownLevel();
        const std::string tPath = mDir.Write("cut.blf", tBytes.substr(0, tLength));
        EXPECT_FALSE(Read(rLevel, tPath));
        ExpectKnownLevel(*rLevel);
    }
    VavuViduriLevel* rLevel = MakeKnownLevel();
    EXPECT_TRUE(Read(rLevel, tWhole));
    EXPECT_EQ(GridRows(*rLevel), (std::vector<std::string>{ "BX", "R." }));
}

} // namespace
} // namespace ktest
