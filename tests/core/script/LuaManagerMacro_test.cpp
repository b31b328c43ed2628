// Macros: placeholder expansion, creation without replacement, appending, and
// calls from scripts with their arguments.
#include "core/script/LuaManager.h"

#include "support/LuaFixture.h"
#include "support/StderrCapture.h"

#include <cstdlib>
#include <string>

namespace {

using LuaMacroTest = ktest::LuaTest;

TEST_F(LuaMacroTest, PlaceholdersExpandFromTheMacroArguments)
{
    struct Case
    {
        const char* mText;
        std::vector<const char*> mArguments;
        const char* mExpected;
    };
    // A number after % is read as far as its digits go, so %10 is the argument at index 10, not
    // argument 1 and a 0. A bar ends the number and vanishes: %1|2 gives b and then a plain 2. A
    // backslash before % keeps the placeholder as text, but stays in place before other
    // characters, as in a\b. A missing or null argument becomes NULL.
    const Case tCases[] = {
        {"print('%0')", {"hi"}, "print('hi')"},
        {"\\%0", {"hi"}, "%0"},
        {"%1|2", {"a", "b"}, "b2"},
        {"%3", {"a", "b"}, "NULL"},
        {"%0%1", {nullptr, "z"}, "NULLz"},
        {"100% sure %", {}, "100% sure %"},
        {"%10", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten"},
        {"%99999999999999999999", {"a"}, "NULL"},
        {"a\\b", {}, "a\\b"},
        {"", {}, ""},
    };
    ktest::StderrCapture tCapture;
    for (const Case& tCase : tCases) {
        // Arguments pile up in the manager until cleared, so without this a case would also see
        // those of the case before.
        mLua->ClearMacroArguments();
        for (const char* tArgument : tCase.mArguments) mLua->AppendMacroArgument(tArgument);
        char* tResult = mLua->GetArgumentAddedMacro(tCase.mText);
        ASSERT_NE(tResult, nullptr) << tCase.mText;
        EXPECT_STREQ(tResult, tCase.mExpected) << tCase.mText;
        // The expanded text is heap memory that the caller has to release, for the empty text too.
        free(tResult);
    }
    const std::string tText = tCapture.Stop();
    EXPECT_NE(tText.find("String was hi\n"), std::string::npos);
    EXPECT_EQ(mLua->GetArgumentAddedMacro(nullptr), nullptr);
}

TEST_F(LuaMacroTest, MacrosAreCreatedOnceAndAppendedWithLineFeeds)
{
    ktest::StderrCapture tCapture;
    // Macro names ignore letter case: GREET finds the existing Greet and changes nothing, greet
    // appends to it and gReEt runs it. Appending to an unknown name creates no macro.
    ASSERT_TRUE(Run("LM_NewMacro('Greet', 'greeting = \"%0\"')\n"
                    "LM_NewMacro('GREET', 'greeting = \"replaced\"')\n"
                    "LM_AppendMacro('greet', 'stack = LM_GetCallStack(0)')\n"
                    "LM_AppendMacro('Nobody', 'x = 1')\n"
                    "LM_Call('gReEt', 'hello', 5)\n"
                    "LM_Call('Missing')\n"));
    const std::string tText = tCapture.Stop();
    EXPECT_EQ(std::string(mLua->GetMacroText("Greet")), "greeting = \"%0\"\nstack = LM_GetCallStack(0)");
    EXPECT_EQ(mLua->GetMacroText("Nobody"), nullptr);
    EXPECT_EQ(GlobalText("greeting"), "hello");
    EXPECT_EQ(GlobalText("stack"), ""); // a macro runs as a passed chunk
    EXPECT_EQ(mLua->GetMacroArgumentCount(), 0); // emptied by the last call
    EXPECT_NE(tText.find("Lua arg 0 = hello\nLua arg 1 = 5\n"), std::string::npos);
}

TEST_F(LuaMacroTest, CallAppendsExactlyItsValues)
{
    ktest::StderrCapture tCapture;
    ASSERT_TRUE(Run("LM_NewMacro('Two', 'a = \"%0\"; b = \"%1\"; c = \"%2\"')\nLM_Call('Two', 'x', 2.5)"));
    tCapture.Stop();
    // The macro name is not counted, so x is %0 and 2.5 is %1; %2 has no value and expands to the
    // text NULL inside its quotes.
    EXPECT_EQ(mLua->GetMacroArgumentCount(), 2);
    EXPECT_EQ(GlobalText("a"), "x");
    EXPECT_EQ(GlobalText("b"), "2.5");
    EXPECT_EQ(GlobalText("c"), "NULL");
}

TEST_F(LuaMacroTest, BrokenMacroReportsAndTheCallerGoesOn)
{
    ktest::StderrCapture tCapture;
    // LM_Call reports the compile error itself and raises none in Lua, so the calling chunk
    // reaches after = true and Run() succeeds.
    ASSERT_TRUE(Run("LM_NewMacro('Bad', 'x = = 1')\nLM_Call('Bad')\nafter = true"));
    const std::string tText = tCapture.Stop();
    EXPECT_NE(tText.find("Lua Error during Execution A: [string \"Passed Chunk\"]:1:"), std::string::npos) << tText;
    EXPECT_EQ(GlobalText("after"), "true");
    EXPECT_EQ(mLua->GetCallStackDepth(), 0);
}

} // namespace
