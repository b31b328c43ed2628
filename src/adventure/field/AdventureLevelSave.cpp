// The level's part of the save file ("MAP_" block): the map's name, the leader's
// collision depth and the destroyed field enemies of every map, kept in one list
// that outlives levels.
#include "adventure/field/AdventureLevel.h"

#include "adventure/field/TilemapActor.h"
#include "core/base/BirchAutoBuffer.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/DebugManager.h"
#include "core/files/VirtualFile.h"

#include <cstdint>
#include <cstdlib>

namespace {

// The list stores names only; every entry points at this.
char xDestroyedMarker = 0;

} // namespace

BirchLinkedList* AdventureLevel::xDestroyedEnemiesList = nullptr;

BirchLinkedList* AdventureLevel::GetDestroyedEnemiesList()
{
    if (!xDestroyedEnemiesList) xDestroyedEnemiesList = new BirchLinkedList(false);
    return xDestroyedEnemiesList;
}

void AdventureLevel::ResetDestroyedEnemiesList()
{
    delete xDestroyedEnemiesList;
    xDestroyedEnemiesList = nullptr;
}

bool AdventureLevel::WriteToBuffer(BirchAutoBuffer* pBuffer)
{
    if (!pBuffer) return true;
    BirchLinkedList* rList = GetDestroyedEnemiesList();
    const int tCount = rList->GetListSize();
    if (tCount > cxMaxSavedDestroyed) {
        DebugManager::ForcePrint("AdventureLevel:WriteToBuffer - %i destroyed enemies do not fit the save's count of %i.\n",
                                 tCount, cxMaxSavedDestroyed);
        return false;
    }
    pBuffer->AppendStringWithLen(GetName(), "");
    const TilemapActor* rPlayer = LocatePlayerActor();
    pBuffer->AppendInt8(static_cast<int8_t>(rPlayer ? rPlayer->GetCollisionDepth() : 0));
    pBuffer->AppendInt16(static_cast<int16_t>(tCount));
    for (int i = 0; i < tCount; i++) pBuffer->AppendStringWithLen(rList->GetNameOfElementBySlot(i), "");
    return true;
}

void AdventureLevel::ReadFromFile(VirtualFile* pFile)
{
    if (!pFile) return;
    int8_t tDepth = 0;
    pFile->Read(&tDepth, sizeof(tDepth), 1);
    if (pFile->IsEndOfData()) return;
    if (TilemapActor* rPlayer = LocatePlayerActor()) rPlayer->SetCollisionDepth(tDepth);
    int16_t tCount = 0;
    pFile->Read(&tCount, sizeof(tCount), 1);
    BirchLinkedList* rList = GetDestroyedEnemiesList();
    for (int i = 0; i < tCount && !pFile->IsEndOfData(); i++) {
        char* tName = pFile->ReadLenString();
        if (tName && !pFile->IsEndOfData()) {
            // A name the list holds already is not appended again: otherwise every
            // load and save would double the list until its count wraps.
            const bool tKnown = rList->GetElementByName(tName) != nullptr;
            const int tSizeBefore = rList->GetListSize();
            KillSpawnedEnemy(tName);
            if (tKnown && rList->GetListSize() > tSizeBefore) rList->RemoveElementI(rList->GetListSize() - 1);
        }
        free(tName);
    }
}

bool AdventureLevel::CheckBlock(VirtualFile* pFile)
{
    if (!pFile) return false;
    int8_t tDepth = 0;
    pFile->Read(&tDepth, sizeof(tDepth), 1);
    int16_t tCount = 0;
    pFile->Read(&tCount, sizeof(tCount), 1);
    for (int i = 0; i < tCount && !pFile->IsEndOfData(); i++) pFile->SkipLenString();
    return !pFile->IsEndOfData();
}

void AdventureLevel::MarkEnemyDestroyed(const char* pName)
{
    if (!pName || GetDestroyedEnemiesList()->GetElementByName(pName)) return;
    GetDestroyedEnemiesList()->AddElementAsTail(pName, &xDestroyedMarker);
}

bool AdventureLevel::IsEnemyDestroyed(const char* pName) const
{
    return pName && GetDestroyedEnemiesList()->GetElementByName(pName);
}

int AdventureLevel::GetDestroyedEnemyCount() const
{
    return GetDestroyedEnemiesList()->GetListSize();
}
