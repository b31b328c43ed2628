// The debug menu driven page by page through SDL key events, the engine's event and
// logic handlers and the adventure level that hands it the ticks; and one drawn frame
// read back.
#include "adventure/debug/AdventureDebug.h"

#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/debug/AdventureDebugFixtures.h"
#include "adventure/inventory/AdventureInventory.h"
#include "boot/GameGear.h"
#include "core/base/Common.h"
#include "core/base/SysVar.h"
#include "menus/MenuFixtures.h"
#include "menus/dialogue/DialogueTopic.h"
#include "menus/dialogue/WorldDialogue.h"
#include "present/input/ControlManager.h"
#include "support/DeletionQueueGuard.h"
#include "support/StderrCapture.h"
#include "support/WorldFixture.h"

#include <SDL.h>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Scancodes of the built-in controls.
constexpr int cxUp = 82;
constexpr int cxDown = 81;
constexpr int cxLeft = 80;
constexpr int cxRight = 79;
constexpr int cxActivate = 29;
constexpr int cxCancel = 27;
constexpr int cxEscape = 41;
constexpr int cxCtrl = 224;
constexpr int cxOpenDebug = 12;

// Puts a real level under the map manager and feeds it SDL events by hand, one at a time, with no
// main loop running. Key helpers and ticks go through the same global event handler, so a test
// sees the menu react in the order in which it sends them. The guard members record the globals at
// construction, before SetUp changes them, and put them back after TearDown.
class AdventureDebugMenuTest : public ktest::WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Events left from earlier would be taken from the queue ahead of the ones a test pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        mControls = new ControlManager();
        // The controls are set up before the manager is published in the global that the engine
        // reads.
        mControls->SetupControls();
        Global::Shared()->gControlManager = mControls;
        GameGear::ShiftTo();
        AdventureDebug::HookToLuaState(L());
        BuildPackage::HookToLuaState(L());
        DataLibrary::HookToLuaState(L());
        mLevel = new AdventureLevel();
        mLevel->SetName("Sample");
        // The map manager holds the level from here on. mLevel is a borrowed pointer, which is why
        // TearDown does not delete it.
        mMaps->ReceiveLevel(mLevel);
        // The level's arrival fade holds the field for its first ticks.
        for (int i = 0; i < 60; i++) Tick();
    }
    void TearDown() override
    {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // The global is cleared before the delete, so it does not point at a freed manager while
        // the rest is torn down.
        Global::Shared()->gControlManager = nullptr;
        delete mControls;
        // Balances the SDL_InitSubSystem call in SetUp, as SDL counts the users of a subsystem.
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        WorldTest::TearDown();
    }

    // Sends one key change and handles it at once, without a tick. A failed ASSERT in here leaves
    // this helper but not the calling test.
    void Dispatch(bool pDown, int pScancode)
    {
        SDL_Event tEvent{};
        tEvent.type = pDown ? SDL_KEYDOWN : SDL_KEYUP;
        tEvent.key.keysym.scancode = static_cast<SDL_Scancode>(pScancode);
        // SDL_PushEvent gives 1 when the event was queued, 0 when a filter dropped it and a
        // negative number on an error.
        ASSERT_EQ(SDL_PushEvent(&tEvent), 1) << SDL_GetError();
        // The event is taken off the queue again and into gCurrentEvent, where the handler looks
        // for it, so the queue is empty for the next call.
        ASSERT_EQ(SDL_PeepEvents(&Global::Shared()->gCurrentEvent, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 1);
        Global::Shared()->gEventHandler(mPackage);
    }
    // A tick is an SDL_USEREVENT sent down the same path as the keys, so logic runs when a test
    // asks for it and not by the clock.
    void Tick()
    {
        SDL_Event tTick{};
        tTick.type = SDL_USEREVENT;
        ASSERT_EQ(SDL_PushEvent(&tTick), 1);
        ASSERT_EQ(SDL_PeepEvents(&Global::Shared()->gCurrentEvent, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 1);
        Global::Shared()->gEventHandler(mPackage);
    }
    // One press in one tick, released in the next.
    void Press(int pScancode, int pTimes = 1)
    {
        // Every round releases the key and ticks again, so the next round is a new press and not a
        // held key. Three presses therefore cost six ticks. Other keys, such as a held Ctrl, are
        // left as they are.
        for (int i = 0; i < pTimes; i++) {
            Dispatch(true, pScancode);
            Tick();
            Dispatch(false, pScancode);
            Tick();
        }
    }
    AdventureDebug& Menu() { return *mLevel->GetDebugMenu(); }
    // Opens the menu and the main page's entry at the cursor.
    void OpenPage(int pMainCursor)
    {
        Press(cxOpenDebug);
        ASSERT_TRUE(Menu().IsVisible());
        // The main page opens with its cursor on 0, so this many steps down land on that index.
        // For 0 the loop in Press does not run at all.
        Press(cxDown, pMainCursor);
        Press(cxActivate);
    }
    // The folder in pPath has to be added with AddPath first. A null pText leaves the text as
    // SysVar::Create made it, and the library gets DeleteSysVar along with the pointer to free the
    // variable.
    void AddVariable(const char* pPath, float pNumber, const char* pText)
    {
        SysVar* tVar = SysVar::Create();
        tVar->mNumeric = pNumber;
        if (pText) ResetString(tVar->mAlpha, pText);
        ASSERT_TRUE(mLibrary->RegisterPointer(pPath, tVar, DataLibrary::DeleteSysVar));
    }

    // With one argument a guard just records the value; a second argument, as for the item list
    // path below, also sets it straight away.
    ktest::ValueGuard<ControlManager*> mControlsGuard{Global::Shared()->gControlManager};
    ktest::ValueGuard<FrameHandler> mEventGuard{Global::Shared()->gEventHandler};
    ktest::ValueGuard<FrameHandler> mLogicGuard{Global::Shared()->gLogicHandler};
    ktest::ValueGuard<FrameHandler> mRenderGuard{Global::Shared()->gRenderHandler};
    ktest::ValueGuard<uint32_t> mTicksGuard{Global::Shared()->gLogicTicks};
    ktest::ValueGuard<SDL_Event> mEventRecordGuard{Global::Shared()->gCurrentEvent};
    ktest::DebugListsGuard mLists;
    ktest::ValueGuard<char*> mItemList{AdventureLevel::xItemListPath, nullptr};
    MainPackage mPackage{};
    ControlManager* mControls = nullptr;
    AdventureLevel* mLevel = nullptr;
};

TEST_F(AdventureDebugMenuTest, OpensClosesAndReturnsToTheEntryLeft)
{
    Press(cxOpenDebug);
    ASSERT_TRUE(Menu().IsVisible());
    EXPECT_EQ(Menu().GetPage(), AdventureDebug::cxPageMain);
    // Eleven entries give the cursor values 0 to 10, the last being the one that closes the menu.
    EXPECT_EQ(Menu().GetEntryCount(), 11);
    Press(cxEscape);
    EXPECT_FALSE(Menu().IsVisible());

    struct Case
    {
        int mCursor;
        int mPage;
        int mBackKey;
    };
    // Entries 6 and 7 are left out because they stay on the main page here: 6 has no topics to
    // list, and 7 acts at once.
    const Case cxCases[] = {
        { 1, AdventureDebug::cxPageScenes, cxCancel },      { 2, AdventureDebug::cxPageScriptVars, cxEscape },
        { 3, AdventureDebug::cxPageEnemies, cxCancel },     { 4, AdventureDebug::cxPageParty, cxCancel },
        { 5, AdventureDebug::cxPageForms, cxEscape },       { 8, AdventureDebug::cxPageScriptHunter, cxCancel },
        { 9, AdventureDebug::cxPageBuilds, cxCancel },      { 0, AdventureDebug::cxPageWarp, cxCancel },
    };
    for (const Case& rCase : cxCases) {
        OpenPage(rCase.mCursor);
        EXPECT_EQ(Menu().GetPage(), rCase.mPage) << rCase.mCursor;
        EXPECT_EQ(Menu().GetCursor(), 0) << rCase.mCursor;
        Press(rCase.mBackKey);
        EXPECT_EQ(Menu().GetPage(), AdventureDebug::cxPageMain) << rCase.mCursor;
        EXPECT_EQ(Menu().GetCursor(), rCase.mCursor) << rCase.mCursor;
        // The menu has to be closed before the next round, because OpenPage starts by pressing the
        // open key and expects a visible menu.
        Press(cxCancel);
        EXPECT_FALSE(Menu().IsVisible()) << rCase.mCursor;
    }

    // "Close This Menu", and the cursor stopping at both ends.
    Press(cxOpenDebug);
    Press(cxUp);
    EXPECT_EQ(Menu().GetCursor(), 0);
    // Fourteen steps from 0 would pass the end, so the cursor must stop at 10 and not wrap round.
    Press(cxDown, 14);
    EXPECT_EQ(Menu().GetCursor(), 10);
    Press(cxActivate);
    EXPECT_FALSE(Menu().IsVisible());
}

TEST_F(AdventureDebugMenuTest, NoMenuOnTheNowhereLevel)
{
    // The name is changed after the level has arrived, so the open key is checked against the name
    // the level has at that moment.
    mLevel->SetName("NOWHERE");
    Press(cxOpenDebug);
    EXPECT_FALSE(Menu().IsVisible());
}

TEST_F(AdventureDebugMenuTest, WarpTreeWalksFoldersAndBack)
{
    AdventureDebug::AllocateWarpDestinations(3);
    AdventureDebug::SetWarpDestination(0, "Town/North/Inn");
    AdventureDebug::SetWarpDestination(1, "Town/South/Shop");
    AdventureDebug::SetWarpDestination(2, "Sample");
    OpenPage(0);
    ASSERT_EQ(Menu().GetPage(), AdventureDebug::cxPageWarp);
    // Three destinations give two root entries, since both Town paths share one folder.
    EXPECT_EQ(Menu().GetEntryCount(), 2);
    Press(cxActivate);
    EXPECT_EQ(Menu().GetWarpBackDepth(), 1);
    Press(cxDown);
    // The cursor is on 1, which is South, so the list one level deeper holds Shop.
    Press(cxActivate);
    EXPECT_EQ(Menu().GetWarpBackDepth(), 2);
    EXPECT_STREQ(Menu().GetCurrentWarpList()->GetNameOfElementBySlot(0), "Shop");
    Press(cxCancel);
    EXPECT_EQ(Menu().GetWarpBackDepth(), 1);
    // Going back puts the cursor on the folder just left: South is entry 1 of Town, and Town is
    // entry 0 of the root.
    EXPECT_EQ(Menu().GetCursor(), 1);
    EXPECT_EQ(Menu().GetEntryCount(), 2);
    Press(cxCancel);
    EXPECT_EQ(Menu().GetWarpBackDepth(), 0);
    EXPECT_EQ(Menu().GetCursor(), 0);
    Press(cxDown);
    // Sample is a leaf, so choosing it starts the level transition and hides the menu instead of
    // going deeper.
    Press(cxActivate);
    EXPECT_FALSE(Menu().IsVisible());
    EXPECT_STREQ(mLevel->GetTransitionDestination(), "Sample");
}

TEST_F(AdventureDebugMenuTest, VariableListingScrollsWithTheCursor)
{
    mLibrary->AddPath("Root/Variables/Chapter/Flags/");
    AddVariable("Root/Variables/Chapter/Flags/sName", 0.0f, "Mei");
    // The text "null" counts as no text, so this variable is listed by its number, with six
    // decimals.
    AddVariable("Root/Variables/Chapter/Flags/iCount", 2.5f, "null");
    // Starting at 2 brings the total to 100 with the two variables above.
    for (int i = 2; i < 100; i++) {
        char tPath[80];
        snprintf(tPath, sizeof(tPath), "Root/Variables/Chapter/Flags/v%02d", i);
        AddVariable(tPath, static_cast<float>(i), nullptr);
    }
    OpenPage(2);
    ASSERT_EQ(Menu().GetVariableCount(), 100);
    EXPECT_STREQ(Menu().GetVariableName(0), "Root/Variables/Chapter/Flags/sName");
    EXPECT_STREQ(Menu().GetVariableValue(0), "S: Mei");
    EXPECT_STREQ(Menu().GetVariableValue(1), "N: 2.500000");

    struct Step
    {
        int mKey;
        int mTimes;
        bool mCtrl;
        int mCursor;
        int mOffset;
    };
    // The steps build on each other, as the cursor is not reset between them. With Ctrl one press
    // moves ten rows: 29 and three presses give 59. The offsets fit the cursor minus 28, held
    // between 0 and 43: 59 gives 31, while 99 would give 71 and is held at 43.
    const Step cxSteps[] = {
        { cxDown, 28, false, 28, 0 }, { cxDown, 1, false, 29, 1 }, { cxDown, 3, true, 59, 31 },
        { cxDown, 9, true, 99, 43 },  { cxUp, 1, true, 89, 43 },   { cxUp, 9, true, 0, 0 },
    };
    for (const Step& rStep : cxSteps) {
        // Ctrl goes down before the presses and stays down through all of them, since Press
        // releases just its own key.
        if (rStep.mCtrl) Dispatch(true, cxCtrl);
        Press(rStep.mKey, rStep.mTimes);
        if (rStep.mCtrl) {
            Dispatch(false, cxCtrl);
            // This tick lets the release of Ctrl take effect before the next step, which may want
            // single rows.
            Tick();
        }
        EXPECT_EQ(Menu().GetCursor(), rStep.mCursor);
        EXPECT_EQ(Menu().GetVariableOffset(), rStep.mOffset) << rStep.mCursor;
    }
}

TEST_F(AdventureDebugMenuTest, ShortVariableListingsNeverScroll)
{
    mLibrary->AddPath("Root/Variables/A/B/");
    for (int i = 0; i < 40; i++) {
        char tPath[64];
        snprintf(tPath, sizeof(tPath), "Root/Variables/A/B/v%02d", i);
        AddVariable(tPath, 0.0f, nullptr);
    }
    OpenPage(2);
    // Forty-five presses on 40 rows stop at row 39. In the listing of 100 rows that cursor would
    // give an offset of 11; here it stays 0.
    Press(cxDown, 45);
    EXPECT_EQ(Menu().GetCursor(), 39);
    EXPECT_EQ(Menu().GetVariableOffset(), 0);
}

TEST_F(AdventureDebugMenuTest, EnemyPageTogglesCamouflageAndRespawns)
{
    // One destroyed enemy is recorded first, so that the count has something to drop from when
    // entry 1 is chosen.
    mLevel->MarkEnemyDestroyed("Slime A");
    OpenPage(3);
    Press(cxDown);
    Press(cxActivate);
    EXPECT_EQ(mLevel->GetDestroyedEnemyCount(), 0);
    Press(cxDown);
    Press(cxActivate);
    EXPECT_TRUE(AdventureDebug::xCamouflageMode);
    Press(cxActivate);
    EXPECT_FALSE(AdventureDebug::xCamouflageMode);
    // Back to entry 0, which has no check of its own. It must leave the page open, or the three
    // steps down would not reach entry 3, the way back.
    Press(cxUp, 2);
    Press(cxActivate);
    Press(cxDown, 3);
    Press(cxActivate);
    EXPECT_EQ(Menu().GetPage(), AdventureDebug::cxPageMain);
    EXPECT_EQ(Menu().GetCursor(), 3);
}

TEST_F(AdventureDebugMenuTest, EnemyPageWithoutALevelReturnsToMain)
{
    // A menu of its own is used, because the level's menu goes away with the level.
    AdventureDebug tMenu;
    tMenu.Show();
    mMaps->LiberateLevel();
    // Once the map manager has let go of the level nobody else frees it, so the test takes it
    // over.
    std::unique_ptr<AdventureLevel> tOwner(mLevel);
    tMenu.SetToEnemies();
    // The page is set without a level to work on, and a single update is enough to fall back to
    // the main page.
    tMenu.Update();
    EXPECT_EQ(tMenu.GetPage(), AdventureDebug::cxPageMain);
}

TEST_F(AdventureDebugMenuTest, PartyPageAwardsPlatinaAndCrafting)
{
    // The script adds its first argument to a global, so gsMade records every run in order, parted
    // by semicolons.
    const std::string tItems = mWorkDir.Write("Items.lua", "gsMade = (gsMade or \"\") .. LM_GetScriptArgument(0) .. \";\"\n");
    LuaManager::HookToLuaState(L());
    ResetString(AdventureLevel::xItemListPath, tItems.c_str());
    AdventureInventory* rInventory = AdventureInventory::Fetch();
    ASSERT_NE(rInventory, nullptr);
    // The award is checked as a difference, so the test does not depend on the platina held at the
    // start.
    const int tBefore = rInventory->GetPlatina();
    OpenPage(4);
    Press(cxDown, 4);
    Press(cxActivate);
    EXPECT_EQ(rInventory->GetPlatina(), tBefore + 1000);
    Press(cxDown);
    Press(cxActivate);
    // One press runs the item script six times, and the "x10" is part of the argument, not ten
    // separate runs.
    EXPECT_EQ(GlobalText("gsMade"), "Adamantite Powder x10;Adamantite Flakes x10;Adamantite Shard x10;Adamantite Piece x10;"
                                    "Adamantite Chunk x10;Adamantite Ore x10;");
    // Resets the path set above before the fixture's guard puts the earlier pointer back.
    ResetString(AdventureLevel::xItemListPath, nullptr);
    Press(cxDown);
    Press(cxActivate);
    EXPECT_EQ(Menu().GetPage(), AdventureDebug::cxPageMain);
    EXPECT_EQ(Menu().GetCursor(), 4);
}

TEST_F(AdventureDebugMenuTest, FormsRunTheirHandlerAndCutscenesFire)
{
    mLibrary->AddPath("Root/Paths/System/Startup/");
    // Both scripts below are found from this path: a form as FormHandlers/name.lua, a cutscene as
    // the cutscene folder, the scene's name and Debug_Startup.lua.
    AddVariable("Root/Paths/System/Startup/sAdventurePath", 0.0f, mWorkDir.Path().c_str());
    mWorkDir.Write("FormHandlers/Mei_Bee.lua", "gsForm = \"Bee\"\n");
    mWorkDir.Write("Scenes/Opening/Debug_Startup.lua", "gsScene = \"Opening\"\n");
    // Slot 0 stays an empty text, so the test has to step down once to reach the form in slot 1.
    AdventureDebug::AllocateFormHandlers(2);
    AdventureDebug::SetFormHandler(1, "Mei_Bee");
    AdventureDebug::AllocateSceneListings(1);
    AdventureDebug::SetSceneListing(0, "Opening");
    ktest::ValueGuard<char*> tFolder{AdventureCombatUI::xCutsceneFolderPath, const_cast<char*>("Scenes")};

    OpenPage(5);
    Press(cxDown);
    Press(cxActivate);
    EXPECT_FALSE(Menu().IsVisible());
    EXPECT_EQ(GlobalText("gsForm"), "Bee");

    OpenPage(1);
    EXPECT_EQ(Menu().GetEntryCount(), 1);
    Press(cxActivate);
    EXPECT_FALSE(Menu().IsVisible());
    EXPECT_EQ(GlobalText("gsScene"), "Opening");
}

TEST_F(AdventureDebugMenuTest, TopicLevelsGoDownToMinusOne)
{
    // With no topics registered, entry 6 has nothing to show and the menu stays on the main page.
    OpenPage(6);
    EXPECT_EQ(Menu().GetPage(), AdventureDebug::cxPageMain);
    // Closes the menu, so that the next OpenPage can open it again.
    Press(cxEscape);

    WorldDialogue* rDialogue = WorldDialogue::Fetch();
    ASSERT_NE(rDialogue, nullptr);
    rDialogue->RegisterTopic("Alpha", "Alpha", 0);
    rDialogue->RegisterTopic("Beta", "Beta", 5);
    OpenPage(6);
    ASSERT_EQ(Menu().GetPage(), AdventureDebug::cxPageTopics);
    EXPECT_EQ(Menu().GetTopicCount(), 2);
    // Three steps down from level 0 would give -3, but the level stops at -1.
    Press(cxLeft, 3);
    DialogueTopic* rAlpha = static_cast<DialogueTopic*>(rDialogue->GetTopicList()->GetElementBySlot(0));
    DialogueTopic* rBeta = static_cast<DialogueTopic*>(rDialogue->GetTopicList()->GetElementBySlot(1));
    EXPECT_EQ(Menu().GetTopicLevel(0), -1);
    // The topic itself is checked while the page is still open, so a change must reach it at once
    // and not on leaving. Beta goes from 5 to 9 in the same way.
    EXPECT_EQ(rAlpha->GetLevel(), -1);
    Press(cxDown);
    Press(cxRight, 4);
    EXPECT_EQ(rBeta->GetLevel(), 9);
    Press(cxCancel);
    EXPECT_EQ(Menu().GetCursor(), 6);
}

TEST_F(AdventureDebugMenuTest, ClearOverlayStartsAOneTickFade)
{
    OpenPage(7);
    EXPECT_EQ(Menu().GetPage(), AdventureDebug::cxPageMain);
    // The fade runs from full to zero alpha, so the overlay is gone at its end, and without a hold
    // it does not stay up.
    const AdventureLevel::ScriptFade& rFade = mLevel->GetScriptFade();
    EXPECT_TRUE(rFade.mIsActive);
    EXPECT_EQ(rFade.mTicks, 1);
    EXPECT_FLOAT_EQ(rFade.mStart.a, 1.0f);
    EXPECT_FLOAT_EQ(rFade.mEnd.a, 0.0f);
    EXPECT_FALSE(rFade.mHold);
}

TEST_F(AdventureDebugMenuTest, ScriptHunterPageChecksTheChosenFolder)
{
    mWorkDir.Write("Checked/Bad.lua", "x]]]\n");
    AdventureDebug::FetchScriptHunterPaths()->AddElementAsTail("X", InitializeString("%s/Checked/", mWorkDir.Path().c_str()));
    OpenPage(8);
    EXPECT_EQ(Menu().GetEntryCount(), 1);
    // Capturing starts after the page is open, so the text holds what the scan prints and not the
    // messages of the set-up.
    ktest::StderrCapture tCapture;
    Press(cxActivate);
    const std::string tText = tCapture.Stop();
    EXPECT_NE(tText.find("Bad.lua\n Warning: Three R-brackets found on line 1.\n"), std::string::npos) << tText;
    EXPECT_NE(tText.find("Script hunter completes. 1 lua files scanned.\n"), std::string::npos) << tText;
}

TEST_F(AdventureDebugMenuTest, BuildsPageRunsThePackageInEachOutputMode)
{
    mWorkDir.Write("BuildFiles/Build Scripts/Demo.lua", R"(
        BP_Create("Demo Release")
            BP_SetProperty("Build Directory", "Release/")
            BP_SetProperty("Register Command", "Create Directory", "Data")
        DL_PopActiveObject()
    )");
    OpenPage(9);
    ASSERT_EQ(Menu().GetPage(), AdventureDebug::cxPageBuilds);
    // Two settings and one package: entry 0 switches emulation, entry 1 the output mode, and entry
    // 2 runs Demo.lua's package.
    EXPECT_EQ(Menu().GetEntryCount(), 3);
    EXPECT_TRUE(Menu().IsEmulating());
    EXPECT_EQ(Menu().GetOutputMode(), AdventureDebug::cxOutputConsole);
    // Two presses switch emulation off and on again, so the package runs below are still emulated.
    Press(cxActivate, 2);
    EXPECT_TRUE(Menu().IsEmulating());
    Press(cxDown);
    Press(cxActivate);
    EXPECT_EQ(Menu().GetOutputMode(), AdventureDebug::cxOutputHardDrive);
    // It takes two more presses to get from the hard drive back to the console, so there is
    // another mode between them.
    Press(cxActivate, 2);
    EXPECT_EQ(Menu().GetOutputMode(), AdventureDebug::cxOutputConsole);

    Press(cxDown);
    {
        ktest::StderrCapture tCapture;
        Press(cxActivate);
        // The command joins the build directory "Release/" and the argument "Data".
        EXPECT_NE(tCapture.Stop().find("mkdir 'Release/Data'\n"), std::string::npos);
    }
    Press(cxUp);
    Press(cxActivate);
    Press(cxDown);
    Press(cxActivate);
    // The whole file is compared, so it holds the one line of this run and nothing from the
    // console run before.
    EXPECT_EQ(ktest::TempDir::Read(mWorkDir.File("Build Output.txt")), "mkdir 'Release/Data'\n");

    // Each entry runs the scripts again; the second package is listed too.
    Press(cxCancel);
    Press(cxActivate);
    EXPECT_EQ(Menu().GetEntryCount(), 4);
}

// The menu drawn on a 256 x 256 canvas: the grey overlay everywhere and the
// selected first entry in magenta.
class AdventureDebugDrawTest : public ktest::FontTest
{
protected:
    void SetUp() override
    {
        ktest::FontTest::SetUp();
        // Without a GL context the library and font are not made, and each test skips itself on
        // the same check.
        if (!mGL) return;
        mLibraryOwner = std::make_unique<DataLibrary>();
        Global::Shared()->gDataLibrary = mLibraryOwner.get();
        mFont = new BirchFont();
        mFont->ConstructWith(ktest::cxTestFontPath, 20, 0);
        ASSERT_TRUE(mFont->IsReady());
        mLibraryOwner->RegisterFont("Sans 20", mFont, "None");
        // The font is registered under its own name first, and the alias then leads from the name
        // the menu asks for to it.
        mLibraryOwner->RegisterFontAlias("Sans 20", "Adventure Debug Font");
    }
    void TearDown() override
    {
        Global::Shared()->gDataLibrary = nullptr;
        // The library goes before the base class tears down, with the global already cleared.
        // mFont is not deleted here, as it was handed to the library.
        mLibraryOwner.reset();
        ktest::FontTest::TearDown();
    }
    ktest::ValueGuard<DataLibrary*> mLibraryGuard{Global::Shared()->gDataLibrary};
    ktest::ValueGuard<MapManager*> mMapsGuard{Global::Shared()->gMapManager, nullptr};
    std::unique_ptr<DataLibrary> mLibraryOwner;
    BirchFont* mFont = nullptr;
};

TEST_F(AdventureDebugDrawTest, DrawsTheOverlayAndTheSelectedEntry)
{
    if (!mGL) GTEST_SKIP() << ktest::GLContext::Error();
    AdventureDebug tMenu;
    // Drawing a hidden menu must do no harm, even before Show has been called.
    tMenu.Render();
    tMenu.Show();
    ASSERT_TRUE(tMenu.IsFontReady());
    ktest::CanvasScope tCanvas;
    tMenu.Render();
    const ktest::Readback tFrame;
    // This point lies far from the first entry, so it shows the overlay alone: grey 46 in each
    // channel, within 3 for rounding.
    const ktest::Pixel tCorner = tFrame.At(250, 250);
    EXPECT_NEAR(tCorner.r, 46, 3);
    EXPECT_NEAR(tCorner.g, 46, 3);
    EXPECT_NEAR(tCorner.b, 46, 3);
    int tMagenta = 0;
    for (int y = 0; y < 256; y++) {
        for (int x = 0; x < 256; x++) {
            const ktest::Pixel tPixel = tFrame.At(x, y);
            // Magenta is strong in red and blue and weak in green. The grey overlay fails the test
            // on red, so just the selected entry's text is counted.
            if (tPixel.r > 150 && tPixel.b > 150 && tPixel.g < 100) tMagenta++;
        }
    }
    EXPECT_GT(tMagenta, 20);
}

} // namespace

namespace {

TEST_F(AdventureDebugDrawTest, TheLevelDrawsItsVisibleMenuInsteadOfTheMenuBackdrop)
{
    if (!mGL) GTEST_SKIP() << ktest::GLContext::Error();
    // The flag starts as false, so finding it true later proves that the level's Render set it.
    ktest::ValueGuard<bool> tMenusFlag{MapManager::xHasRenderedMenus, false};
    ktest::DeletionQueueGuard tQueue;
    AdventureLevel tLevel;
    ktest::CanvasScope tCanvas;
    tLevel.Render();
    EXPECT_TRUE(MapManager::xHasRenderedMenus);
    EXPECT_EQ(ktest::Readback().At(250, 250).r, 0);
    // Without the white pixel and the field font the level is not ready and draws
    // nothing at all, not even the screens it hosts; the menus flag is still taken.
    tLevel.GetDebugMenu()->Show();
    // The first Render left the flag true, so it is cleared again before the second one is
    // checked.
    MapManager::xHasRenderedMenus = false;
    tLevel.Render();
    EXPECT_TRUE(MapManager::xHasRenderedMenus);
    EXPECT_EQ(ktest::Readback().At(250, 250).r, 0);
}

} // namespace
