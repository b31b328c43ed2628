// The dialogue box's core: construction, showing and hiding, speakers and voices,
// and the per-tick reveal, tick sounds, blocks and closing.
#include "menus/dialogue/WorldDialogue.h"

#include "adventure/field/AdventureLevel.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "menus/dialogue/DecisionPack.h"
#include "menus/dialogue/DialogueLetterPack.h"
#include "menus/dialogue/DialogueActor.h"
#include "menus/dialogue/DialogueTopic.h"
#include "menus/entry/StringEntry.h"
#include "present/audio/AudioManager.h"
#include "present/images/BirchBitmap.h"
#include "present/input/ControlManager.h"
#include "world/maps/MapManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

// Runs the dialogue box from Show until its hide countdown ends. Each Update advances the fades
// and then serves one state: topics, letter reveal, block, decision, string entry, pending topics
// or closing, in that order, so an earlier state holds back the later ones. Show wipes the box
// first, so text, decisions and a continuation have to be set after it. Hide just starts a
// countdown, and Update does the final wipe. Blocks keep the rest of the text aside and feed it
// back through AppendString.
int WorldDialogue::xAppendStack = 0;
int WorldDialogue::xIsColon = 0;
char* WorldDialogue::xTopicsDirectory = nullptr;

namespace {
constexpr const char* cxLockoutName = "Dialogue";

// Without a control manager this and the other input helpers answer false, so the box waits as if
// no key were touched.
bool IsFirstPress(const char* pName)
{
    ControlManager* rControls = ControlManager::Fetch();
    return rControls && rControls->IsFirstPress(pName);
}

bool IsDown(const char* pName)
{
    ControlManager* rControls = ControlManager::Fetch();
    return rControls && rControls->IsDown(pName);
}

bool IsAnyKeyPressed()
{
    ControlManager* rControls = ControlManager::Fetch();
    return rControls && rControls->IsAnyKeyPressed();
}

bool IsAnyKeyDown()
{
    ControlManager* rControls = ControlManager::Fetch();
    return rControls && rControls->IsAnyKeyDown();
}

void PlaySound(const char* pCue)
{
    if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound(pCue);
}
} // namespace

void WorldDialogue::SetTopicsDirectory(const char* pPath)
{
    ResetString(xTopicsDirectory, pPath);
}

WorldDialogue::WorldDialogue()
{
    mType = cxTypeCode;
    // The box spans a width of 1366 and reaches from 576 down to 576 + 192 = 768.
    mBoxRect.SetWH(0.0f, 576.0f, 1366.0f, 192.0f);
    mTextColor.SetRGBAF(1.0f, 1.0f, 1.0f, 1.0f);
    mNameRemaps = new BirchLinkedList(true);
    mDialogueLines = new BirchLinkedList(true);
    mLeaderName = InitializeString("NoLeader");
    mCurrentSpeaker = InitializeString("NoLeader");
    mVoices = new BirchLinkedList(true);
    mActors = new BirchLinkedList(true);
    mDecisions = new BirchLinkedList(true);
    mTopics = new BirchLinkedList(true);
    // The goodbye topic is held outside mTopics, which is why the destructor deletes it
    // separately.
    mGoodbyeTopic = new DialogueTopic();
    mGoodbyeTopic->SetName("Goodbye");
    mGoodbyeTopic->SetDisplayName("Goodbye");
    mTopicListing = new BirchLinkedList(false);
    mBackgroundRemaps = new BirchLinkedList(true);
    SetSlotPositionTables();
}

WorldDialogue::~WorldDialogue()
{
    delete mNameRemaps;
    delete mDialogueLines;
    delete mVoices;
    delete mActors;
    delete mDecisions;
    delete mTopicListing;
    delete mTopics;
    delete mGoodbyeTopic;
    delete mStringEntry;
    FreeSceneFrames();
    delete mCreditsList;
    delete mBackgroundRemaps;
    free(mStringEntryScript);
    free(mDisplayName);
    free(mRemappedDisplayName);
    free(mContinuationScript);
    free(mContinuationArgument);
    free(mBlockRemainder);
    free(mLeaderName);
    free(mCurrentSpeaker);
    free(mCurrentTickSound);
}

WorldDialogue* WorldDialogue::Fetch()
{
    // The box belongs to the map manager, so callers get null when there is none and have to
    // check.
    MapManager* rMapManager = MapManager::Fetch();
    return rMapManager ? rMapManager->GetWorldDialogue() : nullptr;
}

void WorldDialogue::SetSlotPositionTables()
{
    // The values are fractions of the 1366 width: 273.2 is 0.2 of it and 1161.1 is 0.85. Both
    // tables agree on the first three slots and differ in the rest.
    const float tA[cxSlots] = {273.2f, 409.8f, 546.4f, 1161.1f, 956.2f, 819.6f, 0.0f};
    const float tB[cxSlots] = {273.2f, 409.8f, 546.4f, 1229.4f, 1024.5f, 887.9f, 136.6f};
    for (int i = 0; i < cxSlots; i++) {
        mPositionsA[i] = tA[i];
        mPositionsB[i] = tB[i];
    }
}

void WorldDialogue::Construct()
{
    if (mIsConstructed) return;
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary) return;
    rBorderCard = rLibrary->GetBitmap("Root/Images/AdventureUI/Dialogue/BorderCard");
    rNamedBox = rLibrary->GetBitmap("Root/Images/AdventureUI/Dialogue/NamelessBox");
    rNamelessBox = rLibrary->GetBitmap("Root/Images/AdventureUI/Dialogue/NamelessBox");
    rNamePanel = rLibrary->GetBitmap("Root/Images/AdventureUI/Dialogue/NamePanel");
    rHeadingFont = rLibrary->GetFont("World Dialogue Heading");
    rDecisionFont = rLibrary->GetFont("World Dialogue Decision");
    rMainFont = rLibrary->GetFont("World Dialogue Main");
    // One missing image or font leaves the box unbuilt, and a later call then looks everything up
    // again.
    mIsConstructed = rBorderCard && rNamedBox && rNamelessBox && rNamePanel && rHeadingFont && rDecisionFont && rMainFont;
    SetSlotPositionTables();
}

void WorldDialogue::Show()
{
    // Wipe clears mIsShown, so it has to run before the flag is set below.
    Wipe();
    mHideFlag = false;
    mIsSilenced = false;
    mIsShown = true;
    // Shown unbuilt, the box would hold the field with nothing on screen but the
    // close key: say so, once.
    if (!mIsConstructed && !mHasReportedUnbuilt) {
        mHasReportedUnbuilt = true;
        DebugManager::ForcePrint("WorldDialogue: shown before \"Construct\" found its images and fonts; "
                                 "its text cannot be drawn.\n");
    }
}

void WorldDialogue::Hide()
{
    // -1 means no countdown is running. A second call during the countdown does not restart it.
    if (mHideTimer == -1) mHideTimer = 0;
}

void WorldDialogue::Wipe()
{
    mIsRestarting = false;
    mIsShown = false;
    // This also cancels a running countdown, so a box shown again while hiding stays up.
    mHideTimer = -1;
    mIsAllKeysHasten = false;
    mIsSilenced = false;
    mTickAccumulator = 0.0f;
    mIsLineStarted = false;
    mIsTextComplete = false;
    ResetString(mDisplayName, nullptr);
    ResetString(mRemappedDisplayName, nullptr);
    mDialogueLines->ClearList();
    SetDecisionMode(false);
    mDecisions->ClearList();
    mIsTopicsPending = false;
    mIsTopicsMode = false;
    ResetString(mContinuationScript, nullptr);
    ResetString(mContinuationArgument, nullptr);
    mIsBlocked = false;
    mIsSoftBlock = false;
    ResetString(mBlockRemainder, nullptr);
    rCurrentLine = nullptr;
    mIsMajorSequence = false;
    for (int i = 0; i < cxSlots; i++) {
        rSlots[i] = nullptr;
        rPreviousActors[i] = nullptr;
        rPreviousImages[i] = nullptr;
        mCrossfadeTimers[i] = 0;
    }
    mIsScenesMode = false;
    mSceneOffsetX = 0.0f;
    mSceneOffsetY = 0.0f;
    mIgnoreSceneOffsets = false;
    rSceneImage = nullptr;
    mSceneTimer = 0;
    mTicksPerSceneFrame = 1;
    FreeSceneFrames();
    // With no cue of its own the box falls back to the default tick sound.
    ResetString(mCurrentTickSound, nullptr);
    mPositionsA[0] = 273.2f;
    mPositionsA[1] = 409.8f;
    mPositionsA[2] = 546.4f;
}

// Empties the text but, unlike Wipe, keeps the portraits, decisions, block and continuation, so a
// scene can go on with new lines.
void WorldDialogue::Clear()
{
    mDialogueLines->ClearList();
    mIsRainbow = false;
    rCurrentLine = nullptr;
    mIsLineStarted = false;
    mTickAccumulator = 0.0f;
    // With no letters left there is nothing to reveal, so the next Update can go straight on to
    // blocks, decisions or closing.
    mIsTextComplete = true;
    ResetString(mCurrentTickSound, nullptr);
}

// Puts both kinds of fade at their final tick, so the box and its portraits stand complete at
// once.
void WorldDialogue::BypassFade()
{
    mPresentationTimer = cxPresentationTicks;
    for (int i = 0; i < cxSlots; i++) mCrossfadeTimers[i] = cxCrossfadeTicks;
}

void WorldDialogue::ActivateFlash(int pStartTick)
{
    mIsFlashing = true;
    mFlashTimer = pStartTick;
}

bool WorldDialogue::IsFlashSuppressingTicks() const
{
    // Ticks 31 to 270 are silent; ticks 30 and 271 are not.
    return mIsFlashing && mFlashTimer > 30 && mFlashTimer <= 270;
}

void WorldDialogue::AddDialogueLockout()
{
    if (AdventureLevel* rLevel = AdventureLevel::Fetch()) rLevel->AddLockout(cxLockoutName);
}

void WorldDialogue::ClearDialogueLockout()
{
    if (AdventureLevel* rLevel = AdventureLevel::Fetch()) rLevel->RemoveLockout(cxLockoutName);
}

// --- Speakers and voices -------------------------------------------------------

const char* WorldDialogue::GetCurrentTickSound() const
{
    return mCurrentTickSound ? mCurrentTickSound : mDefaultTickSound;
}

void WorldDialogue::SetSpeaker(const char* pName)
{
    // Cleared first, so a speaker without a registered voice gets the default sound instead of the
    // previous speaker's.
    ResetString(mCurrentTickSound, nullptr);
    // The name may be the current speaker itself.
    char* tName = pName ? InitializeString("%s", pName) : nullptr;
    free(mCurrentSpeaker);
    mCurrentSpeaker = tName;

    // Narration belongs to no portrait: all actors are dimmed, and the early return leaves the
    // default tick sound.
    if (!tName || !strcasecmp(tName, "Null") || !strcasecmp(tName, "Narrator")) {
        for (int i = 0; i < mActors->GetListSize(); i++)
            static_cast<DialogueActor*>(mActors->GetElementBySlot(i))->SetDarkenedState(true);
        return;
    }
    // A thought is treated as the leader's. The voice is taken from the leader's name directly, so
    // it is used even when the leader has no portrait on stage.
    if (!strcasecmp(tName, "Thought")) {
        for (int i = 0; i < mActors->GetListSize(); i++)
            static_cast<DialogueActor*>(mActors->GetElementBySlot(i))->SetDarkeningFromName(mLeaderName);
        SetVoice(mLeaderName);
        return;
    }
    for (int i = 0; i < mActors->GetListSize(); i++) {
        DialogueActor* rActor = static_cast<DialogueActor*>(mActors->GetElementBySlot(i));
        rActor->SetDarkeningFromName(tName);
        // An actor supplies the voice only while lit and standing in a slot. The cue is looked up
        // by the actor's own name, so an alias finds it too; if several actors qualify, the last
        // one with a cue wins.
        if (rActor->IsDarkened() || IsActorOnStage(rActor) == -1) continue;
        if (const char* rCue = static_cast<const char*>(mVoices->GetElementByName(rActor->GetName())))
            ResetString(mCurrentTickSound, rCue);
    }
}

void WorldDialogue::SetVoice(const char* pName)
{
    const char* rCue = pName ? static_cast<const char*>(mVoices->GetElementByName(pName)) : nullptr;
    ResetString(mCurrentTickSound, rCue);
}

void WorldDialogue::SetLeaderVoice(const char* pName)
{
    // A null name is ignored and the earlier leader stays.
    if (pName) ResetString(mLeaderName, pName);
}

void WorldDialogue::RegisterVoice(const char* pSpeaker, const char* pCue)
{
    if (!pSpeaker || !pCue) return;
    // The old cue is removed first, so registering a speaker again replaces the voice.
    mVoices->RemoveElementS(pSpeaker);
    mVoices->AddElementAsTail(pSpeaker, InitializeString("%s", pCue), FreeThis);
}

void WorldDialogue::AddSpeakerRemap(const char* pName, const char* pReplacement)
{
    if (!pName || !pReplacement) return;
    mNameRemaps->AddElementAsTail(pName, InitializeString("%s", pReplacement), FreeThis);
}

// Both strings are needed: HandleCloseOrContinue runs the script only when neither is null, and
// otherwise closes the box.
void WorldDialogue::SetContinuationScript(const char* pScript, const char* pArgument)
{
    ResetString(mContinuationScript, pScript);
    ResetString(mContinuationArgument, pArgument);
}

// --- Per tick --------------------------------------------------------------------

bool WorldDialogue::IsAnyCloseKeyPressed() const
{
    if (mIsAnyKeyMode) return IsAnyKeyPressed();
    return IsFirstPress("Activate") || IsFirstPress("Cancel");
}

void WorldDialogue::Update()
{
    // Credits take over the whole tick; no actor, timer or key handling below runs.
    if (mIsCreditsMode) {
        UpdateCredits();
        return;
    }

    for (int i = 0; i < mActors->GetListSize(); i++) {
        DialogueActor* rActor = static_cast<DialogueActor*>(mActors->GetElementBySlot(i));
        // Outside a major sequence the actors are dimmed again each tick, whatever SetSpeaker
        // chose. The flag is set before the actor's own update so that this tick already works
        // with it.
        if (!mIsMajorSequence) rActor->SetDarkenedState(true);
        rActor->Update();
    }

    // While hiding, only the actors above are still updated; text, fades and input stand still
    // until the countdown ends.
    if (mHideTimer != -1) {
        mHideTimer++;
        if (mHideTimer >= cxHideTicks) {
            mHideTimer = -1;
            mIsShown = false;
            Wipe();
            DeactivateScenesMode();
        }
        return;
    }

    if (mIsFlashing) mFlashTimer++;
    // Scripts may start the animation at any tick; the clock stops short of wrapping.
    if (mSceneTimer < INT32_MAX) mSceneTimer++;

    for (int i = 0; i < cxSlots; i++) {
        if (mCrossfadeTimers[i] < cxCrossfadeTicks) mCrossfadeTimers[i]++;
        if (mIsMajorSequence && mPresentationTimer < cxPresentationTicks) mCrossfadeTimers[i] = cxCrossfadeTicks;
    }
    if (mIsScenesMode && mSceneFadeTimer < mSceneFadeTime) mSceneFadeTimer++;
    // While the box is still being presented, the slot crossfades are held at their end, so
    // portraits do not run a second fade of their own on top of it.
    if (mPresentationTimer < cxPresentationTicks) {
        mPresentationTimer++;
        for (int i = 0; i < cxSlots; i++) mCrossfadeTimers[i] = cxCrossfadeTicks;
    }
    if (mIsVisualNovel) UpdateVisualNovel();

    if (mIsTopicsMode) {
        UpdateTopicsMode();
        return;
    }
    // The reveal uses up the whole tick, so blocks, decisions and closing begin at the earliest on
    // the tick after the text completes.
    if (!mIsTextComplete) {
        RevealStep();
        return;
    }
    // A block comes before decisions and closing because the rest of the text is still waiting in
    // mBlockRemainder.
    if (mIsBlocked) {
        BlockStep();
        return;
    }
    if (mIsDecisionMode) {
        UpdateDecisions();
        return;
    }
    if (mIsStringEntryOpen) {
        StringEntryStep();
        return;
    }
    if (mIsTopicsPending) {
        // Cleared before the call so that the request is served once.
        mIsTopicsPending = false;
        ActivateTopicsMode(mPendingNPCName);
        return;
    }
    // Holding both keys counts on every tick without a fresh press, so a player can hold them to
    // run through a conversation.
    if (IsAnyCloseKeyPressed() || (IsDown("Activate") && IsDown("Cancel"))) HandleCloseOrContinue();
}

// Moves every unfinished letter on by the same step; letters appear in turn because later ones
// start at lower, negative values. The text is complete on the first tick in which no letter lands
// in 0 to 3, so a gap of more than four between neighbouring letters can end the reveal early.
void WorldDialogue::RevealStep()
{
    int tStep = 1;
    float tThreshold = 3.0f;
    const bool tHastened = (mIsAnyKeyMode ? IsAnyKeyDown() : IsDown("Activate")) || mIsAutoHasten ||
                           (mIsAllKeysHasten && IsAnyKeyDown());
    if (tHastened) {
        tStep = 3;
        // The threshold is the number of counted ticks between sounds: 3 normally, and 3 *
        // 0.666666, just under 2, when hastened, which gives a sound every second tick.
        tThreshold *= 0.666666f;
    }
    if (IsDown("Cancel")) {
        tStep = 10;
        tThreshold *= 0.666666f;
        // Cancel alone gives about 6 ticks between sounds, and about 4 with Activate also held, so
        // the sounds thin out although the letters come faster.
        tThreshold *= 3.0f;
    }
    // The step carries waiting letters far past 4 in one tick; none lands in 0 to 3, so the text
    // completes at once and without a sound.
    if (mIsInstantText) tStep = 10000000;

    bool tAnyAppearing = false;
    for (BirchLinkedListEntry* rLineEntry = FirstEntry(mDialogueLines); rLineEntry; rLineEntry = rLineEntry->rNext) {
        BirchLinkedList* rLine = static_cast<BirchLinkedList*>(rLineEntry->rData);
        for (BirchLinkedListEntry* rEntry = FirstEntry(rLine); rEntry; rEntry = rEntry->rNext) {
            DialogueLetterPack* rLetter = static_cast<DialogueLetterPack*>(rEntry->rData);
            if (rLetter->mProgress >= 4) continue;
            // Large steps must not wrap the counter.
            const int64_t tProgress = static_cast<int64_t>(rLetter->mProgress) + tStep;
            rLetter->mProgress = static_cast<int32_t>(std::min<int64_t>(tProgress, 1000000000));
            if (rLetter->mProgress >= 0 && rLetter->mProgress <= 3) {
                // Counted once per tick, however many letters are appearing together.
                if (!tAnyAppearing) {
                    tAnyAppearing = true;
                    mTickAccumulator += 1.0f;
                    if (mTickAccumulator >= tThreshold && !mIsSilenced) {
                        // The remainder is kept so the rhythm stays even. It also drops a backlog:
                        // a count of 50 built up while silenced becomes 50 mod 3 = 2, and one
                        // sound plays instead of many.
                        if (tThreshold > 0.0f) mTickAccumulator = fmodf(mTickAccumulator, tThreshold);
                        if (!IsFlashSuppressingTicks()) PlaySound(GetCurrentTickSound());
                    }
                }
                // Progress 0 to 3 gives an alpha of 0, 0.25, 0.5 and 0.75; from 4 on the letter is
                // opaque and is skipped by later ticks.
                rLetter->mAlpha = rLetter->mProgress / 4.0f;
            } else if (rLetter->mProgress >= 4) {
                rLetter->mAlpha = 1.0f;
            }
        }
    }
    if (!tAnyAppearing) mIsTextComplete = true;
}

void WorldDialogue::BlockStep()
{
    const bool tPressed = IsAnyCloseKeyPressed();
    // A soft block passes by itself after cxSoftBlockTicks, or at once with Cancel held. A hard
    // block has its timer reset each tick and so never runs out on its own.
    if (mIsSoftBlock) {
        mSoftBlockTimer++;
        if (IsDown("Cancel")) mSoftBlockTimer = cxSoftBlockTicks;
    } else {
        mSoftBlockTimer = 0;
    }
    // This has to follow the reset above, since it lets the held pair of keys pass a hard block as
    // well.
    if (IsDown("Activate") && IsDown("Cancel")) mSoftBlockTimer = cxSoftBlockTicks;
    if (tPressed || mSoftBlockTimer >= cxSoftBlockTicks) PassBlock();
}

void WorldDialogue::PassBlock()
{
    // The remainder is detached and the flags are cleared before appending, so a further block set
    // up by that text is kept and not wiped out afterwards.
    char* tRemainder = mBlockRemainder;
    mBlockRemainder = nullptr;
    mIsBlocked = false;
    mIsSoftBlock = false;
    // Raised only for the duration of the append; the two changes must stay equal or the static
    // count drifts for every later append.
    xAppendStack += 2;
    AppendString(tRemainder);
    xAppendStack -= 2;
    free(tRemainder);
}

void WorldDialogue::BypassBlock()
{
    if (mIsBlocked) PassBlock();
}

void WorldDialogue::ActivateStringEntry(const char* pScript)
{
    // A request made while an entry is open is ignored, and the open one keeps its script.
    if (!pScript || mIsStringEntryOpen) return;
    mIsStringEntryOpen = true;
    ResetString(mStringEntryScript, pScript);
    // The entry object is made once and reused, so the text and the complete flag of the last use
    // have to be cleared below.
    if (!mStringEntry) mStringEntry = new StringEntry();
    mStringEntry->SetString(nullptr);
    mStringEntry->SetCompleteFlag(false);
    mStringEntry->SetPromptString("Enter password:");
}

void WorldDialogue::StringEntryStep()
{
    if (!mStringEntry) {
        mIsStringEntryOpen = false;
        return;
    }
    mStringEntry->Update();
    if (!mStringEntry->IsComplete() && !mStringEntry->IsCancelled()) return;
    // The script is taken first: it may open a new entry.
    char* tScript = mStringEntryScript;
    mStringEntryScript = nullptr;
    mIsStringEntryOpen = false;
    // The text is copied because the script may reset the entry. A cancelled entry passes the word
    // "Null", so the script receives a string either way.
    const std::string tText = mStringEntry->IsComplete() ? mStringEntry->GetString() : "Null";
    if (LuaManager* rLua = LuaManager::Fetch()) rLua->ExecuteLuaFile(tScript, 1, "S", tText.c_str());
    free(tScript);
}

void WorldDialogue::HandleCloseOrContinue()
{
    // With a continuation the box stays open and the lockout stays in place. Both strings are
    // detached first, so the script can set the next continuation without it being freed here.
    if (mContinuationScript && mContinuationArgument) {
        char* tScript = mContinuationScript;
        char* tArgument = mContinuationArgument;
        mContinuationScript = nullptr;
        mContinuationArgument = nullptr;
        if (LuaManager* rLua = LuaManager::Fetch()) rLua->ExecuteLuaFile(tScript, 1, "S", tArgument);
        free(tScript);
        free(tArgument);
        return;
    }
    // The lockout is lifted as soon as hiding starts, not when the countdown ends.
    ClearDialogueLockout();
    Hide();
}
