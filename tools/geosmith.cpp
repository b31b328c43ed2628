// geosmith writes the geometry cache of the sample first-person map at build time: it
// reads the map through the engine, builds the world polygons with the tree and bush
// crosses from the sample's images, and stores them through the engine's own writer.
// The map's walls and floors are first painted over from the sample's texture archive,
// as the sample once did after building the world, so the stored world shows them.
// The writer reads the textures back from GL, so the tool opens a hidden window; run
// it under Xvfb where there is no display.
#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "core/lumps/BirchLumpManager.h"
#include "firstperson/textures/WADTexture.h"
#include "firstperson/wad/WADFile.h"
#include "present/cameras/CameraManager.h"
#include "present/display/DisplayManager.h"
#include "present/images/BirchBitmap.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

struct ImageUse
{
    const char* mLump;
    const char* mHeading;
    const char* mName;
};

// The environment images the light builder asks the data library for.
constexpr ImageUse cxImages[] = {
    {"Tree00", "Root/Images/3DSprites/Trees/", "Tree00"},
    {"Bush00", "Root/Images/3DSprites/Bushes/", "Bush00"},
};

// Every texture of the map with a picture of the same name in the archive takes that
// picture, as the first-person level's texture replacement does.
void PaintTextures(WADFile& rWorld, BirchLumpManager& rLumps, const char* pArchive)
{
    rLumps.Open(pArchive);
    if (!rLumps.IsFileOpen()) {
        fprintf(stderr, "geosmith: cannot open %s; the map keeps its own textures.\n", pArchive);
        return;
    }
    const bool tWasInsensitive = BirchLumpManager::xIsCaseInsensitive;
    BirchLumpManager::xIsCaseInsensitive = true;
    for (int i = 0; i < rWorld.GetTexturesTotal(); i++) {
        WAD_Texture* rEntry = rWorld.GetTextureEntry(i);
        if (!rEntry || rEntry->mName[0] == '\0' || !rLumps.DoesLumpExist(rEntry->mName)) continue;
        BirchBitmap::xStaticFlags[0] = GL_LINEAR;
        BirchBitmap::xStaticFlags[1] = GL_LINEAR;
        BirchBitmap::xStaticFlags[4] = GL_REPEAT;
        BirchBitmap::xStaticFlags[5] = GL_REPEAT;
        BirchBitmap* nImage = rLumps.GetImage(rEntry->mName);
        if (!nImage) continue;
        rWorld.RetargetTexture(rEntry->mTexture, nImage);
        delete rEntry->mTexture;
        rEntry->mTexture = nImage;
    }
    rLumps.Close();
    BirchLumpManager::xIsCaseInsensitive = tWasInsensitive;
    rWorld.FloorsReResolveTextures();
    rWorld.WallsReResolveTextures();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        fprintf(stderr, "usage: geosmith <map.wad> <images.blf> <textures.blf> <out.geo>\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "geosmith: no display to read the textures back from GL (%s); run it under Xvfb.\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_Window* tWindow = SDL_CreateWindow("geosmith", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 16, 16,
                                           SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext tContext = tWindow ? SDL_GL_CreateContext(tWindow) : nullptr;
    if (!tContext) {
        fprintf(stderr, "geosmith: no OpenGL context to read the textures back from (%s); run it under Xvfb.\n", SDL_GetError());
        if (tWindow) SDL_DestroyWindow(tWindow);
        SDL_Quit();
        return 1;
    }
    DisplayManager::WrangleExec();
    // The same crosses every build.
    srand(1);

    Global* rGlobal = Global::Shared();
    auto tLibrary = std::make_unique<DataLibrary>();
    auto tLumps = std::make_unique<BirchLumpManager>();
    auto tCameras = std::make_unique<CameraManager>();
    rGlobal->gDataLibrary = tLibrary.get();
    rGlobal->gLumpManager = tLumps.get();
    rGlobal->gCameraManager = tCameras.get();

    int tResult = 0;
    tLumps->Open(argv[2]);
    for (const ImageUse& rImage : cxImages) {
        BirchBitmap* nImage = tLumps->GetImage(rImage.mLump);
        if (!nImage) {
            fprintf(stderr, "geosmith: %s holds no image %s.\n", argv[2], rImage.mLump);
            tResult = 1;
            continue;
        }
        tLibrary->AddPath(rImage.mHeading);
        const std::string tPath = std::string(rImage.mHeading) + rImage.mName;
        if (!tLibrary->RegisterPointer(tPath.c_str(), nImage, BirchBitmap::DeleteThis)) BirchBitmap::DeleteThis(nImage);
    }
    tLumps->Close();

    if (tResult == 0) {
        std::unique_ptr<WADFile> tWorld(WADFile::CreateFromFile(argv[1]));
        tWorld->BeginLevel(0);
        if (!tWorld->IsLevelActive()) {
            fprintf(stderr, "geosmith: %s holds no level to build.\n", argv[1]);
            tResult = 1;
        } else {
            PaintTextures(*tWorld, *tLumps, argv[3]);
            tWorld->BuildLighting();
            if (!tWorld->SaveToFile(argv[4])) tResult = 1;
        }
    }

    rGlobal->gCameraManager = nullptr;
    rGlobal->gLumpManager = nullptr;
    rGlobal->gDataLibrary = nullptr;
    tCameras.reset();
    tLumps.reset();
    tLibrary.reset();
    SDL_GL_DeleteContext(tContext);
    SDL_DestroyWindow(tWindow);
    SDL_Quit();
    return tResult;
}
