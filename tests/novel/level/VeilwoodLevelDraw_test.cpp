// The visual-novel level, title and investigation bar drawn under the real GL
// driver and read back with glReadPixels: the background at half scale and
// inverted by its program, the rolling double image, a load-screen preview and the
// bottom bar sliding in. Pictures are solid colours made in the test.
#include "novel/level/VeilwoodStoryFixture.h"

#include "novel/investigation/InvestigationObjectPack.h"
#include "present/display/DisplayManager.h"
#include "support/DisplayStaticsGuard.h"
#include "support/GLContext.h"

#include <SDL_opengl.h>
#include <functional>
#include <optional>

namespace {

constexpr int cxSide = 256;

struct Pixel
{
    int mR;
    int mG;
    int mB;
};

class VeilwoodLevelDraw : public ktest::VeilwoodStoryTest
{
protected:
    void SetUp() override
    {
        mGL = ktest::GLContext::Acquire();
        ASSERT_NE(mGL, nullptr) << ktest::GLContext::Error();
        while (glGetError() != GL_NO_ERROR) {
        }
        mGLState.emplace();
        VeilwoodStoryTest::SetUp();
        if (HasFatalFailure()) return;
        Solid("Root/Images/UI/Common/Close", 1, 1, 0, 0, 0, 0);
        Solid("Root/Images/UI/Common/Settings", 1, 1, 0, 0, 0, 0);
        mBackground = Solid("Root/Images/Backgrounds/All/Harbour", 64, 64, 200, 40, 20, 255);
        mLevel = new VeilwoodLevel();
        mMaps->ReceiveLevel(mLevel);
        ASSERT_TRUE(mLevel->AreAssetsReady());
        mLevel->SetBackground("Root/Images/Backgrounds/All/Harbour");
        Ticks(45);
    }
    void TearDown() override
    {
        delete mDisplay;
        VeilwoodStoryTest::TearDown();
    }

    BirchBitmap* Solid(const std::string& pPath, int pW, int pH, int pR, int pG, int pB, int pA)
    {
        std::vector<uint8_t> tPixels(static_cast<size_t>(pW) * pH * 4);
        for (size_t i = 0; i < tPixels.size(); i += 4) {
            tPixels[i] = static_cast<uint8_t>(pR);
            tPixels[i + 1] = static_cast<uint8_t>(pG);
            tPixels[i + 2] = static_cast<uint8_t>(pB);
            tPixels[i + 3] = static_cast<uint8_t>(pA);
        }
        delete static_cast<BirchBitmap*>(mLibrary.LiberatePointer(pPath.c_str()));
        mLibrary.AddPath(pPath.substr(0, pPath.rfind('/') + 1).c_str());
        BirchBitmap* tImage = new BirchBitmap(tPixels.data(), pW, pH);
        mLibrary.RegisterPointer(pPath.c_str(), tImage, BirchBitmap::DeleteThis);
        return tImage;
    }

    // Draws the canvas with (pX, pY) at the window's top-left corner.
    void RenderPiece(const std::function<void()>& pDraw, int pX, int pY)
    {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(pX, pX + cxSide, pY + cxSide, pY, -10.0, 10.0);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glViewport(0, 0, cxSide, cxSide);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_TEXTURE_2D);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        pDraw();
        glFinish();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopAttrib();
        glReadBuffer(GL_BACK);
    }
    // The pixel at (x, y) of the piece last drawn, y counted down from its top.
    Pixel At(int pX, int pY)
    {
        unsigned char tPixel[4] = {};
        glReadPixels(pX, cxSide - 1 - pY, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, tPixel);
        return {tPixel[0], tPixel[1], tPixel[2]};
    }
    void BuildInvertProgram()
    {
        mDisplay = new DisplayManager();
        DisplayManager::WrangleExec();
        const std::string tShaders = std::string(KESTREL_SOURCE_DIR) + "/demo/Data/Shaders/";
        mDisplay->ShaderWorker(mDisplay->GetProgramConstructionList(), "VeilwoodLevel ColorInvert",
                               (tShaders + "ColorInvert.vert").c_str(), (tShaders + "VeilwoodLevelColorInvert.frag").c_str());
        mDisplay->CompileShaders();
        mDisplay->LinkPrograms();
        mDisplay->RegisterProgramAlias("VeilwoodLevel ColorInvert", "VeilwoodLevel ColorInvert");
        Global::Shared()->gDisplayManager = mDisplay;
    }

    ktest::GLContext* mGL = nullptr;
    std::optional<ktest::GLStateScope> mGLState;
    ktest::DisplayStaticsGuard mDisplayStatics;
    ktest::ValueGuard<DisplayManager*> mDisplayGuard{Global::Shared()->gDisplayManager, nullptr};
    ktest::ValueGuard<int> mWindowW{Global::Shared()->gWindowWidth};
    ktest::ValueGuard<int> mWindowH{Global::Shared()->gWindowHeight};
    DisplayManager* mDisplay = nullptr;
    BirchBitmap* mBackground = nullptr;
};

TEST_F(VeilwoodLevelDraw, TheBackgroundIsDrawnAtHalfScaleFromItsOffset)
{
    // 64 pixels wide at half scale: 32 canvas pixels, moved by half the offset.
    RenderPiece([&] { mLevel->RenderBackground(false); }, 0, 0);
    EXPECT_EQ(At(5, 5).mR, 200);
    EXPECT_EQ(At(31, 31).mR, 200);
    EXPECT_EQ(At(33, 5).mR, 0);
    EXPECT_EQ(At(5, 33).mR, 0);
}

TEST_F(VeilwoodLevelDraw, AGlitchInvertsTheBackgroundThroughItsProgram)
{
    // The display manager draws in a context of its own: the picture is made there too.
    BuildInvertProgram();
    Solid("Root/Images/Backgrounds/All/Inverted", 64, 64, 200, 40, 20, 255);
    mLevel->SetBackground("Root/Images/Backgrounds/All/Inverted");
    Ticks(45);
    RenderPiece([&] { mLevel->RenderBackground(true); }, 0, 0);
    const Pixel tPixel = At(10, 10);
    EXPECT_EQ(tPixel.mR, 55);
    EXPECT_EQ(tPixel.mG, 215);
    EXPECT_EQ(tPixel.mB, 235);
    RenderPiece([&] { mLevel->RenderBackground(false); }, 0, 0);
    EXPECT_EQ(At(10, 10).mR, 200);
    mLevel->SetBackground("Null");
    delete static_cast<BirchBitmap*>(mLibrary.LiberatePointer("Root/Images/Backgrounds/All/Inverted"));
}

TEST_F(VeilwoodLevelDraw, TheRollDrawsTheSceneTwiceAScreenApart)
{
    // A glitch with only the roll, halfway through: the dialogue reports an offset.
    srand(3);
    mDialogue->HandleTag("[GLITCH]", false);
    float tRoll = mDialogue->GetRenderDoubleOffset();
    for (int i = 0; i < 16 && (tRoll == 0.0f || !(mDialogue->GetGlitchBits() & VeilwoodDialogue::cxGlitchRoll)); i++) {
        srand(100 + i);
        mDialogue->HandleTag("[GLITCH]", false);
        Step();
        tRoll = mDialogue->GetRenderDoubleOffset();
    }
    if (tRoll == 0.0f) GTEST_SKIP() << "no roll was drawn by the seeds tried";
    // The copy one screen away puts the picture at the roll offset minus or plus 768.
    const int tCopyTop = static_cast<int>(tRoll < 0.0f ? tRoll + 768.0f : tRoll - 768.0f);
    const int tTop = static_cast<int>(tRoll);
    RenderPiece([&] { mLevel->Render(); }, 0, tCopyTop);
    EXPECT_EQ(At(5, 5).mR, 200) << tRoll;
    RenderPiece([&] { mLevel->Render(); }, 0, tTop);
    EXPECT_EQ(At(5, 5).mR, 200) << tRoll;
    // With flashing images off there is no copy.
    OptionsManager::xAllowFlashingImages = false;
    RenderPiece([&] { mLevel->Render(); }, 0, tCopyTop);
    if (tCopyTop < -40 || tCopyTop > 40) {
        EXPECT_EQ(At(5, 5).mR, 0) << tRoll;
    }
}

TEST_F(VeilwoodLevelDraw, ALoadPreviewShowsItsBackgroundInItsCard)
{
    for (const std::string& rPath : ktest::VeilwoodMenuImagePaths()) Solid(rPath, 1, 1, 0, 0, 0, 0);
    Solid("Root/Images/Backgrounds/All/SchoolExterior", 1, 1, 0, 0, 0, 0);
    VeilwoodLevel::Fetch()->SetBackground("Root/Images/Backgrounds/All/Harbour");
    ResetString(VeilwoodLevel::xActiveGamePath, SlotPath(0).c_str());
    ASSERT_TRUE(mSaves.SaveVeilwoodFile(SlotPath(0).c_str()));
    ASSERT_TRUE(Run("VeilwoodMenu_SetProperty('Activate')"));
    VeilwoodMenu* rMenu = ActiveMenu();
    ASSERT_NE(rMenu, nullptr);
    ASSERT_TRUE(rMenu->AreAssetsReady());
    ClickAt(100.0f, 350.0f);
    Ticks(15);
    ASSERT_EQ(rMenu->GetScreen(), VeilwoodMenu::cxScreenLoad);
    // The card of slot 0 spans (306, 193) to (533, 363).
    RenderPiece([&] { rMenu->Render(); }, 285, 180);
    EXPECT_EQ(At(40, 40).mR, 200);
    EXPECT_EQ(At(10, 40).mR, 0);
    // Slot 1 holds no save: its card shows no picture.
    RenderPiece([&] { rMenu->Render(); }, 580, 180);
    EXPECT_EQ(At(40, 40).mR, 0);
}

TEST_F(VeilwoodLevelDraw, TheBottomBarStandsInPlaceWithTheFoundObjects)
{
    BirchBitmap* rFound = Solid("Root/Images/Scene/All/Found", 8, 8, 20, 220, 40, 255);
    (void)rFound;
    ResetString(VeilwoodDialogue::xInvestigationStdImg, "Root/Images/Scene/All/Found");
    mDialogue->ActivateInvestigationMode();
    mDialogue->AddDiscoveredObject("Key", "Root/Images/Scene/All/Found", "None.lua", "Key");
    mDialogue->ClearDiscoveredObjectPtr();
    // The first slot is (99, 687) to (183, 760), its picture 3 inside; hidden, the bar
    // stands where it stands hovered, its row's frame clear of the canvas's last row.
    // Around the picture only the row's dark strip shows.
    RenderPiece([&] { mDialogue->RenderInvestigationMode(); }, 80, 600);
    EXPECT_EQ(At(60, 92).mG, 220);
    EXPECT_LT(At(60, 160).mG, 40);
    EXPECT_EQ(At(60, 167).mG, 0);
    Hover(500.0f, 700.0f);
    Ticks(25);
    EXPECT_EQ(mDialogue->GetBarTimer(), 25);
    RenderPiece([&] { mDialogue->RenderInvestigationMode(); }, 80, 600);
    EXPECT_EQ(At(60, 92).mG, 220);
    EXPECT_LT(At(60, 160).mG, 40);
    EXPECT_LT(At(21, 100).mG, 40);
}

} // namespace
