// What scripts register for the chat, skillbook and costume services; the screens
// that show these entries draw from the lists here.
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/inventory/AdventureInventory.h"
#include "adventure/inventory/AdventureMenu.h"

#include "adventure/field/AdventureLevel.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "present/images/BirchBitmap.h"

#include <strings.h>

namespace {

std::string Text(const char* pText)
{
    return pText ? pText : "";
}

} // namespace

void AdventureMenu::AddChatEntity(const char* pName, const char* pScript, const char* pImage)
{
    mChatList.push_back({ Text(pName), Text(pScript), Text(pImage) });
}

void AdventureMenu::RegisterSkillbookEntry(const char* pName, const char* pPath)
{
    mSkillbookList.push_back({ Text(pName), Text(pPath), std::string() });
}

void AdventureMenu::OpenSkillbooksTo(const char* pCharacter, const char* pPath)
{
    mIsSkillbookActive = true;
    mSkillbookCharacter = Text(pCharacter);
    mSkillbookPath = Text(pPath);
}

void AdventureMenu::AddCostumeHeading(const char* pName, const char* pAbove, const char* pBelow, const char* pImage)
{
    mCostumeHeadings.push_back({ Text(pName), Text(pAbove), Text(pBelow), Text(pImage) });
}

void AdventureMenu::AddCostumeEntry(const char* pHeading, const char* pName, const char* pImage, const char* pScript)
{
    mCostumeEntries.push_back({ Text(pHeading), Text(pName), Text(pImage), Text(pScript) });
}
