// The gem cutter's upgrade options, which the gem-cutter script fills for one gem
// and which gem upgrades (at the cutter and when a save is loaded) choose from.
#include "adventure/menu/AdventureMenu.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/script/LuaManager.h"

namespace {
// The option list lives as long as the program; tests empty it.
BirchLinkedList xGemAdjectives(true);
// Sub-list entries carry only their names.
int xPlaceholder = 0;
} // namespace

BirchLinkedList* AdventureMenu::xGemAdjectiveList = &xGemAdjectives;
char* AdventureMenu::xGemcutterResolveScript = nullptr;

void AdventureMenu::ClearGemAdjectiveList()
{
    xGemAdjectiveList->ClearList();
}

void AdventureMenu::RegisterGemAdjective(const char* pAdjective, const char* pCode, const char* const* pLines, int pLineCount)
{
    if (!pAdjective || !pCode || pLineCount < 1) return;
    BirchLinkedList* nSublist = new BirchLinkedList(true);
    nSublist->AddElementAsTail(pCode, &xPlaceholder, DontDeleteThis);
    for (int i = 0; i < pLineCount && pLines; i++) {
        if (pLines[i]) nSublist->AddElementAsTail(pLines[i], &xPlaceholder, DontDeleteThis);
    }
    xGemAdjectiveList->AddElementAsTail(pAdjective, nSublist, BirchLinkedList::DeleteThis);
}

bool AdventureMenu::ResolveGemAdjectives(const char* pGemName)
{
    ClearGemAdjectiveList();
    LuaManager* rLua = LuaManager::Fetch();
    if (!pGemName || !rLua || !xGemcutterResolveScript) return false;
    rLua->ExecuteLuaFile(xGemcutterResolveScript, 1, "S", pGemName);
    return true;
}
