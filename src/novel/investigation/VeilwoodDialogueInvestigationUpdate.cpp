// The investigation screen's tick: the panel and selection timers, the talkers'
// animations, the bottom bar and the edge scrolling of the background, the hovered
// portrait, and one click taken in a fixed order.
#include "novel/dialogue/VeilwoodDialogue.h"

#include "core/base/BirchLinkedList.h"
#include "core/math/EasingFunction.h"
#include "novel/characters/SpineExpression.h"
#include "novel/characters/VeilwoodDialogueCharacter.h"
#include "novel/investigation/InvestigationObjectPack.h"
#include "novel/level/VeilwoodLevel.h"
#include "novel/menus/VeilwoodScreenSupport.h"
#include "platform/skeletal/Skeletal.h"

#include <algorithm>
#include <string>

namespace {
constexpr float cxEdgeScrollSpeed = 10.0f;
constexpr float cxLeftEdge = 64.0f;
constexpr float cxRightEdge = 1302.0f;
constexpr float cxScrollBandTop = 128.0f;
constexpr float cxBarTop = 624.0f;

void Select()
{
    veilwood::PlaySound("UI|Select");
}

// The top of a talker's figure as the talk panel draws it, feet at pFootY: the highest
// point of any part of its current expression. False when it has no figure to measure.
bool FigureTop(VeilwoodDialogueCharacter* pTalker, float pFootY, float& sTop)
{
    SpineExpression* rExpression = pTalker ? pTalker->GetCurrentExpression() : nullptr;
    if (!rExpression || !rExpression->GetSkeleton()) return false;
    bool tAny = false;
    float tHighest = 0.0f;
    for (const spSlot& tSlot : rExpression->GetSkeleton()->slots) {
        const int tCount = rExpression->BuildSlotVertices(&tSlot, 1.0f, 1.0f, 1.0f, 1.0f);
        for (int i = 0; i < tCount; i++) {
            tHighest = tAny ? std::max(tHighest, rExpression->GetVertices()[i].mY) : rExpression->GetVertices()[i].mY;
            tAny = true;
        }
    }
    // The skeleton's y axis points up, the screen's down.
    if (tAny) sTop = pFootY + pTalker->GetRenderOffset() - tHighest;
    return tAny;
}
} // namespace

void VeilwoodDialogue::CanScrollInventory(bool& sLeft, bool& sRight) const
{
    sLeft = mInventoryScroll > 0;
    sRight = mInventoryScroll < mDiscoveredObjects->GetListSize() - cxInventorySlots;
}

void VeilwoodDialogue::UpdateInvestigationMode()
{
    float tMX = 0.0f;
    float tMY = 0.0f;
    veilwood::ReadMouse(tMX, tMY);
    // The bar takes clicks where the player saw it drawn: lowered by its drop, as the
    // last frame showed it, before this tick moves it.
    const float tBarMY = tMY - GetBarDrop();
    mHoveredBarButton = -1;
    for (int i = 0; i < 2; i++) {
        if (mBarRects[i].IsPointWithin(tMX, tBarMY)) mHoveredBarButton = i;
    }

    if (mShowToNoOneTimer > 0 && (!mTalking || mSelectedTalker != -1)) mShowToNoOneTimer = 0;
    else if (mShowToNoOneTimer > 0) mShowToNoOneTimer--;
    if (mLookFirstTimer > 0 && !mTalking) mLookFirstTimer = 0;
    else if (mLookFirstTimer > 0) mLookFirstTimer--;

    if (mTalking && mTalkPanelTimer < cxPanelTicks) mTalkPanelTimer++;
    else if (!mTalking && mTalkPanelTimer > 0) mTalkPanelTimer--;

    if (mSelectedTalker == -1) {
        if (mSelectionTimer < cxPanelTicks) mSelectionTimer++;
        if (mSelectionTimer >= cxPanelTicks) rLastSelectedTalker = nullptr;
    } else if (mSelectionTimer > 0) {
        mSelectionTimer--;
    }

    for (BirchLinkedListEntry* rEntry = mTalkables->GetHeadEntry(); rEntry; rEntry = rEntry->rNext)
        static_cast<VeilwoodDialogueCharacter*>(rEntry->rData)->Update(true);

    const int tTalkers = mTalkables->GetListSize();
    if (!mTalking) {
        if (tMY >= cxBarTop) mBarTimer = std::min(cxBarTicks, mBarTimer + 1);
        else mBarTimer = std::max(0, mBarTimer - 1);

        float tDirection = 0.0f;
        if (tMY >= cxScrollBandTop && tMY < cxBarTop) {
            if (tMX < cxLeftEdge) tDirection = 1.0f;
            else if (tMX >= cxRightEdge) tDirection = -1.0f;
        }
        if (tDirection != 0.0f) {
            if (mEdgeScrollTimer < cxEdgeScrollTicks) mEdgeScrollTimer++;
            VeilwoodLevel* rLevel = VeilwoodLevel::Fetch();
            const float tStep = cxEdgeScrollSpeed * EasingFunction::QuadraticIn(static_cast<float>(mEdgeScrollTimer),
                                                                                 static_cast<float>(cxEdgeScrollTicks));
            rLevel->SetBackgroundOffset(rLevel->GetBackgroundOffset() + tDirection * tStep);
        } else {
            mEdgeScrollTimer = 0;
        }
    } else {
        if (mBarTimer < cxBarTicks) mBarTimer++;
        if (mSelectedTalker == -1) {
            mHoveredPortrait = -1;
            if (mTalkRects[cxTalkPortrait0].IsPointWithin(tMX, tMY)) mHoveredPortrait = tTalkers == 1 ? -1 : 0;
            else if (mTalkRects[cxTalkPortrait1].IsPointWithin(tMX, tMY)) mHoveredPortrait = tTalkers == 1 ? 0 : 1;
            else if (mTalkRects[cxTalkPortrait2].IsPointWithin(tMX, tMY)) mHoveredPortrait = 2;
            else if (mTalkRects[cxTalkLeftArrow].IsPointWithin(tMX, tMY)) mHoveredPortrait = -2;
            else if (mTalkRects[cxTalkRightArrow].IsPointWithin(tMX, tMY)) mHoveredPortrait = -3;
            // A portrait answers over its figure, not over the empty scene above its head,
            // nor under the row of found objects drawn over its feet.
            if (mHoveredPortrait >= 0 && IsOnItemRow(tMX, tMY)) mHoveredPortrait = -1;
            if (mHoveredPortrait >= 0) {
                auto* rTalker = static_cast<VeilwoodDialogueCharacter*>(mTalkables->GetElementBySlot(mTalkScroll + mHoveredPortrait));
                float tTop = 0.0f;
                if (FigureTop(rTalker, cxTalkPortraitY, tTop) && tMY < tTop) mHoveredPortrait = -1;
            }
        }
    }

    if (!veilwood::Pressed("MouseLft")) return;

    // Scripts run below may change the lists: what they need is copied first.
    if (mBarRects[0].IsPointWithin(tMX, tBarMY)) {
        Select();
        if (mTalking) DeactivateTalkingMode();
        else ActivateTalkingMode();
        return;
    }
    if (mBarRects[1].IsPointWithin(tMX, tBarMY)) {
        Select();
        const std::string tScript(mGoHomeScript);
        const std::string tArgument(mGoHomeArgument);
        veilwood::RunScriptWith(tScript.c_str(), tArgument.c_str());
        return;
    }
    const int tDiscovered = mDiscoveredObjects->GetListSize();
    // An arrow at its end is drawn dimmed and stays silent.
    bool tCanLeft = false;
    bool tCanRight = false;
    CanScrollInventory(tCanLeft, tCanRight);
    if (mBarRects[2].IsPointWithin(tMX, tBarMY)) {
        if (tCanLeft) Select();
        mInventoryScroll = std::max(0, mInventoryScroll - 1);
        return;
    }
    if (mBarRects[3].IsPointWithin(tMX, tBarMY)) {
        if (tCanRight) Select();
        mInventoryScroll = std::max(0, std::min(mInventoryScroll + 1, tDiscovered - cxInventorySlots));
        return;
    }

    auto Talker = [&]() -> VeilwoodDialogueCharacter* {
        return static_cast<VeilwoodDialogueCharacter*>(mTalkables->GetElementBySlot(mHoveredPortrait + mTalkScroll));
    };
    auto RunTalker = [&](VeilwoodDialogueCharacter* pTalker, const char* pArgument) {
        const char* rPath = pTalker->GetDialoguePath();
        if (!rPath) return;
        const std::string tPath(rPath);
        const std::string tArgument(pArgument);
        veilwood::RunScriptWith(tPath.c_str(), tArgument.c_str());
    };

    // The close-up lies over the scene: a click on it closes it rather than reaching
    // the spots it covers. While talking, the talk panel lies over it instead.
    if (!mTalking && rCloseupObject && tMX >= cxCloseupLft && tMX <= cxCloseupRgt && tMY >= cxCloseupTop &&
        tMY <= cxCloseupBot) {
        Select();
        ClearDiscoveredObjectPtr();
        return;
    }

    // A spot of the scene is hit only where it is seen, not under the row drawn over it.
    const bool tOnRow = IsOnItemRow(tMX, tMY);
    if (!mTalking) {
        const float tOffset = VeilwoodLevel::Fetch()->GetBackgroundOffset();
        for (BirchLinkedListEntry* rEntry = mInvestigationObjects->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const auto* rObject = static_cast<const InvestigationObjectPack*>(rEntry->rData);
            if (tOnRow || !rObject->mHitbox.IsPointWithin(tMX - 0.5f * tOffset, tMY)) continue;
            Select();
            const std::string tScript(rObject->mScript);
            const std::string tArgument(rObject->mArgument);
            veilwood::RunScriptWith(tScript.c_str(), tArgument.c_str());
            return;
        }
    } else if (mSelectedTalker == -1) {
        if (mHoveredPortrait == -2) {
            if (mTalkScroll > 0) {
                mTalkScroll--;
                Select();
            }
            return;
        }
        if (mHoveredPortrait == -3) {
            if (mTalkScroll < tTalkers - 3) {
                mTalkScroll++;
                Select();
            }
            return;
        }
        if (mHoveredPortrait >= 0) {
            Select();
            if (VeilwoodDialogueCharacter* rTalker = Talker()) {
                mSelectedTalker = mHoveredPortrait;
                rLastSelectedTalker = rTalker;
            }
            return;
        }
    } else {
        if (GetTalkButtonPanel(cxTalkLater).IsPointWithin(tMX, tMY)) {
            Select();
            mSelectedTalker = -1;
            return;
        }
        if (GetTalkButtonPanel(cxTalkChat).IsPointWithin(tMX, tMY)) {
            if (VeilwoodDialogueCharacter* rTalker = Talker()) {
                Select();
                RunTalker(rTalker, "Chat");
                return;
            }
        }
    }

    // The inventory: the player uses a found object, or shows it to the talker.
    int tSlot = 0;
    int tIndex = 0;
    for (BirchLinkedListEntry* rEntry = mDiscoveredObjects->GetHeadEntry(); rEntry && tSlot < cxInventorySlots;
         rEntry = rEntry->rNext, tIndex++) {
        if (tIndex < mInventoryScroll) continue;
        const auto* rObject = static_cast<const InvestigationObjectPack*>(rEntry->rData);
        if (!mBarRects[4 + tSlot++].IsPointWithin(tMX, tBarMY)) continue;
        Select();
        const std::string tArgument(rObject->mArgument);
        if (!mTalking) {
            const std::string tScript(rObject->mScript);
            veilwood::RunScriptWith(tScript.c_str(), tArgument.c_str());
        } else if (mSelectedTalker == -1) {
            // Shown to no one: the line under the time bar says to choose someone first.
            mLookFirstTimer = 0;
            mShowToNoOneTimer = cxShowToNoOneTicks;
        } else if (VeilwoodDialogueCharacter* rTalker = Talker()) {
            RunTalker(rTalker, tArgument.c_str());
        }
        return;
    }

    // A spot of the scene clicked while talking: the line under the time bar says that
    // spots are looked at in Look mode.
    if (mTalking) {
        const float tOffset = VeilwoodLevel::Fetch()->GetBackgroundOffset();
        for (BirchLinkedListEntry* rEntry = mInvestigationObjects->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const auto* rObject = static_cast<const InvestigationObjectPack*>(rEntry->rData);
            if (tOnRow || !rObject->mHitbox.IsPointWithin(tMX - 0.5f * tOffset, tMY)) continue;
            mShowToNoOneTimer = 0;
            mLookFirstTimer = cxShowToNoOneTicks;
            return;
        }
    }
}
