// The console's text grid, wrap modes, decisions and its unattached script functions.
#include "core/console/VirtualConsole.h"
#include "core/script/LuaManager.h"
#include "core/base/Global.h"
#include "support/StderrCapture.h"
#include "support/ValueGuard.h"

#include <gtest/gtest.h>
#include <string>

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
