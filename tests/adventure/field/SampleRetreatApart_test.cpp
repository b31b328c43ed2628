// The field right after the party fled the sample's golem fight: the golem, which stood on
// the party when the fight opened, is drawn beside it, not on or under any of its members,
// and on open ground.
#include "adventure/combat/SampleCombatTextFixture.h"
#include "adventure/field/FieldFigurePixels.h"
#include "adventure/field/TilemapActor.h"
#include "support/StderrCapture.h"
#include "support/TroubleLines.h"
#include "support/ValueGuard.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

class SampleRetreatApart : public ktest::SampleCombatText
{
protected:
    // The party's members on the field, the leader first.
    std::vector<TilemapActor*> PartyOnField()
    {
        std::vector<TilemapActor*> tParty = { Leader() };
        for (int tSlot = 0; TilemapActor* rFollower = Level()->LocateFollowingActor(tSlot); tSlot++) tParty.push_back(rFollower);
        return tParty;
    }
};

bool BodiesOverlap(const TilemapActor& rA, const TilemapActor& rB)
{
    const float tSize = static_cast<float>(TilemapActor::cxBoxSize);
    return std::fabs(rA.GetWorldX() - rB.GetWorldX()) < tSize && std::fabs(rA.GetWorldY() - rB.GetWorldY()) < tSize;
}

TEST_F(SampleRetreatApart, TheGolemFledFromIsDrawnBesideThePartyNotOnIt)
{
    ktest::StderrCapture tPrinted;
    ASSERT_NO_FATAL_FAILURE(FleeTheGolemFight());
    AdventureLevel* rLevel = Level();
    TilemapActor* rGolem = Actor("Meadow Golem");
    ASSERT_TRUE(rLevel && rGolem);
    for (float tDX : { 0.0f, 3.0f, 7.0f }) {
        for (float tDY : { 0.0f, 3.0f, 7.0f }) {
            EXPECT_FALSE(rLevel->IsWallAt(rGolem->GetWorldX() + tDX, rGolem->GetWorldY() + tDY, rGolem->GetCollisionDepth()))
                << "the golem stands in a wall at " << rGolem->GetWorldX() << ", " << rGolem->GetWorldY();
        }
    }
    // Read in plain colours, the golem's sight cone left out: only the figures count.
    rLevel->DeactivateLighting();
    ktest::ValueGuard<bool> tNoCone(TilemapActor::xRenderViewcone, false);
    for (const char* rName : { "Zev", "Radavidovi" }) {
        SCOPED_TRACE(rName);
        TilemapActor* rMember = Actor(rName);
        ASSERT_NE(rMember, nullptr);
        const ktest::WorldRect tRect{ rGolem->GetWorldX() - 40.0f, rGolem->GetWorldY() - 40.0f, 88.0f, 80.0f };
        const std::vector<uint8_t> tNoMember = ktest::DrawnWorldWithout(rLevel, tRect, { rMember });
        const std::vector<uint8_t> tNoGolem = ktest::DrawnWorldWithout(rLevel, tRect, { rGolem });
        const std::vector<uint8_t> tNeither = ktest::DrawnWorldWithout(rLevel, tRect, { rMember, rGolem });
        const std::vector<bool> tMember = ktest::Differing(tNoGolem, tNeither);
        const std::vector<bool> tGolem = ktest::Differing(tNoMember, tNeither);
        ASSERT_GT(ktest::CountSet(tGolem), 100) << "no golem drawn";
        int tShared = 0;
        for (size_t p = 0; p < tMember.size(); p++) tShared += tMember[p] && tGolem[p] ? 1 : 0;
        EXPECT_EQ(tShared, 0) << "the golem at " << rGolem->GetWorldX() << ", " << rGolem->GetWorldY() << " is drawn on "
                              << rName << " at " << rMember->GetWorldX() << ", " << rMember->GetWorldY();
    }
    rLevel->ActivateLighting();
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

// While the golem the party fled from holds off, it keeps its body off every member's
// whether the party stands beside it or walks at it, and once the hold is over the party
// that walks into it is in a fight again.
TEST_F(SampleRetreatApart, TheHeldGolemKeepsOffThePartyAndCanBeFoughtAfterwards)
{
    ktest::StderrCapture tPrinted;
    ASSERT_NO_FATAL_FAILURE(FleeTheGolemFight());
    ASSERT_NO_FATAL_FAILURE(ReadTheLineOut());
    TilemapActor* rGolem = Actor("Meadow Golem");
    ASSERT_NE(rGolem, nullptr);
    // The party stands a while, then keeps walking at the golem: held off, the golem
    // neither lets it through nor steps onto anyone; once the hold is over, the walk
    // reaches it and its fight opens.
    const int tStand = TilemapActor::cxRetreatHoldOffTicks / 2;
    int tOverlaps = 0;
    int tTick = 0;
    for (; tTick < TilemapActor::cxRetreatHoldOffTicks * 4 && !InCombat(); tTick++) {
        if (tTick < tStand) Tick();
        else if (WalkTowards(rGolem->GetWorldX(), rGolem->GetWorldY(), 1)) Tick();
        if (InCombat()) break;
        for (TilemapActor* rMember : PartyOnField()) {
            if (rMember && BodiesOverlap(*rGolem, *rMember) && tOverlaps++ < 3) {
                ADD_FAILURE() << "tick " << tTick << ": the golem at " << rGolem->GetWorldX() << ", " << rGolem->GetWorldY()
                              << " stands on " << rMember->GetName() << " at " << rMember->GetWorldX() << ", "
                              << rMember->GetWorldY();
            }
        }
    }
    SetKeys({});
    EXPECT_EQ(tOverlaps, 0);
    EXPECT_TRUE(InCombat()) << "walking into the golem after its hold started no fight";
    EXPECT_GE(tTick, TilemapActor::cxRetreatHoldOffTicks) << "the golem caught the party while holding off";
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted.Stop())), "");
}

} // namespace
