// The sample manor's screen played through its scripts: the floor plan under the
// map, the fog around the traveller, the navigation pad moving the traveller, damage
// pop-ups holding the turns, the context menu taking the sword, and the whole screen
// drawn.
#include "boot/Startup.h"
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

class SampleRoomScreen : public ktest::SampleDataTest
{
protected:
    void SetUp() override
    {
        SampleDataTest::SetUp();
        mMaps = new MapManager();
        rGlobal->gMapManager = mMaps;
        mEntities = new EntityManager();
        rGlobal->gEntityManager = mEntities;
        mControls.SetupControls();
        rGlobal->gControlManager = &mControls;
    }
    void TearDown() override
    {
        rGlobal->gMapManager = nullptr;
        delete mMaps;
        rGlobal->gEntityManager = nullptr;
        delete mEntities;
        delete InventoryPrototypes::xStorageList;
        InventoryPrototypes::xStorageList = nullptr;
        SampleDataTest::TearDown();
    }
    bool Written(const std::string& pLine) const
    {
        MirefellLevel* rLevel = MirefellLevel::Fetch();
        for (int i = 0; rLevel && i < rLevel->GetConsoleLineCount(); i++)
            if (pLine == rLevel->GetConsoleLine(i)) return true;
        return false;
    }
    void PressAndTick(MirefellLevel* pLevel)
    {
        mControls.InformOfPress(4, -2, -2);
        mControls.Update(true, true);
        pLevel->Update();
        mControls.InformOfRelease(4, -2, -2);
        mControls.Update(true, true);
        mControls.Update(true, true);
    }
    // Ticks until the traveller's turn, playing any pop-ups as the level would.
    bool UntilPlayersTurn(MirefellLevel* pLevel)
    {
        for (int i = 0; i < 400 && !Actor::xAreControlsEnabled; i++) {
            if (pLevel->IsBlockingTurnChange()) {
                mMostPopUps = std::max(mMostPopUps, pLevel->GetDamageQueue()->GetListSize());
                pLevel->Update();
            } else {
                mEntities->UpdateTurns();
            }
        }
        pLevel->Update();
        return Actor::xAreControlsEnabled;
    }

    ktest::ValueGuard<MapManager*> mMapsGuard{rGlobal->gMapManager};
    ktest::ValueGuard<EntityManager*> mEntitiesGuard{rGlobal->gEntityManager};
    ktest::ValueGuard<ControlManager*> mControlsGuard{rGlobal->gControlManager};
    ktest::ValueGuard<BirchLinkedList*> mPrototypes{InventoryPrototypes::xStorageList, nullptr};
    ktest::ValueGuard<bool> mFirstPath{MirefellRoom::xFirstPath, true};
    ktest::ValueGuard<bool> mLineBreak{MirefellLevel::xNextLineHasBreak, false};
    ktest::ValueGuard<bool> mSmallFont{MirefellLevel::xUseSmallConsoleFont, true};
    ktest::ValueGuard<float> mZoom{MirefellLevel::xMapZoom};
    ktest::ValueGuard<bool> mIcons{MirefellLevel::xActorIconsMove, true};
    ktest::ValueGuard<bool> mDamage{MirefellLevel::xAnimateDamage, true};
    ktest::ValueGuard<bool> mUnderlays{MirefellLevel::xShow2DUnderlays, true};
    ktest::ValueGuard<bool> mFogOff{MirefellLevel::xDisableDynamicFog, false};
    ktest::ValueGuard<bool> mControlsOn{Actor::xAreControlsEnabled};
    ktest::ValueGuard<bool> mPadding{Actor::xPrintPaddingLines, false};
    ktest::ValueGuard<bool> mDestruct{RootEntity::xDestructPending, false};
    ktest::ValueGuard<int> mInstruction{Actor::xInstruction, -1};
    ktest::ValueGuard<bool> mWakeUp{Actor::xWakeUpFlag, false};
    ktest::ValueGuard<int> mOpenSound{WorldContainer::xOpenSoundTimer, -1};
    ktest::ValueGuard<int> mPickupSound{InventoryItem::xSoundTimer, -1};
    ControlManager mControls;
    MapManager* mMaps = nullptr;
    EntityManager* mEntities = nullptr;
    int mMostPopUps = 0;
};

TEST_F(SampleRoomScreen, ThePadTheContextMenuAndThePopUpsPlayTheManor)
{
    ktest::StderrCapture tCapture;
    mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
    ProgramFlexibleResources();
    mLua->ExecuteLuaFile("Data/Scripts/RoomGraph/Build.lua");
    MirefellLevel* rLevel = MirefellLevel::Fetch();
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
