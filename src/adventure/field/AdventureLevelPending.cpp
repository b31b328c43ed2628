// Least forms of the adventure level's later features that its tick and script
// interface already call: image layers, lighting, map transitions,
// exits and triggers. They keep what scripts set and do nothing else yet.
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

void AdventureLevel::UpdateScreenShake()
{
}

void AdventureLevel::UpdateRockFalls()
{
}

void AdventureLevel::UpdatePerMapAnimations()
{
}

void AdventureLevel::UpdateImageLayers()
{
}

void AdventureLevel::UpdateScriptFade()
{
}

void AdventureLevel::UpdateEntityLightPositions()
{
}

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

void AdventureLevel::ActivateLighting()
{
    mIsLightingActive = true;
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

void AdventureLevel::EnableLight(const char* pName)
{
    AdventureLight* rLight = pName ? static_cast<AdventureLight*>(mLightList->GetElementByName(pName)) : nullptr;
    if (rLight) rLight->Enable();
}

void AdventureLevel::DisableLight(const char* pName)
{
    AdventureLight* rLight = pName ? static_cast<AdventureLight*>(mLightList->GetElementByName(pName)) : nullptr;
    if (rLight) rLight->Disable();
}

void AdventureLevel::ModifyLightColor(const char* pName, float pRed, float pGreen, float pBlue, float pAlpha)
{
    AdventureLight* rLight = pName ? static_cast<AdventureLight*>(mLightList->GetElementByName(pName)) : nullptr;
    if (rLight) rLight->SetColor(pRed, pGreen, pBlue, pAlpha);
}

void AdventureLevel::ActivatePlayerLight()
{
    mHasPlayerLight = true;
    mPlayerLightOn = true;
    if (!mPlayerLight) mPlayerLight = new AdventureLight();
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

void AdventureLevel::SetRenderingDisabled(const char*, bool) {}
void AdventureLevel::SetAnimationDisabled(const char*, bool) {}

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

void AdventureLevel::SetBackground(const char*) {}
void AdventureLevel::SetBackgroundPositions(float, float) {}
void AdventureLevel::SetBackgroundScrolls(float, float) {}
void AdventureLevel::AllocateForegroundPacks(int) {}
void AdventureLevel::SetForegroundImage(int, const char*) {}
void AdventureLevel::SetForegroundOffsets(int, float, float, float, float) {}
void AdventureLevel::SetForegroundAlpha(int, float, int) {}
void AdventureLevel::SetForegroundAutoscroll(int, float, float) {}
void AdventureLevel::SetForegroundScaler(int, float) {}
void AdventureLevel::AllocateBackgroundPacks(int) {}
void AdventureLevel::SetBackgroundImage(int, const char*) {}
void AdventureLevel::SetBackgroundOffsets(int, float, float, float, float) {}
void AdventureLevel::SetBackgroundAlpha(int, float, int) {}
void AdventureLevel::SetBackgroundAutoscroll(int, float, float) {}
void AdventureLevel::SetBackgroundScaler(int, float) {}
void AdventureLevel::RegisterDislocationPack(const char*, const char*, int, int, int, int, float, float) {}
void AdventureLevel::ModifyDislocationPack(const char*, float, float) {}
void AdventureLevel::SetMajorAnimationMode(const char*) {}
void AdventureLevel::AddAnimation(const char*, float, float, float) {}
void AdventureLevel::SetAnimationFromPattern(const char*, const char*, int) {}
void AdventureLevel::SetAnimationRender(const char*, bool) {}
void AdventureLevel::SetAnimationDestinationFrame(const char*, float) {}
void AdventureLevel::SetAnimationDestinationFrame(const char*, float, float) {}
void AdventureLevel::SetAnimationLoop(const char*, float, float, const char*, float, float) {}
void AdventureLevel::SetAnimationCurrentFrame(const char*, float) {}
void AdventureLevel::SetScreenShake(int) {}
void AdventureLevel::SetScreenShakePeriodicity(int, int, int) {}
void AdventureLevel::AddShakeSoundEffect(const char*) {}
void AdventureLevel::SetRockFallChance(int) {}
void AdventureLevel::AddRockFallImage(const char*) {}
