// The status block under an enemy's portrait on the combat field: the sliding health
// bar, the stun meter and resistance, and one line per status effect.
#include "adventure/combat/AdventureCombatEntity.h"

#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/combat/RenderTextToFit.h"
#include "core/script/ScriptNumbers.h"
#include "adventure/combat/StatusIconPack.h"
#include "core/base/BirchLinkedList.h"
#include "core/math/EasingFunction.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// A flat box in the Underlay's centre colour behind one status line.
void DrawLineBox(BirchBitmap* pUnderlay, float pLeft, float pTop, float pTextW, float pTextH)
{
    pUnderlay->Bind();
    glBegin(GL_QUADS);
    glTexCoord2f(0.5f, 0.5f);
    glVertex2f(pLeft - 2.0f, pTop);
    glTexCoord2f(0.5f, 0.5f);
    glVertex2f(pLeft - 2.0f + pTextW + 21.0f, pTop);
    glTexCoord2f(0.5f, 0.5f);
    glVertex2f(pLeft - 2.0f + pTextW + 21.0f, pTop + pTextH + 3.0f);
    glTexCoord2f(0.5f, 0.5f);
    glVertex2f(pLeft - 2.0f, pTop + pTextH + 3.0f);
    glEnd();
}

} // namespace

float AdventureCombatEntity::ComputeShownHealth() const
{
    if (mHealthMax <= 0) return 0.0f;
    const float tFrom = static_cast<float>(mDisplayHealthFrom) / static_cast<float>(mHealthMax);
    const float tTo = static_cast<float>(mDisplayHealthTo) / static_cast<float>(mHealthMax);
    const float t = std::clamp(EasingFunction::QuadraticOut(static_cast<float>(mHealthDisplayTimer), 30.0f), 0.0f, 1.0f);
    return tFrom + (tTo - tFrom) * t;
}

int32_t AdventureCombatEntity::ComputeShownHealthNumber() const
{
    // Counted in points, not as a share of the maximum: a share such as 4/30 comes back
    // from float a hair under 4 and would read one too low until the next change.
    const float t = std::clamp(EasingFunction::QuadraticOut(static_cast<float>(mHealthDisplayTimer), 30.0f), 0.0f, 1.0f);
    if (t >= 1.0f) return mDisplayHealthTo;
    const float tStep = static_cast<float>(mDisplayHealthTo - mDisplayHealthFrom) * t;
    return mDisplayHealthFrom + static_cast<int32_t>(std::lround(tStep));
}

void AdventureCombatEntity::RenderStatOverlay(float pX, float pY, BirchFont* pFont, const StatusIconPack& pPack) const
{
    if (!pFont || !AdventureCombatUI::xAreIconsValid) return;
    BirchBitmap* const cxNeeded[] = { pPack.rEnemyComboBar, pPack.rEnemyHealthBarFill, pPack.rEnemyHealthBarFrame,
                                      pPack.rEnemyHealthBarUnder, pPack.rStun, pPack.rUnderlay };
    for (BirchBitmap* rImage : cxNeeded) {
        if (!rImage) return;
    }

    const float tLeft = pX - static_cast<float>(pPack.rEnemyHealthBarFrame->GetWidth()) * 0.5f;
    const float tShown = ComputeShownHealth();
    const int tShownNumber = ComputeShownHealthNumber();

    pPack.rEnemyComboBar->Draw(tLeft, pY);
    pFont->DrawTextArgs(tLeft + 45.0f, pY + 22.0f, 24, 1.0f, "%i/%i", tShownNumber, mHealthMax);
    pPack.rEnemyHealthBarUnder->Draw(tLeft, pY);
    if (tShown > 0.0f) {
        // Cut off, not squeezed: the texture runs only as far as the share shown.
        BirchBitmap* rFill = pPack.rEnemyHealthBarFill;
        const float tFillX = tLeft + static_cast<float>(rFill->GetXOffset());
        const float tFillY = pY + static_cast<float>(rFill->GetYOffset());
        const float tFillW = static_cast<float>(rFill->GetWidth()) * tShown;
        const float tFillH = static_cast<float>(rFill->GetHeight());
        rFill->Bind();
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2f(tFillX, tFillY);
        glTexCoord2f(tShown, 0.0f);
        glVertex2f(tFillX + tFillW, tFillY);
        glTexCoord2f(tShown, 1.0f);
        glVertex2f(tFillX + tFillW, tFillY + tFillH);
        glTexCoord2f(0.0f, 1.0f);
        glVertex2f(tFillX, tFillY + tFillH);
        glEnd();
    }
    pPack.rEnemyHealthBarFrame->Draw(tLeft, pY);

    const float tTextH = static_cast<float>(pFont->GetTextHeight());
    const float tLineH = tTextH + 2.0f;
    float tTop = pY - tLineH;
    char tText[64];
    // Each line keeps inside the card: its box starts at the bar's left edge and a text
    // wider than the room after the icon is squeezed into it.
    const float tTextRoom = static_cast<float>(pPack.rEnemyHealthBarFrame->GetWidth()) - 21.0f;
    auto Line = [&](BirchBitmap* pIcon, float pTextDrop) {
        const float tTextW = std::min(static_cast<float>(pFont->GetTextWidth(tText)), tTextRoom);
        DrawLineBox(pPack.rUnderlay, tLeft + 2.0f, tTop, tTextW, tTextH);
        if (pIcon) pIcon->Draw(tLeft, tTop);
        RenderTextLeftToFit(pFont, tLeft + 18.0f, tTop + pTextDrop, tTextRoom, tText);
        tTop -= tLineH;
    };
    if (mStunLevel > 0) {
        snprintf(tText, sizeof(tText), "Resist: %i (%i)", mStunLevel, mStunRecoveryCountdown);
        Line(pPack.rStun, 0.0f);
    }
    // The meter names itself: a bare pair of numbers under a foe reads as nothing.
    snprintf(tText, sizeof(tText), "Stun %i/%i", mStunAccumulated, ComputeStunResist());
    Line(pPack.rStun, 0.0f);
    if (!mEffectList) return;
    // The turns are counted as the inspection screen counts them.
    const bool tActing = IsTakingItsTurn();
    for (BirchLinkedListEntry* rEntry = mEffectList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const CombatEffectPack* rEffect = static_cast<const CombatEffectPack*>(rEntry->rData);
        BirchBitmap* rIcon = rEffect ? GetImageFromType(rEffect->mCode, pPack) : nullptr;
        if (!rIcon) continue;
        int tValue = rEffect->mStrength;
        if (rEffect->mCode == cxCodeBlind && tValue > 0) {
            tValue = script_numbers::TruncateToInt32(static_cast<float>(tValue) * GetDamageFactor(cxDamageBlinding));
        }
        const int tTurns = CountTurnsStillToCome(rEffect->mCode, rEffect->mDuration, tActing);
        if (tTurns < 0) snprintf(tText, sizeof(tText), "%i", tValue);
        // The card leaves little room: a short word for an effect on its last turn, so
        // the line keeps the font's own size.
        else if (tTurns == 0) snprintf(tText, sizeof(tText), "%i (last)", tValue);
        else snprintf(tText, sizeof(tText), "%i (%i)", tValue, tTurns);
        Line(rIcon, 2.0f);
    }
}
