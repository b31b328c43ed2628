// The adventure level: construction and the statics, naming, the world-stop queries,
// control lockouts, objectives, minigame hosting, the save block and the camera state
// that cutscenes move.
#include "adventure/field/AdventureLevel.h"
#include "adventure/combat/AdventureCombatUI.h"

#include "adventure/field/AdventureLight.h"
#include "adventure/field/DoorPackage.h"
#include "adventure/field/SpawnPackage.h"
#include "adventure/debug/AdventureDebug.h"
#include "adventure/menu/AdventureMenu.h"
#include "core/base/SysVar.h"
#include "core/data/DataLibrary.h"
#include "menus/dialogue/WorldDialogue.h"
#include "minigames/dance/DAvaVurovGame.h"
#include "minigames/running/RunningMinigame.h"
#include "platform/gl/GLEntryPoints.h"
#include "present/audio/AudioManager.h"
#include "world/cutscenes/CutsceneManager.h"

#include <SDL.h>
#include <SDL_opengl.h>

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

// Builds the level with its object lists, menus and off-screen framebuffer, and releases them
// again. Callers reach the level through Fetch, which asks the map manager for the active level
// and checks its type; the static world-stop queries go the same way. SetName needs the spawn and
// chest lists filled, since it rewrites spawn names and marks opened chests. The static fields are
// shared between levels and outlive each one, while lockouts, objectives and minigames are held by
// the level and go with it.
char* AdventureLevel::xRootPath = nullptr;
char* AdventureLevel::xItemListPath = nullptr;
int AdventureLevel::xRemappingsTotal = 0;
char** AdventureLevel::xRemappingsCheck = nullptr;
char** AdventureLevel::xRemappingsResult = nullptr;
int AdventureLevel::xCountCatalyst[AdventureLevel::cxCatalystKinds] = {};
char* AdventureLevel::xItemImageListPath = nullptr;
char* AdventureLevel::xCatalystHandlerPath = nullptr;
char* AdventureLevel::xLastSavePoint = nullptr;
bool AdventureLevel::xIsSwitchUp = false;
bool AdventureLevel::xExaminationDidSomething = false;
bool AdventureLevel::xTriggerHandledUpdate = false;
char* AdventureLevel::xLastIgnorePulse = nullptr;
bool AdventureLevel::xIsPlayerInInvisZone = false;
bool AdventureLevel::xEntitiesDrainStamina = false;
// No enemy near until the enemies report one.
float AdventureLevel::xClosestEnemy = 10000.0f;
float AdventureLevel::xLightBoost = 0.0f;
char* AdventureLevel::xLevelMusic = nullptr;
bool AdventureLevel::xIsLayeringMusic = false;
bool AdventureLevel::xIsCombatMaxIntensity = false;
char AdventureLevel::xLayerNames[AdventureLevel::cxLayerTracks][AdventureLevel::cxLayerNameLen] = {};
float AdventureLevel::xLayerVolumes[AdventureLevel::cxLayerTracks][AdventureLevel::cxIntensities] = {};
char* AdventureLevel::xLayerResolverPath = nullptr;
int AdventureLevel::xCurrentlyRunningTracks = 0;
float AdventureLevel::xCurrentIntensity = 0.0f;
float AdventureLevel::xScriptMandatedIntensity = -1.0f;
bool AdventureLevel::xScriptMandateIntensityNow = false;
float AdventureLevel::xCombatMandatedIntensity = -1.0f;
bool AdventureLevel::xForceZeroLayerVolume = false;
int AdventureLevel::xZeroOffIntensityTicks = 0;

namespace
{
// Objectives share one-byte values: 0 incomplete, 1 complete.
uint8_t* NewObjectiveFlag()
{
    uint8_t* nFlag = static_cast<uint8_t*>(malloc(1));
    if (nFlag) *nFlag = 0;
    return nFlag;
}

// Loaded by index into rSpriteImages, so the order here and the number of entries must match that
// array and cxSpriteImages.
const char* const cxSpriteImagePaths[] = {
    "Root/Images/Sprites/Objects/LadderTop", "Root/Images/Sprites/Objects/LadderMid",
    "Root/Images/Sprites/Objects/LadderBot", "Root/Images/Sprites/Objects/RopeAnchor",
    "Root/Images/Sprites/Objects/RopeTop",   "Root/Images/Sprites/Objects/RopeMid",
    "Root/Images/Sprites/Objects/RopeBot",   "Root/Images/AdventureUI/Stamina/BarOver",
    "Root/Images/AdventureUI/Stamina/BarMiddle", "Root/Images/AdventureUI/Stamina/BarUnder",
};
} // namespace

AdventureLevel::AdventureLevel()
{
    mType = cxTypeCode;
    mControlLockouts = new BirchLinkedList(false);
    for (BirchLinkedList** rList : ObjectLists()) *rList = new BirchLinkedList(true);
    mLightList = new BirchLinkedList(true);
    mObjectives = new BirchLinkedList(true);
    mCameraDimensions.Set(0.0f, 0.0f, 1366.0f / mCameraScale, 768.0f / mCameraScale);
    mDebugMenu = new AdventureDebug();
    mAdventureMenu = new AdventureMenu();
    // This is static and would keep the last level's value if it were not cleared for the new one.
    xEntitiesDrainStamina = false;

    // Images the field draws with; missing sprite images fall back to the white pixel.
    if (DataLibrary* rLibrary = DataLibrary::Fetch()) {
        DataLibrary::QuietScope tQuiet(rLibrary);
        rWhitePixel = rLibrary->GetBitmap("Root/Images/System/System/WhitePixel");
        rUIFont = rLibrary->GetFont("Adventure Level UI");
        for (int i = 0; i < cxSpriteImages; i++) rSpriteImages[i] = rLibrary->GetBitmap(cxSpriteImagePaths[i]);
    }
    auto tAllPresent = [this]() {
        if (!rWhitePixel || !rUIFont) return false;
        for (BirchBitmap* rImage : rSpriteImages) {
            if (!rImage) return false;
        }
        return true;
    };
    mImagesComplete = tAllPresent();
    for (BirchBitmap*& rImage : rSpriteImages) {
        if (!rImage) rImage = rWhitePixel;
    }
    mImagesComplete = tAllPresent();
    CreateFramebuffer();
}

void AdventureLevel::CreateFramebuffer()
{
    // Without a context (tests, shut-down) there is nothing to draw into.
    if (!SDL_GL_GetCurrentContext() || !bglGenFramebuffers || !bglBindFramebuffer || !bglFramebufferTexture) return;
    bglGenFramebuffers(1, &mFramebuffer);
    bglBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    GLuint tTextures[2] = {0, 0};
    glGenTextures(2, tTextures);
    mFramebufferColor = tTextures[0];
    mFramebufferDepth = tTextures[1];
    glBindTexture(GL_TEXTURE_2D, mFramebufferColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1366, 768, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, mFramebufferDepth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, 1366, 768, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_ALWAYS);
    // With comparison off, a shader that samples this texture gets the stored depth itself instead
    // of a pass or fail result.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    glBindTexture(GL_TEXTURE_2D, 0);
    bglFramebufferTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, mFramebufferColor, 0);
    bglFramebufferTexture(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, mFramebufferDepth, 0);
    // Hands drawing back to the default framebuffer, or later drawing would go into these
    // textures.
    bglBindFramebuffer(GL_FRAMEBUFFER, 0);
}

AdventureLevel::~AdventureLevel()
{
    delete mControlLockouts;
    free(mTransitionDestination);
    free(mTransitionExit);
    for (BirchLinkedList** rList : ObjectLists()) delete *rList;
    delete mLightList;
    delete mObjectives;
    free(mBasePath);
    free(mExaminationScript);
    free(mTransitionPostExec);
    free(mTriggerScript);
    delete mPlayerLight;
    delete mRunningMinigame;
    delete mDanceMinigame;
    delete mAdventureMenu;
    delete mDebugMenu;
    // GL names can be deleted only while a context is current; without one they are left alone. A
    // zero in the texture pair is ignored by GL.
    if (SDL_GL_GetCurrentContext()) {
        if (mFramebuffer && bglDeleteFramebuffers) bglDeleteFramebuffers(1, &mFramebuffer);
        const GLuint tTextures[2] = {mFramebufferColor, mFramebufferDepth};
        if (tTextures[0] || tTextures[1]) glDeleteTextures(2, tTextures);
    }
}

// Call this once, after the spawns and chests are loaded: it reads both lists, and a second call
// would put another prefix on each spawn name. A null name changes nothing.
void AdventureLevel::SetName(const char* pName)
{
    if (!pName) return;
    RootLevel::SetName(pName);
    if (!strcasecmp(pName, "RandomLevel")) {
        mIsRandomLevel = true;
        // A random level keeps its spawn names as they are, and its chests are not compared with
        // the saved variables.
        return;
    }
    // Spawn names made unique across maps; the destroyed-enemies list keeps them.
    for (BirchLinkedListEntry* rNode = mSpawnList->GetHeadEntry(); rNode; rNode = rNode->rNext) {
        SpawnPackage* rSpawn = static_cast<SpawnPackage*>(rNode->rData);
        // On map "Cave" the spawn "Bat" becomes "STD|Cave|Bat". The text is built in new memory
        // first because the old name is one of its inputs.
        char* tName = InitializeString("STD|%s|%s", pName, rSpawn->mSpawnName);
        if (tName) CopyField(rSpawn->mSpawnName, sizeof(rSpawn->mSpawnName), tName, "Spawn name", rSpawn->mName);
        free(tName);
    }
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary) return;
    DataLibrary::QuietScope tQuiet(rLibrary);
    const SysVar* rTone = rLibrary->GetSysVar("Root/Variables/Global/CatalystTone/iHasCatalystTone");
    const bool tWantsTone = rTone && rTone->mNumeric == 1.0f;
    for (BirchLinkedListEntry* rNode = mChestList->GetHeadEntry(); rNode; rNode = rNode->rNext) {
        DoorPackage* rChest = static_cast<DoorPackage*>(rNode->rData);
        char* tPath = InitializeString("Root/Variables/Chests/%s/%s", pName, rNode->rName);
        // The variable only has to exist for the chest to count as opened; its value is not read.
        if (tPath && rLibrary->DoesEntryExist(tPath)) {
            rChest->mIsOpened = true;
        } else if (tWantsTone && rChest->mContents && !strncasecmp(rChest->mContents, "CATALYST|", 9)) {
            // Reached for an unopened chest whose contents start with the 9 characters
            // "CATALYST|", in any case, and only when the tone variable is exactly 1. Further
            // chests of this kind just set the same countdown again.
            FlagCatalystTone();
        }
        free(tPath);
    }
}

void AdventureLevel::SetBasePath(const char* pPath)
{
    ResetString(mBasePath, pPath);
}

void AdventureLevel::SetExaminationScript(const char* pPath)
{
    ResetString(mExaminationScript, pPath);
}

void AdventureLevel::FlagCatalystTone()
{
    mCatalystTone = true;
    mCatalystToneCountdown = 15;
}

// Any one cause is enough: debug menu, resting, a menu blocking the controls, visible dialogue or
// a cutscene with events. Without an active adventure level the answer is false.
bool AdventureLevel::IsWorldStopped()
{
    AdventureLevel* rLevel = Fetch();
    if (!rLevel) return false;
    if (rLevel->mDebugMenu && rLevel->mDebugMenu->IsVisible()) return true;
    if (rLevel->mIsResting) return true;
    if (rLevel->mAdventureMenu && rLevel->mAdventureMenu->NeedsToBlockControls()) return true;
    WorldDialogue* rDialogue = WorldDialogue::Fetch();
    if (rDialogue && rDialogue->IsVisible()) return true;
    CutsceneManager* rCutscenes = CutsceneManager::Fetch();
    return rCutscenes && rCutscenes->HasAnyEvents();
}

// Rules out the other causes that IsWorldStopped tests but does not ask the cutscene manager, so
// true points to a cutscene only when IsWorldStopped is true as well. A cause added there belongs
// here too.
bool AdventureLevel::IsWorldStoppedFromCutsceneOnly()
{
    AdventureLevel* rLevel = Fetch();
    if (!rLevel) return false;
    if (rLevel->mDebugMenu && rLevel->mDebugMenu->IsVisible()) return false;
    if (rLevel->mIsResting) return false;
    if (rLevel->mAdventureMenu && rLevel->mAdventureMenu->NeedsToBlockControls()) return false;
    WorldDialogue* rDialogue = WorldDialogue::Fetch();
    return !(rDialogue && rDialogue->IsVisible());
}

bool AdventureLevel::IsStaminaBarVisible() const
{
    if (AreControlsLocked()) return false;
    // The combat screen only darkens the field, so a bar left up would show through it.
    AdventureCombatUI* rCombat = AdventureCombatUI::Fetch();
    if (rCombat && rCombat->IsVisible()) return false;
    return !(mAdventureMenu && mAdventureMenu->NeedsToBlockControls());
}

void AdventureLevel::ReceiveRunningMinigame(RunningMinigame* pGame)
{
    // The level takes over the new game and deletes the old one first, so the game already held
    // must not be passed in again. Null just ends the current game and leaves the music alone.
    delete mRunningMinigame;
    mRunningMinigame = pGame;
    AudioManager* rAudio = AudioManager::Fetch();
    if (pGame && rAudio) rAudio->PlayMusic("TimeSensitive");
}

void AdventureLevel::ReceiveKPopMinigame(DAvaVurovGame* pGame)
{
    // Same ownership as for the running minigame, but here a new game silences all music instead
    // of starting a track.
    delete mDanceMinigame;
    mDanceMinigame = pGame;
    AudioManager* rAudio = AudioManager::Fetch();
    if (pGame && rAudio) rAudio->StopAllMusic();
}

void AdventureLevel::BeginRestSequence()
{
    mIsResting = true;
    mRestTick = 0;
}

void AdventureLevel::RegisterObjective(const char* pText)
{
    if (!pText) return;
    if (uint8_t* nFlag = NewObjectiveFlag()) mObjectives->AddElementAsTail(pText, nFlag);
}

void AdventureLevel::FlagObjectiveIncomplete(const char* pText)
{
    // Text that was never registered finds no flag and is ignored; flagging does not create an
    // objective.
    uint8_t* rFlag = pText ? static_cast<uint8_t*>(mObjectives->GetElementByName(pText)) : nullptr;
    if (rFlag) *rFlag = 0;
}

void AdventureLevel::FlagObjectiveComplete(const char* pText)
{
    uint8_t* rFlag = pText ? static_cast<uint8_t*>(mObjectives->GetElementByName(pText)) : nullptr;
    if (rFlag) *rFlag = 1;
}

void AdventureLevel::ClearObjectives()
{
    mObjectives->ClearList();
}

// Returns the addresses of the pointers, not the lists, so that the constructor can fill them in
// and the destructor can delete through the same loop. A new object list must be added here with
// the array size raised, or it is neither created nor deleted.
std::array<BirchLinkedList**, 16> AdventureLevel::ObjectLists()
{
    return { &mChestList,      &mFakeChestList,  &mDoorList,      &mSwitchList,     &mExitList,
             &mSavePointList,  &mTriggerList,    &mExaminableList, &mChargerList,   &mClimbableList,
             &mInflectionList, &mPositionList,   &mSpawnList,     &mPatrolNodeList, &mLocationList,
             &mInvisZoneList };
}

void AdventureLevel::RegisterLight(AdventureLight* pLight)
{
    if (!pLight) return;
    // The light now belongs to the list, which is given RootObject::DeleteThis to dispose of it,
    // so callers must not delete it.
    mLightList->AddElementAsTail(pLight->GetName(), pLight, &RootObject::DeleteThis);
}

void AdventureLevel::SetAmbientLight(float pRed, float pGreen, float pBlue, float pAlpha)
{
    mAmbientLight.SetRGBAF(pRed, pGreen, pBlue, pAlpha);
}

TilemapActor* AdventureLevel::LocatePlayerActor() const
{
    EntityManager* rEntities = EntityManager::Fetch();
    if (!rEntities || mPlayerActorID == 0) return nullptr;
    // The actor is looked up by ID on each call instead of keeping a pointer, so an actor that is
    // gone can show up as null and not as a stale address.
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
    // The type test makes the cast below valid; while a level of another kind is active, callers
    // get null and have to handle it.
    if (!tLevel || !tLevel->IsOfType(cxTypeCode)) return nullptr;
    return static_cast<AdventureLevel*>(tLevel);
}

TwoDimensionReal AdventureLevel::GetIdealCameraPosition(float pX, float pY) const
{
    // The view is the 1366 x 768 canvas at the level's zoom, kept inside the map,
    // and centred on the map along an axis where the whole map fits on the canvas.
    const float tScale = GetCameraScale();
    const float tMapW = static_cast<float>(GetMapWidth()) * cxCameraTileSize;
    const float tMapH = static_cast<float>(GetMapHeight()) * cxCameraTileSize;
    // 683 and 384 are half the canvas. On a map 2000 units wide at scale 2 the view is 683 wide:
    // pX 1900 gives 1558.5, cut to 1317 below, and pX 100 gives -241.5, raised to 0.
    float tLeft = pX - 683.0f / tScale;
    float tTop = pY - 384.0f / tScale;
    if (tLeft >= tMapW - 1366.0f / tScale) tLeft = tMapW - 1366.0f / tScale;
    if (tTop >= tMapH - 768.0f / tScale) tTop = tMapH - 768.0f / tScale;
    if (tLeft < 0.0f) tLeft = 0.0f;
    if (tTop < 0.0f) tTop = 0.0f;
    // Must come after the limits above, which would turn the negative edge back into 0. A map 400
    // wide at scale 2 fills 800 of 1366, so the left edge is -141.5 and the view's middle is 200,
    // the map's own.
    if (tMapW * tScale < 1366.0f) tLeft = -(1366.0f - tMapW * tScale) / 2.0f / tScale;
    if (tMapH * tScale < 768.0f) tTop = -(768.0f - tMapH * tScale) / 2.0f / tScale;
    TwoDimensionReal tView;
    tView.SetWH(tLeft, tTop, 1366.0f / tScale, 768.0f / tScale);
    return tView;
}

void AdventureLevel::SetCameraLocking(bool pFlag)
{
    mIsCameraLocked = pFlag;
    // Unlocking also forgets whom the camera follows; locking leaves the followed ID as it was.
    if (!pFlag) mCameraFollowID = 0;
}

void AdventureLevel::AddLockout(const char* pName)
{
    // A name is held once, so a single RemoveLockout frees it however often it was added.
    if (!pName || mControlLockouts->GetElementByName(pName)) return;
    // The value only has to be non-null: the lookup by name returns it, and null there means no
    // such lockout.
    mControlLockouts->AddElementAsTail(pName, this);
}

void AdventureLevel::RemoveLockout(const char* pName)
{
    if (!pName) return;
    // These two words, in any case, clear the whole list, so they cannot serve as names of single
    // lockouts.
    if (!strcasecmp(pName, "ALL") || !strcasecmp(pName, "CLEAR")) mControlLockouts->ClearList();
    else mControlLockouts->RemoveElementS(pName);
}

bool AdventureLevel::AreControlsLocked() const
{
    // The controls stay locked until the last name is gone, so separate systems can lock them
    // without undoing each other.
    return mControlLockouts->GetListSize() > 0;
}

bool AdventureLevel::HasLockout(const char* pName) const
{
    return pName && mControlLockouts->GetElementByName(pName);
}
