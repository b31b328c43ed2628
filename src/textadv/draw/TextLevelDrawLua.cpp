// Drawing keys of TL_SetProperty: the automap tileset and its fade and alarm
// positions, the map overlays and the player map. Each acts on the active text level.
#include "textadv/draw/TextLevelDrawLua.h"

#include "core/base/DebugManager.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"
#include "textadv/level/TextLevel.h"

#include <cfloat>
#include <cmath>

namespace
{
// The cast is unchecked: the handlers below rely on the table being run with a TextLevel as its
// subject.
TextLevel* Level(void* pSubject)
{
    return static_cast<TextLevel*>(pSubject);
}

// Script numbers from the first index on as finite floats; false, with a message, when one is not.
bool Numbers(lua_State* L, const char* pKey, int pFirst, int pCount, float* rValues)
{
    for (int i = 0; i < pCount; i++) {
        // Lua reads a value it can't convert as 0, which passes; what gets refused is NaN,
        // infinity or a number too large for a float, such as 1e39.
        const double tValue = lua_tonumber(L, pFirst + i);
        // The range is tested on the double, before the cast, because converting a value outside
        // the float range is undefined.
        if (!std::isfinite(tValue) || std::fabs(tValue) > static_cast<double>(FLT_MAX)) {
            DebugManager::ForcePrint("TL_SetProperty: %s refused argument %i: not a finite number.\n", pKey, pFirst + i);
            return false;
        }
        // Values before a refused one are already written, so callers use the array only when the
        // result is true.
        rValues[i] = static_cast<float>(tValue);
    }
    return true;
}

// Argument 1 is the key itself, so the path is argument 2. The tile sizes are read as integers and
// then widened to float.
int SetTileset(lua_State* L, void* p)
{
    Level(p)->SetAutomapTileset(LuaArgString(L, 2), static_cast<float>(LuaArgInt(L, 3)),
                                static_cast<float>(LuaArgInt(L, 4)));
    return 0;
}

int SetFadePositions(lua_State* L, void* p)
{
    // Six pairs, one for each fade tile, taken from arguments 2 to 13.
    float tPairs[12] = {};
    if (Numbers(L, "Automap Fade Positions", 2, 12, tPairs)) Level(p)->SetTilesetFadePositions(tPairs);
    return 0;
}

int SetAlarmPositions(lua_State* L, void* p)
{
    float tPairs[4] = {};
    if (Numbers(L, "Automap Alarm Positions", 2, 4, tPairs)) Level(p)->SetTilesetAlarmPositions(tPairs);
    return 0;
}

int RegisterOverlay(lua_State* L, void* p)
{
    float tValues[6] = {};
    // The six numbers are arguments 5 to 10: offset, speed and wrap size, x before y in each. They
    // are checked first, so a refused call registers nothing.
    if (!Numbers(L, "Register Overlay", 5, 6, tValues)) return 0;
    Level(p)->RegisterOverlay(LuaArgString(L, 2), LuaArgString(L, 3), LuaArgInt(L, 4), tValues[0], tValues[1], tValues[2],
                              tValues[3], tValues[4], tValues[5]);
    return 0;
}
} // namespace

const LuaPropertyTable& TextLevelDrawSetTable()
{
    // Built on the first call and shared by later ones. The number beside a key counts the key
    // too: the fade positions take 1 + 12 = 13 arguments.
    static const LuaPropertyTable cxTable("TL_SetProperty", {
        { "Automap Tilset", 4, SetTileset },
        { "Automap Fade Positions", 13, SetFadePositions },
        { "Automap Alarm Positions", 5, SetAlarmPositions },
        { "Activate Overlays", 1, [](lua_State*, void* p) { Level(p)->ActivateOverlayMode(); return 0; } },
        { "Deactivate Overlays", 1, [](lua_State*, void* p) { Level(p)->DeactivateOverlayMode(); return 0; } },
        { "Clear Overlays", 1, [](lua_State*, void* p) { Level(p)->ClearOverlays(); return 0; } },
        { "Register Overlay", 10, RegisterOverlay },
        { "Modify Overlay", 3, [](lua_State* L, void* p) { Level(p)->ModifyOverlay(LuaArgString(L, 2), LuaArgString(L, 3)); return 0; } },
        { "Register Map Layer", 4,
          [](lua_State* L, void* p) { Level(p)->RegisterPlayerMapLayer(LuaArgString(L, 2), LuaArgInt(L, 3), LuaArgString(L, 4)); return 0; } },
        { "Set Layer Visible", 3,
          [](lua_State* L, void* p) { Level(p)->SetPlayerMapLayerVisible(LuaArgString(L, 2), LuaArgBool(L, 3)); return 0; } },
        { "Show Player Map", 1, [](lua_State*, void* p) { Level(p)->ActivatePlayerMap(); return 0; } },
    });
    return cxTable;
}
