// One field tick on a 64 x 64 map: a leader walking with three followers on its trail
// and 200 characters walking back and forth by HandleMoveTo, each blocking the others,
// against the same tick with everyone standing (the floor, measured in the same run).
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"
#include "core/base/Global.h"
#include "support/BenchContext.h"
#include "world/entities/EntityManager.h"
#include "world/maps/MapManager.h"
#include "world/tilemaps/CollisionPack.h"
#include "world/tilemaps/TileLayer.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int cxSide = 64;
constexpr int cxWalkers = 200;

// Grass inside a wall round the map's edge.
class OpenField : public AdventureLevel
{
public:
    OpenField()
    {
        mMapWidth = cxSide;
        mMapHeight = cxSide;
        mCollisionDepthsTotal = 1;
        mCollisionPacks = static_cast<CollisionPack*>(malloc(sizeof(CollisionPack)));
        mCollisionPacks[0].Initialize();
        mCollisionPacks[0].mWidth = cxSide;
        mCollisionPacks[0].mHeight = cxSide;
        mCollisionPacks[0].mClipGrid = static_cast<uint8_t**>(malloc(sizeof(uint8_t*) * cxSide));
        for (int x = 0; x < cxSide; x++) {
            mCollisionPacks[0].mClipGrid[x] = static_cast<uint8_t*>(malloc(cxSide));
            for (int y = 0; y < cxSide; y++) {
                mCollisionPacks[0].mClipGrid[x][y] = (x == 0 || y == 0 || x == cxSide - 1 || y == cxSide - 1) ? 1 : 0;
            }
        }
    }
};

// The world of one benchmark: managers installed in the global record, the field as
// the active level, the party and the walkers registered; all put back afterwards.
class Field
{
public:
    Field()
    {
        Global* rGlobal = Global::Shared();
        TileLayer::cxSizePerTile = 16.0f;
        mEntities = new EntityManager();
        rGlobal->gEntityManager = mEntities;
        mMaps = new MapManager();
        rGlobal->gMapManager = mMaps;
        mLevel = new OpenField();
        mMaps->ReceiveLevel(mLevel);

        for (int i = 0; i < 4; i++) {
            const std::string tName = "Party" + std::to_string(i);
            auto* tActor = new TilemapActor();
            mEntities->RegisterPointer(tName.c_str(), tActor, RootObject::DeleteThis);
            if (i == 0) mLevel->SetControlEntityID(static_cast<unsigned int>(tActor->GetID()));
            else mLevel->AddFollowEntityID(static_cast<unsigned int>(tActor->GetID()));
            if (i == 0) mLeader = tActor;
        }
        mLevel->RepositionParty(nullptr, 40.0f, 24.0f);

        // Walkers in rows of 20, three tiles apart, each pacing two tiles east and back.
        for (int i = 0; i < cxWalkers; i++) {
            const std::string tName = "Walker" + std::to_string(i);
            auto* tActor = new TilemapActor();
            mEntities->RegisterPointer(tName.c_str(), tActor, RootObject::DeleteThis);
            const int tX = 2 + (i % 20) * 3;
            const int tY = 4 + (i / 20) * 5;
            tActor->SetPosition(static_cast<float>(tX), static_cast<float>(tY));
            tActor->SetCollisionFlag(true);
            mWalkers.push_back({tActor, static_cast<int>(tActor->GetWorldX()), static_cast<int>(tActor->GetWorldY()), false});
        }
    }
    // The managers go while still installed; the scope then puts the record back.
    ~Field()
    {
        delete mMaps;
        delete mEntities;
    }
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    // One tick: the leader's step and the party behind it, the walkers' moves, then
    // every actor's own update as the entity manager runs it.
    void Tick(bool pMoving)
    {
        Global::Shared()->gLogicTicks++;
        if (pMoving) {
            // The leader paces along the top row, turning at the walls.
            if (mLeader->GetWorldX() > 900.0f) mLeaderEast = false;
            if (mLeader->GetWorldX() < 40.0f) mLeaderEast = true;
            mLeader->EmulateMovement(!mLeaderEast, false, mLeaderEast, false);
            mLevel->MovePartyMembers();
            for (Walker& rWalker : mWalkers) {
                const int tX = rWalker.mHomeX + (rWalker.mOut ? 32 : 0);
                if (rWalker.rActor->HandleMoveTo(tX, rWalker.mHomeY, -1.0f)) rWalker.mOut = !rWalker.mOut;
            }
        } else {
            mLeader->EmulateMovement(false, false, false, false);
            for (int tSlot = 0; TilemapActor* rFollower = mLevel->LocateFollowingActor(tSlot); tSlot++) rFollower->StopMoving();
        }
        mEntities->Update();
    }

private:
    struct Walker
    {
        TilemapActor* rActor;
        int mHomeX;
        int mHomeY;
        bool mOut;
    };
    // First, so that it is made before anything changes and goes last.
    BenchStateScope mState;
    EntityManager* mEntities = nullptr;
    MapManager* mMaps = nullptr;
    AdventureLevel* mLevel = nullptr;
    TilemapActor* mLeader = nullptr;
    bool mLeaderEast = true;
    std::vector<Walker> mWalkers;
};

void BM_FieldTickWalking(benchmark::State& rState)
{
    Field tField;
    for (auto _ : rState) tField.Tick(true);
}
BENCHMARK(BM_FieldTickWalking)->Unit(benchmark::kMicrosecond);

// The floor: the same tick with everyone standing.
void BM_FieldTickStanding(benchmark::State& rState)
{
    Field tField;
    for (auto _ : rState) tField.Tick(false);
}
BENCHMARK(BM_FieldTickStanding)->Unit(benchmark::kMicrosecond);

} // namespace
