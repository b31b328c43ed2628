// Transformations and the transform tab: selecting, the Activate button, right
// clicks on and below the rows, pictures that name nothing, two of one name, and
// the TF_ family including a clear from the running script.
#include "roomgraph/corrupter/TransformPack.h"

#include "roomgraph/corrupter/CorrupterFixture.h"
#include "support/StderrCapture.h"

namespace {

using ktest::CorrupterTest;

class CorrupterTransformTest : public CorrupterTest
{
protected:
    void SetUp() override
    {
        CorrupterTest::SetUp();
        // Runs are appended rather than counted, so a second activation from one click would show
        // as a longer text. The argument comes out as "1.000000", the number an activation passes
        // to the script.
        mScript = Script("Shift.lua", "gRuns = (gRuns or '') .. TF_GetProperty('Name') .. ':' .. "
                                      "LM_GetScriptArgument(0) .. ';'\n");
    }
    void AddForm(const std::string& pName, const std::string& pDescription = "")
    {
        Lua("TF_Register('" + pName + "') TF_SetProperty('Path', '" + mScript + "') TF_SetProperty('Description', '" +
            pDescription + "') DL_PopActiveEntity()");
    }
    std::string mScript;
};

TEST_F(CorrupterTransformTest, SelectingPlacesActivateBelowTheDescription)
{
    AddForm("Wolf", "Four legs.");
    AddForm("Bat");
    Open(CorrupterMenu::cxModeTransform);
    EXPECT_EQ(mMenu->GetTransformSelection(), -1);
    Click(20, 80);
    EXPECT_EQ(mMenu->GetTransformSelection(), 0);
    EXPECT_TRUE(Played("Menu|ChangeHighlight"));
    EXPECT_STREQ(mMenu->GetDescriptionLine(0), "Four legs.");
    // 608 + 30 + one line of 20 + 10.
    EXPECT_FLOAT_EQ(mMenu->GetActivateButton().mTop, 668.0f);
    // "Activate" is 8 characters of 10 pixels plus 16 of padding.
    EXPECT_FLOAT_EQ(mMenu->GetActivateButton().GetWidth(), 96.0f);
    ClickIn(mMenu->GetActivateButton());
    EXPECT_FALSE(mMenu->IsVisible());
    EXPECT_EQ(GlobalText("gRuns"), "Wolf:1.000000;");
    EXPECT_TRUE(Played("Menu|Select"));
}

TEST_F(CorrupterTransformTest, ARowPastTheEndEmptiesTheDescriptionAndHidesActivate)
{
    AddForm("Wolf", "Four legs.");
    Open(CorrupterMenu::cxModeTransform);
    Click(20, 80);
    // List rows step by 20 pixels: y 80 is row 0, so y 140 is row 3. With one form that row is
    // empty, yet it is still selected; code using the selection must expect an index past the end
    // of the list.
    Click(20, 140);
    EXPECT_EQ(mMenu->GetTransformSelection(), 3);
    EXPECT_TRUE(Played("Menu|ChangeHighlight"));
    EXPECT_STREQ(mMenu->GetDescriptionLine(0), "");
    // A left edge of -100 puts the button off the canvas, where no click reaches it.
    EXPECT_FLOAT_EQ(mMenu->GetActivateButton().mLft, -100.0f);
    // Edges of the list column: 12 and 252 are inside, 253 is not.
    Click(252, 80);
    EXPECT_EQ(mMenu->GetTransformSelection(), 0);
    // Y 120 would choose row 2 inside the column, so the unchanged 0 shows that a click beside the
    // list leaves the selection alone.
    Click(253, 120);
    EXPECT_EQ(mMenu->GetTransformSelection(), 0);
}

TEST_F(CorrupterTransformTest, RightClickActivatesARowAtOnceAndBelowOnlyMovesTheSelection)
{
    AddForm("Wolf");
    AddForm("Bat");
    Open(CorrupterMenu::cxModeTransform);
    // This is row 2 of a list of two: the highlight sounds, but the menu stays open and gRuns, not
    // yet assigned, reads as "nil".
    RightClick(20, 120);
    EXPECT_TRUE(mMenu->IsVisible());
    EXPECT_EQ(GlobalText("gRuns"), "nil");
    EXPECT_TRUE(Played("Menu|ChangeHighlight"));
    RightClick(20, 100);
    EXPECT_FALSE(mMenu->IsVisible());
    EXPECT_EQ(GlobalText("gRuns"), "Bat:1.000000;");
}

TEST_F(CorrupterTransformTest, TwoOfOneNameAreBothListedAndAMissingImageLeavesNone)
{
    mLibrary->AddPath("Root/Images/Forms/Pictures/");
    BirchBitmap* tPicture = new BirchBitmap();
    // The bitmap goes to the library together with its delete function, so the test does not free
    // it. The second form's path names nothing registered and gives a null image.
    mLibrary->RegisterPointer("Root/Images/Forms/Pictures/Wolf", tPicture, BirchBitmap::DeleteThis);
    Lua("TF_Register('Wolf') TF_SetProperty('Image', 'Root/Images/Forms/Pictures/Wolf') DL_PopActiveEntity()");
    Lua("TF_Register('Wolf') TF_SetProperty('Image', 'Root/Images/Forms/Pictures/None') DL_PopActiveEntity()");
    ASSERT_EQ(TransformPack::xTransformationList->GetListSize(), 2);
    EXPECT_EQ(TransformPack::GetTransformationBySlot(0)->GetDisplayImage(), tPicture);
    EXPECT_EQ(TransformPack::GetTransformationBySlot(1)->GetDisplayImage(), nullptr);
    // Without a script nothing runs.
    TransformPack::GetTransformationBySlot(1)->Execute();
}

TEST_F(CorrupterTransformTest, PropertiesAndTheirErrors)
{
    Lua("TF_Register('Wolf') gName = TF_GetProperty('name') DL_PopActiveEntity()");
    EXPECT_EQ(GlobalText("gName"), "Wolf");
    // The first two snippets run with no form active. The third names an unknown property, the
    // fourth passes one argument too many, and the last registers without a name.
    const struct
    {
        const char* mCode;
        const char* mReport;
    } cxErrors[] = {
        { "TF_SetProperty('Path', 'x')", "TF_SetProperty" },
        { "TF_GetProperty('Name')", "TF_GetProperty" },
        { "TF_Register('X') TF_SetProperty('Colour', 'x') DL_PopActiveEntity()", "Colour" },
        { "TF_Register('X') TF_GetProperty('Name', 2) DL_PopActiveEntity()", "Name does not match" },
        { "TF_Register() DL_PopActiveEntity()", "TF_Register" },
    };
    for (const auto& rCase : cxErrors) {
        ktest::StderrCapture tErrors;
        Lua(rCase.mCode);
        EXPECT_NE(tErrors.Stop().find(rCase.mReport), std::string::npos) << rCase.mCode;
    }
}

TEST_F(CorrupterTransformTest, ClearingFromTheRunningScriptQueuesTheTransformations)
{
    // The script empties the list that holds its own form and then reads that form's name, so the
    // object must outlive the clear. That is why the clear queues forms as garbage instead of
    // deleting them at once.
    const std::string tPurge = Script("Purge.lua", "TF_ClearList() gAfter = TF_GetProperty('Name')\n");
    Lua("TF_Register('Purge') TF_SetProperty('Path', '" + tPurge + "') DL_PopActiveEntity()");
    AddForm("Other");
    Open(CorrupterMenu::cxModeTransform);
    // Counted before the click, so the 2 added stand for Purge and Other.
    const int tQueued = mGarbage.Queued();
    RightClick(20, 80);
    EXPECT_EQ(mGarbage.Queued(), tQueued + 2);
    EXPECT_EQ(TransformPack::xTransformationList->GetListSize(), 0);
    EXPECT_EQ(GlobalText("gAfter"), "Purge");
}

} // namespace
