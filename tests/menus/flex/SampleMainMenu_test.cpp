// The sample data's main menu, run from the laid-out data folder: its header and
// buttons by priority with their descriptions, the credits screen and its way
// back, the options menu that takes the main menu's place, and the new game that
// "Adventure" starts on the meadow; the way back from the dungeon generator's viewer
// to a whole menu, and the sample's version text at the menu's top-left corner.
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
#include "core/options/OptionsManager.h"
#include "minigames/generator/AdventureLevelGenerator.h"
#include "minigames/generator/GeneratorFixture.h"

#include "boot/Startup.h"
#include "core/base/Common.h"
#include "menus/MenuFixtures.h"
#include "support/DeletionQueueGuard.h"
#include "support/DisplayStaticsGuard.h"
#include "support/GLContext.h"
#include "support/StderrCapture.h"
#include "world/resets/ResetManager.h"
#include "support/SampleDataFixture.h"
#include "support/TempDir.h"
#include "world/entities/EntityManager.h"
#include "world/tilemaps/TileLayer.h"
#include "textadv/draw/TextLevelDrawFixture.h"

#include <algorithm>
#include <functional>
#include <boost/filesystem.hpp>

namespace {

// The main menu's buttons by priority: the five of the engine's own screens, one per
// play mode's sample, and Quit last.
std::vector<std::string> MainButtons()
{
    return { "Adventure", "Load Game", "Gallery", "Options", "Credits", "Sphere Grid", "Text Adventure", "Room Graph", "Dungeon Generator", "First Person", "Visual Novel", "Quit" };
}
int QuitSlot() { return static_cast<int>(MainButtons().size()) - 1; }

// What an adventure started from the menu plays in, each piece put back when the test
// is done: the deletion queue, the new-game statics, a lump and an entity manager, the
// adventure's root path and the tile size.
struct AdventureStage
{
    ktest::DeletionQueueGuard mQueue;
    ktest::NewGameGuard mNewGame;
    BirchLumpManager mLumps;
    ktest::ValueGuard<BirchLumpManager*> mLumpsGuard{Global::Shared()->gLumpManager, &mLumps};
    EntityManager mEntities;
    ktest::ValueGuard<EntityManager*> mEntitiesGuard{Global::Shared()->gEntityManager, &mEntities};
    ktest::OwnedStringGuard mRootGuard{AdventureLevel::xRootPath};
    ktest::ValueGuard<float> mTileGuard{TileLayer::cxSizePerTile, 16.0f};
};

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
    // The menu populated and its intro ended by Return, as a player skips it.
    FlexMenu* PopulatePastTheIntro()
    {
        FlexMenu* rMenu = Populate();
        Key(SDL_SCANCODE_RETURN);
        Tick();
        return rMenu;
    }
    // The adventure's saves found where start-up points, and "Load Game" clicked: the
    // menu in its browser; null, with the reason as a failure, when it did not open.
    FlexMenu* OpenTheLoadBrowser()
    {
        if (!Run("VM_SetVar('Root/Paths/System/Startup/sAdventurePath', 'S', 'Data/Adventure')")) {
            ADD_FAILURE() << "the adventure's path could not be set";
            return nullptr;
        }
        FlexMenu* rMenu = PopulatePastTheIntro();
        Choose(rMenu, 1);
        if (rMenu->IsLoadingMode()) return rMenu;
        ADD_FAILURE() << "\"Load Game\" opens no browser";
        return nullptr;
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
    EXPECT_EQ(rMenu->GetHeaderCount(), 3);
    EXPECT_STREQ(rMenu->GetHeaderText(0), "Kestrel Engine");
    EXPECT_STREQ(rMenu->GetButtonI(QuitSlot())->GetDescription(), "Leaves the program.");
    EXPECT_TRUE(rMenu->HasDescription());
}

TEST_F(SampleMainMenu, CreditsRebuildTheMenuAndBackRestoresItWithoutAnIntro)
{
    FlexMenu* rMenu = PopulatePastTheIntro();
    Choose(rMenu, 4);
    EXPECT_EQ(ButtonNames(rMenu), (std::vector<std::string>{ "Back" }));
    EXPECT_STREQ(rMenu->GetHeaderText(0), "Credits");
    Choose(rMenu, 0);
    EXPECT_EQ(ButtonNames(rMenu), MainButtons());
    EXPECT_FALSE(rMenu->IsIntroRunning());
    EXPECT_EQ(mMaps->GetMenuStackHead(), rMenu);
}

// A player on the keys alone: Enter ends the intro, Down walks to "Credits" and
// Enter opens it, which leaves no row picked. The credits then name the keys that
// pick and use "Back", and those keys, pressed as named, lead back to the main menu.
TEST_F(SampleMainMenu, CreditsNameTheKeysThatLeadBackAndTheyDo)
{
    FlexMenu* rMenu = Populate();
    // A key down for one tick and up for the next, as a player taps it.
    const auto tTap = [this](int pScancode) {
        Key(pScancode);
        Tick();
        Tick();
    };
    tTap(40);
    for (int i = 0; i < 5; i++) tTap(81);
    tTap(40);
    ASSERT_EQ(ButtonNames(rMenu), (std::vector<std::string>{ "Back" }));

    std::string tHeader;
    for (int i = 0; i < rMenu->GetHeaderCount(); i++) {
        if (rMenu->GetHeaderText(i)) tHeader += std::string(rMenu->GetHeaderText(i)) + "\n";
    }
    const bool tNamesDown = tHeader.find("Down") != std::string::npos;
    const bool tNamesUp = tHeader.find("Up") != std::string::npos;
    ASSERT_TRUE(tNamesDown || tNamesUp) << tHeader;
    ASSERT_NE(tHeader.find("Enter"), std::string::npos) << tHeader;

    tTap(tNamesDown ? 81 : 82);
    tTap(40);
    EXPECT_EQ(ButtonNames(rMenu), MainButtons());
    EXPECT_EQ(mMaps->GetMenuStackHead(), rMenu);
}

TEST_F(SampleMainMenu, OptionsTakeTheMainMenusPlaceAndBackTurnsThemIntoIt)
{
    FlexMenu* rMenu = PopulatePastTheIntro();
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
    FlexMenu* rMenu = PopulatePastTheIntro();
    // The intro's card settles before the last row lies under the mouse.
    for (int i = 0; i < 60; i++) Tick();
    Choose(rMenu, QuitSlot());
    EXPECT_TRUE(Global::Shared()->gQuit);
}

TEST_F(SampleMainMenu, DungeonGeneratorOpensTheViewerWithTheSampleWallGrid)
{
    ktest::GeneratorScope tScope;
    FlexMenu* rMenu = PopulatePastTheIntro();
    for (int i = 0; i < 60; i++) Tick();
    const std::vector<std::string> tNames = ButtonNames(rMenu);
    const auto tFound = std::find(tNames.begin(), tNames.end(), "Dungeon Generator");
    ASSERT_NE(tFound, tNames.end());
    Choose(rMenu, static_cast<int>(tFound - tNames.begin()));
    RootLevel* rLevel = mMaps->GetActiveLevel();
    ASSERT_NE(rLevel, nullptr);
    ASSERT_TRUE(rLevel->IsOfType(AdventureLevelGenerator::cxTypeCode));
    auto* rGenerator = static_cast<AdventureLevelGenerator*>(rLevel);
    // The sample wall-grid script gives every wall that touches open ground its base
    // piece; a wall buried in walls takes none, the rock laid by the wall below covering it.
    EXPECT_NE(rGenerator->GetWallGridEntry(0).rBasePiece, nullptr);
    EXPECT_EQ(rGenerator->GetWallGridEntry(255).rBasePiece, nullptr);
    EXPECT_EQ(rGenerator->GetWallGridEntry(255).rBlackoutPiece, nullptr);
    // The viewer runs the stages on its number keys (the texture map needs a GL
    // context to load, so stage 7 is not reached here).
    Key(36);
    Tick();
    EXPECT_EQ(rGenerator->GetStage(), 6);
}

// From the main menu into the generator's viewer and back by Escape, as the main loop
// runs it: the back-to-title request is met at the end of the tick by a full reset,
// which builds a new main menu, and a frame is drawn before that menu's first tick.
TEST_F(SampleMainMenu, BackFromTheGeneratorViewerTheMenuIsWholeAndItsButtonsWork)
{
    ktest::GeneratorScope tScope;
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    ResetManager tResets;
    EntityManager tEntities;
    ktest::ValueGuard<ResetManager*> tResetsGuard{Global::Shared()->gResetManager, &tResets};
    ktest::ValueGuard<EntityManager*> tEntitiesGuard{Global::Shared()->gEntityManager, &tEntities};
    // Frames are drawn into a window of the canvas's size.
    ktest::DisplayStaticsGuard tDisplayStatics;
    ktest::ValueGuard<int> tWindowW{Global::Shared()->gWindowWidth, 1366};
    ktest::ValueGuard<int> tWindowH{Global::Shared()->gWindowHeight, 768};
    ktest::ValueGuard<int> tCanvasW{Global::Shared()->gCanvasWidth, 1366};
    ktest::ValueGuard<int> tCanvasH{Global::Shared()->gCanvasHeight, 768};
    RegisterResetLists();
    auto tTickAndDraw = [&](int pCount) {
        for (int i = 0; i < pCount; i++) {
            Tick();
            MainPackage tFrame = mPackage;
            tFrame.mTickPending = true;
            Global::Shared()->gRenderHandler(tFrame);
        }
    };
    ProgramFlexibleBoot();
    FlexMenu* rMenu = mMaps->GetMenuStackHead();
    ASSERT_NE(rMenu, nullptr);
    Key(40);
    tTickAndDraw(60);
    ASSERT_FALSE(rMenu->IsIntroRunning());
    const TwoDimensionReal tCard = rMenu->GetCard();
    std::vector<TwoDimensionReal> tButtons;
    for (int i = 0; FlexButton* rButton = rMenu->GetButtonI(i); i++) tButtons.push_back(rButton->GetDimensions());
    ASSERT_EQ(tButtons.size(), MainButtons().size());
    const int tGeneratorSlot = 8;
    ASSERT_EQ(ButtonNames(rMenu)[tGeneratorSlot], "Dungeon Generator");

    Choose(rMenu, tGeneratorSlot);
    ASSERT_NE(mMaps->GetActiveLevel(), nullptr);
    ASSERT_TRUE(mMaps->GetActiveLevel()->IsOfType(AdventureLevelGenerator::cxTypeCode));
    tTickAndDraw(3);
    Key(SDL_SCANCODE_ESCAPE);
    tTickAndDraw(1);
    EXPECT_EQ(mMaps->GetActiveLevel(), nullptr) << "Escape left the viewer";
    FlexMenu* rBack = mMaps->GetMenuStackHead();
    ASSERT_NE(rBack, nullptr);
    // The card faded in at start-up only: this one is there at once, and Return here
    // would choose the entry under the pointer.
    EXPECT_FALSE(rBack->IsIntroRunning());
    tTickAndDraw(60);

    // The card and every button where the first menu had them, one row each.
    EXPECT_EQ(ButtonNames(rBack), MainButtons());
    EXPECT_FLOAT_EQ(rBack->GetCard().mTop, tCard.mTop);
    EXPECT_FLOAT_EQ(rBack->GetCard().mBot, tCard.mBot);
    EXPECT_FLOAT_EQ(rBack->GetCard().mLft, tCard.mLft);
    EXPECT_FLOAT_EQ(rBack->GetCard().mRgt, tCard.mRgt);
    for (size_t i = 0; i < tButtons.size(); i++) {
        const TwoDimensionReal& rNow = rBack->GetButtonI(static_cast<int>(i))->GetDimensions();
        EXPECT_FLOAT_EQ(rNow.mTop, tButtons[i].mTop) << MainButtons()[i];
        EXPECT_FLOAT_EQ(rNow.mBot, tButtons[i].mBot) << MainButtons()[i];
    }
    // Down moves the highlight, and a button still starts its mode.
    Key(SDL_SCANCODE_DOWN);
    tTickAndDraw(1);
    Key(SDL_SCANCODE_DOWN);
    tTickAndDraw(1);
    int tHighlighted = 0;
    for (int i = 0; FlexButton* rButton = rBack->GetButtonI(i); i++) tHighlighted += rButton->IsHighlighted() ? 1 : 0;
    EXPECT_EQ(tHighlighted, 1);
    Choose(rBack, tGeneratorSlot);
    ASSERT_NE(mMaps->GetActiveLevel(), nullptr);
    EXPECT_TRUE(mMaps->GetActiveLevel()->IsOfType(AdventureLevelGenerator::cxTypeCode));
    mMaps->ReceiveLevel(nullptr);
}

TEST_F(SampleMainMenu, LoadGameOpensTheBrowserOnTheTwoSampleSaves)
{
    SaveManager tSaves;
    ktest::ValueGuard<SaveManager*> tSavesGuard{Global::Shared()->gSaveManager, &tSaves};
    FlexMenu* rMenu = OpenTheLoadBrowser();
    ASSERT_NE(rMenu, nullptr);
    ASSERT_EQ(rMenu->GetLoadingList()->GetListSize(), 2);
    EXPECT_STREQ(rMenu->GetLoadingList()->GetNameOfElementBySlot(0), "3");
    EXPECT_STREQ(rMenu->GetPreviewInRow(1)->mNote, "After the first fights");
    EXPECT_STREQ(rMenu->GetPreviewInRow(1)->mPartyNames[0], "Zev_Human");
    EXPECT_EQ(rMenu->GetPreviewInRow(1)->mPartyLevels[0], 2);
    EXPECT_STREQ(rMenu->GetPreviewInRow(1)->mPartyNames[1], "Radavidovi_Human");
    rMenu->DeactivateLoadingMode();
}

// A double click on "Load Game": the first opens the browser, the second lands before the
// pointer moves, over the save card under "Load Game". It starts no game (the browser
// opens on "New Game"); it highlights that card, which a third click would load.
TEST_F(SampleMainMenu, ADoubleClickOnLoadGameHighlightsTheCardUnderThePointer)
{
    AdventureStage tStage;
    SaveManager tSaves;
    ktest::ValueGuard<SaveManager*> tSavesGuard{Global::Shared()->gSaveManager, &tSaves};
    FlexMenu* rMenu = OpenTheLoadBrowser();
    ASSERT_NE(rMenu, nullptr);
    ASSERT_EQ(rMenu->GetLoadingHover(), 0);
    Click();
    Tick();
    Tick();
    if (mMaps->GetActiveLevel()) {
        mMaps->ReceiveLevel(nullptr);
        FAIL() << "the second click started a game";
    }
    EXPECT_TRUE(rMenu->IsLoadingMode());
    EXPECT_EQ(rMenu->GetLoadingHover(), 1) << "the card under the pointer is not highlighted";
    rMenu->DeactivateLoadingMode();
}

TEST_F(SampleMainMenu, GalleryShowsItsEntriesOverTheMenu)
{
    FlexMenu* rMenu = PopulatePastTheIntro();
    Choose(rMenu, 2);
    EXPECT_TRUE(mMaps->IsGalleryShown());
    EXPECT_EQ(mMaps->GetGalleryMenu()->GetEntryList()->GetListSize(), 3);
}

TEST_F(SampleMainMenu, AdventureStartsANewGameWithThePartyOnTheMeadow)
{
    AdventureStage tStage;
    ASSERT_TRUE(Run("VM_SetVar('Root/Paths/System/Startup/sAdventurePath', 'S', 'Data/Adventure')"));
    FlexMenu* rMenu = PopulatePastTheIntro();
    Choose(rMenu, 0);
    EXPECT_EQ(mMaps->GetMenuStackHead(), nullptr);

    AdventureLevel* rLevel = AdventureLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    EXPECT_STREQ(rLevel->GetName(), "Meadow");
    TilemapActor* rLeader = rLevel->LocatePlayerActor();
    ASSERT_NE(rLeader, nullptr);
    EXPECT_STREQ(rLeader->GetName(), "Zev");
    EXPECT_FLOAT_EQ(rLeader->GetWorldX(), 36.0f);
    EXPECT_FLOAT_EQ(rLeader->GetWorldY(), 56.0f);
    ASSERT_NE(rLevel->LocateFollowingActor(0), nullptr);
    EXPECT_STREQ(rLevel->LocateFollowingActor(0)->GetName(), "Radavidovi");
    EXPECT_EQ(rLevel->LocateFollowingActor(1), nullptr);
    // The fighting party and its pack, which the pause menu shows.
    AdventureCombatUI* rCombat = AdventureCombatUI::Fetch();
    ASSERT_NE(rCombat, nullptr);
    ASSERT_EQ(rCombat->GetPartyCount(), 2);
    EXPECT_STREQ(rCombat->GetMemberInSlot(0)->GetName(), "Zev");
    // The walkers on the field are the fighting party, slot for slot, and no one else.
    for (int i = 0; i < rCombat->GetPartyCount(); i++) {
        TilemapActor* rWalker = (i == 0) ? rLevel->LocatePlayerActor() : rLevel->LocateFollowingActor(i - 1);
        ASSERT_NE(rWalker, nullptr) << i;
        EXPECT_STREQ(rWalker->GetName(), rCombat->GetMemberInSlot(i)->GetName()) << i;
    }
    EXPECT_EQ(rLevel->LocateFollowingActor(rCombat->GetPartyCount() - 1), nullptr);
    EXPECT_EQ(tStage.mEntities.GetEntity("Mei"), nullptr) << "no walker outside the party";
    EXPECT_EQ(AdventureInventory::Fetch()->GetPlatina(), 250);
    // Maps are found below "Data"; the debug menu's lists are filled.
    EXPECT_STREQ(AdventureLevel::xRootPath, "Data");
    EXPECT_EQ(AdventureDebug::xWarpDestinationsTotal, 2);
    mMaps->ReceiveLevel(nullptr);
}

// The sample's start-up scripts with the engine's fonts built from them, as start-up
// builds them.
class SampleMenuVersion : public ktest::SampleDataTest
{
protected:
    void SetUp() override
    {
        SampleDataTest::SetUp();
        mSavedVersion = rGlobal->gVersionText;
    }
    void TearDown() override
    {
        CopyBounded(rGlobal->gVersionText, sizeof(rGlobal->gVersionText), mSavedVersion.c_str());
        SampleDataTest::TearDown();
    }
    // The sample's start-up scripts and the menu's fonts and images, quietly.
    void StartTheSample()
    {
        ktest::StderrCapture tQuiet;
        mLua->ExecuteLuaFile("Bootstrap.lua");
        mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
        ProgramFlexibleResources();
    }
    std::string mSavedVersion;
};

TEST_F(SampleMenuVersion, TheMenuShowsTheSamplesVersionAtItsTopLeft)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    CopyBounded(rGlobal->gVersionText, sizeof(rGlobal->gVersionText), "Not Set");
    StartTheSample();
    ASSERT_NE(rGlobal->gBitmapFont, nullptr);
    FlexMenu tMenu;
    mLibrary->PushActiveEntity(&tMenu);
    mLua->ExecuteLuaFile("Data/Scripts/MainMenu/000 PopulateMainMenu.lua");
    mLibrary->PopActiveEntity();

    // The top-left corner as the menu draws it, against the same font's drawing of
    // the sample's version text and of the default.
    auto tCorner = [](const std::function<void()>& pDraw) {
        ktest::CanvasScope tCanvas;
        pDraw();
        const ktest::Readback tPixels;
        std::vector<int> tLit;
        for (int y = 0; y < 24; y++) {
            for (int x = 0; x < 200; x++) tLit.push_back(tPixels.At(x, y).r > 128 ? 1 : 0);
        }
        return tLit;
    };
    const std::vector<int> tShown = tCorner([&]() { tMenu.Render(); });
    BirchFont* rFont = rGlobal->gBitmapFont;
    const std::vector<int> tSample = tCorner([&]() { rFont->DrawText(0.0f, 0.0f, 0, 1.0f, "Sample Data 1.0"); });
    const std::vector<int> tDefault = tCorner([&]() { rFont->DrawText(0.0f, 0.0f, 0, 1.0f, "Not Set"); });
    EXPECT_GT(std::count(tShown.begin(), tShown.end(), 1), 20) << "something is written there";
    EXPECT_EQ(tShown, tSample) << "the sample's version";
    EXPECT_NE(tShown, tDefault);
}

// The main menu opens an entry on Enter or a click, not on the game's Activate key: its
// card says so in a line of its own, drawn white on the card's dark fill, at the font's
// size and between the title and the first entry.
TEST_F(SampleMenuVersion, TheMainMenuSaysHowToOpenAnEntry)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    StartTheSample();
    BirchFont* rFont = mLibrary->GetFont("Flex Menu Main");
    ASSERT_NE(rFont, nullptr);
    FlexMenu tMenu;
    ktest::StderrCapture tCapture;
    // With an argument, as a screen of the menu returns to it: no fade-in.
    mLua->PushExecPop(&tMenu, "Data/Scripts/MainMenu/000 PopulateMainMenu.lua", 1, "S", "Back");
    ASSERT_FALSE(tMenu.IsIntroRunning());
    // One tick takes in the buttons the script registered.
    tMenu.Update();

    int tLine = -1;
    float tAbove = 0.0f;
    for (int i = 0; i < tMenu.GetHeaderCount(); i++) {
        const std::string tText = tMenu.GetHeaderText(i) ? tMenu.GetHeaderText(i) : "";
        if (tText.find("Enter") != std::string::npos && tText.find("click") != std::string::npos &&
            tText.find("open") != std::string::npos) {
            tLine = i;
            break;
        }
        if (!tText.empty()) tAbove += tMenu.GetHeaderScale(i);
    }
    ASSERT_GE(tLine, 0) << "no header line says how an entry opens";
    const std::string tHint = tMenu.GetHeaderText(tLine);

    ktest::PieceReader tFrame([&tMenu]() { tMenu.Render(); });
    // The first drawing lays the card out.
    tFrame.At(0, 0);
    const TwoDimensionReal& rCard = tMenu.GetCard();
    const FlexButton* rFirst = tMenu.GetButtonI(0);
    ASSERT_NE(rFirst, nullptr);
    // The line's band on the canvas: below the lines over it, above the first entry.
    const float tLineH = static_cast<float>(rFont->GetTextHeight());
    const int tTop = static_cast<int>(rCard.mTop + 11.0f + tAbove * tLineH);
    const int tBot = static_cast<int>(rCard.mTop + rFirst->GetDimensions().mTop);
    ASSERT_LT(tTop, tBot) << "the line stands under the first entry";
    int tInk = 0, tInkTop = 1000, tInkBottom = -1, tInkLft = 10000, tInkRgt = -1;
    for (int y = tTop; y < tBot; y++)
        for (int x = static_cast<int>(rCard.mLft) + 4; x < static_cast<int>(rCard.mRgt) - 4; x++) {
            const ktest::RGB tAt = tFrame.At(x, y);
            if (tAt.r + tAt.g + tAt.b < 3 * 160) continue;
            tInk++;
            tInkTop = std::min(tInkTop, y);
            tInkBottom = std::max(tInkBottom, y);
            tInkLft = std::min(tInkLft, x);
            tInkRgt = std::max(tInkRgt, x);
        }
    ASSERT_GT(tInk, 100) << "nothing bright is written in the line's band";
    EXPECT_GE(tInkBottom - tInkTop + 1, 10) << "the line is too small to read";
    EXPECT_GE(static_cast<float>(tInkRgt - tInkLft + 1), 0.8f * static_cast<float>(rFont->GetTextWidth(tHint.c_str())))
        << "the line is not written whole";
    EXPECT_LE(tInkRgt, static_cast<int>(rCard.mRgt)) << "the line runs off the card";
    EXPECT_EQ(tCapture.Stop(), "Main menu populated.\n");
}

// The main menu's "Options" as the sample's button opens it, with the sample's fonts:
// the sound volume's number reads at the size of the button's name, beside the slider
// and inside its own row.
TEST_F(SampleMenuVersion, TheOptionsVolumeNumberReadsBesideItsSlider)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    StartTheSample();
    // The options the menu reads.
    OptionsManager tOptions;
    ktest::ValueGuard<OptionsManager*> tOptionsGuard{ rGlobal->gOptionsManager, &tOptions };
    tOptions.SetupOptionList();
    MapManager tMaps;
    ktest::ValueGuard<MapManager*> tMapsGuard{ rGlobal->gMapManager, &tMaps };
    ktest::DeletionQueueGuard tQueue;
    tMaps.PushMenuStack(new FlexMenu());
    ktest::StderrCapture tCapture;
    mLua->ExecuteLuaFile("Data/Scripts/MainMenu/020 Options.lua");
    FlexMenu* rOptions = tMaps.GetMenuStackHead();
    ASSERT_NE(rOptions, nullptr);
    FlexButton* rVolume = rOptions->GetButtonI(1);
    ASSERT_NE(rVolume, nullptr);
    ASSERT_STREQ(rVolume->GetName(), "Sound Volume");
    ASSERT_TRUE(rVolume->IsSliderMode());
    ktest::PieceReader tFrame([rOptions]() { rOptions->Render(); });
    // The first drawing lays the menu out and places its card.
    tFrame.At(0, 0);

    // The row of the button on the canvas; the number's place right of the slider's end.
    const TwoDimensionReal& rCard = rOptions->GetCard();
    const TwoDimensionReal& rRow = rVolume->GetDimensions();
    const int tTop = static_cast<int>(rCard.mTop + rRow.mTop), tBot = static_cast<int>(rCard.mTop + rRow.mBot);
    const int tFrom = static_cast<int>(rCard.mLft + rRow.mLft + rVolume->CalcSliderLeftEdge() + 156.0f);
    // Ink: pixels far from the card's colour, read just left of the number and below
    // the bar, where neither the handle nor the caps reach.
    const ktest::RGB tGround = tFrame.At(tFrom + 2, tBot - 3);
    ASSERT_LT(tGround.r + tGround.g + tGround.b, 3 * 60) << "the ground read is not the card's dark fill";
    int tInkTop = 1000, tInkBottom = -1, tInk = 0;
    for (int y = tTop - 24; y < tBot + 24; y++)
        for (int x = tFrom + 8; x < static_cast<int>(rCard.mRgt) - 5; x++) {
            const ktest::RGB tAt = tFrame.At(x, y);
            if (abs(tAt.r - tGround.r) + abs(tAt.g - tGround.g) + abs(tAt.b - tGround.b) < 240) continue;
            tInk++;
            tInkTop = std::min(tInkTop, y);
            tInkBottom = std::max(tInkBottom, y);
        }
    ASSERT_GT(tInk, 20) << "no number beside the slider";
    EXPECT_GE(tInkBottom - tInkTop + 1, 10) << "the number is too small to read";
    EXPECT_GE(tInkTop, tTop) << "the number leaves its row";
    EXPECT_LE(tInkBottom, tBot) << "the number leaves its row";
    EXPECT_EQ(tCapture.Stop(), "");
}

} // namespace
