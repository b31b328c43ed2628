// The skeleton reader: what a good file gives, and refusal of bad ones with the
// file and field named.
#include "SkeletalFixtures.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using skelfix::With;

// Checks the skeleton reader end to end: JSON text and an atlas go in, and either complete
// skeleton data comes out or null with an error that names the file and the field. The good file
// from the fixtures is the base for nearly everything here; tests read it back, swap one piece of
// it, cut it short or overwrite single bytes. Two region tests also follow the geometry down to
// corner positions and texture coordinates. Where a text loads after damage, it is posed and
// animated too, since loading alone would not show a bad index.
class SkeletonFile : public ::testing::Test
{
protected:
    // Built anew for each test and outlives the skeleton data held in a test's local variables,
    // which is read against it.
    std::unique_ptr<spAtlas, void (*)(spAtlas*)> mAtlas = skelfix::MakeAtlas(skelfix::Atlas());
};

TEST_F(SkeletonFile, ReadsBonesSlotsAttachmentsAndAnimations)
{
    ASSERT_NE(mAtlas, nullptr);
    std::string tError;
    auto tData = skelfix::MakeData(mAtlas.get(), skelfix::Skeleton(), &tError);
    ASSERT_NE(tData, nullptr) << tError;
    ASSERT_EQ(tData->bones.size(), 3u);
    EXPECT_EQ(tData->bones[2].name, "lower");
    // Parents are stored as indexes into the bone list: 1 is "upper".
    EXPECT_EQ(tData->bones[2].parentIndex, 1);
    EXPECT_FLOAT_EQ(tData->bones[1].length, 10.0f);
    // The file gives no scale, so this is the default of 1, not 0.
    EXPECT_FLOAT_EQ(tData->bones[1].scaleX, 1.0f);
    ASSERT_EQ(tData->slots.size(), 3u);
    EXPECT_EQ(tData->slots[1].blendMode, SP_BLEND_MODE_ADDITIVE);
    EXPECT_EQ(tData->slots[2].blendMode, SP_BLEND_MODE_SCREEN);
    EXPECT_EQ(tData->slots[1].boneIndex, 2);

    // The cast is only right for a mesh, which is what the fixture declares for "face"; the type
    // is confirmed just below.
    const auto* tFace = static_cast<const spMeshAttachment*>(spSkeletonData_findAttachment(tData.get(), 1, "face"));
    ASSERT_NE(tFace, nullptr);
    EXPECT_EQ(tFace->type, spAttachmentType::Mesh);
    EXPECT_FALSE(tFace->IsWeighted());
    EXPECT_EQ(tFace->vertexCount, 3);
    // "face" sits at (32, 0) 32 x 32 on the 64 x 32 page.
    const float cxPageUVs[] = {0.5f, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f};
    for (int i = 0; i < 6; i++) EXPECT_FLOAT_EQ(tFace->uvs[static_cast<size_t>(i)], cxPageUVs[i]) << i;
    const auto* tSkin = static_cast<const spMeshAttachment*>(spSkeletonData_findAttachment(tData.get(), 2, "skin"));
    ASSERT_NE(tSkin, nullptr);
    EXPECT_TRUE(tSkin->IsWeighted());
    // Influences are counted over the whole mesh: two for the first vertex and one for each of the
    // other two.
    EXPECT_EQ(tSkin->influences.size(), 4u);

    const spAnimation* tIdle = spSkeletonData_findAnimation(tData.get(), "Idle");
    ASSERT_NE(tIdle, nullptr);
    // Duration is the time of the last key, 1 s here and 0.5 s for "Talk".
    EXPECT_FLOAT_EQ(tIdle->duration, 1.0f);
    ASSERT_EQ(tIdle->timelines.size(), 1u);
    EXPECT_EQ(tIdle->timelines[0].kind, spTimelineKind::Rotate);
    EXPECT_EQ(tIdle->timelines[0].targetIndex, 1);
    const spAnimation* tTalk = spSkeletonData_findAnimation(tData.get(), "Talk");
    ASSERT_NE(tTalk, nullptr);
    EXPECT_FLOAT_EQ(tTalk->duration, 0.5f);
    // A null name in the file, which hides the slot's attachment, is kept as an empty string.
    EXPECT_EQ(tTalk->timelines[0].attachmentNames[0], "");
    // Names are matched with case, so "idle" does not find "Idle".
    EXPECT_EQ(spSkeletonData_findAnimation(tData.get(), "idle"), nullptr);
}

TEST_F(SkeletonFile, RotatedRegionCornersAndUVs)
{
    // The stored-turned "arm" picture (16 x 8) placed at (10, 0) and turned a
    // quarter: its corners land turned, its UVs run down the stored rectangle.
    const std::string tText = R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "arm"}],
        "attachments": [{"slot": "s", "name": "arm", "type": "region", "x": 10, "rotation": 90}]})";
    auto tData = skelfix::MakeData(mAtlas.get(), tText);
    ASSERT_NE(tData, nullptr);
    spSkeleton* tSkeleton = spSkeleton_create(tData.get());
    // Has to come before the corners are computed, because they are placed through the bone's
    // world transform.
    spSkeleton_updateWorldTransform(tSkeleton);
    const auto* tRegion = static_cast<const spRegionAttachment*>(tSkeleton->slots[0].attachment);
    ASSERT_NE(tRegion, nullptr);
    float tCorners[8] = {};
    spRegionAttachment_computeWorldVertices(tRegion, tSkeleton->slots[0].bone, tCorners);
    // Bottom left, top left, top right, bottom right.
    const float cxCorners[8] = {14, -8, 6, -8, 6, 8, 14, 8};
    // Going from bottom left to top left changes u and not v, because the picture lies on its side
    // in the page.
    const float cxUVs[8] = {0.25f, 0.0f, 0.375f, 0.0f, 0.375f, 0.5f, 0.25f, 0.5f};
    for (int i = 0; i < 8; i++) {
        EXPECT_NEAR(tCorners[i], cxCorners[i], 1e-4) << i;
        EXPECT_FLOAT_EQ(tRegion->uvs[i], cxUVs[i]) << i;
    }
    spSkeleton_dispose(tSkeleton);
}

TEST_F(SkeletonFile, TrimmedRegionKeepsItsPlaceInTheOriginal)
{
    // A 4 x 4 picture cut from a 8 x 8 original at (3, 1) from the bottom left,
    // drawn 16 x 16: the quad covers only the cut part, scaled by two.
    auto tAtlas = skelfix::MakeAtlas("page p.png 8 8 linear none\nregion cut 0 0 4 4 0 8 8 3 1 -1\n");
    ASSERT_NE(tAtlas, nullptr);
    auto tData = skelfix::MakeData(tAtlas.get(), R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "cut"}],
        "attachments": [{"slot": "s", "name": "cut", "type": "region", "width": 16, "height": 16}]})");
    ASSERT_NE(tData, nullptr);
    const auto* tRegion = static_cast<const spRegionAttachment*>(tData->attachments[0].get());
    // The scale is 16 / 8 = 2 and the original is centred on the bone. The left edge is -8 + 3 * 2
    // = -2 and the bottom -8 + 1 * 2 = -6; the cut part is 4 * 2 = 8 on a side, which puts the
    // right edge at 6 and the top at 2.
    const float cxOffsets[8] = {-2, -6, -2, 2, 6, 2, 6, -6};
    for (int i = 0; i < 8; i++) EXPECT_FLOAT_EQ(tRegion->offset[i], cxOffsets[i]) << i;
}

TEST_F(SkeletonFile, RefusesBadFilesNamingFileAndField)
{
    // Most cases swap one piece of this text. Only the first match is replaced, so some search
    // strings run on into the next member to hit the intended mesh: "triangles" followed by
    // "vertices" is "face", not "skin".
    const std::string tGood = skelfix::Skeleton();
    // Bones must name a parent that stands before them, so "root" under "lower" is refused
    // although "lower" exists. Length 1e7 is a valid number outside the field's range and is
    // reported by field; 1e999 already fails in the JSON reader and is reported by line.
    const struct
    {
        std::string text;
        // The path to the fault as it appears in the message, with list positions counted from 0.
        const char* field;
    } cxCases[] = {
        {"[]", "document: not an object"},
        {"{}", "document.bones: missing"},
        {R"({"bones": {}})", "document.bones: not an array"},
        {R"({"bones": []})", "bones: no bones"},
        {With(tGood, R"("parent": "upper")", R"("parent": "nobody")"), "bones[2].parent: no earlier bone"},
        {With(tGood, R"({"name": "root"},)", R"({"name": "root", "parent": "lower"},)"), "bones[0].parent: no earlier bone"},
        {With(tGood, R"("name": "upper", "parent": "root", )", R"("name": "upper", )"), "bones[1].parent: missing"},
        {With(tGood, R"("name": "lower")", R"("name": "upper")"), "bones[2].name: bone named twice"},
        {With(tGood, R"("length": 10)", R"("length": "10")"), "bones[1].length: not a number"},
        {With(tGood, R"("length": 10)", R"("length": 1e7)"), "bones[1].length: number out of range"},
        {With(tGood, R"("x": 10, "rotation": 90)", R"("x": 10, "inherit": "sideways")"), "bones[2].inherit: unknown inheritance"},
        {With(tGood, R"("bone": "lower")", R"("bone": "ghost")"), "slots[1].bone: unknown bone"},
        {With(tGood, R"("blend": "additive")", R"("blend": "subtract")"), "slots[1].blend: unknown blend mode"},
        {With(tGood, R"("attachment": "body"})", R"("attachment": "missing"})"), "slots[0].attachment: no such attachment"},
        {With(tGood, R"("slot": "body")", R"("slot": "nowhere")"), "attachments[0].slot: unknown slot"},
        {With(tGood, R"("type": "region")", R"("type": "path")"), "attachments[0].type: unknown attachment type"},
        {With(tGood, R"("region": "face")", R"("region": "eyes")"), "attachments[2].region: no atlas region"},
        {With(tGood, R"("triangles": [0, 1, 2], "vertices")", R"("triangles": [0, 1, 3], "vertices")"), "attachments[1].triangles[2]: not a whole number in range"},
        {With(tGood, R"("triangles": [0, 1, 2], "vertices")", R"("triangles": [0, 1], "vertices")"), "attachments[1].triangles: needs whole triangles"},
        {With(tGood, R"("triangles": [0, 1, 2], "vertices")", R"("triangles": [0, 1.5, 2], "vertices")"), "attachments[1].triangles[1]"},
        {With(tGood, R"("uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2], "vertices")", R"("uvs": [0, 0, 1, 0, 0], "triangles": [0, 1, 2], "vertices")"), "attachments[1].uvs: needs u, v pairs"},
        {With(tGood, R"("uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2], "vertices")", R"("uvs": [0, 0, 2, 0, 0, 1], "triangles": [0, 1, 2], "vertices")"), "attachments[1].uvs[2]: number out of range"},
        {With(tGood, R"("vertices": [0, 0, 1, 0, 0, 1])", R"("vertices": [0, 0, 1, 0])"), "attachments[1].vertices: count differs"},
        {With(tGood, R"("vertices": [0, 0, 1, 0, 0, 1])", R"("vertices": [0, 0, 1, 0, 0, 1], "weights": [])"), "attachments[1]: needs either vertices or weights"},
        {With(tGood, R"([[1, 1, 0, 1]])", R"([[3, 1, 0, 1]])"), "attachments[2].weights[1][0][0]: not a whole number in range"},
        {With(tGood, R"([[1, 1, 0, 1]])", R"([[1, 1, 0]])"), "attachments[2].weights[1][0]: needs [bone, x, y, weight]"},
        {With(tGood, R"([[1, 1, 0, 1]])", R"([[1, 1, 0, -1]])"), "attachments[2].weights[1][0][3]: number out of range"},
        {With(tGood, R"("upper": {"rotate")", R"("ghost": {"rotate")"), "animations.Idle.bones.ghost: unknown bone"},
        {With(tGood, R"({"time": 1, "angle": 90})", R"({"time": -1, "angle": 90})"), "animations.Idle.bones.upper.rotate[1].time: number out of range"},
        {With(tGood, R"({"time": 0, "angle": 0}, {"time": 1)", R"({"time": 2, "angle": 0}, {"time": 1)"), "rotate[1].time: earlier than the frame before"},
        {With(tGood, R"({"time": 1, "angle": 90})", R"({"time": 1, "angle": 90, "curve": "wobbly"})"), "rotate[1].curve: unknown curve"},
        {With(tGood, R"({"time": 1, "angle": 90})", R"({"time": 1, "angle": 90, "curve": [1.5, 0, 1, 1]})"), "rotate[1].curve[0]: number out of range"},
        {With(tGood, R"("rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}])", R"("rotate": [])"), "rotate: needs a list of frames"},
        {With(tGood, R"("face": {"attachment")", R"("mouth": {"attachment")"), "animations.Talk.slots.mouth: unknown slot"},
        {With(tGood, R"({"time": 0.25, "name": "face"})", R"({"time": 0.25, "name": "grin"})"), "animations.Talk.slots.face.attachment[1].name: no such attachment"},
        {With(tGood, R"("length": 10)", R"("length": 1e999)"), "document: line 4: number out of range"},
    };
    for (const auto& tCase : cxCases) {
        std::string tError;
        ktest::StderrCapture tCapture;
        auto tData = skelfix::MakeData(mAtlas.get(), tCase.text, &tError);
        const std::string tPrinted = tCapture.Stop();
        EXPECT_EQ(tData, nullptr) << tCase.field;
        EXPECT_NE(tError.find("test.json: "), std::string::npos) << tError;
        // Also catches a swap that found nothing: its replacement text is refused too, but with a
        // different fault from the one wanted.
        EXPECT_NE(tError.find(tCase.field), std::string::npos) << "wanted " << tCase.field << ", got " << tError;
        // The same error goes two ways, to the reader's error string and to stderr, and the two
        // must agree.
        EXPECT_NE(tPrinted.find(tError), std::string::npos) << tPrinted;
    }
}

TEST_F(SkeletonFile, EveryTruncationIsRefused)
{
    const std::string tText = skelfix::Skeleton();
    ktest::StderrCapture tQuiet;
    // Stops one short of the full text. The fixture ends in its closing brace, so even the longest
    // cut is incomplete; a trailing newline added there would let that cut load and fail the test.
    for (size_t tLength = 0; tLength < tText.size(); tLength++) {
        const std::string tCut = tText.substr(0, tLength);
        EXPECT_EQ(skelfix::MakeData(mAtlas.get(), tCut), nullptr) << tLength;
    }
}

TEST_F(SkeletonFile, ByteFlipsLoadWholeOrAreRefused)
{
    // Every byte replaced in turn by characters that change structure or numbers:
    // the file is refused, or it loads and then poses and animates within bounds.
    const std::string tText = skelfix::Skeleton();
    const char cxFlips[] = {'}', '"', '9', '-', 'x', ','};
    ktest::StderrCapture tQuiet;
    // Tries six replacements at each position. Some change nothing or only a name, so loading is
    // an allowed outcome.
    for (size_t tAt = 0; tAt < tText.size(); tAt++) {
        for (char tFlip : cxFlips) {
            std::string tFlipped = tText;
            tFlipped[tAt] = tFlip;
            auto tData = skelfix::MakeData(mAtlas.get(), tFlipped);
            // A refusal is a good result here; only files that load go on to be played.
            if (!tData) continue;
            spSkeleton* tSkeleton = spSkeleton_create(tData.get());
            spAnimationStateData* tStateData = spAnimationStateData_create(tData.get());
            spAnimationState* tState = spAnimationState_create(tStateData);
            // Room for 32 points, x and y; the same 64 is passed on as the limit when vertices are
            // computed.
            float tWorld[64] = {};
            for (const auto& tAnimation : tData->animations) {
                spAnimationState_setAnimation(tState, 0, tAnimation.get(), true);
                // At 0.3 s the untouched "Talk" is past its key at 0.25, so the face is showing
                // and its mesh gets computed.
                spAnimationState_update(tState, 0.3f);
                spAnimationState_apply(tState, tSkeleton);
                spSkeleton_updateWorldTransform(tSkeleton);
                for (const spSlot& tSlot : tSkeleton->slots) {
                    // The attachment may be null after "Talk" hides the face, and region
                    // attachments have their own corner function, so only meshes go on. Nothing is
                    // compared: the test is that the whole path runs on damaged but accepted data.
                    if (tSlot.attachment && tSlot.attachment->type == spAttachmentType::Mesh) {
                        spVertexAttachment_computeWorldVertices(static_cast<spVertexAttachment*>(tSlot.attachment), tSkeleton, &tSlot, tWorld, 64);
                    }
                }
            }
            // Taken down in reverse order of need: the state before its state data, and both, with
            // the skeleton, before tData ends with the loop body.
            spAnimationState_dispose(tState);
            spAnimationStateData_dispose(tStateData);
            spSkeleton_dispose(tSkeleton);
        }
    }
}

TEST_F(SkeletonFile, OtherTimelineKindsAreSkippedWithOneMessage)
{
    // Puts an unknown kind in two places, "ik" on a bone in "Idle" and "color" on a slot in
    // "Talk", each beside a timeline the reader does know.
    const std::string tText = With(With(skelfix::Skeleton(), R"("upper": {"rotate")", R"("upper": {"ik": [], "rotate")"),
                                   R"("face": {"attachment")", R"("face": {"color": [], "attachment")");
    ktest::StderrCapture tCapture;
    auto tData = skelfix::MakeData(mAtlas.get(), tText);
    const std::string tPrinted = tCapture.Stop();
    ASSERT_NE(tData, nullptr);
    // The rotate timeline next to the skipped one must survive.
    EXPECT_EQ(spSkeletonData_findAnimation(tData.get(), "Idle")->timelines.size(), 1u);
    EXPECT_NE(tPrinted.find("animations.Idle.bones.upper.ik: timeline kind not supported"), std::string::npos) << tPrinted;
    // Only the first skipped kind is reported, so the later "color" leaves no trace in the output.
    EXPECT_EQ(tPrinted.find("color"), std::string::npos) << tPrinted;
}

TEST_F(SkeletonFile, MissingFileIsRefusedByName)
{
    ktest::TempDir tDir;
    spSkeletonJson* tJson = spSkeletonJson_create(mAtlas.get());
    ktest::StderrCapture tCapture;
    // The folder is new and empty, so the path is well formed but leads to no file; the message
    // has to name it.
    EXPECT_EQ(spSkeletonJson_readSkeletonDataFile(tJson, tDir.File("skeleton.json").c_str()), nullptr);
    EXPECT_NE(tCapture.Stop().find("skeleton.json: cannot be read"), std::string::npos);
    spSkeletonJson_dispose(tJson);
}

} // namespace
