// The automap world: connections, exploring, flags, tile layers and doors, entity
// indicators, the grid "Finalize World" builds and the fade-border shapes.
#include "../level/TextLevelFixture.h"
#include "textadv/map/AutomapPack.h"

#include <gtest/gtest.h>

namespace ktest {
namespace {

// Drives the level's automap directly and reads the results back from the room objects. Rooms go
// into a list as they are registered and can be found by name at once, but neighbour lookups need
// the grid that FinalizeWorld builds. Shape tests therefore add rooms, finalize, and then call
// RecomputeFadeVisibility. UpdateRoomTimers and UpdateMapAnimations stand in for ticks, so timers
// move only when a test calls them.
class TextLevelAutomapTest : public TextLevelTest
{
protected:
    AutomapPack* Room(const char* pName) const
    {
        return static_cast<AutomapPack*>(mLevel->GetAutomapRooms()->GetElementByName(pName));
    }
    // Marks the room explored whatever pVisible says, so visibility is the one thing that differs
    // between neighbours in the shape tests. The two setters find the room by position, which is
    // why registration comes first.
    AutomapPack* AddRoom(const char* pName, float pX, float pY, bool pVisible = true)
    {
        AutomapPack* rRoom = mLevel->RegisterAutomapRoom(pName, pX, pY, 0.0f);
        mLevel->SetRoomExplored(pX, pY, 0.0f, true);
        mLevel->SetRoomVisible(pX, pY, 0.0f, pVisible);
        return rRoom;
    }
    // Room pointers taken from the previous level must be fetched again after this call.
    void FreshLevel()
    {
        mLevel = new TextLevel();
        mMaps->ReceiveLevel(mLevel);
    }
};

TEST_F(TextLevelAutomapTest, ConnectionsSetDirectionBitsOnce)
{
    // A stands at (2, 2) with y growing downwards, so (3, 1) is up and to the right. The low four
    // bits are N 1, E 2, S 4, W 8 and the next four NW 0x10, NE 0x20, SE 0x40, SW 0x80. Each end
    // gets the bit pointing at the other: for B at (3, 1), A gets 0x20 and B gets 0x80. Two rooms
    // on one spot get no bits.
    struct Case { float mBX, mBY; uint16_t mA, mB; };
    const Case cxCases[] = {
        {3, 1, 0x20, 0x80}, {3, 3, 0x40, 0x10}, {3, 2, 2, 8}, {1, 3, 0x80, 0x20},
        {1, 1, 0x10, 0x40}, {1, 2, 8, 2}, {2, 3, 4, 1}, {2, 1, 1, 4}, {2, 2, 0, 0},
    };
    for (const Case& tCase : cxCases) {
        SCOPED_TRACE(std::to_string(tCase.mBX) + " " + std::to_string(tCase.mBY));
        FreshLevel();
        AutomapPack* rA = mLevel->RegisterAutomapRoom("A", 2, 2, 0);
        AutomapPack* rB = mLevel->RegisterAutomapRoom("B", tCase.mBX, tCase.mBY, 0);
        mLevel->RegisterRoomConnection("A", "B");
        // A repeat, the reversed pair, an unknown name and a null name must all leave the masks
        // and the list as the first call made them.
        mLevel->RegisterRoomConnection("A", "B");
        mLevel->RegisterRoomConnection("B", "A");
        mLevel->RegisterRoomConnection("A", "Nowhere");
        mLevel->RegisterRoomConnection(nullptr, "A");
        EXPECT_EQ(rA->mExitMask, tCase.mA);
        EXPECT_EQ(rB->mExitMask, tCase.mB);
        // One link is recorded even in the case where both rooms share a position and no direction
        // bit is set.
        ASSERT_EQ(mLevel->GetAutomapConnections()->GetListSize(), 1);
        const AutomapPack* rLink = static_cast<const AutomapPack*>(mLevel->GetAutomapConnections()->GetHead());
        EXPECT_EQ(rLink->rRoomA, rA);
        EXPECT_EQ(rLink->rRoomB, rB);
        // The link keeps the order of the first call, so its end is B's position although "B", "A"
        // was asked for later.
        EXPECT_EQ(rLink->mEndX, tCase.mBX);
        EXPECT_EQ(rLink->mEndY, tCase.mBY);
    }
}

TEST_F(TextLevelAutomapTest, ExploringResetsTheFadeOnlyOnTheChange)
{
    AutomapPack* rRoom = mLevel->RegisterAutomapRoom("R", 1, 1, 0);
    // Fills the fade fields with values a reset does not produce, so the checks can tell whether
    // SetRoomExplored wrote to them.
    auto Scramble = [&] {
        rRoom->mRevealTimer = 9;
        rRoom->mShape = 5;
        rRoom->mShapeTimer = 3;
        rRoom->mPrevShapeTimer = 7;
        rRoom->mCornerMask = 2;
    };
    Scramble();
    mLevel->SetRoomExplored(1, 1, 0, true);
    EXPECT_EQ(rRoom->mRevealTimer, 0);
    EXPECT_EQ(rRoom->mShape, 0);
    // 15 is also where the reveal timer stops counting, while a shape change restarts this timer
    // at 0.
    EXPECT_EQ(rRoom->mShapeTimer, 15);
    EXPECT_EQ(rRoom->mPrevShapeTimer, 0);
    EXPECT_EQ(rRoom->mCornerMask, 0);
    Scramble();
    // The room is already explored, so the call must leave the running reveal at 9.
    mLevel->SetRoomExplored(1, 1, 0, true);
    EXPECT_EQ(rRoom->mRevealTimer, 9);
    // Clearing the flag arms the reset again: the next true call is a change and takes the timer
    // from 9 to 0.
    mLevel->SetRoomExplored(1, 1, 0, false);
    EXPECT_FALSE(rRoom->mIsExplored);
    mLevel->SetRoomExplored(1, 1, 0, true);
    EXPECT_EQ(rRoom->mRevealTimer, 0);

    // Twenty ticks overrun the limit on purpose: the reveal timer stops at 15, and the previous
    // shape's timer stays at 0 without going negative.
    for (int i = 0; i < 20; i++) mLevel->UpdateRoomTimers();
    EXPECT_EQ(rRoom->mRevealTimer, 15);
    EXPECT_EQ(rRoom->mPrevShapeTimer, 0);
}

TEST_F(TextLevelAutomapTest, FlagsTileLayersAndDoors)
{
    AutomapPack* rRoom = mLevel->RegisterAutomapRoom("R", 1, 1, 0);
    AutomapPack* rSouth = mLevel->RegisterAutomapRoom("S", 1, 2, 0);
    AutomapPack* rEast = mLevel->RegisterAutomapRoom("E", 2, 1, 0);
    mLevel->SetRoomFlags(1, 1, 0, true, false, true, false);
    // SetRoomFlags only adds: a true argument sets its flag and a false one leaves it alone.
    // Taking flags away needs ClearRoomFlags.
    mLevel->SetRoomFlags(1, 1, 0, false, false, false, false);
    EXPECT_TRUE(rRoom->mRoomFlags[0] && !rRoom->mRoomFlags[1] && rRoom->mRoomFlags[2] && !rRoom->mRoomFlags[3]);
    mLevel->ClearRoomFlags(1, 1, 0);
    EXPECT_FALSE(rRoom->mRoomFlags[0] || rRoom->mRoomFlags[2]);

    // A room holds 32 layers and drops the rest, so the last slot keeps column 31 from the 32nd
    // call. Layers 0 and 1 get kinds 4 and 7, which the door calls below look for.
    for (int i = 0; i < 40; i++) mLevel->AddRoomTilemapLayer(1, 1, 0, i, 1, i == 0 ? 4 : i == 1 ? 7 : 0, 2);
    EXPECT_EQ(rRoom->mTileLayerCount, 32);
    EXPECT_EQ(rRoom->mTileLayers[31].mColumn, 31);
    EXPECT_EQ(rRoom->mTileLayers[0].mFlipFlags, 2);

    // The first flag picks the door and the second its state. True, true turns kind 4 into 5;
    // false, false turns kind 7 into 6.
    mLevel->SetDoorState(1, 1, 0, true, true);
    EXPECT_EQ(rRoom->mTileLayers[0].mKind, 5);
    mLevel->SetDoorState(1, 1, 0, false, false);
    EXPECT_EQ(rRoom->mTileLayers[1].mKind, 6);
    mLevel->SetDoorIndicator(1, 1, 0, true, 3, 4);
    mLevel->SetDoorIndicator(1, 1, 0, false, 5, 6);
    // The south room has no tile layers, so the indicator is not taken and its column stays at -1.
    mLevel->SetDoorIndicator(1, 2, 0, true, 7, 7);
    EXPECT_EQ(rRoom->mSouthIndicatorColumn, 3);
    EXPECT_EQ(rRoom->mEastIndicatorRow, 6);
    EXPECT_EQ(rSouth->mSouthIndicatorColumn, -1);

    EXPECT_EQ(mLevel->GetAutomapCell(1, 1, 0), nullptr);
    mLevel->FinalizeWorld();
    EXPECT_EQ(mLevel->GetAutomapCell(1, 1, 0), rRoom);
    // A spot without a room, a floor without rooms and a coordinate far outside the grid all
    // answer null.
    EXPECT_EQ(mLevel->GetAutomapCell(0, 0, 0), nullptr);
    EXPECT_EQ(mLevel->GetAutomapCell(1, 1, 1), nullptr);
    EXPECT_EQ(mLevel->GetAutomapCell(-100, 1, 0), nullptr);
    // Each door is marked from both sides: the room has S 4 and E 2, the room below gets N 1 and
    // the room to the right W 8.
    EXPECT_EQ(rRoom->mDoorEdges, 4 | 2);
    EXPECT_EQ(rSouth->mDoorEdges, 1);
    EXPECT_EQ(rEast->mDoorEdges, 8);
}

// Visible neighbours N 1, E 2, S 4, W 8 against the shape they give.
TEST_F(TextLevelAutomapTest, NeighbourSetsGiveShapes)
{
    // Indexed by the neighbour mask. Mask 9, for example, is north and west, and gives shape 7.
    const int cxShapes[16] = {16, 13, 14, 8, 11, 9, 5, 4, 12, 7, 10, 3, 6, 2, 1, 0};
    for (int tMask = 0; tMask < 16; tMask++) {
        SCOPED_TRACE(tMask);
        FreshLevel();
        AutomapPack* rCentre = AddRoom("C", 5, 5);
        // A hidden neighbour is still registered and explored, yet counts as empty for the
        // centre's shape. Any nonzero mask result converts to true.
        AddRoom("N", 5, 4, tMask & 1);
        AddRoom("E", 6, 5, tMask & 2);
        AddRoom("S", 5, 6, tMask & 4);
        AddRoom("W", 4, 5, tMask & 8);
        mLevel->FinalizeWorld();
        mLevel->RecomputeFadeVisibility();
        EXPECT_EQ(rCentre->mShape, cxShapes[tMask]);
        // The north room touches only the centre, which is south of it, so when visible it has
        // mask 4 and shape 11 whatever the other rooms do. A room that is not visible gets 17.
        if (tMask & 1) { EXPECT_EQ(Room("N")->mShape, 11); } else { EXPECT_EQ(Room("N")->mShape, 17); }
    }
}

TEST_F(TextLevelAutomapTest, InnerCornersAndCrossFades)
{
    AutomapPack* rCentre = AddRoom("C", 1, 1);
    AddRoom("N", 1, 0);
    AddRoom("W", 0, 1);
    AutomapPack* rCorner = AddRoom("NW", 0, 0, false);
    // Before "Finalize World" there is no grid: every neighbour reads as empty.
    mLevel->RecomputeFadeVisibility();
    // Exploring left the room at shape 0 with a finished timer. The change to 16 stores 0 as the
    // previous shape and restarts the timer.
    EXPECT_EQ(rCentre->mShape, 16);
    EXPECT_EQ(rCentre->mShapeTimer, 0);
    EXPECT_EQ(rCentre->mPrevShape, 0);
    EXPECT_EQ(rCorner->mShape, 17);

    mLevel->FinalizeWorld();
    mLevel->RecomputeFadeVisibility();
    EXPECT_EQ(Room("N")->mShape, 11);
    EXPECT_EQ(Room("W")->mShape, 14);
    EXPECT_EQ(rCentre->mShape, 7);
    EXPECT_EQ(rCentre->mPrevShape, 16);
    // Bit 1 is the north-west corner: north and west are visible but the room between them is not.
    // The other corners lack a visible pair of sides, so they add no bit.
    EXPECT_EQ(rCentre->mCornerMask, 1);
    EXPECT_EQ(rCentre->mCornerTimer, 0);
    EXPECT_EQ(rCorner->mCornerMask, 0);

    mLevel->SetRoomVisible(0, 0, 0, true);
    mLevel->RecomputeFadeVisibility();
    // Once the corner room shows, the mask empties and the old one is kept for fading out.
    EXPECT_EQ(rCentre->mCornerMask, 0);
    EXPECT_EQ(rCentre->mPrevCornerMask, 1);
}

TEST_F(TextLevelAutomapTest, IndicatorsRegisterModifyAndLeave)
{
    AutomapPack* rRoom = mLevel->RegisterAutomapRoom("R", 1, 1, 0);
    mLevel->RegisterTilemapIndicator(1, 1, 0, "Rat", 2, 3, 1);
    // A name already present in the room is ignored, so the first values stay. A null name adds
    // nothing either.
    mLevel->RegisterTilemapIndicator(1, 1, 0, "Rat", 9, 9, 2);
    mLevel->RegisterTilemapIndicator(1, 1, 0, nullptr, 9, 9, 2);
    ASSERT_EQ(rRoom->mIndicators->GetListSize(), 1);
    AutomapPackTilemapLayer* rRat = static_cast<AutomapPackTilemapLayer*>(rRoom->mIndicators->GetHead());
    EXPECT_EQ(rRat->mColumn, 2);
    EXPECT_EQ(rRat->mIndicatorKind, 1);
    EXPECT_EQ(rRat->mIsNew, 1);
    EXPECT_TRUE(mLevel->IsIndicatorLayoutDirty());

    // Changes are made in place: the pointer fetched above must see the new values.
    mLevel->ModifyTilemapIndicator(1, 1, 0, "Rat", 4, 1, -1);
    EXPECT_EQ(rRat->mColumn, 4);
    EXPECT_EQ(rRat->mIndicatorKind, -1);
    EXPECT_FLOAT_EQ(rRat->mTexLft, 4.0f);
    EXPECT_FLOAT_EQ(rRat->mTexTop, 0.0f);

    mLevel->ModifyTilemapIndicatorHostility(1, 1, 0, "Rat", 6, 2);
    EXPECT_TRUE(rRat->mIsHostile);
    EXPECT_EQ(rRat->mHostileColumn, 6);
    // Column -1 ends hostility but leaves the texture position from column 6 as it was.
    mLevel->ModifyTilemapIndicatorHostility(1, 1, 0, "Rat", -1, 0);
    EXPECT_FALSE(rRat->mIsHostile);
    EXPECT_FLOAT_EQ(rRat->mHostileTexLft, 6.0f);

    mLevel->UnregisterTilemapIndicator(1, 1, 0, "Rat");
    EXPECT_EQ(rRoom->mIndicators->GetListSize(), 0);
    mLevel->RegisterTilemapIndicator(1, 1, 0, "A", 0, 0, 0);
    mLevel->UnregisterAllTilemapIndicators();
    EXPECT_EQ(rRoom->mIndicators->GetListSize(), 0);
}

TEST_F(TextLevelAutomapTest, MovesSlideTheMapOrGlideTheIndicator)
{
    ConstructSkin();
    AutomapPack* rFrom = AddRoom("From", 1, 1);
    AutomapPack* rTo = AddRoom("To", 3, 1);
    mLevel->RegisterTilemapIndicator(1, 1, 0, "Player", 0, 0, 0);
    mLevel->RegisterTilemapIndicator(1, 1, 0, "Friend", 0, 0, 1);
    mLevel->UpdateMapAnimations();
    const AutomapPackTilemapLayer* rFriend = static_cast<AutomapPackTilemapLayer*>(rFrom->mIndicators->GetElementByName("Friend"));
    ASSERT_NE(rFriend, nullptr);
    // New indicators arrive on the first tick, without a slide; beside another, kind 1 stands at (-22, -22).
    EXPECT_FLOAT_EQ(rFriend->mX, 64.0f - 22.0f);
    EXPECT_FLOAT_EQ(rFriend->mY, 64.0f - 22.0f);

    // Moving "Player" starts a 15-tick slide of the map. The offset is old minus new room
    // position, 1 - 3 = -2.
    mLevel->MoveTilemapIndicator(1, 1, 0, "Player", 3, 1, 0);
    EXPECT_EQ(mLevel->GetMapSlideTimer(), 0);
    EXPECT_EQ(mLevel->GetMapSlideDuration(), 15);
    EXPECT_FLOAT_EQ(mLevel->GetMapSlideOffsetX(), -2.0f);
    EXPECT_EQ(rTo->mIndicators->GetListSize(), 1);

    mLevel->MoveTilemapIndicator(1, 1, 0, "Friend", 3, 1, 0);
    EXPECT_EQ(rFrom->mIndicators->GetListSize(), 0);
    // One tick puts the friend strictly between 42 and 170; fourteen more complete the 15-tick
    // glide. It is the same object, moved from one room's list to the other's.
    mLevel->UpdateMapAnimations();
    EXPECT_GT(rFriend->mX, 64.0f - 22.0f);
    EXPECT_LT(rFriend->mX, 3 * 64.0f - 22.0f);
    for (int i = 0; i < 14; i++) mLevel->UpdateMapAnimations();
    EXPECT_FLOAT_EQ(rFriend->mX, 3 * 64.0f - 22.0f);
    EXPECT_FLOAT_EQ(rFriend->mY, 64.0f - 22.0f);

    // A move to no room frees the indicator; one onto a same-named indicator too.
    mLevel->RegisterTilemapIndicator(1, 1, 0, "Friend", 0, 0, 1);
    // "From" is empty by now, so the name is free there. "To" already holds "Player" and "Friend",
    // and its count stays 2.
    mLevel->MoveTilemapIndicator(1, 1, 0, "Friend", 3, 1, 0);
    EXPECT_EQ(rTo->mIndicators->GetListSize(), 2);
    mLevel->MoveTilemapIndicator(3, 1, 0, "Friend", 9, 9, 0);
    EXPECT_EQ(rTo->mIndicators->GetListSize(), 1);
}

TEST_F(TextLevelAutomapTest, ScriptKeysReachTheAutomap)
{
    // 0/0 is NaN in Lua and stands where the target floor belongs. A refused call raises no script
    // error, so the lines after it still run.
    ASSERT_TRUE(Run("TL_SetProperty(\"Register Room\", \"A\", 2, 2, 0)\n"
                    "TL_SetProperty(\"Register Room\", \"B\", 3, 1, 0)\n"
                    "TL_SetProperty(\"Register Connection\", \"A\", \"B\")\n"
                    "TL_SetProperty(\"Set Room Explored\", 2, 2, 0, true)\n"
                    "TL_SetProperty(\"Set Room Visible\", 2, 2, 0, true)\n"
                    "TL_SetProperty(\"Register Entity Indicator\", 2, 2, 0, \"P\", 1, 1, 0)\n"
                    "TL_SetProperty(\"Move Entity Indicator\", 2, 2, 0, \"P\", 3, 1, 0/0)\n"
                    "TL_SetProperty(\"Finalize World\")\n"
                    "TL_SetProperty(\"Reresolve Fades\")\n"
                    "TL_SetProperty(\"Set Rendering Z Level\", 2)\n"
                    "TL_SetProperty(\"Set Under Rendering Z Level\", 0, 1)\n"));
    EXPECT_EQ(mLevel->GetRenderingZ(), 2);
    EXPECT_EQ(mLevel->GetUnderRenderingLo(), 0);
    EXPECT_EQ(mLevel->GetUnderRenderingHi(), 1);
    ASSERT_TRUE(Run("TL_SetProperty(\"Set Under Rendering Z Level\", -1000, 4)"));
    // A low bound of -1000 overrides the high bound given with it, so the 4 is dropped.
    EXPECT_EQ(mLevel->GetUnderRenderingHi(), -1000);
    EXPECT_EQ(Room("A")->mExitMask, 0x20);
    EXPECT_TRUE(Room("A")->mIsExplored && Room("A")->mIsVisible);
    // B lies diagonally from A, which fills none of A's four sides, so A has the shape of a room
    // without neighbours.
    EXPECT_EQ(Room("A")->mShape, 16);
    // The move with a bad number was refused before anything moved.
    EXPECT_EQ(Room("A")->mIndicators->GetListSize(), 1);
}

} // namespace
} // namespace ktest
