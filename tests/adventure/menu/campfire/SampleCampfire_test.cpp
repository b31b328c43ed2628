// The sample meadow's campfire as a player meets it: walk to it, sit down, and use
// the services the sample scripts register; a game saved there loads again from the
// main menu's save browser. Saves go to a temporary folder, not the sample's own.
#include "adventure/combat/AdventureCombatActionCategory.h"
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"
#include "adventure/menu/AdventureMenu.h"
#include "boot/Startup.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/SysVar.h"
#include "core/saves/SaveManager.h"
#include "menus/dialogue/DialogueLetterPack.h"
#include "menus/dialogue/WorldDialogue.h"
#include "menus/flex/FlexButton.h"
#include "menus/flex/FlexMenu.h"
#include "support/SampleMapFixture.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"

#include <boost/filesystem.hpp>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

class SampleCampfire : public ktest::SampleMapTest
{
protected:
    void SetUp() override
    {
        SampleMapTest::SetUp();
        memcpy(mSavedTable, AdventureCombatEntity::xExperienceTable, sizeof(mSavedTable));
        rGlobal->gSaveManager = &mSaves;
        boost::filesystem::create_directories(mDir.File("Game/Data/Adventure"));
        boost::filesystem::create_directories(mDir.File("Game/Saves"));
        boost::filesystem::copy_file("Data/Adventure/ZLaunch.lua", mDir.File("Game/Data/Adventure/ZLaunch.lua"));
        // The cave region's map script is found under the adventure folder.
        boost::filesystem::create_directories(mDir.File("Game/Data/Adventure/Campfire/Warp"));
        boost::filesystem::copy_file("Data/Adventure/Campfire/Warp/CaveMap.lua",
                                     mDir.File("Game/Data/Adventure/Campfire/Warp/CaveMap.lua"));
        // So is the cave's map folder, where the warp's map change looks for it.
        boost::filesystem::create_directories(mDir.File("Game/Data/Adventure/Maps/Cave"));
        for (const char* tFile : {"Constructor.lua", "MapData.blf"}) {
            boost::filesystem::copy_file(std::string("Data/Adventure/Maps/Cave/") + tFile,
                                         mDir.File(std::string("Game/Data/Adventure/Maps/Cave/") + tFile));
        }
        ktest::StderrCapture tCapture;
        mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
        ProgramFlexibleResources();
        // The game's saves go beside this copy of the launch script.
        Run("VM_SetVar('Root/Paths/System/Startup/sAdventurePath', 'S', '" + mDir.File("Game/Data/Adventure") + "')");
        mLua->ExecuteLuaFile("Data/Adventure/NewGame.lua");
        // Built without a stage argument, as for a new game: the map makes the party.
        mLua->ExecuteLuaFile("Data/Maps/Meadow/Constructor.lua");
        tCapture.Stop();
        mLevel = AdventureLevel::Fetch();
        ASSERT_NE(mLevel, nullptr);
        mMenu = mLevel->GetMenu();
        ASSERT_TRUE(mMenu->AreImagesReady());
    }
    void TearDown() override
    {
        // What the new game set.
        AdventureMenu::ResetStatics();
        AdventureMenu::ClearGemAdjectiveList();
        ResetString(AdventureLevel::xItemListPath, nullptr);
        ResetString(AdventureCombatUI::xDefaultRetreatScript, nullptr);
        memcpy(AdventureCombatEntity::xExperienceTable, mSavedTable, sizeof(mSavedTable));
        SampleMapTest::TearDown();
    }
    void Run(const std::string& pCode) { ASSERT_TRUE(mLua->LoadLuaString(pCode.c_str()) && mLua->ExecuteLoadedFile()); }
    void Press(SDL_Scancode pKey)
    {
        Key(true, pKey);
        Ticks(1);
        Key(false, pKey);
        Ticks(1);
    }
    // Walks the leader with a held arrow until it stops.
    void WalkUntilBlocked(SDL_Scancode pKey, TilemapActor* pLeader)
    {
        Key(true, pKey);
        float tLastX = -1.0f, tLastY = -1.0f;
        for (int i = 0; i < 100 && (pLeader->GetWorldX() != tLastX || pLeader->GetWorldY() != tLastY); i++) {
            tLastX = pLeader->GetWorldX();
            tLastY = pLeader->GetWorldY();
            Ticks(3);
        }
        Key(false, pKey);
        Ticks(2);
    }
    // The leader walks down the meadow's west side to the campfire, faces it and sits down.
    void SitAtTheCampfire()
    {
        TilemapActor* rLeader = mLevel->LocatePlayerActor();
        ASSERT_NE(rLeader, nullptr);
        Ticks(5);
        WalkUntilBlocked(SDL_SCANCODE_DOWN, rLeader);
        WalkUntilBlocked(SDL_SCANCODE_RIGHT, rLeader);
        Press(SDL_SCANCODE_Z);
        ASSERT_TRUE(mMenu->IsCampfireMode()) << rLeader->GetWorldX() << ", " << rLeader->GetWorldY();
        ASSERT_TRUE(mMenu->IsVisible());
        Ticks(10);
    }
    // On the campfire's hub: Transform, Zev (the forms menu's first character) and the form
    // the arrow leads to (his own shape in the middle, the Golem above it; the cursor stays
    // where the last choice left it); then the line in the dialogue box that says what
    // changed is closed.
    void TakeZevsForm(SDL_Scancode pArrow)
    {
        Press(SDL_SCANCODE_LEFT);
        ASSERT_EQ(mMenu->GetHubCursor(), 5);
        Press(SDL_SCANCODE_Z);
        ASSERT_TRUE(mMenu->IsFormsActive());
        Press(SDL_SCANCODE_Z);
        ASSERT_EQ(mMenu->GetFormsChosenMember(), 0);
        Press(pArrow);
        Press(SDL_SCANCODE_Z);
        EXPECT_FALSE(mMenu->IsVisible());
        for (int i = 0; i < 6 && WorldDialogue::Fetch()->IsVisible(); i++) {
            Ticks(60);
            Press(SDL_SCANCODE_Z);
            Ticks(20);
        }
        ASSERT_FALSE(WorldDialogue::Fetch()->IsVisible());
        Ticks(20);
    }
    // Zev's abilities as his command grid lists them: each top-level entry, its sublist's
    // entries after it, names joined by ", ", and all their descriptions.
    static void ReadZevsAbilities(std::string& rNames, std::string& rWords)
    {
        AdventureCombatEntity* rZev = AdventureCombatUI::Fetch()->GetPartyMemberS("Zev");
        ASSERT_NE(rZev, nullptr);
        rNames.clear();
        rWords.clear();
        const auto Add = [&](const AdventureCombatActionCategory* pEntry) {
            rNames += std::string(rNames.empty() ? "" : ", ") + pEntry->GetName();
            rWords += std::string(pEntry->GetDescription() ? pEntry->GetDescription() : "") + " " +
                      (pEntry->GetExtendedDescription() ? pEntry->GetExtendedDescription() : "") + " ";
        };
        for (BirchLinkedListEntry* rEntry = rZev->GetActionList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const auto* rEntryData = static_cast<const AdventureCombatActionCategory*>(rEntry->rData);
            Add(rEntryData);
            if (!rEntryData->GetSublist()) continue;
            for (BirchLinkedListEntry* rSub = rEntryData->GetSublist()->GetHeadEntry(); rSub; rSub = rSub->rNext) {
                Add(static_cast<const AdventureCombatActionCategory*>(rSub->rData));
            }
        }
    }
    // The letters the dialogue box holds, its lines joined by "|".
    static std::string DialogueText()
    {
        std::string tText;
        BirchLinkedList* rLines = WorldDialogue::Fetch()->ResolveActiveDialogueList();
        for (int l = 0; rLines && l < rLines->GetListSize(); l++) {
            if (l) tText += "|";
            BirchLinkedList* rLine = static_cast<BirchLinkedList*>(rLines->GetElementBySlot(l));
            for (int i = 0; i < rLine->GetListSize(); i++)
                tText += static_cast<DialogueLetterPack*>(rLine->GetElementBySlot(i))->mLetter;
        }
        return tText;
    }
    std::string Variable(const char* pPath)
    {
        const SysVar* rVar = mLibrary->GetSysVar(pPath);
        return rVar && rVar->mAlpha ? rVar->mAlpha : "<none>";
    }

    int32_t mSavedTable[AdventureCombatEntity::cxMaxLevel] = {};
    ktest::ValueGuard<char*> mItemPathGuard{ AdventureLevel::xItemListPath, nullptr };
    ktest::ValueGuard<char*> mRetreatGuard{ AdventureCombatUI::xDefaultRetreatScript, nullptr };
    ktest::TempDir mDir;
    SaveManager mSaves;
    ktest::ValueGuard<SaveManager*> mSavesGuard{ rGlobal->gSaveManager };
    AdventureLevel* mLevel = nullptr;
    AdventureMenu* mMenu = nullptr;
};

TEST_F(SampleCampfire, ServicesComeFromTheSampleScripts)
{
    SitAtTheCampfire();
    // A new game has played no scene yet: Relive offers none, and does not open.
    EXPECT_TRUE(!mMenu->GetReliveList() || mMenu->GetReliveList()->GetListSize() == 0);
    // A new game's warp offers the one fire sat at, the meadow's.
    ASSERT_NE(mMenu->GetWarpRegionList(), nullptr);
    ASSERT_EQ(mMenu->GetWarpRegionList()->GetListSize(), 1);
    EXPECT_NE(mMenu->GetWarpRegionIcons()[0], nullptr);
    Press(SDL_SCANCODE_RIGHT);
    Press(SDL_SCANCODE_UP);
    ASSERT_EQ(mMenu->GetHubCursor(), 7);
    Press(SDL_SCANCODE_Z);
    EXPECT_FALSE(mMenu->IsReliveActive());
}

// Each scene played, relived, plays the scene its card names: the menu closes and the
// scene's line comes up in the box, none of them a stand-in that only reports it was fired.
TEST_F(SampleCampfire, EachReliveEntryPlaysItsScene)
{
    struct Case
    {
        const char* mName;
        int mUpPresses; // from the middle card
        const char* mSaid;  // words of the scene's line
    };
    const Case cxCases[] = {
        { "The Sage's Advice", 0, "turns south past the pond" },
    };
    // The scenes played first, each through its own script, their boxes closed.
    for (const char* rScene : { "Data/Maps/Meadow/Sage.lua" }) {
        Run(std::string("LM_ExecuteScript('") + rScene + "')");
        for (int i = 0; i < 400 && WorldDialogue::Fetch()->IsVisible(); i++) {
            Press(SDL_SCANCODE_Z);
            Ticks(20);
        }
        ASSERT_FALSE(WorldDialogue::Fetch()->IsVisible());
    }
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mName);
        SitAtTheCampfire();
        Press(SDL_SCANCODE_RIGHT);
        Press(SDL_SCANCODE_UP);
        ASSERT_EQ(mMenu->GetHubCursor(), 7);
        Press(SDL_SCANCODE_Z);
        ASSERT_TRUE(mMenu->IsReliveActive());
        for (int i = 0; i < rCase.mUpPresses; i++) Press(SDL_SCANCODE_UP);
        std::string tPrinted;
        {
            ktest::StderrCapture tCapture;
            Press(SDL_SCANCODE_Z);
            Ticks(5);
            tPrinted = tCapture.Stop();
        }
        EXPECT_EQ(tPrinted.find("fired"), std::string::npos) << tPrinted;
        EXPECT_FALSE(mMenu->IsVisible());
        WorldDialogue* rBox = WorldDialogue::Fetch();
        ASSERT_TRUE(rBox->IsVisible());
        EXPECT_NE(DialogueText().find(rCase.mSaid), std::string::npos) << DialogueText();
        // The box closes and the party is back at the fire for the next entry.
        for (int i = 0; i < 400 && rBox->IsVisible(); i++) {
            Press(SDL_SCANCODE_Z);
            Ticks(20);
        }
        ASSERT_FALSE(rBox->IsVisible());
    }
}

TEST_F(SampleCampfire, WarpingToTheCaveShowsItsScriptedMapAndGoesThere)
{
    // A game whose party has sat at the cave's fire before, as its save brings it back.
    Run("VM_SetVar('Root/Variables/Campfire/Visited/Cave', 'N', 1.0)");
    SitAtTheCampfire();
    const size_t tMeadowLayers = mMenu->GetMapLayers().size();
    Press(SDL_SCANCODE_RIGHT);
    ASSERT_EQ(mMenu->GetHubCursor(), 6);
    Press(SDL_SCANCODE_Z);
    ASSERT_TRUE(mMenu->IsWarpActive());
    // The cave is the second region, above the first.
    Press(SDL_SCANCODE_UP);
    Press(SDL_SCANCODE_Z);
    ASSERT_EQ(mMenu->GetWarpChosenRegion(), 1);
    // The cave's own layout, not the meadow's.
    ASSERT_EQ(mMenu->GetMapLayers().size(), 1u);
    EXPECT_NE(mMenu->GetMapLayers()[0].rImage, nullptr);
    EXPECT_EQ(mMenu->GetMapLayers()[0].rImage, mLibrary->GetEntry("Root/Images/AdventureUI/MapLayers/Cave/Base"));
    Ticks(15);
    {
        ktest::StderrCapture tCapture;
        Press(SDL_SCANCODE_Z);
        EXPECT_EQ(tCapture.Stop(), "") << "warping printed to standard error";
    }
    EXPECT_FALSE(mMenu->IsVisible());
    // The meadow's own layered map is back.
    EXPECT_EQ(mMenu->GetMapLayers().size(), tMeadowLayers);
    for (int i = 0; i < 120 && AdventureLevel::Fetch() == mLevel; i++) Ticks(1);
    ASSERT_NE(AdventureLevel::Fetch(), nullptr);
    EXPECT_STREQ(AdventureLevel::Fetch()->GetName(), "Cave");
}

TEST_F(SampleCampfire, AGameSavedAtTheCampfireLoadsFromTheMainMenu)
{
    SitAtTheCampfire();
    // The sage heard, through his own script: the save keeps that Relive offers his scene.
    Run("LM_ExecuteScript('Data/Maps/Meadow/Sage.lua')");
    for (int i = 0; i < 400 && WorldDialogue::Fetch()->IsVisible(); i++) {
        Press(SDL_SCANCODE_Z);
        Ticks(20);
    }
    ASSERT_FALSE(WorldDialogue::Fetch()->IsVisible());
    ASSERT_NO_FATAL_FAILURE(TakeZevsForm(SDL_SCANCODE_UP));
    EXPECT_EQ(Variable("Root/Variables/Forms/Zev/sForm"), "Golem");

    // Back at the fire to save: a new file with the note offered.
    Press(SDL_SCANCODE_Z);
    ASSERT_TRUE(mMenu->IsCampfireMode());
    Ticks(10);
    Press(SDL_SCANCODE_DOWN);
    Press(SDL_SCANCODE_Z);
    ASSERT_TRUE(mMenu->IsFileSelectionActive());
    Press(SDL_SCANCODE_Z);
    ASSERT_TRUE(mMenu->IsNoteEntryOpen());
    Press(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(mMenu->IsVisible());
    const std::string tSave = AdventureMenu::GetSaveSlotPath(0);
    ASSERT_TRUE(boost::filesystem::exists(tSave));
    Run("VM_SetVar('Root/Variables/Forms/Zev/sForm', 'S', 'Human')");
    Run("VM_SetVar('Root/Variables/Relive/Played/iSagesAdvice', 'N', 0)");

    // The main menu's "Load Game" turns it into the browser; the one save is its first row.
    FlexMenu* tMain = new FlexMenu();
    mMaps->PushMenuStack(tMain);
    mLua->PushExecPop(tMain, "Data/Scripts/MainMenu/000 PopulateMainMenu.lua");
    Ticks(1);
    FlexButton* rLoad = tMain->GetButtonI(1);
    ASSERT_NE(rLoad, nullptr);
    ASSERT_STREQ(rLoad->GetName(), "Load Game");
    mLua->PushExecPop(tMain, "Data/Scripts/MainMenu/010 LoadGame.lua");
    ASSERT_TRUE(tMain->IsLoadingMode());
    ASSERT_EQ(tMain->GetLoadingList()->GetListSize(), 1);
    EXPECT_STREQ(tMain->GetPreviewInRow(0)->mNote, "New Save Game");
    // The pointer on the first row, then a click.
    mControls->SetMouseCoordsByCanvas(300, 280, -700);
    Ticks(2);
    std::string tLaunch;
    {
        ktest::StderrCapture tCapture;
        SDL_Event tClick{};
        tClick.type = SDL_MOUSEBUTTONDOWN;
        tClick.button.button = 1;
        Dispatch(tClick);
        Ticks(1);
        tClick.type = SDL_MOUSEBUTTONUP;
        Dispatch(tClick);
        Ticks(1);
        tLaunch = tCapture.Stop();
    }
    EXPECT_NE(tLaunch.find("ZLaunch.lua: load " + tSave + "\n"), std::string::npos) << tLaunch;
    EXPECT_EQ(Variable("Root/Variables/Forms/Zev/sForm"), "Golem");
    const SysVar* rSage = mLibrary->GetSysVar("Root/Variables/Relive/Played/iSagesAdvice");
    EXPECT_TRUE(rSage && rSage->mNumeric == 1.0f) << "the save forgot that the sage has spoken";
}

// The Transform service promises new abilities: in the Golem's shape Zev fights with the
// Golem's own, named and described as a Golem's, not a fencer's; back in his own shape
// his fencing returns.
TEST_F(SampleCampfire, TheGolemFormFightsWithItsOwnAbilities)
{
    SitAtTheCampfire();
    std::string tNames, tWords;
    ASSERT_NO_FATAL_FAILURE(ReadZevsAbilities(tNames, tWords));
    EXPECT_EQ(tNames, "Attack, Skills, Riposte, Lunge");
    ASSERT_NO_FATAL_FAILURE(TakeZevsForm(SDL_SCANCODE_UP));
    ASSERT_EQ(Variable("Root/Variables/Forms/Zev/sForm"), "Golem");
    ASSERT_NO_FATAL_FAILURE(ReadZevsAbilities(tNames, tWords));
    EXPECT_EQ(tNames, "Slam, Stone, Harden, Crush");
    for (const char* rFencer : { "sword", "fenc", "Riposte", "Lunge", "thrust" }) {
        EXPECT_EQ(tWords.find(rFencer), std::string::npos)
            << "the Golem's abilities speak of \"" << rFencer << "\": " << tWords;
    }
    // His own shape again: the forms menu's middle form, below the Golem's.
    Press(SDL_SCANCODE_Z);
    ASSERT_TRUE(mMenu->IsCampfireMode());
    Ticks(10);
    ASSERT_NO_FATAL_FAILURE(TakeZevsForm(SDL_SCANCODE_DOWN));
    ASSERT_EQ(Variable("Root/Variables/Forms/Zev/sForm"), "Human");
    ASSERT_NO_FATAL_FAILURE(ReadZevsAbilities(tNames, tWords));
    EXPECT_EQ(tNames, "Attack, Skills, Riposte, Lunge");
}

} // namespace
