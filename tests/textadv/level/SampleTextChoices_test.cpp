// The sample text adventure plays as chosen on its title's New Game menu: the combat
// style is the one "cards" fights in ("quick cards" is always in active time), the
// difficulty sets the foes' hit points in both fights and the typing duel's own
// difficulty, and a save brings both back. "Tutorial" chooses neither.
#include "textadv/screens/SampleTextFixture.h"

#include "textadv/combat/CombatEnemyPack.h"
#include "textadv/combat/TypingCombat.h"
#include "textadv/wordcards/WordCombat.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

class SampleTextChoices : public ktest::SampleTextScreens
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SampleTextScreens::SetUp());
        // The card fight's script makes its aliases from these faces: unbuilt fonts stand in.
        mLibrary->RegisterFont("Sans 16", new BirchFont(), "None");
        mLibrary->RegisterFont("Sans 24", new BirchFont(), "None");
    }
    // Starts the game as the title's post-exec script is handed pChoice, and lets every
    // page before play go by.
    TextLevel* Start(const std::string& pChoice)
    {
        EXPECT_TRUE(Run("LM_ExecuteScript('Data/TextAdventure/TitleChoice.lua', '" + pChoice + "')"));
        return PagesGoneBy();
    }
    TextLevel* PagesGoneBy()
    {
        TextLevel* rLevel = TextLevel::Fetch();
        if (!rLevel) return nullptr;
        Ticks(20);
        for (int i = 0; i < 8 && !rLevel->CanRunInstructions(); i++) {
            Key(SDL_SCANCODE_X);
            Ticks(20);
        }
        return rLevel;
    }
    // The hit points of a fight's two foes.
    static std::pair<int, int> FoesHP(BirchLinkedList* pEnemies)
    {
        const CombatEnemyPack* rFirst = static_cast<CombatEnemyPack*>(pEnemies->GetElementBySlot(0));
        const CombatEnemyPack* rSecond = static_cast<CombatEnemyPack*>(pEnemies->GetElementBySlot(1));
        EXPECT_EQ(pEnemies->GetListSize(), 2);
        if (!rFirst || !rSecond) return { -1, -1 };
        EXPECT_EQ(rFirst->mHP, rFirst->mHPMax);
        EXPECT_EQ(rSecond->mHP, rSecond->mHPMax);
        return { rFirst->mHPMax, rSecond->mHPMax };
    }
    // "cards" opened: whether it runs in active time, with its wisps' hit points, after
    // telling its way in its lesson; then won at once.
    void ExpectCards(bool pActive, std::pair<int, int> pHP)
    {
        TextLevel* rLevel = TextLevel::Fetch();
        ASSERT_NE(rLevel, nullptr);
        WordCombat* rCombat = EnterCardFight("cards");
        ASSERT_NE(rCombat, nullptr);
        // The lesson's last line tells the way this fight runs.
        EXPECT_EQ(NewestLine().rfind(pActive ? "In active time: the wisps never wait" : "Turn by turn: ", 0), 0u)
            << NewestLine();
        EXPECT_EQ(rCombat->IsActiveTime(), pActive);
        EXPECT_EQ(rCombat->IsTurnMode(), !pActive);
        EXPECT_EQ(FoesHP(rCombat->GetEnemies()), pHP);
        // In active time the wisps charge by themselves; turn by turn they wait for the player.
        const CombatEnemyPack* rEmber = static_cast<CombatEnemyPack*>(rCombat->GetEnemies()->GetHead());
        ASSERT_NE(rEmber, nullptr);
        Ticks(30);
        EXPECT_EQ(rEmber->mWindUpLeft < rEmber->mWindUpLength, pActive);
        rCombat->GetEnemies()->ClearList();
        for (int i = 0; i < 400 && rLevel->IsCombatActive(); i++) Tick();
        ASSERT_FALSE(rLevel->IsCombatActive());
        Tick();
    }
    // "fight" opened: the typing duel's difficulty and its foes' hit points; then won at once.
    void ExpectDuel(int pDifficulty, std::pair<int, int> pHP)
    {
        TextLevel* rLevel = TextLevel::Fetch();
        ASSERT_NE(rLevel, nullptr);
        Type("fight");
        BeginFight();
        ASSERT_TRUE(rLevel->IsCombatActive());
        TypingCombat* rDuel = rLevel->GetTypingCombatHandler();
        ASSERT_NE(rDuel, nullptr);
        EXPECT_EQ(rDuel->GetDifficulty(), pDifficulty);
        EXPECT_EQ(FoesHP(rDuel->GetEnemies()), pHP);
        rDuel->GetEnemies()->ClearList();
        for (int i = 0; i < 400 && rLevel->IsCombatActive(); i++) Tick();
        ASSERT_FALSE(rLevel->IsCombatActive());
        Tick();
    }
};

const std::pair<int, int> cxWispsNormal{ 14, 10 };
const std::pair<int, int> cxWispsHard{ 18, 13 };
const std::pair<int, int> cxWispsEasy{ 10, 7 };

// Chosen by clicks on the title's New Game menu, as a player chooses.
TEST_F(SampleTextChoices, CardsFightsInTheStyleAndAtTheDifficultyChosenOnTheTitle)
{
    struct Case
    {
        HollowRegentTitle::NewGameEntry mStart;
        // Clicks on the difficulty (Normal, Hard, Easy, ...) and on the style (Turn, Active, ...).
        int mDifficultyClicks;
        int mStyleClicks;
        bool mActive;
        std::pair<int, int> mWisps;
        const char* mHelp;
    };
    const Case cxCases[] = {
        { HollowRegentTitle::cxNewStart, 0, 1, true, cxWispsNormal, "now in active time" },
        { HollowRegentTitle::cxNewStart, 1, 0, false, cxWispsHard, "now turn by turn" },
        { HollowRegentTitle::cxNewStartNoIntro, 2, 1, true, cxWispsEasy, "now in active time" },
        // The tutorial plays at Normal, turn by turn, whatever the rows say.
        { HollowRegentTitle::cxNewTutorial, 1, 1, false, cxWispsNormal, "now turn by turn" },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE("entry " + std::to_string(rCase.mStart) + ", " + std::to_string(rCase.mDifficultyClicks) +
                     " difficulty clicks, " + std::to_string(rCase.mStyleClicks) + " style clicks");
        ASSERT_TRUE(Run("LM_ExecuteScript('Data/TextAdventure/Title.lua')"));
        Tick();
        HollowRegentTitle* rTitle = HollowRegentTitle::Fetch();
        ASSERT_NE(rTitle, nullptr);
        ClickTitleEntry(0);
        ASSERT_EQ(rTitle->GetCurrentMenu(), HollowRegentTitle::cxMenuNewGame);
        for (int i = 0; i < rCase.mDifficultyClicks; i++) ClickTitleEntry(HollowRegentTitle::cxNewDifficulty);
        for (int i = 0; i < rCase.mStyleClicks; i++) ClickTitleEntry(HollowRegentTitle::cxNewStyle);
        ClickTitleEntry(rCase.mStart);
        ASSERT_TRUE(rTitle->IsFadingOut());
        Ticks(HollowRegentTitle::cxFadeTicks + 1);
        ASSERT_NE(PagesGoneBy(), nullptr);

        Type("help");
        EXPECT_NE(NewestLine().find("cards for a word-card fight in the combat style chosen on the title, " +
                                    std::string(rCase.mHelp)),
                  std::string::npos)
            << NewestLine();
        ExpectCards(rCase.mActive, rCase.mWisps);
        // "quick cards" stays the fight in active time.
        WordCombat* rQuick = EnterCardFight("quick cards");
        ASSERT_NE(rQuick, nullptr);
        EXPECT_TRUE(rQuick->IsActiveTime());
        EXPECT_EQ(FoesHP(rQuick->GetEnemies()), rCase.mWisps);
        rQuick->GetEnemies()->ClearList();
        for (int i = 0; i < 400 && TextLevel::Fetch()->IsCombatActive(); i++) Tick();
        ASSERT_FALSE(TextLevel::Fetch()->IsCombatActive());
    }
}

// The typing duel: Easy gives each turn longer, Hard starts its clock at once, and the
// foes' hit points go a quarter down or up; Normal is the duel as it always was.
TEST_F(SampleTextChoices, TheDuelIsFoughtAtTheChosenDifficulty)
{
    const struct
    {
        const char* mChoice;
        int mDifficulty;
        std::pair<int, int> mFoes;
    } cxCases[] = {
        { "New Game|Normal|Wait", 1, { 12, 8 } },
        { "New Game|Hard|Wait", 2, { 15, 10 } },
        { "New Game NoTut|Easy|Active", 0, { 9, 6 } },
        { "Tutorial", 1, { 12, 8 } },
    };
    for (const auto& rCase : cxCases) {
        SCOPED_TRACE(rCase.mChoice);
        ASSERT_NE(Start(rCase.mChoice), nullptr);
        ExpectDuel(rCase.mDifficulty, rCase.mFoes);
    }
}

// Saved in one game and loaded over another chosen otherwise, the saved game's choices
// come back with it.
TEST_F(SampleTextChoices, ALoadedGameKeepsTheStyleAndTheDifficultyItWasSavedWith)
{
    const struct
    {
        const char* mSaved;
        const char* mOther;
        bool mActive;
        std::pair<int, int> mWisps;
        int mDuel;
        std::pair<int, int> mDuelFoes;
    } cxCases[] = {
        { "New Game|Hard|Active", "New Game|Easy|Wait", true, cxWispsHard, 2, { 15, 10 } },
        { "New Game NoTut|Easy|Wait", "New Game|Hard|Active", false, cxWispsEasy, 0, { 9, 6 } },
    };
    for (const auto& rCase : cxCases) {
        SCOPED_TRACE(rCase.mSaved);
        ASSERT_NE(Start(rCase.mSaved), nullptr);
        Type("n");
        ASSERT_NE(Start(rCase.mOther), nullptr);
        ASSERT_NE(LoadFromTheTitle(), nullptr);
        ASSERT_EQ(NewestLine(), "You pick up where you left off, on the hilltop.");
        ExpectCards(rCase.mActive, rCase.mWisps);
        ExpectDuel(rCase.mDuel, rCase.mDuelFoes);
    }
}

} // namespace
