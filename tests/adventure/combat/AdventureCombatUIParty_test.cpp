// The party roster, archive and active slots, and the party script functions.
#include "../PartyFixture.h"

#include "support/StderrCapture.h"

#include <vector>

namespace {

// Fixture for the roster and its four slots. Registering a character only puts it in the roster;
// it joins the active party when ActivateMember gives it a slot. SetSlots and Slots write and read
// the slots as lists of names, so a test can compare the whole party at once.
class PartyRosterTest : public ktest::PartyTest
{
protected:
    // Plain characters A, B, C, D in the roster.
    void MakeRoster()
    {
        for (const char* rName : {"A", "B", "C", "D"}) {
            AdventureCombatEntity* nEntity = new AdventureCombatEntity();
            nEntity->SetName(rName);
            Combat()->RegisterPartyCharacter(nEntity);
        }
    }
    // The four slots as names, "-" for an empty one.
    std::vector<std::string> Slots()
    {
        std::vector<std::string> tSlots;
        for (int i = 0; i < AdventureCombatUI::cxPartySlots; i++) {
            // The name is null for an empty slot, and a string must not be built from null.
            const char* tName = Combat()->GetNameOfCharacterInSlot(i);
            tSlots.push_back(tName ? tName : "-");
        }
        return tSlots;
    }
    // Needs four entries. Clearing first keeps old occupants from being swapped around. The name
    // "Null" empties a slot, and a name given twice ends up in the later slot only, because
    // activating it again moves it.
    void SetSlots(const std::vector<std::string>& pSlots)
    {
        Combat()->ClearParty();
        for (int i = 0; i < 4; i++) Combat()->ActivateMember(pSlots[i] == "-" ? "Null" : pSlots[i].c_str(), i);
    }
};

TEST_F(PartyRosterTest, ActivateMemberTakesSwapsOrEmptiesSlots)
{
    MakeRoster();
    struct Case
    {
        std::vector<std::string> mBefore;
        const char* mName;
        int mSlot;
        std::vector<std::string> mAfter;
    };
    // In order: a member already active swaps with the occupant, a newcomer replaces the occupant,
    // and a move to an empty slot leaves the old one empty. Staying put changes nothing. "Null" is
    // matched in any case, but character names are not, so "c" does not find C. Unknown names and
    // slots 4 and -1 leave the party alone.
    const Case cxCases[] = {
        {{"A", "B", "-", "-"}, "B", 0, {"B", "A", "-", "-"}},
        {{"A", "B", "-", "-"}, "C", 1, {"A", "C", "-", "-"}},
        {{"A", "-", "-", "-"}, "A", 3, {"-", "-", "-", "A"}},
        {{"A", "B", "-", "-"}, "A", 0, {"A", "B", "-", "-"}},
        {{"A", "B", "-", "-"}, "nULL", 1, {"A", "-", "-", "-"}},
        {{"A", "B", "-", "-"}, "Nobody", 2, {"A", "B", "-", "-"}},
        {{"A", "B", "-", "-"}, "c", 2, {"A", "B", "-", "-"}},
        {{"A", "B", "-", "-"}, "C", 4, {"A", "B", "-", "-"}},
        {{"A", "B", "-", "-"}, "C", -1, {"A", "B", "-", "-"}},
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(std::string(rCase.mName) + " to " + std::to_string(rCase.mSlot));
        SetSlots(rCase.mBefore);
        Combat()->ActivateMember(rCase.mName, rCase.mSlot);
        EXPECT_EQ(Slots(), rCase.mAfter);
    }
    Combat()->ActivateMember(nullptr, 0);
    // All four characters remain after the swaps, replacements and emptied slots, as the slots
    // only pick from the roster.
    EXPECT_EQ(Combat()->GetPartyList()->GetListSize(), 4) << "leaving the active party keeps the roster";
}

TEST_F(PartyRosterTest, LookupsBySlotAndName)
{
    MakeRoster();
    // The gaps matter: GetPartyMember counts occupied slots only, so A in slot 1 is member 0 and B
    // in slot 3 is member 1, while GetSlotOfPartyCharacter returns the real slot.
    SetSlots({"-", "A", "-", "B"});
    EXPECT_EQ(Combat()->GetPartyCount(), 2);
    EXPECT_STREQ(Combat()->GetPartyMember(0)->GetName(), "A");
    EXPECT_STREQ(Combat()->GetPartyMember(1)->GetName(), "B");
    EXPECT_EQ(Combat()->GetPartyMember(2), nullptr);
    EXPECT_EQ(Combat()->GetPartyMember(-1), nullptr);
    EXPECT_EQ(Combat()->GetSlotOfPartyCharacter("b"), 3);
    EXPECT_EQ(Combat()->GetSlotOfPartyCharacter("C"), -1);
    EXPECT_EQ(Combat()->GetSlotOfPartyCharacter(nullptr), -1);
    EXPECT_TRUE(Combat()->IsCharacterInActiveParty("a"));
    EXPECT_FALSE(Combat()->IsCharacterInActiveParty(nullptr));
    // The active party is searched without regard to case, so "a" was found above, but the roster
    // lookups need the exact name.
    EXPECT_FALSE(Combat()->DoesCharacterExist("a"));
    EXPECT_EQ(Combat()->GetPartyMemberS("a"), nullptr);
    EXPECT_TRUE(Combat()->DoesCharacterExist("A"));
    EXPECT_EQ(Combat()->GetNameOfCharacterInSlot(4), nullptr);
    EXPECT_TRUE(Combat()->IsEntityInParty(Combat()->GetPartyMemberS("B")));
    // C is in the roster but holds no slot, which does not count as being in the party.
    EXPECT_FALSE(Combat()->IsEntityInParty(Combat()->GetPartyMemberS("C")));
}

TEST_F(PartyRosterTest, ArchivingLeavesTheSlotsAndComesBackToTheRosterOnly)
{
    MakeRoster();
    // The second B moves the first, so the slots become A, empty, empty, B before the archiving.
    SetSlots({"A", "B", "-", "B"});
    Combat()->ArchivePartyCharacter("B");
    EXPECT_EQ(Slots(), (std::vector<std::string>{"A", "-", "-", "-"}));
    // DoesCharacterExist looks at the roster alone, unlike GetPartyMemberS below.
    EXPECT_FALSE(Combat()->DoesCharacterExist("B"));
    ASSERT_NE(Combat()->GetPartyMemberS("B"), nullptr) << "the archive is searched too";
    Combat()->ArchivePartyCharacter("Nobody");
    EXPECT_EQ(Combat()->UnarchivePartyCharacter("Nobody"), nullptr);
    AdventureCombatEntity* rB = Combat()->UnarchivePartyCharacter("B");
    ASSERT_NE(rB, nullptr);
    EXPECT_TRUE(Combat()->DoesCharacterExist("B"));
    // Coming back does not restore the slot; the character has to be activated again.
    EXPECT_FALSE(Combat()->IsEntityInParty(rB));
    EXPECT_EQ(Combat()->GetArchiveList()->GetListSize(), 0);
    // The name may be the roster entry's own copy.
    Combat()->ArchivePartyCharacter(Combat()->GetPartyList()->GetNameOfElementBySlot(0));
    // The archive was empty just before, so one entry shows that the character was moved although
    // the name passed in belonged to the roster entry being removed.
    EXPECT_EQ(Combat()->GetArchiveList()->GetListSize(), 1);
}

TEST_F(PartyRosterTest, RestoreAndExperienceReachOnlyTheActiveSlots)
{
    CreateCharacter("Mei");
    CreateCharacter("Kit");
    // Kit stays in the roster without a slot and serves as the control for both checks.
    Combat()->ActivateMember("Mei", 1);
    AdventureCombatEntity* rMei = Combat()->GetPartyMemberS("Mei");
    AdventureCombatEntity* rKit = Combat()->GetPartyMemberS("Kit");
    rMei->SetHealth(1);
    rKit->SetHealth(1);
    ASSERT_TRUE(Run("AC_SetProperty('Restore Party')"));
    EXPECT_EQ(rMei->GetHealth(), rMei->GetHealthMax());
    EXPECT_EQ(rKit->GetHealth(), 1);
    Combat()->Debug_AwardEXP(150);
    EXPECT_EQ(rMei->GetLevel(), 1);
    EXPECT_EQ(rKit->GetXP(), 0);
}

TEST_F(PartyRosterTest, PartyScriptFunctions)
{
    // The literals join into a single Lua chunk, which needs no separators between statements.
    // Each created member becomes the active object and has to be popped. Passing true as the
    // second argument puts X in the archive instead of the roster.
    ASSERT_TRUE(Run("AC_CreatePartyMember('Mei') DL_PopActiveObject()"
                    "AC_CreatePartyMember('X', true) DL_PopActiveObject()"
                    "AC_CreatePartyMember('Kit') DL_PopActiveObject()"
                    "AC_SetProperty('Set Party', 1, 'Kit')"
                    "AC_SetProperty('set party', 3, 'Mei')"
                    "gxSlot = AC_GetProperty('Character Party Slot', 'mei')"
                    "gxInSlot = AC_GetProperty('Character In Slot', 1)"
                    "gxEmptySlot = AC_GetProperty('Character In Slot', 0)"
                    "gxBadSlot = AC_GetProperty('Character In Slot', 9)"
                    "gxInParty = AC_GetProperty('Is Character In Party', 'KIT')"
                    "gxExistsX = AC_GetProperty('Does Character Exist', 'X')"
                    "gxExistsMei = AC_GetProperty('Does Character Exist', 'Mei')"
                    "AC_SetProperty('Memory Cursor', true)"
                    "gxCursor = AC_GetProperty('Is Memory Cursor', 0)"));
    EXPECT_EQ(GlobalText("gxSlot"), "3");
    EXPECT_EQ(GlobalText("gxInSlot"), "Kit");
    // Scripts get the text "Null" for an empty slot and for one out of range, where the C++ call
    // returns a null pointer.
    EXPECT_EQ(GlobalText("gxEmptySlot"), "Null");
    EXPECT_EQ(GlobalText("gxBadSlot"), "Null");
    EXPECT_EQ(GlobalText("gxInParty"), "true");
    EXPECT_EQ(GlobalText("gxExistsX"), "false");
    EXPECT_EQ(GlobalText("gxExistsMei"), "true");
    EXPECT_EQ(GlobalText("gxCursor"), "true");

    // Pushing: by name from roster or archive, by occupied slot, or a placeholder.
    const int tStack = mLibrary.GetActiveStackSize();
    struct Case
    {
        const char* mCall;
        const char* mExpected; // null: nothing active
    };
    // With a second argument of any type, the number counts occupied slots: Kit in slot 1 is 0,
    // Mei in slot 3 is 1, and 2 finds nobody.
    const Case cxCases[] = {
        {"AC_PushPartyMember('X')", "X"},
        {"AC_PushPartyMember(0, 0)", "Kit"},
        {"AC_PushPartyMember(1, 'any')", "Mei"},
        {"AC_PushPartyMember(2, 0)", nullptr},
        {"AC_PushPartyMember('Nobody')", nullptr},
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mCall);
        ASSERT_TRUE(Run(rCase.mCall));
        // A failed lookup still pushes an entry, a null one, so the script's matching pop stays
        // balanced.
        EXPECT_EQ(mLibrary.GetActiveStackSize(), tStack + 1);
        const AdventureCombatEntity* rActive = static_cast<AdventureCombatEntity*>(mLibrary.GetActiveObject());
        if (rCase.mExpected) {
            ASSERT_NE(rActive, nullptr);
            EXPECT_STREQ(rActive->GetName(), rCase.mExpected);
        } else {
            EXPECT_EQ(rActive, nullptr);
        }
        ASSERT_TRUE(Run("DL_PopActiveObject()"));
    }

    // Errors name the function, the key and the count.
    struct ErrorCase
    {
        const char* mCall;
        const char* mMessage;
    };
    // The reported count includes the key itself, so a call with the key alone has 1 argument.
    const ErrorCase cxErrors[] = {
        {"AC_GetProperty('Is Memory Cursor')", "AC_GetProperty: Failed, cannot resolve Is Memory Cursor with 1 args"},
        {"AC_GetProperty('No Such Key', 1)", "AC_GetProperty: Failed, cannot resolve No Such Key with 2 args"},
        {"AC_SetProperty('Set Party', 1)", "AC_SetProperty: Failed, cannot resolve Set Party with 2 args"},
        {"AC_CreatePartyMember() DL_PopActiveObject()", "AC_CreatePartyMember: Failed, invalid argument list"},
        {"AC_PushPartyMember() DL_PopActiveObject()", "AC_PushPartyMember: Failed, invalid argument list"},
    };
    for (const ErrorCase& rCase : cxErrors) {
        SCOPED_TRACE(rCase.mCall);
        ktest::StderrCapture tErrors;
        // The script still succeeds: the failure is only written to stderr, captured afresh for
        // each case.
        ASSERT_TRUE(Run(rCase.mCall));
        EXPECT_NE(tErrors.Stop().find(rCase.mMessage), std::string::npos);
    }
    EXPECT_EQ(mLibrary.GetActiveStackSize(), tStack);
    // Mei and Kit. X is archived, and the failed creation added no one.
    EXPECT_EQ(Combat()->GetPartyList()->GetListSize(), 2);
}

} // namespace
