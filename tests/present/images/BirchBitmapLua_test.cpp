// Texture parameters and the atlas switches, from scripts and from the upload.
#include "present/images/BirchBitmap.h"

#include "core/base/Global.h"
#include "core/options/OptionsManager.h"
#include "support/AtlasStateGuard.h"
#include "support/GLContext.h"
#include "support/LuaFixture.h"
#include "support/ValueGuard.h"

#include <SDL_opengl.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>

namespace {

// Saves both texture-parameter sets and puts them back.
class FlagSetsGuard
{
public:
    // Runs when the fixture is built, before SetUp and any script, so the copies hold the values
    // from before the test. sizeof gives the whole array because the members are real arrays, not
    // pointers.
    FlagSetsGuard()
    {
        memcpy(mCurrent, BirchBitmap::xStaticFlags, sizeof(mCurrent));
        memcpy(mDefault, BirchBitmap::xDefaultFlags, sizeof(mDefault));
    }
    // Runs with the fixture's destruction, so a test that a failed ASSERT ends early still gives
    // both sets back.
    ~FlagSetsGuard()
    {
        memcpy(BirchBitmap::xStaticFlags, mCurrent, sizeof(mCurrent));
        memcpy(BirchBitmap::xDefaultFlags, mDefault, sizeof(mDefault));
    }

private:
    int32_t mCurrent[BirchBitmap::cxTextureFlagsTotal];
    int32_t mDefault[BirchBitmap::cxTextureFlagsTotal];
};

class BitmapScripts : public ktest::LuaTest
{
protected:
    // The Lua state has to exist before the hook can register functions in it. A failed ASSERT
    // returns here before the GL state is saved, and gtest then skips the test body.
    void SetUp() override
    {
        ktest::LuaTest::SetUp();
        mGL = ktest::GLContext::Acquire();
        ASSERT_NE(mGL, nullptr) << ktest::GLContext::Error();
        mGLState.emplace();
        BirchBitmap::HookToLuaState(L());
    }
    ktest::GLContext* mGL = nullptr;
    // Held as an optional because members are built before SetUp has acquired a context; emplace
    // starts the scope once GL is usable.
    std::optional<ktest::GLStateScope> mGLState;
    ktest::AtlasStateGuard mAtlasState;
    FlagSetsGuard mFlags;
    // These guards also give every test the same start: no padding, atlas mode off, and a limit of
    // 16, which two 2 x 2 sprites fit with ease.
    ktest::ValueGuard<bool> mPadGuard{BirchBitmap::xPadSpriteForEdging, false};
    ktest::ValueGuard<bool> mModeGuard{BirchBitmap::xIsAtlasModeActive, false};
    ktest::ValueGuard<float> mSizeGuard{BirchBitmap::xAtlasMaxSize, 16.0f};
};

TEST_F(BitmapScripts, TexturePropertiesAreExactNamesWithExactCounts)
{
    // The second call differs from the first in case alone and must be ignored, or slot 0 would
    // not still read 9729 (GL_LINEAR). The last call has one argument too many; had it run, slot 0
    // would have gone back to GL_NEAREST.
    ASSERT_TRUE(Run("ALB_SetTextureProperty('MinFilter', 9729)\n"
                    "ALB_SetTextureProperty('minfilter', 9987)\n"
                    "ALB_SetTextureProperty('Wrap T', 10497)\n"
                    "ALB_SetTextureProperty('Default MagFilter', 9729)\n"
                    "ALB_SetTextureProperty('Special Sprite Padding', true)\n"
                    "ALB_SetTextureProperty('Restore Defaults', 1)\n"));
    EXPECT_EQ(BirchBitmap::xStaticFlags[0], GL_LINEAR);
    EXPECT_EQ(BirchBitmap::xStaticFlags[5], GL_REPEAT);
    EXPECT_EQ(BirchBitmap::xDefaultFlags[1], GL_LINEAR);
    EXPECT_TRUE(BirchBitmap::xPadSpriteForEdging);

    // With the exact count the defaults come back. Slot 1 reads GL_LINEAR, the value given to
    // 'Default MagFilter' above, so a changed default is what gets restored.
    ASSERT_TRUE(Run("ALB_SetTextureProperty('Restore Defaults')"));
    EXPECT_EQ(BirchBitmap::xStaticFlags[0], GL_NEAREST);
    EXPECT_EQ(BirchBitmap::xStaticFlags[1], GL_LINEAR);
    EXPECT_EQ(BirchBitmap::xStaticFlags[5], GL_CLAMP_TO_EDGE);
}

TEST_F(BitmapScripts, DeactivatingFinishesTheAtlasUnderConstruction)
{
    ASSERT_TRUE(Run("Bitmap_ActivateAtlasing()"));
    EXPECT_TRUE(BirchBitmap::xIsAtlasModeActive);
    ASSERT_TRUE(Run("Bitmap_DeactivateAtlasing()"));
    EXPECT_FALSE(BirchBitmap::xIsAtlasModeActive);

    BirchBitmap tHead;
    BirchBitmap tMember;
    // Atlas mode is already off at this point, so the deactivation below has to finish a pending
    // atlas whatever the flag says. The first bitmap placed becomes the head, and the second joins
    // it.
    BirchBitmap::PlaceIntoAtlas(&tHead, nullptr, 2, 2, 1, 0);
    BirchBitmap::PlaceIntoAtlas(&tMember, nullptr, 2, 2, 1, 0);
    ASSERT_EQ(BirchBitmap::xrActiveAtlas, &tHead);
    ASSERT_TRUE(Run("Bitmap_DeactivateAtlasing()"));
    EXPECT_EQ(BirchBitmap::xrActiveAtlas, nullptr);
    EXPECT_NE(tMember.GetGLTextureHandle(), 0u);
    // Both bitmaps share one texture, which shows that the member received the head's handle when
    // the atlas was finished.
    EXPECT_EQ(tMember.GetGLTextureHandle(), tHead.GetGLTextureHandle());
}

TEST_F(BitmapScripts, DisallowedMipmapsChangeTheFiltersInPlace)
{
    // Saves the global pointer before it is aimed at the local tOptions, so later tests do not
    // find an object that is gone.
    ktest::ValueGuard<OptionsManager*> tOptionsGuard(Global::Shared()->gOptionsManager);
    ktest::ValueGuard<bool> tDefining(OptionsManager::xIsDefiningOption, true);
    OptionsManager tOptions;
    bool* tValue = static_cast<bool*>(calloc(1, sizeof(bool)));
    *tValue = true;
    tOptions.AddOption("DisallowMipmapping", tValue, cxOptionTypeBool, "Config_Test.lua");
    Global::Shared()->gOptionsManager = &tOptions;

    // The expected replacements keep the filter within a level and drop the mipmap part:
    // GL_LINEAR_MIPMAP_LINEAR becomes GL_LINEAR, GL_NEAREST_MIPMAP_NEAREST becomes GL_NEAREST.
    BirchBitmap::xStaticFlags[0] = GL_LINEAR_MIPMAP_LINEAR;
    BirchBitmap::xStaticFlags[1] = GL_NEAREST_MIPMAP_NEAREST;
    // 2 x 2 pixels of 4 bytes make 16.
    uint8_t tPixels[16] = {};
    const uint32_t tTexture = BirchBitmap::UploadData(tPixels, 2, 2);
    ASSERT_NE(tTexture, 0u);
    EXPECT_EQ(BirchBitmap::xStaticFlags[0], GL_LINEAR);
    EXPECT_EQ(BirchBitmap::xStaticFlags[1], GL_NEAREST);
    GLint tFilter = 0;
    // Asks the texture itself, since the static array could be corrected too late to affect this
    // upload.
    glBindTexture(GL_TEXTURE_2D, tTexture);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &tFilter);
    EXPECT_EQ(tFilter, GL_LINEAR);
    glDeleteTextures(1, &tTexture);
}

TEST_F(BitmapScripts, EveryUploadIsOneStepOfTheHook)
{
    // A lambda without captures can still use a static local. The reset on the next line matters
    // when the test is repeated in one process, as the static keeps its last count.
    static int xCalls = 0;
    xCalls = 0;
    ktest::ValueGuard<BitmapInterruptFunc> tHook(BirchBitmap::xInterruptCall, [] { xCalls++; });
    ktest::ValueGuard<bool> tSuppress(BirchBitmap::xSuppressInterrupt, false);
    uint8_t tPixels[16] = {};
    uint32_t tTexture = BirchBitmap::UploadData(tPixels, 2, 2);
    EXPECT_EQ(xCalls, 1);
    BirchBitmap::xSuppressInterrupt = true;
    // Uploads again into the existing texture; with the hook suppressed the count has to stay at
    // 1.
    BirchBitmap::UploadData(tPixels, 2, 2, tTexture);
    EXPECT_EQ(xCalls, 1);
    // Null pixels yield handle 0, so there is no second texture to delete.
    EXPECT_EQ(BirchBitmap::UploadData(nullptr, 2, 2), 0u);
    glDeleteTextures(1, &tTexture);
}

} // namespace
