// Names drawn inside the campfire pickers' cards, under the picture and within the frame.
#include "adventure/menu/campfire/PickerCardNames.h"

#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "present/images/BitmapShownBox.h"

#include <algorithm>
#include <string>
#include <vector>

namespace adventure_menu {

namespace {

// The frame's edge is two of its pixels wide; the names keep the card's gap clear of it
// on every side.
constexpr float cxEdge = 2.0f;
// Descenders and the black outline reach about a third of a line under the last line's
// height; the block of lines is measured with them.
constexpr float cxLastLineInk = 1.35f;
// The fonts' glyphs are sampled without smoothing: under their own size they lose rows
// of pixels (a capital's top bar goes), so a name keeps that size and takes more lines
// while the band under its picture has room for them.
constexpr float cxLeastScale = 1.0f;
// The sizes tried between the one wanted and the least, largest first.
constexpr float cxScaleStep = 0.025f;
// Under the least size a name that must fit a narrow band under its picture goes down to
// this before its words are squeezed to the card's width.
constexpr float cxSmallestScale = 0.5f;
// From this size up a one-pixel gap between two letters covers a whole screen pixel
// however the glyphs snap.
constexpr float cxGapSafeScale = 1.5f;

// The words of pText, split at spaces.
std::vector<std::string> WordsOf(const char* pText)
{
    std::vector<std::string> tWords;
    std::string tWord;
    for (const char* c = pText; c && *c; c++) {
        if (*c == ' ') {
            if (!tWord.empty()) tWords.push_back(tWord);
            tWord.clear();
        } else {
            tWord += *c;
        }
    }
    if (!tWord.empty()) tWords.push_back(tWord);
    return tWords;
}

// Fills pRows with the texts' words wrapped into lines no wider than pWidth at pScale,
// each text starting a line of its own; false when a single word is wider.
bool WrapAt(BirchFont* pFont, const std::vector<std::vector<std::string>>& pTexts, float pWidth, float pScale,
            std::vector<std::string>& pRows)
{
    pRows.clear();
    const auto WidthOf = [&](const std::string& pLine) { return static_cast<float>(pFont->GetTextWidth(pLine.c_str())) * pScale; };
    for (const std::vector<std::string>& rWords : pTexts) {
        std::string tLine;
        for (const std::string& rWord : rWords) {
            if (WidthOf(rWord) > pWidth) return false;
            const std::string tLonger = tLine.empty() ? rWord : tLine + " " + rWord;
            if (!tLine.empty() && WidthOf(tLonger) > pWidth) {
                pRows.push_back(tLine);
                tLine = rWord;
            } else {
                tLine = tLonger;
            }
        }
        pRows.push_back(tLine);
    }
    return true;
}

} // namespace

float PictureBottomIn(const BirchBitmap* pPicture, float pY)
{
    if (!pPicture) return 0.0f;
    return pY + static_cast<float>(pPicture->GetYOffset() + pPicture->GetHeight());
}

float PictureYUnderRing(const BirchBitmap* pPicture, float pShare)
{
    // The ring is two frame pixels wide; the picture's top stands this far under it.
    constexpr float cxPictureGap = 0.75f;
    constexpr float cxUsualPictureY = -3.0f;
    const bitmapshown::ShownBox tShown = bitmapshown::ShownBoxOf(pPicture);
    if (tShown.IsEmpty() || pShare <= 0.0f) return cxUsualPictureY;
    return (cxEdge + cxPictureGap) / pShare - static_cast<float>(tShown.mTop);
}

PickerCard RestCardOf(const CardContent& pContent, float pFrameWidth, float pScale, float pShare)
{
    PickerCard tCard;
    tCard.mSide = pFrameWidth;
    tCard.mScale = pScale;
    if (pContent.mPicture) {
        tCard.mPictureBottom = PictureBottomIn(pContent.mPicture, PictureYUnderRing(pContent.mPicture, pShare)) * pShare;
    }
    return tCard;
}

RestCardLook RestCardLookFor(BirchFont* pFont, float pFrameWidth, const CardContent* pCards, int pCount,
                             float pRestScale, float pMostScale)
{
    constexpr float cxLeastShare = 0.5f;
    constexpr float cxShareStep = 0.025f;
    constexpr float cxGrowStep = 0.05f;
    RestCardLook tLook;
    tLook.mScale = pRestScale;
    if (!pFont || !pCards || pCount < 1 || pFrameWidth <= 0.0f) return tLook;
    const auto AllFit = [&](float pScale, float pShare) {
        for (int i = 0; i < pCount; i++) {
            const char* const tLines[1] = { pCards[i].mName ? pCards[i].mName : "" };
            if (!NamesFitInCard(pFont, RestCardOf(pCards[i], pFrameWidth, pScale, pShare), tLines, 1, cxLeastScale)) return false;
        }
        return true;
    };
    for (float s = pRestScale; s <= pMostScale + 0.001f; s += cxGrowStep) {
        for (float tShare = 1.0f; tShare >= cxLeastShare - 0.001f; tShare -= cxShareStep) {
            if (!AllFit(s, tShare)) continue;
            tLook.mScale = s;
            tLook.mShare = tShare;
            return tLook;
        }
    }
    return tLook;
}

namespace {

// Where a card's names may stand: between its sides, and from under its picture (or the
// top of its inside) down to the foot of its inside, all within the edge and the gap.
struct NameBand
{
    float mLeft = 0.0f, mRight = 0.0f, mInnerTop = 0.0f, mUnderPicture = 0.0f, mBottom = 0.0f;
};

bool BandOf(const PickerCard& pCard, NameBand& rBand)
{
    const float tHeight = pCard.mHeight > 0.0f ? pCard.mHeight : pCard.mSide;
    if (pCard.mSide <= 2.0f * cxEdge || tHeight <= 2.0f * cxEdge || pCard.mScale <= 0.0f) return false;
    rBand.mLeft = pCard.mLeft + cxEdge * pCard.mScale + pCard.mGap;
    rBand.mRight = pCard.mLeft + (pCard.mSide - cxEdge) * pCard.mScale - pCard.mGap;
    rBand.mInnerTop = pCard.mTop + cxEdge * pCard.mScale + pCard.mGap;
    rBand.mBottom = pCard.mTop + (tHeight - cxEdge) * pCard.mScale - pCard.mGap;
    rBand.mUnderPicture =
        std::max(rBand.mInnerTop, pCard.mTop + std::max(cxEdge, pCard.mPictureBottom) * pCard.mScale + pCard.mGap);
    return rBand.mRight > rBand.mLeft && rBand.mBottom > rBand.mInnerTop;
}

std::vector<std::vector<std::string>> TextsOf(const char* const* pLines, int pCount)
{
    std::vector<std::vector<std::string>> tTexts;
    for (int i = 0; i < pCount; i++) tTexts.push_back(WordsOf(pLines[i]));
    return tTexts;
}

} // namespace

bool NamesFitInCard(BirchFont* pFont, const PickerCard& pCard, const char* const* pLines, int pCount, float pScale)
{
    NameBand tBand;
    if (!pFont || !pLines || pCount < 1 || pScale <= 0.0f || !BandOf(pCard, tBand)) return false;
    const float tLine = static_cast<float>(pFont->GetLineHeight());
    std::vector<std::string> tRows;
    if (tLine <= 0.0f || !WrapAt(pFont, TextsOf(pLines, pCount), tBand.mRight - tBand.mLeft, pScale, tRows)) return false;
    return tLine * pScale * (static_cast<float>(tRows.size()) - 1.0f + cxLastLineInk) <= tBand.mBottom - tBand.mUnderPicture;
}

void DrawNamesInCard(BirchFont* pFont, const PickerCard& pCard, const char* const* pLines, int pCount, float pScale)
{
    NameBand tBand;
    if (!pFont || !pLines || pCount < 1 || pScale <= 0.0f || !BandOf(pCard, tBand)) return;
    const float tLeft = tBand.mLeft;
    const float tRight = tBand.mRight;
    const float tLine = static_cast<float>(pFont->GetLineHeight());
    const float tInnerTop = tBand.mInnerTop;
    const float tBandBottom = tBand.mBottom;
    const float tUnderPicture = tBand.mUnderPicture;
    if (tLine <= 0.0f) return;
    const float tWidth = tRight - tLeft;
    const std::vector<std::vector<std::string>> tTexts = TextsOf(pLines, pCount);
    const auto BlockOf = [&](const std::vector<std::string>& pRows, float pAt) {
        return tLine * pAt * (static_cast<float>(pRows.size()) - 1.0f + cxLastLineInk);
    };

    // The largest size from the one wanted down to the least whose lines fit the band
    // under the picture. A picture that leaves too little takes the names smaller still,
    // down to the smallest size that fits there: they never run over the picture. Only a
    // picture that leaves no room for one line at that size has the names over its foot.
    const float tLeast = std::min(pScale, cxLeastScale);
    std::vector<std::string> tRows;
    float tScale = 0.0f;
    float tBandTop = tUnderPicture;
    const auto FitsUnderPicture = [&](float pAt) {
        return WrapAt(pFont, tTexts, tWidth, pAt, tRows) && BlockOf(tRows, pAt) <= tBandBottom - tUnderPicture;
    };
    const auto Keeps = [&](float pAt) {
        return !pCard.mKeepLetterGaps || pAt <= cxLeastScale + 0.001f || pAt >= cxGapSafeScale - 0.001f;
    };
    for (float s = pScale; s >= tLeast - 0.001f && tScale <= 0.0f; s -= cxScaleStep) {
        const float tAt = std::max(s, tLeast);
        if (Keeps(tAt) && FitsUnderPicture(tAt)) tScale = tAt;
    }
    for (float s = tLeast - cxScaleStep; s >= cxSmallestScale - 0.001f && tScale <= 0.0f; s -= cxScaleStep) {
        if (FitsUnderPicture(s)) tScale = s;
    }
    if (tScale <= 0.0f) {
        const bool tRoomForALine = tBandBottom - tUnderPicture >= tLine * cxSmallestScale * cxLastLineInk;
        tScale = tRoomForALine ? cxSmallestScale : tLeast;
        // A word wider than the card draws smaller, to the card's width.
        if (!WrapAt(pFont, tTexts, tWidth, tScale, tRows)) {
            float tWidest = 0.0f;
            for (const std::vector<std::string>& rWords : tTexts) {
                for (const std::string& rWord : rWords) tWidest = std::max(tWidest, static_cast<float>(pFont->GetTextWidth(rWord.c_str())));
            }
            if (tWidest <= 0.0f) return;
            tScale = tWidth / tWidest;
            if (!WrapAt(pFont, tTexts, tWidth, tScale, tRows)) return;
        }
        // Lines that do not fit their band either draw smaller, to its height.
        if (!tRoomForALine) tBandTop = tInnerTop;
        const float tBlock = BlockOf(tRows, tScale);
        if (tBlock > tBandBottom - tBandTop) tScale *= (tBandBottom - tBandTop) / tBlock;
        if (!tRoomForALine) tBandTop = std::max(tInnerTop, tBandBottom - BlockOf(tRows, tScale));
    }
    if (tScale <= 0.0f) return;
    // The block of lines sits in the middle of its band.
    const float tCentreX = (tLeft + tRight) / 2.0f;
    float tY = tBandTop + ((tBandBottom - tBandTop) - BlockOf(tRows, tScale)) / 2.0f;
    for (const std::string& rRow : tRows) {
        if (!rRow.empty()) pFont->DrawText(tCentreX, tY, 8, tScale, rRow.c_str());
        tY += tLine * tScale;
    }
}

} // namespace adventure_menu
