// A whole combat run by script and keyboard in virtual ticks: opening and music,
// rounds with the initiative, a late arrival, enemy turns, the player's grid, the
// victory screen and its rewards, and the same log for the same seed.
#include "adventure/combat/CombatRunFixture.h"
#include "adventure/field/TilemapActor.h"
#include "menus/MenuFixtures.h"
#include "present/fonts/FontFixtures.h"
#include "support/GLContext.h"

#include <SDL_opengl.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sstream>

namespace {

using ktest::CombatRunTest;

// Two party members, then the combat with two enemies and a third that joins in round 2.
const char* const cxSetUpScript = R"(
local function Member(sName, iSpeed)
    AC_CreatePartyMember(sName)
        ACE_SetProperty("Finalize Stats")
        ACE_SetProperty("Health Max", 100)
        ACE_SetProperty("Health", 100)
        ACE_SetProperty("Damage", 10)
        ACE_SetProperty("Speed", iSpeed)
        ACE_CreateAction("As Action", "Strike")
            ACA_SetProperty("Targetting", 4)
            ACA_SetProperty("Damage Amount", 0, 1.0)
            ACA_SetProperty("Action Never Misses", true)
            ACA_SetProperty("Action Never Crits", true)
            ACA_SetProperty("Damage No Scatter", true)
            ACAC_SetProperty("UI Position", 0, 0)
        DL_PopActiveObject()
    DL_PopActiveObject()
end
local function Enemy(sName, sAI, iXP, iPlatina, sDrop)
    AC_CreateEnemy(sName)
        ACE_SetProperty("Health Max", 25)
        ACE_SetProperty("Health", 25)
        ACE_SetProperty("Damage", 1)
        ACE_SetProperty("Speed", 1)
        ACE_SetProperty("Stun Threshold", 100000)
        ACE_SetProperty("AI Override", sAI)
        ACE_SetProperty("EXP", iXP)
        ACE_SetProperty("Platina", iPlatina)
        ACE_SetProperty("Register Drop", 0, 99, sDrop)
        ACE_SetProperty("Add Defeat Tag", sName)
        ACE_CreateAction("As Action", "Attack")
            ACA_SetProperty("Targetting", 4)
            ACA_SetProperty("Damage Amount", 0, 1.0)
            ACA_SetProperty("AI Priority", 100)
            ACA_SetProperty("Damage No Scatter", true)
        DL_PopActiveObject()
    DL_PopActiveObject()
end
Member("Mei", 5)
Member("Zev", 3)
AC_SetProperty("Set Party", 0, "Mei")
AC_SetProperty("Set Party", 1, "Zev")
AC_SetProperty("Activate")
AC_SetProperty("Victory Script", gsVictoryPath)
Enemy("Wasp", "DUMB AI", 10, 5, "Stinger")
Enemy("Golem", gsAIPath, 20, 7, "Moss")
AC_SetProperty("Next Enemy Reinforces", 1)
Enemy("Bat", "DUMB AI", 0, 1, "Wing")
)";

// The party alone in the initiative round; the late bat in round 2; the first enemy
// listed falls first.
const char* const cxExpectedLog = "round 1: Mei Zev\n"
                                  "round 2: Mei Zev Golem Wasp Bat\n"
                                  "enemies 3 in round 2\n"
                                  "enemies 2 in round 2\n"
                                  "round 3: Mei Zev Bat Golem\n"
                                  "enemies 1 in round 3\n"
                                  "round 4: Mei Zev Bat\n"
                                  "round 5: Mei Zev Bat\n";

// Shared steps for the tests here. SetUpCombat writes the scripts and runs them up to an activated
// combat, and PlayToEnd then drives it by keyboard and returns a text log. Tests that register a
// field enemy or give the initiative do so between the two calls, before the first round begins.
class CombatFlowTest : public CombatRunTest
{
protected:
    void SetUpCombat()
    {
        // The script acts only when its first argument is 3 and returns at once for other values.
        // Only the Golem uses it, through gsAIPath; the Wasp and the Bat are set to "DUMB AI".
        const std::string tAI = Script("AI.lua",
                                       "if LM_GetScriptArgument(0, \"N\") ~= 3 then return end\n"
                                       "ACE_SetProperty(\"Use Ability\", \"Attack\")\n"
                                       "ACE_SetProperty(\"Use Target\", \"Random\")\n");
        const std::string tVictory = Script("Victory.lua", "gsVictory = 'won'\n");
        // Each call appends its argument and a semicolon, so the global shows which calls came,
        // how many and in what order. The "or ''" covers the first call, when the global is still
        // nil.
        const std::string tItems = Script("Items.lua", "gsDrops = (gsDrops or '') .. LM_GetScriptArgument(0) .. ';'\n");
        const std::string tDialogue = Script("Dialogue.lua", "gsTalk = (gsTalk or '') .. LM_GetScriptArgument(0) .. ';'\n");
        ResetString(AdventureLevel::xItemListPath, tItems.c_str());
        // These globals must exist before SetUp.lua runs, because cxSetUpScript reads both by name
        // and would otherwise pass nil. The paths go into single-quoted Lua strings.
        mLua->LoadLuaString(("gsAIPath = '" + tAI + "'\ngsVictoryPath = '" + tVictory + "'\n").c_str());
        mLua->ExecuteLoadedFile();
        Run(Script("Dialogue Path.lua", "AC_SetProperty('Dialogue Path', '" + tDialogue + "')\n"));
        // The bag starts empty with room for 100, so the charges in it at the end are exactly
        // those earned in this combat.
        mInventory->SetDoctorBagMaxCharges(100);
        mInventory->SetDoctorBagCharges(0);
        Run(Script("SetUp.lua", cxSetUpScript));
    }

    // Plays the combat by always striking the first enemy; writes one line per round
    // (its turn order) and per kill to the log.
    std::string PlayToEnd()
    {
        std::ostringstream tLog;
        // Round 0 is the state before the first round, so the line for round 1 is written as a
        // change. The enemy count starts at its current value, so only later arrivals and deaths
        // are logged.
        int tRound = 0;
        int tEnemies = mCombat->GetEnemyList()->GetListSize();
        // The bound ends the run if the combat stalls. The loop also stops once the combat is
        // ending, so the last kill gets no line of its own and the log closes with round 5.
        for (int tTicks = 0; tTicks < 20000 && mCombat->IsVisible() && !mCombat->IsCombatEnding(); tTicks++) {
            // The round is checked before the enemy count, so when both change in one tick the
            // count is logged under the new round. That is why "enemies 3 in round 2" follows the
            // round 2 line, which already lists the Bat.
            if (mCombat->GetRoundNumber() != tRound) {
                tRound = mCombat->GetRoundNumber();
                tLog << "round " << tRound << ":";
                // The list holds untyped pointers; the cast relies on each entry of the turn order
                // being a CombatDisplayPack.
                for (BirchLinkedListEntry* rEntry = mCombat->GetTurnOrder()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
                    tLog << " " << static_cast<CombatDisplayPack*>(rEntry->rData)->rEntity->GetName();
                }
                tLog << "\n";
            }
            if (mCombat->GetEnemyList()->GetListSize() != tEnemies) {
                tEnemies = mCombat->GetEnemyList()->GetListSize();
                tLog << "enemies " << tEnemies << " in round " << tRound << "\n";
            }
            // The first press takes the action under the cursor and opens targetting, the second
            // confirms the target offered. Strike is each member's only action, at grid position
            // 0, 0.
            if (IsPlayerUp()) {
                PressKey(cxActivate);
                PressKey(cxActivate);
                continue;
            }
            Tick();
        }
        return tLog.str();
    }
};

TEST_F(CombatFlowTest, ScriptedCombatToVictory)
{
    // A fatal assertion inside a helper only leaves the helper, so this wrapper is needed to stop
    // the test as well.
    ASSERT_NO_FATAL_FAILURE(SetUpCombat());
    ASSERT_TRUE(mCombat->IsVisible());
    EXPECT_EQ(PlayingMusic(), "BattleTheme");
    ASSERT_EQ(mCombat->GetEnemyList()->GetListSize(), 2);
    // The Bat waits here because "Next Enemy Reinforces" was set just before it was created.
    ASSERT_EQ(mCombat->GetReinforcements()->GetListSize(), 1);
    // A field enemy that started the fight; it is killed on the field by the victory.
    std::unique_ptr<TilemapActor> tActor(new TilemapActor());
    // The victory records the kill under this name, which IsEnemyDead looks up at the end. The
    // test keeps ownership of the actor and registers a plain pointer, so the actor has to outlive
    // the combat's use of it.
    tActor->SetName("Field Wasp");
    tActor->ActivateEnemyMode("Field Wasp");
    mCombat->RegisterWorldReference(tActor.get(), 0);
    // The initiative shows up twice later: the party acts alone in round 1, and the experience is
    // multiplied by 1.35.
    mCombat->GivePlayerInitiative();

    // The pulse holds the combat for 120 ticks.
    for (int i = 0; i < 119; i++) Tick();
    // One tick short of the hold, no round has begun and the dialogue script has not been called.
    // The 120th tick happens inside PlayToEnd.
    EXPECT_EQ(mCombat->GetRoundNumber(), 0);
    EXPECT_EQ(Global("gsTalk"), "");

    // Strikes deal 10 against 25 health, so each enemy takes three. The Wasp is hit twice in round
    // 1 and falls to Mei in round 2; the Golem takes Zev's strike in round 2 and both in round 3;
    // the Bat takes two in round 4 and falls to Mei's in round 5.
    const std::string tLog = PlayToEnd();
    EXPECT_EQ(tLog, cxExpectedLog);
    EXPECT_EQ(Global("gsTalk"), "Beginning;");
    ASSERT_TRUE(mCombat->IsCombatEnding());
    ASSERT_TRUE(mCombat->IsVictory());
    // 5 from the Wasp, 7 from the Golem and 1 from the Bat.
    EXPECT_EQ(mCombat->GetPlatinaEarned(), 13);
    // Round 2: 10 of the bag's 100, round 3: 7, round 5: none.
    EXPECT_EQ(mCombat->GetDoctorBagChargesEarned(), 17);

    // The victory screen waits for a key at its stage 10.
    bool tSawVictoryMusic = false;
    for (int i = 0; i < 3000 && mCombat->IsVisible(); i++) {
        if (mCombat->GetEndingStage() == 10) {
            PressKey(cxActivate);
            continue;
        }
        Tick();
        // The track has to be sampled after each tick, because by the time the combat is hidden
        // the field music is playing again.
        if (PlayingMusic() == "CombatVictory") tSawVictoryMusic = true;
    }
    // Fatal, since the rewards below mean nothing if the loop ran out of its 3000 passes with the
    // victory screen still open.
    ASSERT_FALSE(mCombat->IsVisible());
    EXPECT_TRUE(tSawVictoryMusic);
    EXPECT_EQ(PlayingMusic(), "FieldSong");
    EXPECT_EQ(Global("gsTalk"), "Beginning;Victory;");
    EXPECT_EQ(Global("gsVictory"), "won");
    // The item script ran once for each enemy's drop, in the order in which they were created and
    // defeated.
    EXPECT_EQ(Global("gsDrops"), "Stinger;Moss;Wing;");
    // 10 + 20 + 0 experience, times 1.35 for the initiative: 40.
    EXPECT_EQ(mCombat->GetPartyMemberS("Mei")->GetXP(), 40);
    // Both members receive the full amount; it is not divided between them. The product is 40.5
    // and the fraction is dropped.
    EXPECT_EQ(mCombat->GetPartyMemberS("Zev")->GetXP(), 40);
    EXPECT_EQ(mInventory->GetDoctorBagCharges(), 17);
    EXPECT_TRUE(AdventureLevel::IsEnemyDead("Field Wasp"));
    EXPECT_TRUE(tActor->IsDying());
}

// The same seeded combat with a frame of the whole screen drawn after every tick:
// drawing takes no random numbers, so the log is the same; no frame raises a GL
// error, and the screen shows what each stage should.
TEST_F(CombatFlowTest, SeededCombatDrawsAFrameEveryTick)
{
    ktest::GLContext* rGL = ktest::GLContext::Acquire();
    ASSERT_NE(rGL, nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tGLState;
    // glGetError gives back one recorded error per call, so errors left from earlier are drained
    // here and later counts belong to the frames. The bound keeps a context that goes on reporting
    // errors from hanging the test.
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; i++) {
    }
    // Plain grey art for everything the screen asks for, and two pieces to look for:
    // the player panel's frame (green) and the big victory banner (blue).
    auto Solid = [](int pW, int pH, uint8_t pR, uint8_t pG, uint8_t pB) {
        // Filling with 255 leaves the alpha of each pixel opaque; the loop below overwrites only
        // the three colour bytes.
        std::vector<uint8_t> tPixels(static_cast<size_t>(pW) * pH * 4, 255);
        for (size_t i = 0; i < tPixels.size(); i += 4) {
            tPixels[i] = pR;
            tPixels[i + 1] = pG;
            tPixels[i + 2] = pB;
        }
        return new BirchBitmap(tPixels.data(), pW, pH);
    };
    for (const std::string& rPath : AdventureCombatUI::GetRequestedImages()) {
        // Entries already in the library are kept.
        if (mLibrary->GetEntry(rPath.c_str())) continue;
        BirchBitmap* nImage = Solid(8, 8, 90, 90, 90);
        if (rPath == "Root/Images/AdventureUI/Combat/MainTopicFrames") {
            delete nImage;
            nImage = Solid(200, 100, 0, 255, 0);
            // Drawn from the origin, the green piece covers x 0 to 200 and y 620 to 720, around
            // the probe at 100, 680. The blue banner likewise covers 300 to 700 and 220 to 320,
            // around 683, 270.
            nImage->SetOffset(0, 620);
        } else if (rPath == "Root/Images/AdventureUI/Victory/BannerBig") {
            delete nImage;
            nImage = Solid(400, 100, 0, 0, 255);
            nImage->SetOffset(300, 220);
        }
        mLibrary->AddPath(rPath.substr(0, rPath.rfind('/') + 1).c_str());
        mLibrary->RegisterPointer(rPath.c_str(), nImage, BirchBitmap::DeleteThis);
    }
    for (const char* rAlias : { "Adventure Combat Header", "Adventure Combat Main", "Adventure Combat Description",
                                "Adventure Combat Small" }) {
        mLibrary->RegisterFontAlias("Combat Test Font", rAlias);
    }

    // The hook only gathers results and the test judges them after the run. The flags are set and
    // never cleared, so one matching frame is enough.
    struct Seen
    {
        int mFrames = 0;
        int mGLErrors = 0;
        bool mLitWhilePulsing = false;
        bool mPanelWhileChoosing = false;
        bool mBannerAtStage3 = false;
    } tSeen;
    // The hook sets its whole GL state anew for each frame. Coordinates are 1366 by 768 with y
    // growing downwards, squeezed onto a square canvas, so At scales x and y separately: 683, 384
    // is the middle of the canvas.
    mFrameHook = [&]() {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, 1366.0, 768.0, 0.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glViewport(0, 0, ktest::cxCanvasSide, ktest::cxCanvasSide);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_TEXTURE_2D);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        // White is the reference for the pulse check: a red value below 250 at the centre means
        // that something darker was drawn there.
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        if (mCombat->IsVisible()) mCombat->Render();
        tSeen.mFrames++;
        if (glGetError() != GL_NO_ERROR) tSeen.mGLErrors++;
        auto At = [](const ktest::Readback& pPixels, float pX, float pY) {
            return pPixels.At(static_cast<int>(pX * ktest::cxCanvasSide / 1366.0f), static_cast<int>(pY * ktest::cxCanvasSide / 768.0f));
        };
        if (mLevel->IsPulsing()) {
            const ktest::Readback tPixels;
            if (At(tPixels, 683.0f, 384.0f).r < 250) tSeen.mLitWhilePulsing = true;
        } else if (IsPlayerUp() && mCombat->GetPhaseTimer() >= 30 && !mCombat->IsPlayerPanelAnimating()) {
            const ktest::Readback tPixels;
            const ktest::Pixel p = At(tPixels, 100.0f, 680.0f);
            // The limits accept only the green piece: the grey art has a green of 90, and the
            // white background has a red of 255.
            if (p.g > 200 && p.r < 60 && p.b < 60) tSeen.mPanelWhileChoosing = true;
        } else if (mCombat->IsCombatEnding() && mCombat->IsVictory() && mCombat->GetEndingStage() == 3) {
            const ktest::Readback tPixels;
            const ktest::Pixel p = At(tPixels, 683.0f, 270.0f);
            if (p.b > 200 && p.r < 60 && p.g < 60) tSeen.mBannerAtStage3 = true;
        }
    };

    ASSERT_NO_FATAL_FAILURE(SetUpCombat());
    // Stops early if the registered art and fonts were not enough, before the colour probes fail
    // with a less clear cause.
    ASSERT_TRUE(mCombat->AreResourcesLoaded());
    std::unique_ptr<TilemapActor> tActor(new TilemapActor());
    tActor->SetName("Field Wasp");
    tActor->ActivateEnemyMode("Field Wasp");
    mCombat->RegisterWorldReference(tActor.get(), 0);
    mCombat->GivePlayerInitiative();
    for (int i = 0; i < 119; i++) Tick();
    EXPECT_EQ(PlayToEnd(), cxExpectedLog);
    for (int i = 0; i < 3000 && mCombat->IsVisible(); i++) {
        if (mCombat->GetEndingStage() == 10) {
            PressKey(cxActivate);
            continue;
        }
        Tick();
    }
    // The lambda refers to locals of this test, so it must not stay installed after they are gone.
    mFrameHook = nullptr;
    EXPECT_FALSE(mCombat->IsVisible());
    // Shows that the hook really ran; otherwise zero errors would prove nothing.
    EXPECT_GT(tSeen.mFrames, 1000);
    EXPECT_EQ(tSeen.mGLErrors, 0);
    EXPECT_FALSE(tSeen.mLitWhilePulsing);
    EXPECT_TRUE(tSeen.mPanelWhileChoosing);
    EXPECT_TRUE(tSeen.mBannerAtStage3);
}

// A free action keeps the member at the head and reopens the grid where it was; a
// stunned enemy shows it and loses its turn.
TEST_F(CombatFlowTest, FreeActionActsAgainAndStunnedEnemyLosesItsTurn)
{
    AdventureCombatEntity* nMei = new AdventureCombatEntity();
    nMei->SetName("Mei");
    nMei->FinalizeStats();
    nMei->SetHealthMax(100);
    nMei->SetHealth(100);
    // High speed puts Mei ahead of the wasp, whose speed is left unset.
    nMei->SetBaseSpeed(100);
    nMei->SetDamageAverage(1);
    AdventureCombatAction* nStrike = new AdventureCombatAction();
    nStrike->SetName("Strike");
    nStrike->SetTargettingFlag(4);
    nStrike->SetUIRenderPos(0, 0);
    nMei->RegisterAction(nStrike);
    AdventureCombatAction* nFocus = new AdventureCombatAction();
    nFocus->SetName("Focus");
    nFocus->SetTargettingFlag(1);
    nFocus->SetFreeAction(true);
    nFocus->SetUIRenderPos(1, 0);
    nMei->RegisterAction(nFocus);
    mCombat->RegisterPartyCharacter(nMei);
    mCombat->ActivateMember("Mei", 0);
    // Taken before the fight and compared at the end. The bite never misses and is based on 50
    // damage, so any wasp turn would show.
    const int tHealth = nMei->GetHealth();

    mCombat->Activate();
    AdventureCombatEntity* nWasp = new AdventureCombatEntity();
    nWasp->SetName("Wasp");
    nWasp->FlagAsEnemy();
    nWasp->SetHealthMax(1000);
    nWasp->SetHealth(1000);
    nWasp->SetDamageAverage(50);
    nWasp->SetAIOverride("DUMB AI");
    AdventureCombatAction* nBite = new AdventureCombatAction();
    nBite->SetName("Bite");
    nBite->SetTargettingFlag(4);
    nBite->SetDamageAmount(0, 1.0f);
    nBite->SetNeverMissFlag(true);
    nWasp->RegisterAction(nBite);
    mCombat->RegisterEnemyCharacter(nWasp);

    ASSERT_TRUE(WaitForPlayer());
    // Enough stun gathered that the wasp's next turn begins stunned.
    nWasp->SetStunAccumulated(100000);
    // Cursor 1 is Focus, at grid position 1, 0.
    mCombat->SetCommandCursor(1);
    PressKey(cxActivate);
    ASSERT_TRUE(mCombat->IsTargetting());
    PressKey(cxActivate);
    ASSERT_TRUE(WaitForPlayer());
    // Both entries are still in the turn order, so Focus did not use up Mei's place.
    EXPECT_EQ(mCombat->GetTurnOrder()->GetListSize(), 2);
    EXPECT_EQ(mCombat->GetCommandCursor(), 1);
    EXPECT_FALSE(nMei->GetActionFlag());
    EXPECT_EQ(mCombat->GetRoundNumber(), 1);

    // Strike is not free, so it ends Mei's turn and lets the wasp's begin. With 1000 health the
    // wasp survives it.
    mCombat->SetCommandCursor(0);
    PressKey(cxActivate);
    PressKey(cxActivate);
    bool tSawStun = false;
    for (int i = 0; i < 2000 && mCombat->GetRoundNumber() == 1; i++) {
        for (const std::string& rCue : TickSounds({ "Combat|Stunned" })) tSawStun = tSawStun || rCue == "Combat|Stunned";
    }
    EXPECT_EQ(mCombat->GetRoundNumber(), 2);
    EXPECT_TRUE(tSawStun);
    EXPECT_EQ(nMei->GetHealth(), tHealth);
}

} // namespace
