// Drawing of the options screen: the dimmed backdrop, the page's images, title,
// rows with their values and help lines, and the confirmation over them.
#include "textadv/screens/TextLevOptions.h"

#include "core/math/EasingFunction.h"
#include "core/math/KestrelColor.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"

// Drawing waits for verified resources and for the fade timer to leave 0. The timer, eased over 30
// ticks, gives one alpha for the backdrop and the page above it. A confirmation asked alone comes
// before both pages. The mixer is shared drawing state, so each path sets it and Render clears it
// at the end.
void TextLevOptions::Render()
{
    if (!mResourcesReady || mFadeTimer < 1) return;
    const float tAlpha = EasingFunction::QuadraticInOut(static_cast<float>(mFadeTimer), static_cast<float>(cxFadeTicks));
    BirchBitmap::DrawFullColor(KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, 0.75f * tAlpha));
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
    if (mConfirmAlone) RenderConfirmation(tAlpha);
    else if (mShowingEndings) RenderEndings(tAlpha);
    else RenderOptions(tAlpha);
    KestrelColor::ClearMixer();
}

// Both pages share mHighlight, which indexes whichever array is passed in. The highlighted row is
// drawn at full brightness and the others at 0.8.
void TextLevOptions::RenderRows(const TLO_Option_Pack* pRows, int pCount, float pAlpha, bool pShowValues)
{
    for (int i = 0; i < pCount; i++) {
        const TLO_Option_Pack& rRow = pRows[i];
        const float tShade = i == mHighlight ? 1.0f : 0.8f;
        KestrelColor::SetMixer(tShade, tShade, tShade, pAlpha);
        mImages.rMainFont->DrawText(rRow.mHitbox.mLft, rRow.mHitbox.mTop, 0, 1.0f, rRow.mName);
        if (!pShowValues) continue;
        // An override text wins over the number; a row with neither an override nor the integer
        // type shows its name alone.
        if (rRow.mRow.rOverrideText) {
            mImages.rMainFont->DrawText(rRow.mHitbox.mRgt, rRow.mHitbox.mTop, cxFontRightAlign, 1.0f, rRow.mRow.rOverrideText);
        } else if (rRow.mRow.mType == HRTMenuOptionPack::cxTypeInteger) {
            mImages.rMainFont->DrawTextArgs(rRow.mHitbox.mRgt, rRow.mHitbox.mTop, cxFontRightAlign, 1.0f, "%i",
                                            rRow.mRow.mValue);
        }
    }
    // The last row may have left the mixer at 0.8, which would dim the help lines.
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);
    // This guards the indexing of pRows below, as the highlight may lie outside this page's rows.
    if (mHighlight < 0 || mHighlight >= pCount) return;
    const float tLineHeight = static_cast<float>(mImages.rMainFont->GetTextHeight());
    float tY = 520.0f;
    for (int i = 0; i < HRTMenuOptionPack::cxLines; i++) {
        const char* rLine = pRows[mHighlight].mRow.mDescriptions[i];
        if (!rLine[0]) continue;
        mImages.rMainFont->DrawText(210.0f, tY, 0, 1.0f, rLine);
        tY += tLineHeight;
    }
}

void TextLevOptions::RenderOptions(float pAlpha)
{
    mImages.rBacking->Draw();
    mImages.rBtnCancel->Draw();
    mImages.rBtnSave->Draw();
    mImages.rBtnEndings->Draw();
    mImages.rHeaderFont->DrawText(mTitleX, mTitleY, cxFontCenterX | cxFontCenterY, 1.0f, "Options Menu");
    RenderRows(mOptionRows, cxOptionRows, pAlpha, true);
    KestrelColor::ClearMixer();

    // Drawn last so that it covers the page; it does nothing while no confirmation is shown.
    RenderConfirmation(pAlpha);
}

void TextLevOptions::RenderConfirmation(float pAlpha)
{
    if (!mConfirmShown) return;
    const float tConfirm = EasingFunction::QuadraticInOut(static_cast<float>(mConfirmTimer), static_cast<float>(cxConfirmTicks));
    // The two fades multiply, so the confirmation also fades with the whole screen: at half its
    // own fade and full screen alpha the dimming is 0.75 * 0.5 = 0.375.
    BirchBitmap::DrawFullColor(KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, 0.75f * tConfirm * pAlpha));
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tConfirm * pAlpha);
    mImages.rConfirm->Draw();
    mImages.rHeaderFont->DrawText(mConfirmTextX, mConfirmTextY, cxFontCenterX | cxFontCenterY, 1.0f, mConfirmText);
    KestrelColor::ClearMixer();
}

void TextLevOptions::RenderEndings(float pAlpha)
{
    mImages.rBacking->Draw();
    mImages.rBtnBack->Draw();
    mImages.rHeaderFont->DrawText(mTitleX, mTitleY, cxFontCenterX | cxFontCenterY, 1.0f, "Ending Select");
    RenderRows(mEndingRows, cxEndingRows, pAlpha, false);
    KestrelColor::ClearMixer();
}
