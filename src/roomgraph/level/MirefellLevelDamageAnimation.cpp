// The room-graph level's damage pop-ups: in the character pane's portrait area the
// hit actor blinks, the damage rises as numbers, and a knocked-out actor flashes
// white and fades out as a black silhouette. While any play the turn waits.
#include "roomgraph/level/MirefellLevel.h"

#include "core/base/BirchLinkedList.h"
#include "core/data/DataLibrary.h"
#include "core/math/EasingFunction.h"
#include "present/audio/AudioManager.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/overlays/DamageAnimPack.h"

#include <SDL_opengl.h>
#include <cstdio>

namespace {

// Damage hits are queued by BeginDamageAnimation and played strictly one after another:
// UpdateDamageAnimation advances the timer of the queue's head alone and drops that entry when its
// ticks are used up. RenderDamageAnimation draws the same head without changing it, first the
// picture through SubRenderDamageAnimation and then the numbers or a word over it. Both read the
// entry's own tick count, so the constants below fix sound, blink, flash and fade together.
// mIsDamageAnimating stays set until the queue is empty.
constexpr int cxHitTicks = 35;
// Counted from the start of the hit, not from its end: a knockout adds 50 ticks to the 35 of a
// plain hit.
constexpr int cxKnockoutTicks = 85;
constexpr int cxBlinkTicks = 14;
// A knocked-out actor flashes white from the end of the hit until here, then fades.
constexpr int cxFlashEndTicks = 50;

void Sound(const char* pName)
{
    if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound(pName);
}

// Null when the library or the alias is missing; the caller then leaves out the numbers but still
// draws the picture.
BirchFont* DamageFont()
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary || !rLibrary->FontAliasExists("Classic Level Damage")) return nullptr;
    return rLibrary->GetFont("Classic Level Damage");
}

// The image drawn untextured in one colour: the flash and the silhouette.
void DrawFlat(BirchBitmap* pImage, float pX, float pY, float pRed, float pGreen, float pBlue, float pAlpha)
{
    // With texturing left on, the quad would take its colours from whichever texture is bound.
    glDisable(GL_TEXTURE_2D);
    glColor4f(pRed, pGreen, pBlue, pAlpha);
    const float tW = static_cast<float>(pImage->GetWidth());
    const float tH = static_cast<float>(pImage->GetHeight());
    glBegin(GL_QUADS);
    glVertex2f(pX, pY);
    glVertex2f(pX + tW, pY);
    glVertex2f(pX + tW, pY + tH);
    glVertex2f(pX, pY + tH);
    glEnd();
    glEnable(GL_TEXTURE_2D);
}

} // namespace

// True means the picture is left out for this tick. The remainder by 4 gives two ticks hidden and
// two shown: hidden at 0, 1, 4, 5, 8, 9, 12 and 13, then steadily visible.
bool MirefellLevel::IsDamageBlinking(int pTimer, int pHealthDamage, int pWillpowerDamage)
{
    // A complete miss does not blink.
    if (pHealthDamage < 1 && pWillpowerDamage < 1) return false;
    return pTimer <= cxBlinkTicks && pTimer % 4 < 2;
}

bool MirefellLevel::IsKnockoutFading(int pTimer, bool pIsKnockout)
{
    return pIsKnockout && pTimer >= cxFlashEndTicks;
}

// With xAnimateDamage off nothing is queued, and mIsDamageAnimating keeps its value.
void MirefellLevel::BeginDamageAnimation(Actor* pActor, int pHealthDamage, int pWillpowerDamage)
{
    if (!pActor || !xAnimateDamage) return;
    mIsDamageAnimating = true;
    DamageAnimPack* nPack = new DamageAnimPack();
    nPack->Clear();
    nPack->mTimer = 0;
    nPack->mHealthDamage = pHealthDamage;
    nPack->mWillpowerDamage = pWillpowerDamage;
    nPack->rActor = pActor;
    // Picture and knockout are settled here, when the hit is queued, so later changes to the
    // actor's stats do not alter an entry that is still waiting its turn.
    nPack->rImage = pActor->GetActiveImage();
    const CombatStats tStats = pActor->GetCombatStatistics();
    // The stats are read as they stand now, so the damage has to be applied before this call for a
    // knockout to be noticed. Either health or willpower below 1 is enough.
    nPack->mIsKnockout = !pActor->PersistsThroughKnockout() && (tStats.mHealth < 1 || tStats.mWillpower < 1);
    mDamageQueue->AddElementAsTail("X", nPack, DamageAnimPack::DeleteThis);
}

void MirefellLevel::UpdateDamageAnimation()
{
    DamageAnimPack* rPack = static_cast<DamageAnimPack*>(mDamageQueue->GetHead());
    if (!rPack) {
        mIsDamageAnimating = false;
        return;
    }
    // The sound belongs to the tick before the first increment, so a queued hit stays silent until
    // it reaches the head. A resisted attack counts as a miss here.
    if (rPack->mTimer == 0) {
        const bool tMissed = rPack->mHealthDamage < 1 && rPack->mWillpowerDamage < 1;
        Sound(tMissed ? "Combat|AttackMiss" : "Combat|AttackHit");
    }
    rPack->mTimer++;
    if (rPack->mTimer < cxHitTicks) return;
    bool tRemove = false;
    if (!rPack->mIsKnockout) {
        tRemove = true;
    } else {
        // The test for equality makes the sound play once, although this branch runs on each tick
        // from 35 to 85.
        if (rPack->mTimer == cxHitTicks) Sound("Combat|MonsterDie");
        tRemove = rPack->mTimer >= cxKnockoutTicks;
    }
    if (!tRemove) return;
    // rPack must not be used after this, as its entry has left the queue.
    mDamageQueue->DeleteHead();
    mIsDamageAnimating = mDamageQueue->GetListSize() > 0;
}

void MirefellLevel::RenderDamageAnimation()
{
    DamageAnimPack* rPack = static_cast<DamageAnimPack*>(mDamageQueue->GetHead());
    if (!rPack || !rPack->rImage) return;

    if (!IsDamageBlinking(rPack->mTimer, rPack->mHealthDamage, rPack->mWillpowerDamage)) {
        // The hit actor stands exactly where the portrait does, clear of the rows below.
        float tCentreY = 0.0f;
        float tScale = 0.0f;
        if (GetPortraitPlacement(rPack->rImage, tCentreY, tScale)) {
            const float tTrueW = rPack->rImage->GetTrueWidth() ? static_cast<float>(rPack->rImage->GetTrueWidth()) : 1.0f;
            const float tTrueH = rPack->rImage->GetTrueHeight() ? static_cast<float>(rPack->rImage->GetTrueHeight()) : 1.0f;
            glPushMatrix();
            glTranslatef(mCharacterW * 0.5f, tCentreY, 0.0f);
            glScalef(tScale, tScale, 1.0f);
            // Drawing from minus half the size puts the picture's middle on the translated origin,
            // so the scale works around its centre.
            SubRenderDamageAnimation(-tTrueW / 2.0f, -tTrueH / 2.0f);
            glPopMatrix();
        }
    }

    BirchFont* rFont = DamageFont();
    if (!rFont || rPack->mTimer >= cxHitTicks) return;
    // The offset is 130 plus up to 60 more as the easing runs; it is subtracted from the pane's
    // middle, so the text climbs.
    const float tRise = EasingFunction::QuadraticInOut(static_cast<float>(rPack->mTimer), static_cast<float>(cxHitTicks)) * 60.0f + 130.0f;
    const float tY = mCharacterH * 0.5f - tRise;
    auto Centred = [&](const char* pText, float pShift, float pRed, float pGreen, float pBlue) {
        glColor4f(pRed, pGreen, pBlue, 1.0f);
        const float tX = mCharacterW * 0.5f - rFont->GetTextWidth(pText) * 0.5f * 3.0f + pShift;
        rFont->DrawText(tX, tY, 0, 3.0f, pText);
    };
    const int tHealth = rPack->mHealthDamage;
    const int tWill = rPack->mWillpowerDamage;
    char tBuffer[32];
    // The signs choose the word: health 0 with willpower -1 gives "Miss!", health -1 with
    // willpower 0 gives "Resist!". When both are 0 nothing is written.
    if (tHealth == 0 && tWill < 0) {
        Centred("Miss!", 0.0f, 0.5f, 0.5f, 0.5f);
    } else if (tHealth < 0 && tWill == 0) {
        Centred("Resist!", 0.0f, 1.0f, 0.4f, 0.9f);
    } else {
        if (tHealth > 0) {
            snprintf(tBuffer, sizeof(tBuffer), "%i", tHealth);
            // With two numbers to show, health moves left and willpower right by tRise, so they
            // drift apart while rising; a single number stays centred.
            Centred(tBuffer, tWill > 0 ? -tRise : 0.0f, 1.0f, 0.0f, 0.0f);
        }
        if (tWill > 0) {
            snprintf(tBuffer, sizeof(tBuffer), "%i", tWill);
            Centred(tBuffer, tHealth > 0 ? tRise : 0.0f, 0.8f, 0.1f, 1.0f);
        }
    }
    KestrelColor::ClearMixer();
}

void MirefellLevel::SubRenderDamageAnimation(float pX, float pY)
{
    DamageAnimPack* rPack = static_cast<DamageAnimPack*>(mDamageQueue->GetHead());
    if (!rPack || !rPack->rImage) return;
    BirchBitmap* rImage = rPack->rImage;
    const int tTimer = rPack->mTimer;
    if (!rPack->mIsKnockout || tTimer < cxHitTicks) {
        rImage->Draw(pX, pY);
        return;
    }
    // The fade covers 30 ticks from tick 50, so it is over at 80; the entry then stays on,
    // undrawn, until it is removed at 85.
    if (tTimer >= 80) return;

    glEnable(GL_STENCIL_TEST);
    // Marks left by an earlier frame would let the flat colour spill outside this picture.
    glClear(GL_STENCIL_BUFFER_BIT);
    if (tTimer < cxFlashEndTicks) {
        // The actor flashes to white.
        glStencilFunc(GL_ALWAYS, 2, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        rImage->Draw(pX, pY);
        glStencilFunc(GL_EQUAL, 2, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        // The white builds up over the picture: 0 of 15 steps at tick 35, 14 of 15 at tick 49.
        DrawFlat(rImage, pX, pY, 1.0f, 1.0f, 1.0f, EasingFunction::QuadraticOut(static_cast<float>(tTimer - 35), 15.0f));
    } else {
        // A black silhouette that fades away; the picture itself is not seen.
        glStencilFunc(GL_ALWAYS, 2, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        // With colour writes off, this draw leaves only its stencil marks. Both masks must be back
        // on before DrawFlat, or the silhouette would not appear.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthMask(GL_FALSE);
        rImage->Draw(pX, pY);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glStencilFunc(GL_EQUAL, 2, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        DrawFlat(rImage, pX, pY, 0.0f, 0.0f, 0.0f,
                 1.0f - EasingFunction::QuadraticInOut(static_cast<float>(tTimer - cxFlashEndTicks), 30.0f));
    }
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_TEXTURE_2D);
    KestrelColor::ClearMixer();
}
