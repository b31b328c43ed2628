// Scratch folders and working-directory guards for tests.
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ktest {

// Gives a test a uniquely named folder to write and read files in, and a scoped change of the
// working directory. Both classes undo their work in the destructor, where errors are swallowed so
// that nothing is thrown.
TempDir::TempDir()
{
    std::string tTemplate = (fs::temp_directory_path() / "kestrel-test-XXXXXX").string();
    if (mkdtemp(tTemplate.data())) mPath = tTemplate;
}

TempDir::~TempDir()
{
    std::error_code tIgnored;
    if (!mPath.empty()) fs::remove_all(mPath, tIgnored);
}

std::string TempDir::File(const std::string& pRelative) const
{
    // An absolute pRelative would replace the folder's path when joined, so pass a relative one.
    return (fs::path(mPath) / pRelative).string();
}

std::string TempDir::Write(const std::string& pRelative, const std::string& pBytes) const
{
    const fs::path tPath = fs::path(mPath) / pRelative;
    // For "a/b.txt" this creates "a", since opening a stream creates no folders.
    fs::create_directories(tPath.parent_path());
    std::ofstream tOut(tPath, std::ios::binary | std::ios::trunc);
    tOut.write(pBytes.data(), static_cast<std::streamsize>(pBytes.size()));
    return tPath.string();
}

std::string TempDir::Read(const std::string& pPath)
{
    std::ifstream tIn(pPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(tIn), std::istreambuf_iterator<char>());
}

WorkingDirGuard::WorkingDirGuard(const std::string& pPath)
    : mOld(fs::current_path().string())
{
    // Throws if the folder cannot be entered.
    fs::current_path(pPath);
}

WorkingDirGuard::~WorkingDirGuard()
{
    std::error_code tIgnored;
    fs::current_path(mOld, tIgnored);
}

} // namespace ktest
