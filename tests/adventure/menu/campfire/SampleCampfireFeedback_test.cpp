// The sample meadow's campfire services as a player meets them on a new game played
// through the real tick: what each one answers when chosen (a line in the dialogue box,
// a note over the leader, the screen the player comes back to), an entry box that opens
// empty, cards that stand solid over the field, names clear of the cards, and the forms'
// comparison on a panel of its own.
#include "adventure/combat/AdventureCombatEntity.h"
#include "adventure/combat/AdventureCombatUI.h"
#include "adventure/field/AdventureLevel.h"
#include "adventure/field/TilemapActor.h"
#include "adventure/menu/AdventureMenu.h"
#include "adventure/menu/SamplePauseMenuFixture.h"
#include "adventure/menu/campfire/TFComparisonPack.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/SysVar.h"
#include "world/entities/EntityManager.h"
#include "core/data/DataLibrary.h"
#include "menus/dialogue/WorldDialogue.h"
#include "menus/entry/StringEntry.h"
#include "present/input/ControlManager.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "adventure/SampleScreenText.h"
#include "support/CanvasReadback.h"
#include "support/ValueGuard.h"
#include "world/cutscenes/CutsceneManager.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <gtest/gtest.h>
#include <string>
#include <strings.h>

namespace {

using ktest::CanvasReadback;
using Colour = std::array<int, 3>;

int Luminance(const Colour& pColour) { return (pColour[0] * 3 + pColour[1] * 6 + pColour[2]) / 10; }

class SampleCampfireFeedback : public ktest::SamplePauseMenuTest
{
protected:
    // The game's cutscene queue, as start-up makes it: a script's events after a line of
    // dialogue wait in it for the player to read the line.
    std::unique_ptr<CutsceneManager> mCutscenes = std::make_unique<CutsceneManager>();
    ktest::ValueGuard<CutsceneManager*> mCutscenesGuard{ rGlobal->gCutsceneManager, mCutscenes.get() };

    // Ticks until the box's text has all appeared; false when no box is up.
    bool ReadToTheEnd()
    {
        WorldDialogue* rBox = WorldDialogue::Fetch();
        for (int i = 0; i < 400 && rBox->IsVisible() && rBox->HasTextFlowing(); i++) Tick();
        return rBox->IsVisible() && !rBox->HasTextFlowing();
    }
    // The close key until the box has gone.
    bool CloseTheBox()
    {
        WorldDialogue* rBox = WorldDialogue::Fetch();
        for (int i = 0; i < 6 && rBox->IsVisible(); i++) {
            ReadToTheEnd();
            Tap(SDL_SCANCODE_Z);
            Tick(20);
        }
        return !rBox->IsVisible();
    }
    // The name the box's plate shows fits the plate: the panel drawn from x 150 to 378.
    static void ExpectTheNameFitsItsPlate()
    {
        WorldDialogue* rBox = WorldDialogue::Fetch();
        const char* rName = rBox->GetDisplayName();
        if (!rName || !strcasecmp(rName, "Null") || !strcasecmp(rName, "Narrator") || !strcasecmp(rName, "Thought"))
            return;
        BirchFont* rFont = DataLibrary::Fetch()->GetFont("World Dialogue Heading");
        ASSERT_NE(rFont, nullptr);
        EXPECT_LE(rFont->GetTextWidth(rName), 228) << "the plate shows \"" << rName << "\"";
    }
};

// Each member's skillbook, from "Review Skillbooks": the member's list holds the book by
// name, its line is told in the box, no sentence squeezed onto the name plate, and once
// read the player is back on that member's skillbooks. Nothing complains on the way.
TEST_F(SampleCampfireFeedback, AReviewedSkillbookIsToldAndLeadsBackToTheSkillbooks)
{
    struct Case
    {
        int mMember;       // presses of Down on the member list
        const char* mBook; // the one book the member's list holds
    };
    const Case cxCases[] = { { 0, "Blade Primer" }, { 1, "Herbal Notes" } };
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mBook);
        // To "Review Skillbooks", in the hub's top left corner.
        while (rMenu->GetHubCursor() != 4) {
            const int tWas = rMenu->GetHubCursor();
            Tap(SDL_SCANCODE_LEFT);
            if (rMenu->GetHubCursor() == tWas) Tap(SDL_SCANCODE_UP);
            ASSERT_NE(rMenu->GetHubCursor(), tWas);
        }
        Tap(SDL_SCANCODE_Z);
        Tick(5);
        ASSERT_TRUE(rMenu->IsSkillbookMode());
        for (int i = 0; i < rCase.mMember; i++) Tap(SDL_SCANCODE_DOWN);
        Tap(SDL_SCANCODE_Z);
        ASSERT_EQ(rMenu->GetSkillbookCursor(), 0);
        BirchLinkedList* rBooks = rMenu->GetSkillbookList();
        ASSERT_EQ(rBooks->GetListSize(), 1);
        ASSERT_NE(rBooks->GetHeadEntry()->rName, nullptr);
        EXPECT_STREQ(rBooks->GetHeadEntry()->rName, rCase.mBook);
        Tap(SDL_SCANCODE_Z);
        EXPECT_FALSE(rMenu->IsVisible());
        ASSERT_TRUE(ReadToTheEnd());
        ExpectTheNameFitsItsPlate();

        ASSERT_TRUE(CloseTheBox());
        Tick(10);
        EXPECT_TRUE(rMenu->IsVisible());
        EXPECT_TRUE(rMenu->IsCampfireMode());
        EXPECT_TRUE(rMenu->IsSkillbookMode());
        EXPECT_EQ(rMenu->GetSkillbookCursor(), 0);
        EXPECT_EQ(rMenu->GetCursor(), rCase.mMember);
        // And "Cancel" twice leaves for the campfire's entries, still open.
        Tap(SDL_SCANCODE_X);
        Tap(SDL_SCANCODE_X);
        Tick(12);
        EXPECT_FALSE(rMenu->IsSkillbookMode());
        EXPECT_TRUE(rMenu->IsVisible());
    }
    ExpectNoTrouble(tPlay);
}

// Each form chosen on "Transform" closes the menu; a line in the box says what changed,
// and the member is what the comparison promised: the Golem has more health, attack
// and protection than Zev's own shape, and his own shape brings his figures back.
TEST_F(SampleCampfireFeedback, ChoosingAFormSaysWhatChanged)
{
    struct Figures
    {
        int mHealthMax, mAttack, mProtection;
    };
    struct Case
    {
        int mMember;        // presses of Right on the character screen
        bool mUp;           // the form above the centre
        const char* mWord;  // what the line names
        const char* mForm;  // the member's form afterwards
        int mGrows;         // 1: every figure above the start; 0: every figure as at the start
    };
    const Case cxCases[] = { { 0, true, "Golem", "Golem", 1 },
                             { 0, false, "own shape", "Human", 0 },
                             { 1, false, "Radavidovi", "Human", 0 } };
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    AdventureCombatUI* rCombat = AdventureCombatUI::Fetch();
    ASSERT_NE(rCombat, nullptr);
    auto tFiguresOf = [&](int pSlot) {
        AdventureCombatEntity* rMember = rCombat->GetPartyMember(pSlot);
        return rMember ? Figures{ rMember->GetHealthMax(), rMember->GetDamageAverage(), rMember->GetProtection() }
                       : Figures{ -1, -1, -1 };
    };
    const Figures cxStart[2] = { tFiguresOf(0), tFiguresOf(1) };
    ktest::StderrCapture tPlay;
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mWord);
        if (!rMenu->IsVisible()) {
            Tap(SDL_SCANCODE_Z);
            Tick(20);
        }
        ASSERT_TRUE(rMenu->IsCampfireMode() && rMenu->IsVisible());
        while (rMenu->GetHubCursor() != 5) {
            const int tWas = rMenu->GetHubCursor();
            Tap(SDL_SCANCODE_LEFT);
            if (rMenu->GetHubCursor() == tWas) Tap(SDL_SCANCODE_DOWN);
            ASSERT_NE(rMenu->GetHubCursor(), tWas);
        }
        Tap(SDL_SCANCODE_Z);
        Tick(5);
        ASSERT_TRUE(rMenu->IsFormsActive());
        for (int i = 0; i < rCase.mMember; i++) Tap(SDL_SCANCODE_RIGHT);
        Tap(SDL_SCANCODE_Z);
        Tick(5);
        ASSERT_EQ(rMenu->GetFormsChosenMember(), rCase.mMember);
        if (rCase.mUp) Tap(SDL_SCANCODE_UP);
        Tap(SDL_SCANCODE_Z);
        EXPECT_FALSE(rMenu->IsVisible());
        ASSERT_TRUE(ReadToTheEnd()) << "the menu closed and nothing says why";
        ExpectTheNameFitsItsPlate();
        ASSERT_TRUE(CloseTheBox());
        Tick(10);

        AdventureCombatEntity* rMember = rCombat->GetPartyMember(rCase.mMember);
        ASSERT_NE(rMember, nullptr);
        EXPECT_STREQ(rMember->GetForm(), rCase.mForm);
        const Figures tNow = tFiguresOf(rCase.mMember);
        const Figures& rStart = cxStart[rCase.mMember];
        if (rCase.mGrows) {
            EXPECT_GT(tNow.mHealthMax, rStart.mHealthMax);
            EXPECT_GT(tNow.mAttack, rStart.mAttack);
            EXPECT_GT(tNow.mProtection, rStart.mProtection);
        } else {
            EXPECT_EQ(tNow.mHealthMax, rStart.mHealthMax);
            EXPECT_EQ(tNow.mAttack, rStart.mAttack);
            EXPECT_EQ(tNow.mProtection, rStart.mProtection);
        }
    }
    ExpectNoTrouble(tPlay);
}

// Zev's forms weighed against the form he wears: that form shows no change at all, the
// other its changes from it, so the way back from the Golem reads as the reverse of the
// way there.
TEST_F(SampleCampfireFeedback, TheFormWornNowShowsNoChangeAndTheFigureWalksInIt)
{
    using Icons = std::array<const BirchBitmap*, TFComparisonPack::cxEntries>;
    struct Case
    {
        const char* mWorn;    // what Zev wears when the forms are shown
        const char* mFigure;  // the frames his field figure walks with then
        bool mTakeGolem;      // the Golem is chosen afterwards
    };
    const Case cxCases[] = { { "Human", "Zev", true }, { "Golem", "MossGolem", false } };
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    std::map<std::string, Icons> tSeenAgainst;  // the other form's marks, by the form worn
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mWorn);
        if (!rMenu->IsVisible()) {
            Tap(SDL_SCANCODE_Z);
            Tick(20);
        }
        ASSERT_TRUE(rMenu->IsCampfireMode() && rMenu->IsVisible());
        // His figure on the field walks in the form's own frames.
        RootObject* rZev = EntityManager::Fetch()->GetEntity("Zev");
        ASSERT_TRUE(rZev && rZev->IsOfType(TilemapActor::cxTypeCode));
        for (int tFacing : { 0, 2, 4, 6 }) {
            const char* const cxFacings[4] = { "North", "East", "South", "West" };
            const std::string tFrame =
                std::string("Root/Images/Sprites/") + rCase.mFigure + "/" + cxFacings[tFacing / 2] + "|0";
            const void* rExpected = DataLibrary::Fetch()->GetEntry(tFrame.c_str());
            ASSERT_NE(rExpected, nullptr) << tFrame;
            EXPECT_EQ(static_cast<TilemapActor*>(rZev)->GetMoveImage(tFacing, 0), rExpected) << tFrame;
        }
        while (rMenu->GetHubCursor() != 5) {
            const int tWas = rMenu->GetHubCursor();
            Tap(SDL_SCANCODE_LEFT);
            if (rMenu->GetHubCursor() == tWas) Tap(SDL_SCANCODE_DOWN);
            ASSERT_NE(rMenu->GetHubCursor(), tWas);
        }
        Tap(SDL_SCANCODE_Z);
        Tick(5);
        Tap(SDL_SCANCODE_Z);
        Tick(5);
        ASSERT_EQ(rMenu->GetFormsChosenMember(), 0);
        const auto& rForms = rMenu->GetFormScripts();
        const auto& rPacks = rMenu->GetFormComparisonPacks();
        ASSERT_EQ(rForms.size(), 2u);
        ASSERT_EQ(rPacks.size(), 2u);
        for (size_t f = 0; f < rForms.size(); f++) {
            Icons tIcons{};
            int tMarks = 0;
            for (int i = 0; i < TFComparisonPack::cxEntries; i++) {
                tIcons[static_cast<size_t>(i)] = rPacks[f].rIcons[i];
                tMarks += rPacks[f].rIcons[i] ? 1 : 0;
            }
            if (rForms[f].first == rCase.mWorn) {
                EXPECT_EQ(tMarks, 0) << rForms[f].first << " is worn and still shows a change";
            } else {
                EXPECT_GT(tMarks, 0) << rForms[f].first << " shows no change from " << rCase.mWorn;
                tSeenAgainst[rCase.mWorn] = tIcons;
            }
        }
        if (rCase.mTakeGolem) {
            Tap(SDL_SCANCODE_UP);
            Tap(SDL_SCANCODE_Z);
            ASSERT_TRUE(ReadToTheEnd());
            ASSERT_TRUE(CloseTheBox());
            Tick(10);
        } else {
            Tap(SDL_SCANCODE_X);
            Tick(12);
        }
    }
    // Each row the two comparisons mark reads the other way round.
    ASSERT_EQ(tSeenAgainst.size(), 2u);
    const Icons& rThere = tSeenAgainst["Human"];
    const Icons& rBack = tSeenAgainst["Golem"];
    for (size_t i = 0; i < rThere.size(); i++) {
        EXPECT_EQ(rThere[i] == nullptr, rBack[i] == nullptr) << i;
        if (rThere[i]) {
            EXPECT_NE(rThere[i], rBack[i]) << i;
        }
    }
    ExpectNoTrouble(tPlay);
}

// "Enter Password" opens an empty field, so the code typed is the code sent; a code
// that nothing answers to is told so, and the box waits for another.
TEST_F(SampleCampfireFeedback, ThePasswordFieldOpensEmptyAndTheTypedCodeUnlocks)
{
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_RIGHT);
    ASSERT_EQ(rMenu->GetHubCursor(), 8);
    Tap(SDL_SCANCODE_Z);
    Tick(5);
    ASSERT_TRUE(rMenu->IsPasswordActive());
    StringEntry* rEntry = rMenu->GetStringEntry();
    ASSERT_NE(rEntry, nullptr);
    EXPECT_STREQ(rEntry->GetString(), "");
    // A word nothing answers to: the box stays, emptied, and its prompt says so.
    const std::string tPrompt = rEntry->GetPrompt() ? rEntry->GetPrompt() : "";
    for (SDL_Scancode tKey : { SDL_SCANCODE_M, SDL_SCANCODE_O, SDL_SCANCODE_T, SDL_SCANCODE_H }) Tap(tKey);
    EXPECT_STRCASEEQ(rEntry->GetString(), "moth");
    Tap(SDL_SCANCODE_RETURN);
    Tick(5);
    ASSERT_TRUE(rMenu->IsPasswordActive()) << "a wrong code closed the box without a word";
    EXPECT_STREQ(rEntry->GetString(), "");
    EXPECT_NE(rEntry->GetPrompt() ? rEntry->GetPrompt() : "", tPrompt);
    // The sample's costume code, typed on the keyboard and sent with Enter.
    for (SDL_Scancode tKey : { SDL_SCANCODE_L, SDL_SCANCODE_A, SDL_SCANCODE_N, SDL_SCANCODE_T, SDL_SCANCODE_E,
                               SDL_SCANCODE_R, SDL_SCANCODE_N, SDL_SCANCODE_S }) {
        Tap(tKey);
    }
    EXPECT_STRCASEEQ(rEntry->GetString(), "lanterns");
    Tap(SDL_SCANCODE_RETURN);
    Tick(5);
    EXPECT_FALSE(rMenu->IsPasswordActive());
    const SysVar* rUnlocked = DataLibrary::Fetch()->GetSysVar("Root/Variables/Costumes/Zev/iFestivalSash");
    ASSERT_NE(rUnlocked, nullptr);
    EXPECT_EQ(rUnlocked->mNumeric, 1.0f);
    ExpectNoTrouble(tPlay);
}

// The password box's keyboard shows which key the mouse is on: that key reads pressed
// while the mouse rests on it, and goes back to plain once the mouse leaves; the keys
// beside it never change.
TEST_F(SampleCampfireFeedback, ThePasswordKeyboardMarksTheKeyUnderTheMouse)
{
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_RIGHT);
    ASSERT_EQ(rMenu->GetHubCursor(), 8);
    Tap(SDL_SCANCODE_Z);
    Tick(20);
    ASSERT_TRUE(rMenu->IsPasswordActive());
    StringEntry* rEntry = rMenu->GetStringEntry();
    ASSERT_NE(rEntry, nullptr);
    ControlManager* rControls = ControlManager::Fetch();
    ASSERT_NE(rControls, nullptr);
    const auto Slot = [&](const char* pLabel) {
        for (int i = 0; i < StringEntry::cxKeys; i++) {
            if (rEntry->GetKeyLabel(i) && !strcasecmp(rEntry->GetKeyLabel(i), pLabel)) return i;
        }
        return -1;
    };
    // The summed colour change over a key's face between two screens.
    const auto Change = [&](const CanvasReadback& pOne, const CanvasReadback& pTwo, int pKey) {
        const TwoDimensionReal& rKey = rEntry->GetKeyRect(pKey);
        long tSum = 0;
        for (float y = rKey.mTop + 1.0f; y < rKey.mBot - 1.0f; y += 1.0f) {
            for (float x = rKey.mLft + 1.0f; x < rKey.mRgt - 1.0f; x += 1.0f) {
                const Colour a = Pixel(pOne, x, y);
                const Colour b = Pixel(pTwo, x, y);
                for (int c = 0; c < 3; c++) tSum += std::abs(a[c] - b[c]);
            }
        }
        return tSum;
    };
    struct Case
    {
        const char* mKey;
        const char* mNeighbour;
    };
    const Case cxCases[] = { { "q", "w" }, { "g", "h" }, { "m", "n" } };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mKey);
        const int tKey = Slot(rCase.mKey);
        const int tNeighbour = Slot(rCase.mNeighbour);
        ASSERT_GE(tKey, 0);
        ASSERT_GE(tNeighbour, 0);
        rControls->SetMouseCoordsByCanvas(5, 760, -700);
        Tick(20);
        const CanvasReadback tPlain = DrawField();
        const TwoDimensionReal& rRect = rEntry->GetKeyRect(tKey);
        rControls->SetMouseCoordsByCanvas(static_cast<int>(rRect.mLft + 5.0f), static_cast<int>(rRect.mTop + 5.0f), -700);
        Tick(20);
        ASSERT_EQ(rEntry->GetHoveredKey(), tKey);
        const CanvasReadback tMarked = DrawField();
        const TwoDimensionReal& rFace = rEntry->GetKeyRect(tKey);
        const long tArea = static_cast<long>((rFace.mRgt - rFace.mLft - 2.0f) * (rFace.mBot - rFace.mTop - 2.0f));
        EXPECT_GT(Change(tPlain, tMarked, tKey), tArea * 15) << "the key under the mouse looks like the rest";
        EXPECT_EQ(Change(tPlain, tMarked, tNeighbour), 0) << "the key beside it changed too";
        rControls->SetMouseCoordsByCanvas(5, 760, -700);
        Tick(20);
        EXPECT_EQ(Change(tPlain, DrawField(), tKey), 0) << "the mark stays once the mouse has left";
    }
    EXPECT_STREQ(rEntry->GetString(), "") << "resting the mouse typed something";
    ExpectNoTrouble(tPlay);
}

// A save closes the menu; a note over the leader says the game was saved.
TEST_F(SampleCampfireFeedback, SavingLeavesANoteOverTheLeader)
{
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    const int tNotices = Level()->GetNoticesTotal();
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_Z);
    Tick(5);
    ASSERT_TRUE(rMenu->IsFileSelectionActive());
    Tap(SDL_SCANCODE_Z);
    ASSERT_TRUE(rMenu->IsNoteEntryOpen());
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(rMenu->IsVisible());
    EXPECT_EQ(Level()->GetNoticesTotal(), tNotices + 1);
    Tick(30);
    EXPECT_EQ(Level()->GetNoticesTotal(), tNotices + 1) << "the note is gone before it could be read";
    // The note reads whole in front of the party standing under it: where its letters
    // fall on the field, the field shows them.
    const CanvasReadback tShown = DrawField();
    const TwoDimensionReal& rCamera = Level()->GetCameraDimensions();
    const float tScale = Level()->GetCameraScale();
    const CanvasReadback tAlone([&] {
        glScalef(tScale, tScale, 1.0f);
        glTranslatef(-rCamera.mLft, -rCamera.mTop, 0.0f);
        Level()->RenderNotices();
    });
    const std::vector<ktest::CanvasPoint> tInk = ktest::BrightPoints(tAlone, { 0.0f, 0.0f, 1366.0f, 768.0f }, 200);
    ASSERT_GT(tInk.size(), 50u) << "the note draws nothing";
    EXPECT_GT(ktest::ShareStillBright(tShown, tInk, 180), 0.95f) << "something stands over the note";
    ExpectNoTrouble(tPlay);
}

// The character picker's cards are solid: the corner of an unselected card that its
// portrait leaves free is one even colour, not the field's grass and path behind it.
TEST_F(SampleCampfireFeedback, ThePickersCardsStandSolidOverTheField)
{
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    // The field alone, the menu left; then the fire again and "Transform".
    Tap(SDL_SCANCODE_X);
    Tick(20);
    ASSERT_FALSE(rMenu->IsVisible());
    const CanvasReadback tField = DrawField();
    Tap(SDL_SCANCODE_Z);
    Tick(20);
    ASSERT_TRUE(rMenu->IsVisible());
    Tap(SDL_SCANCODE_LEFT);
    ASSERT_EQ(rMenu->GetHubCursor(), 5);
    Tap(SDL_SCANCODE_Z);
    Tick(20);
    ASSERT_TRUE(rMenu->IsFormsActive());
    ASSERT_EQ(rMenu->GetFormsChosenMember(), -1);
    const BirchBitmap* rFrame =
        static_cast<BirchBitmap*>(DataLibrary::Fetch()->GetEntry("Root/Images/AdventureUI/CampfireMenu/ICO|Frame"));
    ASSERT_NE(rFrame, nullptr);
    // Radavidovi's card, right of the centre at its resting size, three times the frame;
    // its lower right quarter, inside the ring, where the portrait does not reach.
    const float tHalf = rFrame->GetTrueWidth() * 3.0f / 2.0f;
    const CanvasReadback tDrawn = DrawField();
    const Colour tFirst = Pixel(tDrawn, 819.6f + tHalf * 0.5f, 307.2f + tHalf * 0.5f);
    int tOdd = 0, tThrough = 0;
    for (float y = 0.5f; y < 0.9f; y += 0.1f) {
        for (float x = 0.5f; x < 0.9f; x += 0.1f) {
            const Colour tAt = Pixel(tDrawn, 819.6f + tHalf * x, 307.2f + tHalf * y);
            if (tAt != tFirst) tOdd++;
            if (tAt == Pixel(tField, 819.6f + tHalf * x, 307.2f + tHalf * y)) tThrough++;
        }
    }
    EXPECT_EQ(tThrough, 0) << "the field shows through the card";
    EXPECT_EQ(tOdd, 0) << "the card is not one solid colour";
    EXPECT_LT(Luminance(tFirst), 60);
    ExpectNoTrouble(tPlay);
}

// A look on the costume screen shows a picture on its card, and choosing it marks it
// as the one worn, in the drawn grid as in the menu's record; it stays marked when the
// costumes are opened again.
TEST_F(SampleCampfireFeedback, AChosenCostumeShowsOnItsCardAndIsMarkedWorn)
{
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_LEFT);
    ASSERT_EQ(rMenu->GetHubCursor(), 3);
    Tap(SDL_SCANCODE_Z);
    Tick(12);
    ASSERT_TRUE(rMenu->IsCostumeMenuActive());
    Tap(SDL_SCANCODE_Z);
    Tick(12);
    ASSERT_EQ(rMenu->GetCostumeOpenHeading(), 0);
    BirchLinkedList* rEntries = rMenu->GetCostumeEntries(0);
    ASSERT_NE(rEntries, nullptr);
    ASSERT_GE(rEntries->GetListSize(), 1);
    const auto* rCoat = static_cast<const AdventureMenu::CostumeEntryPack*>(rEntries->GetElementBySlot(0));
    EXPECT_NE(rCoat->rImage, nullptr) << "the card is empty";
    EXPECT_FALSE(rCoat->mIsWorn);

    BirchFont* rMain = rMenu->GetResources().rFontCampfireMain;
    ASSERT_NE(rMain, nullptr);
    const CanvasReadback tBefore = DrawField();
    Tap(SDL_SCANCODE_Z);
    Tick(12);
    EXPECT_TRUE(rMenu->IsCostumeMenuActive());
    const SysVar* rWorn = DataLibrary::Fetch()->GetSysVar("Root/Variables/Costumes/Zev/sCostume");
    ASSERT_NE(rWorn, nullptr);
    EXPECT_STREQ(rWorn->mAlpha, "Travelling Coat");
    EXPECT_TRUE(rCoat->mIsWorn);
    // Something new is drawn just under the selected card: the mark.
    const CanvasReadback tAfter = DrawField();
    const BirchBitmap* rFrame =
        static_cast<BirchBitmap*>(DataLibrary::Fetch()->GetEntry("Root/Images/AdventureUI/CampfireMenu/ICO|Frame"));
    ASSERT_NE(rFrame, nullptr);
    const float tW = static_cast<float>(rFrame->GetTrueWidth());
    const float tTop = 307.2f + tW * 4.5f / 2.0f;
    int tChanged = 0;
    for (int y = static_cast<int>(tTop); y < static_cast<int>(tTop + 1.5f * rMain->GetTextHeight()); y++) {
        for (int x = 623; x < 743; x++) {
            if (Pixel(tBefore, static_cast<float>(x), static_cast<float>(y)) !=
                Pixel(tAfter, static_cast<float>(x), static_cast<float>(y)))
                tChanged++;
        }
    }
    EXPECT_GT(tChanged, 40) << "nothing on the card says the look is worn";

    // Out of the costumes and in again: the coat is still the one worn.
    Tap(SDL_SCANCODE_X);
    Tick(12);
    Tap(SDL_SCANCODE_X);
    Tick(12);
    ASSERT_FALSE(rMenu->IsCostumeMenuActive());
    ASSERT_EQ(rMenu->GetHubCursor(), 3);
    Tap(SDL_SCANCODE_Z);
    Tick(12);
    ASSERT_TRUE(rMenu->IsCostumeMenuActive());
    Tap(SDL_SCANCODE_Z);
    Tick(12);
    ASSERT_EQ(rMenu->GetCostumeOpenHeading(), 0);
    rEntries = rMenu->GetCostumeEntries(0);
    ASSERT_NE(rEntries, nullptr);
    ASSERT_GE(rEntries->GetListSize(), 1);
    EXPECT_STREQ(rEntries->GetNameOfElementBySlot(0), "Travelling Coat");
    EXPECT_TRUE(static_cast<const AdventureMenu::CostumeEntryPack*>(rEntries->GetElementBySlot(0))->mIsWorn)
        << "the coat is no longer marked worn";
    ExpectNoTrouble(tPlay);
}

// The character's card on the costume screen keeps its own words (Zev's name and his
// calling); the look he wears is named under the card, both when the player comes back
// from the looks and when the costumes are opened again later.
TEST_F(SampleCampfireFeedback, TheCharactersCardNamesTheLookWornUnderIt)
{
    enum class Way { BackFromTheLooks, OpenedAgain };
    const Way cxWays[] = { Way::BackFromTheLooks, Way::OpenedAgain };
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    BirchFont* rMain = rMenu->GetResources().rFontCampfireMain;
    ASSERT_NE(rMain, nullptr);
    const BirchBitmap* rFrame =
        static_cast<BirchBitmap*>(DataLibrary::Fetch()->GetEntry("Root/Images/AdventureUI/CampfireMenu/ICO|Frame"));
    ASSERT_NE(rFrame, nullptr);
    // Where the words go: under the selected card, four and a half times the ring.
    const float tBelowCard = 307.2f + rFrame->GetTrueWidth() * 4.5f / 2.0f + 4.0f;
    auto tGlyphsOf = [&](const char* pText) {
        const CanvasReadback tAlone([&] { rMain->DrawText(683.0f, tBelowCard, 8, 1.495f, pText); });
        return ktest::BrightPoints(tAlone, { 0.0f, 0.0f, 1366.0f, 768.0f }, 200);
    };
    const std::vector<ktest::CanvasPoint> tWearing = tGlyphsOf("Wearing: Travelling Coat");
    ASSERT_GT(tWearing.size(), 100u);

    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_LEFT);
    ASSERT_EQ(rMenu->GetHubCursor(), 3);
    Tap(SDL_SCANCODE_Z);
    Tick(12);
    ASSERT_TRUE(rMenu->IsCostumeMenuActive());
    // Nothing is worn yet: nothing is named under the card.
    EXPECT_LT(ktest::ShareStillBright(DrawField(), tWearing, 200), 0.5f);
    Tap(SDL_SCANCODE_Z);
    Tick(12);
    ASSERT_TRUE(rMenu->IsCostumeEntryGridActive());
    Tap(SDL_SCANCODE_Z);
    Tick(2);
    for (Way tWay : cxWays) {
        SCOPED_TRACE(tWay == Way::BackFromTheLooks ? "back from the looks" : "opened again");
        Tap(SDL_SCANCODE_X);
        Tick(12);
        if (tWay == Way::OpenedAgain) {
            ASSERT_FALSE(rMenu->IsCostumeMenuActive());
            Tap(SDL_SCANCODE_Z);
            Tick(12);
        }
        ASSERT_TRUE(rMenu->IsCostumeMenuActive());
        ASSERT_FALSE(rMenu->IsCostumeEntryGridActive());
        const auto* rHeading = static_cast<const AdventureMenu::CostumeHeadingPack*>(
            rMenu->GetCostumeHeadings()->GetElementBySlot(0));
        ASSERT_NE(rHeading, nullptr);
        EXPECT_EQ(rHeading->mTextBelow, "Fencer");
        EXPECT_GT(ktest::ShareStillBright(DrawField(), tWearing, 200), 0.9f)
            << "the card does not say which look is worn";
    }
    ExpectNoTrouble(tPlay);
}

// On the relive, warp and forms pickers and the forms' character row, every name stands
// clear of the other cards and of the title plate: the selected card in the middle has
// grown to four and a half times the ring, the others rest at three times.
TEST_F(SampleCampfireFeedback, PickerNamesStandClearOfTheCardsAndTheTitle)
{
    struct Card
    {
        float mX, mY;
        const char* mName;
    };
    struct Case
    {
        const char* mWhat;
        int mHubEntry;
        bool mChooseFirst;  // the forms: Zev chosen first, then his forms
        float mGrowth;      // how much the selected name grows with its card
        Card mCards[2];     // the selected one first
    };
    const Case cxCases[] = {
        { "relive", 7, false, 1.5f, { { 683.0f, 307.2f, "The Sage's Advice" }, { 683.0f, 170.6f, "Opening" } } },
        { "warp", 6, false, 1.5f, { { 683.0f, 307.2f, "Meadow" }, { 683.0f, 170.6f, "Cave" } } },
        { "characters", 5, false, 0.495f, { { 683.0f, 307.2f, "Zev" }, { 819.6f, 307.2f, "Radavidovi" } } },
        { "forms", 5, true, 0.495f, { { 683.0f, 307.2f, "Human" }, { 683.0f, 170.6f, "Golem" } } },
    };
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    BirchFont* rMain = rMenu->GetResources().rFontCampfireMain;
    ASSERT_NE(rMain, nullptr);
    const BirchBitmap* rFrame =
        static_cast<BirchBitmap*>(DataLibrary::Fetch()->GetEntry("Root/Images/AdventureUI/CampfireMenu/ICO|Frame"));
    ASSERT_NE(rFrame, nullptr);
    const float w = static_cast<float>(rFrame->GetTrueWidth());
    const ktest::CanvasRect tTitle{ 427.0f, 45.0f, 939.0f, 87.0f };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mWhat);
        // To the entry from the middle: left, right, up-right.
        ASSERT_EQ(rMenu->GetHubCursor(), 0);
        if (rCase.mHubEntry == 5) Tap(SDL_SCANCODE_LEFT);
        if (rCase.mHubEntry == 6 || rCase.mHubEntry == 7) Tap(SDL_SCANCODE_RIGHT);
        if (rCase.mHubEntry == 7) Tap(SDL_SCANCODE_UP);
        ASSERT_EQ(rMenu->GetHubCursor(), rCase.mHubEntry);
        Tap(SDL_SCANCODE_Z);
        if (rCase.mChooseFirst) {
            Tick(5);
            Tap(SDL_SCANCODE_Z);
        }
        Tick(20);
        const CanvasReadback tShown = DrawField();
        for (int c = 0; c < 2; c++) {
            const Card& rCard = rCase.mCards[c];
            const float tScale = c == 0 ? 4.5f : 3.0f;
            const float tTextScale = c == 0 ? 1.0f + rCase.mGrowth : 1.0f;
            const float tTop = rCard.mY - w * tScale / 2.0f - 15.0f;
            const CanvasReadback tAlone([&] { rMain->DrawText(rCard.mX, tTop, 8, tTextScale, rCard.mName); });
            // The hearts of the strokes: a name not selected is drawn at three quarters.
            const std::vector<ktest::CanvasPoint> tInk =
                ktest::BrightPoints(tAlone, { 0.0f, 0.0f, 1366.0f, 768.0f }, 200);
            ASSERT_FALSE(tInk.empty()) << rCard.mName;
            EXPECT_GT(ktest::ShareStillBright(tShown, tInk, 128), 0.9f) << rCard.mName << " is not shown there";
            const ktest::CanvasRect tBox = ktest::BoundsOf(tInk);
            EXPECT_FALSE(tBox.Overlaps(tTitle)) << rCard.mName << " runs into the title plate";
            const Card& rOther = rCase.mCards[1 - c];
            const float tOtherHalf = w * (c == 0 ? 3.0f : 4.5f) / 2.0f;
            const ktest::CanvasRect tOtherCard{ rOther.mX - tOtherHalf, rOther.mY - tOtherHalf, rOther.mX + tOtherHalf,
                                                rOther.mY + tOtherHalf };
            EXPECT_FALSE(tBox.Overlaps(tOtherCard)) << rCard.mName << " lies over " << rOther.mName << "'s card";
        }
        // Back to the campfire's entries.
        for (int i = 0; i < 3 && (rMenu->IsFormsActive() || rMenu->IsReliveActive() || rMenu->IsWarpActive()); i++) {
            Tap(SDL_SCANCODE_X);
            Tick(12);
        }
        ASSERT_TRUE(rMenu->IsVisible());
        while (rMenu->GetHubCursor() != 0) {
            const int tWas = rMenu->GetHubCursor();
            if (rCase.mHubEntry == 7) Tap(SDL_SCANCODE_DOWN);
            Tap(rCase.mHubEntry == 5 ? SDL_SCANCODE_RIGHT : SDL_SCANCODE_LEFT);
            ASSERT_NE(rMenu->GetHubCursor(), tWas);
        }
        Tick(12);
    }
    ExpectNoTrouble(tPlay);
}

// The forms' comparison for Zev's golem form stands on a panel of its own, its rows'
// names read at a size, and each row's
// three marks (the base form's, the arrow, the golem's) stand apart: the golem's rising
// health shows green in its own place, with the base form's mark and the arrow clear of it.
TEST_F(SampleCampfireFeedback, TheFormComparisonShowsEachRowsMarksApartOnAPanel)
{
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    Tap(SDL_SCANCODE_LEFT);
    Tap(SDL_SCANCODE_Z);
    Tick(5);
    Tap(SDL_SCANCODE_Z);
    Tick(5);
    ASSERT_EQ(rMenu->GetFormsChosenMember(), 0);
    Tap(SDL_SCANCODE_UP);
    Tick(20);
    const CanvasReadback tShown = DrawField();
    const auto Green = [](const Colour& c) { return c[1] > c[0] + 60 && c[1] > c[2] + 40; };
    const auto CountIn = [&](float pLeft, float pRight, float pTop, auto pTest) {
        int tCount = 0;
        for (float y = pTop; y < pTop + 18.0f; y += 1.0f) {
            for (float x = pLeft; x < pRight; x += 1.0f) tCount += pTest(Pixel(tShown, x, y)) ? 1 : 0;
        }
        return tCount;
    };
    // Health, the first stats row at y 138: the base mark from x 1208, the arrow from
    // 1220, the golem's from 1234.
    EXPECT_GT(CountIn(1235.0f, 1246.0f, 138.0f, Green), 8) << "the golem's rising health is not shown";
    EXPECT_EQ(CountIn(1208.0f, 1233.0f, 138.0f, Green), 0) << "the marks run into one another";
    // The row's name on its icon at x 1188 stands tall enough to keep its rows at the
    // default window's three quarters.
    const ktest::CanvasRect tLetters =
        ktest::BoundsOf(ktest::BrightPoints(tShown, { 1189.0f, 139.0f, 1205.0f, 155.0f }, 230));
    ASSERT_FALSE(tLetters.IsEmpty());
    EXPECT_GE(tLetters.mBottom - tLetters.mTop, 13.0f) << "the row's name is too small to read";
    // Between the rows and beside the marks lies the panel, not the field or the void.
    std::map<Colour, int> tGround;
    for (float y = 90.0f; y < 600.0f; y += 7.0f) tGround[Pixel(tShown, 1306.0f, y)]++;
    ASSERT_FALSE(tGround.empty());
    const auto tMost = std::max_element(tGround.begin(), tGround.end(),
                                        [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_GT(tMost->second * 10, 9 * 73) << "no one panel behind the comparison";
    EXPECT_GT(tMost->first[2], 20) << "the comparison stands on the bare void";
    ExpectNoTrouble(tPlay);
}

} // namespace
