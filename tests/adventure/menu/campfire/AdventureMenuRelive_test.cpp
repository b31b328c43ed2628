// The campfire's relive screen driven by key presses: registration, the icon grid,
// the scene script and the way back to the hub.
#include "adventure/menu/campfire/CampfireHubFixture.h"
#include "adventure/menu/campfire/RelivePackage.h"
#include "core/base/BirchLinkedList.h"

#include <gtest/gtest.h>
#include <string>

namespace ktest {
namespace {

// Registers scenes, opens the relive screen from the hub and checks which script ran and how the
// menu goes away afterwards. OpenRelive gives its entries one shared script, so the scene name
// passed as the argument is what tells them apart in the Lua log Ran. Registration precedes
// opening, because an empty list is refused, and a configured resolve script replaces the list on
// a campfire visit.
class ReliveTest : public CampfireHubTest
{
protected:
    void OpenRelive(int pEntries)
    {
        for (int i = 0; i < pEntries; i++) {
            const std::string tName = "Scene" + std::to_string(i);
            mMenu->RegisterReliveScript(tName.c_str(), mScene.c_str(), "Null");
        }
        OpenHub();
        HubTo(7);
        ASSERT_EQ(Hit(cxActivate), CueSet({ "Menu|Select" }));
        ASSERT_TRUE(mMenu->IsReliveActive());
    }
    // Runs while the fixture is constructed, after its base class but before SetUp, so ArgScript
    // may not depend on anything SetUp prepares.
    std::string mScene = ArgScript("Scene.lua", "scene");
};

TEST_F(ReliveTest, FiveEntriesSpreadFromTheMiddleAndTheSceneGetsItsName)
{
    OpenRelive(5);
    const float cxPlaces[5][2] = { { 683.0f, 307.2f }, { 683.0f, 170.6f }, { 683.0f, 443.8f }, { 819.6f, 307.2f },
                                   { 546.4f, 307.2f } };
    ASSERT_EQ(mMenu->GetReliveGrid().size(), 5u);
    for (int i = 0; i < 5; i++) {
        EXPECT_FLOAT_EQ(mMenu->GetReliveGrid()[i].mGrid.mXPos, cxPlaces[i][0]) << i;
        EXPECT_FLOAT_EQ(mMenu->GetReliveGrid()[i].mGrid.mYPos, cxPlaces[i][1]) << i;
    }
    // The fifth entry is the one left of the middle, hence index 4 and the argument "Scene4".
    EXPECT_EQ(Hit(cxLeft), CueSet({ "Menu|ChangeHighlight" }));
    EXPECT_EQ(mMenu->GetReliveCursor(), 4);

    EXPECT_EQ(Hit(cxActivate), CueSet({ "Menu|ChangeHighlight" }));
    EXPECT_EQ(LuaGlobal("Ran"), "scene:Scene4;");
    EXPECT_FALSE(mMenu->IsVisible());
    // The screen stays active while hidden, so IsReliveActive alone does not tell whether input
    // should count; the next press checks that visibility does.
    EXPECT_TRUE(mMenu->IsReliveActive());
    // The hidden menu still ticks: the scene must not start again on the field.
    Hit(cxActivate);
    EXPECT_EQ(LuaGlobal("Ran"), "scene:Scene4;");
    for (int i = 0; i < 12; i++) Tick();
    EXPECT_EQ(mMenu->GetReliveFade(), 0);
}

TEST_F(ReliveTest, CancelReturnsToTheHubAndASecondCancelClosesIt)
{
    OpenRelive(2);
    EXPECT_EQ(Hit(cxCancel), CueSet({ "Menu|ChangeHighlight" }));
    EXPECT_FALSE(mMenu->IsReliveActive());
    EXPECT_TRUE(mMenu->IsVisible());
    for (int i = 0; i < 10; i++) Tick();
    EXPECT_EQ(mMenu->GetHubFade(), 10);
    EXPECT_EQ(mMenu->GetHubCursor(), 7);
    Hit(cxCancel);
    EXPECT_FALSE(mMenu->IsVisible());
    EXPECT_EQ(LuaGlobal("Ran"), "");
}

TEST_F(ReliveTest, OnlyFifteenEntriesGetCellsAndAnEmptyListIsRefused)
{
    OpenHub();
    HubTo(7);
    EXPECT_EQ(Hit(cxActivate), CueSet({ "Menu|Failed" }));
    EXPECT_FALSE(mMenu->IsReliveActive());

    // The refusal leaves the hub open, and OpenRelive begins by opening it, so it is closed first.
    Hit(cxCancel);
    OpenRelive(16);
    EXPECT_EQ(mMenu->GetReliveList()->GetListSize(), 16);
    ASSERT_EQ(mMenu->GetReliveGrid().size(), 15u);
    for (const AdventureMenu::IconCell& rCell : mMenu->GetReliveGrid()) {
        // The sixteenth scene is listed but has no cell. No neighbour may lead to index 15 or
        // beyond; -1 for no neighbour passes as well.
        for (int tNeighbour : { rCell.mGrid.mLft, rCell.mGrid.mTop, rCell.mGrid.mRgt, rCell.mGrid.mBot }) {
            EXPECT_LT(tNeighbour, 15);
        }
    }
}

TEST_F(ReliveTest, RegistrationSkipsMissingTextsAndCutsLongPaths)
{
    // A null pointer and the word "Null" in any mix of capitals both count as missing, for the
    // name as well as for the path.
    mMenu->RegisterReliveScript(nullptr, "A.lua", "Null");
    mMenu->RegisterReliveScript("Null", "A.lua", "Null");
    mMenu->RegisterReliveScript("A", "nULL", "Null");
    // The list may not have been created yet, so null is accepted as empty.
    EXPECT_TRUE(mMenu->GetReliveList() == nullptr || mMenu->GetReliveList()->GetListSize() == 0);

    const std::string tLong(300, 'p');
    mLibrary->AddPath("Root/Images/Test/Icons/");
    BirchBitmap* tIcon = new BirchBitmap();
    mLibrary->RegisterPointer("Root/Images/Test/Icons/Scene", tIcon, BirchBitmap::DeleteThis);
    mMenu->RegisterReliveScript("Long", tLong.c_str(), "Root/Images/Test/Icons/Scene");
    ASSERT_EQ(mMenu->GetReliveList()->GetListSize(), 1);
    const auto* rPackage = static_cast<const RelivePackage*>(mMenu->GetReliveList()->GetHead());
    // Of the 300 characters, 255 are kept; a longer path is cut and the entry is still registered.
    EXPECT_EQ(std::string(rPackage->mScriptPath), tLong.substr(0, 255));
    EXPECT_EQ(rPackage->rImage, tIcon);
}

TEST_F(ReliveTest, EachCampfireVisitRegistersTheListAgain)
{
    mMenu->RegisterReliveScript("Old", mScene.c_str(), "Null");
    const std::string tResolve = Script("Resolve.lua", "AM_SetProperty('Register Relive Script', 'Fresh', '" + mScene +
                                                           "', 'Null')");
    ASSERT_TRUE(Run("AM_SetProperty('Relive Resolve Script', '" + tResolve + "')"));
    OpenHub();
    ASSERT_EQ(mMenu->GetReliveList()->GetListSize(), 1);
    // "Old" was registered before the visit and is gone, so the script's entries replace the list
    // and do not pile up.
    EXPECT_STREQ(mMenu->GetReliveList()->GetNameOfElementBySlot(0), "Fresh");
}

} // namespace
} // namespace ktest
