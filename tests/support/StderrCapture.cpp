// Points fd 2 at a temporary file and reads it back.
#include "support/StderrCapture.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace ktest {

// The constructor keeps a duplicate of the old descriptor 2, Text reads the file while capture
// goes on, and Stop restores the descriptor, deletes the file and keeps the text for later calls.
// A negative mSavedFd means that no capture is running.
StderrCapture::StderrCapture()
{
    std::string tTemplate = (std::filesystem::temp_directory_path() / "kestrel-stderr-XXXXXX").string();
    const int tFd = mkstemp(tTemplate.data());
    if (tFd < 0) return;
    mPath = tTemplate;
    fflush(stderr);
    mSavedFd = dup(2);
    dup2(tFd, 2);
    close(tFd);
}

StderrCapture::~StderrCapture()
{
    Stop();
}

std::string StderrCapture::Text()
{
    if (mSavedFd < 0) return mFinal;
    fflush(stderr);
    std::ifstream tIn(mPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(tIn), std::istreambuf_iterator<char>());
}

std::string StderrCapture::Stop()
{
    if (mSavedFd < 0) return mFinal;
    // Must come before mSavedFd is reset, or Text would return the still empty mFinal.
    mFinal = Text();
    dup2(mSavedFd, 2);
    close(mSavedFd);
    mSavedFd = -1;
    std::remove(mPath.c_str());
    return mFinal;
}

} // namespace ktest
