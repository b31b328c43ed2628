// The adventure level: so far its type, its statics, its player actor's id, its save
// block, its control lockouts, the catalyst count of its map chests, the camera and
// lighting state that tile layers read and the camera that cutscenes move.
#include "adventure/field/AdventureLevel.h"

#include "core/base/BirchAutoBuffer.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "adventure/field/TilemapActor.h"
#include "core/files/VirtualFile.h"
#include "world/entities/EntityManager.h"
#include "world/maps/MapManager.h"
#include "world/tilemaps/ObjectInfoPack.h"
#include "world/tilemaps/PropertiesPack.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

char* AdventureLevel::xRootPath = nullptr;
char* AdventureLevel::xItemListPath = nullptr;
int AdventureLevel::xRemappingsTotal = 0;
char** AdventureLevel::xRemappingsCheck = nullptr;
char** AdventureLevel::xRemappingsResult = nullptr;
int AdventureLevel::xCountCatalyst[AdventureLevel::cxCatalystKinds] = {};

AdventureLevel::AdventureLevel()
{
    mType = cxTypeCode;
    mDestroyedEnemies = new BirchLinkedList(false);
    mControlLockouts = new BirchLinkedList(false);
}

AdventureLevel::~AdventureLevel()
{
    delete mDestroyedEnemies;
    delete mControlLockouts;
    free(mTransitionDestination);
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

void AdventureLevel::ParseObjectData()
{
    static const char* const cxCatalystNames[cxCatalystKinds] = { "Health",  "Attack",   "Initiative",
                                                                  "Dodge",   "Accuracy", "Movement" };
    static const char cxCatalystPrefix[] = "CATALYST|";
    constexpr size_t cxPrefixLen = sizeof(cxCatalystPrefix) - 1;
    if (!mObjectData) return;
    for (BirchLinkedListEntry* rNode = mObjectData->GetHeadEntry(); rNode; rNode = rNode->rNext) {
        const ObjectInfoPack* rObject = static_cast<ObjectInfoPack*>(rNode->rData);
        if (!rObject || !rObject->mType || strcasecmp(rObject->mType, "Chest") != 0) continue;
        // Properties apply in their stored order: the last "Contents" is the one kept.
        const char* rContents = nullptr;
        const PropertiesPack* rProperties = rObject->mProperties;
        for (int i = 0; rProperties && i < rProperties->mCount; i++) {
            if (rProperties->mKeys[i] && !strcasecmp(rProperties->mKeys[i], "Contents")) rContents = rProperties->mValues[i];
        }
        if (!rContents || strncasecmp(rContents, cxCatalystPrefix, cxPrefixLen) != 0) continue;
        for (int k = 0; k < cxCatalystKinds; k++) {
            if (!strcasecmp(rContents + cxPrefixLen, cxCatalystNames[k])) xCountCatalyst[k]++;
        }
    }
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
    // The view is the 1366 x 768 canvas at the level's zoom, kept inside the map,
    // and centred on the map along an axis where the whole map fits on the canvas.
    const float tScale = GetCameraScale();
    const float tMapW = static_cast<float>(GetMapWidth()) * cxCameraTileSize;
    const float tMapH = static_cast<float>(GetMapHeight()) * cxCameraTileSize;
    float tLeft = pX - 683.0f / tScale;
    float tTop = pY - 384.0f / tScale;
    if (tLeft >= tMapW - 1366.0f / tScale) tLeft = tMapW - 1366.0f / tScale;
    if (tTop >= tMapH - 768.0f / tScale) tTop = tMapH - 768.0f / tScale;
    if (tLeft < 0.0f) tLeft = 0.0f;
    if (tTop < 0.0f) tTop = 0.0f;
    if (tMapW * tScale < 1366.0f) tLeft = -(1366.0f - tMapW * tScale) / 2.0f / tScale;
    if (tMapH * tScale < 768.0f) tTop = -(768.0f - tMapH * tScale) / 2.0f / tScale;
    TwoDimensionReal tView;
    tView.SetWH(tLeft, tTop, 1366.0f / tScale, 768.0f / tScale);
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

void AdventureLevel::AddLockout(const char* pName)
{
    if (!pName || mControlLockouts->GetElementByName(pName)) return;
    mControlLockouts->AddElementAsTail(pName, this);
}

void AdventureLevel::RemoveLockout(const char* pName)
{
    if (!pName) return;
    if (!strcasecmp(pName, "ALL") || !strcasecmp(pName, "CLEAR")) mControlLockouts->ClearList();
    else mControlLockouts->RemoveElementS(pName);
}

bool AdventureLevel::AreControlsLocked() const
{
    return mControlLockouts->GetListSize() > 0;
}

bool AdventureLevel::HasLockout(const char* pName) const
{
    return pName && mControlLockouts->GetElementByName(pName);
}
