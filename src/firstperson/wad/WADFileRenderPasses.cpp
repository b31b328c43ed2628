// The passes that draw the map world polygon by polygon (inside the compiled display
// list): textured and lightmapped, textured only, lightmapped only, wireframes, and
// the primitive pass over the floor, 3D-floor and wall records before any world
// polygon exists.
#include "core/base/BirchLinkedList.h"
#include "firstperson/render/WallTexCoords.h"
#include "firstperson/wad/WADFile.h"
#include "firstperson/world/WorldPolygon.h"
#include "platform/gl/GLEntryPoints.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>

namespace {

// A polygon primitive of the corner count: triangles and quads get their own modes.
GLenum PrimitiveFor(int pCount)
{
    if (pCount == 3) return GL_TRIANGLES;
    if (pCount == 4) return GL_QUADS;
    // GL fills this mode correctly for convex outlines only, so polygons of five or more corners
    // must be convex.
    return GL_POLYGON;
}

// Calls the function on the polygons in list order; a null list counts as empty. The next link is
// read after the call, so the function must not remove or free the entry it is working on.
template <typename Function>
void ForEachPolygon(BirchLinkedList* pList, Function pFunction)
{
    if (!pList) return;
    for (BirchLinkedListEntry* rEntry = pList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext)
        pFunction(static_cast<WorldPolygon*>(rEntry->rData));
}

// The sector's light as a grey: (level / 255) squared.
void ApplySectorLight(const std::vector<UDMFSector>& pSectors, int pSector)
{
    // An index outside the sector list leaves the current colour as it was.
    if (pSector < 0 || pSector >= static_cast<int>(pSectors.size())) return;
    const float tLevel = static_cast<float>(pSectors[pSector].mLightLevel) / 255.0f;
    // Squaring darkens the middle range: level 128 gives about 0.50 and then 0.25, while 0 and 255
    // stay at 0 and 1.
    const float tGrey = tLevel * tLevel;
    glColor3f(tGrey, tGrey, tGrey);
}

} // namespace

// Draws texture times lightmap in one pass with two texture units. Each polygon uses the shared
// atlas where there is one and its own bitmap otherwise, separately for texture and lightmap.
void WADFile::RenderEverything()
{
    UploadShaderData(true);
    bglActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    // Unit 0 passes the texel on unchanged and unit 1 multiplies it by the lightmap. This matters
    // to fixed-function drawing; a fragment program does its own combining.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
    if (mTextureAtlas) mTextureAtlas->Bind();
    bglActiveTexture(GL_TEXTURE1);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
    if (mLightmapAtlas) mLightmapAtlas->Bind();

    ForEachPolygon(mWorldPolygons, [this](WorldPolygon* rPolygon) {
        // Nothing is drawn for sky surfaces, which leaves an opening where the skybox can show.
        if (IsSkyTexture(rPolygon->rTexture)) return;
        if (!rPolygon->rTexture && !mTextureAtlas) return;
        if (!rPolygon->mLightmap && !mLightmapAtlas) return;
        float tSlot = 0.0f;
        if (!mTextureAtlas) {
            bglActiveTexture(GL_TEXTURE0);
            rPolygon->rTexture->Bind();
        } else {
            // The slot travels as the third texture coordinate. The extra 0.1 keeps a value that
            // interpolation leaves slightly low from truncating to the slot below: slot 7 is sent
            // as 7.1, not as something that could arrive as 6.9999.
            tSlot = static_cast<float>(rPolygon->mTextureSlot) + 0.1f;
        }
        if (!mLightmapAtlas) {
            bglActiveTexture(GL_TEXTURE1);
            rPolygon->mLightmap->Bind();
        }
        // Bindings must be finished before this line, since GL rejects texture binds between
        // glBegin and glEnd.
        glBegin(GL_POLYGON);
        for (int i = 0; i < rPolygon->mPointCount; i++) {
            const Point3D& rTex = rPolygon->mTexCoords[i];
            const Point3D& rLight = rPolygon->mLightmapCoords[i];
            const Point3D& rPoint = rPolygon->mPoints[i];
            bglMultiTexCoord3f(GL_TEXTURE0, rTex.mX, rTex.mY, tSlot);
            bglMultiTexCoord2f(GL_TEXTURE1, rLight.mX, rLight.mY);
            glVertex3f(rPoint.mX, rPoint.mY, rPoint.mZ);
        }
        glEnd();
        // The normal as a short untextured line, to check facing by eye.
        bglActiveTexture(GL_TEXTURE1);
        glDisable(GL_TEXTURE_2D);
        bglActiveTexture(GL_TEXTURE0);
        glDisable(GL_TEXTURE_2D);
        const Point3D& rCentre = rPolygon->mCentre;
        const Point3D& rNormal = rPolygon->mNormal;
        glBegin(GL_LINES);
        glVertex3f(rCentre.mX, rCentre.mY, rCentre.mZ);
        // The line is 12 map units long for a unit normal: from a centre at (100, 200, 64) with
        // normal (0, 0, 1) it ends at (100, 200, 76).
        glVertex3f(rCentre.mX + 12.0f * rNormal.mX, rCentre.mY + 12.0f * rNormal.mY, rCentre.mZ + 12.0f * rNormal.mZ);
        glEnd();
        // Texturing comes back on both units for the next polygon. Unit 1 stays active, which is
        // harmless because the loop selects a unit before it binds.
        glEnable(GL_TEXTURE_2D);
        bglActiveTexture(GL_TEXTURE1);
        glEnable(GL_TEXTURE_2D);
    });

    // Ends with unit 0 active and textured and unit 1 off. RenderWireframes, which may follow,
    // switches texturing on the active unit and would miss unit 0 otherwise.
    bglActiveTexture(GL_TEXTURE1);
    glDisable(GL_TEXTURE_2D);
    bglActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
}

// Draws textures without lightmaps on whichever unit is active, and leaves enabling texturing to
// the caller. The samplers are not sent again because Render has just set them for the same
// program.
void WADFile::RenderFullbright()
{
    UploadShaderData(false);
    if (mTextureAtlas) mTextureAtlas->Bind();
    ForEachPolygon(mWorldPolygons, [this](WorldPolygon* rPolygon) {
        if (!rPolygon->rTexture && !mTextureAtlas) return;
        if (IsSkyTexture(rPolygon->rTexture)) return;
        // Fewer than three corners enclose no area, so there is nothing to fill.
        if (rPolygon->mPointCount < 3) return;
        float tSlot = 0.0f;
        if (mTextureAtlas) tSlot = static_cast<float>(rPolygon->mTextureSlot) + 0.1f;
        else rPolygon->rTexture->Bind();
        glBegin(PrimitiveFor(rPolygon->mPointCount));
        for (int i = 0; i < rPolygon->mPointCount; i++) {
            glTexCoord3f(rPolygon->mTexCoords[i].mX, rPolygon->mTexCoords[i].mY, tSlot);
            glVertex3f(rPolygon->mPoints[i].mX, rPolygon->mPoints[i].mY, rPolygon->mPoints[i].mZ);
        }
        glEnd();
    });
}

// Shows the light alone. Render starts no program for this pass, so the lightmap coordinates go
// through the ordinary texture coordinate. Sky polygons are not singled out here: one that has a
// lightmap, or any when there is an atlas, is drawn.
void WADFile::RenderLightmaps()
{
    if (mLightmapAtlas) mLightmapAtlas->Bind();
    ForEachPolygon(mWorldPolygons, [this](WorldPolygon* rPolygon) {
        if (!rPolygon->mLightmap && !mLightmapAtlas) return;
        if (rPolygon->mPointCount < 3) return;
        if (!mLightmapAtlas) rPolygon->mLightmap->Bind();
        glBegin(PrimitiveFor(rPolygon->mPointCount));
        for (int i = 0; i < rPolygon->mPointCount; i++) {
            glTexCoord2f(rPolygon->mLightmapCoords[i].mX, rPolygon->mLightmapCoords[i].mY);
            glVertex3f(rPolygon->mPoints[i].mX, rPolygon->mPoints[i].mY, rPolygon->mPoints[i].mZ);
        }
        glEnd();
    });
}

// Outlines the polygons in green, the loop mode joining the last corner to the first. Texturing is
// off meanwhile, as the lines would otherwise take their colour from the texture last bound.
void WADFile::RenderWireframes()
{
    glColor3f(0.0f, 1.0f, 0.0f);
    glDisable(GL_TEXTURE_2D);
    ForEachPolygon(mWorldPolygons, [](WorldPolygon* rPolygon) {
        glBegin(GL_LINE_LOOP);
        for (int i = 0; i < rPolygon->mPointCount; i++)
            glVertex3f(rPolygon->mPoints[i].mX, rPolygon->mPoints[i].mY, rPolygon->mPoints[i].mZ);
        glEnd();
    });
    glEnable(GL_TEXTURE_2D);
}

// Draws straight from the map records, without lightmaps or world polygons. Floors and ceilings
// come first, with the 3D floors of the same area after each pair, and walls last. Until
// mFloorsReady is set it changes just the colour and texturing state.
void WADFile::RenderPrimitive()
{
    glEnable(GL_TEXTURE_2D);
    glColor3f(1.0f, 1.0f, 1.0f);
    if (!mFloorsReady) return;
    // Stencil setup has to come before the first SetSkyboxStencilState, and the matching
    // deactivation stands at the end of this method.
    if (mSkybox) SetupSkyboxStencil();

    const int tSectorCount = static_cast<int>(mSectors.size());
    for (const WAD_FloorPoly& rPolygon : mFloors) {
        const bool tHasSector = rPolygon.mSectorIndex >= 0 && rPolygon.mSectorIndex < tSectorCount;
        const int tCount = rPolygon.GetVertexCount();
        for (int tPass = 0; tPass < 2; tPass++) {
            const bool tFloor = tPass == 0;
            BirchBitmap* rTexture = tFloor ? rPolygon.rFloorTexture : rPolygon.rCeilingTexture;
            if (!rTexture) continue;
            // Set for each surface, sky or not, so that the state of the previous surface does not
            // carry over to this one.
            SetSkyboxStencilState(IsSkyTexture(rTexture));
            ApplySectorLight(mSectors, rPolygon.mSectorIndex);
            float tPanX = 0.0f, tPanY = 0.0f;
            if (tHasSector) {
                const UDMFSector& rSector = mSectors[rPolygon.mSectorIndex];
                tPanX = static_cast<float>(tFloor ? rSector.mXPanningFloor : rSector.mXPanningCeiling);
                tPanY = static_cast<float>(tFloor ? rSector.mYPanningFloor : rSector.mYPanningCeiling);
            }
            rTexture->Bind();
            glBegin(GL_POLYGON);
            for (int j = 0; j < tCount; j++) {
                // The ceiling walks its corners backwards, 3, 2, 1, 0 for a quad, which flips the
                // winding so that culling keeps the side seen from below. Colours and heights are
                // looked up by this same index.
                const int tCorner = tFloor ? j : tCount - 1 - j;
                const UDMFVertex& rVertex = rPolygon.mVertices[tCorner];
                const std::vector<KestrelColor>& rColors = tFloor ? rPolygon.mFloorColors : rPolygon.mCeilingColors;
                // A corner colour replaces the sector grey. A corner past the end of the colour
                // list keeps whatever colour was set last.
                if (tCorner < static_cast<int>(rColors.size())) {
                    const KestrelColor& rColor = rColors[tCorner];
                    glColor3f(rColor.r, rColor.g, rColor.b);
                }
                float tZ = tFloor ? rPolygon.mFloorHeight : rPolygon.mCeilingHeight;
                // A corner with a height of its own overrides the flat height, which lets a
                // surface slope.
                if (tFloor && rVertex.mHasZFloor) tZ = rVertex.mZFloor;
                if (!tFloor && rVertex.mHasZCeiling) tZ = rVertex.mZCeiling;
                // A flat repeats every 64 map units. At x 128 with a panning of 16 the coordinate
                // is 144 / 64 = 2.25.
                glTexCoord2f((rVertex.mX + tPanX) / 64.0f, (rVertex.mY + tPanY) / 64.0f);
                glVertex3f(rVertex.mX, rVertex.mY, tZ);
            }
            glEnd();
        }
        Render3DFloor(&rPolygon);
    }

    // Corner colours and sector greys from the floors are still current here and would tint the
    // walls.
    glColor3f(1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    for (const WAD_WallPoly& rWall : mWalls) {
        // The corners run top start, top end, bottom end, bottom start; tCoords is read with the
        // same index, so the two orders must agree.
        const float tCorners[4][3] = {{rWall.mX1, rWall.mY1, rWall.mTop},
                                      {rWall.mX2, rWall.mY2, rWall.mTop},
                                      {rWall.mX2, rWall.mY2, rWall.mBottom},
                                      {rWall.mX1, rWall.mY1, rWall.mBottom}};
        if (rWall.rTexture) {
            rWall.rTexture->Bind();
            float tCoords[4][2];
            const float tHeight = rWall.mTop - rWall.mBottom;
            ComputeWallTexCoords(rWall, tHeight, tHeight, tCoords);
            SetSkyboxStencilState(IsSkyTexture(rWall.rTexture));
            ApplySectorLight(mSectors, rWall.mSector);
            glBegin(GL_QUADS);
            for (int i = 0; i < 4; i++) {
                glTexCoord2f(tCoords[i][0], tCoords[i][1]);
                glVertex3f(tCorners[i][0], tCorners[i][1], tCorners[i][2]);
            }
            glEnd();
            // Lets the stencil test pass for any stored value again, so the sky state of this wall
            // does not affect an untextured wall drawn next.
            glStencilFunc(GL_ALWAYS, 1, 255);
        } else {
            // A wall whose texture is missing shows up in magenta.
            glColor3f(1.0f, 0.0f, 1.0f);
            glDisable(GL_TEXTURE_2D);
            glBegin(GL_QUADS);
            for (int i = 0; i < 4; i++) glVertex3f(tCorners[i][0], tCorners[i][1], tCorners[i][2]);
            glEnd();
            // Texturing and white are restored because the next textured wall enables neither for
            // itself.
            glEnable(GL_TEXTURE_2D);
            glColor3f(1.0f, 1.0f, 1.0f);
        }
    }
    if (mSkybox) DeactivateSkyboxStencil();
}

// Draws the extra slabs that lie over this floor polygon. The outline comes from the polygon and
// the heights and textures from each control sector: one with floor 64 and ceiling 80 gives
// surfaces at 80 and 64. The sector's ceiling is the slab's top and its floor the slab's
// underside.
void WADFile::Render3DFloor(const WAD_FloorPoly* pPolygon)
{
    if (!pPolygon) return;
    const int tSectorCount = static_cast<int>(mSectors.size());
    for (int tControl : pPolygon->mControlSectors) {
        // A control index outside the sector list is passed over and the remaining ones are still
        // drawn.
        if (tControl < 0 || tControl >= tSectorCount) continue;
        const UDMFSector& rSector = mSectors[tControl];
        for (int tPass = 0; tPass < 2; tPass++) {
            const bool tTop = tPass == 0;
            BirchBitmap* rTexture = GetFlatTexture(tTop ? rSector.mTextureCeiling : rSector.mTextureFloor);
            SetSkyboxStencilState(IsSkyTexture(rTexture));
            if (!rTexture) continue;
            const float tZ = static_cast<float>(tTop ? rSector.mHeightCeiling : rSector.mHeightFloor);
            rTexture->Bind();
            glBegin(GL_POLYGON);
            for (const UDMFVertex& rVertex : pPolygon->mVertices) {
                // The same 64-unit repeat as the main floors, but without panning, and the height
                // is flat even where the polygon's corners have their own.
                glTexCoord2f(rVertex.mX / 64.0f, rVertex.mY / 64.0f);
                glVertex3f(rVertex.mX, rVertex.mY, tZ);
            }
            glEnd();
        }
    }
}
