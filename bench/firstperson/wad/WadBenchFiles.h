// What the WAD benchmarks share: a WAD file built from named lumps in memory, a scratch
// file under /tmp removed when the run ends, and a scope that hides what activation
// prints on standard error.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace wadbench {

inline void AppendU32(std::string& rOut, uint32_t pValue)
{
    for (int i = 0; i < 4; i++) rOut += static_cast<char>((pValue >> (8 * i)) & 0xFF);
}

// A "PWAD" of the lumps in order, the directory after them; empty lumps sit at offset 0.
inline std::string BuildWad(const std::vector<std::pair<std::string, std::string>>& pLumps)
{
    std::string tData;
    std::string tDirectory;
    uint32_t tAt = 12;
    for (const auto& rLump : pLumps) {
        AppendU32(tDirectory, rLump.second.empty() ? 0 : tAt);
        AppendU32(tDirectory, static_cast<uint32_t>(rLump.second.size()));
        std::string tName = rLump.first.substr(0, 8);
        tName.resize(8, '\0');
        tDirectory += tName;
        tData += rLump.second;
        tAt += static_cast<uint32_t>(rLump.second.size());
    }
    std::string tOut = "PWAD";
    AppendU32(tOut, static_cast<uint32_t>(pLumps.size()));
    AppendU32(tOut, tAt);
    return tOut + tData + tDirectory;
}

class ScratchFile
{
public:
    explicit ScratchFile(const std::string& pBytes)
    {
        char tTemplate[] = "/tmp/kestrel_wad_bench_XXXXXX";
        const int tFd = mkstemp(tTemplate);
        if (tFd < 0) return;
        mPath = tTemplate;
        mReady = write(tFd, pBytes.data(), pBytes.size()) == static_cast<ssize_t>(pBytes.size());
        close(tFd);
    }
    ~ScratchFile()
    {
        if (!mPath.empty()) unlink(mPath.c_str());
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    bool IsReady() const { return mReady; }
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
    bool mReady = false;
};

class QuietStderr
{
public:
    QuietStderr() : mSaved(dup(2))
    {
        fflush(stderr);
        if (FILE* tNull = fopen("/dev/null", "w")) {
            dup2(fileno(tNull), 2);
            fclose(tNull);
        }
    }
    ~QuietStderr()
    {
        fflush(stderr);
        if (mSaved >= 0) {
            dup2(mSaved, 2);
            close(mSaved);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int mSaved = -1;
};

} // namespace wadbench
