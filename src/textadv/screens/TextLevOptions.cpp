// The options screen's rows, their clicks, the endings page, the confirmation and
// the saving of the settings into the level and the configuration options.
#include "textadv/screens/TextLevOptions.h"

#include "core/base/Common.h"
#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "core/options/OptionsManager.h"
#include "core/script/LuaManager.h"
#include "present/audio/AudioManager.h"
#include "present/display/DisplayManager.h"
#include "present/input/ControlManager.h"
#include "textadv/level/TextLevel.h"
#include "world/maps/MapManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Runs the text level's options screen as rows of pending values that clicks and the wheel change
// and that reach the audio, display, level and configuration only through SaveChanges; fullscreen
// alone flips at once. Each tick Update moves the fade timers, then hands the pointer to one
// handler: the confirmation if shown, else the endings page, else the option rows. Handlers that
// can run a script return false once it has replaced the active level, and that answer is passed
// up so nothing more is touched. Construct has to build the rows before the screen is used.
char* TextLevOptions::xResetExec = nullptr;
// Script run as the last step of SaveChanges. With a null path the save still counts as done and
// the screen closes normally.
char* TextLevOptions::xPostExecPath = nullptr;
// Script run when an unlocked ending is clicked, after xEndingOverride has been set for it.
char* TextLevOptions::xEndingExec = nullptr;
// Stays -1 until an unlocked ending is clicked, then holds that ending's zero-based row, so
// "Ending 3" gives 2.
int TextLevOptions::xEndingOverride = -1;

namespace {

constexpr int cxDollTypes = 7;
constexpr int cxDollColors = 5;
// The position in this table is the number stored under "Hollow Regent Type Pref", so reordering
// the names would change what an already saved preference means. The colour table below works the
// same way with "Hollow Regent Color Pref".
const char* const cxDollTypeNames[cxDollTypes] = { "Random", "Dancer", "Geisha", "Princess", "Goth", "Bride", "Punk" };
const char* const cxDollColorNames[cxDollColors] = { "Random", "White", "Pasty", "Tanned", "Dark" };

void PlaySound(const char* pName)
{
    if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound(pName);
}

// The answer is cxOptionNoValue when there is no options manager, so callers have to check the
// range before using it as a table index or a bit mask.
int GetOption(const char* pName)
{
    OptionsManager* rOptions = OptionsManager::Fetch();
    return rOptions ? rOptions->GetOptionI(pName) : cxOptionNoValue;
}

int VolumeToPercent(float pVolume)
{
    if (!std::isfinite(pVolume)) return 0;
    return static_cast<int>(std::max(0.0f, std::min(1.0f, pVolume)) * 100.0f);
}

// Runs the script; false when it handed the map manager another level, after
// which the caller's tick must end at once.
bool RunScript(const char* pPath)
{
    LuaManager* rLua = LuaManager::Fetch();
    // Having no script to run counts as success, so the caller carries on as if the level had
    // stayed.
    if (!rLua || !pPath) return true;
    MapManager* rMaps = MapManager::Fetch();
    // Only the pointer is kept, to be compared after the script. It must not be dereferenced then,
    // as the level it names may be gone.
    const RootLevel* rBefore = rMaps ? rMaps->GetActiveLevel() : nullptr;
    rLua->ExecuteLuaFile(pPath);
    rMaps = MapManager::Fetch();
    return !rMaps || rMaps->GetActiveLevel() == rBefore;
}

// The title appears in the row's label and as its first help line, the hint as the second; a
// locked row shows neither.
struct EndingText
{
    const char* mTitle;
    const char* mHint;
};
// An entry's position is also its bit in the "Hollow Regent Endings" option and the value given to
// xEndingOverride. New endings therefore belong at the end, or stored unlocks would point at
// different ones.
const EndingText cxEndings[TextLevOptions::cxEndingRows] = {
    { "Plaything", "Get transformed into a doll during most parts of the game." },
    { "Face in a Crowd", "Attempt to confront Rudodaze before you're ready." },
    { "Gallery", "Become a statue. OBEY THE LIGHT, CAPTURE THE HUMANS." },
    { "Malleable", "Become a claygirl and hunt down your former friends." },
    { "Good Dolly", "During the finale, betray your friends, then submit to Rudodaze." },
    { "Mistress of the Dolls", "During the finale, betray your friends, then usurp Rudodaze." },
    { "A True Hero", "During the finale, sacrifice yourself." },
    { "Zivira the Great", "During the finale, sacrifice Zivira." },
    { "World's Best Brother", "During the finale, sacrifice Rarazi." },
    { "Never Give Up", "During the finale, sacrifice Ziror." },
    { "Dancing Marionette", "Fail to escape the Grand Archives trap, and become a doll." },
    { "Identical Twins", "Fail to escape the Brewey trap, and become a goopy rubber clone." },
    { "Cool It!", "Fail to escape the Freezing Caverns trap, and become an ice sculpture." },
    { "The Perfect Disguise", "Fail to escape the Strange House trap, and become a claygirl." },
    { "Work of Art", "Be defeated by the stranger and transformed into a glass sculpture." },
};

// Overwrites all three help lines, cutting each to cxLineLen, so a second call on the same row
// leaves nothing of the first.
void SetLines(TLO_Option_Pack& rRow, const char* pFirst, const char* pSecond, const char* pThird)
{
    CopyBounded(rRow.mRow.mDescriptions[0], HRTMenuOptionPack::cxLineLen, pFirst);
    CopyBounded(rRow.mRow.mDescriptions[1], HRTMenuOptionPack::cxLineLen, pSecond);
    CopyBounded(rRow.mRow.mDescriptions[2], HRTMenuOptionPack::cxLineLen, pThird);
}

// "Exit Game" and the quit command leave the program only when it runs this game alone;
// otherwise they go back to the main menu that started the game.
bool QuitLeavesTheProgram()
{
    // Without a map manager nothing could take the request to go back to the main menu, so
    // quitting then ends the program too.
    return MapManager::xOnlyOneGame || !MapManager::Fetch();
}

} // namespace

TextLevOptions::TextLevOptions()
{
    mType = cxTypeCode;
    mSaveBox.SetWH(1067.0f, 639.0f, 205.0f, 73.0f);
    mCancelBox.SetWH(886.0f, 657.0f, 168.0f, 56.0f);
    // This box and mBackBox cover the same spot. They don't clash because the first is tested only
    // on the options page and the second only on the endings page.
    mEndingsBox.SetWH(130.0f, 657.0f, 172.0f, 56.0f);
    mBackBox.SetWH(130.0f, 657.0f, 172.0f, 56.0f);
    mConfirmCancelBox.SetWH(470.0f, 354.0f, 159.0f, 56.0f);
    mConfirmAcceptBox.SetWH(737.0f, 354.0f, 159.0f, 56.0f);
    // Rows are reset here because the SetI calls in Construct leave part of each row as it is.
    for (TLO_Option_Pack& rRow : mOptionRows) rRow.Initialize();
    for (TLO_Option_Pack& rRow : mEndingRows) rRow.Initialize();
}

// Looks up the fonts and images, then builds both sets of rows. The rows are built even when the
// data library or a resource is missing; mResourcesReady only records the outcome of the check.
void TextLevOptions::Construct(TextLevel* pLevel)
{
    rLevel = pLevel;
    if (DataLibrary* rLibrary = DataLibrary::Fetch()) {
        mImages.rHeaderFont = rLibrary->GetFont("Text Lev Options Header");
        mImages.rMainFont = rLibrary->GetFont("Text Lev Options Main");
        mImages.rBacking = rLibrary->GetBitmap("Root/Images/Thornhouse/TxtOptions/Backing");
        mImages.rBtnBack = rLibrary->GetBitmap("Root/Images/Thornhouse/TxtOptions/BtnBack");
        mImages.rBtnCancel = rLibrary->GetBitmap("Root/Images/Thornhouse/TxtOptions/BtnCancel");
        mImages.rBtnSave = rLibrary->GetBitmap("Root/Images/Thornhouse/TxtOptions/BtnSave");
        mImages.rBtnEndings = rLibrary->GetBitmap("Root/Images/Thornhouse/TxtOptions/BtnEndings");
        mImages.rConfirm = rLibrary->GetBitmap("Root/Images/Thornhouse/TxtOptions/Confirm");
    }
    // The structure is passed as one block of pointer-sized entries, so mImages may hold nothing
    // but pointers.
    mResourcesReady = VerifyStructure(&mImages, sizeof(mImages), sizeof(void*));
    ConstructOptions(pLevel);
    ConstructEndings(pLevel);
}

// Lays the rows out 31 pixels apart, each 30 high, then adds wheel steps, help lines and value
// texts. The order matters: SetI makes each row an integer row, so whatever differs from that has
// to be set after it.
void TextLevOptions::ConstructOptions(TextLevel* pLevel)
{
    const float cxX = 210.0f;
    const float cxW = 450.0f;
    const float cxH = 30.0f;
    mOptionRows[cxRowMusic].SetI("Music Volume", cxX, 148.0f, cxW, cxH, 0);
    mOptionRows[cxRowSound].SetI("Sound Volume", cxX, 179.0f, cxW, cxH, 0);
    mOptionRows[cxRowTheme].SetI("Color Theme", cxX, 210.0f, cxW, cxH, 0);
    mOptionRows[cxRowTextSize].SetI("Large Text", cxX, 241.0f, cxW, cxH, 0);
    mOptionRows[cxRowResolution].SetI("Resolution", cxX, 272.0f, cxW, cxH, 0);
    mOptionRows[cxRowFullscreen].SetI("Toggle Fullscreen", cxX, 303.0f, cxW, cxH, 0);
    // A row that only performs an action has no value to show. This has to follow SetI, which
    // would set the type back to integer.
    mOptionRows[cxRowFullscreen].mRow.mType = HRTMenuOptionPack::cxTypeNone;

    // The doll rows show only once an ending has been reached; rows 8 and 9 move up without them.
    const bool tHasEndings = GetOption("Hollow Regent Endings") > 0;
    // The doll rows exist either way and keep their values; only their position changes. With
    // endings the column continues at 334, 365, 396 and 427, without them the last two rows take
    // 334 and 365.
    const float tDollY = tHasEndings ? 334.0f : cxHiddenY;
    mOptionRows[cxRowDollType].SetI("Doll Type", cxX, tDollY, cxW, cxH, 0);
    mOptionRows[cxRowDollColor].SetI("Doll Color", cxX, tDollY + 31.0f, cxW, cxH, 0);
    const float tLowerY = tHasEndings ? 396.0f : 334.0f;
    mOptionRows[cxRowTitle].SetI("Back to Title Screen", cxX, tLowerY, cxW, cxH, 0);
    mOptionRows[cxRowTitle].mRow.mType = HRTMenuOptionPack::cxTypeNone;
    mOptionRows[cxRowQuit].SetI("Exit Game", cxX, tLowerY + 31.0f, cxW, cxH, 0);
    mOptionRows[cxRowQuit].mRow.mType = HRTMenuOptionPack::cxTypeNone;

    // Of the rows given a step here, UpdateOptions applies it only to the two volume rows.
    for (int i = 0; i < 4; i++) mOptionRows[i].mWheelStep = 1.0f;
    const char* const cxVolumeHelp[2] = { "Left-click to increase by 5, right-click to decrease by 5.",
                                          "Hold Ctrl to increment/decrement by 1." };
    SetLines(mOptionRows[cxRowMusic], "Volume of ambient music.", cxVolumeHelp[0], cxVolumeHelp[1]);
    SetLines(mOptionRows[cxRowSound], "Volume of sound effects, including combat.", cxVolumeHelp[0], cxVolumeHelp[1]);
    SetLines(mOptionRows[cxRowTheme], "Light and Dark UI themes. Click to cycle.", "", "");
    SetLines(mOptionRows[cxRowTextSize], "Large text is a 30pt font, smaller is a 20pt font.",
             "Use whichever is most comfortable.", "");
    SetLines(mOptionRows[cxRowResolution],
             "How large the game appears on-screen. Left-click cycles up, right-click cycles down.",
             "The game will attempt to change resolutions when you click the 'Save' button.",
             "Standard resolution is 1366x768.");
    SetLines(mOptionRows[cxRowFullscreen], "Click to toggle fullscreen on or off.",
             "This can be done with the F11 or F12 keys at any time.", " ");
    SetLines(mOptionRows[cxRowDollType], "Determines which doll you will transform into. Only works if",
             "set before the transformation begins. Some plot flags override this.",
             "Unlocked by getting at least one doll ending.");
    SetLines(mOptionRows[cxRowDollColor], "Determines which color your doll skin transforms to. Only works if",
             "set before the transformation begins. Some plot flags override this.",
             "Unlocked by getting at least one doll ending.");
    SetLines(mOptionRows[cxRowTitle], "Returns to the title screen. Same as the [restart] command.", " ", " ");
    SetLines(mOptionRows[cxRowQuit],
             QuitLeavesTheProgram() ? "Quits the game. Same as the [quit] command."
                                    : "Leaves the game for the main menu. Same as the [quit] command.",
             " ", " ");

    // The rows point at this object's own text buffers rather than holding copies. Rewriting a
    // buffer is therefore enough to change what its row shows, and the buffers must live as long
    // as the rows.
    mOptionRows[cxRowTheme].mRow.rOverrideText = mThemeText;
    mOptionRows[cxRowTextSize].mRow.rOverrideText = mTextSizeText;
    mOptionRows[cxRowResolution].mRow.rOverrideText = mResolutionText;
    mOptionRows[cxRowDollType].mRow.rOverrideText = mDollTypeText;
    mOptionRows[cxRowDollColor].mRow.rOverrideText = mDollColorText;
    // Comes last because it fills the buffers just attached and replaces the zero values given to
    // SetI.
    RefreshValues(pLevel);
}

void TextLevOptions::ConstructEndings(TextLevel*)
{
    // A game that never stored the option has reached no ending: its "no value" answer
    // is negative, and read as bits it would open most of the rows.
    const int tUnlocked = std::max(0, GetOption("Hollow Regent Endings"));
    for (int i = 0; i < cxEndingRows; i++) {
        // The first ten endings fill the left column and the rest start again at the top of the
        // right one. Index 12, for instance, lands at x 610 and y 148 + 31 * 2 = 210.
        const float tX = i < 10 ? 210.0f : 610.0f;
        const float tY = 148.0f + 31.0f * static_cast<float>(i < 10 ? i : i - 10);
        char tLabel[TLO_Option_Pack::cxNameLen];
        snprintf(tLabel, sizeof(tLabel), "Ending %i: %s", i + 1, cxEndings[i].mTitle);
        TLO_Option_Pack& rRow = mEndingRows[i];
        rRow.SetI(tLabel, tX, tY, 450.0f, 30.0f, 0);
        SetLines(rRow, cxEndings[i].mTitle, cxEndings[i].mHint, " ");
        // Bit i stands for ending i + 1: a stored 5 has bits 0 and 2 set, which opens endings 1
        // and 3 and leaves the others locked.
        if (tUnlocked & (1 << i)) continue;
        CopyBounded(rRow.mName, sizeof(rRow.mName), "Ending Locked");
        // In an ending row the value is a lock flag, 1 for locked and 0 for open, and
        // UpdateEndings refuses the click by it.
        rRow.mRow.mValue = 1;
        // A locked row keeps its ending to itself, but says why it cannot be chosen.
        SetLines(rRow, "This ending has not been reached yet.", "Reach it in play to unlock it here and replay it.", " ");
    }
}

// Keeps the number and its text in step, so the row's mode should be changed only through here.
// Without a display manager the index is stored but the old text stays.
void TextLevOptions::SetResolutionRow(int pModeIndex)
{
    mOptionRows[cxRowResolution].mRow.mValue = pModeIndex;
    if (const DisplayManager* rDisplay = DisplayManager::Fetch()) {
        rDisplay->FormatModeText(pModeIndex, mResolutionText, sizeof(mResolutionText));
    }
}

// A value outside the table, such as the answer for an option never stored, is kept in the row but
// leaves the text as it was. SetDollColorRow does the same.
void TextLevOptions::SetDollTypeRow(int pValue)
{
    mOptionRows[cxRowDollType].mRow.mValue = pValue;
    if (pValue >= 0 && pValue < cxDollTypes) CopyBounded(mDollTypeText, sizeof(mDollTypeText), cxDollTypeNames[pValue]);
}

void TextLevOptions::SetDollColorRow(int pValue)
{
    mOptionRows[cxRowDollColor].mRow.mValue = pValue;
    if (pValue >= 0 && pValue < cxDollColors) CopyBounded(mDollColorText, sizeof(mDollColorText), cxDollColorNames[pValue]);
}

// Loads the rows from the settings now in force, dropping picks that were not saved. With a null
// level the theme reads as Light and large text as Off.
void TextLevOptions::RefreshValues(TextLevel* pLevel)
{
    mOptionRows[cxRowMusic].mRow.mValue = VolumeToPercent(AudioManager::xMusicVolume);
    mOptionRows[cxRowSound].mRow.mValue = VolumeToPercent(AudioManager::xSoundVolume);
    const bool tDark = pLevel && pLevel->IsDarkTheme();
    const bool tLarge = pLevel && pLevel->IsLargeTextMode();
    mOptionRows[cxRowTheme].mRow.mValue = tDark ? 1 : 0;
    CopyBounded(mThemeText, sizeof(mThemeText), tDark ? "Dark" : "Light");
    mOptionRows[cxRowTextSize].mRow.mValue = tLarge ? 1 : 0;
    CopyBounded(mTextSizeText, sizeof(mTextSizeText), tLarge ? "On" : "Off");
    // Mode 0 is the fallback when there is no display manager to ask.
    int tActiveMode = 0;
    if (const DisplayManager* rDisplay = DisplayManager::Fetch()) rDisplay->GetActiveDisplayMode(tActiveMode);
    SetResolutionRow(tActiveMode);
    SetDollTypeRow(GetOption("Hollow Regent Type Pref"));
    SetDollColorRow(GetOption("Hollow Regent Color Pref"));
}

void TextLevOptions::Activate()
{
    const DisplayManager* rDisplay = DisplayManager::Fetch();
    // Remembered so that Cancel can tell whether fullscreen was changed while the screen was open.
    mFullscreenAtOpen = rDisplay && rDisplay->IsFullscreen();
    mIsActive = true;
    mShowingEndings = false;
    mConfirmAlone = false;
}

// Opens the screen for a single question, without a visit to the rows first. The flag has to be
// set after Activate, which clears it, and it makes a "no" close the whole screen.
void TextLevOptions::AskAlone(int pKind)
{
    Activate();
    mConfirmAlone = true;
    ShowConfirmation(pKind);
}

void TextLevOptions::ShowConfirmation(int pKind)
{
    mConfirmShown = true;
    mConfirmKind = pKind;
    // The question says where a yes leads.
    const char* rQuestion = "Return to title screen?";
    // The wording uses the same test as HandleConfirmClick, so the question and what a yes does
    // cannot disagree.
    if (pKind == cxConfirmQuit) rQuestion = QuitLeavesTheProgram() ? "Quit the game?" : "Return to the main menu?";
    CopyBounded(mConfirmText, sizeof(mConfirmText), rQuestion);
}

// ---- Tick ----

void TextLevOptions::Update(bool pReadInput)
{
    // Both timers move one tick towards their end and stop there. They run before the input checks
    // below, so a closed screen or question still fades out and a tick without input still
    // animates.
    mFadeTimer = mIsActive ? std::min(cxFadeTicks, mFadeTimer + 1) : std::max(0, mFadeTimer - 1);
    mConfirmTimer = mConfirmShown ? std::min(cxConfirmTicks, mConfirmTimer + 1) : std::max(0, mConfirmTimer - 1);
    if (!mIsActive || !pReadInput) return;

    const ControlManager* rControls = ControlManager::Fetch();
    if (!rControls) return;
    float tX = 0.0f;
    float tY = 0.0f;
    float tWheel = 0.0f;
    rControls->GetMouseCoordsF(tX, tY, tWheel);
    bool tStillThere = true;
    // The question comes first, so while it is shown a click cannot reach the rows or buttons
    // underneath it.
    if (mConfirmShown) tStillThere = UpdateConfirmation(tX, tY);
    else if (mShowingEndings) tStillThere = UpdateEndings(tX, tY);
    else tStillThere = UpdateOptions(tX, tY, tWheel);
    // A script has replaced the active level, and this screen may have gone with the old one, so
    // not even mLastWheel may be written.
    if (!tStillThere) return;
    // Stored whichever handler ran, so notches turned over the endings page or a question don't
    // reach a volume row afterwards.
    mLastWheel = tWheel;
}

// Finds the highlighted row, then handles at most one press in the order Save, Cancel, Endings,
// rows, and last the wheel. Returns false only when saving ran a script that replaced the level.
bool TextLevOptions::UpdateOptions(float pX, float pY, float pWheel)
{
    const ControlManager* rControls = ControlManager::Fetch();
    const bool tLeft = rControls->IsFirstPress("MouseLft");
    const bool tRight = rControls->IsFirstPress("MouseRgt");
    // The row under the pointer is the highlighted one, a press included: a pointer that
    // moves and clicks at once leaves the description on the row it clicked, and the
    // question that row opens stands over its own description.
    const int tPrevious = mHighlight;
    mHighlight = -1;
    for (int i = 0; i < cxOptionRows && mHighlight == -1; i++) {
        if (mOptionRows[i].mHitbox.IsPointWithin(pX, pY)) mHighlight = i;
    }
    if (!tLeft && !tRight) {
        // The sound marks entering a row: resting on the same row or leaving all rows stays
        // silent.
        if (mHighlight != -1 && mHighlight != tPrevious) PlaySound("Menu|ChangeHighlight");
    } else if (mSaveBox.IsPointWithin(pX, pY)) {
        // The return must come before Deactivate, which would touch a screen that may no longer
        // exist.
        if (!SaveChanges()) return false;
        Deactivate();
        PlaySound("Menu|Select");
    } else if (mCancelBox.IsPointWithin(pX, pY)) {
        // The rows are reloaded on the next opening; only fullscreen acts at once.
        DisplayManager* rDisplay = DisplayManager::Fetch();
        // Compares states instead of counting clicks: someone who opened in a window and toggled
        // twice is back in a window, so nothing is flipped.
        if (rDisplay && rDisplay->IsFullscreen() != mFullscreenAtOpen) {
            rDisplay->FlipFullscreen();
            if (ControlManager* rControls = ControlManager::Fetch()) rControls->BlankControls();
        }
        Deactivate();
        PlaySound("Menu|Select");
    } else if (mEndingsBox.IsPointWithin(pX, pY)) {
        mShowingEndings = true;
        PlaySound("Menu|Select");
    } else {
        for (int i = 0; i < cxOptionRows; i++) {
            if (!mOptionRows[i].mHitbox.IsPointWithin(pX, pY)) continue;
            // Any press counts as a right click unless the left button is in it, so pressing both
            // at once acts as a left click.
            ClickOptionRow(i, !tLeft, rControls->IsDown("Ctrl"));
            break;
        }
    }

    // The wheel moves a highlighted volume row by its step per notch.
    if ((mHighlight == cxRowMusic || mHighlight == cxRowSound) && std::isfinite(pWheel) && pWheel != mLastWheel) {
        TLO_Option_Pack& rRow = mOptionRows[mHighlight];
        // Only the change since the last tick counts: at 98, a wheel going from 10 to 13 gives
        // 101, which is clamped to 100. The finite check and the clamp come before the conversion
        // to int, which is undefined for values that don't fit.
        const double tValue = static_cast<double>(rRow.mRow.mValue) +
                              (static_cast<double>(pWheel) - static_cast<double>(mLastWheel)) * rRow.mWheelStep;
        if (std::isfinite(tValue)) rRow.mRow.mValue = static_cast<int>(std::max(0.0, std::min(100.0, tValue)));
        PlaySound("Menu|ChangeHighlight");
    }
    return true;
}

// Changes the row's pending value and its text, or opens a question. Ctrl affects only the
// volumes; the other rows move one step per click whatever is held.
void TextLevOptions::ClickOptionRow(int pRow, bool pRightClick, bool pCtrlHeld)
{
    HRTMenuOptionPack& rRow = mOptionRows[pRow].mRow;
    const int tDelta = (pCtrlHeld ? 1 : 5) * (pRightClick ? -1 : 1);
    const int tStep = pRightClick ? -1 : 1;
    switch (pRow) {
    case cxRowMusic:
    case cxRowSound:
        // Clamped rather than wrapped: a left click at 97 gives 100, and a right click at 3 gives
        // 0.
        rRow.mValue = std::max(0, std::min(100, rRow.mValue + tDelta));
        break;
    case cxRowTheme:
        rRow.mValue = rRow.mValue == 0 ? 1 : 0;
        CopyBounded(mThemeText, sizeof(mThemeText), rRow.mValue ? "Dark" : "Light");
        break;
    case cxRowTextSize:
        rRow.mValue = rRow.mValue == 0 ? 1 : 0;
        CopyBounded(mTextSizeText, sizeof(mTextSizeText), rRow.mValue ? "On" : "Off");
        break;
    case cxRowResolution: {
        if (const DisplayManager* rDisplay = DisplayManager::Fetch()) {
            // Only picks a mode and shows its text. The display changes when SaveChanges applies
            // the row's value.
            SetResolutionRow(rDisplay->StepDisplayMode(rRow.mValue, tStep < 0));
        }
        break;
    }
    case cxRowFullscreen:
        // Acts at once instead of waiting for Save, which is why Cancel has to be able to flip it
        // back.
        if (DisplayManager* rDisplay = DisplayManager::Fetch()) rDisplay->FlipFullscreen();
        if (ControlManager* rControls = ControlManager::Fetch()) rControls->BlankControls();
        break;
    case cxRowDollType:
        // Adding the table size before the last remainder keeps the result from going negative: a
        // right click on 0 gives (0 - 1 + 7) % 7 = 6, "Punk". The first remainder brings an
        // out-of-range stored value within reach, so one click always lands on a valid name.
        SetDollTypeRow(((rRow.mValue % cxDollTypes) + tStep + cxDollTypes) % cxDollTypes);
        break;
    case cxRowDollColor:
        SetDollColorRow(((rRow.mValue % cxDollColors) + tStep + cxDollColors) % cxDollColors);
        break;
    case cxRowTitle:
        // Nothing leaves the game yet. The answer is read by UpdateConfirmation from the next tick
        // on.
        ShowConfirmation(cxConfirmTitle);
        break;
    case cxRowQuit:
        ShowConfirmation(cxConfirmQuit);
        break;
    default:
        // Returns before the sound, so a row without a case makes no click.
        return;
    }
    PlaySound("Menu|Select");
}

// Either mouse button works here. Back is tested before the rows, and false comes back only when
// the ending script replaced the level.
bool TextLevOptions::UpdateEndings(float pX, float pY)
{
    const ControlManager* rControls = ControlManager::Fetch();
    const bool tPress = rControls->IsFirstPress("MouseLft") || rControls->IsFirstPress("MouseRgt");
    const int tPrevious = mHighlight;
    mHighlight = -1;
    for (int i = 0; i < cxEndingRows && mHighlight == -1; i++) {
        if (mEndingRows[i].mHitbox.IsPointWithin(pX, pY)) mHighlight = i;
    }
    if (!tPress) {
        if (mHighlight != -1 && mHighlight != tPrevious) PlaySound("Menu|ChangeHighlight");
        return true;
    }
    if (mBackBox.IsPointWithin(pX, pY)) {
        mShowingEndings = false;
        PlaySound("Menu|Select");
        return true;
    }
    for (int i = 0; i < cxEndingRows; i++) {
        if (!mEndingRows[i].mHitbox.IsPointWithin(pX, pY)) continue;
        if (mEndingRows[i].mRow.mValue != 0) {
            // A locked row answers with the failure sound and the page stays open.
            PlaySound("Menu|Failed");
            return true;
        }
        // Closing the screen and setting the override both come before the script: the script can
        // then find the chosen ending, and no member is touched once it has run.
        Deactivate();
        xEndingOverride = i;
        if (!RunScript(xEndingExec)) return false;
        PlaySound("Menu|Select");
        return true;
    }
    return true;
}

// Only the left button answers. A press outside both boxes is ignored and the question stays up.
bool TextLevOptions::UpdateConfirmation(float pX, float pY)
{
    const ControlManager* rControls = ControlManager::Fetch();
    if (!rControls->IsFirstPress("MouseLft")) return true;
    if (mConfirmCancelBox.IsPointWithin(pX, pY)) {
        mConfirmShown = false;
        // A question asked on its own has no page to return to, so a "no" closes the screen;
        // otherwise the rows take input again.
        if (mConfirmAlone) Deactivate();
    } else if (mConfirmAcceptBox.IsPointWithin(pX, pY)) {
        // Cleared before the answer is carried out, because the reset script may replace the level
        // and no member may be written after that.
        mConfirmShown = false;
        return HandleConfirmClick();
    }
    return true;
}

bool TextLevOptions::HandleConfirmClick()
{
    if (mConfirmKind == cxConfirmTitle) return RunScript(xResetExec);
    // "Exit Game" leaves the game as the title's "Quit" does: back to the program's title
    // (the main menu that started it), and out of the program only when it runs this game alone.
    if (mConfirmKind == cxConfirmQuit) {
        // Asked for in both cases, even when the program is about to end. gQuit below is only a
        // flag, so this tick still finishes normally and true is returned.
        if (MapManager* rMaps = MapManager::Fetch()) rMaps->SetBackToTitle(true);
        if (QuitLeavesTheProgram()) Global::Shared()->gQuit = true;
    }
    return true;
}

// Applies the pending values to audio, display and level, stores them as options and runs the
// post-exec script. Each manager and the level may be absent; its part is then skipped and the
// rest still happens.
bool TextLevOptions::SaveChanges()
{
    const int tMusic = mOptionRows[cxRowMusic].mRow.mValue;
    const int tSound = mOptionRows[cxRowSound].mRow.mValue;
    if (AudioManager* rAudio = AudioManager::Fetch()) {
        // The mixer takes a fraction while the row and the stored option hold a percentage, so 75
        // is passed on as 0.75.
        rAudio->ChangeMusicVolumeTo(static_cast<float>(tMusic) / 100.0f);
        rAudio->ChangeSoundVolumeTo(static_cast<float>(tSound) / 100.0f);
    }
    if (DisplayManager* rDisplay = DisplayManager::Fetch()) rDisplay->ApplyPickedMode(mOptionRows[cxRowResolution].mRow.mValue);
    const int tTheme = mOptionRows[cxRowTheme].mRow.mValue;
    const int tSize = mOptionRows[cxRowTextSize].mRow.mValue;
    if (rLevel) {
        rLevel->SetDarkMode(tTheme != 0);
        rLevel->SetLargeText(tSize != 0);
    }
    if (OptionsManager* rOptions = OptionsManager::Fetch()) {
        rOptions->SetOptionI("MusicVolume", tMusic);
        rOptions->SetOptionI("SoundVolume", tSound);
        rOptions->SetOptionI("Hollow Regent Dark Mode", tTheme);
        rOptions->SetOptionI("Hollow Regent Large Text", tSize);
        rOptions->SetOptionI("Hollow Regent Type Pref", mOptionRows[cxRowDollType].mRow.mValue);
        rOptions->SetOptionI("Hollow Regent Color Pref", mOptionRows[cxRowDollColor].mRow.mValue);
        // Written once, after all the options are set, so the files hold the complete new set.
        rOptions->WriteConfigFiles();
    }
    // Must stay last, since the script may replace the level this screen belongs to. The caller
    // closes the screen only when this returns true.
    return RunScript(xPostExecPath);
}
