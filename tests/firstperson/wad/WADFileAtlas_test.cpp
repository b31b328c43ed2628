// The texture atlas: shelf packing, the alpha cut, the polygons' new coordinates,
// and the refusal of an atlas past the largest texture side.
#include "firstperson/render/RenderFixtures.h"
#include "support/StderrCapture.h"

namespace {

using renderfix::AddPolygon;
using renderfix::Solid;

TEST(WADFileAtlasPacking, ShelvesFillRowsUpToTheLargestSide)
{
    struct Case
    {
        const char* mName;
        std::vector<int16_t> mWidths, mHeights;
        std::vector<std::pair<int, int>> mPositions;
        int mWidth, mHeight;
    };
    // With a limit of 256, the first case puts two textures at x 0 and 100. The third would end at
    // 300, so it opens a row at y 30, the taller of 20 and 30, and the height becomes 30 + 10 =
    // 40. The width is reported as 256 although the widest row fills only 200. A row that ends
    // exactly at 256 still fits, and a texture wider than the limit gets a row to itself.
    const Case cxCases[] = {
        {"three 100 wide", {100, 100, 100}, {20, 30, 10}, {{0, 0}, {100, 0}, {0, 30}}, 256, 40},
        {"one row", {10, 20}, {5, 8}, {{0, 0}, {10, 0}}, 30, 8},
        {"exactly full", {128, 128}, {4, 4}, {{0, 0}, {128, 0}}, 256, 4},
        {"one wider opens its own row", {50, 300, 10}, {10, 20, 5}, {{0, 0}, {0, 10}, {0, 30}}, 256, 35},
        {"nothing", {}, {}, {}, 0, 0},
    };
    for (const Case& rCase : cxCases) {
        std::vector<WAD_AtlasPosition> tPositions;
        // Starting at -1 shows that PackAtlas writes both sizes even for an empty input, where 0
        // is expected.
        int tWidth = -1, tHeight = -1;
        WADFile::PackAtlas(rCase.mWidths.data(), rCase.mHeights.data(), static_cast<int>(rCase.mWidths.size()), 256, tPositions, tWidth,
                           tHeight);
        EXPECT_EQ(tWidth, rCase.mWidth) << rCase.mName;
        EXPECT_EQ(tHeight, rCase.mHeight) << rCase.mName;
        ASSERT_EQ(tPositions.size(), rCase.mPositions.size()) << rCase.mName;
        for (size_t i = 0; i < tPositions.size(); i++) {
            EXPECT_EQ(tPositions[i].mX, rCase.mPositions[i].first) << rCase.mName << " " << i;
            EXPECT_EQ(tPositions[i].mY, rCase.mPositions[i].second) << rCase.mName << " " << i;
        }
    }
}

class WADFileAtlas : public renderfix::RenderTest
{
protected:
    // Puts the textures on the file's distinct texture table and builds the atlas.
    bool Build(WADFile* pFile, const std::vector<std::vector<uint8_t>>& pBlocks, std::vector<int16_t> pWidths, std::vector<int16_t> pHeights)
    {
        std::vector<uint8_t*> tPixels;
        // The table gets a black bitmap of the right size for each slot, while the texels for the
        // atlas come from pBlocks. Colours found in the atlas therefore come from the blocks. The
        // fixture's mTextures keeps the bitmaps alive, since the table is handed raw pointers.
        for (size_t i = 0; i < pBlocks.size(); i++) {
            mTextures.push_back(Solid(pWidths[i], pHeights[i], 0, 0, 0));
            pFile->GetCompressedTextures()->AddElementAsTail("X", mTextures.back().get());
            tPixels.push_back(const_cast<uint8_t*>(pBlocks[i].data()));
        }
        return pFile->BuildTextureAtlas(pWidths.data(), pHeights.data(), tPixels.data());
    }
};

TEST_F(WADFileAtlas, AlphaIsCutAtOneNinetyTwoAndCoordinatesMoveIntoTheAtlas)
{
    WADFile* rFile = Bare();
    // Four bytes per texel with alpha last: this block is 2 x 1 and the next one 2 x 2.
    const std::vector<uint8_t> tFirst = {10, 20, 30, 191, 40, 50, 60, 192};
    const std::vector<uint8_t> tSecond = {1, 2, 3, 255, 4, 5, 6, 0, 7, 8, 9, 200, 10, 11, 12, 255};
    WorldPolygon* rPolygon = AddPolygon(rFile, {0, 0, 0, 1, 0, 0, 1, 1, 0}, nullptr);
    rPolygon->mTextureSlot = 1;
    rPolygon->SetTexCoord(0, 0.5f, 0.5f);
    rPolygon->SetTexCoord(1, 1.0f, 0.75f);
    WorldPolygon* rStray = AddPolygon(rFile, {0, 0, 0, 1, 0, 0, 1, 1, 0}, nullptr);
    // Only slots 0 and 1 exist, so slot 7 names no texture.
    rStray->mTextureSlot = 7;
    ASSERT_TRUE(Build(rFile, {tFirst, tSecond}, {2, 2}, {1, 2}));

    BirchBitmap* rAtlas = rFile->GetTextureAtlas();
    ASSERT_NE(rAtlas, nullptr);
    // Both textures share one row: the width is 2 + 2 and the height is the larger of 1 and 2.
    EXPECT_EQ(rAtlas->GetWidth(), 4);
    EXPECT_EQ(rAtlas->GetHeight(), 2);
    std::vector<uint8_t> tTexels;
    ReadBackTexture(rAtlas, tTexels);
    ASSERT_EQ(tTexels.size(), 32u);
    EXPECT_EQ(tTexels[3], 0) << "alpha 191";
    EXPECT_EQ(tTexels[7], 255) << "alpha 192";
    // The cut changes alpha only; the texel keeps its colour even though its alpha became 0.
    EXPECT_EQ(tTexels[0], 10);
    // The second texture sits at x 2: its second row is the atlas's second row.
    EXPECT_EQ(tTexels[(2 + 4) * 4], 7);
    EXPECT_EQ(tTexels[(3 + 4) * 4 + 3], 255);

    // (left + trunc(u x w)) / W and (top + trunc(v x h)) / H.
    EXPECT_EQ(rPolygon->rTexture, rAtlas);
    // Slot 1 starts at x 2, so u 0.5 gives (2 + trunc(0.5 * 2)) / 4 = 3 / 4.
    EXPECT_EQ(rPolygon->mTexCoords[0].mX, 3.0f / 4.0f);
    EXPECT_EQ(rPolygon->mTexCoords[0].mY, 1.0f / 2.0f);
    EXPECT_EQ(rPolygon->mTexCoords[1].mX, 4.0f / 4.0f);
    // Here v 0.75 gives trunc(1.5) = 1, the same row as v 0.5 above. Rounding instead of
    // truncating would give 2 / 2.
    EXPECT_EQ(rPolygon->mTexCoords[1].mY, 1.0f / 2.0f);
    // A slot that names no texture keeps its coordinates and texture.
    EXPECT_EQ(rStray->rTexture, nullptr);
    EXPECT_EQ(rStray->mTexCoords[1].mX, 1.0f);
}

TEST_F(WADFileAtlas, AnAtlasPastTheLargestSideIsNotMade)
{
    // The limit is a static member, so it also applies to the second file built below.
    BirchBitmap::xMaxTextureSize = 4;
    WADFile* rFile = Bare();
    const std::vector<uint8_t> tWide(6 * 1 * 4, 255);
    ktest::StderrCapture tCapture;
    EXPECT_FALSE(Build(rFile, {tWide}, {6}, {1}));
    EXPECT_NE(tCapture.Stop().find("exceeds the largest texture side 4"), std::string::npos);
    EXPECT_EQ(rFile->GetTextureAtlas(), nullptr);

    // Rows piling past the largest side are refused the same way.
    WADFile* rTall = Bare();
    const std::vector<uint8_t> tSquare(3 * 3 * 4, 255);
    // Two textures 3 wide do not fit side by side in 4, so the second goes to a row at y 3. The
    // height of 6 is then past the limit, although each texture fits by itself.
    EXPECT_FALSE(Build(rTall, {tSquare, tSquare}, {3, 3}, {3, 3}));
    EXPECT_EQ(rTall->GetTextureAtlas(), nullptr);
}

TEST_F(WADFileAtlas, TheLoaderKeepsSingleTexturesWhenTheAtlasIsRefused)
{
    WADFile* rFile = Bare();
    mTextures.push_back(Solid(8, 8, 1, 2, 3));
    mTextures.push_back(Solid(8, 8, 4, 5, 6));
    AddPolygon(rFile, {0, 0, 0, 1, 0, 0, 1, 1, 0}, mTextures[0].get());
    AddPolygon(rFile, {0, 0, 1, 1, 0, 1, 1, 1, 1}, mTextures[1].get());
    const std::string tPath = mDir.File("world.geo");
    ASSERT_TRUE(rFile->SaveToFile(tPath.c_str()));
    // Lowered only after saving, so that just the load meets the limit. Each 8 x 8 texture fits
    // within 8, but two of them need 16 in one direction.
    BirchBitmap::xMaxTextureSize = 8;
    std::unique_ptr<WADFile> tLoaded(new WADFile());
    tLoaded->Clear(false);
    ktest::StderrCapture tCapture;
    tLoaded->LoadFromFile(tPath.c_str());
    EXPECT_NE(tCapture.Stop().find("textures kept single"), std::string::npos);
    EXPECT_EQ(tLoaded->GetTextureAtlas(), nullptr);
    const std::vector<WorldPolygon*> tPolygons = renderfix::Polygons(tLoaded.get());
    ASSERT_EQ(tPolygons.size(), 2u);
    // Without an atlas, the second polygon must still point to its own entry in the loaded file's
    // texture table.
    EXPECT_EQ(tPolygons[1]->rTexture, tLoaded->GetCompressedTextures()->GetElementBySlot(1));
}

TEST_F(WADFileAtlas, TheLightmapAtlasIsOneGreyTexel)
{
    WADFile* rFile = Bare();
    WorldPolygon* rPolygon = AddPolygon(rFile, {0, 0, 0, 1, 0, 0, 1, 1, 0}, nullptr);
    // Runs after the polygon is added, because it writes the lightmap coordinates of the polygons
    // already in the file.
    rFile->BuildLightmapAtlas(true);
    ASSERT_NE(rFile->GetLightmapAtlas(), nullptr);
    // Every corner gets the same point, so the whole polygon reads one spot of the lightmap.
    for (const Point3D& rCoord : rPolygon->mLightmapCoords) {
        EXPECT_EQ(rCoord.mX, 0.5f);
        EXPECT_EQ(rCoord.mY, 0.5f);
    }
}

} // namespace
