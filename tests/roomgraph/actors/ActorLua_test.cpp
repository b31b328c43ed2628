// The Actor_ script functions: spawning, both property tables with their errors, and
// the calls AI, item and wakeup scripts make on the acting actor.
#include "roomgraph/actors/ActorFixture.h"

#include "core/data/DataLibrary.h"
#include "roomgraph/effects/RootEffect.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Runs small script chunks against live actors and checks the actor, Lua globals and stderr
// afterwards. Many of the calls work on the data library's active object, so a chunk needs the
// actor pushed first and the stack popped to its old depth after; RunOn does both, and Actor_Spawn
// pushes the new actor itself. Errors are written to stderr and the chunk carries on, so a
// successful Run does not mean that the call did anything. The last test differs: its calls act on
// the actor whose turn it is, which requires a real turn.
class ActorLuaTest : public ktest::ActorTest
{
protected:
    void SetUp() override
    {
        ktest::ActorTest::SetUp();
        Build("Hall:E=Yard;Yard:W=Hall,N=Loft;Loft:S=Yard");
    }
    // Actor_Spawn leaves the new actor active, hence the pop in the same chunk. The actor is then
    // fetched from the registry by name; the cast is unchecked, so the name must not belong to
    // another kind of entity.
    Actor* Spawned(const char* pName)
    {
        EXPECT_TRUE(Run(std::string("Actor_Spawn('") + pName + "') DL_PopActiveEntity()"));
        return static_cast<Actor*>(mEntities->GetEntityList()->GetElementByName(pName));
    }
    // Runs the chunk with the actor as the active object.
    bool RunOn(Actor* pActor, const std::string& pCode)
    {
        // Pushed and popped around the chunk even when Run fails, so a broken script cannot leave
        // the actor active for the next call.
        mLibrary->PushActiveEntity(pActor);
        const bool tResult = Run(pCode);
        mLibrary->PopActiveEntity();
        return tResult;
    }
};

TEST_F(ActorLuaTest, SpawnRegistersTheActorAndMakesItActive)
{
    ASSERT_TRUE(Run("Actor_Spawn('Wolf') gID = RO_GetID() Actor_SetProperty('Team', 2) DL_PopActiveEntity()"));
    Actor* rWolf = static_cast<Actor*>(mEntities->GetEntityList()->GetElementByName("Wolf"));
    ASSERT_NE(rWolf, nullptr);
    EXPECT_EQ(GlobalNumber("gID"), rWolf->GetID());
    EXPECT_EQ(rWolf->GetTeam(), 2);
    EXPECT_EQ(mLibrary->GetActiveObject(), nullptr);

    ktest::StderrCapture tErr;
    // A spawn without a name reports its error, and the pop after it must still find the stack in
    // order. The name lookup ignores case, so wOLF finds Wolf, and no argument answers false.
    ASSERT_TRUE(Run("Actor_Spawn() DL_PopActiveEntity()\n"
                    "gExists = Actor_ExistsWithName('wOLF')\ngFog = Actor_ExistsWithName('Fog')\n"
                    "gNone = Actor_ExistsWithName()\ngOther = Actor_ExistsWithName('Bear')"));
    EXPECT_NE(tErr.Stop().find("Actor_Spawn: Failed, invalid argument list."), std::string::npos);
    EXPECT_EQ(mLibrary->GetActiveObject(), nullptr) << "the pop still balances";
    EXPECT_EQ(GlobalText("gExists"), "true");
    EXPECT_EQ(GlobalText("gNone"), "false");
    EXPECT_EQ(GlobalText("gOther"), "false");

    // The fog shares the registry with actors, so finding the name is not enough: the type has to
    // match as well.
    RootEffect* tFog = new RootEffect();
    mEntities->RegisterPointer("Fog", tFog, RootObject::DeleteThis);
    ASSERT_TRUE(Run("gFog = Actor_ExistsWithName('fog')"));
    EXPECT_EQ(GlobalText("gFog"), "false") << "an entity, but not an actor";
}

TEST_F(ActorLuaTest, SetPropertiesReachTheActor)
{
    Actor* tWolf = Spawned("Wolf");
    // The maxima of 20, 6 and 4 come first because a raise is held at the maximum; health, stamina
    // and willpower are then set below them to 15, 2 and 4.
    ASSERT_TRUE(RunOn(tWolf, "Actor_SetProperty('Name', 'Grey Wolf')\n"
                             "Actor_SetProperty('description', 'Teeth.')\n"
                             "Actor_SetProperty('CurrentRoom', 'Yard')\n"
                             "Actor_SetProperty('StatMaxes', 20, 6, 4, 1, 2, 3)\n"
                             "Actor_SetProperty('Health', 15)\n"
                             "Actor_SetProperty('Stamina', 2)\n"
                             "Actor_SetProperty('Willpower', 4)\n"
                             "Actor_SetProperty('Team', 2)\n"
                             "Actor_SetProperty('RenderType', 1)\n"
                             "Actor_SetProperty('PersistsWhenDowned', true)\n"
                             "Actor_SetProperty('RecoversToFull', true)\n"
                             "Actor_SetProperty('RequiresStamina', true)\n"
                             "Actor_SetProperty('IgnoresItems', true)\n"
                             "Actor_SetProperty('ScoreForKill', 40)\n"
                             "Actor_SetProperty('Bane', 'Silver')\n"
                             "Actor_SetProperty('AIScript', 'AI.lua')\n"
                             "Actor_SetProperty('WakeupScript', 'Wake.lua')\n"
                             "Actor_SetProperty('Append Instruction String', 'N')\n"
                             "Actor_SetProperty('Append Instruction', 3)\n"
                             "Actor_SetProperty('Instruction String', 'N')\n"
                             "Actor_SetProperty('MovementRestriction', true)\n"
                             "Actor_SetProperty('ObscuredBy', 77)\n"));
    EXPECT_STREQ(tWolf->GetName(), "Grey Wolf");
    EXPECT_EQ(mEntities->GetEntityList()->GetElementByName("Grey Wolf"), tWolf) << "renamed in the registry too";
    EXPECT_STREQ(tWolf->GetDescription(), "Teeth.");
    EXPECT_EQ(tWolf->GetCurrentRoom(), Room("Yard"));
    const CombatStats tStats = tWolf->GetCombatStatistics();
    EXPECT_EQ(tStats.mHealth, 15);
    EXPECT_EQ(tStats.mHealthMax, 20);
    EXPECT_EQ(tStats.mWillpower, 4);
    EXPECT_EQ(tStats.mStamina, 2);
    EXPECT_EQ(tStats.mAttack, 1);
    EXPECT_EQ(tStats.mDefence, 2);
    EXPECT_EQ(tStats.mAccuracy, 3);
    EXPECT_TRUE(tWolf->HasCombatStatistics());
    EXPECT_EQ(tWolf->GetTeam(), 2);
    EXPECT_EQ(tWolf->GetRenderFlag(), 1);
    EXPECT_TRUE(tWolf->PersistsThroughKnockout());
    EXPECT_TRUE(tWolf->FleesFromCombat());
    EXPECT_TRUE(tWolf->IgnoresItems());
    EXPECT_EQ(tWolf->GetScoreForKill(), 40);
    EXPECT_TRUE(tWolf->HasBane("Silver"));
    EXPECT_STREQ(tWolf->GetAIScript(), "AI.lua");
    EXPECT_STREQ(tWolf->GetWakeupScript(), "Wake.lua");
    EXPECT_EQ(tWolf->GetInstructionCount(), 2) << "appended, not carried out";
    // N is stored as 1. The two appended values wait in the actor's own queue, while Instruction
    // String writes straight to Actor::xInstruction, a static shared by all actors.
    EXPECT_EQ(tWolf->GetQueuedInstruction(0), 1);
    EXPECT_EQ(tWolf->GetQueuedInstruction(1), 3);
    EXPECT_EQ(Actor::xInstruction, 1) << "the acting actor's choice for this turn";
    EXPECT_TRUE(tWolf->IsMovementRestricted());
    EXPECT_TRUE(tWolf->IsObscuredBy(77));

    ASSERT_TRUE(RunOn(tWolf, "Actor_SetProperty('Color', 1, 0, 0)"));
    EXPECT_EQ(tWolf->GetLocalColor().r, 1.0f);
    EXPECT_EQ(tWolf->GetLocalColor().a, 1.0f) << "three numbers: opaque";
    ASSERT_TRUE(RunOn(tWolf, "Actor_SetProperty('Color', 0, 0.5, 0, 0.25)"));
    EXPECT_EQ(tWolf->GetLocalColor().g, 0.5f);
    EXPECT_EQ(tWolf->GetLocalColor().a, 0.25f);
    {
        ktest::StderrCapture tErr;
        // 0/0 is not a number in Lua. The colour is refused as a whole: its green of 1 is valid,
        // yet green stays at 0.5 afterwards.
        ASSERT_TRUE(RunOn(tWolf, "Actor_SetProperty('Color', 0/0, 1, 1)"));
        EXPECT_NE(tErr.Stop().find("Color takes finite numbers only"), std::string::npos);
    }
    EXPECT_EQ(tWolf->GetLocalColor().g, 0.5f) << "a colour that is not a number is refused";

    // Health Bypass puts 30 over the maximum of 20, and RemoveStunned then revives the wolf; with
    // RecoversToFull set earlier, that brings health to exactly 20. An id of 0 for NotObscuredBy
    // clears the obscuring by 77 as well.
    ASSERT_TRUE(RunOn(tWolf, "Actor_SetProperty('NotObscuredBy', 0)\nActor_SetProperty('Wipe Instructions')\n"
                             "Actor_SetProperty('Health Bypass', 30)\nActor_SetProperty('RemoveStunned')\n"
                             "Actor_SetProperty('OverrideScript', 'Puppet.lua')\n"));
    EXPECT_FALSE(tWolf->IsObscured());
    EXPECT_EQ(tWolf->GetInstructionCount(), 0);
    EXPECT_EQ(tWolf->GetCombatStatistics().mHealth, 20) << "revived to full";
    EXPECT_TRUE(tWolf->IsControlled());
    // The text NULL takes the override off again and is not treated as a script path.
    ASSERT_TRUE(RunOn(tWolf, "Actor_SetProperty('OverrideScript', 'NULL')"));
    EXPECT_FALSE(tWolf->IsControlled());
}

TEST_F(ActorLuaTest, GetPropertiesAnswerForTheActor)
{
    Actor* tHero = NewActor("Hero", "Hall", 1, true);
    Actor* tWolf = NewActor("Wolf", "Hall");
    CombatStats tStats;
    // The six numbers are all different, so a property wired to the wrong statistic shows up. The
    // fang's 2, 3 and 1 are reported separately and not added to the base values.
    tStats.Set(9, 8, 7, 4, 5, 6);
    tWolf->SetCombatStatistics(tStats);
    InventoryItem* tFang = Item("Fang", InventoryItem::cxTypeWeapon);
    tFang->SetAttackPower(2);
    tFang->SetAccuracyPower(3);
    tFang->SetDefensePower(1);
    tFang->SetItemTier(4);
    tWolf->EquipWeapon(tFang);
    tWolf->RegisterItem(Item("Herb"));
    tWolf->RegisterItem(Item("herb"));
    tWolf->SetAsNeutralAttackPhrase("%s mauls %s");
    mLibrary->PushActiveEntity(tWolf);
    lua_pushnumber(L(), tHero->GetID());
    lua_setglobal(L(), "gHeroID");
    // The first text is a raw Lua argument list, the second the result as text. The path from Hall
    // to Loft starts east through Yard, which is instruction 2, and a path to the room one is
    // already in gives -1. The mauls phrase belongs to the neutral voice, so against the player
    // the default enemy line is used.
    const std::vector<std::pair<std::string, std::string>> cxCases = {
        { "'Name'", "Wolf" },
        { "'team'", "2" },
        { "'Description'", "This Actor has no description." },
        { "'CurrentRoom'", "Hall" },
        { "'Is Player In Room'", "true" },
        { "'IsPlayerControlled'", "false" },
        { "'Persists When Knocked Out'", "false" },
        { "'Health'", "9" },
        { "'MaxHealth'", "9" },
        { "'Willpower'", "8" },
        { "'MaxWillpower'", "8" },
        { "'Stamina'", "7" },
        { "'MaxStamina'", "7" },
        { "'Base Attack'", "4" },
        { "'Base Defense'", "5" },
        { "'Base Accuracy'", "6" },
        { "'Has Weapon'", "true" },
        { "'Weapon Attack Boost'", "2" },
        { "'Weapon Accuracy Boost'", "3" },
        { "'Weapon Defense Boost'", "1" },
        { "'Weapon Tier'", "4" },
        { "'IsStunned'", "false" },
        { "'IsControlled'", "false" },
        { "'ItemCount', 'HERB'", "2" },
        { "'Instruction To Path To', 'Loft'", "2" },
        { "'Instruction To Path To', 'Hall'", "-1" },
        { "'Resolved Attack Phrase', gHeroID", "Wolf attacks you!" },
        { "'Resolved Attack Phrase', 123456", "Error: Victim was invalid." },
        { "'OverrideScript'", "nil" },
        { "'IsObscured'", "false" },
        { "'IsObscuredBy', gHeroID", "false" },
        { "'Print Combat Rolls'", "true" },
        { "'Print Padding Lines'", "false" },
    };
    for (const auto& rCase : cxCases) {
        ASSERT_TRUE(Run("gResult = Actor_GetProperty(" + rCase.first + ")")) << rCase.first;
        EXPECT_EQ(GlobalText("gResult"), rCase.second) << rCase.first;
    }
    mLibrary->PopActiveEntity();
    // Without a room the name comes back as the text Null, not as nil, so scripts can compare it
    // as a string.
    tWolf->SetRoom(nullptr);
    mLibrary->PushActiveEntity(tWolf);
    ASSERT_TRUE(Run("gRoom = Actor_GetProperty('CurrentRoom') gIn = Actor_GetProperty('Is Player In Room')"));
    mLibrary->PopActiveEntity();
    EXPECT_EQ(GlobalText("gRoom"), "Null");
    EXPECT_EQ(GlobalText("gIn"), "false");
}

TEST_F(ActorLuaTest, PropertyErrorsNameTheFunctionAndLeaveNoResult)
{
    Actor* tWolf = NewActor("Wolf", "Hall");
    struct Case
    {
        bool mWithActor;
        const char* mCode;
        const char* mMessage; // null: no message at all
    };
    // The argument count takes part in the lookup: Health is known to both functions, yet setting
    // it without a value or reading it with one too many cannot be resolved. Flee Cost and Print
    // Padding Lines belong to all actors and so work with nothing active. Actor_PushWeapon
    // followed by a pop is quiet even without an actor.
    const Case cxCases[] = {
        { false, "Actor_SetProperty('Flee Cost', 5)", nullptr },
        { false, "Actor_SetProperty('Health', 5)", "Actor_SetProperty: Failed, rActiveObject was wrong type" },
        { true, "Actor_SetProperty()", "Actor_SetProperty: Failed, invalid argument list." },
        { true, "Actor_SetProperty('Bogus', 1)", "Actor_SetProperty: Failed, cannot resolve Bogus with 2 args." },
        { true, "Actor_SetProperty('Health')", "Actor_SetProperty: Failed, cannot resolve Health with 1 args." },
        { true, "gResult = Actor_GetProperty('Health', 1)", "Actor_GetProperty: Failed, cannot resolve Health with 2 args." },
        { false, "gResult = Actor_GetProperty('Name')", "Actor_GetProperty: Failed, rActiveObject was wrong type" },
        { false, "gResult = Actor_GetProperty('Print Padding Lines')", nullptr },
        { false, "Actor_PathTo('Yard')", "Actor_PathTo: Failed, rActiveObject was wrong type" },
        { true, "Actor_PathTo()", "Actor_PathTo: Failed, invalid argument list." },
        { false, "Actor_DropEverything()", "Actor_DropEverything: Failed, rActiveObject was wrong type" },
        { false, "gResult = Actor_GetBaneAgainst(1)", "Actor_GetBaneAgainst: Failed, rActiveObject was wrong type" },
        { true, "gResult = Actor_GetBaneAgainst()", "Actor_GetBaneAgainst: Failed, invalid argument list." },
        { false, "Actor_SwapWeaponsWith(1)", "Actor_SwapWeaponsWith: Failed, rActiveObject was wrong type" },
        { true, "gResult = Actor_IsXHostileToY(1)", "Actor_IsXHostileToY: Failed, invalid argument list." },
        { true, "Actor_PrintMessage('a', 'b')", "Actor_PrintMessage: Failed, invalid argument list." },
        { true, "Actor_PrintMessage(8, true, 'Wolf', 'x')", "Actor_PrintMessage: Failed, invalid argument list." },
        { true, "Actor_PickUpItem()", "Actor_PickUpItem: Failed, invalid argument list." },
        { true, "Actor_UseItem()", "Actor_UseItem: Failed, invalid argument list." },
        { true, "Actor_OverridePortrait('ByName')", "Actor_OverridePortrait: Failed, invalid argument list." },
        { false, "Actor_OverridePortrait('ByName', 'Calm')", "Actor_OverridePortrait: Failed, rActiveObject was wrong type" },
        { false, "Actor_PushWeapon() DL_PopActiveEntity()", nullptr },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mCode);
        if (rCase.mWithActor) mLibrary->PushActiveEntity(tWolf);
        ASSERT_TRUE(Run("gResult = 'unset'\n"));
        ktest::StderrCapture tErr;
        // A refused call is not a Lua error: the chunk runs to its end and Run succeeds, so the
        // message on stderr is what tells the rows apart.
        ASSERT_TRUE(Run(rCase.mCode));
        const std::string tText = tErr.Stop();
        if (rCase.mWithActor) mLibrary->PopActiveEntity();
        if (rCase.mMessage) EXPECT_NE(tText.find(rCase.mMessage), std::string::npos) << tText;
        else EXPECT_EQ(tText, "");
    }
    EXPECT_EQ(Actor::xBaseFleeCost, 5) << "set for all actors, whatever is active";
    EXPECT_EQ(mLibrary->GetActiveObject(), nullptr);
    ktest::StderrCapture tErr;
    // The bane call answers with the neutral factor 1 even when it fails, so a script can still
    // calculate with it; a failed Actor_GetProperty leaves nil instead.
    ASSERT_TRUE(Run("gResult = Actor_GetBaneAgainst()"));
    EXPECT_EQ(GlobalText("gResult"), "1");
    mLibrary->PushActiveEntity(tWolf);
    ASSERT_TRUE(Run("gResult = Actor_GetProperty('Health', 1)"));
    mLibrary->PopActiveEntity();
    EXPECT_EQ(GlobalText("gResult"), "nil") << "an error gives no result";
}

TEST_F(ActorLuaTest, HostilityWeaponsAndPortraitsByScript)
{
    Actor* tHero = NewActor("Hero", "Hall", 1, true);
    Actor* tWolf = NewActor("Wolf", "Hall");
    RootEffect* tFog = new RootEffect();
    mEntities->RegisterPointer("Fog", tFog, RootObject::DeleteThis);
    InventoryItem* tSword = Item("Sword", InventoryItem::cxTypeWeapon);
    tHero->EquipWeapon(tSword);
    tSword->AddBane("Beast", 2.0f);
    tWolf->AddBane("Beast");
    const std::string tIDs = "gHero = " + std::to_string(tHero->GetID()) + " gWolf = " + std::to_string(tWolf->GetID()) +
                             " gFog = " + std::to_string(tFog->GetID()) + "\n";
    // Teams 2 and 1 are hostile to each other. The fog is an effect and not an actor, so asking
    // about it gives false.
    ASSERT_TRUE(Run(tIDs + "gHostile = Actor_IsXHostileToY(gWolf, gHero)\ngFogHostile = Actor_IsXHostileToY(gFog, gHero)\n"));
    EXPECT_EQ(GlobalText("gHostile"), "true");
    EXPECT_EQ(GlobalText("gFogHostile"), "false");

    // The bane and the weapon's name are read before the swap, which takes the sword away from the
    // hero. Actor_PushWeapon makes the sword active, so its own pop is needed before the next call
    // can act on the hero again.
    ASSERT_TRUE(RunOn(tHero, tIDs + "gBane = Actor_GetBaneAgainst(gWolf)\n"
                                    "Actor_PushWeapon() gWeapon = InventoryItem_GetProperty('Name') DL_PopActiveEntity()\n"
                                    "Actor_SwapWeaponsWith(gWolf)\n"));
    EXPECT_EQ(GlobalNumber("gBane"), 2.0);
    EXPECT_EQ(GlobalText("gWeapon"), "Sword");
    EXPECT_EQ(tWolf->GetWeapon(), tSword);
    EXPECT_EQ(tHero->GetWeapon(), nullptr);

    BirchBitmap* tFace = new BirchBitmap();
    // The path is created first and the bitmap registered at it with its delete function, so the
    // library releases it and the test must not.
    mLibrary->AddPath("Root/Images/Faces/Wolves/Wolf");
    mLibrary->RegisterPointer("Root/Images/Faces/Wolves/Wolf", tFace, BirchBitmap::DeleteThis);
    BirchBitmap tSnarl;
    tWolf->RegisterImageP("Snarl", &tSnarl);
    // A library path needs no active actor, while Ref looks the name up among the active actor's
    // own images.
    ASSERT_TRUE(Run("Actor_OverridePortrait('bypath', 'Root/Images/Faces/Wolves/Wolf')"));
    EXPECT_EQ(MirefellLevel::Fetch()->GetActivePortrait(), tFace);
    ASSERT_TRUE(RunOn(tWolf, "Actor_OverridePortrait('Ref', 'Snarl')"));
    EXPECT_EQ(MirefellLevel::Fetch()->GetActivePortrait(), &tSnarl);
    // Image gives a library bitmap the name Face on this actor, and it has to come first because
    // ActiveImage Ref finds images by such a name.
    ASSERT_TRUE(RunOn(tWolf, "Actor_SetProperty('Image', 'Face', 'Root/Images/Faces/Wolves/Wolf')\n"
                             "Actor_SetProperty('ActiveImage Ref', 'Face')\n"));
    EXPECT_EQ(tWolf->GetActiveImage(), tFace);
    ASSERT_TRUE(RunOn(tWolf, "Actor_SetProperty('ActiveImage DL', 'Root/Images/Faces/Wolves/Wolf')"));
    EXPECT_EQ(tWolf->GetActiveImage(), tFace);
}

TEST_F(ActorLuaTest, TheActingActorPrintsTakesAndUsesThroughItsScripts)
{
    Actor* tWolf = NewActor("Wolf", "Hall");
    Actor* tHero = NewActor("Hero", "Hall", 1, true);
    Room("Hall")->RegisterItem(Item("Bone"));
    tWolf->RegisterItem(Item("Meat"));
    InventoryItem* rMeat = tWolf->GetItemBySlot(0);
    rMeat->SetUsePath(Script("Eat.lua", "ML_WriteToConsole('Chewing.')\nInventoryItem_Consume()\n").c_str());
    // One AI script prints, takes and uses, so a single turn runs all of it: taking the bone ends
    // the turn but does not stop the script, and the meat is still eaten.
    const std::string tAI = Script("AI.lua", "Actor_PrintMessage('A plain line.')\n"
                                             "Actor_PrintMessage(9, true, 'Wolf', 'Hall')\n"
                                             "Actor_PrintMessage(10, true, 'Wolf', 'Hall')\n"
                                             "Actor_PrintMessage(18, false, 'Wolf', 'Hero')\n"
                                             "Actor_PickUpItem('Bone')\n"
                                             "Actor_UseItem('Meat')\n");
    tWolf->SetAIScript(tAI.c_str());

    // Outside a turn there is no acting actor: nothing happens.
    {
        ktest::StderrCapture tErr;
        // The same calls with no turn running must leave the bone, the meat and the instruction
        // untouched. Stderr is captured to keep anything they report out of the test's output.
        ASSERT_TRUE(Run("Actor_PickUpItem('Bone') Actor_UseItem('Meat') Actor_PrintMessage(8, true, 'Wolf', 'x')"));
    }
    EXPECT_EQ(Room("Hall")->GetItemsTotal(), 1);
    EXPECT_EQ(tWolf->GetItemCount("Meat"), 1);
    EXPECT_EQ(Actor::xInstruction, -1);

    // The turn controller script is empty here; UpdateTurns then lets the wolf's AI script run
    // with the wolf as the acting actor.
    mEntities->SetTurnControlScript(Script("Turn.lua", "").c_str());
    mEntities->UpdateTurns();
    // Hall is not a direction, so the two movement lines leave its place blank. The elixir line
    // carries its own line break, and Chewing comes from the item's script, run from inside the AI
    // script.
    EXPECT_EQ(Console(), (std::vector<std::string>{ "A plain line.", "Wolf goes .", "Wolf arrives from .",
                                                    "Wolf has been rejuvinated by an elixir, thanks to Hero!\n",
                                                    "Wolf takes the Bone.", "Chewing." }));
    EXPECT_TRUE(tWolf->HasHandledTurn()) << "taking and using end the turn as done";
    EXPECT_EQ(tWolf->GetItemCount("Bone"), 1);
    EXPECT_EQ(tWolf->GetItemCount("Meat"), 0);
    EXPECT_EQ(Room("Hall")->GetItemsTotal(), 0);
    EXPECT_FALSE(tHero->HasHandledTurn());

}

} // namespace
