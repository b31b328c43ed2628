// A posed instance of skeleton data: bones with their current local values and
// world transforms, and slots with their current attachment.
#pragma once

#include <vector>

struct spAttachment;
struct spBoneData;
struct spRegionAttachment;
struct spSkeletonData;
struct spSlotData;
struct spVertexAttachment;

struct spBone
{
    const spBoneData* data = nullptr;
    spBone* parent = nullptr;
    // Local values, animated.
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float shearX = 0.0f;
    float shearY = 0.0f;
    // World transform: (a b; c d) and the origin, y up.
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float worldX = 0.0f;
    float worldY = 0.0f;
};

struct spSlot
{
    const spSlotData* data = nullptr;
    spBone* bone = nullptr;
    spAttachment* attachment = nullptr; // owned by the skeleton data
};

struct spSkeleton
{
    spSkeletonData* data = nullptr; // not owned; outlives the skeleton
    std::vector<spBone> bones;
    std::vector<spSlot> slots; // in draw order
    float x = 0.0f;
    float y = 0.0f;
};

// A skeleton in the setup pose with identity world transforms until updated.
spSkeleton* spSkeleton_create(spSkeletonData* pData);
void spSkeleton_dispose(spSkeleton* pSkeleton);
void spSkeleton_setBonesToSetupPose(spSkeleton* pSkeleton);
void spSkeleton_setSlotsToSetupPose(spSkeleton* pSkeleton);
void spSkeleton_setToSetupPose(spSkeleton* pSkeleton);
// World transforms of every bone, parents first, with the skeleton at (x, y).
void spSkeleton_updateWorldTransform(spSkeleton* pSkeleton);

// The four corners of a region in world space (x, y pairs: bottom left, top left,
// top right, bottom right).
void spRegionAttachment_computeWorldVertices(const spRegionAttachment* pRegion, const spBone* pBone, float* rWorldVertices);
// Every vertex of a plain or weighted vertex attachment in world space as x, y
// pairs. Writes nothing and gives 0 when pCapacity floats are not enough; else
// gives the number of floats written.
int spVertexAttachment_computeWorldVertices(const spVertexAttachment* pAttachment, const spSkeleton* pSkeleton, const spSlot* pSlot,
                                            float* rWorldVertices, int pCapacity);
