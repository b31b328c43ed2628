// Dialogue characters drawn under a real GL context and read back: a focused
// character at full brightness against a dimmed one, and a slide caught midway.
#include "ExpressionFixtures.h"
#include "novel/level/VeilwoodLevel.h"
#include "novel/characters/VeilwoodDialogueCharacter.h"
#include "present/display/DisplayManager.h"
#include "support/GLContext.h"

#include <SDL_opengl.h>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Viewport and projection both use this side, so one canvas unit is one window pixel.
constexpr int cxSide = 64;

// A white 4 x 4 page; one 16 x 8 region right of the origin (x 4..20, y -4..4).
std::string Atlas()
{
    return "page skel.png 4 4 nearest none\n"
           "region white 0 0 4 4 0 4 4 0 0 -1\n";
}

std::string Skeleton()
{
    return R"({"bones": [{"name": "root"}],
        "slots": [{"name": "quad", "bone": "root", "attachment": "white"}],
        "attachments": [{"slot": "quad", "name": "white", "type": "region", "x": 12, "width": 16, "height": 8}],
        "animations": {"Idle": {}}})";
}

class CharacterDrawing : public ktest::GLTest
{
protected:
    void SetUp() override
    {
        // The base goes first: the gl calls below need its context.
        ktest::GLTest::SetUp();
        DisplayManager::WrangleExec();
        glViewport(0, 0, cxSide, cxSide);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Bottom is 64 and top is 0, so canvas y runs down while window rows count up.
        glOrtho(0.0, cxSide, cxSide, 0.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        std::vector<unsigned char> tPixels(4 * 4 * 4, 255);
        mFiles = std::make_unique<exprfix::ExpressionFiles>(new BirchBitmap(tPixels.data(), 4, 4));
        mCharacter = std::make_unique<VeilwoodDialogueCharacter>();
        const std::string tFolder = mFiles->Folder(Atlas(), Skeleton());
        mCharacter->AddExpression("Plain", tFolder.c_str(), exprfix::cxImagePath, "Idle", "Idle");
        // Without a ready expression nothing would be drawn, and the checks for black pixels would
        // pass for the wrong reason.
        ASSERT_TRUE(mCharacter->GetCurrentExpression()->IsReady());
    }
    void TearDown() override
    {
        // Released by hand, character before files, while the context still stands; as plain
        // members they would outlive the base TearDown.
        mCharacter.reset();
        mFiles.reset();
        ktest::GLTest::TearDown();
    }

    void Draw()
    {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        mCharacter->Render(1.0f);
        glFinish();
    }

    // The red channel at canvas (x, y), y down.
    static int Red(int pX, int pY)
    {
        unsigned char tRGBA[4] = {};
        // glReadPixels counts rows from the bottom: canvas y 32 is row 64 - 1 - 32 = 31.
        glReadPixels(pX, cxSide - 1 - pY, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, tRGBA);
        return tRGBA[0];
    }

    ktest::ValueGuard<bool> mLowRes{VeilwoodLevel::xIsLowResMode, false};
    std::unique_ptr<exprfix::ExpressionFiles> mFiles;
    std::unique_ptr<VeilwoodDialogueCharacter> mCharacter;
};

TEST_F(CharacterDrawing, FocusedIsFullBrightUnfocusedIsDimmed)
{
    // At full scale the region covers x 20..36 and y 28..36, so x 28 is inside it and x 10
    // outside.
    mCharacter->SetRenderPosition(16.0f, 32.0f);
    const struct
    {
        bool mFocus;
        int mTicks;
        int mRed;
    } cxCases[] = {
        {true, 30, 255},   // brightness 1
        {false, 30, 64},   // back to 0.25
        {true, 15, 159},   // halfway up: 0.625
    };
    // The cases share one character and build on each other: the focus timer goes to 30, back to
    // 0, then to 15. Brightness is 0.25 + 0.75 * timer / 30, so 15 gives 0.625 and a red of about
    // 159.
    for (const auto& rCase : cxCases) {
        mCharacter->SetFocus(rCase.mFocus);
        for (int i = 0; i < rCase.mTicks; i++) mCharacter->Update(false);
        Draw();
        EXPECT_NEAR(Red(28, 32), rCase.mRed, 3) << rCase.mFocus << " " << rCase.mTicks;
        EXPECT_EQ(Red(10, 32), 0);
    }
}

TEST_F(CharacterDrawing, ASlideIsDrawnEasedMidway)
{
    mCharacter->SetFocus(true);
    // Fills the focus timer, so that brightness is 1 and red reads 255 wherever the region stands.
    for (int i = 0; i < 30; i++) mCharacter->Update(false);
    mCharacter->SetRenderPosition(0.0f, 32.0f);
    mCharacter->SetRenderPositionBySlide(32.0f, 32.0f, 10);
    for (int i = 0; i < 5; i++) mCharacter->Update(false);
    // Half the time, three quarters of the way: the region spans x 28..44.
    Draw();
    // Unscaled time would put the region at x 20..36: 42 would be black and 26 lit, so these four
    // pixels tell the easing apart.
    EXPECT_NEAR(Red(30, 32), 255, 3);
    EXPECT_NEAR(Red(42, 32), 255, 3);
    EXPECT_EQ(Red(26, 32), 0);
    EXPECT_EQ(Red(48, 32), 0);
    // The slide ends at x 32 and the region at 36..52, which leaves 34 black although it was
    // covered midway.
    for (int i = 0; i < 5; i++) mCharacter->Update(false);
    Draw();
    EXPECT_NEAR(Red(50, 32), 255, 3);
    EXPECT_EQ(Red(34, 32), 0);
}

} // namespace
