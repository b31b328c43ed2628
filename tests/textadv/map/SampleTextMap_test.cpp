// The sample text adventure's two floor archives, made at build time, read into the
// room table by its map script.
#include "TextMapFixture.h"

#include "support/SampleDataFixture.h"

#include <gtest/gtest.h>

namespace ktest {
namespace {

// The test runs the sample's map script from within the sample data folder, then asks for fields
// of the resulting Lua table gzTextMap through small scripts and compares them as text.
class SampleTextMap : public TextMapTest
{
};

TEST_F(SampleTextMap, BothFloorsReachTheRoomTable)
{
    {
        WorkingFolder tFolder(SampleDataFolder());
        StderrCapture tCapture;
        ASSERT_TRUE(Run("LM_ExecuteScript(\"Data/TextAdventure/BuildMap.lua\")"));
        const std::string tPrinted = tCapture.Stop();
        // A script can run to its end although calls inside it printed errors, so the captured
        // text is checked as well as the result of Run.
        EXPECT_EQ(tPrinted.find("Error"), std::string::npos) << tPrinted;
    }
    struct Case { const char* mRoom; const char* mField; const char* mValue; };
    const Case cxCases[] = {
        {"Meadow", "sExits", "NE"}, {"Meadow", "sOpen", "N"}, {"Meadow", "sAudio", "Wind"},
        {"Meadow", "zDoors[1]", "E|C ShedKey"}, {"Hill", "sExits", "S"}, {"Hill", "sIdentity", "Hilltop"},
        {"Shed", "sExits", "WD"}, {"Shed", "sOpen", ""}, {"Pond", "sExits", "SW"}, {"Pond", "bUnenterable", "true"},
        {"Cellar", "sExits", "WU"}, {"Cellar", "iZ", "1"}, {"Tunnel", "sExits", "E"}, {"Tunnel", "sIdentity", "Tunnel"},
    };
    for (const Case& tCase : cxCases) {
        SCOPED_TRACE(std::string(tCase.mRoom) + "." + tCase.mField);
        // tostring lets booleans and numbers, such as bUnenterable and iZ, share one table of
        // expected strings.
        ASSERT_TRUE(Run(std::string("gAnswer = tostring(gzTextMap.zRooms.") + tCase.mRoom + "." + tCase.mField + ")"));
        EXPECT_EQ(GlobalText("gAnswer"), tCase.mValue);
    }
    // The pieces are joined without separators. A missing field would raise a Lua error here, so
    // Run itself would fail.
    ASSERT_TRUE(Run("gAnswer = gzTextMap.zPaths[1].sEnemy .. gzTextMap.zPaths[1].sType .. table.concat(gzTextMap.zPaths[1].zNodes)"
                    " .. gzTextMap.zLocations.Well"));
    EXPECT_EQ(GlobalText("gAnswer"), "FoxFox_0x0x0_0x1x0Meadow");
    // "Finalize World" built the automap's grid over both floors.
    EXPECT_NE(mLevel->GetAutomapCell(1, 1, 1), nullptr);
}

} // namespace
} // namespace ktest
