// The campfire's chat menu: a row of party portraits, each in a card with the member's
// name under it, registered by the chat resolve script; choosing one hides the menu and
// plays that member's chat script.
#include "adventure/menu/AdventureMenu.h"

#include "adventure/menu/AdventureMenuSupport.h"
#include "adventure/menu/GridPackage.h"
#include "adventure/menu/campfire/PickerCardNames.h"
#include "core/base/BirchLinkedList.h"
#include "core/data/DataLibrary.h"
#include "core/math/EasingFunction.h"
#include "core/math/KestrelColor.h"
#include "core/script/LuaManager.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <strings.h>

namespace {

using adventure_menu::PlaySound;
using adventure_menu::Pressed;

constexpr float cxCentreX = 683.0f;
constexpr float cxCentreY = 307.2f;
constexpr int cxImgHeader = 5;
constexpr int cxImgFrame = 9;
constexpr int cxImgChatFrame = 10;
// A name is wanted a quarter larger than its card is drawn, so that it reads from
// across the room; the card's width and foot take a long one down again, no lower than
// the font's own size.
constexpr float cxNameGrowth = 1.25f;
// The card in front keeps this many of its own pixels clear round its name inside the
// frame's edge, so that a long name stands in it with room to spare. A card behind is
// too narrow for that at a size its name reads at: its name keeps the usual gap.
constexpr float cxNameMargin = 6.0f;

// Where a portrait stands in its chat card, in the card's own pixels: one smaller than
// the card is enlarged by whole times (its pixels stay square) to the card's width inside
// the edge, in the middle across and as far from the top as from the sides, leaving the
// card's foot to the name; one as wide as the card fills it from the corner.
struct PortraitPlace
{
    float mLeft = 0.0f;
    float mTop = 0.0f;
    float mTimes = 1.0f;
};
PortraitPlace PlacePortrait(const BirchBitmap* pPortrait, float pFrameWidth)
{
    PortraitPlace tPlace;
    const float tPortraitWidth = pPortrait ? static_cast<float>(pPortrait->GetTrueWidth()) : 0.0f;
    if (tPortraitWidth <= 0.0f) return tPlace;
    // The frame's two-pixel edge and a pixel clear of it on each side.
    constexpr float cxBorder = 3.0f;
    tPlace.mTimes = std::max(1.0f, std::floor((pFrameWidth - 2.0f * cxBorder) / tPortraitWidth));
    tPlace.mLeft = std::max(0.0f, (pFrameWidth - tPortraitWidth * tPlace.mTimes) / 2.0f);
    tPlace.mTop = tPlace.mLeft;
    return tPlace;
}

// A click on a card highlights it; a click on the highlighted card chooses it (true).
bool ClickOnChatCard(BirchLinkedList* pGrid, int pMembers, const BirchBitmap* pFrame, int& rCursor)
{
    float tClickX = 0.0f, tClickY = 0.0f;
    if (!adventure_menu::Clicked(tClickX, tClickY) || !pGrid || !pFrame) return false;
    const float tWidth = static_cast<float>(pFrame->GetTrueWidth());
    const float tHeight = static_cast<float>(pFrame->GetTrueHeight());
    // Cards are drawn in grid order, a later one over an earlier: the last under the point wins.
    int tHit = -1;
    int tSlot = 0;
    for (BirchLinkedListEntry* rCell = pGrid->GetHeadEntry(); rCell && tSlot < pMembers; rCell = rCell->rNext, tSlot++) {
        const GridPackage* rCard = static_cast<const GridPackage*>(rCell->rData);
        const float tHigh = EasingFunction::QuadraticInOut(static_cast<float>(rCard->mUnused), 10.0f);
        const float tScale = 1.0f + 0.495f * tHigh;
        if (std::fabs(tClickX - rCard->mXPos) < tWidth * tScale / 2.0f &&
            std::fabs(tClickY - rCard->mYPos) < tHeight * tScale / 2.0f) {
            tHit = tSlot;
        }
    }
    return tHit >= 0 && adventure_menu::ClickHighlightsOrChooses(rCursor, tHit);
}

} // namespace

void AdventureMenu::AddChatEntity(const char* pName, const char* pScript, const char* pImagePath)
{
    if (!pName || !pScript) return;
    if (!mChatMembers) mChatMembers.reset(new BirchLinkedList(true));

    BirchBitmap* rPortrait = nullptr;
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (rLibrary && pImagePath && strcasecmp(pImagePath, "Null")) {
        // A member without a portrait of its own is shown in the plain frame.
        DataLibrary::QuietScope tQuiet(rLibrary);
        rPortrait = rLibrary->GetBitmap(pImagePath);
    }
    ChatMemberPack* tMember = new ChatMemberPack();
    tMember->mScript = pScript;
    tMember->rPortrait = rPortrait ? rPortrait : mRes.rCampfire[cxImgFrame];
    mChatMembers->AddElementAsTail(pName, tMember, ChatMemberPack::DeleteThis);
}

void AdventureMenu::ClearChatMembers()
{
    if (mChatMembers) mChatMembers->ClearList();
}

void AdventureMenu::ActivateChatMenu()
{
    if (!mChatMembers || mChatMembers->GetListSize() < 1) return;
    mIsChatActive = true;
    adventure_menu::LayOutIconGrid(mChatGrid.get(), 7, 1, 3, 1, mChatMembers->GetListSize());
}

void AdventureMenu::UpdateChatMenu()
{
    if (!mIsChatActive || !mChatMembers) {
        if (!mChatMembers) mIsChatActive = false;
        if (mChatFade > 0) mChatFade--;
        return;
    }
    if (mChatFade < 10) mChatFade++;
    if (mChatCursor < 0 || mChatCursor >= mChatGrid->GetListSize()) mChatCursor = 0;
    if (!mChatGrid->GetElementBySlot(mChatCursor)) {
        mStartedHidingThisTick = true;
        mIsChatActive = false;
        PlaySound("Menu|ChangeHighlight");
        return;
    }

    mChatCursor = adventure_menu::StepOnIconGrid(mChatGrid.get(), mChatCursor);
    const bool tClickChooses =
        mChatFade >= 10 && mImagesReady &&
        ClickOnChatCard(mChatGrid.get(), mChatMembers->GetListSize(), mRes.rCampfire[cxImgChatFrame], mChatCursor);

    if (Pressed("Activate") || tClickChooses) {
        const ChatMemberPack* rMember = static_cast<const ChatMemberPack*>(mChatMembers->GetElementBySlot(mChatCursor));
        if (!rMember) {
            PlaySound("Menu|ChangeHighlight");
            return;
        }
        // The script may register the members again; run it from a copy of its path.
        const std::string tScript = rMember->mScript;
        mIsChatActive = false;
        Hide();
        LuaManager* rLua = LuaManager::Fetch();
        if (rLua) rLua->ExecuteLuaFile(tScript.c_str(), 2, "S", "Hello", "S", "IsFireside");
        return;
    }
    if (Pressed("Cancel")) {
        mStartedHidingThisTick = true;
        mIsChatActive = false;
        PlaySound("Menu|ChangeHighlight");
    }
}

void AdventureMenu::RenderChatMenu()
{
    if (mChatFade < 1 || !mImagesReady || !mChatMembers) return;
    adventure_menu::DrawIconGridVeil(mChatFade);
    BirchBitmap* const* rImg = mRes.rCampfire;
    const float tAlpha = mChatFade / 10.0f;
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
    rImg[cxImgHeader]->Draw(427.0f, 45.0f);
    mRes.rFontCampfireHeader->DrawText(683.0f, 57.0f, 8, 1.0f, "Chat Menu");
    KestrelColor::ClearMixer();

    BirchBitmap* rFrame = rImg[cxImgChatFrame];
    const float tWidth = static_cast<float>(rFrame->GetTrueWidth());
    const float tHeight = static_cast<float>(rFrame->GetTrueHeight());
    const float tOut = EasingFunction::QuadraticOut(static_cast<float>(mChatFade), 10.0f);
    // Portraits first, then the names under them inside their cards; both walks stop at
    // the shorter list.
    for (int tPass = 0; tPass < 2; tPass++) {
        BirchLinkedListEntry* rMember = mChatMembers->GetHeadEntry();
        for (BirchLinkedListEntry* rCell = mChatGrid->GetHeadEntry(); rCell && rMember;
             rCell = rCell->rNext, rMember = rMember->rNext) {
            const GridPackage* rGrid = static_cast<const GridPackage*>(rCell->rData);
            const float tHigh = EasingFunction::QuadraticInOut(static_cast<float>(rGrid->mUnused), 10.0f);
            const float tBright = 0.75f + 0.25f * tHigh;
            const float tScale = 1.0f + 0.495f * tHigh;
            const float tCentreX = cxCentreX + (rGrid->mXPos - cxCentreX) * tOut;
            const float tX = tCentreX - tWidth * tScale / 2.0f;
            const float tY = cxCentreY + (rGrid->mYPos - cxCentreY) * tOut - tHeight * tScale / 2.0f;
            BirchBitmap* rPortrait = static_cast<const ChatMemberPack*>(rMember->rData)->rPortrait;
            const PortraitPlace tPortrait = PlacePortrait(rPortrait, tWidth);
            KestrelColor::SetMixer(tBright, tBright, tBright, tAlpha);
            if (tPass == 0) {
                rFrame->DrawScaled(tX, tY, tScale, tScale);
                if (rPortrait) {
                    rPortrait->DrawScaled(tX + tPortrait.mLeft * tScale, tY + tPortrait.mTop * tScale,
                                          tScale * tPortrait.mTimes, tScale * tPortrait.mTimes);
                }
            } else {
                adventure_menu::PickerCard tCard;
                tCard.mLeft = tX;
                tCard.mTop = tY;
                tCard.mSide = tWidth;
                tCard.mHeight = tHeight;
                tCard.mScale = tScale;
                tCard.mGap = std::max(tCard.mGap, cxNameMargin * tScale * tHigh);
                tCard.mPictureBottom =
                    rPortrait ? tPortrait.mTop + adventure_menu::PictureBottomIn(rPortrait, 0.0f) * tPortrait.mTimes : 0.0f;
                const char* rName = rMember->rName;
                adventure_menu::DrawNamesInCard(mRes.rFontCampfireMain, tCard, &rName, 1, tScale * cxNameGrowth);
            }
        }
    }
    KestrelColor::ClearMixer();
    // What each key does here, with the keys as the player has them bound.
    const std::string tKeys = std::string(ControlManager::KeyLabel("Activate")) + ": talk    " +
                              ControlManager::KeyLabel("Cancel") + ": back to the campfire";
    adventure_menu::DrawKeyHint(mRes.rFontCampfireMain, { "Arrows: choose who to talk to", tKeys }, tAlpha);
}
