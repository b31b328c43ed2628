// Drawing of the visual-novel level: the shaken scene with its cross-faded (and
// perhaps inverted) background, the dialogue and the two corner buttons (the one under
// the mouse lit as on the title), drawn a second time one screen away while the
// picture rolls, the creepy overlay, the settings overlay and the fade-in cover.
#include "novel/level/VeilwoodLevel.h"

#include "core/base/DebugManager.h"
#include "core/math/KestrelColor.h"
#include "core/options/OptionsManager.h"
#include "novel/dialogue/VeilwoodDialogue.h"
#include "novel/menus/VeilwoodScreenSupport.h"
#include "novel/menus/VeilwoodSettingsMenu.h"
#include "present/display/DisplayManager.h"
#include "present/images/BirchBitmap.h"
#include "world/maps/MapManager.h"

#include <SDL_opengl.h>

namespace {
constexpr float cxCreepyAlpha = 0.12f;

// A background picture at half scale, its offset counted in picture pixels.
void DrawHalfScale(BirchBitmap* pImage, float pOffset)
{
    // The offset is applied inside the half scale, so an offset of -100 moves the picture 50
    // canvas pixels left; the investigation clicks use the same 0.5 factor. The inverse scale then
    // restores the matrix, as nothing is pushed.
    glScalef(0.5f, 0.5f, 1.0f);
    pImage->Draw(pOffset, 0.0f);
    glScalef(2.0f, 2.0f, 1.0f);
}
} // namespace

// Below cxCrossFadeTicks the previous picture is drawn at full strength and the current one over
// it with alpha tick / 45, so tick 15 gives a third; from 45 on only the current one is drawn. It
// changes no member, which lets Render call it twice in a frame with the same result.
void VeilwoodLevel::RenderBackground(bool pInvert)
{
    DisplayManager* rDisplay = DisplayManager::Fetch();
    if (mCrossFadeTick < cxCrossFadeTicks) {
        const float tAlpha = mCrossFadeTick / static_cast<float>(cxCrossFadeTicks);
        glTranslatef(0.0f, 0.0f, -1.0f);
        if (pInvert && rDisplay) rDisplay->ActivateProgram("VeilwoodLevel ColorInvert");
        KestrelColor::ClearMixer();
        if (rPreviousBackground) DrawHalfScale(rPreviousBackground, mBackgroundOffset);
        if (rBackground) {
            KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, tAlpha);
            DrawHalfScale(rBackground, mBackgroundOffset);
        } else {
            // With the background removed, black thickens over the previous picture instead. Once
            // the fade has ended, neither branch draws anything.
            BirchBitmap::DrawRectFill(0.0f, 0.0f, veilwood::cxCanvasW, veilwood::cxCanvasH,
                                      KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, tAlpha));
        }
        KestrelColor::ClearMixer();
        if (rDisplay) rDisplay->ActivateProgram(nullptr);
        glTranslatef(0.0f, 0.0f, 1.0f);
    } else if (rBackground) {
        glTranslatef(0.0f, 0.0f, -1.0f);
        if (pInvert && rDisplay) rDisplay->ActivateProgram("VeilwoodLevel ColorInvert");
        DrawHalfScale(rBackground, mBackgroundOffset);
        if (rDisplay) rDisplay->ActivateProgram(nullptr);
        glTranslatef(0.0f, 0.0f, 1.0f);
    }
}

void VeilwoodLevel::RenderCornerHover()
{
    // The open settings overlay covers the scene, so the buttons beneath it must not light up.
    if (VeilwoodSettingsMenu::Fetch()->IsOpen()) return;
    if (mExitRect.IsPointWithin(mMouseX, mMouseY)) veilwood::DrawCornerHighlight(mExitRect);
    else if (mSettingsRect.IsPointWithin(mMouseX, mMouseY)) veilwood::DrawCornerHighlight(mSettingsRect);
}

void VeilwoodLevel::Render()
{
    MapManager::xHasRenderedMenus = true;
    // The constructor sets this only when both corner images were found, which is why they are
    // drawn below without a null check. Leaving here comes before any translation that would need
    // undoing.
    if (!mAssetsReady) return;

    DebugManager::PushPrint(false, "Rendering VeilwoodLevel.\n");
    VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
    const bool tFlashing = OptionsManager::xAllowFlashingImages;
    glTranslatef(mShakeOffset, 0.0f, 0.0f);

    const float tRoll = rDialogue->GetRenderDoubleOffset();
    // With flashing images disallowed, a roll offset is ignored altogether and the scene is drawn
    // once, in place.
    const bool tRolling = tRoll != 0.0f && tFlashing;
    if (tRolling) glTranslatef(0.0f, tRoll, 0.0f);

    RenderBackground(rDialogue->IsBackgroundInverted() && tFlashing);
    DebugManager::Print("Rendered background.\n");
    rDialogue->Render();
    rExitImage->Draw();
    rSettingsImage->Draw();
    RenderCornerHover();
    DebugManager::Print("Rendered dialogue.\n");

    if (tRolling) {
        // The second copy one screen height away, like a television picture rolling.
        const float tOther = tRoll < 0.0f ? veilwood::cxCanvasH : -veilwood::cxCanvasH;
        // A roll of -200 lifts the first copy and bares the bottom 200 rows; the second, at
        // cxCanvasH - 200, fills them.
        glTranslatef(0.0f, tOther, 0.0f);
        // The flashing option needs no second test here, since tRolling already implies it.
        RenderBackground(rDialogue->IsBackgroundInverted());
        rDialogue->Render();
        rExitImage->Draw();
        rSettingsImage->Draw();
        glTranslatef(0.0f, -tOther, 0.0f);
        glTranslatef(0.0f, -tRoll, 0.0f);
        DebugManager::Print("Rendered double image.\n");
    }

    // Drawn after the roll is undone but before the shake is, so it shakes with the scene without
    // rolling.
    BirchBitmap* rCreepy = rDialogue->GetCreepyOverlay();
    if (rCreepy && tFlashing) {
        KestrelColor::SetMixer(1.0f, 1.0f, 1.0f, cxCreepyAlpha);
        rCreepy->Draw();
        KestrelColor::ClearMixer();
    }

    // The shake ends here, keeping the settings overlay and the fade-in cover still.
    glTranslatef(-mShakeOffset, 0.0f, 0.0f);
    VeilwoodSettingsMenu::Fetch()->Render();

    // The cover goes from opaque at tick 0 to 1/45 at tick 44, and lies over the settings overlay
    // too.
    if (mFadeInTick < cxFadeInTicks) {
        BirchBitmap::DrawRectFill(-100.0f, 0.0f, veilwood::cxCanvasW + 100.0f, veilwood::cxCanvasH,
                                  KestrelColor::MapRGBAF(0.0f, 0.0f, 0.0f, 1.0f - mFadeInTick / static_cast<float>(cxFadeInTicks)));
    }
    DebugManager::PopPrint("Done rendering VeilwoodLevel.\n");
}
