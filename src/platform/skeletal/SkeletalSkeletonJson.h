// The skeletal layer's skeleton-file reader: a JSON document (format in
// Skeletal.h) whose regions are found in the atlas it is given.
#pragma once

#include <string>

struct spAtlas;
struct spSkeletonData;

struct spSkeletonJson
{
    spAtlas* atlas = nullptr; // not owned
    std::string error;        // the last refusal, empty after a good read
};

spSkeletonJson* spSkeletonJson_create(spAtlas* pAtlas);
void spSkeletonJson_dispose(spSkeletonJson* pJson);
// The skeleton data of the file (read through the engine's whole-file callback),
// or null with the refusal in pJson->error, also printed once naming the file and
// the field. Nothing is kept from a refused file.
spSkeletonData* spSkeletonJson_readSkeletonDataFile(spSkeletonJson* pJson, const char* pPath);
spSkeletonData* spSkeletonJson_readSkeletonData(spSkeletonJson* pJson, const char* pText, int pLength, const char* pName);
