// The sample campfire's keyboards and save notes as a player meets them on a new game
// played through the real tick: the keyboard's letter and digit keys show what they type
// as Shift and Caps Lock stand, and F1 where no save stands says so in the key hint's plate.
#include "adventure/SampleScreenText.h"
#include "adventure/menu/AdventureMenu.h"
#include "adventure/menu/campfire/SampleCampfireFixture.h"
#include "menus/entry/StringEntry.h"
#include "present/fonts/BirchFont.h"
#include "support/CanvasReadback.h"
#include "support/SampleWindowSize.h"

#include <SDL.h>
#include <cstdint>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

class SampleCampfireNotes : public ktest::SampleCampfireTest
{
};

// The keyboards of the campfire's code and of a save's note, each under the four stands of
// Shift (held) and Caps Lock: a letter key, a digit key and a punctuation key each look
// alike under two stands exactly when a click on it types the same character under both,
// so a key's face changes with what it types and only then.
struct KeyboardCase
{
    const char* mName;
    std::vector<SDL_Scancode> mArrows; // on the campfire's hub, to the service
    bool mSaveNote;                    // then the save screen's first choice, its note entry
};
const KeyboardCase cxKeyboardCases[] = {
    { "Password", { SDL_SCANCODE_DOWN, SDL_SCANCODE_RIGHT }, false },
    { "SaveNote", { SDL_SCANCODE_DOWN }, true },
};
class SampleCampfireKeyLabels : public SampleCampfireNotes, public ::testing::WithParamInterface<KeyboardCase>
{
};

TEST_P(SampleCampfireKeyLabels, EachKeyShowsWhatItTypes)
{
    const KeyboardCase& rCase = GetParam();
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    for (SDL_Scancode tArrow : rCase.mArrows) Tap(tArrow);
    Tap(SDL_SCANCODE_Z);
    Tick(20);
    if (rCase.mSaveNote) {
        Tap(SDL_SCANCODE_Z);
        ASSERT_TRUE(rMenu->IsNoteEntryOpen());
    } else {
        ASSERT_TRUE(rMenu->IsPasswordActive());
    }
    StringEntry* rEntry = rMenu->GetStringEntry();
    ASSERT_NE(rEntry, nullptr);
    Tick(20);
    const ktest::SampleWindowSize tOneToOne;

    const int cxKeys[] = { 0, 26, 41 }; // "a", "1", ","
    struct Stand
    {
        bool mShift, mCaps;
        std::vector<std::vector<uint8_t>> mFaces;
        std::vector<char> mTyped;
    };
    std::vector<Stand> tStands = { { false, false }, { true, false }, { false, true }, { true, true } };
    for (Stand& rStand : tStands) {
        if (rStand.mCaps != rEntry->IsCapsLocked()) Tap(SDL_SCANCODE_CAPSLOCK);
        SetKeys(rStand.mShift ? std::set<SDL_Scancode>{ SDL_SCANCODE_LSHIFT } : std::set<SDL_Scancode>{});
        Tick(20);
        ASSERT_EQ(rEntry->IsShifted(), rStand.mShift);
        ASSERT_EQ(rEntry->IsCapsLocked(), rStand.mCaps);
        const ktest::CanvasReadback tScreen = DrawField();
        for (int tKey : cxKeys) {
            const TwoDimensionReal& rRect = rEntry->GetKeyRect(tKey);
            rStand.mFaces.push_back(tScreen.Region(rRect.mLft + 3.0f, rRect.mTop + 3.0f, rRect.mRgt - 3.0f, rRect.mBot - 3.0f));
            rStand.mTyped.push_back(rEntry->GetTypedCharacter(tKey));
        }
    }
    SetKeys({});
    for (size_t k = 0; k < 3; k++) {
        for (size_t a = 0; a < tStands.size(); a++) {
            for (size_t b = a + 1; b < tStands.size(); b++) {
                const bool tSameCharacter = tStands[a].mTyped[k] == tStands[b].mTyped[k];
                const bool tSameFace = tStands[a].mFaces[k] == tStands[b].mFaces[k];
                EXPECT_EQ(tSameFace, tSameCharacter)
                    << "the key that types '" << tStands[a].mTyped[k] << "' with shift " << tStands[a].mShift << " and caps "
                    << tStands[a].mCaps << " and '" << tStands[b].mTyped[k] << "' with shift " << tStands[b].mShift
                    << " and caps " << tStands[b].mCaps << (tSameFace ? " looks the same under both" : " changes its face");
            }
        }
    }
    ExpectNoTrouble(tPlay);
}
INSTANTIATE_TEST_SUITE_P(Keyboards, SampleCampfireKeyLabels, ::testing::ValuesIn(cxKeyboardCases),
                         [](const ::testing::TestParamInfo<KeyboardCase>& pInfo) { return std::string(pInfo.param.mName); });

// F1 on "Create New Savefile" and on an empty card opens no note entry; the plate at the
// screen's top left says why for a while, and then only names the keys again.
struct NoNoteCase
{
    const char* mName;
    std::vector<SDL_Scancode> mArrows; // from the screen's opening highlight
    int mCursor;
};
const NoNoteCase cxNoNoteCases[] = {
    { "NewFileButton", {}, -1 },
    { "EmptyCard", { SDL_SCANCODE_DOWN }, 2 },
};
class SampleCampfireNoNote : public SampleCampfireNotes, public ::testing::WithParamInterface<NoNoteCase>
{
};

TEST_P(SampleCampfireNoNote, F1WhereNoSaveStandsSaysSo)
{
    const NoNoteCase& rCase = GetParam();
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    ASSERT_NO_FATAL_FAILURE(OpenTheSaveFiles(rMenu, 12));
    for (SDL_Scancode tArrow : rCase.mArrows) Tap(tArrow);
    ASSERT_EQ(rMenu->GetFileGridCursor(), rCase.mCursor);
    ASSERT_EQ(rMenu->GetSavePreview(rMenu->GetFileOrder(2)), nullptr);
    BirchFont* rFont = rMenu->GetResources().rFontCampfireMain;
    ASSERT_NE(rFont, nullptr);
    // The plate's first line, where the key hint starts its lines.
    const ktest::CanvasReadback tAlone([&] { rFont->DrawText(20.0f, 98.0f, 0, 1.0f, "No save here to write a note on."); });
    const std::vector<ktest::CanvasPoint> tInk = ktest::BrightPoints(tAlone, { 0.0f, 90.0f, 400.0f, 130.0f }, 160);
    ASSERT_FALSE(tInk.empty());
    EXPECT_LT(ktest::ShareStillBright(DrawField(), tInk, 160), 0.5f) << "the line shows before F1";

    Tap(SDL_SCANCODE_F1);
    Tick(2);
    EXPECT_FALSE(rMenu->IsNoteEntryOpen());
    EXPECT_GT(ktest::ShareStillBright(DrawField(), tInk, 160), 0.9f) << "F1 where no save stands says nothing";
    Tick(200);
    EXPECT_LT(ktest::ShareStillBright(DrawField(), tInk, 160), 0.5f) << "the line stays on the plate";
    ExpectNoTrouble(tPlay);
}
INSTANTIATE_TEST_SUITE_P(Places, SampleCampfireNoNote, ::testing::ValuesIn(cxNoNoteCases),
                         [](const ::testing::TestParamInfo<NoNoteCase>& pInfo) { return std::string(pInfo.param.mName); });

} // namespace
