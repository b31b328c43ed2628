// The dialogue box's decisions and the darkened major-sequence presentation, with
// the nine-slice card both the decision card and other screens draw.
#include "menus/dialogue/WorldDialogue.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/math/EasingFunction.h"
#include "core/script/LuaManager.h"
#include "menus/entry/StringEntry.h"
#include "menus/dialogue/DecisionPack.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "present/input/ControlManager.h"

#include <SDL_opengl.h>
#include <cstdlib>
#include <strings.h>
#include <utility>

namespace {
// Reads the named control through the ControlManager. When there is no manager it answers false,
// so the decision code then simply sees no input.
bool IsFirstPress(const char* pName)
{
    ControlManager* rControls = ControlManager::Fetch();
    return rControls && rControls->IsFirstPress(pName);
}

// The card is anchored at its left and bottom edges, so ComputeDecisionCard makes it grow upwards
// and to the right as decisions are added or get wider.
constexpr float cxCardLeft = 17.0f;
constexpr float cxCardBottom = 540.0f;
constexpr float cxCardCorner = 30.0f;
constexpr float cxThird = 0.333333f;
} // namespace

// The list is emptied only when the mode changes. Switching on from off drops decisions added
// earlier, so a script activates the mode first and adds its decisions afterwards. Repeating the
// current mode keeps the list but restarts the tick count that delays Activate in UpdateDecisions.
void WorldDialogue::SetDecisionMode(bool pFlag)
{
    if (pFlag != mIsDecisionMode) ClearDecisions();
    mIsDecisionMode = pFlag;
    mDecisionTicks = 0;
}

// The highlight goes back to 0 together with the list, so it cannot point past the end of a
// shorter list built later.
void WorldDialogue::ClearDecisions()
{
    mHighlightedDecision = 0;
    mDecisions->ClearList();
}

// A null in any of the three strings drops the decision without a message. The pack comes from raw
// allocation, which runs no constructor, so Initialize has to come before the strings are set.
// Every pack is stored under the same name, "X", and is therefore fetched by slot number and not
// by name.
void WorldDialogue::AddDecision(const char* pText, const char* pScript, const char* pArgument)
{
    if (!pText || !pScript || !pArgument) return;
    KEST_MEMORY_HERE();
    DecisionPack* tPack = static_cast<DecisionPack*>(kestmemoryalloc(sizeof(DecisionPack)));
    if (!tPack) return;
    tPack->Initialize();
    ResetString(tPack->mText, pText);
    ResetString(tPack->mScript, pScript);
    ResetString(tPack->mArgument, pArgument);
    mDecisions->AddElementAsTail("X", tPack, DecisionPack::DeleteThis);
    RefreshDecisionPositions();
}

int WorldDialogue::GetDecisionCount() const
{
    return mDecisions->GetListSize();
}

// Handles at most one key per tick, with Up before Down before Activate. The highlight stops at
// both ends and does not wrap. An empty list switches the mode off, so a box cannot wait on a
// choice that does not exist.
void WorldDialogue::UpdateDecisions()
{
    if (mDecisions->GetListSize() < 1) {
        SetDecisionMode(false);
        return;
    }
    mDecisionTicks++;
    if (IsFirstPress("Up")) {
        if (mHighlightedDecision > 0) mHighlightedDecision--;
    } else if (IsFirstPress("Down")) {
        // Activate counts only from the sixth update after the mode was set, when mDecisionTicks
        // reaches 6. A press in the first five updates is ignored.
        if (mHighlightedDecision < mDecisions->GetListSize() - 1) mHighlightedDecision++;
    } else if (IsFirstPress("Activate") && mDecisionTicks > 5) {
        DecisionPack* rChosen = static_cast<DecisionPack*>(mDecisions->GetElementBySlot(mHighlightedDecision));
        if (!rChosen) return;
        // The two strings are taken out of the pack because SetDecisionMode(false) clears the list
        // that holds it. The mode ends before the script runs, so decisions the script sets up
        // itself are not wiped afterwards. From here on this method owns both strings and frees
        // them once the script has returned.
        char* tScript = rChosen->mScript;
        char* tArgument = rChosen->mArgument;
        rChosen->mScript = nullptr;
        rChosen->mArgument = nullptr;
        SetDecisionMode(false);
        if (LuaManager* rLua = LuaManager::Fetch()) rLua->ExecuteLuaFile(tScript, 1, "S", tArgument);
        free(tScript);
        free(tArgument);
    }
}

// The height is the rows plus 25 units of padding, and the width is the widest text plus 62. Three
// rows of height 20 with a widest text of 100 give top 540 - 60 - 8 - 17 = 455 and right 17 + 100
// + 62 = 179.
TwoDimensionReal WorldDialogue::ComputeDecisionCard(int pCount, float pWidest, float pLineHeight)
{
    TwoDimensionReal tCard;
    tCard.Set(cxCardLeft, cxCardBottom - pCount * pLineHeight - 8.0f - 17.0f, cxCardLeft + pWidest + 8.0f + 24.0f + 30.0f,
              cxCardBottom);
    return tCard;
}

// Fades in over 30 ticks of pTimer. Once mHideTimer is anything but -1, the fade-out computed from
// it replaces the fade-in altogether. The clamp keeps the result usable as an alpha whatever the
// timers hold.
float WorldDialogue::FadeAlpha(int pTimer) const
{
    float tAlpha = EasingFunction::QuadraticInOut(static_cast<float>(pTimer), 30.0f);
    if (mHideTimer != -1) tAlpha = 1.0f - EasingFunction::QuadraticInOut(static_cast<float>(mHideTimer), 30.0f);
    if (tAlpha < 0.0f) tAlpha = 0.0f;
    if (tAlpha > 1.0f) tAlpha = 1.0f;
    return tAlpha;
}

// Draws a triangle pointing right, 5 units wide. Texturing is off while it is drawn, so the bound
// texture does not colour it, and is switched on again for the text and images that follow.
void WorldDialogue::RenderCursor(float pX0, float pY0, float pHeight, float pAlpha)
{
    glDisable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, pAlpha);
    glBegin(GL_TRIANGLES);
    glVertex2f(pX0, pY0);
    glVertex2f(pX0 + 5.0f, pY0 + pHeight / 2.0f);
    glVertex2f(pX0, pY0 + pHeight);
    glEnd();
    glEnable(GL_TEXTURE_2D);
}

// Measures all texts first, because the card has to be sized and drawn before the rows that lie on
// top of it. Text starts at x = 17 + 8 + 24 = 49 and the cursor at 41, which leaves the 5-unit
// triangle clear of the letters.
void WorldDialogue::RenderDecisions()
{
    if (!mIsConstructed) return;
    const float tAlpha = FadeAlpha(mPresentationTimer);
    const float tLineHeight = rMainFont->GetTextHeight() * 1.0f;
    float tWidest = 0.0f;
    for (int i = 0; i < mDecisions->GetListSize(); i++) {
        const float tWidth = static_cast<float>(
            rMainFont->GetTextWidth(static_cast<DecisionPack*>(mDecisions->GetElementBySlot(i))->mText));
        if (tWidth > tWidest) tWidest = tWidth;
    }
    const TwoDimensionReal tCard = ComputeDecisionCard(mDecisions->GetListSize(), tWidest, tLineHeight);

    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
    RenderDialogueBorderCard(rBorderCard, tCard.mLft, tCard.mTop, tCard.mRgt, tCard.mBot);
    for (int i = 0; i < mDecisions->GetListSize(); i++) {
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
        rMainFont->DrawText(cxCardLeft + 8.0f + 24.0f, tCard.mTop + 8.0f + i * tLineHeight, 0, 1.0f,
                            static_cast<DecisionPack*>(mDecisions->GetElementBySlot(i))->mText);
    }
    RenderCursor(cxCardLeft + 24.0f, tCard.mTop + tLineHeight * mHighlightedDecision + 7.0f + 8.0f,
                 0.8f * tLineHeight - 2.0f, 1.0f);
    KestrelColor::ClearMixer();
}

// The scale comes after the translation, so a highlighted decision grows from its own position and
// does not shift across the screen.
void WorldDialogue::SubrenderDecision(DecisionPack* pDecision, float pX, float pY, bool pIsHighlighted)
{
    if (!pDecision || !rMainFont) return;
    glPushMatrix();
    glTranslatef(pX, pY, 0.0f);
    if (pIsHighlighted) glScalef(1.1f, 1.1f, 1.0f);
    rMainFont->DrawText(0.0f, 0.0f, 0, mDecisionTextScale, pDecision->mText);
    glPopMatrix();
}

// Only switching on restarts the presentation timer, and with it the fade-in. Switching off leaves
// the timer as it is.
void WorldDialogue::SetMajorSequence(bool pFlag)
{
    mIsMajorSequence = pFlag;
    if (pFlag) mPresentationTimer = 0;
}

// The order of calls is the stacking order: dark overlay, actors, name, text, then decisions or
// string entry, with the flash over everything. Decisions and string entry wait until the text is
// complete.
void WorldDialogue::RenderMajorSequence()
{
    if (!mIsConstructed) return;
    const float tAlpha = FadeAlpha(mPresentationTimer);
    BirchBitmap::DrawFullColor(KestrelColor::MapRGBAF(0.1f, 0.1f, 0.1f, 0.8f * tAlpha));
    if (mIsVisualNovel) RenderVisualNovelActors(tAlpha);
    else RenderDialogueActors(tAlpha);
    RenderNamedBox(mRemappedDisplayName ? mRemappedDisplayName : mDisplayName);
    RenderOnlyText(42.0f, 600.0f, tAlpha);
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
    if (mIsDecisionMode && !mIsBlocked && mIsTextComplete) RenderDecisions();
    if (mIsStringEntryOpen && mStringEntry && mIsTextComplete) mStringEntry->Render();
    KestrelColor::ClearMixer();
    RenderFlash();
}

void WorldDialogue::RenderDialogueBorderCard(BirchBitmap* pImage, float pLft, float pTop, float pRgt, float pBot)
{
    if (!pImage) return;
    // The corners keep a fixed size of 30 units while the middle stretches. A card from x = 17 to
    // 179 is cut at 47 and 149, and the image itself is cut at its thirds.
    const float tXs[4] = {pLft, pLft + cxCardCorner, pRgt - cxCardCorner, pRgt};
    const float tYs[4] = {pTop, pTop + cxCardCorner, pBot - cxCardCorner, pBot};
    const float tFractions[4] = {0.0f, cxThird, cxThird * 2.0f, 1.0f};
    pImage->DrawNineSlice(tXs, tYs, tFractions);
}
