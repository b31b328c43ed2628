// Reads an audio file (WAV, OGG Vorbis, FLAC, MP3, told apart by content) through
// libsndfile and hands it out as float stereo at the mixer's rate, resampling
// linearly when the file has another rate.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

typedef struct sf_private_tag SNDFILE;

class AudioDecoder
{
public:
    static constexpr int cxOutputRate = 44100;

    AudioDecoder() = default;
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;

    // Opens the file; false (with the reason in GetError()) when it cannot be read
    // as audio. An open decoder stands at frame 0.
    bool Open(const char* pPath);
    bool IsOpen() const { return mFile != nullptr; }
    const std::string& GetError() const { return mError; }

    // Length in output frames (at 44100 Hz). A file whose length libsndfile cannot
    // tell, or tells past belief, is counted through on opening: the length is
    // then what decodes.
    int64_t GetFrameCount() const { return mOutputFrames; }
    int64_t GetPosition() const { return mPosition; }

    // Up to pFrames interleaved stereo frames into pOut; fewer only at the end.
    int Read(float* pOut, int pFrames);
    // Moves to an output frame (clamped to the length).
    void Seek(int64_t pFrame);

private:
    // Reads source frames into the stereo source buffer; false at the end.
    bool FillSource();

    SNDFILE* mFile = nullptr;
    int mSourceRate = 0;
    int mSourceChannels = 0;
    int64_t mSourceFrames = 0;
    int64_t mOutputFrames = 0;
    int64_t mPosition = 0;
    std::string mError;

    // Raw file frames (all channels) and the same frames as stereo.
    std::vector<float> mRaw;
    std::vector<float> mSource;
    // First source frame held in mSource, and how many it holds.
    int64_t mSourceStart = 0;
    int mSourceCount = 0;
    // Next file frame the reader will return.
    int64_t mFileCursor = 0;
};
