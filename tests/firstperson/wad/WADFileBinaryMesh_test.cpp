// The binary map lumps: record counts from lump sizes, signed and unsigned fields,
// the name order of sidedefs and sectors, and lumps too short for one record.
#include "firstperson/wad/WADFixtures.h"
#include "support/StderrCapture.h"

#include <cstring>

namespace {

using namespace wadfix;

// Builds a directory entry that owns a copy of the bytes. Names shorter than eight characters are
// padded with zeros by strncpy. For empty input the size is 0 and no data is allocated.
WAD_Directory_Entry Entry(const char* pName, const std::string& pBytes)
{
    WAD_Directory_Entry tEntry;
    strncpy(tEntry.mName, pName, 8);
    tEntry.mSize = static_cast<uint32_t>(pBytes.size());
    if (!pBytes.empty()) {
        tEntry.mData.reset(new uint8_t[pBytes.size()]);
        memcpy(tEntry.mData.get(), pBytes.data(), pBytes.size());
    }
    return tEntry;
}

TEST(WADBinaryMesh, LinedefsKeepSignedSidesAndUnsignedVertices)
{
    WADFile tFile;
    // 27 bytes: one whole record and 13 bytes that are ignored.
    WAD_Directory_Entry tLines = Entry("LINEDEFS", Linedef(0x8001, 2, 0xFFFE, 3, 0xFFFF) + std::string(13, '\x7f'));
    tFile.LoadLinedefData(&tLines);
    ASSERT_EQ(tFile.GetLinedefs().size(), 1u);
    const UDMFLinedef& rLine = tFile.GetLinedefs()[0];
    // 0x8001 has its top bit set; read as a signed 16-bit value it would be -32767, not vertex
    // 32769.
    EXPECT_EQ(rLine.mV1, 32769);
    EXPECT_EQ(rLine.mV2, 2);
    EXPECT_EQ(rLine.mID, 65534);
    EXPECT_EQ(rLine.mSideFront, 3);
    // Sides are signed, so 0xFFFF becomes -1, the mark for a line without a back side.
    EXPECT_EQ(rLine.mSideBack, -1);
    // Flags and specials are not taken, and binary lines are never verified.
    EXPECT_EQ(rLine.mSpecial, 0);
    EXPECT_FALSE(rLine.mDontPegTop);
    EXPECT_FALSE(rLine.IsVerified());
}

TEST(WADBinaryMesh, VerticesAreNegatedInY)
{
    WADFile tFile;
    WAD_Directory_Entry tVertices = Entry("VERTEXES", Vertex(64, -128) + Vertex(-5, 7));
    tFile.LoadVertexData(&tVertices);
    ASSERT_EQ(tFile.GetVertices().size(), 2u);
    EXPECT_FLOAT_EQ(tFile.GetVertices()[0].mX, 64.0f);
    // The sign is flipped in both directions: -128 becomes 128 here, and 7 becomes -7 for the
    // second vertex.
    EXPECT_FLOAT_EQ(tFile.GetVertices()[0].mY, 128.0f);
    EXPECT_FLOAT_EQ(tFile.GetVertices()[1].mX, -5.0f);
    EXPECT_FLOAT_EQ(tFile.GetVertices()[1].mY, -7.0f);
    // The binary record holds only x and y, so a vertex height is never set from it.
    EXPECT_FALSE(tFile.GetVertices()[0].mHasZFloor);
}

TEST(WADBinaryMesh, SidedefsAndSectorsTakeTheirNamesInOrder)
{
    WADFile tFile;
    WAD_Directory_Entry tSides = Entry("SIDEDEFS", Sidedef(-4, 9, "UPPERTEX", "LOWER", "MIDDLE", 3));
    tFile.LoadSidedefData(&tSides);
    ASSERT_EQ(tFile.GetSidedefs().size(), 1u);
    const UDMFSidedef& rSide = tFile.GetSidedefs()[0];
    EXPECT_EQ(rSide.mOffsetX, -4);
    EXPECT_EQ(rSide.mOffsetY, 9);
    // Eight characters fill the name field of the record completely, so the stored name needs a
    // terminator of its own for this comparison to work.
    EXPECT_STREQ(rSide.mTextureTop, "UPPERTEX");
    EXPECT_STREQ(rSide.mTextureBottom, "LOWER");
    EXPECT_STREQ(rSide.mTextureMiddle, "MIDDLE");
    EXPECT_EQ(rSide.mSector, 3);
    // The binary record has no separate offset for the top texture, so the field keeps 0.
    EXPECT_EQ(rSide.mOffsetXTop, 0);

    WAD_Directory_Entry tSectors = Entry("SECTORS", Sector(-16, 200, "FLOORTEX", "F_SKY1", 144, 9, -2));
    tFile.LoadSectorData(&tSectors);
    ASSERT_EQ(tFile.GetSectors().size(), 1u);
    const UDMFSector& rSector = tFile.GetSectors()[0];
    EXPECT_EQ(rSector.mHeightFloor, -16);
    EXPECT_EQ(rSector.mHeightCeiling, 200);
    EXPECT_STREQ(rSector.mTextureFloor, "FLOORTEX");
    EXPECT_STREQ(rSector.mTextureCeiling, "F_SKY1");
    EXPECT_EQ(rSector.mLightLevel, 144);
    EXPECT_EQ(rSector.mSpecial, 9);
    // The sector id is read as signed, unlike the linedef id, which came back as 65534 for 0xFFFE.
    EXPECT_EQ(rSector.mID, -2);
    EXPECT_EQ(rSector.mXPanningFloor, 0);
}

TEST(WADBinaryMesh, ShortOrMissingLumpsLeaveTheArraysEmpty)
{
    WADFile tFile;
    // Loads one good vertex first, so the empty array after the short lump shows that a load
    // discards the earlier contents.
    WAD_Directory_Entry tVertices = Entry("VERTEXES", Vertex(1, 2));
    tFile.LoadVertexData(&tVertices);
    ASSERT_EQ(tFile.GetVertices().size(), 1u);
    WAD_Directory_Entry tShort = Entry("VERTEXES", "abc");
    tFile.LoadVertexData(&tShort);
    EXPECT_TRUE(tFile.GetVertices().empty());

    // One byte short of a record each.
    struct Case
    {
        const char* mName;
        size_t mSize;
        void (WADFile::*mLoader)(WAD_Directory_Entry*);
    };
    // Records take 14, 30 and 26 bytes, so 13, 29 and 25 hold no whole one. The VERTEXES row
    // covers an empty lump instead, for which Entry allocates no data.
    const Case tCases[] = {{"LINEDEFS", 13, &WADFile::LoadLinedefData},
                           {"SIDEDEFS", 29, &WADFile::LoadSidedefData},
                           {"SECTORS", 25, &WADFile::LoadSectorData},
                           {"VERTEXES", 0, &WADFile::LoadVertexData}};
    for (const Case& rCase : tCases) {
        WAD_Directory_Entry tEntry = Entry(rCase.mName, std::string(rCase.mSize, '\x01'));
        (tFile.*rCase.mLoader)(&tEntry);
    }
    EXPECT_TRUE(tFile.GetLinedefs().empty());
    EXPECT_TRUE(tFile.GetSidedefs().empty());
    EXPECT_TRUE(tFile.GetSectors().empty());
    EXPECT_TRUE(tFile.GetVertices().empty());
    // A null entry stands for a lump that is absent and must be accepted, leaving the array empty.
    tFile.LoadLinedefData(nullptr);
    EXPECT_TRUE(tFile.GetLinedefs().empty());
}

} // namespace
