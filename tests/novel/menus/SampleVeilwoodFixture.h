// The Veilwood sample as a player meets it, for the tests that play it: the laid-out
// data folder with the engine's managers, the real tick, clicks and key presses,
// whole-canvas captures read back through the test window, and a lock on the shared
// save folder whose files are put back as they were.
#pragma once
#include "core/base/Common.h"
#include "core/base/MemoryManager.h"
#include "core/saves/SaveManager.h"
#include "core/data/DataLibrary.h"
#include "novel/dialogue/VeilwoodDialogue.h"
#include "novel/level/VeilwoodLevel.h"
#include "novel/menus/VeilwoodMenu.h"
#include "novel/menus/VeilwoodSettingsMenu.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "present/input/ControlManager.h"
#include "support/CanvasClick.h"
#include "support/SampleDataFixture.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "world/cutscenes/CutsceneManager.h"
#include "world/cutscenes/RootEvent.h"
#include "world/maps/MapManager.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_opengl.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace veilwoodtest {

constexpr int cxCanvasW = 1366;
constexpr int cxCanvasH = 768;
constexpr int cxPiece = 256;

// The whole canvas as the player sees it, read back piece by piece through the
// test window.
struct Shot
{
    std::vector<uint8_t> mRGB = std::vector<uint8_t>(static_cast<size_t>(cxCanvasW) * cxCanvasH * 3, 0);

    const uint8_t* At(int pX, int pY) const { return &mRGB[(static_cast<size_t>(pY) * cxCanvasW + pX) * 3]; }
    // Pixels of (pLft, pTop)-(pRgt, pBot), right and bottom excluded, whose three
    // channels all reach pLevel: light text and icons on the sample's dark art.
    int CountLight(int pLft, int pTop, int pRgt, int pBot, int pLevel = 200) const
    {
        int tCount = 0;
        for (int y = std::max(0, pTop); y < std::min(cxCanvasH, pBot); y++) {
            for (int x = std::max(0, pLft); x < std::min(cxCanvasW, pRgt); x++) {
                const uint8_t* tPixel = At(x, y);
                if (tPixel[0] >= pLevel && tPixel[1] >= pLevel && tPixel[2] >= pLevel) tCount++;
            }
        }
        return tCount;
    }
    // Whether the pixel is within pSlack of the colour on every channel.
    bool IsNear(int pX, int pY, int pR, int pG, int pB, int pSlack) const
    {
        const uint8_t* tPixel = At(pX, pY);
        return abs(tPixel[0] - pR) <= pSlack && abs(tPixel[1] - pG) <= pSlack && abs(tPixel[2] - pB) <= pSlack;
    }
    void WriteFile(const std::string& pPath) const
    {
        if (FILE* tFile = fopen(pPath.c_str(), "wb")) {
            fprintf(tFile, "P6\n%i %i\n255\n", cxCanvasW, cxCanvasH);
            fwrite(mRGB.data(), 1, mRGB.size(), tFile);
            fclose(tFile);
        }
    }
};

// The canvas rectangle an image is drawn into at its own position.
struct Placed
{
    float mLft;
    float mTop;
    float mRgt;
    float mBot;
};
inline Placed PlacedAt(const BirchBitmap* pImage)
{
    const float tX = static_cast<float>(pImage->GetXOffset());
    const float tY = static_cast<float>(pImage->GetYOffset());
    return {tX, tY, tX + pImage->GetWidth(), tY + pImage->GetHeight()};
}

// The light pixels of a region cut to their bounding box, row by row ('#' light):
// a text as the player reads it, wherever it stands.
inline std::vector<std::string> LightMask(const Shot& pShot, int pLft, int pTop, int pRgt, int pBot)
{
    int tLft = pRgt, tTop = pBot, tRgt = pLft - 1, tBot = pTop - 1;
    for (int y = pTop; y < pBot; y++) {
        for (int x = pLft; x < pRgt; x++) {
            if (!pShot.CountLight(x, y, x + 1, y + 1)) continue;
            tLft = std::min(tLft, x);
            tRgt = std::max(tRgt, x);
            tTop = std::min(tTop, y);
            tBot = std::max(tBot, y);
        }
    }
    std::vector<std::string> tMask;
    for (int y = tTop; y <= tBot; y++) {
        std::string tRow;
        for (int x = tLft; x <= tRgt; x++) tRow += pShot.CountLight(x, y, x + 1, y + 1) ? '#' : '.';
        tMask.push_back(tRow);
    }
    return tMask;
}

// Cells in which two masks differ; every cell when their sizes differ.
inline size_t MaskDifference(const std::vector<std::string>& pA, const std::vector<std::string>& pB)
{
    if (pA.size() != pB.size() || pA.empty() || pA[0].size() != pB[0].size()) return SIZE_MAX;
    size_t tDiffer = 0;
    for (size_t y = 0; y < pA.size(); y++)
        for (size_t x = 0; x < pA[y].size(); x++) tDiffer += pA[y][x] != pB[y][x];
    return tDiffer;
}

// A slot file that ends inside its checkpoint block.
inline void WriteDamagedSave(const char* pPath)
{
    if (FILE* tFile = fopen(pPath, "wb")) {
        fputs("KESTv101LOADINFO_", tFile);
        fclose(tFile);
    }
}

// The sample's save folder is shared with the adventure saves: the visual-novel
// files a test writes there are put back as they were. ctest runs these tests in
// processes side by side, so each holds a lock on the folder while it uses the files.
class SaveFilesGuard
{
public:
    SaveFilesGuard()
    {
        mFolderLock = open("Saves", O_RDONLY | O_DIRECTORY);
        if (mFolderLock >= 0) flock(mFolderLock, LOCK_EX);
        for (const char* rName : cxNames) mKept.push_back(ktest::TempDir::Read(rName));
        for (const char* rName : cxNames) std::remove(rName);
    }
    ~SaveFilesGuard()
    {
        for (size_t i = 0; i < mKept.size(); i++) {
            std::remove(cxNames[i]);
            if (mKept[i].empty()) continue;
            if (FILE* tFile = fopen(cxNames[i], "wb")) {
                fwrite(mKept[i].data(), 1, mKept[i].size(), tFile);
                fclose(tFile);
            }
        }
        if (mFolderLock >= 0) close(mFolderLock);
    }
    SaveFilesGuard(const SaveFilesGuard&) = delete;
    SaveFilesGuard& operator=(const SaveFilesGuard&) = delete;

private:
    int mFolderLock = -1;
    static constexpr const char* cxNames[] = {"Saves/Save00.blf", "Saves/Save01.blf", "Saves/Save02.blf",
                                              "Saves/GalleryData.blf"};
    std::vector<std::string> mKept;
};

class SampleVeilwood : public ktest::SampleDataTest
{
protected:
    void SetUp() override
    {
        ktest::SampleDataTest::SetUp();
        mControls = new ControlManager();
        mControls->SetupControls();
        rGlobal->gControlManager = mControls;
        mMaps = new MapManager();
        rGlobal->gMapManager = mMaps;
        mCutscenes = new CutsceneManager();
        rGlobal->gCutsceneManager = mCutscenes;
        rGlobal->gSaveManager = &mSaves;
    }
    void TearDown() override
    {
        delete VeilwoodSettingsMenu::xStaticMenu;
        VeilwoodSettingsMenu::xStaticMenu = nullptr;
        ResetString(VeilwoodLevel::xActiveGamePath, nullptr);
        ResetString(VeilwoodDialogue::xInvestigationStdImg, nullptr);
        ResetString(VeilwoodDialogue::xInvestigationStdPath, nullptr);
        mMaps->ReceiveLevel(nullptr);
        MemoryManager::ManualFlush();
        delete VeilwoodDialogue::xStaticCopy;
        VeilwoodDialogue::xStaticCopy = nullptr;
        rGlobal->gCutsceneManager = nullptr;
        delete mCutscenes;
        rGlobal->gMapManager = nullptr;
        delete mMaps;
        MemoryManager::ManualFlush();
        rGlobal->gControlManager = nullptr;
        delete mControls;
        ktest::SampleDataTest::TearDown();
    }

    void Tick()
    {
        mControls->Update(false, false);
        mMaps->Update();
        mControls->PostUpdate();
        rGlobal->gLogicTicks++;
    }
    void Click(int pX, int pY)
    {
        ktest::ClickOnCanvas(mControls, pX, pY, [this] { Tick(); });
    }
    // Ticks, moving the story on with a key whenever a text waits, until the test holds.
    template <typename Test> bool PlayUntil(Test pTest, int pLimit = 3000)
    {
        for (int i = 0; i < pLimit; i++) {
            if (pTest()) return true;
            VeilwoodDialogue* rDialogue = VeilwoodDialogue::Fetch();
            const bool tWaits = !rDialogue->IsTyping() && (rDialogue->IsWaiting() || rDialogue->IsBreakWaiting());
            if (tWaits && i % 2 == 0) mControls->InformOfPress(SDL_SCANCODE_SPACE, -2, -2);
            Tick();
            mControls->InformOfRelease(SDL_SCANCODE_SPACE, -2, -2);
        }
        return pTest();
    }
    // Runs pDraw looking at the canvas rectangle (pLft, pTop)-(pRgt, pBot), textures and
    // alpha blending on; the GL state and both matrices are put back after.
    static void InCanvasView(double pLft, double pTop, double pRgt, double pBot, const std::function<void()>& pDraw)
    {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(pLft, pRgt, pBot, pTop, -10.0, 10.0);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        pDraw();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopAttrib();
    }
    // One frame of the active level on a 1366 x 768 canvas; true when GL reported no error.
    bool DrawFrame()
    {
        while (glGetError() != GL_NO_ERROR) {
        }
        InCanvasView(0.0, 0.0, 1366.0, 768.0, [this]() {
            if (RootLevel* rLevel = mMaps->GetActiveLevel()) rLevel->Render();
            glFinish();
        });
        return glGetError() == GL_NO_ERROR;
    }
    // The active level drawn over the whole canvas, or any other drawing.
    Shot Capture(const std::function<void()>& pDraw = nullptr)
    {
        Shot tShot;
        std::vector<uint8_t> tPiece(static_cast<size_t>(cxPiece) * cxPiece * 4);
        for (int tTop = 0; tTop < cxCanvasH; tTop += cxPiece) {
            for (int tLft = 0; tLft < cxCanvasW; tLft += cxPiece) {
                InCanvasView(tLft, tTop, tLft + cxPiece, tTop + cxPiece, [&]() {
                    glViewport(0, 0, cxPiece, cxPiece);
                    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
                    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
                    if (pDraw) pDraw();
                    else if (RootLevel* rLevel = mMaps->GetActiveLevel()) rLevel->Render();
                    glFinish();
                    glReadPixels(0, 0, cxPiece, cxPiece, GL_RGBA, GL_UNSIGNED_BYTE, tPiece.data());
                });
                for (int tRow = 0; tRow < cxPiece; tRow++) {
                    const int tY = tTop + cxPiece - 1 - tRow;
                    for (int tCol = 0; tCol < cxPiece && tLft + tCol < cxCanvasW; tCol++) {
                        if (tY >= cxCanvasH) continue;
                        const uint8_t* tFrom = &tPiece[(static_cast<size_t>(tRow) * cxPiece + tCol) * 4];
                        uint8_t* tTo = &tShot.mRGB[(static_cast<size_t>(tY) * cxCanvasW + tLft + tCol) * 3];
                        tTo[0] = tFrom[0];
                        tTo[1] = tFrom[1];
                        tTo[2] = tFrom[2];
                    }
                }
            }
        }
        // With KESTREL_SHOTS naming a folder, each picture is kept there to be looked at.
        if (const char* tFolder = getenv("KESTREL_SHOTS")) tShot.WriteFile(std::string(tFolder) + "/" + std::to_string(mShots++) + ".ppm");
        return tShot;
    }
    // What the main menu's "Visual Novel" button runs, without the main menu around
    // it: nothing may be printed.
    void OpenTitle()
    {
        ktest::StderrCapture tCapture;
        ASSERT_TRUE(mLua->LoadLuaString("VM_SetVar('Root/Paths/System/Startup/sVeilwoodPath', 'S', 'Data/Veilwood')\n"
                                        "VeilwoodMenu_SetProperty('Boot Veilwood Fonts')\n"
                                        "LM_ExecuteScript('Data/Veilwood/RegisterAudio.lua')\n"
                                        "LM_ExecuteScript('Data/Veilwood/LoadArt.lua')\n"
                                        "VeilwoodMenu_SetProperty('Activate')"));
        ASSERT_TRUE(mLua->ExecuteLoadedFile());
        const std::string tPrinted = tCapture.Stop();
        EXPECT_EQ(tPrinted.find("Failed"), std::string::npos) << tPrinted;
        ASSERT_NE(Title(), nullptr);
        ASSERT_TRUE(Title()->AreAssetsReady());
    }
    // The title opened, the disclaimer agreed to and "New Game" clicked: the story runs.
    void StartNewGame()
    {
        ASSERT_NO_FATAL_FAILURE(OpenTitle());
        Click(600, 650);
        Click(200, 450);
        ASSERT_NE(Story(), nullptr);
    }
    BirchBitmap* Image(const char* pPath) const
    {
        DataLibrary::QuietScope tQuiet(mLibrary);
        return mLibrary->GetBitmap(pPath);
    }
    BirchFont* Font(const char* pPath) const
    {
        DataLibrary::QuietScope tQuiet(mLibrary);
        return mLibrary->GetFontEntry(pPath);
    }
    VeilwoodMenu* Title() const
    {
        RootLevel* rLevel = mMaps->GetActiveLevel();
        return rLevel && rLevel->IsOfType(VeilwoodMenu::cxTypeCode) ? static_cast<VeilwoodMenu*>(rLevel) : nullptr;
    }
    VeilwoodLevel* Story() const
    {
        RootLevel* rLevel = mMaps->GetActiveLevel();
        return rLevel && rLevel->IsOfType(VeilwoodLevel::cxTypeCode) ? static_cast<VeilwoodLevel*>(rLevel) : nullptr;
    }

    SaveFilesGuard mSaveFiles;
    ktest::ValueGuard<MapManager*> mMapsGuard{rGlobal->gMapManager};
    ktest::ValueGuard<ControlManager*> mControlsGuard{rGlobal->gControlManager};
    ktest::ValueGuard<CutsceneManager*> mCutscenesGuard{rGlobal->gCutsceneManager};
    ktest::ValueGuard<SaveManager*> mSavesGuard{rGlobal->gSaveManager};
    ktest::ValueGuard<AudioManager*> mAudioGuard{rGlobal->gAudioManager, nullptr};
    ktest::ValueGuard<uint32_t> mTicks{rGlobal->gLogicTicks, 0};
    ktest::ValueGuard<bool> mDisclaimer{rGlobal->gTitleMenuFlagA, false};
    ktest::ValueGuard<VeilwoodDialogue*> mStaticCopyGuard{VeilwoodDialogue::xStaticCopy, nullptr};
    ktest::ValueGuard<VeilwoodSettingsMenu*> mSettingsGuard{VeilwoodSettingsMenu::xStaticMenu, nullptr};
    ktest::ValueGuard<char*> mGamePathGuard{VeilwoodLevel::xActiveGamePath, nullptr};
    ktest::ValueGuard<bool> mRunningGuard{VeilwoodLevel::xIsRunningToCheckpoint, false};
    ktest::ValueGuard<int32_t> mPlayTimeGuard{VeilwoodLevel::xPlayTime, 0};
    ktest::ValueGuard<bool> mSpeedupGuard{VeilwoodMenu::xSpeedupFlag, true};
    ktest::ValueGuard<bool> mRenameGuard{VeilwoodMenu::xImmediateRename, false};
    ktest::ValueGuard<bool> mCheckpointGuard{RootEvent::xCurrentCheckpointState, false};
    ktest::ValueGuard<bool> mScriptCompleteGuard{RootEvent::xIsScriptComplete, false};
    ktest::ValueGuard<char*> mStdImgGuard{VeilwoodDialogue::xInvestigationStdImg, nullptr};
    ktest::ValueGuard<char*> mStdPathGuard{VeilwoodDialogue::xInvestigationStdPath, nullptr};
    ktest::ValueGuard<bool> mBackupGuard{SaveManager::xRunBackupSave, false};
    SaveManager mSaves;
    MapManager* mMaps = nullptr;
    ControlManager* mControls = nullptr;
    CutsceneManager* mCutscenes = nullptr;
    static inline int mShots = 0;
};

} // namespace veilwoodtest
