// Animation frames come from script paths: an entry there that is not a bitmap
// (another animation, a script variable) is refused by name and leaves the slot empty.
#include "present/images/BirchAnimation.h"

#include "core/data/DataLibrary.h"
#include "present/images/BirchBitmap.h"
#include "support/LibraryLuaFixture.h"
#include "support/StderrCapture.h"

#include <gtest/gtest.h>

namespace {

// Checks what an animation does with a frame path whose entry exists but is of another kind. The
// fixture adds the library and animation functions to the Lua state; the test then fills three
// slots from a script, one with a bitmap and two with wrong entries, and compares the error output
// and the slots.
class AnimationFrameKinds : public ktest::LibraryLuaTest
{
protected:
    void SetUp() override
    {
        ktest::LibraryLuaTest::SetUp();
        DataLibrary::HookToLuaState(L());
        BirchAnimation::HookToLuaState(L());
    }
};

TEST_F(AnimationFrameKinds, FramesAtPathsHoldingNoBitmapStayEmpty)
{
    BirchBitmap* tFrame = new BirchBitmap();
    ASSERT_TRUE(Run("DL_AddPath('Root/Images/Walk/Walk/') DL_AddPath('Root/Anims/Test/Test/')"));
    ASSERT_TRUE(mLibrary->RegisterPointer("Root/Images/Walk/Walk/A", tFrame, &BirchBitmap::DeleteThis));
    ktest::StderrCapture tCapture;
    // The animation is created first because Anim_SetProperty works on the active object, and the
    // count has to come before the frames to give slots 0 to 2. Slot 1 gets the path of the
    // animation itself.
    ASSERT_TRUE(Run("VM_SetVar('Root/Variables/Walk/Walk/iFrame', 'N', 7)\n"
                    "Anim_Create('Root/Anims/Test/Test/Walk')\n"
                    "Anim_SetProperty('TotalFrames', 3)\n"
                    "Anim_SetProperty('Frame', 0, 'Root/Images/Walk/Walk/A')\n"
                    "Anim_SetProperty('Frame', 1, 'Root/Anims/Test/Test/Walk')\n"
                    "Anim_SetProperty('Frame', 2, 'Root/Variables/Walk/Walk/iFrame')\n"
                    "DL_PopActiveObject()\n"));
    // The whole output is compared, so the valid path for slot 0 must print nothing.
    EXPECT_EQ(tCapture.Stop(), "[DataLibrary] GetBitmap:  Error, Root/Anims/Test/Test/Walk is not a bitmap\n"
                               "[DataLibrary] GetBitmap:  Error, Root/Variables/Walk/Walk/iFrame is not a bitmap\n");
    const auto* tAnimation = static_cast<const BirchAnimation*>(mLibrary->GetEntry("Root/Anims/Test/Test/Walk"));
    ASSERT_NE(tAnimation, nullptr);
    EXPECT_EQ(tAnimation->GetFrameBySlot(0), tFrame);
    EXPECT_EQ(tAnimation->GetFrameBySlot(1), nullptr);
    EXPECT_EQ(tAnimation->GetFrameBySlot(2), nullptr);
}

} // namespace
