// Audio files written in the test with libsndfile: a file whose samples spell out
// their own frame index (so jumps and seeks can be checked frame by frame), short
// tones in each format the layer reads, and where to find an Ogg file's pages to damage.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sndfile.h>
#include <string>
#include <vector>

namespace ktest {

// Frame i holds i / 2^24: exact in float for every index below 2^24.
constexpr float cxIndexScale = 16777216.0f;

inline bool WriteAudioFile(const std::string& pPath, int pFormat, int pRate, int pChannels,
                           const std::vector<float>& pInterleaved)
{
    SF_INFO tInfo = {};
    tInfo.samplerate = pRate;
    tInfo.channels = pChannels;
    tInfo.format = pFormat;
    SNDFILE* tFile = sf_open(pPath.c_str(), SFM_WRITE, &tInfo);
    if (!tFile) return false;
    // In blocks: libvorbis breaks on one very large write.
    const sf_count_t tFrames = static_cast<sf_count_t>(pInterleaved.size() / pChannels);
    bool tWritten = true;
    for (sf_count_t tAt = 0; tAt < tFrames && tWritten; tAt += 4096) {
        const sf_count_t tCount = std::min<sf_count_t>(4096, tFrames - tAt);
        tWritten = sf_writef_float(tFile, pInterleaved.data() + tAt * pChannels, tCount) == tCount;
    }
    return sf_close(tFile) == 0 && tWritten;
}

// Mono 32-bit float WAV at 44100 Hz whose frame i holds i / 2^24.
inline bool WriteIndexWav(const std::string& pPath, int pFrames)
{
    std::vector<float> tData(static_cast<size_t>(pFrames));
    for (int i = 0; i < pFrames; i++) tData[static_cast<size_t>(i)] = static_cast<float>(i) / cxIndexScale;
    return WriteAudioFile(pPath, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 1, tData);
}

// The same in a compressed file: mono 24-bit FLAC whose frame i holds i / 2^23.
constexpr float cxFlacIndexScale = 8388608.0f;
inline bool WriteIndexFlac(const std::string& pPath, int pFrames)
{
    SF_INFO tInfo = {};
    tInfo.samplerate = 44100;
    tInfo.channels = 1;
    tInfo.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_24;
    SNDFILE* tFile = sf_open(pPath.c_str(), SFM_WRITE, &tInfo);
    if (!tFile) return false;
    // Integers are written to the top 24 bits, so each frame stores its index exactly.
    std::vector<int> tData(static_cast<size_t>(pFrames));
    for (int i = 0; i < pFrames; i++) tData[static_cast<size_t>(i)] = i * 256;
    const bool tWritten = sf_writef_int(tFile, tData.data(), pFrames) == pFrames;
    return sf_close(tFile) == 0 && tWritten;
}

// The frame index a mixed value stands for (volume 1, one channel playing).
inline int64_t IndexOf(float pValue, float pScale = cxIndexScale)
{
    return static_cast<int64_t>(std::llround(static_cast<double>(pValue) * pScale));
}

// A stereo 440 Hz tone at half volume.
inline bool WriteTone(const std::string& pPath, int pFormat, int pRate, double pSeconds)
{
    const int tFrames = static_cast<int>(pRate * pSeconds);
    std::vector<float> tData(static_cast<size_t>(tFrames) * 2);
    for (int i = 0; i < tFrames; i++) {
        const float tValue = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * 440.0 * i / pRate));
        tData[static_cast<size_t>(i) * 2] = tValue;
        tData[static_cast<size_t>(i) * 2 + 1] = tValue;
    }
    return WriteAudioFile(pPath, pFormat, pRate, 2, tData);
}

// Where an Ogg stream's last page starts (its "OggS" capture pattern), or npos.
inline size_t LastOggPage(const std::string& pBytes)
{
    return pBytes.rfind("OggS");
}

// The granule position of the page before the one at pPage: in a Vorbis stream,
// the number of frames complete once that page is decoded.
inline int64_t GranuleBefore(const std::string& pBytes, size_t pPage)
{
    const size_t tPrevious = pPage == 0 ? std::string::npos : pBytes.rfind("OggS", pPage - 1);
    if (tPrevious == std::string::npos || tPrevious + 14 > pBytes.size()) return -1;
    // Little-endian, at bytes 6..13 of the page header.
    uint64_t tGranule = 0;
    for (int i = 7; i >= 0; i--) tGranule = (tGranule << 8) | static_cast<unsigned char>(pBytes[tPrevious + 6 + i]);
    return static_cast<int64_t>(tGranule);
}

inline float PeakOf(const std::vector<float>& pBuffer)
{
    float tPeak = 0.0f;
    for (float tValue : pBuffer) tPeak = std::fmax(tPeak, std::fabs(tValue));
    return tPeak;
}

} // namespace ktest
