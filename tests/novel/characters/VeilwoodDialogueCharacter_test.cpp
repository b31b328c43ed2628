// Dialogue characters without GL: the emotion map, expression switches and
// cross-fades, moves and their timers, focus, and what a frame would draw.
#include "novel/characters/VeilwoodDialogueCharacter.h"

#include "ExpressionFixtures.h"
#include "core/math/EasingFunction.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Holds the files on disk and builds characters from them. Tests keep the character as a local, so
// it is gone before the fixture and its files are.
class DialogueCharacterTest : public ::testing::Test
{
protected:
    // A character with two expressions of the test skeleton, "Calm" (added
    // first) and "Loud" (current), and emotions on both.
    std::unique_ptr<VeilwoodDialogueCharacter> MakeCharacter()
    {
        auto tCharacter = std::make_unique<VeilwoodDialogueCharacter>();
        const std::string tFolder = mFiles.Folder(skelfix::Atlas(), skelfix::Skeleton());
        tCharacter->AddExpression("Calm", tFolder.c_str(), exprfix::cxImagePath, "Idle", "Talk");
        tCharacter->AddExpression("Loud", tFolder.c_str(), exprfix::cxImagePath, "Idle", "Talk");
        // Two emotions share Calm with different animations and one uses Loud, which gives the
        // tests both a switch within an expression and a switch across two.
        tCharacter->AddEmotionMap("Neutral", "Calm", "Idle");
        tCharacter->AddEmotionMap("Chatty", "Calm", "Talk");
        tCharacter->AddEmotionMap("Shocked", "Loud", "Talk");
        return tCharacter;
    }

    // Track time moves on only when the animation state is updated, so comparing two readings
    // shows whether a tick reached the animation.
    static float TrackTime(const SpineExpression* pExpression) { return pExpression->GetAnimationState()->current.trackTime; }
    static std::string Animation(const SpineExpression* pExpression)
    {
        return pExpression->GetAnimationState()->current.animation->name;
    }

    exprfix::ExpressionFiles mFiles;
};

TEST_F(DialogueCharacterTest, StartsWithTheGivenValues)
{
    VeilwoodDialogueCharacter tCharacter;
    EXPECT_TRUE(tCharacter.IsOfType(43));
    EXPECT_FALSE(tCharacter.IsOfType(44));
    EXPECT_STREQ(tCharacter.GetInternalName(), "Unnamed");
    EXPECT_STREQ(tCharacter.GetEmotionName(), "Neutral");
    // The timer starts at its end value, 10, which means that no cross-fade is running.
    EXPECT_EQ(tCharacter.GetExpressionFadeTimer(), 10);
    EXPECT_FALSE(tCharacter.IsMoving());
    // A null name is ignored and the old one stays.
    tCharacter.SetInternalName(nullptr);
    EXPECT_STREQ(tCharacter.GetInternalName(), "Unnamed");
    tCharacter.AddAlias("Stranger");
    EXPECT_TRUE(tCharacter.IsAliasOnList("Stranger"));
    EXPECT_FALSE(tCharacter.IsAliasOnList("Friend"));
    EXPECT_FALSE(tCharacter.IsAliasOnList(nullptr));
    // Without an expression nothing is drawn, whatever the zoom.
    EXPECT_FALSE(tCharacter.PlanRender(1.0f).mDraws);
}

TEST_F(DialogueCharacterTest, AddExpressionMakesTheCurrentOneAndIgnoresNulls)
{
    auto tCharacter = MakeCharacter();
    EXPECT_EQ(tCharacter->GetCurrentExpression(), tCharacter->GetExpression("Loud"));
    // Adding Loud replaced Calm as the current expression but recorded no previous one, so loading
    // expressions starts no cross-fade.
    EXPECT_EQ(tCharacter->GetPreviousExpression(), nullptr);
    EXPECT_TRUE(tCharacter->GetCurrentExpression()->IsReady());
    const std::string tFolder = mFiles.Folder(skelfix::Atlas(), skelfix::Skeleton());
    // One null argument rejects the whole call: nothing is stored under the name.
    tCharacter->AddExpression("Other", tFolder.c_str(), exprfix::cxImagePath, nullptr, "Talk");
    EXPECT_EQ(tCharacter->GetExpression("Other"), nullptr);
    // An expression whose files are missing is kept, not ready, and draws nothing.
    tCharacter->AddExpression("Broken", mFiles.Folder("", "").c_str(), exprfix::cxImagePath, "Idle", "Talk");
    // Fatal on failure, because the next line dereferences the result.
    ASSERT_NE(tCharacter->GetExpression("Broken"), nullptr);
    EXPECT_FALSE(tCharacter->GetExpression("Broken")->IsReady());
}

TEST_F(DialogueCharacterTest, EmotionsPickTheirExpressionOrChangeNothing)
{
    auto tCharacter = MakeCharacter();
    tCharacter->AddEmotionMap("Neutral", "Loud", "Talk");  // a second entry is never found
    tCharacter->AddEmotionMap("Lost", "Nowhere", "Idle");  // its expression is missing
    // Both names are longer than their fields. The emotion is stored as its first 31 characters,
    // so the lookup at the end of this test has to ask for exactly those 31.
    tCharacter->AddEmotionMap(std::string(40, 'e').c_str(), "Calm", std::string(40, 'a').c_str());
    tCharacter->AddEmotionMap(nullptr, "Calm", "Idle");

    // The name is already Neutral from the start while Loud is current. The call must still switch
    // to Calm, so an equal emotion name is no reason to return early.
    tCharacter->SetEmotion("Neutral");
    EXPECT_STREQ(tCharacter->GetEmotionName(), "Neutral");
    EXPECT_EQ(tCharacter->GetCurrentExpression(), tCharacter->GetExpression("Calm"));
    EXPECT_EQ(Animation(tCharacter->GetCurrentExpression()), "Idle");

    // "neutral" shows that the lookup minds case, and "Lost" that a mapped emotion is refused when
    // its expression does not exist. The cast gives the list one element type, since nullptr alone
    // is not a const char*.
    for (const char* rEmotion : {"NoChange", "Lost", "Unmapped", "neutral", static_cast<const char*>(nullptr)}) {
        tCharacter->SetEmotion(rEmotion);
        // The null case needs its own text, as a null char pointer must not be streamed.
        EXPECT_STREQ(tCharacter->GetEmotionName(), "Neutral") << (rEmotion ? rEmotion : "null");
        EXPECT_EQ(tCharacter->GetCurrentExpression(), tCharacter->GetExpression("Calm"));
    }
    // The emotion name was cut to 31 characters; its unknown animation falls back to the first.
    tCharacter->SetEmotion(std::string(31, 'e').c_str());
    EXPECT_STREQ(tCharacter->GetEmotionName(), std::string(31, 'e').c_str());
}

TEST_F(DialogueCharacterTest, AnotherExpressionCrossFadesTheSameOneSwitchesAnimation)
{
    auto tCharacter = MakeCharacter();
    tCharacter->SetEmotion("Neutral");
    // Runs out the cross-fade from Loud to Calm that SetEmotion began. The timer then rests at 10,
    // and a 10 read after the next emotion proves that no new fade was started.
    for (int i = 0; i < 10; i++) tCharacter->Update(true);
    SpineExpression* rCalm = tCharacter->GetExpression("Calm");
    SpineExpression* rLoud = tCharacter->GetExpression("Loud");

    // Within one expression: only the animation changes, no cross-fade.
    tCharacter->SetEmotion("Chatty");
    EXPECT_EQ(tCharacter->GetExpressionFadeTimer(), 10);
    EXPECT_EQ(tCharacter->GetCurrentExpression(), rCalm);
    EXPECT_EQ(Animation(rCalm), "Talk");
    EXPECT_FALSE(tCharacter->PlanRender(1.0f).mDrawsPrevious);

    // Across expressions: the old one fades out over 10 ticks under the new one.
    tCharacter->SetEmotion("Shocked");
    EXPECT_EQ(tCharacter->GetCurrentExpression(), rLoud);
    EXPECT_EQ(tCharacter->GetPreviousExpression(), rCalm);
    // A switch across expressions restarts the timer at 0, and Update counts it up to 10.
    EXPECT_EQ(tCharacter->GetExpressionFadeTimer(), 0);
    EXPECT_EQ(Animation(rLoud), "Talk");
    for (int i = 0; i < 4; i++) tCharacter->Update(true);
    // Four of ten ticks: the new expression has alpha 4 / 10 = 0.4 and the old one the remaining
    // 0.6.
    const VeilwoodDialogueCharacter::DrawPlan tMid = tCharacter->PlanRender(1.0f);
    EXPECT_TRUE(tMid.mDrawsPrevious);
    EXPECT_FLOAT_EQ(tMid.mCurrentAlpha, 0.4f);
    EXPECT_FLOAT_EQ(tMid.mPreviousAlpha, 0.6f);
    // 4 + 6 = 10 ticks, the first count at which the old expression is no longer drawn.
    for (int i = 0; i < 6; i++) tCharacter->Update(true);
    EXPECT_EQ(tCharacter->GetExpressionFadeTimer(), 10);
    EXPECT_FALSE(tCharacter->PlanRender(1.0f).mDrawsPrevious);
}

TEST_F(DialogueCharacterTest, SwitchingAwayFromTheLastAddedExpressionCrossFades)
{
    VeilwoodDialogueCharacter tCharacter;
    const std::string tFolder = mFiles.Folder(skelfix::Atlas(), skelfix::Skeleton());
    tCharacter.AddExpression("Calm", tFolder.c_str(), exprfix::cxImagePath, "Idle", "Talk");
    tCharacter.AddExpression("Loud", tFolder.c_str(), exprfix::cxImagePath, "Idle", "Talk");
    tCharacter.AddEmotionMap("Calm", "Calm", "Idle");
    // The first switch after loading, when no previous expression is set yet. Loud has to be moved
    // into that place and the timer has to drop from 10 to 0.
    tCharacter.SetEmotion("Calm");
    // The Loud expression was current but there was no previous: a cross-fade from it.
    EXPECT_EQ(tCharacter.GetPreviousExpression(), tCharacter.GetExpression("Loud"));
    EXPECT_EQ(tCharacter.GetExpressionFadeTimer(), 0);
}

TEST_F(DialogueCharacterTest, MovesRunTheirTimersAndMaxOut)
{
    VeilwoodDialogueCharacter tCharacter;
    tCharacter.SetRenderPosition(100.0f, 50.0f);
    // A slide of zero ticks is refused altogether: the position stays at 100 instead of jumping to
    // 300.
    tCharacter.SetRenderPositionBySlide(300.0f, 60.0f, 0);
    EXPECT_FALSE(tCharacter.IsMoving());
    EXPECT_FLOAT_EQ(tCharacter.GetRenderX(), 100.0f);

    tCharacter.SetRenderPositionBySlide(300.0f, 60.0f, 25);
    EXPECT_TRUE(tCharacter.IsMoving());
    EXPECT_FALSE(tCharacter.IsFadeMove());
    // GetRenderX gives the target as soon as the slide starts; the place in between is worked out
    // by PlanRender.
    EXPECT_FLOAT_EQ(tCharacter.GetRenderX(), 300.0f);
    // Puts the timer one tick before the end, 25 - 1 = 24, so the move still finishes through a
    // normal Update.
    tCharacter.MaxOutPosition();
    EXPECT_EQ(tCharacter.GetMoveTimer(), 24);
    tCharacter.Update(false);
    EXPECT_FALSE(tCharacter.IsMoving());

    tCharacter.SetFadeInFlag(true);
    // The sign of the length picks the direction: negative fades out, and the stored length is its
    // absolute value, 15.
    tCharacter.SetRenderPositionByFade(10.0f, 20.0f, -15);
    EXPECT_TRUE(tCharacter.IsFadingOut());
    EXPECT_EQ(tCharacter.GetMoveLength(), 15);
    // The fade ends on the fifteenth tick, yet the fade-in flag outlives it by one: it is dropped
    // by an Update that finds no move running.
    for (int i = 0; i < 15; i++) tCharacter.Update(false);
    EXPECT_FALSE(tCharacter.IsFadingOut());
    EXPECT_TRUE(tCharacter.GetFadeInFlag());
    tCharacter.Update(false);  // the move has ended: the fade-in request is dropped
    EXPECT_FALSE(tCharacter.GetFadeInFlag());

    tCharacter.SetRenderPositionByFade(10.0f, 20.0f, 0);
    EXPECT_FALSE(tCharacter.IsMoving());
    // INT32_MIN has no positive counterpart in 32 bits, so plain negation would overflow. The
    // length is held at INT32_MAX.
    tCharacter.SetRenderPositionByFade(10.0f, 20.0f, INT32_MIN);
    EXPECT_EQ(tCharacter.GetMoveLength(), INT32_MAX);
}

TEST_F(DialogueCharacterTest, FocusTimerAndWhoAdvancesTheirAnimation)
{
    auto tCharacter = MakeCharacter();
    SpineExpression* rLoud = tCharacter->GetCurrentExpression();
    const float tStart = TrackTime(rLoud);

    // Any one of focus, override and the argument of Update is enough to advance the animation.
    // The rows set at most one of them, so each is shown to work alone, and the first row shows
    // that with none the animation stands still.
    struct Case
    {
        bool mFocus;
        bool mOverride;
        bool mAnimateAlways;
        bool mAdvances;
    } const cxCases[] = {
        {false, false, false, false},
        {false, false, true, true},
        {true, false, false, true},
        {false, true, false, true},
    };
    for (const Case& rCase : cxCases) {
        tCharacter->SetFocus(rCase.mFocus);
        tCharacter->SetOverrideFocus(rCase.mOverride);
        // Read anew for each row, because track time carries over from the rows before.
        const float tBefore = TrackTime(rLoud);
        tCharacter->Update(rCase.mAnimateAlways);
        EXPECT_EQ(TrackTime(rLoud) != tBefore, rCase.mAdvances) << rCase.mFocus << rCase.mOverride << rCase.mAnimateAlways;
    }
    EXPECT_NE(TrackTime(rLoud), tStart);

    tCharacter->SetFocus(true);
    tCharacter->SetOverrideFocus(false);
    // More ticks than the timer can hold: it stops at 30. Ten unfocused ticks then bring it to 20,
    // and forty more stop at 0 instead of going negative.
    for (int i = 0; i < 40; i++) tCharacter->Update(false);
    EXPECT_EQ(tCharacter->GetFocusTimer(), 30);
    tCharacter->SetFocus(false);
    for (int i = 0; i < 10; i++) tCharacter->Update(false);
    EXPECT_EQ(tCharacter->GetFocusTimer(), 20);
    for (int i = 0; i < 40; i++) tCharacter->Update(false);
    EXPECT_EQ(tCharacter->GetFocusTimer(), 0);
}

TEST_F(DialogueCharacterTest, RenderPlanOfBrightnessScaleAndMoves)
{
    auto tCharacter = MakeCharacter();
    // Half width is added to x and the render offset to y: 683 + 5 = 688 and 572 - 7 = 565 in the
    // plans below.
    tCharacter->SetHalfWidth(5.0f);
    tCharacter->SetRenderOffset(-7.0f);
    tCharacter->SetRenderPosition(683.0f, 572.0f);
    // A zoom of zero draws nothing, even with a ready expression.
    EXPECT_FALSE(tCharacter->PlanRender(0.0f).mDraws);

    // Unfocused with an empty focus timer: dim, a little smaller, pushed back.
    VeilwoodDialogueCharacter::DrawPlan tPlan = tCharacter->PlanRender(1.5f);
    EXPECT_FLOAT_EQ(tPlan.mBrightness, 0.25f);
    EXPECT_FLOAT_EQ(tPlan.mScale, 0.9f);
    EXPECT_TRUE(tPlan.mPushedBack);
    EXPECT_FLOAT_EQ(tPlan.mX, 688.0f);
    EXPECT_FLOAT_EQ(tPlan.mY, 565.0f);
    // Dimming works through the colour; alpha stays 1, so an unfocused character is dark but not
    // see-through.
    EXPECT_FLOAT_EQ(tPlan.mCurrentColour, 0.25f);
    EXPECT_FLOAT_EQ(tPlan.mCurrentAlpha, 1.0f);

    // Focused halfway up: the zoom is the scale.
    tCharacter->SetFocus(true);
    // Half of the 30 focus ticks: 0.25 + 0.75 * 0.5 = 0.625. The scale and the push back do not
    // wait for the timer; they have changed fully by now.
    for (int i = 0; i < 15; i++) tCharacter->Update(false);
    tPlan = tCharacter->PlanRender(1.5f);
    EXPECT_FLOAT_EQ(tPlan.mBrightness, 0.625f);
    EXPECT_FLOAT_EQ(tPlan.mScale, 1.5f);
    EXPECT_FALSE(tPlan.mPushedBack);

    // A slide 10 of 25 ticks in, eased.
    tCharacter->SetRenderPositionBySlide(983.0f, 572.0f, 25);
    for (int i = 0; i < 10; i++) tCharacter->Update(false);
    tPlan = tCharacter->PlanRender(1.0f);
    // 10 / 25 = 0.4 eases to 1 - 0.6 * 0.6 = 0.64, so x is 683 + 192 + 5 = 880.
    EXPECT_FLOAT_EQ(tPlan.mX, 683.0f + 300.0f * EasingFunction::QuadraticOut(0.4f) + 5.0f);
    EXPECT_FLOAT_EQ(tPlan.mY, 565.0f);

    // A fade in 5 of 25 ticks in: colour and alpha follow the fade.
    tCharacter->SetRenderPositionByFade(400.0f, 572.0f, 25);
    for (int i = 0; i < 5; i++) tCharacter->Update(false);
    tPlan = tCharacter->PlanRender(1.0f);
    // A fade does not travel: x is the target plus the half width from the start, with nothing
    // left of the slide's 983.
    EXPECT_FLOAT_EQ(tPlan.mX, 405.0f);
    EXPECT_FLOAT_EQ(tPlan.mCurrentAlpha, 0.2f);
    // The focus timer has had 15 + 10 + 5 = 30 ticks by now, so brightness is 1 and the 0.2 comes
    // from the fade alone, 5 / 25.
    EXPECT_FLOAT_EQ(tPlan.mCurrentColour, 0.2f);
    EXPECT_FALSE(tPlan.mDrawsPrevious);

    // A fade out 5 of 10 ticks in.
    tCharacter->SetRenderPositionByFade(400.0f, 572.0f, -10);
    for (int i = 0; i < 5; i++) tCharacter->Update(false);
    tPlan = tCharacter->PlanRender(1.0f);
    // Fading out counts down from 1: 1 - 5 / 10 = 0.5.
    EXPECT_FLOAT_EQ(tPlan.mCurrentAlpha, 0.5f);
    EXPECT_FLOAT_EQ(tPlan.mCurrentColour, 0.5f);
}

TEST_F(DialogueCharacterTest, HFlipReachesEveryExpression)
{
    auto tCharacter = MakeCharacter();
    // Calm is not the current expression here, so the flag has to be passed to the stored ones
    // too; otherwise a later switch would turn the character around.
    tCharacter->SetRenderHFlip(true);
    EXPECT_TRUE(tCharacter->GetExpression("Calm")->GetHFlipFlag());
    EXPECT_TRUE(tCharacter->GetExpression("Loud")->GetHFlipFlag());
    tCharacter->SetRenderHFlip(false);
    EXPECT_FALSE(tCharacter->GetExpression("Calm")->GetHFlipFlag());
}

} // namespace
