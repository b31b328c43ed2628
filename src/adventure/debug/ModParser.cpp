// The unused-ID report: groups identifiers by prefix and lists the gaps between the
// numbers each prefix uses.
#include "adventure/debug/ModParser.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/DebugManager.h"
#include "core/files/AtomicFileWriter.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>

namespace {

// Reads a file line by line, splits each line into a letter prefix and a number, and marks that
// number as used in the prefix's pack. When the input ends, it walks the packs and writes each
// prefix with its unused ranges up to its highest number. The packs belong to the parser and are
// not cleared between runs, so a second file adds to the first one's numbers.
constexpr int cxLineLen = 1024;
constexpr int cxPrefixLen = 31;
constexpr int cxDigitsLen = 31;
// Has to stay below ModParserPack::cxFlagCount, because a parsed number is used as an index into
// mUsed.
constexpr int cxHighestNumber = 999999;

struct FileCloser
{
    void operator()(FILE* pFile) const { fclose(pFile); }
};

bool IsLetter(char pChar)
{
    return (pChar >= 'a' && pChar <= 'z') || (pChar >= 'A' && pChar <= 'Z');
}

// Digits to a number; anything past the highest number counts as 0.
int ReadNumber(const char* pDigits)
{
    int tValue = 0;
    for (const char* c = pDigits; *c; c++) {
        tValue = tValue * 10 + (*c - '0');
        // Tested after each digit, so the value cannot overflow: at most 999999 * 10 + 9 is
        // formed. "1000000" gives 0, "0042" gives 42.
        if (tValue > cxHighestNumber) return 0;
    }
    return tValue;
}

// Report lines are short: a prefix of at most 31 letters or two numbers.
void WriteLine(AtomicFileWriter& rWriter, const char* pLine, int pLen)
{
    if (pLen > 0) rWriter.Write(pLine, static_cast<size_t>(pLen));
}

} // namespace

// Packs come from malloc, which runs no constructor, so this has to be called before a pack is
// used.
void ModParserPack::Initialize()
{
    mHighest = 0;
    memset(mUsed, 0, sizeof(mUsed));
}

ModParser::ModParser()
{
    mPacks = new BirchLinkedList(true);
}

ModParser::~ModParser()
{
    delete mPacks;
}

void ModParser::ParseFile(const char* pPath)
{
    if (!pPath) return;
    std::unique_ptr<FILE, FileCloser> tInput(fopen(pPath, "r"));
    if (!tInput) return;
    AtomicFileWriter tOutput;
    if (!tOutput.Open("ModOutput.txt")) return;

    char tLine[cxLineLen];
    // The first line without letters has the empty prefix.
    char tPrefix[cxPrefixLen + 1] = {};
    char tPreviousPrefix[cxPrefixLen + 1] = {};
    char tDigits[cxDigitsLen + 1] = "0";
    ModParserPack* rPack = nullptr;
    while (fgets(tLine, sizeof(tLine), tInput.get())) {
        char tNewPrefix[cxPrefixLen + 1] = {};
        char tNewDigits[cxDigitsLen + 1] = {};
        int tPrefixLen = 0;
        int tDigitsLen = 0;
        for (const char* c = tLine; *c; c++) {
            // Letters count only before the first digit: "ABC12D4" gives ABC and 12. Letters past
            // the 31st are dropped, but the scan goes on to the digits.
            if (IsLetter(*c) && tDigitsLen == 0) {
                if (tPrefixLen < cxPrefixLen) tNewPrefix[tPrefixLen++] = *c;
            } else if (isdigit(static_cast<unsigned char>(*c))) {
                if (tDigitsLen < cxDigitsLen) tNewDigits[tDigitsLen++] = *c;
            } else {
                break;
            }
        }
        // A part missing from the line keeps its last value: after "ABC5", a line "7" means ABC 7,
        // and a line "XYZ" after that means XYZ 7.
        if (tPrefixLen > 0) memcpy(tPrefix, tNewPrefix, sizeof(tPrefix));
        if (tDigitsLen > 0) memcpy(tDigits, tNewDigits, sizeof(tDigits));
        const int tNumber = ReadNumber(tDigits);

        // The pack is looked up only when the prefix changes, ignoring case; a run of lines with
        // one prefix reuses the pointer.
        if (!rPack || strcasecmp(tPrefix, tPreviousPrefix) != 0) {
            rPack = static_cast<ModParserPack*>(mPacks->GetElementByName(tPrefix));
            if (!rPack) {
                rPack = static_cast<ModParserPack*>(malloc(sizeof(ModParserPack)));
                if (!rPack) {
                    DebugManager::ForcePrint("ModParser: Out of memory reading %s.\n", pPath);
                    return;
                }
                rPack->Initialize();
                rPack->mHighest = tNumber;
                mPacks->AddElementAsTail(tPrefix, rPack);
            }
        }
        memcpy(tPreviousPrefix, tPrefix, sizeof(tPreviousPrefix));
        rPack->mUsed[tNumber] = true;
        if (tNumber > rPack->mHighest) rPack->mHighest = tNumber;
    }

    DebugManager::ForcePrint("[Beginning Mod Parser Report]\n");
    for (BirchLinkedListEntry* rEntry = mPacks->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const ModParserPack* rEach = static_cast<const ModParserPack*>(rEntry->rData);
        char tLine[128];
        WriteLine(tOutput, tLine, snprintf(tLine, sizeof(tLine), "Namespace: %s\n", rEntry->rName));
        int tRunStart = -1;
        // With 2, 3 and 7 used this reports 0 to 1 and 4 to 6. The highest number is itself used,
        // so a run is always closed before the loop ends.
        for (int n = 0; n <= rEach->mHighest; n++) {
            if (!rEach->mUsed[n]) {
                if (tRunStart < 0) tRunStart = n;
                continue;
            }
            if (tRunStart >= 0) WriteLine(tOutput, tLine, snprintf(tLine, sizeof(tLine), " Empty group: %i to %i\n", tRunStart, n - 1));
            tRunStart = -1;
        }
    }
    if (!tOutput.Commit()) DebugManager::ForcePrint("ModParser: Could not write ModOutput.txt.\n");
    DebugManager::ForcePrint("[Conclude Mod Parser Report]\n");
}
