// Script functions of TransformPack: TF_Register, TF_ClearList, TF_GetProperty and
// TF_SetProperty.
#include "roomgraph/corrupter/TransformPack.h"

#include "core/base/BirchLinkedList.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"

namespace {

// Any key or count that fits no row is reported as matching no property.
int ReportNoMatch(lua_State*, const char* pFunction, const char* pProperty, int)
{
    return LuaPropertyNoMatchError(pFunction, pProperty);
}

// Null when there is no library or the active object has another type code; the property functions
// report that as a type error before they touch the object.
TransformPack* ActiveTransformation()
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary || !rLibrary->IsActiveValid(TransformPack::cxTypeCode)) return nullptr;
    return static_cast<TransformPack*>(rLibrary->GetActiveObject());
}

// The depth of the active stack grows by one whether or not a transformation is made, provided
// there is a library. A script can therefore pop once without checking for success.
int Hook_TF_Register(lua_State* L)
{
    // The stack is pushed first: the calling script pops it whatever happens.
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (rLibrary) rLibrary->PushActiveEntity();
    if (lua_gettop(L) < 1) return LuaArgError("TF_Register", L);
    TransformPack* nTransformation = new TransformPack();
    nTransformation->SetName(LuaArgString(L, 1));
    if (rLibrary) {
        // The first entry only held the place; it is exchanged for the transformation so that the
        // following TF_SetProperty calls act on it.
        rLibrary->PopActiveEntity();
        rLibrary->PushActiveEntity(nTransformation);
    }
    const char* rName = nTransformation->GetName();
    // A transformation may have a null name, so the list is handed a non-null key in that case.
    // The transformation itself keeps the null name.
    TransformPack::GetTransformationList()->AddElementAsTail(rName ? rName : "", nTransformation,
                                                             RootObject::DeleteThis);
    return 0;
}

int Hook_TF_ClearList(lua_State*)
{
    // Can be called from a transformation's own script: the objects are queued for deletion and
    // not destroyed within this call.
    TransformPack::ClearTransformationList();
    return 0;
}

int Get_Name(lua_State* L, void* pSubject)
{
    lua_pushstring(L, static_cast<TransformPack*>(pSubject)->GetName());
    return 1;
}

const LuaPropertyTable& GetGetTable()
{
    // One table for the whole run, created at the first read. The 1 counts the property name
    // itself.
    static const LuaPropertyTable xTable =
        LuaPropertyTable("TF_GetProperty", { { "Name", 1, Get_Name } }).SetMissHandler(ReportNoMatch);
    return xTable;
}

int Hook_TF_GetProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("TF_GetProperty");
    TransformPack* rTransformation = ActiveTransformation();
    if (!rTransformation) return LuaTypeError("TF_GetProperty");
    return GetGetTable().Dispatch(L, rTransformation);
}

int Set_Path(lua_State* L, void* pSubject)
{
    // "Path" is the path of the script that Execute runs, not that of the image. A null value
    // clears it, after which Execute does nothing.
    static_cast<TransformPack*>(pSubject)->SetScript(LuaArgString(L, 2));
    return 0;
}

int Set_Image(lua_State* L, void* pSubject)
{
    // A path the library does not know clears the image already set, without an error to the
    // script.
    static_cast<TransformPack*>(pSubject)->SetDisplayImageS(LuaArgString(L, 2));
    return 0;
}

int Set_Description(lua_State* L, void* pSubject)
{
    static_cast<TransformPack*>(pSubject)->SetDescription(LuaArgString(L, 2));
    return 0;
}

const LuaPropertyTable& GetSetTable()
{
    // Each write takes two arguments, the property name and the value. The name has no row here,
    // so scripts fix it when they register the transformation.
    static const LuaPropertyTable xTable = LuaPropertyTable("TF_SetProperty",
                                         {
                                             { "Path", 2, Set_Path },
                                             { "Image", 2, Set_Image },
                                             { "Description", 2, Set_Description },
                                         }).SetMissHandler(ReportNoMatch);
    return xTable;
}

int Hook_TF_SetProperty(lua_State* L)
{
    // Argument errors are reported before type errors: a call without arguments is an argument
    // error even when no transformation is active.
    if (lua_gettop(L) < 1) return LuaArgError("TF_SetProperty");
    TransformPack* rTransformation = ActiveTransformation();
    if (!rTransformation) return LuaTypeError("TF_SetProperty");
    return GetSetTable().Dispatch(L, rTransformation);
}

// The closing nulls end the table; a row placed after them would not be registered.
const LuaFunctionEntry cxFunctions[] = {
    { "TF_Register", Hook_TF_Register },
    { "TF_ClearList", Hook_TF_ClearList },
    { "TF_GetProperty", Hook_TF_GetProperty },
    { "TF_SetProperty", Hook_TF_SetProperty },
    { nullptr, nullptr },
};

} // namespace

void TransformPack::HookToLuaState(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxFunctions);
}
