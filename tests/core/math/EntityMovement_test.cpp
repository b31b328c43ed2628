/*
 * Runs MoveEntity against small made-up levels and compares the box it leaves behind with
 * worked-out edges, centres and remainders. A test first calls UseLevel, which hands the fixture's
 * own map manager a level built from a lambda, and MoveEntity then reaches that level through the
 * manager pointer in the shared Global object. The box carries its edges and fractional remainders
 * from one call to the next, so the order of moves within a test matters. Where a move cannot be
 * finished, the tests look at the false return and, in two cases, at the text on stderr.
 */
#include "core/math/EntityMovement.h"

#include "core/base/Global.h"
#include "core/math/ThreeDimensionReal.h"
#include "world/maps/MapManager.h"
#include "world/maps/RootLevel.h"

#include "support/StderrCapture.h"
#include "support/ValueGuard.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A level whose clip is any predicate over whole pixels.
class ShapeLevel : public RootLevel
{
public:
    explicit ShapeLevel(std::function<bool(int, int)> pBlocked) : mBlocked(std::move(pBlocked)) {}
    bool GetClipAt(float pX, float pY, float /*pZ*/) override
    {
        // The casts drop the fraction toward zero, so 19.9 asks about column 19 and -0.5 about
        // column 0. Depth is ignored, which makes the shape the same at any depth.
        return mBlocked(static_cast<int>(pX), static_cast<int>(pY));
    }

private:
    std::function<bool(int, int)> mBlocked;
};

ThreeDimensionReal Box(float pL, float pT, float pR, float pB)
{
    ThreeDimensionReal tBox{};
    tBox.mLft = pL; tBox.mTop = pT; tBox.mRgt = pR; tBox.mBot = pB;
    // The centres are set because ExpectEdges later compares them with the midpoints of the moved
    // edges.
    tBox.mXCenter = (pL + pR) / 2.0f;
    tBox.mYCenter = (pT + pB) / 2.0f;
    return tBox;
}

void ExpectEdges(const ThreeDimensionReal& pBox, float pL, float pT, float pR, float pB)
{
    EXPECT_EQ(pBox.mLft, pL);
    EXPECT_EQ(pBox.mTop, pT);
    EXPECT_EQ(pBox.mRgt, pR);
    EXPECT_EQ(pBox.mBot, pB);
    EXPECT_EQ(pBox.mXCenter, (pL + pR) / 2.0f);
    EXPECT_EQ(pBox.mYCenter, (pT + pB) / 2.0f);
}

class EntityMovement : public ::testing::Test
{
protected:
    // May be called again within a test to swap the level, as the slope test does. The level is
    // handed to the manager and the test keeps no pointer to it.
    void UseLevel(std::function<bool(int, int)> pBlocked) { mManager.ReceiveLevel(new ShapeLevel(std::move(pBlocked))); }

    MapManager mManager;
    // Declared after mManager, so it is built once the manager exists and destroyed before the
    // manager is.
    ktest::ValueGuard<MapManager*> mSlot{Global::Shared()->gMapManager, &mManager};
};

TEST_F(EntityMovement, RemaindersCarryBetweenCalls)
{
    UseLevel([](int, int) { return false; });
    // The fraction of the distance joins the stored remainder, and a full pixel is carried into
    // the steps. For 2.5 from 0.6 that is 2 steps and 0.6 + 0.5 = 1.1, giving 3 steps and about
    // 0.1 left. The expected remainders are spelled out as float sums because the comparison is
    // exact and a rounded literal could differ in the last bit.
    struct Case { float delta, fraction; float movedBy, fractionAfter; } const tCases[] = {
        {2.5f, 0.6f, 3.0f, (0.6f + (2.5f - 2.0f)) - 1.0f},
        {-0.4f, -0.7f, -1.0f, (-0.7f + -0.4f) + 1.0f},
        {0.3f, 0.3f, 0.0f, 0.3f + 0.3f},
        {-2.25f, 0.5f, -2.0f, 0.5f + (-2.25f + 2.0f)},
        {-2.25f, -0.9f, -3.0f, (-0.9f + (-2.25f + 2.0f)) + 1.0f},
        {1.0f, 0.0f, 1.0f, 0.0f},
    };
    for (const Case& c : tCases) {
        ThreeDimensionReal tBox = Box(10, 0, 14, 4);
        tBox.mXRemainder = c.fraction;
        tBox.mYRemainder = c.fraction;
        EXPECT_TRUE(MoveEntity(c.delta, c.delta, 0.0f, tBox));
        ExpectEdges(tBox, 10 + c.movedBy, 0 + c.movedBy, 14 + c.movedBy, 4 + c.movedBy);
        EXPECT_EQ(tBox.mXRemainder, c.fractionAfter) << c.delta << " from " << c.fraction;
        EXPECT_EQ(tBox.mYRemainder, c.fractionAfter) << c.delta << " from " << c.fraction;
    }

    // Carrying on its own: steps enter as the whole part of the distance.
    float tFraction = 0.6f;
    int tSteps = 2;
    ResolveRemainderOnce(2.5f, tFraction, tSteps);
    EXPECT_EQ(tSteps, 3);
    EXPECT_EQ(tFraction, (0.6f + 0.5f) - 1.0f);
}

TEST_F(EntityMovement, WallsStopHorizontalAndVerticalSteps)
{
    // A wall from column 20 and a floor from row 30.
    UseLevel([](int pX, int pY) { return pX >= 20 || pY >= 30; });
    ThreeDimensionReal tBox = Box(10, 10, 14, 20);
    // The right edge is exclusive: the box may end at 20 because its last column is then 19. It
    // covers 6 of the 10 pixels asked for.
    EXPECT_TRUE(MoveEntity(10.0f, 0.0f, 0.0f, tBox));
    ExpectEdges(tBox, 16, 10, 20, 20);

    // The axes stop independently. The three pixels to the left are free, while the fall ends
    // after 10 of 25 pixels with the bottom edge at 30.
    EXPECT_TRUE(MoveEntity(-3.0f, 25.0f, 0.0f, tBox));
    ExpectEdges(tBox, 13, 20, 17, 30);

    EXPECT_TRUE(MoveEntity(0.0f, -4.0f, 0.0f, tBox));
    ExpectEdges(tBox, 13, 16, 17, 26);
}

TEST_F(EntityMovement, StepsUpAndSinksOntoOnePixelSlopes)
{
    // Ground at row 10, one pixel higher from column 4 on.
    UseLevel([](int pX, int pY) { return pY >= (pX < 4 ? 10 : 9); });
    ThreeDimensionReal tBox = Box(0, 0, 4, 10);
    // Column 4 is solid at row 9, the box's last row, so the step to the right needs a lift of one
    // pixel.
    EXPECT_TRUE(MoveEntity(1.0f, 0.0f, 0.0f, tBox));
    ExpectEdges(tBox, 1, -1, 5, 9);

    // Ground at row 10, one pixel lower from column 5 on: the box walks off the
    // ledge and sinks onto it.
    UseLevel([](int pX, int pY) { return pY >= (pX < 5 ? 10 : 11); });
    tBox = Box(0, 0, 4, 10);
    // After four pixels the left column is 4, which still has ground at row 10 and holds the box
    // up. One pixel more takes it wholly onto the lower ground.
    EXPECT_TRUE(MoveEntity(4.0f, 0.0f, 0.0f, tBox));
    ExpectEdges(tBox, 4, 0, 8, 10);
    EXPECT_TRUE(MoveEntity(1.0f, 0.0f, 0.0f, tBox));
    ExpectEdges(tBox, 5, 1, 9, 11);

    // A two-pixel step is a wall.
    UseLevel([](int pX, int pY) { return pY >= (pX < 4 ? 10 : 8); });
    tBox = Box(0, 0, 4, 10);
    EXPECT_TRUE(MoveEntity(3.0f, 0.0f, 0.0f, tBox));
    ExpectEdges(tBox, 0, 0, 4, 10);

    // Under a ceiling that slopes down by one pixel, an airborne box steps down.
    UseLevel([](int pX, int pY) { return pY < (pX < 4 ? 0 : 1); });
    tBox = Box(0, 0, 4, 10);
    EXPECT_TRUE(MoveEntity(1.0f, 0.0f, 0.0f, tBox));
    ExpectEdges(tBox, 1, 1, 5, 11);
}

TEST_F(EntityMovement, UnconsumedDepthRunsOutThePasses)
{
    UseLevel([](int, int) { return false; });
    ThreeDimensionReal tBox = Box(0, 0, 4, 4);
    ktest::StderrCapture tCapture;
    // The third distance is depth. The x steps are still applied before the call gives up and
    // returns false.
    EXPECT_FALSE(MoveEntity(2.0f, 0.0f, 1.0f, tBox));
    EXPECT_NE(tCapture.Stop().find("Movement loop got caught"), std::string::npos);
    ExpectEdges(tBox, 2, 0, 6, 4);
}

TEST_F(EntityMovement, CorruptDistancesAndAMissingManagerAreHarmless)
{
    UseLevel([](int, int) { return false; });
    ThreeDimensionReal tBox = Box(0, 0, 4, 4);
    EXPECT_TRUE(MoveEntity(NAN, INFINITY, 0.0f, tBox));
    ExpectEdges(tBox, 0, 0, 4, 4);
    EXPECT_EQ(tBox.mXRemainder, 0.0f);
    EXPECT_EQ(tBox.mYRemainder, 0.0f);

    {
        ktest::StderrCapture tCapture;
        EXPECT_FALSE(MoveEntity(1.0e30f, 0.0f, 0.0f, tBox)) << "capped at the pass limit";
        EXPECT_NE(tCapture.Stop().find("Movement loop got caught"), std::string::npos);
    }
    ExpectEdges(tBox, 100, 0, 104, 4);

    // Hides the fixture's manager, so there is no level to ask and the box stays where the capped
    // move left it.
    ktest::ValueGuard<MapManager*> tNoManager(Global::Shared()->gMapManager, nullptr);
    ktest::StderrCapture tCapture;
    EXPECT_FALSE(MoveEntity(3.0f, 0.0f, 0.0f, tBox));
    tCapture.Stop();
    ExpectEdges(tBox, 100, 0, 104, 4);
}

} // namespace
