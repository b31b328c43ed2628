// Posing: world transforms down a bone chain and the world vertices of meshes.
#include "SkeletalFixtures.h"

#include <gtest/gtest.h>

namespace {

using SkeletonPtr = std::unique_ptr<spSkeleton, void (*)(spSkeleton*)>;

std::string Arm(float pUpperRotation, float pUpperScaleX, const char* pLowerInherit, float pLowerRotation)
{
    return std::string(R"({"bones": [{"name": "root"},
        {"name": "upper", "parent": "root", "length": 10, "rotation": )") + std::to_string(pUpperRotation) +
           R"(, "scaleX": )" + std::to_string(pUpperScaleX) + R"(},
        {"name": "lower", "parent": "upper", "x": 10, "rotation": )" + std::to_string(pLowerRotation) +
           R"(, "inherit": ")" + pLowerInherit + R"("}]})";
}

TEST(SkeletalSkeleton, TwoBoneArmWorldTransforms)
{
    const struct
    {
        float upperRotation, upperScaleX;
        const char* inherit;
        float lowerRotation;
        float worldX, worldY, a, c;
    } cxCases[] = {
        // Quarter turn, then a quarter more: the forearm points left from (0, 10).
        {90, 1, "normal", 90, 0, 10, -1, 0},
        // The upper arm's x scale stretches the way to the elbow, not the forearm's turn.
        {90, 2, "normal", 90, 0, 20, -1, 0},
        {90, 1, "onlyTranslation", 90, 0, 10, 0, 1},
        {0, 2, "normal", 0, 20, 0, 2, 0},
        {0, 2, "noScale", 0, 20, 0, 1, 0},
        {90, 2, "noRotation", 0, 0, 20, 2, 0},
    };
    auto tAtlas = skelfix::MakeAtlas(skelfix::Atlas());
    for (const auto& tCase : cxCases) {
        auto tData = skelfix::MakeData(tAtlas.get(), Arm(tCase.upperRotation, tCase.upperScaleX, tCase.inherit, tCase.lowerRotation));
        ASSERT_NE(tData, nullptr) << tCase.inherit;
        SkeletonPtr tSkeleton(spSkeleton_create(tData.get()), spSkeleton_dispose);
        spSkeleton_updateWorldTransform(tSkeleton.get());
        const spBone& tLower = tSkeleton->bones[2];
        EXPECT_NEAR(tLower.worldX, tCase.worldX, 1e-4) << tCase.inherit << " " << tCase.upperRotation;
        EXPECT_NEAR(tLower.worldY, tCase.worldY, 1e-4) << tCase.inherit << " " << tCase.upperRotation;
        EXPECT_NEAR(tLower.a, tCase.a, 1e-4) << tCase.inherit << " " << tCase.upperRotation;
        EXPECT_NEAR(tLower.c, tCase.c, 1e-4) << tCase.inherit << " " << tCase.upperRotation;

        // The skeleton's position moves every bone with it.
        tSkeleton->x = 5.0f;
        tSkeleton->y = -7.0f;
        spSkeleton_updateWorldTransform(tSkeleton.get());
        EXPECT_NEAR(tSkeleton->bones[2].worldX, tCase.worldX + 5.0f, 1e-4);
        EXPECT_NEAR(tSkeleton->bones[2].worldY, tCase.worldY - 7.0f, 1e-4);
    }
}

TEST(SkeletalSkeleton, MeshWorldVerticesPlainAndWeighted)
{
    auto tAtlas = skelfix::MakeAtlas(skelfix::Atlas());
    auto tData = skelfix::MakeData(tAtlas.get(), skelfix::Skeleton());
    ASSERT_NE(tData, nullptr);
    SkeletonPtr tSkeleton(spSkeleton_create(tData.get()), spSkeleton_dispose);
    spSkeleton_updateWorldTransform(tSkeleton.get());

    // Plain: on the forearm, which starts at (0, 10) pointing left.
    float tWorld[6] = {};
    const spSlot& tFace = tSkeleton->slots[1];
    ASSERT_EQ(spVertexAttachment_computeWorldVertices(static_cast<spVertexAttachment*>(tFace.attachment), tSkeleton.get(), &tFace, tWorld, 6), 6);
    const float cxPlain[6] = {0, 10, -1, 10, 0, 9};
    for (int i = 0; i < 6; i++) EXPECT_NEAR(tWorld[i], cxPlain[i], 1e-4) << i;

    // Weighted: half upper arm and half forearm origins, then one bone each.
    const spSlot& tSkin = tSkeleton->slots[2];
    ASSERT_EQ(spVertexAttachment_computeWorldVertices(static_cast<spVertexAttachment*>(tSkin.attachment), tSkeleton.get(), &tSkin, tWorld, 6), 6);
    const float cxWeighted[6] = {0, 5, 0, 1, 0, 8};
    for (int i = 0; i < 6; i++) EXPECT_NEAR(tWorld[i], cxWeighted[i], 1e-4) << i;

    // Too small an output is refused whole.
    float tSmall[4] = {7, 7, 7, 7};
    EXPECT_EQ(spVertexAttachment_computeWorldVertices(static_cast<spVertexAttachment*>(tSkin.attachment), tSkeleton.get(), &tSkin, tSmall, 4), 0);
    EXPECT_EQ(tSmall[0], 7.0f);
}

} // namespace
