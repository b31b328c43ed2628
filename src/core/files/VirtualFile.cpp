// File reader in memory or streamed mode; every read is bounded by the file's length.
#include "core/files/VirtualFile.h"

#include "core/files/AtomicFileWriter.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The constructor copies this into mIsMemoryMode, so a later change leaves existing readers in the
// mode they have.
bool VirtualFile::xUseRAMLoading = false;

// Each early return leaves mIsReady false and throws nothing, so IsReady has to be tested before
// the contents are used.
VirtualFile::VirtualFile(const char* pPath, bool pForceMemory)
{
    mIsMemoryMode = xUseRAMLoading || pForceMemory;
    if (!pPath) return;

    // Opened without waiting (a pipe would block until a writer came) and measured
    // from the open handle, so the path cannot change between the check and the read.
    const int tDescriptor = open(pPath, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (tDescriptor < 0) return;
    struct stat tInfo = {};
    if (fstat(tDescriptor, &tInfo) != 0 || !S_ISREG(tInfo.st_mode)) {
        // A folder, a device or a pipe has no length to read: its "size" would be
        // taken for the file's and allocated.
        mIsSpecialFile = true;
        DebugManager::ForcePrint("VirtualFile ==> Error, %s is not a regular file (a folder, a device or a pipe). It was not read.\n",
                                 pPath);
        close(tDescriptor);
        return;
    }
    // Non-blocking mode served only the open, so it is taken off again before reading. On success
    // fdopen takes over the descriptor and fclose ends both; on failure it must be closed here.
    const int tFlags = fcntl(tDescriptor, F_GETFL);
    FILE* tFile = tFlags < 0 || fcntl(tDescriptor, F_SETFL, tFlags & ~O_NONBLOCK) != 0 ? nullptr : fdopen(tDescriptor, "rb");
    if (!tFile) {
        close(tDescriptor);
        return;
    }
    mLength = static_cast<int64_t>(tInfo.st_size);

    if (mIsMemoryMode) {
        KEST_MEMORY_HERE();
        // One spare byte so that an empty file still gets a block.
        mMemoryCopy = static_cast<uint8_t*>(kestmemoryalloc(static_cast<size_t>(mLength) + 1));
        if (mMemoryCopy) {
            const size_t tRead = fread(mMemoryCopy, 1, static_cast<size_t>(mLength), tFile);
            fclose(tFile);
            if (tRead != static_cast<size_t>(mLength)) {
                DebugManager::ForcePrint("VirtualFile ==> Error, could only read %lld of %lld bytes of %s.\n",
                                         static_cast<long long>(tRead), static_cast<long long>(mLength), pPath);
                free(mMemoryCopy);
                mMemoryCopy = nullptr;
                return;
            }
            mIsReady = true;
            return;
        }
        // A caller that forced memory mode may rely on GetData, so it gets a failed reader. One
        // that merely followed xUseRAMLoading falls back to streaming, with mIsMemoryMode cleared
        // so that GetData and Write refuse.
        if (pForceMemory) {
            DebugManager::ForcePrint("VirtualFile ==> Warning, unable to allocate file size %lli, forced to memory mode. Failing.\n",
                                     static_cast<long long>(mLength));
            fclose(tFile);
            return;
        }
        mIsMemoryMode = false;
    }

    mFile = tFile;
    mFilePosition = 0;
    mIsReady = true;
}

VirtualFile::~VirtualFile()
{
    free(mMemoryCopy);
    if (mFile) fclose(mFile);
}

int64_t VirtualFile::GetRemainingBytes() const
{
    return mPosition < mLength ? mLength - mPosition : 0;
}

// With 100 bytes in the file and the position at 96, a read of 8 copies 4 bytes, zeroes the other
// 4, raises the flag and leaves the position at 104.
void VirtualFile::Read(void* pDestination, size_t pSize, size_t pCount)
{
    if (!pDestination) return;
    // Dividing finds the overflow without causing it. The destination and the position are left as
    // they were.
    if (pSize != 0 && pCount > SIZE_MAX / pSize) {
        // No destination can be that large; the caller's count is garbage.
        mEndOfData = true;
        return;
    }
    const size_t tTotal = pSize * pCount;
    // A read of nothing at the end of the file does not raise the flag.
    if (tTotal == 0) return;
    uint8_t* tDest = static_cast<uint8_t*>(pDestination);

    const int64_t tAvailable = GetRemainingBytes();
    size_t tFromFile = static_cast<uint64_t>(tAvailable) < tTotal ? static_cast<size_t>(tAvailable) : tTotal;

    if (mIsMemoryMode && mMemoryCopy) {
        if (tFromFile) memcpy(tDest, mMemoryCopy + mPosition, tFromFile);
    } else if (mFile) {
        if (tFromFile) {
            // In a run of sequential reads the two positions agree and no seek is made. After a
            // failed seek, -1 can never equal mPosition, so the next read that wants file bytes
            // seeks again.
            if (mFilePosition != mPosition && fseeko(mFile, mPosition, SEEK_SET) != 0) {
                tFromFile = 0;
                mFilePosition = -1;
            } else {
                const size_t tGot = fread(tDest, 1, tFromFile, mFile);
                mFilePosition = mPosition + static_cast<int64_t>(tGot);
                tFromFile = tGot;
            }
        }
    } else {
        tFromFile = 0;
    }

    // Covers a short fread or a failed seek as well as the end of the file, so the destination
    // never keeps stale bytes.
    if (tFromFile < tTotal) {
        memset(tDest + tFromFile, 0, tTotal - tFromFile);
        mEndOfData = true;
    }
    // The position moves by the full amount even past the end.
    const uint64_t tRoom = static_cast<uint64_t>(INT64_MAX - mPosition);
    // Seek and SeekRelative keep mPosition at 0 or above, so the room cannot overflow; the sum
    // stops at INT64_MAX.
    mPosition += tTotal > tRoom ? static_cast<int64_t>(tRoom) : static_cast<int64_t>(tTotal);
}

uint32_t VirtualFile::ReadLenPrefix()
{
    if (mOneByteLengths) {
        uint8_t tPrefix = 0;
        Read(&tPrefix, 1, 1);
        if (tPrefix == 0 && mZeroMeans256) return 256;
        return tPrefix;
    }
    // Low byte first: the bytes 0x34 0x12 give 0x1234, or 4660. A 0 here is an empty string
    // whatever mZeroMeans256 says.
    uint8_t tPrefix[2] = {0, 0};
    Read(tPrefix, 1, 2);
    return tPrefix[0] | (tPrefix[1] << 8);
}

char* VirtualFile::ReadLenString()
{
    const uint32_t tLength = ReadLenPrefix();

    // At most 65535 characters, so the allocation stays small whatever the file says.
    KEST_MEMORY_HERE();
    char* tString = static_cast<char*>(kestmemoryalloc(tLength + 1));
    if (!tString) return nullptr;
    // A string cut off by the end of the file still comes back, with zeros for the missing part;
    // only the end-of-data flag tells it from a whole one.
    Read(tString, 1, tLength);
    tString[tLength] = '\0';
    return tString;
}

void VirtualFile::SkipLenString()
{
    SkipBytes(ReadLenPrefix());
}

// With 10 bytes left, a skip of 10 lands on the end without raising the flag; a skip of 11 raises
// it and leaves the position one past the length. A negative count steps back, stopping at 0.
void VirtualFile::SkipBytes(int64_t pBytes)
{
    if (pBytes <= GetRemainingBytes()) {
        Seek(mPosition + pBytes);
        return;
    }
    Seek(mLength);
    // Seeking raises no flag, so one byte is read at the end just to set it.
    uint8_t tByte = 0;
    Read(&tByte, 1, 1);
}

void VirtualFile::Seek(int64_t pOffset)
{
    // There is no upper limit: a position past the end is kept, and the next read there gives
    // zeros and the flag.
    mPosition = pOffset < 0 ? 0 : pOffset;
}

void VirtualFile::SeekRelative(int64_t pDelta)
{
    int64_t tTarget = mPosition;
    // Both tests are arranged so that they cannot overflow themselves.
    if (pDelta > 0 && tTarget > INT64_MAX - pDelta) {
        tTarget = INT64_MAX;
    } else if (pDelta < 0 && tTarget < INT64_MIN - pDelta) {
        tTarget = 0;
    } else {
        tTarget += pDelta;
    }
    // In a file of 100 bytes, position 90 plus 20 becomes 99. The lower limit must come second,
    // because an empty file makes the upper one -1.
    if (tTarget > mLength - 1) tTarget = mLength - 1;
    if (tTarget < 0) tTarget = 0;
    mPosition = tTarget;
}

uint8_t* VirtualFile::GetData()
{
    if (!mIsMemoryMode) {
        DebugManager::ForcePrint("VirtualFile Error: Unable to return valid data pointer when in drive-loading mode.\n");
        return nullptr;
    }
    // The block still belongs to the reader and is freed with it, so the pointer must not be freed
    // or outlive it. It is null if loading failed.
    return mMemoryCopy;
}

void VirtualFile::Write(const char* pPath)
{
    if (!mIsMemoryMode) {
        DebugManager::ForcePrint("VirtualFile Error: Unable to write file when in drive-loading mode.\n");
        return;
    }
    if (!pPath || !mMemoryCopy) return;
    AtomicFileWriter tWriter;
    if (!tWriter.Open(pPath)) return;
    tWriter.Write(mMemoryCopy, static_cast<size_t>(mLength));
    tWriter.Commit();
}

// The file holds the rows back to back without padding. For 3 x 2 pixels in 4 x 4 at 4 bytes each,
// 32 bytes are blanked, then each row takes 12 bytes from the file and 4 zeros.
void VirtualFile::ReadImage(void* pDestination, int pWidth, int pHeight, int pPaddedWidth, int pPaddedHeight, int pBytesPerPixel)
{
    if (!pDestination || pWidth < 0 || pHeight < 0 || pBytesPerPixel < 1) return;
    // Keeps the subtractions below from going negative and turning into huge unsigned sizes.
    if (pPaddedWidth < pWidth || pPaddedHeight < pHeight) return;
    uint8_t* tDest = static_cast<uint8_t*>(pDestination);
    const size_t tPaddedRow = static_cast<size_t>(pPaddedWidth) * pBytesPerPixel;
    const size_t tImageRow = static_cast<size_t>(pWidth) * pBytesPerPixel;

    const size_t tBlankRows = static_cast<size_t>(pPaddedHeight - pHeight);
    memset(tDest, 0, tBlankRows * tPaddedRow);
    tDest += tBlankRows * tPaddedRow;
    for (int y = 0; y < pHeight; y++) {
        Read(tDest, 1, tImageRow);
        memset(tDest + tImageRow, 0, tPaddedRow - tImageRow);
        tDest += tPaddedRow;
    }
}
