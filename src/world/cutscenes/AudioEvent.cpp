// The audio event: a delay of n plays in the nth update, 0 or less in the first.
#include "world/cutscenes/AudioEvent.h"

#include "core/base/Common.h"
#include "present/audio/AudioManager.h"

#include <cstdlib>

AudioEvent::~AudioEvent()
{
    free(mAudioName);
}

bool AudioEvent::IsOfType(int pCode)
{
    return pCode == cxTypeCode || pCode == RootEvent::cxTypeCode;
}

bool AudioEvent::IsComplete()
{
    return mDelay <= 0;
}

void AudioEvent::Update()
{
    // As with the timer: a delay at or below 0 is not lowered further, so the lowest
    // int cannot wrap round.
    if (mDelay > 0) mDelay--;
    if (mDelay > 0) return;
    AudioManager* rAudio = AudioManager::Fetch();
    if (!rAudio || !mAudioName) return;
    if (mIsMusic) rAudio->PlayMusic(mAudioName);
    else rAudio->PlaySound(mAudioName);
}

void AudioEvent::SetSound(const char* pName)
{
    mIsMusic = false;
    ResetString(mAudioName, pName);
}

void AudioEvent::SetMusic(const char* pName)
{
    mIsMusic = true;
    ResetString(mAudioName, pName);
}
