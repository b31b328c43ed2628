// A text-adventure save, as the text level makes it: gzTextVar captured into a table
// snapshot, then written to a ".tls" file. Three games: a 5 x 5 grid of rooms linked
// to their neighbours (every path from the start room is captured, about 4 MB), and
// flat tables of 500,000 and 900,000 numbers (5 and 9 MB). Capture and write are measured apart; the write
// should grow with the bytes, not with their square.
#include "core/base/Global.h"
#include "core/script/LuaManager.h"
#include "core/script/PortableLuaState.h"
#include "support/BenchContext.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum SaveGame
{
    cRoomGrid,
    cFlatHalfMillion,
    cFlatNineHundredThousand,
};

const char* SaveSource(SaveGame pGame)
{
    switch (pGame) {
    case cRoomGrid:
        // Each room names its neighbours; the game keeps the room the player starts in.
        return R"LUA(
            local tRooms = {}
            for y = 1, 5 do
                for x = 1, 5 do tRooms[(y - 1) * 5 + x] = { sName = "Room " .. x .. "," .. y } end
            end
            for y = 1, 5 do
                for x = 1, 5 do
                    local tRoom = tRooms[(y - 1) * 5 + x]
                    if y > 1 then tRoom.n = tRooms[(y - 2) * 5 + x] end
                    if y < 5 then tRoom.s = tRooms[y * 5 + x] end
                    if x > 1 then tRoom.w = tRooms[(y - 1) * 5 + x - 1] end
                    if x < 5 then tRoom.e = tRooms[(y - 1) * 5 + x + 1] end
                end
            end
            gzTextVar = { iTurn = 12, sPlayer = "Wanderer", zStart = tRooms[1] }
        )LUA";
    case cFlatHalfMillion:
        return "gzTextVar = {} for i = 1, 500000 do gzTextVar[i] = i end";
    case cFlatNineHundredThousand:
        return "gzTextVar = {} for i = 1, 900000 do gzTextVar[i] = i end";
    }
    return "";
}

// Sends standard error to nowhere for one scope: the room grid's capture cuts every
// way back round the grid and warns about the first of them each time.
class QuietStderr
{
public:
    QuietStderr()
    {
        fflush(stderr);
        mSaved = dup(STDERR_FILENO);
        const int tNowhere = open("/dev/null", O_WRONLY);
        if (tNowhere >= 0) {
            dup2(tNowhere, STDERR_FILENO);
            close(tNowhere);
        }
    }
    ~QuietStderr()
    {
        fflush(stderr);
        if (mSaved >= 0) {
            dup2(mSaved, STDERR_FILENO);
            close(mSaved);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int mSaved = -1;
};

// A Lua manager holding the game's gzTextVar, and a scratch folder for the file.
class SaveBench
{
public:
    explicit SaveBench(SaveGame pGame)
    {
        Global::Shared()->gLuaManager = &mLua;
        mReady = mLua.LoadLuaString(SaveSource(pGame)) && mLua.ExecuteLoadedFile();
        char tTemplate[] = "/tmp/kestrel_save_bench_XXXXXX";
        if (mkdtemp(tTemplate)) {
            mDir = tTemplate;
            mPath = mDir + "/Bench.tls";
        } else {
            mReady = false;
        }
    }
    ~SaveBench()
    {
        if (!mPath.empty()) unlink(mPath.c_str());
        if (!mDir.empty()) rmdir(mDir.c_str());
    }
    SaveBench(const SaveBench&) = delete;
    SaveBench& operator=(const SaveBench&) = delete;

    bool IsReady() const { return mReady; }
    lua_State* L() { return mLua.GetLuaState(); }
    const char* Path() const { return mPath.c_str(); }
    double FileBytes() const
    {
        struct stat tInfo;
        return stat(mPath.c_str(), &tInfo) == 0 ? static_cast<double>(tInfo.st_size) : 0.0;
    }

private:
    BenchStateScope mState;
    LuaManager mLua;
    bool mReady = false;
    std::string mDir;
    std::string mPath;
};

// Captures the save's table as the level's save does; false when it is not taken whole.
bool CaptureWhole(SaveBench& pBench, PortableLuaState& sSnapshot)
{
    QuietStderr tQuiet;
    sSnapshot.OperateOn(pBench.L(), "gzTextVar");
    return sSnapshot.IsCaptured() && !sSnapshot.IsTooLarge();
}

void CaptureSave(benchmark::State& pState, SaveGame pGame)
{
    SaveBench tBench(pGame);
    if (!tBench.IsReady()) {
        pState.SkipWithError("the save's table could not be built");
        return;
    }
    for (auto _ : pState) {
        PortableLuaState tSnapshot;
        if (!CaptureWhole(tBench, tSnapshot)) {
            pState.SkipWithError("gzTextVar was not captured whole");
            return;
        }
    }
}

void WriteSave(benchmark::State& pState, SaveGame pGame)
{
    SaveBench tBench(pGame);
    if (!tBench.IsReady()) {
        pState.SkipWithError("the save's table could not be built");
        return;
    }
    PortableLuaState tSnapshot;
    if (!CaptureWhole(tBench, tSnapshot)) {
        pState.SkipWithError("gzTextVar was not captured whole");
        return;
    }
    for (auto _ : pState) tSnapshot.WriteToFile(tBench.Path());
    const double tBytes = tBench.FileBytes();
    if (tBytes <= 0) {
        pState.SkipWithError("the save was not written");
        return;
    }
    pState.counters["file_bytes"] = tBytes;
    pState.SetBytesProcessed(static_cast<int64_t>(pState.iterations() * tBytes));
}

} // namespace

BENCHMARK_CAPTURE(CaptureSave, RoomGrid5x5, cRoomGrid)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CaptureSave, Flat500000, cFlatHalfMillion)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CaptureSave, Flat900000, cFlatNineHundredThousand)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WriteSave, RoomGrid5x5, cRoomGrid)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WriteSave, Flat500000, cFlatHalfMillion)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WriteSave, Flat900000, cFlatNineHundredThousand)->Unit(benchmark::kMillisecond);
