// The sample data's room graph as the main menu's button builds it: a dozen rooms on
// two floors with items, a chest, a fog that passes with the turns, system lines and a
// key wait, its console logging each step, and the console pane drawn on screen.
#include "roomgraph/SampleRoomGraphFixture.h"
#include "core/base/BirchLinkedList.h"
#include "menus/MenuFixtures.h"
#include "present/input/ControlManager.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/containers/WorldContainer.h"
#include "roomgraph/items/InventoryPrototypes.h"
#include "roomgraph/level/ConsoleString.h"
#include "roomgraph/level/MirefellLevel.h"
#include "roomgraph/rooms/MirefellRoom.h"
#include "support/SampleDataFixture.h"
#include "support/StderrCapture.h"
#include "support/ValueGuard.h"
#include "world/entities/EntityManager.h"
#include "world/entities/RootEntity.h"
#include "world/maps/MapManager.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The manor with the level's plain drawing: no gliding markers, no damage pop-ups,
// no floor plans.
class SampleRoomGraph : public ktest::SampleRoomGraphTest
{
protected:
    std::vector<std::string> Console() const
    {
        std::vector<std::string> tLines;
        MirefellLevel* rLevel = MirefellLevel::Fetch();
        for (int i = 0; rLevel && i < rLevel->GetConsoleLineCount(); i++) tLines.push_back(rLevel->GetConsoleLine(i));
        return tLines;
    }

    ktest::ValueGuard<bool> mIcons{MirefellLevel::xActorIconsMove, false};
    ktest::ValueGuard<bool> mDamage{MirefellLevel::xAnimateDamage, false};
    ktest::ValueGuard<bool> mUnderlays{MirefellLevel::xShow2DUnderlays, false};
};

TEST_F(SampleRoomGraph, TheButtonsScriptBuildsTheManorAndItsConsoleLogsIt)
{
    ktest::StderrCapture tCapture;
    BuildManor();
    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("Failed"), std::string::npos) << tPrinted;
    EXPECT_EQ(tPrinted.find("Error"), std::string::npos) << tPrinted;

    MirefellLevel* rLevel = MirefellLevel::Fetch();
    ASSERT_NE(rLevel, nullptr);
    ASSERT_TRUE(rLevel->AreAssetsReady());
    EXPECT_EQ(rLevel->GetRoomCount(), 12);
    int tUpstairs = 0;
    for (int i = 0; i < rLevel->GetRoomCount(); i++) tUpstairs += rLevel->GetRoomBySlot(i)->GetWorldZ();
    EXPECT_EQ(tUpstairs, 3);
    EXPECT_EQ(rLevel->GetRoom("Kitchen")->GetItemsTotal(), 2);
    EXPECT_EQ(rLevel->GetRoom("Bedchamber")->GetContainersTotal(), 1);
    EXPECT_STREQ(rLevel->GetSystemLine(1), "Rooms: 12");
    EXPECT_TRUE(rLevel->IsWaitingOnKeypress());
    EXPECT_EQ(Console(), (std::vector<std::string>{
                             "A fog rolls in over the garden.",
                             "Somewhere below, something scratches at the cellar door.",
                             "You stand before the manor. Twelve rooms lie ahead, nine below and three above.",
                             "The kitchen, the south-west (lower left) room, holds 2 items;",
                             "the garden is the south-east (lower right) room,",
                             "entered from the Cellar Stair (west of it) or the Library (north of it).",
                             "Upstairs, the bedchamber has 1 chest and the study 1.",
                             "Walk by the arrow pad or the arrow keys; Page Up and Down climb the stairs.",
                             "The pad's middle button (or Enter) waits a turn where you stand; the turn",
                             "after it acts on the room: fights a foe here, else takes an item or opens a chest." }));
    // Both chests are named and described; the clock counts turns from the first key on.
    for (const char* rRoom : { "Bedchamber", "Study" }) {
        WorldContainer* rChest = static_cast<WorldContainer*>(rLevel->GetRoom(rRoom)->GetContainerList()->GetElementBySlot(0));
        ASSERT_NE(rChest, nullptr) << rRoom;
        EXPECT_STRNE(rChest->GetName(), "Black Box") << rRoom;
        EXPECT_STRNE(rChest->GetDescription(), "Undescribed Container") << rRoom;
    }
    // So is every thing the traveller can pick up.
    for (const char* rName : { "Herb", "Short Sword", "Leather Vest", "Silver Key" }) {
        const InventoryItem* rItem = InventoryPrototypes::FetchPrototype(rName);
        ASSERT_NE(rItem, nullptr) << rName;
        EXPECT_STRNE(rItem->GetDescription(), "This item has no description.") << rName;
    }

    // One key ends the opening text and starts the clock; the fog passes with the turns.
    PressAndTick(rLevel);
    EXPECT_FALSE(rLevel->IsWaitingOnKeypress());
    EXPECT_EQ(Console().size(), 11u);
    EXPECT_EQ(Console().back(), "The box at the top right of this log lists your spells; click one to cast it.");
    EXPECT_STREQ(rLevel->GetSystemLine(0), "Day 1, turn 1");
}

// The map names no room, so the opening text places the kitchen and the garden it
// speaks of, each by the corner of the ground floor it stands in, and both rooms that
// lead into the garden, each where the text says and joined to the garden.
TEST_F(SampleRoomGraph, TheOpeningTextPlacesTheGardenAndBothWaysIn)
{
    ktest::StderrCapture tQuiet;
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    std::string tText;
    for (const std::string& rLine : Console()) tText += rLine + " ";

    // The corner each named room stands in: +1 east or south, -1 west or north.
    const struct
    {
        const char* mName;
        const char* mSaid;
        int mEast, mSouth;
    } cxCorners[] = { { "Garden", "the garden is the south-east (lower right) room", 1, 1 },
                      { "Kitchen", "The kitchen, the south-west (lower left) room,", -1, 1 } };
    for (const auto& rCorner : cxCorners) {
        SCOPED_TRACE(rCorner.mName);
        EXPECT_NE(tText.find(rCorner.mSaid), std::string::npos) << tText;
        const MirefellRoom* rPlaced = rLevel->GetRoom(rCorner.mName);
        ASSERT_NE(rPlaced, nullptr);
        int tNamed = 0;
        for (int i = 0; i < rLevel->GetRoomCount(); i++) {
            const MirefellRoom* rRoom = rLevel->GetRoomBySlot(i);
            tNamed += std::string(rRoom->GetName()).find(rCorner.mName) != std::string::npos ? 1 : 0;
            if (rRoom->GetWorldZ() != rPlaced->GetWorldZ()) continue;
            EXPECT_LE(rRoom->GetWorldX() * rCorner.mEast, rPlaced->GetWorldX() * rCorner.mEast) << rRoom->GetName() << " lies further out";
            EXPECT_LE(rRoom->GetWorldY() * rCorner.mSouth, rPlaced->GetWorldY() * rCorner.mSouth) << rRoom->GetName() << " lies further out";
        }
        EXPECT_EQ(tNamed, 1);
    }

    const MirefellRoom* rGarden = rLevel->GetRoom("Garden");
    ASSERT_NE(rGarden, nullptr);
    const struct
    {
        const char* mName;
        const char* mSide;
        int mDX, mDY;
        const char* mTowardGarden;
    } cxWaysIn[] = { { "Cellar Stair", "west", -1, 0, "East" }, { "Library", "north", 0, -1, "South" } };
    for (const auto& rWay : cxWaysIn) {
        SCOPED_TRACE(rWay.mName);
        EXPECT_NE(tText.find(std::string(rWay.mName) + " (" + rWay.mSide + " of it)"), std::string::npos) << tText;
        const MirefellRoom* rRoom = rLevel->GetRoom(rWay.mName);
        ASSERT_NE(rRoom, nullptr);
        EXPECT_EQ(rRoom->GetWorldX(), rGarden->GetWorldX() + rWay.mDX);
        EXPECT_EQ(rRoom->GetWorldY(), rGarden->GetWorldY() + rWay.mDY);
        EXPECT_EQ(rRoom->GetConnection(rWay.mTowardGarden), rGarden);
    }
}

TEST_F(SampleRoomGraph, TheConsolePaneDrawsItsFrameLinesAndKeyPrompt)
{
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    const float tHeight = static_cast<float>(rLevel->GetConsoleFont()->GetTextHeight());
    const float tStep = (tHeight + 2.0f) * -1.3f;
    const float cxShiftY = -(368.0f + 400.0f - 256.0f);

    {
        ktest::CanvasScope tCanvas;
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glTranslatef(0.0f, cxShiftY, 0.0f);
        rLevel->RenderConsolePane();
        const ktest::Readback tPixels;
        // The frame: grey border 3 wide at the left and bottom, black at alpha 192 inside over white.
        EXPECT_NEAR(tPixels.At(1, 200).r, 192, 2);
        EXPECT_NEAR(tPixels.At(100, 254).r, 192, 2);
        EXPECT_NEAR(tPixels.At(250, 4).r, 63, 3);
        // The key prompt in red sits on the first baseline, above the bottom frame.
        const int tPromptTop = static_cast<int>(256.0f - 3.0f + tStep);
        bool tRed = false;
        for (int y = tPromptTop; y < tPromptTop + static_cast<int>(tHeight); y++)
            for (int x = 3; x < 200; x++)
                if (tPixels.At(x, y).r > 150 && tPixels.At(x, y).g < 60) tRed = true;
        EXPECT_TRUE(tRed);
        // The newest line is grey, one step above the prompt; nothing is drawn below the prompt.
        const int tLineTop = static_cast<int>(256.0f - 3.0f + 2.0f * tStep);
        bool tGrey = false;
        for (int y = tLineTop; y < tLineTop + static_cast<int>(tHeight); y++)
            for (int x = 3; x < 400; x++)
                if (tPixels.At(x, y).r > 120 && tPixels.At(x, y).g > 120 && tPixels.At(x, y).r < 230) tGrey = true;
        EXPECT_TRUE(tGrey);
    }

    // Without the wait the newest line moves down to the first baseline; a padding
    // line as the newest adds no gap.
    PressAndTick(rLevel);
    ASSERT_TRUE(mLua->LoadLuaString("ML_WriteToConsole(\"The fog has lifted. The manor is quiet.\", 20, 0.2, 0.8, 0.2, 1.0)"));
    mLua->ExecuteLoadedFile();
    rLevel->AppendToConsole(" ");
    {
        ktest::CanvasScope tCanvas;
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glTranslatef(0.0f, cxShiftY, 0.0f);
        rLevel->RenderConsolePane();
        const ktest::Readback tPixels;
        const int tFirstTop = static_cast<int>(256.0f - 3.0f + tStep);
        bool tGreen = false;
        for (int y = tFirstTop; y < tFirstTop + 20; y++)
            for (int x = 3; x < 400; x++)
                if (tPixels.At(x, y).g > 120 && tPixels.At(x, y).r < 100) tGreen = true;
        EXPECT_TRUE(tGreen) << "the green closing line stands on the first baseline";
    }
}

// The sample's people through their own scripts: the traveller walks by key, takes the
// sword with Enter, fights the rat that hunts it, and opens the study's trapped chest.
TEST_F(SampleRoomGraph, TheTravellerMovesFightsTakesAndOpensTheChestThroughTheScripts)
{
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    for (int i = 0; i < 4; i++) PressAndTick(rLevel);
    ASSERT_FALSE(rLevel->IsWaitingOnKeypress());
    srand(11);

    const auto tCommand = [&](int pInstruction) {
        for (int i = 0; i < 40 && !Actor::xAreControlsEnabled; i++) mEntities->UpdateTurns();
        ASSERT_TRUE(Actor::xAreControlsEnabled);
        Actor::xInstruction = pInstruction;
        mEntities->UpdateTurns();
    };
    const auto tWritten = [&](const std::string& pLine) {
        const std::vector<std::string> tLines = Console();
        return std::find(tLines.begin(), tLines.end(), pLine) != tLines.end();
    };
    const auto tStartsWith = [&](const std::string& pStart) {
        for (const std::string& rLine : Console())
            if (rLine.compare(0, pStart.size(), pStart) == 0) return true;
        return false;
    };

    tCommand(2);
    tCommand(3);
    EXPECT_TRUE(tWritten("Entered Great Hall."));
    // The rat meets the traveller in the hall; Enter fights it, then takes the sword.
    for (int i = 0; i < 40 && !tWritten("Defeated, Cellar Rat vanishes with a *poof*."); i++) tCommand(0);
    EXPECT_TRUE(tStartsWith("Cellar Rat bites at you! ("));
    EXPECT_TRUE(tStartsWith("You attack Cellar Rat! (3 + 0 + "));
    EXPECT_TRUE(tWritten("Defeated, Cellar Rat vanishes with a *poof*."));
    for (int i = 0; i < 4 && !tWritten("You equip the Short Sword."); i++) tCommand(0);
    EXPECT_TRUE(tWritten("You equip the Short Sword.")) << ::testing::PrintToString(Console());

    tCommand(2);
    tCommand(5);
    EXPECT_TRUE(tWritten("Entered Study."));
    tCommand(0);
    tCommand(0);
    EXPECT_TRUE(tWritten("You open the Iron-bound Chest, revealing a Silver Key."));
    EXPECT_TRUE(tStartsWith("A needle springs from the lock"));
    for (int i = 0; i < 6 && !tWritten("You take the Silver Key."); i++) tCommand(0);
    EXPECT_TRUE(tWritten("You take the Silver Key."));
    EXPECT_STREQ(rLevel->GetRoom("Study")->GetName(), "Study");
    EXPECT_EQ(rLevel->GetRoom("Study")->GetContainersTotal(), 0);

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("Failed"), std::string::npos) << tPrinted;
    EXPECT_EQ(tPrinted.find("Error"), std::string::npos) << tPrinted;
}

} // namespace
