// Two ways scripts change the first-person view's images: portrait remaps (which
// part of a portrait the character card shows) and the map's wall and flat
// textures replaced from a lump archive.
#include "firstperson/level/VisualLevel.h"

#include "core/base/BirchLinkedList.h"
#include "core/base/DebugManager.h"
#include "core/data/DataLibrary.h"
#include "core/lumps/BirchLumpManager.h"
#include "firstperson/interface/RemapPack.h"
#include "firstperson/wad/WADFile.h"
#include "present/images/BirchBitmap.h"

#include <cstdlib>

#include <SDL_opengl.h>

// Turns a pixel rectangle of a library image into texture coordinates, kept in a list that is
// later searched by image, and swaps the map's textures for same-named images from a lump archive.
// Packs and map entries both refer to images by pointer, so a pack is found only for the very
// image object it was made from.
void VisualLevel::CreateRemapPack(const char* pName, float pX, float pY, float pW, float pH)
{
    if (!pName) return;
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary || !rLibrary->DoesEntryExist(pName)) return;
    BirchBitmap* rImage = rLibrary->GetBitmap(pName);
    if (!rImage) return;

    // Sizes of 0 would divide by zero: such an image shows nothing through a remap.
    const float tTrueW = static_cast<float>(rImage->GetTrueWidth());
    const float tTrueH = static_cast<float>(rImage->GetTrueHeight());
    const float tW = static_cast<float>(rImage->GetWidth());
    const float tH = static_cast<float>(rImage->GetHeight());
    if (tTrueW <= 0.0f || tTrueH <= 0.0f || tW <= 0.0f || tH <= 0.0f) return;

    RemapPack* nPack = static_cast<RemapPack*>(malloc(sizeof(RemapPack)));
    nPack->rImage = rImage;
    nPack->mLftU = pX / tTrueW;
    const float tTopT = pY / tTrueH;
    nPack->mRgtU = nPack->mLftU + pW / tW;
    const float tBotT = tTopT + pH / tH;
    // V runs upward while pixel rows run down: a pY of 0 gives a top V of 1.0, and a height of a
    // quarter of the image then puts the bottom at 0.75.
    nPack->mTopV = 1.0f - tTopT;
    nPack->mBotV = 1.0f - tBotT;
    // The pack comes from malloc, so the list is given free to release it. All packs share one
    // key, since lookup goes by image.
    mRemapList->AddElementAsTail("X", nPack, free);
}

// Returns the first pack added for the image, or null when it has none.
RemapPack* VisualLevel::FindRemapFor(BirchBitmap* pImage) const
{
    if (!pImage) return nullptr;
    for (BirchLinkedListEntry* rEntry = mRemapList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        RemapPack* rPack = static_cast<RemapPack*>(rEntry->rData);
        if (rPack->rImage == pImage) return rPack;
    }
    return nullptr;
}

void VisualLevel::ReplaceTexturesFrom(const char* pPath)
{
    if (!pPath || !mWorld) return;
    BirchLumpManager* rLumps = BirchLumpManager::Fetch();
    if (!rLumps) return;
    rLumps->Open(pPath);
    if (!rLumps->IsFileOpen()) return;

    // This setting is shared by all users of the lump manager, so the old value is put back after
    // the loop, which has no early return.
    const bool tWasInsensitive = BirchLumpManager::xIsCaseInsensitive;
    BirchLumpManager::xIsCaseInsensitive = true;
    bool tReplaced = false;
    for (int i = 0; i < mWorld->GetTexturesTotal(); i++) {
        WAD_Texture* rEntry = mWorld->GetTextureEntry(i);
        if (!rEntry || rEntry->mName[0] == '\0' || !rLumps->DoesLumpExist(rEntry->mName)) continue;
        BirchBitmap::xStaticFlags[0] = GL_LINEAR;
        BirchBitmap::xStaticFlags[1] = GL_LINEAR;
        BirchBitmap::xStaticFlags[4] = GL_REPEAT;
        BirchBitmap::xStaticFlags[5] = GL_REPEAT;
        BirchBitmap* nImage = rLumps->GetImage(rEntry->mName);
        // An entry whose image cannot be loaded keeps its old texture.
        if (!nImage) continue;
        // Whatever still holds the old image moves to the new one before it is freed.
        mWorld->RetargetTexture(rEntry->mTexture, nImage);
        delete rEntry->mTexture;
        rEntry->mTexture = nImage;
        tReplaced = true;
    }
    rLumps->Close();
    BirchLumpManager::xIsCaseInsensitive = tWasInsensitive;

    // Floors and walls look up their textures again only if at least one was replaced.
    if (tReplaced) {
        mWorld->FloorsReResolveTextures();
        mWorld->WallsReResolveTextures();
        DebugManager::Print("VisualLevel: textures replaced from %s.\n", pPath);
    }
}
