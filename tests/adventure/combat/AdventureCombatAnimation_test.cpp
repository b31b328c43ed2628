// Combat animations: modes, timing of frames and fades, clones, the held health
// bar, sounds; and one drawing test that reads a number, a text and a fading
// frame back from the canvas.
#include "adventure/combat/AdventureCombatAnimation.h"
#include "adventure/combat/AdventureCombatEntity.h"
#include "present/audio/AudioManager.h"
#include "present/fonts/FontFixtures.h"
#include "present/images/BirchBitmap.h"
#include "support/ValueGuard.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

BirchBitmap* const cxFrameA = reinterpret_cast<BirchBitmap*>(0x10);
BirchBitmap* const cxFrameB = reinterpret_cast<BirchBitmap*>(0x20);

TEST(AdventureCombatAnimation, DamageAndTextModes)
{
    BirchFont* const rFont = reinterpret_cast<BirchFont*>(0x30);
    AdventureCombatAnimation tHealing;
    EXPECT_EQ(tHealing.GetType(), 40);
    EXPECT_TRUE(tHealing.IsComplete());
    tHealing.SetDamageMode(-25, rFont);
    EXPECT_EQ(tHealing.GetMode(), 1);
    EXPECT_EQ(tHealing.GetNumber(), 25);
    EXPECT_FLOAT_EQ(tHealing.GetColor().g, 0.8f);
    EXPECT_FLOAT_EQ(tHealing.GetColor().r, 0.0f);

    AdventureCombatAnimation tZero;
    tZero.SetDamageMode(0, rFont);
    EXPECT_EQ(tZero.GetNumber(), 0);
    EXPECT_FLOAT_EQ(tZero.GetColor().r, 1.0f);
    EXPECT_FLOAT_EQ(tZero.GetColor().g, 0.0f);
    for (int i = 0; i < 29; i++) tZero.Update();
    EXPECT_FALSE(tZero.IsComplete());
    tZero.Update();
    EXPECT_TRUE(tZero.IsComplete());

    AdventureCombatAnimation tText;
    tText.SetTextMode("Dodged!", nullptr);
    EXPECT_EQ(tText.GetMode(), 0);
    tText.SetTextMode(nullptr, rFont);
    EXPECT_EQ(tText.GetMode(), 0);
    tText.SetTextMode("Dodged!", rFont);
    EXPECT_EQ(tText.GetMode(), 3);
    EXPECT_STREQ(tText.GetText(), "Dodged!");

    // A number's clone is empty and complete at once.
    AdventureCombatAnimation* tClone = tHealing.Clone();
    EXPECT_EQ(tClone->GetMode(), 0);
    EXPECT_TRUE(tClone->IsComplete());
    delete tClone;
}

TEST(AdventureCombatAnimation, FramesAndFade)
{
    AdventureCombatAnimation tAnimation;
    tAnimation.SetAnimationMode(3, 4);
    ASSERT_EQ(tAnimation.GetMode(), 2);
    tAnimation.SetAnimationFrameP(0, cxFrameA);
    tAnimation.SetAnimationFrameP(3, cxFrameB);
    tAnimation.SetAnimationFrameP(4, cxFrameB);
    EXPECT_EQ(tAnimation.GetFrame(4), nullptr);
    EXPECT_EQ(tAnimation.GetFrame(3), cxFrameB);

    struct Case
    {
        int mTimer;
        int mFrame;
        float mAlpha;
        bool mComplete;
    };
    const Case cxCases[] = {
        { -5, -1, 1.0f, false }, { 0, 0, 1.0f, false },  { 2, 0, 1.0f, false },       { 9, 3, 1.0f, false },
        { 11, 3, 1.0f, false },  { 12, 3, 1.0f, false }, { 18, 3, 0.6f, false },      { 26, 3, 1.0f / 15.0f, false },
        { 27, 3, 0.0f, true },
    };
    for (const Case& rCase : cxCases) {
        tAnimation.SetTimer(rCase.mTimer);
        float tAlpha = -1.0f;
        EXPECT_EQ(tAnimation.ComputeFrame(tAlpha), rCase.mFrame) << rCase.mTimer;
        EXPECT_NEAR(tAlpha, rCase.mAlpha, 1e-5f) << rCase.mTimer;
        EXPECT_EQ(tAnimation.IsComplete(), rCase.mComplete) << rCase.mTimer;
    }

    // The clone shares the frames and keeps the timer and sound, not the position.
    tAnimation.SetTimer(-4);
    tAnimation.SetSoundEffect("Combat|Slash");
    tAnimation.SetPosition(10.0f, 20.0f);
    AdventureCombatAnimation* tClone = tAnimation.Clone();
    EXPECT_EQ(tClone->GetMode(), 2);
    EXPECT_EQ(tClone->GetTimer(), -4);
    EXPECT_EQ(tClone->GetFrame(0), cxFrameA);
    EXPECT_EQ(tClone->GetFrame(3), cxFrameB);
    EXPECT_STREQ(tClone->GetSoundEffect(), "Combat|Slash");
    EXPECT_FLOAT_EQ(tClone->GetXPosition(), 0.0f);
    delete tClone;

    // Zero ticks per frame leaves the animation empty and complete.
    tAnimation.SetAnimationMode(0, 5);
    EXPECT_EQ(tAnimation.GetMode(), 0);
    EXPECT_EQ(tAnimation.GetFrameCount(), 0);
    EXPECT_TRUE(tAnimation.IsComplete());
    tAnimation.SetAnimationFrameP(0, cxFrameA);
    EXPECT_EQ(tAnimation.GetFrame(0), nullptr);
}

TEST(AdventureCombatAnimation, HoldsTheHealthBarUntilItStarts)
{
    AdventureCombatEntity tTarget;
    AdventureCombatEntity tOther;
    AdventureCombatAnimation tAnimation;
    tAnimation.SetTimer(-10);
    EXPECT_FALSE(tAnimation.IsSuspendingDamageTicking(&tTarget));
    tAnimation.SetSuspendsDamageTick(&tTarget);
    EXPECT_TRUE(tAnimation.IsSuspendingDamageTicking(&tTarget));
    EXPECT_FALSE(tAnimation.IsSuspendingDamageTicking(&tOther));
    tAnimation.SetTimer(0);
    EXPECT_TRUE(tAnimation.IsSuspendingDamageTicking(&tTarget));
    tAnimation.SetTimer(1);
    EXPECT_FALSE(tAnimation.IsSuspendingDamageTicking(&tTarget));
}

// Caps the address space just above what the process uses, asks for a frame
// array far beyond it, and exits 0 when the animation stayed empty.
void AllocateUnderACap()
{
    long tPages = 0;
    FILE* tStatm = fopen("/proc/self/statm", "r");
    if (!tStatm || fscanf(tStatm, "%ld", &tPages) != 1) _exit(2);
    fclose(tStatm);
    const rlim_t tLimit = static_cast<rlim_t>(tPages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (64u << 20);
    const struct rlimit tCap = { tLimit, tLimit };
    if (setrlimit(RLIMIT_AS, &tCap) != 0) _exit(3);
    AdventureCombatAnimation tAnimation;
    tAnimation.SetAnimationMode(2, 200000000);
    tAnimation.SetAnimationFrameP(5, cxFrameA);
    const bool tEmpty =
        tAnimation.GetMode() == 0 && tAnimation.GetFrameCount() == 0 && tAnimation.GetFrame(5) == nullptr && tAnimation.IsComplete();
    _exit(tEmpty ? 0 : 1);
}

// An allocation the allocator refuses leaves the animation empty: no frame
// setter can then write through a missing array.
TEST(AdventureCombatAnimationDeathTest, RefusedFrameArrayLeavesModeZero)
{
    ktest::ValueGuard<std::string> tStyle(::testing::FLAGS_gtest_death_test_style, "threadsafe");
    EXPECT_EXIT(AllocateUnderACap(), ::testing::ExitedWithCode(0), "");
}

TEST(AdventureCombatAnimation, SoundPlaysWhenTheTimerPassesZero)
{
    // No audio manager: Update must still count (the "Null" cue never reaches the device).
    AdventureCombatAnimation tAnimation;
    tAnimation.SetSoundEffect("Null");
    tAnimation.SetTimer(-1);
    tAnimation.Update();
    tAnimation.Update();
    EXPECT_EQ(tAnimation.GetTimer(), 1);
}

// ---- Drawing ----------------------------------------------------------------------

class CombatAnimationDraw : public ktest::FontTest
{
};

TEST_F(CombatAnimationDraw, NumberTextAndFadingFrame)
{
    BirchFont tFont;
    tFont.ConstructWith(ktest::cxTestFontPath, 24, 0);
    ASSERT_TRUE(tFont.IsReady());

    // A number: red, centred on its point, risen by the easing.
    {
        ktest::CanvasScope tCanvas;
        AdventureCombatAnimation tNumber;
        tNumber.SetDamageMode(88, &tFont);
        tNumber.SetPosition(128.0f, 160.0f);
        tNumber.SetTimer(-1);
        tNumber.Render();
        EXPECT_TRUE(ktest::FindLitBox(tCanvas.ReadRed()).IsEmpty());
        tNumber.SetTimer(30);
        tNumber.Render();
        const ktest::LitBox tBox = ktest::FindLitBox(tCanvas.ReadRed());
        ASSERT_FALSE(tBox.IsEmpty());
        EXPECT_NEAR((tBox.mLeft + tBox.mRight) / 2.0, 128.0, 4.0);
        // Fully risen: 70 pixels above its point.
        EXPECT_LT(tBox.mBottom, 160 - 70 + 24);
        EXPECT_GT(tBox.mTop, 160 - 70 - 24);
    }
    // Healing is green, so the red channel stays dark.
    {
        ktest::CanvasScope tCanvas;
        AdventureCombatAnimation tHealing;
        tHealing.SetDamageMode(-88, &tFont);
        tHealing.SetPosition(128.0f, 128.0f);
        tHealing.Render();
        EXPECT_TRUE(ktest::FindLitBox(tCanvas.ReadRed()).IsEmpty());
    }
    // A text in white.
    {
        ktest::CanvasScope tCanvas;
        AdventureCombatAnimation tText;
        tText.SetTextMode("Dodged!", &tFont);
        tText.SetPosition(128.0f, 200.0f);
        tText.Render();
        const ktest::LitBox tBox = ktest::FindLitBox(tCanvas.ReadRed());
        ASSERT_FALSE(tBox.IsEmpty());
        EXPECT_NEAR((tBox.mLeft + tBox.mRight) / 2.0, 128.0, 4.0);
        EXPECT_GT(tBox.mRight - tBox.mLeft, 40);
    }
    // A white frame drawn from its top-left corner, fading over 15 ticks.
    {
        std::vector<uint32_t> tPixels(16 * 16, 0xFFFFFFFFu);
        BirchBitmap tFrame(reinterpret_cast<uint8_t*>(tPixels.data()), 16, 16);
        AdventureCombatAnimation tAnimation;
        tAnimation.SetAnimationMode(2, 1);
        tAnimation.SetAnimationFrameP(0, &tFrame);
        tAnimation.SetPosition(40.0f, 50.0f);
        const struct
        {
            int mTimer;
            int mLow;
            int mHigh;
        } cxSteps[] = { { 0, 250, 255 }, { 2, 250, 255 }, { 9, 110, 145 }, { 17, 0, 5 } };
        for (const auto& rStep : cxSteps) {
            ktest::CanvasScope tCanvas;
            tAnimation.SetTimer(rStep.mTimer);
            tAnimation.Render();
            const std::vector<uint8_t> tRed = tCanvas.ReadRed();
            const int tInside = tRed[58 * ktest::cxCanvasSide + 48];
            EXPECT_GE(tInside, rStep.mLow) << rStep.mTimer;
            EXPECT_LE(tInside, rStep.mHigh) << rStep.mTimer;
            EXPECT_EQ(tRed[45 * ktest::cxCanvasSide + 35], 0) << rStep.mTimer;
            EXPECT_EQ(tRed[70 * ktest::cxCanvasSide + 48], 0) << rStep.mTimer;
        }
    }
}

} // namespace
