// One budget for everything a level's activation makes: huge textures tiled from one
// patch and piles of patchless definitions are refused past it while the map still
// activates, each patch picture is read once however often it is placed, and missing
// names are looked up by hash and reported once each, in a bounded number of lines.
#include "firstperson/wad/WADFixtures.h"
#include "core/script/LuaManager.h"
#include "support/StderrCapture.h"

#include <SDL_opengl.h>
#include <sstream>

namespace {

using namespace wadfix;

// The budget of a map read from one file of pBytes bytes: 32 MiB and 16 bytes a byte.
uint64_t BudgetFor(size_t pBytes)
{
    return 33554432ull + 16ull * pBytes;
}

// The room's two flats, FLOOR1 and CEIL1, at 64 x 64 texels of four bytes.
constexpr uint64_t cxRoomFlats = 2 * 16384;

int CountLines(const std::string& pText, const std::string& pPart)
{
    int tCount = 0;
    std::istringstream tLines(pText);
    for (std::string tLine; std::getline(tLines, tLine);) tCount += tLine.find(pPart) != std::string::npos;
    return tCount;
}

class WADActivationBudget : public WADTest
{
protected:
    // Reads the file, activates level 0 and returns what it printed.
    std::string Activate(const std::string& pWad)
    {
        Load({pWad});
        ktest::StderrCapture tErrors;
        mFile->BeginLevel(0);
        return tErrors.Stop();
    }
};

// A 256 x 250 patch (66 KB) placed 256 times along a texture's diagonal used to
// back 16 MiB and let a 16384-square texture through: 1 GB for a 70 KB file.
TEST_F(WADActivationBudget, ATextureTiledFromOnePatchIsRefusedPastTheBudget)
{
    struct Case
    {
        int mSide;
        int mTextures;
        bool mComposed;
        uint64_t mTexelBytes;
    };
    // The patch counts once, 256 x 250 x 4 bytes, however often it is placed.
    const Case cxCases[] = {
        {16384, 1, false, cxRoomFlats + 256000},
        {16384, 4, false, cxRoomFlats + 256000},
        {1024, 1, true, cxRoomFlats + 256000 + 4194304},
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mSide);
        std::vector<Definition> tDefinitions;
        std::string tSides;
        for (int t = 0; t < rCase.mTextures; t++) {
            Definition tDefinition{"WALL" + std::to_string(t + 1), rCase.mSide, rCase.mSide, {}};
            const int tStep = (rCase.mSide - 256) / 255;
            for (int i = 0; i < 256; i++) tDefinition.mPatches.push_back({i * tStep, i * tStep, 0});
            tDefinitions.push_back(tDefinition);
        }
        for (int i = 0; i < 4; i++) tSides += Sidedef(0, 0, "-", "-", "WALL" + std::to_string(i % rCase.mTextures + 1), 0);
        std::vector<Lump> tLumps = TextureSet();
        tLumps[1] = {"PNAMES", PatchNames({"BIG"})};
        tLumps[2] = {"TEXTURE1", Textures(tDefinitions)};
        tLumps[3] = {"BIG", SolidPicture(256, 250, 5)};
        std::vector<Lump> tRoom = BinaryRoom("E1M1", "");
        tRoom[3].mData = tSides;
        const std::string tWad = Wad(Join(tLumps, tRoom));
        const std::string tText = Activate(tWad);
        ASSERT_TRUE(mFile->IsLevelActive());
        EXPECT_EQ(mFile->GetActivationBudget(), BudgetFor(tWad.size()));
        EXPECT_EQ(mFile->GetTexelBytesMade(), rCase.mTexelBytes);
        ASSERT_EQ(mFile->GetWallTextures().size(), static_cast<size_t>(rCase.mTextures));
        for (int t = 0; t < rCase.mTextures; t++) {
            const std::string tName = "WALL" + std::to_string(t + 1);
            EXPECT_EQ(mFile->GetWallTexture(tName.c_str()) != nullptr, rCase.mComposed) << tName;
            const std::string tLine = "WADFile:ComposeWallTexture - Error, texture " + tName + " is 16384 x 16384, past the "
                                      "activation's budget of " + std::to_string(BudgetFor(tWad.size())) +
                                      " bytes of texels.\n";
            EXPECT_EQ(tText.find(tLine) != std::string::npos, !rCase.mComposed) << tText;
        }
        EXPECT_EQ(CountLines(tText, "Error"), rCase.mComposed ? 0 : rCase.mTextures) << tText;
        // The walls stand, untextured where the texture was refused.
        EXPECT_EQ(mFile->GetWalls().size(), 4u);
    }
}

// Every patchless definition got 256 x 256 for free: 1,000 of them named by the
// sidedefs of a 45 KB file took 324 MB. Now they draw on the budget until it is spent.
TEST_F(WADActivationBudget, PatchlessDefinitionsDrawOnTheBudgetUntilItIsSpent)
{
    std::vector<Definition> tDefinitions;
    std::string tSides;
    for (int i = 0; i < 1000; i++) tDefinitions.push_back({"T" + std::to_string(i), 256, 256, {}});
    for (int i = 0; i < 1000; i += 2) tSides += Sidedef(0, 0, "T" + std::to_string(i), "T" + std::to_string(i + 1), "-", 0);
    std::vector<Lump> tLumps = TextureSet();
    tLumps[2] = {"TEXTURE1", Textures(tDefinitions)};
    std::vector<Lump> tRoom = BinaryRoom("E1M1", "");
    tRoom[3].mData += tSides;
    const std::string tWad = Wad(Join(tLumps, tRoom));
    ASSERT_EQ(tWad.size(), 55035u);
    const std::string tText = Activate(tWad);
    ASSERT_TRUE(mFile->IsLevelActive());

    // 32 MiB + 16 x 55,035 bytes hold the flats and 131 textures of 256 KiB.
    int tComposed = 0;
    for (const WAD_Texture& rTexture : mFile->GetWallTextures()) tComposed += rTexture.mTexture != nullptr;
    EXPECT_EQ(tComposed, 131);
    EXPECT_EQ(mFile->GetWallTextures().size(), 1000u);
    EXPECT_EQ(mFile->GetTexelBytesMade(), cxRoomFlats + 131ull * 262144);
    EXPECT_LE(mFile->GetTexelBytesMade(), mFile->GetActivationBudget());
    EXPECT_NE(mFile->GetWallTextures()[130].mTexture, nullptr);
    EXPECT_EQ(mFile->GetWallTextures()[131].mTexture, nullptr);
    // The first refusals are named, the rest counted in one line. WALL1 is not
    // defined and the file has no TEXTURE2: two more of the rest.
    EXPECT_EQ(CountLines(tText, "past the activation's budget of " + std::to_string(BudgetFor(tWad.size()))), 20) << tText;
    EXPECT_NE(tText.find("texture T131 is 256 x 256, past the activation's budget"), std::string::npos);
    EXPECT_NE(tText.find("Warning: 851 more lines about missing or refused names, pictures and lumps were not listed.\n"),
              std::string::npos)
        << tText;
    EXPECT_EQ(CountLines(tText, "Error"), 20) << tText;
    EXPECT_EQ(CountLines(tText, "WALL1"), 0) << tText;
}

// A name defined in both TEXTURE1 and TEXTURE2 was composed twice; the first
// lump's definition is the one lookups find, and the only one composed now.
TEST_F(WADActivationBudget, ANameDefinedInBothLumpsIsComposedOnce)
{
    std::vector<Lump> tLumps = TextureSet();
    tLumps.insert(tLumps.begin() + 3, {"TEXTURE2", Textures({{"WALL1", 32, 32, {{0, 0, 0}}}, {"OTHER", 8, 8, {}}})});
    const std::string tText = Activate(Wad(Join(tLumps, BinaryRoom("E1M1", ""))));
    ASSERT_TRUE(mFile->IsLevelActive());
    ASSERT_EQ(mFile->GetWallTextures().size(), 1u);
    ASSERT_NE(mFile->GetWallTexture("WALL1"), nullptr);
    EXPECT_EQ(mFile->GetWallTexture("WALL1")->GetTrueWidth(), 16);
    // The flats, PATCH1 decoded once and WALL1 once, 16 x 16 each.
    EXPECT_EQ(mFile->GetTexelBytesMade(), cxRoomFlats + 1024 + 1024);
    EXPECT_EQ(tText.find("Warning"), std::string::npos) << tText;
}

// A patch is checked and decoded once per activation, however often it is placed:
// the bytes walked in its posts stay those of one walk. A 64 x 64 texture placing a
// 1 MiB patch 32,767 times used to walk it 32,767 times, twice.
TEST_F(WADActivationBudget, APatchIsWalkedOnceHoweverOftenItIsPlaced)
{
    // 256 columns of one 64-texel post: 4 + 64 bytes a post and the end marker.
    constexpr uint64_t cxPatchWalk = 256 * 69;
    for (int tPlacements : {1, 10, 2000}) {
        SCOPED_TRACE(tPlacements);
        std::vector<PatchUse> tUses;
        for (int i = 0; i < tPlacements; i++) tUses.push_back({-(i % 192), 0, 0});
        std::vector<Lump> tLumps = TextureSet();
        tLumps[1] = {"PNAMES", PatchNames({"WIDE"})};
        tLumps[2] = {"TEXTURE1", Textures({{"WALL1", 64, 64, tUses}})};
        tLumps[3] = {"WIDE", SolidPicture(256, 64, 5)};
        Activate(Wad(Join(tLumps, BinaryRoom("E1M1", ""))));
        ASSERT_NE(mFile->GetWallTexture("WALL1"), nullptr);
        EXPECT_EQ(mFile->GetPictureBytesWalked(), cxPatchWalk);
    }

    // A spoilt patch placed a hundred times is reported once.
    std::string tCut = SolidPicture(2, 4, 5);
    tCut.pop_back();
    std::vector<Lump> tLumps = TextureSet();
    tLumps[1] = {"PNAMES", PatchNames({"CUT"})};
    tLumps[2] = {"TEXTURE1", Textures({{"WALL1", 16, 16, std::vector<PatchUse>(100, PatchUse{0, 0, 0})}})};
    tLumps[3] = {"CUT", tCut};
    const std::string tText = Activate(Wad(Join(tLumps, BinaryRoom("E1M1", ""))));
    EXPECT_EQ(CountLines(tText, "picture CUT"), 1) << tText;
    EXPECT_EQ(mFile->GetPictureBytesWalked(), 0u);
}

// A placement walks only the columns that fall on the canvas.
TEST_F(WADActivationBudget, APlacementWalksOnlyTheColumnsOnTheCanvas)
{
    Activate(Wad(Join(TextureSet(), BinaryRoom("E1M1", ""))));
    // Each of PATCH1's 16 columns is one 16-texel post: 4 + 16 bytes and the end marker.
    const WAD_Directory_Entry* rPatch = mFile->FindLumpNonFlat("PATCH1");
    ASSERT_NE(rPatch, nullptr);
    const struct
    {
        int mOriginX;
        uint64_t mWalked;
    } cxCases[] = {{0, 16 * 21}, {-8, 8 * 21}, {12, 4 * 21}, {16, 0}, {-16, 0}, {-30000, 0}};
    for (const auto& rCase : cxCases) {
        std::vector<uint8_t> tCanvas(16 * 16 * 4, 0);
        const uint64_t tBefore = mFile->GetPictureBytesWalked();
        mFile->DrawPictureOnto(rPatch, tCanvas, 16, 16, rCase.mOriginX, 0);
        EXPECT_EQ(mFile->GetPictureBytesWalked() - tBefore, rCase.mWalked) << rCase.mOriginX;
    }
}

// Columns may all point at one long run of posts: a sprite of a few KB whose 8,192
// columns share 1,250 empty posts walks 41 MB. The walk is held to the budget too.
TEST_F(WADActivationBudget, ColumnsSharingALongRunOfPostsWalkWithinTheBudget)
{
    const auto tShared = [](int pColumns) {
        Bytes tOut;
        I16(I16(I16(I16(tOut, pColumns), 1), 0), 0);
        for (int c = 0; c < pColumns; c++) tOut.U32(8 + 4 * static_cast<uint32_t>(pColumns));
        // Empty posts: top row, length 0, and the two skipped bytes.
        for (int p = 0; p < 1250; p++) tOut.U8(0).U8(0).U8(0).U8(0);
        tOut.U8(255);
        return tOut.Str();
    };
    const std::string tWad =
        Wad(Join(Join(TextureSet(), {{"WIDE", tShared(8192)}, {"HALF", tShared(4096)}}), BinaryRoom("E1M1", "")));
    Activate(tWad);
    const uint64_t tWalkedBefore = mFile->GetPictureBytesWalked();
    int tWidth = 0, tHeight = 0;
    {
        ktest::StderrCapture tErrors;
        EXPECT_TRUE(mFile->DecodeSprite(mFile->FindLumpNonFlat("WIDE"), tWidth, tHeight).empty());
        EXPECT_EQ(tErrors.Stop(), "WADFile:DecodeSprite - Error, picture WIDE would walk 40968192 bytes of posts, past the "
                                  "activation's budget of " + std::to_string(BudgetFor(tWad.size())) + " bytes.\n");
    }
    EXPECT_EQ(mFile->GetPictureBytesWalked(), tWalkedBefore);
    // Half as many columns walk within it, every byte counted.
    EXPECT_EQ(mFile->DecodeSprite(mFile->FindLumpNonFlat("HALF"), tWidth, tHeight).size(), 4096u * 4u);
    EXPECT_EQ(mFile->GetPictureBytesWalked() - tWalkedBefore, 4096u * 5001u);
}

// What a map names but lacks is reported once a name, and in all at most 20 lines
// and one that counts the rest; 20,000 sectors used to print 1.6 MB.
TEST_F(WADActivationBudget, MissingNamesAreReportedOnceEachInBoundedLines)
{
    std::vector<Lump> tRoom = BinaryRoom("E1M1", "");
    // The same missing name three ways, then a distinct one on every further side.
    tRoom[3].mData += Sidedef(0, 0, "GONE", "-", "gone", 0) + Sidedef(0, 0, "-", "Gone", "-", 0);
    Activate(Wad(Join(TextureSet(), tRoom)));
    EXPECT_EQ(mFile->GetWallTextures().size(), 1u);

    {
        ktest::StderrCapture tErrors;
        mFile->BeginLevel(0);
        const std::string tText = tErrors.Stop();
        EXPECT_EQ(CountLines(tText, "Warning: Texture GONE was not found."), 1) << tText;
        EXPECT_EQ(CountLines(tText, "Warning: Texture"), 1) << tText;
    }

    for (int i = 0; i < 5000; i++) tRoom[3].mData += Sidedef(0, 0, "-", "-", "W" + std::to_string(i), 0);
    for (int i = 0; i < 3000; i++) tRoom[8].mData += Sector(0, 128, "F" + std::to_string(i), "CEIL1", 200, 0, 0);
    const std::string tText = Activate(Wad(Join(TextureSet(), tRoom)));
    ASSERT_TRUE(mFile->IsLevelActive());
    EXPECT_EQ(mFile->GetFlats().size(), 3002u);
    EXPECT_NE(mFile->GetWallTexture("WALL1"), nullptr);
    EXPECT_EQ(CountLines(tText, "Warning: Flat F"), 20) << tText;
    EXPECT_EQ(CountLines(tText, "Warning: Texture"), 0);
    EXPECT_NE(tText.find("Warning: 7982 more lines about missing or refused names, pictures and lumps were not listed.\n"),
              std::string::npos)
        << tText;
}

// A placement visits every texel of its patch that falls on the canvas, and those
// visits went uncounted: 3,000 placements of one patch over a 2048-wide texture took
// 30 s. The texels the placements write, one unit each, are held to the budget; past
// it the texture is refused with one line, and the map still activates.
TEST_F(WADActivationBudget, PlacementsWriteTheirTexelsOnTheBudget)
{
    // Each placement lays 64 columns of a 256 x 64 patch over the whole 64 x 64
    // texture: 64 x 64 texels.
    constexpr uint64_t cxPlacementTexels = 64 * 64;
    for (int tPlacements : {1000, 10000}) {
        SCOPED_TRACE(tPlacements);
        std::vector<PatchUse> tUses;
        for (int i = 0; i < tPlacements; i++) tUses.push_back({-(i % 192), 0, 0});
        std::vector<Lump> tLumps = TextureSet();
        tLumps[1] = {"PNAMES", PatchNames({"WIDE"})};
        tLumps[2] = {"TEXTURE1", Textures({{"WALL1", 64, 64, tUses}})};
        tLumps[3] = {"WIDE", SolidPicture(256, 64, 5)};
        const std::string tWad = Wad(Join(tLumps, BinaryRoom("E1M1", "")));
        const std::string tText = Activate(tWad);
        ASSERT_TRUE(mFile->IsLevelActive());
        const uint64_t tWritten = cxPlacementTexels * static_cast<uint64_t>(tPlacements);
        const bool tFits = tWritten <= BudgetFor(tWad.size());
        EXPECT_EQ(tFits, tPlacements == 1000);
        EXPECT_EQ(mFile->GetWallTexture("WALL1") != nullptr, tFits);
        EXPECT_EQ(mFile->GetTexelsPlaced(), tFits ? tWritten : 0u);
        // The patch itself is still decoded once; a refused texture makes no canvas.
        EXPECT_EQ(mFile->GetTexelBytesMade(), cxRoomFlats + 256 * 64 * 4 + (tFits ? 64 * 64 * 4 : 0));
        const std::string tLine = "WADFile:ComposeWallTexture - Error, texture WALL1 of TEXTURE1 places 10000 patches writing " +
                                  std::to_string(tWritten) + " texels, past the activation's budget of " +
                                  std::to_string(BudgetFor(tWad.size())) + ".\n";
        EXPECT_EQ(CountLines(tText, "Error"), tFits ? 0 : 1) << tText;
        EXPECT_EQ(tText.find(tLine) != std::string::npos, !tFits) << tText;
        EXPECT_EQ(mFile->GetWalls().size(), 4u);
    }
}

// Every offset of a definition lump may name one body: 12,500 offsets to one
// definition of 5,000 placements took 718 MB, each offset's placements copied. An
// offset repeating or overlapping a definition already read is refused and nothing
// of it is copied; the definitions named are read only when a texture needs them.
TEST_F(WADActivationBudget, DefinitionOffsetsRepeatingADefinitionAreRefused)
{
    // One definition of 50 placements, then 999 more offsets to it and one into its
    // placements: 22 + 50 x 10 bytes from the first offset.
    const std::string tOne = Textures({{"WALL1", 16, 16, std::vector<PatchUse>(50, PatchUse{0, 0, 0})}});
    Bytes tLump;
    tLump.U32(1001);
    const uint32_t tBody = 4 + 4 * 1001;
    for (int i = 0; i < 1000; i++) tLump.U32(tBody);
    tLump.U32(tBody + 22 + 10 * 7);
    tLump.Text(tOne.substr(8));
    WAD_Directory_Entry tEntry;
    const std::string tBytes = tLump.Str();
    tEntry.mSize = static_cast<uint32_t>(tBytes.size());
    tEntry.mData.reset(new uint8_t[tBytes.size()]);
    memcpy(tEntry.mData.get(), tBytes.data(), tBytes.size());
    int tRefused = -1;
    EXPECT_EQ(WADFile::IndexTextureDefinitions(&tEntry, tRefused), std::vector<uint32_t>{tBody});
    EXPECT_EQ(tRefused, 1000);
    const std::vector<WAD_Texture_Definition> tRead = WADFile::ReadTextureDefinitions(&tEntry);
    ASSERT_EQ(tRead.size(), 1u);
    EXPECT_EQ(tRead[0].mPatches.size(), 50u);

    // Definitions laid side by side are all read, whatever the order of their offsets.
    const std::string tTwo = Textures({{"FIRST", 8, 8, {{0, 0, 0}}}, {"SECOND", 8, 8, {{0, 0, 0}}}});
    std::string tSwapped = tTwo;
    std::swap_ranges(tSwapped.begin() + 4, tSwapped.begin() + 8, tSwapped.begin() + 8);
    tEntry.mSize = static_cast<uint32_t>(tSwapped.size());
    tEntry.mData.reset(new uint8_t[tSwapped.size()]);
    memcpy(tEntry.mData.get(), tSwapped.data(), tSwapped.size());
    EXPECT_EQ(WADFile::IndexTextureDefinitions(&tEntry, tRefused), (std::vector<uint32_t>{44, 12}));
    EXPECT_EQ(tRefused, 0);

    // At activation the texture is composed from the one definition, and the refused
    // offsets are told in one line.
    std::vector<Lump> tLumps = TextureSet();
    tLumps[2] = {"TEXTURE1", tBytes};
    const std::string tText = Activate(Wad(Join(tLumps, BinaryRoom("E1M1", ""))));
    ASSERT_TRUE(mFile->IsLevelActive());
    EXPECT_NE(mFile->GetWallTexture("WALL1"), nullptr);
    EXPECT_NE(tText.find("[Load Walls] Warning, 1000 definition offsets of TEXTURE1 repeat or overlap another definition or "
                         "run past the lump; they were left out.\n"),
              std::string::npos)
        << tText;
    EXPECT_EQ(CountLines(tText, "definition offsets"), 1) << tText;
}

// Each message about a map's content goes through the one limited reporter of the
// reading and activation: at most 20 lines, then one line counting the rest. Five
// messages used to be printed once per thing, linedef, outline or merged lump.
TEST_F(WADActivationBudget, EveryMessageAboutTheMapKeepsToTheLineLimit)
{
    // 25 sectors naming flats the file lacks, bounding nothing: 20 lines and 5 held
    // back. The missing TEXTURE2 of these maps is one more line, held back after them.
    std::string tMissingFlats;
    for (int i = 0; i < 25; i++) tMissingFlats += Sector(0, 128, "F" + std::to_string(i), "CEIL1", 200, 0, 0);
    const auto tRoomAfterMissingFlats = [&](const std::string& pThings) {
        std::vector<Lump> tRoom = BinaryRoom("E1M1", pThings);
        tRoom[8].mData += tMissingFlats;
        return tRoom;
    };
    std::string tThings;
    for (int i = 0; i < 3; i++) tThings += Thing(32 + i, 32, 0, 2014);
    std::string tBrokenThings;
    for (int i = 0; i < 3; i++) tBrokenThings += Thing(32 + i, 32, 0, 34);
    std::string tBroken = SolidPicture(4, 4, 2);
    tBroken.pop_back();

    // 25 rooms whose floor flat is missing: one line from the flats, one for TEXTURE2,
    // then one per outline.
    std::vector<Lump> tRooms = BinaryRoom("E1M1", "");
    std::string tVertices, tLines, tSides, tSectors;
    for (int r = 0; r < 25; r++) {
        const int tX = r * 256;
        tVertices += Vertex(tX, 0) + Vertex(tX + 128, 0) + Vertex(tX + 128, 128) + Vertex(tX, 128);
        for (int i = 0; i < 4; i++) {
            tLines += Linedef(r * 4 + i, r * 4 + (i + 1) % 4, 0, r * 4 + i, -1);
            tSides += Sidedef(0, 0, "-", "-", "WALL1", r);
        }
        tSectors += Sector(0, 128, "NOFLAT", "CEIL1", 200, 0, 0);
    }
    tRooms[2].mData = tLines;
    tRooms[3].mData = tSides;
    tRooms[4].mData = tVertices;
    tRooms[8].mData = tSectors;

    std::string tUnknownKeys;
    for (int i = 0; i < 30; i++) tUnknownKeys += "linedef\n{\ncomment = " + std::to_string(i) + ";\n}\n";

    struct Case
    {
        const char* mLabel;
        std::vector<std::string> mFiles;
        const char* mMessage;
        int mShown;
        int mHeldBack;
    };
    const Case cxCases[] = {
        {"a missing sprite",
         {Wad(Join(TextureSet(), tRoomAfterMissingFlats(tThings)))},
         "could not find lump BON1A0",
         0,
         7},
        {"a refused sprite",
         {Wad(Join(Join(TextureSet(), {{"CANDA0", tBroken}}), tRoomAfterMissingFlats(tBrokenThings)))},
         "of picture CANDA0 runs past the end of its lump",
         0,
         7},
        {"a missing flat of every outline", {Wad(Join(TextureSet(), tRooms))}, "Warning: Flat NOFLAT was not found!", 18, 7},
        {"unknown linedef keys",
         {Wad(Join(TextureSet(), {{"E1M1", ""}, {"TEXTMAP", UdmfRoom(tUnknownKeys)}, {"ENDMAP", ""}}))},
         "Warning, unknown property comment",
         20,
         11},
        {"merged text maps",
         {Wad(Join(TextureSet(), BinaryRoom("E1M1", ""))),
          Wad({{"E1M1", ""}, {"TEXTMAP", UdmfRoom()}, {"TEXTMAP", UdmfRoom()}, {"TEXTMAP", UdmfRoom()}, {"ENDMAP", ""}})},
         "--> This level went from WAD to UDMF.",
         1,
         0},
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mLabel);
        Load(rCase.mFiles);
        ktest::StderrCapture tErrors;
        mFile->BeginLevel(0);
        const std::string tText = tErrors.Stop();
        ASSERT_TRUE(mFile->IsLevelActive());
        EXPECT_EQ(CountLines(tText, rCase.mMessage), rCase.mShown) << tText;
        const std::string tCount = "Warning: " + std::to_string(rCase.mHeldBack) +
                                   " more lines about missing or refused names, pictures and lumps were not listed.\n";
        EXPECT_EQ(CountLines(tText, "were not listed"), rCase.mHeldBack > 0 ? 1 : 0) << tText;
        if (rCase.mHeldBack > 0) {
            EXPECT_NE(tText.find(tCount), std::string::npos) << tText;
        }
    }
}

// The sample world fits the allowance, and each of its composed textures holds
// exactly what walking its patch lumps onto the canvas draws, up in GL as well.
TEST_F(WADActivationBudget, TheSampleWorldComposesWhatItsLumpsDraw)
{
    Load({});
    mFile->ParseFile((std::string(KESTREL_FIXTURE_DIR) + "/../bin/Data/FirstPerson/SampleWorld.wad").c_str());
    ASSERT_TRUE(mFile->IsFileLoaded());
    for (int tSlot : {0, 1}) {
        SCOPED_TRACE(tSlot);
        ktest::StderrCapture tErrors;
        mFile->BeginLevel(tSlot);
        const std::string tText = tErrors.Stop();
        EXPECT_EQ(tText.find("Warning"), std::string::npos) << tText;
        EXPECT_EQ(tText.find("Error"), std::string::npos) << tText;
        ASSERT_TRUE(mFile->IsLevelActive());
        EXPECT_GT(mFile->GetTexelBytesMade(), 0u);
        EXPECT_LT(mFile->GetTexelBytesMade(), WADFile::cxBudgetAllowance / 8);

        const std::vector<WAD_Texture_Definition> tDefinitions = WADFile::ReadTextureDefinitions(mFile->FindLump("TEXTURE1"));
        ASSERT_FALSE(mFile->GetWallTextures().empty());
        for (const WAD_Texture& rTexture : mFile->GetWallTextures()) {
            const WAD_Texture_Definition* rDefinition = nullptr;
            for (const WAD_Texture_Definition& rCandidate : tDefinitions) {
                if (CompareEight(rCandidate.mName, rTexture.mName)) rDefinition = &rCandidate;
            }
            ASSERT_NE(rDefinition, nullptr) << rTexture.mName;
            const int tWidth = rDefinition->mWidth;
            const int tHeight = rDefinition->mHeight;
            std::vector<uint8_t> tWalked(static_cast<size_t>(tWidth) * tHeight * 4, 255);
            for (size_t i = 3; i < tWalked.size(); i += 4) tWalked[i] = 0;
            for (const WAD_Texture_Patch& rPatch : rDefinition->mPatches) {
                const WAD_Directory_Entry* rLump = mFile->FindLumpNonFlat(mFile->GetPatchNames()[rPatch.mPatchIndex].c_str());
                ASSERT_NE(rLump, nullptr);
                mFile->DrawPictureOnto(rLump, tWalked, tWidth, tHeight, rPatch.mOriginX, rPatch.mOriginY);
            }
            EXPECT_EQ(mFile->ComposeWallTexture(*rDefinition), tWalked) << rTexture.mName;
            ASSERT_NE(rTexture.mTexture, nullptr);
            std::vector<uint8_t> tUploaded(tWalked.size());
            glBindTexture(GL_TEXTURE_2D, rTexture.mTexture->GetGLTextureHandle());
            glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, tUploaded.data());
            glBindTexture(GL_TEXTURE_2D, 0);
            EXPECT_EQ(tUploaded, tWalked) << rTexture.mName;
        }
    }
}

} // namespace
