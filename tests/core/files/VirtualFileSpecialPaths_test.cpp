// The file reader given a path that is there but is not a regular file: a folder,
// a device, a pipe. Each is refused at once, in both modes, with one line naming
// it and without taking its "size" for a length to allocate.
#include "core/files/VirtualFile.h"

#include "support/StderrCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace {

size_t CountLines(const std::string& pText)
{
    size_t tLines = 0;
    for (char tLetter : pText)
        if (tLetter == '\n') tLines++;
    return tLines;
}

TEST(VirtualFileSpecialPaths, AFolderDeviceOrPipeIsRefusedAtOnceWithOneLine)
{
    ktest::TempDir tDir;
    const std::string tFolder = tDir.File("Save00.blf");
    ASSERT_EQ(mkdir(tFolder.c_str(), 0700), 0);
    // Nobody ever writes to this pipe: a reader that waited for a writer would hang here.
    const std::string tPipe = tDir.File("pipe.blf");
    ASSERT_EQ(mkfifo(tPipe.c_str(), 0600), 0);

    for (const std::string& rPath : {tFolder, std::string("/dev/null"), tPipe}) {
        for (const bool tForceMemory : {true, false}) {
            ktest::StderrCapture tCapture;
            VirtualFile tFile(rPath.c_str(), tForceMemory);
            const std::string tPrinted = tCapture.Stop();
            EXPECT_FALSE(tFile.IsReady()) << rPath;
            EXPECT_TRUE(tFile.IsSpecialFile()) << rPath;
            EXPECT_EQ(tFile.GetLength(), 0) << rPath;
            EXPECT_EQ(CountLines(tPrinted), 1u) << rPath << ": " << tPrinted;
            EXPECT_NE(tPrinted.find(rPath + " is not a regular file"), std::string::npos) << tPrinted;
            EXPECT_EQ(tPrinted.find("allocate"), std::string::npos) << tPrinted;

            // It reads nothing: the destination comes back zeroed, the end reached.
            char tBuffer[4] = {'a', 'b', 'c', 'd'};
            tFile.Read(tBuffer, 1, 4);
            EXPECT_EQ(std::string(tBuffer, 4), std::string(4, '\0')) << rPath;
            EXPECT_TRUE(tFile.IsEndOfData()) << rPath;
        }
    }
}

TEST(VirtualFileSpecialPaths, RegularAndMissingFilesAreNotSpecial)
{
    ktest::TempDir tDir;
    const std::string tPath = tDir.Write("plain.bin", "abc");
    for (const bool tForceMemory : {true, false}) {
        ktest::StderrCapture tCapture;
        VirtualFile tPlain(tPath.c_str(), tForceMemory);
        VirtualFile tMissing(tDir.File("missing.bin").c_str(), tForceMemory);
        EXPECT_EQ(tCapture.Stop(), "");
        EXPECT_TRUE(tPlain.IsReady());
        EXPECT_FALSE(tPlain.IsSpecialFile());
        EXPECT_EQ(tPlain.GetLength(), 3);
        char tBuffer[3] = {};
        tPlain.Read(tBuffer, 1, 3);
        EXPECT_EQ(std::string(tBuffer, 3), "abc");
        EXPECT_FALSE(tMissing.IsReady());
        EXPECT_FALSE(tMissing.IsSpecialFile());
    }
}

} // namespace
