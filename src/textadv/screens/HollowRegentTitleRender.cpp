// Drawing of the text-adventure title: the background layers with their fade-in
// and flicker, the sliding menus with their value columns and help lines, and the
// fade to black.
#include "textadv/screens/HollowRegentTitle.h"

#include "core/base/BirchLinkedList.h"
#include "core/math/EasingFunction.h"
#include "core/math/KestrelColor.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "textadv/screens/HRTMenuPack.h"
#include "world/maps/MapManager.h"

#include <cmath>

namespace {

// Ticks of the 450-tick cycle on which only layers 3 and 4 show.
constexpr int cxFlickerTicks[] = { 120, 125, 186, 192, 312, 318, 324 };
constexpr int cxFlickerCycle = 450;

} // namespace

void HollowRegentTitle::ComputeLayerAlphas(int pTick, float* pAlphas)
{
    for (int i = 0; i < cxLayers; i++) pAlphas[i] = 0.0f;
    pAlphas[0] = 1.0f;
    if (pTick <= 44) {
        pAlphas[1] = EasingFunction::QuadraticInOut(static_cast<float>(pTick), 45.0f);
        return;
    }
    pAlphas[1] = 1.0f;
    if (pTick <= 59) return;
    if (pTick <= 119) {
        const float tShare = EasingFunction::QuadraticInOut(static_cast<float>(pTick - 60), 60.0f);
        for (int i = 2; i < cxLayers; i++) pAlphas[i] = tShare;
        return;
    }
    const int tCycle = (pTick - 120) % cxFlickerCycle;
    bool tFlicker = false;
    for (int tTick : cxFlickerTicks) tFlicker = tFlicker || tCycle == tTick;
    for (int i = 2; i < cxLayers; i++) pAlphas[i] = (!tFlicker || i == 3 || i == 4) ? 1.0f : 0.0f;
}

void HollowRegentTitle::AddToRenderList(BirchLinkedList* pList)
{
    if (pList) pList->AddElement("X", this);
}

void HollowRegentTitle::RenderBackground(float pAlpha)
{
    float tAlphas[cxLayers];
    ComputeLayerAlphas(mBackgroundTimer, tAlphas);
    for (int i = 0; i < cxLayers; i++) {
        if (tAlphas[i] <= 0.0f || !mImages.rLayers[i]) continue;
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlphas[i] * pAlpha);
        mImages.rLayers[i]->Draw();
    }
}

void HollowRegentTitle::RenderMenu(const HRTMenuPack* pMenu, float pAlpha)
{
    const float tSlide = EasingFunction::QuarticInOut(static_cast<float>(pMenu->mSlideTimer),
                                                      static_cast<float>(HRTMenuPack::cxSlideTicks));
    const float tAlpha = pAlpha * tSlide;
    const float tOffset = (1.0f - tSlide) * 100.0f;
    const bool tIsCurrent = pMenu == GetMenu(mCurrentMenu);
    for (int k = 0; k < pMenu->mEntryCount; k++) {
        const float tY = 137.5f + 40.0f * static_cast<float>(k);
        const float tShade = (tIsCurrent && k == mHighlight) ? 1.0f : 0.8f;
        KestrelColor::SetMixer(tShade, tShade, tShade, tAlpha);
        mImages.rLargeFont->DrawText(65.0f - tOffset, tY, 0, 1.0f, pMenu->mEntryTexts[k]);
        const HRTMenuOptionPack& rRow = pMenu->mOptions[k];
        if (rRow.rOverrideText) {
            mImages.rLargeFont->DrawText(630.0f - tOffset, tY, cxFontRightAlign, 1.0f, rRow.rOverrideText);
        } else if (rRow.mType == HRTMenuOptionPack::cxTypeInteger) {
            mImages.rLargeFont->DrawTextArgs(630.0f - tOffset, tY, cxFontRightAlign, 1.0f, "%i", rRow.mValue);
        }
    }
    if (tIsCurrent && mHighlight >= 0 && mHighlight < pMenu->mEntryCount) {
        // The lines keep the colour of the last entry drawn. They stand on whole pixels:
        // the small face's sheet is sampled texel for pixel, and from half a pixel down
        // every pixel centre falls on a texel edge, so one row of each glyph (the bar of
        // a "T", the top of a "7") comes out or not at the rasteriser's whim.
        const float tLineHeight = static_cast<float>(mImages.rMediumFont->GetTextHeight());
        float tY = std::round(177.5f + 40.0f * static_cast<float>(pMenu->mEntryCount));
        for (int i = 0; i < HRTMenuOptionPack::cxLines; i++) {
            const char* rLine = pMenu->mOptions[mHighlight].mDescriptions[i];
            if (!rLine[0]) continue;
            mImages.rMediumFont->DrawText(65.0f - tOffset, tY, 0, 1.0f, rLine);
            tY += tLineHeight;
        }
    }
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);
}

void HollowRegentTitle::Render()
{
    MapManager::xHasRenderedMenus = true;
    if (!mResourcesReady || mFadeInTimer < 1) return;

    const float tAlpha = EasingFunction::QuadraticInOut(static_cast<float>(mFadeInTimer), static_cast<float>(cxFadeTicks));
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
    RenderBackground(tAlpha);
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);

    for (int i = 0; i < cxMenuCount; i++) {
        const HRTMenuPack* rMenu = GetMenu(i);
        if (rMenu && rMenu->mSlideTimer > 0) RenderMenu(rMenu, tAlpha);
    }
    if (mIsFadingOut) BirchBitmap::DrawFullBlack(EasingFunction::QuadraticOut(static_cast<float>(mFadeOutTimer), 20.0f));
    KestrelColor::ClearMixer();
}
