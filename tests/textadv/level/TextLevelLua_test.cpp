// The TL_ script functions: keys that need no level, the type error for the rest,
// argument counts that match no key, numbers that are refused, the locality forms,
// the combat functions before any combat, and creating and suspending levels.
#include "textadv/level/TextLevelFixture.h"

#include "support/StderrCapture.h"
#include "textadv/level/LocalityCategory.h"
#include "textadv/level/TextInstructionPack.h"

#include <gtest/gtest.h>

namespace {

using ktest::TextLevelTest;

// The script functions report trouble as text on stderr instead of raising a Lua error. The tests
// therefore run a line of Lua, expect it to succeed and look for the message in the captured
// output.
class TextLevelLua : public TextLevelTest
{
protected:
    // Returns what the code wrote to stderr. The capture has to begin before the run, and a script
    // that fails to run counts as a test failure in itself, whatever was printed.
    std::string RunCaptured(const std::string& pCode)
    {
        ktest::StderrCapture tCapture;
        EXPECT_TRUE(Run(pCode)) << pCode;
        return tCapture.Stop();
    }
};

TEST_F(TextLevelLua, KeysThatNeedNoLevelWorkWithoutOneAndTheRestReportTheType)
{
    mMaps->ReceiveLevel(nullptr);
    // Cleared together with the active level, so that nothing later in the test reaches for the
    // level that was replaced.
    mLevel = nullptr;
    struct Case
    {
        const char* mCode;
        const char* mError; // null: no message
    };
    // Keys are matched without regard to case, as the first rows show. An unknown key reports the
    // wrong type and not an unresolved key, because the active level is checked before the key is
    // looked up among those that need one. A call with no arguments is turned away before either
    // step.
    const Case cxCases[] = {
        { "TL_SetProperty('reset script', 'Reset.lua')", nullptr },
        { "TL_SetProperty('POST-EXEC SCRIPT', 'Post.lua')", nullptr },
        { "TL_SetProperty('Ending Script', 'End.lua')", nullptr },
        { "gBuilding = TL_GetProperty('is building commands')", nullptr },
        { "gHeading = TL_GetProperty('Header String')", nullptr },
        { "gEnding = TL_GetProperty('Special Ending')", nullptr },
        { "TL_SetProperty('Append', 'x')", "TL_SetProperty: Failed, rActiveObject was wrong type" },
        { "TL_SetProperty('No Such Key')", "TL_SetProperty: Failed, rActiveObject was wrong type" },
        { "gID = TL_GetProperty('Last ID')", "TL_GetProperty: Failed, rActiveObject was wrong type" },
        { "TL_Unsuspend()", "TL_Unsuspend: Failed, rActiveObject was wrong type" },
        { "TL_SetProperty()", "TL_SetProperty: Failed, invalid argument list" },
    };
    for (const Case& rCase : cxCases) {
        const std::string tText = RunCaptured(rCase.mCode);
        if (rCase.mError) EXPECT_NE(tText.find(rCase.mError), std::string::npos) << rCase.mCode << "\n" << tText;
        else EXPECT_EQ(tText, "") << rCase.mCode;
    }
    // These paths are static members, which is why they can be set while no level is active.
    EXPECT_STREQ(TextLevOptions::xResetExec, "Reset.lua");
    EXPECT_STREQ(TextLevOptions::xPostExecPath, "Post.lua");
    EXPECT_STREQ(TextLevOptions::xEndingExec, "End.lua");
    EXPECT_EQ(GlobalText("gBuilding"), "false");
    // Outside a popup the heading reads as the text "Null", not as nil. The failed "Last ID" call
    // below gives nil, so a script can tell the two apart.
    EXPECT_EQ(GlobalText("gHeading"), "Null");
    EXPECT_EQ(GlobalNumber("gEnding"), 0);
    EXPECT_EQ(GlobalText("gID"), "nil");
}

TEST_F(TextLevelLua, ArgumentCountsThatFitNoKeyNameTheKeyAndCount)
{
    struct Case
    {
        const char* mCode;
        const char* mError;
    };
    // The count in the message includes the key, so 'Append' alone is 1 argument. "Register
    // Locality Entry" is defined for 3, 4 and 5 arguments, and the cases here sit on either side
    // of that range with 2 and 6.
    const Case cxCases[] = {
        { "TL_SetProperty('Append')", "cannot resolve Append with 1 args" },
        { "TL_SetProperty('Append', 'a', 'b')", "cannot resolve Append with 3 args" },
        { "TL_SetProperty('Construct Hollow Regent', 1)", "cannot resolve Construct Hollow Regent with 2 args" },
        { "TL_SetProperty('Exec Script', 'x.lua')", "cannot resolve Exec Script with 2 args" },
        { "TL_SetProperty('Register Locality Entry', 'a')", "cannot resolve Register Locality Entry with 2 args" },
        { "TL_SetProperty('Register Locality Entry', 'a', 'b', 'c', 1, 2)",
          "cannot resolve Register Locality Entry with 6 args" },
        { "TL_SetProperty('Reset Script')", "cannot resolve Reset Script with 1 args" },
        { "TL_GetProperty('Save Path At')", "cannot resolve Save Path At with 1 args" },
        { "TL_GetProperty('Last ID', 1)", "cannot resolve Last ID with 2 args" },
    };
    for (const Case& rCase : cxCases) {
        const std::string tText = RunCaptured(rCase.mCode);
        EXPECT_NE(tText.find(rCase.mError), std::string::npos) << rCase.mCode << "\n" << tText;
    }
    // A call that cannot be resolved must leave nothing behind, neither a queued instruction nor a
    // half-made entry.
    EXPECT_EQ(mLevel->GetInstructionQueue()->GetListSize(), 0);
    EXPECT_EQ(mLevel->GetLocalityTree()->GetListSize(), 0);
}

TEST_F(TextLevelLua, RegisterLocalityEntryReachesThreeOperationsByCount)
{
    // The list "Things" has to come first, since an entry whose parent is not in the tree yet is
    // dropped. With the key counted, 3 arguments make a base entry, 4 a child with an action, and
    // 5 a child with a priority as well.
    ASSERT_TRUE(Run("TL_SetProperty('Register Locality Entry As List', 'Things')\n"
                    "TL_SetProperty('Register Locality Entry', 'Well', 'INSTANT')\n"
                    "TL_SetProperty('Register Locality Entry', 'Lamp', 'Things', 'Lamp.lua')\n"
                    "TL_SetProperty('Register Locality Entry', 'Rope', 'Things', 'INSTANT', 7)"));
    BirchLinkedList* rTree = mLevel->GetLocalityTree();
    ASSERT_EQ(rTree->GetListSize(), 2);
    const LocalityCategory* rWell = static_cast<const LocalityCategory*>(rTree->GetElementByName("Well"));
    ASSERT_NE(rWell, nullptr);
    EXPECT_STREQ(rWell->mAction, "INSTANT");
    // A plain base entry has no children list at all, unlike one made as a list, which has a list
    // even while it is empty.
    EXPECT_EQ(rWell->mChildren, nullptr);
    const LocalityCategory* rThings = static_cast<const LocalityCategory*>(rTree->GetElementByName("Things"));
    ASSERT_NE(rThings->mChildren, nullptr);
    ASSERT_EQ(rThings->mChildren->GetListSize(), 2);
    // No tick has run, so the children are not sorted yet. Looking them up by name keeps the
    // checks free of the order.
    const LocalityCategory* rLamp = static_cast<const LocalityCategory*>(rThings->mChildren->GetElementByName("Lamp"));
    const LocalityCategory* rRope = static_cast<const LocalityCategory*>(rThings->mChildren->GetElementByName("Rope"));
    EXPECT_STREQ(rLamp->mAction, "Lamp.lua");
    // The form without a priority gives 0.
    EXPECT_EQ(rLamp->mPriority, 0);
    EXPECT_EQ(rRope->mPriority, 7);
}

TEST_F(TextLevelLua, BadNumbersAreRefusedOrLeaveTheValueInRange)
{
    ConstructSkin();
    // Valid values are set first, so the checks after the loop can tell a refused call from one
    // that wrote something.
    ASSERT_TRUE(Run("TL_SetProperty('Set Map Focus', 3.5, -2)\nTL_SetProperty('Set Map Fade Delta', 0.25)"));
    struct Case
    {
        const char* mCode;
        bool mMessage;
    };
    // Numbers that a float cannot hold, such as NaN, infinity or 1e300, are refused with a
    // message, as are flags outside 0 to 65535. A bad scale index or storage line is passed over
    // silently. The line -2147483649 is one below the smallest 32-bit int and would turn into a
    // large positive number if it were narrowed before the range check.
    const Case cxCases[] = {
        { "TL_SetProperty('Set Map Focus', 0/0, 1)", true },
        { "TL_SetProperty('Set Map Focus', 1, math.huge)", true },
        { "TL_SetProperty('Set Map Focus', 1e300, 1)", true },
        { "TL_SetProperty('Set Map Fade Delta', -math.huge)", true },
        { "TL_SetProperty('Set Map Fade Timer', 0/0)", true },
        { "TL_SetProperty('Set Navigation Flags', -1)", true },
        { "TL_SetProperty('Set Navigation Flags', 65536)", true },
        { "TL_SetProperty('Current Scale Index', 9)", false },
        { "TL_SetProperty('Current Scale Index', -1)", false },
        { "TL_SetProperty('Current Scale Index', 1e300)", false },
        { "TL_SetProperty('Set Storage Line', 3, 'x')", false },
        { "TL_SetProperty('Set Storage Line', -2147483649, 'x')", false },
    };
    for (const Case& rCase : cxCases) {
        const std::string tText = RunCaptured(rCase.mCode);
        // Comparing the two truth values checks both ways: a message must appear where one is
        // expected and must be absent where it is not.
        EXPECT_EQ(tText.find("refused") != std::string::npos, rCase.mMessage) << rCase.mCode << "\n" << tText;
    }
    // The focus is taken as a pair or not at all. One refused call had a valid x of 1 beside an
    // infinite y, and x must still be 3.5.
    EXPECT_FLOAT_EQ(mLevel->GetMapFocusX(), 3.5f);
    EXPECT_FLOAT_EQ(mLevel->GetMapFocusY(), -2.0f);
    EXPECT_FLOAT_EQ(mLevel->GetMapFadeDelta(), 0.25f);
    EXPECT_FLOAT_EQ(mLevel->GetMapFadeTimer(), 0.0f);
    EXPECT_EQ(mLevel->GetNavFlags(), 0);
    // An index out of range is not clamped, or 9 would have left 8 here and -1 would have left 0.
    EXPECT_EQ(mLevel->GetCurrentZoomIndex(), 4);
    for (int i = 0; i < TextLevel::cxStorageLines; i++) EXPECT_STREQ(mLevel->GetStorageLine(i), "");

    // These are the highest values still accepted, 65535 for the flags and 8 for the scale. The
    // storage text is cut to 79 characters, and an unreachable save path index reads as "Null".
    ASSERT_TRUE(Run("TL_SetProperty('Set Navigation Flags', 65535)\nTL_SetProperty('Current Scale Index', 8)\n"
                    "TL_SetProperty('Set Storage Line', 2, string.rep('s', 100))\n"
                    "gScale = TL_GetProperty('Current Scale Index')\ngPast = TL_GetProperty('Save Path At', 1e300)"));
    EXPECT_EQ(mLevel->GetNavFlags(), 65535);
    EXPECT_EQ(GlobalNumber("gScale"), 8);
    EXPECT_FLOAT_EQ(mLevel->GetCurrentZoom(), 0.5f);
    EXPECT_EQ(std::string(mLevel->GetStorageLine(2)), std::string(79, 's'));
    EXPECT_EQ(GlobalText("gPast"), "Null");

    // The map fade runs to its end and stops there.
    for (int i = 0; i < 5; i++) Tick();
    // With 0.25 a tick the timer reaches 1 on the fourth tick. The fifth must not carry it past
    // that, and the delta is back at 0 so that the fade stays finished.
    EXPECT_FLOAT_EQ(mLevel->GetMapFadeTimer(), 1.0f);
    EXPECT_FLOAT_EQ(mLevel->GetMapFadeDelta(), 0.0f);
}

TEST_F(TextLevelLua, CombatFunctionsStopAtTheMissingHandler)
{
    const std::string tTyping = RunCaptured("TL_SetTypeCombatProperty('Add Word To Attack Pool', 'slash')");
    EXPECT_NE(tTyping.find("TL_SetTypeCombatProperty: Failed, Typing Combat was NULL."), std::string::npos);
    const std::string tWord = RunCaptured("TL_SetWordCombatProperty('Add Shields', 2)");
    EXPECT_NE(tWord.find("TL_SetWordCombatProperty: Failed, Sentence Combat was NULL."), std::string::npos);
    mMaps->ReceiveLevel(nullptr);
    mLevel = nullptr;
    // Without a level the type error comes first, before the search for a combat handler that the
    // two calls above ran into.
    const std::string tNoLevel = RunCaptured("TL_SetTypeCombatProperty('Set Difficulty', 1)");
    EXPECT_NE(tNoLevel.find("rActiveObject was wrong type"), std::string::npos);
}

TEST_F(TextLevelLua, CreatingSuspendingAndUnsuspendingLevels)
{
    RootLevel* nOther = new RootLevel();
    mMaps->ReceiveLevel(nOther);
    mLevel = nullptr;
    // The level that was active is not discarded. The new text level keeps it as its suspended
    // level and hands it back later, so nOther must still be alive when it is compared below.
    ASSERT_TRUE(Run("TL_CreateAndSuspend()"));
    TextLevel* rText = TextLevel::Fetch();
    ASSERT_NE(rText, nullptr);
    EXPECT_EQ(rText->GetSuspendedLevel(), nOther);
    ASSERT_TRUE(Run("TL_SetProperty('Append', 'x')\ngID = TL_GetProperty('Last ID')"));
    EXPECT_EQ(rText->GetInstructionQueue()->GetListSize(), 1);
    // Queuing text uses up no ID, so the last one is still 0 until GenerateID returns 1 and
    // records it.
    EXPECT_EQ(GlobalNumber("gID"), 0);
    EXPECT_EQ(rText->GenerateID(), 1);
    EXPECT_EQ(rText->GetLastID(), 1);

    ASSERT_TRUE(Run("TL_Unsuspend()"));
    // The suspended level is active again. The pointer rText is not used from here on, as its
    // level has been replaced.
    EXPECT_EQ(mMaps->GetActiveLevel(), nOther);
    ASSERT_TRUE(Run("TL_Create()"));
    ASSERT_NE(TextLevel::Fetch(), nullptr);
    // TL_Create differs from TL_CreateAndSuspend in that the new level holds nothing to return to,
    // although another level was active at the time of the call.
    EXPECT_EQ(TextLevel::Fetch()->GetSuspendedLevel(), nullptr);
    // Nothing to hand back: no level is left active.
    ASSERT_TRUE(Run("TL_Unsuspend()"));
    EXPECT_EQ(mMaps->GetActiveLevel(), nullptr);
}

} // namespace
