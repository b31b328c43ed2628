// The text level's command path and input step: typed commands, the history,
// the mouse wheel by screen region, the scrollbars and every click. Buttons, map
// clicks, locality entries and popup rows all end in RunCommand, so the handler
// script sees one stream of commands.
#include "textadv/level/TextLevel.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/math/HitDetection.h"
#include "core/script/LuaManager.h"
#include "menus/entry/StringEntry.h"
#include "present/audio/AudioManager.h"
#include "present/fonts/BirchFont.h"
#include "present/fonts/BirchFontWrap.h"
#include "present/input/ControlManager.h"
#include "textadv/level/PopupCommand.h"
#include "textadv/level/TextPack.h"
#include "textadv/screens/TextLevOptions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// History entries carry only their names; every entry holds this marker.
char xHistoryMarker = 0;

// Without an audio manager the sound is skipped, so callers need no check of their own.
void PlaySound(const char* pName)
{
    if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound(pName);
}

// A missing control manager reads as no press, here and in IsDown, so input code can run without
// one.
bool IsFirstPress(const char* pControl)
{
    const ControlManager* rControls = ControlManager::Fetch();
    return rControls && rControls->IsFirstPress(pControl);
}

bool IsDown(const char* pControl)
{
    const ControlManager* rControls = ControlManager::Fetch();
    return rControls && rControls->IsDown(pControl);
}

} // namespace

void TextLevel::SetStringHandler(const char* pPath)
{
    ResetString(mStringHandler, pPath);
}

// Zero means there is no usable font. Callers test for it before they scroll by a line or divide
// by the height.
float TextLevel::GetMeasureLineHeight() const
{
    const BirchFont* rFont = GetMeasureFont();
    if (!rFont) return 0.0f;
    const int tHeight = rFont->GetTextHeight();
    return tHeight < 1 ? 0.0f : static_cast<float>(tHeight);
}

// Returns whether this level is still active after the handler script, which may replace or close
// it. On false the caller must return without touching a member. The echo and the history keep the
// typed case, while mLastCommand and the script get the lowered text.
bool TextLevel::RunCommand(const char* pCommand)
{
    if (!pCommand) return true;
    const RootLevel* const rSelf = this;
    // A copy: the command may be a popup row that step 5 frees.
    const char* rTrimmed = pCommand;
    while (*rTrimmed == ' ') rTrimmed++;
    const std::string tCommand(rTrimmed);

    // 2: the echo, not trimmed by the log limit until the next text arrives. A long
    // command is cut into lines the width of the log, as appended text is.
    const std::string tEcho = "> " + tCommand;
    BirchFont* rEchoFont = GetLineFontForNewText();
    BirchFontWrap tWrap(rEchoFont, tEcho.c_str(), tEcho.size(), mTextWrapWidth);
    for (size_t tPlace = 0; tPlace < tEcho.size();) {
        // Without a font there is nothing to measure, so the whole echo becomes one line.
        size_t tTaken = rEchoFont ? tWrap.NextPiece(tPlace, tEcho.size()) : tEcho.size();
        // A piece of zero length would leave tPlace where it is and loop forever, so the rest of
        // the text is taken at once.
        if (tTaken < 1) tTaken = tEcho.size() - tPlace;
        char* tLine = InitializeString("%.*s", static_cast<int>(tTaken), tEcho.c_str() + tPlace);
        // Advanced before the allocations are checked, so that a failed line is skipped and not
        // tried again without end.
        tPlace += tTaken;
        if (!tLine) continue;
        KEST_MEMORY_HERE();
        TextPack* nLine = static_cast<TextPack*>(kestmemoryalloc(sizeof(TextPack)));
        if (!nLine) {
            free(tLine);
            continue;
        }
        nLine->Initialize();
        nLine->mText = tLine;
        nLine->mRevealTimer = 1;
        // On success the log owns the line and frees it through DeleteThis; on failure it is freed
        // here. The font goes to the front of mTextLogFonts only when the line went in, which
        // keeps the two lists in step, newest first.
        if (mTextLog->AddElementAsHead("X", nLine, TextPack::DeleteThis)) {
            mTextLogFonts.push_front(rEchoFont);
        } else {
            TextPack::DeleteThis(nLine);
        }
    }
    // Zero is the bottom end of the scrollbar, so a command brings the view back to the newest
    // text.
    mTextScroll = 0;

    // 3: one-letter commands are not worth recalling.
    if (tCommand.size() > 1 && mCommandHistory->AddElementAsHead(tCommand.c_str(), &xHistoryMarker)) {
        // One command adds at most one entry, so dropping one from the tail, the oldest, is enough
        // to hold the limit.
        if (mCommandHistory->GetListSize() > cxHistoryLimit) mCommandHistory->DeleteTail();
    }

    // 4-5.
    std::string tLower(tCommand);
    for (char& rChar : tLower) {
        // Only the ASCII capitals change; other bytes, such as those of accented letters, pass
        // through as typed.
        if (rChar >= 'A' && rChar <= 'Z') rChar = static_cast<char>(rChar - 'A' + 'a');
    }
    ResetString(mLastCommand, tLower.c_str());
    mCommandEntry->SetString("");
    mPopupList->ClearList();

    // 6: an empty line still reaches the handler.
    if (!mStringHandler) return true;
    // The script may call SetStringHandler or end the level, either of which can free the path, so
    // it runs from a copy.
    const std::string tHandler(mStringHandler);
    LuaManager* rLua = LuaManager::Fetch();
    if (rLua) rLua->ExecuteLuaFile(tHandler.c_str(), 1, "S", tLower.c_str());
    return IsStillActive(rSelf);
}

// Turns the change in the wheel's running count into a scroll or a zoom, chosen by the region
// under the pointer: the locality list, the text log, or zoom everywhere else.
void TextLevel::ReadWheel(int pX, int pY, int pWheel)
{
    const int tLast = mLastWheel;
    // Stored before any return, so that movement is not counted again on the next reading, even
    // when this one has no effect.
    mLastWheel = pWheel;
    // The first reading after creation only sets the reference.
    if (tLast == cxNoWheelYet) return;

    const float tX = static_cast<float>(pX);
    const float tY = static_cast<float>(pY);
    if (IsPointWithin(tX, tY, 980.0f, 485.0f, 1360.0f, 760.0f)) {
        const float tLineHeight = GetMeasureLineHeight();
        if (tLineHeight <= 0.0f) return;
        if (pWheel < tLast) {
            // The locality list moves one line height per reading however far the wheel turned.
            // The sum is made in 64 bits because a large offset plus a line could overflow an int.
            const int64_t tScrolled = static_cast<int64_t>(mLocalityScroll) + static_cast<int64_t>(tLineHeight);
            mLocalityScroll = static_cast<int>(std::min<int64_t>(INT32_MAX, tScrolled));
            ClampLocalityScroll();
        } else if (pWheel > tLast) {
            mLocalityScroll -= static_cast<int>(tLineHeight);
            ClampLocalityScroll();
        }
    } else if (IsPointWithin(tX, tY, 2.0f, 404.0f, 2.0f + 968.0f, 404.0f + 362.0f)) {
        // The log takes the full difference: with a scroll of 5, a count going from 10 to 12 gives
        // 7, before clamping.
        mTextScroll = ClampTextScroll(static_cast<int64_t>(mTextScroll) + static_cast<int64_t>(pWheel) - tLast);
    } else if (pWheel < tLast) {
        SetZoomIndex(std::min(mZoomIndex + 1, cxZoomLevels - 1));
    } else if (pWheel > tLast) {
        SetZoomIndex(std::max(mZoomIndex - 1, 0));
    }
}

// The cursor is a slot in the history, 0 being the newest entry and -1 meaning none is recalled.
// With two entries, Up shows slot 0, then slot 1; a third Up blanks the line and steps back to 1,
// so Down then shows slot 0.
void TextLevel::HandleHistoryKeys()
{
    if (IsFirstPress("GUI|Up")) {
        mHistoryCursor++;
        const char* rOlder = mCommandHistory->GetNameOfElementBySlot(mHistoryCursor);
        if (rOlder) {
            mCommandEntry->SetString(rOlder);
        } else {
            mCommandEntry->SetString("");
            mHistoryCursor--;
        }
    }
    if (IsFirstPress("GUI|Dn")) {
        mHistoryCursor--;
        const char* rNewer = mHistoryCursor >= 0 ? mCommandHistory->GetNameOfElementBySlot(mHistoryCursor) : nullptr;
        if (rNewer) {
            mCommandEntry->SetString(rNewer);
        } else {
            mCommandEntry->SetString("");
            // Down from -1 gives -2, which is put back so that the next Up starts at slot 0 again.
            if (mHistoryCursor < -1) mHistoryCursor = -1;
        }
    }
}

// One tick of input, in a fixed order. Queue runs, commands and clicks can all end the level, so
// each is followed by a return or a check before members are used again.
void TextLevel::UpdateInput()
{
    // 1: pointer and wheel.
    int tX = -1;
    int tY = -1;
    int tWheel = cxNoWheelYet;
    const ControlManager* rControls = ControlManager::Fetch();
    if (rControls) {
        rControls->GetMouseCoords(tX, tY, tWheel);
        ReadWheel(tX, tY, tWheel);
    }

    // 2-3: the world pane's pointer, then the queue.
    HandleWorldMouse();
    // A blocked queue is not run. The size is taken after this run, so step 8 sees only what this
    // tick's input changed.
    if (!mIsBlocked && RunQueue(false) == QueueStop::cxLevelGone) return;
    const int tQueuedBefore = mInstructionQueue->GetListSize();

    bool tRunFollowUp = true;
    if (mIsBlocked) {
        // 4: a key releases the queue, which goes on in the next tick.
        if (rControls && rControls->IsAnyKeyPressed()) mIsBlocked = false;
    } else {
        // 5-6: history and the command line; a finished command ends the tick.
        HandleHistoryKeys();
        mCommandEntry->Update();
        if (mCommandEntry->IsComplete()) {
            mCommandEntry->SetCompleteFlag(false);
            mHistoryCursor = -1;
            // RunCommand clears the entry while it works, so the text is copied out first. The
            // return follows whatever the result, since the level may be gone; instructions the
            // command queued wait for the next tick.
            const std::string tCommand(mCommandEntry->GetString());
            RunCommand(tCommand.c_str());
            return;
        }
        // 7: clicks.
        mPopupHighlight = -1;
        mLocalityHighlight = -1;
        // An open popup takes the pointer for itself: buttons, map and scrollbars get no clicks
        // until it closes.
        if (mPopupList->GetListSize() > 0) {
            tRunFollowUp = HandlePopupPointer(tX, tY);
        } else {
            tRunFollowUp = HandlePointerClicks(tX, tY);
        }
        if (!tRunFollowUp) return;
    }

    // 8: follow-up.
    if (mInstructionQueue->GetListSize() != tQueuedBefore && !mIsBlocked) {
        // Passing true marks this as the follow-up run, made only when the clicks changed the
        // queue's length.
        if (RunQueue(true) == QueueStop::cxLevelGone) return;
    }
    if (mMajorDialoguePending && mInstructionQueue->GetListSize() == 0) StartMajorDialogue();
    if (mTextRolled) PlaySound("Doll|TextRoll");
}

// Returns false when the tick must end: the popup was closed because the pointer left its outer
// rectangle, or a row ran its command and may have ended the level.
bool TextLevel::HandlePopupPointer(int pX, int pY)
{
    const float tX = static_cast<float>(pX);
    const float tY = static_cast<float>(pY);
    if (!mPopupOuterRect.IsPointWithin(tX, tY)) {
        mPopupList->ClearList();
        return false;
    }
    const float tLineHeight = GetMeasureLineHeight();
    if (tLineHeight <= 0.0f) return true;
    if (tX < mPopupRect.mLft || tX > mPopupRect.mRgt || tY < mPopupRect.mTop) return true;
    // Rows are one line high, counted from the top: with lines of 20 pixels, a pointer 45 below
    // the top gives 45 / 20, row 2. Below the last row there is no element in the slot, and the
    // click is ignored.
    mPopupHighlight = static_cast<int>((tY - mPopupRect.mTop) / tLineHeight);
    if (!IsFirstPress("MouseLft")) return true;
    const PopupCommand* rRow = static_cast<const PopupCommand*>(mPopupList->GetElementBySlot(mPopupHighlight));
    if (!rRow) return true;
    const std::string tCommand(rRow->mCommand ? rRow->mCommand : "");
    RunCommand(tCommand.c_str());
    return false;
}

// Returns false when the tick must end, because a command may have ended the level or the options
// screen opened.
bool TextLevel::HandlePointerClicks(int pX, int pY)
{
    const float tX = static_cast<float>(pX);
    const float tY = static_cast<float>(pY);

    // a-b: hover and drags.
    UpdateLocalityHover(pX, pY);
    if (!IsDown("MouseLft")) {
        mTextScrollbarDragging = false;
        mLocalityScrollbarDragging = false;
    }
    if (mLocalityScrollbarDragging) HandleLocalityScrollbar(pX, pY, false);
    if (mTextScrollbarDragging) {
        // The thumb's middle follows the pointer over the 270 pixels it travels.
        const float tPosition = (713.0f - tY) / 270.0f * static_cast<float>(GetTextScrollLimit());
        // Bounded as a float first, because rounding a value outside the range of long has no
        // defined result.
        mTextScroll = ClampTextScroll(std::lround(std::max(-1.0e9f, std::min(1.0e9f, tPosition))));
        mDragAnchorY = tY;
    }
    if (!IsFirstPress("MouseLft")) return true;

    // c: buttons.
    if (!mOptionsDisabled && mOptionsButton.IsPointWithin(tX, tY)) {
        mOptionsScreen->RefreshValues(this);
        mOptionsScreen->Activate();
        PlaySound("Menu|Select");
        return false;
    }
    bool tHitButton = false;
    for (int i = 0; i < cxNavigationButtons && !tHitButton; i++) {
        if (!mNavigationRects[i].IsPointWithin(tX, tY)) continue;
        tHitButton = true;
        // The hit is already recorded, so a disabled navigation button still absorbs the click as
        // far as the other buttons are concerned.
        if (mNavigationDisabled) continue;
        // A button drawn greyed out buzzes, and still sends its word, so that the
        // handler script answers why it leads nowhere.
        if (!(mNavFlags & (1 << i))) PlaySound("Menu|Failed");
        if (!RunCommand(cxNavigationWords[i])) return false;
    }
    if (!tHitButton && mZoomOutButton.IsPointWithin(tX, tY)) {
        tHitButton = true;
        if (!mZoomDisabled) {
            SetZoomIndex(std::min(mZoomIndex + 1, cxZoomLevels - 1));
            PlaySound("Menu|ChangeHighlight");
        }
    }
    if (!tHitButton && mZoomInButton.IsPointWithin(tX, tY)) {
        if (!mZoomDisabled) {
            SetZoomIndex(std::max(mZoomIndex - 1, 0));
            PlaySound("Menu|ChangeHighlight");
        }
    }

    // Independently of the buttons: the map under the pointer.
    if (mWorldPane.IsPointWithin(tX, tY) && strcmp(mWorldClickCommand, "Null") && !mNavigationDisabled) {
        const std::string tCommand(mWorldClickCommand);
        if (!RunCommand(tCommand.c_str())) return false;
    }

    HandleTextScrollbarClick(pX, pY);
    HandleLocalityScrollbar(pX, pY, true);
    return HandleLocalityClick(pX, pY);
}

// The bar has three zones by depth from its top at 404: an arrow in the first 24 pixels, an arrow
// from 324 on, and the track between them. Above the thumb scrolls by 3, below it by -3, and on
// the thumb a drag begins that HandlePointerClicks carries on in later ticks.
void TextLevel::HandleTextScrollbarClick(int pX, int pY)
{
    if (!IsPointWithin(static_cast<float>(pX), static_cast<float>(pY), 947.0f, 404.0f, 970.0f, 751.0f)) return;
    const int tDepth = pY - 404;
    int64_t tScroll = ClampTextScroll(mTextScroll);
    if (tDepth < 24) {
        tScroll += 1;
    } else if (tDepth >= 324) {
        tScroll -= 1;
    } else {
        const float tThumbBottom = GetTextThumbBottom();
        const float tThumbTop = tThumbBottom - 30.0f;
        if (pY < tThumbTop) {
            tScroll += 3;
        } else if (pY > tThumbBottom) {
            tScroll -= 3;
        } else {
            mTextScrollbarDragging = true;
            mDragAnchorY = static_cast<float>(pY);
        }
    }
    PlaySound("Menu|ChangeHighlight");
    // Clamped again after the step: with a limit of 10, a scroll of 9 plus 3 ends at 10.
    mTextScroll = ClampTextScroll(tScroll);
}

// Takes 64 bits so that callers can add a step or a wheel difference first and have the sum
// brought into 0 to the limit without overflow.
int TextLevel::ClampTextScroll(int64_t pValue) const
{
    if (pValue < 0) return 0;
    const int tLimit = GetTextScrollLimit();
    if (pValue > tLimit) return tLimit;
    return static_cast<int>(pValue);
}
