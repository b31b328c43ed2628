// Reader of binary files, either held wholly in memory or streamed from disk, with
// typed reads, seeks and length-prefixed strings. Reads never go past the end of
// the file: the missing bytes come back as zeros and the end-of-data flag is set,
// which readers of outside data check before trusting what they read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

class VirtualFile
{
public:
    // Selects memory mode for every reader that does not force it.
    static bool xUseRAMLoading;

    VirtualFile(const char* pPath, bool pForceMemory);
    ~VirtualFile();
    VirtualFile(const VirtualFile&) = delete;
    VirtualFile& operator=(const VirtualFile&) = delete;

    bool IsReady() const { return mIsReady; }
    // The path names something that is there but is not a regular file (a folder,
    // a device, a pipe); such a reader is never ready and read nothing.
    bool IsSpecialFile() const { return mIsSpecialFile; }
    bool IsInMemoryMode() const { return mIsMemoryMode; }
    int64_t GetLength() const { return mLength; }
    int64_t GetCurPosition() const { return mPosition; }
    // Bytes between the read position and the end of the file; 0 at or past the end.
    int64_t GetRemainingBytes() const;

    // Set by any read that wanted bytes past the end of the file; stays set until cleared.
    bool IsEndOfData() const { return mEndOfData; }
    void ClearEndOfData() { mEndOfData = false; }

    // Reads pSize * pCount bytes and moves the position by that much. Bytes past
    // the end are zero-filled and raise the end-of-data flag.
    void Read(void* pDestination, size_t pSize, size_t pCount);

    void SetUseOneByteForStringLengths(bool pFlag) { mOneByteLengths = pFlag; }
    // While on, an 8-bit string prefix of 0 stands for 256 characters.
    void SetZeroMeans256(bool pFlag) { mZeroMeans256 = pFlag; }
    // A new string (tracked allocation) the caller frees.
    char* ReadLenString();
    // Steps over a length-prefixed string, read by the same rules as ReadLenString.
    void SkipLenString();
    // Steps over bytes; a step past the end raises the end-of-data flag (a plain
    // relative seek stops at the last byte without saying so).
    void SkipBytes(int64_t pBytes);

    void Seek(int64_t pOffset);
    void SeekRelative(int64_t pDelta);

    // The memory copy; null (with a message) in streamed mode.
    uint8_t* GetData();
    // Writes the memory copy to a file.
    void Write(const char* pPath);

    // Reads an image of pWidth x pHeight pixels into a destination of pPaddedWidth x
    // pPaddedHeight pixels: blank rows first, each row padded with zeros on the right.
    void ReadImage(void* pDestination, int pWidth, int pHeight, int pPaddedWidth, int pPaddedHeight, int pBytesPerPixel);

private:
    // The length prefix of a string in the current width.
    uint32_t ReadLenPrefix();

    bool mIsReady = false;
    bool mIsSpecialFile = false;
    bool mIsMemoryMode = false;
    bool mOneByteLengths = true;
    int64_t mLength = 0;
    uint8_t* mMemoryCopy = nullptr;
    FILE* mFile = nullptr;
    int64_t mPosition = 0;
    bool mZeroMeans256 = false;
    bool mEndOfData = false;
    // Where the streamed file's own position stands, to skip needless seeks; -1 unknown.
    int64_t mFilePosition = -1;
};
