// One command of a release package: its code and up to two path texts.
#pragma once

struct BuildPackageInstruction
{
    // Command codes.
    static constexpr int cxSetupBuildDirectory = 0;
    static constexpr int cxCreateFolder = 1;
    static constexpr int cxCopyFile = 2;
    static constexpr int cxCopyFolder = 3;
    static constexpr int cxDeleteFile = 4;
    static constexpr int cxDeleteFolder = 5;
    static constexpr int cxChangeIcon = 6;

    int mCode;
    char* mFirst;
    char* mSecond;

    void Initialize();
    static void DeleteThis(void* pInstruction);
};
