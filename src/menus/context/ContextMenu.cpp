// The context menu: filling from a target, sizing, the mouse hit test, running the
// chosen option and drawing.
#include "menus/context/ContextMenu.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/data/DataLibrary.h"
#include "core/script/LuaManager.h"
#include "menus/context/ContextOption.h"
#include "present/fonts/BirchFont.h"
#include "present/images/QuadDraw.h"
#include "present/input/ControlManager.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/corrupter/CorrupterMenu.h"
#include "roomgraph/items/InventoryItem.h"
#include "roomgraph/containers/WorldContainer.h"
#include "world/entities/EntityManager.h"

#include <SDL_opengl.h>
#include <cmath>

namespace {
// The options stand this far inside the frame; the 15 pixels the width adds beyond the
// frames leave the rest of the room on the right.
constexpr float cxTextInset = 6.0f;
} // namespace

// The list has to exist before Reset, which clears it. After that, one of the Populate functions
// fills the list from a target and sizes the frame, SetPosition places it, Update tracks the mouse
// and may run an option, and Render draws what the last Update highlighted.
ContextMenu::ContextMenu()
{
    mOptions = new BirchLinkedList(true);
    Reset();
}

ContextMenu::~ContextMenu()
{
    delete mOptions;
}

// Returns the menu to its starting look and drops its options. The font is fetched again each
// time, so a menu built before the data library existed picks it up on a later Reset.
void ContextMenu::Reset()
{
    mHandledUpdate = false;
    mPendingClose = false;
    mBorder = 3.0f;
    mTextScale = 1.0f;
    mTextColor.SetRGBAF(1.0f, 1.0f, 1.0f, 1.0f);
    mFrameColor.SetRGBAI(192, 192, 192, 255);
    // Opaque: the pane rows under the menu must not show through its options.
    mBackgroundColor.SetRGBAI(0, 0, 0, 255);
    DataLibrary* rLibrary = DataLibrary::Fetch();
    rFont = rLibrary ? rLibrary->GetFont("Context Menu Main") : nullptr;
    // Two pixels of spacing per row: a text height of 18 at scale 1 gives rows of 20. Without a
    // font the height is 0, which Update checks before dividing by it.
    mLineHeight = rFont ? static_cast<float>(rFont->GetTextHeight()) * mTextScale + 2.0f : 0.0f;
    mX = 0.0f;
    mY = 0.0f;
    mWidth = 10.0f;
    mHeight = 10.0f;
    mHighlightedRow = -1;
    mOptions->ClearList();
}

void ContextMenu::ClearMenu()
{
    mOptions->ClearList();
}

bool ContextMenu::HasContents() const
{
    return mOptions->GetListSize() > 0;
}

void ContextMenu::SetPosition(float pX, float pY)
{
    mX = pX;
    mY = pY;
}

// Takes over the option: DeleteThis is handed to the list as its deletion function, so the option
// must come from the heap and the caller must not free it. The entries share the name "X" and are
// told apart by slot, which is also their row.
void ContextMenu::RegisterCommand(ContextOption* pOption)
{
    if (!pOption) return;
    mOptions->AddElementAsTail("X", pOption, ContextOption::DeleteThis);
}

void ContextMenu::RegisterLuaCommand(const char* pText, const char* pScriptPath)
{
    if (!pText || !pScriptPath) return;
    KEST_MEMORY_HERE();
    ContextOption* tOption = static_cast<ContextOption*>(kestmemoryalloc(sizeof(ContextOption)));
    if (!tOption) return;
    // The allocation is raw memory with no constructor run. Setup gives each field its first
    // value, so it must come before anything reads the option.
    tOption->Setup(pText, pScriptPath);
    RegisterCommand(tOption);
}

void ContextMenu::RegisterFunctionCommand(const char* pText, void (*pFunction)(void*))
{
    if (!pText || !pFunction) return;
    // The function is later called with a null argument.
    AddFunctionOption(pText, pFunction, nullptr);
}

void ContextMenu::AddFunctionOption(const char* pText, void (*pFunction)(void*), void* pArgument)
{
    KEST_MEMORY_HERE();
    ContextOption* tOption = static_cast<ContextOption*>(kestmemoryalloc(sizeof(ContextOption)));
    if (!tOption) return;
    // The false marks the argument as not owned: it points at a target in the world, which must
    // outlive the option and is not freed with it.
    tOption->Setup(pText, pFunction, false, pArgument);
    RegisterCommand(tOption);
}

// ---- Filling ----

void ContextMenu::BeginFill()
{
    mOptions->ClearList();
    mWidth = 10.0f;
    mHeight = 10.0f;
}

void ContextMenu::PopulateAroundActor(Actor* pActor)
{
    // Runs before the null check, so a null target leaves an empty menu at its smallest size
    // instead of the previous target's options.
    BeginFill();
    if (!pActor) return;
    EntityManager* rEntities = EntityManager::Fetch();
    RootEntity* rPlayer = rEntities ? rEntities->GetLastPlayerEntity() : nullptr;
    // The last player entity may be something other than an Actor, so its type is checked before
    // the cast.
    if (rPlayer && rPlayer->IsOfType(Actor::cxTypeCode)) static_cast<Actor*>(rPlayer)->PopulateContextMenuBy(pActor, this);
    if (CorrupterMenu* rCorrupter = CorrupterMenu::Fetch()) rCorrupter->PopulateContextAroundActor(pActor, this);
    // Sizing comes last because both the player and the corrupter menu may have added options.
    CalculateAndResize();
}

// A restricted menu leaves out taking, equipping and using. An unrestricted consumable that can be
// used off the ground gets Examine, Take and Use, in that order, before the corrupter menu adds
// its own.
void ContextMenu::PopulateAroundItem(InventoryItem* pItem, bool pRestricted)
{
    BeginFill();
    if (!pItem) return;
    AddFunctionOption("Examine", ExamineTargetItem, pItem);
    if (!pRestricted) {
        const int tType = pItem->GetItemType();
        if (tType == InventoryItem::cxTypeConsumable) {
            // Take and Equip run the same function with the same argument; the item type changes
            // the label alone.
            AddFunctionOption("Take", PickUpItem, pItem);
        } else if (tType == InventoryItem::cxTypeWeapon || tType == InventoryItem::cxTypeArmour) {
            AddFunctionOption("Equip", PickUpItem, pItem);
        } else {
            // An unknown type costs the item its pick-up option, but the menu is still built with
            // the rest.
            DebugManager::ForcePrint("Error no type %i known!\n", tType);
        }
        if (pItem->CanUseOffGround()) AddFunctionOption("Use", UseGroundItem, pItem);
    }
    if (CorrupterMenu* rCorrupter = CorrupterMenu::Fetch()) rCorrupter->PopulateContextAroundItem(pItem, this);
    CalculateAndResize();
}

void ContextMenu::PopulateAroundContainer(WorldContainer* pContainer, bool pRestricted)
{
    BeginFill();
    if (!pContainer) return;
    AddFunctionOption("Examine", ExamineTargetContainer, pContainer);
    if (!pRestricted) AddFunctionOption("Open", OpenContainer, pContainer);
    if (CorrupterMenu* rCorrupter = CorrupterMenu::Fetch()) rCorrupter->PopulateContextAroundContainer(pContainer, this);
    CalculateAndResize();
}

// Widens mWidth to the longest label and then adds the frame and padding, so it expects the
// starting width from BeginFill; a second call without that would add the padding again. With a
// longest label of 120 the width becomes 120 + 6 + 15 = 141, and three rows of 20 give a height of
// 9 + 60 = 69. Without a font the size stays as it was.
void ContextMenu::CalculateAndResize()
{
    if (!rFont) return;
    for (BirchLinkedListEntry* rNode = mOptions->GetHeadEntry(); rNode; rNode = rNode->rNext) {
        const ContextOption* rOption = static_cast<ContextOption*>(rNode->rData);
        const float tWidth = std::trunc(static_cast<float>(rFont->GetTextWidth(rOption->mText)) * mTextScale);
        if (tWidth > mWidth) mWidth = tWidth;
    }
    mWidth += 2.0f * mBorder + 15.0f;
    mHeight = 3.0f * mBorder + static_cast<float>(mOptions->GetListSize()) * mLineHeight;
}

// ---- Mouse ----

void ContextMenu::Update(int pMouseX, int pMouseY)
{
    // The results describe one update only, so they are cleared before any early return.
    mHighlightedRow = -1;
    mHandledUpdate = false;
    mPendingClose = false;
    // Escape closes the menu as a click beside it does, and runs nothing.
    ControlManager* rControls = ControlManager::Fetch();
    if (rControls && rControls->IsFirstPress("Escape")) {
        mPendingClose = true;
        return;
    }
    const float tMx = static_cast<float>(pMouseX);
    const float tMy = static_cast<float>(pMouseY);
    // The extra pixel makes the right and bottom edges count as inside: at x 50 and width 141,
    // columns 50 to 191 hit. Outside, both flags stay false and it is up to the owner to react.
    if (tMx < mX || tMx >= mX + mWidth + 1.0f || tMy < mY || tMy >= mY + mHeight + 1.0f) return;

    mHandledUpdate = true;
    if (mLineHeight > 0.0f) {
        // With the menu at y 100, a border of 3 and rows of 20, a mouse at 145 gives 42 / 20, so
        // row 2. At 101 the offset is -2, and truncation toward zero still gives row 0.
        const int tRow = static_cast<int>(std::trunc(std::trunc(tMy - mY - mBorder) / mLineHeight));
        // The strip below the last option belongs to the menu but to no row: with three such rows,
        // y 169 gives 66 / 20 = 3, which becomes -1.
        mHighlightedRow = tRow < mOptions->GetListSize() ? tRow : -1;
    }
    if (!rControls || !rControls->IsFirstPress("MouseLft")) return;
    // A click inside asks for closing even when it hits no row; it then runs nothing.
    mPendingClose = true;
    if (mHighlightedRow >= 0) ExecuteContextOption(static_cast<ContextOption*>(mOptions->GetElementBySlot(mHighlightedRow)));
}

// A script option runs its file if the Lua manager exists, and a function option calls its
// function with the stored argument. An option that is neither does nothing.
void ContextMenu::ExecuteContextOption(ContextOption* pOption)
{
    if (!pOption) return;
    if (pOption->mIsScript) {
        if (LuaManager* rLua = LuaManager::Fetch()) rLua->ExecuteLuaFile(pOption->mScriptPath);
    } else if (pOption->mIsFunction && pOption->rFunction) {
        pOption->rFunction(pOption->rArgument);
    }
}

// ---- Drawing ----

void ContextMenu::Render()
{
    // Leaves before the translation, so the matrix is untouched when there is nothing to draw.
    if (!HasContents()) return;
    glTranslatef(mX, mY, 0.0f);
    // The frame, background and highlight are flat colours, so texturing is off until the text,
    // which needs it.
    glDisable(GL_TEXTURE_2D);
    mFrameColor.SetAsMixer();
    // The top and bottom bars span the full width and the side bars fit between them, so no corner
    // is drawn twice.
    quaddraw::FillQuad(0.0f, 0.0f, mWidth, mBorder);
    quaddraw::FillQuad(0.0f, mHeight - mBorder, mWidth, mHeight);
    quaddraw::FillQuad(0.0f, mBorder, mBorder, mHeight - mBorder);
    quaddraw::FillQuad(mWidth - mBorder, mBorder, mWidth, mHeight - mBorder);
    mBackgroundColor.SetAsMixer();
    quaddraw::FillQuad(mBorder, mBorder, mWidth - mBorder, mHeight - mBorder);
    if (mHighlightedRow >= 0) {
        glColor3f(0.25f, 0.25f, 0.25f);
        // Uses the same border and row height as the hit test in Update, so the bar lies under the
        // row that a click would run. It is drawn before the text to stay behind it.
        const float tTop = mBorder + static_cast<float>(mHighlightedRow) * mLineHeight;
        quaddraw::FillQuad(mBorder, tTop, mWidth - mBorder, tTop + mLineHeight);
    }
    glEnable(GL_TEXTURE_2D);
    if (rFont) {
        mTextColor.SetAsMixer();
        int i = 0;
        for (BirchLinkedListEntry* rNode = mOptions->GetHeadEntry(); rNode; rNode = rNode->rNext, i++) {
            const ContextOption* rOption = static_cast<ContextOption*>(rNode->rData);
            rFont->DrawText(mBorder + cxTextInset, mBorder + static_cast<float>(i) * mLineHeight, 0, 1.0f, rOption->mText);
        }
    }
    KestrelColor::ClearMixer();
    // Undoes the translation at the top by hand, as no matrix was pushed. Neither mX nor mY may
    // change in between.
    glTranslatef(-mX, -mY, 0.0f);
}
