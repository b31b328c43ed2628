// The entity manager's part in the resets: the "Full Game Reset" list holds it
// twice, so its calls alternate between cleaning up and rebuilding the title.
#include "world/entities/EntityManager.h"

#include "core/base/Global.h"
#include "present/ui/LoadInterrupt.h"
#include "support/DeletionQueueGuard.h"
#include "support/ValueGuard.h"
#include "world/maps/MapManager.h"

#include <gtest/gtest.h>
#include <cstring>

namespace {

class EntityManagerReset : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Only the map manager and the loading screen take part.
        memset(static_cast<void*>(Global::Shared()), 0, sizeof(Global));
        Global::Shared()->gMapManager = &mMaps;
        Global::Shared()->gLoadInterrupt = &mLoading;
        Global::Shared()->gEntityManager = &mEntities;
        mLoading.Reset(10);
    }

    // Menus the rebuilt title pushed, taken off the stack.
    int TakeMenus()
    {
        int tCount = 0;
        while (mMaps.MenuStackHasContents()) {
            mMaps.PopMenuStack();
            tCount++;
        }
        return tCount;
    }

    ktest::ValueGuard<Global> mRecord{*Global::Shared()};
    ktest::DeletionQueueGuard mQueue;
    MapManager mMaps;
    LoadInterrupt mLoading;
    EntityManager mEntities;
};

TEST_F(EntityManagerReset, FullResetCleansFirstAndRebuildsTheTitleSecond)
{
    mEntities.Reset("Full Game Reset");
    EXPECT_EQ(TakeMenus(), 0) << "the first call only cleans";
    EXPECT_EQ(mLoading.GetExpectedCalls(), 10);
    EXPECT_FALSE(mMaps.IsOverlayShown());

    // The second call restarts the loading screen for the title's 274 steps and
    // pushes a fresh main menu that fades in.
    mEntities.Reset("Full Game Reset");
    EXPECT_EQ(mLoading.GetExpectedCalls(), 274);
    EXPECT_EQ(mLoading.GetCallsSoFar(), 0);
    EXPECT_TRUE(mMaps.IsOverlayShown());
    EXPECT_EQ(TakeMenus(), 1);

    // And so on, pair after pair; the names are compared without regard to case.
    mLoading.Reset(10);
    mEntities.Reset("FULL GAME RESET");
    EXPECT_EQ(TakeMenus(), 0);
    EXPECT_EQ(mLoading.GetExpectedCalls(), 10);
    mEntities.Reset("full game reset");
    EXPECT_EQ(TakeMenus(), 1);
    EXPECT_EQ(mLoading.GetExpectedCalls(), 274);
    EXPECT_FALSE(mEntities.IsClearingAtEndOfTick());
}

TEST_F(EntityManagerReset, OtherListsAskForAClearAtTheEndOfTheTick)
{
    mEntities.Reset("Combat");
    EXPECT_TRUE(mEntities.IsClearingAtEndOfTick());
    EXPECT_EQ(TakeMenus(), 0);
    mEntities.Reset(nullptr);

    // The alternation of the full reset is not disturbed by them.
    mEntities.SetClearAtEndOfTick(false);
    mEntities.Reset("Full Game Reset");
    mEntities.Reset("Combat");
    mEntities.Reset("Full Game Reset");
    EXPECT_EQ(TakeMenus(), 1);
}

} // namespace
