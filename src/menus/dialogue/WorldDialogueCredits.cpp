// The dialogue box's credits: a darkened background picture and timed texts that
// fade in and out, closing the box after a set number of ticks or on Escape.
#include "menus/dialogue/WorldDialogue.h"

#include "core/base/BirchLinkedList.h"
#include "core/data/DataLibrary.h"
#include "menus/dialogue/CreditsPack.h"
#include "present/audio/AudioManager.h"
#include "present/display/DisplayManager.h"
#include "present/images/BirchBitmap.h"
#include "present/input/ControlManager.h"

#include <SDL_opengl.h>
#include <algorithm>

// Runs the credits from one tick counter: UpdateCredits advances it and drops finished texts, and
// RenderCredits takes the fade and the texts from the same value. Activation must come before
// CreateCreditsPack, because it replaces the list that owns the packs. The length and background
// are not reset here, so values set earlier carry over.
void WorldDialogue::ActivateCreditsMode()
{
    mIsCreditsMode = true;
    mCreditsTimer = 0;
    delete mCreditsList;
    mCreditsList = new BirchLinkedList(true);
}

void WorldDialogue::DeactivateCreditsMode()
{
    mIsCreditsMode = false;
    delete mCreditsList;
    mCreditsList = nullptr;
}

// A null path clears the background, leaving just the darkening and the texts.
void WorldDialogue::SetCreditsBackground(const char* pPath)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    rCreditsBackground = rLibrary && pPath ? rLibrary->GetBitmap(pPath) : nullptr;
}

void WorldDialogue::CreateCreditsPack()
{
    if (!mIsCreditsMode || !mCreditsList) return;
    CreditsPack* tPack = new CreditsPack();
    if (DataLibrary* rLibrary = DataLibrary::Fetch()) rLibrary->PushActiveEntity(tPack);
    // The list deletes the pack. All packs share one name, so they are removed by pointer.
    mCreditsList->AddElementAsTail("X", tPack, CreditsPack::DeleteThis);
}

void WorldDialogue::UpdateCredits()
{
    ControlManager* rControls = ControlManager::Fetch();
    const bool tEscape = rControls && rControls->IsFirstPress("Escape");
    // The bound keeps the counter from overflowing.
    if (!tEscape && mCreditsTimer < INT32_MAX) mCreditsTimer++;
    if (tEscape || mCreditsTimer >= mCreditsLength) {
        // The box closes at once, without its hide fade.
        mIsShown = false;
        mHideTimer = -1;
        DeactivateCreditsMode();
        Wipe();
        // Only a skip fades the music; credits that run out leave it playing.
        if (tEscape) {
            if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->FadeMusic(60);
        }
        ClearDialogueLockout();
        return;
    }

    BirchLinkedListEntry* rEntry = mCreditsList ? mCreditsList->GetHeadEntry() : nullptr;
    while (rEntry) {
        // The next entry is read first because removing the pack also frees its entry.
        BirchLinkedListEntry* rNext = rEntry->rNext;
        CreditsPack* rPack = static_cast<CreditsPack*>(rEntry->rData);
        rPack->Update();
        if (rPack->IsComplete(mCreditsTimer)) mCreditsList->RemoveElementP(rPack);
        rEntry = rNext;
    }
}

// For a length of 600 the alpha is 0 up to tick 15, 0.5 at 30, 1 from 45 to 570, 0.5 at 585 and 0
// at 600. The fade-in is tested first, so credits shorter than 45 ticks never fade out. The 64-bit
// arithmetic keeps extreme lengths from overflowing.
float WorldDialogue::ComputeCreditsAlpha(int pTimer, int pLength)
{
    float tAlpha = 1.0f;
    if (pTimer < 45) tAlpha = static_cast<float>(pTimer - 15) / 30.0f;
    else if (static_cast<int64_t>(pTimer) >= static_cast<int64_t>(pLength) - 30)
        tAlpha = static_cast<float>(static_cast<int64_t>(pLength) - pTimer) / 30.0f;
    return std::max(0.0f, std::min(1.0f, tAlpha));
}

void WorldDialogue::RenderCredits()
{
    const float tAlpha = ComputeCreditsAlpha(mCreditsTimer, mCreditsLength);
    // Texturing is off so the quad takes the plain colour, at most 75% black.
    glDisable(GL_TEXTURE_2D);
    glColor4f(0.0f, 0.0f, 0.0f, 0.75f * tAlpha);
    glBegin(GL_QUADS);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(1366.0f, 0.0f);
    glVertex2f(1366.0f, 768.0f);
    glVertex2f(0.0f, 768.0f);
    glEnd();
    glEnable(GL_TEXTURE_2D);

    if (rCreditsBackground) {
        glColor4f(1.0f, 1.0f, 1.0f, tAlpha);
        // Low definition doubles the picture and high definition halves it, so 683 by 384 and 2732
        // by 1536 both fill the canvas.
        if (DisplayManager::xLowDefinitionFlag) {
            rCreditsBackground->DrawScaled(0.0f, 0.0f, 2.0f, 2.0f);
        } else {
            glPushMatrix();
            glScalef(0.5f, 0.5f, 1.0f);
            rCreditsBackground->Draw();
            glPopMatrix();
        }
    }
    for (BirchLinkedListEntry* rEntry = mCreditsList ? mCreditsList->GetHeadEntry() : nullptr; rEntry;
         rEntry = rEntry->rNext) {
        static_cast<CreditsPack*>(rEntry->rData)->Render(mCreditsTimer);
    }
    // White is restored so that later drawing is not tinted or faded.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}
