// Map manager: the screen around the active level, its tick, drawing and resets.
#include "world/maps/MapManager.h"

#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/inventory/AdventureInventory.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "menus/flex/FlexMenu.h"
#include "menus/gallery/GalleryMenu.h"
#include "menus/dialogue/WorldDialogue.h"
#include "present/audio/AudioManager.h"
#include "present/images/BirchBitmap.h"
#include "world/maps/RootLevel.h"

#include <SDL_opengl.h>
#include <cmath>
#include <cstdlib>
#include <strings.h>
#include <vector>

bool MapManager::xOnlyOneGame = false;
bool MapManager::xHasUpdatedMenus = false;
bool MapManager::xHasRenderedMenus = false;
bool MapManager::xDontRenderExtras = false;
float MapManager::xCandidateAlpha = 1.0f;

namespace {
constexpr int cxFadeTicks = 120;

// The first entry of the menu stack, for walks that call nothing outside the manager.
BirchLinkedListEntry* HeadEntry(BirchLinkedList* pList)
{
    pList->SetRandomPointerToHead();
    return pList->GetRandomPointerWholeEntry();
}
} // namespace

class MapManager::RunningScope
{
public:
    RunningScope(std::vector<const void*>& pRunning, const void* pObject) : mRunning(pRunning)
    {
        mRunning.push_back(pObject);
    }
    ~RunningScope() { mRunning.pop_back(); }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

private:
    std::vector<const void*>& mRunning;
};

MapManager::MapManager()
    : mMenuStack(new BirchLinkedList(true)), mGalleryMenu(new GalleryMenu()),
      mOverlayColor(KestrelColor::MapRGBAF(1.0f, 1.0f, 1.0f, 0.5f)), mInventory(new AdventureInventory()),
      mCombatUI(new AdventureCombatUI()), mDialogue(new WorldDialogue())
{
}

void MapManager::DestroyScreenParts()
{
    delete mMenuStack;
    mMenuStack = nullptr;
    delete mGalleryMenu;
    delete mInventory;
    delete mCombatUI;
    delete mDialogue;
    mGalleryMenu = nullptr;
    mInventory = nullptr;
    mCombatUI = nullptr;
    mDialogue = nullptr;
    free(mPostTickScript);
    mPostTickScript = nullptr;
}

// ---- Menus ----

void MapManager::PushMenuStack(FlexMenu* pMenu)
{
    if (!pMenu) return;
    mMenuStack->AddElementAsHead("X", pMenu, RootObject::DeleteThis);
}

void MapManager::HideGallery()
{
    if (mGalleryShown) {
        if (FlexMenu* rMenu = GetMenuStackHead()) rMenu->ForgetChoice();
    }
    mGalleryShown = false;
}

void MapManager::PopMenuStack()
{
    RemoveMenu(GetMenuStackHead());
}

bool MapManager::RemoveMenu(FlexMenu* pMenu)
{
    if (!pMenu || !mMenuStack->SetRandomPointerToThis(pMenu)) return false;
    mMenuStack->LiberateRandomPointerEntry();
    Dispose(pMenu);
    return true;
}

int MapManager::GetMenuStackSize() const
{
    return mMenuStack->GetListSize();
}

bool MapManager::MenuStackHasContents() const
{
    return mMenuStack->GetListSize() > 0;
}

FlexMenu* MapManager::GetMenuStackHead() const
{
    return static_cast<FlexMenu*>(mMenuStack->GetHead());
}

bool MapManager::UpdateMenuStack(bool pForce)
{
    if (mMenuStack->GetListSize() < 1) return false;
    // The head menu has the input; the ones under it only lose their highlight.
    // Scripts run by a menu may push, pop or close menus, so the walk goes over the
    // menus stacked when it began and passes those that have left the stack since.
    FlexMenu* rActive = GetMenuStackHead();
    bool tClose = false;
    {
        // The active menu is asked about its close after the walk: it stays alive till then.
        RunningScope tActiveRunning(mRunning, rActive);
        std::vector<FlexMenu*> tMenus;
        tMenus.reserve(static_cast<size_t>(mMenuStack->GetListSize()));
        for (BirchLinkedListEntry* rEntry = HeadEntry(mMenuStack); rEntry; rEntry = rEntry->rNext) {
            tMenus.push_back(static_cast<FlexMenu*>(rEntry->rData));
        }
        for (FlexMenu* rMenu : tMenus) {
            if (!mMenuStack->IsElementOnList(rMenu)) continue;
            RunningScope tRunning(mRunning, rMenu);
            if (rMenu == rActive) rMenu->Update();
            else rMenu->UpdateInactive();
        }
        tClose = mMenuStack->IsElementOnList(rActive) && (pForce || rActive->HasPendingClose());
    }
    // The menu that had the input is the one closed, wherever it now stands.
    if (tClose) RemoveMenu(rActive);
    return true;
}

void MapManager::RenderMenuStack()
{
    for (BirchLinkedListEntry* rEntry = HeadEntry(mMenuStack); rEntry; rEntry = rEntry->rNext) {
        static_cast<FlexMenu*>(rEntry->rData)->Render();
    }
}

// ---- Fade, overlay, shake ----

void MapManager::BeginFade()
{
    mOverlayShown = true;
    mIsFading = true;
    mFadeCounter = 0;
}

void MapManager::SetOverlayColor(float pRed, float pGreen, float pBlue, float pAlpha)
{
    mOverlayColor = KestrelColor::MapRGBAF(pRed, pGreen, pBlue, pAlpha);
    mOverlayShown = pAlpha > 0.0f;
    // The colour a script asks for replaces a fade still running.
    mIsFading = false;
}

void MapManager::BeginShake(float pMagnitude, int pTicks)
{
    if (pMagnitude < 0.0f || pTicks < 1) return;
    mShakeActive = true;
    mShakeMagnitude = pMagnitude;
    mShakeTicksLeft = pTicks;
    mShakeTicksTotal = pTicks;
}

void MapManager::GetShakeFactors(float& sX, float& sY) const
{
    sX = 0.0f;
    sY = 0.0f;
    if (!mShakeActive || mShakeTicksTotal < 1) return;
    // Ten full swings over the whole shake at a constant magnitude.
    sX = mShakeMagnitude * sinf(static_cast<float>(mShakeTicksLeft) / mShakeTicksTotal * 62.83185f);
}

void MapManager::SetPostTickScript(const char* pPath)
{
    ResetString(mPostTickScript, pPath);
}

// ---- Tick and drawing ----

void MapManager::Update()
{
    if (mShakeActive) {
        mShakeTicksLeft--;
        if (mShakeTicksLeft < 1) {
            mShakeMagnitude = 0.0f;
            mShakeActive = false;
        }
    }

    if (mIsFading && mOverlayShown) {
        mFadeCounter++;
        // A finished fade leaves nothing behind, so a later overlay colour shows.
        if (mFadeCounter >= cxFadeTicks) {
            mOverlayShown = false;
            mIsFading = false;
        }
    }

    xHasUpdatedMenus = false;
    if (RootLevel* rLevel = mActiveLevel) {
        RunningScope tRunning(mRunning, rLevel);
        rLevel->Update();
    }

    if (!xHasUpdatedMenus) {
        if (mGalleryShown) mGalleryMenu->Update();
        else UpdateMenuStack(false);
    }

    if (mPostTickScript) {
        // The path is taken first: the script may set a new one.
        char* tPath = mPostTickScript;
        mPostTickScript = nullptr;
        if (LuaManager* rLua = LuaManager::Fetch()) rLua->ExecuteLuaFile(tPath);
        free(tPath);
    }
}

void MapManager::AddToRenderList(BirchLinkedList* pList)
{
    if (!pList) return;
    xHasRenderedMenus = false;
    if (mActiveLevel) mActiveLevel->AddToRenderList(pList);
    pList->AddElementAsTail("X", static_cast<IRenderable*>(this), DontDeleteThis);
}

MapManager::MenuBackdrop MapManager::PlanMenuBackdrop() const
{
    MenuBackdrop tPlan;
    if (xHasRenderedMenus && !mGalleryShown) return tPlan;
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (rLibrary) {
        // Quiet lookups: a game without these images simply has no backdrop.
        DataLibrary::QuietScope tQuiet(rLibrary);
        tPlan.rBase = rLibrary->GetBitmap("Root/Images/GUI/Background/MenuBG");
        if (!mGalleryShown && !xDontRenderExtras) {
            tPlan.rOver = rLibrary->GetBitmap("Root/Images/GUI/Background/MenuBGOver");
        }
    }
    tPlan.mOverAlpha = xCandidateAlpha;
    tPlan.mDrawMenus = !mGalleryShown;
    tPlan.mDrawGallery = mGalleryShown;
    return tPlan;
}

void MapManager::Render()
{
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

    const MenuBackdrop tPlan = PlanMenuBackdrop();
    if (tPlan.rBase) tPlan.rBase->Draw();
    if (tPlan.rOver) {
        glColor4f(1.0f, 1.0f, 1.0f, tPlan.mOverAlpha);
        tPlan.rOver->Draw();
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    if (tPlan.mDrawMenus) RenderMenuStack();
    if (tPlan.mDrawGallery) mGalleryMenu->Render();

    if (mOverlayShown) {
        const Global* tGlobal = Global::Shared();
        glDepthMask(GL_FALSE);
        glDisable(GL_TEXTURE_2D);
        if (mIsFading) {
            glColor4f(0.0f, 0.0f, 0.0f, GetFadeAlpha());
        } else {
            glColor4f(mOverlayColor.r, mOverlayColor.g, mOverlayColor.b, mOverlayColor.a);
        }
        glBegin(GL_QUADS);
        glVertex2f(0.0f, 0.0f);
        glVertex2f(static_cast<float>(tGlobal->gCanvasWidth), 0.0f);
        glVertex2f(static_cast<float>(tGlobal->gCanvasWidth), static_cast<float>(tGlobal->gCanvasHeight));
        glVertex2f(0.0f, static_cast<float>(tGlobal->gCanvasHeight));
        glEnd();
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glEnable(GL_TEXTURE_2D);
        glDepthMask(GL_TRUE);
    }
}

float MapManager::GetFadeAlpha() const
{
    // In floating point: whole-number division would hold the overlay opaque for
    // the whole fade and drop it at once.
    return 1.0f - (static_cast<float>(mFadeCounter) / static_cast<float>(cxFadeTicks));
}

void MapManager::Reset(const char* pResetName)
{
    if (!pResetName) return;
    if (!strcasecmp(pResetName, "Full Game Reset")) {
        while (RemoveMenu(GetMenuStackHead())) {
        }
        ReceiveLevel(nullptr);
        if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->StopAllMusic();
    } else if (!strcasecmp(pResetName, "Combat")) {
        delete mCombatUI;
        mCombatUI = new AdventureCombatUI();
    }
}
