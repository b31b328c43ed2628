// Captures everything written to standard error (both stdio and raw fd 2) for a scope.
#pragma once
#include <string>

namespace ktest {

class StderrCapture
{
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Everything written so far; capture goes on.
    std::string Text();
    // Ends the capture early and returns everything written.
    std::string Stop();

private:
    int mSavedFd = -1;
    std::string mPath;
    std::string mFinal;
};

} // namespace ktest
