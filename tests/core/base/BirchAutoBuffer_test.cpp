// The byte buffer: growth steps, string prefixes, liberation and cursor moves.
#include "core/base/BirchAutoBuffer.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <string>

namespace {

std::string Bytes(const BirchAutoBuffer& pBuffer)
{
    // Builds the string from pointer and cursor, so zero bytes inside the data are kept and the
    // unused tail of the block is left out.
    return std::string(reinterpret_cast<const char*>(pBuffer.GetRawData()), pBuffer.GetCursor());
}

TEST(BirchAutoBuffer, GrowsInStepsAndKeepsASpareByte)
{
    BirchAutoBuffer tBuffer;
    EXPECT_EQ(tBuffer.GetSize(), 256u);
    EXPECT_EQ(tBuffer.GetCursor(), 0u);
    // 255 bytes still leave one spare in 256. The next byte would use it up, so the size steps to
    // 512 although 256 bytes would just have fit.
    for (int i = 0; i < 255; i++) tBuffer.AppendUInt8(static_cast<uint8_t>(i));
    EXPECT_EQ(tBuffer.GetSize(), 256u);
    tBuffer.AppendUInt8(255);
    EXPECT_EQ(tBuffer.GetSize(), 512u);
    // Growing must carry the earlier bytes over unchanged.
    for (int i = 0; i < 256; i++) EXPECT_EQ(tBuffer.GetRawData()[i], i);

    // A text without terminator followed by AppendNull is a terminated string.
    BirchAutoBuffer tText;
    tText.AppendStringWithoutNull(std::string(255, 'x').c_str());
    EXPECT_EQ(tText.AppendNull(), 1);
    // LiberateData hands the block to the caller, who releases it with free.
    char* tOwned = reinterpret_cast<char*>(tText.LiberateData());
    EXPECT_EQ(std::string(tOwned).size(), 255u);
    free(tOwned);
}

// A long write in small pieces: the size still steps by 256 past the cursor, while
// the block behind it moves only a few times (each move copies the whole buffer).
TEST(BirchAutoBuffer, ALongWriteMovesTheBlockOnlyAFewTimes)
{
    BirchAutoBuffer tBuffer;
    const uint8_t* rBlock = tBuffer.GetRawData();
    int tMoves = 0;
    uint32_t tWritten = 0;
    // Pieces of 2 and 1 bytes make the cursor cross the 256-byte steps at varying offsets. The
    // loop ends at 1048578, the first multiple of 3 past 1 MB.
    while (tWritten < 1024u * 1024u) {
        ASSERT_EQ(tBuffer.AppendUInt16(static_cast<uint16_t>(tWritten)), 2);
        ASSERT_EQ(tBuffer.AppendUInt8(0xA5), 1);
        tWritten += 3;
        ASSERT_EQ(tBuffer.GetCursor(), tWritten);
        // The size is the next multiple of 256 strictly above the cursor: 255 written gives 256,
        // and 258 gives 512.
        ASSERT_EQ(tBuffer.GetSize(), (tWritten / 256 + 1) * 256);
        // A changed address means the block moved; growth in place is not counted.
        if (tBuffer.GetRawData() != rBlock) {
            tMoves++;
            rBlock = tBuffer.GetRawData();
        }
    }
    // Doubling from 256 bytes to 1 MB is 12 moves; a move every 256 bytes would be 4096.
    EXPECT_LE(tMoves, 16);
    for (uint32_t i = 0; i < tWritten; i += 3) {
        // Each piece holds the low 16 bits of its own offset, low byte first, so a misplaced copy
        // shows at once. At offset 65538 (0x10002) the value is 2.
        ASSERT_EQ(rBlock[i] | (rBlock[i + 1] << 8), static_cast<int>(i & 0xFFFF)) << i;
        ASSERT_EQ(rBlock[i + 2], 0xA5) << i;
    }
    // Bytes between the cursor and the size must read as zero, even after the block has moved.
    for (uint32_t i = tWritten; i < tBuffer.GetSize(); i++) ASSERT_EQ(rBlock[i], 0) << i;

    // Seeking to the last byte of the size and writing on still grows in steps.
    tBuffer.Seek(100000000);
    EXPECT_EQ(tBuffer.GetCursor(), tBuffer.GetSize() - 1);
    const uint32_t tOldSize = tBuffer.GetSize();
    // One byte fits before the old size and three go past it, so a single step of 256 is enough.
    EXPECT_EQ(tBuffer.AppendUInt32(0xFFFFFFFFu), 4);
    EXPECT_EQ(tBuffer.GetSize(), tOldSize + 256);
    for (uint32_t i = tBuffer.GetCursor(); i < tBuffer.GetSize(); i++) ASSERT_EQ(tBuffer.GetRawData()[i], 0) << i;
}

TEST(BirchAutoBuffer, TypedAppendsAreLittleEndian)
{
    BirchAutoBuffer tBuffer;
    EXPECT_EQ(tBuffer.AppendInt16(-2), 2);
    EXPECT_EQ(tBuffer.AppendUInt32(0x01020304u), 4);
    EXPECT_EQ(tBuffer.AppendFloat(1.0f), 4);
    EXPECT_EQ(tBuffer.AppendString("ab"), 3);
    EXPECT_EQ(tBuffer.AppendString(nullptr), 0);
    // The bytes add up as 2 + 4 + 4 + 3 = 13, the last being the terminator of "ab". The literal
    // is split before "ab" because those letters would otherwise be read as part of the hex escape
    // \x3F.
    EXPECT_EQ(Bytes(tBuffer), std::string("\xFE\xFF\x04\x03\x02\x01\x00\x00\x80\x3F" "ab\0", 13));
}

TEST(BirchAutoBuffer, LengthPrefixedStringsCutToThePrefixWidth)
{
    const std::string tLong(300, 'q');
    BirchAutoBuffer tWide;
    EXPECT_EQ(tWide.AppendStringWithLen("abc"), 5);
    // The return value counts the prefix: 2 + 300. The length 300 is 0x012C, stored as 2C 01.
    EXPECT_EQ(tWide.AppendStringWithLen(tLong.c_str()), 302);
    EXPECT_EQ(Bytes(tWide).substr(0, 7), std::string("\x03\x00" "abc\x2C\x01", 7));
    EXPECT_EQ(tWide.GetCursor(), 307u);

    BirchAutoBuffer tNarrow;
    tNarrow.Set8BitsForStringLengths(true);
    // An 8-bit prefix can state at most 255, so 255 characters follow it and 45 are dropped.
    EXPECT_EQ(tNarrow.AppendStringWithLen(tLong.c_str()), 256);
    EXPECT_EQ(tNarrow.GetRawData()[0], 255);

    BirchAutoBuffer tFallback;
    // Without a fallback a null text appends nothing, not even a prefix. An explicit null
    // fallback, two lines down, writes "NOSTRING" instead: 2 + 8 = 10 bytes.
    EXPECT_EQ(tFallback.AppendStringWithLen(nullptr), 0);
    EXPECT_EQ(tFallback.AppendStringWithLen(nullptr, "fb"), 4);
    EXPECT_EQ(tFallback.AppendStringWithLen(nullptr, nullptr), 10);
    EXPECT_EQ(Bytes(tFallback), std::string("\x02\x00" "fb\x08\x00" "NOSTRING", 14));
}

TEST(BirchAutoBuffer, LiberatedBufferIgnoresAppendsUntilReinitialized)
{
    BirchAutoBuffer tBuffer;
    tBuffer.Set8BitsForStringLengths(true);
    tBuffer.AppendInt32(7);
    uint8_t* tBlock = tBuffer.LiberateData();
    ASSERT_NE(tBlock, nullptr);
    free(tBlock);
    EXPECT_EQ(tBuffer.LiberateData(), nullptr);
    // With its block given away the buffer reports 0 bytes written and stays empty, so the
    // caller's block cannot be reached through it.
    EXPECT_EQ(tBuffer.AppendInt32(7), 0);
    EXPECT_EQ(tBuffer.GetCursor(), 0u);
    EXPECT_EQ(tBuffer.GetSize(), 0u);
    EXPECT_EQ(tBuffer.GetRawData(), nullptr);

    tBuffer.Reinitialize();
    EXPECT_EQ(tBuffer.GetSize(), 256u);
    EXPECT_EQ(tBuffer.AppendStringWithLen("a"), 2); // the 8-bit mode survived
}

TEST(BirchAutoBuffer, RemoveBytesAndSeekClamp)
{
    BirchAutoBuffer tBuffer;
    tBuffer.AppendUInt32(0xFFFFFFFFu);
    // Removing more than was written stops at 0, and the removed bytes are zeroed again.
    tBuffer.RemoveBytes(10);
    EXPECT_EQ(tBuffer.GetCursor(), 0u);
    for (int i = 0; i < 4; i++) EXPECT_EQ(tBuffer.GetRawData()[i], 0);

    tBuffer.AppendUInt32(1);
    tBuffer.Seek(-10);
    EXPECT_EQ(tBuffer.GetCursor(), 0u);
    tBuffer.Seek(100000);
    // The furthest position is size - 1, here 255, so the spare byte is where writing continues.
    EXPECT_EQ(tBuffer.GetCursor(), 255u);
    tBuffer.AppendUInt16(0xABCD); // grows past the old capacity
    EXPECT_EQ(tBuffer.GetCursor(), 257u);
    EXPECT_EQ(tBuffer.GetSize(), 512u);
}

} // namespace
