// The campfire's save screen with notes of every length, typed as a player types them
// on "Create New Savefile" or saved by an earlier build: while a long note is typed its
// letters stay inside the entry's field, and on the save cards each note stays inside
// its card, under the file name, the date, the time and the faces, on lines that do not
// touch.
#include "adventure/SampleScreenText.h"
#include "adventure/menu/AdventureMenu.h"
#include "adventure/menu/campfire/SampleCampfireFixture.h"
#include "core/base/Common.h"
#include "core/data/DataLibrary.h"
#include "core/saves/SaveManager.h"
#include "menus/entry/StringEntry.h"
#include "present/fonts/BirchFont.h"
#include "support/CanvasReadback.h"
#include "support/SaveNoteFixtures.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using ktest::CanvasReadback;

// The entry's field, where the typed text stands, as the sample draws it.
const ktest::CanvasRect cxEntryField{ 389.0f, 144.0f, 1009.0f, 188.0f };
// A save card's size, and the width a note is wrapped to.
constexpr float cxCardWidth = 240.0f;
constexpr float cxCardHeight = 110.0f;
constexpr int cxNoteWidth = 220;

class SampleCampfireSaveNotes : public ktest::SampleCampfireTest
{
protected:
    // The letters of the text the note entry shows, against the entry with no text.
    std::vector<ktest::CanvasPoint> EntryTextInk(AdventureMenu* pMenu)
    {
        StringEntry* rEntry = pMenu->GetStringEntry();
        const std::string tText = rEntry->GetString();
        const CanvasReadback tWith = DrawField();
        rEntry->SetString("");
        const CanvasReadback tWithout = DrawField();
        rEntry->SetString(tText.c_str());
        return ktest::ChangedPoints(tWith, tWithout, { 0.0f, 0.0f, 1366.0f, 768.0f });
    }
    // The window pixels of a card drawn at full size in the window's corner, 20 pixels in,
    // where two drawings differ.
    static std::vector<ktest::CanvasPoint> CardInk(const CanvasReadback& pOne, const CanvasReadback& pTwo)
    {
        std::vector<ktest::CanvasPoint> tOut;
        for (int y = 0; y < static_cast<int>(cxCardHeight) + 40; y++) {
            for (int x = 0; x < static_cast<int>(cxCardWidth) + 40; x++) {
                const std::array<int, 3> a = pOne.WindowPixel(x, y), b = pTwo.WindowPixel(x, y);
                if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24) tOut.push_back({ x, y });
            }
        }
        return tOut;
    }
    // The canvas box of such pixels, for the card at (pX, pY).
    static ktest::CanvasRect BoundsAt(const std::vector<ktest::CanvasPoint>& pPoints, float pX, float pY)
    {
        if (pPoints.empty()) return {};
        const float tLeft = std::floor(pX - 20.0f), tTop = std::floor(pY - 20.0f);
        ktest::CanvasRect tBox{ 1e9f, 1e9f, -1e9f, -1e9f };
        for (const ktest::CanvasPoint& rPoint : pPoints) {
            tBox.mLeft = std::min(tBox.mLeft, tLeft + rPoint.mX);
            tBox.mTop = std::min(tBox.mTop, tTop + rPoint.mY);
            tBox.mRight = std::max(tBox.mRight, tLeft + rPoint.mX + 1.0f);
            tBox.mBottom = std::max(tBox.mBottom, tTop + rPoint.mY + 1.0f);
        }
        return tBox;
    }
    // The save screen's place that shows a save with this note, or -1.
    static int PlaceOfNote(AdventureMenu* pMenu, const std::string& pNote)
    {
        for (int p = 0; p < 25; p++) {
            const int tSlot = pMenu->GetArraySlotFromLookups(p);
            const LoadingPack* rPack = tSlot < 0 ? nullptr : pMenu->GetSavePreview(tSlot);
            if (rPack && rPack->mNote == pNote) return p;
        }
        return -1;
    }
};

// Notes short, just fitting one line, long (the 86 letters a player typed) and to the
// entry's limit, each typed for a new save, and one of 400 letters an earlier build saved
// in File 5. Typed, each note's letters stay inside the entry's field. On the save screen
// each card's note lies inside the card, below the file name, date, time and faces, a
// wrapped note on lines apart from each other, and a note with room shows whole.
TEST_F(SampleCampfireSaveNotes, LongNotesStayInsideTheEntryAndTheirCards)
{
    const std::string tOldNote = ktest::NoteOfLength(400);
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    {
        const std::string tSample = ktest::TempDir::Read(AdventureMenu::GetSaveSlotPath(3));
        ASSERT_FALSE(tSample.empty());
        FILE* tFile = fopen(AdventureMenu::GetSaveSlotPath(5).c_str(), "wb");
        ASSERT_NE(tFile, nullptr);
        const std::string tBytes = ktest::SaveWithNote(tSample, tOldNote);
        fwrite(tBytes.data(), 1, tBytes.size(), tFile);
        fclose(tFile);
    }
    BirchFont* rFont = DataLibrary::Fetch()->GetFont("Adventure Menu Status Small");
    ASSERT_NE(rFont, nullptr);
    std::string tFitting;
    for (size_t n = 1; rFont->GetTextWidth(ktest::NoteOfLength(n).c_str()) <= cxNoteWidth - 4; n++) {
        tFitting = ktest::NoteOfLength(n);
    }

    struct Case
    {
        const char* mName;
        std::string mNote;
        bool mTyped;
    };
    const Case cxCases[] = {
        { "short", "by the fire", true },
        { "just fitting", tFitting, true },
        { "long", ktest::NoteOfLength(86), true },
        { "the entry's limit", ktest::NoteOfLength(255), true },
        { "an earlier build's", tOldNote, false },
    };
    for (const Case& rCase : cxCases) {
        if (!rCase.mTyped) continue;
        SCOPED_TRACE(rCase.mName);
        if (!rMenu->IsVisible()) {
            // Back at the fire after the last save.
            Tick(30);
            Tap(SDL_SCANCODE_Z);
            Tick(20);
            ASSERT_TRUE(rMenu->IsVisible() && rMenu->IsCampfireMode());
        }
        ASSERT_NO_FATAL_FAILURE(OpenTheSaveNote(rMenu));
        for (size_t i = strlen(rMenu->GetStringEntry()->GetString()); i > 0; i--) Tap(SDL_SCANCODE_BACKSPACE);
        for (char tLetter : rCase.mNote) Tap(ktest::KeyForLetter(tLetter));
        ASSERT_EQ(rMenu->GetStringEntry()->GetString(), rCase.mNote);
        const ktest::CanvasRect tTyped = ktest::BoundsOf(EntryTextInk(rMenu));
        ASSERT_FALSE(tTyped.IsEmpty()) << "the entry shows no text";
        EXPECT_TRUE(cxEntryField.Holds(tTyped))
            << "the typed note reaches x " << tTyped.mLeft << ".." << tTyped.mRight << ", past the entry's field";
        Tap(SDL_SCANCODE_RETURN);
        ASSERT_FALSE(rMenu->IsVisible()) << "the note saved nothing";
    }

    Tick(30);
    Tap(SDL_SCANCODE_Z);
    Tick(20);
    ASSERT_TRUE(rMenu->IsVisible() && rMenu->IsCampfireMode());
    ASSERT_NO_FATAL_FAILURE(OpenTheSaveFiles(rMenu, 12));
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mName);
        const int tPlace = PlaceOfNote(rMenu, rCase.mNote);
        ASSERT_GE(tPlace, 0) << "no card holds the note whole";
        LoadingPack* rPack = const_cast<LoadingPack*>(rMenu->GetSavePreview(rMenu->GetArraySlotFromLookups(tPlace)));
        const float tX = 53.0f + 256.0f * (tPlace % 5), tY = 180.4f + 113.0f * (tPlace / 5);
        // The card at full size, with a margin of 20 around it, in the window's corner: a
        // canvas pixel a window pixel, so that lines one pixel apart show apart.
        const auto DrawCard = [&]() {
            return CanvasReadback([&] {
                int tW = 0, tH = 0;
                SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &tW, &tH);
                glViewport(static_cast<int>(std::floor(20.0f - tX)), static_cast<int>(std::floor(tY - 20.0f)) + tH - 768, 1366, 768);
                if (Level()) Level()->Render();
            });
        };

        // The card, without its note, and without the other words and faces as well.
        const CanvasReadback tShown = DrawCard();
        const std::string tNote = rPack->mNote;
        rPack->mNote[0] = '\0';
        const CanvasReadback tNoNote = DrawCard();
        const std::string tName = rPack->mFileName, tStamp = rPack->mTimestamp;
        BirchBitmap* rFaces[cxLoadPartySlots] = {};
        for (int i = 0; i < cxLoadPartySlots; i++) std::swap(rFaces[i], rPack->rPortraits[i]);
        rPack->mFileName[0] = '\0';
        rPack->mTimestamp[0] = '\0';
        const CanvasReadback tBare = DrawCard();
        for (int i = 0; i < cxLoadPartySlots; i++) std::swap(rFaces[i], rPack->rPortraits[i]);
        CopyBounded(rPack->mFileName, sizeof(rPack->mFileName), tName.c_str());
        CopyBounded(rPack->mTimestamp, sizeof(rPack->mTimestamp), tStamp.c_str());
        CopyBounded(rPack->mNote, sizeof(rPack->mNote), tNote.c_str());

        const std::vector<ktest::CanvasPoint> tNoteInk = CardInk(tShown, tNoNote);
        const ktest::CanvasRect tNoteBox = BoundsAt(tNoteInk, tX, tY);
        const ktest::CanvasRect tOthersBox = BoundsAt(CardInk(tNoNote, tBare), tX, tY);
        ASSERT_FALSE(tNoteBox.IsEmpty()) << "the card shows no note";
        ASSERT_FALSE(tOthersBox.IsEmpty()) << "the card shows no name, date or faces";
        const ktest::CanvasRect tInside{ tX + 1.0f, tY + 1.0f, tX + cxCardWidth - 1.0f, tY + cxCardHeight - 1.0f };
        EXPECT_TRUE(tInside.Holds(tNoteBox)) << "the note covers " << tNoteBox.mLeft << ".." << tNoteBox.mRight << " x "
                                             << tNoteBox.mTop << ".." << tNoteBox.mBottom << " of a card at " << tX << ", " << tY;
        EXPECT_GE(tNoteBox.mTop, tOthersBox.mBottom + 1.0f)
            << "the note reaches up to " << tNoteBox.mTop << ", into the words and faces ending at " << tOthersBox.mBottom;
        if (rFont->GetTextWidth(tNote.c_str()) > cxNoteWidth) {
            // Between two lines, two rows or more without ink.
            EXPECT_GE(ktest::RowBands(tNoteInk, 2), 2) << "the note's lines crowd each other";
        } else {
            EXPECT_GE(tNoteBox.mRight, tX + 5.0f + static_cast<float>(rFont->GetTextWidth(tNote.c_str())) - 4.0f)
                << "a note with room is cut short";
        }
    }
    ExpectNoTrouble(tPlay);
}

} // namespace
