// The pause menu's script functions: every AM_ key, what needs a level and what
// does not, and the errors of each function.
#include "adventure/combat/CombatFixtures.h"
#include "adventure/menu/AdventureMenuFixture.h"
#include "adventure/menu/campfire/WarpPackage.h"
#include "core/base/BirchLinkedList.h"
#include "support/StderrCapture.h"

#include <gtest/gtest.h>
#include <string>

namespace ktest {
namespace {

// Small Lua chunks call the menu's script functions, and the tests then look for the effect in
// three places: the static fields of AdventureMenu, the lists held by the live level's menu, and
// the text printed to standard error. Each test starts with a level and its menu from the fixture,
// which also resets the statics before and after. Removing the level separates the keys that write
// statics from those that need a menu. A null mMenu stands for having no level.
class AdventureMenuLuaTest : public AdventureMenuTest
{
protected:
    // Runs a chunk and returns what it printed.
    std::string RunCaptured(const std::string& pCode)
    {
        // The capture has to start before the chunk runs. A refused call reports and returns
        // without raising a Lua error, so Run is expected to succeed even for chunks that are
        // meant to be refused.
        StderrCapture tCapture;
        EXPECT_TRUE(Run(pCode)) << pCode;
        return tCapture.Stop();
    }
    // Takes the level away so that the menu functions find none.
    void DropLevel()
    {
        // LiberateLevel hands the level over, so it is deleted here. The menu was obtained from
        // that level, so the pointer is cleared with it and later code can test it.
        delete mMaps->LiberateLevel();
        mMenu = nullptr;
    }
};

TEST_F(AdventureMenuLuaTest, StaticKeysSetPathsInAnyCase)
{
    // Holds the address of the static pointer and not its value, because the call under test
    // replaces the string.
    struct Case { const char* mKey; char** rPath; };
    // The spelling varies on purpose, from all lower case to all capitals, because keys are
    // matched without regard to case.
    const Case cxCases[] = {
        { "gem resolve script", &AdventureMenu::xGemcutterResolveScript },
        { "Party Resolve Script", &AdventureMenu::xChatResolveScript },
        { "Rest Resolve Script", &AdventureMenu::xRestResolveScript },
        { "Warp Resolve Script", &AdventureMenu::xWarpResolveScript },
        { "WARP EXECUTE SCRIPT", &AdventureMenu::xWarpExecuteScript },
        { "Relive Resolve Script", &AdventureMenu::xReliveResolveScript },
        { "Costume Resolve Script", &AdventureMenu::xCostumeResolveScript },
    };
    // With the level gone, a key that needed a menu would print a report, and the empty output
    // expected below would fail.
    DropLevel();
    for (const Case& rCase : cxCases) {
        EXPECT_EQ(RunCaptured(std::string("AM_SetProperty(\"") + rCase.mKey + "\", \"A.lua\")"), "");
        ASSERT_NE(*rCase.rPath, nullptr) << rCase.mKey;
        EXPECT_STREQ(*rCase.rPath, "A.lua");
    }
    EXPECT_TRUE(Run("AM_SetFormProperty(\"Form Resolve Script\", \"F.lua\") "
                    "AM_SetFormProperty(\"Form Party Resolve Script\", \"P.lua\")"));
    EXPECT_STREQ(AdventureMenu::xFormResolveScript, "F.lua");
    EXPECT_STREQ(AdventureMenu::xFormPartyResolveScript, "P.lua");

    EXPECT_TRUE(Run("AM_SetProperty(\"Total Catalysts\", 12) AM_SetProperty(\"Flag Handled Password\")"));
    EXPECT_EQ(AdventureMenu::xCatalystTotal, 12);
    EXPECT_TRUE(AdventureMenu::xHandledPassword);
    // Set directly from C++, since the script side is used here just to read the flag and to clear
    // it.
    AdventureMenu::xIsSkillbookMenu = true;
    // The value is read before it is cleared, and tostring makes the boolean a string that can be
    // compared.
    EXPECT_TRUE(Run("v = tostring(AM_GetProperty(\"Is Skillbook Menu\")) AM_SetProperty(\"Clear Skillbook Flag\")"));
    EXPECT_EQ(LuaGlobal("v"), "true");
    EXPECT_FALSE(AdventureMenu::xIsSkillbookMenu);
}

TEST_F(AdventureMenuLuaTest, TextImageRemapTable)
{
    // A total of 2 allows the indices 0 and 1. The writes to 2 and -1 lie just outside at either
    // end and must be ignored without stopping the chunk.
    EXPECT_TRUE(Run("AM_SetProperty(\"Text Image Remaps Total\", 2) "
                    "AM_SetProperty(\"Text Image Remaps\", 0, \"HP18\", \"Root/Images/A\") "
                    "AM_SetProperty(\"Text Image Remaps\", 2, \"Atk18\", \"Root/Images/B\") "
                    "AM_SetProperty(\"Text Image Remaps\", -1, \"Atk18\", \"Root/Images/B\")"));
    ASSERT_EQ(AdventureMenu::xTextImgRemapsTotal, 2);
    EXPECT_STREQ(AdventureMenu::xTextImgRemap[0], "HP18");
    EXPECT_STREQ(AdventureMenu::xTextImgPath[0], "Root/Images/A");
    // Still empty, so neither of the two outside writes ended up in a neighbouring entry.
    EXPECT_EQ(AdventureMenu::xTextImgRemap[1], nullptr);

    // A negative count leaves an empty table, not a count over missing arrays.
    for (const char* rCount : { "-3", "0" }) {
        // What is printed here is captured but deliberately not compared; the state of the table
        // is what counts.
        RunCaptured(std::string("AM_SetProperty(\"Text Image Remaps Total\", ") + rCount + ")");
        EXPECT_EQ(AdventureMenu::xTextImgRemapsTotal, 0) << rCount;
        EXPECT_EQ(AdventureMenu::xTextImgRemap, nullptr);
        // Index 0 is already out of range when the total is 0, so this write must not touch the
        // null arrays.
        EXPECT_TRUE(Run("AM_SetProperty(\"Text Image Remaps\", 0, \"HP18\", \"Root/Images/A\")"));
    }
}

TEST_F(AdventureMenuLuaTest, MenuKeysRegisterOnTheLevelsMenu)
{
    // Nothing is printed but the rest's wipe of the destroyed enemies, which goes to standard error.
    EXPECT_EQ(RunCaptured("AM_SetProperty(\"Chat Member\", \"Mei\", \"Chat.lua\", \"Null\") "
                          "AM_SetProperty(\"Register Warp Region Image\", \"Coast\", \"Null\") "
                          "AM_SetProperty(\"Register Warp Destination\", \"a\", \"b\", \"c\", \"d\", \"e\", 3.5, 4) "
                          "AM_SetProperty(\"Register Relive Script\", \"R\", \"R.lua\", \"Null\") "
                          "AM_SetProperty(\"Register Skillbook Script\", \"S\", \"S.lua\") "
                          "AM_SetProperty(\"Advanced Map\", \"Null\") "
                          "AM_SetProperty(\"Advanced Map\", \"Null\", 5, 9) "
                          "AM_SetProperty(\"Advanced Map Properties\", 1, 2, 3, 4) "
                          "AM_SetProperty(\"Register Costume Heading\", \"H\", \"a\", \"b\", \"Null\") "
                          "AM_SetProperty(\"Register Costume Entry\", \"H\", \"E\", \"Null\", \"E.lua\") "
                          "AM_SetProperty(\"Execute Rest\") "
                          "AM_SetFormProperty(\"Add Party Member\", \"Mei\", \"Human\") "
                          "AM_SetFormProperty(\"Set Base Form\", \"Human\") "
                          "AM_SetFormProperty(\"Add Form\", \"a\", \"b\", \"c\", \"d\") "
                          "AM_SetMapInfo(\"Null\", \"Null\", 7)"),
              "Wiped mugged enemies.\n");
    ASSERT_NE(mMenu->GetChatMembers(), nullptr);
    ASSERT_EQ(mMenu->GetChatMembers()->GetListSize(), 1);
    EXPECT_EQ(static_cast<AdventureMenu::ChatMemberPack*>(mMenu->GetChatMembers()->GetHead())->mScript, "Chat.lua");
    // One region, though two names were given: registering an image for "Coast" adds none, while
    // the destination creates its region "a" by itself.
    ASSERT_EQ(mMenu->GetWarpRegionList()->GetListSize(), 1);
    const auto* rRegion = static_cast<const WarpPackage*>(mMenu->GetWarpRegionList()->GetHead());
    EXPECT_STREQ(mMenu->GetWarpRegionList()->GetNameOfElementBySlot(0), "a");
    // The destination's arguments are spread over parallel arrays: "c" is its identifier, and 3.5
    // and 4 are its x and y, all at index 0.
    EXPECT_STREQ(rRegion->mDestinationIdentifiers[0], "c");
    EXPECT_FLOAT_EQ(rRegion->mDestinationX[0], 3.5f);
    EXPECT_FLOAT_EQ(rRegion->mDestinationY[0], 4.0f);
    EXPECT_EQ(mMenu->GetReliveList()->GetListSize(), 1);
    EXPECT_EQ(mMenu->GetSkillbookList()->GetListSize(), 1);
    ASSERT_EQ(mMenu->GetMapLayers().size(), 2u);
    // A layer registered without bounds gets 0 to 1000, while the second keeps its own 5 and 9.
    // Layers stay in the order of the calls.
    EXPECT_EQ(mMenu->GetMapLayers()[0].mLow, 0);
    EXPECT_EQ(mMenu->GetMapLayers()[0].mHigh, 1000);
    EXPECT_EQ(mMenu->GetMapLayers()[1].mLow, 5);
    EXPECT_EQ(mMenu->GetMapLayers()[1].mHigh, 9);
    EXPECT_FLOAT_EQ(mMenu->GetAdvancedRemaps()[3], 4.0f);
    EXPECT_EQ(mMenu->GetCostumeHeadings()->GetListSize(), 1);
    // The entry was filed by its heading's name "H" and is read back by the heading's index.
    ASSERT_NE(mMenu->GetCostumeEntries(0), nullptr);
    EXPECT_EQ(mMenu->GetCostumeEntries(0)->GetListSize(), 1);
    EXPECT_EQ(mMenu->GetRestCount(), 1);
    EXPECT_EQ(mMenu->GetFormMemberNames().size(), 1u);
    EXPECT_EQ(mMenu->GetFormScripts().size(), 1u);
    EXPECT_TRUE(mMenu->IsMapAvailable());

    // Unlike the registrations above, this key also opens the menu, and it turns on campfire mode
    // together with the skillbook mode.
    EXPECT_TRUE(Run("AM_SetProperty(\"Open To Skillbook Menu\", \"Mei\", \"Books.lua\")"));
    EXPECT_TRUE(mMenu->IsVisible());
    EXPECT_TRUE(mMenu->IsCampfireMode());
    EXPECT_TRUE(mMenu->IsSkillbookMode());
}

// Numbers that become float positions and scales: one that is not finite, or past
// float's range, refuses the whole call with a report and leaves what was there.
TEST_F(AdventureMenuLuaTest, PositionsAndScalesMustBeFiniteFloats)
{
    struct Case { const char* mArgs; bool mTaken; float mLast; };
    // 0/0 is NaN and 1/0 is infinity in Lua. 1e39 is an ordinary double but exceeds the largest
    // float, about 3.4e38, whereas 3e38 still fits.
    const Case cxCases[] = {
        { "1, 2", true, 2.0f }, { "0/0, 2", false, 0.0f }, { "1, 1/0", false, 0.0f }, { "-1/0, 2", false, 0.0f },
        { "1e39, 2", false, 0.0f }, { "-3e38, 3e38", true, 3e38f },
    };
    // Counts the accepted destinations. It ends at 2, as the first and the last case are the ones
    // taken.
    int tDestinations = 0;
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mArgs);
        // Known values are put back each round, so a refused call shows up as 5 and 8 left
        // untouched.
        mMenu->SetAdvancedRemaps(5.0f, 6.0f, 7.0f, 8.0f);
        // The same two numbers go to both keys: as the destination's x and y, and as the last two
        // of the four map properties.
        const std::string tPrinted =
            RunCaptured(std::string("AM_SetProperty('Register Warp Destination', 'R', 'n', 'id', 'd', 'e', ") + rCase.mArgs +
                        ") AM_SetProperty('Advanced Map Properties', 9, 9, " + rCase.mArgs + ")");
        EXPECT_EQ(tPrinted.empty(), rCase.mTaken) << tPrinted;
        if (rCase.mTaken) tDestinations++;
        BirchLinkedList* rRegions = mMenu->GetWarpRegionList();
        // The region is looked up by name and may be null as long as no destination has been
        // accepted, in which case the total counts as 0.
        const auto* rRegion = rRegions ? static_cast<const WarpPackage*>(rRegions->GetElementByName("R")) : nullptr;
        EXPECT_EQ(rRegion ? rRegion->mDestinationsTotal : 0, tDestinations);
        if (rRegion && rCase.mTaken) EXPECT_FLOAT_EQ(rRegion->mDestinationY[tDestinations - 1], rCase.mLast);
        // The 9 in first place is valid by itself. Finding 5 there after a bad later argument
        // shows that nothing of the call was stored.
        EXPECT_FLOAT_EQ(mMenu->GetAdvancedRemaps()[0], rCase.mTaken ? 9.0f : 5.0f);
        EXPECT_FLOAT_EQ(mMenu->GetAdvancedRemaps()[3], rCase.mTaken ? rCase.mLast : 8.0f);
    }
}

// Integer arguments past the int range or not finite are read held at the int32
// limits (NaN as 0) before the menu stores them.
TEST_F(AdventureMenuLuaTest, IntegerArgumentsAreHeldAtTheIntLimits)
{
    const int cxMax = 2147483647;
    EXPECT_EQ(RunCaptured("AM_SetProperty('Total Catalysts', 2^40)"), "");
    EXPECT_EQ(AdventureMenu::xCatalystTotal, cxMax);
    EXPECT_EQ(RunCaptured("AM_SetProperty('Total Catalysts', 0/0)"), "");
    EXPECT_EQ(AdventureMenu::xCatalystTotal, 0);
    EXPECT_EQ(RunCaptured("AM_SetProperty('Advanced Map', 'Null', -1/0, 1/0)"), "");
    ASSERT_EQ(mMenu->GetMapLayers().size(), 1u);
    // Written as -cxMax - 1 because 2147483648 does not fit an int, so the lowest value cannot be
    // spelled as one negated literal.
    EXPECT_EQ(mMenu->GetMapLayers()[0].mLow, -cxMax - 1);
    EXPECT_EQ(mMenu->GetMapLayers()[0].mHigh, cxMax);
    // An index past the table, however large, does nothing.
    AdventureMenu::AllocateTextImageRemaps(2);
    // The low 32 bits of 2^40 are all zero, so an index cut down to 32 bits would become 0 and
    // fill the first entry. Held at the limits, it stays outside the table of two.
    EXPECT_EQ(RunCaptured("AM_SetProperty('Text Image Remaps', 2^40, 'A', 'B') AM_SetProperty('Text Image Remaps', -2^40, 'A', 'B')"), "");
    EXPECT_EQ(AdventureMenu::xTextImgRemap[0], nullptr);
    EXPECT_EQ(AdventureMenu::xTextImgRemap[1], nullptr);
}

// "Register Adjective" codes: kept as text and read whenever the option is applied,
// so one that no 8-bit upgrade place keeps (or the -1 of a free place) is refused here.
TEST_F(AdventureMenuLuaTest, RegisterAdjectiveRefusesCodesNoUpgradeKeeps)
{
    struct Case { const char* mCode; bool mTaken; };
    // The accepted codes are -128 to 127 without -1, given as numbers or as strings holding one.
    // The values 128 and -129 are the first ones refused on either side. Here 2^40 is refused
    // outright and not pulled back to a limit as other integer arguments are.
    const Case cxCases[] = {
        { "1", true }, { "'12'", true }, { "-128", true }, { "127", true }, { "-2", true },
        { "-1", false }, { "'-1'", false }, { "255", false }, { "128", false }, { "-129", false },
        { "1/0", false }, { "0/0", false }, { "2^40", false }, { "1e15", false }, { "nil", false },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mCode);
        // The list is static and is emptied each round, so its size afterwards is 1 for a code
        // that was taken and 0 for one that was not.
        AdventureMenu::ClearGemAdjectiveList();
        const std::string tPrinted =
            RunCaptured(std::string("AM_SetGemcutterProperty('Register Adjective', 'Odd', ") + rCase.mCode + ", 1, 'ATP 1')");
        EXPECT_EQ(AdventureMenu::xGemAdjectiveList->GetListSize(), rCase.mTaken ? 1 : 0);
        // The report has to appear exactly when the code is refused, so a silent refusal fails
        // too.
        EXPECT_EQ(tPrinted.find("Register Adjective Odd has the code") == std::string::npos, rCase.mTaken) << tPrinted;
    }
    AdventureMenu::ClearGemAdjectiveList();
}

TEST_F(AdventureMenuLuaTest, ShopKeys)
{
    // The item list path is a static string shared by all levels, so the guard puts it back when
    // the test ends.
    OwnedStringGuard tGuard(AdventureLevel::xItemListPath);
    ResetString(AdventureLevel::xItemListPath,
                Script("Items.lua", "local s = LM_GetScriptArgument(0) AdInv_CreateItem(s) DL_PopActiveObject()").c_str());
    const std::string tStock = Script("Stock.lua", "AM_SetShopProperty(\"Add Item\", \"Rope\") "
                                                   "AM_SetShopProperty(\"Add Item\", \"Tonic\", true)");
    // Show is given the path of the stock script, whose two Add Item calls account for the stock
    // checked below.
    EXPECT_TRUE(Run("AM_SetShopProperty(\"Show\", \"Shop\", \"" + tStock + "\", \"Null\") "
                    "AM_SetShopProperty(\"Set Sell Flag\", true) AM_SetShopProperty(\"Allow Gemcutting\") "
                    "s = AM_GetShopInventory()"));
    EXPECT_TRUE(mMenu->IsVisible());
    EXPECT_TRUE(mMenu->IsShopActive());
    EXPECT_TRUE(mMenu->GetShopSellFlag());
    EXPECT_TRUE(mMenu->IsGemcutterMode());
    ASSERT_EQ(mMenu->GetShopStock()->GetListSize(), 2);
    // The third argument of Add Item marks the entry as unlimited. The mark is kept as the entry's
    // name in the list, so the item's own name has to be read from the item.
    EXPECT_STREQ(mMenu->GetShopStock()->GetNameOfElementBySlot(1), "UNLIMITED");
    // Each name is followed by a bar, the last one included.
    EXPECT_EQ(LuaGlobal("s"), "Rope|Tonic|");
}

TEST_F(AdventureMenuLuaTest, ErrorsNameTheirFunction)
{
    struct Case { bool mWithLevel; const char* mCode; const char* mPrinted; };
    // The argument count in a report includes the key, so a key with two values reads "3 args".
    // With that count the rest script's key no longer matches the static form and goes on to the
    // keys that need a menu: without a level the missing object is reported, and with one the
    // unknown form. An empty expected text means the call must stay silent.
    const Case cxCases[] = {
        { true, "AM_GetProperty()", "AM_GetProperty: Failed, invalid argument list." },
        { true, "AM_GetProperty(\"Is Skillbook Menu\", 1)", "AM_GetProperty: Failed, cannot resolve Is Skillbook Menu with 2 args." },
        { true, "AM_SetProperty()", "AM_SetProperty: Failed, invalid argument list." },
        { false, "AM_SetProperty(\"Rest Resolve Script\", \"a\", \"b\")", "AM_SetProperty: Failed, rActiveObject was wrong type, or NULL." },
        { true, "AM_SetProperty(\"Rest Resolve Script\", \"a\", \"b\")", "AM_SetProperty: Failed, cannot resolve Rest Resolve Script with 3 args." },
        { true, "AM_SetProperty(\"Advanced Map\", \"a\", 1)", "AM_SetProperty: Failed, cannot resolve Advanced Map with 3 args." },
        { false, "AM_SetProperty(\"Chat Member\", \"a\", \"b\", \"c\")", "AM_SetProperty: Failed, rActiveObject was wrong type, or NULL." },
        { true, "AM_SetMapInfo(\"a\", \"b\")", "AM_SetMapInfo: Failed, invalid argument list." },
        { false, "AM_SetMapInfo(\"a\", \"b\", 1, 2)", "" },
        { false, "AM_SetFormProperty(\"Add Form\", \"a\", \"b\", \"c\", \"d\")", "AM_SetFormProperty: Failed, rActiveObject was wrong type, or NULL." },
        { true, "AM_SetFormProperty(\"Nope\")", "AM_SetFormProperty: Failed, cannot resolve Nope with 1 args." },
        { false, "AM_SetShopProperty(\"Show\", \"a\", \"b\", \"c\")", "AM_SetShopProperty: Failed, rActiveObject was wrong type, or NULL." },
        { true, "AM_SetShopProperty(\"Add Item\")", "AM_SetShopProperty: Failed, cannot resolve Add Item with 1 args." },
        { false, "s = AM_GetShopInventory()", "AM_GetShopInventory: Failed, rActiveObject was wrong type, or NULL." },
        { false, "AM_SetGemcutterProperty(\"DUMMY\")", "AM_SetGemcutterProperty: Failed, rActiveObject was wrong type, or NULL." },
        { true, "AM_SetGemcutterProperty(\"DUMMY\")", "" },
    };
    for (const Case& rCase : cxCases) {
        // The level is dropped or rebuilt just when a case needs the other state, so the cases can
        // stand in any order and none deletes a level twice.
        if (!rCase.mWithLevel && mMenu) DropLevel();
        if (rCase.mWithLevel && !mMenu) {
            mLevel = new MenuHostLevel();
            mMaps->ReceiveLevel(mLevel);
            mMenu = mLevel->GetMenu();
        }
        const std::string tPrinted = RunCaptured(rCase.mCode);
        // Reports are matched as a part of the output, but a silent case must print nothing
        // whatever.
        if (rCase.mPrinted[0] == '\0') EXPECT_EQ(tPrinted, "") << rCase.mCode;
        else EXPECT_NE(tPrinted.find(rCase.mPrinted), std::string::npos) << rCase.mCode << " printed " << tPrinted;
    }
    // The failed AM_GetShopInventory left no text in s.
    EXPECT_EQ(LuaGlobal("s"), "");
}

} // namespace
} // namespace ktest
