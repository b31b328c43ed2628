// Deletion queue: ageing at the periodic checks, refusals, flushing and purging.
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/GarbageEntry.h"
#include "core/base/MemoryManager.h"
#include "support/StderrCapture.h"
#include "support/ValueGuard.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

std::vector<int> gxDeleted;

void RecordDeletion(void* pObject)
{
    gxDeleted.push_back(*static_cast<int*>(pObject));
}

// Gives every test an empty queue of its own and the default tuning.
class MemoryManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { gxDeleted.clear(); }
    void TearDown() override
    {
        // Entries still queued (never-ageing ones) run their deleters here.
        delete MemoryManager::xGarbageList;
    }

    void TickTo(int pCount)
    {
        while (MemoryManager::xGarbageTimer < pCount) MemoryManager::Tick();
    }

    ktest::ValueGuard<BirchLinkedList*> mList{MemoryManager::xGarbageList, new BirchLinkedList(true)};
    ktest::ValueGuard<int> mTimer{MemoryManager::xGarbageTimer, 0};
    ktest::ValueGuard<int> mCheck{MemoryManager::xGarbageCheckTicks, 7200};
    ktest::ValueGuard<int> mAge{MemoryManager::xMaxTicksBeforeDeletion, 60};
    ktest::ValueGuard<int> mPurge{MemoryManager::xMaxEntriesBeforeAutoPurge, 10000};
    ktest::ValueGuard<bool> mFlush{MemoryManager::xIsFlaggedForFlush, false};
    int mObjects[8] = {0, 1, 2, 3, 4, 5, 6, 7};
};

TEST_F(MemoryManagerTest, AgeingAtTheChecks)
{
    // Queued at 100: age 7100 at the first check, deleted there.
    TickTo(100);
    MemoryManager::AddGarbage(&mObjects[1], RecordDeletion);
    // Queued at 7150: age 50 at the first check, survives until the second.
    TickTo(7150);
    MemoryManager::AddGarbage(&mObjects[2], RecordDeletion);
    MemoryManager::AddGarbage(&mObjects[3], RecordDeletion, true);
    EXPECT_EQ(MemoryManager::GetGarbageObjectsTotal(), 3);

    TickTo(7199);
    EXPECT_TRUE(gxDeleted.empty());
    TickTo(7200);
    EXPECT_EQ(gxDeleted, std::vector<int>({1}));
    EXPECT_EQ(MemoryManager::GetGarbageObjectsTotal(), 2);

    TickTo(14400);
    EXPECT_EQ(gxDeleted, std::vector<int>({1, 2}));
    // The never-ageing entry stays.
    TickTo(14400 * 3);
    EXPECT_EQ(gxDeleted, std::vector<int>({1, 2}));
    EXPECT_EQ(MemoryManager::GetGarbageObjectsTotal(), 1);
}

TEST_F(MemoryManagerTest, RemovalsAtEitherEndKeepTheWalkGoing)
{
    struct Case
    {
        std::vector<int> rArrivals; // -1 queues a never-ageing entry
        std::vector<int> rExpectedDeleted;
        int rExpectedLeft;
    };
    // At the check at 7200 every entry queued at 0 is old enough; one queued at
    // 7190 is not.
    const Case tCases[] = {
        {{0, 7190, 0}, {0, 2}, 1},          // head and tail go, the middle stays
        {{7190, 0, 7190}, {1}, 2},          // only the middle goes
        {{0, 0, 0}, {0, 1, 2}, 0},          // every entry, the head each time
        {{7190, 7190, 0}, {2}, 2},          // the tail ends the walk
        {{-1, 0, -1, 0}, {1, 3}, 2},        // never-ageing entries are skipped
    };
    for (const Case& tCase : tCases) {
        delete MemoryManager::xGarbageList;
        MemoryManager::xGarbageList = new BirchLinkedList(true);
        MemoryManager::xGarbageTimer = 0;
        gxDeleted.clear();
        for (size_t i = 0; i < tCase.rArrivals.size(); i++) {
            MemoryManager::xGarbageTimer = tCase.rArrivals[i] < 0 ? 0 : tCase.rArrivals[i];
            MemoryManager::AddGarbage(&mObjects[i], RecordDeletion, tCase.rArrivals[i] < 0);
        }
        MemoryManager::xGarbageTimer = 7199;
        MemoryManager::Tick();
        EXPECT_EQ(gxDeleted, tCase.rExpectedDeleted);
        EXPECT_EQ(MemoryManager::GetGarbageObjectsTotal(), tCase.rExpectedLeft);
    }
    gxDeleted.clear();
}

TEST_F(MemoryManagerTest, IllegalDeletersAndNullObjectsAreRefused)
{
    ktest::StderrCapture tCapture;
    MemoryManager::AddGarbage(&mObjects[0], DontDeleteThis);
    MemoryManager::AddGarbage(&mObjects[0], nullptr);
    MemoryManager::AddGarbage(nullptr, RecordDeletion);
    const std::string tText = tCapture.Stop();
    EXPECT_EQ(MemoryManager::GetGarbageObjectsTotal(), 0);

    char tExpected[160];
    snprintf(tExpected, sizeof(tExpected), "Memory::AddGarbage: Error, attempted to pass illegal deletion function %p\n",
             reinterpret_cast<void*>(DontDeleteThis));
    EXPECT_EQ(tText.find(tExpected), 0u) << tText;
    EXPECT_NE(tText.find("illegal deletion function", strlen(tExpected)), std::string::npos);
}

TEST_F(MemoryManagerTest, ManualFlushSkipsOneTickWithoutCounting)
{
    MemoryManager::AddGarbage(&mObjects[0], RecordDeletion);
    MemoryManager::xGarbageTimer = 7199;
    MemoryManager::ManualFlush();
    MemoryManager::Tick();
    EXPECT_FALSE(MemoryManager::xIsFlaggedForFlush);
    EXPECT_EQ(MemoryManager::xGarbageTimer, 7199);
    EXPECT_TRUE(gxDeleted.empty());
    MemoryManager::Tick();
    EXPECT_EQ(gxDeleted, std::vector<int>({0}));
}

TEST_F(MemoryManagerTest, OverfullQueueAndDisabledAgeingStopTheCount)
{
    MemoryManager::xMaxEntriesBeforeAutoPurge = 2;
    for (int i = 0; i < 3; i++) MemoryManager::AddGarbage(&mObjects[i], RecordDeletion);
    MemoryManager::xGarbageTimer = 7199;
    MemoryManager::Tick();
    EXPECT_EQ(MemoryManager::xGarbageTimer, 7199);
    EXPECT_TRUE(gxDeleted.empty());

    MemoryManager::xMaxEntriesBeforeAutoPurge = 10000;
    MemoryManager::xMaxTicksBeforeDeletion = 0;
    MemoryManager::Tick();
    EXPECT_EQ(MemoryManager::xGarbageTimer, 7199);

    // A zero check period never divides: no check runs, and nothing faults.
    MemoryManager::xMaxTicksBeforeDeletion = 60;
    MemoryManager::xGarbageCheckTicks = 0;
    MemoryManager::Tick();
    EXPECT_EQ(MemoryManager::xGarbageTimer, 7200);
    EXPECT_TRUE(gxDeleted.empty());
    gxDeleted.clear();
}

TEST(GarbageEntry, DeleteObjectRunsTheDeleterOnce)
{
    gxDeleted.clear();
    int tObject = 42;
    GarbageEntry tEntry{&tObject, RecordDeletion, 0};
    tEntry.DeleteObject();
    tEntry.DeleteObject();
    EXPECT_EQ(gxDeleted, std::vector<int>({42}));
    EXPECT_EQ(tEntry.rObject, nullptr);
    EXPECT_EQ(tEntry.rDeleter, nullptr);
    GarbageEntry::DeleteThis(nullptr);
    gxDeleted.clear();
}

} // namespace
