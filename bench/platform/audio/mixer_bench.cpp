// The mixing core's cost: 32 sample voices and 4 music streams for one second of
// audio. The "percent_of_core" counter is the share of one core the mix takes; the
// goal is under 2 with the streams' tempo change on.
#include "platform/audio/AudioMixer.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <sndfile.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Scratch files written once per run with libsndfile, removed at exit.
class BenchFiles
{
public:
    BenchFiles()
    {
        char tTemplate[] = "/tmp/kestrel-bench-XXXXXX";
        if (mkdtemp(tTemplate)) mDir = tTemplate;
        Write(Path("voice.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2.0);
        for (int i = 0; i < 4; i++) Write(Path("music" + std::to_string(i) + ".ogg"), SF_FORMAT_OGG | SF_FORMAT_VORBIS, 12.0);
        for (int i = 0; i < 4; i++) Write(Path("music" + std::to_string(i) + ".wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 12.0);
    }
    ~BenchFiles()
    {
        if (!mDir.empty()) system(("rm -rf '" + mDir + "'").c_str());
    }
    std::string Path(const std::string& pName) const { return mDir + "/" + pName; }

private:
    static void Write(const std::string& pPath, int pFormat, double pSeconds)
    {
        const int tFrames = static_cast<int>(44100 * pSeconds);
        std::vector<float> tData(static_cast<size_t>(tFrames) * 2);
        for (int i = 0; i < tFrames; i++) {
            tData[static_cast<size_t>(i) * 2] = 0.3f * static_cast<float>(std::sin(i * 0.0627));
            tData[static_cast<size_t>(i) * 2 + 1] = 0.3f * static_cast<float>(std::sin(i * 0.0411));
        }
        SF_INFO tInfo = {};
        tInfo.samplerate = 44100;
        tInfo.channels = 2;
        tInfo.format = pFormat;
        if (SNDFILE* tFile = sf_open(pPath.c_str(), SFM_WRITE, &tInfo)) {
            sf_writef_float(tFile, tData.data(), tFrames);
            sf_close(tFile);
        }
    }
    std::string mDir;
};

const BenchFiles& Files()
{
    static const BenchFiles xFiles;
    return xFiles;
}

// Arguments: stream file kind (0 OGG, 1 WAV) and the streams' tempo change in percent.
void BM_MixOneSecond(benchmark::State& pState)
{
    const char* tKind = pState.range(0) == 0 ? ".ogg" : ".wav";
    const float tTempo = static_cast<float>(pState.range(1));
    AudioMixer tMixer;
    const AudioHandle tSample = tMixer.LoadSample(Files().Path("voice.wav").c_str(), 32);
    std::vector<AudioHandle> tStreams;
    for (int i = 0; i < 4; i++) {
        const std::string tPath = Files().Path("music" + std::to_string(i) + tKind);
        tStreams.push_back(tMixer.CreateTempoStream(tMixer.CreateDecodingStream(tPath.c_str())));
    }
    if (!tSample || tStreams.back() == 0) {
        pState.SkipWithError("bench files could not be loaded");
        return;
    }
    for (AudioHandle tStream : tStreams) {
        tMixer.Play(tStream, true);
        tMixer.SetVolume(tStream, 0.5f);
        if (tTempo != 0.0f) tMixer.SetTempo(tStream, tTempo);
    }
    std::vector<float> tBuffer(1024 * 2);
    double tMixSeconds = 0.0;
    for (auto _ : pState) {
        pState.PauseTiming();
        // Voices play from their start each second; streams run on.
        for (int i = 0; i < 32; i++) {
            const AudioHandle tVoice = tMixer.GetSampleChannel(tSample);
            tMixer.SetVolume(tVoice, 0.1f);
            tMixer.Play(tVoice, true);
        }
        for (AudioHandle tStream : tStreams) {
            if (tMixer.GetPosition(tStream) > 44100 * 9) tMixer.SetPosition(tStream, 0);
        }
        pState.ResumeTiming();
        const auto tStart = std::chrono::steady_clock::now();
        // One second as the device asks for it, 1024 frames at a time.
        for (int tDone = 0; tDone < 44100; tDone += 1024) tMixer.Render(tBuffer.data(), 1024);
        benchmark::DoNotOptimize(tBuffer.data());
        tMixSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
    }
    // Each iteration mixes one second (44 blocks of 1024 frames: 1.02 s).
    const double tAudioSeconds = 44.0 * 1024.0 / 44100.0;
    if (pState.iterations() > 0) {
        pState.counters["percent_of_core"] = 100.0 * tMixSeconds / (static_cast<double>(pState.iterations()) * tAudioSeconds);
    }
}

} // namespace

BENCHMARK(BM_MixOneSecond)->ArgNames({"wav", "tempo"})->Args({0, 10})->Args({0, 0})->Args({1, 10})->Args({1, 0})->Unit(benchmark::kMillisecond);
