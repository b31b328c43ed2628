// Flexible buttons: option stepping, slider ranges and dragging with the mouse,
// measurements, and the two script functions with their hand-over to the base.
#include "menus/flex/FlexButton.h"

#include "menus/MenuTestFixture.h"
#include "support/StderrCapture.h"

namespace {

class FlexButtonTest : public ktest::MenuTest
{
protected:
    // A menu of one button configured by the given property calls.
    FlexButton* OneButton(const std::string& pSetup)
    {
        mMenu = PushMenu("FlexMenu_RegisterButton('Volume') " + pSetup + " DL_PopActiveObject()");
        return mMenu->GetButtonI(0);
    }
    // Runs property calls on the button and returns what the last one gave.
    std::string On(FlexButton* pButton, const std::string& pCode)
    {
        mLibrary->PushActiveEntity(pButton);
        EXPECT_TRUE(Run("Result = " + pCode));
        mLibrary->PopActiveEntity();
        return LuaGlobal("Result");
    }
    FlexMenu* mMenu = nullptr;
};

TEST_F(FlexButtonTest, OptionsStepAndWrapWithoutRunningScripts)
{
    FlexButton* rButton =
        OneButton("FlexButton_SetProperty('Option Count', 3) FlexButton_SetProperty('Option Text', 0, 'Low') "
                  "FlexButton_SetProperty('Option Text', 1, 'Mid') FlexButton_SetProperty('Option Text', 2, 'High') "
                  "FlexButton_SetProperty('Option Text', 3, 'Past') FlexButton_SetProperty('NewLuaExec', 0, '" +
                  Script("Run.lua", "Ran = 'yes'\n") + "', 0)");
    ASSERT_TRUE(rButton->IsOptionMode());
    EXPECT_STREQ(rButton->GetOption(2), "High");
    EXPECT_EQ(rButton->GetOption(3), nullptr);
    int tCursors[3] = {};
    for (int& rCursor : tCursors) {
        rButton->Execute();
        rCursor = rButton->GetOptionCursor();
    }
    EXPECT_EQ(tCursors[0], 1);
    EXPECT_EQ(tCursors[1], 2);
    EXPECT_EQ(tCursors[2], 0);
    EXPECT_EQ(LuaGlobal("Ran"), "nil");

    EXPECT_EQ(On(rButton, "FlexButton_SetProperty('Current Option', 7) or FlexButton_GetProperty('Current Option')"), "2");
    EXPECT_EQ(On(rButton, "FlexButton_SetProperty('Current Option', -4) or FlexButton_GetProperty('Current Option')"), "0");

    for (const int tCount : { 0, -2 }) {
        On(rButton, "FlexButton_SetProperty('Option Count', 3)");
        On(rButton, "FlexButton_SetProperty('Option Count', " + std::to_string(tCount) + ")");
        EXPECT_FALSE(rButton->IsOptionMode());
        EXPECT_EQ(rButton->GetOptionCount(), 0);
        rButton->Execute();
        EXPECT_EQ(LuaGlobal("Ran"), "yes");
    }
}

TEST_F(FlexButtonTest, SliderRangesAndValuesAreClamped)
{
    FlexButton* rButton = OneButton("FlexButton_SetProperty('Slider Mode', 10, 0)");
    ASSERT_TRUE(rButton->IsSliderMode());
    EXPECT_EQ(rButton->GetSliderMin(), 0);
    EXPECT_EQ(rButton->GetSliderMax(), 10);
    EXPECT_EQ(rButton->GetSliderCursor(), 0);
    On(rButton, "FlexButton_SetProperty('Slider Mode', 5, 5)");
    EXPECT_EQ(rButton->GetSliderMax(), 10);
    EXPECT_EQ(On(rButton, "FlexButton_SetProperty('Current Slider', 50) or FlexButton_GetProperty('Current Slider')"), "10");
    On(rButton, "FlexButton_SetProperty('Slider IncVals', 1, 2)");
    // An option count ends slider mode; a slider ends option mode.
    On(rButton, "FlexButton_SetProperty('Option Count', 2)");
    EXPECT_FALSE(rButton->IsSliderMode());
    On(rButton, "FlexButton_SetProperty('Slider Mode', 0, 1)");
    EXPECT_FALSE(rButton->IsOptionMode());
    // A slider does nothing when chosen.
    rButton->Execute();
    EXPECT_EQ(rButton->GetSliderCursor(), 0);
}

TEST_F(FlexButtonTest, APressOnTheTrackMovesTheIndicatorThereAndDraggingFollowsTheMouse)
{
    FlexButton* rButton = OneButton("FlexButton_SetProperty('Slider Mode', 0, 10) "
                                    "FlexButton_SetProperty('Current Slider', 4)");
    Tick();
    // One-pixel texts: the slider starts at 1 + 25; the bar at 26 + 3, 150 long.
    EXPECT_FLOAT_EQ(rButton->CalcSliderLeftEdge(), 26.0f);
    EXPECT_FLOAT_EQ(rButton->GetTextWidth(), 1.0f + 150.0f + 30.0f + 10.0f + 1.0f) << "the value's width included";
    const TwoDimensionReal& rCard = mMenu->GetCard();
    const TwoDimensionReal& rDim = rButton->GetDimensions();
    auto tMouseAt = [&](float pX, float pY) { MouseTo(rCard.mLft + rDim.mLft + pX, rCard.mTop + rDim.mTop + pY); };

    // A press on the name or below the row moves nothing; one on the track away from the
    // indicator (tip at 29 + 60 = 89) puts it under the pointer, a click leaves it there.
    const struct {
        float mX, mY;
        int mValue;
    } cxPresses[] = { { 5.0f, 12.0f, 4 }, { 150.0f, 40.0f, 4 }, { 150.0f, 12.0f, 8 }, { 29.0f + 15.0f, 20.0f, 1 } };
    for (const auto& rPress : cxPresses) {
        tMouseAt(rPress.mX, rPress.mY);
        Click();
        Tick();
        tMouseAt(120.0f, 12.0f);
        Tick();
        EXPECT_FALSE(rButton->IsDragging());
        EXPECT_EQ(rButton->GetSliderCursor(), rPress.mValue) << rPress.mX << ", " << rPress.mY;
    }
    On(rButton, "FlexButton_SetProperty('Current Slider', 4)");

    // Pressed on the indicator and held.
    tMouseAt(89.0f, 3.0f);
    Tick();
    Dispatch(MouseEvent(true, 1));
    Tick();
    EXPECT_TRUE(rButton->IsDragging());
    tMouseAt(29.0f + 80.0f, 300.0f);
    Tick();
    EXPECT_EQ(rButton->GetSliderCursor(), 5);
    tMouseAt(-400.0f, 3.0f);
    Tick();
    EXPECT_EQ(rButton->GetSliderCursor(), 0);
    tMouseAt(900.0f, 3.0f);
    Tick();
    EXPECT_EQ(rButton->GetSliderCursor(), 10);
    Dispatch(MouseEvent(false, 1));
    Tick();
    EXPECT_FALSE(rButton->IsDragging());
    tMouseAt(29.0f, 3.0f);
    Tick();
    EXPECT_EQ(rButton->GetSliderCursor(), 10);
}

TEST_F(FlexButtonTest, SettersKeepTheirEdgeValues)
{
    FlexButton tButton;
    tButton.SetFontSize(0.0f);
    EXPECT_FLOAT_EQ(tButton.GetFontSize(), 0.000001f);
    tButton.SetFontSize(2.0f);
    EXPECT_FLOAT_EQ(tButton.GetFontSize(), 2.0f);
    EXPECT_TRUE(tButton.IsReady());
    EXPECT_TRUE(tButton.IsMouseOverMe(0.0f, 1.0f));
    EXPECT_FALSE(tButton.IsMouseOverMe(1.01f, 0.0f));

    // Extreme ranges neither wrap nor divide by zero.
    tButton.SetSliderMode(-2147483647 - 1, 2147483647);
    tButton.SetSliderCurrent(0);
    EXPECT_EQ(tButton.GetSliderCursor(), 0);
}

TEST_F(FlexButtonTest, OtherKeysGoToTheButtonBase)
{
    FlexButton* rButton = OneButton("FlexButton_SetProperty('Priority', 7) FlexButton_SetProperty('Name', 'Renamed') "
                                    "FlexButton_SetProperty('Description', 'About') "
                                    "FlexButton_SetProperty('Lying Length', 'Longer')");
    EXPECT_EQ(rButton->GetPriority(), 7);
    EXPECT_STREQ(rButton->GetName(), "Renamed");
    EXPECT_STREQ(rButton->GetDescription(), "About");
    EXPECT_STREQ(rButton->GetLyingLength(), "Longer");

    // An image path: the entry of the data library, or none.
    mLibrary->AddPath("Root/Images/Test/Pics/");
    BirchBitmap* tImage = new BirchBitmap();
    mLibrary->RegisterPointer("Root/Images/Test/Pics/One", tImage, BirchBitmap::DeleteThis);
    On(rButton, "FlexButton_SetProperty('Image', 'Root/Images/Test/Pics/One')");
    EXPECT_EQ(rButton->GetDescriptionImage(), tImage);
    ktest::StderrCapture tQuiet;
    On(rButton, "FlexButton_SetProperty('Image', 'Root/Images/Test/Pics/Two')");
    EXPECT_EQ(rButton->GetDescriptionImage(), nullptr);
    // The wrong count of a known key is the base's to report.
    On(rButton, "FlexButton_SetProperty('Current Option')");
    EXPECT_NE(tQuiet.Stop().find("BirchButton_SetProperty: Failed, cannot resolve Current Option with 1 args."),
              std::string::npos);
}

} // namespace
