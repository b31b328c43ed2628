// The "RCE" lumps of an adventure map: the first load builds every layer's outline and
// writes the lumps into the archive, a later load reads them; stored lumps of the wrong
// kind or cut short are refused and the layer is built from its grid; an archive that
// cannot be written is left as it was.
#include "adventure/field/AdventureLevel.h"

#include "../../world/tilemaps/TileMapFixtures.h"
#include "CollisionFixtures.h"
#include "core/files/VirtualFile.h"
#include "core/lumps/BirchLumpManager.h"
#include "support/GLContext.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"
#include "world/tilemaps/TileLayer.h"

#include <gtest/gtest.h>
#include <csignal>
#include <cstdlib>
#include <sys/resource.h>

namespace {

using colfix::Segments;

// Clip value v is tile v - 1 of the one tileset; -1 leaves a tile open.
std::vector<std::vector<int>> TileRows(const colfix::Rows& pClips)
{
    std::vector<std::vector<int>> tRows = pClips;
    for (auto& rRow : tRows)
        for (int& rValue : rRow) rValue -= 1;
    return tRows;
}

const colfix::Rows cxLowerClips = {{1, 1, 1, 1}, {1, 0, 0, 5}, {1, 0, 0, 1}};
const colfix::Rows cxUpperClips = {{0, 0, 0, 0}, {0, 9, 1, 0}, {0, 0, 0, 0}};

std::vector<std::pair<std::string, std::string>> TwoLayerMap()
{
    return {
        {"AMapInfo", mapfix::MapInfo({{"Walls", 1, 64}})},
        {"Tileset|Walls", mapfix::TilesetImage(8, 8, 16)},
        {"Layer 00", mapfix::TileLayer("Lower", {{"Collision", ""}}, TileRows(cxLowerClips))},
        {"Layer 01", mapfix::TileLayer("Upper", {{"Collision", ""}, {"CollisionDepth", "1"}}, TileRows(cxUpperClips))},
    };
}

std::string LumpOf(RayCollisionEngine* pEngine)
{
    uint32_t tLength = 0;
    uint8_t* tData = pEngine->CreateDataBuffer(tLength);
    std::string tOut(reinterpret_cast<char*>(tData), tLength);
    free(tData);
    return tOut;
}

class CollisionLumps : public ktest::GLTest
{
protected:
    void TearDown() override { mManager.Close(); }

    std::string Write(const std::vector<std::pair<std::string, std::string>>& pLumps)
    {
        const std::string tPath = mDir.File("MapData.blf");
        imgfix::WriteArchive(tPath, pLumps);
        return tPath;
    }
    // Opens the archive, parses it into the level and closes it; returns what was printed.
    std::string Load(AdventureLevel& rLevel, const std::string& pPath)
    {
        mManager.Open(pPath.c_str());
        EXPECT_TRUE(mManager.IsFileOpen());
        ktest::StderrCapture tCapture;
        rLevel.ParseFile(&mManager);
        mManager.Close();
        return tCapture.Stop();
    }
    // The lump's bytes as stored in the archive, or "" when it has none.
    std::string StoredLump(const std::string& pPath, const char* pName)
    {
        BirchLumpManager tReader;
        tReader.Open(pPath.c_str());
        if (!tReader.StandardSeek(pName, "RCEDATA000")) return "";
        const int64_t tBytes = tReader.GetBytesLeftInLump();
        std::string tOut(static_cast<size_t>(tBytes), '\0');
        tReader.GetVirtualFile()->Read(tOut.data(), 1, tOut.size());
        return "RCEDATA000" + tOut;
    }

    ktest::TempDir mDir;
    BirchLumpManager mManager;
    ktest::ValueGuard<float> mSizeGuard{TileLayer::cxSizePerTile, 16.0f};
    ktest::ValueGuard<int> mTileXGuard{BirchLumpManager::xTileSizeX, 16};
    ktest::ValueGuard<int> mTileYGuard{BirchLumpManager::xTileSizeY, 16};
};

TEST_F(CollisionLumps, FirstLoadBuildsAndWritesLaterLoadsRead)
{
    const std::string tPath = Write(TwoLayerMap());
    AdventureLevel tFirst;
    Load(tFirst, tPath);
    ASSERT_EQ(tFirst.GetRayCollisionEnginesTotal(), 2);
    colfix::PackScope tLower(cxLowerClips);
    RayCollisionEngine tExpected;
    tExpected.BuildWith(tLower.Get());
    EXPECT_EQ(Segments(tFirst.GetRayCollisionEngine(0)->GetLineList()), Segments(tExpected.GetLineList()));

    // Both lumps are in the archive now, byte for byte the engines.
    EXPECT_EQ(StoredLump(tPath, "RCE00"), LumpOf(tFirst.GetRayCollisionEngine(0)));
    EXPECT_EQ(StoredLump(tPath, "RCE01"), LumpOf(tFirst.GetRayCollisionEngine(1)));
    const std::string tWritten = ktest::TempDir::Read(tPath);

    // The second load reads: the archive is not written again and the engines agree.
    AdventureLevel tSecond;
    EXPECT_EQ(Load(tSecond, tPath), "");
    EXPECT_EQ(ktest::TempDir::Read(tPath), tWritten);
    for (int k = 0; k < 2; k++) {
        EXPECT_EQ(LumpOf(tSecond.GetRayCollisionEngine(k)), LumpOf(tFirst.GetRayCollisionEngine(k))) << "layer " << k;
    }
}

TEST_F(CollisionLumps, StoredLumpsWinOverTheGrid)
{
    // A stored outline from another grid is what the level uses, even though the
    // layer's tiles have changed since; only the missing layer is built and written.
    colfix::PackScope tOther(colfix::Rows{{1}});
    RayCollisionEngine tStored;
    tStored.BuildWith(tOther.Get());
    std::vector<std::pair<std::string, std::string>> tLumps = TwoLayerMap();
    tLumps.push_back({"RCE00", LumpOf(&tStored)});
    const std::string tPath = Write(tLumps);

    AdventureLevel tLevel;
    EXPECT_EQ(Load(tLevel, tPath), "");
    EXPECT_EQ(Segments(tLevel.GetRayCollisionEngine(0)->GetLineList()), Segments(tStored.GetLineList()));
    EXPECT_EQ(StoredLump(tPath, "RCE00"), LumpOf(&tStored));
    EXPECT_EQ(StoredLump(tPath, "RCE01"), LumpOf(tLevel.GetRayCollisionEngine(1)));
}

TEST_F(CollisionLumps, BadStoredLumpsAreRefusedAndTheLayerBuiltFromItsGrid)
{
    colfix::PackScope tLower(cxLowerClips);
    RayCollisionEngine tExpected;
    tExpected.BuildWith(tLower.Get());
    const std::string tGood = LumpOf(&tExpected);
    struct Case
    {
        const char* mWhat;
        std::string mLump;
        const char* mFault;
    };
    const Case tCases[] = {
        {"wrong tag", "RCEDATA001" + tGood.substr(10), "not of type RCEDATA000"},
        {"too short for a tag", "RCE", "not of type RCEDATA000"},
        {"cut in the segments", tGood.substr(0, 40), "segment count runs past"},
        {"cut in the buckets", tGood.substr(0, tGood.size() - 2), "bucket"},
    };
    for (const Case& rCase : tCases) {
        std::vector<std::pair<std::string, std::string>> tLumps = TwoLayerMap();
        tLumps.push_back({"RCE00", rCase.mLump});
        tLumps.push_back({"RCE01", std::string(rCase.mLump)});
        const std::string tPath = Write(tLumps);
        const std::string tBefore = ktest::TempDir::Read(tPath);

        AdventureLevel tLevel;
        const std::string tPrinted = Load(tLevel, tPath);
        EXPECT_NE(tPrinted.find("RCE00"), std::string::npos) << rCase.mWhat << ": " << tPrinted;
        EXPECT_NE(tPrinted.find(rCase.mFault), std::string::npos) << rCase.mWhat << ": " << tPrinted;
        EXPECT_NE(tPrinted.find("MapData.blf"), std::string::npos) << rCase.mWhat;
        EXPECT_NE(tPrinted.find("built from its grid"), std::string::npos) << rCase.mWhat;
        ASSERT_EQ(tLevel.GetRayCollisionEnginesTotal(), 2);
        EXPECT_TRUE(tLevel.GetRayCollisionEngine(0)->IsReady()) << rCase.mWhat;
        EXPECT_EQ(Segments(tLevel.GetRayCollisionEngine(0)->GetLineList()), Segments(tExpected.GetLineList())) << rCase.mWhat;
        EXPECT_EQ(ktest::TempDir::Read(tPath), tBefore) << rCase.mWhat << ": the stored lumps stay as they are";
    }
}

TEST_F(CollisionLumps, AnArchiveThatCannotBeWrittenIsLeftIntact)
{
    const std::string tPath = Write(TwoLayerMap());
    const std::string tBefore = ktest::TempDir::Read(tPath);
    AdventureLevel tLevel;
    std::string tPrinted;
    {
        // The file system takes only part of the new archive.
        struct sigaction tIgnore = {};
        struct sigaction tOld = {};
        tIgnore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &tIgnore, &tOld);
        struct rlimit tLimit = {};
        getrlimit(RLIMIT_FSIZE, &tLimit);
        const struct rlimit tOldLimit = tLimit;
        tLimit.rlim_cur = tBefore.size() + 8;
        setrlimit(RLIMIT_FSIZE, &tLimit);
        tPrinted = Load(tLevel, tPath);
        setrlimit(RLIMIT_FSIZE, &tOldLimit);
        sigaction(SIGXFSZ, &tOld, nullptr);
    }
    EXPECT_NE(tPrinted.find("MapData.blf"), std::string::npos) << tPrinted;
    EXPECT_EQ(ktest::TempDir::Read(tPath), tBefore);
    // The engines are built for this load all the same, and the next load builds again.
    ASSERT_EQ(tLevel.GetRayCollisionEnginesTotal(), 2);
    EXPECT_TRUE(tLevel.GetRayCollisionEngine(0)->IsReady());
    AdventureLevel tNext;
    Load(tNext, tPath);
    EXPECT_NE(StoredLump(tPath, "RCE00"), "");
}

} // namespace
