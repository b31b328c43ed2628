// Common helpers: the error log line, failing allocations, owned strings, the
// command-line parsers, angles, powers of two and the completeness check.
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/options/OptionsManager.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>

// A failing allocation must come back as null under the address sanitizer too.
extern "C" __attribute__((weak)) const char* __asan_default_options()
{
    // Without this option the sanitizer ends the process on an oversized request, and the test
    // that expects a null block could not go on.
    return "allocator_may_return_null=1";
}

namespace {

// asctime text: "Www Mmm dd hh:mm:ss yyyy\n".
const char* const cxAsctimePattern = "[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}\n";

// Tests run inside a temporary directory because the error log is written under a relative name
// and read back from there. The globals touched here are shared by the whole process. mDir must
// stay declared before mCwd, since mCwd is built from its path and has to be destroyed first.
class CommonTest : public ::testing::Test
{
protected:
    ktest::TempDir mDir;
    ktest::WorkingDirGuard mCwd{mDir.Path()};
    ktest::ValueGuard<int> mLine{gxMemoryLine};
    // The parsers report failure through this flag, so tests start with it cleared.
    ktest::ValueGuard<bool> mErrorFlag{OptionsManager::xErrorFlag, false};
    // gxMemoryFile is a character array, so its text is copied here and written back in TearDown.
    std::string mSavedFile = gxMemoryFile;
    void TearDown() override { CopyBounded(gxMemoryFile, sizeof(gxMemoryFile), mSavedFile.c_str()); }
};

TEST_F(CommonTest, ErrorLogLineShape)
{
    // As a format, "% i" would be a valid conversion, so finding it unchanged in the log shows the
    // issue is written as plain text.
    LogIssue("First % issue");
    CopyBounded(gxLastIssue, sizeof(gxLastIssue), "Second");
    // LogIssue has already written its own entry. LogError takes its text from gxLastIssue and
    // then sets that back to "No issue.", so an old issue is not logged twice.
    LogError();
    EXPECT_STREQ(gxLastIssue, "No issue.");
    const std::string tLog = ktest::TempDir::Read(mDir.File("ErrorLog.txt"));
    // The asctime text ends in a newline, so the message starts on the next line with " - ".
    // regex_match covers the whole file, which allows exactly these two entries.
    const std::regex tShape(std::string(cxAsctimePattern) + " - First % issue\n" + cxAsctimePattern + " - Second\n");
    EXPECT_TRUE(std::regex_match(tLog, tShape)) << tLog;
}

TEST_F(CommonTest, FailingAllocationReportsTheRecordedPlace)
{
    SetMemoryData("src/world/Somewhere.cpp", 88);
    SetMemoryData("ignored.cpp", 0);
    SetMemoryData(nullptr, 12);
    ktest::StderrCapture tCapture;
    // A request this close to SIZE_MAX cannot be met, so the failure path runs whatever memory the
    // machine has.
    void* tBlock = kestmemoryalloc(SIZE_MAX - 4096);
    EXPECT_EQ(tBlock, nullptr);
    const std::string tExpected = "Error, unable to allocate memory. Report: src/world/Somewhere.cpp line 88";
    // The address sanitizer may add a warning line of its own before ours.
    const std::string tErrors = tCapture.Stop();
    // The sizes are unsigned, so the subtraction below would wrap around if the output were
    // shorter than the message and its newline.
    ASSERT_GE(tErrors.size(), tExpected.size() + 1);
    EXPECT_EQ(tErrors.substr(tErrors.size() - tExpected.size() - 1), tExpected + "\n");
    // The failed allocation has also been logged, which puts the issue text back to its resting
    // value.
    EXPECT_STREQ(gxLastIssue, "No issue.");
    const std::string tLog = ktest::TempDir::Read(mDir.File("ErrorLog.txt"));
    EXPECT_TRUE(std::regex_match(tLog, std::regex(std::string(cxAsctimePattern) + " - " + tExpected + "\n"))) << tLog;

    // A place longer than the record is cut, never overrun.
    const std::string tLong(400, 'p');
    SetMemoryData(tLong.c_str(), 3);
    // One byte of the record is kept for the terminator, so the text is one shorter than
    // cxMemoryFileLen.
    EXPECT_EQ(strlen(gxMemoryFile), static_cast<size_t>(cxMemoryFileLen - 1));
}

TEST_F(CommonTest, OwnedStrings)
{
    char* tText = nullptr;
    ResetString(tText, "hello world");
    char* const tSame = tText;
    // Resetting a string to itself must keep the block, since freeing it first would destroy the
    // source.
    ResetString(tText, tText);
    EXPECT_EQ(tText, tSame);
    // The copy has to be made before the old block is freed, because offset 6 of "hello world"
    // points into that block.
    ResetString(tText, tText + 6); // a source inside the old string
    EXPECT_STREQ(tText, "world");
    // A null source releases the string and leaves the pointer null, so nothing remains to be
    // freed here.
    ResetString(tText, nullptr);
    EXPECT_EQ(tText, nullptr);

    // The result is a heap block that the caller must free.
    char* tFormatted = InitializeString("%s-%03d %%", "id", 7);
    EXPECT_STREQ(tFormatted, "id-007 %");
    free(tFormatted);
    // A null format still gives an owned block holding an empty string, so callers can free it in
    // the same way.
    tFormatted = InitializeString(nullptr);
    EXPECT_STREQ(tFormatted, "");
    free(tFormatted);
    // The text is longer than the format buffer, so the result is cut to its length less the
    // terminator.
    const std::string tHuge(40000, 'h');
    tFormatted = InitializeString("%s", tHuge.c_str());
    EXPECT_EQ(strlen(tFormatted), static_cast<size_t>(cxFormatBufferLen - 1));
    free(tFormatted);

    char tSmall[4];
    // Four bytes hold three characters and the terminator, so "abcdef" becomes "abc".
    CopyBounded(tSmall, sizeof(tSmall), "abcdef");
    EXPECT_STREQ(tSmall, "abc");
    CopyBounded(tSmall, sizeof(tSmall), nullptr);
    EXPECT_STREQ(tSmall, "");

    char** tHolder = static_cast<char**>(malloc(sizeof(char*)));
    *tHolder = strdup("x");
    // The holder is written again after this call, so FreeDubChar may release only the string.
    // After DubFreeDubChar the test neither reads nor frees the holder.
    FreeDubChar(tHolder);
    *tHolder = strdup("y");
    DubFreeDubChar(tHolder);
    FreeDubChar(nullptr);
    DubFreeDubChar(nullptr);
    // tSmall lives on the stack, so this call must not try to free it.
    DontDeleteThis(tSmall);
}

TEST_F(CommonTest, ArgumentParsingTable)
{
    const char* const tLine = "cmd a \"b c\" d";
    // The command word is not counted and a quoted part counts as one, which leaves a, "b c" and
    // d.
    EXPECT_EQ(GetTotalArguments(tLine), 3);
    // Arguments are numbered from 0. Argument 1 starts at its opening quote, at index 6 after "cmd
    // a ".
    EXPECT_EQ(ScanToArgument(tLine, 1), 6);
    EXPECT_EQ(tLine[ScanToArgument(tLine, 1)], '"');
    EXPECT_FALSE(OptionsManager::xErrorFlag);

    struct Case
    {
        const char* rLine;
        int rArgument;
        const char* rText; // null: no string, error flag set
    };
    // A backslash is dropped only before a quote, so path\to\x keeps its own. An unclosed quote
    // runs to the end of the line, and an empty pair of quotes counts as a failure just like a
    // missing argument.
    const Case tCases[] = {
        {"cmd a \"b c\" d", 0, "a"},
        {"cmd a \"b c\" d", 1, "b c"},
        {"cmd a \"b c\" d", 2, "d"},
        {"cmd a \"b c\" d", 3, nullptr},
        {"cmd a \"b c\" d", -1, nullptr},
        {"cmd \"say \\\"hi\\\" now\"", 0, "say \"hi\" now"},
        {"cmd \"\"", 0, nullptr},
        {"cmd path\\to\\x", 0, "path\\to\\x"},
        {"cmd    spaced   out", 1, "out"},
        {"cmd \"open ended", 0, "open ended"},
        {"cmd", 0, nullptr},
        {nullptr, 0, nullptr},
    };
    for (const Case& tCase : tCases) {
        // The flag is cleared for each row so that a failure in one row cannot show up in the
        // next.
        OptionsManager::xErrorFlag = false;
        char* tResult = GetArgumentS(tCase.rLine, tCase.rArgument);
        if (tCase.rText) {
            EXPECT_STREQ(tResult, tCase.rText) << tCase.rLine;
            EXPECT_FALSE(OptionsManager::xErrorFlag) << tCase.rLine;
        } else {
            EXPECT_EQ(tResult, nullptr) << (tCase.rLine ? tCase.rLine : "null");
            EXPECT_TRUE(OptionsManager::xErrorFlag) << (tCase.rLine ? tCase.rLine : "null");
        }
        // The caller owns the returned text; free accepts the null of the failing rows.
        free(tResult);
    }

    struct NumberCase
    {
        const char* rLine;
        int rArgument;
        float rFloat;
        int rInt;
        bool rErrorFlag;
    };
    // Integers are cut toward zero, so -2.7 gives -2, and values out of range stop at the int
    // limits. Words and quoted numbers read as 0 without an error; only a missing argument raises
    // the flag.
    const NumberCase tNumbers[] = {
        {"cmd -2.7", 0, -2.7f, -2, false},
        {"cmd 12 3.5", 1, 3.5f, 3, false},
        {"cmd \"4\"", 0, 0.0f, 0, false},
        {"cmd word", 0, 0.0f, 0, false},
        {"cmd", 0, 0.0f, 0, true},
        {"cmd 1e30", 0, 1e30f, 2147483647, false},
        {"cmd -1e30", 0, -1e30f, -2147483647 - 1, false},
    };
    for (const NumberCase& tCase : tNumbers) {
        OptionsManager::xErrorFlag = false;
        EXPECT_EQ(GetArgumentF(tCase.rLine, tCase.rArgument), tCase.rFloat) << tCase.rLine;
        EXPECT_EQ(GetArgumentI(tCase.rLine, tCase.rArgument), tCase.rInt) << tCase.rLine;
        EXPECT_EQ(OptionsManager::xErrorFlag, tCase.rErrorFlag) << tCase.rLine;
    }
    EXPECT_EQ(GetArgumentI("cmd nan", 0), 0);
    // Cleared again so that the flag checked below can only come from the null line.
    OptionsManager::xErrorFlag = false;
    EXPECT_EQ(GetTotalArguments(nullptr), 0);
    EXPECT_TRUE(OptionsManager::xErrorFlag);
}

TEST_F(CommonTest, AnglesPowersAndChance)
{
    // Whole turns are removed until the angle is in 0 to 360, with 360 itself left out: 725 - 720
    // = 5, -30 + 360 = 330, and 360 becomes 0.
    const float tAngles[][2] = {{-30.0f, 330.0f}, {725.0f, 5.0f}, {0.0f, 0.0f}, {360.0f, 0.0f}, {-720.0f, 0.0f},
                                {359.5f, 359.5f}, {1.0e9f, std::fmod(1.0e9f, 360.0f)}};
    for (const auto& tCase : tAngles) {
        float tAngle = tCase[0];
        ClampToCircle(tAngle);
        EXPECT_EQ(tAngle, tCase[1]) << tCase[0];
    }
    // At 3.0e38 a step of 360 is smaller than the gap between floats, so a loop of single turns
    // would never end. Infinities and NaN must also come out as a normal angle.
    for (float tOdd : {INFINITY, -INFINITY, NAN, -1.0e30f, 3.0e38f}) {
        float tAngle = tOdd;
        ClampToCircle(tAngle); // must return
        EXPECT_TRUE(tAngle >= 0.0f && tAngle < 360.0f) << tOdd;
    }

    // The result is the largest power of two that is not above the input, so 1000 gives 512 and
    // not the closer 1024; 0 stays 0.
    const unsigned int tSquares[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {1000, 512}, {1024, 1024}, {4294967295u, 2147483648u}};
    for (const auto& tCase : tSquares) EXPECT_EQ(GetNearestSquare(tCase[0]), tCase[1]) << tCase[0];

    EXPECT_EQ(CompareSortingPackages(nullptr, nullptr), 0);
    int tA = 1, tB = 2;
    // Two different values still compare as equal, so this comparison gives a sort no order for
    // them.
    EXPECT_EQ(CompareSortingPackages(&tA, &tB), 0);

    srand(99);
    const int tRoll = rand() % 1001;
    // The same seed replays the same draw, so GetRandomPercent must use exactly one rand() % 1001.
    // Its 0 to 1000 divided by 1000 includes both 0 and 1.
    srand(99);
    EXPECT_EQ(GetRandomPercent(), static_cast<float>(tRoll) / 1000.0f);
    for (int i = 0; i < 2000; i++) {
        const float tPercent = GetRandomPercent();
        ASSERT_TRUE(tPercent >= 0.0f && tPercent <= 1.0f);
    }
    EXPECT_GE(GetGameTime(), 0.0f);
}

TEST_F(CommonTest, VerifyStructureTable)
{
    // Only the addresses matter here; the values are not set or read.
    int tTargets[4];
    void* tFull[3] = {&tTargets[0], &tTargets[1], &tTargets[2]};
    void* tHole[3] = {&tTargets[0], nullptr, &tTargets[2]};
    struct Case
    {
        void* const* rBlock;
        int rSize;
        int rStride;
        bool rExpected;
    };
    // Sizes and strides are in bytes, and the rows assume 8-byte pointers. A size or stride of 0
    // fails, as does a null block. In the 24/16 row the null at offset 8 is stepped over, so the
    // check passes.
    const Case tCases[] = {
        {tFull, 24, 8, true},
        {tHole, 24, 8, false},
        {tHole, 20, 8, false},   // two slots: 20 / 8
        {tHole, 8, 8, true},     // only the first slot
        {tHole, 24, 16, true},   // slots 0 and 2
        {tFull, 0, 8, false},
        {tFull, 24, 0, false},
        {nullptr, 24, 8, false},
        {tFull, 12, 4, true},    // slots whose pointer would run past the block are not read
    };
    for (const Case& tCase : tCases) {
        EXPECT_EQ(VerifyStructure(tCase.rBlock, tCase.rSize, tCase.rStride), tCase.rExpected)
            << tCase.rSize << "/" << tCase.rStride;
        ktest::StderrCapture tQuiet;
        // The last argument turns on the slot listing, which must not change the result.
        EXPECT_EQ(VerifyStructure(tCase.rBlock, tCase.rSize, tCase.rStride, true), tCase.rExpected);
    }

    ktest::StderrCapture tCapture;
    EXPECT_FALSE(VerifyStructure(tHole, 24, 8, true));
    char tExpected[256];
    // The text %p gives for null depends on the C library, so the expected listing is built with
    // the same conversion. Slot 2 must appear after the null slot 1, so the listing does not stop
    // at the first hole.
    snprintf(tExpected, sizeof(tExpected), "Begin.\n Slot 0: %p\n Slot 1: %p\n Slot 2: %p\n", tHole[0],
             static_cast<void*>(nullptr), tHole[2]);
    EXPECT_EQ(tCapture.Stop(), tExpected);
}

} // namespace
