// Audio by name: registries, volumes, music switching with cross-fades, sounds,
// random groups, speech and the per-tick update.
#include "present/audio/AudioManager.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/base/Global.h"
#include "core/options/OptionsManager.h"
#include "platform/audio/AudioDevice.h"
#include "present/audio/AudioPackage.h"
#include "present/images/BirchBitmap.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Keeps music, sounds and random-group counts in three registries and plays them by name. A
// registered package belongs to its registry; rCurrentMusic and rLastPackage only point at such
// packages, while the speech package stands outside and is owned directly. Music requests meet in
// PlayMusicWith, which fades the current track out as it starts the next, and Update stops tracks
// that have become inaudible. The volumes and block switches are static, so they hold across
// instances and can be set before one exists.
bool AudioManager::xBlockAllAudio = false;
bool AudioManager::xBlockMusic = false;
bool AudioManager::xBlockSound = false;
float AudioManager::xMusicVolume = 0.5f;
float AudioManager::xSoundVolume = 0.650001f;
float AudioManager::xMasterVolume = 1.0f;

namespace {

// Fades of the music switch, in ticks.
constexpr int cxMusicFadeOutTicks = 60;
// Twice the fade-out and started in the same call, so the old track is gone when the new one is
// halfway through its rise.
constexpr int cxMusicFadeInTicks = 120;

} // namespace

// The registries are made before the early returns, so registering and looking up names work even
// without a device. A given mixer is made current for the manager's lifetime and no device is
// opened, whatever xBlockAllAudio says.
AudioManager::AudioManager(AudioMixer* pMixer)
{
    mMusicList = new BirchLinkedList(true);
    mSoundList = new BirchLinkedList(true);
    mRandomSoundList = new BirchLinkedList(true);
    if (pMixer) {
        mMixerScope = std::make_unique<AudioMixer::CurrentScope>(pMixer);
        return;
    }
    if (xBlockAllAudio) return;
    mDevice = std::make_unique<AudioDevice>();
    if (!mDevice->Open()) {
        DebugManager::ForcePrint("AudioManager:  Error booting sound system!\n");
        DebugManager::ForcePrint("AudioManager:  No audio device (%s); the engine runs silently.\n",
                                 mDevice->GetError().c_str());
        mDevice.reset();
        // The switch is static, so a manager built later without a mixer does not try the device
        // again.
        xBlockAllAudio = true;
        return;
    }
    DebugManager::Print("AudioManager:  Playing through the \"%s\" driver.\n", mDevice->GetDriverName());
}

AudioManager::~AudioManager()
{
    StopAllMusic();
    StopAllSound();
    // StopAllMusic returns early while xBlockMusic is set, so the pointer is cleared here too,
    // before its package is deleted.
    rCurrentMusic = nullptr;
    rLastPackage = nullptr;
    delete mMusicList;
    delete mSoundList;
    delete mRandomSoundList;
    delete mSpeechPackage;
    mSpeechPackage = nullptr;
    // The packages are gone before the device and its mixer close.
    mDevice.reset();
    // The constructor fills at most one of mDevice and mMixerScope, so at least one of these two
    // resets does nothing.
    mMixerScope.reset();
}

AudioManager* AudioManager::Fetch()
{
    return Global::Shared()->gAudioManager;
}

// ---- Registries ------------------------------------------------------------------------

void AudioManager::Register(BirchLinkedList* pRegistry, const char* pName, AudioPackage* pPackage)
{
    if (!pName || !pPackage) return;
    // When the registry refuses the entry, the package is deleted here. Callers must therefore not
    // use their own pointer after registering, but look the package up by name.
    if (!pRegistry->AddElementAsTail(pName, pPackage, AudioPackage::DeleteThis)) {
        delete pPackage;
        return;
    }
    // Set only for an accepted package, so it never takes the address of one just deleted.
    rLastPackage = pPackage;
    if (BirchBitmap::xInterruptCall && !BirchBitmap::xSuppressInterrupt) BirchBitmap::xInterruptCall();
}

void AudioManager::RegisterMusic(const char* pName, AudioPackage* pPackage)
{
    Register(mMusicList, pName, pPackage);
}

void AudioManager::RegisterSound(const char* pName, AudioPackage* pPackage)
{
    Register(mSoundList, pName, pPackage);
}

void AudioManager::RegisterRandomSound(const char* pName, int pCount)
{
    if (!pName) return;
    KEST_MEMORY_HERE();
    int* tCount = static_cast<int*>(kestmemoryalloc(sizeof(int)));
    if (!tCount) return;
    *tCount = pCount;
    // A refused count has no owner in the list, so it is freed here.
    if (!mRandomSoundList->AddElementAsTail(pName, tCount)) free(tCount);
    if (BirchBitmap::xInterruptCall && !BirchBitmap::xSuppressInterrupt) BirchBitmap::xInterruptCall();
}

bool AudioManager::MusicExists(const char* pName) const
{
    return pName && mMusicList->GetElementByName(pName) != nullptr;
}

bool AudioManager::SoundExists(const char* pName) const
{
    return pName && mSoundList->GetElementByName(pName) != nullptr;
}

AudioPackage* AudioManager::GetMusicPack(const char* pName) const
{
    return pName ? static_cast<AudioPackage*>(mMusicList->GetElementByName(pName)) : nullptr;
}

// A null name gives null, which lets PlaySound, StopSound and PauseSound pass their argument on
// unchecked.
AudioPackage* AudioManager::GetSoundPack(const char* pName) const
{
    return pName ? static_cast<AudioPackage*>(mSoundList->GetElementByName(pName)) : nullptr;
}

// ---- Volumes ---------------------------------------------------------------------------

void AudioManager::ApplyVolume(BirchLinkedList* pRegistry, float pVolume)
{
    for (void* rValue = pRegistry->PushIterator(); rValue; rValue = pRegistry->AutoIterate()) {
        static_cast<AudioPackage*>(rValue)->SetGlobalVolume(pVolume);
    }
}

void AudioManager::ChangeMusicVolume(float pDelta)
{
    xMusicVolume = AudioPackage::ClampVolume(xMusicVolume + pDelta);
    ApplyVolume(mMusicList, xMusicVolume);
}

void AudioManager::ChangeSoundVolume(float pDelta)
{
    xSoundVolume = AudioPackage::ClampVolume(xSoundVolume + pDelta);
    ApplyVolume(mSoundList, xSoundVolume);
}

void AudioManager::ChangeMusicVolumeTo(float pVolume)
{
    xMusicVolume = AudioPackage::ClampVolume(pVolume);
    ApplyVolume(mMusicList, xMusicVolume);
}

void AudioManager::ChangeSoundVolumeTo(float pVolume)
{
    xSoundVolume = AudioPackage::ClampVolume(pVolume);
    ApplyVolume(mSoundList, xSoundVolume);
}

void AudioManager::ApplySavedVolumes()
{
    OptionsManager* rOptions = OptionsManager::Fetch();
    if (!rOptions) return;
    // Turns a whole percentage into a volume, so 65 gives 0.65. An option that is not an integer
    // or lies outside 0 to 100 returns false, and the volume in force stays as it is.
    auto tSaved = [rOptions](const char* pName, float& rVolume) {
        if (rOptions->GetOptionType(pName) != cxOptionTypeInt) return false;
        const int tPercent = rOptions->GetOptionI(pName);
        if (tPercent < 0 || tPercent > 100) return false;
        rVolume = static_cast<float>(tPercent) / 100.0f;
        return true;
    };
    float tVolume = 0.0f;
    if (tSaved("MusicVolume", tVolume)) ChangeMusicVolumeTo(tVolume);
    if (tSaved("SoundVolume", tVolume)) ChangeSoundVolumeTo(tVolume);
}

// ---- Music -----------------------------------------------------------------------------

void AudioManager::PlayMusicWith(const char* pName, bool pFade)
{
    if (xBlockMusic) return;
    // A null name and the text "NULL" both ask for silence: the current track fades out and
    // nothing replaces it.
    if (!pName || !strcmp(pName, "NULL")) {
        if (rCurrentMusic) rCurrentMusic->FadeOutToStop(cxMusicFadeOutTicks);
        rCurrentMusic = nullptr;
        return;
    }
    AudioPackage* rFound = GetMusicPack(pName);
    // The current track is never restarted, whatever its volume.
    if (rFound && rFound == rCurrentMusic) return;
    // Also reached with an unknown name: the old track still fades out and rCurrentMusic becomes
    // null, so the result is silence.
    if (rCurrentMusic) rCurrentMusic->FadeOutToStop(cxMusicFadeOutTicks);
    if (rFound) {
        rFound->Play();
        if (pFade) {
            rFound->FadeIn(cxMusicFadeInTicks);
        } else {
            // Without a fade the track starts at 0.4 above the music volume, capped at 1.0: 0.5
            // gives 0.9, and 0.7 gives 1.0 instead of 1.1.
            const float tVolume = 0.4f + xMusicVolume;
            rFound->SetVolume(tVolume > 1.0f ? 1.0f : tVolume);
        }
        rFound->SetLoop(true);
    }
    rCurrentMusic = rFound;
}

void AudioManager::PlayMusic(const char* pName)
{
    PlayMusicWith(pName, true);
}

void AudioManager::PlayMusicNoFade(const char* pName)
{
    PlayMusicWith(pName, false);
}

void AudioManager::PlayMusicStartingAt(const char* pName, float pSeconds)
{
    if (xBlockMusic) return;
    PlayMusic(pName);
    // If the track was already current, PlayMusic left it running, and this seek still moves it.
    // After an unknown name there is no current track and nothing is sought.
    if (rCurrentMusic) rCurrentMusic->SeekTo(pSeconds);
}

void AudioManager::FadeMusic(int pTicks)
{
    if (xBlockMusic || !rCurrentMusic) return;
    // The sign picks what happens to rCurrentMusic. A positive count fades the track and keeps it
    // current; a negative one fades over the same length and forgets it, so -90 takes 90 ticks and
    // a later PlayMusic of that name starts it again.
    if (pTicks > 0) {
        rCurrentMusic->FadeOutToStop(pTicks);
    } else if (pTicks < 0) {
        // Negating INT_MIN overflows an int, so it is replaced by INT_MAX.
        rCurrentMusic->FadeOutToStop(pTicks == INT_MIN ? INT_MAX : -pTicks);
        rCurrentMusic = nullptr;
    } else {
        rCurrentMusic->FadeOut(0);
    }
}

void AudioManager::StopAllMusic()
{
    if (xBlockMusic) return;
    for (void* rValue = mMusicList->PushIterator(); rValue; rValue = mMusicList->AutoIterate()) {
        static_cast<AudioPackage*>(rValue)->Stop();
    }
    // With no current track, PlayMusic can start the same name again instead of returning early.
    rCurrentMusic = nullptr;
}

void AudioManager::SeekMusicTo(float pSeconds)
{
    if (rCurrentMusic) rCurrentMusic->SeekTo(pSeconds);
}

void AudioManager::AdvanceMusicToLoopPoint()
{
    if (xBlockMusic || !rCurrentMusic || !rCurrentMusic->IsLooping()) return;
    // Lands two seconds before the loop end so the jump can be heard soon: an end at 30.0 seeks to
    // 28.0, and an end at 1.5 seeks to 0.
    const float tTarget = rCurrentMusic->GetEndLoopTime() - 2.0f;
    rCurrentMusic->SeekTo(tTarget > 0.0f ? tTarget : 0.0f);
}

void AudioManager::MoveLoopEnd(float pDelta)
{
    if (xBlockMusic || !rCurrentMusic || !rCurrentMusic->IsLooping()) return;
    const float tStart = rCurrentMusic->GetStartLoopTime();
    const float tEnd = rCurrentMusic->GetEndLoopTime() + pDelta;
    // The start is passed back unchanged, so only the end moves: 30.0 with a delta of -0.01
    // becomes 29.99.
    rCurrentMusic->AddLoop(tStart, tEnd);
    DebugManager::ForcePrint("Loop positions set to %f %f\n", tStart, tEnd);
}

void AudioManager::ModifyLoopPointForward()
{
    MoveLoopEnd(0.01f);
}

void AudioManager::ModifyLoopPointBackward()
{
    MoveLoopEnd(-0.01f);
}

// ---- Sounds ----------------------------------------------------------------------------

void AudioManager::PlaySound(const char* pName)
{
    if (xBlockSound) return;
    AudioPackage* rPackage = GetSoundPack(pName);
    if (!rPackage) return;
    // Set before each play, so a change of xMasterVolume reaches a sound the next time it is
    // played.
    rPackage->SetGlobalVolume(xSoundVolume * xMasterVolume);
    rPackage->Play();
}

void AudioManager::StopSound(const char* pName)
{
    if (xBlockSound) return;
    if (AudioPackage* rPackage = GetSoundPack(pName)) rPackage->Stop();
}

void AudioManager::PauseSound(const char* pName)
{
    if (xBlockSound) return;
    if (AudioPackage* rPackage = GetSoundPack(pName)) rPackage->Pause();
}

void AudioManager::StopAllSound()
{
    if (xBlockSound) return;
    for (void* rValue = mSoundList->PushIterator(); rValue; rValue = mSoundList->AutoIterate()) {
        static_cast<AudioPackage*>(rValue)->Stop();
    }
}

void AudioManager::PlayRandomSound(const char* pName, int pCount)
{
    // A group with no variants has nothing to pick from (and rand() % 0 would trap).
    if (!pName || pCount < 1) return;
    char tBuffer[64];
    // Variants are numbered from 0 and must be registered as sounds: "Step" with a count of 3
    // picks Step0, Step1 or Step2.
    snprintf(tBuffer, sizeof(tBuffer), "%s%i", pName, rand() % pCount);
    PlaySound(tBuffer);
}

void AudioManager::PlayRandomSound(const char* pName)
{
    // The count comes from RegisterRandomSound; a name without one plays nothing.
    const int* rCount = pName ? static_cast<const int*>(mRandomSoundList->GetElementByName(pName)) : nullptr;
    if (rCount) PlayRandomSound(pName, *rCount);
}

// ---- Speech ----------------------------------------------------------------------------

void AudioManager::PlaySpeech(const char* pPath)
{
    // Only one speech exists at a time. The old one goes first, so a null path simply ends it.
    delete mSpeechPackage;
    mSpeechPackage = nullptr;
    if (!pPath) return;
    // Speech keeps local and global volume 1.0: neither global volume applies.
    mSpeechPackage = new AudioPackage();
    mSpeechPackage->LoadStream(pPath);
    mSpeechPackage->Play();
}

bool AudioManager::StopSpeech()
{
    if (!mSpeechPackage) return false;
    // Asked before the delete, since the answer is lost with the package. A speech that had
    // already ended gives false.
    const bool tWasPlaying = mSpeechPackage->IsPlaying();
    delete mSpeechPackage;
    mSpeechPackage = nullptr;
    return tWasPlaying;
}

// ---- Per tick --------------------------------------------------------------------------

void AudioManager::Update()
{
    for (void* rValue = mMusicList->PushIterator(); rValue; rValue = mMusicList->AutoIterate()) {
        AudioPackage* rPackage = static_cast<AudioPackage*>(rValue);
        // The test is strict, so a playing track at 0.005 is stopped while one clearly above 0.01
        // plays on. Only music is checked, and rCurrentMusic is left as it is.
        if (rPackage->IsPlaying() && rPackage->GetVolume() < 0.01f) rPackage->Stop();
    }
}

void AudioManager::LoopCallback(AudioHandle, AudioHandle pChannel, uint32_t, void* pUser)
{
    AudioMixer* rMixer = AudioMixer::Fetch();
    if (!rMixer || !pUser) return;
    // pUser points at the position to jump to and is read at each call, so that int64_t must stay
    // alive as long as the callback can run.
    rMixer->SetPosition(pChannel, *static_cast<const int64_t*>(pUser));
}
