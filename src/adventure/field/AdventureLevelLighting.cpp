// The adventure level's lighting: its lights and the player's own light, their
// positions each tick, and the pass that sends them with the ambient colour to the
// "AdventureLevel Lighting" program before the world is drawn.
#include "adventure/field/AdventureLevel.h"

#include "adventure/field/AdventureLight.h"
#include "adventure/field/TilemapActor.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/SysVar.h"
#include "core/data/DataLibrary.h"
#include "present/display/DisplayManager.h"
#include "present/display/ShaderUniform.h"
#include "world/entities/EntityManager.h"
#include "world/tilemaps/TileLayer.h"

#include <vector>

namespace {
// Each boost variable set to 1 adds 2.5 to the player light's strength.
float PlayerLightBoost()
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary) return 0.0f;
    DataLibrary::QuietScope tQuiet(rLibrary);
    float tBoost = 0.0f;
    for (const char* tPath : {"Root/Variables/Global/Rozidovid/iLightBoostA", "Root/Variables/Global/Rozidovid/iLightBoostB"}) {
        const SysVar* rVar = rLibrary->GetSysVar(tPath);
        if (rVar && rVar->mNumeric == 1.0f) tBoost += 2.5f;
    }
    return tBoost;
}

TilemapActor* ActorByID(unsigned int pID)
{
    EntityManager* rEntities = EntityManager::Fetch();
    RootEntity* rEntity = rEntities && pID ? rEntities->GetEntityI(static_cast<int>(pID)) : nullptr;
    if (!rEntity || !rEntity->IsOfType(TilemapActor::cxTypeCode)) return nullptr;
    return static_cast<TilemapActor*>(rEntity);
}

AdventureLight* FindLight(BirchLinkedList* pList, const char* pName)
{
    return pName ? static_cast<AdventureLight*>(pList->GetElementByName(pName)) : nullptr;
}

// The canvas rows this frame lights at instead of the fragments' own ("uOverrideY"):
// every actor's feet and every midground tile row in view, worked out exactly as the
// actors' and the tile layers' drawing does, so that the light map can hold them. A
// row it lacks is only slower, summed per fragment.
std::vector<float> ExpectedLightRows(BirchLinkedList* pLayers, const TwoDimensionReal& pCamera, float pScale)
{
    std::vector<float> tRows;
    const float tCameraTop = pCamera.mTop;
    if (EntityManager* rEntities = EntityManager::Fetch()) {
        for (BirchLinkedListEntry* rEntry = rEntities->GetEntityList()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            RootObject* rObject = static_cast<RootObject*>(rEntry->rData);
            if (!rObject || !rObject->IsOfType(TilemapActor::cxTypeCode)) continue;
            tRows.push_back((static_cast<TilemapActor*>(rObject)->GetWorldY() + 4.0f - tCameraTop) * pScale);
        }
    }
    // The frame's tile range (the level's Render), cut to each layer.
    const int tTop = static_cast<int>(tCameraTop / 16.0f - 1.0f);
    const int tBot = static_cast<int>(pCamera.mBot / 16.0f + 1.0f);
    for (BirchLinkedListEntry* rEntry = pLayers ? pLayers->GetHeadEntry() : nullptr; rEntry; rEntry = rEntry->rNext) {
        const TileLayer* rLayer = static_cast<TileLayer*>(rEntry->rData);
        if (rLayer->ComputeRowOverrideMode() == 0) continue;
        const int tLast = tBot < rLayer->GetYSize() ? tBot : rLayer->GetYSize();
        for (int y = tTop > 0 ? tTop : 0; y < tLast; y++) {
            tRows.push_back(((y + 1) * TileLayer::cxSizePerTile - tCameraTop) * pScale);
        }
    }
    return tRows;
}
} // namespace

void AdventureLevel::ActivateLighting()
{
    mIsLightingActive = true;
    mLightsChanged = true;
}

void AdventureLevel::EnableLight(const char* pName)
{
    AdventureLight* rLight = FindLight(mLightList, pName);
    if (!rLight) return;
    rLight->Enable();
    mLightsChanged = true;
}

void AdventureLevel::DisableLight(const char* pName)
{
    AdventureLight* rLight = FindLight(mLightList, pName);
    if (!rLight) return;
    rLight->Disable();
    mLightsChanged = true;
}

void AdventureLevel::ModifyLightColor(const char* pName, float pRed, float pGreen, float pBlue, float pAlpha)
{
    AdventureLight* rLight = FindLight(mLightList, pName);
    if (!rLight) return;
    rLight->SetColor(pRed, pGreen, pBlue, pAlpha);
    mLightsChanged = true;
}

void AdventureLevel::ActivatePlayerLight()
{
    mHasPlayerLight = true;
    mPlayerLightOn = true;
    const unsigned int tPlayerID = static_cast<unsigned int>(mPlayerActorID);
    if (mPlayerLight) {
        mPlayerLight->AttachToEntity(tPlayerID);
        return;
    }
    float tRatio = mPlayerLightPowerMax > 0 ? static_cast<float>(mPlayerLightPower) / static_cast<float>(mPlayerLightPowerMax) : 0.0f;
    if (tRatio < 0.15f) tRatio = 0.15f;
    if (tRatio > 1.0f) tRatio = 1.0f;
    tRatio += PlayerLightBoost();
    mPlayerLight = new AdventureLight();
    mPlayerLight->AttachToEntity(tPlayerID);
    mPlayerLight->SetRadial(tRatio * 20000.0f);
    mPlayerLight->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
}

void AdventureLevel::UpdateEntityLightPositions()
{
    for (BirchLinkedListEntry* rEntry = mLightList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        AdventureLight* rLight = static_cast<AdventureLight*>(rEntry->rData);
        if (!rLight->GetAttachedID()) continue;
        if (TilemapActor* rActor = ActorByID(rLight->GetAttachedID())) rLight->SetPosition(rActor->GetWorldX(), rActor->GetWorldY());
    }
    if (!mPlayerLight || !mPlayerLightOn) return;
    if (!IsWorldStopped()) mPlayerLight->SetRadial(20000.0f * (1.0f + PlayerLightBoost()));
    if (TilemapActor* rActor = ActorByID(mPlayerLight->GetAttachedID())) {
        mPlayerLight->SetPosition(rActor->GetWorldX() + 4.0f, rActor->GetWorldY() - 4.0f);
    }
}

void AdventureLevel::RenderLights()
{
    DisplayManager* rDisplay = DisplayManager::Fetch();
    if (!rDisplay) return;
    int tSlot = 0;
    rDisplay->ActivateProgram(AdventureLightMap::cxLightingProgram);
    const uint32_t tProgram = rDisplay->GetActiveProgramHandle();
    for (const char* tFlag : {"uShowColorOutline", "uFullbrightEntity", "uIsViewcone", "uUseOverrideX", "uUseOverrideY", "uUseMixer"}) {
        ShaderUniform1i(tProgram, 0, tFlag);
    }
    const float tScale = mCameraScale;
    ShaderUniform1f(tProgram, mCameraDimensions.mLft * tScale, "uCameraX");
    ShaderUniform1f(tProgram, mCameraDimensions.mTop * tScale, "uCameraY");
    for (BirchLinkedListEntry* rEntry = mLightList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        static_cast<AdventureLight*>(rEntry->rData)->UploadDataToShader(tSlot, tScale, mCameraDimensions, mLightsChanged);
    }
    mLightsChanged = false;
    if (mPlayerLight && mPlayerLightOn) mPlayerLight->UploadDataToShader(tSlot, tScale, mCameraDimensions, true);
    ShaderUniform1i(tProgram, tSlot, "uTotalLights");
    ShaderUniform1f(tProgram, mAmbientLight.r + xLightBoost, "uAmbientR");
    ShaderUniform1f(tProgram, mAmbientLight.g + xLightBoost, "uAmbientG");
    ShaderUniform1f(tProgram, mAmbientLight.b + xLightBoost, "uAmbientB");
    ShaderUniform1f(tProgram, 1366.0f, "uVirtualCanvasX");
    ShaderUniform1f(tProgram, 768.0f, "uVirtualCanvasY");
    ShaderUniform1f(tProgram, DisplayManager::xScaledOffsetX, "uViewportOffsetX");
    ShaderUniform1f(tProgram, DisplayManager::xScaledOffsetY, "uViewportOffsetY");
    ShaderUniform1f(tProgram, static_cast<float>(DisplayManager::xViewportW), "uViewportSizeX");
    ShaderUniform1f(tProgram, static_cast<float>(DisplayManager::xViewportH), "uViewportSizeY");
    // The light sum of every pixel, drawn again only when what the program now holds
    // differs from what it was drawn from; the world drawn next reads it.
    mLightMap.Prepare(rDisplay, ExpectedLightRows(mLayers, mCameraDimensions, tScale));
}
