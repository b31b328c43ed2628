// The typing duel drawn under the real GL driver and read back with glReadPixels:
// the ring opening, the shrinking timer bar, the gap an imageless enemy leaves,
// the dying enemy's white flash and black silhouette, and the results panel.
// Canvas coordinates are window pixels: each 256 x 256 piece is drawn on its own.
#include "TypingCombatFixture.h"
#include "present/display/DisplayManager.h"
#include "support/GLContext.h"

#include <SDL_opengl.h>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

constexpr int cxSide = 256;

class TypingCombatDraw : public ktest::TypingCombatTest
{
protected:
    void SetUp() override
    {
        mGL = ktest::GLContext::Acquire();
        ASSERT_NE(mGL, nullptr) << ktest::GLContext::Error();
        mGLState.emplace();
        DisplayManager::WrangleExec();
        ktest::TypingCombatTest::SetUp();
    }
    void TearDown() override
    {
        ktest::TypingCombatTest::TearDown();
        mGLState.reset();
    }
    // The card and the enemy are solid images uploaded before the combat looks them up.
    void InstallCombatResources() override
    {
        Solid("Root/Images/TxtAdv/UI/CombatWordBorderCard", 32, 32, 255, 255, 255);
        Solid("Root/Images/AdventureUI/Dialogue/BorderCard", 32, 32, 0, 255, 0);
        Solid("Root/Images/Test/Enemies/Red", 40, 40, 255, 0, 0);
        ktest::TypingCombatTest::InstallCombatResources();
    }
    void Solid(const char* pPath, int pW, int pH, uint8_t pR, uint8_t pG, uint8_t pB)
    {
        std::vector<uint8_t> tPixels(static_cast<size_t>(pW) * pH * 4);
        for (size_t i = 0; i < tPixels.size(); i += 4) {
            tPixels[i] = pR;
            tPixels[i + 1] = pG;
            tPixels[i + 2] = pB;
            tPixels[i + 3] = 255;
        }
        const std::string tPath = pPath;
        mLibrary->AddPath(tPath.substr(0, tPath.rfind('/') + 1).c_str());
        mLibrary->RegisterPointer(pPath, new BirchBitmap(tPixels.data(), pW, pH), BirchBitmap::DeleteThis);
    }

    // The colour of a canvas point after the combat drew a frame.
    void At(int pX, int pY, int rRGB[3])
    {
        const int tLft = pX - pX % cxSide;
        const int tTop = pY - pY % cxSide;
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(tLft, tLft + cxSide, tTop + cxSide, tTop, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glViewport(0, 0, cxSide, cxSide);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_TEXTURE_2D);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        mCombat->Render();
        glFinish();
        uint8_t tPixel[4] = {};
        glReadPixels(pX - tLft, cxSide - 1 - (pY - tTop), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, tPixel);
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopAttrib();
        for (int i = 0; i < 3; i++) rRGB[i] = tPixel[i];
    }
    ::testing::AssertionResult Near(int pX, int pY, int pR, int pG, int pB)
    {
        int tRGB[3];
        At(pX, pY, tRGB);
        if (abs(tRGB[0] - pR) <= 14 && abs(tRGB[1] - pG) <= 14 && abs(tRGB[2] - pB) <= 14) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "at (" << pX << ", " << pY << "): " << tRGB[0] << "," << tRGB[1] << ","
                                             << tRGB[2] << " instead of " << pR << "," << pG << "," << pB;
    }

    ktest::GLContext* mGL = nullptr;
    std::optional<ktest::GLStateScope> mGLState;
};

TEST_F(TypingCombatDraw, RingOpensFromTheEnemyCentre)
{
    StartCombat({ "ant", "bee", "cat", "dog", "eel" }, {}, 1);
    mCombat->RegisterEnemy(100, 1, 0, "Root/Images/Test/Enemies/Red");
    FinishSetUp();
    int tRGB[3];
    At(0, 0, tRGB);
    ASSERT_FLOAT_EQ(mCombat->GetRingCentreX(), 1024.5f);
    ASSERT_FLOAT_EQ(mCombat->GetRingCentreY(), 384.0f);
    // Closed: every card sits on the centre, so a point a full radius out is bare.
    const int tX = static_cast<int>(1024.5f + cosf(mCombat->GetRingAngle()) * 150.0f);
    const int tY = static_cast<int>(384.0f + sinf(mCombat->GetRingAngle()) * 150.0f);
    EXPECT_TRUE(Near(tX, tY, 0, 0, 0));
    EXPECT_TRUE(Near(1024, 384, 255, 255, 255));
    Step(TypingCombat::cxRingOpenTicks);
    EXPECT_TRUE(Near(tX, tY, 255, 255, 255));
}

TEST_F(TypingCombatDraw, TimerBarShrinksFromTheRight)
{
    StartCombat({ "ant", "bee", "cat", "dog", "eel" }, {}, 2);
    FinishSetUp();
    EXPECT_TRUE(Near(1350, 590, 255, 0, 0));
    EXPECT_TRUE(Near(1363, 590, 255, 255, 0));
    Step(105);
    EXPECT_TRUE(Near(600, 590, 255, 0, 0));
    EXPECT_TRUE(Near(700, 590, 255, 255, 0));
}

TEST_F(TypingCombatDraw, ImagelessEnemyLeavesItsGap)
{
    StartCombat({ "ant", "bee", "cat", "dog", "eel" }, {}, 1);
    mCombat->RegisterEnemy(100, 1, 0, "Root/Images/Missing");
    mCombat->RegisterEnemy(100, 1, 0, "Root/Images/Test/Enemies/Red");
    FinishSetUp();
    mCombat->GetChoices()->ClearList();
    EXPECT_TRUE(Near(1024, 384, 0, 0, 0));
    EXPECT_TRUE(Near(1161, 384, 255, 0, 0));
    EXPECT_FLOAT_EQ(mCombat->GetRingCentreX(), 1161.1f);
}

TEST_F(TypingCombatDraw, DyingEnemyFlashesWhiteThenFadesAsASilhouette)
{
    StartCombat({ "ant", "bee", "cat", "dog", "eel" }, {}, 2);
    mCombat->RegisterEnemy(1, 1, 0, "Root/Images/Test/Enemies/Red");
    mCombat->RegisterEnemy(100, 1, 0, "Root/Images/Missing");
    FinishSetUp();
    Step(210 + 50 + 30);
    ASSERT_EQ(mCombat->GetDeathCountdown(), 40);
    EXPECT_TRUE(Near(1024, 384, 255, 0, 0));
    Step(9);
    ASSERT_EQ(mCombat->GetDeathCountdown(), 31);
    int tRGB[3];
    At(1024, 384, tRGB);
    EXPECT_GT(tRGB[1], 180) << "the flash turns the enemy nearly white";
    EXPECT_GT(tRGB[0], 230);
    // Outside the image the stencil keeps the flash off.
    EXPECT_TRUE(Near(1024 + 30, 384, 0, 0, 0));
    Step(6);
    ASSERT_EQ(mCombat->GetDeathCountdown(), 25);
    EXPECT_TRUE(Near(1024, 384, 0, 0, 0));
}

TEST_F(TypingCombatDraw, ResultsPanelShowsItsLinesOneByOne)
{
    StartCombat({ "ant", "bee", "cat", "dog", "eel" }, {}, 2);
    FinishSetUp();
    TypeWord("ant");
    while (!mCombat->IsResultsRunning()) Step();
    Step();
    // The panel card is centred mid-field, between the player and the foes; the test
    // font draws its glyphs as white boxes, so a line shows as white over the green card.
    ASSERT_TRUE(Near(683, 300, 0, 255, 0));
    int tCard = 683;
    while (tCard > 0 && Near(tCard - 1, 300, 0, 255, 0)) tCard--;
    // The text starts 27 pixels inside the card's left edge.
    const int tText = tCard + 27;
    EXPECT_TRUE(Near(tText + 88, 240, 0, 255, 0));
    while (mCombat->GetResultsTick() < 39) Step();
    EXPECT_EQ(mCombat->CountResultLinesShown(), 0);
    EXPECT_TRUE(Near(tText + 88, 240, 0, 255, 0));
    Step();
    EXPECT_EQ(mCombat->CountResultLinesShown(), 1);
    EXPECT_TRUE(Near(tText + 88, 240, 255, 255, 255));
    while (mCombat->IsResultsRunning()) Step();
    EXPECT_FALSE(Near(683, 300, 0, 255, 0));
}

// Without its fonts and images the combat still plays to its end and every frame
// draws, with no text and no word cards.
class TypingCombatWithoutResources : public TypingCombatDraw
{
protected:
    void InstallCombatResources() override {}
};

TEST_F(TypingCombatWithoutResources, PlaysAndDrawsWithoutText)
{
    EXPECT_FALSE(mCombat->AreResourcesReady());
    StartCombat({ "ant", "bee", "cat", "dog", "eel" }, { "fig", "gum", "hay", "ink", "jam" }, 2);
    mCombat->SetPlayerStats(1, 20, 5, 3, 7, nullptr);
    mCombat->RegisterEnemy(100, 5, 0, "Root/Images/Missing");
    mCombat->BeginPlayerAttackTurn();
    int tRGB[3];
    for (int i = 0; i < 2000 && mCombat->GetCombatResolution() == 0; i++) {
        Step();
        if (i % 97 == 0) At(683, 384, tRGB);
    }
    EXPECT_EQ(mCombat->GetCombatResolution(), TypingCombat::cxStateDefeat);
    EXPECT_TRUE(Near(700, 300, 0, 0, 0));
}

} // namespace
