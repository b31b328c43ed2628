// A dialogue portrait drawn under the real GL driver: a narrow emotion with a reversed
// variant, mirrored, stands where the original would.
#include "menus/dialogue/DialogueActor.h"

#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "menus/MenuFixtures.h"
#include "present/display/DisplayManager.h"
#include "present/images/BirchBitmap.h"
#include "support/GLContext.h"
#include "support/ValueGuard.h"

#include <SDL_opengl.h>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

BirchBitmap* SolidImage(int pWidth, int pHeight, uint8_t pR, uint8_t pG)
{
    std::vector<uint8_t> tPixels(static_cast<size_t>(pWidth) * pHeight * 4, 0);
    for (size_t i = 0; i < tPixels.size(); i += 4) {
        tPixels[i] = pR;
        tPixels[i + 1] = pG;
        tPixels[i + 3] = 255;
    }
    return new BirchBitmap(tPixels.data(), pWidth, pHeight);
}

class DialogueActorDrawTest : public ktest::GLTest
{
protected:
    void SetUp() override
    {
        ktest::GLTest::SetUp();
        Global::Shared()->gDataLibrary = &mLibrary;
        mLibrary.AddPath("Root/Images/Test/Dialogue/");
    }
    // The 1366 x 768 canvas squeezed into the 256-pixel test window over black.
    static ktest::Readback Draw(DialogueActor& pActor, int pFlags)
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, 1366.0, 768.0, 0.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glViewport(0, 0, ktest::cxCanvasSide, ktest::cxCanvasSide);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_TEXTURE_2D);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        pActor.RenderAt(683.0f, 700.0f, 1.0f, pFlags);
        return ktest::Readback();
    }
    static ktest::Pixel At(const ktest::Readback& pPixels, float pX, float pY)
    {
        return pPixels.At(static_cast<int>(pX * ktest::cxCanvasSide / 1366.0f), static_cast<int>(pY * ktest::cxCanvasSide / 768.0f));
    }

    ktest::ValueGuard<DataLibrary*> mLibraryGuard{Global::Shared()->gDataLibrary};
    ktest::ValueGuard<bool> mLowResGuard{DisplayManager::xLowDefinitionFlag, false};
    DataLibrary mLibrary;
};

// At rest the scale is 0.5: the 400-high original stands from y 500 to 700 on its foot
// point at y 700. The reversed variant is only 200 high; mirrored, it is placed by the
// original's height, so it covers y 500 to 600 rather than standing on the foot point.
TEST_F(DialogueActorDrawTest, ReversedVariantIsPlacedByTheOriginalsHeight)
{
    mLibrary.RegisterPointer("Root/Images/Test/Dialogue/Original", SolidImage(694, 400, 255, 0), BirchBitmap::DeleteThis);
    mLibrary.RegisterPointer("Root/Images/Test/Dialogue/Reversed", SolidImage(694, 200, 0, 255), BirchBitmap::DeleteThis);
    DialogueActor tActor;
    tActor.AddPortrait("Narrow", "Root/Images/Test/Dialogue/Original", true);
    tActor.AddPortraitRev("Narrow", "Root/Images/Test/Dialogue/Reversed", false);
    tActor.SetActivePortrait("Narrow");

    const ktest::Readback tPlain = Draw(tActor, 0);
    EXPECT_GT(At(tPlain, 683.0f, 520.0f).r, 200);
    EXPECT_GT(At(tPlain, 683.0f, 680.0f).r, 200);

    const ktest::Readback tMirrored = Draw(tActor, 1);
    EXPECT_GT(At(tMirrored, 683.0f, 520.0f).g, 200);
    EXPECT_GT(At(tMirrored, 683.0f, 580.0f).g, 200);
    EXPECT_EQ(At(tMirrored, 683.0f, 640.0f).g, 0);
    EXPECT_EQ(At(tMirrored, 683.0f, 680.0f).r, 0);
}

} // namespace
