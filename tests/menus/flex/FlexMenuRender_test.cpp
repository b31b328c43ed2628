// Menus and the text entry drawn and read back: the modern card with its border
// pieces, fill and white text, the classic grey frame with black text, the
// highlight bar, the invisible start of the intro, and nothing at all without the
// menu's font or at opacity 0.
#include "menus/flex/FlexMenu.h"

#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "menus/flex/FlexButton.h"
#include "menus/MenuFixtures.h"
#include "menus/entry/StringEntry.h"
#include "support/StderrCapture.h"
#include "support/ValueGuard.h"

#include <algorithm>

namespace {

using ktest::PieceRed;

class MenuRenderTest : public ktest::FontTest
{
protected:
    void SetUp() override
    {
        ktest::FontTest::SetUp();
        mLibraryOwner = std::make_unique<DataLibrary>();
        Global::Shared()->gDataLibrary = mLibraryOwner.get();
        mLibraryOwner->AddPath("Root/Images/GUI/System/");
        mLibraryOwner->RegisterPointer("Root/Images/GUI/System/CardBorder", ktest::MakeBorderImage(24, 24, 0).release(),
                                 BirchBitmap::DeleteThis);
        mLibraryOwner->RegisterPointer("Root/Images/GUI/System/UpArrow", new BirchBitmap(), BirchBitmap::DeleteThis);
        mLibraryOwner->RegisterPointer("Root/Images/GUI/System/DnArrow", new BirchBitmap(), BirchBitmap::DeleteThis);
        mFont = new BirchFont();
        mFont->ConstructWith(ktest::cxTestFontPath, 20, 0);
        ASSERT_TRUE(mFont->IsReady());
        mLibraryOwner->RegisterFont("Sans 20", mFont, "None");
    }
    void TearDown() override
    {
        // The fonts go before the FreeType library does.
        Global::Shared()->gDataLibrary = nullptr;
        mLibraryOwner.reset();
        ktest::FontTest::TearDown();
    }
    void AddMenuFonts()
    {
        mLibraryOwner->RegisterFontAlias("Sans 20", "Flex Menu Main");
        mLibraryOwner->RegisterFontAlias("Sans 20", "Flex Button Main");
        mLibraryOwner->RegisterFontAlias("Sans 20", "Flex Button Classic");
    }
    // A menu of three plain buttons, laid out.
    std::unique_ptr<FlexMenu> ThreeButtons()
    {
        auto tMenu = std::make_unique<FlexMenu>();
        for (const char* rName : { "Alpha", "Beta", "Gamma" }) {
            FlexButton* tButton = new FlexButton();
            tButton->SetName(rName);
            tMenu->RegisterButton(tButton);
        }
        tMenu->AutoSortButtons();
        return tMenu;
    }
    // The test window shows the 256 x 256 canvas pixels around the canvas centre.
    void Draw(FlexMenu& pMenu)
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(cxLeft, cxLeft + 256.0, cxTop + 256.0, cxTop, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        pMenu.Render();
    }
    ktest::Pixel CardPixel(const ktest::Readback& pPixels, const FlexMenu& pMenu, float pX, float pY) const
    {
        return pPixels.At(static_cast<int>(pMenu.GetCard().mLft + pX) - cxLeft,
                          static_cast<int>(pMenu.GetCard().mTop + pY) - cxTop);
    }
    // Lit pixels of a row band of the card, between two card-relative heights.
    int LitIn(const ktest::Readback& pPixels, const FlexMenu& pMenu, float pTop, float pBottom, bool pDark) const
    {
        int tCount = 0;
        for (float y = pTop; y < pBottom; y += 1.0f) {
            for (float x = 11.0f; x < pMenu.GetCard().mRgt - pMenu.GetCard().mLft - 11.0f; x += 1.0f) {
                const ktest::Pixel tAt = CardPixel(pPixels, pMenu, x, y);
                if (pDark ? tAt.r < 60 : tAt.r > 200) tCount++;
            }
        }
        return tCount;
    }

    static constexpr int cxLeft = 555;
    static constexpr int cxTop = 256;
    std::unique_ptr<DataLibrary> mLibraryOwner;
    BirchFont* mFont = nullptr;
    ktest::ValueGuard<DataLibrary*> mLibraryGuard{Global::Shared()->gDataLibrary};
    ktest::ValueGuard<bool> mClassic{FlexMenu::xUseClassicUI, false};
    ktest::ValueGuard<bool> mLoadControls{FlexMenu::xNeedsToLoadControls, false};
    ktest::ValueGuard<bool> mFastTitle{Global::Shared()->gFastTitle, false};
    ktest::ValueGuard<BirchFont*> mBitmapFont{Global::Shared()->gBitmapFont, nullptr};
};

TEST_F(MenuRenderTest, ModernLookDrawsABorderedDarkCardWithWhiteText)
{
    AddMenuFonts();
    auto tMenu = ThreeButtons();
    ASSERT_TRUE(tMenu->IsLayoutValid());
    tMenu->GetButtonI(1)->SetHighlight(true);
    ktest::CanvasScope tCanvas;
    glClearColor(0.4f, 0.4f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    Draw(*tMenu);
    const ktest::Readback tPixels;
    const float tW = tMenu->GetCard().mRgt - tMenu->GetCard().mLft;
    EXPECT_FLOAT_EQ(tMenu->GetCard().mBot - tMenu->GetCard().mTop, 100.0f);
    EXPECT_NEAR(CardPixel(tPixels, *tMenu, 4.0f, 4.0f).r, PieceRed(0), 2);
    EXPECT_NEAR(CardPixel(tPixels, *tMenu, tW - 4.0f, 96.0f).r, PieceRed(8), 2);
    EXPECT_NEAR(CardPixel(tPixels, *tMenu, 4.0f, 50.0f).r, PieceRed(3), 2);
    // The fill hides the grey ground; the text rows carry white glyphs.
    EXPECT_NEAR(CardPixel(tPixels, *tMenu, 8.0f, 50.0f).r, 0, 2);
    for (int i = 0; i < 3; i++) EXPECT_GT(LitIn(tPixels, *tMenu, 11.0f + 24.0f * i, 35.0f + 24.0f * i, false), 20) << i;
    // The highlight bar of the second button: a white line the name's width, 20..22
    // below its top; the first button has none.
    auto tWhiteRow = [&](float pY, const char* pName) {
        int tCount = 0;
        for (int x = 0; x < mFont->GetTextWidth(pName); x++) {
            tCount += CardPixel(tPixels, *tMenu, 11.0f + x, pY).r > 200 ? 1 : 0;
        }
        return tCount;
    };
    EXPECT_EQ(tWhiteRow(35.0f + 20.5f, "Beta"), mFont->GetTextWidth("Beta"));
    EXPECT_LT(tWhiteRow(11.0f + 20.5f, "Alpha"), mFont->GetTextWidth("Alpha") / 2);
    // Nothing outside the card.
    EXPECT_NEAR(CardPixel(tPixels, *tMenu, -2.0f, 50.0f).r, 102, 2);
}

TEST_F(MenuRenderTest, ClassicLookDrawsAGreyFrameWithBlackText)
{
    AddMenuFonts();
    FlexMenu::xUseClassicUI = true;
    auto tMenu = ThreeButtons();
    ktest::CanvasScope tCanvas;
    Draw(*tMenu);
    const ktest::Readback tPixels;
    EXPECT_NEAR(CardPixel(tPixels, *tMenu, 2.0f, 50.0f).r, 178, 2);
    EXPECT_EQ(CardPixel(tPixels, *tMenu, 6.0f, 50.0f).r, 255);
    EXPECT_EQ(CardPixel(tPixels, *tMenu, 6.0f, 50.0f).b, 255);
    // Text at scale 1.5 sits on its row's baseline; every row has black glyphs.
    for (int i = 0; i < 3; i++) EXPECT_GT(LitIn(tPixels, *tMenu, 5.0f + 24.0f * i, 35.0f + 24.0f * i, true), 20) << i;
}

TEST_F(MenuRenderTest, TheIntroStartsInvisible)
{
    AddMenuFonts();
    auto tMenu = ThreeButtons();
    tMenu->ActivateIntroMode();
    ktest::CanvasScope tCanvas;
    Draw(*tMenu);
    EXPECT_EQ(ktest::Readback().CountLit(), 0);
}

TEST_F(MenuRenderTest, WithoutFlexMenuMainNothingIsDrawn)
{
    Global::Shared()->gBitmapFont = mFont;
    ktest::StderrCapture tQuiet;
    auto tMenu = ThreeButtons();
    EXPECT_FALSE(tMenu->IsReady());
    ktest::CanvasScope tCanvas;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, 256.0, 256.0, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    tMenu->Render();
    EXPECT_EQ(ktest::Readback().CountLit(), 0);
}

TEST_F(MenuRenderTest, SlidersDrawTheirBarIndicatorAndValueInBothLooks)
{
    AddMenuFonts();
    for (const bool tClassic : { false, true }) {
        FlexMenu::xUseClassicUI = tClassic;
        FlexButton tButton;
        tButton.SetName("V");
        tButton.SetSliderMode(0, 10);
        tButton.SetSliderCurrent(5);
        tButton.SetFontSize(1.0f);
        tButton.SetDimensionsWH(10.0f, 100.0f, 240.0f, 24.0f);
        ktest::CanvasScope tCanvas;
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        tButton.Render();
        const ktest::Readback tPixels;
        const float tLeft = 10.0f + tButton.CalcSliderLeftEdge();
        SCOPED_TRACE(tClassic ? "classic" : "modern");
        // Grey caps and bar across the middle of the row.
        EXPECT_NEAR(tPixels.At(static_cast<int>(tLeft + 1.0f), 112).r, 128, 2);
        EXPECT_NEAR(tPixels.At(static_cast<int>(tLeft + 40.0f), 112).r, 128, 2);
        EXPECT_NEAR(tPixels.At(static_cast<int>(tLeft + 154.0f), 112).r, 128, 2);
        EXPECT_EQ(tPixels.At(static_cast<int>(tLeft + 40.0f), 109).r, 0);
        // The indicator points down at the middle of the bar: black or white.
        const ktest::Pixel tTip = tPixels.At(static_cast<int>(tLeft + 3.0f + 75.0f), 104);
        EXPECT_EQ(tTip.r, tClassic ? 0 : 255);
        EXPECT_EQ(tTip.b, tClassic ? 0 : 255);
        // The value beside the right cap, on the row and as tall as the name's letters;
        // nothing of it under the bar.
        int tValue = 0, tTop = 1000, tBottom = -1;
        for (int y = 95; y < 140; y++) {
            for (int x = static_cast<int>(tLeft + 166.0f); x < static_cast<int>(tLeft + 200.0f) && x < 256; x++) {
                const ktest::Pixel tAt = tPixels.At(x, y);
                if (!(tClassic ? tAt.b < 100 : tAt.r > 150)) continue;
                tValue++;
                tTop = std::min(tTop, y);
                tBottom = std::max(tBottom, y);
            }
        }
        EXPECT_GT(tValue, 20);
        EXPECT_GE(tBottom - tTop + 1, 10) << "the value is too small to read";
        EXPECT_LT(tBottom, 124) << "the value runs into the next row";
    }
}

TEST_F(MenuRenderTest, TextEntryDrawsItsKeyboardAndNothingAtOpacityZero)
{
    mLibraryOwner->RegisterFontAlias("Sans 20", "String Entry Header");
    mLibraryOwner->RegisterFontAlias("Sans 20", "String Entry Main");
    mLibraryOwner->AddPath("Root/Images/AdventureUI/String/");
    mLibraryOwner->RegisterPointer("Root/Images/AdventureUI/String/Base", ktest::MakeBorderImage(24, 24, 0).release(),
                             BirchBitmap::DeleteThis);
    mLibraryOwner->RegisterPointer("Root/Images/AdventureUI/String/Pressed", ktest::MakeBorderImage(24, 24, 0).release(),
                             BirchBitmap::DeleteThis);
    StringEntry tEntry;
    ASSERT_TRUE(tEntry.IsReady());
    ktest::CanvasScope tCanvas;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(278.0, 278.0 + 256.0, 61.0 + 256.0, 61.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    tEntry.Render(0.0f);
    EXPECT_EQ(ktest::Readback().CountLit(), 0);
    tEntry.SetString("Hi");
    tEntry.Render();
    const ktest::Readback tPixels;
    // The base picture at 278, 61; its first cell is the top-left piece colour.
    EXPECT_NEAR(tPixels.At(3, 3).r, PieceRed(0), 2);
    auto tLitIn = [&](int pLeft, int pRight) {
        int tCount = 0;
        for (int y = 91; y < 130; y++) {
            for (int x = pLeft; x < pRight; x++) tCount += tPixels.At(x, y).r > 200 ? 1 : 0;
        }
        return tCount;
    };
    EXPECT_GT(tLitIn(123, 123 + mFont->GetTextWidth("Hi")), 20);
    // The caret follows the text for 15 ticks of every 30.
    const int tCaret = 123 + mFont->GetTextWidth("Hi");
    EXPECT_GT(tLitIn(tCaret, tCaret + 12), 3);
    for (int tTick = 2; tTick <= 31; tTick++) {
        tEntry.Update();
        glClear(GL_COLOR_BUFFER_BIT);
        tEntry.Render();
        const ktest::Readback tFrame;
        int tCount = 0;
        for (int y = 91; y < 130; y++) {
            for (int x = tCaret; x < tCaret + 12; x++) tCount += tFrame.At(x, y).r > 200 ? 1 : 0;
        }
        EXPECT_EQ(tCount > 3, tTick % 30 < 15) << tTick;
    }
}

} // namespace
