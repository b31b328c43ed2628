// The sample manor's screen played through its scripts: the floor plan under the
// map, the fog around the traveller, the navigation pad moving the traveller, damage
// pop-ups holding the turns, the context menu taking the sword, and the whole screen
// drawn.
#include "roomgraph/SampleRoomGraphFixture.h"
#include "core/base/BirchLinkedList.h"
#include "menus/MenuFixtures.h"
#include "menus/context/ContextMenu.h"
#include "menus/context/ContextOption.h"
#include "present/input/ControlManager.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/containers/WorldContainer.h"
#include "roomgraph/items/InventoryItem.h"
#include "roomgraph/items/InventoryPrototypes.h"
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
#include <cstring>
#include <string>
#include <vector>

namespace {

using SampleRoomScreen = ktest::SampleRoomGraphTest;

TEST_F(SampleRoomScreen, ThePadTheContextMenuAndThePopUpsPlayTheManor)
{
    ktest::StderrCapture tCapture;
    MirefellLevel* rLevel = BuildManor();
    ASSERT_NE(rLevel, nullptr);
    ASSERT_TRUE(rLevel->AreAssetsReady());
    ASSERT_EQ(rLevel->GetUnderlayCount(), 1);
    EXPECT_NE(rLevel->GetUnderlayImage(0), nullptr);
    // The traveller stands in the gatehouse at (0, 0): its cell is fully lit.
    EXPECT_FLOAT_EQ(rLevel->GetFogCurrent(24, 24), 1.0f);
    for (int i = 0; i < 4; i++) PressAndTick(rLevel);
    srand(11);

    // South twice on the pad, pressed and released on the same button.
    ASSERT_TRUE(UntilPlayersTurn(rLevel));
    EXPECT_EQ(rLevel->EmulateClick(100, 232, 100, 232), -1) << "the gatehouse has no way north";
    EXPECT_EQ(rLevel->EmulateClick(100, 312, 140, 272), -1) << "pressed south, released east";
    Actor::xInstruction = rLevel->EmulateClick(100, 312, 110, 320);
    EXPECT_EQ(Actor::xInstruction, 3);
    mEntities->UpdateTurns();
    ASSERT_TRUE(UntilPlayersTurn(rLevel));
    Actor::xInstruction = rLevel->EmulateClick(100, 312, 110, 320);
    mEntities->UpdateTurns();
    EXPECT_TRUE(Written("Entered Kitchen."));

    // The kitchen's herbs are its first entry; the context menu takes one.
    ASSERT_TRUE(UntilPlayersTurn(rLevel));
    const int tHerbs = rLevel->GetRoom("Kitchen")->GetItemsTotal();
    rLevel->ShowContextMenuAround(0);
    ASSERT_TRUE(rLevel->IsContextMenuVisible());
    ContextOption* rTake = nullptr;
    for (BirchLinkedListEntry* rEntry = rLevel->GetContextMenu()->GetOptionList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        ContextOption* rOption = static_cast<ContextOption*>(rEntry->rData);
        if (rOption->mText && !strcmp(rOption->mText, "Take")) rTake = rOption;
    }
    ASSERT_NE(rTake, nullptr);
    ContextMenu::ExecuteContextOption(rTake);
    EXPECT_EQ(rLevel->GetRoom("Kitchen")->GetItemsTotal(), tHerbs - 1);
    rLevel->Update();
    EXPECT_EQ(rLevel->GetInventoryLineCount(), 1) << "the character pane lists the herb";

    // The rat hunts the traveller down; Enter fights it, every blow plays its pop-up first.
    for (int i = 0; i < 60 && !Written("Defeated, Cellar Rat vanishes with a *poof*."); i++) {
        ASSERT_TRUE(UntilPlayersTurn(rLevel));
        Actor::xInstruction = 0;
        mEntities->UpdateTurns();
    }
    EXPECT_TRUE(Written("Defeated, Cellar Rat vanishes with a *poof*."));
    EXPECT_GE(mMostPopUps, 1);

    // The whole screen, squeezed onto the test canvas.
    {
        ktest::CanvasScope tCanvas;
        glScalef(256.0f / 1366.0f, 256.0f / 768.0f, 1.0f);
        rLevel->Render();
        const ktest::Readback tPixels;
        EXPECT_GT(tPixels.CountLit(), 256 * 256 / 8);
        // The character pane's frame at its left edge and the portrait's blue coat.
        EXPECT_NEAR(tPixels.At(181, 100).r, 192, 40);
        EXPECT_GT(tPixels.At(220, 200).b, 100);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    const std::string tPrinted = tCapture.Stop();
    EXPECT_EQ(tPrinted.find("Failed"), std::string::npos) << tPrinted;
    EXPECT_EQ(tPrinted.find("Error"), std::string::npos) << tPrinted;
}

} // namespace
