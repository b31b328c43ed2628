// The room actors' fixed console messages in both forms with their colours, heights
// and padding, the rules that hide them, and the list of who is in a room.
#include "roomgraph/actors/ActorFixture.h"
#include "roomgraph/actors/ActorRoomLine.h"

#include "core/base/BirchLinkedList.h"
#include "roomgraph/level/ConsoleString.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Has actors print by message code and by room list, then reads the result back from the level's
// console. Text is taken with Console and ConsoleFrom, oldest line first, while colour and height
// come from the ConsoleString in the console list, where slot 0 is the newest line. A test
// therefore notes the line count before it prints and looks only at what came after. The two rooms
// have no exits, so directions here are plain text handed to the printer.
class ActorMessageTest : public ktest::ActorTest
{
protected:
    void SetUp() override
    {
        ktest::ActorTest::SetUp();
        Build("Hall;Yard");
    }
    const ConsoleString* Newest() const
    {
        BirchLinkedList* rLines = MirefellLevel::Fetch()->GetConsoleLines();
        return static_cast<const ConsoleString*>(rLines->GetElementBySlot(0));
    }
    // Every line since the given count joined, for texts the console wrapped.
    std::string JoinedFrom(size_t pStart) const
    {
        std::string tText;
        // The pieces are joined without a separator, so the size of the result is the number of
        // characters written, however many lines they fill.
        for (const std::string& rLine : ConsoleFrom(pStart)) tText += rLine;
        return tText;
    }
};

// Each code is printed twice with the same three texts, first by the player and then by another
// actor. The names in the messages come from these arguments and not from the actor that prints,
// which is why Hero's own code 9 line speaks of Wolf.
TEST_F(ActorMessageTest, EveryCodeHasItsPlayerAndOtherForm)
{
    enum Colour { cxGrey, cxGreen, cxRed };
    struct Case
    {
        int mCode;
        const char* mPlayer;
        Colour mPlayerColour;
        int mPlayerHeight;
        const char* mOther; // null: nothing written
        Colour mOtherColour;
        // Holds for both forms: the message is followed by one padding line. Code 14 is padded for
        // the player and writes nothing at all for others.
        bool mPadded;
    };
    // Codes outside the known range, here 20 and -3, still write a line and return true, but
    // without padding. For code 10 the second text is the room for the player ("Entered Ring.")
    // and goes unused in the other form.
    const Case cxCases[] = {
        { 0, "Erroneous code 0.", cxGrey, 16, "Erroneous code 0.", cxGrey, false },
        { 1, "You take the Ring.", cxGrey, 16, "Wolf takes the Ring.", cxGrey, true },
        { 2, "You equip the Ring.", cxGrey, 16, "Wolf equips the Ring.", cxGrey, true },
        { 3, "You drop the Ring.", cxGrey, 16, "Wolf drops the Ring.", cxGrey, true },
        { 4, "You drink the health potion, and immediately feel better.", cxGreen, 16,
          "Wolf drinks the health potion, looking much better.", cxGrey, true },
        { 5, "Do not use this printcode for combat!", cxGrey, 16, "Do not use this printcode for combat!", cxGrey, false },
        { 6, "You fall to the ground, too hurt to move!", cxRed, 16, "Wolf falls to the ground, too hurt to move!", cxGrey,
          true },
        { 7, "You vanish in a puff of logic.", cxRed, 16, "Defeated, Wolf vanishes with a *poof*.", cxGrey, true },
        { 8, "You get back up!", cxGreen, 16, "Wolf gets back up!", cxGrey, true },
        { 9, "Debug: Wolf can't be present for an exit.", cxGrey, 16, "Wolf goes east.", cxGrey, true },
        { 10, "Entered Ring.", cxGrey, 20, "Wolf arrives from east.", cxGrey, true },
        { 11, "Debug: Wolf can't be present for a fleeing exit.", cxGrey, 16, "Wolf runs east, away from Ring.", cxGrey,
          true },
        { 12, "You run away! Entered Ring.", cxGrey, 20, "Wolf arrives from east, running away from something.", cxGrey,
          true },
        { 13, "You try to flee, but can't!", cxRed, 16, "Wolf tries to flee but is blocked!", cxGrey, true },
        { 14, "Time passes.", cxGrey, 18, nullptr, cxGrey, true },
        { 15, "You slump to the side, unable to focus on anything.", cxRed, 16,
          "Wolf slumps to the side, totally unable to focus.", cxGrey, true },
        { 16, "You straighten yourself, having recovered enough focus to act.", cxGreen, 16,
          "Wolf straightens herself, having recovered enough focus to act.", cxGrey, true },
        { 17, "You drink the potion, immediately feeling much more clear-headed.", cxGreen, 16,
          "Wolf drinks the potion, and begins looking much more clear-headed.", cxGrey, true },
        { 18, "You use the elixir to rejuvinate Wolf!\n", cxGrey, 16, "Wolf has been rejuvinated by an elixir, thanks to Ring!\n",
          cxGreen, true },
        { 19, "Time passes as you lie in a haze...\n", cxGrey, 18,
          "Error! Only the player should use PRINTCODE_TIME_PASSES_STUNNED!\n", cxGrey, true },
        { 20, "Error, no print code 20.", cxGrey, 16, "Error, no print code 20.", cxGrey, false },
        { -3, "Error, no print code -3.", cxGrey, 16, "Error, no print code -3.", cxGrey, false },
    };
    // Green and red are recognised by exact component values, and whatever matches neither counts
    // as grey. A changed shade of green or red would thus show up here as grey.
    const auto tColourOf = [](const ConsoleString* pLine) {
        if (pLine->mColor.g == 0.5f && pLine->mColor.r == 0.0f) return cxGreen;
        if (pLine->mColor.r == 1.0f && pLine->mColor.g == 0.4f) return cxRed;
        return cxGrey;
    };
    Actor* tHero = NewActor("Hero", "Hall", 1, true);
    Actor* tWolf = NewActor("Wolf", "Hall");
    // The flag is static on Actor, so it reaches every actor at once. The other tests compare
    // whole console contents without padding and need it off when they start.
    Actor::xPrintPaddingLines = true;
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mCode);
        size_t tStart = Console().size();
        EXPECT_TRUE(tHero->PrintByCode(rCase.mCode, true, "Wolf", "Ring", "east"));
        std::vector<std::string> tLines = ConsoleFrom(tStart);
        // Stops the test before tLines[0] is read from an empty vector.
        ASSERT_FALSE(tLines.empty());
        EXPECT_EQ(tLines[0], rCase.mPlayer);
        EXPECT_EQ(tLines.size(), rCase.mPadded ? 2u : 1u);
        // With padding the newest line, slot 0, is the blank one and the message sits in slot 1;
        // without padding the message itself is in slot 0.
        const ConsoleString* rLine = static_cast<const ConsoleString*>(
            MirefellLevel::Fetch()->GetConsoleLines()->GetElementBySlot(rCase.mPadded ? 1 : 0));
        EXPECT_EQ(tColourOf(rLine), rCase.mPlayerColour);
        EXPECT_EQ(static_cast<int>(rLine->mHeight), rCase.mPlayerHeight);

        tStart = Console().size();
        // The return value tells whether anything was written, so the row with a null text, code
        // 14, must give false.
        EXPECT_EQ(tWolf->PrintByCode(rCase.mCode, true, "Wolf", "Ring", "east"), rCase.mOther != nullptr);
        tLines = ConsoleFrom(tStart);
        if (!rCase.mOther) {
            EXPECT_TRUE(tLines.empty());
            // Nothing was added, so the slots still hold the player's line and comparing its
            // colour would prove nothing about this form.
            continue;
        }
        ASSERT_FALSE(tLines.empty());
        EXPECT_EQ(tLines[0], rCase.mOther);
        rLine = static_cast<const ConsoleString*>(
            MirefellLevel::Fetch()->GetConsoleLines()->GetElementBySlot(rCase.mPadded ? 1 : 0));
        EXPECT_EQ(tColourOf(rLine), rCase.mOtherColour);
    }
}

// Walks one message through the conditions in turn: a player in the same room, the flag that
// waives this, and an obscurer on the player, which the flag does not waive.
TEST_F(ActorMessageTest, MessagesNeedAWatchingPlayerWhoIsNotObscured)
{
    Actor* tWolf = NewActor("Wolf", "Hall");
    EXPECT_FALSE(tWolf->PrintByCode(8, true, "Wolf", nullptr, nullptr)) << "no player in the room";
    EXPECT_TRUE(tWolf->PrintByCode(8, false, "Wolf", nullptr, nullptr)) << "unless none is needed";
    Actor* tHero = NewActor("Hero", "Yard", 1, true);
    EXPECT_FALSE(tWolf->PrintByCode(8, true, "Wolf", nullptr, nullptr));
    // Only the player's room changes between the refused call and this one, so sharing the room is
    // what lets the message through.
    tHero->SetRoom(Room("Hall"));
    EXPECT_TRUE(tWolf->PrintByCode(8, true, "Wolf", nullptr, nullptr));
    tHero->AddObscurer(tWolf->GetID());
    EXPECT_FALSE(tWolf->PrintByCode(8, false, "Wolf", nullptr, nullptr)) << "the player sees nothing";
    EXPECT_TRUE(tHero->PrintByCode(8, true, "Hero", nullptr, nullptr)) << "but hears about itself";
    // This actor was never put in a room, so there is nowhere to look for a watching player.
    Actor tLost;
    EXPECT_FALSE(tLost.PrintByCode(8, true, "Lost", nullptr, nullptr));
    // Three lines for three calls that returned true; the refused calls must leave no trace in the
    // console.
    EXPECT_EQ(Console(), (std::vector<std::string>{ "Wolf gets back up!", "Wolf gets back up!", "You get back up!" }));
}

TEST_F(ActorMessageTest, NamesTheCallerDidNotGivePrintEmptyAndLongOnesAreCut)
{
    Actor* tWolf = NewActor("Wolf", "Hall");
    NewActor("Hero", "Hall", 1, true);
    tWolf->PrintByCode(11, true, nullptr, nullptr, nullptr);
    tWolf->PrintByCode(10, true, "Wolf", "Hall", nullptr);
    EXPECT_EQ(Console(), (std::vector<std::string>{ " runs , away from .", "Wolf arrives from ." }));

    // The full text would be 300 characters plus the 16 of " takes the Ring.", 316 in all, well
    // past the limit.
    const std::string tLong(300, 'w');
    const size_t tStart = Console().size();
    tWolf->PrintByCode(1, true, tLong.c_str(), "Ring", nullptr);
    EXPECT_EQ(JoinedFrom(tStart).size(), 127u) << "a message holds 127 characters";
}

TEST_F(ActorMessageTest, TheRoomListNamesEveryoneButThePlayer)
{
    struct Case
    {
        std::vector<const char*> mNames;
        std::string mText; // empty: nothing written
    };
    const Case cxCases[] = {
        { {}, "" },
        { { "Ann" }, ">You can see Ann here." },
        { { "Ann", "Bob" }, ">You can see Ann and Bob here." },
        { { "Ann", "Bob", "Cid" }, ">You can see Ann, Bob, and Cid here." },
        { { "Ann", "Bob", "Cid", "Dee" }, ">You can see Ann, Bob, Cid, and Dee here." },
    };
    for (const Case& rCase : cxCases) {
        // The actors are deleted by hand while the list still points at them, so the list must not
        // own its elements or touch them when it is destroyed.
        BirchLinkedList tList(false);
        Actor tPlayer;
        tPlayer.SetName("Hero");
        tPlayer.SetPlayerControl(true);
        // The player comes first in the list, so skipping it must not disturb the commas or the
        // "and". All elements share the name "X" and must still be kept as separate entries.
        tList.AddElementAsTail("X", &tPlayer);
        std::vector<Actor*> tActors;
        for (const char* rName : rCase.mNames) {
            tActors.push_back(new Actor());
            tActors.back()->SetName(rName);
            tList.AddElementAsTail("X", tActors.back());
        }
        const size_t tStart = Console().size();
        Actor::PrintEntitiesInRoom(&tList);
        EXPECT_EQ(ConsoleFrom(tStart), rCase.mText.empty() ? std::vector<std::string>{} : std::vector<std::string>{ rCase.mText });
        for (Actor* rActor : tActors) delete rActor;
    }
    // A null list must be accepted quietly; getting past this call is the whole check.
    Actor::PrintEntitiesInRoom(nullptr);

    // A crowd of long names is cut at 255 characters.
    BirchLinkedList tCrowd(false);
    std::vector<Actor*> tActors;
    const std::string tLong(60, 'z');
    // Six names of 60 characters make 360 before any separators, so the limit is surely passed.
    for (int i = 0; i < 6; i++) {
        tActors.push_back(new Actor());
        tActors.back()->SetName(tLong.c_str());
        tCrowd.AddElementAsTail("X", tActors.back());
    }
    const size_t tStart = Console().size();
    Actor::PrintEntitiesInRoom(&tCrowd);
    const std::string tJoined = JoinedFrom(tStart);
    EXPECT_EQ(tJoined.size(), 255u);
    // The 13 characters of the opening survive, so the cut takes the end of the text.
    EXPECT_EQ(tJoined.compare(0, 13, ">You can see "), 0);
    for (Actor* rActor : tActors) delete rActor;
}

// A view that shows part of the room says where the people out of sight stand: one
// place for all ends the line, else each such name carries its own.
TEST_F(ActorMessageTest, TheRoomListSaysWhereThoseOutOfSightStand)
{
    struct Case
    {
        std::vector<const char*> mPlaces; // per actor, Ann first; null: in sight
        std::string mText;
    };
    // The place moves to the end only when everyone shares it. One actor in sight, or two
    // different places, puts it in brackets behind each name that has one.
    const Case cxCases[] = {
        { { nullptr, nullptr }, ">You can see Ann and Bob here." },
        { { "behind you", "behind you" }, ">You can see Ann and Bob here, behind you." },
        { { "to your left", nullptr }, ">You can see Ann (to your left) and Bob here." },
        { { "to your left", "to your right" }, ">You can see Ann (to your left) and Bob (to your right) here." },
    };
    Actor tAnn, tBob;
    tAnn.SetName("Ann");
    tBob.SetName("Bob");
    BirchLinkedList tList(false);
    tList.AddElementAsTail("X", &tAnn);
    tList.AddElementAsTail("X", &tBob);
    for (const Case& rCase : cxCases) {
        const size_t tStart = Console().size();
        // The callback tells the two actors apart by address and returns null for one in sight,
        // which the printer must take as no place to mention.
        PrintEntitiesInRoomWithPlaces(&tList, [&](const Actor* pActor) { return rCase.mPlaces[pActor == &tAnn ? 0 : 1]; });
        EXPECT_EQ(ConsoleFrom(tStart), std::vector<std::string>{ rCase.mText });
    }
}

} // namespace
