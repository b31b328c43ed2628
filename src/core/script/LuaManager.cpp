// The Lua manager: the state, loading and running scripts, the argument list,
// the call stack, timers, the alternate directory and the script error helpers.
#include "core/script/LuaManager.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/DebugManager.h"
#include "core/base/Common.h"
#include "core/data/DataLibrary.h"
#include "core/base/Global.h"

#include <SDL.h>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <strings.h>

bool LuaManager::xFailSilently = false;
// Set by CompileLuaFile together with xLastDumpedSize just before lua_load; ReaderFunction reads
// both, so one compile must finish before the next begins.
bool LuaManager::xIsFirstReaderCall = false;
uint32_t LuaManager::xLastDumpedSize = 0;
bool LuaManager::xIsFirstWriterCall = false;
uint8_t* LuaManager::xDumpBuffer = nullptr;

namespace {
float TicksInSeconds()
{
    return SDL_GetTicks() / 1000.0f;
}

// True while LoadLuaFile tries the alternate path of a failed load, so that the
// alternate attempt never tries a further alternate.
bool xIsReplaceCase = false;

// Reads the top of the stack without popping it. The text belongs to Lua and is to be used before
// the value is popped, which is why the callers print first and pop afterwards.
const char* ErrorText(lua_State* pLuaState)
{
    const char* tText = lua_tostring(pLuaState, -1);
    return tText ? tText : "(error object is not a string)";
}

// Message handler of protected runs: the message gains the script traceback,
// so a run-time error names every script and line on the way to it.
int AddTraceback(lua_State* pLuaState)
{
    const char* tMessage = lua_tostring(pLuaState, 1);
    // Level 1 starts the trace at the function that raised the error and leaves this handler out.
    luaL_traceback(pLuaState, pLuaState, tMessage ? tMessage : "(error object is not a string)", 1);
    return 1;
}

const char* CurrentScriptName()
{
    LuaManager* tManager = LuaManager::Fetch();
    const char* tName = tManager ? tManager->GetCallStack(0) : nullptr;
    return tName ? tName : "(no script)";
}
} // namespace

float (*LuaManager::xTimerClock)() = TicksInSeconds;

LuaManager::LuaManager()
{
    mLuaState = luaL_newstate();
    if (mLuaState) luaL_openlibs(mLuaState);
    mCallStack = new BirchLinkedList(true);
    mMacroArguments = new BirchLinkedList(true);
    mMacros = new BirchLinkedList(true);
    mMacros->SetCaseSensitivity(false);
    mTimers = new BirchLinkedList(true);
    if (mLuaState) HookToLuaState(mLuaState);
}

LuaManager::~LuaManager()
{
    ClearTarball();
    // Closing the state runs the finalizers still pending, which may call hooked script functions,
    // so the lists they could use are deleted only afterwards.
    if (mLuaState) lua_close(mLuaState);
    ClearArgumentList();
    delete mCallStack;
    delete mMacroArguments;
    delete mMacros;
    delete mTimers;
    free(mAltFrom);
    free(mAltTo);
}

LuaManager* LuaManager::Fetch()
{
    return Global::Shared()->gLuaManager;
}

// --- Loading and running -------------------------------------------------

void LuaManager::ReportLoadError(const char* pFormat)
{
    if (xFailSilently) return;
    DebugManager::ForcePrint(pFormat, ErrorText(mLuaState));
}

bool LuaManager::LoadLuaFile(const char* pPath)
{
    if (!pPath || !mLuaState) return false;
    // mReadFromDiskOnce lets a single load pass by the tarball; the next line takes it back.
    if (mIsTarballMode && !mReadFromDiskOnce) return LoadFromTarball(pPath);

    mReadFromDiskOnce = false;
    // Success leaves the chunk on the Lua stack and one name on the call stack, which
    // ExecuteLoadedFile takes off again. Failure leaves a message on the Lua stack instead, needed
    // for the report below.
    if (luaL_loadfilex(mLuaState, pPath, nullptr) == LUA_OK) {
        PushCallStack(pPath);
        return true;
    }

    if (mAltFrom && mAltTo && !xIsReplaceCase) {
        const size_t tFromLen = strlen(mAltFrom);
        if (!strncasecmp(pPath, mAltFrom, tFromLen)) {
            // The prefix is matched without regard to case and swapped, the rest is kept: from
            // "Data/" to "Mods/", "data/Intro.lua" becomes "Mods/Intro.lua".
            const std::string tAltPath = std::string(mAltTo) + (pPath + tFromLen);
            xIsReplaceCase = true;
            const bool tAltLoaded = LoadLuaFile(tAltPath.c_str());
            xIsReplaceCase = false;
            if (tAltLoaded) {
                // The first failure's message sits under the chunk.
                lua_remove(mLuaState, -2);
                return true;
            }
        }
    }

    if (!xFailSilently) {
        if (xIsReplaceCase) {
            DebugManager::ForcePrint("Lua Error: %s\n", ErrorText(mLuaState));
            DebugManager::ForcePrint(" Alt Path: %s\n", pPath);
        } else {
            DebugManager::ForcePrint("Lua Error during (B) Loading: %s\n", ErrorText(mLuaState));
            DebugManager::ForcePrint(" Reg Path: %s\n", pPath);
        }
    }
    lua_pop(mLuaState, 1);
    return false;
}

bool LuaManager::LoadLuaString(const char* pText)
{
    if (!pText || !mLuaState) return false;
    // Text only: a precompiled chunk handed in as a string is never trusted.
    if (luaL_loadbufferx(mLuaState, pText, strlen(pText), pText, "t") == LUA_OK) {
        PushCallStack("INTERNAL");
        return true;
    }
    DebugManager::ForcePrint("Lua Error during (C) string-loading: %s\n", ErrorText(mLuaState));
    DebugManager::ForcePrint(" String: %s\n", pText);
    lua_pop(mLuaState, 1);
    return false;
}

// Takes the source text itself, not a path. With a state and a non-null text the answer is true,
// so it says nothing about whether the text compiled.
bool LuaManager::CompileLuaFile(const char* pText)
{
    if (!pText || !mLuaState) return false;
    xIsFirstReaderCall = true;
    xLastDumpedSize = static_cast<uint32_t>(strlen(pText));
    // The compile result is deliberately not checked: a text that does not
    // compile leaves its message where the chunk would be, and the run that
    // follows reports it as an execution error.
    lua_load(mLuaState, ReaderFunction, const_cast<char*>(pText), "Passed Chunk", "t");
    PushCallStack("");
    return true;
}

// Runs what a loading function left on top of the stack. Each way out past the state test takes
// one name off the call stack and, apart from the empty-stack case, removes the chunk or message,
// so one load must be followed by one run.
bool LuaManager::ExecuteLoadedFile()
{
    if (!mLuaState) return false;
    if (lua_gettop(mLuaState) < 1) {
        PopCallStack();
        if (!xFailSilently) DebugManager::ForcePrint("Lua Error during Execution A: %s\n", "no chunk was loaded");
        return false;
    }

    // A load that left a message where the chunk would be: the message is the
    // failure of this run.
    if (!lua_isfunction(mLuaState, -1)) {
        PopCallStack();
        if (!xFailSilently) DebugManager::ForcePrint("Lua Error during Execution A: %s\n", ErrorText(mLuaState));
        lua_pop(mLuaState, 1);
        return false;
    }

    // The chunk's results are not used; the stack is put back to where it was
    // below the chunk so that repeated runs never grow it.
    const int tBase = lua_gettop(mLuaState) - 1;
    lua_pushcfunction(mLuaState, AddTraceback);
    // A chunk at index 5 gives tBase 4; the handler goes in at 5 and moves the chunk up to 6, so
    // the handler index of the call is tBase + 1 = 5. Results or the error end up above it, and
    // cutting back to 4 removes everything at once.
    lua_insert(mLuaState, tBase + 1);
    const int tResult = lua_pcallk(mLuaState, 0, LUA_MULTRET, tBase + 1, 0, nullptr);
    // Only after the call, so that error helpers used by the script still find its name.
    PopCallStack();

    if (tResult != LUA_OK) {
        if (!xFailSilently) DebugManager::ForcePrint("Lua Error during Execution A: %s\n", ErrorText(mLuaState));
        lua_settop(mLuaState, tBase);
        return false;
    }
    lua_settop(mLuaState, tBase);
    return true;
}

// Runs without arguments; ExecuteLuaFileBypass keeps whatever list is set, which is how the
// variadic form gets its arguments through.
void LuaManager::ExecuteLuaFile(const char* pPath)
{
    ClearArgumentList();
    ExecuteLuaFileBypass(pPath);
}

void LuaManager::ExecuteLuaFileBypass(const char* pPath)
{
    if (LoadLuaFile(pPath)) ExecuteLoadedFile();
}

// pArgs counts pairs of type and value, not single values: 2, "N", 3.0, "S", "Left" stores
// "3.000000" and "Left". Only the first letter of the type is looked at. An "N" value must be
// passed as a float or double, since va_arg reads it as double; an int there would be misread.
void LuaManager::SetArgumentsFromList(int pArgs, va_list pList, const char* pCaller)
{
    SetArgumentListSize(pArgs);
    for (int i = 0; i < pArgs; i++) {
        const char* tType = va_arg(pList, const char*);
        if (tType && tType[0] == 'N') {
            AddArgument(static_cast<float>(va_arg(pList, double)));
        } else if (tType && tType[0] == 'S') {
            AddArgument(va_arg(pList, const char*));
        } else {
            // Nothing is read for an unknown type: its value cannot be sized.
            DebugManager::ForcePrint("%sError, cannot resolve type %s\n", pCaller, tType ? tType : "NULL");
        }
    }
}

void LuaManager::ExecuteLuaFile(const char* pPath, int pArgs, ...)
{
    va_list tArgs;
    va_start(tArgs, pArgs);
    SetArgumentsFromList(pArgs, tArgs, "LuaManager::ExecuteLuaFile:  ");
    va_end(tArgs);
    // The manager has a single list and does not bring the former one back, so a script must read
    // its arguments before it starts another script this way.
    ExecuteLuaFileBypass(pPath);
}

void LuaManager::PushExecPop(RootObject* pObject, const char* pPath)
{
    ClearArgumentList();
    PushExecPopBypass(pObject, pPath);
}

// The pop follows a failed load as well, so the object is the active entity only for the length of
// this call. The same library pointer serves both steps, which keeps push and pop paired.
void LuaManager::PushExecPopBypass(RootObject* pObject, const char* pPath)
{
    DataLibrary* tLibrary = DataLibrary::Fetch();
    if (tLibrary) tLibrary->PushActiveEntity(pObject);
    ExecuteLuaFileBypass(pPath);
    if (tLibrary) tLibrary->PopActiveEntity();
}

void LuaManager::PushExecPop(RootObject* pObject, const char* pPath, int pArgs, ...)
{
    if (!pPath) return;
    va_list tArgs;
    va_start(tArgs, pArgs);
    SetArgumentsFromList(pArgs, tArgs, "LuaManager:PushExecPop - ");
    va_end(tArgs);
    PushExecPopBypass(pObject, pPath);
}

// --- Arguments ---------------------------------------------------------------

void LuaManager::SetArgumentListSize(int pSize)
{
    ClearArgumentList();
    if (pSize < 1) return;
    KEST_MEMORY_HERE();
    mArguments = static_cast<char**>(kestmemoryalloc(sizeof(char*) * static_cast<size_t>(pSize)));
    if (!mArguments) return;
    // Every slot starts null because ClearArgumentList frees all declared slots, filled or not.
    // The size is set only once the array exists, so after a failed allocation AddArgument does
    // nothing.
    for (int i = 0; i < pSize; i++) mArguments[i] = nullptr;
    mArgumentsDeclared = pSize;
}

void LuaManager::ClearArgumentList()
{
    for (int i = 0; i < mArgumentsDeclared; i++) free(mArguments[i]);
    free(mArguments);
    mArguments = nullptr;
    mArgumentsDeclared = 0;
    mArgumentsAdded = 0;
}

void LuaManager::AddArgument(float pValue)
{
    if (mArgumentsAdded >= mArgumentsDeclared) return;
    KEST_MEMORY_HERE();
    // Arguments are kept as text with six decimals: 2.5 becomes "2.500000".
    mArguments[mArgumentsAdded] = InitializeString("%f", pValue);
    mArgumentsAdded++;
}

void LuaManager::AddArgument(const char* pText)
{
    // A null text uses no slot, so the next argument takes its index; arguments beyond the
    // declared size are dropped.
    if (!pText || mArgumentsAdded >= mArgumentsDeclared) return;
    KEST_MEMORY_HERE();
    ResetString(mArguments[mArgumentsAdded], pText);
    mArgumentsAdded++;
}

// Indexes start at 0. A slot declared but not filled gives null, as does an index outside the
// list. The text stays owned by the list and is freed by the next ClearArgumentList.
const char* LuaManager::GetScriptArgument(int pIndex) const
{
    if (pIndex < 0 || pIndex >= mArgumentsDeclared) return nullptr;
    return mArguments[pIndex];
}

// --- Call stack --------------------------------------------------------------

void LuaManager::PushCallStack(const char* pName)
{
    if (!pName) return;
    char* tCopy = nullptr;
    KEST_MEMORY_HERE();
    ResetString(tCopy, pName);
    if (!tCopy) return;
    // Entries share one name since they are reached by position, with the newest at slot 0. If the
    // list refuses the copy, it is freed here.
    if (!mCallStack->AddElementAsHead("X", tCopy, FreeThis)) free(tCopy);
}

void LuaManager::PopCallStack()
{
    mCallStack->DeleteHead();
}

const char* LuaManager::GetCallStack(int pDepth) const
{
    if (pDepth < 0) return nullptr;
    return static_cast<const char*>(mCallStack->GetElementBySlot(pDepth));
}

int LuaManager::GetCallStackDepth() const
{
    return mCallStack->GetListSize();
}

// --- Timers ------------------------------------------------------------------

void LuaManager::AddTimer(const char* pName)
{
    if (!pName) return;
    // The start is kept in whole seconds: a clock at 12.75 stores 12, and a check at 14.5 answers
    // 2.5. Adding a name that exists restarts that timer.
    const int64_t tStart = static_cast<int64_t>(xTimerClock());
    if (int64_t* tExisting = static_cast<int64_t*>(mTimers->GetElementByName(pName))) {
        *tExisting = tStart;
        return;
    }
    KEST_MEMORY_HERE();
    int64_t* tTimer = static_cast<int64_t*>(kestmemoryalloc(sizeof(int64_t)));
    if (!tTimer) return;
    *tTimer = tStart;
    if (!mTimers->AddElement(pName, tTimer, FreeThis)) free(tTimer);
}

float LuaManager::CheckTimer(const char* pName)
{
    if (!pName) return 0.0f;
    const int64_t* tTimer = static_cast<int64_t*>(mTimers->GetElementByName(pName));
    if (!tTimer) return 0.0f;
    return xTimerClock() - static_cast<float>(*tTimer);
}

float LuaManager::FinishTimer(const char* pName)
{
    if (!pName || !mTimers->GetElementByName(pName)) return 0.0f;
    const float tElapsed = CheckTimer(pName);
    mTimers->RemoveElementS(pName);
    return tElapsed;
}

void LuaManager::SetAltDirectory(const char* pFrom, const char* pTo)
{
    KEST_MEMORY_HERE();
    ResetString(mAltFrom, pFrom);
    ResetString(mAltTo, pTo);
}

// lua_load calls this until it gets null or a size of 0. The whole text goes over as one piece on
// the first call, and the second call ends it.
const char* LuaManager::ReaderFunction(lua_State*, void* pData, size_t* pSize)
{
    if (!xIsFirstReaderCall) {
        *pSize = 0;
        return nullptr;
    }
    xIsFirstReaderCall = false;
    *pSize = xLastDumpedSize;
    return static_cast<const char*>(pData);
}

// --- Error helpers -----------------------------------------------------------

void RegisterLuaFunctionTable(lua_State* pLuaState, const LuaFunctionEntry* pTable)
{
    if (!pLuaState || !pTable) return;
    // The table ends at the first entry without a name; an entry with a name but no function is
    // passed over. Each registered name becomes a Lua global.
    for (const LuaFunctionEntry* tEntry = pTable; tEntry->mName; ++tEntry)
    {
        if (tEntry->mFunction) lua_register(pLuaState, tEntry->mName, tEntry->mFunction);
    }
}

// Zero is the number of results for Lua, so a script function can return this call directly. The
// form with a state pushes nil and returns 1, also when messages are muted, for functions whose
// script expects a value.
int LuaArgError(const char* pFunction)
{
    if (!pFunction || LuaManager::xFailSilently) return 0;
    DebugManager::ForcePrint("%s: Failed, invalid argument list. %s.\n", pFunction, CurrentScriptName());
    return 0;
}

int LuaArgError(const char* pFunction, lua_State* pLuaState)
{
    LuaArgError(pFunction);
    lua_pushnil(pLuaState);
    return 1;
}

int LuaTypeError(const char* pFunction)
{
    if (!pFunction || LuaManager::xFailSilently) return 0;
    DebugManager::ForcePrint("%s: Failed, rActiveObject was wrong type, or NULL. %s\n", pFunction, CurrentScriptName());
    return 0;
}

int LuaTypeError(const char* pFunction, lua_State* pLuaState)
{
    LuaTypeError(pFunction);
    lua_pushnil(pLuaState);
    return 1;
}

int LuaPropertyError(const char* pFunction, const char* pProperty, int pArgs)
{
    if (!pFunction || !pProperty || LuaManager::xFailSilently) return 0;
    DebugManager::ForcePrint("%s: Failed, cannot resolve %s with %i args. %s.\n", pFunction, pProperty, pArgs,
                             CurrentScriptName());
    return 0;
}

int LuaPropertyNoMatchError(const char* pFunction, const char* pProperty)
{
    if (!pFunction || !pProperty) return 0;
    DebugManager::ForcePrint("%s: Failed, %s does not match any property. %s.\n", pFunction, pProperty, CurrentScriptName());
    return 0;
}

// --- Argument readers --------------------------------------------------------

const char* LuaArgString(lua_State* pLuaState, int pIndex)
{
    if (!pLuaState || pIndex < 1 || pIndex > lua_gettop(pLuaState)) return nullptr;
    const int tType = lua_type(pLuaState, pIndex);
    // Only strings and numbers count; nil, booleans and tables give null. lua_tostring turns a
    // number on the stack into a string in place, and the pointer holds only while that value
    // stays there.
    if (tType != LUA_TSTRING && tType != LUA_TNUMBER) return nullptr;
    return lua_tostring(pLuaState, pIndex);
}

float LuaArgFloat(lua_State* pLuaState, int pIndex)
{
    if (!pLuaState || pIndex < 1 || pIndex > lua_gettop(pLuaState)) return 0.0f;
    // A double past float's range has no float value: it reads as the infinity of
    // its sign, which every finite check downstream refuses. NaN stays NaN.
    const double tValue = lua_tonumber(pLuaState, pIndex);
    const double tLargest = std::numeric_limits<float>::max();
    if (tValue > tLargest) return std::numeric_limits<float>::infinity();
    if (tValue < -tLargest) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(tValue);
}

// Cuts toward zero, 2.9 to 2 and -2.9 to -2, and stops at the ends of the int range: 3e9 gives
// 2147483647. A value that is neither a number nor a numeric string reads as 0.
int LuaArgInt(lua_State* pLuaState, int pIndex)
{
    if (!pLuaState || pIndex < 1 || pIndex > lua_gettop(pLuaState)) return 0;
    const double tValue = lua_tonumber(pLuaState, pIndex);
    // NaN fails both comparisons below and would reach the cast, which has no defined result for
    // it.
    if (std::isnan(tValue)) return 0;
    if (tValue >= 2147483647.0) return 2147483647;
    if (tValue <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(tValue);
}

bool LuaArgBool(lua_State* pLuaState, int pIndex)
{
    if (!pLuaState || pIndex < 1 || pIndex > lua_gettop(pLuaState)) return false;
    // Lua's own rule: nil and false are false and other values are true, the number 0 included.
    return lua_toboolean(pLuaState, pIndex) != 0;
}

// --- Eight-character names ---------------------------------------------------

bool CompareEight(const char* pA, const char* pB)
{
    // Null equals only null. Otherwise up to eight characters count, with ASCII letters compared
    // in upper case: "abcdefgh1" and "ABCDEFGH2" are equal.
    if (!pA || !pB) return pA == pB;
    for (int i = 0; i < 8; i++) {
        char tA = pA[i];
        char tB = pB[i];
        if (tA >= 'a' && tA <= 'z') tA = static_cast<char>(tA - 'a' + 'A');
        if (tB >= 'a' && tB <= 'z') tB = static_cast<char>(tB - 'a' + 'A');
        if (tA != tB) return false;
        // Both names end here: the bytes after a terminator may lie outside a
        // shorter buffer, so they are never read.
        if (tA == '\0') return true;
    }
    return true;
}

// The destination needs eight bytes and gets no terminator when the source has eight characters or
// more, so it must not be handed to functions that expect terminated text. "ABC" is stored as
// three letters and five zeros.
void CopyEight(char* pDestination, const char* pSource)
{
    if (!pDestination || !pSource) return;
    // Exactly eight bytes are written; a shorter source is padded with zeros
    // rather than read past its end.
    int i = 0;
    for (; i < 8 && pSource[i]; i++) pDestination[i] = pSource[i];
    for (; i < 8; i++) pDestination[i] = '\0';
}
