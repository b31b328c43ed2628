// The adventure level's frame: background, actors in their two passes, tiles, map
// objects at their depths, view cones, field displays, fades and the hosted screens.
#include "adventure/field/AdventureLevel.h"

#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/field/ClimbablePackage.h"
#include "adventure/field/DoorPackage.h"
#include "adventure/field/ExitPackage.h"
#include "adventure/field/SavePointPackage.h"
#include "adventure/field/TilemapActor.h"
#include "adventure/debug/AdventureDebug.h"
#include "adventure/menu/AdventureMenu.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/DebugManager.h"
#include "core/base/Global.h"
#include "core/base/SysVar.h"
#include "core/data/DataLibrary.h"
#include "core/math/EasingFunction.h"
#include "menus/dialogue/WorldDialogue.h"
#include "minigames/generator/AdventureLevelGenerator.h"
#include "minigames/dance/DAvaVurovGame.h"
#include "minigames/running/RunningMinigame.h"
#include "platform/gl/GLEntryPoints.h"
#include "present/display/DisplayManager.h"
#include "present/display/ShaderUniform.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "present/images/QuadDraw.h"
#include "world/entities/EntityManager.h"
#include "world/maps/MapManager.h"
#include "world/tilemaps/TileLayer.h"

#include <SDL_opengl.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
// The canvas units that the full-screen quads, the letterbox bars and the underwater quad are laid
// out in. The framebuffer viewport in Render() and the spiral's centre at 683, 384 repeat the same
// size as plain numbers, so a change here has to be made there too.
constexpr float cxCanvasW = 1366.0f;
constexpr float cxCanvasH = 768.0f;

// Returns 0 when there is no display manager. RenderViewcones() reads 0 as "no program" and then
// leaves its uniform alone.
uint32_t ActiveProgram()
{
    DisplayManager* rDisplay = DisplayManager::Fetch();
    return rDisplay ? rDisplay->GetActiveProgramHandle() : 0;
}

// A script number cut to a whole number towards zero; NaN counts as 0, the rest is held to int range.
int WholeNumber(float pValue)
{
    // NaN is the one value that differs from itself, so this catches it before the cast, whose
    // result would be undefined.
    if (!(pValue == pValue)) return 0;
    // 2147483520 is the largest float below 2^31. Any larger one would overflow the cast, so from
    // here up the answer is the int maximum.
    if (pValue >= 2147483520.0f) return 2147483647;
    // The minimum is written as a subtraction because 2147483648 does not fit an int literal
    // before the minus sign is applied.
    if (pValue <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<int>(pValue);
}

// Fills the canvas rectangle with one colour under whatever blend function the caller has set. The
// corners go through the current matrix, so camera scale and offset move them like any other
// vertex. Texturing is switched back on and the colour returned to white, which the sprite draws
// that follow count on.
void FullQuad(float pR, float pG, float pB, float pA)
{
    glDisable(GL_TEXTURE_2D);
    glColor4f(pR, pG, pB, pA);
    glBegin(GL_QUADS);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(cxCanvasW, 0.0f);
    glVertex2f(cxCanvasW, cxCanvasH);
    glVertex2f(0.0f, cxCanvasH);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

// A 16-wide (or 32-wide) sprite 32 high drawn in two halves, the lower one a step nearer.
void TwoHalfSprite(BirchBitmap* pImage, float pX, float pY, float pW, float pDepth)
{
    pImage->Bind();
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 1.0f); glVertex3f(pX, pY, pDepth);
    glTexCoord2f(1.0f, 1.0f); glVertex3f(pX + pW, pY, pDepth);
    glTexCoord2f(1.0f, 0.5f); glVertex3f(pX + pW, pY + 16.0f, pDepth);
    glTexCoord2f(0.0f, 0.5f); glVertex3f(pX, pY + 16.0f, pDepth);
    const float tLower = pDepth - 0.0001f;
    // The middle edge is sent a second time at the new depth. Sharing its vertices would tilt the
    // lower half between two depths instead of keeping both halves flat.
    glTexCoord2f(0.0f, 0.5f); glVertex3f(pX, pY + 16.0f, tLower);
    glTexCoord2f(1.0f, 0.5f); glVertex3f(pX + pW, pY + 16.0f, tLower);
    glTexCoord2f(1.0f, 0.0f); glVertex3f(pX + pW, pY + 32.0f, tLower);
    glTexCoord2f(0.0f, 0.0f); glVertex3f(pX, pY + 32.0f, tLower);
    glEnd();
}

// BirchBitmap::Draw() is given just x and y, so the depth goes in through the matrix. The opposite
// translation afterwards puts the matrix back for the next object.
void DrawAtDepth(BirchBitmap* pImage, float pX, float pY, float pDepth)
{
    glTranslatef(0.0f, 0.0f, pDepth);
    pImage->Draw(pX, pY);
    glTranslatef(0.0f, 0.0f, -pDepth);
}

// Walks the list in order and hands over each entry's data pointer; a null list counts as empty.
// The next link is read after the call, so a callback must not free the entry it is being run for.
// A return inside a callback skips that one element, not the rest of the walk.
template <typename T>
void ForEach(BirchLinkedList* pList, T pCall)
{
    if (!pList) return;
    for (BirchLinkedListEntry* rEntry = pList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) pCall(rEntry->rData);
}

template <typename T>
void ForEachActor(T pCall)
{
    EntityManager* rEntities = EntityManager::Fetch();
    if (!rEntities) return;
    ForEach(rEntities->GetEntityList(), [&](void* pData) {
        RootObject* rObject = static_cast<RootObject*>(pData);
        // The entity list holds objects of several kinds, so the type code is checked before the
        // unchecked cast to TilemapActor.
        if (rObject && rObject->IsOfType(TilemapActor::cxTypeCode)) pCall(static_cast<TilemapActor*>(rObject));
    });
}

// A fight is drawn over the field once the reinforcement pulse is through.
bool FightCoversField(const AdventureLevel& pLevel)
{
    const AdventureCombatUI* rCombat = AdventureCombatUI::Fetch();
    return rCombat && rCombat->IsVisible() && !pLevel.IsPulsing();
}

// The generated floor's number and seed, top left from the given line, on a dark plate
// that starts no higher than the given edge (the stamina bar's lower edge).
void RenderFloorNumber(BirchFont* rUIFont, float tTop, float tPlateTop)
{
    // Stays 0, and is shown as floor 0, when the library or the variable is missing.
    int tFloor = 0;
    if (DataLibrary* rLibrary = DataLibrary::Fetch()) {
        DataLibrary::QuietScope tQuiet(rLibrary);
        const SysVar* rVar = rLibrary->GetSysVar("Root/Variables/Chapter5/Scenes/iCurrentMinesFloor");
        if (rVar) tFloor = WholeNumber(rVar->mNumeric);
    }
    // The longest result, a label with a negative ten-digit number, takes 17 characters, so 32
    // leaves room. The lines are built before drawing because the plate needs the wider of the two
    // widths.
    char tFloorLine[32];
    char tSeedLine[32];
    snprintf(tFloorLine, sizeof(tFloorLine), "Floor %i", tFloor);
    snprintf(tSeedLine, sizeof(tSeedLine), "Seed: %i", AdventureLevelGenerator::xLastSeed);
    const float tLineH = static_cast<float>(rUIFont->GetTextHeight());
    const float tTextW = static_cast<float>(std::max(rUIFont->GetTextWidth(tFloorLine), rUIFont->GetTextWidth(tSeedLine)));

    // A dark plate behind both lines keeps them readable over bright ground and sight cones.
    const float cxPad = 4.0f;
    glDisable(GL_TEXTURE_2D);
    glColor4f(0.0f, 0.0f, 0.0f, 0.7f);
    // The plate's top is the lower on screen of two edges: the text's top less the padding, and
    // the caller's limit. With the text at 8 and a limit of 0 it starts at 4.
    quaddraw::FillQuad(10.0f - cxPad, std::max(tTop - cxPad, tPlateTop), 10.0f + tTextW + cxPad, tTop + tLineH * 2.0f + cxPad);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    rUIFont->DrawTextArgs(10.0f, tTop, 0, 1.0f, "%s", tFloorLine);
    rUIFont->DrawTextArgs(10.0f, tTop + tLineH, 0, 1.0f, "%s", tSeedLine);
}

} // namespace

// Blends each channel, alpha included, in a straight line from start to end. At tick 15 of 60 a
// fade from alpha 0 to alpha 1 stands at 0.25. A tick count of zero or less divides by 1 instead.
KestrelColor AdventureLevel::ScriptFade::Current() const
{
    const float tEnd = mTicks > 0 ? static_cast<float>(mTicks) : 1.0f;
    const float tRatio = static_cast<float>(mTimer) / tEnd;
    return KestrelColor::MapRGBAF(mStart.r + (mEnd.r - mStart.r) * tRatio, mStart.g + (mEnd.g - mStart.g) * tRatio,
                                  mStart.b + (mEnd.b - mStart.b) * tRatio, mStart.a + (mEnd.a - mStart.a) * tRatio);
}

// Starts a fade, or with no ticks sets a held colour at once. The new fade may pick up from the
// old one, so the old state has to be read before any field is overwritten. Alternate blending is
// cleared here, so a script that wants it must call SetAlternateBlending() after this.
void AdventureLevel::ActivateScriptFade(int pTicks, const KestrelColor& pStart, const KestrelColor& pEnd, int pPass, bool pHold)
{
    mAlternateBlending = false;
    if (pTicks <= 0) {
        mScriptFade.mPass = pPass;
        mScriptFade.mStart = pStart;
        mScriptFade.mEnd = pEnd;
        // A fade already running keeps mIsActive set. With timer and length both 1, Current()
        // yields the end colour, and the next UpdateScriptFade() ends the fade and leaves the held
        // colour showing.
        mScriptFade.mTimer = 1;
        mScriptFade.mTicks = 1;
        // pHold is ignored here: without ticks to run, the hold flag is what keeps the colour on
        // screen.
        mScriptFade.mHold = true;
        return;
    }
    KestrelColor tStart = pStart;
    // A negative start alpha is a marker, not a colour: it asks to continue from what is showing.
    // A running fade gives its present blend. Otherwise the start is the new end colour, made
    // transparent unless the previous fade was held.
    if (pStart.a < 0.0f) {
        if (mScriptFade.mIsActive) {
            tStart = mScriptFade.Current();
        } else {
            tStart = pEnd;
            if (!mScriptFade.mHold) tStart.a = 0.0f;
        }
    }
    mScriptFade.mStart = tStart;
    mScriptFade.mEnd = pEnd;
    mScriptFade.mIsActive = true;
    mScriptFade.mHold = pHold;
    mScriptFade.mPass = pPass;
    mScriptFade.mTimer = 0;
    mScriptFade.mTicks = pTicks;
}

// The timer climbs to mTicks, and one further call clears the active flag. A fade of 3 ticks is
// therefore ended by the fourth call, which leaves the pure end colour in place for the step where
// timer and length are equal.
void AdventureLevel::UpdateScriptFade()
{
    if (!mScriptFade.mIsActive) return;
    if (mScriptFade.mTimer < mScriptFade.mTicks) {
        mScriptFade.mTimer++;
    } else {
        mScriptFade.mIsActive = false;
    }
}

// Render() calls this at three points: pass 0 under the actors and tiles, pass 1 over the field
// displays but under the combat screen, dialogue and menus, and pass 2 near the end. A fade draws
// in the pass it was given. Pass 3 is a combination: solid black at pass 1 and the fade's own
// colour at pass 2, so the screens drawn in between stand on black.
void AdventureLevel::RenderScriptFade(int pPass)
{
    if (pPass != mScriptFade.mPass) {
        if (mScriptFade.mPass != 3) return;
        // This returns before the active and hold flags are looked at, so the black is drawn for
        // as long as mPass is 3.
        if (pPass == 1) {
            FullQuad(0.0f, 0.0f, 0.0f, 1.0f);
            return;
        }
        if (pPass != 2) return;
    }
    // Multiplies the picture by the fade colour instead of covering it: a channel at 0.5 halves
    // what is there and white leaves it unchanged. The colour's alpha has no effect on the result
    // in this mode.
    if (mAlternateBlending) glBlendFunc(GL_DST_COLOR, GL_ZERO);
    if (mScriptFade.mIsActive) {
        const KestrelColor tColor = mScriptFade.Current();
        FullQuad(tColor.r, tColor.g, tColor.b, tColor.a);
    } else if (mScriptFade.mHold) {
        FullQuad(mScriptFade.mEnd.r, mScriptFade.mEnd.g, mScriptFade.mEnd.b, mScriptFade.mEnd.a);
    }
    // Back to ordinary alpha blending, which the later passes rely on.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Draws one frame, back to front. The world is drawn under the camera matrix, into the framebuffer
// when underwater, with lighting if it is on. The program is then dropped and the foreground and
// second actor pass follow. Last, the matrix is unwound and the displays, fades and hosted screens
// are drawn in canvas units. The matrix is undone by inverse calls rather than a push and pop, so
// each translation and scale needs its counterpart, and an early return between them would leave
// it changed.
void AdventureLevel::Render()
{
    // The level draws the screens it hosts itself: the map manager's backdrop and
    // menu stack stay away while an adventure level is up.
    MapManager::xHasRenderedMenus = true;
    const float tScale = mCameraScale;
    // The scale is divided by further down, so a scale near zero is turned away here.
    if (!mImagesComplete || tScale < 0.01f) return;
    // A fully opaque minigame hides the field, which is then not drawn at all.
    if (mRunningMinigame && mRunningMinigame->IsFullyOpaque()) {
        mRunningMinigame->Render();
        return;
    }

    float tShakeX = 0.0f;
    float tShakeY = 0.0f;
    if (mShakeTimer > 0) {
        // Picks a whole degree at random and turns it into an offset of 0.7 units: 90 degrees
        // gives about 0 across and 0.7 down. The offsets stay in locals because the same values
        // must be subtracted later.
        const float tAngle = static_cast<float>(rand() % 360) / 360.0f * 3.1415925f * 2.0f;
        tShakeX = std::cos(tAngle) * 0.7f;
        tShakeY = std::sin(tAngle) * 0.7f;
    }

    bool tUnderwater = false;
    // The framebuffer calls are function pointers and may be null, so they are tested along with
    // the framebuffer itself. If any of it is missing or incomplete, the frame is drawn straight
    // to the screen without the waves.
    if (mIsUnderwater && mFramebuffer && bglBindFramebuffer && bglCheckFramebufferStatus && bglActiveTexture) {
        bglBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (bglCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
            glViewport(0, 0, 1366, 768);
            tUnderwater = true;
        } else {
            DebugManager::ForcePrint("Error! Could not set up the framebuffers.\n");
            bglBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
    }

    RenderBackgroundLayers();

    // Together these steps place a world point at (point - camera) * scale + shake. With scale 2
    // and the camera's left at 100, x = 150 lands at 100 plus the shake. The background layers
    // were drawn before this and take no part in it.
    glTranslatef(tShakeX, tShakeY, 0.0f);
    glScalef(tScale, tScale, 1.0f);
    UpdateCameraPosition();
    // Copied after UpdateCameraPosition() has run. The copies are used for every later shift back
    // and forth, so the amounts cancel exactly.
    const float tCamLft = mCameraDimensions.mLft;
    const float tCamTop = mCameraDimensions.mTop;
    glTranslatef(-tCamLft, -tCamTop, 0.0f);
    // The visible range in 16-unit tiles with one tile to spare on each side. A camera top of 160
    // gives row 9. The cast cuts towards zero, so a left edge of 8 gives -0.5 and then column 0.
    const int tLft = static_cast<int>(tCamLft / 16.0f - 1.0f);
    const int tTop = static_cast<int>(tCamTop / 16.0f - 1.0f);
    const int tRgt = static_cast<int>(mCameraDimensions.mRgt / 16.0f + 1.0f);
    const int tBot = static_cast<int>(mCameraDimensions.mBot / 16.0f + 1.0f);

    RenderScriptFade(0);
    if (mIsLightingActive) RenderLights();

    RenderEntities(false);
    RenderTilemap(tLft, tTop, tRgt, tBot);
    RenderDoors();
    RenderClimbables();
    RenderChests();
    RenderExits();
    RenderSwitches();
    RenderSavePoints();
    RenderViewcones();
    RenderPerMapAnimations();
    RenderEntityUILayer();

    if (tUnderwater) {
        // Back to the screen and its own viewport; the framebuffer used the full canvas size,
        // while the window's picture may be offset and scaled.
        bglBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(DisplayManager::xHorizontalOffset, DisplayManager::xVerticalOffset, DisplayManager::xViewportW,
                   DisplayManager::xViewportH);
    }
    if (DisplayManager* rDisplay = DisplayManager::Fetch()) rDisplay->ActivateProgram(nullptr);
    mLightMap.Release();
    // RenderEntities() raises this flag and leaves it up, so the view cones and actor UI run with
    // it set. It is lowered here and again after the second pass.
    TilemapActor::xAllowRender = false;

    // Takes off the camera offset but keeps scale and shake, which the rock falls and foreground
    // layers are drawn under.
    glTranslatef(tCamLft, tCamTop, 0.0f);
    RenderRockFalls();
    // Only a frame whose world reached the framebuffer has anything to show through the waves.
    if (tUnderwater) {
        DisplayManager* rDisplay = DisplayManager::Fetch();
        bglActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, mFramebufferColor);
        if (rDisplay) {
            rDisplay->ActivateProgram("Underwater");
            ShaderUniform1i(rDisplay->GetActiveProgramHandle(), static_cast<int>(Global::Shared()->gLogicTicks), "uTimer");
        }
        // The quad is in canvas units, so the scale is lifted for it and put back afterwards for
        // the foreground. The texture's v runs from 1 at the top to 0 at the bottom because OpenGL
        // stores framebuffer rows from the bottom up.
        glScalef(1.0f / tScale, 1.0f / tScale, 1.0f);
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 1.0f); glVertex2f(0.0f, 0.0f);
        glTexCoord2f(1.0f, 1.0f); glVertex2f(cxCanvasW, 0.0f);
        glTexCoord2f(1.0f, 0.0f); glVertex2f(cxCanvasW, cxCanvasH);
        glTexCoord2f(0.0f, 0.0f); glVertex2f(0.0f, cxCanvasH);
        glEnd();
        glScalef(tScale, tScale, 1.0f);
        if (rDisplay) rDisplay->ActivateProgram(nullptr);
        // Clears the second texture unit and leaves unit 0 active, which the plain sprite draws
        // after this need.
        bglActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, 0);
        bglActiveTexture(GL_TEXTURE0);
    }

    RenderForegroundLayers();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

    glTranslatef(-tCamLft, -tCamTop, 0.0f);
    RenderEntities(true);
    // The notes float over everything of the world, actors of either pass included, and
    // read in full white whatever the lighting: they are the player's news, not scenery.
    RenderNotices();
    glTranslatef(tCamLft, tCamTop, 0.0f);
    TilemapActor::xAllowRender = false;

    // Undone in reverse order, scale before shake; the other way round the shake would be
    // multiplied by the scale and leave a remainder.
    glScalef(1.0f / tScale, 1.0f / tScale, 1.0f);
    glTranslatef(-tShakeX, -tShakeY, 0.0f);

    RenderFieldDisplays();
    RenderScriptFade(1);
    if (AdventureCombatUI* rCombat = AdventureCombatUI::Fetch()) {
        if (rCombat->IsVisible()) rCombat->Render();
    }
    RenderMajorAnimation();
    WorldDialogue* rDialogue = WorldDialogue::Fetch();
    // While resting, RenderFades() draws the dialogue itself, on top of its black; drawn here it
    // would be covered.
    if (rDialogue && rDialogue->IsVisible() && !mIsResting) rDialogue->Render();
    if (mAdventureMenu && mAdventureMenu->NeedsToRender()) mAdventureMenu->Render();
    if (mDebugMenu && mDebugMenu->IsVisible()) {
        mDebugMenu->Render();
    } else if (mDebugMenuTicked) {
        AdventureDebug::RenderOverlay();
    }
    RenderFades();
    RenderScriptFade(2);
    for (const std::unique_ptr<RayCollisionEngine>& rEngine : mRayCollisionEngines) {
        // The matrix is back in canvas units by now, so the camera offset and scale are passed
        // along instead.
        if (rEngine) rEngine->RenderLines(-tCamLft, -tCamTop, tScale);
    }
    if (mRunningMinigame) {
        mRunningMinigame->Render();
    } else if (mDanceMinigame) {
        mDanceMinigame->Render();
    }
}

void AdventureLevel::RenderEntities(bool pIsSecondPass)
{
    TilemapActor::xAllowRender = true;
    // Render() passes false for the pass before the tiles and true for the one after the
    // foreground, so the flag's value marks the second pass, whatever its name suggests.
    TilemapActor::xIsRenderingBeforeTiles = pIsSecondPass;
    ForEachActor([](TilemapActor* rActor) { rActor->Render(); });
}

void AdventureLevel::RenderTilemap(int pLft, int pTop, int pRgt, int pBot)
{
    if (mIsLightingActive) {
        const uint32_t tProgram = ActiveProgram();
        // Clears both row overrides before the first layer, so that no value from an earlier draw
        // carries over.
        ShaderUniform1i(tProgram, 0, "uUseOverrideX");
        ShaderUniform1i(tProgram, 0, "uUseOverrideY");
    }
    // A layer lit by no row of its own reads the light map through the layer program,
    // which does nothing else; the rest draw under the lighting program.
    DisplayManager* rDisplay = DisplayManager::Fetch();
    const bool tLayerProgram = rDisplay && mIsLightingActive && mLightMap.HasLayerProgram();
    bool tOnLayerProgram = false;
    ForEach(mLayers, [&](void* pData) {
        TileLayer* rLayer = static_cast<TileLayer*>(pData);
        const bool tWanted = tLayerProgram && rLayer->ComputeRowOverrideMode() == 0;
        // Programs are switched only when the need changes. Layers with modes 0, 0, 1, 0 cause
        // three switches, at the first, third and fourth, and the line after the loop makes the
        // fourth. rDisplay is not null here, since tWanted can be true only when it exists.
        if (tWanted != tOnLayerProgram) {
            rDisplay->ActivateProgram(tWanted ? AdventureLightMap::cxLayerProgram : AdventureLightMap::cxLightingProgram);
            tOnLayerProgram = tWanted;
        }
        rLayer->RenderRange(pLft, pTop, pRgt, pBot);
    });
    // The dislocations, doors and later objects expect the lighting program, so it is put back if
    // the last layer left the other one on.
    if (tOnLayerProgram) rDisplay->ActivateProgram(AdventureLightMap::cxLightingProgram);
    RenderDislocations();
}

// Each sprite starts 16 above the door's own y, so a door at y = 160 covers 144 to 176. The added
// 0.00005 is half of the step in TwoHalfSprite(), which puts the upper half that much above the
// base depth value and the lower half that much below it. A closed wide door is the exception and
// is drawn whole at the base. A door without the image for its state is not drawn.
void AdventureLevel::RenderDoors()
{
    ForEach(mDoorList, [](void* pData) {
        const DoorPackage* rDoor = static_cast<DoorPackage*>(pData);
        const float tX = static_cast<float>(rDoor->mX);
        const float tY = static_cast<float>(rDoor->mY);
        const float tBase = ObjectDepth(tY, rDoor->mDepth);
        if (!rDoor->mIsWide) {
            if (!rDoor->mIsOpened && rDoor->rClosedImage) {
                // A closed door of this kind sits one tile higher than the others; once open it
                // uses the normal position.
                const float tLift = rDoor->mIsSpaceDoorEW ? 16.0f : 0.0f;
                TwoHalfSprite(rDoor->rClosedImage, tX, tY - 16.0f - tLift, 16.0f, tBase + 0.00005f);
            } else if (rDoor->mIsOpened && rDoor->rOpenImage) {
                TwoHalfSprite(rDoor->rOpenImage, tX, tY - 16.0f, 16.0f, tBase + 0.00005f);
            }
        } else if (!rDoor->mIsOpened && rDoor->rClosedImage) {
            DrawAtDepth(rDoor->rClosedImage, tX, tY - 16.0f, tBase);
        } else if (rDoor->mIsOpened && rDoor->rOpenImage) {
            TwoHalfSprite(rDoor->rOpenImage, tX, tY - 16.0f, 32.0f, tBase + 0.00005f);
        }
    });
}

// Stacks a top piece, a run of middle pieces and a bottom piece, 16 units apart. Sprites 0 to 2
// make a ladder and 4 to 6 the other kind. When inactive, a ladder is not drawn at all, while the
// other kind shows sprite 3 alone.
void AdventureLevel::RenderClimbables()
{
    // The bottom edge of the map: a climbable's height beyond it would only draw
    // pieces nobody sees, and a huge height from map data would stall the frame.
    const float tMapBottom = static_cast<float>(mMapHeight) * 16.0f;
    ForEach(mClimbableList, [&](void* pData) {
        const ClimbablePackage* rClimb = static_cast<ClimbablePackage*>(pData);
        const float tX = static_cast<float>(rClimb->mX);
        float tY = static_cast<float>(rClimb->mY) - 16.0f;
        // Depth grows by 0.0001 for each 16 units of y, and by 0.0002 for each unit of
        // mUpperDepth. At y = 160 with mUpperDepth 0 this gives -0.5 + 0.0009 - 0.000049 =
        // -0.499149.
        const float tDepth = -0.5f + (static_cast<float>(rClimb->mY) / 16.0f - 1.0f) * 0.0001f - 0.000049f + rClimb->mUpperDepth * 0.0002f;
        BirchBitmap* rTop = nullptr;
        BirchBitmap* rMid = nullptr;
        BirchBitmap* rBot = nullptr;
        float tTopDepth = tDepth;
        if (rClimb->mIsLadder) {
            if (!rClimb->mIsActive) return;
            rTop = rSpriteImages[0];
            rMid = rSpriteImages[1];
            rBot = rSpriteImages[2];
        } else if (!rClimb->mIsActive) {
            if (rSpriteImages[3]) DrawAtDepth(rSpriteImages[3], tX, tY, tDepth);
            return;
        } else {
            rTop = rSpriteImages[4];
            rMid = rSpriteImages[5];
            rBot = rSpriteImages[6];
            // Takes the upper adjustment out again, so mUpperDepth shifts the top piece of a
            // ladder but not of this kind.
            tTopDepth = tDepth - rClimb->mUpperDepth * 0.0002f;
        }
        if (rTop) DrawAtDepth(rTop, tX, tY, tTopDepth);
        // The pieces below the top trade the upper adjustment for the lower one.
        float tPieceDepth = tDepth - rClimb->mUpperDepth * 0.0002f + rClimb->mLowerDepth * 0.0002f;
        const float tHeight = static_cast<float>(rClimb->mH);
        // A height of 48 gives three middle pieces at y, y + 16 and y + 32 and the bottom at y +
        // 48. A part tile rounds up, so 40 also gives three; 0 puts the bottom piece directly
        // under the top.
        for (float tDrawn = 0.0f; tDrawn < tHeight && tY < tMapBottom; tDrawn += 16.0f) {
            tY += 16.0f;
            tPieceDepth += 0.0001f;
            if (rMid) DrawAtDepth(rMid, tX, tY, tPieceDepth);
        }
        tY += 16.0f;
        tPieceDepth += 0.0001f;
        if (rBot) DrawAtDepth(rBot, tX, tY, tPieceDepth);
    });
}

// Chests share the door record, and both lists go through the same drawing code, so a fake chest
// gets no different treatment. A closed chest has one depth; an open one has its lower half split
// off.
void AdventureLevel::RenderChests()
{
    auto tDraw = [](void* pData) {
        const DoorPackage* rChest = static_cast<DoorPackage*>(pData);
        const float tX = static_cast<float>(rChest->mX);
        const float tY = static_cast<float>(rChest->mY);
        const float tDepth = ObjectDepth(tY, 0);
        if (!rChest->mIsOpened && rChest->rClosedImage) {
            DrawAtDepth(rChest->rClosedImage, tX, tY - 16.0f, tDepth);
        } else if (rChest->mIsOpened && rChest->rOpenImage) {
            TwoHalfSprite(rChest->rOpenImage, tX, tY - 16.0f, 16.0f, tDepth);
        }
    };
    ForEach(mChestList, tDraw);
    ForEach(mFakeChestList, tDraw);
}

void AdventureLevel::RenderExits()
{
    ForEach(mExitList, [](void* pData) {
        const ExitPackage* rExit = static_cast<ExitPackage*>(pData);
        // Staircases share one fixed depth whatever their y, and start at y itself without the
        // 16-unit lift of doors and chests.
        if (rExit->rStaircaseImage) DrawAtDepth(rExit->rStaircaseImage, static_cast<float>(rExit->mX), static_cast<float>(rExit->mY), -0.9f);
    });
}

void AdventureLevel::RenderSwitches()
{
    ForEach(mSwitchList, [](void* pData) {
        const DoorPackage* rSwitch = static_cast<DoorPackage*>(pData);
        BirchBitmap* rImage = rSwitch->mIsOpened ? rSwitch->rOpenImage : rSwitch->rClosedImage;
        if (!rImage) return;
        const float tX = static_cast<float>(rSwitch->mX);
        const float tY = static_cast<float>(rSwitch->mY) - 16.0f;
        const float tLower = ObjectDepth(static_cast<float>(rSwitch->mY), 0);
        rImage->Bind();
        glBegin(GL_QUADS);
        // TwoHalfSprite() does not fit here because its halves differ by a fixed step. A switch's
        // upper half sits at a constant -0.4, while the lower half takes its depth from the
        // switch's y.
        glTexCoord2f(0.0f, 1.0f); glVertex3f(tX, tY, -0.4f);
        glTexCoord2f(1.0f, 1.0f); glVertex3f(tX + 16.0f, tY, -0.4f);
        glTexCoord2f(1.0f, 0.5f); glVertex3f(tX + 16.0f, tY + 16.0f, -0.4f);
        glTexCoord2f(0.0f, 0.5f); glVertex3f(tX, tY + 16.0f, -0.4f);
        glTexCoord2f(0.0f, 0.5f); glVertex3f(tX, tY + 16.0f, tLower);
        glTexCoord2f(1.0f, 0.5f); glVertex3f(tX + 16.0f, tY + 16.0f, tLower);
        glTexCoord2f(1.0f, 0.0f); glVertex3f(tX + 16.0f, tY + 32.0f, tLower);
        glTexCoord2f(0.0f, 0.0f); glVertex3f(tX, tY + 32.0f, tLower);
        glEnd();
    });
}

void AdventureLevel::RenderSavePoints()
{
    // Two lit images alternate over 30 ticks: B for ticks 0 to 14, A for 15 to 29. The phase comes
    // from the shared tick count, so all lit save points change together.
    const bool tSecondLit = Global::Shared()->gLogicTicks % 30 < 15;
    ForEach(mSavePointList, [&](void* pData) {
        const SavePointPackage* rSave = static_cast<SavePointPackage*>(pData);
        float tX = static_cast<float>(rSave->mX);
        if (rSave->mIsBench) tX -= 8.0f;
        BirchBitmap* rImage = rSave->mIsLit ? (tSecondLit ? rSave->rLitImageB : rSave->rLitImageA) : rSave->rUnlitImage;
        const float tY = static_cast<float>(rSave->mY);
        if (rImage) DrawAtDepth(rImage, tX, tY, ObjectDepth(tY, 0));
    });
}

void AdventureLevel::RenderViewcones()
{
    // This leaves before the uniform is set, so there is nothing to put back.
    if (mHideViewcones || FightCoversField(*this)) return;
    const uint32_t tProgram = mIsLightingActive ? ActiveProgram() : 0;
    if (tProgram) ShaderUniform1i(tProgram, 1, "uIsViewcone");
    if (rWhitePixel) rWhitePixel->Bind();
    const TwoDimensionReal tCamera = mCameraDimensions;
    ForEachActor([&](TilemapActor* rActor) {
        // Only cones that can reach into the view: the camera grown by the actor's sight.
        const float tReach = rActor->GetViewDistance();
        const float tX = rActor->GetWorldX();
        const float tY = rActor->GetWorldY();
        // With a sight of 100 and the camera's left edge at 500, an actor at x = 399 is skipped
        // and one at 400 is kept.
        if (tX < tCamera.mLft - tReach || tX > tCamera.mRgt + tReach || tY < tCamera.mTop - tReach || tY > tCamera.mBot + tReach) return;
        rActor->RenderVisibilityCone(mIsLightingActive, 0.0f);
    });
    // The program stays in use for the actor UI that follows, which would otherwise be drawn as
    // view cones.
    if (tProgram) ShaderUniform1i(tProgram, 0, "uIsViewcone");
}

void AdventureLevel::RenderPerMapAnimations()
{
}

void AdventureLevel::RenderEntityUILayer()
{
    ForEachActor([](TilemapActor* rActor) { rActor->RenderUI(); });
}

// Draws in canvas units, after Render() has unwound the camera. The stamina bar, objectives and
// floor lines all need mLetterboxTimer below 1, so they give way as soon as the bars begin to
// show.
void AdventureLevel::RenderFieldDisplays()
{
    if (mStaminaBarTimer > 0 && mLetterboxTimer < 1 && rSpriteImages[7] && rSpriteImages[8] && rSpriteImages[9]) {
        // A maximum of zero counts as an empty bar and avoids the division. The bar's alpha
        // follows its timer: 15 is full and 6 is 0.4.
        const float tRatio = mStaminaMax > 0.0f ? mStamina / mStaminaMax : 0.0f;
        glColor4f(1.0f, 1.0f, 1.0f, static_cast<float>(mStaminaBarTimer) / 15.0f);
        rSpriteImages[7]->Draw();
        const float tW = static_cast<float>(rSpriteImages[8]->GetWidth());
        const float tH = static_cast<float>(rSpriteImages[8]->GetHeight());
        // Where the filled part ends. With a sprite 200 wide and a quarter of the stamina left,
        // this is 54: sprite 8 covers 4 to 54 and sprite 9 covers 54 to 204. The texture is cut at
        // the same ratio, so neither picture is squeezed.
        const float tEdge = 4.0f + tW * tRatio;
        if (tRatio > 0.0f) {
            rSpriteImages[8]->Bind();
            glBegin(GL_QUADS);
            glTexCoord2f(0.0f, 0.0f); glVertex2f(4.0f, 4.0f);
            glTexCoord2f(tRatio, 0.0f); glVertex2f(tEdge, 4.0f);
            glTexCoord2f(tRatio, 1.0f); glVertex2f(tEdge, 4.0f + tH);
            glTexCoord2f(0.0f, 1.0f); glVertex2f(4.0f, 4.0f + tH);
            glEnd();
        }
        if (tRatio < 1.0f) {
            rSpriteImages[9]->Bind();
            glBegin(GL_QUADS);
            glTexCoord2f(tRatio, 0.0f); glVertex2f(tEdge, 4.0f);
            glTexCoord2f(1.0f, 0.0f); glVertex2f(4.0f + tW, 4.0f);
            glTexCoord2f(1.0f, 1.0f); glVertex2f(4.0f + tW, 4.0f + tH);
            glTexCoord2f(tRatio, 1.0f); glVertex2f(tEdge, 4.0f + tH);
            glEnd();
        }
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    if (mLetterboxTimer < 1 && rUIFont && mObjectives && mObjectives->GetListSize() > 0) {
        float tY = 27.0f;
        const float tLineH = static_cast<float>(rUIFont->GetTextHeight());
        for (BirchLinkedListEntry* rEntry = mObjectives->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
            // An objective's text is the entry's name, and its data points to a one-byte
            // completion flag. Missing data counts as not complete, and a missing name still takes
            // up a line.
            const char* rText = rEntry->rName ? rEntry->rName : "";
            const uint8_t* rComplete = static_cast<const uint8_t*>(rEntry->rData);
            if (rComplete && *rComplete) {
                glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
                rUIFont->DrawTextArgs(0.0f, tY, 1, 1.0f, "%s: Complete", rText);
            } else {
                rUIFont->DrawTextArgs(0.0f, tY, 1, 1.0f, "%s", rText);
            }
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
            tY += tLineH;
        }
    }
    if (mLetterboxTimer > 0) {
        // The timer drives both darkness and height: at 10 the alpha is 0.4 and each bar is 34
        // high, at 25 they are opaque and 85 high.
        const float tAlpha = static_cast<float>(mLetterboxTimer) / 25.0f;
        const float tH = 85.0f * tAlpha;
        glDisable(GL_TEXTURE_2D);
        glColor4f(0.0f, 0.0f, 0.0f, tAlpha);
        glBegin(GL_QUADS);
        glVertex2f(0.0f, 0.0f); glVertex2f(cxCanvasW, 0.0f); glVertex2f(cxCanvasW, tH); glVertex2f(0.0f, tH);
        glVertex2f(0.0f, cxCanvasH - tH); glVertex2f(cxCanvasW, cxCanvasH - tH); glVertex2f(cxCanvasW, cxCanvasH); glVertex2f(0.0f, cxCanvasH);
        glEnd();
        glEnable(GL_TEXTURE_2D);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    // The combat screen and the pause menu's screens draw over the field without hiding
    // all of it; the floor's lines would show through their own texts in the same corner.
    const AdventureCombatUI* rCombat = AdventureCombatUI::Fetch();
    const bool tInCombat = rCombat && rCombat->IsVisible();
    const bool tInMenu = mAdventureMenu && mAdventureMenu->NeedsToRender();
    if (mIsRandomLevel && mLetterboxTimer < 1 && rUIFont && !tInCombat && !tInMenu) {
        // The bar's fill starts at y = 4, so its height plus 8 leaves 4 units between fill and
        // text. The sizes come from the sprites whether or not the bar is showing, so the lines do
        // not jump when it fades.
        RenderFloorNumber(rUIFont, rSpriteImages[8] ? static_cast<float>(rSpriteImages[8]->GetHeight()) + 8.0f : 8.0f,
                          rSpriteImages[7] ? static_cast<float>(rSpriteImages[7]->GetHeight()) : 0.0f);
    }
}


void AdventureLevel::RenderPulseSpiral()
{
    const float tTick = static_cast<float>(mReinforcementPulseTick);
    float tR = 0.0f, tG = 0.0f, tB = 0.0f;
    AdventureCombatUI* rCombat = AdventureCombatUI::Fetch();
    if (rCombat && rCombat->PlayerGetsInitiativeBonus()) {
        // With the initiative bonus the spiral is tinted: green is 0.5 at tick 15 and falls to 0
        // at tick 75, with blue 0.3 behind it. Without the bonus it is black.
        const float tShade = 0.5f * (1.0f - (tTick - 15.0f) / 60.0f);
        tG = tShade;
        tB = tShade - 0.3f;
    }
    // One slow turn takes 135 ticks. After tick 30 a further turn every 4.5 ticks is added,
    // starting from zero so that the angle does not jump.
    float tBase = tTick / 135.0f * 2.0f * 3.1415925f;
    if (mReinforcementPulseTick > 30) tBase += (tTick - 30.0f) / 4.5f * 2.0f * 3.1415925f;
    const float tRadius = 2253.9f * EasingFunction::QuadraticIn(tTick, 90.0f) + 15.0f;
    glDisable(GL_TEXTURE_2D);
    glColor4f(tR, tG, tB, 0.75f);
    glBegin(GL_TRIANGLES);
    for (int k = 0; k < 10; k++) {
        // Ten blades, each about a tenth of a circle. The far corner is at full radius where the
        // blade starts and at half radius where it ends, which gives the saw-toothed edge. The
        // 1.001 makes neighbours overlap slightly and hides the seam.
        const float tA = tBase + 0.628308f * static_cast<float>(k);
        const float tB2 = tBase + 0.628308f * (static_cast<float>(k) + 1.001f);
        glVertex2f(683.0f, 384.0f);
        glVertex2f(683.0f + tRadius * std::cos(tA), 384.0f + tRadius * std::sin(tA));
        glVertex2f(683.0f + 0.5f * tRadius * std::cos(tB2), 384.0f + 0.5f * tRadius * std::sin(tB2));
    }
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

// Draws the level's own fades over the field and its menus. A countdown of -1 means no fade-out is
// running; any other value takes precedence over the arrival fade.
void AdventureLevel::RenderFades()
{
    if (mIsArriving || mIsLeaving || mFadeOutCountdown >= 0) {
        float tAlpha = 0.0f;
        if (mFadeOutCountdown == -1) {
            // Arrival stays black until tick 10, then clears over 15 ticks and reaches 0 at 25.
            if (mIsArriving) tAlpha = mTransitionFadeTimer < 10 ? 1.0f : 1.0f - static_cast<float>(mTransitionFadeTimer - 10) / 15.0f;
        } else if (mFadeOutCountdown > 0) {
            // The countdown runs the other way: 15 is clear, 3 is 0.8 and 0 is black.
            tAlpha = 1.0f - static_cast<float>(mFadeOutCountdown) / 15.0f;
        } else if (mFadeOutCountdown == 0) {
            tAlpha = 1.0f;
        }
        FullQuad(0.0f, 0.0f, 0.0f, tAlpha);
    }
    if (mIsReinforcementPulse) RenderPulseSpiral();
    if (mIsResting) {
        float tAlpha = 1.0f;
        // Resting darkens over ticks 0 to 29, stays black to 59 and clears by 90; tick 75 is half
        // dark.
        if (mRestTick < 30) {
            tAlpha = static_cast<float>(mRestTick) / 30.0f;
        } else if (mRestTick >= 60) {
            tAlpha = 1.0f - static_cast<float>(mRestTick - 60) / 30.0f;
        }
        FullQuad(0.0f, 0.0f, 0.0f, tAlpha);
        WorldDialogue* rDialogue = WorldDialogue::Fetch();
        if (rDialogue && rDialogue->IsVisible()) rDialogue->Render();
    }
}

// Finds the layer by name; a null name, a missing list or an unknown layer leaves everything as it
// was.
void AdventureLevel::SetRenderingDisabled(const char* pLayer, bool pFlag)
{
    TileLayer* rLayer = pLayer && mLayers ? static_cast<TileLayer*>(mLayers->GetElementByName(pLayer)) : nullptr;
    if (rLayer) rLayer->SetDoNotRenderFlag(pFlag);
}

// Same lookup and same silent handling of unknown names as SetRenderingDisabled(), but this
// affects the layer's animation and not whether it is drawn.
void AdventureLevel::SetAnimationDisabled(const char* pLayer, bool pFlag)
{
    TileLayer* rLayer = pLayer && mLayers ? static_cast<TileLayer*>(mLayers->GetElementByName(pLayer)) : nullptr;
    if (rLayer) rLayer->SetAnimationDisable(pFlag);
}
