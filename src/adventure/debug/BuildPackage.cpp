// The release packager: its instruction list, the build list that build scripts fill,
// and the command runner. Commands are carried out by the engine itself; the shell
// lines it writes are a record of them, with every path single-quoted.
#include "adventure/debug/BuildPackage.h"

#include "adventure/debug/BuildPackageInstruction.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/data/DataLibrary.h"
#include "core/files/BirchFileSystem.h"
#include "core/script/LuaManager.h"

#include <ctime>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <system_error>
#include <vector>

BirchLinkedList* BuildPackage::xBuildList = nullptr;

namespace {

namespace fs = std::filesystem;

long ProcessorClock()
{
    return static_cast<long>(clock());
}

// One shell line and the operation it stands for. The operation reports the path it
// failed on and the reason.
struct Operation
{
    std::string mLine;
    std::function<bool(std::string&, std::error_code&)> mRun;
};

std::string WithoutTrailingSlashes(std::string pPath)
{
    while (pPath.size() > 1 && pPath.back() == '/') pPath.pop_back();
    return pPath;
}

// cp puts the source inside a destination that is an existing folder.
fs::path CopyTarget(const std::string& pSource, const std::string& pDestination)
{
    const fs::path tDestination(WithoutTrailingSlashes(pDestination));
    std::error_code tError;
    if (fs::is_directory(tDestination, tError)) return tDestination / fs::path(WithoutTrailingSlashes(pSource)).filename();
    return tDestination;
}

std::vector<Operation> OperationsFor(const BuildPackageInstruction& pInstruction, const std::string& pCore, const std::string& pBuild,
                                     long pStamp)
{
    using Q = std::string;
    const Q tFirst = pInstruction.mFirst ? pInstruction.mFirst : "";
    const Q tSecond = pInstruction.mSecond ? pInstruction.mSecond : "";
    std::vector<Operation> tOperations;
    switch (pInstruction.mCode) {
    case BuildPackageInstruction::cxSetupBuildDirectory: {
        // The backup lies beside the build folder: a trailing '/' would put it inside
        // the folder being moved.
        const Q tBase = WithoutTrailingSlashes(pBuild);
        const Q tBackup = tBase + " Backup " + std::to_string(pStamp);
        tOperations.push_back({ "if test -e " + BuildPackage::QuoteForShell(tBase) + "; then mv " + BuildPackage::QuoteForShell(tBase) + " " +
                                    BuildPackage::QuoteForShell(tBackup) + "; fi\n",
                                [tBase, tBackup](Q& rPath, std::error_code& rError) {
                                    rPath = tBase;
                                    if (!fs::exists(fs::symlink_status(tBase, rError))) return !rError;
                                    rPath = tBackup;
                                    if (fs::exists(fs::symlink_status(tBackup, rError))) {
                                        rError = std::make_error_code(std::errc::file_exists);
                                        return false;
                                    }
                                    fs::rename(tBase, tBackup, rError);
                                    return !rError;
                                } });
        tOperations.push_back({ "mkdir " + BuildPackage::QuoteForShell(pBuild) + "\n", [pBuild](Q& rPath, std::error_code& rError) {
                                   rPath = pBuild;
                                   if (fs::create_directory(pBuild, rError)) return true;
                                   if (!rError) rError = std::make_error_code(std::errc::file_exists);
                                   return false;
                               } });
        break;
    }
    case BuildPackageInstruction::cxCreateFolder: {
        const Q tPath = pBuild + tFirst;
        tOperations.push_back({ "mkdir " + BuildPackage::QuoteForShell(tPath) + "\n", [tPath](Q& rPath, std::error_code& rError) {
                                   rPath = tPath;
                                   if (fs::create_directory(tPath, rError)) return true;
                                   if (!rError) rError = std::make_error_code(std::errc::file_exists);
                                   return false;
                               } });
        break;
    }
    case BuildPackageInstruction::cxCopyFile:
    case BuildPackageInstruction::cxCopyFolder: {
        const bool tWhole = pInstruction.mCode == BuildPackageInstruction::cxCopyFolder;
        const Q tSource = pCore + tFirst;
        const Q tDestination = pBuild + tSecond;
        tOperations.push_back({ Q(tWhole ? "cp -a " : "cp ") + BuildPackage::QuoteForShell(tSource) + " " + BuildPackage::QuoteForShell(tDestination) + "\n",
                                [tSource, tDestination, tWhole](Q& rPath, std::error_code& rError) {
                                    rPath = tSource;
                                    if (!fs::exists(tSource, rError)) {
                                        if (!rError) rError = std::make_error_code(std::errc::no_such_file_or_directory);
                                        return false;
                                    }
                                    if (!tWhole && fs::is_directory(tSource, rError)) {
                                        rError = std::make_error_code(std::errc::is_a_directory);
                                        return false;
                                    }
                                    const fs::path tTarget = CopyTarget(tSource, tDestination);
                                    rPath = tTarget.string();
                                    const fs::copy_options tOptions = tWhole ? fs::copy_options::recursive | fs::copy_options::copy_symlinks |
                                                                                   fs::copy_options::overwrite_existing
                                                                             : fs::copy_options::overwrite_existing;
                                    if (tWhole) fs::copy(tSource, tTarget, tOptions, rError);
                                    else fs::copy_file(tSource, tTarget, tOptions, rError);
                                    return !rError;
                                } });
        break;
    }
    case BuildPackageInstruction::cxDeleteFile: {
        const Q tPath = pBuild + tFirst;
        tOperations.push_back({ "rm -f " + BuildPackage::QuoteForShell(tPath) + "\n", [tPath](Q& rPath, std::error_code& rError) {
                                   rPath = tPath;
                                   const fs::file_status tStatus = fs::symlink_status(tPath, rError);
                                   if (rError || !fs::exists(tStatus)) {
                                       rError.clear();
                                       return true;
                                   }
                                   if (fs::is_directory(tStatus)) {
                                       rError = std::make_error_code(std::errc::is_a_directory);
                                       return false;
                                   }
                                   fs::remove(tPath, rError);
                                   return !rError;
                               } });
        break;
    }
    case BuildPackageInstruction::cxDeleteFolder: {
        const Q tPath = pBuild + tFirst;
        tOperations.push_back({ "rm -rf " + BuildPackage::QuoteForShell(tPath) + "\n", [tPath](Q& rPath, std::error_code& rError) {
                                   rPath = tPath;
                                   fs::remove_all(tPath, rError);
                                   return !rError;
                               } });
        break;
    }
    default:
        // The change-icon command has no POSIX form.
        break;
    }
    return tOperations;
}

} // namespace

long (*BuildPackage::xBackupStamp)() = ProcessorClock;

BuildPackage::BuildPackage()
{
    mType = cxTypeCode;
    ResetString(mCoreDirectory, "./");
    ResetString(mBuildDirectory, "./");
    mInstructions = new BirchLinkedList(true);
}

BuildPackage::~BuildPackage()
{
    free(mCoreDirectory);
    free(mBuildDirectory);
    delete mInstructions;
}

void BuildPackage::SetCoreDirectory(const char* pPath)
{
    if (pPath) ResetString(mCoreDirectory, pPath);
}

void BuildPackage::SetBuildDirectory(const char* pPath)
{
    if (pPath) ResetString(mBuildDirectory, pPath);
}

void BuildPackage::AppendInstruction(int pCode, const char* pFirst, const char* pSecond)
{
    BuildPackageInstruction* nInstruction = static_cast<BuildPackageInstruction*>(malloc(sizeof(BuildPackageInstruction)));
    if (!nInstruction) return;
    nInstruction->Initialize();
    nInstruction->mCode = pCode;
    if (pFirst) ResetString(nInstruction->mFirst, pFirst);
    if (pSecond) ResetString(nInstruction->mSecond, pSecond);
    mInstructions->AddElementAsTail("X", nInstruction, BuildPackageInstruction::DeleteThis);
}

void BuildPackage::RegisterSetupBuildDirectory()
{
    AppendInstruction(BuildPackageInstruction::cxSetupBuildDirectory, nullptr, nullptr);
}

void BuildPackage::RegisterCreateFolderCommand(const char* pPath)
{
    if (pPath) AppendInstruction(BuildPackageInstruction::cxCreateFolder, pPath, nullptr);
}

void BuildPackage::RegisterCopyFileCommand(const char* pSource, const char* pDestination)
{
    if (pSource && pDestination) AppendInstruction(BuildPackageInstruction::cxCopyFile, pSource, pDestination);
}

void BuildPackage::RegisterCopyFolderCommand(const char* pSource, const char* pDestination)
{
    if (pSource && pDestination) AppendInstruction(BuildPackageInstruction::cxCopyFolder, pSource, pDestination);
}

void BuildPackage::RegisterDeleteFileCommand(const char* pPath)
{
    if (pPath) AppendInstruction(BuildPackageInstruction::cxDeleteFile, pPath, nullptr);
}

void BuildPackage::RegisterDeleteFolderCommand(const char* pPath)
{
    if (pPath) AppendInstruction(BuildPackageInstruction::cxDeleteFolder, pPath, nullptr);
}

void BuildPackage::RegisterChangeIconCommand(const char* pFile, const char* pIcon)
{
    if (pFile && pIcon) AppendInstruction(BuildPackageInstruction::cxChangeIcon, pFile, pIcon);
}

std::string BuildPackage::QuoteForShell(const std::string& pPath)
{
    std::string tResult = "'";
    for (const char c : pPath) {
        if (c == '\'') tResult += "'\\''";
        else tResult += c;
    }
    return tResult + "'";
}

bool BuildPackage::IsSafeInstructionPath(const char* pPath)
{
    if (!pPath || pPath[0] == '/') return false;
    const char* rPart = pPath;
    while (true) {
        const char* rEnd = strchr(rPart, '/');
        const size_t tLen = rEnd ? static_cast<size_t>(rEnd - rPart) : strlen(rPart);
        if (tLen == 2 && rPart[0] == '.' && rPart[1] == '.') return false;
        if (!rEnd) return true;
        rPart = rEnd + 1;
    }
}

void BuildPackage::ExecuteCommand(const BuildPackageInstruction* pInstruction, bool pEmulate, FILE* pOutput)
{
    if (!pInstruction || (pEmulate && !pOutput)) return;

    const char* const tPaths[2] = { pInstruction->mFirst, pInstruction->mSecond };
    for (const char* rPath : tPaths) {
        if (rPath && !IsSafeInstructionPath(rPath)) {
            DebugManager::ForcePrint("BuildPackage: Refused the path \"%s\": instruction paths must be relative and hold no \"..\" part.\n",
                                     rPath);
            return;
        }
    }

    const std::vector<Operation> tOperations =
        OperationsFor(*pInstruction, mCoreDirectory ? mCoreDirectory : "", mBuildDirectory ? mBuildDirectory : "", xBackupStamp());
    for (const Operation& rOperation : tOperations) {
        const std::string tCommand = rOperation.mLine.substr(0, rOperation.mLine.size() - 1);
        // A cut line would name another path than the one meant; it is not run at all.
        if (static_cast<int>(rOperation.mLine.size()) > cxLineLen) {
            DebugManager::ForcePrint("BuildPackage: Command longer than %i characters, not run: %.80s...\n", cxLineLen, tCommand.c_str());
            continue;
        }
        if (pOutput) fputs(rOperation.mLine.c_str(), pOutput);
        if (pEmulate) continue;
        std::string tFailedPath;
        std::error_code tError;
        if (!rOperation.mRun(tFailedPath, tError)) {
            DebugManager::ForcePrint("BuildPackage: Failed: %s (path \"%s\": %s)\n", tCommand.c_str(), tFailedPath.c_str(),
                                     tError.message().c_str());
        }
    }
}

void BuildPackage::Execute(bool pEmulate, FILE* pOutput)
{
    for (BirchLinkedListEntry* rEntry = mInstructions->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        ExecuteCommand(static_cast<const BuildPackageInstruction*>(rEntry->rData), pEmulate, pOutput);
    }
}

void BuildPackage::ExecuteToPath(bool pEmulate, const char* pPath)
{
    if (!pPath) return;
    FILE* tFile = fopen(pPath, "w");
    if (!tFile) {
        DebugManager::ForcePrint("BuildPackage: Could not write %s.\n", pPath);
        return;
    }
    Execute(pEmulate, tFile);
    if (fclose(tFile) != 0) DebugManager::ForcePrint("BuildPackage: Could not write %s.\n", pPath);
}

BirchLinkedList* BuildPackage::FetchBuildList()
{
    if (!xBuildList) xBuildList = new BirchLinkedList(true);
    return xBuildList;
}

void BuildPackage::ClearBuildList()
{
    if (!xBuildList) return;
    // A build script may still hold a package active.
    if (DataLibrary* rLibrary = DataLibrary::Fetch()) {
        for (BirchLinkedListEntry* rEntry = xBuildList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            rLibrary->ForgetActiveEntity(static_cast<const RootObject*>(rEntry->rData));
        }
    }
    delete xBuildList;
    xBuildList = nullptr;
}

void BuildPackage::Scan()
{
    LuaManager* rLua = LuaManager::Fetch();
    BirchFileSystem tScanner;
    tScanner.ScanDirectory("BuildFiles/Build Scripts/");
    for (int i = 0; i < tScanner.GetTotalEntries(); i++) {
        const FileInfo* rInfo = tScanner.GetEntry(i);
        if (!rInfo || !BirchFileSystem::IsFileExtension(rInfo->mPath, ".lua")) continue;
        if (rLua) rLua->ExecuteLuaFile(rInfo->mPath);
    }
}
