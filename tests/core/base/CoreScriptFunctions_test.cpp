// Script functions of the root objects, the string tags and the typed data list.
#include "core/data/DataLibrary.h"
#include "core/base/DataList.h"
#include "core/base/BirchTag.h"
#include "core/base/Global.h"
#include "core/base/RootObject.h"
#include "support/ListAdditionsGuard.h"
#include "support/LuaFixture.h"
#include "support/StderrCapture.h"
#include "support/ValueGuard.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Sets the protected type code directly, so a script can read back a known number without a full
// game object.
class TypedObject : public RootObject
{
public:
    explicit TypedObject(int pCode) { mType = pCode; }
};

// Gives each test a Lua state with the script functions registered and a data library of its own.
// The base SetUp must run first, because the hooks need the state that L() returns.
class CoreScriptTest : public ktest::LuaTest
{
protected:
    void SetUp() override
    {
        ktest::LuaTest::SetUp();
        // The script functions find the active object through this shared pointer, so it has to
        // lead to the library the test fills.
        Global::Shared()->gDataLibrary = &mLibrary;
        DataLibrary::HookToLuaState(L());
        RootObject::HookToLuaState(L());
        BirchTag::HookToLuaState(L());
        DataList::HookToLuaState(L());
    }
    // Members are built before SetUp runs, so the guard sees the pointer as it was before SetUp
    // replaces it.
    ktest::ValueGuard<DataLibrary*> mLibraryGuard{Global::Shared()->gDataLibrary};
    // Starts as null because DataListFunctions first checks the calls made with no active list.
    ktest::ValueGuard<DataList*> mActiveListGuard{DataList::xActiveList, nullptr};
    DataLibrary mLibrary;
};

TEST_F(CoreScriptTest, IdAndTypeOfTheActiveObject)
{
    TypedObject tObject(1003);
    // With nothing pushed, both functions return 0 instead of raising a script error.
    ASSERT_TRUE(Run("id0 = RO_GetID() type0 = RO_GetType()"));
    EXPECT_EQ(GlobalNumber("id0"), 0.0);
    EXPECT_EQ(GlobalNumber("type0"), 0.0);

    mLibrary.PushActiveEntity(&tObject);
    // RO_GetType takes no arguments into account, so the extra string changes nothing.
    ASSERT_TRUE(Run("id1 = RO_GetID() type1 = RO_GetType('ignored')"));
    EXPECT_EQ(GlobalNumber("id1"), static_cast<double>(tObject.GetID()));
    EXPECT_EQ(GlobalNumber("type1"), 1003.0);

    // Popping the only entity brings back the state with no active object, so both calls read 0
    // again.
    ASSERT_TRUE(Run("DL_PopActiveEntity() id2 = RO_GetID() type2 = RO_GetType()"));
    EXPECT_EQ(GlobalNumber("id2"), 0.0);
    EXPECT_EQ(GlobalNumber("type2"), 0.0);

    // No data library at all reads as no active object.
    Global::Shared()->gDataLibrary = nullptr;
    ASSERT_TRUE(Run("id3 = RO_GetID()"));
    EXPECT_EQ(GlobalNumber("id3"), 0.0);
}

TEST_F(CoreScriptTest, TagsFromScripts)
{
    ktest::ListAdditionsGuard tTags(BirchTag::xTagList);
    ktest::StderrCapture tCapture;
    // Lua turns 12.5 into "12.5", unlike SetF with its six decimals. An explicit nil resets the
    // tag to "NULL", while leaving the argument out is an error. Errors go to stderr and the
    // script keeps running, so one Run can cover them together.
    ASSERT_TRUE(Run("a = Tag_Get('ScriptTag_Unset')\n"
                    "Tag_Set('ScriptTag_A', 'hello %s')\n"
                    "b = Tag_Get('ScriptTag_A')\n"
                    "Tag_Set('ScriptTag_A', 12.5)\n"
                    "c = Tag_Get('ScriptTag_A')\n"
                    "Tag_Set('ScriptTag_A', nil)\n"
                    "d = Tag_Get('ScriptTag_A')\n"
                    "Tag_Set('ScriptTag_A')\n"
                    "e = Tag_Get()\n"));
    EXPECT_EQ(GlobalText("a"), "NULL");
    EXPECT_EQ(GlobalText("b"), "hello %s");
    EXPECT_EQ(GlobalText("c"), "12.5");
    EXPECT_EQ(GlobalText("d"), "NULL");
    // A call without a name does not fall back to the dummy tag, whose text would be "NULL".
    EXPECT_EQ(GlobalText("e"), "nil");
    const std::string tErrors = tCapture.Stop();
    EXPECT_NE(tErrors.find("Error, tag ScriptTag_Unset does not exist! Returning dummy.\n"), std::string::npos);
    EXPECT_NE(tErrors.find("Tag_Set: Failed, invalid argument list."), std::string::npos);
    EXPECT_NE(tErrors.find("Tag_Get: Failed, invalid argument list."), std::string::npos);
}

TEST_F(CoreScriptTest, DataListFunctions)
{
    {
        ktest::StderrCapture tCapture;
        // Both calls must report the missing list and return, with GetData still handing 0 to the
        // script.
        ASSERT_TRUE(Run("DataList_Define('a', 'N', 1)\nnone = DataList_GetData('a', 'N')"));
        EXPECT_EQ(tCapture.Stop(), "DataList_Define:  Failed, no active object\n"
                                   "DataList_GetData:  Failed, no active object\n");
        EXPECT_EQ(GlobalNumber("none"), 0.0);
    }
    DataList tList;
    // In strict mode SetData may only change entries that exist, so new ones must come from
    // DataList_Define.
    tList.SetStrictFlag(true);
    DataList::xActiveList = &tList;

    struct Case
    {
        const char* rCode;
        const char* rExpectedErrors;
    };
    // The rows share tList and must keep their order. The first fails because hp is not defined
    // yet; then Define stores 7.5 from a string and SetData changes it to 9. Type codes are
    // compared with case, so 'n' is refused. A nil third argument gets its own message, apart from
    // a missing one.
    const Case tCases[] = {
        {"DataList_SetData('hp', 'N', 5)", "DataList::AddDataEntry:  Failed, strict flag is on and entry hp does not exist\n"},
        {"DataList_Define('hp', 'N', '7.5')", ""},
        {"DataList_SetData('hp', 'N', 9)", ""},
        {"DataList_Define('name', 'S', 'Mira %d')", ""},
        {"DataList_Define('bad', 'Q', 1)", "DataList_Define:  Failed, cannot resolve type Q\n"},
        {"DataList_SetData('hp', 'N', nil)", "DataList_SetData: hp N - Failed, third argument was nil.\n"},
        {"DataList_Define('hp', 'N')", "DataList_Define:  Failed, invalid argument list\n"},
        {"r1 = DataList_GetData('hp', 'N')", ""},
        {"r2 = DataList_GetData('name', 'S')", ""},
        {"r3 = DataList_GetData('missing', 'N')", ""},
        {"r4 = DataList_GetData('missing', 'S')", ""},
        {"r5 = DataList_GetData('hp', 'S')", "DataList::FetchDataEntryS: Failed, entry hp does not hold a string\n"},
        {"r6 = DataList_GetData('name', 'N')", "DataList::FetchDataEntryN: Failed, entry name does not hold a number\n"},
        {"r7 = DataList_GetData('hp', 'n')", "DataList_GetData:  Failed, cannot resolve type n\n"},
        {"r8 = DataList_GetData('hp')", "DataList_GetData:  Failed, invalid argument list\n"},
    };
    for (const Case& tCase : tCases) {
        // A new capture for each row ties the exact error text to that one call.
        ktest::StderrCapture tCapture;
        ASSERT_TRUE(Run(tCase.rCode)) << tCase.rCode;
        EXPECT_EQ(tCapture.Stop(), tCase.rExpectedErrors) << tCase.rCode;
    }
    // 9 comes from the later SetData, not from the 7.5 given at definition.
    EXPECT_EQ(GlobalNumber("r1"), 9.0);
    EXPECT_EQ(GlobalText("r2"), "Mira %d");
    // A failed read gives 0 even when a string was asked for. A missing entry does so silently,
    // while a wrong type also prints an error.
    for (const char* tName : {"r3", "r4", "r5", "r6", "r7", "r8"}) EXPECT_EQ(GlobalText(tName), "0") << tName;
    // Only hp and name were added; the strict refusal and the unknown type Q left no entry behind.
    EXPECT_EQ(tList.GetDataListSize(), 2);
}

} // namespace
