// The adventure field's music: one plain looping track or a layered piece of up to five
// stems whose volumes follow a music intensity that enemies, combat and scripts drive.
// All of it is static, so the music runs on unchanged from one map to the next.
#include "adventure/field/AdventureLevel.h"

#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/script/LuaManager.h"
#include "present/audio/AudioManager.h"
#include "present/audio/AudioPackage.h"

#include <cstring>
#include <strings.h>

namespace
{
constexpr const char* cxLayerPrefix = "LAYER|";
constexpr size_t cxLayerPrefixLen = 6;

// A null pointer counts the same as the text "Null" in any letter case, so callers have two ways
// to ask for silence. An empty string does not count and is treated as a track name.
bool IsNullName(const char* pName)
{
    return !pName || !strcasecmp(pName, "Null");
}

// Looks the stem up by name on each call instead of holding a pointer. The result is null without
// an audio manager or when the manager finds no such pack, so each caller checks it.
AudioPackage* SlotPackage(int pSlot)
{
    AudioManager* rAudio = AudioManager::Fetch();
    return rAudio ? rAudio->GetMusicPack(AdventureLevel::xLayerNames[pSlot]) : nullptr;
}

// Clamps the shared count to 0 through cxLayerTracks, because the loops below use it to index
// xLayerNames and xLayerVolumes. A count of -2 gives 0 and so runs no loop at all.
int RunningTracks()
{
    int tCount = AdventureLevel::xCurrentlyRunningTracks;
    if (tCount < 0) tCount = 0;
    if (tCount > AdventureLevel::cxLayerTracks) tCount = AdventureLevel::cxLayerTracks;
    return tCount;
}
} // namespace

void AdventureLevel::SetMusic(const char* pName, bool pIsSlow)
{
    AudioManager* rAudio = AudioManager::Fetch();
    const int tFade = pIsSlow ? -180 : -30;
    const bool tIsLayer = pName && !strncasecmp(pName, cxLayerPrefix, cxLayerPrefixLen);
    if (xLevelMusic) {
        if (IsNullName(pName)) {
            if (rAudio) rAudio->FadeMusic(tFade);
            DeactivateMusicLayering();
            ResetString(xLevelMusic, nullptr);
        } else if (!strcasecmp(pName, xLevelMusic)) {
            return;
        } else if (tIsLayer) {
            // Only the part after the prefix is stored, so "LAYER|Forest" leaves "Forest". This
            // has to come before ActivateMusicLayering, which hands the stored name to the
            // resolver script.
            ResetString(xLevelMusic, pName + cxLayerPrefixLen);
            if (rAudio) rAudio->FadeMusic(-30);
            if (!xIsLayeringMusic) ActivateMusicLayering();
        } else {
            DeactivateMusicLayering();
            if (rAudio) rAudio->FadeMusic(tFade);
            ResetString(xLevelMusic, pName);
            if (rAudio) rAudio->PlayMusic(pName);
        }
        return;
    }
    if (tIsLayer) {
        ResetString(xLevelMusic, pName + cxLayerPrefixLen);
        ActivateMusicLayering();
    } else if (!IsNullName(pName)) {
        ResetString(xLevelMusic, pName);
        DeactivateMusicLayering();
        if (rAudio) rAudio->PlayMusic(pName);
    } else {
        DeactivateMusicLayering();
        ResetString(xLevelMusic, nullptr);
    }
}

void AdventureLevel::ActivateMusicLayering()
{
    if (xIsLayeringMusic || AudioManager::xBlockAllAudio || AudioManager::xBlockMusic || !xLayerResolverPath) return;
    LuaManager* rLua = LuaManager::Fetch();
    if (!rLua) return;
    // The script receives the piece's name as its one string argument and answers through the
    // static fields. If xIsLayeringMusic is still false afterwards, nothing is started.
    rLua->ExecuteLuaFile(xLayerResolverPath, 1, "S", xLevelMusic ? xLevelMusic : "");
    if (!xIsLayeringMusic) return;
    for (int i = 0; i < RunningTracks(); i++) {
        AudioPackage* rPackage = SlotPackage(i);
        if (!rPackage) {
            DebugManager::ForcePrint("Error playing layered track: %s track does not exist.\n", xLayerNames[i]);
            continue;
        }
        rPackage->Play();
        // Stems start at the volume for intensity 0, and UpdateMusicLayering moves them from
        // there. A missing stem is reported and skipped, so the others still play.
        rPackage->SetVolume(xLayerVolumes[i][0]);
        rPackage->FadeIn(15);
    }
}

void AdventureLevel::DeactivateMusicLayering()
{
    if (!xIsLayeringMusic) return;
    for (int i = 0; i < RunningTracks(); i++) {
        if (AudioPackage* rPackage = SlotPackage(i)) rPackage->FadeOutToStop(30);
    }
    xIsLayeringMusic = false;
    // Back to zero, so the next layered piece climbs from the bottom of its volume table.
    xCurrentIntensity = 0.0f;
}

void AdventureLevel::SetForceZeroVolumeForLayers(bool pFlag)
{
    if (xIsLayeringMusic) xForceZeroLayerVolume = pFlag;
}

void AdventureLevel::SetLowIntensityTicks(int pTicks)
{
    if (xIsLayeringMusic) xZeroOffIntensityTicks = pTicks;
}

float AdventureLevel::GetEnemyIntensityTarget(float pClosestEnemy)
{
    if (pClosestEnemy == 0.0f) return 100.0f;
    if (pClosestEnemy < 10.0f) return 90.0f;
    if (pClosestEnemy < 192.0f) return 60.0f;
    return 30.0f;
}

void AdventureLevel::UpdateMusicLayering()
{
    if (!xIsLayeringMusic) return;
    float tTarget = 0.0f;
    float tStep = 0.15f;
    // -1 means no mandate. A script's value outranks combat's, and combat's outranks the distance
    // to the nearest enemy.
    if (xScriptMandatedIntensity != -1.0f) {
        tTarget = xScriptMandatedIntensity;
        tStep = 0.5f;
        if (xScriptMandateIntensityNow) {
            // A step of 100 covers the range in one tick: from 10 to a target of 80, 80 is not
            // above 110, so the last branch below sets 80 directly. The flag is cleared, so it
            // works once.
            tStep = 100.0f;
            xScriptMandateIntensityNow = false;
        }
    } else if (xCombatMandatedIntensity != -1.0f) {
        tTarget = xCombatMandatedIntensity;
        tStep = 1.0f;
    } else {
        tTarget = GetEnemyIntensityTarget(xClosestEnemy);
    }
    if (xZeroOffIntensityTicks > 0) {
        xZeroOffIntensityTicks--;
        xCurrentIntensity = tTarget;
    }
    // The distance must be reported afresh before each update. With no report it stays at 10000,
    // which maps to a target of 30.
    xClosestEnemy = 10000.0f;
    // Moves by at most one step and lands exactly on the target once within reach. At 0.15 a tick,
    // going from 30 to 60 takes about 200 ticks.
    if (tTarget > xCurrentIntensity + tStep) xCurrentIntensity += tStep;
    else if (tTarget < xCurrentIntensity - tStep) xCurrentIntensity -= tStep;
    else xCurrentIntensity = tTarget;

    int tIndex = static_cast<int>(xCurrentIntensity);
    if (!(xCurrentIntensity >= 0.0f)) tIndex = 0;
    if (tIndex < 0) tIndex = 0;
    if (tIndex > cxIntensities - 1) tIndex = cxIntensities - 1;
    bool tAnyTrack = false;
    for (int i = 0; i < RunningTracks(); i++) {
        AudioPackage* rPackage = SlotPackage(i);
        if (!rPackage) continue;
        tAnyTrack = true;
        rPackage->SetVolume(xForceZeroLayerVolume ? 0.0f : xLayerVolumes[i][tIndex]);
    }
    // With no stem left to control, layering switches itself off, and later updates return at
    // once.
    if (!tAnyTrack) DeactivateMusicLayering();
}
