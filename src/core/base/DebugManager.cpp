// Print levels, indentation and debug flags. Only the newest level decides
// whether anything prints: an on level inside an off one prints again.
#include "core/base/DebugManager.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/options/OptionsManager.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Writes debug text to stderr under a stack of on and off levels, and keeps a list of named flags.
// Push puts a level at the head of xSuppressList and Pop removes it; a level that is on adds one
// space of indent for as long as it lasts. Print and PopPrint ask the head level whether to write,
// while ForcePrint does not ask. Pushes and pops must pair up, or later text gets the wrong level
// and indent.
BirchLinkedList* DebugManager::xSuppressList = new BirchLinkedList(true);
int DebugManager::xCurrentIndent = 0;
BirchLinkedList* DebugManager::xDebugFlagList = new BirchLinkedList(true);

namespace {
void WriteFormatted(const char* pFormat, va_list pArgs)
{
    if (!pFormat) return;
    vfprintf(stderr, pFormat, pArgs);
}
} // namespace

bool DebugManager::IsPrinting()
{
    const bool* tNewest = static_cast<bool*>(xSuppressList->GetHead());
    // An empty stack counts as off.
    return tNewest && *tNewest;
}

void DebugManager::Push(bool pOn)
{
    KEST_MEMORY_HERE();
    bool* tLevel = static_cast<bool*>(kestmemoryalloc(sizeof(bool)));
    if (!tLevel) return;
    *tLevel = pOn;
    if (!xSuppressList->AddElementAsHead("X", tLevel, FreeThis)) {
        free(tLevel);
        return;
    }
    if (pOn) xCurrentIndent++;
}

void DebugManager::Pop()
{
    if (xSuppressList->GetListSize() < 1) return;
    // The indent is taken back before the deletion, because IsPrinting reads the head that is
    // about to go.
    if (IsPrinting()) xCurrentIndent--;
    xSuppressList->DeleteHead();
}

void DebugManager::Indent()
{
    for (int i = 0; i < xCurrentIndent; i++) fputc(' ', stderr);
}

void DebugManager::IndentSubOne()
{
    // Opening and closing lines stand one column left of the text between them: in the first level
    // that is on, they get no spaces and Print gets one.
    for (int i = 0; i < xCurrentIndent - 1; i++) fputc(' ', stderr);
}

void DebugManager::Print(const char* pFormat, ...)
{
    if (!IsPrinting()) return;
    Indent();
    va_list tArgs;
    va_start(tArgs, pFormat);
    WriteFormatted(pFormat, tArgs);
    va_end(tArgs);
}

void DebugManager::PushPrint(bool pOn, const char* pFormat, ...)
{
    Push(pOn);
    if (!IsPrinting()) return;
    IndentSubOne();
    va_list tArgs;
    va_start(tArgs, pFormat);
    WriteFormatted(pFormat, tArgs);
    va_end(tArgs);
}

void DebugManager::PushPrint(const char* pOptionName, const char* pFormat, ...)
{
    OptionsManager* tOptions = OptionsManager::Fetch();
    if (!pOptionName || !pFormat || !tOptions) {
        // A level is pushed even when nothing can print, so that the caller's matching pop has one
        // to remove.
        Push(false);
        return;
    }
    // "TRUE" turns the level on without looking up an option.
    const bool tOn = !strcmp(pOptionName, "TRUE") || tOptions->GetOptionB(pOptionName);
    Push(tOn);
    if (!tOn) return;
    IndentSubOne();
    va_list tArgs;
    va_start(tArgs, pFormat);
    WriteFormatted(pFormat, tArgs);
    va_end(tArgs);
}

void DebugManager::PopPrint(const char* pFormat, ...)
{
    // The closing line is written before the pop, while its own level still decides.
    if (IsPrinting()) {
        IndentSubOne();
        va_list tArgs;
        va_start(tArgs, pFormat);
        WriteFormatted(pFormat, tArgs);
        va_end(tArgs);
    }
    Pop();
}

void DebugManager::ForcePrint(const char* pFormat, ...)
{
    Indent();
    va_list tArgs;
    va_start(tArgs, pFormat);
    WriteFormatted(pFormat, tArgs);
    va_end(tArgs);
}

void DebugManager::RegisterDebugFlag(const char* pName, bool pValue)
{
    if (!pName) return;
    // Registering a known name again only changes its value.
    if (bool* tExisting = static_cast<bool*>(xDebugFlagList->GetElementByName(pName))) {
        *tExisting = pValue;
        return;
    }
    KEST_MEMORY_HERE();
    bool* tFlag = static_cast<bool*>(kestmemoryalloc(sizeof(bool)));
    if (!tFlag) return;
    *tFlag = pValue;
    if (!xDebugFlagList->AddElement(pName, tFlag, FreeThis)) free(tFlag);
}

void DebugManager::SetDebugFlag(const char* pName, bool pValue)
{
    // A name that was never registered is ignored here, and GetDebugFlag reads it as false.
    if (bool* tExisting = static_cast<bool*>(xDebugFlagList->GetElementByName(pName))) *tExisting = pValue;
}

bool DebugManager::GetDebugFlag(const char* pName)
{
    const bool* tExisting = static_cast<bool*>(xDebugFlagList->GetElementByName(pName));
    return tExisting && *tExisting;
}
