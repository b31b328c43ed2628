// The transition manager: tick counts of a fade through black, the executor's
// run and ownership, the capture in the first frame, and the TM_ functions.
#include "present/transitions/TransitionManager.h"

#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "present/transitions/RootExecutor.h"
#include "present/ui/BirchMenu.h"
#include "support/GLContext.h"
#include "support/LuaFixture.h"
#include "support/StderrCapture.h"

#include <string>
#include <vector>

namespace {

int gxExecuted = 0;
int gxDeleted = 0;
class CountingExecutor : public RootExecutor
{
public:
    ~CountingExecutor() override { gxDeleted++; }
    void Execute() override { gxExecuted++; }
};

class TransitionTest : public ktest::GLTest
{
protected:
    // Ticks spent in each state until the manager is idle again, the first frame drawn after Begin.
    std::vector<int> RunToIdle(TransitionManager& rManager)
    {
        std::vector<int> tTicks(6, 0);
        rManager.Render();
        for (int i = 0; i < 1000 && rManager.GetState() != TransitionManager::cxStateIdle; i++) {
            tTicks[rManager.GetState()]++;
            rManager.Update();
            rManager.Render();
        }
        return tTicks;
    }

    ktest::ValueGuard<int> mExecutedGuard{gxExecuted, 0};
    ktest::ValueGuard<int> mDeletedGuard{gxDeleted, 0};
};

TEST_F(TransitionTest, DefaultSpeedsTakeTenTicksEachWay)
{
    TransitionManager tManager;
    CountingExecutor tExecutor;
    tManager.BeginTransition(&tExecutor, false);
    EXPECT_EQ(tManager.GetState(), TransitionManager::cxStateCapture);
    EXPECT_FALSE(tManager.IsTransitioning()) << "nothing is held before the capture";
    tManager.Update();
    EXPECT_EQ(tManager.GetState(), TransitionManager::cxStateCapture) << "the capture waits for a frame";

    const std::vector<int> tTicks = RunToIdle(tManager);
    EXPECT_EQ(tTicks[TransitionManager::cxStateFadeOut], 10);
    EXPECT_EQ(tTicks[TransitionManager::cxStateExecute], 1);
    EXPECT_EQ(tTicks[TransitionManager::cxStateFadeIn], 10);
    EXPECT_EQ(tTicks[TransitionManager::cxStateFinish], 1);
    EXPECT_EQ(gxExecuted, 1);
    EXPECT_EQ(gxDeleted, 0) << "not owned: run but not deleted";
    EXPECT_EQ(tManager.GetExecutor(), nullptr);
    EXPECT_FLOAT_EQ(tManager.GetAlpha(), 0.0f);
}

TEST_F(TransitionTest, FadeSpeedsAndOwnedExecutors)
{
    TransitionManager tManager;
    tManager.SetFadeSpeeds(0.0f, -1.0f);
    EXPECT_FLOAT_EQ(tManager.GetFadeOutSpeed(), 0.1f);
    EXPECT_FLOAT_EQ(tManager.GetFadeInSpeed(), 0.1f);
    tManager.SetFadeSpeeds(0.25f, 0.5f);

    tManager.BeginTransition(new CountingExecutor(), true);
    tManager.Render();
    EXPECT_TRUE(tManager.IsTransitioning());
    for (int i = 0; i < 4; i++) tManager.Update();
    EXPECT_EQ(tManager.GetState(), TransitionManager::cxStateExecute);
    EXPECT_TRUE(tManager.IsTransitioning());
    tManager.Update();
    EXPECT_EQ(gxExecuted, 1);
    EXPECT_EQ(gxDeleted, 1) << "owned: deleted right after it ran";
    EXPECT_FALSE(tManager.IsTransitioning()) << "the new scene runs while it fades in";
    tManager.Update();
    tManager.Update();
    EXPECT_EQ(tManager.GetState(), TransitionManager::cxStateFinish);
    tManager.Update();
    EXPECT_EQ(tManager.GetState(), TransitionManager::cxStateIdle);
}

TEST_F(TransitionTest, NullExecutorAndReplacedExecutors)
{
    TransitionManager tManager;
    tManager.BeginTransition(nullptr, true);
    EXPECT_EQ(tManager.GetState(), TransitionManager::cxStateIdle);
    tManager.Render();
    tManager.Update();
    EXPECT_EQ(tManager.GetState(), TransitionManager::cxStateIdle);

    // A pending owned executor is deleted when replaced, and by the destructor.
    {
        TransitionManager tSecond;
        tSecond.BeginTransition(new CountingExecutor(), true);
        tSecond.BeginTransition(new CountingExecutor(), true);
        EXPECT_EQ(gxDeleted, 1);
        EXPECT_EQ(tSecond.GetState(), TransitionManager::cxStateCapture);
    }
    EXPECT_EQ(gxDeleted, 2);
    EXPECT_EQ(gxExecuted, 0);
}

class TransitionScriptTest : public ktest::LuaTest
{
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        Global::Shared()->gDataLibrary = &mLibrary;
        Global::Shared()->gTransitionManager = &mTransitions;
        TransitionManager::HookToLuaState(L());
    }

    ktest::ValueGuard<DataLibrary*> mLibraryGuard{Global::Shared()->gDataLibrary};
    ktest::ValueGuard<TransitionManager*> mTransitionsGuard{Global::Shared()->gTransitionManager};
    ktest::ValueGuard<int> mExecutedGuard{gxExecuted, 0};
    ktest::ValueGuard<int> mDeletedGuard{gxDeleted, 0};
    DataLibrary mLibrary;
    TransitionManager mTransitions;
};

TEST_F(TransitionScriptTest, SetupKindsAndExecutorProperties)
{
    BirchMenu tMenu;
    mLibrary.PushActiveEntity(&tMenu);
    {
        ktest::StderrCapture tErrors;
        ASSERT_TRUE(Run("TM_SetupTransition('MapTarget', 1)"));
        EXPECT_EQ(tErrors.Stop(), "");
    }
    EXPECT_EQ(mLibrary.GetActiveObject(), nullptr) << "the stack is pushed, leaving nothing active";
    mLibrary.PopActiveEntity();
    EXPECT_EQ(mLibrary.GetActiveObject(), &tMenu);

    ktest::StderrCapture tErrors;
    ASSERT_TRUE(Run("TM_SetupTransition('maptarget')"));
    EXPECT_EQ(tErrors.Text(), "TM_SetupTransition: Error, cannot resolve maptarget with 1 args\n");
    mLibrary.PopActiveEntity();

    ASSERT_TRUE(Run("TM_ExecutorSetProperty('FadeSpeeds', 0.25, 0.5) TM_ExecutorSetProperty('Sample', 1)"));
    EXPECT_FLOAT_EQ(mTransitions.GetFadeOutSpeed(), 0.25f);
    EXPECT_FLOAT_EQ(mTransitions.GetFadeInSpeed(), 0.5f);
    ASSERT_TRUE(Run("TM_ExecutorSetProperty('FadeSpeeds', 0.75)"));
    EXPECT_FLOAT_EQ(mTransitions.GetFadeOutSpeed(), 0.25f);
    const std::string tText = tErrors.Stop();
    EXPECT_NE(tText.find("TM_ExecutorSetProperty: Error, cannot resolve FadeSpeeds with 2 args\n"), std::string::npos);
}

TEST_F(TransitionScriptTest, ExecTransitionTakesOnlyAnExecutor)
{
    BirchMenu tMenu;
    mLibrary.PushActiveEntity(&tMenu);
    ASSERT_TRUE(Run("TM_ExecTransition()"));
    EXPECT_EQ(mTransitions.GetState(), TransitionManager::cxStateIdle);
    EXPECT_EQ(mLibrary.GetActiveObject(), &tMenu) << "a menu stays where it is";
    mLibrary.PopActiveEntity();

    CountingExecutor* tExecutor = new CountingExecutor();
    EXPECT_TRUE(tExecutor->IsOfType(20000));
    EXPECT_FALSE(tExecutor->IsOfType(4000));
    mLibrary.PushActiveEntity(tExecutor);
    ASSERT_TRUE(Run("TM_ExecTransition()"));
    EXPECT_EQ(mTransitions.GetState(), TransitionManager::cxStateCapture);
    EXPECT_EQ(mTransitions.GetExecutor(), tExecutor);
    EXPECT_EQ(mLibrary.GetActiveObject(), nullptr) << "popped off the stack";
    // The manager owns it now and deletes it with itself.
}

} // namespace
