// Field activation: what reacts when the leader activates a point. Doors, chests,
// examinable areas, characters, switches, save points and chargers answer in that
// order; scripts they run may change the lists or replace the level, so every walk
// goes by slot and stops once the level is no longer the active one.
#include "adventure/field/AdventureLevel.h"

#include "adventure/field/AdventureLight.h"
#include "adventure/field/DoorPackage.h"
#include "adventure/field/ExaminePackage.h"
#include "adventure/field/SavePointPackage.h"
#include "adventure/field/TilemapActor.h"
#include "adventure/inventory/AdventureInventory.h"
#include "adventure/menu/AdventureMenu.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/SysVar.h"
#include "core/data/DataLibrary.h"
#include "core/math/ThreeDimensionReal.h"
#include "core/script/LuaManager.h"
#include "menus/dialogue/WorldDialogue.h"
#include "present/audio/AudioManager.h"
#include "world/entities/EntityManager.h"
#include "world/maps/MapManager.h"
#include "world/tilemaps/TileLayer.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <strings.h>

namespace {

// Truncates toward zero, so a coordinate less than one tile left of or above zero also lands in
// tile 0. Two things answer each other when their tile numbers match, however far apart they are
// inside that tile.
int TileOf(float pPixel)
{
    return static_cast<int>(pPixel / TileLayer::cxSizePerTile);
}

void PlayWorldSound(const char* pName)
{
    if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound(pName);
}

// The script gets one string argument. With no Lua manager or a null path nothing runs and the
// caller isn't told, so callers set their own result.
void RunWithText(const char* pPath, const char* pText)
{
    LuaManager* rLua = LuaManager::Fetch();
    if (rLua && pPath) rLua->ExecuteLuaFile(pPath, 1, "S", pText);
}

// Summed wide: a script may place a box whose far edge lies past the int range.
bool InRect(int pX, int pY, int pLft, int pTop, int pW, int pH)
{
    // The far edge is exclusive: a box at 32 with width 16 holds 32 to 47. A box of zero width or
    // height holds no point.
    return pX >= pLft && pY >= pTop && pX <= static_cast<int64_t>(pLft) + pW - 1 &&
           pY <= static_cast<int64_t>(pTop) + pH - 1;
}

} // namespace

// Also false when there is no map manager. ActivateAt asks this after running a script and before
// it touches the lists again.
bool AdventureLevel::IsStillActive() const
{
    MapManager* rMaps = MapManager::Fetch();
    return rMaps && rMaps->GetActiveLevel() == this;
}

namespace {

// A fire lit for the first time casts its light when the level is lit by lights.
void LightSavePointOf(AdventureLevel& pLevel, SavePointPackage* pSave, bool pLightingActive)
{
    if (pLightingActive && !pSave->mIsLit) {
        auto* nLight = new AdventureLight();
        nLight->SetName("SaveLight");
        nLight->SetPosition(static_cast<float>(pSave->mX) + 8.0f, static_cast<float>(pSave->mY) + 8.0f);
        nLight->SetRadial(32000.0f);
        pLevel.RegisterLight(nLight);
    }
    // Set even when no light was made, so a point first lit while lighting is off gets no light
    // from a later call.
    pSave->mIsLit = true;
}

} // namespace

// Returns whether something reacted. Doors, chests and areas all get their turn and may react
// together; a reaction from them keeps the activation from the characters and everything after.
// Switches, save points and chargers again add up among themselves.
bool AdventureLevel::ActivateAt(int pX, int pY)
{
    bool tReacted = false;
    const int tCol = TileOf(static_cast<float>(pX));
    const int tRow = TileOf(static_cast<float>(pY));
    // The leader is looked up again after scripts have run: they may remove it.
    TilemapActor* rLeader = LocatePlayerActor();

    // Doors.
    for (int i = 0; i < mDoorList->GetListSize(); i++) {
        auto* rDoor = static_cast<DoorPackage*>(mDoorList->GetElementBySlot(i));
        if (!rDoor) continue;
        const int tDoorCol = TileOf(static_cast<float>(rDoor->mX));
        // A wide door also answers for the tile to its right: with its left edge in column 10, it
        // takes columns 10 and 11.
        const bool tAtDoor = tRow == TileOf(static_cast<float>(rDoor->mY)) &&
                             (tCol == tDoorCol || (rDoor->mIsWide && tCol == tDoorCol + 1));
        if (!tAtDoor) continue;
        const char* tSound = rDoor->mIsAutomatic ? "World|AutoDoorOpen" : "World|FlipSwitch";
        // A door with both a destination and an exit name moves the party instead of opening, so
        // neither its opened flag nor its examine script is consulted.
        if (rDoor->mLevelTransition && rDoor->mLevelTransitionExit) {
            const int tFacing = rLeader ? rLeader->GetFacing() : 0;
            // A leader facing 2 or 6 is refused without counting as a reaction, so the point can
            // still reach what comes later. With no leader the transition goes ahead.
            if (!rLeader || (tFacing != 2 && tFacing != 6)) {
                tReacted = true;
                SetTransitionDestination(rDoor->mLevelTransition, rDoor->mLevelTransitionExit);
                PlayWorldSound(tSound);
            }
            continue;
        }
        if (rDoor->mIsOpened) continue;
        // A script-locked door stays shut here, but its examine script below still runs. An
        // unlocked door with a script does both in one activation.
        if (!rDoor->mIsScriptLocked) {
            tReacted = true;
            rDoor->mIsOpened = true;
            // Uses the slot that CompileAfterParse stored and named the edges by, not i, which
            // shifts once an earlier door is removed.
            SetDoorLinesActive(rDoor->mLineSlot, false);
            PlayWorldSound(tSound);
        }
        if (rDoor->mExamineScript) {
            tReacted = true;
            // Copied because the script may remove the door, and its text with it, while still
            // reading the argument.
            const std::string tText = rDoor->mExamineScript;
            RunWithText(mExaminationScript, tText.c_str());
            if (!IsStillActive()) return tReacted;
        }
    }

    // Chests.
    for (int i = 0; i < mChestList->GetListSize(); i++) {
        auto* rChest = static_cast<DoorPackage*>(mChestList->GetElementBySlot(i));
        if (!rChest || rChest->mIsOpened) continue;
        if (TileOf(static_cast<float>(rChest->mX)) != tCol || TileOf(static_cast<float>(rChest->mY)) != tRow) continue;
        // Everything needed later is copied before the first script runs, including whether
        // contents and examine text were present, since an empty copy can't tell null from an
        // empty string.
        const std::string tChestName = mChestList->GetNameOfElementBySlot(i) ? mChestList->GetNameOfElementBySlot(i) : "";
        const std::string tContents = rChest->mContents ? rChest->mContents : "";
        const bool tHasContents = rChest->mContents != nullptr;
        const bool tHasExamine = rChest->mExamineScript != nullptr;
        const std::string tExamine = tHasExamine ? rChest->mExamineScript : "";
        const float tChestX = static_cast<float>(rChest->mX);
        const float tChestY = static_cast<float>(rChest->mY);
        if (!rChest->mIsScriptLocked) {
            tReacted = true;
            rChest->mIsOpened = true;
            RecordChestOpened(tChestName.c_str());
            PlayWorldSound("World|FlipSwitch");
        }
        // The record may be gone after the first script; only copies are used from here.
        if (tHasContents) {
            // The prefix matches in any letter case, and its nine characters are cut off:
            // "CATALYST|Abc" hands "Abc" to the handler.
            if (!strncasecmp(tContents.c_str(), "CATALYST|", 9)) {
                // Stored before the handler runs, so the position is already this chest's while
                // the script works.
                mLastChestX = tChestX;
                mLastChestY = tChestY;
                RunWithText(xCatalystHandlerPath, tContents.c_str() + 9);
            } else {
                RunWithText(xItemListPath, tContents.c_str());
                // A stackable find joins the party's stack of its kind, as a loaded save shows it.
                if (AdventureInventory* rInventory = AdventureInventory::Fetch()) rInventory->StackItems();
                // The plain message is for chests without an examine script of their own. Contents
                // of "Potion" show as "Received Potion."
                if (!tHasExamine && IsStillActive()) {
                    if (WorldDialogue* rDialogue = WorldDialogue::Fetch()) {
                        rDialogue->Show();
                        rDialogue->SetMajorSequence(false);
                        rDialogue->AppendString(("Received " + tContents + ".").c_str());
                        rDialogue->SetSilenceFlag(true);
                    }
                }
            }
            if (!IsStillActive()) return tReacted;
        }
        if (tHasExamine) {
            tReacted = true;
            RunWithText(mExaminationScript, tExamine.c_str());
            if (!IsStillActive()) return tReacted;
        }
    }

    // Examinable areas.
    if (mExaminationScript) {
        for (int i = 0; i < mExaminableList->GetListSize(); i++) {
            auto* rArea = static_cast<ExaminePackage*>(mExaminableList->GetElementBySlot(i));
            if (!rArea || !InRect(pX, pY, rArea->mX, rArea->mY, rArea->mW, rArea->mH)) continue;
            // Looked up for each area, because the script of the area before may have removed the
            // leader.
            rLeader = LocatePlayerActor();
            const float tAreaBottom = static_cast<float>(static_cast<int64_t>(rArea->mY) + rArea->mH);
            // Such an area answers when the leader is level with its bottom edge or below: for y
            // 64 and height 16, from 80 on. Without a leader it doesn't answer.
            if (rArea->mIsNotNorth && (!rLeader || rLeader->GetWorldY() < tAreaBottom)) continue;
            tReacted = true;
            if (rArea->mIsTransition) {
                // The word "Null", in any letter case, stands for a silent transition.
                if (strcasecmp(rArea->mTransitionSound, "Null")) PlayWorldSound(rArea->mTransitionSound);
                SetTransitionDestination(rArea->mTransitionRoom, "PlayerStart");
                SetTransitionPostExec(rArea->mTransitionLocation);
            } else {
                // The shared examination script is told what was examined by the entry's name,
                // copied so that it outlives a change to the list. An unnamed entry passes an
                // empty string.
                const std::string tName = mExaminableList->GetNameOfElementBySlot(i) ? mExaminableList->GetNameOfElementBySlot(i) : "";
                RunWithText(mExaminationScript, tName.c_str());
                if (!IsStillActive()) return tReacted;
            }
        }
    }
    if (tReacted) return true;

    // Characters: the first that takes the activation ends the walk, so a script
    // that changes the registry never meets a stale entry.
    if (EntityManager* rEntities = EntityManager::Fetch()) {
        for (BirchLinkedListEntry* rEntry = rEntities->GetEntityList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            auto* rEntity = static_cast<RootEntity*>(rEntry->rData);
            if (rEntity && rEntity->IsOfType(TilemapActor::cxTypeCode) &&
                static_cast<TilemapActor*>(rEntity)->HandleActivation(pX, pY)) {
                return true;
            }
        }
    }
    // Reached when no character took the activation, so there is no reaction to report if the
    // level has been replaced.
    if (!IsStillActive()) return false;

    // Switches, only from below.
    rLeader = LocatePlayerActor();
    // Without a leader this height lies far above the map, so the test below turns the switches
    // away.
    const int tLeaderY = rLeader ? TruncateToPixel(rLeader->GetWorldY()) : -10000;
    for (int i = 0; i < mSwitchList->GetListSize(); i++) {
        auto* rSwitch = static_cast<DoorPackage*>(mSwitchList->GetElementBySlot(i));
        if (!rSwitch) continue;
        if (TileOf(static_cast<float>(rSwitch->mX)) != tCol || TileOf(static_cast<float>(rSwitch->mY)) != tRow) continue;
        // The leader must stand at least one tile height below the switch's top edge.
        if (static_cast<float>(tLeaderY) < static_cast<float>(rSwitch->mY) + TileLayer::cxSizePerTile) continue;
        xIsSwitchUp = rSwitch->mIsOpened;
        // Cleared before each switch, so that a true left by an earlier run isn't counted. A
        // script that leaves it false is no reaction, and the save points and chargers below are
        // tried either way.
        xExaminationDidSomething = false;
        const std::string tName = mSwitchList->GetNameOfElementBySlot(i) ? mSwitchList->GetNameOfElementBySlot(i) : "";
        RunWithText(mExaminationScript, tName.c_str());
        if (xExaminationDidSomething) tReacted = true;
        if (!IsStillActive()) return tReacted;
    }

    // Save points: the first one at the tile.
    for (BirchLinkedListEntry* rEntry = mSavePointList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        auto* rSave = static_cast<SavePointPackage*>(rEntry->rData);
        if (!rSave || TileOf(static_cast<float>(rSave->mX)) != tCol || TileOf(static_cast<float>(rSave->mY)) != tRow) continue;
        LightSavePointOf(*this, rSave, mIsLightingActive);
        ResetString(xLastSavePoint, GetName());
        if (mAdventureMenu) {
            mAdventureMenu->Show();
            mAdventureMenu->SetSaveMode(true);
            // Set from the record at each opening, so the mode of a point used earlier doesn't
            // linger.
            mAdventureMenu->SetBenchMode(rSave->mIsBench);
        }
        // Counts as a reaction even when there is no menu to show.
        tReacted = true;
        break;
    }

    // Chargers refill the player light.
    if (mHasPlayerLight) {
        // Chargers are matched by pixel box, not by tile. Overlapping ones do no harm, since each
        // sets the same full power.
        for (BirchLinkedListEntry* rEntry = mChargerList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            auto* rCharger = static_cast<ExaminePackage*>(rEntry->rData);
            if (!rCharger || !InRect(pX, pY, rCharger->mX, rCharger->mY, rCharger->mW, rCharger->mH)) continue;
            tReacted = true;
            mPlayerLightOn = true;
            mPlayerLightPower = mPlayerLightPowerMax;
        }
    }
    return tReacted;
}

// The entry's presence is the record; its value stays 0. Chests of "RandomLevel" leave none.
void AdventureLevel::RecordChestOpened(const char* pChestName)
{
    const char* rLevelName = GetName();
    if (!pChestName || !rLevelName || !strcasecmp(rLevelName, "RandomLevel")) return;
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary) return;
    DataLibrary::QuietScope tQuiet(rLibrary);
    char* tPath = InitializeString("Root/Variables/Chests/%s/%s", rLevelName, pChestName);
    // An entry that already exists is left as it is, so opening the same chest again doesn't
    // replace it.
    if (tPath && rLibrary->GetHeading(tPath) && !rLibrary->DoesEntryExist(tPath)) {
        if (SysVar* nVar = SysVar::Create()) {
            nVar->mNumeric = 0.0f;
            nVar->mIsSaved = true;
            // A refused registration leaves the variable with this method, which must delete it.
            if (!rLibrary->RegisterPointer(tPath, nVar, DataLibrary::DeleteSysVar)) SysVar::DeleteThis(nVar);
        }
    }
    free(tPath);
}

// Compares squared distances, which order the same as real ones without a root: offsets 3 and 4
// give 25. Does nothing without a leader or a save point.
void AdventureLevel::LightNearestSavePoint()
{
    TilemapActor* rLeader = LocatePlayerActor();
    if (!rLeader) return;
    SavePointPackage* rNearest = nullptr;
    float tNearest = 0.0f;
    for (BirchLinkedListEntry* rEntry = mSavePointList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        auto* rSave = static_cast<SavePointPackage*>(rEntry->rData);
        if (!rSave) continue;
        const float tDX = static_cast<float>(rSave->mX) + 8.0f - rLeader->GetWorldX();
        const float tDY = static_cast<float>(rSave->mY) + 8.0f - rLeader->GetWorldY();
        const float tDistance = tDX * tDX + tDY * tDY;
        // The first point is taken whatever its distance, as tNearest means nothing until then. On
        // a tie the earlier one in the list stays.
        if (rNearest && tDistance >= tNearest) continue;
        rNearest = rSave;
        tNearest = tDistance;
    }
    // If the nearest point is already lit, nothing changes; the next nearest isn't tried.
    if (rNearest) LightSavePointOf(*this, rNearest, mIsLightingActive);
}
