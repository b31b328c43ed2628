// Map manager: the screen around the active level, its tick, drawing and resets.
#include "world/MapManager.h"

#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/inventory/AdventureInventory.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/Global.h"
#include "core/script/LuaManager.h"
#include "menus/FlexMenu.h"
#include "menus/GalleryMenu.h"
#include "menus/dialogue/WorldDialogue.h"
#include "present/audio/AudioManager.h"
#include "world/RootLevel.h"

#include <SDL_opengl.h>
#include <cmath>
#include <cstdlib>
#include <strings.h>

// Runs what surrounds the active level: the menus, the gallery, the overlay, the shake and a
// one-off script. Update counts the shake and fade, updates the level, then the menus unless
// xHasUpdatedMenus went up meanwhile, and runs the pending script last. For drawing,
// AddToRenderList queues the level's entries and then the manager itself, whose Render draws the
// menus and, after them, the overlay.
bool MapManager::xOnlyOneGame = false;
bool MapManager::xHasUpdatedMenus = false;
bool MapManager::xHasRenderedMenus = false;
bool MapManager::xDontRenderExtras = false;
float MapManager::xCandidateAlpha = 1.0f;

namespace {
constexpr int cxFadeTicks = 120;
} // namespace

MapManager::MapManager()
    : mMenuStack(new BirchLinkedList(true)), mGalleryMenu(new GalleryMenu()),
      mOverlayColor(KestrelColor::MapRGBAF(1.0f, 1.0f, 1.0f, 0.5f)), mInventory(new AdventureInventory()),
      mCombatUI(new AdventureCombatUI()), mDialogue(new WorldDialogue())
{
}

// The pointers are set to null after their release, so a second call does no harm, but the menu
// methods use mMenuStack unchecked and must not be called afterwards.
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
    // The stack takes ownership: DeleteThis is stored with the menu, so a pushed menu must be on
    // the heap and belong to nobody else.
    mMenuStack->AddElementAsHead("X", pMenu, RootObject::DeleteThis);
}

void MapManager::PopMenuStack()
{
    mMenuStack->DeleteHead();
}

bool MapManager::MenuStackHasContents() const
{
    return mMenuStack->GetListSize() > 0;
}

FlexMenu* MapManager::GetMenuStackHead() const
{
    return static_cast<FlexMenu*>(mMenuStack->GetHead());
}

// Returns false only for an empty stack, and true even when this call closed the last menu. pForce
// pops the head whether or not it asked to close.
bool MapManager::UpdateMenuStack(bool pForce)
{
    if (mMenuStack->GetListSize() < 1) return false;
    // The head menu has the input; the ones under it only lose their highlight.
    FlexMenu* rActive = GetMenuStackHead();
    for (int i = 0; i < mMenuStack->GetListSize(); i++) {
        FlexMenu* rMenu = static_cast<FlexMenu*>(mMenuStack->GetElementBySlot(i));
        if (!rMenu) continue;
        if (rMenu == rActive) rMenu->Update();
        else rMenu->UpdateInactive();
    }
    if (pForce || (rActive && rActive->HasPendingClose())) PopMenuStack();
    return true;
}

void MapManager::RenderMenuStack()
{
    for (int i = 0; i < mMenuStack->GetListSize(); i++) {
        if (FlexMenu* rMenu = static_cast<FlexMenu*>(mMenuStack->GetElementBySlot(i))) rMenu->Render();
    }
}

// ---- Fade, overlay, shake ----

void MapManager::BeginFade()
{
    mOverlayShown = true;
    mIsFading = true;
    // Counting from 0 makes the overlay start as opaque black and thin out from there.
    mFadeCounter = 0;
}

void MapManager::SetOverlayColor(float pRed, float pGreen, float pBlue, float pAlpha)
{
    mOverlayColor = KestrelColor::MapRGBAF(pRed, pGreen, pBlue, pAlpha);
    mOverlayShown = pAlpha > 0.0f;
}

void MapManager::BeginShake(float pMagnitude, int pTicks)
{
    // At least one tick is required because the total later serves as a divisor. A rejected call
    // leaves a running shake as it was.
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
        // Hidden on the 120th count, just when the fade's alpha reaches 0.
        if (mFadeCounter >= cxFadeTicks) mOverlayShown = false;
    }

    // Must be lowered before the level updates, since the check below reads what happened during
    // that call.
    xHasUpdatedMenus = false;
    if (mActiveLevel) mActiveLevel->Update();

    if (!xHasUpdatedMenus) {
        // While the gallery is shown the menu stack gets no updates, so its menus wait unchanged.
        if (mGalleryShown) mGalleryMenu->Update();
        else UpdateMenuStack(false);
    }

    if (mPostTickScript) {
        // The path is taken first: the script may set a new one.
        char* tPath = mPostTickScript;
        // With the field already null, a path set by the running script stays for the next tick
        // and tPath remains valid until it is freed below.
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
    // DontDeleteThis keeps the render list from destroying the manager, which it merely borrows.
    pList->AddElementAsTail("X", static_cast<IRenderable*>(this), DontDeleteThis);
}

void MapManager::Render()
{
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

    if (!xHasRenderedMenus && !mGalleryShown) RenderMenuStack();
    if (mGalleryShown) mGalleryMenu->Render();

    if (mOverlayShown) {
        const Global* tGlobal = Global::Shared();
        // The overlay must not write depth, and texturing is off so that the quad has a flat
        // colour. Both are restored below for whatever is drawn next. Blending is not switched on
        // here, so the alpha works only if it is already enabled.
        glDepthMask(GL_FALSE);
        glDisable(GL_TEXTURE_2D);
        if (mIsFading) {
            // At count 30 of 120 the black has an alpha of 0.75, at 60 it has 0.5.
            glColor4f(0.0f, 0.0f, 0.0f, 1.0f - (static_cast<float>(mFadeCounter) / cxFadeTicks));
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

void MapManager::Reset(const char* pResetName)
{
    if (!pResetName) return;
    if (!strcasecmp(pResetName, "Full Game Reset")) {
        mMenuStack->ClearList();
        ReceiveLevel(nullptr);
        if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->StopAllMusic();
    } else if (!strcasecmp(pResetName, "Combat")) {
        delete mCombatUI;
        // The old combat UI is gone after this, so pointers to it must not be kept across a
        // "Combat" reset.
        mCombatUI = new AdventureCombatUI();
    }
}
