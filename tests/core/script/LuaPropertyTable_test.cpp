// The shared property matcher: names without case, exact and minimum counts,
// rows sharing a name, the standard errors and custom miss reports.
#include "core/script/LuaPropertyTable.h"

#include "support/LuaFixture.h"
#include "support/StderrCapture.h"

#include <string>
#include <vector>

namespace {

// The tests drive a property table through two Lua hooks and also directly. A script call reaches
// a hook, the hook hands the Lua stack and the widget in gxWidget to Dispatch, and the row chosen
// by name and argument count runs a handler that writes to this struct. The zero and empty
// starting values let a test see that a refused call wrote nothing.
struct Widget
{
    double mSize = 0.0;
    std::string mName;
    int mTicks = 0;
    int mMaxTicks = 0;
    int mPoints = 0;
};

// The property name sits at stack index 1, so a handler reads its first value at index 2.
// Returning 0 tells Lua that the call gives no results.
int SetSize(lua_State* L, void* pSubject)
{
    static_cast<Widget*>(pSubject)->mSize = LuaArgFloat(L, 2);
    return 0;
}
int SetName(lua_State* L, void* pSubject)
{
    const char* tName = LuaArgString(L, 2);
    static_cast<Widget*>(pSubject)->mName = tName ? tName : "";
    return 0;
}
int SetTicks(lua_State* L, void* pSubject)
{
    static_cast<Widget*>(pSubject)->mTicks = LuaArgInt(L, 2);
    return 0;
}
// Serves the three-argument form of Timer. It sets both fields, while SetTicks leaves mMaxTicks as
// it was.
int SetTicksAndMax(lua_State* L, void* pSubject)
{
    static_cast<Widget*>(pSubject)->mTicks = LuaArgInt(L, 2);
    static_cast<Widget*>(pSubject)->mMaxTicks = LuaArgInt(L, 3);
    return 0;
}
// Stores the number of values after the name: a call with the name and seven numbers has a top of
// 8 and stores 7.
int SetPoints(lua_State* L, void* pSubject)
{
    static_cast<Widget*>(pSubject)->mPoints = lua_gettop(L) - 1;
    return 0;
}
int GetSize(lua_State* L, void* pSubject)
{
    lua_pushnumber(L, static_cast<Widget*>(pSubject)->mSize);
    return 1;
}

// The hooks are plain C functions without a subject parameter, so they find their widget through
// this pointer. The fixture sets it for each test.
Widget* gxWidget = nullptr;

// An empty call is refused before the widget is looked at, so the argument error wins when both
// are missing.
int Hook_Widget_SetProperty(lua_State* L)
{
    // The counts include the name, so "Size" with 2 means the name and one value. Timer has two
    // rows that differ just in count. The trailing true on Polygon turns its 2 into a minimum. The
    // table is static and is built on the first call.
    static const LuaPropertyTable xTable("Widget_SetProperty", {
                                                                   {"Size", 2, SetSize},
                                                                   {"Name", 2, SetName},
                                                                   {"Timer", 2, SetTicks},
                                                                   {"Timer", 3, SetTicksAndMax},
                                                                   {"Polygon", 2, SetPoints, true},
                                                               });
    if (lua_gettop(L) < 1) return LuaArgError("Widget_SetProperty");
    if (!gxWidget) return LuaTypeError("Widget_SetProperty");
    return xTable.Dispatch(L, gxWidget);
}

int Hook_Widget_GetProperty(lua_State* L)
{
    // With cxReportNoMatch an unknown name gets its own message, "does not match any property",
    // while a known name with a wrong count still gets "cannot resolve".
    static const LuaPropertyTable xTable("Widget_GetProperty", {{"Size", 1, GetSize}}, LuaPropertyTable::cxReportNoMatch);
    return xTable.Dispatch(L, gxWidget);
}

class LuaPropertyTableTest : public ktest::LuaTest
{
protected:
    void SetUp() override
    {
        ktest::LuaTest::SetUp();
        lua_register(L(), "Widget_SetProperty", Hook_Widget_SetProperty);
        lua_register(L(), "Widget_GetProperty", Hook_Widget_GetProperty);
    }
    Widget mWidget;
    // Declared after mWidget, so it is destroyed first, while the widget it refers to still
    // exists.
    ktest::ValueGuard<Widget*> mWidgetGuard{gxWidget, &mWidget};
};

// The second Timer call overwrites the 7 with 9, which shows that three arguments reached the
// other row.
TEST_F(LuaPropertyTableTest, MatchesNamesWithoutCaseAndCountsExactly)
{
    ASSERT_TRUE(Run("Widget_SetProperty('size', 4.5)\n"
                    "Widget_SetProperty('NAME', 'Bolt')\n"
                    "Widget_SetProperty('Timer', 7)\n"
                    "Widget_SetProperty('timer', 9, 30)\n"
                    "Widget_SetProperty('Polygon', 1, 2, 3, 4, 5, 6, 7)\n"
                    "got = Widget_GetProperty('sIzE')"));
    EXPECT_EQ(mWidget.mSize, 4.5);
    EXPECT_EQ(mWidget.mName, "Bolt");
    EXPECT_EQ(mWidget.mTicks, 9);
    EXPECT_EQ(mWidget.mMaxTicks, 30);
    EXPECT_EQ(mWidget.mPoints, 7);
    EXPECT_EQ(GlobalText("got"), "4.5");
}

TEST_F(LuaPropertyTableTest, RepeatedCallsKeepMatchingByCount)
{
    // The same interned names again and again, with counts that pick other rows.
    ktest::StderrCapture tCapture;
    // The last round, with i at 50, leaves the final values: the pair call sets the maximum to
    // 100, the TIMER call then sets the ticks to 1050 without touching the maximum, and Size
    // becomes 50. The call with a name alone fits no Timer row and prints one error a round.
    ASSERT_TRUE(Run("for i = 1, 50 do\n"
                    "  Widget_SetProperty('Timer', i)\n"
                    "  Widget_SetProperty('Timer', i, i * 2)\n"
                    "  Widget_SetProperty('Timer')\n"
                    "  Widget_SetProperty('TIMER', i + 1000)\n"
                    "  Widget_SetProperty('Size', i)\n"
                    "end"));
    const std::string tText = tCapture.Stop();
    EXPECT_EQ(mWidget.mTicks, 1050);
    EXPECT_EQ(mWidget.mMaxTicks, 100);
    EXPECT_EQ(mWidget.mSize, 50.0);
    size_t tErrors = 0;
    for (size_t tAt = tText.find("cannot resolve Timer with 1 args"); tAt != std::string::npos;
         tAt = tText.find("cannot resolve Timer with 1 args", tAt + 1)) {
        tErrors++;
    }
    EXPECT_EQ(tErrors, 50u);
}

TEST_F(LuaPropertyTableTest, MissesPrintTheStandardErrorsAndChangeNothing)
{
    struct Case
    {
        const char* mCall;
        const char* mExpected;
    };
    // The count in a message includes the name, so a lone 'Size' is reported with 1 args. The
    // trailing blank in 'Size ' is part of the name and prevents a match. The number 12 is taken
    // as the text "12", while nil and a table are refused as names. The percent signs must come
    // out unchanged, so a name may not be used as a format string.
    const Case tCases[] = {
        {"Widget_SetProperty('Size')", "Widget_SetProperty: Failed, cannot resolve Size with 1 args. INTERNAL.\n"},
        {"Widget_SetProperty('Size', 1, 2)", "Widget_SetProperty: Failed, cannot resolve Size with 3 args. INTERNAL.\n"},
        {"Widget_SetProperty('Colour', 1)", "Widget_SetProperty: Failed, cannot resolve Colour with 2 args. INTERNAL.\n"},
        {"Widget_SetProperty('Polygon')", "Widget_SetProperty: Failed, cannot resolve Polygon with 1 args. INTERNAL.\n"},
        {"Widget_SetProperty('Size ', 1)", "Widget_SetProperty: Failed, cannot resolve Size  with 2 args. INTERNAL.\n"},
        {"Widget_SetProperty(12, 1)", "Widget_SetProperty: Failed, cannot resolve 12 with 2 args. INTERNAL.\n"},
        {"Widget_SetProperty()", "Widget_SetProperty: Failed, invalid argument list. INTERNAL.\n"},
        {"Widget_SetProperty(nil, 1)", "Widget_SetProperty: Failed, invalid argument list. INTERNAL.\n"},
        {"Widget_SetProperty({}, 1)", "Widget_SetProperty: Failed, invalid argument list. INTERNAL.\n"},
        {"Widget_SetProperty('%s%s%n', 1)", "Widget_SetProperty: Failed, cannot resolve %s%s%n with 2 args. INTERNAL.\n"},
        {"Widget_GetProperty('Hue')", "Widget_GetProperty: Failed, Hue does not match any property. INTERNAL.\n"},
        {"Widget_GetProperty('Size', 2)", "Widget_GetProperty: Failed, cannot resolve Size with 2 args. INTERNAL.\n"},
    };
    for (const Case& tCase : tCases) {
        ktest::StderrCapture tCapture;
        // A miss prints to stderr but raises no Lua error, so the script itself still succeeds.
        EXPECT_TRUE(Run(tCase.mCall)) << tCase.mCall;
        EXPECT_EQ(tCapture.Stop(), tCase.mExpected) << tCase.mCall;
    }
    EXPECT_EQ(mWidget.mSize, 0.0);
    EXPECT_EQ(mWidget.mName, "");

    // With an argument present and no widget, the hook stops at its second check. This message
    // ends in INTERNAL without a full stop, unlike the others.
    gxWidget = nullptr;
    ktest::StderrCapture tCapture;
    EXPECT_TRUE(Run("Widget_SetProperty('Size', 2)"));
    EXPECT_EQ(tCapture.Stop(), "Widget_SetProperty: Failed, rActiveObject was wrong type, or NULL. INTERNAL\n");
}

// The argument counts fit, so the matcher lets these calls through and the handlers must cope with
// the values. Types play no part in choosing a row.
TEST_F(LuaPropertyTableTest, HandlersSurviveWrongTypedValues)
{
    ASSERT_TRUE(Run("Widget_SetProperty('Name', nil)\nWidget_SetProperty('Size', {})\n"
                    "Widget_SetProperty('Timer', 'abc', print)\nWidget_SetProperty('Size', 0/0)"));
    EXPECT_EQ(mWidget.mName, "");
    EXPECT_EQ(mWidget.mTicks, 0);
}

int gxMissCalls = 0;
// Leaves one string on the stack and returns 1, which Dispatch passes on as its own result.
int CountMiss(lua_State* L, const char* pFunction, const char* pProperty, int pArgs)
{
    gxMissCalls++;
    lua_pushfstring(L, "%s/%s/%d", pFunction, pProperty, pArgs);
    return 1;
}

TEST(LuaPropertyTableDirect, CaseSensitiveTablesAndMissHandlers)
{
    lua_State* L = luaL_newstate();
    // The null handler is not reached here, because the one Dispatch call below is a miss.
    LuaPropertyTable tTable("T_Set", {{"Exact", 1, nullptr}});
    tTable.SetCaseSensitive(true).SetMissHandler(CountMiss);
    EXPECT_NE(tTable.Find("Exact", 1), nullptr);
    EXPECT_EQ(tTable.Find("exact", 1), nullptr);

    ktest::ValueGuard tCalls(gxMissCalls, 0);
    // Puts the name at index 1 of an otherwise empty stack, as in a call with one argument. That
    // gives the 1 at the end of "T_Set/exact/1".
    lua_pushstring(L, "exact");
    EXPECT_EQ(tTable.Dispatch(L, nullptr), 1);
    EXPECT_EQ(gxMissCalls, 1);
    EXPECT_STREQ(lua_tostring(L, -1), "T_Set/exact/1");
    lua_close(L);
}

TEST(LuaPropertyTableDirect, SharedNamesKeepTableOrder)
{
    const LuaPropertyTable tTable("Shared", {
                                                {"Alpha", 2, nullptr},
                                                {"alpha", 2, SetSize},
                                                {"ALPHA", 3, SetName},
                                                {"Beta", 1, nullptr},
                                            });
    ASSERT_NE(tTable.Find("aLpHa", 2), nullptr);
    // The null handler identifies the row: the second alpha row also takes 2 arguments but holds
    // SetSize.
    EXPECT_EQ(tTable.Find("aLpHa", 2)->mHandler, nullptr); // the first row in table order wins
    EXPECT_EQ(tTable.Find("alpha", 3)->mHandler, SetName);
    EXPECT_EQ(tTable.Find("alpha", 4), nullptr);
    EXPECT_TRUE(tTable.HasName("BETA"));
    EXPECT_FALSE(tTable.HasName("Gamma"));
    EXPECT_EQ(tTable.Find(nullptr, 1), nullptr);
    EXPECT_EQ(LuaPropertyTable("Empty", {}).Find("anything", 1), nullptr);
}

TEST(LuaPropertyTableDirect, EveryRowOfALargeTableIsFound)
{
    static std::vector<std::string> xNames;
    xNames.clear();
    // All names are stored before a c_str() is taken below, since a growing vector may move its
    // strings.
    for (int i = 0; i < 500; i++) xNames.push_back("Property Number " + std::to_string(i));
    std::vector<LuaPropertyTable::Row> tRows;
    // The counts cycle from 1 to 4: row 6 gets 3, so it must be found with 3 and missed with 4.
    for (size_t i = 0; i < xNames.size(); i++) tRows.push_back({xNames[i].c_str(), static_cast<int>(i % 4) + 1, nullptr});
    const LuaPropertyTable tTable("Large", tRows);
    for (size_t i = 0; i < xNames.size(); i++) {
        std::string tUpper = xNames[i];
        // The cast to unsigned char matters because toupper is undefined for negative values other
        // than EOF.
        for (char& tChar : tUpper) tChar = static_cast<char>(toupper(static_cast<unsigned char>(tChar)));
        const LuaPropertyTable::Row* tRow = tTable.Find(tUpper.c_str(), static_cast<int>(i % 4) + 1);
        ASSERT_NE(tRow, nullptr) << tUpper;
        EXPECT_EQ(tRow->mName, xNames[i].c_str());
        EXPECT_EQ(tTable.Find(tUpper.c_str(), static_cast<int>(i % 4) + 2), nullptr);
    }
}

} // namespace
