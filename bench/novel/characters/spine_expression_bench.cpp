// Animated portraits per frame: five expressions of 30 bones and 10 weighted
// meshes each, advanced a tick and drawn, against drawing the same triangles
// from an array built beforehand (the floor, same run).
#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "novel/characters/SpineExpression.h"
#include "platform/skeletal/Skeletal.h"
#include "present/images/BirchBitmap.h"
#include "support/BenchContext.h"

#include <SDL_opengl.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Draws five skeletal portraits per frame in two ways, as two separate benchmarks. PortraitScene
// writes a generated skeleton and atlas to a scratch folder, builds the expressions from them, and
// cleans up in its destructor. One benchmark advances and renders the expressions on each frame;
// the other copies their posed vertices once and replays the copies. An OpenGL context must exist
// before a scene is made, and IsReady must be true before its expressions are used. The mesh count
// shapes the generated skeleton and also the indexing of the copied slots, so both depend on the
// same constant.
constexpr int cxExpressions = 5;
constexpr int cxBones = 30;
constexpr int cxMeshes = 10;
constexpr int cxGridSide = 5; // 25 vertices, 32 triangles per mesh
constexpr const char* cxImagePath = "Root/Images/Bench/Portraits/Mira";

// 30 bones in a binary tree, ten meshes each pulled by two bones, and "Idle"
// turning every bone back and forth over a second.
std::string SkeletonText()
{
    std::string tBones, tSlots, tAttachments, tTimelines;
    for (int i = 0; i < cxBones; i++) {
        tBones += std::string(i ? ",\n" : "") + "{\"name\": \"b" + std::to_string(i) + "\"";
        // Bones 1 and 2 hang from bone 0, bones 3 and 4 from bone 1, and bone 29 from bone 14, so
        // a parent is listed before its children. Rotations run from -30 to 30 degrees: bone 9
        // gets 2 * 10 - 30 = -10.
        if (i) tBones += ", \"parent\": \"b" + std::to_string((i - 1) / 2) + "\", \"x\": 12, \"rotation\": " + std::to_string((i % 7) * 10 - 30);
        tBones += "}";
        // The angle is 0 at both ends of the second and 8 in the middle, so the loop closes
        // without a jump.
        tTimelines += std::string(i ? ",\n" : "") + "\"b" + std::to_string(i) +
                      "\": {\"rotate\": [{\"time\": 0, \"angle\": 0, \"curve\": [0.25, 0, 0.75, 1]}, {\"time\": 0.5, \"angle\": 8}, {\"time\": 1, \"angle\": 0}]}";
    }
    // Mesh m uses bones 2m and 2m + 1. Ten meshes reach bone 19, within the 30 that exist; more
    // than 15 meshes would name bones that are not there.
    for (int m = 0; m < cxMeshes; m++) {
        const std::string tName = "m" + std::to_string(m);
        tSlots += std::string(m ? ",\n" : "") + "{\"name\": \"" + tName + "\", \"bone\": \"b" + std::to_string(m * 2) + "\", \"attachment\": \"" + tName + "\"}";
        std::string tUVs, tWeights, tTriangles;
        for (int y = 0; y < cxGridSide; y++) {
            for (int x = 0; x < cxGridSide; x++) {
                const float tS = x / static_cast<float>(cxGridSide - 1);
                const float tT = y / static_cast<float>(cxGridSide - 1);
                const bool tFirst = x == 0 && y == 0;
                tUVs += std::string(tFirst ? "" : ",") + std::to_string(tS) + "," + std::to_string(tT);
                // Each influence is bone, x, y, weight, and the two weights add up to 1. For mesh
                // 1 at x = 3, y = 2 they are bone 2 at (18, -12) with 0.7 and bone 3 at (6, -12)
                // with 0.3.
                tWeights += std::string(tFirst ? "" : ",") + "[[" + std::to_string(m * 2) + "," + std::to_string(x * 6) + "," + std::to_string(-y * 6) +
                            ",0.7],[" + std::to_string(m * 2 + 1) + "," + std::to_string(x * 6 - 12) + "," + std::to_string(-y * 6) + ",0.3]]";
            }
        }
        for (int y = 0; y + 1 < cxGridSide; y++) {
            for (int x = 0; x + 1 < cxGridSide; x++) {
                // Each grid cell becomes two triangles wound the same way. The cell at x = 2, y =
                // 1 has tA = 7 and gives 7, 8, 12 and 8, 13, 12.
                const int tA = y * cxGridSide + x;
                tTriangles += std::string(tTriangles.empty() ? "" : ",") + std::to_string(tA) + "," + std::to_string(tA + 1) + "," +
                              std::to_string(tA + cxGridSide) + "," + std::to_string(tA + 1) + "," + std::to_string(tA + cxGridSide + 1) + "," +
                              std::to_string(tA + cxGridSide);
            }
        }
        // The region name must match the "skin" region in the atlas text that PortraitScene
        // writes.
        tAttachments += std::string(m ? ",\n" : "") + "{\"slot\": \"" + tName + "\", \"name\": \"" + tName +
                        "\", \"region\": \"skin\", \"type\": \"mesh\", \"uvs\": [" + tUVs + "], \"triangles\": [" + tTriangles +
                        "], \"weights\": [" + tWeights + "]}";
    }
    return "{\"bones\": [" + tBones + "],\n\"slots\": [" + tSlots + "],\n\"attachments\": [" + tAttachments +
           "],\n\"animations\": {\"Idle\": {\"bones\": {" + tTimelines + "}}}}";
}

// The files in a scratch folder, a texture in a data library of its own, and
// five expressions built from them; everything it changes is put back.
class PortraitScene
{
public:
    // An early return leaves mReady false but still yields a constructed object, so the destructor
    // runs and removes what was written.
    PortraitScene()
    {
        char tTemplate[] = "/tmp/kestrel_portraits_XXXXXX";
        if (!mkdtemp(tTemplate)) return;
        // Set only once the folder exists; the destructor takes an empty name to mean there is
        // nothing to delete.
        mFolder = tTemplate;
        if (!WriteFile(mFolder + "/skeleton.atlas", "page skin.png 64 64 linear none\nregion skin 0 0 64 64 0 64 64 0 0 -1\n")) return;
        if (!WriteFile(mFolder + "/skeleton.json", SkeletonText())) return;

        mSavedLoadPath = SpineExpression::xLoadPath;
        // The old path is kept aside and not freed. With the static now null, the free in the
        // destructor meets only a path set while the scene was alive.
        SpineExpression::xLoadPath = nullptr;
        Global::Shared()->gDataLibrary = &mLibrary;
        // 64 x 64 pixels of four bytes, the page size that the atlas text declares.
        std::vector<uint8_t> tPixels(64 * 64 * 4, 180);
        mLibrary.AddPath("Root/Images/Bench/Portraits/");
        mLibrary.RegisterPointer(cxImagePath, new BirchBitmap(tPixels.data(), 64, 64), BirchBitmap::DeleteThis);
        for (int i = 0; i < cxExpressions; i++) {
            mExpressions.emplace_back(new SpineExpression());
            mExpressions.back()->Construct(mFolder.c_str(), cxImagePath, "Idle", "Idle");
            // One expression that fails to load leaves the whole scene not ready, so a benchmark
            // never runs with fewer than five.
            if (!mExpressions.back()->IsReady()) return;
            // Each one at another point of its loop.
            for (int t = 0; t < i * 7; t++) mExpressions.back()->Update();
        }
        mReady = true;
    }
    ~PortraitScene()
    {
        // The expressions go first, while the library with their texture and the load path are
        // still in place.
        mExpressions.clear();
        free(SpineExpression::xLoadPath);
        SpineExpression::xLoadPath = mSavedLoadPath;
        if (!mFolder.empty()) {
            // rmdir removes only an empty folder, so both files have to go before it.
            unlink((mFolder + "/skeleton.atlas").c_str());
            unlink((mFolder + "/skeleton.json").c_str());
            rmdir(mFolder.c_str());
        }
    }
    PortraitScene(const PortraitScene&) = delete;
    PortraitScene& operator=(const PortraitScene&) = delete;

    bool IsReady() const { return mReady; }
    std::vector<std::unique_ptr<SpineExpression>>& Expressions() { return mExpressions; }

private:
    static bool WriteFile(const std::string& pPath, const std::string& pText)
    {
        FILE* tFile = fopen(pPath.c_str(), "wb");
        if (!tFile) return false;
        const bool tWritten = fwrite(pText.data(), 1, pText.size(), tFile) == pText.size();
        // fclose comes first in the expression so that the file is closed even after a short
        // write. Its result counts too, because buffered data may fail only when it is flushed.
        return fclose(tFile) == 0 && tWritten;
    }

    // Declared first, so it is constructed before the constructor body changes the global record
    // and destroyed after the library and the expressions.
    BenchStateScope mState;
    DataLibrary mLibrary;
    std::string mFolder;
    char* mSavedLoadPath = nullptr;
    std::vector<std::unique_ptr<SpineExpression>> mExpressions;
    bool mReady = false;
};

float PortraitX(int pIndex)
{
    // Centres fall at 200, 440, 680, 920 and 1160.
    return 200.0f + pIndex * 240.0f;
}

void BM_PortraitsUpdatedAndDrawn(benchmark::State& pState)
{
    if (!EnsureBenchContext()) {
        pState.SkipWithError("no OpenGL context (run under Xvfb)");
        return;
    }
    PortraitScene tScene;
    if (!tScene.IsReady()) {
        pState.SkipWithError("the portrait skeleton did not load");
        return;
    }
    SetBenchCanvas();
    for (auto _ : pState) {
        glClear(GL_COLOR_BUFFER_BIT);
        // Resets the current colour to white, so that a tint left by earlier drawing does not
        // carry into the frame.
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        for (int i = 0; i < cxExpressions; i++) {
            tScene.Expressions()[i]->Update();
            tScene.Expressions()[i]->RenderAtCenter(PortraitX(i), 400.0f, 1.0f);
        }
        // Makes each iteration wait for the drawing to complete; without it the loop could measure
        // little more than submitting commands.
        glFinish();
    }
    // Counts portraits and not frames, so the reported rate is portraits per second in both
    // benchmarks.
    pState.SetItemsProcessed(pState.iterations() * cxExpressions);
}
BENCHMARK(BM_PortraitsUpdatedAndDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same triangles, posed once and kept in an array, drawn with the
// same bind and blend per slot.
void BM_PortraitTrianglesFromArray(benchmark::State& pState)
{
    if (!EnsureBenchContext()) {
        pState.SkipWithError("no OpenGL context (run under Xvfb)");
        return;
    }
    PortraitScene tScene;
    if (!tScene.IsReady()) {
        pState.SkipWithError("the portrait skeleton did not load");
        return;
    }
    std::vector<std::vector<SpineVertexPack>> tSlots;
    BirchBitmap* tPage = nullptr;
    // Runs once before the timed loop, so posing and vertex building stay out of the measurement.
    for (auto& tExpression : tScene.Expressions()) {
        for (const spSlot& tSlot : tExpression->GetSkeleton()->slots) {
            const int tCount = tExpression->BuildSlotVertices(&tSlot, 1.0f, 1.0f, 1.0f, 1.0f);
            // GetVertices takes no slot, so the vertices are copied out before the next slot is
            // built. Slots are appended one expression after another.
            tSlots.emplace_back(tExpression->GetVertices(), tExpression->GetVertices() + tCount);
            // All meshes share the one atlas page, so keeping the last bitmap found is enough.
            // With no attachment it stays null and the draw goes without a bind.
            if (tSlot.attachment) tPage = static_cast<BirchBitmap*>(tSlot.attachment->region->page->rendererObject);
        }
    }
    SetBenchCanvas();
    for (auto _ : pState) {
        glClear(GL_COLOR_BUFFER_BIT);
        for (int i = 0; i < cxExpressions; i++) {
            glPushMatrix();
            glTranslatef(PortraitX(i), 400.0f, 0.0f);
            // Flips y about the portrait's centre: a vertex at y = -24 is drawn at 400 + 24 = 424.
            glScalef(1.0f, -1.0f, 1.0f);
            for (int s = 0; s < cxMeshes; s++) {
                glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                if (tPage) tPage->Bind();
                glBegin(GL_TRIANGLES);
                // The flat list holds ten slots per expression, so expression 2, mesh 3 is entry
                // 23. A different number of slots in the skeleton would break this index.
                for (const SpineVertexPack& tVertex : tSlots[static_cast<size_t>(i * cxMeshes + s)]) {
                    glColor4f(tVertex.mR, tVertex.mG, tVertex.mB, tVertex.mA);
                    glTexCoord2f(tVertex.mU, tVertex.mV);
                    glVertex2f(tVertex.mX, tVertex.mY);
                }
                glEnd();
            }
            glPopMatrix();
        }
        // Puts ordinary alpha blending back after the premultiplied factors used for the slots, so
        // later drawing does not inherit them.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glFinish();
    }
    pState.SetItemsProcessed(pState.iterations() * cxExpressions);
}
BENCHMARK(BM_PortraitTrianglesFromArray)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
