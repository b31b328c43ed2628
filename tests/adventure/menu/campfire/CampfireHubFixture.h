// The pause menu opened at a campfire on a live adventure level, with the menu
// cues of one key press recorded, and script files written into the test's folder
// that append what they were given to a global the test reads back.
#pragma once
#include "adventure/menu/AdventureMenuFixture.h"

#include <set>
#include <string>
#include <vector>

namespace ktest {

class CampfireHubTest : public AdventureMenuTest
{
protected:
    using CueSet = std::set<std::string>;

    void SetUp() override
    {
        AdventureMenuTest::SetUp();
        ASSERT_TRUE(Run("Ran = ''"));
    }

    void OpenHub()
    {
        mMenu->Show();
        mMenu->SetSaveMode(true);
        mMenu->SetBenchMode(false);
        Cues();
    }
    CueSet Cues() { return TickAndCues(); }
    CueSet Hit(int pScancode) { return PressKey(pScancode); }
    // Walks the hub cursor from Rest to an entry by its place on the 3 x 3 grid.
    void HubTo(int pEntry)
    {
        const GridPackage& rTarget = mMenu->GetCampfireGrid(pEntry);
        for (int i = 0; i < 4 && mMenu->GetHubCursor() != pEntry; i++) {
            const GridPackage& rHere = mMenu->GetCampfireGrid(mMenu->GetHubCursor());
            if (rTarget.mXPos < rHere.mXPos) Hit(cxLeft);
            else if (rTarget.mXPos > rHere.mXPos) Hit(cxRight);
            else if (rTarget.mYPos < rHere.mYPos) Hit(cxUp);
            else Hit(cxDown);
        }
        ASSERT_EQ(mMenu->GetHubCursor(), pEntry);
    }
    // A script that appends "<tag>:<first argument>;" to the global Ran.
    std::string ArgScript(const std::string& pFile, const std::string& pTag, const std::string& pMore = "")
    {
        return Script(pFile, "local n = LM_GetNumOfArgs() local a = n > 0 and LM_GetScriptArgument(0) or '' "
                             "Ran = Ran .. '" + pTag + ":' .. a .. ';' " + pMore);
    }
};

} // namespace ktest
