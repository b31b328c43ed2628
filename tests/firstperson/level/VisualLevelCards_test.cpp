// Bordered cards drawn and read back: which pieces each mask draws, where, from
// which cells of which image, the fill, the smallest size and the colour left behind.
#include "firstperson/level/VisualLevel.h"

#include "menus/MenuFixtures.h"

namespace {

using ktest::PieceRed;

// Border images made for these tests give each of their nine cells its own red value and the whole
// image one green value, so a single pixel read back tells both the piece and the image it came
// from. The tests draw through VisualLevel's static functions onto a canvas that lives for one
// scope, and read it back before that scope ends. The last test draws nothing and checks the
// texture coordinates alone. Most cards measure 64 by 40, so one table of probe points serves
// them, shifted where a card stands elsewhere.
class CardTest : public ktest::GLTest
{
protected:
    // Asks GL for the current colour, which a draw call may leave changed; a test sets an unusual
    // alpha first and sees here whether it survived.
    static float CurrentAlpha()
    {
        float tColor[4] = {};
        glGetFloatv(GL_CURRENT_COLOR, tColor);
        return tColor[3];
    }
};

// Centre points of the pieces of a card 100, 100 to 164, 140 (piece 4 is the fill).
constexpr int cxProbes[9][2] = {
    { 104, 104 }, { 132, 104 }, { 160, 104 }, { 104, 120 }, { 132, 120 },
    { 160, 120 }, { 104, 136 }, { 132, 136 }, { 160, 136 },
};

// Bit p of the mask turns on piece p, counted row by row from the top left. So 495 is 511 less 16,
// the frame without its fill; 255 lacks bit 8, the bottom right corner; 63 keeps bits 0 to 5 and
// loses the bottom row.
TEST_F(CardTest, EachMaskDrawsItsPiecesFromTheirCells)
{
    auto tImage = ktest::MakeBorderImage(24, 24, 0);
    ASSERT_EQ(tImage->GetWidth(), 24);
    const struct
    {
        uint16_t mMask;
        bool mPieces[9];
    } cxCases[] = {
        { 511, { true, true, true, true, true, true, true, true, true } },
        { 495, { true, true, true, true, false, true, true, true, true } },
        { 16, { false, false, false, false, true, false, false, false, false } },
        { 255, { true, true, true, true, true, true, true, true, false } },
        { 63, { true, true, true, true, true, true, false, false, false } },
    };
    for (const auto& rCase : cxCases) {
        // A new canvas for each mask, so pieces drawn for an earlier one cannot pass for this
        // one's.
        ktest::CanvasScope tCanvas;
        // A grey ground shows the translucent fill and the untouched inside.
        glClearColor(0.4f, 0.4f, 0.4f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        VisualLevel::RenderBorderCardOver(tImage.get(), 100.0f, 100.0f, 164.0f, 140.0f, rCase.mMask);
        const ktest::Readback tPixels;
        for (int p = 0; p < 9; p++) {
            const ktest::Pixel tAt = tPixels.At(cxProbes[p][0], cxProbes[p][1]);
            SCOPED_TRACE(testing::Message() << "mask " << rCase.mMask << " piece " << p);
            if (p == 4) {
                // Black at 0.85 over grey 102: 15 % of the ground is left.
                EXPECT_NEAR(tAt.r, rCase.mPieces[p] ? 15 : 102, 2);
            } else if (rCase.mPieces[p]) {
                EXPECT_NEAR(tAt.r, PieceRed(p), 2);
                // The grey ground has 102 in blue as well, so zero blue proves a piece was drawn
                // even where its red is near the ground's.
                EXPECT_EQ(tAt.b, 0);
            } else {
                EXPECT_NEAR(tAt.r, 102, 2);
            }
        }
        // Nothing outside the card.
        EXPECT_NEAR(tPixels.At(99, 120).r, 102, 2);
        // The right edge is exclusive: a card from 100 to 164 ends with pixel 163, and 164 is the
        // first beyond it.
        EXPECT_NEAR(tPixels.At(164, 120).r, 102, 2);
    }
}

// Six pixels in from each side of the card gives x 106 to 158 and y 106 to 134, the far ends
// exclusive, so the last filled pixel is (157, 133). The alpha of 0.5 set beforehand must come
// back as 1, since drawing the fill resets the current colour.
TEST_F(CardTest, FillIsInsetSixPixelsAndLeavesTheColourWhite)
{
    auto tImage = ktest::MakeBorderImage(24, 24, 0);
    ktest::CanvasScope tCanvas;
    glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
    VisualLevel::RenderBorderCardOver(tImage.get(), TwoDimensionReal{ 100.0f, 100.0f, 164.0f, 140.0f, 0.0f, 0.0f }, 16,
                                      KestrelColor::MapRGBAF(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(CurrentAlpha(), 1.0f);
    const ktest::Readback tPixels;
    EXPECT_EQ(tPixels.At(106, 106).g, 255);
    EXPECT_EQ(tPixels.At(157, 133).g, 255);
    // One pixel beyond each side of the fill stays black, as mask 16 draws no frame there.
    EXPECT_EQ(tPixels.At(105, 120).g, 0);
    EXPECT_EQ(tPixels.At(158, 120).g, 0);
    EXPECT_EQ(tPixels.At(132, 105).g, 0);
    EXPECT_EQ(tPixels.At(132, 134).g, 0);
}

// Only the fill sets a colour; the frame is drawn in whatever colour is current, so a caller can
// fade it through the alpha.
TEST_F(CardTest, FrameWithoutFillKeepsTheCallersColour)
{
    auto tImage = ktest::MakeBorderImage(24, 24, 0);
    ktest::CanvasScope tCanvas;
    glColor4f(1.0f, 1.0f, 1.0f, 0.75f);
    VisualLevel::RenderBorderCardOver(tImage.get(), 100.0f, 100.0f, 164.0f, 140.0f, 495);
    EXPECT_FLOAT_EQ(CurrentAlpha(), 0.75f);
}

// Each case breaks one condition; 123 makes a side of 23 pixels, one short of the least. Mask 511
// includes the fill, which would set the alpha to 1, so an alpha still at 0.5 shows that the call
// returned before touching the colour.
TEST_F(CardTest, NothingForMaskZeroANullImageOrASideBelow24)
{
    auto tImage = ktest::MakeBorderImage(24, 24, 0);
    const struct
    {
        BirchBitmap* rImage;
        uint16_t mMask;
        float mRight;
        float mBottom;
    } cxCases[] = {
        { tImage.get(), 0, 164.0f, 140.0f },
        { nullptr, 511, 164.0f, 140.0f },
        { tImage.get(), 511, 123.0f, 140.0f },
        { tImage.get(), 511, 164.0f, 123.0f },
    };
    for (const auto& rCase : cxCases) {
        ktest::CanvasScope tCanvas;
        glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
        VisualLevel::RenderBorderCardOver(rCase.rImage, 100.0f, 100.0f, rCase.mRight, rCase.mBottom, rCase.mMask);
        EXPECT_FLOAT_EQ(CurrentAlpha(), 0.5f);
        EXPECT_EQ(ktest::Readback().CountLit(), 0);
    }
}

TEST_F(CardTest, TheSmallestCardHasEightPixelEdgesAndATwelvePixelFill)
{
    auto tImage = ktest::MakeBorderImage(24, 24, 0);
    ktest::CanvasScope tCanvas;
    VisualLevel::RenderBorderCardOver(tImage.get(), 100.0f, 100.0f, 124.0f, 124.0f, 511,
                                      KestrelColor::MapRGBAF(0.0f, 1.0f, 0.0f, 1.0f));
    const ktest::Readback tPixels;
    EXPECT_NEAR(tPixels.At(103, 103).r, PieceRed(0), 2);
    // The top edge spans x 108 to 115 between the two corners, and both its end pixels are probed.
    EXPECT_NEAR(tPixels.At(108, 101).r, PieceRed(1), 2);
    EXPECT_NEAR(tPixels.At(115, 101).r, PieceRed(1), 2);
    EXPECT_NEAR(tPixels.At(120, 103).r, PieceRed(2), 2);
    EXPECT_NEAR(tPixels.At(112, 122).r, PieceRed(7), 2);
    // The fill covers x 106..117 over the inner two pixels of the frame.
    EXPECT_EQ(tPixels.At(106, 112).g, 255);
    // The left column reaches x 107 and the right one starts at 116, so green at 106 and 117 shows
    // that the fill is drawn after the frame.
    EXPECT_EQ(tPixels.At(117, 112).g, 255);
    EXPECT_NE(tPixels.At(105, 112).g, 255);
    EXPECT_NE(tPixels.At(118, 112).g, 255);
}

// The small image is drawn again after the large one, so cell coordinates or a texture kept from
// the previous card would show in the third card's pixels.
TEST_F(CardTest, TwoBorderImagesOfDifferentSizesEachDrawTheirOwnPieces)
{
    auto tSmall = ktest::MakeBorderImage(24, 24, 60);
    auto tLarge = ktest::MakeBorderImage(40, 32, 180);
    ktest::CanvasScope tCanvas;
    VisualLevel::RenderBorderCardOver(tSmall.get(), 10.0f, 10.0f, 74.0f, 50.0f, 495);
    VisualLevel::RenderBorderCardOver(tLarge.get(), 100.0f, 100.0f, 164.0f, 140.0f, 495);
    VisualLevel::RenderBorderCardOver(tSmall.get(), 10.0f, 150.0f, 74.0f, 190.0f, 495);
    const ktest::Readback tPixels;
    for (int p = 0; p < 9; p++) {
        if (p == 4) continue;
        SCOPED_TRACE(testing::Message() << "piece " << p);
        // The probes are laid out for a card at (100, 100); the first stands at (10, 10), hence 90
        // less on both axes, and the last at (10, 150), hence 50 more in y.
        const ktest::Pixel tFirst = tPixels.At(cxProbes[p][0] - 90, cxProbes[p][1] - 90);
        const ktest::Pixel tLarge = tPixels.At(cxProbes[p][0], cxProbes[p][1]);
        const ktest::Pixel tLast = tPixels.At(cxProbes[p][0] - 90, cxProbes[p][1] + 50);
        EXPECT_NEAR(tFirst.r, PieceRed(p), 2);
        EXPECT_NEAR(tFirst.g, 60, 2);
        EXPECT_NEAR(tLarge.r, PieceRed(p), 2);
        EXPECT_NEAR(tLarge.g, 180, 2);
        EXPECT_EQ(tLarge.b, 0);
        EXPECT_NEAR(tLast.r, PieceRed(p), 2);
        EXPECT_NEAR(tLast.g, 60, 2);
    }
}

// T runs downwards from the larger value: the top row starts at 0.5 and the bottom row ends at
// 0.25. Each cell is a third of the image's own 0.25 span, so the top left piece covers S 0.5 to
// about 0.583 and T 0.5 to about 0.417.
TEST_F(CardTest, PiecesOfAnImageInAnAtlasComeFromItsOwnCells)
{
    BirchBitmap tImage;
    tImage.SetSizes(24, 24);
    tImage.SetAtlasCoordinates(0.5f, 0.25f, 0.75f, 0.5f);
    const CardPieceCoords tTopLeft = VisualLevel::GetCardPiece(&tImage, 0);
    EXPECT_FLOAT_EQ(tTopLeft.mS0, 0.5f);
    EXPECT_FLOAT_EQ(tTopLeft.mS1, 0.5f + 0.25f / 3.0f);
    EXPECT_FLOAT_EQ(tTopLeft.mT0, 0.5f);
    EXPECT_FLOAT_EQ(tTopLeft.mT1, 0.5f - 0.25f / 3.0f);
    const CardPieceCoords tBottomRight = VisualLevel::GetCardPiece(&tImage, 8);
    EXPECT_FLOAT_EQ(tBottomRight.mS1, 0.75f);
    EXPECT_FLOAT_EQ(tBottomRight.mT1, 0.25f);
}

} // namespace
