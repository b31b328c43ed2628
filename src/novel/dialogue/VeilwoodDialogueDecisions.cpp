// The dialogue engine's decision buttons, the player-name entry typed on the
// keyboard, and the glitch bursts with their roll, inversion and creepy overlay.
#include "novel/dialogue/VeilwoodDialogue.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/SysVar.h"
#include "core/data/DataLibrary.h"
#include "core/options/OptionsManager.h"
#include "core/script/LuaManager.h"
#include "novel/level/VeilwoodLevel.h"
#include "present/input/ControlManager.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {
constexpr float cxButtonLeft = 340.0f;
constexpr float cxButtonWidth = 686.0f;
constexpr float cxButtonHeight = 75.0f;
constexpr float cxWideTextLimit = 660.0f;
constexpr float cxRollHeight = 768.0f;
constexpr const char* cxPlayerNamePath = "Root/Variables/System/Player/Playername";

// The first button's top and the spacing of the tops, by the number of buttons.
void DecisionLayout(int pCount, float& sFirstTop, float& sSpacing)
{
    sSpacing = 0.0f;
    if (pCount <= 1) sFirstTop = 306.0f;
    else if (pCount == 2) {
        sFirstTop = 254.0f;
        sSpacing = 120.0f;
    } else if (pCount == 3) {
        sFirstTop = 204.0f;
        sSpacing = 100.0f;
    } else if (pCount == 4) {
        sFirstTop = 174.0f;
        sSpacing = 80.0f;
    } else {
        sFirstTop = 154.0f;
        sSpacing = 70.0f;
    }
}
} // namespace

// --- Decisions ------------------------------------------------------------------

void VeilwoodDialogue::ActivateDecisions()
{
    mDecisionsActive = true;
    mDecisionsChanged = true;
    mHoveredDecision = -1;
    mDecisions->ClearList();
}

void VeilwoodDialogue::AppendDecision(const char* pText, const char* pScript, const char* pArgument)
{
    if (!pText || !pScript || !pArgument) return;
    KEST_MEMORY_HERE();
    VeilwoodDecisionPack* tPack = static_cast<VeilwoodDecisionPack*>(kestmemoryalloc(sizeof(VeilwoodDecisionPack)));
    if (!tPack) return;
    tPack->Initialize();
    // Each field holds 255 characters: longer texts are cut, never overrun.
    CopyBounded(tPack->mScript, sizeof(tPack->mScript), pScript);
    CopyBounded(tPack->mArgument, sizeof(tPack->mArgument), pArgument);
    CopyBounded(tPack->mText, sizeof(tPack->mText), pText);
    mDecisions->AddElementAsTail("X", tPack, VeilwoodDecisionPack::DeleteThis);
    mDecisionsChanged = true;
}

void VeilwoodDialogue::RepositionDecisions()
{
    float tFirstTop = 0.0f;
    float tSpacing = 0.0f;
    DecisionLayout(mDecisions->GetListSize(), tFirstTop, tSpacing);
    int k = 0;
    for (BirchLinkedListEntry* rEntry = mDecisions->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, k++) {
        VeilwoodDecisionPack* rPack = static_cast<VeilwoodDecisionPack*>(rEntry->rData);
        const float tTop = tFirstTop + tSpacing * static_cast<float>(k);
        rPack->mRect.Set(cxButtonLeft, tTop, cxButtonLeft + cxButtonWidth, tTop + cxButtonHeight);
    }
}

void VeilwoodDialogue::ComputeDecisionText(float pCenterX, float pWidth, float& sX, float& sScale)
{
    if (pWidth >= cxWideTextLimit) {
        sX = pCenterX - cxWideTextLimit / 2.0f;
        sScale = cxWideTextLimit / pWidth;
    } else {
        sX = pCenterX - pWidth / 2.0f;
        sScale = 1.0f;
    }
}

void VeilwoodDialogue::UpdateDecisions()
{
    if (mDecisionsChanged) RepositionDecisions();
    ControlManager* rControls = ControlManager::Fetch();
    if (!rControls) return;
    float tMouseX = 0.0f;
    float tMouseY = 0.0f;
    float tWheel = 0.0f;
    rControls->GetMouseCoordsF(tMouseX, tMouseY, tWheel);

    mHoveredDecision = -1;
    VeilwoodDecisionPack* rHovered = nullptr;
    int k = 0;
    for (BirchLinkedListEntry* rEntry = mDecisions->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, k++) {
        VeilwoodDecisionPack* rPack = static_cast<VeilwoodDecisionPack*>(rEntry->rData);
        if (rPack->mRect.IsPointWithin(tMouseX, tMouseY)) {
            mHoveredDecision = k;
            rHovered = rPack;
            break;
        }
    }
    if (!rHovered || !rControls->IsFirstPress("MouseLft")) return;

    // The script may append new decisions: the chosen one is copied out before the list is emptied.
    char tScript[VeilwoodDecisionPack::cxFieldLen];
    char tArgument[VeilwoodDecisionPack::cxFieldLen];
    CopyBounded(tScript, sizeof(tScript), rHovered->mScript);
    CopyBounded(tArgument, sizeof(tArgument), rHovered->mArgument);
    mDecisionsActive = false;
    mIsWaiting = false;
    mDecisions->ClearList();
    mHoveredDecision = -1;
    if (LuaManager* rLua = LuaManager::Fetch()) rLua->ExecuteLuaFile(tScript, 1, "S", tArgument);
}

// --- Name entry ----------------------------------------------------------------

void VeilwoodDialogue::AppendNameCharacter(char pCharacter)
{
    mNameLength = static_cast<int32_t>(strlen(mPlayerName));
    if (mNameLength < cxMaxNameChars) {
        mPlayerName[mNameLength++] = pCharacter;
        mPlayerName[mNameLength] = '\0';
    } else {
        mPlayerName[cxMaxNameChars - 1] = pCharacter;
    }
}

void VeilwoodDialogue::UpdateNameEntry()
{
    mNameTicks++;
    if (mNameEntryHold > 0) {
        mNameEntryHold--;
        return;
    }
    ControlManager* rControls = ControlManager::Fetch();
    if (!rControls) return;
    // Every key pressed in the tick is typed, in order: a quick typist's two presses (a
    // letter and Backspace, or Backspace twice) can fall in one tick.
    for (const int tKeyboard : rControls->GetKeyboardPressesThisTick()) {
        if (!mNameEntryActive) break;
        TypeNameKey(rControls, tKeyboard);
    }
}

void VeilwoodDialogue::TypeNameKey(const ControlManager* pControls, int pKeyboard)
{
    if (pKeyboard < 0) return;
    const char* rName = pControls->GetNameOfKeyIndex(pKeyboard);
    if (!rName) return;

    if (rName[0] && !rName[1] && pKeyboard < 128) {
        static const char cxDigits[] = "1234567890";
        static const char cxShifted[] = "!@#$%^&*()";
        char tCharacter = static_cast<char>(tolower(static_cast<unsigned char>(rName[0])));
        // "Shift" is the engine's control on both shift keys; "LShift" and "RShift"
        // are only key names.
        if (pControls->IsDown("Shift")) {
            if (const char* rDigit = strchr(cxDigits, tCharacter)) tCharacter = cxShifted[rDigit - cxDigits];
            else tCharacter = static_cast<char>(toupper(static_cast<unsigned char>(tCharacter)));
        }
        if (mCapsLock && isalpha(static_cast<unsigned char>(tCharacter))) {
            tCharacter = isupper(static_cast<unsigned char>(tCharacter))
                             ? static_cast<char>(tolower(static_cast<unsigned char>(tCharacter)))
                             : static_cast<char>(toupper(static_cast<unsigned char>(tCharacter)));
        }
        if ((tCharacter >= 'a' && tCharacter <= 'z') || (tCharacter >= 'A' && tCharacter <= 'Z'))
            AppendNameCharacter(tCharacter);
    } else if (!strcmp(rName, "Backspace")) {
        mNameLength = static_cast<int32_t>(strlen(mPlayerName));
        if (mNameLength > 0) mPlayerName[--mNameLength] = '\0';
    } else if (!strcmp(rName, "Space")) {
        AppendNameCharacter(' ');
    } else if (!strcmp(rName, "CapsLock")) {
        mCapsLock = !mCapsLock;
    } else if (!strcmp(rName, "Return") || !strcmp(rName, "Enter")) {
        DeactivateNameEntry();
        // The name answers the line it was asked on: a line with nothing left to type
        // after the entry stops waiting, so the story (and its next save) goes on
        // without a second click on a line the player has just answered.
        const int tLength = mText ? static_cast<int>(strlen(mText)) : 0;
        if (!mNameEntryActive && !mBreakWait && mCursor >= tLength) {
            mIsTyping = false;
            mIsWaiting = false;
        }
    }
}

void VeilwoodDialogue::DeactivateNameEntry()
{
    // "(1 letter minimum)": spaces alone are no name.
    bool tHasLetter = false;
    for (const char* c = mPlayerName; *c && !tHasLetter; c++) tHasLetter = isalpha(static_cast<unsigned char>(*c)) != 0;
    if (!mNameEntryActive || !tHasLetter) return;
    mNameEntryActive = false;
    // Spaces typed before or after the letters are no part of the name: kept, they would
    // stand as a gap before it in every line that says it and on the save card.
    const char* rStart = mPlayerName;
    while (*rStart == ' ') rStart++;
    size_t tLength = strlen(rStart);
    while (tLength > 0 && rStart[tLength - 1] == ' ') tLength--;
    memmove(mPlayerName, rStart, tLength);
    mPlayerName[tLength] = '\0';
    mNameLength = static_cast<int32_t>(tLength);
    DataLibrary* rLibrary = DataLibrary::Fetch();
    SysVar* rVar = nullptr;
    if (rLibrary) {
        DataLibrary::QuietScope tQuiet(rLibrary);
        rVar = rLibrary->GetSysVar(cxPlayerNamePath);
    }
    if (rVar) ResetString(rVar->mAlpha, mPlayerName);
    // A rename asked for at a load is kept once it is taken: the player may leave over
    // the very line it was typed on, before the checkpoint saves again.
    if (mRenameKeptAtOnce) {
        mRenameKeptAtOnce = false;
        VeilwoodLevel::SaveAtLoadedCheckpoint();
    }
}

// --- Glitches --------------------------------------------------------------------

void VeilwoodDialogue::RollGlitchEffects()
{
    mGlitchBits = 0;
    const int tKind = rand() % 100;
    if (tKind < 25) mGlitchBits |= cxGlitchInvertCharacters;
    else if (tKind < 75) mGlitchBits |= cxGlitchInvertCharacters | cxGlitchRoll;
    else mGlitchBits |= cxGlitchRoll;

    if (rand() % 100 < 25 || !(mGlitchBits & cxGlitchRoll)) mGlitchBits |= cxGlitchCreepy;
    if (rand() % 100 < 33) mGlitchBits |= cxGlitchInvertBackground;
    if ((mGlitchBits & cxGlitchInvertCharacters) && rand() % 100 < 33) mGlitchBits |= cxGlitchInvertBackground;

    mRollBase = 0.0f;
    mRollAmplitude = 537.6f + cxRollHeight * 0.2f * GetRandomPercent();
    if (rand() % 100 < 50) mRollAmplitude = -mRollAmplitude;
    mCreepyIndex = rand() % 4;

    if (!OptionsManager::xAllowFlashingImages) VeilwoodLevel::Fetch()->ShakeScreen();
}

float VeilwoodDialogue::ComputeRollFactor(float pProgress)
{
    const float p = pProgress;
    if (p < 0.08f) return -0.08f;
    if (p < 0.10f) return -p;
    if (p < 0.19f) return 0.19f;
    if (p < 0.22f) return p;
    if (p < 0.31f) return -0.31f;
    if (p < 0.34f) return -p;
    if (p < 0.50f) return 0.5f;
    if (p < 0.52f) return p;
    if (p < 0.65f) return 0.65f;
    if (p < 0.67f) return p;
    if (p < 0.79f) return -0.79f;
    if (p < 0.82f) return -p;
    if (p < 0.93f) return 0.93f;
    if (p < 0.96f) return p;
    return 1.0f;
}

float VeilwoodDialogue::GetRenderDoubleOffset() const
{
    if (!IsGlitching() || !(mGlitchBits & cxGlitchRoll) || mGlitchLength < 1) return 0.0f;
    const float tProgress = static_cast<float>(mGlitchTimer) / static_cast<float>(mGlitchLength);
    return mRollBase + mRollAmplitude * ComputeRollFactor(tProgress);
}

BirchBitmap* VeilwoodDialogue::GetCreepyOverlay() const
{
    if (!IsGlitching() || !(mGlitchBits & cxGlitchCreepy)) return nullptr;
    if (mCreepyIndex < 0 || mCreepyIndex > 3) return nullptr;
    return rImages[cxImgCreepy0 + mCreepyIndex];
}

bool VeilwoodDialogue::IsBackgroundInverted() const
{
    return IsGlitching() && (mGlitchBits & cxGlitchInvertBackground);
}
