// The TA_ script functions: creation and the active object, the property table with
// its exact argument counts, the statics that need no actor, and the errors.
#include "adventure/field/TilemapActor.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/MemoryManager.h"
#include "present/images/BirchBitmap.h"

#include "FieldFixture.h"
#include "support/StderrCapture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using ktest::FieldTest;

// Gives null both for a name that is not registered and for an entity of another type. Tests that
// go on to read several fields assert the result first; the ones that dereference it directly rely
// on the script just run having created the actor.
TilemapActor* Find(EntityManager* pEntities, const char* pName)
{
    RootObject* rObject = pEntities->GetEntity(pName);
    // static_cast does no check at run time, so the type code has to be tested before it.
    return rObject && rObject->IsOfType(TilemapActor::cxTypeCode) ? static_cast<TilemapActor*>(rObject) : nullptr;
}

TEST_F(FieldTest, CreateMakesARegisteredActiveActor)
{
    // The adjacent literals join into one Lua chunk, so the space ending each piece is what keeps
    // two statements apart. Results are left in Lua globals, because the actor is no longer active
    // once the chunk has ended.
    ASSERT_TRUE(Run("TA_Create('Mei') "
                    "TA_SetProperty('Position', 2, 3) "
                    "TA_SetProperty('Facing', 6) "
                    "TA_SetProperty('Depth', 1) "
                    "TA_SetProperty('Clipping Flag', true) "
                    "gX, gY = TA_GetProperty('Position') "
                    "gFacing = TA_GetProperty('Facing') "
                    "gName = TA_GetProperty('Name') "
                    "gID = TA_GetProperty('ID') "
                    "DL_PopActiveObject() "
                    "gAfter = TA_GetProperty('Name')"));
    TilemapActor* rMei = Find(mEntities, "Mei");
    ASSERT_NE(rMei, nullptr);
    // Position is set in tiles but read back in pixels, with an offset inside the tile: 2 * 16 + 4
    // = 36 across and 3 * 16 + 8 = 56 down.
    EXPECT_EQ(GlobalNumber("gX"), 36);
    EXPECT_EQ(GlobalNumber("gY"), 56);
    EXPECT_EQ(GlobalNumber("gFacing"), 6);
    EXPECT_EQ(GlobalText("gName"), "Mei");
    EXPECT_EQ(GlobalNumber("gID"), rMei->GetID());
    // With nothing active, TA_GetProperty leaves nil in gAfter and the chunk still runs to its
    // end, so Run returns true.
    EXPECT_EQ(GlobalText("gAfter"), "nil") << "popping restores the object active before";
    EXPECT_EQ(rMei->GetCollisionDepth(), 1);
    EXPECT_TRUE(rMei->GetCollisionFlag());
    // TA_Create pushes the new actor and DL_PopActiveObject takes it off. A script that leaves out
    // the pop would leave its actor active for the next one.
    EXPECT_EQ(mLibrary->GetActiveObject(), nullptr);
}

TEST_F(FieldTest, DroppedScriptActorsGoThroughTheDeletionQueue)
{
    ASSERT_TRUE(Run("TA_Create('Mei') DL_PopActiveObject() TA_Create('Lauren') DL_PopActiveObject()"));
    // The queue length is taken as a baseline here, so the checks below count just the actors
    // dropped by this test.
    const int tQueued = mGarbage.Queued();
    mEntities->RemovePointer("Mei");
    // Removing an actor hands it to the queue, and it stays counted there until the flush. Mei
    // makes the first entry; ClearAll then adds Lauren, which gives the + 2 below.
    EXPECT_EQ(mGarbage.Queued(), tQueued + 1);
    mEntities->ClearAll();
    EXPECT_EQ(mGarbage.Queued(), tQueued + 2);
    mGarbage.Flush();
    EXPECT_EQ(mGarbage.Queued(), 0);
}

TEST_F(FieldTest, SetPropertyTable)
{
    mLibrary->AddPath("Root/Images/Test/Actor/");
    // The image has to be in the library before the script runs, since the frame, shadow and
    // special frame properties look it up by this path. It is registered together with its
    // deletion function, so the test does not delete it.
    mLibrary->RegisterPointer("Root/Images/Test/Actor/A", new BirchBitmap(), BirchBitmap::DeleteThis);
    // Order matters in this chunk. The lower-case 'rendering depth' comes first and pins 0.25, so
    // the later 0.75 and the placing by 'Position' leave it alone. 'Add Special Frame' has to come
    // before 'Set Special Frame', which looks the frame up by name. The rename comes near the end,
    // and the call after it still reaches the same actor, because the active object is not found
    // by name.
    ASSERT_TRUE(Run("TA_Create('Sage') "
                    "TA_SetProperty('rendering depth', 0.25) "
                    "TA_SetProperty('Rendering Depth', 0.75) "
                    "TA_SetProperty('Position', 1, 1) "
                    "TA_SetProperty('Renders After Tiles', true) "
                    "TA_SetProperty('Activation Script', 'Talk.lua') "
                    "TA_SetProperty('Extended Activation Direction', 2) "
                    "TA_SetProperty('Move Frame', 3, 1, 'Root/Images/Test/Actor/A') "
                    "TA_SetProperty('Run Frame', 3, 2, 'Root/Images/Test/Actor/A') "
                    "TA_SetProperty('Rendering Offsets', -4, -12) "
                    "TA_SetProperty('Shadow', 'Root/Images/Test/Actor/A') "
                    "TA_SetProperty('Add Special Frame', 'Wave', 'Root/Images/Test/Actor/A') "
                    "TA_SetProperty('Set Special Frame', 'Wave') "
                    "TA_SetProperty('Tiny', true) "
                    "TA_SetProperty('Walk Ticks Per Frame', 0) "
                    "TA_SetProperty('Y Oscillates', true) "
                    "TA_SetProperty('Set Ignore Special Lights', true) "
                    "TA_SetProperty('Set Ignore Clips', true) "
                    "TA_SetProperty('No Footstep Sound', true) "
                    "TA_SetProperty('No Automatic Shadow', true) "
                    "TA_SetProperty('Reface On Node Flag', true) "
                    "TA_SetProperty('Activate Wander Mode') "
                    "TA_SetProperty('Set Ignore World Stop', true) "
                    "TA_SetProperty('Flashwhite', 'Wave') "
                    "TA_SetProperty('Name', 'Elder') "
                    "TA_SetProperty('Disabled', true) "
                    "DL_PopActiveObject()"));
    // Setting 'Name' moves the registration as well as the stored name: the old key finds nothing
    // and the new one finds the actor.
    EXPECT_EQ(Find(mEntities, "Sage"), nullptr);
    TilemapActor* rActor = Find(mEntities, "Elder");
    ASSERT_NE(rActor, nullptr);
    // The entry is fetched back from the library so that the image checks can compare pointers,
    // which proves the path led to this very bitmap.
    BirchBitmap* rA = static_cast<BirchBitmap*>(mLibrary->GetEntry("Root/Images/Test/Actor/A"));
    EXPECT_FLOAT_EQ(rActor->GetOverrideDepth(), 0.25f) << "the first call pins the depth";
    EXPECT_TRUE(rActor->IsDepthPinned());
    EXPECT_TRUE(rActor->RendersAfterTiles());
    EXPECT_STREQ(rActor->GetActivationScript(), "Talk.lua");
    EXPECT_EQ(rActor->GetMoveImage(3, 1), rA);
    EXPECT_EQ(rActor->GetRunImage(3, 2), rA);
    EXPECT_EQ(rActor->GetShadowImage(), rA);
    EXPECT_FLOAT_EQ(rActor->GetOffsetX(), -4.0f);
    EXPECT_TRUE(rActor->IsSpecialFrameActive());
    EXPECT_TRUE(rActor->IsTiny());
    // The script asked for 0 ticks per frame, which is raised to the minimum of 1.
    EXPECT_FLOAT_EQ(rActor->GetFrameSpeed(), 1.0f);
    EXPECT_TRUE(rActor->IsOscillating());
    EXPECT_TRUE(rActor->IgnoresSpecialLights());
    EXPECT_TRUE(rActor->IgnoresClipsWhenMoving());
    EXPECT_TRUE(rActor->HasNoFootstepSounds());
    EXPECT_TRUE(rActor->IsAutomaticShadowDisabled());
    EXPECT_TRUE(rActor->GetDontRefaceFlag());
    EXPECT_TRUE(rActor->IsWanderMode());
    EXPECT_TRUE(rActor->IgnoresWorldStop());
    EXPECT_TRUE(rActor->IsFlashingWhite());
    // The extra argument of 'Flashwhite' is kept as the name of the reserve frame.
    EXPECT_STREQ(rActor->GetReserveFrame(), "Wave");
    EXPECT_TRUE(rActor->IsDisabled());
    EXPECT_STREQ(rActor->GetName(), "Elder");

    ASSERT_TRUE(Run("TA_Create('Other') TA_SetProperty('Position', 5, 1) DL_PopActiveObject() "
                    "DL_PushActiveEntity() TA_SetProperty('Auto Animates Fast', true) DL_PopActiveObject()"));
    // Turner stands on tile 1, 1, which is pixel 20, 24, and Other on tile 5, 1, which is pixel
    // 84, 24. Other is therefore due east, facing 2. The point 20, 200 is straight below, facing
    // 4. Each facing is saved in a global before the next call changes it.
    ASSERT_TRUE(Run("TA_Create('Turner') TA_SetProperty('Position', 1, 1) TA_SetProperty('Face Character', 'Other') "
                    "gA = TA_GetProperty('Facing') TA_SetProperty('Face Position', 20, 200) gB = TA_GetProperty('Facing') "
                    "TA_SetProperty('Stop Moving') TA_SetProperty('Wipe Special Frames') DL_PopActiveObject()"));
    EXPECT_EQ(GlobalNumber("gA"), 2);
    EXPECT_EQ(GlobalNumber("gB"), 4);

    // This function takes the actor's name, so it works although Turner has already been popped
    // from the active stack.
    ASSERT_TRUE(Run("TA_ChangeCollisionFlag('Turner', true)"));
    EXPECT_TRUE(Find(mEntities, "Turner")->GetCollisionFlag());
}

TEST_F(FieldTest, StaticsNeedNoActor)
{
    // No actor is created first, so these names must be handled before the active object is looked
    // at. The values go to static members of TilemapActor and are shared by its actors. 'Mug Item'
    // appends: the two calls leave a list of two.
    ASSERT_TRUE(Run("TA_SetProperty('Enemy Path', 'Combat/Enemies') "
                    "TA_SetProperty('Standard Enemy Shadow', 'Root/Images/Shadow') "
                    "TA_SetProperty('Mug Platina', 12) "
                    "TA_SetProperty('Mug Experience', 34) "
                    "TA_SetProperty('Mug Job Points', 56) "
                    "TA_SetProperty('Mug Item', 'Potion') "
                    "TA_SetProperty('Mug Item', 'Ether') "
                    "TA_SetProperty('Store Image Paths', true) "
                    "TA_SetProperty('Reresolve All Images') "
                    "gMug = TA_GetProperty('Is Mugging Check')"));
    EXPECT_STREQ(TilemapActor::xEnemyCreationPath, "Combat/Enemies");
    EXPECT_STREQ(TilemapActor::xEnemyShadowPath, "Root/Images/Shadow");
    EXPECT_EQ(TilemapActor::xMugPlatina, 12);
    EXPECT_EQ(TilemapActor::xMugExperience, 34);
    EXPECT_EQ(TilemapActor::xMugJobPoints, 56);
    // The list is reached through a pointer, so a null has to end the test before the size is
    // read.
    ASSERT_NE(TilemapActor::xMugItemList, nullptr);
    EXPECT_EQ(TilemapActor::xMugItemList->GetListSize(), 2);
    EXPECT_TRUE(TilemapActor::xShouldStoreImagePaths);
    EXPECT_EQ(GlobalText("gMug"), "false");
}

TEST_F(FieldTest, ScriptErrorsTable)
{
    // The cases depend on their order. 'Probe' is created in the Flashwhite row and is not popped,
    // so it is still the active actor for the two rows after it, which test wrong argument counts.
    // The counts in the messages include the property name: 'Flashwhite', 'a', 'b' makes 3.
    const struct
    {
        const char* mCode;
        // Part of the text expected on stderr; the printed line may hold more.
        const char* mMessage;
    } tCases[] = {
        { "TA_Create()", "TA_Create" },
        { "TA_CreateUsingPosition('Solo')", "TA_CreateUsingPosition" },
        { "TA_GetProperty()", "TA_GetProperty" },
        { "TA_GetProperty('Facing')", "rActiveObject was wrong type" },
        { "TA_SetProperty('Facing', 2)", " Data: Facing 2 " },
        { "TA_ChangeCollisionFlag('Nobody', true)", "TA_ChangeCollisionFlag: Failed" },
        { "TA_ChangeCollisionFlag('Nobody')", "TA_ChangeCollisionFlag" },
        { "TA_Create('Probe') TA_SetProperty('Flashwhite', 'a', 'b')", "cannot resolve Flashwhite with 3 args" },
        { "TA_GetProperty('Facing', 1)", "cannot resolve Facing with 2 args" },
        { "TA_SetProperty('Bogus', 1)", "cannot resolve Bogus with 2 args" },
    };
    for (const auto& rCase : tCases) {
        // A new capture for each case keeps a message printed by an earlier row from satisfying a
        // later one.
        ktest::StderrCapture tCapture;
        // Run has to succeed for bad calls too: the functions report on stderr and do not raise a
        // Lua error that would end the chunk.
        ASSERT_TRUE(Run(rCase.mCode)) << rCase.mCode;
        EXPECT_NE(tCapture.Stop().find(rCase.mMessage), std::string::npos) << rCase.mCode;
    }
    // The failed creations still pushed the stack, as the create functions always do.
    while (mLibrary->GetActiveStackSize() > 0) mLibrary->PopActiveEntity();
}

// Numbers a script may hand over that do not fit what they set: each is held in range
// or refused before it is converted, and nothing else about the actor changes.
TEST_F(FieldTest, ScriptNumbersOutOfRange)
{
    struct Case
    {
        const char* mWhat;
        const char* mCall;
        float mFrameSpeed;
        // -2 is the value of an actor with no depth of its own, so a refused depth has to leave it
        // there.
        float mOverrideDepth;
        bool mPinned;
        // Says whether the call complains that the number is not finite. Tick counts are corrected
        // silently, while a depth that is not finite is refused with a message.
        bool mPrints;
    };
    const float cxMost = TilemapActor::cxMostTicksPerFrame;
    // Tick counts are pulled into range: 1e30 and infinity become the maximum, while -5 and 0/0,
    // which is not a number, become 1. The depth rows expect the default frame speed of 10, and
    // the tick rows expect the default depth, so a change to the wrong field shows up.
    const Case cCases[] = {
        {"walk ticks per frame, huge", "TA_SetProperty('Walk Ticks Per Frame', 1e30)", cxMost, -2.0f, false, false},
        {"walk ticks per frame, infinite", "TA_SetProperty('Walk Ticks Per Frame', math.huge)", cxMost, -2.0f, false, false},
        {"walk ticks per frame, not a number", "TA_SetProperty('Walk Ticks Per Frame', 0/0)", 1.0f, -2.0f, false, false},
        {"walk ticks per frame, negative", "TA_SetProperty('Walk Ticks Per Frame', -5)", 1.0f, -2.0f, false, false},
        {"walk ticks per frame, in range", "TA_SetProperty('Walk Ticks Per Frame', 12.5)", 12.5f, -2.0f, false, false},
        {"rendering depth, not a number", "TA_SetProperty('Rendering Depth', 0/0)", 10.0f, -2.0f, false, true},
        {"rendering depth, infinite", "TA_SetProperty('Rendering Depth', -math.huge)", 10.0f, -2.0f, false, true},
        {"rendering depth, in range", "TA_SetProperty('Rendering Depth', 0.25)", 10.0f, 0.25f, true, false},
    };
    for (const Case& rCase : cCases) {
        SCOPED_TRACE(rCase.mWhat);
        ktest::StderrCapture tCapture;
        // Auto animation is switched on after the tested call, so its starting timer is worked out
        // with the frame speed that call has set.
        ASSERT_TRUE(Run(std::string("TA_Create('Probe') ") + rCase.mCall + " TA_SetProperty('Auto Animates', true) DL_PopActiveObject()"));
        const std::string tPrinted = tCapture.Stop();
        TilemapActor* rProbe = Find(mEntities, "Probe");
        ASSERT_NE(rProbe, nullptr);
        EXPECT_FLOAT_EQ(rProbe->GetFrameSpeed(), rCase.mFrameSpeed);
        // The auto animation starts on a whole frame, which must fit the walk timer.
        EXPECT_GE(rProbe->GetMoveTimer(), 0);
        // The start is one of the frames 0 to 3 times the whole ticks per frame. At 12.5 the cast
        // cuts to 12, so the timer may be 36 at most.
        EXPECT_LE(rProbe->GetMoveTimer(), 3 * static_cast<int>(rCase.mFrameSpeed));
        EXPECT_FLOAT_EQ(rProbe->GetOverrideDepth(), rCase.mOverrideDepth);
        EXPECT_EQ(rProbe->IsDepthPinned(), rCase.mPinned);
        // Comparing the two booleans catches a missing message as well as an unwanted one.
        EXPECT_EQ(tPrinted.find("not a finite number") != std::string::npos, rCase.mPrints) << tPrinted;
        // Taking the actor out lets the next row create 'Probe' anew, with default values.
        mEntities->RemovePointer("Probe");
    }
}

TEST_F(FieldTest, FlashwhiteCountsAreDistinctProperties)
{
    // The number of arguments picks the variant: with none the flash has no reserve frame, with
    // one the name is stored. No special frame called Wave has been added to B, so the name is
    // kept without being looked up.
    ASSERT_TRUE(Run("TA_Create('A') TA_SetProperty('Flashwhite') DL_PopActiveObject() "
                    "TA_Create('B') TA_SetProperty('Flashwhite', 'Wave') DL_PopActiveObject()"));
    EXPECT_TRUE(Find(mEntities, "A")->IsFlashingWhite());
    EXPECT_EQ(Find(mEntities, "A")->GetReserveFrame(), nullptr);
    EXPECT_STREQ(Find(mEntities, "B")->GetReserveFrame(), "Wave");
}

} // namespace
