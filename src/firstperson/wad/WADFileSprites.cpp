// The map's world sprites drawn as upright pictures turned toward the view, and the
// crossed, lit polygons trees, bushes and bottles become when the world polygons are
// built.
#include "core/base/BirchLinkedList.h"
#include "core/data/DataLibrary.h"
#include "firstperson/wad/WADFile.h"
#include "firstperson/world/WorldPolygon.h"
#include "present/cameras/BirchCamera3D.h"
#include "present/cameras/CameraManager.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>
#include <cmath>
#include <cstdlib>

namespace {

// Returns null both without a library and without the entry, so the caller tests the result before
// it builds anything from it.
BirchBitmap* FetchImage(DataLibrary* pLibrary, const char* pPath)
{
    if (!pLibrary) return nullptr;
    // Worlds without these images are usual: their absence is no error.
    DataLibrary::QuietScope tQuiet(pLibrary);
    if (!pLibrary->DoesEntryExist(pPath)) return nullptr;
    return pLibrary->GetBitmap(pPath);
}

} // namespace

// Each sprite is a flat quad moved to its place and turned by the camera's third angle alone, so
// it faces the view but stays upright however the camera tilts. With no active camera the turn is
// zero.
void WADFile::RenderWorldSprites()
{
    glColor3f(1.0f, 1.0f, 1.0f);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_TEXTURE_2D);
    float tRotation[3] = {0.0f, 0.0f, 0.0f};
    if (BirchCamera3D* rCamera = CameraManager::FetchActiveCamera3D())
        rCamera->Get3DRotation(tRotation[0], tRotation[1], tRotation[2]);
    const float tTurn = tRotation[2];

    for (const WAD_WorldSprite& rSprite : mWorldSprites) {
        if (!rSprite.rTexture) continue;
        const float tHalfW = static_cast<float>(rSprite.rTexture->GetWidth()) / 2.0f;
        const float tH = static_cast<float>(rSprite.rTexture->GetHeight());
        glTranslatef(rSprite.mX, rSprite.mY, rSprite.mZ);
        glRotatef(tTurn, 0.0f, 0.0f, -1.0f);
        rSprite.rTexture->Bind();
        glColor3f(rSprite.mBrightness, rSprite.mBrightness, rSprite.mBrightness);
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 1.0f);
        // The quad stands on the sprite's point: it is centered in width and rises from zero to
        // the image's height, with texture row 1 at the top.
        glVertex3f(-tHalfW, 0.0f, tH);
        glTexCoord2f(1.0f, 1.0f);
        glVertex3f(tHalfW, 0.0f, tH);
        glTexCoord2f(1.0f, 0.0f);
        glVertex3f(tHalfW, 0.0f, 0.0f);
        glTexCoord2f(0.0f, 0.0f);
        glVertex3f(-tHalfW, 0.0f, 0.0f);
        glEnd();
        // The matrix is not pushed, so the turn and then the move are undone in reverse order;
        // otherwise the next sprite would start from this one's place.
        glRotatef(-tTurn, 0.0f, 0.0f, -1.0f);
        glTranslatef(-rSprite.mX, -rSprite.mY, -rSprite.mZ);
    }
    // The last sprite's brightness would otherwise tint whatever is drawn next.
    glColor3f(1.0f, 1.0f, 1.0f);
}

void WADFile::BuildEnvironmentGeometry()
{
    DataLibrary* rLibrary = DataLibrary::Fetch();
    BirchBitmap* rTree = FetchImage(rLibrary, "Root/Images/3DSprites/Trees/Tree00");
    BirchBitmap* rBush = FetchImage(rLibrary, "Root/Images/3DSprites/Bushes/Bush00");
    BirchBitmap* rBottle = FetchImage(rLibrary, "Root/Images/3DSprites/Brewery/WineBottle");
    // The tree and the bush are both required; a missing bottle only skips the sprites of type
    // 2014.
    if (!rTree || !rBush) return;
    // Each sprite asks for the outline under it: indexed, it reads only the sides near
    // it instead of every corner of the map.
    const bool tOwnLocator = !mOutlineLocator.IsBuilt();
    // An index that was already built belongs to the caller and is left standing; only one built
    // here is released at the end.
    if (tOwnLocator) BuildOutlineLocator();
    for (const WAD_WorldSprite& rSprite : mWorldSprites) {
        if (rSprite.mType == 43) {
            CreateEnvironmentPolyAt(rSprite.mX, rSprite.mY, GetHeightAtPoint(rSprite.mX, rSprite.mY), rTree);
        } else if (rSprite.mType == 47) {
            CreateEnvironmentPolyAt(rSprite.mX, rSprite.mY, GetHeightAtPoint(rSprite.mX, rSprite.mY) - 12.0f, rBush);
        } else if (rSprite.mType == 2014 && rBottle) {
            CreateEnvironmentPolyAt(rSprite.mX, rSprite.mY, GetHeightAtPoint(rSprite.mX, rSprite.mY), rBottle);
        }
    }
    if (tOwnLocator) ReleaseLocators();
}

void WADFile::CreateEnvironmentPolyAt(float pX, float pY, float pZ, BirchBitmap* pBitmap)
{
    if (!pBitmap || !mWorldPolygons) return;
    const float tHalfW = static_cast<float>(pBitmap->GetWidth()) / 2.0f;
    const float tH = static_cast<float>(pBitmap->GetHeight());
    // Whole degrees turned into radians, so that equal pictures do not all stand at the same
    // angle.
    float tAngle = static_cast<float>(rand() % 360) * 0.017453f;
    // Four quads a quarter turn apart give two crossed planes, each in both windings. With a half
    // width of 32 and angle 0, quad 0 runs from x - 32 to x + 32 and quad 2 from x + 32 back to x
    // - 32.
    for (int i = 0; i < 4; i++) {
        const float tDX = tHalfW * cosf(tAngle);
        const float tDY = tHalfW * sinf(tAngle);
        WorldPolygon* nPolygon = new WorldPolygon();
        nPolygon->Initialize();
        nPolygon->Allocate(4);
        // The bitmap is borrowed and shared by the four quads, which is why RetargetTexture also
        // walks the world polygons.
        nPolygon->rTexture = pBitmap;
        nPolygon->SetPoint(0, pX - tDX, pY - tDY, pZ + tH);
        nPolygon->SetPoint(1, pX + tDX, pY + tDY, pZ + tH);
        nPolygon->SetPoint(2, pX + tDX, pY + tDY, pZ);
        nPolygon->SetPoint(3, pX - tDX, pY - tDY, pZ);
        nPolygon->SetTexCoord(0, 0.0f, 1.0f);
        nPolygon->SetTexCoord(1, 1.0f, 1.0f);
        nPolygon->SetTexCoord(2, 1.0f, 0.0f);
        nPolygon->SetTexCoord(3, 0.0f, 0.0f);
        mWorldPolygons->AddElementAsTail("X", nPolygon, WorldPolygon::DeleteThis);
        tAngle += 1.57077f;
    }
}
