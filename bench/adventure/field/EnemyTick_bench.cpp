// One field tick on a 64 x 64 map with 100 field enemies standing within sight of the
// player, each looking it over twice a tick (the sight test of the meter and the spotting
// check of its look-around), against the same tick with the player on another collision
// depth, where every enemy turns away at the first test (the floor, measured in the same run).
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"
#include "core/base/Common.h"
#include "core/base/Global.h"
#include "support/BenchContext.h"
#include "world/entities/EntityManager.h"
#include "world/maps/MapManager.h"
#include "world/tilemaps/CollisionPack.h"
#include "world/tilemaps/TileLayer.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int cxSide = 64;
constexpr int cxEnemies = 100;
constexpr float cxPlayerX = 512.0f;
constexpr float cxPlayerY = 512.0f;

// Open ground inside a wall round the map's edge, two collision depths alike.
class OpenField : public AdventureLevel
{
public:
    OpenField()
    {
        mMapWidth = cxSide;
        mMapHeight = cxSide;
        mCollisionDepthsTotal = 2;
        mCollisionPacks = static_cast<CollisionPack*>(malloc(sizeof(CollisionPack) * 2));
        for (int tDepth = 0; tDepth < 2; tDepth++) {
            CollisionPack& rPack = mCollisionPacks[tDepth];
            rPack.Initialize();
            rPack.mWidth = cxSide;
            rPack.mHeight = cxSide;
            rPack.mClipGrid = static_cast<uint8_t**>(malloc(sizeof(uint8_t*) * cxSide));
            for (int x = 0; x < cxSide; x++) {
                rPack.mClipGrid[x] = static_cast<uint8_t*>(malloc(cxSide));
                for (int y = 0; y < cxSide; y++) {
                    rPack.mClipGrid[x][y] = (x == 0 || y == 0 || x == cxSide - 1 || y == cxSide - 1) ? 1 : 0;
                }
            }
        }
    }
};

// The world of one benchmark: managers installed in the global record, the field as the
// active level, the player and the enemies registered; all put back afterwards.
class Field
{
public:
    explicit Field(int pPlayerDepth)
    {
        Global* rGlobal = Global::Shared();
        mOldPath = TilemapActor::xEnemyCreationPath ? TilemapActor::xEnemyCreationPath : "";
        TileLayer::cxSizePerTile = 16.0f;
        ResetString(TilemapActor::xEnemyCreationPath, "Data/Adventure/Combat/Parties/");
        mEntities = new EntityManager();
        rGlobal->gEntityManager = mEntities;
        mMaps = new MapManager();
        rGlobal->gMapManager = mMaps;
        mLevel = new OpenField();
        mMaps->ReceiveLevel(mLevel);
        // The arrival fade holds enemies still; the benchmark starts after it.
        for (int i = 0; i < 200 && mLevel->IsLevelTransitioning(); i++) mLevel->Update();

        auto* tPlayer = new TilemapActor();
        mEntities->RegisterPointer("Player", tPlayer, RootObject::DeleteThis);
        tPlayer->SetPositionByPixel(cxPlayerX, cxPlayerY);
        tPlayer->SetCollisionDepth(pPlayerDepth);
        mLevel->SetPlayerActorID(tPlayer->GetID());

        // Five rings, 24 to 72 pixels out, every enemy facing the player.
        for (int i = 0; i < cxEnemies; i++) {
            const std::string tName = "Enemy" + std::to_string(i);
            auto* tEnemy = new TilemapActor();
            tEnemy->SetName(tName.c_str());
            mEntities->RegisterPointer(tName.c_str(), tEnemy, RootObject::DeleteThis);
            const float tAngle = static_cast<float>(i) * 3.6f / 57.29578f;
            const float tRadius = 24.0f + static_cast<float>(i % 5) * 12.0f;
            const float tX = cxPlayerX + cosf(tAngle) * tRadius;
            const float tY = cxPlayerY + sinf(tAngle) * tRadius;
            tEnemy->SetPositionByPixel(tX, tY);
            tEnemy->ActivateEnemyMode(tName.c_str());
            tEnemy->AddCombatEnemy("Sting Wasp");
            tEnemy->SetLeashingPoint(tX, tY);
            tEnemy->SetFacingToPoint(static_cast<int>(cxPlayerX), static_cast<int>(cxPlayerY));
            mEnemies.push_back(tEnemy);
        }
    }
    // The managers go while still installed; the scope then puts the record back.
    ~Field()
    {
        delete mMaps;
        delete mEntities;
        ResetString(TilemapActor::xEnemyCreationPath, mOldPath.c_str());
    }
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    // One tick as the entity manager runs it. Each enemy starts it unaware and looking
    // round, so it neither fills its meter nor walks off: the same work every tick.
    void Tick()
    {
        for (TilemapActor* rEnemy : mEnemies) {
            rEnemy->SetSpotMeter(0);
            rEnemy->SetEnemyState(TilemapActor::cxStateLookAround);
            rEnemy->SetStateTimer(0);
        }
        Global::Shared()->gLogicTicks++;
        mEntities->Update();
    }
    int Spotting() const
    {
        int tCount = 0;
        for (const TilemapActor* rEnemy : mEnemies) tCount += rEnemy->GetSpotMeter() > 0 ? 1 : 0;
        return tCount;
    }

private:
    // First, so that it is made before anything changes and goes last.
    BenchStateScope mState;
    std::string mOldPath;
    EntityManager* mEntities = nullptr;
    MapManager* mMaps = nullptr;
    AdventureLevel* mLevel = nullptr;
    std::vector<TilemapActor*> mEnemies;
};

void BM_EnemyTickInSight(benchmark::State& rState)
{
    Field tField(0);
    for (auto _ : rState) tField.Tick();
    rState.counters["spotting"] = static_cast<double>(tField.Spotting());
}
BENCHMARK(BM_EnemyTickInSight)->Unit(benchmark::kMicrosecond);

// The floor: the player on another collision depth, so no enemy looks further.
void BM_EnemyTickOtherDepth(benchmark::State& rState)
{
    Field tField(1);
    for (auto _ : rState) tField.Tick();
    rState.counters["spotting"] = static_cast<double>(tField.Spotting());
}
BENCHMARK(BM_EnemyTickOtherDepth)->Unit(benchmark::kMicrosecond);

} // namespace
