// The party and inventory through a whole adventure save: worn gear with cut gems,
// stacks, empty slots and missing characters come back; the preview; counts and
// pairs from a hostile file, every truncation and random byte flips are refused
// or applied without harm.
#include "../PartyFixture.h"

#include "adventure/combat/AdventureCombatActionCategory.h"
#include "core/base/BirchAutoBuffer.h"
#include "core/files/VirtualFile.h"

#include <cmath>
#include <cstring>
#include <regex>
#include <utility>
#include <vector>

namespace {

// Fixture for the save tests. SetUpParty and Saved produce a known file, NewGame puts a
// recognisably different game in its place, and the byte helpers find or change single fields, so
// a test can load the result and tell saved state from left-over state.
class PartySaveTest : public ktest::PartyTest
{
protected:
    std::string SavePath() const { return mDir.File("Saves/File00.blf"); }

    // Mei (slot 0, level 2, half health) wears a sword with a ruby cut twice, plate
    // and a dart with 2 charges; Kit (slot 2) wears only a ring. The pack holds three
    // potions, an opal cut once, and money.
    void SetUpParty()
    {
        CreateCharacter("Mei");
        CreateCharacter("Kit");
        Combat()->ActivateMember("Mei", 0);
        Combat()->ActivateMember("Kit", 2);
        AdventureCombatEntity* rMei = Combat()->GetPartyMemberS("Mei");
        // Experience and half health give Mei values that a freshly created character does not
        // have, so a load that skipped them would show.
        rMei->GainXP(250);
        rMei->SetHealth(rMei->GetHealthMax() / 2);
        mSword = Wear(rMei, 0, "Sword");
        AdventureItem* rRuby = MakeItem("Ruby");
        // The ruby leaves the inventory list before it goes into the sword, because a gem has one
        // owner at a time: the list or a socket.
        Inventory()->LiberateItemP(rRuby);
        // A failed ASSERT here leaves only this helper, not the calling test, so the test would
        // run on with a half-built party.
        ASSERT_EQ(mSword->PlaceGemInSlot(0, rRuby), nullptr);
        // The order of the two cuts matters to the tests: code 3 must come back at index 0 and
        // code 7 at index 1.
        rRuby->ApplyUpgradeByCode(Options("Ruby"), 3);
        rRuby->ApplyUpgradeByCode(Options("Ruby"), 7);
        Wear(rMei, 1, "Plate");
        Wear(rMei, 4, "Dart")->SetCharges(2);
        Wear(Combat()->GetPartyMemberS("Kit"), 3, "Ring");
        for (int i = 0; i < 3; i++) MakeItem("Potion");
        // Stacking turns the three potions into one list entry of size 3. The opal made afterwards
        // is the second entry, so GetItemCount gives 2 although the save holds a record for each
        // potion.
        Inventory()->StackItems();
        MakeItem("Opal")->ApplyUpgradeByCode(Options("Opal"), 9);
        Inventory()->SetPlatina(500);
        // 40000 is above 32767, so the count would not survive a signed 16-bit field.
        Inventory()->SetCraftingMaterial(2, 40000);
    }

    // What a new game makes before a save is loaded: the characters, Kit with a
    // cloak as starting gear, and an inventory that the load replaces.
    void NewGame(bool pWithKit = true)
    {
        // The slots are emptied before the roster list, so that no slot still points to a
        // character that has left it. mSword is not reset here, so tests read the IDs they need
        // from it before calling this.
        Combat()->ClearParty();
        Combat()->GetPartyList()->ClearList();
        Inventory()->Clear();
        CreateCharacter("Mei");
        if (pWithKit) {
            CreateCharacter("Kit");
            // The saved Kit has nothing in slot 1, so the cloak shows whether loading an empty
            // slot really clears what was worn there.
            Wear(Combat()->GetPartyMemberS("Kit"), 1, "Cloak");
        }
        // The loose ring and the 7 platina are the marks by which ExpectUntouched recognises this
        // game. A loaded save would leave 500 platina and no ring in the inventory.
        MakeItem("Ring");
        Inventory()->SetPlatina(7);
    }

    // Holds only after NewGame, which activates nobody and leaves one loose item; Kit's cloak is
    // worn and does not count.
    void ExpectUntouched()
    {
        EXPECT_EQ(Inventory()->GetPlatina(), 7);
        EXPECT_EQ(Combat()->GetPartyCount(), 0);
        ASSERT_NE(Inventory()->GetItem("Ring"), nullptr);
        EXPECT_EQ(Inventory()->GetItemCount(), 1);
    }

    // Saves the current game and returns the file's bytes for inspection or patching. Each call
    // overwrites the same path. The check is an EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    std::string Saved()
    {
        EXPECT_TRUE(mSaves.SaveAdventureFile(SavePath().c_str()));
        return ktest::TempDir::Read(SavePath());
    }

    // Offset of the first byte after a block tag.
    static size_t After(const std::string& pBytes, const char* pTag) { return pBytes.find(pTag) + strlen(pTag); }
    // Overwrites four bytes in the machine's own byte order and keeps the length, provided that
    // four bytes exist at pAt.
    static void PutInt32(std::string& rBytes, size_t pAt, int32_t pValue) { rBytes.replace(pAt, 4, reinterpret_cast<const char*>(&pValue), 4); }
    static int32_t GetInt32(const std::string& pBytes, size_t pAt)
    {
        int32_t tValue = 0;
        // Copied with memcpy because fields follow strings of varying length, so an offset need
        // not be aligned for an int32_t.
        memcpy(&tValue, pBytes.data() + pAt, 4);
        return tValue;
    }
    // Replaces the gem pairs of the inventory block (pOldCount of them), the last
    // bytes before "TOPICS_".
    static std::string WithPairs(const std::string& pBytes, int pOldCount, const std::vector<std::pair<uint32_t, uint32_t>>& pPairs)
    {
        const size_t tTopics = pBytes.find("TOPICS_");
        // Counts back from the next tag: a pair takes 8 bytes and the count before them 4. With
        // four old pairs the count lies 36 bytes before "TOPICS_".
        const size_t tCountAt = tTopics - 4 - 8 * static_cast<size_t>(pOldCount);
        // Guards the computed offset. If the party from SetUpParty yields another number of pairs,
        // the failure shows here and not as a puzzling load result.
        EXPECT_EQ(GetInt32(pBytes, tCountAt), pOldCount);
        std::string tPairs(4, '\0');
        // The count is taken from the list itself, so these files are well formed and only the
        // meaning of their pairs is tested. Two pairs in place of four make the file 16 bytes
        // shorter.
        PutInt32(tPairs, 0, static_cast<int32_t>(pPairs.size()));
        for (const auto& rPair : pPairs) {
            tPairs.append(reinterpret_cast<const char*>(&rPair.first), 4);
            tPairs.append(reinterpret_cast<const char*>(&rPair.second), 4);
        }
        return pBytes.substr(0, tCountAt) + tPairs + pBytes.substr(tTopics);
    }

    AdventureItem* mSword = nullptr;
};

// Flattens the action list into one sequence: each top-level action, then directly the entries of
// its sublist. It goes no deeper than that. The casts require every entry on both levels to be an
// AdventureCombatActionCategory.
std::vector<std::string> ActionNames(const AdventureCombatEntity* pCharacter)
{
    std::vector<std::string> tNames;
    for (const BirchLinkedListEntry* rEntry = pCharacter->GetActionList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const AdventureCombatActionCategory* rAction = static_cast<AdventureCombatActionCategory*>(rEntry->rData);
        tNames.push_back(rAction->GetName());
        for (const BirchLinkedListEntry* rSub = rAction->GetSublist()->GetHeadEntry(); rSub; rSub = rSub->rNext)
            tNames.push_back(static_cast<AdventureCombatActionCategory*>(rSub->rData)->GetName());
    }
    return tNames;
}

TEST_F(PartySaveTest, WornGearCutGemsStacksAndEmptySlotsComeBackWhole)
{
    SetUpParty();
    // IDs and counter are read before NewGame replaces these objects. They must come back
    // unchanged because the gem pairs in the save refer to items by ID.
    const uint32_t tSwordID = mSword->GetItemUniqueID();
    const uint32_t tRubyID = mSword->GetGemInSlot(0)->GetItemUniqueID();
    const uint32_t tPotionID = Inventory()->GetItem("Potion")->GetItemUniqueID();
    const uint32_t tCounter = AdventureItem::xItemUniqueIDCounter;
    const int32_t tMeiHealth = Combat()->GetPartyMemberS("Mei")->GetHealth();
    // 16 is the sword's own 10 plus 6 from the ruby with its two cuts. The same sum is checked
    // again after the load, split into its parts.
    EXPECT_EQ(mSword->GetDamageBoost(), 16);
    Saved();

    NewGame();
    // Started just before the load, so that the empty text proves the load itself printed no
    // warning.
    ktest::StderrCapture tQuiet;
    ASSERT_TRUE(mSaves.LoadFrom(SavePath().c_str()));
    EXPECT_EQ(tQuiet.Stop(), "");

    AdventureCombatEntity* rMei = Combat()->GetPartyMemberS("Mei");
    AdventureCombatEntity* rKit = Combat()->GetPartyMemberS("Kit");
    EXPECT_EQ(Combat()->GetMemberInSlot(0), rMei);
    EXPECT_EQ(Combat()->GetMemberInSlot(1), nullptr);
    EXPECT_EQ(Combat()->GetMemberInSlot(2), rKit);
    EXPECT_EQ(rMei->GetLevel(), 2);
    EXPECT_EQ(rMei->GetXP(), 250);
    EXPECT_EQ(rMei->GetHealth(), tMeiHealth);
    EXPECT_EQ(ActionNames(rMei), (std::vector<std::string>{"Attack", "Arts", "Tricks", "Feint", "Dash"}));

    AdventureItem* rSword = rMei->GetWeapon();
    ASSERT_NE(rSword, nullptr);
    EXPECT_EQ(rSword->GetItemUniqueID(), tSwordID);
    EXPECT_EQ(rSword->GetWearer(), rMei);
    AdventureItem* rRuby = rSword->GetGemInSlot(0);
    ASSERT_NE(rRuby, nullptr);
    EXPECT_EQ(rRuby->GetItemUniqueID(), tRubyID);
    EXPECT_EQ(rRuby->GetUpgradeCode(0), 3);
    EXPECT_EQ(rRuby->GetUpgradeCode(1), 7);
    EXPECT_EQ(rRuby->GetUpgradesTotal(), 2);
    EXPECT_EQ(rRuby->GetDamageBoost(), 6);
    EXPECT_EQ(rSword->GetDamageBoost(), 16);
    EXPECT_EQ(rSword->GetDamageBoostNoGems(), 10);
    EXPECT_EQ(rMei->GetEquipmentBonusTotal().mValues[4], 3) << "the wearer's bleed follows the loaded gem";
    EXPECT_EQ(rMei->GetEquipmentHealthBoost(), 10);
    ASSERT_NE(rMei->GetItemA(), nullptr);
    EXPECT_EQ(rMei->GetItemA()->GetCharges(), 2);
    EXPECT_EQ(rKit->GetArmor(), nullptr) << "a saved empty slot empties the starting gear's slot";
    ASSERT_NE(rKit->GetAccessoryB(), nullptr);
    EXPECT_STREQ(rKit->GetAccessoryB()->GetName(), "Ring");

    EXPECT_EQ(Inventory()->GetItemCount(), 2);
    AdventureItem* rPotion = Inventory()->GetItem("Potion");
    ASSERT_NE(rPotion, nullptr);
    EXPECT_EQ(rPotion->GetStackSize(), 3);
    EXPECT_EQ(rPotion->GetItemUniqueID(), tPotionID);
    AdventureItem* rOpal = Inventory()->GetItem("Opal");
    ASSERT_NE(rOpal, nullptr);
    EXPECT_EQ(rOpal->GetUpgradeCode(0), 9);
    EXPECT_EQ(rOpal->GetProtectionBoost(), 1);
    EXPECT_EQ(Inventory()->GetItem("Ring"), nullptr);
    EXPECT_EQ(Inventory()->GetPlatina(), 500);
    EXPECT_EQ(Inventory()->GetCraftingCount(2), 40000);
    EXPECT_EQ(AdventureItem::xItemUniqueIDCounter, tCounter);
}

TEST_F(PartySaveTest, BlocksHoldTheRecordsInTheirOrder)
{
    SetUpParty();
    const std::string tBytes = Saved();
    const size_t tCombat = After(tBytes, "COMBAT_");
    EXPECT_EQ(tBytes[tCombat], 2) << "roster size";
    // A string is stored as a 2-byte length, low byte first, then its characters without a
    // terminator. The explicit size 5 is needed because the literal contains a zero byte.
    EXPECT_EQ(tBytes.substr(tCombat + 1, 5), std::string("\x03\x00Mei", 5));
    const size_t tInventory = After(tBytes, "INVENTORY_");
    // Counter, money, crafting, then five records: three potions, the opal, the worn ruby.
    EXPECT_EQ(GetInt32(tBytes, tInventory + 20), 5);
    // Pairs: the ruby's two cuts, the opal's one, then the socket.
    const size_t tTopics = tBytes.find("TOPICS_");
    // Four pairs of 8 bytes and the 4-byte count end at the tag. The pairs start at -32, -24, -16
    // and -8. In a cut pair the gem's ID comes first and the code 4 bytes later, hence 3 at -28, 7
    // at -20 and 9 at -12.
    EXPECT_EQ(GetInt32(tBytes, tTopics - 4 * 8 - 4), 4);
    const uint32_t tRubyID = mSword->GetGemInSlot(0)->GetItemUniqueID();
    EXPECT_EQ(static_cast<uint32_t>(GetInt32(tBytes, tTopics - 32)), tRubyID);
    EXPECT_EQ(GetInt32(tBytes, tTopics - 28), 3);
    EXPECT_EQ(GetInt32(tBytes, tTopics - 20), 7);
    EXPECT_EQ(GetInt32(tBytes, tTopics - 12), 9);
    // A socket pair has the same shape as a cut pair, but names the equipment first and the gem
    // second.
    EXPECT_EQ(static_cast<uint32_t>(GetInt32(tBytes, tTopics - 8)), mSword->GetItemUniqueID());
    EXPECT_EQ(static_cast<uint32_t>(GetInt32(tBytes, tTopics - 4)), tRubyID);
}

TEST_F(PartySaveTest, ACharacterMissingFromTheRosterIsSteppedOver)
{
    SetUpParty();
    Saved();
    // Without Kit in the roster the loader must still read through his whole record, ring
    // included, or the inventory block behind it would be read from the wrong place.
    NewGame(false);
    ktest::StderrCapture tErrors;
    ASSERT_TRUE(mSaves.LoadFrom(SavePath().c_str()));
    EXPECT_NE(tErrors.Stop().find("Warning: Character Kit was not found!"), std::string::npos);
    EXPECT_EQ(Combat()->GetMemberInSlot(0), Combat()->GetPartyMemberS("Mei"));
    EXPECT_EQ(Combat()->GetMemberInSlot(2), nullptr);
    EXPECT_EQ(Combat()->GetPartyMemberS("Mei")->GetWeapon()->GetGemInSlot(0)->GetUpgradesTotal(), 2);
    // Kit's ring was made and deleted again; the inventory is the saved one.
    EXPECT_EQ(Inventory()->GetItem("Ring"), nullptr);
    EXPECT_EQ(Inventory()->GetItemCount(), 2);
}

TEST_F(PartySaveTest, PreviewNamesTheActiveSlotsAndTheTime)
{
    {
        SCOPED_TRACE("empty party");
        Saved();
        LoadingPack* tPack = mSaves.GetSaveInfo(SavePath().c_str());
        ASSERT_NE(tPack, nullptr);
        for (int i = 0; i < 4; i++) {
            EXPECT_STREQ(tPack->mPartyNames[i], "NULL");
            EXPECT_EQ(tPack->mPartyLevels[i], 0);
        }
        EXPECT_STREQ(tPack->mMapName, "NOLEVEL");
        // Only the shape is compared, since the time differs from run to run.
        EXPECT_TRUE(std::regex_match(tPack->mTimestamp, std::regex("\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d")))
            << tPack->mTimestamp;
        // The caller owns the returned pack and releases it with free, not delete.
        free(tPack);
        const std::string tBytes = ktest::TempDir::Read(SavePath());
        // 8 is the 7-character tag plus the one-byte roster size. With an empty roster the four
        // slot names follow at once, each 2 length bytes and "NULL", which makes 24 bytes.
        const size_t tSlots = tBytes.rfind("COMBAT_") + 8;
        EXPECT_EQ(tBytes.substr(tSlots, 24), std::string("\x04\x00NULL\x04\x00NULL\x04\x00NULL\x04\x00NULL", 24));
    }
    SetUpParty();
    Saved();
    LoadingPack* tPack = mSaves.GetSaveInfo(SavePath().c_str());
    ASSERT_NE(tPack, nullptr);
    // A slot's preview name joins the character's name and form with an underscore. The index is
    // the party slot, so the empty slot 1 stays "NULL" between Mei and Kit.
    EXPECT_STREQ(tPack->mPartyNames[0], "Mei_Human");
    EXPECT_EQ(tPack->mPartyLevels[0], 2);
    EXPECT_STREQ(tPack->mPartyNames[1], "NULL");
    EXPECT_STREQ(tPack->mPartyNames[2], "Kit_Human");
    EXPECT_EQ(tPack->mPartyLevels[2], 0);
    free(tPack);
}

TEST_F(PartySaveTest, ChargesAreClampedAndAnOversizedRosterIsNotSaved)
{
    CreateCharacter("Mei");
    AdventureCombatEntity* rMei = Combat()->GetPartyMemberS("Mei");
    Wear(rMei, 4, "Bomb")->SetCharges(300);
    const std::string tBytes = Saved();
    // The literal is split because B is a hex digit: written in one piece, "\x00Bomb" would take
    // the B into the escape.
    const std::string tBomb("\x04\x00" "Bomb", 6);
    // Skips the name and the four bytes after it to reach the charge count, a single signed byte
    // whose largest value is 127.
    const size_t tAt = tBytes.find(tBomb) + tBomb.size() + 4;
    EXPECT_EQ(static_cast<int8_t>(tBytes[tAt]), 127) << "not wrapped to a negative count";

    // With Mei these make 128 characters, one more than a signed byte can count.
    for (int i = 0; i < 127; i++) Combat()->RegisterPartyCharacter(new AdventureCombatEntity());
    // The earlier save is deleted first, so that the empty read at the end shows that the refused
    // save wrote nothing.
    std::remove(SavePath().c_str());
    ktest::StderrCapture tErrors;
    EXPECT_FALSE(mSaves.SaveAdventureFile(SavePath().c_str()));
    EXPECT_NE(tErrors.Stop().find("128"), std::string::npos);
    EXPECT_EQ(ktest::TempDir::Read(SavePath()), "");
}

TEST_F(PartySaveTest, NonFiniteHealthIsNeitherWrittenNorApplied)
{
    CreateCharacter("Mei");
    std::string tBytes = Saved();
    // Name "Mei", form "Human", then experience and the health fraction.
    const size_t tHealthAt = After(tBytes, "COMBAT_") + 1 + 5 + 7 + 4;
    float tWritten = 0.0f;
    memcpy(&tWritten, tBytes.data() + tHealthAt, 4);
    EXPECT_FLOAT_EQ(tWritten, 1.0f);

    for (float tHostile : {NAN, INFINITY, -INFINITY, 1.0e30f, -5.0f}) {
        SCOPED_TRACE(tHostile);
        tBytes.replace(tHealthAt, 4, reinterpret_cast<const char*>(&tHostile), 4);
        const std::string tPath = mDir.Write("Saves/Hostile.blf", tBytes);
        AdventureCombatEntity* rMei = Combat()->GetPartyMemberS("Mei");
        // A known starting value before each load: health still at 20 afterwards means that the
        // saved fraction was ignored.
        rMei->SetHealth(20);
        ASSERT_TRUE(mSaves.LoadFrom(tPath.c_str()));
        // NaN and the infinities leave the 20 alone. Finite values are applied but limited: 1.0e30
        // gives the maximum and -5 gives 0.
        const int32_t tExpected = std::isfinite(tHostile) ? (tHostile > 0 ? rMei->GetHealthMax() : 0) : 20;
        EXPECT_EQ(rMei->GetHealth(), tExpected);
    }
}

TEST_F(PartySaveTest, ExperienceIsAddedAndStopsAtTheCountersEnd)
{
    CreateCharacter("Mei");
    Combat()->GetPartyMemberS("Mei")->GainXP(150);
    std::string tBytes = Saved();
    const size_t tExperienceAt = After(tBytes, "COMBAT_") + 1 + 5 + 7;
    ASSERT_EQ(GetInt32(tBytes, tExperienceAt), 150);
    // A saved 0 still adds nothing to a fresh character; a huge total loaded twice
    // into the same character stops at the counter's end instead of wrapping.
    const struct
    {
        // The cases build on each other, because Mei is never recreated between them. She starts
        // at 150; 0x7FFFFFF0 leaves room for only 15 more, so the sum stops at 0x7FFFFFFF and
        // stays there on the second load. Adding -0x7FFFFFFF then gives exactly 0. Reordering the
        // rows would change the expected values.
        int32_t mSaved;
        int32_t mAfter;
    } cxCases[] = {{0, 150}, {0x7FFFFFF0, 0x7FFFFFFF}, {0x7FFFFFF0, 0x7FFFFFFF}, {-0x7FFFFFFF, 0}};
    for (const auto& rCase : cxCases) {
        SCOPED_TRACE(rCase.mSaved);
        PutInt32(tBytes, tExperienceAt, rCase.mSaved);
        const std::string tPath = mDir.Write("Saves/Experience.blf", tBytes);
        ASSERT_TRUE(mSaves.LoadFrom(tPath.c_str()));
        EXPECT_EQ(Combat()->GetPartyMemberS("Mei")->GetXP(), rCase.mAfter);
    }
}

TEST_F(PartySaveTest, HostileCountsRefuseTheLoadBeforeAnyScriptRuns)
{
    SetUpParty();
    const std::string tWhole = Saved();
    // Done once and not per case: a refused load must change nothing, so damage done by one case
    // would also show in those after it.
    NewGame();
    const size_t tCombat = After(tWhole, "COMBAT_");
    // Mei's ability count follows her name, form, experience and health.
    const size_t tAbilityCount = tCombat + 1 + 5 + 7 + 8;
    // Confirms that the offset really hits the ability count before the cases overwrite it.
    ASSERT_EQ(GetInt32(tWhole, tAbilityCount), 5);
    const size_t tInventory = After(tWhole, "INVENTORY_");
    const size_t tTopics = tWhole.find("TOPICS_");
    const size_t tPairCount = tTopics - 4 * 8 - 4;

    struct Case
    {
        const char* mName;
        size_t mAt;
        int32_t mValue;
        // True for the roster size, which is one byte, so that -1 is written as 0xFF; the other
        // counts take four bytes.
        bool mByte;
    };
    const Case cxCases[] = {
        {"negative roster", tCombat, -1, true},
        {"roster past the records", tCombat, 100, true},
        {"negative ability count", tAbilityCount, -1, false},
        {"huge ability count", tAbilityCount, 0x7FFFFFFF, false},
        {"ability count past the block", tAbilityCount, 400, false},
        {"negative item count", tInventory + 20, -1, false},
        {"huge item count", tInventory + 20, 0x7FFFFFFF, false},
        {"negative pair count", tPairCount, -2, false},
        {"huge pair count", tPairCount, 0x10000000, false},
    };
    // Each case changes one count in a new copy of the good file, so a refusal can only come from
    // that count. The pair count 0x10000000 is chosen for its size: times 8 bytes it is
    // 0x80000000, just beyond a signed 32-bit number.
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mName);
        std::string tBytes = tWhole;
        if (rCase.mByte) tBytes[rCase.mAt] = static_cast<char>(rCase.mValue);
        else PutInt32(tBytes, rCase.mAt, rCase.mValue);
        const std::string tPath = mDir.Write("Saves/Hostile.blf", tBytes);
        // Zeroed directly before the load, so that any other value afterwards must come from a
        // script which the load ran.
        ASSERT_TRUE(Run("gxAbilityRuns = 0 gxItemRuns = 0"));
        ktest::StderrCapture tErrors;
        EXPECT_FALSE(mSaves.LoadFrom(tPath.c_str()));
        EXPECT_NE(tErrors.Stop().find("Hostile.blf"), std::string::npos);
        EXPECT_EQ(GlobalText("gxAbilityRuns"), "0");
        EXPECT_EQ(GlobalText("gxItemRuns"), "0");
        ExpectUntouched();
    }
}

TEST_F(PartySaveTest, SocketPairsMoveOnlyListedGemsIntoFreeSlots)
{
    SetUpParty();
    AdventureCombatEntity* rMei = Combat()->GetPartyMemberS("Mei");
    // All IDs are collected before the first NewGame, which replaces the items they belong to.
    const uint32_t tSword = mSword->GetItemUniqueID();
    const uint32_t tPlate = rMei->GetArmor()->GetItemUniqueID();
    const uint32_t tRuby = mSword->GetGemInSlot(0)->GetItemUniqueID();
    const uint32_t tPotion = Inventory()->GetItem("Potion")->GetItemUniqueID();
    const uint32_t tOpal = Inventory()->GetItem("Opal")->GetItemUniqueID();
    const std::string tWhole = Saved();

    struct Case
    {
        const char* mName;
        // These pairs replace all four saved ones, so the cuts are gone too and each case starts
        // from uncut gems lying in the inventory.
        std::vector<std::pair<uint32_t, uint32_t>> mPairs;
        bool mOpalInPlate;
        bool mRubyInSword;
    };
    const Case cxCases[] = {
        {"a plain socket", {{tSword, tRuby}, {tPlate, tOpal}}, true, true},
        {"the second item is no gem", {{tSword, tRuby}, {tPlate, tPotion}}, false, true},
        {"the gem already sits elsewhere", {{tSword, tRuby}, {tPlate, tRuby}}, false, true},
        {"the same gem twice", {{tSword, tRuby}, {tSword, tRuby}}, false, true},
        {"equipment into itself", {{tSword, tSword}}, false, false},
        {"unknown ids", {{12345, tRuby}, {tPlate, 54321}}, false, false},
        {"a gem pair with an unknown code", {{tOpal, 99}}, false, false},
    };
    // In the third case the first pair moves the ruby into the sword, so the second no longer
    // finds it in the inventory and the plate stays empty. Where no pair is valid, the load still
    // succeeds and both gems stay in the inventory.
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mName);
        const std::string tPath = mDir.Write("Saves/Pairs.blf", WithPairs(tWhole, 4, rCase.mPairs));
        // Needed for every case, because these loads succeed and replace the game.
        NewGame();
        ktest::StderrCapture tQuiet;
        ASSERT_TRUE(mSaves.LoadFrom(tPath.c_str()));
        rMei = Combat()->GetPartyMemberS("Mei");
        AdventureItem* rPlateGem = rMei->GetArmor()->GetGemInSlot(0);
        AdventureItem* rSwordGem = rMei->GetWeapon()->GetGemInSlot(0);
        EXPECT_EQ(rPlateGem != nullptr, rCase.mOpalInPlate);
        EXPECT_EQ(rSwordGem != nullptr, rCase.mRubyInSword);
        // Slot 1 shows that naming the same gem twice does not fill a second socket.
        EXPECT_EQ(rMei->GetWeapon()->GetGemInSlot(1), nullptr);
        // Every gem has exactly one owner: a slot, or the inventory list.
        EXPECT_EQ(Inventory()->GetItem("Opal") != nullptr, !rCase.mOpalInPlate);
        EXPECT_EQ(Inventory()->GetItem("Ruby") != nullptr, !rCase.mRubyInSword);
        EXPECT_EQ(Inventory()->GetCountOf("Potion"), 3);
        if (rPlateGem) {
            // The plate's total rises to 15 with the opal in its socket, so the gem counts towards
            // its new owner.
            EXPECT_EQ(rMei->GetArmor()->GetHealthBoost(), 15);
        }
    }
}

TEST_F(PartySaveTest, EveryTruncationIsRefusedWithoutTouchingTheGame)
{
    SetUpParty();
    const std::string tWhole = Saved();
    NewGame();
    const size_t tVariablesEnd = tWhole.rfind("MAP_");
    // Starts with the empty file and tries every shorter length. The new game is set up only once,
    // so each refusal must leave it intact for the next. ASSERT stops at the first failure instead
    // of repeating it for thousands of lengths.
    for (size_t tLength = 0; tLength < tWhole.size(); tLength++) {
        // Cut right after the variables, the file is whole without a map block.
        if (tLength == tVariablesEnd) continue;
        SCOPED_TRACE(tLength);
        const std::string tPath = mDir.Write("Saves/Cut.blf", tWhole.substr(0, tLength));
        ktest::StderrCapture tErrors;
        ASSERT_FALSE(mSaves.LoadFrom(tPath.c_str()));
        tErrors.Stop();
        ASSERT_EQ(Inventory()->GetPlatina(), 7);
        ASSERT_EQ(Combat()->GetPartyCount(), 0);
    }
}

TEST_F(PartySaveTest, TenThousandByteFlipsLoadOrRefuseCleanly)
{
    // A small game keeps the scripts that a load runs few: Mei with a cut ruby in
    // her sword, a potion and an opal.
    CreateCharacter("Mei");
    Combat()->ActivateMember("Mei", 0);
    AdventureItem* rSword = Wear(Combat()->GetPartyMemberS("Mei"), 0, "Sword");
    AdventureItem* rRuby = MakeItem("Ruby");
    Inventory()->LiberateItemP(rRuby);
    rSword->PlaceGemInSlot(0, rRuby);
    rRuby->ApplyUpgradeByCode(Options("Ruby"), 3);
    MakeItem("Potion");
    MakeItem("Opal");
    const std::string tWhole = Saved();
    NewGame();
    uint32_t tSeed = 12345;
    auto Next = [&tSeed]() {
        // A linear congruential generator with a fixed seed repeats the same flips on every run,
        // so a failure can be reproduced. The shift drops the lowest bits, which vary least in
        // such a generator.
        tSeed = tSeed * 1103515245u + 12345u;
        return tSeed >> 8;
    };
    // The flips land in the party and inventory blocks, where the records are.
    const size_t tFrom = tWhole.find("COMBAT_");
    const size_t tTo = tWhole.find("TOPICS_");
    int tLoaded = 0;
    ktest::StderrCapture tQuiet;
    for (int i = 0; i < 10000; i++) {
        std::string tBytes = tWhole;
        // The offset lies between the start of the "COMBAT_" tag and the byte before "TOPICS_", so
        // tags can be hit as well as records.
        const size_t tAt = tFrom + Next() % (tTo - tFrom);
        // The mask is between 1 and 255, never 0, so every round really changes the byte.
        tBytes[tAt] = static_cast<char>(tBytes[tAt] ^ (1 + Next() % 255));
        const std::string tPath = mDir.Write("Saves/Flip.blf", tBytes);
        // The game is not reset between rounds, so each load meets whatever the earlier ones left
        // behind.
        if (mSaves.LoadFrom(tPath.c_str())) tLoaded++;
        // Whatever loaded, every item has one owner and the lists hold live items.
        for (int s = 0; s < AdventureCombatUI::cxPartySlots; s++) {
            if (AdventureCombatEntity* rMember = Combat()->GetMemberInSlot(s)) {
                for (int e = 0; e < AdventureCombatEntity::cxEquipSlots; e++) {
                    AdventureItem* rWorn = rMember->GetEquipmentBySlot(e);
                    if (rWorn) {
                        // A worn item that were also on the inventory list would have two owners.
                        // This is checked after refused loads too.
                        ASSERT_FALSE(Inventory()->GetItemList()->IsElementOnList(rWorn));
                    }
                }
            }
        }
    }
    tQuiet.Stop();
    // Both results must occur: if every file loaded or every file was refused, the flips would
    // have tried only one path.
    EXPECT_GT(tLoaded, 0);
    EXPECT_LT(tLoaded, 10000);
}

} // namespace
