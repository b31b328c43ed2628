// The text-adventure title's life and tick: building the four menus, their clicks,
// the load menu's save list, Apply, and the fade-outs that hand over to the
// post-exec script.
#include "textadv/screens/HollowRegentTitle.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "core/files/BirchFileSystem.h"
#include "core/options/OptionsManager.h"
#include "core/script/LuaManager.h"
#include "present/audio/AudioManager.h"
#include "present/display/DisplayManager.h"
#include "present/fonts/BirchFont.h"
#include "present/input/ControlManager.h"
#include "textadv/screens/HRTMenuPack.h"
#include "world/maps/MapManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// Runs the text-adventure title screen. The constructor builds four menus, and each tick Update
// moves the fade and slide timers and then lets UpdateInput turn the mouse position into an entry
// and call that menu's click handler. Handlers switch menus, change draft values held in the
// option rows, or start a fade-out. While a fade-out runs no input is read; at its end the stored
// handler passes one argument string to the post-exec script. The option rows borrow texts from
// the title's own members, so those must live as long as the menus.
void PlaySound(const char* pName)
{
    if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound(pName);
}

// A volume in 0..1 as the whole percent a row shows; anything not finite reads 0.
int VolumeToPercent(float pVolume)
{
    // The test comes before the clamp, so an infinite volume reads 0 and not 100. Converting a
    // value that is not a number to int would be undefined.
    if (!std::isfinite(pVolume)) return 0;
    return static_cast<int>(std::max(0.0f, std::min(1.0f, pVolume)) * 100.0f);
}

// GetMenu finds a menu by its slot, so these names must stand in the order of the cxMenu indices.
const char* const cxMenuNames[HollowRegentTitle::cxMenuCount] = {
    "Main Menu", "New Game Menu", "Load Game Menu", "Options Menu",
};

} // namespace

HollowRegentTitle::HollowRegentTitle()
{
    mType = cxTypeCode;
    // Index 0 is Normal, 1 is Hard and 2 is Easy. The help lines in RefreshDifficultyRow and the
    // words in BuildNewGameArgument use the same order, so all three must change together.
    CopyBounded(mDifficultyNames[0], cxNameLen, "Normal");
    CopyBounded(mDifficultyNames[1], cxNameLen, "Hard");
    CopyBounded(mDifficultyNames[2], cxNameLen, "Easy");
    CopyBounded(mCombatStyleNames[0], cxNameLen, "Turn Mode");
    CopyBounded(mCombatStyleNames[1], cxNameLen, "Active Mode");

    if (DataLibrary* rLibrary = DataLibrary::Fetch()) {
        mImages.rLargeFont = rLibrary->GetFont("Hollow Regent Title Large");
        mImages.rMediumFont = rLibrary->GetFont("Hollow Regent Title Medium");
        char tPath[80];
        for (int i = 0; i < cxLayers; i++) {
            snprintf(tPath, sizeof(tPath), "Root/Images/Thornhouse/Title/Layer%i", i);
            mImages.rLayers[i] = rLibrary->GetBitmap(tPath);
        }
    }
    mResourcesReady = VerifyStructure(&mImages, sizeof(mImages), sizeof(void*));

    mMenus = new BirchLinkedList(true);
    for (int i = 0; i < cxMenuCount; i++) {
        KEST_MEMORY_HERE();
        HRTMenuPack* nMenu = static_cast<HRTMenuPack*>(kestmemoryalloc(sizeof(HRTMenuPack)));
        if (!nMenu) continue;
        nMenu->Initialize();
        mMenus->AddElement(cxMenuNames[i], nMenu, HRTMenuPack::DeleteThis);
    }
    // The builders run last because each fetches its pack through GetMenu, and the new game rows
    // also need the difficulty and style names set above.
    BuildMenuMain();
    BuildMenuNewgame();
    BuildMenuLoadGame();
    BuildMenuOptions();
}

HollowRegentTitle::~HollowRegentTitle()
{
    FreeSaveNames();
    free(mPostExecScript);
    // The rows still point into the title's name and resolution buffers here; these are members
    // and exist until this body has ended.
    delete mMenus;
}

bool HollowRegentTitle::IsOfType(int pCode)
{
    return pCode == cxTypeCode || pCode == RootLevel::cxTypeCode;
}

HollowRegentTitle* HollowRegentTitle::Fetch()
{
    MapManager* rMaps = MapManager::Fetch();
    RootLevel* rLevel = rMaps ? rMaps->GetActiveLevel() : nullptr;
    // The type must match exactly, because the static_cast below checks nothing. IsOfType is wider
    // and also accepts the code of RootLevel.
    if (!rLevel || rLevel->GetType() != cxTypeCode) return nullptr;
    return static_cast<HollowRegentTitle*>(rLevel);
}

void HollowRegentTitle::SetPostExecScript(const char* pPath)
{
    // The title owns this string, and the destructor frees it.
    ResetString(mPostExecScript, pPath);
}

void HollowRegentTitle::BeginFadeout(FadeoutHandler pHandler)
{
    // Update calls the stored handler without a test, so a null one must be refused here.
    if (!pHandler) return;
    mIsFadingOut = true;
    mFadeOutTimer = 0;
    rFadeoutHandler = pHandler;
}

void HollowRegentTitle::SetCurrentMenu(int pMenu)
{
    if (pMenu >= 0 && pMenu < cxMenuCount) mCurrentMenu = pMenu;
}

HRTMenuPack* HollowRegentTitle::GetMenu(int pMenu) const
{
    if (pMenu < 0 || pMenu >= cxMenuCount) return nullptr;
    return static_cast<HRTMenuPack*>(mMenus->GetElementBySlot(pMenu));
}

const char* HollowRegentTitle::GetSaveName(int pIndex) const
{
    if (pIndex < 0 || pIndex >= mSaveCount) return nullptr;
    return mSaveNames[pIndex];
}

// ---- Building the menus ----

void HollowRegentTitle::BuildMenuMain()
{
    HRTMenuPack* rMenu = GetMenu(cxMenuMain);
    if (!rMenu) return;
    rMenu->AllocateEntries(4);
    // HandleClick_Main switches on the plain positions 0 to 3, so reordering these texts means
    // reordering its cases.
    const char* const cxEntries[4] = { "New Game", "Load Game", "Options", "Quit" };
    for (int i = 0; i < 4; i++) rMenu->SetEntryText(i, cxEntries[i]);
    rMenu->SetClickHandler(HandleClick_Main);
}

void HollowRegentTitle::BuildMenuNewgame()
{
    HRTMenuPack* rMenu = GetMenu(cxMenuNewGame);
    if (!rMenu) return;
    rMenu->AllocateEntries(6);
    const char* const cxEntries[6] = { "Tutorial",        "Start Game",   "Start Game (Skip Intro)",
                                       "Game Difficulty", "Combat Style", "Back" };
    for (int i = 0; i < 6; i++) rMenu->SetEntryText(i, cxEntries[i]);
    // AllocateEntries resets every row to cxTypeNone, so the types have to be set after it.
    rMenu->SetOptionType(cxNewDifficulty, HRTMenuOptionPack::cxTypeInteger);
    rMenu->SetOptionType(cxNewStyle, HRTMenuOptionPack::cxTypeInteger);
    RefreshDifficultyRow();
    RefreshStyleRow();
    rMenu->SetClickHandler(HandleClick_Newgame);
}

void HollowRegentTitle::RefreshDifficultyRow()
{
    HRTMenuPack* rMenu = GetMenu(cxMenuNewGame);
    // mDifficulty indexes two arrays of three below, so a value outside 0 to 2 leaves the row as
    // it was.
    if (!rMenu || mDifficulty < 0 || mDifficulty > 2) return;
    static const char* const cxLines[3][2] = {
        { "Normal is the difficulty the game was intended to be played at",
          "for first time players with a mouse and keyboard." },
        { "Hard is for players who want a challenge and have mastered the game's",
          "combat system and memorized its layout. Good luck." },
        { "Easy is intended for players struggling with normal, or who are",
          "playing with a trackpad or would like a gentler game." },
    };
    rMenu->SetOptionValsI(cxNewDifficulty, mDifficulty, 0);
    // Each difficulty has its own name buffer, so the borrowed pointer has to be set again on
    // every change. The resolution row works the other way: its pointer stays and the buffer is
    // rewritten.
    rMenu->SetOptionStringOverride(cxNewDifficulty, mDifficultyNames[mDifficulty]);
    rMenu->SetOptionText(cxNewDifficulty, 0, cxLines[mDifficulty][0]);
    rMenu->SetOptionText(cxNewDifficulty, 1, cxLines[mDifficulty][1]);
    rMenu->SetOptionText(cxNewDifficulty, 2, "Click to change.");
}

void HollowRegentTitle::RefreshStyleRow()
{
    HRTMenuPack* rMenu = GetMenu(cxMenuNewGame);
    if (!rMenu || mCombatStyle < 0 || mCombatStyle > 1) return;
    rMenu->SetOptionValsI(cxNewStyle, mCombatStyle, 0);
    rMenu->SetOptionStringOverride(cxNewStyle, mCombatStyleNames[mCombatStyle]);
    if (mCombatStyle == 0) {
        // This line is exactly 79 characters long, the most SetOptionText keeps; anything added to
        // it would be cut off.
        rMenu->SetOptionText(cxNewStyle, 0, "In turn-based mode, you have as much time as you need to consider your choices.");
        rMenu->SetOptionText(cxNewStyle, 1, "Enemies only attack when you make a certain number of moves. Think carefully.");
    } else {
        rMenu->SetOptionText(cxNewStyle, 0, "In active mode, enemies charge attacks constantly, and you can play cards");
        rMenu->SetOptionText(cxNewStyle, 1, "as fast as you can click them. Your cards automatically draw. Think quickly!");
    }
    rMenu->SetOptionText(cxNewStyle, 2, "Click to change.");
}

void HollowRegentTitle::BuildMenuLoadGame()
{
    HRTMenuPack* rMenu = GetMenu(cxMenuLoadGame);
    if (!rMenu) return;
    rMenu->AllocateEntries(10);
    // These texts only stand until the menu is opened, when ScanSavegames fills the entries
    // through PopulateSavegames.
    rMenu->SetEntryText(0, "Showing Files 1-5");
    rMenu->SetEntryText(1, "Next 5");
    rMenu->SetOptionText(1, 0, "Show the next 5 savefiles.");
    rMenu->SetEntryText(2, "Previous 5");
    rMenu->SetOptionText(2, 0, "Show the previous 5 savefiles.");
    rMenu->SetEntryText(3, "Back to Title");
    for (int i = 4; i < 10; i++) rMenu->SetEntryText(i, " ");
    rMenu->SetClickHandler(HandleClick_LoadGame);
}

void HollowRegentTitle::RefreshResolutionText(int pModeIndex)
{
    // With no display manager the buffer keeps its previous text.
    if (const DisplayManager* rDisplay = DisplayManager::Fetch()) {
        rDisplay->FormatModeText(pModeIndex, mResolutionText, sizeof(mResolutionText));
    }
}

void HollowRegentTitle::BuildMenuOptions()
{
    HRTMenuPack* rMenu = GetMenu(cxMenuOptions);
    if (!rMenu) return;
    rMenu->AllocateEntries(6);
    const char* const cxEntries[6] = { "Music Volume", "Sound Volume", "Resolution", "Toggle Fullscreen", "Apply", "Cancel" };
    for (int i = 0; i < 6; i++) rMenu->SetEntryText(i, cxEntries[i]);

    rMenu->SetOptionType(cxOptMusic, HRTMenuOptionPack::cxTypeInteger);
    rMenu->SetOptionValsI(cxOptMusic, VolumeToPercent(AudioManager::xMusicVolume), 0);
    rMenu->SetOptionText(cxOptMusic, 0, "Volume of ambient music.");
    rMenu->SetOptionType(cxOptSound, HRTMenuOptionPack::cxTypeInteger);
    rMenu->SetOptionValsI(cxOptSound, VolumeToPercent(AudioManager::xSoundVolume), 0);
    rMenu->SetOptionText(cxOptSound, 0, "Volume of sound effects, including combat.");
    for (int tRow : { static_cast<int>(cxOptMusic), static_cast<int>(cxOptSound) }) {
        rMenu->SetOptionText(tRow, 1, "Left-click to increase by 5, right-click to decrease by 5.");
        rMenu->SetOptionText(tRow, 2, "Hold Ctrl to increment/decrement by 1.");
    }

    int tActiveMode = 0;
    if (const DisplayManager* rDisplay = DisplayManager::Fetch()) rDisplay->GetActiveDisplayMode(tActiveMode);
    RefreshResolutionText(tActiveMode);
    rMenu->SetOptionType(cxOptResolution, HRTMenuOptionPack::cxTypeInteger);
    rMenu->SetOptionValsI(cxOptResolution, tActiveMode, 0);
    // The row borrows mResolutionText, so a later RefreshResolutionText changes what the row shows
    // without another call here.
    rMenu->SetOptionStringOverride(cxOptResolution, mResolutionText);
    rMenu->SetOptionText(cxOptResolution, 0, "Cycles the resolution. Resolution is changed when Apply is clicked.");
    rMenu->SetOptionText(cxOptResolution, 1, "Default resolution is 1366x768.");
    rMenu->SetOptionText(cxOptResolution, 2, "Some systems may not allow dynamic resolution changing.");

    rMenu->SetOptionText(cxOptFullscreen, 0, "Toggles fullscreen mode on or off.");
    rMenu->SetOptionText(cxOptFullscreen, 1, "This can also be done with the F11 or F12 keys.");
    rMenu->SetOptionText(cxOptFullscreen, 2, " ");
    rMenu->SetOptionText(cxOptApply, 0, "Apply changes and return to the previous menu.");
    rMenu->SetOptionText(cxOptCancel, 0, "Discard changes and return to the previous menu.");
    rMenu->SetClickHandler(HandleClick_Options);
}

// ---- Saves ----

void HollowRegentTitle::FreeSaveNames()
{
    // The names are freed before the array that holds them. Pointer and count are then cleared
    // together, so GetSaveName refuses every index.
    for (int i = 0; i < mSaveCount && mSaveNames; i++) free(mSaveNames[i]);
    free(mSaveNames);
    mSaveNames = nullptr;
    mSaveCount = 0;
}

void HollowRegentTitle::ScanSavegames()
{
    // The old list goes first, so a scan that finds nothing leaves a count of 0 and the menu says
    // that there are no savegames.
    FreeSaveNames();
    BirchFileSystem tScanner;
    tScanner.SetRecursiveFlag(false);
    tScanner.ScanDirectory("Saves/");
    tScanner.SortDirectoryByLastAccess();

    const int tEntries = tScanner.GetTotalEntries();
    char** nNames = nullptr;
    if (tEntries > 0) {
        KEST_MEMORY_HERE();
        // There is room for every directory entry. Filtering can only lower the number, so tCount
        // never runs past the array.
        nNames = static_cast<char**>(kestmemoryalloc(sizeof(char*) * static_cast<size_t>(tEntries)));
    }
    int tCount = 0;
    for (int i = 0; i < tEntries && nNames; i++) {
        const FileInfo* rInfo = tScanner.GetEntry(i);
        const char* rPath = rInfo ? rInfo->mPath : nullptr;
        const size_t tLen = rPath ? strlen(rPath) : 0;
        // The length test comes first, because the suffix is compared at an offset of four back
        // from the end.
        if (tLen < 4 || strcasecmp(rPath + tLen - 4, ".tls")) continue;
        const char* rName = rPath;
        for (const char* rCursor = rPath; *rCursor; rCursor++) {
            if (*rCursor == '/' || *rCursor == '\\') rName = rCursor + 1;
        }
        // This cannot go below zero: the path ends in the four characters of .tls, none of which
        // is a separator, so they all belong to the name. Saves/Slot1.tls gives Slot1 with length
        // 5.
        const size_t tNameLen = strlen(rName) - 4;

        // A name cut to fit the fade-out's argument or the file row would load or
        // show another file: such a save is left out of the list.
        char tCheck[cxArgumentLen];
        // snprintf returns the length of the whole text without its terminator, even when the
        // buffer cut it short, so a result of cxArgumentLen or more means it does not fit. For
        // Slot1 the argument is "Load Game|Slot1", 15 characters.
        const int tArgumentLen = snprintf(tCheck, sizeof(tCheck), "Load Game|%.*s", static_cast<int>(tNameLen), rName);
        // tCount counts only the saves kept so far, so tCount + 1 is the number PopulateSavegames
        // will show for this one.
        const int tRowLen = snprintf(tCheck, sizeof(tCheck), "File %i: %.*s", tCount + 1, static_cast<int>(tNameLen), rName);
        if (tArgumentLen >= cxArgumentLen || tRowLen >= cxArgumentLen) {
            DebugManager::ForcePrint("HollowRegentTitle: Save \"%s\" has a name too long to list; it is left out.\n", rPath);
            continue;
        }
        KEST_MEMORY_HERE();
        char* nName = static_cast<char*>(kestmemoryalloc(tNameLen + 1));
        if (!nName) continue;
        memcpy(nName, rName, tNameLen);
        nName[tNameLen] = '\0';
        nNames[tCount++] = nName;
    }

    if (tCount > 0) {
        // The array passes to the title only when it holds at least one name; otherwise it is
        // freed here. A new list starts at its first page, since the old page start may lie beyond
        // its end.
        mSaveNames = nNames;
        mSaveCount = tCount;
        mPageStart = 0;
    } else {
        free(nNames);
    }
    PopulateSavegames();
}

void HollowRegentTitle::PopulateSavegames()
{
    HRTMenuPack* rMenu = GetMenu(cxMenuLoadGame);
    if (!rMenu) return;
    char tBuffer[cxArgumentLen];
    if (mSaveCount < 1) {
        rMenu->SetEntryText(0, "No savegames found.");
        // Entry 3 is left out on purpose: Back to Title must stay readable when there is nothing
        // to load.
        for (int i : { 1, 2, 5, 6, 7, 8, 9 }) rMenu->SetEntryText(i, " ");
        // The blanked paging entries have nothing to describe.
        rMenu->SetOptionText(1, 0, "");
        rMenu->SetOptionText(2, 0, "");
        return;
    }
    // With 12 saves and a page start of 10, the last number is min(15, 12), so the line reads
    // "Showing Files 11-12 of 12".
    snprintf(tBuffer, sizeof(tBuffer), "Showing Files %i-%i of %i", mPageStart + 1,
             std::min(mPageStart + cxFilesPerPage, mSaveCount), mSaveCount);
    rMenu->SetEntryText(0, tBuffer);
    rMenu->SetEntryText(1, "Next 5");
    rMenu->SetEntryText(2, "Previous 5");
    // A paging entry with nothing to page to says so, rather than only failing.
    rMenu->SetOptionText(1, 0, mPageStart + cxFilesPerPage < mSaveCount ? "Show the next 5 savefiles."
                                                                         : "There are no more savefiles after these.");
    rMenu->SetOptionText(2, 0, mPageStart > 0 ? "Show the previous 5 savefiles." : "These are the first savefiles.");
    for (int k = 0; k < cxFilesPerPage; k++) {
        const int tIndex = mPageStart + k;
        // A short last page blanks its remaining rows, which would otherwise keep the files of the
        // page shown before.
        if (tIndex >= 0 && tIndex < mSaveCount) {
            snprintf(tBuffer, sizeof(tBuffer), "File %i: %s", tIndex + 1, mSaveNames[tIndex]);
            rMenu->SetEntryText(cxFirstFileEntry + k, tBuffer);
        } else {
            rMenu->SetEntryText(cxFirstFileEntry + k, " ");
        }
    }
}

// ---- Clicks ----

void HollowRegentTitle::HandleClick_Main(HollowRegentTitle* pTitle, int pEntry, bool, bool)
{
    if (!pTitle) return;
    switch (pEntry) {
    case 0:
        PlaySound("Menu|Select");
        pTitle->mCurrentMenu = cxMenuNewGame;
        break;
    case 1:
        // The directory is read again on each opening of the load menu, so saves made since the
        // last visit appear.
        pTitle->ScanSavegames();
        pTitle->mCurrentMenu = cxMenuLoadGame;
        PlaySound("Menu|Select");
        break;
    case 2:
        // This reloads the rows from the current settings, so draft values left by an earlier
        // Cancel are dropped.
        pTitle->OpenOptions();
        pTitle->mCurrentMenu = cxMenuOptions;
        PlaySound("Menu|Select");
        break;
    case 3:
        PlaySound("Menu|Select");
        if (MapManager* rMaps = MapManager::Fetch()) rMaps->SetBackToTitle(true);
        if (MapManager::xOnlyOneGame) Global::Shared()->gQuit = true;
        break;
    default:
        break;
    }
}

void HollowRegentTitle::HandleClick_Newgame(HollowRegentTitle* pTitle, int pEntry, bool pRightClick, bool)
{
    if (!pTitle) return;
    switch (pEntry) {
    case cxNewTutorial:
        pTitle->BeginFadeout(Fadeout_Tutorial);
        PlaySound("Menu|Select");
        break;
    case cxNewStart:
        pTitle->BeginFadeout(Fadeout_NewGame);
        PlaySound("Menu|Select");
        break;
    case cxNewStartNoIntro:
        pTitle->BeginFadeout(Fadeout_NewGameNoIntro);
        PlaySound("Menu|Select");
        break;
    case cxNewDifficulty:
        // Adding 2 modulo 3 is one step back without a negative remainder: from 0 a right click
        // goes to 2, and a left click goes to 1.
        pTitle->mDifficulty = pRightClick ? (pTitle->mDifficulty + 2) % 3 : (pTitle->mDifficulty + 1) % 3;
        PlaySound("Menu|Select");
        pTitle->RefreshDifficultyRow();
        break;
    case cxNewStyle:
        pTitle->mCombatStyle = pTitle->mCombatStyle == 0 ? 1 : 0;
        PlaySound("Menu|Select");
        pTitle->RefreshStyleRow();
        break;
    case cxNewBack:
        pTitle->mCurrentMenu = cxMenuMain;
        PlaySound("Menu|Select");
        break;
    default:
        break;
    }
}

void HollowRegentTitle::HandleClick_LoadGame(HollowRegentTitle* pTitle, int pEntry, bool, bool)
{
    if (!pTitle) return;
    if (pEntry == 1) {
        // With 7 saves, page start 0 may advance because 5 is less than 7. From page start 5 the
        // sum is 10, so the click is refused and the page stays.
        if (pTitle->mPageStart + cxFilesPerPage >= pTitle->mSaveCount) {
            PlaySound("Menu|Failed");
            return;
        }
        pTitle->mPageStart += cxFilesPerPage;
        pTitle->PopulateSavegames();
        PlaySound("Menu|Select");
    } else if (pEntry == 2) {
        if (pTitle->mPageStart <= 0) {
            PlaySound("Menu|Failed");
            return;
        }
        pTitle->mPageStart = std::max(0, pTitle->mPageStart - cxFilesPerPage);
        pTitle->PopulateSavegames();
        PlaySound("Menu|Select");
    } else if (pEntry == 3) {
        pTitle->mCurrentMenu = cxMenuMain;
        PlaySound("Menu|Select");
    } else if (pEntry >= cxFirstFileEntry && pEntry < cxFirstFileEntry + cxFilesPerPage) {
        // On page start 5 the second file row gives index 6, the save shown as "File 7".
        const int tIndex = pTitle->mPageStart + pEntry - cxFirstFileEntry;
        // A blank row past the last save is still an entry that can be clicked, so it has to be
        // ignored here.
        if (tIndex >= pTitle->mSaveCount) return;
        // Only the index is kept for Fadeout_LoadGame. It stays valid during the fade because
        // input is not read then, so no click can rescan the list.
        pTitle->mSelectedSave = tIndex;
        pTitle->BeginFadeout(Fadeout_LoadGame);
        PlaySound("Menu|Select");
    }
}

void HollowRegentTitle::HandleClick_Options(HollowRegentTitle* pTitle, int pEntry, bool pRightClick, bool pCtrlHeld)
{
    if (!pTitle) return;
    HRTMenuPack* rMenu = pTitle->GetMenu(cxMenuOptions);
    HRTMenuOptionPack* rRow = rMenu ? rMenu->GetOption(pEntry) : nullptr;
    if (!rRow) return;
    if (pEntry == cxOptMusic || pEntry == cxOptSound) {
        const int tMagnitude = pCtrlHeld ? 1 : 5;
        const int tDelta = pRightClick ? -tMagnitude : tMagnitude;
        // Only the draft in the row changes; the audio manager hears of it in ApplyOptions. The
        // clamp keeps 0 to 100, so 98 plus 5 stops at 100 and 3 minus 5 stops at 0.
        rRow->mValue = std::max(0, std::min(100, rRow->mValue + tDelta));
        PlaySound("Menu|Select");
    } else if (pEntry == cxOptResolution) {
        if (const DisplayManager* rDisplay = DisplayManager::Fetch()) {
            // The row holds the picked mode index, and the display is not asked to change until
            // Apply.
            rRow->mValue = rDisplay->StepDisplayMode(rRow->mValue, pRightClick);
            pTitle->RefreshResolutionText(rRow->mValue);
        }
        PlaySound("Menu|Select");
    } else if (pEntry == cxOptFullscreen) {
        // Unlike volume and resolution, fullscreen is switched by the click itself. That is why
        // CancelOptions has something to undo and ApplyOptions does not mention it.
        if (DisplayManager* rDisplay = DisplayManager::Fetch()) rDisplay->FlipFullscreen();
        if (ControlManager* rControls = ControlManager::Fetch()) rControls->BlankControls();
        PlaySound("Menu|Select");
    } else if (pEntry == cxOptApply) {
        pTitle->mCurrentMenu = cxMenuMain;
        PlaySound("Menu|Select");
        pTitle->ApplyOptions();
    } else if (pEntry == cxOptCancel) {
        pTitle->CancelOptions();
        pTitle->mCurrentMenu = cxMenuMain;
        PlaySound("Menu|Select");
    }
}

void HollowRegentTitle::OpenOptions()
{
    HRTMenuPack* rMenu = GetMenu(cxMenuOptions);
    if (!rMenu) return;
    rMenu->SetOptionValsI(cxOptMusic, VolumeToPercent(AudioManager::xMusicVolume), 0);
    rMenu->SetOptionValsI(cxOptSound, VolumeToPercent(AudioManager::xSoundVolume), 0);
    int tActiveMode = 0;
    const DisplayManager* rDisplay = DisplayManager::Fetch();
    if (rDisplay) rDisplay->GetActiveDisplayMode(tActiveMode);
    rMenu->SetOptionValsI(cxOptResolution, tActiveMode, 0);
    RefreshResolutionText(tActiveMode);
    // Remembers the state on entry, so CancelOptions can tell whether the toggles since then add
    // up to a change. Without a display manager it is false.
    mFullscreenAtOptions = rDisplay && rDisplay->IsFullscreen();
}

void HollowRegentTitle::CancelOptions()
{
    DisplayManager* rDisplay = DisplayManager::Fetch();
    // Two toggles cancel each other out, so the current state is compared with the one on entry
    // and flipped back only if they differ.
    if (!rDisplay || rDisplay->IsFullscreen() == mFullscreenAtOptions) return;
    rDisplay->FlipFullscreen();
    if (ControlManager* rControls = ControlManager::Fetch()) rControls->BlankControls();
}

void HollowRegentTitle::ApplyOptions()
{
    const HRTMenuPack* rMenu = GetMenu(cxMenuOptions);
    if (!rMenu) return;
    // The rows are indexed without a test. HandleClick_Options gets here only after GetOption has
    // found a row in this menu, and AllocateEntries creates all six rows or none.
    const int tMusic = rMenu->mOptions[cxOptMusic].mValue;
    const int tSound = rMenu->mOptions[cxOptSound].mValue;
    if (AudioManager* rAudio = AudioManager::Fetch()) {
        // The rows hold whole percents and the manager takes a fraction, so 35 becomes 0.35. The
        // options below are stored as the whole percent.
        rAudio->ChangeMusicVolumeTo(static_cast<float>(tMusic) / 100.0f);
        rAudio->ChangeSoundVolumeTo(static_cast<float>(tSound) / 100.0f);
    }

    if (DisplayManager* rDisplay = DisplayManager::Fetch()) rDisplay->ApplyPickedMode(rMenu->mOptions[cxOptResolution].mValue);

    OptionsManager* rOptions = OptionsManager::Fetch();
    if (!rOptions) return;
    rOptions->SetOptionI("MusicVolume", tMusic);
    rOptions->SetOptionI("SoundVolume", tSound);
    rOptions->WriteConfigFiles();
}

// ---- Fade-outs ----

void HollowRegentTitle::RunPostExec(const char* pArgument)
{
    LuaManager* rLua = LuaManager::Fetch();
    // If no script path was set, the fade-out ends with nothing being run.
    if (rLua && mPostExecScript) rLua->ExecuteLuaFile(mPostExecScript, 1, "S", pArgument);
}

void HollowRegentTitle::BuildNewGameArgument(const char* pPrefix, char* pBuffer, int pSize) const
{
    static const char* const cxDifficultyWords[3] = { "Normal|", "Hard|", "Easy|" };
    // A difficulty outside 0 to 2 falls back to Normal, so the script still gets a complete
    // argument. Hard in active mode gives "New Game|Hard|Active", and any style but 1 is written
    // as "Wait".
    const char* rDifficulty = (mDifficulty >= 0 && mDifficulty <= 2) ? cxDifficultyWords[mDifficulty] : cxDifficultyWords[0];
    snprintf(pBuffer, static_cast<size_t>(pSize), "%s%s%s", pPrefix, rDifficulty, mCombatStyle == 1 ? "Active" : "Wait");
}

void HollowRegentTitle::Fadeout_Tutorial(HollowRegentTitle* pTitle)
{
    if (pTitle) pTitle->RunPostExec("Tutorial");
}

void HollowRegentTitle::Fadeout_NewGame(HollowRegentTitle* pTitle)
{
    if (!pTitle) return;
    char tBuffer[cxArgumentLen];
    pTitle->BuildNewGameArgument("New Game|", tBuffer, sizeof(tBuffer));
    pTitle->RunPostExec(tBuffer);
}

void HollowRegentTitle::Fadeout_NewGameNoIntro(HollowRegentTitle* pTitle)
{
    if (!pTitle) return;
    char tBuffer[cxArgumentLen];
    pTitle->BuildNewGameArgument("New Game NoTut|", tBuffer, sizeof(tBuffer));
    pTitle->RunPostExec(tBuffer);
}

void HollowRegentTitle::Fadeout_LoadGame(HollowRegentTitle* pTitle)
{
    // The index is checked again before it is used on the list, and without a valid one no script
    // runs.
    if (!pTitle || pTitle->mSelectedSave < 0 || pTitle->mSelectedSave >= pTitle->mSaveCount) return;
    char tBuffer[cxArgumentLen];
    // The name fits: ScanSavegames built this same text for every save and listed only those
    // shorter than the buffer.
    snprintf(tBuffer, sizeof(tBuffer), "Load Game|%s", pTitle->mSaveNames[pTitle->mSelectedSave]);
    pTitle->RunPostExec(tBuffer);
}

// ---- Tick ----

void HollowRegentTitle::Update()
{
    if (mFadeInTimer < cxFadeTicks) mFadeInTimer++;
    for (int i = 0; i < cxMenuCount; i++) {
        HRTMenuPack* rMenu = GetMenu(i);
        if (!rMenu) continue;
        // The open menu slides in while the others slide out, one tick at a time, with each timer
        // held between 0 and cxSlideTicks.
        if (i == mCurrentMenu) rMenu->mSlideTimer = std::min(HRTMenuPack::cxSlideTicks, rMenu->mSlideTimer + 1);
        else rMenu->mSlideTimer = std::max(0, rMenu->mSlideTimer - 1);
    }
    // Stopping at the largest value avoids signed overflow, which would be undefined.
    if (mBackgroundTimer < INT32_MAX) mBackgroundTimer++;

    if (mIsFadingOut) {
        mFadeOutTimer++;
        if (mFadeOutTimer < cxFadeTicks) return;
        // The fade state is cleared before the handler runs, since the title may no longer exist
        // afterwards. A title that does survive goes back to reading input on its next tick.
        mIsFadingOut = false;
        mFadeOutTimer = 0;
        // The handler's script may replace this title: it runs last and nothing
        // of the title is touched after it.
        FadeoutHandler rHandler = rFadeoutHandler;
        rHandler(this);
        return;
    }
    UpdateInput();
}

float HollowRegentTitle::GetEntryRight(const HRTMenuPack* pMenu, int pEntry) const
{
    const HRTMenuOptionPack* rRow = pMenu ? pMenu->GetOption(pEntry) : nullptr;
    // The hit area starts at x 65, so a right edge of 0 means the entry can never be hit.
    if (!rRow || !mImages.rLargeFont) return 0.0f;
    // A row with a value column can be hit over its whole width, not just over its text.
    if (rRow->mType != HRTMenuOptionPack::cxTypeNone) return 630.0f;
    // 65 is the left edge that UpdateInput tests against; the two must change together.
    return 65.0f + static_cast<float>(mImages.rLargeFont->GetTextWidth(pMenu->GetEntryText(pEntry)));
}

void HollowRegentTitle::UpdateInput()
{
    HRTMenuPack* rMenu = GetMenu(mCurrentMenu);
    // A menu takes no input until it has slid in far enough, so the click that opened it cannot
    // also hit one of its entries.
    if (!rMenu || rMenu->mSlideTimer < cxInputSlide) return;
    // Entries are measured in the large font: without it nothing can be hit.
    if (!mImages.rLargeFont) return;
    const ControlManager* rControls = ControlManager::Fetch();
    if (!rControls) return;

    const bool tLeftPress = rControls->IsFirstPress("MouseLft");
    const bool tRightPress = rControls->IsFirstPress("MouseRgt");
    const bool tCtrl = rControls->IsDown("Ctrl");
    // The old highlight is saved before it is cleared, because the sound at the end plays only
    // when the entry under the mouse has changed.
    const int tPrevious = mHighlight;
    if (!tLeftPress) mHighlight = -1;

    float tX = 0.0f;
    float tY = 0.0f;
    float tWheel = 0.0f;
    rControls->GetMouseCoordsF(tX, tY, tWheel);
    int tHit = -1;
    for (int k = 0; k < rMenu->mEntryCount && tHit == -1; k++) {
        // Entry 0 covers y 140.5 to 179.5 and entry 1 covers 180.5 to 219.5. The bands do not
        // touch, so a position of 180 hits nothing.
        const float tTop = 140.5f + 40.0f * static_cast<float>(k);
        const float tBot = 179.5f + 40.0f * static_cast<float>(k);
        if (tX >= 65.0f && tX <= GetEntryRight(rMenu, k) && tY >= tTop && tY <= tBot) tHit = k;
    }
    if (tHit == -1) return;

    // When both buttons are pressed in the same tick, the click counts as a left click, because
    // the handler's right-click argument is simply the absence of a left press.
    if (tLeftPress || tRightPress) {
        mHighlight = tHit;
        // The handler may start a fade-out; nothing it does frees the title.
        if (rMenu->rClickHandler) rMenu->rClickHandler(this, tHit, !tLeftPress, tCtrl);
        return;
    }
    mHighlight = tHit;
    if (tHit != tPrevious) PlaySound("Menu|ChangeHighlight");
}
