// The party inventory: money, adamantite, catalysts and the doctor bag with their
// clamps, stacking, lookups and removal, the menus' lists, charge refills, upgrading
// in place, and the AdInv_ script functions.
#include "../PartyFixture.h"

#include "core/base/BirchAutoBuffer.h"
#include "core/base/SysVar.h"
#include "core/files/VirtualFile.h"
#include "support/StderrCapture.h"

#include <vector>

namespace {

// Drives a party inventory through its C++ methods and through script calls run in the fixture,
// then checks the result from the other side, so a call made in script is read back in C++ and the
// reverse. Many tests walk a table of cases under SCOPED_TRACE; some of those tables are
// sequences, where a row starts from the state the row before it left, while others reset the
// state first. The list helper flattens a menu list into strings, so one comparison covers order,
// entry names and items.
class InventoryTest : public ktest::PartyTest
{
protected:
    // Gives one "entry name:item name" string per entry, in list order. The two halves can differ,
    // since menu lists use the entry name for the wearer or a label. The data pointer is cast
    // unchecked, so the list must hold AdventureItem objects.
    std::vector<std::string> Names(BirchLinkedList* pList)
    {
        std::vector<std::string> tNames;
        for (const BirchLinkedListEntry* rEntry = pList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext)
            tNames.push_back(std::string(rEntry->rName) + ":" + static_cast<AdventureItem*>(rEntry->rData)->GetName());
        return tNames;
    }
};

// Checks the bag's starting values on a separate inventory, then the clamps on the fixture's own
// inventory, which is the one the script calls reach.
TEST_F(InventoryTest, FreshInventoryAndDoctorBagClamps)
{
    AdventureInventory tFresh;
    EXPECT_EQ(tFresh.GetPlatina(), 0);
    EXPECT_EQ(tFresh.GetDoctorBagCharges(), 150);
    EXPECT_EQ(tFresh.GetDoctorBagChargesMax(), 150);
    EXPECT_FLOAT_EQ(tFresh.GetDoctorBagPotency(), 1.0f);
    EXPECT_EQ(tFresh.GetItemCount(), 0);

    // The three variables start at the values a fresh bag holds, so the first row's mirror checks
    // compare against a known state.
    SetVar("Root/Variables/System/Special/iDoctorBagCharges", 150.0f, nullptr);
    SetVar("Root/Variables/System/Special/iDoctorBagChargesMax", 150.0f, nullptr);
    SetVar("Root/Variables/System/Special/fDoctorBagPotency", 1.0f, nullptr);
    struct Case
    {
        const char* mCall;
        int mCharges;
        int mMax;
        float mPotency;
    };
    // The rows are a sequence and must keep their order. Lowering the maximum to 100 pulls the 150
    // charges down with it, and a maximum of -3 becomes 0 and empties the bag. The fifth row has
    // to raise the maximum before the charges, because 30 charges set against a maximum of 0 would
    // be cut to 0. A potency of 0.5 reads back as the floor, 1.0, and the last row shows that
    // property names match in any case.
    const Case cxCases[] = {
        {"AdInv_SetProperty('Doctor Bag Charges', 200)", 150, 150, 1.0f},
        {"AdInv_SetProperty('Doctor Bag Charges Max', 100)", 100, 100, 1.0f},
        {"AdInv_SetProperty('Doctor Bag Charges', -5)", 0, 100, 1.0f},
        {"AdInv_SetProperty('Doctor Bag Charges Max', -3)", 0, 0, 1.0f},
        {"AdInv_SetProperty('Doctor Bag Charges Max', 40) AdInv_SetProperty('Doctor Bag Charges', 30)", 30, 40, 1.0f},
        {"AdInv_SetProperty('Doctor Bag Potency', 0.5)", 30, 40, 1.0f},
        {"AdInv_SetProperty('doctor bag potency', 2.5)", 30, 40, 2.5f},
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mCall);
        ASSERT_TRUE(Run(rCase.mCall));
        EXPECT_EQ(Inventory()->GetDoctorBagCharges(), rCase.mCharges);
        EXPECT_EQ(Inventory()->GetDoctorBagChargesMax(), rCase.mMax);
        EXPECT_FLOAT_EQ(Inventory()->GetDoctorBagPotency(), rCase.mPotency);
        // The variables mirror what the bag keeps.
        EXPECT_FLOAT_EQ(VarNumber("Root/Variables/System/Special/iDoctorBagCharges"), static_cast<float>(rCase.mCharges));
        EXPECT_FLOAT_EQ(VarNumber("Root/Variables/System/Special/iDoctorBagChargesMax"), static_cast<float>(rCase.mMax));
        EXPECT_FLOAT_EQ(VarNumber("Root/Variables/System/Special/fDoctorBagPotency"), rCase.mPotency);
    }
    // Reads the final state back through the script getters: the fifth row left 30 charges and the
    // last row left a potency of 2.5.
    ASSERT_TRUE(Run("gxCharges = AdInv_GetProperty('Doctor Bag Charges') gxPotency = AdInv_GetProperty('Doctor Bag Potency')"));
    EXPECT_EQ(GlobalText("gxCharges"), "30");
    EXPECT_EQ(GlobalText("gxPotency"), "2.5");
}

TEST_F(InventoryTest, MoneyMaterialsAndCatalysts)
{
    struct Case
    {
        const char* mCall;
        int mPlatina;
        int mGrade2;
    };
    // Another sequence, and it shows two different rules. Platina is clamped: removing 50 from 30
    // leaves 0. Material is refused as a whole: removing 5 from 3 leaves 3, not 0, and adding -9
    // or setting -1 also changes nothing. Grade 6 is not a valid material, so that write is
    // dropped and grade 2 stays at 7.
    const Case cxCases[] = {
        {"AdInv_SetProperty('Add Platina', 30)", 30, 0},
        {"AdInv_SetProperty('Remove Platina', 50)", 0, 0},
        {"AdInv_SetProperty('Crafting Material', 2, 3)", 0, 3},
        {"AdInv_SetProperty('Remove Crafting Material', 2, 5)", 0, 3},
        {"AdInv_SetProperty('Add Crafting Material', 2, -9)", 0, 3},
        {"AdInv_SetProperty('Add Crafting Material', 2, 4)", 0, 7},
        {"AdInv_SetProperty('Crafting Material', 2, -1)", 0, 7},
        {"AdInv_SetProperty('Crafting Material', 6, 9)", 0, 7},
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mCall);
        ASSERT_TRUE(Run(rCase.mCall));
        EXPECT_EQ(Inventory()->GetPlatina(), rCase.mPlatina);
        EXPECT_EQ(Inventory()->GetCraftingCount(2), rCase.mGrade2);
    }
    EXPECT_EQ(Inventory()->GetCraftingCount(6), 0);
    // The sequence above ended with no platina, so the total is the award itself.
    Inventory()->Debug_AwardPlatina();
    EXPECT_EQ(Inventory()->GetPlatina(), 1000);

    struct Catalyst
    {
        int mType;
        int mCount;
        int mBonus;
    };
    // Type, count and expected bonus. The types convert at different rates: 9 of type 5 give 3,
    // while 9 of type 6 give 0, and 2 of type 2 are still too few for any bonus.
    const Catalyst cxCatalysts[] = {{0, 14, 20}, {1, 5, 2}, {2, 2, 0}, {3, 3, 2}, {4, 6, 4}, {5, 9, 3}, {6, 9, 0}};
    for (const Catalyst& rCase : cxCatalysts) {
        SCOPED_TRACE(rCase.mType);
        Inventory()->SetCatalystCount(rCase.mType, rCase.mCount);
        EXPECT_EQ(Inventory()->ComputeCatalystBonus(rCase.mType), rCase.mBonus);
    }
    // Relies on the counts the loop left behind: type 0 stands at 14, so one more makes 15, and
    // type 1 stands at 5 until the script sets it to -4, which is held at 0.
    Inventory()->AddCatalyst(0);
    // The two string pieces join without a space between them. That still parses, because the
    // closing bracket ends the call before the next assignment begins.
    ASSERT_TRUE(Run("AdInv_SetProperty('Catalyst Count', 1, -4) gxHealth = AdInv_GetProperty('Catalyst Count', 0)"
                    "gxAttack = AdInv_GetProperty('Catalyst Count', 1)"));
    EXPECT_EQ(GlobalText("gxHealth"), "15");
    EXPECT_EQ(GlobalText("gxAttack"), "0");

    // Adamantite counts by name, in any case; the item itself is deleted on request.
    AdventureItem* nOre = new AdventureItem();
    nOre->SetName("adamantite ORE");
    // Passing true hands the ore over for deletion, so the pointer must not be used after this
    // call. The ore shows up as one unit of material 5, which the script reads below.
    Inventory()->RegisterAdamantite(nOre, true);
    EXPECT_EQ(Inventory()->GetCountOf("ADAMANTITE ore"), 1);
    ASSERT_TRUE(Run("gxOre = AdInv_GetProperty('Crafting Count', 5)"));
    EXPECT_EQ(GlobalText("gxOre"), "1");
}

// Amounts from scripts near the int32 limits: money and material are held at the
// limit (or refused where the result would fall below 0) instead of wrapping round,
// and a potency that is not a finite number is refused.
TEST_F(InventoryTest, ScriptAmountsNearTheIntLimits)
{
    const int cxMax = 2147483647;
    struct Case
    {
        const char* mCall;
        int mPlatinaBefore;
        int mGradeBefore;
        int mPlatina;
        int mGrade;
        float mPotency;
        bool mReported;
    };
    // Each row gives the call, the platina and grade 2 material before it, then the expected
    // values after it. Removing a negative amount adds, so taking -2147483648 from 10 would pass
    // the limit and is held there. NaN counts as 0 and leaves the 5 platina alone. For potency,
    // 1e300 is finite as a double but too large for a float, so it is refused like infinity, while
    // 3e38 still fits and is kept.
    const Case cxCases[] = {
        {"AdInv_SetProperty('Add Platina', 100)", cxMax - 10, 0, cxMax, 0, 2.0f, false},
        {"AdInv_SetProperty('Add Platina', 2^40)", 5, 0, cxMax, 0, 2.0f, false},
        {"AdInv_SetProperty('Add Platina', 0/0)", 5, 0, 5, 0, 2.0f, false},
        {"AdInv_SetProperty('Add Platina', -2^40)", 5, 0, 0, 0, 2.0f, false},
        {"AdInv_SetProperty('Remove Platina', -2147483648)", 10, 0, cxMax, 0, 2.0f, false},
        {"AdInv_SetProperty('Remove Platina', 2147483647)", 10, 0, 0, 0, 2.0f, false},
        {"AdInv_SetProperty('Add Crafting Material', 2, 10)", 0, cxMax - 5, 0, cxMax, 2.0f, false},
        {"AdInv_SetProperty('Add Crafting Material', 2, -2147483648)", 0, 5, 0, 5, 2.0f, false},
        {"AdInv_SetProperty('Remove Crafting Material', 2, -2147483648)", 0, 5, 0, cxMax, 2.0f, false},
        {"AdInv_SetProperty('Remove Crafting Material', 2, 2147483647)", 0, 5, 0, 5, 2.0f, false},
        {"AdInv_SetProperty('Doctor Bag Potency', 1/0)", 0, 0, 0, 0, 2.0f, true},
        {"AdInv_SetProperty('Doctor Bag Potency', 0/0)", 0, 0, 0, 0, 2.0f, true},
        {"AdInv_SetProperty('Doctor Bag Potency', 1e300)", 0, 0, 0, 0, 2.0f, true},
        {"AdInv_SetProperty('Doctor Bag Potency', 3e38)", 0, 0, 0, 0, 3e38f, false},
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mCall);
        // These rows are independent: money, material and potency are set afresh for each one. The
        // potency of 2.0 lies above the floor of 1.0, so a refused value can be told from one that
        // was clamped.
        Inventory()->SetPlatina(rCase.mPlatinaBefore);
        Inventory()->SetCraftingMaterial(2, rCase.mGradeBefore);
        Inventory()->SetDoctorBagPotency(2.0f);
        // The capture has to start before the script runs, and Stop hands back what was written to
        // stderr in between. It also proves the negative case, that accepted amounts report
        // nothing about potency.
        ktest::StderrCapture tErrors;
        ASSERT_TRUE(Run(rCase.mCall));
        EXPECT_EQ(tErrors.Stop().find("Doctor Bag Potency is not a finite number") != std::string::npos, rCase.mReported);
        EXPECT_EQ(Inventory()->GetPlatina(), rCase.mPlatina);
        EXPECT_EQ(Inventory()->GetCraftingCount(2), rCase.mGrade);
        EXPECT_FLOAT_EQ(Inventory()->GetDoctorBagPotency(), rCase.mPotency);
    }

    // One more at the limit stays at the limit: catalysts, adamantite, the debug award.
    Inventory()->SetCatalystCount(0, cxMax);
    Inventory()->AddCatalyst(0);
    EXPECT_EQ(Inventory()->GetCatalystCount(0), cxMax);
    // For type 0 the bonus can exceed the count, as with 14 giving 20, so a count at the limit
    // would push the bonus past an int. It is held at the limit too.
    EXPECT_EQ(Inventory()->ComputeCatalystBonus(0), cxMax);
    Inventory()->SetCraftingMaterial(5, cxMax);
    AdventureItem* nOre = new AdventureItem();
    nOre->SetName("Adamantite Ore");
    Inventory()->RegisterAdamantite(nOre, true);
    EXPECT_EQ(Inventory()->GetCraftingCount(5), cxMax);
    // One below the limit plus an award of 1000 would overflow, so the award is cut to the single
    // unit that still fits.
    Inventory()->SetPlatina(cxMax - 1);
    Inventory()->Debug_AwardPlatina();
    EXPECT_EQ(Inventory()->GetPlatina(), cxMax);
}

// AdItem_SetProperty numbers past the int range or not finite are read as integers
// held at the int32 limits (NaN as 0); the item's own clamps then apply.
TEST_F(InventoryTest, ItemScriptNumbersAreHeldAtTheIntLimits)
{
    const int cxMax = 2147483647;
    struct Case
    {
        const char* mCall;
        // A plain function pointer is enough here because the lambdas in the table capture
        // nothing. It lets one loop check a different getter per row.
        int (*mRead)(const AdventureItem&);
        int mValue;
    };
    // Two steps apply in turn. The number is first held to the int32 range, then the item's own
    // limits act on it: 1e10 gem slots become 2147483647 and then 6, and -2^40 maximum charges
    // become the lowest int and then 1. Value and the boosts have no tighter limit, so they show
    // the first step alone. In the last row the infinite number is the index, which lies outside
    // the bonus array, so nothing is stored.
    const Case cxCases[] = {
        {"AdItem_SetProperty('Value', 2^40)", [](const AdventureItem& p) { return p.GetValue(); }, cxMax},
        {"AdItem_SetProperty('Value', -1/0)", [](const AdventureItem& p) { return p.GetValue(); }, -cxMax - 1},
        {"AdItem_SetProperty('Damage Boost', 0/0)", [](const AdventureItem& p) { return p.GetDamageBoost(); }, 0},
        {"AdItem_SetProperty('Health Boost', -2^40)", [](const AdventureItem& p) { return p.GetHealthBoost(); }, -cxMax - 1},
        {"AdItem_SetProperty('Gem Slots', 1e10)", [](const AdventureItem& p) { return p.GetGemSlots(); }, 6},
        {"AdItem_SetProperty('Gem Slots', -1/0)", [](const AdventureItem& p) { return p.GetGemSlots(); }, 0},
        {"AdItem_SetProperty('Equip Slot', 1/0)", [](const AdventureItem& p) { return p.GetEquipSlot(); }, 0},
        {"AdItem_SetProperty('Charges Max', -2^40)", [](const AdventureItem& p) { return p.GetChargesMax(); }, 1},
        {"AdItem_SetProperty('Cooldown', 2^40)", [](const AdventureItem& p) { return p.GetCooldown(); }, cxMax},
        {"AdItem_SetProperty('Equip Bonus', 4, 2^40)", [](const AdventureItem& p) { return p.GetEquipmentBonus().mValues[4]; }, cxMax},
        {"AdItem_SetProperty('Equip Bonus', 1/0, 5)", [](const AdventureItem& p) { return p.GetEquipmentBonus().mValues[7]; }, 0},
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mCall);
        // Creating an item leaves it on top of the active object stack, which is where
        // AdItem_SetProperty finds it. Creation pushes two entries, hence the two pops that keep
        // the stack level from row to row.
        ASSERT_TRUE(Run(std::string("AdInv_CreateItem('Probe') ") + rCase.mCall + " DL_PopActiveObject() DL_PopActiveObject()"));
        const AdventureItem* rProbe = Inventory()->GetItem("Probe");
        ASSERT_NE(rProbe, nullptr);
        EXPECT_EQ(rCase.mRead(*rProbe), rCase.mValue);
        // Without this the next lookup by name could find the previous row's item. The probe
        // pointer is not used past this point.
        Inventory()->RemoveItem("Probe");
    }
}

// Money read from a damaged save is held at 0 like any other money.
TEST_F(InventoryTest, SavedPlatinaBelowZeroLoadsAsNone)
{
    struct Case
    {
        int32_t mSaved;
        int mLoaded;
    };
    const Case cxCases[] = {{55, 55}, {-40, 0}, {-2147483647 - 1, 0}, {2147483647, 2147483647}};
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mSaved);
        // A starting value of 1 matches none of the expected results, so a load that left the
        // money untouched would fail in every row.
        Inventory()->SetPlatina(1);
        BirchAutoBuffer tBuffer;
        Inventory()->WriteToBuffer(&tBuffer);
        // The length is passed explicitly because the saved bytes can contain zeros, which would
        // end a plain C string early.
        std::string tBytes(reinterpret_cast<const char*>(tBuffer.GetRawData()), tBuffer.GetCursor());
        // The id counter (4 bytes), then the platina.
        memcpy(&tBytes[4], &rCase.mSaved, sizeof(rCase.mSaved));
        const std::string tPath = mDir.Write("Inventory.bin", tBytes);
        VirtualFile tIn(tPath.c_str(), false);
        Inventory()->ReadFromFile(&tIn);
        EXPECT_EQ(Inventory()->GetPlatina(), rCase.mLoaded);
    }
}

// The sort key is the quality difference times 10000, truncated; qualities from
// huge script stats differ by more than an int holds, which holds at its limits.
TEST_F(InventoryTest, QualitySortKeyHoldsAtTheIntLimits)
{
    struct Case
    {
        int mHealthA;
        int mHealthB;
        int mKey;
    };
    // The key is B's quality minus A's, so a positive key puts the better item first in a sort.
    // Health 10 against 15 is half a point of quality, since the key is 5000. By the same scale
    // 2000000000 health is 200000000 quality, and times 10000 that is far beyond an int, so the
    // key stops at the limit on the matching side.
    const Case cxCases[] = {
        {10, 15, 5000},
        {15, 10, -5000},
        {7, 7, 0},
        {0, 2000000000, 2147483647},
        {2000000000, 0, -2147483647 - 1},
        {-2000000000, 2000000000, 2147483647},
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(std::to_string(rCase.mHealthA) + " against " + std::to_string(rCase.mHealthB));
        AdventureItem tA;
        AdventureItem tB;
        tA.SetUpgradeable(true);
        tB.SetUpgradeable(true);
        tA.SetHealthBoost(rCase.mHealthA);
        tB.SetHealthBoost(rCase.mHealthB);
        // The entries are built by hand and zeroed, with just the data pointer filled in, so the
        // comparison runs without a list or an inventory.
        BirchLinkedListEntry tEntryA = {};
        BirchLinkedListEntry tEntryB = {};
        tEntryA.rData = &tA;
        tEntryB.rData = &tB;
        const BirchLinkedListEntry* rA = &tEntryA;
        const BirchLinkedListEntry* rB = &tEntryB;
        // The comparison takes pointers to entry pointers, the form a sort over an array of entry
        // pointers passes in.
        EXPECT_EQ(AdventureInventory::CompareItemsByQuality(&rA, &rB), rCase.mKey);
    }
}

TEST_F(InventoryTest, StacksMergeKeepingTheFirstEntry)
{
    // The items become stackable after they have been created and registered, so they start as
    // three separate entries and give the merge something to do.
    ASSERT_TRUE(Run("for i = 1, 3 do AdInv_CreateItem('Tonic') AdItem_SetProperty('Is Stackable') "
                    "DL_PopActiveObject() DL_PopActiveObject() end"));
    EXPECT_EQ(Inventory()->GetItemCount(), 3);
    // The ID is noted before the merge so that the surviving entry can be recognised as the first
    // one.
    const uint32_t tFirstID = Inventory()->GetItem("Tonic")->GetItemUniqueID();
    ASSERT_TRUE(Run("AdInv_SetProperty('Stack Items') gxCount = AdInv_GetProperty('Item Count', 'tonic')"));
    EXPECT_EQ(Inventory()->GetItemCount(), 1);
    EXPECT_EQ(Inventory()->GetItem("Tonic")->GetItemUniqueID(), tFirstID);
    EXPECT_EQ(GlobalText("gxCount"), "3");
    ASSERT_TRUE(Run("AdInv_SetProperty('Remove Item', 'Tonic')"));
    EXPECT_EQ(Inventory()->GetCountOf("Tonic"), 2);

    // An entry that already holds a stack brings its whole count.
    AdventureItem* nMore = new AdventureItem();
    nMore->SetName("TONIC");
    // Registered while still not stackable, so it gets its own entry. Made stackable first, it
    // would join the existing tonics and be deleted, and the two calls below would touch a dead
    // object. The later merge adds its 4 to the 2 left, giving 6.
    Inventory()->RegisterItem(nMore);
    nMore->SetStackable(true);
    nMore->SetStackSize(4);
    Inventory()->StackItems();
    EXPECT_EQ(Inventory()->GetCountOf("Tonic"), 6);

    // A registered stackable joins the stack and is deleted.
    AdventureItem* nJoin = new AdventureItem();
    nJoin->SetName("tonic");
    nJoin->SetStackable(true);
    // Here the stackable flag is set beforehand, so registration itself absorbs the item and
    // raises 6 to 7. The pointer is dead afterwards.
    Inventory()->RegisterItem(nJoin);
    EXPECT_FALSE(Inventory()->WasLastRegistrationNewEntry());
    EXPECT_EQ(Inventory()->GetCountOf("Tonic"), 7);

    // Items with gem slots never share an entry.
    for (int i = 0; i < 2; i++) {
        AdventureItem* nSocketed = new AdventureItem();
        nSocketed->SetName("Charm");
        nSocketed->SetStackable(true);
        nSocketed->SetGemCap(1);
        Inventory()->RegisterItem(nSocketed);
        EXPECT_TRUE(Inventory()->WasLastRegistrationNewEntry());
    }
    Inventory()->StackItems();
    // One tonic stack and two separate charms.
    EXPECT_EQ(Inventory()->GetItemCount(), 3);

    // A blocked merge only lifts the block.
    MakeItem("Potion");
    MakeItem("Potion");
    Inventory()->BlockStacking();
    // This call uses up the block and merges nothing, so both potions keep their entries and the
    // count is 5. The next call merges them, making 4.
    Inventory()->StackItems();
    EXPECT_EQ(Inventory()->GetItemCount(), 5);
    Inventory()->StackItems();
    EXPECT_EQ(Inventory()->GetItemCount(), 4);

    // Removing the last of an entry deletes it and forgets it as last registered.
    Inventory()->RemoveItem("Charm");
    Inventory()->RemoveItem("Charm");
    // There were two charms, so this third removal finds nothing and must do no harm.
    Inventory()->RemoveItem("Charm");
    EXPECT_EQ(Inventory()->GetCountOf("Charm"), 0);
    Inventory()->Clear();
    EXPECT_EQ(Inventory()->GetItemCount(), 0);
    EXPECT_EQ(Inventory()->GetLastRegisteredItem(), nullptr);
    EXPECT_EQ(Inventory()->GetDoctorBagCharges(), 150) << "Clear leaves the doctor bag";
}

// Follows the active object stack through creating and pushing items. Scripts must pop what these
// functions push, so the test ends where the depth started.
TEST_F(InventoryTest, CreateAndPushItemScriptFunctions)
{
    const int tStack = mLibrary.GetActiveStackSize();
    ASSERT_TRUE(Run("AdInv_CreateItem('Lamp')"));
    EXPECT_EQ(mLibrary.GetActiveStackSize(), tStack + 2);
    EXPECT_EQ(mLibrary.GetActiveObject(), Inventory()->GetItem("Lamp"));
    ASSERT_TRUE(Run("DL_PopActiveObject() DL_PopActiveObject() AdInv_PushItem('Lamp')"));
    EXPECT_EQ(mLibrary.GetActiveObject(), Inventory()->GetItem("Lamp"));
    // Pushing looks the name up in exact case, unlike the counting lookups, so "lamp" is not
    // found. An empty entry is pushed all the same, and the script still has to pop it.
    ASSERT_TRUE(Run("DL_PopActiveObject() AdInv_PushItem('lamp')"));
    EXPECT_EQ(mLibrary.GetActiveObject(), nullptr);
    ASSERT_TRUE(Run("DL_PopActiveObject()"));
    EXPECT_EQ(mLibrary.GetActiveStackSize(), tStack);

    struct ErrorCase
    {
        const char* mCall;
        const char* mMessage;
    };
    // The argument count in the messages includes the property name, so 'Platina' with one extra
    // value is reported as 2 args. The calls without arguments are followed by a single pop, where
    // a successful creation needs two.
    const ErrorCase cxErrors[] = {
        {"AdInv_GetProperty('Gold')", "AdInv_GetProperty: Failed, cannot resolve Gold with 1 args"},
        {"AdInv_GetProperty('Platina', 1)", "AdInv_GetProperty: Failed, cannot resolve Platina with 2 args"},
        {"AdInv_SetProperty('Clear', 1)", "AdInv_SetProperty: Failed, cannot resolve Clear with 2 args"},
        {"AdInv_CreateItem() DL_PopActiveObject()", "AdInv_CreateItem: Failed, invalid argument list"},
        {"AdInv_PushItem() DL_PopActiveObject()", "AdInv_PushItem: Failed, invalid argument list"},
    };
    for (const ErrorCase& rCase : cxErrors) {
        SCOPED_TRACE(rCase.mCall);
        ktest::StderrCapture tErrors;
        ASSERT_TRUE(Run(rCase.mCall));
        EXPECT_NE(tErrors.Stop().find(rCase.mMessage), std::string::npos);
    }
    EXPECT_EQ(mLibrary.GetActiveStackSize(), tStack);
}

// Kit is in the active party and Mei is on the roster alone until near the end, which lets the
// test tell lists limited to the active party from lookups that reach everyone.
TEST_F(InventoryTest, MenuListsAndLookups)
{
    CreateCharacter("Mei");
    CreateCharacter("Kit");
    Combat()->ActivateMember("Kit", 0);
    AdventureCombatEntity* rMei = Combat()->GetPartyMemberS("Mei");
    AdventureCombatEntity* rKit = Combat()->GetPartyMemberS("Kit");
    AdventureItem* rPlate = Wear(rKit, 1, "Plate");
    AdventureItem* rWornGem = MakeItem("Opal");
    // Takes the opal out of the inventory before it goes into the plate; otherwise the same gem
    // would be held in both places and appear twice in the lists.
    Inventory()->LiberateItemP(rWornGem);
    rPlate->PlaceGemInSlot(1, rWornGem);
    Wear(rKit, 2, "Ring");
    Wear(rMei, 2, "Ring");
    MakeItem("Sword");
    MakeItem("Cloak");
    AdventureItem* rRuby = MakeItem("Ruby");
    AdventureItem* rOpal = MakeItem("Opal");
    // The upgrade lifts this opal's quality above the ruby's, so the sorted gem list further down
    // differs from the order in which the two were made.
    rOpal->ApplyUpgradeByCode(Options("Opal"), 3);
    MakeItem("Potion");

    BirchLinkedList tWeapons(false);
    Inventory()->BuildEquippableList(rKit, 0, &tWeapons);
    // The weapon list holds the sword alone, without the unequip entry that heads the armor list.
    EXPECT_EQ(Names(&tWeapons), (std::vector<std::string>{"X:Sword"}));
    BirchLinkedList tArmor(false);
    Inventory()->BuildEquippableList(rKit, 1, &tArmor);
    ASSERT_EQ(tArmor.GetListSize(), 3);
    EXPECT_EQ(tArmor.GetElementBySlot(0), AdventureInventory::xrDummyUnequipItem);
    EXPECT_STREQ(tArmor.GetNameOfElementBySlot(1), "Change Gems");
    EXPECT_STREQ(static_cast<AdventureItem*>(tArmor.GetElementBySlot(2))->GetName(), "Cloak");
    BirchLinkedList tNoGems(false);
    Inventory()->BuildEquippableList(rMei, 1, &tNoGems);
    EXPECT_EQ(tNoGems.GetListSize(), 2) << "no gem slots, no \"Change Gems\"";
    // Slot 6 and a missing character are both rejected without touching the list, so the two
    // entries from Mei's armor slot remain.
    Inventory()->BuildEquippableList(rMei, 6, &tNoGems);
    Inventory()->BuildEquippableList(nullptr, 1, &tNoGems);
    EXPECT_EQ(tNoGems.GetListSize(), 2);

    // Only the active party's gear: Kit's plate and ring, then every inventory item.
    Inventory()->BuildExtendedItemList();
    EXPECT_EQ(Names(Inventory()->GetExtendedItemList()),
              (std::vector<std::string>{"Kit:Plate", "Kit:Ring", "Null:Sword", "Null:Cloak", "Null:Ruby", "Null:Opal",
                                        "Null:Potion"}));
    Inventory()->BuildGemList();
    EXPECT_EQ(Names(Inventory()->GetGemList()), (std::vector<std::string>{"Kit:Opal", "Null:Ruby", "Null:Opal"}));
    Inventory()->BuildGemListNoEquip();
    // The gem list is rebuilt by each builder. This one leaves out the opal set in Kit's plate and
    // starts with an unequip entry, which keeps its place ahead of the sorted gems.
    EXPECT_EQ(Names(Inventory()->GetGemList()), (std::vector<std::string>{"Unequip:AdventureItem", "Null:Opal", "Null:Ruby"}))
        << "by falling quality: the cut opal before the ruby";

    // The lookup by ID reaches gems set in worn gear, worn gear itself, packed items and the gear
    // of Mei, who is not active yet. An unknown ID gives null.
    EXPECT_EQ(Inventory()->LocateItemByItemID(rWornGem->GetItemUniqueID()), rWornGem);
    EXPECT_EQ(Inventory()->LocateItemByItemID(rPlate->GetItemUniqueID()), rPlate);
    EXPECT_EQ(Inventory()->LocateItemByItemID(rRuby->GetItemUniqueID()), rRuby);
    EXPECT_EQ(Inventory()->LocateItemByItemID(rMei->GetAccessoryA()->GetItemUniqueID()), rMei->GetAccessoryA());
    EXPECT_EQ(Inventory()->LocateItemByItemID(999999), nullptr);

    Combat()->ActivateMember("Mei", 1);
    // The result is a count, not a yes or no: with Mei activated, her ring and Kit's make 2. Item
    // and character names match in any case.
    EXPECT_EQ(Inventory()->IsItemEquipped("ring"), 2);
    EXPECT_EQ(Inventory()->IsItemEquippedBy("kit", "RING"), 1);
    EXPECT_EQ(Inventory()->IsItemEquippedBy("Nobody", "Ring"), 0);
    ASSERT_TRUE(Run("gxWorn = AdInv_GetProperty('Is Item Equipped', 'Kit', 'Plate')"));
    EXPECT_EQ(GlobalText("gxWorn"), "1");
}

// Compares the two refills. After combat, worn darts across the roster are refilled; a reset
// covers worn items of the active party and packed items.
TEST_F(InventoryTest, ChargesRefillAfterRestsAndCombats)
{
    CreateCharacter("Mei");
    CreateCharacter("Kit");
    Combat()->ActivateMember("Mei", 0);
    AdventureItem* rDart = Wear(Combat()->GetPartyMemberS("Mei"), 4, "Dart");
    AdventureItem* rKitDart = Wear(Combat()->GetPartyMemberS("Kit"), 5, "Dart");
    AdventureItem* rBomb = Wear(Combat()->GetPartyMemberS("Mei"), 5, "Bomb");
    AdventureItem* rPacked = MakeItem("Dart");
    for (AdventureItem* rItem : {rDart, rKitDart, rBomb, rPacked}) rItem->SetCharges(0);

    Inventory()->RegenerateChargesAfterCombat();
    EXPECT_EQ(rDart->GetCharges(), 3);
    EXPECT_EQ(rKitDart->GetCharges(), 3) << "every roster character, fighting or not";
    EXPECT_EQ(rBomb->GetCharges(), 0);
    EXPECT_EQ(rPacked->GetCharges(), 0);
    // The bomb is still at 0 charges here, and it must stay in its slot.
    Inventory()->ReplaceExhaustedItems();
    EXPECT_EQ(Combat()->GetPartyMemberS("Mei")->GetItemB(), rBomb);

    // Just the worn darts need emptying again, since the combat refill skipped the bomb and the
    // packed dart and left them at 0.
    for (AdventureItem* rItem : {rDart, rKitDart}) rItem->SetCharges(0);
    Inventory()->ResetCharges();
    EXPECT_EQ(rDart->GetCharges(), 3);
    EXPECT_EQ(rBomb->GetCharges(), 300);
    EXPECT_EQ(rPacked->GetCharges(), 3);
    EXPECT_EQ(rKitDart->GetCharges(), 0) << "only the active party and the pack rest";
}

// Covers the three places an item can be: worn, packed, or neither. The garbage total is
// cumulative, so it grows by one at each stage.
TEST_F(InventoryTest, ReplaceItemWithUpgradeWhereverTheOldItemIs)
{
    CreateCharacter("Mei");
    AdventureCombatEntity* rMei = Combat()->GetPartyMemberS("Mei");
    AdventureItem* rWorn = Wear(rMei, 0, "Sword");
    MakeItem("Potion");
    Inventory()->ReplaceItemWithUpgrade(rWorn, "Great Sword");
    ASSERT_NE(rMei->GetWeapon(), nullptr);
    EXPECT_STREQ(rMei->GetWeapon()->GetName(), "Great Sword");
    EXPECT_EQ(rMei->GetWeapon()->GetWearer(), rMei);
    // The potion is the one entry, so the new sword went straight into the weapon slot and was not
    // left in the inventory as well.
    EXPECT_EQ(Inventory()->GetItemCount(), 1);
    EXPECT_EQ(MemoryManager::GetGarbageObjectsTotal(), 1);
    EXPECT_EQ(Inventory()->GetLastRegisteredItem(), nullptr);

    AdventureItem* rPacked = MakeItem("Sword");
    MakeItem("Ruby");
    Inventory()->ReplaceItemWithUpgrade(rPacked, "Great Sword");
    // The replacement takes over the old entry, which keeps its position between the potion and
    // the ruby and also its entry name, "Sword".
    EXPECT_EQ(Names(Inventory()->GetItemList()), (std::vector<std::string>{"Potion:Potion", "Sword:Great Sword", "Ruby:Ruby"}));
    EXPECT_EQ(MemoryManager::GetGarbageObjectsTotal(), 2);

    ktest::StderrCapture tErrors;
    AdventureItem tLoose;
    // One capture spans both failures: first an upgrade name that does not exist, then a valid
    // upgrade for an item that is neither worn nor packed. The inventory keeps its 3 entries
    // through both.
    Inventory()->ReplaceItemWithUpgrade(&tLoose, "No Such Upgrade");
    Inventory()->ReplaceItemWithUpgrade(&tLoose, "Great Sword");
    const std::string tText = tErrors.Stop();
    EXPECT_NE(tText.find("has no upgrade"), std::string::npos);
    EXPECT_NE(tText.find("Item was not equipped or in inventory. Failing."), std::string::npos);
    EXPECT_NE(tText.find("was not in the inventory or equipped"), std::string::npos);
    EXPECT_EQ(Inventory()->GetItemCount(), 3);
    EXPECT_EQ(MemoryManager::GetGarbageObjectsTotal(), 3);
}

} // namespace
