// The script checker on small files written in a scratch folder.
#include "adventure/debug/ScriptHunter.h"

#include "support/StderrCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Writes small scripts to a scratch folder, runs the checker on them, and compares what it prints
// to stderr with the expected warnings. The table test fixes the exact text and return value for
// single files, and the later tests cover absent files, a whole folder, and damaged input. Output
// is readable only through a capture, which must be started before the check and stopped before
// the text is compared.
struct CheckCase
{
    const char* mName;
    std::string mBytes;
    std::string mWarnings; // the lines printed after the path, or empty for a clean file
};

TEST(ScriptHunterTest, ChecksEachPattern)
{
    // Ends just before the line number, so a row adds its own, as in "2." and a line break.
    const std::string cxQuote = " Warning: Non-escaped quote found on line ";
    // A quote counts only when unescaped and on a line that has fnDialogue, once per quote.
    // Bracket runs overlap, so "]]]]" holds two triples and warns twice. The non-ASCII row expects
    // one warning although "]]]" follows: the check ends there, at column 3, after the two bytes
    // of "cd".
    const CheckCase cxCases[] = {
        { "bare quotes in dialogue", "x = 1\nfnDialogue([[Mei: \"Hi\" there]])\n", cxQuote + "2.\n" + cxQuote + "2.\n" },
        { "escaped quotes", "fnDialogue([[Mei: \\\"Hi\\\"]])\n", "" },
        { "quotes without fnDialogue", "fnCutscene([[Mei: \"Hi\"]])\n", "" },
        { "fnDialogue on the line before", "fnDialogue(\n[[\"Hi\"]])\n", "" },
        { "three brackets", "a = b[c[d]]]\n", " Warning: Three R-brackets found on line 1.\n" },
        { "four brackets", "x]]]]\n",
          " Warning: Three R-brackets found on line 1.\n Warning: Three R-brackets found on line 1.\n" },
        { "non-ASCII on line 3", std::string("a\nb\ncd\xc3\xa9 ]]]\n"), " Warning: Non-ASCII character at line 3 column 3.\n" },
        { "Windows line ends", "a\r\nb\r\nc]]]\r\n", " Warning: Three R-brackets found on line 3.\n" },
        { "last byte a carriage return", "fnDialogue([[\"\r", cxQuote + "1.\n" },
        { "clean", "local x = [[text]]\nprint(x)\n", "" },
    };
    ktest::TempDir tDir;
    for (const CheckCase& rCase : cxCases) {
        const std::string tPath = tDir.Write("case.lua", rCase.mBytes);
        ktest::StderrCapture tCapture;
        const bool tReported = ScriptHunter::CheckBinaryForBugs(tPath.c_str());
        const std::string tText = tCapture.Stop();
        // The return value is true exactly when the row expects a warning.
        EXPECT_EQ(tReported, !rCase.mWarnings.empty()) << rCase.mName;
        // The path is printed on a line of its own before the warnings, and a clean file prints
        // nothing at all, not even its path.
        EXPECT_EQ(tText, rCase.mWarnings.empty() ? "" : tPath + "\n" + rCase.mWarnings) << rCase.mName;
    }
}

TEST(ScriptHunterTest, MissingFilesReportNothing)
{
    EXPECT_FALSE(ScriptHunter::CheckBinaryForBugs(nullptr));
    // A file that can't be opened gives the same answer as a clean one.
    EXPECT_FALSE(ScriptHunter::CheckBinaryForBugs("/nonexistent/kestrel/file.lua"));
}

TEST(ScriptHunterTest, ExecuteChecksTheFolderScripts)
{
    ktest::TempDir tDir;
    tDir.Write("Scripts/Bad.lua", "x]]]\n");
    // The upper-case extension must still count as a script, which makes the scanned total 2.
    // Notes.txt holds a bad pattern but must be passed over.
    tDir.Write("Scripts/Good.LUA", "x = 1\n");
    tDir.Write("Scripts/Notes.txt", "]]]\n");
    const std::string tFolder = tDir.File("Scripts/");
    ScriptHunter tHunter;
    // Running with no directory set must be harmless. It happens before the capture, so nothing it
    // prints can satisfy the checks below.
    tHunter.Execute();
    tHunter.SetTargetDirectory(tFolder.c_str());
    ktest::StderrCapture tCapture;
    tHunter.Execute();
    const std::string tText = tCapture.Stop();
    EXPECT_NE(tText.find("Script Hunter runs on " + tFolder + ". 4 files found.\n"), std::string::npos) << tText;
    EXPECT_NE(tText.find("Bad.lua\n Warning: Three R-brackets found on line 1.\n"), std::string::npos) << tText;
    EXPECT_EQ(tText.find("Notes.txt\n Warning"), std::string::npos) << tText;
    EXPECT_NE(tText.find("Script hunter completes. 2 lua files scanned.\n"), std::string::npos) << tText;
}

} // namespace

namespace {

// Every cut and every flipped byte of a file holding each pattern: the checker reads
// within the file and never reports past a cut.
TEST(ScriptHunterTest, TruncatedAndFlippedFilesAreReadSafely)
{
    const std::string cxFile = "fnDialogue([[Mei: \"Hi\"]])\r\nx = a[b[c]]]\r\n\xc3\xa9\r";
    ktest::TempDir tDir;
    ktest::StderrCapture tCapture;
    // Runs from the empty file up to and including the uncut one.
    for (size_t tLen = 0; tLen <= cxFile.size(); tLen++) {
        const std::string tPath = tDir.Write("cut.lua", cxFile.substr(0, tLen));
        ScriptHunter::CheckBinaryForBugs(tPath.c_str());
    }
    for (size_t i = 0; i < cxFile.size(); i++) {
        std::string tFlipped = cxFile;
        // The mask changes the byte for certain but leaves its top bit alone, so ASCII stays
        // ASCII: a quote, 0x22, becomes 0x78, the letter x.
        tFlipped[i] = static_cast<char>(tFlipped[i] ^ 0x5A);
        const std::string tPath = tDir.Write("flip.lua", tFlipped);
        ScriptHunter::CheckBinaryForBugs(tPath.c_str());
    }
    const std::string tText = tCapture.Stop();
    // The uncut file alone guarantees this text; beyond it, the loops only need to finish without
    // a crash.
    EXPECT_NE(tText.find("Non-ASCII"), std::string::npos);
}

} // namespace
