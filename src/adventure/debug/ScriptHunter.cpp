// The script checker: lists one folder and reads each Lua script byte by byte,
// printing the file's path before its first warning.
#include "adventure/debug/ScriptHunter.h"

#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/files/BirchFileSystem.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <strings.h>
#include <vector>

namespace {

// Some '.' of the path is followed by "lua" in any case.
bool IsScriptPath(const char* pPath)
{
    // Searched from the end, and text may follow the match, so "a.lua.bak" counts as a script too.
    for (const char* c = pPath + strlen(pPath); c > pPath; c--) {
        if (c[-1] == '.' && !strncasecmp(c, "lua", 3)) return true;
    }
    return false;
}

// Prints the file's path once, before its first warning.
struct FileReport
{
    const char* rPath;
    bool mAny = false;

    void Warn(const char* pFormat, int pValue, int pSecond = 0)
    {
        if (!mAny) DebugManager::ForcePrint("%s\n", rPath);
        mAny = true;
        // Formats with a single number leave pSecond unused.
        DebugManager::ForcePrint(pFormat, pValue, pSecond);
    }
};

} // namespace

ScriptHunter::~ScriptHunter()
{
    free(mTargetDirectory);
}

void ScriptHunter::SetTargetDirectory(const char* pPath)
{
    ResetString(mTargetDirectory, pPath);
}

void ScriptHunter::Execute()
{
    if (!mTargetDirectory) return;
    BirchFileSystem tScanner;
    tScanner.ScanDirectory(mTargetDirectory);
    DebugManager::ForcePrint("Script Hunter runs on %s. %i files found.\n", mTargetDirectory, tScanner.GetTotalEntries());
    int tScanned = 0;
    for (int i = 0; i < tScanner.GetTotalEntries(); i++) {
        const FileInfo* rInfo = tScanner.GetEntry(i);
        // Entries without a path and files that are not scripts are skipped, so the two printed
        // counts can differ.
        if (!rInfo || !rInfo->mPath || !IsScriptPath(rInfo->mPath)) continue;
        CheckBinaryForBugs(rInfo->mPath);
        tScanned++;
    }
    DebugManager::ForcePrint("Script hunter completes. %i lua files scanned.\n", tScanned);
}

// False also covers a null path and a file that cannot be opened, so it does not prove that the
// file was read.
bool ScriptHunter::CheckBinaryForBugs(const char* pPath)
{
    if (!pPath) return false;
    std::ifstream tFile(pPath, std::ios::binary);
    if (!tFile) return false;
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<unsigned char> tBytes((std::istreambuf_iterator<char>(tFile)), std::istreambuf_iterator<char>());

    static const char cxDialogue[] = "fnDialogue";
    constexpr int cxDialogueLen = sizeof(cxDialogue) - 1;
    FileReport tReport{ pPath };
    int tLine = 0;
    int tColumn = 0;
    int tOpenCount = 0;
    int tCloseCount = 0;
    // Carried across line ends, as a long string may span lines; tIsDialogueLine is cleared at
    // each one.
    bool tInLongString = false;
    int tMatched = 0;
    bool tIsDialogueLine = false;
    unsigned char tPrevious = 0;

    for (size_t i = 0; i < tBytes.size(); i++) {
        unsigned char tByte = tBytes[i];
        tColumn++;
        if (tByte >= 128) {
            tReport.Warn(" Warning: Non-ASCII character at line %i column %i.\n", tLine + 1, tColumn);
            // Reading stops at the first such byte, so a multi-byte character gives one warning
            // and nothing after it is checked.
            break;
        }
        if (!tIsDialogueLine) {
            if (tByte == static_cast<unsigned char>(cxDialogue[tMatched])) {
                tMatched++;
                // Stays set to the end of the line, and no further matching is done meanwhile, so
                // tMatched never indexes past the name.
                if (tMatched == cxDialogueLen) tIsDialogueLine = true;
            } else {
                tMatched = 0;
            }
        }
        if (tByte == ']') {
            tCloseCount++;
            if (tCloseCount == 2) tInLongString = false;
            // The second bracket closes the string and the third warns; a fourth in a row warns
            // again.
            if (tCloseCount >= 3) tReport.Warn(" Warning: Three R-brackets found on line %i.\n", tLine + 1);
        } else {
            tCloseCount = 0;
        }
        if (tByte == '[') {
            tOpenCount++;
            if (tOpenCount == 2) tInLongString = true;
        } else {
            tOpenCount = 0;
        }
        if (tByte == '\r' || tByte == '\n') {
            tCloseCount = 0;
            tMatched = 0;
            tIsDialogueLine = false;
            tLine++;
            tColumn = 0;
            // The byte after a carriage return is taken as the rest of the line end;
            // a file that ends on the carriage return simply ends there.
            if (tByte == '\r') {
                if (i + 1 >= tBytes.size()) break;
                // Taking the byte here makes "\r\n" one line end; otherwise the "\n" would be
                // counted as a second line.
                tByte = tBytes[++i];
            }
        }
        // For fnDialogue([[Say "hi"]]) both quotes are reported. The same quotes on a line without
        // fnDialogue, or written \" inside the string, pass.
        if (tByte == '"' && tPrevious != '\\' && tInLongString && tIsDialogueLine) {
            tReport.Warn(" Warning: Non-escaped quote found on line %i.\n", tLine + 1);
        }
        tPrevious = tByte;
    }
    return tReport.mAny;
}
