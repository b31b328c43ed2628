// Endings: the rewards of a victory, defeat and its last stage, retreat and surrender
// refusals, the doctor bag's healing, and the combat script keys.
#include "adventure/combat/CombatRunFixture.h"
#include "menus/dialogue/WorldDialogue.h"
#include "support/MusicStaticsGuard.h"
#include "support/StderrCapture.h"

#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>

namespace {

using ktest::CombatRunTest;

// Takes combats from opening to closing and checks what each outcome leaves behind in rewards,
// health, music, scripts and lists. Members are added before the combat opens and outlive it;
// enemies are added anew after each opening, because closing deletes them. Tests then reach an
// ending either by setting health to zero and calling CheckEndingConditions, or by pressing a
// command cell. Those that follow the ending to its close tick until the combat is no longer
// visible, with a cap on the ticks so that a stuck stage fails instead of hanging.
class CombatEndingTest : public CombatRunTest
{
protected:
    // Registration has to come before activation, since ActivateMember finds the member by name.
    // The maximum is set before the current health so that the health asked for fits under it.
    AdventureCombatEntity* AddMember(const char* pName, int pSlot, int pHealth, int pHealthMax)
    {
        AdventureCombatEntity* nMember = new AdventureCombatEntity();
        nMember->SetName(pName);
        nMember->FinalizeStats();
        nMember->SetHealthMax(pHealthMax);
        nMember->SetHealth(pHealth);
        mCombat->RegisterPartyCharacter(nMember);
        mCombat->ActivateMember(pName, pSlot);
        return nMember;
    }
    // The name doubles as the defeat tag, so a test can look a beaten enemy up by the name it
    // gave. The caller must not use the returned pointer once the combat has closed.
    AdventureCombatEntity* AddEnemy(const char* pName, int pXP, int pPlatina)
    {
        AdventureCombatEntity* nEnemy = new AdventureCombatEntity();
        nEnemy->SetName(pName);
        nEnemy->FlagAsEnemy();
        nEnemy->SetHealthMax(10);
        nEnemy->SetHealth(10);
        nEnemy->SetAIOverride("DUMB AI");
        nEnemy->SetPlatinaDrop(pPlatina);
        nEnemy->RegisterDefeatTag(pName);
        // The experience put on the enemy is what victory pays out: One's 10 and nothing from the
        // other two make ComputeXPFor return 10.
        if (pXP > 0) nEnemy->GainXP(pXP);
        mCombat->RegisterEnemyCharacter(nEnemy);
        return nEnemy;
    }
    // Runs the round flow until the first round has begun.
    void ToFirstRound()
    {
        // Stops after 400 ticks, so a combat that never begins a round fails at the assertion
        // below.
        for (int i = 0; i < 400 && mCombat->GetRoundNumber() == 0; i++) Tick();
        // A fatal assertion leaves only this helper, not the test, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(mCombat->GetRoundNumber(), 1);
    }
};

// Slot -1 heals the whole party, any other value a single slot. The pairs give the health missing
// from A and B, before and after.
struct HealCase
{
    const char* mName;
    int mSlot;
    int mMissing[2];
    float mPotency;
    int mCharges;
    int mMissingAfter[2];
    int mChargesAfter;
};

// The cost is the missing health divided by the potency, rounded down; with too few charges, all
// of them are spent for charges x potency points. In "party short, lowest first", 4 points meet A
// at 90 and B at 93: three bring A level, and the fourth goes to A as the lower slot, leaving 6
// and 7 missing. In "member short", 50 missing at potency 2 would cost 25, so 10 charges buy 20
// points and 30 stay missing. Only party healing raises a cost of 0 to 1.
TEST_F(CombatEndingTest, DoctorBagHealing)
{
    const HealCase cxCases[] = {
        // 10 missing, potency 2: cost 5 is more than 3 charges; 6 points go to the lowest first.
        { "party short", -1, { 10, 0 }, 2.0f, 3, { 4, 0 }, 0 },
        { "party short, lowest first", -1, { 10, 7 }, 1.0f, 4, { 6, 7 }, 0 },
        // 1 missing at potency 4 costs 0, raised to 1 because someone is hurt.
        { "party least cost", -1, { 1, 0 }, 4.0f, 5, { 0, 0 }, 4 },
        { "party enough", -1, { 50, 20 }, 1.0f, 100, { 0, 0 }, 30 },
        { "party unhurt", -1, { 0, 0 }, 1.0f, 5, { 0, 0 }, 5 },
        // One member: 1 missing at potency 4 needs 0 charges.
        { "member free", 0, { 1, 50 }, 4.0f, 2, { 0, 50 }, 2 },
        { "member short", 1, { 1, 50 }, 2.0f, 10, { 1, 30 }, 0 },
        { "member enough", 1, { 1, 50 }, 1.0f, 60, { 1, 0 }, 10 },
        { "empty slot", 2, { 50, 50 }, 1.0f, 60, { 50, 50 }, 60 },
    };
    // Slots 0 and 1 are filled and slot 2 stays empty, which the "empty slot" row relies on to see
    // no health or charges change.
    AdventureCombatEntity* rA = AddMember("A", 0, 100, 100);
    AdventureCombatEntity* rB = AddMember("B", 1, 100, 100);
    for (const HealCase& rCase : cxCases) {
        SCOPED_TRACE(rCase.mName);
        // Both healths are set afresh from the maximum, so what one row healed does not reach the
        // next.
        rA->SetHealth(rA->GetHealthMax() - rCase.mMissing[0]);
        rB->SetHealth(rB->GetHealthMax() - rCase.mMissing[1]);
        // The limit is raised first so that every row's charge count fits under it.
        mInventory->SetDoctorBagMaxCharges(1000);
        mInventory->SetDoctorBagPotency(rCase.mPotency);
        mInventory->SetDoctorBagCharges(rCase.mCharges);
        mCombat->HealFromDoctorBag(rCase.mSlot);
        EXPECT_EQ(rA->GetHealthMax() - rA->GetHealth(), rCase.mMissingAfter[0]);
        EXPECT_EQ(rB->GetHealthMax() - rB->GetHealth(), rCase.mMissingAfter[1]);
        EXPECT_EQ(mInventory->GetDoctorBagCharges(), rCase.mChargesAfter);
    }
}

// A potency from a script may be any finite size: the points it buys stop at the int
// limit and are handed out by levels, not one at a time, so even two billion of them
// are given at once, lowest first and the odd point to the lower slot.
TEST_F(CombatEndingTest, DoctorBagWithAHugePotencyFinishesAndClamps)
{
    // Holds absolute health instead of missing health, because the maximum here is INT32_MAX and
    // the results are easier to read against the int limit.
    struct BigHealCase
    {
        const char* mName;
        int mSlot;
        int32_t mHealth[2];
        float mPotency;
        int32_t mCharges;
        int32_t mHealthAfter[2];
        int32_t mChargesAfter;
    };
    // In the first row the capped 2147483647 points are odd, so an even split gives 1073741823
    // each and A takes the one left over. In "member short", A lacks 2147483642, which costs 2;
    // the single charge buys 1e9 points on top of 5. In the last row the cost rounds down to 0,
    // and a single member heals for free, so all 5 charges remain.
    const BigHealCase cxCases[] = {
        // Missing 2 x INT32_MAX at potency 1e9 costs 4; 3 charges buy 3e9 points, held at INT32_MAX.
        { "party short, points at the limit", -1, { 0, 0 }, 1.0e9f, 3, { 1073741824, 1073741823 }, 0 },
        // Cost 2294; 2100 charges buy 2.1e9 points: 2e9 lift the first member level with the
        // second, the last 1e8 are shared.
        { "party short, lowest first", -1, { 0, 2000000000 }, 1.0e6f, 2100, { 2050000000, 2050000000 }, 0 },
        // Any gap at the largest potency costs the one charge someone hurt always pays.
        { "party, largest potency", -1, { 0, INT32_MAX }, 3.4e38f, 5, { INT32_MAX, INT32_MAX }, 4 },
        { "member short", 0, { 5, 0 }, 1.0e9f, 1, { 1000000005, 0 }, 0 },
        { "member, largest potency", 1, { 0, 0 }, 3.4e38f, 5, { 0, INT32_MAX }, 5 },
    };
    AdventureCombatEntity* rA = AddMember("A", 0, 100, INT32_MAX);
    AdventureCombatEntity* rB = AddMember("B", 1, 100, INT32_MAX);
    // The expected numbers hold only if the maximum was kept at exactly INT32_MAX, so this is
    // settled before any row runs.
    ASSERT_EQ(rA->GetHealthMax(), INT32_MAX);
    for (const BigHealCase& rCase : cxCases) {
        SCOPED_TRACE(rCase.mName);
        rA->SetHealth(rCase.mHealth[0]);
        rB->SetHealth(rCase.mHealth[1]);
        mInventory->SetDoctorBagMaxCharges(10000);
        mInventory->SetDoctorBagPotency(rCase.mPotency);
        mInventory->SetDoctorBagCharges(rCase.mCharges);
        mCombat->HealFromDoctorBag(rCase.mSlot);
        EXPECT_EQ(rA->GetHealth(), rCase.mHealthAfter[0]);
        EXPECT_EQ(rB->GetHealth(), rCase.mHealthAfter[1]);
        EXPECT_EQ(mInventory->GetDoctorBagCharges(), rCase.mChargesAfter);
    }
}

// Each enemy beaten in the first round earns 15 doctor bag charges, while platina, experience and
// defeat tags add up over all three enemies.
TEST_F(CombatEndingTest, VictoryRewardsByRound)
{
    AddMember("A", 0, 100, 100);
    mInventory->SetDoctorBagMaxCharges(100);
    mInventory->SetDoctorBagCharges(0);
    mCombat->Activate();
    AdventureCombatEntity* rOne = AddEnemy("One", 10, 3);
    AdventureCombatEntity* rTwo = AddEnemy("Two", 0, 4);
    AdventureCombatEntity* rThree = AddEnemy("Three", 0, 5);
    ASSERT_NO_FATAL_FAILURE(ToFirstRound());

    // Two of three enemies fall, so the check credits 2 x 15 = 30 charges at once although the
    // combat goes on.
    rOne->SetHealth(0);
    rTwo->SetHealth(0);
    mCombat->CheckEndingConditions();
    EXPECT_FALSE(mCombat->IsCombatEnding());
    EXPECT_EQ(mCombat->GetDoctorBagChargesEarned(), 30);
    // The last enemy adds 15 to reach 45; the two already credited are not counted a second time.
    // Platina is 3 + 4 + 5 = 12.
    rThree->SetHealth(0);
    mCombat->CheckEndingConditions();
    EXPECT_TRUE(mCombat->IsCombatEnding());
    EXPECT_TRUE(mCombat->IsVictory());
    EXPECT_EQ(mCombat->GetDoctorBagChargesEarned(), 45);
    EXPECT_EQ(mCombat->GetPlatinaEarned(), 12);
    EXPECT_EQ(mCombat->ComputeXPFor(mCombat->GetMemberInSlot(0)), 10);
    EXPECT_EQ(mCombat->ComputeXPFor(nullptr), 0);
    // Each enemy registered one tag. Lookup by name is case sensitive, and an index outside 0 to 2
    // gives the text "Null", not a null pointer.
    EXPECT_EQ(mCombat->GetTotalDefeatTags(), 3);
    EXPECT_TRUE(mCombat->IsDefeatTagPresent("Two"));
    EXPECT_FALSE(mCombat->IsDefeatTagPresent("two"));
    EXPECT_STREQ(mCombat->GetDefeatTag(2), "Three");
    EXPECT_STREQ(mCombat->GetDefeatTag(3), "Null");
    EXPECT_STREQ(mCombat->GetDefeatTag(-1), "Null");
}

TEST_F(CombatEndingTest, DefeatRunsItsScriptInTheLastStageWhileTheLevelRuns)
{
    AdventureCombatEntity* rMember = AddMember("A", 0, 100, 100);
    ResetString(AdventureLevel::xRootPath, mScripts.Path().c_str());
    mCombat->Activate();
    AddEnemy("One", 0, 0);
    mCombat->SetDefeatScript(Script("Defeat.lua", "gsDefeat = 'ran'\n").c_str());
    ASSERT_NO_FATAL_FAILURE(ToFirstRound());
    // A is the only member, so zero health here means the whole party is down.
    rMember->SetHealth(0);
    mCombat->CheckEndingConditions();
    ASSERT_TRUE(mCombat->IsCombatEnding());
    ASSERT_FALSE(mCombat->IsVictory());

    bool tSawDesolate = false;
    int tStageFiveTicks = 0;
    for (int i = 0; i < 2000 && mCombat->IsVisible(); i++) {
        // Read before the tick, so the comparison below shows whether the level ran during that
        // same tick.
        const int tFieldBefore = mLevel->mFieldTicks;
        Tick();
        if (PlayingMusic() == "DesolateShort") tSawDesolate = true;
        // Visibility is tested again because the tick just made may have closed the combat.
        if (mCombat->IsVisible() && mCombat->GetEndingStage() == 5) {
            tStageFiveTicks++;
            // In stage 5 the combat no longer holds the level, so its field ticks rise by one with
            // every combat tick; in the earlier stages StopsUpdate stays true.
            EXPECT_FALSE(mCombat->StopsUpdate());
            EXPECT_EQ(mLevel->mFieldTicks, tFieldBefore + 1);
            // The script runs on the stage's first tick, after the one that entered it.
            if (mCombat->GetEndingTimer() > 0) {
                EXPECT_TRUE(mCombat->IsBattlefieldHidden());
                EXPECT_EQ(Global("gsDefeat"), "ran");
            }
        } else if (mCombat->IsVisible()) {
            EXPECT_TRUE(mCombat->StopsUpdate());
        }
    }
    EXPECT_FALSE(mCombat->IsVisible());
    EXPECT_TRUE(tSawDesolate);
    // Counts the ticks after which stage 5 was still showing, including the one that entered it
    // but not the one that closed the combat.
    EXPECT_EQ(tStageFiveTicks, 150);
    // The member stands again with 1 health; no victory script, no rewards.
    EXPECT_EQ(rMember->GetHealth(), 1);
    // The root path is a static, so without this it would carry over into later tests.
    ResetString(AdventureLevel::xRootPath, nullptr);
}

// Two flags and a grid cell go in; the cue, whether the combat ends and whether it counts as a
// retreat come out.
struct EndCommandCase
{
    const char* mName;
    bool mUnlosable;
    bool mUnretreatable;
    int mCell;
    const char* mCue;
    bool mEnds;
    bool mRetreat;
};

// Cell 13 is retreat and 14 is surrender. Unretreatable blocks retreat alone, whereas unlosable
// blocks both, and a refused command plays the failure cue and leaves the combat running.
TEST_F(CombatEndingTest, RetreatAndSurrenderRefusals)
{
    const EndCommandCase cxCases[] = {
        { "retreat", false, false, 13, "Menu|Select", true, true },
        { "retreat unretreatable", false, true, 13, "Menu|Failed", false, false },
        { "retreat unlosable", true, false, 13, "Menu|Failed", false, false },
        { "surrender", false, false, 14, "Menu|Select", true, false },
        { "surrender unretreatable", false, true, 14, "Menu|Select", true, false },
        { "surrender unlosable", true, false, 14, "Menu|Failed", false, false },
    };
    AddMember("A", 0, 100, 100);
    // The script counts its own runs in a Lua global, which lets the test tell one run from none
    // or several.
    const std::string tRetreat = Script("Retreat.lua", "giRetreats = (giRetreats or 0) + 1\n");
    // With the retreat path set to 'NULL', the default path is the one that must run.
    Run(Script("Paths.lua", "AC_SetProperty('retreat path', 'NULL')\nAC_SetProperty('Default Retreat Path', '" + tRetreat + "')\n"));
    int tRetreats = 0;
    for (const EndCommandCase& rCase : cxCases) {
        SCOPED_TRACE(rCase.mName);
        mCombat->Activate();
        AddEnemy("One", 0, 0);
        // Both flags are written for every row, so a refusal set by one row cannot affect the
        // next.
        mCombat->SetUnlosableFlag(rCase.mUnlosable);
        mCombat->SetUnretreatableFlag(rCase.mUnretreatable);
        ASSERT_TRUE(WaitForPlayer());
        mCombat->SetCommandCursor(rCase.mCell);
        const std::vector<std::string> tCues = PressKey(cxActivate);
        EXPECT_EQ(tCues, std::vector<std::string>{ rCase.mCue });
        EXPECT_EQ(mCombat->IsCombatEnding(), rCase.mEnds);
        EXPECT_EQ(mCombat->IsRetreat(), rCase.mRetreat);
        if (rCase.mRetreat) tRetreats++;
        // A refused command leaves the combat open, so it is closed by hand before the next row
        // opens its own.
        if (!rCase.mEnds) mCombat->Deactivate();
        for (int i = 0; i < 2000 && mCombat->IsVisible(); i++) Tick();
        ASSERT_FALSE(mCombat->IsVisible());
        // The count reaches 1 in the first row and must stay there through the other five: neither
        // a refusal nor a surrender runs the retreat script.
        EXPECT_EQ(Global("giRetreats"), tRetreats ? std::to_string(tRetreats) : "");
    }
}

// Calls with a wrong argument count or an unknown key must not stop the script: its last line
// still has to set the music override that the first opening plays.
TEST_F(CombatEndingTest, ScriptKeysAndErrors)
{
    ktest::StderrCapture tCapture;
    // In Lua, select("#", ...) counts the values returned, so 0 means the call gave back nothing,
    // not even nil. Total Defeat Tags answers 0 when called plainly but returns no value when
    // given an extra argument.
    Run(Script("Keys.lua", R"(
gbMemory = AC_GetProperty("Is Memory Cursor", 0)
AC_SetProperty("Memory Cursor", false)
gbMemoryAfter = AC_GetProperty("Is Memory Cursor", 0)
gsMissing = select("#", AC_GetProperty("Is Memory Cursor"))
gsTags = select("#", AC_GetProperty("Total Defeat Tags", 1))
giTags = AC_GetProperty("Total Defeat Tags")
gsTag = AC_GetProperty("Get Defeat Tag", 0)
AC_SetProperty("No Such Key", 1)
AC_SetProperty("Unlosable")
AC_GetProperty()
AC_CreateEnemy()
AC_SetProperty("Default Music", "Null", 5)
AC_SetProperty("Next Music Override", "FieldSong", -1)
)"));
    const std::string tErrors = tCapture.Text();
    EXPECT_EQ(Global("gbMemory"), "");
    EXPECT_EQ(Global("gsMissing"), "0");
    EXPECT_EQ(Global("gsTags"), "0");
    EXPECT_EQ(Global("giTags"), "0");
    EXPECT_EQ(Global("gsTag"), "Null");
    EXPECT_FALSE(mCombat->IsMemoryCursor());
    // Only the function and key names are searched for, so the rest of the message may change
    // freely.
    EXPECT_NE(tErrors.find("AC_CreateEnemy"), std::string::npos);
    EXPECT_NE(tErrors.find("No Such Key"), std::string::npos);

    // The override plays once from its start; then the default battle theme again.
    mCombat->Activate();
    EXPECT_EQ(PlayingMusic(), "FieldSong");
    mCombat->Deactivate();
    mCombat->Activate();
    EXPECT_EQ(PlayingMusic(), "BattleTheme");
    // A second opening changes nothing.
    mCombat->SetUnlosableFlag(true);
    mCombat->Activate();
    EXPECT_EQ(mCombat->GetRoundNumber(), 0);
    mCombat->Deactivate();
    // The track before closing was BattleTheme, so FieldSong here shows that closing brought the
    // field's music back.
    EXPECT_EQ(PlayingMusic(), "FieldSong");
}

} // namespace

namespace {

// CheckEndingConditions lifts the fallen enemy back to 1 health and pays none of its 9 platina, so
// the combat cannot be won by damage.
TEST_F(CombatEndingTest, UnwinnableKeepsEnemiesStanding)
{
    AddMember("A", 0, 100, 100);
    mCombat->Activate();
    AdventureCombatEntity* rEnemy = AddEnemy("One", 0, 9);
    mCombat->SetUnwinnableFlag(true);
    ASSERT_NO_FATAL_FAILURE(ToFirstRound());
    rEnemy->SetHealth(0);
    mCombat->CheckEndingConditions();
    EXPECT_FALSE(mCombat->IsCombatEnding());
    EXPECT_EQ(rEnemy->GetHealth(), 1);
    EXPECT_EQ(mCombat->GetPlatinaEarned(), 0);
}

// The field may run five layered tracks; their positions are kept and restored, and a
// count beyond the slots is never followed.
TEST_F(CombatEndingTest, LayeredFieldMusicOfFiveTracks)
{
    const char* const cxLayers[] = { "BattleTheme", "CombatVictory", "DesolateShort", "FieldSong", "LayerFive" };
    // The fifth layer is registered here under its own name, since the battle is meant to find all
    // five tracks in the library.
    AudioPackage* nFifth = new AudioPackage();
    nFifth->LoadSample(mDir.File("cue.wav").c_str());
    mAudio->RegisterMusic("LayerFive", nFifth);
    // The layer names are static, so the whole table is copied out here and put back at the end of
    // the test.
    char tSaved[AdventureLevel::cxLayerTracks][AdventureLevel::cxLayerNameLen];
    memcpy(tSaved, AdventureLevel::xLayerNames, sizeof(tSaved));
    for (int i = 0; i < AdventureLevel::cxLayerTracks; i++) {
        CopyBounded(AdventureLevel::xLayerNames[i], AdventureLevel::cxLayerNameLen, cxLayers[i]);
    }
    AdventureLevel::xIsLayeringMusic = true;
    // 5 matches the names set up above; 9 claims more tracks than there are names.
    for (int tTracks : { 5, 9 }) {
        SCOPED_TRACE(tTracks);
        AdventureLevel::xCurrentlyRunningTracks = tTracks;
        // All five are started again for each count, so that playing after Deactivate is judged
        // from the same state both times.
        for (const char* rLayer : cxLayers) mAudio->GetMusicPack(rLayer)->Play();
        mCombat->Activate();
        EXPECT_TRUE(mCombat->IsVisible());
        mCombat->Deactivate();
        for (const char* rLayer : cxLayers) EXPECT_TRUE(mAudio->GetMusicPack(rLayer)->IsPlaying());
    }
    // At combat intensity the field's own mixing takes the battle.
    AdventureLevel::xIsCombatMaxIntensity = true;
    mCombat->Activate();
    EXPECT_EQ(AdventureLevel::xCombatMandatedIntensity, 100.0f);
    mCombat->Deactivate();
    memcpy(AdventureLevel::xLayerNames, tSaved, sizeof(tSaved));
}

// While the dialogue box is up (a "Beginning" scene, say) the turn waits for it.
TEST_F(CombatEndingTest, TurnsWaitForTheDialogueBox)
{
    AddMember("A", 0, 100, 100);
    mCombat->Activate();
    AddEnemy("One", 0, 0);
    ASSERT_NO_FATAL_FAILURE(ToFirstRound());
    WorldDialogue* rDialogue = WorldDialogue::Fetch();
    ASSERT_NE(rDialogue, nullptr);
    rDialogue->Show();
    ASSERT_TRUE(rDialogue->IsVisible());
    // The head of the turn order is the combatant due to act first, so its flags show whether a
    // turn has begun.
    BirchLinkedListEntry* rHead = mCombat->GetTurnOrder()->GetHeadEntry();
    ASSERT_NE(rHead, nullptr);
    AdventureCombatEntity* rFirst = static_cast<CombatDisplayPack*>(rHead->rData)->rEntity;
    for (int i = 0; i < 200 && rDialogue->IsVisible(); i++) Tick();
    // The box must still be up after the loop; otherwise the two flags below would prove nothing
    // about waiting.
    ASSERT_TRUE(rDialogue->IsVisible());
    EXPECT_FALSE(rFirst->GetTurnStartFlag());
    EXPECT_FALSE(rFirst->GetActionFlag());
    rDialogue->Hide();
    // Nothing but the hidden box has changed, so the turn starting within 200 ticks shows that the
    // box was what held it.
    for (int i = 0; i < 200 && !rFirst->GetTurnStartFlag(); i++) Tick();
    EXPECT_TRUE(rFirst->GetTurnStartFlag());
}

} // namespace

namespace {

// A row with neither victory nor retreat is a defeat. The dialogue flag is used only with a
// victory, whose stage 11 opens the box.
struct ClosingCase
{
    const char* mName;
    bool mCombatMaxIntensity;
    bool mVictory;
    bool mDialogue;
    bool mRetreat;
};

// However a combat closes, the layered field music is let go: no layer stays forced
// silent and no combat intensity stays pinned, so the field's own mixing runs again.
TEST_F(CombatEndingTest, LayeredFieldMusicIsLetGoHoweverTheCombatCloses)
{
    const ClosingCase cxCases[] = {
        { "victory", false, true, false, false },
        { "victory with a dialogue", false, true, true, false },
        { "victory with a dialogue at combat intensity", true, true, true, false },
        { "retreat at combat intensity", true, false, false, true },
        { "defeat at combat intensity", true, false, false, false },
    };
    // Taken before any of the layering statics is written.
    ktest::MusicStaticsGuard tMusic;
    CopyBounded(AdventureLevel::xLayerNames[0], AdventureLevel::cxLayerNameLen, "FieldSong");
    // Every volume step of the layer is 0.5, so the field's mixing must give 0.5 at any intensity,
    // and a layer still forced silent would stand out.
    for (float& rVolume : AdventureLevel::xLayerVolumes[0]) rVolume = 0.5f;
    AudioPackage* rLayer = mAudio->GetMusicPack("FieldSong");
    WorldDialogue* rDialogue = WorldDialogue::Fetch();
    ASSERT_NE(rDialogue, nullptr);
    AdventureCombatEntity* rMember = AddMember("A", 0, 100, 100);
    for (const ClosingCase& rCase : cxCases) {
        SCOPED_TRACE(rCase.mName);
        // These statics are set again in each row because the closing of the row before may have
        // moved them, the intensity above all.
        AdventureLevel::xIsLayeringMusic = true;
        AdventureLevel::xCurrentlyRunningTracks = 1;
        AdventureLevel::xIsCombatMaxIntensity = rCase.mCombatMaxIntensity;
        AdventureLevel::xCurrentIntensity = 0.0f;
        AdventureLevel::xClosestEnemy = 10000.0f;
        AdventureLevel::xZeroOffIntensityTicks = 0;
        rLayer->Play();
        rMember->SetHealth(100);
        mCombat->Activate();
        AdventureCombatEntity* rEnemy = AddEnemy("One", 0, 0);
        ASSERT_NO_FATAL_FAILURE(ToFirstRound());
        if (rCase.mVictory) {
            rEnemy->SetHealth(0);
            mCombat->CheckEndingConditions();
        } else if (rCase.mRetreat) {
            ASSERT_TRUE(WaitForPlayer());
            mCombat->SetCommandCursor(AdventureCombatUI::cxCellRetreat);
            PressKey(cxActivate);
        } else {
            rMember->SetHealth(0);
            mCombat->CheckEndingConditions();
        }
        ASSERT_TRUE(mCombat->IsCombatEnding());

        bool tShown = false;
        int tDialogueTicks = 0;
        for (int i = 0; i < 3000 && mCombat->IsVisible(); i++) {
            // Stage 10 of a victory is left by the activate key, so the key press takes the place
            // of the plain tick below.
            if (rCase.mVictory && mCombat->GetEndingStage() == 10) {
                PressKey(cxActivate);
                continue;
            }
            // The conversation a "Victory" dialogue script would open, closed after a few ticks.
            if (rCase.mDialogue && mCombat->GetEndingStage() == 11 && !tShown) {
                rDialogue->Show();
                tShown = true;
            }
            // The counter moves only while the box is visible, and the fifth such pass hides it so
            // the ending can go on.
            if (rDialogue->IsVisible() && ++tDialogueTicks >= 5) rDialogue->Hide();
            Tick();
        }
        ASSERT_FALSE(mCombat->IsVisible());
        // Also shows that a dialogue row really reached stage 11 and did not pass by skipping it.
        EXPECT_EQ(tShown, rCase.mDialogue);
        EXPECT_FALSE(AdventureLevel::xForceZeroLayerVolume);
        // The battle pins this at 100 when it runs at combat intensity; -1 is the value it must
        // return to.
        EXPECT_EQ(AdventureLevel::xCombatMandatedIntensity, -1.0f);

        // One mixing step is run by hand after the close, so the volume and intensity below are
        // the field's own. After a retreat or defeat the intensity, set to 0 at the start of the
        // row, must still be under 1.
        AdventureLevel::UpdateMusicLayering();
        EXPECT_EQ(rLayer->GetVolume(), 0.5f);
        // After a victory the intensity jumps straight to the field's own (no enemy near: 30).
        if (rCase.mVictory) EXPECT_EQ(AdventureLevel::xCurrentIntensity, 30.0f);
        else EXPECT_LT(AdventureLevel::xCurrentIntensity, 1.0f);
    }
}

// The combatants an action was carried out on may include enemies that closing a
// combat deletes; the list never outlives the combat that filled it.
TEST_F(CombatEndingTest, TargetApplicationListIsEmptiedWhenACombatOpensAndCloses)
{
    AdventureCombatEntity* rMember = AddMember("A", 0, 100, 100);
    mCombat->Activate();
    AdventureCombatEntity* rEnemy = AddEnemy("One", 0, 0);
    AdventureCombatAction tStrike;
    tStrike.SetTargettingFlag(AdventureCombatAction::cxTargetOneEnemy);
    // The list is built with the same targeting flag as the action, and its entry 0 is the sole
    // enemy, which Execute then records as a target.
    mCombat->BuildTargetList(rMember, AdventureCombatAction::cxTargetOneEnemy);
    tStrike.Execute(rMember, mCombat->GetTargetList(), 0);
    ASSERT_EQ(mCombat->GetTargetApplicationList()->GetListSize(), 1);
    EXPECT_EQ(mCombat->GetTargetApplicationList()->GetHead(), rEnemy);
    mCombat->Deactivate();
    // Only the size is checked from here on, as rEnemy was deleted by the close.
    EXPECT_EQ(mCombat->GetTargetApplicationList()->GetListSize(), 0);

    // Whatever is left over when a combat opens goes too.
    mCombat->GetTargetApplicationList()->AddElementAsTail("X", rMember);
    mCombat->Activate();
    EXPECT_EQ(mCombat->GetTargetApplicationList()->GetListSize(), 0);
    mCombat->Deactivate();
}

} // namespace
