// One animated expression of a visual-novel character: a skeleton from the
// skeletal layer, its animation state, and the buffers it draws through.
#pragma once

#include "core/base/RootObject.h"

#include <cstdint>

struct spAnimationState;
struct spAnimationStateData;
struct spAtlas;
struct spSkeleton;
struct spSkeletonData;
struct spSlot;

// One vertex sent to GL: position, texture coordinate, colour.
struct SpineVertexPack
{
    float mX = 0.0f;
    float mY = 0.0f;
    float mU = 0.0f;
    float mV = 0.0f;
    float mR = 1.0f;
    float mG = 1.0f;
    float mB = 1.0f;
    float mA = 1.0f;
};

class SpineExpression : public RootObject
{
public:
    static constexpr int cxTypeCode = 44;
    static constexpr int cxScratchFloats = 2048;
    static constexpr int cxMaxVertices = 2048;
    // Larger portraits are moved down by this much per unit of scale above 1.
    static constexpr float cxLargeScaleDrop = 300.0f;
    // Every update advances the animation by one logic tick.
    static constexpr float cxTickSeconds = 1.0f / 60.0f;

    // Data-library path of the image the next atlas uses as its page texture
    // (an owned copy, null until the first construction).
    static char* xLoadPath;

    SpineExpression();
    ~SpineExpression() override;

    bool IsOfType(int pCode) override;
    bool IsReady() const { return mIsReady; }
    bool GetHFlipFlag() const { return mHFlip; }
    spSkeleton* GetSkeleton() const { return mSkeleton; }
    spAnimationState* GetAnimationState() const { return mAnimationState; }
    spAnimationStateData* GetAnimationStateData() const { return mAnimationStateData; }

    // Loads "<folder>/skeleton.atlas" and "<folder>/skeleton.json" with the image
    // at pImagePath as the page texture; stays not ready when any part is missing.
    void Construct(const char* pFolder, const char* pImagePath, const char* pFirstAnimation, const char* pSecondAnimation);
    // Plays the animation on track 0, looping (the skeleton's first one when the
    // name is unknown).
    void SetEmotion(const char* pAnimation);
    void SetHFlipFlag(bool pFlag) { mHFlip = pFlag; }
    // One tick of animation.
    void Update();
    // Draws the skeleton centred at (x, y) with the colour the caller set.
    void RenderAtCenter(float pX, float pY, float pScale);

    // Stores one vertex at rCount and counts it; ignored once the buffer is full.
    // In the low-resolution mode the texture is half size, so u and v are halved.
    void AddVertex(float pX, float pY, float pU, float pV, float pR, float pG, float pB, float pA, int& rCount);

    // The triangles of one slot's attachment in skeleton space with the colour,
    // into the vertex buffer; gives the vertex count, 0 for a slot that draws
    // nothing (no attachment, or a mesh larger than the buffers).
    int BuildSlotVertices(const spSlot* pSlot, float pR, float pG, float pB, float pA);
    const SpineVertexPack* GetVertices() const { return mVertices; }

    // The GL blend factors of a slot blend mode.
    static void GetBlendFactors(int pBlendMode, uint32_t& rSource, uint32_t& rDestination);

private:
    void Release();

    bool mIsReady = false;
    spAtlas* mAtlas = nullptr;
    spSkeletonData* mSkeletonData = nullptr;
    spAnimationStateData* mAnimationStateData = nullptr;
    spSkeleton* mSkeleton = nullptr;
    spAnimationState* mAnimationState = nullptr;
    bool mHFlip = false;
    float mWorldVertices[cxScratchFloats] = {};
    SpineVertexPack mVertices[cxMaxVertices];
};
