// The release packager: its instruction list, the build list that build scripts fill,
// and the command runner. Commands are carried out by the engine itself; the shell
// lines it writes are a record of them, with every path single-quoted. Nothing is
// written or deleted outside the build folder, and no link in it is followed.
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

// Why an operation stopped: the path it stopped on, and either a refusal (it would
// have acted outside the build folder) or the file system's error.
struct Outcome
{
    std::string mPath;
    std::string mRefusal;
    std::error_code mError;
};

// One shell line and the operation it stands for.
struct Operation
{
    std::string mLine;
    std::function<bool(Outcome&)> mRun;
};

std::string WithoutTrailingSlashes(std::string pPath)
{
    while (pPath.size() > 1 && pPath.back() == '/') pPath.pop_back();
    return pPath;
}

// A folder and a path inside it, with the separator the folder's name may lack.
std::string JoinPath(const std::string& pFolder, const std::string& pPart)
{
    if (pFolder.empty() || pFolder.back() == '/') return pFolder + pPart;
    return pFolder + "/" + pPart;
}

// The absolute path with its links resolved as far as it exists, without a trailing separator.
fs::path Resolved(const std::string& pPath, std::error_code& rError)
{
    fs::path tPath = fs::weakly_canonical(fs::absolute(WithoutTrailingSlashes(pPath), rError), rError);
    if (!tPath.has_filename() && tPath.has_relative_path()) tPath = tPath.parent_path();
    return tPath;
}

// True when pInner is pOuter or lies inside it (both resolved).
bool LiesWithin(const fs::path& pInner, const fs::path& pOuter)
{
    auto rInner = pInner.begin();
    for (auto rOuter = pOuter.begin(); rOuter != pOuter.end(); ++rOuter, ++rInner) {
        if (rInner == pInner.end() || *rInner != *rOuter) return false;
    }
    return true;
}

// Fills the refusal when a target inside the build folder cannot be used. The target is
// reached from the build folder one part at a time without following links: a link on
// the way (a copied one, say) leads outside, and writing onto a link writes where it
// points, so a link may only be the last part of a target that is being deleted.
bool RefuseTarget(const std::string& pBuild, const std::string& pRelative, bool pMayDeleteLink, Outcome& rOutcome)
{
    std::error_code tError;
    fs::path tWalk = Resolved(pBuild, tError);
    if (tError) {
        rOutcome.mPath = pBuild;
        rOutcome.mRefusal = "the build folder cannot be resolved";
        return true;
    }
    std::vector<std::string> tParts;
    for (const fs::path& rPart : fs::path(pRelative)) {
        if (!rPart.empty() && rPart != ".") tParts.push_back(rPart.string());
    }
    std::string tShown = pBuild;
    for (size_t i = 0; i < tParts.size(); i++) {
        tWalk /= tParts[i];
        tShown = JoinPath(tShown, tParts[i]);
        const fs::file_status tStatus = fs::symlink_status(tWalk, tError);
        // Nothing lies below a part that does not exist, so no link either.
        if (!fs::exists(tStatus)) return false;
        if (fs::is_symlink(tStatus) && (i + 1 < tParts.size() || !pMayDeleteLink)) {
            rOutcome.mPath = tShown;
            rOutcome.mRefusal = "it is a link, and the packager acts only inside the build folder";
            return true;
        }
    }
    return false;
}

bool Failed(Outcome& rOutcome, const std::string& pPath, std::errc pError)
{
    rOutcome.mPath = pPath;
    rOutcome.mError = std::make_error_code(pError);
    return false;
}

// Copies a tree as "cp -a" does, links staying links. Every destination is looked at
// without following links, so the copy never writes through a link already in the
// build folder.
bool CopyTree(const fs::path& pSource, const fs::path& pTarget, Outcome& rOutcome)
{
    rOutcome.mPath = pSource.string();
    const fs::file_status tSource = fs::symlink_status(pSource, rOutcome.mError);
    if (rOutcome.mError) return false;
    rOutcome.mPath = pTarget.string();
    std::error_code tMissing;
    const fs::file_status tTarget = fs::symlink_status(pTarget, tMissing);
    if (fs::is_symlink(tSource)) {
        if (fs::exists(tTarget)) {
            if (fs::is_directory(tTarget)) return Failed(rOutcome, pTarget.string(), std::errc::is_a_directory);
            // Removing a link or a file never follows it.
            if (!fs::remove(pTarget, rOutcome.mError)) return false;
        }
        fs::copy_symlink(pSource, pTarget, rOutcome.mError);
        return !rOutcome.mError;
    }
    if (fs::is_symlink(tTarget)) {
        rOutcome.mRefusal = "it is a link, and the packager acts only inside the build folder";
        return false;
    }
    if (fs::is_directory(tSource)) {
        if (!fs::exists(tTarget)) {
            fs::create_directory(pTarget, pSource, rOutcome.mError);
            if (rOutcome.mError) return false;
        } else if (!fs::is_directory(tTarget)) {
            return Failed(rOutcome, pTarget.string(), std::errc::not_a_directory);
        }
        for (fs::directory_iterator rEntry(pSource, rOutcome.mError), tEnd; !rOutcome.mError && rEntry != tEnd;
             rEntry.increment(rOutcome.mError)) {
            if (!CopyTree(rEntry->path(), pTarget / rEntry->path().filename(), rOutcome)) return false;
        }
        if (rOutcome.mError) rOutcome.mPath = pSource.string();
        return !rOutcome.mError;
    }
    fs::copy_file(pSource, pTarget, fs::copy_options::overwrite_existing, rOutcome.mError);
    return !rOutcome.mError;
}

// Clears the "not found" that a status check of a missing path reports.
bool ExistsWithoutLinks(const std::string& pPath, std::error_code& rError)
{
    const fs::file_status tStatus = fs::symlink_status(pPath, rError);
    if (tStatus.type() == fs::file_type::not_found) {
        rError.clear();
        return false;
    }
    return !rError;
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
        // the folder being moved. A build folder that is a link is moved as the link.
        const Q tBase = WithoutTrailingSlashes(pBuild);
        const Q tBackup = tBase + " Backup " + std::to_string(pStamp);
        tOperations.push_back({ "if test -e " + BuildPackage::QuoteForShell(tBase) + "; then mv " + BuildPackage::QuoteForShell(tBase) + " " +
                                    BuildPackage::QuoteForShell(tBackup) + "; fi\n",
                                [tBase, tBackup](Outcome& rOutcome) {
                                    rOutcome.mPath = tBase;
                                    // A first build has no folder to move.
                                    if (!ExistsWithoutLinks(tBase, rOutcome.mError)) return !rOutcome.mError;
                                    rOutcome.mPath = tBackup;
                                    if (ExistsWithoutLinks(tBackup, rOutcome.mError)) return Failed(rOutcome, tBackup, std::errc::file_exists);
                                    if (rOutcome.mError) return false;
                                    fs::rename(tBase, tBackup, rOutcome.mError);
                                    return !rOutcome.mError;
                                } });
        tOperations.push_back({ "mkdir " + BuildPackage::QuoteForShell(pBuild) + "\n", [pBuild](Outcome& rOutcome) {
                                   rOutcome.mPath = pBuild;
                                   if (fs::create_directory(pBuild, rOutcome.mError)) return true;
                                   if (!rOutcome.mError) rOutcome.mError = std::make_error_code(std::errc::file_exists);
                                   return false;
                               } });
        break;
    }
    case BuildPackageInstruction::cxCreateFolder: {
        const Q tPath = JoinPath(pBuild, tFirst);
        tOperations.push_back({ "mkdir " + BuildPackage::QuoteForShell(tPath) + "\n", [tPath, pBuild, tFirst](Outcome& rOutcome) {
                                   if (RefuseTarget(pBuild, tFirst, false, rOutcome)) return false;
                                   rOutcome.mPath = tPath;
                                   if (fs::create_directory(tPath, rOutcome.mError)) return true;
                                   if (!rOutcome.mError) rOutcome.mError = std::make_error_code(std::errc::file_exists);
                                   return false;
                               } });
        break;
    }
    case BuildPackageInstruction::cxCopyFile:
    case BuildPackageInstruction::cxCopyFolder: {
        const bool tWhole = pInstruction.mCode == BuildPackageInstruction::cxCopyFolder;
        const Q tSource = JoinPath(pCore, tFirst);
        const Q tDestination = JoinPath(pBuild, tSecond);
        tOperations.push_back({ Q(tWhole ? "cp -a " : "cp ") + BuildPackage::QuoteForShell(tSource) + " " + BuildPackage::QuoteForShell(tDestination) + "\n",
                                [tSource, tDestination, tWhole, pBuild, tSecond](Outcome& rOutcome) {
                                    rOutcome.mPath = tSource;
                                    if (!fs::exists(tSource, rOutcome.mError)) {
                                        if (!rOutcome.mError) rOutcome.mError = std::make_error_code(std::errc::no_such_file_or_directory);
                                        return false;
                                    }
                                    if (!tWhole && fs::is_directory(tSource, rOutcome.mError)) {
                                        return Failed(rOutcome, tSource, std::errc::is_a_directory);
                                    }
                                    if (RefuseTarget(pBuild, tSecond, false, rOutcome)) return false;
                                    // cp puts the source inside a destination that is an existing folder.
                                    Q tTargetPart = tSecond;
                                    fs::path tTarget(WithoutTrailingSlashes(tDestination));
                                    std::error_code tMissing;
                                    if (fs::is_directory(fs::symlink_status(tTarget, tMissing))) {
                                        const Q tName = fs::path(WithoutTrailingSlashes(tSource)).filename().string();
                                        tTargetPart = JoinPath(tSecond, tName);
                                        tTarget /= tName;
                                        if (RefuseTarget(pBuild, tTargetPart, false, rOutcome)) return false;
                                    }
                                    if (tWhole) return CopyTree(tSource, tTarget, rOutcome);
                                    rOutcome.mPath = tTarget.string();
                                    fs::copy_file(tSource, tTarget, fs::copy_options::overwrite_existing, rOutcome.mError);
                                    return !rOutcome.mError;
                                } });
        break;
    }
    case BuildPackageInstruction::cxDeleteFile: {
        const Q tPath = JoinPath(pBuild, tFirst);
        tOperations.push_back({ "rm -f " + BuildPackage::QuoteForShell(tPath) + "\n", [tPath, pBuild, tFirst](Outcome& rOutcome) {
                                   if (RefuseTarget(pBuild, tFirst, true, rOutcome)) return false;
                                   rOutcome.mPath = tPath;
                                   const fs::file_status tStatus = fs::symlink_status(tPath, rOutcome.mError);
                                   if (rOutcome.mError || !fs::exists(tStatus)) {
                                       rOutcome.mError.clear();
                                       return true;
                                   }
                                   if (fs::is_directory(tStatus)) return Failed(rOutcome, tPath, std::errc::is_a_directory);
                                   fs::remove(tPath, rOutcome.mError);
                                   return !rOutcome.mError;
                               } });
        break;
    }
    case BuildPackageInstruction::cxDeleteFolder: {
        const Q tPath = JoinPath(pBuild, tFirst);
        tOperations.push_back({ "rm -rf " + BuildPackage::QuoteForShell(tPath) + "\n", [tPath, pBuild, tFirst](Outcome& rOutcome) {
                                   if (RefuseTarget(pBuild, tFirst, true, rOutcome)) return false;
                                   rOutcome.mPath = tPath;
                                   // Removes a link itself, never what it points at.
                                   fs::remove_all(tPath, rOutcome.mError);
                                   return !rOutcome.mError;
                               } });
        break;
    }
    default:
        // The change-icon command has no POSIX form.
        break;
    }
    return tOperations;
}

// Why a package's folder cannot be used by a command, or empty when it can. An empty
// name would put every path in the folder the game runs in, and a build folder that
// is that folder, or holds it, would have the game's own files moved and deleted.
std::string FolderRefusal(const std::string& pBuild, const std::string& pCore, bool pUsesCore)
{
    if (pBuild.empty()) return "the build directory is empty";
    if (pUsesCore && pCore.empty()) return "the core directory is empty";
    std::error_code tError;
    const fs::path tBuild = Resolved(pBuild, tError);
    const fs::path tGame = tError ? fs::path() : fs::canonical(fs::current_path(tError), tError);
    if (tError) return "the build directory \"" + pBuild + "\" cannot be resolved";
    if (LiesWithin(tGame, tBuild)) return "the build directory \"" + pBuild + "\" is the folder the game runs in, or holds it";
    return "";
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

    const std::string tCore = mCoreDirectory ? mCoreDirectory : "";
    const std::string tBuild = mBuildDirectory ? mBuildDirectory : "";
    const std::vector<Operation> tOperations = OperationsFor(*pInstruction, tCore, tBuild, xBackupStamp());
    if (tOperations.empty()) return;
    const bool tUsesCore =
        pInstruction->mCode == BuildPackageInstruction::cxCopyFile || pInstruction->mCode == BuildPackageInstruction::cxCopyFolder;
    const std::string tRefusal = FolderRefusal(tBuild, tCore, tUsesCore);
    if (!tRefusal.empty()) {
        const std::string& rLine = tOperations.front().mLine;
        DebugManager::ForcePrint("BuildPackage: Refused: %s (%s)\n", rLine.substr(0, rLine.size() - 1).c_str(), tRefusal.c_str());
        return;
    }
    for (const Operation& rOperation : tOperations) {
        const std::string tCommand = rOperation.mLine.substr(0, rOperation.mLine.size() - 1);
        // A cut line would name another path than the one meant; it is not run at all.
        if (static_cast<int>(rOperation.mLine.size()) > cxLineLen) {
            DebugManager::ForcePrint("BuildPackage: Command longer than %i characters, not run: %.80s...\n", cxLineLen, tCommand.c_str());
            continue;
        }
        if (pOutput) fputs(rOperation.mLine.c_str(), pOutput);
        if (pEmulate) continue;
        Outcome tOutcome;
        if (rOperation.mRun(tOutcome)) continue;
        if (!tOutcome.mRefusal.empty()) {
            DebugManager::ForcePrint("BuildPackage: Refused: %s (path \"%s\": %s)\n", tCommand.c_str(), tOutcome.mPath.c_str(),
                                     tOutcome.mRefusal.c_str());
        } else {
            DebugManager::ForcePrint("BuildPackage: Failed: %s (path \"%s\": %s)\n", tCommand.c_str(), tOutcome.mPath.c_str(),
                                     tOutcome.mError.message().c_str());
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
