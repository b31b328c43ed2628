// Flexible menu: the key-rebinding screen, where the nine adventure controls get
// new primary and secondary bindings that are applied and saved as a script.
#include "menus/flex/FlexMenu.h"

#include "core/base/Common.h"
#include "core/math/HitDetection.h"
#include "core/saves/SaveManager.h"
#include "present/fonts/BirchFont.h"
#include "present/input/ControlManager.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
const char* const cxRebindNames[FlexMenu::cxRebindRows] = { "Up",  "Left",     "Down",     "Right",  "Activate",
                                                           "Cancel", "Run", "DnLevel", "UpLevel" };

// The start-up keyboard bindings, by control, primary then secondary.
struct DefaultBinding
{
    const char* mName;
    int mPrimary;
    int mSecondary;
};
const DefaultBinding cxDefaultBindings[] = {
    { "Up", 82, 26 },      { "Left", 80, 4 },    { "Down", 81, 22 }, { "Right", 79, 7 },     { "Activate", 29, -1 },
    { "Cancel", 27, -1 },  { "Run", 225, -1 },   { "UpLevel", 20, 75 }, { "DnLevel", 8, 78 },
};

// The adventure opens its pause menu with "Cancel", and no row is named for the menu:
// that row says so, or a player has no way to learn the menu's key.
// The level keys read as what they do: they move up and down a floor.
const char* RowLabel(const char* pControl)
{
    if (!pControl) return pControl;
    if (!strcmp(pControl, "Cancel")) return "Cancel / Menu";
    if (!strcmp(pControl, "UpLevel")) return "Up a Level";
    if (!strcmp(pControl, "DnLevel")) return "Down a Level";
    return pControl;
}

// The binding rows the capture prompt stands over: it covers them whole, so that no
// row shows cut in half at its edges. It moves below them when the row being bound
// lies among them, so that row stays in sight.
constexpr int cxPromptFirstRow = 3;
constexpr int cxPromptLowerFirstRow = 6;
constexpr int cxPromptRows = 3;
} // namespace

void FlexMenu::FormatBinding(char* pBuffer, int pSize, const int* pCodes)
{
    // A player reads key names, as the control manager gives them; a code it has no
    // name for still shows as a number.
    const ControlManager* rControls = ControlManager::Fetch();
    const size_t tSize = static_cast<size_t>(pSize);
    if (pCodes[0] == -1) {
        snprintf(pBuffer, tSize, "Unbound");
    } else if (pCodes[0] != -2) {
        const char* rName = rControls ? rControls->GetNameOfKeyIndex(pCodes[0]) : nullptr;
        if (rName && rName[0]) snprintf(pBuffer, tSize, "%s", rName);
        else snprintf(pBuffer, tSize, "Key %i", pCodes[0]);
    } else if (pCodes[1] != -2) {
        snprintf(pBuffer, tSize, "Mouse %i", pCodes[1]);
    } else {
        snprintf(pBuffer, tSize, "Joypad %i", pCodes[2]);
    }
}

void FlexMenu::ActivateRebindingMode()
{
    if (!mIsReady) return;
    mRebindHover = -1;
    mIsRebindingMode = true;
    mCaptureSecondary = false;
    mCaptureRow = -1;

    if (!mRebindNames) {
        mRebindNames = static_cast<char**>(calloc(cxRebindRows, sizeof(char*)));
        for (int r = 0; mRebindNames && r < cxRebindRows; r++) mRebindNames[r] = InitializeString("%s", cxRebindNames[r]);
    }
    ControlManager* rControls = ControlManager::Fetch();
    for (int r = 0; r < cxRebindRows; r++) {
        for (int& rCode : mRebindCodes[r]) rCode = -1;
        if (!rControls) continue;
        const ControlState* rState = rControls->GetControlState(cxRebindNames[r]);
        mRebindCodes[r][0] = rState->mWatchKeyPri;
        mRebindCodes[r][1] = rState->mWatchMouseBtnPri;
        mRebindCodes[r][2] = rState->mWatchJoyPri;
        mRebindCodes[r][3] = rState->mWatchKeySec;
        mRebindCodes[r][4] = rState->mWatchMouseBtnSec;
        mRebindCodes[r][5] = rState->mWatchJoySec;
    }

    const float tH = static_cast<float>(rMenuFont->GetTextHeight()) + 24.0f;
    for (int r = 0; r < cxRebindRows; r++) mRebindRows[r].SetWH(204.9f, 115.2f + static_cast<float>(r) * tH, 887.9f, tH);
    mSaveChangesBox.SetWH(204.9f, 115.2f + 10.0f * tH, 443.95f, tH);
    mDefaultsBox.SetWH(648.85f, 115.2f + 10.0f * tH, 443.95f, tH);
}

namespace {
void FreeNames(char**& sNames)
{
    if (!sNames) return;
    for (int r = 0; r < FlexMenu::cxRebindRows; r++) free(sNames[r]);
    free(sNames);
    sNames = nullptr;
}
} // namespace

void FlexMenu::DeactivateRebindingMode(bool pApply)
{
    mIsRebindingMode = false;
    mCaptureRow = -1;
    ControlManager* rControls = ControlManager::Fetch();
    if (pApply && mRebindNames && rControls) {
        for (int r = 0; r < cxRebindRows; r++) {
            const int* rCodes = mRebindCodes[r];
            rControls->OverbindControl(mRebindNames[r], false, rCodes[0], rCodes[1], rCodes[2]);
            rControls->OverbindControl(mRebindNames[r], true, rCodes[3], rCodes[4], rCodes[5]);
        }
        if (SaveManager* rSaves = SaveManager::Fetch()) rSaves->SaveControlsFile();
    }
    FreeNames(mRebindNames);
}

void FlexMenu::DeactivateRebindingModeDefaults()
{
    mIsRebindingMode = false;
    mCaptureRow = -1;
    FreeNames(mRebindNames);
    if (ControlManager* rControls = ControlManager::Fetch()) {
        for (const DefaultBinding& rBinding : cxDefaultBindings) {
            rControls->OverbindControl(rBinding.mName, false, rBinding.mPrimary, -1, -1);
            rControls->OverbindControl(rBinding.mName, true, rBinding.mSecondary, -1, -1);
        }
    }
    if (SaveManager* rSaves = SaveManager::Fetch()) rSaves->SaveControlsFile();
}

bool FlexMenu::HasUnsavedBindings() const
{
    ControlManager* rControls = ControlManager::Fetch();
    if (!mIsRebindingMode || !rControls) return false;
    for (int r = 0; r < cxRebindRows; r++) {
        const ControlState* rState = rControls->GetControlState(cxRebindNames[r]);
        const int tLive[6] = { rState->mWatchKeyPri, rState->mWatchMouseBtnPri, rState->mWatchJoyPri,
                               rState->mWatchKeySec, rState->mWatchMouseBtnSec, rState->mWatchJoySec };
        for (int c = 0; c < 6; c++) {
            // A captured binding holds -2 for the devices it did not use where the live
            // record may hold -1: both mean no binding on that device.
            const int tEdited = mRebindCodes[r][c] < 0 ? -1 : mRebindCodes[r][c];
            const int tNow = tLive[c] < 0 ? -1 : tLive[c];
            if (tEdited != tNow) return true;
        }
    }
    return false;
}

const char* FlexMenu::GetRebindNote() const
{
    // Only "Save Changes" keeps an edit; the other ways out leave the keys as they
    // were, so the screen says so while there is anything to lose.
    if (!HasUnsavedBindings()) return nullptr;
    return "Unsaved changes: Save Changes keeps them, Back or Escape drops them.";
}

TwoDimensionReal FlexMenu::GetRebindNoteBox() const
{
    // A box of its own under "Save Changes" and "Defaults", as wide as the rows.
    const float tH = mSaveChangesBox.mBot - mSaveChangesBox.mTop;
    TwoDimensionReal tBox;
    tBox.SetWH(mRebindRows[0].mLft, mSaveChangesBox.mBot + 12.0f, mRebindRows[0].mRgt - mRebindRows[0].mLft, tH);
    return tBox;
}

namespace {
// What a binding answers to, as one number per device: keyboard codes as they are,
// mouse and joypad buttons above them; -1 for no binding.
int BindingIdentity(const int* pCodes)
{
    if (pCodes[0] >= 0) return pCodes[0];
    if (pCodes[0] == -2 && pCodes[1] >= 0) return 100000 + pCodes[1];
    if (pCodes[0] == -2 && pCodes[1] == -2 && pCodes[2] >= 0) return 200000 + pCodes[2];
    return -1;
}
} // namespace

namespace {
// Keys the adventure answers to on its own, outside the nine rows: a binding on one of
// them does the other thing as well, or, for the debug menu, the field opens that menu
// first and the control never acts.
struct FixedKey
{
    const char* mControl;
    const char* mLabel;
    bool mTakesOver;
};
const FixedKey cxFixedKeys[] = {
    { "OpenDebug", "the Debug Menu", true },
    { "LoopBack", "Music Loop Back", false },
    { "LoopForw", "Music Loop Forward", false },
};
} // namespace

int FlexMenu::FindFixedKeyClash(int pRow, int pColumn) const
{
    if (pRow < 0 || pRow >= cxRebindRows || pColumn < 0 || pColumn > 1) return -1;
    const int* rCodes = &mRebindCodes[pRow][pColumn * 3];
    if (rCodes[0] < 0) return -1;
    ControlManager* rControls = ControlManager::Fetch();
    if (!rControls) return -1;
    for (size_t i = 0; i < sizeof(cxFixedKeys) / sizeof(cxFixedKeys[0]); i++) {
        const ControlState* rState = rControls->GetControlState(cxFixedKeys[i].mControl);
        if (rState->mWatchKeyPri == rCodes[0] || rState->mWatchKeySec == rCodes[0]) return static_cast<int>(i);
    }
    return -1;
}

int FlexMenu::FindRebindClash(int pRow, int pColumn) const
{
    if (pRow < 0 || pRow >= cxRebindRows || pColumn < 0 || pColumn > 1) return -1;
    const int tMine = BindingIdentity(&mRebindCodes[pRow][pColumn * 3]);
    if (tMine < 0) return -1;
    for (int r = 0; r < cxRebindRows; r++) {
        if (r == pRow) continue;
        for (int c = 0; c < 2; c++) {
            if (BindingIdentity(&mRebindCodes[r][c * 3]) == tMine) return r;
        }
    }
    return -1;
}

std::string FlexMenu::GetRebindClashNote() const
{
    if (!mIsRebindingMode || !mRebindNames) return std::string();
    for (int r = 0; r < cxRebindRows; r++) {
        for (int c = 0; c < 2; c++) {
            const int tOther = FindRebindClash(r, c);
            if (tOther < 0) continue;
            char tKey[32];
            FormatBinding(tKey, sizeof(tKey), &mRebindCodes[r][c * 3]);
            return std::string(tKey) + " is bound to both " + RowLabel(mRebindNames[r]) + " and " +
                   RowLabel(mRebindNames[tOther]) + ": it would do both.";
        }
    }
    for (int r = 0; r < cxRebindRows; r++) {
        for (int c = 0; c < 2; c++) {
            const int tFixed = FindFixedKeyClash(r, c);
            if (tFixed < 0) continue;
            char tKey[32];
            FormatBinding(tKey, sizeof(tKey), &mRebindCodes[r][c * 3]);
            const FixedKey& rFixed = cxFixedKeys[tFixed];
            if (rFixed.mTakesOver) {
                return std::string(tKey) + " also opens " + rFixed.mLabel + ": in the field it does that, not " +
                       RowLabel(mRebindNames[r]) + ".";
            }
            return std::string(tKey) + " is bound to both " + RowLabel(mRebindNames[r]) + " and " + rFixed.mLabel +
                   ": it would do both.";
        }
    }
    return std::string();
}

TwoDimensionReal FlexMenu::GetRebindClashBox() const
{
    // Under the unsaved note's place, so the two never cover each other.
    const TwoDimensionReal tNote = GetRebindNoteBox();
    TwoDimensionReal tBox;
    tBox.SetWH(tNote.mLft, tNote.mBot + 12.0f, tNote.mRgt - tNote.mLft, tNote.mBot - tNote.mTop);
    return tBox;
}

void FlexMenu::UpdateRebindingMode()
{
    ControlManager* rControls = ControlManager::Fetch();
    if (!rControls) return;

    if (mCaptureRow != -1) {
        int* rCodes = &mRebindCodes[mCaptureRow][mCaptureSecondary ? 3 : 0];
        // Escape clears; every other key, the game's back key too, is taken as the new
        // binding, so the wait never holds a player and no key is kept from binding.
        // Pressing the key a binding has already keeps it, as the prompt says.
        if (rControls->IsFirstPress("Escape")) {
            rCodes[0] = rCodes[1] = rCodes[2] = -1;
        } else if (rControls->IsAnyKeyPressed()) {
            rControls->GetKeyPressCodes(rCodes[0], rCodes[1], rCodes[2]);
        } else {
            return;
        }
        mCaptureRow = -1;
        PlayCue("Menu|ChangeHighlight");
        return;
    }

    // The game's back key leaves as Escape does, but not over unsaved edits: the note on
    // screen names Back and Escape as the ways that drop them, and a key pressed by habit
    // must not lose them.
    const bool tBackKey = rControls->IsFirstPress("Cancel") && !HasUnsavedBindings();
    if (rControls->IsFirstPress("Escape") || tBackKey) {
        PlayCue("Menu|ChangeHighlight");
        DeactivateRebindingMode(false);
        return;
    }

    const int tOldHover = mRebindHover;
    mRebindHover = -1;
    int tX = 0;
    int tY = 0;
    int tWheel = 0;
    rControls->GetMouseCoords(tX, tY, tWheel);
    const float tFx = static_cast<float>(tX);
    const float tFy = static_cast<float>(tY);
    if (IsPointWithin2DReal(tFx, tFy, mBackBox)) {
        mRebindHover = -2;
    } else if (IsPointWithin2DReal(tFx, tFy, mSaveChangesBox)) {
        mRebindHover = -3;
    } else if (IsPointWithin2DReal(tFx, tFy, mDefaultsBox)) {
        mRebindHover = -4;
    } else if (rMenuFont) {
        const float tTextH = static_cast<float>(rMenuFont->GetTextHeight());
        for (int r = 0; r < cxRebindRows; r++) {
            const TwoDimensionReal& rRow = mRebindRows[r];
            const float tTop = rRow.mTop + 12.0f;
            const float tBot = tTop + tTextH;
            if (IsPointWithin(tFx, tFy, rRow.mLft + 162.0f, tTop, rRow.mLft + 262.0f, tBot)) {
                mRebindHover = 2 * r;
                break;
            }
            if (IsPointWithin(tFx, tFy, rRow.mLft + 312.0f, tTop, rRow.mLft + 412.0f, tBot)) {
                mRebindHover = 2 * r + 1;
                break;
            }
        }
    }
    if (mRebindHover != tOldHover && mRebindHover != -1) PlayCue("Menu|ChangeHighlight");

    if (!rControls->IsFirstPress("MouseLft")) return;
    if (mRebindHover == -2) {
        DeactivateRebindingMode(false);
    } else if (mRebindHover == -3) {
        DeactivateRebindingMode(true);
    } else if (mRebindHover == -4) {
        DeactivateRebindingModeDefaults();
    } else if (mRebindHover >= 0) {
        PlayCue("Menu|ChangeHighlight");
        mCaptureSecondary = (mRebindHover % 2) == 1;
        mCaptureRow = mRebindHover / 2;
    }
}

void FlexMenu::RenderRebindRow(int pRow, int pMarkedCell)
{
    const TwoDimensionReal& rRow = mRebindRows[pRow];
    RenderLookBox(rCardBorder, rRow, false);
    rMenuFont->DrawText(rRow.mLft + 12.0f, rRow.mTop + 12.0f, 0, 1.0f, RowLabel(mRebindNames[pRow]));
    char tCell[32];
    for (int c = 0; c < 2; c++) {
        if (pMarkedCell == 2 * pRow + c) {
            // A blue that reads on the box's middle: light on the dark card, deep on white.
            if (xUseClassicUI) glColor4f(0.0f, 0.2f, 0.8f, 1.0f);
            else glColor4f(0.45f, 0.75f, 1.0f, 1.0f);
        } else if (FindRebindClash(pRow, c) >= 0 || FindFixedKeyClash(pRow, c) >= 0) {
            // A key that two controls share shows in red on both, and so does a key the
            // adventure keeps for something of its own.
            UseLookWarningInk();
        } else {
            UseLookInk();
        }
        FormatBinding(tCell, sizeof(tCell), &mRebindCodes[pRow][c * 3]);
        rMenuFont->DrawText(rRow.mLft + (c == 0 ? 162.0f : 312.0f), rRow.mTop + 12.0f, 0, 1.0f, tCell);
    }
}

void FlexMenu::RenderRebindingMode()
{
    if (!mIsReady || !mRebindNames) return;
    const float tTextH = static_cast<float>(rMenuFont->GetTextHeight());
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

    RenderLookBox(rCardBorder, mBackBox, mRebindHover == -2);
    rMenuFont->DrawText(mBackBox.mLft + 12.0f, mBackBox.mTop + 12.0f, 0, 1.0f, "Back");

    // The heading stands on the backdrop, not on a box: light in either look.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    const char* cxTitle = "Click a key to edit.";
    rMenuFont->DrawText(683.0f - static_cast<float>(rMenuFont->GetTextWidth(cxTitle)) * 1.5f, 61.44f - tTextH * 1.5f, 0,
                        3.0f, cxTitle);

    for (int r = 0; r < cxRebindRows; r++) RenderRebindRow(r, mRebindHover);

    RenderLookBox(rCardBorder, mSaveChangesBox, mRebindHover == -3);
    rMenuFont->DrawText(mSaveChangesBox.mLft + 12.0f, mSaveChangesBox.mTop + 12.0f, 0, 1.0f, "Save Changes");
    RenderLookBox(rCardBorder, mDefaultsBox, mRebindHover == -4);
    rMenuFont->DrawText(mDefaultsBox.mLft + 12.0f, mDefaultsBox.mTop + 12.0f, 0, 1.0f, "Defaults");

    if (const char* rNote = GetRebindNote()) {
        const TwoDimensionReal tNoteBox = GetRebindNoteBox();
        RenderLookBox(rCardBorder, tNoteBox, false);
        rMenuFont->DrawText(tNoteBox.mXCenter - static_cast<float>(rMenuFont->GetTextWidth(rNote)) * 0.5f,
                            tNoteBox.mTop + 12.0f, 0, 1.0f, rNote);
    }

    const std::string tClash = GetRebindClashNote();
    if (!tClash.empty()) {
        const TwoDimensionReal tClashBox = GetRebindClashBox();
        RenderLookBox(rCardBorder, tClashBox, false);
        UseLookWarningInk();
        rMenuFont->DrawText(tClashBox.mXCenter - static_cast<float>(rMenuFont->GetTextWidth(tClash.c_str())) * 0.5f,
                            tClashBox.mTop + 12.0f, 0, 1.0f, tClash.c_str());
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }

    if (mCaptureRow != -1) {
        glDisable(GL_TEXTURE_2D);
        glColor4f(0.0f, 0.0f, 0.0f, 0.85f);
        glBegin(GL_QUADS);
        glVertex2f(0.0f, 0.0f);
        glVertex2f(1366.0f, 0.0f);
        glVertex2f(1366.0f, 768.0f);
        glVertex2f(0.0f, 768.0f);
        glEnd();
        glEnable(GL_TEXTURE_2D);
        // An opaque box over whole rows: nothing of the rows shows through its middle
        // or sticks out cut at its edges.
        const bool tRowUnder = mCaptureRow >= cxPromptFirstRow && mCaptureRow < cxPromptFirstRow + cxPromptRows;
        const int tFirst = tRowUnder ? cxPromptLowerFirstRow : cxPromptFirstRow;
        TwoDimensionReal tPrompt;
        tPrompt.Set(0.0f, mRebindRows[tFirst].mTop, 1366.0f, mRebindRows[tFirst + cxPromptRows - 1].mBot);
        RenderLookBox(rCardBorder, tPrompt, false, true);
        // The row being bound stands out of the shade, its waiting binding marked.
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        RenderRebindRow(mCaptureRow, 2 * mCaptureRow + (mCaptureSecondary ? 1 : 0));
        const std::string tPromptText =
            std::string("Press the key/joypad/mouse button for ") + RowLabel(mRebindNames[mCaptureRow]) + ".";
        const char* cxPrompt = tPromptText.c_str();
        // The binding waiting for its key is kept by pressing that key again.
        const int* rWaiting = &mRebindCodes[mCaptureRow][mCaptureSecondary ? 3 : 0];
        char tHeld[32];
        FormatBinding(tHeld, sizeof(tHeld), rWaiting);
        const std::string tClearText = rWaiting[0] == -1
                                           ? std::string("Press Escape to leave it unbound.")
                                           : std::string("Press Escape to clear, or press ") + tHeld + " to keep it.";
        const char* cxClear = tClearText.c_str();
        // Two lines at scale 2, one under the other, centred in the box; a line too wide
        // for the canvas at that scale is drawn smaller.
        const float tTop = tPrompt.mYCenter - 2.0f * tTextH;
        auto DrawCentred = [&](float pY, const char* pText) {
            const float tWidth = static_cast<float>(rMenuFont->GetTextWidth(pText));
            const float tScale = tWidth > 0.0f ? std::min(2.0f, 1326.0f / tWidth) : 2.0f;
            rMenuFont->DrawText(683.0f - tWidth * tScale * 0.5f, pY, 0, tScale, pText);
        };
        DrawCentred(tTop, cxPrompt);
        DrawCentred(tTop + 2.0f * tTextH, cxClear);
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}
