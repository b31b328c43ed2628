// The text level's life: construction defaults, the skins and what an incomplete
// one leaves alone, the tick's counters, and major dialogues with their ending mode.
#include "textadv/level/TextLevelFixture.h"

#include "menus/dialogue/WorldDialogue.h"
#include "present/fonts/FontFixtures.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using ktest::TextLevelTest;

// These tests take a text level through its life by calling its methods and ticking it by hand.
// Building a skin takes effect only when its resources are complete, and drawing the screen fade
// depends on that as well. A major dialogue is requested, waits for the text queue, holds the
// level's tick while WorldDialogue is visible, and fades out once that is hidden. It then gives
// the command line back or, in ending mode, stays active and asks the map manager for the title.
TEST_F(TextLevelTest, ANewLevelIsDarkAndLargeUntilASkinReadsTheOptions)
{
    EXPECT_TRUE(mLevel->IsOfType(TextLevel::cxTypeCode));
    EXPECT_TRUE(mLevel->IsOfType(TiledLevel::cxTypeCode));
    EXPECT_EQ(TextLevel::Fetch(), mLevel);
    EXPECT_TRUE(mLevel->IsDarkTheme());
    EXPECT_TRUE(mLevel->IsLargeTextMode());
    EXPECT_FALSE(mLevel->IsSkinComplete());
    EXPECT_EQ(mLevel->GetCurrentZoomIndex(), 4);
    EXPECT_FLOAT_EQ(mLevel->GetCurrentZoom(), 1.0f);
    EXPECT_STREQ(mLevel->GetSaveIndex(0), "Null");
    EXPECT_STREQ(mLevel->GetLastCommand(), " ");
    EXPECT_STREQ(mLevel->GetWorldClickCommand(), "Null");
    EXPECT_EQ(mLevel->GetTicksSinceCombat(), 1003);
    EXPECT_TRUE(mLevel->GetCommandEntry()->mMouseOff);

    // Most resources present is still incomplete: the defaults stay.
    InstallSkinResources();
    mLibrary->Purge("Root/Images/TxtAdv/Navigation/ZoomTick");
    mLevel->ConstructHollowRegent();
    EXPECT_FALSE(mLevel->IsSkinComplete());
    EXPECT_TRUE(mLevel->IsDarkTheme());
    EXPECT_TRUE(mLevel->IsLargeTextMode());
    EXPECT_FALSE(mLevel->IsNavigationDisabled());

    // Complete, with no options to read: both flags end up off.
    Image("Root/Images/TxtAdv/Navigation/ZoomTick");
    mLevel->ConstructHollowRegent();
    EXPECT_TRUE(mLevel->IsSkinComplete());
    EXPECT_FALSE(mLevel->IsDarkTheme());
    EXPECT_FALSE(mLevel->IsLargeTextMode());
    EXPECT_EQ(mLevel->GetSkin().rButtons[10], mLevel->GetSkin().rNavigation[0]);
}

TEST_F(TextLevelTest, TheSkinsSetTheInterfaceSwitches)
{
    InstallSkinResources("EA|");
    mLevel->ConstructRavoderadezez();
    ASSERT_TRUE(mLevel->IsSkinComplete());
    EXPECT_TRUE(mLevel->IsOptionsDisabled());
    EXPECT_TRUE(mLevel->IsZoomDisabled());
    EXPECT_TRUE(mLevel->IsNavigationDisabled());
    // The other skin's images are not there yet.
    mLevel->ConstructHollowRegent();
    // Completeness describes the latest attempt: the skin built before was complete, yet this one,
    // without its own images, turns the flag off again.
    EXPECT_FALSE(mLevel->IsSkinComplete());
    InstallSkinResources("HR|");
    mLevel->ConstructHollowRegent();
    EXPECT_TRUE(mLevel->IsSkinComplete());
    // The first skin switched these three on, so the second has to switch them off itself and
    // cannot rely on the defaults.
    EXPECT_FALSE(mLevel->IsOptionsDisabled() || mLevel->IsZoomDisabled() || mLevel->IsNavigationDisabled());
}

TEST_F(TextLevelTest, StorageLinesZoomAndTheSuspendedLevel)
{
    mLevel->SetStorageLine(0, "gold: 3");
    // Null blanks the line instead of leaving "gold: 3" in place. The blank line then reads as an
    // empty string, unlike index 3, which answers with a null pointer.
    mLevel->SetStorageLine(0, nullptr);
    mLevel->SetStorageLine(1, "keys: 1");
    EXPECT_STREQ(mLevel->GetStorageLine(0), "");
    EXPECT_STREQ(mLevel->GetStorageLine(1), "keys: 1");
    EXPECT_EQ(mLevel->GetStorageLine(3), nullptr);
    for (const int tIndex : { -1, 9 }) mLevel->SetZoomIndex(tIndex);
    EXPECT_EQ(mLevel->GetCurrentZoomIndex(), 4);
    mLevel->SetZoomIndex(0);
    EXPECT_FLOAT_EQ(mLevel->GetCurrentZoom(), 3.7f);

    // A replaced suspended level, and one left behind by the text level, may still be
    // in its own tick: both leave through the deletion queue.
    mLevel->ProvideSuspendedLevel(new RootLevel());
    RootLevel* nSecond = new RootLevel();
    mLevel->ProvideSuspendedLevel(nSecond);
    EXPECT_EQ(mGarbage.Queued(), 1);
    EXPECT_EQ(mLevel->LiberateSuspendedLevel(), nSecond);
    EXPECT_EQ(mLevel->GetSuspendedLevel(), nullptr);
    mLevel->ProvideSuspendedLevel(nSecond);
    mMaps->ReceiveLevel(nullptr);
    mLevel = nullptr;
    EXPECT_EQ(mGarbage.Queued(), 2);
}

TEST_F(TextLevelTest, TheTicksSinceCombatCountOnFromTheStart)
{
    // The counter starts at 1003 on a new level, so three ticks make 1006 without any combat.
    for (int i = 0; i < 3; i++) Tick();
    EXPECT_EQ(mLevel->GetTicksSinceCombat(), 1006);
}

class TextLevelDialogue : public TextLevelTest
{
protected:
    void SetUp() override
    {
        TextLevelTest::SetUp();
        ConstructSkin();
        // The handler adds each command it receives to gHeard in brackets, so a gHeard that still
        // reads "nil" means no command was sent.
        mHandler = Script("Handler.lua", "gHeard = (gHeard or '') .. '[' .. LM_GetScriptArgument(0) .. ']'\n");
        mLevel->SetStringHandler(mHandler.c_str());
    }
    std::string mHandler;
};

TEST_F(TextLevelDialogue, AMajorDialogueWaitsForTheQueueOwnsTheTickAndHandsItBack)
{
    WorldDialogue* rDialogue = WorldDialogue::Fetch();
    ASSERT_NE(rDialogue, nullptr);
    // The blocker goes in ahead of the text, so the queue cannot run empty and the dialogue stays
    // pending until a key press releases it.
    mLevel->RegisterBlocker();
    mLevel->RegisterAppend("first");
    mLevel->ActivateMajorDialogueMode();
    Tick();
    EXPECT_TRUE(mLevel->IsMajorDialoguePending());
    EXPECT_FALSE(mLevel->IsMajorDialogueActive());
    PressKey(SDL_SCANCODE_X);
    EXPECT_TRUE(mLevel->IsMajorDialogueActive());
    EXPECT_TRUE(rDialogue->IsVisible());

    // While it shows, clicks and the queue are idle.
    mLevel->RegisterAppend("held back");
    Click(60, 260);
    EXPECT_EQ(GlobalText("gHeard"), "nil");
    EXPECT_EQ(LogLines(), (std::vector<std::string>{ "first" }));
    EXPECT_GT(mLevel->GetDialogueFadeTimer(), 0);

    // Once hidden it closes, fades back over 60 ticks, and the command line returns.
    rDialogue->Hide();
    Tick();
    EXPECT_TRUE(mLevel->IsMajorDialogueClosing());
    // The loop stops on the tick that ends the dialogue. The bound of 70 leaves room for the 60
    // ticks of fading and turns a fade that never finishes into a failed check, not a hang.
    for (int i = 0; i < 70 && mLevel->IsMajorDialogueActive(); i++) Tick();
    EXPECT_FALSE(mLevel->IsMajorDialogueActive());
    EXPECT_TRUE(mLevel->IsMajorDialogueJustEnded());
    // The timer stands at its full length when the dialogue ends, and the just-ended state lasts
    // while it runs down. The single tick after this prints the held text, and 60 more bring that
    // state to its end.
    EXPECT_EQ(mLevel->GetDialogueFadeTimer(), TextLevel::cxDialogueFadeTicks);
    Tick();
    EXPECT_EQ(LogLines(), (std::vector<std::string>{ "first", "held back" }));
    for (int i = 0; i < 60; i++) Tick();
    EXPECT_FALSE(mLevel->IsMajorDialogueJustEnded());
    EXPECT_FALSE(mMaps->IsBackToTitleRequested());
}

TEST_F(TextLevelDialogue, AnEndingDialogueAsksForTheTitleInsteadOfReturning)
{
    mLevel->ActivateEndingMode();
    // Nothing is queued here, so a single tick is enough for the dialogue to start.
    Tick();
    ASSERT_TRUE(mLevel->IsMajorDialogueActive());
    WorldDialogue::Fetch()->Hide();
    // Seventy ticks are more than the fade needs, so a dialogue that is still active afterwards is
    // being held on purpose and is not just slow to close.
    for (int i = 0; i < 70; i++) Tick();
    EXPECT_TRUE(mLevel->IsMajorDialogueActive());
    EXPECT_TRUE(mMaps->IsBackToTitleRequested());
    mMaps->SetBackToTitle(false);
}

} // namespace

namespace {

// The one drawing the level does itself: the screen fade's black cover, only once
// a skin is complete.
TEST_F(TextLevelTest, RenderCoversTheScreenWithTheFadeOnlyWithACompleteSkin)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    // The canvas is cleared to white first, so a red value of 255 means that nothing darkened the
    // sampled pixel at row 128, column 128.
    const auto tDrawnRed = [this]() {
        ktest::CanvasScope tCanvas;
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        mLevel->Render();
        return static_cast<int>(tCanvas.ReadRed()[128 * ktest::cxCanvasSide + 128]);
    };
    mLevel->StartFadeOut("Null");
    for (int i = 0; i < 45; i++) Tick();
    // The fade is already a quarter through, but without a complete skin it is not drawn.
    EXPECT_EQ(tDrawnRed(), 255);
    ConstructSkin();
    EXPECT_FLOAT_EQ(mLevel->GetScreenFadeAlpha(), 0.25f);
    // A black cover at alpha 0.25 over white leaves 255 * 0.75 = 191.25; the tolerance of 2 allows
    // for rounding.
    EXPECT_NEAR(tDrawnRed(), 191, 2);
    // With the 45 ticks from before this makes 180, the fade's full length at 0.25 per 45 ticks.
    // The cover is no longer drawn once the fade is over.
    for (int i = 0; i < 135; i++) Tick();
    EXPECT_EQ(tDrawnRed(), 255);
}

} // namespace
