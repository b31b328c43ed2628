// Decoding through libsndfile, with a linear resampler for files not at 44100 Hz.
#include "platform/audio/AudioDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sndfile.h>

namespace {
constexpr int cxChunkFrames = 2048;
// About 290 days at 44100 Hz: no real file is this long. libsndfile reports the
// largest count when it cannot tell a file's length (an Ogg cut or damaged in its
// last page), and a damaged header can claim anything.
constexpr double cxMaxOutputFrames = 1099511627776.0;

// In double, so that no count and rate can overflow before the result is checked.
double OutputFramesOf(int64_t pSourceFrames, int pSourceRate)
{
    if (pSourceRate == AudioDecoder::cxOutputRate) return static_cast<double>(pSourceFrames);
    return std::floor(static_cast<double>(pSourceFrames) * AudioDecoder::cxOutputRate / pSourceRate);
}

// Decodes the file through to its end; -1 once the count passes any believable length.
int64_t CountFrames(SNDFILE* pFile, int pChannels, int pSourceRate)
{
    std::vector<float> tChunk(static_cast<size_t>(cxChunkFrames) * pChannels);
    int64_t tCount = 0;
    for (;;) {
        const sf_count_t tGot = sf_readf_float(pFile, tChunk.data(), cxChunkFrames);
        if (tGot <= 0) return tCount;
        tCount += tGot;
        if (!(OutputFramesOf(tCount, pSourceRate) < cxMaxOutputFrames)) return -1;
    }
}
} // namespace

AudioDecoder::~AudioDecoder()
{
    if (mFile) sf_close(mFile);
}

bool AudioDecoder::Open(const char* pPath)
{
    if (mFile) {
        sf_close(mFile);
        mFile = nullptr;
    }
    mError.clear();
    if (!pPath) {
        mError = "no path";
        return false;
    }
    // A zeroed format asks libsndfile to recognise the file by its content.
    SF_INFO tInfo;
    memset(&tInfo, 0, sizeof(tInfo));
    SNDFILE* tFile = sf_open(pPath, SFM_READ, &tInfo);
    if (!tFile) {
        mError = sf_strerror(nullptr);
        return false;
    }
    if (tInfo.channels < 1 || tInfo.samplerate < 1 || tInfo.frames < 0) {
        mError = "unusable channel count, rate or length";
        sf_close(tFile);
        return false;
    }
    int64_t tFrames = tInfo.frames;
    if (!(OutputFramesOf(tFrames, tInfo.samplerate) < cxMaxOutputFrames)) {
        // The length cannot be believed: count what decodes, then open the file again
        // to play it from its start. Seeks, loops and the length then hold as for
        // any other file.
        tFrames = CountFrames(tFile, tInfo.channels, tInfo.samplerate);
        sf_close(tFile);
        tFile = nullptr;
        if (tFrames < 0) {
            mError = "longer than any sound can be";
            return false;
        }
        if (tFrames == 0) {
            mError = "nothing in the file decodes";
            return false;
        }
        const SF_INFO tCounted = tInfo;
        memset(&tInfo, 0, sizeof(tInfo));
        tFile = sf_open(pPath, SFM_READ, &tInfo);
        if (!tFile || tInfo.channels != tCounted.channels || tInfo.samplerate != tCounted.samplerate) {
            mError = "the file changed while it was read";
            if (tFile) sf_close(tFile);
            return false;
        }
    }
    mFile = tFile;
    mSourceRate = tInfo.samplerate;
    mSourceChannels = tInfo.channels;
    mSourceFrames = tFrames;
    mOutputFrames = static_cast<int64_t>(OutputFramesOf(mSourceFrames, mSourceRate));
    mRaw.assign(static_cast<size_t>(cxChunkFrames) * mSourceChannels, 0.0f);
    mSource.assign(static_cast<size_t>(cxChunkFrames + 1) * 2, 0.0f);
    mSourceStart = 0;
    mSourceCount = 0;
    mFileCursor = 0;
    mPosition = 0;
    return true;
}

bool AudioDecoder::FillSource()
{
    // Keeps the last frame so that interpolation can reach across the refill.
    int tKeep = 0;
    if (mSourceCount > 0) {
        mSource[0] = mSource[static_cast<size_t>(mSourceCount - 1) * 2];
        mSource[1] = mSource[static_cast<size_t>(mSourceCount - 1) * 2 + 1];
        mSourceStart += mSourceCount - 1;
        tKeep = 1;
    } else {
        mSourceStart = mFileCursor;
    }
    const sf_count_t tGot = sf_readf_float(mFile, mRaw.data(), cxChunkFrames);
    if (tGot <= 0) {
        mSourceCount = tKeep;
        return false;
    }
    mFileCursor += tGot;
    for (sf_count_t i = 0; i < tGot; i++) {
        const float* tFrame = &mRaw[static_cast<size_t>(i) * mSourceChannels];
        float* tOut = &mSource[static_cast<size_t>(tKeep + i) * 2];
        tOut[0] = tFrame[0];
        tOut[1] = mSourceChannels > 1 ? tFrame[1] : tFrame[0];
    }
    mSourceCount = tKeep + static_cast<int>(tGot);
    return true;
}

int AudioDecoder::Read(float* pOut, int pFrames)
{
    if (!mFile || pFrames <= 0) return 0;
    int tDone = 0;
    if (mSourceRate == cxOutputRate) {
        // Same rate: frames go straight through, one file frame per output frame.
        while (tDone < pFrames && mPosition < mOutputFrames) {
            int64_t tOffset = mPosition - mSourceStart;
            if (mSourceCount == 0 || tOffset < 0 || tOffset >= mSourceCount) {
                mSourceCount = 0;
                if (!FillSource()) break;
                tOffset = mPosition - mSourceStart;
                if (tOffset < 0 || tOffset >= mSourceCount) break;
            }
            const int tTake = static_cast<int>(std::min<int64_t>(pFrames - tDone, mSourceCount - tOffset));
            memcpy(pOut + static_cast<size_t>(tDone) * 2, &mSource[static_cast<size_t>(tOffset) * 2],
                   sizeof(float) * 2 * tTake);
            tDone += tTake;
            mPosition += tTake;
        }
        return tDone;
    }
    const double tStep = static_cast<double>(mSourceRate) / cxOutputRate;
    while (tDone < pFrames && mPosition < mOutputFrames) {
        const double tSourcePos = mPosition * tStep;
        const int64_t tIndex = static_cast<int64_t>(tSourcePos);
        const float tFraction = static_cast<float>(tSourcePos - tIndex);
        // Needs source frames tIndex and tIndex + 1 (the last frame repeats at the end).
        while (mSourceCount == 0 || tIndex + 1 >= mSourceStart + mSourceCount) {
            if (mSourceCount > 0 && tIndex + 1 >= mSourceFrames && tIndex < mSourceStart + mSourceCount) break;
            if (!FillSource()) break;
        }
        const int64_t tOffset = tIndex - mSourceStart;
        if (tOffset < 0 || tOffset >= mSourceCount) break;
        const int64_t tNext = std::min<int64_t>(tOffset + 1, mSourceCount - 1);
        const float* tA = &mSource[static_cast<size_t>(tOffset) * 2];
        const float* tB = &mSource[static_cast<size_t>(tNext) * 2];
        pOut[tDone * 2] = tA[0] + (tB[0] - tA[0]) * tFraction;
        pOut[tDone * 2 + 1] = tA[1] + (tB[1] - tA[1]) * tFraction;
        tDone++;
        mPosition++;
    }
    return tDone;
}

void AudioDecoder::Seek(int64_t pFrame)
{
    if (!mFile) return;
    const int64_t tTarget = std::max<int64_t>(0, std::min(pFrame, mOutputFrames));
    int64_t tSourceFrame = tTarget;
    if (mSourceRate != cxOutputRate) {
        tSourceFrame = static_cast<int64_t>(static_cast<double>(tTarget) * mSourceRate / cxOutputRate);
    }
    mPosition = tTarget;
    // Still inside what is buffered: nothing to read again.
    if (mSourceCount > 0 && tSourceFrame >= mSourceStart && tSourceFrame + 1 < mSourceStart + mSourceCount) return;
    const sf_count_t tAt = sf_seek(mFile, tSourceFrame, SEEK_SET);
    mSourceCount = 0;
    mFileCursor = tAt < 0 ? mSourceFrames : tAt;
    mSourceStart = mFileCursor;
}
