// The context menu: fills for items, containers and actors, the size from its
// texts, the hit test with its borders, running script and function options, and
// its frame, background and highlight drawn and read back.
#include "core/base/BirchLinkedList.h"
#include "menus/MenuFixtures.h"
#include "menus/context/ContextMenu.h"
#include "menus/context/ContextOption.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/items/InventoryItem.h"
#include "roomgraph/containers/WorldContainer.h"
#include "support/StderrCapture.h"
#include "world/entities/EntityManager.h"
#include "menus/MenuTestFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace ktest {
namespace {

int xCalls = 0;
void CountCall(void*)
{
    xCalls++;
}

class ContextMenuTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        mLibrary->RegisterFontAlias("Plain", "Context Menu Main");
    }
    // A menu made before the menu font is known.
    std::unique_ptr<ContextMenu> MenuWithoutFont()
    {
        ValueGuard<DataLibrary*> tNoLibrary{Global::Shared()->gDataLibrary, nullptr};
        return std::make_unique<ContextMenu>();
    }
    static std::vector<std::string> Texts(const ContextMenu& pMenu)
    {
        std::vector<std::string> tTexts;
        BirchLinkedList* rList = pMenu.GetOptionList();
        for (int i = 0; i < rList->GetListSize(); i++) {
            tTexts.push_back(static_cast<ContextOption*>(rList->GetElementBySlot(i))->mText);
        }
        return tTexts;
    }
    ValueGuard<int> mCalls{xCalls, 0};
};

TEST_F(ContextMenuTest, ItemsAndContainersFillByTypeAndRestriction)
{
    struct Case
    {
        int mType;
        bool mUseOffGround;
        bool mRestricted;
        std::vector<std::string> mTexts;
    };
    const Case cxCases[] = {
        { 1, false, false, { "Examine", "Take" } },
        { 2, true, false, { "Examine", "Equip", "Use" } },
        { 3, false, false, { "Examine", "Equip" } },
        { 1, true, true, { "Examine" } },
        // Item types outside 0..3 are refused, so type 0 stands for an unknown one here.
        { 0, true, false, { "Examine", "Use" } },
    };
    ContextMenu tMenu;
    for (const Case& rCase : cxCases) {
        InventoryItem tItem;
        tItem.SetItemType(rCase.mType);
        tItem.SetGroundUseFlag(rCase.mUseOffGround);
        StderrCapture tErr;
        tMenu.PopulateAroundItem(&tItem, rCase.mRestricted);
        EXPECT_EQ(Texts(tMenu), rCase.mTexts) << rCase.mType;
        EXPECT_EQ(tErr.Text().find("Error no type 0 known!") != std::string::npos, rCase.mType == 0);
    }
    WorldContainer tChest;
    tMenu.PopulateAroundContainer(&tChest, false);
    EXPECT_EQ(Texts(tMenu), (std::vector<std::string>{ "Examine", "Open" }));
    tMenu.PopulateAroundContainer(&tChest, true);
    EXPECT_EQ(Texts(tMenu), (std::vector<std::string>{ "Examine" }));
    tMenu.PopulateAroundContainer(nullptr, false);
    EXPECT_FALSE(tMenu.HasContents());
    EXPECT_EQ(tMenu.GetWidth(), 10.0f);
}

TEST_F(ContextMenuTest, ActorsGetThePlayersOptionsOnlyWithAPlayer)
{
    EntityManager tEntities;
    ValueGuard<EntityManager*> tGuard{Global::Shared()->gEntityManager, &tEntities};
    Actor tTarget;
    ContextMenu tMenu;
    tMenu.PopulateAroundActor(&tTarget);
    EXPECT_FALSE(tMenu.HasContents());
    Actor* tPlayer = new Actor();
    tPlayer->SetPlayerControlled(true);
    tEntities.RegisterPointer("Player", tPlayer, RootObject::DeleteThis);
    tMenu.PopulateAroundActor(&tTarget);
    EXPECT_EQ(Texts(tMenu), (std::vector<std::string>{ "Examine" }));
}

TEST_F(ContextMenuTest, SizeFollowsTheWidestTextAndTheRows)
{
    ContextMenu tMenu;
    // The fixture's font: every text 1 pixel wide, lines 15 high.
    EXPECT_FLOAT_EQ(tMenu.GetLineHeight(), 17.0f);
    WorldContainer tChest;
    tMenu.PopulateAroundContainer(&tChest, false);
    EXPECT_FLOAT_EQ(tMenu.GetWidth(), 31.0f);
    EXPECT_FLOAT_EQ(tMenu.GetHeight(), 9.0f + 2 * 17.0f);

    // Without the font the size stays and no row is ever highlighted.
    auto tBare = MenuWithoutFont();
    tBare->PopulateAroundContainer(&tChest, false);
    EXPECT_EQ(tBare->GetWidth(), 10.0f);
    EXPECT_EQ(tBare->GetLineHeight(), 0.0f);
    tBare->Update(5, 5);
    EXPECT_TRUE(tBare->HandledUpdate());
    EXPECT_EQ(tBare->GetHighlightedRow(), -1);
}

TEST_F(ContextMenuTest, HitTestCountsTheFrameAndOnePixelBeyond)
{
    ContextMenu tMenu;
    tMenu.RegisterFunctionCommand("First", CountCall);
    tMenu.RegisterFunctionCommand("Second", CountCall);
    tMenu.CalculateAndResize();
    tMenu.SetPosition(100.0f, 200.0f);
    // Width 31, height 43: rows 0 and 1 from y 203.
    struct Case
    {
        int mX;
        int mY;
        bool mHandled;
        int mRow;
    };
    const Case cxCases[] = {
        { 100, 200, true, 0 },  { 131, 210, true, 0 },  { 132, 210, false, -1 }, { 99, 210, false, -1 },
        { 110, 220, true, 1 },  { 110, 242, true, -1 }, { 110, 243, true, -1 },  { 110, 244, false, -1 },
    };
    for (const Case& rCase : cxCases) {
        tMenu.Update(rCase.mX, rCase.mY);
        EXPECT_EQ(tMenu.HandledUpdate(), rCase.mHandled) << rCase.mX << "," << rCase.mY;
        EXPECT_EQ(tMenu.GetHighlightedRow(), rCase.mRow) << rCase.mX << "," << rCase.mY;
    }

    // A click on the top border runs the first option; one under the last row only closes.
    Dispatch(MouseEvent(true, 1));
    Tick();
    tMenu.Update(110, 200);
    EXPECT_TRUE(tMenu.HasPendingClose());
    EXPECT_EQ(xCalls, 1);
    tMenu.Update(110, 242);
    EXPECT_TRUE(tMenu.HasPendingClose());
    EXPECT_EQ(xCalls, 1);
    Dispatch(MouseEvent(false, 1));
}

TEST_F(ContextMenuTest, ScriptOptionsRunTheirFile)
{
    ContextMenu tMenu;
    tMenu.RegisterLuaCommand("Wave", Script("Wave.lua", "gxWaved = 'yes'").c_str());
    tMenu.RegisterLuaCommand(nullptr, "x");
    tMenu.RegisterFunctionCommand("Nothing", nullptr);
    ASSERT_EQ(tMenu.GetOptionList()->GetListSize(), 1);
    ContextMenu::ExecuteContextOption(static_cast<ContextOption*>(tMenu.GetOptionList()->GetElementBySlot(0)));
    EXPECT_EQ(LuaGlobal("gxWaved"), "yes");
    ContextMenu::ExecuteContextOption(nullptr);
    tMenu.Reset();
    EXPECT_FALSE(tMenu.HasContents());
}

class ContextMenuRender : public FontTest
{
protected:
    ValueGuard<DataLibrary*> mLibraryGuard{Global::Shared()->gDataLibrary, nullptr};
};

TEST_F(ContextMenuRender, FrameBackgroundAndHighlightReachTheScreen)
{
    ContextMenu tMenu;
    tMenu.RegisterFunctionCommand("One", CountCall);
    tMenu.RegisterFunctionCommand("Two", CountCall);
    // No font: the size is set by hand through a fill-free layout.
    tMenu.SetPosition(20.0f, 30.0f);
    tMenu.Update(25, 35);
    CanvasScope tCanvas;
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    tMenu.Render();
    const Readback tPixels;
    // 10 x 10 at (20, 30): a grey frame 3 wide around opaque black, which hides the white.
    EXPECT_NEAR(tPixels.At(21, 31).r, 192, 2);
    EXPECT_NEAR(tPixels.At(25, 35).r, 0, 3);
    EXPECT_NEAR(tPixels.At(35, 35).r, 255, 2);
}

} // namespace
} // namespace ktest
