// The adventure level: so far its type, its statics, its save block, the camera that
// cutscenes move and the camera and lighting state that tile layers read.
#include "adventure/field/AdventureLevel.h"

#include "core/base/BirchAutoBuffer.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "adventure/field/TilemapActor.h"
#include "core/base/Global.h"
#include "core/files/VirtualFile.h"
#include "world/entities/EntityManager.h"
#include "world/maps/MapManager.h"

#include <cstdlib>

char* AdventureLevel::xRootPath = nullptr;
int AdventureLevel::xRemappingsTotal = 0;
char** AdventureLevel::xRemappingsCheck = nullptr;
char** AdventureLevel::xRemappingsResult = nullptr;

AdventureLevel::AdventureLevel()
{
    mType = cxTypeCode;
    mDestroyedEnemies = new BirchLinkedList(false);
}

AdventureLevel::~AdventureLevel()
{
    delete mDestroyedEnemies;
}

TilemapActor* AdventureLevel::LocatePlayerActor() const
{
    EntityManager* rEntities = EntityManager::Fetch();
    if (!rEntities || mPlayerActorID == 0) return nullptr;
    RootEntity* rEntity = rEntities->GetEntityI(mPlayerActorID);
    if (!rEntity || !rEntity->IsOfType(TilemapActor::cxTypeCode)) return nullptr;
    return static_cast<TilemapActor*>(rEntity);
}

bool AdventureLevel::IsOfType(int pCode)
{
    return pCode == cxTypeCode || pCode == TiledLevel::cxTypeCode || pCode == RootLevel::cxTypeCode;
}

AdventureLevel* AdventureLevel::Fetch()
{
    MapManager* tMapManager = MapManager::Fetch();
    if (!tMapManager) return nullptr;
    RootLevel* tLevel = tMapManager->GetActiveLevel();
    if (!tLevel || !tLevel->IsOfType(cxTypeCode)) return nullptr;
    return static_cast<AdventureLevel*>(tLevel);
}

void AdventureLevel::WriteToBuffer(BirchAutoBuffer* pBuffer)
{
    if (!pBuffer) return;
    pBuffer->AppendStringWithLen(GetName());
    // No player actor exists until the field actors are built.
    pBuffer->AppendInt8(0);
    const int tCount = mDestroyedEnemies->GetListSize() > 65535 ? 65535 : mDestroyedEnemies->GetListSize();
    pBuffer->AppendUInt16(static_cast<uint16_t>(tCount));
    for (int i = 0; i < tCount; i++) pBuffer->AppendStringWithLen(mDestroyedEnemies->GetNameOfElementBySlot(i));
}

void AdventureLevel::ReadFromFile(VirtualFile* pFile)
{
    if (!pFile) return;
    int8_t tDepth = 0;
    pFile->Read(&tDepth, sizeof(tDepth), 1);
    uint16_t tCount = 0;
    pFile->Read(&tCount, sizeof(tCount), 1);
    for (int i = 0; i < tCount && !pFile->IsEndOfData(); i++) {
        char* tName = pFile->ReadLenString();
        if (tName && !pFile->IsEndOfData()) MarkEnemyDestroyed(tName);
        free(tName);
    }
}

bool AdventureLevel::CheckBlock(VirtualFile* pFile)
{
    if (!pFile) return false;
    int8_t tDepth = 0;
    pFile->Read(&tDepth, sizeof(tDepth), 1);
    uint16_t tCount = 0;
    pFile->Read(&tCount, sizeof(tCount), 1);
    for (int i = 0; i < tCount && !pFile->IsEndOfData(); i++) pFile->SkipLenString();
    return !pFile->IsEndOfData();
}

void AdventureLevel::MarkEnemyDestroyed(const char* pName)
{
    if (!pName || mDestroyedEnemies->GetElementByName(pName)) return;
    mDestroyedEnemies->AddElementAsTail(pName, this);
}

bool AdventureLevel::IsEnemyDestroyed(const char* pName) const
{
    return pName && mDestroyedEnemies->GetElementByName(pName);
}

int AdventureLevel::GetDestroyedEnemyCount() const
{
    return mDestroyedEnemies->GetListSize();
}

TwoDimensionReal AdventureLevel::GetIdealCameraPosition(float pX, float pY) const
{
    const Global* rGlobal = Global::Shared();
    const float tWidth = static_cast<float>(rGlobal->gCanvasWidth) / GetCameraScale();
    const float tHeight = static_cast<float>(rGlobal->gCanvasHeight) / GetCameraScale();
    TwoDimensionReal tView;
    tView.SetWH(pX - tWidth * 0.5f, pY - tHeight * 0.5f, tWidth, tHeight);
    return tView;
}

void AdventureLevel::SetCameraLocking(bool pFlag)
{
    mIsCameraLocked = pFlag;
    if (!pFlag) mCameraFollowID = 0;
}

void AdventureLevel::MovePartyMembers()
{
}

bool AdventureLevel::AutofoldPartyMembers()
{
    return true;
}
