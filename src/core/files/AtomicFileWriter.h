// Writes a file so that the old one is never lost half-way: the bytes go to a
// temporary file in the same folder, every write and the close are checked, and
// only then is the temporary renamed over the target. An abandoned writer removes
// its temporary file.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

class AtomicFileWriter
{
public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Creates the temporary file beside pPath. False when it cannot be created.
    bool Open(const char* pPath);
    // Appends bytes; a failed write spoils the whole file and Commit() then refuses.
    bool Write(const void* pData, size_t pBytes);
    // Moves the write position; same failure rule as Write.
    bool SeekTo(long pOffset);
    // Flushes, closes and renames over the target. False leaves the target untouched.
    bool Commit();
    // Drops the temporary file; the target is left as it was.
    void Abandon();

    bool HasFailed() const { return mFailed; }

private:
    FILE* mFile = nullptr;
    std::string mTargetPath;
    std::string mTempPath;
    bool mFailed = false;
};
