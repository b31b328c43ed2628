// Tracked allocation, the error log, owned strings and the standard deleters.
#include "core/base/Common.h"

#include "core/base/DebugManager.h"
#include "core/options/OptionsManager.h"

#include <SDL.h>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

// Gives the engine malloc-based blocks and strings, bounded copies, command-line parsing and small
// numeric helpers. A caller records its source place first; if the allocation then fails, that
// place is printed and passed through LogIssue to LogError, which writes it to disk. The argument
// readers find their word with ScanToArgument, where index 0 means failure, and report trouble
// through OptionsManager::xErrorFlag, which nothing here clears. The issue text, the source place
// and the format buffer are shared globals without locking, so these helpers expect one thread at
// a time.
char gxMemoryFile[cxMemoryFileLen] = "Not Set";
int gxMemoryLine = 0;
char gxLastIssue[cxLastIssueLen] = "No issue.";

namespace {
// Scratch space for InitializeString. The next call overwrites it, so each result is copied out
// before returning.
char gxFormatBuffer[cxFormatBufferLen];
}

void CopyBounded(char* pDest, size_t pSize, const char* pSource)
{
    if (!pDest || pSize == 0) return;
    if (!pSource) {
        pDest[0] = '\0';
        return;
    }
    // Looks at no more than pSize - 1 characters, which leaves room for the terminator: with a
    // size of 4, "abcdef" is stored as "abc".
    const size_t tLen = strnlen(pSource, pSize - 1);
    memcpy(pDest, pSource, tLen);
    pDest[tLen] = '\0';
}

void SetMemoryData(const char* pFile, int pLine)
{
    if (!pFile || pLine == 0) return;
    CopyBounded(gxMemoryFile, sizeof(gxMemoryFile), pFile);
    gxMemoryLine = pLine;
}

void* kestmemoryalloc(size_t pSize)
{
    void* tBlock = malloc(pSize);
    if (tBlock) return tBlock;

    DebugManager::ForcePrint("Error, unable to allocate memory. Report: %s line %i\n", gxMemoryFile, gxMemoryLine);
    // The message is built on the stack because the heap has just failed. LogIssue cuts it to 255
    // characters.
    char tIssue[cxLastIssueLen + 64];
    snprintf(tIssue, sizeof(tIssue), "Error, unable to allocate memory. Report: %s line %i", gxMemoryFile, gxMemoryLine);
    LogIssue(tIssue);
    return nullptr;
}

void LogError()
{
    FILE* tLog = fopen("ErrorLog.txt", "a");
    if (tLog) {
        const time_t tNow = time(nullptr);
        const struct tm* tLocal = localtime(&tNow);
        const char* tStamp = tLocal ? asctime(tLocal) : nullptr;
        // asctime ends its text with a newline and the fallback does the same, so an entry takes
        // two lines: the time, then the issue.
        fprintf(tLog, "%s - %s\n", tStamp ? tStamp : "Unknown time\n", gxLastIssue);
        fclose(tLog);
    }
    // The issue is cleared even when the log could not be opened.
    CopyBounded(gxLastIssue, sizeof(gxLastIssue), "No issue.");
}

void LogIssue(const char* pMessage)
{
    CopyBounded(gxLastIssue, sizeof(gxLastIssue), pMessage);
    LogError();
}

void ResetString(char*& pTarget, const char* pSource)
{
    // Resetting a string to itself keeps its block, so pointers into it stay valid.
    if (pTarget == pSource) return;
    // The copy is made before the old string is freed: the source may lie inside it.
    char* tCopy = nullptr;
    if (pSource) {
        const size_t tLen = strlen(pSource);
        tCopy = static_cast<char*>(kestmemoryalloc(tLen + 1));
        if (tCopy) memcpy(tCopy, pSource, tLen + 1);
    }
    // If the copy could not be allocated, the old text is freed all the same and the target
    // becomes null.
    free(pTarget);
    pTarget = tCopy;
}

char* InitializeString(const char* pFormat, ...)
{
    size_t tLen = 0;
    if (pFormat) {
        va_list tArgs;
        va_start(tArgs, pFormat);
        const int tWritten = vsnprintf(gxFormatBuffer, sizeof(gxFormatBuffer), pFormat, tArgs);
        va_end(tArgs);
        // vsnprintf answers the length it wanted, not what it wrote, so the stored text is
        // measured instead: a 40000-character result gives 32767. A null format or a formatting
        // error leaves the length 0 and yields an empty string.
        if (tWritten > 0) tLen = strnlen(gxFormatBuffer, sizeof(gxFormatBuffer) - 1);
    }
    char* tResult = static_cast<char*>(kestmemoryalloc(tLen + 1));
    if (!tResult) return nullptr;
    memcpy(tResult, gxFormatBuffer, tLen);
    tResult[tLen] = '\0';
    return tResult;
}

// ---- Command-line arguments ----

int ScanToArgument(const char* pText, int pArgument)
{
    if (!pText) {
        OptionsManager::xErrorFlag = true;
        return 0;
    }
    bool tInQuotes = false;
    bool tAfterBlank = false;
    int tCounter = 0;
    // A word starts at the first non-blank after a blank outside quotes. In cmd "a b" c, argument
    // 0 starts at index 4, on its quote; the blank at 6 is inside quotes and separates nothing;
    // argument 1 starts at index 10.
    for (int i = 0; pText[i]; i++) {
        const char tLetter = pText[i];
        if (!tInQuotes) {
            if (!tAfterBlank) {
                if (tLetter == ' ') tAfterBlank = true;
            } else if (tLetter != ' ') {
                if (tCounter == pArgument) return i;
                tAfterBlank = false;
                tCounter++;
            }
        }
        // The toggle comes after the word test, so that an opening quote can itself be the start
        // of an argument.
        if (tLetter == '"' && (i == 0 || pText[i - 1] != '\\')) tInQuotes = !tInQuotes;
    }
    // The counter never equals a negative number, so the loop has run to the end and counted every
    // argument.
    if (pArgument < 0) return tCounter;
    OptionsManager::xErrorFlag = true;
    return 0;
}

int GetTotalArguments(const char* pText)
{
    return ScanToArgument(pText, -1);
}

char* GetArgumentS(const char* pText, int pArgument)
{
    if (!pText || pArgument < 0) {
        OptionsManager::xErrorFlag = true;
        return nullptr;
    }
    // Each return below goes through PopPrint, which removes the level pushed here. A new exit
    // must do the same.
    DebugManager::PushPrint(false, "[Parsing] %s\n", pText);
    const int tStart = ScanToArgument(pText, pArgument);
    // An argument always follows a blank, so a real start is at least 1 and 0 can only mean
    // failure.
    if (tStart < 1) {
        DebugManager::PopPrint("[Parsing] Failed, invalid header.\n");
        return nullptr;
    }
    const bool tQuoted = pText[tStart] == '"';
    const char* tBegin = pText + tStart + (tQuoted ? 1 : 0);

    // An unterminated quoted argument runs to the end of the text.
    int tLength = 0;
    for (; tBegin[tLength]; tLength++) {
        const char tLetter = tBegin[tLength];
        // At length 0 the character before is the opening quote or the separating blank. Since
        // tStart is at least 1, that index stays inside the text.
        const char tBefore = tLength > 0 ? tBegin[tLength - 1] : tBegin[-1];
        if (tLetter == '"' && tBefore != '\\') break;
        if (!tQuoted && tLetter == ' ') break;
    }
    if (tLength < 1) {
        OptionsManager::xErrorFlag = true;
        DebugManager::PopPrint("[Parsing] Error, string computed zero characters.\n");
        return nullptr;
    }

    KEST_MEMORY_HERE();
    char* tResult = static_cast<char*>(kestmemoryalloc(static_cast<size_t>(tLength) + 1));
    if (!tResult) {
        DebugManager::PopPrint("[Parsing] Failed, invalid header.\n");
        return nullptr;
    }
    // Only a backslash directly before a quote is dropped; others are kept. The four characters
    // a\"b become the three a"b, so the output never outgrows the block.
    int tOut = 0;
    for (int i = 0; i < tLength; i++) {
        if (tBegin[i] == '\\' && i + 1 < tLength && tBegin[i + 1] == '"') continue;
        tResult[tOut++] = tBegin[i];
    }
    tResult[tOut] = '\0';
    DebugManager::PopPrint("[Parsing] Completed |%s|\n", tResult);
    return tResult;
}

float GetArgumentF(const char* pText, int pArgument)
{
    const int tStart = ScanToArgument(pText, pArgument);
    if (tStart < 1) return 0.0f;
    float tResult = 0.0f;
    if (sscanf(pText + tStart, "%f", &tResult) != 1) return 0.0f;
    return tResult;
}

int GetArgumentI(const char* pText, int pArgument)
{
    const float tValue = GetArgumentF(pText, pArgument);
    // Out-of-range and NaN values have no integer; they clamp (NaN reads 0).
    if (std::isnan(tValue)) return 0;
    // As a float, 2147483647 rounds up to 2147483648, the first value an int cannot hold. Casting
    // such a value would be undefined, so the test includes equality.
    if (tValue >= 2147483647.0f) return INT_MAX;
    if (tValue <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(tValue);
}

// ---- Time, chance and angles ----

float GetGameTime()
{
    // SDL_GetTicks counts milliseconds, so 1500 becomes 1.5 seconds.
    return static_cast<float>(SDL_GetTicks()) / 1000.0f;
}

float GetRandomPercent()
{
    return static_cast<float>(rand() % 1001) / 1000.0f;
}

void ClampToCircle(float& pAngle)
{
    // A step of 360 is lost in the rounding of very large angles and never moves
    // an infinite one, so those are reduced first.
    if (!std::isfinite(pAngle)) {
        pAngle = 0.0f;
        return;
    }
    // fmod keeps the sign, so the loops are still needed: -725 rises through -365 and -5 to 355.
    // Raising comes first because a tiny negative such as -0.000001 rounds to exactly 360, which
    // the second loop then brings to 0.
    if (std::fabs(pAngle) >= 360.0f * 1024.0f) pAngle = std::fmod(pAngle, 360.0f);
    while (pAngle < 0.0f) pAngle += 360.0f;
    while (pAngle >= 360.0f) pAngle -= 360.0f;
}

unsigned int GetNearestSquare(unsigned int pNumber)
{
    if (pNumber == 0) return 0;
    // Comparing with half the number keeps the doubling from overflowing. For 100 the limit is 50,
    // so 32 doubles to 64 and the loop stops.
    unsigned int tPower = 1;
    while (tPower <= pNumber / 2) tPower *= 2;
    return tPower;
}

int CompareSortingPackages(const void*, const void*)
{
    return 0;
}

// ---- Completeness check ----

namespace {
// The number of whole pointer slots that fit in the block at that stride.
int CountSlots(int pSize, int pStride)
{
    // With a stride below the pointer size, the last slots would run past the block. For 8-byte
    // pointers, size 12 and stride 4 give 3 at first; slot 2 would end at 16, so the count drops
    // to 2.
    int tCount = pSize / pStride;
    while (tCount > 0 && static_cast<size_t>(tCount - 1) * pStride + sizeof(void*) > static_cast<size_t>(pSize))
        tCount--;
    return tCount;
}

const void* ReadSlot(const void* pBlock, int pSlot, int pStride)
{
    const void* tPointer = nullptr;
    // The stride may put a slot at an address not aligned for a pointer, so its bytes are copied
    // rather than dereferenced.
    memcpy(&tPointer, static_cast<const char*>(pBlock) + static_cast<size_t>(pSlot) * pStride, sizeof(tPointer));
    return tPointer;
}
} // namespace

bool VerifyStructure(const void* pBlock, int pSize, int pStride)
{
    if (!pBlock || pSize < 1 || pStride < 1) return false;
    // A block smaller than one pointer has no slots and passes.
    const int tSlots = CountSlots(pSize, pStride);
    for (int i = 0; i < tSlots; i++) {
        if (!ReadSlot(pBlock, i, pStride)) return false;
    }
    return true;
}

bool VerifyStructure(const void* pBlock, int pSize, int pStride, bool pReport)
{
    if (!pReport) return VerifyStructure(pBlock, pSize, pStride);
    if (!pBlock || pSize < 1 || pStride < 1) return false;
    DebugManager::ForcePrint("Begin.\n");
    bool tAllSet = true;
    const int tSlots = CountSlots(pSize, pStride);
    for (int i = 0; i < tSlots; i++) {
        const void* tSlot = ReadSlot(pBlock, i, pStride);
        DebugManager::ForcePrint(" Slot %i: %p\n", i, tSlot);
        if (!tSlot) tAllSet = false;
    }
    return tAllSet;
}

// ---- Deleters ----

void FreeThis(void* pValue)
{
    free(pValue);
}

// For list entries whose memory belongs to someone else.
void DontDeleteThis(void*)
{
}

// Frees the string that the value points to, but not the holder of that pointer.
void FreeDubChar(void* pValue)
{
    if (!pValue) return;
    free(*static_cast<char**>(pValue));
}

// The string goes first, because its address is read from the holder.
void DubFreeDubChar(void* pValue)
{
    if (!pValue) return;
    free(*static_cast<char**>(pValue));
    free(pValue);
}
