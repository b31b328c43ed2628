// Animated expressions: construction through the skeletal layer, what stays not
// ready, animation by emotion and tick, and the vertices each slot sends to GL.
#include "ExpressionFixtures.h"
#include "novel/level/VeilwoodLevel.h"
#include "support/StderrCapture.h"

#include <SDL_opengl.h>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

using skelfix::With;

// Construct is given "Talk" as the emotion to start on and "Idle" as the other one. The start
// emotion becomes the looping track, and the pair also decides which mix times are set.
TEST(SpineExpression, ConstructsReadyOnItsFirstAnimation)
{
    // Declared before the expression, so it is destroyed after it: the atlas page keeps a bare
    // pointer to the library's bitmap, which has to outlive the skeleton using it. It also puts
    // the library into Global before Construct looks the image up.
    exprfix::ExpressionFiles tFiles;
    const std::string tFolder = tFiles.Folder(skelfix::Atlas(), skelfix::Skeleton());
    auto tExpression = std::make_unique<SpineExpression>();
    EXPECT_EQ(tExpression->GetType(), 44);
    EXPECT_FALSE(tExpression->IsReady());
    tExpression->Construct(tFolder.c_str(), exprfix::cxImagePath, "Talk", "Idle");
    ASSERT_TRUE(tExpression->IsReady());
    // The fixture set this static pointer to null, so a value here can only come from Construct.
    // The fixture later releases it with free.
    ASSERT_NE(SpineExpression::xLoadPath, nullptr);
    EXPECT_STREQ(SpineExpression::xLoadPath, exprfix::cxImagePath);

    // The page took the library's image and its size.
    const spSlot& tBody = tExpression->GetSkeleton()->slots[0];
    EXPECT_EQ(tBody.attachment->region->page->rendererObject, tFiles.Bitmap());

    spAnimationState* tState = tExpression->GetAnimationState();
    ASSERT_TRUE(tState->hasCurrent);
    EXPECT_EQ(tState->current.animation->name, "Talk");
    EXPECT_TRUE(tState->current.loop);
    // Construct has already run one tick of 1/60 second, so the track does not start at 0.
    EXPECT_FLOAT_EQ(tState->current.trackTime, 1.0f / 60.0f);
    // "Talk" starts with the face slot empty, and construction already applied it.
    EXPECT_EQ(tExpression->GetSkeleton()->slots[1].attachment, nullptr);

    const spSkeletonData* tData = tExpression->GetSkeleton()->data;
    const spAnimation* tIdle = spSkeletonData_findAnimation(tData, "Idle");
    const spAnimation* tTalk = spSkeletonData_findAnimation(tData, "Talk");
    const spAnimationStateData* tMixes = tExpression->GetAnimationStateData();
    // The two emotions handed to Construct get a 0.2 second mix in both directions. A pair that
    // was not set, such as Idle to Idle, falls back to the default of 0.5.
    EXPECT_FLOAT_EQ(spAnimationStateData_getMix(tMixes, tTalk, tIdle), 0.2f);
    EXPECT_FLOAT_EQ(spAnimationStateData_getMix(tMixes, tIdle, tTalk), 0.2f);
    EXPECT_FLOAT_EQ(spAnimationStateData_getMix(tMixes, tIdle, tIdle), 0.5f);

    // Each update is one tick; 0.3 seconds in, the face is back.
    for (int i = 0; i < 17; i++) tExpression->Update();
    // The tick from Construct plus 17 updates make 18 ticks, and 18 / 60 = 0.3. The tolerance
    // allows for the rounding that adds up over repeated float additions.
    EXPECT_NEAR(tState->current.trackTime, 0.3f, 1e-5);
    EXPECT_NE(tExpression->GetSkeleton()->slots[1].attachment, nullptr);
}

// The file has no "Grin", so this also covers a start emotion that cannot be found: construction
// still succeeds and plays the fallback.
TEST(SpineExpression, EmotionsPlayByNameElseTheFirstAnimation)
{
    exprfix::ExpressionFiles tFiles;
    const std::string tFolder = tFiles.Folder(skelfix::Atlas(), skelfix::Skeleton());
    auto tExpression = std::make_unique<SpineExpression>();
    tExpression->Construct(tFolder.c_str(), exprfix::cxImagePath, "Grin", "Idle");
    ASSERT_TRUE(tExpression->IsReady());
    spAnimationState* tState = tExpression->GetAnimationState();
    EXPECT_EQ(tState->current.animation->name, "Idle"); // the first in the file

    tExpression->SetEmotion("Talk");
    EXPECT_EQ(tState->current.animation->name, "Talk");
    // The replaced animation stays as the previous track so the two can be blended over
    // mixDuration.
    ASSERT_TRUE(tState->hasPrevious);
    EXPECT_EQ(tState->previous.animation->name, "Idle");
    EXPECT_FLOAT_EQ(tState->mixDuration, 0.5f); // only Grin and Idle have a pair mix
    // An unknown name is not ignored: it switches away from "Talk", which was playing until now,
    // to the first animation in the file.
    tExpression->SetEmotion("Nobody");
    EXPECT_EQ(tState->current.animation->name, "Idle");
    tExpression->SetEmotion(nullptr);
    EXPECT_EQ(tState->current.animation->name, "Idle");
}

// Each case spoils one input and keeps the others good, so a failure points at one step of the
// loading. Whatever had been loaded by then, the getters must give null afterwards.
TEST(SpineExpression, StaysNotReadyWhenAPartIsMissing)
{
    const std::string tGood = skelfix::Skeleton();
    const struct
    {
        const char* name;
        std::string atlas;
        std::string skeleton;
        const char* image;
    } cxCases[] = {
        {"no image", skelfix::Atlas(), tGood, "Root/Images/Portraits/Mira/Angry"},
        {"null image", skelfix::Atlas(), tGood, nullptr},
        {"no atlas", "", tGood, exprfix::cxImagePath},
        {"bad atlas", "page p.png 64 32 linear\n", tGood, exprfix::cxImagePath},
        {"no skeleton.json", skelfix::Atlas(), "", exprfix::cxImagePath},
        {"broken skeleton.json", skelfix::Atlas(), tGood.substr(0, tGood.size() / 2), exprfix::cxImagePath},
        {"skeleton needing a missing region", skelfix::Atlas(), With(tGood, R"("region": "face")", R"("region": "eyes")"), exprfix::cxImagePath},
    };
    for (const auto& tCase : cxCases) {
        // A new fixture per case starts again with a null load path and its own library and
        // folder, so nothing carries over from the case before.
        exprfix::ExpressionFiles tFiles;
        const std::string tFolder = tFiles.Folder(tCase.atlas, tCase.skeleton);
        auto tExpression = std::make_unique<SpineExpression>();
        {
            // The inner block ends the capture straight after Construct, before the checks run.
            ktest::StderrCapture tQuiet;
            tExpression->Construct(tFolder.c_str(), tCase.image, "Idle", "Talk");
        }
        EXPECT_FALSE(tExpression->IsReady()) << tCase.name;
        EXPECT_EQ(tExpression->GetSkeleton(), nullptr) << tCase.name;
        EXPECT_EQ(tExpression->GetAnimationState(), nullptr) << tCase.name;
        // Nothing to animate or draw, and no GL is touched.
        tExpression->SetEmotion("Talk");
        tExpression->Update();
        tExpression->RenderAtCenter(10.0f, 10.0f, 1.0f);
        EXPECT_EQ(tExpression->BuildSlotVertices(nullptr, 1, 1, 1, 1), 0);
    }
}

// Each call passes one null among folder, start emotion and other emotion. The image path is valid
// each time, so the load path staying null shows that Construct gives up before storing it.
TEST(SpineExpression, NullNamesChangeNothing)
{
    exprfix::ExpressionFiles tFiles;
    const std::string tFolder = tFiles.Folder(skelfix::Atlas(), skelfix::Skeleton());
    auto tExpression = std::make_unique<SpineExpression>();
    tExpression->Construct(nullptr, exprfix::cxImagePath, "Idle", "Talk");
    tExpression->Construct(tFolder.c_str(), exprfix::cxImagePath, nullptr, "Talk");
    tExpression->Construct(tFolder.c_str(), exprfix::cxImagePath, "Idle", nullptr);
    EXPECT_FALSE(tExpression->IsReady());
    EXPECT_EQ(SpineExpression::xLoadPath, nullptr);
}

// AddVertex needs no constructed skeleton: it writes at the index held in the caller's count and
// then advances that count.
TEST(SpineExpression, AddVertexHalvesTextureInLowResolutionAndStopsWhenFull)
{
    ktest::ValueGuard tLowRes(VeilwoodLevel::xIsLowResMode, false);
    auto tExpression = std::make_unique<SpineExpression>();
    int tCount = 0;
    tExpression->AddVertex(1, 2, 0.5f, 0.25f, 0.1f, 0.2f, 0.3f, 0.4f, tCount);
    // The flag is read on each call, so only the second vertex is halved: u 0.5 becomes 0.25 and v
    // 0.25 becomes 0.125. Position and colour are not scaled.
    VeilwoodLevel::xIsLowResMode = true;
    tExpression->AddVertex(3, 4, 0.5f, 0.25f, 1, 1, 1, 1, tCount);
    ASSERT_EQ(tCount, 2);
    const SpineVertexPack* tVertices = tExpression->GetVertices();
    EXPECT_FLOAT_EQ(tVertices[0].mU, 0.5f);
    EXPECT_FLOAT_EQ(tVertices[0].mV, 0.25f);
    EXPECT_FLOAT_EQ(tVertices[0].mA, 0.4f);
    EXPECT_FLOAT_EQ(tVertices[1].mX, 3.0f);
    EXPECT_FLOAT_EQ(tVertices[1].mU, 0.25f);
    EXPECT_FLOAT_EQ(tVertices[1].mV, 0.125f);

    // A count equal to the capacity is one past the last element, and -1 is one before the first.
    // Both must be refused with the count left as it was.
    tCount = SpineExpression::cxMaxVertices;
    tExpression->AddVertex(9, 9, 0, 0, 1, 1, 1, 1, tCount);
    EXPECT_EQ(tCount, SpineExpression::cxMaxVertices);
    tCount = -1;
    tExpression->AddVertex(9, 9, 0, 0, 1, 1, 1, 1, tCount);
    EXPECT_EQ(tCount, -1);
}

TEST(SpineExpression, SlotVerticesOfRegionsAndMeshes)
{
    ktest::ValueGuard tLowRes(VeilwoodLevel::xIsLowResMode, false);
    exprfix::ExpressionFiles tFiles;
    const std::string tFolder = tFiles.Folder(skelfix::Atlas(), skelfix::Skeleton());
    auto tExpression = std::make_unique<SpineExpression>();
    // "Talk" moves no bone, so the setup pose stands.
    tExpression->Construct(tFolder.c_str(), exprfix::cxImagePath, "Talk", "Idle");
    ASSERT_TRUE(tExpression->IsReady());
    const spSkeleton* tSkeleton = tExpression->GetSkeleton();

    // The 16 x 16 body at the root: two triangles, corners 0 1 2 and 2 3 0.
    ASSERT_EQ(tExpression->BuildSlotVertices(&tSkeleton->slots[0], 0.5f, 0.5f, 0.5f, 1.0f), 6);
    // Each row is x, y, u, v. Skeleton y points up, so v 0 belongs to y 8. The 16 pixel region on
    // a 64 x 32 page gives u 16 / 64 = 0.25 and v 16 / 32 = 0.5.
    const float cxCorners[6][4] = {{-8, -8, 0, 0.5f}, {-8, 8, 0, 0}, {8, 8, 0.25f, 0}, {8, 8, 0.25f, 0}, {8, -8, 0.25f, 0.5f}, {-8, -8, 0, 0.5f}};
    for (int i = 0; i < 6; i++) {
        const SpineVertexPack& tVertex = tExpression->GetVertices()[i];
        EXPECT_NEAR(tVertex.mX, cxCorners[i][0], 1e-4) << i;
        EXPECT_NEAR(tVertex.mY, cxCorners[i][1], 1e-4) << i;
        EXPECT_FLOAT_EQ(tVertex.mU, cxCorners[i][2]) << i;
        EXPECT_FLOAT_EQ(tVertex.mV, cxCorners[i][3]) << i;
        EXPECT_FLOAT_EQ(tVertex.mR, 0.5f);
    }
    // The weighted mesh: one vertex per triangle index.
    ASSERT_EQ(tExpression->BuildSlotVertices(&tSkeleton->slots[2], 1, 1, 1, 1), 3);
    EXPECT_NEAR(tExpression->GetVertices()[0].mY, 5.0f, 1e-4);
    EXPECT_FLOAT_EQ(tExpression->GetVertices()[1].mU, 1.0f);
}

// A skeleton whose one mesh has the given number of vertices and triangles.
std::string BigMesh(int pVertices, int pTriangles)
{
    std::string tUVs, tVertices, tTriangles;
    for (int i = 0; i < pVertices; i++) {
        tUVs += std::string(i ? "," : "") + "0.5,0.5";
        tVertices += std::string(i ? "," : "") + std::to_string(i) + ",1";
    }
    for (int i = 0; i < pTriangles; i++) tTriangles += std::string(i ? "," : "") + "0,1,2";
    return R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "m"}],
        "attachments": [{"slot": "s", "name": "m", "type": "mesh", "region": "face", "uvs": [)" + tUVs +
           R"(], "triangles": [)" + tTriangles + R"(], "vertices": [)" + tVertices + R"(]}],
        "animations": {"Idle": {}}})";
}

// Each rejected case exceeds just one limit: 1025 vertices come with only 3 indices, and 683
// triangles with only 6 world floats. An oversized mesh gives 0 vertices rather than a cut-off
// part.
TEST(SpineExpression, MeshesLargerThanEitherBufferAreSkipped)
{
    const struct
    {
        int vertices;
        int triangles;
        int drawn;
    } cxCases[] = {
        {1024, 682, 2046},   // 2048 world floats, 2046 indices: fits
        {1025, 1, 0},        // 2050 world floats
        {3, 683, 0},         // 2049 triangle indices
    };
    for (const auto& tCase : cxCases) {
        exprfix::ExpressionFiles tFiles;
        const std::string tFolder = tFiles.Folder(skelfix::Atlas(), BigMesh(tCase.vertices, tCase.triangles));
        auto tExpression = std::make_unique<SpineExpression>();
        tExpression->Construct(tFolder.c_str(), exprfix::cxImagePath, "Idle", "Idle");
        // Size does not matter to loading: the skeleton is ready in all three cases, and the
        // limits apply only when a slot's vertices are built.
        ASSERT_TRUE(tExpression->IsReady()) << tCase.vertices;
        EXPECT_EQ(tExpression->BuildSlotVertices(&tExpression->GetSkeleton()->slots[0], 1, 1, 1, 1), tCase.drawn)
            << tCase.vertices << " vertices, " << tCase.triangles << " triangles";
    }
}

// With opaque colours, multiply gives source times destination: 128 over 128 is 128 x 128 / 255,
// about 64. Screen gives 128 + 128 x (1 - 128 / 255), about 192.
TEST(SpineExpression, BlendFactorsPerMode)
{
    const struct
    {
        int mode;
        uint32_t source, destination;
    } cxCases[] = {
        {SP_BLEND_MODE_NORMAL, GL_ONE, GL_ONE_MINUS_SRC_ALPHA},
        {SP_BLEND_MODE_ADDITIVE, GL_ONE, GL_ONE},
        {SP_BLEND_MODE_MULTIPLY, GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA},
        {SP_BLEND_MODE_SCREEN, GL_ONE, GL_ONE_MINUS_SRC_COLOR},
    };
    for (const auto& tCase : cxCases) {
        // None of the expected factors is 0, so an output that was never written fails the
        // comparison.
        uint32_t tSource = 0, tDestination = 0;
        SpineExpression::GetBlendFactors(tCase.mode, tSource, tDestination);
        EXPECT_EQ(tSource, tCase.source) << tCase.mode;
        EXPECT_EQ(tDestination, tCase.destination) << tCase.mode;
    }
}

} // namespace

namespace {

TEST(SpineExpression, TheSampleSkeletonLoadsAndTalks)
{
    exprfix::ExpressionFiles tFiles;
    // The skeleton and atlas come from the demo data in the source tree, so changing those files
    // can break this test. The image is still the fixture's empty bitmap.
    const std::string tFolder = std::string(KESTREL_SOURCE_DIR) + "/demo/Data/Novel/Portraits/Mira";
    auto tExpression = std::make_unique<SpineExpression>();
    tExpression->Construct(tFolder.c_str(), exprfix::cxImagePath, "Idle", "Talk");
    ASSERT_TRUE(tExpression->IsReady());
    const spSkeleton* tSkeleton = tExpression->GetSkeleton();
    ASSERT_EQ(tSkeleton->slots.size(), 2u);
    EXPECT_EQ(tExpression->BuildSlotVertices(&tSkeleton->slots[0], 1, 1, 1, 1), 6);
    // Twelve vertices are four triangles, against two for the first slot.
    EXPECT_EQ(tExpression->BuildSlotVertices(&tSkeleton->slots[1], 1, 1, 1, 1), 12);
    tExpression->SetEmotion("Talk");
    // Nine ticks are 0.15 seconds, less than the 0.2 second mix that Construct set for Idle and
    // Talk.
    for (int i = 0; i < 9; i++) tExpression->Update();
    EXPECT_EQ(tExpression->GetAnimationState()->current.animation->name, "Talk");
    EXPECT_FLOAT_EQ(tExpression->GetAnimationState()->mixDuration, 0.2f);
}

} // namespace
