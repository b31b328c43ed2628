// Diagnostics on standard error: a stack of print levels that are switched on or
// off as they open, indentation by the number of open levels that are on, an
// unconditional print for errors, and a registry of named debug flags.
#pragma once

class BirchLinkedList;
struct lua_State;

class DebugManager
{
public:
    static BirchLinkedList* xSuppressList;
    static int xCurrentIndent;
    static BirchLinkedList* xDebugFlagList;

    static void Push(bool pOn);
    static void Pop();
    static void Indent();
    static void IndentSubOne();

    static void Print(const char* pFormat, ...) __attribute__((format(printf, 1, 2)));
    static void PushPrint(bool pOn, const char* pFormat, ...) __attribute__((format(printf, 2, 3)));
    static void PushPrint(const char* pOptionName, const char* pFormat, ...) __attribute__((format(printf, 2, 3)));
    static void PopPrint(const char* pFormat, ...) __attribute__((format(printf, 1, 2)));
    static void ForcePrint(const char* pFormat, ...) __attribute__((format(printf, 1, 2)));

    static void RegisterDebugFlag(const char* pName, bool pValue);
    static void SetDebugFlag(const char* pName, bool pValue);
    static bool GetDebugFlag(const char* pName);

    // Whether the newest level exists and is on.
    static bool IsPrinting();

    // Closes the level opened just before it on every way out of a scope. Release()
    // hands the closing back to the caller, who ends the level with PopPrint and a line.
    class LevelGuard
    {
    public:
        LevelGuard() = default;
        ~LevelGuard()
        {
            if (mOwned) Pop();
        }
        LevelGuard(const LevelGuard&) = delete;
        LevelGuard& operator=(const LevelGuard&) = delete;
        void Release() { mOwned = false; }

    private:
        bool mOwned = true;
    };

    static void HookToLuaState(lua_State* pLuaState);
};
