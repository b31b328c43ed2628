// What scripts register for the chat, skillbook and costume services and the map
// screen; the screens that show these entries draw from the lists here.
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

// "Null" in any case stands for no picture.
BirchBitmap* LookUpImage(const char* pPath)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary || !pPath || !strcasecmp(pPath, "Null")) return nullptr;
    return static_cast<BirchBitmap*>(rLibrary->GetEntry(pPath));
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

void AdventureMenu::AddAdvancedLayer(const char* pImagePath, int pLow, int pHigh)
{
    MapLayer tLayer;
    tLayer.mPath = Text(pImagePath);
    tLayer.rImage = LookUpImage(pImagePath);
    tLayer.mLow = pLow;
    tLayer.mHigh = pHigh;
    mMapLayers.push_back(tLayer);
}

void AdventureMenu::SetAdvancedRemaps(float pA, float pB, float pC, float pD)
{
    mAdvancedRemaps[0] = pA;
    mAdvancedRemaps[1] = pB;
    mAdvancedRemaps[2] = pC;
    mAdvancedRemaps[3] = pD;
}

void AdventureMenu::SetMapInfo(const char* pImagePath, const char* pOverlayPath, int pX, int pY)
{
    mMapImagePath = Text(pImagePath);
    mMapOverlayPath = Text(pOverlayPath);
    rMapImage = LookUpImage(pImagePath);
    mMapX = pX;
    mMapY = pY;
}

void AdventureMenu::AddCostumeHeading(const char* pName, const char* pAbove, const char* pBelow, const char* pImage)
{
    mCostumeHeadings.push_back({ Text(pName), Text(pAbove), Text(pBelow), Text(pImage) });
}

void AdventureMenu::AddCostumeEntry(const char* pHeading, const char* pName, const char* pImage, const char* pScript)
{
    mCostumeEntries.push_back({ Text(pHeading), Text(pName), Text(pImage), Text(pScript) });
}
