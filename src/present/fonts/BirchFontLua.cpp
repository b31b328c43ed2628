// Script functions of fonts: width scripts set bitmap characters, kerning scripts
// set the pair advances of the font that is the active object.
#include "present/fonts/BirchFont.h"

#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"

namespace {

BirchFont* ActiveFont()
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary || !rLibrary->IsActiveValid(cxTypeBirchFont)) return nullptr;
    return static_cast<BirchFont*>(rLibrary->GetActiveObject());
}

int Hook_BirchFont_SetBitmapCharacter(lua_State* L)
{
    if (lua_gettop(L) < 6) return LuaArgError("BirchFont_SetBitmapCharacter");
    BirchFont* rFont = ActiveFont();
    if (!rFont) return LuaTypeError("BirchFont_SetBitmapCharacter");
    rFont->SetBitmapCharacterSizes(LuaArgInt(L, 1), LuaArgInt(L, 2), LuaArgInt(L, 3), LuaArgInt(L, 4),
                                   LuaArgInt(L, 5), LuaArgInt(L, 6));
    return 0;
}

// (factor) sets the scaler; (first, second, value) sets pairs, -1 meaning every character.
int Hook_BirchFont_SetKerning(lua_State* L)
{
    const int tArgs = lua_gettop(L);
    if (tArgs < 1) return LuaArgError("BirchFont_SetKerning");
    BirchFont* rFont = ActiveFont();
    if (!rFont) return LuaTypeError("BirchFont_SetKerning");
    if (tArgs == 1) {
        rFont->SetKerningScaler(LuaArgFloat(L, 1));
    } else if (tArgs == 3) {
        rFont->SetKerning(LuaArgInt(L, 1), LuaArgInt(L, 2), LuaArgFloat(L, 3));
    }
    return 0;
}

const LuaFunctionEntry cxBirchFontFunctions[] = {
    { "BirchFont_SetBitmapCharacter", Hook_BirchFont_SetBitmapCharacter },
    { "BirchFont_SetKerning", Hook_BirchFont_SetKerning },
    { nullptr, nullptr },
};

} // namespace

void BirchFont::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxBirchFontFunctions);
}
