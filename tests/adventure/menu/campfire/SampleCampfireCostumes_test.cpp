// The sample campfire's "Costumes" as a player works it on a new game played through the
// real tick: by the mouse as by the keys, and with the look Zev wears marked from the start.
#include "adventure/menu/AdventureMenu.h"
#include "adventure/menu/GridPackage.h"
#include "adventure/menu/campfire/SampleCampfireFixture.h"
#include "core/base/BirchLinkedList.h"
#include "present/input/ControlManager.h"
#include "support/CanvasClick.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>

namespace {

class SampleCampfireCostumes : public ktest::SampleCampfireTest
{
protected:
    void Click(float pX, float pY)
    {
        ktest::ClickOnCanvas(ControlManager::Fetch(), static_cast<int>(pX), static_cast<int>(pY), [this] { Tick(); });
    }
    // A click on the middle of a grid's card, where the card stands once in.
    void ClickOnCard(const BirchLinkedList* pGrid, int pSlot)
    {
        const GridPackage* rCell = pGrid ? static_cast<const GridPackage*>(pGrid->GetElementBySlot(pSlot)) : nullptr;
        ASSERT_NE(rCell, nullptr) << "no card " << pSlot;
        Click(rCell->mXPos, rCell->mYPos);
    }
    // From the hub's middle: "Costumes" chosen, its cards given time to come in.
    void OpenTheCostumes(AdventureMenu* pMenu)
    {
        Tap(SDL_SCANCODE_DOWN);
        Tap(SDL_SCANCODE_LEFT);
        ASSERT_EQ(pMenu->GetHubCursor(), 3);
        Tap(SDL_SCANCODE_Z);
        Tick(12);
        ASSERT_TRUE(pMenu->IsCostumeMenuActive());
    }
    // The name of the look marked worn on the open character's list, or "" when none is.
    static std::string WornLook(AdventureMenu* pMenu)
    {
        const BirchLinkedList* rLooks = pMenu->GetCostumeEntries(0);
        for (int i = 0; rLooks && i < rLooks->GetListSize(); i++) {
            if (static_cast<const AdventureMenu::CostumeEntryPack*>(rLooks->GetElementBySlot(i))->mIsWorn) {
                return rLooks->GetNameOfElementBySlot(i);
            }
        }
        return "";
    }
};

// A click on Zev's card, the one card and so already highlighted, opens his looks as Z
// does; on his looks a click on a look not highlighted highlights it and a click on the
// highlighted look dresses him in it: the coat, then his own clothes again.
TEST_F(SampleCampfireCostumes, ClicksOpenACharactersLooksAndDressHim)
{
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    ASSERT_NO_FATAL_FAILURE(OpenTheCostumes(rMenu));
    ASSERT_NO_FATAL_FAILURE(ClickOnCard(rMenu->GetCostumeHeadingGrid(), 0));
    ASSERT_TRUE(rMenu->IsCostumeEntryGridActive()) << "a click on Zev's card does not open his looks";
    Tick(12);
    const BirchLinkedList* rLooks = rMenu->GetCostumeEntries(0);
    ASSERT_TRUE(rLooks && rLooks->GetListSize() >= 2);
    ASSERT_STREQ(rLooks->GetNameOfElementBySlot(0), "Travelling Coat");
    ASSERT_STREQ(rLooks->GetNameOfElementBySlot(1), "Own Clothes");
    struct Step
    {
        int mSlot;
        const char* mLook;
    };
    for (const Step& tStep : { Step{ 0, "Travelling Coat" }, Step{ 1, "Own Clothes" } }) {
        SCOPED_TRACE(tStep.mLook);
        if (rMenu->GetCostumeEntryCursor() != tStep.mSlot) {
            ASSERT_NO_FATAL_FAILURE(ClickOnCard(rMenu->GetCostumeEntryGrid(), tStep.mSlot));
            EXPECT_EQ(rMenu->GetCostumeEntryCursor(), tStep.mSlot) << "a click on a look does not highlight it";
            Tick(12);
        }
        ASSERT_NO_FATAL_FAILURE(ClickOnCard(rMenu->GetCostumeEntryGrid(), tStep.mSlot));
        EXPECT_EQ(WornLook(rMenu), tStep.mLook) << "a click on the highlighted look does not dress Zev in it";
    }
    ExpectNoTrouble(tPlay);
}

// On a new game Zev wears his own clothes: his looks open on "Own Clothes", marked worn.
TEST_F(SampleCampfireCostumes, ANewGameOpensZevsLooksOnHisOwnClothesMarkedWorn)
{
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    ASSERT_NO_FATAL_FAILURE(OpenTheCostumes(rMenu));
    Tap(SDL_SCANCODE_Z);
    Tick(12);
    ASSERT_TRUE(rMenu->IsCostumeEntryGridActive());
    EXPECT_EQ(WornLook(rMenu), "Own Clothes");
    const BirchLinkedList* rLooks = rMenu->GetCostumeEntries(0);
    ASSERT_NE(rLooks, nullptr);
    const char* rAt = rLooks->GetNameOfElementBySlot(rMenu->GetCostumeEntryCursor());
    EXPECT_STREQ(rAt ? rAt : "", "Own Clothes") << "the looks do not open on the one worn";
    ExpectNoTrouble(tPlay);
}

} // namespace
