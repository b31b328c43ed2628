// One choice of the context menu: a label and either a script file to run or a
// command function with its argument, which the option may own.
#pragma once

struct ContextOption
{
    char* mText;
    bool mIsScript;
    char* mScriptPath;
    bool mIsFunction;
    void (*rFunction)(void*);
    bool mOwnsArgument;
    void* rArgument;

    void Initialize();
    // A script option: copies of the text and the path.
    void Setup(const char* pText, const char* pScriptPath);
    // A function option: a copy of the text and the given function and argument.
    void Setup(const char* pText, void (*pFunction)(void*), bool pOwnsArgument, void* pArgument);
    // Frees the text, the path, an owned argument and the record.
    static void DeleteThis(void* pOption);
};
