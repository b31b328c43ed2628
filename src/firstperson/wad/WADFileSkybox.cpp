// The map world's sky cube: built from an image-path pattern, handed out and back
// around a geometry-cache load, and the stencil hooks the surface renderers call
// around sky-textured surfaces (they mark nothing: the cube is drawn behind
// everything instead).
#include "firstperson/sky/Skybox.h"
#include "firstperson/wad/WADFile.h"

void WADFile::BuildSkyboxPattern(const char* pPattern)
{
    if (!pPattern) return;
    delete mSkybox;
    mSkybox = new Skybox();
    mSkybox->SetImagesFromPattern(pPattern);
}

void WADFile::ReceiveSkybox(Skybox* pSkybox)
{
    if (pSkybox == mSkybox) return;
    delete mSkybox;
    mSkybox = pSkybox;
}

Skybox* WADFile::LiberateSkybox()
{
    Skybox* rSkybox = mSkybox;
    mSkybox = nullptr;
    return rSkybox;
}

void WADFile::SetupSkyboxStencil()
{
}

void WADFile::SetSkyboxStencilState(bool)
{
}

void WADFile::DeactivateSkyboxStencil()
{
}
