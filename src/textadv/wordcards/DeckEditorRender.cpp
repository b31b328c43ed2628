// Drawing of the deck editor: backing, deck size, the ten hands with their rows of
// cards, the bonus panel, the buttons and the help overlay.
#include "textadv/wordcards/DeckEditor.h"

#include "core/math/EasingFunction.h"
#include "core/math/KestrelColor.h"
#include "present/display/DisplayManager.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"

#include <cmath>

namespace {

struct BonusPlace
{
    const char* mLabel;
    float mLabelX;
    float mLabelY;
    float mValueX;
    float mValueY;
};
const BonusPlace cxBonusPlaces[DeckEditor::cxBonuses] = {
    { "Attack Bonus", 915.0f, 150.0f, 965.0f, 175.0f },   { "Defend Bonus", 1075.0f, 150.0f, 1125.0f, 175.0f },
    { "Starting Shields", 915.0f, 200.0f, 965.0f, 225.0f }, { "+Water Damage", 915.0f, 345.0f, 965.0f, 370.0f },
    { "+Fire Damage", 1075.0f, 345.0f, 1125.0f, 370.0f }, { "+Wind Damage", 915.0f, 395.0f, 965.0f, 420.0f },
    { "+Earth Damage", 1075.0f, 395.0f, 1125.0f, 420.0f }, { "+Life Damage", 915.0f, 445.0f, 965.0f, 470.0f },
    { "+Death Damage", 1075.0f, 445.0f, 1125.0f, 470.0f },
};

// The red reason line's top-left: under the bonus panel, in line with the deck size.
constexpr float cxReasonX = 905.0f;
constexpr float cxReasonY = 560.0f;

// A button that cannot act is drawn at this brightness.
constexpr float cxSpentButtonShade = 0.5f;

// The "and" and "of" cards' picture is a plain face: the fight writes their word on it,
// 13 pixels above the card's middle, and the editor writes it there too. The other
// kinds carry their word in their picture.
const char* const cxFaceWords[DeckEditor::cxHands] = { nullptr, nullptr, nullptr, nullptr, nullptr,
                                                       nullptr, nullptr, nullptr, "and",   "of" };

// The row of cards past the canvas's right edge cannot be seen: a script-given
// maximum far beyond it draws no more than fits.
int VisibleCards(float pLeft, int pCount)
{
    const int tFit = static_cast<int>((static_cast<float>(DisplayManager::cxCanvasW) - pLeft) / 22.0f) + 1;
    return pCount < tFit ? pCount : (tFit > 0 ? tFit : 0);
}

} // namespace

void DeckEditor::Render()
{
    if (mOpenFade < 1 || !mResourcesReady) return;
    const float tAlpha = EasingFunction::QuadraticInOut(static_cast<float>(mOpenFade), static_cast<float>(cxFadeTicks));
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
    mImages.rBacking->Draw();

    const int tSize = GetDeckSize();
    const bool tInRange = IsDeckSizeInRange();
    const int tShort = GetHandBelowMinimum();
    const bool tAcceptable = tInRange && tShort < 0;
    if (!tInRange) KestrelColor::SetMixer(1.0f, 0.0f, 0.0f, tAlpha);
    mImages.rSmallFont->DrawTextArgs(905.0f, 595.0f, 0, 1.0f, "Deck Size (Min %i Max %i)", mDeckMinimum, mDeckMaximum);
    mImages.rSmallFont->DrawTextArgs(955.0f, 617.0f, 0, 1.0f, "%i", tSize);
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);

    for (int h = 0; h < cxHands; h++) {
        const Hand& rHand = mHands[h];
        if (!rHand.rCardImage) continue;
        const float tLeft = rHand.mRect.mLft;
        const float tTop = rHand.mRect.mTop;
        mImages.rSmallFont->DrawTextArgs(tLeft + 39.0f, tTop - 17.0f, cxFontCenterX | cxFontCenterY, 1.0f, "%s", rHand.mName);
        if (rHand.mCount < rHand.mMinimum) KestrelColor::SetMixer(1.0f, 0.0f, 0.0f, tAlpha);
        mImages.rSmallFont->DrawTextArgs(tLeft + 242.0f, tTop - 17.0f, cxFontCenterX | cxFontCenterY, 1.0f, "%i/%i",
                                         rHand.mCount, rHand.mMaximum);
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
        const Button& rAdd = mButtons[cxFirstHandButton + 2 * h];
        const Button& rSub = mButtons[cxFirstHandButton + 2 * h + 1];
        // A "+" or "-" that cannot change the count any more is dimmed, as Accept is.
        const float tAddShade = rHand.mCount >= rHand.mMaximum ? cxSpentButtonShade : 1.0f;
        const float tSubShade = rHand.mCount <= rHand.mMinimum ? cxSpentButtonShade : 1.0f;
        KestrelColor::SetMixer(tAddShade, tAddShade, tAddShade, tAlpha);
        mImages.rButtonSmallAdd->Draw(rAdd.mRect.mLft, rAdd.mRect.mTop);
        KestrelColor::SetMixer(tSubShade, tSubShade, tSubShade, tAlpha);
        mImages.rButtonSmallSub->Draw(rSub.mRect.mLft, rSub.mRect.mTop);
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);

        const float tCardY = tTop - 3.0f + ((h == 8 || h == 9) ? 17.0f : 0.0f);
        const int tMaximum = VisibleCards(tLeft + 13.0f, rHand.mMaximum);
        const int tCount = rHand.mCount < tMaximum ? rHand.mCount : tMaximum;
        // Each card's word goes on before the next card covers part of it, as the
        // pictures' own words are.
        const auto DrawCard = [&](int pPlace) {
            const float tCardX = tLeft + 13.0f + 22.0f * static_cast<float>(pPlace);
            rHand.rCardImage->Draw(tCardX, tCardY);
            if (!cxFaceWords[h]) return;
            // On whole pixels, where the small face draws every row and column of its letters.
            const float tWordWidth = static_cast<float>(mImages.rSmallFont->GetTextWidth(cxFaceWords[h]));
            const float tCardW = static_cast<float>(rHand.rCardImage->GetTrueWidth());
            const float tCardH = static_cast<float>(rHand.rCardImage->GetTrueHeight());
            mImages.rSmallFont->DrawText(std::round(tCardX + (tCardW - tWordWidth) / 2.0f),
                                         std::round(tCardY + tCardH / 2.0f - 13.0f), 0, 1.0f, cxFaceWords[h]);
        };
        KestrelColor::SetMixer(0.2f, 0.2f, 0.2f, tAlpha);
        for (int k = tCount < 0 ? 0 : tCount; k < tMaximum; k++) DrawCard(k);
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
        for (int k = 0; k < tCount; k++) DrawCard(k);
    }

    for (int i = 0; i < cxBonuses; i++) {
        const BonusPlace& rPlace = cxBonusPlaces[i];
        mImages.rSmallFont->DrawText(rPlace.mLabelX, rPlace.mLabelY, 0, 1.0f, rPlace.mLabel);
        mImages.rSmallFont->DrawTextArgs(rPlace.mValueX, rPlace.mValueY, cxFontRightAlign, 1.0f, "%i", mBonuses[i]);
    }
    mImages.rSmallFont->DrawText(1075.0f, 200.0f, 0, 1.0f, "Length Bonus");
    mImages.rSmallFont->DrawText(1200.0f, 225.0f, cxFontRightAlign, 1.0f, mSentenceBonus);

    for (int b = 0; b < 3; b++) {
        const float tShade = (b == cxButtonAccept && !tAcceptable) ? cxSpentButtonShade : 1.0f;
        KestrelColor::SetMixer(tShade, tShade, tShade, tAlpha);
        mImages.rButtonImages[b]->Draw();
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
    }
    for (int b = cxFirstHelpButton; b < cxButtons; b++) {
        mImages.rButtonQuestion->Draw(mButtons[b].mRect.mLft, mButtons[b].mRect.mTop);
    }
    // Why Accept cannot keep the deck, or why a "-" did nothing: a kind the deck must
    // hold first, then its size. It stands in the free space above the deck size, clear
    // of the card rows to its left.
    const int tNeeded = mRefusedHand >= 0 ? mRefusedHand : tShort;
    if (tNeeded >= 0 || !tInRange) {
        KestrelColor::SetMixer(1.0f, 0.0f, 0.0f, tAlpha);
        if (tNeeded >= 0) {
            const Hand& rHand = mHands[tNeeded];
            mImages.rSmallFont->DrawTextArgs(cxReasonX, cxReasonY, 0, 1.0f, "The deck needs at least %i %s card%s!",
                                             rHand.mMinimum, rHand.mName, rHand.mMinimum == 1 ? "" : "s");
        } else {
            mImages.rSmallFont->DrawText(cxReasonX, cxReasonY, 0, 1.0f,
                                         tSize < mDeckMinimum ? "Not enough cards in deck!" : "Too many cards in deck!");
        }
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
    }

    if (mHelpFade > 0) {
        const float tHelp = EasingFunction::QuadraticInOut(static_cast<float>(mHelpFade), static_cast<float>(cxFadeTicks));
        BirchBitmap::DrawFullColor(KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, 0.5f * tHelp));
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha * tHelp);
        mImages.rHelpInlay->Draw(80.0f, 39.0f);
        if (mHelpHeader) mImages.rHeaderFont->DrawText(683.0f, 70.0f, cxFontCenterX, 1.0f, mHelpHeader);
        const float tLineHeight = static_cast<float>(mImages.rMainFont->GetTextHeight());
        for (int k = 0; k < cxHelpLines; k++) {
            if (mHelpLines[k]) mImages.rMainFont->DrawText(220.0f, 170.0f + tLineHeight * k, 0, 1.0f, mHelpLines[k]);
        }
    }
    KestrelColor::ClearMixer();
}
