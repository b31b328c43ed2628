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
#include "adventure/field/FieldFrameDisplay.h"
#include "adventure/menu/campfire/SampleCampfireFixture.h"
#include "adventure/menu/campfire/TFComparisonPack.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/SysVar.h"
#include "world/entities/EntityManager.h"
#include "core/data/DataLibrary.h"
#include "core/saves/SaveManager.h"
#include "menus/dialogue/DialogueLetterPack.h"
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
#include <set>
#include <SDL_opengl.h>
#include <algorithm>
#include <utility>
#include <cmath>
#include <cstring>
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

class SampleCampfireFeedback : public ktest::SampleCampfireTest
{
protected:
    // Ticks until the box's text has all appeared; false when no box is up.
    bool ReadToTheEnd()
    {
        WorldDialogue* rBox = WorldDialogue::Fetch();
        for (int i = 0; i < 400 && rBox->IsVisible() && rBox->HasTextFlowing(); i++) Tick();
        return rBox->IsVisible() && !rBox->HasTextFlowing();
    }
    // The letters of the line the box shows.
    static std::string BoxText()
    {
        std::string tSaid;
        BirchLinkedList* rLines = WorldDialogue::Fetch()->ResolveActiveDialogueList();
        for (int l = 0; rLines && l < rLines->GetListSize(); l++) {
            BirchLinkedList* rLine = static_cast<BirchLinkedList*>(rLines->GetElementBySlot(l));
            for (int i = 0; i < rLine->GetListSize(); i++)
                tSaid += static_cast<DialogueLetterPack*>(rLine->GetElementBySlot(i))->mLetter;
        }
        return tSaid;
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
    // From the campfire's hub: "Enter Password", its keyboard up; null when it did not
    // open.
    StringEntry* OpenThePasswordBox(AdventureMenu* pMenu)
    {
        Tap(SDL_SCANCODE_DOWN);
        Tap(SDL_SCANCODE_RIGHT);
        if (pMenu->GetHubCursor() != 8) return nullptr;
        Tap(SDL_SCANCODE_Z);
        Tick(20);
        return pMenu->IsPasswordActive() ? pMenu->GetStringEntry() : nullptr;
    }
    // How a note's letters stand out in a canvas box: the contrast ratio (as for web
    // text, 1 to 21) between the brightest pixel, the heart of a stroke, and the mean
    // luminance of the box's pixels that the note's letters leave, its ground.
    static float NoteContrast(const CanvasReadback& pShown, const CanvasReadback& pNoteAlone, const ktest::CanvasRect& pBox)
    {
        float tInk = 0.0f;
        float tGround = 0.0f;
        int tGrounds = 0;
        for (int y = static_cast<int>(pBox.mTop); y < static_cast<int>(pBox.mBottom); y++) {
            for (int x = static_cast<int>(pBox.mLeft); x < static_cast<int>(pBox.mRight); x++) {
                const float tLight = RelativeLuminance(Pixel(pShown, static_cast<float>(x), static_cast<float>(y)));
                tInk = std::max(tInk, tLight);
                const Colour tLetter = Pixel(pNoteAlone, static_cast<float>(x), static_cast<float>(y));
                if (std::max({ tLetter[0], tLetter[1], tLetter[2] }) < 40) {
                    tGround += tLight;
                    tGrounds++;
                }
            }
        }
        if (!tGrounds) return 0.0f;
        tGround /= static_cast<float>(tGrounds);
        return (std::max(tInk, tGround) + 0.05f) / (std::min(tInk, tGround) + 0.05f);
    }
    // The window pixels inside a canvas box where the party's figures are drawn: those
    // that change when the field is drawn without them.
    int PartyPixelsIn(const ktest::CanvasRect& pBox)
    {
        const CanvasReadback tWith = DrawField();
        std::vector<TilemapActor*> tParty;
        for (const char* rName : { "Zev", "Radavidovi" }) {
            RootObject* rEntity = EntityManager::Fetch()->GetEntity(rName);
            if (rEntity && rEntity->IsOfType(TilemapActor::cxTypeCode)) tParty.push_back(static_cast<TilemapActor*>(rEntity));
        }
        EXPECT_EQ(tParty.size(), 2u);
        for (TilemapActor* rMember : tParty) rMember->SetDisable(true);
        const CanvasReadback tWithout = DrawField();
        for (TilemapActor* rMember : tParty) rMember->SetDisable(false);
        const float tSX = static_cast<float>(tWith.GetWidth()) / 1366.0f;
        const float tSY = static_cast<float>(tWith.GetHeight()) / 768.0f;
        int tCount = 0;
        for (int y = static_cast<int>(pBox.mTop * tSY); y < static_cast<int>(pBox.mBottom * tSY); y++) {
            for (int x = static_cast<int>(pBox.mLeft * tSX); x < static_cast<int>(pBox.mRight * tSX); x++) {
                const Colour a = tWith.WindowPixel(x, y);
                const Colour b = tWithout.WindowPixel(x, y);
                if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 6) tCount++;
            }
        }
        return tCount;
    }
    // The field's notices drawn alone, where the camera puts them on the canvas.
    CanvasReadback NoticesAlone()
    {
        const TwoDimensionReal& rCamera = Level()->GetCameraDimensions();
        const float tScale = Level()->GetCameraScale();
        return CanvasReadback([&] {
            glScalef(tScale, tScale, 1.0f);
            glTranslatef(-rCamera.mLft, -rCamera.mTop, 0.0f);
            Level()->RenderNotices();
        });
    }
    // The slot of the keyboard's key with that label, -1 for none.
    static int KeySlot(StringEntry* pEntry, const char* pLabel)
    {
        for (int i = 0; i < StringEntry::cxKeys; i++) {
            if (pEntry->GetKeyLabel(i) && !strcasecmp(pEntry->GetKeyLabel(i), pLabel)) return i;
        }
        return -1;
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
// and protection than Zev's own shape, a lower initiative and evasion in the fight, and
// takes less slashing and more flaming damage; his own shape brings every figure back.
// The pause menu's card and the fight show the portraits of the form taken.
TEST_F(SampleCampfireFeedback, ChoosingAFormSaysWhatChanged)
{
    struct Figures
    {
        int mHealthMax, mAttack, mProtection;
        int mInitiative, mEvade;   // as the fight's inspection screen shows them
        float mSlashing, mFlaming; // the share of such damage taken
    };
    struct Case
    {
        int mMember;        // presses of Right on the character screen
        bool mUp;           // the form above the centre
        const char* mWord;  // what the line names
        const char* mForm;  // the member's form afterwards
        int mGrows;         // 1: every figure above the start; 0: every figure as at the start
        const char* mFace;  // the portraits the pause menu's card and the fight show
    };
    const Case cxCases[] = { { 0, true, "Golem", "Golem", 1, "ZevGolem" },
                             { 0, false, "own shape", "Human", 0, "Zev" },
                             { 1, false, "Radavidovi", "Human", 0, "Radavidovi" } };
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    AdventureCombatUI* rCombat = AdventureCombatUI::Fetch();
    ASSERT_NE(rCombat, nullptr);
    auto tFiguresOf = [&](int pSlot) {
        AdventureCombatEntity* rMember = rCombat->GetPartyMember(pSlot);
        if (!rMember) return Figures{ -1, -1, -1, -1, -1, -1.0f, -1.0f };
        const int tSpeed = rMember->GetBaseSpeed();
        return Figures{ rMember->GetHealthMax(), rMember->GetDamageAverage(), rMember->GetProtection(), tSpeed,
                        tSpeed * 5 + rMember->GetDodgeBonus(), rMember->GetResistanceTo(0), rMember->GetResistanceTo(3) };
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
        for (const char* rKind : { "Combat", "Turn" }) {
            const std::string tFace = std::string("Root/Images/Portraits/") + rKind + "/" + rCase.mFace;
            const void* rExpected = DataLibrary::Fetch()->GetEntry(tFace.c_str());
            ASSERT_NE(rExpected, nullptr) << tFace;
            const void* rShown = !strcmp(rKind, "Combat") ? rMember->GetFieldPortrait() : rMember->GetTurnPortrait();
            EXPECT_EQ(rShown, rExpected) << "not " << tFace;
        }
        const Figures tNow = tFiguresOf(rCase.mMember);
        const Figures& rStart = cxStart[rCase.mMember];
        if (rCase.mGrows) {
            EXPECT_GT(tNow.mHealthMax, rStart.mHealthMax);
            EXPECT_GT(tNow.mAttack, rStart.mAttack);
            EXPECT_GT(tNow.mProtection, rStart.mProtection);
            EXPECT_LT(tNow.mInitiative, rStart.mInitiative);
            EXPECT_LT(tNow.mEvade, rStart.mEvade);
            EXPECT_FLOAT_EQ(tNow.mSlashing, 0.7f);
            EXPECT_FLOAT_EQ(tNow.mFlaming, 1.1f);
        } else {
            EXPECT_EQ(tNow.mHealthMax, rStart.mHealthMax);
            EXPECT_EQ(tNow.mAttack, rStart.mAttack);
            EXPECT_EQ(tNow.mProtection, rStart.mProtection);
            EXPECT_EQ(tNow.mInitiative, rStart.mInitiative);
            EXPECT_EQ(tNow.mEvade, rStart.mEvade);
            EXPECT_FLOAT_EQ(tNow.mSlashing, rStart.mSlashing);
            EXPECT_FLOAT_EQ(tNow.mFlaming, rStart.mFlaming);
        }
    }
    ExpectNoTrouble(tPlay);
}

// Zev's forms weighed against the form he wears: that form's card says it is worn and
// its panel shows the stats with no marks at all, the other its changes from it, so the
// way back from the Golem reads as the reverse of the way there.
TEST_F(SampleCampfireFeedback, TheFormWornNowShowsNoChangeAndTheFigureWalksInIt)
{
    using Icons = std::array<const BirchBitmap*, TFComparisonPack::cxEntries>;
    struct Case
    {
        const char* mWorn;    // what Zev wears when the forms are shown
        const char* mFigure;  // the frames his field figure walks with then
        bool mTakeGolem;      // the Golem is chosen afterwards
    };
    const Case cxCases[] = { { "Human", "Zev", true }, { "Golem", "ZevGolem", false } };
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
            const bool tWorn = rForms[f].first.rfind(rCase.mWorn, 0) == 0;
            if (tWorn) {
                EXPECT_EQ(rForms[f].first, std::string(rCase.mWorn) + " (worn)") << "the worn form's card";
                EXPECT_EQ(tMarks, 0) << rForms[f].first << " is worn and still shows a change";
            } else {
                EXPECT_EQ(rForms[f].first.find("worn"), std::string::npos) << rForms[f].first;
                EXPECT_GT(tMarks, 0) << rForms[f].first << " shows no change from " << rCase.mWorn;
                tSeenAgainst[rCase.mWorn] = tIcons;
            }
        }
        // On the panel, each form in turn under the cursor (the first in the middle, the
        // second above it): the worn form's rows show nothing beside the stats' names,
        // no "- > -" of a change from itself; the other's show its marks.
        for (size_t f = 0; f < rForms.size(); f++) {
            if (f == 1) Tap(SDL_SCANCODE_UP);
            Tick(20);
            ASSERT_EQ(rMenu->GetFormsFormCursor(), static_cast<int>(f));
            const CanvasReadback tShown = DrawField();
            // The six stats' rows from y 138, their marks from x 1216 to the form's at 1242.
            std::map<Colour, int> tSeen;
            for (float y = 138.0f; y < 138.0f + 21.0f * 6.0f; y += 1.0f) {
                for (float x = 1215.0f; x < 1260.0f; x += 1.0f) tSeen[Pixel(tShown, x, y)]++;
            }
            const Colour tGround = std::max_element(tSeen.begin(), tSeen.end(), [](const auto& a, const auto& b) {
                                       return a.second < b.second;
                                   })->first;
            int tMarked = 0;
            for (const auto& rSeen : tSeen) {
                const Colour& c = rSeen.first;
                if (std::abs(c[0] - tGround[0]) + std::abs(c[1] - tGround[1]) + std::abs(c[2] - tGround[2]) > 40)
                    tMarked += rSeen.second;
            }
            if (rForms[f].first.rfind(rCase.mWorn, 0) == 0) {
                EXPECT_EQ(tMarked, 0) << "the worn form's rows show marks";
            } else {
                EXPECT_GT(tMarked, 40) << "the other form's rows show no marks";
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

// Zev in the Golem's shape walks with frames of his own: in every facing and step his
// figure differs plainly from the wild Moss Golem's that roam the same meadow, so the
// player tells him from the foe standing next to him.
TEST_F(SampleCampfireFeedback, ZevsGolemFigureIsToldApartFromTheWildGolems)
{
    ASSERT_NE(SitAtTheCampfire(), nullptr);
    ktest::StderrCapture tPlay;
    const std::string tGolem =
        std::string(DataLibrary::GetGamePath("Root/Paths/System/Startup/sAdventurePath")) + "/Campfire/Forms/Zev_Golem.lua";
    LuaManager::Fetch()->ExecuteLuaFile(tGolem.c_str(), 1, "S", "Loaded");
    RootObject* rZev = EntityManager::Fetch()->GetEntity("Zev");
    ASSERT_TRUE(rZev && rZev->IsOfType(TilemapActor::cxTypeCode));
    const char* const cxFacings[4] = { "North", "East", "South", "West" };
    for (int tFacing : { 0, 2, 4, 6 }) {
        for (int tStep = 0; tStep < 4; tStep++) {
            const std::string tWildPath =
                std::string("Root/Images/Sprites/MossGolem/") + cxFacings[tFacing / 2] + "|" + std::to_string(tStep);
            SCOPED_TRACE(tWildPath);
            BirchBitmap* rOwn = static_cast<TilemapActor*>(rZev)->GetMoveImage(tFacing, tStep);
            BirchBitmap* rWild = static_cast<BirchBitmap*>(DataLibrary::Fetch()->GetEntry(tWildPath.c_str()));
            ASSERT_TRUE(rOwn && rWild);
            const CanvasReadback tShot([&] {
                rOwn->DrawScaled(100.0f, 100.0f, 4.0f, 4.0f);
                rWild->DrawScaled(400.0f, 100.0f, 4.0f, 4.0f);
            });
            const std::vector<uint8_t> tOwnPixels = tShot.Region(100.0f, 100.0f, 228.0f, 228.0f);
            const std::vector<uint8_t> tWildPixels = tShot.Region(400.0f, 100.0f, 528.0f, 228.0f);
            ASSERT_EQ(tOwnPixels.size(), tWildPixels.size());
            size_t tDiffering = 0;
            for (size_t i = 0; i + 2 < tOwnPixels.size(); i += 3) {
                const int tGap = std::abs(tOwnPixels[i] - tWildPixels[i]) + std::abs(tOwnPixels[i + 1] - tWildPixels[i + 1]) +
                                 std::abs(tOwnPixels[i + 2] - tWildPixels[i + 2]);
                if (tGap > 90) tDiffering++;
            }
            // A dozen of the 32 x 32 art's pixels at least (each sixteen on the canvas here).
            EXPECT_GT(tDiffering, 16u * 12u) << "Zev's Golem figure looks like the wild golem's";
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
    ASSERT_TRUE(ChooseHubEntry(rMenu, SDL_SCANCODE_RIGHT, 8, 5));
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
    StringEntry* rEntry = OpenThePasswordBox(rMenu);
    ASSERT_NE(rEntry, nullptr) << "the password box did not open";
    ControlManager* rControls = ControlManager::Fetch();
    ASSERT_NE(rControls, nullptr);
    const auto Slot = [rEntry](const char* pLabel) { return KeySlot(rEntry, pLabel); };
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

// A lit key on the password box's keyboard still shows its letter: under the mouse, and
// halfway through the flash of a key just typed, the letter stands out from the key's
// fill as on a plain key.
TEST_F(SampleCampfireFeedback, ALitPasswordKeyKeepsItsLetterReadable)
{
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    StringEntry* rEntry = OpenThePasswordBox(rMenu);
    ASSERT_NE(rEntry, nullptr) << "the password box did not open";
    ControlManager* rControls = ControlManager::Fetch();
    ASSERT_NE(rControls, nullptr);
    const auto Slot = [rEntry](const char* pLabel) { return KeySlot(rEntry, pLabel); };
    // Inside the key's edge: the contrast ratio (1 to 21) between its commonest colour,
    // the fill, and the pixel that stands out most from it, lighter or darker: the letter.
    const auto LetterContrast = [&](const CanvasReadback& pShown, int pKey) {
        const TwoDimensionReal& rKey = rEntry->GetKeyRect(pKey);
        std::map<Colour, int> tCounts;
        for (float y = rKey.mTop + 4.0f; y < rKey.mBot - 4.0f; y += 1.0f) {
            for (float x = rKey.mLft + 4.0f; x < rKey.mRgt - 4.0f; x += 1.0f) tCounts[Pixel(pShown, x, y)]++;
        }
        if (tCounts.empty()) return 0.0f;
        const Colour tFill = std::max_element(tCounts.begin(), tCounts.end(), [](const auto& a, const auto& b) {
                                 return a.second < b.second;
                             })->first;
        const float tFillLight = RelativeLuminance(tFill);
        float tBest = 1.0f;
        for (const auto& rSeen : tCounts) {
            const float tLight = RelativeLuminance(rSeen.first);
            tBest = std::max(tBest, (std::max(tLight, tFillLight) + 0.05f) / (std::min(tLight, tFillLight) + 0.05f));
        }
        return tBest;
    };
    enum class Lit { UnderTheMouse, HalfwayThroughAFlash };
    struct Case
    {
        const char* mWhat;
        const char* mKey;
        SDL_Scancode mTyped;
        Lit mLit;
    };
    const Case cxCases[] = { { "under the mouse", "g", SDL_SCANCODE_UNKNOWN, Lit::UnderTheMouse },
                             { "under the mouse", "m", SDL_SCANCODE_UNKNOWN, Lit::UnderTheMouse },
                             { "typed", "k", SDL_SCANCODE_K, Lit::HalfwayThroughAFlash } };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(std::string(rCase.mWhat) + " " + rCase.mKey);
        const int tKey = Slot(rCase.mKey);
        ASSERT_GE(tKey, 0);
        rControls->SetMouseCoordsByCanvas(5, 760, -700);
        Tick(20);
        const CanvasReadback tPlain = DrawField();
        const float tPlainContrast = LetterContrast(tPlain, tKey);
        ASSERT_GT(tPlainContrast, 4.5f) << "the plain key's letter";
        if (rCase.mLit == Lit::UnderTheMouse) {
            const TwoDimensionReal& rRect = rEntry->GetKeyRect(tKey);
            rControls->SetMouseCoordsByCanvas(static_cast<int>(rRect.mLft + 5.0f), static_cast<int>(rRect.mTop + 5.0f), -700);
            Tick(20);
            ASSERT_EQ(rEntry->GetHoveredKey(), tKey);
        } else {
            // The flash fades over a quarter of a second: this is about half of it.
            Tap(rCase.mTyped);
            Tick(5);
        }
        const CanvasReadback tLit = DrawField();
        EXPECT_GT(LetterContrast(tLit, tKey), 4.5f) << "the lit key's fill hides its letter";
    }
    rControls->SetMouseCoordsByCanvas(5, 760, -700);
    ExpectNoTrouble(tPlay);
}

// A save closes the menu; a note over the leader says the game was saved, readable
// over the field behind it.
TEST_F(SampleCampfireFeedback, SavingLeavesANoteOverTheLeader)
{
    // The field lit as the game lights it, through the demo's lighting programs.
    const ktest::FieldFrameDisplayScope tDisplay(683, 384);
    ASSERT_TRUE(tDisplay.IsReady());
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    const int tNotices = Level()->GetNoticesTotal();
    ASSERT_NO_FATAL_FAILURE(OpenTheSaveNote(rMenu));
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(rMenu->IsVisible());
    EXPECT_EQ(Level()->GetNoticesTotal(), tNotices + 1);
    Tick(30);
    EXPECT_EQ(Level()->GetNoticesTotal(), tNotices + 1) << "the note is gone before it could be read";
    // The note reads whole in front of the party standing under it: where its letters
    // fall on the field, the field shows them.
    const CanvasReadback tShown = DrawField();
    const CanvasReadback tAlone = NoticesAlone();
    const std::vector<ktest::CanvasPoint> tInk = ktest::BrightPoints(tAlone, { 0.0f, 0.0f, 1366.0f, 768.0f }, 200);
    ASSERT_GT(tInk.size(), 50u) << "the note draws nothing";
    EXPECT_GT(ktest::ShareStillBright(tShown, tInk, 180), 0.95f) << "something stands over the note";
    // Whatever the field lit behind it, the letters stand out from the ground around them.
    EXPECT_GT(NoteContrast(tShown, tAlone, ktest::BoundsOf(tInk)), 4.5f) << "the note's letters wash out on the ground behind them";
    ExpectNoTrouble(tPlay);
}

// The note a save leaves stays on the field, whole, for two seconds after the menus have
// gone, so that a player who looks back at the field after the save reads it, and it
// stands clear of the party's figures.
TEST_F(SampleCampfireFeedback, TheSavedNoteStaysReadableAfterTheMenusHaveGone)
{
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    ASSERT_NO_FATAL_FAILURE(OpenTheSaveNote(rMenu));
    Tap(SDL_SCANCODE_RETURN);
    // The note has faded in by the time the menu's own fade is over.
    Tick(15);
    for (int tSeen = 0; tSeen <= 120; tSeen += 15) {
        SCOPED_TRACE(tSeen);
        EXPECT_FALSE(rMenu->IsVisible());
        const CanvasReadback tShown = DrawField();
        const CanvasReadback tAlone = NoticesAlone();
        const std::vector<ktest::CanvasPoint> tInk = ktest::BrightPoints(tAlone, { 0.0f, 0.0f, 1366.0f, 768.0f }, 200);
        ASSERT_GT(tInk.size(), 50u) << "the note is gone";
        EXPECT_GT(ktest::ShareStillBright(tShown, tInk, 180), 0.95f) << "something stands over the note";
        // The note covers no one: none of the party's figures is drawn where it stands.
        EXPECT_EQ(PartyPixelsIn(ktest::BoundsOf(tInk)), 0) << "the note stands over the party";
        Tick(15);
    }
    ExpectNoTrouble(tPlay);
}

// A save's note emptied and confirmed saves nothing: the note entry stays open and its
// prompt says why, where the prompt stands; Cancel then leaves it.
TEST_F(SampleCampfireFeedback, AnEmptyNoteSavesNothingAndSaysWhy)
{
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    const std::set<std::string> tSavesBefore = SaveFiles();
    ASSERT_NO_FATAL_FAILURE(OpenTheSaveNote(rMenu));
    for (int i = 0; i < 20; i++) Tap(SDL_SCANCODE_BACKSPACE);
    Tap(SDL_SCANCODE_RETURN);
    Tick(2);
    EXPECT_TRUE(rMenu->IsVisible());
    EXPECT_TRUE(rMenu->IsNoteEntryOpen()) << "the entry closed with nothing saved and nothing said";
    EXPECT_EQ(SaveFiles(), tSavesBefore);
    BirchFont* rFont = DataLibrary::Fetch()->GetFont("String Entry Header");
    ASSERT_NE(rFont, nullptr);
    const CanvasReadback tAlone([&] { rFont->DrawText(683.0f, 83.0f, 8, 1.0f, "A save needs a note: type one, or Cancel."); });
    const std::vector<ktest::CanvasPoint> tInk = ktest::BrightPoints(tAlone, { 0.0f, 0.0f, 1366.0f, 768.0f }, 128);
    ASSERT_FALSE(tInk.empty());
    EXPECT_GT(ktest::ShareStillBright(DrawField(), tInk, 100), 0.9f) << "the prompt does not say why nothing was saved";
    Tap(SDL_SCANCODE_ESCAPE);
    Tick(2);
    EXPECT_FALSE(rMenu->IsNoteEntryOpen());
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
    ASSERT_TRUE(ChooseHubEntry(rMenu, SDL_SCANCODE_LEFT, 5, 20));
    ASSERT_TRUE(rMenu->IsFormsActive());
    ASSERT_EQ(rMenu->GetFormsChosenMember(), -1);
    const BirchBitmap* rFrame =
        static_cast<BirchBitmap*>(DataLibrary::Fetch()->GetEntry("Root/Images/AdventureUI/CampfireMenu/ICO|Frame"));
    ASSERT_NE(rFrame, nullptr);
    // Radavidovi's card, right of the centre at its resting size, three times the frame;
    // its lower right quarter, inside the ring, where the portrait does not reach. The
    // card is drawn without the name that lies at its foot.
    const float tHalf = rFrame->GetTrueWidth() * 3.0f / 2.0f;
    const CanvasReadback tDrawn = [&] {
        ktest::ValueGuard<BirchFont*> tNoNames(
            const_cast<AdventureMenuResources&>(rMenu->GetResources()).rFontCampfireMain, nullptr);
        return DrawField();
    }();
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
    ASSERT_TRUE(ChooseHubEntry(rMenu, SDL_SCANCODE_LEFT, 3, 12));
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
    // The looks open on his own clothes, the ones he wears; the coat lies below them.
    Tap(SDL_SCANCODE_DOWN);
    Tick(12);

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
    // Something new is drawn at the selected card's foot, inside it or just under it: the mark.
    const CanvasReadback tAfter = DrawField();
    const BirchBitmap* rFrame =
        static_cast<BirchBitmap*>(DataLibrary::Fetch()->GetEntry("Root/Images/AdventureUI/CampfireMenu/ICO|Frame"));
    ASSERT_NE(rFrame, nullptr);
    const float tW = static_cast<float>(rFrame->GetTrueWidth());
    const float tTop = 307.2f + tW * 4.5f / 2.0f;
    int tChanged = 0;
    for (int y = static_cast<int>(tTop - 1.5f * rMain->GetTextHeight()); y < static_cast<int>(tTop + 1.5f * rMain->GetTextHeight());
         y++) {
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
// calling); the look he wears is named under the card: his own clothes on a new game,
// then the coat, both when the player comes back from the looks and when the costumes
// are opened again later.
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
    ASSERT_TRUE(ChooseHubEntry(rMenu, SDL_SCANCODE_LEFT, 3, 12));
    ASSERT_TRUE(rMenu->IsCostumeMenuActive());
    // A new game starts him in his own clothes, and the card says so.
    EXPECT_GT(ktest::ShareStillBright(DrawField(), tGlyphsOf("Wearing: Own Clothes"), 200), 0.9f)
        << "the card does not name his own clothes as worn";
    EXPECT_LT(ktest::ShareStillBright(DrawField(), tWearing, 200), 0.5f);
    Tap(SDL_SCANCODE_Z);
    Tick(12);
    ASSERT_TRUE(rMenu->IsCostumeEntryGridActive());
    Tap(SDL_SCANCODE_DOWN);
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

// On the campfire's card pickers (the chat's members, the costume cards and looks, the
// forms' characters and forms, relive, warp) each name lies inside its own card, within
// the card's edge: none runs onto a frame, its own or a neighbour's, nor out between the
// cards; where the card leaves room under its picture, the name keeps off the picture.
// Each name stands at least at the font's own size, where no row of its letters drops
// out. The names' ink is what the screen gains when the menu has its name font.
TEST_F(SampleCampfireFeedback, PickerNamesLieInsideTheirOwnCards)
{
    struct Card
    {
        float mX, mY;
        bool mSelected;
        std::vector<const char*> mTexts;  // what the card names, each text whole
        bool mMarkedUnder = false;        // the worn look's mark stands under the card
    };
    struct Case
    {
        const char* mWhat;
        int mHubEntry;
        int mChoices;       // presses of the activate key once the picker is open
        const char* mFrame; // the cards' frame, under the campfire menu's images
        float mScale, mSelectedScale;
        bool mClearOfPicture;  // the name stands under the picture, not over it
        std::vector<Card> mCards;
        bool mAtTheCave = false;  // sat at the cave's fire after the meadow's, from here on
    };
    const std::vector<Case> cxCases = {
        // A new game's Zev wears his own clothes: his card says so under it, and his looks
        // open on them.
        { "costume cards", 3, 0, "ICO|Frame", 3.0f, 4.5f, false,
          { { 683.0f, 307.2f, true, { "Zev", "Fencer" }, true } } },
        { "costume looks", 3, 1, "ICO|Frame", 3.0f, 4.5f, true,
          { { 683.0f, 307.2f, false, { "Travelling Coat" } }, { 683.0f, 170.6f, true, { "Own Clothes" }, true } } },
        // The party's cards at rest stand large enough that "Radavidovi" reads whole at the
        // name font's own size.
        { "characters", 5, 0, "ICO|Frame", 3.55f, 4.5f, true,
          { { 683.0f, 307.2f, true, { "Zev" } }, { 819.6f, 307.2f, false, { "Radavidovi" } } } },
        { "forms", 5, 1, "ICO|Frame", 3.0f, 4.5f, true,
          { { 683.0f, 307.2f, true, { "Human (worn)" } }, { 683.0f, 170.6f, false, { "Golem" } } } },
        { "relive", 7, 0, "ICO|Frame", 3.0f, 4.5f, true,
          { { 683.0f, 307.2f, true, { "The Sage's Advice" } } } },
        // A new game's warp: the one region of the one fire sat at.
        { "warp", 6, 0, "ICO|Frame", 3.0f, 4.5f, true, { { 683.0f, 307.2f, true, { "Meadow" } } } },
        { "chat", 1, 0, "CHATICO|Frame", 1.0f, 1.495f, true,
          { { 683.0f, 307.2f, true, { "Zev" } }, { 819.6f, 307.2f, false, { "Radavidovi" } } } },
        // Both fires sat at: the meadow's region in the middle, the cave's above it.
        { "warp from the cave", 6, 0, "ICO|Frame", 3.0f, 4.5f, true,
          { { 683.0f, 307.2f, true, { "Meadow" } }, { 683.0f, 170.6f, false, { "Cave" } } }, true },
    };
    // The sage heard first, so that Relive offers his scene.
    AdventureMenu* rMenu = SitAtTheCampfireAfterTheSage();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    // The menu's name font, taken away for a drawing of the same screen without names.
    BirchFont** rNameFont = &const_cast<AdventureMenuResources&>(rMenu->GetResources()).rFontCampfireMain;
    ASSERT_NE(*rNameFont, nullptr);
    BirchFont* const rFont = *rNameFont;
    // How tall a text's ink stands drawn alone at the font's own size.
    const auto HeightAlone = [&](const char* pText) {
        const CanvasReadback tAlone([&] { rFont->DrawText(683.0f, 300.0f, 8, 1.0f, pText); });
        const ktest::CanvasRect tInk = ktest::BoundsOf(ktest::BrightPoints(tAlone, { 0.0f, 0.0f, 1366.0f, 768.0f }, 100));
        return tInk.IsEmpty() ? 0.0f : tInk.mBottom - tInk.mTop;
    };
    // Where the cards stand, from well under the title plate to above the lines under them.
    const ktest::CanvasRect tStage{ 200.0f, 100.0f, 1166.0f, 560.0f };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(rCase.mWhat);
        if (rCase.mAtTheCave && strcmp(Level()->GetName(), "Cave")) {
            rMenu = SitDownInTheCave(rMenu);
            ASSERT_NE(rMenu, nullptr) << Where();
            rNameFont = &const_cast<AdventureMenuResources&>(rMenu->GetResources()).rFontCampfireMain;
            ASSERT_EQ(*rNameFont, rFont);
        }
        const std::string tFramePath = std::string("Root/Images/AdventureUI/CampfireMenu/") + rCase.mFrame;
        const BirchBitmap* rFrame = static_cast<BirchBitmap*>(DataLibrary::Fetch()->GetEntry(tFramePath.c_str()));
        ASSERT_NE(rFrame, nullptr);
        const float tFrameW = static_cast<float>(rFrame->GetTrueWidth());
        const float tFrameH = static_cast<float>(rFrame->GetTrueHeight());
        // To the entry from the middle.
        ASSERT_EQ(rMenu->GetHubCursor(), 0);
        if (rCase.mHubEntry == 1) Tap(SDL_SCANCODE_UP);
        if (rCase.mHubEntry == 3) {
            Tap(SDL_SCANCODE_DOWN);
            Tap(SDL_SCANCODE_LEFT);
        }
        if (rCase.mHubEntry == 5) Tap(SDL_SCANCODE_LEFT);
        if (rCase.mHubEntry == 6 || rCase.mHubEntry == 7) Tap(SDL_SCANCODE_RIGHT);
        if (rCase.mHubEntry == 7) Tap(SDL_SCANCODE_UP);
        ASSERT_EQ(rMenu->GetHubCursor(), rCase.mHubEntry);
        Tap(SDL_SCANCODE_Z);
        for (int i = 0; i < rCase.mChoices; i++) {
            Tick(12);
            Tap(SDL_SCANCODE_Z);
        }
        Tick(20);
        const CanvasReadback tShown = DrawField();
        const CanvasReadback tNameless = [&] {
            ktest::ValueGuard<BirchFont*> tNoNames(*rNameFont, nullptr);
            return DrawField();
        }();
        // Each card's outside and, two of its frame's pixels in, its inside; and the
        // card's own plain ground, seen just inside its lower left corner.
        struct Box
        {
            ktest::CanvasRect mOuter, mInner;
            Colour mGround;
        };
        std::vector<Box> tBoxes;
        // The rows under a card that its worn mark takes, which are no name.
        std::vector<std::pair<float, float>> tMarkRows;
        for (const Card& rCard : rCase.mCards) {
            if (rCard.mMarkedUnder) {
                const float tBottom = rCard.mY + tFrameH * (rCard.mSelected ? rCase.mSelectedScale : rCase.mScale) / 2.0f;
                tMarkRows.push_back({ tBottom, tBottom + 4.0f + 1.5f * rCase.mSelectedScale * rFont->GetTextHeight() });
            }
            const float tScale = rCard.mSelected ? rCase.mSelectedScale : rCase.mScale;
            const float tHalfW = tFrameW * tScale / 2.0f, tHalfH = tFrameH * tScale / 2.0f;
            const float tIn = 2.0f * tScale;
            tBoxes.push_back({ { rCard.mX - tHalfW, rCard.mY - tHalfH, rCard.mX + tHalfW, rCard.mY + tHalfH },
                               { rCard.mX - tHalfW + tIn, rCard.mY - tHalfH + tIn, rCard.mX + tHalfW - tIn,
                                 rCard.mY + tHalfH - tIn },
                               Pixel(tNameless, rCard.mX - tHalfW + tIn + 1.0f, rCard.mY + tHalfH - tIn - 2.0f) });
        }
        // Every pixel the names changed, by the card it lies in.
        std::vector<int> tInkCount(tBoxes.size(), 0);
        std::vector<int> tOnThePicture(tBoxes.size(), 0);
        std::vector<ktest::CanvasRect> tInkIn(tBoxes.size(), { 1366.0f, 768.0f, 0.0f, 0.0f });
        int tOnAFrame = 0;
        int tOutside = 0;
        for (float y = tStage.mTop; y < tStage.mBottom; y += 1.0f) {
            for (float x = tStage.mLeft; x < tStage.mRight; x += 1.0f) {
                const Colour a = Pixel(tShown, x, y);
                const Colour b = Pixel(tNameless, x, y);
                if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < 60) continue;
                // The pixel's middle, so that one at a box's edge counts on the side it mostly shows.
                const ktest::CanvasRect tAt{ x + 0.5f, y + 0.5f, x + 0.5f, y + 0.5f };
                const auto Inside = [&](const ktest::CanvasRect& r) {
                    return tAt.mLeft > r.mLeft && tAt.mLeft < r.mRight && tAt.mTop > r.mTop && tAt.mTop < r.mBottom;
                };
                bool tPlaced = false;
                for (size_t c = 0; c < tBoxes.size() && !tPlaced; c++) {
                    if (!Inside(tBoxes[c].mOuter)) continue;
                    tPlaced = true;
                    if (Inside(tBoxes[c].mInner)) {
                        tInkCount[c]++;
                        const Colour& g = tBoxes[c].mGround;
                        if (std::abs(b[0] - g[0]) + std::abs(b[1] - g[1]) + std::abs(b[2] - g[2]) > 30) tOnThePicture[c]++;
                        ktest::CanvasRect& rInk = tInkIn[c];
                        rInk = { std::min(rInk.mLeft, x), std::min(rInk.mTop, y), std::max(rInk.mRight, x + 1.0f),
                                 std::max(rInk.mBottom, y + 1.0f) };
                    } else {
                        tOnAFrame++;
                    }
                }
                const bool tInAMark = std::any_of(tMarkRows.begin(), tMarkRows.end(), [&](const std::pair<float, float>& r) {
                    return tAt.mTop > r.first && tAt.mTop < r.second;
                });
                if (!tPlaced && !tInAMark) tOutside++;
            }
        }
        EXPECT_EQ(tOnAFrame, 0) << "a name runs onto a card's frame";
        EXPECT_EQ(tOutside, 0) << "a name runs out of its card";
        for (size_t c = 0; c < tBoxes.size(); c++) {
            SCOPED_TRACE(c);
            // Each card shows a name of its own, in its middle.
            EXPECT_GT(tInkCount[c], 20) << "the card shows no name";
            if (tInkCount[c] <= 20) continue;
            const ktest::CanvasRect& tInk = tInkIn[c];
            EXPECT_NEAR((tInk.mLeft + tInk.mRight) / 2.0f, rCase.mCards[c].mX, 3.0f);
            float tTallest = 0.0f;
            for (const char* rText : rCase.mCards[c].mTexts) tTallest = std::max(tTallest, HeightAlone(rText));
            ASSERT_GT(tTallest, 5.0f);
            // Within one window pixel: the canvas is read back through the window's scale.
            const float tWindowPixel = 1366.0f / static_cast<float>(tShown.GetWidth());
            EXPECT_GE(tInk.mBottom - tInk.mTop, tTallest - tWindowPixel) << "the name stands under the font's own size";
            if (rCase.mClearOfPicture) {
                EXPECT_EQ(tOnThePicture[c], 0) << "the name is drawn over the picture";
            }
        }
        // Back to the campfire's entries.
        for (int i = 0; i < 3 && (rMenu->IsFormsActive() || rMenu->IsReliveActive() || rMenu->IsWarpActive() ||
                                  rMenu->IsCostumeMenuActive() || rMenu->IsChatActive());
             i++) {
            Tap(SDL_SCANCODE_X);
            Tick(12);
        }
        ASSERT_TRUE(rMenu->IsVisible());
        for (int i = 0; i < 4 && rMenu->GetHubCursor() != 0; i++) {
            const int tEntry = rMenu->GetHubCursor();
            if (tEntry == 3) Tap(SDL_SCANCODE_RIGHT);
            if (tEntry == 1 || tEntry == 4 || tEntry == 7) Tap(SDL_SCANCODE_DOWN);
            if (tEntry == 5) Tap(SDL_SCANCODE_RIGHT);
            if (tEntry == 6) Tap(SDL_SCANCODE_LEFT);
            if (tEntry == 2) Tap(SDL_SCANCODE_UP);
        }
        ASSERT_EQ(rMenu->GetHubCursor(), 0);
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
    // Health, the first stats row at y 138: the base mark from x 1216, the arrow from
    // 1228, the golem's from 1242.
    EXPECT_GT(CountIn(1243.0f, 1254.0f, 138.0f, Green), 8) << "the golem's rising health is not shown";
    EXPECT_EQ(CountIn(1216.0f, 1241.0f, 138.0f, Green), 0) << "the marks run into one another";
    // The row's name on its icon at x 1196 stands tall enough to keep its rows at the
    // default window's three quarters.
    const ktest::CanvasRect tLetters =
        ktest::BoundsOf(ktest::BrightPoints(tShown, { 1197.0f, 139.0f, 1213.0f, 155.0f }, 230));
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

// With the Golem highlighted, the panel tells Zev's figures now and as a Golem: a row
// the form changes shows the figure now left of its icon and the Golem's right of the
// marks, a row it leaves shows the one figure on the right. Taking the form then gives
// Zev exactly the figures the panel promised, his gear and growth kept, his aim (the
// accuracy row) as it was.
TEST_F(SampleCampfireFeedback, TheFormsPanelShowsTheFiguresTheFormGives)
{
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    AdventureCombatEntity* rZev = AdventureCombatUI::Fetch() ? AdventureCombatUI::Fetch()->GetPartyMember(0) : nullptr;
    ASSERT_NE(rZev, nullptr);
    BirchFont* rSmall = rMenu->GetResources().rFontStatusSmall;
    ASSERT_NE(rSmall, nullptr);
    ktest::StderrCapture tPlay;
    struct Row
    {
        const char* mWhat;
        float mY;
        int mColumn;  // the stat column, or -1 for a resistance
        int mType;    // the damage type of a resistance
    };
    const Row cxRows[] = { { "health", 138.0f, 0, 0 },     { "attack", 159.0f, 1, 0 },  { "protection", 180.0f, 2, 0 },
                           { "accuracy", 201.0f, 3, 0 },   { "evasion", 222.0f, 4, 0 }, { "initiative", 243.0f, 5, 0 },
                           { "slashing", 329.0f, -1, 0 },  { "piercing", 350.0f, -1, 1 }, { "flaming", 455.0f, -1, 3 } };
    const auto FigureOf = [&](const Row& rRow) {
        if (rRow.mColumn >= 0) return std::to_string(rZev->GetPropertyByInventoryHeaders(rRow.mColumn, false));
        return std::to_string(static_cast<int>(std::lround(100.0f * rZev->GetResistanceTo(rRow.mType))));
    };
    std::vector<std::string> tBefore;
    for (const Row& rRow : cxRows) tBefore.push_back(FigureOf(rRow));

    Tap(SDL_SCANCODE_LEFT);
    Tap(SDL_SCANCODE_Z);
    Tick(5);
    Tap(SDL_SCANCODE_Z);
    Tick(5);
    ASSERT_EQ(rMenu->GetFormsChosenMember(), 0);
    Tap(SDL_SCANCODE_UP);
    Tick(20);
    ASSERT_EQ(rMenu->GetFormScripts()[static_cast<size_t>(rMenu->GetFormsFormCursor())].first, "Golem");
    const CanvasReadback tShown = DrawField();
    Tap(SDL_SCANCODE_Z);
    ASSERT_TRUE(ReadToTheEnd());
    ASSERT_TRUE(CloseTheBox());
    ASSERT_STREQ(rZev->GetForm(), "Golem");

    int tChanged = 0;
    for (size_t i = 0; i < std::size(cxRows); i++) {
        const Row& rRow = cxRows[i];
        const std::string tAfter = FigureOf(rRow);
        SCOPED_TRACE(std::string(rRow.mWhat) + " " + tBefore[i] + " > " + tAfter);
        const auto ExpectShown = [&](float pRight, const std::string& pFigure, const char* pWhere) {
            const CanvasReadback tAlone([&] { rSmall->DrawText(pRight, rRow.mY, 32, 1.0f, pFigure.c_str()); });
            const std::vector<ktest::CanvasPoint> tInk =
                ktest::BrightPoints(tAlone, { 1100.0f, rRow.mY - 2.0f, 1366.0f, rRow.mY + 20.0f }, 128);
            ASSERT_FALSE(tInk.empty());
            EXPECT_GT(ktest::ShareStillBright(tShown, tInk, 128), 0.9f) << pWhere << " does not read " << pFigure;
        };
        ExpectShown(1300.0f, tAfter, "the form's figure");
        const std::vector<ktest::CanvasPoint> tLeft =
            ktest::BrightPoints(tShown, { 1145.0f, rRow.mY, 1194.0f, rRow.mY + 18.0f }, 128);
        if (tAfter != tBefore[i]) {
            tChanged++;
            ExpectShown(1193.0f, tBefore[i], "the figure now");
            // The figure now keeps clear of the panel's left edge (at x 1141).
            EXPECT_GE(ktest::BoundsOf(tLeft).mLeft, 1160.0f) << "the figure now is pressed against the panel's edge";
        } else {
            EXPECT_TRUE(tLeft.empty()) << "a figure the form leaves is shown twice";
        }
    }
    EXPECT_EQ(tChanged, 7) << "health, attack, protection, evasion, initiative, slashing and flaming change";
    ExpectNoTrouble(tPlay);
}

// With the Golem highlighted, a changed row shows the Golem's mark alone, with no mark
// of the form worn now and no arrow between the row's name and it; and each mark points
// the way its figure goes while its colour tells better (green) from worse (red): less
// of a slash taken is a green mark pointing down, more of a flame taken a red one
// pointing up, under a heading that says the figures count the damage taken.
TEST_F(SampleCampfireFeedback, TheFormsPanelsMarksPointTheWayTheFiguresGo)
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
    const int tCursor = rMenu->GetFormsFormCursor();
    ASSERT_EQ(rMenu->GetFormScripts()[static_cast<size_t>(tCursor)].first, "Golem");
    const TFComparisonPack& rGolem = rMenu->GetFormComparisonPacks()[static_cast<size_t>(tCursor)];
    const CanvasReadback tShown = DrawField();
    const auto Green = [](const Colour& c) { return c[1] > c[0] + 60 && c[1] > c[2] + 40; };
    const auto Red = [](const Colour& c) { return c[0] > c[1] + 60 && c[0] > c[2] + 40; };
    struct Row
    {
        const char* mWhat;
        int mCode;
        float mY;
        bool mFigureRises;
        bool mBetter;
    };
    const Row cxRows[] = { { "health 107 > 127", 0, 138.0f, true, true },
                           { "evasion 6 > 3", 4, 222.0f, false, false },
                           { "slashing taken 100 > 70", 6, 329.0f, false, true },
                           { "flaming taken 90 > 110", 12, 455.0f, true, false } };
    for (const Row& rRow : cxRows) {
        SCOPED_TRACE(rRow.mWhat);
        BirchBitmap* rMark = rGolem.rIcons[rRow.mCode];
        ASSERT_NE(rMark, nullptr);
        EXPECT_TRUE(ktest::BrightPoints(tShown, { 1215.0f, rRow.mY, 1241.0f, rRow.mY + 18.0f }, 128).empty())
            << "a mark stands between the row's name and the form's mark";
        int tGreen = 0, tRed = 0;
        for (float y = rRow.mY; y < rRow.mY + 18.0f; y += 1.0f) {
            for (float x = 1242.0f; x < 1260.0f; x += 1.0f) {
                tGreen += Green(Pixel(tShown, x, y)) ? 1 : 0;
                tRed += Red(Pixel(tShown, x, y)) ? 1 : 0;
            }
        }
        EXPECT_GT(rRow.mBetter ? tGreen : tRed, 40) << "the mark's colour does not say better or worse";
        EXPECT_EQ(rRow.mBetter ? tRed : tGreen, 0) << "the mark's colour does not say better or worse";
        // The mark's light chevron, drawn alone pointing up and pointing down.
        const bool tDrawnUp = rMark == rMenu->GetResources().rStatIcons[23] ||
                              rMark == rMenu->GetResources().rStatIcons[24] ||
                              rMark == rMenu->GetResources().rStatIcons[25];
        const auto ShareOf = [&](bool pPointingUp) {
            const int tFlags = pPointingUp == tDrawnUp ? 0 : 2;
            const CanvasReadback tAlone([&] { rMark->Draw(1242.0f, rRow.mY, tFlags); });
            const std::vector<ktest::CanvasPoint> tInk =
                ktest::BrightPoints(tAlone, { 1238.0f, rRow.mY - 2.0f, 1264.0f, rRow.mY + 20.0f }, 200);
            EXPECT_FALSE(tInk.empty());
            return ktest::ShareStillBright(tShown, tInk, 200);
        };
        EXPECT_GT(ShareOf(rRow.mFigureRises), 0.95f) << "the mark does not point the way the figure goes";
        EXPECT_LT(ShareOf(!rRow.mFigureRises), 0.8f) << "the mark does not point the way the figure goes";
    }
    // The lower rows' heading says their figures count the damage taken, and it stays
    // inside the panel.
    BirchFont* rHeader = rMenu->GetResources().rFontCampfireHeader;
    ASSERT_NE(rHeader, nullptr);
    const char* cxHeading = "Damage %";
    const CanvasReadback tAlone([&] { rHeader->DrawText(1228.0f, 291.0f, 8, 1.0f, cxHeading); });
    const std::vector<ktest::CanvasPoint> tInk = ktest::BrightPoints(tAlone, { 1100.0f, 280.0f, 1366.0f, 330.0f }, 200);
    ASSERT_FALSE(tInk.empty());
    EXPECT_GT(ktest::ShareStillBright(tShown, tInk, 200), 0.95f) << "the heading does not read " << cxHeading;
    const ktest::CanvasRect tWords = ktest::BoundsOf(tInk);
    EXPECT_GT(tWords.mLeft, 1146.0f) << "the heading runs past the panel's left edge";
    EXPECT_LT(tWords.mRight, 1310.0f) << "the heading runs past the panel's right edge";
    ExpectNoTrouble(tPlay);
}

} // namespace

// On the campfire's save screen each face of a save's party stands inside its card and
// apart from the face beside it: drawn alone, a face's pixels lie between the card's
// edges, with a gap before the next face's.
TEST_F(SampleCampfireFeedback, TheSaveCardsFacesStayInsideTheirCard)
{
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    ASSERT_NO_FATAL_FAILURE(OpenTheSaveFiles(rMenu, 12));
    int tCards = 0;
    for (int p = 0; p < 25; p++) {
        const int tSlot = rMenu->GetArraySlotFromLookups(p);
        LoadingPack* rPack = tSlot < 0 ? nullptr : const_cast<LoadingPack*>(rMenu->GetSavePreview(tSlot));
        if (!rPack || !rPack->rPortraits[0] || !rPack->rPortraits[1]) continue;
        SCOPED_TRACE("card " + std::to_string(p));
        tCards++;
        const float tX = 53.0f + 256.0f * (p % 5), tY = 180.4f + 113.0f * (p / 5);
        BirchBitmap* tFaces[cxLoadPartySlots];
        for (int i = 0; i < cxLoadPartySlots; i++) tFaces[i] = rPack->rPortraits[i];
        // The columns a face alone takes, against the card drawn with none.
        for (int i = 0; i < cxLoadPartySlots; i++) rPack->rPortraits[i] = nullptr;
        const CanvasReadback tBare = DrawField();
        int tLastRight = -1000;
        for (int i = 0; i < cxLoadPartySlots; i++) {
            if (!tFaces[i]) continue;
            rPack->rPortraits[i] = tFaces[i];
            const CanvasReadback tOne = DrawField();
            rPack->rPortraits[i] = nullptr;
            int tLeft = 100000, tRight = -100000;
            for (int y = static_cast<int>(tY); y < static_cast<int>(tY + 110.0f); y++) {
                for (int x = static_cast<int>(tX) - 40; x < static_cast<int>(tX) + 280; x++) {
                    if (Pixel(tOne, static_cast<float>(x), static_cast<float>(y)) ==
                        Pixel(tBare, static_cast<float>(x), static_cast<float>(y)))
                        continue;
                    tLeft = std::min(tLeft, x);
                    tRight = std::max(tRight, x);
                }
            }
            ASSERT_LE(tLeft, tRight) << "face " << i << " draws nothing";
            EXPECT_GE(tLeft, static_cast<int>(tX)) << "face " << i << " sticks out past the card's left edge";
            EXPECT_LT(tRight, static_cast<int>(tX) + 240) << "face " << i << " sticks out past the card's right edge";
            EXPECT_GT(tLeft, tLastRight + 1) << "face " << i << " runs into the face before it";
            tLastRight = tRight;
        }
        for (int i = 0; i < cxLoadPartySlots; i++) rPack->rPortraits[i] = tFaces[i];
    }
    EXPECT_GT(tCards, 0) << "no save card shows two faces";
    ExpectNoTrouble(tPlay);
}

// Zev in the Golem's shape: the costume screen's cards show the Golem's face, and a
// look's card, which his stone figure cannot show, says that it is for his own shape.
TEST_F(SampleCampfireFeedback, TheCostumesShowTheGolemAndSayWhenItsLookShows)
{
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    // "Transform": Zev, then the Golem above the centre.
    ASSERT_TRUE(ChooseHubEntry(rMenu, SDL_SCANCODE_LEFT, 5, 5));
    Tap(SDL_SCANCODE_Z);
    Tick(5);
    Tap(SDL_SCANCODE_UP);
    Tick(5);
    Tap(SDL_SCANCODE_Z);
    Tick(5);
    ASSERT_TRUE(CloseTheBox());
    Tap(SDL_SCANCODE_Z);
    Tick(20);
    ASSERT_TRUE(rMenu->IsVisible());
    // "Costumes", down and left of the centre.
    Tap(SDL_SCANCODE_DOWN);
    ASSERT_TRUE(ChooseHubEntry(rMenu, SDL_SCANCODE_LEFT, 3, 12));
    ASSERT_TRUE(rMenu->IsCostumeMenuActive());
    BirchLinkedList* rHeadings = rMenu->GetCostumeHeadings();
    ASSERT_TRUE(rHeadings && rHeadings->GetListSize() >= 1);
    const void* rGolemFace = DataLibrary::Fetch()->GetEntry("Root/Images/GUI/CardFaces/Zev_Golem");
    ASSERT_NE(rGolemFace, nullptr);
    EXPECT_EQ(static_cast<AdventureMenu::CostumeHeadingPack*>(rHeadings->GetElementBySlot(0))->rImage, rGolemFace)
        << "the card shows a face he does not wear";
    Tap(SDL_SCANCODE_Z);
    Tick(12);
    BirchLinkedList* rEntries = rMenu->GetCostumeEntries(0);
    ASSERT_TRUE(rEntries && rEntries->GetListSize() >= 1);
    const std::string tLook = rEntries->GetNameOfElementBySlot(0);
    EXPECT_EQ(tLook.rfind("Travelling Coat", 0), 0u) << tLook;
    EXPECT_NE(tLook.find("own shape"), std::string::npos) << "the look's card does not say when it shows: " << tLook;
    EXPECT_EQ(static_cast<const AdventureMenu::CostumeEntryPack*>(rEntries->GetElementBySlot(0))->rImage, rGolemFace);
    // Chosen (below his own clothes, which the looks open on), it is the one marked worn;
    // the Golem's figure stays as it is.
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_Z);
    Tick(12);
    EXPECT_TRUE(static_cast<const AdventureMenu::CostumeEntryPack*>(rEntries->GetElementBySlot(0))->mIsWorn);
    ExpectNoTrouble(tPlay);
}

// At the meadow's fire, Zev's chat speaks of what the party has around it: the cave is
// somewhere ahead, not the place it sits in.
TEST_F(SampleCampfireFeedback, ZevsChatFitsTheMeadowFire)
{
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    ASSERT_TRUE(ChooseHubEntry(rMenu, SDL_SCANCODE_UP, 1, 12));
    ASSERT_TRUE(rMenu->IsChatActive());
    Tap(SDL_SCANCODE_Z);
    Tick(5);
    ASSERT_TRUE(WorldDialogue::Fetch()->IsVisible());
    ReadToTheEnd();
    const std::string tSaid = BoxText();
    EXPECT_EQ(tSaid.find("The cave smells"), std::string::npos) << tSaid;
    EXPECT_NE(tSaid.find("meadow"), std::string::npos) << tSaid;
    ASSERT_TRUE(CloseTheBox());
    ExpectNoTrouble(tPlay);
}

// The forms panel's right-hand figure on a row is Zev's own only where the highlighted
// form leaves it as it is: on his worn Human form every row; on the Golem the health
// row, which the Golem raises, does not read the figure Zev has now there, while the
// accuracy row, which it leaves, keeps his figure.
TEST_F(SampleCampfireFeedback, TheFormsPanelWritesNoFigureARowsChangeWouldBelie)
{
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    ASSERT_TRUE(ChooseHubEntry(rMenu, SDL_SCANCODE_LEFT, 5, 12));
    Tap(SDL_SCANCODE_Z);
    Tick(15);
    ASSERT_EQ(rMenu->GetFormsChosenMember(), 0);
    const AdventureCombatEntity* rZev = AdventureCombatUI::Fetch()->GetPartyMemberS("Zev");
    ASSERT_NE(rZev, nullptr);
    BirchFont* rSmall = rMenu->GetResources().rFontStatusSmall;
    ASSERT_NE(rSmall, nullptr);
    struct Case
    {
        int mForm;     // the form under the cursor: 0 Human (worn), 1 Golem above it
        int mColumn;   // the stat's row, 0 health to 5 initiative
        bool mShown;   // Zev's figure now is written on the right
    };
    const Case cxCases[] = { { 0, 0, true }, { 0, 3, true }, { 1, 0, false }, { 1, 3, true } };
    for (const Case& rCase : cxCases) {
        SCOPED_TRACE(std::to_string(rCase.mForm) + "/" + std::to_string(rCase.mColumn));
        if (rMenu->GetFormsFormCursor() != rCase.mForm) {
            Tap(rCase.mForm == 1 ? SDL_SCANCODE_UP : SDL_SCANCODE_DOWN);
            Tick(15);
        }
        ASSERT_EQ(rMenu->GetFormsFormCursor(), rCase.mForm);
        const std::string tFigure = std::to_string(rZev->GetPropertyByInventoryHeaders(rCase.mColumn, false));
        const float tY = 138.0f + 21.0f * rCase.mColumn;
        const CanvasReadback tAlone([&] { rSmall->DrawText(1300.0f, tY, 32, 1.0f, tFigure.c_str()); });
        const std::vector<ktest::CanvasPoint> tInk = ktest::BrightPoints(tAlone, { 1200.0f, tY - 2.0f, 1366.0f, tY + 20.0f }, 128);
        ASSERT_FALSE(tInk.empty());
        const float tShare = ktest::ShareStillBright(DrawField(), tInk, 128);
        if (rCase.mShown) EXPECT_GT(tShare, 0.9f) << "the row does not read " << tFigure;
        else EXPECT_LT(tShare, 0.9f) << "the row reads " << tFigure << ", the figure Zev has now";
    }
    ExpectNoTrouble(tPlay);
}
