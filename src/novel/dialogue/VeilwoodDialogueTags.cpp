// The dialogue engine's markup: every square-bracket tag the reveal meets, the
// remaps through which scripts name their own tags, and the argument readers.
#include "novel/dialogue/VeilwoodDialogue.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/base/SysVar.h"
#include "core/data/DataLibrary.h"
#include "novel/level/VeilwoodLevel.h"
#include "novel/menus/VeilwoodMenu.h"
#include "present/audio/AudioManager.h"
#include "present/images/BirchBitmap.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {
constexpr float cxPauseTicks = 15.0f;
constexpr float cxFastMultiplier = 2.5f;
constexpr const char* cxLastMusicPath = "Root/Variables/System/Player/LastMusic";

void PlaySound(const char* pCue)
{
    // Without an audio manager the cue is silently dropped.
    if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound(pCue);
}

// Whether the tag begins with the word, letter case aside; sets pArgs past the word.
bool Matches(const char* pTag, const char* pWord, const char*& sArgs)
{
    // This is a prefix test, so each word carries its closing ']' or '|'. That keeps "[E|" from
    // matching "[EMOTION|" and "[GLITCH]" from matching "[GLITCHTEXT]". On a mismatch sArgs is
    // left as it was.
    const size_t tLength = strlen(pWord);
    if (strncasecmp(pTag, pWord, tLength)) return false;
    sArgs = pTag + tLength;
    return true;
}

// Copies up to the stop character and returns that character's index in the source, not the copied
// length. "World|Crash]" gives 5 and "World" when stopping at the bar, 11 and "World|Crash"
// otherwise. Zero means either an empty field or no stop character found, so callers that go on
// reading must look at the source.
int Extract(const char* pSource, char* pDest, int pSize, bool pStopAtBar)
{
    if (!pDest || pSize < 1) return 0;
    pDest[0] = '\0';
    if (!pSource) return 0;
    int tCopied = 0;
    for (int i = 0; pSource[i]; i++) {
        if (pSource[i] == ']' || (pStopAtBar && pSource[i] == '|')) {
            pDest[tCopied] = '\0';
            return i;
        }
        // An overlong field is cut to pSize - 1 characters, but the scan goes on so that the
        // returned index still points at the real separator.
        if (tCopied < pSize - 1) pDest[tCopied++] = pSource[i];
    }
    pDest[tCopied] = '\0';
    return 0;
}
} // namespace

int VeilwoodDialogue::ExtractString(const char* pSource, char* pDest, int pSize)
{
    return Extract(pSource, pDest, pSize, true);
}

int VeilwoodDialogue::ExtractStringBypass(const char* pSource, char* pDest, int pSize)
{
    return Extract(pSource, pDest, pSize, false);
}

void VeilwoodDialogue::HandleTwoArguments(const char* pArgs, char* pFirst, char* pSecond)
{
    // Both buffers must hold cxTagArgLen bytes. For "A|Happy]" the index is 1, and the second read
    // starts at 2. If no separator was found the index is 0, where the source then holds neither
    // '|' nor ']'.
    const int tSeparator = ExtractString(pArgs, pFirst, cxTagArgLen);
    // A first argument that runs to the end of the text leaves the second empty
    // instead of reading past the end.
    if (pArgs[tSeparator] == '|' || pArgs[tSeparator] == ']') ExtractString(pArgs + tSeparator + 1, pSecond, cxTagArgLen);
    else pSecond[0] = '\0';
}

void VeilwoodDialogue::RegisterTagRemap(const char* pTag, const char* pReplacement)
{
    // The first remap registered for a tag wins; later ones are ignored.
    if (!pTag || !pReplacement || mTagRemaps->GetElementByName(pTag)) return;
    char* tCopy = nullptr;
    ResetString(tCopy, pReplacement);
    // The list owns the copy and is given FreeThis to release it, so the caller's replacement
    // string need not stay alive.
    mTagRemaps->AddElementAsTail(pTag, tCopy, FreeThis);
}

// Tries the built-in words in turn and runs the first that matches, so a remap cannot replace a
// built-in tag. Branches that set mFreeTag are told apart from those that do not, such as the
// pause, the break and the glitch; a new branch has to choose.
void VeilwoodDialogue::HandleTag(const char* pTag, bool pAllowRemap)
{
    if (!pTag) return;
    const char* tArgs = nullptr;
    // These start uninitialised. The readers always terminate what they write, so a branch must
    // extract an argument before using it.
    char tFirst[cxTagArgLen];
    char tSecond[cxTagArgLen];

    if (Matches(pTag, "[SOFTBLOCK]", tArgs) || Matches(pTag, "[P]", tArgs)) {
        // The accumulator is overwritten, not reduced, so progress already gathered is dropped. At
        // a reveal speed of 2 it becomes -30; with the speedup flag on it becomes 0 and there is
        // no pause debt.
        mRevealAccumulator = VeilwoodMenu::xSpeedupFlag ? 0.0f : -cxPauseTicks * mRevealSpeed;
    } else if (Matches(pTag, "[BR]", tArgs)) {
        mBreakWait = true;
    } else if (Matches(pTag, "[ACTIVATENAMEENTRY]", tArgs)) {
        ActivateNameEntryOverText();
    } else if (Matches(pTag, "[GLITCH]", tArgs)) {
        mGlitchTimer = 0;
        mGlitchLength = cxGlitchTicks;
        char tCue[32];
        // The remainder runs from 0 to 4, giving cues from "Glitch|Glitch00" to "Glitch|Glitch04".
        snprintf(tCue, sizeof(tCue), "Glitch|Glitch%02i", rand() % 5);
        PlaySound(tCue);
        RollGlitchEffects();
    } else if (Matches(pTag, "[SHOWCHAR|", tArgs)) {
        HandleTwoArguments(tArgs, tFirst, tSecond);
        ShowCharacter(tFirst, tSecond);
        mFreeTag = true;
    } else if (Matches(pTag, "[FOCUS|", tArgs)) {
        ExtractString(tArgs, tFirst, cxTagArgLen);
        FocusCharacter(tFirst);
        mFreeTag = true;
    } else if (Matches(pTag, "[FOCUSMOD|", tArgs)) {
        HandleTwoArguments(tArgs, tFirst, tSecond);
        // Any second argument other than "true", an empty one included, turns the highlight off.
        HighlightCharacter(tFirst, !strcasecmp(tSecond, "true"));
        mFreeTag = true;
    } else if (Matches(pTag, "[SOUND|", tArgs)) {
        // Sound cues contain a '|' of their own, so they are read up to the ']' alone.
        ExtractStringBypass(tArgs, tFirst, cxTagArgLen);
        PlaySound(tFirst);
        mFreeTag = true;
    } else if (Matches(pTag, "[SFX|", tArgs)) {
        ExtractStringBypass(tArgs, tFirst, cxTagArgLen);
        PlaySound(tFirst);
        if (!strcasecmp(tFirst, "World|Crash")) VeilwoodLevel::Fetch()->ShakeScreen();
        mFreeTag = true;
    } else if (Matches(pTag, "[HIDECHAR|", tArgs)) {
        ExtractString(tArgs, tFirst, cxTagArgLen);
        HideCharacter(tFirst);
        mFreeTag = true;
    } else if (Matches(pTag, "[EMOTION|", tArgs)) {
        HandleTwoArguments(tArgs, tFirst, tSecond);
        SetCharacterEmotion(tFirst, tSecond);
        mFreeTag = true;
    } else if (Matches(pTag, "[E|", tArgs)) {
        ExtractString(tArgs, tFirst, cxTagArgLen);
        // The short form takes no name and acts on the current speaker.
        SetCharacterEmotion(mSpeaker, tFirst);
        mFreeTag = true;
    } else if (Matches(pTag, "[HIDEALL]", tArgs)) {
        HideAllCharacters();
        mFreeTag = true;
    } else if (Matches(pTag, "[BG|", tArgs)) {
        ExtractString(tArgs, tFirst, cxTagArgLen);
        VeilwoodLevel::Fetch()->SetBackground(tFirst);
        mFreeTag = true;
    } else if (Matches(pTag, "[IMAGE|", tArgs)) {
        ExtractString(tArgs, tFirst, cxTagArgLen);
        mPictureTimer = 0;
        // The old picture is kept before the new lookup overwrites it. If the lookup finds
        // nothing, rPicture stays null and the picture counts as not shown.
        rPreviousPicture = rPicture;
        mPictureShown = false;
        rPicture = nullptr;
        if (DataLibrary* rLibrary = DataLibrary::Fetch()) rPicture = rLibrary->GetBitmap(tFirst);
        mPictureShown = rPicture != nullptr;
        mFreeTag = true;
    } else if (Matches(pTag, "[HIDEIMAGE]", tArgs)) {
        // The picture pointer is kept; hiding just lowers the flag.
        mPictureShown = false;
        mFreeTag = true;
    } else if (Matches(pTag, "[ZOOM|", tArgs)) {
        ExtractString(tArgs, tFirst, cxTagArgLen);
        // A percentage that is not a finite number leaves the zoom as it was.
        const double tPercent = strtod(tFirst, nullptr);
        // An argument of 150 becomes a zoom of 1.5. The range test below applies to this quotient
        // and is made in double, before the value is narrowed to float.
        const double tZoom = tPercent / 100.0;
        if (std::isfinite(tZoom) && std::fabs(tZoom) <= 1.0e6) mZoom = static_cast<float>(tZoom);
        else DebugManager::ForcePrint("VeilwoodDialogue: zoom %s is not a usable number.\n", tFirst);
        mFreeTag = true;
    } else if (Matches(pTag, "[GLITCHTEXT]", tArgs)) {
        mStyleBits |= cxStyleGlitch;
        mFreeTag = true;
    } else if (Matches(pTag, "[ENDGLITCHTEXT]", tArgs)) {
        // The complement is computed as an int, hence the cast back to eight bits. Other style
        // bits stay set, so italics survive the end of glitch text.
        mStyleBits &= static_cast<uint8_t>(~cxStyleGlitch);
        mFreeTag = true;
    } else if (Matches(pTag, "[SPEEDTEXT]", tArgs)) {
        mSpeedMultiplier = cxFastMultiplier;
        mFreeTag = true;
    } else if (Matches(pTag, "[ENDSPEEDTEXT]", tArgs)) {
        // The multiplier returns to 1 rather than to an earlier value, so one end tag closes any
        // number of speed tags.
        mSpeedMultiplier = 1.0f;
        mFreeTag = true;
    } else if (Matches(pTag, "[ITALICS]", tArgs)) {
        mStyleBits |= cxStyleItalics;
        mFreeTag = true;
    } else if (Matches(pTag, "[ENDITALICS]", tArgs)) {
        mStyleBits &= static_cast<uint8_t>(~cxStyleItalics);
        mFreeTag = true;
    } else if (Matches(pTag, "[TOMAINMENU]", tArgs)) {
        VeilwoodLevel::Fetch()->FlagToMainMenu();
    } else if (Matches(pTag, "[MUSIC|", tArgs)) {
        ExtractString(tArgs, tFirst, cxTagArgLen);
        if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlayMusic(tFirst);
        // Saves bring the music back from this variable.
        DataLibrary* rLibrary = DataLibrary::Fetch();
        SysVar* rVar = nullptr;
        if (rLibrary) {
            DataLibrary::QuietScope tQuiet(rLibrary);
            rVar = rLibrary->GetSysVar(cxLastMusicPath);
        }
        // "Null" goes to PlayMusic as it is but is stored as "No Music". The variable is updated
        // even when there is no audio manager.
        if (rVar) ResetString(rVar->mAlpha, strcasecmp(tFirst, "Null") ? tFirst : "No Music");
        mFreeTag = true;
    } else if (Matches(pTag, "[VOICE|", tArgs)) {
        ExtractStringBypass(tArgs, tFirst, cxTagArgLen);
        // The cue field is 32 bytes: a longer cue is cut to 31 characters.
        CopyBounded(mVoiceCue, sizeof(mVoiceCue), tFirst);
        mFreeTag = true;
    } else if (pAllowRemap) {
        const char* rReplacement = static_cast<const char*>(mTagRemaps->GetElementByName(pTag));
        // The replacement runs with remapping off, so remaps cannot chain, and two that name each
        // other cannot recurse forever.
        if (rReplacement) HandleTag(rReplacement, false);
        else fprintf(stderr, "Warning: Unhandled tag %s\n", pTag);
    }
}
