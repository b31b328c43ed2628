// Ambient track record.
#include "textadv/map/TextLevMusicPack.h"

// Starts an ambient track record silent, with no music attached.
void TextLevMusicPack::Initialize()
{
    rTrack = nullptr;
    mRestingVolume = 0.0f;
    mCurrentVolume = 0.0f;
    mTargetVolume = 0.0f;
}
