// Payload of a queued script call: the script path and up to a hundred text
// arguments, each in a fixed field.
#pragma once

struct TextScriptExecPack
{
    static constexpr int cxPathLen = 256;
    static constexpr int cxMaxArguments = 100;

    char mPath[cxPathLen];
    int mArgumentCount;
    char mArguments[cxMaxArguments][cxPathLen];

    void Initialize();
    // Null changes nothing; longer texts are cut to fit.
    void SetPath(const char* pPath);
    // Ignored once a hundred are stored; null stores an empty text.
    void AddArgument(const char* pText);
};
