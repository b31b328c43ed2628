// The target tooltip's lines and placement, without drawing: what an ability predicts
// for a target, the caps, the resistance marks and colours, the 32-line limit, and
// how overlapping boxes are laid out.
#include "adventure/combat/ACInfoBox.h"
#include "adventure/combat/CombatFixtures.h"

#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

struct FreeBox
{
    void operator()(ACInfoBox* pBox) const { free(pBox); }
};
using BoxPtr = std::unique_ptr<ACInfoBox, FreeBox>;

class InfoBoxTest : public ktest::CombatTest
{
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        mFont = mLibrary->GetFont("Adventure Combat Damage");
        ASSERT_NE(mFont, nullptr);
        mUser = AddMember("Mei", 0, 100, 10, 0);
        mTarget = AddEnemy("Wasp", 100, 10, 0);
        mAbility.reset(new AdventureCombatAction());
        mAbility->SetName("Strike");
        mAbility->SetTargettingFlag(4);
        mAbility->SetDamageAmount(0, 1.0f);
    }
    BoxPtr Build(AdventureCombatEntity* pUser, AdventureCombatEntity* pTarget, float pX = 683.0f)
    {
        return BoxPtr(mAbility->ConstructInfoBox(pX, 400.0f, pUser, pTarget, 1, mFont));
    }
    static std::vector<std::string> Lines(const ACInfoBox& pBox)
    {
        std::vector<std::string> tLines;
        for (int i = 0; i < pBox.mLineCount; i++) tLines.push_back(pBox.mLines[i]);
        return tLines;
    }

    BirchFont* mFont = nullptr;
    AdventureCombatEntity* mUser = nullptr;
    AdventureCombatEntity* mTarget = nullptr;
    std::unique_ptr<AdventureCombatAction> mAbility;
};

TEST_F(InfoBoxTest, AccuracyAndCritFollowTheSpeedGap)
{
    struct Case
    {
        int mUserSpeed, mTargetSpeed;
        bool mNeverCrits;
        std::vector<std::string> mLines;
    };
    // A miss of 5 per point of speed the target has over the user.
    const Case cxCases[] = {
        { 0, 0, false, { "Dmg: 10", "Acc: 100%", "Crit: 0%" } },
        { 2, 0, false, { "Dmg: 10", "Acc: 100%", "Crit: 10%" } },  // miss -10: capped, crits
        { 0, 24, false, { "Dmg: 10", "Acc: -20%", "Crit: 0%" } },  // miss 120: not raised
        { 0, 4, true, { "Dmg: 10", "Acc: 80%" } },
        { 40, 0, false, { "Dmg: 10", "Acc: 100%", "Crit: 100%" } },
    };
    for (const Case& c : cxCases) {
        mUser->SetBaseSpeed(c.mUserSpeed);
        mTarget->SetBaseSpeed(c.mTargetSpeed);
        mAbility->SetNeverCriticalFlag(c.mNeverCrits);
        BoxPtr tBox = Build(mUser, mTarget);
        EXPECT_EQ(Lines(*tBox), c.mLines) << c.mUserSpeed << " vs " << c.mTargetSpeed;
        EXPECT_EQ(tBox->mFirstResistanceLine, tBox->mLineCount);
    }
}

// The preview works script figures at the ends of their range as the blow itself does:
// no sum or negation wraps into the other sign.
TEST_F(InfoBoxTest, ScriptFiguresAtTheirExtremes)
{
    mUser->SetBaseSpeed(1);
    mAbility->SetSpeedModifier(INT32_MAX);
    mAbility->AddEffect(7, 0, INT32_MIN, 2);
    EXPECT_EQ(Lines(*Build(mUser, mTarget)), (std::vector<std::string>{ "Dmg: 10", "Acc: 100%", "Crit: 100%", "-Spd: 2147483647 / 1 Turn" }));

    // Protection less a negative bypass is far past 100: the blow would heal.
    mUser->SetBaseSpeed(0);
    mAbility->SetSpeedModifier(0);
    mAbility->GetEffectList()->ClearList();
    mTarget->SetProtection(50);
    mAbility->SetProtectionBypass(INT32_MIN);
    const std::vector<std::string> tLines = Lines(*Build(mUser, mTarget));
    ASSERT_FALSE(tLines.empty());
    EXPECT_EQ(tLines[0], "Dmg: 214748368");
}

TEST_F(InfoBoxTest, LinesMarksAndColours)
{
    // A heal on oneself: sure to hit, no damage.
    mAbility->SetDamageAmount(0, 0.0f);
    mAbility->SetSelfHealing(15);
    EXPECT_EQ(Lines(*Build(mUser, mUser)), (std::vector<std::string>{ "HealSelf: 15", "Acc: 100%" }));

    // Immune to the only damage type: no damage line, the mark "Imn".
    mAbility->SetSelfHealing(0);
    mAbility->SetDamageAmount(0, 1.0f);
    mTarget->SetResistance(0, 0.0f);
    BoxPtr tImmune = Build(mUser, mTarget);
    EXPECT_EQ(Lines(*tImmune), (std::vector<std::string>{ "Acc: 100%", "Crit: 0%", "Imn Slashing" }));
    EXPECT_EQ(tImmune->mFirstResistanceLine, 2);
    EXPECT_FLOAT_EQ(tImmune->mLineColours[2].r, 0.5f);
    EXPECT_FLOAT_EQ(tImmune->mLineColours[2].b, 1.0f);

    struct Mark
    {
        float mResistance;
        const char* mLine;
        float r, g, b;
    };
    const Mark cxMarks[] = {
        { 0.25f, "-- Slashing", 0.2f, 1.0f, 1.0f },
        { 0.75f, "- Slashing", 1.0f, 0.0f, 1.0f },
        { 1.25f, "+ Slashing", 1.0f, 0.0f, 0.5f },
        { 2.0f, "++ Slashing", 1.0f, 0.0f, 0.5f },
    };
    for (const Mark& m : cxMarks) {
        mTarget->SetResistance(0, m.mResistance);
        BoxPtr tBox = Build(mUser, mTarget);
        ASSERT_GT(tBox->mLineCount, 0);
        const int tLast = tBox->mLineCount - 1;
        EXPECT_STREQ(tBox->mLines[tLast], m.mLine);
        EXPECT_FLOAT_EQ(tBox->mLineColours[tLast].r, m.r) << m.mLine;
        EXPECT_FLOAT_EQ(tBox->mLineColours[tLast].g, m.g) << m.mLine;
        EXPECT_FLOAT_EQ(tBox->mLineColours[tLast].b, m.b) << m.mLine;
    }
    mTarget->SetResistance(0, 1.0f);

    // Damage over time, effects with signs, blind scaled by the target's resistance.
    mAbility->SetDamageAmount(0, 0.0f);
    mAbility->SetDamageAmount(8, 3.0f);
    mAbility->SetDamageAmount(11, 1.0f);
    mAbility->AddEffect(7, 0, -4, 2);
    mAbility->AddEffect(8, 0, 6, 3);
    mAbility->AddEffect(6, 0, 30, 1);
    mAbility->AddEffect(5, 0, 40, 2);
    mAbility->AddEffect(10, 1, 5, 2); // on the user: no line
    mTarget->SetResistance(9, 0.5f);
    EXPECT_EQ(Lines(*Build(mUser, mTarget)),
              (std::vector<std::string>{ "Acc: 100%", "Crit: 0%", "Bld: 10 (3 turns)", "Crrd: 2 (5 turns)", "-Spd: 4 / 1 Turn",
                                         "+6% Attack / 2 Turns", "Stun: 30", "Blind: 20 / 1 Turn", "- Blinding" }));
}

// A throw that never misses, as the sample's Smoke Bomb, is never rolled for: it shows
// a sure hit and no chance of a critical, however fast the target. An effect that reaches
// one more of the target's turns reads "1 Turn"; one that wears off before the target
// plays again says so.
TEST_F(InfoBoxTest, ANeverMissingThrowShowsNoCritAndOneTurnIsSingular)
{
    mTarget->SetBaseSpeed(4);
    mAbility->SetNeverMissFlag(true);
    mAbility->SetDamageAmount(0, 0.0f);
    mAbility->AddEffect(5, 0, 30, 2);
    mAbility->AddEffect(7, 0, -4, 1);
    EXPECT_EQ(Lines(*Build(mUser, mTarget)), (std::vector<std::string>{ "Acc: 100%", "Blind: 30 / 1 Turn", "-Spd: 4 / ends next turn" }));
}

TEST_F(InfoBoxTest, FortyEffectsStopAtThirtyTwoLines)
{
    for (int i = 0; i < 40; i++) mAbility->AddEffect(8, 0, i, 1);
    mTarget->SetResistance(0, 0.5f);
    BoxPtr tBox = Build(mUser, mTarget);
    EXPECT_EQ(tBox->mLineCount, 32);
    EXPECT_STREQ(tBox->mLines[31], "+28% Attack / ends next turn");
    // The resistance line has no room left.
    EXPECT_EQ(tBox->mFirstResistanceLine, 32);
}

TEST_F(InfoBoxTest, MissingPiecesGiveAnEmptyBoxAndPreviewsDrawNoNumbers)
{
    BoxPtr tNoFont(mAbility->ConstructInfoBox(683.0f, 400.0f, mUser, mTarget, 1, nullptr));
    ASSERT_NE(tNoFont, nullptr);
    EXPECT_EQ(tNoFont->mLineCount, 0);
    EXPECT_EQ(tNoFont->mFirstResistanceLine, -1);
    EXPECT_EQ(BoxPtr(mAbility->ConstructInfoBox(683.0f, 400.0f, nullptr, mTarget, 1, mFont))->mLineCount, 0);

    srand(77);
    const int tExpected = rand();
    srand(77);
    Build(mUser, mTarget);
    EXPECT_EQ(rand(), tExpected);
}

TEST_F(InfoBoxTest, BoxesStayOnTheCanvas)
{
    BoxPtr tLeft = Build(mUser, mTarget, 5.0f);
    BoxPtr tMiddle = Build(mUser, mTarget, 683.0f);
    BoxPtr tRight = Build(mUser, mTarget, 1362.0f);
    const float tWidth = tMiddle->mBox.GetWidth();
    EXPECT_GT(tWidth, 10.0f);
    EXPECT_FLOAT_EQ(tLeft->mBox.mLft, 0.0f);
    EXPECT_FLOAT_EQ(tLeft->mBox.GetWidth(), tWidth);
    EXPECT_FLOAT_EQ(tRight->mBox.mRgt, 1366.0f);
    EXPECT_FLOAT_EQ(tRight->mBox.GetWidth(), tWidth);
}

TEST_F(InfoBoxTest, OverlappingBoxesGoSideBySideForThreeAndStackForFour)
{
    for (int tCount : { 3, 4 }) {
        BirchLinkedList* rBoxes = UI()->GetTargetInfoBoxes();
        rBoxes->ClearList();
        for (int i = 0; i < tCount; i++) {
            ACInfoBox* nBox = static_cast<ACInfoBox*>(malloc(sizeof(ACInfoBox)));
            nBox->Initialize();
            nBox->mBox.Set(600.0f, 100.0f, 700.0f, 180.0f);
            rBoxes->AddElementAsTail("X", nBox);
        }
        UI()->LayOutTargetInfo();
        std::vector<TwoDimensionReal> tRects;
        for (BirchLinkedListEntry* rEntry = rBoxes->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            tRects.push_back(static_cast<ACInfoBox*>(rEntry->rData)->mBox);
        }
        if (tCount == 3) {
            // Each later box ends where the one before starts (touching counts).
            EXPECT_FLOAT_EQ(tRects[0].mLft, 600.0f);
            EXPECT_FLOAT_EQ(tRects[1].mLft, 500.0f);
            EXPECT_FLOAT_EQ(tRects[1].mRgt, 600.0f);
            EXPECT_FLOAT_EQ(tRects[2].mLft, 400.0f);
            EXPECT_FLOAT_EQ(tRects[2].mTop, 100.0f);
        } else {
            // Pair by pair the later box rises to end a quarter of its height below
            // the earlier one's top, which moves down to start there.
            const float cxTops[4] = { 120.0f, 60.0f, -20.0f, 100.0f };
            for (int i = 0; i < 4; i++) {
                EXPECT_FLOAT_EQ(tRects[i].mTop, cxTops[i]) << i;
                EXPECT_FLOAT_EQ(tRects[i].GetHeight(), 80.0f) << i;
                EXPECT_FLOAT_EQ(tRects[i].mLft, 600.0f) << i;
            }
        }
        rBoxes->ClearList();
    }
}

} // namespace
