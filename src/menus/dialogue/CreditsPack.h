// One item of the dialogue box's credits: a text that fades in, holds and fades out
// at its own time, or a scrolling item (kept, never drawn).
#pragma once
#include "core/base/RootObject.h"

class BirchFont;

// A root object only so that scripts can make it active after "Create Credits Pack";
// it carries no type code of its own, and the credits script function finds it in
// the box's credits list instead.
struct CreditsPack : public RootObject
{
    static constexpr int cxKindUnset = -1;
    static constexpr int cxKindFades = 0;
    static constexpr int cxKindScroll = 1;
    static constexpr int cxTextLen = 127;

    int mKind;
    int mStartOffset;
    float mX;
    float mY;
    int mFlags;
    float mScale;
    BirchFont* rFont;
    char mText[cxTextLen + 1];
    int mFadeInTicks;
    int mHoldTicks;
    int mFadeOutTicks;
    float mScrollSpeed;

    CreditsPack() { Initialize(); }
    void Initialize();
    // Texts past 127 characters are cut there.
    void SetText(const char* pText);
    // Its effective tick e = t + start offset has passed the fade-in, hold and fade-out.
    bool IsComplete(int pTimer) const;
    void Update() {}
    // The alpha at credits tick t; 0 when it is not drawn.
    float ComputeAlpha(int pTimer) const;
    void Render(int pTimer) const;

    // Forgets the pack wherever it is active, so no script acts on it once freed.
    static void DeleteThis(void* pPack);
};
