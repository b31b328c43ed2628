// Named linked list and typed data list: lookup, add and remove-while-walking at
// growing sizes. A logic tick is 16 ms; lookups by name must stay far below it.
#include "core/base/BirchLinkedList.h"
#include "core/base/DataList.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

int gxValue = 1;

std::vector<std::string> MakeNames(int64_t pCount)
{
    std::vector<std::string> tNames;
    tNames.reserve(pCount);
    for (int64_t i = 0; i < pCount; i++) tNames.push_back("Root/Entities/Heading/Entry" + std::to_string(i));
    return tNames;
}

void FillList(BirchLinkedList& pList, const std::vector<std::string>& pNames)
{
    for (const std::string& tName : pNames) pList.AddElement(tName.c_str(), &gxValue);
}

} // namespace

static void BM_ListFindLastByName(benchmark::State& pState)
{
    BirchLinkedList tList(false);
    const std::vector<std::string> tNames = MakeNames(pState.range(0));
    FillList(tList, tNames);
    const char* tLast = tNames.back().c_str();
    for (auto _ : pState) benchmark::DoNotOptimize(tList.GetElementByName(tLast));
}
BENCHMARK(BM_ListFindLastByName)->Arg(10)->Arg(1000)->Arg(100000);

static void BM_ListFindMissingName(benchmark::State& pState)
{
    BirchLinkedList tList(false);
    FillList(tList, MakeNames(pState.range(0)));
    for (auto _ : pState) benchmark::DoNotOptimize(tList.GetElementByName("Root/Entities/Heading/Nowhere"));
}
BENCHMARK(BM_ListFindMissingName)->Arg(10)->Arg(1000)->Arg(100000);

static void BM_ListFindCaseInsensitive(benchmark::State& pState)
{
    BirchLinkedList tList(false);
    tList.SetCaseSensitivity(false);
    const std::vector<std::string> tNames = MakeNames(pState.range(0));
    FillList(tList, tNames);
    std::string tAsked = tNames[tNames.size() / 2];
    for (char& tLetter : tAsked) tLetter = static_cast<char>(toupper(static_cast<unsigned char>(tLetter)));
    for (auto _ : pState) benchmark::DoNotOptimize(tList.GetElementByName(tAsked.c_str()));
}
BENCHMARK(BM_ListFindCaseInsensitive)->Arg(10)->Arg(1000)->Arg(100000);

// Builds a list of N entries from empty and clears it; reported per entry added.
static void BM_ListAddThenClear(benchmark::State& pState)
{
    const std::vector<std::string> tNames = MakeNames(pState.range(0));
    for (auto _ : pState) {
        BirchLinkedList tList(false);
        FillList(tList, tNames);
        benchmark::DoNotOptimize(tList.GetListSize());
    }
    pState.SetItemsProcessed(pState.iterations() * pState.range(0));
}
BENCHMARK(BM_ListAddThenClear)->Arg(10)->Arg(1000)->Arg(100000);

// Adds one entry by name to a list of N and removes it again by name.
static void BM_ListAddAndRemoveOne(benchmark::State& pState)
{
    BirchLinkedList tList(false);
    FillList(tList, MakeNames(pState.range(0)));
    tList.GetElementByName("warm"); // lets the list set up whatever it keeps for lookups
    for (auto _ : pState) {
        tList.AddElementAsTail("Root/Entities/Heading/Extra", &gxValue);
        benchmark::DoNotOptimize(tList.RemoveElementS("Root/Entities/Heading/Extra"));
    }
}
BENCHMARK(BM_ListAddAndRemoveOne)->Arg(10)->Arg(1000)->Arg(100000);

// The cursor walk that removes every second entry, as the deletion queue does.
// The list is rebuilt outside the timed part; reported per entry visited.
static void BM_ListRemoveWhileWalking(benchmark::State& pState)
{
    const std::vector<std::string> tNames = MakeNames(pState.range(0));
    for (auto _ : pState) {
        pState.PauseTiming();
        BirchLinkedList tList(false);
        FillList(tList, tNames);
        tList.GetElementByName("warm");
        pState.ResumeTiming();
        bool tRemove = false;
        for (void* tValue = tList.SetToHeadAndReturn(); tValue; tValue = tList.IncrementAndGetRandomPointerEntry()) {
            if (tRemove) tList.RemoveRandomPointerEntry();
            tRemove = !tRemove;
        }
        benchmark::DoNotOptimize(tList.GetListSize());
        pState.PauseTiming();
        tList.ClearList();
        pState.ResumeTiming();
    }
    pState.SetItemsProcessed(pState.iterations() * pState.range(0));
}
BENCHMARK(BM_ListRemoveWhileWalking)->Arg(10)->Arg(1000)->Arg(100000);

static void BM_DataListFetchNumber(benchmark::State& pState)
{
    DataList tList;
    const std::vector<std::string> tNames = MakeNames(pState.range(0));
    for (const std::string& tName : tNames) tList.AddDataEntryN(tName.c_str(), 1.0f);
    const char* tLast = tNames.back().c_str();
    for (auto _ : pState) benchmark::DoNotOptimize(tList.FetchDataEntryN(tLast));
}
BENCHMARK(BM_DataListFetchNumber)->Arg(10)->Arg(1000)->Arg(100000);
