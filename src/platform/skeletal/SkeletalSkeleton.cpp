// Posing a skeleton: setup values, world transforms and attachment vertices.
#include "platform/skeletal/SkeletalSkeleton.h"

#include "platform/skeletal/SkeletalSkeletonData.h"

#include <cmath>

namespace {

// Builds a posed skeleton from shared setup data and turns it into points in world space. Creation
// links bones and slots to their data and puts them in the setup pose.
// spSkeleton_updateWorldTransform then makes world matrices from the local values, and the two
// computeWorldVertices functions push attachment points through those matrices. The order matters:
// vertices use whatever the last update left, so a changed local value shows only after another
// update.
constexpr float cxDegreesToRadians = static_cast<float>(M_PI / 180.0);

} // namespace

spSkeleton* spSkeleton_create(spSkeletonData* pData)
{
    if (!pData) return nullptr;
    auto* tSkeleton = new spSkeleton();
    tSkeleton->data = pData;
    // Sized once, before any pointer is taken, since the parent and slot bone pointers aim into
    // this vector. Growing it later, or copying the skeleton, would leave them aimed at the old
    // bones.
    tSkeleton->bones.resize(pData->bones.size());
    for (size_t i = 0; i < pData->bones.size(); i++) {
        spBone& tBone = tSkeleton->bones[i];
        tBone.data = &pData->bones[i];
        // The reader guarantees parents come before their children.
        if (tBone.data->parentIndex >= 0) tBone.parent = &tSkeleton->bones[static_cast<size_t>(tBone.data->parentIndex)];
    }
    tSkeleton->slots.resize(pData->slots.size());
    for (size_t i = 0; i < pData->slots.size(); i++) {
        tSkeleton->slots[i].data = &pData->slots[i];
        tSkeleton->slots[i].bone = &tSkeleton->bones[static_cast<size_t>(pData->slots[i].boneIndex)];
    }
    spSkeleton_setToSetupPose(tSkeleton);
    return tSkeleton;
}

void spSkeleton_dispose(spSkeleton* pSkeleton)
{
    delete pSkeleton;
}

// Resets local values only. The skeleton's own x and y stay as they are, and the world matrices
// hold the old pose until the next update.
void spSkeleton_setBonesToSetupPose(spSkeleton* pSkeleton)
{
    if (!pSkeleton) return;
    for (spBone& tBone : pSkeleton->bones) {
        tBone.x = tBone.data->x;
        tBone.y = tBone.data->y;
        tBone.rotation = tBone.data->rotation;
        tBone.scaleX = tBone.data->scaleX;
        tBone.scaleY = tBone.data->scaleY;
        tBone.shearX = tBone.data->shearX;
        tBone.shearY = tBone.data->shearY;
    }
}

void spSkeleton_setSlotsToSetupPose(spSkeleton* pSkeleton)
{
    if (!pSkeleton) return;
    for (spSlot& tSlot : pSkeleton->slots) {
        // An empty name clears the slot without a search; a name the data lacks for this slot
        // gives null as well.
        tSlot.attachment = tSlot.data->attachmentName.empty()
                               ? nullptr
                               : spSkeletonData_findAttachment(pSkeleton->data, tSlot.data->index, tSlot.data->attachmentName);
    }
}

void spSkeleton_setToSetupPose(spSkeleton* pSkeleton)
{
    spSkeleton_setBonesToSetupPose(pSkeleton);
    spSkeleton_setSlotsToSetupPose(pSkeleton);
}

void spSkeleton_updateWorldTransform(spSkeleton* pSkeleton)
{
    if (!pSkeleton) return;
    for (spBone& tBone : pSkeleton->bones) {
        // Each axis gets its own angle, so shear can tilt one without the other. With rotation 90,
        // scaleX 2, scaleY 1 and no shear, the x axis (a, c) is (0, 2) and the y axis (b, d) is
        // (-1, 0).
        const float tRotationX = (tBone.rotation + tBone.shearX) * cxDegreesToRadians;
        const float tRotationY = (tBone.rotation + 90.0f + tBone.shearY) * cxDegreesToRadians;
        float tLa = cosf(tRotationX) * tBone.scaleX;
        float tLb = cosf(tRotationY) * tBone.scaleY;
        float tLc = sinf(tRotationX) * tBone.scaleX;
        float tLd = sinf(tRotationY) * tBone.scaleY;

        const spBone* tParent = tBone.parent;
        if (!tParent) {
            tBone.a = tLa;
            tBone.b = tLb;
            tBone.c = tLc;
            tBone.d = tLd;
            // Only a bone without a parent adds the skeleton's position. The others receive it
            // through their parent's origin, so it counts once.
            tBone.worldX = tBone.x + pSkeleton->x;
            tBone.worldY = tBone.y + pSkeleton->y;
            continue;
        }
        const float tPa = tParent->a, tPb = tParent->b, tPc = tParent->c, tPd = tParent->d;
        // The origin goes through the parent's full matrix whatever the inherit mode, so even an
        // OnlyTranslation bone swings round a turning parent. A parent at (10, 0) turned by 90
        // degrees puts a child with x 5 at (10, 5).
        tBone.worldX = tPa * tBone.x + tPb * tBone.y + tParent->worldX;
        tBone.worldY = tPc * tBone.x + tPd * tBone.y + tParent->worldY;
        switch (tBone.data->inherit) {
        case spInherit::Normal:
            tBone.a = tPa * tLa + tPb * tLc;
            tBone.b = tPa * tLb + tPb * tLd;
            tBone.c = tPc * tLa + tPd * tLc;
            tBone.d = tPc * tLb + tPd * tLd;
            break;
        case spInherit::OnlyTranslation:
            tBone.a = tLa;
            tBone.b = tLb;
            tBone.c = tLc;
            tBone.d = tLd;
            break;
        case spInherit::NoRotation: {
            // The parent's scale along its own axes, without its turn.
            const float tScaleX = sqrtf(tPa * tPa + tPc * tPc);
            // Lengths carry no sign, so a mirrored parent does not mirror this bone's axes.
            const float tScaleY = sqrtf(tPb * tPb + tPd * tPd);
            tBone.a = tScaleX * tLa;
            tBone.b = tScaleX * tLb;
            tBone.c = tScaleY * tLc;
            tBone.d = tScaleY * tLd;
            break;
        }
        case spInherit::NoScale: {
            // The parent's turn, without its scale.
            const float tParentTurn = atan2f(tPc, tPa);
            // The turn comes from the parent's x axis alone; its y axis plays no part. An x axis
            // of (0, 3) gives 90 degrees whatever its length.
            const float tCos = cosf(tParentTurn);
            const float tSin = sinf(tParentTurn);
            tBone.a = tCos * tLa - tSin * tLc;
            tBone.b = tCos * tLb - tSin * tLd;
            tBone.c = tSin * tLa + tCos * tLc;
            tBone.d = tSin * tLb + tCos * tLd;
            break;
        }
        }
    }
}

void spRegionAttachment_computeWorldVertices(const spRegionAttachment* pRegion, const spBone* pBone, float* rWorldVertices)
{
    if (!pRegion || !pBone || !rWorldVertices) return;
    for (int i = 0; i < 4; i++) {
        const float tX = pRegion->offset[i * 2];
        const float tY = pRegion->offset[i * 2 + 1];
        rWorldVertices[i * 2] = pBone->a * tX + pBone->b * tY + pBone->worldX;
        rWorldVertices[i * 2 + 1] = pBone->c * tX + pBone->d * tY + pBone->worldY;
    }
}

int spVertexAttachment_computeWorldVertices(const spVertexAttachment* pAttachment, const spSkeleton* pSkeleton, const spSlot* pSlot,
                                            float* rWorldVertices, int pCapacity)
{
    if (!pAttachment || !pSkeleton || !pSlot || !rWorldVertices) return 0;
    // The capacity counts floats, not vertices: five vertices need 10.
    if (pAttachment->worldVerticesLength > pCapacity) return 0;
    if (!pAttachment->IsWeighted()) {
        const spBone* tBone = pSlot->bone;
        for (int i = 0; i < pAttachment->vertexCount; i++) {
            const float tX = pAttachment->vertices[static_cast<size_t>(i) * 2];
            const float tY = pAttachment->vertices[static_cast<size_t>(i) * 2 + 1];
            rWorldVertices[i * 2] = tBone->a * tX + tBone->b * tY + tBone->worldX;
            rWorldVertices[i * 2 + 1] = tBone->c * tX + tBone->d * tY + tBone->worldY;
        }
        return pAttachment->worldVerticesLength;
    }
    for (int i = 0; i < pAttachment->vertexCount; i++) {
        float tWorldX = 0.0f;
        float tWorldY = 0.0f;
        // The start list has one entry more than there are vertices, so i + 1 is valid for the
        // last vertex too.
        for (int j = pAttachment->influenceStart[static_cast<size_t>(i)]; j < pAttachment->influenceStart[static_cast<size_t>(i) + 1]; j++) {
            const spVertexInfluence& tPull = pAttachment->influences[static_cast<size_t>(j)];
            const spBone& tBone = pSkeleton->bones[static_cast<size_t>(tPull.boneIndex)];
            // Each bone places the vertex from its own frame and the weights blend the results:
            // (0, 0) and (10, 0) at 0.5 each give (5, 0). Nothing divides by the total weight, so
            // a vertex's weights must add up to 1 for a true average.
            tWorldX += (tBone.a * tPull.x + tBone.b * tPull.y + tBone.worldX) * tPull.weight;
            tWorldY += (tBone.c * tPull.x + tBone.d * tPull.y + tBone.worldY) * tPull.weight;
        }
        rWorldVertices[i * 2] = tWorldX;
        rWorldVertices[i * 2 + 1] = tWorldY;
    }
    return pAttachment->worldVerticesLength;
}
