// TL_SetProperty and TL_GetProperty keys of the deck editor and the options screen.
#include "textadv/level/TextLevelScreensLua.h"

#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"
#include "textadv/level/TextLevel.h"

namespace {

// The cast is unchecked, so pSubject must have been a TextLevel pointer when it became void*. A
// pointer to one of its base classes passed that way is not guaranteed to come back as the right
// address.
TextLevel* Level(void* pSubject)
{
    return static_cast<TextLevel*>(pSubject);
}

} // namespace

// The table is built on the first call and kept until the program ends, so callers may hold on to
// the reference. The number beside each key equals the highest argument slot its handler reads,
// with slot 1 left for the key itself; a handler that reads one more argument needs a higher
// number. Each handler returns 0 because it pushes no result for Lua.
const LuaPropertyTable& TextLevelScreensSetTable()
{
    static const LuaPropertyTable cxTable("TL_SetProperty", {
        { "Open Options", 1, [](lua_State*, void* p) { Level(p)->ActivateOptionsMenu(); return 0; } },
        { "Confirm Quit", 1, [](lua_State*, void* p) { Level(p)->ActivateQuitConfirmation(); return 0; } },
        { "Confirm Restart", 1, [](lua_State*, void* p) { Level(p)->ActivateTitleConfirmation(); return 0; } },
        { "Construct Deck Editor", 1, [](lua_State*, void* p) { Level(p)->ConstructDeckEditor(); return 0; } },
        { "Activate Deck Editor", 1, [](lua_State*, void* p) { Level(p)->ActivateDeckEditor(); return 0; } },
        { "Set Deck Editor Post Exec", 2,
          [](lua_State* L, void* p) { Level(p)->SetDeckEditorPostExec(LuaArgString(L, 2)); return 0; } },
        { "Set Deck Editor Help Exec", 2,
          [](lua_State* L, void* p) { Level(p)->SetDeckEditorHelpExec(LuaArgString(L, 2)); return 0; } },
        { "Set Hand Counts", 5,
          [](lua_State* L, void* p) {
              // Slots 2 to 5 are hand, count, minimum and maximum, which together with the key in
              // slot 1 make the 5 above.
              Level(p)->SetDeckEditorHandCount(LuaArgInt(L, 2), LuaArgInt(L, 3), LuaArgInt(L, 4), LuaArgInt(L, 5));
              return 0;
          } },
        { "Set Deck Size Range", 3,
          [](lua_State* L, void* p) { Level(p)->SetDeckEditorSizeCounts(LuaArgInt(L, 2), LuaArgInt(L, 3)); return 0; } },
        { "Set Bonus", 3,
          [](lua_State* L, void* p) { Level(p)->SetDeckEditorBonus(LuaArgInt(L, 2), LuaArgInt(L, 3)); return 0; } },
        { "Set Sentence Bonus", 2,
          [](lua_State* L, void* p) { Level(p)->SetDeckEditorSentenceBonus(LuaArgString(L, 2)); return 0; } },
        { "Set Help Header", 2,
          [](lua_State* L, void* p) { Level(p)->SetDeckEditorHelpHeader(LuaArgString(L, 2)); return 0; } },
        { "Set Help Line", 3,
          [](lua_State* L, void* p) { Level(p)->SetDeckEditorHelpLine(LuaArgInt(L, 2), LuaArgString(L, 3)); return 0; } },
    });
    return cxTable;
}

// Unlike the setters, the handler here pushes one integer and returns 1, the number of results Lua
// hands to the script; the two must change together.
const LuaPropertyTable& TextLevelScreensGetTable()
{
    static const LuaPropertyTable cxTable("TL_GetProperty", {
        { "Deck Card Count", 2,
          [](lua_State* L, void* p) { lua_pushinteger(L, Level(p)->GetDeckEditorCardCount(LuaArgInt(L, 2))); return 1; } },
    });
    return cxTable;
}
