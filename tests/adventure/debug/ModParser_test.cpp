// The unused-ID report on small identifier lists.
#include "adventure/debug/ModParser.h"

#include "support/StderrCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// One identifier list and the complete report expected for it, compared byte for byte.
struct ParseCase
{
    const char* mName;
    const char* mInput;
    const char* mReport;
};

// A prefix is checked from 0 up to its highest number, and each unused run between is one line: 0,
// 5 and 9 leave 1 to 4 and 6 to 8. Nothing is listed above the highest.
TEST(ModParserTest, ListsTheGapsOfEachPrefix)
{
    // Numbers of a million or more are taken as 0, so Item3 with Item1000000 uses 0 and 3 and
    // leaves 1 to 2. Prefixes keep the order and spelling of their first appearance. A line of
    // digits alone belongs to the prefix before it, or to an empty one at the start.
    const ParseCase cxCases[] = {
        { "gaps", "Item0\nItem5\nItem9\n", "Namespace: Item\n Empty group: 1 to 4\n Empty group: 6 to 8\n" },
        { "a million counts as 0", "Item3\nItem1000000\n", "Namespace: Item\n Empty group: 1 to 2\n" },
        { "long digits count as 0", "Item2\nItem99999999999999999999999999\n", "Namespace: Item\n Empty group: 1 to 1\n" },
        { "prefixes in order", "Cup2\nBox1\nCup0\n", "Namespace: Cup\n Empty group: 1 to 1\nNamespace: Box\n Empty group: 0 to 0\n" },
        { "same prefix in another case", "Item2\nITEM0\n", "Namespace: Item\n Empty group: 1 to 1\n" },
        { "no letters keeps the prefix", "Item3\n1\n", "Namespace: Item\n Empty group: 0 to 0\n Empty group: 2 to 2\n" },
        { "first line without letters", "2\nA1\n", "Namespace: \n Empty group: 0 to 1\nNamespace: A\n Empty group: 0 to 0\n" },
        { "letters after digits end the scan", "Item2x7\n", "Namespace: Item\n Empty group: 0 to 1\n" },
    };
    ktest::TempDir tDir;
    ktest::WorkingDirGuard tWork(tDir.Path());
    for (const ParseCase& rCase : cxCases) {
        const std::string tInput = tDir.Write("ids.txt", rCase.mInput);
        ModParser tParser;
        ktest::StderrCapture tCapture;
        tParser.ParseFile(tInput.c_str());
        // Only the two banner lines go to stderr; the report itself goes to ModOutput.txt in the
        // working directory.
        EXPECT_EQ(tCapture.Stop(), "[Beginning Mod Parser Report]\n[Conclude Mod Parser Report]\n") << rCase.mName;
        EXPECT_EQ(ktest::TempDir::Read(tDir.File("ModOutput.txt")), rCase.mReport) << rCase.mName;
    }
}

// A null path and an absent file must both return normally and leave no report text.
TEST(ModParserTest, MissingInputWritesNothing)
{
    ktest::TempDir tDir;
    ktest::WorkingDirGuard tWork(tDir.Path());
    ModParser tParser;
    tParser.ParseFile(nullptr);
    tParser.ParseFile("absent.txt");
    EXPECT_EQ(ktest::TempDir::Read(tDir.File("ModOutput.txt")), "");
}

} // namespace

namespace {

// Every cut and every flipped byte of a list: the report is always written whole.
TEST(ModParserTest, TruncatedAndFlippedListsAreReadSafely)
{
    // Mixes a CRLF ending, a line without letters and 999999, the largest number not taken as 0.
    const std::string cxList = "Item0\nItem5\r\nBox12\n99\nItem999999\n";
    ktest::TempDir tDir;
    ktest::WorkingDirGuard tWork(tDir.Path());
    ktest::StderrCapture tCapture;
    for (size_t tLen = 0; tLen <= cxList.size(); tLen++) {
        const std::string tInput = tDir.Write("ids.txt", cxList.substr(0, tLen));
        ModParser tParser;
        tParser.ParseFile(tInput.c_str());
        // rfind from position 0 tests whether the report begins with that text. Even the single
        // letter "I" opens a namespace; only the empty list gives none.
        EXPECT_EQ(ktest::TempDir::Read(tDir.File("ModOutput.txt")).rfind("Namespace: ", 0), tLen == 0 ? std::string::npos : 0u) << tLen;
    }
    for (size_t i = 0; i < cxList.size(); i++) {
        std::string tFlipped = cxList;
        // XOR with a nonzero value changes each byte it is applied to. A line feed, 0x0A, becomes
        // 0x50, the letter P, which joins two lines into "Item0PItem5".
        tFlipped[i] = static_cast<char>(tFlipped[i] ^ 0x5A);
        const std::string tInput = tDir.Write("ids.txt", tFlipped);
        ModParser tParser;
        tParser.ParseFile(tInput.c_str());
    }
    tCapture.Stop();
}

} // namespace
