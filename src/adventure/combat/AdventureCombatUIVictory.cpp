// The victory screen's drawing: the banner writing "VICTORY!" and shrinking to the
// top, the experience cards, the loot panel and the doctor-bag panel, counting up.
#include "adventure/combat/AdventureCombatUI.h"

#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/VictoryGoOnPause.h"
#include "adventure/inventory/AdventureInventory.h"
#include "core/base/BirchLinkedList.h"
#include "core/math/EasingFunction.h"
#include "core/options/OptionsManager.h"
#include "present/audio/AudioManager.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "present/input/ControlManager.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// Draws the end of a won fight from two shared values, the ending stage and its timer.
// RenderVictoryScreen turns them into slide and fill fractions and hands these to the card, loot
// and doctor-bag methods, which do not follow the stages themselves, except that the loot rows
// also read the timer. The panels add the gains to the totals still held, so the gains must not be
// credited while the panels are counting, or they would show twice. Each panel moves the OpenGL
// matrix and must move it back before it returns.
constexpr int cxMostDropsShown = 5;
constexpr int cxFlagsCentred = 24;
constexpr const char* cxVictoryWord = "VICTORY!";
// The column between a card's portrait and its bar.
constexpr float cxGainX = 712.0f;
// Right of the doctor-bag gauge.
constexpr float cxBagWordsX = 862.0f;
// Under the doctor-bag panel.
constexpr float cxGoOnHintY = 735.0f;

void DrawIfPresent(BirchBitmap* pImage, float pX = 0.0f, float pY = 0.0f)
{
    if (pImage) pImage->Draw(pX, pY);
}

// The part of an image between two fractions of its width, over its own rectangle.
void DrawHorizontalRange(BirchBitmap* pImage, float pFrom, float pTo)
{
    if (!pImage || !pImage->GetGLTextureHandle()) return;
    pFrom = std::clamp(pFrom, 0.0f, 1.0f);
    pTo = std::clamp(pTo, 0.0f, 1.0f);
    // After clamping, an empty or reversed range draws nothing. This is also how the wipe ends,
    // when both fractions reach 1.
    if (pTo <= pFrom) return;
    const float tW = static_cast<float>(pImage->GetWidth());
    const float tH = static_cast<float>(pImage->GetHeight());
    const float tX = static_cast<float>(pImage->GetXOffset());
    const float tY = static_cast<float>(pImage->GetYOffset());
    // The texture is cut by the same fractions as the rectangle, so the picture is uncovered and
    // not squeezed. With atlas edges 0.2 and 0.6, a start of 0.5 samples from 0.4.
    const float tS0 = pImage->GetAtlasLft() + (pImage->GetAtlasRgt() - pImage->GetAtlasLft()) * pFrom;
    const float tS1 = pImage->GetAtlasLft() + (pImage->GetAtlasRgt() - pImage->GetAtlasLft()) * pTo;
    float tT0 = pImage->GetAtlasTop();
    float tT1 = pImage->GetAtlasBot();
    // An image stored upside down needs its top and bottom texture edges exchanged, while the
    // corners on screen stay the same.
    if (pImage->GetInternalFlip()) std::swap(tT0, tT1);
    glBindTexture(GL_TEXTURE_2D, pImage->GetGLTextureHandle());
    glBegin(GL_QUADS);
    glTexCoord2f(tS0, tT0); glVertex2f(tX + tW * pFrom, tY);
    glTexCoord2f(tS1, tT0); glVertex2f(tX + tW * pTo, tY);
    glTexCoord2f(tS1, tT1); glVertex2f(tX + tW * pTo, tY + tH);
    glTexCoord2f(tS0, tT1); glVertex2f(tX + tW * pFrom, tY + tH);
    glEnd();
}

bool IsLowResMode()
{
    OptionsManager* rOptions = OptionsManager::Fetch();
    return rOptions && rOptions->GetOptionB("LowResAdventureMode");
}

} // namespace

int AdventureCombatUI::ComputeVictoryLetters(int pTimer)
{
    // The whole word is written by 0.86 of the reveal; each letter takes 0.08 of it.
    const float tFraction = static_cast<float>(pTimer) / 35.0f;
    // The first letter waits for 0.30 of 35 ticks, which is 10.5, so ticks 0 to 10 give none and
    // tick 11 gives one. The small margins keep float rounding from delaying a letter that falls
    // exactly on its step.
    if (tFraction < 0.30f - 1.0e-4f) return 0;
    const int tLetters = 1 + static_cast<int>((tFraction - 0.30f) / 0.08f + 1.0e-4f);
    // At tick 31 the sum is 1 + 7, the whole word. At tick 35 it would be 9, so the cap also keeps
    // callers from copying past the end of the word.
    return std::min(tLetters, static_cast<int>(strlen(cxVictoryWord)));
}

float AdventureCombatUI::ComputeExperienceFill(int32_t pShown)
{
    // The experience gained inside the level over the level's span; full when the span is empty.
    const int tLevel = AdventureCombatEntity::ComputeLevelFromXP(pShown);
    // The bounds are held in 64 bits so that the subtractions cannot overflow. If a level ran from
    // 100 to 300, a shown 150 would give 50 / 200, a quarter of the bar.
    const int64_t tLow = AdventureCombatEntity::ComputeXPNeededForLevel(tLevel);
    const int64_t tHigh = AdventureCombatEntity::ComputeXPNeededForLevel(tLevel + 1);
    if (tHigh - tLow <= 0) return 1.0f;
    const float tFill = static_cast<float>(pShown - tLow) / static_cast<float>(tHigh - tLow);
    return std::clamp(tFill, 0.0f, 1.0f);
}

void AdventureCombatUI::RenderVictoryScreen()
{
    if (!mResourcesLoaded || !mIsEnding || !mIsVictory || mEndingStage >= 14) return;
    const float t = static_cast<float>(mEndingTimer);
    float tBackdrop = 0.75f;
    // The backdrop darkens over 20 ticks, so tick 10 gives 0.375. Stage 12 takes it away over 30
    // ticks, and the max below stops a late tick from going under zero.
    if (mEndingStage == 0) tBackdrop = 0.75f * t / 20.0f;
    if (mEndingStage == 12) tBackdrop = 0.75f - 0.75f * t / 30.0f;
    RenderOverlay(std::max(0.0f, tBackdrop));
    // Outside stages 2 to 11 the backdrop is all there is to draw.
    if (mEndingStage < 2 || mEndingStage >= 12) return;

    BirchFont* rHeader = mArt.rHeaderFont;
    BirchBitmap* rBanner = mArt.rVictory[cxVicBanner];
    BirchBitmap* rBannerBig = mArt.rVictory[cxVicBannerBig];
    // The current OpenGL colour multiplies textured art, so it is set to opaque white before any
    // image is drawn.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

    if (mEndingStage == 2) {
        BirchBitmap::DrawHorizontalPercent(rBannerBig, t / 35.0f);
        int tLetters = ComputeVictoryLetters(mEndingTimer);
        // A letter shows once the band under it is revealed: the word never runs ahead
        // of its band onto the bare backdrop.
        if (rHeader && rBannerBig) {
            // The x reached so far by the banner's reveal, to be compared with the right edge of
            // the text.
            const float tRevealed = static_cast<float>(rBannerBig->GetXOffset()) +
                                    static_cast<float>(rBannerBig->GetWidth()) * std::min(1.0f, t / 35.0f);
            char tPart[16] = {0};
            for (; tLetters > 0; tLetters--) {
                memcpy(tPart, cxVictoryWord, static_cast<size_t>(tLetters));
                tPart[tLetters] = '\0';
                // Letters are dropped from the end until the text fits. If the band reached x 700,
                // a part 90 wide would end at 351 + 360 = 711 and lose a letter, while one 80 wide
                // would end at 671 and stay.
                if (351.0f + 4.0f * static_cast<float>(rHeader->GetTextWidth(tPart)) <= tRevealed) break;
            }
        }
        if (rHeader && tLetters > 0) {
            char tWord[16] = {0};
            memcpy(tWord, cxVictoryWord, static_cast<size_t>(tLetters));
            rHeader->DrawText(351.0f, 250.0f, 0, 4.0f, tWord);
        }
        return;
    }
    if (mEndingStage == 3) {
        DrawIfPresent(rBannerBig);
        if (rHeader) rHeader->DrawText(351.0f, 250.0f, 0, 4.0f, cxVictoryWord);
        return;
    }
    if (mEndingStage == 4) {
        // Over 15 ticks the big banner is wiped away from the left while the small one drops from
        // 101 above its place. The word shrinks from scale 4 to 1 and rises from y 266 to 40. At f
        // = 1 these are the resting values used by the later stages, so the change of stage shows
        // no jump.
        const float f = std::min(1.0f, t / 15.0f);
        DrawHorizontalRange(rBannerBig, f, 1.0f);
        DrawIfPresent(rBanner, 0.0f, -101.0f * (1.0f - f));
        if (rHeader) rHeader->DrawText(683.0f, 266.0f - 226.0f * f, cxFlagsCentred, 1.0f + 3.0f * (1.0f - f), cxVictoryWord);
        return;
    }

    // Stages 5 to 11: cards, loot, doctor bag, with the banner resting at the top.
    float tCardSlide[cxPartySlots] = {1.0f, 1.0f, 1.0f, 1.0f};
    // These starting values describe stage 8: everything in place and counted, with the loot not
    // yet begun. Each case changes only what differs from that.
    float tCardFill = 1.0f;
    float tPanelSlide = 1.0f;
    float tPlatinaFill = 1.0f;
    float tLootFill = 0.0f;
    float tDoctorFill = 1.0f;
    float tDoctorY = 0.0f;
    float tBannerRise = 0.0f;
    switch (mEndingStage) {
    case 5: {
        const float f = std::min(1.0f, t / 15.0f);
        // Each card runs 7.5 ticks behind the one above it. The fourth reaches the end of its 15
        // ticks at 22.5 + 15 = 37.5, well after the loot panel has arrived at tick 15.
        for (int i = 0; i < cxPartySlots; i++) tCardSlide[i] = EasingFunction::QuadraticIn(t - 7.5f * static_cast<float>(i), 15.0f);
        tCardFill = 0.0f;
        tPanelSlide = f;
        tPlatinaFill = 0.0f;
        tDoctorFill = 0.0f;
        tDoctorY = 300.0f * (1.0f - f);
        break;
    }
    case 6:
        // A pause with everything in place and all counters still at zero.
        tCardFill = tPlatinaFill = tDoctorFill = 0.0f;
        break;
    case 7:
        // Experience, platina and doctor bag count together and finish at tick 50.
        tCardFill = tPlatinaFill = tDoctorFill = std::min(1.0f, t / 50.0f);
        break;
    case 8:
        break;
    case 9: {
        const int tDrops = std::min(mDropNames->GetListSize(), cxMostDropsShown);
        // Each listed drop gets 30 ticks, so with three drops tick 45 is half way. Without drops
        // the fill is complete at once, which also avoids a division by zero.
        tLootFill = tDrops < 1 ? 1.0f : t / (30.0f * static_cast<float>(tDrops));
        break;
    }
    case 10:
        tLootFill = 1.0f;
        break;
    default: { // 11
        // g falls from 1 to 0, sending the cards and the loot panel back the way they came, the
        // doctor bag 300 down and the banner 101 up. The fills stay complete so that no number
        // changes on the way out.
        const float g = 1.0f - EasingFunction::QuadraticIn(t, 15.0f);
        for (float& rSlide : tCardSlide) rSlide = g;
        tPanelSlide = g;
        tLootFill = 1.0f;
        tDoctorY = 300.0f * (1.0f - g);
        tBannerRise = 101.0f * (1.0f - g);
        break;
    }
    }
    for (int i = 0; i < cxPartySlots; i++) RenderVictoryCard(i, tCardSlide[i], tCardFill, rActiveParty[i]);
    RenderItemsPanel(tPanelSlide, tPlatinaFill, tLootFill);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    DrawIfPresent(rBanner, 0.0f, -tBannerRise);
    if (rHeader) rHeader->DrawText(683.0f, 40.0f - tBannerRise, cxFlagsCentred, 1.0f, cxVictoryWord);
    RenderDoctorPanel(tDoctorFill, tDoctorY, mDoctorBagChargesEarned);
    // Once everything is counted and a key goes on, name the one bound.
    if (mEndingStage == 10 && mEndingTimer >= cxVictoryGoOnPause && rHeader) {
        char tHint[96];
        snprintf(tHint, sizeof(tHint), "Press %s to continue", ControlManager::KeyLabel("Activate"));
        rHeader->DrawText(683.0f, cxGoOnHintY, cxFontCenterX, 1.0f, tHint);
    }
}

void AdventureCombatUI::RenderVictoryCard(int pSlot, float pSlide, float pFill, AdventureCombatEntity* pMember)
{
    // An empty slot leaves its row blank; the cards below do not move up. The return must stay
    // ahead of the translation, which is undone only at the end.
    if (!pMember || pSlot < 0 || pSlot >= cxPartySlots) return;
    BirchFont* rHeader = mArt.rHeaderFont;
    // A slide of 0 puts the card 683 to the right and a slide of 1 leaves it at 171. Rows are 144
    // apart, so the fourth sits 432 below the first.
    const float tMoveX = 683.0f - 512.0f * pSlide;
    const float tMoveY = 144.0f * static_cast<float>(pSlot);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glTranslatef(tMoveX, tMoveY, 0.0f);

    DrawIfPresent(mArt.rVictory[cxVicExpBack]);
    DrawIfPresent(mArt.rVictory[cxVicExpHeader]);
    if (rHeader) rHeader->DrawText(908.0f, 117.0f, cxFlagsCentred, 1.0f, pMember->GetDisplayName());

    // The card counts what the member really gains, the first strike's raise included.
    const int tGain = pMember->GetNoXPFlag() ? 0 : ComputeVictoryXPFor(pMember);
    const int tGainShown = static_cast<int>(static_cast<float>(tGain) * pFill);
    // The sum is made in 64 bits and then clamped, because held experience plus a large gain could
    // pass the 32-bit limit.
    const int64_t tWide = static_cast<int64_t>(pMember->GetXP()) + tGainShown;
    const int32_t tShown = static_cast<int32_t>(std::clamp<int64_t>(tWide, INT32_MIN, INT32_MAX));
    // The level follows the experience shown so far, so number and bar move on while the card
    // counts. Levels start at 0 in the code, and the drawn number is one higher.
    const int tLevel = AdventureCombatEntity::ComputeLevelFromXP(tShown);
    bool tLevelUpSaid = false;
    // A member at the top level, or one flagged to gain no experience, has no next threshold to
    // count towards and gets a full bar.
    if (tLevel >= AdventureCombatEntity::cxMaxLevel || pMember->GetNoXPFlag()) {
        DrawIfPresent(mArt.rVictory[cxVicExpBarFill]);
        DrawIfPresent(mArt.rVictory[cxVicExpBarFrame]);
        DrawIfPresent(mArt.rVictory[cxVicExpLevel]);
        if (rHeader) {
            rHeader->DrawTextArgs(1030.0f, 197.0f, cxFlagsCentred, 1.0f, "%i", tLevel + 1);
            rHeader->DrawText(823.0f, 150.0f, 0, 1.0f, "Next: Max!");
        }
    } else {
        const int64_t tRemaining = static_cast<int64_t>(AdventureCombatEntity::ComputeXPNeededForLevel(tLevel + 1)) - tShown;
        BirchBitmap::DrawHorizontalPercent(mArt.rVictory[cxVicExpBarFill], ComputeExperienceFill(tShown));
        DrawIfPresent(mArt.rVictory[cxVicExpBarFrame]);
        DrawIfPresent(mArt.rVictory[cxVicExpLevel]);
        if (rHeader) {
            if (tRemaining < 1) {
                rHeader->DrawTextArgs(1030.0f, 197.0f, cxFlagsCentred, 1.0f, "%i", AdventureCombatEntity::ComputeLevelFromXP(tShown) + 1);
                rHeader->DrawText(823.0f, 150.0f, 0, 1.0f, "Level up!");
                // Remembered so that the text left of the bar does not say it a second time.
                tLevelUpSaid = true;
            } else {
                rHeader->DrawTextArgs(1030.0f, 197.0f, cxFlagsCentred, 1.0f, "%i", tLevel + 1);
                rHeader->DrawTextArgs(823.0f, 150.0f, 0, 1.0f, "Next: %i", static_cast<int>(tRemaining));
            }
        }
    }

    // Left of the bar: the experience won as it counts in, and whether it lifts the member
    // past the level held before the fight.
    if (rHeader && !pMember->GetNoXPFlag()) {
        rHeader->DrawTextArgs(cxGainX, 150.0f, cxFontCenterX, 1.0f, "+%i Exp", tGainShown);
        // GetLevel still gives the level from before the fight. If level 3 needed 300 and a level
        // 2 member held 280 with 40 to gain, the line would appear at half fill, when 300 is
        // shown.
        const int tHeld = pMember->GetLevel();
        const bool tRises = tHeld < AdventureCombatEntity::cxMaxLevel &&
                            tShown >= AdventureCombatEntity::ComputeXPNeededForLevel(tHeld + 1);
        if (tRises && !tLevelUpSaid) rHeader->DrawText(cxGainX, 185.0f, cxFontCenterX, 1.0f, "Level up!");
    }

    // The mask stays in place while the card slides; the portrait shows only inside it.
    BirchBitmap* rPortrait = pMember->GetFieldPortrait();
    BirchBitmap* rMask = mArt.rVictory[cxVicExpPortraitMask];
    if (rPortrait && rMask) {
        glEnable(GL_STENCIL_TEST);
        // The mask is drawn into the stencil buffer alone, so colour and depth writes are off
        // until it is done.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthMask(GL_FALSE);
        // Each card stamps its own number, 1 for the first slot, so a portrait cannot show through
        // the mask of another card.
        glStencilFunc(GL_ALWAYS, pSlot + 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        // Fully transparent pixels are thrown away here. Without this the whole rectangle of the
        // mask would be stamped, not just its shape.
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.0f);
        // Drawing at -tMoveX cancels the card's sideways translation, while the row offset still
        // applies.
        rMask->Draw(-tMoveX, 0.0f);
        glDisable(GL_ALPHA_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        // From here a pixel passes only where this card's number was stamped, and the stencil
        // itself is no longer changed.
        glStencilFunc(GL_EQUAL, pSlot + 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        float tX = 0.0f;
        float tY = 0.0f;
        pMember->GetUIRenderPosition(7, tX, tY);
        const float tScale = IsLowResMode() ? 2.0f : 0.5f;
        glTranslatef(-368.0f + tX, tY, 0.0f);
        glScalef(tScale, tScale, 1.0f);
        rPortrait->Draw();
        // The scale is undone before the translation, the reverse of how they were set; otherwise
        // the step back would itself be scaled.
        glScalef(1.0f / tScale, 1.0f / tScale, 1.0f);
        glTranslatef(368.0f - tX, -tY, 0.0f);
        glDisable(GL_STENCIL_TEST);
    }
    // The frame comes after the portrait and without the stencil test, so it is drawn whole and on
    // top.
    DrawIfPresent(mArt.rVictory[cxVicExpPortrait]);
    glTranslatef(-tMoveX, -tMoveY, 0.0f);
}

void AdventureCombatUI::RenderItemsPanel(float pSlide, float pPlatinaFill, float pLootFill)
{
    BirchFont* rHeader = mArt.rHeaderFont;
    // A slide of 0 places the panel 475 to the left and a slide of 1 puts it in its final
    // position.
    const float tMoveX = 475.0f * pSlide - 475.0f;
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glTranslatef(tMoveX, 0.0f, 0.0f);
    for (int tImage : {cxVicMenuBack, cxVicMenuInsert, cxVicMenuContent, cxVicMenuHeaderA, cxVicMenuHeaderB}) {
        DrawIfPresent(mArt.rVictory[tImage]);
    }
    if (rHeader) {
        rHeader->DrawText(451.0f, 111.0f, cxFlagsCentred, 1.0f, "Dropped Items");
        rHeader->DrawText(451.0f, 195.0f, cxFlagsCentred, 1.0f, "Platina");
        rHeader->DrawText(451.0f, 339.0f, cxFlagsCentred, 1.0f, "Loot");
        AdventureInventory* rInventory = AdventureInventory::Fetch();
        const int64_t tOwned = rInventory ? rInventory->GetPlatina() : 0;
        // The gain is split into a part already in the total and a part still to come. With 1000
        // owned, 200 won and a fill of 0.25, the text reads "1050 (+150)".
        const int tToAdd = static_cast<int>(static_cast<float>(mPlatinaEarned) * (1.0f - pPlatinaFill));
        const int tShown = static_cast<int>(tOwned + static_cast<int64_t>(static_cast<float>(mPlatinaEarned) * pPlatinaFill));
        if (tToAdd >= 1) {
            rHeader->DrawTextArgs(451.0f, 263.0f, cxFlagsCentred, 1.0f, "%i (+%i)", tShown, tToAdd);
        } else {
            rHeader->DrawTextArgs(451.0f, 263.0f, cxFlagsCentred, 1.0f, "%i", tShown);
            // Once counted in, the total no longer shows the gain: it stays written beneath.
            if (mPlatinaEarned > 0 && mArt.rDescriptionFont) {
                mArt.rDescriptionFont->DrawTextArgs(451.0f, 298.0f, cxFlagsCentred, 1.0f, "+%i won in this battle", static_cast<int>(mPlatinaEarned));
            }
        }
    }

    // A fight that dropped nothing says so under the header instead of leaving it bare.
    if (pLootFill > 0.0f && mDropNames->GetListSize() < 1 && mArt.rDescriptionFont) {
        mArt.rDescriptionFont->DrawText(451.0f, 392.0f, cxFontCenterX, 1.0f, "None");
    }
    if (pLootFill > 0.0f) {
        BirchLinkedListEntry* rName = mDropNames->GetHeadEntry();
        BirchLinkedListEntry* rImage = mDropImages->GetHeadEntry();
        // Names and pictures are walked in step, so both lists must hold the drops in the same
        // order. Rows past the fifth are not drawn.
        for (int i = 0; rName && rImage && i < cxMostDropsShown; i++, rName = rName->rNext, rImage = rImage->rNext) {
            float a = 1.0f;
            if (pLootFill < 1.0f) {
                // Each row starts 30 ticks after the one above and fades in over 30. At tick 75
                // the third row has u = 15 and stands at half opacity, while the fourth is still
                // hidden. A partial fill therefore makes sense only in the stage whose timer
                // counts the loot.
                const int u = mEndingTimer - 30 * i;
                // The sound belongs to one exact tick of each row, shortly after its fade begins.
                if (u == 5) {
                    if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound("World|TakeItem");
                }
                a = static_cast<float>(u) / 30.0f;
            }
            // A drop without a picture, marked by a null or the dummy pointer, shows no name
            // either, and its row stays empty because the index still advances.
            if (a <= 0.0f || rImage->rData == &AdventureCombatEntity::xDummyPtr || !rImage->rData) continue;
            glColor4f(1.0f, 1.0f, 1.0f, a);
            static_cast<BirchBitmap*>(rImage->rData)->DrawScaled(333.0f, 380.0f + 45.0f * static_cast<float>(i), 0.5f, 0.5f);
            if (mArt.rDescriptionFont && rName->rData) {
                mArt.rDescriptionFont->DrawText(378.0f, 392.0f + 45.0f * static_cast<float>(i), 0, 1.0f,
                                                static_cast<const char*>(rName->rData));
            }
            // The fade's alpha must not carry over to whatever is drawn next.
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        }
    }
    glTranslatef(-tMoveX, 0.0f, 0.0f);
}

void AdventureCombatUI::ComposeDoctorBagText(int32_t pCurrent, int32_t pMax, int pEarned, float pFill, char* pBuffer,
                                             size_t pSize)
{
    // Squaring the fill makes the count start slowly and end fast. With 3 of 10 charges, 4 earned
    // and a fill of 0.5, e is 0.25 and the text reads "4 / 10 (+3)".
    const float e = pFill * pFill;
    const int64_t tTarget = std::min<int64_t>(static_cast<int64_t>(pCurrent) + pEarned, pMax);
    const int tShown = static_cast<int>(static_cast<float>(pCurrent) + static_cast<float>(tTarget - pCurrent) * e);
    const int tToAdd = pCurrent >= pMax ? 0 : static_cast<int>(static_cast<float>(pEarned) * (1.0f - e));
    if (tToAdd >= 1) {
        snprintf(pBuffer, pSize, "%i / %i (+%i)", tShown, static_cast<int>(pMax), tToAdd);
    } else {
        snprintf(pBuffer, pSize, "%i / %i", tShown, static_cast<int>(pMax));
    }
}

void AdventureCombatUI::RenderDoctorPanel(float pFill, float pYOffset, int pEarned)
{
    AdventureInventory* rInventory = AdventureInventory::Fetch();
    if (!rInventory) return;
    // A bag without charges to hold draws no panel rather than dividing by its size.
    const int32_t tMax = rInventory->GetDoctorBagChargesMax();
    if (tMax < 1) return;
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glTranslatef(0.0f, pYOffset, 0.0f);
    const int32_t tCurrent = rInventory->GetDoctorBagCharges();
    // The bag cannot go past its size: 8 charges and 5 earned in a bag of 10 give 10.
    const int32_t tTarget = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(tCurrent) + pEarned, tMax));

    DrawIfPresent(mArt.rVictory[cxVicDoctorBarBack]);
    BirchBitmap::DrawHorizontalPercent(mArt.rVictory[cxVicDoctorBarFill], static_cast<float>(tTarget) / static_cast<float>(tMax));
    DrawIfPresent(mArt.rVictory[cxVicDoctorBarFrame]);
    if (BirchFont* rHeader = mArt.rHeaderFont) {
        rHeader->DrawText(363.0f, 688.0f, 0, 1.0f, "Doctor Bag");
        char tText[96];
        ComposeDoctorBagText(tCurrent, tMax, pEarned, pFill, tText, sizeof(tText));
        rHeader->DrawText(645.0f, 688.0f, 0, 1.0f, tText);
    }
    // Beside the gauge, in words: what the win did to the bag, and what the bag is for.
    if (BirchFont* rWords = mArt.rDescriptionFont) {
        // Foes beaten within the first four rounds fill it: the line names the rounds this
        // win took, so that the player sees what earned the charges or would have.
        char tHappened[96];
        const int tRounds = mRoundNumber;
        const char* rPlural = tRounds == 1 ? "" : "s";
        // The order of the cases matters. A win that earned nothing is named first, then a full
        // bag that could take nothing, and only then the two lines that give a number.
        if (pEarned < 1) {
            snprintf(tHappened, sizeof(tHappened), "Won in %i round%s. Win within 4 to refill it.", tRounds, rPlural);
        } else if (tCurrent >= tMax) {
            snprintf(tHappened, sizeof(tHappened), "Won in %i round%s, but the bag is already full.", tRounds, rPlural);
        } else if (tRounds <= 4) {
            snprintf(tHappened, sizeof(tHappened), "Won in %i round%s: +%i charges.", tRounds, rPlural,
                     static_cast<int>(tTarget - tCurrent));
        } else {
            snprintf(tHappened, sizeof(tHappened), "Won in %i rounds: +%i for foes beaten by round 4.", tRounds,
                     static_cast<int>(tTarget - tCurrent));
        }
        rWords->DrawText(cxBagWordsX, 684.0f, 0, 1.0f, tHappened);
        rWords->DrawText(cxBagWordsX, 706.0f, 0, 1.0f,
                         mAutoDoctorBag ? "Its charges heal the party as the fight ends."
                                        : "Its charges heal the party outside fights (pause menu).");
    }
    glTranslatef(0.0f, -pYOffset, 0.0f);
}
