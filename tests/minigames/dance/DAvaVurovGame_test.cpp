// The dance game headless, hosted by an adventure level and fed pushed key events:
// judging by timing, scores with combo and streak, pop-up positions, two presses in
// one tick, the recorder, the music kept in step, the script functions, the dancers
// and the way out with "Escape".
#include "adventure/field/AdventureLevelFixture.h"
#include "adventure/field/FieldFixture.h"

#include "minigames/dance/DAvaVurovGame.h"
#include "minigames/dance/DAvaVurovMove.h"
#include "minigames/dance/DAvaVurovr.h"
#include "platform/audio/AudioFixtures.h"
#include "present/audio/AudioManager.h"
#include "present/audio/AudioPackage.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "support/TempDir.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Calls the AdventureLevel update by name, past any override in between, so that a tick runs the
// level's own logic and with it the hosted dance game.
class TickLevel : public ktest::GridLevel
{
public:
    TickLevel() : GridLevel(20, 20) {}
    void Update() override { AdventureLevel::Update(); }
};

const char* const cxCues[] = { "Dance|Fail", "Dance|Bell0", "Dance|Bell1", "Dance|Bell2", "Dance|Bell3" };
const char* const cxImageNames[] = { "ArrowNon",   "ArrowTop",   "ArrowRgt",   "ArrowBot", "ArrowLft",
                                     "ArrowAct",   "ArrowCan",   "ArrowBox",   "Encourage0", "Encourage1",
                                     "Encourage2", "DiscLate",   "DiscEarly",  "DiscWrong" };

// Hosts a dance game in a ticking level, with audio packages behind a mixer that the test renders
// itself. Pushed keys reach the game on the next Tick, so a test sets the dance tick, presses, and
// then reads score, results and cues. The level, player and game pointers are borrowed and not
// deleted here.
class DanceTest : public ktest::FieldControlTest
{
protected:
    void SetUp() override
    {
        FieldControlTest::SetUp();
        srand(5);
        ASSERT_TRUE(ktest::WriteIndexWav(mDir.File("long.wav"), 8 * 44100));
        ASSERT_TRUE(ktest::WriteIndexWav(mDir.File("short.wav"), 441));
        mAudio = std::make_unique<AudioManager>(&mMixer);
        Global::Shared()->gAudioManager = mAudio.get();
        AudioPackage* nMusic = new AudioPackage();
        nMusic->LoadStream(mDir.File("long.wav").c_str());
        mAudio->RegisterMusic("DanceMusic", nMusic);
        for (const char* rCue : cxCues) {
            AudioPackage* nCue = new AudioPackage();
            nCue->LoadSample(mDir.File("short.wav").c_str());
            mAudio->RegisterSound(rCue, nCue);
        }
        mLibrary->AddPath("Root/Images/KPopSprites/UI/");
        mLibrary->AddPath("Root/Images/KPopSprites/Dancers/");
        for (const char* rName : cxImageNames) {
            const std::string tPath = std::string("Root/Images/KPopSprites/UI/") + rName;
            mLibrary->RegisterPointer(tPath.c_str(), new BirchBitmap(), BirchBitmap::DeleteThis);
        }
        mLibrary->RegisterPointer("Root/Images/KPopSprites/Dancers/A", new BirchBitmap(), BirchBitmap::DeleteThis);
        mLibrary->RegisterFont("Plain", new BirchFont(), "None");
        mLibrary->RegisterFontAlias("Plain", "Dance Score");
        DAvaVurovGame::HookToLuaState(L());
        AdventureLevel::HookToLuaState(L());

        mLevel = new TickLevel();
        mMaps->ReceiveLevel(mLevel);
        mPlayer = MakeActor("Mei", 80.0f, 80.0f);
        mLevel->SetControlEntityID(static_cast<unsigned int>(mPlayer->GetID()));
        Ticks(25);
    }
    void TearDown() override
    {
        // The base goes first, so what it takes down still finds a live audio manager; the global
        // is then cleared before the manager is destroyed.
        FieldControlTest::TearDown();
        Global::Shared()->gAudioManager = nullptr;
        mAudio.reset();
    }
    void Ticks(int pCount)
    {
        for (int i = 0; i < pCount; i++) Tick();
    }
    void Press(SDL_Scancode pKey)
    {
        Key(true, pKey);
        Tick();
        // The release is only queued here and is seen in the next tick, so two presses of one key
        // need a tick between them.
        Key(false, pKey);
    }
    bool CuePlaying(const char* pName) { return mAudio->GetSoundPack(pName)->IsPlaying(); }
    // Plays the short cues to their end.
    void Quiet()
    {
        // Two floats for each of 4410 frames, ten times the 441 written to a cue's file, so a cue
        // still playing comes to its end.
        std::vector<float> tBuffer(2 * 4410);
        mMixer.Render(tBuffer.data(), 4410);
    }
    BirchBitmap* Image(const char* pName)
    {
        return mLibrary->GetBitmap((std::string("Root/Images/KPopSprites/UI/") + pName).c_str());
    }
    // A hosted, active game whose lead dancer knows the six moves.
    DAvaVurovGame* NewGame()
    {
        // The new game takes the place of the one hosted before, so a loop that calls this for
        // each case starts from score, combo and streak zero.
        mLevel->ReceiveKPopMinigame(new DAvaVurovGame());
        // The tests count moves in this order: Idle is 0, Leg Left 1 and Head Roll 5. With two
        // frames of 3 ticks each, a move lasts 6 ticks. Back gets no moves, and Set Active comes
        // last, once the dancers are in place.
        EXPECT_TRUE(Run("KPop_SetProperty('Register Dancer', 'Lead')\n"
                        "for _, m in ipairs({'Idle', 'Leg Left', 'Arm Right', 'Leg Right', 'Arm Left', 'Head Roll', 'Hip Thrust'}) do\n"
                        "  KPop_SetProperty('Register Dance Move', 'Lead', m)\n"
                        "  KPop_SetProperty('Set Dancer Move Frames', 'Lead', m, 2)\n"
                        "  KPop_SetProperty('Set Dancer Move Frame', 'Lead', m, 0, 3, 'Root/Images/KPopSprites/Dancers/A')\n"
                        "  KPop_SetProperty('Set Dancer Move Frame', 'Lead', m, 1, 3, 'Root/Images/KPopSprites/Dancers/A')\n"
                        "end\n"
                        "KPop_SetProperty('Register Dancer', 'Back')\n"
                        "KPop_SetProperty('Position Dancers')\n"
                        "KPop_SetProperty('Set Active', true)\n"));
        DAvaVurovGame* rGame = mLevel->GetDanceMinigame();
        EXPECT_NE(rGame, nullptr);
        return rGame;
    }
    // The judgement image of the last press, or null.
    static BirchBitmap* LastJudgement(DAvaVurovGame* pGame)
    {
        BirchBitmap* rImage = nullptr;
        for (const KPopResultPack& rResult : pGame->GetResults()) {
            if (rResult.rImage) rImage = rResult.rImage;
        }
        return rImage;
    }
    // A press of the key, timed so that the arrow is due d ticks after it.
    void PressAt(DAvaVurovGame* pGame, int pDue, int pD, SDL_Scancode pKey)
    {
        Tick(); // lets the previous release be seen first
        // The tick inside Press moves the dance on by one before judging, hence the extra 1: due
        // 220 and d 4 set tick 215, and the press is judged at 216, 4 ticks ahead of the arrow.
        pGame->SetDanceTick(pDue - pD - 1);
        Press(pKey);
    }

    ktest::LevelStaticsGuard mStatics;
    ktest::ValueGuard<AudioManager*> mAudioGuard{Global::Shared()->gAudioManager};
    ktest::ValueGuard<bool> mBlockAll{AudioManager::xBlockAllAudio, false};
    ktest::ValueGuard<bool> mBlockMusic{AudioManager::xBlockMusic, false};
    ktest::ValueGuard<bool> mBlockSound{AudioManager::xBlockSound, false};
    ktest::TempDir mDir;
    AudioMixer mMixer;
    std::unique_ptr<AudioManager> mAudio;
    TickLevel* mLevel = nullptr;
    TilemapActor* mPlayer = nullptr;
};

TEST_F(DanceTest, PressesAreJudgedByHowFarTheArrowIsFromDue)
{
    struct Case { int mD; SDL_Scancode mKey; bool mJudged; int mScore; int mCombo; const char* mImage; const char* mCue; };
    // A positive mD is a press before the arrow is due. The cases from -3 to 2 expect 500 points,
    // 3 and -4 expect 200, 7 expects 100, and 12 either way expects none but still uses the arrow
    // up. At 17 the press is ignored, with no judgement, image or cue. In the last case the timing
    // is exact but the key is wrong, which costs the arrow as well.
    const Case cxCases[] = {
        { 0, SDL_SCANCODE_UP, true, 500, 1, "Encourage2", "Dance|Bell0" },
        { 2, SDL_SCANCODE_UP, true, 500, 1, "Encourage2", "Dance|Bell0" },
        { 3, SDL_SCANCODE_UP, true, 200, 1, "Encourage1", "Dance|Bell0" },
        { -3, SDL_SCANCODE_UP, true, 500, 1, "Encourage2", "Dance|Bell0" },
        { -4, SDL_SCANCODE_UP, true, 200, 1, "Encourage1", "Dance|Bell0" },
        { 7, SDL_SCANCODE_UP, true, 100, 1, "Encourage0", "Dance|Bell0" },
        { 12, SDL_SCANCODE_UP, true, 0, 0, "DiscLate", "Dance|Fail" },
        { -12, SDL_SCANCODE_UP, true, 0, 0, "DiscEarly", "Dance|Fail" },
        { 17, SDL_SCANCODE_UP, false, 0, 0, nullptr, nullptr },
        { 0, SDL_SCANCODE_DOWN, true, 0, 0, "DiscWrong", "Dance|Fail" },
    };
    for (const Case& rCase : cxCases) {
        DAvaVurovGame* rGame = NewGame();
        rGame->RegisterInstruction(100, 1);
        Tick();
        // A cue left over from the case before would be taken for this one's, so it is played out
        // first.
        Quiet();
        rGame->SetDanceTick(100 - rCase.mD - 1);
        Press(rCase.mKey);
        EXPECT_EQ(rGame->GetInstructions()[0].mIsJudged, rCase.mJudged) << rCase.mD;
        EXPECT_EQ(rGame->GetScore(), rCase.mScore) << rCase.mD;
        EXPECT_EQ(rGame->GetCombo(), rCase.mCombo) << rCase.mD;
        EXPECT_EQ(LastJudgement(rGame), rCase.mImage ? Image(rCase.mImage) : nullptr) << rCase.mD;
        for (const char* rCue : cxCues) {
            EXPECT_EQ(CuePlaying(rCue), rCase.mCue && std::string(rCase.mCue) == rCue) << rCase.mD << " " << rCue;
        }
    }
}

TEST_F(DanceTest, CombosAndStreaksRaiseTheScoreAndMissesResetThem)
{
    DAvaVurovGame* rGame = NewGame();
    // Arrows 40 ticks apart lie well beyond the 17 at which a press is ignored, so a press can
    // meet just its own arrow.
    for (int i = 0; i < 6; i++) rGame->RegisterInstruction(100 + 40 * i, 1);
    // The steps are 500, 1000 and 1500: to the 500 come 200 for each combo step and 300 for each
    // streak step already made, so the third press gives 500 + 400 + 600.
    const int cxScores[] = { 500, 1500, 3000 };
    for (int i = 0; i < 3; i++) {
        PressAt(rGame, 100 + 40 * i, 0, SDL_SCANCODE_UP);
        EXPECT_EQ(rGame->GetScore(), cxScores[i]);
    }
    EXPECT_EQ(rGame->GetPerfectStreak(), 3);
    PressAt(rGame, 220, 4, SDL_SCANCODE_UP); // good: 200 + combo bonus 600
    EXPECT_EQ(rGame->GetScore(), 3800);
    EXPECT_EQ(rGame->GetCombo(), 4);
    // A merely good press ends the streak but carries the combo on; the miss below ends both and
    // adds nothing.
    EXPECT_EQ(rGame->GetPerfectStreak(), 0);
    PressAt(rGame, 260, -12, SDL_SCANCODE_UP);
    EXPECT_EQ(rGame->GetScore(), 3800);
    EXPECT_EQ(rGame->GetCombo(), 0);
    EXPECT_EQ(rGame->GetPerfectStreak(), 0);
}

TEST_F(DanceTest, ANinthScoreWhileEightShowGivesPointsButNoNumber)
{
    DAvaVurovGame* rGame = NewGame();
    // Each call also raises the combo, so the first number reads 100 and the ninth call is worth
    // 100 + 8 * 200 = 1700, though it finds no free place.
    for (int i = 0; i < 8; i++) rGame->GainScore(0);
    ASSERT_EQ(rGame->GetResults().size(), 8u);
    for (int i = 0; i < DAvaVurovGame::cxScorePositions; i++) EXPECT_TRUE(rGame->IsScorePositionBusy(i));
    const int tScore = rGame->GetScore();
    rGame->GainScore(0);
    EXPECT_EQ(rGame->GetScore(), tScore + 100 + 8 * 200);
    EXPECT_EQ(rGame->GetResults().size(), 8u);
    EXPECT_STREQ(rGame->GetResults()[0].mText, "100");
    // They leave after 64 ticks of age, freeing their places.
    Ticks(65);
    EXPECT_TRUE(rGame->GetResults().empty());
    EXPECT_FALSE(rGame->IsScorePositionBusy(0));
    // Place 0 is set off from x 683 by 150 times the cosine of -7.5 degrees, which comes to about
    // 831.7; 0.017453 turns degrees into radians.
    EXPECT_NEAR(rGame->GetScorePositionX(0), 683.0f + 150.0f * std::cos(-7.5f * 0.017453f), 0.001f);
    rGame->GainScore(3);
    EXPECT_EQ(rGame->GetResults().size(), 0u);
}

TEST_F(DanceTest, TwoPressesInOneTickJudgeOnlyTheLaterButMoveTheDancerForBoth)
{
    DAvaVurovGame* rGame = NewGame();
    rGame->RegisterInstruction(100, 1);
    rGame->RegisterInstruction(101, 4);
    // The tick goes to 100, where Up's arrow is due, with Left's due one tick later. Left is
    // pushed first, so Up is the later press and the one that gets judged.
    rGame->SetDanceTick(99);
    Key(true, SDL_SCANCODE_LEFT);
    Key(true, SDL_SCANCODE_UP);
    Tick();
    Key(false, SDL_SCANCODE_LEFT);
    Key(false, SDL_SCANCODE_UP);
    EXPECT_TRUE(rGame->GetInstructions()[0].mIsJudged);
    EXPECT_FALSE(rGame->GetInstructions()[1].mIsJudged);
    EXPECT_EQ(rGame->GetScore(), 500);
    DAvaVurovr* rLead = rGame->GetLeadDancer();
    ASSERT_NE(rLead, nullptr);
    EXPECT_EQ(rLead->GetActiveMove(), 1) << "Leg Left, for Up, replaced Arm Left";
    EXPECT_EQ(rLead->GetPulseTick(), 0);
    EXPECT_FLOAT_EQ(rLead->GetSizeBoost(), 0.75f);
}

TEST_F(DanceTest, TheRecorderWritesEachPressAsAScriptLine)
{
    DAvaVurovGame* rGame = NewGame();
    const std::string tPath = mDir.File("dance.lua");
    ASSERT_TRUE(Run("KPop_SetProperty('Activate System Output', '" + tPath + "')"));
    EXPECT_TRUE(rGame->IsRecording());
    // The press falls on tick 600, written as seconds at 0.0166667 a tick, which gives 10.000019
    // and not 10. The written line multiplies by 60 again to come back to ticks.
    rGame->SetDanceTick(599);
    Press(SDL_SCANCODE_Z);
    Tick();
    rGame->SetDanceTick(59);
    Press(SDL_SCANCODE_RIGHT);
    // A null path ends the recording; this has to come before the file is read back, or lines
    // might still be unwritten.
    rGame->ActivateSystemOutput(nullptr);
    EXPECT_FALSE(rGame->IsRecording());
    EXPECT_EQ(ktest::TempDir::Read(tPath), "KPop_SetProperty(\"Register Action\", 10.000019 * 60.0, 5)\n"
                                           "KPop_SetProperty(\"Register Action\", 1.000002 * 60.0, 2)\n");
    rGame->ActivateSystemOutput(mDir.File("missing/dance.lua").c_str());
    EXPECT_FALSE(rGame->IsRecording());
}

TEST_F(DanceTest, TheMusicIsMovedToTheDanceTickOnlyFromSevenTicksApart)
{
    DAvaVurovGame* rGame = NewGame();
    Tick();
    AudioPackage* rMusic = mAudio->GetPlayingMusic();
    ASSERT_EQ(rMusic, mAudio->GetMusicPack("DanceMusic"));
    // One second is tick 60. The first try compares it with tick 66, 6 apart, and leaves the music
    // alone; the second, with tick 68, moves it to 68 * 0.0166667 = 1.1333 seconds. Nothing
    // renders the mixer here, so the position changes by seeking alone.
    rMusic->SeekTo(1.0f);
    rGame->SetDanceTick(60 + 6 - 1);
    Tick();
    EXPECT_NEAR(rMusic->GetPosition(), 1.0f, 0.001f);
    rGame->SetDanceTick(60 + 8 - 1);
    Tick();
    EXPECT_NEAR(rMusic->GetPosition(), 68.0f * 0.0166667f, 0.001f);
}

TEST_F(DanceTest, ScriptFunctionsBuildTheDanceAndRefuseWhatDoesNotFit)
{
    DAvaVurovGame* rGame = NewGame();
    // Move 6 at tick 60 is the one arrow kept: 7 and -1 are no moves, and tick 80 comes without
    // one. Frame 9 is past the two frames, 0 ticks is refused, and 'idle' does not match 'Idle',
    // so both frames keep their 3 ticks. Refusals do not stop the script, so Run succeeds.
    ASSERT_TRUE(Run("KPop_SetProperty('Register Action', 50, 7)\n"
                    "KPop_SetProperty('Register Action', 60, 6)\n"
                    "KPop_SetProperty('register action', 70, -1)\n"
                    "KPop_SetProperty('Register Action', 80)\n"
                    "KPop_SetProperty('Register Dancer', 'Lead')\n"
                    "KPop_SetProperty('Register Dance Move', 'Nobody', 'Idle')\n"
                    "KPop_SetProperty('Set Dancer Move Frame', 'Lead', 'Idle', 9, 3, 'Root/Images/KPopSprites/Dancers/A')\n"
                    "KPop_SetProperty('Set Dancer Move Frame', 'Lead', 'Idle', 0, 0, 'Root/Images/KPopSprites/Dancers/A')\n"
                    "KPop_SetProperty('Set Dancer Move Frame', 'Lead', 'idle', 1, 5, 'Root/Images/KPopSprites/Dancers/A')\n"
                    "Dummy = KPop_GetProperty('Dummy')\n"
                    "KPop_GetProperty()\n"));
    ASSERT_EQ(rGame->GetInstructions().size(), 1u);
    EXPECT_EQ(rGame->GetInstructions()[0].mMove, 6);
    EXPECT_EQ(rGame->GetInstructions()[0].rArrowImage, Image("ArrowCan"));
    DAvaVurovMove* rIdle = rGame->GetLeadDancer()->GetDanceMove("Idle");
    ASSERT_NE(rIdle, nullptr);
    EXPECT_EQ(rIdle->GetFrameTicks(0), 3);
    EXPECT_EQ(rIdle->GetFrameTicks(1), 3);
    EXPECT_EQ(rIdle->GetFrameTicks(9), -1);
    ASSERT_TRUE(Run("Dummy = KPop_GetProperty('Dummy')"));
    lua_getglobal(L(), "Dummy");
    EXPECT_STREQ(lua_tostring(L(), -1), "Dogs");
    lua_pop(L(), 1);

    // With no dance game the functions do nothing.
    mLevel->ReceiveKPopMinigame(nullptr);
    ASSERT_TRUE(Run("KPop_SetProperty('Set Active', true)\nNone = KPop_GetProperty('Dummy')"));
    lua_getglobal(L(), "None");
    EXPECT_TRUE(lua_isnil(L(), -1));
    lua_pop(L(), 1);
}

TEST_F(DanceTest, DancersGlidePulseAndFallBackToTheirIdleLoop)
{
    DAvaVurovGame* rGame = NewGame();
    DAvaVurovr* rLead = rGame->GetLeadDancer();
    EXPECT_FLOAT_EQ(rLead->GetX(), 683.0f);
    EXPECT_FLOAT_EQ(rLead->GetY(), 300.0f);
    rLead->MoveTo(783.0f, 300.0f, 10);
    rLead->SetActiveMove("Head Roll");
    EXPECT_EQ(rLead->GetActiveMove(), 5);
    // Updating the dancer directly, and not through Tick, keeps the count exact: five updates put
    // a move of two 3-tick frames in its second frame, and the sixth ends it and brings Idle back.
    for (int i = 0; i < 5; i++) rLead->Update();
    EXPECT_GT(rLead->GetX(), 733.0f); // eased out: past half way at half time
    EXPECT_EQ(rLead->GetFrameIndex(), 1);
    rLead->Update();
    EXPECT_EQ(rLead->GetActiveMove(), 0);
    // This makes eleven updates in all, past the ten given to MoveTo, so the dancer stands at its
    // goal.
    for (int i = 0; i < 5; i++) rLead->Update();
    EXPECT_FLOAT_EQ(rLead->GetX(), 783.0f);
    rLead->SetActiveMove("Nothing");
    EXPECT_EQ(rLead->GetActiveMove(), 0);
    rLead->SetActiveMove("head roll");
    EXPECT_EQ(rLead->GetActiveMove(), 0) << "move names keep their case";
}

TEST_F(DanceTest, EscapeFadesTheDanceOutAndTheLevelDeletesIt)
{
    const float tStartX = mPlayer->GetWorldX();
    ASSERT_TRUE(Run("AL_SetProperty('Activate KPop Minigame')\nKPop_SetProperty('Set Active', true)"));
    DAvaVurovGame* rGame = mLevel->GetDanceMinigame();
    ASSERT_NE(rGame, nullptr);
    Key(true, SDL_SCANCODE_RIGHT);
    Ticks(40);
    Key(false, SDL_SCANCODE_RIGHT);
    // The fade stops at 30 while the dance tick goes on to 40. The key held meanwhile must not
    // walk the player, whose position is still the starting one.
    EXPECT_EQ(rGame->GetFadeTick(), 30);
    EXPECT_EQ(mPlayer->GetWorldX(), tStartX);
    EXPECT_EQ(rGame->GetDanceTick(), 40);
    Press(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(rGame->IsActive());
    // The tick inside Press and these 29 make 30, as many as the fade took to come in; the game is
    // still hosted then and goes on the tick after.
    Ticks(29);
    ASSERT_EQ(mLevel->GetDanceMinigame(), rGame);
    Tick();
    EXPECT_EQ(mLevel->GetDanceMinigame(), nullptr);

    // A game never set active is gone on its first tick, its music started.
    mLevel->ReceiveKPopMinigame(new DAvaVurovGame());
    Tick();
    EXPECT_EQ(mLevel->GetDanceMinigame(), nullptr);
    EXPECT_EQ(mAudio->GetPlayingMusic(), mAudio->GetMusicPack("DanceMusic"));
}

} // namespace
