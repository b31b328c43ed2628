// The engine's side of the skeletal-animation layer: file reads and atlas-page
// textures, which come from images already in the data library.
#pragma once

struct spAtlasPage;

char* _spUtil_readFile(const char* pPath, int* rLength);
void _spAtlasPage_createTexture(spAtlasPage* pPage, const char* pPath);
void _spAtlasPage_disposeTexture(spAtlasPage* pPage);
