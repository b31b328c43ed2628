// The program's start-up and shut-down sequence: defaults of the global record,
// the command line, the libraries, the managers in their fixed order, the boot
// resources, and the deletion at the end.
#pragma once
#include <string>

struct lua_State;

void InitializeGlobals();
void HandleCommandLine(int argc, char** argv);
bool InitializeLibraries();
bool InitializeManagers();
void LoadResources();
void PostProcess();
void ProgramFlexibleResources();
void ProgramBoot();
// The "Full Game Reset" and "Combat" lists, filled with the managers of the global record.
void RegisterResetLists();
void ProgramFlexibleBoot();
void RegisterLuaFunctions(lua_State* pLuaState);
void RegisterConsoleFunctions();
void Free_All_Memory();

// The whole run from process start to exit; main only forwards to it. Always 0.
int KestrelMain(int argc, char** argv);

// Appends "<asctime> - <message>" and a line break to "ErrorLog.txt" in the working
// directory; skipped silently when the file cannot be opened.
void AppendErrorLogLine(const char* pMessage);

// The folder part of a path: everything up to and including its last '/', or an
// empty text when the path holds no '/'.
std::string CutSwapDir(const char* pPath);
// The folder to work in: the cut of argv[0], or, when argv[0] names no folder
// (started through PATH), the folder of the running executable as the system reports it.
std::string ResolveSwapDir(const char* pArgv0);

// Calls the loading screen's progress hook once, when one is installed.
void CallLoadingHook();
