// Script functions of the data library: the store (DL_), script variables (VM_)
// and the font registry (Font_).
#include "core/data/DataLibrary.h"

#include "core/lumps/BirchLumpManager.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"
#include "core/base/SysVar.h"
#include "novel/level/VeilwoodLevel.h"
#include "present/images/BirchBitmap.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchPalette.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace {
using SuppressReports = DataLibrary::QuietScope;

// Texts from scripts are printed literally; a missing one prints as nil.
const char* Printable(const char* pText)
{
    return pText ? pText : "nil";
}

// --- DL_ ------------------------------------------------------------------------

int Hook_DL_AddPath(lua_State* L)
{
    // The value a hook returns is the number of results Lua takes from the stack. On a wrong
    // argument count the value of LuaArgError is handed back in that same role.
    if (lua_gettop(L) != 1) return LuaArgError("DL_AddPath");
    if (DataLibrary* tLibrary = DataLibrary::Fetch()) tLibrary->AddPath(LuaArgString(L, 1));
    return 0;
}

// The script gets no result here, whether or not the path names an entry; DL_ActiveIsValid is the
// way to ask afterwards.
int Hook_DL_SetActiveObject(lua_State* L)
{
    if (lua_gettop(L) != 1) return LuaArgError("DL_SetActiveObject");
    if (DataLibrary* tLibrary = DataLibrary::Fetch()) tLibrary->SetActiveObject(LuaArgString(L, 1));
    return 0;
}

// Leaves one boolean on the stack in every case, even after a wrong argument count or without a
// library, so a script can test the result directly. Unlike VM_Exists there is no quiet scope
// around the lookup.
int Hook_DL_Exists(lua_State* L)
{
    if (lua_gettop(L) != 1) {
        LuaArgError("DL_Exists");
        lua_pushboolean(L, false);
        return 1;
    }
    DataLibrary* tLibrary = DataLibrary::Fetch();
    lua_pushboolean(L, tLibrary && tLibrary->DoesEntryExist(LuaArgString(L, 1)));
    return 1;
}

int Hook_DL_Purge(lua_State* L)
{
    if (lua_gettop(L) != 2) return LuaArgError("DL_Purge");
    DataLibrary* tLibrary = DataLibrary::Fetch();
    if (!tLibrary) return 0;
    // The scope object switches the library's reports off for the rest of this function. It takes
    // the library pointer, so the null check has to come first.
    SuppressReports tQuiet(tLibrary);
    tLibrary->Purge(LuaArgString(L, 1), LuaArgBool(L, 2));
    return 0;
}

// Each push needs its own pop, or the previous active entity does not come back. Font_Register
// uses the same pair around its kerning script, but passes the font to push.
int Hook_DL_PushActiveEntity(lua_State*)
{
    if (DataLibrary* tLibrary = DataLibrary::Fetch()) tLibrary->PushActiveEntity();
    return 0;
}

// Two script names lead here, DL_PopActiveEntity and DL_PopActiveObject, so a change affects both.
int Hook_DL_PopActiveEntity(lua_State*)
{
    if (DataLibrary* tLibrary = DataLibrary::Fetch()) tLibrary->PopActiveEntity();
    return 0;
}

int Hook_DL_ActiveIsValid(lua_State* L)
{
    DataLibrary* tLibrary = DataLibrary::Fetch();
    lua_pushboolean(L, tLibrary && tLibrary->IsActiveValid());
    return 1;
}

int Hook_DL_GetActiveObjectType(lua_State* L)
{
    DataLibrary* tLibrary = DataLibrary::Fetch();
    // Without a library the type is 0, so the script still receives an integer.
    lua_pushinteger(L, tLibrary ? tLibrary->GetActiveObjectType() : 0);
    return 1;
}

int Hook_DL_ClearActiveEntity(lua_State*)
{
    if (DataLibrary* tLibrary = DataLibrary::Fetch()) tLibrary->ClearActiveEntity();
    return 0;
}

int Hook_DL_ExtractDummyBitmap(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("DL_ExtractDummyBitmap");
    DataLibrary* tLibrary = DataLibrary::Fetch();
    const char* tPath = LuaArgString(L, 1);
    if (!tLibrary || !tPath) return 0;
    bool tTaken = false;
    {
        // A free path is the normal case here, so the lookup is kept quiet. The scope closes
        // before the dummy is fetched, which leaves reports on for that second lookup.
        SuppressReports tQuiet(tLibrary);
        tTaken = tLibrary->DoesEntryExist(tPath);
    }
    // A path that already holds something keeps it, so calling this twice, or after the real image
    // was loaded, changes nothing.
    if (tTaken) return 0;
    // The dummy image is shared, never owned by the paths that borrow it.
    void* tDummy = tLibrary->GetEntry(cxDummyPixelPath);
    if (tDummy) tLibrary->RegisterPointer(tPath, tDummy, DontDeleteThis);
    return 0;
}

// Registers an object made for a path. RegisterPointer already disposes of an
// object whose name was taken; one refused for any other reason (no heading) is
// still ours, and is freed here.
void RegisterOrDispose(DataLibrary* pLibrary, const char* pPath, void* pObject, DeletionFunctionPtr pDeleter)
{
    if (pLibrary->RegisterPointer(pPath, pObject, pDeleter)) return;
    // After a refusal the path itself tells who owns the object. If an entry is there, the name
    // was taken and the object is already gone, so deleting it again would free it twice. If there
    // is none, the deleter runs here. Either way the caller must not touch pObject after this
    // call.
    bool tTaken = false;
    {
        SuppressReports tQuiet(pLibrary);
        tTaken = pLibrary->DoesEntryExist(pPath);
    }
    if (!tTaken) pDeleter(pObject);
}

// The bitmap is built before the path is checked, so loading to a taken path reads the file and
// then throws the new object away. The entry already stored stays.
int Hook_DL_LoadBitmap(lua_State* L)
{
    if (lua_gettop(L) != 2) return LuaArgError("DL_LoadBitmap");
    DataLibrary* tLibrary = DataLibrary::Fetch();
    const char* tFile = LuaArgString(L, 1);
    const char* tPath = LuaArgString(L, 2);
    if (!tLibrary || !tFile || !tPath) return 0;
    RegisterOrDispose(tLibrary, tPath, new BirchBitmap(tFile), BirchBitmap::DeleteThis);
    return 0;
}

// Fills a path with an image from the lumps. An empty path and one that borrows the dummy are both
// filled; a path that holds a real object is left alone. No result goes back to the script, a
// missing lump is only printed.
int Hook_DL_ExtractBitmap(lua_State* L)
{
    const int tArgs = lua_gettop(L);
    if (tArgs < 2) return LuaArgError("DL_ExtractBitmap");
    DataLibrary* tLibrary = DataLibrary::Fetch();
    const char* tLumpName = LuaArgString(L, 1);
    const char* tPath = LuaArgString(L, 2);
    if (!tLibrary || !tPath) return 0;

    void* tExisting = nullptr;
    void* tDummy = nullptr;
    {
        SuppressReports tQuiet(tLibrary);
        // The stored pointers are compared, not the names: a path counts as a placeholder when its
        // object is the very same one that the dummy path holds. Both lookups may miss, hence the
        // quiet scope.
        tExisting = tLibrary->GetEntry(tPath);
        tDummy = tLibrary->GetEntry(cxDummyPixelPath);
    }
    // Leaving before the lump manager is asked means that a repeated call for a loaded path builds
    // no second bitmap.
    if (tExisting && tExisting != tDummy) return 0;

    BirchLumpManager* tLumps = BirchLumpManager::Fetch();
    BirchBitmap* tBitmap = nullptr;
    if (tLumps && tLumpName) {
        // Any third argument asks for the padded tile form; its value is not read.
        tBitmap = tArgs >= 3 ? tLumps->GetPaddedTileImage(tLumpName) : tLumps->GetImage(tLumpName);
    }
    // This test comes before the dummy is taken out, so after a failed extraction the path still
    // shows its placeholder.
    if (!tBitmap) {
        DebugManager::ForcePrint("DL_ExtractBitmap:  Failed, no Bitmap named %s found.\n", Printable(tLumpName));
        return 0;
    }
    // The dummy makes way without being deleted: other paths still borrow it,
    // also when this is the dummy's own path, whose entry owns it.
    if (tExisting) tLibrary->LiberatePointer(tPath);
    // The path was empty or has just been emptied, so a refusal cannot come from a taken name. The
    // bitmap is therefore still ours and can be deleted directly, without the check
    // RegisterOrDispose makes.
    if (!tLibrary->RegisterPointer(tPath, tBitmap, BirchBitmap::DeleteThis)) BirchBitmap::DeleteThis(tBitmap);
    return 0;
}

int Hook_DL_ReportBitmap(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("DL_ReportBitmap");
    DataLibrary* tLibrary = DataLibrary::Fetch();
    const char* tPath = LuaArgString(L, 1);
    if (!tLibrary || !tPath) return 0;
    const BirchLinkedListEntry* tEntry = nullptr;
    {
        SuppressReports tQuiet(tLibrary);
        tEntry = tLibrary->GetWholeEntry(tPath);
    }
    if (!tEntry) {
        DebugManager::ForcePrint("Bitmap %s does not exist.\n", tPath);
        return 0;
    }
    // Entries store plain void pointers, so the kind must be confirmed before the cast below;
    // reading a width from another type would be undefined behaviour.
    if (!tLibrary->IsBitmapEntry(tEntry)) {
        DebugManager::ForcePrint("DL_ReportBitmap: Error, %s holds an object that is not a bitmap.\n", tPath);
        return 0;
    }
    const BirchBitmap* tBitmap = static_cast<const BirchBitmap*>(tEntry->rData);
    DebugManager::ForcePrint("Bitmap %s exists, %i x %i\n", tPath, tBitmap->GetWidth(), tBitmap->GetHeight());
    return 0;
}

// There is no early check for a taken path as in DL_ExtractBitmap: the palette is fetched first
// and RegisterOrDispose then settles who frees it. A missing lump name and a failed lookup end in
// the same message.
int Hook_DL_ExtractPalette(lua_State* L)
{
    if (lua_gettop(L) != 2) return LuaArgError("DL_ExtractPalette");
    DataLibrary* tLibrary = DataLibrary::Fetch();
    const char* tLumpName = LuaArgString(L, 1);
    const char* tPath = LuaArgString(L, 2);
    if (!tLibrary || !tPath) return 0;
    BirchLumpManager* tLumps = BirchLumpManager::Fetch();
    BirchPalette* tPalette = (tLumps && tLumpName) ? tLumps->GetPalette(tLumpName) : nullptr;
    if (!tPalette) {
        DebugManager::ForcePrint("DL_ExtractPalette:  Failed, no Palette named %s found.\n", Printable(tLumpName));
        return 0;
    }
    RegisterOrDispose(tLibrary, tPath, tPalette, BirchPalette::DeleteThis);
    return 0;
}

// --- VM_ ------------------------------------------------------------------------

int Hook_VM_Exists(lua_State* L)
{
    if (lua_gettop(L) != 1) return LuaArgError("VM_Exists", L);
    DataLibrary* tLibrary = DataLibrary::Fetch();
    if (!tLibrary) {
        lua_pushboolean(L, false);
        return 1;
    }
    SuppressReports tQuiet(tLibrary);
    lua_pushboolean(L, tLibrary->DoesEntryExist(LuaArgString(L, 1)));
    return 1;
}

// Sets one half of a variable, its string or its number, and creates the variable if the path is
// free. The argument count is checked before the replay test, so a malformed call is reported even
// while a save is being replayed.
int Hook_VM_SetVar(lua_State* L)
{
    const int tArgs = lua_gettop(L);
    if (tArgs == 0) return LuaArgError("VM_SetVar");
    if (tArgs != 3) {
        DebugManager::ForcePrint("VM_SetVar. Incorrect argument count. Variable: %s.\n", Printable(LuaArgString(L, 1)));
        return 0;
    }
    // A save being replayed to its checkpoint must not overwrite what it loaded.
    if (VeilwoodLevel::xIsRunningToCheckpoint) return 0;
    if (lua_isnil(L, 3)) {
        DebugManager::ForcePrint("VM_SetVar: Error, argument 3 was nil.\n");
        return 0;
    }
    DataLibrary* tLibrary = DataLibrary::Fetch();
    const char* tPath = LuaArgString(L, 1);
    if (!tLibrary || !tPath) return 0;

    SuppressReports tQuiet(tLibrary);
    SysVar* tVar = tLibrary->GetSysVar(tPath);
    bool tIsNew = false;
    if (!tVar) {
        // GetSysVar gives null both for a free path and for one that holds something else. This
        // second lookup tells them apart, so that an image, for instance, is not replaced by a
        // variable.
        if (tLibrary->DoesEntryExist(tPath)) {
            DebugManager::ForcePrint("VM_SetVar: Error, %s holds an object that is not a variable.\n", tPath);
            return 0;
        }
        tVar = SysVar::Create();
        if (!tVar) return 0;
        tIsNew = true;
    }

    // "S" writes only the string and "N" only the number; the other half keeps its value. Any
    // other kind writes neither, yet a new variable is still registered with what Create() gave
    // it.
    const char* tKind = LuaArgString(L, 2);
    if (tKind && !strcmp(tKind, "S")) {
        // Numbers give their script text form; values with no text leave the string.
        if (const char* tText = LuaArgString(L, 3)) ResetString(tVar->mAlpha, tText);
    } else if (tKind && !strcmp(tKind, "N")) {
        tVar->mNumeric = static_cast<float>(lua_tonumber(L, 3));
    }

    if (tIsNew) {
        // The path has to exist first, because RegisterPointer refuses an object that has no
        // heading to go under. The name was found free above, so after a refusal the variable is
        // still ours to delete. DeleteSysVar must be the registered deleter: WriteToBuffer
        // recognises variables by it.
        tLibrary->AddPath(tPath);
        if (!tLibrary->RegisterPointer(tPath, tVar, DataLibrary::DeleteSysVar)) SysVar::DeleteThis(tVar);
    }
    return 0;
}

// With two arguments the script always gets one value. A missing variable gives the number 0, even
// when "S" was asked for; a variable without a string gives the text NULL. With a wrong count
// nothing is returned.
int Hook_VM_GetVar(lua_State* L)
{
    const int tArgs = lua_gettop(L);
    if (tArgs == 0) return LuaArgError("VM_GetVar");
    if (tArgs != 2) {
        DebugManager::ForcePrint("VM_GetVar. Incorrect argument count. Variable: %s.\n", Printable(LuaArgString(L, 1)));
        return 0;
    }
    DataLibrary* tLibrary = DataLibrary::Fetch();
    const SysVar* tVar = nullptr;
    if (tLibrary) {
        SuppressReports tQuiet(tLibrary);
        tVar = tLibrary->GetSysVar(LuaArgString(L, 1));
    }
    if (!tVar) {
        lua_pushnumber(L, 0);
        return 1;
    }
    const char* tKind = LuaArgString(L, 2);
    if (tKind && !strcmp(tKind, "S")) {
        lua_pushstring(L, tVar->mAlpha ? tVar->mAlpha : "NULL");
    } else if (tKind && !strcmp(tKind, "N")) {
        lua_pushnumber(L, tVar->mNumeric);
    } else {
        DebugManager::ForcePrint("VM_GetVar:  Failed, can't resolve %s\n", Printable(tKind));
        lua_pushnumber(L, 0);
    }
    return 1;
}

int Hook_VM_RemVar(lua_State* L)
{
    if (lua_gettop(L) != 1) return LuaArgError("VM_RemVar");
    DataLibrary* tLibrary = DataLibrary::Fetch();
    const char* tPath = LuaArgString(L, 1);
    // Unlike the other VM_ functions a miss here is reported: the lookup is not quiet.
    if (tLibrary && tLibrary->DoesEntryExist(tPath)) tLibrary->RemovePointer(tPath);
    return 0;
}

// Works on an existing variable only: a path without one is not created, so VM_SetVar has to come
// first.
int Hook_VM_SetSaveFlag(lua_State* L)
{
    if (lua_gettop(L) != 2) return LuaArgError("VM_SetSaveFlag", L);
    DataLibrary* tLibrary = DataLibrary::Fetch();
    if (!tLibrary) return 0;
    if (SysVar* tVar = tLibrary->GetSysVar(LuaArgString(L, 1))) tVar->mIsSaved = LuaArgBool(L, 2);
    return 0;
}

// --- Font_ ----------------------------------------------------------------------

int Hook_Font_Register(lua_State* L)
{
    if (lua_gettop(L) < 5) return LuaArgError("Font_Register");
    DataLibrary* tLibrary = DataLibrary::Fetch();
    const char* tName = LuaArgString(L, 1);
    const char* tFile = LuaArgString(L, 2);
    const char* tKerning = LuaArgString(L, 3);
    const int tSize = LuaArgInt(L, 4);
    const int tFlags = LuaArgInt(L, 5);
    if (!tLibrary || !tName || !tFile || !tKerning) return LuaArgError("Font_Register");
    if (tSize <= 0) {
        const LuaManager* tLua = LuaManager::Fetch();
        const char* tScript = tLua ? tLua->GetCallStack(0) : nullptr;
        DebugManager::ForcePrint("%s: Failed, font has illegal size %i. %s.\n", "Font_Register", tSize, Printable(tScript));
        return 0;
    }
    // The first registration of a name wins. A script that runs again leaves here silently, before
    // a font is built or the kerning script is run.
    if (tLibrary->FontExists(tName)) return 0;

    // Names and paths may be freed by the kerning script's own calls: keep copies.
    const std::string tNameCopy = tName;
    const std::string tKerningCopy = tKerning;
    BirchFont* tFont = new BirchFont();
    // Only the low eight bits of the flags reach the font: 0x105 arrives as 0x05.
    tFont->ConstructWith(tFile, tSize, static_cast<uint8_t>(tFlags & 0xFF));
    // The word Null, in any letter case, stands for no kerning script.
    if (strcasecmp(tKerningCopy.c_str(), "Null")) {
        LuaManager* tLua = LuaManager::Fetch();
        if (tLua) {
            // The font has no name in the registry yet, so the kerning script reaches it as the
            // active entity. The pop gives the calling script its own active entity back.
            tLibrary->PushActiveEntity(tFont);
            tLua->ExecuteLuaFile(tKerningCopy.c_str());
            tLibrary->PopActiveEntity();
        }
    }
    if (!tLibrary->RegisterFont(tNameCopy.c_str(), tFont, tKerningCopy.c_str())) {
        // The kerning script registered the name itself: this font has no home.
        delete tFont;
        return 0;
    }
    // Reached only when the font was registered; the early returns above skip it. The callback is
    // optional, so it is tested for null, and the suppress flag holds it back.
    if (BirchBitmap::xInterruptCall && !BirchBitmap::xSuppressInterrupt) BirchBitmap::xInterruptCall();
    return 0;
}

// The property tables pass their subject through as a void pointer. It is the library the two
// Font_ hooks hand to Dispatch, and since both return early without one, the handlers need no null
// check.
DataLibrary* Library(void* pSubject)
{
    return static_cast<DataLibrary*>(pSubject);
}

int PushConstant(lua_State* L, int pValue)
{
    lua_pushinteger(L, pValue);
    return 1;
}

// The number after each name counts the property name as argument 1, so "Font Exists" with 2 takes
// one value, read at position 2. The table is built on the first call and kept. The constants are
// separate bits, so sums stay distinct: 1 + 4 = 5 can only mean the first and the third.
const LuaPropertyTable& FontGetTable()
{
    static const LuaPropertyTable xTable(
        "Font_GetProperty",
        {
            {"Font Exists", 2,
             [](lua_State* L, void* pLib) {
                 lua_pushboolean(L, Library(pLib)->FontExists(LuaArgString(L, 2)));
                 return 1;
             }},
            {"Alias Exists", 2,
             [](lua_State* L, void* pLib) {
                 lua_pushboolean(L, Library(pLib)->FontAliasExists(LuaArgString(L, 2)));
                 return 1;
             }},
            {"Constant Precache With Nearest", 1, [](lua_State* L, void*) { return PushConstant(L, 1); }},
            {"Constant Precache With Edge", 1, [](lua_State* L, void*) { return PushConstant(L, 2); }},
            {"Constant Precache With Downfade", 1, [](lua_State* L, void*) { return PushConstant(L, 4); }},
            {"Constant Precache With Special S", 1, [](lua_State* L, void*) { return PushConstant(L, 8); }},
        });
    return xTable;
}

const LuaPropertyTable& FontSetTable()
{
    static const LuaPropertyTable xTable(
        "Font_SetProperty",
        {
            {"Downfade", 3,
             [](lua_State* L, void*) {
                 // A static call: the setting belongs to the font class as a whole and not to one
                 // named font, which is why the library argument is unused. The same goes for the
                 // outline width.
                 BirchFont::SetDownfade(LuaArgFloat(L, 2), LuaArgFloat(L, 3));
                 return 0;
             }},
            {"Outline Width", 2,
             [](lua_State* L, void*) {
                 BirchFont::SetOutlineWidth(LuaArgInt(L, 2));
                 return 0;
             }},
            {"Add Alias", 3,
             [](lua_State* L, void* pLib) {
                 Library(pLib)->RegisterFontAlias(LuaArgString(L, 2), LuaArgString(L, 3));
                 return 0;
             }},
        });
    return xTable;
}

int Hook_Font_GetProperty(lua_State* L)
{
    DataLibrary* tLibrary = DataLibrary::Fetch();
    if (!tLibrary) return 0;
    return FontGetTable().Dispatch(L, tLibrary);
}

int Hook_Font_SetProperty(lua_State* L)
{
    DataLibrary* tLibrary = DataLibrary::Fetch();
    if (!tLibrary) return 0;
    return FontSetTable().Dispatch(L, tLibrary);
}

// --- Registration ---------------------------------------------------------------

const LuaFunctionEntry cxDataLibraryFunctions[] = {
    { "DL_AddPath", Hook_DL_AddPath },
    { "DL_SetActiveObject", Hook_DL_SetActiveObject },
    { "DL_Exists", Hook_DL_Exists },
    { "DL_Purge", Hook_DL_Purge },
    { "DL_PushActiveEntity", Hook_DL_PushActiveEntity },
    { "DL_PopActiveEntity", Hook_DL_PopActiveEntity },
    { "DL_PopActiveObject", Hook_DL_PopActiveEntity },
    { "DL_ActiveIsValid", Hook_DL_ActiveIsValid },
    { "DL_GetActiveObjectType", Hook_DL_GetActiveObjectType },
    { "DL_ClearActiveEntity", Hook_DL_ClearActiveEntity },
    { "DL_LoadBitmap", Hook_DL_LoadBitmap },
    { "DL_ExtractBitmap", Hook_DL_ExtractBitmap },
    { "DL_ExtractDummyBitmap", Hook_DL_ExtractDummyBitmap },
    { "DL_ReportBitmap", Hook_DL_ReportBitmap },
    { "DL_ExtractPalette", Hook_DL_ExtractPalette },

    { "VM_Exists", Hook_VM_Exists },
    { "VM_SetVar", Hook_VM_SetVar },
    { "VM_GetVar", Hook_VM_GetVar },
    { "VM_RemVar", Hook_VM_RemVar },
    { "VM_SetSaveFlag", Hook_VM_SetSaveFlag },

    { "Font_Register", Hook_Font_Register },
    { "Font_GetProperty", Hook_Font_GetProperty },
    { "Font_SetProperty", Hook_Font_SetProperty },
    { nullptr, nullptr },
};

} // namespace

// The table is passed without a length; its closing pair of nulls marks the end, so new functions
// must be added above that pair.
void DataLibrary::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxDataLibraryFunctions);
}
