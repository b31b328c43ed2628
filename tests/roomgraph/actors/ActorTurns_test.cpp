// The turn procedure run through the entity manager's turn system: stun, confusion,
// the queue with and without a wakeup, override, AI and player turns, and what the
// end of a turn regenerates.
#include "roomgraph/actors/ActorFixture.h"

#include "core/base/DataList.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Runs whole turns by calling the entity manager's UpdateTurns and checks where actors end up,
// what the console says and which scripts ran. A turn spans several ticks: it stays open until the
// player's controls are on and a command is put in the static Actor::xInstruction. Scripts count
// their own runs in Lua globals, which the tests read back by name. The last test skips the
// ticking and calls HandleEndOfTurn directly to follow the regeneration counters.
class ActorTurnTest : public ktest::ActorTest
{
protected:
    void SetUp() override
    {
        ktest::ActorTest::SetUp();
        // Yard lies east and Loft north of Hall, so the room an actor ends in shows which of two
        // competing instructions won.
        Build("Hall:E=Yard,N=Loft;Yard:W=Hall;Loft:S=Hall");
        // Counts turns in gTurns, which lets a test prove that its ticks amounted to exactly one.
        mEntities->SetTurnControlScript(Script("Turn.lua", "gTurns = (gTurns or 0) + 1\n").c_str());
    }
    // A script whose runs are counted in the global of the given name.
    std::string Counted(const std::string& pName, const std::string& pBody)
    {
        // The number keeps file names apart while the global stays shared. Two calls with "AI"
        // write files numbered 1 and 2, yet both add to gAI.
        mScripts++;
        return Script(pName + std::to_string(mScripts) + ".lua", "g" + pName + " = (g" + pName + " or 0) + 1\n" + pBody);
    }
    void Tick() { mEntities->UpdateTurns(); }
    int mScripts = 0;
    // Ticks until the player's controls are on, then gives the command and ticks once more.
    void PlayerCommands(int pInstruction)
    {
        // Does nothing when the controls are already on. After three ticks it gives up and sends
        // the command anyway, leaving the caller's checks to fail instead of looping forever.
        for (int i = 0; i < 3 && !Actor::xAreControlsEnabled; i++) Tick();
        Actor::xInstruction = pInstruction;
        Tick();
    }
};

// Each row gives Wolf one setup and plays one turn, which the player ends by skipping. Where two
// sources of action compete they point to different rooms: the AI may want north while the queue
// or the override goes east.
TEST_F(ActorTurnTest, ANonPlayerTurnFollowsStunConfusionQueueOverrideAndAI)
{
    struct Case
    {
        const char* mName;
        std::function<void(Actor*)> mSetup;
        const char* mRoomAfter;
        std::vector<std::string> mLines;
        bool mAIRan;
        int mQueuedAfter;
    };
    const std::string tMoveEast = "Actor_SetProperty('Instruction String', 'E')\n";
    const std::string tAI = Counted("AI", tMoveEast);
    const std::string tPathAI = Counted("AI", "Actor_PathTo('Loft')\n");
    const std::string tDoneAI = Counted("AI", "Actor_FlagTurnComplete()\n");
    const std::string tNorthAI = Counted("AI", "Actor_SetProperty('Instruction String', 'N')\n");
    // Runs but never trips, so the queue should carry on as if there were no wakeup script.
    const std::string tQuietWake = Counted("Wake", "");
    const std::string tTripWake = Counted("Wake", "Actor_TripWakeup()\n");
    const std::string tOverride = Counted("Override", tMoveEast);
    const std::string tPathOverride = Counted("Override", "Actor_PathTo('Loft')\n");
    const std::string tIdleOverride = Counted("Override", "");
    const std::string tPassed = "Time passes.";
    const Case cxCases[] = {
        { "no script", [](Actor*) {}, "Hall", { tPassed }, false, 0 },
        { "AI instruction", [&](Actor* pWolf) { pWolf->SetAIScript(tAI.c_str()); }, "Yard",
          { "Wolf goes east.", tPassed }, true, 0 },
        { "AI path", [&](Actor* pWolf) { pWolf->SetAIScript(tPathAI.c_str()); }, "Loft",
          { "Wolf goes north.", tPassed }, true, 0 },
        { "AI action", [&](Actor* pWolf) { pWolf->SetAIScript(tDoneAI.c_str()); }, "Hall", { tPassed }, true, 0 },
        { "queue without wakeup",
          [&](Actor* pWolf) {
              pWolf->SetAIScript(tNorthAI.c_str());
              // Instruction 2 leads east. One instruction is used per turn, so the 3 behind it is
              // still queued afterwards, and the AI's wish to go north is not even asked.
              pWolf->AppendInstruction(2);
              pWolf->AppendInstruction(3);
          },
          "Yard", { "Wolf goes east.", tPassed }, false, 1 },
        { "queue, wakeup not tripped",
          [&](Actor* pWolf) {
              pWolf->SetWakeupScript(tQuietWake.c_str());
              pWolf->AppendInstruction(2);
          },
          "Yard", { "Wolf goes east.", tPassed }, false, 0 },
        { "queue, wakeup tripped",
          [&](Actor* pWolf) {
              pWolf->SetWakeupScript(tTripWake.c_str());
              pWolf->SetAIScript(tNorthAI.c_str());
              // A tripped wakeup hands the turn to the AI, which goes north, while this step stays
              // in the queue.
              pWolf->AppendInstruction(2);
          },
          "Loft", { "Wolf goes north.", tPassed }, true, 1 },
        { "stunned for two",
          [&](Actor* pWolf) {
              pWolf->SetAIScript(tAI.c_str());
              // The turn lowers the count to one, which is still a stun, so the AI does not run.
              pWolf->SetTurnsToRecover(2);
          },
          "Hall", { tPassed }, false, 0 },
        { "stunned for one: revives and acts",
          [&](Actor* pWolf) {
              pWolf->SetAIScript(tAI.c_str());
              // The count reaches zero at the start of the turn, so Wolf gets up and still acts in
              // it.
              pWolf->SetTurnsToRecover(1);
          },
          "Yard", { "Wolf gets back up!", "Wolf goes east.", tPassed }, true, 0 },
        { "confounded",
          [&](Actor* pWolf) {
              pWolf->SetAIScript(tAI.c_str());
              CombatStats tStats;
              tStats.Set(10, 4, 3, 0, 0, 0);
              pWolf->SetCombatStatistics(tStats);
              pWolf->SetPersistFlag(true);
              // A willpower of zero is already enough to lose the turn, without a message and
              // without the AI being run.
              pWolf->SetWillPower(0);
          },
          "Hall", { tPassed }, false, 0 },
        { "override instruction",
          [&](Actor* pWolf) {
              pWolf->SetAIScript(tNorthAI.c_str());
              pWolf->SetOverrideScript(tOverride.c_str());
          },
          "Yard", { "Wolf goes east.", tPassed }, false, 0 },
        { "override path", [&](Actor* pWolf) { pWolf->SetOverrideScript(tPathOverride.c_str()); }, "Loft",
          { "Wolf goes north.", tPassed }, false, 0 },
        { "override idle", [&](Actor* pWolf) { pWolf->SetOverrideScript(tIdleOverride.c_str()); }, "Hall",
          { tPassed }, false, 0 },
        { "override skips the wakeup",
          [&](Actor* pWolf) {
              pWolf->SetWakeupScript(tTripWake.c_str());
              pWolf->SetOverrideScript(tIdleOverride.c_str());
              // The same tripping wakeup halted the queue in an earlier row. Under an override it
              // is not heeded, and since the override gives no instruction the queued step is
              // carried out.
              pWolf->AppendInstruction(2);
          },
          "Yard", { "Wolf goes east.", tPassed }, false, 0 },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mName);
        Actor* tWolf = NewActor("Wolf", "Hall");
        // The player stands in Hall as a witness, since Wolf's movement lines need one to be
        // printed.
        NewActor("Hero", "Hall", 1, true);
        rCase.mSetup(tWolf);
        // Setting gAI to nil clears the count of the previous row, so any other value afterwards
        // means the AI ran in this one.
        ASSERT_TRUE(Run("gAI = nil\ngTurns = 0\n"));
        // The flag is static; left on, it would make PlayerCommands skip the ticks that open the
        // turn.
        Actor::xAreControlsEnabled = false;
        const size_t tStart = Console().size();
        PlayerCommands(Actor::cxInstructionSkip);
        EXPECT_EQ(GlobalNumber("gTurns"), 1.0);
        ASSERT_NE(tWolf->GetCurrentRoom(), nullptr);
        EXPECT_STREQ(tWolf->GetCurrentRoom()->GetName(), rCase.mRoomAfter);
        EXPECT_EQ(ConsoleFrom(tStart), rCase.mLines);
        EXPECT_EQ(GlobalText("gAI") != "nil", rCase.mAIRan);
        EXPECT_EQ(tWolf->GetInstructionCount(), rCase.mQueuedAfter);
        // The command is used up by the turn and goes back to -1, so it cannot be carried out
        // again on the next one.
        EXPECT_EQ(Actor::xInstruction, -1);
        mEntities->ClearAll();
        Actor::xAreControlsEnabled = false;
    }
}

TEST_F(ActorTurnTest, StunIsCountedOncePerTurnHoweverManyTicksTheTurnTakes)
{
    const std::string tAI = Counted("AI", "");
    Actor* tWolf = NewActor("Wolf", "Hall");
    tWolf->SetAIScript(tAI.c_str());
    tWolf->SetTurnsToRecover(3);
    NewActor("Hero", "Hall", 1, true);
    // No command is given, so all five ticks belong to one turn and the count falls from 3 to 2
    // just once.
    for (int i = 0; i < 5; i++) Tick();
    EXPECT_EQ(tWolf->GetTurnsToRecovery(), 2) << "the player holds the turn open";
    Actor::xInstruction = 0;
    Tick();
    // The previous tick closed the first turn. This opens the second, lowering the count from 2 to
    // 1, and closes it too.
    PlayerCommands(0);
    EXPECT_EQ(tWolf->GetTurnsToRecovery(), 1);
    EXPECT_EQ(GlobalText("gAI"), "nil");
    PlayerCommands(0);
    EXPECT_EQ(tWolf->GetTurnsToRecovery(), 0);
    EXPECT_EQ(GlobalText("gAI"), "1") << "revived and acting in the same turn";
}

TEST_F(ActorTurnTest, AStunnedPlayerMustStillCommandAndEveryCommandPassesTime)
{
    Actor* tHero = NewActor("Hero", "Hall", 1, true);
    tHero->SetTurnsToRecover(2);
    Tick();
    Tick();
    EXPECT_TRUE(Actor::xAreControlsEnabled);
    EXPECT_EQ(tHero->GetTurnsToRecovery(), 1);
    // Unlike Wolf, a stunned player does not pass by itself; the turn waits for a command.
    EXPECT_FALSE(tHero->HasHandledTurn());
    // East would lead to Yard, but while stunned any command only lets time pass.
    Actor::xInstruction = 2;
    Tick();
    EXPECT_STREQ(tHero->GetCurrentRoom()->GetName(), "Hall");
    EXPECT_EQ(Console(), (std::vector<std::string>{ "Time passes as you lie in a haze...\n" }));
    EXPECT_FALSE(Actor::xAreControlsEnabled);

    // The next turn the stun runs out: back up and free to move at once.
    PlayerCommands(2);
    EXPECT_STREQ(tHero->GetCurrentRoom()->GetName(), "Yard");
    // Starts at 1 to leave out the haze line from the turn before.
    EXPECT_EQ(ConsoleFrom(1), (std::vector<std::string>{ "You get back up!", "Entered Yard." }));
}

TEST_F(ActorTurnTest, APlayerUnderOverrideGetsTheScriptsChoiceWhateverTheyPress)
{
    struct Case
    {
        const char* mOverride;
        const char* mRoomAfter;
        std::vector<std::string> mLines;
    };
    const Case cxCases[] = {
        { "Actor_SetProperty('Instruction String', 'E')\n", "Yard", { "Entered Yard." } },
        { "", "Hall", { "Time passes as you lie in a haze...\n" } },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mOverride);
        Actor* tHero = NewActor("Hero", "Hall", 1, true);
        BirchBitmap tPortrait;
        tHero->RegisterImageP("Face", &tPortrait);
        tHero->SetActiveImageS("Face");
        tHero->SetOverrideScript(Counted("Override", rCase.mOverride).c_str());
        // Both rows count in the same global, so it is put back to zero before the turn begins.
        ASSERT_TRUE(Run("gOverride = 0"));
        Tick();
        Tick();
        EXPECT_EQ(GlobalText("gOverride"), "1") << "asked once, when the turn begins";
        // Compared by address: the level must show the very bitmap that was registered.
        EXPECT_EQ(MirefellLevel::Fetch()->GetActivePortrait(), &tPortrait);
        EXPECT_STREQ(MirefellLevel::Fetch()->GetActivePortraitName(), "Hero");
        const size_t tStart = Console().size();
        ktest::StderrCapture tErr;
        Actor::xInstruction = 1;
        Tick();
        // The space after the 1 keeps a longer number such as 10 from matching. The key pressed is
        // logged even though the script's choice is what gets carried out.
        EXPECT_NE(tErr.Stop().find("Instruction received. 1 "), std::string::npos);
        EXPECT_STREQ(tHero->GetCurrentRoom()->GetName(), rCase.mRoomAfter);
        EXPECT_EQ(ConsoleFrom(tStart), rCase.mLines);
        mEntities->ClearAll();
        Actor::xAreControlsEnabled = false;
    }
}

TEST_F(ActorTurnTest, SettingAnOverrideOnThePlayerRestartsItsTurn)
{
    Actor* tHero = NewActor("Hero", "Hall", 1, true);
    Tick();
    EXPECT_TRUE(Actor::xAreControlsEnabled);
    tHero->SetOverrideScript("NULL");
    EXPECT_TRUE(Actor::xAreControlsEnabled) << "clearing by NULL keeps the turn";
    tHero->SetOverrideScript(Script("Idle.lua", "").c_str());
    // A new override takes the controls away, so the script is asked before the player can command
    // again.
    EXPECT_FALSE(Actor::xAreControlsEnabled);
    EXPECT_TRUE(tHero->IsControlled());
    tHero->SetOverrideScript("null");
    EXPECT_FALSE(tHero->IsControlled());
}

TEST_F(ActorTurnTest, StaminaComesBackEveryThirdQuietTurnAndWillpowerEveryThird)
{
    Actor* tHero = NewActor("Hero", "Hall", 1, true);
    CombatStats tStats;
    tStats.Set(10, 5, 5, 0, 0, 0);
    tHero->SetCombatStatistics(tStats);
    tHero->SetPersistFlag(true);
    tHero->SetStamina(0);
    tHero->SetWillPower(-1);
    // Values after each of the six calls: both pools start below their limit and gain one point on
    // the third and the sixth.
    const std::vector<int> cxStamina = { 0, 0, 1, 1, 1, 2 };
    const std::vector<int> cxWillpower = { -1, -1, 0, 0, 0, 1 };
    for (size_t i = 0; i < cxStamina.size(); i++) {
        tHero->HandleEndOfTurn();
        EXPECT_EQ(tHero->GetCombatStatistics().mStamina, cxStamina[i]) << i;
        EXPECT_EQ(tHero->GetCombatStatistics().mWillpower, cxWillpower[i]) << i;
    }
    // Willpower rises twice, from -1 to 0 and from 0 to 1, but recovery is announced only once.
    EXPECT_EQ(Console(), (std::vector<std::string>{ "You straighten yourself, having recovered enough focus to act." }));

    // A hostile in the room starts the count over; a stunned one does not count.
    tHero->HandleEndOfTurn();
    tHero->HandleEndOfTurn();
    // Two quiet turns have been counted, so the next would have brought stamina to 3; Wolf's
    // arrival wipes them out.
    Actor* tWolf = NewActor("Wolf", "Hall");
    tHero->HandleEndOfTurn();
    tWolf->SetTurnsToRecover(1);
    tHero->HandleEndOfTurn();
    tHero->HandleEndOfTurn();
    // Only two quiet turns have passed since Wolf was stunned, so the third call below is the one
    // that pays.
    EXPECT_EQ(tHero->GetCombatStatistics().mStamina, 2);
    tHero->HandleEndOfTurn();
    EXPECT_EQ(tHero->GetCombatStatistics().mStamina, 3);

    // No room: no stamina; a full pool stays full.
    tHero->SetRoom(nullptr);
    for (int i = 0; i < 3; i++) tHero->HandleEndOfTurn();
    EXPECT_EQ(tHero->GetCombatStatistics().mStamina, 3);
    // Yard has no hostile in it, so the unchanged 5 comes from the pool being full and not from an
    // interrupted count.
    tHero->SetRoom(Room("Yard"));
    tHero->SetStamina(5);
    for (int i = 0; i < 3; i++) tHero->HandleEndOfTurn();
    EXPECT_EQ(tHero->GetCombatStatistics().mStamina, 5);
}

} // namespace
