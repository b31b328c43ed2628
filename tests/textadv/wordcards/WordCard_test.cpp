// A word card's values, clamps, slide, clickable area and nameplate width, without drawing.
#include "textadv/wordcards/WordCard.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(WordCard, DefaultsAndClamps)
{
    WordCard tCard;
    EXPECT_STREQ(tCard.GetDisplayString(), "Null");
    // A null word must leave the card with a readable string, so the placeholder is still
    // expected.
    tCard.SetDisplayedWord(nullptr);
    EXPECT_STREQ(tCard.GetDisplayString(), "Null");
    EXPECT_EQ(tCard.GetHighlightFlag(), -1);
    EXPECT_EQ(tCard.GetAssignedIndex(), -1);
    EXPECT_EQ(tCard.GetEffectSeverity(), 1);
    EXPECT_FALSE(tCard.IsMoving());

    struct Case
    {
        int mIn;
        int mKind;
        int mEffect;
        int mSeverity;
    };
    // One input goes to three setters with different rules. The kind stops at 0 and 3, so 7 gives
    // 3. An effect of 7 gives 2 instead, although 3 is accepted. Severity has a floor of 1 and
    // keeps 7 and 9 as they are.
    const Case cxCases[] = {
        { -1, 0, 0, 1 }, { 0, 0, 0, 1 }, { 2, 2, 2, 2 }, { 3, 3, 3, 3 }, { 7, 3, 2, 7 }, { 9, 3, 2, 9 },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mIn);
        tCard.SetCardType(rCase.mIn);
        tCard.SetEffectType(rCase.mIn);
        tCard.SetEffectSeverity(rCase.mIn);
        EXPECT_EQ(tCard.GetCardType(), rCase.mKind);
        EXPECT_EQ(tCard.GetEffectType(), rCase.mEffect);
        EXPECT_EQ(tCard.GetEffectSeverity(), rCase.mSeverity);
    }
    tCard.SetDisplayedWord("ember");
    EXPECT_STREQ(tCard.GetDisplayString(), "ember");
}

TEST(WordCard, SlideLastsByDistanceAndEndsOnTheTarget)
{
    struct Case
    {
        float mDistance;
        int mTicks;
    };
    // The counts fit five ticks plus one for every 25 pixels begun: 100 gives 5 + 4 = 9, and 101
    // already starts a fifth stretch, so 10.
    for (const Case& rCase : { Case{ 0.0f, 5 }, Case{ 100.0f, 9 }, Case{ 101.0f, 10 }, Case{ 25.0f, 6 } }) {
        SCOPED_TRACE(rCase.mDistance);
        WordCard tCard;
        tCard.ComputeDimensions();
        tCard.MoveToInstantly(200.0f, 300.0f);
        tCard.MoveToSlide(200.0f + rCase.mDistance, 300.0f);
        int tTicks = 0;
        // The cap of 100 makes a slide that never stops fail the tick count instead of hanging the
        // test.
        while (tCard.IsMoving() && tTicks < 100) {
            tCard.Update();
            tTicks++;
        }
        EXPECT_EQ(tTicks, rCase.mTicks);
        EXPECT_FLOAT_EQ(tCard.GetDimensions().mXCenter, 200.0f + rCase.mDistance);
        EXPECT_FLOAT_EQ(tCard.GetDimensions().mYCenter, 300.0f);
    }

    // The fifth of nine ticks places the card by the eased fraction of 4 / 9.
    WordCard tCard;
    tCard.ComputeDimensions();
    tCard.MoveToInstantly(0.0f, 0.0f);
    tCard.MoveToSlide(0.0f, 100.0f);
    for (int i = 0; i < 5; i++) tCard.Update();
    // Below the halfway point the ease is 2t², so 2 x (4 / 9)² = 32 / 81, or 39.506 of the 100
    // pixels.
    EXPECT_NEAR(tCard.GetDimensions().mYCenter, 39.506f, 1e-3f);
}

TEST(WordCard, ClickableAreaIsTheBoxGrownByFourteen)
{
    WordCard tCard;
    tCard.ComputeDimensions();
    tCard.MoveToInstantly(100.0f, 200.0f);
    const TwoDimensionReal tBox = tCard.GetDimensions();
    EXPECT_FLOAT_EQ(tBox.GetWidth(), 56.0f);
    EXPECT_FLOAT_EQ(tBox.GetHeight(), 85.0f);
    // The left edge is 100 - 28 = 72, so 58 still hits and 57 misses: the grown border itself
    // counts as inside.
    EXPECT_TRUE(tCard.IsPointWithin(tBox.mLft - 14.0f, 200.0f));
    EXPECT_FALSE(tCard.IsPointWithin(tBox.mLft - 15.0f, 200.0f));
    EXPECT_TRUE(tCard.IsPointWithin(100.0f, tBox.mBot + 14.0f));
    EXPECT_FALSE(tCard.IsPointWithin(100.0f, tBox.mBot + 15.0f));
}

TEST(WordCard, NameplateIsNeverNarrowerThanSixty)
{
    // The result is half of the larger of 60 and the given width: 20 is raised to 60, while 90
    // passes through and gives 45.
    EXPECT_FLOAT_EQ(WordCard::ComputeNameplateHalf(20.0f), 30.0f);
    EXPECT_FLOAT_EQ(WordCard::ComputeNameplateHalf(60.0f), 30.0f);
    EXPECT_FLOAT_EQ(WordCard::ComputeNameplateHalf(90.0f), 45.0f);
}

} // namespace
