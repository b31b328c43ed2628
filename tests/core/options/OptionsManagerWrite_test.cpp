// Rewriting the configuration scripts walks the option list once: a hundred thousand
// options spread over two scripts are written, in list order, in well under the time a
// walk by slot number would take (such a walk never finishes within the alarm).
#include "core/options/OptionsManager.h"

#include "support/TempDir.h"
#include "support/ValueGuard.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int cxOptions = 100000;

// Defines the options as configuration scripts would (each owns its variable), even
// ones in the first script and odd ones in the second, plus a counter and an option
// of a third script; changes one option of each of the first two; rewrites. Exits 0
// when both scripts hold exactly their options in list order and nothing else was
// touched.
void WriteManyOptions(const ktest::TempDir& pDir)
{
    alarm(10);
    const std::string tFirst = pDir.File("Config_First.lua");
    const std::string tSecond = pDir.File("Config_Second.lua");
    const std::string tThird = pDir.File("Config_Third.lua");
    OptionsManager tOptions;
    OptionsManager::xIsDefiningOption = true;
    auto tDefine = [&](const std::string& pName, int pValue, const std::string& pFile) {
        int* nValue = static_cast<int*>(malloc(sizeof(int)));
        *nValue = pValue;
        tOptions.AddOption(pName.c_str(), nValue, cxOptionTypeInt, pFile.c_str());
    };
    for (int i = 0; i < cxOptions; i++) tDefine("Option" + std::to_string(i), i, i % 2 ? tSecond : tFirst);
    tDefine("ExpectedLoad_Steps", 5, tFirst);
    tDefine("Untouched", 1, tThird);
    OptionsManager::xIsDefiningOption = false;
    // The first script registered twice is still written once.
    for (const std::string& rPath : {tFirst, tSecond, tFirst, tThird}) tOptions.RegisterConfigPath(rPath.c_str());
    tOptions.SetOptionI("Option10", -10);
    tOptions.SetOptionI("Option99999", -99999);
    tOptions.WriteConfigFiles();

    std::string tWantFirst;
    std::string tWantSecond;
    for (int i = 0; i < cxOptions; i++) {
        const int tValue = i == 10 || i == 99999 ? -i : i;
        (i % 2 ? tWantSecond : tWantFirst) += "OM_DefineOption(\"Option" + std::to_string(i) + "\", \"I\", \"" +
                                               std::to_string(tValue) + "\", \"" + (i % 2 ? tSecond : tFirst) + "\")\n";
    }
    int tCode = 0;
    if (ktest::TempDir::Read(tFirst) != tWantFirst) tCode = 3;
    else if (ktest::TempDir::Read(tSecond) != tWantSecond) tCode = 4;
    else if (access(tThird.c_str(), F_OK) == 0) tCode = 5;
    else if (tOptions.GetOption("Option10")->mIsChanged || tOptions.GetOption("Option99999")->mIsChanged) tCode = 6;
    _exit(tCode);
}

using OptionsWriteDeathTest = ::testing::Test;

TEST(OptionsWriteDeathTest, AHundredThousandOptionsAreWrittenInOneWalk)
{
    ktest::ValueGuard<std::string> tStyle(::testing::FLAGS_gtest_death_test_style, "threadsafe");
    ktest::ValueGuard<bool> tDefining(OptionsManager::xIsDefiningOption);
    ktest::TempDir tDir;
    EXPECT_EXIT(WriteManyOptions(tDir), ::testing::ExitedWithCode(0), "");
}

} // namespace
