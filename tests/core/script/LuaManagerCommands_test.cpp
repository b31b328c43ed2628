// Console commands of the Lua manager, run through the options manager's runner.
#include "core/script/LuaManager.h"

#include "core/base/BirchLinkedList.h"
#include "core/options/OptionsManager.h"
#include "core/console/VirtualConsole.h"

#include "support/ListAdditionsGuard.h"
#include "support/LuaFixture.h"
#include "support/StderrCapture.h"
#include "support/ValueGuard.h"

#include <string>

namespace {

// The commands are registered in the options manager's static table and echo into
// the static console: both are put back after each test.
class LuaCommandTest : public ktest::LuaTest
{
protected:
    ktest::ListAdditionsGuard mCommands{OptionsManager::xConsoleCommandList};
    VirtualConsole mConsole;
    // Members are destroyed in reverse order, so xStaticConsole gets its old pointer back before
    // mConsole, which it points to, goes away. Moved above mConsole, this guard would leave the
    // static pointer dangling for a moment.
    ktest::ValueGuard<VirtualConsole*> mConsoleSlot{VirtualConsole::xStaticConsole, &mConsole};
};

// Stops at the first zero character or at cxColumns, so the spaces a row is padded with stay in
// the result and the caller has to cut or match them.
std::string ConsoleRow(int pRow)
{
    std::string tRow;
    for (int i = 0; i < VirtualConsole::cxColumns; i++) {
        const char tChar = VirtualConsole::xStaticConsole->GetCharacter(i, pRow);
        if (!tChar) break;
        tRow += tChar;
    }
    return tRow;
}

TEST_F(LuaCommandTest, ExecuteAndCallRunTheirText)
{
    LuaManager::RegisterCommands();
    // Emptied after registration, so that row 0 holds the echo of the first command below.
    VirtualConsole::xStaticConsole->Clear();
    ktest::StderrCapture tCapture;
    OptionsManager::ExecuteCommand("LM_Execute \"answer = 6 * 7\"");
    OptionsManager::ExecuteCommand("LM \"short = LM_GetCallStack(0)\"");
    ASSERT_TRUE(Run("LM_NewMacro('Greet', 'greeting = \"%0 %1\"')"));
    OptionsManager::ExecuteCommand("LM_Call Greet hello \"big world\"");
    OptionsManager::ExecuteCommand("/Greet slash word");
    OptionsManager::ExecuteCommand("LM_Execute");
    OptionsManager::ExecuteCommand("LM_Execute \"x = = 1\"");
    const std::string tText = tCapture.Stop();

    EXPECT_EQ(GlobalText("answer"), "42");
    EXPECT_EQ(GlobalText("short"), "");
    // Both calls run Greet and set the same global, so this value comes from the later /Greet
    // line: %0 is slash and %1 is word.
    EXPECT_EQ(GlobalText("greeting"), "slash word");
    EXPECT_NE(tText.find("Lua Error during Execution A:"), std::string::npos);
    EXPECT_EQ(ConsoleRow(0).substr(0, 31), "LM_Execute \"answer = 6 * 7\"    ");
    EXPECT_EQ(lua_gettop(L()), 0);
    EXPECT_EQ(mLua->GetCallStackDepth(), 0);
}

TEST_F(LuaCommandTest, CallPassesQuotedWordsWhole)
{
    LuaManager::RegisterCommands();
    ASSERT_TRUE(Run("LM_NewMacro('Pair', 'first = \"%0\"; second = \"%1\"')"));
    ktest::StderrCapture tCapture;
    // The quotes bind two words into %0; split at the blank instead, first would be big and second
    // would be world.
    OptionsManager::ExecuteCommand("LM_Call Pair \"big world\" x");
    tCapture.Stop();
    EXPECT_EQ(GlobalText("first"), "big world");
    EXPECT_EQ(GlobalText("second"), "x");
}

} // namespace
