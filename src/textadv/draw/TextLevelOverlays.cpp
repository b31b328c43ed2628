// Map overlays over the world pane and the full-screen player map: their lists,
// their per-tick fades and scrolling, and their drawing.
#include "textadv/level/TextLevel.h"

#include "core/base/BirchLinkedList.h"
#include "core/data/DataLibrary.h"
#include "core/math/EasingFunction.h"
#include "core/math/KestrelColor.h"
#include "present/images/BirchBitmap.h"
#include "present/input/ControlManager.h"
#include "textadv/draw/HarshOverlayPack.h"
#include "textadv/draw/TextLevelDrawHelpers.h"
#include "textadv/draw/TextLevelPlayerMapPack.h"

#include <SDL_opengl.h>
#include <cmath>
#include <cstdlib>

namespace {

// Must equal the reference RenderAutomap hands to BeginStencilMask, or the overlays would fail the
// stencil test inside the pane.
constexpr int cxWorldStencil = 11;

// Gives null without a library or a path. Callers store that null, and the drawing loops skip such
// entries.
BirchBitmap* FindImage(const char* pPath)
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    return (rLibrary && pPath) ? rLibrary->GetBitmap(pPath) : nullptr;
}

} // namespace

// ---- Overlays ----

void TextLevel::ClearOverlays()
{
    mDraw.mOverlays->ClearList();
}

// The mode is stored unchecked, since any value other than the two named ones selects the third
// way of drawing.
void TextLevel::RegisterOverlay(const char* pName, const char* pImagePath, int pMode, float pOffsetX, float pOffsetY,
                                float pSpeedX, float pSpeedY, float pWrapWidth, float pWrapHeight)
{
    if (!pName || !pImagePath) return;
    // A wrap size of 0 or below, or not a number, can bring no offset back into range.
    if (!(pWrapWidth > 0.0f) || !(pWrapHeight > 0.0f) || !std::isfinite(pWrapWidth) || !std::isfinite(pWrapHeight)) return;
    // Raw memory with no constructor run, so Initialize has to give each field a value before the
    // record is used.
    HarshOverlayPack* nOverlay = static_cast<HarshOverlayPack*>(malloc(sizeof(HarshOverlayPack)));
    if (!nOverlay) return;
    nOverlay->Initialize();
    nOverlay->mMode = pMode;
    // An offset beyond the wrap size is accepted as it is, and the first Scroll brings it back:
    // offset 130 with speed 1 and wrap 64 becomes 131, then 3.
    nOverlay->mOffsetX = pOffsetX;
    nOverlay->mOffsetY = pOffsetY;
    nOverlay->mSpeedX = pSpeedX;
    nOverlay->mSpeedY = pSpeedY;
    nOverlay->mWrapWidth = pWrapWidth;
    nOverlay->mWrapHeight = pWrapHeight;
    // A missing image does not stop the registration: the overlay stays in the list undrawn, and
    // ModifyOverlay can give it an image later.
    nOverlay->rImage = FindImage(pImagePath);
    mDraw.mOverlays->AddElementAsTail(pName, nOverlay);
}

// Swaps the image only; offset, speed, wrap size and place in the list stay. A null path clears
// the image, which hides the overlay.
void TextLevel::ModifyOverlay(const char* pName, const char* pImagePath)
{
    if (!pName) return;
    HarshOverlayPack* rOverlay = static_cast<HarshOverlayPack*>(mDraw.mOverlays->GetElementByName(pName));
    if (rOverlay) rOverlay->rImage = FindImage(pImagePath);
}

void TextLevel::UpdateOverlays()
{
    // The timer is the fade: it climbs to cxOverlayTicks while the mode is on and falls to 0 once
    // it is off. Overlays keep scrolling while they fade out and stand still at 0.
    if (mDraw.mOverlayMode) {
        if (mDraw.mOverlayTimer < TextLevelDrawData::cxOverlayTicks) mDraw.mOverlayTimer++;
    } else {
        if (mDraw.mOverlayTimer > 0) mDraw.mOverlayTimer--;
        if (mDraw.mOverlayTimer == 0) return;
    }
    for (BirchLinkedListEntry* rEntry = mDraw.mOverlays->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        static_cast<HarshOverlayPack*>(rEntry->rData)->Scroll();
    }
}

void TextLevel::RenderOverlays()
{
    if (mDraw.mOverlayTimer <= 0) return;
    const TwoDimensionReal& rPane = mWorldPane;
    const float tPaneW = rPane.mRgt - rPane.mLft;
    const float tPaneH = rPane.mBot - rPane.mTop;
    // The timer sets the opacity shared by all overlays: 5 of 20 ticks gives 0.25.
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, static_cast<float>(mDraw.mOverlayTimer) / TextLevelDrawData::cxOverlayTicks);
    for (BirchLinkedListEntry* rEntry = mDraw.mOverlays->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const HarshOverlayPack* rOverlay = static_cast<const HarshOverlayPack*>(rEntry->rData);
        BirchBitmap* rImage = rOverlay->rImage;
        if (!rImage) continue;
        if (rOverlay->mMode == HarshOverlayPack::cxModeCentred) {
            // Each pixel takes a centred picture once and is then marked above the mask's value.
            glStencilFunc(GL_EQUAL, cxWorldStencil, 0xFF);
            // A drawn pixel goes from 11 to 12, so a later centred or cxModeTiled overlay fails
            // its equal test there.
            glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
            glPushMatrix();
            glTranslatef(rPane.mXCenter, rPane.mYCenter, 0.0f);
            // The origin already lies on the pane's centre, so zoom grows the picture around that
            // point. Drawing from minus half its size keeps it centred: a 200 pixel wide image
            // starts at -100.
            glScalef(mCurrentZoom, mCurrentZoom, 1.0f);
            rImage->Draw(-static_cast<float>(rImage->GetTrueWidth()) / 2.0f, -static_cast<float>(rImage->GetTrueHeight()) / 2.0f);
            glPopMatrix();
            continue;
        }
        // GL_LEQUAL passes where the reference is at most the stored value, so 11 passes on plain
        // mask pixels (11) and on those a centred picture raised to 12.
        glStencilFunc(rOverlay->mMode == HarshOverlayPack::cxModeTiled ? GL_EQUAL : GL_LEQUAL, cxWorldStencil, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        // Must come before the wrap calls, which act on the bound texture.
        rImage->Bind();
        GLint tWrapS = GL_REPEAT, tWrapT = GL_REPEAT;
        // The wrap modes belong to the texture, not to this draw, so they are saved here and put
        // back afterwards for other users of the image.
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &tWrapS);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &tWrapT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        // Pixels become repeats of the image: offset 32, wrap 128 and a 512 pixel pane give u from
        // 0.25 to 4.25, four repeats across. A growing offset moves the picture left.
        const float tU0 = rOverlay->mOffsetX / rOverlay->mWrapWidth;
        const float tU1 = tU0 + tPaneW / rOverlay->mWrapWidth;
        const float tV0 = rOverlay->mOffsetY / rOverlay->mWrapHeight;
        const float tV1 = tV0 + tPaneH / rOverlay->mWrapHeight;
        const float tS[4] = { tU0, tU1, tU1, tU0 };
        // The top corners take the larger v, so v falls from the top of the pane to the bottom.
        const float tT[4] = { tV1, tV1, tV0, tV0 };
        glBegin(GL_QUADS);
        textdraw::EmitQuad(rPane.mLft, rPane.mTop, rPane.mRgt, rPane.mBot, 0.0f, tS, tT);
        glEnd();
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, tWrapS);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, tWrapT);
    }
    // Puts back the test and operations BeginStencilMask had set, as the last overlay may have
    // left others in force.
    glStencilFunc(GL_EQUAL, cxWorldStencil, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    KestrelColor::ClearMixer();
}

// ---- Player map ----

void TextLevel::RegisterPlayerMapLayer(const char* pName, int pPriority, const char* pImagePath)
{
    if (!pName || !pImagePath) return;
    TextLevelPlayerMapPack* nLayer = static_cast<TextLevelPlayerMapPack*>(malloc(sizeof(TextLevelPlayerMapPack)));
    if (!nLayer) return;
    // Starts the layer hidden, so it is not drawn until SetPlayerMapLayerVisible shows it.
    nLayer->Initialize();
    nLayer->mPriority = pPriority;
    nLayer->rImage = FindImage(pImagePath);
    mDraw.mPlayerMapLayers->AddElementAsTail(pName, nLayer);
    // Sorted at each insertion so that drawing can simply walk from the head, with higher
    // priorities landing on top. Equal priorities compare as 0, so the comparator sets no order
    // among them.
    mDraw.mPlayerMapLayers->SortListUsing(CompareMapEntriesByPriority);
}

void TextLevel::SetPlayerMapLayerVisible(const char* pName, bool pVisible)
{
    if (!pName) return;
    TextLevelPlayerMapPack* rLayer = static_cast<TextLevelPlayerMapPack*>(mDraw.mPlayerMapLayers->GetElementByName(pName));
    if (rLayer) rLayer->mIsVisible = pVisible;
}

// Returns whether input counts as taken after this tick. An active map claims it; an inactive one
// passes the flag through, even while still fading out.
bool TextLevel::UpdatePlayerMap(bool pInputTaken)
{
    if (!mDraw.mPlayerMapActive) {
        if (mDraw.mPlayerMapTimer > 0) mDraw.mPlayerMapTimer--;
        return pInputTaken;
    }
    // Comes before the input test so that the fade-in advances even when something else has taken
    // the input.
    if (mDraw.mPlayerMapTimer < TextLevelDrawData::cxPlayerMapTicks) mDraw.mPlayerMapTimer++;
    if (pInputTaken) return true;
    ControlManager* rControls = ControlManager::Fetch();
    // The result is still true on the tick Escape is pressed, so the caller sees that press as
    // taken.
    if (rControls && rControls->IsFirstPress("Escape")) DeactivatePlayerMap();
    return true;
}

void TextLevel::RenderPlayerMap()
{
    // Tests the timer, not the active flag, so the map stays on screen while it fades out.
    if (mDraw.mPlayerMapTimer < 1) return;
    KestrelColor::SetMixer(1.0f, 1.0f, 1.0f,
                           EasingFunction::QuadraticInOut(static_cast<float>(mDraw.mPlayerMapTimer),
                                                          static_cast<float>(TextLevelDrawData::cxPlayerMapTicks)));
    for (BirchLinkedListEntry* rEntry = mDraw.mPlayerMapLayers->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const TextLevelPlayerMapPack* rLayer = static_cast<const TextLevelPlayerMapPack*>(rEntry->rData);
        if (rLayer->mIsVisible && rLayer->rImage) rLayer->rImage->Draw();
    }
    KestrelColor::ClearMixer();
}
