// Map transitions: the fade-out, building the next map's level from its folder or
// from the dungeon generator, carrying the party across and placing it, and handing
// the old level to the deletion queue.
#include "adventure/field/AdventureLevel.h"

#include "adventure/field/AdventureLight.h"
#include "adventure/field/TilemapActor.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/base/MemoryManager.h"
#include "core/data/DataLibrary.h"
#include "core/files/BirchFileSystem.h"
#include "core/script/LuaManager.h"
#include "minigames/generator/AdventureLevelGenerator.h"
#include "present/ui/LoadInterrupt.h"
#include "world/entities/EntityManager.h"
#include "world/maps/MapManager.h"
#include "world/tilemaps/TileLayer.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

constexpr int cxCountdownIdle = -1;
constexpr int cxCountdownStart = 15;

// Holds the loading screen back while a constructor or generator script runs.
class LoadScreenHeldBack
{
public:
    LoadScreenHeldBack()
        : rLoad(LoadInterrupt::Fetch()), mWasSuppressed(rLoad ? rLoad->IsSuppressed() : false)
    {
        if (rLoad) rLoad->SetSuppression(true);
    }
    ~LoadScreenHeldBack()
    {
        if (rLoad) rLoad->SetSuppression(mWasSuppressed);
    }
    LoadScreenHeldBack(const LoadScreenHeldBack&) = delete;
    LoadScreenHeldBack& operator=(const LoadScreenHeldBack&) = delete;

private:
    LoadInterrupt* rLoad;
    const bool mWasSuppressed;
};

// Runs a constructor script with its stage number, the loading screen held back.
void RunSuppressed(const char* pPath, double pArgument)
{
    LuaManager* rLua = LuaManager::Fetch();
    if (!rLua || !pPath) return;
    const LoadScreenHeldBack tHeld;
    rLua->ExecuteLuaFile(pPath, 1, "N", pArgument);
}

// Runs the generator script with the entry the party heads for, the loading screen held back.
void RunSuppressed(const char* pPath, const char* pEntry)
{
    LuaManager* rLua = LuaManager::Fetch();
    if (!rLua || !pPath) return;
    const LoadScreenHeldBack tHeld;
    rLua->ExecuteLuaFile(pPath, 1, "S", pEntry ? pEntry : "");
}

// Tiles of a forced position beyond this lie far off any map; the actor holds them further.
constexpr double cxMostForcedTile = 1.0e9;

// One field of a "FORCEPOS:" text, read as a decimal number. Text that is not a number
// reads 0 and a value past the limit is held at it, so the conversion that follows is
// always defined.
double ForcedField(const char* pText, double pLimit)
{
    const double tValue = strtod(pText, nullptr);
    if (std::isnan(tValue)) return 0.0;
    return tValue > pLimit ? pLimit : (tValue < -pLimit ? -pLimit : tValue);
}

// Map folders and the dungeon generator are found below the adventure path variable.
const char* AdventurePath()
{
    return DataLibrary::GetGamePath("Root/Paths/System/Startup/sAdventurePath");
}

float PartyDepth(float pPixelY, int pDepth)
{
    return -0.5f + (pPixelY / TileLayer::cxSizePerTile) * 0.0001f + static_cast<float>(pDepth) * 0.0002f;
}

void RegisterAgain(TilemapActor* pActor)
{
    EntityManager* rEntities = EntityManager::Fetch();
    if (rEntities && pActor) rEntities->RegisterPointer(pActor->GetName(), pActor, &RootObject::DeleteThis);
}

// Followers carried without a leader have no place on the new level; they go back
// to the entity manager rather than being lost.
void ReturnFollowers(BirchLinkedList* pFollowers)
{
    for (BirchLinkedListEntry* rEntry = pFollowers->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        RegisterAgain(static_cast<TilemapActor*>(rEntry->rData));
    }
}

} // namespace

// --- Map folders ---------------------------------------------------------------------------

bool AdventureLevel::IsMapFolderName(const char* pFolder)
{
    if (!pFolder || !pFolder[0] || pFolder[0] == '/' || pFolder[0] == '\\') return false;
    const char* rPart = pFolder;
    while (rPart) {
        const char* rEnd = strpbrk(rPart, "/\\");
        const size_t tLen = rEnd ? static_cast<size_t>(rEnd - rPart) : strlen(rPart);
        if (tLen == 2 && rPart[0] == '.' && rPart[1] == '.') return false;
        rPart = rEnd ? rEnd + 1 : nullptr;
    }
    return true;
}

// --- Requests ------------------------------------------------------------------------------

void AdventureLevel::SetTransitionDestination(const char* pMap, const char* pExit)
{
    ResetString(mTransitionDestination, pMap);
    ResetString(mTransitionExit, pExit);
}

void AdventureLevel::SetTransitionPostExec(const char* pText)
{
    if (pText && strcasecmp(pText, "Null")) ResetString(mTransitionPostExec, pText);
    else ResetString(mTransitionPostExec, nullptr);
}

void AdventureLevel::SetTransitionPosition(int pFacing, float pFraction)
{
    mArrivalFacing = pFacing;
    mArrivalFraction = pFraction;
}

// --- The change ----------------------------------------------------------------------------

void AdventureLevel::TakeOutParty(TilemapActor*& sLeader, BirchLinkedList* pFollowers)
{
    EntityManager* rEntities = EntityManager::Fetch();
    sLeader = LocatePlayerActor();
    for (int i = 0;; i++) {
        TilemapActor* rFollower = LocateFollowingActor(i);
        if (!rFollower) break;
        // The follower list may name an actor twice, or name the leader; each actor is
        // carried (and registered again) once, or the registry would delete it twice.
        if (rFollower == sLeader || pFollowers->IsElementOnList(rFollower)) continue;
        pFollowers->AddElementAsTail(rFollower->GetName(), rFollower);
    }
    if (!rEntities) return;
    if (sLeader) rEntities->LiberatePointerP(sLeader);
    for (BirchLinkedListEntry* rEntry = pFollowers->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        rEntities->LiberatePointerP(static_cast<TilemapActor*>(rEntry->rData));
    }
    rEntities->ClearAll();
}

void AdventureLevel::AbandonTransition(TilemapActor* pLeader, BirchLinkedList* pFollowers, const char* pFolder)
{
    DebugManager::ForcePrint("AdventureLevel:HandleTransition - No adventure level was made for %s\n",
                             pFolder ? pFolder : "(none)");
    for (BirchLinkedListEntry* rEntry = pFollowers->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        RegisterAgain(static_cast<TilemapActor*>(rEntry->rData));
    }
    RegisterAgain(pLeader);
    mFadeOutCountdown = cxCountdownIdle;
    MemoryManager::AddGarbage(this, &RootObject::DeleteThis);
}

void AdventureLevel::SettlePartyOn(AdventureLevel* pNewLevel, TilemapActor* pLeader, BirchLinkedList* pFollowers,
                                   const char* pExitName, bool pIsLastSave)
{
    for (BirchLinkedListEntry* rEntry = pFollowers->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        auto* rFollower = static_cast<TilemapActor*>(rEntry->rData);
        RegisterAgain(rFollower);
        pNewLevel->AddFollowEntityID(static_cast<unsigned int>(rFollower->GetID()));
    }
    RegisterAgain(pLeader);

    if (pIsLastSave) {
        pNewLevel->RepositionActorToExit("Savepoint", 4, 1.0f, pLeader);
        pLeader->SetCollisionDepth(0);
    } else {
        pNewLevel->RepositionActorToExit(pExitName, mArrivalFacing, mArrivalFraction, pLeader);
    }
    pNewLevel->SetControlEntityID(static_cast<unsigned int>(pLeader->GetID()));

    for (int i = 0; i < cxTrailSteps; i++) {
        pNewLevel->mTrailX[i] = pLeader->GetWorldX();
        pNewLevel->mTrailY[i] = pLeader->GetWorldY();
        pNewLevel->mTrailFacing[i] = pLeader->GetFacing();
        pNewLevel->mTrailTimer[i] = 0;
        pNewLevel->mTrailDepth[i] = 0;
        pNewLevel->mTrailRunning[i] = false;
    }
    for (BirchLinkedListEntry* rEntry = pFollowers->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        auto* rFollower = static_cast<TilemapActor*>(rEntry->rData);
        rFollower->SetPositionByPixel(pLeader->GetWorldX(), pLeader->GetWorldY());
        rFollower->SetFacing(pLeader->GetFacing());
    }
    pNewLevel->LineUpFollowersBehindLeader();

    if (mHasPlayerLight) {
        pNewLevel->ActivatePlayerLight();
        pNewLevel->SetPlayerLightPower(mPlayerLightPower);
        pNewLevel->SetPlayerLightPowerMax(mPlayerLightPowerMax);
    }
}

void AdventureLevel::ApplyPostExec(const char* pText, TilemapActor* pLeader, BirchLinkedList* pFollowers)
{
    if (!pText) return;
    const float T = TileLayer::cxSizePerTile;
    AdventureLevel* rActive = Fetch();

    if (pLeader && !strncasecmp(pText, "FORCEPOS:", 9)) {
        char tFields[3][32] = {};
        const char* rCursor = pText + 9;
        for (int f = 0; f < 3 && *rCursor; f++) {
            int tLen = 0;
            while (*rCursor && *rCursor != 'x') {
                if (tLen < 31) tFields[f][tLen++] = *rCursor;
                rCursor++;
            }
            tFields[f][tLen] = '\0';
            if (*rCursor == 'x') rCursor++;
        }
        const float tX = static_cast<float>(ForcedField(tFields[0], cxMostForcedTile));
        const float tY = static_cast<float>(ForcedField(tFields[1], cxMostForcedTile));
        const int tZ = static_cast<int>(ForcedField(tFields[2], INT_MAX));
        pLeader->SetPosition(tX, tY);
        pLeader->SetCollisionDepth(tZ);
        if (rActive) {
            for (int i = 0; i < cxTrailSteps; i++) {
                rActive->mTrailX[i] = pLeader->GetWorldX();
                rActive->mTrailY[i] = pLeader->GetWorldY();
                rActive->mTrailTimer[i] = 0;
                rActive->mTrailDepth[i] = tZ;
                rActive->mTrailRunning[i] = false;
            }
        }
        for (BirchLinkedListEntry* rEntry = pFollowers->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            auto* rFollower = static_cast<TilemapActor*>(rEntry->rData);
            rFollower->SetPositionByPixel(pLeader->GetWorldX(), pLeader->GetWorldY());
            rFollower->SetCollisionDepth(tZ);
            rFollower->SetOverrideDepth(PartyDepth(pLeader->GetWorldY(), tZ));
        }
        return;
    }

    if (pLeader && !strncasecmp(pText, "ENTPOS:", 7)) {
        char tName[80] = {};
        const char* rCursor = pText + 7;
        int tLen = 0;
        while (*rCursor && *rCursor != ':') {
            if (tLen < 79) tName[tLen++] = *rCursor;
            rCursor++;
        }
        const char tDirection = *rCursor == ':' ? rCursor[1] : '\0';
        int tFacing = 4;
        if (tDirection == 'N' || tDirection == 'U') tFacing = 0;
        else if (tDirection == 'W' || tDirection == 'L') tFacing = 6;
        else if (tDirection == 'E' || tDirection == 'R') tFacing = 2;

        int tLft = -1, tTop = -1, tRgt = -1, tBot = -1;
        if (rActive) rActive->GetExaminablePos(tName, tLft, tTop, tRgt, tBot);
        if (!rActive || !rActive->GetExaminableList()->GetElementByName(tName)) {
            DebugManager::ForcePrint("Unable to locate examinable %s\n", tName);
        }
        float tPX = (static_cast<float>(tLft) + static_cast<float>(tRgt)) / 2.0f;
        float tPY = (static_cast<float>(tTop) + static_cast<float>(tBot)) / 2.0f;
        if (tFacing == 0) tPY = static_cast<float>(tTop) - 0.5f * T;
        else if (tFacing == 6) tPX = static_cast<float>(tLft) - 0.5f * T;
        else if (tFacing == 2) tPX = static_cast<float>(tRgt) + 0.5f * T;
        else tPY = static_cast<float>(tBot) + 0.5f * T;
        pLeader->SetPosition(tPX / T - 0.5f, tPY / T - 0.5f);
        pLeader->SetCollisionDepth(0);
        pLeader->SetFacing(tFacing);
        if (rActive) {
            for (int i = 0; i < cxTrailSteps; i++) {
                rActive->mTrailX[i] = pLeader->GetWorldX();
                rActive->mTrailY[i] = pLeader->GetWorldY();
                rActive->mTrailFacing[i] = tFacing;
                rActive->mTrailTimer[i] = 0;
                rActive->mTrailDepth[i] = 0;
                rActive->mTrailRunning[i] = false;
            }
        }
        for (BirchLinkedListEntry* rEntry = pFollowers->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            auto* rFollower = static_cast<TilemapActor*>(rEntry->rData);
            rFollower->SetPositionByPixel(pLeader->GetWorldX(), pLeader->GetWorldY());
            rFollower->SetCollisionDepth(0);
            rFollower->SetFacing(tFacing);
            rFollower->SetOverrideDepth(PartyDepth(pLeader->GetWorldY(), 0));
        }
        return;
    }

    if (LuaManager* rLua = LuaManager::Fetch()) rLua->ExecuteLuaFile(pText);
}

bool AdventureLevel::HandleTransition()
{
    if (!mTransitionDestination) return false;
    mIsLeaving = true;
    if (mFadeOutCountdown == cxCountdownIdle) {
        mFadeOutCountdown = cxCountdownStart;
        return true;
    }
    if (mFadeOutCountdown > 0) {
        mFadeOutCountdown--;
        return true;
    }

    bool tIsLastSave = false;
    std::string tDestination = mTransitionDestination;
    if (!strcasecmp(tDestination.c_str(), "LASTSAVE") && xLastSavePoint) {
        tDestination = xLastSavePoint;
        tIsLastSave = true;
    } else if (!strcasecmp(tDestination.c_str(), "RANDOMLEVEL")) {
        HandleTransitionToRandom();
        return true;
    }

    std::string tFolder = tDestination;
    for (int i = 0; i < xRemappingsTotal; i++) {
        if (!xRemappingsCheck || !xRemappingsResult || !xRemappingsCheck[i] || !xRemappingsResult[i]) continue;
        if (!strcasecmp(xRemappingsCheck[i], tDestination.c_str())) {
            tFolder = xRemappingsResult[i];
            break;
        }
    }

    const char* rRoot = AdventurePath();
    const bool tInside = IsMapFolderName(tFolder.c_str());
    const bool tHasConstructor = tInside && BirchFileSystem::FileExists("%s/Maps/%s/Constructor.lua", rRoot, tFolder.c_str());
    const bool tHasData = tInside && BirchFileSystem::FileExists("%s/Maps/%s/MapData.blf", rRoot, tFolder.c_str());
    if (!tHasConstructor || !tHasData) {
        DebugManager::ForcePrint("AdventureLevel:HandleTransition - Error finding map data. %s - %i %i\n", tFolder.c_str(),
                                 tHasConstructor ? 1 : 0, tHasData ? 1 : 0);
        SetTransitionDestination(nullptr, nullptr);
        mFadeOutCountdown = cxCountdownIdle;
        mIsLeaving = false;
        return false;
    }
    char* tConstructor = InitializeString("%s/Maps/%s/Constructor.lua", rRoot, tFolder.c_str());
    const std::string tExitName = mTransitionExit ? mTransitionExit : "";
    const std::string tPostExec = mTransitionPostExec ? mTransitionPostExec : "";
    const bool tHasPostExec = mTransitionPostExec != nullptr;

    if (MapManager* rMaps = MapManager::Fetch()) rMaps->LiberateLevel();
    if (DataLibrary* rLibrary = DataLibrary::Fetch()) rLibrary->Purge("Root/Images/TempImg/");

    BirchLinkedList tFollowers(false);
    TilemapActor* rLeader = nullptr;
    TakeOutParty(rLeader, &tFollowers);

    RunSuppressed(tConstructor, 0.0);
    AdventureLevel* rNewLevel = Fetch();
    if (!rNewLevel) {
        AbandonTransition(rLeader, &tFollowers, tFolder.c_str());
        free(tConstructor);
        return true;
    }
    if (rLeader) SettlePartyOn(rNewLevel, rLeader, &tFollowers, tExitName.c_str(), tIsLastSave);
    else ReturnFollowers(&tFollowers);
    if (tHasPostExec) ApplyPostExec(tPostExec.c_str(), rLeader, &tFollowers);
    RunSuppressed(tConstructor, 1.0);
    free(tConstructor);

    MemoryManager::AddGarbage(this, &RootObject::DeleteThis);
    mFadeOutCountdown = cxCountdownIdle;
    return true;
}

void AdventureLevel::HandleTransitionToRandom()
{
    if (MapManager* rMaps = MapManager::Fetch()) rMaps->LiberateLevel();
    BirchLinkedList tFollowers(false);
    TilemapActor* rLeader = nullptr;
    TakeOutParty(rLeader, &tFollowers);

    // The generator script is told which entry the party heads for, so that the floor it
    // builds can be the one that entry belongs to (a ladder down is reached climbing up).
    const std::string tEntry = mTransitionExit ? mTransitionExit : "";
    char* tGenerator = InitializeString("%s/System/901 Random Level Generator.lua", AdventurePath());
    RunSuppressed(tGenerator, tEntry.c_str());
    free(tGenerator);

    MapManager* rMaps = MapManager::Fetch();
    RootLevel* rActive = rMaps ? rMaps->GetActiveLevel() : nullptr;
    AdventureLevel* rNewLevel = nullptr;
    if (rActive && rActive->IsOfType(AdventureLevelGenerator::cxTypeCode)) {
        auto* rGenerator = static_cast<AdventureLevelGenerator*>(rActive);
        rGenerator->GenerateSizes();
        rGenerator->GenerateBaseLayout();
        rGenerator->GenerateTunnels();
        rGenerator->PlaceExits();
        rGenerator->PlaceTreasure();
        rGenerator->PlaceEnemies();
        rGenerator->BuildTextures();
        rNewLevel = rGenerator->ExportToAdventureLevel();
    }
    if (!rNewLevel) {
        AbandonTransition(rLeader, &tFollowers, "RANDOMLEVEL");
        return;
    }
    rMaps->ReceiveLevel(rNewLevel);
    if (rLeader) SettlePartyOn(rNewLevel, rLeader, &tFollowers, "Nonexistant", false);
    else ReturnFollowers(&tFollowers);

    // The generated floor's own constructor lies below the root path the scripts set.
    char* tConstructor = InitializeString("%s/Maps/VuruzidIvuro/RandomLevel/Constructor.lua", xRootPath ? xRootPath : "");
    RunSuppressed(tConstructor, 0.0);
    // The floor's ladders exist only once its constructor has placed them: a party headed
    // for one of them arrives beside it now, before the constructor's second run, on the
    // open tile from which it would step onto the ladder and facing it. Standing there, one
    // step takes the ladder again, and the ladder is not drawn over the party.
    if (rLeader && Fetch() == rNewLevel && rNewLevel->LocatePlayerActor() == rLeader && rNewLevel->DoesExitExist(tEntry.c_str())) {
        rNewLevel->RepositionActorToExit(tEntry.c_str(), mArrivalFacing, mArrivalFraction, rLeader);
        float tX = rLeader->GetWorldX();
        float tY = rLeader->GetWorldY();
        const float T = TileLayer::cxSizePerTile;
        const int tDepth = rLeader->GetCollisionDepth();
        // Above, left of, right of and below the ladder, with the facing that looks at it.
        const struct
        {
            float mDX, mDY;
            int mFacing;
        } cxBeside[] = { { 0.0f, -T, TilemapActor::cxFaceSouth },
                         { -T, 0.0f, TilemapActor::cxFaceEast },
                         { T, 0.0f, TilemapActor::cxFaceWest },
                         { 0.0f, T, TilemapActor::cxFaceNorth } };
        for (const auto& rSide : cxBeside) {
            const float tSX = tX + rSide.mDX;
            const float tSY = tY + rSide.mDY;
            bool tOpen = true;
            for (const float tCX : { 0.0f, 7.0f }) {
                for (const float tCY : { 0.0f, 7.0f }) tOpen = tOpen && !rNewLevel->IsWallAt(tSX + tCX, tSY + tCY, tDepth);
            }
            if (!tOpen) continue;
            tX = tSX;
            tY = tSY;
            rLeader->SetFacing(rSide.mFacing);
            break;
        }
        rNewLevel->RepositionParty(rLeader, tX, tY);
    } else if (rLeader && Fetch() == rNewLevel && rNewLevel->LocatePlayerActor() == rLeader) {
        // A party set down at the floor's entrance stands at the foot of the ladder it came
        // down: that ladder waits for it to step off before it takes it back up.
        rNewLevel->NoteArrivalStaircases(rLeader);
    }
    RunSuppressed(tConstructor, 1.0);
    free(tConstructor);

    MemoryManager::AddGarbage(this, &RootObject::DeleteThis);
    mFadeOutCountdown = cxCountdownIdle;
}
