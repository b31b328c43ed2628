// Texture table entries.
#include "firstperson/textures/WADTexture.h"

#include <cstring>

// Clears an entry to no name and no texture, freeing nothing.
void WAD_Texture::Initialize()
{
    memset(mName, 0, sizeof(mName));
    mTexture = nullptr;
}
