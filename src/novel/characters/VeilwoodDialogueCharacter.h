// A visual-novel character: its animated expressions, the emotions that pick one
// of them, and where it stands on stage with its slide, fade and focus timers.
#pragma once

#include "core/base/RootObject.h"

#include <cstdint>

class BirchLinkedList;
class SpineExpression;
struct lua_State;

// One emotion of the emotion map: the expression it shows and that expression's animation.
struct VeilwoodEmotionPack
{
    static constexpr int cxNameLen = 32;
    char mExpressionName[cxNameLen] = {};
    char mAnimationName[cxNameLen] = {};
};

class VeilwoodDialogueCharacter : public RootObject
{
public:
    static constexpr int cxTypeCode = 43;
    static constexpr int cxFocusTicks = 30;
    static constexpr int cxExpressionFadeTicks = 10;
    // Unfocused characters sit this much further back so the focused one wins the depth test.
    static constexpr float cxUnfocusedDepth = 0.000001f;

    VeilwoodDialogueCharacter();
    ~VeilwoodDialogueCharacter() override;

    bool IsOfType(int pCode) override { return pCode == cxTypeCode; }

    // --- Names ---------------------------------------------------------------------
    void SetInternalName(const char* pName);
    const char* GetInternalName() const { return mInternalName; }
    const char* GetEmotionName() const { return mEmotionName; }
    void SetDialoguePath(const char* pPath);
    const char* GetDialoguePath() const { return mDialoguePath; }
    void AddAlias(const char* pName);
    bool IsAliasOnList(const char* pName) const;

    // --- Expressions and emotions ----------------------------------------------------
    // Loads an expression from the folder and makes it the current one.
    void AddExpression(const char* pName, const char* pFolder, const char* pImagePath, const char* pFirstAnimation, const char* pSecondAnimation);
    // Names are cut to 31 characters; a second entry for an emotion is never found.
    void AddEmotionMap(const char* pEmotion, const char* pExpressionName, const char* pAnimationName);
    void SetEmotion(const char* pEmotion);
    SpineExpression* GetCurrentExpression() const { return rCurrentExpression; }
    SpineExpression* GetPreviousExpression() const { return rPreviousExpression; }
    SpineExpression* GetExpression(const char* pName) const;
    int GetExpressionFadeTimer() const { return mExpressionFadeTimer; }

    // --- Drawing settings ------------------------------------------------------------
    void SetHalfWidth(float pValue) { mHalfWidth = pValue; }
    float GetHalfWidth() const { return mHalfWidth; }
    void SetRenderOffset(float pValue) { mRenderOffset = pValue; }
    float GetRenderOffset() const { return mRenderOffset; }
    void SetRenderHFlip(bool pFlag);
    void SetFocus(bool pFlag) { mFocus = pFlag; }
    bool IsFocused() const { return mFocus; }
    void SetOverrideFocus(bool pFlag) { mOverrideFocus = pFlag; }
    bool IsOverrideFocused() const { return mOverrideFocus; }
    int GetFocusTimer() const { return mFocusTimer; }

    // --- Position ----------------------------------------------------------------------
    void SetRenderPosition(float pX, float pY);
    void SetRenderPositionBySlide(float pX, float pY, int pTicks);
    // Negative ticks fade out.
    void SetRenderPositionByFade(float pX, float pY, int pTicks);
    // The move ends at the next update.
    void MaxOutPosition();
    bool IsMoving() const { return mMoveTimer < mMoveLength; }
    bool IsFadingOut() const { return mFadingOut && IsMoving(); }
    bool IsFadeMove() const { return mFadeMode; }
    int GetMoveTimer() const { return mMoveTimer; }
    int GetMoveLength() const { return mMoveLength; }
    float GetRenderX() const { return mX; }
    float GetRenderY() const { return mY; }
    void SetFadeInFlag(bool pFlag) { mFadeIn = pFlag; }
    bool GetFadeInFlag() const { return mFadeIn; }
    // Where the investigation screen last drew the character.
    float mInvestigationX = 0.0f;
    float mInvestigationY = 0.0f;

    // --- Frame -----------------------------------------------------------------------
    void Update(bool pAnimateAlways);
    void Render(float pZoom);
    void RenderAtCenter(float pX, float pY);

    // What Render draws, without GL: position, scale, brightness and the two
    // expressions' colour factors and alphas (a factor multiplies the brightness).
    struct DrawPlan
    {
        bool mDraws = false;
        float mX = 0.0f;
        float mY = 0.0f;
        float mScale = 1.0f;
        float mBrightness = 0.0f;
        bool mPushedBack = false;
        bool mDrawsPrevious = false;
        float mPreviousColour = 0.0f;
        float mPreviousAlpha = 0.0f;
        float mCurrentColour = 0.0f;
        float mCurrentAlpha = 0.0f;
    };
    DrawPlan PlanRender(float pZoom) const;

    static void HookToLuaState(lua_State* pLuaState);

private:
    char* mInternalName = nullptr;
    char* mEmotionName = nullptr;
    bool mFadeMode = false;
    bool mFadingOut = false;
    int32_t mMoveTimer = 1;
    int32_t mMoveLength = 1;
    float mHalfWidth = 0.0f;
    float mX = 0.0f;
    float mY = 0.0f;
    float mStartX = 0.0f;
    float mStartY = 0.0f;
    float mRenderOffset = 0.0f;
    bool mFocus = false;
    bool mOverrideFocus = false;
    int32_t mFocusTimer = 0;
    char* mDialoguePath = nullptr;
    BirchLinkedList* mAliases = nullptr;
    int32_t mExpressionFadeTimer = cxExpressionFadeTicks;
    SpineExpression* rPreviousExpression = nullptr;
    SpineExpression* rCurrentExpression = nullptr;
    BirchLinkedList* mExpressions = nullptr;
    BirchLinkedList* mEmotionMap = nullptr;
    bool mFadeIn = false;
};
