// The sample campfire's "Transform" as a player meets it on a new game played through
// the real tick: the form list opens on the form the character wears.
#include "adventure/menu/AdventureMenu.h"
#include "adventure/menu/SamplePauseMenuFixture.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>

namespace {

class SampleCampfireTransform : public ktest::SamplePauseMenuTest
{
protected:
    // From the campfire as it opens: "Transform", then Zev's card, his forms given time to come in.
    void OpenZevsForms(AdventureMenu* pMenu)
    {
        ASSERT_TRUE(ChooseHubEntry(pMenu, SDL_SCANCODE_LEFT, 5, 12));
        ASSERT_TRUE(pMenu->IsFormsActive());
        Tap(SDL_SCANCODE_Z);
        Tick(15);
        ASSERT_EQ(pMenu->GetFormsChosenMember(), 0);
        ASSERT_EQ(pMenu->GetFormsFormFade(), 10);
    }
    static void TakeForm(const char* pScript)
    {
        const std::string tData = DataLibrary::GetGamePath("Root/Paths/System/Startup/sAdventurePath");
        LuaManager::Fetch()->ExecuteLuaFile((tData + "/Campfire/Forms/" + pScript).c_str(), 1, "S", "Loaded");
    }
};

// Zev in his own shape and in the Golem's: the card that grows when his forms come in is
// the one that says "(worn)", and the comparison panel stands on it.
struct WornForm
{
    const char* mName;
    const char* mScript; // the form script Zev takes first, or null for his own shape
    const char* mCard;   // the card that opens highlighted
};
const WornForm cxWornForms[] = {
    { "Own", nullptr, "Human (worn)" },
    { "Golem", "Zev_Golem.lua", "Golem (worn)" },
};
class SampleCampfireWornForm : public SampleCampfireTransform, public ::testing::WithParamInterface<WornForm>
{
};

TEST_P(SampleCampfireWornForm, TheFormListOpensOnTheWornForm)
{
    const WornForm& rRow = GetParam();
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    if (rRow.mScript) TakeForm(rRow.mScript);
    ASSERT_NO_FATAL_FAILURE(OpenZevsForms(rMenu));
    const auto& rScripts = rMenu->GetFormScripts();
    const auto& rGrid = rMenu->GetFormGrid();
    ASSERT_EQ(rGrid.size(), rScripts.size());
    const int tCursor = rMenu->GetFormsFormCursor();
    ASSERT_GE(tCursor, 0);
    ASSERT_LT(tCursor, static_cast<int>(rScripts.size()));
    EXPECT_EQ(rScripts[static_cast<size_t>(tCursor)].first, rRow.mCard);
    for (size_t i = 0; i < rGrid.size(); i++) {
        SCOPED_TRACE(rScripts[i].first);
        EXPECT_EQ(rGrid[i].mHighlight, rScripts[i].first == rRow.mCard ? 10 : 0) << "how far the card has grown";
    }
    ExpectNoTrouble(tPlay);
}
INSTANTIATE_TEST_SUITE_P(Shapes, SampleCampfireWornForm, ::testing::ValuesIn(cxWornForms),
                         [](const ::testing::TestParamInfo<WornForm>& pInfo) { return std::string(pInfo.param.mName); });

} // namespace
