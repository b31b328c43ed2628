// One ambient track of the text level: the music it plays and the volumes it glides between.
#pragma once

class AudioPackage;

struct TextLevMusicPack
{
    AudioPackage* rTrack; // owned by the audio manager
    float mRestingVolume; // the target saved while a word combat ducks the music
    float mCurrentVolume;
    float mTargetVolume;

    void Initialize();
};
