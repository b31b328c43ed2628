// The way back from the room graph and the first-person halls: each mode is started from
// the main menu, its system menu opened by its own button, and "Main Menu" chosen; at the
// end of that tick the engine's full reset builds a new main menu, which is the same as
// the first one (its card, its buttons where they were and the scripts they run) and
// starts its modes again. Keys, clicks and ticks go through SDL's queue to the game's
// own handlers, and a frame is drawn after every tick.
#include "boot/Startup.h"
#include "core/data/DataLibrary.h"
#include "firstperson/level/VisualLevel.h"
#include "menus/flex/FlexButton.h"
#include "menus/flex/FlexMenu.h"
#include "present/cameras/CameraManager.h"
#include "present/images/BirchBitmap.h"
#include "present/ui/VirtualButtonExecutionPack.h"
#include "roomgraph/level/MirefellLevel.h"
#include "support/DisplayStaticsGuard.h"
#include "support/GLContext.h"
#include "support/RoomGraphSampleStatics.h"
#include "support/SampleMapFixture.h"
#include "support/StderrCapture.h"
#include "world/resets/ResetManager.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// One button of a menu as the player meets it: its name, where it stands and what it runs.
struct ButtonSeen
{
    std::string mName;
    TwoDimensionReal mRect;
    std::string mScript;
};

class SampleSystemMenuMainMenu : public ktest::SampleMapTest
{
protected:
    void SetUp() override
    {
        SampleMapTest::SetUp();
        rGlobal->gResetManager = &mResets;
        rGlobal->gCameraManager = &mCameras;
    }

    // A logic tick and the frame after it.
    void Tick(int pCount = 1)
    {
        for (int i = 0; i < pCount; i++) {
            Ticks(1);
            MainPackage tFrame = mPackage;
            tFrame.mTickPending = true;
            rGlobal->gRenderHandler(tFrame);
        }
    }
    // A left click at a canvas point: pressed for one tick, let go the next.
    void ClickAt(float pX, float pY)
    {
        mControls->SetMouseCoordsByCanvas(static_cast<int>(pX), static_cast<int>(pY), 0);
        LeftButton(true);
        Tick();
        LeftButton(false);
        Tick();
    }
    void ChooseButton(FlexMenu* pMenu, const std::string& pName)
    {
        for (int i = 0; FlexButton* rButton = pMenu->GetButtonI(i); i++) {
            if (pName != rButton->GetName()) continue;
            const TwoDimensionReal& rCard = pMenu->GetCard();
            const TwoDimensionReal& rRect = rButton->GetDimensions();
            mControls->SetMouseCoordsByCanvas(static_cast<int>(rCard.mLft + rRect.mLft + 1.0f),
                                              static_cast<int>(rCard.mTop + (rRect.mTop + rRect.mBot) / 2.0f), 0);
            Tick();
            ClickAt(rCard.mLft + rRect.mLft + 1.0f, rCard.mTop + (rRect.mTop + rRect.mBot) / 2.0f);
            return;
        }
        ADD_FAILURE() << "no button " << pName;
    }
    static std::vector<ButtonSeen> Buttons(FlexMenu* pMenu)
    {
        std::vector<ButtonSeen> tSeen;
        for (int i = 0; FlexButton* rButton = pMenu->GetButtonI(i); i++) {
            ButtonSeen tButton{ rButton->GetName(), rButton->GetDimensions(), "" };
            BirchLinkedListEntry* rHead = rButton->GetExecPackList()->GetHeadEntry();
            if (rHead) tButton.mScript = static_cast<VirtualButtonExecutionPack*>(rHead->rData)->mScriptPath;
            tSeen.push_back(tButton);
        }
        return tSeen;
    }
    // The main menu, once it has settled: a card still fading in is ended by a key; a
    // settled card takes the key as a choice, so none is pressed then.
    FlexMenu* SettledMainMenu()
    {
        FlexMenu* rMenu = mMaps->GetMenuStackHead();
        if (!rMenu) return nullptr;
        if (rMenu->IsIntroRunning()) {
            Key(true, SDL_SCANCODE_RETURN);
            Tick();
            Key(false, SDL_SCANCODE_RETURN);
        }
        Tick(60);
        return rMenu;
    }
    // The main menu is the one start-up built: one menu, no level, the same card, and
    // every button in its place running its script.
    void ExpectWholeMainMenu(const char* pAfter)
    {
        SCOPED_TRACE(pAfter);
        EXPECT_EQ(mMaps->GetActiveLevel(), nullptr);
        ASSERT_EQ(mMaps->GetMenuStackSize(), 1);
        FlexMenu* rMenu = SettledMainMenu();
        ASSERT_NE(rMenu, nullptr);
        EXPECT_FALSE(rMenu->IsIntroRunning());
        EXPECT_FLOAT_EQ(rMenu->GetCard().mLft, mCard.mLft);
        EXPECT_FLOAT_EQ(rMenu->GetCard().mTop, mCard.mTop);
        EXPECT_FLOAT_EQ(rMenu->GetCard().mRgt, mCard.mRgt);
        EXPECT_FLOAT_EQ(rMenu->GetCard().mBot, mCard.mBot);
        const std::vector<ButtonSeen> tNow = Buttons(rMenu);
        ASSERT_EQ(tNow.size(), mButtons.size());
        for (size_t i = 0; i < tNow.size(); i++) {
            EXPECT_EQ(tNow[i].mName, mButtons[i].mName);
            EXPECT_EQ(tNow[i].mScript, mButtons[i].mScript) << mButtons[i].mName;
            EXPECT_FLOAT_EQ(tNow[i].mRect.mTop, mButtons[i].mRect.mTop) << mButtons[i].mName;
            EXPECT_FLOAT_EQ(tNow[i].mRect.mBot, mButtons[i].mRect.mBot) << mButtons[i].mName;
            EXPECT_FLOAT_EQ(tNow[i].mRect.mLft, mButtons[i].mRect.mLft) << mButtons[i].mName;
        }
    }
    // Starts a mode from the main menu, opens its system menu with a click on its button
    // and chooses "Main Menu" there.
    void IntoAndBack(const std::string& pMode, const std::function<bool()>& pIsMode,
                     const std::function<TwoDimensionReal()>& pSystemButton)
    {
        SCOPED_TRACE(pMode);
        FlexMenu* rMain = mMaps->GetMenuStackHead();
        ASSERT_NE(rMain, nullptr);
        ChooseButton(rMain, pMode);
        Tick(3);
        ASSERT_TRUE(pIsMode()) << "the button started its mode";
        EXPECT_EQ(mMaps->GetMenuStackSize(), 0);
        // The manor opens on key presses that let its fog pass; the halls take none.
        for (int i = 0; i < 6; i++) {
            Key(true, SDL_SCANCODE_SPACE);
            Tick();
            Key(false, SDL_SCANCODE_SPACE);
            Tick();
        }

        const TwoDimensionReal tButton = pSystemButton();
        ClickAt((tButton.mLft + tButton.mRgt) / 2.0f, (tButton.mTop + tButton.mBot) / 2.0f);
        FlexMenu* rSystem = mMaps->GetMenuStackHead();
        ASSERT_NE(rSystem, nullptr) << "the system menu opened";
        Tick(30);
        std::vector<std::string> tNames;
        for (const ButtonSeen& rButton : Buttons(rSystem)) tNames.push_back(rButton.mName);
        EXPECT_EQ(tNames, (std::vector<std::string>{ "Back", "Main Menu", "Quit" }));
        ChooseButton(rSystem, "Main Menu");
        Tick(2);
        EXPECT_FALSE(rGlobal->gQuit) << "the program goes on";
        EXPECT_FALSE(pIsMode()) << "the mode was left";
    }

    ktest::RoomGraphSampleStatics mStatics;
    ktest::DisplayStaticsGuard mDisplayStatics;
    ktest::ValueGuard<int> mWindowW{rGlobal->gWindowWidth, 1366};
    ktest::ValueGuard<int> mWindowH{rGlobal->gWindowHeight, 768};
    ktest::ValueGuard<int> mCanvasW{rGlobal->gCanvasWidth, 1366};
    ktest::ValueGuard<int> mCanvasH{rGlobal->gCanvasHeight, 768};
    ktest::ValueGuard<ResetManager*> mResetsGuard{rGlobal->gResetManager};
    ktest::ValueGuard<CameraManager*> mCamerasGuard{rGlobal->gCameraManager};
    ktest::ValueGuard<bool> mQuit{rGlobal->gQuit, false};
    ktest::ValueGuard<bool> mFullReset{rGlobal->gFullResetRequested, false};
    ktest::ValueGuard<bool> mMenusDrawn{MapManager::xHasRenderedMenus};
    ktest::ValueGuard<int> mNoHighlight{FlexMenu::xNoHighlightTimer};
    ktest::ValueGuard<float> mCandidateAlpha{MapManager::xCandidateAlpha};
    ResetManager mResets;
    CameraManager mCameras;
    TwoDimensionReal mCard;
    std::vector<ButtonSeen> mButtons;
};

TEST_F(SampleSystemMenuMainMenu, MainMenuLeavesTheRoomGraphAndTheHallsForAWholeMainMenu)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    ktest::StderrCapture tCapture;
    mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
    ProgramFlexibleResources();
    RegisterResetLists();
    ProgramFlexibleBoot();
    FlexMenu* rFirst = SettledMainMenu();
    ASSERT_NE(rFirst, nullptr);
    mCard = rFirst->GetCard();
    mButtons = Buttons(rFirst);
    ASSERT_EQ(mButtons.size(), 12u);

    auto tIsRoomGraph = [] {
        MirefellLevel* rLevel = MirefellLevel::Fetch();
        return rLevel && !VisualLevel::Fetch();
    };
    auto tRoomGraphSystem = [] { return MirefellLevel::Fetch()->GetSystemButton(); };
    auto tIsHalls = [] { return VisualLevel::Fetch() != nullptr; };
    // The view's system button stands at the top left, beside the console's left edge.
    auto tHallsSystem = [] {
        BirchBitmap* rImage = DataLibrary::Fetch()->GetBitmap("Root/Images/GUI/3DUI/SystemMenuBtn");
        TwoDimensionReal tRect;
        tRect.SetWH(4.0f, 4.0f, static_cast<float>(rImage->GetWidth()), static_cast<float>(rImage->GetHeight()));
        return tRect;
    };

    // Each mode twice: the second time starts after a reset, from the new menu.
    for (int tRound = 0; tRound < 2; tRound++) {
        IntoAndBack("Room Graph", tIsRoomGraph, tRoomGraphSystem);
        ExpectWholeMainMenu("back from the room graph");
        IntoAndBack("First Person", tIsHalls, tHallsSystem);
        ExpectWholeMainMenu("back from the first-person halls");
    }

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("Error"), std::string::npos) << tPrinted;
    EXPECT_EQ(tPrinted.find("rror:"), std::string::npos) << tPrinted;
    EXPECT_EQ(tPrinted.find("not found"), std::string::npos) << tPrinted;
}

} // namespace
