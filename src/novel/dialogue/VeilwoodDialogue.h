// The visual-novel dialogue engine, made on first use and kept for the run: the
// text box with its typewriter reveal and markup tags, speakers and name plates,
// pictures and the scene image, decisions, the player-name entry and the glitch
// bursts, and the registry of characters with the five stage slots they stand in.
// The investigation screen keeps only its flag and its times.
#pragma once
#include "core/base/RootObject.h"
#include "core/math/TwoDimensionReal.h"
#include "novel/dialogue/VeilwoodDecisionPack.h"

#include <cstdint>

class BirchBitmap;
class BirchFont;
class BirchLinkedList;
class ControlManager;
class VeilwoodDialogueCharacter;
struct lua_State;

class VeilwoodDialogue : public RootObject
{
public:
    static constexpr int cxTypeCode = 44;
    static constexpr int cxCharacterSlots = 5;
    static constexpr int cxLines = 3;
    static constexpr int cxLineLen = 512;
    static constexpr int cxVoiceCueLen = 32;
    // Ten characters and the terminator.
    static constexpr int cxPlayerNameLen = 11;
    static constexpr int cxMaxNameChars = cxPlayerNameLen - 1;
    // Ticks after the name entry opens over a line in which keys still belong to the
    // line: a key the player pressed to move it on lands a moment after the entry
    // stands, and is neither typed nor taken as Enter.
    static constexpr int cxNameEntryHoldTicks = 20;
    static constexpr int cxSpeakerNameLen = 87;
    // A tag argument keeps at most 79 characters.
    static constexpr int cxTagArgLen = 80;
    static constexpr int cxBoxFadeTicks = 15;
    static constexpr int cxPictureTicks = 120;
    static constexpr int cxGlitchTicks = 16;
    static constexpr float cxWrapWidth = 1200.0f;
    static constexpr float cxInfoWrapWidth = 475.0f;

    // Effect bits of a glitch burst.
    static constexpr uint16_t cxGlitchRoll = 1;
    static constexpr uint16_t cxGlitchInvertCharacters = 2;
    static constexpr uint16_t cxGlitchInvertBackground = 4;
    static constexpr uint16_t cxGlitchCreepy = 8;

    // Text style bits and the per-character styles they give.
    static constexpr uint8_t cxStyleGlitch = 1;
    static constexpr uint8_t cxStyleItalics = 2;
    static constexpr uint8_t cxCharItalics = 16;

    // The interface images, in the order they are looked up.
    enum Image
    {
        cxImgBarsBot,
        cxImgBarsTop,
        cxImgUnderbar,
        cxImgVHS,
        cxImgCreepy0,
        cxImgCreepy1,
        cxImgCreepy2,
        cxImgCreepy3,
        cxImgClose,
        cxImgSettings,
        cxImgContinue,
        cxImgDialogueBlack,
        cxImgDialogueWhite,
        cxImgNameBarLft,
        cxImgNameBarRgt,
        cxImgDecisionBlack,
        cxImgDecisionWhite,
        cxImgInfoBoxBot,
        cxImgInfoBoxTop,
        cxImgInvestigationFirst,
        cxImageCount = cxImgInvestigationFirst + 15,
    };

    // The one engine (null until the first Fetch).
    static VeilwoodDialogue* xStaticCopy;
    // Voice blips sound while set.
    static bool xAllowVoiceTicks;
    static bool xShowInvestigationHints;
    static char* xInvestigationStdImg;
    static char* xInvestigationStdPath;

    VeilwoodDialogue();
    ~VeilwoodDialogue() override;

    bool IsOfType(int pCode) override { return pCode == cxTypeCode; }

    // The one engine, made and constructed on the first call; never null.
    static VeilwoodDialogue* Fetch();
    void Construct();
    // Back to the state of a new game (a return to the title); the player's reveal
    // speed and text font are kept.
    void FactoryZero();
    bool AreAssetsReady() const { return mAssetsReady; }

    // --- Frame -------------------------------------------------------------------
    void Update();
    void Render();
    // The stage characters, then those fading out after being hidden.
    void RenderCharacters();
    // The revealed text alone, as Render draws it.
    void RenderText();
    void RenderCreditsBox(float pAlpha);
    // The shade the cast fades into under an info line, which has no text box.
    void RenderShadeUnderCast(float pAlpha);
    // The dark box the credits stand on, on the canvas; false when there is no line.
    bool GetCreditsBox(TwoDimensionReal& rBox) const;
    void RenderContinueMarker();
    // Writes a name on its plate: from pX, the ink of its own letters as far below the
    // plate's top as above its bottom, smaller when it would run past the plate's right
    // end. Without the plate's art, or with whole-screen art, it stands at pY.
    static void DrawNameOnPlate(BirchFont* pFont, const BirchBitmap* pPlate, float pX, float pY, const char* pName);
    bool IsStoppingEvents() const;

    // --- Text ----------------------------------------------------------------------
    void AppendDialogue(const char* pText);
    void SetSpeaker(const char* pName);
    void FocusCharacter(const char* pName);
    void SetAppendSpeed(float pSpeed);
    float GetAppendSpeed() const { return mRevealSpeed; }
    void SetUseSwagger(bool pFlag) { mUseLargeFont = pFlag; }
    bool IsUsingSwagger() const { return mUseLargeFont; }
    const char* GetPlayerName() const { return mPlayerName; }
    // Keeps at most ten characters; a later name entry goes on from its end.
    void SetPlayerName(const char* pName);

    // --- Markup --------------------------------------------------------------------
    void HandleTag(const char* pTag, bool pAllowRemap);
    // The first registration of a tag stays.
    void RegisterTagRemap(const char* pTag, const char* pReplacement);
    // Copies up to ']', '|' or the end, at most pSize - 1 characters, always
    // terminated. Returns the offset of the ']' or '|' that ended it, 0 at the end.
    static int ExtractString(const char* pSource, char* pDest, int pSize);
    // The same, but only ']' ends the copy: sound cues hold '|'.
    static int ExtractStringBypass(const char* pSource, char* pDest, int pSize);

    // --- Characters and the stage -----------------------------------------------------
    // The registry owns the character from here; refused (false) for a null name or
    // character, a taken name or a character already registered.
    bool RegisterCharacter(const char* pName, VeilwoodDialogueCharacter* pCharacter);
    VeilwoodDialogueCharacter* GetCharacter(const char* pName) const;
    BirchLinkedList* GetCharacterRegistry() const { return mCharacters; }
    VeilwoodDialogueCharacter* GetSlotCharacter(int pSlot) const;
    // Places one stage character around the focus slot.
    void ResolvePositionForActor(VeilwoodDialogueCharacter* pCharacter, bool pSpeakerChanged);
    void ShowCharacter(const char* pName);
    void ShowCharacter(const char* pName, const char* pEmotion);
    void HideCharacter(const char* pName);
    void HideAllCharacters();
    void SetCharacterEmotion(const char* pName, const char* pEmotion);
    void HighlightCharacter(const char* pName, bool pFlag);
    // A new string (the caller frees it) listing the characters on stage, slots
    // in the order 2, 3, 1, 4, 0: "name|emotion|" per occupied slot, or "Nobody".
    char* ComposeCharacterList() const;
    // Shows the characters of such a list; nothing for null or "Nobody".
    void ShowCharacterBySet(const char* pList);
    // The internal and emotion names of the character in a slot, null when empty.
    const char* GetSlotName(int pSlot) const;
    const char* GetSlotEmotion(int pSlot) const;

    // --- Scene image -----------------------------------------------------------------
    void ShowMajorScene(const char* pPath);
    void HideMajorScene() { rSceneImage = nullptr; }
    BirchBitmap* GetSceneImage() const { return rSceneImage; }

    // --- Decisions -------------------------------------------------------------------
    void ActivateDecisions();
    void AppendDecision(const char* pText, const char* pScript, const char* pArgument);
    void RepositionDecisions();
    bool AreDecisionsActive() const { return mDecisionsActive; }
    int GetHoveredDecision() const { return mHoveredDecision; }
    BirchLinkedList* GetDecisionList() const { return mDecisions; }
    // Where the text of a decision of width w goes: x and scale for a button centred on pCenterX.
    static void ComputeDecisionText(float pCenterX, float pWidth, float& sX, float& sScale);

    // --- Name entry ------------------------------------------------------------------
    void ActivateNameEntry()
    {
        mNameEntryActive = true;
        mRenameKeptAtOnce = false;
    }
    // The entry opened by the story over its text (the tag, or a rename asked for at the
    // load): it takes keys once the hold is over.
    void ActivateNameEntryOverText()
    {
        ActivateNameEntry();
        mNameEntryHold = cxNameEntryHoldTicks;
    }
    // Opens the name entry when the load screen asked for a rename, and takes the request;
    // a line still typing is let out first, so that the entry stands over the whole of it.
    // The name taken there is saved with the game as soon as the entry closes.
    void OpenRequestedRename();
    void DeactivateNameEntry();
    bool IsNameEntryActive() const { return mNameEntryActive; }
    // Ticks before the open entry takes keys.
    int GetNameEntryHold() const { return mNameEntryActive ? mNameEntryHold : 0; }
    bool IsCapsLockOn() const { return mCapsLock; }
    void UpdateNameEntry();
    void RenderNameEntry();
    // The name as drawn on this tick: with the caret underscore in the second half of every 30 ticks.
    static bool IsCaretShown(int pTick) { return pTick % 30 >= 15; }

    // --- Glitches --------------------------------------------------------------------
    void RollGlitchEffects();
    bool IsGlitching() const { return mGlitchTimer < mGlitchLength; }
    uint16_t GetGlitchBits() const { return mGlitchBits; }
    float GetRenderDoubleOffset() const;
    BirchBitmap* GetCreepyOverlay() const;
    bool IsBackgroundInverted() const;
    // The roll factor at progress p = timer / length.
    static float ComputeRollFactor(float pProgress);

    // --- Investigation (src/novel/investigation/) --------------------------------
    // Talk-panel rectangles, in the order the portraits are hovered.
    enum TalkRect
    {
        cxTalkPortrait0,
        cxTalkPortrait1,
        cxTalkPortrait2,
        cxTalkLeftArrow,
        cxTalkRightArrow,
        cxTalkLater,
        cxTalkChat,
        cxTalkRects,
    };
    static constexpr int cxInventorySlots = 9;
    // The y the talk panel draws its talkers' feet at.
    static constexpr float cxTalkPortraitY = 718.0f;
    static constexpr int cxBarTicks = 25;
    // How far the bottom bar stands below its place when fully lowered. It stays put:
    // its row of found objects (slots ending at 760, their frames 3 pixels below) has
    // no room to sink before the canvas's bottom edge cuts it, and a bar that twitches
    // when the mouse leaves it reads as an answer to a click on the scene.
    static constexpr float cxBarSlide = 0.0f;
    static constexpr int cxPanelTicks = 15;
    // How long Talk mode's line answers a found object clicked with no one chosen.
    static constexpr int cxShowToNoOneTicks = 150;
    // How far the found-object row's solid strip reaches past its slots.
    static constexpr float cxItemRowMargin = 3.0f;
    static constexpr int cxEdgeScrollTicks = 15;
    // The close-up's frame; the found object's picture is drawn 25 pixels inside it.
    static constexpr float cxCloseupLft = 275.0f;
    static constexpr float cxCloseupTop = 139.0f;
    static constexpr float cxCloseupRgt = 757.0f;
    static constexpr float cxCloseupBot = 541.0f;
    static constexpr float cxCloseupInset = 25.0f;
    void ConstructInvestigation();
    // Starts the screen: the inventory scrolled home, the scene image hidden, every
    // talker neutral.
    void ActivateInvestigationMode();
    void DeactivateInvestigationMode() { mInvestigating = false; }
    bool IsInvestigating() const { return mInvestigating; }
    // The talk panel stands where the close-up is: the close-up closes.
    void ActivateTalkingMode()
    {
        mTalking = true;
        rCloseupObject = nullptr;
    }
    void DeactivateTalkingMode();
    bool IsTalking() const { return mTalking; }
    void ClearInvestigationData();
    // Back to the screen's start: closed, no close-up, no talk, timers and scrolls
    // at rest. The object and talker lists stay.
    void ResetInvestigationState();
    void ClearInvestigationCharacterData();
    void ClearDiscoveredObjectPtr() { rCloseupObject = nullptr; }
    void SetGoHomeStrings(const char* pScript, const char* pArgument);
    const char* GetGoHomeScript() const { return mGoHomeScript; }
    const char* GetGoHomeArgument() const { return mGoHomeArgument; }
    // Rectangles and texture rectangles in pixels of the 2560 x 1920 scene picture.
    void AddInvestigationObject(const char* pName, TwoDimensionReal pRect, const char* pImage, const char* pScript,
                                const char* pArgument);
    void AddInvestigationObject(const char* pName, TwoDimensionReal pRect, const char* pImage, const char* pScript,
                                const char* pArgument, float pX0, float pY0, float pX1, float pY1);
    void AddDiscoveredObject(const char* pName, const char* pImage, const char* pScript, const char* pArgument);
    void AddDiscoveredObject(const char* pName, const char* pImage, const char* pScript, const char* pArgument,
                             float pX0, float pY0, float pX1, float pY1);
    void RegisterTalkableCharacter(const char* pName, const char* pDialoguePath);
    int GetInvestigationTime() const { return mInvestigationTime; }
    void SetInvestigationTime(int pTicks);
    int GetInvestigationTimeMax() const { return mInvestigationTimeMax; }
    void SetInvestigationTimeMax(int pTicks);
    // Adds the examinable objects of a tile-map archive.
    void ParseBLFFile(const char* pPath);
    void HandleObject(const struct ObjectInfoPack* pObject);
    void UpdateInvestigationMode();
    void RenderInvestigationMode();
    // Drawn at their places in Render: the hint outlines (only while investigating),
    // and in every mode the close-up of a found object and the time bar.
    void RenderInvestigationHints();
    void RenderCloseup();
    void RenderTimeBar();
    BirchLinkedList* GetInvestigationObjects() const { return mInvestigationObjects; }
    BirchLinkedList* GetDiscoveredObjects() const { return mDiscoveredObjects; }
    BirchLinkedList* GetTalkableCharacters() const { return mTalkables; }
    const struct InvestigationObjectPack* GetCloseupObject() const { return rCloseupObject; }
    int GetInventoryScroll() const { return mInventoryScroll; }
    // Whether the found-object row's left and right arrows can move it further.
    void CanScrollInventory(bool& sLeft, bool& sRight) const;
    int GetTalkScroll() const { return mTalkScroll; }
    int GetHoveredPortrait() const { return mHoveredPortrait; }
    int GetSelectedTalker() const { return mSelectedTalker; }
    int GetBarTimer() const { return mBarTimer; }
    // How far the bottom bar is drawn below its rectangles, by its timer.
    float GetBarDrop() const;
    // Whether the point lies on the row of found objects as drawn: its solid strip
    // and its two arrows. The row is drawn over the scene and the talkers, so what
    // lies under it answers neither hover nor click there.
    bool IsOnItemRow(float pX, float pY) const;
    // Whether the point lies on a slot of the row that holds a found object, as drawn.
    bool IsOnFoundObject(float pX, float pY) const;
    int GetEdgeScrollTimer() const { return mEdgeScrollTimer; }
    int GetSelectionTimer() const { return mSelectionTimer; }
    int GetTalkPanelTimer() const { return mTalkPanelTimer; }
    const TwoDimensionReal& GetBarRect(int pIndex) const { return mBarRects[pIndex]; }
    const TwoDimensionReal& GetTalkRect(int pIndex) const { return mTalkRects[pIndex]; }
    // The dark panel a "Later" or "Chat" button is drawn as: its rectangle with the
    // button art's frame around it. A click anywhere on the panel presses the button.
    TwoDimensionReal GetTalkButtonPanel(int pIndex) const;
    // The white time bar's left edge and its texture's left coordinate; false when
    // no bar is drawn.
    static bool ComputeTimeBar(int pTime, int pMaximum, float& sLeft, float& sTexLeft);

    // --- State for callers and tests ---------------------------------------------
    bool IsTyping() const { return mIsTyping; }
    bool IsWaiting() const { return mIsWaiting; }
    bool IsBreakWaiting() const { return mBreakWait; }
    const char* GetSpeaker() const { return mSpeaker; }
    const char* GetFocusName() const { return mFocusName; }
    const char* GetVoiceCue() const { return mVoiceCue; }
    const char* GetText() const { return mText; }
    const char* GetLine(int pLine) const;
    // The revealed characters of a line, as a string.
    void GetRevealedLine(int pLine, char* pDest, int pSize) const;
    uint8_t GetCharacterStyle(int pLine, int pColumn) const;
    BirchBitmap* GetBoxImage() const { return rBoxImage; }
    BirchBitmap* GetPreviousBoxImage() const { return rPreviousBoxImage; }
    BirchBitmap* GetImage(int pIndex) const;
    int GetBoxFadeTimer() const { return mBoxFadeTimer; }
    float GetZoom() const { return mZoom; }
    float GetSpeedMultiplier() const { return mSpeedMultiplier; }
    float GetAccumulator() const { return mRevealAccumulator; }
    uint8_t GetStyleBits() const { return mStyleBits; }
    bool IsPictureShown() const { return mPictureShown; }
    BirchBitmap* GetPicture() const { return rPicture; }
    int GetPictureTimer() const { return mPictureTimer; }
    int GetGlitchTimer() const { return mGlitchTimer; }

    static void HookToLuaState(lua_State* pLuaState);

private:
    // One character or one tag; returns the character revealed, or 0 when none was.
    char RevealStep();
    // The rest of the text out at once, its tags run on the way, up to a break wait or
    // the name entry; one blip in the speaker's voice stands for the letters it skipped.
    void RevealRest();
    void UpdateDecisions();
    void RenderDecisions();
    void PlayVoiceBlip(char pCharacter);
    void ClearTextState();
    void ResetToStartValues();
    void SetBoxImage(BirchBitmap* pImage);
    void AppendNameCharacter(char pCharacter);
    void TypeNameKey(const ControlManager* pControls, int pKeyboard);
    int FindSlot(const VeilwoodDialogueCharacter* pCharacter) const;
    // Someone stands in a slot, not fading out.
    bool IsCastOnStage() const;
    void UpdateCharacters();
    void PlaceCharacters();

    // Markup handlers that read arguments.
    void HandleTwoArguments(const char* pArgs, char* pFirst, char* pSecond);

    BirchLinkedList* mTagRemaps = nullptr;
    bool mMaxOut = false;
    bool mFirstShow = false;
    bool mBreakWait = false;
    bool mReposition = false;
    bool mIsPlayer = false;
    bool mIsThought = false;
    bool mIsInfo = false;
    bool mIsCredits = false;
    bool mSpeakerChanged = false;
    bool mCastChanged = false;
    char* mLastNamedSpeaker = nullptr;
    char* mSpeaker = nullptr;
    char* mFocusName = nullptr;
    float mZoom = 1.0f;
    float mVoiceCounter = 0.0f;
    float mVoiceInterval = 3.0f;
    char mVoiceCue[cxVoiceCueLen] = {};
    float mTextScale = 1.0f;
    bool mUseLargeFont = true;
    TwoDimensionReal mTextBox;
    int32_t mGlitchTimer = 1;
    int32_t mGlitchLength = 1;
    uint16_t mGlitchBits = 0;
    float mRollBase = 0.0f;
    float mRollAmplitude = 0.0f;
    int32_t mCreepyIndex = 0;
    bool mIsTyping = false;
    // No blip per letter while the rest of a text comes out at once.
    bool mRevealingRest = false;
    bool mIsWaiting = false;
    char* mText = nullptr;
    int32_t mCursor = 0;
    int32_t mColumn = 0;
    int32_t mLine = 0;
    uint8_t mStyleBits = 0;
    char mLines[cxLines][cxLineLen] = {};
    // Where each laid-out line begins in the text; the last entry is where the
    // third line (or the text) ends.
    int32_t mLineStarts[cxLines + 1] = {};
    uint8_t mRevealed[cxLines][cxLineLen] = {};
    uint8_t mStyles[cxLines][cxLineLen] = {};
    int32_t mBoxFadeTimer = 0;
    BirchBitmap* rBoxImage = nullptr;
    BirchBitmap* rPreviousBoxImage = nullptr;
    bool mFreeTag = false;
    bool mPictureShown = false;
    int32_t mPictureTimer = 0;
    BirchBitmap* rPicture = nullptr;
    BirchBitmap* rPreviousPicture = nullptr;
    bool mDecisionsActive = false;
    bool mDecisionsChanged = false;
    int32_t mHoveredDecision = -1;
    BirchLinkedList* mDecisions = nullptr;
    float mRevealSpeed = 0.5f;
    float mSpeedMultiplier = 1.0f;
    float mRevealAccumulator = 0.0f;
    float mRevealStep = 1.0f;
    VeilwoodDialogueCharacter* rSlots[cxCharacterSlots] = {};
    BirchLinkedList* mCharacters = nullptr;
    BirchBitmap* rSceneImage = nullptr;
    bool mInvestigating = false;
    int32_t mInvestigationTime = -1;
    int32_t mInvestigationTimeMax = -1;
    char* mGoHomeScript = nullptr;
    char* mGoHomeArgument = nullptr;
    int32_t mEdgeScrollTimer = 0;
    int32_t mBarTimer = 0;
    int32_t mInventoryScroll = 0;
    struct InvestigationObjectPack* rCloseupObject = nullptr;
    BirchLinkedList* mInvestigationObjects = nullptr;
    BirchLinkedList* mDiscoveredObjects = nullptr;
    // Bottom bar: talk toggle, go home, the two inventory arrows, then the nine slots.
    TwoDimensionReal mBarRects[4 + cxInventorySlots];
    bool mTalking = false;
    int32_t mTalkPanelTimer = 0;
    int32_t mSelectionTimer = 0;
    int32_t mTalkScroll = 0;
    int32_t mHoveredPortrait = -1;
    // The bar button under the mouse: -1 none, else its bar rectangle (0 look/talk, 1 leave).
    int32_t mHoveredBarButton = -1;
    int32_t mSelectedTalker = -1;
    // Ticks left of the line saying to choose someone before showing a found object.
    int32_t mShowToNoOneTimer = 0;
    // Ticks left of the line saying that a spot of the scene is looked at in Look mode.
    int32_t mLookFirstTimer = 0;
    VeilwoodDialogueCharacter* rLastSelectedTalker = nullptr;
    BirchLinkedList* mTalkables = nullptr;
    TwoDimensionReal mTalkRects[cxTalkRects];
    bool mNameEntryActive = false;
    // The open entry is a rename asked for on the load screen: closing it saves the game.
    bool mRenameKeptAtOnce = false;
    bool mCapsLock = false;
    int32_t mNameLength = 3;
    int32_t mNameTicks = 0;
    // Ticks left in which the open entry takes no key.
    int32_t mNameEntryHold = 0;
    char mPlayerName[cxPlayerNameLen] = {};
    bool mAssetsReady = false;
    BirchFont* rTextFont = nullptr;
    BirchFont* rInterfaceFont = nullptr;
    BirchBitmap* rImages[cxImageCount] = {};
};
