// The main menu's save browser with notes of every length: typed as a player types them
// (a right click on the card, the old note taken back a key at a time, the new one
// typed), or as an earlier build saved them. On each card the note's letters stay
// inside the card and clear of the save time beside it, and while a long note is typed
// its letters stay inside the entry's field.
#include "adventure/SampleScreenText.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/data/DataLibrary.h"
#include "core/saves/SaveManager.h"
#include "menus/entry/StringEntry.h"
#include "present/fonts/BirchFont.h"
#include "present/input/ControlManager.h"
#include "support/CanvasReadback.h"
#include "support/SampleGameFixture.h"
#include "support/SaveNoteFixtures.h"
#include "support/TempDir.h"
#include "support/TroubleLines.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <array>
#include <cstdlib>
#include <boost/filesystem.hpp>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr float cxRowLeft = 136.6f;
constexpr float cxRowRight = 1229.4f;
constexpr float cxRowTop = 230.4f;
constexpr float cxRowStep = 115.2f + 7.68f;
constexpr float cxRowHeight = 115.2f;
// The entry's field, where the typed text stands, as the sample draws it.
const ktest::CanvasRect cxEntryField{ 389.0f, 144.0f, 1009.0f, 188.0f };

class SampleBrowserNotes : public ktest::SampleGameTest
{
protected:
    void TearDown() override
    {
        // Start-up's scripts set the sample's version text.
        CopyBounded(rGlobal->gVersionText, sizeof(rGlobal->gVersionText), mSavedVersion.c_str());
        ktest::SampleGameTest::TearDown();
    }
    const std::string mSavedVersion = rGlobal->gVersionText;

    int RowOf(FlexMenu* pMenu, const char* pFile)
    {
        for (int i = 0; i < FlexMenu::cxBrowserRows; i++) {
            const LoadingPack* rPack = pMenu->GetPreviewInRow(i);
            if (rPack && !strcmp(rPack->mFileName, pFile)) return i;
        }
        return -1;
    }
    // A right click on a row's card: its note entry opens with the note.
    void RightClickRow(int pRow)
    {
        ControlManager* rControls = ControlManager::Fetch();
        rControls->SetMouseCoordsByCanvas(683, static_cast<int>(cxRowTop + cxRowStep * pRow + 60.0f), 0);
        Tick();
        rControls->InformOfPress(-2, 3, -2);
        Tick();
        rControls->InformOfRelease(-2, 3, -2);
        Tick();
        // The pointer off the cards, so that no card is lit by it.
        rControls->SetMouseCoordsByCanvas(5, 760, 0);
        Tick();
    }
    // The widths of the last marks of a card's top line, from its right end at pRight
    // leftwards: runs of columns with the note's ink, read at full size, where the card
    // at pTop is drawn with and without its note.
    std::vector<int> MarksFromTheRight(FlexMenu* pMenu, LoadingPack* pPack, float pTop, float pRight)
    {
        const int tShiftX = static_cast<int>(pRight) - 200, tShiftY = static_cast<int>(pTop) - 20;
        const auto tDraw = [&]() {
            return ktest::CanvasReadback([&] {
                int tW = 0, tH = 0;
                SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &tW, &tH);
                glViewport(-tShiftX, tShiftY + tH - 768, 1366, 768);
                pMenu->Render();
            });
        };
        const ktest::CanvasReadback tWith = tDraw();
        const std::string tNote = pPack->mNote;
        pPack->mNote[0] = '\0';
        const ktest::CanvasReadback tWithout = tDraw();
        CopyBounded(pPack->mNote, sizeof(pPack->mNote), tNote.c_str());
        // Window column c shows canvas column c + tShiftX, row r canvas row r + tShiftY.
        std::vector<bool> tInked;
        for (int x = 0; x < 240; x++) {
            bool tInk = false;
            for (int y = 22; y < 56 && !tInk; y++) {
                const std::array<int, 3> a = tWith.WindowPixel(x, y), b = tWithout.WindowPixel(x, y);
                tInk = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 90;
            }
            tInked.push_back(tInk);
        }
        std::vector<int> tWidths;
        int x = static_cast<int>(tInked.size()) - 1;
        while (x >= 0) {
            while (x >= 0 && !tInked[static_cast<size_t>(x)]) x--;
            int tWide = 0;
            while (x >= 0 && tInked[static_cast<size_t>(x)]) {
                x--;
                tWide++;
            }
            if (tWide > 0) tWidths.push_back(tWide);
        }
        return tWidths;
    }
    // The letters of the text the entry shows, against the entry drawn with no text.
    std::vector<ktest::CanvasPoint> EntryTextInk(FlexMenu* pMenu)
    {
        StringEntry* rEntry = pMenu->GetNoteEntry();
        const std::string tText = rEntry->GetString();
        const ktest::CanvasReadback tWith([&] { pMenu->Render(); });
        rEntry->SetString("");
        const ktest::CanvasReadback tWithout([&] { pMenu->Render(); });
        rEntry->SetString(tText.c_str());
        return ktest::ChangedPoints(tWith, tWithout, { 0.0f, 0.0f, 1366.0f, 768.0f });
    }
};

// Notes short, just fitting beside the time, long (the 86 letters a player typed) and to
// the entry's limit, each typed on File 3's card, and one of 400 letters an earlier build
// saved in File 5: each card's note lies inside the card, ends clear of the save time, and
// a note with room shows whole. The note typed shows inside the entry's field all along.
TEST_F(SampleBrowserNotes, LongNotesStayInsideTheirCardsAndClearOfTheTime)
{
    // The earlier build's save: File 3's with a note longer than any card has room for.
    const std::string tOldNote = ktest::NoteOfLength(400);
    const std::string tSample = ktest::TempDir::Read("Saves/File03.blf");
    ASSERT_FALSE(tSample.empty());
    {
        FILE* tFile = fopen("Saves/File05.blf", "wb");
        ASSERT_NE(tFile, nullptr);
        const std::string tBytes = ktest::SaveWithNote(tSample, tOldNote);
        fwrite(tBytes.data(), 1, tBytes.size(), tFile);
        fclose(tFile);
    }
    ktest::StderrCapture tPlay;
    Boot();
    FlexMenu* rMenu = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenTheTitlesBrowser(rMenu));
    Tick(5);
    BirchFont* rFont = DataLibrary::Fetch()->GetFont("Flex Menu Main");
    ASSERT_NE(rFont, nullptr);

    // The note that just fits: its title ends a little short of where the time begins.
    const LoadingPack* rFile3 = rMenu->GetPreviewInRow(RowOf(rMenu, "File03.blf"));
    ASSERT_NE(rFile3, nullptr);
    const float tTimeLeft = cxRowRight - 8.0f - static_cast<float>(rFont->GetTextWidth(rFile3->mTimestamp));
    std::string tFitting;
    for (size_t n = 1; cxRowLeft + 8.0f + rFont->GetTextWidth(("File 3: " + ktest::NoteOfLength(n)).c_str()) < tTimeLeft - 24.0f; n++) {
        tFitting = ktest::NoteOfLength(n);
    }

    struct Case
    {
        const char* mName;
        std::string mNote;
        const char* mFile;
        bool mTyped;
        bool mFits;
    };
    const Case cxCases[] = {
        { "short", "by the fire", "File03.blf", true, true },
        { "just fitting", tFitting, "File03.blf", true, true },
        { "long", ktest::NoteOfLength(86), "File03.blf", true, false },
        { "the entry's limit", ktest::NoteOfLength(255), "File03.blf", true, false },
        { "an earlier build's", tOldNote, "File05.blf", false, false },
    };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mName);
        int tRow = RowOf(rMenu, rCase.mFile);
        ASSERT_GE(tRow, 0);
        if (rCase.mTyped) {
            RightClickRow(tRow);
            ASSERT_TRUE(rMenu->IsEditingNote());
            for (size_t i = strlen(rMenu->GetNoteEntry()->GetString()); i > 0; i--) Tap(SDL_SCANCODE_BACKSPACE);
            for (char tLetter : rCase.mNote) Tap(ktest::KeyForLetter(tLetter));
            ASSERT_EQ(rMenu->GetNoteEntry()->GetString(), rCase.mNote);
            const std::vector<ktest::CanvasPoint> tTyped = EntryTextInk(rMenu);
            ASSERT_FALSE(tTyped.empty()) << "the entry shows no text";
            const ktest::CanvasRect tTypedBox = ktest::BoundsOf(tTyped);
            EXPECT_TRUE(cxEntryField.Holds(tTypedBox))
                << "the typed note reaches x " << tTypedBox.mLeft << ".." << tTypedBox.mRight << ", past the entry's field";
            Tap(SDL_SCANCODE_RETURN);
            ASSERT_FALSE(rMenu->IsEditingNote());
            tRow = RowOf(rMenu, rCase.mFile);
            ASSERT_GE(tRow, 0);
        }
        LoadingPack* rPack = rMenu->GetPreviewInRow(tRow);
        ASSERT_NE(rPack, nullptr);
        EXPECT_EQ(rPack->mNote, rCase.mNote) << "the card holds another note";

        const float tTop = cxRowTop + cxRowStep * tRow;
        const ktest::CanvasRect tCard{ cxRowLeft, tTop, cxRowRight, tTop + cxRowHeight };
        const ktest::CanvasRect tAround{ cxRowLeft - 40.0f, tTop - 20.0f, cxRowRight + 40.0f, tTop + cxRowHeight + 20.0f };
        const ktest::CanvasReadback tShown([&] { rMenu->Render(); });
        const std::string tNote = rPack->mNote;
        rPack->mNote[0] = '\0';
        const ktest::CanvasReadback tNoNote([&] { rMenu->Render(); });
        // The time alone: the note's room depends on it.
        const std::string tStamp = rPack->mTimestamp;
        rPack->mTimestamp[0] = '\0';
        const ktest::CanvasReadback tNeither([&] { rMenu->Render(); });
        CopyBounded(rPack->mTimestamp, sizeof(rPack->mTimestamp), tStamp.c_str());
        CopyBounded(rPack->mNote, sizeof(rPack->mNote), tNote.c_str());

        const ktest::CanvasRect tNoteBox = ktest::BoundsOf(ktest::ChangedPoints(tShown, tNoNote, tAround));
        const ktest::CanvasRect tTimeBox = ktest::BoundsOf(ktest::ChangedPoints(tNoNote, tNeither, tAround));
        ASSERT_FALSE(tNoteBox.IsEmpty()) << "the card shows no note";
        ASSERT_FALSE(tTimeBox.IsEmpty()) << "the card shows no time";
        const ktest::CanvasRect tInside{ tCard.mLeft + 6.0f, tCard.mTop + 6.0f, tCard.mRight - 6.0f, tCard.mBottom - 6.0f };
        EXPECT_TRUE(tInside.Holds(tNoteBox)) << "the note reaches x " << tNoteBox.mLeft << ".." << tNoteBox.mRight
                                             << " on a card from " << tCard.mLeft << " to " << tCard.mRight;
        EXPECT_LE(tNoteBox.mRight + 8.0f, tTimeBox.mLeft)
            << "the note ends at x " << tNoteBox.mRight << ", against the time from " << tTimeBox.mLeft;
        if (rCase.mFits) {
            const float tWhole = cxRowLeft + 8.0f + static_cast<float>(rFont->GetTextWidth(("File 3: " + tNote).c_str()));
            EXPECT_GE(tNoteBox.mRight, tWhole - 4.0f) << "a note with room is cut short";
        } else {
            // Cut short, the note ends on three dots, each a mark of its own.
            const std::vector<int> tMarks = MarksFromTheRight(rMenu, rPack, tTop, tNoteBox.mRight);
            ASSERT_GE(tMarks.size(), 4u) << "the note's end shows too few marks";
            EXPECT_TRUE(tMarks[0] <= 4 && tMarks[1] <= 4 && tMarks[2] <= 4 && tMarks[3] > 4)
                << "the note does not end on three dots: its last marks are " << tMarks[0] << ", " << tMarks[1] << ", "
                << tMarks[2] << " and " << tMarks[3] << " columns wide";
        }
    }
    rMenu->DeactivateLoadingMode();
    EXPECT_EQ(ktest::Joined(ktest::TroubleLines(tPlay.Stop())), "");
}

} // namespace
