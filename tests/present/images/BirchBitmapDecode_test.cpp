// Payload decoding without a display: run lines, padding, the payload checks of
// every code, regions and the refusal of damaged streams at every length.
#include "present/images/BirchBitmap.h"

#include "core/lumps/LumpFixtures.h"
#include "support/StderrCapture.h"
#include "support/ValueGuard.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using lumpfix::Bytes;

// Repeats one value in all four channels, so reading a single channel is enough to tell which
// pixel landed where.
std::string Px(uint8_t pValue)
{
    return std::string(4, static_cast<char>(pValue));
}

const uint8_t* Data(const std::string& pText)
{
    return reinterpret_cast<const uint8_t*>(pText.data());
}

// Rows are tightly packed at four bytes a pixel, so pWidth has to be the decoded width, borders
// included. pRow counts rows in the buffer, not lines as they are seen.
uint8_t At(const uint8_t* pBuffer, int pWidth, int pX, int pRow)
{
    return pBuffer[(pRow * pWidth + pX) * 4];
}

// The case of a 4 x 2 image: the top row ends at once, then one run of two pixels.
const std::string cxHorizontal = Bytes().U16(0).U16(2).U16(1).Text(Px(0xA1)).Text(Px(0xA2)).U16(0).Str();

// Lines arrive top first but are stored bottom first. In cxHorizontal the first count of 0 closes
// the top line at once. The second line then has count 2, start 1 and two pixels, which go to
// columns 1 and 2 of buffer row 0, and the empty top line is buffer row 1.
TEST(RunLines, HorizontalFillsTheSecondLineIntoBufferRowZero)
{
    ktest::ValueGuard tPad(BirchBitmap::xPadSpriteForEdging, false);
    // The sizes are passed as variables because the decoder can change them, as it does when
    // padding is on.
    int tW = 4, tH = 2;
    uint8_t* tBuffer = BirchBitmap::UncompressHorizontalData(Data(cxHorizontal), cxHorizontal.size(), tW, tH);
    ASSERT_NE(tBuffer, nullptr);
    EXPECT_EQ(tW, 4);
    EXPECT_EQ(tH, 2);
    const uint8_t tExpected[2][4] = {{0, 0xA1, 0xA2, 0}, {0, 0, 0, 0}};
    for (int tRow = 0; tRow < 2; tRow++) {
        for (int x = 0; x < 4; x++) EXPECT_EQ(At(tBuffer, 4, x, tRow), tExpected[tRow][x]) << x << "," << tRow;
    }
    free(tBuffer);
}

// A position p down a column lands in buffer row tH - 1 - p. With a height of 3, 0xB1 at position
// 0 goes to row 2, while the run from position 1 puts 0xB2 in row 1 and 0xB3 in row 0.
TEST(RunLines, VerticalCountsFromTheTopOfEachColumn)
{
    ktest::ValueGuard tPad(BirchBitmap::xPadSpriteForEdging, false);
    // Column 0: one pixel at the top. Column 1: two pixels from position 1 down.
    const std::string tStream = Bytes().U16(1).U16(0).Text(Px(0xB1)).U16(0).U16(2).U16(1).Text(Px(0xB2)).Text(Px(0xB3)).U16(0).Str();
    int tW = 2, tH = 3;
    uint8_t* tBuffer = BirchBitmap::UncompressVerticalData(Data(tStream), tStream.size(), tW, tH);
    ASSERT_NE(tBuffer, nullptr);
    EXPECT_EQ(At(tBuffer, 2, 0, 2), 0xB1);
    EXPECT_EQ(At(tBuffer, 2, 0, 1), 0);
    EXPECT_EQ(At(tBuffer, 2, 1, 2), 0);
    EXPECT_EQ(At(tBuffer, 2, 1, 1), 0xB2);
    EXPECT_EQ(At(tBuffer, 2, 1, 0), 0xB3);
    free(tBuffer);
}

// Two pixels are added on each side, so 4 x 2 becomes 2 + 4 + 2 = 8 by 2 + 2 + 2 = 6. The pixel
// from column 1, buffer row 0 moves to column 1 + 2 = 3, row 0 + 2 = 2.
TEST(RunLines, PaddingDecodesIntoABorderOfTwo)
{
    ktest::ValueGuard tPad(BirchBitmap::xPadSpriteForEdging, true);
    int tW = 4, tH = 2;
    uint8_t* tBuffer = BirchBitmap::UncompressHorizontalData(Data(cxHorizontal), cxHorizontal.size(), tW, tH);
    ASSERT_NE(tBuffer, nullptr);
    EXPECT_EQ(tW, 8);
    EXPECT_EQ(tH, 6);
    EXPECT_EQ(At(tBuffer, 8, 3, 2), 0xA1);
    EXPECT_EQ(At(tBuffer, 8, 4, 2), 0xA2);
    // Counts bytes, not pixels: two pixels of four non-zero bytes make 8, so the border and the
    // untouched pixels must all be zero.
    int tSet = 0;
    for (int i = 0; i < 8 * 6 * 4; i++) tSet += tBuffer[i] != 0;
    EXPECT_EQ(tSet, 8);
    free(tBuffer);
}

// The two zero counts close both lines of the 4 x 2 image, which leaves the 7 unread. A null
// result from CheckRunLines means that the stream is accepted.
TEST(RunLines, DataAfterTheLastLineIsIgnored)
{
    const std::string tStream = Bytes().U16(0).U16(0).U16(7).Str();
    EXPECT_EQ(BirchBitmap::CheckRunLines(Data(tStream), tStream.size(), 4, 2, false), nullptr);
}

// The second line's head asks for two pixels and the payload stops exactly there. That counts as a
// normal end, whereas a payload that stops partway through the pixels is refused, as the damaged
// cases below show.
TEST(RunLines, ARunHeadThatEndsThePayloadEndsDecoding)
{
    // A first row with one pixel, then a run head for the second row and nothing after it.
    const std::string tStream = Bytes().U16(1).U16(2).Text(Px(5)).U16(0).U16(2).U16(0).Str();
    ktest::ValueGuard tPad(BirchBitmap::xPadSpriteForEdging, false);
    for (bool tVertical : {false, true}) {
        SCOPED_TRACE(tVertical ? "columns" : "rows");
        EXPECT_EQ(BirchBitmap::CheckRunLines(Data(tStream), tStream.size(), 4, 4, tVertical), nullptr);
        int tW = 4, tH = 4;
        uint8_t* tBuffer = tVertical ? BirchBitmap::UncompressVerticalData(Data(tStream), tStream.size(), tW, tH)
                                     : BirchBitmap::UncompressHorizontalData(Data(tStream), tStream.size(), tW, tH);
        ASSERT_NE(tBuffer, nullptr);
        int tSet = 0;
        for (int i = 0; i < 4 * 4 * 4; i++) tSet += tBuffer[i] != 0;
        EXPECT_EQ(tSet, 4) << "the first run only";
        // Rows: top row (buffer row 3), column 2. Columns: column 0, pixel 2 from the top (buffer row 1).
        EXPECT_EQ(tVertical ? At(tBuffer, 4, 0, 1) : At(tBuffer, 4, 2, 3), 5);
        free(tBuffer);
    }
}

// One broken stream with the image size it is decoded against. mVertical picks the direction for
// both the check and the decoder, so the two are judged on the same reading.
struct DamagedCase
{
    const char* mName;
    std::string mStream;
    bool mVertical;
    int mWidth;
    int mHeight;
};

TEST(RunLines, DamagedStreamsAreRefusedWithAMessage)
{
    // Each stream breaks one rule. A run has to fit its line: start 3 plus count 2 is 5 in a row
    // of 4, and start 1 plus count 3 is 4 in a column of 3. Its pixels have to be present in full:
    // two pixels need 8 bytes, but the third case supplies 6.
    const std::vector<DamagedCase> tCases = {
        {"count cut off", Bytes().U16(0).U8(1).Str(), false, 4, 2},
        {"start cut off", Bytes().U16(1).U8(0).Str(), false, 4, 2},
        {"pixels past the payload", Bytes().U16(2).U16(0).Text(Px(1)).Text("ab").Str(), false, 4, 2},
        {"run past the row", Bytes().U16(2).U16(3).Text(Px(1)).Text(Px(2)).Str(), false, 4, 2},
        {"start past the row", Bytes().U16(1).U16(60000).Text(Px(1)).Str(), false, 4, 2},
        {"run past the column", Bytes().U16(3).U16(1).Text(Px(1)).Text(Px(2)).Text(Px(3)).Str(), true, 2, 3},
        {"huge count", Bytes().U16(65535).U16(0).Text(Px(1)).Str(), false, 4, 2},
    };
    ktest::ValueGuard tPad(BirchBitmap::xPadSpriteForEdging, false);
    for (const DamagedCase& tCase : tCases) {
        EXPECT_NE(BirchBitmap::CheckRunLines(Data(tCase.mStream), tCase.mStream.size(), tCase.mWidth, tCase.mHeight, tCase.mVertical),
                  nullptr)
            << tCase.mName;
        // A new capture for each case makes every refusal print its own message; one from an
        // earlier case cannot satisfy the search.
        ktest::StderrCapture tCapture;
        int tW = tCase.mWidth, tH = tCase.mHeight;
        uint8_t* tBuffer = tCase.mVertical ? BirchBitmap::UncompressVerticalData(Data(tCase.mStream), tCase.mStream.size(), tW, tH)
                                           : BirchBitmap::UncompressHorizontalData(Data(tCase.mStream), tCase.mStream.size(), tW, tH);
        EXPECT_EQ(tBuffer, nullptr) << tCase.mName;
        EXPECT_NE(tCapture.Stop().find("Run-line image refused"), std::string::npos) << tCase.mName;
        // A refusal leaves the caller's width as it was.
        EXPECT_EQ(tW, tCase.mWidth);
    }
}

// Both calls must return null before reading any pixels: the first has a width of 0, the second a
// null payload that comes with a length of 8.
TEST(RunLines, NoSizeOrNoPayloadGivesNothing)
{
    int tW = 0, tH = 2;
    EXPECT_EQ(BirchBitmap::UncompressHorizontalData(Data(cxHorizontal), cxHorizontal.size(), tW, tH), nullptr);
    tW = 4;
    EXPECT_EQ(BirchBitmap::UncompressVerticalData(nullptr, 8, tW, tH), nullptr);
}

// Every prefix and every single-byte flip of a valid stream either decodes or is
// refused; nothing is read or written outside the buffers (the sanitizer build watches).
TEST(RunLines, EveryTruncationAndByteFlipStaysInBounds)
{
    ktest::ValueGuard tPad(BirchBitmap::xPadSpriteForEdging, false);
    ktest::StderrCapture tQuiet;
    // The first line has one pixel at position 3. The second has two runs, at 0 to 1 and at 3, and
    // each ends within 4. Lines three and four are absent, which is still a sound stream.
    const std::string tStream =
        Bytes().U16(1).U16(3).Text(Px(9)).U16(0).U16(2).U16(0).Text(Px(7)).Text(Px(8)).U16(1).U16(3).Text(Px(6)).U16(0).Str();
    for (bool tVertical : {false, true}) {
        // The range includes both the empty payload and the complete one.
        for (size_t tLength = 0; tLength <= tStream.size(); tLength++) {
            // Exact-size copies let the sanitizer see any read past the end.
            std::vector<uint8_t> tCopy(tStream.begin(), tStream.begin() + static_cast<long>(tLength));
            int tW = 4, tH = 4;
            uint8_t* tBuffer = tVertical ? BirchBitmap::UncompressVerticalData(tCopy.data(), tLength, tW, tH)
                                         : BirchBitmap::UncompressHorizontalData(tCopy.data(), tLength, tW, tH);
            // Either outcome is fine here, so the result is not checked. free accepts the null of
            // a refusal.
            free(tBuffer);
        }
        for (size_t i = 0; i < tStream.size(); i++) {
            // The masks turn the lowest bit, the highest bit and all bits. A byte of 1 becomes 0,
            // 129 or 254, which gives both small and large errors in counts and starts.
            for (uint8_t tMask : {0x01, 0x80, 0xFF}) {
                std::vector<uint8_t> tCopy(tStream.begin(), tStream.end());
                tCopy[i] ^= tMask;
                int tW = 4, tH = 4;
                uint8_t* tBuffer = tVertical ? BirchBitmap::UncompressVerticalData(tCopy.data(), tCopy.size(), tW, tH)
                                             : BirchBitmap::UncompressHorizontalData(tCopy.data(), tCopy.size(), tW, tH);
                free(tBuffer);
            }
        }
    }
    // The whole stream is sound in both directions on a 4 x 4 image.
    EXPECT_EQ(BirchBitmap::CheckRunLines(Data(tStream), tStream.size(), 4, 4, false), nullptr);
    EXPECT_EQ(BirchBitmap::CheckRunLines(Data(tStream), tStream.size(), 4, 4, true), nullptr);
}

TEST(GetDataFrom, EachCodeGivesItsPixelsOrNothing)
{
    ktest::ValueGuard tPad(BirchBitmap::xPadSpriteForEdging, false);
    ktest::StderrCapture tQuiet;
    std::string tPayload(64, '\x05');
    uint8_t* tBytes = reinterpret_cast<uint8_t*>(&tPayload[0]);
    // The output sizes are compared just for accepted cases; for the others they repeat the input.
    struct Case
    {
        int mCode, mWidth, mHeight;
        uint32_t mLength;
        bool mAccepted;
        int mOutWidth, mOutHeight;
    };
    // The length must cover what the code and size call for. Code 1 needs 2 x 2 x 4 = 16 bytes, so
    // 15 fail. Code 3 takes 8 bytes for a 4 x 4 block, so 8 x 4 needs 16. Code 7 needs one pixel
    // of 4 bytes and comes back as 1 x 1. The 20000 x 1 image would need 80000 bytes but has 64.
    const Case tCases[] = {
        {1, 2, 2, 16, true, 2, 2},  {1, 2, 2, 15, false, 2, 2}, {0, 2, 2, 16, false, 2, 2}, {2, 2, 2, 16, false, 2, 2},
        {3, 4, 4, 8, true, 4, 4},   {3, 8, 4, 8, false, 8, 4},  {5, 4, 4, 16, true, 4, 4},  {6, 4, 4, 15, false, 4, 4},
        {7, 5, 5, 4, true, 1, 1},   {7, 5, 5, 3, false, 5, 5},  {10, 2, 2, 16, false, 2, 2}, {1, 0, 2, 16, false, 0, 2},
        {1, 20000, 1, 64, false, 20000, 1},
    };
    for (const Case& tCase : tCases) {
        int tW = tCase.mWidth, tH = tCase.mHeight;
        uint32_t tLength = tCase.mLength;
        uint8_t* tOut = BirchBitmap::GetDataFrom(tBytes, tW, tH, tCase.mCode, tLength);
        EXPECT_EQ(tOut != nullptr, tCase.mAccepted) << "code " << tCase.mCode << " " << tCase.mWidth << "x" << tCase.mHeight;
        if (!tOut) continue;
        // The result is the caller's own buffer, so it must not be freed here, unlike the padded
        // results in the next test.
        EXPECT_EQ(tOut, tBytes) << "unpadded payloads go up as they stand";
        EXPECT_EQ(tW, tCase.mOutWidth);
        EXPECT_EQ(tH, tCase.mOutHeight);
    }
}

TEST(GetDataFrom, PaddingSurroundsRawAndOneColourImagesButNotCompressedOnes)
{
    ktest::ValueGuard tPad(BirchBitmap::xPadSpriteForEdging, true);
    std::string tRaw(10 * 10 * 4, '\x33');
    int tW = 10, tH = 10;
    uint32_t tLength = static_cast<uint32_t>(tRaw.size());
    // Padding needs a larger buffer, so this result is a new allocation that the caller frees, and
    // tLength is rewritten to the new size of 784 bytes.
    uint8_t* tPadded = BirchBitmap::GetDataFrom(reinterpret_cast<uint8_t*>(&tRaw[0]), tW, tH, 1, tLength);
    ASSERT_NE(tPadded, nullptr);
    EXPECT_EQ(tW, 14);
    EXPECT_EQ(tH, 14);
    EXPECT_EQ(tLength, 14u * 14u * 4u);
    // The 10 x 10 image now fills columns and rows 2 to 11. The four probes sit just outside and
    // just inside two opposite corners.
    EXPECT_EQ(At(tPadded, 14, 1, 1), 0);
    EXPECT_EQ(At(tPadded, 14, 2, 2), 0x33);
    EXPECT_EQ(At(tPadded, 14, 11, 11), 0x33);
    EXPECT_EQ(At(tPadded, 14, 12, 11), 0);
    free(tPadded);

    std::string tColour = "\x10\x20\x30\x40";
    // The 5 x 5 that comes back is not the input size kept: the colour shrinks to 1 x 1 and the
    // border makes it 1 + 4 = 5. That is why just the centre pixel (2, 2) is coloured.
    tW = 5, tH = 5;
    tLength = 4;
    uint8_t* tMono = BirchBitmap::GetDataFrom(reinterpret_cast<uint8_t*>(&tColour[0]), tW, tH, 7, tLength);
    ASSERT_NE(tMono, nullptr);
    EXPECT_EQ(tW, 5);
    EXPECT_EQ(tH, 5);
    EXPECT_EQ(At(tMono, 5, 2, 2), 0x10);
    EXPECT_EQ(At(tMono, 5, 1, 2), 0);
    free(tMono);

    std::string tBlock(8, '\x01');
    tW = 4, tH = 4;
    tLength = 8;
    // Compressed blocks skip the border even with padding on. The input pointer comes back with
    // its size unchanged, so there is nothing to free.
    EXPECT_EQ(BirchBitmap::GetDataFrom(reinterpret_cast<uint8_t*>(&tBlock[0]), tW, tH, 3, tLength),
              reinterpret_cast<uint8_t*>(&tBlock[0]));
    EXPECT_EQ(tW, 4);
}

TEST(CopyRegion, ClipsToTheImage)
{
    std::vector<uint8_t> tImage(5 * 3 * 4);
    // Numbers the pixels in reading order, so the first channel of a copied pixel tells its
    // source: row * 5 + column.
    for (size_t i = 0; i < tImage.size(); i += 4) tImage[i] = static_cast<uint8_t>(i / 4);
    int tW = 0, tH = 0;
    uint32_t tSize = 0;
    // The four numbers are edges, not a position and a size. Left -2 is raised to 0 and bottom 9
    // lowered to 3, leaving columns 0 to 3 and rows 1 to 2: 4 x 2 pixels, 32 bytes. The first is 1
    // * 5 + 0 = 5 and the last 2 * 5 + 3 = 13.
    uint8_t* tRegion = CopyRegion(tImage.data(), 5, 3, -2, 1, 4, 9, tW, tH, tSize);
    ASSERT_NE(tRegion, nullptr);
    EXPECT_EQ(tW, 4);
    EXPECT_EQ(tH, 2);
    EXPECT_EQ(tSize, 32u);
    EXPECT_EQ(tRegion[0], 5);
    EXPECT_EQ(tRegion[(1 * 4 + 3) * 4], 13);
    free(tRegion);
    // A left edge of 6 lies beyond the width of 5, so nothing remains after clipping and the
    // result is null.
    EXPECT_EQ(CopyRegion(tImage.data(), 5, 3, 6, 0, 9, 3, tW, tH, tSize), nullptr);
    EXPECT_EQ(CopyRegion(nullptr, 5, 3, 0, 0, 1, 1, tW, tH, tSize), nullptr);
}

} // namespace
