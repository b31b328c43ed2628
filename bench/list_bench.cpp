// Named linked list: lookups by name at growing sizes.
#include "core/BirchLinkedList.h"

#include <benchmark/benchmark.h>
#include <string>

// Fills a list with range(0) numbered names, then times finding the last one added: tName still
// holds it after the loop, such as Entry999 for 1,000 entries.
static void BM_ListFindLastByName(benchmark::State& pState)
{
    BirchLinkedList tList(false);
    static int xValue = 1;
    std::string tName;
    for (int i = 0; i < pState.range(0); i++) {
        tName = "Entry" + std::to_string(i);
        tList.AddElement(tName.c_str(), &xValue);
    }
    for (auto _ : pState) benchmark::DoNotOptimize(tList.GetElementByName(tName.c_str()));
}
BENCHMARK(BM_ListFindLastByName)->Arg(10)->Arg(1000)->Arg(100000);
