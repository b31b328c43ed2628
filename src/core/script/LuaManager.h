// Owner of the program's one Lua state: finds, compiles and runs scripts, hands
// them their argument list, keeps the call stack that error messages name, and
// holds script timers, macros and the script-archive mode.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <lua.hpp>

class BirchLinkedList;
class RootObject;
struct TarballPack;

class LuaManager
{
public:
    // While set, load and run failures and the argument, type and property
    // errors print nothing. The no-match error and string-load errors still print.
    static bool xFailSilently;

    // State of the chunk reader; set by every caller right before a load from memory.
    static bool xIsFirstReaderCall;
    static uint32_t xLastDumpedSize;
    // State of the chunk writer used when dumping compiled chunks.
    static bool xIsFirstWriterCall;
    static uint8_t* xDumpBuffer;

    // The clock that timers read, in seconds: the SDL tick count unless a test swaps it.
    static float (*xTimerClock)();

    LuaManager();
    ~LuaManager();
    LuaManager(const LuaManager&) = delete;
    LuaManager& operator=(const LuaManager&) = delete;

    static LuaManager* Fetch();
    lua_State* GetLuaState() const { return mLuaState; }

    // Loading and running. A null path or text does nothing and answers false.
    bool LoadLuaFile(const char* pPath);
    bool LoadLuaString(const char* pText);
    bool CompileLuaFile(const char* pText);
    bool ExecuteLoadedFile();

    void ExecuteLuaFile(const char* pPath);
    void ExecuteLuaFileBypass(const char* pPath);
    // n (type, value) pairs: "N" with a double, "S" with a const char*.
    void ExecuteLuaFile(const char* pPath, int pArgs, ...);
    // The same runs with the object made active (pushed on the data library's
    // active-object stack) for their duration.
    void PushExecPop(RootObject* pObject, const char* pPath);
    void PushExecPopBypass(RootObject* pObject, const char* pPath);
    void PushExecPop(RootObject* pObject, const char* pPath, int pArgs, ...);

    // The argument list of the next run.
    void SetArgumentListSize(int pSize);
    void ClearArgumentList();
    void AddArgument(float pValue);
    void AddArgument(const char* pText);
    int GetTotalScriptArguments() const { return mArgumentsDeclared; }
    const char* GetScriptArgument(int pIndex) const;

    // Names of the scripts being run, newest first.
    void PushCallStack(const char* pName);
    void PopCallStack();
    const char* GetCallStack(int pDepth) const;
    int GetCallStackDepth() const;

    // Named timers, kept as whole seconds of the clock at their start.
    void AddTimer(const char* pName);
    float CheckTimer(const char* pName);
    float FinishTimer(const char* pName);

    // A failed load whose path begins with pFrom (without case) is retried with
    // pTo in its place. Null unsets that prefix.
    void SetAltDirectory(const char* pFrom, const char* pTo);

    // The next LoadLuaFile reads from disk even in archive mode.
    void SetReadFromDiskOnce() { mReadFromDiskOnce = true; }
    bool IsReadFromDiskOnce() const { return mReadFromDiskOnce; }

    // Script archives.
    void SetTarballMode(const char* pPath);
    bool IsTarballMode() const { return mIsTarballMode; }
    int GetTarballEntryCount() const { return mTarballEntryCount; }
    const TarballPack* GetTarballEntry(int pSlot) const;
    // Takes ownership of an array (tracked allocation) of entries sorted by path,
    // compiles each and switches archive mode on.
    void AdoptTarballEntries(TarballPack** pEntries, int pCount);
    int BinaryGetLookup(const char* pPath, int pLow, int pHigh) const;
    // Resolves "..": the path part before each pair of dots is removed. pOutSize is
    // the full size of pOut; longer results are cut.
    static void CleanPath(const char* pPath, char* pOut, int pOutSize);

    // Macros.
    void CreateMacro(const char* pName, const char* pText);
    void AppendMacro(const char* pName, const char* pText);
    void CallMacro(const char* pName);
    char* GetArgumentAddedMacro(const char* pText) const;
    void ClearMacroArguments();
    void AppendMacroArgument(const char* pText);
    const char* GetMacroText(const char* pName) const;
    int GetMacroArgumentCount() const;
    const char* GetMacroArgument(int pSlot) const;

    // Lua reader for loads from memory, Lua writer for chunk dumps.
    static const char* ReaderFunction(lua_State* pState, void* pData, size_t* pSize);
    static int WriterFunction(lua_State* pState, const void* pData, size_t pSize, void* pUserData);

    // Console commands "LM_Execute", "LM" and "LM_Call".
    static void RegisterCommands();
    static void Com_LM_Execute(const char* pLine);
    static void Com_LM_Call(const char* pLine);

    // Registers the LM_ script functions.
    static void HookToLuaState(lua_State* pLuaState);

private:
    bool LoadFromTarball(const char* pPath);
    void ClearTarball();
    // Every script lump of the archive as a new entry array; null when the file is
    // not an archive.
    static TarballPack** ReadTarballEntries(const char* pPath, int& rCount);
    // Compiles an entry's source and stores its dump in the entry; true when it compiled.
    bool CompileTarballEntry(TarballPack* pEntry);
    // Loads an entry's source as text under the given chunk name, leaving the chunk
    // (or the compiler's message) on the stack; a chunk that compiled is also dumped
    // into the entry. True when it compiled.
    bool LoadTarballSource(TarballPack* pEntry, const char* pChunkName);
    // Sizes the argument list and fills it from (type, value) pairs: "N" numbers,
    // "S" strings. pCaller starts the message for an unknown type.
    void SetArgumentsFromList(int pArgs, va_list pList, const char* pCaller);
    void ReportLoadError(const char* pFormat);

    lua_State* mLuaState = nullptr;

    int mArgumentsDeclared = 0;
    int mArgumentsAdded = 0;
    char** mArguments = nullptr;

    BirchLinkedList* mCallStack = nullptr;

    bool mIsTarballMode = false;
    int mTarballEntryCount = 0;
    TarballPack** mTarballEntries = nullptr;

    BirchLinkedList* mMacroArguments = nullptr;
    BirchLinkedList* mMacros = nullptr;

    char* mAltFrom = nullptr;
    char* mAltTo = nullptr;

    BirchLinkedList* mTimers = nullptr;

    bool mReadFromDiskOnce = false;
};

// Error helpers of every script function. Each message ends with the path of the
// script running now. Each returns the number of results it pushed.
int LuaArgError(const char* pFunction);
int LuaArgError(const char* pFunction, lua_State* pLuaState);
int LuaTypeError(const char* pFunction);
int LuaTypeError(const char* pFunction, lua_State* pLuaState);
int LuaPropertyError(const char* pFunction, const char* pProperty, int pArgs);
int LuaPropertyNoMatchError(const char* pFunction, const char* pProperty);

// Safe readers of script arguments: a missing, nil or wrong-typed argument gives
// the neutral value (null, 0, false) instead of raising a Lua error. Numbers are
// clamped into the integer range; NaN reads as 0. A float past float's range reads as
// the infinity of its sign.
const char* LuaArgString(lua_State* pLuaState, int pIndex);
int LuaArgInt(lua_State* pLuaState, int pIndex);
float LuaArgFloat(lua_State* pLuaState, int pIndex);
bool LuaArgBool(lua_State* pLuaState, int pIndex);

// One registration table per script-function file: each { name, function } pair
// becomes a global of the script state. The table ends with { nullptr, nullptr }.
struct LuaFunctionEntry
{
    const char* mName;
    lua_CFunction mFunction;
};
void RegisterLuaFunctionTable(lua_State* pLuaState, const LuaFunctionEntry* pTable);

// Fixed eight-character names of the WAD reader.
bool CompareEight(const char* pA, const char* pB);
void CopyEight(char* pDestination, const char* pSource);
