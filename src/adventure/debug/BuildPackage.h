// The release packager: a named list of file commands (set up the build folder, make
// folders, copy and delete files and folders) that it writes out as POSIX shell lines
// and, unless emulating, carries out itself. Build scripts define the packages.
#pragma once
#include "core/base/RootObject.h"

#include <cstdio>
#include <string>

class BirchLinkedList;
struct BuildPackageInstruction;
struct lua_State;

class BuildPackage : public RootObject
{
public:
    static constexpr int cxTypeCode = 50;
    // The longest command line written or carried out.
    static constexpr int cxLineLen = 1023;

    BuildPackage();
    ~BuildPackage() override;

    bool IsOfType(int pCode) override { return pCode == cxTypeCode; }

    void SetCoreDirectory(const char* pPath);
    void SetBuildDirectory(const char* pPath);
    const char* GetCoreDirectory() const { return mCoreDirectory; }
    const char* GetBuildDirectory() const { return mBuildDirectory; }
    BirchLinkedList* GetInstructions() const { return mInstructions; }

    void RegisterSetupBuildDirectory();
    void RegisterCreateFolderCommand(const char* pPath);
    void RegisterCopyFileCommand(const char* pSource, const char* pDestination);
    void RegisterCopyFolderCommand(const char* pSource, const char* pDestination);
    void RegisterDeleteFileCommand(const char* pPath);
    void RegisterDeleteFolderCommand(const char* pPath);
    void RegisterChangeIconCommand(const char* pFile, const char* pIcon);

    // Runs every instruction in order. With emulation on only the lines are written
    // (nothing at all without an output file).
    void Execute(bool pEmulate, FILE* pOutput);
    void ExecuteToPath(bool pEmulate, const char* pPath);
    void ExecuteCommand(const BuildPackageInstruction* pInstruction, bool pEmulate, FILE* pOutput);

    // The packages defined by the build scripts, under their script names.
    static BirchLinkedList* FetchBuildList();
    // Drops every package (tests).
    static void ClearBuildList();
    // Runs every ".lua" file of "BuildFiles/Build Scripts".
    static void Scan();

    // A path made safe for a POSIX shell: single-quoted, each ' written as '\''.
    static std::string QuoteForShell(const std::string& pPath);
    // False for an absolute path or one holding a ".." part.
    static bool IsSafeInstructionPath(const char* pPath);
    // The number written into the backup folder's name; the processor clock unless a test swaps it.
    static long (*xBackupStamp)();

    static void HookToLuaState(lua_State* pLuaState);

private:
    void AppendInstruction(int pCode, const char* pFirst, const char* pSecond);

    char* mCoreDirectory = nullptr;
    char* mBuildDirectory = nullptr;
    BirchLinkedList* mInstructions = nullptr;

public:
    // Made by FetchBuildList; tests set it aside.
    static BirchLinkedList* xBuildList;
};
