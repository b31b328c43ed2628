// Decisions: the card's geometry, the cursor, the five-tick guard and the mode switch.
#include "DialogueFixture.h"

#include <gtest/gtest.h>

namespace {

using ktest::DialogueTest;

// Three lines of 30 plus 25 of padding are taken from the fixed bottom: 540 - 90 - 25 = 425. The
// width is the text's 100 plus 62, so the right edge is 17 + 162 = 179.
TEST_F(DialogueTest, DecisionCardGrowsUpwardsFromItsFixedBottom)
{
    const TwoDimensionReal tCard = WorldDialogue::ComputeDecisionCard(3, 100.0f, 30.0f);
    EXPECT_FLOAT_EQ(tCard.mLft, 17.0f);
    EXPECT_FLOAT_EQ(tCard.mTop, 425.0f);
    EXPECT_FLOAT_EQ(tCard.mRgt, 179.0f);
    EXPECT_FLOAT_EQ(tCard.mBot, 540.0f);
}

TEST_F(DialogueTest, DecisionGuardCursorAndChoice)
{
    // The script stores its argument in a global, so the test can tell which decision ran, or read
    // "nil" when none did.
    const std::string tScript = Script("Chose.lua", "gxChose = LM_GetScriptArgument(0)\n");
    mBox->Show();
    mBox->SetInstantTextFlag(true);
    // Activating decisions again while the mode is on keeps the list: "One" survives the second
    // call.
    ASSERT_TRUE(Run("WD_SetProperty(\"Append\", \"Which?\")\n"
                    "WD_SetProperty(\"Activate Decisions\")\n"
                    "WD_SetProperty(\"Add Decision\", \"One\", \"" + tScript + "\", \"1\")\n"
                    "WD_SetProperty(\"Activate Decisions\")\n"
                    "WD_SetProperty(\"Add Decision\", \"Two\", \"" + tScript + "\", \"2\")\n"
                    "WD_SetProperty(\"Add Decision\", \"Three\", \"" + tScript + "\", \"3\")"));
    // A decision without a script is not added, so the count stays at 3.
    mBox->AddDecision("Never", nullptr, "x");
    EXPECT_EQ(mBox->GetDecisionCount(), 3);
    Step();

    // "Activate" in the first ticks of decision mode chooses nothing.
    Press(ktest::cxKeyActivate);
    Step();
    Release(ktest::cxKeyActivate);
    Step();
    EXPECT_TRUE(mBox->IsDecisionMode());
    EXPECT_EQ(GlobalText("gxChose"), "nil");

    // The cursor does not wrap at either end.
    struct KeyTap
    {
        int mKey;
        int mHighlighted;
    };
    const KeyTap cxTaps[] = {
        {ktest::cxKeyDown, 1}, {ktest::cxKeyDown, 2}, {ktest::cxKeyDown, 2}, {ktest::cxKeyUp, 1},
        {ktest::cxKeyUp, 0},   {ktest::cxKeyUp, 0},   {ktest::cxKeyDown, 1},
    };
    for (const KeyTap& rTap : cxTaps) {
        // Tap spends one tick on the press and one on the release, so repeated "Down" keys count
        // as separate presses. The seven taps also outlast the guard before "Activate" is tried
        // again.
        Tap(rTap.mKey);
        EXPECT_EQ(mBox->GetHighlightedDecision(), rTap.mHighlighted);
    }
    // The cursor stands at index 1, so "Two" runs with argument "2". Choosing ends the mode and
    // empties the list but leaves the text in the box.
    Tap(ktest::cxKeyActivate);
    EXPECT_EQ(GlobalText("gxChose"), "2");
    EXPECT_FALSE(mBox->IsDecisionMode());
    EXPECT_EQ(mBox->GetDecisionCount(), 0);
    EXPECT_EQ(Text(), "Which?");
    mBox->SetInstantTextFlag(false);
}

TEST_F(DialogueTest, SixthDecisionTickChooses)
{
    const std::string tScript = Script("Chose.lua", "gxChose = LM_GetScriptArgument(0)\n");
    mBox->Show();
    mBox->SetInstantTextFlag(true);
    mBox->AppendString("?");
    mBox->SetDecisionMode(true);
    mBox->AddDecision("Yes", tScript.c_str(), "yes");
    // This tick lets the instant text appear. The next five use up the guard, and the press lands
    // on the sixth.
    Step();
    Steps(5);
    Press(ktest::cxKeyActivate);
    Step();
    Release(ktest::cxKeyActivate);
    EXPECT_EQ(GlobalText("gxChose"), "yes");

    // Switching the mode off and on again empties the list; an empty list ends the mode.
    mBox->SetDecisionMode(true);
    mBox->AddDecision("Yes", tScript.c_str(), "yes");
    // Unlike activating twice in a row, going through off discards the decision just added. The
    // mode is then on with an empty list until the next tick ends it.
    mBox->SetDecisionMode(false);
    mBox->SetDecisionMode(true);
    EXPECT_EQ(mBox->GetDecisionCount(), 0);
    Step();
    EXPECT_FALSE(mBox->IsDecisionMode());
    mBox->SetInstantTextFlag(false);
}

} // namespace
