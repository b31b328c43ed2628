// Payload of a queued portrait image or default image: caption, image and layer.
#pragma once

class BirchBitmap;

struct TextImagePack
{
    static constexpr int cxNameLen = 80;
    // A caption of this text (without case) leaves the shown caption alone.
    static constexpr const char* cxNoModify = "NOMOD";

    char mName[cxNameLen];
    // Not owned; null clears the layer.
    BirchBitmap* rImage;
    int mLayer;

    void Initialize();
    // Copies the caption, cut to fit; null leaves it empty.
    void SetName(const char* pName);
};
