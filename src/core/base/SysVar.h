// One script variable: a number and a string held at once, and a save flag.
// Stored in the data library under "Root/Variables/" (path settings under
// "Root/Paths/" are records of the same kind).
#pragma once

struct SysVar
{
    float mNumeric;
    char* mAlpha;
    bool mIsSaved;

    // A new variable: 0.0, "NULL", save flag set. Null when memory runs out.
    static SysVar* Create();
    // Frees the string and the record.
    static void DeleteThis(void* pVar);
};
