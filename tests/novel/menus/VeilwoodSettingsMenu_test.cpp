// The visual-novel settings overlay: sliders that move the live volumes, the text
// speed applied on Accept only, Defaults, Cancel, the choices and reopening.
#include "novel/level/VeilwoodStoryFixture.h"

namespace {

// Each test begins with the overlay open on known volumes, music 0.4 and sound 0.6. Tests then
// move the mouse over fixed screen positions and compare the menu's own values with the live ones
// in AudioManager, the dialogue and the options. The bottom row is hit by coordinate: x 760 is
// Defaults, 920 Cancel and 1000 Accept, at y 650.
class VeilwoodSettingsTest : public ktest::VeilwoodStoryTest
{
protected:
    void SetUp() override
    {
        VeilwoodStoryTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // checked here before anything below uses the level.
        if (HasFatalFailure()) return;
        // Set before Open, which copies the live volumes into the sliders.
        AudioManager::xMusicVolume = 0.4f;
        AudioManager::xSoundVolume = 0.6f;
        mSettings = VeilwoodSettingsMenu::Fetch();
        ASSERT_TRUE(mSettings->AreAssetsReady());
        mSettings->Open();
    }
    // A track's x at value v. The mouse lands on whole pixels: values read back
    // within one pixel of the track.
    static float TrackX(float pV) { return 654.0f + 274.0f * pV; }
    // TrackX(0.25) is 722.5, half a pixel off the grid, so the value read back can differ by about
    // 0.0018; this tolerance of 0.0036 covers it.
    static constexpr float cxPixel = 1.0f / 274.0f;
    // Press, move and release each get their own Tick, so the menu handles them in that order. The
    // press already sets the value under pFromX; the move then replaces it with the one under
    // pToX.
    void Drag(float pY, float pFromX, float pToX)
    {
        Hover(pFromX, pY);
        Dispatch(MouseEvent(true, 1));
        Tick();
        Hover(pToX, pY);
        Tick();
        Dispatch(MouseEvent(false, 1));
        Tick();
    }
    VeilwoodSettingsMenu* mSettings = nullptr;
};

TEST_F(VeilwoodSettingsTest, OpeningReadsTheLiveSettings)
{
    mDialogue->SetAppendSpeed(1.0f);
    // SetUp opened the menu before the speed changed, so it has to be reopened to pick up 1.0.
    mSettings->Cancel();
    mSettings->Open();
    EXPECT_FLOAT_EQ(mSettings->GetMusicValue(), 0.4f);
    EXPECT_FLOAT_EQ(mSettings->GetSoundValue(), 0.6f);
    // The slider sits 1/6 below the speed it stands for: speed 1.0 shows as 5/6.
    EXPECT_FLOAT_EQ(mSettings->GetSpeedValue(), 5.0f / 6.0f);
    EXPECT_EQ(mSettings->GetFadeTick(), 0);
    Ticks(20);
    // The fade counts up from 0 and holds at 15, even after 20 ticks.
    EXPECT_EQ(mSettings->GetFadeTick(), 15);
}

TEST_F(VeilwoodSettingsTest, DraggingPastTheEndOfATrackStopsAtItsEnds)
{
    // The track runs from x 654 to 928. A pointer at 1300 or 10 is clamped to an end, which is why
    // exact values are expected here and not values within a pixel.
    Drag(150.0f, TrackX(0.5f), 1300.0f);
    EXPECT_FLOAT_EQ(mSettings->GetMusicValue(), 1.0f);
    EXPECT_FLOAT_EQ(AudioManager::xMusicVolume, 1.0f);
    EXPECT_EQ(mSettings->GetDraggedSlider(), -1);
    Drag(150.0f, TrackX(0.5f), 10.0f);
    EXPECT_FLOAT_EQ(mSettings->GetMusicValue(), 0.0f);
    EXPECT_FLOAT_EQ(AudioManager::xMusicVolume, 0.0f);
}

TEST_F(VeilwoodSettingsTest, PressingATrackSetsItsValueAtOnce)
{
    Hover(TrackX(0.25f), 210.0f);
    Dispatch(MouseEvent(true, 1));
    Tick();
    EXPECT_NEAR(mSettings->GetSoundValue(), 0.25f, cxPixel);
    EXPECT_NEAR(AudioManager::xSoundVolume, 0.25f, cxPixel);
    // The button is still down, so the slider stays held; releasing it brings this back to -1.
    EXPECT_EQ(mSettings->GetDraggedSlider(), VeilwoodSettingsMenu::cxRectSound);
    EXPECT_EQ(Played("UI|Select"), 1);
    Dispatch(MouseEvent(false, 1));
    Tick();
}

TEST_F(VeilwoodSettingsTest, DefaultsSetTheVolumesExactlyAndStayOpen)
{
    // Changed behind the open menu, whose sliders still hold 0.4 and 0.6: Defaults has to write
    // the live volumes, not just its own.
    AudioManager::xMusicVolume = 0.9f;
    AudioManager::xSoundVolume = 0.2f;
    ClickAt(760.0f, 650.0f);
    EXPECT_EQ(AudioManager::xMusicVolume, 0.5f);
    EXPECT_EQ(AudioManager::xSoundVolume, 0.75f);
    EXPECT_FLOAT_EQ(mSettings->GetSpeedValue(), 5.0f / 6.0f);
    EXPECT_TRUE(mSettings->GetAllowFlashing() && mSettings->GetUseSwagger() && mSettings->GetAllowVoiceTicks());
    EXPECT_FALSE(mSettings->GetShowHints());
    EXPECT_TRUE(mSettings->IsOpen());
}

TEST_F(VeilwoodSettingsTest, CancelDropsTheSpeedAndChoicesButKeepsTheVolumes)
{
    mDialogue->SetAppendSpeed(1.0f);
    mSettings->Open();
    // Accepted, this would give a speed of 1/6, so finding 1.0 after Cancel shows the drag was
    // dropped.
    Drag(270.0f, TrackX(0.5f), TrackX(0.0f));
    Drag(150.0f, TrackX(0.5f), TrackX(0.75f));
    ClickAt(780.0f, 380.0f);
    ClickAt(920.0f, 650.0f);
    EXPECT_FALSE(mSettings->IsOpen());
    EXPECT_FLOAT_EQ(mDialogue->GetAppendSpeed(), 1.0f);
    EXPECT_FALSE(VeilwoodDialogue::xShowInvestigationHints);
    EXPECT_NEAR(AudioManager::xMusicVolume, 0.75f, cxPixel);
}

TEST_F(VeilwoodSettingsTest, AcceptAppliesTheSpeedAndTheFourChoices)
{
    // Pairs of slider value and the speed Accept applies: the value plus 1/6, so the lowest
    // setting still gives 1/6 and not zero.
    const float cxCases[][2] = {{0.0f, 1.0f / 6.0f}, {1.0f, 7.0f / 6.0f}, {5.0f / 6.0f, 1.0f}};
    for (const auto& rCase : cxCases) {
        // Accept closes the menu, so each case opens it again.
        mSettings->Open();
        Drag(270.0f, TrackX(0.5f), TrackX(rCase[0]));
        ClickAt(1000.0f, 650.0f);
        EXPECT_FALSE(mSettings->IsOpen());
        EXPECT_NEAR(mDialogue->GetAppendSpeed(), rCase[1], cxPixel) << rCase[0];
    }
    mSettings->Open();
    // Hints on, voice off, the Oxygen font, flashing off.
    for (const auto& rBox : {std::make_pair(780.0f, 380.0f), std::make_pair(345.0f, 425.0f),
                             std::make_pair(345.0f, 540.0f), std::make_pair(780.0f, 585.0f)})
        ClickAt(rBox.first, rBox.second);
    ClickAt(1000.0f, 650.0f);
    EXPECT_TRUE(VeilwoodDialogue::xShowInvestigationHints);
    EXPECT_FALSE(VeilwoodDialogue::xAllowVoiceTicks);
    EXPECT_FALSE(mDialogue->IsUsingSwagger());
    EXPECT_FALSE(OptionsManager::xAllowFlashingImages);
    // Reopened, the menu shows what is live now.
    mSettings->Open();
    EXPECT_TRUE(mSettings->GetShowHints());
    EXPECT_FALSE(mSettings->GetUseSwagger());
}

TEST_F(VeilwoodSettingsTest, APressOnNothingPlaysNoSound)
{
    ClickAt(5.0f, 760.0f);
    EXPECT_EQ(Played("UI|Select"), 0);
    EXPECT_TRUE(mSettings->IsOpen());
}

} // namespace
