// Room effects: created by script in a room, run once per pulse while their turns
// last, removed when they run out, and never freed while their own script runs.
#include "roomgraph/effects/RootEffect.h"

#include "core/base/BirchLinkedList.h"
#include "roomgraph/RoomGraphFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Each test starts from a finished level with two rooms, Marsh and Cave. The effects go into
// Marsh, and Cave stays as the room without any. Both pointers are only borrowed here; no test
// deletes them.
class EffectTest : public ktest::RoomGraphTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since the next step already runs scripts through it.
        RoomGraphTest::SetUp();
        // Rooms are added between the begin and end calls and finalized before the lookup below. A
        // fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with a
        // null mMarsh.
        ASSERT_TRUE(Run("ML_BeginLevelConstruction(0)\nML_AddRoom('" + RoomScript("Marsh") + "')\nML_AddRoom('" +
                        RoomScript("Cave") + "')\nML_FinalizeRooms()\nML_EndLevelConstruction()\n"));
        mLevel = MirefellLevel::Fetch();
        mMarsh = mLevel->GetRoom("Marsh");
    }
    // An effect script that appends its reason to gLog, after the given lines.
    std::string EffectScript(const std::string& pName, const std::string& pExtra = "")
    {
        // The tests show three reasons: 0 on creation, 1 on a pulse and 2 on self-destruct.
        // Flooring the number keeps a form such as "0.0" out of the log, so the text is exactly
        // "Fog0;". The "or ''" lets a script log before gLog has been set.
        return Script(pName + ".lua", "gLog = (gLog or '') .. '" + pName + "' .. math.floor(tonumber(LM_GetScriptArgument(0))) .. ';'\n" + pExtra);
    }
    // Counts Marsh alone, and includes effects that are flagged for removal but still in the list.
    int EffectCount() const { return mMarsh->GetEffectList()->GetListSize(); }

    MirefellLevel* mLevel = nullptr;
    MirefellRoom* mMarsh = nullptr;
};

TEST_F(EffectTest, DurationsCountPulsesAndTheEffectGoesOnTheOneAfter)
{
    struct Case
    {
        const char* mDuration; // a script expression, or nil for never set
        int mPulsesKept;
    };
    // With duration 3, creation logs Fog0, three pulses log Fog1 each, and the fourth pulse
    // removes the effect without running it. Unset, zero and negative durations all go on the very
    // first pulse.
    const Case cxCases[] = { { "nil", 0 }, { "0", 0 }, { "1", 1 }, { "3", 3 }, { "-5", 0 } };
    for (const Case& rCase : cxCases) {
        Run("gLog = ''");
        const std::string tScript = EffectScript("Fog");
        // Effect_Create leaves the new effect on the active stack, so Effect_SetProperty acts on
        // it until the pop. Lower-case 'marsh' and upper-case 'DURATION' check that neither lookup
        // minds case. In Lua 0 counts as true, so the "0" case does set the property and only
        // "nil" skips it.
        ASSERT_TRUE(Run(std::string("Effect_Create('marsh', '") + tScript + "')\n"
                        "if " + rCase.mDuration + " then Effect_SetProperty('DURATION', " + rCase.mDuration + ") end\n"
                        "Effect_SetProperty('Display Name', '[Fog]')\nDL_PopActiveEntity()\n"));
        ASSERT_EQ(EffectCount(), 1) << rCase.mDuration;
        std::string tWant = "Fog0;";
        for (int i = 0; i < rCase.mPulsesKept; i++) {
            ASSERT_TRUE(Run("ML_RunEffectPulse()"));
            EXPECT_EQ(EffectCount(), 1) << rCase.mDuration;
            tWant += "Fog1;";
        }
        // This is the pulse after the last one kept. The log compared below gains no further
        // "Fog1;", which shows that removal doesn't run the script.
        ASSERT_TRUE(Run("ML_RunEffectPulse()"));
        EXPECT_EQ(EffectCount(), 0) << rCase.mDuration;
        EXPECT_EQ(GlobalText("gLog"), tWant) << rCase.mDuration;
    }
}

TEST_F(EffectTest, ANullScriptIsRemovedOnTheNextPulseWithoutRunning)
{
    // Mist logs its 0 on creation, before its script is replaced by 'null', and is then removed in
    // spite of its duration of 5. The second effect has no script from the start, and the two
    // spellings check that case doesn't matter.
    ASSERT_TRUE(Run("gLog = ''\nEffect_Create('Marsh', '" + EffectScript("Mist") + "')\nEffect_SetProperty('Duration', 5)\n"
                    "Effect_SetProperty('Calling Script', 'null')\nDL_PopActiveEntity()\n"
                    "Effect_Create('Marsh', 'NULL')\nDL_PopActiveEntity()\n"));
    EXPECT_EQ(EffectCount(), 2);
    ASSERT_TRUE(Run("ML_RunEffectPulse()"));
    EXPECT_EQ(EffectCount(), 0);
    EXPECT_EQ(GlobalText("gLog"), "Mist0;");
}

TEST_F(EffectTest, NamesPropertiesAndOwnersThroughScripts)
{
    ASSERT_TRUE(Run("Effect_Create('Marsh', 'Null')\nEffect_SetProperty('Display Name', '[Cloud of Darkness]')\n"
                    "DL_PopActiveEntity()\nEffect_Create('Marsh', 'Null')\nDL_PopActiveEntity()\n"));
    // The two names differ only in case and are looked up below in a third casing, so a comparison
    // that minded case would fail.
    static_cast<RootEffect*>(mMarsh->GetEffectList()->GetElementBySlot(0))->SetName("Darkness");
    static_cast<RootEffect*>(mMarsh->GetEffectList()->GetElementBySlot(1))->SetName("darkness");
    EXPECT_TRUE(mMarsh->IsEffectPresent("DARKNESS"));
    EXPECT_TRUE(mMarsh->HasDarknessCloud());
    EXPECT_FALSE(mMarsh->IsEffectPresent(nullptr));
    EXPECT_FALSE(mLevel->GetRoom("Cave")->HasDarknessCloud());
    // MR_IsEffectPresent asks the room on top of the active stack, hence the push before it and
    // the pop after.
    ASSERT_TRUE(Run("ML_PushRoom('Marsh')\ngHas = MR_IsEffectPresent('darkness')\ngNot = MR_IsEffectPresent('Light')\n"
                    "DL_PopActiveEntity()\n"));
    EXPECT_EQ(GlobalText("gHas"), "true");
    EXPECT_EQ(GlobalText("gNot"), "false");

    // The effect stays pushed across both scripts. Each Effect_PushOwner puts the owner on top of
    // it, and the script's own pop takes just that owner off again.
    RootEffect* rEffect = static_cast<RootEffect*>(mMarsh->GetEffectList()->GetHead());
    mLibrary->PushActiveEntity(rEffect);
    ASSERT_TRUE(Run("Effect_PushOwner()\ngOwner = RO_GetID()\nDL_PopActiveEntity()\n"));
    EXPECT_EQ(GlobalNumber("gOwner"), mMarsh->GetID());
    // The owner is given by room name. With a name no room has, Effect_PushOwner still pushes an
    // entry, which reads as ID 0, so the script's pop stays matched.
    rEffect->SetOwningRoom("Gone");
    ASSERT_TRUE(Run("Effect_PushOwner()\ngOwner = RO_GetID()\nDL_PopActiveEntity()\n"));
    EXPECT_EQ(GlobalNumber("gOwner"), 0);
    mLibrary->PopActiveEntity();
    EXPECT_EQ(mLibrary->GetActiveStackSize(), 0);
}

TEST_F(EffectTest, MisuseIsReportedAndLeavesTheStackPushed)
{
    Actor tWolf;
    struct Case
    {
        const char* mCode;
        bool mWithActor;
        const char* mReport;
        // Net number of entries the code leaves on the active stack, which the loop then has to
        // pop.
        int mPushed;
    };
    // Effect_Create and Effect_PushOwner push one entry even when they fail, so a script that pops
    // afterwards stays balanced. Effect_SetProperty never pushes, and the last two cases pop their
    // own effect, so these leave 0.
    const Case cxCases[] = {
        { "gResult = Effect_Create('Marsh')", false, "Effect_Create: Failed, invalid argument list.", 1 },
        { "Effect_Create('Bog', 'Null')", false, "RootEffect: Error, attempt to create with room Bog which doesn't exist.\n", 1 },
        { "Effect_SetProperty()", false, "Effect_SetProperty: Failed, invalid argument list.", 0 },
        { "Effect_SetProperty('Duration', 2)", true, "Effect_SetProperty: Failed, rActiveObject was wrong type", 0 },
        { "Effect_PushOwner()", true, "Effect_PushOwner: Failed, rActiveObject was wrong type", 1 },
        { "Effect_Create('Marsh', 'Null') Effect_SetProperty('duration', 2, 3) DL_PopActiveEntity()", false,
          "Effect_SetProperty: Failed, cannot resolve duration with 3 args.", 0 },
        { "Effect_Create('Marsh', 'Null') Effect_SetProperty('Colour', 2) DL_PopActiveEntity()", false,
          "Effect_SetProperty: Failed, cannot resolve Colour with 2 args.", 0 },
    };
    for (const Case& rCase : cxCases) {
        // The actor goes on before the base size is taken, so it isn't counted in mPushed, and it
        // comes off last because it lies underneath.
        if (rCase.mWithActor) mLibrary->PushActiveEntity(&tWolf);
        const int tBase = mLibrary->GetActiveStackSize();
        ktest::StderrCapture tErr;
        // Misuse is only reported on stderr; the Lua code itself still runs to its end and Run
        // returns true.
        ASSERT_TRUE(Run(rCase.mCode)) << rCase.mCode;
        const std::string tText = tErr.Stop();
        EXPECT_NE(tText.find(rCase.mReport), std::string::npos) << rCase.mCode << ": " << tText;
        EXPECT_EQ(mLibrary->GetActiveStackSize() - tBase, rCase.mPushed) << rCase.mCode;
        for (int i = 0; i < rCase.mPushed; i++) mLibrary->PopActiveEntity();
        if (rCase.mWithActor) mLibrary->PopActiveEntity();
    }
    // Without a level nothing is made either.
    mMaps->ReceiveLevel(nullptr);
    ktest::StderrCapture tErr;
    // Marsh was found in the cases above but is gone with the level. The pop matches the entry
    // that a failed Effect_Create pushes.
    ASSERT_TRUE(Run("Effect_Create('Marsh', 'Null')\nDL_PopActiveEntity()\n"));
    EXPECT_NE(tErr.Stop().find("with room Marsh which doesn't exist"), std::string::npos);
}

TEST_F(EffectTest, ScriptsThatPulseAgainOrCreateEffectsLeaveTheWalkSound)
{
    // The boot script pulses at once: the new effect (duration 0) is flagged but
    // not freed under its running script.
    const std::string tEager = EffectScript("Eager", "ML_RunEffectPulse()\n");
    // The nested pulse happens inside Effect_Create, so the property call after it works on an
    // effect that is already flagged. It must still be alive then; the next pulse from outside
    // removes it.
    ASSERT_TRUE(Run("gLog = ''\nEffect_Create('Marsh', '" + tEager + "')\nEffect_SetProperty('Display Name', 'Still here')\n"
                    "DL_PopActiveEntity()\n"));
    ASSERT_EQ(EffectCount(), 1);
    ASSERT_TRUE(Run("ML_RunEffectPulse()"));
    EXPECT_EQ(EffectCount(), 0);

    // A pulse script that pulses again and spawns a new effect each time.
    const std::string tChild = EffectScript("Child");
    // Pulsing only for reason 1 keeps the parent's creation from starting a pulse. Adding 0 turns
    // a text argument into a number, since Lua never finds a string equal to a number.
    const std::string tParent = EffectScript("Parent", "if LM_GetScriptArgument(0) + 0 == 1 then\n"
                                                      "  ML_RunEffectPulse()\n"
                                                      "  Effect_Create('Marsh', '" + tChild + "') Effect_SetProperty('Duration', 1) DL_PopActiveEntity()\n"
                                                      "end\n");
    // The parent is created first, so the walk reaches it before the child, and the log order
    // checked below depends on that.
    ASSERT_TRUE(Run("gLog = ''\nEffect_Create('Marsh', '" + tParent + "')\nEffect_SetProperty('Duration', 2)\nDL_PopActiveEntity()\n"
                    "Effect_Create('Marsh', '" + tChild + "')\nEffect_SetProperty('Duration', 1)\nDL_PopActiveEntity()\n"));
    ASSERT_TRUE(Run("ML_RunEffectPulse()"));
    // Parent pulses; its nested pulse runs the first child (not the parent again);
    // the outer walk then finds the child already pulsed and pulses it once more.
    EXPECT_EQ(GlobalText("gLog"), "Parent0;Child0;Parent1;Child1;Child0;");
    // Two effects at the start and one spawned make three. The first child had a single turn, used
    // up in the nested pulse, so the outer walk removes it; the parent and the new child remain.
    EXPECT_EQ(EffectCount(), 2);
    ASSERT_TRUE(Run("ML_RunEffectPulse() ML_RunEffectPulse() ML_RunEffectPulse() ML_RunEffectPulse()"));
    EXPECT_EQ(EffectCount(), 0);
}

TEST_F(EffectTest, RespondingToSelfDestructRunsTheScriptOnceWithTwo)
{
    // This effect belongs to no room, so no pulse is involved. The first call runs the script with
    // reason 2 and drops the path, which leaves the second call nothing to run.
    RootEffect tEffect;
    tEffect.SetScriptPath(EffectScript("Last").c_str());
    Run("gLog = ''");
    tEffect.RespondToSelfDestruct();
    tEffect.RespondToSelfDestruct();
    EXPECT_EQ(GlobalText("gLog"), "Last2;");
    EXPECT_EQ(tEffect.GetScriptPath(), nullptr);
}

} // namespace
