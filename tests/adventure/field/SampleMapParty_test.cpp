// The sample map's party as a player meets it: the map's constructor builds the level,
// Zev leading Radavidovi (the party's two fighters, no one else) and a sage on a map position; arrow keys pushed through
// SDL's queue walk the party, and the activate key on the sage shows its line; the
// party walks down into the cave, and a game saved there loads back there.
#include "adventure/NewGameGuard.h"
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"
#include "adventure/inventory/AdventureInventory.h"
#include "adventure/inventory/AdventureItem.h"
#include "boot/GameGear.h"
#include "core/base/Common.h"
#include "core/base/BirchAutoBuffer.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/MemoryManager.h"
#include "core/files/VirtualFile.h"
#include "core/saves/SaveManager.h"
#include "menus/dialogue/WorldDialogue.h"
#include "present/input/ControlManager.h"
#include "support/DeletionQueueGuard.h"
#include "support/SampleMapFixture.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "world/entities/EntityManager.h"
#include "world/maps/MapManager.h"
#include "world/tilemaps/TileLayer.h"

#include <SDL.h>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

using SampleMapParty = ktest::SampleMapTest;

TEST_F(SampleMapParty, ArrowKeysWalkThePartyAndTheSageTalks)
{
    {
        ktest::StderrCapture tCapture;
        mLua->ExecuteLuaFile("Data/Maps/Meadow/Constructor.lua");
        const std::string tPrinted = tCapture.Stop();
        EXPECT_EQ(tPrinted.find("Failed"), std::string::npos) << tPrinted;
    }
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    TilemapActor* rZev = Actor("Zev");
    TilemapActor* rRadavidovi = Actor("Radavidovi");
    TilemapActor* rSage = Actor("Sage");
    ASSERT_TRUE(rZev && rRadavidovi && rSage);
    EXPECT_EQ(rLevel->LocatePlayerActor(), rZev);
    EXPECT_EQ(rLevel->LocateFollowingActor(0), rRadavidovi);
    EXPECT_EQ(rLevel->LocateFollowingActor(1), nullptr);
    EXPECT_FLOAT_EQ(rZev->GetWorldX(), 36.0f);
    // Twelve walking steps of 1.25 pixels behind the leader, who faces east.
    EXPECT_FLOAT_EQ(rRadavidovi->GetWorldX(), 21.0f);
    // The sage stands on its position's tile and blocks the way.
    EXPECT_FLOAT_EQ(rSage->GetWorldX(), 84.0f);
    EXPECT_FLOAT_EQ(rSage->GetWorldY(), 72.0f);
    EXPECT_TRUE(rSage->GetCollisionFlag());

    // East along the path: the follower trails behind.
    Key(true, SDL_SCANCODE_RIGHT);
    Ticks(40);
    Key(false, SDL_SCANCODE_RIGHT);
    EXPECT_GT(rZev->GetWorldX(), 80.0f);
    EXPECT_FLOAT_EQ(rZev->GetWorldY(), 56.0f);
    EXPECT_LT(rRadavidovi->GetWorldX(), rZev->GetWorldX());
    EXPECT_GT(rRadavidovi->GetWorldX(), 36.0f);
    EXPECT_EQ(rRadavidovi->GetFacing(), 2);

    // North over the grass to the map's top wall: the foot of its face, half a cell below
    // the wall, stops the leader.
    Key(true, SDL_SCANCODE_UP);
    Ticks(40);
    Key(false, SDL_SCANCODE_UP);
    EXPECT_FLOAT_EQ(rZev->GetWorldY(), 24.0f);

    // Standing over the sage and facing it, the activate key shows its line.
    rZev->SetPositionByPixel(84.0f, 56.0f);
    Key(true, SDL_SCANCODE_DOWN);
    Ticks(1);
    Key(false, SDL_SCANCODE_DOWN);
    EXPECT_EQ(rZev->GetFacing(), 4);
    EXPECT_FLOAT_EQ(rZev->GetWorldY(), 56.0f) << "the sage's flagstone blocks the way south";
    ASSERT_FALSE(WorldDialogue::Fetch()->IsVisible());
    Key(true, SDL_SCANCODE_Z);
    Ticks(1);
    Key(false, SDL_SCANCODE_Z);
    EXPECT_TRUE(WorldDialogue::Fetch()->IsVisible());
}

TEST_F(SampleMapParty, ThePartyWalksDownToTheCaveAndItsMapIsSavedThere)
{
    {
        ktest::StderrCapture tCapture;
        mLua->ExecuteLuaFile("Data/Maps/Meadow/Constructor.lua");
        tCapture.Stop();
    }
    TilemapActor* rZev = Actor("Zev");
    TilemapActor* rRadavidovi = Actor("Radavidovi");
    ASSERT_TRUE(rZev && rRadavidovi);
    AdventureLevel* rMeadow = AdventureLevel::Fetch();
    ASSERT_NE(rMeadow, nullptr);

    // East along the path to the gap in the south wall, then down into the exit.
    Key(true, SDL_SCANCODE_RIGHT);
    for (int i = 0; i < 300 && rZev->GetWorldX() < 146.0f; i++) Ticks(1);
    Key(false, SDL_SCANCODE_RIGHT);
    ASSERT_GE(rZev->GetWorldX(), 146.0f);
    ASSERT_LE(rZev->GetWorldX(), 152.0f);
    Key(true, SDL_SCANCODE_DOWN);
    for (int i = 0; i < 300 && AdventureLevel::Fetch() == rMeadow; i++) Ticks(1);
    Key(false, SDL_SCANCODE_DOWN);

    AdventureLevel* rCave = AdventureLevel::Fetch();
    ASSERT_NE(rCave, nullptr);
    ASSERT_NE(rCave, rMeadow);
    EXPECT_STREQ(rCave->GetName(), "Cave");
    EXPECT_EQ(rCave->LocatePlayerActor(), rZev);
    EXPECT_EQ(rCave->LocateFollowingActor(0), rRadavidovi);
    EXPECT_EQ(Actor("Sage"), nullptr) << "the meadow's characters stay behind";
    // Arrived below the cave's way back, facing south.
    EXPECT_FLOAT_EQ(rZev->GetWorldY(), 24.0f);
    EXPECT_EQ(rZev->GetFacing(), 4);

    // The map block saved on the cave restores the cave and the leader's depth.
    rZev->SetCollisionDepth(1);
    rCave->KillSpawnedEnemy("STD|Cave|Bat");
    BirchAutoBuffer tBuffer;
    ASSERT_TRUE(rCave->WriteToBuffer(&tBuffer));
    ktest::TempDir tDir;
    const std::string tPath = tDir.File("map.bin");
    FILE* tFile = fopen(tPath.c_str(), "wb");
    fwrite(tBuffer.GetRawData(), 1, tBuffer.GetCursor(), tFile);
    fclose(tFile);
    rZev->SetCollisionDepth(0);

    VirtualFile tIn(tPath.c_str(), false);
    tIn.SetUseOneByteForStringLengths(false);
    char* tName = tIn.ReadLenString();
    ASSERT_STREQ(tName, "Cave");
    char* tConstructor = InitializeString("Data/Maps/%s/Constructor.lua", tName);
    free(tName);
    mLua->ExecuteLuaFile(tConstructor);
    AdventureLevel* rLoaded = AdventureLevel::Fetch();
    ASSERT_NE(rLoaded, nullptr);
    rLoaded->SetControlEntityID(rZev->GetID());
    rLoaded->ReadFromFile(&tIn);
    mLua->ExecuteLuaFile(tConstructor, 1, "N", 1.0);
    free(tConstructor);
    EXPECT_STREQ(AdventureLevel::Fetch()->GetName(), "Cave");
    EXPECT_EQ(rZev->GetCollisionDepth(), 1);
    EXPECT_EQ(rLoaded->GetDestroyedEnemyCount(), 1);
    MemoryManager::xGarbageList->ClearList();
}

// A whole game as a player plays it: a new game on the meadow, through the door down
// into the cave, saved there and loaded back as from the main menu into a program
// that holds no level, no actors and no party.
TEST_F(SampleMapParty, AWholeGameSavedInTheCaveLoadsBackThere)
{
    ktest::NewGameGuard tNewGame;
    ktest::TempDir tDir;
    tDir.Write("Data/Adventure/.keep", "");
    tDir.Write("Saves/.keep", "");
    // Map changes look for the maps' folders below the adventure path.
    for (const std::string tMap : {"Cave", "Meadow"}) {
        for (const std::string tFile : {"/Constructor.lua", "/MapData.blf"}) {
            tDir.Write("Data/Adventure/Maps/" + tMap + tFile, ktest::TempDir::Read("Data/Adventure/Maps/" + tMap + tFile));
        }
    }
    SaveManager tSaves;
    ktest::ValueGuard<SaveManager*> tSavesGuard{rGlobal->gSaveManager, &tSaves};
    // The controls script that every save writes goes two folders above this.
    ASSERT_TRUE(mLua->LoadLuaString(("VM_SetVar('Root/Paths/System/Startup/sAdventurePath', 'S', '" +
                                     tDir.File("Data/Adventure") + "')").c_str()) &&
                mLua->ExecuteLoadedFile());
    {
        ktest::StderrCapture tQuiet;
        mLua->ExecuteLuaFile("Data/Adventure/ZLaunch.lua");
        mLua->ExecuteLuaFile("Data/Maps/Meadow/Constructor.lua");
    }
    AdventureLevel* rMeadow = AdventureLevel::Fetch();
    ASSERT_NE(rMeadow, nullptr);
    TilemapActor* rZev = Actor("Zev");
    ASSERT_NE(rZev, nullptr);

    // East below the door in the north wall, up against it, then through it.
    Key(true, SDL_SCANCODE_RIGHT);
    for (int i = 0; i < 300 && rZev->GetWorldX() < 66.0f; i++) Ticks(1);
    Key(false, SDL_SCANCODE_RIGHT);
    Key(true, SDL_SCANCODE_UP);
    Ticks(40);
    Key(false, SDL_SCANCODE_UP);
    Key(true, SDL_SCANCODE_Z);
    Ticks(1);
    Key(false, SDL_SCANCODE_Z);
    for (int i = 0; i < 60 && AdventureLevel::Fetch() == rMeadow; i++) Ticks(1);
    AdventureLevel* rCave = AdventureLevel::Fetch();
    ASSERT_NE(rCave, rMeadow);
    ASSERT_NE(rCave, nullptr);
    ASSERT_STREQ(rCave->GetName(), "Cave");
    // The door arrives just inside the cave's own door, the followers on the leader.
    EXPECT_FLOAT_EQ(rZev->GetWorldX(), 116.0f);
    EXPECT_FLOAT_EQ(rZev->GetWorldY(), 168.0f);
    EXPECT_EQ(rCave->LocateFollowingActor(0), Actor("Radavidovi"));
    EXPECT_EQ(Actor("Sage"), nullptr);

    // What the game earned on the way, then the save.
    rZev->SetCollisionDepth(1);
    rCave->KillSpawnedEnemy("STD|Cave|Bat");
    ASSERT_TRUE(mLua->LoadLuaString("AdInv_SetProperty('Add Platina', 15)") && mLua->ExecuteLoadedFile());
    const int tItems = AdventureInventory::Fetch()->GetItemCount();
    const std::string tSave = tDir.File("Saves/File05.blf");
    ASSERT_TRUE(tSaves.SaveAdventureFile(tSave.c_str()));

    // A program just started: no map, no actors, no party, no destroyed enemies.
    rGlobal->gMapManager = nullptr;
    delete mMaps;
    mMaps = new MapManager();
    rGlobal->gMapManager = mMaps;
    rGlobal->gEntityManager = nullptr;
    delete mEntities;
    mEntities = new EntityManager();
    rGlobal->gEntityManager = mEntities;
    AdventureLevel::ResetDestroyedEnemiesList();
    ResetString(AdventureLevel::xRootPath, nullptr);
    {
        ktest::StderrCapture tCapture;
        mLua->ExecuteLuaFile("Data/Adventure/ZLaunch.lua", 1, "S", tSave.c_str());
        const std::string tPrinted = tCapture.Stop();
        EXPECT_NE(tPrinted.find("ZLaunch.lua: load " + tSave + "\n"), std::string::npos) << tPrinted;
    }

    AdventureLevel* rLoaded = AdventureLevel::Fetch();
    ASSERT_NE(rLoaded, nullptr);
    EXPECT_STREQ(rLoaded->GetName(), "Cave");
    TilemapActor* rLeader = rLoaded->LocatePlayerActor();
    ASSERT_NE(rLeader, nullptr);
    EXPECT_EQ(rLeader, Actor("Zev"));
    EXPECT_FLOAT_EQ(rLeader->GetWorldX(), 68.0f);
    EXPECT_FLOAT_EQ(rLeader->GetWorldY(), 56.0f);
    EXPECT_EQ(rLeader->GetCollisionDepth(), 1);
    const char* cxFollowers[] = {"Radavidovi"};
    for (int i = 0; i < 1; i++) {
        TilemapActor* rFollower = rLoaded->LocateFollowingActor(i);
        ASSERT_NE(rFollower, nullptr) << i;
        EXPECT_STREQ(rFollower->GetName(), cxFollowers[i]);
        // Twelve walking steps of 1.25 pixels behind the leader, who faces south.
        EXPECT_FLOAT_EQ(rFollower->GetWorldX(), 68.0f);
        EXPECT_FLOAT_EQ(rFollower->GetWorldY(), 41.0f);
    }
    EXPECT_EQ(rLoaded->LocateFollowingActor(1), nullptr);
    EXPECT_TRUE(rLoaded->IsEnemyDestroyed("STD|Cave|Bat"));
    EXPECT_EQ(rLoaded->GetDestroyedEnemyCount(), 1);

    AdventureCombatUI* rCombat = AdventureCombatUI::Fetch();
    ASSERT_EQ(rCombat->GetPartyCount(), 2);
    EXPECT_STREQ(rCombat->GetMemberInSlot(0)->GetName(), "Zev");
    ASSERT_NE(rCombat->GetMemberInSlot(0)->GetWeapon(), nullptr);
    EXPECT_STREQ(rCombat->GetMemberInSlot(0)->GetWeapon()->GetName(), "Iron Sword");
    EXPECT_STREQ(rCombat->GetMemberInSlot(1)->GetName(), "Radavidovi");
    EXPECT_EQ(AdventureInventory::Fetch()->GetPlatina(), 265);
    EXPECT_EQ(AdventureInventory::Fetch()->GetItemCount(), tItems);
    EXPECT_EQ(AdventureInventory::Fetch()->GetCountOf("Healing Tonic"), 3);

    // And the game plays on: back on the cave's one collision layer, up through its exit
    // to the meadow, which takes the party carried over and makes no second one.
    rLeader->SetCollisionDepth(0);
    Key(true, SDL_SCANCODE_UP);
    for (int i = 0; i < 300 && AdventureLevel::Fetch() == rLoaded; i++) Ticks(1);
    Key(false, SDL_SCANCODE_UP);
    AdventureLevel* rBack = AdventureLevel::Fetch();
    ASSERT_NE(rBack, rLoaded);
    ASSERT_NE(rBack, nullptr);
    EXPECT_STREQ(rBack->GetName(), "Meadow");
    EXPECT_EQ(rBack->LocatePlayerActor(), rLeader);
    EXPECT_EQ(rBack->LocateFollowingActor(0), Actor("Radavidovi"));
    EXPECT_EQ(rBack->LocateFollowingActor(1), nullptr);
    int tNamedZev = 0;
    for (BirchLinkedListEntry* rEntry = mEntities->GetEntityList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        if (!strcmp(rEntry->rName, "Zev")) tNamedZev++;
    }
    EXPECT_EQ(tNamedZev, 1);
}

} // namespace
