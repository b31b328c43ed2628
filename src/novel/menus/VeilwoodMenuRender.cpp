// Drawing of the visual-novel title: the disclaimer, the bobbing title card with
// its buttons, the gallery with its pages and zoom, the load screen's slot cards,
// the settings overlay and the fade to black before a load.
#include "novel/menus/VeilwoodMenu.h"

#include "core/math/KestrelColor.h"
#include "novel/menus/VeilwoodScreenSupport.h"
#include "novel/menus/VeilwoodSettingsMenu.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "world/maps/MapManager.h"

#include <SDL_opengl.h>
#include <cmath>

namespace {
void DrawHalfScale(BirchBitmap* pImage)
{
    if (pImage) pImage->DrawScaled(0.0f, 0.0f, 0.5f, 0.5f);
}

void FillBlack(float pAlpha)
{
    BirchBitmap::DrawRectFill(0.0f, 0.0f, veilwood::cxCanvasW, veilwood::cxCanvasH, KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, pAlpha));
}

// The scale at which a text fits a width: 1, or less for a longer text.
float ScaleToFit(BirchFont* pFont, const char* pText, float pWidth)
{
    const float tWidth = pFont->GetTextWidth(pText);
    return tWidth > pWidth ? pWidth / tWidth : 1.0f;
}
} // namespace

void VeilwoodMenu::Render()
{
    MapManager::xHasRenderedMenus = true;
    if (!mAssetsReady) return;
    if (mScreen == cxScreenDisclaimer) {
        RenderDisclaimer();
        return;
    }
    if (mGalleryFadeTick < cxFadeTicks && mLoadFadeTick < cxFadeTicks) RenderTitle();
    if (mGalleryFadeTick > 0) RenderGallery();
    if (mLoadFadeTick > 0) RenderLoadMenu();
    VeilwoodSettingsMenu::Fetch()->Render();
    if (mIsLoading) FillBlack(mLoadingTick / 45.0f);
}

void VeilwoodMenu::RenderTitle()
{
    KestrelColor::ClearMixer();
    DrawHalfScale(rTitleBackground);
    rImages[cxImgTitleCard]->Draw(323.0f, 105.0f + 4.9f * sinf(mTitleTick * 3.1415925f / 180.0f));
    const char* cxWords[3] = {"Continue", "New Game", "Gallery"};
    for (int i = cxBtnContinue; i <= cxBtnGallery; i++) {
        if (!IsTitleButtonShown(i)) continue;
        const TwoDimensionReal& rRect = mTitleRects[i];
        const bool tHovered = mHoveredButton == i;
        const float tAlpha = i == cxBtnNewGame && mAllSlotsUsed ? 0.5f : 1.0f;
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
        rImages[tHovered ? cxImgBoxWhite : cxImgBoxBlack]->Draw(rRect.mLft, rRect.mTop);
        if (tHovered) KestrelColor::SetMixer(0.0f, 0.0f, 0.0f, 1.0f);
        rFont60->DrawText(rRect.mLft + 26.0f, rRect.mTop, 0, 1.0f, cxWords[i]);
        KestrelColor::ClearMixer();
    }
    rImages[cxImgClose]->Draw();
    rImages[cxImgSettings]->Draw();
}

void VeilwoodMenu::RenderDisclaimer()
{
    KestrelColor::ClearMixer();
    DrawHalfScale(rBackdrop);
    FillBlack(0.5f);
    rImages[cxImgDisclaimer]->Draw();

    const bool tNotReady = mHoveredDisclaimer == 1;
    rImages[tNotReady ? cxImgNotReadySelected : cxImgNotReadyUnselected]->Draw();
    if (tNotReady) KestrelColor::SetMixer(0.0f, 0.0f, 0.0f, 1.0f);
    rFont40->DrawText(668.0f, 525.0f, cxFontCenterX, 1.0f, "I'm not quite ready.");
    KestrelColor::ClearMixer();

    const bool tAgree = mHoveredDisclaimer == 0;
    rImages[tAgree ? cxImgReadySelected : cxImgReadyUnselected]->Draw();
    if (tAgree) KestrelColor::SetMixer(0.0f, 0.0f, 0.0f, 1.0f);
    rFont40->DrawText(668.0f, 630.0f, cxFontCenterX, 0.9f, "Yeah yeah, let me date my");
    rFont40->DrawText(668.0f, 670.0f, cxFontCenterX, 0.9f, "favourite Youtube celebrity already!");
    KestrelColor::ClearMixer();
}

void VeilwoodMenu::RenderGallery()
{
    const float tAlpha = mGalleryFadeTick / static_cast<float>(cxFadeTicks);
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
    DrawHalfScale(rBackdrop);
    FillBlack(0.5f * tAlpha);
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
    rImages[cxImgGalleryBlackBack]->Draw();
    rImages[cxImgBoxBlack]->Draw(411.0f, 26.0f);
    rFont60->DrawText(683.0f, 40.0f, cxFontCenterX, 1.0f, "Gallery");
    for (int k = 0; k < cxGalleryCells; k++) {
        if (!rPageImages[k]) continue;
        const TwoDimensionReal& rCell = mGalleryCells[k];
        rImages[cxImgGalleryBack]->Draw(rCell.mLft - 21.0f, rCell.mTop - 21.0f);
        veilwood::DrawStretched(rPageImages[k], rCell.mLft, rCell.mTop, rCell.mRgt, rCell.mBot);
    }
    if (mZoomedCell == -1) {
        rImages[cxImgGalleryRgt]->Draw(mGalleryNext.mLft - 15.0f, mGalleryNext.mTop - 10.0f);
        rImages[cxImgGalleryLft]->Draw(mGalleryPrevious.mLft - 15.0f, mGalleryPrevious.mTop - 10.0f);
        const float tX = 460.0f - rFont60->GetTextWidth("Page 77/77");
        rFont60->DrawTextArgs(tX, 677.0f, 0, 1.0f, "Page %i/%i", mGalleryPage + 1, GetGalleryPageCount());
    } else {
        const TwoDimensionReal& rClose = mGalleryCloseZoom;
        BirchBitmap::DrawRectFill(rClose.mLft, rClose.mTop, rClose.mRgt, rClose.mBot, KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, tAlpha));
        glDisable(GL_TEXTURE_2D);
        glColor4f(1.0f, 1.0f, 1.0f, tAlpha);
        glBegin(GL_QUADS);
        glVertex2f(1052.0f, 680.0f); glVertex2f(1067.0f, 697.0f); glVertex2f(1062.0f, 701.0f); glVertex2f(1045.0f, 686.0f);
        glVertex2f(1080.0f, 667.0f); glVertex2f(1087.0f, 673.0f); glVertex2f(1067.0f, 697.0f); glVertex2f(1061.0f, 692.0f);
        glEnd();
        glEnable(GL_TEXTURE_2D);
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
    }
    rImages[cxImgBack]->Draw();
    if (mZoomedCell >= 0 && rPageImages[mZoomedCell]) veilwood::DrawStretched(rPageImages[mZoomedCell], 106.0f, 118.0f, 897.0f, 673.0f);
    KestrelColor::ClearMixer();
}

void VeilwoodMenu::RenderLoadMenu()
{
    const float tAlpha = mLoadFadeTick >= cxFadeTicks ? 1.0f : mLoadFadeTick / static_cast<float>(cxFadeTicks);
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
    DrawHalfScale(rBackdrop);
    FillBlack(0.5f * tAlpha);
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
    for (int i : {cxImgBack, cxImgLoadBacking, cxImgLoadDelete, cxImgLoadHeader, cxImgLoadPlay}) rImages[i]->Draw();

    for (int k = 0; k < cxSlots; k++) {
        const SlotPreview& rPreview = mPreviews[k];
        const float tX = 321.0f + 270.0f * k;
        const bool tSelected = mSelectedSlot == k;
        if (!rPreview.mPlayerName[0]) {
            if (rPreview.rRefusal) RenderRefusedSlot(rPreview.rRefusal, tX, tSelected, tAlpha);
            continue;
        }
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
        if (tSelected) rImages[cxImgLoadSelected]->Draw(tX - 35.0f, 158.0f);
        veilwood::DrawStretched(rPreview.rBackground, tX, 193.0f, tX + 227.0f, 363.0f);
        if (tSelected) KestrelColor::SetMixer(0.0f, 0.0f, 0.0f, tAlpha);
        else KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, 1.0f);
        // The name is the player's own text: drawn as it stands, never as a format.
        rFont40->DrawText(tX + 112.0f, 378.0f, cxFontCenterX, 1.0f, rPreview.mPlayerName);
        rFont40->DrawText(tX + 112.0f, 419.0f, cxFontCenterX, 1.0f, rPreview.mPlayTime);
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
        if (tSelected && !xImmediateRename) rImages[cxImgLoadPencil]->Draw(tX + 229.0f, 454.0f);
    }
    KestrelColor::ClearMixer();
    if (xImmediateRename) return;
    for (const TwoDimensionReal& rPencil : mPencils) {
        if (!rPencil.IsPointWithin(mMouseX, mMouseY)) continue;
        rFont40->DrawText(683.0f, 688.0f, cxFontCenterX, 1.0f, "Click the pencil to rename your character");
        rFont40->DrawText(683.0f, 718.0f, cxFontCenterX, 1.0f, "after loading the game.");
        break;
    }
}

void VeilwoodMenu::RenderRefusedSlot(const char* pRefusal, float pX, bool pSelected, float pAlpha)
{
    // A file is there that a load refuses: its card says so where a picture, the
    // name and the play time would be.
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);
    if (pSelected) rImages[cxImgLoadSelected]->Draw(pX - 35.0f, 158.0f);
    BirchBitmap::DrawRectFill(pX, 193.0f, pX + 227.0f, 363.0f, KestrelColor::MapRGBAF(0.35f, 0.08f, 0.08f, pAlpha));
    if (pSelected) KestrelColor::SetMixer(0.0f, 0.0f, 0.0f, pAlpha);
    else KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);
    const float cxRoom = 227.0f;
    rFont40->DrawText(pX + 112.0f, 378.0f, cxFontCenterX, ScaleToFit(rFont40, cxRefusedCaption, cxRoom), cxRefusedCaption);
    rFont20->DrawText(pX + 112.0f, 424.0f, cxFontCenterX, ScaleToFit(rFont20, pRefusal, cxRoom), pRefusal);
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);
}
