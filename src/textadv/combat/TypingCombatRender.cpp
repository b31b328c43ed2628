// Drawing of the typing duel: the intro swirl, the player and the enemy row, an
// enemy's death, the word ring with its cards and the timer bar, flying letters,
// the results panel, the phase banner and the closing title. Every text is skipped
// when its font is missing, so a combat without its fonts plays and draws no text.
#include "textadv/combat/TypingCombat.h"

#include "core/base/BirchLinkedList.h"
#include "core/math/EasingFunction.h"
#include "core/math/KestrelColor.h"
#include "menus/dialogue/WorldDialogue.h"
#include "present/display/DisplayManager.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "present/images/QuadDraw.h"
#include "textadv/combat/CombatEnemyPack.h"
#include "textadv/combat/FlyingLetterPack.h"
#include "textadv/combat/OpeningSwirl.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr float cxBackdropShade = 0.92f;
constexpr float cxDamageTop = 230.4f;
constexpr float cxDamageRise = 115.2f;
// Hit points stand in one row under the timer bar, below the reach of the word ring
// (its cards reach 177 pixels from the centre), the damage numbers and the results.
constexpr float cxHPRowY = 616.0f;

void FillRect(float pLft, float pTop, float pRgt, float pBot, float pR, float pG, float pB, float pA)
{
    glDisable(GL_TEXTURE_2D);
    KestrelColor::SetMixer(pR, pG, pB, pA);
    quaddraw::FillQuad(pLft, pTop, pRgt, pBot);
    glEnable(GL_TEXTURE_2D);
}

// One combatant's hit points in the row under the bar, on a dark plate that keeps the
// log below the fight from showing through the letters, and a foe's name on the line
// under them. A blow that struck past the last point leaves the count below zero; the
// label stops at 0.
void DrawHPLabel(BirchFont* pFont, float pX, int pHP, int pHPMax, float pAlpha, const char* pName = nullptr)
{
    char tText[64];
    snprintf(tText, sizeof(tText), "HP: %i / %i", std::max(pHP, 0), pHPMax);
    const float tHalf = static_cast<float>(pFont->GetTextWidth(tText)) / 2.0f + 6.0f;
    FillRect(pX - tHalf, cxHPRowY - 3.0f, pX + tHalf, cxHPRowY + static_cast<float>(pFont->GetTextHeight()) + 3.0f, 0.0f,
             0.0f, 0.0f, pAlpha);
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);
    pFont->DrawText(pX, cxHPRowY, 8, 1.0f, tText);
    if (pName && pName[0]) pFont->DrawText(pX, cxHPRowY + static_cast<float>(pFont->GetTextHeight()) + 2.0f, 8, 1.0f, pName);
}

} // namespace

void TypingCombat::Render()
{
    if (mCombatState == cxStateIntro) {
        RenderIntro();
        return;
    }
    if (mCombatState == cxStateNone) return;

    // 1-2: the overall alpha fades everything out late in a victory.
    float tAlpha = 1.0f;
    if (mCombatState == cxStateVictory) tAlpha = ClosingTitle::Alpha(mSequenceTimer);
    // Dark enough that no line of the log or the lists behind can be read among the words.
    BirchBitmap::DrawFullColor(KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, cxBackdropShade * tAlpha));
    // The row of hit points, with the foes' names under it, is one solid dark band
    // across the canvas, so no part of a pane's line below the fight shows between,
    // behind or beside the labels.
    if (BirchFont* rFont = mResources.rMediumFont) {
        FillRect(0.0f, cxHPRowY - 6.0f, static_cast<float>(DisplayManager::cxCanvasW),
                 cxHPRowY + 2.0f * static_cast<float>(rFont->GetTextHeight()) + 14.0f, 0.0f, 0.0f, 0.0f, tAlpha);
    }
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);

    // 3-4: the combatants.
    RenderPlayer(tAlpha);
    float tFirstX = -1.0f;
    float tFirstY = -1.0f;
    bool tHasFirst = false;
    RenderEnemies(tAlpha, tFirstX, tFirstY, tHasFirst);

    // 5: the typing phase sets the ring centre the tick reads for flying letters.
    const bool tResultsRunning = IsResultsRunning();
    if (mPreTurnTimer >= cxPreTurnTicks && !tResultsRunning && mCombatState != cxStateVictory) {
        if (!mIsAttackPhase) {
            mRingCentreX = cxPlayerX;
            mRingCentreY = cxCentreY;
        } else {
            mRingCentreX = tHasFirst ? tFirstX : -1.0f;
            mRingCentreY = tHasFirst ? tFirstY : -1.0f;
        }
        RenderTypingPhase(tAlpha);
    }

    // 6: flying letters.
    RenderFlyingLetters();

    // 7-8: results, or else the phase banner.
    if (tResultsRunning && mCombatState != cxStateVictory) {
        RenderResults();
    } else if (mPreTurnTimer < cxPreTurnTicks) {
        RenderPhaseBanner();
    }

    // 9-10: the closing title.
    RenderClosingTitle(tAlpha);
    KestrelColor::ClearMixer();
}

void TypingCombat::RenderIntro()
{
    RenderOpeningSwirl(mSequenceTimer, cxIntroTicks, 0.75f);
    KestrelColor::ClearMixer();
}

void TypingCombat::RenderDamageNumber(float pX, int pHurtTimer)
{
    BirchFont* rFont = mResources.rMediumFont;
    if (!rFont) return;
    float tY = cxDamageTop -
               cxDamageRise * (1.0f - EasingFunction::QuadraticInOut(static_cast<float>(pHurtTimer),
                                                                     static_cast<float>(CombatEnemyPack::cxHurtTicks)));
    // A blow that ends the fight is still rising when the closing title comes: the number
    // keeps above the title's rows, so that neither is drawn into the other.
    ClosingTitlePlace tTitle;
    if (ComputeClosingTitle(tTitle)) {
        const float cxGap = 8.0f;
        tY = std::min(tY, tTitle.mY - cxGap - static_cast<float>(rFont->GetTextHeight()) * 3.0f);
    }
    KestrelColor::SetMixer(1.0f, 0.0f, 0.0f, 1.0f);
    rFont->DrawTextArgs(pX, tY, 0, 3.0f, "%i", mLastDamage);
    KestrelColor::ClearMixer();
}

void TypingCombat::RenderPlayer(float pAlpha)
{
    if (!rPlayerPortrait) return;
    const float tWidth = static_cast<float>(rPlayerPortrait->GetTrueWidth());
    const float tHeight = static_cast<float>(rPlayerPortrait->GetTrueHeight());
    const float tTop = cxCentreY - tHeight / 2.0f;
    if (mPlayerHurtTimer % 6 < 3) rPlayerPortrait->Draw(cxPlayerX - tWidth / 2.0f, tTop);
    if (mPlayerHurtTimer > 0) {
        RenderDamageNumber(cxPlayerX, mPlayerHurtTimer);
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);
    }
    if (BirchFont* rFont = mResources.rMediumFont) {
        DrawHPLabel(rFont, cxPlayerX, mPlayerHP, mPlayerHPMax, pAlpha);
    }
}

void TypingCombat::RenderEnemies(float pAlpha, float& rFirstX, float& rFirstY, bool& rHasFirst)
{
    int tIndex = 0;
    for (BirchLinkedListEntry* rEntry = mEnemies->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, tIndex++) {
        CombatEnemyPack* rEnemy = static_cast<CombatEnemyPack*>(rEntry->rData);
        BirchBitmap* rImage = rEnemy->rImage;
        // An imageless enemy still takes its place in the row.
        if (!rImage) continue;
        const float tWidth = static_cast<float>(rImage->GetTrueWidth());
        const float tHeight = static_cast<float>(rImage->GetTrueHeight());
        const float tColumnX = ComputeEnemyColumnX(tIndex);
        const float tLft = tColumnX - tWidth / 2.0f;
        const float tTop = cxCentreY - tHeight / 2.0f;
        if (!rHasFirst) {
            rHasFirst = true;
            rFirstX = tLft + tWidth / 2.0f;
            rFirstY = tTop + tHeight / 2.0f;
        }

        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);
        if (tIndex == 0 && mDeathCountdown > 0) {
            RenderDyingEnemy(rImage, tLft, tTop);
            KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);
        } else if (rEnemy->mHurtTimer % 6 < 3) {
            rImage->Draw(tLft, tTop);
        }

        if (rEnemy->mHurtTimer > 0) {
            RenderDamageNumber(tColumnX, rEnemy->mHurtTimer);
            KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);
        }
        if (BirchFont* rFont = mResources.rMediumFont) {
            DrawHPLabel(rFont, tColumnX, rEnemy->mHP, rEnemy->mHPMax, pAlpha, rEnemy->mName);
        }
    }
}

void TypingCombat::RenderDyingEnemy(BirchBitmap* pImage, float pLft, float pTop)
{
    const float tCountdown = static_cast<float>(mDeathCountdown);
    if (mDeathCountdown > 20) {
        // The image's own pixels go into the stencil, then white or black fills them.
        glEnable(GL_STENCIL_TEST);
        glClear(GL_STENCIL_BUFFER_BIT);
        glStencilFunc(GL_ALWAYS, 5, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glStencilMask(0xFF);
        const bool tShowImage = mDeathCountdown > 30;
        if (!tShowImage) {
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glDepthMask(GL_FALSE);
        }
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.0f);
        pImage->Draw(pLft, pTop);
        glDisable(GL_ALPHA_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);

        glStencilFunc(GL_EQUAL, 5, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glDisable(GL_TEXTURE_2D);
        const float tRight = pLft + static_cast<float>(pImage->GetTrueWidth());
        const float tBottom = pTop + static_cast<float>(pImage->GetTrueHeight());
        if (tShowImage) {
            KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, 1.0f - EasingFunction::QuadraticOut(tCountdown - 30.0f, 10.0f));
        } else {
            KestrelColor::SetMixer(0.0f, 0.0f, 0.0f, EasingFunction::QuadraticInOut(tCountdown - 20.0f, 10.0f));
        }
        glBegin(GL_QUADS);
        glVertex2f(pLft, pTop);
        glVertex2f(tRight, pTop);
        glVertex2f(tRight, tBottom);
        glVertex2f(pLft, tBottom);
        glEnd();
    }
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_STENCIL_TEST);
    KestrelColor::ClearMixer();
}

void TypingCombat::RenderTypingPhase(float pAlpha)
{
    if (BirchFont* rFont = mResources.rHeaderFont) {
        rFont->DrawText(683.0f, 10.0f, 8, 1.0f, mIsAttackPhase ? "Type the words to attack!" : "Type the words to defend!");
    }

    // The red bar shrinks from the right as the turn's time runs.
    FillRect(0.0f, 576.0f, 1366.0f, 608.0f, 1.0f, 1.0f, 0.0f, pAlpha);
    const float tUsed = mTurnLength > 0 ? static_cast<float>(mTurnTimer) / static_cast<float>(mTurnLength) : 1.0f;
    FillRect(3.0f, 579.0f, 1360.0f * (1.0f - tUsed), 605.0f, 1.0f, 0.0f, 0.0f, pAlpha);
    // The bar says what it counts, white on a black tag of its own: black letters on the
    // red read as a darker red.
    if (BirchFont* rFont = mResources.rMediumFont) {
        const float tTagRight = 12.0f + static_cast<float>(rFont->GetTextWidth("Time left")) + 6.0f;
        FillRect(6.0f, 581.0f, tTagRight, 603.0f, 0.0f, 0.0f, 0.0f, pAlpha);
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);
        rFont->DrawText(12.0f, 592.0f, 16, 1.0f, "Time left");
    }
    KestrelColor::ClearMixer();

    RenderRing(pAlpha);
}

void TypingCombat::RenderRing(float pAlpha)
{
    BirchFont* rFont = mResources.rHeaderFont;
    const float tScale = ComputeRingScale(mRingTicks);
    int tSlot = 0;
    for (BirchLinkedListEntry* rEntry = mChoices->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, tSlot++) {
        const char* rWord = rEntry->rName;
        float tX = ComputeTextStartX(tSlot);
        const float tY = ComputeAnchorY(tSlot);
        RenderWordBorderCard(tX - 27.0f, tY - 20.0f, tX + 27.0f + MeasureHeader(rWord) * tScale, tY + 27.0f);
        if (!rFont) continue;
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);
        if (tSlot != mSelectedWord) {
            rFont->DrawText(tX, tY, 16, tScale, rWord);
            continue;
        }
        // The letters already typed stay in the word, in green, so the player sees how
        // far the word has gone; the next one to type is a light blue that stands out
        // on the card's dark fill.
        const int tLength = static_cast<int>(strlen(rWord));
        for (int i = 0; i < tLength; i++) {
            if (i < mLettersTyped) KestrelColor::SetMixer(0.3f, 0.85f, 0.3f, pAlpha);
            else if (i == mLettersTyped) KestrelColor::SetMixer(0.45f, 0.65f, 1.0f, pAlpha);
            else KestrelColor::ClearMixer();
            tX += rFont->DrawLetter(tX, tY, 16, tScale, static_cast<unsigned char>(rWord[i]),
                                    static_cast<unsigned char>(rWord[i + 1]));
        }
        KestrelColor::ClearMixer();
    }
}

void TypingCombat::RenderWordBorderCard(float pLft, float pTop, float pRgt, float pBot)
{
    if (!mResourcesReady) return;
    BirchBitmap* rCard = mResources.rWordBorderCard;
    constexpr float cxCorner = 8.0f;
    constexpr float cxEdge = 0.17777778f;
    const float tXs[4] = {pLft, pLft + cxCorner, pRgt - cxCorner, pRgt};
    const float tYs[4] = {pTop, pTop + cxCorner, pBot - cxCorner, pBot};
    const float tFractions[4] = {0.0f, cxEdge, 1.0f - cxEdge, 1.0f};
    rCard->DrawNineSlice(tXs, tYs, tFractions);
}

void TypingCombat::RenderFlyingLetters()
{
    BirchFont* rFont = mResources.rHeaderFont;
    if (!rFont) return;
    for (BirchLinkedListEntry* rEntry = mFlyingLetters->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const FlyingLetterPack* rLetter = static_cast<const FlyingLetterPack*>(rEntry->rData);
        const float tPart = EasingFunction::QuadraticInOut(static_cast<float>(rLetter->mTimer),
                                                           static_cast<float>(rLetter->mDuration));
        const float tX = rLetter->mStartX + (rLetter->mEndX - rLetter->mStartX) * tPart;
        const float tY = rLetter->mStartY + (rLetter->mEndY - rLetter->mStartY) * tPart;
        rFont->DrawLetter(tX, tY, 24, 1.0f, static_cast<unsigned char>(rLetter->mLetter));
    }
}

std::string TypingCombat::FormatResultLine(const char* pWord, bool pAttack)
{
    if (!pWord) pWord = "";
    const int tLength = static_cast<int>(strlen(pWord));
    char tLine[192];
    snprintf(tLine, sizeof(tLine), "%.80s: +%i%% for the word, +%i%% for %i letters", pWord, pAttack ? 30 : 15,
             (pAttack ? 10 : 5) * tLength, tLength);
    return tLine;
}

TypingCombat::ResultsPanel TypingCombat::ComputeResultsPanel() const
{
    BirchFont* rHeader = mResources.rHeaderFont;
    BirchFont* rCommand = mResources.rCommandFont;
    // Mid-field, between the player's portrait and the foes, covering neither.
    const float tCentre = (cxPlayerX + cxEnemyX) / 2.0f;
    const float tWidth = MeasureHeader("Results:");
    const float tHeaderHeight = rHeader ? static_cast<float>(rHeader->GetTextHeight()) : 0.0f;
    const float tCommandHeight = rCommand ? static_cast<float>(rCommand->GetTextHeight()) : 0.0f;
    const int tWords = mCompleted->GetListSize();

    // Each word's line says what its two parts are for, so the panel is as wide as the
    // widest line it will show, and moves left as far as it must to stay on the canvas.
    float tPanelWidth = 2.0f * tWidth;
    if (rCommand) {
        for (BirchLinkedListEntry* rEntry = mCompleted->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const std::string tLine = FormatResultLine(rEntry->rName, mIsAttackPhase);
            tPanelWidth = std::max(tPanelWidth, static_cast<float>(rCommand->GetTextWidth(tLine.c_str())));
        }
        for (const char* rText : { mBonusText, mTotalText }) {
            if (rText) tPanelWidth = std::max(tPanelWidth, static_cast<float>(rCommand->GetTextWidth(rText)));
        }
    }
    ResultsPanel tPanel;
    tPanel.mTextLft =
        std::min(tCentre - tPanelWidth / 2.0f, static_cast<float>(DisplayManager::cxCanvasW) - 31.0f - tPanelWidth);
    tPanel.mTextTop = 192.0f;
    tPanel.mLft = tPanel.mTextLft - 27.0f;
    tPanel.mTop = 165.0f;
    tPanel.mRgt = tPanel.mTextLft + 27.0f + tPanelWidth;
    tPanel.mBot = 219.0f + 2.0f * tHeaderHeight + static_cast<float>(tWords + 3) * tCommandHeight;
    return tPanel;
}

void TypingCombat::RenderResults()
{
    BirchFont* rHeader = mResources.rHeaderFont;
    BirchFont* rCommand = mResources.rCommandFont;
    const float tHeaderHeight = rHeader ? static_cast<float>(rHeader->GetTextHeight()) : 0.0f;
    const float tCommandHeight = rCommand ? static_cast<float>(rCommand->GetTextHeight()) : 0.0f;
    const int tWords = mCompleted->GetListSize();
    const ResultsPanel tPanel = ComputeResultsPanel();
    const float tLeft = tPanel.mTextLft;
    WorldDialogue::RenderDialogueBorderCard(mResources.rBorderCard, tPanel.mLft, tPanel.mTop, tPanel.mRgt, tPanel.mBot);
    float tY = tPanel.mTextTop;
    if (rHeader) rHeader->DrawText(tLeft, tY, 0, 2.0f, "Results:");
    tY += 2.0f * tHeaderHeight;

    const int tLines = CountResultLinesShown();
    int tLine = 0;
    for (BirchLinkedListEntry* rEntry = mCompleted->GetHeadEntry(); rEntry && tLine < tLines; rEntry = rEntry->rNext, tLine++) {
        if (rCommand) rCommand->DrawText(tLeft, tY, 0, 1.0f, FormatResultLine(rEntry->rName, mIsAttackPhase).c_str());
        tY += tCommandHeight;
    }

    if (mResultsTick >= 25 * tWords + 50) {
        tY += tCommandHeight;
        if (mBonusText && mTotalText && rCommand) {
            rCommand->DrawText(tLeft, tY, 0, 1.0f, mBonusText);
            tY += tCommandHeight;
            rCommand->DrawText(tLeft, tY, 0, 1.0f, mTotalText);
        }
    }
}

void TypingCombat::RenderPhaseBanner()
{
    const float tTimer = static_cast<float>(mPreTurnTimer);
    float tShade = 0.65f;
    if (tTimer <= 22.5f) tShade = tTimer / 22.5f * 0.65f;
    else if (tTimer > 67.5f) tShade = 0.65f - (tTimer - 67.5f) / 22.5f * 0.65f;
    BirchBitmap::DrawFullColor(KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, tShade));

    BirchFont* rFont = mResources.rHeaderFont;
    if (!rFont || tTimer < 13.500001f || tTimer > 76.5f) return;
    float tX = 0.0f;
    if (tTimer <= 22.5f) {
        tX = 1775.8f + (710.32f - 1775.8f) * EasingFunction::QuadraticIn(tTimer - 13.500001f, 9.0f);
    } else if (tTimer <= 67.5f) {
        tX = 710.32f + (655.68f - 710.32f) * EasingFunction::Linear(tTimer - 22.5f, 45.0f);
    } else {
        tX = 655.68f + (-1775.8f - 655.68f) * EasingFunction::QuadraticOut(tTimer - 67.5f, 9.0f);
    }
    rFont->DrawText(tX, 384.0f, 24, 3.0f, mIsAttackPhase ? "Attack Phase" : "Defend Phase");
}

bool TypingCombat::ComputeClosingTitle(ClosingTitlePlace& rPlace) const
{
    if (mCombatState != cxStateVictory && mCombatState != cxStateDefeat) return false;
    const bool tVictory = mCombatState == cxStateVictory;
    if (static_cast<float>(mSequenceTimer) / 35.0f < 0.3f) return false;
    // The title stands where the header face four times its size would, its middle row
    // level with that line's.
    BirchFont* rHeader = mResources.rHeaderFont;
    BirchFont* rFont = rTitleFont ? rTitleFont : rHeader;
    if (!rFont) return false;
    const float tScale = rTitleFont ? 1.0f : 4.0f;
    const float tMiddle = 250.0f + static_cast<float>(rHeader ? rHeader->GetTextHeight() : rFont->GetTextHeight() / 4) / 2.0f;
    float tY = tMiddle - static_cast<float>(rFont->GetTextHeight()) / 2.0f;
    // Its foot keeps well clear of the player's portrait below it: a plain gap between
    // the word and the picture, so that neither seems to stand on the other.
    if (rPlayerPortrait) {
        const float cxGap = 24.0f;
        const float tPortraitTop = cxCentreY - static_cast<float>(rPlayerPortrait->GetTrueHeight()) / 2.0f;
        tY = std::min(tY, tPortraitTop - cxGap - static_cast<float>(rFont->GetTextHeight()) * tScale);
    }
    // A defeat comes while the killing defense's results still stand mid-field: the word
    // ends a plain gap short of their panel, so it covers none of the lines.
    float tX = tVictory ? 180.0f : 190.0f;
    if (IsResultsRunning() && !tVictory) {
        const float cxGap = 16.0f;
        const float tWhole = static_cast<float>(rFont->GetTextWidth("DEFEAT!")) * tScale;
        tX = std::max(0.0f, std::min(tX, ComputeResultsPanel().mLft - cxGap - tWhole));
    }
    rPlace.rFont = rFont;
    rPlace.mScale = tScale;
    rPlace.mX = tX;
    rPlace.mY = tY;
    return true;
}

void TypingCombat::RenderClosingTitle(float pAlpha)
{
    ClosingTitlePlace tPlace;
    if (!ComputeClosingTitle(tPlace)) return;
    const bool tVictory = mCombatState == cxStateVictory;
    const float tStep = static_cast<float>(mSequenceTimer) / 35.0f;
    if (tVictory && mSequenceTimer > cxClosingFadeStart) KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, pAlpha);
    const char* rLetters = tVictory ? "VICTORY!" : "DEFEAT!";
    const int tMore = tVictory ? 7 : 6;
    std::string tText(1, rLetters[0]);
    for (int j = 1; j <= tMore; j++) {
        if (tStep >= 0.3f + 0.08f * static_cast<float>(j)) tText += rLetters[j];
    }
    tPlace.rFont->DrawText(tPlace.mX, tPlace.mY, 0, tPlace.mScale, tText.c_str());
}
