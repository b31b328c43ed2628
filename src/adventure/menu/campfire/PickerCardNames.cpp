// Names drawn inside the campfire pickers' cards, under the picture and within the frame.
#include "adventure/menu/campfire/PickerCardNames.h"

#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"

#include <algorithm>

namespace adventure_menu {

float PictureBottomIn(const BirchBitmap* pPicture, float pY)
{
    if (!pPicture) return 0.0f;
    return pY + static_cast<float>(pPicture->GetYOffset() + pPicture->GetHeight());
}

void DrawNamesInCard(BirchFont* pFont, const PickerCard& pCard, const char* const* pLines, int pCount, float pScale)
{
    // The frame's edge is two of its pixels wide; the names keep a pixel of the card
    // clear of it on every side.
    constexpr float cxEdge = 2.0f;
    constexpr float cxGap = 1.0f;
    constexpr float cxLeastScale = 0.75f;
    // Descenders and the black outline reach about a third of a line under the last
    // line's height; the block of lines is measured with them.
    constexpr float cxLastLineInk = 1.35f;
    if (!pFont || !pLines || pCount < 1 || pCard.mSide <= 2.0f * (cxEdge + cxGap) || pScale <= 0.0f) return;
    const float tLeft = pCard.mLeft + (cxEdge + cxGap) * pCard.mScale;
    const float tRight = pCard.mLeft + (pCard.mSide - cxEdge - cxGap) * pCard.mScale;
    const float tLine = static_cast<float>(pFont->GetLineHeight());
    const float tBandBottom = pCard.mTop + (pCard.mSide - cxEdge - cxGap) * pCard.mScale;
    // A picture that fills its card leaves no band: the names then take the card's foot
    // over the picture's, at the least size still read at a glance.
    const float tBlockLines = static_cast<float>(pCount - 1) + cxLastLineInk;
    const float tLeast = tLine * cxLeastScale * tBlockLines;
    const float tUnderPicture = pCard.mTop + (std::max(cxEdge, pCard.mPictureBottom) + cxGap) * pCard.mScale;
    const float tBandTop = std::max(pCard.mTop + (cxEdge + cxGap) * pCard.mScale,
                                    std::min(tUnderPicture, tBandBottom - tLeast));
    if (tRight <= tLeft || tBandBottom <= tBandTop || tLine <= 0.0f) return;
    float tScale = std::min(pScale, (tBandBottom - tBandTop) / (tLine * tBlockLines));
    for (int i = 0; i < pCount; i++) {
        const float tWidth = pLines[i] ? static_cast<float>(pFont->GetTextWidth(pLines[i])) : 0.0f;
        if (tWidth > 0.0f) tScale = std::min(tScale, (tRight - tLeft) / tWidth);
    }
    if (tScale <= 0.0f) return;
    // The block of lines sits in the middle of the band.
    const float tCentreX = (tLeft + tRight) / 2.0f;
    float tY = tBandTop + ((tBandBottom - tBandTop) - tLine * tScale * tBlockLines) / 2.0f;
    for (int i = 0; i < pCount; i++, tY += tLine * tScale) {
        if (pLines[i] && pLines[i][0]) pFont->DrawText(tCentreX, tY, 8, tScale, pLines[i]);
    }
}

} // namespace adventure_menu
