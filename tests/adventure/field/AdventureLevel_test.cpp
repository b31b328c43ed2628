// The adventure level itself: naming (spawn names, chests opened before, generated
// floors), objectives, the activation path of positions with "[MAPDIR]", placing
// actors on positions, the fallback images and minigame hosting.
#include "AdventureLevelFixture.h"

#include "adventure/field/DoorPackage.h"
#include "adventure/field/PositionPackage.h"
#include "adventure/field/SpawnPackage.h"
#include "adventure/field/TilemapActor.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/SysVar.h"
#include "minigames/dance/DAvaVurovGame.h"

#include <gtest/gtest.h>

namespace {

using mapfix::MapObject;

// Runs against levels filled through ParseObjects or built bare. Its helpers put variables in the
// data library, which SetName consults, and read spawn records back by slot, in the order they
// were added.
class AdventureLevelCore : public ktest::AdventureLevelTest
{
protected:
    // The folder is added first, since the variable is registered below it; both paths are written
    // out in full. DeleteSysVar goes along so the library can release the variable itself.
    void SetVariable(const char* pFolder, const char* pPath, float pValue)
    {
        mLibrary->AddPath(pFolder);
        SysVar* tVar = SysVar::Create();
        tVar->mNumeric = pValue;
        mLibrary->RegisterPointer(pPath, tVar, &DataLibrary::DeleteSysVar);
    }
    const SpawnPackage* Spawn(int pSlot) const { return static_cast<SpawnPackage*>(mLevel->GetSpawnList()->GetElementBySlot(pSlot)); }
};

TEST_F(AdventureLevelCore, TypeCodes)
{
    AdventureLevel tLevel;
    EXPECT_TRUE(tLevel.IsOfType(2005));
    EXPECT_TRUE(tLevel.IsOfType(2004));
    EXPECT_TRUE(tLevel.IsOfType(2000));
    EXPECT_FALSE(tLevel.IsOfType(2010));
    // Starts at 1 so that a cancel press in the level's first tick cannot open the pause menu.
    EXPECT_EQ(tLevel.GetMenuCooldown(), 1);
    EXPECT_FLOAT_EQ(tLevel.GetStamina(), 100.0f);
    EXPECT_TRUE(tLevel.IsLevelTransitioning()); // a new level fades in
    EXPECT_FLOAT_EQ(tLevel.GetCameraDimensions().mRgt, 1366.0f / 3.0f);
    EXPECT_FALSE(tLevel.AreImagesComplete());
}

TEST_F(AdventureLevelCore, SetNameWrapsSpawnNamesAndReadsOpenedChests)
{
    ParseObjects({{"Slime", "Enemy", 0, 0, 16, 16, 0, {}},
                  {"Box", "Chest", 0, 0, 16, 16, 0, {{"Contents", "Potion"}}},
                  {"Gem", "Chest", 16, 0, 16, 16, 0, {{"Contents", "CATALYST|Health"}}}});
    // Must be in place before SetName, which looks for chests under the level's name and then the
    // chest's name.
    SetVariable("Root/Variables/Chests/Town/", "Root/Variables/Chests/Town/Box", 1.0f);
    mLevel->SetName("Town");
    // A null name is ignored: the level stays "Town" and the spawn name below has been wrapped
    // once, not twice.
    mLevel->SetName(nullptr);
    EXPECT_STREQ(mLevel->GetName(), "Town");
    EXPECT_STREQ(Spawn(0)->mSpawnName, "STD|Town|Slime");
    EXPECT_TRUE(static_cast<DoorPackage*>(mLevel->GetChestList()->GetElementByName("Box"))->mIsOpened);
    // Gem has no variable under Chests/Town, so it stays closed.
    EXPECT_FALSE(static_cast<DoorPackage*>(mLevel->GetChestList()->GetElementByName("Gem"))->mIsOpened);
    // No tone variable: no tone.
    EXPECT_FALSE(mLevel->IsCatalystTonePending());
    // Records added later keep their names; naming again wraps again.
    mLevel->AddEnemy("Wolf", 0, 0, "P", "A", "S", 1, "", "");
    mLevel->SetName("Cave");
    EXPECT_STREQ(Spawn(0)->mSpawnName, "STD|Cave|STD|Town|Slime");
    EXPECT_STREQ(Spawn(1)->mSpawnName, "STD|Cave|Wolf");
}

TEST_F(AdventureLevelCore, CatalystToneWantsTheVariableAtOne)
{
    ParseObjects({{"Gem", "Chest", 16, 0, 16, 16, 0, {{"Contents", "CATALYST|Health"}}}});
    // The tone asks for exactly 1; a 2 is set here to show that being nonzero is not enough.
    SetVariable("Root/Variables/Global/CatalystTone/", "Root/Variables/Global/CatalystTone/iHasCatalystTone", 2.0f);
    mLevel->SetName("Town");
    EXPECT_FALSE(mLevel->IsCatalystTonePending());
    // The value is 0 on purpose: the variable's presence alone marks a chest as opened.
    SetVariable("Root/Variables/Chests/Town2/", "Root/Variables/Chests/Town2/Gem", 0.0f);
    // Changes the registered variable in place rather than registering a second one under the same
    // path.
    static_cast<SysVar*>(mLibrary->GetEntry("Root/Variables/Global/CatalystTone/iHasCatalystTone"))->mNumeric = 1.0f;
    mLevel->SetName("Town2");
    EXPECT_FALSE(mLevel->IsCatalystTonePending()); // that chest was opened before
    // Chests are judged by the variables of the name just given. Town has none for Gem, so the
    // same chest counts as unopened again.
    mLevel->SetName("Town");
    EXPECT_TRUE(mLevel->IsCatalystTonePending());
}

// The special name matches in any letter case, and spawn names are left without the "STD|" prefix.
TEST_F(AdventureLevelCore, RandomLevelOnlyMarksTheFloor)
{
    ParseObjects({{"Slime", "Enemy", 0, 0, 16, 16, 0, {}}});
    mLevel->SetName("randomlevel");
    EXPECT_TRUE(mLevel->IsRandomLevel());
    EXPECT_STREQ(Spawn(0)->mSpawnName, "Slime");
}

TEST_F(AdventureLevelCore, LongSpawnNamesAreCutWithAMessage)
{
    // "STD|Township|" is 13 characters, so with 70 more the wrapped name would need 83. The cut
    // keeps the prefix and the first 66 of the name.
    ParseObjects({{std::string(70, 's'), "Enemy", 0, 0, 16, 16, 0, {}}});
    ktest::StderrCapture tCapture;
    mLevel->SetName("Township");
    EXPECT_NE(tCapture.Stop().find("cut to 79"), std::string::npos);
    EXPECT_EQ(strlen(Spawn(0)->mSpawnName), 79u);
    EXPECT_EQ(strncmp(Spawn(0)->mSpawnName, "STD|Township|sss", 16), 0);
}

TEST_F(AdventureLevelCore, Objectives)
{
    mLevel = new AdventureLevel();
    mLevel->RegisterObjective("Key");
    // A repeated name gets an entry of its own, while the null below adds none, hence a size of 2.
    mLevel->RegisterObjective("Key");
    mLevel->RegisterObjective(nullptr);
    BirchLinkedList* rList = mLevel->GetObjectiveList();
    ASSERT_EQ(rList->GetListSize(), 2);
    // Only the first entry with the name is flagged; the duplicate in slot 1 stays at 0.
    mLevel->FlagObjectiveComplete("Key");
    EXPECT_EQ(*static_cast<uint8_t*>(rList->GetElementBySlot(0)), 1);
    EXPECT_EQ(*static_cast<uint8_t*>(rList->GetElementBySlot(1)), 0);
    mLevel->FlagObjectiveComplete("key");
    mLevel->FlagObjectiveIncomplete("Key");
    EXPECT_EQ(*static_cast<uint8_t*>(rList->GetElementBySlot(0)), 0);
    // Empties the list but keeps the list object, as rList is still read afterwards.
    mLevel->ClearObjectives();
    EXPECT_EQ(rList->GetListSize(), 0);
}

struct MapDirCase
{
    const char* mRoot;     // null: unset
    const char* mBase;     // null: unset
    const char* mDialogue;
    const char* mExpected;
};

// The tag, in any letter case, becomes the base path with the root cut off its front, the slash
// after the tag is dropped, and the root is put before the result. In the first row "/Maps/Town/"
// and "Talk.lua" follow "Data". If the base is unset or does not begin with the root, the tag
// becomes nothing and its slash still goes, giving "DataTalk.lua".
const MapDirCase cxMapDirCases[] = {
    {"Data", "Data/Maps/Town/", "[MAPDIR]/Talk.lua", "Data/Maps/Town/Talk.lua"},
    {"Data", "Data/Maps/Town/", "[mapdir]/a/[MapDir]/b.lua", "Data/Maps/Town/a//Maps/Town/b.lua"},
    {"Data", "Data/Maps/Town/", "/Plain.lua", "Data/Plain.lua"},
    {"Data", nullptr, "[MAPDIR]/Talk.lua", "DataTalk.lua"},
    {"Data/Adventure", "Data/", "[MAPDIR]/Talk.lua", "Data/AdventureTalk.lua"},
    {"Data", "Data/Maps/Town/", "[MAPDIR]", "Data/Maps/Town/"},
    {nullptr, "Maps/Town/", "[MAPDIR]/Talk.lua", "Maps/Town/Talk.lua"},
    {"D", "D/M/", "/x", "D/x"},
};

TEST_F(AdventureLevelCore, MapDirIsTheMapFolderBelowTheRoot)
{
    mLevel = new AdventureLevel();
    for (const MapDirCase& rCase : cxMapDirCases) {
        SCOPED_TRACE(rCase.mDialogue);
        ResetString(AdventureLevel::xRootPath, rCase.mRoot);
        mLevel->SetBasePath(rCase.mBase);
        // The path is allocated for the caller, who has to free it.
        char* tPath = mLevel->BuildActivationPath(rCase.mDialogue);
        EXPECT_STREQ(tPath, rCase.mExpected);
        free(tPath);
    }
}

TEST_F(AdventureLevelCore, ActorsArePlacedOnPositions)
{
    ParseObjects({{"Guard", "Position", 64, 80, 16, 16, 0,
                   {{"Facing", "Right"}, {"Sprite", "Guard"}, {"Dialogue", "[MAPDIR]/Guard.lua"}, {"Depth", "1"},
                    {"AutoWander", ""}, {"AutofireDialogue", ""}}}});
    ResetString(AdventureLevel::xRootPath, "Data");
    mLevel->SetBasePath("Data/Maps/Town/");
    TilemapActor* tActor = new TilemapActor();
    tActor->SetName("Guard01");
    // Registered under the actor's own name, because the position remembers its actor by name and
    // ResetActorGraphics has to find it again.
    mEntities->RegisterPointer("Guard01", tActor, &RootObject::DeleteThis);
    mLevel->SetActorToPositionPack(tActor, "Nowhere");
    mLevel->SetActorToPositionPack(nullptr, "Guard");
    // Neither an unknown position nor a null actor has changed anything so far.
    EXPECT_EQ(tActor->GetActivationScript(), nullptr);
    mLevel->SetActorToPositionPack(tActor, "Guard");
    const PositionPackage* rPosition = static_cast<PositionPackage*>(mLevel->GetPositionList()->GetElementByName("Guard"));
    EXPECT_STREQ(rPosition->mBoundActorName, "Guard01");
    // A tile is 16 pixels and the actor stands 4 in from its left edge: 4 * 16 + 4.
    EXPECT_FLOAT_EQ(tActor->GetWorldX(), 68.0f);  // tile 4
    // The object's y of 80 is tile 5; one up is 4, and 4 * 16 + 8 gives 72.
    EXPECT_FLOAT_EQ(tActor->GetWorldY(), 72.0f);  // tile 4, one above the object's
    EXPECT_EQ(tActor->GetFacing(), 2);
    EXPECT_EQ(tActor->GetCollisionDepth(), 1);
    EXPECT_TRUE(tActor->GetCollisionFlag());
    EXPECT_STREQ(tActor->GetActivationScript(), "Data/Maps/Town/Guard.lua");
    EXPECT_FLOAT_EQ(tActor->GetAutofireRange(), 32.0f);
    EXPECT_STREQ(tActor->GetGraphicsName(), "Guard");
    EXPECT_TRUE(tActor->IsWanderMode());

    // Placed again from the bound name.
    tActor->SetPositionByPixel(0.0f, 0.0f);
    // Position and facing are both disturbed, so the checks below cannot pass on leftover values.
    tActor->SetFacing(0);
    mLevel->ResetActorGraphics();
    EXPECT_FLOAT_EQ(tActor->GetWorldX(), 68.0f);
    EXPECT_EQ(tActor->GetFacing(), 2);
}

// Counts its deletions, so that hosting can be watched.
class CountedDance : public DAvaVurovGame
{
public:
    explicit CountedDance(int& rDeleted) : mDeleted(rDeleted) {}
    ~CountedDance() override { mDeleted++; }
    // Refers to the test's own counter, which has to outlive every dance that counts into it.
    int& mDeleted;
};

TEST_F(AdventureLevelCore, HostedMinigamesAreOwned)
{
    int tDeleted = 0;
    mLevel = new AdventureLevel();
    mLevel->ReceiveKPopMinigame(new CountedDance(tDeleted));
    mLevel->ReceiveKPopMinigame(new CountedDance(tDeleted));
    // Receiving a second dance deletes the first; receiving null deletes the second and leaves
    // none hosted.
    EXPECT_EQ(tDeleted, 1);
    mLevel->ReceiveKPopMinigame(nullptr);
    EXPECT_EQ(tDeleted, 2);
    mLevel->ReceiveKPopMinigame(new CountedDance(tDeleted));
    // Deleted by hand so the level's destructor can be seen to take the third dance with it; the
    // pointer is then cleared so nothing reaches the freed level.
    delete mLevel;
    mLevel = nullptr;
    EXPECT_EQ(tDeleted, 3);
}

} // namespace
