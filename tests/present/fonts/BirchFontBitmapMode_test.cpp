// Bitmap-mode fonts: the character sheet, width scripts and their records, exact
// measuring, drawing from the sheet, and the font script functions.
#include "present/fonts/BirchFont.h"

#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "present/images/BirchBitmap.h"
#include "support/LibraryLuaFixture.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"
#include "FontFixtures.h"

#include <vector>

namespace {

// Exercises fonts that draw from a character sheet instead of a TrueType face. A test gives the
// font a sheet, then runs a width script, whose calls fill one record per character, or passes
// null for fixed cells; measuring and drawing then follow those records or cells. The drawing
// fixture adds a GL context and compares lit pixels with boxes worked out from the same numbers.
// The last tests cover the static downfade and outline settings and the lookup of the system font.
class BirchFontBitmapMode : public ktest::LibraryLuaTest
{
protected:
    // These switches are static and shared by all fonts, so they are set for the test and put back
    // afterwards.
    ktest::ValueGuard<bool> mScaleX{BirchFont::xScaleAffectsX, true};
    ktest::ValueGuard<bool> mScaleY{BirchFont::xScaleAffectsY, true};

    void SetUp() override
    {
        ktest::LibraryLuaTest::SetUp();
        // The scripts call BirchFont functions, so these must be hooked into the Lua state before
        // any script runs.
        BirchFont::HookToLuaState(L());
    }

    // "A" is 8 x 12 pixels at 10, 0 and advances 9; "B" 7 x 12 at 20, 0 advancing 8.
    std::string WidthScript()
    {
        // The arguments are code, left, top, right, bottom and advance, so 65 is 18 - 10 = 8 wide.
        // Code 300 lies past the table and gets no record; 200 gets one, but text does not use it.
        // The global counter outlives a run and so tells how often the script ran.
        return mDir.Write("Widths.lua", "BirchFont_SetBitmapCharacter(65, 10, 0, 18, 12, 9)\n"
                                        "BirchFont_SetBitmapCharacter(66, 20, 0, 27, 12, 8)\n"
                                        "BirchFont_SetBitmapCharacter(300, 0, 0, 5, 5, 50)\n"
                                        "BirchFont_SetBitmapCharacter(200, 0, 0, 5, 5, 50)\n"
                                        "gWidthRuns = (gWidthRuns or 0) + 1\n");
    }
};

TEST_F(BirchFontBitmapMode, SheetSwitchesModeAndWidthScriptRunsOnce)
{
    BirchFont tFont;
    // A null sheet does not switch the mode, so the font stays not ready.
    tFont.SetInternalBitmap(nullptr);
    EXPECT_FALSE(tFont.IsBitmapMode());
    EXPECT_FALSE(tFont.IsReady());

    BirchBitmap tSheet;
    tFont.SetInternalBitmap(&tSheet);
    EXPECT_TRUE(tFont.IsBitmapMode());
    EXPECT_TRUE(tFont.IsReady());
    EXPECT_EQ(tFont.GetCharacterSheet(), &tSheet);

    const std::string tScript = mDir.Write("Widths.lua", "gWidthRuns = (gWidthRuns or 0) + 1\n");
    // This script sets no records: running a script is enough to make the font variable width.
    tFont.RunVariableWidthScript(tScript.c_str());
    EXPECT_TRUE(tFont.IsVariableWidth());
    EXPECT_EQ(GlobalText("gWidthRuns"), "1");

    // Null goes back to fixed cells. The records are gone, and the count stays at 1 because
    // nothing ran.
    tFont.RunVariableWidthScript(nullptr);
    EXPECT_FALSE(tFont.IsVariableWidth());
    EXPECT_EQ(tFont.GetBitmapCharacter(65), nullptr);
    EXPECT_EQ(GlobalText("gWidthRuns"), "1");
}

TEST_F(BirchFontBitmapMode, WidthScriptRecordsMeasureExactly)
{
    BirchBitmap tSheet;
    // Sizes alone are enough for the records' texture coordinates; no texture is needed to
    // measure.
    tSheet.SetSizes(256, 64);
    BirchFont tFont;
    tFont.SetInternalBitmap(&tSheet);
    tFont.RunVariableWidthScript(WidthScript().c_str());
    // The font is the active object only while its script runs, so the stack must be empty again
    // here.
    EXPECT_EQ(mLibrary->GetActiveStackSize(), 0);

    const BirchFontCharacter* rA = tFont.GetBitmapCharacter('A');
    ASSERT_NE(rA, nullptr);
    EXPECT_EQ(rA->mWidth, 8);
    EXPECT_EQ(rA->mHeight, 12);
    EXPECT_EQ(rA->mAdvance, 9);
    // Coordinates are fractions of the sheet with 1 at the top: 10/256 and 18/256 across, 1 - 0/64
    // and 1 - 12/64 down.
    EXPECT_FLOAT_EQ(rA->mLft, 0.0390625f);
    EXPECT_FLOAT_EQ(rA->mRgt, 0.0703125f);
    EXPECT_FLOAT_EQ(rA->mTop, 1.0f);
    EXPECT_FLOAT_EQ(rA->mBot, 0.8125f);
    EXPECT_EQ(tFont.GetBitmapCharacter(200)->mAdvance, 50);
    EXPECT_EQ(tFont.GetBitmapCharacter(300), nullptr);
    // Unset characters keep the reset record.
    EXPECT_EQ(tFont.GetBitmapCharacter('Z')->mAdvance, 0);
    EXPECT_FLOAT_EQ(tFont.GetBitmapCharacter('Z')->mRgt, 0.00001f);

    struct Case
    {
        const char* mText;
        int mWidth;
    };
    // Widths are sums of advances: "ABBA" is 9 + 8 + 8 + 9 = 34. Z has no record and adds 0, and
    // byte 200 adds nothing in spite of its advance of 50. The last literal is split because
    // "\xC8B" would read as one hex escape.
    const Case cxCases[] = {
        {"A", 9}, {"AB", 17}, {"ABBA", 34}, {"AZ", 9}, {"", 0}, {"A\xC8" "B", 17},
    };
    for (const Case& rCase : cxCases) EXPECT_EQ(tFont.GetTextWidth(rCase.mText), rCase.mWidth) << rCase.mText;
    EXPECT_EQ(tFont.GetTextWidth(nullptr), 1);
    EXPECT_EQ(tFont.GetTextHeight(), 12);
    // The pair answers 9 although B's own advance is 8, so this value cannot stand in for
    // mAdvance.
    EXPECT_FLOAT_EQ(tFont.GetKerningBetween('B', 'A'), 9.0f);

    // A second run resets every record first.
    mLibrary->PushActiveEntity(&tFont);
    ASSERT_TRUE(Run("BirchFont_SetBitmapCharacter(90, 0, 0, 4, 4, 5)\n"));
    mLibrary->PopActiveEntity();
    // Z now adds its 5 to A's 9. Running the script again puts Z back to 0, hence the 9 below.
    EXPECT_EQ(tFont.GetTextWidth("AZ"), 14);
    tFont.RunVariableWidthScript(WidthScript().c_str());
    EXPECT_EQ(tFont.GetTextWidth("AZ"), 9);
    EXPECT_EQ(GlobalText("gWidthRuns"), "2");
}

TEST_F(BirchFontBitmapMode, FixedCellsMeasureByTheCellWidth)
{
    BirchBitmap tSheet;
    tSheet.SetSizes(1024, 16);
    BirchFont tFont;
    tFont.SetInternalBitmap(&tSheet);
    tFont.RunVariableWidthScript(nullptr);
    // 128 cells across 1024 pixels are 8 wide, and each character takes one pixel more: 5 x 9 =
    // 45. The height answer is 1, not the sheet's 16.
    EXPECT_EQ(tFont.GetTextWidth("Hello"), 45);
    EXPECT_EQ(tFont.GetTextHeight(), 1);
    // Fixed cells take no records.
    tFont.SetBitmapCharacterSizes('A', 0, 0, 8, 8, 9);
    EXPECT_EQ(tFont.GetBitmapCharacter('A'), nullptr);

    BirchFont tSheetless;
    // Without a sheet there is nothing to measure by, and the answer is 1, as for null text.
    EXPECT_EQ(tSheetless.GetBitmapTextWidth("Hello"), 1);
}

TEST_F(BirchFontBitmapMode, ScriptFunctionsCheckArgumentsAndTheActiveObject)
{
    BirchBitmap tSheet;
    tSheet.SetSizes(256, 64);
    BirchFont tFont;
    tFont.SetInternalBitmap(&tSheet);
    tFont.RunVariableWidthScript(WidthScript().c_str());

    ktest::StderrCapture tCapture;
    // No object is active yet, so both calls print a message and do nothing. They raise no Lua
    // error, which is why Run still succeeds.
    ASSERT_TRUE(Run("BirchFont_SetBitmapCharacter(65, 0, 0, 1, 1, 2)\n"
                    "BirchFont_SetKerning(2)\n"));
    mLibrary->PushActiveEntity(&tFont);
    // The first call is one argument short and the second has none, so each prints a message. The
    // two-argument call prints nothing, and the single value becomes the kerning scaler.
    ASSERT_TRUE(Run("BirchFont_SetBitmapCharacter(65, 0, 0, 1, 1)\n"
                    "BirchFont_SetKerning()\n"
                    "BirchFont_SetKerning(1, 2)\n"
                    "BirchFont_SetKerning(0.25)\n"));
    mLibrary->PopActiveEntity();
    EXPECT_EQ(tCapture.Stop(), "BirchFont_SetBitmapCharacter: Failed, rActiveObject was wrong type, or NULL. INTERNAL\n"
                               "BirchFont_SetKerning: Failed, rActiveObject was wrong type, or NULL. INTERNAL\n"
                               "BirchFont_SetBitmapCharacter: Failed, invalid argument list. INTERNAL.\n"
                               "BirchFont_SetKerning: Failed, invalid argument list. INTERNAL.\n");
    // Neither refused call touched the record: the advance is still the 9 from the script.
    EXPECT_EQ(tFont.GetBitmapCharacter('A')->mAdvance, 9);
    EXPECT_FLOAT_EQ(tFont.GetKerningScaler(), 0.25f);
}

class BirchFontBitmapDrawing : public BirchFontBitmapMode
{
protected:
    void SetUp() override
    {
        BirchFontBitmapMode::SetUp();
        // Acquire gives null when no context can be had; the assertion then stops the test before
        // any drawing and prints the reason.
        mGL = ktest::GLContext::Acquire();
        ASSERT_NE(mGL, nullptr) << ktest::GLContext::Error();
    }
    ktest::GLContext* mGL = nullptr;
};

TEST_F(BirchFontBitmapDrawing, CharactersDrawTheirRectanglesAtTheirAdvances)
{
    // A 256 x 64 sheet stored bottom row first, as archive images are: only the
    // rectangle of "A" (10..18 across, the top 12 rows) is white.
    std::vector<uint8_t> tPixels(256 * 64 * 4, 0);
    for (int tRow = 0; tRow < 12; tRow++) {
        for (int x = 10; x < 18; x++) {
            // Row 0 of the image is the last one stored, so image row tRow lies at 63 - tRow.
            uint8_t* rPixel = &tPixels[((63 - tRow) * 256 + x) * 4];
            rPixel[0] = rPixel[1] = rPixel[2] = rPixel[3] = 255;
        }
    }
    GLuint tTexture = 0;
    glGenTextures(1, &tTexture);
    glBindTexture(GL_TEXTURE_2D, tTexture);
    // Nearest filtering keeps the edges hard enough for exact boxes. The default minifying filter
    // also wants mipmaps, which this texture does not have.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 256, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, tPixels.data());
    BirchBitmap tSheet;
    tSheet.AssignHandle(tTexture, true, false);
    tSheet.SetInternalFlip(true);

    BirchFont tFont;
    tFont.SetInternalBitmap(&tSheet);
    tFont.RunVariableWidthScript(WidthScript().c_str());

    struct Case
    {
        const char* mText;
        int mFlags;
        float mScale;
        bool mScaleY;
        ktest::LitBox mBox;
    };
    // Boxes are left, top, right, bottom, edges included: "A" covers 40..47 and 50..61.
    // Right-aligned "AA" is 18 wide, so it starts at 40 - 18 = 22 and ends at 22 + 9 + 7 = 38. At
    // scale 2 the second letter starts at 58 and ends at 73, and the height doubles only when
    // scaling affects y. B is blank on the sheet, so "BA" lights from 48. Scale 0 draws nothing.
    const Case cxCases[] = {
        {"A", 0, 1.0f, true, {40, 50, 47, 61}},
        {"AA", 0, 1.0f, true, {40, 50, 56, 61}},
        {"AA", cxFontRightAlign, 1.0f, true, {22, 50, 38, 61}},
        {"AA", 0, 2.0f, false, {40, 50, 73, 61}},
        {"AA", 0, 2.0f, true, {40, 50, 73, 73}},
        {"BA", 0, 1.0f, true, {48, 50, 55, 61}},
        {"A", 0, 0.0f, true, {}},
    };
    for (const Case& rCase : cxCases) {
        ktest::ValueGuard<bool> tScaleY(BirchFont::xScaleAffectsY, rCase.mScaleY);
        // Each case gets its own canvas, so pixels of the case before cannot widen the box.
        ktest::CanvasScope tCanvas;
        tFont.DrawText(40.0f, 50.0f, rCase.mFlags, rCase.mScale, rCase.mText);
        const ktest::LitBox tBox = ktest::FindLitBox(tCanvas.ReadRed());
        EXPECT_EQ(tBox.mLeft, rCase.mBox.mLeft) << rCase.mText << " " << rCase.mScale;
        EXPECT_EQ(tBox.mTop, rCase.mBox.mTop) << rCase.mText << " " << rCase.mScale;
        EXPECT_EQ(tBox.mRight, rCase.mBox.mRight) << rCase.mText << " " << rCase.mScale;
        EXPECT_EQ(tBox.mBottom, rCase.mBox.mBottom) << rCase.mText << " " << rCase.mScale;
    }

    ktest::CanvasScope tCanvas;
    // The answer is A's advance, by which a caller moves the pen to the next letter.
    EXPECT_FLOAT_EQ(tFont.DrawLetter(40.0f, 50.0f, 0, 1.0f, 'A', 'B'), 9.0f);
    EXPECT_EQ(ktest::FindLitBox(tCanvas.ReadRed()).mRight, 47);
}

TEST_F(BirchFontBitmapDrawing, FixedCellsDrawOneCellAfterAnother)
{
    // A 1024 x 16 strip of 8-pixel cells; only the cell of "A" is white.
    std::vector<uint8_t> tPixels(1024 * 16 * 4, 0);
    // All 16 rows are alike, so the cell looks the same either way up and no flip is set.
    for (int y = 0; y < 16; y++) {
        for (int x = 65 * 8; x < 66 * 8; x++) {
            uint8_t* rPixel = &tPixels[(y * 1024 + x) * 4];
            rPixel[0] = rPixel[1] = rPixel[2] = rPixel[3] = 255;
        }
    }
    GLuint tTexture = 0;
    glGenTextures(1, &tTexture);
    glBindTexture(GL_TEXTURE_2D, tTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1024, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, tPixels.data());
    BirchBitmap tSheet;
    tSheet.AssignHandle(tTexture, true, false);
    BirchFont tFont;
    tFont.SetInternalBitmap(&tSheet);
    tFont.RunVariableWidthScript(nullptr);

    // The first cell sits one cell and a pixel right of x; bytes past the table keep
    // their room but draw nothing.
    ktest::CanvasScope tCanvas;
    tFont.DrawText(40.0f, 50.0f, "BA\xC8" "A");
    const ktest::LitBox tBox = ktest::FindLitBox(tCanvas.ReadRed());
    // The character at index n starts at 40 + (n + 1) x 9, so the two A cells start at 58 and 76,
    // and the second ends at 76 + 7 = 83.
    EXPECT_EQ(tBox.mLeft, 40 + 2 * 9);
    EXPECT_EQ(tBox.mRight, 40 + 4 * 9 + 7);
    EXPECT_EQ(tBox.mTop, 50);
    EXPECT_EQ(tBox.mBottom, 65);
    std::vector<uint8_t> tRed = tCanvas.ReadRed();
    // Column 70 lies inside the room kept for byte 200, which spans 67..74, and must stay dark
    // between the two lit cells.
    EXPECT_EQ(tRed[55 * ktest::cxCanvasSide + 40 + 3 * 9 + 3], 0);
}

} // namespace

namespace {

TEST(BirchFontSettings, DownfadeAndOutlineAreClampedOrRestored)
{
    ktest::ValueGuard<float> tTop(BirchFont::xDownfadeBegin);
    ktest::ValueGuard<float> tBottom(BirchFont::xDownfadeEnd);
    ktest::ValueGuard<int> tOutline(BirchFont::xOutlineSize);
    struct Case
    {
        float mTop;
        float mBottom;
        float mStoredTop;
        float mStoredBottom;
    };
    // A negative value on either side restores the pair 1.5 and 0.5, even if the other is valid.
    // Otherwise values above 1 are cut to 1, and 0 is kept.
    const Case cxCases[] = {{-1.0f, 0.3f, 1.5f, 0.5f}, {2.0f, 0.3f, 1.0f, 0.3f}, {0.7f, -0.1f, 1.5f, 0.5f}, {0.0f, 0.0f, 0.0f, 0.0f}};
    for (const Case& rCase : cxCases) {
        BirchFont::SetDownfade(rCase.mTop, rCase.mBottom);
        EXPECT_FLOAT_EQ(BirchFont::xDownfadeBegin, rCase.mStoredTop);
        EXPECT_FLOAT_EQ(BirchFont::xDownfadeEnd, rCase.mStoredBottom);
    }
    // Pairs of requested and stored width: the result stays within 1..3, so 7 becomes 3, and 0 and
    // -1 become 1.
    const int cxWidths[][2] = {{7, 3}, {0, 1}, {-1, 1}, {2, 2}, {3, 3}};
    for (const auto& rWidth : cxWidths) {
        BirchFont::SetOutlineWidth(rWidth[0]);
        EXPECT_EQ(BirchFont::xOutlineSize, rWidth[1]) << rWidth[0];
    }
}

TEST(BirchFontSettings, SystemFontComesFromTheLibraryOrIsAnEmptyStandIn)
{
    ktest::ValueGuard<DataLibrary*> tGuard(Global::Shared()->gDataLibrary);
    DataLibrary tLibrary;
    Global::Shared()->gDataLibrary = &tLibrary;
    BirchFont* rStandIn = nullptr;
    {
        ktest::StderrCapture tCapture;
        rStandIn = BirchFont::FetchSystemFont();
        EXPECT_EQ(BirchFont::FetchSystemFont(), rStandIn);
        const std::string tPrinted = tCapture.Stop();
        EXPECT_NE(tPrinted.find("BirchFont: Error, unable to resolve a system font!\n"), std::string::npos);
    }
    ASSERT_NE(rStandIn, nullptr);
    EXPECT_FALSE(rStandIn->IsReady());
    EXPECT_EQ(rStandIn->GetTextWidth("abc"), 1);

    BirchFont* tFont = new BirchFont();
    tLibrary.AddPath("Root/Fonts/System/Bitmap/");
    // The font is made with new because the library is given DeleteThis to free it with.
    tLibrary.RegisterPointer("Root/Fonts/System/Bitmap/SystemFont", tFont, RootObject::DeleteThis);
    EXPECT_EQ(BirchFont::FetchSystemFont(), tFont);
}

} // namespace
