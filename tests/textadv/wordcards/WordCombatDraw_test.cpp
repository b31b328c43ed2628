// The word-card combat drawn under the real GL driver and read back with
// glReadPixels: the five-enemy row, the half heart, a shield's five orbits, the
// breakdown sliding in line by line, the ace card's charge pie, a death's flash.
// Canvas coordinates are window pixels: each 256 x 256 piece is drawn on its own.
#include "WordCombatFixture.h"
#include "present/display/DisplayManager.h"
#include "support/GLContext.h"

#include <SDL_opengl.h>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

constexpr int cxSide = 256;
using WC = WordCombat;

class WordCombatDraw : public ktest::WordCombatTest
{
protected:
    void SetUp() override
    {
        mGL = ktest::GLContext::Acquire();
        ASSERT_NE(mGL, nullptr) << ktest::GLContext::Error();
        mGLState.emplace();
        DisplayManager::WrangleExec();
        ktest::WordCombatTest::SetUp();
    }
    void TearDown() override
    {
        ktest::WordCombatTest::TearDown();
        mGLState.reset();
    }
    // Solid images uploaded before the combat looks them up; the rest stay empty.
    void InstallCombatResources() override
    {
        const std::string cxPath = "Root/Images/Thornhouse/Combat/";
        Solid(cxPath + "Bar_Heart", 16, 16, 0, 255, 0);
        Solid(cxPath + "Bar_Shield", 16, 16, 0, 0, 255);
        Solid(cxPath + "Bar_ShieldOrbit", 4, 4, 255, 255, 255);
        Solid(cxPath + "Icon_Attack", 100, 100, 255, 255, 0);
        Solid("Root/Images/Test/Enemies/Red", 40, 40, 255, 0, 0);
        Solid("Root/Images/Test/Enemies/Blue", 40, 40, 0, 0, 255);
        ktest::WordCombatTest::InstallCombatResources();
    }
    void Solid(const std::string& pPath, int pW, int pH, uint8_t pR, uint8_t pG, uint8_t pB)
    {
        std::vector<uint8_t> tPixels(static_cast<size_t>(pW) * pH * 4);
        for (size_t i = 0; i < tPixels.size(); i += 4) {
            tPixels[i] = pR;
            tPixels[i + 1] = pG;
            tPixels[i + 2] = pB;
            tPixels[i + 3] = 255;
        }
        mLibrary->AddPath(pPath.substr(0, pPath.rfind('/') + 1).c_str());
        BirchBitmap* nImage = new BirchBitmap(tPixels.data(), pW, pH);
        mLibrary->RegisterPointer(pPath.c_str(), nImage, BirchBitmap::DeleteThis);
    }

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

    // A playing combat faded in, against enemies that never attack.
    void Start(int pHP, int pEnemies = 1)
    {
        mCombat->SetActiveCombat();
        mCombat->SetPlayerProperties(pHP, 10, 0);
        for (int i = 0; i < pEnemies; i++) {
            mCombat->RegisterEnemy(50, 50, i == 5 ? "Root/Images/Test/Enemies/Blue" : "Root/Images/Test/Enemies/Red");
        }
        mCombat->Finalize();
        Step(WC::cxFadeInTicks + 10);
    }

    ktest::GLContext* mGL = nullptr;
    std::optional<ktest::GLStateScope> mGLState;
};

TEST_F(WordCombatDraw, SixEnemiesDrawOnlyTheFirstFiveInTheFiveRow)
{
    Start(10, 6);
    for (float tX : { 683.0f, 409.8f, 956.2f, 136.6f, 1229.4f }) {
        EXPECT_TRUE(Near(static_cast<int>(tX), 250, 255, 0, 0)) << tX;
    }
    // The sixth has no place in the row and is not drawn at its edge.
    EXPECT_TRUE(Near(5, 250, 0, 0, 0));
    EXPECT_TRUE(Near(300, 250, 0, 0, 0));
}

TEST_F(WordCombatDraw, OddHitPointsShowTheLastHeartAsAHalf)
{
    Start(3);
    ASSERT_EQ(mCombat->GetHearts()->GetListSize(), 2);
    // Two hearts 40 apart, centred: their left edges at 643 and 683, 16 wide.
    EXPECT_TRUE(Near(651, 718, 0, 255, 0));
    EXPECT_TRUE(Near(687, 718, 0, 255, 0));
    EXPECT_TRUE(Near(695, 718, 0, 0, 0));
    mCombat->SetPlayerProperties(4, 10, 0);
    EXPECT_TRUE(Near(695, 718, 0, 255, 0));
}

TEST_F(WordCombatDraw, AShieldOfEveryElementShowsFiveOrbits)
{
    Start(10);
    mCombat->GainShield(63);
    Step(60);
    const PlayerUIObject* rShield = static_cast<const PlayerUIObject*>(mCombat->GetShields()->GetHead());
    ASSERT_NE(rShield, nullptr);
    ASSERT_FLOAT_EQ(rShield->mX, 676.0f);
    ASSERT_FLOAT_EQ(rShield->mY, 673.0f);
    EXPECT_TRUE(Near(676, 673, 0, 0, 255));
    // Spread evenly round the shield, 12 pixels from its centre: the 4-pixel marks stay
    // in the shield's 30-pixel room, a pixel to spare. Death has no mark.
    const int cxColours[5][3] = { { 231, 140, 0 }, { 60, 150, 255 }, { 76, 165, 38 }, { 160, 105, 50 }, { 255, 124, 255 } };
    for (int k = 0; k < 5; k++) {
        const float tAngle = 0.261795f + 0.034906f * static_cast<float>(rShield->mAge) + 1.256637f * static_cast<float>(k);
        const int tX = static_cast<int>(std::lround(676.0f + cosf(tAngle) * 12.0f));
        const int tY = static_cast<int>(std::lround(673.0f + sinf(tAngle) * 12.0f));
        EXPECT_TRUE(Near(tX, tY, cxColours[k][0], cxColours[k][1], cxColours[k][2])) << "orbit " << k;
    }
}

TEST_F(WordCombatDraw, BreakdownLinesSlideInOneEveryFifteenTicks)
{
    Start(10);
    mCombat->RegisterWeaknessToLastEnemy(1, 2);
    Place({ Word(1, WC::cxFire), Attack() });
    mCombat->ClickActButton();
    const std::vector<std::string> tLines = BreakdownLines();
    ASSERT_EQ(tLines.size(), 4u);
    EXPECT_EQ(tLines[3], "Total Damage: 4");
    // The last line's icon (a fifth of 100 pixels) stands at x = 10 from tick 55; it
    // fades in over the ten ticks before, and is never left of its place, where the
    // canvas edge would cut it.
    EXPECT_FLOAT_EQ(WC::ComputeBreakdownX(3, 55), 10.0f);
    EXPECT_FLOAT_EQ(WC::ComputeBreakdownEase(3, 55), 1.0f);
    EXPECT_FLOAT_EQ(WC::ComputeBreakdownEase(3, 45), 0.0f);
    for (int tTick = 0; tTick <= 60; tTick++) {
        EXPECT_GE(WC::ComputeBreakdownX(3, tTick), 10.0f) << tTick;
        const float tEase = WC::ComputeBreakdownEase(3, tTick);
        EXPECT_TRUE(tEase >= 0.0f && tEase <= 1.0f) << tTick;
        if (tTick > 45 && tTick < 55) EXPECT_TRUE(tEase > 0.0f && tEase < 1.0f) << tTick;
    }
    // Line h stands at y = 56 + 20 h, below the level's options button.
    Step(45);
    ASSERT_EQ(mCombat->GetBreakdownTick(), 45);
    EXPECT_TRUE(Near(15, 121, 0, 0, 0));
    EXPECT_TRUE(Near(15, 81, 255, 255, 0));
    Step(10);
    EXPECT_TRUE(Near(15, 121, 255, 255, 0));
    Step(125);
    EXPECT_EQ(mCombat->GetBreakdown()->GetListSize(), 4);
    Step();
    EXPECT_EQ(mCombat->GetBreakdown()->GetListSize(), 0);
    EXPECT_EQ(mCombat->GetBreakdownTick(), 0);
    EXPECT_TRUE(Near(15, 81, 0, 0, 0));
}

TEST_F(WordCombatDraw, TheAceChargeFillsAPie)
{
    mCombat->RegisterNewCard(WordCard::cxKindWord, 0, 3, "storm", WC::cxWind, true);
    Start(10);
    // Placed by a click, acted with, and recharging while out of the sentence.
    ClickCard(mCombat->GetAceCard());
    ASSERT_EQ(mCombat->GetSentenceCard(4), mCombat->GetAceCard());
    Place({ Attack() });
    ClickRect(WC::GetActButton());
    struct Case
    {
        int mCharge;
        bool mLowerRight, mUpperLeft, mUpperRight;
    };
    // Angles grow clockwise on screen: a quarter reaches straight down.
    for (const Case& rCase : { Case{ 600, true, false, false }, Case{ 900, true, true, false }, Case{ 1199, true, true, true } }) {
        SCOPED_TRACE(rCase.mCharge);
        for (int i = 0; i < WC::cxAceCharged && mCombat->GetAceCharge() < rCase.mCharge; i++) Step();
        ASSERT_EQ(mCombat->GetAceCharge(), rCase.mCharge);
        // Filled parts are white; the rest shows the pie's dark track over the black.
        const auto tExpect = [this](int pX, int pY, bool pFilled) {
            return pFilled ? Near(pX, pY, 255, 255, 255) : Near(pX, pY, 22, 22, 26);
        };
        EXPECT_TRUE(tExpect(109, 732, rCase.mLowerRight));
        EXPECT_TRUE(tExpect(81, 704, rCase.mUpperLeft));
        EXPECT_TRUE(tExpect(109, 704, rCase.mUpperRight));
    }
}

TEST_F(WordCombatDraw, ADyingEnemyFlashesWhiteThenTurnsBlack)
{
    Start(10);
    Enemy(0)->mHP = 1;
    Place({ Word(5, 0), Attack() });
    mCombat->ClickActButton();
    ASSERT_TRUE(mCombat->IsEnemyDying());
    Step(9);
    ASSERT_EQ(mCombat->GetDeathCountdown(), 31);
    int tRGB[3];
    At(683, 250, tRGB);
    EXPECT_GT(tRGB[1], 180) << "the flash turns the enemy nearly white";
    EXPECT_TRUE(Near(683 + 30, 250, 0, 0, 0));
    Step(6);
    EXPECT_TRUE(Near(683, 250, 0, 0, 0));
}

TEST(WordCombatClosing, LettersAppearOneEveryEightHundredthsOfThirtyFiveTicks)
{
    struct Case
    {
        int mTicks;
        int mLetters;
    };
    // 0.3 x 35 = 10.5 ticks for the first, then 2.8 ticks per letter.
    for (const Case& rCase : { Case{ 0, 0 }, Case{ 10, 0 }, Case{ 11, 1 }, Case{ 13, 1 }, Case{ 14, 2 }, Case{ 29, 7 },
                               Case{ 30, 7 }, Case{ 31, 8 }, Case{ 110, 8 } }) {
        EXPECT_EQ(WC::CountClosingLetters(rCase.mTicks, 8), rCase.mLetters) << rCase.mTicks;
    }
    EXPECT_EQ(WC::CountClosingLetters(110, 7), 7);
}

// Without its fonts and images the combat plays and draws: no indicators, hearts
// and shields stay where they were made.
class WordCombatWithoutResources : public WordCombatDraw
{
protected:
    void InstallCombatResources() override
    {
        InstallSkinResources();
        Solid("Root/Images/Test/Enemies/Red", 40, 40, 255, 0, 0);
    }
};

TEST_F(WordCombatWithoutResources, PlaysAndDrawsWithoutIndicators)
{
    EXPECT_FALSE(mCombat->AreResourcesReady());
    mCombat->SetTurnCombat();
    mCombat->SetPlayerProperties(5, 10, 1);
    mCombat->RegisterEnemy(4, 4, "Root/Images/Test/Enemies/Red");
    mCombat->RegisterAttackToLastEnemy(1, 1, 20, 0);
    mCombat->Finalize();
    Step(WC::cxFadeInTicks);
    EXPECT_TRUE(Near(683, 250, 255, 0, 0));
    Place({ Word(1, WC::cxEarth), And(), Word(1, WC::cxEarth), Attack() });
    ClickRect(WC::GetActButton());
    EXPECT_EQ(mCombat->GetIndicators()->GetListSize(), 0);
    EXPECT_EQ(mCombat->GetShields()->GetListSize(), 1);
    EXPECT_FLOAT_EQ(static_cast<PlayerUIObject*>(mCombat->GetShields()->GetHead())->mY, 968.0f);
    for (int i = 0; i < 400 && mCombat->GetCombatResolution() == 0; i++) {
        Step();
        int tRGB[3];
        if (i % 50 == 0) At(683, 250, tRGB);
    }
    EXPECT_EQ(mCombat->GetCombatResolution(), WC::cxPhaseVictory);
}

} // namespace
