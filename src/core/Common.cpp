// Tracked allocation, the error log, owned strings and the standard deleters.
#include "core/Common.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

// Keeps the program's error and allocation state in process-wide buffers. SetMemoryData records a
// source place, kestmemoryalloc names it if malloc fails, and LogIssue passes the message through
// gxLastIssue to LogError, which appends it to the log. The string helpers build owned copies on
// that allocator, and the deleters release blocks with free.
char gxMemoryFile[cxMemoryFileLen] = "Not Set";
int gxMemoryLine = 0;
char gxLastIssue[cxLastIssueLen] = "No issue.";

namespace {
char gxFormatBuffer[cxFormatBufferLen];
}

void CopyBounded(char* pDest, size_t pSize, const char* pSource)
{
    if (!pDest || pSize == 0) return;
    if (!pSource) {
        pDest[0] = '\0';
        return;
    }
    // One byte is held back for the terminator: with a size of 8, "No issue." is stored as "No
    // issu".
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

    fprintf(stderr, "Error, unable to allocate memory. Report: %s line %i\n", gxMemoryFile, gxMemoryLine);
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
        fprintf(tLog, "%s - %s\n", asctime(localtime(&tNow)), gxLastIssue);
        fclose(tLog);
    }
    // The issue is cleared even when the log could not be opened, so an unwritten message is
    // dropped.
    CopyBounded(gxLastIssue, sizeof(gxLastIssue), "No issue.");
}

void LogIssue(const char* pMessage)
{
    CopyBounded(gxLastIssue, sizeof(gxLastIssue), pMessage);
    LogError();
}

void ResetString(char*& pTarget, const char* pSource)
{
    // Resetting a string to itself must stop here, since the free below would destroy the source
    // before it is copied.
    if (pTarget == pSource) return;
    free(pTarget);
    pTarget = nullptr;
    if (!pSource) return;
    const size_t tLen = strlen(pSource);
    pTarget = static_cast<char*>(kestmemoryalloc(tLen + 1));
    if (pTarget) memcpy(pTarget, pSource, tLen + 1);
}

char* InitializeString(const char* pFormat, ...)
{
    // Stays 0 for a null format or a formatting error, so the caller then gets an owned empty
    // string.
    size_t tLen = 0;
    if (pFormat) {
        va_list tArgs;
        va_start(tArgs, pFormat);
        const int tWritten = vsnprintf(gxFormatBuffer, sizeof(gxFormatBuffer), pFormat, tArgs);
        va_end(tArgs);
        if (tWritten > 0) tLen = strnlen(gxFormatBuffer, sizeof(gxFormatBuffer) - 1);
    }
    char* tResult = static_cast<char*>(kestmemoryalloc(tLen + 1));
    if (!tResult) return nullptr;
    memcpy(tResult, gxFormatBuffer, tLen);
    tResult[tLen] = '\0';
    return tResult;
}

void FreeThis(void* pValue)
{
    free(pValue);
}

void DontDeleteThis(void*)
{
}

// Frees the string whose pointer is stored at the start of the block, but not the block itself.
void FreeDubChar(void* pValue)
{
    if (!pValue) return;
    free(*static_cast<char**>(pValue));
}

void DubFreeDubChar(void* pValue)
{
    if (!pValue) return;
    free(*static_cast<char**>(pValue));
    free(pValue);
}
