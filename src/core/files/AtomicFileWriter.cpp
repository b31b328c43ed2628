// Temporary file + checked writes + rename: the target is replaced whole or not at all.
#include "core/files/AtomicFileWriter.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

// Does nothing after a Commit(), which leaves no open file and no temporary path behind.
AtomicFileWriter::~AtomicFileWriter()
{
    Abandon();
}

bool AtomicFileWriter::Open(const char* pPath)
{
    Abandon();
    if (!pPath || !*pPath) return false;
    mTargetPath = pPath;
    mTempPath = mTargetPath + ".tmpXXXXXX";
    // mkstemp writes the chosen name over the X characters, so it needs the string's own buffer.
    // It also creates the file for the owner alone, hence the permission change below.
    int tDescriptor = mkstemp(&mTempPath[0]);
    if (tDescriptor < 0) {
        mTempPath.clear();
        return false;
    }
    // Keep the permissions an existing target had; a new file gets the usual ones.
    struct stat tInfo;
    if (stat(pPath, &tInfo) == 0) {
        fchmod(tDescriptor, tInfo.st_mode & 0777);
    } else {
        // The mask can only be read by setting it, so it is put back at once. With a mask of 022 a
        // new file gets 0644.
        const mode_t tMask = umask(0);
        umask(tMask);
        fchmod(tDescriptor, 0666 & ~tMask);
    }
    mFile = fdopen(tDescriptor, "wb");
    if (!mFile) {
        close(tDescriptor);
        unlink(mTempPath.c_str());
        mTempPath.clear();
        return false;
    }
    mFailed = false;
    return true;
}

bool AtomicFileWriter::Write(const void* pData, size_t pBytes)
{
    if (!mFile || mFailed) return false;
    if (pBytes == 0) return true;
    if (!pData || fwrite(pData, 1, pBytes, mFile) != pBytes) mFailed = true;
    return !mFailed;
}

bool AtomicFileWriter::SeekTo(long pOffset)
{
    if (!mFile || mFailed) return false;
    if (fseek(mFile, pOffset, SEEK_SET) != 0) mFailed = true;
    return !mFailed;
}

bool AtomicFileWriter::Commit()
{
    if (!mFile) return false;
    bool tGood = !mFailed;
    if (fflush(mFile) != 0) tGood = false;
    // The bytes must reach the disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    if (tGood && fsync(fileno(mFile)) != 0) tGood = false;
    if (fclose(mFile) != 0) tGood = false;
    mFile = nullptr;
    if (tGood && rename(mTempPath.c_str(), mTargetPath.c_str()) != 0) tGood = false;
    if (!tGood) {
        // The file is already closed here, so only its name has to be removed.
        unlink(mTempPath.c_str());
        mFailed = true;
    }
    mTempPath.clear();
    return tGood;
}

void AtomicFileWriter::Abandon()
{
    if (mFile) {
        fclose(mFile);
        mFile = nullptr;
    }
    if (!mTempPath.empty()) {
        unlink(mTempPath.c_str());
        mTempPath.clear();
    }
}
