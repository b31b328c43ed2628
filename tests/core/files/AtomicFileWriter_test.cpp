// Replacing a file whole or not at all.
#include "core/files/AtomicFileWriter.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>

namespace {

int CountEntries(const std::string& pDir)
{
    int tCount = 0;
    DIR* tDir = opendir(pDir.c_str());
    while (dirent* tEntry = readdir(tDir)) {
        if (tEntry->d_name[0] != '.') tCount++;
    }
    closedir(tDir);
    return tCount;
}

TEST(AtomicFileWriter, CommitReplacesAndAbandonKeepsTheOldFile)
{
    ktest::TempDir tDir;
    const std::string tPath = tDir.Write("target.bin", "old contents");
    {
        AtomicFileWriter tWriter;
        ASSERT_TRUE(tWriter.Open(tPath.c_str()));
        EXPECT_TRUE(tWriter.Write("half", 4));
        // Destroyed without Commit: the target is untouched and no temporary is left.
    }
    EXPECT_EQ(ktest::TempDir::Read(tPath), "old contents");
    EXPECT_EQ(CountEntries(tDir.Path()), 1);

    AtomicFileWriter tWriter;
    ASSERT_TRUE(tWriter.Open(tPath.c_str()));
    EXPECT_TRUE(tWriter.Write("new!", 4));
    EXPECT_TRUE(tWriter.SeekTo(1));
    EXPECT_TRUE(tWriter.Write("E", 1));
    EXPECT_TRUE(tWriter.Commit());
    EXPECT_EQ(ktest::TempDir::Read(tPath), "nEw!");
    EXPECT_EQ(CountEntries(tDir.Path()), 1);
}

// Sets the process's file-creation mask for a scope.
class UmaskGuard
{
public:
    explicit UmaskGuard(mode_t pMask) : mOld(umask(pMask)) {}
    ~UmaskGuard() { umask(mOld); }
    UmaskGuard(const UmaskGuard&) = delete;
    UmaskGuard& operator=(const UmaskGuard&) = delete;

private:
    const mode_t mOld;
};

mode_t ModeOf(const std::string& pPath)
{
    struct stat tInfo;
    return stat(pPath.c_str(), &tInfo) == 0 ? (tInfo.st_mode & 07777) : 0;
}

// The temporary file starts private; the replaced file must still carry the mode
// the old one had (a save or a configuration script the user shares stays shared),
// and a new file gets the usual mode under the creation mask.
TEST(AtomicFileWriter, ReplacedFilesKeepTheirModeAndNewOnesFollowTheMask)
{
    ktest::TempDir tDir;
    struct Case
    {
        const char* mName;
        mode_t mExisting; // 0: no file before
        mode_t mMask;
        mode_t mExpected;
    };
    const Case tCases[] = {
        {"shared.lua", 0644, 077, 0644},
        {"group.blf", 0640, 022, 0640},
        {"private.blf", 0600, 022, 0600},
        {"tool.sh", 0755, 077, 0755},
        {"fresh.lua", 0, 022, 0644},
        {"fresh-private.lua", 0, 077, 0600},
    };
    for (const Case& tCase : tCases) {
        const std::string tPath = tDir.File(tCase.mName);
        if (tCase.mExisting) {
            tDir.Write(tCase.mName, "old");
            ASSERT_EQ(chmod(tPath.c_str(), tCase.mExisting), 0);
        }
        UmaskGuard tMask(tCase.mMask);
        AtomicFileWriter tWriter;
        ASSERT_TRUE(tWriter.Open(tPath.c_str())) << tCase.mName;
        EXPECT_TRUE(tWriter.Write("new", 3));
        ASSERT_TRUE(tWriter.Commit()) << tCase.mName;
        EXPECT_EQ(ktest::TempDir::Read(tPath), "new");
        EXPECT_EQ(ModeOf(tPath), tCase.mExpected) << tCase.mName << std::oct << " has mode " << ModeOf(tPath);
    }
}

TEST(AtomicFileWriter, FailsCleanlyWhereNoFileCanBeMade)
{
    AtomicFileWriter tWriter;
    EXPECT_FALSE(tWriter.Open("/nonexistent-kestrel-dir/file.bin"));
    EXPECT_FALSE(tWriter.Open(nullptr));
    EXPECT_FALSE(tWriter.Write("x", 1));
    EXPECT_FALSE(tWriter.Commit());
}

} // namespace
