// Script-archive mode: compiled entries found by cleaned path, fallbacks to disk,
// entries whose source does not compile, and path cleaning.
#include "core/script/LuaManager.h"

#include "core/lumps/BirchLumpManager.h"
#include "core/base/Common.h"
#include "core/base/Global.h"
#include "core/lumps/RootLump.h"
#include "core/lumps/TarballPack.h"

#include "support/LuaFixture.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

TarballPack* MakeEntry(const std::string& pPath, const std::string& pSource)
{
    TarballPack* tPack = static_cast<TarballPack*>(malloc(sizeof(TarballPack)));
    // Has to run before the fields are used, as malloc leaves them with arbitrary contents.
    tPack->Initialize();
    ResetString(tPack->mPath, pPath.c_str());
    tPack->mSourceLength = static_cast<uint32_t>(pSource.size());
    // The spare byte keeps the request above zero for an empty source, which the lookup test
    // passes; it is left unset and not counted in mSourceLength.
    tPack->mSource = static_cast<uint8_t*>(malloc(pSource.size() + 1));
    memcpy(tPack->mSource, pSource.data(), pSource.size());
    return tPack;
}

class LuaTarballTest : public ktest::LuaTest
{
protected:
    // Entries must come sorted by path, as the archive writer stores them.
    void Adopt(const std::vector<std::pair<std::string, std::string>>& pScripts)
    {
        // The array and its entries pass to the manager, so nothing is freed here; the extra slot
        // avoids a zero-size request for an empty list.
        TarballPack** tEntries = static_cast<TarballPack**>(malloc(sizeof(TarballPack*) * (pScripts.size() + 1)));
        for (size_t i = 0; i < pScripts.size(); i++) tEntries[i] = MakeEntry(pScripts[i].first, pScripts[i].second);
        mLua->AdoptTarballEntries(tEntries, static_cast<int>(pScripts.size()));
    }
};

TEST_F(LuaTarballTest, ArchiveEntriesAreFoundByCleanedPath)
{
    ktest::TempDir tDir;
    ktest::WorkingDirGuard tCwd(tDir.Path());
    tDir.Write("Data/Scripts/Disk.lua", "from_disk = true\n");
    tDir.Write("data/scripts/boot.lua", "wrong_case_from_disk = true\n");

    ktest::StderrCapture tCapture;
    // The disk and archive scripts set different globals, so the checks below can tell which copy
    // ran. Compilation happens during the adoption, which is why the capture starts before it.
    Adopt({{"Data/Scripts/Boot.lua", "boot_stack = LM_GetCallStack(0)\nboot_runs = (boot_runs or 0) + 1\n"},
           {"Data/Scripts/Broken.lua", "x = = 1\n"},
           {"Data/Scripts/Menu/Open.lua", "menu_open = true\n"}});
    const std::string tBoot = tCapture.Stop();
    EXPECT_NE(tBoot.find("Warning:  There was an error in compilation of 1 Data/Scripts/Broken.lua\n"), std::string::npos);
    ASSERT_TRUE(mLua->IsTarballMode());
    // Entry 1 is Broken.lua: it keeps its place in the table without a chunk, so the indices of
    // its neighbours do not shift.
    ASSERT_NE(mLua->GetTarballEntry(0)->mCompiledChunk, nullptr);
    EXPECT_EQ(mLua->GetTarballEntry(1)->mCompiledChunk, nullptr);

    // The lookup uses the cleaned path Data/Scripts/Boot.lua, while the call stack keeps the path
    // as it was passed.
    mLua->ExecuteLuaFile("Data/Scripts/Menu/../Boot.lua");
    EXPECT_EQ(GlobalText("boot_stack"), "Data/Scripts/Menu/../Boot.lua");
    mLua->ExecuteLuaFile("Data/Scripts/Boot.lua");
    EXPECT_EQ(GlobalText("boot_runs"), "2");
    mLua->ExecuteLuaFile("Data/Scripts/Menu/Open.lua");
    EXPECT_EQ(GlobalText("menu_open"), "true");

    // Letter case counts in the archive; such paths go to the disk.
    mLua->ExecuteLuaFile("data/scripts/boot.lua");
    EXPECT_EQ(GlobalText("wrong_case_from_disk"), "true");
    mLua->ExecuteLuaFile("Data/Scripts/Disk.lua");
    EXPECT_EQ(GlobalText("from_disk"), "true");

    ktest::StderrCapture tErrors;
    // Nowhere.lua is in neither the archive nor the directory, so it fails at loading; Broken.lua
    // is found in the archive and fails later.
    mLua->ExecuteLuaFile("Data/Scripts/Nowhere.lua");
    mLua->ExecuteLuaFile("Data/Scripts/Broken.lua");
    const std::string tText = tErrors.Stop();
    EXPECT_NE(tText.find("Lua Error during Loading: "), std::string::npos);
    // The broken entry loads and fails as a run, with the compiler's own message.
    EXPECT_NE(tText.find("Lua Error during Execution A: [string \"Compiled Chunk\"]:1:"), std::string::npos) << tText;
    EXPECT_EQ(lua_gettop(L()), 0);
    EXPECT_EQ(mLua->GetCallStackDepth(), 0);
}

TEST_F(LuaTarballTest, DiskOnceReadsTheNextLoadFromDisk)
{
    ktest::TempDir tDir;
    ktest::WorkingDirGuard tCwd(tDir.Path());
    tDir.Write("Data/Scripts/ConfigList.lua", "source = 'disk'\n");
    ktest::StderrCapture tCapture;
    Adopt({{"Data/Scripts/ConfigList.lua", "source = 'archive'\n"}});
    tCapture.Stop();

    // The flag serves one load and then clears itself, so the same path yields the disk copy first
    // and the archive copy after.
    mLua->SetReadFromDiskOnce();
    mLua->ExecuteLuaFile("Data/Scripts/ConfigList.lua");
    EXPECT_EQ(GlobalText("source"), "disk");
    EXPECT_FALSE(mLua->IsReadFromDiskOnce());
    mLua->ExecuteLuaFile("Data/Scripts/ConfigList.lua");
    EXPECT_EQ(GlobalText("source"), "archive");
}

TEST_F(LuaTarballTest, BootingAMissingArchiveLeavesTheModeOff)
{
    ktest::StderrCapture tCapture;
    Adopt({{"Data/Scripts/A.lua", "a = 1\n"}});
    tCapture.Stop();
    ASSERT_TRUE(mLua->IsTarballMode());
    ktest::StderrCapture tQuiet;
    // Booting drops the adopted entries even when the new archive cannot be opened: the mode goes
    // off, the count goes to 0 and nothing is printed. A script path then has just the disk left.
    ASSERT_TRUE(Run("LM_BootTarballMode('does/not/exist.blf')"));
    EXPECT_EQ(tQuiet.Stop(), "");
    EXPECT_FALSE(mLua->IsTarballMode());
    EXPECT_EQ(mLua->GetTarballEntryCount(), 0);
}

TEST_F(LuaTarballTest, LookupSearchesOnlyItsRange)
{
    ktest::StderrCapture tCapture;
    Adopt({{"a", ""}, {"b", ""}, {"c", ""}, {"d", ""}, {"e", ""}});
    tCapture.Stop();
    for (int i = 0; i < 5; i++) {
        const char tName[2] = {static_cast<char>('a' + i), '\0'};
        EXPECT_EQ(mLua->BinaryGetLookup(tName, 0, 5), i);
    }
    // Index 2 lies before the start of 3, so c is not found. Bounds outside the table are cut to
    // it: an end of 99 acts like 5 and a start of -4 like 0. A miss and a null name both give -1.
    EXPECT_EQ(mLua->BinaryGetLookup("c", 3, 5), -1);
    EXPECT_EQ(mLua->BinaryGetLookup("c", 0, 0), -1);
    EXPECT_EQ(mLua->BinaryGetLookup("c", 0, 99), 2);
    EXPECT_EQ(mLua->BinaryGetLookup("z", -4, 99), -1);
    EXPECT_EQ(mLua->BinaryGetLookup("0", 0, 5), -1);
    EXPECT_EQ(mLua->BinaryGetLookup(nullptr, 0, 5), -1);
}

// Writes a script archive with the engine's own lump writer.
void WriteScriptArchive(const ktest::TempDir& pDir, const std::string& pName,
                        const std::vector<std::pair<std::string, std::string>>& pScripts)
{
    // The writer merges into an open archive: start from an empty one.
    const std::string tSeed = pDir.Write("seed.blf", std::string("BirchLumpFile100\0\0\0\0", 20));
    BirchLumpManager tWriter;
    tWriter.Open(tSeed.c_str());
    for (const auto& tScript : pScripts) {
        const uint32_t tLength = static_cast<uint32_t>(tScript.second.size());
        // The source length sits at byte 10 and the text starts at byte 14, so the 8 bytes of the
        // Broken.lua source need 22 bytes of data. memcpy is used because byte 10 need not be
        // aligned for a uint32_t.
        RootLump* tLump = BirchLumpManager::CreateLump(tScript.first.c_str(), "SCRIPT", 10 + 4 + tLength);
        memcpy(tLump->mData + 10, &tLength, 4);
        memcpy(tLump->mData + 14, tScript.second.data(), tLength);
        tWriter.RegisterLump(tLump);
    }
    // Registered lumps join the archive at the merge, so it has to come before Write.
    tWriter.MergeLumps();
    tWriter.Write(pDir.File(pName).c_str());
}

TEST_F(LuaTarballTest, BootReadsCompilesAndServesAnArchive)
{
    ktest::TempDir tDir;
    ktest::WorkingDirGuard tCwd(tDir.Path());
    BirchLumpManager tLumps;
    // Declared after tLumps, so the global pointer is put back before the manager it points to is
    // destroyed.
    ktest::ValueGuard tLumpGuard(Global::Shared()->gLumpManager, &tLumps);
    // The names carry no Data/Scripts/ and are out of order. The entries come out with that prefix
    // and sorted, which puts Broken.lua at index 1, as the warning below says.
    WriteScriptArchive(tDir, "Scripts.blf",
                       {{"Menu/Open.lua", "menu_stack = LM_GetCallStack(0)\n"},
                        {"Boot.lua", "boot_args = LM_GetNumOfArgs()\n"},
                        {"Broken.lua", "x = = 1\n"}});
    tDir.Write("Garbage.blf", "this is no archive at all");

    ktest::StderrCapture tCapture;
    ASSERT_TRUE(Run("LM_BootTarballMode('Scripts.blf')"));
    const std::string tText = tCapture.Stop();
    EXPECT_NE(tText.find("LuaManager:  Tarball is open!  Scripts.blf\n"), std::string::npos) << tText;
    EXPECT_NE(tText.find("Warning:  There was an error in compilation of 1 Data/Scripts/Broken.lua\n"), std::string::npos)
        << tText;
    ASSERT_TRUE(mLua->IsTarballMode());
    ASSERT_EQ(mLua->GetTarballEntryCount(), 3);

    // Nothing of these exists on disk: they come from the compiled chunks.
    mLua->ExecuteLuaFile("Data/Scripts/Sub/../Menu/Open.lua", 0);
    EXPECT_EQ(GlobalText("menu_stack"), "Data/Scripts/Sub/../Menu/Open.lua");
    mLua->ExecuteLuaFile("Data/Scripts/Boot.lua", 2, "N", 1.0, "S", "x");
    EXPECT_EQ(GlobalText("boot_args"), "2");

    ktest::StderrCapture tInvalid;
    ASSERT_TRUE(Run("LM_BootTarballMode('Garbage.blf')"));
    EXPECT_NE(tInvalid.Stop().find("LuaManager:  File exists but tarball was invalid: Garbage.blf\n"), std::string::npos);
    EXPECT_FALSE(mLua->IsTarballMode());
}

TEST(LuaCleanPath, DotDotRemovesThePartBefore)
{
    // Each .. takes away the part before it: in x/a/b/../../c the first removes b and the second
    // a, leaving x/c. When no part is left the result starts with a slash, so the relative ../x
    // turns into /x.
    const std::pair<const char*, const char*> tCases[] = {
        {"a/b/../c", "a/c"},
        {"/b/../c", "/c"},
        {"x/a/b/../../c", "x/c"},
        {"Data/Scripts/Menu/../Boot.lua", "Data/Scripts/Boot.lua"},
        {"plain/path.lua", "plain/path.lua"},
        {"../x", "/x"},
        {"a/../../x", "/x"},
        {"", ""},
    };
    for (const auto& tCase : tCases) {
        char tOut[512];
        LuaManager::CleanPath(tCase.first, tOut, sizeof(tOut));
        EXPECT_STREQ(tOut, tCase.second) << tCase.first;
    }
    // The size counts the terminator: 5 bytes hold four characters and the zero.
    char tSmall[5];
    LuaManager::CleanPath("abcdefgh", tSmall, sizeof(tSmall));
    EXPECT_STREQ(tSmall, "abcd");
    LuaManager::CleanPath(nullptr, tSmall, sizeof(tSmall));
    LuaManager::CleanPath("a", nullptr, 4);
}

} // namespace
