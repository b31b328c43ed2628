// Stand-ins for the sample abilities' and combat items' grid icons, which the combat
// screen's art script provides in the game, for tests that run the sample ability or
// item scripts alone.
#pragma once
#include "present/images/BirchBitmap.h"
#include "core/data/DataLibrary.h"

#include <string>

namespace ktest {

inline void RegisterSampleAbilityIcons(DataLibrary* pLibrary)
{
    pLibrary->AddPath("Root/Images/AdventureUI/Abilities/");
    for (const char* rName : { "Attack", "Skills", "Riposte", "Lunge", "Remedies", "Poultice", "Rally", "Tonic", "Smoke" }) {
        const std::string tPath = std::string("Root/Images/AdventureUI/Abilities/") + rName;
        pLibrary->RegisterPointer(tPath.c_str(), new BirchBitmap(), BirchBitmap::DeleteThis);
    }
}

} // namespace ktest
