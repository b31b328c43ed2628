// The campfire's skillbook screen: a list panel of the party, then of the chosen
// member's skillbooks (registered by the member's skillbook resolve script); a
// chosen skillbook hides the menu and runs its script.
#include "adventure/menu/AdventureMenu.h"

#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/menu/AdventureMenuSupport.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/math/KestrelColor.h"
#include "core/script/LuaManager.h"
#include "present/fonts/BirchFont.h"

#include <SDL_opengl.h>
#include <string>
#include <strings.h>

namespace {

using adventure_menu::Combat;
using adventure_menu::PlaySound;
using adventure_menu::Pressed;

int PartyCount()
{
    AdventureCombatUI* rCombat = Combat();
    return rCombat ? rCombat->GetPartyCount() : 0;
}

AdventureCombatEntity* PartyMember(int pIndex)
{
    AdventureCombatUI* rCombat = Combat();
    return rCombat ? rCombat->GetPartyMember(pIndex) : nullptr;
}

// The member's resolve script registers its skillbooks afresh.
void RunSkillbookResolve(const AdventureCombatEntity* pMember)
{
    LuaManager* rLua = LuaManager::Fetch();
    const char* rPath = pMember->GetSkillbookResolvePath();
    if (!rLua || !rPath) return;
    const std::string tPath = rPath;
    rLua->ExecuteLuaFile(tPath.c_str());
}

// Up or Down alone moves a cursor one row within 0..pCount-1; true when either was pressed.
bool MoveRow(int32_t& rCursor, int pCount)
{
    const bool tUp = Pressed("Up");
    const bool tDown = Pressed("Down");
    if (tUp == tDown) return false;
    if (tUp) {
        rCursor--;
    } else {
        rCursor++;
        if (rCursor >= pCount) rCursor--;
    }
    if (rCursor < 0) rCursor = 0;
    return true;
}

// The row of the list panel under a click this tick, or -1: the panel's rows stand 52
// pixels apart from its first button down, across the panel's width.
int ClickedRow(int pCount)
{
    constexpr float cxLeft = 400.0f, cxRight = 966.0f, cxFirstRowTop = 132.0f, cxRowPitch = 52.0f;
    float tX = 0.0f, tY = 0.0f;
    if (!adventure_menu::Clicked(tX, tY) || tX < cxLeft || tX >= cxRight || tY < cxFirstRowTop) return -1;
    const int tRow = static_cast<int>((tY - cxFirstRowTop) / cxRowPitch);
    return tRow < pCount ? tRow : -1;
}

} // namespace

void AdventureMenu::SetToSkillbookMode()
{
    mIsSkillbookActive = true;
    mCursor = 0;
    mSkillbookCursor = -1;
}

void AdventureMenu::RegisterSkillbookEntry(const char* pName, const char* pPath)
{
    if (!pName || !pPath) return;
    mSkillbookList->AddElementAsTail(pName, InitializeString("%s", pPath), FreeThis);
}

void AdventureMenu::OpenSkillbooksTo(const char* pCharacter, const char* pPath)
{
    if (!pCharacter || !pPath) return;
    SetToSkillbookMode();
    const int tCount = PartyCount();
    for (int i = 0; i < tCount; i++) {
        AdventureCombatEntity* rMember = PartyMember(i);
        if (!rMember) break;
        if (!rMember->GetName() || strcasecmp(rMember->GetName(), pCharacter)) continue;
        mCursor = i;
        mSkillbookCursor = 0;
        mSkillbookList->ClearList();
        RunSkillbookResolve(rMember);
        int tSlot = 0;
        for (BirchLinkedListEntry* rEntry = mSkillbookList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, tSlot++) {
            if (strcasecmp(static_cast<const char*>(rEntry->rData), pPath)) continue;
            mSkillbookCursor = tSlot;
            break;
        }
        return;
    }
}

void AdventureMenu::UpdateSkillbookMode()
{
    // A hidden menu takes no input: the book already running must not start again
    // on the next press out on the field.
    if (!mIsVisible) return;
    if (mSkillbookCursor < 0) {
        if (MoveRow(mCursor, PartyCount())) {
            PlaySound("Menu|ChangeHighlight");
        }
        const int tMemberRow = ClickedRow(PartyCount());
        const bool tClickChooses = tMemberRow >= 0 && adventure_menu::ClickHighlightsOrChooses(mCursor, tMemberRow);
        // Choosing is allowed only once the game has named its warp execute script.
        if ((Pressed("Activate") || tClickChooses) && xWarpExecuteScript) {
            AdventureCombatEntity* rMember = PartyMember(mCursor);
            if (!rMember) return;
            mSkillbookCursor = 0;
            mSkillbookList->ClearList();
            RunSkillbookResolve(rMember);
            PlaySound("Menu|Select");
        } else if (Pressed("Cancel")) {
            mIsSkillbookActive = false;
            PlaySound("Menu|ChangeHighlight");
        }
        return;
    }

    if (MoveRow(mSkillbookCursor, mSkillbookList->GetListSize())) {
        PlaySound("Menu|ChangeHighlight");
    }
    const int tBookRow = ClickedRow(mSkillbookList->GetListSize());
    const bool tClickChooses = tBookRow >= 0 && adventure_menu::ClickHighlightsOrChooses(mSkillbookCursor, tBookRow);
    if ((Pressed("Activate") || tClickChooses) && xWarpExecuteScript) {
        const char* rPath = static_cast<const char*>(mSkillbookList->GetElementBySlot(mSkillbookCursor));
        if (!rPath) return;
        // The script may register skillbooks again; it runs from a copy of its path.
        const std::string tPath = rPath;
        xIsSkillbookMenu = true;
        Hide();
        LuaManager* rLua = LuaManager::Fetch();
        if (rLua) rLua->ExecuteLuaFile(tPath.c_str(), 1, "S", tPath.c_str());
        PlaySound("Menu|Select");
    } else if (Pressed("Cancel")) {
        mSkillbookCursor = -1;
        PlaySound("Menu|ChangeHighlight");
    }
}

void AdventureMenu::RenderSkillbookMode()
{
    if (!mImagesReady) return;
    BirchFont* rFont = mRes.rFontCampfireHeader;
    if (mSkillbookCursor < 0) {
        float tY = RenderCampfireMenuBacking(PartyCount(), false);
        glPushMatrix();
        glTranslatef(0.0f, -32.0f, 0.0f);
        rFont->DrawText(683.0f, 103.0f, 8, 1.0f, "Skillbook Menu");
        for (int i = 0; i < 4; i++) {
            AdventureCombatEntity* rMember = PartyMember(i);
            if (!rMember) continue;
            RenderTextConditionalColor(rFont, 683.0f, tY, 8, 1.0f, rMember->GetDisplayName(), i == mCursor,
                                       KestrelColor::cxWhite, KestrelColor::cxGrey);
            tY += 52.0f;
        }
    } else {
        float tY = RenderCampfireMenuBacking(mSkillbookList->GetListSize(), false);
        glPushMatrix();
        glTranslatef(0.0f, -32.0f, 0.0f);
        AdventureCombatEntity* rMember = PartyMember(mCursor);
        if (rMember) rFont->DrawTextArgs(683.0f, 103.0f, 8, 1.0f, "Skillbooks for %s", rMember->GetDisplayName());
        int tSlot = 0;
        for (BirchLinkedListEntry* rEntry = mSkillbookList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext, tSlot++) {
            RenderTextConditionalColor(rFont, 683.0f, tY, 8, 1.0f, rEntry->rName, tSlot == mSkillbookCursor,
                                       KestrelColor::cxWhite, KestrelColor::cxGrey);
            tY += 52.0f;
        }
    }
    KestrelColor::ClearMixer();
    glPopMatrix();
    // What each key does on the list shown, with the keys as the player has them bound.
    const bool tOnMembers = mSkillbookCursor < 0;
    const std::string tChoose = std::string(ControlManager::KeyLabel("Up")) + " / " + ControlManager::KeyLabel("Down") +
                                (tOnMembers ? ": choose a member" : ": choose a skillbook");
    const std::string tKeys = std::string(ControlManager::KeyLabel("Activate")) +
                              (tOnMembers ? ": their skillbooks    " : ": read it    ") +
                              ControlManager::KeyLabel("Cancel") +
                              (tOnMembers ? ": back to the campfire" : ": back to the members");
    adventure_menu::DrawKeyHint(mRes.rFontCampfireMain, { tChoose, tKeys });
}
