// The sample campfire's Chat and Transform, played through the real tick: they list the
// members of the active party and no one else, as the skillbook screen does.
#include "adventure/menu/AdventureMenu.h"
#include "adventure/menu/campfire/SampleCampfireFixture.h"
#include "core/base/BirchLinkedList.h"
#include "support/StderrCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

class SampleCampfirePartyLists : public ktest::SampleCampfireTest
{
protected:
    // The second sample save loaded from the title's "Load Game": Zev alone in the party
    // (Radavidovi still on the roster), standing by the meadow's fire; and sat down there.
    AdventureMenu* SitAtTheCampfireOfTheSecondSave()
    {
        ktest::StderrCapture tCapture;
        Boot();
        LoadFromTheTitle((mGame / "Saves" / "File03.blf").string());
        Tick(60);
        AdventureMenu* rMenu = Level() ? Level()->GetMenu() : nullptr;
        if (rMenu) {
            Tap(SDL_SCANCODE_Z);
            Tick(20);
        }
        mPrinted += tCapture.Stop();
        return rMenu && rMenu->IsCampfireMode() && rMenu->IsVisible() ? rMenu : nullptr;
    }
    static std::vector<std::string> Names(const BirchLinkedList* pList)
    {
        std::vector<std::string> tNames;
        for (int i = 0; pList && i < pList->GetListSize(); i++) tNames.emplace_back(pList->GetNameOfElementBySlot(i));
        return tNames;
    }
};

// A party as the campfire meets it, and the members its Chat and Transform list.
struct PartyCase
{
    const char* mName;
    bool mFromTheSave;
    std::vector<std::string> mMembers;
};
void PrintTo(const PartyCase& pCase, std::ostream* pOut) { *pOut << pCase.mName; }

class SampleCampfirePartyListsOf : public SampleCampfirePartyLists, public ::testing::WithParamInterface<PartyCase>
{
};

// Chat's portraits and Transform's characters, from the campfire's hub: the party's
// members, in the order of their slots.
TEST_P(SampleCampfirePartyListsOf, ChatAndTransformListThePartysMembers)
{
    const PartyCase& rCase = GetParam();
    AdventureMenu* rMenu = rCase.mFromTheSave ? SitAtTheCampfireOfTheSecondSave() : SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    // "Chat", above the centre.
    ASSERT_TRUE(ChooseHubEntry(rMenu, SDL_SCANCODE_UP, 1, 20));
    ASSERT_TRUE(rMenu->IsChatActive());
    EXPECT_EQ(Names(rMenu->GetChatMembers()), rCase.mMembers);
    ASSERT_NE(rMenu->GetChatGrid(), nullptr);
    EXPECT_EQ(rMenu->GetChatGrid()->GetListSize(), static_cast<int>(rCase.mMembers.size()));
    // Back on the hub, "Transform".
    Tap(SDL_SCANCODE_X);
    Tick(12);
    Tap(SDL_SCANCODE_DOWN);
    ASSERT_TRUE(ChooseHubEntry(rMenu, SDL_SCANCODE_LEFT, 5, 5));
    ASSERT_TRUE(rMenu->IsFormsActive());
    EXPECT_EQ(rMenu->GetFormMemberNames(), rCase.mMembers);
    EXPECT_EQ(rMenu->GetFormMemberGrid().size(), rCase.mMembers.size());
    ExpectNoTrouble(tPlay);
}

INSTANTIATE_TEST_SUITE_P(Parties, SampleCampfirePartyListsOf,
                         ::testing::Values(PartyCase{ "NewGame", false, { "Zev", "Radavidovi" } },
                                           PartyCase{ "SaveWithZevAlone", true, { "Zev" } }),
                         [](const ::testing::TestParamInfo<PartyCase>& pInfo) { return std::string(pInfo.param.mName); });

} // namespace
