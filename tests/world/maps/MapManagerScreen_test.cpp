// The screen around the level: the menu stack with scripts that push, pop or close
// menus while it is walked, levels replaced from inside their own update, the fade,
// the shake, the overlay, the menu backdrop and the MapM_ functions.
#include "world/maps/MapManager.h"

#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/inventory/AdventureInventory.h"
#include "menus/flex/FlexMenu.h"
#include "menus/dialogue/WorldDialogue.h"
#include "present/images/BirchBitmap.h"
#include "world/maps/RootLevel.h"

#include "support/GLContext.h"
#include "support/StderrCapture.h"
#include "support/WorldFixture.h"

#include <SDL_opengl.h>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// A menu or level that logs what happens to it and can run a test step from its update.
class LogMenu : public FlexMenu
{
public:
    // The log is held by reference and must outlive the menu, which writes to it once more when it
    // is deleted.
    LogMenu(std::string& pLog, const char* pTag) : mLog(pLog), mTag(pTag) {}
    ~LogMenu() override { mLog += "~" + mTag + ";"; }
    void Update() override
    {
        mLog += "U" + mTag + ";";
        // The step is the last thing Update does, so after it returns no member of this menu is
        // touched.
        if (mOnUpdate) mOnUpdate();
    }
    void UpdateInactive() override { mLog += "I" + mTag + ";"; }
    // Replaces the real drawing, so the stack can be rendered in a test without a GL context.
    void Render() override { mLog += "R" + mTag + ";"; }
    std::function<void()> mOnUpdate;

private:
    std::string& mLog;
    std::string mTag;
};

class LogLevel : public RootLevel
{
public:
    LogLevel(std::string& pLog, const char* pTag) : mLog(pLog), mTag(pTag) {}
    ~LogLevel() override { mLog += "~" + mTag + ";"; }
    void Update() override
    {
        mLog += "U" + mTag + ";";
        if (mOnUpdate) mOnUpdate();
        // Touches its own members after the script ran, as a real level would.
        mLog += "u" + mTag + ";";
    }
    std::function<void()> mOnUpdate;

private:
    std::string& mLog;
    std::string mTag;
};

// Lua calls the hooks as plain functions with no way to reach the fixture, so they find the log
// here. It is set only between SetUp and TearDown.
std::string* gxScriptLog = nullptr;

// Stand-ins for the script functions of later modes that hand over levels or drop menus.
int Hook_Test_ReplaceLevel(lua_State*)
{
    // The manager takes ownership of the new level and lets go of the one it had, which may be the
    // very level whose update called this script.
    MapManager::Fetch()->ReceiveLevel(new LogLevel(*gxScriptLog, "New"));
    return 0;
}

int Hook_Test_PopMenu(lua_State*)
{
    MapManager::Fetch()->PopMenuStack();
    return 0;
}

int Hook_Test_OpenMenu(lua_State*)
{
    MapManager::Fetch()->PushMenuStack(new LogMenu(*gxScriptLog, "Opened"));
    return 0;
}

class MapManagerScreenTest : public ktest::WorldTest
{
protected:
    void SetUp() override
    {
        // The base has to come first: the registrations below need the Lua state it prepares.
        ktest::WorldTest::SetUp();
        gxScriptLog = &mLog;
        lua_register(L(), "Test_ReplaceLevel", Hook_Test_ReplaceLevel);
        lua_register(L(), "Test_PopMenu", Hook_Test_PopMenu);
        lua_register(L(), "Test_OpenMenu", Hook_Test_OpenMenu);
    }
    void TearDown() override
    {
        // The fixture's members are still alive here, so menus and levels freed by the base can
        // write their last entry into mLog.
        ktest::WorldTest::TearDown();
        gxScriptLog = nullptr;
    }
    // The stack owns the menu, so the pointer is good only until the menu is closed or popped. The
    // latest push is the head.
    LogMenu* Push(const char* pTag)
    {
        auto* tMenu = new LogMenu(mLog, pTag);
        mMaps->PushMenuStack(tMenu);
        return tMenu;
    }

    std::string mLog;
    // These flags are static members of MapManager and would carry over from one test to the next.
    // Each guard sets a known starting value.
    ktest::ValueGuard<bool> mUpdatedGuard{MapManager::xHasUpdatedMenus, false};
    ktest::ValueGuard<bool> mRenderedGuard{MapManager::xHasRenderedMenus, false};
    ktest::ValueGuard<bool> mExtrasGuard{MapManager::xDontRenderExtras, false};
    ktest::ValueGuard<float> mAlphaGuard{MapManager::xCandidateAlpha, 1.0f};
    ktest::ValueGuard<bool> mOneGameGuard{MapManager::xOnlyOneGame, false};
};

TEST_F(MapManagerScreenTest, MenuStackClosesByPendingFlagOrForce)
{
    EXPECT_FALSE(mMaps->UpdateMenuStack(false)) << "an empty stack";
    EXPECT_FALSE(mMaps->UpdateMenuStack(true));
    EXPECT_EQ(mLog, "");

    LogMenu* tOnly = Push("A");
    // The menu asks to close from its own update. It can be deleted in the same call, but only
    // after that update has returned.
    tOnly->mOnUpdate = [tOnly] { tOnly->SetClosingFlag(true); };
    // True although the stack is empty afterwards: the result says there was a menu to update when
    // the call began.
    EXPECT_TRUE(mMaps->UpdateMenuStack(false));
    EXPECT_EQ(mLog, "UA;~A;") << "closed and deleted in the same update";
    EXPECT_FALSE(mMaps->MenuStackHasContents());

    mLog.clear();
    Push("Lower");
    Push("Head");
    EXPECT_TRUE(mMaps->UpdateMenuStack(false));
    // The forced call still updates both menus before it pops the head, hence the second UHead and
    // ILower.
    EXPECT_TRUE(mMaps->UpdateMenuStack(true));
    EXPECT_EQ(mLog, "UHead;ILower;UHead;ILower;~Head;") << "force pops the head without a pending close";
    mMaps->RenderMenuStack();
    EXPECT_EQ(mMaps->GetMenuStackSize(), 1);
    mMaps->PopMenuStack();
    // The stack is already empty, and one pop too many does nothing.
    mMaps->PopMenuStack();
    EXPECT_EQ(mLog, "UHead;ILower;UHead;ILower;~Head;RLower;~Lower;");
}

TEST_F(MapManagerScreenTest, TheMenuThatAskedToCloseGoesEvenWhenAScriptOpenedAnother)
{
    Push("Lower");
    LogMenu* tHead = Push("Head");
    // Opened is pushed on top while Head is running, so Head is no longer the top when its closing
    // flag is seen. Popping whatever is on top would delete the wrong menu.
    tHead->mOnUpdate = [this, tHead] {
        ASSERT_TRUE(Run("Test_OpenMenu()"));
        tHead->SetClosingFlag(true);
    };
    mMaps->UpdateMenuStack(false);
    EXPECT_EQ(mLog, "UHead;ILower;~Head;") << "the new menu was not stacked when the walk began";
    EXPECT_EQ(mMaps->GetMenuStackSize(), 2);
    mLog.clear();
    mMaps->RenderMenuStack();
    // Rendering goes from the head downwards.
    EXPECT_EQ(mLog, "ROpened;RLower;");
}

TEST_F(MapManagerScreenTest, AScriptPoppingTheRunningMenuDoesNotFreeItUnderItsFeet)
{
    LogMenu* tLower = Push("Lower");
    LogMenu* tHead = Push("Head");
    // The first pop takes Head, which is running and therefore goes to the deletion queue. The
    // second takes Lower, which is not running and is deleted on the spot, so the walk must not go
    // on to it.
    tHead->mOnUpdate = [this, tHead] {
        ASSERT_TRUE(Run("Test_PopMenu() Test_PopMenu()"));
        tHead->SetClosingFlag(true); // still alive: it is running
    };
    (void)tLower;
    mMaps->UpdateMenuStack(false);
    EXPECT_EQ(mLog, "UHead;~Lower;") << "the lower menu was not running and went at once; no one updates it after";
    EXPECT_FALSE(mMaps->MenuStackHasContents());
    // One entry, not two: the closing flag set after the pop must not get Head deleted a second
    // time.
    EXPECT_EQ(mGarbage.Queued(), 1);
    mGarbage.Flush();
    EXPECT_EQ(mLog, "UHead;~Lower;~Head;") << "deleted once, later";
}

TEST_F(MapManagerScreenTest, AScriptReplacingTheRunningLevel)
{
    auto* tOld = new LogLevel(mLog, "Old");
    // The level is replaced in the middle of its own Update, which still writes to the log
    // afterwards. Freed at once, it would be touching dead memory there.
    tOld->mOnUpdate = [this] { ASSERT_TRUE(Run("Test_ReplaceLevel()")); };
    mMaps->ReceiveLevel(tOld);
    mMaps->Update();
    EXPECT_EQ(mLog, "UOld;uOld;") << "the old level finished its update alive";
    ASSERT_NE(mMaps->GetActiveLevel(), nullptr);
    // The old level is still in the queue, so its address cannot have been reused and the
    // comparison means something.
    EXPECT_NE(mMaps->GetActiveLevel(), tOld);
    EXPECT_EQ(mGarbage.Queued(), 1);
    // The new level gets its first update only in the tick after it arrived.
    mMaps->Update();
    EXPECT_EQ(mLog, "UOld;uOld;UNew;uNew;");
    mGarbage.Flush();
    EXPECT_EQ(mLog, "UOld;uOld;UNew;uNew;~Old;");

    // A level that a script acts on is not freed under it either.
    mLog.clear();
    RootLevel* rNew = mMaps->GetActiveLevel();
    mLibrary->PushActiveEntity(rNew);
    // Null leaves the map manager without a level. No update is running, but the level is on the
    // active stack, so it is queued instead of deleted.
    mMaps->ReceiveLevel(nullptr);
    EXPECT_EQ(mLog, "");
    mLibrary->PopActiveEntity();
    mGarbage.Flush();
    EXPECT_EQ(mLog, "~New;");
}

TEST_F(MapManagerScreenTest, LevelOrderOfTheUpdateAndItsMenuFlag)
{
    auto* tLevel = new LogLevel(mLog, "L");
    mMaps->ReceiveLevel(tLevel);
    Push("M");
    mMaps->Update();
    // A level sets this flag to say that the menus have had their update for the tick.
    tLevel->mOnUpdate = [] { MapManager::xHasUpdatedMenus = true; };
    mMaps->Update();
    // Three updates make up the log: UL;uL;UM; then UL;uL; with the flag set, and UL;uL; again
    // with the gallery open.
    mMaps->ShowGallery();
    tLevel->mOnUpdate = nullptr;
    mMaps->Update();
    mMaps->HideGallery();
    EXPECT_EQ(mLog, "UL;uL;UM;UL;uL;UL;uL;") << "the level's flag and the gallery both keep the menus still";
}

TEST_F(MapManagerScreenTest, FadeInFromBlackOverOneHundredTwentyTicks)
{
    mMaps->BeginFade();
    EXPECT_TRUE(mMaps->IsOverlayShown());
    EXPECT_FLOAT_EQ(mMaps->GetFadeAlpha(), 1.0f);
    mMaps->Update();
    EXPECT_FLOAT_EQ(mMaps->GetFadeAlpha(), 1.0f - 1.0f / 120.0f);
    // One update has already run, so counting starts at 2. After n updates the alpha is 1 - n/120,
    // which makes 0.5 at 60.
    for (int i = 2; i <= 60; i++) mMaps->Update();
    EXPECT_FLOAT_EQ(mMaps->GetFadeAlpha(), 0.5f);
    for (int i = 61; i <= 119; i++) mMaps->Update();
    EXPECT_TRUE(mMaps->IsOverlayShown());
    // 1 - 119/120 is the small difference of two nearly equal numbers, so an absolute tolerance
    // fits better than EXPECT_FLOAT_EQ, which scales with the value.
    EXPECT_NEAR(mMaps->GetFadeAlpha(), 1.0f / 120.0f, 1e-6);
    mMaps->Update();
    EXPECT_FALSE(mMaps->IsOverlayShown()) << "the 120th update ends it";
    EXPECT_FALSE(mMaps->IsFading());

    mMaps->SetOverlayColor(0.2f, 0.4f, 0.6f, 0.0f);
    EXPECT_FALSE(mMaps->IsOverlayShown()) << "alpha 0 hides the overlay";
    mMaps->SetOverlayColor(0.2f, 0.4f, 0.6f, 0.5f);
    EXPECT_TRUE(mMaps->IsOverlayShown());

    mMaps->BeginFade();
    // The overlay stays visible, but with the script's colour; the fade no longer counts it down.
    mMaps->SetOverlayColor(0.2f, 0.4f, 0.6f, 0.5f);
    EXPECT_FALSE(mMaps->IsFading()) << "a script's colour replaces a running fade";
}

TEST_F(MapManagerScreenTest, ShakeFromScriptsAndItsFactors)
{
    // Strength 4 for half a second, which at 60 ticks per second makes 30.
    ASSERT_TRUE(Run("MapM_Shake(4, 0.5)"));
    EXPECT_TRUE(mMaps->IsShaking());
    EXPECT_EQ(mMaps->GetShakeTicksLeft(), 30);
    mMaps->Update();
    // Starts away from zero so that the 0 expected for tY must have been written by the call.
    float tX = 1.0f, tY = 1.0f;
    mMaps->GetShakeFactors(tX, tY);
    // 62.83185 is 20 pi, ten full swings over the shake. At 29/30 the angle is two thirds of pi
    // short of a full turn, its sine is -0.8660, and 4 times that is -3.4641.
    EXPECT_NEAR(tX, -3.4641f, 1e-3) << "4 x sin(29/30 x 62.83185)";
    EXPECT_EQ(tY, 0.0f);

    // Refused shakes leave the running one alone.
    ASSERT_TRUE(Run("MapM_Shake(-1, 2) MapM_Shake(9, 0.01)"));
    EXPECT_EQ(mMaps->GetShakeTicksLeft(), 29);
    for (int i = 0; i < 29; i++) mMaps->Update();
    EXPECT_FALSE(mMaps->IsShaking());
    mMaps->GetShakeFactors(tX, tY);
    EXPECT_EQ(tX, 0.0f);

    ktest::StderrCapture tCapture;
    ASSERT_TRUE(Run("MapM_Shake(4)"));
    // Searching backwards from position 0 finds the text only at the very start, so this is a
    // prefix check.
    EXPECT_EQ(tCapture.Stop().rfind("MapM_Shake: Failed, invalid argument list.", 0), 0u);
    EXPECT_FALSE(mMaps->IsShaking());
}

TEST_F(MapManagerScreenTest, ShakeAndOverlayNumbersFromScriptsAreChecked)
{
    // Each case runs on a map manager at rest, with a grey overlay at half opacity.
    const struct
    {
        const char* mCode;
        bool mRefused; // with a message naming the function
        bool mShakes;
        int mTicks;
    } tCases[] = {
        { "MapM_Shake(0/0, 1)", true, false, 0 },
        { "MapM_Shake(4, 0/0)", true, false, 0 },
        { "MapM_Shake(math.huge, 1)", true, false, 0 },
        { "MapM_Shake(-math.huge, 1)", true, false, 0 },
        { "MapM_Shake(4, math.huge)", true, false, 0 },
        { "MapM_Shake(4, -math.huge)", true, false, 0 },
        { "MapM_Shake(1e300, 1)", false, true, 60 },          // held inside float's range
        { "MapM_Shake(4, 1e300)", false, true, 2147483647 }, // held inside int's range
        { "MapM_Shake(4, -1e300)", false, false, 0 },         // fewer than 1 tick: refused quietly
        { "MapM_Shake(4, 0.35)", false, true, 20 },           // seconds in single precision
        { "MapM_SetOverlayColor(0/0, 0, 0, 1)", true, false, 0 },
        { "MapM_SetOverlayColor(1, 0, 0, 0/0)", true, false, 0 },
        { "MapM_SetOverlayColor(1, math.huge, 0, 1)", true, false, 0 },
    };
    for (const auto& rCase : tCases) {
        SCOPED_TRACE(rCase.mCode);
        // A fresh manager for each case, so a shake accepted in one row cannot show up in the
        // next.
        MapManager tMaps;
        // Points the script functions at the local manager. Declared after tMaps, the guard is
        // destroyed first and restores the pointer before tMaps is gone.
        ktest::ValueGuard<MapManager*> tCurrent(Global::Shared()->gMapManager, &tMaps);
        tMaps.SetOverlayColor(0.5f, 0.5f, 0.5f, 0.5f);
        ktest::StderrCapture tErrors;
        ASSERT_TRUE(Run(rCase.mCode));
        const std::string tText = tErrors.Stop();
        // The function's name is the code up to the bracket, which lets a single check cover both
        // functions.
        const std::string tName = std::string(rCase.mCode).substr(0, std::string(rCase.mCode).find('('));
        // Both parts of the message must be there. Comparing with mRefused also fails a row that
        // prints the message without being meant to.
        EXPECT_EQ(tText.find(tName + ": Failed, ") != std::string::npos && tText.find("is not a finite number") != std::string::npos,
                  rCase.mRefused)
            << tText;
        EXPECT_EQ(tMaps.IsShaking(), rCase.mShakes);
        // For 0.35 seconds the float lies slightly below the decimal value: times 60 it is about
        // 20.9999996, which is cut to 20 and not 21.
        EXPECT_EQ(tMaps.GetShakeTicksLeft(), rCase.mTicks);
        tMaps.Update();
        float tX = 0.0f, tY = 0.0f;
        tMaps.GetShakeFactors(tX, tY);
        EXPECT_FALSE(std::isnan(tX)) << "the frame is never moved by NaN";
        const KestrelColor& rOverlay = tMaps.GetOverlayColor();
        // A refused colour leaves the grey overlay as it was, so no NaN or infinity reaches a
        // channel.
        EXPECT_TRUE(std::isfinite(rOverlay.r) && std::isfinite(rOverlay.g) && std::isfinite(rOverlay.b) && std::isfinite(rOverlay.a));
        EXPECT_TRUE(tMaps.IsOverlayShown());
    }
}

TEST_F(MapManagerScreenTest, ScriptFunctionsOfTheScreen)
{
    LogMenu* tHead = Push("Head");
    // MapM_BackToTitle and MapM_PushMenuStackHead accept arguments they have no use for. The type
    // read is that of Head, pushed as the active object and popped again in the same script.
    ASSERT_TRUE(Run("MapM_SetOneGame(true) MapM_SetOverlayColor(1, 0, 0, 0.25) MapM_BackToTitle(1, 2)"
                    "MapM_PushMenuStackHead('ignored') t = RO_GetType() DL_PopActiveObject()"));
    EXPECT_TRUE(MapManager::xOnlyOneGame);
    EXPECT_TRUE(mMaps->IsOverlayShown());
    EXPECT_FLOAT_EQ(mMaps->GetOverlayColor().a, 0.25f);
    EXPECT_TRUE(mMaps->IsBackToTitleRequested());
    EXPECT_EQ(GlobalNumber("t"), 4001);
    (void)tHead;

    mMaps->PopMenuStack();
    // The pop stays in the script even though there is no menu to push, and the active stack must
    // still end up level.
    ASSERT_TRUE(Run("MapM_PushMenuStackHead() t = RO_GetType() DL_PopActiveObject()"));
    EXPECT_EQ(GlobalNumber("t"), 0) << "an empty stack pushes nothing active";
    EXPECT_EQ(mLibrary->GetActiveStackSize(), 0);

    ktest::StderrCapture tCapture;
    ASSERT_TRUE(Run("MapM_SetOneGame() MapM_SetOverlayColor(1, 1, 1)"));
    const std::string tErr = tCapture.Stop();
    EXPECT_NE(tErr.find("MapM_SetOneGame: Failed, invalid argument list."), std::string::npos) << tErr;
    EXPECT_NE(tErr.find("MapM_SetOverlayColor: Failed, invalid argument list."), std::string::npos) << tErr;
}

TEST_F(MapManagerScreenTest, MenuBackdropFollowsTheFlags)
{
    auto* tBase = new BirchBitmap();
    auto* tOver = new BirchBitmap();
    mLibrary->AddPath("Root/Images/GUI/Background/");
    // The library takes the bitmap together with its deleter. MenuBGOver is left unregistered at
    // first, to see how the plan copes with a missing image.
    ASSERT_TRUE(mLibrary->RegisterPointer("Root/Images/GUI/Background/MenuBG", tBase, BirchBitmap::DeleteThis));
    // The plan only says what would be drawn, so the choice can be checked without drawing
    // anything.
    MapManager::MenuBackdrop tPlan = mMaps->PlanMenuBackdrop();
    EXPECT_EQ(tPlan.rBase, tBase);
    EXPECT_EQ(tPlan.rOver, nullptr) << "a missing image is simply not drawn";
    ASSERT_TRUE(mLibrary->RegisterPointer("Root/Images/GUI/Background/MenuBGOver", tOver, BirchBitmap::DeleteThis));

    MapManager::xCandidateAlpha = 0.25f;
    tPlan = mMaps->PlanMenuBackdrop();
    EXPECT_EQ(tPlan.rOver, tOver);
    EXPECT_FLOAT_EQ(tPlan.mOverAlpha, 0.25f);
    EXPECT_TRUE(tPlan.mDrawMenus);
    EXPECT_FALSE(tPlan.mDrawGallery);

    // Takes away the upper image only. The flag goes back to false so that the gallery alone
    // explains the missing upper image below.
    MapManager::xDontRenderExtras = true;
    EXPECT_EQ(mMaps->PlanMenuBackdrop().rOver, nullptr);
    MapManager::xDontRenderExtras = false;

    mMaps->ShowGallery();
    tPlan = mMaps->PlanMenuBackdrop();
    EXPECT_EQ(tPlan.rBase, tBase);
    EXPECT_EQ(tPlan.rOver, nullptr) << "the gallery is drawn over MenuBG only";
    EXPECT_FALSE(tPlan.mDrawMenus);
    EXPECT_TRUE(tPlan.mDrawGallery);
    mMaps->HideGallery();

    // A level that drew the menus itself this frame suppresses the backdrop and the stack.
    BirchLinkedList tList(false);
    mMaps->AddToRenderList(&tList);
    EXPECT_EQ(tList.GetListSize(), 1);
    // Set by hand here, in the place of a level that has drawn the menus itself.
    MapManager::xHasRenderedMenus = true;
    tPlan = mMaps->PlanMenuBackdrop();
    EXPECT_EQ(tPlan.rBase, nullptr);
    EXPECT_EQ(tPlan.rOver, nullptr);
    EXPECT_FALSE(tPlan.mDrawMenus);
    // Building the render list clears the flag, so a level has to set it again in each frame in
    // which it draws the menus.
    mMaps->AddToRenderList(&tList);
    EXPECT_FALSE(MapManager::xHasRenderedMenus) << "cleared for every frame";
}

TEST_F(MapManagerScreenTest, ResetsEmptyTheScreenOrReplaceTheCombatScreen)
{
    mMaps->ReceiveLevel(new LogLevel(mLog, "L"));
    Push("A");
    Push("B");
    // A new combat screen has this on. Turning it off makes the replacement visible without
    // comparing addresses, which the allocator could reuse.
    mMaps->GetAdventureCombatUI()->SetMemoryCursor(false);
    AdventureInventory* rInventory = mMaps->GetAdventureInventory();
    // Replaces just the combat screen: inventory, menus and level all stay.
    mMaps->Reset("Combat");
    EXPECT_TRUE(mMaps->GetAdventureCombatUI()->IsMemoryCursor()) << "a fresh combat screen";
    EXPECT_EQ(mMaps->GetAdventureInventory(), rInventory);
    EXPECT_EQ(mMaps->GetMenuStackSize(), 2);
    EXPECT_EQ(mLog, "");
    mMaps->Reset("Something Else");
    mMaps->Reset("full game reset");
    // The menus go from the head down, then the level.
    EXPECT_EQ(mLog, "~B;~A;~L;");
    EXPECT_FALSE(mMaps->IsMapReady());
    EXPECT_FALSE(mMaps->MenuStackHasContents());
}

} // namespace

namespace {

// One drawn frame of the map manager over a white canvas: the fade's black overlay,
// half gone after sixty ticks, and the overlay colour once the fade is over.
class MapManagerDrawing : public ktest::GLTest
{
};

TEST_F(MapManagerDrawing, FadeAndOverlayColourReachTheScreen)
{
    // Saves the whole global record and restores it at the end. Declared before tMaps, it outlives
    // the manager, which is thus destroyed under the same settings it was built with.
    ktest::ValueGuard<Global> tRecord(*Global::Shared());
    // Cleared before the manager is constructed, so that the drawing has no images to look up.
    Global::Shared()->gDataLibrary = nullptr;
    Global::Shared()->gCanvasWidth = 1366;
    Global::Shared()->gCanvasHeight = 768;
    MapManager tMaps;

    // Renders one frame over white and returns the red value of the centre pixel. Red is enough,
    // since black over white is always grey.
    auto tFrame = [&tMaps]() {
        int tWidth = 0, tHeight = 0;
        // Asks for the size in pixels, which on high-density displays differs from the window's
        // size. Viewport and read position both depend on it.
        SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &tWidth, &tHeight);
        glViewport(0, 0, tWidth, tHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Maps the canvas one to one with y pointing down: 0 is the top edge and 768 the bottom.
        glOrtho(0.0, 1366.0, 768.0, 0.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        // With this blending, black at alpha a over white leaves 255 x (1 - a), the formula behind
        // the expected values below.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        tMaps.Render();
        glFinish();
        unsigned char tPixel[4] = {0, 0, 0, 0};
        // The frame is never swapped to the front, so it has to be read from the back buffer.
        glReadBuffer(GL_BACK);
        glReadPixels(tWidth / 2, tHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, tPixel);
        return static_cast<int>(tPixel[0]);
    };

    tMaps.BeginFade();
    EXPECT_NEAR(tFrame(), 0, 1) << "opaque black right after the fade begins";
    for (int i = 0; i < 60; i++) tMaps.Update();
    // Alpha is 0.5 after sixty ticks, and 255 x 0.5 is 127.5. The tolerance covers the rounding.
    EXPECT_NEAR(tFrame(), 128, 2) << "half of the black is gone after sixty ticks";
    for (int i = 0; i < 60; i++) tMaps.Update();
    EXPECT_NEAR(tFrame(), 255, 1) << "gone after the 120th tick";
    tMaps.SetOverlayColor(0.0f, 0.0f, 0.0f, 0.25f);
    // 255 x 0.75 is 191.25.
    EXPECT_NEAR(tFrame(), 191, 2);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
