// The combat screen's animation queue: where numbers and texts appear, numbers
// spread on one spot, staggered texts and animations, and held health tickers.
#include "adventure/combat/AdventureCombatAnimation.h"
#include "adventure/combat/CombatDisplayPack.h"
#include "adventure/combat/HPTickerPack.h"
#include "adventure/combat/CombatFixtures.h"
#include "core/base/BirchLinkedList.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Spawns numbers, texts, animations and health tickers through the combat UI and steps its two
// update calls by hand to see when things start and where they stand. Numbers wait in the pending
// list until HandleAnimationUpdate moves them to the running list, while texts and animations go
// there at once with a negative timer that counts up to their start. Tickers advance in
// HandleTickerUpdate and hold for the numbers, so the order of the two update calls is part of
// what is checked.
class CombatQueueTest : public ktest::CombatTest
{
protected:
    // Walks the list from its head, so the positions come out in the order the numbers were
    // spawned.
    std::vector<float> RunningX() const
    {
        std::vector<float> tResult;
        for (BirchLinkedListEntry* rEntry = UI()->GetRunningAnimations()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            tResult.push_back(static_cast<AdventureCombatAnimation*>(rEntry->rData)->GetXPosition());
        }
        return tResult;
    }
    static HPTickerPack* Ticker(AdventureCombatEntity* pEntity, int pAmount)
    {
        // The pack comes from malloc, so it has to be released with free and not delete.
        HPTickerPack* nPack = static_cast<HPTickerPack*>(malloc(sizeof(HPTickerPack)));
        *nPack = HPTickerPack{pEntity, pAmount, 0};
        return nPack;
    }
};

// An enemy is placed from its field record, 65 above mCurrentY (300 gives 235). A party member is
// found through the acting slot or by its index in the target list; anyone else gets -1000, -1000,
// off the canvas.
TEST_F(CombatQueueTest, SpawnPositions)
{
    AdventureCombatEntity* rEnemy = AddEnemy("Wasp");
    CombatDisplayPack* rRecord = static_cast<CombatDisplayPack*>(UI()->GetEnemyFieldRecords()->GetHead());
    rRecord->mCurrentX = 900.0f;
    rRecord->mCurrentY = 300.0f;
    AdventureCombatEntity* rMember = AddMember("Zev", 2);
    std::unique_ptr<AdventureCombatEntity> tStranger(MakeFighter("Stranger", 10));

    float tX = 0.0f;
    float tY = 0.0f;
    UI()->ResolveSpawnPosition(rEnemy, tX, tY);
    EXPECT_FLOAT_EQ(tX, 900.0f);
    EXPECT_FLOAT_EQ(tY, 235.0f);

    UI()->SetActingPartySlot(2);
    UI()->ResolveSpawnPosition(rMember, tX, tY);
    EXPECT_FLOAT_EQ(tX, 478.1f);
    EXPECT_FLOAT_EQ(tY, 319.0f);

    // Among the targets of the action under way, counted from the first target.
    UI()->GetPartyTargetList()->AddElementAsTail("X", new CombatDisplayPack{0, 0, 0, 0, 0, tStranger.get(), nullptr}, [](void* p) {
        delete static_cast<CombatDisplayPack*>(p);
    });
    // Second in the list, so index 1: one step of 65 to the left of 478.1.
    UI()->GetPartyTargetList()->AddElementAsTail("X", new CombatDisplayPack{0, 0, 0, 0, 0, rMember, nullptr}, [](void* p) {
        delete static_cast<CombatDisplayPack*>(p);
    });
    UI()->ResolveSpawnPosition(rMember, tX, tY);
    EXPECT_FLOAT_EQ(tX, 478.1f - 65.0f);
    EXPECT_FLOAT_EQ(tY, 319.0f);
    // Empties the list so the next lookups can't find the member among the targets.
    UI()->GetPartyTargetList()->ClearList();

    UI()->SetActingPartySlot(0);
    UI()->ResolveSpawnPosition(rMember, tX, tY);
    EXPECT_FLOAT_EQ(tX, -1000.0f);
    EXPECT_FLOAT_EQ(tY, -1000.0f);
    UI()->ResolveSpawnPosition(tStranger.get(), tX, tY);
    EXPECT_FLOAT_EQ(tX, -1000.0f);

    // Nothing is queued for a missing target.
    UI()->SpawnDamageNumbers(nullptr, 5, 0, nullptr);
    UI()->SpawnCombatText(nullptr, 0, 0, 0, "Dodged!", nullptr, false);
    EXPECT_EQ(UI()->GetPendingDamageNumbers()->GetListSize(), 0);
    EXPECT_EQ(UI()->GetRunningAnimations()->GetListSize(), 0);
}

// Numbers spawned on one target before the same update are spread as a group around its x of 1466.
// Two stand 75 apart, 37.5 to either side; four add a second pair at 112.5.
TEST_F(CombatQueueTest, NumbersOnOneSpotSpread)
{
    struct Case
    {
        int mCount;
        std::vector<float> mOffsets;
    };
    const Case cxCases[] = {
        { 1, { 0.0f } },
        { 2, { 37.5f, -37.5f } },
        { 3, { 0.0f, 0.0f, 75.0f } },
        { 4, { 37.5f, -37.5f, 112.5f, -112.5f } },
    };
    AdventureCombatEntity* rEnemy = AddEnemy("Wasp");
    for (const Case& rCase : cxCases) {
        for (int i = 0; i < rCase.mCount; i++) UI()->SpawnDamageNumbers(rEnemy, 10 + i, 0, nullptr);
        UI()->HandleAnimationUpdate();
        EXPECT_EQ(UI()->GetPendingDamageNumbers()->GetListSize(), 0);
        const std::vector<float> tX = RunningX();
        // Fatal, because the loop below indexes mOffsets by the size of tX.
        ASSERT_EQ(tX.size(), rCase.mOffsets.size()) << rCase.mCount;
        for (size_t i = 0; i < tX.size(); i++) EXPECT_FLOAT_EQ(tX[i], 1466.0f + rCase.mOffsets[i]) << rCase.mCount << " " << i;
        // Numbers left running would keep the next case's numbers waiting in the pending list.
        UI()->GetRunningAnimations()->ClearList();
    }
}

TEST_F(CombatQueueTest, NumbersWaitForAnimationsAndStartApart)
{
    AdventureCombatEntity* rEnemy = AddEnemy("Wasp");
    AdventureCombatAnimation* nAnimation = new AdventureCombatAnimation();
    nAnimation->SetAnimationMode(1, 2);
    UI()->RegisterAnimation(nAnimation, rEnemy, nullptr);
    EXPECT_EQ(nAnimation->GetTimer(), -22);
    EXPECT_FLOAT_EQ(nAnimation->GetXPosition(), 1466.0f - 150.0f);
    EXPECT_FLOAT_EQ(nAnimation->GetYPosition(), 0.0f - 150.0f);
    EXPECT_EQ(UI()->GetTextDelay(), 15);

    UI()->SpawnDamageNumbers(rEnemy, 7, 0, nullptr);
    UI()->SpawnDamageNumbers(rEnemy, -4, 0, nullptr);
    // The animation runs 22 + 2 + 15 ticks; the numbers wait all that time.
    int tTicks = 0;
    // The bound of 100 ends the loop if the numbers stay pending; the tick check then fails.
    while (UI()->GetPendingDamageNumbers()->GetListSize() > 0 && tTicks < 100) {
        UI()->HandleAnimationUpdate();
        tTicks++;
    }
    EXPECT_EQ(tTicks, 39);
    ASSERT_EQ(UI()->GetRunningAnimations()->GetListSize(), 2);
    AdventureCombatAnimation* rFirst = static_cast<AdventureCombatAnimation*>(UI()->GetRunningAnimations()->GetElementBySlot(0));
    AdventureCombatAnimation* rSecond = static_cast<AdventureCombatAnimation*>(UI()->GetRunningAnimations()->GetElementBySlot(1));
    EXPECT_EQ(rFirst->GetNumber(), 7);
    // A negative amount is shown by its size and told apart by colour: -4 reads 4.
    EXPECT_EQ(rSecond->GetNumber(), 4);
    EXPECT_FLOAT_EQ(rSecond->GetColor().g, 0.8f);
    EXPECT_EQ(rSecond->GetTimer() - rFirst->GetTimer(), -3);
}

// A text starts at -22 less the shared delay and its own ticks, then adds 45 to the delay unless
// the last argument is true. Third gets -22 - 90 - 10 = -122 and leaves the delay at 90, so Fourth
// gets -112 and ends it at 135.
TEST_F(CombatQueueTest, TextsStaggerUnlessAskedNotTo)
{
    AdventureCombatEntity* rEnemy = AddEnemy("Wasp");
    UI()->SpawnCombatText(rEnemy, 0.0f, 0.0f, 0, "First", nullptr, false);
    UI()->SpawnCombatText(rEnemy, 5.0f, -30.0f, 0, "Second", "Null", false);
    UI()->SpawnCombatText(rEnemy, 0.0f, 0.0f, 10, "Third", nullptr, true);
    UI()->SpawnCombatText(rEnemy, 0.0f, 0.0f, 0, "Fourth", nullptr, false);
    BirchLinkedList* rRunning = UI()->GetRunningAnimations();
    ASSERT_EQ(rRunning->GetListSize(), 4);
    const int cxTimers[] = { -22, -67, -122, -112 };
    for (int i = 0; i < 4; i++) {
        const AdventureCombatAnimation* rText = static_cast<AdventureCombatAnimation*>(rRunning->GetElementBySlot(i));
        EXPECT_EQ(rText->GetTimer(), cxTimers[i]) << i;
        EXPECT_EQ(rText->GetMode(), 3);
    }
    const AdventureCombatAnimation* rSecond = static_cast<AdventureCombatAnimation*>(rRunning->GetElementBySlot(1));
    EXPECT_STREQ(rSecond->GetText(), "Second");
    EXPECT_FLOAT_EQ(rSecond->GetXPosition(), 1471.0f);
    EXPECT_FLOAT_EQ(rSecond->GetYPosition(), -95.0f);
    EXPECT_EQ(UI()->GetTextDelay(), 135);
    UI()->ResetTextDelay();
    EXPECT_EQ(UI()->GetTextDelay(), 0);
}

TEST_F(CombatQueueTest, TickersSlideAfterTheNumbersPlayed)
{
    AdventureCombatEntity* rEnemy = AddEnemy("Wasp", 100);
    rEnemy->SetHealth(70);
    // Health is already 70 here; the pack holds the -30 still to be shown, so the display reads 70
    // + 30 = 100.
    UI()->RegisterTickerPack(Ticker(rEnemy, -30));
    UI()->SpawnDamageNumbers(rEnemy, 30, 0, nullptr);
    EXPECT_EQ(UI()->ComputeDisplayHP(rEnemy), 100);
    EXPECT_EQ(UI()->ComputeDisplayHP(nullptr), 0);

    // While the number waits, the ticker holds.
    UI()->HandleTickerUpdate();
    EXPECT_EQ(UI()->ComputeDisplayHP(rEnemy), 100);
    // The number starts at timer 0 and holds the ticker until it has begun.
    UI()->HandleAnimationUpdate();
    ASSERT_EQ(UI()->GetPendingDamageNumbers()->GetListSize(), 0);
    UI()->HandleTickerUpdate();
    EXPECT_EQ(UI()->ComputeDisplayHP(rEnemy), 100);
    // Moves the number past timer 0, which releases the ticker for the updates below.
    UI()->HandleAnimationUpdate();
    // The 30 points go in 15 updates of 2; the fifteenth, after the loop, reaches 70 and takes the
    // ticker off the list.
    const int cxShown[] = { 98, 96, 94, 92, 90, 88, 86, 84, 82, 80, 78, 76, 74, 72 };
    for (const int tShown : cxShown) {
        UI()->HandleTickerUpdate();
        EXPECT_EQ(UI()->ComputeDisplayHP(rEnemy), tShown);
    }
    UI()->HandleTickerUpdate();
    EXPECT_EQ(UI()->ComputeDisplayHP(rEnemy), 70);
    EXPECT_EQ(UI()->GetHPTickers()->GetListSize(), 0);
}

} // namespace
