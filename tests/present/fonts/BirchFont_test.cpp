// TrueType fonts: the glyph sheet and its advances, kerning with wildcards, the
// outline and downfade pixels, text drawn where the layout puts it, and sheets too
// tall for any texture refused.
#include "present/fonts/BirchFont.h"

#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "core/math/KestrelColor.h"
#include "present/images/BirchBitmap.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"
#include "FontFixtures.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using ktest::CanvasScope;
using ktest::cxTestFontPath;
using ktest::FindLitBox;
using ktest::LitBox;

class BirchFontTrueType : public ktest::FontTest
{
protected:
    ktest::ValueGuard<float> mFadeTop{BirchFont::xDownfadeBegin};
    ktest::ValueGuard<float> mFadeBottom{BirchFont::xDownfadeEnd};
    ktest::ValueGuard<int> mOutline{BirchFont::xOutlineSize};

    float Width(const BirchFont& pFont, int pCode) { return pFont.GetGlyph(pCode)->mBitmapWidth; }
    float Pair(const BirchFont& pFont, int pFirst, int pSecond) { return pFont.GetGlyph(pFirst)->mAdvances[pSecond]; }

    // The texture of the sheet, rows from the top, four bytes a pixel.
    std::vector<uint8_t> ReadSheet(const BirchFont& pFont)
    {
        const int tHeight = static_cast<int>(pFont.GetSheetHeight());
        std::vector<uint8_t> tPixels(static_cast<size_t>(cxFontSheetWidth) * tHeight * 4);
        glBindTexture(GL_TEXTURE_2D, pFont.GetSheetTexture());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, tPixels.data());
        return tPixels;
    }
};

TEST_F(BirchFontTrueType, SizeZeroBuildsASixtyPixelSheetWhoseAdvancesFollowTheRules)
{
    BirchFont tFont;
    tFont.ConstructWith(cxTestFontPath, 0, 0);
    ASSERT_TRUE(tFont.IsReady());
    EXPECT_FLOAT_EQ(tFont.GetPixelSize(), 60.0f);
    EXPECT_FLOAT_EQ(tFont.GetSheetWidth(), 1024.0f);
    EXPECT_NE(tFont.GetSheetTexture(), 0u);

    // The first glyph sits at the spacing; the blank is empty, so "!" follows it by
    // spacing and padding alone.
    EXPECT_FLOAT_EQ(tFont.GetGlyph(' ')->mSheetX, 4.0f);
    EXPECT_FLOAT_EQ(tFont.GetGlyph(' ')->mSheetY, 4.0f);
    EXPECT_FLOAT_EQ(tFont.GetGlyph(' ')->mBitmapWidth, 0.0f);
    EXPECT_FLOAT_EQ(tFont.GetGlyph('!')->mSheetX, 11.0f);
    EXPECT_EQ(tFont.GetGlyph(1)->mLists[cxFontListPlain], 0u);
    EXPECT_FLOAT_EQ(tFont.GetGlyph(1)->mAdvances['a'], 0.0f);
    EXPECT_EQ(tFont.GetGlyph(128), nullptr);

    const float tA = Width(tFont, 'a');
    const float tDot = Width(tFont, '.');
    ASSERT_GT(tA, 10.0f);
    ASSERT_GT(tDot, 2.0f);
    EXPECT_FLOAT_EQ(Pair(tFont, 'a', 'b'), 1.0f + tA);
    EXPECT_FLOAT_EQ(Pair(tFont, 'a', '.'), 0.9f * (1.0f + tA));
    EXPECT_FLOAT_EQ(Pair(tFont, 'a', ';'), 1.0f + tA);
    EXPECT_FLOAT_EQ(Pair(tFont, '.', 'a'), tDot);
    EXPECT_FLOAT_EQ(Pair(tFont, '.', ' '), 1.2f * tDot);
    EXPECT_FLOAT_EQ(Pair(tFont, '.', ';'), 0.5f * tDot);
    EXPECT_FLOAT_EQ(Pair(tFont, '!', '!'), 0.5f * Width(tFont, '!'));
    EXPECT_FLOAT_EQ(Pair(tFont, ' ', 'a'), 19.8f);

    // The width adds the pair advances and the last glyph's own advance.
    EXPECT_EQ(tFont.GetTextWidth("a."), static_cast<int>(0.9f * (1.0f + tA) + tFont.GetGlyph('.')->mAdvance));
    EXPECT_EQ(tFont.GetTextWidth(""), 0);
    EXPECT_EQ(tFont.GetTextWidth(nullptr), 1);
    // Bytes past the table read as code 0: no glyph, no room.
    EXPECT_EQ(tFont.GetTextWidth("\xC3\xA9"), 0);
    EXPECT_EQ(tFont.GetTextHeight(), static_cast<int>(tFont.GetLineHeight()));
    EXPECT_GT(tFont.GetLineHeight(), 40.0f);
    EXPECT_FLOAT_EQ(tFont.GetKerningBetween('a', 0), tA);
    EXPECT_FLOAT_EQ(tFont.GetKerningBetween('a', 'b'), 1.0f + tA);
    EXPECT_FLOAT_EQ(tFont.GetKerningBetween('a', 200), 0.0f);
}

TEST_F(BirchFontTrueType, GlyphsThatPassTheSheetWidthStartANewRow)
{
    BirchFont tFont;
    tFont.ConstructWith(cxTestFontPath, 60, 0);
    ASSERT_TRUE(tFont.IsReady());
    // Walk the placed glyphs in code order: each follows the last by its width,
    // spacing 4 and padding 3, or opens a row lower down at x = 7.
    const BirchFontGlyph* rPrevious = nullptr;
    int tRows = 1;
    for (int c = 0; c < cxFontGlyphs; c++) {
        const BirchFontGlyph* rGlyph = tFont.GetGlyph(c);
        if (!rGlyph->mLists[cxFontListPlain]) continue;
        if (rPrevious && rGlyph->mSheetY == rPrevious->mSheetY) {
            EXPECT_FLOAT_EQ(rGlyph->mSheetX, rPrevious->mSheetX + rPrevious->mBitmapWidth + 7.0f) << c;
        } else if (rPrevious) {
            tRows++;
            EXPECT_FLOAT_EQ(rGlyph->mSheetX, 7.0f) << c;
            // At least 17 below: spacing, padding and the 10-pixel gap under the row.
            EXPECT_GE(rGlyph->mSheetY, rPrevious->mSheetY + 17.0f) << c;
            EXPECT_GT(rPrevious->mSheetX + rPrevious->mBitmapWidth + 7.0f + rGlyph->mBitmapWidth + 7.0f, 1024.0f) << c;
        }
        rPrevious = rGlyph;
    }
    EXPECT_GE(tRows, 3);
    EXPECT_GT(tFont.GetSheetHeight(), rPrevious->mSheetY);
}

TEST_F(BirchFontTrueType, KerningSetsPairsFromTheBareWidthWithWildcards)
{
    BirchFont tFont;
    tFont.ConstructWith(cxTestFontPath, 20, 0);
    ASSERT_TRUE(tFont.IsReady());
    const float tA = Width(tFont, 'A');
    const float tB = Width(tFont, 'B');
    const float tBefore = Pair(tFont, 'A', 'B');

    tFont.SetKerning(-1, -1, 3.0f);
    tFont.SetKerning(128, 66, 3.0f);
    tFont.SetKerning(65, -2, 3.0f);
    EXPECT_FLOAT_EQ(Pair(tFont, 'A', 'B'), tBefore);

    tFont.SetKerningScaler(0.5f);
    tFont.SetKerning(65, -1, 2.0f);
    for (int j = 0; j < cxFontGlyphs; j++) ASSERT_FLOAT_EQ(Pair(tFont, 'A', j), tA + 1.0f) << j;

    tFont.SetKerningScaler(1.0f);
    tFont.SetKerning(-1, 'x', -1.0f);
    EXPECT_FLOAT_EQ(Pair(tFont, 'B', 'x'), tB - 1.0f);
    EXPECT_FLOAT_EQ(Pair(tFont, 'A', 'x'), tA - 1.0f);
    EXPECT_FLOAT_EQ(Pair(tFont, 'B', 'y'), 1.0f + tB);

    tFont.SetKerning('A', 'V', -3.0f);
    EXPECT_FLOAT_EQ(Pair(tFont, 'A', 'V'), tA - 3.0f);
    EXPECT_FLOAT_EQ(Pair(tFont, 'A', 'W'), tA + 1.0f);
}

TEST_F(BirchFontTrueType, AFileThatDoesNotOpenLeavesTheFontNotReady)
{
    BirchFont tFont;
    tFont.ConstructWith("No/Such/Font.ttf", 12, 0);
    EXPECT_FALSE(tFont.IsReady());
    EXPECT_EQ(tFont.GetTextWidth("abc"), 1);
    EXPECT_FLOAT_EQ(tFont.GetKerningBetween('a', 'b'), 0.0f);
    EXPECT_EQ(tFont.GetGlyph('a')->mLists[cxFontListPlain], 0u);

    CanvasScope tCanvas;
    tFont.DrawText(10.0f, 10.0f, "abc");
    EXPECT_FLOAT_EQ(tFont.DrawLetter(10.0f, 10.0f, 0, 1.0f, 'a', 'b'), 0.0f);
    EXPECT_TRUE(FindLitBox(tCanvas.ReadRed(), 1).IsEmpty());
}

TEST_F(BirchFontTrueType, OutlineSurroundsAPixelByDistance)
{
    // One opaque pixel in the middle of a 15 x 15 sheet. Only offsets within the
    // square of the outline size are listed: the faint ones are its far corners.
    struct Case
    {
        int mSize;
        int mDx;
        int mDy;
        int mAlpha;
    };
    const Case cxCases[] = {
        {1, 1, 0, 255}, {1, 0, -1, 255}, {1, 1, 1, 64},  {1, -1, 1, 64}, {1, 2, 0, 0},
        {2, 2, 0, 255}, {2, 1, 1, 255},  {2, 2, 1, 64},  {2, 2, 2, 0},  {2, 3, 0, 0},
        {3, 3, 0, 255}, {3, 2, 1, 255},  {3, 2, 2, 64},  {3, 3, 1, 64}, {3, -3, -3, 0}, {3, 4, 0, 0},
    };
    for (const Case& rCase : cxCases) {
        ktest::ValueGuard<int> tSize(BirchFont::xOutlineSize, rCase.mSize);
        std::vector<uint8_t> tPixels(15 * 15 * 4, 0);
        uint8_t* rCentre = &tPixels[(7 * 15 + 7) * 4];
        rCentre[0] = rCentre[1] = rCentre[2] = rCentre[3] = 255;
        BirchFont::ApplyBlackOutline(15, 15, tPixels.data());
        const uint8_t* rPixel = &tPixels[((7 + rCase.mDy) * 15 + 7 + rCase.mDx) * 4];
        EXPECT_EQ(rPixel[3], rCase.mAlpha) << rCase.mSize << " " << rCase.mDx << "," << rCase.mDy;
        EXPECT_EQ(rPixel[0], 0);
        EXPECT_EQ(rCentre[0], 255);
    }
}

TEST_F(BirchFontTrueType, EdgedDownfadedSheetHoldsBlackOutlinesAndFadingRows)
{
    BirchFont::SetDownfade(-1.0f, -1.0f);
    BirchFont::SetOutlineWidth(1);
    BirchFont tFont;
    tFont.ConstructWith(cxTestFontPath, 12, cxFontPrecacheEdge | cxFontPrecacheDownfade);
    ASSERT_TRUE(tFont.IsReady());
    const std::vector<uint8_t> tSheet = ReadSheet(tFont);

    // "l" is one solid column: its top row is full white (1.5 clamped to a byte,
    // never wrapped round), its last row at 1.5 - 9/10 of it.
    const BirchFontGlyph* rEll = tFont.GetGlyph('l');
    const int tX = static_cast<int>(rEll->mSheetX);
    const int tY = static_cast<int>(rEll->mSheetY);
    const int tRows = static_cast<int>(rEll->mBitmapRows);
    ASSERT_EQ(tRows, 10);
    auto Pixel = [&](int pX, int pY) { return &tSheet[(static_cast<size_t>(pY) * cxFontSheetWidth + pX) * 4]; };
    EXPECT_EQ(Pixel(tX, tY)[0], 255);
    EXPECT_EQ(Pixel(tX, tY)[3], 255);
    EXPECT_EQ(Pixel(tX, tY + 9)[0], 153);
    EXPECT_EQ(Pixel(tX, tY + 9)[3], 255);
    // Left of the column and above it: opaque black; the corner beyond, faint black.
    EXPECT_EQ(Pixel(tX - 1, tY + 5)[0], 0);
    EXPECT_EQ(Pixel(tX - 1, tY + 5)[3], 255);
    EXPECT_EQ(Pixel(tX, tY - 1)[3], 255);
    EXPECT_EQ(Pixel(tX - 1, tY - 1)[3], 64);
    EXPECT_EQ(Pixel(tX - 3, tY + 5)[3], 0);
    // Every sheet pixel is empty, faint outline, opaque outline or glyph.
    for (size_t i = 3; i < tSheet.size(); i += 4) {
        ASSERT_TRUE(tSheet[i] == 0 || tSheet[i] == 64 || tSheet[i] == 255) << i;
    }
}

TEST_F(BirchFontTrueType, PlainSheetCarriesCoverageAsAlpha)
{
    BirchFont tFont;
    tFont.ConstructWith(cxTestFontPath, 12, 0);
    const std::vector<uint8_t> tSheet = ReadSheet(tFont);
    const BirchFontGlyph* rOh = tFont.GetGlyph('O');
    int tPartial = 0;
    for (int k = 0; k < static_cast<int>(rOh->mBitmapRows); k++) {
        for (int l = 0; l < static_cast<int>(rOh->mBitmapWidth); l++) {
            const uint8_t* rPixel =
                &tSheet[((static_cast<size_t>(rOh->mSheetY) + k) * cxFontSheetWidth + static_cast<size_t>(rOh->mSheetX) + l) * 4];
            ASSERT_EQ(rPixel[0], 255);
            if (rPixel[3] > 0 && rPixel[3] < 255) tPartial++;
        }
    }
    EXPECT_GT(tPartial, 4);
}

TEST_F(BirchFontTrueType, DrawnTextLandsWhereTheLayoutSays)
{
    BirchFont tFont;
    tFont.ConstructWith(cxTestFontPath, 20, cxFontPrecacheNearest);
    ASSERT_TRUE(tFont.IsReady());
    const BirchFontGlyph* rBar = tFont.GetGlyph('I');
    const int tWidth = tFont.GetTextWidth("II");
    const float tTop = tFont.GetLineHeight() - rBar->mBearingY;

    LitBox tPlain;
    {
        CanvasScope tCanvas;
        tFont.DrawText(50.0f, 40.0f, "II");
        tPlain = FindLitBox(tCanvas.ReadRed(), 1);
    }
    ASSERT_FALSE(tPlain.IsEmpty());
    EXPECT_NEAR(tPlain.mLeft, 50.0f + rBar->mBearingX, 1.0f);
    EXPECT_NEAR(tPlain.mTop, 40.0f + tTop, 1.0f);
    EXPECT_NEAR(tPlain.mBottom + 1, 40.0f + tTop + rBar->mBitmapRows, 1.0f);
    // The second bar starts one pair advance after the first.
    EXPECT_NEAR(tPlain.mRight + 1, 50.0f + rBar->mBearingX + rBar->mAdvances['I'] + rBar->mBitmapWidth, 1.0f);

    // Centred, right-aligned (32 gives way to 8), and doubled in size about the line's middle.
    struct Case
    {
        int mFlags;
        float mScale;
        float mLeft;
        float mTop;
    };
    const float tHeight = static_cast<float>(tFont.GetTextHeight());
    const Case cxCases[] = {
        {cxFontCenterX, 1.0f, 128.0f - tWidth / 2.0f, 40.0f},
        {cxFontCenterX | cxFontRightAlign, 1.0f, 128.0f - tWidth / 2.0f, 40.0f},
        {cxFontRightAlign, 1.0f, 128.0f - tWidth, 40.0f},
        {cxFontCenterY, 1.0f, 128.0f, 40.0f - tHeight / 2.0f},
        {0, 2.0f, 128.0f, 40.0f - tHeight / 2.0f},
    };
    for (const Case& rCase : cxCases) {
        CanvasScope tCanvas;
        tFont.DrawText(128.0f, 40.0f, rCase.mFlags, rCase.mScale, "II");
        const LitBox tBox = FindLitBox(tCanvas.ReadRed(), 1);
        EXPECT_NEAR(tBox.mLeft, rCase.mLeft + rBar->mBearingX * rCase.mScale, 1.5f) << rCase.mFlags;
        EXPECT_NEAR(tBox.mTop, rCase.mTop + tTop * rCase.mScale, 1.5f) << rCase.mFlags;
    }
}

TEST_F(BirchFontTrueType, VariantsTakeTheirPrecedenceAndColoursReset)
{
    BirchFont tFont;
    tFont.ConstructWith(cxTestFontPath, 20, cxFontPrecacheNearest);
    auto Draw = [&](int pFlags) {
        CanvasScope tCanvas;
        tFont.DrawText(20.0f, 20.0f, pFlags, "Ab");
        return tCanvas.ReadRed();
    };
    const std::vector<uint8_t> tPlain = Draw(0);
    const std::vector<uint8_t> tSlanted = Draw(cxFontItalic);
    EXPECT_NE(tPlain, tSlanted);
    EXPECT_EQ(Draw(cxFontItalic | cxFontMirrorLeftHalf), tSlanted);
    EXPECT_EQ(Draw(cxFontMirrorTopHalf | cxFontDoubleRightMirror), Draw(cxFontMirrorTopHalf));
    EXPECT_NE(Draw(cxFontDoubleDownMirror), tPlain);
    // Plain text goes out as one batch of the quads the plain lists hold: letter by
    // letter through the lists draws the same pixels.
    {
        CanvasScope tCanvas;
        const float tAdvance = tFont.DrawLetter(20.0f, 20.0f, 0, 1.0f, 'A', 'b');
        tFont.DrawLetter(20.0f + tAdvance, 20.0f, 0, 1.0f, 'b');
        EXPECT_EQ(tCanvas.ReadRed(), tPlain);
    }

    // Coloured text, then white again for whatever draws next.
    CanvasScope tCanvas;
    tFont.DrawTextColorArgs(20.0f, 20.0f, 0, 1.0f, false, KestrelColor::cxWhite, KestrelColor::MapRGBF(0.0f, 1.0f, 0.0f),
                            "%c%c", 'A', 'b');
    EXPECT_TRUE(FindLitBox(tCanvas.ReadRed(), 1).IsEmpty());
    GLfloat tColor[4] = {0, 0, 0, 0};
    glGetFloatv(GL_CURRENT_COLOR, tColor);
    EXPECT_FLOAT_EQ(tColor[0], 1.0f);
    EXPECT_FLOAT_EQ(tColor[1], 1.0f);
}

TEST_F(BirchFontTrueType, ALetterDrawsAloneAndAnswersItsPairAdvance)
{
    BirchFont tFont;
    tFont.ConstructWith(cxTestFontPath, 20, cxFontPrecacheNearest);
    CanvasScope tCanvas;
    EXPECT_FLOAT_EQ(tFont.DrawLetter(30.0f, 30.0f, 0, 1.0f, 'A', 'V'), tFont.GetGlyph('A')->mAdvances['V']);
    EXPECT_FLOAT_EQ(tFont.DrawLetter(30.0f, 30.0f, 0, 1.0f, 'A'), 0.0f);
    EXPECT_FLOAT_EQ(tFont.DrawLetter(30.0f, 30.0f, 0, 1.0f, 200, 'A'), 0.0f);
    const LitBox tBox = FindLitBox(tCanvas.ReadRed());
    EXPECT_NEAR(tBox.mLeft, 30.0f + tFont.GetGlyph('A')->mBearingX, 1.0f);
}

} // namespace

namespace {

class BirchFontInlineImages : public BirchFontTrueType
{
protected:
    ktest::ValueGuard<DataLibrary*> mLibraryGuard{Global::Shared()->gDataLibrary};
    DataLibrary* mLibrary = nullptr;

    void SetUp() override
    {
        BirchFontTrueType::SetUp();
        mLibrary = new DataLibrary();
        Global::Shared()->gDataLibrary = mLibrary;
    }
    void TearDown() override
    {
        Global::Shared()->gDataLibrary = nullptr;
        delete mLibrary;
        BirchFontTrueType::TearDown();
    }
};

TEST_F(BirchFontInlineImages, TagsDrawTheirImageAndMoveOnByItsWidth)
{
    // A white 6 x 10 image at "Root/Images/Test/Icons/Heart".
    std::vector<uint8_t> tWhite(6 * 10 * 4, 255);
    GLuint tTexture = 0;
    glGenTextures(1, &tTexture);
    glBindTexture(GL_TEXTURE_2D, tTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 6, 10, 0, GL_RGBA, GL_UNSIGNED_BYTE, tWhite.data());
    BirchBitmap* tHeart = new BirchBitmap();
    tHeart->AssignHandle(tTexture, true, false);
    mLibrary->AddPath("Root/Images/Test/Icons/");
    mLibrary->RegisterPointer("Root/Images/Test/Icons/Heart", tHeart, BirchBitmap::DeleteThis);

    BirchFont tFont;
    tFont.ConstructWith(cxTestFontPath, 20, cxFontPrecacheNearest);
    const char* const cxTags[] = {nullptr, "HP18", "HP18"};
    const char* const cxPaths[] = {"Root/Images/Test/Icons/Heart", "Root/Images/Test/Icons/Heart", "Nowhere"};
    auto Draw = [&](const char* pText) {
        CanvasScope tCanvas;
        tFont.DrawTextImg(40.0f, 40.0f, 0, 1.0f, pText, 3, cxTags, cxPaths);
        return FindLitBox(tCanvas.ReadRed(), 1);
    };

    LitBox tPlain;
    {
        CanvasScope tCanvas;
        tFont.DrawText(40.0f, 40.0f, "I");
        tPlain = FindLitBox(tCanvas.ReadRed(), 1);
    }
    // The image at the pen, two pixels down; the letter behind it by the image's width.
    const LitBox tTagged = Draw("[IMG|HP18]I");
    EXPECT_EQ(tTagged.mLeft, 40);
    EXPECT_EQ(tTagged.mRight, tPlain.mRight + 6);
    EXPECT_EQ(tTagged.mBottom, std::max(tPlain.mBottom, 51));
    // A name that no tag holds draws nothing for the tag.
    const LitBox tUnknown = Draw("[IMG|NONE]I");
    EXPECT_EQ(tUnknown.mLeft, tPlain.mLeft);
    EXPECT_EQ(tUnknown.mRight, tPlain.mRight);
    // A tag that ends the text leaves nothing of itself behind.
    const LitBox tAlone = Draw("[IMG|HP18]");
    EXPECT_EQ(tAlone.mLeft, 40);
    EXPECT_EQ(tAlone.mRight, 45);
    EXPECT_EQ(tAlone.mTop, 42);
    // No tags or no text: nothing.
    CanvasScope tCanvas;
    tFont.DrawTextImg(40.0f, 40.0f, 0, 1.0f, "I", 3, nullptr, cxPaths);
    tFont.DrawTextImg(40.0f, 40.0f, 0, 1.0f, nullptr, 3, cxTags, cxPaths);
    EXPECT_TRUE(FindLitBox(tCanvas.ReadRed(), 1).IsEmpty());
}

} // namespace

namespace {

// Damaged font files: the face either refuses to open (not ready, an empty sheet)
// or opens with whatever glyphs still render; nothing reads past a buffer.
class BirchFontDamagedFiles : public BirchFontTrueType
{
protected:
    ktest::TempDir mDir;

    void Build(const std::string& pBytes)
    {
        const std::string tPath = mDir.Write("Damaged.ttf", pBytes);
        BirchFont tFont;
        tFont.ConstructWith(tPath.c_str(), 8, cxFontPrecacheEdge);
        if (!tFont.IsReady()) {
            EXPECT_EQ(tFont.GetTextWidth("ab"), 1);
            return;
        }
        EXPECT_GE(tFont.GetSheetHeight(), 4.0f);
        EXPECT_GE(tFont.GetTextWidth("ab"), 0);
    }
};

TEST_F(BirchFontDamagedFiles, TruncatedAndFlippedFilesBuildOrStayNotReady)
{
    const std::string tWhole = ktest::TempDir::Read(cxTestFontPath);
    ASSERT_GT(tWhole.size(), 100000u);
    // Every length through the table directory and the first tables, then a spread
    // across the file.
    for (size_t tLength = 0; tLength < 400; tLength++) Build(tWhole.substr(0, tLength));
    for (size_t tLength = 400; tLength < tWhole.size(); tLength += tWhole.size() / 97) Build(tWhole.substr(0, tLength));
    // Deterministic byte flips, a few at a time.
    for (size_t tRound = 0; tRound < 150; tRound++) {
        std::string tBytes = tWhole;
        for (size_t k = 0; k < 4; k++) {
            const size_t tAt = (tRound * 7919 + k * 104729) % (tRound < 75 ? 4096 : tBytes.size());
            tBytes[tAt] = static_cast<char>(tBytes[tAt] ^ (0x5A + k));
        }
        Build(tBytes);
    }
}

} // namespace

namespace {

// The sheet's limits and what a build leaves behind: texture parameters back at the
// defaults, and sheets taller than any texture refused before they are made.
class BirchFontSheetLimits : public BirchFontTrueType
{
protected:
    // Saves both texture-parameter sets and puts them back.
    struct TextureFlagsGuard
    {
        TextureFlagsGuard()
        {
            memcpy(mCurrent, BirchBitmap::xStaticFlags, sizeof(mCurrent));
            memcpy(mDefault, BirchBitmap::xDefaultFlags, sizeof(mDefault));
        }
        ~TextureFlagsGuard()
        {
            memcpy(BirchBitmap::xStaticFlags, mCurrent, sizeof(mCurrent));
            memcpy(BirchBitmap::xDefaultFlags, mDefault, sizeof(mDefault));
        }
        int32_t mCurrent[BirchBitmap::cxTextureFlagsTotal];
        int32_t mDefault[BirchBitmap::cxTextureFlagsTotal];
    };

    // The test font with a tiny em square: every glyph outline is drawn some forty
    // times larger at the same pixel size. The file stays a valid font.
    std::string HugeGlyphFont()
    {
        std::string tBytes = ktest::TempDir::Read(cxTestFontPath);
        auto U16 = [&](size_t pAt) { return (static_cast<uint8_t>(tBytes[pAt]) << 8) | static_cast<uint8_t>(tBytes[pAt + 1]); };
        auto U32 = [&](size_t pAt) { return (static_cast<uint32_t>(U16(pAt)) << 16) | static_cast<uint32_t>(U16(pAt + 2)); };
        const int tTables = U16(4);
        for (int i = 0; i < tTables; i++) {
            const size_t tRecord = 12 + 16 * static_cast<size_t>(i);
            if (tBytes.compare(tRecord, 4, "head") != 0) continue;
            const size_t tUnitsPerEm = U32(tRecord + 8) + 18;
            EXPECT_EQ(U16(tUnitsPerEm), 2048);
            tBytes[tUnitsPerEm] = 0;
            tBytes[tUnitsPerEm + 1] = 48;
            return mDir.Write("Huge.ttf", tBytes);
        }
        ADD_FAILURE() << "the test font has no head table";
        return std::string();
    }

    void ExpectRefused(const BirchFont& pFont, const std::string& pErrors)
    {
        EXPECT_FALSE(pFont.IsReady());
        EXPECT_EQ(pFont.GetSheetTexture(), 0u);
        EXPECT_EQ(pFont.GetGlyph('A'), nullptr) << "no glyph table is built";
        EXPECT_EQ(pFont.GetTextWidth("abc"), 1);
        EXPECT_NE(pErrors.find("larger than the largest texture"), std::string::npos) << pErrors;
    }

    ktest::TempDir mDir;
};

TEST_F(BirchFontSheetLimits, ABuildLeavesTheDefaultTextureParameters)
{
    TextureFlagsGuard tGuard;
    // A script's parameters for its own uploads, then a font.
    BirchBitmap::xStaticFlags[0] = GL_LINEAR;
    BirchBitmap::xStaticFlags[1] = GL_LINEAR;
    BirchBitmap::xStaticFlags[4] = GL_REPEAT;
    BirchBitmap::xStaticFlags[5] = GL_REPEAT;
    BirchFont tFont;
    tFont.ConstructWith(cxTestFontPath, 20, cxFontPrecacheNearest);
    ASSERT_TRUE(tFont.IsReady());
    for (int i = 0; i < BirchBitmap::cxTextureFlagsTotal; i++) EXPECT_EQ(BirchBitmap::xStaticFlags[i], BirchBitmap::xDefaultFlags[i]) << i;

    // The sheet keeps its own parameters.
    GLint tMagnify = 0;
    glBindTexture(GL_TEXTURE_2D, tFont.GetSheetTexture());
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &tMagnify);
    EXPECT_EQ(tMagnify, GL_NEAREST);
    GLint tWrap = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &tWrap);
    EXPECT_EQ(tWrap, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(BirchFontSheetLimits, AHugeSizeIsRefusedBeforeTheSheetIsMade)
{
    for (const int tSize : {100000, 65535, 20000}) {
        SCOPED_TRACE(tSize);
        BirchFont tFont;
        ktest::StderrCapture tErrors;
        tFont.ConstructWith(cxTestFontPath, tSize, 0);
        ExpectRefused(tFont, tErrors.Stop());
    }
}

TEST_F(BirchFontSheetLimits, AValidFileWithEnormousGlyphsIsRefused)
{
    const std::string tPath = HugeGlyphFont();
    ASSERT_FALSE(tPath.empty());
    BirchFont tFont;
    ktest::StderrCapture tErrors;
    tFont.ConstructWith(tPath.c_str(), 36, cxFontPrecacheEdge);
    ExpectRefused(tFont, tErrors.Stop());

    // The same file is a font like any other at a size whose sheet fits.
    BirchFont tSmall;
    tSmall.ConstructWith(tPath.c_str(), 1, 0);
    EXPECT_TRUE(tSmall.IsReady());
    EXPECT_NE(tSmall.GetSheetTexture(), 0u);
    GLint tHeight = 0;
    glBindTexture(GL_TEXTURE_2D, tSmall.GetSheetTexture());
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &tHeight);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(tHeight, static_cast<int>(tSmall.GetSheetHeight()));
}

} // namespace
