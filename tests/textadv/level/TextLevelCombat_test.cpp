// The text level's combat hookup: player statistics, activation and its warning,
// the combat keys of the TL_ functions, victory and defeat scripts, reading the
// outcome back, the level's input held while a combat runs, the ambient music a
// word combat turns down, and a victory script that hands over the level.
#include "../combat/TypingCombatFixture.h"
#include "support/StderrCapture.h"
#include "textadv/level/TextPack.h"
#include "textadv/map/TextLevMusicPack.h"
#include "textadv/wordcards/WordCombat.h"

#include <gtest/gtest.h>

namespace {

using ktest::TypingCombatTest;

// The hookup drives the level's own typing combat; the fixture's separate one is unused.
class TextLevelCombatTest : public TypingCombatTest
{
protected:
    // A typing combat started by script with one enemy and full pools.
    void StartScriptedCombat(int pEnemyHP, int pPlayerHP)
    {
        // The type must be set before activation, because activating with a type other than 1 or 2
        // just prints a warning and creates no handler. A failed ASSERT_TRUE in this void helper
        // leaves the helper alone, so the calling test would still go on.
        ASSERT_TRUE(Run("TL_SetProperty(\"Set Combat Type\", 1)"));
        ASSERT_TRUE(Run("TL_SetProperty(\"Set Player Stats\", " + std::to_string(pPlayerHP) + ", 20, 5, 3, \"Null\")"));
        ASSERT_TRUE(Run("TL_SetProperty(\"Set Combat Scripts\", \"" + mVictory + "\", \"" + mDefeat + "\")"));
        ASSERT_TRUE(Run("TL_SetProperty(\"Activate Combat\")"));
        // From here on the keys work on the handler that the activation created. Moved above it,
        // they would print a warning while Run still returned true, so the asserts would not catch
        // the wrong order.
        ASSERT_TRUE(Run("TL_SetTypeCombatProperty(\"Set Difficulty\", 2)"));
        for (const char* rWord : { "ant", "bee", "cat", "dog", "eel" }) {
            ASSERT_TRUE(Run(std::string("TL_SetTypeCombatProperty(\"Add Word To Attack Pool\", \"") + rWord + "\")"));
            ASSERT_TRUE(Run(std::string("TL_SetTypeCombatProperty(\"Add Word To Defend Pool\", \"") + rWord + "\")"));
        }
        ASSERT_TRUE(Run("TL_SetTypeCombatProperty(\"Add Enemy\", " + std::to_string(pEnemyHP) +
                        ", 30, 0, \"Root/Images/Missing\")"));
        ASSERT_TRUE(Run("TL_SetProperty(\"Finalize Combat\")"));
    }
    // A word-card combat started by script against no enemy: it is won on its first
    // tick, starts its closing on the next and closes, running the victory script, when
    // the closing has run its ticks.
    static constexpr int cxEmptyWordCombatTicks = WordCombat::cxClosingTicks + 2;
    void StartEmptyWordCombat(const std::string& pVictory)
    {
        ASSERT_TRUE(Run("TL_SetProperty(\"Set Combat Type\", 2)"));
        ASSERT_TRUE(Run("TL_SetProperty(\"Set Combat Scripts\", \"" + pVictory + "\", \"" + mDefeat + "\")"));
        ASSERT_TRUE(Run("TL_SetProperty(\"Activate Combat\")"));
        ASSERT_TRUE(Run("TL_SetProperty(\"Finalize Combat\")"));
    }
    // An unset gOutcome reads as a null string and comes back as "", which means that neither
    // script has run. The text is copied before the pop, since Lua may collect a string that is
    // off the stack.
    std::string Outcome()
    {
        lua_getglobal(L(), "gOutcome");
        const char* rText = lua_tostring(L(), -1);
        const std::string tText = rText ? rText : "";
        lua_pop(L(), 1);
        return tText;
    }
    void SetUp() override
    {
        TypingCombatTest::SetUp();
        mVictory = Script("Victory.lua", "gOutcome = 'victory'");
        mDefeat = Script("Defeat.lua", "gOutcome = 'defeat'");
    }
    std::string mVictory;
    std::string mDefeat;
};

TEST_F(TextLevelCombatTest, PlayerStatsAreKeptInRange)
{
    struct Case
    {
        int mHP;
        int mHPMax;
        int mExpectedHP;
        int mExpectedMax;
    };
    // The maximum is raised to at least 1 first, then the hit points are held within 0 and that
    // maximum. So 7 of -3 becomes 1 of 1, and 30 of 0 also ends as 1 of 1, while -5 of 10 gives 0
    // of 10.
    const Case cxCases[] = { { 30, 0, 1, 1 }, { -5, 10, 0, 10 }, { 15, 10, 10, 10 }, { 7, -3, 1, 1 }, { 4, 9, 4, 9 } };
    for (const Case& rCase : cxCases) {
        mLevel->SetPlayerStats(rCase.mHP, rCase.mHPMax, 6, 2, "Root/Images/Portrait");
        EXPECT_EQ(mLevel->GetPlayerHP(), rCase.mExpectedHP) << rCase.mHP << " / " << rCase.mHPMax;
        EXPECT_EQ(mLevel->GetPlayerHPMax(), rCase.mExpectedMax) << rCase.mHP << " / " << rCase.mHPMax;
    }
    EXPECT_EQ(mLevel->GetPlayerAttack(), 6);
    EXPECT_STREQ(mLevel->GetPlayerPortraitPath(), "Root/Images/Portrait");
}

TEST_F(TextLevelCombatTest, ActivationWithoutATypeWarnsAndRunsNothing)
{
    // Types 1 and 2 are the ones that start a combat, so these values lie below and above them.
    // Each turn has its own capture and must produce the warning itself.
    for (const int tType : { -1, 0, 3 }) {
        mLevel->SetCombatType(tType);
        ktest::StderrCapture tCapture;
        mLevel->ActivateCombat();
        EXPECT_NE(tCapture.Stop().find("Warning: Unable to activate combat. Use TL_SetProperty(\"Set Combat Type\", iType) "
                                       "to specify one on boot."),
                  std::string::npos);
        EXPECT_FALSE(mLevel->IsCombatActive());
        EXPECT_EQ(mLevel->GetTypingCombatHandler(), nullptr);
    }
}

TEST_F(TextLevelCombatTest, TypeCombatKeysNeedTheHandler)
{
    ktest::StderrCapture tCapture;
    // Run succeeds although the key fails: a missing handler is reported on stderr, not raised as
    // a script error.
    ASSERT_TRUE(Run("TL_SetTypeCombatProperty(\"Add Word To Attack Pool\", \"ant\")"));
    EXPECT_NE(tCapture.Stop().find("TL_SetTypeCombatProperty: Failed, Typing Combat was NULL. Not initialized or not the "
                                   "active combat type."),
              std::string::npos);
    EXPECT_EQ(mLevel->GetTypingCombatHandler(), nullptr);
}

TEST_F(TextLevelCombatTest, ActivatingTwiceReusesTheHandlerWithTheLevelsStats)
{
    ASSERT_TRUE(Run("TL_SetProperty(\"Set Combat Type\", 1)"));
    ASSERT_TRUE(Run("TL_SetProperty(\"Set Player Stats\", 12, 15, 0, 4, \"Null\")"));
    ASSERT_TRUE(Run("TL_SetProperty(\"Activate Combat\")"));
    TypingCombat* rFirst = mLevel->GetTypingCombatHandler();
    ASSERT_NE(rFirst, nullptr);
    EXPECT_EQ(rFirst->GetPlayerHP(), 12);
    EXPECT_EQ(rFirst->GetPlayerHPMax(), 15);
    // The script passed an attack of 0, which reaches the handler as 1.
    EXPECT_EQ(rFirst->GetPlayerAttack(), 1);
    EXPECT_EQ(rFirst->GetPlayerFifth(), 7);
    ASSERT_TRUE(Run("TL_SetTypeCombatProperty(\"Set Difficulty\", 0)"));
    ASSERT_TRUE(Run("TL_SetTypeCombatProperty(\"Add Word To Attack Pool\", \"ant\")"));
    EXPECT_EQ(rFirst->GetAttackPool()->GetListSize(), 1);
    lua_pushboolean(L(), false);
    ASSERT_TRUE(Run("gActive = TL_GetProperty(\"Is Combat Active\")"));
    lua_getglobal(L(), "gActive");
    EXPECT_TRUE(lua_toboolean(L(), -1));
    // Two values come off the stack, gActive and the false pushed before the script ran.
    lua_pop(L(), 2);

    // A second activation keeps the handler's address but empties its word pools, so a script has
    // to add its words again after each activation.
    ASSERT_TRUE(Run("TL_SetProperty(\"Activate Combat\")"));
    EXPECT_EQ(mLevel->GetTypingCombatHandler(), rFirst);
    EXPECT_EQ(rFirst->GetAttackPool()->GetListSize(), 0);
    EXPECT_EQ(rFirst->GetDifficulty(), 0);
}

TEST_F(TextLevelCombatTest, VictoryRunsTheVictoryScriptAndFreesTheInput)
{
    StartScriptedCombat(1, 20);
    // The sum is 511 ticks, after which the combat is still active and no script has run.
    for (int i = 0; i < 90 + 90 + 210 + 50 + 30 + 40 + 1; i++) Tick();
    EXPECT_TRUE(mLevel->IsCombatActive());
    EXPECT_EQ(Outcome(), "");
    Tick();
    EXPECT_TRUE(mLevel->IsCombatActive());
    // The victory script waits for the closing to run its ticks, and by the end of this loop the
    // combat is inactive as well.
    for (int i = 0; i < TypingCombat::cxClosingTicks + 1; i++) Tick();
    EXPECT_FALSE(mLevel->IsCombatActive());
    EXPECT_EQ(Outcome(), "victory");
}

TEST_F(TextLevelCombatTest, DefeatRunsTheDefeatScriptAndStatsReadBackByType)
{
    StartScriptedCombat(200, 20);
    // The typed command never reaches the level while the combat runs.
    mLevel->SetStringHandler(Script("Handler.lua", "gHandled = true").c_str());
    Type("look");
    lua_getglobal(L(), "gHandled");
    EXPECT_TRUE(lua_isnil(L(), -1));
    lua_pop(L(), 1);
    // The limit of 2000 keeps a combat that does not end from hanging the test; the check after
    // the loop tells the two exits apart.
    for (int i = 0; i < 2000 && mLevel->IsCombatActive(); i++) Tick();
    EXPECT_FALSE(mLevel->IsCombatActive());
    EXPECT_EQ(Outcome(), "defeat");
    // The combat works on the handler's own hit points. The level still holds the 20 it started
    // with until a script asks for the stats to be resolved again.
    EXPECT_EQ(mLevel->GetPlayerHP(), 20);

    // Word-card type without its handler reads nothing; typing type reads the hit points.
    mLevel->SetCombatType(2);
    ASSERT_TRUE(Run("TL_SetProperty(\"Reresolve Stats After Combat\")"));
    EXPECT_EQ(mLevel->GetPlayerHP(), 20);
    mLevel->SetCombatType(1);
    ASSERT_TRUE(Run("TL_SetProperty(\"Reresolve Stats After Combat\")"));
    EXPECT_LT(mLevel->GetPlayerHP(), 1);
    ASSERT_TRUE(Run("gHP = TL_GetProperty(\"Player HP\")"));
    lua_getglobal(L(), "gHP");
    EXPECT_EQ(lua_tointeger(L(), -1), mLevel->GetPlayerHP());
    lua_pop(L(), 1);
}

TEST_F(TextLevelCombatTest, WordCardBranchPreparesItsHandler)
{
    ASSERT_TRUE(Run("TL_SetProperty(\"Set Combat Type\", 2)"));
    // The active mode is set on the level before a handler exists, and the activation passes it
    // on.
    ASSERT_TRUE(Run("TL_SetProperty(\"Set Combat Active Mode\", true)"));
    ASSERT_TRUE(Run("TL_SetProperty(\"Set Hide Stats Flag\", true)"));
    ASSERT_TRUE(Run("TL_SetProperty(\"Activate Combat\")"));
    ASSERT_NE(mLevel->GetWordCombatHandler(), nullptr);
    EXPECT_TRUE(mLevel->GetWordCombatHandler()->IsActiveTime());
    EXPECT_TRUE(mLevel->IsHideStats());
    EXPECT_EQ(mLevel->GetCombatState(), 2);
    ASSERT_TRUE(Run("TL_SetProperty(\"Reresolve Stats After Combat\")"));
    ASSERT_TRUE(Run("gPotions = TL_GetProperty(\"Player Potions\")"));
    lua_getglobal(L(), "gPotions");
    EXPECT_EQ(lua_tointeger(L(), -1), 0);
    lua_pop(L(), 1);
}

TEST_F(TextLevelCombatTest, AWordCombatDucksTheAmbientMusicUntilThreeTicksAfterIt)
{
    ASSERT_TRUE(Run("AudioManager_Register(\"Wind\", \"AsMusic\", \"AsSample\", \"" + mWorkDir.File("beep.wav") + "\")"));
    ASSERT_TRUE(Run("TL_SetProperty(\"Register Music\", \"Wind\", \"A\", 1.0)"));
    const TextLevMusicPack* rTrack = static_cast<const TextLevMusicPack*>(mLevel->GetAmbientTracks()->GetElementByName("A"));
    ASSERT_NE(rTrack, nullptr);
    // This tick confirms full volume before the combat; the sums below count their steps down from
    // 1.0.
    Tick();
    EXPECT_EQ(rTrack->rTrack->GetVolume(), 1.0f);

    StartEmptyWordCombat(mVictory);
    // The target drops as soon as the combat is started, before any tick, while the volume itself
    // follows in steps.
    EXPECT_FLOAT_EQ(rTrack->mTargetVolume, 0.1f);
    int tCombatTicks = 0;
    while (mLevel->IsCombatActive() && tCombatTicks < 1000) {
        Tick();
        tCombatTicks++;
    }
    // An assert, because the expected volumes below are worked out from this number of ticks.
    ASSERT_EQ(tCombatTicks, cxEmptyWordCombatTicks);
    EXPECT_EQ(Outcome(), "victory");
    // The music glides down by 0.005 a tick while the combat runs.
    EXPECT_NEAR(rTrack->rTrack->GetVolume(), 1.0f - 0.005f * cxEmptyWordCombatTicks, 1e-4f);

    // The first two ticks after the combat keep it down; the third gives it back.
    for (int tAfter = 1; tAfter <= 3; tAfter++) {
        SCOPED_TRACE(tAfter);
        Tick();
        EXPECT_EQ(mLevel->GetTicksSinceCombat(), tAfter);
        EXPECT_FLOAT_EQ(rTrack->mTargetVolume, tAfter < 3 ? 0.1f : 1.0f);
        // The third tick still lowers the volume although it ends with the target back at 1.0, so
        // the step is taken before the target changes. The formula holds while the volume stays
        // above 0.1, that is for fewer than 180 steps.
        EXPECT_NEAR(rTrack->rTrack->GetVolume(), 1.0f - 0.005f * (cxEmptyWordCombatTicks + tAfter), 1e-4f);
    }
    // The fourth tick is the first to climb, so the volume is back where it was after the second.
    Tick();
    EXPECT_NEAR(rTrack->rTrack->GetVolume(), 1.0f - 0.005f * (cxEmptyWordCombatTicks + 2), 1e-4f);
    // Two hundred steps of 0.005 cover a full 1.0, more than the climb needs, and the exact
    // comparison shows that the volume stops on its target without passing it.
    for (int i = 0; i < 200; i++) Tick();
    EXPECT_EQ(rTrack->rTrack->GetVolume(), 1.0f);
}

TEST_F(TextLevelCombatTest, AVictoryScriptThatHandsOverTheLevelStopsItsTick)
{
    ConstructSkin();
    RootLevel* nBack = new RootLevel();
    mLevel->ProvideSuspendedLevel(nBack);
    mLevel->RegisterAppend("A wolf bars the path.");
    // Handling the events moves the queued line into the log, where its reveal timer serves as a
    // probe for how far a tick got.
    mLevel->HandleEvents(false);
    ASSERT_EQ(mLevel->GetTextLog()->GetListSize(), 1);
    // The line belongs to the level's log, so this pointer is good until the level is freed by the
    // flush at the end.
    const TextPack* rLine = static_cast<const TextPack*>(mLevel->GetTextLog()->GetHead());

    // The outcome is set after the hand-over, so reading "victory" proves that the script ran on
    // to its end.
    StartEmptyWordCombat(Script("Leave.lua", "TL_Unsuspend()\ngOutcome = 'victory'\n"));
    TextLevel* rGone = mLevel;
    int tReveal = rLine->mRevealTimer;
    int tTicks = 0;
    // Each tick of the running combat advances the line's reveal; the tick that
    // hands the level over stops right after the script.
    while (mMaps->GetActiveLevel() == rGone && tTicks < 1000) {
        // Taken before the tick, so after the loop it holds the value from just before the
        // hand-over. An unchanged timer then shows that the last tick did not reach the reveal.
        tReveal = rLine->mRevealTimer;
        Tick();
        tTicks++;
        if (mMaps->GetActiveLevel() == rGone) EXPECT_EQ(rLine->mRevealTimer, tReveal + 1);
    }
    EXPECT_EQ(tTicks, cxEmptyWordCombatTicks);
    EXPECT_EQ(Outcome(), "victory");
    EXPECT_EQ(mMaps->GetActiveLevel(), nBack);
    // This has to be an assert, because reading the line below is valid only while the level waits
    // in the queue.
    ASSERT_EQ(mGarbage.Queued(), 1);
    // Still allocated in the deletion queue, untouched since the script ran.
    EXPECT_EQ(rLine->mRevealTimer, tReveal);
    // Cleared before the flush frees the level, so that the fixture is not left with a dangling
    // pointer.
    mLevel = nullptr;
    mGarbage.Flush();
}

} // namespace
