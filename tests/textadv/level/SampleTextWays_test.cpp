// The sample text adventure's four rooms as its map shows them: the pond east of the
// hilltop and the shed east of the meadow are reached by typing and by the lit
// navigation buttons, a greyed-out button says why it leads nowhere, letters typed faster
// than the tick all reach the command line, and a loaded game comes back where the save
// was made, without the opening page.
#include "textadv/screens/SampleTextFixture.h"

#include "textadv/combat/CombatEnemyPack.h"
#include "textadv/combat/TypingCombat.h"
#include "textadv/wordcards/WordCombat.h"

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using ktest::SampleTextScreens;

// The navigation buttons' centres, in the order of their words.
struct NavButton
{
    const char* mWord;
    float mX;
    float mY;
};
constexpr NavButton cxLook{ "look", 26.0f, 280.0f };
constexpr NavButton cxNorth{ "north", 74.0f, 280.0f };
constexpr NavButton cxUp{ "up", 122.0f, 280.0f };
constexpr NavButton cxWest{ "west", 26.0f, 328.0f };
constexpr NavButton cxEast{ "east", 122.0f, 328.0f };
constexpr NavButton cxSouth{ "south", 74.0f, 376.0f };
constexpr NavButton cxDown{ "down", 122.0f, 376.0f };

TEST_F(SampleTextScreens, ThePondAndTheShedOnTheMapAreReachedByWordAndButton)
{
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    struct Step
    {
        bool mTyped;
        const char* mCommand;
        NavButton mButton;
        const char* mAnswer;
        int mX;
        int mY;
    };
    const Step cxSteps[] = {
        { true, "e", {}, "You lift the latch and step into the shed.", 1, 1 },
        { true, "look", {}, "An old garden shed, dry and dusty. Rakes hang on the wall. The meadow lies to the west.", 1, 1 },
        { false, nullptr, cxWest, "You step out into the meadow.", 0, 1 },
        { false, nullptr, cxNorth, "You climb the path to the hilltop.", 0, 0 },
        { false, nullptr, cxEast, "You follow the slope down to the pond.", 1, 0 },
        { false, nullptr, cxLook,
          "A still pond ringed with reeds. Frogs plop into the water as you come. The hilltop lies to the west.", 1, 0 },
        { true, "w", {}, "You climb back up to the hilltop.", 0, 0 },
        { true, "up", {}, "You can't go up from here.", 0, 0 },
        { false, nullptr, cxSouth, "You walk back down to the meadow.", 0, 1 },
    };
    for (const Step& rStep : cxSteps) {
        SCOPED_TRACE(rStep.mTyped ? rStep.mCommand : rStep.mButton.mWord);
        if (rStep.mTyped) {
            Type(rStep.mCommand);
        } else {
            ClickAt(rStep.mButton.mX, rStep.mButton.mY);
        }
        EXPECT_EQ(NewestLine(), rStep.mAnswer);
        EXPECT_EQ(rLevel->GetPlayerWorldX(), rStep.mX);
        EXPECT_EQ(rLevel->GetPlayerWorldY(), rStep.mY);
    }
}

TEST_F(SampleTextScreens, AGreyedOutNavigationButtonSaysWhyItCannotAct)
{
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    // In the meadow neither up, down, west nor south leads anywhere: their buttons are
    // greyed out, and a click on one answers why, leaving the wanderer where he stands.
    const struct
    {
        NavButton mButton;
        const char* mAnswer;
    } cxCases[] = {
        { cxUp, "You can't go up from here." },
        { cxDown, "You can't go down from here." },
        { cxWest, "You can't go west from here." },
        { cxSouth, "The grass goes on to the south as far as you can see." },
    };
    for (const auto& rCase : cxCases) {
        SCOPED_TRACE(rCase.mButton.mWord);
        ClickAt(rCase.mButton.mX, rCase.mButton.mY);
        EXPECT_EQ(NewestLine(), rCase.mAnswer);
        EXPECT_EQ(rLevel->GetPlayerWorldX(), 0);
        EXPECT_EQ(rLevel->GetPlayerWorldY(), 1);
    }
    // The lit ones still answer.
    ClickAt(cxNorth.mX, cxNorth.mY);
    EXPECT_EQ(NewestLine(), "You climb the path to the hilltop.");
}

TEST_F(SampleTextScreens, LettersTypedWithinOneTickAllReachTheCommandLine)
{
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    // A fast typist's four keys between two ticks.
    for (const int tKey : { SDL_SCANCODE_L, SDL_SCANCODE_O, SDL_SCANCODE_O, SDL_SCANCODE_K }) {
        Press(tKey);
        Release(tKey);
    }
    Tick();
    Key(SDL_SCANCODE_RETURN);
    Ticks(2);
    EXPECT_EQ(NewestLine(), "A meadow of long grass. A path climbs north to a hill, and a shed stands to the east.");
}

// "Start Game" opens on the page that waits for a key; "Start Game (Skip Intro)" goes
// straight into play with the meadow and the hint told, and no key to wait for;
// "Tutorial" opens on its first teaching page.
TEST_F(SampleTextScreens, SkippingTheIntroStartsInPlayWithoutTheOpeningPage)
{
    struct StartCase { const char* mChoice; bool mWaits; const char* mFirstLine; };
    for (const StartCase& rCase : { StartCase{ "New Game|Normal|Wait", true, "You wake in a meadow." },
                                    StartCase{ "New Game NoTut|Normal|Wait", false, "A meadow of long grass." },
                                    StartCase{ "Tutorial", true, "Tutorial, 1 of 4: commands." } }) {
        SCOPED_TRACE(rCase.mChoice);
        ASSERT_TRUE(Run(std::string("LM_ExecuteScript('Data/TextAdventure/TitleChoice.lua', '") + rCase.mChoice + "')"));
        TextLevel* rLevel = TextLevel::Fetch();
        ASSERT_NE(rLevel, nullptr);
        Ticks(2);
        EXPECT_EQ(rLevel->CanRunInstructions(), !rCase.mWaits);
        std::string tLog;
        for (int i = 0; const TextPack* rLine = static_cast<const TextPack*>(rLevel->GetTextLog()->GetElementBySlot(i)); i++) {
            tLog = std::string(rLine->mText) + "\n" + tLog;
        }
        EXPECT_EQ(tLog.rfind(rCase.mFirstLine, 0), 0u) << tLog;
        if (rCase.mWaits) continue;
        Type("n");
        EXPECT_EQ(NewestLine(), "You climb the path to the hilltop.");
    }
}

// The title's "Tutorial" teaches before the game opens: a page each on the commands,
// the buttons, the map and the card fight, each shown alone until a key is pressed,
// then the opening page, and then play.
TEST_F(SampleTextScreens, TheTutorialTeachesInPagesThatEachWaitForAKey)
{
    ASSERT_TRUE(Run("LM_ExecuteScript('Data/TextAdventure/Title.lua')"));
    Tick();
    HollowRegentTitle* rTitle = HollowRegentTitle::Fetch();
    ASSERT_NE(rTitle, nullptr);
    ClickTitleEntry(0);
    ASSERT_EQ(rTitle->GetCurrentMenu(), HollowRegentTitle::cxMenuNewGame);
    ClickTitleEntry(HollowRegentTitle::cxNewTutorial);
    ASSERT_TRUE(rTitle->IsFadingOut());
    Ticks(HollowRegentTitle::cxFadeTicks + 1);
    TextLevel* rLevel = TextLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);

    const char* const cxPages[] = { "Tutorial, 1 of 4: commands.", "Tutorial, 2 of 4: the buttons.",
                                    "Tutorial, 3 of 4: the map.", "Tutorial, 4 of 4: the card fight.",
                                    "You wake in a meadow." };
    for (const char* rPage : cxPages) {
        SCOPED_TRACE(rPage);
        Ticks(20);
        const TextPack* rShown = static_cast<const TextPack*>(rLevel->GetTextLog()->GetHead());
        ASSERT_NE(rShown, nullptr);
        EXPECT_EQ(std::string(rShown->mText).rfind(rPage, 0), 0u) << rShown->mText;
        EXPECT_GE(rShown->mRevealTimer, 0) << "the page is not shown";
        EXPECT_FALSE(rLevel->CanRunInstructions()) << "the page does not wait for a key";
        Key(SDL_SCANCODE_X);
        Ticks(2);
    }
    Ticks(20);
    EXPECT_TRUE(rLevel->CanRunInstructions());
    EXPECT_EQ(NewestLine(), "Type look, n, s, e, w or fight, or help for every command.");
    Type("n");
    EXPECT_EQ(NewestLine(), "You climb the path to the hilltop.");
}

// The tutorial's page on the buttons names each navigation button by the word written on
// it, and speaks of no arrows, which the pad does not have.
TEST_F(SampleTextScreens, TheTutorialNamesTheButtonsByTheWordsOnThem)
{
    ASSERT_TRUE(Run("LM_ExecuteScript('Data/TextAdventure/TitleChoice.lua', 'Tutorial')"));
    TextLevel* rLevel = TextLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    Ticks(20);
    Key(SDL_SCANCODE_X);
    Ticks(20);
    std::string tPage = NewestLine();
    ASSERT_EQ(tPage.rfind("Tutorial, 2 of 4: the buttons.", 0), 0u) << tPage;
    for (char& rChar : tPage) rChar = static_cast<char>(tolower(static_cast<unsigned char>(rChar)));
    // Whole words only: "n" is not found in "and", nor "s" in "way's".
    const auto tInWord = [&tPage](size_t pAt) {
        return pAt < tPage.size() && (isalpha(static_cast<unsigned char>(tPage[pAt])) || tPage[pAt] == '\'');
    };
    const auto tNames = [&](const std::string& pWord) {
        for (size_t tAt = tPage.find(pWord); tAt != std::string::npos; tAt = tPage.find(pWord, tAt + 1)) {
            if ((tAt == 0 || !tInWord(tAt - 1)) && !tInWord(tAt + pWord.size())) return true;
        }
        return false;
    };
    // The pad's words, as its buttons carry them.
    for (const char* rWord : { "look", "n", "up", "w", "wait", "e", "think", "s", "down" }) {
        EXPECT_TRUE(tNames(rWord)) << "the page does not name the " << rWord << " button: " << tPage;
    }
    EXPECT_EQ(tPage.find("arrow"), std::string::npos) << tPage;
}

// The line that welcomes a loaded game back names its room as a player would say it.
TEST_F(SampleTextScreens, ALoadedGameNamesItsRoomWithTheRightWord)
{
    const std::vector<std::pair<std::vector<const char*>, const char*>> cxCases = {
        { {}, "You pick up where you left off, in the meadow." },
        { { "n" }, "You pick up where you left off, on the hilltop." },
        { { "e" }, "You pick up where you left off, in the shed." },
    };
    for (const auto& rCase : cxCases) {
        SCOPED_TRACE(rCase.second);
        ASSERT_NE(Launch(), nullptr);
        Type("save");
        for (const char* pWay : rCase.first) Type(pWay);
        ASSERT_NE(LoadFromTheTitle(), nullptr);
        EXPECT_EQ(NewestLine(), rCase.second);
    }
}

TEST_F(SampleTextScreens, ALoadedGameShowsTheMapWhereTheSaveWasMade)
{
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    Type("n");
    Type("e");
    ASSERT_EQ(rLevel->GetPlayerWorldX(), 1);

    ASSERT_TRUE(Run("LM_ExecuteScript('Data/TextAdventure/TitleChoice.lua', 'Load Game|TextAdventure')"));
    rLevel = TextLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    // The game comes back at once where it was left: the opening page is not told again
    // and no key is waited for.
    Ticks(2);
    EXPECT_TRUE(rLevel->CanRunInstructions());
    std::string tLog;
    for (int i = 0; const TextPack* rLine = static_cast<const TextPack*>(rLevel->GetTextLog()->GetElementBySlot(i)); i++) {
        tLog += std::string(rLine->mText) + "\n";
    }
    EXPECT_EQ(tLog, "You pick up where you left off, by the pond.\n");
    EXPECT_EQ(rLevel->GetPlayerWorldX(), 1);
    EXPECT_EQ(rLevel->GetPlayerWorldY(), 0);
    Type("w");
    EXPECT_EQ(NewestLine(), "You climb back up to the hilltop.");
}

TEST_F(SampleTextScreens, ADeckChosenInTheEditorIsStillThereInALoadedGame)
{
    DeckEditor* rEditor = LaunchToDeckEditor();
    ASSERT_NE(rEditor, nullptr);
    ClickIn(rEditor->GetButton(3).mRect);
    ClickIn(rEditor->GetButton(DeckEditor::cxButtonAccept).mRect);
    ASSERT_EQ(NewestLine(), "Your deck now holds 25 cards.");

    // No step taken since: the game is loaded straight from the title's choice.
    ASSERT_TRUE(Run("LM_ExecuteScript('Data/TextAdventure/TitleChoice.lua', 'Load Game|TextAdventure')"));
    TextLevel* rLevel = TextLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    EXPECT_EQ(rLevel->GetDeckEditor()->GetDeckSize(), 25);
}

// The hit points and potions a fight left come back with the game that was saved after
// it, as the deck and the room do; a lost fight's rest comes back rested.
TEST_F(SampleTextScreens, ALoadedGameKeepsTheHitPointsAndPotionsItWasSavedOn)
{
    struct Case
    {
        const char* mFight;
        bool mWon;
        int mHPLeft;
        int mPotionsLeft;
        int mLoadedHP;
        int mLoadedPotions;
    };
    const Case cxCases[] = {
        { "fight", true, 12, 1, 12, 1 },
        { "cards", true, 7, 0, 7, 0 },
        { "fight", false, 0, 1, 20, 1 },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(std::string(rCase.mFight) + (rCase.mWon ? " won" : " lost"));
        TextLevel* rLevel = Launch();
        ASSERT_NE(rLevel, nullptr);
        // Wounded first, so a lost fight's rest shows in the save.
        ASSERT_TRUE(Run("TL_SetProperty('Set Player Stats', 9, 20, 5, 3, 'Root/Images/TxtAdv/Portraits/Wanderer')"));
        ASSERT_NO_FATAL_FAILURE(PlayAFightOut(rCase.mFight, rCase.mWon, rCase.mHPLeft, rCase.mPotionsLeft));
        Tick();
        Type("save");
        ASSERT_EQ(rLevel->GetPlayerHP(), rCase.mLoadedHP);

        rLevel = LoadFromTheTitle();
        ASSERT_NE(rLevel, nullptr);
        EXPECT_EQ(rLevel->GetPlayerHP(), rCase.mLoadedHP);
        EXPECT_EQ(rLevel->GetPlayerHPMax(), 20);
        // The next card fight starts on what was loaded.
        Type("cards");
        BeginFight();
        WordCombat* rNext = rLevel->GetWordCombatHandler();
        ASSERT_NE(rNext, nullptr);
        EXPECT_EQ(rNext->GetPlayerHP(), rCase.mLoadedHP);
        EXPECT_EQ(rNext->GetPotions(), rCase.mLoadedPotions);
    }
}

// A fight's end is saved at once, as a move is: a game quit right after the fight and
// loaded from the title, with no save typed and no step taken since, comes back with
// what the fight left: rested after a lost one, wounded and short of a drunk potion
// after a won one.
TEST_F(SampleTextScreens, AFightsEndIsInTheSaveAtOnce)
{
    struct Case
    {
        const char* mFight;
        bool mWon;
        int mHPLeft;
        int mLoadedHP;
    };
    const Case cxCases[] = {
        { "cards", false, 0, 20 },
        { "fight", false, 0, 20 },
        { "cards", true, 7, 7 },
        { "fight", true, 12, 12 },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(std::string(rCase.mFight) + (rCase.mWon ? " won" : " lost"));
        TextLevel* rLevel = Launch();
        ASSERT_NE(rLevel, nullptr);
        // Wounded, and saved so by a step.
        ASSERT_TRUE(Run("gzTextVar.iHP = 9 gzTextVar.iPotions = 1 "
                        "TL_SetProperty('Set Player Stats', 9, 20, 5, 3, 'Root/Images/TxtAdv/Portraits/Wanderer')"));
        Type("n");
        ASSERT_NO_FATAL_FAILURE(PlayAFightOut(rCase.mFight, rCase.mWon, rCase.mHPLeft, 0));
        Tick();
        ASSERT_EQ(rLevel->GetPlayerHP(), rCase.mLoadedHP);

        rLevel = LoadFromTheTitle();
        ASSERT_NE(rLevel, nullptr);
        EXPECT_EQ(rLevel->GetPlayerHP(), rCase.mLoadedHP);
        // The card fight was won with its potion drunk.
        if (rCase.mWon && std::string(rCase.mFight) == "cards") {
            EXPECT_TRUE(Run("assert(gzTextVar.iPotions == 0)")) << "the drunk potion came back";
        }
    }
}

} // namespace
