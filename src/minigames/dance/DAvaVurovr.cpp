// The dancer: glides by quadratic ease, a short pulse with a growing ghost, and a
// frame clock over the active move.
#include "minigames/dance/DAvaVurovr.h"

#include "core/base/BirchLinkedList.h"
#include "core/math/EasingFunction.h"
#include "minigames/dance/DAvaVurovMove.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>
#include <strings.h>

DAvaVurovr::DAvaVurovr()
{
    mType = cxTypeCode;
    mMoves = new BirchLinkedList(true);
    mMoves->SetCaseSensitivity(true);
}

DAvaVurovr::~DAvaVurovr()
{
    delete mMoves;
}

int DAvaVurovr::GetMoveCount() const
{
    return mMoves->GetListSize();
}

// The list receives DeleteThis along with the move so that it can destroy it. The first move
// registered takes slot 0, the idle slot, so it has to be registered before the others. A null
// name or move is ignored.
void DAvaVurovr::RegisterMove(const char* pName, DAvaVurovMove* pMove)
{
    if (!pName || !pMove) return;
    mMoves->AddElementAsTail(pName, pMove, DAvaVurovMove::DeleteThis);
}

DAvaVurovMove* DAvaVurovr::GetDanceMove(const char* pName) const
{
    if (!pName) return nullptr;
    return static_cast<DAvaVurovMove*>(mMoves->GetElementByName(pName));
}

// The frame clock restarts even if the same move is already playing. A null name, "Idle" in any
// letter case or an unknown name selects slot 0.
void DAvaVurovr::SetActiveMove(const char* pName)
{
    mFrameTick = 0;
    mFrameIndex = 0;
    mActiveMove = 0;
    if (!pName || !strcasecmp(pName, "Idle")) return;
    const int tSlot = mMoves->GetSlotOfElementByName(pName);
    mActiveMove = tSlot > 0 ? tSlot : 0;
}

// A glide starts from the current position, so a call during another glide continues from there
// without a jump. A length below 1 places the dancer at once and cancels any glide.
void DAvaVurovr::MoveTo(float pX, float pY, int pTicks)
{
    if (pTicks < 1) {
        mX = pX;
        mY = pY;
        mGlideTick = 0;
        mGlideLength = 0;
        return;
    }
    mGlideTick = 0;
    mGlideLength = pTicks;
    mGlideStartX = mX;
    mGlideStartY = mY;
    mGlideTargetX = pX;
    mGlideTargetY = pY;
}

void DAvaVurovr::SetSizeBoost(float pBoost)
{
    mPulseTick = 0;
    mSizeBoost = pBoost;
}

void DAvaVurovr::Update()
{
    if (mGlideTick < mGlideLength) {
        // Counting before easing lets the last step reach the target: in a glide of 10 ticks, the
        // tenth update eases 10 of 10.
        mGlideTick++;
        const float tEase = EasingFunction::QuadraticOut(static_cast<float>(mGlideTick), static_cast<float>(mGlideLength));
        mX = mGlideStartX + (mGlideTargetX - mGlideStartX) * tEase;
        mY = mGlideStartY + (mGlideTargetY - mGlideStartY) * tEase;
    }
    if (mPulseTick < cxPulseTicks) mPulseTick++;

    DAvaVurovMove* rMove = static_cast<DAvaVurovMove*>(mMoves->GetElementBySlot(mActiveMove));
    if (!rMove) return;
    mFrameTick++;
    // A frame of 3 ticks gives way on its third update; one left at 0 ticks lasts a single update.
    if (mFrameTick >= rMove->GetFrameTicks(mFrameIndex)) {
        mFrameTick = 0;
        mFrameIndex++;
        if (mFrameIndex >= rMove->GetFrameCount()) {
            mFrameIndex = 0;
            // Idle loops through this same path, since selecting slot 0 again restarts it at frame
            // 0.
            SetActiveMove("Idle");
        }
    }
}

void DAvaVurovr::Render()
{
    DAvaVurovMove* rMove = static_cast<DAvaVurovMove*>(mMoves->GetElementBySlot(mActiveMove));
    BirchBitmap* rImage = rMove ? rMove->GetImage(mFrameIndex) : nullptr;
    if (!rImage) return;
    const float tPulse = static_cast<float>(mPulseTick);
    const float p = mPulseTick < 4 ? EasingFunction::QuadraticOut(tPulse, 4.0f)
                                   : 1.0f - EasingFunction::QuadraticIn(tPulse - 4.0f, 8.0f);
    float b = 1.0f + p * mSizeBoost;
    if (mSizeBoost <= 0.0f) b = 1.0f;

    GLfloat tColor[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
    // The caller's colour carries the game's fade, so it is saved here and put back once the ghost
    // has set its own.
    glGetFloatv(GL_CURRENT_COLOR, tColor);
    glPushMatrix();
    glTranslatef(mX, mY, 0.0f);
    glScalef(4.0f, 4.0f, 1.0f);
    // The ghost shows for the first 4 ticks of a pulse and is drawn first, so the dancer covers
    // it.
    if (mPulseTick < 4) {
        glPushMatrix();
        glScalef(b, b, 1.0f);
        glColor4f(1.0f, 1.0f, 1.0f, 0.1f);
        rImage->Draw(-24.0f, -24.0f);
        glPopMatrix();
        glColor4fv(tColor);
    }
    // Offsets of -24 centre a 48 by 48 frame on the dancer's position; at scale 4 it spans 192
    // units.
    rImage->Draw(-24.0f, -24.0f);
    glPopMatrix();
}
