// Buttons and the menu base: execution order of a button's packs, its script
// function on the active object, and the menu's ownership of its buttons.
#include "present/ui/BirchButton.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "present/ui/BirchMenu.h"
#include "present/ui/VirtualButtonExecutionPack.h"
#include "support/LuaFixture.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"

#include <string>

namespace {

// The shape a menu's scriptable buttons take: an object the active-object stack can hold.
class ScriptedButton : public RootObject, public BirchButton
{
};

// Raised by the destructor, so a test can see deletions made inside the menu.
int gxDeletedButtons = 0;
class CountedButton : public BirchButton
{
public:
    ~CountedButton() override { gxDeletedButtons++; }
};

class ButtonTest : public ktest::LuaTest
{
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        LuaManager::HookToLuaState(L());
        BirchButton::HookToLuaState(L());
        // BirchButton_SetProperty finds its target through this library's active object.
        Global::Shared()->gDataLibrary = &mLibrary;
        // Each run adds its first argument and a semicolon to the Lua global Order, so the final
        // text shows which packs ran and in what order.
        mDir.Write("Append.lua", "Order = (Order or '') .. LM_GetScriptArgument(0) .. ';'\n");
    }

    ktest::ValueGuard<DataLibrary*> mLibraryGuard{Global::Shared()->gDataLibrary};
    ktest::TempDir mDir;
    DataLibrary mLibrary;
};

TEST_F(ButtonTest, PacksRunInAscendingPriorityWithTheirArguments)
{
    BirchButton tButton;
    const std::string tScript = mDir.File("Append.lua");
    // Registered as 5, 1, 3 so that the order of registration cannot pass for the order of
    // priority.
    tButton.RegisterLuaExecPack(5, tScript.c_str(), 50.0f);
    tButton.RegisterLuaExecPack(1, tScript.c_str(), 10.0f);
    // With no argument given, the script receives 0.
    tButton.RegisterLuaExecPack(3, tScript.c_str());
    // A null path or a null pack is ignored, so the list ends up with the three scripts and the
    // plain pack, 4 in all.
    tButton.RegisterLuaExecPack(2, nullptr, 99.0f);
    tButton.RegisterExecPack(nullptr);

    // A pack without the Lua flag does nothing.
    VirtualButtonExecutionPack* tPlain = static_cast<VirtualButtonExecutionPack*>(malloc(sizeof(VirtualButtonExecutionPack)));
    // malloc runs no constructor, so Initialize has to come before the priority is set.
    tPlain->Initialize();
    // Priority 0 sorts it ahead of the others, so the test also shows that a pack doing nothing
    // does not stop those after it.
    tPlain->mPriority = 0;
    tButton.RegisterExecPack(tPlain);
    ASSERT_EQ(tButton.GetExecPackList()->GetListSize(), 4);

    tButton.Execute();
    // Priorities 1, 3 and 5 carry the arguments 10, 0 and 50.
    EXPECT_EQ(GlobalText("Order"), "10.000000;0.000000;50.000000;");
}

TEST_F(ButtonTest, NameRectangleAndPriority)
{
    BirchButton tButton;
    EXPECT_STREQ(tButton.GetName(), "Unnamed Button");
    EXPECT_EQ(tButton.GetPriority(), 0);
    EXPECT_FLOAT_EQ(tButton.GetDimensions().mRgt, 1.0f);
    // Takes a position and a size: right is 10 + 30 = 40 and bottom is 20 + 40 = 60.
    tButton.SetDimensionsWH(10.0f, 20.0f, 30.0f, 40.0f);
    EXPECT_FLOAT_EQ(tButton.GetDimensions().mRgt, 40.0f);
    EXPECT_FLOAT_EQ(tButton.GetDimensions().mBot, 60.0f);
    // Moving keeps the size, so from 0, 0 the edges land at 30 and 40.
    tButton.SetPosition(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(tButton.GetDimensions().mRgt, 30.0f);
    EXPECT_FLOAT_EQ(tButton.GetDimensions().mBot, 40.0f);
    // Takes the four edges as they are, unlike the width and height form.
    tButton.SetDimensions(1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_FLOAT_EQ(tButton.GetDimensions().mLft, 1.0f);
    tButton.SetName(nullptr);
    EXPECT_STREQ(tButton.GetName(), "Unnamed Button");
}

TEST_F(ButtonTest, SetPropertyActsOnAnActiveButtonOnly)
{
    // A plain BirchButton would not do, as the stack holds RootObject types.
    ScriptedButton tButton;
    mLibrary.PushActiveEntity(&tButton);
    // NewLuaExec takes the priority, the script path and the argument, in that order.
    ASSERT_TRUE(Run("BirchButton_SetProperty('name', 'Start') BirchButton_SetProperty('priority', 4)\n"
                    "BirchButton_SetProperty('NewLuaExec', 2, 'Scripts/Start.lua', 7)"));
    EXPECT_STREQ(tButton.GetName(), "Start");
    EXPECT_EQ(tButton.GetPriority(), 4);
    ASSERT_EQ(tButton.GetExecPackList()->GetListSize(), 1);
    const VirtualButtonExecutionPack* rPack = static_cast<VirtualButtonExecutionPack*>(tButton.GetExecPackList()->GetHead());
    EXPECT_EQ(rPack->mPriority, 2);
    EXPECT_STREQ(rPack->mScriptPath, "Scripts/Start.lua");
    EXPECT_FLOAT_EQ(rPack->mArgument, 7.0f);

    {
        ktest::StderrCapture tErrors;
        // A property without its value and a call with no arguments fail with different messages,
        // and the priority of 4 set earlier survives both.
        ASSERT_TRUE(Run("BirchButton_SetProperty('Priority') BirchButton_SetProperty()"));
        const std::string tText = tErrors.Stop();
        EXPECT_NE(tText.find("BirchButton_SetProperty: Failed, cannot resolve Priority with 1 args."), std::string::npos);
        EXPECT_NE(tText.find("BirchButton_SetProperty: Failed, invalid argument list."), std::string::npos);
        EXPECT_EQ(tButton.GetPriority(), 4);
    }
    mLibrary.PopActiveEntity();

    // Any other active object is refused.
    BirchMenu tMenu;
    // The menu can be put on the stack but is not a button, so the function must check the type
    // before using it.
    mLibrary.PushActiveEntity(&tMenu);
    ktest::StderrCapture tErrors;
    ASSERT_TRUE(Run("BirchButton_SetProperty('Priority', 9)"));
    EXPECT_NE(tErrors.Stop().find("BirchButton_SetProperty: Failed, rActiveObject was wrong type, or NULL."), std::string::npos);
    mLibrary.PopActiveEntity();
}

TEST_F(ButtonTest, MenuOwnsItsButtonsUnderTheirRegisteredNames)
{
    // Declared before the menu and so destroyed after it; buttons deleted along with the menu are
    // still counted within the guard's lifetime.
    ktest::ValueGuard tDeleted(gxDeletedButtons, 0);
    BirchMenu tMenu;
    EXPECT_TRUE(tMenu.IsOfType(4000));
    EXPECT_FALSE(tMenu.IsOfType(4001));
    EXPECT_EQ(tMenu.GetType(), 4000);

    CountedButton* tButton = new CountedButton();
    tButton->SetName("Load");
    tMenu.RegisterButton(tButton);
    tMenu.RegisterButton(nullptr);
    // The list keeps the name the button had when it was registered, so renaming it later does not
    // change the lookup.
    tButton->SetName("Continue");
    EXPECT_EQ(tMenu.GetButtonList()->GetElementByName("Load"), tButton);
    EXPECT_EQ(tMenu.GetButtonList()->GetElementByName("Continue"), nullptr);

    tMenu.RegisterButton(new CountedButton());
    // Clear deletes both buttons, the null having added none, and leaves a list that can be filled
    // again.
    tMenu.Clear();
    EXPECT_EQ(gxDeletedButtons, 2);
    EXPECT_EQ(tMenu.GetButtonList()->GetListSize(), 0);
    tMenu.RegisterButton(new CountedButton());
    EXPECT_EQ(tMenu.GetButtonList()->GetListSize(), 1);

    EXPECT_FALSE(tMenu.HasPendingClose());
    tMenu.SetClosingFlag(true);
    EXPECT_TRUE(tMenu.HasPendingClose());
}

} // namespace
