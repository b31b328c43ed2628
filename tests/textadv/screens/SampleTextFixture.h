// The sample text adventure as a player meets it: started from its own launcher in the
// laid-out data folder, played through the real tick with keys and clicks, and read
// back from what it draws. SampleTextTest holds what every such test shares, SampleTextScreens
// adds the faces of the sample's screens, SampleTextOptionsSave a real display and options.
#pragma once
#include "menus/MenuTestFixture.h"

#include "core/base/BirchLinkedList.h"
#include "core/lumps/BirchLumpManager.h"
#include "core/options/OptionsManager.h"
#include "present/fonts/BirchFont.h"
#include "present/audio/AudioManager.h"
#include "present/display/DisplayManager.h"
#include "support/DeletionQueueGuard.h"
#include "support/GLContext.h"
#include "support/DisplayStaticsGuard.h"
#include "support/SampleDataFixture.h"
#include "textadv/draw/TextLevelDrawFixture.h"
#include "textadv/level/TextLevel.h"
#include "textadv/level/TextLevelFixture.h"
#include "textadv/level/TextPack.h"
#include "textadv/combat/TypingCombat.h"
#include "textadv/screens/HRTMenuPack.h"
#include "textadv/screens/HollowRegentTitle.h"
#include "textadv/screens/TextLevOptions.h"
#include "textadv/wordcards/DeckEditor.h"
#include "textadv/wordcards/WordCombat.h"
#include "world/tilemaps/TileLayer.h"

#include <boost/filesystem.hpp>
#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace ktest {

// The sample's data folder and a GL context for its skin, unbuilt fonts under the
// text level's names, and the sample's save: one the folder held before the test is
// put back, the test's own is removed.
class SampleTextTest : public ktest::MenuTest
{
protected:
    void SetUp() override
    {
        ktest::MenuTest::SetUp();
        ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
        mGLState.emplace();
        RegisterLevelFonts();
        // ctest runs these tests in processes side by side, all on the sample's one save
        // file: each holds a lock on the save folder while it may read or write it.
        mSaveFolderLock = open("Saves", O_RDONLY | O_DIRECTORY);
        if (mSaveFolderLock >= 0) flock(mSaveFolderLock, LOCK_EX);
        mHadSave = boost::filesystem::exists(cxSavePath);
        if (mHadSave) mSaved = ktest::TempDir::Read(cxSavePath);
    }
    void TearDown() override
    {
        boost::system::error_code tError;
        boost::filesystem::remove(cxSavePath, tError);
        if (mHadSave) {
            std::ofstream tBack(cxSavePath, std::ios::binary);
            tBack << mSaved;
        }
        mMaps->ReceiveLevel(nullptr);
        if (mSaveFolderLock >= 0) close(mSaveFolderLock);
        mSaveFolderLock = -1;
        ktest::MenuTest::TearDown();
        mGLState.reset();
        // After the library that held the faces made with it.
        if (mOwnsFreeType) {
            FT_Done_FreeType(BirchFont::xFTLibrary);
            BirchFont::xFTLibrary = nullptr;
        }
    }

    // The sample's fonts are TrueType faces that need a GL context; unbuilt fonts
    // measure every text 1 pixel wide and lines 15 high, which is all most tests need.
    virtual void RegisterLevelFonts()
    {
        mLibrary->RegisterFont("Plain Text", new BirchFont(), "None");
        mLibrary->RegisterFontAlias("Plain Text", "Text Level Medium");
        mLibrary->RegisterFontAlias("Plain Text", "Text Level Large");
    }
    // The text level's two faces built as the sample's start-up builds them, for tests
    // that read how wide a line is drawn.
    void RegisterSampleLevelFonts()
    {
        if (!BirchFont::xFTLibrary) {
            ASSERT_EQ(FT_Init_FreeType(&BirchFont::xFTLibrary), 0);
            mOwnsFreeType = true;
        }
        ASSERT_TRUE(Run("local sKerning = 'Data/Scripts/Fonts/Kerning_UIFont.lua'\n"
                        "local cNearest = Font_GetProperty('Constant Precache With Nearest')\n"
                        "Font_Register('Sans 24', 'Data/UIFont.ttf', sKerning, 24, cNearest)\n"
                        "Font_Register('Sans 16', 'Data/UIFont.ttf', 'Data/Scripts/Fonts/Kerning_MediumFont.lua', 16, cNearest)\n"
                        "Font_SetProperty('Add Alias', 'Sans 16', 'Text Level Medium')\n"
                        "Font_SetProperty('Add Alias', 'Sans 24', 'Text Level Large')"));
    }

    void Ticks(int pCount)
    {
        for (int i = 0; i < pCount; i++) Tick();
    }
    // Starts the sample straight from its launcher and lets its opening page go by.
    TextLevel* Launch()
    {
        EXPECT_TRUE(Run("LM_ExecuteScript('Data/TextAdventure/Launch.lua')"));
        TextLevel* rLevel = TextLevel::Fetch();
        Tick();
        Key(SDL_SCANCODE_X);
        Tick();
        Tick();
        return rLevel;
    }
    // Typed as the player types it, Return at the end.
    void Type(const std::string& pText)
    {
        for (char tChar : pText) {
            Key(tChar == ' ' ? SDL_SCANCODE_SPACE : SDL_SCANCODE_A + (tChar - 'a'));
            Tick();
        }
        Key(SDL_SCANCODE_RETURN);
        Tick();
        Tick();
    }
    // The card fights tell how they are played and wait for a key before they open; a
    // lesson of several pages waits for a key after each.
    void BeginFight()
    {
        Ticks(5);
        Key(SDL_SCANCODE_X);
        Ticks(3);
        TextLevel* rLevel = TextLevel::Fetch();
        for (int i = 0; i < 8 && rLevel && !rLevel->CanRunInstructions(); i++) {
            Key(SDL_SCANCODE_X);
            Ticks(3);
        }
    }
    // Types a card fight's command ("cards", or "quick cards" for active time) and lets its
    // lesson go by: the fight, open, or null with the reason as a failure.
    WordCombat* EnterCardFight(const std::string& pCommand = "cards")
    {
        Type(pCommand);
        BeginFight();
        TextLevel* rLevel = TextLevel::Fetch();
        WordCombat* rCombat = rLevel && rLevel->IsCombatActive() ? rLevel->GetWordCombatHandler() : nullptr;
        if (!rCombat) ADD_FAILURE() << "\"" << pCommand << "\" opens no card fight";
        return rCombat;
    }
    // A fight ("fight" for the typing duel, "cards" for the card fight) begun and played
    // out at once: won or lost with pHPLeft hit points and, in the card fight, pPotionsLeft
    // potions, and ticked until it has closed.
    void PlayAFightOut(const std::string& pFight, bool pWon, int pHPLeft, int pPotionsLeft)
    {
        TextLevel* rLevel = TextLevel::Fetch();
        ASSERT_NE(rLevel, nullptr);
        Type(pFight);
        BeginFight();
        if (pFight == "cards") {
            WordCombat* rCards = rLevel->GetWordCombatHandler();
            ASSERT_NE(rCards, nullptr);
            rCards->SetPlayerProperties(pHPLeft, 20, pPotionsLeft);
            if (pWon) rCards->GetEnemies()->ClearList();
        } else {
            TypingCombat* rTyping = rLevel->GetTypingCombatHandler();
            ASSERT_NE(rTyping, nullptr);
            rTyping->SetPlayerStats(pHPLeft, 20, 5, 3, 7, nullptr);
            if (pWon) rTyping->GetEnemies()->ClearList();
        }
        ASSERT_TRUE(rLevel->IsCombatActive());
        for (int i = 0; i < 400 && rLevel->IsCombatActive(); i++) Tick();
        ASSERT_FALSE(rLevel->IsCombatActive());
    }
    // The game loaded from the title's Load Game: the level it opens, or null.
    TextLevel* LoadFromTheTitle()
    {
        EXPECT_TRUE(Run("LM_ExecuteScript('Data/TextAdventure/TitleChoice.lua', 'Load Game|TextAdventure')"));
        TextLevel* rLevel = TextLevel::Fetch();
        if (rLevel) Ticks(2);
        return rLevel;
    }
    // The bright letters of a fight's closing word in its band (rows 150 to 420, columns
    // pLft to 1000), counted once a tick until the fight closes.
    template <class Fight> std::vector<int> ClosingWordPerTick(Fight* pFight, int pLft)
    {
        ktest::PieceReader tFrame([]() { TextLevel::Fetch()->Render(); });
        std::vector<int> tBright;
        for (int t = 0; t < 400 && pFight->GetCombatResolution() == 0; t++) {
            tFrame.Redraw();
            int tCount = 0;
            for (int y = 150; y < 420; y++) {
                for (int x = pLft; x < 1000; x++) {
                    const ktest::RGB p = tFrame.At(x, y);
                    tCount += p.r > 230 && p.g > 230 && p.b > 230 ? 1 : 0;
                }
            }
            tBright.push_back(tCount);
            Tick();
        }
        return tBright;
    }
    // Lets the first pages of a lesson of several go by, one key each.
    void TurnPages(int pCount)
    {
        for (int i = 0; i < pCount; i++) {
            Key(SDL_SCANCODE_X);
            Ticks(5);
        }
    }
    std::string NewestLine() const
    {
        const TextPack* rLine = static_cast<const TextPack*>(TextLevel::Fetch()->GetTextLog()->GetHead());
        return rLine && rLine->mText ? rLine->mText : "";
    }

    static constexpr const char* cxSavePath = "Saves/TextAdventure.tls";
    int mSaveFolderLock = -1;
    ktest::WorkingFolder mFolder{ ktest::SampleDataFolder() };
    ktest::DeletionQueueGuard mQueue;
    std::optional<ktest::GLStateScope> mGLState;
    BirchLumpManager mLumps;
    ktest::ValueGuard<BirchLumpManager*> mLumpsGuard{Global::Shared()->gLumpManager, &mLumps};
    // Parsing the sample's floors draws map tiles 64 pixels wide from then on.
    ktest::ValueGuard<float> mTileSizeGuard{TileLayer::cxSizePerTile};
    bool mOwnsFreeType = false;
    bool mHadSave = false;
    std::string mSaved;
};

// The sample with its title, options screen and deck editor: their faces are unbuilt
// fonts too.
class SampleTextScreens : public SampleTextTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SampleTextTest::SetUp());
        for (const char* rAlias : { "Hollow Regent Title Large", "Hollow Regent Title Medium", "Text Lev Options Header",
                                    "Text Lev Options Main", "Deck Editor Header", "Deck Editor Main",
                                    "Deck Editor Small", "Deck Editor Button" }) {
            mLibrary->RegisterFontAlias("Plain Text", rAlias);
        }
    }

    void ClickAt(float pX, float pY)
    {
        MouseTo(pX, pY);
        Click();
        Tick();
        Tick();
    }
    // Entry k of the title's current menu, once it has slid in.
    void ClickTitleEntry(int pEntry, float pX = 65.0f)
    {
        Ticks(HRTMenuPack::cxSlideTicks);
        MouseTo(pX, 160.0f + 40.0f * static_cast<float>(pEntry));
        Click();
        Tick();
    }

    // The card fight ("cards", or "quick cards" for active time) opened from a fresh game,
    // its pictures and fonts found and, after pSettle ticks, its opening hand dealt; null,
    // with the reason as a failure, when it did not open.
    WordCombat* OpenTheCardFight(const std::string& pCommand = "cards", int pSettle = 80)
    {
        if (!Launch()) {
            ADD_FAILURE() << "the text level did not start";
            return nullptr;
        }
        WordCombat* rCombat = EnterCardFight(pCommand);
        if (!rCombat) return nullptr;
        if (!rCombat->AreResourcesReady()) {
            ADD_FAILURE() << "the card fight opened without its pictures and fonts";
            return nullptr;
        }
        Ticks(pSettle);
        return rCombat;
    }

    // Launches the sample and types "deck": the deck editor, open, or null with the failure
    // recorded.
    DeckEditor* LaunchToDeckEditor()
    {
        TextLevel* rLevel = Launch();
        DeckEditor* rEditor = rLevel ? rLevel->GetDeckEditor() : nullptr;
        if (!rEditor || !rEditor->AreResourcesReady()) {
            ADD_FAILURE() << "the sample has no deck editor ready";
            return nullptr;
        }
        Type("deck");
        if (!rEditor->IsActive()) {
            ADD_FAILURE() << "\"deck\" opens no deck editor";
            return nullptr;
        }
        return rEditor;
    }
    // A click just inside a box's top-left corner.
    void ClickIn(const TwoDimensionReal& pBox) { ClickAt(pBox.mLft + 5.0f, pBox.mTop + 5.0f); }

    // The sample's set-up names the options screen's return to the title.
    ktest::StaticTextGuard mResetGuard{TextLevOptions::xResetExec};
};


// The words written on a button as the player sees it: the runs of columns inside
// its frame that hold the frame's colour, one run a letter in the sample's face.
inline int LettersOnButton(ktest::PieceReader& rReader, const TwoDimensionReal& pBox)
{
    const ktest::RGB cxInk{ 216, 220, 239 };
    int tLetters = 0;
    bool tInLetter = false;
    for (int x = static_cast<int>(pBox.mLft) + 4; x < static_cast<int>(pBox.mRgt) - 4; x++) {
        bool tInk = false;
        for (int y = static_cast<int>(pBox.mTop) + 4; y < static_cast<int>(pBox.mBot) - 4 && !tInk; y++) {
            tInk = rReader.Near(x, y, cxInk, 8);
        }
        if (tInk && !tInLetter) tLetters++;
        tInLetter = tInk;
    }
    return tLetters;
}


// A closing word's bright letters, a count a tick (ClosingWordPerTick): spelled out,
// the word stands whole and at full strength for a good second and a half, then fades
// out before the fight closes.
inline void ExpectStandsWholeThenFades(const std::vector<int>& pBright, const std::string& pWord)
{
    ASSERT_FALSE(pBright.empty());
    const int tPeak = *std::max_element(pBright.begin(), pBright.end());
    ASSERT_GT(tPeak - pBright.front(), 2000) << "no " << pWord << " drawn";
    const auto tWhole = std::count_if(pBright.begin(), pBright.end(), [tPeak](int pCount) { return pCount >= tPeak * 97 / 100; });
    EXPECT_GE(tWhole, 90) << "the whole " << pWord << " stands at full strength for only " << tWhole << " ticks";
    EXPECT_LT(pBright.back(), tPeak / 2) << "the " << pWord << " does not fade before the fight closes";
}

// A closing word drawn in solid strokes over the box from pLft, pTop to pRgt, pBot
// (less the points pSkip names): its letters' soft edge is a pixel wide, with no grey
// stripes beside or through the strokes as in a small face scaled up.
inline void ExpectSolidStrokes(const std::string& pWord, int pLft, int pTop, int pRgt, int pBot,
                               const std::function<bool(int, int)>& pSkip = nullptr)
{
    ktest::PieceReader tFrame([]() { TextLevel::Fetch()->Render(); });
    int tWhite = 0;
    int tGrey = 0;
    for (int y = pTop; y < pBot; y++) {
        for (int x = pLft; x < pRgt; x++) {
            if (pSkip && pSkip(x, y)) continue;
            const ktest::RGB p = tFrame.At(x, y);
            const int tLeast = std::min({ p.r, p.g, p.b });
            if (std::max({ p.r, p.g, p.b }) - tLeast > 12) continue;
            tWhite += tLeast >= 235 ? 1 : 0;
            tGrey += tLeast >= 60 && tLeast < 200 ? 1 : 0;
        }
    }
    ASSERT_GT(tWhite, 3000) << pWord << " is not drawn";
    EXPECT_LT(tGrey * 100, tWhite * 25) << tGrey << " grey pixels beside " << tWhite << " white in the strokes";
}


// The sample with a real display and the engine's window options, written to a
// configuration file of the test's own: the window is 1024 x 768, as the sample's
// "Config_Engine.lua" asks, while the display's own mode is the X screen's 1366 x 768.
class SampleTextOptionsSave : public SampleTextScreens
{
protected:
    void SetUp() override
    {
        SampleTextScreens::SetUp();
        mConfigPath = mDir.File("Config_Engine.lua");
        mDir.Write("Config_Engine.lua", "OM_SetOption(\"WinSizeX\", \"1024\")\nOM_SetOption(\"WinSizeY\", \"768\")\n");
        mOptions.RegisterConfigPath(mConfigPath.c_str());
        for (auto& rEntry : mValues) mOptions.AddOption(rEntry.first.c_str(), &rEntry.second, cxOptionTypeInt, mConfigPath.c_str());
        Global::Shared()->gOptionsManager = &mOptions;
        mDisplay = std::make_unique<DisplayManager>();
        ASSERT_NE(mDisplay->GetContext(), nullptr);
        Global::Shared()->gDisplayManager = mDisplay.get();
        DisplayManager::WrangleExec();
    }
    void TearDown() override
    {
        SampleTextScreens::TearDown();
        Global::Shared()->gDisplayManager = nullptr;
        Global::Shared()->gOptionsManager = nullptr;
    }
    std::string WrittenConfig() const { return ktest::TempDir::Read(mConfigPath); }

    ktest::ValueGuard<OptionsManager*> mOptionsSlot{Global::Shared()->gOptionsManager};
    ktest::ValueGuard<DisplayManager*> mDisplaySlot{Global::Shared()->gDisplayManager};
    ktest::ValueGuard<int> mWindowW{Global::Shared()->gWindowWidth, 1024};
    ktest::ValueGuard<int> mWindowH{Global::Shared()->gWindowHeight, 768};
    ktest::DisplayStaticsGuard mDisplayStatics;
    // The options screen's sliders move the live volumes.
    ktest::ValueGuard<float> mMusicVolume{AudioManager::xMusicVolume};
    ktest::ValueGuard<float> mSoundVolume{AudioManager::xSoundVolume};
    std::map<std::string, int> mValues{ { "WinSizeX", 1024 }, { "WinSizeY", 768 }, { "MusicVolume", 75 }, { "SoundVolume", 75 } };
    OptionsManager mOptions;
    std::string mConfigPath;
    // Declared last: the level's images are freed in its context before it goes.
    std::unique_ptr<DisplayManager> mDisplay;
};


} // namespace ktest
