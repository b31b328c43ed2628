// The combat screen: so far its party save blocks, with an empty roster.
#include "adventure/combat/AdventureCombatUI.h"

#include "adventure/field/AdventureLevel.h"
#include "core/base/BirchAutoBuffer.h"
#include "core/base/DebugManager.h"
#include "core/files/VirtualFile.h"
#include "world/maps/MapManager.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>

bool AdventureCombatUI::xAreIconsValid = false;
char* AdventureCombatUI::xCutsceneFolderPath = nullptr;

AdventureCombatUI::AdventureCombatUI() = default;
AdventureCombatUI::~AdventureCombatUI() = default;

AdventureCombatUI* AdventureCombatUI::Fetch()
{
    MapManager* tMapManager = MapManager::Fetch();
    return tMapManager ? tMapManager->GetAdventureCombatUI() : nullptr;
}

void AdventureCombatUI::WriteLoadInfo(BirchAutoBuffer* pBuffer)
{
    if (!pBuffer) return;
    for (int i = 0; i < cxPartySlots; i++) {
        pBuffer->AppendStringWithLen("NULL");
        pBuffer->AppendInt32(0);
    }
    AdventureLevel* tLevel = AdventureLevel::Fetch();
    pBuffer->AppendStringWithLen(tLevel ? tLevel->GetName() : "NOLEVEL", "NOLEVEL");

    char tTime[128] = {0};
    const time_t tNow = time(nullptr);
    struct tm tLocal;
    if (localtime_r(&tNow, &tLocal)) strftime(tTime, sizeof(tTime), "%c", &tLocal);
    pBuffer->AppendStringWithLen(tTime);
}

void AdventureCombatUI::WriteToBuffer(BirchAutoBuffer* pBuffer)
{
    if (!pBuffer) return;
    pBuffer->AppendInt8(0);
    for (int i = 0; i < cxPartySlots; i++) pBuffer->AppendStringWithLen("NULL");
}

void AdventureCombatUI::LoadFromFile(VirtualFile* pFile)
{
    if (!pFile) return;
    int8_t tRosterSize = 0;
    pFile->Read(&tRosterSize, sizeof(tRosterSize), 1);
    // The roster is empty, so every active slot stays empty.
    for (int i = 0; i < cxPartySlots; i++) pFile->SkipLenString();
}

bool AdventureCombatUI::CheckBlock(VirtualFile* pFile)
{
    if (!pFile) return false;
    int8_t tRosterSize = 0;
    pFile->Read(&tRosterSize, sizeof(tRosterSize), 1);
    if (tRosterSize > 0) {
        // Character records need the combat characters to step over them.
        DebugManager::ForcePrint("AdventureCombatUI: the party block holds %i character records, which cannot be read.\n",
                                 static_cast<int>(tRosterSize));
        return false;
    }
    for (int i = 0; i < cxPartySlots && !pFile->IsEndOfData(); i++) pFile->SkipLenString();
    return !pFile->IsEndOfData();
}

void AdventureCombatUI::Debug_RestoreParty()
{
}

void AdventureCombatUI::Debug_AwardEXP(int)
{
}
