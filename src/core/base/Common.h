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

// Command lines: words separated by blanks, the first word being the command;
// a double quote not preceded by a backslash opens or closes a quoted section in
// which blanks do not separate. Arguments after the command count from 0. Each
// parser sets OptionsManager::xErrorFlag when it cannot answer.
// The index of argument n's first character (possibly its opening quote), or for
// n < 0 the number of arguments; 0 when the text is null or there is no argument n.
int ScanToArgument(const char* pText, int pArgument);
int GetTotalArguments(const char* pText);
// A new string holding argument n without its quotes, each backslash-quote pair
// turned into a quote; null when missing or empty.
char* GetArgumentS(const char* pText, int pArgument);
// Argument n read with "%f" from its first character (a quoted number reads 0).
float GetArgumentF(const char* pText, int pArgument);
int GetArgumentI(const char* pText, int pArgument);

// Time, chance and angles.
float GetGameTime();
// 0.000 to 1.000 inclusive in steps of 0.001, from rand().
float GetRandomPercent();
// Brings an angle in degrees into [0, 360).
void ClampToCircle(float& pAngle);
// The largest power of two not above n; 0 for 0.
unsigned int GetNearestSquare(unsigned int pNumber);
// A sort comparator that calls every pair equal.
int CompareSortingPackages(const void* pA, const void* pB);

// Whether every pointer slot, taken every pStride bytes from the block's start,
// is set. The reporting form prints each slot and checks them all.
bool VerifyStructure(const void* pBlock, int pSize, int pStride);
bool VerifyStructure(const void* pBlock, int pSize, int pStride, bool pReport);

// Deleters handed to owning lists.
void FreeThis(void* pValue);
void DontDeleteThis(void* pValue);
void FreeDubChar(void* pValue);
void DubFreeDubChar(void* pValue);

// Records the current source place for the next tracked allocation.
#define KEST_MEMORY_HERE() SetMemoryData(__FILE__, __LINE__)
