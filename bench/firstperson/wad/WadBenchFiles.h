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

// A little-endian 16-bit field, as the binary map lumps hold their numbers.
inline void AppendI16(std::string& rOut, int pValue)
{
    const uint16_t tValue = static_cast<uint16_t>(static_cast<int16_t>(pValue));
    rOut += static_cast<char>(tValue & 0xFF);
    rOut += static_cast<char>(tValue >> 8);
}

// A lump or texture name as the maps store it: eight bytes, padded with zeros.
inline std::string Name8(const std::string& pName)
{
    std::string tName = pName.substr(0, 8);
    tName.resize(8, '\0');
    return tName;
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
        tDirectory += Name8(rLump.first);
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
