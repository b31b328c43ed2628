// The first-person halls' interface as a player reads it: the radar shows the player's
// symbol in every hall whichever way the view faces, each hall on a square of its own,
// and a click on a hall it cannot walk to says why; people and things stand on the floor;
// the system, skip-turn and console buttons carry icons; the console's button answers
// anywhere on its drawn face, out and back; examining someone dims the whole window;
// the log says what the skip-turn button does; and the halls start the same whether or
// not the manor was played before them. The marks of what a hall holds stand inside its
// radar square, each story page says once, in its card, how it is left, and carried
// things' rows carry icons as the equipment rows do. Coming back into a hall whose
// people stand out of sight, the log says where they stand; and the halls' card and the
// manor's map each draw their own sword whichever mode was played first. A person at
// the screen's edge keeps his whole label on it.
#include "boot/Startup.h"
#include "core/data/DataLibrary.h"
#include "core/options/OptionsManager.h"
#include "firstperson/SampleFirstPersonFixture.h"
#include "firstperson/nodes/ZoneNode.h"
#include "firstperson/render/WorldFrame.h"
#include "firstperson/rooms/VisualRoom.h"
#include "firstperson/wad/WADFile.h"
#include "menus/MenuFixtures.h"
#include "menus/context/ContextMenu.h"
#include "menus/context/ContextOption.h"
#include "menus/flex/FlexMenu.h"
#include "roomgraph/corrupter/CorrupterMenu.h"
#include "roomgraph/corrupter/MagicPack.h"
#include "roomgraph/items/InventoryItem.h"
#include "roomgraph/level/ConsoleString.h"
#include "roomgraph/rooms/InventoryPack.h"
#include "present/cameras/BirchCamera3D.h"
#include "present/images/BirchBitmap.h"
#include "support/DisplayStaticsGuard.h"
#include "support/GLContext.h"
#include "support/StderrCapture.h"
#include "textadv/draw/TextLevelDrawFixture.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

class SampleFirstPersonInterface : public ktest::SampleFirstPersonTest
{
protected:
    VisualLevel* BuildHalls()
    {
        mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
        ProgramFlexibleResources();
        mLua->ExecuteLuaFile("Data/Scripts/FirstPerson/Build.lua");
        VisualLevel* rLevel = VisualLevel::Fetch();
        if (rLevel) Tick(rLevel);
        return rLevel;
    }
    // The halls for a test that draws them: the test window's context, with its state
    // put back after the test. Null, and the test failed, when there is no context.
    VisualLevel* DrawnHalls()
    {
        if (!ktest::GLContext::Acquire()) {
            ADD_FAILURE() << ktest::GLContext::Error();
            return nullptr;
        }
        mGLState.emplace();
        return BuildHalls();
    }
    void TearDown() override
    {
        mGLState.reset();
        ktest::SampleFirstPersonTest::TearDown();
    }
    // Rests the pointer on the middle of a thing's click box.
    void PointAt(const TwoDimensionReal& pHit)
    {
        mControls.SetMouseCoordsByCanvas(static_cast<int>((pHit.mLft + pHit.mRgt) * 0.5f),
                                         static_cast<int>((pHit.mTop + pHit.mBot) * 0.5f), 0);
    }
    Actor* Player() const { return static_cast<Actor*>(mEntities->GetLastPlayerEntity()); }
    // The log's lines, oldest first.
    static std::vector<std::string> LogLines()
    {
        std::vector<std::string> tLines;
        MirefellLevel* rLevel = MirefellLevel::Fetch();
        for (int i = 0; rLevel && i < rLevel->GetConsoleLineCount(); i++) tLines.push_back(rLevel->GetConsoleLine(i));
        return tLines;
    }
    // The radar pane drawn onto the test canvas at (0, 0).
    static ktest::Readback RadarPixels(VisualLevel* pLevel)
    {
        const TwoDimensionReal& rPane = pLevel->GetLowerRightPane();
        ktest::CanvasScope tCanvas;
        glClear(GL_STENCIL_BUFFER_BIT);
        glTranslatef(-rPane.mLft, -rPane.mTop, 0.0f);
        pLevel->RenderWorld();
        glTranslatef(rPane.mLft, rPane.mTop, 0.0f);
        return ktest::Readback();
    }
    static int CountColour(const ktest::Readback& pPixels, int pR, int pG, int pB)
    {
        int tCount = 0;
        for (int y = 0; y < 250; y++) {
            for (int x = 0; x < 250; x++) {
                const ktest::Pixel tAt = pPixels.At(x, y);
                if (abs(tAt.r - pR) <= 24 && abs(tAt.g - pG) <= 24 && abs(tAt.b - pB) <= 24) tCount++;
            }
        }
        return tCount;
    }
    // Runs of bright rows (squares and what stands on them) down one column of the radar,
    // each at least a few pixels long; the dark card between squares ends a run.
    static int SquaresDownColumn(const ktest::Readback& pPixels, int pX)
    {
        int tRuns = 0, tLength = 0;
        for (int y = 4; y < 247; y++) {
            const ktest::Pixel tAt = pPixels.At(pX, y);
            if (tAt.r + tAt.g + tAt.b > 240) {
                tLength++;
                continue;
            }
            if (tLength >= 5) tRuns++;
            tLength = 0;
        }
        return tRuns + (tLength >= 5 ? 1 : 0);
    }
    // Icon pixels (near white) and panel pixels (dark) of a 32 x 32 button drawn at (0, 0).
    static void IconShares(const ktest::Readback& pPixels, int& sLight, int& sDark)
    {
        sLight = sDark = 0;
        for (int y = 0; y < 32; y++) {
            for (int x = 0; x < 32; x++) {
                const ktest::Pixel tAt = pPixels.At(x, y);
                if (tAt.r > 200 && tAt.g > 200 && tAt.b > 200) sLight++;
                else if (tAt.r < 90 && tAt.g < 90 && tAt.b < 90) sDark++;
            }
        }
    }

    // Frames of the whole view as the main loop draws them; a few let the hit
    // rectangles of the things in the view settle.
    static void Frames(VisualLevel* pLevel, int pCount)
    {
        for (int i = 0; i < pCount; i++) {
            ktest::WorldFrameScope tFrame;
            pLevel->Render();
        }
    }
    // The labelled halls settled with the controls on, and the middle column of the
    // hermit's click box, under which his label stands.
    void AtTheHermit(VisualLevel*& pLevel, int& pCentre)
    {
        VisualLevel* rLevel = LabelledHalls();
        ASSERT_NE(rLevel, nullptr);
        Actor::xAreControlsEnabled = true;
        Settle(rLevel);
        const int tSlot = SlotOf(rLevel, "Hermit");
        ASSERT_GE(tSlot, 0);
        pCentre = static_cast<int>((rLevel->GetSlotHitbox(tSlot).mLft + rLevel->GetSlotHitbox(tSlot).mRgt) * 0.5f);
        pLevel = rLevel;
    }
    // The display slot of the named person, item stack or chest; -1 when none shows it.
    static int SlotOf(VisualLevel* pLevel, const char* pName)
    {
        for (int i = 0; i < VisualLevel::cxDisplaySlots; i++) {
            const auto& rSlot = pLevel->GetDisplaySlot(i);
            const char* rName = rSlot.rActor ? rSlot.rActor->GetName()
                                             : (rSlot.rPack && rSlot.rPack->rItem ? rSlot.rPack->rItem->GetName() : nullptr);
            if (rName && !strcmp(rName, pName)) return i;
        }
        return -1;
    }
    // The context menu's option of that text, or none; all their texts in sAll.
    static ContextOption* OptionOf(VisualLevel* pLevel, const char* pText, std::string& sAll)
    {
        ContextOption* rFound = nullptr;
        for (BirchLinkedListEntry* rEntry = pLevel->GetContextMenu()->GetOptionList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            ContextOption* rOption = static_cast<ContextOption*>(rEntry->rData);
            if (!rOption->mText) continue;
            sAll += std::string(rOption->mText) + ";";
            if (!strcmp(rOption->mText, pText)) rFound = rOption;
        }
        return rFound;
    }
    // The story card's lines, one text.
    static std::string StoryText(VisualLevel* pLevel)
    {
        std::string tText;
        for (BirchLinkedListEntry* rEntry = pLevel->GetStoryLines()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            const ConsoleString* rLine = static_cast<ConsoleString*>(rEntry->rData);
            if (rLine->mText) tText += std::string(rLine->mText) + "\n";
        }
        return tText;
    }
    // The wall ahead as the frame shows it: the mean number of rows between the grey
    // mortar lines of its bricks, down a column beside the middle (where the things of
    // the view stand) and above the console. The nearer the wall, the further apart.
    static float MortarSpacing(VisualLevel* pLevel, int pColumn)
    {
        ktest::WorldFrameScope tFrame;
        pLevel->Render();
        const ktest::Readback tPixels;
        std::vector<int> tLines;
        bool tInLine = false;
        for (int y = 0; y < 200; y++) {
            const ktest::Pixel tAt = tPixels.At(pColumn, y);
            const bool tMortar = tAt.r > 120 && tAt.g > 120 && tAt.b > 110 && abs(tAt.r - tAt.g) < 50;
            if (tMortar && !tInLine) tLines.push_back(y);
            tInLine = tMortar;
        }
        if (tLines.size() < 3) return 1000.0f;
        return static_cast<float>(tLines.back() - tLines.front()) / static_cast<float>(tLines.size() - 1);
    }
    // Ticks as the main loop runs them, each with the step after it that fades the
    // things of the room in and a frame, until the things stand at full light and the
    // pictures of what left have faded; then frames that settle the hit rectangles.
    void Settle(VisualLevel* pLevel)
    {
        for (int i = 0; i < 20; i++) {
            Tick(pLevel);
            pLevel->UpdateVisiblityTimers();
            Frames(pLevel, 1);
        }
        Frames(pLevel, 3);
    }
    // Runs of rows holding white ink (text) in a band of columns, as (top, bottom) pairs.
    static std::vector<std::pair<int, int>> InkRuns(ktest::PieceReader& pPixels, int pLft, int pRgt, int pTop, int pBot)
    {
        std::vector<std::pair<int, int>> tRuns;
        for (int y = pTop; y < pBot; y++) {
            bool tInk = false;
            for (int x = pLft; x < pRgt && !tInk; x++) {
                const ktest::RGB tAt = pPixels.At(x, y);
                tInk = tAt.r > 200 && tAt.g > 200 && tAt.b > 200;
            }
            if (!tInk) continue;
            if (!tRuns.empty() && tRuns.back().second == y - 1) tRuns.back().second = y;
            else tRuns.push_back({ y, y });
        }
        return tRuns;
    }
    // A flat colour over the whole canvas, written without depth so that what is
    // drawn after it lies over it.
    static void Backdrop(float pR, float pG, float pB)
    {
        glDepthMask(GL_FALSE);
        glDisable(GL_TEXTURE_2D);
        glColor4f(pR, pG, pB, 1.0f);
        glBegin(GL_QUADS);
        glVertex2f(-200.0f, -200.0f);
        glVertex2f(1566.0f, -200.0f);
        glVertex2f(1566.0f, 968.0f);
        glVertex2f(-200.0f, 968.0f);
        glEnd();
        glEnable(GL_TEXTURE_2D);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glDepthMask(GL_TRUE);
    }
    // The halls for a test that draws them, their things labelled as the sample chooses
    // in its options file, read into options of the test's own.
    VisualLevel* LabelledHalls()
    {
        if (!ktest::GLContext::Acquire()) {
            ADD_FAILURE() << ktest::GLContext::Error();
            return nullptr;
        }
        mGLState.emplace();
        mOptions.emplace();
        mOptionsGuard.emplace(rGlobal->gOptionsManager, &*mOptions);
        std::ifstream tConfig("Config_Classic.lua");
        std::string tLine;
        while (std::getline(tConfig, tLine))
            if (tLine.find("\"Show Entity") != std::string::npos && mLua->LoadLuaString(tLine.c_str())) mLua->ExecuteLoadedFile();
        return BuildHalls();
    }
    // Holds a key down for some ticks, then lets it go and lets the turn run out.
    void HoldAndTick(VisualLevel* pLevel, int pKeyboard, int pTicks)
    {
        mControls.InformOfPress(pKeyboard, -2, -2);
        for (int i = 0; i < pTicks; i++) Tick(pLevel);
        mControls.InformOfRelease(pKeyboard, -2, -2);
        for (int i = 0; i < 10; i++) Tick(pLevel);
    }

    ktest::ValueGuard<std::set<std::string>> mReported{MirefellRoom::xMissingSymbolsReported, {}};    std::optional<ktest::GLStateScope> mGLState;
    std::optional<OptionsManager> mOptions;
    std::optional<ktest::ValueGuard<OptionsManager*>> mOptionsGuard;
};

TEST_F(SampleFirstPersonInterface, TheRadarShowsThePlayerInEveryHallFacingEitherWay)
{
    ktest::StderrCapture tCapture;
    VisualLevel* rLevel = DrawnHalls();
    ASSERT_NE(rLevel, nullptr);
    ASSERT_NE(Player(), nullptr);
    Actor::xAreControlsEnabled = true;

    const char* const cxHalls[] = { "West Hall", "Raised Hall", "Sky Court" };
    for (int tHall = 0; tHall < 3; tHall++) {
        ASSERT_STREQ(Player()->GetRoom()->GetName(), cxHalls[tHall]);
        // East, along the row of halls, then west after two quarter turns, then east again.
        for (int tFacing = 0; tFacing < 2; tFacing++) {
            SCOPED_TRACE(std::string(cxHalls[tHall]) + (tFacing == 0 ? ", facing east" : ", facing west"));
            const ktest::Readback tPixels = RadarPixels(rLevel);
            EXPECT_GE(CountColour(tPixels, 89, 191, 255), 40) << "the player's symbol in the player's blue";
            if (tHall == 0) {
                EXPECT_GE(CountColour(tPixels, 178, 102, 242), 40) << "the hermit's symbol beside it";
            }
            // The halls lie in a line ahead and behind: a column just beside the radar's
            // centre (clear of the connection lines) crosses each hall's square apart.
            EXPECT_EQ(SquaresDownColumn(tPixels, 125 + 8), 3);
            for (int i = 0; i < 2; i++) {
                PressAndTick(rLevel, tFacing == 0 ? SDL_SCANCODE_LEFT : SDL_SCANCODE_RIGHT, -2);
                WalkUntilStill(rLevel);
            }
        }
        if (tHall == 2) break;
        PressAndTick(rLevel, SDL_SCANCODE_UP, -2);
        WalkUntilStill(rLevel);
        Tick(rLevel);
    }
    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// The marks of what a hall holds (the west hall's chest and herbs, the raised hall's
// sword) and its people stand inside that hall's square on the radar: every coloured
// pixel has the square's light fill, not the dark card, beyond it on either side.
TEST_F(SampleFirstPersonInterface, TheRadarMarksStandInsideTheirHallsSquares)
{
    VisualLevel* rLevel = DrawnHalls();
    ASSERT_NE(rLevel, nullptr);
    ASSERT_NE(Player(), nullptr);
    Actor::xAreControlsEnabled = true;
    auto tColoured = [](const ktest::Pixel& p) {
        return std::max({ p.r, p.g, p.b }) - std::min({ p.r, p.g, p.b }) > 40;
    };
    for (const char* rHall : { "West Hall", "Raised Hall" }) {
        SCOPED_TRACE(rHall);
        ASSERT_STREQ(Player()->GetRoom()->GetName(), rHall);
        const ktest::Readback tPixels = RadarPixels(rLevel);
        EXPECT_GE(CountColour(tPixels, 160, 100, 40), 4) << "the chest's brown mark";
        int tStray = 0;
        for (int y = 8; y < 242; y++) {
            for (int x = 8; x < 242; x++) {
                if (!tColoured(tPixels.At(x, y))) continue;
                for (int tStep : { -1, 1 }) {
                    int tX = x;
                    while (tX > 6 && tX < 244 && tColoured(tPixels.At(tX, y))) tX += tStep;
                    const ktest::Pixel tBeyond = tPixels.At(tX, y);
                    if (tBeyond.r + tBeyond.g + tBeyond.b < 150) {
                        if (tStray++ < 5) ADD_FAILURE() << "a mark's pixel on the dark card at " << x << ", " << y;
                        break;
                    }
                }
            }
        }
        EXPECT_EQ(tStray, 0);
        PressAndTick(rLevel, SDL_SCANCODE_UP, -2);
        WalkUntilStill(rLevel);
        Tick(rLevel);
    }
}

// What stands in a hall stands on its floor. Seen down the hall as the view first
// looks along it, the foot of the picture of the hermit in the west hall and of the
// short sword's stand in the raised hall reach the row where the hall's floor meets
// its far wall (rows 497 and 555 of the canvas as the game draws the two halls at
// 1366 x 768), and their labels stay on the screen above them.
TEST_F(SampleFirstPersonInterface, ThePeopleAndThingsAheadStandOnTheFloor)
{
    ktest::StderrCapture tCapture;
    VisualLevel* rLevel = DrawnHalls();
    ASSERT_NE(rLevel, nullptr);
    Actor::xAreControlsEnabled = true;

    const struct
    {
        const char* mHall;
        const char* mThing;
        float mFloorRow;
    } cxSeen[] = { { "West Hall", "Hermit", 497.0f }, { "Raised Hall", "Short Sword", 555.0f } };
    for (const auto& rSeen : cxSeen) {
        SCOPED_TRACE(std::string(rSeen.mThing) + " in " + rSeen.mHall);
        if (strcmp(Player()->GetRoom()->GetName(), rSeen.mHall) != 0) {
            PressAndTick(rLevel, SDL_SCANCODE_UP, -2);
            WalkUntilStill(rLevel);
            Tick(rLevel);
        }
        ASSERT_STREQ(Player()->GetRoom()->GetName(), rSeen.mHall);
        Settle(rLevel);
        const int tSlot = SlotOf(rLevel, rSeen.mThing);
        ASSERT_GE(tSlot, 0);
        const TwoDimensionReal tHit = rLevel->GetSlotHitbox(tSlot);
        ASSERT_NEAR((tHit.mLft + tHit.mRgt) * 0.5f, 683.0f, 60.0f) << "it stands ahead";
        EXPECT_GE(tHit.mBot, rSeen.mFloorRow) << "its foot hangs above the floor";
        EXPECT_LE(tHit.mBot, rSeen.mFloorRow + 60.0f) << "it stands far nearer than the wall";
        EXPECT_GE(tHit.mTop, 0.0f) << "its label runs off the top of the screen";
    }

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// The things of a hall keep their places in it: walked back into the west hall, whether
// by Up after an about turn (arriving with the near end wall ahead) or by a radar click,
// and turned to look the way the view first looked, the hermit and the Herb's stand are
// drawn where they were at the start, not set lower onto the end wall's floor.
TEST_F(SampleFirstPersonInterface, ThingsStandWhereTheyStoodWhenTheViewComesBack)
{
    ktest::StderrCapture tCapture;
    VisualLevel* rLevel = DrawnHalls();
    ASSERT_NE(rLevel, nullptr);
    BirchCamera3D* rCamera = CameraManager::FetchActiveCamera3D();
    ASSERT_NE(rCamera, nullptr);
    Actor::xAreControlsEnabled = true;
    float tPitch = 0.0f, tRoll = 0.0f, tYaw = 0.0f;
    rCamera->Get3DRotation(tPitch, tRoll, tYaw);
    // The view turned to look as it first looked; a tap each way then places the things
    // as a turn does.
    const auto Rects = [&]() {
        rCamera->SetRotation(tPitch, tRoll, tYaw);
        HoldAndTick(rLevel, SDL_SCANCODE_LEFT, 1);
        HoldAndTick(rLevel, SDL_SCANCODE_RIGHT, 1);
        Settle(rLevel);
        std::vector<TwoDimensionReal> tRects;
        for (const char* rThing : { "Hermit", "Herb" }) {
            const int tSlot = SlotOf(rLevel, rThing);
            tRects.push_back(tSlot < 0 ? TwoDimensionReal() : rLevel->GetSlotHitbox(tSlot));
        }
        return tRects;
    };
    const std::vector<TwoDimensionReal> tStanding = Rects();
    for (const TwoDimensionReal& rRect : tStanding) ASSERT_GT(rRect.GetHeight(), 100.0f) << "in view at the start";

    const struct
    {
        const char* mWay;
        bool mByRadar;
    } cxWays[] = { { "Up after an about turn", false }, { "a radar click", true } };
    for (const auto& rWay : cxWays) {
        SCOPED_TRACE(rWay.mWay);
        rCamera->SetRotation(tPitch, tRoll, tYaw);
        PressAndTick(rLevel, SDL_SCANCODE_UP, -2);
        WalkUntilStill(rLevel);
        Tick(rLevel);
        ASSERT_STREQ(Player()->GetRoom()->GetName(), "Raised Hall");
        Settle(rLevel);
        if (rWay.mByRadar) {
            rLevel->StartMovementTo(1);
        } else {
            HoldAndTick(rLevel, SDL_SCANCODE_LEFT, 60);
            PressAndTick(rLevel, SDL_SCANCODE_UP, -2);
        }
        WalkUntilStill(rLevel);
        Tick(rLevel);
        ASSERT_STREQ(Player()->GetRoom()->GetName(), "West Hall");
        Settle(rLevel);
        const std::vector<TwoDimensionReal> tBack = Rects();
        for (size_t i = 0; i < tBack.size(); i++) {
            SCOPED_TRACE(i == 0 ? "the hermit" : "the Herb's stand");
            EXPECT_NEAR(tBack[i].mLft, tStanding[i].mLft, 2.0f);
            EXPECT_NEAR(tBack[i].mRgt, tStanding[i].mRgt, 2.0f);
            EXPECT_NEAR(tBack[i].mTop, tStanding[i].mTop, 2.0f);
            EXPECT_NEAR(tBack[i].mBot, tStanding[i].mBot, 2.0f);
        }
    }

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// Coming back into the west hall the view looks at its end wall while the hermit stands
// where he stood, behind it: the log line that names him says so, and an about turn
// shows him.
TEST_F(SampleFirstPersonInterface, TheLogSaysWhereThePeopleOfAHallComeBackToStand)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    ktest::StderrCapture tQuiet;
    VisualLevel* rLevel = BuildHalls();
    ASSERT_NE(rLevel, nullptr);
    Actor::xAreControlsEnabled = true;
    const auto HermitDrawn = [&]() {
        Settle(rLevel);
        const int tSlot = SlotOf(rLevel, "Hermit");
        if (tSlot < 0) return false;
        const TwoDimensionReal& rBox = rLevel->GetSlotHitbox(tSlot);
        return rBox.GetHeight() > 1.0f && rBox.mRgt > 0.0f && rBox.mLft < 1366.0f;
    };
    ASSERT_TRUE(HermitDrawn()) << "ahead at the start";

    PressAndTick(rLevel, SDL_SCANCODE_UP, -2);
    WalkUntilStill(rLevel);
    Tick(rLevel);
    ASSERT_STREQ(Player()->GetRoom()->GetName(), "Raised Hall");
    Settle(rLevel);
    HoldAndTick(rLevel, SDL_SCANCODE_LEFT, 60);
    PressAndTick(rLevel, SDL_SCANCODE_UP, -2);
    WalkUntilStill(rLevel);
    Tick(rLevel);
    ASSERT_STREQ(Player()->GetRoom()->GetName(), "West Hall");

    const std::vector<std::string> tLog = LogLines();
    std::string tSeen;
    for (const std::string& rLine : tLog)
        if (rLine.find("You can see") != std::string::npos) tSeen = rLine;
    EXPECT_EQ(tSeen, ">You can see Hermit here, behind you.");
    EXPECT_FALSE(HermitDrawn());
    HoldAndTick(rLevel, SDL_SCANCODE_LEFT, 60);
    EXPECT_TRUE(HermitDrawn()) << "an about turn shows him";
}

// A left click on the radar walks to the hall it shows when that hall is next door;
// on the player's own hall or one further on, where it cannot walk, the console says why,
// its line set apart from the next by the log's gap, and a console the player hid comes
// back to show it.
TEST_F(SampleFirstPersonInterface, ARadarClickThatCannotWalkSaysWhy)
{
    ktest::StderrCapture tCapture;
    VisualLevel* rLevel = DrawnHalls();
    ASSERT_NE(rLevel, nullptr);
    ASSERT_NE(Player(), nullptr);
    Actor::xAreControlsEnabled = true;
    // The log's gaps as the game writes them (the fixture's guard puts the setting back).
    Actor::xPrintPaddingLines = true;
    Frames(rLevel, 1);
    ASSERT_STREQ(Player()->GetRoom()->GetName(), "West Hall");

    // The halls lie in a line down the radar's middle column while the view looks along
    // them: the mouse is moved down it, and each hall's square is found where the
    // radar lights it.
    const TwoDimensionReal& rPane = rLevel->GetLowerRightPane();
    const int tCentreX = static_cast<int>((rPane.mLft + rPane.mRgt) * 0.5f);
    // The wheel over the radar draws it out until the three halls fit.
    for (int tNotch = 0; tNotch <= 6; tNotch++) {
        mControls.SetMouseCoordsByCanvas(tCentreX, static_cast<int>((rPane.mTop + rPane.mBot) * 0.5f), -tNotch);
        Tick(rLevel);
    }
    std::map<std::string, std::pair<int, int>> tLit;
    for (int y = static_cast<int>(rPane.mTop) + 6; y < static_cast<int>(rPane.mBot) - 6; y += 2) {
        mControls.SetMouseCoordsByCanvas(tCentreX, y, -6);
        Tick(rLevel);
        for (int i = 0; i < rLevel->GetRoomCount(); i++) {
            VisualRoom* rRoom = static_cast<VisualRoom*>(rLevel->GetRoomBySlot(i));
            if (!rRoom->IsRadarHighlighted()) continue;
            auto tAt = tLit.emplace(rRoom->GetName(), std::make_pair(y, y)).first;
            tAt->second.second = y;
        }
    }
    auto tRowOf = [&tLit](const char* pHall) {
        const auto tAt = tLit.find(pHall);
        return tAt == tLit.end() ? -1 : (tAt->second.first + tAt->second.second) / 2;
    };

    const struct
    {
        const char* mHall;
        uint32_t mTarget;   // the node the view sets out for, 0 for none
        const char* mLine;  // the line the console gains, or none
    } cxClicks[] = {
        { "West Hall", 0, "You are already in West Hall." },
        { "Sky Court", 0, "You can only walk to a room next to yours; Sky Court is further on." },
        { "Raised Hall", 2, nullptr },
    };
    for (const auto& rClick : cxClicks) {
        SCOPED_TRACE(rClick.mHall);
        const int tRow = tRowOf(rClick.mHall);
        std::string tSeen;
        for (const auto& rLit : tLit) tSeen += rLit.first + " " + std::to_string(rLit.second.first) + ".." + std::to_string(rLit.second.second) + "; ";
        ASSERT_GE(tRow, 0) << "the hall's square is on the radar: " << tSeen;
        // The console is sent away first, with its own button: the reason must still
        // reach a player who hid it.
        const TwoDimensionReal tToggle = rLevel->GetConsoleToggleRect(0.0f);
        mControls.SetMouseCoordsByCanvas(static_cast<int>((tToggle.mLft + tToggle.mRgt) * 0.5f),
                                         static_cast<int>((tToggle.mTop + tToggle.mBot) * 0.5f), -6);
        PressAndTick(rLevel, -2, 1);
        for (int i = 0; i < 40 && rLevel->GetConsoleSlideTimer() != 20; i++) Tick(rLevel);
        ASSERT_EQ(rLevel->GetConsoleSlideTimer(), 20) << "the console slid away";

        const int tLinesBefore = rLevel->GetConsoleLineCount();
        mControls.SetMouseCoordsByCanvas(tCentreX, tRow, -6);
        PressAndTick(rLevel, -2, 1);
        EXPECT_EQ(rLevel->GetTargetNodeID(), rClick.mTarget);
        if (rClick.mLine) {
            // The line, then the gap that parts it from the next, as after other messages.
            ASSERT_EQ(rLevel->GetConsoleLineCount(), tLinesBefore + 2);
            EXPECT_STREQ(rLevel->GetConsoleLine(tLinesBefore), rClick.mLine);
            EXPECT_STREQ(rLevel->GetConsoleLine(tLinesBefore + 1), " ");
            // The console comes back to show it, all the way.
            for (int i = 0; i < 40 && rLevel->GetConsoleSlideTimer() != 0; i++) Tick(rLevel);
            EXPECT_EQ(rLevel->GetConsoleSlideTimer(), 0) << "the console came back with the reason";
        } else {
            EXPECT_EQ(rLevel->GetConsoleLineCount(), tLinesBefore);
            EXPECT_EQ(rLevel->GetConsoleSlideStep(), 0) << "a walk leaves the console where the player put it";
        }
    }
    WalkUntilStill(rLevel);
    EXPECT_STREQ(Player()->GetRoom()->GetName(), "Raised Hall");

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// A key that cannot move the view says why in the log, as the radar's clicks do, its
// line set apart from the next by the log's gap: Down (the view walks only forward)
// and Up toward the west hall's end wall; Up along the halls walks on and says nothing.
// The player has sent the console away first: it comes back to show the reason, and a
// walk leaves it away.
TEST_F(SampleFirstPersonInterface, AKeyThatCannotWalkSaysWhy)
{
    ktest::StderrCapture tCapture;
    VisualLevel* rLevel = BuildHalls();
    ASSERT_NE(rLevel, nullptr);
    ASSERT_NE(Player(), nullptr);
    Actor::xAreControlsEnabled = true;
    // The log's gaps as the game writes them (the fixture's guard puts the setting back).
    Actor::xPrintPaddingLines = true;
    ASSERT_STREQ(Player()->GetRoom()->GetName(), "West Hall");

    const struct
    {
        const char* mCase;
        int mTurnTicks;     // ticks Left is held first: about half a turn for 60
        int mKey;
        const char* mLine;  // the line the log gains, or none when the view walks
    } cxKeys[] = {
        { "Down along the halls", 0, SDL_SCANCODE_DOWN, "You cannot step backwards; turn with Left or Right, then press Up." },
        { "Up at the end wall", 60, SDL_SCANCODE_UP, "There is no way on in that direction." },
        { "Up along the halls", 60, SDL_SCANCODE_UP, nullptr },
    };
    for (const auto& rKey : cxKeys) {
        SCOPED_TRACE(rKey.mCase);
        if (rKey.mTurnTicks > 0) HoldAndTick(rLevel, SDL_SCANCODE_LEFT, rKey.mTurnTicks);
        const TwoDimensionReal tToggle = rLevel->GetConsoleToggleRect(0.0f);
        mControls.SetMouseCoordsByCanvas(static_cast<int>((tToggle.mLft + tToggle.mRgt) * 0.5f),
                                         static_cast<int>((tToggle.mTop + tToggle.mBot) * 0.5f), 0);
        PressAndTick(rLevel, -2, 1);
        for (int i = 0; i < 40 && rLevel->GetConsoleSlideTimer() != 20; i++) Tick(rLevel);
        ASSERT_EQ(rLevel->GetConsoleSlideTimer(), 20) << "the console slid away";
        const int tLinesBefore = rLevel->GetConsoleLineCount();
        PressAndTick(rLevel, rKey.mKey, -2);
        if (rKey.mLine) {
            EXPECT_EQ(rLevel->GetTargetNodeID(), 0u) << "the view set out";
            ASSERT_EQ(rLevel->GetConsoleLineCount(), tLinesBefore + 2);
            EXPECT_STREQ(rLevel->GetConsoleLine(tLinesBefore), rKey.mLine);
            EXPECT_STREQ(rLevel->GetConsoleLine(tLinesBefore + 1), " ");
            for (int i = 0; i < 40 && rLevel->GetConsoleSlideTimer() != 0; i++) Tick(rLevel);
            EXPECT_EQ(rLevel->GetConsoleSlideTimer(), 0) << "the console came back with the reason";
        } else {
            EXPECT_NE(rLevel->GetTargetNodeID(), 0u) << "the view did not set out";
            EXPECT_EQ(rLevel->GetConsoleLineCount(), tLinesBefore);
            EXPECT_EQ(rLevel->GetConsoleSlideStep(), 0) << "a walk leaves the console where the player put it";
        }
    }
    WalkUntilStill(rLevel);
    Tick(rLevel);
    EXPECT_STREQ(Player()->GetRoom()->GetName(), "Raised Hall");

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

TEST_F(SampleFirstPersonInterface, TheSystemSkipTurnAndConsoleButtonsCarryIcons)
{
    VisualLevel* rLevel = DrawnHalls();
    ASSERT_NE(rLevel, nullptr);
    // The images the view draws for the four faces, each drawn as it is on screen.
    for (const char* rPath : { "Root/Images/GUI/3DUI/SystemMenuBtn", "Root/Images/GUI/3DUI/SkipTurnBtn",
                               "Root/Images/GUI/General/HideConsole", "Root/Images/GUI/General/ShowConsole" }) {
        SCOPED_TRACE(rPath);
        BirchBitmap* rImage = mLibrary->GetBitmap(rPath);
        ASSERT_NE(rImage, nullptr);
        EXPECT_EQ(rImage->GetTrueWidth(), 32);
        EXPECT_EQ(rImage->GetTrueHeight(), 32);
        ktest::CanvasScope tCanvas;
        rImage->Draw(0.0f, 0.0f);
        const ktest::Readback tPixels;
        int tLight = 0, tDark = 0;
        IconShares(tPixels, tLight, tDark);
        // A white figure on a dark panel: neither fills the face.
        EXPECT_GE(tLight, 80) << "the icon";
        EXPECT_LE(tLight, 512);
        EXPECT_GE(tDark, 300) << "the panel around it";
    }
}

TEST_F(SampleFirstPersonInterface, TheConsoleButtonAnswersOnItsWholeFaceOutAndBack)
{
    VisualLevel* rLevel = DrawnHalls();
    ASSERT_NE(rLevel, nullptr);
    Actor::xAreControlsEnabled = true;
    const float tConsoleTop = rLevel->GetLowerRightPane().mTop;

    // Where the button is drawn: the lit rows and columns right of the skip-turn button
    // in the 48 rows above the console, with the pane in or slid down by its height.
    auto tDrawnFace = [&](float pSlide, int& sLft, int& sTop, int& sRgt, int& sBot) {
        const float tFrom = tConsoleTop + pSlide - 48.0f;
        ktest::CanvasScope tCanvas;
        glTranslatef(0.0f, -tFrom, 0.0f);
        rLevel->RenderConsolePane();
        glTranslatef(0.0f, tFrom, 0.0f);
        const ktest::Readback tPixels;
        const int tSkipW = rLevel->GetSkipTurnRect().GetWidth() > 0.0f ? static_cast<int>(rLevel->GetSkipTurnRect().GetWidth()) : 32;
        sLft = sTop = 1000;
        sRgt = sBot = -1;
        for (int y = 0; y < 48; y++) {
            for (int x = tSkipW; x < tSkipW + 64; x++) {
                const ktest::Pixel tAt = tPixels.At(x, y);
                if (tAt.r + tAt.g + tAt.b < 30) continue;
                sLft = std::min(sLft, x);
                sRgt = std::max(sRgt, x);
                sTop = std::min(sTop, y + static_cast<int>(tFrom));
                sBot = std::max(sBot, y + static_cast<int>(tFrom));
            }
        }
    };
    auto tSettle = [&](int pTimer) {
        for (int i = 0; i < 40 && rLevel->GetConsoleSlideTimer() != pTimer; i++) Tick(rLevel);
        return rLevel->GetConsoleSlideTimer() == pTimer;
    };

    // The top row, the middle and the bottom row of the face, at the left and right edges.
    const float cxAcross[] = { 0.1f, 0.5f, 0.9f };
    for (float tDown : cxAcross) {
        for (float tAlong : cxAcross) {
            SCOPED_TRACE("at " + std::to_string(tAlong) + " across, " + std::to_string(tDown) + " down");
            int tLft = 0, tTop = 0, tRgt = 0, tBot = 0;
            tDrawnFace(0.0f, tLft, tTop, tRgt, tBot);
            ASSERT_GE(tBot - tTop, 24) << "the button is drawn above the console";
            mControls.SetMouseCoordsByCanvas(static_cast<int>(tLft + tAlong * (tRgt - tLft)), static_cast<int>(tTop + tDown * (tBot - tTop)), 0);
            PressAndTick(rLevel, -2, 1);
            EXPECT_EQ(rLevel->GetConsoleSlideStep(), 1) << "the console slides away";
            ASSERT_TRUE(tSettle(20));

            tDrawnFace(rLevel->GetLowerRightPane().GetHeight(), tLft, tTop, tRgt, tBot);
            ASSERT_GE(tBot - tTop, 24) << "the button stays on screen with the console away";
            mControls.SetMouseCoordsByCanvas(static_cast<int>(tLft + tAlong * (tRgt - tLft)), static_cast<int>(tTop + tDown * (tBot - tTop)), 0);
            PressAndTick(rLevel, -2, 1);
            EXPECT_EQ(rLevel->GetConsoleSlideStep(), -1) << "the console comes back";
            ASSERT_TRUE(tSettle(0));
        }
    }
}

TEST_F(SampleFirstPersonInterface, ExaminingDimsTheWholeWindow)
{
    VisualLevel* rLevel = DrawnHalls();
    ASSERT_NE(rLevel, nullptr);

    // The test window is square, so the view shows above and below the canvas: the
    // canvas's 768 rows take its rows 56 to 200, and the panes move out to the window's
    // corners. The middle columns of rows above the canvas and of one in it show only
    // the view.
    auto tRowLight = [&](int pRow) {
        ktest::WorldFrameScope tFrame;
        rLevel->Render();
        const ktest::Readback tPixels;
        int tSum = 0;
        for (int x = 80; x < 176; x++) {
            const ktest::Pixel tAt = tPixels.At(x, pRow);
            tSum += tAt.r + tAt.g + tAt.b;
        }
        return tSum;
    };
    const int cxRows[] = { 4, 30, 50, 60 };
    std::vector<int> tBefore;
    for (int tRow : cxRows) tBefore.push_back(tRowLight(tRow));
    Actor* rHermit = rLevel->GetDisplaySlot(0).rActor;
    ASSERT_NE(rHermit, nullptr);
    ContextMenu::ExamineTargetActor(rHermit);
    ASSERT_TRUE(rLevel->IsStoryModeActive());
    for (size_t i = 0; i < tBefore.size(); i++) {
        SCOPED_TRACE("row " + std::to_string(cxRows[i]));
        ASSERT_GT(tBefore[i], 1000) << "the view lights the row";
        EXPECT_LT(tRowLight(cxRows[i]), tBefore[i] * 4 / 10) << "the row is dimmed";
    }
}
// Every page of the story card says once how it is left: the key line stands in the
// card's bottom right corner, below the page's lines, at the width its text takes;
// nothing is written over the radar pane above the card's right end, and the page's own
// lines carry no second prompt. So for the hermit's examine page, the traveller's own
// (as the portrait shows it) and each page of the hermit's talk.
TEST_F(SampleFirstPersonInterface, EachStoryPageSaysOnceInItsCardHowToGoOn)
{
    ktest::StderrCapture tCapture;
    VisualLevel* rLevel = DrawnHalls();
    ASSERT_NE(rLevel, nullptr);
    ASSERT_NE(rLevel->GetFont(), nullptr);
    Actor::xAreControlsEnabled = true;
    Frames(rLevel, 3);
    Actor* rHermit = rLevel->GetDisplaySlot(0).rActor;
    ASSERT_NE(rHermit, nullptr);
    const int tWidth = rLevel->GetFont()->GetTextWidth("Press any key to continue.");
    // A key press that turns the page, and the end of its tick as the main loop ends it.
    auto tTurnPage = [&]() {
        PressAndTick(rLevel, SDL_SCANCODE_RETURN, -2);
        mControls.PostUpdate();
    };

    auto tCheckPage = [&](const char* pPage) {
        SCOPED_TRACE(pPage);
        ASSERT_TRUE(rLevel->IsStoryModeActive());
        for (int i = 0; i < 20; i++) Tick(rLevel);
        ASSERT_TRUE(rLevel->IsStoryModeActive());
        EXPECT_EQ(StoryText(rLevel).find("ress any key"), std::string::npos) << "a second prompt: " << StoryText(rLevel);
        ktest::PieceReader tPage([rLevel]() { rLevel->RenderStoryMode(); });
        auto tLit = [&tPage](int pX, int pY) {
            const ktest::RGB tAt = tPage.At(pX, pY);
            return tAt.r >= 150 && tAt.g >= 150 && tAt.b >= 150;
        };
        int tOverRadar = 0;
        for (int y = 518; y < 622; y++)
            for (int x = 1116; x < 1366; x++) tOverRadar += tLit(x, y) ? 1 : 0;
        EXPECT_EQ(tOverRadar, 0) << "text over the radar pane";
        // The rows under the longest page's lines, inside the card's frame.
        int tLft = 1366, tRgt = -1, tTop = 768, tBot = -1;
        for (int y = 732; y < 765; y++)
            for (int x = 700; x < 1362; x++) {
                if (!tLit(x, y)) continue;
                tLft = std::min(tLft, x);
                tRgt = std::max(tRgt, x);
                tTop = std::min(tTop, y);
                tBot = std::max(tBot, y);
            }
        ASSERT_GE(tRgt, 0) << "nothing written in the card's bottom right corner";
        EXPECT_NEAR(tRgt - tLft + 1, tWidth, 4) << "the line is the key line";
        EXPECT_GE(tLft, 1366 - 8 - tWidth - 4);
        EXPECT_GE(tBot - tTop + 1, 9) << "the line is cut";
    };

    ContextMenu::ExamineTargetActor(rHermit);
    tCheckPage("the hermit examined");
    tTurnPage();
    EXPECT_FALSE(rLevel->IsStoryModeActive()) << "any key leaves the page";

    Actor::xAreControlsEnabled = true;
    ContextMenu::ExamineTargetActor(Player());
    tCheckPage("the traveller examined");
    tTurnPage();
    ASSERT_FALSE(rLevel->IsStoryModeActive());

    Actor::xAreControlsEnabled = true;
    Frames(rLevel, 3);
    const TwoDimensionReal& rHit = rLevel->GetSlotHitbox(SlotOf(rLevel, "Hermit"));
    PointAt(rHit);
    PressAndTick(rLevel, -2, 1);
    mControls.PostUpdate();
    std::string tOffered;
    ContextOption* rTalk = OptionOf(rLevel, "Talk", tOffered);
    ASSERT_NE(rTalk, nullptr) << tOffered;
    ContextMenu::ExecuteContextOption(rTalk);
    rLevel->HideContextMenu();
    tCheckPage("the talk's first page");
    tTurnPage();
    tCheckPage("the talk's last page");
    tTurnPage();
    EXPECT_FALSE(rLevel->IsStoryModeActive());

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}


TEST_F(SampleFirstPersonInterface, TheStatisticsValuesStandClearAboveTheirBars)
{
    VisualLevel* rLevel = DrawnHalls();
    ASSERT_NE(rLevel, nullptr);
    ktest::PieceReader tPane([rLevel]() { rLevel->RenderCharacterPane(); });

    // The statistics card's rows at the top right, from canvas y 76 down: each value
    // ("20/20" and the like) in white, its bar under it in red, blue and green.
    const struct
    {
        const char* mName;
        ktest::RGB mBar;
    } cxRows[] = { { "health", { 255, 0, 0 } }, { "willpower", { 0, 0, 255 } }, { "stamina", { 0, 255, 0 } } };
    int tFrom = 76;
    for (const auto& rRow : cxRows) {
        SCOPED_TRACE(rRow.mName);
        int tBarTop = -1;
        for (int y = tFrom; y < 170 && tBarTop < 0; y++)
            if (tPane.Near(1342, y, rRow.mBar, 40)) tBarTop = y;
        ASSERT_GT(tBarTop, tFrom) << "no bar";
        int tInkTop = -1, tInkBottom = -1;
        for (int y = tFrom; y < tBarTop; y++)
            for (int x = 1220; x < 1275; x++) {
                const ktest::RGB tAt = tPane.At(x, y);
                if (tAt.r < 170 || tAt.g < 170 || tAt.b < 170) continue;
                if (tInkTop < 0) tInkTop = y;
                tInkBottom = y;
            }
        ASSERT_GE(tInkTop, 0) << "no value above the bar";
        EXPECT_GE(tInkBottom - tInkTop + 1, 9) << "the value is cut short";
        EXPECT_LE(tInkBottom, tBarTop - 3) << "the value runs under its bar";
        tFrom = tBarTop + 4;
    }
}

// The hermit is talked to as a player does it: a click on him opens his menu, which
// offers "Talk" beside "Examine"; his words come on the story card under his portrait,
// a page at a time, and a key press after the last page leaves him.
TEST_F(SampleFirstPersonInterface, TheHermitIsTalkedToFromTheMenuOnHim)
{
    ktest::StderrCapture tCapture;
    VisualLevel* rLevel = DrawnHalls();
    ASSERT_NE(rLevel, nullptr);
    Actor::xAreControlsEnabled = true;
    Frames(rLevel, 3);
    const int tSlot = SlotOf(rLevel, "Hermit");
    ASSERT_GE(tSlot, 0);
    const TwoDimensionReal& rHit = rLevel->GetSlotHitbox(tSlot);
    PointAt(rHit);
    PressAndTick(rLevel, -2, 1);
    ASSERT_TRUE(rLevel->IsContextMenuVisible());
    std::string tOffered;
    ContextOption* rTalk = OptionOf(rLevel, "Talk", tOffered);
    ASSERT_NE(rTalk, nullptr) << "the menu on the hermit offers " << tOffered;
    ContextMenu::ExecuteContextOption(rTalk);
    rLevel->HideContextMenu();

    ASSERT_TRUE(rLevel->IsStoryModeActive());
    EXPECT_EQ(rLevel->GetActivePortrait(), mLibrary->GetBitmap("Root/Images/Portraits/FirstPerson/Hermit"));
    EXPECT_NE(StoryText(rLevel).find("Hermit: Another walker"), std::string::npos) << StoryText(rLevel);
    PressAndTick(rLevel, 4, -2);
    ASSERT_TRUE(rLevel->IsStoryModeActive());
    EXPECT_NE(StoryText(rLevel).find("Hermit: Past it lies the sky court"), std::string::npos) << StoryText(rLevel);
    PressAndTick(rLevel, 4, -2);
    EXPECT_FALSE(rLevel->IsStoryModeActive()) << "the last page ends the talk";

    // A second talk starts from his first page again.
    Actor::xAreControlsEnabled = true;
    Frames(rLevel, 3);
    PointAt(rHit);
    PressAndTick(rLevel, -2, 1);
    ASSERT_TRUE(rLevel->IsContextMenuVisible());
    tOffered.clear();
    rTalk = OptionOf(rLevel, "Talk", tOffered);
    ASSERT_NE(rTalk, nullptr) << tOffered;
    EXPECT_EQ(std::count(tOffered.begin(), tOffered.end(), ';'), 2) << "Examine and Talk, once each: " << tOffered;
    ContextMenu::ExecuteContextOption(rTalk);
    rLevel->HideContextMenu();
    EXPECT_NE(StoryText(rLevel).find("Hermit: Another walker"), std::string::npos) << StoryText(rLevel);

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// Escape closes the menu opened on the hermit, whether the view walks from node to node
// or moves freely, and does nothing more that tick: in free movement, where Escape
// otherwise locks and frees the mouse, the lock stays as it was. Where the menu stood
// the view shows again what it showed before. With no menu open, Escape still frees
// the locked mouse.
TEST_F(SampleFirstPersonInterface, EscapeClosesTheContextMenuAndLeavesTheMouseLock)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    // A display, whose mouse lock free movement's Escape turns; opening it leaves the
    // test's window sizes and letterbox as they were. The ticks see it; the frames are
    // drawn on the test's own window, as in the other tests.
    ktest::ValueGuard<bool> tQuit{rGlobal->gQuit, false};
    std::unique_ptr<DisplayManager> tDisplay;
    {
        ktest::DisplayStaticsGuard tKeep;
        ktest::StderrCapture tQuiet;
        tDisplay = std::make_unique<DisplayManager>();
        ASSERT_NE(tDisplay->GetContext(), nullptr) << tQuiet.Stop();
    }
    ktest::StderrCapture tCapture;
    VisualLevel* rLevel = DrawnHalls();
    ASSERT_NE(rLevel, nullptr);
    Actor::xAreControlsEnabled = true;
    Frames(rLevel, 3);
    const int tSlot = SlotOf(rLevel, "Hermit");
    ASSERT_GE(tSlot, 0);
    const TwoDimensionReal tHit = rLevel->GetSlotHitbox(tSlot);
    PointAt(tHit);
    auto tFrame = [rLevel]() {
        ktest::WorldFrameScope tScope;
        rLevel->Render();
        return ktest::Readback();
    };
    auto tTick = [&](int pKeyboard, int pMouse) {
        ktest::ValueGuard<DisplayManager*> tShown{rGlobal->gDisplayManager, tDisplay.get()};
        PressAndTick(rLevel, pKeyboard, pMouse);
    };

    const struct
    {
        const char* mName;
        bool mFreeMovement;
    } cxCases[] = { { "node to node", false }, { "free movement", true } };
    for (const auto& rCase : cxCases) {
        SCOPED_TRACE(rCase.mName);
        // The view in the case's way of moving before the menu opens; the menu opens on a
        // click while the view walks from node to node.
        auto tView = [&]() {
            if (!rCase.mFreeMovement) return tFrame();
            tTick(SDL_SCANCODE_TAB, -2);
            ktest::Readback tFree = tFrame();
            tTick(SDL_SCANCODE_TAB, -2);
            return tFree;
        };
        const ktest::Readback tBefore = tView();
        tTick(-2, 1);
        ASSERT_TRUE(rLevel->IsContextMenuVisible());
        if (rCase.mFreeMovement) tTick(SDL_SCANCODE_TAB, -2);
        ASSERT_EQ(rLevel->IsFreeMovement(), rCase.mFreeMovement);
        ASSERT_EQ(tDisplay->IsMouseLocked(), rCase.mFreeMovement);
        ASSERT_TRUE(rLevel->IsContextMenuVisible());

        // The menu's rectangle on the test window, and how much of it differs from the view
        // before the menu opened.
        const ContextMenu* rMenu = rLevel->GetContextMenu();
        const float tScaleX = 256.0f / 1366.0f, tScaleY = 256.0f / 768.0f;
        const int tLft = static_cast<int>(rMenu->GetX() * tScaleX) + 1, tTop = static_cast<int>(rMenu->GetY() * tScaleY) + 1;
        const int tRgt = std::min(255, static_cast<int>((rMenu->GetX() + rMenu->GetWidth()) * tScaleX) - 1);
        const int tBot = std::min(255, static_cast<int>((rMenu->GetY() + rMenu->GetHeight()) * tScaleY) - 1);
        ASSERT_LT(tLft, tRgt);
        ASSERT_LT(tTop, tBot);
        auto tChanged = [&](const ktest::Readback& pNow) {
            int tCount = 0;
            for (int y = tTop; y < tBot; y++)
                for (int x = tLft; x < tRgt; x++) {
                    const ktest::Pixel tA = tBefore.At(x, y), tB = pNow.At(x, y);
                    if (abs(tA.r - tB.r) + abs(tA.g - tB.g) + abs(tA.b - tB.b) > 30) tCount++;
                }
            return tCount;
        };
        ASSERT_GT(tChanged(tFrame()), (tRgt - tLft) * (tBot - tTop) / 4) << "the menu is not drawn";

        const size_t tLines = LogLines().size();
        tTick(SDL_SCANCODE_ESCAPE, -2);
        EXPECT_FALSE(rLevel->IsContextMenuVisible()) << "Escape leaves the menu open";
        EXPECT_EQ(tDisplay->IsMouseLocked(), rCase.mFreeMovement) << "the press that closed the menu turned the mouse lock";
        EXPECT_EQ(rLevel->IsFreeMovement(), rCase.mFreeMovement);
        EXPECT_FALSE(rLevel->IsStoryModeActive());
        EXPECT_EQ(LogLines().size(), tLines);
        EXPECT_EQ(tChanged(tFrame()), 0) << "the menu is still drawn";
        // A menu left open would be closed by the next case's click instead of opened.
        if (rLevel->IsContextMenuVisible()) rLevel->HideContextMenu();
    }

    // Without a menu, Escape in free movement frees the mouse as before.
    tTick(SDL_SCANCODE_ESCAPE, -2);
    EXPECT_FALSE(tDisplay->IsMouseLocked());

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// The hermit speaks of the short sword as the raised hall holds it: while it lies there
// he says to take it; once the player has walked there and taken it, he says it is gone.
TEST_F(SampleFirstPersonInterface, TheHermitSpeaksOfTheSwordAsTheRaisedHallHoldsIt)
{
    ktest::StderrCapture tCapture;
    VisualLevel* rLevel = DrawnHalls();
    ASSERT_NE(rLevel, nullptr);
    // A click on the thing's picture, and the option of that text chosen in its menu.
    const auto Choose = [&](const char* pThing, const char* pOption) {
        Actor::xAreControlsEnabled = true;
        Settle(rLevel);
        const int tSlot = SlotOf(rLevel, pThing);
        if (tSlot < 0) return false;
        const TwoDimensionReal tHit = rLevel->GetSlotHitbox(tSlot);
        PointAt(tHit);
        PressAndTick(rLevel, -2, 1);
        std::string tOffered;
        ContextOption* rOption = rLevel->IsContextMenuVisible() ? OptionOf(rLevel, pOption, tOffered) : nullptr;
        if (rOption) ContextMenu::ExecuteContextOption(rOption);
        rLevel->HideContextMenu();
        return rOption != nullptr;
    };
    // His first page, then the keys that turn to the second and leave him.
    const auto FirstPage = [&]() {
        if (!Choose("Hermit", "Talk")) return std::string("no talk");
        const std::string tText = StoryText(rLevel);
        PressAndTick(rLevel, 4, -2);
        PressAndTick(rLevel, 4, -2);
        return tText;
    };

    const std::string tBefore = FirstPage();
    EXPECT_NE(tBefore.find("keeps a short sword someone left behind. Take it"), std::string::npos) << tBefore;

    // On to the raised hall, the sword taken up from its menu, and back as a radar
    // click on the west hall walks.
    PressAndTick(rLevel, SDL_SCANCODE_UP, -2);
    WalkUntilStill(rLevel);
    Tick(rLevel);
    ASSERT_STREQ(Player()->GetRoom()->GetName(), "Raised Hall");
    ASSERT_TRUE(Choose("Short Sword", "Equip"));
    ASSERT_NE(Player()->GetWeapon(), nullptr);
    Actor::xAreControlsEnabled = true;
    rLevel->StartMovementTo(1);
    WalkUntilStill(rLevel);
    Tick(rLevel);
    ASSERT_STREQ(Player()->GetRoom()->GetName(), "West Hall");
    // The walk back ends facing the end wall; the hermit stands behind, where he stood
    // (the sword's picture fades out first).
    Settle(rLevel);
    HoldAndTick(rLevel, SDL_SCANCODE_LEFT, 60);

    const std::string tAfter = FirstPage();
    EXPECT_NE(tAfter.find("The short sword is gone from the raised hall"), std::string::npos) << tAfter;
    EXPECT_EQ(tAfter.find("Take it"), std::string::npos) << tAfter;

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// The labels of the things in the view: the hermit's name and his health and
// willpower read as large as each other, white on a dark plate over whatever stands
// behind them (here a bright green, as his tree); and a click on the label of the
// short sword, whose blade is a sliver, opens its menu as a click on the blade does.
// Equipped, the sword answers a click on its row of the character card.
TEST_F(SampleFirstPersonInterface, TheThingsLabelsReadOnAPlateAndAnswerClicks)
{
    VisualLevel* rLevel = nullptr;
    int tHermit = -1;
    ASSERT_NO_FATAL_FAILURE(AtTheHermit(rLevel, tHermit));

    {
        const int tCentre = tHermit;
        ktest::PieceReader tLabels([rLevel]() {
            Backdrop(0.1f, 0.7f, 0.1f);
            rLevel->RenderEntitiesPane();
        });
        // White ink per row over the label's columns; the two lines are split at the
        // row of least ink between them.
        std::vector<int> tInk(768, 0);
        int tFirst = -1, tLast = -1;
        for (int y = 40; y < 200; y++)
            for (int x = tCentre - 80; x < tCentre + 80; x++) {
                const ktest::RGB tAt = tLabels.At(x, y);
                if (tAt.r <= 200 || tAt.g <= 200 || tAt.b <= 200) continue;
                tInk[y]++;
                if (tFirst < 0) tFirst = y;
                tLast = y;
            }
        ASSERT_GT(tLast - tFirst, 20) << "the name and the statistics";
        int tSplit = tFirst + 8;
        for (int y = tFirst + 8; y <= tLast - 8; y++)
            if (tInk[y] < tInk[tSplit]) tSplit = y;
        const auto tSpan = [&](int pFrom, int pTo) {
            int tTop = -1, tBot = -1;
            for (int y = pFrom; y <= pTo; y++)
                if (tInk[y] > 0) {
                    if (tTop < 0) tTop = y;
                    tBot = y;
                }
            return std::make_pair(tTop, tBot);
        };
        const std::vector<std::pair<int, int>> tLines = { tSpan(tFirst, tSplit - 1), tSpan(tSplit + 1, tLast) };
        const int tNameHeight = tLines[0].second - tLines[0].first + 1;
        const int tStatsHeight = tLines[1].second - tLines[1].first + 1;
        EXPECT_GE(tStatsHeight * 10, tNameHeight * 8) << "the statistics are drawn much smaller than the name";
        // Between and around the letters of each line the green is dimmed by the plate.
        for (const auto& rLine : tLines) {
            int tGreen = 0;
            for (int y = rLine.first; y <= rLine.second; y++)
                for (int x = tCentre - 30; x < tCentre + 30; x++) {
                    const ktest::RGB tAt = tLabels.At(x, y);
                    if (tAt.g > 150 && tAt.r < 60 && tAt.b < 60) tGreen++;
                }
            EXPECT_EQ(tGreen, 0) << "rows " << rLine.first << " to " << rLine.second << " show the green behind at full light";
        }
    }

    // On to the raised hall, where the short sword lies.
    PressAndTick(rLevel, SDL_SCANCODE_UP, -2);
    WalkUntilStill(rLevel);
    Tick(rLevel);
    ASSERT_STREQ(Player()->GetRoom()->GetName(), "Raised Hall");
    Settle(rLevel);
    const int tSword = SlotOf(rLevel, "Short Sword");
    ASSERT_GE(tSword, 0);
    ktest::PieceReader tView([rLevel]() { rLevel->RenderEntitiesPane(); });
    const int tCentre = static_cast<int>((rLevel->GetSlotHitbox(tSword).mLft + rLevel->GetSlotHitbox(tSword).mRgt) * 0.5f);
    const auto tRuns = InkRuns(tView, tCentre - 80, tCentre + 80, 120, 240);
    ASSERT_FALSE(tRuns.empty()) << "the sword's name is drawn over it";
    const int tLabelY = (tRuns.back().first + tRuns.back().second) / 2;
    mControls.SetMouseCoordsByCanvas(tCentre, tLabelY, 0);
    PressAndTick(rLevel, -2, 1);
    ASSERT_TRUE(rLevel->IsContextMenuVisible()) << "a click on the name at y " << tLabelY << " opens nothing";
    std::string tOffered;
    ContextOption* rEquip = OptionOf(rLevel, "Equip", tOffered);
    ASSERT_NE(rEquip, nullptr) << tOffered;
    ContextMenu::ExecuteContextOption(rEquip);
    rLevel->HideContextMenu();
    ASSERT_NE(Player()->GetWeapon(), nullptr);

    // The card's weapon row, its name's middle, once the sword's picture has faded
    // from the view.
    Settle(rLevel);
    ktest::PieceReader tCard([rLevel]() { rLevel->RenderCharacterPane(); });
    tCard.At(1300, 100);
    const TwoDimensionReal& rInventory = rLevel->GetInventoryRect();
    mControls.SetMouseCoordsByCanvas(static_cast<int>(rInventory.mLft + 40.0f), static_cast<int>(rInventory.mTop + 8.0f), 0);
    PressAndTick(rLevel, -2, 1);
    EXPECT_TRUE(Written("Light and sharp.")) << "the equipped sword is examined";
}

// A person near either edge of the open view keeps his whole label in it, beside him:
// the view turned, a key held and then tapped, until the hermit stands at the left
// edge of the screen and then at the right panel's edge, his name and his health and
// willpower read as wide as when he stands ahead, every letter there, their ink inside
// the screen and clear of the character cards.
TEST_F(SampleFirstPersonInterface, APersonsLabelStaysWholeOnTheScreenAtItsEdges)
{
    ktest::StderrCapture tCapture;
    VisualLevel* rLevel = LabelledHalls();
    ASSERT_NE(rLevel, nullptr);
    BirchCamera3D* rCamera = CameraManager::FetchActiveCamera3D();
    ASSERT_NE(rCamera, nullptr);
    Actor::xAreControlsEnabled = true;
    Settle(rLevel);
    const int tSlot = SlotOf(rLevel, "Hermit");
    ASSERT_GE(tSlot, 0);
    BirchBitmap* rPicture = rLevel->GetDisplaySlot(tSlot).rActor->GetActiveImage();
    ASSERT_NE(rPicture, nullptr);
    // Half his picture's width at the screen's edges, where the ring draws it smallest.
    const auto HalfWidth = [rPicture]() { return static_cast<float>(rPicture->GetTrueWidth()) * 0.5f * 0.55f; };
    // Where the hermit stands across the screen for the view's yaw.
    const auto HermitX = [&]() {
        float tPitch = 0.0f, tRoll = 0.0f, tYaw = 0.0f, tX = -1000.0f, tScale = 0.0f;
        rCamera->Get3DRotation(tPitch, tRoll, tYaw);
        if (!VisualLevel::ComputeSlotPlacement(rLevel->GetRingBaseAngle(), tYaw, tSlot, tX, tScale)) return -1000.0f;
        return tX;
    };
    // The first and last columns (and the rows) of white ink of each line of his label,
    // over a plain backdrop, in the rows above his picture and the columns given.
    struct InkLine
    {
        int first, second, mTop, mBot;
    };
    const auto LabelLines = [&](int pLft, int pRgt) {
        ktest::PieceReader tView([rLevel]() {
            Backdrop(0.1f, 0.1f, 0.5f);
            rLevel->RenderEntitiesPane();
        });
        const TwoDimensionReal tHit = rLevel->GetSlotHitbox(tSlot);
        const int tTop = std::max(0, static_cast<int>(tHit.mTop));
        std::vector<InkLine> tLines;
        for (const auto& rRun : InkRuns(tView, pLft, pRgt, tTop, tTop + 60)) {
            int tFirst = pRgt, tLast = -1;
            for (int y = rRun.first; y <= rRun.second; y++)
                for (int x = pLft; x < pRgt; x++) {
                    const ktest::RGB tAt = tView.At(x, y);
                    if (tAt.r <= 200 || tAt.g <= 200 || tAt.b <= 200) continue;
                    tFirst = std::min(tFirst, x);
                    tLast = std::max(tLast, x);
                }
            tLines.push_back({ tFirst, tLast, rRun.first, rRun.second });
        }
        return tLines;
    };
    // The first column the character cards cover in the rows given: the column of the
    // portrait, statistics and carried things, and the self menu left of it.
    const auto CardsFrom = [rLevel](int pTop, int pBot) {
        float tLft = rLevel->GetPortraitRect().mLft - 8.0f;
        const TwoDimensionReal& rMenu = rLevel->GetSelfMenuRect();
        if (pTop < rMenu.mBot && pBot > rMenu.mTop) tLft = std::min(tLft, rMenu.mLft);
        return static_cast<int>(tLft);
    };
    const int tCards = CardsFrom(0, 768);
    ASSERT_GT(tCards, 900) << "the character cards stand on the right";
    const int tAheadX = static_cast<int>(HermitX());
    const std::vector<InkLine> tAhead = LabelLines(tAheadX - 150, tAheadX + 150);
    ASSERT_EQ(tAhead.size(), 2u) << "his name and his health and willpower, ahead";
    const auto Hold = [&](int pKey, const std::function<bool()>& pUntil) {
        mControls.InformOfPress(pKey, -2, -2);
        for (int i = 0; i < 300 && !pUntil(); i++) Tick(rLevel);
        mControls.InformOfRelease(pKey, -2, -2);
        for (int i = 0; i < 10; i++) Tick(rLevel);
    };

    const struct
    {
        const char* mEdge;
        int mKey;
        float mStand;
        int mLft, mRgt;
    } cxEdges[] = { { "left", SDL_SCANCODE_RIGHT, 15.0f, 0, 300 },
                    { "right", SDL_SCANCODE_LEFT, static_cast<float>(tCards) - 12.0f, tCards - 300, 1366 } };
    for (const auto& rEdge : cxEdges) {
        SCOPED_TRACE(std::string("at the ") + rEdge.mEdge + " edge");
        // Whether he stands more than pBy short of his place at the edge.
        const auto Short = [&](float pBy) {
            return rEdge.mKey == SDL_SCANCODE_RIGHT ? HermitX() > rEdge.mStand + pBy : HermitX() < rEdge.mStand - pBy;
        };
        Hold(rEdge.mKey, [&]() { return !Short(200.0f); });
        for (int i = 0; i < 300 && Short(0.0f); i++) {
            PressAndTick(rLevel, rEdge.mKey, -2);
            for (int j = 0; j < 10; j++) Tick(rLevel);
        }
        ASSERT_NEAR(HermitX(), rEdge.mStand, 30.0f) << "the turn did not bring him to the edge";
        Settle(rLevel);
        const float tHalf = HalfWidth();
        const std::vector<InkLine> tLines = LabelLines(rEdge.mLft, rEdge.mRgt);
        ASSERT_EQ(tLines.size(), tAhead.size()) << "his label's lines";
        for (size_t i = 0; i < tLines.size(); i++) {
            SCOPED_TRACE(i == 0 ? "his name" : "his health and willpower");
            EXPECT_GT(tLines[i].first, 0) << "the line runs off the screen's left edge";
            EXPECT_LT(tLines[i].second, 1365) << "the line runs off the screen's right edge";
            EXPECT_LT(tLines[i].second, CardsFrom(tLines[i].mTop, tLines[i].mBot)) << "the line runs under the character cards";
            EXPECT_NEAR(tLines[i].second - tLines[i].first, tAhead[i].second - tAhead[i].first, 1)
                << "letters of the line are missing";
            EXPECT_TRUE(tLines[i].first < HermitX() + tHalf && tLines[i].second > HermitX() - tHalf) << "the line left him";
        }
    }

    // Turned on until he stands past the left edge, but for a corner of his foot, and
    // then wholly past it, his label goes with him rather than standing at the edge
    // beside nothing.
    const struct
    {
        const char* mWhere;
        float mPast;
    } cxGone[] = { { "but for a corner of his foot", 0.7f }, { "wholly", 1.0f } };
    for (const auto& rGone : cxGone) {
        SCOPED_TRACE(std::string("past the left edge ") + rGone.mWhere);
        const float tPast = -HalfWidth() * rGone.mPast;
        Hold(SDL_SCANCODE_RIGHT, [&]() { return HermitX() < tPast + 200.0f; });
        for (int i = 0; i < 300 && HermitX() > tPast; i++) {
            PressAndTick(rLevel, SDL_SCANCODE_RIGHT, -2);
            for (int j = 0; j < 10; j++) Tick(rLevel);
        }
        ASSERT_GT(HermitX(), -409.0f) << "he stands behind the view";
        ASSERT_LT(HermitX(), tPast) << "he has not gone so far";
        if (rGone.mPast < 1.0f) {
            ASSERT_GT(HermitX(), -HalfWidth()) << "his foot has gone too";
        }
        Settle(rLevel);
        ktest::PieceReader tGone([rLevel]() {
            Backdrop(0.1f, 0.1f, 0.5f);
            rLevel->RenderEntitiesPane();
        });
        EXPECT_TRUE(InkRuns(tGone, 0, 300, 0, 500).empty()) << "a label stands at the left edge with no one beside it";
    }

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// The system menu hides what lies under its card: drawn over white and over black,
// its card is the same everywhere inside its edge.
TEST_F(SampleFirstPersonInterface, TheSystemMenuHidesTheViewUnderIt)
{
    VisualLevel* rLevel = DrawnHalls();
    ASSERT_NE(rLevel, nullptr);
    Actor::xAreControlsEnabled = true;
    Frames(rLevel, 1);
    BirchBitmap* rButton = mLibrary->GetBitmap("Root/Images/GUI/3DUI/SystemMenuBtn");
    ASSERT_NE(rButton, nullptr);
    mControls.SetMouseCoordsByCanvas(static_cast<int>(rLevel->GetConsoleX() + 4.0f + rButton->GetWidth() * 0.5f),
                                     static_cast<int>(4.0f + rButton->GetHeight() * 0.5f), 0);
    PressAndTick(rLevel, -2, 1);
    // A menu takes its buttons in the map manager's next update.
    mMaps->Update();
    FlexMenu* rMenu = mMaps->GetMenuStackHead();
    ASSERT_NE(rMenu, nullptr) << "the button opens the system menu";
    ASSERT_TRUE(rMenu->IsReady());

    ktest::PieceReader tOverWhite([rMenu]() {
        Backdrop(1.0f, 1.0f, 1.0f);
        rMenu->Render();
    });
    ktest::PieceReader tOverBlack([rMenu]() { rMenu->Render(); });
    const TwoDimensionReal& rCard = rMenu->GetCard();
    ASSERT_GT(rCard.GetWidth(), 40.0f);
    int tWorst = 0;
    for (int y = static_cast<int>(rCard.mTop) + 7; y < static_cast<int>(rCard.mBot) - 7; y++)
        for (int x = static_cast<int>(rCard.mLft) + 7; x < static_cast<int>(rCard.mRgt) - 7; x++) {
            const ktest::RGB tA = tOverWhite.At(x, y), tB = tOverBlack.At(x, y);
            tWorst = std::max({ tWorst, abs(tA.r - tB.r), abs(tA.g - tB.g), abs(tA.b - tB.b) });
        }
    EXPECT_LE(tWorst, 6) << "what lies under the system menu shows through its card";
}

// Walked into the sky court and back into the west hall, the view arrives looking
// along the row of halls, down the room it entered rather than into a wall close by.
TEST_F(SampleFirstPersonInterface, TheViewArrivesLookingDownEachEndHall)
{
    VisualLevel* rLevel = DrawnHalls();
    ASSERT_NE(rLevel, nullptr);
    Actor::xAreControlsEnabled = true;
    for (int i = 0; i < 2; i++) {
        PressAndTick(rLevel, SDL_SCANCODE_UP, -2);
        WalkUntilStill(rLevel);
        Tick(rLevel);
    }
    ASSERT_STREQ(Player()->GetRoom()->GetName(), "Sky Court");
    // The court's far wall is hidden in part by its tree, so there the view's place is
    // read: well back from the wall at x 384, not in the middle of the court.
    EXPECT_LE(rLevel->GetViewX(), 384.0f - 96.0f) << "arriving in the sky court";

    // About turn: Left held until the view looks back along the row.
    HoldAndTick(rLevel, SDL_SCANCODE_LEFT, 60);
    for (int i = 0; i < 2; i++) {
        PressAndTick(rLevel, SDL_SCANCODE_UP, -2);
        WalkUntilStill(rLevel);
        Tick(rLevel);
    }
    ASSERT_STREQ(Player()->GetRoom()->GetName(), "West Hall");
    // The end wall's bricks: about 49 rows apart seen from 112 units, 86 from 64.
    EXPECT_LE(std::min(MortarSpacing(rLevel, 60), MortarSpacing(rLevel, 196)), 64.0f) << "arriving in the west hall";
}

// The sky court's tree stands out in the court, ahead of the traveller who arrives
// there, not at the traveller's side: its leaves are in view, and its trunk, seen
// between the crown and the console, is no wider than a tenth of the frame (at the
// traveller's side it is a broad post filling a corner of the view).
TEST_F(SampleFirstPersonInterface, TheSkyCourtsTreeStandsClearOfTheArrivingView)
{
    VisualLevel* rLevel = DrawnHalls();
    ASSERT_NE(rLevel, nullptr);
    Actor::xAreControlsEnabled = true;
    for (int i = 0; i < 2; i++) {
        PressAndTick(rLevel, SDL_SCANCODE_UP, -2);
        WalkUntilStill(rLevel);
        Tick(rLevel);
    }
    ASSERT_STREQ(Player()->GetRoom()->GetName(), "Sky Court");
    ktest::WorldFrameScope tFrame;
    rLevel->Render();
    const ktest::Readback tPixels;
    // The frame above the console, squeezed to 256 x 256 as the whole window is.
    const int cxViewRows = 256 * 518 / 768;
    int tLeaves = 0;
    for (int y = 0; y < cxViewRows; y++)
        for (int x = 0; x < 256; x++) {
            const ktest::Pixel tAt = tPixels.At(x, y);
            if (tAt.g >= 100 && tAt.g >= tAt.r + 50 && tAt.g >= tAt.b + 50) tLeaves++;
        }
    EXPECT_GT(tLeaves, 0) << "the court's tree is not in view";
    // The bark's brown, a row just above the console.
    int tBark = 0;
    for (int x = 0; x < 256; x++) {
        const ktest::Pixel tAt = tPixels.At(x, cxViewRows - 8);
        if (tAt.r > 60 && tAt.r < 140 && tAt.g > 35 && tAt.g < 100 && tAt.b < 70 && tAt.r > tAt.g + 15 && tAt.g > tAt.b + 10) tBark++;
    }
    EXPECT_GT(tBark, 0) << "the trunk is not in view";
    EXPECT_LE(tBark * 10, 256) << "the trunk stands " << tBark << " of 256 columns wide, at the traveller's side";
}

// The view turns only while a turning key is down, so a tap barely moves it: the opening
// line says to hold the key, and holding it as the line says turns the view a quarter.
TEST_F(SampleFirstPersonInterface, TheOpeningLineSaysToHoldTheTurningKeys)
{
    ktest::StderrCapture tQuiet;
    VisualLevel* rLevel = BuildHalls();
    ASSERT_NE(rLevel, nullptr);
    std::string tLog;
    for (int i = 0; i < rLevel->GetConsoleLineCount(); i++) tLog += std::string(rLevel->GetConsoleLine(i)) + " ";
    EXPECT_NE(tLog.find("hold Left or Right to turn"), std::string::npos) << tLog;

    BirchCamera3D* rCamera = CameraManager::FetchActiveCamera3D();
    ASSERT_NE(rCamera, nullptr);
    const auto Yaw = [rCamera]() {
        float tPitch = 0.0f, tRoll = 0.0f, tYaw = 0.0f;
        rCamera->Get3DRotation(tPitch, tRoll, tYaw);
        return tYaw;
    };
    Actor::xAreControlsEnabled = true;
    const float tStart = Yaw();
    PressAndTick(rLevel, SDL_SCANCODE_LEFT, -2);
    for (int i = 0; i < 10; i++) Tick(rLevel);
    const float tAfterTap = Yaw();
    EXPECT_LT(std::fabs(tAfterTap - tStart), 5.0f) << "a tap turned the view";
    HoldAndTick(rLevel, SDL_SCANCODE_LEFT, 30);
    EXPECT_GT(std::fabs(Yaw() - tAfterTap), 75.0f) << "holding Left did not turn the view";
}

// The skip-turn button carries only its ">|" icon: the log says what it does, and it
// does that: drawn at the log's top left, a click on it passes a turn.
TEST_F(SampleFirstPersonInterface, TheLogSaysWhatTheSkipTurnButtonDoes)
{
    ktest::StderrCapture tQuiet;
    VisualLevel* rLevel = DrawnHalls();
    ASSERT_NE(rLevel, nullptr);
    std::string tLog;
    for (int i = 0; i < rLevel->GetConsoleLineCount(); i++) tLog += std::string(rLevel->GetConsoleLine(i)) + "\n";
    EXPECT_NE(tLog.find("The >| button at this log's top left waits a turn where you stand, as Enter does."), std::string::npos)
        << tLog;

    Frames(rLevel, 1);
    const TwoDimensionReal tSkip = rLevel->GetSkipTurnRect();
    EXPECT_FLOAT_EQ(tSkip.mLft, rLevel->GetConsoleX()) << "the button is not at the log's left";
    EXPECT_FLOAT_EQ(tSkip.mBot, rLevel->GetConsoleY()) << "the button is not on the log's top";
    Actor::xAreControlsEnabled = true;
    const unsigned int tTurns = mEntities->GetTurnCount();
    mControls.SetMouseCoordsByCanvas(static_cast<int>(tSkip.mLft + 8.0f), static_cast<int>(tSkip.mTop + 8.0f), 0);
    PressAndTick(rLevel, -2, 1);
    for (int i = 0; i < 10; i++) Tick(rLevel);
    EXPECT_GT(mEntities->GetTurnCount(), tTurns) << "the click passed no turn";
}

// The weapon and armour icons of the character card stay in their rows: nothing of
// them shows below the inventory card, and the weapon's does not reach the armour row.
TEST_F(SampleFirstPersonInterface, TheEquipmentIconsStayInTheirRows)
{
    VisualLevel* rLevel = DrawnHalls();
    ASSERT_NE(rLevel, nullptr);
    ktest::PieceReader tCard([rLevel]() { rLevel->RenderCharacterPane(); });
    tCard.At(1300, 100);
    const TwoDimensionReal& rInventory = rLevel->GetInventoryRect();
    ASSERT_GT(rInventory.GetHeight(), 30.0f);
    const int tLft = static_cast<int>(rInventory.mLft), tTop = static_cast<int>(rInventory.mTop);
    // Ink of each icon in its row's first 20 columns.
    auto tLit = [&](int pTop, int pBot, int pLft, int pRgt) {
        int tCount = 0;
        for (int y = pTop; y < pBot; y++)
            for (int x = pLft; x < pRgt; x++) {
                const ktest::RGB tAt = tCard.At(x, y);
                if (tAt.r + tAt.g + tAt.b > 150) tCount++;
            }
        return tCount;
    };
    EXPECT_GT(tLit(tTop, tTop + 20, tLft, tLft + 20), 10) << "the weapon icon";
    EXPECT_GT(tLit(tTop + 22, tTop + 42, tLft, tLft + 20), 10) << "the armour icon";
    EXPECT_EQ(tLit(tTop + 20, tTop + 22, tLft, tLft + 20), 0) << "an icon runs across the rows' seam";
    const int tCardBottom = static_cast<int>(rInventory.mBot) + 8;
    EXPECT_EQ(tLit(tCardBottom + 1, tCardBottom + 40, tLft - 8, static_cast<int>(rInventory.mRgt) + 8), 0)
        << "something pokes out under the inventory card";

    // The herbs taken up from the floor get a row of their own, with an icon as the
    // equipment rows have, inside that row.
    Actor::xAreControlsEnabled = true;
    Settle(rLevel);
    const int tSlot = SlotOf(rLevel, "Herb");
    ASSERT_GE(tSlot, 0) << "the herbs lie in the west hall";
    const TwoDimensionReal tHit = rLevel->GetSlotHitbox(tSlot);
    PointAt(tHit);
    PressAndTick(rLevel, -2, 1);
    std::string tOffered;
    ContextOption* rTake = rLevel->IsContextMenuVisible() ? OptionOf(rLevel, "Take", tOffered) : nullptr;
    ASSERT_NE(rTake, nullptr) << tOffered;
    ContextMenu::ExecuteContextOption(rTake);
    rLevel->HideContextMenu();
    tCard.Redraw();
    tCard.At(1300, 100);
    ASSERT_EQ(rLevel->GetStackedInventory()->GetListSize(), 1) << "the herbs are carried";
    const int tHerbTop = static_cast<int>(std::floor(rLevel->GetInventoryRect().mTop)) + 44;
    EXPECT_GT(tLit(tHerbTop, tHerbTop + 20, tLft, tLft + 20), 10) << "the herbs' row has no icon";
    EXPECT_EQ(tLit(tHerbTop - 2, tHerbTop, tLft, tLft + 20), 0) << "an icon runs across the rows' seam";
}

} // namespace

namespace {

// The halls start the same whether or not the manor was played before them from the
// main menu: the manor's spells, and the MP it left the player with, do not carry over
// into the menu on the short sword of the raised hall.
TEST_F(SampleFirstPersonInterface, TheHallsStartFreshAfterTheManor)
{
    ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
    ktest::GLStateScope tState;
    ktest::StderrCapture tCapture;

    // The menu a click on the sword's name opens in the raised hall, as its texts.
    auto SwordMenu = [this](VisualLevel* pLevel) {
        Actor::xAreControlsEnabled = true;
        PressAndTick(pLevel, SDL_SCANCODE_UP, -2);
        WalkUntilStill(pLevel);
        Tick(pLevel);
        EXPECT_STREQ(Player()->GetRoom()->GetName(), "Raised Hall");
        Settle(pLevel);
        const int tSword = SlotOf(pLevel, "Short Sword");
        EXPECT_GE(tSword, 0);
        if (tSword < 0) return std::string();
        ktest::PieceReader tView([pLevel]() { pLevel->RenderEntitiesPane(); });
        const TwoDimensionReal tHit = pLevel->GetSlotHitbox(tSword);
        const int tCentre = static_cast<int>((tHit.mLft + tHit.mRgt) * 0.5f);
        const auto tRuns = InkRuns(tView, tCentre - 80, tCentre + 80, 120, 240);
        EXPECT_FALSE(tRuns.empty()) << "the sword's name is drawn over it";
        if (tRuns.empty()) return std::string();
        mControls.SetMouseCoordsByCanvas(tCentre, (tRuns.back().first + tRuns.back().second) / 2, 0);
        PressAndTick(pLevel, -2, 1);
        EXPECT_TRUE(pLevel->IsContextMenuVisible());
        std::string tOffered;
        OptionOf(pLevel, "", tOffered);
        pLevel->HideContextMenu();
        return tOffered;
    };
    // Leaving a mode for the main menu: the level and the entities go.
    auto Leave = [this]() {
        mMaps->ReceiveLevel(nullptr);
        mEntities->ClearAll();
    };

    mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
    ProgramFlexibleResources();
    mLua->ExecuteLuaFile("Data/Scripts/FirstPerson/Build.lua");
    VisualLevel* rLevel = VisualLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    Tick(rLevel);
    const std::string tFirst = SwordMenu(rLevel);
    ASSERT_FALSE(tFirst.empty());
    EXPECT_EQ(tFirst.find("Corrode"), std::string::npos) << tFirst;
    Leave();

    // The manor, where the player spends all but 1 of the MP.
    mLua->ExecuteLuaFile("Data/Scripts/RoomGraph/Build.lua");
    ASSERT_NE(MirefellLevel::Fetch(), nullptr);
    ASSERT_GT(MagicPack::GetMagicList()->GetListSize(), 0);
    CorrupterMenu::xPlayerMP = 1;
    Leave();

    mLua->ExecuteLuaFile("Data/Scripts/FirstPerson/Build.lua");
    rLevel = VisualLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    Tick(rLevel);
    EXPECT_EQ(SwordMenu(rLevel), tFirst) << "the sword's menu differs after the manor";
    EXPECT_EQ(CorrupterMenu::xPlayerMP, 0);
    EXPECT_EQ(MagicPack::GetMagicList()->GetListSize(), 0);

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("rror"), std::string::npos) << tPrinted;
}

// Each mode draws its own sword whichever of the two was played first: the halls' card
// its sword icon across its row's square (14 of its 16 columns), the manor's map its
// small symbol (6 columns) lying in a room's square.
class SampleSwordPictures : public SampleFirstPersonInterface
{
protected:
    static int InkColumns(ktest::PieceReader& pPixels, int pLft, int pTop, int pRgt, int pBot)
    {
        int tColumns = 0;
        for (int x = pLft; x < pRgt; x++) {
            bool tInk = false;
            for (int y = pTop; y < pBot && !tInk; y++) {
                const ktest::RGB tAt = pPixels.At(x, y);
                tInk = tAt.r + tAt.g + tAt.b > 150;
            }
            if (tInk) tColumns++;
        }
        return tColumns;
    }
    // The columns the halls' card's weapon icon and the manor map's weapon symbol cover,
    // each read while its mode is played, the modes played in the given order.
    void PlayBoth(bool pManorFirst, int& sCard, int& sMap)
    {
        ASSERT_NE(ktest::GLContext::Acquire(), nullptr) << ktest::GLContext::Error();
        ktest::GLStateScope tState;
        ktest::StderrCapture tQuiet;
        mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
        ProgramFlexibleResources();
        for (int tTurn = 0; tTurn < 2; tTurn++) {
            if ((tTurn == 0) == pManorFirst) {
                mLua->ExecuteLuaFile("Data/Scripts/RoomGraph/Build.lua");
                ASSERT_NE(MirefellLevel::Fetch(), nullptr);
                ktest::PieceReader tMap([]() { MirefellRoom::RenderWeaponSymbol(40.0f, 40.0f); });
                sMap = InkColumns(tMap, 20, 20, 60, 60);
            } else {
                mLua->ExecuteLuaFile("Data/Scripts/FirstPerson/Build.lua");
                VisualLevel* rLevel = VisualLevel::Fetch();
                ASSERT_NE(rLevel, nullptr);
                Tick(rLevel);
                ktest::PieceReader tCard([rLevel]() { rLevel->RenderCharacterPane(); });
                tCard.At(1300, 100);
                const TwoDimensionReal& rInventory = rLevel->GetInventoryRect();
                const int tLft = static_cast<int>(rInventory.mLft), tTop = static_cast<int>(rInventory.mTop);
                sCard = InkColumns(tCard, tLft, tTop, tLft + 20, tTop + 20);
            }
            mMaps->ReceiveLevel(nullptr);
            mEntities->ClearAll();
        }
    }
};

TEST_F(SampleSwordPictures, TheManorAfterTheHallsDrawsItsOwnSword)
{
    int tCard = 0, tMap = 0;
    PlayBoth(false, tCard, tMap);
    EXPECT_GE(tCard, 12) << "the halls' card";
    EXPECT_EQ(tMap, 6) << "the manor's map";
}

TEST_F(SampleSwordPictures, TheHallsAfterTheManorDrawTheirOwnSword)
{
    int tCard = 0, tMap = 0;
    PlayBoth(true, tCard, tMap);
    EXPECT_GE(tCard, 12) << "the halls' card";
    EXPECT_EQ(tMap, 6) << "the manor's map";
}

// A click on the player's own portrait tells the player's own state, by the player's
// name: the traveller's health, willpower and stamina on the story card, no line of a
// "Player" standing apart from the one who reads it.
TEST_F(SampleFirstPersonInterface, ThePortraitClickTellsTheTravellersOwnState)
{
    VisualLevel* rLevel = DrawnHalls();
    ASSERT_NE(rLevel, nullptr);
    ASSERT_NE(Player(), nullptr);
    Frames(rLevel, 3);
    const TwoDimensionReal& rPortrait = rLevel->GetPortraitRect();
    ASSERT_LT(rPortrait.mLft, rPortrait.mRgt);
    mControls.SetMouseCoordsByCanvas(static_cast<int>((rPortrait.mLft + rPortrait.mRgt) * 0.5f),
                                     static_cast<int>((rPortrait.mTop + rPortrait.mBot) * 0.5f), 0);
    PressAndTick(rLevel, -2, 1);
    ASSERT_TRUE(rLevel->IsStoryModeActive()) << "the click examined nothing";
    std::vector<std::string> tCard;
    for (BirchLinkedListEntry* rEntry = rLevel->GetStoryLines()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const ConsoleString* rLine = static_cast<ConsoleString*>(rEntry->rData);
        if (rLine->mText) tCard.push_back(rLine->mText);
    }
    std::string tRead;
    for (const std::string& rLine : tCard) tRead += rLine + " | ";
    const auto Has = [&tCard](const std::string& pLine) { return std::find(tCard.begin(), tCard.end(), pLine) != tCard.end(); };
    EXPECT_TRUE(Has("You, come to walk the three halls.")) << tRead;
    EXPECT_TRUE(Has("Traveller has 20/20 health left.")) << tRead;
    EXPECT_TRUE(Has("Traveller has 6/6 willpower left.")) << tRead;
    for (const std::string& rLine : tCard) EXPECT_NE(rLine.rfind("Player ", 0), 0u) << rLine;
}

} // namespace

// The eye stands at the eye height over the floor of the hall the traveller is in after
// every step, up onto the raised hall's floor and down off it again, both ways along
// the row: the camera is read once the walk has come to rest.
TEST_F(SampleFirstPersonInterface, TheEyeStandsOverTheFloorOfEachHallEntered)
{
    ktest::StderrCapture tQuiet;
    VisualLevel* rLevel = BuildHalls();
    ASSERT_NE(rLevel, nullptr);
    ASSERT_NE(rLevel->GetWorld(), nullptr);
    BirchCamera3D* rCamera = CameraManager::FetchActiveCamera3D();
    ASSERT_NE(rCamera, nullptr);
    Actor::xAreControlsEnabled = true;

    const struct
    {
        bool mTurnFirst;   // about turn before the step
        const char* mHall; // the hall the step ends in
    } cxSteps[] = {
        { false, "Raised Hall" },
        { false, "Sky Court" },
        { true, "Raised Hall" },
        { false, "West Hall" },
    };
    for (const auto& rStep : cxSteps) {
        SCOPED_TRACE(rStep.mHall);
        if (rStep.mTurnFirst) HoldAndTick(rLevel, SDL_SCANCODE_LEFT, 60);
        PressAndTick(rLevel, SDL_SCANCODE_UP, -2);
        WalkUntilStill(rLevel);
        for (int i = 0; i < 10; i++) Tick(rLevel);
        ASSERT_STREQ(Player()->GetRoom()->GetName(), rStep.mHall);
        const ZoneNode* rNode = rLevel->GetNodeByID(static_cast<VisualRoom*>(Player()->GetRoom())->GetAssociatedNodeID());
        ASSERT_NE(rNode, nullptr);
        const float tFloor = rLevel->GetWorld()->GetHeightAtPoint(rNode->GetX(), -rNode->GetY(), 1000.0f);
        float tX = 0.0f, tY = 0.0f, tZ = 0.0f;
        rCamera->Get3DPosition(tX, tY, tZ);
        EXPECT_NEAR(-tZ, tFloor + VisualLevel::cxEyeHeight, 0.5f) << "the floor stands at " << tFloor;
    }
}

// While the halls wait for a key, the red prompt under the log stands as far below the
// newest line as every line stands below the one above it: no two lines' letters touch.
TEST_F(SampleFirstPersonInterface, TheKeyPromptStandsALineBelowTheNewestLogLine)
{
    ktest::StderrCapture tQuiet;
    VisualLevel* rLevel = DrawnHalls();
    ASSERT_NE(rLevel, nullptr);
    Actor::xAreControlsEnabled = true;
    // Lines with descenders (the "p" and "y" of "step" and "backwards;") as the newest.
    PressAndTick(rLevel, SDL_SCANCODE_DOWN, -2);
    ASSERT_TRUE(mLua->LoadLuaString("ML_SetWaitForKeypress()") && mLua->ExecuteLoadedFile());
    ASSERT_TRUE(rLevel->IsWaitingOnKeypress());

    // Runs of rows holding letters, white or red, down the log's text column.
    ktest::PieceReader tPane([rLevel]() { rLevel->RenderConsolePane(); });
    const int tLft = static_cast<int>(rLevel->GetConsoleX()) + 6;
    const int tTop = static_cast<int>(rLevel->GetConsoleY()) + 6;
    const int tBot = static_cast<int>(rLevel->GetConsoleY() + rLevel->GetConsoleH()) - 4;
    std::vector<std::pair<int, int>> tRuns;
    for (int y = tTop; y < tBot; y++) {
        bool tInk = false;
        for (int x = tLft; x < tLft + 300 && !tInk; x++) tInk = tPane.At(x, y).r > 150;
        if (!tInk) continue;
        if (!tRuns.empty() && tRuns.back().second >= y - 1) tRuns.back().second = y;
        else tRuns.push_back({ y, y });
    }
    ASSERT_GE(tRuns.size(), 3u) << "the prompt and two log lines";
    // The prompt is the lowest run, and no run is taller than one line of letters.
    const int tLineH = static_cast<int>(rLevel->GetConsoleFont()->GetTextHeight());
    for (const auto& rRun : tRuns) EXPECT_LE(rRun.second - rRun.first + 1, tLineH + 2) << "rows " << rRun.first << ".." << rRun.second;
    const auto& rPrompt = tRuns.back();
    const auto& rNewest = tRuns[tRuns.size() - 2];
    EXPECT_GE(rPrompt.first - rNewest.second, 3) << "the newest line touches the prompt";
    const int tLineStep = rNewest.first - tRuns[tRuns.size() - 3].first;
    EXPECT_NEAR(rPrompt.first - rNewest.first, tLineStep, 2) << "the prompt stands closer than a line";
}

// The west hall's box, as a player meets it: its own menu's Examine tells what it is,
// not a stand-in text.
TEST_F(SampleFirstPersonInterface, TheBoxTellsWhatItIsWhenExamined)
{
    VisualLevel* rLevel = DrawnHalls();
    ASSERT_NE(rLevel, nullptr);
    Actor::xAreControlsEnabled = true;
    Settle(rLevel);
    int tBox = -1;
    for (int i = 0; i < VisualLevel::cxDisplaySlots && tBox < 0; i++)
        if (rLevel->GetDisplaySlot(i).rContainer) tBox = i;
    ASSERT_GE(tBox, 0) << "the box stands in the view";
    rLevel->ShowContextMenuAround(tBox);
    std::string tOffered;
    ContextOption* rExamine = OptionOf(rLevel, "Examine", tOffered);
    ASSERT_NE(rExamine, nullptr) << tOffered;
    const size_t tBefore = LogLines().size();
    ContextMenu::ExecuteContextOption(rExamine);
    rLevel->HideContextMenu();
    const std::vector<std::string> tLines = LogLines();
    ASSERT_GT(tLines.size(), tBefore);
    const std::string& rSaid = tLines[tBefore];
    EXPECT_NE(rSaid.find("box"), std::string::npos) << rSaid;
    EXPECT_EQ(rSaid.find("Undescribed"), std::string::npos) << rSaid;
}

// The west hall's box, which its description calls black lacquered wood, is drawn so:
// the picture the halls show for it holds a dark body and no brown or golden wood.
TEST_F(SampleFirstPersonInterface, TheBlackBoxIsDrawnAsBlackLacquer)
{
    VisualLevel* rLevel = DrawnHalls();
    ASSERT_NE(rLevel, nullptr);
    Settle(rLevel);
    int tBox = -1;
    for (int i = 0; i < VisualLevel::cxDisplaySlots && tBox < 0; i++)
        if (rLevel->GetDisplaySlot(i).rContainer) tBox = i;
    ASSERT_GE(tBox, 0) << "the box stands in the view";
    BirchBitmap* rPicture = DataLibrary::Fetch()->GetBitmap("Root/Images/GUI/3DUI/TreasureChest");
    ASSERT_NE(rPicture, nullptr);
    // Over a white backdrop what is no picture stays white; the box lies on its stand
    // in the picture's upper part.
    ktest::PieceReader tView([rPicture]() {
        Backdrop(1.0f, 1.0f, 1.0f);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        rPicture->Draw(0.0f, 0.0f);
    });
    int tDark = 0, tWood = 0;
    for (int y = 0; y < 250; y++)
        for (int x = 0; x < 250; x++) {
            const ktest::RGB tAt = tView.At(x, y);
            if (tAt.r + tAt.g + tAt.b < 150) tDark++;
            if (tAt.r > 40 && tAt.r * 10 > tAt.b * 16 + 80) tWood++;
        }
    EXPECT_GT(tDark, 4000) << "the box has no dark body";
    EXPECT_LT(tWood, 100) << "the box is drawn as brown or golden wood";
}

// Each entry of the log stands as far from the next as any other: the box opened and
// the herb it held examined through their menus read as two entries, not as one entry
// of two lines.
TEST_F(SampleFirstPersonInterface, TheOpenedBoxAndItsHerbReadAsSeparateEntries)
{
    VisualLevel* rLevel = DrawnHalls();
    ASSERT_NE(rLevel, nullptr);
    Actor::xAreControlsEnabled = true;
    Actor::xPrintPaddingLines = true;
    Settle(rLevel);
    const auto Choose = [&](int pSlot, const char* pOption) {
        rLevel->ShowContextMenuAround(pSlot);
        std::string tOffered;
        ContextOption* rOption = OptionOf(rLevel, pOption, tOffered);
        if (rOption) ContextMenu::ExecuteContextOption(rOption);
        rLevel->HideContextMenu();
        return rOption != nullptr;
    };
    int tBox = -1;
    for (int i = 0; i < VisualLevel::cxDisplaySlots && tBox < 0; i++)
        if (rLevel->GetDisplaySlot(i).rContainer) tBox = i;
    ASSERT_GE(tBox, 0) << "the box stands in the view";
    ASSERT_TRUE(Choose(tBox, "Examine"));
    ASSERT_TRUE(Choose(tBox, "Open"));
    Settle(rLevel);
    const int tHerb = SlotOf(rLevel, "Herb");
    ASSERT_GE(tHerb, 0);
    ASSERT_TRUE(Choose(tHerb, "Examine"));
    ASSERT_TRUE(Written("A bitter green herb."));

    // The newest three entries, one line each: the box's description, its opening and
    // the herb's line. Their tops step up the log evenly.
    ktest::PieceReader tPane([rLevel]() { rLevel->RenderConsolePane(); });
    const int tLft = static_cast<int>(rLevel->GetConsoleX()) + 6;
    const int tTop = static_cast<int>(rLevel->GetConsoleY()) + 6;
    const int tBot = static_cast<int>(rLevel->GetConsoleY() + rLevel->GetConsoleH()) - 4;
    const auto tRuns = InkRuns(tPane, tLft, tLft + 400, tTop, tBot);
    ASSERT_GE(tRuns.size(), 3u);
    const int tHerbTop = tRuns[tRuns.size() - 1].first;
    const int tOpenTop = tRuns[tRuns.size() - 2].first;
    const int tBoxTop = tRuns[tRuns.size() - 3].first;
    EXPECT_NEAR(tHerbTop - tOpenTop, tOpenTop - tBoxTop, 2) << "tops at " << tBoxTop << ", " << tOpenTop << ", " << tHerbTop;
}

// Once something is carried, the inventory card names under its rows what a click and a
// right click do to it: a line for each, as tall as the card's other small text, in a
// warm colour that stands apart from the white rows and the dark card, clear of the
// last row and wholly inside the card's frame, descenders included.
TEST_F(SampleFirstPersonInterface, TheCarriedThingsSayThatARightClickDropsThem)
{
    VisualLevel* rLevel = DrawnHalls();
    ASSERT_NE(rLevel, nullptr);
    Actor::xAreControlsEnabled = true;
    Settle(rLevel);
    const int tSlot = SlotOf(rLevel, "Herb");
    ASSERT_GE(tSlot, 0) << "the herbs lie in the west hall";
    rLevel->ShowContextMenuAround(tSlot);
    std::string tOffered;
    ContextOption* rTake = OptionOf(rLevel, "Take", tOffered);
    ASSERT_NE(rTake, nullptr) << tOffered;
    ContextMenu::ExecuteContextOption(rTake);
    rLevel->HideContextMenu();
    // Over a white backdrop the card's fill is a dark grey and the frame's inner line black.
    ktest::PieceReader tCard([rLevel]() {
        Backdrop(1.0f, 1.0f, 1.0f);
        rLevel->RenderCharacterPane();
    });
    tCard.At(1300, 100);
    ASSERT_EQ(rLevel->GetStackedInventory()->GetListSize(), 1) << "the herbs are carried";

    const TwoDimensionReal& rInventory = rLevel->GetInventoryRect();
    const int tLft = static_cast<int>(rInventory.mLft), tRgt = static_cast<int>(rInventory.mRgt);
    const int tHerbTop = static_cast<int>(std::floor(rInventory.mTop)) + 44;
    // The frame's inner line under the rows: the first black row down the card's inside,
    // just left of where the rows' text begins.
    int tFrame = -1;
    for (int y = tHerbTop + 20; y < tHerbTop + 140 && tFrame < 0; y++) {
        const ktest::RGB tAt = tCard.At(tLft + 1, y);
        if (tAt.r + tAt.g + tAt.b < 20) tFrame = y;
    }
    ASSERT_GT(tFrame, 0) << "no frame under the rows";

    // Runs of rows holding the hint's warm ink, from under the herbs' row to well past the frame.
    std::vector<std::pair<int, int>> tRuns;
    int tBrightest = 0;
    for (int y = tHerbTop; y < tFrame + 12; y++) {
        bool tInk = false;
        for (int x = tLft - 8; x < tRgt + 8; x++) {
            const ktest::RGB tAt = tCard.At(x, y);
            if (tAt.r < 120 || tAt.r - tAt.b < 60) continue;
            tInk = true;
            tBrightest = std::max(tBrightest, static_cast<int>(tAt.r));
        }
        if (!tInk) continue;
        if (!tRuns.empty() && tRuns.back().second == y - 1) tRuns.back().second = y;
        else tRuns.push_back({ y, y });
    }
    ASSERT_EQ(tRuns.size(), 2u) << "a line for the click and one for the right click";
    const auto tWhite = InkRuns(tCard, tLft + 20, tRgt - 2, tHerbTop - 2, tHerbTop + 20);
    ASSERT_FALSE(tWhite.empty()) << "the herbs' row";
    EXPECT_GE(tRuns[0].first - tWhite.front().second, 3) << "the hint touches the herbs' row";
    for (const auto& rRun : tRuns) EXPECT_GE(rRun.second - rRun.first + 1, 11) << "a hint line is too small to read";
    EXPECT_GE(tBrightest, 220) << "the hint is too dim against the card";
    EXPECT_LE(tRuns.back().second, tFrame - 2) << "the hint runs onto the card's frame";
}

// The statistics card's letters stand clear of the card's left edge and its frame: the
// wide W, which starts furthest left, as well as the H and the S.
TEST_F(SampleFirstPersonInterface, TheStatisticsLettersStandClearOfTheCardsEdge)
{
    VisualLevel* rLevel = DrawnHalls();
    ASSERT_NE(rLevel, nullptr);
    ktest::PieceReader tPane([rLevel]() { rLevel->RenderCharacterPane(); });
    // The card's left edge is at canvas x 1192; its rows run 24 high from y 76 + 5.
    std::vector<int> tLeftmost;
    for (int tRow = 0; tRow < 3; tRow++) {
        int tLeft = -1;
        for (int x = 1192; x < 1222 && tLeft < 0; x++)
            for (int y = 81 + 24 * tRow; y < 81 + 24 * tRow + 17 && tLeft < 0; y++) {
                const ktest::RGB tAt = tPane.At(x, y);
                if (x >= 1198 && tAt.r > 170 && tAt.g > 170 && tAt.b > 170) tLeft = x;
            }
        ASSERT_GE(tLeft, 0) << "no letter in row " << tRow;
        tLeftmost.push_back(tLeft);
    }
    const char* const cxLetters[] = { "H", "W", "S" };
    for (int tRow = 0; tRow < 3; tRow++)
        EXPECT_GE(tLeftmost[tRow], 1192 + 10) << "the " << cxLetters[tRow] << " runs into the card's frame";
}

// Each statistics row's letter stands as far from its value as the others: the wide W
// does not crowd its number where the H and the S leave a clear gap.
TEST_F(SampleFirstPersonInterface, EachStatisticsLetterStandsClearOfItsValue)
{
    VisualLevel* rLevel = DrawnHalls();
    ASSERT_NE(rLevel, nullptr);
    ktest::PieceReader tPane([rLevel]() { rLevel->RenderCharacterPane(); });
    // The card's rows run 24 high from canvas y 76 + 5; across a row, the columns with
    // white ink form the letter's run, then the value's.
    std::vector<int> tGaps;
    for (int tRow = 0; tRow < 3; tRow++) {
        std::vector<std::pair<int, int>> tRuns;
        for (int x = 1198; x < 1270; x++) {
            bool tInk = false;
            for (int y = 81 + 24 * tRow; y < 81 + 24 * tRow + 17 && !tInk; y++) {
                const ktest::RGB tAt = tPane.At(x, y);
                tInk = tAt.r > 170 && tAt.g > 170 && tAt.b > 170;
            }
            if (!tInk) continue;
            if (!tRuns.empty() && tRuns.back().second == x - 1) tRuns.back().second = x;
            else tRuns.push_back({ x, x });
        }
        ASSERT_GE(tRuns.size(), 2u) << "no letter and value in row " << tRow;
        tGaps.push_back(tRuns[1].first - tRuns[0].second - 1);
    }
    EXPECT_GE(tGaps[0], 4) << "the H touches its value";
    EXPECT_NEAR(tGaps[1], tGaps[0], 1) << "the W stands closer to its value than the H";
    EXPECT_NEAR(tGaps[1], tGaps[2], 1) << "the W stands closer to its value than the S";
}

// The story card hides what lies behind its text: the hermit's portrait, which reaches
// below the card's top, does not show through between the lines.
TEST_F(SampleFirstPersonInterface, TheStoryCardCoversThePortraitBehindIt)
{
    VisualLevel* rLevel = DrawnHalls();
    ASSERT_NE(rLevel, nullptr);
    Settle(rLevel);
    const int tSlot = SlotOf(rLevel, "Hermit");
    ASSERT_GE(tSlot, 0);
    ContextMenu::ExamineTargetActor(rLevel->GetDisplaySlot(tSlot).rActor);
    ASSERT_TRUE(rLevel->IsStoryModeActive());
    ktest::PieceReader tStory([rLevel]() {
        Backdrop(1.0f, 1.0f, 1.0f);
        rLevel->RenderStoryMode();
    });
    // The card's inside, between its frame and away from the letters: under the portrait
    // (the middle columns) and beside it (the right end) it is the same dark.
    const auto tMean = [&](int pLft, int pRgt) {
        long tSum[3] = { 0, 0, 0 };
        long tCount = 0;
        for (int y = 632; y < 690; y++)
            for (int x = pLft; x < pRgt; x++) {
                const ktest::RGB tAt = tStory.At(x, y);
                if (tAt.r + tAt.g + tAt.b > 200) continue;
                tSum[0] += tAt.r;
                tSum[1] += tAt.g;
                tSum[2] += tAt.b;
                tCount++;
            }
        std::vector<int> tMeans;
        for (long v : tSum) tMeans.push_back(tCount > 0 ? static_cast<int>(v / tCount) : -1);
        return tMeans;
    };
    const std::vector<int> tUnder = tMean(600, 760);
    const std::vector<int> tBeside = tMean(1150, 1300);
    for (int c = 0; c < 3; c++) {
        ASSERT_GE(tUnder[c], 0);
        EXPECT_NEAR(tUnder[c], tBeside[c], 3) << "channel " << c << ": the portrait shows through the card";
    }
}

namespace {

// The hermit's statistics under his name, "H:10 W:10", read column by column: every
// letter, colon and digit stands apart from the next, the colon after the "H" as well as
// the one after the "W".
TEST_F(SampleFirstPersonInterface, TheLabelsStatisticsKeepEveryGlyphApart)
{
    VisualLevel* rLevel = nullptr;
    int tCentre = -1;
    ASSERT_NO_FATAL_FAILURE(AtTheHermit(rLevel, tCentre));
    ktest::PieceReader tLabel([rLevel]() {
        Backdrop(0.1f, 0.7f, 0.1f);
        rLevel->RenderEntitiesPane();
    });
    const std::vector<std::pair<int, int>> tRows = InkRuns(tLabel, tCentre - 100, tCentre + 100, 40, 240);
    ASSERT_GE(tRows.size(), 2u) << "the name and the statistics";
    const std::pair<int, int> tStats = tRows[1];
    std::vector<std::pair<int, int>> tGlyphs;
    for (int x = tCentre - 100; x < tCentre + 100; x++) {
        bool tInk = false;
        for (int y = tStats.first; y <= tStats.second && !tInk; y++) {
            const ktest::RGB tAt = tLabel.At(x, y);
            // A faint column counts: letters joined by a grey one read as one.
            tInk = tAt.r + tAt.g + tAt.b > 3 * 120;
        }
        if (!tInk) continue;
        if (!tGlyphs.empty() && tGlyphs.back().second == x - 1) tGlyphs.back().second = x;
        else tGlyphs.push_back({ x, x });
    }
    std::string tSeen;
    for (const auto& rGlyph : tGlyphs) tSeen += " " + std::to_string(rGlyph.first) + "-" + std::to_string(rGlyph.second);
    // H, colon, 1, 0, then W, colon, 1, 0.
    EXPECT_EQ(tGlyphs.size(), 8u) << "ink columns of \"H:10 W:10\":" << tSeen;
}

} // namespace
