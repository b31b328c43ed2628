// Macros: named Lua texts that scripts and console commands define, extend and
// call with arguments substituted into numbered placeholders.
#include "core/script/LuaManager.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/DebugManager.h"
#include "core/base/Common.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Macro texts and macro arguments are both stored as owned strings held by
// address (char**), so that an argument slot may hold no text.
namespace {
char** MakeHolder(const char* pText)
{
    KEST_MEMORY_HERE();
    char** tHolder = static_cast<char**>(kestmemoryalloc(sizeof(char*)));
    if (!tHolder) return nullptr;
    *tHolder = nullptr;
    ResetString(*tHolder, pText);
    return tHolder;
}
} // namespace

void LuaManager::CreateMacro(const char* pName, const char* pText)
{
    if (!pName || !pText) return;
    // An existing macro, in any letter case, is never replaced.
    if (mMacros->GetElementByName(pName)) return;
    char** tHolder = MakeHolder(pText);
    if (!tHolder) return;
    if (!mMacros->AddElementAsTail(pName, tHolder, DubFreeDubChar)) DubFreeDubChar(tHolder);
}

void LuaManager::AppendMacro(const char* pName, const char* pText)
{
    if (!pName || !pText) return;
    char** tHolder = static_cast<char**>(mMacros->GetElementByName(pName));
    if (!tHolder) return;
    std::string tJoined = *tHolder ? *tHolder : "";
    tJoined += '\n';
    tJoined += pText;
    KEST_MEMORY_HERE();
    ResetString(*tHolder, tJoined.c_str());
}

const char* LuaManager::GetMacroText(const char* pName) const
{
    if (!pName) return nullptr;
    char** tHolder = static_cast<char**>(mMacros->GetElementByName(pName));
    return tHolder ? *tHolder : nullptr;
}

void LuaManager::CallMacro(const char* pName)
{
    const char* tText = GetMacroText(pName);
    if (!tText) return;
    char* tExpanded = GetArgumentAddedMacro(tText);
    if (!tExpanded) return;
    CompileLuaFile(tExpanded);
    ExecuteLoadedFile();
    free(tExpanded);
}

char* LuaManager::GetArgumentAddedMacro(const char* pText) const
{
    if (!pText) return nullptr;
    std::string tResult;
    for (size_t i = 0; pText[i] != '\0'; i++) {
        if (pText[i] == '\\' && pText[i + 1] == '%') {
            tResult += '%';
            i++;
            continue;
        }
        if (pText[i] != '%') {
            tResult += pText[i];
            continue;
        }

        // A '%' without a digit after it stands for itself.
        if (!isdigit(static_cast<unsigned char>(pText[i + 1]))) {
            tResult += '%';
            continue;
        }
        size_t tEnd = i + 1;
        int tSlot = 0;
        while (isdigit(static_cast<unsigned char>(pText[tEnd]))) {
            // Slot numbers past any real list saturate, so they read as "NULL".
            if (tSlot < 100000000) tSlot = tSlot * 10 + (pText[tEnd] - '0');
            tEnd++;
        }
        if (pText[tEnd] == '|') tEnd++;
        i = tEnd - 1;

        const char* tArgument = GetMacroArgument(tSlot);
        if (tArgument) {
            DebugManager::ForcePrint("String was %s\n", tArgument);
            tResult += tArgument;
        } else {
            tResult += "NULL";
        }
    }
    char* tCopy = nullptr;
    KEST_MEMORY_HERE();
    ResetString(tCopy, tResult.c_str());
    return tCopy;
}

void LuaManager::ClearMacroArguments()
{
    mMacroArguments->ClearList();
}

void LuaManager::AppendMacroArgument(const char* pText)
{
    char** tHolder = MakeHolder(pText);
    if (!tHolder) return;
    if (!mMacroArguments->AddElementAsTail("X", tHolder, DubFreeDubChar)) DubFreeDubChar(tHolder);
}

int LuaManager::GetMacroArgumentCount() const
{
    return mMacroArguments->GetListSize();
}

const char* LuaManager::GetMacroArgument(int pSlot) const
{
    if (pSlot < 0) return nullptr;
    char** tHolder = static_cast<char**>(mMacroArguments->GetElementBySlot(pSlot));
    return tHolder ? *tHolder : nullptr;
}
