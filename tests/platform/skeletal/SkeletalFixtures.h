// Small atlas and skeleton files for the skeletal layer's tests, written as text
// so each case can show the one fault it carries.
#pragma once

#include "platform/skeletal/Skeletal.h"

#include <memory>
#include <string>

namespace skelfix {

// A 64 x 32 page: "body" plain, "arm" stored turned (a 16 x 8 picture), "face".
inline std::string Atlas()
{
    return "# test atlas\n"
           "page skel.png 64 32 linear none\n"
           "region body 0 0 16 16 0 16 16 0 0 -1\n"
           "region arm 16 0 8 16 1 16 8 0 0 -1\n"
           "region face 32 0 32 32 0 32 32 0 0 3\n";
}

// Root, an upper arm turned a quarter, a lower arm at its tip; a region slot, a
// plain mesh slot and a weighted mesh slot; "Idle" turns the upper arm, "Talk"
// hides the face for its first quarter second and shows it for the second.
inline std::string Skeleton()
{
    return R"({
  "bones": [
    {"name": "root"},
    {"name": "upper", "parent": "root", "length": 10, "rotation": 90},
    {"name": "lower", "parent": "upper", "x": 10, "rotation": 90}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "face", "bone": "lower", "attachment": "face", "blend": "additive"},
    {"name": "skin", "bone": "root", "attachment": "skin", "blend": "screen"}
  ],
  "attachments": [
    {"slot": "body", "name": "body", "type": "region", "width": 16, "height": 16},
    {"slot": "face", "name": "face", "type": "mesh",
     "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2], "vertices": [0, 0, 1, 0, 0, 1]},
    {"slot": "skin", "name": "skin", "type": "mesh", "region": "face",
     "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2],
     "weights": [[[1, 0, 0, 0.5], [2, 0, 0, 0.5]], [[1, 1, 0, 1]], [[2, 0, 2, 1]]]}
  ],
  "animations": {
    "Idle": {"bones": {"upper": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}},
    "Talk": {"slots": {"face": {"attachment": [{"time": 0, "name": null}, {"time": 0.25, "name": "face"}, {"time": 0.5, "name": null}]}}}
  }
})";
}

inline std::unique_ptr<spAtlas, void (*)(spAtlas*)> MakeAtlas(const std::string& pText)
{
    return {spAtlas_create(pText.data(), static_cast<int>(pText.size()), "test.atlas"), spAtlas_dispose};
}

inline std::unique_ptr<spSkeletonData, void (*)(spSkeletonData*)> MakeData(spAtlas* pAtlas, const std::string& pText, std::string* rError = nullptr)
{
    spSkeletonJson* tJson = spSkeletonJson_create(pAtlas);
    spSkeletonData* tData = spSkeletonJson_readSkeletonData(tJson, pText.data(), static_cast<int>(pText.size()), "test.json");
    if (rError) *rError = tJson->error;
    spSkeletonJson_dispose(tJson);
    return {tData, spSkeletonData_dispose};
}

// Replaces the first occurrence of pFrom; the test fails loudly when it is absent.
inline std::string With(std::string pText, const std::string& pFrom, const std::string& pTo)
{
    const size_t tAt = pText.find(pFrom);
    if (tAt == std::string::npos) return "fixture text not found: " + pFrom;
    return pText.replace(tAt, pFrom.size(), pTo);
}

} // namespace skelfix
