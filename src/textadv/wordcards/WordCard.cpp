// A word card's values, its slide between places and its drawing.
#include "textadv/wordcards/WordCard.h"

#include "core/base/Common.h"
#include "core/math/EasingFunction.h"
#include "core/math/HitDetection.h"
#include "core/math/KestrelColor.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Ticks of a slide over this distance; a distance past any screen still ends.
int SlideTicksFor(float pDistance, float pStep, int pExtra)
{
    // A distance of 100 at step 25 with 5 extra ticks gives 4 + 5 = 9 ticks; a partial step counts
    // as a whole one.
    const float tSteps = std::ceil(pDistance / pStep);
    // Only NaN differs from itself. It has no int value to convert to, so such a slide lasts a
    // single tick.
    if (!(tSteps == tSteps)) return 1;
    // The cap comes before the conversion, because a float beyond the int range has no defined
    // result as an int.
    const float tClamped = std::min(tSteps, 1.0e6f);
    return std::max(1, static_cast<int>(tClamped) + pExtra);
}

// The middle piece of the nameplate: its whole texture over the rectangle.
void DrawStretched(BirchBitmap* pImage, float pLft, float pTop, float pRgt, float pBot)
{
    if (!pImage || !pImage->GetGLTextureHandle()) return;
    float tT0 = pImage->GetAtlasTop();
    float tT1 = pImage->GetAtlasBot();
    // A flipped image swaps its top and bottom texture coordinates here, so the corner order below
    // can stay the same.
    if (pImage->GetInternalFlip()) std::swap(tT0, tT1);
    const float tS0 = pImage->GetAtlasLft();
    const float tS1 = pImage->GetAtlasRgt();
    glBindTexture(GL_TEXTURE_2D, pImage->GetGLTextureHandle());
    glBegin(GL_QUADS);
    glTexCoord2f(tS0, tT0); glVertex2f(pLft, pTop);
    glTexCoord2f(tS1, tT0); glVertex2f(pRgt, pTop);
    glTexCoord2f(tS1, tT1); glVertex2f(pRgt, pBot);
    glTexCoord2f(tS0, tT1); glVertex2f(pLft, pBot);
    glEnd();
}

} // namespace

WordCard::WordCard()
{
    // The card owns this string: ResetString replaces it and the destructor releases it with free.
    // The placeholder gives the drawing something to measure before a word is set.
    mWord = InitializeString("Null");
    mDimensions.Set(0.0f, 0.0f, 1.0f, 1.0f);
}

WordCard::~WordCard()
{
    free(mWord);
}

void WordCard::DeleteThis(void* pCard)
{
    delete static_cast<WordCard*>(pCard);
}

// ---- Values ----

void WordCard::SetCardType(int pType)
{
    // Types outside the four kinds go to the nearest one: -3 becomes an action card, 9 becomes an
    // "and".
    mCardType = std::max(cxKindAction, std::min(cxKindAnd, pType));
}

void WordCard::SetEffectType(int pType)
{
    if (pType < 0) pType = 0;
    if (pType > 3) pType = 2;
    mEffectType = pType;
}

void WordCard::SetEffectSeverity(int pSeverity)
{
    mEffectSeverity = pSeverity <= 0 ? 1 : pSeverity;
    // Lowering the severity pulls the bonus down with it: bonus 3 of severity 5 becomes 2 when the
    // severity drops to 2. Raising it again does not bring the bonus back.
    mBonusSeverity = std::min(mBonusSeverity, mEffectSeverity);
}

void WordCard::SetBonusSeverity(int pBonus)
{
    // The cap is the severity held now, so the severity must be set first; on a new card, whose
    // severity is 1, a bonus of 4 would be kept as 1.
    mBonusSeverity = std::max(0, std::min(pBonus, mEffectSeverity));
}

void WordCard::SetDisplayedWord(const char* pWord)
{
    if (pWord) ResetString(mWord, pWord);
}

void WordCard::SetExpandableNameplates(BirchBitmap* pLft, BirchBitmap* pMid, BirchBitmap* pRgt)
{
    // The card only borrows these images and never frees them. The nameplate is drawn only when
    // all three are present.
    rNameplateLft = pLft;
    rNameplateMid = pMid;
    rNameplateRgt = pRgt;
}

void WordCard::SetHighlightFlag(int pFlag, BirchBitmap* pImage)
{
    mHighlightFlag = pFlag;
    rHighlightImage = pImage;
}

// ---- Place and motion ----

void WordCard::ComputeDimensions()
{
    // Growing the box from its top left corner shifts its middle, so a card is placed by its
    // centre only after this call.
    mDimensions.SetWH(mDimensions.mLft, mDimensions.mTop, cxWidth, cxHeight);
}

bool WordCard::IsPointWithin(float pX, float pY) const
{
    // With a margin of 14 the 56 wide card answers over 84 pixels, just under the 85 between the
    // closest hand places.
    return pX >= mDimensions.mLft - mHitMarginX && pX <= mDimensions.mRgt + mHitMarginX &&
           pY >= mDimensions.mTop - mHitMarginY && pY <= mDimensions.mBot + mHitMarginY;
}

void WordCard::MoveToInstantly(float pX, float pY)
{
    mDimensions.SetCenter(pX, pY);
    // A tick equal to the length means at rest, so this also cancels a slide still under way.
    mSlideTick = 1;
    mSlideLength = 1;
}

void WordCard::MoveToSlide(float pX, float pY)
{
    // The start is wherever the card stands now, so a slide redirected halfway goes on from there
    // without a jump.
    mSlideStartX = mDimensions.mXCenter;
    mSlideStartY = mDimensions.mYCenter;
    mSlideTargetX = pX;
    mSlideTargetY = pY;
    mSlideTick = 0;
    mSlideLength = SlideTicksFor(GetPlanarDistance(mSlideStartX, mSlideStartY, pX, pY), cxSlideStep, cxSlideExtraTicks);
}

void WordCard::Update()
{
    if (mSlideTick >= mSlideLength) return;
    const float tAngle = GetAngleBetween(mSlideStartX, mSlideStartY, mSlideTargetX, mSlideTargetY);
    const float tDistance = GetPlanarDistance(mSlideStartX, mSlideStartY, mSlideTargetX, mSlideTargetY);
    const float tEase = EasingFunction::QuadraticInOut(static_cast<float>(mSlideTick), static_cast<float>(mSlideLength));
    mDimensions.SetCenter(mSlideStartX + cosf(tAngle) * tDistance * tEase, mSlideStartY + sinf(tAngle) * tDistance * tEase);
    mSlideTick++;
    // The easing above last saw a tick one short of the length, such as 8 of 9, so the final
    // update sets the target exactly.
    if (mSlideTick >= mSlideLength) mDimensions.SetCenter(mSlideTargetX, mSlideTargetY);
}

// ---- Drawing ----

float WordCard::ComputeNameplateHalf(float pWordWidth)
{
    // A word 40 wide would give 20 and is raised to 30; a word 90 wide gives 45.
    return std::max(30.0f, pWordWidth / 2.0f);
}

void WordCard::Render(bool pDimmed, bool pDark, float pAlpha)
{
    RenderInternal(pDimmed, pDark, pAlpha, pAlpha);
}

void WordCard::Render(bool pDimmed, bool pDark, float pAlpha, float pWordAlpha)
{
    // A negative word alpha means "no word" to RenderInternal, so it is raised to 0 here and the
    // word is merely invisible.
    RenderInternal(pDimmed, pDark, pAlpha, std::max(0.0f, pWordAlpha));
}

void WordCard::RenderNoText(bool pDimmed, bool pDark, float pAlpha)
{
    RenderInternal(pDimmed, pDark, pAlpha, -1.0f);
}

void WordCard::RenderInternal(bool pDimmed, bool pDark, float pAlpha, float pWordAlpha)
{
    if (!rFont || !mWord) return;
    const float tBrightness = pDark ? 0.0f : (pDimmed ? 0.75f : 1.0f);
    KestrelColor::SetMixer(tBrightness, tBrightness, tBrightness, pAlpha);
    const float tCX = mDimensions.mXCenter;
    const float tCY = mDimensions.mYCenter;
    if (rBackingImage) {
        // The picture is centred by its own size, not the box's, so art larger than the card
        // overhangs evenly on both sides.
        rBackingImage->Draw(tCX - static_cast<float>(rBackingImage->GetTrueWidth()) / 2.0f,
                            tCY - static_cast<float>(rBackingImage->GetTrueHeight()) / 2.0f);
    }
    const float tWordWidth = static_cast<float>(rFont->GetTextWidth(mWord));
    if (!mIsAndOf && rNameplateLft && rNameplateMid && rNameplateRgt) {
        const float tHalf = ComputeNameplateHalf(tWordWidth);
        // With the centre at 100 and a half width of 30, the left piece starts at 68, the middle
        // runs from 72 to 124 and the right piece starts at 124.
        rNameplateLft->Draw(tCX - tHalf - 2.0f, tCY + 42.0f);
        DrawStretched(rNameplateMid, tCX - tHalf + 2.0f, tCY + 42.0f, tCX + tHalf - 6.0f, tCY + 62.0f);
        rNameplateRgt->Draw(tCX + tHalf - 6.0f, tCY + 42.0f);
    }
    if (pWordAlpha >= 0.0f) {
        KestrelColor::SetMixer(tBrightness, tBrightness, tBrightness, pWordAlpha);
        // "and" and "of" stand on the card itself, 52 pixels higher.
        const float tTop = mIsAndOf ? tCY + 39.0f - 52.0f : tCY + 39.0f;
        rFont->DrawText(tCX - tWordWidth / 2.0f, tTop, 0, 1.0f, mWord);
    }
    // The mixer is shared by later drawing, so it goes back to full white or the next picture
    // would take on this card's tint.
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, 1.0f);
}

void WordCard::RenderHighlight()
{
    if (!rHighlightImage || mHighlightFlag != 2) return;
    rHighlightImage->Draw(mDimensions.mXCenter - static_cast<float>(rHighlightImage->GetTrueWidth()) / 2.0f,
                          mDimensions.mYCenter - static_cast<float>(rHighlightImage->GetTrueHeight()) / 2.0f);
}
