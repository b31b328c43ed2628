// Text buttons drawn and read back: a frame without fill, the text in the
// text-button colour at the padded corner, the frame alone without a text, and the
// colour left white afterwards.
#include "firstperson/level/VisualLevel.h"

#include "menus/MenuFixtures.h"
#include "support/ValueGuard.h"

#include <algorithm>

namespace {

using ktest::PieceRed;

class TextButtonTest : public ktest::FontTest
{
protected:
    void SetUp() override
    {
        ktest::FontTest::SetUp();
        mFont = std::make_unique<BirchFont>();
        mFont->ConstructWith(ktest::cxTestFontPath, 20, 0);
        ASSERT_TRUE(mFont->IsReady());
    }
    void TearDown() override
    {
        mFont.reset();
        ktest::FontTest::TearDown();
    }
    // The brightest green and blue inside the button's inner area.
    static ktest::Pixel Brightest(const ktest::Readback& pPixels)
    {
        ktest::Pixel tMax;
        for (int y = 48; y < 82; y++) {
            for (int x = 28; x < 192; x++) {
                const ktest::Pixel tAt = pPixels.At(x, y);
                tMax.r = std::max(tMax.r, tAt.r);
                tMax.g = std::max(tMax.g, tAt.g);
                tMax.b = std::max(tMax.b, tAt.b);
            }
        }
        return tMax;
    }

    std::unique_ptr<BirchFont> mFont;
    ktest::ValueGuard<KestrelColor> mTextColor{VisualLevel::xTextColor};
};

TEST_F(TextButtonTest, FrameWithoutFillAndTextInTheButtonColour)
{
    auto tImage = ktest::MakeBorderImage(24, 24, 0);
    EXPECT_FLOAT_EQ(VisualLevel::xTextColor.r, 1.0f);
    VisualLevel::xTextColor = KestrelColor::MapRGBAF(0.0f, 1.0f, 0.0f, 1.0f);
    ktest::CanvasScope tCanvas;
    glClearColor(0.0f, 0.0f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    TwoDimensionReal tRect;
    tRect.Set(20.0f, 40.0f, 200.0f, 90.0f);
    VisualLevel::RenderTextButton(tImage.get(), mFont.get(), tRect, 8.0f, "Hello");
    float tColor[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, tColor);
    EXPECT_FLOAT_EQ(tColor[0], 1.0f);
    const ktest::Readback tPixels;
    EXPECT_NEAR(tPixels.At(24, 44).r, PieceRed(0), 2);
    EXPECT_NEAR(tPixels.At(196, 86).r, PieceRed(8), 2);
    // No fill: the blue ground shows inside; the text is pure green.
    const ktest::Pixel tInside = Brightest(tPixels);
    EXPECT_GT(tInside.g, 240);
    EXPECT_EQ(tInside.r, 0);
    EXPECT_NEAR(tPixels.At(190, 80).b, 102, 2);
    // The text starts at the padded corner, not before it.
    int tFirstLit = 256;
    for (int y = 48; y < 82; y++) {
        for (int x = 28; x < 192; x++) {
            if (tPixels.At(x, y).g > 128) tFirstLit = std::min(tFirstLit, x);
        }
    }
    EXPECT_GE(tFirstLit, 28);
    EXPECT_LT(tFirstLit, 36);
}

TEST_F(TextButtonTest, WithoutATextOnlyTheFrameIsDrawn)
{
    auto tImage = ktest::MakeBorderImage(24, 24, 0);
    ktest::CanvasScope tCanvas;
    TwoDimensionReal tRect;
    tRect.Set(20.0f, 40.0f, 200.0f, 90.0f);
    VisualLevel::RenderTextButton(tImage.get(), mFont.get(), tRect, 8.0f, nullptr);
    VisualLevel::RenderTextButton(tImage.get(), nullptr, tRect, 8.0f, "Hello");
    const ktest::Readback tPixels;
    EXPECT_NEAR(tPixels.At(24, 44).r, PieceRed(0), 2);
    const ktest::Pixel tInside = Brightest(tPixels);
    EXPECT_EQ(tInside.g, 0);
    EXPECT_EQ(tInside.b, 0);
}

} // namespace
