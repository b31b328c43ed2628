// The sample data's party, run from the laid-out data folder: the new-game script
// makes the party and its gear, and the launch script loads the sample saves back
// whole (cut gems in worn gear, stacks, money, levels).
#include "adventure/combat/AdventureCombatActionCategory.h"
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/combat/SampleArtStandIns.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"
#include "adventure/inventory/AdventureInventory.h"
#include "adventure/inventory/AdventureItem.h"
#include "adventure/menu/AdventureMenu.h"
#include "adventure/debug/AdventureDebugFixtures.h"
#include "boot/Startup.h"
#include "core/base/BirchLinkedList.h"
#include "support/DeletionQueueGuard.h"
#include "support/SampleDataFixture.h"

#include "core/saves/SaveManager.h"
#include "platform/audio/AudioMixer.h"
#include "present/audio/AudioManager.h"
#include "support/SampleMapFixture.h"
#include "support/StderrCapture.h"
#include "support/TroubleLines.h"

#include <cstring>
#include <memory>

namespace {

class SampleParty : public ktest::SampleMapTest
{
protected:
    void SetUp() override
    {
        SampleMapTest::SetUp();
        // Start-up's and the new game's scripts fill the experience table.
        memcpy(mSavedTable, AdventureCombatEntity::xExperienceTable, sizeof(mSavedTable));
        rGlobal->gSaveManager = &mSaves;
        // The cave's layered music plays on a virtual-time mixer.
        mAudio = std::make_unique<AudioManager>(&mMixer);
        rGlobal->gAudioManager = mAudio.get();
        // The art and music the maps a launch builds ask for, as start-up loads them.
        {
            ktest::StderrCapture tQuiet;
            mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
            ProgramFlexibleResources();
        }
        // Stand-ins for the portraits, which the combat screen's loader provides.
        for (const char* rKind : {"Turn", "Combat"}) {
            const std::string tFolder = std::string("Root/Images/Portraits/") + rKind + "/";
            mLibrary->AddPath(tFolder.c_str());
            for (const char* rName : {"Zev", "Radavidovi"})
                mLibrary->RegisterPointer((tFolder + rName).c_str(), new BirchBitmap(), BirchBitmap::DeleteThis);
        }
        ktest::RegisterSampleAbilityIcons(mLibrary);
        // Stand-ins for the ability animations' frames, which the animation script loads.
        mLibrary->AddPath("Root/Images/AdventureUI/Animations/");
        for (const char* rFrame : {"Slash0", "Slash1", "Slash2", "Slash3", "Heal0", "Heal1", "Heal2", "Rally0", "Rally1", "Rally2"}) {
            const std::string tPath = std::string("Root/Images/AdventureUI/Animations/") + rFrame;
            mLibrary->RegisterPointer(tPath.c_str(), new BirchBitmap(), BirchBitmap::DeleteThis);
        }
    }
    void TearDown() override
    {
        mMaps->ReceiveLevel(nullptr);
        ResetString(AdventureLevel::xItemListPath, nullptr);
        ResetString(AdventureMenu::xGemcutterResolveScript, nullptr);
        ResetString(TilemapActor::xEnemyCreationPath, nullptr);
        // The new game names the campfire's scripts as well.
        AdventureMenu::ResetStatics();
        AdventureMenu::ClearGemAdjectiveList();
        memcpy(AdventureCombatEntity::xExperienceTable, mSavedTable, sizeof(mSavedTable));
        SampleMapTest::TearDown();
        rGlobal->gAudioManager = nullptr;
        mAudio.reset();
    }

    // Runs the launch script as the save-slot browser does; returns what it printed.
    std::string Launch(const char* pSave)
    {
        ktest::StderrCapture tCapture;
        if (pSave) mLua->ExecuteLuaFile("Data/Adventure/ZLaunch.lua", 1, "S", pSave);
        else mLua->ExecuteLuaFile("Data/Adventure/ZLaunch.lua");
        return tCapture.Stop();
    }

    // The active map and where its leader stands, in world pixels.
    void ExpectLeaderOn(const char* pMap, float pX, float pY)
    {
        AdventureLevel* rLevel = AdventureLevel::Fetch();
        ASSERT_NE(rLevel, nullptr) << "no map was built";
        EXPECT_STREQ(rLevel->GetName(), pMap);
        TilemapActor* rLeader = rLevel->LocatePlayerActor();
        ASSERT_NE(rLeader, nullptr);
        EXPECT_STREQ(rLeader->GetName(), "Zev");
        EXPECT_FLOAT_EQ(rLeader->GetWorldX(), pX);
        EXPECT_FLOAT_EQ(rLeader->GetWorldY(), pY);
    }
    AdventureInventory* Inventory() { return AdventureInventory::Fetch(); }
    AdventureCombatUI* Combat() { return AdventureCombatUI::Fetch(); }

    int32_t mSavedTable[AdventureCombatEntity::cxMaxLevel] = {};
    ktest::ValueGuard<char*> mItemPathGuard{AdventureLevel::xItemListPath, nullptr};
    ktest::ValueGuard<char*> mGemPathGuard{AdventureMenu::xGemcutterResolveScript, nullptr};
    ktest::ValueGuard<char*> mChatPathGuard{AdventureMenu::xChatResolveScript, nullptr};
    ktest::ValueGuard<char*> mCostumePathGuard{AdventureMenu::xCostumeResolveScript, nullptr};
    // The new game names the folder of the field enemies' party scripts.
    ktest::ValueGuard<char*> mEnemyPathGuard{TilemapActor::xEnemyCreationPath, nullptr};
    // The launch script fills the debug menu's lists.
    ktest::DebugListsGuard mDebugLists;
    SaveManager mSaves;
    ktest::ValueGuard<SaveManager*> mSavesGuard{rGlobal->gSaveManager};
    ktest::ValueGuard<AudioManager*> mAudioGuard{rGlobal->gAudioManager};
    AudioMixer mMixer;
    std::unique_ptr<AudioManager> mAudio;
};

TEST_F(SampleParty, NewGameMakesThePartyAndItsGear)
{
    const int tStack = mLibrary->GetActiveStackSize();
    const std::string tPrinted = Launch(nullptr);
    EXPECT_NE(tPrinted.find("ZLaunch.lua: new game\n"), std::string::npos) << tPrinted;
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted)), "");
    EXPECT_EQ(mLibrary->GetActiveStackSize(), tStack);
    // The party stands on the meadow, as the main menu's "Adventure" puts it there.
    ExpectLeaderOn("Meadow", 36.0f, 56.0f);

    AdventureCombatEntity* rZev = Combat()->GetMemberInSlot(0);
    AdventureCombatEntity* rRadavidovi = Combat()->GetMemberInSlot(1);
    ASSERT_NE(rZev, nullptr);
    ASSERT_NE(rRadavidovi, nullptr);
    EXPECT_STREQ(rZev->GetName(), "Zev");
    EXPECT_STREQ(rRadavidovi->GetName(), "Radavidovi");
    ASSERT_NE(rZev->GetWeapon(), nullptr);
    EXPECT_STREQ(rZev->GetWeapon()->GetName(), "Iron Sword");
    EXPECT_EQ(rZev->GetWeapon()->GetGemSlots(), 2);
    EXPECT_STREQ(rZev->GetArmor()->GetName(), "Quilted Vest");
    EXPECT_EQ(rZev->GetItemA()->GetCharges(), 3);
    EXPECT_STREQ(rRadavidovi->GetArmor()->GetName(), "Quilted Vest");
    EXPECT_EQ(rZev->GetEquipmentHealthBoost(), 5);

    EXPECT_EQ(Inventory()->GetItemCount(), 2);
    EXPECT_EQ(Inventory()->GetCountOf("Healing Tonic"), 3);
    ASSERT_NE(Inventory()->GetItem("Ruby"), nullptr);
    EXPECT_TRUE(Inventory()->GetItem("Ruby")->IsUpgradeable());
    EXPECT_EQ(Inventory()->GetPlatina(), 250);
    EXPECT_EQ(Inventory()->GetCraftingCount(0), 4);

    // The gem cutter knows four cuts, and a fifth for rubies.
    AdventureMenu::ResolveGemAdjectives("Ruby");
    EXPECT_EQ(AdventureMenu::xGemAdjectiveList->GetListSize(), 5);
}

TEST_F(SampleParty, NewGameFurnishesTheCampfire)
{
    Launch(nullptr);
    // The campfire's scripts register on the current level's menu.
    ktest::StderrCapture tArtMissing;
    AdventureLevel* tLevel = new AdventureLevel();
    mMaps->ReceiveLevel(tLevel);
    tArtMissing.Stop();
    AdventureMenu& tMenu = *tLevel->GetMenu();

    tMenu.SetSaveMode(true);
    ASSERT_NE(tMenu.GetChatMembers(), nullptr);
    EXPECT_EQ(tMenu.GetChatMembers()->GetListSize(), 2);
    EXPECT_STREQ(tMenu.GetChatMembers()->GetNameOfElementBySlot(1), "Radavidovi");

    // The coat and Zev's own clothes, and a third look once the password box's code has
    // been claimed.
    for (int tEntries : { 2, 3 }) {
        tMenu.ActivateCostumesMenu();
        ASSERT_TRUE(tMenu.IsCostumeMenuActive());
        EXPECT_EQ(tMenu.GetCostumeHeadings()->GetListSize(), 1);
        EXPECT_EQ(tMenu.GetCostumeEntries(0)->GetListSize(), tEntries);
        mLua->ExecuteLuaFile(AdventureMenu::xCostumeResolveScript, 1, "S", "Lanterns");
        EXPECT_TRUE(AdventureMenu::xHandledPassword);
    }

    tMenu.OpenSkillbooksTo("Zev", "Data/Adventure/Campfire/Skillbooks/BladePrimer.lua");
    EXPECT_EQ(tMenu.GetSkillbookCursor(), 0);
    EXPECT_STREQ(tMenu.GetSkillbookList()->GetNameOfElementBySlot(0), "Blade Primer");
}

TEST_F(SampleParty, TheFirstSampleSaveLoadsBackWhole)
{
    LoadingPack* tPack = mSaves.GetSaveInfo("Saves/File00.blf");
    ASSERT_NE(tPack, nullptr);
    EXPECT_STREQ(tPack->mPartyNames[0], "Zev_Human");
    EXPECT_STREQ(tPack->mPartyNames[1], "Radavidovi_Human");
    EXPECT_STREQ(tPack->mTimestamp, "01/03/26 10:00:00");
    // The card names the map the save was made on.
    EXPECT_STREQ(tPack->mMapName, "Cave");
    free(tPack);

    const std::string tPrinted = Launch("Saves/File00.blf");
    EXPECT_NE(tPrinted.find("ZLaunch.lua: load Saves/File00.blf\n"), std::string::npos) << tPrinted;
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted)), "");
    // The game goes on in the cave, the party at its start.
    ExpectLeaderOn("Cave", 68.0f, 56.0f);
    AdventureCombatEntity* rZev = Combat()->GetMemberInSlot(0);
    ASSERT_NE(rZev, nullptr);
    EXPECT_STREQ(rZev->GetName(), "Zev");
    EXPECT_EQ(rZev->GetLevel(), 2);
    // Three quarters of his maximum, to the nearest whole point.
    EXPECT_EQ(rZev->GetHealth(), static_cast<int32_t>(std::lround(static_cast<float>(rZev->GetHealthMax()) * 0.75f)));
    EXPECT_EQ(rZev->GetActionList()->GetListSize(), 2);
    EXPECT_TRUE(rZev->HasAbility("Lunge"));

    AdventureItem* rSword = rZev->GetWeapon();
    ASSERT_NE(rSword, nullptr);
    EXPECT_EQ(rSword->GetItemUniqueID(), 101u);
    AdventureItem* rRuby = rSword->GetGemInSlot(0);
    ASSERT_NE(rRuby, nullptr);
    EXPECT_EQ(rRuby->GetUpgradeCode(0), 1);
    EXPECT_EQ(rRuby->GetUpgradeCode(1), 5);
    EXPECT_EQ(rRuby->GetDamageBoost(), 4);
    EXPECT_EQ(rSword->GetDamageBoost(), 8);
    EXPECT_EQ(rZev->GetEquipmentBonusTotal().mValues[4], 2);
    EXPECT_EQ(rZev->GetItemA()->GetCharges(), 2);
    EXPECT_EQ(Combat()->GetMemberInSlot(1)->GetArmor()->GetItemUniqueID(), 104u);

    EXPECT_EQ(Inventory()->GetCountOf("Healing Tonic"), 3);
    EXPECT_EQ(Inventory()->GetItem("Healing Tonic")->GetItemUniqueID(), 110u);
    ASSERT_NE(Inventory()->GetItem("Sapphire"), nullptr);
    EXPECT_EQ(Inventory()->GetItem("Sapphire")->GetHealthBoost(), 6);
    EXPECT_EQ(Inventory()->GetItem("Ruby"), nullptr);
    EXPECT_EQ(Inventory()->GetPlatina(), 640);
    EXPECT_EQ(Inventory()->GetCraftingCount(1), 2);
    EXPECT_EQ(AdventureItem::xItemUniqueIDCounter, 200u);
}

// Her Remedies entry names what it holds; loaded from the first save, it holds each of them.
TEST_F(SampleParty, TheFirstSampleSaveKeepsEveryRemedyItsHelpNames)
{
    Launch("Saves/File00.blf");
    AdventureCombatEntity* rRadavidovi = Combat()->GetPartyMemberS("Radavidovi");
    ASSERT_NE(rRadavidovi, nullptr);
    AdventureCombatActionCategory* rRemedies = rRadavidovi->FindAction("Remedies");
    ASSERT_NE(rRemedies, nullptr);
    ASSERT_NE(rRemedies->GetExtendedDescription(), nullptr);
    ASSERT_NE(rRemedies->GetSublist(), nullptr);
    const std::string tHelp = rRemedies->GetExtendedDescription();
    for (const char* rName : {"Poultice", "Rally"}) {
        ASSERT_NE(tHelp.find(rName), std::string::npos) << tHelp;
        EXPECT_NE(rRemedies->GetSublist()->GetElementByName(rName), nullptr) << rName << " is missing from the loaded Remedies";
    }
}

TEST_F(SampleParty, TheSecondSampleSaveLoadsWithOneFighter)
{
    LoadingPack* tPack = mSaves.GetSaveInfo("Saves/File03.blf");
    ASSERT_NE(tPack, nullptr);
    EXPECT_STREQ(tPack->mMapName, "Meadow");
    free(tPack);
    const std::string tPrinted = Launch("Saves/File03.blf");
    EXPECT_NE(tPrinted.find("ZLaunch.lua: load Saves/File03.blf\n"), std::string::npos) << tPrinted;
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted)), "");
    // Saved by the meadow's campfire, the one place it saves from: back beside the fire.
    ExpectLeaderOn("Meadow", 68.0f, 104.0f);
    EXPECT_EQ(Combat()->GetPartyCount(), 1);
    EXPECT_EQ(Combat()->GetMemberInSlot(0)->GetLevel(), 0);
    EXPECT_TRUE(Combat()->DoesCharacterExist("Radavidovi"));
    // On the field Zev walks alone: Radavidovi, out of the party, does not follow him.
    EXPECT_EQ(Actor("Radavidovi"), nullptr) << "Radavidovi walks the field out of the party";
    EXPECT_EQ(AdventureLevel::Fetch()->GetFollowersTotal(), 0);
    EXPECT_EQ(Inventory()->GetItemCount(), 2);
}

} // namespace
