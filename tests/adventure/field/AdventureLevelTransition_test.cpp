// Map transitions between map folders made in the test: the fade timeline tick by
// tick, the party carried across and placed, the special destinations and texts,
// missing folders, generated floors and the level save block.
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/ExaminePackage.h"
#include "adventure/field/ExitPackage.h"
#include "core/base/BirchAutoBuffer.h"
#include "core/base/MemoryManager.h"
#include "core/files/VirtualFile.h"
#include "minigames/generator/AdventureLevelGenerator.h"

#include "AdventureLevelFixture.h"
#include "FieldFixture.h"
#include "minigames/generator/GeneratorFixture.h"

#include <climits>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class MapTransitionTest : public ktest::FieldTest
{
public:
    void SetUp() override
    {
        ktest::FieldTest::SetUp();
        AdventureLevel::HookToLuaState(L());
        AdventureLevelGenerator::HookToLuaState(L());
        // Map folders and the generator lie below the adventure path; the generated
        // floor's constructor below the root path. Both name the same folder here.
        mRoot = mWorkDir.File("Adv");
        ASSERT_TRUE(Run("VM_SetVar('Root/Paths/System/Startup/sAdventurePath', 'S', '" + mRoot + "')"));
        ResetString(AdventureLevel::xRootPath, mRoot.c_str());
        // Adds the arrival exit and a sign to whatever level the constructor made.
        lua_register(L(), "gxFurnish", [](lua_State*) {
            AdventureLevel* rLevel = AdventureLevel::Fetch();
            if (!rLevel) return 0;
            auto* nExit = static_cast<ExitPackage*>(malloc(sizeof(ExitPackage)));
            nExit->Initialize();
            nExit->mX = 96;
            nExit->mY = 160;
            nExit->mW = 64;
            nExit->mH = 16;
            nExit->mDepth = 1;
            rLevel->GetExitList()->AddElementAsTail("FromGrove", nExit);
            rLevel->AddExaminable(64, 64, 32, 32, false, "Sign");
            return 0;
        });
        const std::string tCave = "gxRuns = (gxRuns or '') .. '|Cave' .. LM_GetScriptArgument(0, 'N')\n"
                                  "if LM_GetScriptArgument(0, 'N') == 0 then AL_Create() AL_SetProperty('Name', 'Cave') gxFurnish() end\n";
        MapFolder("Cave", tCave);
        MapFolder("Empty", "gxRuns = (gxRuns or '') .. '|Empty' .. LM_GetScriptArgument(0, 'N')\n");
        Write("Maps/OnlyScript/Constructor.lua", "");

        mOld = new AdventureLevel();
        mOld->SetName("Grove");
        mMaps->ReceiveLevel(mOld);
        mLeader = MakeActor("Mei", 40.0f, 40.0f);
        mFollower = MakeActor("Zev", 30.0f, 40.0f);
        MakeActor("Bystander", 0.0f, 0.0f);
        mOld->SetControlEntityID(mLeader->GetID());
        mOld->AddFollowEntityID(mFollower->GetID());
    }
    void Write(const std::string& pRelative, const std::string& pText)
    {
        const std::string tPath = mRoot + "/" + pRelative;
        for (size_t i = 1; i < tPath.size(); i++) {
            if (tPath[i] == '/') mkdir(tPath.substr(0, i).c_str(), 0755);
        }
        FILE* tFile = fopen(tPath.c_str(), "w");
        fputs(pText.c_str(), tFile);
        fclose(tFile);
    }
    void MapFolder(const std::string& pName, const std::string& pConstructor)
    {
        Write("Maps/" + pName + "/Constructor.lua", pConstructor);
        Write("Maps/" + pName + "/MapData.blf", "");
    }
    // Calls HandleTransition until the change is made or refused; the number of calls.
    int Drive(AdventureLevel* pLevel)
    {
        for (int i = 1; i <= 30; i++) {
            if (!pLevel->HandleTransition()) return -i;
            if (mMaps->GetActiveLevel() != pLevel) return i;
        }
        return 0;
    }
    AdventureLevel* Active() { return AdventureLevel::Fetch(); }

    ktest::LevelStaticsGuard mStatics;
    // Generated floors reseed the shared noise and refill the generator's statics.
    ktest::GeneratorScope mGeneratorScope;
    std::string mRoot;
    AdventureLevel* mOld = nullptr;
    TilemapActor* mLeader = nullptr;
    TilemapActor* mFollower = nullptr;
};

TEST_F(MapTransitionTest, AnExitChangesTheMapOnTheNineteenthTick)
{
    auto* nExit = static_cast<ExitPackage*>(malloc(sizeof(ExitPackage)));
    nExit->Initialize();
    nExit->mX = 32;
    nExit->mY = 32;
    nExit->mW = 64;
    nExit->mH = 32;
    strcpy(nExit->mMapDestination, "Cave");
    strcpy(nExit->mExitDestination, "FromGrove");
    mOld->GetExitList()->AddElementAsTail("ToCave", nExit);
    // The arrival fade runs out first, the leader away from the exit.
    mLeader->SetPositionByPixel(40.0f, 120.0f);
    for (int i = 0; i < 25; i++) mOld->Update();
    ASSERT_FALSE(mOld->IsLevelTransitioning());

    mLeader->SetPositionByPixel(40.0f, 40.0f);
    mLeader->SetFacing(4);
    mOld->Update();                                       // tick 1: the exit fires
    ASSERT_TRUE(mOld->IsLeaving());
    EXPECT_FLOAT_EQ(mOld->GetArrivalFraction(), 0.125f);
    mOld->Update();                                       // tick 2: skipped by the fade rules
    EXPECT_EQ(mOld->GetFadeOutCountdown(), -1);
    mOld->Update();                                       // tick 3
    EXPECT_EQ(mOld->GetFadeOutCountdown(), 15);
    for (int i = 4; i <= 18; i++) mOld->Update();
    EXPECT_EQ(mOld->GetFadeOutCountdown(), 0);
    EXPECT_EQ(Active(), mOld);
    mOld->Update();                                       // tick 19
    AdventureLevel* rNew = Active();
    ASSERT_NE(rNew, nullptr);
    ASSERT_NE(rNew, mOld);
    EXPECT_STREQ(rNew->GetName(), "Cave");
    EXPECT_EQ(GlobalText("gxRuns"), "|Cave0|Cave1");
    EXPECT_TRUE(rNew->IsArriving());

    // The party came along; everyone else is gone; the old level waits in the queue.
    EXPECT_EQ(mEntities->GetEntity("Mei"), mLeader);
    EXPECT_EQ(mEntities->GetEntity("Zev"), mFollower);
    EXPECT_EQ(mEntities->GetEntity("Bystander"), nullptr);
    EXPECT_EQ(rNew->LocatePlayerActor(), mLeader);
    EXPECT_EQ(rNew->LocateFollowingActor(0), mFollower);
    EXPECT_EQ(MemoryManager::GetGarbageObjectsTotal(), 1);
    // Left a quarter in through a wide exit facing south: below the arrival exit.
    EXPECT_FLOAT_EQ(mLeader->GetWorldX(), 100.0f);
    EXPECT_FLOAT_EQ(mLeader->GetWorldY(), 184.0f);
    EXPECT_EQ(mLeader->GetCollisionDepth(), 1);
    EXPECT_FLOAT_EQ(mFollower->GetWorldX(), mLeader->GetWorldX());
    EXPECT_FLOAT_EQ(rNew->GetTrailX(80), mLeader->GetWorldX());
    EXPECT_EQ(rNew->GetTrailFacing(40), 4);
}

TEST_F(MapTransitionTest, DestinationsTextsAndFailures)
{
    struct Case
    {
        const char* mWhat;
        const char* mDestination;
        const char* mPostExec;
        bool mChanges;
        const char* mLevelName;
        float mX, mY;
        int mDepth, mFacing;
    };
    const Case cCases[] = {
        {"missing folder", "Nowhere", nullptr, false, nullptr, 0, 0, 0, 0},
        {"archive missing", "OnlyScript", nullptr, false, nullptr, 0, 0, 0, 0},
        {"leaves Maps", "../Adv/Maps/Cave", nullptr, false, nullptr, 0, 0, 0, 0},
        {"absolute", "/tmp", nullptr, false, nullptr, 0, 0, 0, 0},
        {"remapped", "OldCave", nullptr, true, "Cave", 100.0f, 184.0f, 1, 4},
        {"last save", "lastsave", nullptr, true, "Cave", 4.0f, 8.0f, 0, 4},
        {"forced position", "Cave", "FORCEPOS:10x12x1", true, "Cave", 164.0f, 200.0f, 1, 4},
        // Fields past what they set are held at the end of the range; text that is no number reads 0.
        {"forced depth past the int range", "Cave", "FORCEPOS:10x12x1e30", true, "Cave", 164.0f, 200.0f, INT_MAX, 4},
        {"forced depth below the int range", "Cave", "FORCEPOS:10x12x-1e30", true, "Cave", 164.0f, 200.0f, -INT_MAX, 4},
        {"forced depth not a number", "Cave", "FORCEPOS:10x12xnan", true, "Cave", 164.0f, 200.0f, 0, 4},
        {"forced tile past a float", "Cave", "FORCEPOS:1e300x12x0", true, "Cave", 1.0e9f, 200.0f, 0, 4},
        {"entry west", "Cave", "ENTPOS:Sign:W", true, "Cave", 52.0f, 72.0f, 0, 6},
        {"entry, no letter", "Cave", "ENTPOS:Sign", true, "Cave", 68.0f, 104.0f, 0, 4},
        {"entry, unknown area", "Cave", "ENTPOS:Nothing:N", true, "Cave", 4.0f, -8.0f, 0, 0},
    };
    char* tChecks[] = {InitializeString("Unused"), InitializeString("oldcave")};
    char* tResults[] = {InitializeString("Nowhere"), InitializeString("Cave")};
    ktest::ValueGuard<int> tTotal(AdventureLevel::xRemappingsTotal, 2);
    ktest::ValueGuard<char**> tCheckGuard(AdventureLevel::xRemappingsCheck, tChecks);
    ktest::ValueGuard<char**> tResultGuard(AdventureLevel::xRemappingsResult, tResults);
    ResetString(AdventureLevel::xLastSavePoint, "Cave");
    for (const Case& rCase : cCases) {
        SCOPED_TRACE(rCase.mWhat);
        AdventureLevel* rLevel = Active();
        ASSERT_NE(rLevel, nullptr);
        mLeader->SetFacing(4);
        // North-east, which no arrival gives: the follower must take the leader's facing.
        mFollower->SetFacing(1);
        rLevel->SetTransitionPosition(4, 0.25f);
        rLevel->SetTransitionDestination(rCase.mDestination, "FromGrove");
        rLevel->SetTransitionPostExec(rCase.mPostExec);
        ktest::StderrCapture tCapture;
        const int tCalls = Drive(rLevel);
        const std::string tPrinted = tCapture.Stop();
        if (!rCase.mChanges) {
            EXPECT_EQ(tCalls, -17);
            EXPECT_NE(tPrinted.find("Error finding map data"), std::string::npos) << tPrinted;
            EXPECT_EQ(Active(), rLevel);
            EXPECT_EQ(rLevel->GetTransitionDestination(), nullptr);
            EXPECT_FALSE(rLevel->IsLeaving());
            EXPECT_EQ(rLevel->GetFadeOutCountdown(), -1);
            continue;
        }
        EXPECT_EQ(tCalls, 17);
        ASSERT_NE(Active(), nullptr);
        EXPECT_STREQ(Active()->GetName(), rCase.mLevelName);
        EXPECT_FLOAT_EQ(mLeader->GetWorldX(), rCase.mX);
        EXPECT_FLOAT_EQ(mLeader->GetWorldY(), rCase.mY);
        EXPECT_EQ(mLeader->GetCollisionDepth(), rCase.mDepth);
        EXPECT_EQ(mLeader->GetFacing(), rCase.mFacing);
        EXPECT_FLOAT_EQ(mFollower->GetWorldX(), mLeader->GetWorldX());
        EXPECT_FLOAT_EQ(mFollower->GetWorldY(), mLeader->GetWorldY());
        EXPECT_EQ(mFollower->GetFacing(), rCase.mFacing);
        mGarbage.Flush();
    }
    for (int i = 0; i < 2; i++) {
        free(tChecks[i]);
        free(tResults[i]);
    }
}

TEST_F(MapTransitionTest, APartyMemberListedTwiceIsCarriedOnce)
{
    // Zev holds two follower slots, and the leader is listed among the followers too.
    mOld->AddFollowEntityID(mFollower->GetID());
    mOld->AddFollowEntityID(mLeader->GetID());
    mOld->SetTransitionDestination("Cave", "FromGrove");
    ASSERT_EQ(Drive(mOld), 17);
    AdventureLevel* rNew = Active();
    ASSERT_NE(rNew, mOld);
    ASSERT_NE(rNew, nullptr);

    auto tEntries = [this](const TilemapActor* pActor) {
        int tCount = 0;
        for (BirchLinkedListEntry* rEntry = mEntities->GetEntityList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            if (rEntry->rData == pActor) tCount++;
        }
        return tCount;
    };
    EXPECT_EQ(tEntries(mLeader), 1);
    EXPECT_EQ(tEntries(mFollower), 1);
    EXPECT_EQ(rNew->LocatePlayerActor(), mLeader);
    EXPECT_EQ(rNew->GetFollowersTotal(), 1);
    EXPECT_EQ(rNew->LocateFollowingActor(0), mFollower);
    // A second entry would have the registry delete its actor twice; take extras out
    // so that a failure above stays a failure and not a crash.
    while (tEntries(mLeader) > 1) mEntities->LiberatePointerP(mLeader);
    while (tEntries(mFollower) > 1) mEntities->LiberatePointerP(mFollower);

    mEntities->ClearAll();
    EXPECT_EQ(mEntities->GetEntity("Mei"), nullptr);
    EXPECT_EQ(mEntities->GetEntity("Zev"), nullptr);
}

TEST_F(MapTransitionTest, WithoutALeaderTheMapStillChanges)
{
    mOld->SetControlEntityID(0);
    mOld->SetTransitionDestination("Cave", "FromGrove");
    mOld->SetTransitionPostExec("FORCEPOS:1x1x0");
    ktest::StderrCapture tCapture;
    EXPECT_EQ(Drive(mOld), 17);
    tCapture.Stop();
    EXPECT_EQ(GlobalText("gxRuns"), "|Cave0|Cave1");
    EXPECT_STREQ(Active()->GetName(), "Cave");
    // The follower has no leader to stand beside, but it is not lost.
    EXPECT_EQ(mEntities->GetEntity("Zev"), mFollower);
}

TEST_F(MapTransitionTest, AConstructorThatMakesNoLevelKeepsTheParty)
{
    mOld->SetTransitionDestination("Empty", "FromGrove");
    ktest::StderrCapture tCapture;
    EXPECT_EQ(Drive(mOld), 17);
    const std::string tPrinted = tCapture.Stop();
    EXPECT_NE(tPrinted.find("Empty"), std::string::npos) << tPrinted;
    EXPECT_EQ(GlobalText("gxRuns"), "|Empty0");
    EXPECT_EQ(mMaps->GetActiveLevel(), nullptr);
    EXPECT_EQ(mEntities->GetEntity("Mei"), mLeader);
    EXPECT_EQ(mEntities->GetEntity("Zev"), mFollower);
    EXPECT_EQ(MemoryManager::GetGarbageObjectsTotal(), 1);
}

TEST_F(MapTransitionTest, GeneratedFloors)
{
    Write("System/901 Random Level Generator.lua", "AdlevGenerator_Create()\n");
    Write("Maps/VuruzidIvuro/RandomLevel/Constructor.lua", "gxRuns = (gxRuns or '') .. '|Random' .. LM_GetScriptArgument(0, 'N')\n");
    mOld->SetTransitionDestination("RandomLevel", "Whatever");
    EXPECT_EQ(Drive(mOld), 17);
    ASSERT_NE(Active(), nullptr);
    EXPECT_NE(Active(), mOld);
    EXPECT_EQ(GlobalText("gxRuns"), "|Random0|Random1");
    EXPECT_EQ(Active()->LocatePlayerActor(), mLeader);
    // No generated floor has the exit asked for: the party stands on the entrance.
    const ALGScriptData& rPlaced = AdventureLevelGenerator::xScriptData;
    EXPECT_GT(rPlaced.mEntranceX, 0);
    EXPECT_FLOAT_EQ(mLeader->GetWorldX(), 4.0f + 16.0f * rPlaced.mEntranceX);
    EXPECT_FLOAT_EQ(Active()->GetPlayerStartY(), static_cast<float>(rPlaced.mEntranceY));
    EXPECT_GT(Active()->GetMapWidth(), 0);
    mGarbage.Flush();

    // A generator script that makes no generator: the party stays registered.
    Write("System/901 Random Level Generator.lua", "AL_Create()\n");
    AdventureLevel* rLevel = Active();
    rLevel->SetTransitionDestination("RANDOMLEVEL", "Whatever");
    ktest::StderrCapture tCapture;
    Drive(rLevel);
    tCapture.Stop();
    EXPECT_EQ(mEntities->GetEntity("Mei"), mLeader);
}

// Map folders and the dungeon generator are looked for below the adventure path; only
// the generated floor's constructor below the root path that scripts set.
TEST_F(MapTransitionTest, MapFoldersAndTheGeneratorLieBelowTheAdventurePath)
{
    const std::string tOther = mWorkDir.File("Other");
    ResetString(AdventureLevel::xRootPath, tOther.c_str());
    mWorkDir.Write("Other/Maps/VuruzidIvuro/RandomLevel/Constructor.lua",
                   "gxRuns = (gxRuns or '') .. '|Random' .. LM_GetScriptArgument(0, 'N')\n");
    Write("System/901 Random Level Generator.lua", "AdlevGenerator_Create()\n");

    mOld->SetTransitionDestination("Cave", "FromGrove");
    ASSERT_EQ(Drive(mOld), 17);
    ASSERT_NE(Active(), nullptr);
    EXPECT_STREQ(Active()->GetName(), "Cave");
    mGarbage.Flush();

    AdventureLevel* rCave = Active();
    rCave->SetTransitionDestination("RandomLevel", "Whatever");
    ASSERT_EQ(Drive(rCave), 17);
    EXPECT_NE(Active(), rCave);
    EXPECT_EQ(GlobalText("gxRuns"), "|Cave0|Cave1|Random0|Random1");
}

TEST_F(MapTransitionTest, SaveBlockRoundTrip)
{
    mLeader->SetCollisionDepth(2);
    mOld->KillSpawnedEnemy("STD|Grove|Slime");
    mOld->KillSpawnedEnemy("STD|Cave|Bat");
    BirchAutoBuffer tBuffer;
    ASSERT_TRUE(mOld->WriteToBuffer(&tBuffer));
    const std::string tPath = mWorkDir.File("block.bin");
    FILE* tFile = fopen(tPath.c_str(), "wb");
    fwrite(tBuffer.GetRawData(), 1, static_cast<size_t>(tBuffer.GetCursor()), tFile);
    fclose(tFile);

    // Every shorter block reads without harm.
    for (int tLength = 0; tLength < static_cast<int>(tBuffer.GetCursor()); tLength++) {
        const std::string tCut = mWorkDir.File("cut.bin");
        FILE* tOut = fopen(tCut.c_str(), "wb");
        fwrite(tBuffer.GetRawData(), 1, static_cast<size_t>(tLength), tOut);
        fclose(tOut);
        VirtualFile tShort(tCut.c_str(), false);
        tShort.SetUseOneByteForStringLengths(false);
        free(tShort.ReadLenString());
        mOld->ReadFromFile(&tShort);
    }

    mLeader->SetCollisionDepth(0);
    VirtualFile tIn(tPath.c_str(), false);
    tIn.SetUseOneByteForStringLengths(false);
    char* tName = tIn.ReadLenString();
    EXPECT_STREQ(tName, "Grove");
    free(tName);
    mOld->ReadFromFile(&tIn);
    EXPECT_EQ(mLeader->GetCollisionDepth(), 2);
    // Names the list holds already are not appended again.
    EXPECT_EQ(mOld->GetDestroyedEnemyCount(), 2);

    // A list too long for the count refuses to be saved.
    for (int i = 0; i < AdventureLevel::cxMaxSavedDestroyed; i++) mOld->KillSpawnedEnemy("X");
    BirchAutoBuffer tTooLong;
    ktest::StderrCapture tCapture;
    EXPECT_FALSE(mOld->WriteToBuffer(&tTooLong));
    EXPECT_NE(tCapture.Stop().find("destroyed enemies"), std::string::npos);
}

} // namespace
