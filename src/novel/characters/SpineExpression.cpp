// An animated visual-novel expression: loading through the skeletal layer,
// playing its animations a tick at a time, and drawing its slots as triangles.
#include "novel/characters/SpineExpression.h"

#include "core/base/Common.h"
#include "core/data/DataLibrary.h"
#include "novel/level/VeilwoodLevel.h"
#include "platform/skeletal/Skeletal.h"
#include "present/images/BirchBitmap.h"

#include <SDL_opengl.h>
#include <cstdlib>
#include <string>

// Loads a skeleton with its atlas and animations, advances it tick by tick and draws it as
// textured triangles. Construct builds the chain of atlas, skeleton data, animation state data,
// skeleton and state, and only then marks the object ready; until that point the other steps do
// nothing. Update poses the bones, and RenderAtCenter turns the posed slots into vertices one
// after another through two buffers that all slots share. The static load path is shared by all
// expressions and is replaced by each construction that gets past its argument checks.
char* SpineExpression::xLoadPath = nullptr;

SpineExpression::SpineExpression()
{
    mType = cxTypeCode;
}

SpineExpression::~SpineExpression()
{
    Release();
}

bool SpineExpression::IsOfType(int pCode)
{
    return pCode == cxTypeCode;
}

void SpineExpression::Release()
{
    // Users go first: the state reads its data, the skeleton reads the skeleton
    // data, and the skeleton data points into the atlas.
    spAnimationState_dispose(mAnimationState);
    spSkeleton_dispose(mSkeleton);
    spAnimationStateData_dispose(mAnimationStateData);
    spSkeletonData_dispose(mSkeletonData);
    spAtlas_dispose(mAtlas);
    // Construct and the destructor both come through here, so no pointer to a disposed object may
    // stay behind.
    mAnimationState = nullptr;
    mSkeleton = nullptr;
    mAnimationStateData = nullptr;
    mSkeletonData = nullptr;
    mAtlas = nullptr;
    mIsReady = false;
}

// Missing folder or animation names return before Release, so an expression loaded earlier stays
// usable. Past that point the old skeleton is gone, and a failed load leaves the object not ready.
void SpineExpression::Construct(const char* pFolder, const char* pImagePath, const char* pFirstAnimation, const char* pSecondAnimation)
{
    if (!pFolder || !pFirstAnimation || !pSecondAnimation) return;
    Release();

    // The atlas call below takes no image path, so the path has to be in xLoadPath before the
    // atlas is created.
    ResetString(xLoadPath, pImagePath);
    DataLibrary* tLibrary = DataLibrary::Fetch();
    if (!xLoadPath || !tLibrary || !tLibrary->GetBitmap(xLoadPath)) return;

    const std::string tFolder(pFolder);
    mAtlas = spAtlas_createFromFile((tFolder + "/skeleton.atlas").c_str(), nullptr);
    if (!mAtlas) return;

    // The reader needs the atlas to tie attachments to their image regions. It is only a tool for
    // parsing and is disposed whether or not the data could be read.
    spSkeletonJson* tJson = spSkeletonJson_create(mAtlas);
    mSkeletonData = spSkeletonJson_readSkeletonDataFile(tJson, (tFolder + "/skeleton.json").c_str());
    spSkeletonJson_dispose(tJson);
    if (!mSkeletonData) {
        Release();
        return;
    }

    mAnimationStateData = spAnimationStateData_create(mSkeletonData);
    spAnimationStateData_setDefaultMix(mAnimationStateData, 0.5f);
    // A mix time holds for one direction only, so the pair is entered twice. At 60 ticks a second
    // these two blend over 12 ticks, and other pairs take the default of 30.
    spAnimationStateData_setMixByName(mAnimationStateData, pFirstAnimation, pSecondAnimation, 0.2f);
    spAnimationStateData_setMixByName(mAnimationStateData, pSecondAnimation, pFirstAnimation, 0.2f);

    mSkeleton = spSkeleton_create(mSkeletonData);
    mAnimationState = spAnimationState_create(mAnimationStateData);
    if (!mSkeleton || !mAnimationState) {
        Release();
        return;
    }
    mSkeleton->x = 0.0f;
    mSkeleton->y = 0.0f;

    // This has to come before SetEmotion, which returns at once while the flag is false.
    mIsReady = true;
    SetEmotion(pFirstAnimation);
    // One tick is run here so that the skeleton has a pose even if it is drawn before its first
    // Update.
    spAnimationState_update(mAnimationState, cxTickSeconds);
    spAnimationState_apply(mAnimationState, mSkeleton);
    spSkeleton_updateWorldTransform(mSkeleton);
}

void SpineExpression::SetEmotion(const char* pAnimation)
{
    if (!mIsReady) return;
    spAnimation* tAnimation = spSkeletonData_findAnimation(mSkeletonData, pAnimation);
    // An unknown name falls back to the first animation; a skeleton without animations keeps what
    // it has.
    if (!tAnimation && !mSkeletonData->animations.empty()) tAnimation = mSkeletonData->animations.front().get();
    if (!tAnimation) return;
    spAnimationState_setAnimation(mAnimationState, 0, tAnimation, true);
}

void SpineExpression::Update()
{
    if (!mIsReady) return;
    // The order matters: time moves on, the animation then sets the bones' local pose, and the
    // world transforms are worked out from that pose. BuildSlotVertices reads the world
    // transforms, so without the last step it would draw the earlier pose.
    spAnimationState_update(mAnimationState, cxTickSeconds);
    spAnimationState_apply(mAnimationState, mSkeleton);
    spSkeleton_updateWorldTransform(mSkeleton);
}

void SpineExpression::AddVertex(float pX, float pY, float pU, float pV, float pR, float pG, float pB, float pA, int& rCount)
{
    if (rCount < 0 || rCount >= cxMaxVertices) return;
    if (VeilwoodLevel::xIsLowResMode) {
        pU *= 0.5f;
        pV *= 0.5f;
    }
    SpineVertexPack& rVertex = mVertices[rCount];
    rVertex.mX = pX;
    rVertex.mY = pY;
    rVertex.mU = pU;
    rVertex.mV = pV;
    rVertex.mR = pR;
    rVertex.mG = pG;
    rVertex.mB = pB;
    rVertex.mA = pA;
    rCount++;
}

// Vertices are written from index 0 on each call, so one slot's triangles must be drawn or copied
// before the next slot is built.
int SpineExpression::BuildSlotVertices(const spSlot* pSlot, float pR, float pG, float pB, float pA)
{
    if (!mIsReady || !pSlot || !pSlot->attachment) return 0;
    int tCount = 0;
    const spAttachment* tAttachment = pSlot->attachment;
    if (tAttachment->type == spAttachmentType::Region) {
        const auto* tRegion = static_cast<const spRegionAttachment*>(tAttachment);
        spRegionAttachment_computeWorldVertices(tRegion, pSlot->bone, mWorldVertices);
        // A quad has four corners but is drawn as two triangles, 0-1-2 and 2-3-0, which share the
        // diagonal from 0 to 2. That makes six vertices.
        static const int cxQuadCorners[6] = {0, 1, 2, 2, 3, 0};
        for (int tCorner : cxQuadCorners) {
            AddVertex(mWorldVertices[tCorner * 2], mWorldVertices[tCorner * 2 + 1], tRegion->uvs[tCorner * 2], tRegion->uvs[tCorner * 2 + 1],
                      pR, pG, pB, pA, tCount);
        }
        return tCount;
    }
    const auto* tMesh = static_cast<const spMeshAttachment*>(tAttachment);
    // Both buffers are fixed: a mesh that would overrun either is not drawn.
    if (tMesh->worldVerticesLength > cxScratchFloats) return 0;
    // This limit counts triangle corners, while the one above counts floats, two per mesh vertex.
    // A mesh may thus have up to 1024 distinct vertices and 2048 indices.
    if (tMesh->triangles.size() > static_cast<size_t>(cxMaxVertices)) return 0;
    // A different count would mean that some positions in the scratch buffer are left over from
    // another slot, so the mesh is dropped.
    if (spVertexAttachment_computeWorldVertices(tMesh, mSkeleton, pSlot, mWorldVertices, cxScratchFloats) != tMesh->worldVerticesLength) return 0;
    // Positions and texture coordinates lie in pairs: index 5 reads floats 10 and 11. Vertices
    // shared by several triangles are written out again for each.
    for (unsigned short tIndex : tMesh->triangles) {
        AddVertex(mWorldVertices[tIndex * 2], mWorldVertices[tIndex * 2 + 1], tMesh->uvs[tIndex * 2u], tMesh->uvs[tIndex * 2u + 1],
                  pR, pG, pB, pA, tCount);
    }
    return tCount;
}

// A source factor of GL_ONE adds the colour as it comes, without scaling it by alpha. To fade a
// character, the caller must therefore lower red, green and blue together with alpha. Modes not
// listed blend as normal.
void SpineExpression::GetBlendFactors(int pBlendMode, uint32_t& rSource, uint32_t& rDestination)
{
    switch (pBlendMode) {
    case SP_BLEND_MODE_ADDITIVE:
        rSource = GL_ONE;
        rDestination = GL_ONE;
        return;
    case SP_BLEND_MODE_MULTIPLY:
        rSource = GL_DST_COLOR;
        rDestination = GL_ONE_MINUS_SRC_ALPHA;
        return;
    case SP_BLEND_MODE_SCREEN:
        rSource = GL_ONE;
        rDestination = GL_ONE_MINUS_SRC_COLOR;
        return;
    default:
        rSource = GL_ONE;
        rDestination = GL_ONE_MINUS_SRC_ALPHA;
        return;
    }
}

void SpineExpression::RenderAtCenter(float pX, float pY, float pScale)
{
    if (!mIsReady || pScale == 0.0f) return;
    float tColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // The colour is read before drawing because glColor4f replaces it at every vertex; it tints
    // all slots and is put back at the end.
    glGetFloatv(GL_CURRENT_COLOR, tColour);

    glPushMatrix();
    // At scale 1.5 the drop is 300 * 0.5 = 150; at scale 1 or below it is 0.
    const float tDrop = pScale > 1.0f ? cxLargeScaleDrop * (pScale - 1.0f) : 0.0f;
    // The move is issued before the scales, so position and drop count in the caller's units and
    // the skeleton grows and mirrors around its own origin.
    glTranslatef(pX, pY + tDrop, 0.0f);
    glScalef(pScale, pScale, 1.0f);
    // The skeleton's y axis points up, the screen's down.
    glScalef(mHFlip ? -1.0f : 1.0f, -1.0f, 1.0f);

    for (const spSlot& tSlot : mSkeleton->slots) {
        if (!tSlot.attachment) continue;
        const int tCount = BuildSlotVertices(&tSlot, tColour[0], tColour[1], tColour[2], tColour[3]);
        if (tCount == 0) continue;
        uint32_t tSource = GL_ONE;
        uint32_t tDestination = GL_ONE_MINUS_SRC_ALPHA;
        GetBlendFactors(tSlot.data->blendMode, tSource, tDestination);
        // Blend function and texture cannot be changed between glBegin and glEnd, which is why
        // each slot gets its own batch.
        glBlendFunc(tSource, tDestination);
        // Page coordinates run from the image's top left; the bitmap knows where
        // its image lies in its texture and which way up, as when it draws itself.
        float tLeft = 0.0f, tRight = 1.0f, tTop = 0.0f, tBottom = 1.0f;
        const spAtlasRegion* tRegion = tSlot.attachment->region;
        if (tRegion && tRegion->page && tRegion->page->rendererObject) {
            const auto* tBitmap = static_cast<const BirchBitmap*>(tRegion->page->rendererObject);
            tBitmap->Bind();
            tLeft = tBitmap->GetAtlasLft();
            tRight = tBitmap->GetAtlasRgt();
            // For an image stored upside down the two edges trade places, so v = 0 still meets the
            // top of the picture.
            tTop = tBitmap->GetInternalFlip() ? tBitmap->GetAtlasBot() : tBitmap->GetAtlasTop();
            tBottom = tBitmap->GetInternalFlip() ? tBitmap->GetAtlasTop() : tBitmap->GetAtlasBot();
        }
        glBegin(GL_TRIANGLES);
        for (int i = 0; i < tCount; i++) {
            const SpineVertexPack& tVertex = mVertices[i];
            glColor4f(tVertex.mR, tVertex.mG, tVertex.mB, tVertex.mA);
            // This maps the page coordinate into the bitmap's part of its texture. With left 0.5
            // and right 1.0, u = 0.25 becomes 0.5 + 0.25 * 0.5 = 0.625.
            glTexCoord2f(tLeft + tVertex.mU * (tRight - tLeft), tTop + tVertex.mV * (tBottom - tTop));
            glVertex2f(tVertex.mX, tVertex.mY);
        }
        glEnd();
    }

    glPopMatrix();
    // The blend function is set to this fixed state, not to whatever the caller had before.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4fv(tColour);
}
