// The one dialogue box of the adventure, combat and text-adventure modes: text
// revealed letter by letter under a speaker name, with markup, a bench of seven
// portraits, decisions, the darkened major-sequence presentation, conversation
// topics and the topics save block, the full-screen scenes and credits, and the
// visual-novel presentation. The map manager owns the one instance.
#pragma once
#include "core/base/RootObject.h"
#include "core/math/KestrelColor.h"
#include "core/math/TwoDimensionReal.h"

#include <cstddef>
#include <cstdint>

class BirchAutoBuffer;
class BirchBitmap;
class BirchFont;
class BirchLinkedList;
class DialogueActor;
class DialogueTopic;
class StringEntry;
class VirtualFile;
struct DecisionPack;
struct lua_State;

class WorldDialogue : public RootObject
{
public:
    static constexpr int cxTypeCode = 31;
    static constexpr int cxSlots = 7;
    static constexpr int cxCrossfadeTicks = 15;
    static constexpr int cxPresentationTicks = 60;
    static constexpr int cxHideTicks = 30;
    static constexpr int cxSoftBlockTicks = 25;
    // Lines break once their letters reach this width.
    static constexpr float cxWrapWidth = 1280.0f;
    // Speaker names and markup arguments keep at most this many characters.
    static constexpr int cxWordLen = 79;
    static constexpr int cxRecordLen = 63;
    static constexpr int cxNPCNameLen = 31;
    static constexpr int cxTopicSlotsShown = 10;

    // Nesting depth of AppendString.
    static int xAppendStack;
    // 0, 2 after a speaker colon, 1 after a doubled colon; set by HandleSpecialSequences.
    static int xIsColon;
    // The folder of the per-character topic script folders; null until a script sets it.
    static char* xTopicsDirectory;
    static void SetTopicsDirectory(const char* pPath);

    WorldDialogue();
    ~WorldDialogue() override;

    bool IsOfType(int pCode) override { return pCode == cxTypeCode; }

    // The dialogue box the map manager owns; null only before the map manager exists.
    static WorldDialogue* Fetch();

    // --- Core --------------------------------------------------------------------
    void Construct();
    bool IsConstructed() const { return mIsConstructed; }
    void Show();
    void Hide();
    void Wipe();
    void Clear();
    void BypassFade();
    bool IsVisible() const { return mIsShown && mHideTimer == -1; }
    bool IsStoppingEvents() const { return IsVisible(); }
    bool IsShown() const { return mIsShown; }
    bool IsHiding() const { return mHideTimer != -1; }
    int GetHideTimer() const { return mHideTimer; }
    bool IsBlocking() const { return mIsBlocked; }
    bool IsSoftBlock() const { return mIsSoftBlock; }
    bool HasTextFlowing() const { return !mIsTextComplete; }
    bool IsAutoHastening() const { return mIsAutoHasten; }
    int GetPresentationTimer() const { return mPresentationTimer; }

    void SetAnyKeyMode(bool pFlag) { mIsAnyKeyMode = pFlag; }
    void SetAllKeysHasten(bool pFlag) { mIsAllKeysHasten = pFlag; }
    void SetAutoHastenFlag(bool pFlag) { mIsAutoHasten = pFlag; }
    void SetInstantTextFlag(bool pFlag) { mIsInstantText = pFlag; }
    void SetSilenceFlag(bool pFlag) { mIsSilenced = pFlag; }
    void SetHideFlag(bool pFlag) { mHideFlag = pFlag; }
    bool GetHideFlag() const { return mHideFlag; }
    void SetTargetAutoresolve(bool pFlag) { mTargetAutoresolve = pFlag; }

    void ActivateFlash(int pStartTick);
    bool IsFlashing() const { return mIsFlashing; }
    int GetFlashTimer() const { return mFlashTimer; }
    bool IsFlashSuppressingTicks() const;

    void AddDialogueLockout();
    static void ClearDialogueLockout();

    // --- Speakers and voices -------------------------------------------------------
    void SetSpeaker(const char* pName);
    void SetVoice(const char* pName);
    void SetLeaderVoice(const char* pName);
    void RegisterVoice(const char* pSpeaker, const char* pCue);
    void AddSpeakerRemap(const char* pName, const char* pReplacement);
    // The cue the next tick sound plays: "Menu|TextTick" unless a voice is selected.
    const char* GetCurrentTickSound() const;
    const char* GetDisplayName() const { return mDisplayName; }
    const char* GetRemappedDisplayName() const { return mRemappedDisplayName; }
    const char* GetCurrentSpeaker() const { return mCurrentSpeaker; }

    void SetContinuationScript(const char* pScript, const char* pArgument);
    void BypassBlock();
    // Opens the text entry inside the box; the script gets the typed text, or "Null"
    // when the entry is cancelled. Ignored while an entry is open.
    void ActivateStringEntry(const char* pScript);
    bool IsStringEntryOpen() const { return mIsStringEntryOpen; }
    StringEntry* GetStringEntry() const { return mStringEntry; }
    // The lines of the text, each a list of DialogueLetterPack.
    BirchLinkedList* ResolveActiveDialogueList() const { return mDialogueLines; }

    void Update();
    void HandleCloseOrContinue();

    void Render();
    void RenderOnlyText(float pX, float pY, float pAlpha);
    void RenderFlash();

    // --- Text and markup -----------------------------------------------------------
    void AppendString(const char* pText);
    int HandleSpecialSequences(const char* pText);
    float ComputeLengthOf(BirchLinkedList* pLine) const;
    static int ResolveNextWord(const char* pText, char* pBuffer, int pStart, char pTerminator);
    static char* ResolveLastWord(BirchLinkedList* pLine);
    void ResolveEmotionForForm(const char* pActor, const char* pEmotion, char* pResult);
    bool IsRainbow() const { return mIsRainbow; }

    // --- Portraits -------------------------------------------------------------------
    DialogueActor* GetActor(const char* pName) const;
    void RegisterDialogueActor(DialogueActor* pActor);
    void UnregisterDialogueActor(const char* pName);
    int IsActorOnStage(DialogueActor* pActor) const;
    int GetSlotOfActor(const char* pName) const;
    DialogueActor* GetActorInSlot(int pSlot) const;
    DialogueActor* GetPreviousActorInSlot(int pSlot) const;
    BirchBitmap* GetPreviousImageInSlot(int pSlot) const;
    int GetCrossfadeTimer(int pSlot) const;
    float GetSlotPosition(int pSlot) const;
    const char* GetRecordedName(int pSlot) const;
    const char* GetRecordedEmotion(int pSlot) const;
    void AddActorToSlot(const char* pName, int pSlot);
    void MoveActorToSlotI(int pFrom, int pTo);
    void MoveActorToSlotS(const char* pName, int pTo);
    void RemoveActor(int pSlot);
    void ClearActors();
    void RestorePreviousActors();
    void SetActorEmotionI(int pSlot, const char* pEmotion);
    void SetActorEmotionS(const char* pName, const char* pEmotion);
    void RecomputeActorPositions();
    void RenderDialogueActors(float pAlpha);

    // --- Decisions and major sequences ----------------------------------------------
    bool IsDecisionMode() const { return mIsDecisionMode; }
    void SetDecisionMode(bool pFlag);
    void ClearDecisions();
    void AddDecision(const char* pText, const char* pScript, const char* pArgument);
    void RefreshDecisionPositions() {}
    int GetDecisionCount() const;
    int GetHighlightedDecision() const { return mHighlightedDecision; }
    void UpdateDecisions();
    void RenderDecisions();
    void SubrenderDecision(DecisionPack* pDecision, float pX, float pY, bool pIsHighlighted);
    void SetMajorSequence(bool pFlag);
    bool IsMajorSequence() const { return mIsMajorSequence; }
    void RenderMajorSequence();
    static void RenderDialogueBorderCard(BirchBitmap* pImage, float pLft, float pTop, float pRgt, float pBot);
    // The rectangle of the decision card for n decisions of the widest width w and line height h.
    static TwoDimensionReal ComputeDecisionCard(int pCount, float pWidest, float pLineHeight);

    // --- Topics ----------------------------------------------------------------------
    BirchLinkedList* GetTopicList() const { return mTopics; }
    DialogueTopic* GetTopic(const char* pName) const;
    DialogueTopic* GetGoodbyeTopic() const { return mGoodbyeTopic; }
    BirchLinkedList* GetTopicListing() const { return mTopicListing; }
    void RegisterTopic(const char* pName, const char* pDisplayName, int pLevel);
    void RegisterTopicFor(const char* pTopic, const char* pNPC, int pLevel);
    int UnlockTopic(const char* pTopic, int pLevel);
    void ClearTopicReadFlag(const char* pTopic);
    bool IsTopicRead(const char* pTopic) const;
    void WipeTopicData();
    void ActivateTopicsModeAfterDialogue(const char* pNPC);
    void SetGoodbyeName(const char* pLabel);
    void ActivateTopicsMode(const char* pNPC);
    void BuildTopicListing(const char* pNPC);
    bool IsTopicsMode() const { return mIsTopicsMode; }
    bool IsTopicsPending() const { return mIsTopicsPending; }
    int GetHighlightedTopic() const { return mHighlightedTopic; }
    int GetFirstVisibleTopic() const { return mFirstVisibleTopic; }
    const char* GetCurrentNPCName() const { return mCurrentNPCName; }
    void UpdateTopicsMode();
    void RenderTopicsMode();

    // The topics save block. ReadFromFile applies a block only after walking it
    // whole; CheckBlock walks it without applying anything.
    void WriteToBuffer(BirchAutoBuffer* pBuffer);
    void ReadFromFile(VirtualFile* pFile);
    static bool CheckBlock(VirtualFile* pFile);

    // --- Scenes ------------------------------------------------------------------------
    // Frame arrays above this many frames are refused: no scene needs them, and the
    // count comes straight from a script.
    static constexpr int cxMaxSceneFrames = 65536;
    static constexpr int cxDefaultSceneFadeTime = 45;
    bool IsScenesMode() const { return mIsScenesMode; }
    void ActivateScenesMode();
    void DeactivateScenesMode();
    void SetIgnoreSceneOffsets(bool pFlag) { mIgnoreSceneOffsets = pFlag; }
    void SetSceneOffsets(float pX, float pY);
    void SetSceneFadeTimers(int pTicks);
    void ChangeSceneImage(const char* pPath);
    void ChangeSceneImageInstantly(const char* pPath);
    void AllocateSceneAnimFrames(int pFrameCount, int pTicksPerFrame, int pStartTimer);
    void SetSceneAnimFrame(int pIndex, const char* pPath);
    void RenderScenesMode();
    BirchBitmap* GetSceneImage() const { return rSceneImage; }
    BirchBitmap* GetPreviousSceneImage() const { return rPreviousSceneImage; }
    bool IsIgnoringSceneOffsets() const { return mIgnoreSceneOffsets; }
    int GetSceneFadeTimer() const { return mSceneFadeTimer; }
    int GetSceneFadeTime() const { return mSceneFadeTime; }
    int GetSceneTimer() const { return mSceneTimer; }
    int GetSceneFrameCount() const { return mSceneFrameCount; }
    // The frame the animation shows now; null when none is set or shown.
    BirchBitmap* GetCurrentSceneFrame() const;

    // Where a scene picture of true size W x H goes: drawn at its own position under a
    // canvas scale, or at (x, y) scaled by s.
    struct ScenePlacement
    {
        bool mOwnPosition;
        float mCanvasScale;
        float mX;
        float mY;
        float mScale;
    };
    static ScenePlacement ComputeScenePlacement(int pWidth, int pHeight, float pOffsetX, float pOffsetY,
                                                bool pIgnoreOffsets, bool pLowRes);

    // --- Credits -----------------------------------------------------------------------
    bool IsCreditsMode() const { return mIsCreditsMode; }
    void ActivateCreditsMode();
    void DeactivateCreditsMode();
    void SetCreditsTimeMax(int pTicks) { mCreditsLength = pTicks; }
    void SetCreditsBackground(const char* pPath);
    void CreateCreditsPack();
    void UpdateCredits();
    void RenderCredits();
    int GetCreditsTimer() const { return mCreditsTimer; }
    BirchLinkedList* GetCreditsList() const { return mCreditsList; }
    BirchBitmap* GetCreditsBackground() const { return rCreditsBackground; }
    // The darkening of the credits at tick t of T.
    static float ComputeCreditsAlpha(int pTimer, int pLength);

    // --- Visual novel ------------------------------------------------------------------
    static constexpr int cxBackgroundFadeTicks = 25;
    static constexpr int cxDefaultMoveTicks = 30;
    bool IsVisualNovel() const { return mIsVisualNovel; }
    void SetVisualNovelMode(bool pFlag) { mIsVisualNovel = pFlag; }
    void RegisterBackgroundRemap(const char* pName, const char* pPath);
    void SetVisualNovelBackground(const char* pName);
    void UpdateVisualNovel();
    void RenderVisualNovelActors(float pAlpha);
    int HandleSpecialSequencesVN(const char* pText);
    int ComputeAdvancedFormula(const char* pText) const;
    BirchBitmap* GetVisualNovelBackground() const { return rNovelBackground; }
    BirchBitmap* GetPreviousVisualNovelBackground() const { return rPreviousNovelBackground; }
    int GetBackgroundFadeTimer() const { return mBackgroundFadeTimer; }
    float GetNovelX(int pSlot) const;
    void SetNovelX(int pSlot, float pX);
    int GetNovelMoveKind(int pSlot) const;

    static void HookToLuaState(lua_State* pLuaState);
    static void HookToLuaStateCredits(lua_State* pLuaState);

private:
    void RevealStep();
    void BlockStep();
    void PassBlock();
    void StringEntryStep();
    bool IsAnyCloseKeyPressed() const;
    void CrossfadeStart(int pSlot);
    void AppendLetter(char pLetter);
    void NewLine();
    void WrapAfterLetter(int& rLastWrap);
    void HandleAddChar(const char* pActor, const char* pSlot, const char* pEmotion);
    void RenderNamedBox(const char* pName);
    void RenderCursor(float pX0, float pY0, float pHeight, float pAlpha);
    float FadeAlpha(int pTimer) const;
    void SetSlotPositionTables();

    // Core.
    bool mIsAnyKeyMode = false;
    bool mIsAutoHasten = false;
    bool mIsInstantText = false;
    bool mIsShown = false;
    int mHideTimer = -1;
    bool mIsAllKeysHasten = false;
    bool mIsSilenced = false;
    float mTickAccumulator = 0.0f;
    float mTextScale = 1.0f;
    TwoDimensionReal mBoxRect;
    KestrelColor mTextColor;
    bool mTargetAutoresolve = true;
    bool mIsTextComplete = false;
    char* mDisplayName = nullptr;
    char* mRemappedDisplayName = nullptr;
    BirchLinkedList* mNameRemaps = nullptr;
    BirchLinkedList* mDialogueLines = nullptr;
    char* mContinuationScript = nullptr;
    char* mContinuationArgument = nullptr;
    bool mIsBlocked = false;
    bool mIsSoftBlock = false;
    int mSoftBlockTimer = 0;
    char* mBlockRemainder = nullptr;
    bool mHideFlag = false;
    int mPresentationTimer = 0;
    bool mIsFlashing = false;
    int mFlashTimer = 0;
    char* mLeaderName = nullptr;
    char* mCurrentSpeaker = nullptr;
    // A copy of the selected voice cue: the voice registry may drop its own copy.
    char* mCurrentTickSound = nullptr;
    char mDefaultTickSound[32] = "Menu|TextTick";
    BirchLinkedList* mVoices = nullptr;
    bool mIsStringEntryOpen = false;
    char* mStringEntryScript = nullptr;
    StringEntry* mStringEntry = nullptr;
    bool mIsConstructed = false;
    // Set once a show of the unbuilt box has been reported.
    bool mHasReportedUnbuilt = false;
    BirchBitmap* rBorderCard = nullptr;
    BirchBitmap* rNamedBox = nullptr;
    BirchBitmap* rNamelessBox = nullptr;
    BirchBitmap* rNamePanel = nullptr;
    BirchFont* rHeadingFont = nullptr;
    BirchFont* rDecisionFont = nullptr;
    BirchFont* rMainFont = nullptr;

    // Parser.
    bool mIsRestarting = false;
    bool mIsLineStarted = false;
    bool mIsRainbow = false;
    int mLetterCount = 0;
    BirchLinkedList* rCurrentLine = nullptr;

    // Portraits.
    BirchLinkedList* mActors = nullptr;
    DialogueActor* rSlots[cxSlots] = {};
    float mPositionsA[cxSlots] = {};
    float mPositionsB[cxSlots] = {};
    char mRecordedNames[cxSlots][cxRecordLen + 1] = {};
    char mRecordedEmotions[cxSlots][cxRecordLen + 1] = {};
    DialogueActor* rPreviousActors[cxSlots] = {};
    BirchBitmap* rPreviousImages[cxSlots] = {};
    int mCrossfadeTimers[cxSlots] = {};

    // Decisions and major sequences.
    int mDecisionTicks = 0;
    bool mIsDecisionMode = false;
    int mHighlightedDecision = -1;
    float mDecisionTextScale = 2.0f;
    BirchLinkedList* mDecisions = nullptr;
    bool mIsMajorSequence = false;

    // Topics.
    BirchLinkedList* mTopics = nullptr;
    DialogueTopic* mGoodbyeTopic = nullptr;
    BirchLinkedList* mTopicListing = nullptr;
    bool mIsTopicsMode = false;
    bool mIsTopicsPending = false;
    char mPendingNPCName[cxNPCNameLen + 1] = {};
    char mCurrentNPCName[cxNPCNameLen + 1] = {};
    int mHighlightedTopic = 0;
    int mFirstVisibleTopic = 0;

    // Scenes.
    void DrawScenePicture(BirchBitmap* pImage, float pOffsetX, float pOffsetY, bool pIgnoreOffsets) const;
    void FreeSceneFrames();
    bool mIsScenesMode = false;
    bool mIgnoreSceneOffsets = false;
    float mSceneOffsetX = 0.0f;
    float mSceneOffsetY = 0.0f;
    BirchBitmap* rSceneImage = nullptr;
    BirchBitmap* rPreviousSceneImage = nullptr;
    float mPreviousSceneOffsetX = 0.0f;
    float mPreviousSceneOffsetY = 0.0f;
    bool mPreviousIgnoreSceneOffsets = false;
    int mSceneFadeTimer = 0;
    int mSceneFadeTime = cxDefaultSceneFadeTime;
    int mSceneTimer = 0;
    int mTicksPerSceneFrame = 1;
    int mSceneFrameCount = 0;
    BirchBitmap** mSceneFrames = nullptr;

    // Credits.
    bool mIsCreditsMode = false;
    int mCreditsTimer = 0;
    int mCreditsLength = 1;
    BirchLinkedList* mCreditsList = nullptr;
    BirchBitmap* rCreditsBackground = nullptr;

    // Visual novel.
    struct NovelSlot
    {
        float mX = 0.0f;
        float mStartX = 0.0f;
        float mTargetX = 0.0f;
        int mTimer = 0;
        int mDuration = 0;
        int mMoveKind = 0;
    };
    int HandleMoveChar(const char* pText, size_t pLength, bool pIsTimed);
    int HandleAddCharPos(const char* pText, size_t pLength);
    bool mIsVisualNovel = false;
    int mBackgroundFadeTimer = 0;
    BirchBitmap* rNovelBackground = nullptr;
    BirchBitmap* rPreviousNovelBackground = nullptr;
    BirchLinkedList* mBackgroundRemaps = nullptr;
    NovelSlot mNovelSlots[cxSlots];
};
