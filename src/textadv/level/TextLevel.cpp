// The text level's life: construction, the two skins, the screen and map fades,
// major dialogues, the plain setters and the order of its tick.
#include "textadv/level/TextLevel.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/base/MemoryManager.h"
#include "core/data/DataLibrary.h"
#include "core/options/OptionsManager.h"
#include "core/script/LuaManager.h"
#include "menus/dialogue/WorldDialogue.h"
#include "menus/entry/StringEntry.h"
#include "present/images/BirchBitmap.h"
#include "textadv/combat/TypingCombat.h"
#include "textadv/wordcards/WordCombat.h"
#include "textadv/level/LocalityCategory.h"
#include "textadv/level/PopupCommand.h"
#include "textadv/level/TextInstructionPack.h"
#include "textadv/level/TextPack.h"
#include "textadv/screens/TextLevOptions.h"
#include "textadv/wordcards/DeckEditor.h"
#include "world/cutscenes/CutsceneManager.h"
#include "world/maps/MapManager.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

// Builds the level's fixed layout and owned parts, loads one of two skins and drives the running
// level from its tick. The setters and Start methods mostly store state that later ticks act on.
// Update works in a fixed order: fades, map and combat advance first, a major dialogue may then
// hold back the rest, and the screens get the input before the panes do. Scripts started on the
// way can replace the level, so Update checks after such steps and returns without touching a
// member again.
bool TextLevel::xIsBuildingCommands = false;
char* TextLevel::xCommandHeadingString = nullptr;
char* TextLevel::xCommandBaseString = nullptr;

const char* const TextLevel::cxNavigationWords[cxNavigationButtons] = {
    "look", "north", "up", "west", "wait", "east", "think", "south", "down",
};

// Scales fall as the index rises. Index 4 is 1.0, which matches the starting values of mZoomIndex
// and mCurrentZoom.
const float TextLevel::cxZoomTable[cxZoomLevels] = {
    3.7f, 2.5f, 2.0f, 1.5f, 1.0f, 0.8f, 0.6666667f, 0.5714286f, 0.5f,
};

namespace {

bool IsNullName(const char* pText)
{
    return !pText || !strcasecmp(pText, "Null");
}

} // namespace

TextLevel::TextLevel()
{
    mType = cxTypeCode;
    // The tile-map base's camera scale; nothing in the text level reads it.
    mCameraScale = 1.0f;

    mDeckEditor = new DeckEditor();
    mOptionsScreen = new TextLevOptions();
    for (int i = 0; i < cxSaveSlots; i++) strcpy(mSaveNames[i], "Null");
    mTextLog = new BirchLinkedList(true);
    strcpy(mWorldClickCommand, "Null");
    ResetString(mLastCommand, " ");
    mCommandEntry = new StringEntry();
    mCommandEntry->mMouseOff = true;
    mCommandHistory = new BirchLinkedList(false);
    mInstructionQueue = new BirchLinkedList(true);
    mLocalityWindow.SetWH(982.0f, 485.0f, 382.0f, 281.0f);
    mLocalityTree = new BirchLinkedList(true);
    mPopupRect.SetWH(0.0f, 0.0f, 1.0f, 1.0f);
    mPopupOuterRect.SetWH(0.0f, 0.0f, 1.0f, 1.0f);
    mPopupList = new BirchLinkedList(true);

    mOptionsButton.SetWH(6.0f, 4.0f, 42.0f, 42.0f);
    mWorldPane.SetWH(2.0f, 3.0f, 968.0f, 397.0f);
    const float cxColumns[3] = { 0.0f, 48.0f, 96.0f };
    const float cxRowsAbove[3] = { 144.0f, 96.0f, 48.0f };
    // The remainder picks the column and the quotient the row, counted up from the pane's bottom
    // edge at 400. Button 5, "east", has column 2 and row 1, so it sits at x 2 + 96 = 98 and y 400
    // - 96 = 304.
    for (int i = 0; i < cxNavigationButtons; i++) {
        mNavigationRects[i].SetWH(mWorldPane.mLft + cxColumns[i % 3], mWorldPane.mBot - cxRowsAbove[i / 3], 48.0f,
                                  48.0f);
    }
    mZoomInButton.SetWH(954.0f, 374.0f, 17.0f, 17.0f);
    mZoomOutButton.SetWH(828.0f, 374.0f, 17.0f, 17.0f);
}

// Pointers that were never set, such as the combat handlers before a fight, are null, which delete
// and free accept. The suspended level is the exception to direct deletion and goes through the
// garbage queue.
TextLevel::~TextLevel()
{
    delete mDeckEditor;
    delete mOptionsScreen;
    DisposeSuspendedLevel();
    delete mCommandEntry;
    delete mTypingCombat;
    delete mWordCombat;
    free(mVictoryScript);
    free(mDefeatScript);
    free(mPlayerPortraitPath);
    free(mDefaultCaption);
    free(mCurrentCaption);
    delete mTextLog;
    free(mFadeScript);
    free(mLastCommand);
    delete mCommandHistory;
    free(mStringHandler);
    delete mInstructionQueue;
    delete mLocalityTree;
    delete mPreviousLocalityTree;
    delete mPopupList;
}

// Answers for the level's own code and both base codes, unlike Fetch, which accepts only an exact
// match of the active level's type.
bool TextLevel::IsOfType(int pCode)
{
    return pCode == cxTypeCode || pCode == TiledLevel::cxTypeCode || pCode == RootLevel::cxTypeCode;
}

TextLevel* TextLevel::Fetch()
{
    MapManager* rMaps = MapManager::Fetch();
    if (!rMaps) return nullptr;
    RootLevel* rLevel = rMaps->GetActiveLevel();
    // The type test is what makes the static cast below valid; any other kind of active level
    // gives null.
    if (!rLevel || rLevel->GetType() != cxTypeCode) return nullptr;
    return static_cast<TextLevel*>(rLevel);
}

bool TextLevel::IsStillActive(const RootLevel* pLevel)
{
    // Without a map manager nothing can replace the level.
    const MapManager* rMaps = MapManager::Fetch();
    return !rMaps || rMaps->GetActiveLevel() == pLevel;
}

// A null path or a missing Lua manager runs nothing, yet the level is still checked, so callers
// can treat the answer the same way in every case.
bool TextLevel::RunScriptFromTick(const RootLevel* pLevel, const char* pPath)
{
    LuaManager* rLua = LuaManager::Fetch();
    if (rLua && pPath) rLua->ExecuteLuaFile(pPath);
    return IsStillActive(pLevel);
}

void TextLevel::ProvideSuspendedLevel(RootLevel* pLevel)
{
    // Providing the level already held must do nothing: otherwise it would be queued for deletion
    // and then stored again as a dangling pointer.
    if (pLevel == mSuspendedLevel) return;
    DisposeSuspendedLevel();
    mSuspendedLevel = pLevel;
}

void TextLevel::DisposeSuspendedLevel()
{
    // The level was taken over from inside its own tick, which may still be on the
    // stack (a script it ran made this level and then replaced it): it is freed later.
    if (mSuspendedLevel) MemoryManager::AddGarbage(mSuspendedLevel, RootObject::DeleteThis);
    mSuspendedLevel = nullptr;
}

// Ownership passes to the caller. Clearing the member keeps the destructor, or the next
// ProvideSuspendedLevel, from queueing the level for deletion.
RootLevel* TextLevel::LiberateSuspendedLevel()
{
    RootLevel* rLevel = mSuspendedLevel;
    mSuspendedLevel = nullptr;
    return rLevel;
}

// ---- Skins ----

void TextLevel::ConstructRavoderadezez()
{
    BuildSkin(false);
}

void TextLevel::ConstructHollowRegent()
{
    BuildSkin(true);
}

// Collects the resources in a local Skin, copies it over the member in one go, then checks it for
// gaps. Without a data library every reference stays null, so the skin counts as incomplete.
void TextLevel::BuildSkin(bool pIsHollowRegent)
{
    mOptionsDisabled = !pIsHollowRegent;
    mZoomDisabled = !pIsHollowRegent;
    mNavigationDisabled = !pIsHollowRegent;

    Skin tSkin = {};
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (rLibrary) {
        tSkin.rFontMedium = rLibrary->GetFont("Text Level Medium");
        tSkin.rFontLarge = rLibrary->GetFont("Text Level Large");
        const char* tPrefix = pIsHollowRegent ? "HR|" : "EA|";
        BirchBitmap** cxDialogueSlots[9] = { &tSkin.rMapParts,  &tSkin.rScrollbar,     &tSkin.rPopupBorderCard,
                                             &tSkin.rTextInput, &tSkin.rTextInputDark, &tSkin.rMaskWorld,
                                             &tSkin.rMaskText,  &tSkin.rMaskCharacter, &tSkin.rMaskLocality };
        // Name i is loaded into slot i of the array above, so both must keep the same order. For
        // the first skin, index 0 loads "EA|TextAdventureMapParts" into rMapParts.
        const char* const cxDialogueNames[9] = { "TextAdventureMapParts", "TextAdventureScrollbar", "PopupBorderCard",
                                                 "TextInput",             "TextInputDark",          "Mask_WorldRender",
                                                 "Mask_TextRender",       "Mask_CharacterRender",   "Mask_LocalityRender" };
        char tPath[256];
        for (int i = 0; i < 9; i++) {
            snprintf(tPath, sizeof(tPath), "Root/Images/AdventureUI/Dialogue/%s%s", tPrefix, cxDialogueNames[i]);
            *cxDialogueSlots[i] = rLibrary->GetBitmap(tPath);
        }
        tSkin.rHeartFull = rLibrary->GetBitmap("Root/Images/Thornhouse/Combat/Bar_Heart");
        tSkin.rHeartHalf = rLibrary->GetBitmap("Root/Images/Thornhouse/Combat/Bar_Half");
        tSkin.rHeartEmpty = rLibrary->GetBitmap("Root/Images/Thornhouse/Combat/Bar_Empty");
        tSkin.rMoveOverlay = rLibrary->GetBitmap("Root/Images/Thornhouse/Overlays/Move");
        tSkin.rDoorH = rLibrary->GetBitmap("Root/Images/Thornhouse/Overlays/DoorH");
        tSkin.rDoorV = rLibrary->GetBitmap("Root/Images/Thornhouse/Overlays/DoorV");
        const char* const cxNavigationNames[cxNavigationButtons] = { "Look", "North", "Up",    "West", "Wait",
                                                                     "East", "Think", "South", "Down" };
        for (int i = 0; i < cxNavigationButtons; i++) {
            snprintf(tPath, sizeof(tPath), "Root/Images/TxtAdv/Navigation/%s", cxNavigationNames[i]);
            tSkin.rNavigation[i] = rLibrary->GetBitmap(tPath);
        }
        tSkin.rZoomBar = rLibrary->GetBitmap("Root/Images/TxtAdv/Navigation/ZoomBar");
        tSkin.rZoomTick = rLibrary->GetBitmap("Root/Images/TxtAdv/Navigation/ZoomTick");
        for (int i = 0; i < cxNavigationButtons; i++) tSkin.rButtons[i] = tSkin.rNavigation[i];
        tSkin.rButtons[9] = tSkin.rNavigation[0];
        tSkin.rButtons[10] = tSkin.rNavigation[0];
    }
    mSkin = tSkin;

    // Every reference after the flag must be found, fonts and images alike.
    const void* const* rSlots = reinterpret_cast<const void* const*>(&mSkin);
    // The loop below walks the skin as a flat array of pointers, so Skin may hold nothing but
    // pointers, and a new one needs cxSkinReferences raised. The count is 2 fonts, 9 dialogue
    // images, 6 hearts and overlays, 9 navigation images, 2 zoom images and 11 buttons, 39 in all.
    static_assert(sizeof(Skin) == cxSkinReferences * sizeof(void*), "the skin holds exactly its references");
    mSkinComplete = true;
    for (int i = 0; i < cxSkinReferences; i++) {
        if (!rSlots[i]) mSkinComplete = false;
    }
    // Leaving here skips the cell size, door rectangles, display options and options screen setup,
    // so those keep whatever they held before.
    if (!mSkinComplete) {
        DebugManager::ForcePrint("TextLevel: The skin is missing resources; the level will not be drawn.\n");
        return;
    }

    mCellWidth = 64.0f;
    mCellHeight = 64.0f;
    // (0.5 - half of 21/64), half of 21/64 and half of 8/64.
    const float cxDoors[4][4] = {
        { 0.3359375f, 0.0f, 0.1640625f, 0.0625f },
        { 0.9375f, 0.3359375f, 0.0625f, 0.1640625f },
        { 0.3359375f, 0.9375f, 0.1640625f, 0.0625f },
        { 0.0f, 0.3359375f, 0.0625f, 0.1640625f },
    };
    // On a 64-unit cell the east door starts at x 60 and is 4 wide, ending flush with the edge at
    // 64, while its y runs from 21.5 to 32.
    memcpy(mDoorRects, cxDoors, sizeof(mDoorRects));

    OptionsManager* rOptions = OptionsManager::Fetch();
    // Only a stored value of 1 turns a mode on. Without an options manager both modes become
    // false, replacing the member defaults of true.
    mIsDarkMode = rOptions && rOptions->GetOptionI("Hollow Regent Dark Mode") == 1;
    mIsLargeText = rOptions && rOptions->GetOptionI("Hollow Regent Large Text") == 1;

    mOptionsScreen->Construct(this);
    if (WorldDialogue* rDialogue = WorldDialogue::Fetch()) rDialogue->Hide();
}

BirchFont* TextLevel::GetMeasureFont() const
{
    return mSkin.rFontMedium;
}

BirchFont* TextLevel::GetLineFontForNewText() const
{
    return mIsLargeText ? mSkin.rFontLarge : mSkin.rFontMedium;
}

// ---- Fades ----

void TextLevel::StartFadeOut(const char* pScript)
{
    ResetString(mFadeScript, IsNullName(pScript) ? nullptr : pScript);
    mIsFadingOut = true;
    mFadeTimer = 0;
}

void TextLevel::StartFadeIn(const char* pScript)
{
    ResetString(mFadeScript, IsNullName(pScript) ? nullptr : pScript);
    mIsFadingIn = true;
    mFadeTimer = 0;
}

// Progress is the timer over 180 ticks. At tick 45 a fade out gives 0.25 and a fade in gives 0.75;
// if both flags are set, the fade out decides.
float TextLevel::GetScreenFadeAlpha() const
{
    const float tProgress = static_cast<float>(mFadeTimer) / static_cast<float>(cxScreenFadeTicks);
    if (mIsFadingOut) return tProgress;
    if (mIsFadingIn) return 1.0f - tProgress;
    return 0.0f;
}

void TextLevel::UpdateScreenFade(bool& rGone)
{
    rGone = false;
    if (!mIsFadingOut && !mIsFadingIn) return;
    mFadeTimer++;
    if (mFadeTimer < cxScreenFadeTicks) return;
    // Both flags drop before the script runs; clearing them afterwards would cancel a fade that
    // the script itself had started.
    mIsFadingOut = false;
    mIsFadingIn = false;
    if (!mFadeScript) return;
    // The path is taken first: the script may start another fade.
    char* tScript = mFadeScript;
    mFadeScript = nullptr;
    rGone = !RunScriptFromTick(this, tScript);
    // The script may have cost this level its place, so only the local copy and the caller's flag
    // are used from here on.
    free(tScript);
}

// Moves the timer by the delta until it reaches 0 or 1. The delta is cleared only when it points
// past the end reached: a timer set to 2.0 with a delta of -0.25 is cut to 1.0 and keeps fading
// down on later ticks.
void TextLevel::UpdateMapFade()
{
    if (mMapFadeDelta == 0.0f) return;
    mMapFadeTimer += mMapFadeDelta;
    if (mMapFadeTimer <= 0.0f) {
        mMapFadeTimer = 0.0f;
        if (mMapFadeDelta < 0.0f) mMapFadeDelta = 0.0f;
    } else if (mMapFadeTimer >= 1.0f) {
        mMapFadeTimer = 1.0f;
        if (mMapFadeDelta > 0.0f) mMapFadeDelta = 0.0f;
    }
}

// ---- Setters ----

void TextLevel::SetMapFocus(float pX, float pY)
{
    mMapFocusX = pX;
    mMapFocusY = pY;
}

void TextLevel::SetZoomIndex(int pIndex)
{
    // An index outside the table is ignored whole, so the index and the zoom value stay in step.
    // Index 3, for example, gives 1.5.
    if (pIndex < 0 || pIndex >= cxZoomLevels) return;
    mZoomIndex = pIndex;
    mCurrentZoom = cxZoomTable[pIndex];
}

void TextLevel::SetPlayerWorldTile(int pX, int pY, int pZ)
{
    mPlayerWorldX = pX;
    mPlayerWorldY = pY;
    mPlayerWorldZ = pZ;
}

void TextLevel::SetStorageLine(int pIndex, const char* pText)
{
    if (pIndex < 0 || pIndex >= cxStorageLines) return;
    mStorageLines[pIndex][0] = '\0';
    if (!pText) return;
    strncpy(mStorageLines[pIndex], pText, cxStorageLen - 1);
    // strncpy writes no terminator when the text fills all 79 characters it may copy.
    mStorageLines[pIndex][cxStorageLen - 1] = '\0';
}

// The result points into the level's own buffer, so a later SetStorageLine on the same index
// changes the text under the caller.
const char* TextLevel::GetStorageLine(int pIndex) const
{
    if (pIndex < 0 || pIndex >= cxStorageLines) return nullptr;
    return mStorageLines[pIndex];
}

void TextLevel::ActivateOptionsMenu()
{
    mOptionsScreen->RefreshValues(this);
    mOptionsScreen->Activate();
}

void TextLevel::ActivateQuitConfirmation()
{
    mOptionsScreen->AskToQuit();
}

void TextLevel::ActivateTitleConfirmation()
{
    mOptionsScreen->AskToReturnToTitle();
}

// ---- Major dialogue ----

void TextLevel::ActivateMajorDialogueMode()
{
    // This only records a request, which StartMajorDialogue later turns into a running dialogue. A
    // request made during a running one is dropped.
    if (mMajorDialogueActive) return;
    mMajorDialoguePending = true;
}

void TextLevel::ActivateEndingMode()
{
    // Set ahead of the request and regardless of it: if a dialogue is already running, that one
    // then ends by going back to the title.
    mEndingMode = true;
    ActivateMajorDialogueMode();
}

void TextLevel::StartMajorDialogue()
{
    mMajorDialoguePending = false;
    mMajorDialogueActive = true;
    mDialogueFadeTimer = 0;
    if (WorldDialogue* rDialogue = WorldDialogue::Fetch()) {
        rDialogue->Show();
        rDialogue->SetAllKeysHasten(true);
    }
}

// Returns true while the dialogue or cutscene events hold the tick. The fade timer climbs to 60
// while they last and falls again once both are finished; during that fall the answer is false, so
// the rest of the tick runs.
bool TextLevel::UpdateMajorDialogue(bool& rGone)
{
    rGone = false;
    if (!mMajorDialogueActive || IsCombatActive()) {
        // With no dialogue running, this counts out the 60 ticks after one has closed, and
        // mMajorDialogueJustEnded stays set until the count reaches 0. A fight also brings the
        // timer down here, even if a dialogue is still active.
        if (mDialogueFadeTimer > 0) {
            mDialogueFadeTimer--;
            if (mDialogueFadeTimer == 0) mMajorDialogueJustEnded = false;
        }
        return false;
    }

    // The address is taken before any update that may run a script, because afterwards it may only
    // be compared, not followed.
    const RootLevel* const rSelf = this;
    WorldDialogue* rDialogue = WorldDialogue::Fetch();
    CutsceneManager* rCutscenes = CutsceneManager::Fetch();
    const bool tHasEvents = rCutscenes && rCutscenes->HasAnyEvents();
    if ((rDialogue && rDialogue->IsVisible()) || tHasEvents) {
        mMajorDialogueClosing = false;
        if (mDialogueFadeTimer < cxDialogueFadeTicks) mDialogueFadeTimer++;
        if (rDialogue) {
            rDialogue->SetAnyKeyMode(true);
            rDialogue->Update();
            if (!IsStillActive(rSelf)) {
                rGone = true;
                return true;
            }
        }
        // Asked afresh, since the dialogue's Update above may have changed what the earlier answer
        // was based on.
        if (rCutscenes && rCutscenes->HasAnyEvents()) {
            rCutscenes->Update();
            if (!IsStillActive(rSelf)) rGone = true;
        }
        return true;
    }

    mMajorDialogueClosing = true;
    if (mDialogueFadeTimer > 0) mDialogueFadeTimer--;
    if (mDialogueFadeTimer < 1) {
        if (rDialogue) rDialogue->SetAnyKeyMode(false);
        // An ordinary dialogue resets its state and starts the 60-tick aftermath. In ending mode
        // it stays active with the timer at 0, so the return to title is requested again on each
        // later tick that gets here.
        if (!mEndingMode) {
            mMajorDialogueActive = false;
            mMajorDialogueClosing = false;
            mMajorDialogueJustEnded = true;
            mDialogueFadeTimer = cxDialogueFadeTicks;
        } else if (MapManager* rMaps = MapManager::Fetch()) {
            rMaps->SetBackToTitle(true);
        }
    }
    return false;
}

// ---- Tick ----

void TextLevel::Update()
{
    // 1-3: portrait crossfade, screen fade, map fade.
    if (mPortraitCrossfadeTimer > 0) mPortraitCrossfadeTimer--;
    bool tGone = false;
    UpdateScreenFade(tGone);
    if (tGone) return;
    UpdateMapFade();

    // 4-6: overlays, map slide, text-roll flag, music, locality order, map animations.
    UpdateOverlays();
    // Timer and duration both start at 1, which means no slide is under way.
    if (mMapSlideTimer < mMapSlideDuration) mMapSlideTimer++;
    mTextRolled = false;
    UpdateAmbientTracks();
    // Changes to the tree only mark it, so several in one tick cost a single sort.
    if (mLocalityTreeDirty) {
        mLocalityTreeDirty = false;
        SortLocalityWindow();
    }
    UpdateMapAnimations();

    // 7: combat.
    if (!IsCombatActive()) {
        mTicksSinceCombat++;
        // The equality makes the restore happen once, on the third tick after a fight. The counter
        // starts at 1003, so a level that has not fought yet does not trigger it.
        if (mTicksSinceCombat == 3) RestoreAmbientTracks();
    } else {
        mTicksSinceCombat = 0;
        UpdateCombat(tGone);
        if (tGone) return;
    }

    // 8: a major dialogue owns the tick while it shows.
    const bool tDialogueOwnsTick = UpdateMajorDialogue(tGone);
    // Returning here freezes the text reveal, the locality scroll and the input for as long as the
    // dialogue holds the tick.
    if (tGone || tDialogueOwnsTick) return;

    // 9-10: reveal timers and the locality scroll.
    if (mRevealCounter < cxRevealRest) mRevealCounter++;
    for (BirchLinkedListEntry* rEntry = mTextLog->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        TextPack* rLine = static_cast<TextPack*>(rEntry->rData);
        // The cap stops a line that stays in the log from overflowing its signed timer, which
        // would be undefined behaviour.
        if (rLine->mRevealTimer < INT32_MAX) rLine->mRevealTimer++;
    }
    ClampLocalityScroll();

    // 11: the screens that take the input, then the input step.
    if (IsCombatActive()) return;
    // A click that closes a screen (Accept, Save, Yes) belongs to that screen: the panes
    // under it, whose lists reach under those buttons, do not take it as well.
    const bool tScreenWasUp = mDeckEditor->IsActive() || mOptionsScreen->IsActive();
    // Either screen may run a script that hands the map manager another level.
    mDeckEditor->Update();
    if (!IsStillActive(this)) return;
    // The options screen is told whether the deck editor is closed, and this is read after the
    // editor's own update, so it reflects a change made this tick.
    mOptionsScreen->Update(!mDeckEditor->IsActive());
    if (!IsStillActive(this)) return;
    // Called on its own line, not inside the condition below, where short-circuiting would skip
    // the player map's update whenever a screen is up.
    const bool tPlayerMapHasInput = UpdatePlayerMap(mDeckEditor->IsActive() || mOptionsScreen->IsActive());
    if (tScreenWasUp || mDeckEditor->IsActive() || mOptionsScreen->IsActive() || tPlayerMapHasInput) {
        // The panes under a screen are not pointed at: no row lit by the last hover
        // stays lit at the screen's edge.
        mLocalityHighlight = -1;
        mPopupHighlight = -1;
        return;
    }
    // Input comes last because a command may replace the level, and nothing after it here touches
    // a member.
    UpdateInput();
}

void TextLevel::AddToRenderList(BirchLinkedList* pList)
{
    if (pList) pList->AddElement("X", this);
}
