// Inline images of tagged text come from script paths: an entry there that is not
// a bitmap is refused by name and the tag draws nothing.
#include "present/fonts/BirchFont.h"

#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "core/math/KestrelColor.h"
#include "present/images/BirchPalette.h"
#include "support/StderrCapture.h"
#include "support/ValueGuard.h"
#include "FontFixtures.h"

#include <gtest/gtest.h>

namespace {

using ktest::CanvasScope;
using ktest::cxTestFontPath;
using ktest::FindLitBox;
using ktest::LitBox;

class BirchFontInlineKinds : public ktest::FontTest
{
protected:
    ktest::ValueGuard<DataLibrary*> mLibraryGuard{Global::Shared()->gDataLibrary};
    DataLibrary* mLibrary = nullptr;

    void SetUp() override
    {
        ktest::FontTest::SetUp();
        mLibrary = new DataLibrary();
        Global::Shared()->gDataLibrary = mLibrary;
    }
    void TearDown() override
    {
        Global::Shared()->gDataLibrary = nullptr;
        delete mLibrary;
        ktest::FontTest::TearDown();
    }
};

TEST_F(BirchFontInlineKinds, ATagWhosePathHoldsNoBitmapDrawsNothing)
{
    // A palette left at the path by a script: read as a bitmap, its pointers would
    // bind a texture that is none and move the pen far off the canvas.
    mLibrary->AddPath("Root/Images/Test/Icons/");
    BirchPalette* tPalette = new BirchPalette();
    tPalette->SetTotalColors(2);
    tPalette->AddPalette("Dusk");
    tPalette->SetPaletteColor("Dusk", 0, KestrelColor::cxWhite);
    mLibrary->RegisterPointer("Root/Images/Test/Icons/Heart", tPalette, BirchPalette::DeleteThis);

    BirchFont tFont;
    tFont.ConstructWith(cxTestFontPath, 20, cxFontPrecacheNearest);
    ASSERT_TRUE(tFont.IsReady());
    const char* const cxTags[] = {"HP18"};
    const char* const cxPaths[] = {"Root/Images/Test/Icons/Heart"};

    LitBox tPlain;
    {
        CanvasScope tCanvas;
        tFont.DrawText(40.0f, 40.0f, "I");
        tPlain = FindLitBox(tCanvas.ReadRed(), 1);
    }
    ktest::StderrCapture tCapture;
    CanvasScope tCanvas;
    tFont.DrawTextImg(40.0f, 40.0f, 0, 1.0f, "[IMG|HP18]I", 1, cxTags, cxPaths);
    const LitBox tTagged = FindLitBox(tCanvas.ReadRed(), 1);
    EXPECT_EQ(tCapture.Stop(), "[DataLibrary] GetBitmap:  Error, Root/Images/Test/Icons/Heart is not a bitmap\n");
    EXPECT_EQ(tTagged.mLeft, tPlain.mLeft);
    EXPECT_EQ(tTagged.mRight, tPlain.mRight);
    EXPECT_EQ(tTagged.mTop, tPlain.mTop);
    EXPECT_EQ(tTagged.mBottom, tPlain.mBottom);
}

} // namespace
