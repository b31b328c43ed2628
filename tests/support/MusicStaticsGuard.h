// Puts the adventure field's music statics back after a test that plays a map whose
// constructor sets music: the piece, its routing script, the stems and their volumes,
// the intensity with its mandates, and whether layering runs.
#pragma once
#include "adventure/field/AdventureLevel.h"
#include "core/base/Common.h"
#include "support/ValueGuard.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace ktest {

// Copies the music statics when it is constructed and writes them back when it is destroyed, so it
// must be created before the code that changes them. Strings and arrays are handled by the
// constructor and destructor, single values by the guard members. The destructor's body runs
// first, then the members go in reverse order of declaration.
class MusicStaticsGuard
{
public:
    MusicStaticsGuard()
        : mHasMusic(AdventureLevel::xLevelMusic != nullptr), mMusic(Text(AdventureLevel::xLevelMusic)),
          mHasRouting(AdventureLevel::xLayerResolverPath != nullptr), mRouting(Text(AdventureLevel::xLayerResolverPath))
    {
        memcpy(mNames, AdventureLevel::xLayerNames, sizeof(mNames));
        memcpy(mVolumes, AdventureLevel::xLayerVolumes, sizeof(mVolumes));
    }
    ~MusicStaticsGuard()
    {
        // The flag tells a null path from an empty one, as both are held as an empty string; null
        // goes back as null.
        ResetString(AdventureLevel::xLevelMusic, mHasMusic ? mMusic.c_str() : nullptr);
        ResetString(AdventureLevel::xLayerResolverPath, mHasRouting ? mRouting.c_str() : nullptr);
        memcpy(AdventureLevel::xLayerNames, mNames, sizeof(mNames));
        memcpy(AdventureLevel::xLayerVolumes, mVolumes, sizeof(mVolumes));
    }
    MusicStaticsGuard(const MusicStaticsGuard&) = delete;
    MusicStaticsGuard& operator=(const MusicStaticsGuard&) = delete;

private:
    // Constructing a std::string from a null pointer is not allowed, so null becomes empty text
    // here.
    static std::string Text(const char* pText) { return pText ? pText : ""; }

    bool mHasMusic;
    std::string mMusic;
    bool mHasRouting;
    std::string mRouting;
    // These dimensions must match the level's own arrays, because the copies in both directions
    // take their byte count from these members.
    char mNames[AdventureLevel::cxLayerTracks][AdventureLevel::cxLayerNameLen] = {};
    float mVolumes[AdventureLevel::cxLayerTracks][AdventureLevel::cxIntensities] = {};
    ValueGuard<bool> mLayering{AdventureLevel::xIsLayeringMusic};
    ValueGuard<bool> mCombatMax{AdventureLevel::xIsCombatMaxIntensity};
    ValueGuard<int> mTracks{AdventureLevel::xCurrentlyRunningTracks};
    ValueGuard<float> mIntensity{AdventureLevel::xCurrentIntensity};
    ValueGuard<float> mMandated{AdventureLevel::xScriptMandatedIntensity};
    ValueGuard<bool> mMandateNow{AdventureLevel::xScriptMandateIntensityNow};
    ValueGuard<float> mCombatMandated{AdventureLevel::xCombatMandatedIntensity};
    ValueGuard<bool> mZeroVolume{AdventureLevel::xForceZeroLayerVolume};
    ValueGuard<int> mZeroTicks{AdventureLevel::xZeroOffIntensityTicks};
    ValueGuard<float> mClosest{AdventureLevel::xClosestEnemy};
};

} // namespace ktest
