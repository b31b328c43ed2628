// The visual-novel dialogue engine: its life, the interface assets, appending a
// text with its speaker and layout, the speaker kinds, the player's name, the
// scene image. The character registry and stage are in VeilwoodDialogueStage.cpp.
#include "novel/dialogue/VeilwoodDialogue.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/data/DataLibrary.h"
#include "present/fonts/BirchFont.h"
#include "present/fonts/Subdivide.h"
#include "present/images/BirchBitmap.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

// Holds the single dialogue engine and prepares each text for its reveal. Fetch creates the
// engine, and Construct looks up its fonts and art, which come from the data library and are not
// freed here, unlike the strings and lists. AppendDialogue takes the speaker names out of a text,
// wraps the rest into three lines and raises the typing and waiting flags that IsStoppingEvents
// reports. SetSpeaker must run before the wrapping, because the speaker decides the line width as
// well as the box image and the stage focus.
VeilwoodDialogue* VeilwoodDialogue::xStaticCopy = nullptr;
bool VeilwoodDialogue::xAllowVoiceTicks = true;
bool VeilwoodDialogue::xShowInvestigationHints = false;
char* VeilwoodDialogue::xInvestigationStdImg = nullptr;
char* VeilwoodDialogue::xInvestigationStdPath = nullptr;

namespace {

constexpr const char* cxLargeFontPath = "Root/Fonts/System/TTF/Swagger40";
constexpr const char* cxSmallFontPath = "Root/Fonts/System/TTF/Oxygen40";
constexpr const char* cxInterfaceFontPath = "Root/Fonts/System/TTF/DyslexicMono40";
constexpr const char* cxDefaultPlayerName = "Vor";
constexpr const char* cxThoughtVoice = "Voice|Thought";

// The order must match the Image enum, since the rest of the code picks images by its constants.
// With fewer paths than cxImageCount the last entries would be null, and mAssetsReady could not
// become true.
constexpr const char* cxImagePaths[VeilwoodDialogue::cxImageCount] = {
    "Root/Images/UI/Dialogue/BorderBarsBot",
    "Root/Images/UI/Dialogue/BorderBarsTop",
    "Root/Images/UI/Dialogue/Underbar",
    "Root/Images/UI/Overlays/VHS",
    "Root/Images/UI/Overlays/Creepy0",
    "Root/Images/UI/Overlays/Creepy1",
    "Root/Images/UI/Overlays/Creepy2",
    "Root/Images/UI/Overlays/Creepy3",
    "Root/Images/UI/Common/Close",
    "Root/Images/UI/Common/Settings",
    "Root/Images/UI/Dialogue/ContinueIcon",
    "Root/Images/UI/Dialogue/DialogueBlack",
    "Root/Images/UI/Dialogue/DialogueWhite",
    "Root/Images/UI/Dialogue/NameBarLft",
    "Root/Images/UI/Dialogue/NameBarRgt",
    "Root/Images/UI/Dialogue/DecisionBlack",
    "Root/Images/UI/Dialogue/DecisionWhite",
    "Root/Images/UI/Dialogue/InfoBoxBot",
    "Root/Images/UI/Dialogue/InfoBoxTop",
    "Root/Images/UI/Investigation/Arrows",
    "Root/Images/UI/Investigation/CloseupBacking",
    "Root/Images/UI/Investigation/Hand",
    "Root/Images/UI/Investigation/House",
    "Root/Images/UI/Investigation/IconBacking",
    "Root/Images/UI/Investigation/ItemNameBacking",
    "Root/Images/UI/Investigation/MagnifyingLens",
    "Root/Images/UI/Investigation/MoreDiaLft",
    "Root/Images/UI/Investigation/MoreDiaRgt",
    "Root/Images/UI/Investigation/TimerBarBlack",
    "Root/Images/UI/Investigation/TimerBarWhite",
    "Root/Images/UI/Investigation/ButtonBlack",
    "Root/Images/UI/Investigation/ButtonWhite",
    "Root/Images/UI/Investigation/GotSomeToShowMeBox",
    "Root/Images/UI/Investigation/GotSomeToShowMeNameBox",
};

// Missing assets are expected before the data is loaded: looked up without a report.
BirchBitmap* QuietBitmap(const char* pPath)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary || !pPath) return nullptr;
    // The scope object lives until the function returns, so the silence covers this one lookup.
    DataLibrary::QuietScope tQuiet(rLibrary);
    return rLibrary->GetBitmap(pPath);
}

BirchFont* QuietFont(const char* pPath)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary) return nullptr;
    DataLibrary::QuietScope tQuiet(rLibrary);
    return rLibrary->GetFontEntry(pPath);
}
} // namespace

VeilwoodDialogue::VeilwoodDialogue()
{
    mType = cxTypeCode;
    mTagRemaps = new BirchLinkedList(true);
    mTagRemaps->SetCaseSensitivity(true);
    mDecisions = new BirchLinkedList(true);
    mCharacters = new BirchLinkedList(true);
    mInvestigationObjects = new BirchLinkedList(true);
    mDiscoveredObjects = new BirchLinkedList(true);
    // The talkers belong to the character registry.
    mTalkables = new BirchLinkedList(false);
    ResetString(mLastNamedSpeaker, "Nobody");
    ResetString(mSpeaker, "Nobody");
    // ResetToStartValues does not touch the focus name, so it gets its first value here.
    ResetString(mFocusName, "Nobody");
    ResetToStartValues();
}

VeilwoodDialogue::~VeilwoodDialogue()
{
    delete mTagRemaps;
    delete mDecisions;
    free(mLastNamedSpeaker);
    free(mSpeaker);
    free(mFocusName);
    free(mText);
    delete mTalkables;
    delete mInvestigationObjects;
    delete mDiscoveredObjects;
    free(mGoHomeScript);
    free(mGoHomeArgument);
    // The registry goes last, after the talker list that points to its characters without owning
    // them.
    delete mCharacters;
}

VeilwoodDialogue* VeilwoodDialogue::Fetch()
{
    if (!xStaticCopy) {
        // The pointer is set before Construct runs, so a Fetch made during construction would
        // return this engine instead of building a second one.
        xStaticCopy = new VeilwoodDialogue();
        xStaticCopy->Construct();
    }
    return xStaticCopy;
}

// One missing font or image is enough to leave mAssetsReady false, and IsStoppingEvents then does
// not hold the story. Calling this again repeats the lookups, which can complete an engine fetched
// before the data was loaded.
void VeilwoodDialogue::Construct()
{
    rTextFont = QuietFont(cxLargeFontPath);
    rInterfaceFont = QuietFont(cxInterfaceFontPath);
    bool tAllFound = rTextFont && rInterfaceFont;
    for (int i = 0; i < cxImageCount; i++) {
        rImages[i] = QuietBitmap(cxImagePaths[i]);
        if (!rImages[i]) tAllFound = false;
    }
    mAssetsReady = tAllFound;
    ConstructInvestigation();
    // Both images are set directly to the same one, so there is no change to fade between.
    rBoxImage = rImages[cxImgDialogueBlack];
    rPreviousBoxImage = rImages[cxImgDialogueBlack];
}

BirchBitmap* VeilwoodDialogue::GetImage(int pIndex) const
{
    if (pIndex < 0 || pIndex >= cxImageCount) return nullptr;
    return rImages[pIndex];
}

void VeilwoodDialogue::ResetToStartValues()
{
    mBreakWait = false;
    mReposition = false;
    mIsPlayer = false;
    mIsThought = false;
    mIsInfo = false;
    mIsCredits = false;
    // The kind flags follow the speaker's name: a game left on a thought would
    // otherwise keep "Thought" with its flag cleared, and the next game's first
    // thought, the same name, would never set it again.
    ResetString(mSpeaker, "Nobody");
    ResetString(mLastNamedSpeaker, "Nobody");
    mSpeakerChanged = false;
    mCastChanged = false;
    mVoiceCounter = 0.0f;
    mVoiceInterval = 3.0f;
    CopyBounded(mVoiceCue, sizeof(mVoiceCue), cxThoughtVoice);
    mTextScale = 1.0f;
    mTextBox.SetWH(56.0f, 572.0f, 916.0f, 162.0f);
    // IsGlitching tests timer < length, so 1 and 1 mean that no burst is running.
    mGlitchTimer = 1;
    mGlitchLength = 1;
    mGlitchBits = 0;
    mRollBase = 0.0f;
    mRollAmplitude = 0.0f;
    mCreepyIndex = 0;
    ClearTextState();
    mFreeTag = false;
    mPictureShown = false;
    rPicture = nullptr;
    mDecisionsActive = false;
    mDecisionsChanged = false;
    mHoveredDecision = -1;
    mSpeedMultiplier = 1.0f;
    mRevealAccumulator = 0.0f;
    mRevealStep = 1.0f;
    // The slots only point to characters owned by the registry, so clearing them frees no one.
    for (VeilwoodDialogueCharacter*& rSlot : rSlots) rSlot = nullptr;
    rSceneImage = nullptr;
    ResetInvestigationState();
    mNameEntryActive = false;
    mRenameKeptAtOnce = false;
    mCapsLock = false;
    mNameTicks = 0;
    mNameEntryHold = 0;
    // Going through the setter also brings mNameLength in step: 3 for the default name.
    SetPlayerName(cxDefaultPlayerName);
}

// Drops the layout and the reveal progress but keeps mText. The zeroed lines are valid empty
// strings, which AppendDialogue relies on for lines its text does not reach.
void VeilwoodDialogue::ClearTextState()
{
    mIsTyping = false;
    mIsWaiting = false;
    mCursor = 0;
    mColumn = 0;
    mLine = 0;
    mStyleBits = 0;
    memset(mLines, 0, sizeof(mLines));
    memset(mLineStarts, 0, sizeof(mLineStarts));
    memset(mRevealed, 0, sizeof(mRevealed));
    memset(mStyles, 0, sizeof(mStyles));
}

void VeilwoodDialogue::FactoryZero()
{
    // The reveal speed and the text font are the player's settings, not the story's:
    // they stay as the settings menu left them.
    mType = cxTypeCode;
    ResetToStartValues();
    ConstructInvestigation();
}

// False while assets are missing or an investigation is running, whatever the other flags say.
bool VeilwoodDialogue::IsStoppingEvents() const
{
    // The open name entry holds the story too: the lines after it say the name given.
    return mAssetsReady && !mInvestigating && (mIsTyping || mIsWaiting || mNameEntryActive);
}

// --- Text -----------------------------------------------------------------------

void VeilwoodDialogue::AppendDialogue(const char* pText)
{
    if (!pText) return;
    static const char cxPlayerTag[] = "[PLAYERNAME]";
    const size_t cxPlayerTagLen = sizeof(cxPlayerTag) - 1;

    std::string tBuffer;
    for (size_t i = 0; pText[i]; i++) {
        // The tag matches in either case. The name goes straight into the buffer, so a colon
        // inside it is not taken for a speaker mark. The tag has 12 characters: the index moves 11
        // here and the loop adds the last step.
        if (pText[i] == '[' && !strncasecmp(pText + i, cxPlayerTag, cxPlayerTagLen)) {
            tBuffer += mPlayerName;
            i += cxPlayerTagLen - 1;
        } else if (pText[i] == ':' && pText[i + 1] == ':') {
            // A doubled colon is the escape for a plain one, so "10::30" becomes "10:30". It has
            // to be tested before the single colon, which would read "10" as a speaker.
            tBuffer += ':';
            i++;
        } else if (pText[i] == ':') {
            // The speaker is whatever follows the last space or ']' in the buffer. For "Hello Ann:
            // Hi" the last space is at 5, so the name starts at 6: "Ann" is cut out, and the space
            // after the colon is skipped, leaving "Hello Hi". With several speakers in one text,
            // the last one stays set.
            const size_t tStop = tBuffer.find_last_of(" ]");
            const size_t tStart = tStop == std::string::npos ? 0 : tStop + 1;
            const std::string tName = tBuffer.substr(tStart, cxSpeakerNameLen);
            tBuffer.erase(tStart);
            SetSpeaker(tName.c_str());
            if (pText[i + 1] == ' ') i++;
        } else {
            tBuffer += pText[i];
        }
    }

    ClearTextState();
    // ClearTextState lowers both flags, so they are raised only after it.
    mIsTyping = true;
    mIsWaiting = true;
    ResetString(mText, tBuffer.c_str());

    rTextFont = QuietFont(mUseLargeFont ? cxLargeFontPath : cxSmallFontPath);
    const float tWidth = !strcasecmp(mSpeaker, "Info") ? cxInfoWrapWidth : cxWrapWidth;
    const int tLength = static_cast<int>(tBuffer.size());
    int tPosition = 0;
    for (int l = 0; l < cxLines; l++) {
        mLineStarts[l] = tPosition;
        // Setting the end in advance gives lines past the text an empty range. If 40 characters
        // wrap as 25 and 15, the starts become 0, 25, 40, 40.
        mLineStarts[l + 1] = tPosition;
        if (tPosition >= tLength) continue;
        int tConsumed = 0;
        char* tLine =
            Subdivide::SubdivideStringBraces(tConsumed, mText + tPosition, cxLineLen, tWidth, rTextFont, mTextScale);
        // The layout may hand back a full 512 characters: the line keeps 511 and its terminator.
        if (tLine) CopyBounded(mLines[l], cxLineLen, tLine);
        free(tLine);
        // If the layout reports no progress, the rest counts as consumed; otherwise the next line
        // would start at the same place and repeat the text.
        if (tConsumed < 1) tConsumed = tLength - tPosition;
        tPosition += tConsumed;
        mLineStarts[l + 1] = tPosition;
    }
}

// Keeps the outgoing image for the fade and restarts the timer only on a real change. Setting the
// same image again makes both pointers equal and leaves the timer alone.
void VeilwoodDialogue::SetBoxImage(BirchBitmap* pImage)
{
    rPreviousBoxImage = rBoxImage;
    rBoxImage = pImage;
    if (rBoxImage != rPreviousBoxImage) mBoxFadeTimer = 0;
}

void VeilwoodDialogue::SetSpeaker(const char* pName)
{
    // A repeated name, in either case, changes nothing: flags, focus and box stay as the first
    // call left them.
    if (!pName || !strcasecmp(pName, mSpeaker)) return;
    mIsPlayer = false;
    mIsThought = false;
    mIsInfo = false;
    mIsCredits = false;
    ResetString(mSpeaker, pName);
    // The comparison is with the last named speaker, not the last speaker. When Ann speaks, then
    // Thought, then Ann again, her return does not raise mSpeakerChanged, though FocusCharacter
    // still asks for a new placement.
    if (strcasecmp(pName, mLastNamedSpeaker)) {
        mSpeakerChanged = true;
        mReposition = true;
    }

    if (!strcasecmp(pName, "Player")) mIsPlayer = true;
    else if (!strcasecmp(pName, "Info")) mIsInfo = true;
    else if (!strcasecmp(pName, "Credits")) mIsCredits = true;
    else if (!strcasecmp(pName, "Thought")) mIsThought = true;
    else {
        // Only this branch updates the focus, the last named speaker and the voice cue; the four
        // built-in kinds leave them as they were.
        FocusCharacter(pName);
        ResetString(mLastNamedSpeaker, pName);
        // The cue field is 32 bytes: a long name is cut rather than overrun it.
        snprintf(mVoiceCue, sizeof(mVoiceCue), "Voice|%s", pName);
    }
    // These kinds cancel the placement requested above, even one left by an earlier speaker in the
    // same text. Credits keep it.
    if (mIsInfo || mIsThought || mIsPlayer) mReposition = false;

    if (mIsInfo) SetBoxImage(rImages[cxImgInfoBoxBot]);
    else if (mIsCredits) SetBoxImage(nullptr);
    else if (mIsThought) SetBoxImage(rImages[cxImgDialogueBlack]);
    else SetBoxImage(rImages[cxImgDialogueWhite]);
}

// Requests a new placement even when the name is unchanged, and does not check that such a
// character is registered.
void VeilwoodDialogue::FocusCharacter(const char* pName)
{
    if (!pName) return;
    mReposition = true;
    ResetString(mFocusName, pName);
}

void VeilwoodDialogue::SetAppendSpeed(float pSpeed)
{
    mRevealSpeed = pSpeed;
}

void VeilwoodDialogue::SetPlayerName(const char* pName)
{
    if (!pName) return;
    CopyBounded(mPlayerName, sizeof(mPlayerName), pName);
    // The length is taken from the stored copy, not from pName: "Maximiliana" has 11 letters, is
    // kept as "Maximilian", and gives 10.
    mNameLength = static_cast<int32_t>(strlen(mPlayerName));
}

const char* VeilwoodDialogue::GetLine(int pLine) const
{
    if (pLine < 0 || pLine >= cxLines) return "";
    return mLines[pLine];
}

void VeilwoodDialogue::GetRevealedLine(int pLine, char* pDest, int pSize) const
{
    if (!pDest || pSize < 1) return;
    pDest[0] = '\0';
    if (pLine < 0 || pLine >= cxLines) return;
    int i = 0;
    // Copying stops at the first unrevealed character, at the line's end or when only room for the
    // terminator is left, so a pSize of 4 yields at most three characters. The column limit is
    // tested before either array is read.
    for (; i < pSize - 1 && i < cxLineLen && mRevealed[pLine][i] && mLines[pLine][i]; i++) pDest[i] = mLines[pLine][i];
    pDest[i] = '\0';
}

uint8_t VeilwoodDialogue::GetCharacterStyle(int pLine, int pColumn) const
{
    // Positions outside the grid read as 0, the same as a character without style.
    if (pLine < 0 || pLine >= cxLines || pColumn < 0 || pColumn >= cxLineLen) return 0;
    return mStyles[pLine][pColumn];
}

// --- Scene image ----------------------------------------------------------------

void VeilwoodDialogue::ShowMajorScene(const char* pPath)
{
    // A null path leaves no scene image, just as HideMajorScene does.
    rSceneImage = QuietBitmap(pPath);
}
