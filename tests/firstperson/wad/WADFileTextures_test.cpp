// Wall and flat textures: composition from patches, pictures and lumps that run short,
// the flats with the sky, the lookups and the index space, read back from GL.
#include "firstperson/wad/WADFixtures.h"
#include "firstperson/world/WorldPolygon.h"
#include "core/base/BirchLinkedList.h"
#include "support/StderrCapture.h"

#include <SDL_opengl.h>
#include <cstring>

namespace {

using namespace wadfix;

// The texel the test palette gives index i: (i, 255 - i, 7), opaque.
std::array<int, 4> Texel(int pIndex)
{
    return {pIndex, 255 - pIndex, 7, 255};
}

constexpr std::array<int, 4> cxClear = {255, 255, 255, 0};

class WADTextures : public WADTest
{
protected:
    // A file with the test palette and the lumps given, palette loaded, patch names read.
    WADFile* LoadWithPalette(const std::vector<Lump>& pLumps)
    {
        WADFile* rFile = Load({Wad(Join(Join({{"PLAYPAL", Palette()}}, pLumps), BinaryRoom("E1M1", "")))});
        rFile->LoadPatchNames();
        rFile->SetLevelPointers(0);
        ktest::StderrCapture tQuiet;
        rFile->ActivateLevel(0);
        return rFile;
    }
    static std::array<int, 4> At(const std::vector<uint8_t>& pCanvas, int pWidth, int pX, int pRowFromBottom)
    {
        const size_t tAt = (static_cast<size_t>(pRowFromBottom) * pWidth + pX) * 4;
        return {pCanvas[tAt], pCanvas[tAt + 1], pCanvas[tAt + 2], pCanvas[tAt + 3]};
    }
};

// A 16 x 16 picture whose column c holds index c + 16 in every row.
std::string ColumnPicture()
{
    std::vector<std::vector<Post>> tColumns;
    for (int c = 0; c < 16; c++) tColumns.push_back({{0, std::string(16, static_cast<char>(c + 16))}});
    return Picture(16, 16, tColumns);
}

TEST_F(WADTextures, PatchesAreDrawnAtTheirOriginsBottomRowFirst)
{
    WADFile* rFile = LoadWithPalette({{"PNAMES", PatchNames({"COLS", "POSTS"})},
                                      {"COLS", ColumnPicture()},
                                      // One column: rows 1 and 2 from the top hold 40 and 41.
                                      {"POSTS", Picture(1, 4, {{{1, "\x28\x29"}}})}});
    WAD_Texture_Definition tShifted;
    tShifted.mWidth = 16;
    tShifted.mHeight = 16;
    tShifted.mPatches.push_back({-8, 0, 0, 0, 0});
    const std::vector<uint8_t> tCanvas = rFile->ComposeWallTexture(tShifted);
    ASSERT_EQ(tCanvas.size(), 16u * 16u * 4u);
    EXPECT_EQ(At(tCanvas, 16, 0, 0), Texel(24));
    EXPECT_EQ(At(tCanvas, 16, 7, 15), Texel(31));
    EXPECT_EQ(At(tCanvas, 16, 8, 0), cxClear);
    EXPECT_EQ(At(tCanvas, 16, 15, 15), cxClear);

    WAD_Texture_Definition tPosts;
    tPosts.mWidth = 2;
    tPosts.mHeight = 4;
    tPosts.mPatches.push_back({1, 0, 1, 0, 0});
    const std::vector<uint8_t> tSmall = rFile->ComposeWallTexture(tPosts);
    EXPECT_EQ(At(tSmall, 2, 1, 3), cxClear);
    EXPECT_EQ(At(tSmall, 2, 1, 2), Texel(40));
    EXPECT_EQ(At(tSmall, 2, 1, 1), Texel(41));
    EXPECT_EQ(At(tSmall, 2, 1, 0), cxClear);
    EXPECT_EQ(At(tSmall, 2, 0, 2), cxClear);

    // Later patches draw over earlier ones; an origin y moves the patch down.
    tPosts.mPatches.push_back({1, 1, 1, 0, 0});
    const std::vector<uint8_t> tOver = rFile->ComposeWallTexture(tPosts);
    EXPECT_EQ(At(tOver, 2, 1, 1), Texel(40));
    EXPECT_EQ(At(tOver, 2, 1, 0), Texel(41));
}

TEST_F(WADTextures, PatchesOutsideTheNamesOrWithoutPictureAreSkipped)
{
    WADFile* rFile = LoadWithPalette({{"PNAMES", PatchNames({"COLS", "NOPIC"})}, {"COLS", ColumnPicture()}});
    for (int tIndex : {2, -1, 1}) {
        WAD_Texture_Definition tDefinition;
        tDefinition.mWidth = 4;
        tDefinition.mHeight = 4;
        tDefinition.mPatches.push_back({0, 0, static_cast<int16_t>(tIndex), 0, 0});
        const std::vector<uint8_t> tCanvas = rFile->ComposeWallTexture(tDefinition);
        for (int y = 0; y < 4; y++) {
            for (int x = 0; x < 4; x++) EXPECT_EQ(At(tCanvas, 4, x, y), cxClear) << tIndex;
        }
    }
    for (int tSide : {0, -3}) {
        WAD_Texture_Definition tEmpty;
        tEmpty.mWidth = static_cast<int16_t>(tSide);
        tEmpty.mHeight = 4;
        EXPECT_TRUE(rFile->ComposeWallTexture(tEmpty).empty());
        EXPECT_EQ(rFile->UploadWallTexture(&tEmpty), nullptr);
    }
    EXPECT_EQ(rFile->UploadWallTexture(nullptr), nullptr);
}

TEST_F(WADTextures, PicturesRunningPastTheirLumpEndWhereTheyRunOut)
{
    // Two columns; the second column's post claims 9 pixels but the lump ends after 2.
    std::string tPicture = Picture(2, 4, {{{0, "\x30\x31"}}, {{0, "\x32\x33\x34"}}});
    const size_t tSecondPost = tPicture.size() - 8;
    tPicture[tSecondPost + 1] = 9;
    tPicture.resize(tSecondPost + 5);
    // A third column whose offset lies past the end.
    std::string tWide = tPicture;
    tWide[0] = 3;
    WADFile* rFile = LoadWithPalette({{"PNAMES", PatchNames({"CUT", "WIDE"})}, {"CUT", tPicture}, {"WIDE", tWide}});
    for (int tPatch : {0, 1}) {
        WAD_Texture_Definition tDefinition;
        tDefinition.mWidth = 3;
        tDefinition.mHeight = 4;
        tDefinition.mPatches.push_back({0, 0, static_cast<int16_t>(tPatch), 0, 0});
        const std::vector<uint8_t> tCanvas = rFile->ComposeWallTexture(tDefinition);
        EXPECT_EQ(At(tCanvas, 3, 0, 3), Texel(0x30));
        EXPECT_EQ(At(tCanvas, 3, 0, 2), Texel(0x31));
        EXPECT_EQ(At(tCanvas, 3, 1, 3), cxClear);
        EXPECT_EQ(At(tCanvas, 3, 2, 3), cxClear);
    }
    // A picture lump shorter than its header draws nothing; a sprite of it is null.
    WAD_Directory_Entry tTiny;
    tTiny.mSize = 3;
    tTiny.mData.reset(new uint8_t[3]{1, 0, 1});
    int tWidth = -1, tHeight = -1;
    EXPECT_TRUE(rFile->DecodeSprite(&tTiny, tWidth, tHeight).empty());
    EXPECT_EQ(tWidth, 0);
    EXPECT_EQ(rFile->LoadSprite(&tTiny), nullptr);
}

TEST_F(WADTextures, DefinitionAndNameLumpsStayInsideThemselves)
{
    const std::string tDefinitions = Textures({{"FIRST", 8, 8, {{0, 0, 0}, {1, 1, 0}}}, {"SECOND", 4, 4, {}}});
    struct Case
    {
        const char* mLabel;
        std::string mBytes;
        std::vector<std::string> mNames;
        std::vector<size_t> mPatches;
        // The count claims more offsets than there are: the definition area is read
        // as offsets too, so only the first entries are known.
        bool mOnlyFirst = false;
    };
    std::string tOffsetPast = tDefinitions;
    tOffsetPast[8] = 0x7f;
    std::string tCountHuge = tDefinitions;
    tCountHuge[0] = '\xff';
    tCountHuge[1] = '\xff';
    tCountHuge[2] = '\xff';
    tCountHuge[3] = '\x7f';
    const Case tCases[] = {
        {"whole", tDefinitions, {"FIRST", "SECOND"}, {2, 0}},
        {"second offset past the end", tOffsetPast, {"FIRST"}, {2}},
        {"count past the end", tCountHuge, {"FIRST", "SECOND"}, {2, 0}, true},
        {"cut in the first patches", tDefinitions.substr(0, 12 + 22 + 15), {"FIRST"}, {1}},
        {"cut in the first header", tDefinitions.substr(0, 12 + 21), {}, {}},
        {"count only", tDefinitions.substr(0, 4), {}, {}},
        {"shorter than a count", tDefinitions.substr(0, 3), {}, {}},
    };
    for (const Case& rCase : tCases) {
        SCOPED_TRACE(rCase.mLabel);
        WAD_Directory_Entry tEntry;
        tEntry.mSize = static_cast<uint32_t>(rCase.mBytes.size());
        tEntry.mData.reset(new uint8_t[rCase.mBytes.size() + 1]);
        memcpy(tEntry.mData.get(), rCase.mBytes.data(), rCase.mBytes.size());
        const std::vector<WAD_Texture_Definition> tRead = WADFile::ReadTextureDefinitions(&tEntry);
        if (rCase.mOnlyFirst) ASSERT_GE(tRead.size(), rCase.mNames.size());
        else ASSERT_EQ(tRead.size(), rCase.mNames.size());
        for (size_t i = 0; i < rCase.mNames.size(); i++) {
            EXPECT_STREQ(tRead[i].mName, rCase.mNames[i].c_str());
            EXPECT_EQ(tRead[i].mPatches.size(), rCase.mPatches[i]);
        }
    }

    std::string tNames = PatchNames({"ONE", "TWO", "THREE"});
    std::string tNegative = tNames;
    tNegative[3] = '\x80';
    const struct
    {
        std::string mBytes;
        size_t mCount;
    } tNameCases[] = {{tNames, 3}, {tNames.substr(0, 4 + 8 * 2 + 7), 2}, {tNegative, 0}, {tNames.substr(0, 2), 0}};
    for (const auto& rCase : tNameCases) {
        WADFile* rFile = Load({Wad({{"PNAMES", rCase.mBytes}})});
        rFile->LoadPatchNames();
        EXPECT_EQ(rFile->GetPatchNames().size(), rCase.mCount);
    }
}

TEST_F(WADTextures, ActivationLoadsTheFlatsAndWallsTheLevelUses)
{
    WADFile tUnloaded;
    EXPECT_TRUE(tUnloaded.IsSkyTexture(nullptr));
    WADFile* rFile = Load({Wad(Join(TextureSet(), BinaryRoom("E1M1", "", "F_SKY1")))});
    ktest::StderrCapture tErrors;
    rFile->BeginLevel(0);
    const std::string tText = tErrors.Stop();
    // No "TEXTURE2" in the file: its warning, once.
    EXPECT_NE(tText.find("[Load Walls] Warning, the needed texture lump was not found.\n"), std::string::npos);

    ASSERT_EQ(rFile->GetFlats().size(), 2u);
    EXPECT_STREQ(rFile->GetFlats()[0].mName, "FLOOR1");
    EXPECT_STREQ(rFile->GetFlats()[1].mName, "F_SKY1");
    ASSERT_NE(rFile->GetSkyTexture(), nullptr);
    EXPECT_EQ(rFile->GetSkyTexture(), rFile->GetFlats()[1].mTexture);
    EXPECT_TRUE(rFile->IsSkyTexture(rFile->GetFlatTexture("f_sky1")));
    EXPECT_FALSE(rFile->IsSkyTexture(nullptr));

    // Only the used wall texture is composed; "-" never is.
    ASSERT_EQ(rFile->GetWallTextures().size(), 1u);
    EXPECT_STREQ(rFile->GetWallTextures()[0].mName, "WALL1");
    EXPECT_EQ(rFile->GetWallTexture("-"), nullptr);
    EXPECT_EQ(rFile->GetWallTexture("WALL1"), rFile->GetWallTextures()[0].mTexture);
    EXPECT_EQ(rFile->GetFlatTexture(nullptr), nullptr);

    // The index space: flats, then walls.
    EXPECT_EQ(rFile->GetTexturesTotal(), 3);
    EXPECT_EQ(rFile->GetTextureEntry(0), &rFile->GetFlats()[0]);
    EXPECT_EQ(rFile->GetTextureEntry(2), &rFile->GetWallTextures()[0]);
    EXPECT_EQ(rFile->GetTextureEntry(3), nullptr);
    EXPECT_EQ(rFile->GetTextureEntry(-1), nullptr);
    EXPECT_FALSE(WADFile::xIsRecurse);
}

TEST_F(WADTextures, ComposedTexturesReadBackFromGL)
{
    WADFile* rFile = Load({Wad(Join(TextureSet(), BinaryRoom("E1M1", "")))});
    ktest::StderrCapture tErrors;
    rFile->BeginLevel(0);
    tErrors.Stop();
    BirchBitmap* rWall = rFile->GetWallTexture("WALL1");
    BirchBitmap* rFloor = rFile->GetFlatTexture("FLOOR1");
    ASSERT_NE(rWall, nullptr);
    ASSERT_NE(rFloor, nullptr);
    ASSERT_NE(rWall->GetGLTextureHandle(), 0u);
    std::vector<uint8_t> tPixels(16 * 16 * 4);
    glBindTexture(GL_TEXTURE_2D, rWall->GetGLTextureHandle());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, tPixels.data());
    EXPECT_EQ((std::array<int, 4>{tPixels[0], tPixels[1], tPixels[2], tPixels[3]}), Texel(5));
    std::vector<uint8_t> tFlat(64 * 64 * 4);
    glBindTexture(GL_TEXTURE_2D, rFloor->GetGLTextureHandle());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, tFlat.data());
    EXPECT_EQ((std::array<int, 4>{tFlat[4 * 100], tFlat[4 * 100 + 1], tFlat[4 * 100 + 2], tFlat[4 * 100 + 3]}), Texel(9));
    GLint tWrap = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &tWrap);
    EXPECT_EQ(tWrap, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(WADTextures, AShiftedPatchReadsBackFromGL)
{
    std::vector<Lump> tLumps = TextureSet();
    tLumps[1].mData = PatchNames({"COLS"});
    tLumps[2].mData = Textures({{"WALL1", 16, 16, {{-8, 0, 0}, {0, 0, 1}}}});
    tLumps[3] = {"COLS", ColumnPicture()};
    WADFile* rFile = Load({Wad(Join(tLumps, BinaryRoom("E1M1", "")))});
    ktest::StderrCapture tErrors;
    rFile->BeginLevel(0);
    tErrors.Stop();
    BirchBitmap* rWall = rFile->GetWallTexture("WALL1");
    ASSERT_NE(rWall, nullptr);
    ASSERT_NE(rWall->GetGLTextureHandle(), 0u);
    std::vector<uint8_t> tPixels(16 * 16 * 4);
    glBindTexture(GL_TEXTURE_2D, rWall->GetGLTextureHandle());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, tPixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    // Columns 8 and up of the patch at x 0 and up; the patch index equal to the count drew nothing.
    EXPECT_EQ(At(tPixels, 16, 0, 0), Texel(24));
    EXPECT_EQ(At(tPixels, 16, 7, 9), Texel(31));
    EXPECT_EQ(At(tPixels, 16, 8, 0), cxClear);
    EXPECT_EQ(At(tPixels, 16, 15, 15), cxClear);
}

TEST_F(WADTextures, ShortFlatsAndWallNamesThatAreFlats)
{
    std::vector<Lump> tLumps = TextureSet();
    tLumps[5].mData.resize(4095);
    std::vector<Lump> tRoom = BinaryRoom("E1M1", "");
    // Every wall shows the ceiling flat.
    tRoom[3].mData = std::string();
    for (int i = 0; i < 4; i++) tRoom[3].mData += Sidedef(0, 0, "-", "-", "CEIL1", 0);
    WADFile* rFile = Load({Wad(Join(tLumps, tRoom))});
    ktest::StderrCapture tErrors;
    rFile->BeginLevel(0);
    const std::string tText = tErrors.Stop();
    EXPECT_NE(tText.find("Warning: Flat FLOOR1 was not found.\n"), std::string::npos) << tText;
    ASSERT_EQ(rFile->GetFlats().size(), 2u);
    EXPECT_EQ(rFile->GetFlats()[0].mTexture, nullptr);
    // A flat entry answers even without texture; a wall name only a flat has finds it.
    EXPECT_EQ(rFile->GetFlatTexture("FLOOR1"), nullptr);
    EXPECT_TRUE(rFile->GetWallTextures().empty());
    EXPECT_NE(rFile->GetWallTexture("CEIL1"), nullptr);
    EXPECT_EQ(rFile->GetWallTexture("CEIL1"), rFile->GetFlatTexture("CEIL1"));
    EXPECT_EQ(rFile->GetWallTexture("NOWHERE"), nullptr);
}

TEST_F(WADTextures, ReplacementsAreResolvedAgainByName)
{
    WADFile* rFile = Load({Wad(Join(TextureSet(), BinaryRoom("E1M1", "")))});
    ktest::StderrCapture tErrors;
    rFile->BeginLevel(0);
    tErrors.Stop();
    rFile->GetFloors().clear();
    rFile->GetFloors().resize(2);
    rFile->GetFloors()[0].mSectorIndex = 0;
    rFile->GetFloors()[1].mSectorIndex = 7;
    WAD_WallPoly tWall;
    strcpy(tWall.mTextureName, "WALL1");
    rFile->GetWalls().clear();
    rFile->GetWalls().push_back(tWall);
    rFile->GetWalls().push_back(WAD_WallPoly());

    // Replacing index flatCount replaces the first wall texture.
    WAD_Texture* rEntry = rFile->GetTextureEntry(static_cast<int>(rFile->GetFlats().size()));
    ASSERT_NE(rEntry, nullptr);
    EXPECT_STREQ(rEntry->mName, "WALL1");
    delete rEntry->mTexture;
    rEntry->mTexture = new BirchBitmap();
    rFile->FloorsReResolveTextures();
    rFile->WallsReResolveTextures();
    EXPECT_EQ(rFile->GetFloors()[0].rFloorTexture, rFile->GetFlatTexture("FLOOR1"));
    EXPECT_EQ(rFile->GetFloors()[0].rCeilingTexture, rFile->GetFlatTexture("CEIL1"));
    EXPECT_EQ(rFile->GetFloors()[1].rFloorTexture, nullptr);
    EXPECT_EQ(rFile->GetWalls()[0].rTexture, rEntry->mTexture);
    EXPECT_EQ(rFile->GetWalls()[1].rTexture, nullptr);
}

TEST_F(WADTextures, TheDistinctTextureTableKeepsFirstUseOrder)
{
    WADFile tFile;
    BirchBitmap tShared;
    BirchBitmap tOther;
    for (BirchBitmap* rTexture : {&tShared, &tShared, static_cast<BirchBitmap*>(nullptr), &tShared, &tOther}) {
        WorldPolygon* tPolygon = new WorldPolygon();
        tPolygon->rTexture = rTexture;
        tFile.GetWorldPolygons()->AddElementAsTail("X", tPolygon, &WorldPolygon::DeleteThis);
    }
    ktest::StderrCapture tErrors;
    tFile.BuildCompressedTextureTable();
    EXPECT_EQ(tErrors.Stop(), "WADFile:BuildCompressedTextureTable - 2 unique textures on the list.\n");
    EXPECT_EQ(tFile.GetIndexOfCompressedTexture(&tShared), 0);
    EXPECT_EQ(tFile.GetIndexOfCompressedTexture(&tOther), 1);
    EXPECT_EQ(tFile.GetIndexOfCompressedTexture(nullptr), -1);
    BirchBitmap tAbsent;
    EXPECT_EQ(tFile.GetIndexOfCompressedTexture(&tAbsent), -1);
}

} // namespace
