// Bordered cards: the nine-piece frames that the first-person interface and the
// menus draw their panels with.
#include "firstperson/level/VisualLevel.h"

#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>

namespace {
// Used both for the cells cut from the image and for the frame's thickness on the card, so corners
// are drawn at one unit to the pixel.
constexpr float cxPieceSize = 8.0f;
// Two corner pieces and one piece's length between them: 3 x 8.
constexpr float cxSmallestSide = 24.0f;
// Smaller than the piece size, so the fill overlaps the inner 2 units of the frame and leaves no
// gap beside it.
constexpr float cxFillInset = 6.0f;

// The left-top pixel of each of the nine 8 x 8 cells; cells of the right column
// and bottom row count from the image's far edges.
struct CellPlacement
{
    // Ignored when mFromRight is set, as mTop is when mFromBottom is set; a right-hand cell of a
    // 32-pixel-wide image starts at 32 - 8 = 24.
    float mLft;
    bool mFromRight;
    float mTop;
    bool mFromBottom;
};
// Row by row from the left-top corner. The index is also the bit number in a card's mask and the
// index into tQuads, so the three orders must change together.
constexpr CellPlacement cxCells[9] = {
    { 0.0f, false, 0.0f, false }, { 8.0f, false, 0.0f, false }, { 0.0f, true, 0.0f, false },
    { 0.0f, false, 8.0f, false }, { 8.0f, false, 8.0f, false }, { 0.0f, true, 8.0f, false },
    { 0.0f, false, 0.0f, true },  { 8.0f, false, 0.0f, true },  { 0.0f, true, 0.0f, true },
};
} // namespace

// Turns a piece number from 0 to 8 into texture coordinates. A null image, a number out of range
// or an image without size gives four zeros, which callers can't tell from an error by any other
// sign.
CardPieceCoords VisualLevel::GetCardPiece(const BirchBitmap* pImage, int pPiece)
{
    CardPieceCoords tCoords = { 0.0f, 0.0f, 0.0f, 0.0f };
    if (!pImage || pPiece < 0 || pPiece > 8) return tCoords;
    const float tW = static_cast<float>(pImage->GetWidth());
    const float tH = static_cast<float>(pImage->GetHeight());
    if (tW <= 0.0f || tH <= 0.0f) return tCoords;
    const CellPlacement& rCell = cxCells[pPiece];
    const float tX0 = rCell.mFromRight ? tW - cxPieceSize : rCell.mLft;
    const float tY0 = rCell.mFromBottom ? tH - cxPieceSize : rCell.mTop;

    // Image pixels map into the image's own part of its texture, so images in the
    // shared atlas cut their pieces from their own cells. Rows count down from
    // the atlas bottom, the image's top row (images are stored flipped).
    const float tSpanS = pImage->GetAtlasRgt() - pImage->GetAtlasLft();
    // For an image that fills its texture from 0 to 1 and is 32 pixels high, piece 0 gets mT0 = 1
    // and mT1 = 1 - 8/32 = 0.75.
    const float tSpanT = pImage->GetAtlasBot() - pImage->GetAtlasTop();
    tCoords.mS0 = pImage->GetAtlasLft() + tX0 / tW * tSpanS;
    tCoords.mS1 = pImage->GetAtlasLft() + (tX0 + cxPieceSize) / tW * tSpanS;
    tCoords.mT0 = pImage->GetAtlasBot() - tY0 / tH * tSpanT;
    tCoords.mT1 = pImage->GetAtlasBot() - (tY0 + cxPieceSize) / tH * tSpanT;
    return tCoords;
}

// Draws with the level's own border image; when that is null, the last overload draws nothing.
void VisualLevel::RenderBorderCardOver(float pLft, float pTop, float pRgt, float pBot, uint16_t pMask)
{
    RenderBorderCardOver(rCardBorder, pLft, pTop, pRgt, pBot, pMask);
}

// Supplies the default fill, black at 85% opacity, which shows only if the mask holds bit 16.
void VisualLevel::RenderBorderCardOver(BirchBitmap* pImage, float pLft, float pTop, float pRgt, float pBot,
                                       uint16_t pMask)
{
    RenderBorderCardOver(pImage, pLft, pTop, pRgt, pBot, pMask, KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, 0.85f));
}

void VisualLevel::RenderBorderCardOver(BirchBitmap* pImage, TwoDimensionReal pRect, uint16_t pMask)
{
    RenderBorderCardOver(pImage, pRect.mLft, pRect.mTop, pRect.mRgt, pRect.mBot, pMask);
}

void VisualLevel::RenderBorderCardOver(BirchBitmap* pImage, TwoDimensionReal pRect, uint16_t pMask,
                                       KestrelColor pFill)
{
    RenderBorderCardOver(pImage, pRect.mLft, pRect.mTop, pRect.mRgt, pRect.mBot, pMask, pFill);
}

// The other overloads end here. Bit i of the mask asks for piece i, except that 16, the centre,
// asks for the plain fill: 511 is a whole card, 495 a frame without fill, and 63 a card without
// its bottom row, ready to be continued by another below it.
void VisualLevel::RenderBorderCardOver(BirchBitmap* pImage, float pLft, float pTop, float pRgt, float pBot,
                                       uint16_t pMask, KestrelColor pFill)
{
    if (pMask == 0 || !pImage) return;
    // Also turns away rectangles whose edges are swapped, since their sides come out negative.
    if (pRgt - pLft < cxSmallestSide || pBot - pTop < cxSmallestSide) return;

    // Screen placement of each piece, in the order of the mask bits.
    const float tInL = pLft + cxPieceSize;
    const float tInR = pRgt - cxPieceSize;
    const float tInT = pTop + cxPieceSize;
    const float tInB = pBot - cxPieceSize;
    // Left, top, right, bottom of each piece. Corners stay 8 x 8 while the edge pieces stretch
    // between them; the centre's entry is only a placeholder.
    const float tQuads[9][4] = {
        { pLft, pTop, tInL, tInT }, { tInL, pTop, tInR, tInT }, { tInR, pTop, pRgt, tInT },
        { pLft, tInT, tInL, tInB }, { 0.0f, 0.0f, 0.0f, 0.0f }, { tInR, tInT, pRgt, tInB },
        { pLft, tInB, tInL, pBot }, { tInL, tInB, tInR, pBot }, { tInR, tInB, pRgt, pBot },
    };

    // A mask of 16 alone needs no image bound. No colour is set here, so the frame takes whatever
    // colour the caller left current.
    if (pMask & ~16u) {
        pImage->Bind();
        glBegin(GL_QUADS);
        for (int i = 0; i < 9; i++) {
            if (i == 4 || !(pMask & (1u << i))) continue;
            const CardPieceCoords tPiece = GetCardPiece(pImage, i);
            const float* rQuad = tQuads[i];
            glTexCoord2f(tPiece.mS0, tPiece.mT0); glVertex2f(rQuad[0], rQuad[1]);
            glTexCoord2f(tPiece.mS1, tPiece.mT0); glVertex2f(rQuad[2], rQuad[1]);
            glTexCoord2f(tPiece.mS1, tPiece.mT1); glVertex2f(rQuad[2], rQuad[3]);
            glTexCoord2f(tPiece.mS0, tPiece.mT1); glVertex2f(rQuad[0], rQuad[3]);
        }
        glEnd();
    }

    if (pMask & 16u) {
        // The fill has no texture coordinates, so texturing must be off or it would be tinted by a
        // single texel of the border image. Texturing is left on afterwards, whatever it was
        // before.
        pFill.SetAsMixer();
        glDisable(GL_TEXTURE_2D);
        glBegin(GL_QUADS);
        glVertex2f(pLft + cxFillInset, pTop + cxFillInset);
        glVertex2f(pRgt - cxFillInset, pTop + cxFillInset);
        glVertex2f(pRgt - cxFillInset, pBot - cxFillInset);
        glVertex2f(pLft + cxFillInset, pBot - cxFillInset);
        glEnd();
        glEnable(GL_TEXTURE_2D);
        KestrelColor::ClearMixer();
    }
}

KestrelColor VisualLevel::xTextColor = KestrelColor::MapRGBAF(1.0f, 1.0f, 1.0f, 1.0f);

// A missing image costs only the frame and a missing font or text only the label. The text is
// neither fitted nor clipped, so the rectangle must be large enough for it.
void VisualLevel::RenderTextButton(BirchBitmap* pImage, BirchFont* pFont, TwoDimensionReal pRect, float pPadding,
                                   const char* pText)
{
    RenderBorderCardOver(pImage, pRect, 495);
    if (!pFont || !pText) return;
    xTextColor.SetAsMixer();
    pFont->DrawText(pRect.mLft + pPadding, pRect.mTop + pPadding, pText);
    KestrelColor::ClearMixer();
}
