// One scripted command an item carries: a name and, for a scripted command, the
// script it runs.
#pragma once

struct ItemCommand
{
    char* mName;
    bool mIsScript;
    char* mScriptPath;

    void Initialize();
    // Initialize, then name and script when both are given.
    void InitializeToScript(const char* pName, const char* pScript);
    // A new record with copies; a missing script path becomes an empty text.
    ItemCommand* Clone() const;

    static void DeleteThis(void* pCommand);
};
