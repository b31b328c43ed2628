// The map screen driven by pushed keys across ticks: clamping, the two zoom
// levels, momentum, the transitions, the flicker and the archive of layers.
#include "adventure/field/TilemapActor.h"
#include "adventure/menu/AdventureMenuFixture.h"
#include "support/ValueGuard.h"
#include "world/entities/EntityManager.h"

#include <gtest/gtest.h>

namespace ktest {

// A menu on a level whose leader stands on the field, with map pictures that have
// a size but no texture.
class AdventureMenuMapTest : public AdventureMenuTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, then the global entity manager is swapped for one this
        // test owns, so AddLeader can only be used after this.
        AdventureMenuTest::SetUp();
        mEntities = new EntityManager();
        Global::Shared()->gEntityManager = mEntities;
        // A fixed seed, so the draws behind the flicker statistics repeat from run to run on the
        // same C library.
        srand(33);
    }
    void TearDown() override
    {
        // The base fixture is torn down while the entity manager still exists. The global is then
        // cleared before the delete, so it never points at freed memory.
        AdventureMenuTest::TearDown();
        Global::Shared()->gEntityManager = nullptr;
        delete mEntities;
    }
    void AddImage(const char* pPath, int pWidth, int pHeight)
    {
        BirchBitmap* tImage = new BirchBitmap();
        tImage->SetSizes(pWidth, pHeight);
        tImage->SetTrueSizes(pWidth, pHeight);
        const std::string tPath = pPath;
        // The folder is the path up to and including its last slash: "Root/Images/Test/Map/Simple"
        // gives "Root/Images/Test/Map/". It is added before the picture is registered under it.
        mLibrary->AddPath(tPath.substr(0, tPath.rfind('/') + 1).c_str());
        // The bitmap is handed over together with its delete function; the fixture keeps no
        // pointer and must not delete it.
        mLibrary->RegisterPointer(pPath, tImage, BirchBitmap::DeleteThis);
    }
    // Call this before InitializeMapMode where the opening view matters, because the view is
    // placed on the leader during that call.
    TilemapActor* AddLeader(float pX, float pY)
    {
        TilemapActor* tActor = new TilemapActor();
        tActor->SetName("Mei");
        mEntities->RegisterPointer("Mei", tActor, RootObject::DeleteThis);
        tActor->SetPositionByPixel(pX, pY);
        mLevel->SetPlayerActorID(tActor->GetID());
        return tActor;
    }
    // Opens the screen and runs its opening transition.
    void OpenMap()
    {
        mMenu->Show();
        mMenu->InitializeMapMode();
        // A picture must be set before OpenMap, or the mode stays on the main screen. A failed
        // ASSERT here leaves only this helper, and the calling test runs on.
        ASSERT_EQ(mMenu->GetMode(), AdventureMenu::cxModeMap);
        for (int i = 0; i < 36; i++) Tick();
        ASSERT_EQ(mMenu->GetMapTimer(), -1);
    }
    // One tick with the screen drawn before it, as the main loop does.
    void DrawnTick()
    {
        // The view moves only on a tick that follows a draw, so tests of momentum need this order
        // rather than a bare Tick.
        mMenu->Render();
        Tick();
    }

    EntityManager* mEntities = nullptr;
    // Initialised while the fixture is constructed, before SetUp swaps the global, so it takes the
    // earlier pointer.
    ValueGuard<EntityManager*> mEntitiesGuard{Global::Shared()->gEntityManager};
};

namespace {

using AdventureMenuMap = AdventureMenuMapTest;

TEST_F(AdventureMenuMap, ViewIsClampedToTheMap)
{
    AddImage("Root/Images/Test/Map/Simple", 3000, 2000);
    AddImage("Root/Images/Test/Map/Narrow", 1000, 600);
    mMenu->SetMapInfo("Root/Images/Test/Map/Simple", "Null", 100, 1900);
    OpenMap();
    // Zoom 0.5 shows 2732 x 1536 map pixels: half sizes 1366 and 768.
    struct Case { const char* mMap; int mX; int mY; int mViewX; int mViewY; };
    // The centre stays half a screen from each edge. On the 3000 x 2000 map x runs from 1366 to
    // 3000 - 1366 = 1634 and y from 768 to 2000 - 768 = 1232, so (100, 1900) becomes (1366, 1232).
    const Case cxCases[] = {
        { "Simple", 100, 1900, 1366, 1232 },
        { "Simple", 1500, 1000, 1500, 1000 },
        { "Simple", 5000, -50, 1634, 768 },
        // Smaller than the screen: the map sits in its middle, wherever the view was asked.
        { "Narrow", 0, 0, 500, 300 },
        { "Narrow", 900, -40, 500, 300 },
    };
    for (const Case& rCase : cxCases) {
        // Swaps the picture with the screen already open, so the zoom of 0.5 carries over between
        // cases.
        mMenu->SetMapInfo((std::string("Root/Images/Test/Map/") + rCase.mMap).c_str(), "Null", 0, 0);
        mMenu->RepositionMap(rCase.mX, rCase.mY);
        EXPECT_EQ(mMenu->GetMapViewX(), rCase.mViewX) << rCase.mX;
        EXPECT_EQ(mMenu->GetMapViewY(), rCase.mViewY) << rCase.mY;
    }
    // At zoom 1 the narrow map still fits on the screen: its middle.
    PressKey(cxActivate);
    for (int i = 0; i < 15; i++) Tick();
    ASSERT_FLOAT_EQ(mMenu->GetMapZoom(), 1.0f);
    mMenu->RepositionMap(0, 0);
    EXPECT_EQ(mMenu->GetMapViewX(), 500);
    EXPECT_EQ(mMenu->GetMapViewY(), 300);
}

TEST_F(AdventureMenuMap, ZoomTakesFifteenTicksAndReversesMidway)
{
    AddImage("Root/Images/Test/Map/Simple", 3000, 2000);
    mMenu->SetMapInfo("Root/Images/Test/Map/Simple", "Null", 0, 0);
    OpenMap();
    EXPECT_FLOAT_EQ(mMenu->GetMapZoom(), 0.5f);
    // The first tick takes the key; the fifteen after it carry the zoom, and their values are the
    // ones collected.
    Key(cxActivate);
    Tick();
    std::vector<float> tZooms;
    for (int i = 0; i < 15; i++) {
        Tick();
        tZooms.push_back(mMenu->GetMapZoom());
    }
    // The easing is quadratic: after 7 of 15 ticks the fraction is 2 * (7/15)^2 = 0.43556, a zoom
    // of about 0.718. After 14 it is 1 - 2 * (1/15)^2 = 0.991, still short of 1.
    EXPECT_NEAR(tZooms[6], 0.5f + 0.5f * 0.43555555f, 1e-4f);
    EXPECT_LT(tZooms[13], 1.0f);
    EXPECT_FLOAT_EQ(tZooms[14], 1.0f);

    // Back out, and turn round after seven ticks: from the zoom reached.
    Key(cxActivate);
    Tick();
    for (int i = 0; i < 7; i++) Tick();
    const float tMidway = mMenu->GetMapZoom();
    ASSERT_LT(tMidway, 1.0f);
    ASSERT_GT(tMidway, 0.5f);
    Key(cxActivate);
    Tick();
    // The tick that takes the key leaves the zoom where it was. The turn then gets a full fifteen
    // ticks, not just the seven already spent.
    EXPECT_FLOAT_EQ(mMenu->GetMapZoom(), tMidway);
    for (int i = 0; i < 15; i++) Tick();
    EXPECT_FLOAT_EQ(mMenu->GetMapZoom(), 1.0f);
}

TEST_F(AdventureMenuMap, MomentumBuildsToFifteenAndStopsWithinTenTicks)
{
    // Wide enough that the clamp cannot stop the run: at zoom 1 the screen shows 1366 pixels, so x
    // may go up to 5000 - 683 = 4317.
    AddImage("Root/Images/Test/Map/Simple", 5000, 3000);
    mMenu->SetMapInfo("Root/Images/Test/Map/Simple", "Null", 1000, 1000);
    OpenMap();
    PressKey(cxActivate);
    for (int i = 0; i < 15; i++) Tick();
    ASSERT_FLOAT_EQ(mMenu->GetMapZoom(), 1.0f);
    const int tStartX = mMenu->GetMapViewX();

    // The key is held until the Release below, so the velocity keeps building across ticks.
    Press(cxRight);
    for (int i = 0; i < 15; i++) DrawnTick();
    EXPECT_FLOAT_EQ(mMenu->GetMapVelocityX(), 15.0f);
    int tBefore = mMenu->GetMapViewX();
    EXPECT_GT(tBefore, tStartX);
    DrawnTick();
    // A sixteenth tick with the key held still moves 15 map pixels, so the speed has levelled off.
    EXPECT_EQ(mMenu->GetMapViewX() - tBefore, 15);
    // An undrawn tick does not move the view.
    tBefore = mMenu->GetMapViewX();
    Tick();
    EXPECT_EQ(mMenu->GetMapViewX(), tBefore);
    Release(cxRight);

    int tTicks = 0;
    // The limit of 20 makes a velocity that never settles fail the check below instead of hanging
    // the test.
    while (mMenu->GetMapVelocityX() != 0.0f && tTicks < 20) {
        DrawnTick();
        tTicks++;
    }
    EXPECT_LE(tTicks, 10);
    tBefore = mMenu->GetMapViewX();
    DrawnTick();
    EXPECT_EQ(mMenu->GetMapViewX(), tBefore);
    EXPECT_FLOAT_EQ(mMenu->GetMapVelocityY(), 0.0f);
}

TEST_F(AdventureMenuMap, TransitionsIgnoreInputAndCloseOnTheMapEntry)
{
    AddImage("Root/Images/Test/Map/Simple", 3000, 2000);
    mMenu->SetMapInfo("Root/Images/Test/Map/Simple", "Null", 0, 0);
    mMenu->Show();
    // Four steps down from the top reach entry 4, the map, which is also where the cursor must be
    // after closing.
    for (int i = 0; i < 4; i++) PressKey(cxDown);
    EXPECT_TRUE(PressKey(cxActivate).count("Menu|Select"));
    ASSERT_EQ(mMenu->GetMode(), AdventureMenu::cxModeMap);
    // Cancel during the opening does nothing.
    PressKey(cxCancel);
    EXPECT_TRUE(mMenu->IsMapOpening());
    EXPECT_TRUE(mMenu->IsVisible());
    for (int i = 0; i < 40 && mMenu->GetMapTimer() >= 0; i++) Tick();
    EXPECT_EQ(mMenu->GetMapTimer(), -1);

    EXPECT_TRUE(PressKey(cxCancel).count("Menu|ChangeHighlight"));
    EXPECT_FALSE(mMenu->IsMapOpening());
    EXPECT_EQ(mMenu->GetMode(), AdventureMenu::cxModeMap);
    // Starts at 1 because the Cancel press above already ran the first tick of the closing.
    int tTicks = 1;
    while (mMenu->GetMode() == AdventureMenu::cxModeMap && tTicks < 50) {
        Tick();
        tTicks++;
    }
    EXPECT_EQ(tTicks, 36);
    EXPECT_EQ(mMenu->GetMode(), AdventureMenu::cxModeMain);
    EXPECT_EQ(mMenu->GetCursor(), 4);
    EXPECT_TRUE(mMenu->IsVisible());
}

TEST_F(AdventureMenuMap, LayersAndTheLeaderOpenOnTheLeader)
{
    AddImage("Root/Images/Test/Map/Base", 4000, 4000);
    ASSERT_TRUE(Run("AM_SetProperty(\"Advanced Map\", \"Root/Images/Test/Map/Base\") "
                    "AM_SetProperty(\"Advanced Map Properties\", 100, 50, 2, 3)"));
    // The script's four numbers act as offsets and scales: 1000 * 2 + 100 = 2100 and 700 * 3 + 50
    // = 2150. Both lie inside the clamp of the 4000 x 4000 picture, so the view shows them
    // unchanged.
    AddLeader(1000.0f, 700.0f);
    mMenu->Show();
    mMenu->InitializeMapMode();
    EXPECT_EQ(mMenu->GetMapViewX(), 2100);
    EXPECT_EQ(mMenu->GetMapViewY(), 2150);
}

TEST_F(AdventureMenuMap, FlickerChangesEveryTwoOrThreeTicksOverItsRange)
{
    AddImage("Root/Images/Test/Map/Simple", 3000, 2000);
    mMenu->SetMapInfo("Root/Images/Test/Map/Simple", "Null", 0, 0);
    OpenMap();
    // Seeded: the share of ticks on which a 0..99 layer would show, and the gaps between changes.
    int tShown = 0;
    int tLast = mMenu->GetMapFlicker();
    int tSince = 0;
    int tShortestGap = 100;
    int tLongestGap = 0;
    int tChanges = 0;
    const int cxTicks = 3000;
    for (int i = 0; i < cxTicks; i++) {
        Tick();
        const int tValue = mMenu->GetMapFlicker();
        ASSERT_GE(tValue, 0);
        ASSERT_LE(tValue, 999);
        if (tValue <= 99) tShown++;
        tSince++;
        if (tValue != tLast) {
            // The first change is not measured, since its interval began before the loop did.
            if (tChanges > 0) {
                tShortestGap = std::min(tShortestGap, tSince);
                tLongestGap = std::max(tLongestGap, tSince);
            }
            tChanges++;
            tSince = 0;
            tLast = tValue;
        }
    }
    // 0..99 is 100 of the 1000 possible values, hence 0.1. A value that never changed would give a
    // share of 0 or 1 and fail here.
    EXPECT_NEAR(static_cast<double>(tShown) / cxTicks, 0.1, 0.03);
    EXPECT_GE(tShortestGap, 2);
    // Six rather than three: a draw that repeats the old value goes unnoticed and joins two
    // intervals, 3 + 3.
    EXPECT_LE(tLongestGap, 6);
}

TEST_F(AdventureMenuMap, ArchiveKeepsTheLevelsLayersAside)
{
    mMenu->AddAdvancedLayer("Root/Images/Test/Map/Level", 0, 1000);
    mMenu->SetAdvancedRemaps(1.0f, 2.0f, 3.0f, 4.0f);
    // Undoing with nothing archived leaves the live map alone.
    mMenu->UnarchiveAdvancedMap();
    ASSERT_EQ(mMenu->GetMapLayers().size(), 1u);

    mMenu->ArchiveAdvancedMap();
    EXPECT_TRUE(mMenu->GetMapLayers().empty());
    // Archiving empties the list of layers but leaves the remaps in force until they are set
    // again.
    EXPECT_FLOAT_EQ(mMenu->GetAdvancedRemaps()[2], 3.0f);
    mMenu->AddAdvancedLayer("Root/Images/Test/Map/Region", 0, 1000);
    mMenu->AddAdvancedLayer("Root/Images/Test/Map/Region2", 0, 1000);
    mMenu->SetAdvancedRemaps(0.0f, 0.0f, 9.0f, 9.0f);
    // Restoring replaces the live layers instead of adding to them: the two region layers go, one
    // level layer returns, and the remaps come back with it.
    mMenu->UnarchiveAdvancedMap();
    ASSERT_EQ(mMenu->GetMapLayers().size(), 1u);
    EXPECT_EQ(mMenu->GetMapLayers()[0].mPath, "Root/Images/Test/Map/Level");
    EXPECT_FLOAT_EQ(mMenu->GetAdvancedRemaps()[0], 1.0f);
    EXPECT_FLOAT_EQ(mMenu->GetAdvancedRemaps()[3], 4.0f);
    // A second undo has nothing left to restore.
    mMenu->UnarchiveAdvancedMap();
    EXPECT_EQ(mMenu->GetMapLayers().size(), 1u);
}

TEST_F(AdventureMenuMap, MapInfoWithoutAPictureKeepsTheRest)
{
    AddImage("Root/Images/Test/Map/Simple", 3000, 2000);
    AddImage("Root/Images/Test/Map/Over", 10, 10);
    mMenu->SetMapInfo("Root/Images/Test/Map/Simple", "Root/Images/Test/Map/Over", 5, 6);
    EXPECT_NE(mMenu->GetMapOverlay(), nullptr);
    // The two names act differently here: "null" clears the picture, while "Null" leaves the
    // overlay from the earlier call in place.
    mMenu->SetMapInfo("null", "Null", 7, 8);
    EXPECT_EQ(mMenu->GetMapImage(), nullptr);
    EXPECT_NE(mMenu->GetMapOverlay(), nullptr);
    EXPECT_FALSE(mMenu->IsMapAvailable());
    // An overlay alone does not make the map available, so the request to open is refused and the
    // mode stays on the main screen.
    mMenu->InitializeMapMode();
    EXPECT_EQ(mMenu->GetMode(), AdventureMenu::cxModeMain);
}

} // namespace
} // namespace ktest
