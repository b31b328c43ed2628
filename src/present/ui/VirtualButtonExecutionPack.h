// One action of a button: a script run with one numeric argument, ordered by priority.
#pragma once

struct VirtualButtonExecutionPack
{
    int mPriority;
    // Only packs with this flag run.
    bool mIsLuaExec;
    char* mScriptPath;
    float mArgument;
    bool mSecondFlag;
    void* rExtra;

    void Initialize();
    // Frees the script path and the record.
    static void DeleteThis(void* pPack);
};
