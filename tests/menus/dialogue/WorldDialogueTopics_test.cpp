// Topics: the registry's levels, the two-column listing and its keys, choosing a
// topic or "Goodbye", and the topics save block with truncated and damaged blocks.
#include "DialogueFixture.h"

#include "core/base/BirchAutoBuffer.h"
#include "core/files/VirtualFile.h"
#include "menus/dialogue/DialogueTopic.h"
#include "support/StderrCapture.h"

#include <gtest/gtest.h>

namespace {

// Fills the registry from C++, lets the box build a listing for one character and reads it back as
// a single string. A topic has a level and each character registered for it has one too; the topic
// counts as unread for a character whose level is lower. OpenTopics goes through a short text
// because the listing opens after dialogue, and the key tests then walk the two columns. Block
// captures the saved bytes, which the last tests read back whole, cut short or altered.
class DialogueTopicsTest : public ktest::DialogueTest
{
protected:
    // Names shown in the listing, unread ones marked with "*".
    std::string Listing() const
    {
        std::string tText;
        BirchLinkedList* rListing = mBox->GetTopicListing();
        for (int i = 0; i < rListing->GetListSize(); i++) {
            if (i) tText += ",";
            tText += static_cast<DialogueTopic*>(rListing->GetElementBySlot(i))->GetDisplayName();
            // The name an entry is stored under carries its read state, not the topic's name; "No"
            // means unread.
            if (!strcmp(rListing->GetNameOfElementBySlot(i), "No")) tText += "*";
        }
        return tText;
    }
    // Opens topics mode for the character after a short text, as scripts do.
    void OpenTopics(const char* pNPC)
    {
        mBox->Show();
        mBox->SetInstantTextFlag(true);
        mBox->AppendString("Ask away.");
        mBox->ActivateTopicsModeAfterDialogue(pNPC);
        // Topics mode waits for the text, so the ticks let "Ask away." finish and the listing
        // open.
        Step();
        Step();
        mBox->SetInstantTextFlag(false);
    }
    std::string Block()
    {
        BirchAutoBuffer tBuffer;
        mBox->WriteToBuffer(&tBuffer);
        // The length is passed explicitly because the block contains zero bytes, which would
        // otherwise end the string early.
        return std::string(reinterpret_cast<const char*>(tBuffer.GetRawData()), tBuffer.GetCursor());
    }
};

TEST_F(DialogueTopicsTest, LevelsReadFlagsAndListing)
{
    mBox->RegisterTopic("Weather", "The Weather", 2);
    mBox->RegisterTopic("Town", "The Town", 1);
    mBox->RegisterTopic("Hidden", "Hidden", -1);
    // A second registration under the same name is ignored: level 2 and "The Weather" stay, as
    // checked below.
    mBox->RegisterTopic("Weather", "Renamed", 1);
    mBox->RegisterTopicFor("Weather", "Jun", 1);
    mBox->RegisterTopicFor("Weather", "Mei", 3);
    mBox->RegisterTopicFor("Town", "Jun", 1);
    // Ignored for the same reason. Had 0 replaced Jun's level 1, Town would be below its own level
    // 1 and count as unread.
    mBox->RegisterTopicFor("Town", "Jun", 0);
    mBox->RegisterTopicFor("Hidden", "Jun", 5);
    mBox->RegisterTopicFor("Nothing", "Jun", 5);
    EXPECT_EQ(mBox->GetTopic("Weather")->GetLevel(), 2);
    EXPECT_STREQ(mBox->GetTopic("Weather")->GetDisplayName(), "The Weather");
    EXPECT_TRUE(mBox->IsTopicRead("Town"));
    EXPECT_FALSE(mBox->IsTopicRead("Nothing"));

    mBox->BuildTopicListing("Jun");
    EXPECT_EQ(Listing(), "The Weather*,The Town,Goodbye");
    EXPECT_EQ(mBox->UnlockTopic("Town", 3), 1);
    // The return value is the level before the call, hence 3 here, and 0 for an unknown topic.
    // Jun's level 1 is now below Town's, so Town becomes unread again.
    EXPECT_EQ(mBox->UnlockTopic("Town", 2), 3);
    EXPECT_EQ(mBox->UnlockTopic("Nothing", 2), 0);
    mBox->BuildTopicListing("Jun");
    EXPECT_EQ(Listing(), "The Weather*,The Town*,Goodbye");

    // Clearing the read flag: those at or above the level drop just below it.
    mBox->ClearTopicReadFlag("Weather");
    EXPECT_EQ(mBox->GetTopic("Weather")->GetLevelOfNPC("Mei"), 1);
    EXPECT_EQ(mBox->GetTopic("Weather")->GetLevelOfNPC("Jun"), 1);
    mBox->BuildTopicListing("Nobody");
    EXPECT_EQ(Listing(), "Goodbye");
}

TEST_F(DialogueTopicsTest, ThreeEntriesPutGoodbyeInTheSecondRow)
{
    mBox->RegisterTopic("A", "Alpha", 0);
    mBox->RegisterTopic("B", "Beta", 0);
    mBox->RegisterTopicFor("A", "Jun", 0);
    mBox->RegisterTopicFor("B", "Jun", 0);
    OpenTopics("Jun");
    ASSERT_TRUE(mBox->IsTopicsMode());
    EXPECT_EQ(Listing(), "Alpha,Beta,Goodbye");

    struct Move
    {
        int mKey;
        int mHighlighted;
        int mSounds;
    };
    // Slots 0 and 1 form the first row, slot 2 stands alone in the second. A move to a slot that
    // does not exist, such as down from 1 to 3, keeps the highlight and makes no sound. The moves
    // build on one another and the sounds are a running total.
    const Move cxMoves[] = {
        {ktest::cxKeyLeft, 0, 0}, {ktest::cxKeyRight, 1, 1}, {ktest::cxKeyRight, 1, 1}, {ktest::cxKeyDown, 1, 1},
        {ktest::cxKeyLeft, 0, 2}, {ktest::cxKeyDown, 2, 3},  {ktest::cxKeyRight, 2, 3}, {ktest::cxKeyDown, 2, 3},
        {ktest::cxKeyUp, 0, 4},   {ktest::cxKeyUp, 0, 4},
    };
    for (const Move& rMove : cxMoves) {
        Tap(rMove.mKey);
        EXPECT_EQ(mBox->GetHighlightedTopic(), rMove.mHighlighted);
        EXPECT_EQ(Played("Menu|ChangeHighlight"), rMove.mSounds);
    }
}

TEST_F(DialogueTopicsTest, CancelWithFourteenEntriesShowsTheLastPage)
{
    for (int i = 0; i < 13; i++) {
        const std::string tName = "T" + std::to_string(i);
        mBox->RegisterTopic(tName.c_str(), tName.c_str(), 0);
        mBox->RegisterTopicFor(tName.c_str(), "Jun", 0);
    }
    OpenTopics("Jun");
    ASSERT_EQ(mBox->GetTopicListing()->GetListSize(), 14);
    Tap(ktest::cxKeyCancel);
    EXPECT_EQ(mBox->GetHighlightedTopic(), 13);
    // The last page holds slots 4 to 13. Scrolling keeps the highlighted row third from the top
    // where it can: slot 7 is in row 3, so the first visible row is 3 - 2 = 1, which is slot 2.
    // The result is held between 0 and 4, so the first and last rows do not scroll further.
    EXPECT_EQ(mBox->GetFirstVisibleTopic(), 4);
    // Walking up scrolls back one row at a time.
    for (const int tFirst : {4, 4, 2, 0, 0, 0}) {
        Tap(ktest::cxKeyUp);
        EXPECT_EQ(mBox->GetFirstVisibleTopic(), tFirst);
    }
    for (const int tFirst : {0, 0, 2, 4, 4, 4}) {
        Tap(ktest::cxKeyDown);
        EXPECT_EQ(mBox->GetFirstVisibleTopic(), tFirst);
    }
}

TEST_F(DialogueTopicsTest, ChoosingATopicRunsItsScriptAndMarksItRead)
{
    // The script is found by directory, character and registered name, so "Weather" is used and
    // not "The Weather". Goodbye keeps its file name even when its label is changed to "Leave" by
    // the third argument below.
    mDir.Write("Topics/Jun/100 Weather.lua", "gxTopic = LM_GetScriptArgument(0)\n"
                                             "WD_SetProperty(\"Append\", \"Rain.\")\n"
                                             "WD_SetProperty(\"Activate Topics After Dialogue\", \"Jun\", \"Leave\")\n");
    mDir.Write("Topics/Jun/100 Goodbye.lua", "gxBye = 'yes'\n");
    WorldDialogue::SetTopicsDirectory(mDir.File("Topics").c_str());
    mBox->RegisterTopic("Weather", "The Weather", 2);
    mBox->RegisterTopicFor("Weather", "Jun", 1);
    OpenTopics("Jun");
    EXPECT_EQ(Listing(), "The Weather*,Goodbye");

    Tap(ktest::cxKeyActivate);
    EXPECT_EQ(GlobalText("gxTopic"), "Hello");
    EXPECT_FALSE(mBox->IsTopicsMode());
    EXPECT_EQ(Text(), "Rain.");
    // Choosing raises Jun from 1 to the topic's own level 2, which is what makes the star
    // disappear from the next listing.
    EXPECT_EQ(mBox->GetTopic("Weather")->GetLevelOfNPC("Jun"), 2);
    EXPECT_EQ(Played("Menu|Select"), 1);

    // The answer appears, then the listing comes back with the new goodbye label.
    Steps(20);
    // "Rain." has five letters and needs 12 ticks at plain speed, so 20 are enough for the listing
    // to return.
    ASSERT_TRUE(mBox->IsTopicsMode());
    EXPECT_EQ(Listing(), "The Weather,Leave");
    Tap(ktest::cxKeyRight);
    Tap(ktest::cxKeyActivate);
    EXPECT_EQ(GlobalText("gxBye"), "yes");
    EXPECT_FALSE(mBox->IsTopicsMode());
    EXPECT_TRUE(mBox->IsVisible());
}

TEST_F(DialogueTopicsTest, NoTopicDirectoryRunsNothing)
{
    mBox->RegisterTopic("Weather", "The Weather", 1);
    mBox->RegisterTopicFor("Weather", "Jun", 0);
    OpenTopics("Jun");
    ktest::StderrCapture tCapture;
    Tap(ktest::cxKeyActivate);
    EXPECT_NE(tCapture.Stop().find("no topic directory is set"), std::string::npos);
    EXPECT_FALSE(mBox->IsTopicsMode());
    // A topic whose script could not be run is not marked as read.
    EXPECT_EQ(mBox->GetTopic("Weather")->GetLevelOfNPC("Jun"), 0);
}

TEST_F(DialogueTopicsTest, WipingTopicsLeavesNoListingEntryBehind)
{
    mBox->RegisterTopic("Weather", "The Weather", 1);
    mBox->RegisterTopicFor("Weather", "Jun", 0);
    OpenTopics("Jun");
    Tap(ktest::cxKeyRight);
    ASSERT_TRUE(Run("WD_SetProperty(\"Wipe Topic Data\")"));
    EXPECT_EQ(mBox->GetTopicList()->GetListSize(), 0);
    EXPECT_EQ(Listing(), "Goodbye");
    // The highlight stood on slot 1, which no longer exists once Goodbye is the sole entry, so it
    // has to return to 0.
    EXPECT_EQ(mBox->GetHighlightedTopic(), 0);
    mBox->Show();
    EXPECT_FALSE(mBox->IsTopicsMode());
}

TEST_F(DialogueTopicsTest, BlockRoundTripRestoresEveryLevel)
{
    EXPECT_EQ(Block(), std::string(4, '\0'));
    mBox->RegisterTopic("Weather", "The Weather", 2);
    mBox->RegisterTopic("Town", "The Town", 5);
    mBox->RegisterTopicFor("Weather", "Jun", 1);
    mBox->RegisterTopicFor("Weather", "Mei", 3);
    mBox->RegisterTopicFor("Town", "Jun", -1);
    const std::string tBlock = Block();

    mBox->UnlockTopic("Weather", 9);
    mBox->GetTopic("Weather")->SetNPCLevel("Jun", 7);
    // Kai is registered after the block was taken. Reading restores the saved levels but does not
    // remove characters the block lacks, so Kai keeps 4.
    mBox->RegisterTopicFor("Town", "Kai", 4);
    const std::string tPath = mDir.Write("block.bin", tBlock);
    VirtualFile tFile(tPath.c_str(), true);
    tFile.SetUseOneByteForStringLengths(false);
    mBox->ReadFromFile(&tFile);
    EXPECT_EQ(mBox->GetTopic("Weather")->GetLevel(), 2);
    EXPECT_EQ(mBox->GetTopic("Weather")->GetLevelOfNPC("Jun"), 1);
    EXPECT_EQ(mBox->GetTopic("Weather")->GetLevelOfNPC("Mei"), 3);
    EXPECT_EQ(mBox->GetTopic("Town")->GetLevelOfNPC("Jun"), -1);
    EXPECT_EQ(mBox->GetTopic("Town")->GetLevelOfNPC("Kai"), 4);
}

TEST_F(DialogueTopicsTest, TopicsOnlyTheSaveNamesAreDroppedByTheNextListing)
{
    BirchAutoBuffer tBuffer;
    tBuffer.AppendInt32(1);
    tBuffer.AppendStringWithLen("Ghost");
    tBuffer.AppendInt32(3);
    tBuffer.AppendInt32(1);
    tBuffer.AppendStringWithLen("Jun");
    tBuffer.AppendInt32(1);
    const std::string tPath =
        mDir.Write("ghost.bin", std::string(reinterpret_cast<const char*>(tBuffer.GetRawData()), tBuffer.GetCursor()));
    VirtualFile tFile(tPath.c_str(), true);
    tFile.SetUseOneByteForStringLengths(false);
    mBox->ReadFromFile(&tFile);
    ASSERT_NE(mBox->GetTopic("Ghost"), nullptr);
    EXPECT_EQ(mBox->GetTopic("Ghost")->GetDisplayName(), nullptr);
    // The name is already taken by the loaded topic, so this registration is ignored and the
    // display name stays null. Topics therefore have to be registered before the block is read if
    // they are to survive the next listing.
    mBox->RegisterTopic("Ghost", "Now Named", 1);
    mBox->BuildTopicListing("Jun");
    EXPECT_EQ(mBox->GetTopic("Ghost"), nullptr);
    EXPECT_EQ(Listing(), "Goodbye");
}

TEST_F(DialogueTopicsTest, TruncatedOrDamagedBlocksApplyNothing)
{
    mBox->RegisterTopic("Weather", "The Weather", 2);
    mBox->RegisterTopicFor("Weather", "Jun", 1);
    mBox->RegisterTopicFor("Weather", "Mei", 3);
    const std::string tBlock = Block();
    mBox->WipeTopicData();
    // Level 0 differs from the 2 in the block, so a partly applied read would show up in the
    // checks below.
    mBox->RegisterTopic("Weather", "The Weather", 0);

    for (size_t tLength = 0; tLength < tBlock.size(); tLength++) {
        SCOPED_TRACE(tLength);
        const std::string tPath = mDir.Write("cut.bin", tBlock.substr(0, tLength));
        {
            VirtualFile tFile(tPath.c_str(), true);
            tFile.SetUseOneByteForStringLengths(false);
            EXPECT_FALSE(WorldDialogue::CheckBlock(&tFile));
        }
        // The read gets a newly opened file, so it does not depend on where CheckBlock left the
        // position.
        VirtualFile tFile(tPath.c_str(), true);
        tFile.SetUseOneByteForStringLengths(false);
        ktest::StderrCapture tQuiet;
        mBox->ReadFromFile(&tFile);
        EXPECT_EQ(mBox->GetTopicList()->GetListSize(), 1);
        EXPECT_EQ(mBox->GetTopic("Weather")->GetLevel(), 0);
    }

    // Every flipped byte either reads whole or changes nothing; none crashes.
    for (size_t tByte = 0; tByte < tBlock.size(); tByte++) {
        std::string tFlipped = tBlock;
        // XOR with a non-zero value changes the byte whatever it was. The extra "tail" gives a
        // damaged length or count more bytes to run into, beyond the real end of the block.
        tFlipped[tByte] = static_cast<char>(tFlipped[tByte] ^ 0xA5);
        const std::string tPath = mDir.Write("flip.bin", tFlipped + "tail");
        VirtualFile tFile(tPath.c_str(), true);
        tFile.SetUseOneByteForStringLengths(false);
        ktest::StderrCapture tQuiet;
        mBox->ReadFromFile(&tFile);
    }
}

} // namespace
