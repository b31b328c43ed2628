// The way back from the room graph and the first-person halls: each mode is started from
// the main menu, its system menu opened by its own button, and "Main Menu" chosen; at the
// end of that tick the engine's full reset builds a new main menu, which is the same as
// the first one (its card, its buttons where they were and the scripts they run) and
// starts its modes again. Over a mode the system menu draws its card alone. Keys,
// clicks and ticks go through SDL's queue to the game's own handlers, and a frame is
// drawn after every tick.
#include "boot/Startup.h"
#include "core/base/Common.h"
#include "core/base/Global.h"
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
#include "textadv/draw/TextLevelDrawFixture.h"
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
    // Starts a mode from the main menu and opens its system menu with a click on its
    // button; the menu, settled, or none.
    FlexMenu* OpenSystemMenu(const std::string& pMode, const std::function<bool()>& pIsMode,
                             const std::function<TwoDimensionReal()>& pSystemButton)
    {
        FlexMenu* rMain = mMaps->GetMenuStackHead();
        if (!rMain) return nullptr;
        ChooseButton(rMain, pMode);
        Tick(3);
        EXPECT_TRUE(pIsMode()) << "the button started its mode";
        if (!pIsMode()) return nullptr;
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
        if (rSystem) Tick(30);
        return rSystem;
    }
    // Starts a mode from the main menu, opens its system menu with a click on its button
    // and chooses "Main Menu" there.
    void IntoAndBack(const std::string& pMode, const std::function<bool()>& pIsMode,
                     const std::function<TwoDimensionReal()>& pSystemButton)
    {
        SCOPED_TRACE(pMode);
        FlexMenu* rSystem = OpenSystemMenu(pMode, pIsMode, pSystemButton);
        ASSERT_NE(rSystem, nullptr) << "the system menu opened";
        std::vector<std::string> tNames;
        for (const ButtonSeen& rButton : Buttons(rSystem)) tNames.push_back(rButton.mName);
        EXPECT_EQ(tNames, (std::vector<std::string>{ "Back", "Main Menu", "Quit" }));
        ChooseButton(rSystem, "Main Menu");
        Tick(2);
        EXPECT_FALSE(rGlobal->gQuit) << "the program goes on";
        EXPECT_FALSE(pIsMode()) << "the mode was left";
    }

    // The two modes, how each is known, and where each keeps its system button.
    static bool IsRoomGraph()
    {
        MirefellLevel* rLevel = MirefellLevel::Fetch();
        return rLevel && !VisualLevel::Fetch();
    }
    static TwoDimensionReal RoomGraphSystem() { return MirefellLevel::Fetch()->GetSystemButton(); }
    static bool IsHalls() { return VisualLevel::Fetch() != nullptr; }
    // The view's system button stands at the top left, beside the console's left edge.
    static TwoDimensionReal HallsSystem()
    {
        BirchBitmap* rImage = DataLibrary::Fetch()->GetBitmap("Root/Images/GUI/3DUI/SystemMenuBtn");
        TwoDimensionReal tRect;
        tRect.SetWH(4.0f, 4.0f, static_cast<float>(rImage->GetWidth()), static_cast<float>(rImage->GetHeight()));
        return tRect;
    }
    // Both modes, each with how it is known and where it keeps its system button.
    struct Mode
    {
        const char* mMode;
        bool (*mIsMode)();
        TwoDimensionReal (*mButton)();
    };
    static std::vector<Mode> Modes()
    {
        return { { "Room Graph", IsRoomGraph, RoomGraphSystem }, { "First Person", IsHalls, HallsSystem } };
    }
    // The main menu as start-up builds it, settled; its card and buttons are kept.
    FlexMenu* BootToMainMenu()
    {
        mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
        ProgramFlexibleResources();
        RegisterResetLists();
        ProgramFlexibleBoot();
        FlexMenu* rFirst = SettledMainMenu();
        if (!rFirst) return nullptr;
        mCard = rFirst->GetCard();
        mButtons = Buttons(rFirst);
        return rFirst;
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
    ASSERT_NE(BootToMainMenu(), nullptr);
    ASSERT_EQ(mButtons.size(), 12u);

    // Each mode twice: the second time starts after a reset, from the new menu.
    for (int tRound = 0; tRound < 2; tRound++) {
        IntoAndBack("Room Graph", IsRoomGraph, RoomGraphSystem);
        ExpectWholeMainMenu("back from the room graph");
        IntoAndBack("First Person", IsHalls, HallsSystem);
        ExpectWholeMainMenu("back from the first-person halls");
    }

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("Error"), std::string::npos) << tPrinted;
    EXPECT_EQ(tPrinted.find("rror:"), std::string::npos) << tPrinted;
    EXPECT_EQ(tPrinted.find("not found"), std::string::npos) << tPrinted;
}

// A system menu opened over a mode draws its card and nothing else: the program's
// version, which the main menu shows in the corner, is not laid over the mode's own
// corner buttons.
TEST_F(SampleSystemMenuMainMenu, TheSystemMenuDrawsOnlyItsCardOverEachMode)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    ktest::StderrCapture tCapture;
    // The sample's version, as its bootstrap script sets it; the old text comes back after.
    struct VersionScope
    {
        std::string mSaved = Global::Shared()->gVersionText;
        ~VersionScope() { CopyBounded(Global::Shared()->gVersionText, sizeof(Global::Shared()->gVersionText), mSaved.c_str()); }
    } tVersion;
    ASSERT_TRUE(mLua->LoadLuaString("Debug_SetVersion(\"Sample Data 1.0\")"));
    mLua->ExecuteLoadedFile();
    ASSERT_STREQ(rGlobal->gVersionText, "Sample Data 1.0");
    ASSERT_NE(BootToMainMenu(), nullptr);
    ASSERT_NE(rGlobal->gBitmapFont, nullptr);

    // Lit pixels of a menu's drawing outside a rectangle grown by a margin of 2.
    auto tLitOutside = [](FlexMenu* pMenu, const TwoDimensionReal& pKeep) {
        ktest::PieceReader tPixels([pMenu]() { pMenu->Render(); });
        int tLit = 0;
        for (int y = 0; y < 768; y++)
            for (int x = 0; x < 1366; x++) {
                if (x >= pKeep.mLft - 2.0f && x <= pKeep.mRgt + 2.0f && y >= pKeep.mTop - 2.0f && y <= pKeep.mBot + 2.0f) continue;
                const ktest::RGB tAt = tPixels.At(x, y);
                if (tAt.r + tAt.g + tAt.b > 90) tLit++;
            }
        return tLit;
    };

    for (const Mode& rMode : Modes()) {
        SCOPED_TRACE(rMode.mMode);
        FlexMenu* rSystem = OpenSystemMenu(rMode.mMode, rMode.mIsMode, rMode.mButton);
        ASSERT_NE(rSystem, nullptr) << "the system menu opened";
        ASSERT_TRUE(rSystem->IsReady());
        EXPECT_EQ(tLitOutside(rSystem, rSystem->GetCard()), 0);
        ChooseButton(rSystem, "Main Menu");
        Tick(2);
        ASSERT_EQ(mMaps->GetActiveLevel(), nullptr);
        SettledMainMenu();
    }

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror:"), std::string::npos) << tPrinted;
}

// The system menu is modal over each mode: Return pressed while it stands goes to the
// menu alone, so no turn passes, the log writes nothing and the menu stays.
TEST_F(SampleSystemMenuMainMenu, ReturnUnderTheSystemMenuDoesNotReachTheWorld)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    ASSERT_NE(BootToMainMenu(), nullptr);
    for (const Mode& rMode : Modes()) {
        SCOPED_TRACE(rMode.mMode);
        FlexMenu* rSystem = OpenSystemMenu(rMode.mMode, rMode.mIsMode, rMode.mButton);
        ASSERT_NE(rSystem, nullptr) << "the system menu opened";
        MirefellLevel* rLevel = MirefellLevel::Fetch();
        ASSERT_NE(rLevel, nullptr);
        const unsigned int tTurn = mEntities->GetTurnCount();
        const int tLines = rLevel->GetConsoleLineCount();
        for (int i = 0; i < 2; i++) {
            Key(true, SDL_SCANCODE_RETURN);
            Tick();
            Key(false, SDL_SCANCODE_RETURN);
            Tick(20);
        }
        EXPECT_EQ(mEntities->GetTurnCount(), tTurn) << "a turn passed under the menu";
        ASSERT_EQ(rLevel->GetConsoleLineCount(), tLines)
            << "the log wrote: " << rLevel->GetConsoleLine(rLevel->GetConsoleLineCount() - 1);
        EXPECT_EQ(mMaps->GetMenuStackHead(), rSystem) << "the menu closed";
        ChooseButton(rSystem, "Main Menu");
        Tick(2);
        ASSERT_EQ(mMaps->GetActiveLevel(), nullptr);
        SettledMainMenu();
    }
}

// Each press of Down or Up moves the system menu's mark by one row, in the room graph
// and in the halls alike: the key goes to the menu once per press, so every row can be
// reached, and the mark stops at the first and the last row.
TEST_F(SampleSystemMenuMainMenu, EachArrowPressMovesTheSystemMenuByOneRow)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    ASSERT_NE(BootToMainMenu(), nullptr);
    // The marked rows by name; more than one is a fault of its own.
    auto tMarked = [](FlexMenu* pMenu) {
        std::string tNames;
        for (int i = 0; FlexButton* rButton = pMenu->GetButtonI(i); i++) {
            if (!rButton->IsHighlighted()) continue;
            if (!tNames.empty()) tNames += "+";
            tNames += rButton->GetName();
        }
        return tNames;
    };
    const struct
    {
        SDL_Scancode mKey;
        const char* mMarked;
    } cxPresses[] = { { SDL_SCANCODE_DOWN, "Back" },      { SDL_SCANCODE_DOWN, "Main Menu" },
                      { SDL_SCANCODE_DOWN, "Quit" },      { SDL_SCANCODE_DOWN, "Quit" },
                      { SDL_SCANCODE_UP, "Main Menu" },   { SDL_SCANCODE_UP, "Back" },
                      { SDL_SCANCODE_UP, "Back" },        { SDL_SCANCODE_DOWN, "Main Menu" } };
    for (const Mode& rMode : Modes()) {
        SCOPED_TRACE(rMode.mMode);
        FlexMenu* rSystem = OpenSystemMenu(rMode.mMode, rMode.mIsMode, rMode.mButton);
        ASSERT_NE(rSystem, nullptr) << "the system menu opened";
        int tPress = 0;
        for (const auto& rPress : cxPresses) {
            Key(true, rPress.mKey);
            Tick();
            Key(false, rPress.mKey);
            Tick(3);
            EXPECT_EQ(tMarked(rSystem), rPress.mMarked) << "after press " << ++tPress;
        }
        // The mark is on "Main Menu" now, and Return takes the player there.
        Key(true, SDL_SCANCODE_RETURN);
        Tick();
        Key(false, SDL_SCANCODE_RETURN);
        Tick(2);
        EXPECT_FALSE(rGlobal->gQuit) << "the program goes on";
        ASSERT_EQ(mMaps->GetActiveLevel(), nullptr);
        SettledMainMenu();
    }
}

// Escape closes the menu on top of a mode as its Close or Back button does, and does
// nothing else on that tick: the screen is the one shown before the menu opened, no
// other menu opens and the log writes nothing. The room graph's self menu is a card on
// the stack; the halls draw theirs in the character card, which never closes.
TEST_F(SampleSystemMenuMainMenu, EscapeClosesTheSelfMenuAndTheSystemMenu)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    ktest::StderrCapture tCapture;
    ASSERT_NE(BootToMainMenu(), nullptr);

    // Pixels of the whole screen that differ between two drawings by more than a little.
    auto tDiffering = [this](ktest::PieceReader& pBefore) {
        ktest::PieceReader tAfter([this]() { mMaps->Render(); });
        int tCount = 0;
        for (int y = 0; y < 768; y++)
            for (int x = 0; x < 1366; x++) {
                const ktest::RGB a = pBefore.At(x, y), b = tAfter.At(x, y);
                if (abs(a.r - b.r) + abs(a.g - b.g) + abs(a.b - b.b) > 12) tCount++;
            }
        return tCount;
    };
    // The self menu's row: the first under "Inventory", 85 above the pane's foot with
    // nothing carried, then one and a half lines down.
    auto tSelfRow = []() {
        MirefellLevel* rLevel = MirefellLevel::Fetch();
        return TwoDimensionReal{ 1000.0f, 600.0f - 85.0f + 15.0f + 2.0f * rLevel->GetLineHeight(), 1001.0f,
                                 600.0f - 85.0f + 15.0f + 2.0f * rLevel->GetLineHeight() + 1.0f };
    };
    struct Case
    {
        const char* mMode;
        bool (*mIsMode)();
        TwoDimensionReal (*mButton)();
        TwoDimensionReal (*mSystem)();
        const char* mFirstButton;
    };
    const Case cxCases[] = {
        { "Room Graph", IsRoomGraph, RoomGraphSystem, RoomGraphSystem, "Back" },
        { "Room Graph", IsRoomGraph, tSelfRow, RoomGraphSystem, "Examine Self" },
        { "First Person", IsHalls, HallsSystem, HallsSystem, "Back" },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(std::string(rCase.mMode) + ", " + rCase.mFirstButton);
        FlexMenu* rMain = mMaps->GetMenuStackHead();
        ASSERT_NE(rMain, nullptr);
        ChooseButton(rMain, rCase.mMode);
        Tick(3);
        ASSERT_TRUE(rCase.mIsMode()) << "the button started its mode";
        for (int i = 0; i < 6; i++) {
            Key(true, SDL_SCANCODE_SPACE);
            Tick();
            Key(false, SDL_SCANCODE_SPACE);
            Tick();
        }
        Tick(60);
        MirefellLevel* rLevel = MirefellLevel::Fetch();
        const int tLines = rLevel->GetConsoleLineCount();
        const unsigned int tTurn = mEntities->GetTurnCount();
        ktest::PieceReader tBefore([this]() { mMaps->Render(); });
        for (int y = 0; y < 768; y += ktest::PieceReader::cxPiece)
            for (int x = 0; x < 1366; x += ktest::PieceReader::cxPiece) tBefore.At(x, y);

        const TwoDimensionReal tButton = rCase.mButton();
        ClickAt((tButton.mLft + tButton.mRgt) / 2.0f, (tButton.mTop + tButton.mBot) / 2.0f);
        ASSERT_EQ(mMaps->GetMenuStackSize(), 1) << "the menu opened";
        ASSERT_NE(mMaps->GetMenuStackHead()->GetButtonI(0), nullptr);
        EXPECT_STREQ(mMaps->GetMenuStackHead()->GetButtonI(0)->GetName(), rCase.mFirstButton);
        Tick(30);

        Key(true, SDL_SCANCODE_ESCAPE);
        Tick();
        Key(false, SDL_SCANCODE_ESCAPE);
        EXPECT_EQ(mMaps->GetMenuStackSize(), 0) << "Escape closed the menu";
        Tick(5);
        EXPECT_EQ(mMaps->GetMenuStackSize(), 0) << "no menu opened after";
        EXPECT_TRUE(rCase.mIsMode()) << "the mode stays";
        EXPECT_EQ(mEntities->GetTurnCount(), tTurn) << "a turn passed";
        ASSERT_EQ(rLevel->GetConsoleLineCount(), tLines)
            << "the log wrote: " << rLevel->GetConsoleLine(rLevel->GetConsoleLineCount() - 1);
        EXPECT_EQ(tDiffering(tBefore), 0) << "the screen is the one before the menu";

        // Back to the main menu through the system menu, for the next case.
        const TwoDimensionReal tSystem = rCase.mSystem();
        ClickAt((tSystem.mLft + tSystem.mRgt) / 2.0f, (tSystem.mTop + tSystem.mBot) / 2.0f);
        FlexMenu* rSystem = mMaps->GetMenuStackHead();
        ASSERT_NE(rSystem, nullptr);
        Tick(30);
        ChooseButton(rSystem, "Main Menu");
        Tick(2);
        ASSERT_EQ(mMaps->GetActiveLevel(), nullptr);
        SettledMainMenu();
    }

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror:"), std::string::npos) << tPrinted;
}

} // namespace
