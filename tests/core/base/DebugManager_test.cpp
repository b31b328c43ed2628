// Debug manager: indentation of nested levels, switches by option name, the debug
// flags and the Debug_ script functions.
#include "core/base/BirchLinkedList.h"
#include "core/base/DebugManager.h"
#include "core/base/Global.h"
#include "core/options/OptionsManager.h"
#include "support/LuaFixture.h"
#include "support/StderrCapture.h"
#include "support/ValueGuard.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>

namespace {

// A fresh level stack and flag registry, no options manager, and the indent at 0.
class DebugState
{
public:
    // The body runs before the members are destroyed, so it deletes the lists made for this test;
    // the guards then put the previous pointers back. Deleting after the guards had run would
    // destroy the previous lists instead.
    ~DebugState()
    {
        delete DebugManager::xSuppressList;
        delete DebugManager::xDebugFlagList;
    }

private:
    ktest::ValueGuard<BirchLinkedList*> mLevels{DebugManager::xSuppressList, new BirchLinkedList(true)};
    ktest::ValueGuard<BirchLinkedList*> mFlags{DebugManager::xDebugFlagList, new BirchLinkedList(true)};
    ktest::ValueGuard<int> mIndent{DebugManager::xCurrentIndent, 0};
    ktest::ValueGuard<OptionsManager*> mOptions{Global::Shared()->gOptionsManager, nullptr};
};

class DebugManagerTest : public ::testing::Test
{
protected:
    DebugState mState;
};

TEST_F(DebugManagerTest, NoLevelsPrintsOnlyForcedText)
{
    ktest::StderrCapture tCapture;
    DebugManager::Print("hidden\n");
    DebugManager::ForcePrint("shown %d\n", 5);
    // Closing a level that was never opened must do nothing; the indent stays at 0 instead of
    // going negative.
    DebugManager::Pop();
    DebugManager::PopPrint("also hidden\n");
    EXPECT_EQ(tCapture.Stop(), "shown 5\n");
    EXPECT_EQ(DebugManager::xCurrentIndent, 0);
}

TEST_F(DebugManagerTest, IndentationTable)
{
    // Each step opens (+), prints (=), force-prints (!) or closes (-) a level;
    // "1"/"0" is the level's switch.
    struct Step
    {
        char rOperation;
        bool rOn;
        const char* rText;
    };
    // Only levels that are on add to the indent: A makes it 1, B leaves it at 1 and C makes it 2.
    // Each unit puts one blank before the text, so "in C" gets two.
    const Step tSteps[] = {
        {'+', true, "open A\n"},       // indent 1: written at 0
        {'=', false, "in A\n"},        // one blank deeper
        {'+', false, "open B\n"},      // off: not written, adds nothing
        {'=', false, "in B\n"},
        {'!', false, "forced in B\n"}, // forced text keeps the indentation
        {'+', true, "open C\n"},       // on inside off prints again
        {'=', false, "in C\n"},
        {'-', false, "close C\n"},
        {'-', false, "close B\n"},
        {'=', false, "back in A\n"},
        {'-', false, "close A\n"},
    };
    ktest::StderrCapture tCapture;
    for (const Step& tStep : tSteps) {
        switch (tStep.rOperation) {
        // The opening text is written at the indent in force before the new level counts, so "open
        // C" has one blank while the text inside it has two.
        case '+': DebugManager::PushPrint(tStep.rOn, "%s", tStep.rText); break;
        case '=': DebugManager::Print("%s", tStep.rText); break;
        case '!': DebugManager::ForcePrint("%s", tStep.rText); break;
        // The level is taken off before its closing text is written, which lines "close C" up with
        // "open C". Closing B writes nothing because B itself is off, even though A around it is
        // on.
        case '-': DebugManager::PopPrint("%s", tStep.rText); break;
        }
    }
    EXPECT_EQ(tCapture.Stop(), "open A\n"
                               " in A\n"
                               " forced in B\n"
                               " open C\n"
                               "  in C\n"
                               " close C\n"
                               " back in A\n"
                               "close A\n");
    EXPECT_EQ(DebugManager::xCurrentIndent, 0);
    EXPECT_EQ(DebugManager::xSuppressList->GetListSize(), 0);
}

TEST_F(DebugManagerTest, LevelGuardClosesUnlessReleased)
{
    ktest::StderrCapture tCapture;
    {
        DebugManager::PushPrint(true, "open\n");
        // The guard is created after the push and closes that level when the block ends. It does
        // so without text, as the captured output shows no line between the two openings.
        DebugManager::LevelGuard tLevel;
    }
    EXPECT_EQ(DebugManager::xSuppressList->GetListSize(), 0);
    EXPECT_EQ(DebugManager::xCurrentIndent, 0);
    {
        DebugManager::PushPrint(true, "open again\n");
        DebugManager::LevelGuard tLevel;
        // Release leaves the closing to the PopPrint below. Without it the destructor would pop a
        // second time, which inside another level would close that outer one.
        tLevel.Release();
        DebugManager::PopPrint("closed by hand\n");
    }
    EXPECT_EQ(DebugManager::xSuppressList->GetListSize(), 0);
    EXPECT_EQ(tCapture.Stop(), "open\nopen again\nclosed by hand\n");
}

TEST_F(DebugManagerTest, SwitchesByOptionName)
{
    // Without an options manager every named level is off, "TRUE" included.
    {
        ktest::StderrCapture tCapture;
        DebugManager::PushPrint("TRUE", "before options\n");
        DebugManager::Print("inside\n");
        DebugManager::PopPrint("end\n");
        EXPECT_EQ(tCapture.Stop(), "");
    }

    OptionsManager tOptions;
    Global::Shared()->gOptionsManager = &tOptions;
    bool tSwitch = true;
    // The option is tied to the address of tSwitch, so the plain assignment of false further down
    // is enough to turn the named level off.
    tOptions.AddOption("Debug_TestSwitch", &tSwitch, cxOptionTypeBool, "Config_Engine.lua");

    struct Case
    {
        const char* rName;
        const char* rFormat;
        bool rPrints;
    };
    // "TRUE" is on without being a registered option, but only in capitals: "true" is off like an
    // unknown name. A null name or a null format also gives a level that is off.
    const Case tCases[] = {
        {"TRUE", "x\n", true},
        {"Debug_TestSwitch", "x\n", true},
        {"Debug_NoSuchOption", "x\n", false},
        {"true", "x\n", false},
        {nullptr, "x\n", false},
        {"TRUE", nullptr, false},
    };
    for (const Case& tCase : tCases) {
        ktest::StderrCapture tCapture;
        DebugManager::PushPrint(tCase.rName, tCase.rFormat);
        // Even a level that is off takes its place on the stack, so each PushPrint can be matched
        // by one PopPrint without knowing the switch.
        EXPECT_EQ(DebugManager::xSuppressList->GetListSize(), 1);
        EXPECT_EQ(DebugManager::IsPrinting(), tCase.rPrints);
        DebugManager::Print("in\n");
        DebugManager::PopPrint("out\n");
        EXPECT_EQ(tCapture.Stop(), tCase.rPrints ? "x\n in\nout\n" : "") << (tCase.rName ? tCase.rName : "null");
        EXPECT_EQ(DebugManager::xCurrentIndent, 0);
    }
    tSwitch = false;
    ktest::StderrCapture tCapture;
    DebugManager::PushPrint("Debug_TestSwitch", "x\n");
    DebugManager::PopPrint("y\n");
    EXPECT_EQ(tCapture.Stop(), "");
}

TEST_F(DebugManagerTest, FlagsTable)
{
    DebugManager::RegisterDebugFlag(nullptr, true);
    EXPECT_EQ(DebugManager::xDebugFlagList->GetListSize(), 0);
    EXPECT_FALSE(DebugManager::GetDebugFlag("DAvaVurov"));
    // A flag has to be registered before it can be set; the value given here is lost, not kept for
    // a later registration.
    DebugManager::SetDebugFlag("DAvaVurov", true); // not registered: creates nothing
    EXPECT_FALSE(DebugManager::GetDebugFlag("DAvaVurov"));
    DebugManager::RegisterDebugFlag("DAvaVurov", false);
    DebugManager::SetDebugFlag("DAvaVurov", true);
    EXPECT_TRUE(DebugManager::GetDebugFlag("DAvaVurov"));
    EXPECT_FALSE(DebugManager::GetDebugFlag("davavurov")); // names keep their case
    DebugManager::RegisterDebugFlag("DAvaVurov", false);   // re-registering sets the value
    EXPECT_FALSE(DebugManager::GetDebugFlag("DAvaVurov"));
    // Two registrations under one name leave a single entry, the second only having changed its
    // value.
    EXPECT_EQ(DebugManager::xDebugFlagList->GetListSize(), 1);
    EXPECT_FALSE(DebugManager::GetDebugFlag(nullptr));
    DebugManager::SetDebugFlag(nullptr, true);
}

class DebugScriptTest : public ktest::LuaTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first because the next line needs its Lua state.
        ktest::LuaTest::SetUp();
        DebugManager::HookToLuaState(L());
    }
    DebugState mState;
    // This copy is taken after mState has cleared gOptionsManager. Members are destroyed in
    // reverse order, so the copy goes back first and mState then restores the manager pointer. It
    // also undoes the version text that a script sets.
    ktest::ValueGuard<Global> mGlobal{*Global::Shared()};
};

TEST_F(DebugScriptTest, ScriptTextsArePrintedLiterally)
{
    ktest::StderrCapture tCapture;
    // Script text is never used as a format, so "%s" and even "%%" come out unchanged. The number
    // 12 prints as text, a table prints as empty text after its indent, and the calls with two
    // arguments or none print nothing.
    ASSERT_TRUE(Run("Debug_PushPrint(true, 'open %s %d 100%\\n')\n"
                    "Debug_Print('in %n %s\\n')\n"
                    "Debug_ForcePrint('forced %x\\n')\n"
                    "Debug_Print(12)\n"
                    "Debug_Print({})\n"
                    "Debug_PopPrint('close %%\\n')\n"
                    "Debug_ForcePrint('a', 'b')\n"
                    "Debug_Print()\n"));
    // Neither 12 nor the table brings a line end, so their output and the closing text run
    // together as " 12 close %%".
    EXPECT_EQ(tCapture.Stop(), "open %s %d 100%\n"
                               " in %n %s\n"
                               " forced %x\n"
                               " 12"
                               " "
                               "close %%\n");
    EXPECT_EQ(DebugManager::xSuppressList->GetListSize(), 0);
}

TEST_F(DebugScriptTest, PushPrintSBeforeTheOptionsManagerLeavesTheEnclosingLevel)
{
    ktest::StderrCapture tCapture;
    DebugManager::PushPrint(true, "start-up\n");
    // The named push must add a level that is off even without an options manager. Otherwise "not
    // shown" would print and the script's PopPrint would close the start-up level. The last call
    // lacks its text and pushes nothing, or the size below would be 2.
    ASSERT_TRUE(Run("Debug_PushPrintS('Debug_MainLoop', 'script level\\n')\n"
                    "Debug_Print('not shown\\n')\n"
                    "Debug_PopPrint('bye\\n')\n"
                    "Debug_PushPrintS('TRUE')\n"));
    EXPECT_EQ(tCapture.Stop(), "start-up\n");
    EXPECT_EQ(DebugManager::xSuppressList->GetListSize(), 1);
    EXPECT_TRUE(DebugManager::IsPrinting());
    EXPECT_EQ(DebugManager::xCurrentIndent, 1);
    // Closes the start-up level that the test itself opened.
    DebugManager::Pop();
}

TEST_F(DebugScriptTest, FlagsFromScripts)
{
    ktest::StderrCapture tCapture;
    // The first set comes before registration and has no effect, so b is false. Registering with 1
    // gives true, as Lua counts any number as true, and an explicit nil still counts as an
    // argument and clears the flag. The calls that lack arguments report an error, and "Other" is
    // not registered.
    ASSERT_TRUE(Run("a = Debug_GetFlag('ScriptFlag')\n"
                    "Debug_SetFlag('ScriptFlag', true)\n"
                    "b = Debug_GetFlag('ScriptFlag')\n"
                    "Debug_RegisterFlag('ScriptFlag', 1)\n"
                    "c = Debug_GetFlag('ScriptFlag')\n"
                    "Debug_SetFlag('ScriptFlag', nil)\n"
                    "d = Debug_GetFlag('ScriptFlag')\n"
                    "e = Debug_GetFlag()\n"
                    "Debug_RegisterFlag('Other')\n"
                    "Debug_SetFlag('Other')\n"));
    EXPECT_EQ(GlobalText("a"), "false");
    EXPECT_EQ(GlobalText("b"), "false");
    EXPECT_EQ(GlobalText("c"), "true");
    EXPECT_EQ(GlobalText("d"), "false");
    EXPECT_EQ(GlobalText("e"), "false");
    const std::string tErrors = tCapture.Stop();
    EXPECT_NE(tErrors.find("Debug_GetFlag: Failed, invalid argument list."), std::string::npos);
    EXPECT_NE(tErrors.find("Debug_RegisterFlag: Failed, invalid argument list."), std::string::npos);
    EXPECT_NE(tErrors.find("Debug_SetFlag: Failed, invalid argument list."), std::string::npos);
    EXPECT_EQ(DebugManager::xDebugFlagList->GetListSize(), 1);
}

TEST_F(DebugScriptTest, SetVersionKeepsAtMost79Characters)
{
    const std::string tLong(100, 'v');
    ASSERT_TRUE(Run("Debug_SetVersion('" + tLong + "')"));
    EXPECT_EQ(std::string(Global::Shared()->gVersionText), std::string(79, 'v'));
    // The calls without an argument and with a table leave the text of the first call in place,
    // and its "%s" is stored as it stands.
    ASSERT_TRUE(Run("Debug_SetVersion('1.2 %s')\nDebug_SetVersion()\nDebug_SetVersion({})"));
    EXPECT_STREQ(Global::Shared()->gVersionText, "1.2 %s");
    // Only checks that the function is registered and runs without a Lua error.
    ASSERT_TRUE(Run("Debug_DropEvents()"));
}

} // namespace
