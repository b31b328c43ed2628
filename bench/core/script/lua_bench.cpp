// Script calls into native code: a bare lua_CFunction, a script function in the
// engine's form (count check, manager fetch), and a property-style call through
// the shared matcher with 100 properties. Each iteration makes 1000 calls.
#include "core/base/Global.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"
#include "support/BenchContext.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

// Compares three ways for a Lua loop to enter C. RunCalls registers the hooks in a new
// LuaManager's state, compiles a loop around the chosen one and runs that loop once per benchmark
// iteration. The BM_ functions differ only in the hook and the property name they pass, so the
// gaps between their times come from the work inside the hooks.
constexpr int cxCallsPerIteration = 1000;

int Hook_Bench_Bare(lua_State*)
{
    return 0;
}

int Hook_Bench_Registered(lua_State* L)
{
    // The loop passes a name and a number, so the count is 2 and the error branch is not taken.
    if (lua_gettop(L) != 2) return LuaArgError("Bench_Registered");
    LuaManager* tManager = LuaManager::Fetch();
    benchmark::DoNotOptimize(tManager);
    return 0;
}

int gxHits = 0;
int CountHit(lua_State*, void*)
{
    gxHits++;
    return 0;
}

const LuaPropertyTable& HundredProperties()
{
    static std::vector<std::string> xNames;
    static std::vector<LuaPropertyTable::Row> xRows;
    if (xRows.empty()) {
        for (int i = 0; i < 100; i++) xNames.push_back("Property Number " + std::to_string(i));
        // Starts only after all names are pushed: growing xNames can move its strings and leave
        // earlier c_str() pointers dangling.
        for (int i = 0; i < 100; i++) xRows.push_back({xNames[i].c_str(), 2, CountHit});
    }
    static const LuaPropertyTable xTable("Bench_SetProperty", xRows);
    return xTable;
}

int Hook_Bench_SetProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("Bench_SetProperty");
    return HundredProperties().Dispatch(L, nullptr);
}

// Runs a Lua loop of 1000 calls of pFunction with the arguments ('<name>', 1).
void RunCalls(benchmark::State& pState, const char* pFunction, const char* pProperty)
{
    BenchStateScope tState;
    LuaManager tManager;
    Global::Shared()->gLuaManager = &tManager;
    lua_State* L = tManager.GetLuaState();
    lua_register(L, "Bench_Bare", Hook_Bench_Bare);
    lua_register(L, "Bench_Registered", Hook_Bench_Registered);
    lua_register(L, "Bench_SetProperty", Hook_Bench_SetProperty);
    // Builds the static table now, so the first timed call does not pay for it.
    HundredProperties();

    // The local makes f an upvalue of the loop function, which avoids a global lookup on each
    // call.
    const std::string tSource = std::string("local f = ") + pFunction + "\nreturn function() for i = 1, " +
                                std::to_string(cxCallsPerIteration) + " do f('" + pProperty + "', 1) end end";
    luaL_loadstring(L, tSource.c_str());
    lua_call(L, 0, 1);
    for (auto _ : pState) {
        // lua_call consumes the function it runs, so a copy is pushed and the original stays for
        // the next round.
        lua_pushvalue(L, -1);
        lua_call(L, 0, 0);
    }
    lua_pop(L, 1);
    pState.SetItemsProcessed(pState.iterations() * cxCallsPerIteration);
}

} // namespace

static void BM_LuaBareCall(benchmark::State& pState)
{
    RunCalls(pState, "Bench_Bare", "Property Number 99");
}
BENCHMARK(BM_LuaBareCall);

static void BM_LuaRegisteredCall(benchmark::State& pState)
{
    RunCalls(pState, "Bench_Registered", "Property Number 99");
}
BENCHMARK(BM_LuaRegisteredCall);

static void BM_LuaPropertyCall100(benchmark::State& pState)
{
    // Index 99 is the last row, and its registered name has capitals, so a hit needs a match that
    // ignores case.
    RunCalls(pState, "Bench_SetProperty", "property number 99");
}
BENCHMARK(BM_LuaPropertyCall100);
