// Drawing the viewer: the floor as range-coloured debug tiles with room shapes
// until the textures are built, then every tile's texture pieces, and the texts.
#include "minigames/generator/AdventureLevelGenerator.h"

#include "core/base/BirchLinkedList.h"
#include "core/data/DataLibrary.h"
#include "present/display/DisplayManager.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "world/maps/MapManager.h"

#include <cstdio>

namespace {

constexpr float cxTileSize = 16.0f;
constexpr float cxCanvasH = 768.0f;
constexpr float cxBackingMargin = 6.0f;
// How far a line's box reaches over the lines above and below it.
constexpr float cxLineGap = 3.0f;
// Texts keep this far from the canvas edges, so no box is cut off and no letter
// touches the border.
constexpr float cxEdge = 10.0f;

void RenderOutline(float pLft, float pTop, float pRgt, float pBot)
{
    KestrelColor::SetMixer(1.0f, 0.0f, 0.0f, 1.0f);
    glBegin(GL_LINE_LOOP);
    glVertex2f(pLft, pTop);
    glVertex2f(pRgt, pTop);
    glVertex2f(pRgt, pBot);
    glVertex2f(pLft, pBot);
    glEnd();
}

void RenderFloorOutline(int pWidth, int pHeight)
{
    RenderOutline(0.0f, 0.0f, pWidth * cxTileSize, pHeight * cxTileSize);
}

// A solid dark box behind texts, so nothing of the floor drawn under them (its red
// outline, its tiles) shows between the letters.
struct TextBlock
{
    BirchFont* rFont;
    const char* rText;
    float mX, mY;
};
void FillDarkBox(float pLft, float pTop, float pRgt, float pBot)
{
    glDisable(GL_TEXTURE_2D);
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    glBegin(GL_QUADS);
    glVertex2f(pLft, pTop);
    glVertex2f(pRgt, pTop);
    glVertex2f(pRgt, pBot);
    glVertex2f(pLft, pBot);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}
void RenderTextBlock(const TextBlock* pBlock, int pCount)
{
    // Each line on a box of its own width: beside a short line the floor and its red
    // outline stay in view. The margin goes round the block; between lines each box still
    // reaches a little past its own letters, so where a line is wider than its neighbour
    // the outline stops short of its letters instead of meeting their feet or tops.
    for (int i = 0; i < pCount; i++) {
        const TextBlock& rLine = pBlock[i];
        const float tTop = rLine.mY - (i == 0 ? cxBackingMargin : cxLineGap);
        const float tBot = rLine.mY + rLine.rFont->GetLineHeight() + (i == pCount - 1 ? cxBackingMargin : cxLineGap);
        const float tRgt = rLine.mX + static_cast<float>(rLine.rFont->GetTextWidth(rLine.rText)) + cxBackingMargin;
        FillDarkBox(rLine.mX - cxBackingMargin, tTop, tRgt, tBot);
    }
    for (int i = 0; i < pCount; i++) pBlock[i].rFont->DrawText(pBlock[i].mX, pBlock[i].mY, 0, 1.0f, pBlock[i].rText);
}

} // namespace

void AdventureLevelGenerator::AddToRenderList(BirchLinkedList* pList)
{
    if (pList) pList->AddElementAsTail("X", this);
}

void AdventureLevelGenerator::Render()
{
    MapManager::xHasRenderedMenus = true;

    if (mStage < cxStageTextures) {
        glDisable(GL_TEXTURE_2D);
        glPushMatrix();
        glScalef(mZoom, mZoom, 1.0f);
        glTranslatef(mViewOffsetX, mViewOffsetY, 0.0f);
        KestrelColor::SetMixer(0.0f, 0.0f, 1.0f, 1.0f);
        glBegin(GL_TRIANGLES);
        for (int x = 0; x < mWidth; x++) {
            for (int y = 0; y < mHeight; y++) GetTile(x, y)->RenderDebug(x * cxTileSize, y * cxTileSize);
        }
        glEnd();
        RenderFloorOutline(mWidth, mHeight);
        KestrelColor::SetMixer(0.0f, 1.0f, 0.0f, 1.0f);
        for (const ALGRoom& rRoom : mRooms) {
            const float tX1 = rRoom.mX1 * cxTileSize;
            const float tY1 = rRoom.mY1 * cxTileSize;
            const float tX2 = rRoom.mX2 * cxTileSize;
            const float tY2 = rRoom.mY2 * cxTileSize;
            glBegin(GL_LINE_LOOP);
            if (rRoom.mX1 == rRoom.mX2 && rRoom.mY1 == rRoom.mY2) {
                glVertex2f(tX1 + 6.0f, tY1 + 6.0f);
                glVertex2f(tX1 + 10.0f, tY1 + 6.0f);
                glVertex2f(tX1 + 10.0f, tY1 + 10.0f);
                glVertex2f(tX1 + 6.0f, tY1 + 10.0f);
            } else {
                glVertex2f(tX1 + 8.0f, tY1 + 8.0f);
                glVertex2f(tX2 + 8.0f, tY2 + 8.0f);
                glVertex2f(tX2 + 8.0f, tY2 + 16.0f);
                glVertex2f(tX1 + 8.0f, tY1 + 16.0f);
            }
            glEnd();
        }
        RenderPlacedMarks();
        glPopMatrix();
        KestrelColor::ClearMixer();
        glEnable(GL_TEXTURE_2D);
    } else {
        glPushMatrix();
        glScalef(mZoom, mZoom, 1.0f);
        glTranslatef(mViewOffsetX, mViewOffsetY, 0.0f);
        glDisable(GL_TEXTURE_2D);
        // The border tiles carry no pieces and the raised pieces of the top interior row
        // fill the first row: the outline goes round what is drawn, so no bare strip of
        // the grid lies inside it.
        float tLft = 0.0f, tTop = 0.0f, tRgt = 0.0f, tBot = 0.0f;
        GetDrawnBounds(tLft, tTop, tRgt, tBot);
        RenderOutline(tLft, tTop, tRgt, tBot);
        glEnable(GL_TEXTURE_2D);
        KestrelColor::ClearMixer();
        if (rTextureMap) {
            rTextureMap->Bind();
            glBegin(GL_QUADS);
            for (int x = 0; x < mWidth; x++) {
                for (int y = 0; y < mHeight; y++) GetTile(x, y)->RenderTextured(x * cxTileSize, y * cxTileSize, xPathVis);
            }
            glEnd();
        }
        glPopMatrix();
    }
    RenderTexts();
}

void AdventureLevelGenerator::RenderPlacedMarks() const
{
    // The range colours say nothing of where the entrance, the exit and the treasure lie:
    // each gets a square of its own colour, ringed in black so it stands out from the
    // tiles around it, as the stage's line names them.
    if (mStage < cxStageExits) return;
    glBegin(GL_QUADS);
    for (int x = 0; x < mWidth; x++) {
        for (int y = 0; y < mHeight; y++) {
            const ALGTile* rTile = GetTile(x, y);
            if (!rTile->mIsEntrance && !rTile->mIsExit && !rTile->mHasTreasure) continue;
            // Cyan the entrance, magenta the exit, yellow a treasure spot.
            const float tR = rTile->mIsEntrance ? 0.0f : 1.0f;
            const float tG = rTile->mIsExit && !rTile->mIsEntrance ? 0.0f : 1.0f;
            const float tB = rTile->mIsEntrance || rTile->mIsExit ? 1.0f : 0.0f;
            const float tX = x * cxTileSize;
            const float tY = y * cxTileSize;
            glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
            glVertex2f(tX - 2.0f, tY - 2.0f);
            glVertex2f(tX + cxTileSize + 2.0f, tY - 2.0f);
            glVertex2f(tX + cxTileSize + 2.0f, tY + cxTileSize + 2.0f);
            glVertex2f(tX - 2.0f, tY + cxTileSize + 2.0f);
            glColor4f(tR, tG, tB, 1.0f);
            glVertex2f(tX + 2.0f, tY + 2.0f);
            glVertex2f(tX + cxTileSize - 2.0f, tY + 2.0f);
            glVertex2f(tX + cxTileSize - 2.0f, tY + cxTileSize - 2.0f);
            glVertex2f(tX + 2.0f, tY + cxTileSize - 2.0f);
        }
    }
    glEnd();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void AdventureLevelGenerator::GetDrawnBounds(float& sLft, float& sTop, float& sRgt, float& sBot) const
{
    bool tAny = false;
    for (int x = 0; x < mWidth; x++) {
        for (int y = 0; y < mHeight; y++) {
            const ALGTile* rTile = GetTile(x, y);
            for (int i = 0; i < ALGTile::cxSlotsTotal; i++) {
                if (!rTile->HasPiece(i)) continue;
                const bool tRaised = (i >= 5 && i <= 7) || i == 9;
                const float tLft = x * cxTileSize;
                const float tTop = (tRaised ? y - 1 : y) * cxTileSize;
                if (!tAny || tLft < sLft) sLft = tLft;
                if (!tAny || tTop < sTop) sTop = tTop;
                if (!tAny || tLft + cxTileSize > sRgt) sRgt = tLft + cxTileSize;
                if (!tAny || tTop + cxTileSize > sBot) sBot = tTop + cxTileSize;
                tAny = true;
            }
        }
    }
    if (tAny) return;
    sLft = 0.0f;
    sTop = 0.0f;
    sRgt = mWidth * cxTileSize;
    sBot = mHeight * cxTileSize;
}

void AdventureLevelGenerator::FormatPathsShown(char* sBuffer, size_t pLength)
{
    // The page keys pick whose markers are drawn: everyone's, or one enemy's, counted
    // from 1 for the reader. An enemy past the ones placed has nothing to draw.
    const int tPlaced = xScriptData.GetSpawnCount();
    if (xPathVis < 0) snprintf(sBuffer, pLength, " Paths: all");
    else if (xPathVis < tPlaced) snprintf(sBuffer, pLength, " Paths: enemy %i of %i", xPathVis + 1, tPlaced);
    else snprintf(sBuffer, pLength, " Paths: enemy %i, not placed", xPathVis + 1);
}

void AdventureLevelGenerator::RenderTexts() const
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    BirchFont* rMain = rLibrary ? rLibrary->GetFont("Adlev Generator Main") : nullptr;
    BirchFont* rSmall = rLibrary ? rLibrary->GetFont("Adlev Generator Small") : nullptr;
    if (!rMain || !rSmall) return;
    const float tM = rMain->GetLineHeight();
    const float tS = rSmall->GetLineHeight();
    KestrelColor::ClearMixer();
    char tSeed[64];

    if (mStage == cxStageNone) {
        // A seed is typed only on this screen: the last line says so, since a player who
        // has run a stage and pushes Enter sees nothing happen.
        const TextBlock cxInstructions[6] = {
            { rMain, "Instructions:", cxEdge, cxEdge },
            { rSmall, "Push the numeric keys from 1-7 to run the generator to various points and see how it works.", cxEdge, cxEdge + tM },
            { rSmall, "Push the 9 key to reset the generator to a new seed.", cxEdge, cxEdge + tM + tS },
            { rSmall, "Push Escape to return to the title.", cxEdge, cxEdge + tM + 2.0f * tS },
            { rSmall, "Push Enter and type a number to manually specify the seed. Push Enter when finished.", cxEdge, cxEdge + tM + 3.0f * tS },
            { rSmall, "Once a floor is shown, push 9 to come back to this screen, then Enter to type a seed.", cxEdge, cxEdge + tM + 4.0f * tS },
        };
        RenderTextBlock(cxInstructions, 6);
        if (!mIsSeedEntryActive) {
            // A seed of 0 is no seed yet: the first stage draws a new one.
            if (mSeed == 0) snprintf(tSeed, sizeof(tSeed), "Seed: a new one, drawn when the generator runs");
            else snprintf(tSeed, sizeof(tSeed), "Seed: %i", mSeed);
            const TextBlock tBlock[1] = { { rMain, tSeed, cxEdge, cxCanvasH - cxEdge - tM } };
            RenderTextBlock(tBlock, 1);
        } else {
            snprintf(tSeed, sizeof(tSeed), mCursorBlink % 30 < 15 ? "Seed: %s" : "Seed: %s_", mSeedText);
            const TextBlock tBlock[2] = { { rMain, "Enter your seed number:", cxEdge, cxCanvasH - cxEdge - 2.0f * tM },
                                          { rMain, tSeed, cxEdge, cxCanvasH - cxEdge - tM } };
            RenderTextBlock(tBlock, 2);
        }
        return;
    }

    char tLines[6][64];
    snprintf(tLines[0], sizeof(tLines[0]), " Generation State: %i", mStage);
    snprintf(tLines[1], sizeof(tLines[1]), " Sizes: %i x %i", mWidth, mHeight);
    FormatPathsShown(tLines[2], sizeof(tLines[2]));
    snprintf(tLines[3], sizeof(tLines[3]), " Offsets: %i x %i", static_cast<int>(mViewOffsetX), static_cast<int>(mViewOffsetY));
    snprintf(tLines[4], sizeof(tLines[4]), " Zoom: %5.2f", static_cast<double>(mZoom));
    snprintf(tLines[5], sizeof(tLines[5]), " Total Rooms: %i", GetRoomCount());
    // A floor asked for with no seed, or with 0, which means none, got one drawn at
    // random: the line says so, or a typed 0 would seem to have been ignored.
    if (mSeedDrawn) snprintf(tSeed, sizeof(tSeed), "Seed: %i, drawn at random (0 means none)", mSeed);
    else snprintf(tSeed, sizeof(tSeed), "Seed: %i", mSeed);
    // What the stage shows and which key goes on from it, so an early stage that draws
    // little (stage 1 is only the red frame) still says what it is.
    static const char* const cxStageShows[cxStageTextures] = {
        " Shows: the floor's size (red frame)", " Shows: the rooms (white), centres in green", " Shows: the rooms joined by tunnels",
        " Shows: entrance (cyan mark), exit (magenta mark)",
        " Shows: treasure (yellow marks), ways to it in white",          " Shows: the enemies and their paths",
        " Shows: the finished floor",
    };
    static const char* const cxStageNext[cxStageTextures] = {
        " Next: push 2 to lay out the rooms",  " Next: push 3 to dig the tunnels", " Next: push 4 to place the exits",
        " Next: push 5 to place the treasure", " Next: push 6 to place enemies",   " Next: push 7 to build the textures",
        " Next: push 9 for a new floor",
    };
    const int tShown = (mStage >= cxStageSizes && mStage <= cxStageTextures) ? mStage - 1 : cxStageTextures - 1;
    const TextBlock cxSystem[6] = { { rMain, "System Data", cxEdge, cxEdge },
                                    { rMain, tLines[0], cxEdge, cxEdge + tM },
                                    { rMain, tLines[1], cxEdge, cxEdge + 2.0f * tM },
                                    { rMain, tLines[2], cxEdge, cxEdge + 3.0f * tM },
                                    { rMain, cxStageShows[tShown], cxEdge, cxEdge + 4.0f * tM },
                                    { rMain, cxStageNext[tShown], cxEdge, cxEdge + 5.0f * tM } };
    RenderTextBlock(cxSystem, 6);
    const TextBlock cxRendering[3] = { { rMain, "Rendering Data", 800.0f, cxEdge }, { rMain, tLines[3], 800.0f, cxEdge + tM },
                                       { rMain, tLines[4], 800.0f, cxEdge + 2.0f * tM } };
    RenderTextBlock(cxRendering, 3);
    // A seed is typed only before the first stage, so the way to one goes through 9.
    const float tHelpTop = cxCanvasH - cxEdge - tM - 5.0f * tS;
    const TextBlock cxHelp[6] = { { rSmall, "Arrow keys: Scroll", cxEdge, tHelpTop },
                                  { rSmall, "Mousewheel: Zoom", cxEdge, tHelpTop + tS },
                                  { rSmall, "PgUp/PgDn: Change monster path visibility", cxEdge, tHelpTop + 2.0f * tS },
                                  { rSmall, "Push 9 to reset generator", cxEdge, tHelpTop + 3.0f * tS },
                                  { rSmall, "To type a seed: push 9, then Enter", cxEdge, tHelpTop + 4.0f * tS },
                                  { rMain, tSeed, cxEdge, cxCanvasH - cxEdge - tM } };
    RenderTextBlock(cxHelp, 6);
    const TextBlock cxRooms[2] = { { rMain, "Room Data", 800.0f, cxCanvasH - cxEdge - 2.0f * tM },
                                   { rMain, tLines[5], 800.0f, cxCanvasH - cxEdge - tM } };
    RenderTextBlock(cxRooms, 2);
}

// --- Tiles ---

const float ALGTile::cxViewerDepths[cxSlotsTotal] = {
    -1.0f, -0.999999f, -0.999998f, -0.9f, -0.899999f, -0.8f, -0.799999f, -0.7f, -0.999997f,
    // Enemy upper half, enemy lower half, path marker.
    -0.699998f, -0.999997f, -0.999996f,
};

KestrelColor ALGTile::ComputeRangeColor(int pRange)
{
    if (pRange == 0) return KestrelColor::MapRGBAF(1.0f, 1.0f, 1.0f, 1.0f);
    const float r = static_cast<float>(pRange);
    if (pRange < 20) return KestrelColor::MapRGBAF(0.0f, 0.0f, 0.5f + r / 20.0f * 0.5f, 1.0f);
    if (pRange < 40) return KestrelColor::MapRGBAF(0.0f, 0.5f + (r - 20.0f) / 20.0f * 0.5f, 0.0f, 1.0f);
    if (pRange < 60) return KestrelColor::MapRGBAF(0.5f + (r - 40.0f) / 20.0f * 0.5f, 0.0f, 0.0f, 1.0f);
    if (pRange < 80) return KestrelColor::MapRGBAF(1.0f, 0.0f, 0.5f + (r - 60.0f) / 20.0f * 0.5f, 1.0f);
    if (pRange < 100) return KestrelColor::MapRGBAF(1.0f, 1.0f, 0.5f + (r - 80.0f) / 20.0f * 0.5f, 1.0f);
    return KestrelColor::MapRGBAF(1.0f, 0.5f + (r - 100.0f) / 20.0f * 0.5f, 0.0f, 1.0f);
}

const KestrelColor& ALGTile::GetEnemyColor(int pEnemy)
{
    static const KestrelColor xColors[cxEnemiesTotal] = {
        KestrelColor::MapRGBAI(255, 0, 0, 255),     KestrelColor::MapRGBAI(255, 106, 0, 255),   KestrelColor::MapRGBAI(255, 216, 0, 255),
        KestrelColor::MapRGBAI(182, 255, 0, 255),   KestrelColor::MapRGBAI(76, 255, 0, 255),    KestrelColor::MapRGBAI(0, 255, 33, 255),
        KestrelColor::MapRGBAI(255, 255, 128, 255), KestrelColor::MapRGBAI(0, 255, 144, 255),   KestrelColor::MapRGBAI(0, 255, 255, 255),
        KestrelColor::MapRGBAI(0, 144, 255, 255),   KestrelColor::MapRGBAI(0, 38, 255, 255),    KestrelColor::MapRGBAI(72, 0, 255, 255),
        KestrelColor::MapRGBAI(178, 0, 255, 255),   KestrelColor::MapRGBAI(127, 0, 110, 255),   KestrelColor::MapRGBAI(255, 0, 220, 255),
        KestrelColor::MapRGBAI(255, 0, 110, 255),   KestrelColor::MapRGBAI(255, 127, 127, 255), KestrelColor::MapRGBAI(255, 178, 127, 255),
        KestrelColor::MapRGBAI(255, 233, 127, 255), KestrelColor::MapRGBAI(218, 255, 127, 255), KestrelColor::MapRGBAI(165, 255, 127, 255),
        KestrelColor::MapRGBAI(127, 255, 255, 255), KestrelColor::MapRGBAI(127, 201, 255, 255), KestrelColor::MapRGBAI(127, 146, 255, 255),
        KestrelColor::MapRGBAI(161, 127, 255, 255), KestrelColor::MapRGBAI(214, 127, 255, 255),
    };
    if (pEnemy < 0 || pEnemy >= cxEnemiesTotal) return KestrelColor::cxWhite;
    return xColors[pEnemy];
}

void ALGTile::RenderDebug(float pX, float pY) const
{
    if (!IsFloor()) return;
    const KestrelColor tColor = ComputeRangeColor(mRange);
    glColor4f(tColor.r, tColor.g, tColor.b, 1.0f);
    glVertex2f(pX, pY);
    glVertex2f(pX + 16.0f, pY);
    glVertex2f(pX, pY + 16.0f);
    glVertex2f(pX + 16.0f, pY);
    glVertex2f(pX + 16.0f, pY + 16.0f);
    glVertex2f(pX, pY + 16.0f);
}

namespace {

void EmitQuad(const TwoDimensionReal& pRect, float pX, float pY, float pDepth)
{
    glTexCoord2f(pRect.mLft, pRect.mTop);
    glVertex3f(pX, pY, pDepth);
    glTexCoord2f(pRect.mRgt, pRect.mTop);
    glVertex3f(pX + 16.0f, pY, pDepth);
    glTexCoord2f(pRect.mRgt, pRect.mBot);
    glVertex3f(pX + 16.0f, pY + 16.0f, pDepth);
    glTexCoord2f(pRect.mLft, pRect.mBot);
    glVertex3f(pX, pY + 16.0f, pDepth);
}

// Inside glBegin only the current colour may change, so the mixer is the colour.
void SetQuadColor(const KestrelColor& pColor)
{
    glColor4f(pColor.r, pColor.g, pColor.b, pColor.a);
}

} // namespace

void ALGTile::RenderTextured(float pX, float pY, int pPathVis) const
{
    for (int i = 0; i < 9; i++) {
        if (!HasPiece(i)) continue;
        const float tY = (i >= 5 && i <= 7) ? pY - 16.0f : pY;
        EmitQuad(mSlots[i], pX, tY, cxViewerDepths[i]);
    }
    if (HasPiece(9) || HasPiece(10)) {
        for (int k = 0; k < cxEnemiesTotal; k++) {
            if (!mEnemySpawn[k] || !IsEnemyShown(k, pPathVis)) continue;
            SetQuadColor(GetEnemyColor(k));
            if (HasPiece(9)) EmitQuad(mSlots[9], pX, pY - 16.0f + k, cxViewerDepths[9]);
            if (HasPiece(10)) EmitQuad(mSlots[10], pX, pY + k, cxViewerDepths[10]);
            SetQuadColor(KestrelColor::cxWhite);
        }
    }
    if (HasPiece(11)) {
        for (int k = 0; k < cxEnemiesTotal; k++) {
            if (mPathLabel[k][0] == '\0' || !IsEnemyShown(k, pPathVis)) continue;
            SetQuadColor(GetEnemyColor(k));
            EmitQuad(mSlots[11], pX, pY + k, cxViewerDepths[11]);
            SetQuadColor(KestrelColor::cxWhite);
        }
    }
}
