// The sample text adventure's commands as the help names them: "help" lists every
// command, and each one typed does what the list says; "quit" and "restart" ask the
// options' "Exit Game" and "Back to Title Screen" questions, whose Yes leaves for the
// title and whose No goes back to the game.
#include "textadv/screens/SampleTextFixture.h"

#include "textadv/level/LocalityCategory.h"
#include "textadv/wordcards/WordCombat.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <gtest/gtest.h>

namespace {

class SampleTextCommands : public ktest::SampleTextScreens
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SampleTextScreens::SetUp());
        // The word-card fight makes its aliases from these faces: unbuilt fonts stand in.
        mLibrary->RegisterFont("Sans 16", new BirchFont(), "None");
        mLibrary->RegisterFont("Sans 24", new BirchFont(), "None");
    }
    // The log's lines from the newest back to the echo of the last command, oldest first.
    std::string LastAnswer() const
    {
        std::string tAnswer;
        for (int i = 0; const TextPack* rLine = static_cast<const TextPack*>(TextLevel::Fetch()->GetTextLog()->GetElementBySlot(i)); i++) {
            if (!strncmp(rLine->mText, "> ", 2)) break;
            tAnswer = std::string(rLine->mText) + (tAnswer.empty() ? "" : " ") + tAnswer;
        }
        return tAnswer;
    }
    // The confirmation's No and Yes as the player sees them: red and green boxes.
    void ExpectQuestionShown()
    {
        Ticks(TextLevOptions::cxFadeTicks);
        ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
        EXPECT_TRUE(tReader.Near(480, 364, ktest::RGB{ 107, 47, 47 }, 8)) << "No";
        EXPECT_TRUE(tReader.Near(750, 364, ktest::RGB{ 47, 107, 58 }, 8)) << "Yes";
    }

    ktest::ValueGuard<bool> mQuitGuard{ Global::Shared()->gQuit, false };
    // The confirmation is drawn from images as wide as the canvas.
    ktest::ValueGuard<int> mMaxTexture{ BirchBitmap::xMaxTextureSize, 4096 };
};

// Whether the text holds the words on their own, not inside longer words.
bool NamesWord(const std::string& pText, const std::string& pWords)
{
    for (size_t tAt = pText.find(pWords); tAt != std::string::npos; tAt = pText.find(pWords, tAt + 1)) {
        const size_t tEnd = tAt + pWords.size();
        const bool tOwnStart = tAt == 0 || !isalpha(static_cast<unsigned char>(pText[tAt - 1]));
        const bool tOwnEnd = tEnd == pText.size() || !isalpha(static_cast<unsigned char>(pText[tEnd]));
        if (tOwnStart && tOwnEnd) return true;
    }
    return false;
}

struct CommandCase
{
    const char* mCommand;
    std::function<void(TextLevel*)> mCheck;
};

TEST_F(SampleTextCommands, EveryCommandTheHelpNamesDoesWhatItSays)
{
    const auto tNewest = [this](const char* pLine) {
        return [this, pLine](TextLevel*) { EXPECT_EQ(NewestLine(), pLine); };
    };
    const std::vector<CommandCase> cxCases = {
        { "look", tNewest("A meadow of long grass. A path climbs north to a hill, and a shed stands to the east.") },
        { "n", tNewest("You climb the path to the hilltop.") },
        { "north", tNewest("You climb the path to the hilltop.") },
        { "s", tNewest("The grass goes on to the south as far as you can see.") },
        { "south", tNewest("The grass goes on to the south as far as you can see.") },
        { "e", tNewest("You lift the latch and step into the shed.") },
        { "east", tNewest("You lift the latch and step into the shed.") },
        { "w", tNewest("You can't go west from here.") },
        { "west", tNewest("You can't go west from here.") },
        { "up", tNewest("You can't go up from here.") },
        { "down", tNewest("You can't go down from here.") },
        { "wait", tNewest("You wait. The wind moves through the grass.") },
        { "think", tNewest("You think of the way home, somewhere past the long grass.") },
        { "fight",
          [](TextLevel* pLevel) {
              EXPECT_TRUE(pLevel->IsCombatActive());
              EXPECT_EQ(pLevel->GetCombatType(), 1);
          } },
        { "cards",
          [](TextLevel* pLevel) {
              EXPECT_TRUE(pLevel->IsCombatActive());
              ASSERT_NE(pLevel->GetWordCombatHandler(), nullptr);
              EXPECT_FALSE(pLevel->GetWordCombatHandler()->IsActiveTime());
          } },
        { "quick cards",
          [](TextLevel* pLevel) {
              EXPECT_TRUE(pLevel->IsCombatActive());
              ASSERT_NE(pLevel->GetWordCombatHandler(), nullptr);
              EXPECT_TRUE(pLevel->GetWordCombatHandler()->IsActiveTime());
          } },
        { "deck", [](TextLevel* pLevel) { EXPECT_TRUE(pLevel->GetDeckEditor()->IsActive()); } },
        { "map", [](TextLevel* pLevel) { EXPECT_TRUE(pLevel->IsPlayerMapActive()); } },
        { "save",
          [this](TextLevel*) {
              EXPECT_EQ(NewestLine(), "Game saved to Saves/TextAdventure.tls: the title's Load Game lists it as "
                                      "TextAdventure. Every move is saved there too.");
              EXPECT_TRUE(boost::filesystem::exists(cxSavePath));
          } },
        { "restart",
          [this](TextLevel* pLevel) {
              ASSERT_EQ(TextLevel::Fetch(), pLevel) << "the game was thrown away unasked";
              const TextLevOptions* rOptions = pLevel->GetOptionsScreen();
              EXPECT_TRUE(rOptions->IsConfirmationShown());
              EXPECT_EQ(rOptions->GetConfirmKind(), TextLevOptions::cxConfirmTitle);
              EXPECT_STREQ(rOptions->GetConfirmText(), "Return to title screen?");
              ExpectQuestionShown();
          } },
        { "quit",
          [this](TextLevel* pLevel) {
              const TextLevOptions* rOptions = pLevel->GetOptionsScreen();
              EXPECT_TRUE(rOptions->IsActive());
              EXPECT_TRUE(rOptions->IsConfirmationShown());
              EXPECT_EQ(rOptions->GetConfirmKind(), TextLevOptions::cxConfirmQuit);
              // Launched from the main menu, a yes goes back there.
              EXPECT_STREQ(rOptions->GetConfirmText(), "Return to the main menu?");
              EXPECT_NE(std::string(rOptions->GetOptionRow(TextLevOptions::cxRowQuit).mRow.mDescriptions[0]).find("main menu"),
                        std::string::npos) << "the options' Exit Game tells of another end";
              EXPECT_FALSE(Global::Shared()->gQuit);
              ExpectQuestionShown();
          } },
        { "help", [this](TextLevel*) { EXPECT_EQ(LastAnswer().rfind("Commands: ", 0), 0u) << LastAnswer(); } },
    };

    // The help names every command of the table.
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    Type("help");
    const std::string tHelp = LastAnswer();
    for (const CommandCase& rCase : cxCases) {
        EXPECT_TRUE(NamesWord(tHelp, rCase.mCommand)) << rCase.mCommand << " in " << tHelp;
    }
    // Quitting goes back to the main menu, as its question says, and the help says so.
    EXPECT_NE(tHelp.find("quit for the main menu"), std::string::npos) << tHelp;

    for (const CommandCase& rCase : cxCases) {
        SCOPED_TRACE(rCase.mCommand);
        rLevel = Launch();
        ASSERT_NE(rLevel, nullptr);
        Type(rCase.mCommand);
        // A command that left the level has no log to read; its check says so.
        if (TextLevel::Fetch()) {
            EXPECT_EQ(NewestLine().find("You don't know how to"), std::string::npos) << NewestLine();
        }
        // The fights open once their opening lines have been read.
        if (!strcmp(rCase.mCommand, "fight") || !strcmp(rCase.mCommand, "cards") || !strcmp(rCase.mCommand, "quick cards")) {
            BeginFight();
        }
        Ticks(10);
        rCase.mCheck(rLevel);
    }
}

// A word the game does not know is answered by naming it and pointing at the help,
// not by a bare line that reads as if it had been tried.
TEST_F(SampleTextCommands, AnUnknownWordIsNamedWithAPointerToTheHelp)
{
    for (const char* pWord : { "dance", "xyzzy", "open door" }) {
        SCOPED_TRACE(pWord);
        ASSERT_NE(Launch(), nullptr);
        Type(pWord);
        EXPECT_EQ(LastAnswer(), std::string("You don't know how to \"") + pWord +
                                    "\". Type help for the commands you can use.");
    }
}

// Blanks the player leaves around a command, or doubles between its words, change
// nothing of what it means; a line of nothing but blanks gets no answer at all.
TEST_F(SampleTextCommands, BlanksAroundACommandAreNoPartOfIt)
{
    const std::string cxMeadow = "A meadow of long grass. A path climbs north to a hill, and a shed stands to the east.";
    const struct
    {
        const char* mTyped;
        std::string mAnswer;
    } cxCases[] = {
        { "look  ", cxMeadow },
        { "  look ", cxMeadow },
        { "go  north ", "You don't know how to \"go north\". Type help for the commands you can use." },
        { "", "" },
        { "   ", "" },
    };
    for (const auto& rCase : cxCases) {
        SCOPED_TRACE(std::string("[") + rCase.mTyped + "]");
        ASSERT_NE(Launch(), nullptr);
        Type(rCase.mTyped);
        Ticks(10);
        EXPECT_EQ(LastAnswer(), rCase.mAnswer);
    }
}

// The commands pane under the ways lists every command the help names, so that none
// of them is found only by reading the help.
TEST_F(SampleTextCommands, TheCommandsPaneListsEveryCommandTheHelpNames)
{
    const std::vector<std::string> cxCommands = { "look", "wait", "think", "fight", "cards", "quick cards",
                                                  "deck", "map", "save", "restart", "quit", "help" };
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    Type("help");
    const std::string tHelp = LastAnswer();
    std::vector<std::string> tListed;
    bool tInCommands = false;
    for (int i = 0; const LocalityCategory* rRow = rLevel->GetNthCategory(i); i++) {
        if (tInCommands) tListed.push_back(rRow->mName);
        if (!strcmp(rRow->mName, "Commands")) tInCommands = true;
    }
    for (const std::string& rCommand : cxCommands) {
        EXPECT_TRUE(NamesWord(tHelp, rCommand)) << rCommand << " in " << tHelp;
        EXPECT_NE(std::find(tListed.begin(), tListed.end(), rCommand), tListed.end()) << rCommand << " in the pane";
    }
}

// Each room answers waiting and thinking in its own words, and the ways pane of each
// room lists exactly the ways that lead out of it, of all six the help names.
TEST_F(SampleTextCommands, EachRoomWaitsAndThinksInItsOwnWordsAndListsTheWaysThatLeadOut)
{
    struct Room
    {
        const char* mName;
        std::vector<const char*> mPath;
    };
    const Room cxRooms[] = { { "Meadow", {} }, { "Hilltop", { "n" } }, { "Shed", { "e" } }, { "Pond", { "n", "e" } } };
    const std::map<std::string, std::string> cxBack = { { "north", "south" }, { "south", "north" }, { "east", "west" },
                                                         { "west", "east" },   { "up", "down" },     { "down", "up" } };
    std::map<std::string, std::string> tWaits;
    std::map<std::string, std::string> tThoughts;
    for (const Room& rRoom : cxRooms) {
        SCOPED_TRACE(rRoom.mName);
        TextLevel* rLevel = Launch();
        ASSERT_NE(rLevel, nullptr);
        for (const char* pWay : rRoom.mPath) Type(pWay);
        Type("wait");
        tWaits[rRoom.mName] = LastAnswer();
        Type("think");
        tThoughts[rRoom.mName] = LastAnswer();
        if (strcmp(rRoom.mName, "Meadow")) {
            EXPECT_EQ(tWaits[rRoom.mName].find("grass"), std::string::npos) << tWaits[rRoom.mName];
            EXPECT_EQ(tThoughts[rRoom.mName].find("grass"), std::string::npos) << tThoughts[rRoom.mName];
        }

        std::vector<std::string> tListed;
        for (int i = 0; const LocalityCategory* rRow = rLevel->GetNthCategory(i); i++) {
            if (!strcmp(rRow->mName, "Commands")) break;
            if (strcmp(rRow->mName, "Ways")) tListed.push_back(rRow->mName);
        }
        std::vector<std::string> tLeading;
        for (const auto& rWay : cxBack) {
            const int tX = rLevel->GetPlayerWorldX();
            const int tY = rLevel->GetPlayerWorldY();
            Type(rWay.first.c_str());
            if (rLevel->GetPlayerWorldX() == tX && rLevel->GetPlayerWorldY() == tY) continue;
            tLeading.push_back(rWay.first);
            Type(rWay.second.c_str());
        }
        std::sort(tListed.begin(), tListed.end());
        EXPECT_EQ(tListed, tLeading);
    }
    for (const std::map<std::string, std::string>* pAnswers : { &tWaits, &tThoughts }) {
        std::set<std::string> tDistinct;
        for (const auto& rAnswer : *pAnswers) tDistinct.insert(rAnswer.second);
        EXPECT_EQ(tDistinct.size(), pAnswers->size()) << "two rooms answer alike: " << pAnswers->begin()->second;
    }
}

TEST_F(SampleTextCommands, QuitAsksTheExitGameQuestionAndItsAnswersHold)
{
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    TextLevOptions* rOptions = rLevel->GetOptionsScreen();
    const HRTMenuOptionPack& rHelp = rOptions->GetOptionRow(TextLevOptions::cxRowQuit).mRow;
    ASSERT_NE(strstr(rHelp.mDescriptions[0], "[quit]"), nullptr) << rHelp.mDescriptions[0];

    // No: back to the game, which takes commands again.
    Type("quit");
    Ticks(TextLevOptions::cxFadeTicks);
    ASSERT_TRUE(rOptions->IsConfirmationShown());
    ClickAt(540.0f, 380.0f);
    EXPECT_FALSE(rOptions->IsActive());
    EXPECT_FALSE(Global::Shared()->gQuit);
    Ticks(TextLevOptions::cxFadeTicks);
    Type("look");
    EXPECT_EQ(NewestLine(), "A meadow of long grass. A path climbs north to a hill, and a shed stands to the east.");

    // The options' "Exit Game" asks the same.
    ClickAt(20.0f, 20.0f);
    ASSERT_TRUE(rOptions->IsActive());
    ClickAt(300.0f, rOptions->GetOptionRow(TextLevOptions::cxRowQuit).mHitbox.mTop + 15.0f);
    ASSERT_TRUE(rOptions->IsConfirmationShown());
    const std::string tExitQuestion = rOptions->GetConfirmText();
    ClickAt(540.0f, 380.0f);
    ClickAt(960.0f, 680.0f);
    ASSERT_FALSE(rOptions->IsActive());
    Ticks(TextLevOptions::cxFadeTicks);

    // Yes: the game is left for the title that started it, and the program goes on.
    Type("quit");
    Ticks(TextLevOptions::cxConfirmTicks);
    EXPECT_EQ(rOptions->GetConfirmText(), tExitQuestion);
    // The return to the title is met at the end of the tick: the screen goes black
    // and fades in on what the title builds.
    ClickAt(800.0f, 380.0f);
    EXPECT_GT(mMaps->GetFadeAlpha(), 0.9f) << "the game was not left";
    EXPECT_FALSE(Global::Shared()->gQuit);
}

} // namespace
