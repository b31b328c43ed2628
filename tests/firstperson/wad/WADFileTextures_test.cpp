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
    // The red and green channels mirror each other, so a wrong index shows in both; index 5, for
    // example, gives (5, 250, 7, 255).
    return {pIndex, 255 - pIndex, 7, 255};
}

// A texel no patch has drawn is white with zero alpha. The tests compare all four channels, so the
// colour below the zero alpha matters as much as the alpha itself.
constexpr std::array<int, 4> cxClear = {255, 255, 255, 0};

// Fixture for the texture tests. LoadWithPalette makes a file ready for direct calls to
// ComposeWallTexture and DecodeSprite, without a texture definition lump, and At picks single
// texels out of the canvases that come back. Tests that want the whole path through the lumps call
// Load and BeginLevel themselves.
class WADTextures : public WADTest
{
protected:
    // A file with the test palette and the lumps given, palette loaded, patch names read.
    WADFile* LoadWithPalette(const std::vector<Lump>& pLumps)
    {
        // The palette lump goes first and an empty E1M1 room last, because SetLevelPointers and
        // ActivateLevel below need a level 0 to work on.
        WADFile* rFile = Load({Wad(Join(Join({{"PLAYPAL", Palette()}}, pLumps), BinaryRoom("E1M1", "")))});
        rFile->LoadPatchNames();
        rFile->SetLevelPointers(0);
        // The capture swallows what activation prints, so the test's own captures start clean. It
        // ends with this method.
        ktest::StderrCapture tQuiet;
        // Activation is what loads the palette. Without it the colours stay white and the Texel
        // comparisons fail.
        rFile->ActivateLevel(0);
        return rFile;
    }
    // Reads one RGBA texel from a canvas stored bottom row first. It does no range check, so
    // callers should know the canvas size before they ask.
    static std::array<int, 4> At(const std::vector<uint8_t>& pCanvas, int pWidth, int pX, int pRowFromBottom)
    {
        // For a width of 16, x 7 in row 15 starts at byte (15 * 16 + 7) * 4 = 988. The cast comes
        // first so the product is worked out in size_t.
        const size_t tAt = (static_cast<size_t>(pRowFromBottom) * pWidth + pX) * 4;
        return {pCanvas[tAt], pCanvas[tAt + 1], pCanvas[tAt + 2], pCanvas[tAt + 3]};
    }
};

// A 16 x 16 picture whose column c holds index c + 16 in every row.
std::string ColumnPicture()
{
    std::vector<std::vector<Post>> tColumns;
    // One post per column, starting at row 0 and 16 pixels long. As all rows of a column are
    // alike, a wrong index in a test points at a horizontal shift, not a vertical one.
    for (int c = 0; c < 16; c++) tColumns.push_back({{0, std::string(16, static_cast<char>(c + 16))}});
    return Picture(16, 16, tColumns);
}

// A picture of w x h whose columns all point at one shared end marker: the smallest
// lump that can claim that size (8 + 4w + 1 bytes).
std::string EmptyPicture(int pWidth, int pHeight)
{
    Bytes tOut;
    // The calls nest, so the innermost writes first: width, height, then two zero offsets, 8 bytes
    // in all.
    I16(I16(I16(I16(tOut, pWidth), pHeight), 0), 0);
    // Each column offset names the byte just after the table. For a width of 1 that is 8 + 4 = 12,
    // which makes the lump 13 bytes long.
    for (int c = 0; c < pWidth; c++) tOut.U32(8 + 4 * static_cast<uint32_t>(pWidth));
    // 255 in the place of a post's top row ends a column, so these columns are valid and draw
    // nothing.
    tOut.U8(255);
    return tOut.Str();
}

// Checks placement in both directions with hand-made definitions: a patch pushed off the left
// edge, a post that starts below the top row, and two patches that overlap.
TEST_F(WADTextures, PatchesAreDrawnAtTheirOriginsBottomRowFirst)
{
    WADFile* rFile = LoadWithPalette({{"PNAMES", PatchNames({"COLS", "POSTS"})},
                                      {"COLS", ColumnPicture()},
                                      // One column: rows 1 and 2 from the top hold 40 and 41.
                                      {"POSTS", Picture(1, 4, {{{1, "\x28\x29"}}})}});
    WAD_Texture_Definition tShifted;
    tShifted.mWidth = 16;
    tShifted.mHeight = 16;
    // The first three values are origin x, origin y and the index into PNAMES. With origin -8 the
    // patch's column 8 lands on x 0 and shows 8 + 16 = 24, column 15 lands on x 7 and shows 31,
    // and x 8 onwards stays clear.
    tShifted.mPatches.push_back({-8, 0, 0, 0, 0});
    const std::vector<uint8_t> tCanvas = rFile->ComposeWallTexture(tShifted);
    // The size is asserted, not just expected, because At would otherwise read outside the vector.
    ASSERT_EQ(tCanvas.size(), 16u * 16u * 4u);
    EXPECT_EQ(At(tCanvas, 16, 0, 0), Texel(24));
    EXPECT_EQ(At(tCanvas, 16, 7, 15), Texel(31));
    EXPECT_EQ(At(tCanvas, 16, 8, 0), cxClear);
    EXPECT_EQ(At(tCanvas, 16, 15, 15), cxClear);

    WAD_Texture_Definition tPosts;
    tPosts.mWidth = 2;
    tPosts.mHeight = 4;
    // Patch index 1 is POSTS, placed at x 1. The canvas has 4 rows, so row 1 from the top is row 4
    // - 1 - 1 = 2 from the bottom: 40 is found there and 41 in row 1 below it.
    tPosts.mPatches.push_back({1, 0, 1, 0, 0});
    const std::vector<uint8_t> tSmall = rFile->ComposeWallTexture(tPosts);
    EXPECT_EQ(At(tSmall, 2, 1, 3), cxClear);
    EXPECT_EQ(At(tSmall, 2, 1, 2), Texel(40));
    EXPECT_EQ(At(tSmall, 2, 1, 1), Texel(41));
    EXPECT_EQ(At(tSmall, 2, 1, 0), cxClear);
    EXPECT_EQ(At(tSmall, 2, 0, 2), cxClear);

    // Later patches draw over earlier ones; an origin y moves the patch down.
    tPosts.mPatches.push_back({1, 1, 1, 0, 0});
    // The second copy sits one row lower, so its 40 covers the 41 of the first copy in row 1, and
    // its 41 falls in the bottom row, which was clear before.
    const std::vector<uint8_t> tOver = rFile->ComposeWallTexture(tPosts);
    EXPECT_EQ(At(tOver, 2, 1, 1), Texel(40));
    EXPECT_EQ(At(tOver, 2, 1, 0), Texel(41));
}

// A patch that can't be drawn must not cost the texture: the canvas is still made and stays clear.
// A definition without a positive size gives no canvas and no bitmap at all.
TEST_F(WADTextures, PatchesOutsideTheNamesOrWithoutPictureAreSkipped)
{
    WADFile* rFile = LoadWithPalette({{"PNAMES", PatchNames({"COLS", "NOPIC"})}, {"COLS", ColumnPicture()}});
    // PNAMES has two names, so 2 is the first index past the end and -1 lies before the start.
    // Index 1 is in range, but its name NOPIC has no lump in the file.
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
    // Zero and negative sides both give an empty canvas, and UploadWallTexture turns that into a
    // null bitmap.
    for (int tSide : {0, -3}) {
        WAD_Texture_Definition tEmpty;
        tEmpty.mWidth = static_cast<int16_t>(tSide);
        tEmpty.mHeight = 4;
        EXPECT_TRUE(rFile->ComposeWallTexture(tEmpty).empty());
        EXPECT_EQ(rFile->UploadWallTexture(&tEmpty), nullptr);
    }
    EXPECT_EQ(rFile->UploadWallTexture(nullptr), nullptr);
}

// Runs the same broken pictures through the wall path and the sprite path, which must print the
// same complaint under their own method names. Afterwards it calls CheckPicture directly on
// pictures that look odd but are valid.
TEST_F(WADTextures, PicturesThatDoNotFitTheirLumpAreRefused)
{
    // Two columns of 2 and 3 pixels, spoilt one way each.
    const std::string tGood = Picture(2, 4, {{{0, "\x30\x31"}}, {{0, "\x32\x33\x34"}}});
    // The lump has 8 bytes of header, 8 of column offsets, 7 for the first column and 8 for the
    // second, 31 in all. The second column's post therefore starts at byte 31 - 8 = 23.
    const size_t tSecondPost = tGood.size() - 8;
    std::string tCut = tGood;
    // The post now claims 9 pixels, and the cut leaves its top, length and padding bytes with only
    // 2 pixels behind them.
    tCut[tSecondPost + 1] = 9;
    tCut.resize(tSecondPost + 5);
    std::string tUnended = tGood;
    // Drops the 255 that ends the second column. Its pixels are all there, but a reader looking
    // for the next post would walk off the lump.
    tUnended.pop_back();
    std::string tFar = tGood;
    // Bytes 12 to 15 hold the offset of column 1, low byte first. 0xE8 and 0x03 make 1000, far
    // behind the 31 bytes of the lump.
    tFar[12] = static_cast<char>(0xE8);
    tFar[13] = 0x03;
    std::string tBehind = tGood;
    // An offset of 0xFFFFFFFF. Adding even 1 to it in 32 bits wraps round to 0, so a bounds check
    // built on such a sum would let it through.
    tBehind[12] = tBehind[13] = tBehind[14] = tBehind[15] = static_cast<char>(0xFF);
    std::string tWide = tGood;
    // Only the width changes. A table for 100 columns would need 8 + 4 * 100 = 408 bytes.
    tWide[0] = 100;
    struct Case
    {
        const char* mName;
        std::string mBytes;
        const char* mMessage;
    };
    const std::vector<Case> cxCases = {
        {"CUT", tCut, "column 1 of picture CUT runs past the end of its lump.\n"},
        {"UNENDED", tUnended, "column 1 of picture UNENDED runs past the end of its lump.\n"},
        {"FAR", tFar, "column 1 of picture FAR runs past the end of its lump.\n"},
        {"BEHIND", tBehind, "column 1 of picture BEHIND runs past the end of its lump.\n"},
        {"WIDE", tWide, "picture WIDE claims 100 columns, more than its lump of 31 bytes can list.\n"},
        {"TINY", std::string("\x01\x00\x01", 3), "picture TINY is shorter than a picture's header.\n"},
    };
    // The names must stand in the same order as cxCases, because the loop below uses the case
    // number as the patch index.
    std::vector<Lump> tLumps = {{"PNAMES", PatchNames({"CUT", "UNENDED", "FAR", "BEHIND", "WIDE", "TINY"})}};
    for (const Case& rCase : cxCases) tLumps.push_back({rCase.mName, rCase.mBytes});
    WADFile* rFile = LoadWithPalette(tLumps);
    for (size_t i = 0; i < cxCases.size(); i++) {
        const Case& rCase = cxCases[i];
        WAD_Texture_Definition tDefinition;
        // All the patches are refused here, so they reach nothing. The 3 x 4 texture is still
        // composed because it is well below the 256 texels a side that need no patch behind them.
        tDefinition.mWidth = 3;
        tDefinition.mHeight = 4;
        tDefinition.mPatches.push_back({0, 0, static_cast<int16_t>(i), 0, 0});
        ktest::StderrCapture tErrors;
        const std::vector<uint8_t> tCanvas = rFile->ComposeWallTexture(tDefinition);
        // The comparison is exact, so a second line or a repeated one would fail too. The capture
        // stays open for the DecodeSprite and LoadSprite calls further down.
        EXPECT_EQ(tErrors.Text(), std::string("WADFile:ComposeWallTexture - Error, ") + rCase.mMessage);
        ASSERT_EQ(tCanvas.size(), 3u * 4u * 4u) << rCase.mName << ": the texture stays, without the patch";
        EXPECT_EQ(At(tCanvas, 3, 0, 3), cxClear) << rCase.mName;

        const WAD_Directory_Entry* rLump = rFile->FindLumpNonFlat(rCase.mName);
        ASSERT_NE(rLump, nullptr);
        // The start value of -1 shows that a refused picture really writes its width as 0 and
        // doesn't just leave it alone.
        int tWidth = -1, tHeight = -1;
        EXPECT_TRUE(rFile->DecodeSprite(rLump, tWidth, tHeight).empty()) << rCase.mName;
        EXPECT_EQ(tWidth, 0);
        EXPECT_EQ(rFile->LoadSprite(rLump), nullptr);
        // A search instead of an exact match, since the text may also hold the earlier compose
        // error and the line LoadSprite prints for the same lump.
        EXPECT_NE(tErrors.Stop().find(std::string("WADFile:DecodeSprite - Error, ") + rCase.mMessage), std::string::npos);
    }
    // Columns sharing one post are fine.
    std::string tShared = tGood;
    // Copies the offset of column 0 over that of column 1. Both columns now read the same post,
    // and the bytes of the second are left unused.
    std::copy(tShared.begin() + 8, tShared.begin() + 12, tShared.begin() + 12);
    WAD_Directory_Entry tEntry;
    tEntry.mSize = static_cast<uint32_t>(tShared.size());
    tEntry.mData.reset(new uint8_t[tShared.size()]);
    std::copy(tShared.begin(), tShared.end(), tEntry.mData.get());
    EXPECT_TRUE(WADFile::CheckPicture(&tEntry, "test"));
    // A picture may claim any size its column table lists, whatever its bytes: what
    // its canvas costs is the activation budget's matter.
    for (const std::string& rSmall : {EmptyPicture(256, 256), EmptyPicture(1, 32767), EmptyPicture(300, 300)}) {
        // These three lumps are only 1033, 13 and 1209 bytes long, while the canvases they claim
        // hold 65,536, 32,767 and 90,000 texels.
        tEntry.mSize = static_cast<uint32_t>(rSmall.size());
        tEntry.mData.reset(new uint8_t[rSmall.size()]);
        std::copy(rSmall.begin(), rSmall.end(), tEntry.mData.get());
        EXPECT_TRUE(WADFile::CheckPicture(&tEntry, "test")) << rSmall.size();
    }
}

// A picture or a texture definition that claims a size its lumps cannot list, reach
// or pay for from the activation's budget is refused before its canvas is made:
// level activation stays quick and says which.
TEST_F(WADTextures, ClaimedSizesTheLumpsCannotBackAreRefusedAtActivation)
{
    // A picture header with nothing after it, 8 bytes long. A side of 8192 alone would need 8 + 4
    // * 8192 = 32,776 bytes for its column table.
    const auto tClaim = [](int pSide) {
        Bytes tOut;
        I16(I16(I16(I16(tOut, pSide), pSide), 0), 0);
        return tOut.Str();
    };
    std::vector<Lump> tUnpatched = TextureSet();
    // Entry 2 of TextureSet is its TEXTURE1 lump. WALL1 keeps its name, so the room still asks for
    // it, but it now has a huge size and no patches.
    tUnpatched[2] = {"TEXTURE1", Textures({{"WALL1", 8192, 8192, {}}})};
    // A 13-byte 1 x 1 patch placed in the last texel of a huge texture: its origin
    // makes the reach, but its bytes cannot back the canvas.
    const auto tCornerPatch = [](int pSide) {
        // The patch sits at pSide - 1 and is 1 wide, so the reach is exactly pSide and the reach
        // check passes. That leaves the budget as the only ground for refusal.
        std::vector<Lump> tLumps = TextureSet();
        tLumps[1] = {"PNAMES", PatchNames({"PATCH1", "DOT"})};
        tLumps[2] = {"TEXTURE1", Textures({{"WALL1", pSide, pSide, {{pSide - 1, pSide - 1, 1}}}})};
        tLumps.push_back({"DOT", EmptyPicture(1, 1)});
        return tLumps;
    };
    struct Case
    {
        std::vector<Lump> mLumps;
        std::string mMessage;
        bool mWallRefused;
    };
    // The sprite cases place a thing of type 2014, which shows BON1A0, and leave WALL1 usable. The
    // budget messages are cut off before the number, so the test doesn't depend on how large the
    // budget is.
    const Case cxCases[] = {
        {Join(Join(TextureSet(), {{"BON1A0", tClaim(8192)}}), BinaryRoom("E1M1", Thing(64, 64, 0, 2014))),
         "WADFile:DecodeSprite - Error, picture BON1A0 claims 8192 columns, more than its lump of 8 bytes can list.\n", false},
        {Join(Join(TextureSet(), {{"BON1A0", tClaim(16384)}}), BinaryRoom("E1M1", Thing(64, 64, 0, 2014))),
         "WADFile:DecodeSprite - Error, picture BON1A0 claims 16384 columns, more than its lump of 8 bytes can list.\n", false},
        {Join(tUnpatched, BinaryRoom("E1M1", "")),
         "WADFile:ComposeWallTexture - Error, texture WALL1 of TEXTURE1 is 8192 x 8192, but its patches reach only 0 x 0.\n", true},
        // A 32 KB sprite whose 8192 columns share one end byte claims an 8192 x 8192 canvas.
        {Join(Join(TextureSet(), {{"BON1A0", EmptyPicture(8192, 8192)}}), BinaryRoom("E1M1", Thing(64, 64, 0, 2014))),
         "WADFile:DecodeSprite - Error, picture BON1A0 is 8192 x 8192, past the activation's budget of ", false},
        {Join(tCornerPatch(16384), BinaryRoom("E1M1", "")),
         "WADFile:ComposeWallTexture - Error, texture WALL1 is 16384 x 16384, past the activation's budget of ", true},
        {Join(tCornerPatch(8192), BinaryRoom("E1M1", "")),
         "WADFile:ComposeWallTexture - Error, texture WALL1 is 8192 x 8192, past the activation's budget of ", true},
    };
    for (const Case& rCase : cxCases) {
        WADFile* rFile = Load({Wad(rCase.mLumps)});
        ktest::StderrCapture tErrors;
        // BeginLevel runs the full activation, so the refusals are reached the way a real level
        // reaches them.
        rFile->BeginLevel(0);
        const std::string tText = tErrors.Stop();
        // A refused picture or texture must not stop the level; it only leaves the user of that
        // name without a bitmap.
        ASSERT_TRUE(rFile->IsLevelActive());
        EXPECT_NE(tText.find(rCase.mMessage), std::string::npos) << tText;
        EXPECT_EQ(rFile->GetWallTexture("WALL1") == nullptr, rCase.mWallRefused) << rCase.mMessage;
        // In the wall cases the room has no things, so this loop has nothing to check there.
        for (const WAD_WorldSprite& rSprite : rFile->GetWorldSprites()) EXPECT_EQ(rSprite.rTexture, nullptr);
    }
}

// A texture may be larger than its patches reach, up to the power of two above
// that reach or 256, whichever is larger; beyond that it is refused.
TEST_F(WADTextures, ATextureMayReachPastItsPatchesOnlyToItsWrappingSize)
{
    WADFile* rFile = LoadWithPalette({{"PNAMES", PatchNames({"COLS"})}, {"COLS", ColumnPicture()}});
    struct Case
    {
        int mWidth, mHeight, mOriginX;
        bool mComposed;
    };
    // The patch is 16 wide. At origin 0 it reaches 16, so the floor of 256 applies and 257 is
    // refused, in width and height alike. At origin 250 it reaches 266, so 512 is allowed and 513
    // is not. At origin 1000 it reaches 1016, which allows 1024.
    const Case cxCases[] = {
        {256, 256, 0, true}, {257, 16, 0, false}, {16, 257, 0, false},
        {512, 16, 250, true}, {513, 16, 250, false}, {1024, 16, 1000, true},
    };
    for (const Case& rCase : cxCases) {
        WAD_Texture_Definition tDefinition;
        // Five bytes, so the terminating zero is copied along with the four letters.
        memcpy(tDefinition.mName, "WIDE", 5);
        tDefinition.mWidth = static_cast<int16_t>(rCase.mWidth);
        tDefinition.mHeight = static_cast<int16_t>(rCase.mHeight);
        tDefinition.mPatches.push_back({static_cast<int16_t>(rCase.mOriginX), 0, 0, 0, 0});
        ktest::StderrCapture tErrors;
        const bool tComposed = !rFile->ComposeWallTexture(tDefinition).empty();
        const std::string tText = tErrors.Stop();
        EXPECT_EQ(tComposed, rCase.mComposed) << rCase.mWidth << " x " << rCase.mHeight << " at " << rCase.mOriginX;
        // Ties the message to the result: it must be there when the texture is refused and absent
        // when it is composed.
        EXPECT_EQ(tText.find("Error, texture WIDE of its definition lump is") == std::string::npos, tComposed) << tText;
    }
}

// A texture costs its texels from the activation's budget whatever the bytes of its
// patches: one small patch at a far corner is composed while the budget lasts, and a
// texture larger than the budget is refused whatever its patches.
TEST_F(WADTextures, ATextureCostsTheBudgetNotItsPatchesBytes)
{
    WADFile* rFile = LoadWithPalette({{"PNAMES", PatchNames({"COLS"})}, {"COLS", ColumnPicture()}});
    // 8 bytes of header, 16 offsets of 4 bytes and 16 columns of 21 bytes: 8 + 64 + 336 = 408.
    // Each column is a post with 4 bytes around its 16 pixels, plus the end marker.
    ASSERT_EQ(rFile->FindLumpNonFlat("COLS")->mSize, 408u);
    struct Case
    {
        int mWidth, mHeight;
        std::vector<std::array<int, 2>> mOrigins;
        bool mComposed;
    };
    std::vector<std::array<int, 2>> tTiles;
    // 32 x 32 origins, 1024 patches that cover the 512 x 512 canvas without gap or overlap.
    for (int y = 0; y < 512; y += 16) {
        for (int x = 0; x < 512; x += 16) tTiles.push_back({x, y});
    }
    // Each lone patch touches the far corner (240 + 16 = 256, 8176 + 16 = 8192), so no case fails
    // on reach. The cases run in order on one activation: the first four ask for 720,896 texels
    // together, the last for 67,108,864 on its own.
    const Case cxCases[] = {
        {256, 256, {{240, 240}}, true},
        {1024, 128, {{1008, 112}}, true},
        {512, 512, {{496, 496}}, true},
        {512, 512, tTiles, true},
        {8192, 8192, {{8176, 8176}}, false},
    };
    for (const Case& rCase : cxCases) {
        WAD_Texture_Definition tDefinition;
        memcpy(tDefinition.mName, "BIG", 4);
        tDefinition.mWidth = static_cast<int16_t>(rCase.mWidth);
        tDefinition.mHeight = static_cast<int16_t>(rCase.mHeight);
        for (const auto& rOrigin : rCase.mOrigins) {
            tDefinition.mPatches.push_back({static_cast<int16_t>(rOrigin[0]), static_cast<int16_t>(rOrigin[1]), 0, 0, 0});
        }
        ktest::StderrCapture tErrors;
        const bool tComposed = !rFile->ComposeWallTexture(tDefinition).empty();
        const std::string tText = tErrors.Stop();
        EXPECT_EQ(tComposed, rCase.mComposed) << rCase.mWidth << " x " << rCase.mHeight << ", " << rCase.mOrigins.size();
        if (!rCase.mComposed) {
            // rfind with position 0 matches only at the start of the text, so the budget error has
            // to be the first thing printed.
            EXPECT_EQ(tText.rfind("WADFile:ComposeWallTexture - Error, texture BIG is " + std::to_string(rCase.mWidth) + " x " +
                                      std::to_string(rCase.mHeight) + ", past the activation's budget of ",
                                  0),
                      0u)
                << tText;
        } else {
            EXPECT_EQ(tText, "");
        }
    }
}

// Feeds the readers of TEXTURE1 and PNAMES lumps that are cut short or lie about their counts.
// What is whole before the damage must still be read, and nothing may be read behind the end.
TEST_F(WADTextures, DefinitionAndNameLumpsStayInsideThemselves)
{
    // The layout the cuts below rely on: a 4-byte count, two 4-byte offsets, then FIRST at byte 12
    // with a 22-byte header and two patches of 10 bytes each.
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
    // Byte 8 is the low byte of the second offset. It becomes at least 127, while the lump is only
    // 76 bytes long.
    tOffsetPast[8] = 0x7f;
    std::string tCountHuge = tDefinitions;
    // The count becomes 0x7FFFFFFF. Four times that no longer fits in 32 bits, so the reader must
    // stop at the lump's end and not trust a product of the count.
    tCountHuge[0] = '\xff';
    tCountHuge[1] = '\xff';
    tCountHuge[2] = '\xff';
    tCountHuge[3] = '\x7f';
    // The 15 bytes kept after the first header hold one whole patch and half of the next, so one
    // patch survives. With 21 bytes the header itself is one short and the texture is dropped.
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
        // With the huge count, the bytes of the definitions are taken for offsets too and may
        // yield further entries, so only a lower bound on the number can be asserted.
        if (rCase.mOnlyFirst) ASSERT_GE(tRead.size(), rCase.mNames.size());
        else ASSERT_EQ(tRead.size(), rCase.mNames.size());
        for (size_t i = 0; i < rCase.mNames.size(); i++) {
            EXPECT_STREQ(tRead[i].mName, rCase.mNames[i].c_str());
            EXPECT_EQ(tRead[i].mPatches.size(), rCase.mPatches[i]);
        }
    }

    std::string tNames = PatchNames({"ONE", "TWO", "THREE"});
    std::string tNegative = tNames;
    // Sets the top bit of the count, which makes it negative as a signed number. No names may be
    // read then.
    tNegative[3] = '\x80';
    const struct
    {
        std::string mBytes;
        // The second case keeps 27 bytes: the count, two whole names of 8 bytes and 7 bytes of the
        // third, which is therefore dropped. Two bytes are too few even for the count.
        size_t mCount;
    } tNameCases[] = {{tNames, 3}, {tNames.substr(0, 4 + 8 * 2 + 7), 2}, {tNegative, 0}, {tNames.substr(0, 2), 0}};
    for (const auto& rCase : tNameCases) {
        WADFile* rFile = Load({Wad({{"PNAMES", rCase.mBytes}})});
        rFile->LoadPatchNames();
        EXPECT_EQ(rFile->GetPatchNames().size(), rCase.mCount);
    }
}

// Follows one full activation through TextureSet and a room with a sky, then checks what was
// loaded, how names are looked up and how flats and walls share one run of indexes.
TEST_F(WADTextures, ActivationLoadsTheFlatsAndWallsTheLevelUses)
{
    WADFile tUnloaded;
    // With no sky loaded, a null texture counts as sky. Once a level has its sky this turns false,
    // as checked further down.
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
    // The sky is the very bitmap of the F_SKY1 flat and not a copy, so IsSkyTexture can be
    // answered by comparing pointers.
    EXPECT_EQ(rFile->GetSkyTexture(), rFile->GetFlats()[1].mTexture);
    // The lower-case name finds the flat stored as F_SKY1, so the lookup ignores case.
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
    // glGetTexImage writes the whole texture level, so the buffer must hold all of it: 16 x 16 for
    // the wall, 64 x 64 for the flat.
    std::vector<uint8_t> tPixels(16 * 16 * 4);
    glBindTexture(GL_TEXTURE_2D, rWall->GetGLTextureHandle());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, tPixels.data());
    EXPECT_EQ((std::array<int, 4>{tPixels[0], tPixels[1], tPixels[2], tPixels[3]}), Texel(5));
    std::vector<uint8_t> tFlat(64 * 64 * 4);
    glBindTexture(GL_TEXTURE_2D, rFloor->GetGLTextureHandle());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, tFlat.data());
    // Texel 100 of a 64-wide flat is x 36 in row 1, away from the edges.
    EXPECT_EQ((std::array<int, 4>{tFlat[4 * 100], tFlat[4 * 100 + 1], tFlat[4 * 100 + 2], tFlat[4 * 100 + 3]}), Texel(9));
    GLint tWrap = 0;
    // This asks about the texture bound last, which is the floor. Flats have to repeat to cover a
    // floor larger than their 64 units.
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &tWrap);
    EXPECT_EQ(tWrap, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// The shift by -8 tested earlier on the bare canvas, now through the lumps, the activation and the
// upload, to show that negative origins survive the reading of TEXTURE1.
TEST_F(WADTextures, AShiftedPatchReadsBackFromGL)
{
    std::vector<Lump> tLumps = TextureSet();
    tLumps[1].mData = PatchNames({"COLS"});
    // The second patch has index 1, and the new PNAMES holds a single name, so it is skipped and
    // the first one stays visible.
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
    // One byte less than the 64 x 64 = 4096 a flat needs, so FLOOR1 is treated as not found.
    tLumps[5].mData.resize(4095);
    std::vector<Lump> tRoom = BinaryRoom("E1M1", "");
    // Every wall shows the ceiling flat.
    tRoom[3].mData = std::string();
    // Four sidedefs, with CEIL1 as the middle texture. No texture definition has that name, so the
    // wall lookup has to turn to the flats.
    for (int i = 0; i < 4; i++) tRoom[3].mData += Sidedef(0, 0, "-", "-", "CEIL1", 0);
    WADFile* rFile = Load({Wad(Join(tLumps, tRoom))});
    ktest::StderrCapture tErrors;
    rFile->BeginLevel(0);
    const std::string tText = tErrors.Stop();
    EXPECT_NE(tText.find("Warning: Flat FLOOR1 was not found.\n"), std::string::npos) << tText;
    // The short flat keeps its entry, which keeps the other flat's index in place; only its bitmap
    // is null.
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
    // The level's own floors and walls are replaced by bare records without bitmaps, so whatever
    // they hold at the end was put there by the two resolve calls.
    rFile->GetFloors().clear();
    rFile->GetFloors().resize(2);
    rFile->GetFloors()[0].mSectorIndex = 0;
    // The room has no sector 7, so this floor must come out with null textures instead of reading
    // past the sectors.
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
    // The entry owns its bitmap, so the old one is deleted before the new one takes its place.
    // Pointers taken earlier would dangle from here on, which is why the resolve calls must
    // follow.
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

// Builds the table from polygons alone, without loading a file. Repeats and null textures must add
// no entry.
TEST_F(WADTextures, TheDistinctTextureTableKeepsFirstUseOrder)
{
    WADFile tFile;
    BirchBitmap tShared;
    BirchBitmap tOther;
    // Three uses of tShared and a null come before tOther, yet tOther must get index 1. The cast
    // gives the list one element type.
    for (BirchBitmap* rTexture : {&tShared, &tShared, static_cast<BirchBitmap*>(nullptr), &tShared, &tOther}) {
        WorldPolygon* tPolygon = new WorldPolygon();
        tPolygon->rTexture = rTexture;
        // The list gets the polygon together with the function that deletes it. Adding at the tail
        // keeps the order the table's indexes depend on.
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
