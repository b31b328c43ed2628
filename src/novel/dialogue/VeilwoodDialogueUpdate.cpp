// The dialogue engine's logic tick: timers, the typewriter reveal with its tags,
// voice blips and character styles, and the keys and clicks that move it on.
#include "novel/dialogue/VeilwoodDialogue.h"

#include "core/base/Common.h"
#include "novel/menus/VeilwoodMenu.h"
#include "present/audio/AudioManager.h"
#include "present/input/ControlManager.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
constexpr float cxGlitchSlowdown = 0.15f;
constexpr float cxSpeedupFactor = 10.0f;

void PlaySound(const char* pCue)
{
    if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound(pCue);
}

// A key press this tick that is not the kerning rebuild of the developer keys.
bool IsContinuePressed()
{
    ControlManager* rControls = ControlManager::Fetch();
    return rControls && rControls->IsAnyKeyPressed() && !rControls->IsDown("RecompileKerning");
}

// The style of a glitched character from one roll of rand() % 100.
uint8_t RollGlitchStyle()
{
    const int tRoll = rand() % 100;
    if (tRoll < 25) return 1;
    if (tRoll < 50) return 2;
    if (tRoll < 65) return 4;
    if (tRoll < 80) return 8;
    return 0;
}
} // namespace

void VeilwoodDialogue::OpenRequestedRename()
{
    if (!VeilwoodMenu::xImmediateRename || mIsTyping) return;
    // The entry holds the placement of the cast until it closes: a cast that a load has
    // just put back takes its places first, rather than stand where it stood in the
    // game played before and jump once the name is taken.
    PlaceCharacters();
    ActivateNameEntryOverText();
    mRenameKeptAtOnce = true;
    VeilwoodMenu::xImmediateRename = false;
}

void VeilwoodDialogue::Update()
{
    if (mBoxFadeTimer < cxBoxFadeTicks) mBoxFadeTimer++;
    if (mPictureTimer < cxPictureTicks) mPictureTimer++;
    UpdateCharacters();
    if (mGlitchTimer < mGlitchLength) mGlitchTimer++;

    // The investigation screen takes the tick in place of the text.
    if (mInvestigating) {
        UpdateInvestigationMode();
        return;
    }
    if (mNameEntryActive) {
        UpdateNameEntry();
        return;
    }
    OpenRequestedRename();

    if (mIsTyping && !mBreakWait) {
        float tGain = mRevealSpeed * mSpeedMultiplier;
        if (IsGlitching()) tGain *= cxGlitchSlowdown;
        else if (VeilwoodMenu::xSpeedupFlag) tGain *= cxSpeedupFactor;
        mRevealAccumulator += tGain;
        while (mIsTyping && !mBreakWait && mRevealAccumulator >= mRevealStep) {
            mRevealAccumulator -= mRevealStep;
            RevealStep();
        }
    } else {
        mVoiceCounter = 0.0f;
    }

    if (mBreakWait) {
        if (IsContinuePressed()) mBreakWait = false;
    } else if (mIsTyping) {
        // A click or key while the text types shows it whole; the next one goes on.
        if (IsContinuePressed()) RevealRest();
    } else if (!mIsTyping && mIsWaiting && !mDecisionsActive) {
        if (IsContinuePressed()) mIsWaiting = false;
    } else if (!mIsTyping && mDecisionsActive) {
        UpdateDecisions();
    }

    PlaceCharacters();
    mSpeakerChanged = false;
    mCastChanged = false;
}

char VeilwoodDialogue::RevealStep()
{
    const int tLength = mText ? static_cast<int>(strlen(mText)) : 0;
    while (true) {
        if (mCursor >= tLength) {
            mIsTyping = false;
            return 0;
        }
        // Past everything the layout gave this line (its tags and its break
        // character included): the next line begins, or typing ends after the third.
        if (mCursor >= mLineStarts[mLine + 1]) {
            mLine++;
            mColumn = 0;
            if (mLine >= cxLines) {
                mLine = cxLines - 1;
                mIsTyping = false;
                return 0;
            }
            continue;
        }
        if (mText[mCursor] == '[') break;
        if (mColumn < static_cast<int>(strlen(mLines[mLine]))) break;
        // The blank or newline the layout broke the line at shows nothing and costs nothing.
        mCursor++;
    }

    if (mText[mCursor] == '[') {
        int tDepth = 0;
        int tEnd = mCursor;
        for (; tEnd < tLength; tEnd++) {
            if (mText[tEnd] == '[') tDepth++;
            else if (mText[tEnd] == ']' && --tDepth == 0) break;
        }
        const int tTagLength = tEnd < tLength ? tEnd - mCursor + 1 : tLength - mCursor;
        const std::string tTag(mText + mCursor, static_cast<size_t>(tTagLength));
        mCursor += tTagLength;
        mFreeTag = false;
        HandleTag(tTag.c_str(), true);
        if (mFreeTag) mRevealAccumulator += mRevealStep;
        return 0;
    }

    mCursor++;
    const char tCharacter = mLines[mLine][mColumn];
    mRevealed[mLine][mColumn] = 1;

    mVoiceCounter += 1.0f;
    if (mVoiceCounter >= mVoiceInterval) {
        mVoiceCounter = fmodf(mVoiceCounter, mVoiceInterval);
        if (tCharacter != '.') PlayVoiceBlip(tCharacter);
    }

    if (mStyleBits & cxStyleGlitch) mStyles[mLine][mColumn] = RollGlitchStyle();
    else if (mStyleBits & cxStyleItalics) mStyles[mLine][mColumn] = cxCharItalics;
    mColumn++;
    return tCharacter;
}

void VeilwoodDialogue::RevealRest()
{
    mRevealingRest = true;
    bool tSpoke = false;
    while (mIsTyping && !mBreakWait && !mNameEntryActive && !mInvestigating) {
        const char tCharacter = RevealStep();
        if (tCharacter && tCharacter != '.') tSpoke = true;
    }
    mRevealingRest = false;
    // The skipped letters are heard as one blip, so a line clicked through is not silent.
    if (tSpoke) PlayVoiceBlip(0);
    // A pause tag met on the way leaves no debt behind it.
    mRevealAccumulator = 0.0f;
}

void VeilwoodDialogue::PlayVoiceBlip(char)
{
    if (!xAllowVoiceTicks || mRevealingRest) return;
    if (mIsThought || mIsInfo) PlaySound("Voice|Thought");
    else if (mIsPlayer) PlaySound("Voice|Player");
    else PlaySound(mVoiceCue);
}
