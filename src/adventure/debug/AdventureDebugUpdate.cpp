// The debug menu's logic tick: the shared cursor step, then the open page's own step.
#include "adventure/debug/AdventureDebug.h"

#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/inventory/AdventureInventory.h"
#include "adventure/debug/BuildPackage.h"
#include "adventure/debug/ScriptHunter.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "menus/dialogue/DialogueTopic.h"
#include "menus/dialogue/WorldDialogue.h"
#include "present/audio/AudioManager.h"
#include "present/input/ControlManager.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Longest script path UpdateForms builds, in characters. Its buffer is one byte larger for the
// terminator, and snprintf cuts whatever would not fit.
constexpr int cxFormPathLen = 255;

// One record of the warp back stack.
struct WarpBackRecord
{
    int mCursor;
    BirchLinkedList* rList;
};

void PlaySound(const char* pName)
{
    if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound(pName);
}

// Without a control manager this reports no press, so the page steps need no null check of their
// own.
bool FirstPress(const char* pName)
{
    ControlManager* rControls = ControlManager::Fetch();
    return rControls && rControls->IsFirstPress(pName);
}

bool IsBackPressed()
{
    return FirstPress("Cancel") || FirstPress("Escape");
}

// The scroll offset that keeps the cursor on the window's lead row.
int ScrollFor(int pCursor, int pCount)
{
    // Suppose a lead of 3 and a window of 10 rows. In a list of 20, cursor 8 gives offset 5, while
    // cursor 18 gives 15, which is capped at 10 so the window ends on the last row. A list of 5
    // caps at -5, which is why the clamp to 0 has to come last.
    int tOffset = pCursor - AdventureDebug::cxScrollLead;
    if (tOffset > pCount - AdventureDebug::cxScrollRows) tOffset = pCount - AdventureDebug::cxScrollRows;
    if (tOffset < 0) tOffset = 0;
    return tOffset;
}

} // namespace

// A hidden menu reads no input. The cursor moves before the page step runs, so Down and Activate
// pressed in one tick act on the row just reached. A page opened by that step gets its own first
// step on the next tick.
void AdventureDebug::Update()
{
    if (!mIsVisible) return;
    StandardCursorUpdate();
    switch (mPage) {
    case cxPageMain: UpdateMain(); break;
    case cxPageWarp: UpdateWarp(); break;
    case cxPageScenes: UpdateScenes(); break;
    case cxPageScriptVars:
        if (IsBackPressed()) GoBack(2);
        break;
    case cxPageEnemies: UpdateEnemies(); break;
    case cxPageParty: UpdateParty(); break;
    case cxPageForms: UpdateForms(); break;
    case cxPageTopics: UpdateTopics(); break;
    case cxPageScriptHunter: UpdateScriptHunter(); break;
    case cxPageBuilds: UpdateBuilds(); break;
    default: break;
    }
}

void AdventureDebug::StandardCursorUpdate()
{
    ControlManager* rControls = ControlManager::Fetch();
    if (!rControls) return;
    const int tOldCursor = mCursor;
    // Holding Ctrl moves ten rows at a time; the clamps below shorten a jump past either end, so
    // from row 3 Up lands on 0.
    const int tStep = rControls->IsDown("Ctrl") ? 10 : 1;
    if (rControls->IsFirstPress("Up")) {
        mCursor -= tStep;
        if (mCursor < 0) mCursor = 0;
    }
    if (rControls->IsFirstPress("Down")) {
        mCursor += tStep;
        if (mCursor > mEntryCount - 1) mCursor = mEntryCount - 1;
        // An empty page has an entry count of 0, so the clamp above leaves -1. This puts the
        // cursor back on 0, which is then not a valid row, and pages that index an array check
        // their count for that reason.
        if (mCursor < 0) mCursor = 0;
    }
    // The offsets are worked out on each tick, not only after a move, so they also follow a cursor
    // or count changed elsewhere.
    if (mPage == cxPageScriptVars) mVariableOffset = ScrollFor(mCursor, mVariableCount);
    if (mPage == cxPageTopics) mTopicOffset = ScrollFor(mCursor, mTopicCount);
    // Comparing with the old position keeps a press against either end silent.
    if (mCursor != tOldCursor) PlaySound("Menu|ChangeHighlight");
}

// The argument is the main menu row that opened the page, so it must match that page's case number
// in UpdateMain. The cursor is set after SetToMain so that nothing done there can override it.
void AdventureDebug::GoBack(int pMainCursor)
{
    SetToMain();
    mCursor = pMainCursor;
    PlaySound("Menu|ChangeHighlight");
}

void AdventureDebug::UpdateMain()
{
    if (FirstPress("Activate")) {
        switch (mCursor) {
        case 0: SetToWarp(); break;
        case 1: SetToScenes(); break;
        case 2: SetToScriptVars(); break;
        case 3: SetToEnemies(); break;
        case 4: SetToParty(); break;
        case 5: SetToForms(); break;
        case 6: SetToTopics(); break;
        // This row opens no page. It hands the level a fade between opaque and fully transparent
        // black, and the menu stays open.
        case 7:
            if (AdventureLevel* rLevel = AdventureLevel::Fetch()) {
                rLevel->ActivateScriptFade(1, KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, 1.0f), KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, 0.0f), 0,
                                           false);
            }
            break;
        case 8: SetToScriptHunter(); break;
        case 9: SetToBuilds(); break;
        case 10:
            Hide();
            PlaySound("Menu|ChangeHighlight");
            // Returns here so that the select sound below is not played on top of the closing one.
            return;
        default: break;
        }
        PlaySound("Menu|Select");
        return;
    }
    if (IsBackPressed()) {
        Hide();
        PlaySound("Menu|ChangeHighlight");
    }
}

void AdventureDebug::UpdateWarp()
{
    if (FirstPress("Activate")) {
        PlaySound("Menu|ChangeHighlight");
        AdventureLevel* rLevel = AdventureLevel::Fetch();
        if (!rLevel || mCursor < 0 || mCursor >= xWarpDestinationsTotal) return;
        WarpListing* rNode = static_cast<WarpListing*>(rCurrentWarpList->GetElementBySlot(mCursor));
        if (!rNode) {
            Hide();
            return;
        }
        // An entry with children is a submenu, not a destination. The current row and list are
        // pushed at the head of the back stack, so the latest level is the first restored:
        // entering from row 4 and then from row 2 returns to row 2 first. The record only points
        // at the list and does not own it.
        if (rNode->mChildren) {
            WarpBackRecord* nRecord = static_cast<WarpBackRecord*>(malloc(sizeof(WarpBackRecord)));
            // Nothing has changed yet at this point, so a failed allocation leaves the page on its
            // current list.
            if (!nRecord) return;
            nRecord->mCursor = mCursor;
            nRecord->rList = rCurrentWarpList;
            mWarpBackStack->AddElementAsHead("X", nRecord);
            mCursor = 0;
            rCurrentWarpList = rNode->mChildren;
            // The entry count must change along with the list, because StandardCursorUpdate limits
            // the cursor by it.
            mEntryCount = rCurrentWarpList->GetListSize();
            return;
        }
        Hide();
        rLevel->Debug_TransitionTo(rNode->mName);
        return;
    }
    if (!IsBackPressed()) return;
    WarpBackRecord* rRecord = static_cast<WarpBackRecord*>(mWarpBackStack->GetHead());
    // An empty stack means the top list is showing, so back leaves the page.
    if (!rRecord) {
        GoBack(0);
        return;
    }
    // The record is read in full before DeleteHead takes it off the stack, since it may not
    // outlive that call.
    mCursor = rRecord->mCursor;
    rCurrentWarpList = rRecord->rList;
    mEntryCount = rCurrentWarpList->GetListSize();
    mWarpBackStack->DeleteHead();
    PlaySound("Menu|ChangeHighlight");
}

void AdventureDebug::UpdateScenes()
{
    if (FirstPress("Activate")) {
        AdventureLevel* rLevel = AdventureLevel::Fetch();
        if (!rLevel || mCursor < 0 || mCursor >= xScenesTotal) return;
        Hide();
        rLevel->Debug_FireCutscene(xSceneListing[mCursor]);
        return;
    }
    if (IsBackPressed()) GoBack(1);
}

void AdventureDebug::UpdateEnemies()
{
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    // This check comes before any input is read: with no level the page drops back to the main
    // menu by itself, without a sound.
    if (!rLevel) {
        SetToMain();
        return;
    }
    if (FirstPress("Activate")) {
        switch (mCursor) {
        case 0: rLevel->Debug_WipeFieldEnemies(); break;
        case 1: rLevel->Debug_RespawnFieldEnemies(); break;
        case 2: xCamouflageMode = !xCamouflageMode; break;
        default: GoBack(3); return;
        }
        PlaySound("Menu|Levelup");
        return;
    }
    if (IsBackPressed()) GoBack(3);
}

void AdventureDebug::UpdateParty()
{
    if (FirstPress("Activate")) {
        static const int cxAwards[] = { 200, 2000, 20000 };
        AdventureCombatUI* rCombat = AdventureCombatUI::Fetch();
        AdventureInventory* rInventory = AdventureInventory::Fetch();
        switch (mCursor) {
        case 0:
            if (rCombat) rCombat->Debug_RestoreParty();
            break;
        case 1:
        case 2:
        case 3:
            // Rows 1 to 3 map to indices 0 to 2, so row 3 awards 20000. The case labels keep the
            // index in range.
            if (rCombat) rCombat->Debug_AwardEXP(cxAwards[mCursor - 1]);
            break;
        case 4:
            if (rInventory) rInventory->Debug_AwardPlatina();
            break;
        case 5:
            if (rInventory) rInventory->Debug_AwardCrafting();
            break;
        default: GoBack(4); return;
        }
        PlaySound("Menu|Levelup");
        return;
    }
    if (IsBackPressed()) GoBack(4);
}

void AdventureDebug::UpdateForms()
{
    if (FirstPress("Activate")) {
        if (xFormsTotal < 1 || mCursor < 0 || mCursor >= xFormsTotal) return;
        char tPath[cxFormPathLen + 1];
        snprintf(tPath, sizeof(tPath), "%s/FormHandlers/%s.lua", DataLibrary::GetGamePath("Root/Paths/System/Startup/sAdventurePath"),
                 xFormListing[mCursor]);
        if (LuaManager* rLua = LuaManager::Fetch()) rLua->ExecuteLuaFile(tPath);
        Hide();
        PlaySound("Menu|Select");
        return;
    }
    if (IsBackPressed()) GoBack(5);
}

void AdventureDebug::UpdateTopics()
{
    const bool tLeft = FirstPress("Left");
    const bool tRight = FirstPress("Right");
    // The cursor rests on 0 even when there are no topics, so the count check protects the level
    // array.
    if ((tLeft || tRight) && mCursor >= 0 && mCursor < mTopicCount) {
        // The lowest level is -1: Left takes 0 to -1 and then stops. Right has no upper limit
        // here.
        if (tLeft && mTopicLevels[mCursor] >= 0) mTopicLevels[mCursor]--;
        if (tRight) mTopicLevels[mCursor]++;
        WorldDialogue* rDialogue = WorldDialogue::Fetch();
        BirchLinkedList* rTopics = rDialogue ? rDialogue->GetTopicList() : nullptr;
        DialogueTopic* rTopic = rTopics ? static_cast<DialogueTopic*>(rTopics->GetElementBySlot(mCursor)) : nullptr;
        // The menu's own level array is changed first and then copied to the topic in the same
        // slot, so both lists must keep the same order. With no such topic, only the menu's array
        // changes.
        if (rTopic) rTopic->SetLevel(mTopicLevels[mCursor]);
        PlaySound("Menu|ChangeHighlight");
    }
    if (IsBackPressed()) GoBack(6);
}

void AdventureDebug::UpdateScriptHunter()
{
    if (FirstPress("Activate")) {
        PlaySound("Menu|ChangeHighlight");
        const char* rFolder = static_cast<const char*>(FetchScriptHunterPaths()->GetElementBySlot(mCursor));
        if (!rFolder) return;
        ScriptHunter tHunter;
        tHunter.SetTargetDirectory(rFolder);
        tHunter.Execute();
        return;
    }
    if (IsBackPressed()) GoBack(8);
}

void AdventureDebug::UpdateBuilds()
{
    if (FirstPress("Activate")) {
        // Rows 0 and 1 are settings that apply to later runs. Packages start at row 2, hence the
        // subtraction below: row 2 is slot 0 of the build list.
        if (mCursor == 0) {
            mEmulateBuilds = !mEmulateBuilds;
            PlaySound("Menu|ChangeHighlight");
            return;
        }
        if (mCursor == 1) {
            // Cycles through 0, 1, 2 and back to 0.
            mOutputMode = (mOutputMode + 1) % 3;
            PlaySound("Menu|ChangeHighlight");
            return;
        }
        BuildPackage* rPackage = static_cast<BuildPackage*>(BuildPackage::FetchBuildList()->GetElementBySlot(mCursor - 2));
        if (!rPackage) {
            PlaySound("Menu|Failed");
            return;
        }
        // Emulating with null output does nothing, since ExecuteCommand returns at once when it
        // may neither run nor write. The remaining mode writes a file in the current folder,
        // replacing the one from the previous run.
        if (mOutputMode == cxOutputNull) rPackage->Execute(mEmulateBuilds, nullptr);
        else if (mOutputMode == cxOutputConsole) rPackage->Execute(mEmulateBuilds, stderr);
        else rPackage->ExecuteToPath(mEmulateBuilds, "Build Output.txt");
        // Execute returns no result, so this sound marks the end of the run; commands that were
        // refused or failed are reported through DebugManager.
        PlaySound("Menu|Save");
        return;
    }
    if (IsBackPressed()) GoBack(9);
}
