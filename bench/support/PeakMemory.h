// The peak resident size of the benchmark process, reset before the part a benchmark
// measures, so that a figure of peak memory belongs to that part alone.
#pragma once
#include <cstdio>
#include <cstring>

namespace benchmem {

// Sets the peak back to the present resident size (Linux: "5" to clear_refs).
inline void ResetPeak()
{
    if (FILE* tFile = fopen("/proc/self/clear_refs", "w")) {
        fputs("5", tFile);
        fclose(tFile);
    }
}

// One field of /proc/self/status in MB ("VmHWM" the peak, "VmRSS" the present size);
// 0 when it cannot be read.
inline double StatusMB(const char* pField)
{
    FILE* tFile = fopen("/proc/self/status", "r");
    if (!tFile) return 0.0;
    char tLine[256];
    double tKB = 0.0;
    const size_t tLength = strlen(pField);
    while (fgets(tLine, sizeof(tLine), tFile)) {
        if (!strncmp(tLine, pField, tLength) && tLine[tLength] == ':') {
            sscanf(tLine + tLength + 1, "%lf", &tKB);
            break;
        }
    }
    fclose(tFile);
    return tKB / 1024.0;
}

} // namespace benchmem
