// A visual-novel character: names, expressions and emotions, its moves on stage,
// the per-tick timers and its drawing.
#include "novel/characters/VeilwoodDialogueCharacter.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/math/EasingFunction.h"
#include "novel/characters/SpineExpression.h"
#include <SDL_opengl.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Turns emotion names into a posed, placed and tinted character. SetEmotion looks a name up in the
// emotion map, finds the expression named there and starts its animation, so expressions and map
// entries must be added first. Setters for moves and focus only store targets and reset timers;
// Update counts those timers once per tick and advances the skeletons. PlanRender works out
// position, scale and colours from the timers without changing anything, and Render carries that
// plan out in GL. The character's lists own the expressions, and the two expression pointers only
// refer into them.
VeilwoodDialogueCharacter::VeilwoodDialogueCharacter()
{
    mType = cxTypeCode;
    ResetString(mInternalName, "Unnamed");
    ResetString(mEmotionName, "Neutral");
    // Alias entries point back to this character, so this list must not delete its data. The other
    // two lists receive a deletion function with each element.
    mAliases = new BirchLinkedList(false);
    mExpressions = new BirchLinkedList(true);
    mEmotionMap = new BirchLinkedList(true);
}

VeilwoodDialogueCharacter::~VeilwoodDialogueCharacter()
{
    free(mInternalName);
    free(mEmotionName);
    free(mDialoguePath);
    delete mAliases;
    delete mExpressions;
    delete mEmotionMap;
}

// --- Names -------------------------------------------------------------------------

void VeilwoodDialogueCharacter::SetInternalName(const char* pName)
{
    if (!pName) return;
    ResetString(mInternalName, pName);
}

void VeilwoodDialogueCharacter::SetDialoguePath(const char* pPath)
{
    ResetString(mDialoguePath, pPath);
}

void VeilwoodDialogueCharacter::AddAlias(const char* pName)
{
    if (!pName) return;
    mAliases->AddElement(pName, this);
}

bool VeilwoodDialogueCharacter::IsAliasOnList(const char* pName) const
{
    // The stored value is this character, never null, so finding any value means the alias exists.
    return pName && mAliases->GetElementByName(pName) != nullptr;
}

// --- Expressions and emotions ------------------------------------------------------

void VeilwoodDialogueCharacter::AddExpression(const char* pName, const char* pFolder, const char* pImagePath, const char* pFirstAnimation,
                                              const char* pSecondAnimation)
{
    if (!pName || !pFolder || !pImagePath || !pFirstAnimation || !pSecondAnimation) return;
    auto* tExpression = new SpineExpression();
    tExpression->Construct(pFolder, pImagePath, pFirstAnimation, pSecondAnimation);
    mExpressions->AddElement(pName, tExpression, RootObject::DeleteThis);
    // The newest expression becomes current at once, without a fade. This happens even if its
    // files failed to load, in which case it draws nothing.
    rCurrentExpression = tExpression;
}

void VeilwoodDialogueCharacter::AddEmotionMap(const char* pEmotion, const char* pExpressionName, const char* pAnimationName)
{
    if (!pEmotion || !pExpressionName || !pAnimationName) return;
    auto* tEntry = static_cast<VeilwoodEmotionPack*>(calloc(1, sizeof(VeilwoodEmotionPack)));
    if (!tEntry) return;
    CopyBounded(tEntry->mExpressionName, sizeof(tEntry->mExpressionName), pExpressionName);
    CopyBounded(tEntry->mAnimationName, sizeof(tEntry->mAnimationName), pAnimationName);
    char tEmotion[VeilwoodEmotionPack::cxNameLen] = {};
    CopyBounded(tEmotion, sizeof(tEmotion), pEmotion);
    mEmotionMap->AddElement(tEmotion, tEntry, FreeThis);
}

SpineExpression* VeilwoodDialogueCharacter::GetExpression(const char* pName) const
{
    if (!pName) return nullptr;
    return static_cast<SpineExpression*>(mExpressions->GetElementByName(pName));
}

void VeilwoodDialogueCharacter::SetEmotion(const char* pEmotion)
{
    // "NoChange" lets a caller pass an emotion field through without touching the present one.
    if (!pEmotion || !strcmp(pEmotion, "NoChange")) return;
    const auto* tEntry = static_cast<const VeilwoodEmotionPack*>(mEmotionMap->GetElementByName(pEmotion));
    if (!tEntry) return;
    SpineExpression* rFound = GetExpression(tEntry->mExpressionName);
    if (!rFound) return;
    // The name is stored only after both lookups succeed, so an unknown emotion changes nothing at
    // all.
    ResetString(mEmotionName, pEmotion);

    // Within one expression the skeleton blends between its own animations, so no fade between two
    // images is started.
    if (rFound == rCurrentExpression) {
        rFound->SetEmotion(tEntry->mAnimationName);
        return;
    }
    mExpressionFadeTimer = 0;
    rPreviousExpression = rCurrentExpression;
    rCurrentExpression = rFound;
    rFound->SetEmotion(tEntry->mAnimationName);
    // The new expression is posed right away, because the character's Update leaves the skeletons
    // of unfocused characters still and would otherwise not apply the animation.
    rFound->Update();
    // With nothing to fade from, the fade is marked as finished and the expression shows in full
    // at once.
    if (!rPreviousExpression) {
        mExpressionFadeTimer = cxExpressionFadeTicks;
        rPreviousExpression = rCurrentExpression;
    }
}

void VeilwoodDialogueCharacter::SetRenderHFlip(bool pFlag)
{
    // Only expressions already added are flipped; one added later starts unflipped.
    for (BirchLinkedListEntry* tEntry = mExpressions->GetHeadEntry(); tEntry; tEntry = tEntry->rNext) {
        static_cast<SpineExpression*>(tEntry->rData)->SetHFlipFlag(pFlag);
    }
}

// --- Position ------------------------------------------------------------------------

void VeilwoodDialogueCharacter::SetRenderPosition(float pX, float pY)
{
    // The timers are left alone: during a slide this changes the target while the start point
    // stays.
    mX = pX;
    mY = pY;
}

void VeilwoodDialogueCharacter::SetRenderPositionBySlide(float pX, float pY, int pTicks)
{
    if (pTicks < 1) return;
    mFadeMode = false;
    mMoveTimer = 0;
    mMoveLength = pTicks;
    // The old target becomes the start and mX, mY take the new target at once, so GetRenderX gives
    // the destination during a slide. PlanRender works out the points in between.
    mStartX = mX;
    mStartY = mY;
    mX = pX;
    mY = pY;
}

void VeilwoodDialogueCharacter::SetRenderPositionByFade(float pX, float pY, int pTicks)
{
    if (pTicks == 0) return;
    mFadeMode = true;
    // The sign picks the direction: 20 fades in over 20 ticks, -20 fades out over 20. The position
    // jumps straight to the target, as a fade has no path.
    mFadingOut = pTicks < 0;
    mMoveTimer = 0;
    // Callers pass small constants; the clamp keeps INT_MIN from negating into itself.
    mMoveLength = pTicks < 0 ? (pTicks == INT32_MIN ? INT32_MAX : -pTicks) : pTicks;
    mX = pX;
    mY = pY;
}

void VeilwoodDialogueCharacter::MaxOutPosition()
{
    // A move of 20 ticks is set to 19, and the next Update brings it to its end.
    mMoveTimer = mMoveLength - 1;
}

// --- Frame ---------------------------------------------------------------------------

void VeilwoodDialogueCharacter::Update(bool pAnimateAlways)
{
    if (mExpressionFadeTimer < cxExpressionFadeTicks) mExpressionFadeTimer++;
    if (mMoveTimer < mMoveLength) mMoveTimer++;
    else mFadeIn = false;
    const bool tFocused = mFocus || mOverrideFocus;
    if (tFocused) {
        // The timer climbs to 30 with focus and falls back to 0 without it, so a change halfway
        // turns around from where it stands.
        if (mFocusTimer < cxFocusTicks) mFocusTimer++;
    } else if (mFocusTimer > 0) {
        mFocusTimer--;
    }

    // Unfocused characters on stage stand still.
    if (!rCurrentExpression || !(tFocused || pAnimateAlways)) return;
    // The outgoing expression keeps moving only while it can still be seen. The timers above have
    // already run, so fades and moves go on for characters that stand still.
    if (rPreviousExpression && mExpressionFadeTimer < cxExpressionFadeTicks) rPreviousExpression->Update();
    rCurrentExpression->Update();
}

VeilwoodDialogueCharacter::DrawPlan VeilwoodDialogueCharacter::PlanRender(float pZoom) const
{
    DrawPlan tPlan;
    if (!rCurrentExpression || pZoom == 0.0f) return tPlan;
    tPlan.mDraws = true;
    const bool tFocused = mFocus || mOverrideFocus;
    const float tFocusShare = mFocusTimer / static_cast<float>(cxFocusTicks);
    // Brightness runs from 0.25 without focus to 1 with full focus; a timer of 15 gives 0.625.
    const float tB = 0.25f + 0.75f * tFocusShare;
    tPlan.mBrightness = tB;
    // Focus switches the scale to the zoom at once, while its loss shrinks it from 1.0 to 0.9 over
    // 30 ticks. The zoom plays no part in the unfocused scale.
    tPlan.mScale = tFocused ? pZoom : 0.9f + 0.1f * tFocusShare;
    tPlan.mPushedBack = !tFocused;

    const float tCurrent = mExpressionFadeTimer / static_cast<float>(cxExpressionFadeTicks);
    const float tPrevious = 1.0f - tCurrent;
    tPlan.mX = mX + mHalfWidth;
    tPlan.mY = mY + mRenderOffset;

    if (IsMoving()) {
        // The setters accept no length below 1, and IsMoving means the timer is below the length,
        // so this cannot divide by zero and stays under 1.
        const float tT = mMoveTimer / static_cast<float>(mMoveLength);
        // A character fading in shows only its current expression and ignores the expression fade.
        // At tick 5 of 20 with full focus, colour and alpha are both 0.25.
        if (mFadeMode && !mFadingOut) {
            tPlan.mCurrentColour = tB * tT;
            tPlan.mCurrentAlpha = tT;
            return tPlan;
        }
        if (mFadeMode) {
            // Fading out multiplies in the expression fade, so an expression that was itself still
            // fading in does not jump to full strength.
            tPlan.mCurrentColour = tB * (1.0f - tT) * tCurrent;
            tPlan.mCurrentAlpha = (1.0f - tT) * tCurrent;
            return tPlan;
        }
        // A slide replaces only the position and goes on to the colours below, so an expression
        // can change while the character moves.
        const float tEase = EasingFunction::QuadraticOut(tT);
        tPlan.mX = mStartX + (mX - mStartX) * tEase + mHalfWidth;
        tPlan.mY = mStartY + (mY - mStartY) * tEase + mRenderOffset;
    }
    tPlan.mDrawsPrevious = rPreviousExpression && tPrevious > 0.0f;
    // Colour already contains the alpha, as the GL_ONE source factor in SpineExpression needs. At
    // fade tick 4 of 10 the previous expression has alpha 0.6 and the current one 0.4.
    tPlan.mPreviousColour = tB * tPrevious;
    tPlan.mPreviousAlpha = tPrevious;
    tPlan.mCurrentColour = tB * tCurrent;
    tPlan.mCurrentAlpha = tCurrent;
    return tPlan;
}

void VeilwoodDialogueCharacter::Render(float pZoom)
{
    const DrawPlan tPlan = PlanRender(pZoom);
    if (!tPlan.mDraws) return;
    glPushMatrix();
    if (tPlan.mPushedBack) glTranslatef(0.0f, 0.0f, -cxUnfocusedDepth);
    // The previous expression is drawn first so that the current one blends over it.
    if (tPlan.mDrawsPrevious) {
        glColor4f(tPlan.mPreviousColour, tPlan.mPreviousColour, tPlan.mPreviousColour, tPlan.mPreviousAlpha);
        rPreviousExpression->RenderAtCenter(tPlan.mX, tPlan.mY, tPlan.mScale);
    }
    // RenderAtCenter reads its tint from the GL colour, so the colour must be set before the call.
    glColor4f(tPlan.mCurrentColour, tPlan.mCurrentColour, tPlan.mCurrentColour, tPlan.mCurrentAlpha);
    rCurrentExpression->RenderAtCenter(tPlan.mX, tPlan.mY, tPlan.mScale);
    // White is restored so that the character's tint does not carry over to later drawing.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glPopMatrix();
}

void VeilwoodDialogueCharacter::RenderAtCenter(float pX, float pY)
{
    if (!rCurrentExpression) return;
    // Focus, moves and fades play no part here: the current expression is drawn at scale 1 in the
    // colour the caller has set.
    rCurrentExpression->RenderAtCenter(pX, pY + mRenderOffset, 1.0f);
}
