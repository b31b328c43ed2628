// Script functions of the bitmap layer: texture parameters and the atlas mode.
#include "present/images/BirchBitmap.h"

#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"

namespace {

// Unknown names and wrong counts are ignored without a message.
int IgnoreMiss(lua_State*, const char*, const char*, int)
{
    // A miss hands no values back to the script, so a misspelt property name looks to the caller
    // just like a successful call.
    return 0;
}

// Each table entry carries a plain function, so the slot is baked in as a template argument. The
// slot numbers must agree with the order in which ApplyTextureFlags reads the array: 0 and 1 are
// the filters, 4 and 5 the wraps. The table below offers no entry for slots 2 and 3.
template <int Slot>
int SetCurrentFlag(lua_State* L, void*)
{
    // The number is stored unchecked and nothing is sent to GL here. It takes effect when a later
    // upload applies the flags or SetPrecacheFlags copies them into a record.
    BirchBitmap::xStaticFlags[Slot] = LuaArgInt(L, 2);
    return 0;
}

// Changes only the fallback set. The current flags keep their values until
// RestoreDefaultTextureFlags copies the defaults over them.
template <int Slot>
int SetDefaultFlag(lua_State* L, void*)
{
    BirchBitmap::xDefaultFlags[Slot] = LuaArgInt(L, 2);
    return 0;
}

int SetSpritePadding(lua_State* L, void*)
{
    // GetDataFrom and the run-line decoder read this switch at the moment they prepare an image,
    // so images that are already prepared keep the size they have.
    BirchBitmap::xPadSpriteForEdging = LuaArgBool(L, 2);
    return 0;
}

int RestoreDefaults(lua_State*, void*)
{
    BirchBitmap::RestoreDefaultTextureFlags();
    return 0;
}

const LuaPropertyTable& TexturePropertyTable()
{
    // The table is built on the first call and then shared by later calls.
    static const LuaPropertyTable xTable = [] {
        // The counts include the property name itself, which is argument 1. That is why the
        // setters take 2 and read their value at index 2, while "Restore Defaults" takes 1.
        LuaPropertyTable tTable("ALB_SetTextureProperty", {
            { "Special Sprite Padding", 2, SetSpritePadding },
            { "MinFilter", 2, SetCurrentFlag<0> },
            { "MagFilter", 2, SetCurrentFlag<1> },
            { "Wrap S", 2, SetCurrentFlag<4> },
            { "Wrap T", 2, SetCurrentFlag<5> },
            { "Default MinFilter", 2, SetDefaultFlag<0> },
            { "Default MagFilter", 2, SetDefaultFlag<1> },
            { "Default Wrap S", 2, SetDefaultFlag<4> },
            { "Default Wrap T", 2, SetDefaultFlag<5> },
            { "Restore Defaults", 1, RestoreDefaults },
        });
        tTable.SetCaseSensitive(true).SetMissHandler(IgnoreMiss);
        return tTable;
    }();
    return xTable;
}

int Hook_ALB_SetTextureProperty(lua_State* L)
{
    return TexturePropertyTable().Dispatch(L, nullptr);
}

int Hook_Bitmap_ActivateAtlasing(lua_State*)
{
    // Only the mode flag is raised here; no atlas is created by this call.
    BirchBitmap::xIsAtlasModeActive = true;
    return 0;
}

int Hook_Bitmap_DeactivateAtlasing(lua_State*)
{
    // The open atlas is finished while the mode flag is still set, and the pointer is dropped
    // afterwards so that a second call skips this step. The atlas object is not deleted here.
    if (BirchBitmap::xrActiveAtlas) {
        BirchBitmap::xrActiveAtlas->FinishAtlas();
        BirchBitmap::xrActiveAtlas = nullptr;
    }
    BirchBitmap::xIsAtlasModeActive = false;
    return 0;
}

// The pair of nulls marks the end of the list and has to stay last.
const LuaFunctionEntry cxBitmapFunctions[] = {
    { "ALB_SetTextureProperty", Hook_ALB_SetTextureProperty },
    { "Bitmap_ActivateAtlasing", Hook_Bitmap_ActivateAtlasing },
    { "Bitmap_DeactivateAtlasing", Hook_Bitmap_DeactivateAtlasing },
    { nullptr, nullptr },
};

} // namespace

void BirchBitmap::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxBitmapFunctions);
}
