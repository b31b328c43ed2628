// The sample data's main menu, run from the laid-out data folder: its header and
// buttons by priority with their descriptions, the credits screen and its way
// back, the options menu that takes the main menu's place, and the new game that
// "Adventure" starts on the meadow.
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/combat/CombatFixtures.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"
#include "adventure/debug/AdventureDebugFixtures.h"
#include "adventure/inventory/AdventureInventory.h"
#include "adventure/NewGameGuard.h"
#include "core/base/BirchLinkedList.h"
#include "core/lumps/BirchLumpManager.h"
#include "core/saves/SaveManager.h"
#include "menus/MenuTestFixture.h"
#include "menus/gallery/GalleryMenu.h"
#include "minigames/generator/AdventureLevelGenerator.h"
#include "minigames/generator/GeneratorFixture.h"

#include "support/DeletionQueueGuard.h"
#include "support/SampleDataFixture.h"
#include "support/TempDir.h"
#include "world/entities/EntityManager.h"
#include "world/tilemaps/TileLayer.h"

#include <algorithm>
#include <boost/filesystem.hpp>

namespace {

// The main menu's buttons by priority: the five of the engine's own screens, one per
// play mode's sample, and Quit last.
std::vector<std::string> MainButtons()
{
    return { "Adventure", "Load Game", "Gallery", "Options", "Credits", "Sphere Grid", "Text Adventure", "Room Graph", "Dungeon Generator", "First Person", "Visual Novel", "Quit" };
}
int QuitSlot() { return static_cast<int>(MainButtons().size()) - 1; }

class SampleMainMenu : public ktest::MenuTest
{
protected:
    FlexMenu* Populate()
    {
        FlexMenu* tMenu = new FlexMenu();
        mMaps->PushMenuStack(tMenu);
        mLua->PushExecPop(tMenu, "Data/Scripts/MainMenu/000 PopulateMainMenu.lua");
        Tick();
        return tMenu;
    }
    void Choose(FlexMenu* pMenu, int pSlot)
    {
        MouseOnButton(pMenu, pSlot);
        Tick();
        Click();
        Tick();
        Tick();
    }
    ktest::WorkingFolder mFolder{ ktest::SampleDataFolder() };
    // The text adventure's start parses its floors, which sets the map tile width.
    ktest::ValueGuard<float> mTileSizeGuard{ TileLayer::cxSizePerTile };
};

TEST_F(SampleMainMenu, ButtonsByPriorityWithTheirDescriptionsUnderAHeader)
{
    FlexMenu* rMenu = Populate();
    EXPECT_TRUE(rMenu->IsIntroRunning());
    EXPECT_EQ(ButtonNames(rMenu), MainButtons());
    EXPECT_EQ(rMenu->GetHeaderCount(), 2);
    EXPECT_STREQ(rMenu->GetHeaderText(0), "Kestrel Engine");
    EXPECT_STREQ(rMenu->GetButtonI(QuitSlot())->GetDescription(), "Leaves the program.");
    EXPECT_TRUE(rMenu->HasDescription());
}

TEST_F(SampleMainMenu, CreditsRebuildTheMenuAndBackRestoresItWithoutAnIntro)
{
    FlexMenu* rMenu = Populate();
    Key(40);
    Tick();
    Choose(rMenu, 4);
    EXPECT_EQ(ButtonNames(rMenu), (std::vector<std::string>{ "Back" }));
    EXPECT_STREQ(rMenu->GetHeaderText(0), "Credits");
    Choose(rMenu, 0);
    EXPECT_EQ(ButtonNames(rMenu), MainButtons());
    EXPECT_FALSE(rMenu->IsIntroRunning());
    EXPECT_EQ(mMaps->GetMenuStackHead(), rMenu);
}

TEST_F(SampleMainMenu, OptionsTakeTheMainMenusPlaceAndBackTurnsThemIntoIt)
{
    FlexMenu* rMenu = Populate();
    Key(40);
    Tick();
    Choose(rMenu, 3);
    FlexMenu* rOptions = mMaps->GetMenuStackHead();
    ASSERT_NE(rOptions, nullptr);
    EXPECT_EQ(ButtonNames(rOptions), (std::vector<std::string>{ "Menu Look", "Sound Volume", "Apply", "Back" }));
    EXPECT_TRUE(rOptions->GetButtonI(0)->IsOptionMode());
    EXPECT_TRUE(rOptions->GetButtonI(1)->IsSliderMode());
    Choose(rOptions, 3);
    EXPECT_EQ(mMaps->GetMenuStackHead(), rOptions);
    EXPECT_EQ(ButtonNames(rOptions), MainButtons());
}

TEST_F(SampleMainMenu, QuitEndsTheProgram)
{
    FlexMenu* rMenu = Populate();
    Key(40);
    Tick();
    // The intro's card settles before the last row lies under the mouse.
    for (int i = 0; i < 60; i++) Tick();
    Choose(rMenu, QuitSlot());
    EXPECT_TRUE(Global::Shared()->gQuit);
}

TEST_F(SampleMainMenu, DungeonGeneratorOpensTheViewerWithTheSampleWallGrid)
{
    ktest::GeneratorScope tScope;
    FlexMenu* rMenu = Populate();
    Key(40);
    Tick();
    for (int i = 0; i < 60; i++) Tick();
    const std::vector<std::string> tNames = ButtonNames(rMenu);
    const auto tFound = std::find(tNames.begin(), tNames.end(), "Dungeon Generator");
    ASSERT_NE(tFound, tNames.end());
    Choose(rMenu, static_cast<int>(tFound - tNames.begin()));
    RootLevel* rLevel = mMaps->GetActiveLevel();
    ASSERT_NE(rLevel, nullptr);
    ASSERT_TRUE(rLevel->IsOfType(AdventureLevelGenerator::cxTypeCode));
    auto* rGenerator = static_cast<AdventureLevelGenerator*>(rLevel);
    // The sample wall-grid script gives every wall its base piece.
    EXPECT_NE(rGenerator->GetWallGridEntry(0).rBasePiece, nullptr);
    EXPECT_NE(rGenerator->GetWallGridEntry(255).rBlackoutPiece, nullptr);
    // The viewer runs the stages on its number keys (the texture map needs a GL
    // context to load, so stage 7 is not reached here).
    Key(36);
    Tick();
    EXPECT_EQ(rGenerator->GetStage(), 6);
}

TEST_F(SampleMainMenu, LoadGameOpensTheBrowserOnTheTwoSampleSaves)
{
    SaveManager tSaves;
    ktest::ValueGuard<SaveManager*> tSavesGuard{Global::Shared()->gSaveManager, &tSaves};
    ASSERT_TRUE(Run("VM_SetVar('Root/Paths/System/Startup/sAdventurePath', 'S', 'Data/Adventure')"));
    FlexMenu* rMenu = Populate();
    Key(40);
    Tick();
    Choose(rMenu, 1);
    ASSERT_TRUE(rMenu->IsLoadingMode());
    ASSERT_EQ(rMenu->GetLoadingList()->GetListSize(), 2);
    EXPECT_STREQ(rMenu->GetLoadingList()->GetNameOfElementBySlot(0), "3");
    EXPECT_STREQ(rMenu->GetPreviewInRow(1)->mNote, "After the first fights");
    EXPECT_STREQ(rMenu->GetPreviewInRow(1)->mPartyNames[0], "Zev_Human");
    EXPECT_EQ(rMenu->GetPreviewInRow(1)->mPartyLevels[0], 2);
    EXPECT_STREQ(rMenu->GetPreviewInRow(1)->mPartyNames[1], "Radavidovi_Human");
    rMenu->DeactivateLoadingMode();
}

TEST_F(SampleMainMenu, GalleryShowsItsEntriesOverTheMenu)
{
    FlexMenu* rMenu = Populate();
    Key(40);
    Tick();
    Choose(rMenu, 2);
    EXPECT_TRUE(mMaps->IsGalleryShown());
    EXPECT_EQ(mMaps->GetGalleryMenu()->GetEntryList()->GetListSize(), 3);
}

TEST_F(SampleMainMenu, AdventureStartsANewGameWithThePartyOnTheMeadow)
{
    ktest::DeletionQueueGuard tQueue;
    ktest::NewGameGuard tNewGame;
    BirchLumpManager tLumps;
    ktest::ValueGuard<BirchLumpManager*> tLumpsGuard{Global::Shared()->gLumpManager, &tLumps};
    EntityManager tEntities;
    ktest::ValueGuard<EntityManager*> tEntitiesGuard{Global::Shared()->gEntityManager, &tEntities};
    ktest::OwnedStringGuard tRootGuard{AdventureLevel::xRootPath};
    ktest::ValueGuard<float> tTileGuard{TileLayer::cxSizePerTile, 16.0f};
    ASSERT_TRUE(Run("VM_SetVar('Root/Paths/System/Startup/sAdventurePath', 'S', 'Data/Adventure')"));
    FlexMenu* rMenu = Populate();
    Key(40);
    Tick();
    Choose(rMenu, 0);
    EXPECT_EQ(mMaps->GetMenuStackHead(), nullptr);

    AdventureLevel* rLevel = AdventureLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    EXPECT_STREQ(rLevel->GetName(), "Sample");
    TilemapActor* rLeader = rLevel->LocatePlayerActor();
    ASSERT_NE(rLeader, nullptr);
    EXPECT_STREQ(rLeader->GetName(), "Mei");
    EXPECT_FLOAT_EQ(rLeader->GetWorldX(), 36.0f);
    EXPECT_FLOAT_EQ(rLeader->GetWorldY(), 56.0f);
    ASSERT_NE(rLevel->LocateFollowingActor(1), nullptr);
    EXPECT_STREQ(rLevel->LocateFollowingActor(1)->GetName(), "Radavidovi");
    // The fighting party and its pack, which the pause menu shows.
    AdventureCombatUI* rCombat = AdventureCombatUI::Fetch();
    ASSERT_NE(rCombat, nullptr);
    ASSERT_EQ(rCombat->GetPartyCount(), 2);
    EXPECT_STREQ(rCombat->GetMemberInSlot(0)->GetName(), "Zev");
    EXPECT_EQ(AdventureInventory::Fetch()->GetPlatina(), 250);
    // Maps are found below "Data"; the debug menu's lists are filled.
    EXPECT_STREQ(AdventureLevel::xRootPath, "Data");
    EXPECT_EQ(AdventureDebug::xWarpDestinationsTotal, 2);
    mMaps->ReceiveLevel(nullptr);
}

} // namespace
