// The Lua manager: argument lists, the call stack in error messages, loading and
// run failures, the alternate directory, timers and the LM_ script functions.
#include "core/script/LuaManager.h"

#include "core/data/DataLibrary.h"
#include "core/base/RootObject.h"

#include "support/LuaFixture.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

using LuaManagerTest = ktest::LuaTest;

TEST_F(LuaManagerTest, ArgumentPairsReachTheScriptAsText)
{
    ktest::TempDir tDir;
    const std::string tPath = tDir.Write("args.lua",
                                         "n = LM_GetNumOfArgs()\n"
                                         "a0 = LM_GetScriptArgument(0)\n"
                                         "a0n = LM_GetScriptArgument(0, 'N')\n"
                                         "a1 = LM_GetScriptArgument(1)\n"
                                         "a2 = LM_GetScriptArgument(2)\n"
                                         "a1n = LM_GetScriptArgument(1, 'N')\n");
    // Each value follows a letter for its type: N for a number, S for text. The number comes back
    // as the text 3.000000 unless the script asks for 'N'; asking that of abc gives 0. Index 2 is
    // past the list and gives nil.
    mLua->ExecuteLuaFile(tPath.c_str(), 2, "N", 3.0, "S", "abc");
    EXPECT_EQ(GlobalText("n"), "2");
    EXPECT_EQ(GlobalText("a0"), "3.000000");
    EXPECT_EQ(GlobalNumber("a0n"), 3.0);
    EXPECT_EQ(GlobalText("a1"), "abc");
    EXPECT_EQ(GlobalText("a2"), "nil");
    EXPECT_EQ(GlobalNumber("a1n"), 0.0);

    // A null text leaves its slot to the next argument; the declared count stays.
    mLua->ExecuteLuaFile(tPath.c_str(), 3, "S", static_cast<const char*>(nullptr), "S", "x", "S", "y");
    EXPECT_EQ(GlobalText("n"), "3");
    EXPECT_EQ(GlobalText("a0"), "x");
    EXPECT_EQ(GlobalText("a1"), "y");
    // The count of 3 is the declared one while two slots are filled, so a script that loops up to
    // LM_GetNumOfArgs() can meet nil at the end.
    EXPECT_EQ(GlobalText("a2"), "nil");

    // Running without arguments empties the list.
    mLua->ExecuteLuaFile(tPath.c_str());
    EXPECT_EQ(GlobalText("n"), "0");
    EXPECT_EQ(GlobalText("a0"), "nil");
}

TEST_F(LuaManagerTest, UnknownPairTypeIsReportedAndSkipped)
{
    ktest::TempDir tDir;
    const std::string tPath = tDir.Write("args.lua", "a0 = LM_GetScriptArgument(0)\n");
    ktest::StderrCapture tCapture;
    mLua->ExecuteLuaFile(tPath.c_str(), 1, "Q", 1.0);
    EXPECT_NE(tCapture.Stop().find("LuaManager::ExecuteLuaFile:  Error, cannot resolve type Q\n"), std::string::npos);
    EXPECT_EQ(GlobalText("a0"), "nil");
}

TEST_F(LuaManagerTest, NestedRunReplacesTheCallersArguments)
{
    ktest::TempDir tDir;
    const std::string tInner = tDir.Write("inner.lua", "inner0 = LM_GetScriptArgument(0)\n");
    const std::string tOuter = tDir.Write("outer.lua",
                                          "before = LM_GetScriptArgument(0)\n"
                                          "LM_ExecuteScript('" + tInner + "', 'x', 2.5, true, 3)\n"
                                          "after = LM_GetScriptArgument(0)\n"
                                          "count = LM_GetNumOfArgs()\n"
                                          "third = LM_GetScriptArgument(2)\n");
    // One argument list is shared by nested runs and not restored on return: mine is gone once
    // inner.lua has run, so the outer script has to read what it needs before LM_ExecuteScript.
    // The count of 4 includes the boolean, though three slots are filled: x, 2.5 and 3.
    mLua->ExecuteLuaFile(tOuter.c_str(), 1, "S", "mine");
    EXPECT_EQ(GlobalText("before"), "mine");
    EXPECT_EQ(GlobalText("inner0"), "x");
    EXPECT_EQ(GlobalText("after"), "x");
    EXPECT_EQ(GlobalText("count"), "4");
    // The boolean has no string form: 3 moves up into its slot.
    EXPECT_EQ(GlobalText("third"), "3");
}

// Lets a script see which object is active during its run. -1 stands for both no library and no
// active object, and the returned 1 tells Lua that one result is on the stack.
int Hook_Test_ActiveId(lua_State* L)
{
    RootObject* tActive = DataLibrary::Fetch() ? DataLibrary::Fetch()->GetActiveObject() : nullptr;
    lua_pushinteger(L, tActive ? tActive->GetID() : -1);
    return 1;
}

TEST_F(LuaManagerTest, PushExecPopMakesTheObjectActiveForTheRun)
{
    DataLibrary tLibrary;
    ktest::ValueGuard tLibraryGuard(Global::Shared()->gDataLibrary, &tLibrary);
    lua_register(L(), "Test_ActiveId", Hook_Test_ActiveId);
    ktest::TempDir tDir;
    const std::string tPath = tDir.Write("active.lua", "active = Test_ActiveId()\narg0 = LM_GetScriptArgument(0)\n");
    RootObject tObject;

    mLua->PushExecPop(&tObject, tPath.c_str(), 1, "S", "given");
    EXPECT_EQ(GlobalNumber("active"), tObject.GetID());
    EXPECT_EQ(GlobalText("arg0"), "given");
    EXPECT_EQ(tLibrary.GetActiveObject(), nullptr);
    EXPECT_EQ(tLibrary.GetActiveStackSize(), 0);

    // The bypass form leaves the argument list as it is, so the text from the run before is still
    // there; PushExecPop without arguments empties it.
    mLua->PushExecPopBypass(&tObject, tPath.c_str());
    EXPECT_EQ(GlobalText("arg0"), "given");
    mLua->PushExecPop(&tObject, tPath.c_str());
    EXPECT_EQ(GlobalText("arg0"), "nil");

    // A script that does not load still pops what was pushed.
    ktest::StderrCapture tCapture;
    mLua->PushExecPop(&tObject, tDir.File("missing.lua").c_str());
    mLua->PushExecPop(&tObject, nullptr, 1, "N", 1.0);
    tCapture.Stop();
    EXPECT_EQ(tLibrary.GetActiveObject(), nullptr);
    EXPECT_EQ(tLibrary.GetActiveStackSize(), 0);
}

TEST_F(LuaManagerTest, CallStackNamesTheRunningScript)
{
    ktest::TempDir tDir;
    const std::string tInner = tDir.Write("inner.lua", "inner_top = LM_GetCallStack(0)\ninner_below = LM_GetCallStack(1)\n");
    const std::string tOuter = tDir.Write("outer.lua", "outer_top = LM_GetCallStack(0)\n"
                                                       "LM_ExecuteScript('" + tInner + "')\n"
                                                       "outer_again = LM_GetCallStack(0)\n"
                                                       "too_deep = LM_GetCallStack(5)\n");
    // Index 0 is the innermost script and higher numbers go outward to its callers. The entry of
    // inner.lua is popped when it ends, so outer.lua sees itself at 0 again.
    mLua->ExecuteLuaFile(tOuter.c_str());
    EXPECT_EQ(GlobalText("outer_top"), tOuter);
    EXPECT_EQ(GlobalText("inner_top"), tInner);
    EXPECT_EQ(GlobalText("inner_below"), tOuter);
    EXPECT_EQ(GlobalText("outer_again"), tOuter);
    EXPECT_EQ(GlobalText("too_deep"), "nil");
    EXPECT_EQ(mLua->GetCallStackDepth(), 0);

    ASSERT_TRUE(Run("internal = LM_GetCallStack(0)"));
    EXPECT_EQ(GlobalText("internal"), "INTERNAL");
    // CompileLuaFile takes the script text itself, not a path, and ExecuteLoadedFile runs what it
    // loaded.
    ASSERT_TRUE(mLua->CompileLuaFile("passed = LM_GetCallStack(0)"));
    ASSERT_TRUE(mLua->ExecuteLoadedFile());
    EXPECT_EQ(GlobalText("passed"), "");
}

TEST_F(LuaManagerTest, FailuresPrintTheirMessagesAndLeaveEverythingBalanced)
{
    ktest::TempDir tDir;
    const std::string tSyntax = tDir.Write("syntax.lua", "x = = 1\n");
    // The third line indexes a nil local, which gives the :3: searched for below; the first line
    // shows that work done before an error stays.
    const std::string tRuntime = tDir.Write("runtime.lua", "ran_before = true\nlocal t = nil\nt.field = 1\n");
    const std::string tCaller = tDir.Write("caller.lua", "LM_ExecuteScript('" + tRuntime + "')\ncaller_went_on = true\n");
    const std::string tMissing = tDir.File("missing.lua");

    ktest::StderrCapture tCapture;
    mLua->ExecuteLuaFile(tSyntax.c_str());
    mLua->ExecuteLuaFile(tCaller.c_str());
    mLua->ExecuteLuaFile(tMissing.c_str());
    const std::string tText = tCapture.Stop();

    EXPECT_NE(tText.find("Lua Error during (B) Loading: "), std::string::npos);
    EXPECT_NE(tText.find(" Reg Path: " + tSyntax + "\n"), std::string::npos);
    EXPECT_NE(tText.find(" Reg Path: " + tMissing + "\n"), std::string::npos);
    // The run-time message names the failing script and line, and the traceback
    // goes on to the script that ran it.
    const size_t tExec = tText.find("Lua Error during Execution A: " + tRuntime + ":3:");
    ASSERT_NE(tExec, std::string::npos) << tText;
    EXPECT_NE(tText.find(tCaller, tExec), std::string::npos);

    EXPECT_EQ(GlobalText("ran_before"), "true");
    EXPECT_EQ(GlobalText("caller_went_on"), "true");
    EXPECT_EQ(mLua->GetCallStackDepth(), 0);
    EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(LuaManagerTest, EndlessSelfRunIsStoppedByLua)
{
    ktest::TempDir tDir;
    const std::string tPath = tDir.File("again.lua");
    tDir.Write("again.lua", "depth = (depth or 0) + 1\nLM_ExecuteScript('" + tPath + "')\n");
    ktest::StderrCapture tCapture;
    mLua->ExecuteLuaFile(tPath.c_str());
    // Lua refuses the innermost load or run once its C call depth runs out.
    const std::string tText = tCapture.Stop();
    EXPECT_NE(tText.find("too many C levels"), std::string::npos) << tText.substr(0, 600);
    // A depth above 10 shows that runs really nested before Lua gave up, not that the first one
    // was refused.
    EXPECT_GT(GlobalNumber("depth"), 10.0);
    EXPECT_EQ(mLua->GetCallStackDepth(), 0);
    EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(LuaManagerTest, StringLoadFailureAlwaysPrints)
{
    // Silence is on here, and yet a string that fails to load is reported; errors from loading a
    // script file obey the flag.
    ktest::ValueGuard tSilent(LuaManager::xFailSilently, true);
    ktest::StderrCapture tCapture;
    EXPECT_FALSE(mLua->LoadLuaString("this is not lua"));
    const std::string tText = tCapture.Stop();
    EXPECT_NE(tText.find("Lua Error during (C) string-loading: "), std::string::npos);
    EXPECT_NE(tText.find(" String: this is not lua\n"), std::string::npos);
    EXPECT_EQ(lua_gettop(L()), 0);
    EXPECT_EQ(mLua->GetCallStackDepth(), 0);
}

TEST_F(LuaManagerTest, CompiledTextThatFailsReportsAsExecutionError)
{
    ktest::StderrCapture tCapture;
    // Broken text still gives true here: the error is kept and comes out when ExecuteLoadedFile
    // runs, so its result is the one to check.
    EXPECT_TRUE(mLua->CompileLuaFile("x = = 2"));
    EXPECT_FALSE(mLua->ExecuteLoadedFile());
    const std::string tText = tCapture.Stop();
    EXPECT_NE(tText.find("Lua Error during Execution A: [string \"Passed Chunk\"]:1:"), std::string::npos) << tText;
    EXPECT_EQ(lua_gettop(L()), 0);
    EXPECT_EQ(mLua->GetCallStackDepth(), 0);
}

TEST_F(LuaManagerTest, ChunkResultsDoNotPileUpOnTheStack)
{
    for (int i = 0; i < 1000; i++) ASSERT_TRUE(Run("return 1, 2, 3, 4, 5"));
    EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(LuaManagerTest, BinaryChunksAreRefusedAsStrings)
{
    ktest::StderrCapture tCapture;
    // These bytes are the signature that opens a precompiled Lua chunk. The hex escape ends before
    // L, which is not a hex digit, so the string is ESC, L, u, a.
    EXPECT_FALSE(mLua->LoadLuaString("\x1bLua"));
    tCapture.Stop();
    EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(LuaManagerTest, AlternateDirectoryRetriesWithTheOtherPrefix)
{
    ktest::TempDir tDir;
    ktest::WorkingDirGuard tCwd(tDir.Path());
    tDir.Write("Mods/Scripts/x.lua", "alt_loaded = LM_GetCallStack(0)\n");
    // The prefix is compared without regard to letter case, so data/ matches Data/. It is then
    // replaced and the rest kept: data/Scripts/x.lua becomes Mods/Scripts/x.lua.
    mLua->SetAltDirectory("Data/", "Mods/");

    mLua->ExecuteLuaFile("data/Scripts/x.lua");
    // The call stack shows the path that loaded.
    EXPECT_EQ(GlobalText("alt_loaded"), "Mods/Scripts/x.lua");
    EXPECT_EQ(lua_gettop(L()), 0);

    ktest::StderrCapture tCapture;
    mLua->ExecuteLuaFile("data/Scripts/y.lua");
    const std::string tText = tCapture.Stop();
    const size_t tAlt = tText.find(" Alt Path: Mods/Scripts/y.lua\n");
    const size_t tReg = tText.find(" Reg Path: data/Scripts/y.lua\n");
    ASSERT_NE(tAlt, std::string::npos);
    ASSERT_NE(tReg, std::string::npos);
    // "Lua Error: " with its colon does not match the later "Lua Error during", so these lines fix
    // the order: the message and path of the retry first, then those of the first attempt. A
    // missing (B) message would be npos and fail the last comparison.
    EXPECT_LT(tText.find("Lua Error: "), tAlt);
    EXPECT_LT(tAlt, tText.find("Lua Error during (B) Loading: "));
    EXPECT_LT(tText.find("Lua Error during (B) Loading: "), tReg);
    EXPECT_EQ(lua_gettop(L()), 0);

    // Paths outside the "from" prefix are never retried.
    ktest::StderrCapture tSecond;
    mLua->ExecuteLuaFile("Other/y.lua");
    EXPECT_EQ(tSecond.Stop().find("Alt Path"), std::string::npos);
}

TEST_F(LuaManagerTest, SilenceHidesLoadAndHelperErrorsButNotNoMatch)
{
    ASSERT_TRUE(Run("LM_SetSilenceFlag(true)"));
    EXPECT_TRUE(LuaManager::xFailSilently);
    ktest::StderrCapture tCapture;
    mLua->ExecuteLuaFile("no/such/script.lua");
    EXPECT_FALSE(Run("error('quiet')"));
    LuaArgError("Fn");
    LuaTypeError("Fn");
    LuaPropertyError("Fn", "Prop", 2);
    LuaPropertyNoMatchError("Fn", "Prop");
    // Comparing the whole capture proves that the failed load, the failed run and the other three
    // helpers printed nothing. (no script) stands where the path would be, because the call stack
    // is empty.
    EXPECT_EQ(tCapture.Stop(), "Fn: Failed, Prop does not match any property. (no script).\n");
    ASSERT_TRUE(Run("LM_SetSilenceFlag(false)"));
    EXPECT_FALSE(LuaManager::xFailSilently);
}

TEST_F(LuaManagerTest, ErrorHelpersPrintExactTextsWithTheScriptPath)
{
    ktest::TempDir tDir;
    const std::string tPath = tDir.Write("helpers.lua", "LM_GetRandomNumber()\nLM_StartTimer()\n");
    ktest::StderrCapture tCapture;
    mLua->ExecuteLuaFile(tPath.c_str());
    // Helpers called from C++ take the script name from the top of the call stack; without this
    // entry their messages would read (no script).
    mLua->PushCallStack("Here.lua");
    // A null function or property name returns 0 and prints nothing, which is why the expected
    // text has no line for those two calls.
    EXPECT_EQ(LuaArgError(nullptr), 0);
    EXPECT_EQ(LuaArgError("A"), 0);
    EXPECT_EQ(LuaTypeError("B"), 0);
    EXPECT_EQ(LuaPropertyError("C", "Size", 3), 0);
    EXPECT_EQ(LuaPropertyError("C", nullptr, 3), 0);
    EXPECT_EQ(LuaPropertyNoMatchError("D", "Hue"), 0);
    // Given a Lua state, the helper also pushes nil and returns 1, so a script function can return
    // this call directly and hand its caller a nil.
    EXPECT_EQ(LuaArgError("E", L()), 1);
    EXPECT_TRUE(lua_isnil(L(), -1));
    EXPECT_EQ(LuaTypeError("F", L()), 1);
    lua_settop(L(), 0);
    mLua->PopCallStack();
    EXPECT_EQ(tCapture.Stop(), "LM_GetRandomNumber: Failed, invalid argument list. " + tPath + ".\n"
                               "LM_StartTimer: Failed, invalid argument list. " + tPath + ".\n"
                               "A: Failed, invalid argument list. Here.lua.\n"
                               "B: Failed, rActiveObject was wrong type, or NULL. Here.lua\n"
                               "C: Failed, cannot resolve Size with 3 args. Here.lua.\n"
                               "D: Failed, Hue does not match any property. Here.lua.\n"
                               "E: Failed, invalid argument list. Here.lua.\n"
                               "F: Failed, rActiveObject was wrong type, or NULL. Here.lua\n");
}

float gxFakeNow = 0.0f;
float FakeClock()
{
    return gxFakeNow;
}

TEST_F(LuaManagerTest, TimersKeepWholeSecondStarts)
{
    ktest::ValueGuard tClock(LuaManager::xTimerClock, &FakeClock);
    // The start is stored as a whole second: 12.7 becomes 12, so at 13.2 the timer reads 1.2 and
    // not 0.5. The restart at 20.5 likewise counts from 20 and gives 1.0 at 21.0.
    ktest::ValueGuard tNow(gxFakeNow, 12.7f);
    ASSERT_TRUE(Run("LM_StartTimer('Walk')"));
    gxFakeNow = 13.2f;
    ASSERT_TRUE(Run("checked = LM_CheckTimer('Walk')"));
    EXPECT_NEAR(GlobalNumber("checked"), 1.2, 1e-5);
    EXPECT_FLOAT_EQ(mLua->CheckTimer("walk"), 0.0f); // names keep their case

    gxFakeNow = 20.5f;
    ASSERT_TRUE(Run("LM_StartTimer('Walk')")); // restarts
    gxFakeNow = 21.0f;
    // Finishing removes the timer, so the second call finds nothing and gives 0, as does a name
    // that was not started.
    ASSERT_TRUE(Run("finished = LM_FinishTimer('Walk'); again = LM_FinishTimer('Walk'); unknown = LM_CheckTimer('Nope')"));
    EXPECT_NEAR(GlobalNumber("finished"), 1.0, 1e-5);
    EXPECT_EQ(GlobalNumber("again"), 0.0);
    EXPECT_EQ(GlobalNumber("unknown"), 0.0);
}

TEST_F(LuaManagerTest, RandomNumbersStayInTheirRange)
{
    srand(7);
    // When the lower bound is above the upper one, the lower is returned: 5 for (5, 2). The last
    // range has 4294967296 values, more than a 32-bit integer can count, so computing its width as
    // an int would overflow.
    ASSERT_TRUE(Run("same = LM_GetRandomNumber(1, 1)\n"
                    "inverted = LM_GetRandomNumber(5, 2)\n"
                    "ok = true\n"
                    "for i = 1, 500 do local v = LM_GetRandomNumber(-3, 3); if v < -3 or v > 3 or v % 1 ~= 0 then ok = false end end\n"
                    "wide = LM_GetRandomNumber(-2147483648, 2147483647)\n"));
    EXPECT_EQ(GlobalText("same"), "1");
    EXPECT_EQ(GlobalText("inverted"), "5");
    EXPECT_EQ(GlobalText("ok"), "true");
    EXPECT_GE(GlobalNumber("wide"), -2147483648.0);
    ktest::StderrCapture tCapture;
    ASSERT_TRUE(Run("bad = LM_GetRandomNumber(1)"));
    tCapture.Stop();
    EXPECT_EQ(GlobalText("bad"), "0");
}

TEST_F(LuaManagerTest, SystemFactsAndScriptArgumentFallbacks)
{
    ktest::StderrCapture tCapture;
    // Extra arguments are ignored. Calling LM_GetScriptArgument without an index gives the text
    // NULL, unlike an index past the list, which gives nil.
    ASSERT_TRUE(Run("lib = LM_GetSystemLibrary(1, 2)\nos = LM_GetSystemOS()\nnone = LM_GetScriptArgument()"));
    EXPECT_NE(tCapture.Stop().find("LM_GetScriptArgument: Failed, invalid argument list."), std::string::npos);
    EXPECT_EQ(GlobalText("lib"), "SDL");
    EXPECT_EQ(GlobalText("os"), "OSX");
    EXPECT_EQ(GlobalText("none"), "NULL");
}

// Every LM_ function called with nothing, nil, wrong types and extra values:
// none may crash or raise a Lua error, and the script must run to its end.
TEST_F(LuaManagerTest, NoFunctionBreaksOnBadArguments)
{
    const char* const tFunctions[] = {
        "LM_GetSystemLibrary", "LM_GetSystemOS", "LM_SetAlternateDirectory", "LM_GetRandomNumber",
        "LM_SetSilenceFlag", "LM_GetCallStack", "LM_BootTarballMode", "LM_StartTimer", "LM_CheckTimer",
        "LM_FinishTimer", "LM_ExecuteScript", "LM_GetNumOfArgs", "LM_GetScriptArgument", "LM_NewMacro",
        "LM_AppendMacro", "LM_Call",
    };
    // Several values aim at conversions: 0/0 is NaN, 1e308 is far past int and float, 2147483648
    // is one more than INT_MAX, and the nil between 'a' and 'b' leaves a gap in the list.
    const char* const tArgumentLists[] = {
        "", "nil", "nil, nil", "{}", "{}, {}", "true", "print", "0/0", "1e308, -1e308", "'a', nil, 'b'",
        "-1", "2147483648", "'x', {}, print, true, 1.5",
    };
    ktest::ValueGuard tSilent(LuaManager::xFailSilently, false);
    ktest::StderrCapture tCapture;
    for (const char* tFunction : tFunctions) {
        for (const char* tArguments : tArgumentLists) {
            const std::string tCall = std::string(tFunction) + "(" + tArguments + ")\nreached_end = true";
            // Cleared before each call, or the true left by the call before would hide a script
            // that stopped early.
            ASSERT_TRUE(Run("reached_end = false")) << tCall;
            EXPECT_TRUE(Run(tCall)) << tCall;
            EXPECT_EQ(GlobalText("reached_end"), "true") << tCall;
            // LM_SetSilenceFlag is among the functions and can turn silence on; switching it off
            // again keeps the error printing in play for the calls that follow.
            LuaManager::xFailSilently = false;
        }
    }
    tCapture.Stop();
    EXPECT_EQ(lua_gettop(L()), 0);
    EXPECT_EQ(mLua->GetCallStackDepth(), 0);
}

TEST(LuaEightCharacterNames, CompareAndCopy)
{
    EXPECT_TRUE(CompareEight("floor4_8", "FLOOR4_8"));
    EXPECT_FALSE(CompareEight("FLOOR4_8", "FLOOR4_9"));
    EXPECT_TRUE(CompareEight("STEP1", "step1"));
    EXPECT_FALSE(CompareEight("STEP1", "STEP12"));
    EXPECT_TRUE(CompareEight("ABCDEFGHxx", "abcdefghyy")); // only eight positions count
    EXPECT_TRUE(CompareEight("[]^_", "[]^_"));
    // The codes of { and [ are 32 apart, just like a letter and its capital, so folding case by
    // masking that bit would wrongly make them equal.
    EXPECT_FALSE(CompareEight("{", "["));

    char tName[9] = "ZZZZZZZZ";
    CopyEight(tName, "ABCDEFGHIJ");
    EXPECT_EQ(std::string(tName), "ABCDEFGH");
    CopyEight(tName, "AB");
    // Short names are filled up with zeros, which overwrites the C to H of the copy before. The
    // length of 8 is given because a plain conversion would stop at the first zero.
    EXPECT_EQ(std::string(tName, 8), std::string("AB\0\0\0\0\0\0", 8));
    CopyEight(nullptr, "AB");
    CopyEight(tName, nullptr);
}

} // namespace

namespace {

// The argument readers stand between every script number and the engine: past the
// target type's range an integer holds at its end and a float reads as the infinity
// of its sign (which finite checks refuse); NaN reads as 0 for integers.
TEST_F(LuaManagerTest, NumberArgumentsPastTheirTypesRange)
{
    struct Case { double mValue; int mInt; float mFloat; };
    const float tInf = std::numeric_limits<float>::infinity();
    // Integers are cut toward zero, so -2.5 gives -2. The values 3.4e38 and 3.5e38 lie on either
    // side of the largest float, about 3.403e38: the first stays finite, the second reads as
    // infinity.
    const Case tCases[] = {
        { 1.5, 1, 1.5f },
        { -2.5, -2, -2.5f },
        { 1e300, INT_MAX, tInf },
        { -1e300, INT_MIN, -tInf },
        { 3.5e38, INT_MAX, tInf },
        { 3.4e38, INT_MAX, 3.4e38f },
        { HUGE_VAL, INT_MAX, tInf },
        { -HUGE_VAL, INT_MIN, -tInf },
    };
    for (const Case& rCase : tCases) {
        SCOPED_TRACE(rCase.mValue);
        // Emptied so that the pushed number lands at index 1, where the readers look.
        lua_settop(L(), 0);
        lua_pushnumber(L(), rCase.mValue);
        EXPECT_EQ(LuaArgInt(L(), 1), rCase.mInt);
        EXPECT_EQ(LuaArgFloat(L(), 1), rCase.mFloat);
    }
    lua_settop(L(), 0);
    lua_pushnumber(L(), std::nan(""));
    EXPECT_EQ(LuaArgInt(L(), 1), 0);
    EXPECT_TRUE(std::isnan(LuaArgFloat(L(), 1)));
    lua_settop(L(), 0);
}

} // namespace
