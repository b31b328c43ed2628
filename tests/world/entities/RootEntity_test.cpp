// The entity base as scripts reach it: the RE_ functions on the active object,
// their argument and type errors, and the data list they share with DataList_.
#include "world/entities/RootEntity.h"

#include "core/base/DataList.h"
#include "menus/flex/FlexMenu.h"

#include "support/StderrCapture.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class RootEntityTest : public ktest::WorldTest
{
protected:
    // xActiveList is static and outlives a test. Starting from null also lets a test see whether
    // the RE_ functions put it back.
    ktest::ValueGuard<DataList*> mActiveListGuard{DataList::xActiveList, nullptr};
};

TEST_F(RootEntityTest, DefaultsOfANewEntity)
{
    RootEntity tEntity;
    EXPECT_STREQ(tEntity.GetName(), "Unnamed Entity");
    EXPECT_EQ(tEntity.GetType(), 1000);
    EXPECT_TRUE(tEntity.IsOfType(1000));
    EXPECT_FLOAT_EQ(tEntity.GetDepth(), 0.0f);
    EXPECT_TRUE(tEntity.HasHandledTurn());
    EXPECT_FALSE(tEntity.IsSelfDestructing());
    // Strict means a script has to define an entry before it can set it. The next test shows the
    // refusal.
    EXPECT_TRUE(tEntity.GetDataList()->GetStrictFlag());
}

TEST_F(RootEntityTest, DataFunctionsWorkOnTheActiveEntitysStrictList)
{
    RootEntity tEntity;
    mLibrary->PushActiveEntity(&tEntity);
    ktest::StderrCapture tCapture;
    // The first RE_SetData comes before the definition and is refused. The definition then gives
    // Hp the value 5, and the second RE_SetData changes it to 7.
    ASSERT_TRUE(Run("RE_SetData('Hp', 'N', 3)"
                    "RE_DefineData('Hp', 'N', 5) RE_SetData('Hp', 'N', 7) RE_DefineData('Who', 'S', 'Ana')"
                    "hp = RE_GetData('Hp', 'N') who = RE_GetData('Who', 'S') missing = RE_GetData('No', 'N')"
                    "RE_SetDepth(-2.5) RE_SetDestruct(true) d = RE_GetDestruct() id = RE_GetID() ty = RE_GetType()"));
    // This is the whole output, so reading the undefined entry No printed nothing and simply gave
    // 0.
    EXPECT_EQ(tCapture.Stop(), "DataList::AddDataEntry:  Failed, strict flag is on and entry Hp does not exist\n");
    EXPECT_EQ(GlobalNumber("hp"), 7);
    EXPECT_EQ(GlobalText("who"), "Ana");
    EXPECT_EQ(GlobalNumber("missing"), 0);
    EXPECT_FLOAT_EQ(tEntity.GetDepth(), -2.5f);
    EXPECT_TRUE(tEntity.IsSelfDestructing());
    EXPECT_EQ(GlobalText("d"), "true");
    EXPECT_EQ(GlobalNumber("id"), tEntity.GetID());
    EXPECT_EQ(GlobalNumber("ty"), 1000);
    EXPECT_EQ(mLibrary->GetActiveObject(), &tEntity) << "the entity is active again afterwards";
    EXPECT_EQ(DataList::xActiveList, nullptr) << "the data functions' list is put back";
    mLibrary->PopActiveEntity();
}

// What each function does with no active object, a non-entity, or a wrong count.
TEST_F(RootEntityTest, ErrorsLeaveEverythingAsItWas)
{
    // One row per call. mWithMenu puts a FlexMenu on the active stack, an object that is not an
    // entity; without it nothing is active. Note that with nothing active the setters stay quiet,
    // while the data functions report an error.
    struct Case
    {
        const char* mCode;
        bool mWithMenu;
        const char* mExpected; // the start of what is printed; "" for nothing
    } const tCases[] = {
        {"RE_DefineData('A', 'N', 1)", false, "RE_DefineData: Failed, rActiveObject was wrong type, or NULL."},
        {"RE_GetData('A', 'N')", false, "RE_GetData: Failed, rActiveObject was wrong type, or NULL."},
        {"RE_SetDestruct(true)", false, ""},
        {"RE_SetDepth(1)", false, ""},
        {"RE_SetDestruct()", false, "RE_SetDestruct: Failed, invalid argument list."},
        {"RE_SetDepth(1, 2)", false, "RE_SetDepth: Failed, invalid argument list."},
        {"RE_SetDestruct(true)", true, "RE_SetDestruct: Failed, rActiveObject was wrong type, or NULL."},
        {"RE_SetDepth(3)", true, "RE_SetDepth: Failed, rActiveObject was wrong type, or NULL."},
        {"RE_SetData('A', 'N', 1)", true, "RE_SetData: Failed, rActiveObject was wrong type, or NULL."},
        {"x = RE_GetDestruct()", true, ""},
    };
    FlexMenu tMenu;
    for (const Case& tCase : tCases) {
        if (tCase.mWithMenu) mLibrary->PushActiveEntity(&tMenu);
        // Taken after the menu is pushed, so the comparison below measures only what the script
        // call itself leaves behind.
        const int tDepth = mLibrary->GetActiveStackSize();
        ktest::StderrCapture tCapture;
        // Run must succeed even for the failing calls: they report on stderr and let the script go
        // on.
        ASSERT_TRUE(Run(tCase.mCode)) << tCase.mCode;
        const std::string tErr = tCapture.Stop();
        // Compares only as many characters as the expected text has, so whatever follows the
        // message does not matter.
        EXPECT_EQ(tErr.substr(0, std::string(tCase.mExpected).size()), tCase.mExpected) << tCase.mCode;
        // For an empty expectation the comparison above is "" against "" and can never fail, so
        // silence needs its own check.
        if (!tCase.mExpected[0]) {
            EXPECT_EQ(tErr, "") << tCase.mCode;
        }
        EXPECT_EQ(mLibrary->GetActiveStackSize(), tDepth) << tCase.mCode;
        if (tCase.mWithMenu) mLibrary->PopActiveEntity();
    }
    // Set by the last row alone: asking a menu for its destruct flag gives false rather than nil
    // or an error.
    EXPECT_EQ(GlobalText("x"), "false");
}

} // namespace
