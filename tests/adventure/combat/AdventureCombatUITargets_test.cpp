// Target lists for every targeting mode and the include-all and downed-only bits,
// for a party user and for an enemy user.
#include "adventure/combat/CombatFixtures.h"
#include "core/base/BirchLinkedList.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Sets up three party members and two enemies, has the combat screen build target lists and
// compares them as strings of names. SetUp places the combatants, Targets rebuilds the screen's
// list and reads it back in order, and the tests also check the flags the screen stored. Mei and
// Golem are at zero health, so the rows show downed party members being filtered while a downed
// enemy stays listed.
class CombatTargetTest : public ktest::CombatTest
{
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        mZev = AddMember("Zev", 0);
        // Slot 1 stays empty.
        mMei = AddMember("Mei", 2);
        mMei->SetHealth(0);
        mJun = AddMember("Jun", 3);
        mWasp = AddEnemy("Wasp");
        mGolem = AddEnemy("Golem");
        mGolem->SetHealth(0);
    }

    // The target list as names joined by spaces.
    std::string Targets(AdventureCombatEntity* pUser, int pFlags)
    {
        UI()->BuildTargetList(pUser, static_cast<uint8_t>(pFlags));
        std::string tResult;
        for (BirchLinkedListEntry* rEntry = UI()->GetTargetList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            if (!tResult.empty()) tResult += " ";
            tResult += static_cast<AdventureCombatEntity*>(rEntry->rData)->GetName();
        }
        return tResult;
    }

    AdventureCombatEntity* mZev = nullptr;
    AdventureCombatEntity* mMei = nullptr;
    AdventureCombatEntity* mJun = nullptr;
    AdventureCombatEntity* mWasp = nullptr;
    AdventureCombatEntity* mGolem = nullptr;
};

TEST_F(CombatTargetTest, ModesAndBits)
{
    struct Case
    {
        bool mEnemyUser;
        int mFlags;
        const char* mExpected;
    };
    // The downed-only bit does not drop the user: 3 | 32 lists Zev, who stands, and Mei. With both
    // bits, 3 | 48, the result is the same, so downed-only wins over include-all.
    const Case cxCases[] = {
        // A party member aims.
        { false, 0, "" },
        { false, 1, "Zev" },
        { false, 2, "Jun" },
        { false, 3, "Zev Jun" },
        { false, 7, "Zev Jun" },
        { false, 2 | 16, "Mei Jun" },
        { false, 3 | 32, "Zev Mei" },
        { false, 3 | 48, "Zev Mei" },
        { false, 4, "Wasp Golem" },
        { false, 8, "Wasp Golem" },
        { false, 5, "Jun Wasp Golem" },
        { false, 6, "Zev Jun Wasp Golem" },
        { false, 9, "Zev Jun Wasp Golem" },
        { false, 9 | 16, "Zev Mei Jun Wasp Golem" },
        { false, 6 | 32, "Zev Mei Wasp Golem" },
        { false, 10, "" },
        { false, 15, "" },
        // An enemy aims: its own side is the enemy list; the bits do not open the party.
        { true, 1, "Wasp" },
        { true, 2, "Golem" },
        { true, 3, "Wasp Golem" },
        { true, 4, "Zev Jun" },
        { true, 4 | 16, "Zev Jun" },
        { true, 8 | 32, "Zev Jun" },
        { true, 5, "Zev Jun Golem" },
        { true, 9 | 32, "Wasp Mei Golem" },
    };
    for (const Case& rCase : cxCases) {
        AdventureCombatEntity* rUser = rCase.mEnemyUser ? mWasp : mZev;
        EXPECT_EQ(Targets(rUser, rCase.mFlags), rCase.mExpected) << rCase.mEnemyUser << " " << rCase.mFlags;
        // Modes 0 and 10 to 15 are stored as 0; other flags are kept whole. 9 | 16 is 25, whose
        // low four bits give 9, so 25 is expected.
        const int tStored = (rCase.mFlags & 15) == 0 || (rCase.mFlags & 15) >= 10 ? 0 : rCase.mFlags;
        EXPECT_EQ(UI()->GetTargettingFlags(), tStored) << rCase.mFlags;
    }
    // The last row left three names in the list, so a null user has to empty it.
    EXPECT_EQ(Targets(nullptr, 4), "");
}

TEST_F(CombatTargetTest, EveryoneButTheLoneUser)
{
    mJun->SetHealth(0);
    mWasp->SetHealth(0);
    UI()->GetEnemyList()->ClearList();
    UI()->GetEnemyFieldRecords()->ClearList();
    EXPECT_EQ(Targets(mZev, 5), "");
    EXPECT_EQ(UI()->GetPartyCount(), 3);
    // The index counts filled slots: slot 1 is empty, so index 1 is Mei in slot 2, and index 3 is
    // past the end.
    EXPECT_EQ(UI()->GetPartyMember(1), mMei);
    EXPECT_EQ(UI()->GetPartyMember(3), nullptr);
    EXPECT_EQ(UI()->GetSlotOfPartyCharacter("JUN"), 3);
    // The name "Null" empties the slot.
    UI()->ActivateMember("Null", 3);
    EXPECT_FALSE(UI()->IsEntityInParty(mJun));
}

} // namespace
