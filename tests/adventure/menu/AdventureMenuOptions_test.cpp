// The options screen driven by pushed keys: each row's change and where it lands,
// the buttons, Defaults and Cancel, and the mirror variables.
#include "adventure/menu/AdventureMenuFixture.h"
#include "core/base/SysVar.h"
#include "menus/dialogue/WorldDialogue.h"
#include "support/ValueGuard.h"

#include <functional>
#include <gtest/gtest.h>

namespace ktest {
namespace {

class AdventureMenuOptions : public AdventureMenuTest
{
protected:
    void SetUp() override
    {
        AdventureMenuTest::SetUp();
        AudioManager::xMusicVolume = 0.5f;
        AudioManager::xSoundVolume = 0.5f;
        AdventureLevel::xLightBoost = 0.0f;
        mMenu->Show();
        mMenu->SetToOptionsMode();
        Tick();
    }
    // Moves the cursor down to a row from the top.
    void GoToRow(int pRow)
    {
        for (int i = 0; i < 10; i++) PressKey(cxUp);
        for (int i = 0; i < pRow; i++) PressKey(cxDown);
        ASSERT_EQ(mMenu->GetOptionsCursor(), pRow);
    }
    // The script variable's number, or -1 when it does not exist.
    float Variable(const char* pPath)
    {
        SysVar* rVar = mLibrary->GetSysVar(pPath);
        return rVar ? rVar->mNumeric : -1.0f;
    }
    WorldDialogue* Dialogue() { return mMaps->GetWorldDialogue(); }

    ValueGuard<float> mMusic{AudioManager::xMusicVolume};
    ValueGuard<float> mSound{AudioManager::xSoundVolume};
    ValueGuard<float> mBoost{AdventureLevel::xLightBoost};
};

TEST_F(AdventureMenuOptions, EachRowChangesItsSetting)
{
    for (const char* rPath : { "Root/Variables/System/Special/iAutoUseDoctorBag", "Root/Variables/System/Special/iMemoryCursor" }) {
        mLibrary->AddPath(rPath);
        mLibrary->RegisterPointer(rPath, SysVar::Create(), DataLibrary::DeleteSysVar);
    }
    // Row, key, then the reading after the press.
    struct Case { int mRow; int mKey; std::function<float()> mRead; float mExpected; };
    AdventureCombatUI* rCombat = mCombat;
    const Case cxCases[] = {
        { 0, cxRight, [] { return AudioManager::xMusicVolume; }, 0.55f },
        { 0, cxLeft, [] { return AudioManager::xMusicVolume; }, 0.5f },
        { 1, cxLeft, [] { return AudioManager::xSoundVolume; }, 0.45f },
        { 2, cxRight, [rCombat] { return rCombat->IsAutoDoctorBag() ? 1.0f : 0.0f; }, 1.0f },
        { 2, cxRight, [this] { return Variable("Root/Variables/System/Special/iAutoUseDoctorBag"); }, 1.0f },
        { 3, cxRight, [this] { return Dialogue()->IsAutoHastening() ? 1.0f : 0.0f; }, 1.0f },
        { 4, cxRight, [rCombat] { return rCombat->IsLeftTurnOrder() ? 1.0f : 0.0f; }, 1.0f },
        { 5, cxRight, [rCombat] { return rCombat->IsTouristMode() ? 1.0f : 0.0f; }, 1.0f },
        { 6, cxRight, [] { return AdventureLevel::GetLightBoost(); }, 0.05f },
        { 6, cxLeft, [] { return AdventureLevel::GetLightBoost(); }, 0.0f },
        { 6, cxLeft, [] { return AdventureLevel::GetLightBoost(); }, 0.0f },
        { 7, cxLeft, [rCombat] { return rCombat->IsMemoryCursor() ? 1.0f : 0.0f; }, 0.0f },
        { 7, cxRight, [this] { return Variable("Root/Variables/System/Special/iMemoryCursor"); }, 1.0f },
        // The rebinding row has no value: the highlight cue alone.
        { 8, cxLeft, [] { return AudioManager::xMusicVolume; }, 0.5f },
    };
    for (const Case& rCase : cxCases) {
        GoToRow(rCase.mRow);
        EXPECT_EQ(PressKey(rCase.mKey), (std::set<std::string>{ "Menu|ChangeHighlight" })) << rCase.mRow;
        EXPECT_NEAR(rCase.mRead(), rCase.mExpected, 1e-5f) << rCase.mRow;
    }
    // The sound cues themselves play at the new sound volume.
    EXPECT_NEAR(mAudio->GetSoundPack("Menu|Select")->GetGlobalVolume(), 0.45f, 1e-5f);
}

TEST_F(AdventureMenuOptions, VolumesStayWithinTheirRange)
{
    struct Case { float mStart; int mKey; float mAfter; };
    const Case cxCases[] = { { 1.0f, cxRight, 1.0f }, { 0.03f, cxLeft, 0.0f }, { 0.98f, cxRight, 1.0f } };
    for (const Case& rCase : cxCases) {
        AudioManager::xMusicVolume = rCase.mStart;
        PressKey(rCase.mKey);
        EXPECT_NEAR(AudioManager::xMusicVolume, rCase.mAfter, 1e-6f) << rCase.mStart;
    }
}

TEST_F(AdventureMenuOptions, ButtonsAndTheirNeighbours)
{
    // Row 8 then Down reaches Okay; Right, Left, Down, Up from the buttons.
    GoToRow(8);
    struct Case { int mKey; int mCursor; };
    const Case cxCases[] = {
        { cxDown, 9 }, { cxDown, 9 }, { cxRight, 10 }, { cxRight, 10 }, { cxDown, 10 }, { cxLeft, 9 },
        { cxRight, 10 }, { cxUp, 8 }, { cxUp, 7 },
    };
    for (const Case& rCase : cxCases) {
        PressKey(rCase.mKey);
        EXPECT_EQ(mMenu->GetOptionsCursor(), rCase.mCursor);
    }
    // Okay keeps the change and returns to the main screen on "Options".
    GoToRow(0);
    PressKey(cxRight);
    GoToRow(9);
    PressKey(cxActivate);
    EXPECT_EQ(mMenu->GetMode(), AdventureMenu::cxModeMain);
    EXPECT_EQ(mMenu->GetCursor(), 5);
    EXPECT_TRUE(mMenu->IsVisible());
    EXPECT_NEAR(AudioManager::xMusicVolume, 0.55f, 1e-5f);
}

TEST_F(AdventureMenuOptions, CancelRestoresAllButAutoHasten)
{
    mCombat->SetMemoryCursorFlag(false);
    mMenu->SetToOptionsMode();
    for (int tRow : { 0, 1, 2, 3, 4, 5, 6, 7 }) {
        GoToRow(tRow);
        PressKey(cxRight);
    }
    ASSERT_TRUE(Dialogue()->IsAutoHastening());
    ASSERT_TRUE(mCombat->IsTouristMode());
    PressKey(cxCancel);
    EXPECT_EQ(mMenu->GetMode(), AdventureMenu::cxModeMain);
    EXPECT_EQ(mMenu->GetCursor(), 5);
    EXPECT_TRUE(mMenu->IsVisible());
    EXPECT_NEAR(AudioManager::xMusicVolume, 0.5f, 1e-5f);
    EXPECT_NEAR(AudioManager::xSoundVolume, 0.5f, 1e-5f);
    EXPECT_FALSE(mCombat->IsAutoDoctorBag());
    EXPECT_FALSE(mCombat->IsLeftTurnOrder());
    EXPECT_FALSE(mCombat->IsTouristMode());
    EXPECT_FALSE(mCombat->IsMemoryCursor());
    EXPECT_FLOAT_EQ(AdventureLevel::GetLightBoost(), 0.0f);
    EXPECT_TRUE(Dialogue()->IsAutoHastening());
}

TEST_F(AdventureMenuOptions, DefaultsAndCancelInOneTickEndOnTheSnapshot)
{
    mCombat->SetTouristMode(true);
    AdventureLevel::SetLightBoost(0.4f);
    mMenu->SetToOptionsMode();
    GoToRow(8);
    PressKey(cxDown);
    PressKey(cxRight);
    ASSERT_EQ(mMenu->GetOptionsCursor(), 10);

    // Defaults alone.
    PressKey(cxActivate);
    EXPECT_NEAR(AudioManager::xMusicVolume, 0.5f, 1e-5f);
    EXPECT_NEAR(AudioManager::xSoundVolume, 0.75f, 1e-5f);
    EXPECT_TRUE(mCombat->IsAutoDoctorBag());
    EXPECT_FALSE(mCombat->IsTouristMode());
    EXPECT_FLOAT_EQ(AdventureLevel::GetLightBoost(), 0.0f);
    EXPECT_TRUE(mCombat->IsMemoryCursor());
    EXPECT_EQ(mMenu->GetMode(), AdventureMenu::cxModeOptions);

    // Defaults and Cancel together: the defaults, then the snapshot.
    Key(cxActivate);
    Key(cxCancel);
    Tick();
    Tick();
    EXPECT_EQ(mMenu->GetMode(), AdventureMenu::cxModeMain);
    EXPECT_NEAR(AudioManager::xSoundVolume, 0.5f, 1e-5f);
    EXPECT_TRUE(mCombat->IsTouristMode());
    EXPECT_FALSE(mCombat->IsAutoDoctorBag());
    EXPECT_FLOAT_EQ(AdventureLevel::GetLightBoost(), 0.4f);
}

TEST_F(AdventureMenuOptions, RebindingThatCannotOpenReturnsAtOnce)
{
    // Without the flexible menu's font the rebinding screen does not open; the
    // options screen takes input again from the next tick.
    GoToRow(8);
    PressKey(cxActivate);
    EXPECT_FALSE(mMenu->IsRebinding());
    PressKey(cxUp);
    EXPECT_EQ(mMenu->GetOptionsCursor(), 7);
}

} // namespace
} // namespace ktest
