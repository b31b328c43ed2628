// The sample text adventure's settings as a player keeps them: both options screens
// show the window's real size, keep it unless the player picks a resolution and apply
// the row picked; the volumes saved outlast a return to the title, and the theme saved
// outlasts a restart.
#include "textadv/screens/SampleTextFixture.h"

#include "present/audio/AudioManager.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

using ktest::SampleTextOptionsSave;

class SampleTextSettings : public SampleTextOptionsSave
{
protected:
    // The text the Resolution row shows up to its refresh rate ("1024x768").
    static std::string SizeShown(const char* pRowText)
    {
        const std::string tText = pRowText ? pRowText : "";
        return tText.substr(0, tText.find(' '));
    }
    // Left clicks on a row of the level's options screen.
    void ClickOptionRow(int pRow, int pTimes = 1)
    {
        const TwoDimensionReal& rBox = TextLevel::Fetch()->GetOptionsScreen()->GetOptionRow(pRow).mHitbox;
        for (int i = 0; i < pTimes; i++) ClickAt(300.0f, rBox.mTop + 15.0f);
    }
    std::string WrittenWidth() const
    {
        const std::string tWritten = WrittenConfig();
        const size_t tAt = tWritten.find("\"WinSizeX\", \"");
        return tAt == std::string::npos ? "" : tWritten.substr(tAt + 13, tWritten.find('"', tAt + 13) - tAt - 13);
    }

    ktest::ValueGuard<float> mMusic{AudioManager::xMusicVolume};
    ktest::ValueGuard<float> mSound{AudioManager::xSoundVolume};
};

// The window is 1024 x 768, a size the X screen (1366 x 768) lists no mode for.
TEST_F(SampleTextSettings, TheTitleOptionsShowTheWindowAndApplyOnlyAPickedResolution)
{
    ASSERT_GE(mDisplay->GetTotalDisplayModes(), 1);
    const DisplayModePack tListed = mDisplay->GetDisplayMode(0);
    ASSERT_NE(tListed.mWidth, 1024) << "the listed mode must differ from the window for this check";
    ASSERT_TRUE(Run("LM_ExecuteScript('Data/TextAdventure/Title.lua')"));
    Tick();
    HollowRegentTitle* rTitle = HollowRegentTitle::Fetch();
    ASSERT_NE(rTitle, nullptr);
    const HRTMenuOptionPack* rRow =
        rTitle->GetMenu(HollowRegentTitle::cxMenuOptions)->GetOption(HollowRegentTitle::cxOptResolution);

    // Options, then Apply with nothing changed: the window and its saved size stay.
    ClickTitleEntry(2);
    ASSERT_EQ(rTitle->GetCurrentMenu(), HollowRegentTitle::cxMenuOptions);
    EXPECT_EQ(SizeShown(rRow->rOverrideText), "1024x768");
    ClickTitleEntry(HollowRegentTitle::cxOptApply);
    ASSERT_EQ(rTitle->GetCurrentMenu(), HollowRegentTitle::cxMenuMain);
    EXPECT_EQ(WrittenWidth(), "1024") << WrittenConfig();
    EXPECT_EQ(Global::Shared()->gWindowWidth, 1024);

    // The listed mode the player picks is applied and kept.
    ClickTitleEntry(2);
    ClickTitleEntry(HollowRegentTitle::cxOptResolution);
    EXPECT_EQ(SizeShown(rRow->rOverrideText), std::to_string(tListed.mWidth) + "x" + std::to_string(tListed.mHeight));
    ClickTitleEntry(HollowRegentTitle::cxOptApply);
    EXPECT_EQ(Global::Shared()->gWindowWidth, tListed.mWidth);
    EXPECT_EQ(mValues["WinSizeX"], tListed.mWidth);
    EXPECT_EQ(WrittenWidth(), std::to_string(tListed.mWidth));
}

TEST_F(SampleTextSettings, TheLevelOptionsShowTheWindowAndApplyAPickedResolution)
{
    const DisplayModePack tListed = mDisplay->GetDisplayMode(0);
    ASSERT_NE(tListed.mWidth, 1024) << "the listed mode must differ from the window for this check";
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    TextLevOptions* rOptions = rLevel->GetOptionsScreen();
    ClickAt(20.0f, 20.0f);
    ASSERT_TRUE(rOptions->IsActive());
    const HRTMenuOptionPack& rRow = rOptions->GetOptionRow(TextLevOptions::cxRowResolution).mRow;
    EXPECT_EQ(SizeShown(rRow.rOverrideText), "1024x768");

    // Right-click goes round the other way and comes back to the window's own size.
    MouseTo(300.0f, rOptions->GetOptionRow(TextLevOptions::cxRowResolution).mHitbox.mTop + 15.0f);
    for (int i = 0; i < mDisplay->GetTotalDisplayModes() + 1; i++) {
        Dispatch(MouseEvent(true, 3));
        Tick();
        Dispatch(MouseEvent(false, 3));
        Tick();
    }
    EXPECT_EQ(SizeShown(rRow.rOverrideText), "1024x768");

    ClickOptionRow(TextLevOptions::cxRowResolution);
    EXPECT_EQ(SizeShown(rRow.rOverrideText), std::to_string(tListed.mWidth) + "x" + std::to_string(tListed.mHeight));
    ClickAt(1100.0f, 680.0f);
    ASSERT_FALSE(rOptions->IsActive());
    EXPECT_EQ(Global::Shared()->gWindowWidth, tListed.mWidth);
    EXPECT_EQ(mValues["WinSizeX"], tListed.mWidth);
}

// Every resolution the level's options offer, the window's own size among them, reads
// as a size, with a refresh rate only where the display knows one: never "0hz".
TEST_F(SampleTextSettings, TheResolutionRowNeverShowsAnUnknownRefreshRate)
{
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    TextLevOptions* rOptions = rLevel->GetOptionsScreen();
    ClickAt(20.0f, 20.0f);
    ASSERT_TRUE(rOptions->IsActive());
    const HRTMenuOptionPack& rRow = rOptions->GetOptionRow(TextLevOptions::cxRowResolution).mRow;
    for (int i = 0; i < mDisplay->GetTotalDisplayModes() + 1; i++) {
        const std::string tShown = rRow.rOverrideText ? rRow.rOverrideText : "";
        SCOPED_TRACE(tShown);
        int tWidth = 0, tHeight = 0, tRate = 0, tRead = 0;
        char tRest[8] = {};
        const int tFields = sscanf(tShown.c_str(), "%ix%i%n %i%7s", &tWidth, &tHeight, &tRead, &tRate, tRest);
        EXPECT_GT(tWidth, 0);
        EXPECT_GT(tHeight, 0);
        if (tFields >= 3) {
            EXPECT_GT(tRate, 0);
            EXPECT_STREQ(tRest, "hz");
        } else {
            EXPECT_EQ(static_cast<size_t>(tRead), tShown.size()) << "a size alone";
        }
        ClickOptionRow(TextLevOptions::cxRowResolution);
    }
}

// Sound raised to 100 and saved; the options' "Back to Title Screen", then the title's
// Quit back to the engine's title, the way a player leaves the text adventure.
TEST_F(SampleTextSettings, TheSavedVolumesOutlastTheReturnToTheTitle)
{
    // As at start-up: the saved 75 and 75.
    mAudio->ApplySavedVolumes();
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    ClickAt(20.0f, 20.0f);
    // Up to the top, whatever the row showed first.
    ClickOptionRow(TextLevOptions::cxRowSound, 21);
    ClickAt(1100.0f, 680.0f);
    ASSERT_EQ(mValues["SoundVolume"], 100);

    ClickAt(20.0f, 20.0f);
    ClickOptionRow(TextLevOptions::cxRowTitle);
    ClickAt(800.0f, 380.0f);
    ASSERT_NE(HollowRegentTitle::Fetch(), nullptr);
    // Quit: the real tick's post-tick step carries out the return to the title.
    ClickTitleEntry(3);
    ASSERT_FALSE(mMaps->IsBackToTitleRequested());
    EXPECT_FLOAT_EQ(AudioManager::xMusicVolume, 0.75f);
    EXPECT_FLOAT_EQ(AudioManager::xSoundVolume, 1.0f);

    // The next visit shows what was saved.
    rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    ClickAt(20.0f, 20.0f);
    ASSERT_TRUE(rLevel->GetOptionsScreen()->IsActive());
    EXPECT_EQ(rLevel->GetOptionsScreen()->GetOptionRow(TextLevOptions::cxRowSound).mRow.mValue, 100);
}

// The sample's "Config_Adventure.lua" as start-up runs it, pointed at a file of the
// test's own so that the sample's copy is never written.
TEST_F(SampleTextSettings, TheSavedDarkThemeOutlastsARestart)
{
    std::string tConfig = ktest::TempDir::Read("Config_Adventure.lua");
    ASSERT_NE(tConfig.find("OM_"), std::string::npos);
    const std::string tPath = mDir.File("Config_Adventure.lua");
    for (size_t tAt = tConfig.find("\"Config_Adventure.lua\""); tAt != std::string::npos;
         tAt = tConfig.find("\"Config_Adventure.lua\"", tAt + tPath.size() + 2)) {
        tConfig.replace(tAt, 22, "\"" + tPath + "\"");
    }
    mDir.Write("Config_Adventure.lua", tConfig);
    mOptions.RegisterConfigPath(tPath.c_str());
    mOptions.RunConfigFiles();

    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    ASSERT_FALSE(rLevel->IsDarkTheme());
    ClickAt(20.0f, 20.0f);
    ClickOptionRow(TextLevOptions::cxRowTheme);
    ClickAt(1100.0f, 680.0f);
    ASSERT_TRUE(rLevel->IsDarkTheme());

    // A restart: a new options manager reads the configuration files again.
    mMaps->ReceiveLevel(nullptr);
    OptionsManager tRestarted;
    ktest::ValueGuard<OptionsManager*> tSlot{Global::Shared()->gOptionsManager, &tRestarted};
    tRestarted.RegisterConfigPath(tPath.c_str());
    tRestarted.RunConfigFiles();
    rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    EXPECT_TRUE(rLevel->IsDarkTheme());
    // The surround between the portrait and the locality window, in the dark frame's colour.
    ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
    EXPECT_TRUE(tReader.Near(1100, 468, ktest::RGB{ 44, 38, 34 }, 6));
    mMaps->ReceiveLevel(nullptr);
}

// Cancel on the level's options puts back all the screen opened on, fullscreen too, which
// acts at once; the next opening shows the values in force.
TEST_F(SampleTextSettings, TheLevelOptionsCancelPutsBackWhatTheyOpenedOn)
{
    mAudio->ApplySavedVolumes();
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    TextLevOptions* rOptions = rLevel->GetOptionsScreen();
    ClickAt(20.0f, 20.0f);
    ASSERT_TRUE(rOptions->IsActive());
    ASSERT_FALSE(mDisplay->IsFullscreen());
    EXPECT_EQ(rOptions->GetOptionRow(TextLevOptions::cxRowMusic).mRow.mValue, 75);
    ClickOptionRow(TextLevOptions::cxRowMusic, 2);
    ClickOptionRow(TextLevOptions::cxRowTheme);
    ClickOptionRow(TextLevOptions::cxRowFullscreen);
    ASSERT_NE(rOptions->GetOptionRow(TextLevOptions::cxRowMusic).mRow.mValue, 75);
    ASSERT_TRUE(mDisplay->IsFullscreen());

    // The first click after the window changes is taken by the window itself.
    Ticks(3);
    ClickAt(900.0f, 680.0f);
    if (rOptions->IsActive()) ClickAt(900.0f, 680.0f);
    EXPECT_FALSE(rOptions->IsActive());
    EXPECT_FALSE(mDisplay->IsFullscreen());
    EXPECT_FALSE(rLevel->IsDarkTheme());
    EXPECT_FLOAT_EQ(AudioManager::xMusicVolume, 0.75f);
    EXPECT_EQ(mValues["MusicVolume"], 75);

    ClickAt(20.0f, 20.0f);
    ASSERT_TRUE(rOptions->IsActive());
    EXPECT_EQ(rOptions->GetOptionRow(TextLevOptions::cxRowMusic).mRow.mValue, 75);
    EXPECT_EQ(rOptions->GetOptionRow(TextLevOptions::cxRowTheme).mRow.mValue, 0);
}

// The same on the title's options: its rows are reloaded on each opening, so Cancel
// leaves nothing for a later Apply.
TEST_F(SampleTextSettings, TheTitleOptionsCancelPutsBackWhatTheyOpenedOn)
{
    const DisplayModePack tListed = mDisplay->GetDisplayMode(0);
    ASSERT_NE(tListed.mWidth, 1024) << "the listed mode must differ from the window for this check";
    mAudio->ApplySavedVolumes();
    ASSERT_TRUE(Run("LM_ExecuteScript('Data/TextAdventure/Title.lua')"));
    Tick();
    HollowRegentTitle* rTitle = HollowRegentTitle::Fetch();
    ASSERT_NE(rTitle, nullptr);
    const HRTMenuPack* rMenu = rTitle->GetMenu(HollowRegentTitle::cxMenuOptions);
    ClickTitleEntry(2);
    ASSERT_EQ(rTitle->GetCurrentMenu(), HollowRegentTitle::cxMenuOptions);
    EXPECT_EQ(rMenu->mOptions[HollowRegentTitle::cxOptMusic].mValue, 75);
    ClickTitleEntry(HollowRegentTitle::cxOptMusic);
    ClickTitleEntry(HollowRegentTitle::cxOptResolution);
    ASSERT_EQ(rMenu->mOptions[HollowRegentTitle::cxOptMusic].mValue, 80);
    ASSERT_NE(SizeShown(rMenu->mOptions[HollowRegentTitle::cxOptResolution].rOverrideText), "1024x768");

    ClickTitleEntry(HollowRegentTitle::cxOptCancel);
    ASSERT_EQ(rTitle->GetCurrentMenu(), HollowRegentTitle::cxMenuMain);

    ClickTitleEntry(2);
    EXPECT_EQ(rMenu->mOptions[HollowRegentTitle::cxOptMusic].mValue, 75);
    EXPECT_EQ(SizeShown(rMenu->mOptions[HollowRegentTitle::cxOptResolution].rOverrideText), "1024x768");
    ClickTitleEntry(HollowRegentTitle::cxOptApply);
    EXPECT_FLOAT_EQ(AudioManager::xMusicVolume, 0.75f);
    EXPECT_EQ(Global::Shared()->gWindowWidth, 1024);
    EXPECT_EQ(mValues["MusicVolume"], 75);
}

} // namespace
