// Drawing of the word-card combat: the enemy row with its bars and a death's
// flash, the sentence, the hand, the piles, the buttons, the ace card's charge, the
// player's hearts and shields with their orbits, the breakdown, the indicators,
// the closing lettering and the opening swirl. Texts are skipped without a font
// and images without their entry, so a combat missing its resources still draws.
#include "textadv/wordcards/WordCombat.h"

#include "core/base/BirchLinkedList.h"
#include "core/math/EasingFunction.h"
#include "core/math/KestrelColor.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "textadv/combat/CombatEnemyPack.h"
#include "textadv/combat/OpeningSwirl.h"
#include "textadv/wordcards/CombatEnemyAttackPack.h"
#include "textadv/wordcards/IndicatorPack.h"
#include "textadv/wordcards/PlayerUIObject.h"
#include "textadv/wordcards/SentencePack.h"
#include "textadv/wordcards/WordCard.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr float cxPi = 3.1415925f;
constexpr float cxPieStep = 0.052359f;

// Part of an image's texture, given as fractions from its top-left, over a rectangle.
void DrawPart(BirchBitmap* pImage, float pLft, float pTop, float pRgt, float pBot, float pFracLft, float pFracTop,
              float pFracRgt, float pFracBot)
{
    if (!pImage || !pImage->GetGLTextureHandle()) return;
    float tT0 = pImage->GetAtlasTop();
    float tT1 = pImage->GetAtlasBot();
    if (pImage->GetInternalFlip()) std::swap(tT0, tT1);
    const float tS0 = pImage->GetAtlasLft();
    const float tS1 = pImage->GetAtlasRgt();
    const float tSL = tS0 + (tS1 - tS0) * pFracLft;
    const float tSR = tS0 + (tS1 - tS0) * pFracRgt;
    const float tTT = tT0 + (tT1 - tT0) * pFracTop;
    const float tTB = tT0 + (tT1 - tT0) * pFracBot;
    glBindTexture(GL_TEXTURE_2D, pImage->GetGLTextureHandle());
    glBegin(GL_QUADS);
    glTexCoord2f(tSL, tTT); glVertex2f(pLft, pTop);
    glTexCoord2f(tSR, tTT); glVertex2f(pRgt, pTop);
    glTexCoord2f(tSR, tTB); glVertex2f(pRgt, pBot);
    glTexCoord2f(tSL, tTB); glVertex2f(pLft, pBot);
    glEnd();
}

void DrawAt(BirchBitmap* pImage, float pX, float pY)
{
    if (pImage) pImage->Draw(pX, pY);
}

// Drawn at the offsets stored with the image.
void DrawPlaced(BirchBitmap* pImage)
{
    if (pImage) pImage->Draw();
}

float TrueWidth(const BirchBitmap* pImage)
{
    return pImage ? static_cast<float>(pImage->GetTrueWidth()) : 0.0f;
}

float TrueHeight(const BirchBitmap* pImage)
{
    return pImage ? static_cast<float>(pImage->GetTrueHeight()) : 0.0f;
}

// Where a canvas point lands in the window under the current matrices and viewport.
void CanvasToWindow(const float* pModelview, const float* pProjection, const int* pViewport, float pX, float pY,
                    float& rWinX, float& rWinY)
{
    float tEye[4];
    float tClip[4];
    for (int i = 0; i < 4; i++) tEye[i] = pModelview[i] * pX + pModelview[4 + i] * pY + pModelview[12 + i];
    for (int i = 0; i < 4; i++) {
        tClip[i] = pProjection[i] * tEye[0] + pProjection[4 + i] * tEye[1] + pProjection[8 + i] * tEye[2] +
                   pProjection[12 + i] * tEye[3];
    }
    const float tW = tClip[3] != 0.0f ? tClip[3] : 1.0f;
    rWinX = static_cast<float>(pViewport[0]) + static_cast<float>(pViewport[2]) * (tClip[0] / tW * 0.5f + 0.5f);
    rWinY = static_cast<float>(pViewport[1]) + static_cast<float>(pViewport[3]) * (tClip[1] / tW * 0.5f + 0.5f);
}

// The canvas point that lands on the nearest whole window pixel. On a scaled window an
// image's edge between two pixels is cut to one side or the other, so repeated images
// at canvas steps that are not whole pixels show their edges in two widths; snapped,
// every copy is cut alike.
void SnapToWindowPixel(float& rX, float& rY)
{
    float tModelview[16];
    float tProjection[16];
    int tViewport[4];
    glGetFloatv(GL_MODELVIEW_MATRIX, tModelview);
    glGetFloatv(GL_PROJECTION_MATRIX, tProjection);
    glGetIntegerv(GL_VIEWPORT, tViewport);
    float tWinX = 0.0f;
    float tWinY = 0.0f;
    float tStepX = 0.0f;
    float tStepY = 0.0f;
    CanvasToWindow(tModelview, tProjection, tViewport, rX, rY, tWinX, tWinY);
    CanvasToWindow(tModelview, tProjection, tViewport, rX + 1.0f, rY + 1.0f, tStepX, tStepY);
    // Window pixels per canvas unit along each axis (the canvas is never turned).
    const float tScaleX = tStepX - tWinX;
    const float tScaleY = tStepY - tWinY;
    if (std::fabs(tScaleX) > 0.001f) rX += (std::floor(tWinX + 0.5f) - tWinX) / tScaleX;
    if (std::fabs(tScaleY) > 0.001f) rY += (std::floor(tWinY + 0.5f) - tWinY) / tScaleY;
}

// Moves the drawing by the part of the shake that keeps a box (given unshaken) whole
// on the canvas, instead of the whole shake already applied, until it goes.
class ShakeWithin
{
public:
    ShakeWithin(float pShakeX, float pShakeY, float pLft, float pTop, float pRgt, float pBot)
    {
        // A box already past an edge unshaken (a card sliding in from below) is never
        // moved further than the shake would move it.
        const float tX = std::max(std::min(0.0f, -pLft), std::min(pShakeX, std::max(0.0f, 1366.0f - pRgt)));
        const float tY = std::max(std::min(0.0f, -pTop), std::min(pShakeY, std::max(0.0f, 768.0f - pBot)));
        mX = tX - pShakeX;
        mY = tY - pShakeY;
        glTranslatef(mX, mY, 0.0f);
    }
    ~ShakeWithin() { glTranslatef(-mX, -mY, 0.0f); }
    ShakeWithin(const ShakeWithin&) = delete;
    ShakeWithin& operator=(const ShakeWithin&) = delete;

private:
    float mX = 0.0f;
    float mY = 0.0f;
};

// A white pie of the fraction: a first fan up to half, a second from half on.
void DrawPie(float pX, float pY, float pRadius, float pFraction, float pAlpha)
{
    glDisable(GL_TEXTURE_2D);
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);
    const float tFirstEnd = 2.0f * cxPi * std::min(pFraction, 0.5f);
    glBegin(GL_TRIANGLE_FAN);
    glVertex2f(pX, pY);
    for (float tAngle = 0.0f; tAngle <= tFirstEnd; tAngle += cxPieStep) {
        glVertex2f(pX + cosf(tAngle) * pRadius, pY + sinf(tAngle) * pRadius);
    }
    glVertex2f(pX + cosf(tFirstEnd) * pRadius, pY + sinf(tFirstEnd) * pRadius);
    glEnd();
    if (pFraction > 0.5f) {
        const float tSecondEnd = 2.0f * cxPi * std::min(pFraction, 1.0f);
        glBegin(GL_TRIANGLE_FAN);
        glVertex2f(pX, pY);
        for (float tAngle = cxPi; tAngle <= tSecondEnd; tAngle += cxPieStep) {
            glVertex2f(pX + cosf(tAngle) * pRadius, pY + sinf(tAngle) * pRadius);
        }
        glVertex2f(pX + cosf(tSecondEnd) * pRadius, pY + sinf(tSecondEnd) * pRadius);
        glEnd();
    }
    glEnable(GL_TEXTURE_2D);
}

// The round a pie fills: a dark disc under it and a light ring round its edge, so a
// pie just begun still reads as a clock rather than a loose white wedge.
void DrawPieTrack(float pX, float pY, float pRadius, float pAlpha, bool pRing)
{
    glDisable(GL_TEXTURE_2D);
    const int cxSteps = 120;
    if (!pRing) {
        KestrelColor::SetMixer(0.1f, 0.1f, 0.12f, 0.85f * pAlpha);
        glBegin(GL_TRIANGLE_FAN);
        glVertex2f(pX, pY);
        for (int i = 0; i <= cxSteps; i++) {
            const float tAngle = 2.0f * cxPi * static_cast<float>(i) / static_cast<float>(cxSteps);
            glVertex2f(pX + cosf(tAngle) * pRadius, pY + sinf(tAngle) * pRadius);
        }
        glEnd();
    } else {
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);
        glLineWidth(2.0f);
        glBegin(GL_LINE_LOOP);
        for (int i = 0; i < cxSteps; i++) {
            const float tAngle = 2.0f * cxPi * static_cast<float>(i) / static_cast<float>(cxSteps);
            glVertex2f(pX + cosf(tAngle) * (pRadius - 1.0f), pY + sinf(tAngle) * (pRadius - 1.0f));
        }
        glEnd();
        glLineWidth(1.0f);
    }
    glEnable(GL_TEXTURE_2D);
}

// A steady light-blue frame round a card's face in the sentence, drawn under the card so
// that its foot runs behind the nameplate, clear of the divider below: the word chosen
// for taking back or swapping.
void DrawChosenFrame(const TwoDimensionReal& pCard, float pAlpha)
{
    const float cxThick = 3.0f;
    const float tLft = pCard.mXCenter - 33.0f;
    const float tRgt = pCard.mXCenter + 33.0f;
    const float tTop = pCard.mYCenter - 48.0f;
    const float tBot = pCard.mYCenter + 47.0f;
    glDisable(GL_TEXTURE_2D);
    KestrelColor::SetMixer(0.45f, 0.85f, 1.0f, pAlpha);
    glBegin(GL_QUADS);
    const float tBars[4][4] = { { tLft, tTop, tRgt, tTop + cxThick },
                                { tLft, tBot - cxThick, tRgt, tBot },
                                { tLft, tTop, tLft + cxThick, tBot },
                                { tRgt - cxThick, tTop, tRgt, tBot } };
    for (const auto& rBar : tBars) {
        glVertex2f(rBar[0], rBar[1]);
        glVertex2f(rBar[2], rBar[1]);
        glVertex2f(rBar[2], rBar[3]);
        glVertex2f(rBar[0], rBar[3]);
    }
    glEnd();
    glEnable(GL_TEXTURE_2D);
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);
}

// Light text with a dark rim all round, readable over the map's pane and the fight's shade.
void DrawRimmedText(BirchFont* pFont, float pX, float pY, int pFlags, const char* pText, float pAlpha)
{
    if (!pFont) return;
    IndicatorPack::DrawRim(pFont, pX, pY, pFlags, 1.0f, pText, pAlpha);
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);
    pFont->DrawText(pX, pY, pFlags, 1.0f, pText);
}

// The name of a part of the fight (the potion, the pile, the shields, a charge bar),
// a quieter grey than the numbers and words the player reads in play.
void DrawPartName(BirchFont* pFont, float pX, float pY, int pFlags, const char* pText, float pAlpha)
{
    if (!pFont) return;
    IndicatorPack::DrawRim(pFont, pX, pY, pFlags, 1.0f, pText, pAlpha);
    KestrelColor::SetMixer(0.78f, 0.78f, 0.78f, pAlpha);
    pFont->DrawText(pX, pY, pFlags, 1.0f, pText);
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);
}

} // namespace

// The breakdown's first line stands 10 pixels below the text level's options button
// (6, 4, 42 x 42), which stays in the frame under the fight; its lines keep their
// 10-pixel margin on the left.
constexpr float cxBreakdownTop = 56.0f;
// The ace's recharge label stands just above its pie (centre 718, radius 32).
constexpr float cxRechargeLabelTop = 662.0f;
// The ace's name stands over its gold frame's top (651), charged or not, above the
// recharge label.
constexpr float cxAceNameFoot = 649.0f;

// The shuffle label's top: just above the shuffle pie (centre 593, radius 64).
static float ShuffleLabelTop(float pTextHeight)
{
    return 593.0f - 64.0f - 6.0f - pTextHeight;
}

float WordCombat::ComputeBreakdownEase(int pLine, int pBreakdownTick)
{
    const int tTick = pBreakdownTick - 15 * pLine;
    if (tTick <= 0) return 0.0f;
    return EasingFunction::QuadraticInOut(static_cast<float>(std::min(tTick, 10)), 10.0f);
}

float WordCombat::ComputeBreakdownX(int pLine, int pBreakdownTick)
{
    // A line slid in from beyond the canvas edge would show cut fragments on the way:
    // it fades in over a short slide that ends at x 10.
    return 10.0f + 20.0f * (1.0f - ComputeBreakdownEase(pLine, pBreakdownTick));
}

int WordCombat::CountClosingLetters(int pPhaseTicks, int pLength)
{
    // Letter k shows once the phase ticks / 35 reach 0.3 + 0.08 k; counted in whole
    // hundredths so no letter comes a tick early or late by rounding.
    int tLetters = 0;
    while (tLetters < pLength && static_cast<long long>(pPhaseTicks) * 100 >= 1050 + 280 * static_cast<long long>(tLetters)) {
        tLetters++;
    }
    return tLetters;
}

float WordCombat::GetClosingFade() const
{
    // Both endings keep the dark backdrop while their word is spelled out, and fade it
    // with the word: the white letters are never left over the light panes.
    // They stand and fade as the duel's do.
    if (mPhase == cxPhaseVictory || mPhase == cxPhaseDefeat) return ClosingTitle::Alpha(mPhaseTicks);
    return 1.0f;
}

float WordCombat::GetSceneAlpha() const
{
    if (mPhase == cxPhaseOpening) return 0.0f;
    const float tFade = std::min(1.0f, static_cast<float>(mPlayTicks) / static_cast<float>(cxFadeInTicks));
    return tFade * GetClosingFade();
}

void WordCombat::Render()
{
    if (mPhase == cxPhaseOpening) {
        RenderOpening();
        return;
    }

    // 1-3: the closing fade and the fade-in.
    // Opaque while the fight is on: the level's map, log and lists must not show among
    // the cards. The closing fade lets the level come back.
    BirchBitmap::DrawFullColor(KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, GetClosingFade()));
    const float tAlpha = GetSceneAlpha();
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);

    // 4: the enemy row stays still while the rest shakes. It fades out with the rest:
    // a foe left whole over the level coming back would stand on the light panes.
    RenderEnemies(tAlpha);

    // 5-6.
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
    glTranslatef(mShakeX, mShakeY, 0.0f);
    DrawPlaced(mResources.rStaticWordDivider);

    // 7: the hand, highlights first.
    for (BirchLinkedListEntry* rEntry = mHand->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        static_cast<WordCard*>(rEntry->rData)->RenderHighlight();
    }
    for (BirchLinkedListEntry* rEntry = mHand->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        WordCard* rCard = static_cast<WordCard*>(rEntry->rData);
        // A card with no place in the sentence is faded, its word only dimmed: faded
        // too, the light word on a connector's grey face could not be read.
        const bool tBlocked = rCard->GetHighlightFlag() == 0 || rCard->GetHighlightFlag() == 1;
        rCard->Render(tBlocked, false, tBlocked ? tAlpha * 0.5f : tAlpha, tAlpha);
    }
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);

    // 8: the Act button and what acting would give.
    if (WordCard* rAction = rSentence[cxActionSlot]) {
        const TwoDimensionReal& rAct = GetActButton();
        DrawAt(mResources.rBtnAct, rAct.mLft, rAct.mTop);
        // In the larger face, its foot still above the rim the button stands on.
        BirchFont* rFont = mResources.rHeaderFont ? mResources.rHeaderFont : mResources.rCardsFont;
        if (mPreviewedPower >= 1 && rFont) {
            char tPreview[64];
            const bool tAttack = rAction->GetEffectType() == WordCard::cxEffectAttack;
            snprintf(tPreview, sizeof(tPreview), tAttack ? "Damage: %i" : "Shields: %i", mPreviewedPower);
            DrawRimmedText(rFont, rAct.mXCenter, rAct.mTop - 34.0f, 8, tPreview, tAlpha);
        }
    }

    // 9: the ace card, or its charge. The ace's corner shakes only as far as keeps its
    // frame, its pie with its label and the ace's nameplate whole on the canvas.
    if (mAceCard) {
        const TwoDimensionReal tCard = mAceCard->GetDimensions();
        const BirchFont* rFont = mResources.rCardsFont;
        const float tWord = rFont ? static_cast<float>(rFont->GetTextWidth(mAceCard->GetDisplayString())) : 0.0f;
        const float tHalf = std::max(30.0f, tWord / 2.0f) + 2.0f;
        float tLft = std::min(tCard.mLft, tCard.mXCenter - tHalf);
        float tTop = std::min(tCard.mTop, rFont ? cxAceNameFoot - static_cast<float>(rFont->GetTextHeight()) : tCard.mTop);
        float tRgt = std::max(tCard.mRgt, tCard.mXCenter + tHalf);
        float tBot = tCard.mYCenter + 62.0f;
        if (mAceCharge >= cxAceCharged && mResources.rBtnAce) {
            const BirchBitmap* rFrame = mResources.rBtnAce;
            tLft = std::min(tLft, static_cast<float>(rFrame->GetXOffset()));
            tTop = std::min(tTop, static_cast<float>(rFrame->GetYOffset()));
            tRgt = std::max(tRgt, static_cast<float>(rFrame->GetXOffset() + rFrame->GetWidth()));
            tBot = std::max(tBot, static_cast<float>(rFrame->GetYOffset() + rFrame->GetHeight()));
        } else if (mAceCharge < cxAceCharged) {
            tLft = std::min(tLft, 95.0f - 60.0f);
            tTop = std::min(tTop, cxRechargeLabelTop);
            tRgt = std::max(tRgt, 95.0f + 60.0f);
            tBot = std::max(tBot, 718.0f + 32.0f);
        }
        const ShakeWithin tShake(mShakeX, mShakeY, tLft, tTop, tRgt, tBot);
        RenderAce(tAlpha);
    }

    // 10: the shuffle hint fades in and swells around the button while the pile runs
    // low. It stays upright and never smaller than its own size, so its frame goes
    // round the button and never across the button's word.
    if (mHintLevel > 0 && mResources.rBtnShuffleHighlight) {
        const TwoDimensionReal& rShuffle = GetShuffleButton();
        BirchBitmap* rHint = mResources.rBtnShuffleHighlight;
        const float tLevel = static_cast<float>(mHintLevel) / static_cast<float>(cxHintMax);
        const float tScale = ComputeShuffleHintScale();
        float tLft, tTop, tRgt, tBot;
        ComputeRightButtonsBox(tLft, tTop, tRgt, tBot);
        const ShakeWithin tShake(mShakeX, mShakeY, tLft, tTop, tRgt, tBot);
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha * tLevel);
        glPushMatrix();
        glTranslatef(rShuffle.mXCenter, rShuffle.mYCenter, 0.0f);
        glScalef(tScale, tScale, 1.0f);
        rHint->Draw(-TrueWidth(rHint) / 2.0f, -TrueHeight(rHint) / 2.0f);
        glPopMatrix();
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
    }

    // 11-12.
    RenderButtons(tAlpha);
    // The chosen word stays in full sight in a steady frame: a blink to black would hide
    // it half the time, as if it had already left the sentence.
    for (int i = 0; i < cxSlots; i++) {
        if (!rSentence[i]) continue;
        if (mClickState == cxClickChosen && i == mChosenSlot) DrawChosenFrame(rSentence[i]->GetDimensions(), tAlpha);
        rSentence[i]->Render(false, false, tAlpha);
    }
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);

    // 13-14.
    RenderBreakdown(tAlpha);
    RenderUIObjects(tAlpha);

    // 15-16: the draw pile face down, and cards flying off to the discard pile. The
    // pile's cards overlap but for a strip each, which would cut the words printed on
    // their faces into fragments: they show the plain back, and no nameplate.
    if (BirchBitmap* rBack = mResources.rCardJoker) {
        KestrelColor::SetMixer(0.75f, 0.75f, 0.75f, tAlpha);
        for (BirchLinkedListEntry* rEntry = mDrawPile->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const TwoDimensionReal tCard = static_cast<WordCard*>(rEntry->rData)->GetDimensions();
            // Each back starts on a whole window pixel, so every edge line of the
            // stack shows as wide and as light as the others on any window size.
            float tLft = tCard.mXCenter - TrueWidth(rBack) / 2.0f;
            float tTop = tCard.mYCenter - TrueHeight(rBack) / 2.0f;
            SnapToWindowPixel(tLft, tTop);
            rBack->Draw(tLft, tTop);
        }
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
        // How many cards are left to draw, on the pile's top card.
        const WordCard* rTop = static_cast<const WordCard*>(mDrawPile->GetTail());
        if (rTop && mResources.rCardsFont) {
            char tCount[16];
            snprintf(tCount, sizeof(tCount), "%i", mDrawPile->GetListSize());
            const TwoDimensionReal tCard = rTop->GetDimensions();
            const float tHeight = static_cast<float>(mResources.rCardsFont->GetTextHeight());
            DrawRimmedText(mResources.rCardsFont, tCard.mXCenter, tCard.mYCenter - tHeight / 2.0f, 8, tCount, tAlpha);
            KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
        }
        // The pile's name over its right end, which the hand's last place never reaches.
        const WordCard* rFirst = static_cast<const WordCard*>(mDrawPile->GetHead());
        if (rFirst && mResources.rCardsFont) {
            const TwoDimensionReal tCard = rFirst->GetDimensions();
            const float tTop = tCard.mYCenter - TrueHeight(rBack) / 2.0f;
            DrawPartName(mResources.rCardsFont, tCard.mXCenter + TrueWidth(rBack) / 2.0f,
                         tTop - 2.0f - static_cast<float>(mResources.rCardsFont->GetTextHeight()), 32, cxPileName, tAlpha);
        }
    }
    for (BirchLinkedListEntry* rEntry = mDiscardPile->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        WordCard* rCard = static_cast<WordCard*>(rEntry->rData);
        if (rCard->IsMoving()) rCard->Render(true, false, tAlpha);
    }
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);

    // 17: shuffling.
    if (mIsShuffling) {
        const float tShuffled = static_cast<float>(mShuffleTick) / static_cast<float>(std::max(1, mShuffleLength));
        // Over a dark round with a light rim, as the ace's charge is: a loose white
        // wedge over the empty hand would not read as the shuffle's progress.
        DrawPieTrack(683.0f, 593.0f, 64.0f, tAlpha, false);
        DrawPie(683.0f, 593.0f, 64.0f, tShuffled, tAlpha);
        DrawPieTrack(683.0f, 593.0f, 64.0f, tAlpha, true);
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
        // The word stands clear above the pie, which would otherwise paint over it.
        if (BirchFont* rFont = mResources.rHeaderFont) {
            DrawRimmedText(rFont, 683.0f, ShuffleLabelTop(static_cast<float>(rFont->GetTextHeight())), 8, "Shuffling!",
                           tAlpha);
        }
    }

    // 18-19.
    for (BirchLinkedListEntry* rEntry = mIndicators->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        IndicatorPack* rIndicator = static_cast<IndicatorPack*>(rEntry->rData);
        // An amount given while the first wisp dies waits for the row to close up
        // without it, beside the next wisp's bar.
        bool tHidden = false;
        for (BirchLinkedListEntry* rFoe = mEnemyDying && rIndicator->rOwner ? mEnemies->GetHeadEntry() : nullptr; rFoe;
             rFoe = rFoe->rNext) {
            if (rFoe->rData != rIndicator->rOwner) continue;
            tHidden = rFoe != mEnemies->GetHeadEntry();
            break;
        }
        if (tHidden) continue;
        rIndicator->Render();
    }
    glTranslatef(-mShakeX, -mShakeY, 0.0f);
    KestrelColor::ClearMixer();
    RenderOutOverlays();
    KestrelColor::ClearMixer();
}

void WordCombat::RenderAce(float pAlpha)
{
    // A charged ace with no place to go is greyed with its frame, as the hand's cards are.
    const bool tBlocked = mAceCard && mAceCharge >= cxAceCharged && !CanPlaceAce();
    if (mAceCard && mAceCharge >= cxAceCharged) {
        if (tBlocked) KestrelColor::SetMixer(0.75f, 0.75f, 0.75f, pAlpha * 0.5f);
        DrawPlaced(mResources.rBtnAce);
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);
    } else if (mAceCard) {
        DrawPieTrack(95.0f, 718.0f, 32.0f, pAlpha, false);
        DrawPie(95.0f, 718.0f, 32.0f, static_cast<float>(mAceCharge) / static_cast<float>(cxAceCharged), pAlpha);
        DrawPieTrack(95.0f, 718.0f, 32.0f, pAlpha, true);
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);
        // The pie alone reads as a stray shape: it says what it counts while the ace,
        // out of the sentence, charges, and where the ace is while it stands in the
        // sentence. A fight without an ace has no round at all.
        bool tInSentence = false;
        for (int i = 0; i < cxSlots; i++) tInSentence = tInSentence || rSentence[i] == mAceCard;
        DrawRimmedText(mResources.rCardsFont, 95.0f, cxRechargeLabelTop, 8, tInSentence ? "Ace in play" : "Recharging",
                       pAlpha);
    }
    if (mAceCard && mResources.rCardsFont) {
        DrawPartName(mResources.rCardsFont, 95.0f, cxAceNameFoot - static_cast<float>(mResources.rCardsFont->GetTextHeight()),
                     8, cxAceName, pAlpha);
    }
    if (mAceCard) {
        mAceCard->Render(tBlocked, false, tBlocked ? pAlpha * 0.5f : pAlpha, pAlpha);
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);
    }
}

// The dark margin the right-hand buttons and their hint keep from the canvas' edges: a
// frame flush with the edge reads as cut.
constexpr float cxEdgeMargin = 2.0f;

// The hint swells with its level, but only as far as its frame stays on the canvas
// round the shuffle button, which stands close to the canvas' corner.
float WordCombat::ComputeShuffleHintScale() const
{
    const BirchBitmap* rHint = mResources.rBtnShuffleHighlight;
    const float tWanted = 1.0f + 0.15f * static_cast<float>(mHintLevel) / static_cast<float>(cxHintMax);
    if (!rHint || TrueWidth(rHint) <= 0.0f || TrueHeight(rHint) <= 0.0f) return tWanted;
    const TwoDimensionReal& rShuffle = GetShuffleButton();
    const float tRoom = std::min((1366.0f - cxEdgeMargin - rShuffle.mXCenter) / (TrueWidth(rHint) / 2.0f),
                                 (768.0f - cxEdgeMargin - rShuffle.mYCenter) / (TrueHeight(rHint) / 2.0f));
    return std::max(1.0f, std::min(tWanted, tRoom));
}

// The Draw and Shuffle buttons and the hint round the latter shake as one, only as far
// as keeps all of them whole on the canvas.
void WordCombat::ComputeRightButtonsBox(float& rLft, float& rTop, float& rRgt, float& rBot) const
{
    const TwoDimensionReal& rDraw = GetDrawButton();
    const TwoDimensionReal& rShuffle = GetShuffleButton();
    rLft = std::min(rDraw.mLft, rShuffle.mLft);
    rTop = std::min(rDraw.mTop, rShuffle.mTop);
    rRgt = std::max(rDraw.mRgt, rShuffle.mRgt);
    rBot = std::max(rDraw.mBot, rShuffle.mBot);
    for (const BirchBitmap* rButton : { mResources.rBtnDraw, mResources.rBtnShuffle }) {
        if (!rButton) continue;
        rLft = std::min(rLft, static_cast<float>(rButton->GetXOffset()));
        rTop = std::min(rTop, static_cast<float>(rButton->GetYOffset()));
        rRgt = std::max(rRgt, static_cast<float>(rButton->GetXOffset() + rButton->GetWidth()));
        rBot = std::max(rBot, static_cast<float>(rButton->GetYOffset() + rButton->GetHeight()));
    }
    if (mHintLevel > 0 && mResources.rBtnShuffleHighlight) {
        const float tScale = ComputeShuffleHintScale();
        const float tHalfW = TrueWidth(mResources.rBtnShuffleHighlight) * tScale / 2.0f;
        const float tHalfH = TrueHeight(mResources.rBtnShuffleHighlight) * tScale / 2.0f;
        rLft = std::min(rLft, rShuffle.mXCenter - tHalfW);
        rTop = std::min(rTop, rShuffle.mYCenter - tHalfH);
        rRgt = std::max(rRgt, rShuffle.mXCenter + tHalfW);
        rBot = std::max(rBot, rShuffle.mYCenter + tHalfH);
    }
    rRgt += cxEdgeMargin;
    rBot += cxEdgeMargin;
}

void WordCombat::RenderButtons(float pAlpha)
{
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);
    float tBoxLft, tBoxTop, tBoxRgt, tBoxBot;
    ComputeRightButtonsBox(tBoxLft, tBoxTop, tBoxRgt, tBoxBot);
    if (mIsTurnMode) {
        if (mDrawPile->GetListSize() > 0 && mHand->GetListSize() < mMaxHandSize) {
            {
                const ShakeWithin tShake(mShakeX, mShakeY, tBoxLft, tBoxTop, tBoxRgt, tBoxBot);
                DrawPlaced(mResources.rBtnDraw);
            }
            if (mFreeDraws > 0 && mResources.rCardsFont) {
                // Flush with the button's right edge, which stands close to the canvas'
                // own: the line shakes only as far as keeps its last letter on the canvas.
                const TwoDimensionReal& rDraw = GetDrawButton();
                char tText[48];
                snprintf(tText, sizeof(tText), "Free Draws: %i", mFreeDraws);
                const float tTop = rDraw.mTop - 25.0f;
                const float tWidth = static_cast<float>(mResources.rCardsFont->GetTextWidth(tText));
                const ShakeWithin tShake(mShakeX, mShakeY, rDraw.mRgt - tWidth, tTop, rDraw.mRgt + 2.0f,
                                         tTop + static_cast<float>(mResources.rCardsFont->GetTextHeight()));
                mResources.rCardsFont->DrawText(rDraw.mRgt, tTop, 32, 1.0f, tText);
            }
        } else if (mHand->GetListSize() >= mMaxHandSize && mResources.rCardsFont) {
            // The button gone without a word reads as a fault: its place says why.
            const TwoDimensionReal& rDraw = GetDrawButton();
            const float tHeight = static_cast<float>(mResources.rCardsFont->GetTextHeight());
            DrawRimmedText(mResources.rCardsFont, rDraw.mXCenter, rDraw.mYCenter - tHeight / 2.0f, 8, "Hand full",
                           pAlpha);
            KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);
        }
    }
    {
        const ShakeWithin tShake(mShakeX, mShakeY, tBoxLft, tBoxTop, tBoxRgt, tBoxBot);
        DrawPlaced(mResources.rBtnShuffle);
    }
    DrawPlaced(mResources.rBtnSurrender);
    if (mPotions > 0) {
        DrawPlaced(mResources.rBtnPotion);
        if (mResources.rCardsFont) {
            KestrelColor::SetMixer(0.4f, 0.8f, 1.0f, pAlpha);
            mResources.rCardsFont->DrawTextArgs(205.0f, 720.0f, 24, 1.0f, "%i", mPotions);
            const TwoDimensionReal& rPotion = GetPotionButton();
            DrawPartName(mResources.rCardsFont, rPotion.mXCenter,
                         rPotion.mTop - 2.0f - static_cast<float>(mResources.rCardsFont->GetTextHeight()), 8, cxPotionName,
                         pAlpha);
        }
    }
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);
}

void WordCombat::RenderBreakdown(float pAlpha)
{
    BirchFont* rFont = mResources.rCardsFont;
    int tLine = 0;
    for (BirchLinkedListEntry* rEntry = mBreakdown->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, tLine++) {
        const SentencePack* rPack = static_cast<const SentencePack*>(rEntry->rData);
        const float tShown = ComputeBreakdownEase(tLine, mBreakdownTick);
        if (tShown <= 0.0f) continue;
        const float tX = ComputeBreakdownX(tLine, mBreakdownTick);
        const float tY = cxBreakdownTop + 20.0f * static_cast<float>(tLine);
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha * tShown);
        if (rPack->rIcon) {
            // A light edge round each swatch: death's dark grey would vanish on black.
            const float tW = TrueWidth(rPack->rIcon) * 0.2f;
            const float tH = TrueHeight(rPack->rIcon) * 0.2f;
            BirchBitmap::DrawRectFill(tX - 1.0f, tY - 1.0f, tX + tW + 1.0f, tY + tH + 1.0f,
                                      KestrelColor::MapRGBAF(0.7f, 0.7f, 0.7f, pAlpha * tShown));
            KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha * tShown);
            rPack->rIcon->DrawScaled(tX, tY, 0.2f, 0.2f);
        }
        if (rFont) rFont->DrawText(tX + 30.0f, tY, 0, 1.0f, rPack->mText);
    }
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);
}

void WordCombat::RenderEnemies(float pAlpha)
{
    const int tCount = mEnemies->GetListSize();
    int tPlace = 0;
    for (BirchLinkedListEntry* rEntry = mEnemies->GetHeadEntry(); rEntry && tPlace < cxMaxEnemyRow;
         rEntry = rEntry->rNext, tPlace++) {
        const CombatEnemyPack* rEnemy = static_cast<const CombatEnemyPack*>(rEntry->rData);
        BirchBitmap* rImage = rEnemy->rImage;
        if (!rImage) continue;
        const float tX = GetEnemyX(tCount, tPlace);
        const float tLft = tX - TrueWidth(rImage) / 2.0f;
        const float tTop = cxEnemyRowY - TrueHeight(rImage) / 2.0f;

        // 1: the first enemy's death.
        if (tPlace == 0 && mEnemyDying && mDeathCountdown > 0) {
            RenderDyingEnemy(rImage, tLft, tTop);
            KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);
        }

        // 2: the hit-point bar; a beaten enemy's bar fades out with it.
        const bool tDying = tPlace == 0 && mEnemyDying;
        if (tDying) {
            const float tLeft = std::max(0.0f, static_cast<float>(mDeathCountdown)) / static_cast<float>(cxDeathTicks);
            KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha * tLeft);
        }
        if (rEnemy->mHPMax > 0) {
            const float tBarX = tLft - TrueWidth(mResources.rHealthBarFrame) / 2.0f + 188.0f;
            DrawAt(mResources.rHealthBarFrame, tBarX, 15.0f);
            if (BirchBitmap* rFill = mResources.rHealthBarFill) {
                const float tShown = std::max(0.0f, std::min(1.0f, rEnemy->mBarShown));
                DrawPart(rFill, tBarX + 3.0f, 18.0f, tBarX + 3.0f + TrueWidth(rFill) * tShown, 18.0f + TrueHeight(rFill),
                         0.0f, 0.0f, tShown, 1.0f);
            }
            // Under the bar: a face as tall as the cards' words drawn above it would run
            // into the frame and hide its lower half.
            if (mResources.rCardsFont) {
                const float tNumbersTop = 15.0f + TrueHeight(mResources.rHealthBarFrame) + 2.0f;
                mResources.rCardsFont->DrawTextArgs(tBarX + 80.0f, tNumbersTop, 8, 1.0f, "%i/%i", rEnemy->mHP,
                                                    rEnemy->mHPMax);
                // The enemy's name on the line under its numbers, clear of the charge bar.
                if (rEnemy->mName[0]) {
                    const float tNameTop = tNumbersTop + static_cast<float>(mResources.rCardsFont->GetTextHeight()) + 2.0f;
                    mResources.rCardsFont->DrawText(tBarX + 80.0f, tNameTop, 8, 1.0f, rEnemy->mName);
                }
            }
        }
        if (tDying) KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);

        // 3: a hurt enemy blinks; a striking one flashes dark twice before the blow.
        if (rEnemy->mHurtTimer != 0 && rEnemy->mHurtTimer % 10 < 5) continue;
        bool tDark = false;
        if (rEnemy->mWindUpLeft <= 0) {
            const float tStrike = static_cast<float>(rEnemy->mStrikeTick - (rEnemy->mStrikeLength - cxStrikeTicks)) /
                                  static_cast<float>(cxStrikeTicks);
            tDark = (tStrike >= 0.2f && tStrike <= 0.4f) || (tStrike >= 0.6f && tStrike <= 0.8f);
        }
        if (tDark) KestrelColor::cxBlack.SetAsMixerAlpha(pAlpha);
        rImage->Draw(tLft, tTop);
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);
        const float tBarLft = GetChargeBarLeft(tCount, tPlace, rImage);
        DrawAt(mResources.rAttackBarFrame, tBarLft, 60.0f);
        DrawPartName(mResources.rCardsFont, tBarLft - 6.0f, 60.0f + TrueHeight(mResources.rAttackBarFrame) / 2.0f, 32 | 16,
                     cxChargeName, pAlpha);
        BirchBitmap* rFill = mResources.rAttackBarFill;
        const float tProgress = std::max(0.0f, std::min(1.0f, rEnemy->mAttackProgress));
        if (rFill && tProgress > 0.0f) {
            // The bar fills upwards as the attack winds up.
            const float tHeight = TrueHeight(rFill);
            DrawPart(rFill, tBarLft + 3.0f, 63.0f + tHeight - tHeight * tProgress, tBarLft + 3.0f + TrueWidth(rFill),
                     63.0f + tHeight, 0.0f, 1.0f - tProgress, 1.0f, 1.0f);
        }
        // A blow that will go through the player's shields says so under the bar while it
        // gathers.
        const CombatEnemyAttackPack* rChosen =
            rEnemy->mSentenceAttacks && rEnemy->mChosenAttack >= 0
                ? static_cast<const CombatEnemyAttackPack*>(rEnemy->mSentenceAttacks->GetElementBySlot(rEnemy->mChosenAttack))
                : nullptr;
        if (rChosen && rChosen->mIsPiercing && mResources.rCardsFont && mResources.rAttackBarFrame) {
            // Centred under the bar, but never past the fight's pane.
            const char* cxPierces = "Pierces shields!";
            const float tHalf = static_cast<float>(mResources.rCardsFont->GetTextWidth(cxPierces)) / 2.0f;
            const float tX = std::min(tBarLft + TrueWidth(mResources.rAttackBarFrame) / 2.0f, GetFightPane().mRgt - 4.0f - tHalf);
            DrawRimmedText(mResources.rCardsFont, tX, 60.0f + TrueHeight(mResources.rAttackBarFrame) + 4.0f, 8, cxPierces,
                           pAlpha);
            KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);
        }
    }
}

void WordCombat::RenderDyingEnemy(BirchBitmap* pImage, float pLft, float pTop)
{
    if (mDeathCountdown <= 20) return;
    const float tCountdown = static_cast<float>(mDeathCountdown);
    // The image's own pixels go into the stencil, then white or black fills them.
    glEnable(GL_STENCIL_TEST);
    glClear(GL_STENCIL_BUFFER_BIT);
    glStencilFunc(GL_ALWAYS, 5, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glStencilMask(0xFF);
    const bool tShowImage = mDeathCountdown > 30;
    if (!tShowImage) glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    pImage->Draw(pLft, pTop);
    glDisable(GL_ALPHA_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    glStencilFunc(GL_EQUAL, 5, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glDisable(GL_TEXTURE_2D);
    if (tShowImage) {
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, 1.0f - EasingFunction::QuadraticOut(tCountdown - 30.0f, 10.0f));
    } else {
        KestrelColor::SetMixer(0.0f, 0.0f, 0.0f, EasingFunction::QuadraticInOut(tCountdown - 20.0f, 10.0f));
    }
    const float tRgt = pLft + TrueWidth(pImage);
    const float tBot = pTop + TrueHeight(pImage);
    glBegin(GL_QUADS);
    glVertex2f(pLft, pTop);
    glVertex2f(tRgt, pTop);
    glVertex2f(tRgt, tBot);
    glVertex2f(pLft, tBot);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_STENCIL_TEST);
    KestrelColor::ClearMixer();
}

void WordCombat::RenderUIObjects(float pAlpha)
{
    BirchBitmap* rShield = mResources.rBarShield;
    BirchBitmap* rOrbit = mResources.rBarShieldOrbit;
    BirchBitmap* rHeart = mResources.rBarHeart;
    const float tShieldW = TrueWidth(rShield);
    const float tShieldH = TrueHeight(rShield);

    // 1: lost tokens.
    for (BirchLinkedListEntry* rEntry = mFallingTokens->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const PlayerUIObject* rToken = static_cast<const PlayerUIObject*>(rEntry->rData);
        if (rToken->rImage) {
            rToken->rImage->Draw(rToken->mX - TrueWidth(rToken->rImage) / 2.0f, rToken->mY - TrueHeight(rToken->rImage) / 2.0f);
        }
    }

    // 2-3: shields, and the orbits of their elements; death has none.
    for (BirchLinkedListEntry* rEntry = mShields->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const PlayerUIObject* rToken = static_cast<const PlayerUIObject*>(rEntry->rData);
        DrawAt(rShield, rToken->mX - tShieldW / 2.0f, rToken->mY - tShieldH / 2.0f);
    }
    // The marks circle within each shield's own room in the row.
    const float tOrbitW = TrueWidth(rOrbit);
    const float tOrbitH = TrueHeight(rOrbit);
    const float tRadius = std::max(0.0f, cxShieldSpacing / 2.0f - std::max(tOrbitW, tOrbitH) / 2.0f - 1.0f);
    // The row's name before its first shield, level with it and just clear of the shield
    // and of the marks that circle it.
    if (const PlayerUIObject* rFirst = static_cast<const PlayerUIObject*>(mShields->GetHead())) {
        float tLft = rFirst->mX;
        for (BirchLinkedListEntry* rEntry = mShields->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            tLft = std::min(tLft, static_cast<const PlayerUIObject*>(rEntry->rData)->mX);
        }
        const float tReach = std::max(tShieldW / 2.0f, rOrbit ? tRadius + std::max(tOrbitW, tOrbitH) / 2.0f : 0.0f);
        DrawPartName(mResources.rCardsFont, tLft - tReach - 6.0f, rFirst->mY, 32 | 16, cxShieldsName, pAlpha);
    }
    if (rOrbit) {
        for (BirchLinkedListEntry* rEntry = mShields->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const PlayerUIObject* rToken = static_cast<const PlayerUIObject*>(rEntry->rData);
            // The marks circle within the shield's own room in the row, spread evenly
            // round it: on a wider circle they would cross the next shield and the
            // hand's frames above, and bunched they would hide one another.
            float tAngle = 0.261795f + 0.034906f * static_cast<float>(rToken->mAge);
            for (int tIndex = 1; tIndex <= 5; tIndex++) {
                if (!(rToken->mElements & (1 << (tIndex - 1)))) continue;
                mElementColors[tIndex].SetAsMixerAlpha(pAlpha);
                rOrbit->Draw(rToken->mX - tShieldW / 2.0f + (tShieldW - tOrbitW) / 2.0f + cosf(tAngle) * tRadius,
                             rToken->mY - tShieldH / 2.0f + (tShieldH - tOrbitH) / 2.0f + sinf(tAngle) * tRadius);
                tAngle += 2.0f * cxPi / 5.0f;
            }
        }
    }

    // 4: hearts; the last is half a heart while the hit points are odd.
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);
    if (!rHeart) return;
    const bool tIsOdd = (mPlayerHP % 2) != 0;
    for (BirchLinkedListEntry* rEntry = mHearts->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const PlayerUIObject* rToken = static_cast<const PlayerUIObject*>(rEntry->rData);
        const float tLft = rToken->mX - tShieldW / 2.0f;
        const float tTop = rToken->mY - tShieldH / 2.0f;
        if (!rEntry->rNext && tIsOdd) {
            DrawPart(rHeart, tLft, tTop, tLft + TrueWidth(rHeart) / 2.0f, tTop + TrueHeight(rHeart), 0.0f, 0.0f, 0.5f, 1.0f);
        } else {
            rHeart->Draw(tLft, tTop);
        }
    }
}

void WordCombat::RenderOutOverlays()
{
    if (mPhase != cxPhaseVictory && mPhase != cxPhaseDefeat) return;
    const float tAlpha = ClosingTitle::Alpha(mPhaseTicks);
    const std::string tWord = mPhase == cxPhaseVictory ? "VICTORY!" : "DEFEAT!";
    const int tLetters = CountClosingLetters(mPhaseTicks, static_cast<int>(tWord.size()));
    BirchFont* rHeader = mResources.rHeaderFont;
    BirchFont* rFont = rTitleFont ? rTitleFont : rHeader;
    if (tLetters == 0 || !rFont) return;
    const float cxSize = rTitleFont ? 1.0f : 4.0f;
    const float tX = mPhase == cxPhaseVictory ? 351.0f : 361.0f;
    // The word's middle row is that of the header face's line at y 250 (a scaled line
    // grows about its middle row).
    const float tMiddle = 250.0f + static_cast<float>(rHeader ? rHeader->GetTextHeight() : rFont->GetTextHeight() / 4) / 2.0f;
    const float tLine = static_cast<float>(rFont->GetTextHeight());
    const float tY = tMiddle - tLine / 2.0f;

    // The word stands on a plate of the backdrop's black as wide as the whole word, so
    // no glow of a foe behind it shows between or through its letters.
    const float tPad = 12.0f;
    const float tLft = tX - tPad;
    const float tRgt = tX + static_cast<float>(rFont->GetTextWidth(tWord.c_str())) * cxSize + tPad;
    const float tTop = tMiddle - tLine * cxSize / 2.0f - tPad;
    const float tBot = tTop + tLine * cxSize + 2.0f * tPad;
    glDisable(GL_TEXTURE_2D);
    KestrelColor::SetMixer(0.0f, 0.0f, 0.0f, tAlpha);
    glBegin(GL_QUADS);
    glVertex2f(tLft, tTop);
    glVertex2f(tRgt, tTop);
    glVertex2f(tRgt, tBot);
    glVertex2f(tLft, tBot);
    glEnd();
    glEnable(GL_TEXTURE_2D);

    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
    rFont->DrawText(tX, tY, 0, cxSize, tWord.substr(0, static_cast<size_t>(tLetters)).c_str());
}

void WordCombat::RenderOpening()
{
    RenderOpeningSwirl(mPhaseTicks, cxOpeningTicks, 0.85f);
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, 1.0f);
}
