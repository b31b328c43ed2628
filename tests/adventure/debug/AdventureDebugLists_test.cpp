// The debug menu's script lists: ADebug_SetProperty with its keys and errors, the
// list allocation, and the warp tree built from the destinations.
#include "adventure/debug/AdventureDebug.h"

#include "adventure/debug/AdventureDebugFixtures.h"
#include "core/base/BirchLinkedList.h"
#include "support/LuaFixture.h"
#include "support/StderrCapture.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Fills the debug menu's static lists through Lua calls and direct setters, then reads them back
// to check what was stored, discarded or refused. The fixture's guard starts each test with null
// lists and zero totals; at the end it clears what the test made before the earlier values return.
// A total has to be set before its entries, because it allocates the slots they go into. The warp
// tests turn the flat paths into a tree and compare its text form.
class AdventureDebugListsTest : public ktest::LuaTest
{
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        AdventureDebug::HookToLuaState(L());
    }
    ktest::DebugListsGuard mLists;
};

// The index must lie inside an allocated list, since a std::string cannot be built from a null
// pointer. An unset slot holds "", so it reads back as an empty string.
std::string Warp(int pIndex)
{
    return AdventureDebug::xWarpDestinations[pIndex];
}

TEST_F(AdventureDebugListsTest, KeysFillEveryListInAnyCase)
{
    // Indices count from 0, so form 2 is the last of three and leaves slots 0 and 1 untouched.
    ASSERT_TRUE(Run(R"(
        ADebug_SetProperty("Warp Destinations Total", 2)
        ADebug_SetProperty("warp destination", 0, "Town/North/Inn")
        ADebug_SetProperty("WARP DESTINATION", 1, "Sample")
        ADebug_SetProperty("Cutscenes Total", 1)
        ADebug_SetProperty("Cutscene Path", 0, "Opening")
        ADebug_SetProperty("Forms Total", 3)
        ADebug_SetProperty("Form Path", 2, "Mei_Human")
        ADebug_SetProperty("Add Script Hunter Path", "Data/Scripts/")
        ADebug_SetProperty("Add Script Hunter Path", "Data/Adventure/")
    )"));
    ASSERT_EQ(AdventureDebug::xWarpDestinationsTotal, 2);
    EXPECT_EQ(Warp(0), "Town/North/Inn");
    EXPECT_EQ(Warp(1), "Sample");
    ASSERT_EQ(AdventureDebug::xScenesTotal, 1);
    EXPECT_STREQ(AdventureDebug::xSceneListing[0], "Opening");
    ASSERT_EQ(AdventureDebug::xFormsTotal, 3);
    // Entries not set stay empty texts.
    EXPECT_STREQ(AdventureDebug::xFormListing[0], "");
    EXPECT_STREQ(AdventureDebug::xFormListing[2], "Mei_Human");
    BirchLinkedList* rPaths = AdventureDebug::FetchScriptHunterPaths();
    ASSERT_EQ(rPaths->GetListSize(), 2);
    // Both paths are stored under the same name "X", so they are told apart by slot and not by
    // name.
    EXPECT_STREQ(rPaths->GetNameOfElementBySlot(0), "X");
    EXPECT_STREQ(static_cast<const char*>(rPaths->GetElementBySlot(1)), "Data/Adventure/");

    // Clearing empties the list but keeps the list object, so rPaths still points at it
    // afterwards.
    ASSERT_TRUE(Run(R"(ADebug_SetProperty("Clear Script Hunter"))"));
    EXPECT_EQ(rPaths->GetListSize(), 0);
}

TEST_F(AdventureDebugListsTest, ReallocationDiscardsOldTextsAndNonPositiveCountsEmpty)
{
    // The second total replaces the list of 2 by a fresh list of 3, and "Old" in slot 0 is not
    // carried over.
    ASSERT_TRUE(Run(R"(
        ADebug_SetProperty("Warp Destinations Total", 2)
        ADebug_SetProperty("Warp Destination", 0, "Old")
        ADebug_SetProperty("Warp Destinations Total", 3)
    )"));
    ASSERT_EQ(AdventureDebug::xWarpDestinationsTotal, 3);
    for (int i = 0; i < 3; i++) EXPECT_EQ(Warp(i), "");

    // A total of -4 is stored as 0, not as -4. That round also starts from the null list which the
    // "0" round left.
    for (const char* rCount : { "0", "-4" }) {
        ASSERT_TRUE(Run(std::string("ADebug_SetProperty(\"Warp Destinations Total\", ") + rCount + ")"));
        EXPECT_EQ(AdventureDebug::xWarpDestinationsTotal, 0) << rCount;
        EXPECT_EQ(AdventureDebug::xWarpDestinations, nullptr) << rCount;
    }
}

TEST_F(AdventureDebugListsTest, IndicesOutsideTheListAndMissingTextsAreIgnored)
{
    // With two slots the valid indices are 0 and 1, so -1 and 2 lie just outside on either side.
    AdventureDebug::AllocateSceneListings(2);
    AdventureDebug::SetSceneListing(-1, "A");
    AdventureDebug::SetSceneListing(2, "B");
    AdventureDebug::SetSceneListing(0, nullptr);
    // An explicit nil still counts as an argument, so this reaches the three-argument form without
    // a text.
    ASSERT_TRUE(Run(R"(ADebug_SetProperty("Cutscene Path", 1, nil))"));
    EXPECT_STREQ(AdventureDebug::xSceneListing[0], "");
    EXPECT_STREQ(AdventureDebug::xSceneListing[1], "");
}

TEST_F(AdventureDebugListsTest, WrongKeysAndCountsAreRefused)
{
    struct Case
    {
        const char* mCall;
        const char* mMessage;
    };
    // The count in the message includes the key itself: "Teleport" with one value is reported as 2
    // args.
    const Case cxCases[] = {
        { "ADebug_SetProperty()", "ADebug_SetProperty: Failed, invalid argument list." },
        { "ADebug_SetProperty(\"Clear Script Hunter\", 1)", "ADebug_SetProperty: Failed, cannot resolve Clear Script Hunter with 2 args." },
        { "ADebug_SetProperty(\"Warp Destinations Total\")", "ADebug_SetProperty: Failed, cannot resolve Warp Destinations Total with 1 args." },
        { "ADebug_SetProperty(\"Teleport\", 1)", "ADebug_SetProperty: Failed, cannot resolve Teleport with 2 args." },
    };
    // One destination and one path are put in first, so a refused call that still cleared or
    // resized a list would show in the sizes below.
    AdventureDebug::AllocateWarpDestinations(1);
    AdventureDebug::FetchScriptHunterPaths()->AddElementAsTail("X", strdup("Keep/"));
    for (const Case& rCase : cxCases) {
        ktest::StderrCapture tCapture;
        // A refusal is no Lua error: the script still runs to its end and the message goes to
        // stderr.
        ASSERT_TRUE(Run(rCase.mCall)) << rCase.mCall;
        EXPECT_NE(tCapture.Stop().find(rCase.mMessage), std::string::npos) << rCase.mCall;
    }
    EXPECT_EQ(AdventureDebug::xWarpDestinationsTotal, 1);
    EXPECT_EQ(AdventureDebug::FetchScriptHunterPaths()->GetListSize(), 1);
}

// The names along the tree, folders written "name/" with their children in braces.
std::string Describe(BirchLinkedList* pList)
{
    std::string tText;
    for (BirchLinkedListEntry* rEntry = pList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const WarpListing* rNode = static_cast<const WarpListing*>(rEntry->rData);
        // Each recursion starts with its own empty text, so spaces fall between siblings and not
        // after an opening brace.
        if (!tText.empty()) tText += " ";
        // A node with a child list is a folder, even if that list is empty, which gives "Inn/{}".
        // Folders take their name from the list entry, leaves from the node.
        if (rNode->mChildren) tText += std::string(rEntry->rName) + "/{" + Describe(rNode->mChildren) + "}";
        else tText += rNode->mName;
    }
    return tText;
}

TEST_F(AdventureDebugListsTest, WarpTreeSharesFoldersInFirstSeenOrder)
{
    struct Case
    {
        std::vector<const char*> mPaths;
        const char* mTree;
    };
    // Empty components are skipped, so "/Town//Inn" equals "Town/Inn". A trailing slash makes the
    // last component a folder: "Town/Inn/" adds an empty folder beside the leaf.
    const std::vector<Case> cxCases = {
        { { "Town/North/Inn" }, "Town/{North/{Inn}}" },
        { { "Town/North/Inn", "Town/South/Shop", "Town/North/Well", "Sample" }, "Town/{North/{Inn Well} South/{Shop}} Sample" },
        { { "/Town//Inn", "Town/Inn/" }, "Town/{Inn Inn/{}}" },
        // A folder component naming an existing leaf gets a folder beside the leaf.
        { { "Town/Inn", "Town/Inn/Cellar" }, "Town/{Inn Inn/{Cellar}}" },
        { { "", "/" }, "" },
    };
    for (const Case& rCase : cxCases) {
        // Allocating again drops the paths of the case before, and a new menu below starts without
        // its tree.
        AdventureDebug::AllocateWarpDestinations(static_cast<int>(rCase.mPaths.size()));
        for (size_t i = 0; i < rCase.mPaths.size(); i++) AdventureDebug::SetWarpDestination(static_cast<int>(i), rCase.mPaths[i]);
        AdventureDebug tMenu;
        tMenu.BuildWarpListing();
        EXPECT_EQ(Describe(tMenu.GetWarpTree()), rCase.mTree) << rCase.mPaths.front();
    }
}

TEST_F(AdventureDebugListsTest, WarpComponentsPastTheLimitAreCut)
{
    const std::string tLong(200, 'a');
    AdventureDebug::AllocateWarpDestinations(2);
    AdventureDebug::SetWarpDestination(0, (tLong + "/" + tLong).c_str());
    // The "b" is letter 201, well past the cut, so it cannot keep the two folders apart.
    AdventureDebug::SetWarpDestination(1, (tLong + "b/Inn").c_str());
    AdventureDebug tMenu;
    tMenu.BuildWarpListing();
    // Both folders cut to the same 127 letters, so the second path joins the first.
    EXPECT_EQ(Describe(tMenu.GetWarpTree()), std::string(127, 'a') + "/{" + std::string(127, 'a') + " Inn}");
}

} // namespace
