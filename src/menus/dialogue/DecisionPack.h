// One choice of the dialogue box's decision card: its label and the script it runs.
#pragma once

struct DecisionPack
{
    char* mText;
    char* mScript;
    char* mArgument;

    void Initialize();
    static void DeleteThis(void* pPack);
};
