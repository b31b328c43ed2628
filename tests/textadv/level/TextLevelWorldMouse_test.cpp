// The world pane's pointer: the command a click on the map sends and the hover
// state, from pointer positions pushed through the control manager.
#include "TextLevelFixture.h"
#include "textadv/map/AutomapPack.h"

#include <gtest/gtest.h>
#include <cmath>

namespace ktest {
namespace {

// The tests lay out rooms on a tile grid around the player, put the pointer on a chosen spot with
// PointAt, and let one tick turn that position into a command and a hover state. The middle of a
// room gives a look or a step, and the strip along an edge with a door gives an openclose command.
// The skin is built in SetUp, before the first pointer position is sent.
class TextLevelWorldMouseTest : public TextLevelTest
{
protected:
    void SetUp() override
    {
        TextLevelTest::SetUp();
        ConstructSkin();
    }
    AutomapPack* AddRoom(const char* pName, float pX, float pY, int pDoors)
    {
        AutomapPack* rRoom = mLevel->RegisterAutomapRoom(pName, pX, pY, 0.0f);
        // The edges are bits: 1 is north, 2 east, 4 south and 8 west, so 15 puts a door on each
        // side.
        rRoom->mDoorEdges = pDoors;
        return rRoom;
    }
    // Points at (pInX, pInY), fractions of a tile, inside tile (pTileX, pTileY), and ticks.
    void PointAt(float pTileX, float pTileY, float pInX, float pInY)
    {
        // The centre of tile 0 lies at x 488, y 204.5. At a zoom of 1, the middle of tile 2 is at
        // x = 488 + 2 * 64 = 616.
        const float tCell = 64.0f * mLevel->GetCurrentZoom();
        const float tX = 2.0f + 486.0f + (pTileX + pInX - 0.5f) * tCell;
        const float tY = 3.0f + 201.5f + (pTileY + pInY - 0.5f) * tCell;
        MoveMouse(static_cast<int>(std::lround(tX)), static_cast<int>(std::lround(tY)));
        Tick();
    }
};

TEST_F(TextLevelWorldMouseTest, ClicksOnTheMapNameTheStepOrTheDoor)
{
    mLevel->SetPlayerWorldTile(2, 2, 0);
    AutomapPack* rHere = AddRoom("Here", 2, 2, 15);
    AddRoom("West", 1, 2, 2);
    AddRoom("East", 3, 2, 8);
    AddRoom("North", 2, 1, 4);
    AddRoom("South", 2, 3, 1);
    AutomapPack* rDiagonal = AddRoom("Diagonal", 3, 3, 15);

    struct Case { float mX, mY, mInX, mInY; const char* mCommand; const char* mRoom; int mEdge; };
    // The command names the direction seen from the player, while the hover edge belongs to the
    // room under the pointer: the east edge (2) of West sends "openclose w". The west edge of West
    // has no door, so the same strip there is a plain step.
    const Case cxCases[] = {
        {2, 2, 0.5f, 0.5f, "look", "Here", 0},
        {2, 2, 0.5f, 0.06f, "openclose n", "Here", 1},
        {2, 2, 0.95f, 0.5f, "openclose e", "Here", 2},
        {2, 2, 0.5f, 0.94f, "openclose s", "Here", 4},
        {2, 2, 0.05f, 0.5f, "openclose w", "Here", 8},
        {1, 2, 0.5f, 0.5f, "w", "West", 0},
        {1, 2, 0.95f, 0.5f, "openclose w", "West", 2},
        {1, 2, 0.05f, 0.5f, "w", "West", 0},
        {3, 2, 0.05f, 0.5f, "openclose e", "East", 8},
        {3, 2, 0.5f, 0.5f, "e", "East", 0},
        {2, 1, 0.5f, 0.94f, "openclose n", "North", 4},
        {2, 1, 0.5f, 0.5f, "n", "North", 0},
        {2, 3, 0.5f, 0.06f, "openclose s", "South", 1},
        {3, 3, 0.5f, 0.5f, "Null", nullptr, 0},
        {6, 5, 0.5f, 0.5f, "Null", nullptr, 0},
    };
    for (const Case& tCase : cxCases) {
        SCOPED_TRACE(std::string(tCase.mCommand) + " " + std::to_string(tCase.mX) + "," + std::to_string(tCase.mY));
        PointAt(tCase.mX, tCase.mY, tCase.mInX, tCase.mInY);
        EXPECT_STREQ(mLevel->GetWorldClickCommand(), tCase.mCommand);
        if (tCase.mRoom) {
            const AutomapPack* rRoom = static_cast<const AutomapPack*>(mLevel->GetAutomapRooms()->GetElementByName(tCase.mRoom));
            EXPECT_TRUE(rRoom->mIsHovered);
            EXPECT_EQ(rRoom->mHoverEdge, tCase.mEdge);
        }
    }
    // The diagonal room under the pointer kept its (unset) hover state; the others were cleared.
    EXPECT_FALSE(rDiagonal->mIsHovered);
    EXPECT_FALSE(rHere->mIsHovered);

    MoveMouse(1300, 700);
    Tick();
    EXPECT_STREQ(mLevel->GetWorldClickCommand(), "Null");

    // Another floor is not under the pointer.
    mLevel->SetRenderingZ(1);
    PointAt(2, 2, 0.5f, 0.5f);
    EXPECT_STREQ(mLevel->GetWorldClickCommand(), "Null");
}

TEST_F(TextLevelWorldMouseTest, TheHalfTileLeftOfZeroIsTileMinusOne)
{
    mLevel->SetPlayerWorldTile(0, 0, 0);
    AddRoom("Here", 0, 0, 0);
    AddRoom("West", -1, 0, 0);
    AddRoom("North", 0, -1, 0);
    // This point is at x = 488 - 64 = 424 at a zoom of 1. Going back, (424 - 488) / 64 + 0.5 =
    // -0.5, which must be rounded down to tile -1; cutting off the fraction would give 0, the
    // player's own tile.
    PointAt(-1, 0, 0.5f, 0.5f);
    EXPECT_STREQ(mLevel->GetWorldClickCommand(), "w");
    PointAt(0, -1, 0.5f, 0.5f);
    EXPECT_STREQ(mLevel->GetWorldClickCommand(), "n");
}

} // namespace
} // namespace ktest
