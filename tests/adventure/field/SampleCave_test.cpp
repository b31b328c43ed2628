// The sample cave as a player meets it, ticked through the game's own handlers: its
// golem walks a round of patrol posts, its wasp wanders about its nest, its layered
// piece plays on the deviceless mixer, and the upper stem swells once an enemy gives
// chase. No "Enemy Path" is set here, so touching the party opens no combat. Played from
// a new game down the meadow's steps, its old chest opens to the activate key from
// every side the party can stand against it, the party held against its north wall
// stands in front of the wall's face, and no member of the party, walking up to the
// campfire and away from it, stands on it or is drawn over its flames.
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/DoorPackage.h"
#include "adventure/field/ExitPackage.h"
#include "adventure/field/SavePointPackage.h"
#include "adventure/field/TilemapActor.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Global.h"
#include "FieldFigurePixels.h"
#include "platform/audio/AudioMixer.h"
#include "present/audio/AudioManager.h"
#include "present/audio/AudioPackage.h"
#include "menus/dialogue/WorldDialogue.h"
#include "support/SampleGameFixture.h"
#include "support/SampleMapFixture.h"
#include "support/StderrCapture.h"
#include "support/TroubleLines.h"
#include "support/ValueGuard.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

class SampleCave : public ktest::SampleMapTest
{
protected:
    void SetUp() override
    {
        SampleMapTest::SetUp();
        srand(1);
        mAudio = std::make_unique<AudioManager>(&mMixer);
        rGlobal->gAudioManager = mAudio.get();
    }
    void TearDown() override
    {
        SampleMapTest::TearDown();
        rGlobal->gAudioManager = nullptr;
        mAudio.reset();
    }

    bool Run(const char* pCode) { return mLua->LoadLuaString(pCode) && mLua->ExecuteLoadedFile(); }

    ktest::ValueGuard<AudioManager*> mAudioGuard{rGlobal->gAudioManager};
    ktest::ValueGuard<bool> mBlockAll{AudioManager::xBlockAllAudio, false};
    ktest::ValueGuard<bool> mBlockMusic{AudioManager::xBlockMusic, false};
    AudioMixer mMixer;
    std::unique_ptr<AudioManager> mAudio;
};

TEST_F(SampleCave, EnemiesPatrolAndWanderAndTheMusicRisesWhenOneGivesChase)
{
    {
        ktest::StderrCapture tCapture;
        // Start-up has loaded the pause menu's art, the cave's map among it, before any map is built.
        mLua->ExecuteLuaFile("Data/Scripts/AdventureMenu/LoadMenuArt.lua");
        mLua->ExecuteLuaFile("Data/Maps/Cave/Constructor.lua", 1, "N", 0.0);
        ASSERT_TRUE(Run("TA_Create('Mei') TA_SetProperty('Position', 4, 3) "
                                        "local iID = TA_GetProperty('ID') DL_PopActiveObject() "
                                        "AL_SetProperty('Player Actor ID', iID)"));
        const std::string tPrinted = tCapture.Stop();
        EXPECT_EQ(tPrinted.find("Error"), std::string::npos) << tPrinted;
        EXPECT_EQ(tPrinted.find("Failed"), std::string::npos) << tPrinted;
    }
    AdventureLevel* rCave = AdventureLevel::Fetch();
    ASSERT_NE(rCave, nullptr);
    TilemapActor* rMei = Actor("Mei");
    TilemapActor* rGolem = Actor("Cave Golem");
    TilemapActor* rWasp = Actor("Cave Wasp");
    ASSERT_TRUE(rMei && rGolem && rWasp);
    ASSERT_EQ(rCave->LocatePlayerActor(), rMei);
    EXPECT_TRUE(rGolem->IsEnemy("STD|Cave|Cave Golem")) << rGolem->GetUniqueEnemyName();
    EXPECT_EQ(rGolem->GetPatrolNodeCount(), 4);
    EXPECT_FALSE(rWasp->IsPatrolling());
    EXPECT_FLOAT_EQ(rWasp->GetLeashX(), 232.0f);
    EXPECT_FLOAT_EQ(rWasp->GetLeashY(), 104.0f);

    // The piece: both stems started, the pulse silent at rest.
    ASSERT_TRUE(AdventureLevel::IsLayeringMusic());
    EXPECT_STREQ(AdventureLevel::xLevelMusic, "Cave");
    EXPECT_TRUE(AdventureLevel::xIsCombatMaxIntensity);
    AudioPackage* rDrone = mAudio->GetMusicPack("CaveDrone");
    AudioPackage* rPulse = mAudio->GetMusicPack("CavePulse");
    ASSERT_TRUE(rDrone && rPulse);
    EXPECT_FLOAT_EQ(rDrone->GetVolume(), 0.8f);
    EXPECT_FLOAT_EQ(rPulse->GetVolume(), 0.0f);

    // The party waits in the entrance chamber, out of sight: the golem walks its round
    // east along the top of the hall and the wasp keeps near its nest.
    float tGolemFarthestX = rGolem->GetWorldX();
    float tWaspFarthest = 0.0f;
    bool tWaspMoved = false;
    const float tWaspX = rWasp->GetWorldX();
    const float tWaspY = rWasp->GetWorldY();
    for (int i = 0; i < 900 && (i < 250 || rGolem->GetPatrolIndex() < 2); i++) {
        Ticks(1);
        tGolemFarthestX = std::max(tGolemFarthestX, rGolem->GetWorldX());
        tWaspFarthest = std::max(tWaspFarthest, std::hypot(rWasp->GetWorldX() - 232.0f, rWasp->GetWorldY() - 104.0f));
        tWaspMoved = tWaspMoved || rWasp->GetWorldX() != tWaspX || rWasp->GetWorldY() != tWaspY;
    }
    EXPECT_GE(rGolem->GetPatrolIndex(), 2) << "the golem reached its second post";
    EXPECT_GE(tGolemFarthestX, 270.0f);
    EXPECT_TRUE(tWaspMoved);
    EXPECT_LE(tWaspFarthest, 42.0f);
    EXPECT_NE(rGolem->GetEnemyState(), TilemapActor::cxStateChasing);
    EXPECT_NE(rWasp->GetEnemyState(), TilemapActor::cxStateChasing);
    EXPECT_GT(AdventureLevel::xCurrentIntensity, 29.0f);
    EXPECT_LE(AdventureLevel::xCurrentIntensity, 30.0f);
    EXPECT_FLOAT_EQ(rPulse->GetVolume(), 0.0f);
    EXPECT_FLOAT_EQ(rDrone->GetVolume(), 0.8f);

    // Into the hall beside the nest: an enemy spots the leader and gives chase, and the
    // pulse comes in as the intensity climbs toward 100.
    rMei->SetPositionByPixel(232.0f, 124.0f);
    bool tChased = false;
    for (int i = 0; i < 3000 && !tChased; i++) {
        Ticks(1);
        tChased = rWasp->GetEnemyState() == TilemapActor::cxStateChasing ||
                  rGolem->GetEnemyState() == TilemapActor::cxStateChasing;
    }
    ASSERT_TRUE(tChased);
    Ticks(60);
    EXPECT_GT(AdventureLevel::xCurrentIntensity, 35.0f);
    EXPECT_GT(rPulse->GetVolume(), 0.05f);
    AdventureCombatUI* rCombat = AdventureCombatUI::Fetch();
    EXPECT_FALSE(rCombat && rCombat->IsVisible()) << "no enemy folder is set, so touching opens no combat";
}

// The cave's campfire stands clear of the ways through: from the gap the party comes down
// by, every tile of the way back up, the tile before the door, every side of the old
// chest, the tile the warp puts the party on beside the fire and the guarded hall beyond
// the rock wall are reached over open floor, round the fire and the chest.
TEST_F(SampleCave, TheCampfireLeavesEveryWayInAndOutTheChestAndTheHallOpen)
{
    {
        ktest::StderrCapture tCapture;
        mLua->ExecuteLuaFile("Data/Scripts/AdventureMenu/LoadMenuArt.lua");
        mLua->ExecuteLuaFile("Data/Maps/Cave/Constructor.lua", 1, "N", 0.0);
        tCapture.Stop();
    }
    AdventureLevel* rCave = AdventureLevel::Fetch();
    ASSERT_NE(rCave, nullptr);
    ASSERT_EQ(rCave->GetSavePointList()->GetListSize(), 1);
    const auto* rFire = static_cast<const SavePointPackage*>(rCave->GetSavePointList()->GetElementBySlot(0));
    const auto* rChest = static_cast<const DoorPackage*>(rCave->GetChestList()->GetElementByName("Old Chest"));
    const auto* rWayUp = static_cast<const ExitPackage*>(rCave->GetExitList()->GetElementByName("FromMeadow"));
    const auto* rDoor = static_cast<const DoorPackage*>(rCave->GetDoorList()->GetElementByName("DoorArrival"));
    ASSERT_TRUE(rFire && rChest && rWayUp && rDoor);

    // Open tiles: no wall at the tile's middle, neither the fire nor the chest on it.
    const auto Open = [&](int pX, int pY) {
        if (pX < 0 || pY < 0 || pX >= 20 || pY >= 12) return false;
        if (rCave->IsWallAt(pX * 16.0f + 8.0f, pY * 16.0f + 8.0f, 0)) return false;
        if (pX == rFire->mX / 16 && pY == rFire->mY / 16) return false;
        return !(pX == rChest->mX / 16 && pY == rChest->mY / 16);
    };
    const int tStartX = (rWayUp->mX + rWayUp->mW / 2) / 16, tStartY = 1;
    ASSERT_TRUE(Open(tStartX, tStartY));
    std::set<std::pair<int, int>> tReached{ { tStartX, tStartY } };
    std::vector<std::pair<int, int>> tQueue{ { tStartX, tStartY } };
    while (!tQueue.empty()) {
        const std::pair<int, int> tAt = tQueue.back();
        tQueue.pop_back();
        for (const std::pair<int, int>& rStep : { std::make_pair(1, 0), std::make_pair(-1, 0), std::make_pair(0, 1), std::make_pair(0, -1) }) {
            const std::pair<int, int> tNext{ tAt.first + rStep.first, tAt.second + rStep.second };
            if (Open(tNext.first, tNext.second) && tReached.insert(tNext).second) tQueue.push_back(tNext);
        }
    }
    const auto Reached = [&](int pX, int pY) { return tReached.count({ pX, pY }) > 0; };
    // The exit reaches beyond the gap's walls: every open tile of the top row under it
    // is a tile of the way up, three of them.
    int tWayUpTiles = 0;
    for (int x = rWayUp->mX / 16; x < (rWayUp->mX + rWayUp->mW) / 16; x++) {
        if (rCave->IsWallAt(x * 16.0f + 8.0f, 8.0f, 0)) continue;
        tWayUpTiles++;
        EXPECT_TRUE(Reached(x, 0)) << "the way up at tile " << x;
    }
    EXPECT_EQ(tWayUpTiles, 3);
    EXPECT_TRUE(Reached(rDoor->mX / 16, rDoor->mY / 16 - 1)) << "the tile before the door";
    const int tChestX = rChest->mX / 16, tChestY = rChest->mY / 16;
    EXPECT_TRUE(Reached(tChestX - 1, tChestY) && Reached(tChestX + 1, tChestY) && Reached(tChestX, tChestY - 1) &&
                Reached(tChestX, tChestY + 1))
        << "a side of the chest";
    EXPECT_TRUE(Reached(rFire->mX / 16 + 1, rFire->mY / 16)) << "the tile east of the fire";
    EXPECT_TRUE(Reached(14, 5)) << "the guarded hall";
}

using SampleCavePlay = ktest::SampleGameTest;

// The colours of a wall's face in the field's tileset.
const int cxFaceBrick[] = { 96, 90, 98 };
const int cxFaceMortar[] = { 55, 50, 58 };
const int cxFaceFoot[] = { 40, 36, 42 };

// Held against the old chest from below (straight under it and under either corner), from
// the west, from the east in the rock wall's gap and from above, the leader faces it and
// the activate key opens it: its message shows. Each time the chest is shut again for
// the next side.
TEST_F(SampleCavePlay, TheOldChestOpensFromEverySideThePartyStandsAgainstIt)
{
    mCapture.emplace();
    ASSERT_TRUE(BootToNewGame());
    ASSERT_TRUE(WalkTowards(150.0f, 56.0f)) << Where();
    ASSERT_TRUE(WalkOffTheMap(SDL_SCANCODE_DOWN)) << Where();
    ASSERT_STREQ(Level()->GetName(), "Cave");
    auto* rChest = static_cast<DoorPackage*>(Level()->GetChestList()->GetElementByName("Old Chest"));
    ASSERT_NE(rChest, nullptr);
    WorldDialogue* rBox = WorldDialogue::Fetch();
    struct Side {
        const char* mName;
        std::vector<std::pair<float, float>> mRoute;
        SDL_Scancode mKey;
    };
    const Side tSides[] = {
        { "below", { { 100.0f, 120.0f }, { 132.0f, 120.0f } }, SDL_SCANCODE_UP },
        { "below its west corner", { { 100.0f, 120.0f }, { 122.0f, 120.0f } }, SDL_SCANCODE_UP },
        { "below its east corner", { { 100.0f, 120.0f }, { 141.0f, 120.0f } }, SDL_SCANCODE_UP },
        { "the west", { { 100.0f, 84.0f } }, SDL_SCANCODE_RIGHT },
        { "the east", { { 100.0f, 120.0f }, { 150.0f, 120.0f }, { 150.0f, 84.0f } }, SDL_SCANCODE_LEFT },
        { "above", { { 100.0f, 50.0f }, { 132.0f, 50.0f } }, SDL_SCANCODE_DOWN },
    };
    for (const Side& rSide : tSides) {
        SCOPED_TRACE(std::string("against the chest from ") + rSide.mName);
        for (const auto& rStep : rSide.mRoute) ASSERT_TRUE(WalkTowards(rStep.first, rStep.second)) << Where();
        SetKeys({ rSide.mKey });
        Tick(60);
        SetKeys({});
        Tick(20);
        ASSERT_FALSE(rChest->mIsOpened);
        Tap(SDL_SCANCODE_Z);
        EXPECT_TRUE(rChest->mIsOpened) << "the chest stayed shut with the leader at " << Where();
        EXPECT_TRUE(rBox->IsVisible()) << "no message with the leader at " << Where();
        for (int i = 0; i < 5 && rBox->IsVisible(); i++) {
            Tap(SDL_SCANCODE_Z);
            Tick(20);
        }
        ASSERT_FALSE(rBox->IsVisible());
        rChest->mIsOpened = false;
        for (auto it = rSide.mRoute.rbegin(); it != rSide.mRoute.rend(); ++it) WalkTowards(it->first, it->second);
        ASSERT_FALSE(InCombat());
    }
    const std::string tPrinted = mCapture->Stop();
    mCapture.reset();
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted)), "");
}

// Held against the cave's north wall, in the entrance chamber and in the hall beyond the
// rock wall, the party stops half a cell below the wall, and behind each figure's upper
// body the wall shows its brick face: the figures stand in front of the wall, not sunk
// into a flat stretch of rock.
TEST_F(SampleCavePlay, ThePartyHeldAgainstTheNorthWallStandsInFrontOfItsFace)
{
    mCapture.emplace();
    ASSERT_TRUE(BootToNewGame());
    ASSERT_TRUE(WalkTowards(150.0f, 56.0f)) << Where();
    ASSERT_TRUE(WalkOffTheMap(SDL_SCANCODE_DOWN)) << Where();
    ASSERT_STREQ(Level()->GetName(), "Cave");
    struct Stretch {
        const char* mName;
        std::vector<std::pair<float, float>> mRoute;
    };
    // In this order each route begins where the last case ended; the last step walks
    // west along the wall, so that the follower comes up against it too.
    const Stretch tStretches[] = {
        { "the entrance chamber", { { 120.0f, 48.0f }, { 128.0f, 40.0f } } },
        { "the hall", { { 128.0f, 72.0f }, { 200.0f, 72.0f }, { 240.0f, 40.0f } } },
    };
    for (const Stretch& rStretch : tStretches) {
        SCOPED_TRACE(std::string("against the north wall of ") + rStretch.mName);
        for (const auto& rStep : rStretch.mRoute) ASSERT_TRUE(WalkTowards(rStep.first, rStep.second)) << Where();
        SetKeys({ SDL_SCANCODE_UP });
        Tick(40);
        SetKeys({ SDL_SCANCODE_UP, SDL_SCANCODE_LEFT });
        Tick(16);
        SetKeys({});
        Tick(30);
        EXPECT_FLOAT_EQ(Leader()->GetWorldY(), 24.0f) << Where();

        AdventureLevel* rLevel = Level();
        rLevel->DeactivateLighting();
        for (const char* rName : { "Zev", "Radavidovi" }) {
            SCOPED_TRACE(rName);
            TilemapActor* rFigure = Actor(rName);
            ASSERT_NE(rFigure, nullptr);
            const ktest::WorldRect tRect = { rFigure->GetWorldX() - 8.0f, 0.0f, 24.0f, rFigure->GetWorldY() + 16.0f };
            const std::vector<uint8_t> tAll = ktest::DrawnWorld(rLevel, tRect);
            const std::vector<uint8_t> tBehind = ktest::DrawnWorldWithout(rLevel, tRect, { rFigure });
            const std::vector<bool> tBody = ktest::Differing(tAll, tBehind);
            ASSERT_GT(ktest::CountSet(tBody), 100) << "no figure drawn at " << rFigure->GetWorldX() << ", " << rFigure->GetWorldY();
            // The pixels the figure covers that show the wall's face behind it: its bricks,
            // their mortar and the dark line along its foot.
            int tOverFace = 0;
            for (size_t p = 0; p < tBody.size(); p++) {
                if (!tBody[p]) continue;
                const int tR = tBehind[p * 3], tG = tBehind[p * 3 + 1], tB = tBehind[p * 3 + 2];
                for (const int* rInk : { cxFaceBrick, cxFaceMortar, cxFaceFoot }) {
                    if (std::abs(tR - rInk[0]) + std::abs(tG - rInk[1]) + std::abs(tB - rInk[2]) <= 6) tOverFace++;
                }
            }
            EXPECT_GT(tOverFace, 0.2 * ktest::CountSet(tBody)) << rName << " at " << rFigure->GetWorldX() << ", " << rFigure->GetWorldY()
                                                                << " stands before no wall face";
        }
        rLevel->ActivateLighting();
    }
    const std::string tPrinted = mCapture->Stop();
    mCapture.reset();
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted)), "");
}

// The party walks up against the cave's campfire along its row from the east and from the
// west and up its column from below, is held there a second, then walks straight away
// from it; and it walks the passage above the fire both ways. Leader and follower alike, nobody's body ever meets the fire's tile, and nobody
// standing level with the fire or above it is drawn over its flames: only a figure that
// stands below the fire may hide part of them.
TEST_F(SampleCavePlay, NoPartyMemberStandsOnTheCampfireOrIsDrawnOverItsFlames)
{
    mCapture.emplace();
    ASSERT_TRUE(BootToNewGame());
    ASSERT_TRUE(WalkTowards(150.0f, 56.0f)) << Where();
    ASSERT_TRUE(WalkOffTheMap(SDL_SCANCODE_DOWN)) << Where();
    ASSERT_STREQ(Level()->GetName(), "Cave");
    AdventureLevel* rCave = Level();
    auto* rFire = static_cast<SavePointPackage*>(rCave->GetSavePointList()->GetElementBySlot(0));
    TilemapActor* rZev = Actor("Zev");
    TilemapActor* rRadavidovi = Actor("Radavidovi");
    ASSERT_TRUE(rFire && rZev && rRadavidovi);
    const float tFireX = static_cast<float>(rFire->mX);
    const float tFireY = static_cast<float>(rFire->mY);
    const ktest::WorldRect tFireRect{ tFireX, tFireY, 16.0f, 16.0f };

    // The fire's flames: the pixels of its tile that change when its images are taken away,
    // with the party out of the picture.
    rCave->DeactivateLighting();
    std::vector<uint8_t> tNoFire;
    {
        ktest::ValueGuard<BirchBitmap*> tUnlit(rFire->rUnlitImage, nullptr);
        ktest::ValueGuard<BirchBitmap*> tLitA(rFire->rLitImageA, nullptr);
        ktest::ValueGuard<BirchBitmap*> tLitB(rFire->rLitImageB, nullptr);
        tNoFire = ktest::DrawnWorldWithout(rCave, tFireRect, { rZev, rRadavidovi });
    }
    const std::vector<bool> tFlames = ktest::Differing(ktest::DrawnWorldWithout(rCave, tFireRect, { rZev, rRadavidovi }), tNoFire);
    rCave->ActivateLighting();
    ASSERT_GT(ktest::CountSet(tFlames), 50) << "no flames drawn";

    std::vector<std::string> tFaults;
    const auto CheckEveryone = [&]() {
        for (TilemapActor* rMember : { rZev, rRadavidovi }) {
            const float tX = rMember->GetWorldX();
            const float tY = rMember->GetWorldY();
            const std::string tAt = std::string(rMember->GetName()) + " at " + std::to_string(tX) + ", " + std::to_string(tY);
            const float tFar = static_cast<float>(TilemapActor::cxBoxSize - 1);
            if (tX + tFar >= tFireX && tX < tFireX + 16.0f && tY + tFar >= tFireY && tY < tFireY + 16.0f) {
                if (tFaults.size() < 12) tFaults.push_back(tAt + " stands on the fire");
            }
            // Below the fire a figure stands in front of it; elsewhere near it, it must
            // leave every flame as the fire draws it.
            if (tY >= tFireY + 16.0f || std::fabs(tX - tFireX) > 24.0f || std::fabs(tY - tFireY) > 32.0f) continue;
            rCave->DeactivateLighting();
            const std::vector<bool> tCovered = ktest::Differing(ktest::DrawnWorld(rCave, tFireRect),
                                                                ktest::DrawnWorldWithout(rCave, tFireRect, { rMember }));
            rCave->ActivateLighting();
            int tOverFlames = 0;
            for (size_t p = 0; p < tCovered.size() && p < tFlames.size(); p++) tOverFlames += tCovered[p] && tFlames[p] ? 1 : 0;
            if (tOverFlames > 0 && tFaults.size() < 12) tFaults.push_back(tAt + " is drawn over " + std::to_string(tOverFlames) + " pixels of the flames");
        }
    };
    const auto Hold = [&](SDL_Scancode pKey, int pTicks) {
        SetKeys({ pKey });
        for (int i = 0; i < pTicks; i++) {
            Tick();
            CheckEveryone();
        }
        SetKeys({});
    };

    struct Side {
        const char* mName;
        std::vector<std::pair<float, float>> mRoute; // to open ground beside the fire, round it
        SDL_Scancode mFirst;                         // held 80 ticks: up against it or past it
        SDL_Scancode mThen;                          // held 40 ticks: straight back
    };
    const Side tSides[] = {
        { "along its row from the east", { { 70.0f, 40.0f } }, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT },
        { "along its row from the west", { { 70.0f, 64.0f }, { 14.0f, 64.0f }, { 14.0f, 40.0f } }, SDL_SCANCODE_RIGHT, SDL_SCANCODE_LEFT },
        { "up its column from below", { { 14.0f, 64.0f }, { 36.0f, 72.0f } }, SDL_SCANCODE_UP, SDL_SCANCODE_DOWN },
        { "along the passage above it", { { 14.0f, 64.0f }, { 16.0f, 24.0f } }, SDL_SCANCODE_RIGHT, SDL_SCANCODE_LEFT },
    };
    for (const Side& rSide : tSides) {
        SCOPED_TRACE(rSide.mName);
        for (const auto& rStep : rSide.mRoute) ASSERT_TRUE(WalkTowards(rStep.first, rStep.second)) << Where();
        tFaults.clear();
        Hold(rSide.mFirst, 80);
        Hold(rSide.mThen, 40);
        Tick(10);
        EXPECT_EQ(ktest::Joined(tFaults), "");
        ASSERT_FALSE(InCombat());
    }
    const std::string tPrinted = mCapture->Stop();
    mCapture.reset();
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPrinted)), "");
}

} // namespace
