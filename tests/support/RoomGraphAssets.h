// The interface images and fonts a room-graph level looks for when it is built, so
// that its console takes lines: images without textures and fonts that were never
// built (every text 1 pixel wide).
#pragma once
#include "core/data/DataLibrary.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"

#include <string>

namespace ktest {

inline void AddRoomGraphImages(DataLibrary* pLibrary)
{
    const char* const cxPaths[] = {
        "Root/Images/GUI/Navigation/NavBase",     "Root/Images/GUI/Navigation/North",
        "Root/Images/GUI/Navigation/East",        "Root/Images/GUI/Navigation/South",
        "Root/Images/GUI/Navigation/West",        "Root/Images/GUI/Navigation/Up",
        "Root/Images/GUI/Navigation/Down",        "Root/Images/GUI/Navigation/Skip",
        "Root/Images/GUI/EntitiesUI/ScrollBtnDn", "Root/Images/GUI/Background/MenuBG",
        "Root/Images/GUI/General/HideConsole",    "Root/Images/GUI/General/ShowConsole",
    };
    for (const char* rPath : cxPaths) {
        pLibrary->AddPath(rPath);
        pLibrary->RegisterPointer(rPath, new BirchBitmap(), BirchBitmap::DeleteThis);
    }
}

inline void AddRoomGraphAssets(DataLibrary* pLibrary)
{
    AddRoomGraphImages(pLibrary);
    pLibrary->RegisterFont("Room Plain", new BirchFont(), "None");
    pLibrary->RegisterFontAlias("Room Plain", "Classic Level Main");
    pLibrary->RegisterFontAlias("Room Plain", "Classic Level Small");
}

} // namespace ktest
