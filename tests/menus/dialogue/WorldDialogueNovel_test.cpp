// The dialogue box's visual-novel presentation: position formulas, the move and
// add-at-position sequences with their warnings, the moves carried out tick by
// tick, and the crossfading backgrounds with their remaps.
#include "DialogueFixture.h"

#include "support/StderrCapture.h"

#include <gtest/gtest.h>

namespace {

using ktest::DialogueTest;

// Gives each test a shown box in visual-novel mode with instant text, on top of what DialogueTest
// provides. The base set-up comes first because the calls after it already go through mBox.
class NovelTest : public DialogueTest
{
protected:
    void SetUp() override
    {
        DialogueTest::SetUp();
        mBox->Show();
        mBox->SetVisualNovelMode(true);
        mBox->SetInstantTextFlag(true);
    }
    // Appends the text and returns what standard error received meanwhile.
    std::string Append(const char* pText)
    {
        // The capture opens right before the append and closes right after it, so the result holds
        // that one call's output, and an empty string means the markup was accepted silently.
        ktest::StderrCapture tCapture;
        mBox->AppendString(pText);
        return tCapture.Stop();
    }
};

TEST_F(NovelTest, FormulasAddAndSubtractPositionsNumbersAndPortraits)
{
    AddActor("Jun");
    mBox->AddActorToSlot("Jun", 4);
    // The fraction shows that a portrait's position is cut, not rounded: "jun+100" must give 300 +
    // 100 = 400, where rounding would give 401.
    mBox->SetNovelX(4, 300.7f);
    struct Case
    {
        const char* mFormula;
        int mValue;
        bool mError;
    };
    // The first and fifth rows fix HfBody at 105 and LEdge at 0, since 683 - 105 = 578. A leading
    // operator makes the whole result 0 for plus as well as minus, so this is not a clamp at zero.
    // A trailing operator adds nothing, digits are read up to the first other character, an
    // unknown name counts as 0 and is reported, and a sum too large for an int stops at
    // 2147483647.
    const Case cxCases[] = {
        {"Middle-HfBody", 578, false},
        {"REdge - Body + 20", 1176, false},
        {" Middle", 683, false},
        {"middle", 683, false},
        {"LEdge+HfBody", 105, false},
        {"-100", 0, false},
        {"+5", 0, false},
        {"100-", 100, false},
        {"Middle+", 683, false},
        {"12abc+1", 13, false},
        {"jun+100", 400, false},
        {"Nobody+5", 5, true},
        {"99999999999+99999999999", 2147483647, false},
    };
    for (const Case& c : cxCases) {
        ktest::StderrCapture tCapture;
        EXPECT_EQ(mBox->ComputeAdvancedFormula(c.mFormula), c.mValue) << c.mFormula;
        const std::string tErr = tCapture.Stop();
        // Comparing against mError checks both directions: the message must appear for Nobody and
        // must be absent for the other formulas.
        EXPECT_EQ(tErr.find("Error, advanced formula cannot resolve Nobody.") != std::string::npos, c.mError)
            << c.mFormula;
    }
    EXPECT_EQ(mBox->ComputeAdvancedFormula(nullptr), 0);
}

TEST_F(NovelTest, MovesRunByTheirKindAndDuration)
{
    struct Case
    {
        const char* mText;
        int mSlot;
        // The number of entries is also the number of ticks run, so an extra entry at the end
        // checks that the portrait stays where it arrived.
        std::vector<float> mXs; // after each tick
    };
    // Each row uses its own slot, so each move starts from 0. After one tick of four, QuadIn gives
    // 100 * (1/4)^2 = 6.25 and QuadOut gives 100 * (1 - (3/4)^2) = 43.75. A kind can also be given
    // as a number: 5 is slow at both ends, with 100 * 2 * (1/4)^2 = 12.5 first. Teleport and a
    // duration of 0 arrive on the first tick.
    const Case cxCases[] = {
        {"[MOVECHAR|2|Middle|Teleport]", 2, {683.0f, 683.0f}},
        {"[MOVECHARTIME|1|100|Linear|0]", 1, {100.0f}},
        {"[MOVECHARTIME|3|100|Linear|4]", 3, {25.0f, 50.0f, 75.0f, 100.0f, 100.0f}},
        {"[MOVECHARTIME|5|100|QuadIn|4]", 5, {6.25f, 25.0f, 56.25f, 100.0f}},
        {"[movechartime|6|100|QUADOUT|4]", 6, {43.75f, 75.0f, 93.75f, 100.0f}},
        {"[MOVECHARTIME|0|100|5|4]", 0, {12.5f, 50.0f, 87.5f, 100.0f}},
    };
    for (const Case& c : cxCases) {
        SCOPED_TRACE(c.mText);
        EXPECT_EQ(Append(c.mText), "");
        EXPECT_EQ(Text(), "");
        for (const float tX : c.mXs) {
            Step();
            EXPECT_FLOAT_EQ(mBox->GetNovelX(c.mSlot), tX);
        }
        // A finished move resets its kind to 0, which is how a slot at rest is told from a moving
        // one.
        EXPECT_EQ(mBox->GetNovelMoveKind(c.mSlot), 0);
    }
    // The default move takes 30 ticks.
    Append("[MOVECHAR|4|300|Linear]");
    Steps(15);
    EXPECT_FLOAT_EQ(mBox->GetNovelX(4), 150.0f);
    Steps(15);
    EXPECT_FLOAT_EQ(mBox->GetNovelX(4), 300.0f);
}

TEST_F(NovelTest, UnresolvedMovesWarnAndLeaveThePortraitsAlone)
{
    struct Case
    {
        const char* mText;
        const char* mWarning;
        const char* mLetters;
    };
    // A name that is not on the bench resolves to slot -1 and falls under the same range warning
    // as slot 9. The slot is given in the warning together with the position text, not with the
    // name that failed.
    const Case cxCases[] = {
        {"[MOVECHAR|Nobody|Middle|Linear]", "Warning: Unable to resolve slot -1 from Middle, out of range.", ""},
        {"[MOVECHAR|9|Middle|Linear]", "Warning: Unable to resolve slot 9 from Middle, out of range.", ""},
        {"[MOVECHAR|2|Middle|Slide]", "Warning: Unable to resolve movement flag from Slide, unknown type.", ""},
        // Without its closing bracket a sequence stays letters.
        {"a[MOVECHAR|2|Middle|Linear", "", "a[MOVECHAR|2|Middle|Linear"},
        {"[ADDCHARPOS|Jun|1|Neutral|Middle", "", "[ADDCHARPOS|Jun|1|Neutral|Middle"},
    };
    for (const Case& c : cxCases) {
        SCOPED_TRACE(c.mText);
        // Text left by the previous row would otherwise be counted among this row's letters.
        mBox->Clear();
        const std::string tErr = Append(c.mText);
        if (*c.mWarning) EXPECT_NE(tErr.find(c.mWarning), std::string::npos) << tErr;
        else EXPECT_EQ(tErr, "");
        EXPECT_EQ(Text(), c.mLetters);
        // Moves change positions on ticks, so a move accepted by mistake would not show until the
        // box has been stepped.
        Steps(2);
        for (int i = 0; i < WorldDialogue::cxSlots; i++) EXPECT_FLOAT_EQ(mBox->GetNovelX(i), 0.0f);
        EXPECT_EQ(mBox->GetActorInSlot(1), nullptr);
    }
}

TEST_F(NovelTest, AddAtPositionPlacesNewAndMovesKnownCharacters)
{
    // Eight characters for seven slots, so that one is left over once the bench is full.
    for (const char* rName : {"A", "B", "C", "D", "E", "F", "G", "Jun"}) AddActor(rName);
    Append("x[ADDCHARPOS|Jun|2|Neutral|Middle-HfBody]y");
    EXPECT_EQ(Text(), "xy");
    ASSERT_NE(mBox->GetActorInSlot(2), nullptr);
    EXPECT_STREQ(mBox->GetActorInSlot(2)->GetName(), "Jun");
    EXPECT_FLOAT_EQ(mBox->GetNovelX(2), 578.0f);

    // Slot -1 for a character on the bench changes neither its slot nor its position.
    Append("[MOVECHAR|2|0|Linear]");
    Step();
    Append("[ADDCHARPOS|Jun|-1|Neutral|100]");
    EXPECT_EQ(mBox->GetSlotOfActor("Jun"), 2);
    EXPECT_NEAR(mBox->GetNovelX(2), 578.0f * 29.0f / 30.0f, 0.001f);
    EXPECT_EQ(mBox->GetNovelMoveKind(2), 2);
    // A slot number moves it there, and the position of the slot in use is set, stopping its move.
    Append("[MOVECHAR|5|0|Linear]");
    Append("[ADDCHARPOS|Jun|5|Neutral|100]");
    EXPECT_EQ(mBox->GetSlotOfActor("Jun"), 5);
    EXPECT_FLOAT_EQ(mBox->GetNovelX(5), 100.0f);
    EXPECT_EQ(mBox->GetNovelMoveKind(5), 0);

    // A slot out of range takes the first empty one; with none empty nobody is added.
    Append("[ADDCHARPOS|A|9|Neutral|10]");
    EXPECT_EQ(mBox->GetSlotOfActor("A"), 0);
    EXPECT_FLOAT_EQ(mBox->GetNovelX(0), 10.0f);
    // Fills the remaining slots. Slot 2 is free again because Jun went to 5, and slot 5 is left
    // out because Jun still holds it.
    for (const char* rText : {"[ADDCHARPOS|B|1|Neutral|11]", "[ADDCHARPOS|C|2|Neutral|12]",
                              "[ADDCHARPOS|D|3|Neutral|13]", "[ADDCHARPOS|E|4|Neutral|14]",
                              "[ADDCHARPOS|F|6|Neutral|16]"})
        Append(rText);
    // The position 999 belongs to no slot in the table below, so it would stand out if a refused
    // add still wrote a position.
    Append("[ADDCHARPOS|G|9|Neutral|999]");
    EXPECT_EQ(mBox->GetSlotOfActor("G"), -1);
    const float cxXs[WorldDialogue::cxSlots] = {10, 11, 12, 13, 14, 100, 16};
    for (int i = 0; i < WorldDialogue::cxSlots; i++) EXPECT_FLOAT_EQ(mBox->GetNovelX(i), cxXs[i]) << i;
}

TEST_F(NovelTest, BackgroundsCrossfadeAndRemapsKeepTheirFirstPath)
{
    BirchBitmap* rSea = AddImage("Sea");
    BirchBitmap* rHill = AddImage("Hill");
    // Registers the same name twice with different images. The first path stays in force, so Shore
    // must show Sea.
    ASSERT_TRUE(Run("WD_SetProperty('Add Background Remap', 'Shore', 'Root/Images/Test/Dialogue/Sea')\n"
                    "WD_SetProperty('Add Background Remap', 'Shore', 'Root/Images/Test/Dialogue/Hill')"));
    Append("[BACKGROUND|Shore]");
    EXPECT_EQ(mBox->GetVisualNovelBackground(), rSea);
    Steps(10);
    EXPECT_EQ(mBox->GetBackgroundFadeTimer(), 10);
    // Changes the background while the previous fade is at 10. The image being faded in becomes
    // the previous one and the timer starts again from 0.
    Append("[BACKGROUND|Root/Images/Test/Dialogue/Hill]");
    EXPECT_EQ(mBox->GetPreviousVisualNovelBackground(), rSea);
    EXPECT_EQ(mBox->GetVisualNovelBackground(), rHill);
    EXPECT_EQ(mBox->GetBackgroundFadeTimer(), 0);
    Steps(40);
    // The timer stops at 25 however many ticks follow, here 40.
    EXPECT_EQ(mBox->GetBackgroundFadeTimer(), 25);
    // Remap names are matched by case, so "shore" does not find "Shore" and ends in no image. The
    // change still happens: the current background becomes null and Hill moves to the previous
    // one.
    Append("[BACKGROUND|shore]");
    EXPECT_EQ(mBox->GetVisualNovelBackground(), nullptr);
    EXPECT_EQ(mBox->GetPreviousVisualNovelBackground(), rHill);
}

} // namespace
