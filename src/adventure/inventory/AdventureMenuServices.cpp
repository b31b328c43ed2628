// What scripts register for the campfire services and the forms menu; the screens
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

// Building a std::string from a null pointer is undefined, so a null argument becomes an empty
// string before it reaches the lists.
std::string Text(const char* pText)
{
    return pText ? pText : "";
}

// "Null" in any case stands for no picture.
BirchBitmap* LookUpImage(const char* pPath)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    // A missing library gives no picture either, so callers must accept a null result.
    if (!rLibrary || !pPath || !strcasecmp(pPath, "Null")) return nullptr;
    // The cast is unchecked, so the path must name a bitmap entry.
    return static_cast<BirchBitmap*>(rLibrary->GetEntry(pPath));
}

} // namespace

void AdventureMenu::AddChatEntity(const char* pName, const char* pScript, const char* pImage)
{
    // Entries are appended without a duplicate check: registering the same name twice lists it
    // twice.
    mChatList.push_back({ Text(pName), Text(pScript), Text(pImage) });
}

void AdventureMenu::RegisterWarpRegionImage(const char* pRegion, const char* pImagePath)
{
    WarpRegionImage tEntry;
    tEntry.mRegion = Text(pRegion);
    // The picture is looked up once, at registration; chat and relive entries keep the path text
    // instead.
    tEntry.rImage = LookUpImage(pImagePath);
    mWarpRegionImages.push_back(tEntry);
}

void AdventureMenu::RegisterWarpDestination(const char* pA, const char* pB, const char* pC, const char* pD,
                                            const char* pE, float pX, float pY)
{
    WarpDestination tEntry;
    // The array's order fixes the slots: pA goes to mTexts[0] and pE to mTexts[4].
    const char* const cxTexts[5] = { pA, pB, pC, pD, pE };
    for (int i = 0; i < 5; i++) tEntry.mTexts[i] = Text(cxTexts[i]);
    tEntry.mX = pX;
    tEntry.mY = pY;
    mWarpDestinations.push_back(tEntry);
}

void AdventureMenu::RegisterReliveScript(const char* pName, const char* pScript, const char* pImage)
{
    mReliveList.push_back({ Text(pName), Text(pScript), Text(pImage) });
}

void AdventureMenu::RegisterSkillbookEntry(const char* pName, const char* pPath)
{
    // No picture is passed for a skillbook, so the third string stays empty.
    mSkillbookList.push_back({ Text(pName), Text(pPath), std::string() });
}

void AdventureMenu::OpenSkillbooksTo(const char* pCharacter, const char* pPath)
{
    // This sets the request alone and leaves the registered skillbooks as they are.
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

void AdventureMenu::RegisterFormPartyMember(const char* pA, const char* pB)
{
    FormEntry tEntry;
    // A party member fills the first two texts; RegisterForm fills four of the same record type.
    tEntry.mTexts[0] = Text(pA);
    tEntry.mTexts[1] = Text(pB);
    mFormPartyMembers.push_back(tEntry);
}

void AdventureMenu::RegisterBaseStats(const char* pName)
{
    // A second call replaces the name, where the other registrations append.
    mBaseStatsName = Text(pName);
}

void AdventureMenu::RegisterForm(const char* pA, const char* pB, const char* pC, const char* pD)
{
    FormEntry tEntry;
    const char* const cxTexts[4] = { pA, pB, pC, pD };
    for (int i = 0; i < 4; i++) tEntry.mTexts[i] = Text(cxTexts[i]);
    mForms.push_back(tEntry);
}
