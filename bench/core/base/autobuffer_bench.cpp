// The byte buffer against a plain byte vector: 5 MB appended in the small pieces a
// save writer makes (tags, floats, short length-prefixed names). The buffer should
// stay within twice the vector's time ("ratio" below 2); growing it by one step per
// copy was quadratic. The paired run times both in turns, so that the allocator's
// state (which pages it has kept from the previous run) is the same for both.
#include "core/base/BirchAutoBuffer.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t cxBenchBytes = 5u * 1024u * 1024u;
constexpr const char* cxPieceName = "sRoomName";

void PushLittleEndian(std::vector<uint8_t>& rBytes, uint32_t pValue, int pWidth)
{
    for (int i = 0; i < pWidth; i++) rBytes.push_back(static_cast<uint8_t>(pValue >> (8 * i)));
}

// One snapshot-like record after another: a key tag and float key, a value tag and
// float value, and on every fourth record a key tag and a length-prefixed name.
uint32_t FillBuffer()
{
    BirchAutoBuffer tBuffer;
    for (uint32_t i = 0; tBuffer.GetCursor() < cxBenchBytes; i++) {
        tBuffer.AppendUInt8(1);
        tBuffer.AppendFloat(static_cast<float>(i));
        tBuffer.AppendUInt8(3);
        tBuffer.AppendFloat(0.5f);
        if ((i & 3) == 0) {
            tBuffer.AppendUInt8(2);
            tBuffer.AppendStringWithLen(cxPieceName);
        }
    }
    benchmark::DoNotOptimize(tBuffer.GetRawData());
    return tBuffer.GetCursor();
}

// The same bytes in the same pieces, appended to a vector.
uint32_t FillVector()
{
    const size_t tNameLength = strlen(cxPieceName);
    std::vector<uint8_t> tBytes;
    for (uint32_t i = 0; tBytes.size() < cxBenchBytes; i++) {
        const float tKey = static_cast<float>(i);
        const float tValue = 0.5f;
        uint32_t tBits = 0;
        tBytes.push_back(1);
        memcpy(&tBits, &tKey, 4);
        PushLittleEndian(tBytes, tBits, 4);
        tBytes.push_back(3);
        memcpy(&tBits, &tValue, 4);
        PushLittleEndian(tBytes, tBits, 4);
        if ((i & 3) == 0) {
            tBytes.push_back(2);
            PushLittleEndian(tBytes, static_cast<uint32_t>(tNameLength), 2);
            tBytes.insert(tBytes.end(), cxPieceName, cxPieceName + tNameLength);
        }
    }
    benchmark::DoNotOptimize(tBytes.data());
    return static_cast<uint32_t>(tBytes.size());
}

double SecondsOf(uint32_t (*pFill)(), uint32_t& rBytes)
{
    const auto tStart = std::chrono::steady_clock::now();
    rBytes = pFill();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
}

} // namespace

static void BM_AutoBufferAppendSmallPieces(benchmark::State& pState)
{
    uint32_t tBytes = 0;
    for (auto _ : pState) tBytes = FillBuffer();
    pState.counters["bytes"] = tBytes;
    pState.SetBytesProcessed(static_cast<int64_t>(pState.iterations()) * tBytes);
}
BENCHMARK(BM_AutoBufferAppendSmallPieces)->Unit(benchmark::kMillisecond);

static void BM_VectorAppendSmallPieces(benchmark::State& pState)
{
    uint32_t tBytes = 0;
    for (auto _ : pState) tBytes = FillVector();
    pState.counters["bytes"] = tBytes;
    pState.SetBytesProcessed(static_cast<int64_t>(pState.iterations()) * tBytes);
}
BENCHMARK(BM_VectorAppendSmallPieces)->Unit(benchmark::kMillisecond);

// Both in every iteration, in alternating order; "ratio" is the buffer's time over
// the vector's.
static void BM_AutoBufferAgainstVector(benchmark::State& pState)
{
    double tBufferSeconds = 0.0;
    double tVectorSeconds = 0.0;
    uint32_t tBufferBytes = 0;
    uint32_t tVectorBytes = 0;
    bool tBufferFirst = true;
    for (auto _ : pState) {
        if (tBufferFirst) {
            tBufferSeconds += SecondsOf(FillBuffer, tBufferBytes);
            tVectorSeconds += SecondsOf(FillVector, tVectorBytes);
        } else {
            tVectorSeconds += SecondsOf(FillVector, tVectorBytes);
            tBufferSeconds += SecondsOf(FillBuffer, tBufferBytes);
        }
        tBufferFirst = !tBufferFirst;
    }
    if (tBufferBytes != tVectorBytes) {
        pState.SkipWithError("the buffer and the vector were given different bytes");
        return;
    }
    const double tRuns = static_cast<double>(pState.iterations());
    pState.counters["buffer_ms"] = tBufferSeconds / tRuns * 1e3;
    pState.counters["vector_ms"] = tVectorSeconds / tRuns * 1e3;
    pState.counters["ratio"] = tVectorSeconds > 0.0 ? tBufferSeconds / tVectorSeconds : 0.0;
}
BENCHMARK(BM_AutoBufferAgainstVector)->Unit(benchmark::kMillisecond)->MinTime(0.5);
