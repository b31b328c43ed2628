// The campfire's forms menu driven by key presses: the character row, the form
// grid, the comparison texts, the scripts each screen runs and the way back out.
#include "adventure/menu/campfire/CampfireHubFixture.h"
#include "adventure/menu/campfire/TFComparisonPack.h"

#include <gtest/gtest.h>
#include <string>

namespace ktest {
namespace {

// Follows the forms menu from the character row to the form grid and on to the transformation,
// with small Lua scripts standing at each step. SetScripts writes those scripts and registers the
// party and form scripts with the menu; without it the menu has nothing to open. The scripts
// append to the Lua global Ran, which thereby records which of them ran, in what order and with
// which argument. OpenForms enters from the hub and hands back the cues of that press, so tests
// can also use it where opening is meant to fail.
class FormsTest : public CampfireHubTest
{
protected:
    // Characters come from the party script, forms from the form script: a
    // character named "None" has none.
    void SetScripts(const std::string& pParty)
    {
        // Written first because its path is pasted into the text of the forms script. The variable
        // a in that script is the name of the chosen character.
        const std::string tTransform = ArgScript("Transform.lua", "transform");
        const std::string tParty = Script("Party.lua", "Ran = Ran .. 'party;' " + pParty);
        const std::string tForms = ArgScript(
            "Forms.lua", "forms",
            "if a ~= 'None' then "
            "AM_SetFormProperty('Set Base Form', 'ATP|NTR|EVD|NTR|') "
            "AM_SetFormProperty('Add Form', 'Human', '" + tTransform + "', 'ATP|UX2|EVD|DX1|', 'Null') "
            "AM_SetFormProperty('Add Form', 'Wolf', '" + tTransform + "', 'evd|ux3|', 'Null') "
            "AM_SetFormProperty('Add Form', 'Bee', '" + tTransform + "', '', 'Null') end");
        ASSERT_TRUE(Run("AM_SetFormProperty('Form Party Resolve Script', '" + tParty +
                        "') AM_SetFormProperty('Form Resolve Script', '" + tForms + "')"));
    }
    CueSet OpenForms()
    {
        OpenHub();
        HubTo(5);
        return Hit(cxActivate);
    }
    // GetIconIndex gives -1 for a code it does not know, so only known codes may be passed here.
    BirchBitmap* Icon(const char* pCode) const
    {
        return mMenu->GetResources().rStatIcons[AdventureMenu::GetIconIndex(pCode)];
    }
};

TEST_F(FormsTest, ComparisonTextsSetTheRowsTheyName)
{
    // The stat icons stand in by distinct images.
    mLibrary->AddPath("Root/Images/AdventureUI/Symbols18/");
    for (const char* rName : { "Attack", "Evade", "Upx2", "Downx1", "Neutral" }) {
        mLibrary->RegisterPointer((std::string("Root/Images/AdventureUI/Symbols18/") + rName).c_str(), new BirchBitmap(),
                                  BirchBitmap::DeleteThis);
    }
    // A new level, and with it a new menu, is made only after the images are registered, so that
    // its icon table can contain them. mMenu is fetched again because the old pointer belongs to
    // the replaced level.
    mLevel = new MenuHostLevel();
    mMaps->ReceiveLevel(mLevel);
    mMenu = mLevel->GetMenu();

    // mRow is the one row the text should fill, with -1 for none. All other rows have to stay
    // null.
    struct Case { const char* mText; int mRow; const char* mIcon; };
    const Case cxCases[] = {
        { "ATP|UX2|", 1, "UX2" },
        { "atp|ux2", 1, "UX2" },           // lower case, no final separator
        { "ATP|UX", -1, nullptr },         // ends inside the icon code
        { "XYZ|UX2|EVD|DX1|", 4, "DX1" },  // an unknown row is skipped, the next group counts
        { "EVD|QQQ|", -1, nullptr },
        { "", -1, nullptr },
    };
    for (const Case& rCase : cxCases) {
        TFComparisonPack tPack;
        tPack.Initialize();
        mMenu->SetInfoFromString(&tPack, rCase.mText);
        for (int i = 0; i < TFComparisonPack::cxEntries; i++) {
            BirchBitmap* rWanted = i == rCase.mRow ? Icon(rCase.mIcon) : nullptr;
            EXPECT_EQ(tPack.rIcons[i], rWanted) << rCase.mText << " row " << i;
        }
    }
    // Without this check the test could pass for nothing: were the icon missing, the table would
    // hold null and the comparisons above would match null with null.
    EXPECT_NE(Icon("UX2"), nullptr);
    EXPECT_EQ(AdventureMenu::GetIconIndex("rar"), 26);
    EXPECT_EQ(AdventureMenu::GetIconIndex("HL"), -1);
    // A null pack has to be tolerated; there is no result to look at, only the return.
    mMenu->SetInfoFromString(nullptr, "ATP|UX2|");
}

TEST_F(FormsTest, ACharacterThenAFormEachTakeTheirOwnPress)
{
    SetScripts("AM_SetFormProperty('Add Party Member', 'Mei', 'Null')");
    EXPECT_EQ(OpenForms(), CueSet({ "Menu|Select" }));
    EXPECT_EQ(LuaGlobal("Ran"), "party;");
    ASSERT_EQ(mMenu->GetFormMemberGrid().size(), 1u);
    EXPECT_FLOAT_EQ(mMenu->GetFormMemberGrid()[0].mGrid.mXPos, 683.0f);
    EXPECT_FLOAT_EQ(mMenu->GetFormMemberGrid()[0].mGrid.mYPos, 307.2f);
    // A single character sits in the middle without neighbours, so the arrows do nothing and make
    // no sound.
    EXPECT_EQ(Hit(cxLeft), CueSet());
    EXPECT_EQ(Hit(cxRight), CueSet());

    EXPECT_EQ(Hit(cxActivate), CueSet({ "Menu|Select" }));
    // The press that picks the character must not also pick a form: no transform entry appears
    // until the second Activate.
    EXPECT_EQ(LuaGlobal("Ran"), "party;forms:Mei;");
    EXPECT_EQ(mMenu->GetFormsChosenMember(), 0);
    // The first form takes the middle, the second goes 136.6 above it and the third 136.6 below,
    // so Up leads to index 1.
    const float cxPlaces[3][2] = { { 683.0f, 307.2f }, { 683.0f, 170.6f }, { 683.0f, 443.8f } };
    ASSERT_EQ(mMenu->GetFormGrid().size(), 3u);
    for (int i = 0; i < 3; i++) {
        EXPECT_FLOAT_EQ(mMenu->GetFormGrid()[i].mGrid.mXPos, cxPlaces[i][0]);
        EXPECT_FLOAT_EQ(mMenu->GetFormGrid()[i].mGrid.mYPos, cxPlaces[i][1]);
    }
    // "Bee" has an empty comparison text and still gets a pack, which keeps packs and forms at
    // matching indices.
    ASSERT_EQ(mMenu->GetFormComparisonPacks().size(), 3u);
    EXPECT_EQ(Hit(cxLeft), CueSet());
    EXPECT_EQ(Hit(cxUp), CueSet({ "Menu|ChangeHighlight" }));
    EXPECT_EQ(mMenu->GetFormsFormCursor(), 1);

    EXPECT_EQ(Hit(cxActivate), CueSet({ "Menu|Select" }));
    EXPECT_EQ(LuaGlobal("Ran"), "party;forms:Mei;transform:;");
    EXPECT_FALSE(mMenu->IsFormsActive());
    EXPECT_FALSE(mMenu->IsVisible());
    EXPECT_EQ(mMenu->GetFormsChosenMember(), -1);
}

TEST_F(FormsTest, CancelStepsBackOneScreenAtATime)
{
    SetScripts("AM_SetFormProperty('Add Party Member', 'Mei', 'Null') "
               "AM_SetFormProperty('Add Party Member', 'Zev', 'Null')");
    OpenForms();
    EXPECT_EQ(Hit(cxRight), CueSet({ "Menu|ChangeHighlight" }));
    EXPECT_FLOAT_EQ(mMenu->GetFormMemberGrid()[1].mGrid.mXPos, 819.6f);
    Hit(cxActivate);
    EXPECT_EQ(LuaGlobal("Ran"), "party;forms:Zev;");
    Hit(cxDown);
    EXPECT_EQ(mMenu->GetFormsFormCursor(), 2);
    // Ten ticks finish the change of screens in both directions: the forms have faded in and the
    // characters out.
    for (int i = 0; i < 10; i++) Tick();
    EXPECT_EQ(mMenu->GetFormsFormFade(), 10);
    EXPECT_EQ(mMenu->GetFormsMemberFade(), 0);

    EXPECT_EQ(Hit(cxCancel), CueSet({ "Menu|ChangeHighlight" }));
    EXPECT_TRUE(mMenu->IsFormsActive());
    EXPECT_EQ(mMenu->GetFormsChosenMember(), -1);
    // The same character again keeps the form cursor, which is still on the grid.
    Hit(cxActivate);
    EXPECT_EQ(mMenu->GetFormsFormCursor(), 2);
    // The first Cancel leaves the forms for the characters, the second returns to the hub, and
    // only the one after that closes the menu.
    Hit(cxCancel);
    Hit(cxCancel);
    EXPECT_FALSE(mMenu->IsFormsActive());
    EXPECT_TRUE(mMenu->IsVisible());
    Hit(cxCancel);
    EXPECT_FALSE(mMenu->IsVisible());
}

TEST_F(FormsTest, MissingScriptsCharactersOrFormsOpenNothing)
{
    OpenForms();
    EXPECT_FALSE(mMenu->IsFormsActive());
    // Closes the hub so that the next OpenForms can start by opening it again.
    Hit(cxCancel);

    SetScripts("");
    // The hub accepts the press before the party script turns out to add nobody, so both cues
    // sound in one step.
    EXPECT_EQ(OpenForms(), CueSet({ "Menu|Select", "Menu|Failed" }));
    EXPECT_FALSE(mMenu->IsFormsActive());
    Hit(cxCancel);

    SetScripts("AM_SetFormProperty('Add Party Member', 'None', 'Null') "
               "AM_SetFormProperty('Add Party Member', 'Null', 'Null')");
    OpenForms();
    // The name "Null" is not registered, which leaves "None" alone. That character has no forms,
    // so choosing it fails and the row stays open.
    ASSERT_EQ(mMenu->GetFormMemberNames().size(), 1u);
    EXPECT_EQ(Hit(cxActivate), CueSet({ "Menu|Failed" }));
    EXPECT_TRUE(mMenu->IsFormsActive());
    EXPECT_EQ(mMenu->GetFormsChosenMember(), -1);
}

TEST_F(FormsTest, OnlyTheGridsCellsTakeEntries)
{
    std::string tParty;
    for (int i = 0; i < 9; i++) tParty += "AM_SetFormProperty('Add Party Member', 'M" + std::to_string(i) + "', 'Null') ";
    SetScripts(tParty);
    OpenForms();
    EXPECT_EQ(mMenu->GetFormMemberNames().size(), 9u);
    ASSERT_EQ(mMenu->GetFormMemberGrid().size(), 7u);
    // Characters are placed outwards from the middle, right before left: 683.0 + 136.6 = 819.6,
    // then 683.0 - 136.6 = 546.4, up to three steps each way. The eighth and ninth keep their
    // names but get no cell.
    const float cxRow[7] = { 683.0f, 819.6f, 546.4f, 956.2f, 409.8f, 1092.8f, 273.2f };
    for (int i = 0; i < 7; i++) EXPECT_NEAR(mMenu->GetFormMemberGrid()[i].mGrid.mXPos, cxRow[i], 0.01f) << i;
}

} // namespace
} // namespace ktest
