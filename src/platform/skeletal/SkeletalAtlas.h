// The skeletal layer's texture atlas: pages whose textures come from the engine's
// page callback, and the named regions cut out of them. The file format is
// described in Skeletal.h.
#pragma once

#include <memory>
#include <string>
#include <vector>

enum class spAtlasFilter { Nearest, Linear };
enum class spAtlasRepeat { None, X, Y, XY };

struct spAtlasPage
{
    void* rendererObject = nullptr; // the engine's bitmap, or null
    int width = 0;
    int height = 0;
    std::string name;
    spAtlasFilter filter = spAtlasFilter::Linear;
    spAtlasRepeat repeat = spAtlasRepeat::None;
};

struct spAtlasRegion
{
    std::string name;
    spAtlasPage* page = nullptr;
    // The stored rectangle on the page, in pixels from the page's top left.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // Stored turned a quarter turn clockwise: the picture is height wide, width tall.
    bool rotate = false;
    // The picture before its blank borders were cut, and where the cut part sits
    // in it (from the bottom left).
    int originalWidth = 0;
    int originalHeight = 0;
    int offsetX = 0;
    int offsetY = 0;
    int index = -1;
    // Texture coordinates of the stored rectangle's top left (u, v) and bottom
    // right (u2, v2) on its page.
    float u = 0.0f;
    float v = 0.0f;
    float u2 = 0.0f;
    float v2 = 0.0f;

    // The picture's own size, whatever way it is stored.
    int PackedWidth() const { return rotate ? height : width; }
    int PackedHeight() const { return rotate ? width : height; }
};

struct spAtlas
{
    std::vector<std::unique_ptr<spAtlasPage>> pages;
    std::vector<std::unique_ptr<spAtlasRegion>> regions;
    ~spAtlas();
};

// Reads "<folder>/skeleton.atlas"-style files through the engine's whole-file
// callback. Null (with one message naming the file, line and fault) when the file
// is missing or malformed; nothing is kept from a refused file.
spAtlas* spAtlas_createFromFile(const char* pPath, void* pRendererObject);
// The same from bytes already in memory; pName is used in messages.
spAtlas* spAtlas_create(const char* pText, int pLength, const char* pName);
// Releases the pages (through the engine's dispose callback) and regions. Null is fine.
void spAtlas_dispose(spAtlas* pAtlas);
// The first region of that name, or null.
spAtlasRegion* spAtlas_findRegion(const spAtlas* pAtlas, const char* pName);

// The whole file as a new malloc'd block, its size in rLength; null (length 0)
// when the file cannot be read or is larger than an int can count.
char* _spReadFile(const char* pPath, int* rLength);
