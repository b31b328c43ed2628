// The investigation screen: spots read from an archive, hit tests shifted by the
// panned background, the inventory's scroll, talkers and the talk panel, repeated
// discoveries, the time and its bar, edge scrolling and the script properties.
#include "novel/level/VeilwoodStoryFixture.h"

#include "novel/investigation/InvestigationObjectPack.h"
#include "support/StderrCapture.h"

#include <cmath>

namespace {

// Investigation mode is driven here through the same mouse, tick and script calls that play uses,
// and read back through the dialogue's getters and Lua globals. The fixture starts each test with
// the mode active, a standard image and script set for spots, and three small scripts that copy
// their first argument into a global. That global shows which spot, found object or talker a click
// reached, and a hit counter tells a miss from a repeated hit. Positions are canvas pixels, while
// spots are given in background picture pixels, twice as fine. Several tests build on state from
// their own earlier steps, so the order of clicks and ticks matters.
class VeilwoodInvestigationTest : public ktest::VeilwoodStoryTest
{
protected:
    void SetUp() override
    {
        VeilwoodStoryTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function. Without this check the
        // lines below would go on with a story and dialogue that may not be ready.
        if (HasFatalFailure()) return;
        // The counter starts as nil, so "or 0" lets the first run make it 1. Until a spot runs,
        // the global reads as "nil".
        WriteStory("Spot.lua", "gsArg = LM_GetScriptArgument(0)\ngiHits = (giHits or 0) + 1\n");
        WriteStory("Talk.lua", "gsTalk = LM_GetScriptArgument(0)\n");
        WriteStory("Home.lua", "gsHome = LM_GetScriptArgument(0)\n");
        mSpot = mStory + "/Spot.lua";
        // These two stand in for spots that name no image or script of their own, such as those of
        // an archive. They have to be set before such spots are added.
        ResetString(VeilwoodDialogue::xInvestigationStdImg, "Root/Images/Backgrounds/All/Classroom");
        ResetString(VeilwoodDialogue::xInvestigationStdPath, mSpot.c_str());
        mDialogue->ActivateInvestigationMode();
    }
    TwoDimensionReal Edges(float pLft, float pTop, float pRgt, float pBot)
    {
        TwoDimensionReal tRect;
        tRect.Set(pLft, pTop, pRgt, pBot);
        return tRect;
    }
    // Numbering starts at 0 on each call, so a second call repeats the earlier names and adds only
    // those beyond them. The argument equals the name, which lets gsArg tell which object was
    // clicked.
    void Discover(int pCount)
    {
        for (int i = 0; i < pCount; i++) {
            const std::string tName = "Found" + std::to_string(i);
            mDialogue->AddDiscoveredObject(tName.c_str(), "Root/Images/Backgrounds/All/Classroom", mSpot.c_str(), tName.c_str());
        }
    }
    // A click on the bottom bar comes after the mouse has raised it to its place, as
    // a player's does: the lowered bar takes clicks only where it is drawn.
    void ClickAt(float pX, float pY)
    {
        // While the talk panel is open the click goes straight through, with no extra ticks to
        // disturb the timers a test has set up.
        if (pY >= 600.0f && !mDialogue->IsTalking()) {
            Hover(pX, pY);
            Ticks(VeilwoodDialogue::cxBarTicks);
        }
        VeilwoodStoryTest::ClickAt(pX, pY);
    }
    std::string mSpot;
};

TEST_F(VeilwoodInvestigationTest, AnArchiveAddsItsExaminableSpotsWithTheNameBeforeTheBarAsArgument)
{
    // The capture has to start before the parse. The unknown type is only reported: the two
    // examinable spots are still added.
    ktest::StderrCapture tCapture;
    mDialogue->ParseBLFFile(KESTREL_FIXTURE_DIR "/VeilwoodScene.blf");
    EXPECT_NE(tCapture.Stop().find("Veilwood Dialogue BLF Parser: Warning, unhandled object type Exit.\n"), std::string::npos);
    BirchLinkedList* rObjects = mDialogue->GetInvestigationObjects();
    ASSERT_EQ(rObjects->GetListSize(), 2);
    // The list keeps the full name, bar included. Only the script's argument is cut at the bar, to
    // "Lamp".
    const auto* rLamp = static_cast<const InvestigationObjectPack*>(rObjects->GetElementByName("Lamp|Left"));
    ASSERT_NE(rLamp, nullptr);
    EXPECT_STREQ(rLamp->mArgument, "Lamp");
    EXPECT_STREQ(rLamp->mScript, mSpot.c_str());
    // The hitbox is in canvas pixels, half the picture's, while the texture edge is a fraction of
    // the picture's width: a right edge of 600 gives 600 / 2560.
    EXPECT_FLOAT_EQ(rLamp->mHitbox.mLft, 100.0f);
    EXPECT_FLOAT_EQ(rLamp->mHitbox.mBot, 400.0f);
    EXPECT_FLOAT_EQ(rLamp->mTexRgt, 600.0f / 2560.0f);
    ClickAt(150.0f, 300.0f);
    EXPECT_EQ(GlobalText("gsArg"), "Lamp");
    ClickAt(550.0f, 450.0f);
    EXPECT_EQ(GlobalText("gsArg"), "Crate");
    // An archive that is not there changes nothing.
    ktest::StderrCapture tQuiet;
    mDialogue->ParseBLFFile(mDir.File("Missing.blf").c_str());
    EXPECT_EQ(rObjects->GetListSize(), 2);
}

TEST_F(VeilwoodInvestigationTest, SpotsAreHitWhereThePannedBackgroundShowsThem)
{
    // Halved, these edges cover 100 to 300 across and 200 to 400 down on the canvas. An offset of
    // -40 moves the hit range to 80 to 280. The cases click on both edges, which count as hits,
    // and one pixel outside them.
    mDialogue->AddInvestigationObject("Lamp", Edges(200.0f, 400.0f, 600.0f, 800.0f), "Root/Images/Backgrounds/All/Classroom",
                                      mSpot.c_str(), "Lamp");
    struct Case
    {
        float mOffset;
        float mX;
        float mY;
        bool mHit;
    };
    // Mouse x below 64 would pan the background before the click lands: offsets keep clear of it.
    const Case cxCases[] = {
        {0.0f, 100.0f, 200.0f, true},  {0.0f, 300.0f, 400.0f, true},  {0.0f, 99.0f, 300.0f, false},
        {0.0f, 200.0f, 401.0f, false}, {-40.0f, 80.0f, 300.0f, true}, {-40.0f, 280.0f, 300.0f, true},
        {-40.0f, 79.0f, 300.0f, false}, {-40.0f, 281.0f, 300.0f, false},
    };
    int tHits = 0;
    for (const Case& rCase : cxCases) {
        mLevel->SetBackgroundOffset(rCase.mOffset);
        ClickAt(rCase.mX, rCase.mY);
        // The count runs on over all cases, so a miss must leave it as it was. The "nil" answer
        // would be expected only before a first hit.
        if (rCase.mHit) tHits++;
        EXPECT_EQ(GlobalText("giHits"), tHits ? std::to_string(tHits) : "nil") << rCase.mOffset << " " << rCase.mX;
    }
}

// A spot that reaches down under the row of found objects is hit only above it: a
// click on the row, on a found object, an empty slot or between slots, is the row's.
TEST_F(VeilwoodInvestigationTest, ASpotUnderTheRowOfFoundObjectsIsHitOnlyAboveIt)
{
    // On the canvas this spot reaches from 500 down to 768 over the whole width, so it lies behind
    // the complete row of slots.
    mDialogue->AddInvestigationObject("Deck", Edges(0.0f, 1000.0f, 2560.0f, 1536.0f), "Root/Images/Backgrounds/All/Classroom",
                                      mSpot.c_str(), "Deck");
    Discover(1);
    // Bar rectangle 4 is the first found-object slot. With one object found, the slot five further
    // on is empty.
    const TwoDimensionReal& rFound = mDialogue->GetBarRect(4);
    const TwoDimensionReal& rEmpty = mDialogue->GetBarRect(4 + 5);
    struct Case
    {
        float mX;
        float mY;
        const char* mArg;
    };
    // The found object's argument, the spot's, or nothing run ("nil").
    const Case cxCases[] = {
        {600.0f, 600.0f, "Deck"},
        {rFound.mXCenter, rFound.mYCenter, "Found0"},
        {rEmpty.mXCenter, rEmpty.mYCenter, "nil"},
        {rEmpty.mLft - 4.0f, rEmpty.mYCenter, "nil"},
        {rEmpty.mXCenter, rEmpty.mTop - 2.0f, "nil"},
        {rEmpty.mXCenter, rEmpty.mTop - 5.0f, "Deck"},
    };
    for (const Case& rCase : cxCases) {
        // Clearing the global makes "nil" prove that this click ran nothing, instead of showing
        // what the last case left.
        ASSERT_TRUE(Run("gsArg = nil"));
        ClickAt(rCase.mX, rCase.mY);
        EXPECT_EQ(GlobalText("gsArg"), rCase.mArg) << rCase.mX << " " << rCase.mY;
    }
}

TEST_F(VeilwoodInvestigationTest, TheInventoryScrollStopsWhereTheLastNineShow)
{
    // Each pair is the number found and the furthest scroll. Nine slots show at once, so 12
    // objects scroll by 12 - 9 = 3, and 5 or 9 do not scroll. Six clicks go well past each limit.
    const int cxCases[][2] = {{12, 3}, {5, 0}, {9, 0}};
    for (const auto& rCase : cxCases) {
        // Without this the next case would keep the 12 objects of the first, since a repeated name
        // adds no entry, and the scroll would still reach 3.
        mDialogue->ClearInvestigationData();
        Discover(rCase[0]);
        for (int i = 0; i < 6; i++) ClickAt(945.0f, 735.0f);
        EXPECT_EQ(mDialogue->GetInventoryScroll(), rCase[1]) << rCase[0];
        for (int i = 0; i < 6; i++) ClickAt(75.0f, 735.0f);
        EXPECT_EQ(mDialogue->GetInventoryScroll(), 0);
    }
    // The first shown slot now holds the fourth object: it runs its script.
    Discover(12);
    // The last case left Found0 to Found8, so the call above adds three more. At scroll 3 the
    // first slot shows index 3.
    for (int i = 0; i < 3; i++) ClickAt(945.0f, 735.0f);
    ClickAt(120.0f, 720.0f);
    EXPECT_EQ(GlobalText("gsArg"), "Found3");
}

TEST_F(VeilwoodInvestigationTest, ARepeatedDiscoveryShowsItsCloseUpWithoutASecondEntry)
{
    Discover(1);
    const InvestigationObjectPack* rFirst = mDialogue->GetCloseupObject();
    ASSERT_NE(rFirst, nullptr);
    // Only the close-up is taken down. The object stays in the list, which is why the next
    // discovery gives back the very same pointer.
    mDialogue->ClearDiscoveredObjectPtr();
    EXPECT_EQ(mDialogue->GetCloseupObject(), nullptr);
    Discover(1);
    EXPECT_EQ(mDialogue->GetCloseupObject(), rFirst);
    EXPECT_EQ(mDialogue->GetDiscoveredObjects()->GetListSize(), 1);
    // Found objects keep the picture's rows upside down.
    mDialogue->AddDiscoveredObject("Part", "Root/Images/Backgrounds/All/Classroom", mSpot.c_str(), "Part", 0.0f, 480.0f, 1280.0f, 960.0f);
    EXPECT_FLOAT_EQ(mDialogue->GetCloseupObject()->mTexTop, 0.5f);
    EXPECT_FLOAT_EQ(mDialogue->GetCloseupObject()->mTexBot, 0.75f);
}

TEST_F(VeilwoodInvestigationTest, OneTalkerStandsInTheMiddleAndChatsWhenChosen)
{
    AddCharacters({"Mei"});
    // Of these three calls one entry results: "Nobody" is no known character, and the second call
    // names a script that was not written. The size alone would not show which script Mei kept;
    // the "Chat" read below does, as it comes from Talk.lua.
    mDialogue->RegisterTalkableCharacter("Nobody", (mStory + "/Talk.lua").c_str());
    mDialogue->RegisterTalkableCharacter("Mei", (mStory + "/Nowhere.lua").c_str());
    mDialogue->RegisterTalkableCharacter("Mei", (mStory + "/Talk.lua").c_str());
    ASSERT_EQ(mDialogue->GetTalkableCharacters()->GetListSize(), 1);
    ClickAt(40.0f, 640.0f);
    ASSERT_TRUE(mDialogue->IsTalking());
    // With a single talker the left side of the panel is empty, so hovering there finds no
    // portrait (-1), while the click at 480 finds index 0.
    Hover(200.0f, 300.0f);
    Tick();
    EXPECT_EQ(mDialogue->GetHoveredPortrait(), -1);
    ClickAt(480.0f, 300.0f);
    EXPECT_EQ(mDialogue->GetSelectedTalker(), 0);
    ClickAt(600.0f, 550.0f);
    EXPECT_EQ(GlobalText("gsTalk"), "Chat");
    // Showing a found object to her runs her script with its argument.
    Discover(1);
    // The panel is still open with her selected, so the slot's click goes to her script and sets
    // gsTalk, not to the object's own, which would set gsArg.
    ClickAt(120.0f, 720.0f);
    EXPECT_EQ(GlobalText("gsTalk"), "Found0");
    ClickAt(600.0f, 430.0f);
    EXPECT_EQ(mDialogue->GetSelectedTalker(), -1);
}

TEST_F(VeilwoodInvestigationTest, TheTalkArrowsScrollWithinTheTalkers)
{
    AddCharacters({"A", "B", "C", "D", "E"});
    for (const char* rName : {"A", "B", "C", "D", "E"}) mDialogue->RegisterTalkableCharacter(rName, (mStory + "/Talk.lua").c_str());
    mDialogue->ActivateTalkingMode();
    // Five talkers allow a scroll of 2, so the last two of the four clicks change nothing. They
    // make no sound either: the select sound is counted twice, not four times.
    for (int i = 0; i < 4; i++) ClickAt(950.0f, 300.0f);
    EXPECT_EQ(mDialogue->GetTalkScroll(), 2);
    EXPECT_EQ(Played("UI|Select"), 2);
    ClickAt(700.0f, 300.0f);
    EXPECT_EQ(mDialogue->GetSelectedTalker(), 2);
    ClickAt(600.0f, 550.0f);
    EXPECT_EQ(GlobalText("gsTalk"), "Chat");
}

TEST_F(VeilwoodInvestigationTest, TheTimeKeepsUnderItsMaximumAndSetsTheBar)
{
    // Each pair is the maximum asked for and the one kept. Zero and -5 become 1, but -1 passes
    // unchanged, as it is the value read when no time is set. The 100 comes last because the lines
    // below rely on it.
    const int cxMaxima[][2] = {{0, 1}, {-1, -1}, {-5, 1}, {100, 100}};
    for (const auto& rCase : cxMaxima) {
        mDialogue->SetInvestigationTimeMax(rCase[0]);
        EXPECT_EQ(mDialogue->GetInvestigationTimeMax(), rCase[1]) << rCase[0];
    }
    mDialogue->SetInvestigationTime(250);
    EXPECT_EQ(mDialogue->GetInvestigationTime(), 100);
    float tLeft = 0.0f;
    float tTexLeft = 0.0f;
    // With 25 of 100 left, the bar keeps its right quarter: the texture starts at 1 - 25/100 =
    // 0.75. A time or maximum of zero returns false, so nothing is drawn and no division by zero
    // takes place.
    ASSERT_TRUE(VeilwoodDialogue::ComputeTimeBar(25, 100, tLeft, tTexLeft));
    EXPECT_FLOAT_EQ(tLeft, 927.0f);
    EXPECT_FLOAT_EQ(tTexLeft, 0.75f);
    EXPECT_FALSE(VeilwoodDialogue::ComputeTimeBar(0, 100, tLeft, tTexLeft));
    EXPECT_FALSE(VeilwoodDialogue::ComputeTimeBar(10, 0, tLeft, tTexLeft));
}

TEST_F(VeilwoodInvestigationTest, TheMouseAtAnEdgeScrollsFasterOverFifteenTicks)
{
    mLevel->SetBackgroundOffset(-268.0f);
    Hover(20.0f, 300.0f);
    float tExpected = -268.0f;
    for (int t = 1; t <= 17; t++) {
        Tick();
        // The step is 10 times the square of timer / 15: about 0.04 on the first tick and 10 from
        // the fifteenth on. Seventeen ticks move about 75 pixels, to roughly -193, so the left end
        // of the picture is not reached and cannot hide a wrong step.
        const float tTimer = static_cast<float>(t < 15 ? t : 15);
        tExpected += 10.0f * (tTimer / 15.0f) * (tTimer / 15.0f);
        EXPECT_NEAR(mLevel->GetBackgroundOffset(), tExpected, 1e-3f) << t;
    }
    // Over the bar band nothing scrolls, and the speed starts again.
    Hover(20.0f, 700.0f);
    Tick();
    EXPECT_EQ(mDialogue->GetEdgeScrollTimer(), 0);
    EXPECT_NEAR(mLevel->GetBackgroundOffset(), tExpected, 1e-3f);
    // The right edge scrolls the other way, never past the picture's end.
    Hover(1350.0f, 300.0f);
    // At the same speeds sixty ticks would move about 505 pixels, far more than the 75 needed to
    // get back, so the stop at -268 is really put to the test.
    Ticks(60);
    EXPECT_FLOAT_EQ(mLevel->GetBackgroundOffset(), -268.0f);
}

TEST_F(VeilwoodInvestigationTest, AReturnToTheTitleClosesTheScreenWithItsCloseUpTalkAndScrolls)
{
    AddCharacters({"A", "B", "C", "D"});
    for (const char* rName : {"A", "B", "C", "D"}) mDialogue->RegisterTalkableCharacter(rName, (mStory + "/Talk.lua").c_str());
    mDialogue->SetGoHomeStrings((mStory + "/Home.lua").c_str(), "Bed");
    mDialogue->SetInvestigationTimeMax(100);
    mDialogue->SetInvestigationTime(50);
    Discover(12);
    // The inventory is scrolled before the mouse goes to the edge, because hovering over the bar
    // sets the edge timer back to 0. The three ticks that follow start that timer and still leave
    // the bar timer above 0.
    for (int i = 0; i < 3; i++) ClickAt(945.0f, 735.0f);
    Hover(20.0f, 300.0f);
    Ticks(3);
    mDialogue->ActivateTalkingMode();
    // Talking closed the close-up; a found object shown again opens it over the panel.
    mDialogue->AddDiscoveredObject("Found0", "Root/Images/Backgrounds/All/Classroom", mSpot.c_str(), "Found0");
    ClickAt(950.0f, 300.0f);
    ClickAt(700.0f, 300.0f);
    // These checks make sure that each value differs from its resting one first. Otherwise the
    // checks after the return would pass even if nothing had been reset.
    ASSERT_NE(mDialogue->GetCloseupObject(), nullptr);
    ASSERT_EQ(mDialogue->GetInventoryScroll(), 3);
    ASSERT_GT(mDialogue->GetEdgeScrollTimer(), 0);
    ASSERT_EQ(mDialogue->GetTalkScroll(), 1);
    ASSERT_EQ(mDialogue->GetSelectedTalker(), 2);
    ASSERT_GT(mDialogue->GetBarTimer(), 0);
    ASSERT_GT(mDialogue->GetTalkPanelTimer(), 0);

    // The call only leaves a request; the tick acts on it, closing the screen and bringing up the
    // title menu.
    mLevel->FlagToMainMenu();
    Tick();
    ASSERT_NE(ActiveMenu(), nullptr);
    EXPECT_FALSE(mDialogue->IsInvestigating());
    EXPECT_EQ(mDialogue->GetCloseupObject(), nullptr);
    EXPECT_FALSE(mDialogue->IsTalking());
    EXPECT_EQ(mDialogue->GetSelectedTalker(), -1);
    EXPECT_EQ(mDialogue->GetHoveredPortrait(), -1);
    EXPECT_EQ(mDialogue->GetTalkScroll(), 0);
    EXPECT_EQ(mDialogue->GetInventoryScroll(), 0);
    EXPECT_EQ(mDialogue->GetEdgeScrollTimer(), 0);
    EXPECT_EQ(mDialogue->GetBarTimer(), 0);
    EXPECT_EQ(mDialogue->GetTalkPanelTimer(), 0);
    EXPECT_EQ(mDialogue->GetSelectionTimer(), 0);
    EXPECT_EQ(mDialogue->GetInvestigationTime(), -1);
    EXPECT_EQ(mDialogue->GetInvestigationTimeMax(), -1);
    EXPECT_STREQ(mDialogue->GetGoHomeScript(), "No String");
    EXPECT_STREQ(mDialogue->GetGoHomeArgument(), "No String");
    // The lists are the story's: they stay until its scripts clear them.
    EXPECT_EQ(mDialogue->GetDiscoveredObjects()->GetListSize(), 12);
    EXPECT_EQ(mDialogue->GetTalkableCharacters()->GetListSize(), 4);
}

TEST_F(VeilwoodInvestigationTest, ScriptPathsAndArgumentsAreCutToTheirFields)
{
    // The text is longer than the fields, so 255 of its 300 characters remain. Reading the fields
    // as strings also shows that the cut text is still terminated.
    const std::string tLong(300, 'x');
    mDialogue->AddInvestigationObject("Long", Edges(0.0f, 0.0f, 10.0f, 10.0f), "Root/Images/Backgrounds/All/Classroom",
                                      tLong.c_str(), tLong.c_str());
    mDialogue->AddDiscoveredObject("Long", "Root/Images/Backgrounds/All/Classroom", tLong.c_str(), tLong.c_str());
    const auto* rSpot = static_cast<const InvestigationObjectPack*>(mDialogue->GetInvestigationObjects()->GetElementByName("Long"));
    ASSERT_NE(rSpot, nullptr);
    EXPECT_EQ(std::string(rSpot->mScript), tLong.substr(0, 255));
    EXPECT_EQ(std::string(rSpot->mArgument), tLong.substr(0, 255));
    EXPECT_EQ(std::string(mDialogue->GetCloseupObject()->mArgument), tLong.substr(0, 255));
    // Without the standard image and script, spots that need them are not added.
    ResetString(VeilwoodDialogue::xInvestigationStdImg, nullptr);
    // This short form gives no image or script and so falls back on the standard ones. With the
    // image gone the script still runs without an error, and the spot is just left out.
    ASSERT_TRUE(Run("Dia_SetProperty('Add Investigation Object', 'Plain', 0, 0, 10, 10)"));
    EXPECT_EQ(mDialogue->GetInvestigationObjects()->GetElementByName("Plain"), nullptr);
}

TEST_F(VeilwoodInvestigationTest, ScriptPropertiesBuildTheScreenAndRefuseBadCounts)
{
    // "Plain" relies on the standard image and script, while "Own" brings its image, script,
    // argument and texture edges. Setting the maximum to 0 stores 1 but starts no time, so the
    // time still reads -1.
    ASSERT_TRUE(Run("Dia_SetProperty('Add Investigation Object', 'Plain', 200, 400, 600, 800)\n"
                    "Dia_SetProperty('Add Investigation Object', 'Own', 0, 0, 20, 20, 'Root/Images/Backgrounds/All/Classroom', '" +
                    mSpot + "', 'Mine', 0, 0, 1280, 960)\n"
                    "Dia_SetProperty('Set Go Home Strings', '" + mStory + "/Home.lua', 'Bed')\n"
                    "Dia_SetProperty('Investigation Time Max', 0)\n"
                    "giTime = Dia_SetProperty('Get Investigation Time')"));
    EXPECT_EQ(mDialogue->GetInvestigationObjects()->GetListSize(), 2);
    EXPECT_EQ(GlobalText("giTime"), "-1");
    EXPECT_EQ(mDialogue->GetInvestigationTimeMax(), 1);
    ClickAt(960.0f, 650.0f);
    EXPECT_EQ(GlobalText("gsHome"), "Bed");
    ktest::StderrCapture tCapture;
    // The first call passes seven values, property name included, a count that fits no form, and
    // the error text names it. In the second, 0/0 makes an edge that is not a number. Neither may
    // add to the two spots.
    Run("Dia_SetProperty('add investigation object', 'Bad', 0, 0, 1, 1, 'x')\n"
        "Dia_SetProperty('Add Investigation Object', 'Nan', 0/0, 0, 1, 1)");
    const std::string tText = tCapture.Stop();
    EXPECT_NE(tText.find("7"), std::string::npos);
    EXPECT_EQ(mDialogue->GetInvestigationObjects()->GetElementByName("Nan"), nullptr);
    EXPECT_EQ(mDialogue->GetInvestigationObjects()->GetListSize(), 2);
}

} // namespace
