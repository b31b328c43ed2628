// The room actor's voice in the console: the table of fixed messages in their player
// and third-person forms, the rules that hide them, the list of who is in a room and
// the fill-in of script phrases.
#include "roomgraph/actors/Actor.h"
#include "roomgraph/actors/ActorRoomLine.h"

#include "core/base/BirchLinkedList.h"
#include "roomgraph/level/MirefellLevel.h"
#include "roomgraph/rooms/MirefellRoom.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Counts the closing zero too, so snprintf keeps at most 127 characters of a message and drops the
// rest.
constexpr size_t cxMessageLength = 128;
constexpr size_t cxRoomListLength = 255;

const KestrelColor cxBlack = KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, 1.0f);
const KestrelColor cxGreen = KestrelColor::MapRGBAF(0.0f, 0.5f, 0.0f, 1.0f);
// Warnings and hurts: a light red that stands out from the console's dark fill.
const KestrelColor cxWarningRed = KestrelColor::MapRGBAF(1.0f, 0.4f, 0.4f, 1.0f);

// Where a name was given as "%s" text: A the actor, N1 and N2 the two names.
enum NameSlot { cxNone, cxA, cxN1, cxN2 };

// One wording of a message. mFirst, mSecond and mThird say which name fills the first, second and
// third "%s" in reading order, so changing the order of words in a text means changing the slots
// with it.
struct MessageForm
{
    const char* mText;
    NameSlot mFirst;
    NameSlot mSecond;
    // Colour: 0 black, 1 green, 2 warning red.
    int mColor;
    float mHeight;
    // The default lets a row stop after five values. The third-person form of code 11 sets it,
    // since that text holds three "%s".
    NameSlot mThird = cxNone;
};

struct MessageRow
{
    // Rows are found by comparing this value, not by position in the table.
    int mCode;
    MessageForm mPlayer;
    MessageForm mOther;
    // Asks for a blank line after the message; Actor::xPrintPaddingLines must be on as well for it
    // to appear.
    bool mPadded;
};

// A null other form text writes nothing (the player's "Time passes.").
const MessageRow cxMessages[] = {
    { 0, { "Erroneous code 0.", cxNone, cxNone, 0, 0 }, { "Erroneous code 0.", cxNone, cxNone, 0, 0 }, false },
    { 1, { "You take the %s.", cxN1, cxNone, 0, 0 }, { "%s takes the %s.", cxA, cxN1, 0, 0 }, true },
    { 2, { "You equip the %s.", cxN1, cxNone, 0, 0 }, { "%s equips the %s.", cxA, cxN1, 0, 0 }, true },
    { 3, { "You drop the %s.", cxN1, cxNone, 0, 0 }, { "%s drops the %s.", cxA, cxN1, 0, 0 }, true },
    { 4,
      { "You drink the health potion, and immediately feel better.", cxNone, cxNone, 1, 0 },
      { "%s drinks the health potion, looking much better.", cxA, cxNone, 0, 0 },
      true },
    { 5,
      { "Do not use this printcode for combat!", cxNone, cxNone, 0, 0 },
      { "Do not use this printcode for combat!", cxNone, cxNone, 0, 0 },
      false },
    { 6,
      { "You fall to the ground, too hurt to move!", cxNone, cxNone, 2, 0 },
      { "%s falls to the ground, too hurt to move!", cxA, cxNone, 0, 0 },
      true },
    { 7,
      { "You vanish in a puff of logic.", cxNone, cxNone, 2, 0 },
      { "Defeated, %s vanishes with a *poof*.", cxA, cxNone, 0, 0 },
      true },
    { 8, { "You get back up!", cxNone, cxNone, 1, 0 }, { "%s gets back up!", cxA, cxNone, 0, 0 }, true },
    { 9,
      { "Debug: %s can't be present for an exit.", cxA, cxNone, 0, 0 },
      { "%s goes %s.", cxA, cxN2, 0, 0 },
      true },
    { 10, { "Entered %s.", cxN1, cxNone, 0, 20 }, { "%s arrives from %s.", cxA, cxN2, 0, 0 }, true },
    { 11,
      { "Debug: %s can't be present for a fleeing exit.", cxA, cxNone, 0, 0 },
      { "%s runs %s, away from %s.", cxA, cxN2, 0, 0, cxN1 },
      true },
    { 12,
      { "You run away! Entered %s.", cxN1, cxNone, 0, 20 },
      { "%s arrives from %s, running away from something.", cxA, cxN2, 0, 0 },
      true },
    { 13,
      { "You try to flee, but can't!", cxNone, cxNone, 2, 0 },
      { "%s tries to flee but is blocked!", cxA, cxNone, 0, 0 },
      true },
    { 14, { "Time passes.", cxNone, cxNone, 0, 18 }, { nullptr, cxNone, cxNone, 0, 0 }, true },
    { 15,
      { "You slump to the side, unable to focus on anything.", cxNone, cxNone, 2, 0 },
      { "%s slumps to the side, totally unable to focus.", cxA, cxNone, 0, 0 },
      true },
    { 16,
      { "You straighten yourself, having recovered enough focus to act.", cxNone, cxNone, 1, 0 },
      { "%s straightens herself, having recovered enough focus to act.", cxA, cxNone, 0, 0 },
      true },
    { 17,
      { "You drink the potion, immediately feeling much more clear-headed.", cxNone, cxNone, 1, 0 },
      { "%s drinks the potion, and begins looking much more clear-headed.", cxA, cxNone, 0, 0 },
      true },
    { 18,
      { "You use the elixir to rejuvinate %s!\n", cxA, cxNone, 0, 0 },
      { "%s has been rejuvinated by an elixir, thanks to %s!\n", cxA, cxN1, 1, 0 },
      true },
    { 19,
      { "Time passes as you lie in a haze...\n", cxNone, cxNone, 0, 18 },
      { "Error! Only the player should use PRINTCODE_TIME_PASSES_STUNNED!\n", cxNone, cxNone, 0, 0 },
      true },
};

// Values other than 1 and 2 fall through to black.
const KestrelColor& ColorOf(int pColor)
{
    return pColor == 1 ? cxGreen : (pColor == 2 ? cxWarningRed : cxBlack);
}
} // namespace

// Runs the hiding rules first, then looks up the row, picks the player or third-person form and
// fills it in. The result is true when a line reached the console and false when the message was
// hidden or has no text for this actor.
bool Actor::PrintByCode(int pCode, bool pNeedsPlayerInRoom, const char* pActorName, const char* pName1,
                        const char* pName2)
{
    // An actor without a room counts as out of the player's sight, so the message is dropped.
    if (pNeedsPlayerInRoom && (!rCurrentRoom || !rCurrentRoom->IsPlayerPresent())) return false;
    // An obscured player gets no news of other actors, even when pNeedsPlayerInRoom is false. The
    // player's own messages skip this test.
    if (!mIsPlayerControlled) {
        const Actor* rPlayer = FindPlayer();
        if (rPlayer && rPlayer->IsObscured()) return false;
    }

    const MessageRow* rRow = nullptr;
    // The search runs to the end without stopping, so if two rows shared a code the later one
    // would be used.
    for (const MessageRow& rCandidate : cxMessages)
        if (rCandidate.mCode == pCode) rRow = &rCandidate;

    char tBuffer[cxMessageLength];
    KestrelColor tColor = cxBlack;
    float tHeight = 0.0f;
    bool tPadded = false;
    // An unknown code still prints a line, in black and without padding, and the method returns
    // true for it.
    if (!rRow) {
        snprintf(tBuffer, sizeof(tBuffer), "Error, no print code %i.", pCode);
    } else {
        const MessageForm& rForm = mIsPlayerControlled ? rRow->mPlayer : rRow->mOther;
        if (!rForm.mText) return false;
        // A name the caller did not give prints empty.
        const char* const tNames[] = { "", pActorName ? pActorName : "", pName1 ? pName1 : "", pName2 ? pName2 : "" };
        // Three names are always passed, because printf-style calls ignore spare arguments, while
        // a missing one would be undefined. Code 11 for another actor, with "Ann", "the wolf" and
        // "north" as the three names, gives "Ann runs north, away from the wolf."
        snprintf(tBuffer, sizeof(tBuffer), rForm.mText, tNames[rForm.mFirst], tNames[rForm.mSecond],
                 tNames[rForm.mThird]);
        tColor = ColorOf(rForm.mColor);
        tHeight = rForm.mHeight;
        tPadded = rRow->mPadded;
    }
    MirefellLevel::AppendToConsoleStatic(tBuffer, tHeight, tColor);
    if (tPadded && xPrintPaddingLines) MirefellLevel::AppendToConsoleStatic(" ");
    return true;
}

// Other actors go through the table and its hiding rules. The player's line is built here because
// it carries two numbers, which the table's name slots cannot hold.
void Actor::PrintFleeBlocked()
{
    if (!mIsPlayerControlled) {
        // These are the word "Null", not null pointers: a row that used N1 or N2 would print that
        // word.
        PrintByCode(cxPrintFleeBlocked, true, GetName(), "Null", "Null");
        return;
    }
    char tBuffer[cxMessageLength];
    // With a cost of 3 and 1 stamina left the line ends "Running away takes 3 stamina and you have
    // 1."
    snprintf(tBuffer, sizeof(tBuffer), "You try to flee, but can't! Running away takes %i stamina and you have %i.",
             DetermineFleeCost(), mStats.mStamina);
    MirefellLevel::AppendToConsoleStatic(tBuffer, 0.0f, cxWarningRed);
    if (xPrintPaddingLines) MirefellLevel::AppendToConsoleStatic(" ");
}

// Prints the text as it is, with no test for the player's room or sight. False means the text was
// null.
bool Actor::PrintMessage(const char* pText)
{
    if (!pText) return false;
    MirefellLevel::AppendToConsoleStatic(pText);
    return true;
}

void Actor::PrintEntitiesInRoom(BirchLinkedList* pActors)
{
    PrintEntitiesInRoomWithPlaces(pActors, nullptr);
}

// Works in two passes: the first gathers names and places, the second joins them, because the
// commas and the shared ending depend on how many actors there are and where all of them stand.
void PrintEntitiesInRoomWithPlaces(BirchLinkedList* pActors, const std::function<const char*(const Actor*)>& pWhere)
{
    if (!pActors) return;
    std::vector<const char*> tNames;
    std::vector<const char*> tPlaces;
    for (BirchLinkedListEntry* rEntry = pActors->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        // The list must hold Actor pointers, as the cast is not checked.
        const Actor* rActor = static_cast<Actor*>(rEntry->rData);
        if (rActor->IsPlayerControlled()) continue;
        tNames.push_back(rActor->GetName() ? rActor->GetName() : "");
        // Just the pointer is kept, so the text pWhere returns must stay valid and unchanged until
        // the line is built. One buffer reused between calls would give all actors the last place.
        tPlaces.push_back(pWhere ? pWhere(rActor) : nullptr);
    }
    const size_t tCount = tNames.size();
    if (tCount == 0) return;
    const char* rShared = tPlaces[0];
    // Compares the wording, not the pointers. A single missing or different place clears rShared,
    // and it then stays null for the rest of the loop.
    for (const char* rPlace : tPlaces)
        if (!rShared || !rPlace || strcmp(rPlace, rShared)) rShared = nullptr;
    std::string tText = ">You can see ";
    // Counting from 1 makes k == tCount the last name. For A, B and C, k = 1 adds ", ", k = 2 adds
    // ", and " and k = 3 adds the ending; with two names k = 1 adds " and ".
    for (size_t k = 1; k <= tCount; k++) {
        tText += tNames[k - 1];
        if (!rShared && tPlaces[k - 1]) tText += std::string(" (") + tPlaces[k - 1] + ")";
        if (k == tCount) tText += rShared ? std::string(" here, ") + rShared + "." : std::string(" here.");
        else if (k + 1 < tCount) tText += ", ";
        else tText += tCount == 2 ? " and " : ", and ";
    }
    // The limit counts bytes of the finished line, so a crowded room loses the end of its
    // sentence.
    if (tText.size() > cxRoomListLength) tText.resize(cxRoomListLength);
    MirefellLevel::AppendToConsoleStatic(tText.c_str());
    if (Actor::xPrintPaddingLines) MirefellLevel::AppendToConsoleStatic(" ");
}

// Walks the template by hand instead of giving script text to printf, so other percent codes are
// copied as plain characters. "%s hits %s, 50%%" with "Ann" and "Bob" gives "Ann hits Bob, 50%".
std::string Actor::FillNameTemplate(const char* pTemplate, const char* pName1, const char* pName2)
{
    std::string tText;
    if (!pTemplate) return tText;
    const char* const tNames[] = { pName1, pName2 };
    size_t tNext = 0;
    for (const char* rCursor = pTemplate; *rCursor; rCursor++) {
        if (rCursor[0] == '%' && rCursor[1] == 's') {
            // A third "%s" and beyond vanish from the text. A null name vanishes too but still
            // uses up its turn, so the second name keeps its place.
            const char* rName = tNext < 2 ? tNames[tNext] : nullptr;
            tNext++;
            if (rName) tText += rName;
            // Steps over the "s"; the loop's own step passes the percent sign.
            rCursor++;
        } else if (rCursor[0] == '%' && rCursor[1] == '%') {
            tText += '%';
            rCursor++;
        } else {
            tText += *rCursor;
        }
    }
    return tText;
}
