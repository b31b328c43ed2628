// Sprite animations: the frame shown at a tick count under both timing rules, and
// the Anim_ script functions, including paths the library refuses.
#include "present/images/BirchAnimation.h"

#include "core/data/DataLibrary.h"
#include "present/images/BirchBitmap.h"
#include "support/LuaFixture.h"
#include "support/StderrCapture.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <string>
#include <vector>

namespace {

// Tests how an animation maps a tick to a slot and its bitmap, first on objects built in C++ and
// then through the Anim_ functions in Lua. Uniform timing divides the tick by the ticks per frame,
// while manual timing walks the durations of the slots; both repeat after GetOneAnimationTicks.
// The script tests put their own DataLibrary in the global pointer, and the last two cover
// animations that the library refuses.
std::vector<int> Slots(const BirchAnimation& pAnimation, int pFrom, int pTo)
{
    std::vector<int> tSlots;
    // Both ends are included, so 0 to 7 gives eight slots.
    for (int t = pFrom; t <= pTo; t++) tSlots.push_back(pAnimation.GetFrameSlotByTimer(t));
    return tSlots;
}

TEST(BirchAnimation, UniformTimingTruncatesTheTotal)
{
    BirchAnimation tAnimation;
    EXPECT_EQ(tAnimation.GetType(), 11);
    tAnimation.Setup(3);
    tAnimation.SetTicksPerFrame(2.5f);
    // Three frames of 2.5 ticks make 7.5, cut to 7. Tick 3 gives 3 / 2.5 = 1.2 and so slot 1; tick
    // 7 already wraps to slot 0, which leaves the last frame two ticks.
    EXPECT_EQ(tAnimation.GetOneAnimationTicks(), 7);
    EXPECT_EQ(Slots(tAnimation, 0, 7), (std::vector<int>{0, 0, 0, 1, 1, 2, 2, 0}));
    EXPECT_EQ(tAnimation.GetFrameSlotByTimer(-5), 0);
    // Zero ticks per frame is replaced by one, so the total becomes 3 x 1.
    tAnimation.SetTicksPerFrame(0.0f);
    EXPECT_FLOAT_EQ(tAnimation.GetTicksPerFrame(), 1.0f);
    EXPECT_EQ(tAnimation.GetOneAnimationTicks(), 3);
}

TEST(BirchAnimation, ManualTimingWalksTheDurations)
{
    BirchAnimation tAnimation;
    BirchBitmap tFrames[3];
    tAnimation.Setup(3);
    tAnimation.SetManualTiming(true);
    tAnimation.SetFrame(0, &tFrames[0], 5);
    tAnimation.SetFrame(1, &tFrames[1], 1);
    tAnimation.SetFrame(2, &tFrames[2], 4);
    // Slot 0 covers ticks 0 to 4, slot 1 tick 5 and slot 2 ticks 6 to 9. Tick 15 is 5 ticks into
    // the second round, so it shows slot 1 again.
    EXPECT_EQ(tAnimation.GetOneAnimationTicks(), 10);
    EXPECT_EQ(tAnimation.GetFrameSlotByTimer(5), 1);
    EXPECT_EQ(tAnimation.GetFrameSlotByTimer(6), 2);
    EXPECT_EQ(tAnimation.GetFrameSlotByTimer(15), 1);
    EXPECT_EQ(tAnimation.GetFrame(15), &tFrames[1]);
}

TEST(BirchAnimation, UnitDurationsUnderALongerTotalShowNoFrame)
{
    BirchAnimation tAnimation;
    BirchBitmap tFrame;
    tAnimation.Setup(4);
    tAnimation.SetTicksPerFrame(10.0f);
    tAnimation.SetManualTiming(true);
    // Frames set without a duration leave each slot at one tick and the total at 4 x 10. Ticks 0
    // to 3 use up the durations; a later tick of the round yields slot 4, one past the last, for
    // which GetFrame returns null.
    for (int i = 0; i < 4; i++) tAnimation.SetFrame(i, &tFrame);
    EXPECT_EQ(tAnimation.GetOneAnimationTicks(), 40);
    EXPECT_EQ(Slots(tAnimation, 0, 5), (std::vector<int>{0, 1, 2, 3, 4, 4}));
    EXPECT_EQ(tAnimation.GetFrame(39), nullptr);
    EXPECT_EQ(tAnimation.GetFrame(2), &tFrame);
}

TEST(BirchAnimation, ZeroTotalsAndGrownCountsStaySafe)
{
    BirchAnimation tAnimation;
    tAnimation.Setup(2);
    // 2 x 0.4 is 0.8, which truncates to a total of zero. No tick can be wrapped by zero, so slot
    // 0 is expected.
    tAnimation.SetTicksPerFrame(0.4f);
    EXPECT_EQ(tAnimation.GetOneAnimationTicks(), 0);
    EXPECT_EQ(tAnimation.GetFrameSlotByTimer(9), 0);

    BirchBitmap tFrame;
    tAnimation.SetTicksPerFrame(1.0f);
    tAnimation.SetManualTiming(true);
    tAnimation.SetFrame(0, &tFrame, 0);
    tAnimation.SetFrame(1, &tFrame, 0);
    EXPECT_EQ(tAnimation.GetOneAnimationTicks(), 0);
    EXPECT_EQ(tAnimation.GetFrameSlotByTimer(3), 0);

    // A larger count keeps the earlier durations; new slots take durations too.
    tAnimation.Setup(5);
    tAnimation.SetFrame(4, &tFrame, 3);
    EXPECT_EQ(tAnimation.GetFrameBySlot(4), &tFrame);
    // The two zeros were kept from before the growth, slots 2 and 3 start with one tick each, and
    // slot 4 was given 3.
    EXPECT_EQ(tAnimation.GetOneAnimationTicks(), 0 + 0 + 1 + 1 + 3);
    EXPECT_EQ(tAnimation.GetFrameBySlot(5), nullptr);
    EXPECT_EQ(tAnimation.GetFrameBySlot(-1), nullptr);
}

TEST(BirchAnimation, DurationsNeedManualTiming)
{
    BirchAnimation tAnimation;
    BirchBitmap tFrame;
    tAnimation.Setup(2);
    // Without manual timing the whole call is dropped, bitmap included, and the total stays at two
    // frames of one tick.
    tAnimation.SetFrame(0, &tFrame, 9);
    EXPECT_EQ(tAnimation.GetFrameBySlot(0), nullptr);
    EXPECT_EQ(tAnimation.GetOneAnimationTicks(), 2);
}

class AnimationScripts : public ktest::LuaTest
{
protected:
    void SetUp() override
    {
        ktest::LuaTest::SetUp();
        mLibrary = new DataLibrary();
        Global::Shared()->gDataLibrary = mLibrary;
        DataLibrary::HookToLuaState(L());
        BirchAnimation::HookToLuaState(L());
    }
    void TearDown() override
    {
        Global::Shared()->gDataLibrary = nullptr;
        delete mLibrary;
        ktest::LuaTest::TearDown();
    }
    ktest::ValueGuard<DataLibrary*> mLibraryGuard{Global::Shared()->gDataLibrary};
    DataLibrary* mLibrary = nullptr;
};

TEST_F(AnimationScripts, ScriptBuildsAnAnimationFromRegisteredBitmaps)
{
    BirchBitmap* tFrame = new BirchBitmap();
    ASSERT_TRUE(Run("DL_AddPath('Root/Images/Walk/Walk/') DL_AddPath('Root/Anims/Test/Test/')"));
    ASSERT_TRUE(mLibrary->RegisterPointer("Root/Images/Walk/Walk/A", tFrame, &BirchBitmap::DeleteThis));
    // ManualTiming comes before the frames because durations are refused without it. The missing
    // bitmap leaves slot 1 empty, but its duration still counts: 3 + 2 = 5. Slot 2 lies outside
    // the two frames and changes nothing. Tick 2 thus shows the bitmap and tick 3 shows none.
    ASSERT_TRUE(Run("Anim_Create('Root/Anims/Test/Test/Walk')\n"
                    "Anim_SetProperty('TotalFrames', 2)\n"
                    "Anim_SetProperty('ManualTiming', true)\n"
                    "Anim_SetProperty('Frame', 0, 'Root/Images/Walk/Walk/A', 3)\n"
                    "Anim_SetProperty('Frame', 1, 'Root/Images/Walk/Walk/Missing', 2)\n"
                    "Anim_SetProperty('Frame', 2, 'Root/Images/Walk/Walk/A')\n"
                    "DL_PopActiveObject()\n"));
    auto* tAnimation = static_cast<BirchAnimation*>(mLibrary->GetEntry("Root/Anims/Test/Test/Walk"));
    ASSERT_NE(tAnimation, nullptr);
    EXPECT_EQ(tAnimation->GetTotalFrames(), 2);
    EXPECT_EQ(tAnimation->GetOneAnimationTicks(), 5);
    EXPECT_EQ(tAnimation->GetFrame(2), tFrame);
    EXPECT_EQ(tAnimation->GetFrame(3), nullptr);
    EXPECT_EQ(mLibrary->GetActiveObject(), nullptr);
}

// Bytes the heap hands out now; 0 where the allocator does not say (the sanitizer
// build, whose leak checker watches instead).
size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

TEST_F(AnimationScripts, APathWithoutItsHeadingKeepsNothingAlive)
{
    // Refused by the library without being taken: the animation must be freed here.
    // Thousands of refusals would leave thousands of animations behind.
    constexpr int cxRounds = 4000;
    // Ten calls and a full collection come before the first reading, so that allocations made just
    // once do not count as growth.
    ASSERT_TRUE(Run("function CreateMany(n) for i = 1, n do Anim_Create('Root/Anims/Nowhere/Walk') DL_PopActiveObject() end end "
                    "CreateMany(10) collectgarbage('collect')"));
    size_t tBefore = 0;
    {
        DataLibrary::QuietScope tQuiet(mLibrary);
        tBefore = HeapInUse();
        ASSERT_TRUE(Run("CreateMany(" + std::to_string(cxRounds) + ") collectgarbage('collect')"));
    }
    const size_t tAfter = HeapInUse();
    // If every refused animation stayed alive, the heap would grow by at least cxRounds times the
    // object size; a quarter of that leaves room for unrelated changes.
    EXPECT_LT(tAfter, tBefore + cxRounds * sizeof(BirchAnimation) / 4) << tAfter - tBefore << " bytes more after the refusals";
    EXPECT_EQ(mLibrary->GetActiveObject(), nullptr);
    EXPECT_EQ(mLibrary->GetActiveStackSize(), 0);
}

TEST_F(AnimationScripts, FailuresPrintTheirMessages)
{
    ktest::StderrCapture tCapture;
    // These failures only print, so the script runs on. The second call finds no active object,
    // property names are case-sensitive, and Frame with a slot but no path is reported like an
    // unknown name. The first animation is not popped, yet no object is active after the second
    // create is refused.
    ASSERT_TRUE(Run("Anim_SetProperty()\n"
                    "Anim_SetProperty('TotalFrames', 2)\n"
                    "DL_AddPath('Root/Anims/Test/Test/')\n"
                    "Anim_Create('Root/Anims/Test/Test/A')\n"
                    "Anim_SetProperty('totalframes', 2)\n"
                    "Anim_SetProperty('Frame', 1)\n"
                    "Anim_Create('Root/Anims/Test/Test/A')\n"));
    const std::string tText = tCapture.Stop();
    EXPECT_NE(tText.find("Anim_SetProperty: Failed, invalid argument list\n"), std::string::npos);
    EXPECT_NE(tText.find("Anim_SetProperty: Failed, invalid object\n"), std::string::npos);
    EXPECT_NE(tText.find("Anim_SetProperty:  Failed to resolve totalframes\n"), std::string::npos);
    EXPECT_NE(tText.find("Anim_SetProperty:  Failed to resolve Frame\n"), std::string::npos);
    // The second animation at a taken path was discarded; nothing points at it.
    EXPECT_EQ(mLibrary->GetActiveObject(), nullptr);
}

} // namespace
