// Typed data lists: replacement, strict mode, "X" names and kind-checked reads.
#include "core/base/Common.h"
#include "core/base/DataList.h"
#include "support/StderrCapture.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>

namespace {

// Exercises DataList, a set of named values that can carry the function used to release them. The
// tests add entries through AddDataEntry or its N (number) and S (string) forms, then read them
// back and compare size, value and error text. gxFreed counts the releases made through
// CountingFree, so the test that checks it resets it first.
int gxFreed = 0;
void CountingFree(void* pValue)
{
    gxFreed++;
    free(pValue);
}

// The copy comes from malloc, so it must be released with free, as CountingFree does.
char* NewText(const char* pText)
{
    char* tCopy = static_cast<char*>(malloc(strlen(pText) + 1));
    strcpy(tCopy, pText);
    return tCopy;
}

TEST(DataList, SettingANameTwiceKeepsOneEntryAndFreesTheFirst)
{
    gxFreed = 0;
    DataList tList;
    tList.AddDataEntry("Speed", NewText("one"), CountingFree);
    // Reusing the name releases "one" at once, so the count is already 1 while the size stays 1.
    tList.AddDataEntry("Speed", NewText("two"), CountingFree);
    EXPECT_EQ(tList.GetDataListSize(), 1);
    EXPECT_EQ(gxFreed, 1);
    EXPECT_STREQ(static_cast<char*>(tList.FetchDataEntry("Speed")), "two");
    tList.ClearDataList();
    EXPECT_EQ(gxFreed, 2);
    EXPECT_EQ(tList.GetDataListSize(), 0);
}

TEST(DataList, StrictListsOnlySetDefinedNames)
{
    DataList tList;
    tList.SetStrictFlag(true);
    {
        ktest::StderrCapture tCapture;
        tList.AddDataEntryN("Health", 5.0f);
        EXPECT_EQ(tCapture.Stop(),
                  "DataList::AddDataEntry:  Failed, strict flag is on and entry Health does not exist\n");
    }
    EXPECT_EQ(tList.GetDataListSize(), 0);

    // Defining creates the entry that the strict list demands, so the following add replaces 1 by
    // 7 instead of being refused.
    tList.DefineEntryN("Health", 1.0f);
    tList.AddDataEntryN("Health", 7.0f);
    ASSERT_NE(tList.FetchDataEntryN("Health"), nullptr);
    EXPECT_EQ(*tList.FetchDataEntryN("Health"), 7.0f);
    EXPECT_EQ(tList.GetDataListSize(), 1);
    EXPECT_TRUE(tList.GetStrictFlag());
}

TEST(DataList, XNamesRepeatButNotInStrictLists)
{
    DataList tList;
    tList.AddDataEntryS("X", "a");
    tList.AddDataEntryS("X", "b");
    tList.AddDataEntryS("X|Note", "c");
    tList.AddDataEntryS("X|Note", "d");
    EXPECT_EQ(tList.GetDataListSize(), 4);

    DataList tStrict;
    tStrict.SetStrictFlag(true);
    ktest::StderrCapture tCapture;
    char* tRefused = NewText("refused-but-caller-owned");
    // A refused value stays with the caller: had the list run FreeThis, both the comparison and
    // the free below would touch released memory.
    tStrict.AddDataEntry("X", tRefused, FreeThis);
    EXPECT_STREQ(tRefused, "refused-but-caller-owned");
    free(tRefused);
    tStrict.AddDataEntryS("X", "e");
    EXPECT_EQ(tStrict.GetDataListSize(), 0);
    // Defining bypasses the strict rule, even for "X".
    tStrict.DefineEntryS("X", "f");
    EXPECT_EQ(tStrict.GetDataListSize(), 1);
}

TEST(DataList, NullsAndTheDontDeleteForm)
{
    DataList tList;
    char* tUnnamed = NewText("x");
    tList.AddDataEntry(nullptr, tUnnamed, CountingFree);
    free(tUnnamed);
    tList.AddDataEntry("A", nullptr);
    tList.AddDataEntryN(nullptr, 1.0f);
    tList.AddDataEntryS("B", nullptr);
    EXPECT_EQ(tList.GetDataListSize(), 0);

    static int xShared = 9;
    gxFreed = 0;
    // The flag form leaves the value alone on clearing; a static int did not come from malloc and
    // cannot be freed.
    tList.AddDataEntry("Shared", &xShared, true);
    tList.ClearDataList(); // must not free the static
    EXPECT_EQ(xShared, 9);
    EXPECT_EQ(tList.GetDataErrorCode(), false);
}

TEST(DataList, ReadsCheckTheKindStored)
{
    DataList tList;
    tList.AddDataEntryN("Number", 12.5f);
    tList.AddDataEntryS("Text", "hello");
    tList.AddDataEntry("Raw", NewText("raw"));

    ASSERT_NE(tList.FetchDataEntryN("Number"), nullptr);
    EXPECT_EQ(*tList.FetchDataEntryN("Number"), 12.5f);
    EXPECT_STREQ(tList.FetchDataEntryS("Text"), "hello");

    struct Case
    {
        const char* rName;
        bool rAsNumber;
        const char* rExpectedError;
    };
    // "Raw" is refused both ways although its bytes are text, because it was added without a kind.
    // A missing name also gives null, but writes no error.
    const Case tCases[] = {
        {"Number", false, "DataList::FetchDataEntryS: Failed, entry Number does not hold a string\n"},
        {"Text", true, "DataList::FetchDataEntryN: Failed, entry Text does not hold a number\n"},
        {"Raw", true, "DataList::FetchDataEntryN: Failed, entry Raw does not hold a number\n"},
        {"Raw", false, "DataList::FetchDataEntryS: Failed, entry Raw does not hold a string\n"},
        {"Missing", true, ""},
        {"Missing", false, ""},
    };
    for (const Case& tCase : tCases) {
        ktest::StderrCapture tCapture;
        // Both branches are cast because a conditional expression needs one common type for the
        // two pointer kinds.
        const void* tResult = tCase.rAsNumber ? static_cast<const void*>(tList.FetchDataEntryN(tCase.rName))
                                              : static_cast<const void*>(tList.FetchDataEntryS(tCase.rName));
        EXPECT_EQ(tResult, nullptr) << tCase.rName;
        EXPECT_EQ(tCapture.Stop(), tCase.rExpectedError);
    }

    // Replacing a number by a string changes the kind the entry answers to.
    tList.AddDataEntryS("Number", "now text");
    EXPECT_STREQ(tList.FetchDataEntryS("Number"), "now text");
    // The two release functions need distinct addresses so that a number's deleter can be told
    // from a string's.
    EXPECT_NE(reinterpret_cast<void*>(DataList::FreeNumber), reinterpret_cast<void*>(DataList::FreeText));
}

} // namespace
