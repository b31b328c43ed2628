// The file reader in both modes: bounded reads, zero fill, end-of-data flag,
// clamped seeks, string prefixes and the write of the memory copy.
#include "core/files/VirtualFile.h"

#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

class VirtualFileModes : public ::testing::TestWithParam<bool>
{
protected:
    ktest::TempDir mDir;
};

TEST_P(VirtualFileModes, ReadPastTheEndZeroFillsAndFlags)
{
    const std::string tPath = mDir.Write("ten.bin", "0123456789");
    VirtualFile tFile(tPath.c_str(), GetParam());
    ASSERT_TRUE(tFile.IsReady());
    EXPECT_EQ(tFile.IsInMemoryMode(), GetParam());
    EXPECT_EQ(tFile.GetLength(), 10);

    char tBuf[8];
    tFile.Seek(2);
    tFile.Read(tBuf, 1, 4);
    EXPECT_EQ(std::string(tBuf, 4), "2345");
    EXPECT_FALSE(tFile.IsEndOfData());
    EXPECT_EQ(tFile.GetRemainingBytes(), 4);

    memset(tBuf, 'z', sizeof(tBuf));
    tFile.Seek(6);
    tFile.Read(tBuf, 2, 4);
    EXPECT_EQ(std::string(tBuf, 8), std::string("6789\0\0\0\0", 8));
    EXPECT_EQ(tFile.GetCurPosition(), 14);
    EXPECT_TRUE(tFile.IsEndOfData());
    EXPECT_EQ(tFile.GetRemainingBytes(), 0);

    tFile.ClearEndOfData();
    tFile.Seek(0);
    tFile.Read(tBuf, 1, 1);
    EXPECT_EQ(tBuf[0], '0');
    EXPECT_FALSE(tFile.IsEndOfData());

    // A count that cannot be multiplied out reads nothing and flags.
    tFile.Read(tBuf, SIZE_MAX / 2, 4);
    EXPECT_TRUE(tFile.IsEndOfData());
    tFile.Read(nullptr, 1, 4);
    EXPECT_EQ(tFile.GetCurPosition(), 1);
}

TEST_P(VirtualFileModes, SeekRelativeClampsToTheFile)
{
    const std::string tPath = mDir.Write("ten.bin", "0123456789");
    VirtualFile tFile(tPath.c_str(), GetParam());
    tFile.SeekRelative(100);
    EXPECT_EQ(tFile.GetCurPosition(), 9);
    tFile.Seek(3);
    tFile.SeekRelative(-100);
    EXPECT_EQ(tFile.GetCurPosition(), 0);
    tFile.Seek(-5);
    EXPECT_EQ(tFile.GetCurPosition(), 0);
}

TEST_P(VirtualFileModes, SkipsPastTheEndRaiseEndOfData)
{
    // A four-character string, two bytes, then a prefix promising more than is left.
    const std::string tPath = mDir.Write("skip.bin", std::string("\x04" "abcd" "xy" "\x09" "z", 9));
    VirtualFile tFile(tPath.c_str(), GetParam());
    tFile.SkipLenString();
    EXPECT_EQ(tFile.GetCurPosition(), 5);
    tFile.SkipBytes(2);
    EXPECT_EQ(tFile.GetCurPosition(), 7);
    EXPECT_FALSE(tFile.IsEndOfData());
    tFile.SkipLenString();
    EXPECT_TRUE(tFile.IsEndOfData());
    EXPECT_EQ(tFile.GetRemainingBytes(), 0);

    tFile.ClearEndOfData();
    tFile.Seek(0);
    tFile.SkipBytes(9);
    EXPECT_FALSE(tFile.IsEndOfData());
    tFile.SkipBytes(1);
    EXPECT_TRUE(tFile.IsEndOfData());
}

TEST_P(VirtualFileModes, LengthPrefixedStrings)
{
    std::string tBytes("\x03" "abc" "\x00" "\x02\x00" "xy" "\x00\x00", 11);
    tBytes += std::string("\x00", 1) + std::string(256, 'k');
    const std::string tPath = mDir.Write("s.bin", tBytes);
    VirtualFile tFile(tPath.c_str(), GetParam());

    char* tText = tFile.ReadLenString();
    EXPECT_STREQ(tText, "abc");
    free(tText);
    tText = tFile.ReadLenString(); // 8-bit prefix 0, rule off
    EXPECT_STREQ(tText, "");
    free(tText);
    tFile.SetUseOneByteForStringLengths(false);
    tText = tFile.ReadLenString();
    EXPECT_STREQ(tText, "xy");
    free(tText);
    tFile.SetZeroMeans256(true);
    tText = tFile.ReadLenString(); // two-byte prefix 0 stays empty under the rule
    EXPECT_STREQ(tText, "");
    free(tText);
    tFile.SetUseOneByteForStringLengths(true);
    tText = tFile.ReadLenString(); // 8-bit prefix 0 under the rule: 256 characters
    EXPECT_EQ(std::string(tText), std::string(256, 'k'));
    free(tText);
    EXPECT_FALSE(tFile.IsEndOfData());

    // A prefix that promises more than the file holds gives a bounded, zero-filled string.
    tFile.Seek(0);
    tFile.SkipLenString();
    EXPECT_EQ(tFile.GetCurPosition(), 4);
    tFile.Seek(static_cast<int64_t>(tBytes.size()) - 1);
    tText = tFile.ReadLenString();
    EXPECT_EQ(strlen(tText), 0u);
    free(tText);
    EXPECT_TRUE(tFile.IsEndOfData());
}

INSTANTIATE_TEST_SUITE_P(MemoryAndStreamed, VirtualFileModes, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& pInfo) { return pInfo.param ? "Memory" : "Streamed"; });

TEST(VirtualFile, NullPathOrMissingFileIsNotReady)
{
    char tBuf[4] = {'a', 'b', 'c', 'd'};
    VirtualFile tNull(nullptr, true);
    EXPECT_FALSE(tNull.IsReady());
    tNull.Read(tBuf, 1, 4);
    EXPECT_TRUE(tNull.IsEndOfData());

    VirtualFile tMissing("/nonexistent/kestrel/file.bin", false);
    EXPECT_FALSE(tMissing.IsReady());
}

TEST(VirtualFile, RamLoadingSwitchSelectsMemoryMode)
{
    ktest::TempDir tDir;
    const std::string tPath = tDir.Write("a.bin", "abc");
    ktest::ValueGuard tGuard(VirtualFile::xUseRAMLoading, true);
    VirtualFile tFile(tPath.c_str(), false);
    EXPECT_TRUE(tFile.IsInMemoryMode());
    ASSERT_NE(tFile.GetData(), nullptr);
    EXPECT_EQ(memcmp(tFile.GetData(), "abc", 3), 0);
}

TEST(VirtualFile, WriteCopiesTheMemoryImageAndRefusesInStreamedMode)
{
    ktest::TempDir tDir;
    const std::string tPath = tDir.Write("a.bin", std::string("x\0y", 3));
    VirtualFile tMemory(tPath.c_str(), true);
    tMemory.Write(tDir.File("copy.bin").c_str());
    EXPECT_EQ(ktest::TempDir::Read(tDir.File("copy.bin")), std::string("x\0y", 3));

    VirtualFile tStreamed(tPath.c_str(), false);
    ktest::StderrCapture tCapture;
    EXPECT_EQ(tStreamed.GetData(), nullptr);
    tStreamed.Write(tDir.File("other.bin").c_str());
    EXPECT_EQ(tCapture.Stop(),
              "VirtualFile Error: Unable to return valid data pointer when in drive-loading mode.\n"
              "VirtualFile Error: Unable to write file when in drive-loading mode.\n");
    EXPECT_EQ(ktest::TempDir::Read(tDir.File("other.bin")), "");
}

TEST(VirtualFile, ReadImagePadsRowsAndColumns)
{
    ktest::TempDir tDir;
    const std::string tPath = tDir.Write("img.bin", "ABCD");
    VirtualFile tFile(tPath.c_str(), true);
    char tOut[12];
    memset(tOut, 'z', sizeof(tOut));
    tFile.ReadImage(tOut, 2, 2, 3, 4, 1); // 2 blank rows of 3, then AB0, CD0
    EXPECT_EQ(std::string(tOut, 12), std::string("\0\0\0\0\0\0AB\0CD\0", 12));
}

} // namespace
