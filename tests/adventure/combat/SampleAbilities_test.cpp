// The sample party's abilities, the sample combat item's ability and the sample
// enemy AI script: each definition runs cleanly and does what it says in combat.
#include "adventure/combat/AdventureCombatAction.h"
#include "adventure/combat/AdventureCombatActionCategory.h"
#include "adventure/combat/AdventureCombatAnimation.h"
#include "adventure/combat/CombatFixtures.h"
#include "adventure/combat/SampleArtStandIns.h"
#include "adventure/inventory/AdventureInventory.h"
#include "adventure/inventory/AdventureItem.h"
#include "core/base/BirchLinkedList.h"
#include "present/images/BirchBitmap.h"
#include "support/SampleDataFixture.h"
#include "support/StderrCapture.h"

#include <cctype>
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

// Runs the demo's Lua definitions against real combat objects and checks the abilities, items, AI
// choices and grid cells that result. SampleAbilityTest first registers the pictures the
// definitions look up; Define then runs a script on an object, AddCharacter puts the finished
// character on the combat screen, and Ability picks single actions out of its lists. The tests go
// on from there by executing actions on a target list, running the AI or walking the lists.
// SampleAnimationFrames stands apart: it loads the animation pictures from the sample data and
// checks where they sit.
const std::string cxCombatScripts = std::string(KESTREL_SOURCE_DIR) + "/demo/Data/Scripts/Combat/";

class SampleAbilityTest : public ktest::CombatTest
{
protected:
    // The base hooks actions and entities to Lua; categories and items are added here because the
    // definition scripts create those too. All of this, pictures included, has to be in place
    // before the first call of Define.
    void SetUp() override
    {
        CombatTest::SetUp();
        AdventureCombatActionCategory::HookToLuaState(L());
        AdventureItem::HookToLuaState(L());
        // The folders are added before any bitmap is registered under them.
        for (const char* rPath : { "Root/Images/Portraits/Turn/", "Root/Images/Portraits/Combat/", "Root/Images/Portraits/Face/",
                                    "Root/Images/AdventureUI/Animations/" }) {
            mLibrary->AddPath(rPath);
        }
        for (const char* rName : { "Zev", "Radavidovi", "MossGolem" }) {
            for (const char* rKind : { "Turn", "Combat", "Face" }) {
                // Empty bitmaps: the queue reads their sizes to place numbers.
                const std::string tPath = std::string("Root/Images/Portraits/") + rKind + "/" + rName;
                // The library gets the delete function together with the bitmap, so the test does
                // not free it.
                mLibrary->RegisterPointer(tPath.c_str(), new BirchBitmap(), BirchBitmap::DeleteThis);
            }
        }
        ktest::RegisterSampleAbilityIcons(mLibrary);
        for (const char* rFrame : { "Slash0", "Slash1", "Slash2", "Slash3", "Heal0", "Heal1", "Heal2", "Rally0", "Rally1", "Rally2" }) {
            mLibrary->RegisterPointer(Frame(rFrame).c_str(), new BirchBitmap(), BirchBitmap::DeleteThis);
        }
    }

    // Registration and the later lookups both build their path here, so a frame can be compared by
    // address with the library's entry.
    static std::string Frame(const char* pName) { return std::string("Root/Images/AdventureUI/Animations/") + pName; }

    // Runs a definition script with the object active; returns what it printed.
    std::string Define(RootObject& rObject, const std::string& pScript)
    {
        ktest::StderrCapture tCapture;
        // The object is on the library's active stack only while the script runs, which is how the
        // script knows what it defines. The capture has to start before this call, or a Lua error
        // would go unnoticed.
        mLua->PushExecPop(&rObject, (cxCombatScripts + pScript).c_str());
        return tCapture.Stop();
    }

    // A party character defined by its script and placed in a slot.
    AdventureCombatEntity* AddCharacter(const char* pName, int pSlot)
    {
        AdventureCombatEntity* nEntity = new AdventureCombatEntity();
        nEntity->SetName(pName);
        // A gtest ASSERT needs a function returning void, so this is an EXPECT: a failing script
        // is reported and the character is still placed.
        EXPECT_EQ(Define(*nEntity, std::string("Party/") + pName + ".lua"), "") << pName;
        UI()->RegisterPartyCharacter(nEntity);
        // ActivateMember finds the character by name, so it must be named and registered first.
        UI()->ActivateMember(pName, pSlot);
        return nEntity;
    }

    // Returns null both when the name is missing and when it belongs to a plain category. The type
    // check has to come before the downcast, since both kinds share one list.
    static AdventureCombatAction* Ability(BirchLinkedList* pList, const char* pName)
    {
        AdventureCombatActionCategory* rEntry = static_cast<AdventureCombatActionCategory*>(pList->GetElementByName(pName));
        if (!rEntry || !rEntry->IsOfType(AdventureCombatAction::cxTypeCode)) return nullptr;
        return static_cast<AdventureCombatAction*>(rEntry);
    }
};

TEST_F(SampleAbilityTest, PartyAbilities)
{
    AdventureCombatEntity* rZev = AddCharacter("Zev", 0);
    AdventureCombatEntity* rRada = AddCharacter("Radavidovi", 1);

    // Zev's attack: one enemy, four slash frames, its three sounds.
    AdventureCombatAction* rAttack = Ability(rZev->GetActionList(), "Attack");
    ASSERT_NE(rAttack, nullptr);
    EXPECT_STREQ(rAttack->GetTargetString(), "One Enemy");
    ASSERT_NE(rAttack->GetAnimation(), nullptr);
    // Stops the test on a wrong count, because the loop below asks for frames 0 to 3.
    ASSERT_EQ(rAttack->GetAnimation()->GetFrameCount(), 4);
    for (int i = 0; i < 4; i++) {
        const std::string tFrame = Frame(("Slash" + std::to_string(i)).c_str());
        // Compares addresses: the animation has to hold the library's own bitmap for each frame,
        // in order.
        EXPECT_EQ(static_cast<void*>(rAttack->GetAnimation()->GetFrame(i)), mLibrary->GetEntry(tFrame.c_str())) << i;
    }
    EXPECT_STREQ(rAttack->GetSoundEffectImpact(), "Combat|Slash");
    EXPECT_STREQ(rAttack->GetSoundEffectCrit(), "Combat|Critical");
    EXPECT_STREQ(rAttack->GetSoundEffectMiss(), "Combat|Miss");

    // A category of two abilities.
    AdventureCombatActionCategory* rSkills = static_cast<AdventureCombatActionCategory*>(rZev->GetActionList()->GetElementByName("Skills"));
    ASSERT_NE(rSkills, nullptr);
    EXPECT_FALSE(rSkills->IsOfType(AdventureCombatAction::cxTypeCode));
    ASSERT_EQ(rSkills->GetSublist()->GetListSize(), 2);
    AdventureCombatAction* rLunge = Ability(rSkills->GetSublist(), "Lunge");
    ASSERT_NE(rLunge, nullptr);
    EXPECT_EQ(rLunge->GetSpeedModifier(), 5);
    ASSERT_NE(Ability(rSkills->GetSublist(), "Riposte"), nullptr);

    // The heal: Radavidovi mends Zev.
    AdventureCombatActionCategory* rRemedies =
        static_cast<AdventureCombatActionCategory*>(rRada->GetActionList()->GetElementByName("Remedies"));
    ASSERT_NE(rRemedies, nullptr);
    AdventureCombatAction* rPoultice = Ability(rRemedies->GetSublist(), "Poultice");
    ASSERT_NE(rPoultice, nullptr);
    // Lowered so that the heal has room to show: going from 40 to 65 means a mend of 25.
    rZev->SetHealth(40);
    UI()->BuildTargetList(rRada, rPoultice->GetTargettingFlag());
    ASSERT_EQ(UI()->GetTargetList()->GetListSize(), 2);
    // The last argument is an index into the target list. Zev's is looked up by pointer, so the
    // test does not depend on the order in which the list was built.
    rPoultice->Execute(rRada, UI()->GetTargetList(), UI()->GetTargetList()->GetSlotOfElementByPtr(rZev));
    EXPECT_EQ(rZev->GetHealth(), 65);

    // The buff: the whole party's attack rises for three turns.
    AdventureCombatAction* rRally = Ability(rRemedies->GetSublist(), "Rally");
    ASSERT_NE(rRally, nullptr);
    UI()->BuildTargetList(rRada, rRally->GetTargettingFlag());
    // One execution with index 0 has to reach both members, the user Radavidovi included, as the
    // two checks below show.
    rRally->Execute(rRada, UI()->GetTargetList(), 0);
    EXPECT_EQ(rZev->ComputeTotalModifier(8), 20);
    EXPECT_EQ(rRada->ComputeTotalModifier(8), 20);
}

// An ability's help, shown on the status screen, names the figures the ability uses. The
// small face drops a one-pixel decimal point at the default window ("1.4" read "14"), so
// the help gives shares in percent and no figure with a point in it.
TEST_F(SampleAbilityTest, HelpTextsNameTheAbilitysOwnFigures)
{
    AdventureCombatEntity* rZev = AddCharacter("Zev", 0);
    AddCharacter("Radavidovi", 1);
    AdventureCombatActionCategory* rSkills = static_cast<AdventureCombatActionCategory*>(rZev->GetActionList()->GetElementByName("Skills"));
    ASSERT_NE(rSkills, nullptr);
    AdventureCombatAction* rLunge = Ability(rSkills->GetSublist(), "Lunge");
    ASSERT_NE(rLunge, nullptr);
    ASSERT_NE(rLunge->GetExtendedDescription(), nullptr);
    const std::string tHelp = rLunge->GetExtendedDescription();
    // The expected phrases are built from the ability's own values, so changing a figure in the
    // script without its help text fails here. A factor of 1.4 would become "140%"; lround keeps a
    // float product just below 140 from being cut to 139.
    const std::string cxFigures[] = {
        "piercing damage of " + std::to_string(static_cast<int>(std::lround(rLunge->GetDamageAmount(1) * 100.0f))) + "% of Zev's attack",
        "ignores " + std::to_string(rLunge->GetProtectionBypass()) + " points of protection",
    };
    for (const std::string& rFigure : cxFigures) EXPECT_NE(tHelp.find(rFigure), std::string::npos) << rFigure << " in: " << tHelp;

    for (const char* rName : { "Zev", "Radavidovi" }) {
        std::vector<AdventureCombatActionCategory*> tEntries;
        AdventureCombatEntity* rMember = UI()->GetPartyMemberS(rName);
        ASSERT_NE(rMember, nullptr);
        for (BirchLinkedListEntry* rEntry = rMember->GetActionList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            AdventureCombatActionCategory* rAction = static_cast<AdventureCombatActionCategory*>(rEntry->rData);
            tEntries.push_back(rAction);
            // Single abilities have no sublist to walk, and a category may come without one; the
            // entry itself is already collected.
            if (rAction->IsOfType(AdventureCombatAction::cxTypeCode) || !rAction->GetSublist()) continue;
            for (BirchLinkedListEntry* rSub = rAction->GetSublist()->GetHeadEntry(); rSub; rSub = rSub->rNext) {
                tEntries.push_back(static_cast<AdventureCombatActionCategory*>(rSub->rData));
            }
        }
        for (AdventureCombatActionCategory* rAction : tEntries) {
            for (const char* rText : { rAction->GetDescription(), rAction->GetExtendedDescription() }) {
                const std::string tText = rText ? rText : "";
                // Starting at 1 and stopping one short of the end gives each tested character two
                // neighbours. In "1.4" only i = 1 is tested, and it fails; a full stop before a
                // space passes. Writing i + 1 < size instead of i < size - 1 matters for empty
                // text, where the unsigned subtraction would wrap round.
                for (size_t i = 1; i + 1 < tText.size(); i++) {
                    // isdigit is undefined for negative values, which a plain char can hold for
                    // bytes outside ASCII, hence the casts.
                    EXPECT_FALSE(tText[i] == '.' && std::isdigit(static_cast<unsigned char>(tText[i - 1])) &&
                                 std::isdigit(static_cast<unsigned char>(tText[i + 1])))
                        << rAction->GetName() << ": " << tText;
                }
            }
        }
    }
}

TEST_F(SampleAbilityTest, CombatItem)
{
    AdventureInventory::HookToLuaState(L());
    // Taken before the script runs: an item definition that pushes an object and fails to pop it
    // would leave the stack larger.
    const int tStack = mLibrary->GetActiveStackSize();
    ktest::StderrCapture tCapture;
    const std::string tItemList = std::string(KESTREL_SOURCE_DIR) + "/demo/Data/Adventure/Items/ItemList.lua";
    // The script receives one string argument, the name of the item to create, and the item is
    // then fetched from the inventory.
    mLua->ExecuteLuaFile(tItemList.c_str(), 1, "S", "Healing Tonic");
    EXPECT_EQ(tCapture.Stop(), "");
    EXPECT_EQ(mLibrary->GetActiveStackSize(), tStack);
    AdventureItem* rTonic = AdventureInventory::Fetch()->GetItem("Healing Tonic");
    ASSERT_NE(rTonic, nullptr);
    AdventureCombatAction* rAction = rTonic->GetCombatAction();
    ASSERT_NE(rAction, nullptr);
    EXPECT_STREQ(rAction->GetTargetString(), "One Friendly");
    EXPECT_EQ(rAction->GetTargetHealing(), 30);
    ASSERT_NE(rAction->GetAnimation(), nullptr);
    EXPECT_EQ(static_cast<void*>(rAction->GetAnimation()->GetFrame(2)), mLibrary->GetEntry(Frame("Heal2").c_str()));
}

// The smoke bomb worn in an item slot does what its description says from the grid: one
// throw blinds every enemy for a turn.
TEST_F(SampleAbilityTest, SmokeBombBlindsEveryEnemyForATurn)
{
    AdventureInventory::HookToLuaState(L());
    ktest::StderrCapture tCapture;
    const std::string tItemList = std::string(KESTREL_SOURCE_DIR) + "/demo/Data/Adventure/Items/ItemList.lua";
    mLua->ExecuteLuaFile(tItemList.c_str(), 1, "S", "Smoke Bomb");
    EXPECT_EQ(tCapture.Stop(), "");
    AdventureItem* rBomb = AdventureInventory::Fetch()->GetItem("Smoke Bomb");
    ASSERT_NE(rBomb, nullptr);
    EXPECT_EQ(rBomb->GetEquipSlot(), 4);
    EXPECT_EQ(rBomb->GetChargesMax(), 3);
    EXPECT_TRUE(rBomb->CanBeUsedInCombatRightNow());
    AdventureCombatAction* rAction = rBomb->GetCombatAction();
    ASSERT_NE(rAction, nullptr);
    EXPECT_STREQ(rAction->GetTargetString(), "All Enemies");
    // The head of this list is dereferenced next, so a wrong count has to end the test.
    ASSERT_EQ(rAction->GetEffectList()->GetListSize(), 1);
    const ActionEffectPack* rBlind = static_cast<const ActionEffectPack*>(rAction->GetEffectList()->GetHead());
    EXPECT_EQ(rBlind->mEffectCode, 5);
    // One of each enemy's turns: the throw is the thrower's turn.
    EXPECT_EQ(AdventureCombatEntity::CountTurnsStillToCome(rBlind->mEffectCode, rBlind->mDuration, false), 1);
    EXPECT_GT(rBlind->mStrength, 0);
}

// Takes the golem through three decisions with one AI script: a plain attack at full health, Stone
// Skin once its health is low, and attack again while the skin holds. Each choice is read from the
// static strings xUseAction and xUseTarget, which the guards in CombatTest restore afterwards.
TEST_F(SampleAbilityTest, GolemMind)
{
    AdventureCombatEntity* rZev = AddCharacter("Zev", 0);
    AdventureCombatEntity* nGolem = new AdventureCombatEntity();
    nGolem->SetName("Moss Golem");
    nGolem->FlagAsEnemy();
    ASSERT_EQ(Define(*nGolem, "Enemies/Moss Golem.lua"), "");
    UI()->RegisterEnemyCharacter(nGolem);
    // The definition names the script from the data folder; the test reads it from the sources.
    nGolem->SetAIOverride((cxCombatScripts + "AI/Moss Golem.lua").c_str());

    ktest::StderrCapture tCapture;
    nGolem->BeginCombat();
    nGolem->BeginRound();
    nGolem->RunSmartAI();
    EXPECT_STREQ(AdventureCombatEntity::xUseAction, "Attack");
    EXPECT_STREQ(AdventureCombatEntity::xUseTarget, "Random");
    EXPECT_FALSE(nGolem->IsPassingTurn());

    nGolem->SetHealth(30);
    nGolem->RunSmartAI();
    EXPECT_STREQ(AdventureCombatEntity::xUseAction, "Stone Skin");
    // The test does not execute the action itself: RunSmartAI has already carried it out, so the
    // effect and its protection show at once.
    EXPECT_TRUE(nGolem->IsEffectPresent("Stone Skin"));
    EXPECT_EQ(nGolem->GetProtection(), 25);
    // Health is still 30, so only the active effect can turn the choice back to Attack.
    nGolem->RunSmartAI();
    EXPECT_STREQ(AdventureCombatEntity::xUseAction, "Attack");
    EXPECT_EQ(tCapture.Stop(), "");
    EXPECT_LE(rZev->GetHealth(), rZev->GetHealthMax());
}

// The command grid is five cells wide and three high; a player reaches an ability or
// category only through its cell, and the top row's last two cells hold the items, the
// bottom row's last two retreat and surrender.
TEST_F(SampleAbilityTest, EveryAbilitySitsOnACellOfItsOwn)
{
    AdventureCombatEntity* rZev = AddCharacter("Zev", 0);
    AdventureCombatEntity* rRada = AddCharacter("Radavidovi", 1);
    const auto CheckCells = [](BirchLinkedList* pList, bool pTopLevel, const std::string& pWhere) {
        // A new set for each list: a category opens a grid of its own, so its abilities may reuse
        // cells taken at the top level.
        std::set<int> tTaken;
        for (BirchLinkedListEntry* rEntry = pList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const AdventureCombatActionCategory* rCell = static_cast<AdventureCombatActionCategory*>(rEntry->rData);
            const int tColumn = rCell->GetUIRenderX();
            const int tRow = rCell->GetUIRenderY();
            EXPECT_TRUE(tColumn >= 0 && tColumn < 5 && tRow >= 0 && tRow < 3) << pWhere << " " << rEntry->rName;
            // Cells are numbered row by row from 0 to 14: column 3 of row 0 is 3, column 4 of row
            // 2 is 14. The range check above is needed as well, because column 5 of row 0 would
            // give 5, the number of column 0 in row 1.
            const int tCell = tColumn + tRow * 5;
            // insert reports false in second when the number is already in the set, meaning two
            // entries share a cell.
            EXPECT_TRUE(tTaken.insert(tCell).second) << pWhere << " " << rEntry->rName << " shares its cell";
            // Reserved cells count only in the top-level grid; inside a category all fifteen may
            // be used.
            if (pTopLevel) {
                EXPECT_TRUE(tCell != AdventureCombatUI::cxCellItemA && tCell != AdventureCombatUI::cxCellItemB &&
                            tCell != AdventureCombatUI::cxCellRetreat && tCell != AdventureCombatUI::cxCellSurrender)
                    << pWhere << " " << rEntry->rName;
            }
        }
    };
    for (AdventureCombatEntity* rMember : { rZev, rRada }) {
        CheckCells(rMember->GetActionList(), true, rMember->GetName());
        for (BirchLinkedListEntry* rEntry = rMember->GetActionList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            AdventureCombatActionCategory* rCategory = static_cast<AdventureCombatActionCategory*>(rEntry->rData);
            if (rCategory->IsOfType(AdventureCombatAction::cxTypeCode)) continue;
            // An empty category would pass CheckCells without a single check, so its size is
            // tested separately.
            EXPECT_GT(rCategory->GetSublist()->GetListSize(), 0) << rEntry->rName;
            CheckCells(rCategory->GetSublist(), false, std::string(rMember->GetName()) + "/" + rEntry->rName);
        }
    }
}

// The animation frames come from the sample data's combat animation archive, each
// picture in the middle of the square the screen draws it in.
class SampleAnimationFrames : public ktest::SampleDataTest
{
};

TEST_F(SampleAnimationFrames, LoadFromTheArchive)
{
    ktest::StderrCapture tCapture;
    mLua->ExecuteLuaFile("Data/Scripts/Combat/Animations/LoadAnimations.lua");
    EXPECT_EQ(tCapture.Stop(), "");
    // The first and last frame stand for each of the three sequences.
    for (const char* rFrame : { "Slash0", "Slash3", "Heal0", "Heal2", "Rally0", "Rally2" }) {
        const BirchBitmap* rImage =
            static_cast<BirchBitmap*>(mLibrary->GetEntry((std::string("Root/Images/AdventureUI/Animations/") + rFrame).c_str()));
        ASSERT_NE(rImage, nullptr) << rFrame;
        // The screen draws a frame from the top-left of a 300-pixel square about the
        // combatant: the 64-pixel picture sits in the square's middle.
        EXPECT_EQ(rImage->GetTrueWidth(), 300) << rFrame;
        EXPECT_EQ(rImage->GetTrueHeight(), 300) << rFrame;
        // The margin is (300 - 64) / 2 = 118, and 118 + 64 = 182 is the far edge. These are
        // bounds, not exact values, so a bitmap that stores less than the full 64 pixels also
        // fits: offset 125 with width 50 ends at 175.
        EXPECT_GE(rImage->GetXOffset(), 118) << rFrame;
        EXPECT_LE(rImage->GetXOffset() + rImage->GetWidth(), 182) << rFrame;
        EXPECT_GE(rImage->GetYOffset(), 118) << rFrame;
        EXPECT_LE(rImage->GetYOffset() + rImage->GetHeight(), 182) << rFrame;
    }
}

} // namespace
