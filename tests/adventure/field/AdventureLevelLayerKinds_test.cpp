// Layer images and map animation frames come from script paths: an entry there that
// is not a bitmap is refused by name, even where a missing image is quietly allowed,
// and the layer or frame is left empty.
#include "AdventureLevelFixture.h"

#include "adventure/field/PerMapAnimation.h"
#include "core/base/SysVar.h"
#include "present/images/BirchAnimation.h"

#include <gtest/gtest.h>

namespace {

class AdventureLevelLayerKinds : public ktest::AdventureLevelTest
{
protected:
    void SetUp() override
    {
        ktest::AdventureLevelTest::SetUp();
        mLevel = new AdventureLevel();
        mLibrary->AddPath("Root/Images/Layers/Test/");
        mLibrary->RegisterPointer("Root/Images/Layers/Test/Sky", &mSky, BirchBitmap::KeepThis);
        mLibrary->RegisterPointer("Root/Images/Layers/Test/Walk", new BirchAnimation(), RootObject::DeleteThis);
        mLibrary->RegisterPointer("Root/Images/Layers/Test/iDepth", SysVar::Create(), DataLibrary::DeleteSysVar);
    }

    BirchBitmap mSky;
};

TEST_F(AdventureLevelLayerKinds, LayersAtPathsHoldingNoBitmapAreEmpty)
{
    mLevel->AllocateBackgroundPacks(2);
    mLevel->AllocateForegroundPacks(1);
    ktest::StderrCapture tCapture;
    mLevel->SetBackgroundImage(0, "Root/Images/Layers/Test/Sky");
    mLevel->SetBackgroundImage(1, "Root/Images/Layers/Test/Walk");
    mLevel->SetForegroundImage(0, "Root/Images/Layers/Test/iDepth");
    mLevel->SetBackgroundImage(0, "Root/Images/Layers/Test/Missing");
    mLevel->SetBackgroundImage(0, "Root/Images/Layers/Test/Sky");
    // Missing images stay as quiet as they were.
    EXPECT_EQ(tCapture.Stop(), "[DataLibrary] GetBitmap:  Error, Root/Images/Layers/Test/Walk is not a bitmap\n"
                               "[DataLibrary] GetBitmap:  Error, Root/Images/Layers/Test/iDepth is not a bitmap\n");
    EXPECT_EQ(mLevel->GetBackgroundPack(0)->rImage, &mSky);
    EXPECT_EQ(mLevel->GetBackgroundPack(1)->rImage, nullptr);
    EXPECT_EQ(mLevel->GetForegroundPack(0)->rImage, nullptr);
}

TEST_F(AdventureLevelLayerKinds, PatternFramesThatAreNoBitmapsAreEmptySlots)
{
    // The pattern takes every entry of its heading in order, whatever it holds.
    mLibrary->AddPath("Root/Images/TempImg/Burst/");
    mLibrary->RegisterPointer("Root/Images/TempImg/Burst/F0", &mSky, BirchBitmap::KeepThis);
    mLibrary->RegisterPointer("Root/Images/TempImg/Burst/F1", SysVar::Create(), DataLibrary::DeleteSysVar);
    mLibrary->RegisterPointer("Root/Images/TempImg/Burst/F2", &mSky, BirchBitmap::KeepThis);
    mLevel->AddAnimation("Burst", 0.0f, 0.0f, 0.0f);
    ktest::StderrCapture tCapture;
    mLevel->SetAnimationFromPattern("Burst", "Burst", 3);
    EXPECT_EQ(tCapture.Stop(), "[DataLibrary] GetBitmap:  Error, Root/Images/TempImg/Burst/F1 is not a bitmap\n");
    const PerMapAnimation* rAnimation = mLevel->GetPerMapAnimation("Burst");
    ASSERT_NE(rAnimation, nullptr);
    ASSERT_EQ(rAnimation->mFrameCount, 3);
    EXPECT_EQ(rAnimation->rFrames[0], &mSky);
    EXPECT_EQ(rAnimation->rFrames[1], nullptr);
    EXPECT_EQ(rAnimation->rFrames[2], &mSky);
}

} // namespace
