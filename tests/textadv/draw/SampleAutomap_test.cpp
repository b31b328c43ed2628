// The sample text adventure's world pane, drawn through its own scripts: the tiled
// automap around the player's marker, the mist over it, the map following the
// player up the hill, a click on the map stepping there, and the player map that
// "map" opens and "Escape" closes, marking the rooms the player has seen and stood in.
#include "textadv/screens/SampleTextFixture.h"

#include "TextLevelDrawFixture.h"
#include "textadv/draw/TextLevelPlayerMapPack.h"
#include "textadv/map/AutomapPack.h"

#include <gtest/gtest.h>

namespace {

using ktest::RGB;

class SampleAutomap : public ktest::SampleTextTest
{
protected:
    ktest::ValueGuard<int> mMaxTexture{ BirchBitmap::xMaxTextureSize, 4096 };
    ktest::PieceReader mReader{ []() { TextLevel::Fetch()->Render(); } };

    // The sample's text adventure launched and its opening page passed with a key; null
    // when the level did not start.
    TextLevel* LaunchPastTheOpening()
    {
        if (!Run("LM_ExecuteScript('Data/TextAdventure/Launch.lua')")) return nullptr;
        TextLevel* rLevel = TextLevel::Fetch();
        if (!rLevel) return nullptr;
        Ticks(3);
        Key(SDL_SCANCODE_X);
        Ticks(2);
        return rLevel;
    }
};

TEST_F(SampleAutomap, TheTiledAutomapFollowsThePlayerUpTheHill)
{
    ASSERT_TRUE(Run("LM_ExecuteScript('Data/TextAdventure/Launch.lua')"));
    TextLevel* rLevel = TextLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    ASSERT_TRUE(rLevel->IsSkinComplete());
    EXPECT_FALSE(rLevel->IsBlankAutomap());
    EXPECT_EQ(rLevel->GetOverlays()->GetListSize(), 1);
    // The player map's sheet lies under every other layer.
    ASSERT_NE(rLevel->GetPlayerMapLayers()->GetHead(), nullptr);
    EXPECT_EQ(static_cast<TextLevelPlayerMapPack*>(rLevel->GetPlayerMapLayers()->GetHead())->mPriority, 1);
    EXPECT_FLOAT_EQ(rLevel->GetMapFocusY(), -1.0f);

    // Past the opening page; the overlays have faded in.
    Ticks(3);
    Key(SDL_SCANCODE_X);
    Ticks(25);
    EXPECT_EQ(rLevel->GetOverlayTimer(), 20);
    // The player's marker (yellow under the mist) on the pane centre; the meadow's floor beside it.
    const RGB cxMarker{ 250, 210, 60 };
    EXPECT_TRUE(mReader.Near(486, 201, cxMarker, 60));
    // The owl sits on the hill a cell above, at its middle.
    EXPECT_TRUE(mReader.Near(486, 138, { 150, 120, 90 }, 40));
    EXPECT_FALSE(mReader.Near(486, 201 - 64, cxMarker, 60));

    Type("n");
    EXPECT_FLOAT_EQ(rLevel->GetMapFocusY(), 0.0f);
    const AutomapPack* rHill = rLevel->GetFirstRoomAt(0, 0, 0);
    ASSERT_NE(rHill, nullptr);
    EXPECT_TRUE(rHill->mIsExplored);
    EXPECT_LT(rLevel->GetMapSlideTimer(), rLevel->GetMapSlideDuration());
    Ticks(15);
    mReader.Redraw();
    EXPECT_TRUE(mReader.Near(486, 201, cxMarker, 60));
    // The marker left the meadow, now a cell below the centre.
    EXPECT_FALSE(mReader.Near(486, 201 + 64, cxMarker, 60));
}

// Once the player stands on the hill beside the owl, the owl's mark moves to the
// hilltop's upper left and stays inside the hilltop's cell, clear of the player's mark.
TEST_F(SampleAutomap, TheOwlsMarkStaysInsideTheHilltopBesideThePlayer)
{
    ASSERT_TRUE(Run("LM_ExecuteScript('Data/TextAdventure/Launch.lua')"));
    TextLevel* rLevel = TextLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    Ticks(3);
    Key(SDL_SCANCODE_X);
    Ticks(25);
    Type("n");
    Ticks(20);
    mReader.Redraw();
    // The hilltop's cell is now the pane's centre cell, (454, 170) to (518, 234).
    const RGB cxOwl{ 150, 120, 90 };
    int tInside = 0, tOutside = 0;
    for (int x = 440; x < 532; x++) {
        for (int y = 150; y < 250; y++) {
            if (!mReader.Near(x, y, cxOwl, 30)) continue;
            const bool tIn = x >= 456 && x < 516 && y >= 172 && y < 232;
            (tIn ? tInside : tOutside)++;
        }
    }
    EXPECT_GT(tInside, 40);
    EXPECT_EQ(tOutside, 0);
    EXPECT_TRUE(mReader.Near(486, 201, { 250, 210, 60 }, 60)) << "the player's mark";
}

TEST_F(SampleAutomap, ClickingTheHillOnTheMapWalksUpIt)
{
    TextLevel* rLevel = LaunchPastTheOpening();
    ASSERT_NE(rLevel, nullptr);
    const AutomapPack* rMeadow = rLevel->GetFirstRoomAt(0, 1, 0);
    const AutomapPack* rHill = rLevel->GetFirstRoomAt(0, 0, 0);
    ASSERT_NE(rMeadow, nullptr);
    ASSERT_NE(rHill, nullptr);

    // The player's own room (the pane centre) looks; the hill a cell above is a step north.
    MouseTo(486, 201);
    Tick();
    EXPECT_STREQ(rLevel->GetWorldClickCommand(), "look");
    EXPECT_TRUE(rMeadow->mIsHovered);
    MouseTo(486, 137);
    Tick();
    EXPECT_STREQ(rLevel->GetWorldClickCommand(), "n");
    EXPECT_TRUE(rHill->mIsHovered);
    EXPECT_FALSE(rMeadow->mIsHovered);

    Click();
    Ticks(2);
    EXPECT_FLOAT_EQ(rLevel->GetMapFocusY(), 0.0f);
    ASSERT_TRUE(Run("gRoom = gzTextVar.sRoom"));
    EXPECT_EQ(LuaGlobal("gRoom"), "Hilltop");
    // From the hill, the meadow below is the step back south.
    Ticks(20);
    MouseTo(486, 265);
    Tick();
    EXPECT_STREQ(rLevel->GetWorldClickCommand(), "s");
}

TEST_F(SampleAutomap, MapOpensThePlayerMapAndEscapeClosesIt)
{
    TextLevel* rLevel = LaunchPastTheOpening();
    ASSERT_NE(rLevel, nullptr);
    Type("map");
    EXPECT_TRUE(rLevel->IsPlayerMapActive());
    Ticks(30);
    // The parchment of the ground layer over the panes, the shed drawn on it by the layer above.
    EXPECT_TRUE(mReader.Near(300, 120, { 236, 222, 186 }, 6));
    EXPECT_TRUE(mReader.Near(740, 400, { 170, 120, 80 }, 6));
    Key(SDL_SCANCODE_ESCAPE);
    Tick();
    EXPECT_FALSE(rLevel->IsPlayerMapActive());
    Ticks(31);
    mReader.Redraw();
    EXPECT_FALSE(mReader.Near(300, 120, { 236, 222, 186 }, 6));
}

// Open, the player map hides the panes it stands over: nothing of the log, the
// command list or the frame, cut at the sheet's edges, shows beside the sheet, whose
// surround is one colour over the whole rest of the screen.
TEST_F(SampleAutomap, ThePlayerMapHidesThePanesBesideItsSheet)
{
    TextLevel* rLevel = LaunchPastTheOpening();
    ASSERT_NE(rLevel, nullptr);
    Type("map");
    ASSERT_TRUE(rLevel->IsPlayerMapActive());
    Ticks(30);
    // The sheet of the ground layer: (283, 104), 800 x 560.
    const auto tOnSheet = [](int x, int y) { return x >= 283 && x < 1083 && y >= 104 && y < 664; };
    const RGB tSurround = mReader.At(2, 2);
    int tOther = 0;
    for (int y = 0; y < 768; y += 3) {
        for (int x = 0; x < 1366; x += 3) {
            if (tOnSheet(x, y) || mReader.Near(x, y, tSurround, 2)) continue;
            if (tOther++ == 0) ADD_FAILURE() << "beside the sheet " << mReader.Near(x, y, tSurround, 2).message();
        }
    }
    EXPECT_EQ(tOther, 0) << "points beside the sheet show what lies under the map";
}

// The letters of a label as drawn: runs of columns in the box that hold the ink.
int LettersIn(ktest::PieceReader& rReader, int pLft, int pTop, int pWidth, int pHeight, const RGB& pInk)
{
    int tLetters = 0;
    bool tInLetter = false;
    for (int x = pLft; x < pLft + pWidth; x++) {
        bool tInk = false;
        for (int y = pTop; y < pTop + pHeight && !tInk; y++) tInk = rReader.Near(x, y, pInk, 6);
        if (tInk && !tInLetter) tLetters++;
        tInLetter = tInk;
    }
    return tLetters;
}

// Each room of the player map carries its name on a plate, and the sheet says under
// them how to close it; the key it names closes it.
TEST_F(SampleAutomap, ThePlayerMapNamesItsRoomsAndTheKeyThatClosesIt)
{
    TextLevel* rLevel = LaunchPastTheOpening();
    ASSERT_NE(rLevel, nullptr);
    // From the hilltop every room of the floor has been seen.
    Type("n");
    Type("map");
    ASSERT_TRUE(rLevel->IsPlayerMapActive());
    Ticks(30);

    const RGB cxInk{ 70, 50, 30 };
    struct Label
    {
        const char* mName;
        int mLft, mTop, mWidth, mHeight;
        int mLetters;
    };
    // The plates sit along the foot of each 110-pixel room square, 120 pixels apart
    // from the hilltop's at (563, 223).
    const Label cxLabels[] = {
        { "HILLTOP", 570, 302, 96, 23, 7 },
        { "POND", 690, 302, 96, 23, 4 },
        { "MEADOW", 570, 422, 96, 23, 6 },
        { "SHED", 690, 422, 96, 23, 4 },
        { "MAP", 283, 134, 800, 50, 3 },
        { "PRESS ESCAPE TO CLOSE", 283, 574, 800, 40, 18 },
    };
    for (const Label& rLabel : cxLabels) {
        EXPECT_EQ(LettersIn(mReader, rLabel.mLft, rLabel.mTop, rLabel.mWidth, rLabel.mHeight, cxInk), rLabel.mLetters)
            << rLabel.mName;
    }

    Key(SDL_SCANCODE_ESCAPE);
    Tick();
    EXPECT_FALSE(rLevel->IsPlayerMapActive());
    Ticks(31);
    mReader.Redraw();
    EXPECT_EQ(LettersIn(mReader, 283, 574, 800, 40, cxInk), 0);
    // The level takes commands again.
    Type("s");
    Type("look");
    EXPECT_EQ(NewestLine(), "A meadow of long grass. A path climbs north to a hill, and a shed stands to the east.");
}

// The player map shows the rooms the world pane has shown, a plate on each room the
// player has stood in, and a red ring around the room the player stands in; a loaded
// game's map is the one its player left.
TEST_F(SampleAutomap, ThePlayerMapMarksWhereThePlayerStandsAndHasBeen)
{
    TextLevel* rLevel = LaunchPastTheOpening();
    ASSERT_NE(rLevel, nullptr);

    enum Mark { Unseen, Seen, Visited, Here };
    struct Room
    {
        const char* mName;
        int mLft, mTop;
        RGB mFill;
    };
    // The 110-pixel squares, 120 pixels apart from the hilltop's.
    const Room cxRooms[] = {
        { "hilltop", 563, 223, { 120, 160, 90 } },
        { "pond", 683, 223, { 80, 120, 190 } },
        { "meadow", 563, 343, { 150, 190, 100 } },
        { "shed", 683, 343, { 170, 120, 80 } },
    };
    const RGB cxInk{ 70, 50, 30 };
    const RGB cxRing{ 190, 40, 40 };
    const auto tMarkOf = [&](const Room& rRoom) {
        if (mReader.Near(rRoom.mLft - 3, rRoom.mTop + 55, cxRing, 8) && mReader.Near(rRoom.mLft + 6, rRoom.mTop + 10, cxRing, 8)) {
            return Here;
        }
        if (!mReader.Near(rRoom.mLft + 55, rRoom.mTop + 55, rRoom.mFill, 8)) return Unseen;
        return LettersIn(mReader, rRoom.mLft + 7, rRoom.mTop + 8, 96, 23, cxInk) == 7 ? Visited : Seen;
    };
    const struct
    {
        const char* mCommand;
        Mark mMarks[4];
    } cxSteps[] = {
        { nullptr, { Seen, Unseen, Here, Seen } },
        { "n", { Here, Seen, Visited, Seen } },
        { "e", { Visited, Here, Visited, Seen } },
        { "load", { Visited, Here, Visited, Seen } },
        { "w", { Here, Visited, Visited, Seen } },
    };
    for (const auto& rStep : cxSteps) {
        SCOPED_TRACE(rStep.mCommand ? rStep.mCommand : "start");
        if (rStep.mCommand && strcmp(rStep.mCommand, "load") == 0) {
            ASSERT_TRUE(Run("LM_ExecuteScript('Data/TextAdventure/TitleChoice.lua', 'Load Game|TextAdventure')"));
            rLevel = TextLevel::Fetch();
            ASSERT_NE(rLevel, nullptr);
            Ticks(3);
        } else if (rStep.mCommand) {
            Type(rStep.mCommand);
        }
        Type("map");
        ASSERT_TRUE(rLevel->IsPlayerMapActive());
        Ticks(30);
        mReader.Redraw();
        for (int i = 0; i < 4; i++) EXPECT_EQ(tMarkOf(cxRooms[i]), rStep.mMarks[i]) << cxRooms[i].mName;
        Key(SDL_SCANCODE_ESCAPE);
        Ticks(32);
        ASSERT_FALSE(rLevel->IsPlayerMapActive());
    }
}

// A loaded game's map is the one its player left: every room seen before the save,
// the meadow the game began in among them, is drawn as seen, not greyed.
TEST_F(SampleAutomap, ALoadedGameShowsTheRoomsItsSaveHadSeen)
{
    TextLevel* rLevel = LaunchPastTheOpening();
    ASSERT_NE(rLevel, nullptr);
    Type("n");
    Type("e");
    ASSERT_EQ(rLevel->GetPlayerWorldX(), 1);
    ASSERT_EQ(rLevel->GetPlayerWorldY(), 0);
    Ticks(30);
    // Cells of the pane around the pond, at its centre.
    const struct
    {
        const char* mName;
        int mX;
        int mY;
    } cxRooms[] = { { "meadow", 0, 1 }, { "hilltop", 0, 0 }, { "shed", 1, 1 }, { "pond", 1, 0 } };
    const auto tShade = [this](int pX, int pY) {
        mReader.Redraw();
        const RGB tAt = mReader.At(486 + (pX - 1) * 64 + 20, 201 + pY * 64 + 20);
        return tAt.r + tAt.g + tAt.b;
    };
    int tBefore[4] = {};
    for (int i = 0; i < 4; i++) {
        const AutomapPack* rRoom = rLevel->GetFirstRoomAt(cxRooms[i].mX, cxRooms[i].mY, 0);
        ASSERT_NE(rRoom, nullptr) << cxRooms[i].mName;
        ASSERT_TRUE(rRoom->mIsExplored && rRoom->mIsVisible) << cxRooms[i].mName;
        tBefore[i] = tShade(cxRooms[i].mX, cxRooms[i].mY);
    }

    ASSERT_TRUE(Run("LM_ExecuteScript('Data/TextAdventure/TitleChoice.lua', 'Load Game|TextAdventure')"));
    rLevel = TextLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    Ticks(30);
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(cxRooms[i].mName);
        const AutomapPack* rRoom = rLevel->GetFirstRoomAt(cxRooms[i].mX, cxRooms[i].mY, 0);
        ASSERT_NE(rRoom, nullptr);
        EXPECT_TRUE(rRoom->mIsExplored);
        EXPECT_TRUE(rRoom->mIsVisible);
        EXPECT_NEAR(tShade(cxRooms[i].mX, cxRooms[i].mY), tBefore[i], 60);
    }
}

} // namespace
