// Console commands of the Lua manager: "LM_Execute" (and its short form "LM")
// runs a line of Lua, "LM_Call" calls a macro with the words after its name.
#include "core/script/LuaManager.h"

#include "core/base/Common.h"
#include "core/options/OptionsManager.h"
#include "core/console/VirtualConsole.h"

#include <cstdlib>

// Binds three console names to two handlers that pass the typed line on to the Lua manager. Both
// handlers echo the line to the static console when there is one, pick it apart with the argument
// helpers, and free each extracted string once the manager has used it.
void LuaManager::RegisterCommands()
{
    OptionsManager::RegisterCommand("LM_Execute", Com_LM_Execute);
    OptionsManager::RegisterCommand("LM", Com_LM_Execute);
    OptionsManager::RegisterCommand("LM_Call", Com_LM_Call);
}

void LuaManager::Com_LM_Execute(const char* pLine)
{
    if (!pLine) return;
    if (VirtualConsole::xStaticConsole) VirtualConsole::xStaticConsole->AddLine(pLine);
    if (GetTotalArguments(pLine) < 1) return;

    // Argument 0 alone is compiled; later arguments on the line are ignored.
    char* tText = GetArgumentS(pLine, 0);
    LuaManager* tManager = Fetch();
    if (tText && tManager) {
        tManager->CompileLuaFile(tText);
        tManager->ExecuteLoadedFile();
    }
    free(tText);
}

void LuaManager::Com_LM_Call(const char* pLine)
{
    if (!pLine) return;
    if (VirtualConsole::xStaticConsole) VirtualConsole::xStaticConsole->AddLine(pLine);
    const int tTotal = GetTotalArguments(pLine);
    LuaManager* tManager = Fetch();
    if (tTotal < 1 || !tManager) return;

    char* tName = GetArgumentS(pLine, 0);
    // The list outlives a call, so old arguments must go first. Word 1 then fills slot 0, which
    // the macro text reads as %0.
    tManager->ClearMacroArguments();
    for (int i = 1; i < tTotal; i++) {
        char* tArgument = GetArgumentS(pLine, i);
        tManager->AppendMacroArgument(tArgument);
        free(tArgument);
    }
    tManager->CallMacro(tName);
    free(tName);
}
