// Floating notices: lifetime in the level's list, fades, rise and glides.
#include "adventure/field/ActorNotice.h"

#include "FieldFixture.h"

#include <gtest/gtest.h>

namespace {

using ktest::FieldTest;

// Steps notices by hand with Update and reads back their fade, rise and position, then lets a
// level's list do the stepping and watches when it drops them. Time is counted purely in updates,
// so each expected value depends on the exact number of calls made before it.
TEST(ActorNotice, AlphaAndRiseTable)
{
    ActorNotice tNotice;
    tNotice.SetTimerMax(180);
    const struct
    {
        int mTimer;
        // The values fit a quadratic ease over 15 ticks. At tick 5, 1 - (10/15)^2 = 0.5556; at
        // tick 172, with 8 left, 1 - (7/15)^2 = 0.7822, and the rise is -15 * (7/15)^2 = -3.267.
        float mAlpha, mRise;
    } tCases[] = { { 0, 0.0f, 0.0f },         { 5, 0.5556f, 0.0f },  { 15, 1.0f, 0.0f },
                   { 165, 1.0f, 0.0f },       { 172, 0.7822f, -3.267f }, { 179, 0.1289f, -13.067f } };
    // The count runs on from row to row with the same notice, so the rows must stay in ascending
    // order of mTimer.
    int tTimer = 0;
    for (const auto& rCase : tCases) {
        while (tTimer < rCase.mTimer) {
            tNotice.Update();
            tTimer++;
        }
        EXPECT_NEAR(tNotice.GetAlpha(), rCase.mAlpha, 1e-3f) << rCase.mTimer;
        EXPECT_NEAR(tNotice.GetRise(), rCase.mRise, 1e-3f) << rCase.mTimer;
    }
    // No font: nothing to measure, nothing drawn, and no GL needed to skip it.
    EXPECT_FLOAT_EQ(tNotice.GetWidth(), 0.0f);
    tNotice.Render();
}

TEST(ActorNotice, GlidesTable)
{
    const struct
    {
        int mLife, mGlide;
        float mX;
        int mUpdates;
    } tCases[] = {
        // At least 45 ticks left: arrives on the glide's last update.
        { 180, 30, 100.0f, 30 },
        // Fewer than 15 ticks left: never moves.
        { 14, 30, 0.0f, 10 },
        // A jump: placed at once, later updates keep it there.
        { 180, 0, 100.0f, 0 },
    };
    for (const auto& rCase : tCases) {
        ActorNotice tNotice;
        tNotice.SetTimerMax(rCase.mLife);
        tNotice.MoveTo(100.0f, 50.0f, rCase.mGlide);
        for (int i = 0; i < rCase.mUpdates; i++) tNotice.Update();
        EXPECT_FLOAT_EQ(tNotice.GetX(), rCase.mX) << rCase.mLife << "/" << rCase.mGlide;
        // The target is set even for the notice that never moves.
        EXPECT_FLOAT_EQ(tNotice.GetTargetX(), 100.0f);
    }
    ActorNotice tHalf;
    tHalf.SetTimerMax(180);
    tHalf.MoveTo(100.0f, 0.0f, 30);
    for (int i = 0; i < 15; i++) tHalf.Update();
    // Halfway through the time the eased glide has covered three quarters: 1 - 0.5^2 = 0.75.
    EXPECT_FLOAT_EQ(tHalf.GetX(), 75.0f);

    ActorNotice tJump;
    tJump.MoveTo(7.0f, 8.0f, 0);
    // A glide of 0 is kept as 1 of 1, a move that is already over.
    EXPECT_EQ(tJump.GetMoveTimer(), 1);
    EXPECT_EQ(tJump.GetMoveTimerMax(), 1);
}

TEST_F(FieldTest, NoticesLiveTheirLifetimeInTheLevel)
{
    ktest::GridLevel* tLevel = MakeLevel(4, 4);
    auto* tLong = new ActorNotice();
    tLong->SetTimerMax(180);
    auto* tShort = new ActorNotice();
    tShort->SetTimerMax(0);
    tLevel->RegisterNotice(tLong);
    tLevel->RegisterNotice(tShort);
    // A null notice is ignored, so the total stays 2.
    tLevel->RegisterNotice(nullptr);
    EXPECT_EQ(tLevel->GetNoticesTotal(), 2);
    tLevel->UpdateNotices();
    EXPECT_FALSE(tLevel->DoesNoticeExist(tShort)) << "a lifetime of 0 becomes 1";
    EXPECT_TRUE(tLevel->DoesNoticeExist(tLong));
    // One update came before and 178 run here, 179 in all; the next one is the 180th and ends the
    // notice.
    for (int i = 1; i < 179; i++) tLevel->UpdateNotices();
    EXPECT_TRUE(tLevel->DoesNoticeExist(tLong));
    tLevel->UpdateNotices();
    // By now the pointer is only compared with the list, not read through.
    EXPECT_FALSE(tLevel->DoesNoticeExist(tLong));
    EXPECT_EQ(tLevel->GetNoticesTotal(), 0);
    EXPECT_FALSE(tLevel->DoesNoticeExist(nullptr));
}

} // namespace
