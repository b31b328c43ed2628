// The campfire's chat, costume and skillbook screens driven by key presses through
// the engine's tick: their grids and lists, what their scripts receive, and how
// Cancel steps back one screen at a time.
#include "adventure/menu/AdventureMenuFixture.h"
#include "core/base/Common.h"

#include <gtest/gtest.h>
#include <string>

namespace ktest {
namespace {

using CueSet = std::set<std::string>;

// Opens the campfire's services from the hub by key presses and checks their grids and lists, the
// cues of each press, what the scripts receive and the way back. OpenCampfire shows the menu in
// campfire mode, OpenService walks the hub from Rest and activates an entry, and Hit returns the
// cues of a single press. Chat members, costumes and skillbooks are either added directly or
// registered by resolve scripts, whose paths are static members of the menu. Scripts report
// through Lua globals that the tests read afterwards.
class CampfireServicesTest : public AdventureMenuTest
{
protected:
    void SetUp() override
    {
        AdventureMenuTest::SetUp();
        // Trying on a costume plays this sound. It has to be both listened for and registered with
        // a sample for the costume test to find it among the cues.
        mListenedCues.push_back("World|TakeItem");
        AudioPackage* tPackage = new AudioPackage();
        tPackage->LoadSample(mDir.File("cue.wav").c_str());
        mAudio->RegisterSound("World|TakeItem", tPackage);
        mDir.Write("Game/Adventure/Keep.txt", "");
        ASSERT_TRUE(Run("VM_SetVar('Root/Paths/System/Startup/sAdventurePath', 'S', '" + mDir.File("Game/Adventure") +
                        "')"));
    }

    void OpenCampfire()
    {
        mMenu->Show();
        mMenu->SetSaveMode(true);
        // This tick takes up whatever cues the opening makes, so the first press of a test is
        // compared against its own cues alone.
        Cues();
    }
    CueSet Cues() { return TickAndCues(); }
    CueSet Hit(int pScancode) { return PressKey(pScancode); }
    // Walks the hub's cursor from Rest to an entry by the given keys and opens it.
    CueSet OpenService(std::initializer_list<int> pRoute)
    {
        // The route is relative to Rest, so a test that opens a second service must first walk the
        // cursor back. This is an EXPECT because gtest's ASSERT macros cannot be used in a
        // function that returns a value.
        EXPECT_EQ(mMenu->GetHubCursor(), 0);
        for (int tKey : pRoute) Hit(tKey);
        return Hit(cxActivate);
    }
    static const GridPackage* Cell(BirchLinkedList* pGrid, int pSlot)
    {
        return static_cast<const GridPackage*>(pGrid->GetElementBySlot(pSlot));
    }
    // The pointer comes in by reference because the menu's own static path has to change, not a
    // local copy of it.
    void SetScript(char*& rTarget, const std::string& pName, const std::string& pBody)
    {
        ResetString(rTarget, Script(pName, pBody).c_str());
    }
};

// --- Chat --------------------------------------------------------------------------

TEST_F(CampfireServicesTest, ChatMembersSitOnOneRowOfSevenFromTheMiddle)
{
    OpenCampfire();
    // Added after the campfire opened, since a visit can rebuild the member list. Eight names
    // compete for seven places.
    for (const char* rName : { "A", "B", "C", "D", "E", "F", "G", "H" }) mMenu->AddChatEntity(rName, "Chat.lua", "Null");
    EXPECT_EQ(OpenService({ cxUp }), CueSet({ "Menu|Select" }));
    ASSERT_TRUE(mMenu->IsChatActive());

    // The eighth member has no place.
    BirchLinkedList* rGrid = mMenu->GetChatGrid();
    ASSERT_EQ(rGrid->GetListSize(), 7);
    // Places alternate right and left of the centre in steps of 136.6, a tenth of the canvas
    // width: 683 + 136.6 = 819.6, 683 - 136.6 = 546.4, then two steps out at 956.2 and 409.8, and
    // so on.
    const float cxX[7] = { 683.0f, 819.6f, 546.4f, 956.2f, 409.8f, 1092.8f, 273.2f };
    for (int i = 0; i < 7; i++) {
        EXPECT_NEAR(Cell(rGrid, i)->mXPos, cxX[i], 0.01f) << i;
        EXPECT_NEAR(Cell(rGrid, i)->mYPos, 307.2f, 0.01f) << i;
    }

    struct Step { int mKey; int mCursor; bool mCue; };
    // Odd slots lie to the right and even ones to the left, so walking left visits 0, 2, 4 and 6.
    // At the end of the row, and for Up and Down, the cursor stays put and no cue sounds.
    const Step cxSteps[] = {
        { cxUp, 0, false }, { cxDown, 0, false }, { cxRight, 1, true }, { cxLeft, 0, true }, { cxLeft, 2, true },
        { cxLeft, 4, true }, { cxLeft, 6, true }, { cxLeft, 6, false },
    };
    for (const Step& rStep : cxSteps) {
        const CueSet tCues = Hit(rStep.mKey);
        EXPECT_EQ(mMenu->GetChatCursor(), rStep.mCursor) << rStep.mKey;
        EXPECT_EQ(tCues.count("Menu|ChangeHighlight"), rStep.mCue ? 1u : 0u) << rStep.mKey;
    }
}

TEST_F(CampfireServicesTest, ChoosingAMemberHidesTheMenuAndRunsItsScriptSilently)
{
    // Joins both arguments into one string, so a missing or swapped argument shows in the
    // comparison.
    const std::string tScript = Script("Talk.lua", "gTalk = LM_GetScriptArgument(0) .. '|' .. LM_GetScriptArgument(1)");
    OpenCampfire();
    // Stands in the first place with a script this test never writes; only moving right to Zev can
    // set gTalk.
    mMenu->AddChatEntity("Mei", "Other.lua", "Null");
    mMenu->AddChatEntity("Zev", tScript.c_str(), "Null");
    OpenService({ cxUp });
    Hit(cxRight);
    EXPECT_EQ(Hit(cxActivate), CueSet());
    EXPECT_EQ(LuaGlobal("gTalk"), "Hello|IsFireside");
    EXPECT_FALSE(mMenu->IsVisible());
    EXPECT_FALSE(mMenu->IsChatActive());
}

TEST_F(CampfireServicesTest, CancelInTheChatReturnsToTheHubAndAnEmptyChatIsRefused)
{
    OpenCampfire();
    EXPECT_EQ(OpenService({ cxUp }), CueSet({ "Menu|Failed" }));
    EXPECT_FALSE(mMenu->IsChatActive());

    mMenu->AddChatEntity("Mei", "Chat.lua", "Null");
    // The refused attempt left the hub cursor on the chat entry, so Activate alone is enough now
    // that a member exists.
    EXPECT_EQ(Hit(cxActivate), CueSet({ "Menu|Select" }));
    // Twelve ticks are more than the ten a fade takes, so both values have reached their ends: the
    // hub at 0 and the chat at 10.
    for (int i = 0; i < 12; i++) Tick();
    EXPECT_EQ(mMenu->GetHubFade(), 0);
    EXPECT_EQ(mMenu->GetChatFade(), 10);

    EXPECT_EQ(Hit(cxCancel), CueSet({ "Menu|ChangeHighlight" }));
    EXPECT_FALSE(mMenu->IsChatActive());
    EXPECT_TRUE(mMenu->IsVisible());
    for (int i = 0; i < 12; i++) Tick();
    EXPECT_EQ(mMenu->GetHubFade(), 10);
    EXPECT_EQ(mMenu->GetChatFade(), 0);
    EXPECT_EQ(mMenu->GetHubCursor(), 1);
}

TEST_F(CampfireServicesTest, EachVisitRegistersTheMembersAgain)
{
    mLibrary->AddPath("Root/Images/Test/Art/");
    BirchBitmap* tPortrait = new BirchBitmap();
    mLibrary->RegisterPointer("Root/Images/Test/Art/Mei", tPortrait, BirchBitmap::DeleteThis);
    // Builds each portrait path from the member's name. Only Mei's is in the library, so Zev's
    // finds no image.
    SetScript(AdventureMenu::xChatResolveScript, "Party.lua",
              "for _, s in ipairs(gParty) do AM_SetProperty('Chat Member', s, 'Chat.lua', 'Root/Images/Test/Art/' .. s) end");
    struct Visit { const char* mParty; const char* mNames; };
    // Each party is smaller than the one before, so a member left over from the previous visit
    // would show up in the joined names.
    const Visit cxVisits[] = { { "{ 'Mei', 'Zev' }", "Mei|Zev|" }, { "{ 'Zev' }", "Zev|" }, { "{}", "" } };
    for (const Visit& rVisit : cxVisits) {
        ASSERT_TRUE(Run(std::string("gParty = ") + rVisit.mParty));
        OpenCampfire();
        std::string tNames;
        for (BirchLinkedListEntry* rEntry = mMenu->GetChatMembers()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            tNames += std::string(rEntry->rName) + "|";
            const auto* rMember = static_cast<const AdventureMenu::ChatMemberPack*>(rEntry->rData);
            // Without the menu's art the stand-in frame is null as well.
            EXPECT_EQ(rMember->rPortrait, std::string(rEntry->rName) == "Mei" ? tPortrait : nullptr);
        }
        EXPECT_EQ(tNames, rVisit.mNames);
    }
    // A member needs a name and a script.
    mMenu->AddChatEntity(nullptr, "Chat.lua", "Null");
    mMenu->AddChatEntity("Mei", nullptr, "Null");
    EXPECT_EQ(mMenu->GetChatMembers()->GetListSize(), 0);
}

// --- Costumes ----------------------------------------------------------------------

TEST_F(CampfireServicesTest, CostumesWithoutHeadingsOpenNothing)
{
    struct Case { const char* mScript; CueSet mCues; };
    // Without a resolve script the press is silent; with one that runs but registers no heading,
    // the menu answers with the failure cue.
    const Case cxCases[] = { { nullptr, {} }, { "gAsked = 'yes'", { "Menu|Failed" } } };
    for (const Case& rCase : cxCases) {
        if (rCase.mScript) SetScript(AdventureMenu::xCostumeResolveScript, "Costumes.lua", rCase.mScript);
        OpenCampfire();
        EXPECT_EQ(OpenService({ cxDown, cxLeft }), rCase.mCues);
        EXPECT_FALSE(mMenu->IsCostumeMenuActive());
        // Retraces the route in reverse so that the cursor is on Rest again, where the next
        // OpenService expects it.
        Hit(cxRight);
        Hit(cxUp);
    }
    EXPECT_EQ(LuaGlobal("gAsked"), "yes");
}

TEST_F(CampfireServicesTest, CostumeHeadingsThenEntriesThenBackOutOneScreenAtATime)
{
    mDir.Write("Game/Adventure/Costumes/Wear.lua", "gWorn = (gWorn or '') .. 'x'");
    // Mei gets ten entries, enough to fill the nine cells around the centre and spill into a
    // tenth; Zev gets none, for the empty grid at the end.
    SetScript(AdventureMenu::xCostumeResolveScript, "Costumes.lua",
              "AM_SetProperty('Register Costume Heading', 'Mei', 'Mei', 'Outfits', 'Null') "
              "AM_SetProperty('Register Costume Heading', 'Zev', 'Zev', 'None', 'Null') "
              "for i = 1, 10 do AM_SetProperty('Register Costume Entry', 'Mei', 'Look', 'Null', 'Costumes/Wear.lua') end");
    OpenCampfire();
    EXPECT_EQ(OpenService({ cxDown, cxLeft }), CueSet({ "Menu|Select" }));
    ASSERT_TRUE(mMenu->IsCostumeMenuActive());
    BirchLinkedList* rHeadings = mMenu->GetCostumeHeadingGrid();
    ASSERT_EQ(rHeadings->GetListSize(), 2);
    EXPECT_NEAR(Cell(rHeadings, 0)->mXPos, 683.0f, 0.01f);
    EXPECT_NEAR(Cell(rHeadings, 1)->mXPos, 819.6f, 0.01f);
    EXPECT_NEAR(Cell(rHeadings, 1)->mYPos, 307.2f, 0.01f);

    // The first Activate on a heading only opens its entries; no costume script runs until an
    // entry is activated.
    EXPECT_EQ(Hit(cxActivate), CueSet({ "Menu|ChangeHighlight" }));
    ASSERT_TRUE(mMenu->IsCostumeEntryGridActive());
    EXPECT_EQ(mMenu->GetCostumeOpenHeading(), 0);
    BirchLinkedList* rEntries = mMenu->GetCostumeEntryGrid();
    ASSERT_EQ(rEntries->GetListSize(), 10);
    // Breadth first from the centre: above, below, right, left, then the corners.
    const float cxPlaces[10][2] = {
        { 683.0f, 307.2f }, { 683.0f, 170.6f }, { 683.0f, 443.8f }, { 819.6f, 307.2f }, { 546.4f, 307.2f },
        { 819.6f, 170.6f }, { 546.4f, 170.6f }, { 819.6f, 443.8f }, { 546.4f, 443.8f }, { 956.2f, 307.2f },
    };
    // The step is again 136.6 both ways, 307.2 - 136.6 = 170.6 for the row above. With the 3 x 3
    // block full, the tenth entry goes two columns to the right, 683 + 273.2 = 956.2.
    for (int i = 0; i < 10; i++) {
        EXPECT_NEAR(Cell(rEntries, i)->mXPos, cxPlaces[i][0], 0.01f) << i;
        EXPECT_NEAR(Cell(rEntries, i)->mYPos, cxPlaces[i][1], 0.01f) << i;
    }

    // Trying costumes keeps the grid open.
    EXPECT_EQ(Hit(cxActivate), CueSet({ "World|TakeItem" }));
    // Slot 2 is the cell directly below the centre, so one Down reaches it from slot 0.
    EXPECT_EQ(Hit(cxDown), CueSet({ "Menu|ChangeHighlight" }));
    EXPECT_EQ(mMenu->GetCostumeEntryCursor(), 2);
    Hit(cxActivate);
    // One x for each costume tried: both entries share the same script, and the grid stayed open
    // between them.
    EXPECT_EQ(LuaGlobal("gWorn"), "xx");
    EXPECT_TRUE(mMenu->IsCostumeEntryGridActive());

    // Cancel: the heading row on the same heading, then the hub, which stays open.
    Hit(cxRight);
    EXPECT_EQ(Hit(cxCancel), CueSet({ "Menu|ChangeHighlight" }));
    EXPECT_FALSE(mMenu->IsCostumeEntryGridActive());
    EXPECT_EQ(mMenu->GetCostumeHeadingCursor(), 0);
    Hit(cxCancel);
    EXPECT_FALSE(mMenu->IsCostumeMenuActive());
    EXPECT_TRUE(mMenu->IsVisible());
    // Closing the costume menu empties the headings, so any pointer taken from the heading list
    // earlier must not be used past this point.
    EXPECT_EQ(mMenu->GetCostumeHeadings()->GetListSize(), 0);

    // A heading without entries opens an empty grid that closes the whole menu.
    Hit(cxActivate);
    Hit(cxRight);
    // The press is split into a key event and single ticks because the empty grid lasts for one
    // tick only: the first opens it and the second closes the menu.
    Key(cxActivate);
    Tick();
    EXPECT_TRUE(mMenu->IsCostumeEntryGridActive());
    Tick();
    EXPECT_FALSE(mMenu->IsCostumeMenuActive());
    EXPECT_TRUE(mMenu->IsVisible());
}

TEST_F(CampfireServicesTest, CostumeRegistrationRules)
{
    const std::string tLong(300, 'a');
    // The 300-character text is accepted but cut to 79, while a heading without its lower text, as
    // in the next call, is refused outright.
    mMenu->AddCostumeHeading("Mei", tLong.c_str(), "Below", "Null");
    mMenu->AddCostumeHeading("Zev", "Above", nullptr, "Null");
    // An entry needs a registered heading and a script, so neither this call nor the next adds
    // one.
    mMenu->AddCostumeEntry("Nobody", "Look", "Null", "A.lua");
    mMenu->AddCostumeEntry("Mei", "Look", "Null", nullptr);
    // Cloak and CLOAK are kept as two entries, since names need not be unique. Their script paths
    // are cut to 255 characters.
    for (const char* rName : { "Plain", "Cloak", "CLOAK" }) mMenu->AddCostumeEntry("Mei", rName, "Null", tLong.c_str());
    ASSERT_EQ(mMenu->GetCostumeHeadings()->GetListSize(), 1);
    const auto* rHeading = static_cast<const AdventureMenu::CostumeHeadingPack*>(mMenu->GetCostumeHeadings()->GetHead());
    EXPECT_EQ(rHeading->mTextAbove.size(), 79u);
    EXPECT_EQ(rHeading->rImage, nullptr);

    BirchLinkedList* rEntries = mMenu->GetCostumeEntries(0);
    ASSERT_EQ(rEntries->GetListSize(), 3);
    // Matching ignores case and does not stop at the first hit, so both cloaks count as worn. The
    // call after it names an unknown heading and leaves Plain unworn.
    mMenu->SetActiveCostumeEntry("Mei", "cloak");
    mMenu->SetActiveCostumeEntry("Nobody", "Plain");
    const bool cxWorn[3] = { false, true, true };
    for (int i = 0; i < 3; i++) {
        const auto* rEntry = static_cast<const AdventureMenu::CostumeEntryPack*>(rEntries->GetElementBySlot(i));
        EXPECT_EQ(rEntry->mIsWorn, cxWorn[i]) << i;
        EXPECT_EQ(rEntry->mScript.size(), 255u);
    }

    // Twenty-one cells: a twenty-second costume gets none.
    for (int i = 0; i < 19; i++) mMenu->AddCostumeEntry("Mei", "More", "Null", "A.lua");
    mMenu->ActivateCostumeSubMenu(0);
    EXPECT_EQ(mMenu->GetCostumeEntryGrid()->GetListSize(), 21);
    // There is only heading 0, so this index is out of range: the open grid closes and no heading
    // remains open.
    mMenu->ActivateCostumeSubMenu(1);
    EXPECT_FALSE(mMenu->IsCostumeEntryGridActive());
    EXPECT_EQ(mMenu->GetCostumeOpenHeading(), -1);
}

// --- Skillbooks --------------------------------------------------------------------

class SkillbookTest : public CampfireServicesTest
{
protected:
    void SetUp() override
    {
        CampfireServicesTest::SetUp();
        // Reads the skillbook flag from inside the script, which shows that it is already set
        // while the book runs and not just afterwards.
        mBookA = Script("BookA.lua", "gBook = LM_GetScriptArgument(0) gFlag = tostring(AM_GetProperty('Is Skillbook Menu'))");
        mBookB = Script("BookB.lua", "gBook = LM_GetScriptArgument(0)");
        const std::string tBooks = Script("ZevBooks.lua", "AM_SetProperty('Register Skillbook Script', 'Blades', '" +
                                                              mBookA + "') AM_SetProperty('Register Skillbook Script', "
                                                              "'Parries', '" + mBookB + "')");
        // Mei has no resolver script, so the book tests go to Zev, the second member, whose script
        // registers Blades and then Parries.
        AddMember("Mei", 0);
        AddMember("Zev", 1)->SetSkillbookResolverPath(tBooks.c_str());
    }
    std::string mBookA;
    std::string mBookB;
};

TEST_F(SkillbookTest, MembersThenBooksThenTheBookScriptWithItsOwnPath)
{
    OpenCampfire();
    EXPECT_EQ(OpenService({ cxUp, cxLeft }), CueSet({ "Menu|Select" }));
    ASSERT_TRUE(mMenu->IsSkillbookMode());
    // A value of -1 means that the cursor is still among the members and no book list is open.
    EXPECT_EQ(mMenu->GetSkillbookCursor(), -1);

    // Up and Down together move nothing; Down stops at the last member.
    Key(cxUp);
    Key(cxDown);
    EXPECT_EQ(Cues(), CueSet());
    Tick();
    Hit(cxDown);
    Hit(cxDown);
    EXPECT_EQ(mMenu->GetCursor(), 1);

    // Choosing waits for the game's warp execute script.
    EXPECT_EQ(Hit(cxActivate), CueSet());
    EXPECT_EQ(mMenu->GetSkillbookCursor(), -1);
    // Only the path being set matters here; the test writes no such file and nothing runs it.
    ResetString(AdventureMenu::xWarpExecuteScript, "Warp.lua");
    EXPECT_EQ(Hit(cxActivate), CueSet({ "Menu|Select" }));
    EXPECT_EQ(mMenu->GetSkillbookCursor(), 0);
    EXPECT_EQ(mMenu->GetSkillbookList()->GetListSize(), 2);

    EXPECT_EQ(Hit(cxActivate), CueSet({ "Menu|Select" }));
    // The book receives its own path as first argument.
    EXPECT_EQ(LuaGlobal("gBook"), mBookA);
    EXPECT_EQ(LuaGlobal("gFlag"), "true");
    EXPECT_FALSE(mMenu->IsVisible());
    // The flag outlives the script and the menu's closing; it stays set until a script clears it
    // through the property.
    EXPECT_TRUE(AdventureMenu::xIsSkillbookMenu);
    EXPECT_TRUE(Run("AM_SetProperty('Clear Skillbook Flag')"));
    EXPECT_FALSE(AdventureMenu::xIsSkillbookMenu);

    // Out on the field the hidden menu still ticks in campfire mode; presses there
    // neither run the book again nor move the screen.
    ASSERT_TRUE(Run("gBook = nil"));
    for (int tKey : { cxActivate, cxDown, cxActivate }) EXPECT_EQ(Hit(tKey), CueSet()) << tKey;
    EXPECT_EQ(LuaGlobal("gBook"), "nil");
    EXPECT_FALSE(AdventureMenu::xIsSkillbookMenu);
    EXPECT_TRUE(mMenu->IsSkillbookMode());
    // The hidden screen keeps its place: Down in the loop above would otherwise have moved the
    // cursor to the second book.
    EXPECT_EQ(mMenu->GetSkillbookCursor(), 0);
}

TEST_F(SkillbookTest, CancelStepsBackToTheMembersThenTheHub)
{
    ResetString(AdventureMenu::xWarpExecuteScript, "Warp.lua");
    OpenCampfire();
    OpenService({ cxUp, cxLeft });
    Hit(cxDown);
    Hit(cxActivate);
    Hit(cxDown);
    EXPECT_EQ(mMenu->GetSkillbookCursor(), 1);
    EXPECT_EQ(Hit(cxCancel), CueSet({ "Menu|ChangeHighlight" }));
    EXPECT_EQ(mMenu->GetSkillbookCursor(), -1);
    // Leaving the books returns to the member they belong to and not to the top of the list.
    EXPECT_EQ(mMenu->GetCursor(), 1);
    EXPECT_EQ(Hit(cxCancel), CueSet({ "Menu|ChangeHighlight" }));
    EXPECT_FALSE(mMenu->IsSkillbookMode());
    EXPECT_TRUE(mMenu->IsVisible());
    EXPECT_EQ(mMenu->GetHubCursor(), 4);
}

TEST_F(SkillbookTest, OpeningToACharactersBook)
{
    struct Case { const char* mCharacter; std::string mPath; int mCursor; int mBook; };
    std::string tUpper = mBookB;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char may hold.
    for (char& c : tUpper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    // An unknown character falls back to the first member with no book list open. A known one with
    // an unknown path opens at the first book. Both name and path match regardless of case, so the
    // last row finds Parries, book 1.
    const Case cxCases[] = {
        { "Nobody", mBookB, 0, -1 }, { "zev", "Missing.lua", 1, 0 }, { "ZEV", tUpper, 1, 1 },
    };
    // The menu is not closed between the cases, so each call has to set both cursors afresh over
    // what the previous one left.
    for (const Case& rCase : cxCases) {
        EXPECT_TRUE(Run("AM_SetProperty('Open To Skillbook Menu', '" + std::string(rCase.mCharacter) + "', '" +
                        rCase.mPath + "')"));
        EXPECT_TRUE(mMenu->IsVisible());
        EXPECT_TRUE(mMenu->IsCampfireMode());
        EXPECT_TRUE(mMenu->IsSkillbookMode());
        EXPECT_EQ(mMenu->GetCursor(), rCase.mCursor) << rCase.mCharacter;
        EXPECT_EQ(mMenu->GetSkillbookCursor(), rCase.mBook) << rCase.mCharacter;
    }
}

} // namespace
} // namespace ktest
