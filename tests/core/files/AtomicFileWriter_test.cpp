// Replacing a file whole or not at all.
#include "core/files/AtomicFileWriter.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <dirent.h>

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

TEST(AtomicFileWriter, FailsCleanlyWhereNoFileCanBeMade)
{
    AtomicFileWriter tWriter;
    EXPECT_FALSE(tWriter.Open("/nonexistent-kestrel-dir/file.bin"));
    EXPECT_FALSE(tWriter.Open(nullptr));
    EXPECT_FALSE(tWriter.Write("x", 1));
    EXPECT_FALSE(tWriter.Commit());
}

} // namespace
