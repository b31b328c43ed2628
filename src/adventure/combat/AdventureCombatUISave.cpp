// The combat screen's two blocks of an adventure save: the preview the save-slot
// browser reads (party, level, time) and the party block (every roster
// character's record and the four active slots).
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/field/AdventureLevel.h"
#include "core/base/BirchAutoBuffer.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/files/VirtualFile.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <strings.h>

namespace {
// The roster size is one signed byte.
constexpr int cxMaxRosterSize = 127;
} // namespace

// Each active slot gives one string and one level, so an empty slot still writes "NULL" and 0 to
// hold its place. A filled slot joins name and form with an underscore. The level's name and the
// local time follow the slots.
void AdventureCombatUI::WriteLoadInfo(BirchAutoBuffer* pBuffer)
{
    if (!pBuffer) return;
    for (const AdventureCombatEntity* rMember : rActiveParty) {
        if (!rMember) {
            pBuffer->AppendStringWithLen("NULL");
            pBuffer->AppendInt32(0);
            continue;
        }
        char* tText = InitializeString("%s_%s", rMember->GetName() ? rMember->GetName() : "Null",
                                       rMember->GetForm() ? rMember->GetForm() : "Null");
        pBuffer->AppendStringWithLen(tText, "NULL");
        free(tText);
        pBuffer->AppendInt32(rMember->GetLevel());
    }
    AdventureLevel* tLevel = AdventureLevel::Fetch();
    pBuffer->AppendStringWithLen(tLevel ? tLevel->GetName() : "NOLEVEL", "NOLEVEL");

    // The save-file selection reads this form: 12/31/26 23:59:58.
    char tTime[32] = {0};
    const time_t tNow = time(nullptr);
    struct tm tLocal;
    // strftime leaves the buffer undefined when it returns 0, so a failure of either call replaces
    // the whole text with a fixed date in the same layout.
    if (!localtime_r(&tNow, &tLocal) || !strftime(tTime, sizeof(tTime), "%m/%d/%y %H:%M:%S", &tLocal))
        CopyBounded(tTime, sizeof(tTime), "01/01/70 00:00:00");
    pBuffer->AppendStringWithLen(tTime);
}

bool AdventureCombatUI::WriteToBuffer(BirchAutoBuffer* pBuffer)
{
    if (!pBuffer) return false;
    const int tRosterSize = mPartyRoster.GetListSize();
    // The test comes before the first append, so a refusal leaves the buffer as it was. Past 127
    // the cast below would go negative: 128 becomes -128, and the loading loop would then read no
    // records.
    if (tRosterSize > cxMaxRosterSize) {
        DebugManager::ForcePrint("AdventureCombatUI: the roster holds %i characters, more than a save can keep (%i).\n",
                                 tRosterSize, cxMaxRosterSize);
        return false;
    }
    pBuffer->AppendInt8(static_cast<int8_t>(tRosterSize));
    for (const BirchLinkedListEntry* rEntry = mPartyRoster.GetHeadEntry(); rEntry; rEntry = rEntry->rNext)
        static_cast<AdventureCombatEntity*>(rEntry->rData)->WriteToBuffer(pBuffer);
    // The slots are kept by name and looked up again on loading, with "NULL" for an empty one.
    for (const AdventureCombatEntity* rMember : rActiveParty) {
        pBuffer->AppendStringWithLen(rMember ? rMember->GetName() : "NULL", "NULL");
    }
    return true;
}

void AdventureCombatUI::LoadFromFile(VirtualFile* pFile)
{
    if (!pFile) return;
    int8_t tRosterSize = 0;
    pFile->Read(&tRosterSize, sizeof(tRosterSize), 1);
    // The count starts at 0, so a read that yields nothing loads no characters.
    for (int i = 0; i < tRosterSize && !pFile->IsEndOfData(); i++) {
        char* tName = pFile->ReadLenString();
        AdventureCombatEntity* rCharacter = nullptr;
        if (tName) {
            for (const BirchLinkedListEntry* rEntry = mPartyRoster.GetHeadEntry(); rEntry && !rCharacter; rEntry = rEntry->rNext) {
                if (rEntry->rName && !strcmp(rEntry->rName, tName)) rCharacter = static_cast<AdventureCombatEntity*>(rEntry->rData);
            }
        }
        if (rCharacter) {
            rCharacter->ReadFromFile(pFile);
        } else {
            DebugManager::ForcePrint("Warning: Character %s was not found!\n", tName ? tName : "");
            // The unknown character's record must still be passed over, or the next name would be
            // read from the middle of it.
            AdventureCombatEntity::SkipEntityData(pFile);
        }
        free(tName);
    }

    // The old party goes only after the roster records are read, and before the saved names claim
    // their slots.
    ClearParty();
    for (int i = 0; i < cxPartySlots; i++) {
        char* tName = pFile->ReadLenString();
        if (tName && strcasecmp(tName, "NULL")) ActivateMember(tName, i);
        free(tName);
    }
}

// Walks the same layout as LoadFromFile without touching the roster or the party. The read
// position is not put back afterwards.
bool AdventureCombatUI::CheckBlock(VirtualFile* pFile)
{
    if (!pFile) return false;
    int8_t tRosterSize = 0;
    pFile->Read(&tRosterSize, sizeof(tRosterSize), 1);
    // With a negative count the loader would skip its loop and take the first roster records for
    // party names.
    if (tRosterSize < 0) {
        DebugManager::ForcePrint("AdventureCombatUI: the party block gives a roster of %i characters.\n",
                                 static_cast<int>(tRosterSize));
        return false;
    }
    for (int i = 0; i < tRosterSize && !pFile->IsEndOfData(); i++) {
        pFile->SkipLenString();
        if (!AdventureCombatEntity::CheckRecord(pFile)) return false;
    }
    for (int i = 0; i < cxPartySlots && !pFile->IsEndOfData(); i++) pFile->SkipLenString();
    // Data must remain after the last slot name, so a block that is cut short fails here.
    return !pFile->IsEndOfData();
}
