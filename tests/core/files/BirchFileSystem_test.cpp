// Directory scans, their order, the file-name helpers and the FS_ script functions.
#include "core/files/BirchFileSystem.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Global.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"

#include <gtest/gtest.h>
#include <lua.hpp>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Copies the paths in the scanner's current order, so a test can compare a whole listing at once
// and the copy does not change when the scanner sorts or scans again.
std::vector<std::string> Paths(const BirchFileSystem& pScanner)
{
    std::vector<std::string> tPaths;
    for (int i = 0; i < pScanner.GetTotalEntries(); i++) tPaths.push_back(pScanner.GetEntry(i)->mPath);
    return tPaths;
}

TEST(BirchFileSystem, ScanListsDirectoriesFirstThenByPath)
{
    ktest::TempDir tDir;
    tDir.Write("D/b.txt", "b");
    // The file inside a must not show up in the listing, because a scan covers one level.
    tDir.Write("D/a/inner.txt", "i");
    mkdir(tDir.File("D/c").c_str(), 0755);
    const std::string tRoot = tDir.File("D/");

    ktest::StderrCapture tQuiet;
    BirchFileSystem tScanner;
    tScanner.ScanDirectory(tRoot.c_str());
    // The parent link comes first, then the other directories, then files. By name alone b.txt
    // would stand before c, so this shows that being a directory outranks the name. The entry for
    // the directory itself is not listed.
    const std::vector<std::string> tExpected = {tRoot + "..", tRoot + "a", tRoot + "c", tRoot + "b.txt"};
    EXPECT_EQ(Paths(tScanner), tExpected);
    EXPECT_TRUE(tScanner.GetEntry(0)->mIsDirectory);
    EXPECT_TRUE(tScanner.GetEntry(3)->mIsRegularFile);
    EXPECT_FALSE(tScanner.GetEntry(3)->mIsDirectory);
    EXPECT_EQ(tScanner.GetEntry(-1), nullptr);
    EXPECT_EQ(tScanner.GetEntry(4), nullptr);

    // Access times of items made moments apart give no dependable order within a group. With three
    // directories and one file, the test checks just that index 0 is a directory and index 3 is
    // not.
    tScanner.SortDirectoryByLastAccess();
    EXPECT_TRUE(tScanner.GetEntry(0)->mIsDirectory);
    EXPECT_FALSE(tScanner.GetEntry(3)->mIsDirectory);

    tScanner.ResetIterator();
    EXPECT_EQ(std::string(tScanner.GetIteratedPath()).substr(0, tRoot.size()), tRoot);
    // Four steps from the first of four entries lead past the end, where the path is null.
    for (int i = 0; i < 4; i++) tScanner.Iterate();
    EXPECT_EQ(tScanner.GetIteratedPath(), nullptr);
}

TEST(BirchFileSystem, EmptyMissingAndFileScans)
{
    ktest::TempDir tDir;
    mkdir(tDir.File("E").c_str(), 0755);
    const std::string tFile = tDir.Write("f.txt", "x");
    ktest::StderrCapture tQuiet;

    BirchFileSystem tScanner;
    // An empty directory still yields its parent link, so the total is one and not zero.
    tScanner.ScanDirectory(tDir.File("E/").c_str());
    ASSERT_EQ(tScanner.GetTotalEntries(), 1);
    EXPECT_EQ(std::string(tScanner.GetEntry(0)->mPath), tDir.File("E/") + "..");
    EXPECT_TRUE(tScanner.GetEntry(0)->mIsDirectory);

    // The scanner still holds an entry from the scan before, so a total of zero shows that a
    // failed scan also drops old results. The second path is a regular file, which cannot be
    // scanned.
    for (const std::string& tPath : {tDir.File("missing/"), tFile}) {
        tScanner.ScanDirectory(tPath.c_str());
        EXPECT_EQ(tScanner.GetTotalEntries(), 0) << tPath;
    }
    tScanner.ScanDirectory(nullptr);
    EXPECT_EQ(tScanner.GetTotalEntries(), 0);
}

TEST(BirchFileSystem, FileNameHelpers)
{
    struct Case
    {
        const char* mPath;
        bool mKeep;
        const char* mExpected;
    };
    // The extension is cut at the first dot, so File.tar.gz becomes File, and a backslash
    // separates folders too. A path without a separator is returned whole even when the extension
    // is not wanted. A path that ends in a slash gives an empty string, not null.
    const Case tCases[] = {
        {"Data/Scripts/Main.lua", false, "Main"},
        {"Data/Scripts/Main.lua", true, "Main.lua"},
        {"Main.lua", false, "Main.lua"},
        {"Data\\Win\\File.tar.gz", false, "File"},
        {"Data/", true, ""},
    };
    for (const Case& tCase : tCases) {
        char* tName = BirchFileSystem::PareFileName(tCase.mPath, tCase.mKeep);
        ASSERT_NE(tName, nullptr);
        EXPECT_STREQ(tName, tCase.mExpected) << tCase.mPath;
        free(tName);
    }
    // Without the second argument the extension is kept. The result belongs to the caller, who
    // frees it.
    char* tDefault = BirchFileSystem::PareFileName("a/b.c");
    EXPECT_STREQ(tDefault, "b.c");
    free(tDefault);
    EXPECT_EQ(BirchFileSystem::PareFileName(nullptr, true), nullptr);

    // Case is ignored, and only the end of the name counts, so a.lua.bak does not match.
    EXPECT_TRUE(BirchFileSystem::IsFileExtension("Data/X.LUA", ".lua"));
    EXPECT_FALSE(BirchFileSystem::IsFileExtension("Data/X", ".lua"));
    EXPECT_FALSE(BirchFileSystem::IsFileExtension("a.lua.bak", ".lua"));
    EXPECT_FALSE(BirchFileSystem::IsFileExtension(nullptr, ".lua"));

    ktest::TempDir tDir;
    tDir.Write("Save07.blf", "s");
    // The first argument is a printf-style format: 7 with %02i gives Save07.blf, which exists,
    // while 8 gives Save08.blf, which does not.
    EXPECT_TRUE(BirchFileSystem::FileExists("%s/Save%02i.blf", tDir.Path().c_str(), 7));
    EXPECT_FALSE(BirchFileSystem::FileExists("%s/Save%02i.blf", tDir.Path().c_str(), 8));
    EXPECT_FALSE(BirchFileSystem::FileExists(nullptr));
}

class FileSystemScripts : public ::testing::Test
{
protected:
    // The guard swaps in an empty scanner list before the body runs, so scripts never see scanners
    // from outside the test.
    FileSystemScripts() : mScansGuard(Global::Shared()->gDirectoryScans, new BirchLinkedList(true))
    {
        mLua = luaL_newstate();
        luaL_openlibs(mLua);
        BirchFileSystem::HookToLuaState(mLua);
    }
    // The body runs before the members are destroyed, so the global still names the test's own
    // list when it is deleted here. Only then does mScansGuard put the earlier pointer back.
    ~FileSystemScripts() override
    {
        lua_close(mLua);
        delete Global::Shared()->gDirectoryScans;
    }
    // Runs a chunk and returns its one string result.
    std::string Run(const std::string& pChunk)
    {
        if (luaL_dostring(mLua, pChunk.c_str()) != LUA_OK) return std::string("error: ") + lua_tostring(mLua, -1);
        // The text is copied before the stack is cleared, since Lua may release the string after
        // that. A boolean does not count as a string and would give an empty result, so scripts
        // wrap it in tostring.
        std::string tResult = lua_isstring(mLua, -1) ? lua_tostring(mLua, -1) : "";
        lua_settop(mLua, 0);
        return tResult;
    }
    ktest::ValueGuard<BirchLinkedList*> mScansGuard;
    lua_State* mLua = nullptr;
};

TEST_F(FileSystemScripts, IterateWalksTheNewestScannerUntilNull)
{
    ktest::TempDir tDir;
    tDir.Write("S/one.txt", "1");
    const std::string tRoot = tDir.File("S/");
    ktest::StderrCapture tQuiet;
    // The end of a walk is the string NULL and not nil, so joining it with .. works. Two entries
    // and four calls give two paths followed by NULL twice.
    const std::string tWalk = "local t = '' for i = 1, 4 do t = t .. FS_Iterate() .. ';' end return t";
    Run("FS_Open('" + tRoot + "')");
    EXPECT_EQ(Run(tWalk), tRoot + "..;" + tRoot + "one.txt;NULL;NULL;");
    Run("FS_Reset()");
    EXPECT_EQ(Run("return FS_Iterate()"), tRoot + "..");

    // A scanner opened inside the walk is the one the functions act on until closed.
    Run("FS_Open('" + tDir.File("missing/") + "')");
    // Opening a missing directory still adds a scanner, one with no entries, and it hides the
    // outer one.
    EXPECT_EQ(Run("return FS_Iterate()"), "NULL");
    Run("FS_Close()");
    // The outer scanner kept its place: the parent link was read before the inner one opened, so
    // one.txt is next.
    EXPECT_EQ(Run("return FS_Iterate()"), tRoot + "one.txt");
    // Only one scanner is left, so the second close finds an empty list and must do nothing.
    Run("FS_Close() FS_Close()");
    EXPECT_EQ(Global::Shared()->gDirectoryScans->GetListSize(), 0);

    EXPECT_EQ(Run("return tostring(FS_Exists('" + tRoot + "one.txt'))"), "true");
    // FileExists takes a format, so a name from a script has to be passed as data. Used as the
    // format, this one would ask for an argument that was never given.
    EXPECT_EQ(Run("return tostring(FS_Exists('" + tRoot + "%s'))"), "false");
}

TEST_F(FileSystemScripts, NoScannerAndBadArgumentsPrint)
{
    ktest::StderrCapture tCapture;
    EXPECT_EQ(Run("return FS_Iterate()"), "NULL");
    Run("FS_Reset()");
    Run("FS_Open()");
    // Three arguments are too many and the calls without arguments have too few; both kinds print
    // a message, and the final size check shows that no scanner was opened.
    Run("FS_Open('a/', true, 3)");
    Run("FS_Exists()");
    const std::string tText = tCapture.Stop();
    EXPECT_NE(tText.find("FS_Iterate:  Failed, no open BirchFileSystem.\n"), std::string::npos);
    EXPECT_NE(tText.find("FS_Reset:  Failed, no open BirchFileSystem.\n"), std::string::npos);
    EXPECT_NE(tText.find("FS_Open: Failed, invalid argument list."), std::string::npos);
    EXPECT_NE(tText.find("FS_Exists: Failed, invalid argument list."), std::string::npos);
    EXPECT_EQ(Global::Shared()->gDirectoryScans->GetListSize(), 0);
}

} // namespace
