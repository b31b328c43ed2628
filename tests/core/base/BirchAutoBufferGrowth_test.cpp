// When the byte buffer's doubled block cannot be had, it grows by what the append needs:
// under a cap on the address space, a buffer grows past the size at which doubling
// runs out of room.
#include "core/base/BirchAutoBuffer.h"

#include "support/ValueGuard.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr uint32_t cxChunk = 1u << 20;

// Caps the address space at 160 MB above what the process holds now, then appends
// megabytes: doubling a 128 MB block needs 256 MB, which the cap refuses, but 150 MB
// fit. Exits 0 when all 150 land and read back; 2 + the megabyte that failed otherwise.
void GrowUnderACap()
{
    const std::vector<uint8_t> tChunk(cxChunk, 0x5A);
    long tPages = 0;
    FILE* tStatm = fopen("/proc/self/statm", "r");
    if (!tStatm || fscanf(tStatm, "%ld", &tPages) != 1) _exit(1);
    fclose(tStatm);
    const rlim_t tLimit = static_cast<rlim_t>(tPages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (160u << 20);
    const struct rlimit tCap = {tLimit, tLimit};
    if (setrlimit(RLIMIT_AS, &tCap) != 0) _exit(1);
    BirchAutoBuffer tBuffer;
    for (int i = 0; i < 150; i++) {
        if (tBuffer.AppendVoidData(tChunk.data(), cxChunk) != static_cast<int>(cxChunk)) _exit(2 + i);
    }
    const uint8_t* rData = tBuffer.GetRawData();
    for (uint32_t i = 0; i < tBuffer.GetCursor(); i += 4096) {
        if (rData[i] != 0x5A) _exit(1);
    }
    _exit(tBuffer.GetCursor() == 150u * cxChunk ? 0 : 1);
}

TEST(BirchAutoBufferDeathTest, GrowsByWhatItNeedsWhenDoublingHasNoRoom)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the cap allows";
#endif
    ktest::ValueGuard<std::string> tStyle(::testing::FLAGS_gtest_death_test_style, "threadsafe");
    EXPECT_EXIT(GrowUnderACap(), ::testing::ExitedWithCode(0), "");
}

} // namespace
