// One logic tick of the entity manager against a bare loop of virtual calls, at the
// size of a busy map. A tick is 16 ms; the entity manager's share should stay small.
#include "core/base/BirchLinkedList.h"
#include "core/base/Global.h"
#include "core/base/RootObject.h"
#include "world/entities/EntityManager.h"
#include "world/entities/RootEntity.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int cxEntities = 1000;

// An entity with a little work in its update, so the call is not optimised away.
class TickingEntity : public RootEntity
{
public:
    void Update() override { mTicks++; }
    int mTicks = 0;
};

// The same work behind one virtual call, for the bare loop. Two classes take turns
// in the vector so that the compiler cannot turn the call into a direct one.
class BareObject
{
public:
    virtual ~BareObject() = default;
    virtual void Update() { mTicks++; }
    int mTicks = 0;
};

class OtherBareObject : public BareObject
{
public:
    void Update() override { mTicks += 2; }
};

} // namespace

// Update (with the clean-up of destructing entities) and the render list, as the
// main loop runs them once per tick and frame.
static void BM_EntityManagerTick(benchmark::State& pState)
{
    EntityManager tEntities;
    for (int i = 0; i < cxEntities; i++) tEntities.RegisterPointer("Entity", new TickingEntity(), RootObject::DeleteThis);
    // Kept from frame to frame, as the display manager keeps the frame's render list.
    BirchLinkedList tRenderList(false);
    tRenderList.SetKeepsStorage(true);
    for (auto _ : pState) {
        tEntities.Update();
        tRenderList.ClearList();
        tEntities.AddToRenderingList(&tRenderList);
        benchmark::DoNotOptimize(tRenderList.GetListSize());
    }
    pState.SetItemsProcessed(pState.iterations() * cxEntities);
}
BENCHMARK(BM_EntityManagerTick);

// The update and clean-up alone.
static void BM_EntityManagerUpdate(benchmark::State& pState)
{
    EntityManager tEntities;
    for (int i = 0; i < cxEntities; i++) tEntities.RegisterPointer("Entity", new TickingEntity(), RootObject::DeleteThis);
    for (auto _ : pState) tEntities.Update();
    pState.SetItemsProcessed(pState.iterations() * cxEntities);
}
BENCHMARK(BM_EntityManagerUpdate);

static void BM_BareVirtualLoop(benchmark::State& pState)
{
    std::vector<std::unique_ptr<BareObject>> tObjects;
    for (int i = 0; i < cxEntities; i++) {
        if (i % 2) tObjects.push_back(std::make_unique<OtherBareObject>());
        else tObjects.push_back(std::make_unique<BareObject>());
    }
    for (auto _ : pState) {
        for (const std::unique_ptr<BareObject>& rObject : tObjects) rObject->Update();
        benchmark::ClobberMemory();
    }
    pState.SetItemsProcessed(pState.iterations() * cxEntities);
}
BENCHMARK(BM_BareVirtualLoop);
