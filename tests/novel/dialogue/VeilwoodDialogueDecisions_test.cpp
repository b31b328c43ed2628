// Decisions: the button layout, hovering and clicking a button to run its script,
// the text fitted into a button, and the fields that bound what scripts give.
#include "VeilwoodDialogueFixture.h"

#include <gtest/gtest.h>

namespace {

using ktest::VeilwoodDialogueTest;

// Collects the packs in list order, which is the order they were appended in. The pointers still
// belong to the dialogue and go stale once its list is emptied.
std::vector<VeilwoodDecisionPack*> Decisions(VeilwoodDialogue* pDialogue)
{
    std::vector<VeilwoodDecisionPack*> tResult;
    for (BirchLinkedListEntry* rEntry = pDialogue->GetDecisionList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext)
        tResult.push_back(static_cast<VeilwoodDecisionPack*>(rEntry->rData));
    return tResult;
}

// The more buttons, the closer they stand: tops are 120 apart for two, 100 for three, 80 for four
// and 70 for six.
TEST_F(VeilwoodDialogueTest, ButtonsStandByTheirCount)
{
    const struct
    {
        int mCount;
        std::vector<float> mTops;
    } cxCases[] = {
        {1, {306}}, {2, {254, 374}}, {3, {204, 304, 404}}, {4, {174, 254, 334, 414}},
        {6, {154, 224, 294, 364, 434, 504}},
    };
    for (const auto& rCase : cxCases) {
        // Activating again also empties the list, so the rounds do not add up.
        mDialogue->ActivateDecisions();
        for (int i = 0; i < rCase.mCount; i++) mDialogue->AppendDecision("Text", "Script.lua", "Arg");
        // The tops depend on the final count, so the layout is computed after the last append.
        mDialogue->RepositionDecisions();
        const std::vector<VeilwoodDecisionPack*> tPacks = Decisions(mDialogue);
        ASSERT_EQ(tPacks.size(), rCase.mTops.size());
        for (size_t i = 0; i < tPacks.size(); i++) {
            EXPECT_FLOAT_EQ(tPacks[i]->mRect.mTop, rCase.mTops[i]) << rCase.mCount << " #" << i;
            EXPECT_FLOAT_EQ(tPacks[i]->mRect.mBot, rCase.mTops[i] + 75.0f);
            EXPECT_FLOAT_EQ(tPacks[i]->mRect.mLft, 340.0f);
            EXPECT_FLOAT_EQ(tPacks[i]->mRect.mRgt, 1026.0f);
            EXPECT_FLOAT_EQ(tPacks[i]->mRect.mXCenter, 683.0f);
        }
    }
}

// A text may be 660 wide. Up to that it is centred, as in 683 - 100 / 2 = 633; beyond it the text
// starts at 683 - 330 = 353 and is scaled by 660 / width, 0.5 for 1320.
TEST(VeilwoodDialogueDecisionText, WideTextsShrinkIntoTheButton)
{
    const struct
    {
        float mWidth;
        float mX;
        float mScale;
    } cxCases[] = {{100.0f, 633.0f, 1.0f}, {659.0f, 353.5f, 1.0f}, {660.0f, 353.0f, 1.0f}, {1320.0f, 353.0f, 0.5f}};
    for (const auto& rCase : cxCases) {
        // No case expects 0, so a result left unwritten fails.
        float tX = 0.0f;
        float tScale = 0.0f;
        VeilwoodDialogue::ComputeDecisionText(683.0f, rCase.mWidth, tX, tScale);
        EXPECT_FLOAT_EQ(tX, rCase.mX) << rCase.mWidth;
        EXPECT_FLOAT_EQ(tScale, rCase.mScale) << rCase.mWidth;
    }
}

TEST_F(VeilwoodDialogueTest, AClickOnAButtonRunsItsScriptAndReleasesEvents)
{
    // The script keeps its argument in a global, which tells afterwards which button ran it.
    const std::string tScript = mDir.Write("Chose.lua", "gxChose = LM_GetScriptArgument(0)\n");
    mDialogue->SetAppendSpeed(1.0f);
    ASSERT_TRUE(Run("Dia_SetProperty('Set Dialogue', 'Which?')\n"
                    "Dia_SetProperty('Activate Decisions')\n"
                    "Dia_SetProperty('Append Decision', 'One', '" + tScript + "', 'first')\n"
                    "Dia_SetProperty('Append Decision', 'Two', '" + tScript + "', 'second')\n"
                    "Dia_SetProperty('Append Decision', 'Three', '" + tScript + "', 'third')\n"));
    // A decision without a script or without a text is not stored, so the count stays at three.
    mDialogue->AppendDecision("Never", nullptr, "x");
    mDialogue->AppendDecision(nullptr, "x", "x");
    EXPECT_EQ(mDialogue->GetDecisionList()->GetListSize(), 3);

    // While the text types, a click on a button does nothing.
    Click(683.0f, 340.0f);
    EXPECT_EQ(GlobalText("gxChose"), "nil");
    // A count above zero proves that the text was unfinished at the click above; the text is
    // complete from here on.
    ASSERT_GT(TicksToComplete(), 0);

    // Keys do not dismiss a question; clicks outside the buttons do nothing.
    Tap(ktest::cxKeyOther);
    Click(100.0f, 340.0f);
    // In the gap between the first button's bottom, 279, and the second's top, 304.
    Click(683.0f, 290.0f);
    EXPECT_TRUE(mDialogue->IsWaiting());
    EXPECT_EQ(GlobalText("gxChose"), "nil");

    // Edges belong to the button: the second one is hit at its corners (340, 304) and (1026, 379)
    // and missed at y 380.
    const struct
    {
        float mX;
        float mY;
        int mHovered;
    } cxHovers[] = {{683.0f, 204.0f, 0}, {340.0f, 304.0f, 1}, {1026.0f, 379.0f, 1}, {683.0f, 380.0f, -1},
                    {683.0f, 479.0f, 2}};
    for (const auto& rHover : cxHovers) {
        mControls->SetMouseCoordsByCanvas(static_cast<int>(rHover.mX), static_cast<int>(rHover.mY), 0);
        // The hovered index is refreshed by a tick, not by moving the mouse.
        Step();
        EXPECT_EQ(mDialogue->GetHoveredDecision(), rHover.mHovered) << rHover.mX << "," << rHover.mY;
    }

    EXPECT_TRUE(mDialogue->IsStoppingEvents());
    // One click runs the script, empties the list and lets waiting and event stopping end
    // together.
    Click(683.0f, 340.0f);
    EXPECT_EQ(GlobalText("gxChose"), "second");
    EXPECT_FALSE(mDialogue->AreDecisionsActive());
    EXPECT_EQ(mDialogue->GetDecisionList()->GetListSize(), 0);
    EXPECT_FALSE(mDialogue->IsWaiting());
    EXPECT_FALSE(mDialogue->IsStoppingEvents());
}

TEST_F(VeilwoodDialogueTest, DecisionFieldsKeep255Characters)
{
    const std::string tLong(300, 'q');
    mDialogue->ActivateDecisions();
    mDialogue->AppendDecision(tLong.c_str(), tLong.c_str(), tLong.c_str());
    const std::vector<VeilwoodDecisionPack*> tPacks = Decisions(mDialogue);
    ASSERT_EQ(tPacks.size(), 1u);
    // The string is built up to the terminator, so equality also shows that the cut text is
    // terminated.
    EXPECT_EQ(std::string(tPacks[0]->mText), std::string(255, 'q'));
    EXPECT_EQ(std::string(tPacks[0]->mScript), std::string(255, 'q'));
    EXPECT_EQ(std::string(tPacks[0]->mArgument), std::string(255, 'q'));
}

} // namespace
