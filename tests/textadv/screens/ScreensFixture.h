// The text-adventure screens' tests: the text level fixture (controls fed directly,
// sounds that show whether they played, 10 x 20 bitmap fonts without GL) with the
// screens' fonts aliased to its font, their images as empty bitmaps, the menu
// sounds registered, and an options manager of plain integer options writing to
// "Config.lua" in the working folder.
#pragma once
#include "core/base/Global.h"
#include "core/options/OptionsManager.h"
#include "textadv/level/TextLevelFixture.h"

#include <map>
#include <string>

namespace ktest {

class ScreensTest : public TextLevelTest
{
protected:
    void SetUp() override
    {
        TextLevelTest::SetUp();
        ASSERT_TRUE(Run("AudioManager_Register(\"Menu|Failed\", \"AsSound\", \"AsSample\", \"" + mWorkDir.File("beep.wav") +
                        "\")"));
        InstallSkinResources();
        for (const char* rAlias : { "Text Lev Options Header",
                                    "Text Lev Options Main", "Deck Editor Header", "Deck Editor Main",
                                    "Deck Editor Small", "Deck Editor Button" }) {
            mLibrary->RegisterFontAlias("Test Font", rAlias);
        }
        mOptions = new OptionsManager();
        Global::Shared()->gOptionsManager = mOptions;
        mOptions->RegisterConfigPath("Config.lua");
    }
    void TearDown() override
    {
        Global::Shared()->gOptionsManager = nullptr;
        delete mOptions;
        TextLevelTest::TearDown();
    }

    // An integer option written to "Config.lua", bound to a value the fixture keeps.
    void DefineOption(const char* pName, int pValue)
    {
        mOptionValues[pName] = pValue;
        mOptions->AddOption(pName, &mOptionValues[pName], cxOptionTypeInt, "Config.lua");
    }
    void Press(const char* pButton, int pX, int pY)
    {
        const int tCode = std::string(pButton) == "right" ? 3 : 1;
        MoveMouse(pX, pY);
        mControls->InformOfPress(-2, tCode, -2);
        Tick();
        mControls->InformOfRelease(-2, tCode, -2);
        Tick();
    }
    void RightClick(int pX, int pY) { Press("right", pX, pY); }
    void Ticks(int pCount)
    {
        for (int i = 0; i < pCount; i++) Tick();
    }

    ValueGuard<OptionsManager*> mOptionsGuard{Global::Shared()->gOptionsManager};
    ValueGuard<bool> mQuitGuard{Global::Shared()->gQuit, false};
    ValueGuard<float> mMusicVolume{AudioManager::xMusicVolume, 1.0f};
    OptionsManager* mOptions = nullptr;
    std::map<std::string, int> mOptionValues;
};

} // namespace ktest
