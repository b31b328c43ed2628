// The campfire's warp screen driven by key presses: regions and their destinations,
// the region map with its pans and the focus clamp, a region whose map a script
// builds, and the warp script.
#include "adventure/menu/campfire/CampfireHubFixture.h"
#include "adventure/menu/campfire/WarpPackage.h"
#include "core/base/BirchLinkedList.h"
#include "support/StderrCapture.h"

#include <gtest/gtest.h>
#include <string>

namespace ktest {
namespace {

// Drives the warp screen by key presses and reads back its region list, cursors, pan and the Lua
// global Ran. SetUp puts bitmaps of known size in the image library and sets a warp script that
// records its argument. A test registers destinations, which the menu groups into regions, and
// then calls OpenWarp to walk from the hub to the region grid. The first Activate there chooses a
// region and shows its map, the next one runs the warp script with the destination's identifier.
// Layers of the level's own map are swapped out and back along the way.
class WarpTest : public CampfireHubTest
{
protected:
    void SetUp() override
    {
        // The base fixture has to come first: it sets Ran to an empty string, and the scripts
        // written here append to it, which would be a Lua error on nil.
        CampfireHubTest::SetUp();
        mLibrary->AddPath("Root/Images/AdvMaps/General/");
        mLibrary->AddPath("Root/Images/Test/Icons/");
        mWide = AddImage("Root/Images/AdvMaps/General/Coast", 2000, 1200);
        mOverlay = AddImage("Root/Images/AdvMaps/General/CoastOverlay", 1366, 768);
        mCoastIcon = AddImage("Root/Images/Test/Icons/Coast", 20, 20);
        mDir.Write("Game/Adventure/Keep.txt", "");
        // Script paths given relative to the adventure, such as Maps/Cove.lua, are looked up under
        // this folder.
        ASSERT_TRUE(Run("VM_SetVar('Root/Paths/System/Startup/sAdventurePath', 'S', '" + mDir.File("Game/Adventure") +
                        "')"));
        mExecute = ArgScript("Warp.lua", "warp");
        ASSERT_TRUE(Run("AM_SetProperty('Warp Execute Script', '" + mExecute + "')"));
    }
    // The library receives the bitmap together with its deleter, so callers keep the returned
    // pointer only to compare or pass on and must not delete it. Only the size is set, which is
    // what the focus clamp works from.
    BirchBitmap* AddImage(const char* pPath, int pWidth, int pHeight)
    {
        BirchBitmap* tImage = new BirchBitmap();
        tImage->SetTrueSizes(pWidth, pHeight);
        mLibrary->RegisterPointer(pPath, tImage, BirchBitmap::DeleteThis);
        return tImage;
    }
    // The cast is unchecked, so the slot has to hold a region; assert the list's size before
    // reading through the result.
    const WarpPackage* Region(int pSlot) const
    {
        return static_cast<const WarpPackage*>(mMenu->GetWarpRegionList()->GetElementBySlot(pSlot));
    }
    // Register destinations before calling this. A failed assertion in here leaves only this
    // helper, and the calling test carries on.
    void OpenWarp()
    {
        OpenHub();
        HubTo(6);
        ASSERT_EQ(Hit(cxActivate), CueSet({ "Menu|Select" }));
        ASSERT_TRUE(mMenu->IsWarpActive());
    }

    BirchBitmap* mWide = nullptr;
    BirchBitmap* mOverlay = nullptr;
    BirchBitmap* mCoastIcon = nullptr;
    std::string mExecute;
};

TEST_F(WarpTest, DestinationsGroupIntoRegionsByExactName)
{
    mMenu->RegisterWarpRegionImage("Coast", "Root/Images/Test/Icons/Coast");
    mMenu->RegisterWarpDestination("Coast", "Harbour", "CoastA", "Coast", "CoastOverlay", 100.0f, 100.0f);
    // This second Coast entry names another map and no overlay, yet the region keeps the images
    // that the first entry gave it.
    mMenu->RegisterWarpDestination("Coast", "Lighthouse", "CoastB", "Elsewhere", "Null", 1900.0f, 1100.0f);
    // The lower-case name makes a region of its own. The CALL| prefix marks a script instead of an
    // image: the rest is stored as the region's script and its map image stays null.
    mMenu->RegisterWarpDestination("coast", "Cove", "CoveA", "CALL|Maps/Cove.lua", "Null", 5.0f, 6.0f);
    // An identifier of "Null" registers nothing, so Hills never becomes a region and the list ends
    // at two.
    mMenu->RegisterWarpDestination("Hills", "Nothing", "Null", "Coast", "Null", 5.0f, 6.0f);

    ASSERT_EQ(mMenu->GetWarpRegionList()->GetListSize(), 2);
    EXPECT_EQ(Region(0)->mDestinationsTotal, 2);
    EXPECT_EQ(Region(0)->rMapImage, mWide);
    EXPECT_EQ(Region(0)->rOverlayImage, mOverlay);
    EXPECT_STREQ(Region(0)->mDestinationIdentifiers[1], "CoastB");
    EXPECT_FLOAT_EQ(Region(0)->mDestinationX[1], 1900.0f);
    EXPECT_STREQ(Region(1)->mMapScript, "Maps/Cove.lua");
    EXPECT_EQ(Region(1)->rMapImage, nullptr);
    ASSERT_EQ(mMenu->GetWarpRegionIcons().size(), 2u);
    EXPECT_EQ(mMenu->GetWarpRegionIcons()[0], mCoastIcon);
    // No icon of its own: the empty frame (none in this library).
    EXPECT_EQ(mMenu->GetWarpRegionIcons()[1], nullptr);

    const std::string tLong(100, 'n');
    // Two destinations exist already, so 30 more fill the region to its limit of 32. The
    // 100-character name is cut to 79.
    for (int i = 2; i < 32; i++) mMenu->RegisterWarpDestination("Coast", tLong.c_str(), "Id", "Coast", "Null", 0, 0);
    EXPECT_EQ(Region(0)->mDestinationsTotal, 32);
    EXPECT_EQ(std::string(Region(0)->mDestinationNames[31]), tLong.substr(0, 79));
    // Capturing starts just before the thirty-third destination, which must be named on stderr and
    // leave the total at 32.
    StderrCapture tErrors;
    mMenu->RegisterWarpDestination("Coast", "Thirty-third", "Id", "Coast", "Null", 0, 0);
    EXPECT_NE(tErrors.Stop().find("Thirty-third is refused"), std::string::npos);
    EXPECT_EQ(Region(0)->mDestinationsTotal, 32);
}

TEST_F(WarpTest, TheFocusStaysInsideTheMap)
{
    struct Case { BirchBitmap* rImage; float mX, mY, mToX, mToY; };
    BirchBitmap* tNarrow = AddImage("Root/Images/Test/Icons/Narrow", 1000, 600);
    // The focus keeps half of the 1366 x 768 canvas, 683 by 384, between itself and each map edge.
    // On the 2000 x 1200 map the upper bounds are 2000 - 683 = 1317 and 1200 - 384 = 816; on the
    // 1000 x 600 one they are 317 and 216, below the lower bounds. Without an image the point is
    // left alone.
    const Case cxCases[] = {
        { mWide, 100.0f, 100.0f, 683.0f, 384.0f },
        { mWide, 1900.0f, 1100.0f, 1317.0f, 816.0f },
        { mWide, 900.0f, 500.0f, 900.0f, 500.0f },
        // Narrower than the canvas: the upper bound wins.
        { tNarrow, 100.0f, 100.0f, 317.0f, 216.0f },
        { nullptr, -5.0f, 9000.0f, -5.0f, 9000.0f },
    };
    for (const Case& rCase : cxCases) {
        // The clamp changes its arguments in place, so it gets copies and the table keeps the
        // starting point.
        float tX = rCase.mX, tY = rCase.mY;
        mMenu->ClampWarpFocusPoint(rCase.rImage, tX, tY);
        EXPECT_FLOAT_EQ(tX, rCase.mToX) << rCase.mX;
        EXPECT_FLOAT_EQ(tY, rCase.mToY) << rCase.mY;
    }
}

TEST_F(WarpTest, ChoosingADestinationPansThereAndRunsTheWarpScript)
{
    // One layer of the level's own, so that its removal and its return can both be seen in the
    // layer count.
    mMenu->AddAdvancedLayer("Null", 0, 1000);
    mMenu->RegisterWarpDestination("Coast", "Harbour", "CoastA", "Coast", "Null", 100.0f, 100.0f);
    mMenu->RegisterWarpDestination("Coast", "Lighthouse", "CoastB", "Coast", "Null", 1900.0f, 1100.0f);
    mMenu->RegisterWarpDestination("Coast", "Pier", "CoastC", "Coast", "Null", 1000.0f, 600.0f);
    OpenWarp();
    EXPECT_EQ(Hit(cxActivate), CueSet({ "Menu|ChangeHighlight" }));
    EXPECT_EQ(mMenu->GetWarpChosenRegion(), 0);
    // The level's layered map is set aside while the region map shows.
    EXPECT_TRUE(mMenu->GetMapLayers().empty());
    // The first destination, at 100, 100, lies too near the corner, so the focus opens on the
    // clamped point and not on the destination itself.
    EXPECT_FLOAT_EQ(mMenu->GetWarpFocusX(), 683.0f);
    EXPECT_FLOAT_EQ(mMenu->GetWarpTargetY(), 384.0f);

    // Up on the first wraps to the last; a change mid-pan starts from the point reached.
    Hit(cxUp);
    EXPECT_EQ(mMenu->GetWarpDestinationCursor(), 2);
    EXPECT_FLOAT_EQ(mMenu->GetWarpTargetX(), 1000.0f);
    Tick();
    Tick();
    // The tick within the key press counts too: one from Hit and two from the calls above.
    EXPECT_EQ(mMenu->GetWarpPanTimer(), 3);
    Hit(cxUp);
    EXPECT_EQ(mMenu->GetWarpDestinationCursor(), 1);
    // Pan timer 4 of 15 when pressed: 683 + (1000 - 683) * QuadraticOut(4, 15).
    const float tProgress = 1.0f - (1.0f - 4.0f / 15.0f) * (1.0f - 4.0f / 15.0f);
    // The eased progress is about 0.462, so the new pan starts near 829.5 and not at 683 or 1000.
    EXPECT_NEAR(mMenu->GetWarpFocusX(), 683.0f + 317.0f * tProgress, 0.01f);
    EXPECT_FLOAT_EQ(mMenu->GetWarpTargetX(), 1317.0f);
    EXPECT_FLOAT_EQ(mMenu->GetWarpTargetY(), 816.0f);
    // From cursor 1, Down goes to 2 and the next Down wraps to 0; the Up that follows wraps back
    // to 2, the Pier.
    Hit(cxDown);
    Hit(cxDown);
    EXPECT_EQ(mMenu->GetWarpDestinationCursor(), 0);
    Hit(cxUp);

    // The last change of destination was one press ago, so its pan of 15 ticks is still under way;
    // choosing does not wait for it.
    EXPECT_EQ(Hit(cxActivate), CueSet({ "Menu|ChangeHighlight" }));
    EXPECT_EQ(LuaGlobal("Ran"), "warp:CoastC;");
    EXPECT_FALSE(mMenu->IsVisible());
    EXPECT_EQ(mMenu->GetMapLayers().size(), 1u);
    // The hidden menu keeps ticking; the warp must not run again.
    Hit(cxActivate);
    EXPECT_EQ(LuaGlobal("Ran"), "warp:CoastC;");

    // The next visit starts on the region grid.
    OpenHub();
    EXPECT_FALSE(mMenu->IsWarpActive());
    EXPECT_EQ(mMenu->GetWarpChosenRegion(), -1);
}

TEST_F(WarpTest, AScriptedMapBuildsItsLayersAndCancelStepsBackOneScreenAtATime)
{
    // The script replaces the map with a single layer whose upper value, 99, tells it apart from
    // the two layers of the level below.
    mDir.Write("Game/Adventure/Maps/Cove.lua", "Ran = Ran .. 'map;' AM_SetProperty('Advanced Map', 'Null', 0, 99)");
    mMenu->AddAdvancedLayer("Null", 0, 1000);
    mMenu->AddAdvancedLayer("Null", 5, 9);
    mMenu->RegisterWarpDestination("Coast", "Harbour", "CoastA", "Coast", "Null", 100.0f, 100.0f);
    mMenu->RegisterWarpDestination("Cove", "Beach", "CoveA", "CALL|Maps/Cove.lua", "Null", 10.0f, 20.0f);
    OpenWarp();
    Hit(cxUp);
    ASSERT_EQ(mMenu->GetWarpRegionCursor(), 1);
    Hit(cxActivate);
    // Choosing the region runs the map script once, and the warp script has not run yet.
    EXPECT_EQ(LuaGlobal("Ran"), "map;");
    ASSERT_EQ(mMenu->GetMapLayers().size(), 1u);
    EXPECT_EQ(mMenu->GetMapLayers()[0].mHigh, 99);
    // No map image: the focus is the destination itself.
    EXPECT_FLOAT_EQ(mMenu->GetWarpFocusX(), 10.0f);

    EXPECT_EQ(Hit(cxCancel), CueSet({ "Menu|ChangeHighlight" }));
    EXPECT_EQ(mMenu->GetWarpChosenRegion(), -1);
    EXPECT_TRUE(mMenu->IsWarpActive());
    // Stepping back discards the script's layer and restores both of the level's, in their order.
    ASSERT_EQ(mMenu->GetMapLayers().size(), 2u);
    EXPECT_EQ(mMenu->GetMapLayers()[1].mLow, 5);

    Hit(cxCancel);
    EXPECT_FALSE(mMenu->IsWarpActive());
    EXPECT_TRUE(mMenu->IsVisible());
    Hit(cxCancel);
    EXPECT_FALSE(mMenu->IsVisible());
    // Neither the warp script nor a second run of the map script happened during the three
    // cancels.
    EXPECT_EQ(LuaGlobal("Ran"), "map;");
}

TEST_F(WarpTest, WithoutAWarpScriptRegionsCannotBeChosen)
{
    // Clears the warp script path that SetUp stored. The region grid still opens without it, but
    // Activate on a region is refused without a sound.
    AdventureMenu::ResetStatics();
    mMenu->RegisterWarpDestination("Coast", "Harbour", "CoastA", "Coast", "Null", 100.0f, 100.0f);
    OpenWarp();
    EXPECT_EQ(Hit(cxActivate), CueSet());
    EXPECT_EQ(mMenu->GetWarpChosenRegion(), -1);
}

TEST_F(WarpTest, EachCampfireVisitRegistersTheRegionsAgainWithTheLevelName)
{
    // Registered before the visit and absent from the script, so this region must be gone once the
    // hub has opened.
    mMenu->RegisterWarpDestination("Old", "Harbour", "CoastA", "Coast", "Null", 100.0f, 100.0f);
    mMenu->RegisterWarpRegionImage("Coast", "Root/Images/Test/Icons/Coast");
    const std::string tResolve =
        ArgScript("Resolve.lua", "resolve",
                  "AM_SetProperty('Register Warp Destination', 'Coast', 'Harbour', 'CoastA', 'Coast', 'Null', 1, 2)");
    ASSERT_TRUE(Run("AM_SetProperty('Warp Resolve Script', '" + tResolve + "')"));
    mLevel->SetName("Meadow");
    // Opening the hub is enough to run the resolve script; the warp screen itself is never entered
    // here.
    OpenHub();
    EXPECT_EQ(LuaGlobal("Ran"), "resolve:Meadow;");
    ASSERT_EQ(mMenu->GetWarpRegionList()->GetListSize(), 1);
    EXPECT_STREQ(mMenu->GetWarpRegionList()->GetNameOfElementBySlot(0), "Coast");
    // Region images outlive the visit; only "Clear Region Images" empties them.
    ASSERT_EQ(mMenu->GetWarpRegionIcons().size(), 1u);
    EXPECT_EQ(mMenu->GetWarpRegionIcons()[0], mCoastIcon);
}

} // namespace
} // namespace ktest
