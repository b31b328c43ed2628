// The menu screens drawn and read back: the save-slot browser's highlighted "New
// Game" card, its rows with text and portraits, the rebinding page's rows and
// bindings, and the gallery's frame, entry cards and centred picture.
#include "core/base/BirchAutoBuffer.h"
#include "core/base/Global.h"
#include "core/base/SysVar.h"
#include "core/data/DataLibrary.h"
#include "core/saves/SaveManager.h"
#include "menus/flex/FlexMenu.h"
#include "menus/MenuFixtures.h"
#include "menus/gallery/GalleryMenu.h"
#include "present/input/ControlManager.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"
#include "world/maps/MapManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using ktest::PieceRed;

// Each test draws through a real font and a private data library, then checks single pixels or
// counts bright ones. SetUp points the globals at this fixture's library, save manager and control
// manager. The guards are declared after those objects, so they are destroyed first and restore
// the globals before the objects go.
class ScreensRenderTest : public ktest::FontTest
{
protected:
    void SetUp() override
    {
        ktest::FontTest::SetUp();
        mLibraryOwner = std::make_unique<DataLibrary>();
        DataLibrary* rLibrary = mLibraryOwner.get();
        Global::Shared()->gDataLibrary = rLibrary;
        // Each folder is added before anything is registered under it; keep that order for new
        // images.
        rLibrary->AddPath("Root/Images/GUI/System/");
        // release() hands the image to the library, which gets DeleteThis to dispose of it. The
        // third argument becomes the image's green channel, while red tells its pieces apart: 0
        // here, against 200 for the portrait below, so a test can tell which image it hit.
        rLibrary->RegisterPointer("Root/Images/GUI/System/CardBorder", ktest::MakeBorderImage(24, 24, 0).release(),
                                  BirchBitmap::DeleteThis);
        // The arrows are default-built bitmaps: the names resolve, but no test looks for their
        // pixels.
        rLibrary->RegisterPointer("Root/Images/GUI/System/UpArrow", new BirchBitmap(), BirchBitmap::DeleteThis);
        rLibrary->RegisterPointer("Root/Images/GUI/System/DnArrow", new BirchBitmap(), BirchBitmap::DeleteThis);
        rLibrary->AddPath("Root/Images/GUI/3DUI/");
        rLibrary->RegisterPointer("Root/Images/GUI/3DUI/CardBorder", ktest::MakeBorderImage(24, 24, 0).release(),
                                  BirchBitmap::DeleteThis);
        rLibrary->AddPath("Root/Images/GUI/LoadingImg/");
        rLibrary->RegisterPointer("Root/Images/GUI/LoadingImg/Zev_Human", ktest::MakeBorderImage(24, 24, 200).release(),
                                  BirchBitmap::DeleteThis);
        mFont = new BirchFont();
        mFont->ConstructWith(ktest::cxTestFontPath, 20, 0);
        // A failure here leaves SetUp at once and the test body is skipped, but TearDown still
        // runs.
        ASSERT_TRUE(mFont->IsReady());
        rLibrary->RegisterFont("Sans 20", mFont, "None");
        // All three names lead to the one font, so text measured with mFont matches what the flex
        // and gallery menus draw.
        for (const char* rAlias : { "Flex Menu Main", "Flex Button Main", "Gallery Menu Main" }) {
            rLibrary->RegisterFontAlias("Sans 20", rAlias);
        }
        rLibrary->AddPath("Root/Paths/System/Startup/");
        SysVar* tVar = SysVar::Create();
        // The string that Create left is freed before its pointer is replaced; strdup allocates
        // the new one with malloc, so it can be freed the same way.
        free(tVar->mAlpha);
        tVar->mAlpha = strdup(mDir.File("Game/Adventure").c_str());
        rLibrary->RegisterPointer("Root/Paths/System/Startup/sAdventurePath", tVar, DataLibrary::DeleteSysVar);
        Global::Shared()->gSaveManager = &mSaves;
        // The controls are set up before the global shows them, since the rebinding page takes its
        // rows' names and bindings from them.
        mControls.SetupControls();
        Global::Shared()->gControlManager = &mControls;
    }
    void TearDown() override
    {
        // The global is cleared first so that nothing reaches the library through it while it is
        // destroyed, and the library goes before the base fixture is torn down. The guard puts the
        // earlier pointer back later, when the fixture itself is destroyed.
        Global::Shared()->gDataLibrary = nullptr;
        mLibraryOwner.reset();
        ktest::FontTest::TearDown();
    }
    // The test window shows the 256 x 256 canvas pixels from (pLeft, pTop).
    static void Project(int pLeft, int pTop)
    {
        // Call it with a CanvasScope open and before Render, as it replaces the projection and
        // wipes the window. Top and bottom are given so that y grows downwards: after Project(100,
        // 120), canvas point (300, 140) is read at (200, 20).
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(pLeft, pLeft + 256.0, pTop + 256.0, pTop, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        // The grey is 0.4 * 255 = 102 in each channel, well under the 200 that LitIn counts as
        // lit.
        glClearColor(0.4f, 0.4f, 0.4f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Lit pixels of a canvas box seen from (pLeft, pTop).
    static int LitIn(const ktest::Readback& pPixels, int pLeft, int pTop, int pX0, int pY0, int pX1, int pY1)
    {
        // The right and bottom edges are excluded, and the box must lie inside the projected
        // window. With pLeft 100, a box from x 144 to 356 reads window columns 44 to 255, the last
        // one there is. Only red is tested.
        int tCount = 0;
        for (int y = pY0; y < pY1; y++) {
            for (int x = pX0; x < pX1; x++) tCount += pPixels.At(x - pLeft, y - pTop).r > 200 ? 1 : 0;
        }
        return tCount;
    }

    ktest::TempDir mDir;
    SaveManager mSaves;
    ControlManager mControls;
    std::unique_ptr<DataLibrary> mLibraryOwner;
    BirchFont* mFont = nullptr;
    // Guards given one argument only remember the value, and SetUp assigns the new one; those
    // given two also set it at once, before SetUp runs.
    ktest::ValueGuard<DataLibrary*> mLibraryGuard{Global::Shared()->gDataLibrary};
    ktest::ValueGuard<SaveManager*> mSavesGuard{Global::Shared()->gSaveManager};
    ktest::ValueGuard<ControlManager*> mControlsGuard{Global::Shared()->gControlManager};
    ktest::ValueGuard<bool> mLoadControls{FlexMenu::xNeedsToLoadControls, false};
    ktest::ValueGuard<bool> mDummies{FlexMenu::xUseDummySprites, false};
    ktest::ValueGuard<bool> mExtras{MapManager::xDontRenderExtras, false};
    ktest::ValueGuard<BirchFont*> mBitmapFont{Global::Shared()->gBitmapFont, nullptr};
};

TEST_F(ScreensRenderTest, BrowserDrawsTheHighlightedNewGameCardAndARowWithItsPortrait)
{
    BirchAutoBuffer tBuffer;
    // The fields are read back in sequence, so their order matters: header, note, four pairs of
    // party name and number, then two closing strings. "Zev_Human" matches the portrait registered
    // in SetUp, and "NULL" fills the three empty places.
    tBuffer.AppendStringWithoutNull("KESTv101LOADINFO_");
    tBuffer.AppendStringWithLen("Saved note");
    for (int i = 0; i < 4; i++) {
        tBuffer.AppendStringWithLen(i == 0 ? "Zev_Human" : "NULL");
        tBuffer.AppendInt32(2);
    }
    tBuffer.AppendStringWithLen("Harbour");
    tBuffer.AppendStringWithLen("Today");
    // Writing a file makes the folder that the adventure path names. The save itself goes into
    // "Saves" beside "Game", and the list size of 1 below proves that the browser finds it there.
    mDir.Write("Game/Adventure/.keep", "");
    mDir.Write("Saves/File03.blf",
               std::string(reinterpret_cast<const char*>(tBuffer.GetRawData()), tBuffer.GetCursor()));

    FlexMenu tMenu;
    tMenu.ActivateLoadingMode();
    ASSERT_EQ(tMenu.GetLoadingList()->GetListSize(), 1);
    ktest::CanvasScope tCanvas;
    constexpr int cxLeft = 100;
    constexpr int cxTop = 120;
    Project(cxLeft, cxTop);
    tMenu.Render();
    const ktest::Readback tPixels;
    // "New Game" is highlighted: dark blue over the grey ground; row 0 is plain dark.
    const ktest::Pixel tNewGame = tPixels.At(300 - cxLeft, 140 - cxTop);
    // Red is 15 on both cards, so blue alone tells them apart: 102 when highlighted, 15 when
    // plain.
    EXPECT_NEAR(tNewGame.r, 15, 3);
    EXPECT_NEAR(tNewGame.b, 102, 3);
    const ktest::Pixel tRow = tPixels.At(340 - cxLeft, 300 - cxTop);
    EXPECT_NEAR(tRow.r, 15, 3);
    EXPECT_NEAR(tRow.b, 15, 3);
    // The title line of the row is white glyphs.
    EXPECT_GT(LitIn(tPixels, cxLeft, cxTop, 144, 238, 356, 262), 20);
    // The portrait at twice its size from (row left + 32, row top + 24): its top-left piece in green.
    const ktest::Pixel tPortrait = tPixels.At(176 - cxLeft, 262 - cxTop);
    EXPECT_NEAR(tPortrait.r, PieceRed(0), 3);
    EXPECT_NEAR(tPortrait.g, 200, 3);
}

TEST_F(ScreensRenderTest, RebindingPageDrawsItsRowCardsAndBindings)
{
    FlexMenu tMenu;
    tMenu.ActivateRebindingMode();
    ASSERT_TRUE(tMenu.IsRebindingMode());
    ktest::CanvasScope tCanvas;
    constexpr int cxLeft = 200;
    constexpr int cxTop = 100;
    Project(cxLeft, cxTop);
    tMenu.Render();
    const ktest::Readback tPixels;
    const TwoDimensionReal& rRow = tMenu.GetRebindRow(0);
    // The row card's dark middle, the control's name and its primary binding in white.
    const ktest::Pixel tFill = tPixels.At(static_cast<int>(rRow.mLft) + 130 - cxLeft,
                                         static_cast<int>(rRow.mYCenter) - cxTop);
    // The point 130 right of the row's edge lies between the name, read from 12 to 60, and the
    // binding, read from 162 to 250, so no glyph covers the fill.
    EXPECT_NEAR(tFill.r, 15, 3);
    const int tTextTop = static_cast<int>(rRow.mTop) + 12;
    const int tTextBot = tTextTop + mFont->GetTextHeight();
    EXPECT_GT(LitIn(tPixels, cxLeft, cxTop, static_cast<int>(rRow.mLft) + 12, tTextTop, static_cast<int>(rRow.mLft) + 60,
                    tTextBot),
              10);
    EXPECT_GT(LitIn(tPixels, cxLeft, cxTop, static_cast<int>(rRow.mLft) + 162, tTextTop,
                    static_cast<int>(rRow.mLft) + 250, tTextBot),
              10);
}

// Relative luminance of a pixel, for contrast ratios.
double Luminance(const ktest::Pixel& pPixel)
{
    // Undoes the sRGB curve; channels up to 10 take the straight part. A grey of 15 comes out near
    // 0.0048, black at 0 and white at 1, because the weights add up to 1.
    auto tLinear = [](int pChannel) {
        const double tC = pChannel / 255.0;
        return tC <= 0.03928 ? tC / 12.92 : std::pow((tC + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * tLinear(pPixel.r) + 0.7152 * tLinear(pPixel.g) + 0.0722 * tLinear(pPixel.b);
}

TEST_F(ScreensRenderTest, TheBindingUnderTheMouseReadsOnItsCard)
{
    FlexMenu tMenu;
    tMenu.ActivateRebindingMode();
    const TwoDimensionReal& rRow = tMenu.GetRebindRow(0);
    const int tCellLft = static_cast<int>(rRow.mLft) + 162, tCellTop = static_cast<int>(rRow.mTop) + 12;
    // The pointer is placed inside the first row's primary binding, and UpdateRebindingMode must
    // run before Render to turn that position into the hover.
    mControls.SetMouseCoordsByCanvas(tCellLft + 20, tCellTop + 5, 0);
    tMenu.UpdateRebindingMode();
    ASSERT_EQ(tMenu.GetRebindHover(), 0);
    ktest::CanvasScope tCanvas;
    // This puts the cell's text at (20, 10) in the window, which is where the loops below start.
    Project(tCellLft - 20, tCellTop - 10);
    tMenu.Render();
    const ktest::Readback tPixels;
    // The lightest pixel of the cell's text against the darkest of its card: at least
    // the 4.5 to 1 that small text needs.
    double tLightest = 0.0, tDarkest = 1.0;
    for (int y = 10; y < 10 + mFont->GetTextHeight(); y++) {
        for (int x = 20; x < 20 + 100; x++) {
            const double tL = Luminance(tPixels.At(x, y));
            // The extremes start at the opposite ends, 0 and 1, so the first pixel sets both.
            tLightest = std::max(tLightest, tL);
            tDarkest = std::min(tDarkest, tL);
        }
    }
    // The 0.05 on both sides keeps a black card from dividing by zero: white on black gives 1.05 /
    // 0.05 = 21, and equal colours give 1.
    EXPECT_GE((tLightest + 0.05) / (tDarkest + 0.05), 4.5);
}

TEST_F(ScreensRenderTest, GalleryDrawsItsFrameEntryCardsAndTheCentredPicture)
{
    mLibraryOwner->AddPath("Root/Images/Gallery/Pictures/");
    mLibraryOwner->RegisterPointer("Root/Images/Gallery/Pictures/Tiny", ktest::MakeBorderImage(24, 24, 90).release(),
                                   BirchBitmap::DeleteThis);
    GalleryMenu tGallery;
    tGallery.AddEntry("Tiny", "A tiny picture.", "Root/Images/Gallery/Pictures/Tiny");
    tGallery.AddEntry("Back", "", "Root/Images/Gallery/Pictures/Tiny");
    tGallery.SetSelectedEntry(0);
    ktest::CanvasScope tCanvas;
    Project(0, 0);
    // The frame and the picture lie too far apart for one 256-pixel window, so the gallery is
    // drawn twice, each time after a fresh Project.
    tGallery.Render();
    ASSERT_TRUE(tGallery.IsReady());
    const ktest::Readback tFrame;
    // The outer card's top-left piece, and the entry card's frame over it (no middle).
    EXPECT_NEAR(tFrame.At(17, 17).r, PieceRed(0), 3);
    EXPECT_NEAR(tFrame.At(25, 25).r, PieceRed(0), 3);
    EXPECT_GT(LitIn(tFrame, 0, 0, 28, 28, 28 + mFont->GetTextWidth("Tiny"), 28 + mFont->GetTextHeight()), 5);

    // The picture, 24 x 24 at natural size, centred on (683, 337.92), the card's middle.
    Project(556, 230);
    tGallery.Render();
    const ktest::Readback tPicture;
    // Half of 24 is 12, so the picture spans x 671 to 695 and y about 326 to 350. This point lies
    // three pixels in from its top-left corner, and (692, 347) about three in from the
    // bottom-right; both hold only if size and centring are right.
    const ktest::Pixel tCorner = tPicture.At(674 - 556, 329 - 230);
    EXPECT_NEAR(tCorner.r, PieceRed(0), 3);
    EXPECT_NEAR(tCorner.g, 90, 3);
    const ktest::Pixel tFar = tPicture.At(692 - 556, 347 - 230);
    EXPECT_NEAR(tFar.r, PieceRed(8), 3);
}

} // namespace
