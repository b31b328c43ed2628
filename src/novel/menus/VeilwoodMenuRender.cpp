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
#include <algorithm>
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

// Where a line of a font stands in a band: its letters, capitals to descenders,
// centred between the band's edges with a margin above and below, and shrunk when
// they are taller than the room left.
struct BandFit
{
    float mY;
    float mScale;
};
BandFit FitToBand(const BirchFont* pFont, float pTop, float pHeight, float pMargin = 3.0f)
{
    // A letter's ink lies from (line height - its bearing) to that plus its rows
    // below the y it is drawn at; these four reach the font's top and bottom.
    float tInkTop = 0.0f;
    float tInkBot = 0.0f;
    bool tMeasured = false;
    for (const char* tLetter = "Hdgy"; *tLetter; tLetter++) {
        const BirchFontGlyph* rGlyph = pFont->GetGlyph(*tLetter);
        if (!rGlyph || rGlyph->mBitmapRows <= 0.0f) continue;
        const float tTop = pFont->GetLineHeight() - rGlyph->mBearingY;
        const float tBot = tTop + rGlyph->mBitmapRows;
        tInkTop = tMeasured ? std::min(tInkTop, tTop) : tTop;
        tInkBot = tMeasured ? std::max(tInkBot, tBot) : tBot;
        tMeasured = true;
    }
    if (!tMeasured) return {pTop, 1.0f};
    const float tRoom = pHeight - 2.0f * pMargin;
    const float tScale = tInkBot - tInkTop > tRoom ? tRoom / (tInkBot - tInkTop) : 1.0f;
    // Text is scaled about the middle of its line.
    const float tMiddle = pFont->GetTextHeight() * 0.5f;
    const float tInkMiddle = (tInkTop + tInkBot) * 0.5f;
    return {pTop + pHeight * 0.5f - tMiddle - tScale * (tInkMiddle - tMiddle), tScale};
}

constexpr float cxHeadingMargin = 11.0f;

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
        // New Game with every slot taken stays dimmed under the mouse: it does not light
        // up as a button that would start something.
        const bool tDisabled = i == cxBtnNewGame && mAllSlotsUsed;
        const bool tHovered = mHoveredButton == i && !tDisabled;
        const float tAlpha = tDisabled ? 0.5f : 1.0f;
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
        rImages[tHovered ? cxImgBoxWhite : cxImgBoxBlack]->Draw(rRect.mLft, rRect.mTop);
        if (tHovered) KestrelColor::SetMixer(0.0f, 0.0f, 0.0f, 1.0f);
        const BandFit tFit = FitToBand(rFont60, rRect.mTop, rRect.mBot - rRect.mTop);
        rFont60->DrawText(rRect.mLft + 26.0f, tFit.mY, 0, tFit.mScale, cxWords[i]);
        KestrelColor::ClearMixer();
    }
    // New Game with every slot taken starts nothing: pointed at, it says why, on a dark
    // band under the buttons.
    if (mAllSlotsUsed && mHoveredButton == cxBtnNewGame) {
        const char* cxSlotsFull[2] = {"All three save slots are in use:", "delete one under Continue first."};
        const TwoDimensionReal& rButton = mTitleRects[cxBtnGallery];
        const float cxBandTop = rButton.mBot + 14.0f;
        const float cxBand = 40.0f;
        BirchBitmap::DrawRectFill(rButton.mLft, cxBandTop - 6.0f, rButton.mRgt, cxBandTop + 2.0f * cxBand + 6.0f,
                                  KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, 0.75f));
        KestrelColor::ClearMixer();
        for (int l = 0; l < 2; l++) {
            const BandFit tFit = FitToBand(rFont40, cxBandTop + l * cxBand, cxBand);
            const float tScale = std::min(tFit.mScale, ScaleToFit(rFont40, cxSlotsFull[l], rButton.mRgt - rButton.mLft - 16.0f));
            rFont40->DrawText((rButton.mLft + rButton.mRgt) / 2.0f, tFit.mY, cxFontCenterX, tScale, cxSlotsFull[l]);
        }
    }
    rImages[cxImgClose]->Draw();
    rImages[cxImgSettings]->Draw();
    if (mHoveredButton == cxBtnQuit || mHoveredButton == cxBtnSettings) veilwood::DrawCornerHighlight(mTitleRects[mHoveredButton]);
}

void VeilwoodMenu::RenderDisclaimer()
{
    KestrelColor::ClearMixer();
    DrawHalfScale(rBackdrop);
    FillBlack(0.5f);
    rImages[cxImgDisclaimer]->Draw();

    // Each button's words stand centred across the button drawn under them.
    auto CenterOf = [](const BirchBitmap* pButton) { return pButton->GetXOffset() + pButton->GetWidth() * 0.5f; };
    const bool tNotReady = mHoveredDisclaimer == 1;
    BirchBitmap* rNotReady = rImages[tNotReady ? cxImgNotReadySelected : cxImgNotReadyUnselected];
    rNotReady->Draw();
    if (tNotReady) KestrelColor::SetMixer(0.0f, 0.0f, 0.0f, 1.0f);
    rFont40->DrawText(CenterOf(rNotReady), 525.0f, cxFontCenterX, 1.0f, "I'm not quite ready.");
    KestrelColor::ClearMixer();

    const bool tAgree = mHoveredDisclaimer == 0;
    BirchBitmap* rAgree = rImages[tAgree ? cxImgReadySelected : cxImgReadyUnselected];
    rAgree->Draw();
    if (tAgree) KestrelColor::SetMixer(0.0f, 0.0f, 0.0f, 1.0f);
    rFont40->DrawText(CenterOf(rAgree), 630.0f, cxFontCenterX, 0.9f, "Yeah yeah, let me date my");
    rFont40->DrawText(CenterOf(rAgree), 670.0f, cxFontCenterX, 0.9f, "favourite Youtube celebrity already!");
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
    // The header box stands centred over the panel, and its word in it.
    BirchBitmap* rHeader = rImages[cxImgBoxBlack];
    const float tHeaderLft = veilwood::cxCanvasW * 0.5f - rHeader->GetWidth() * 0.5f;
    rHeader->Draw(tHeaderLft, 26.0f);
    // The heading keeps a clear band inside its box: drawn as tall as the box, its
    // capitals and descender would meet the box's edges.
    const BandFit tHeaderFit = FitToBand(rFont60, 26.0f, static_cast<float>(rHeader->GetHeight()), cxHeadingMargin);
    rFont60->DrawText(veilwood::cxCanvasW * 0.5f, tHeaderFit.mY, cxFontCenterX, tHeaderFit.mScale, "Gallery");
    // An enlarged picture takes the panel alone: the page's cells and their frames,
    // larger than the cells, would show past its edge.
    for (int k = 0; k < cxGalleryCells && mZoomedCell == -1; k++) {
        if (!rPageImages[k]) continue;
        const TwoDimensionReal& rCell = mGalleryCells[k];
        rImages[cxImgGalleryBack]->Draw(rCell.mLft - 21.0f, rCell.mTop - 21.0f);
        veilwood::DrawSceneStretched(rPageImages[k], rCell.mLft, rCell.mTop, rCell.mRgt, rCell.mBot);
    }
    if (mZoomedCell == -1) {
        // An arrow with no page beyond it is drawn greyed, plainly out of use.
        auto Arrow = [&](int pImage, const TwoDimensionReal& pRect, bool pUsable) {
            const float tShade = pUsable ? 1.0f : 0.35f;
            KestrelColor::SetMixer(tShade, tShade, tShade, tAlpha);
            rImages[pImage]->Draw(pRect.mLft - 15.0f, pRect.mTop - 10.0f);
        };
        Arrow(cxImgGalleryRgt, mGalleryNext, mGalleryPage + 1 < GetGalleryPageCount());
        Arrow(cxImgGalleryLft, mGalleryPrevious, mGalleryPage > 0);
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
        const float tX = 460.0f - rFont60->GetTextWidth("Page 77/77");
        rFont60->DrawTextArgs(tX, 677.0f, 0, 1.0f, "Page %i/%i", mGalleryPage + 1, GetGalleryPageCount());
    } else {
        const TwoDimensionReal& rClose = mGalleryCloseZoom;
        BirchBitmap::DrawRectFill(rClose.mLft, rClose.mTop, rClose.mRgt, rClose.mBot, KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, tAlpha));
        glDisable(GL_TEXTURE_2D);
        glColor4f(1.0f, 1.0f, 1.0f, tAlpha);
        // The tick's two strokes, placed from the button's top left corner so the
        // mark moves with the button and its click area.
        constexpr float cxTick[8][2] = {{14.0f, 21.0f}, {29.0f, 38.0f}, {24.0f, 42.0f}, {7.0f, 27.0f},
                                        {42.0f, 8.0f},  {49.0f, 14.0f}, {29.0f, 38.0f}, {23.0f, 33.0f}};
        glBegin(GL_QUADS);
        for (const auto& rCorner : cxTick) glVertex2f(rClose.mLft + rCorner[0], rClose.mTop + rCorner[1]);
        glEnd();
        glEnable(GL_TEXTURE_2D);
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
    }
    rImages[cxImgBack]->Draw();
    // The enlarged picture is centred on the nine cells it stands for (x 315 to 1049),
    // and ends above the close-zoom button; the scene keeps its own proportions inside that.
    if (mZoomedCell >= 0 && rPageImages[mZoomedCell]) {
        BirchBitmap* rPicture = rPageImages[mZoomedCell];
        const float cxLft = 300.0f, cxTop = 116.0f, cxRgt = 1066.0f, cxBot = 653.0f;
        const veilwood::SceneShare tShare = veilwood::ScreenShareOf(rPicture);
        float tW = cxRgt - cxLft;
        float tH = cxBot - cxTop;
        if (tShare.mW > 0.0f && tShare.mH > 0.0f) {
            const float tScale = std::min(tW / tShare.mW, tH / tShare.mH);
            tW = tShare.mW * tScale;
            tH = tShare.mH * tScale;
        }
        const float tX = (cxLft + cxRgt - tW) * 0.5f;
        const float tY = (cxTop + cxBot - tH) * 0.5f;
        veilwood::DrawSceneStretched(rPicture, tX, tY, tX + tW, tY + tH);
    }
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

    // With no save left, the pane says so rather than stand empty.
    bool tAnyCard = false;
    for (const SlotPreview& rPreview : mPreviews) tAnyCard = tAnyCard || rPreview.mPlayerName[0] || rPreview.rRefusal;
    if (!tAnyCard) {
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
        const char* cxNoSaves[2] = {"There are no saved games.", "Start one with New Game on the title."};
        const float cxPaneCentre = (GetCardLeft(0) + GetCardLeft(cxSlots - 1) + cxCardPictureW) / 2.0f;
        for (int l = 0; l < 2; l++) rFont40->DrawText(cxPaneCentre, 280.0f + 44.0f * l, cxFontCenterX, 1.0f, cxNoSaves[l]);
    }
    for (int k = 0; k < cxSlots; k++) {
        const SlotPreview& rPreview = mPreviews[k];
        const float tX = GetCardLeft(k);
        const bool tSelected = mSelectedSlot == k;
        if (!rPreview.mPlayerName[0]) {
            if (rPreview.rRefusal) RenderRefusedSlot(rPreview.rRefusal, k, tSelected, tAlpha);
            continue;
        }
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
        if (tSelected) rImages[cxImgLoadSelected]->Draw(mSlotCards[k].mLft, mSlotCards[k].mTop);
        veilwood::DrawSceneStretched(rPreview.rBackground, tX, 193.0f, tX + cxCardPictureW, 363.0f);
        // The words fade with their card: drawn opaque, they would stand alone over
        // whatever screen comes next while the card fades out.
        if (tSelected) KestrelColor::SetMixer(0.0f, 0.0f, 0.0f, tAlpha);
        else KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
        // The name is the player's own text: drawn as it stands, never as a format.
        // A long name is drawn smaller so that it stays on its card's picture width.
        rFont40->DrawText(tX + 112.0f, 378.0f, cxFontCenterX, ScaleToFit(rFont40, rPreview.mPlayerName, cxCardPictureW),
                          rPreview.mPlayerName);
        rFont40->DrawText(tX + 112.0f, 419.0f, cxFontCenterX, 1.0f, rPreview.mPlayTime);
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
        if (tSelected && !xImmediateRename) rImages[cxImgLoadPencil]->Draw(mPencils[k].mLft, mPencils[k].mTop);
    }
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
    // Two lines, one under the other, between Play and the canvas's bottom. A rename
    // asked for takes effect at the load, so the screen says so until then; a Play
    // that started nothing says why.
    const char* cxHints[2] = {"Click the pencil to rename your character", "after loading the game."};
    const char* cxRenameAsked[2] = {"Rename asked for: press Play, and the game", "asks for the new name once it loads."};
    const char* cxChooseFirst[2] = {"No saved game is chosen: click a card", "with a saved game on it, then Play."};
    const char* cxChooseFirstToDelete[2] = {"No saved game is chosen: click a card", "with a saved game on it, then Delete."};
    // With no card on the pane there is nothing to choose: a refused Play or Delete
    // says that instead of asking for a click on a card.
    const char* cxNothingToPlay[2] = {"There are no saved games to play.", nullptr};
    const char* cxNothingToDelete[2] = {"There are no saved games to delete.", nullptr};
    const char* const* rLines = xImmediateRename ? cxRenameAsked : nullptr;
    if (!rLines && mPlayRefused) rLines = tAnyCard ? cxChooseFirst : cxNothingToPlay;
    if (!rLines && mDeleteRefused) rLines = tAnyCard ? cxChooseFirstToDelete : cxNothingToDelete;
    for (int k = 0; k < cxSlots && !rLines; k++) {
        if (mPencils[k].IsPointWithin(mMouseX, mMouseY)) rLines = cxHints;
    }
    const float cxHintTop = 646.0f;
    const float cxHintBand = 44.0f;
    for (int l = 0; rLines && l < 2 && rLines[l]; l++) {
        const BandFit tFit = FitToBand(rFont40, cxHintTop + l * cxHintBand, cxHintBand);
        rFont40->DrawText(683.0f, tFit.mY, cxFontCenterX, tFit.mScale, rLines[l]);
    }
    KestrelColor::ClearMixer();
}

void VeilwoodMenu::RenderRefusedSlot(const char* pRefusal, int pSlot, bool pSelected, float pAlpha)
{
    // A file is there that a load refuses: its card says so where a picture, the
    // name and the play time would be.
    const float tX = GetCardLeft(pSlot);
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);
    if (pSelected) rImages[cxImgLoadSelected]->Draw(mSlotCards[pSlot].mLft, mSlotCards[pSlot].mTop);
    BirchBitmap::DrawRectFill(tX, 193.0f, tX + cxCardPictureW, 363.0f, KestrelColor::MapRGBAF(0.35f, 0.08f, 0.08f, pAlpha));
    if (pSelected) KestrelColor::SetMixer(0.0f, 0.0f, 0.0f, pAlpha);
    else KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);
    const float cxRoom = cxCardPictureW;
    rFont40->DrawText(tX + 112.0f, 378.0f, cxFontCenterX, ScaleToFit(rFont40, cxRefusedCaption, cxRoom), cxRefusedCaption);
    rFont20->DrawText(tX + 112.0f, 424.0f, cxFontCenterX, ScaleToFit(rFont20, pRefusal, cxRoom), pRefusal);
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);
}
