// The skeleton files' JSON reader: what it keeps, and every kind of broken text.
#include "platform/skeletal/SkeletalJsonValue.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Checks the JSON reader by parsing short texts through one helper: first a good document, walked
// by name and index, then a table of broken ones. A parse gives either a whole tree owned by the
// caller or null with a reason in the error string, and no partial tree.
std::unique_ptr<SkeletalJsonValue> Parse(const std::string& pText, std::string& rError)
{
    return SkeletalJsonValue::Parse(pText.data(), pText.size(), rError);
}

TEST(SkeletalJsonValue, KeepsValuesAndMemberOrder)
{
    std::string tError;
    auto tRoot = Parse(R"( {"b": [1, -2.5e1, true, null], "a": "x\"\u00e9\n", "c": {}} )", tError);
    ASSERT_NE(tRoot, nullptr) << tError;
    ASSERT_TRUE(tRoot->IsObject());
    ASSERT_EQ(tRoot->Names().size(), 3u);
    // Names keep the order of the text, "b" before "a"; a sorted container would fail here.
    EXPECT_EQ(tRoot->Names()[0], "b");
    EXPECT_EQ(tRoot->Names()[1], "a");
    const SkeletalJsonValue* tList = tRoot->Find("b");
    ASSERT_TRUE(tList && tList->IsArray());
    ASSERT_EQ(tList->Items().size(), 4u);
    EXPECT_EQ(tList->Items()[0]->GetNumber(), 1.0);
    EXPECT_EQ(tList->Items()[1]->GetNumber(), -25.0);
    EXPECT_TRUE(tList->Items()[2]->GetBool());
    EXPECT_TRUE(tList->Items()[3]->IsNull());
    EXPECT_EQ(tRoot->Find("a")->GetString(), "x\"\xC3\xA9\n");
    EXPECT_TRUE(tRoot->Find("c")->IsObject());
    EXPECT_EQ(tRoot->Find("missing"), nullptr);
}

TEST(SkeletalJsonValue, RefusesBrokenText)
{
    const struct
    {
        std::string text;
        const char* fault;
    } cxCases[] = {
        {"", "unexpected end of file"},
        {"{\"a\": 1", "unexpected end of file"},
        {"[1, 2", "unexpected end of file"},
        {"\"open", "unterminated string"},
        {"[1,]", "unexpected character"},
        {"{\"a\" 1}", "expected ':'"},
        {"{1: 2}", "expected a member name"},
        {"[01x]", "expected ',' or ']'"},
        {"[1.]", "bad number"},
        {"[-]", "bad number"},
        {"[1e400]", "number out of range"},
        {"[NaN]", "unexpected character"},
        {"[\"\\q\"]", "bad escape"},
        {"[\"\\u12G4\"]", "bad \\u escape"},
        {"[\"tab\there\"]", "control character"},
        {"{} {}", "unexpected text after the document"},
        {std::string(100, '['), "nested too deeply"},
        {"\n\n[tru]", "line 3"},
    };
    for (const auto& tCase : cxCases) {
        std::string tError;
        EXPECT_EQ(Parse(tCase.text, tError), nullptr) << tCase.text;
        // Looks for the fault as a part of the message, leaving room for the position around it.
        EXPECT_NE(tError.find(tCase.fault), std::string::npos) << tCase.text << " gave " << tError;
    }
}

} // namespace
