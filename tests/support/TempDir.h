// A scratch folder for one test, removed with everything in it when the test ends.
#pragma once
#include <string>

namespace ktest {

class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return mPath; }
    // Path of a file or folder inside the scratch folder.
    std::string File(const std::string& pRelative) const;
    // Writes bytes to a file inside the folder, creating parent folders. Returns its path.
    std::string Write(const std::string& pRelative, const std::string& pBytes) const;
    // Reads a whole file; empty when it does not exist.
    static std::string Read(const std::string& pPath);

private:
    std::string mPath;
};

// Changes the working directory for a scope and puts the old one back.
class WorkingDirGuard
{
public:
    explicit WorkingDirGuard(const std::string& pPath);
    ~WorkingDirGuard();
    WorkingDirGuard(const WorkingDirGuard&) = delete;
    WorkingDirGuard& operator=(const WorkingDirGuard&) = delete;

private:
    std::string mOld;
};

} // namespace ktest
