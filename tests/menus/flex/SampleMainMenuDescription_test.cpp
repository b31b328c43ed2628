// The sample main menu's description pane as a player reads it: it describes the entry
// the highlight is on, whether the arrow keys or the pointer put it there, is empty
// while the pointer rests on no entry, and says how to choose one when Enter finds none.
#include "menus/MenuTestFixture.h"
#include "support/SampleDataFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class SampleMainMenuDescription : public ktest::MenuTest
{
protected:
    void SetUp() override
    {
        ktest::MenuTest::SetUp();
        mMenu = new FlexMenu();
        mMaps->PushMenuStack(mMenu);
        mLua->PushExecPop(mMenu, "Data/Scripts/MainMenu/000 PopulateMainMenu.lua");
        // Away from the card, then a key that ends the intro.
        MouseTo(5.0f, 760.0f);
        Tick();
        Key(SDL_SCANCODE_RETURN);
        Tick();
        ASSERT_FALSE(mMenu->IsIntroRunning());
    }
    // The pane's text as drawn: its lines joined by spaces.
    std::string Pane() const
    {
        std::string tText;
        for (int i = 0; const char* rLine = mMenu->GetDescriptionLine(i); i++) {
            if (!rLine[0]) continue;
            if (!tText.empty()) tText += " ";
            tText += rLine;
        }
        return tText;
    }
    // A key pressed for a tick, then a tick with it up.
    void Step(int pScancode)
    {
        Key(pScancode);
        Tick();
        Tick();
    }
    std::string DescriptionOf(int pSlot) const { return mMenu->GetButtonI(pSlot)->GetDescription(); }
    int Highlighted() const
    {
        for (int i = 0; FlexButton* rButton = mMenu->GetButtonI(i); i++) {
            if (rButton->IsHighlighted()) return i;
        }
        return -1;
    }

    ktest::WorkingFolder mFolder{ ktest::SampleDataFolder() };
    FlexMenu* mMenu = nullptr;
};

TEST_F(SampleMainMenuDescription, ThePaneDescribesTheHighlightedEntryWhicheverMovedIt)
{
    EXPECT_EQ(Highlighted(), -1);
    EXPECT_EQ(Pane(), "");

    // Keys only: each step down describes the entry stepped onto.
    for (int tSlot = 0; tSlot < 3; tSlot++) {
        Step(SDL_SCANCODE_DOWN);
        ASSERT_EQ(Highlighted(), tSlot);
        EXPECT_EQ(Pane(), DescriptionOf(tSlot)) << mMenu->GetButtonI(tSlot)->GetName();
    }
    Step(SDL_SCANCODE_UP);
    EXPECT_EQ(Pane(), DescriptionOf(1));

    // The pointer onto another entry takes the highlight and the pane along.
    MouseOnButton(mMenu, 5);
    Tick();
    ASSERT_EQ(Highlighted(), 5);
    EXPECT_EQ(Pane(), DescriptionOf(5));
    // Then a key again, from where the pointer left the highlight.
    Step(SDL_SCANCODE_DOWN);
    ASSERT_EQ(Highlighted(), 6);
    EXPECT_EQ(Pane(), DescriptionOf(6));

    // The pointer back onto an entry, then off every entry: nothing is highlighted and
    // the pane is empty.
    MouseOnButton(mMenu, 2);
    Tick();
    EXPECT_EQ(Pane(), DescriptionOf(2));
    MouseTo(5.0f, 760.0f);
    Tick();
    EXPECT_EQ(Highlighted(), -1);
    EXPECT_EQ(Pane(), "");
}

// Enter on the fresh menu, where no entry is highlighted, runs none of them; the pane
// then says how to choose one, until the keys choose the first entry and the pane
// describes it.
TEST_F(SampleMainMenuDescription, EnterWithNoEntryChosenSaysHowToChooseOne)
{
    ASSERT_EQ(Highlighted(), -1);
    const std::vector<std::string> tButtons = ButtonNames(mMenu);
    Step(SDL_SCANCODE_RETURN);
    EXPECT_EQ(mMaps->GetMenuStackHead(), mMenu);
    EXPECT_EQ(ButtonNames(mMenu), tButtons) << "Enter ran an entry";
    const std::string tSaid = Pane();
    EXPECT_NE(tSaid.find("Up and Down"), std::string::npos) << tSaid;
    EXPECT_NE(tSaid.find("Enter"), std::string::npos) << tSaid;
    EXPECT_NE(tSaid.find("point at"), std::string::npos) << tSaid;

    Step(SDL_SCANCODE_DOWN);
    ASSERT_EQ(Highlighted(), 0);
    EXPECT_EQ(Pane(), DescriptionOf(0));
}

} // namespace
