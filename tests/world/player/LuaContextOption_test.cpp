// Context commands through their script protocol: 0 names, 1 tests, 2 executes; the
// caller and target stay reachable afterwards, and never once deleted.
#include "world/player/LuaContextOption.h"

#include "core/base/BirchLinkedList.h"
#include "roomgraph/actors/Actor.h"
#include "world/player/VuduriVovo.h"

#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

namespace {

// Gives each test two registered actors and a script that answers all three purposes, so one
// command can be named, tested and executed.
class ContextOptionTest : public ktest::WorldTest
{
protected:
    void SetUp() override
    {
        ktest::WorldTest::SetUp();
        LuaContextOption::HookToLuaState(L());
        mCaller = new Actor();
        mTarget = new Actor();
        // Registering with DeleteThis hands the actor to the entity manager, so the tests never
        // delete it themselves.
        mEntities->RegisterPointer("Caller", mCaller, RootObject::DeleteThis);
        mEntities->RegisterPointer("Target", mTarget, RootObject::DeleteThis);
        // Legal only on the entity registered as "Target"; execution records both ids.
        mScript = mDir.Write("Talk.lua",
                             "local tPurpose = tonumber(LM_GetScriptArgument(0))\n"
                             "if tPurpose == 0 then CO_SetProperty('name', 'Talk')\n"
                             "elseif tPurpose == 1 then CO_PushTarget() if RO_GetID() == gLegalID then CO_MarkTargetAsLegal() end DL_PopActiveObject()\n"
                             "else CO_PushCaller() gCaller = RO_GetID() DL_PopActiveObject() CO_PushTarget() gTarget = RO_GetID() DL_PopActiveObject() end\n");
        // The target's id is known only at run time, so it reaches the script as a global, which
        // the script compares with RO_GetID() when asked to test.
        ASSERT_TRUE(Run("gLegalID = " + std::to_string(mTarget->GetID())));
    }

    // These three are statics shared by all options, and they outlast a call. Each test starts
    // them at false and 0, so nothing carries over from an earlier one.
    ktest::ValueGuard<bool> mLegal{LuaContextOption::xIsLegalTarget, false};
    ktest::ValueGuard<int> mCallerID{LuaContextOption::xCallerID, 0};
    ktest::ValueGuard<int> mTargetID{LuaContextOption::xTargetID, 0};
    ktest::TempDir mDir;
    std::string mScript;
    Actor* mCaller = nullptr;
    Actor* mTarget = nullptr;
};

TEST_F(ContextOptionTest, DefineTestAndExecute)
{
    // Missing.lua is never written, yet registering it still adds a command, which keeps the
    // default name.
    ASSERT_TRUE(Run("CO_RegisterCommand('" + mScript + "') CO_RegisterCommand('" + mDir.File("Missing.lua") + "')"));
    BirchLinkedList* rCommands = VuduriVovo::Fetch()->GetContextCommandList();
    ASSERT_EQ(rCommands->GetListSize(), 2);
    EXPECT_STREQ(rCommands->GetNameOfElementBySlot(0), "Talk");
    EXPECT_STREQ(rCommands->GetNameOfElementBySlot(1), "Unnamed Option") << "a script that sets no name";
    auto* rTalk = static_cast<LuaContextOption*>(rCommands->GetElementBySlot(0));

    EXPECT_TRUE(rTalk->IsLegalOnTarget(mCaller, mTarget));
    // Swapping the two makes the caller the target, and its id is not gLegalID.
    EXPECT_FALSE(rTalk->IsLegalOnTarget(mTarget, mCaller));
    EXPECT_FALSE(rTalk->IsLegalOnTarget(mCaller, nullptr));
    EXPECT_FALSE(LuaContextOption().IsLegalOnTarget(mCaller, mTarget)) << "no script";

    // The checks above used other pairs, so this repeats the legal one to make it the last test
    // before the script below asks for the caller.
    rTalk->IsLegalOnTarget(mCaller, mTarget);
    // A later script still reaches the caller and target of the last test.
    ASSERT_TRUE(Run("CO_PushCaller() gLater = RO_GetID() DL_PopActiveObject()"));
    EXPECT_EQ(GlobalNumber("gLater"), mCaller->GetID());

    // With purpose 2 the script takes its last branch and stores both ids in globals, pushing and
    // popping each entity in turn.
    rTalk->ExecuteOnTarget(mCaller, mTarget);
    EXPECT_EQ(GlobalNumber("gCaller"), mCaller->GetID());
    EXPECT_EQ(GlobalNumber("gTarget"), mTarget->GetID());

    ASSERT_TRUE(Run("CO_WipePlayerCommands()"));
    // The list fetched before the wipe is still the player's list: wiping empties it and does not
    // replace it.
    EXPECT_EQ(rCommands->GetListSize(), 0);
}

TEST_F(ContextOptionTest, ADeletedCallerIsNeverPushed)
{
    LuaContextOption tOption;
    tOption.SetControlScript(mScript.c_str());
    ASSERT_TRUE(tOption.IsLegalOnTarget(mCaller, mTarget));
    // The option remembers its caller by id, not by pointer. Once the entity is gone the id leads
    // nowhere, so the script below reads 0 for the caller while the target is still found. mCaller
    // must not be used from here on.
    mEntities->RemovePointer("Caller");
    ASSERT_TRUE(Run("CO_PushCaller() gGone = RO_GetID() DL_PopActiveObject() CO_PushTarget() gStill = RO_GetID() DL_PopActiveObject()"));
    EXPECT_EQ(GlobalNumber("gGone"), 0);
    EXPECT_EQ(GlobalNumber("gStill"), mTarget->GetID());
}

TEST_F(ContextOptionTest, ACommandWipedByItsOwnScriptOutlivesTheRun)
{
    // The script acts only on purpose 2. It wipes the list that holds its own command and then
    // sets a property on that same command, so the object has to stay alive until the script ends.
    // gName is set last and shows that the run got that far.
    const std::string tWiper = mDir.Write("Wipe.lua", "if tonumber(LM_GetScriptArgument(0)) == 2 then CO_WipePlayerCommands() "
                                                       "CO_SetProperty('Name', 'Still here') gName = 1 end");
    VuduriVovo::Fetch()->RegisterContextOption(tWiper.c_str());
    // Take the pointer before the run, because the script empties the list. Afterwards the command
    // waits in the deletion queue, hence the count of 1.
    auto* rOption = static_cast<LuaContextOption*>(VuduriVovo::Fetch()->GetContextCommandList()->GetHead());
    rOption->ExecuteOnTarget(mCaller, mTarget);
    EXPECT_EQ(GlobalNumber("gName"), 1);
    EXPECT_EQ(mGarbage.Queued(), 1) << "freed through the deletion queue";
}

TEST_F(ContextOptionTest, SetPropertyErrors)
{
    ktest::StderrCapture tCapture;
    // No entity is active here, and below the active one is an Actor, not a context option.
    // Neither stops the script: Run still succeeds and the complaint goes to stderr.
    ASSERT_TRUE(Run("CO_SetProperty('Name', 'X') CO_RegisterCommand()"));
    mLibrary->PushActiveEntity(mCaller);
    ASSERT_TRUE(Run("CO_SetProperty('Name', 'X')"));
    mLibrary->PopActiveEntity();
    LuaContextOption tOption;
    mLibrary->PushActiveEntity(&tOption);
    // An unknown property, a missing value and no arguments at all. None of them may touch the
    // name, which is checked at the end.
    ASSERT_TRUE(Run("CO_SetProperty('Colour', 'X') CO_SetProperty('Name') CO_SetProperty()"));
    // The pop matches the push, so the stack keeps no pointer to the local option once the test
    // ends.
    mLibrary->PopActiveEntity();
    const std::string tText = tCapture.Stop();
    EXPECT_NE(tText.find("CO_RegisterCommand"), std::string::npos) << tText;
    EXPECT_NE(tText.find("Colour"), std::string::npos) << tText;
    EXPECT_STREQ(tOption.GetName(), "Unnamed Option");
}

} // namespace
