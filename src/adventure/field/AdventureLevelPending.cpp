// The adventure level's small setters that scripts reach: the ambient light boost,
// the lighting switch, lights attached to entities, the player light's power and
// drain, alternate blending, the underwater pass and hidden view cones. The passes
// that read them live in the lighting and rendering files.
#include "adventure/field/AdventureLevel.h"

#include "adventure/field/AdventureLight.h"
#include "adventure/field/TilemapActor.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/data/DataLibrary.h"
#include "core/base/SysVar.h"
#include "world/entities/EntityManager.h"

#include <cstdlib>
#include <cstring>

void AdventureLevel::SetLightBoost(float pValue)
{
    if (!(pValue >= 0.0f)) pValue = 0.0f;
    if (pValue > 1.0f) pValue = 1.0f;
    xLightBoost = pValue;
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary) return;
    DataLibrary::QuietScope tQuiet(rLibrary);
    if (SysVar* rVar = rLibrary->GetSysVar("Root/Variables/System/Special/fAmbientLightBoost")) rVar->mNumeric = pValue;
}

void AdventureLevel::DeactivateLighting()
{
    mIsLightingActive = false;
}

void AdventureLevel::AttachLightToEntity(const char* pLight, const char* pEntity)
{
    if (!pLight || !pEntity) return;
    AdventureLight* rLight = static_cast<AdventureLight*>(mLightList->GetElementByName(pLight));
    EntityManager* rEntities = EntityManager::Fetch();
    RootObject* rEntity = rEntities ? rEntities->GetEntity(pEntity) : nullptr;
    if (rLight && rEntity) rLight->AttachToEntity(static_cast<unsigned int>(rEntity->GetID()));
}

void AdventureLevel::DeactivatePlayerLight()
{
    mPlayerLightOn = false;
}

void AdventureLevel::SetPlayerLightPower(int pPower)
{
    mPlayerLightPower = pPower;
}

void AdventureLevel::SetPlayerLightPowerMax(int pPower)
{
    mPlayerLightPowerMax = pPower;
}

void AdventureLevel::SetPlayerLightNoDrain(bool pFlag)
{
    mPlayerLightNoDrain = pFlag;
}

void AdventureLevel::SetAlternateBlending(bool pFlag)
{
    mAlternateBlending = pFlag;
}

void AdventureLevel::ActivateUnderwaterShader()
{
    mIsUnderwater = true;
}

void AdventureLevel::DeactivateUnderwaterShader()
{
    mIsUnderwater = false;
}

void AdventureLevel::SetHideViewcones(bool pFlag)
{
    mHideViewcones = pFlag;
}

