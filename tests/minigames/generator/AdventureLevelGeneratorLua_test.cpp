// The generator's script functions: creating it as the active level, the texture
// layout keys, the placement keys with their counts and out-of-range zeros, reads
// after the generator is gone or replaced, and the errors.
#include "minigames/generator/AdventureLevelGenerator.h"

#include "GeneratorFixture.h"
#include "adventure/field/FieldFixture.h"
#include "support/StderrCapture.h"

#include <gtest/gtest.h>

namespace {

// Runs script snippets against the generator's registered functions and compares the outcome with
// the generator's own C++ state. The fixture adds those functions to the script state of the field
// fixture and offers two helpers, one to find the generator that is the active level, the other to
// turn a call's results into one string. Settings flow from script into the generator's texture
// data, and placements flow back out of static data that does not belong to a single generator.
// Errors appear as text on stderr while the script itself still succeeds, so the tests check the
// captured text.
class GeneratorLuaTest : public ktest::FieldTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the functions are registered in the state that L()
        // returns.
        ktest::FieldTest::SetUp();
        AdventureLevelGenerator::HookToLuaState(L());
    }
    // Gives null when no level is active or the active one is of another type. The type code is
    // tested first because static_cast checks nothing itself.
    AdventureLevelGenerator* Active()
    {
        RootLevel* rLevel = mMaps->GetActiveLevel();
        if (!rLevel || !rLevel->IsOfType(AdventureLevelGenerator::cxTypeCode)) return nullptr;
        return static_cast<AdventureLevelGenerator*>(rLevel);
    }
    // Runs the call and returns its results joined by commas.
    std::string Results(const std::string& pCall)
    {
        // The call sits inside a table constructor, which collects every value it returns: two
        // results give "6,9", none gives an empty string. A script that fails gives "error", which
        // no expected value equals.
        if (!Run("gxOut = table.concat({" + pCall + "}, ',')")) return "error";
        return GlobalText("gxOut");
    }

    ktest::GeneratorScope mScope;
    BirchBitmap mMap;
};

TEST_F(GeneratorLuaTest, CreateAndTheTextureLayoutKeys)
{
    ASSERT_TRUE(Run("AdlevGenerator_Create()"));
    AdventureLevelGenerator* rGenerator = Active();
    ASSERT_NE(rGenerator, nullptr);
    // 192 x 192 pixels make 12 x 12 cells of 16 pixels, hence the twelfths expected below. The
    // sizes must be set before UseTextureMap, which does not take a map without them.
    mMap.SetSizes(192, 192);
    rGenerator->UseTextureMap(&mMap);

    // The total comes first because a floor position is ignored until its variant is allocated.
    // The lower-case key shows that case does not matter. Wall Grid takes nine wall flags row by
    // row, then the base, overlay and blackout numbers.
    ASSERT_TRUE(Run("AdlevGenerator_SetProperty('Floors Total', 2)\n"
                    "AdlevGenerator_SetProperty('floor position', 1, 32, 16)\n"
                    "AdlevGenerator_SetProperty('Pattern TL', 0, 16)\n"
                    "AdlevGenerator_SetProperty('Ladder Pos', 10, 1, 11, 2)\n"
                    "AdlevGenerator_SetProperty('Wall Grid', 0, 1, 0, 1, 0, 1, 0, 0, 0, 1, 2, 0)\n"));
    const ALGTextureData& rData = rGenerator->GetTextureData();
    EXPECT_EQ(rData.mFloorsTotal, 2);
    // Floor positions are in pixels, so 32 / 192 is 2 / 12. The ladder numbers below are already
    // cells, so 10 becomes 10 / 12.
    EXPECT_NEAR(rData.mFloors[1].mLft, 2.0f / 12.0f, 0.01f);
    EXPECT_NEAR(rData.mFloors[1].mTop, 1.0f / 12.0f, 0.01f);
    EXPECT_NEAR(rData.mPatternV, 1.0f / 12.0f, 0.0001f);
    EXPECT_NEAR(rData.mExitLadder[0].mLft, 10.0f / 12.0f, 0.01f);
    EXPECT_NEAR(rData.mEntranceLadder[0].mLft, 11.0f / 12.0f, 0.01f);
    // North, west and east walls (the centre value is ignored): bits 1, 3, 4 and 5.
    const WallGrid* rGrid = rGenerator->FindWallGrid(2 + 8 + 16 + 32);
    ASSERT_NE(rGrid, nullptr);
    // Addresses are compared, not rectangles: a table entry points into the generator's own
    // texture data.
    EXPECT_EQ(rGrid->rBasePiece, &rData.mWallBase);
    EXPECT_EQ(rGrid->rOverlayPiece, &rData.mOverlays[2]);
    EXPECT_EQ(rGrid->rBlackoutPiece, &rData.mBlackouts[0]);

    // A path that names nothing leaves the generator without a map.
    ktest::StderrCapture tCapture;
    ASSERT_TRUE(Run("AdlevGenerator_SetProperty('Texture Path', 'Root/Images/Nowhere')"));
    tCapture.Stop();
    EXPECT_EQ(rGenerator->GetTextureMap(), nullptr);
}

TEST_F(GeneratorLuaTest, SetPropertyErrors)
{
    // One script line, whether a generator is active while it runs, and a piece of text that
    // stderr must contain.
    struct Case
    {
        const char* mCode;
        bool mWithGenerator;
        const char* mMessage;
    };
    // The argument count in a message includes the key: 'Wall Grid' with three numbers reports 4.
    // A call without arguments is reported as such even with no generator active.
    const Case cxCases[] = {
        { "AdlevGenerator_SetProperty()", true, "AdlevGenerator_SetProperty: Failed, invalid argument list." },
        { "AdlevGenerator_SetProperty('Floors Total', 2)", false, "AdlevGenerator_SetProperty: Failed, rActiveObject was wrong type, or NULL." },
        { "AdlevGenerator_SetProperty('Floors Total')", true, "AdlevGenerator_SetProperty: Failed, cannot resolve Floors Total with 1 args." },
        { "AdlevGenerator_SetProperty('Wall Grid', 1, 1, 1)", true, "cannot resolve Wall Grid with 4 args." },
        { "AdlevGenerator_SetProperty('Colour', 1)", true, "cannot resolve Colour with 2 args." },
        { "AdlevGenerator_GetProperty()", false, "AdlevGenerator_GetProperty: Failed, invalid argument list." },
        { "AdlevGenerator_GetProperty('Colour')", false, "AdlevGenerator_GetProperty: Failed, rActiveObject was wrong type, or NULL." },
        { "AdlevGenerator_GetProperty('Treasure Position')", false, "AdlevGenerator_GetProperty: Failed, rActiveObject was wrong type" },
    };
    for (const Case& rCase : cxCases) {
        // Each case gets a new generator or none, so no case depends on what an earlier one set.
        if (rCase.mWithGenerator) mMaps->ReceiveLevel(new AdventureLevelGenerator());
        else mMaps->ReceiveLevel(nullptr);
        ktest::StderrCapture tCapture;
        EXPECT_TRUE(Run(rCase.mCode)) << rCase.mCode;
        EXPECT_NE(tCapture.Stop().find(rCase.mMessage), std::string::npos) << rCase.mCode;
    }

    // With a generator active, a key that fits nothing is quiet.
    mMaps->ReceiveLevel(new AdventureLevelGenerator());
    ktest::StderrCapture tCapture;
    EXPECT_EQ(Results("AdlevGenerator_GetProperty('Colour', 1)"), "");
    // Last Seed matches only when it stands alone; an extra argument makes it fit nothing.
    EXPECT_EQ(Results("AdlevGenerator_GetProperty('Last Seed', 1)"), "");
    EXPECT_EQ(tCapture.Stop(), "");
}

TEST_F(GeneratorLuaTest, PlacementsOfTheLatestFloor)
{
    ASSERT_TRUE(Run("AdlevGenerator_Create()"));
    AdventureLevelGenerator* rGenerator = Active();
    ASSERT_NE(rGenerator, nullptr);
    // The layout goes in before the stages run, because stage 7 needs a texture map.
    ktest::ApplyTextureLayout(*rGenerator, mMap);
    rGenerator->SetSeed(2024);
    ktest::RunStages(*rGenerator, 7);
    // This refers to static data, so later reads through it show the current floor. The counts
    // below are copied and keep this floor's values.
    const ALGScriptData& rData = AdventureLevelGenerator::xScriptData;
    // These checks guard the reads of element 0 further down.
    ASSERT_GT(rData.GetTreasureCount(), 0);
    ASSERT_GT(rData.GetSpawnCount(), 0);
    ASSERT_GT(rData.GetPathCount(), 0);
    const int tSpawns = rData.GetSpawnCount();
    const int tTreasures = rData.GetTreasureCount();
    const ALGEnemyPath& rPath = rData.mPaths[0];
    ASSERT_GT(rPath.GetLength(), 0);
    auto Pair = [](int pA, int pB) { return std::to_string(pA) + "," + std::to_string(pB); };

    struct Case
    {
        std::string mCall;
        std::string mResult;
    };
    const std::string cxGet = "AdlevGenerator_GetProperty";
    // The expected strings are worked out here, before a call runs. Surplus arguments are ignored
    // for the exit position and the path total. An index equal to the count is the first one out
    // of range, and 1e300 fits no int; both read as zeros.
    const Case cxCases[] = {
        { cxGet + "('Entrance Position')", Pair(rGenerator->GetEntranceX(), rGenerator->GetEntranceY()) },
        { cxGet + "('exit position', 1, 2, 3)", Pair(rGenerator->GetExitX(), rGenerator->GetExitY()) },
        { cxGet + "('Enemy Spawns Total')", std::to_string(tSpawns) },
        { cxGet + "('Enemy Spawn Position', 0)", Pair(rData.mSpawnX[0], rData.mSpawnY[0]) },
        { cxGet + "('Enemy Spawn Position', " + std::to_string(tSpawns) + ")", "0,0" },
        { cxGet + "('Enemy Spawn Position', -1)", "0,0" },
        { cxGet + "('Enemy Paths Total', 'x')", std::to_string(rData.GetPathCount()) },
        { cxGet + "('Enemy Path Length', 0)", std::to_string(rPath.GetLength()) },
        { cxGet + "('Enemy Path Length', 99)", "0" },
        { cxGet + "('Enemy Path Position', 0, 0)", Pair(rPath.mXs[0], rPath.mYs[0]) },
        { cxGet + "('Enemy Path Position', 0, " + std::to_string(rPath.GetLength()) + ")", "0,0" },
        { cxGet + "('Enemy Path Position', -1, 0)", "0,0" },
        { cxGet + "('Treasures Total')", std::to_string(tTreasures) },
        { cxGet + "('Treasure Position', 0)", Pair(rData.mTreasureX[0], rData.mTreasureY[0]) },
        { cxGet + "('Treasure Position', 1e300)", "0,0" },
        { cxGet + "('Last Seed')", std::to_string(AdventureLevelGenerator::xLastSeed) },
    };
    for (const Case& rCase : cxCases) EXPECT_EQ(Results(rCase.mCall), rCase.mResult) << rCase.mCall;
    // The pits beside the floor are read the same way.
    const int tPits = rData.GetPitCount();
    EXPECT_EQ(Results(cxGet + "('Pits Total')"), std::to_string(tPits));
    if (tPits > 0) EXPECT_EQ(Results(cxGet + "('Pit Position', 0)"), Pair(rData.mPitX[0], rData.mPitY[0]));
    // With no pits this asks for index 0, which is then out of range too.
    EXPECT_EQ(Results(cxGet + "('Pit Position', " + std::to_string(tPits) + ")"), "0,0");
    EXPECT_EQ(Results(cxGet + "('Pit Position', -1)"), "0,0");

    // The placements outlive the generator.
    mMaps->ReceiveLevel(nullptr);
    // Well-formed placement reads are answered without an active generator, unlike the incomplete
    // 'Treasure Position' call in SetPropertyErrors.
    EXPECT_EQ(Results(cxGet + "('Treasures Total')"), std::to_string(tTreasures));
    EXPECT_EQ(Results(cxGet + "('Enemy Spawn Position', 0)"), Pair(rData.mSpawnX[0], rData.mSpawnY[0]));

    // A new generator starts with none.
    ASSERT_TRUE(Run("AdlevGenerator_Create()"));
    // Creating a generator empties the shared placements at once, before any stage has run.
    EXPECT_EQ(Results(cxGet + "('Treasures Total')"), "0");
    EXPECT_EQ(Results(cxGet + "('Enemy Spawns Total')"), "0");
    EXPECT_EQ(Results(cxGet + "('Enemy Spawn Position', 0)"), "0,0");
    EXPECT_EQ(Results(cxGet + "('Pits Total')"), "0");
}

} // namespace
