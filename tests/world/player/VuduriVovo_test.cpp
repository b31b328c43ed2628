// The player controller: keys and clicks of the room-graph mode, the lock list and
// its prefixes, and what a reset clears.
#include "world/player/VuduriVovo.h"

#include "core/base/BirchLinkedList.h"
#include "firstperson/level/VisualLevel.h"
#include "present/input/ControlManager.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/level/MirefellLevel.h"
#include "world/player/LuaContextOption.h"

#include "support/TempDir.h"
#include "support/ValueGuard.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A room-graph level with two enabled navigation buttons side by side.
class ButtonRoom : public MirefellLevel
{
public:
    // All buttons are disabled first, then two are set up. The second sits in slot 3 but carries
    // instruction 2, so a test that sees 2 knows the instruction was used and not the slot.
    ButtonRoom()
    {
        for (ButtonStruct& rButton : mButtons) rButton.mIsDisabled = true;
        mButtons[2].Set(1, 0.0f, 0.0f, nullptr);
        mButtons[3].Set(2, 40.0f, 0.0f, nullptr);
    }
};

class PlayerTest : public ktest::WorldTest
{
protected:
    void SetUp() override
    {
        ktest::WorldTest::SetUp();
        // The fixture owns the control manager. The global only borrows it, and the player reads
        // its keys from there in Update.
        mControls = new ControlManager();
        mControls->SetupControls();
        Global::Shared()->gControlManager = mControls;
        mPlayer = VuduriVovo::Fetch();
    }
    void TearDown() override
    {
        // Clear the global before the delete, so that nothing in the base teardown can reach a
        // freed control manager.
        Global::Shared()->gControlManager = nullptr;
        delete mControls;
        ktest::WorldTest::TearDown();
    }
    // One tick in which the named controls were first pressed (or released).
    void Tick(const std::vector<const char*>& pPressed, const std::vector<const char*>& pReleased = {})
    {
        // Blanking first drops the flags of the previous tick, so a press or release lasts for
        // exactly one Update.
        mControls->BlankControls();
        for (const char* rName : pPressed) mControls->GetControlState(rName)->mIsFirstPress = true;
        for (const char* rName : pReleased) mControls->GetControlState(rName)->mIsFirstRelease = true;
        mPlayer->Update();
    }

    ktest::ValueGuard<ControlManager*> mControlsGuard{Global::Shared()->gControlManager};
    // -1 is none of the instructions 0 to 6, so finding it afterwards means that no instruction
    // was given.
    ktest::ValueGuard<int> mInstruction{Actor::xInstruction, -1};
    ktest::ValueGuard<bool> mEnabled{Actor::xAreControlsEnabled, true};
    ktest::TempDir mDir;
    ControlManager* mControls = nullptr;
    VuduriVovo* mPlayer = nullptr;
};

TEST_F(PlayerTest, KeysBecomeInstructionsInTheirOrder)
{
    mMaps->ReceiveLevel(new ButtonRoom());
    // The cases with two keys pin the priority: Left with Up gives 1, so Up wins over Left, and
    // DnLevel with Right gives 2, so Right wins over DnLevel.
    const struct
    {
        std::vector<const char*> mPressed;
        int mInstruction;
    } tCases[] = {
        { { "Enter" }, 0 }, { { "Left", "Up" }, 1 }, { { "DnLevel", "Right" }, 2 }, { { "Down" }, 3 },
        { { "Left" }, 4 },  { { "UpLevel" }, 5 },   { { "DnLevel" }, 6 },
    };
    for (const auto& rCase : tCases) {
        // Without this a key that did nothing could pass on the value left by the case before.
        Actor::xInstruction = -1;
        Tick(rCase.mPressed);
        EXPECT_EQ(Actor::xInstruction, rCase.mInstruction) << rCase.mPressed[0];
    }
    Tick({});
    // The 6 comes from the last case, DnLevel.
    EXPECT_EQ(Actor::xInstruction, 6) << "left as it was when nothing applies";
}

TEST_F(PlayerTest, AClickCountsOnlyWhenPressAndReleaseShareAButton)
{
    mMaps->ReceiveLevel(new ButtonRoom());
    // x 10 lies on the first button, which starts at 0, and x 50 on the second, which starts at
    // 40.
    mControls->SetMouseCoordsByCanvas(10, 10, 0);
    Tick({ "MouseLft" });
    EXPECT_EQ(mPlayer->GetClickStartX(), 10);
    mControls->SetMouseCoordsByCanvas(50, 10, 0);
    Tick({}, { "MouseLft" });
    EXPECT_EQ(Actor::xInstruction, -1) << "pressed on one button, released on another";

    Tick({ "MouseLft" });
    // The pointer moves between press and release but stays on the second button, so the click
    // counts.
    mControls->SetMouseCoordsByCanvas(60, 20, 0);
    Tick({}, { "MouseLft" });
    EXPECT_EQ(Actor::xInstruction, 2);
}

TEST_F(PlayerTest, NothingWithoutTheRoomLevelOrWithControlsOff)
{
    Tick({ "Up" });
    EXPECT_EQ(Actor::xInstruction, -1) << "no level";
    mMaps->ReceiveLevel(new VisualLevel());
    Tick({ "Up" });
    EXPECT_EQ(Actor::xInstruction, -1) << "the first-person view takes its input elsewhere";
    mMaps->ReceiveLevel(new ButtonRoom());
    // The level is now the right kind, so the switch alone keeps the key from acting.
    Actor::xAreControlsEnabled = false;
    Tick({ "Up" });
    EXPECT_EQ(Actor::xInstruction, -1);
}

TEST_F(PlayerTest, LockListAndResets)
{
    mPlayer->AddToLockList("Cutscene");
    mPlayer->AddToLockList("Cutscene");
    mPlayer->AddToLockList("CutA");
    mPlayer->AddToLockList("cutB");
    mPlayer->AddToLockList("Menu");
    // Five adds leave four locks, because the second "Cutscene" is not added again.
    EXPECT_EQ(mPlayer->GetLockList()->GetListSize(), 4);
    // The prefix is matched with case: "Cutscene" and "CutA" go, while "cutB" and "Menu" stay.
    mPlayer->DelFromLockListPattern("Cut");
    ASSERT_EQ(mPlayer->GetLockList()->GetListSize(), 2);
    EXPECT_STREQ(mPlayer->GetLockList()->GetNameOfElementBySlot(0), "cutB");
    mPlayer->DelFromLockList("cutB");
    // "Menu" is still listed, and a single lock is enough to hold the controls.
    EXPECT_TRUE(mPlayer->AreControlsLocked());
    mPlayer->ClearLockList();
    EXPECT_FALSE(mPlayer->AreControlsLocked());

    mDir.Write("Cmd.lua", "");
    mPlayer->RegisterContextOption(mDir.File("Cmd.lua").c_str());
    mPlayer->AddToLockList("Menu");
    // Any reset shown here drops the locks and puts the click start back to -100, but a combat
    // reset keeps the context commands. Only the full reset below removes them.
    mPlayer->Reset("Combat");
    EXPECT_EQ(mPlayer->GetContextCommandList()->GetListSize(), 1);
    EXPECT_FALSE(mPlayer->AreControlsLocked());
    EXPECT_EQ(mPlayer->GetClickStartX(), -100);
    mPlayer->Reset("full game reset");
    EXPECT_EQ(mPlayer->GetContextCommandList()->GetListSize(), 0);
}

} // namespace
