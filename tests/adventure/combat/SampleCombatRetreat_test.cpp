// A retreat from the sample's golem fight, played from the main menu: a party that steps
// a little way off from where the fight was, stands there for as long as it likes and then
// walks back the way it came is not chased down by the golem it fled from; nor is one that
// takes its time over the line and stays right where it fled, beside the golem. The golem
// walks back to its post meanwhile and stands in the party's way, never walked through.
#include "adventure/combat/SampleCombatTextFixture.h"
#include "adventure/field/FieldFigurePixels.h"
#include "adventure/field/TilemapActor.h"

#include <functional>

namespace {

using ktest::SampleCombatText;

TEST_F(SampleCombatText, AFledPartyThatStepsOffWaitsAndWalksBackIsNotChasedDown)
{
    ktest::StderrCapture tPrinted;
    ASSERT_NO_FATAL_FAILURE(FleeTheGolemFight());
    ASSERT_NO_FATAL_FAILURE(ReadTheLineOut());
    TilemapActor* rGolem = Actor("Meadow Golem");
    TilemapActor* rLeader = Leader();
    ASSERT_TRUE(rGolem && rLeader);

    // A few steps west, still in the golem's sight, and well past the hold standing there.
    WalkTowards(rLeader->GetWorldX() - 40.0f, rLeader->GetWorldY(), 60);
    SetKeys({});
    int tCalm = 0;
    const int tLinger = TilemapActor::cxRetreatHoldOffTicks + 120;
    for (; tCalm < tLinger && !InCombat(); tCalm++) Tick();
    ASSERT_EQ(tCalm, tLinger) << "a new fight began " << tCalm << " ticks after the party stepped off";

    // Then back west along the path the party came by, past the lever to the meadow's
    // west end, and a while standing there.
    const float tFromX = rLeader->GetWorldX();
    const float tWay[4][2] = { { 210.0f, 100.0f }, { 150.0f, 100.0f }, { 150.0f, 56.0f }, { 60.0f, 56.0f } };
    for (const auto& rPoint : tWay) {
        EXPECT_TRUE(WalkTowards(rPoint[0], rPoint[1])) << "the party did not reach " << rPoint[0] << ", " << rPoint[1];
    }
    SetKeys({});
    for (int i = 0; i < 240 && !InCombat(); i++) Tick();
    EXPECT_FALSE(InCombat()) << "the golem caught the party " << tFromX - rLeader->GetWorldX() << " pixels west of the fight";
    EXPECT_NE(Actor("Meadow Golem"), nullptr);
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

TEST_F(SampleCombatText, AFledPartyThatStaysWhereItFledIsNotCaughtAgain)
{
    ktest::StderrCapture tPrinted;
    ASSERT_NO_FATAL_FAILURE(FleeTheGolemFight());
    TilemapActor* rGolem = Actor("Meadow Golem");
    ASSERT_NE(rGolem, nullptr);
    ASSERT_LT(rGolem->GetRangeToPlayer(), 16.0f) << "the party fled from beside the golem";
    // Ten seconds over the line, then three times the hold standing still.
    int tCalm = 0;
    for (; tCalm < 600 && !InCombat(); tCalm++) Tick();
    ASSERT_EQ(tCalm, 600) << "a new fight began while the line was up";
    ASSERT_NO_FATAL_FAILURE(ReadTheLineOut());
    const int tLinger = 3 * TilemapActor::cxRetreatHoldOffTicks;
    for (tCalm = 0; tCalm < tLinger && !InCombat(); tCalm++) Tick();
    EXPECT_EQ(tCalm, tLinger) << "a new fight began " << tCalm << " ticks after the line was read";
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

// The golem the party fled from goes back to its post rather than standing where the fight
// was, and stands in the party's way while it goes: a party that follows it while it holds
// off walks up to it, not through it, and no new fight opens. (Once the hold has run out,
// walking into it fights it again: SampleRetreatApart.)
TEST_F(SampleCombatText, AFledFromGolemWalksBackAndThePartyCannotWalkThroughIt)
{
    ktest::StderrCapture tPrinted;
    ASSERT_NO_FATAL_FAILURE(FleeTheGolemFight());
    ASSERT_NO_FATAL_FAILURE(ReadTheLineOut());
    TilemapActor* rGolem = Actor("Meadow Golem");
    TilemapActor* rLeader = Leader();
    ASSERT_TRUE(rGolem && rLeader);
    const float tFledX = rGolem->GetWorldX(), tFledY = rGolem->GetWorldY();
    for (int i = 0; i < 120 && !InCombat(); i++) Tick();
    ASSERT_FALSE(InCombat());
    EXPECT_GT(std::hypot(rGolem->GetWorldX() - tFledX, rGolem->GetWorldY() - tFledY), 6.0f) << "the golem stood where the fight was";

    // Now after it, step by step into its box from wherever the party stands, for as long
    // as it holds off.
    float tClosest = 100.0f;
    for (int i = 0; i < TilemapActor::cxRetreatHoldOffTicks - 120 - 2 && !InCombat(); i++) {
        const float tDX = rGolem->GetWorldX() - rLeader->GetWorldX();
        const float tDY = rGolem->GetWorldY() - rLeader->GetWorldY();
        tClosest = std::min(tClosest, std::max(std::fabs(tDX), std::fabs(tDY)));
        std::set<SDL_Scancode> tKeys;
        if (tDX > 0.5f) tKeys.insert(SDL_SCANCODE_RIGHT);
        if (tDX < -0.5f) tKeys.insert(SDL_SCANCODE_LEFT);
        if (tDY > 0.5f) tKeys.insert(SDL_SCANCODE_DOWN);
        if (tDY < -0.5f) tKeys.insert(SDL_SCANCODE_UP);
        SetKeys(tKeys);
        Tick();
    }
    SetKeys({});
    EXPECT_FALSE(InCombat()) << "the golem caught the party that followed it";
    EXPECT_GE(tClosest, 7.0f) << "the party walked into the golem's box";
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

// The foes a party fled from stay where the player saw them while the retreat's line is
// up, drawn on the field; once it is read they blink for a moment, as any foe does after
// a fight, and are drawn again at their post: a golem in the meadow, a wasp in the cave.
TEST_F(SampleCombatText, FoesFledFromStayDrawnWhileTheRetreatsLineIsUp)
{
    struct Case
    {
        const char* mFoe;
        std::function<bool()> mThere; // from the start of a new game
    };
    const Case cxCases[] = {
        { "Meadow Golem", [&] { return WalkIntoTheGolem(); } },
        { "Cave Wasp",
          [&] {
              WalkTowards(150.0f, 56.0f);
              if (!WalkOffTheMap(SDL_SCANCODE_DOWN)) return false;
              TilemapActor* rWasp = Actor("Cave Wasp");
              for (int i = 0; rWasp && i < 40 && !InCombat(); i++) WalkTowards(rWasp->GetWorldX(), rWasp->GetWorldY(), 30);
              SetKeys({});
              return InCombat();
          } },
    };
    ktest::StderrCapture tPrinted;
    ASSERT_NE(BootToNewGame(), nullptr);
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mFoe);
        if (&rCase != &cxCases[0]) {
            ASSERT_NO_FATAL_FAILURE(EndTheAdventureToTheTitle());
            Tick(5);
            Tap(SDL_SCANCODE_RETURN);
            Tap(SDL_SCANCODE_DOWN);
            Tap(SDL_SCANCODE_RETURN);
            Tick(30);
            ASSERT_NE(Level(), nullptr);
        }
        ASSERT_TRUE(rCase.mThere()) << Where();
        TilemapActor* rFoe = Actor(rCase.mFoe);
        ASSERT_NE(rFoe, nullptr);
        auto FoePixels = [&] {
            const ktest::WorldRect tRect{ rFoe->GetWorldX() - 16.0f, rFoe->GetWorldY() - 32.0f, 48.0f, 56.0f };
            return ktest::CountSet(ktest::Differing(ktest::DrawnWorld(Level(), tRect), ktest::DrawnWorldWithout(Level(), tRect, { rFoe })));
        };
        ASSERT_NE(WaitForPlayer(), nullptr);
        ASSERT_NO_FATAL_FAILURE(Retreat());
        WorldDialogue* rDialogue = WorldDialogue::Fetch();
        for (int i = 0; i < 6; i++) {
            Tick(10);
            ASSERT_TRUE(rDialogue->IsVisible());
            EXPECT_GT(FoePixels(), 200) << "not drawn while the line is up, " << 10 * (i + 1) << " ticks in";
        }
        ASSERT_NO_FATAL_FAILURE(ReadTheLineOut());
        Tick(60);
        EXPECT_GT(FoePixels(), 200) << "not drawn once the line is read";
    }
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

} // namespace
