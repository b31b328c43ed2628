// Free helpers that every part of the engine uses: tracked allocation and the
// error log, owned strings, and the standard deleters handed to owning lists.
#pragma once
#include <cstddef>

constexpr int cxMemoryFileLen = 256;
constexpr int cxLastIssueLen = 256;
constexpr int cxFormatBufferLen = 32768;

extern char gxMemoryFile[cxMemoryFileLen];
extern int gxMemoryLine;
extern char gxLastIssue[cxLastIssueLen];

// Records the source place reported if the next allocation fails. Ignored for a
// null file or line 0, so the previous place stays in force.
void SetMemoryData(const char* pFile, int pLine);
// malloc that reports and logs the recorded place on failure and returns null.
void* kestmemoryalloc(size_t pSize);
// Appends "<asctime> - <gxLastIssue>" to ErrorLog.txt and clears the issue.
void LogError();
// Copies a message into gxLastIssue (cut to fit) and logs it.
void LogIssue(const char* pMessage);

// Replaces an owned string with a fresh copy of pSource (null frees it).
void ResetString(char*& pTarget, const char* pSource);
// printf-style formatting into a new owned string (at most 32767 characters).
char* InitializeString(const char* pFormat, ...) __attribute__((format(printf, 1, 2)));
// Bounded copy that always terminates; pSize is the destination's full size.
void CopyBounded(char* pDest, size_t pSize, const char* pSource);

// Deleters handed to owning lists.
void FreeThis(void* pValue);
void DontDeleteThis(void* pValue);
void FreeDubChar(void* pValue);
void DubFreeDubChar(void* pValue);

// Records the current source place for the next tracked allocation.
#define KEST_MEMORY_HERE() SetMemoryData(__FILE__, __LINE__)
