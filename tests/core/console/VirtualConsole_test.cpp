// The console's text grid, wrap modes, typing line, decisions and its unattached
// script functions.
#include "core/console/VirtualConsole.h"
#include "core/options/OptionsManager.h"
#include "core/script/LuaManager.h"
#include "core/base/Global.h"
#include "support/ListAdditionsGuard.h"
#include "support/LuaFixture.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string Row(const VirtualConsole& pConsole, int pRow)
{
    return pConsole.GetRow(pRow);
}

TEST(VirtualConsole, WrapModesPastTheLastColumn)
{
    const std::string tLong(85, 'a');
    {
        VirtualConsole tConsole;
        tConsole.SetWrapMode(1);
        tConsole.AppendAtCursor(tLong.c_str());
        EXPECT_EQ(Row(tConsole, 0), std::string(80, 'a'));
        EXPECT_EQ(Row(tConsole, 1), "aaaaa");
        EXPECT_EQ(tConsole.GetCursorX(), 5);
    }
    {
        VirtualConsole tConsole;
        tConsole.SetWrapMode(0);
        tConsole.AppendAtCursor(tLong.c_str());
        EXPECT_EQ(Row(tConsole, 0), std::string(80, 'a'));
        EXPECT_EQ(Row(tConsole, 1), "");
        EXPECT_EQ(tConsole.GetCursorY(), 1);
    }
    {
        // Mode 2: the word the 80th character falls in moves whole to the next row.
        VirtualConsole tConsole;
        const std::string tText = std::string(75, 'x') + " hello world";
        tConsole.AppendAtCursor(tText.c_str());
        EXPECT_EQ(Row(tConsole, 0), std::string(75, 'x') + "     ");
        EXPECT_EQ(Row(tConsole, 1), "hello world");
    }
    {
        // A row without any blank just goes on in the next row.
        VirtualConsole tConsole;
        tConsole.AppendAtCursor(tLong.c_str());
        EXPECT_EQ(Row(tConsole, 1), "aaaaa");
    }
}

TEST(VirtualConsole, LastRowIsOverwrittenAndOutOfGridIsIgnored)
{
    VirtualConsole tConsole;
    for (int i = 0; i < 20; i++) tConsole.AddLine(("line " + std::to_string(i)).c_str());
    EXPECT_EQ(tConsole.GetCursorY(), 14);
    EXPECT_EQ(Row(tConsole, 13), "line 13");
    EXPECT_EQ(Row(tConsole, 14), "line 19");

    tConsole.SetCharacter(80, 0, 'Z');
    tConsole.SetCharacter(0, 15, 'Z');
    tConsole.SetCharacter(-1, 0, 'Z');
    EXPECT_EQ(Row(tConsole, 0), "line 0");
    tConsole.SetCursor(90, 3);
    EXPECT_EQ(tConsole.GetCursorX(), 0);
    EXPECT_EQ(tConsole.GetCursorY(), 3);

    tConsole.Clear();
    EXPECT_EQ(Row(tConsole, 14), std::string(80, ' '));
    EXPECT_EQ(tConsole.GetCursorY(), 0);
}

TEST(VirtualConsole, DecisionsWrapTheirSelectionAndNeedBothTexts)
{
    VirtualConsole tConsole;
    tConsole.AddDecision("ignored", "x.lua", 1.0f); // not in decision mode
    EXPECT_EQ(tConsole.GetDecisionCount(), 0);

    tConsole.BeginDecisionMode();
    tConsole.AddDecision("First", "a.lua", 1.0f);
    tConsole.AddDecision("Second", nullptr, 2.0f);
    tConsole.AddDecision("Second", "b.lua", 2.0f);
    tConsole.AddDecision("Third", "c.lua", 3.0f);
    ASSERT_EQ(tConsole.GetDecisionCount(), 3);
    tConsole.FinishAddingDecisions();
    // Column 0 is left for the selection marker.
    EXPECT_EQ(std::string(tConsole.GetRow(0) + 1), "First");
    EXPECT_EQ(std::string(tConsole.GetRow(2) + 1), "Third");

    EXPECT_EQ(tConsole.GetSelectedDecision(), 0);
    tConsole.MoveSelection(-1);
    EXPECT_EQ(tConsole.GetSelectedDecision(), 2);
    tConsole.MoveSelection(1);
    EXPECT_EQ(tConsole.GetSelectedDecision(), 0);

    tConsole.ClearDecisions();
    EXPECT_FALSE(tConsole.IsDecisionMode());
    EXPECT_EQ(tConsole.GetDecisionCount(), 0);
}

std::string gxCommandLine;
int gxCommandRuns = 0;
void RecordConsoleCommand(const char* pLine)
{
    gxCommandLine = pLine;
    gxCommandRuns++;
}

// Codes as the control manager's typed-character buffer holds them.
std::vector<signed char> Typed(const std::string& pText)
{
    return std::vector<signed char>(pText.begin(), pText.end());
}
void Feed(VirtualConsole& pConsole, const std::vector<signed char>& pCodes)
{
    pConsole.ReceiveTypedCodes(pCodes.data(), static_cast<int>(pCodes.size()));
}

TEST(VirtualConsole, TypingLineEditsAndRunsItsCommandOnReturn)
{
    ktest::ListAdditionsGuard tCommands(OptionsManager::xConsoleCommandList);
    ktest::ValueGuard<std::string> tLine(gxCommandLine);
    ktest::ValueGuard<int> tRuns(gxCommandRuns, 0);
    OptionsManager::RegisterCommand("Echo", RecordConsoleCommand);
    VirtualConsole tConsole;

    // Not typing: characters are dropped and only a Return starts the line.
    Feed(tConsole, Typed("Echo"));
    EXPECT_FALSE(tConsole.IsTyping());
    Feed(tConsole, {'a', -2, 'b'});
    ASSERT_TRUE(tConsole.IsTyping());
    EXPECT_STREQ(tConsole.GetTypingLine(), "");

    // Backspace takes the last character; unknown codes change nothing.
    std::vector<signed char> tCodes = Typed("Echo xy");
    tCodes.insert(tCodes.end(), {-1, -5, 'z'});
    Feed(tConsole, tCodes);
    EXPECT_STREQ(tConsole.GetTypingLine(), "Echo xz");
    Feed(tConsole, {-1, -1, -1, -1, -1, -1, -1, -1, 'E'});
    EXPECT_STREQ(tConsole.GetTypingLine(), "E");
    Feed(tConsole, Typed("cho 1 2"));

    // The cursor blinks: shown for ticks 0-4 of every ten, hidden for 5-9.
    EXPECT_EQ(tConsole.GetTypingRow(), "Echo 1 2_"); // the third tick of typing
    Feed(tConsole, {});
    EXPECT_EQ(tConsole.GetTypingRow(), "Echo 1 2_");
    Feed(tConsole, {});
    EXPECT_EQ(tConsole.GetTypingRow(), "Echo 1 2");
    for (int i = 6; i < 10; i++) Feed(tConsole, {});
    EXPECT_EQ(tConsole.GetTypingRow(), "Echo 1 2");
    Feed(tConsole, {});
    EXPECT_EQ(tConsole.GetTypingRow(), "Echo 1 2_");

    // Return runs the line through the command table and ends typing; what
    // followed it in the same tick is dropped.
    Feed(tConsole, {-2, 'q'});
    EXPECT_FALSE(tConsole.IsTyping());
    EXPECT_EQ(gxCommandRuns, 1);
    EXPECT_EQ(gxCommandLine, "Echo 1 2");
    EXPECT_EQ(tConsole.GetTypingRow(), "");

    // Escape ends typing without running anything; the next line starts empty.
    Feed(tConsole, {-2});
    Feed(tConsole, {'E', -3, -2});
    EXPECT_FALSE(tConsole.IsTyping());
    Feed(tConsole, {-2});
    EXPECT_STREQ(tConsole.GetTypingLine(), "");
    EXPECT_EQ(gxCommandRuns, 1);

    // The line holds 80 characters; more are dropped.
    Feed(tConsole, Typed(std::string(85, 'w')));
    EXPECT_EQ(std::string(tConsole.GetTypingLine()), std::string(80, 'w'));
}

// A yes/no choice: the marker follows the selection and ending the decision runs
// the chosen row's script with its value as the one "N" argument.
using VirtualConsoleDecisions = ktest::LuaTest;

TEST_F(VirtualConsoleDecisions, ChosenRowRunsItsScriptWithItsValue)
{
    ktest::ValueGuard<ControlManager*> tControls(Global::Shared()->gControlManager, nullptr);
    ktest::TempDir tDir;
    const std::string tScript = tDir.Write("choice.lua", "runs = (runs or 0) + 1\n"
                                                         "count = LM_GetNumOfArgs()\n"
                                                         "chosen = LM_GetScriptArgument(0)\n");
    VirtualConsole tConsole;
    tConsole.SetCursor(0, 3);
    tConsole.BeginDecisionMode();
    tConsole.AddDecision("Y", tScript.c_str(), 1.0f);
    tConsole.AddDecision("N", tScript.c_str(), 0.0f);
    tConsole.FinishAddingDecisions();
    // Column 0 is left for the marker.
    EXPECT_EQ(std::string(tConsole.GetRow(3) + 1), "Y");
    EXPECT_EQ(std::string(tConsole.GetRow(4) + 1), "N");

    tConsole.Update();
    EXPECT_EQ(tConsole.GetCharacter(0, 3), '>');
    EXPECT_EQ(tConsole.GetCharacter(0, 4), ' ');
    tConsole.MoveSelection(1);
    tConsole.Update();
    EXPECT_EQ(tConsole.GetCharacter(0, 3), ' ');
    EXPECT_EQ(tConsole.GetCharacter(0, 4), '>');
    EXPECT_EQ(GlobalText("runs"), "nil") << "nothing runs before the decision ends";

    tConsole.EndDecisionMode();
    EXPECT_FALSE(tConsole.IsDecisionMode());
    EXPECT_EQ(tConsole.GetDecisionCount(), 0);
    EXPECT_EQ(GlobalText("runs"), "1");
    EXPECT_EQ(GlobalText("count"), "1");
    EXPECT_EQ(GlobalText("chosen"), "0.000000");

    // Out of decision mode, ending again runs nothing.
    tConsole.EndDecisionMode();
    EXPECT_EQ(GlobalText("runs"), "1");
}

TEST(VirtualConsole, ScriptFunctionsReportThatNoConsoleIsAttached)
{
    ktest::ValueGuard<LuaManager*> tSlot(Global::Shared()->gLuaManager, nullptr);
    LuaManager tLua;
    Global::Shared()->gLuaManager = &tLua;
    VirtualConsole::HookToLuaState(tLua.GetLuaState());
    ktest::StderrCapture tCapture;
    EXPECT_EQ(luaL_dostring(tLua.GetLuaState(), "VC_Clear() VC_SetLine(2, 'x') VC_SetChar(1, 2)"), 0);
    const std::string tText = tCapture.Stop();
    EXPECT_NE(tText.find("VC_Clear"), std::string::npos) << tText;
    EXPECT_NE(tText.find("VC_SetLine"), std::string::npos) << tText;
    EXPECT_NE(tText.find("VC_SetChar"), std::string::npos) << tText;
}

} // namespace
