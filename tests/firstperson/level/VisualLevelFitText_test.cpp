// The largest scale of at most 1 at which a text fits a width, which the room-graph
// entities pane and the corrupter menu use to shrink names into their boxes.
#include "firstperson/level/VisualLevel.h"
#include "roomgraph/RoomGraphFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using ktest::RoomGraphTest;

TEST_F(RoomGraphTest, ResolveLargestScaleFitsTextIntoAWidth)
{
    // The fixture's font: 10 pixels a character, '.' 1 pixel.
    BirchFont* rFont = mLibrary->GetFont("Classic Level Small");
    ASSERT_NE(rFont, nullptr);
    const float cxNaN = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        const char* mLabel;
        BirchFont* mFont;
        float mWidth;
        const char* mText;
        float mScale;
    } tCases[] = {
        { "twice too wide", rFont, 50.0f, "ABCDEFGHIJ", 0.5f },
        { "fits", rFont, 50.0f, "ABCD", 1.0f },
        { "exactly the width", rFont, 40.0f, "ABCD", 1.0f },
        { "66 pixels for a long name", rFont, 66.0f, "Rusty Cleaver", 66.0f / 130.0f },
        { "no font", nullptr, 50.0f, "ABCDEFGHIJ", 1.0f },
        { "no text", rFont, 50.0f, nullptr, 1.0f },
        { "width below 1", rFont, 0.5f, "ABCDEFGHIJ", 1.0f },
        { "width not a number", rFont, cxNaN, "ABCDEFGHIJ", 1.0f },
        { "a text of 1 pixel", rFont, 1.0f, ".", 1.0f },
        { "empty text", rFont, 5.0f, "", 1.0f },
    };
    for (const auto& rCase : tCases)
        EXPECT_FLOAT_EQ(VisualLevel::ResolveLargestScale(rCase.mFont, rCase.mWidth, rCase.mText), rCase.mScale) << rCase.mLabel;
}

} // namespace
