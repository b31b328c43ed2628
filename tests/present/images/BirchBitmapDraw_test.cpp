// Archive images uploaded and drawn under a real GL context, read back pixel by
// pixel: every payload code, the internal flip, mirrors with offsets, padding,
// cropping to an injected maximum, the atlas and tiled images.
#include "present/images/BirchBitmap.h"

#include "ImageFixtures.h"
#include "core/lumps/BirchLumpManager.h"
#include "present/display/DisplayManager.h"
#include "present/images/BirchPalette.h"
#include "support/AtlasStateGuard.h"
#include "support/GLContext.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"

#include <SDL_opengl.h>
#include <gtest/gtest.h>
#include <memory>

namespace {

using imgfix::Bytes;
using imgfix::Pixel;

// The viewport and the projection share this side, so one drawing unit is one pixel and
// coordinates can be read back directly.
constexpr int cxSide = 256;
const Pixel cxRed = {255, 0, 0, 255};
const Pixel cxGreen = {0, 255, 0, 255};
const Pixel cxBlue = {0, 0, 255, 255};
const Pixel cxWhite = {255, 255, 255, 255};
const Pixel cxClear = {0, 0, 0, 0};
const Pixel cxGrey = {50, 50, 50, 255};

// One DXT1 block: both end colours red (565: 0xF800), every index 0.
std::string RedDXT1Block()
{
    // The block is 8 bytes and covers 4 x 4 pixels. Equal end colours select the DXT1 mode in
    // which index 3 is transparent, so the zero indices are what keep every pixel opaque.
    return Bytes().U16(0xF800).U16(0xF800).U32(0).Str();
}

// Gives each test an open archive, a grey canvas and known values in the static settings. Bitmaps
// held by a test body are destroyed before TearDown closes the archive, while the guard members
// last until after TearDown.
class BitmapDrawing : public ktest::GLTest
{
protected:
    // Images that go into an atlas move its cursor and notes.
    ktest::AtlasStateGuard mAtlasState;
    void SetUp() override
    {
        // The base set-up has to run first, because the GL calls below need a current context.
        ktest::GLTest::SetUp();
        DisplayManager::WrangleExec();
        mArchive = mDir.File("images.blf");
        // Tests fetch these entries by name. In the palette entry two source colours, red and
        // blue, come first, then the number of palettes. Each palette has a length byte, its name
        // and one RGB triple for every source colour.
        imgfix::WriteArchive(mArchive, {
            // Buffer row 0 is red, green; row 1 (the top row when drawn) blue, white.
            {"Raw", imgfix::Image(1, 2, 2, imgfix::Pixels({cxRed, cxGreen, cxBlue, cxWhite}))},
            // The same pixels in a canvas of 8 x 6 at offset (1, 2).
            {"Offset", imgfix::Image(1, 2, 2, imgfix::Pixels({cxRed, cxGreen, cxBlue, cxWhite}), 8, 6, 1, 2)},
            // 4 x 2: the top row empty, then red and green at 1 and 2.
            {"RunH", imgfix::Image(8, 4, 2, Bytes().U16(0).U16(2).U16(1).Text(imgfix::Pixels({cxRed, cxGreen})).U16(0).Str())},
            // 2 x 3: column 0 blue at the top, column 1 red and green from position 1.
            {"RunV", imgfix::Image(9, 2, 3,
                                   Bytes().U16(1).U16(0).Text(imgfix::Pixels({cxBlue})).U16(0)
                                       .U16(2).U16(1).Text(imgfix::Pixels({cxRed, cxGreen})).U16(0).Str())},
            {"Mono", imgfix::Image(7, 5, 5, imgfix::Pixels({cxGreen}))},
            {"Block", imgfix::Image(3, 4, 4, RedDXT1Block())},
            {"Pal", Bytes().Tag("PALETTE").U32(2).U8(255).U8(0).U8(0).U8(0).U8(0).U8(255).U32(2)
                        .U8(5).Text("Night").U8(10).U8(20).U8(30).U8(40).U8(50).U8(60)
                        .U8(4).Text("Dawn").U8(250).U8(200).U8(150).U8(100).U8(50).U8(0).Str()},
        });
        mManager.Open(mArchive.c_str());
        ASSERT_TRUE(mManager.IsFileOpen());

        glViewport(0, 0, cxSide, cxSide);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Bottom is 256 and top is 0, so y grows downwards as in the images.
        glOrtho(0.0, cxSide, cxSide, 0.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        // A projection with y downwards reverses the winding of a quad on screen, so culling could
        // drop quads that are meant to be seen.
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // With this blend a pixel of alpha 0 leaves the grey background in place, which is how
        // ExpectBlock recognises a clear pixel.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_TEXTURE_2D);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glClearColor(cxGrey.r / 255.0f, cxGrey.g / 255.0f, cxGrey.b / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override
    {
        mManager.Close();
        glDisable(GL_BLEND);
        glBindTexture(GL_TEXTURE_2D, 0);
    }

    // The colour at canvas pixel (x, y), y downwards.
    static Pixel Read(int pX, int pY)
    {
        uint8_t tRGBA[4] = {0, 0, 0, 0};
        // GL counts rows from the bottom, so canvas row 10 is read at 256 - 1 - 10 = 245.
        glReadPixels(pX, cxSide - 1 - pY, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, tRGBA);
        // The framebuffer's alpha is replaced by 255, as the comparisons are about visible colour.
        return {tRGBA[0], tRGBA[1], tRGBA[2], 255};
    }
    static std::string Name(const Pixel& pPixel)
    {
        return std::to_string(pPixel.r) + "," + std::to_string(pPixel.g) + "," + std::to_string(pPixel.b);
    }
    // Checks a block of rows given top row first; cxClear means the background shows.
    static void ExpectBlock(int pX, int pY, const std::vector<std::vector<Pixel>>& pRows)
    {
        for (size_t tRow = 0; tRow < pRows.size(); tRow++) {
            for (size_t tCol = 0; tCol < pRows[tRow].size(); tCol++) {
                // Clear entries turn into the background grey, so a block can also prove that
                // nothing was drawn beside or between the pixels.
                const Pixel tWant = pRows[tRow][tCol].a == 0 ? cxGrey : pRows[tRow][tCol];
                const Pixel tGot = Read(pX + static_cast<int>(tCol), pY + static_cast<int>(tRow));
                EXPECT_EQ(Name(tGot), Name(tWant)) << "at " << pX + tCol << "," << pY + tRow;
            }
        }
    }

    // Takes ownership of the bitmap, so a test does not delete it by hand.
    std::unique_ptr<BirchBitmap> Image(const char* pName)
    {
        return std::unique_ptr<BirchBitmap>(mManager.GetImage(pName));
    }

    ktest::TempDir mDir;
    std::string mArchive;
    BirchLumpManager mManager;
    // Some tests assign these statics directly and do not set them back, relying on these members.
    // The maximum of 1024 is well above every archive image, so cropping happens just where a test
    // lowers it.
    ktest::ValueGuard<bool> mPadGuard{BirchBitmap::xPadSpriteForEdging, false};
    ktest::ValueGuard<int> mMaxGuard{BirchBitmap::xMaxTextureSize, 1024};
    ktest::ValueGuard<BitmapInterruptFunc> mHookGuard{BirchBitmap::xInterruptCall, nullptr};
};

TEST_F(BitmapDrawing, RawImageDrawsWithTheLastBufferRowOnTop)
{
    auto tBitmap = Image("Raw");
    ASSERT_NE(tBitmap, nullptr);
    EXPECT_TRUE(tBitmap->GetInternalFlip());
    tBitmap->Draw(10.0f, 10.0f);
    // The flags combine: 1 swaps the columns, 2 swaps the rows, and 3 does both. All four draws
    // stay at the place asked for, since this image has no offset.
    tBitmap->Draw(20.0f, 10.0f, 1);
    tBitmap->Draw(30.0f, 10.0f, 2);
    tBitmap->Draw(40.0f, 10.0f, 3);
    ExpectBlock(10, 10, {{cxBlue, cxWhite}, {cxRed, cxGreen}});
    ExpectBlock(20, 10, {{cxWhite, cxBlue}, {cxGreen, cxRed}});
    ExpectBlock(30, 10, {{cxRed, cxGreen}, {cxBlue, cxWhite}});
    ExpectBlock(40, 10, {{cxGreen, cxRed}, {cxWhite, cxBlue}});
}

// The offset is mirrored within the canvas along with the pixels. Horizontally, 1 on the left
// becomes 8 - 2 - 1 = 5. Vertically, 6 - 2 - 2 gives 2 again, so that draw changes the row order
// but not the height at which the sprite lies.
TEST_F(BitmapDrawing, MirrorsKeepTheSpriteInItsCanvas)
{
    auto tBitmap = Image("Offset");
    ASSERT_NE(tBitmap, nullptr);
    tBitmap->Draw(10.0f, 10.0f);    // quad at (11, 12)
    tBitmap->Draw(30.0f, 10.0f, 1); // x = 30 + 8 - 2 - 1 = 35
    tBitmap->Draw(50.0f, 10.0f, 2); // y = 10 + 6 - 2 - 2 = 12
    ExpectBlock(10, 10, {{cxClear, cxClear, cxClear}, {cxClear, cxClear, cxClear}, {cxClear, cxBlue, cxWhite}, {cxClear, cxRed, cxGreen}});
    // The block starts one pixel left of the quad at 35, so the background on both sides shows
    // that the position is exact.
    ExpectBlock(34, 12, {{cxClear, cxWhite, cxBlue, cxClear}, {cxClear, cxGreen, cxRed, cxClear}});
    ExpectBlock(51, 11, {{cxClear, cxClear}, {cxRed, cxGreen}, {cxBlue, cxWhite}, {cxClear, cxClear}});
}

// Checks the two reversals together: the decoder stores the first line in the last buffer row, and
// the internal flip draws the last buffer row on top. The runs must therefore appear at the
// positions the streams give, counted from the top.
TEST_F(BitmapDrawing, RunLineImagesDrawTheirRuns)
{
    auto tRows = Image("RunH");
    auto tColumns = Image("RunV");
    ASSERT_NE(tRows, nullptr);
    ASSERT_NE(tColumns, nullptr);
    tRows->Draw(10.0f, 10.0f);
    tColumns->Draw(20.0f, 10.0f);
    ExpectBlock(10, 10, {{cxClear, cxClear, cxClear, cxClear}, {cxClear, cxRed, cxGreen, cxClear}});
    ExpectBlock(20, 10, {{cxBlue, cxClear}, {cxClear, cxRed}, {cxClear, cxGreen}});
}

TEST_F(BitmapDrawing, OneColourImageIsOneTexelStretchedOverItsSize)
{
    auto tBitmap = Image("Mono");
    ASSERT_NE(tBitmap, nullptr);
    GLint tTexW = 0;
    // The query below reads whichever texture is bound, so the bitmap must be bound first.
    tBitmap->Bind();
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &tTexW);
    EXPECT_EQ(tTexW, 1);
    // The bitmap still reports the archive's size although its texture is 1 x 1; the draw uses the
    // former.
    EXPECT_EQ(tBitmap->GetWidth(), 5);
    tBitmap->Draw(10.0f, 10.0f);
    for (int y = 10; y < 15; y++) {
        for (int x = 10; x < 15; x++) EXPECT_EQ(Name(Read(x, y)), Name(cxGreen));
    }
    // Column 15 is the first one past the quad, 10 + 5, and must stay background.
    EXPECT_EQ(Name(Read(15, 10)), Name(cxGrey));
}

TEST_F(BitmapDrawing, DXT1BlockUploadsCompressed)
{
    auto tBitmap = Image("Block");
    ASSERT_NE(tBitmap, nullptr);
    GLint tCompressed = 0;
    GLint tFormat = 0;
    tBitmap->Bind();
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_COMPRESSED, &tCompressed);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &tFormat);
    // Shows that the block reached GL in compressed form and was not expanded to plain pixels
    // first.
    EXPECT_EQ(tCompressed, GL_TRUE);
    EXPECT_EQ(tFormat, 0x83F0);
    tBitmap->Draw(10.0f, 10.0f);
    for (int y = 10; y < 14; y++) {
        for (int x = 10; x < 14; x++) EXPECT_EQ(Name(Read(x, y)), Name(cxRed));
    }
}

TEST_F(BitmapDrawing, PaletteSetHoldsBothPalettes)
{
    std::unique_ptr<BirchPalette> tPalette(mManager.GetPalette("Pal"));
    ASSERT_NE(tPalette, nullptr);
    EXPECT_EQ(tPalette->GetTotalColors(), 2);
    EXPECT_EQ(tPalette->GetTotalPalettes(), 2);
    // Source colour 1 is the second one, blue. Each palette colour is found by palette name and by
    // the same index, so index 1 of Night is the triple 40, 50, 60.
    EXPECT_FLOAT_EQ(tPalette->GetSourceColor(1)->b, 1.0f);
    EXPECT_FLOAT_EQ(tPalette->GetPaletteColor("Night", 1)->r, 40 / 255.0f);
    EXPECT_FLOAT_EQ(tPalette->GetPaletteColor("Dawn", 0)->g, 200 / 255.0f);
    // The archive stores three bytes for a colour, so the alpha of 1 is filled in on loading.
    EXPECT_FLOAT_EQ(tPalette->GetPaletteColor("Dawn", 0)->a, 1.0f);
}

TEST_F(BitmapDrawing, PaddingAddsATransparentBorderAndMovesTheOffset)
{
    // Must be set before the image is loaded, since the border is made during decoding.
    BirchBitmap::xPadSpriteForEdging = true;
    auto tBitmap = Image("Raw");
    ASSERT_NE(tBitmap, nullptr);
    // The width grows from 2 to 2 + 2 + 2 = 6, and the offset drops from 0 to -2 to make up for
    // it. Drawn at 40, the quad starts at 38 and the visible pixels still begin at 40.
    EXPECT_EQ(tBitmap->GetWidth(), 6);
    EXPECT_EQ(tBitmap->GetXOffset(), -2);
    tBitmap->Draw(40.0f, 40.0f);
    ExpectBlock(38, 38, {{cxClear, cxClear, cxClear, cxClear, cxClear, cxClear},
                         {cxClear, cxClear, cxClear, cxClear, cxClear, cxClear},
                         {cxClear, cxClear, cxBlue, cxWhite, cxClear, cxClear},
                         {cxClear, cxClear, cxRed, cxGreen, cxClear, cxClear},
                         {cxClear, cxClear, cxClear, cxClear, cxClear, cxClear},
                         {cxClear, cxClear, cxClear, cxClear, cxClear, cxClear}});
}

TEST_F(BitmapDrawing, ImagesLargerThanTheMaximumAreCropped)
{
    BirchBitmap::xMaxTextureSize = 2;
    // Three columns, three rows, buffer row 0 first: only the first two of each survive.
    std::string tPixels = imgfix::Pixels({cxRed, cxGreen, cxWhite, cxBlue, cxWhite, cxRed, cxGreen, cxGreen, cxGreen});
    ktest::StderrCapture tCapture;
    // A bitmap built straight from pixels draws buffer row 0 on top, unlike the archive images.
    // Cropping keeps the first two pixels of the first two rows: red and green, then blue and
    // white.
    BirchBitmap tBitmap(reinterpret_cast<uint8_t*>(&tPixels[0]), 3, 3);
    BirchBitmap tAgain(reinterpret_cast<uint8_t*>(&tPixels[0]), 3, 3);
    const std::string tWarnings = tCapture.Stop();
    // Equal positions mean that the text occurs at most once. Both searches also agree when it is
    // absent, as when an earlier test in the same run has already caused the warning.
    EXPECT_EQ(tWarnings.find("==[WARNING]=="), tWarnings.rfind("==[WARNING]==")) << "the warning is printed once a run";
    ASSERT_NE(tBitmap.GetGLTextureHandle(), 0u);
    EXPECT_EQ(tBitmap.GetWidth(), 2);
    EXPECT_EQ(tBitmap.GetHeight(), 2);
    tBitmap.Draw(10.0f, 10.0f);
    ExpectBlock(10, 10, {{cxRed, cxGreen, cxClear}, {cxBlue, cxWhite, cxClear}});
}

TEST_F(BitmapDrawing, AtlasMembersDrawFromTheFinishedAtlas)
{
    // The three settings must be in place before the first image loads, because packing happens
    // during loading.
    ktest::ValueGuard tDisallow(BirchBitmap::xDisallowAtlasing, false);
    ktest::ValueGuard tActive(BirchBitmap::xIsAtlasModeActive, true);
    ktest::ValueGuard tSize(BirchBitmap::xAtlasMaxSize, 16.0f);
    // The first image loaded becomes the active atlas itself, and the later ones are packed into
    // it. Being declared first, it is also destroyed last, after the members that share its
    // texture.
    auto tRaw = Image("Raw");
    auto tRows = Image("RunH");
    auto tMono = Image("Mono");
    ASSERT_NE(tRaw, nullptr);
    ASSERT_EQ(BirchBitmap::xrActiveAtlas, tRaw.get());
    EXPECT_EQ(tRows->GetGLTextureHandle(), 0u) << "members draw nothing until the atlas is finished";
    // The places follow each other along the 16-pixel side. Raw takes 0 to 2, so RunH starts at 2
    // and ends at 2 + 4 = 6. Mono takes one texel there and ends at 7.
    EXPECT_FLOAT_EQ(tRows->GetAtlasLft(), 2.0f / 16.0f);
    EXPECT_FLOAT_EQ(tMono->GetAtlasRgt(), 7.0f / 16.0f);
    // Gives the members their shared texture handle and clears the active atlas, so it has to come
    // before any of the draws.
    BirchBitmap::xrActiveAtlas->FinishAtlas();
    EXPECT_EQ(BirchBitmap::xrActiveAtlas, nullptr);
    EXPECT_EQ(tRows->GetGLTextureHandle(), tRaw->GetGLTextureHandle());
    EXPECT_FALSE(tRows->IsSubBitmap());

    tRaw->Draw(10.0f, 10.0f);
    tRows->Draw(20.0f, 10.0f);
    tMono->Draw(30.0f, 10.0f);
    ExpectBlock(10, 10, {{cxBlue, cxWhite}, {cxRed, cxGreen}});
    ExpectBlock(20, 10, {{cxClear, cxClear, cxClear, cxClear}, {cxClear, cxRed, cxGreen, cxClear}});
    // The far corner of the 5 x 5 quad at 30: the single texel in the atlas is still stretched
    // over the full size.
    EXPECT_EQ(Name(Read(34, 14)), Name(cxGreen));
}

TEST_F(BitmapDrawing, CompressedImagesKeepAnEmptyPlaceInTheAtlas)
{
    ktest::ValueGuard tDisallow(BirchBitmap::xDisallowAtlasing, false);
    ktest::ValueGuard tActive(BirchBitmap::xIsAtlasModeActive, true);
    ktest::ValueGuard tSize(BirchBitmap::xAtlasMaxSize, 16.0f);
    ktest::StderrCapture tCapture;
    auto tBlock = Image("Block");
    ASSERT_NE(tBlock, nullptr);
    EXPECT_NE(tCapture.Stop().find("cannot be packed"), std::string::npos);
    // The refused block was the first image, so it is the active atlas even though its own pixels
    // are not in it. Finishing and drawing must still work and leave the background untouched.
    BirchBitmap::xrActiveAtlas->FinishAtlas();
    tBlock->Draw(10.0f, 10.0f);
    ExpectBlock(10, 10, {{cxClear, cxClear}, {cxClear, cxClear}});
}

TEST_F(BitmapDrawing, OversizedImagesSplitIntoWholeTiles)
{
    BirchBitmap::xMaxTextureSize = 2;
    std::vector<Pixel> tPixels;
    for (int y = 0; y < 3; y++) {
        // Columns 0 and 1 are red, 2 and 3 blue, so each tile of two columns has one colour. The
        // white fifth column would show up if a partial tile were drawn.
        for (int x = 0; x < 5; x++) tPixels.push_back(x < 2 ? cxRed : (x < 4 ? cxBlue : cxWhite));
    }
    std::string tBytes = imgfix::Pixels(tPixels);
    BirchBitmap::UploadBitmapMultiTexture(reinterpret_cast<uint8_t*>(&tBytes[0]), 5, 3, 1, static_cast<uint32_t>(tBytes.size()));
    ASSERT_TRUE(BirchBitmap::xThisIsMultiTexture);
    // Whole tiles only: 5 / 2 gives 2 across and 3 / 2 gives 1 down, so the last column and the
    // last row are dropped.
    EXPECT_EQ(BirchBitmap::xMultiTexX, 2);
    EXPECT_EQ(BirchBitmap::xMultiTexY, 1);
    // The constructor takes over the tiles prepared in the static state and clears the flag, so a
    // later bitmap does not pick them up. The path plays no part here. The reported width remains
    // the full 5, not the 4 that the tiles cover.
    BirchBitmap tTiled("Any/Path.png");
    EXPECT_FALSE(BirchBitmap::xThisIsMultiTexture);
    ASSERT_TRUE(tTiled.IsTiled());
    EXPECT_EQ(tTiled.GetWidth(), 5);
    tTiled.Draw(10.0f, 10.0f);
    ExpectBlock(10, 10, {{cxRed, cxRed, cxBlue, cxBlue, cxClear}, {cxRed, cxRed, cxBlue, cxBlue, cxClear}});
    EXPECT_EQ(Name(Read(10, 12)), Name(cxGrey)) << "the third row is beyond the last whole tile";

    // Smaller than one tile in either direction: nothing is prepared.
    BirchBitmap::UploadBitmapMultiTexture(reinterpret_cast<uint8_t*>(&tBytes[0]), 5, 1, 1, 20);
    // A height of 1 holds no whole tile of 2, although the width of 5 would.
    EXPECT_FALSE(BirchBitmap::xThisIsMultiTexture);
    // With nothing prepared, the same constructor call gives an untiled bitmap without a texture.
    BirchBitmap tPlain("Any/Path.png");
    EXPECT_FALSE(tPlain.IsTiled());
    EXPECT_EQ(tPlain.GetGLTextureHandle(), 0u);
}

TEST_F(BitmapDrawing, RenderAtRotationAndOffsetsMoveTheFrame)
{
    auto tBitmap = Image("Raw");
    auto tOffset = Image("Offset");
    ASSERT_NE(tBitmap, nullptr);
    // RenderAt ignores the internal flip: the bottom coordinate lies at the top.
    glTranslatef(10.0f, 10.0f, 0.0f);
    // The texture is bound by hand before each RenderAt; the Draw calls in the run-line test do
    // without that.
    tBitmap->Bind();
    tBitmap->RenderAt();
    glTranslatef(10.0f, 0.0f, 0.0f);
    // The turn is about the middle of the image: the result covers the same 2 x 2 pixels at (20,
    // 10) with both rows and columns reversed. Unrotate has to be given the same angle to undo it.
    tBitmap->Rotate(180.0f);
    tBitmap->Draw();
    tBitmap->Unrotate(180.0f);
    glTranslatef(10.0f, 0.0f, 0.0f);
    // Moves the frame by the offset (1, 2), so the quad begins at (31, 12). UntranslateOffsets
    // must follow, or the translation back below would not reach the origin.
    tOffset->TranslateOffsets();
    tOffset->Bind();
    tOffset->RenderAt();
    tOffset->UntranslateOffsets();
    glTranslatef(-30.0f, -10.0f, 0.0f);
    ExpectBlock(10, 10, {{cxBlue, cxWhite}, {cxRed, cxGreen}});
    ExpectBlock(20, 10, {{cxGreen, cxRed}, {cxWhite, cxBlue}});
    ExpectBlock(30, 10, {{cxClear, cxClear, cxClear}, {cxClear, cxClear, cxClear}, {cxClear, cxBlue, cxWhite}});
    GLfloat tMatrix[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, tMatrix);
    // Element 12 is the x translation and element 0 the x scale. They are compared with a
    // tolerance because turning by 180 degrees and back leaves rounding errors.
    EXPECT_NEAR(tMatrix[12], 0.0f, 1e-4f);
    EXPECT_NEAR(tMatrix[0], 1.0f, 1e-4f);
}

TEST_F(BitmapDrawing, CachedQuadsStayUntilANewTexture)
{
    auto tBitmap = Image("Raw");
    ASSERT_NE(tBitmap, nullptr);
    tBitmap->Draw(10.0f, 10.0f);
    // New coordinates alone do not change what is drawn: the second draw still shows both columns,
    // from the quad kept since the first.
    tBitmap->SetAtlasCoordinates(0.0f, 0.0f, 0.5f, 1.0f);
    tBitmap->Draw(20.0f, 10.0f);
    ExpectBlock(20, 10, {{cxBlue, cxWhite}, {cxRed, cxGreen}});
    std::string tPixels = imgfix::Pixels({cxRed, cxGreen, cxBlue, cxWhite});
    const uint32_t tTexture = BirchBitmap::UploadData(reinterpret_cast<uint8_t*>(&tPixels[0]), 2, 2);
    ASSERT_NE(tTexture, 0u);
    // Assigning a texture drops the kept quad, so the coordinates set earlier take effect now.
    // With s running from 0 to 0.5, both screen columns sample the left texel of each row, giving
    // blue over blue-left red rows without white or green.
    tBitmap->AssignHandle(tTexture, true, true);
    tBitmap->Draw(30.0f, 10.0f);
    ExpectBlock(30, 10, {{cxBlue, cxBlue}, {cxRed, cxRed}});
}

TEST_F(BitmapDrawing, ScaledDrawsAndBars)
{
    auto tBitmap = Image("Raw");
    ASSERT_NE(tBitmap, nullptr);
    tBitmap->DrawScaled(10.0f, 10.0f, 2.0f, 2.0f);
    tBitmap->DrawScaled(30.0f, 10.0f, 2.0f, 2.0f, 1);
    // A scale of 0 cannot be undone by dividing, so this draw tests that nothing appears and that
    // the matrix read below is still the identity.
    tBitmap->DrawScaled(50.0f, 10.0f, 0.0f, 2.0f);
    ExpectBlock(10, 10, {{cxBlue, cxBlue, cxWhite, cxWhite}, {cxBlue, cxBlue, cxWhite, cxWhite}, {cxRed, cxRed, cxGreen, cxGreen}});
    ExpectBlock(30, 10, {{cxWhite, cxWhite, cxBlue, cxBlue}});
    EXPECT_EQ(Name(Read(50, 10)), Name(cxGrey));
    GLfloat tMatrix[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, tMatrix);
    EXPECT_FLOAT_EQ(tMatrix[12], 0.0f);
    EXPECT_FLOAT_EQ(tMatrix[0], 1.0f);

    // A bar: fraction 1.7 counts as 1; the texture's top row (t = 1) along the top.
    glTranslatef(60.0f, 10.0f, 0.0f);
    BirchBitmap::DrawHorizontalPercent(tBitmap.get(), 1.7f);
    // The empty bar is drawn over the full one and must leave it as it is.
    BirchBitmap::DrawHorizontalPercent(tBitmap.get(), 0.0f);
    glTranslatef(-60.0f, -10.0f, 0.0f);
    ExpectBlock(60, 10, {{cxBlue, cxWhite}, {cxRed, cxGreen}});
}

TEST_F(BitmapDrawing, FillsLeaveTheColourWhite)
{
    // The numbers are edges, and the right and bottom ones are exclusive: 14 - 10 = 4 columns and
    // 12 - 10 = 2 rows. Column 14 stays background.
    BirchBitmap::DrawRectFill(10.0f, 10.0f, 14.0f, 12.0f, KestrelColor::MapRGBAF(0.0f, 0.0f, 1.0f, 1.0f));
    ExpectBlock(10, 10, {{cxBlue, cxBlue, cxBlue, cxBlue, cxClear}, {cxBlue, cxBlue, cxBlue, cxBlue, cxClear}});
    GLfloat tColour[4];
    // GL keeps the current colour between calls, so a fill that left its blue behind would tint
    // the textured images drawn next. Texturing has to be on again for the same reason.
    glGetFloatv(GL_CURRENT_COLOR, tColour);
    EXPECT_FLOAT_EQ(tColour[0], 1.0f);
    EXPECT_FLOAT_EQ(tColour[2], 1.0f);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    // The first number is the count of points, followed by that many x, y pairs: (20, 20), (30,
    // 20) and (20, 30).
    const float tTriangle[] = {3.0f, 20.0f, 20.0f, 30.0f, 20.0f, 20.0f, 30.0f};
    BirchBitmap::DrawPolyLines(tTriangle, KestrelColor::MapRGBAF(1.0f, 0.0f, 0.0f, 1.0f), 1.0f);
    // This pixel lies inside the triangle and clear of its edges, so the area is filled, not just
    // outlined. Pixel (28, 28) lies past the slanted edge, where x + y = 50.
    EXPECT_EQ(Name(Read(21, 22)), Name(cxRed));
    EXPECT_EQ(Name(Read(28, 28)), Name(cxGrey));
}

} // namespace
