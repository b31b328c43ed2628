// The credits' script function WD_SetCreditsProperty, acting on the credit item a
// script has just made with "Create Credits Pack".
#include "menus/dialogue/WorldDialogue.h"

#include "core/base/BirchLinkedList.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "core/script/LuaPropertyTable.h"
#include "menus/dialogue/CreditsPack.h"

namespace {

CreditsPack* Pack(void* pSubject)
{
    return static_cast<CreditsPack*>(pSubject);
}

int Set_TimeToStart(lua_State* L, void* pSubject)
{
    Pack(pSubject)->mStartOffset = -LuaArgInt(L, 2);
    return 0;
}

int Set_Position(lua_State* L, void* pSubject)
{
    Pack(pSubject)->mX = LuaArgFloat(L, 2);
    Pack(pSubject)->mY = LuaArgFloat(L, 3);
    return 0;
}

int Set_Text(lua_State* L, void* pSubject)
{
    CreditsPack* rPack = Pack(pSubject);
    rPack->SetText(LuaArgString(L, 2));
    rPack->mFlags = LuaArgInt(L, 3);
    rPack->mScale = LuaArgFloat(L, 4);
    // Fonts are found by the name they were registered under: an entry of any other
    // kind at a path could never be drawn as a font.
    DataLibrary* rLibrary = DataLibrary::Fetch();
    const char* rFontName = LuaArgString(L, 5);
    rPack->rFont = rLibrary && rFontName ? rLibrary->GetFont(rFontName) : nullptr;
    return 0;
}

int Set_ModeAsFades(lua_State* L, void* pSubject)
{
    CreditsPack* rPack = Pack(pSubject);
    rPack->mKind = CreditsPack::cxKindFades;
    rPack->mFadeInTicks = LuaArgInt(L, 2);
    rPack->mHoldTicks = LuaArgInt(L, 3);
    rPack->mFadeOutTicks = LuaArgInt(L, 4);
    return 0;
}

int Set_ModeAsScroll(lua_State* L, void* pSubject)
{
    Pack(pSubject)->mKind = CreditsPack::cxKindScroll;
    Pack(pSubject)->mScrollSpeed = LuaArgFloat(L, 2);
    return 0;
}

const LuaPropertyTable cxCreditsProperties("WD_SetCreditsProperty", {
                                                                        { "Set Time to Start", 2, Set_TimeToStart },
                                                                        { "Set Position", 3, Set_Position },
                                                                        { "Set Text", 5, Set_Text },
                                                                        { "Set Mode As Fades", 4, Set_ModeAsFades },
                                                                        { "Set Mode As Scroll", 2, Set_ModeAsScroll },
                                                                    });

int Hook_WD_SetCreditsProperty(lua_State* L)
{
    if (lua_gettop(L) < 1) return LuaArgError("WD_SetCreditsProperty");
    // Only an item of the box's own credits list is written to; any other active
    // object is some other kind of record.
    DataLibrary* rLibrary = DataLibrary::Fetch();
    WorldDialogue* rDialogue = WorldDialogue::Fetch();
    RootObject* rActive = rLibrary ? rLibrary->GetActiveObject() : nullptr;
    BirchLinkedList* rCredits = rDialogue ? rDialogue->GetCreditsList() : nullptr;
    if (!rActive || !rCredits || !rCredits->IsElementOnList(rActive)) return LuaTypeError("WD_SetCreditsProperty");
    return cxCreditsProperties.Dispatch(L, rActive);
}

const LuaFunctionEntry cxCreditsFunctions[] = {
    { "WD_SetCreditsProperty", Hook_WD_SetCreditsProperty },
    { nullptr, nullptr },
};

} // namespace

void WorldDialogue::HookToLuaStateCredits(lua_State* pLuaState)
{
    RegisterLuaFunctionTable(pLuaState, cxCreditsFunctions);
}
