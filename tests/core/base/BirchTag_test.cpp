// String tags: the registry, the dummy tag and the number parsers.
#include "core/base/BirchLinkedList.h"
#include "core/base/BirchTag.h"
#include "support/ListAdditionsGuard.h"
#include "support/StderrCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(BirchTag, MissingTagsReadAsTheDummy)
{
    // The registry is a shared static list, so tags added below would be visible to later tests if
    // they stayed in it.
    ktest::ListAdditionsGuard tTags(BirchTag::xTagList);
    ktest::StderrCapture tCapture;
    // The %s in the name shows that the message prints the name as plain text and does not use it
    // as a format.
    BirchTag* tDummy = BirchTag::Get("NeverSet_Tag%s");
    EXPECT_STREQ(tDummy->GetValue(), "NULL");
    EXPECT_EQ(tCapture.Stop(), "Error, tag NeverSet_Tag%s does not exist! Returning dummy.\n");
    {
        // A null name gives the same dummy object; this capture only keeps its message out of the
        // test output.
        ktest::StderrCapture tQuiet;
        EXPECT_EQ(BirchTag::Get(nullptr), tDummy);
    }

    BirchTag::Set("TagTest_Set", "value");
    EXPECT_STREQ(BirchTag::Get("TagTest_Set")->GetValue(), "value");
    BirchTag::Set("TagTest_Set", nullptr);
    EXPECT_STREQ(BirchTag::Get("TagTest_Set")->GetValue(), "NULL");
    // SetF stores the number as text with six decimals, so 2.5 becomes "2.500000".
    BirchTag::SetF("TagTest_Set", 2.5f);
    EXPECT_STREQ(BirchTag::Get("TagTest_Set")->GetValue(), "2.500000");
    // A new tag goes to the end of the list, and the later writes to the same name leave it in
    // that slot.
    EXPECT_EQ(BirchTag::xTagList->GetSlotOfElementByName("TagTest_Set"),
              BirchTag::xTagList->GetListSize() - 1);
    // Names are compared with case.
    ktest::StderrCapture tQuiet;
    EXPECT_EQ(BirchTag::Get("tagtest_set"), tDummy);
}

TEST(BirchTag, ParsersTable)
{
    struct Case
    {
        const char* rValue;
        float rAsFloat;
        int rXYFields;
        float rX, rY;
        int rDimFields;
    };
    // GetXByY stops after one pair while GetDimensions reads up to two, so "1 x 2, 3 x 4" gives 2
    // and 4 fields.
    const Case tCases[] = {
        {"12.5 x 4", 12.5f, 2, 12.5f, 4.0f, 2},
        {"NULL", 0.0f, 0, 0.0f, 0.0f, 0},
        {"3", 3.0f, 1, 3.0f, 0.0f, 1},
        {"1 x 2, 3 x 4", 1.0f, 2, 1.0f, 2.0f, 4},
        {"", 0.0f, 0, 0.0f, 0.0f, 0},
    };
    for (const Case& tCase : tCases) {
        BirchTag tTag;
        tTag.SetValue(tCase.rValue);
        EXPECT_EQ(tTag.GetAsFloat(), tCase.rAsFloat) << tCase.rValue;
        // Starting at 99 shows that a field which is not found is written as 0: "3" must give 3
        // and 0, not 3 and 99.
        float tX = 99.0f, tY = 99.0f;
        EXPECT_EQ(tTag.GetXByY(tX, tY), tCase.rXYFields) << tCase.rValue;
        EXPECT_EQ(tX, tCase.rX);
        EXPECT_EQ(tY, tCase.rY);
        float tA = 9, tB = 9, tC = 9, tD = 9;
        EXPECT_EQ(tTag.GetDimensions(tA, tB, tC, tD), tCase.rDimFields) << tCase.rValue;
    }
    BirchTag tTag;
    tTag.SetValueF(2.5f);
    EXPECT_STREQ(tTag.GetValue(), "2.500000");
}

} // namespace
