// Drawing of the visual-novel settings overlay: the dimmed screen, its solid panels, the
// labels, each choice's checked and unchecked boxes with their words (the words all in
// the label font, except the font choice's, each written in the font it names) and the
// three slider bars.
#include "novel/menus/VeilwoodSettingsMenu.h"

#include "core/math/KestrelColor.h"
#include "novel/menus/VeilwoodScreenSupport.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>

void VeilwoodSettingsMenu::Render()
{
    if (!mAssetsReady || mFadeTick < 1) return;
    const float tAlpha = mFadeTick / static_cast<float>(cxFadeTicks);

    BirchBitmap::DrawRectFill(0.0f, 0.0f, veilwood::cxCanvasW, veilwood::cxCanvasH,
                              KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, 0.75f * tAlpha));
    // The backing art lets the screen behind show through; a solid fill of its own
    // colour under it keeps the title's logo and the dialogue out of the panel.
    const float tPanelX = static_cast<float>(rBacking->GetXOffset());
    const float tPanelY = static_cast<float>(rBacking->GetYOffset());
    BirchBitmap::DrawRectFill(tPanelX, tPanelY, tPanelX + rBacking->GetWidth(), tPanelY + rBacking->GetHeight(),
                              KestrelColor::MapRGBAF(24.0f / 255.0f, 26.0f / 255.0f, 39.0f / 255.0f, tAlpha));
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
    for (BirchBitmap* rImage : {rBacking, rHeaderBox, rBtnAccept, rBtnClose, rBtnDefaults, rVolumeSliders}) rImage->Draw();

    // The title stands centred across its header box.
    const float tHeaderCenter = rHeaderBox->GetXOffset() + rHeaderBox->GetWidth() / 2.0f;
    rSwagger->DrawText(tHeaderCenter - rSwagger->GetTextWidth("Settings") / 2.0f, 60.0f, 0, 1.0f, "Settings");
    rSwagger->DrawText(351.0f, 136.0f, 0, 1.0f, "Music Volume");
    rSwagger->DrawText(351.0f, 196.0f, 0, 1.0f, "Sound Volume");
    rSwagger->DrawText(351.0f, 256.0f, 0, 1.0f, "Text Speed");
    rSwagger->DrawText(336.0f, 302.0f, 0, 1.0f, "Voice SFX");
    rSwagger->DrawText(771.0f, 302.0f, 0, 1.0f, "Investigation Hints");
    rSwagger->DrawText(336.0f, 463.0f, 0, 1.0f, "Dialogue Font");
    rSwagger->DrawText(771.0f, 463.0f, 0, 1.0f, "Flashing Images");

    for (const ChoiceArt& rArt : xChoiceArt) {
        if (IsPicked(rArt.mRect)) rBoxChecked->Draw(rArt.mCheckedX, rArt.mCheckedY);
        else rBoxUnchecked->Draw(rArt.mUncheckedX, rArt.mUncheckedY);
        (rArt.mOxygenFont ? rOxygen : rSwagger)->DrawText(rArt.mWordX, rArt.mWordY, 0, 1.0f, rArt.mWord);
    }

    const KestrelColor tWhite = KestrelColor::MapRGBAF(1.0f, 1.0f, 1.0f, tAlpha);
    const float tValues[3] = {mMusicValue, mSoundValue, mSpeedValue};
    for (int i = 0; i < 3; i++) {
        const TwoDimensionReal& rTrack = mRects[cxRectMusic + i];
        const float tX = rTrack.mLft + (rTrack.mRgt - rTrack.mLft) * tValues[i];
        if (tValues[i] > 0.0f) BirchBitmap::DrawRectFill(rTrack.mLft, rTrack.mTop + 13.0f, tX, rTrack.mTop + 18.0f, tWhite);
        BirchBitmap::DrawRectFill(tX - 3.0f, rTrack.mTop, tX + 3.0f, rTrack.mBot, tWhite);
    }
    KestrelColor::ClearMixer();
}
