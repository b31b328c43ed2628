// Whole-file reads for the skeletal-animation layer.
#include "platform/skeletal/SkeletalAtlas.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

char* _spReadFile(const char* pPath, int* rLength)
{
    if (rLength) *rLength = 0;
    if (!pPath) return nullptr;
    FILE* tFile = fopen(pPath, "rb");
    if (!tFile) return nullptr;
    char* tBytes = nullptr;
    long tSize = -1;
    if (fseek(tFile, 0, SEEK_END) == 0) tSize = ftell(tFile);
    if (tSize >= 0 && tSize <= INT_MAX && fseek(tFile, 0, SEEK_SET) == 0) {
        tBytes = static_cast<char*>(malloc(static_cast<size_t>(tSize) + 1));
        if (tBytes && fread(tBytes, 1, static_cast<size_t>(tSize), tFile) == static_cast<size_t>(tSize)) {
            tBytes[tSize] = '\0';
            if (rLength) *rLength = static_cast<int>(tSize);
        } else {
            free(tBytes);
            tBytes = nullptr;
        }
    }
    fclose(tFile);
    return tBytes;
}
