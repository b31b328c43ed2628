// The manor's ways out as a player tries them, keys, clicks and ticks going through
// SDL's queue to the game's own handlers: an arrow key toward a side of the room with
// no way, and a click on a dimmed arrow of the navigation pad, move nothing and spend
// no turn, and the log says why, naming the ways there are; a lit arrow still walks;
// and a click on a room of the map walks there when it is next door, or says how to;
// an item's row clicked in one room is no longer lit, nor its actions shown, in the next.
#include "boot/Startup.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/level/MirefellLevel.h"
#include "roomgraph/rooms/MirefellRoom.h"
#include "roomgraph/SampleManorFixture.h"
#include "support/GLContext.h"
#include "support/RoomGraphSampleStatics.h"
#include "support/StderrCapture.h"
#include "textadv/draw/TextLevelDrawFixture.h"

#include <string>

namespace {

class SampleManorPad : public ktest::SampleManorTest
{
protected:
    static std::string RoomOf(const ::Actor* pActor)
    {
        const MirefellRoom* rRoom = pActor ? pActor->GetCurrentRoom() : nullptr;
        return rRoom && rRoom->GetName() ? rRoom->GetName() : "nowhere";
    }

    // The middle of a row of the character pane's clickable block, as its hover reads it.
    static int RowMiddle(const MirefellLevel* pLevel, int pRow)
    {
        const float tLine = pLevel->GetLineHeight();
        const float tBase = 600.0f - pLevel->GetInventoryLineCount() * tLine - 85.0f + 2.5f * tLine;
        return static_cast<int>(tBase + (pRow + 0.5f) * tLine);
    }
    // Pixels of a row's band, from the action column to the pane's right border, that
    // belong to the hover bar or to the "Use" and "Drop" it shows.
    static int LitPixels(MirefellLevel* pLevel, int pRow)
    {
        ktest::PieceReader tPane([pLevel]() { pLevel->RenderCharacterPane(); });
        const int tMiddle = RowMiddle(pLevel, pRow);
        const int tHalf = static_cast<int>(pLevel->GetLineHeight() * 0.5f) - 1;
        int tLit = 0;
        for (int y = tMiddle - tHalf; y <= tMiddle + tHalf; y++)
            for (int x = 966 + 400 - 3 - 118; x < 966 + 400 - 3; x++) {
                const ktest::RGB tAt = tPane.At(x, y);
                if (tAt.r + tAt.g + tAt.b > 90) tLit++;
            }
        return tLit;
    }

    ktest::RoomGraphSampleStatics mStatics;
};

TEST_F(SampleManorPad, AMoveWhereThereIsNoWaySaysWhyAndSpendsNoTurn)
{
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = nullptr;
    ASSERT_NO_FATAL_FAILURE(IntoTheGatehouse(rLevel));
    ::Actor* rTraveller = ::Actor::FetchLastPlayer();
    ASSERT_EQ(RoomOf(rTraveller), "Gatehouse");
    const unsigned int tTurn = mEntities->GetTurnCount();

    // The gatehouse's ways lead east and south only. The pad's arrows are 32 pixels
    // square: north at (96, 228), west at (56, 268), up at (132, 232).
    const struct
    {
        const char* mHow;
        SDL_Scancode mKey;
        float mX, mY;
        const char* mLine;
    } cxTries[] = {
        { "the Up key", SDL_SCANCODE_UP, 0.0f, 0.0f, "Gatehouse has no way north. Ways out: east, south." },
        { "the Left key", SDL_SCANCODE_LEFT, 0.0f, 0.0f, "Gatehouse has no way west. Ways out: east, south." },
        { "the Page Up key", SDL_SCANCODE_PAGEUP, 0.0f, 0.0f, "Gatehouse has no way up. Ways out: east, south." },
        { "the dimmed north arrow", SDL_SCANCODE_UNKNOWN, 112.0f, 244.0f,
          "Gatehouse has no way north. Ways out: east, south." },
        { "the dimmed west arrow", SDL_SCANCODE_UNKNOWN, 72.0f, 284.0f,
          "Gatehouse has no way west. Ways out: east, south." },
        { "the dimmed up arrow", SDL_SCANCODE_UNKNOWN, 148.0f, 248.0f, "Gatehouse has no way up. Ways out: east, south." },
    };
    for (const auto& rTry : cxTries) {
        SCOPED_TRACE(rTry.mHow);
        const int tLines = rLevel->GetConsoleLineCount();
        if (rTry.mKey != SDL_SCANCODE_UNKNOWN) Tap(rTry.mKey);
        else ClickAt(rTry.mX, rTry.mY);
        Ticks(2);
        ASSERT_EQ(rLevel->GetConsoleLineCount(), tLines + 1) << "the try says nothing";
        EXPECT_STREQ(rLevel->GetConsoleLine(tLines), rTry.mLine);
        EXPECT_EQ(RoomOf(rTraveller), "Gatehouse");
        EXPECT_EQ(mEntities->GetTurnCount(), tTurn) << "a turn was spent";
        EXPECT_TRUE(::Actor::xAreControlsEnabled) << "the traveller may still act";
    }

    // The lit east arrow, at (136, 268), walks on.
    ClickAt(152.0f, 284.0f);
    ASSERT_TRUE(UntilTravellersTurn());
    EXPECT_EQ(RoomOf(rTraveller), "Courtyard");

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// A click on the map, through the same queue: on a room next to the traveller's it
// walks there as the pad's arrow does; on a room farther off or the traveller's own it
// moves nothing and spends no turn, and the log says how to walk, in an entry spaced
// from the next as the others are; between the rooms it says nothing.
TEST_F(SampleManorPad, AClickOnARoomOfTheMapSaysHowToWalkThere)
{
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = nullptr;
    ASSERT_NO_FATAL_FAILURE(IntoTheGatehouse(rLevel));
    ::Actor* rTraveller = ::Actor::FetchLastPlayer();
    ASSERT_EQ(RoomOf(rTraveller), "Gatehouse");
    const unsigned int tTurn = mEntities->GetTurnCount();
    // The log spaces its entries with blank lines, as the program starts.
    ::Actor::xPrintPaddingLines = true;

    // The traveller's room stands centred at x 383.575, halfway down the space above the
    // console; the rooms lie 100 map units apart, and the map is drawn at its zoom.
    const float tStep = 100.0f * MirefellLevel::xMapZoom;
    const float tHereX = 383.575f;
    const float tHereY = rLevel->GetConsoleY() * 0.5f;
    const struct
    {
        const char* mRoom;
        float mRight, mDown;
        const char* mLine;
    } cxClicks[] = {
        { "Chapel", 2.0f, 0.0f,
          "Chapel is not next to you: walk one room at a time with the pad's arrows beside the map or the arrow keys." },
        { "Gatehouse", 0.0f, 0.0f, "You are in Gatehouse. Walk with the pad's arrows beside the map or the arrow keys." },
        { "between the rooms", 0.5f, 0.5f, nullptr },
    };
    for (const auto& rClick : cxClicks) {
        SCOPED_TRACE(rClick.mRoom);
        const int tLines = rLevel->GetConsoleLineCount();
        ClickAt(tHereX + rClick.mRight * tStep, tHereY + rClick.mDown * tStep);
        Ticks(2);
        if (!rClick.mLine) {
            EXPECT_EQ(rLevel->GetConsoleLineCount(), tLines) << "a click on no room says something";
            continue;
        }
        // The line stands as an entry of its own: the blank line that spaces every
        // entry of the log from the next follows it.
        ASSERT_EQ(rLevel->GetConsoleLineCount(), tLines + 2) << "the click says nothing, or runs into the next entry";
        EXPECT_STREQ(rLevel->GetConsoleLine(tLines), rClick.mLine);
        EXPECT_STREQ(rLevel->GetConsoleLine(tLines + 1), " ");
        EXPECT_EQ(RoomOf(rTraveller), "Gatehouse");
        EXPECT_EQ(mEntities->GetTurnCount(), tTurn) << "a turn was spent";
    }

    // The courtyard, east of the gatehouse, and then the gatehouse west of it: each
    // click walks one room, with no line on how to walk.
    const struct
    {
        float mRight;
        const char* mRoom;
    } cxWalks[] = { { 1.0f, "Courtyard" }, { -1.0f, "Gatehouse" } };
    for (const auto& rWalk : cxWalks) {
        SCOPED_TRACE(rWalk.mRoom);
        const int tLines = rLevel->GetConsoleLineCount();
        ClickAt(tHereX + rWalk.mRight * tStep, tHereY);
        ASSERT_TRUE(UntilTravellersTurn());
        EXPECT_EQ(RoomOf(rTraveller), rWalk.mRoom) << "a click on the room next door walks nowhere";
        for (int i = tLines; i < rLevel->GetConsoleLineCount(); i++) {
            EXPECT_EQ(std::string(rLevel->GetConsoleLine(i)).find("To walk to"), std::string::npos) << rLevel->GetConsoleLine(i);
        }
    }
    EXPECT_GT(mEntities->GetTurnCount(), tTurn) << "walking spent no turn";

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// The Silver Key's row, clicked, is lit and shows "Use" and "Drop". A walk on, by the
// arrow keys with the pointer left resting on the row, by the pad's lit arrow or by a
// click on the room next door on the map, leaves the row unlit and its actions gone in
// the new room; where the pointer rests, a click still examines the key, and a nudge
// lights the row again.
TEST_F(SampleManorPad, AClickedItemRowIsNotLitInTheNextRoom)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = nullptr;
    ASSERT_NO_FATAL_FAILURE(IntoTheGatehouse(rLevel));
    ::Actor* rTraveller = ::Actor::FetchLastPlayer();
    ASSERT_EQ(RoomOf(rTraveller), "Gatehouse");
    rTraveller->ReceiveClonedItem("Silver Key");
    Ticks(1);
    // Under "Open Self-Menu", the key is the first item row.
    ASSERT_EQ(rLevel->GetInventoryLineCount(), 1);
    const int cxKeyRow = 1;
    const int tRowY = RowMiddle(rLevel, cxKeyRow);

    // After a walk by a key, the pointer still rests on the row: a click there examines
    // the key as before, and a nudge of the pointer lights the row again.
    enum class After { Nothing, ClickAtRest, Nudge };
    const float tStep = 100.0f * MirefellLevel::xMapZoom;
    const struct
    {
        const char* mHow;
        SDL_Scancode mKey;
        float mX, mY;
        const char* mRoom;
        After mAfter;
    } cxWalks[] = {
        { "the Right key", SDL_SCANCODE_RIGHT, 0.0f, 0.0f, "Courtyard", After::ClickAtRest },
        { "the pad's lit west arrow", SDL_SCANCODE_UNKNOWN, 72.0f, 284.0f, "Gatehouse", After::Nothing },
        { "the courtyard on the map", SDL_SCANCODE_UNKNOWN, 383.575f + tStep, rLevel->GetConsoleY() * 0.5f, "Courtyard",
          After::Nothing },
        { "the Left key", SDL_SCANCODE_LEFT, 0.0f, 0.0f, "Gatehouse", After::Nudge },
    };
    for (const auto& rWalk : cxWalks) {
        SCOPED_TRACE(rWalk.mHow);
        // The click examines the key and leaves its row lit with its actions.
        int tLines = rLevel->GetConsoleLineCount();
        ClickAt(1000.0f, static_cast<float>(tRowY));
        ASSERT_GT(rLevel->GetConsoleLineCount(), tLines);
        EXPECT_STREQ(rLevel->GetConsoleLine(tLines), "A small silver key.");
        ASSERT_EQ(rLevel->GetCharacterHoverRow(), cxKeyRow);
        ASSERT_GT(LitPixels(rLevel, cxKeyRow), 100) << "the clicked row shows no bar";

        if (rWalk.mKey != SDL_SCANCODE_UNKNOWN) Tap(rWalk.mKey);
        else ClickAt(rWalk.mX, rWalk.mY);
        ASSERT_TRUE(UntilTravellersTurn());
        Ticks(2);
        ASSERT_EQ(RoomOf(rTraveller), rWalk.mRoom);
        EXPECT_EQ(rLevel->GetCharacterHoverRow(), -1);
        EXPECT_FALSE(rLevel->IsActionHovered());
        EXPECT_FALSE(rLevel->IsDropHovered());
        EXPECT_EQ(LitPixels(rLevel, cxKeyRow), 0) << "the key's row is still lit in " << rWalk.mRoom;

        if (rWalk.mAfter == After::ClickAtRest) {
            tLines = rLevel->GetConsoleLineCount();
            ClickAt(1000.0f, static_cast<float>(tRowY));
            ASSERT_GT(rLevel->GetConsoleLineCount(), tLines) << "the click where the pointer rests did nothing";
            EXPECT_STREQ(rLevel->GetConsoleLine(tLines), "A small silver key.");
        } else if (rWalk.mAfter == After::Nudge) {
            mControls->SetMouseCoordsByCanvas(1000, tRowY + 1, 0);
            Ticks(1);
            EXPECT_EQ(rLevel->GetCharacterHoverRow(), cxKeyRow);
            EXPECT_GT(LitPixels(rLevel, cxKeyRow), 100) << "the nudged pointer lights nothing";
        }
    }

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// "Open Self-Menu" clicked opens the self menu: while it is open, the row under it is
// not lit behind the menu's shade.
TEST_F(SampleManorPad, TheSelfMenuRowIsNotLitWhileItsMenuIsOpen)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = nullptr;
    ASSERT_NO_FATAL_FAILURE(IntoTheGatehouse(rLevel));
    ASSERT_EQ(mMaps->GetMenuStackSize(), 0);

    ClickAt(1000.0f, static_cast<float>(RowMiddle(rLevel, 0)));
    ASSERT_GT(mMaps->GetMenuStackSize(), 0) << "the self menu did not open";
    EXPECT_EQ(rLevel->GetCharacterHoverRow(), -1);
    EXPECT_EQ(LitPixels(rLevel, 0), 0) << "the row stays lit under the menu";

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

} // namespace
