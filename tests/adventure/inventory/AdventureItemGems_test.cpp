// Gems in item slots, gem upgrades from the cutter's options, quality, property and
// comparison lines, the cost table and the gem slot's image cell.
#include "../PartyFixture.h"

#include "present/images/BirchBitmap.h"
#include "support/StderrCapture.h"

#include <vector>

namespace {

// Adds nothing to ktest::PartyTest. The separate type gives these tests their own suite name while
// they share its setup and helpers such as Run, Combat and Inventory.
class ItemGemTest : public ktest::PartyTest
{
};

// Makes a gem on the heap, and the caller owns it until a slot takes it. pBleed goes to bonus
// index 4, the same index a "BLD" upgrade line raises.
AdventureItem* NewGem(int pDamage, int pBleed)
{
    AdventureItem* nGem = new AdventureItem();
    nGem->SetUpgradeable(true);
    nGem->SetDamageBoost(pDamage);
    nGem->SetEquipmentBonus(4, pBleed);
    return nGem;
}

// Copies the resolved lines into strings so a whole list can be compared at once. The loop stops
// at the total because GetPropertyLine answers null past it, and a std::string cannot be built
// from null.
std::vector<std::string> Lines(const AdventureItem& pItem)
{
    std::vector<std::string> tLines;
    for (int i = 0; i < pItem.GetPropertyLinesTotal(); i++) tLines.push_back(pItem.GetPropertyLine(i));
    return tLines;
}

TEST_F(ItemGemTest, GemsAddToTheirHostAndLeaveIt)
{
    AdventureItem tSword;
    tSword.SetEquipmentFlag(true);
    tSword.SetDamageBoost(10);
    // Two slots means indexes 0 and 1 are valid, so 2 is the first one refused below.
    tSword.SetGemCap(2);
    AdventureItem* nGem = NewGem(3, 2);
    // Null comes back both for a gem placed in an empty slot and for a refused one.
    // DidGemPlacementFail is what tells the two apart.
    EXPECT_EQ(tSword.PlaceGemInSlot(1, nGem), nullptr);
    EXPECT_FALSE(tSword.DidGemPlacementFail());
    EXPECT_EQ(nGem->GetHost(), &tSword);
    // The host's own 10 plus the gem's 3. The two getters further down split that sum again into
    // 10 and 3.
    EXPECT_EQ(tSword.GetDamageBoost(), 13);
    EXPECT_EQ(tSword.GetEquipmentBonus().mValues[4], 2);
    EXPECT_EQ(tSword.GetDamageBoostNoGems(), 10);
    EXPECT_EQ(tSword.GetDamageBoostFromGems(), 3);
    EXPECT_EQ(tSword.GetEquipmentBonusNoGems(4), 0);
    EXPECT_EQ(tSword.GetEquipmentBonusFromGems(4), 2);
    // Bonus indexes run from 0 to 7, so 8 is answered with 0 and not read from the record.
    EXPECT_EQ(tSword.GetEquipmentBonusFromGems(8), 0);
    // These header codes differ from the ones GetModifier takes: here 1 is damage and 9 is bonus
    // index 4, while GetModifier(9) is damage. Passing true leaves the gems out, giving 10 and not
    // 13.
    EXPECT_EQ(tSword.GetPropertyByInventoryHeaders(1, false), 13);
    EXPECT_EQ(tSword.GetPropertyByInventoryHeaders(1, true), 10);
    EXPECT_EQ(tSword.GetPropertyByInventoryHeaders(9, false), 2);
    EXPECT_EQ(tSword.GetGemBoostPropertyByInventoryHeaders(9), 2);
    EXPECT_EQ(tSword.GetPropertyByInventoryHeaders(7, false), 0);

    // Refused slots: past the slot count, past six, below zero.
    for (int tSlot : {2, 6, -1}) {
        SCOPED_TRACE(tSlot);
        // A stack object dies at the end of each pass, so a refused slot must leave no link to it.
        // The null host and the unchanged 13 check both sides of that.
        AdventureItem tOther;
        EXPECT_EQ(tSword.PlaceGemInSlot(tSlot, &tOther), nullptr);
        EXPECT_TRUE(tSword.DidGemPlacementFail());
        EXPECT_EQ(tOther.GetHost(), nullptr);
        EXPECT_EQ(tSword.GetDamageBoost(), 13);
    }

    // Removal hands the gem back to the caller, which is why the test deletes it at the end. The
    // gem's share leaves the host's sums in the same step: 13 - 3 = 10.
    AdventureItem* rBack = tSword.RemoveGemFromSlot(1);
    EXPECT_EQ(rBack, nGem);
    EXPECT_EQ(nGem->GetHost(), nullptr);
    EXPECT_EQ(tSword.GetDamageBoost(), 10);
    EXPECT_EQ(tSword.GetEquipmentBonus().mValues[4], 0);
    EXPECT_EQ(tSword.GetDamageBoostFromGems(), 0);
    delete rBack;
}

TEST_F(ItemGemTest, UpgradesReadTheirStatLines)
{
    BirchLinkedList* rOptions = AdventureMenu::xGemAdjectiveList;
    // Tags are read in either case, so "atp 4" counts. "ATP" has no number and "XYZ" names no
    // stat, so both add nothing, and the damage expected below is just 4.
    const char* cxLines[] = {"atp 4", "ATP", "XYZ 9", "HLT -2", "BLD 1"};
    AdventureMenu::RegisterGemAdjective("Lower", "12", cxLines, 5);
    AdventureMenu::RegisterGemAdjective("Bare", "13", nullptr, 0);
    // A null line with a count of one still registers the option, but it holds a code and no stat
    // line. That is the "code alone" option applied as index 1 further down.
    const char* cxBare[] = {nullptr};
    AdventureMenu::RegisterGemAdjective("Empty", "14", cxBare, 1);
    AdventureMenu::RegisterGemAdjective("Wide", "300", cxLines, 1);
    // Four calls leave three options: "Lower" at index 0, "Empty" at 1 and "Wide" at 2. "Bare" had
    // a count of zero.
    ASSERT_EQ(rOptions->GetListSize(), 3) << "a count under one registers nothing";

    AdventureItem tGem;
    tGem.SetUpgradeable(true);
    tGem.ApplyUpgrade(rOptions, 0);
    EXPECT_EQ(tGem.GetDamageBoost(), 4);
    EXPECT_EQ(tGem.GetHealthBoost(), -2);
    EXPECT_EQ(tGem.GetEquipmentBonus().mValues[4], 1);
    EXPECT_EQ(tGem.GetUpgradeCode(0), 12);
    tGem.ApplyUpgrade(rOptions, 1);
    // Index 7 is past the three options and the next call has no list at all; both must leave the
    // gem as it is.
    tGem.ApplyUpgrade(rOptions, 7);
    tGem.ApplyUpgrade(nullptr, 0);
    EXPECT_EQ(tGem.GetUpgradesTotal(), 1) << "a code alone, or no option there, uses no place";
    tGem.ApplyUpgradeByCode(rOptions, 99);
    EXPECT_EQ(tGem.GetUpgradesTotal(), 1) << "no option has this code";
    // "300" fits no 8-bit place: neither it nor what it would wrap to finds the option.
    tGem.ApplyUpgradeByCode(rOptions, 300);
    // 44 is what 300 becomes in 8 bits: 300 - 256.
    tGem.ApplyUpgradeByCode(rOptions, 44);
    EXPECT_EQ(tGem.GetUpgradesTotal(), 1);
    // The same option may be applied again. It takes the next place and adds its stats a second
    // time, 4 + 4 = 8.
    tGem.ApplyUpgradeByCode(rOptions, 12);
    EXPECT_EQ(tGem.GetUpgradeCode(1), 12);
    EXPECT_EQ(tGem.GetDamageBoost(), 8);
    while (tGem.GetUpgradesTotal() < 12) tGem.ApplyUpgrade(rOptions, 0);
    // A gem has twelve upgrade places, all filled by now. The thirteenth try must change neither
    // stats nor total, and place 12, one past the last, answers -1 like a free one.
    const int32_t tDamage = tGem.GetDamageBoost();
    tGem.ApplyUpgrade(rOptions, 0);
    EXPECT_EQ(tGem.GetDamageBoost(), tDamage);
    EXPECT_EQ(tGem.GetUpgradesTotal(), 12);
    EXPECT_EQ(tGem.GetUpgradeCode(12), -1);
}

// A code that no 8-bit place keeps, or the -1 of a free place, would add its stats
// without using a place, for free and without end: such an option is refused whole.
TEST_F(ItemGemTest, UpgradeCodesMustFitAnUpgradePlace)
{
    // mApplied tells whether an option with this code may be used at all.
    struct Case
    {
        const char* mCode;
        bool mApplied;
    };
    // The accepted range is -128 to 127 without -1, so 255 and -129 fall outside it and -2 does
    // not. "99999999999" is too big even for int32, and " +7" shows that a leading space and a
    // plus sign are read.
    const Case cxCases[] = {
        {"-1", false}, {"255", false}, {"300", false}, {"-129", false}, {"99999999999", false},
        {"127", true}, {"-128", true}, {"-2", true}, {"0", true}, {" +7", true},
    };
    const char* cxLine[] = {"ATP 2"};
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mCode);
        // Emptying the list first keeps this pass's option at index 0.
        AdventureMenu::ClearGemAdjectiveList();
        AdventureMenu::RegisterGemAdjective("Odd", rCase.mCode, cxLine, 1);
        AdventureItem tGem;
        tGem.SetUpgradeable(true);
        // Capturing starts after the option is registered, so the message looked for below has to
        // come from the ApplyUpgrade calls.
        ktest::StderrCapture tErrors;
        for (int i = 0; i < 3; i++) tGem.ApplyUpgrade(AdventureMenu::xGemAdjectiveList, 0);
        const std::string tPrinted = tErrors.Stop();
        // Three tries with "ATP 2" give three places used and 3 * 2 = 6 damage, or nothing
        // whatever if the code is refused.
        EXPECT_EQ(tGem.GetUpgradesTotal(), rCase.mApplied ? 3 : 0);
        EXPECT_EQ(tGem.GetDamageBoost(), rCase.mApplied ? 6 : 0);
        // True on both sides when the option was applied and nothing was printed; a refused code
        // must print the message.
        EXPECT_EQ(tPrinted.find("is not an 8-bit code other than -1") == std::string::npos, rCase.mApplied);
        // A save names codes widened from 8 bits; the refused option answers none of them.
        if (!rCase.mApplied) {
            // Tries each of the 256 values an 8-bit place can hold, so a refused code cannot be
            // reached through its wrapped value either.
            for (int tCode = -128; tCode < 128; tCode++) tGem.ApplyUpgradeByCode(AdventureMenu::xGemAdjectiveList, tCode);
            EXPECT_EQ(tGem.GetDamageBoost(), 0);
        }
    }
}

// Stats from scripts near the int32 limits: the sums a host, its gems and the
// upgrade lines make are held at the limits instead of wrapping round.
TEST_F(ItemGemTest, StatSumsHoldAtTheIntLimits)
{
    const int32_t cxMax = 2147483647;
    // Written as a subtraction because 2147483648 does not fit a 32-bit int and so cannot be
    // negated as one.
    const int32_t cxMin = -2147483647 - 1;
    AdventureItem tSword;
    tSword.SetEquipmentFlag(true);
    tSword.SetGemCap(3);
    // Both stats start ten short of a limit, so the big gem alone pushes each sum past it.
    tSword.SetDamageBoost(cxMax - 10);
    tSword.SetHealthBoost(cxMin + 10);
    AdventureItem* nBig = NewGem(cxMax, cxMin);
    nBig->SetHealthBoost(cxMin);
    AdventureItem* nSmall = NewGem(100, 0);
    tSword.PlaceGemInSlot(0, nBig);
    tSword.PlaceGemInSlot(1, nSmall);
    EXPECT_EQ(tSword.GetDamageBoost(), cxMax);
    EXPECT_EQ(tSword.GetHealthBoost(), cxMin);
    // The gems' share is held too: the highest int32 plus 100 stays at the highest int32.
    EXPECT_EQ(tSword.GetDamageBoostFromGems(), cxMax);
    EXPECT_EQ(tSword.GetEquipmentBonusFromGems(4), cxMin);
    // The expected 0 equals the held total less the held gem share, cxMax - cxMax. Once a sum has
    // been held at a limit, the host's own cxMax - 10 can no longer be read back from it.
    EXPECT_EQ(tSword.GetDamageBoostNoGems(), 0);
    EXPECT_EQ(tSword.GetHealthBoostNoGems(), 0);

    // Comparison lines print the difference, held at the limit.
    AdventureItem tOther;
    tOther.SetEquipmentFlag(true);
    tOther.SetDamageBoost(cxMin);
    tSword.ResolveComparisonLines(&tOther);
    ASSERT_GE(AdventureItem::xComparisonLinesTotal, 1);
    // The line shows the other item's value less this one's. The lowest int32 minus the highest is
    // far below the range, so the lowest is printed.
    EXPECT_STREQ(AdventureItem::xComparisonLines[1], "-Damage: -2147483648");

    // Taking a gem back out subtracts its values; negating the lowest int32 has no int32 result.
    delete tSword.RemoveGemFromSlot(0);
    EXPECT_EQ(tSword.GetEquipmentBonus().mValues[4], 0);
    delete tSword.RemoveGemFromSlot(1);

    // Upgrade lines: a number past the int32 range is read at the limit, and the sum holds there.
    const char* cxLines[] = {"ATP 99999999999", "HLT -99999999999", "PRT 5"};
    AdventureMenu::RegisterGemAdjective("Vast", "4", cxLines, 3);
    AdventureItem tGem;
    tGem.SetUpgradeable(true);
    // Protection already stands at the limit, so the "PRT 5" line has no room left to add.
    tGem.SetProtectionBoost(cxMax);
    tGem.ApplyUpgrade(AdventureMenu::xGemAdjectiveList, 0);
    // The second round adds to sums that the first one already brought to their limits.
    tGem.ApplyUpgrade(AdventureMenu::xGemAdjectiveList, 0);
    EXPECT_EQ(tGem.GetUpgradesTotal(), 2);
    EXPECT_EQ(tGem.GetDamageBoost(), cxMax);
    EXPECT_EQ(tGem.GetHealthBoost(), cxMin);
    EXPECT_EQ(tGem.GetProtectionBoost(), cxMax);

    // The wearer's bonus record adds the items' values the same way.
    EquipBonus tTotal;
    // One above the lowest value, so adding the sword's -5 would pass the limit by four.
    tTotal.mValues[4] = cxMin + 1;
    tSword.SetEquipmentBonus(4, -5);
    tSword.ApplyBonusesToStructure(tTotal);
    EXPECT_EQ(tTotal.mValues[4], cxMin);
}

TEST_F(ItemGemTest, RegisterAdjectiveReadsOnlyTheLinesGiven)
{
    // The arguments after the label are name, code, line count and then the lines. The count may
    // be larger or smaller than the lines that follow: "Short" promises two and gives one, "Long"
    // gives two but counts one, and "Huge" must not read two billion. "None" counts zero and
    // registers nothing.
    ASSERT_TRUE(Run("AM_SetGemcutterProperty('Register Adjective', 'Short', 4, 2, 'ATP 1')"
                    "AM_SetGemcutterProperty('register adjective', 'Long', 5, 1, 'PRT 1', 'EVD 9')"
                    "AM_SetGemcutterProperty('Register Adjective', 'None', 6, 0, 'PRT 1')"
                    "AM_SetGemcutterProperty('Register Adjective', 'Huge', 7, 2000000000, 'INI 1')"));
    BirchLinkedList* rOptions = AdventureMenu::xGemAdjectiveList;
    ASSERT_EQ(rOptions->GetListSize(), 3);
    // An option is itself a list whose element names carry the data: the code comes first, then
    // the stat lines. A size of 2 therefore means one line was kept.
    const BirchLinkedList* rShort = static_cast<BirchLinkedList*>(rOptions->GetElementByName("Short"));
    ASSERT_EQ(rShort->GetListSize(), 2);
    EXPECT_STREQ(rShort->GetNameOfElementBySlot(0), "4");
    EXPECT_STREQ(rShort->GetNameOfElementBySlot(1), "ATP 1");
    EXPECT_EQ(static_cast<BirchLinkedList*>(rOptions->GetElementByName("Long"))->GetListSize(), 2);
    EXPECT_EQ(static_cast<BirchLinkedList*>(rOptions->GetElementByName("Huge"))->GetListSize(), 2);

    ktest::StderrCapture tErrors;
    // Four arguments leave no room for a stat line. The call reports this on stderr, yet the
    // script itself still runs to its end.
    ASSERT_TRUE(Run("AM_SetGemcutterProperty('Register Adjective', 'Few', 4, 1)"));
    EXPECT_NE(tErrors.Stop().find("AM_SetGemcutterProperty: Failed, cannot resolve Register Adjective with 4 args"),
              std::string::npos);
}

TEST_F(ItemGemTest, UpgradingAGemInWornArmorKeepsTheArmorOnItsWearer)
{
    CreateCharacter("Mei");
    AdventureCombatEntity* rMei = Combat()->GetPartyMemberS("Mei");
    AdventureItem* rPlate = Wear(rMei, 1, "Plate");
    AdventureItem* rRuby = MakeItem("Ruby");
    // Taken out of the inventory before it goes into the slot, so that the gem is not held in two
    // places.
    Inventory()->LiberateItemP(rRuby);
    rPlate->PlaceGemInSlot(0, rRuby);
    // The plate comes off and goes on again with the ruby inside, so the totals read next include
    // the gem. LiberateItemP keeps the plate off the inventory's list while it is worn.
    rMei->EquipArmor(nullptr);
    Inventory()->LiberateItemP(rPlate);
    rMei->EquipArmor(rPlate);
    // Noted before the upgrade: "Cruel" has no health line, so the maximum must come out the same
    // afterwards.
    const int32_t tHealthMax = rMei->GetHealthMax();
    EXPECT_EQ(rMei->GetEquipmentBonusTotal().mValues[4], 2);

    // "Cruel": bleed +1 and damage +1.
    rRuby->ApplyUpgrade(Options("Ruby"), 1);
    EXPECT_EQ(rMei->GetArmor(), rPlate);
    EXPECT_EQ(rPlate->GetWearer(), rMei);
    EXPECT_FALSE(Inventory()->GetItemList()->IsElementOnList(rPlate));
    EXPECT_EQ(rRuby->GetHost(), rPlate);
    EXPECT_EQ(rPlate->GetDamageBoost(), 4);
    // Ruby's bleed was 2 and the upgrade adds 1. The wearer's total follows without the armor
    // being put on again.
    EXPECT_EQ(rMei->GetEquipmentBonusTotal().mValues[4], 3);
    EXPECT_EQ(rMei->GetHealthMax(), tHealthMax);

    // "Vital"-like health lines reach the wearer's maximum too.
    const char* cxHealth[] = {"HLT 5"};
    AdventureMenu::RegisterGemAdjective("Hale", "20", cxHealth, 1);
    // A newly registered option goes to the end of the list, so size - 1 finds it however many
    // stand before it.
    rRuby->ApplyUpgrade(AdventureMenu::xGemAdjectiveList, AdventureMenu::xGemAdjectiveList->GetListSize() - 1);
    EXPECT_EQ(rMei->GetEquipmentHealthBoost(), 15);
    EXPECT_EQ(rMei->GetArmor(), rPlate);
    EXPECT_EQ(Inventory()->GetItemCount(), 0);
}

TEST_F(ItemGemTest, QualityAndTheCostTable)
{
    struct Case
    {
        bool mEquipment;
        bool mUpgradeable;
        int mUpgrades;
        float mOverride;
        float mQuality;
    };
    // Stats are the same in each row, so the flags, the upgrade and the override make the
    // difference. An item that is neither equipment nor a gem has quality 0 unless an override is
    // set.
    const Case cxCases[] = {
        {true, false, 1, 0.0f, 9.3f},
        {false, true, 0, 0.0f, 4.3f},
        {false, false, 1, 0.0f, 0.0f},
        {false, false, 0, 7.5f, 7.5f},
    };
    // The line names no known stat, so the upgrade leaves the boosts alone. A line is still
    // needed, as an option with a code alone uses no place.
    const char* cxKeen[] = {"XYZ 0"};
    AdventureMenu::RegisterGemAdjective("Plain", "1", cxKeen, 1);
    for (const Case& rCase : cxCases) {
        AdventureItem tItem;
        tItem.SetEquipmentFlag(rCase.mEquipment);
        if (rCase.mUpgradeable) tItem.SetUpgradeable(true);
        tItem.SetDamageBoost(10);
        tItem.SetInitiativeBoost(2);
        tItem.SetEquipmentBonus(0, 50);
        tItem.SetEquipmentBonus(2, 50);
        for (int i = 0; i < rCase.mUpgrades; i++) tItem.ApplyUpgrade(AdventureMenu::xGemAdjectiveList, 0);
        if (rCase.mOverride != 0.0f) tItem.SetOverrideQuality(rCase.mOverride);
        EXPECT_NEAR(tItem.ComputeQuality(), rCase.mQuality, 1e-4);
    }

    AdventureItem::InitGemcutterCosts();
    for (int tRow = 0; tRow < 12; tRow++) {
        for (int tGrade = 0; tGrade < 6; tGrade++) {
            // Each grade covers two rows, the even one costing 1 and the odd one 3. Row 3, for
            // example, has 3 / 2 = 1 and is odd, so it costs three of grade 1 and nothing of the
            // others.
            const int tExpected = tRow / 2 == tGrade ? (tRow % 2 ? 3 : 1) : 0;
            EXPECT_EQ(AdventureItem::xUpgradeCost[tRow][tGrade], tExpected) << tRow << "," << tGrade;
        }
    }
    EXPECT_EQ(AdventureItem::xUpgradeCost[3][1], 3) << "the fourth cut costs three Flakes";
    EXPECT_STREQ(AdventureItem::xUpgradeNames[1], "Flakes");
    EXPECT_STREQ(AdventureItem::xUpgradeNames[5], "Ore");
}

TEST_F(ItemGemTest, PropertyAndComparisonLines)
{
    AdventureItem tGem;
    tGem.SetUpgradeable(true);
    tGem.SetHealthBoost(5);
    tGem.SetEquipmentBonus(5, 1);
    tGem.ResolvePropertyLines(0);
    // Boosts come first, with an image tag in place of a name; the bonus values follow as plain
    // text. Index 5 is Poison.
    EXPECT_EQ(Lines(tGem), (std::vector<std::string>{"[IMG|HP18] +5", "+Poison: 1"}));
    EXPECT_EQ(tGem.GetPropertyLine(2), nullptr);
    // A changed stat does not refresh the lines by itself. They are built again when
    // ResolvePropertyLines gets a different key, here 1 after 0.
    tGem.SetInitiativeBoost(-1);
    tGem.ResolvePropertyLines(0);
    EXPECT_EQ(tGem.GetPropertyLinesTotal(), 2) << "the same key keeps the lines";
    tGem.ResolvePropertyLines(1);
    // The plus is fixed text before the number, so a value of -1 reads "+-1".
    EXPECT_EQ(Lines(tGem), (std::vector<std::string>{"[IMG|HP18] +5", "[IMG|Ini18] +-1", "+Poison: 1"}));
    // Neither equipment nor a gem, so its health boost of 5 yields no line.
    AdventureItem tTonic;
    tTonic.SetHealthBoost(5);
    tTonic.ResolvePropertyLines(0);
    EXPECT_EQ(tTonic.GetPropertyLinesTotal(), 0);

    struct Case
    {
        int mMine;
        int mTheirs;
        std::vector<std::string> mLines;
    };
    // The number is theirs less mine, 8 - 5 = +3, and the first character marks it as higher,
    // lower or equal. A stat that is 0 on both items gets no line, as health in the last row;
    // Terrify is 2 on both and so does.
    const Case cxCases[] = {
        {5, 8, {"+Health: +3", "0Terrify: +0"}},
        {8, 5, {"-Health: -3", "0Terrify: +0"}},
        {4, 4, {"0Health: +0", "0Terrify: +0"}},
        {0, 0, {"0Terrify: +0"}},
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(std::to_string(rCase.mMine) + " against " + std::to_string(rCase.mTheirs));
        AdventureItem tMine;
        tMine.SetName("Mine");
        AdventureItem tTheirs;
        // The numbers make each pair of names different. With one fixed name, the second pass
        // would still see the first pass's lines.
        tTheirs.SetName(("Theirs" + std::to_string(rCase.mMine) + std::to_string(rCase.mTheirs)).c_str());
        tMine.SetHealthBoost(rCase.mMine);
        tTheirs.SetHealthBoost(rCase.mTheirs);
        tMine.SetEquipmentBonus(7, 2);
        tTheirs.SetEquipmentBonus(7, 2);
        tMine.ResolveComparisonLines(&tTheirs);
        std::vector<std::string> tLines;
        for (int i = 0; i < AdventureItem::xComparisonLinesTotal; i++) tLines.push_back(AdventureItem::xComparisonLines[i]);
        EXPECT_EQ(tLines, rCase.mLines);
    }
    // The same pair of names keeps the lines it has.
    AdventureItem tA;
    tA.SetName("Mine");
    AdventureItem tB;
    // Repeats the names of the last case above. The 9 damage would add a line if the comparison
    // were made anew, so a total of 1 shows the old lines stayed.
    tB.SetName("Theirs00");
    tB.SetDamageBoost(9);
    tA.ResolveComparisonLines(&tB);
    EXPECT_EQ(AdventureItem::xComparisonLinesTotal, 1);
    tA.ResolveComparisonLines(nullptr);
    EXPECT_EQ(AdventureItem::xComparisonLinesTotal, 1);
}

TEST_F(ItemGemTest, GemSlotImageCells)
{
    BirchBitmap tSheet;
    tSheet.SetSizes(64, 32);
    AdventureItem tSword;
    tSword.SetGemCap(2);
    // Slot 0 gets a gem and slot 1 stays empty. The host takes the new item over, so the test does
    // not delete it.
    tSword.PlaceGemInSlot(0, new AdventureItem());
    struct Case
    {
        int mSlot;
        float mLeft;
    };
    // A filled slot uses the cell starting at pixel 35 of the 64-wide sheet, an empty one the cell
    // at pixel 1. Slot 3 is past the cap of two and gets the empty cell as well.
    const Case cxCases[] = {{0, 35.0f / 64.0f}, {1, 1.0f / 64.0f}, {3, 1.0f / 64.0f}};
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mSlot);
        float tLeft = -1.0f, tTop = -1.0f, tRight = -1.0f, tBottom = -1.0f;
        tSword.ResolveGemCoordinates(rCase.mSlot, &tSheet, tLeft, tTop, tRight, tBottom);
        EXPECT_FLOAT_EQ(tLeft, rCase.mLeft);
        EXPECT_FLOAT_EQ(tRight, rCase.mLeft + 15.0f / 64.0f);
        // Vertical coordinates count from the bottom of the sheet: pixel rows 1 and 16 of 32
        // become 31/32 and 1/2.
        EXPECT_FLOAT_EQ(tTop, 1.0f - 1.0f / 32.0f);
        EXPECT_FLOAT_EQ(tBottom, 1.0f - 16.0f / 32.0f);
    }
    // Without a sheet there is no size to divide by, and the outputs keep the values they came
    // with.
    float tUntouched = -1.0f;
    tSword.ResolveGemCoordinates(0, nullptr, tUntouched, tUntouched, tUntouched, tUntouched);
    EXPECT_FLOAT_EQ(tUntouched, -1.0f);
}

} // namespace
