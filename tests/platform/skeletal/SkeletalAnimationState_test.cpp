// Playing animations: curves between keys, looping, and mixing one animation out.
#include "SkeletalFixtures.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Checks playback in two layers: the curve function that turns a fraction between two keys into a
// blend amount, and the track state that advances time, loops or holds, and mixes. The Playing
// fixture builds a one-bone skeleton from JSON text, and its tests work in a fixed order: set an
// animation, update by seconds, apply to the skeleton, then read the bone. Key angles add to the
// bone's setup rotation of 10, which is why expected rotations carry that 10.
TEST(SkeletalAnimation, CurveSamples)
{
    // Fractions are clamped, so -1 gives 0 and 2 gives 1, and a stepped curve stays at 0 even at
    // 0.99. The four Bezier numbers are two handles, x before y, between fixed ends (0, 0) and (1,
    // 1).
    const struct
    {
        spCurve curve;
        float percent;
        float value;
    } cxCases[] = {
        {{spCurveKind::Linear}, 0.25f, 0.25f},
        {{spCurveKind::Linear}, -1.0f, 0.0f},
        {{spCurveKind::Linear}, 2.0f, 1.0f},
        {{spCurveKind::Stepped}, 0.99f, 0.0f},
        // Handles at thirds on x make x equal the curve parameter: y is then the cubic itself.
        {{spCurveKind::Bezier, 1.0f / 3.0f, 0.0f, 2.0f / 3.0f, 0.0f}, 0.5f, 0.125f},
        {{spCurveKind::Bezier, 1.0f / 3.0f, 1.0f / 3.0f, 2.0f / 3.0f, 2.0f / 3.0f}, 0.3f, 0.3f},
        {{spCurveKind::Bezier, 0.25f, 0.0f, 0.75f, 1.0f}, 0.5f, 0.5f},
        {{spCurveKind::Bezier, 1.0f, 0.0f, 1.0f, 0.0f}, 1.0f, 1.0f},
    };
    for (const auto& tCase : cxCases) {
        EXPECT_NEAR(spCurve_apply(tCase.curve, tCase.percent), tCase.value, 1e-4) << static_cast<int>(tCase.curve.kind) << " at " << tCase.percent;
    }
}

class Playing : public ::testing::Test
{
protected:
    // "Spin" turns the root from 0 to 90 over a second (the second half stepped
    // to 90 in "Hold"); "Still" keeps it at 40.
    void SetUp() override
    {
        mAtlas = skelfix::MakeAtlas(skelfix::Atlas());
        mData = skelfix::MakeData(mAtlas.get(), R"({"bones": [{"name": "root", "rotation": 10}],
            "animations": {
              "Spin": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}],
                                          "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 10, "y": -20}]}}},
              "Hold": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0, "curve": "stepped"}, {"time": 1, "angle": 90}]}}},
              "Still": {"bones": {"root": {"rotate": [{"time": 0, "angle": 40}]}}}}})");
        ASSERT_NE(mData, nullptr);
        mStateData = spAnimationStateData_create(mData.get());
        mState = spAnimationState_create(mStateData);
        mSkeleton = spSkeleton_create(mData.get());
    }
    void TearDown() override
    {
        // Runs before the smart pointers below let go, so the state and the skeleton are gone
        // before the skeleton data they were created from.
        spAnimationState_dispose(mState);
        spAnimationStateData_dispose(mStateData);
        spSkeleton_dispose(mSkeleton);
    }
    // Update moves the time and apply writes the pose, so both are needed before the bone is read.
    // The result is the bone's own rotation: a quarter second of "Spin" gives 10 + 22.5.
    float RootAfter(float pSeconds)
    {
        spAnimationState_update(mState, pSeconds);
        EXPECT_TRUE(spAnimationState_apply(mState, mSkeleton));
        return mSkeleton->bones[0].rotation;
    }

    // Members are destroyed in reverse order, so the skeleton data goes before the atlas it was
    // read with; keep the atlas first.
    std::unique_ptr<spAtlas, void (*)(spAtlas*)> mAtlas{nullptr, spAtlas_dispose};
    std::unique_ptr<spSkeletonData, void (*)(spSkeletonData*)> mData{nullptr, spSkeletonData_dispose};
    spAnimationStateData* mStateData = nullptr;
    spAnimationState* mState = nullptr;
    spSkeleton* mSkeleton = nullptr;
};

TEST_F(Playing, TimeLoopsOrHoldsAtTheEnd)
{
    const struct
    {
        const char* animation;
        bool loop;
        float seconds;
        float rotation;
    } cxCases[] = {
        {"Spin", true, 0.25f, 10 + 22.5f},
        {"Spin", true, 1.25f, 10 + 22.5f},
        {"Spin", true, 3.5f, 10 + 45.0f},
        {"Spin", false, 1.25f, 10 + 90.0f},
        {"Spin", false, 100.0f, 10 + 90.0f},
        {"Hold", true, 0.75f, 10},
        {"Hold", false, 1.0f, 10 + 90.0f},
    };
    for (const auto& tCase : cxCases) {
        // No mix is set in this test, so a new animation takes over at once from time 0 and one
        // case does not leak into the next.
        ASSERT_NE(spAnimationState_setAnimationByName(mState, 0, tCase.animation, tCase.loop), nullptr);
        // Steps of one tick, as the expressions advance.
        const int tTicks = static_cast<int>(tCase.seconds * 4.0f + 0.5f);
        // Runs one tick fewer than needed because RootAfter adds the last: 1.25 s is 5 ticks, 4
        // here and 1 there.
        for (int i = 0; i < tTicks - 1; i++) spAnimationState_update(mState, 0.25f);
        EXPECT_NEAR(RootAfter(0.25f), tCase.rotation, 1e-3) << tCase.animation << " " << tCase.seconds;
        if (std::string(tCase.animation) == "Spin") {
            // Both timelines share one clock: at 0.25 s the angle is 22.5, x is 22.5 / 9 = 2.5 and
            // y is -22.5 / 4.5 = -5.
            EXPECT_NEAR(mSkeleton->bones[0].x, (tCase.rotation - 10) / 9.0f, 1e-3);
            EXPECT_NEAR(mSkeleton->bones[0].y, -(tCase.rotation - 10) / 4.5f, 1e-3);
        }
    }
}

TEST_F(Playing, MixesThePreviousAnimationOut)
{
    // From "Still" (40) to "Spin" at its start (0), 0.2 s of mix: at 0.1 s halfway.
    ASSERT_TRUE(spAnimationStateData_setMixByName(mStateData, "Still", "Spin", 0.2f));
    // Differs from the pair's 0.2 s on purpose: if the default were used for "Still" to "Spin",
    // the halfway value below would not come out.
    ASSERT_TRUE(spAnimationStateData_setDefaultMix(mStateData, 0.5f));
    spAnimationState_setAnimationByName(mState, 0, "Still", true);
    EXPECT_NEAR(RootAfter(0.05f), 50.0f, 1e-4);
    spAnimationState_setAnimationByName(mState, 0, "Spin", true);
    // Spin has reached 9 degrees at 0.1 s: halfway between 50 and 19.
    EXPECT_NEAR(RootAfter(0.1f), 34.5f, 1e-3);
    // Once the mix time has passed only the current one counts.
    EXPECT_NEAR(RootAfter(0.1f), 10 + 18.0f, 1e-3);
    EXPECT_FALSE(mState->hasPrevious);

    // Back the other way has no pair of its own: the default 0.5 s.
    EXPECT_FLOAT_EQ(spAnimationStateData_getMix(mStateData, spSkeletonData_findAnimation(mData.get(), "Spin"),
                                                spSkeletonData_findAnimation(mData.get(), "Still")), 0.5f);
    spAnimationState_setAnimationByName(mState, 0, "Still", true);
    // The outgoing animation keeps running during the mix: "Spin" goes from 0.2 s to 0.3 s and
    // gives 10 + 27 = 37. The mix has done 0.1 / 0.5 = 0.2 of its way to 50, which makes 39.6.
    EXPECT_NEAR(RootAfter(0.1f), 37 + 0.2f * (50.0f - 37.0f), 1e-3);
}

TEST_F(Playing, RefusesWhatItCannotPlay)
{
    EXPECT_FALSE(spAnimationState_apply(mState, mSkeleton)); // nothing set yet
    EXPECT_EQ(spAnimationState_setAnimationByName(mState, 0, "Dance", true), nullptr);
    // Track 0 is the one used throughout; asking for track 1 is refused even with a known
    // animation.
    EXPECT_EQ(spAnimationState_setAnimationByName(mState, 1, "Spin", true), nullptr);
    EXPECT_FALSE(spAnimationStateData_setMixByName(mStateData, "Spin", "Dance", 0.2f));
    const float cxBadMixes[] = {-0.1f, NAN, INFINITY, 4000.0f};
    for (float tMix : cxBadMixes) {
        EXPECT_FALSE(spAnimationStateData_setMixByName(mStateData, "Spin", "Still", tMix)) << tMix;
        EXPECT_FALSE(spAnimationStateData_setDefaultMix(mStateData, tMix)) << tMix;
    }
    // The refused values must leave the default at its initial 0, not half-applied.
    EXPECT_FLOAT_EQ(mStateData->defaultMix, 0.0f);
    ASSERT_NE(spAnimationState_setAnimationByName(mState, 0, "Spin", true), nullptr);
    spAnimationState_update(mState, 0.5f);
    // A negative step would run time backwards, and NaN or infinity would spoil the track time for
    // good, so these updates must leave it at 0.5.
    const float cxBadSteps[] = {-1.0f, NAN, INFINITY};
    for (float tStep : cxBadSteps) spAnimationState_update(mState, tStep);
    EXPECT_FLOAT_EQ(mState->current.trackTime, 0.5f);
}

} // namespace
