// Finalising the rooms of a 30 x 30 grid (connections and every room's path table)
// against a breadth-first search of the same grid written here, which builds the
// same tables: for every room a move list to every other room. Goal: the level's
// build, warm and on a fresh level alike, stays within five times the search.
#include "roomgraph/level/MirefellLevel.h"
#include "roomgraph/rooms/MirefellRoom.h"
#include "roomgraph/rooms/PathInstructions.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <string>
#include <vector>

namespace {

constexpr int cxSide = 30;
constexpr int cxRooms = cxSide * cxSide;

std::string RoomName(int pX, int pY)
{
    char tName[32];
    snprintf(tName, sizeof(tName), "Room %02i-%02i", pX, pY);
    return tName;
}

// Registers the grid's rooms with the level, each joined to its four neighbours.
void RegisterGrid(MirefellLevel& pLevel)
{
    for (int y = 0; y < cxSide; y++) {
        for (int x = 0; x < cxSide; x++) {
            MirefellRoom* tRoom = new MirefellRoom();
            tRoom->SetName(RoomName(x, y).c_str());
            tRoom->SetPosition(x, y, 0);
            if (y > 0) tRoom->SetConnectivity(MirefellRoom::cxNorth, RoomName(x, y - 1).c_str());
            if (x < cxSide - 1) tRoom->SetConnectivity(MirefellRoom::cxEast, RoomName(x + 1, y).c_str());
            if (y < cxSide - 1) tRoom->SetConnectivity(MirefellRoom::cxSouth, RoomName(x, y + 1).c_str());
            if (x > 0) tRoom->SetConnectivity(MirefellRoom::cxWest, RoomName(x - 1, y).c_str());
            pLevel.RegisterRoom(tRoom);
        }
    }
}

// The reference: a breadth-first search from every room over an adjacency array,
// expanding directions in order, so each room keeps the first shortest path in
// direction order, as the level's tables do. Each target's moves get their own block.
struct BfsTables
{
    std::vector<int*> mMoves;
    std::vector<int> mLengths;
    ~BfsTables()
    {
        for (int* rMoves : mMoves) free(rMoves);
    }
};

void BuildBfsTables(const std::vector<std::array<int, 6>>& pLinks, BfsTables& pTables)
{
    const int tCount = static_cast<int>(pLinks.size());
    for (int* rMoves : pTables.mMoves) free(rMoves);
    pTables.mMoves.assign(static_cast<size_t>(tCount) * tCount, nullptr);
    pTables.mLengths.assign(static_cast<size_t>(tCount) * tCount, -1);
    std::vector<int> tParent(tCount), tStep(tCount), tQueue(tCount);
    for (int tSource = 0; tSource < tCount; tSource++) {
        int* rLengths = &pTables.mLengths[static_cast<size_t>(tSource) * tCount];
        int tHead = 0, tTail = 0;
        tQueue[tTail++] = tSource;
        rLengths[tSource] = 0;
        while (tHead < tTail) {
            const int tRoom = tQueue[tHead++];
            for (int d = 0; d < 6; d++) {
                const int tNext = pLinks[static_cast<size_t>(tRoom)][static_cast<size_t>(d)];
                if (tNext < 0 || rLengths[tNext] != -1) continue;
                rLengths[tNext] = rLengths[tRoom] + 1;
                tParent[tNext] = tRoom;
                tStep[tNext] = d;
                tQueue[tTail++] = tNext;
            }
        }
        for (int tTarget = 0; tTarget < tCount; tTarget++) {
            const int tLength = rLengths[tTarget];
            if (tLength < 1) continue;
            int* tMoves = static_cast<int*>(malloc(sizeof(int) * static_cast<size_t>(tLength)));
            for (int tAt = tTarget, i = tLength - 1; i >= 0; tAt = tParent[tAt], i--) tMoves[i] = tStep[tAt];
            pTables.mMoves[static_cast<size_t>(tSource) * tCount + tTarget] = tMoves;
        }
    }
}

std::vector<std::array<int, 6>> GridLinks()
{
    std::vector<std::array<int, 6>> tLinks(cxRooms);
    for (int y = 0; y < cxSide; y++) {
        for (int x = 0; x < cxSide; x++) {
            std::array<int, 6>& rRoom = tLinks[static_cast<size_t>(y * cxSide + x)];
            rRoom = { y > 0 ? (y - 1) * cxSide + x : -1, x < cxSide - 1 ? y * cxSide + x + 1 : -1,
                      y < cxSide - 1 ? (y + 1) * cxSide + x : -1, x > 0 ? y * cxSide + x - 1 : -1, -1, -1 };
        }
    }
    return tLinks;
}

} // namespace

// Builds the grid's tables on a new level each iteration. With pTrimFirst the heap has
// given its free pages back to the system before each build, as the first build of a
// level start finds it: the allocation and the page faults of the tables are paid
// inside the timing, every iteration.
static void FinalizeGrid30(benchmark::State& pState, bool pTrimFirst)
{
    const bool tFirstPath = MirefellRoom::xFirstPath;
    for (auto _ : pState) {
        pState.PauseTiming();
        MirefellLevel* tLevel = new MirefellLevel();
        RegisterGrid(*tLevel);
        if (pTrimFirst) malloc_trim(0);
        pState.ResumeTiming();
        tLevel->FinalizeRooms();
        pState.PauseTiming();
        benchmark::DoNotOptimize(tLevel->GetRoomBySlot(cxRooms - 1)->GetPathingEntry(0)->mLength);
        delete tLevel;
        pState.ResumeTiming();
    }
    MirefellRoom::xFirstPath = tFirstPath;
    pState.SetItemsProcessed(pState.iterations() * cxRooms);
}

// Builds one after another, each on a new level. Whether the heap is warm is the
// allocator's choice: glibc hands the pages of a level's freed tables back to the
// system when they end up at the top of the heap, and the next build faults them in.
static void BM_FinalizeRoomsGrid30(benchmark::State& pState)
{
    FinalizeGrid30(pState, false);
}
BENCHMARK(BM_FinalizeRoomsGrid30)->Unit(benchmark::kMillisecond);

static void BM_FinalizeRoomsGrid30Fresh(benchmark::State& pState)
{
    FinalizeGrid30(pState, true);
}
BENCHMARK(BM_FinalizeRoomsGrid30Fresh)->Unit(benchmark::kMillisecond);

static void BM_BreadthFirstGrid30(benchmark::State& pState)
{
    const std::vector<std::array<int, 6>> tLinks = GridLinks();
    BfsTables tTables;
    for (auto _ : pState) {
        BuildBfsTables(tLinks, tTables);
        benchmark::DoNotOptimize(tTables.mLengths.back());
    }
    pState.SetItemsProcessed(pState.iterations() * cxRooms);
}
BENCHMARK(BM_BreadthFirstGrid30)->Unit(benchmark::kMillisecond);
