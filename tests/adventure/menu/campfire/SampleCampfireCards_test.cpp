// The sample campfire's screens as a player reads them on a new game played through the
// real tick: the skillbook panel keeps clear of its title plate, each form, look and
// member card's face stands inside its ring and its name keeps clear of the face, each
// relive scene's title keeps clear of its picture, also while the cards grow and shrink; a
// costume chosen there shows on Zev's figure on the field.
#include "adventure/field/TilemapActor.h"
#include "adventure/menu/AdventureMenu.h"
#include "adventure/menu/SamplePauseMenuFixture.h"
#include "adventure/SampleScreenText.h"
#include "adventure/menu/SampleKeyHint.h"
#include "core/data/DataLibrary.h"
#include "core/math/EasingFunction.h"
#include "core/math/KestrelColor.h"
#include "adventure/menu/GridPackage.h"
#include "core/base/BirchLinkedList.h"
#include "core/script/LuaManager.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "support/ValueGuard.h"
#include "present/input/ControlManager.h"
#include "world/entities/EntityManager.h"
#include "support/CanvasReadback.h"
#include "support/SampleWindowSize.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>
#include <gtest/gtest.h>

namespace {

using ktest::CanvasReadback;
using Colour = std::array<int, 3>;

class SampleCampfireCards : public ktest::SamplePauseMenuTest
{
protected:
    // From the hub's middle to an entry; false when the cursor does not get there.
    bool GoToEntry(AdventureMenu* pMenu, std::initializer_list<SDL_Scancode> pKeys, int pEntry)
    {
        for (SDL_Scancode tKey : pKeys) Tap(tKey);
        return pMenu->GetHubCursor() == pEntry;
    }
    static bool Near(const Colour& a, const Colour& b)
    {
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) <= 12;
    }
    // The pixels near a colour of an actor's first frame for a facing, drawn alone at eight
    // times its size; -1 when it has no such frame.
    static int FramePixelsNear(TilemapActor* pActor, int pFacing, const Colour& pColour)
    {
        BirchBitmap* rFrame = pActor->GetMoveImage(pFacing, 0);
        if (!rFrame) return -1;
        const CanvasReadback tAlone([&] { rFrame->DrawScaled(100.0f, 100.0f, 8.0f, 8.0f); });
        int tCount = 0;
        for (float y = 100.0f; y < 100.0f + 8.0f * rFrame->GetTrueHeight(); y += 2.0f) {
            for (float x = 100.0f; x < 100.0f + 8.0f * rFrame->GetTrueWidth(); x += 2.0f) {
                tCount += Near(Pixel(tAlone, x, y), pColour) ? 1 : 0;
            }
        }
        return tCount;
    }
    // From the hub's middle: "Costumes" chosen, its cards given pTicks ticks to come in.
    void OpenTheCostumes(AdventureMenu* pMenu, int pTicks)
    {
        ASSERT_TRUE(GoToEntry(pMenu, { SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT }, 3));
        Tap(SDL_SCANCODE_Z);
        Tick(pTicks);
        ASSERT_TRUE(pMenu->IsCostumeMenuActive());
    }
    // From the hub's middle: "Transform" chosen, its first page ("Select a Character")
    // given pTicks ticks to come in.
    void OpenTheTransform(AdventureMenu* pMenu, int pTicks)
    {
        ASSERT_TRUE(GoToEntry(pMenu, { SDL_SCANCODE_LEFT }, 5));
        Tap(SDL_SCANCODE_Z);
        Tick(pTicks);
        ASSERT_TRUE(pMenu->IsFormsActive());
    }
    // One of the campfire's scripts (a form's, the costumes' code box) run with its
    // argument, as the menu runs it.
    static void RunCampfireScript(const std::string& pScript, const char* pArgument)
    {
        const std::string tData = DataLibrary::GetGamePath("Root/Paths/System/Startup/sAdventurePath");
        LuaManager::Fetch()->ExecuteLuaFile((tData + "/Campfire/" + pScript).c_str(), 1, "S", pArgument);
    }
    // Each card of a grid chosen in turn: past the first, pKey pressed and the cards
    // given twenty ticks to grow and shrink.
    void StepTo(int pStep, SDL_Scancode pKey)
    {
        if (pStep == 0) return;
        Tap(pKey);
        Tick(20);
    }
    // ... and Zev's card chosen: the grid of his looks.
    void OpenZevsLooks(AdventureMenu* pMenu, int pTicks)
    {
        ASSERT_NO_FATAL_FAILURE(OpenTheCostumes(pMenu, pTicks));
        Tap(SDL_SCANCODE_Z);
        Tick(pTicks);
        ASSERT_TRUE(pMenu->IsCostumeEntryGridActive());
    }
    // Back out of the looks, the costumes and the campfire menu to the field.
    void BackToTheField(AdventureMenu* pMenu)
    {
        for (int i = 0; i < 3; i++) {
            Tap(SDL_SCANCODE_X);
            Tick(12);
        }
        ASSERT_FALSE(pMenu->IsVisible());
    }
    // Zev's figure on the field; null, with the reason as a failure, when there is none.
    static TilemapActor* ZevOnTheField()
    {
        RootObject* rObject = EntityManager::Fetch()->GetEntity("Zev");
        if (rObject && rObject->IsOfType(TilemapActor::cxTypeCode)) return static_cast<TilemapActor*>(rObject);
        ADD_FAILURE() << "Zev stands on the field as no walking figure";
        return nullptr;
    }
    // Zev's own blue tunic and the Travelling Coat's brown, as his figure shows them.
    static constexpr Colour cxTunic = { 60, 110, 200 };
    static constexpr Colour cxCoat = { 135, 85, 45 };
    void ExpectEachNameClearOfItsPicture(AdventureMenu* pMenu, const std::function<int()>& pFade,
                                         const std::function<const std::vector<AdventureMenu::IconCell>&()>& pGrid,
                                         size_t pCards);
    // The menu's name font where its resources hold it, so that a test may blank it.
    static BirchFont*& NameFont(AdventureMenu* pMenu)
    {
        return const_cast<AdventureMenuResources&>(pMenu->GetResources()).rFontCampfireMain;
    }
    // The menu drawn alone, over black, with its name font blanked: the frame without
    // the cards' names.
    static CanvasReadback WithoutNames(AdventureMenu* pMenu)
    {
        ktest::ValueGuard<BirchFont*> tNoNames(NameFont(pMenu), nullptr);
        return CanvasReadback([&] { pMenu->Render(); });
    }
    // Whether the names change a point: the frame with them and the frame without them
    // apart there by 60 or more.
    static bool NamesInkAt(const CanvasReadback& pShown, const CanvasReadback& pNameless, float pX, float pY)
    {
        const Colour a = Pixel(pShown, pX, pY);
        const Colour b = Pixel(pNameless, pX, pY);
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) >= 60;
    }
    // The box of the points the names change in an area, read a canvas unit apart; empty
    // when they change none.
    static ktest::CanvasRect NamesInkIn(const CanvasReadback& pShown, const CanvasReadback& pNameless,
                                        const ktest::CanvasRect& pArea)
    {
        ktest::CanvasRect tInk{ 1366.0f, 768.0f, 0.0f, 0.0f };
        for (float y = pArea.mTop; y < pArea.mBottom; y += 1.0f) {
            for (float x = pArea.mLeft; x < pArea.mRight; x += 1.0f) {
                if (!NamesInkAt(pShown, pNameless, x, y)) continue;
                tInk = { std::min(tInk.mLeft, x), std::min(tInk.mTop, y), std::max(tInk.mRight, x + 1.0f),
                         std::max(tInk.mBottom, y + 1.0f) };
            }
        }
        return tInk;
    }
    // A card frame of the campfire menu's pictures ("ICO|Frame", "CHATICO|Frame"), or null.
    static const BirchBitmap* CardFrame(const char* pName)
    {
        const std::string tPath = std::string("Root/Images/AdventureUI/CampfireMenu/") + pName;
        return static_cast<BirchBitmap*>(DataLibrary::Fetch()->GetEntry(tPath.c_str()));
    }
    // ... and without the pictures named either: the cards' frames alone.
    static CanvasReadback WithoutPictures(AdventureMenu* pMenu, const std::vector<BirchBitmap**>& pPictures)
    {
        std::vector<std::unique_ptr<ktest::ValueGuard<BirchBitmap*>>> tNoFaces;
        for (BirchBitmap** rPicture : pPictures) tNoFaces.emplace_back(new ktest::ValueGuard<BirchBitmap*>(*rPicture, nullptr));
        return WithoutNames(pMenu);
    }
    // One card of a grid that has come fully in, centred on (pX, pY), read as the player
    // sees it: pShown the menu, pNameless the same without the names, pBare without the
    // pictures either. Its face (what the picture changes on the bare card) stands inside
    // the ring with a screen pixel clear, its name (what the names change) inside it with
    // two clear, and the name under the face.
    static void ExpectFaceAndNameClearOfTheRing(const CanvasReadback& pShown, const CanvasReadback& pNameless,
                                                const CanvasReadback& pBare, float pX, float pY);
    // The cards of a grid that has come fully in, as the menu holds them: where each one
    // stands, the picture it shows, its name and whether it is the look worn, and the
    // cursor among them.
    enum class Row { Members, Forms, Looks, Headings };
    struct CardRow
    {
        std::vector<std::pair<float, float>> mPlaces;
        std::vector<BirchBitmap**> mFaces;
        std::vector<std::string> mNames;
        std::vector<bool> mWorn;
        std::function<int()> mCursor;
    };
    static void ReadRow(AdventureMenu* pMenu, Row pRow, CardRow& rCards);
    // A card as drawn on pFrame, centred on (pX, pY): its ground runs out from its middle
    // to the ring's outer edge, mHalf of it each way.
    struct DrawnCard
    {
        float mHalf;
        ktest::CanvasRect mBox;
        // The ring, two of the frame's thirty pixels wide.
        float Ring() const { return 2.0f * (2.0f * mHalf) / 30.0f; }
    };
    static void ReadCard(const CanvasReadback& pFrame, float pX, float pY, DrawnCard& rCard)
    {
        float tHalf = 0.0f;
        while (tHalf < 120.0f) {
            const Colour g = Pixel(pFrame, pX - tHalf - 1.0f, pY);
            if (g[0] + g[1] + g[2] < 30) break;
            tHalf += 1.0f;
        }
        ASSERT_GT(tHalf, 20.0f) << "no card";
        rCard = { tHalf, { pX - tHalf, pY - tHalf, pX + tHalf, pY + tHalf } };
    }
    // Two frames shown, so that the window's buffers take the size it was just given.
    static void ShowAtTheSamplesSize()
    {
        for (int i = 0; i < 2; i++) SDL_GL_SwapWindow(SDL_GL_GetCurrentWindow());
    }
    // The marks a player reads across the lines of text in an area: on each line (rows of
    // ink between rows without), the runs of columns with ink. Ink is where pShown and
    // pUnder differ by 60 or more, read a canvas unit apart.
    static int MarksAcross(const CanvasReadback& pShown, const CanvasReadback& pUnder, const ktest::CanvasRect& pArea)
    {
        const auto RowInked = [&](float y) {
            for (float x = pArea.mLeft; x < pArea.mRight; x += 1.0f) {
                if (NamesInkAt(pShown, pUnder, x, y)) return true;
            }
            return false;
        };
        int tMarks = 0;
        for (float y = pArea.mTop; y < pArea.mBottom; y += 1.0f) {
            if (!RowInked(y)) continue;
            float tEnd = y;
            while (tEnd < pArea.mBottom && RowInked(tEnd)) tEnd += 1.0f;
            bool tIn = false;
            for (float x = pArea.mLeft; x < pArea.mRight; x += 1.0f) {
                bool tInk = false;
                for (float v = y; v < tEnd && !tInk; v += 1.0f) tInk = NamesInkAt(pShown, pUnder, x, v);
                if (tInk && !tIn) tMarks++;
                tIn = tInk;
            }
            y = tEnd;
        }
        return tMarks;
    }
    // The marks of a card's name read whole: each of its words alone over black, at the
    // name font's own size and the card's brightness.
    static int MarksOfWords(BirchFont* pFont, const std::string& pName, float pBrightness)
    {
        int tMarks = 0;
        for (size_t at = 0; at < pName.size();) {
            const size_t tEnd = std::min(pName.find(' ', at), pName.size());
            const std::string tWord = pName.substr(at, tEnd - at);
            at = tEnd + 1;
            if (tWord.empty()) continue;
            const CanvasReadback tBlack([] {});
            const CanvasReadback tAlone([&] {
                KestrelColor::SetMixer(pBrightness, pBrightness, pBrightness, 1.0f);
                pFont->DrawText(683.0f, 300.0f, 8, 1.0f, tWord.c_str());
                KestrelColor::ClearMixer();
            });
            tMarks += MarksAcross(tAlone, tBlack, { 383.0f, 280.0f, 983.0f, 340.0f });
        }
        return tMarks;
    }
};

// "Review Skillbooks": the list panel starts under the title plate, not behind it. Down
// the panel's left margin (x 430, left of its buttons) its ground reaches no higher than
// the first row where that ground shows under the plate (x 440).
TEST_F(SampleCampfireCards, TheSkillbookPanelStartsUnderItsTitlePlate)
{
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    ASSERT_TRUE(GoToEntry(rMenu, { SDL_SCANCODE_LEFT, SDL_SCANCODE_UP }, 4));
    Tap(SDL_SCANCODE_Z);
    Tick(12);
    ASSERT_TRUE(rMenu->IsSkillbookMode());
    const CanvasReadback tShown = DrawField();
    // The panel's ground beside its first row's button.
    const Colour tGround = Pixel(tShown, 430.0f, 150.0f);
    float tPanelTop = 150.0f;
    while (tPanelTop > 20.0f && Near(Pixel(tShown, 430.0f, tPanelTop - 1.0f), tGround)) tPanelTop -= 1.0f;
    float tUnderPlate = 70.0f;
    while (tUnderPlate < 150.0f && !Near(Pixel(tShown, 440.0f, tUnderPlate), tGround)) tUnderPlate += 1.0f;
    ASSERT_LT(tUnderPlate, 150.0f) << "no panel under the title plate";
    EXPECT_GE(tPanelTop, tUnderPlate - 1.5f) << "the panel's top runs up behind the title plate, from y " << tPanelTop
                                             << " where the plate ends at " << tUnderPlate;
    ExpectNoTrouble(tPlay);
}

// "Review Skillbooks", on the party and on a member's books: the title plate and the
// panel under it share their left and right edges, within a window pixel.
TEST_F(SampleCampfireCards, TheSkillbookPanelLinesUpWithItsTitlePlate)
{
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    ASSERT_TRUE(GoToEntry(rMenu, { SDL_SCANCODE_LEFT, SDL_SCANCODE_UP }, 4));
    Tap(SDL_SCANCODE_Z);
    Tick(12);
    ASSERT_TRUE(rMenu->IsSkillbookMode());
    // The first and last lit pixels of a row of the menu drawn alone over black.
    const auto Span = [](const CanvasReadback& pShown, float pY) {
        float tLeft = -1.0f, tRight = -1.0f;
        for (float x = 0.0f; x < 1366.0f; x += 1.0f) {
            const Colour c = Pixel(pShown, x, pY);
            if (c[0] + c[1] + c[2] < 30) continue;
            if (tLeft < 0.0f) tLeft = x;
            tRight = x + 1.0f;
        }
        return std::make_pair(tLeft, tRight);
    };
    for (const char* rList : { "party", "books" }) {
        SCOPED_TRACE(rList);
        const CanvasReadback tShown([&] { rMenu->Render(); });
        const float tWindowPixel = 1366.0f / static_cast<float>(tShown.GetWidth());
        // Through the plate's middle, and through the panel beside its first row's button.
        const auto tPlate = Span(tShown, 80.0f);
        const auto tPanel = Span(tShown, 150.0f);
        ASSERT_GE(tPlate.first, 0.0f) << "no title plate";
        ASSERT_GE(tPanel.first, 0.0f) << "no panel";
        EXPECT_NEAR(tPanel.first, tPlate.first, tWindowPixel + 0.5f) << "left edges";
        EXPECT_NEAR(tPanel.second, tPlate.second, tWindowPixel + 0.5f) << "right edges";
        if (rMenu->GetSkillbookCursor() >= 0) break;
        // On to Zev's books.
        Tap(SDL_SCANCODE_Z);
        Tick(2);
        ASSERT_GE(rMenu->GetSkillbookCursor(), 0);
    }
    ExpectNoTrouble(tPlay);
}

// "Chat", each member chosen in turn: the chosen card's picture shows the member as the
// field figure looks (its hair, face and shirt, read top down through the middle of the
// figure's front), and the other card's name stands larger than the name font's own size.
TEST_F(SampleCampfireCards, ChatCardsShowTheFieldFiguresWithNamesThatRead)
{
    struct Member
    {
        const char* mName;
        float mX;  // where its card stands once the row has flown out
    };
    const Member cxMembers[] = { { "Zev", 683.0f }, { "Radavidovi", 819.6f } };
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    BirchFont*& rNameFont = NameFont(rMenu);
    ASSERT_NE(rNameFont, nullptr);
    BirchFont* const rFont = rNameFont;
    const BirchBitmap* rFrame = CardFrame("CHATICO|Frame");
    ASSERT_NE(rFrame, nullptr);
    const float tFrameW = static_cast<float>(rFrame->GetTrueWidth());
    const float tFrameH = static_cast<float>(rFrame->GetTrueHeight());
    const auto CardAt = [&](float pX, float pScale) {
        return ktest::CanvasRect{ pX - tFrameW * pScale / 2.0f, 307.2f - tFrameH * pScale / 2.0f,
                                  pX + tFrameW * pScale / 2.0f, 307.2f + tFrameH * pScale / 2.0f };
    };
    ASSERT_TRUE(GoToEntry(rMenu, { SDL_SCANCODE_UP }, 1));
    Tap(SDL_SCANCODE_Z);
    Tick(15);
    ASSERT_TRUE(rMenu->IsChatActive());
    for (size_t m = 0; m < 2; m++) {
        const Member& rChosen = cxMembers[m];
        const Member& rOther = cxMembers[1 - m];
        SCOPED_TRACE(rChosen.mName);
        if (m == 1) {
            Tap(SDL_SCANCODE_RIGHT);
            Tick(12);
        }
        ASSERT_EQ(rMenu->GetChatCursor(), static_cast<int>(m));
        // The figure's front, alone at eight times its size; its colours top down through
        // its middle: hair, face, shirt.
        const std::string tFigurePath = std::string("Root/Images/Sprites/") + rChosen.mName + "/South|0";
        BirchBitmap* rFigure = static_cast<BirchBitmap*>(DataLibrary::Fetch()->GetEntry(tFigurePath.c_str()));
        ASSERT_NE(rFigure, nullptr) << tFigurePath;
        const CanvasReadback tFigure([&] { rFigure->DrawScaled(100.0f, 100.0f, 8.0f, 8.0f); });
        const ktest::CanvasRect tLit = ktest::BoundsOf(ktest::BrightPoints(tFigure, { 90.0f, 90.0f, 400.0f, 400.0f }, 20));
        ASSERT_FALSE(tLit.IsEmpty());
        std::vector<Colour> tLooks;
        for (float y = tLit.mTop + 2.0f; y < tLit.mBottom && tLooks.size() < 3; y += 2.0f) {
            const Colour c = Pixel(tFigure, (tLit.mLeft + tLit.mRight) / 2.0f, y);
            if (c[0] + c[1] + c[2] < 30) break;
            if (tLooks.empty() || !Near(tLooks.back(), c)) tLooks.push_back(c);
        }
        ASSERT_EQ(tLooks.size(), 3u) << "the figure's front reads no hair, face and shirt";
        const CanvasReadback tShown([&] { rMenu->Render(); });
        const CanvasReadback tNameless = WithoutNames(rMenu);
        const ktest::CanvasRect tCard = CardAt(rChosen.mX, 1.495f);
        const char* const cxParts[3] = { "hair", "face", "shirt" };
        for (size_t i = 0; i < 3; i++) {
            int tCount = 0;
            for (float y = tCard.mTop; y < tCard.mBottom; y += 2.0f) {
                for (float x = tCard.mLeft; x < tCard.mRight; x += 2.0f) tCount += Near(Pixel(tNameless, x, y), tLooks[i]) ? 1 : 0;
            }
            EXPECT_GT(tCount, 20) << "the card's picture lacks the figure's " << cxParts[i] << " (" << tLooks[i][0] << ", "
                                  << tLooks[i][1] << ", " << tLooks[i][2] << ")";
        }
        // The other card's name, against the same name alone at the font's own size.
        const CanvasReadback tAlone([&] { rFont->DrawText(683.0f, 300.0f, 8, 1.0f, rOther.mName); });
        const ktest::CanvasRect tOwn = ktest::BoundsOf(ktest::BrightPoints(tAlone, { 0.0f, 0.0f, 1366.0f, 768.0f }, 100));
        ASSERT_FALSE(tOwn.IsEmpty());
        const ktest::CanvasRect tOtherCard = CardAt(rOther.mX, 1.0f);
        const ktest::CanvasRect tName = NamesInkIn(tShown, tNameless, tOtherCard);
        ASSERT_FALSE(tName.IsEmpty()) << rOther.mName << "'s card shows no name";
        // Measured across, where the readback's window pixels weigh least.
        EXPECT_GE(tName.mRight - tName.mLeft, 1.06f * (tOwn.mRight - tOwn.mLeft))
            << rOther.mName << "'s name stands " << tName.mRight - tName.mLeft << " wide, at its own size "
            << tOwn.mRight - tOwn.mLeft;
    }
    ExpectNoTrouble(tPlay);
}

// On the chat's cards every member's name, on the card in front, keeps a margin from the
// card's sides: a long name ("Radavidovi") is fitted inside with room to spare, not from
// one edge of the frame to the other.
TEST_F(SampleCampfireCards, ChatNamesKeepAMarginInsideTheirCards)
{
    const char* const cxNames[] = { "Zev", "Radavidovi" };
    const float cxCardX[] = { 683.0f, 819.6f };  // where each one's card stands
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    BirchFont*& rNameFont = NameFont(rMenu);
    ASSERT_NE(rNameFont, nullptr);
    const BirchBitmap* rFrame = CardFrame("CHATICO|Frame");
    ASSERT_NE(rFrame, nullptr);
    const float tFrameW = static_cast<float>(rFrame->GetTrueWidth());
    const float tFrameH = static_cast<float>(rFrame->GetTrueHeight());
    ASSERT_TRUE(GoToEntry(rMenu, { SDL_SCANCODE_UP }, 1));
    Tap(SDL_SCANCODE_Z);
    Tick(15);
    ASSERT_TRUE(rMenu->IsChatActive());
    for (int c = 0; c < 2; c++) {
        SCOPED_TRACE(cxNames[c]);
        if (c == 1) {
            Tap(SDL_SCANCODE_RIGHT);
            Tick(12);
        }
        ASSERT_EQ(rMenu->GetChatCursor(), c);
        const CanvasReadback tShown([&] { rMenu->Render(); });
        const CanvasReadback tNameless = WithoutNames(rMenu);
        // The card in front, its frame's inside within the two-pixel edge.
        const float tScale = 1.495f;
        const float tLeft = cxCardX[c] - tFrameW * tScale / 2.0f + 2.0f * tScale;
        const float tRight = cxCardX[c] + tFrameW * tScale / 2.0f - 2.0f * tScale;
        const float tTop = 307.2f - tFrameH * tScale / 2.0f, tBottom = 307.2f + tFrameH * tScale / 2.0f;
        const ktest::CanvasRect tName = NamesInkIn(tShown, tNameless, { tLeft, tTop, tRight, tBottom });
        ASSERT_FALSE(tName.IsEmpty()) << "the card shows no name";
        // A twentieth of the card's width on either side.
        const float tMargin = (tRight - tLeft) / 20.0f;
        EXPECT_GE(tName.mLeft - tLeft, tMargin) << "the name runs to the card's left edge";
        EXPECT_GE(tRight - tName.mRight, tMargin) << "the name runs to the card's right edge";
    }
    ExpectNoTrouble(tPlay);
}

// On every frame of twelve while one card grows to the front and another shrinks back,
// each card of the grid shows its picture and its name, and the name's ink lies clear of
// the picture's, below it. pFade reads the screen's fade, pGrid its cards.
void SampleCampfireCards::ExpectEachNameClearOfItsPicture(AdventureMenu* pMenu, const std::function<int()>& pFade,
                                                          const std::function<const std::vector<AdventureMenu::IconCell>&()>& pGrid,
                                                          size_t pCards)
{
    BirchFont*& rNameFont = NameFont(pMenu);
    ASSERT_NE(rNameFont, nullptr);
    const BirchBitmap* rFrame = CardFrame("ICO|Frame");
    ASSERT_NE(rFrame, nullptr);
    const float tSide = static_cast<float>(rFrame->GetTrueWidth());
    int tFramesSeen = 0;
    for (int tStep = 0; tStep < 12; tStep++, Tick()) {
        const int tFade = pFade();
        SCOPED_TRACE(tStep);
        // The menu alone, over black.
        const CanvasReadback tShown([&] { pMenu->Render(); });
        const CanvasReadback tNameless = WithoutNames(pMenu);
        tFramesSeen++;
        const float tOut = EasingFunction::QuadraticOut(static_cast<float>(tFade), 10.0f);
        const auto& rGrid = pGrid();
        ASSERT_EQ(rGrid.size(), pCards);
        for (size_t c = 0; c < rGrid.size(); c++) {
            SCOPED_TRACE(c);
            // Where the card stands now, two frame pixels inside its ring.
            const float tScale =
                3.0f + 1.5f * EasingFunction::QuadraticInOut(static_cast<float>(rGrid[c].mHighlight), 10.0f);
            const float tX = 683.0f + (rGrid[c].mGrid.mXPos - 683.0f) * tOut - tSide * tScale / 2.0f;
            const float tY = 307.2f + (rGrid[c].mGrid.mYPos - 307.2f) * tOut - tSide * tScale / 2.0f;
            // Clear of the ring by more than a window pixel (the window shows the canvas smaller).
            const float tIn = 2.0f * tScale + 3.0f;
            const ktest::CanvasRect tInside{ tX + tIn, tY + tIn, tX + tSide * tScale - tIn, tY + tSide * tScale - tIn };
            const Colour tGround = Pixel(tNameless, tInside.mLeft + 1.0f, tInside.mBottom - 1.0f);
            ktest::CanvasRect tFace{ 1366.0f, 768.0f, 0.0f, 0.0f };
            ktest::CanvasRect tName{ 1366.0f, 768.0f, 0.0f, 0.0f };
            const auto Grow = [](ktest::CanvasRect& r, float x, float y) {
                r = { std::min(r.mLeft, x), std::min(r.mTop, y), std::max(r.mRight, x + 1.0f), std::max(r.mBottom, y + 1.0f) };
            };
            const auto Differs = [](const Colour& a, const Colour& b) {
                return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 30;
            };
            for (float y = std::ceil(tInside.mTop); y < tInside.mBottom; y += 1.0f) {
                for (float x = std::ceil(tInside.mLeft); x < tInside.mRight; x += 1.0f) {
                    const Colour tBare = Pixel(tNameless, x, y);
                    if (Differs(tBare, tGround)) Grow(tFace, x, y);
                    if (Differs(Pixel(tShown, x, y), tBare)) Grow(tName, x, y);
                }
            }
            ASSERT_FALSE(tFace.IsEmpty()) << "the card shows no picture";
            ASSERT_FALSE(tName.IsEmpty()) << "the card shows no name";
            EXPECT_FALSE(tName.Overlaps(tFace)) << "the name (" << tName.mLeft << ", " << tName.mTop << ") - ("
                                                << tName.mRight << ", " << tName.mBottom << ") runs over the picture ("
                                                << tFace.mLeft << ", " << tFace.mTop << ") - (" << tFace.mRight << ", "
                                                << tFace.mBottom << ")";
            EXPECT_GE(tName.mTop, tFace.mBottom) << "the name is not under the picture";
        }
    }
    EXPECT_EQ(tFramesSeen, 12);
}

// "Transform", Zev chosen, then the form above the middle: each form card's name keeps
// clear of the face on the card while the cards move.
TEST_F(SampleCampfireCards, EachFormCardsNameStaysClearOfItsFaceAsTheCardsMove)
{
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    ASSERT_NO_FATAL_FAILURE(OpenTheTransform(rMenu, 12));
    Tap(SDL_SCANCODE_Z);
    ASSERT_EQ(rMenu->GetFormsChosenMember(), 0);
    // The character cards have faded out; the form cards stand still.
    Tick(15);
    ASSERT_EQ(rMenu->GetFormsFormFade(), 10);
    ASSERT_EQ(rMenu->GetFormsMemberFade(), 0);
    Tap(SDL_SCANCODE_UP);
    ASSERT_EQ(rMenu->GetFormsFormCursor(), 1);
    ExpectEachNameClearOfItsPicture(
        rMenu, [&] { return rMenu->GetFormsFormFade(); }, [&]() -> const std::vector<AdventureMenu::IconCell>& { return rMenu->GetFormGrid(); },
        2u);
    ExpectNoTrouble(tPlay);
}

// "Relive": the one scene played, the sage's, in the middle: its title ("The Sage's
// Advice") keeps clear of its picture on the card grown to the front.
TEST_F(SampleCampfireCards, EachReliveTitleStaysClearOfItsPictureAsTheCardsMove)
{
    AdventureMenu* rMenu = SitAtTheCampfireAfterTheSage();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    ASSERT_TRUE(GoToEntry(rMenu, { SDL_SCANCODE_UP, SDL_SCANCODE_RIGHT }, 7));
    Tap(SDL_SCANCODE_Z);
    Tick(15);
    ASSERT_TRUE(rMenu->IsReliveActive());
    ASSERT_EQ(rMenu->GetReliveFade(), 10);
    ASSERT_EQ(rMenu->GetReliveCursor(), 0);
    ExpectEachNameClearOfItsPicture(
        rMenu, [&] { return rMenu->GetReliveFade(); }, [&]() -> const std::vector<AdventureMenu::IconCell>& { return rMenu->GetReliveGrid(); },
        1u);
    ExpectNoTrouble(tPlay);
}

// "Costumes": the words on Zev's card, his name over his calling, stand in the card at
// a size a player reads from the sofa: their block is at least a quarter taller than the
// same two lines at the name font's own size, not squeezed small beside a large picture.
TEST_F(SampleCampfireCards, TheCostumeCardsWordsReadAtTheCardsSize)
{
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    BirchFont*& rNameFont = NameFont(rMenu);
    ASSERT_NE(rNameFont, nullptr);
    BirchFont* const rFont = rNameFont;
    const BirchBitmap* rFrame = CardFrame("ICO|Frame");
    ASSERT_NE(rFrame, nullptr);
    ASSERT_NO_FATAL_FAILURE(OpenTheCostumes(rMenu, 20));
    // The two lines alone at the font's own size, one under the other.
    const CanvasReadback tOwnSize([&] {
        rFont->DrawText(683.0f, 300.0f, 8, 1.0f, "Zev");
        rFont->DrawText(683.0f, 300.0f + static_cast<float>(rFont->GetLineHeight()), 8, 1.0f, "Fencer");
    });
    const ktest::CanvasRect tOwn = ktest::BoundsOf(ktest::BrightPoints(tOwnSize, { 0.0f, 0.0f, 1366.0f, 768.0f }, 100));
    ASSERT_FALSE(tOwn.IsEmpty());
    // The card chosen, in the middle, and what its words change there.
    const CanvasReadback tShown([&] { rMenu->Render(); });
    const CanvasReadback tNameless = WithoutNames(rMenu);
    const float tHalf = static_cast<float>(rFrame->GetTrueWidth()) * 4.5f / 2.0f;
    const ktest::CanvasRect tWords =
        NamesInkIn(tShown, tNameless, { 683.0f - tHalf, 307.2f - tHalf, 683.0f + tHalf, 307.2f + tHalf });
    ASSERT_FALSE(tWords.IsEmpty()) << "the card shows no words";
    EXPECT_GE(tWords.mBottom - tWords.mTop, 1.25f * (tOwn.mBottom - tOwn.mTop))
        << "the card's words stand " << tWords.mBottom - tWords.mTop << " tall, their own size " << tOwn.mBottom - tOwn.mTop;
    ExpectNoTrouble(tPlay);
}

// "Costumes" with Zev in the Golem's shape, his look "Travelling Coat (own shape)": the
// look's name on its card stands larger than the font's own size (its first line at least
// a fifth taller than "Travelling" alone) and keeps a margin inside the card's frame, and
// the key hint stands inside the screen's margin on its plate.
TEST_F(SampleCampfireCards, TheLookCardsNameReadsAndTheHintsKeepAMargin)
{
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    BirchFont*& rNameFont = NameFont(rMenu);
    ASSERT_NE(rNameFont, nullptr);
    BirchFont* const rFont = rNameFont;
    const BirchBitmap* rFrame = CardFrame("ICO|Frame");
    ASSERT_NE(rFrame, nullptr);
    // Zev takes the Golem's shape through the form's own script, as a loaded save runs it
    // (without the line the Transform card shows).
    RunCampfireScript("Forms/Zev_Golem.lua", "Loaded");
    const std::string tActivate = ControlManager::KeyLabel("Activate");
    const std::string tCancel = ControlManager::KeyLabel("Cancel");
    ASSERT_NO_FATAL_FAILURE(OpenZevsLooks(rMenu, 20));
    // The looks open on his own clothes, the ones he wears; the coat lies below them.
    Tap(SDL_SCANCODE_DOWN);
    Tick(20);
    EXPECT_TRUE(ktest::ShowsKeyHint(DrawField(), rFont, { "Arrows: choose a look", tActivate + ": wear    " + tCancel + ": go back" }));
    BirchLinkedList* rLooks = rMenu->GetCostumeEntries(0);
    ASSERT_TRUE(rLooks && rLooks->GetNameOfElementBySlot(0));
    ASSERT_STREQ(rLooks->GetNameOfElementBySlot(0), "Travelling Coat (own shape)");

    const CanvasReadback tAlone([&] { rFont->DrawText(683.0f, 300.0f, 8, 1.0f, "Travelling"); });
    const ktest::CanvasRect tOwn = ktest::BoundsOf(ktest::BrightPoints(tAlone, { 0.0f, 0.0f, 1366.0f, 768.0f }, 100));
    ASSERT_FALSE(tOwn.IsEmpty());
    const CanvasReadback tShown([&] { rMenu->Render(); });
    const CanvasReadback tNameless = WithoutNames(rMenu);
    // The rows of the chosen card, in the middle, that the name changes.
    const float tHalf = static_cast<float>(rFrame->GetTrueWidth()) * 4.5f / 2.0f;
    const auto RowInked = [&](float y) {
        for (float x = 683.0f - tHalf; x < 683.0f + tHalf; x += 1.0f) {
            if (NamesInkAt(tShown, tNameless, x, y)) return true;
        }
        return false;
    };
    float tTop = 307.2f - tHalf;
    while (tTop < 307.2f + tHalf && !RowInked(tTop)) tTop += 1.0f;
    ASSERT_LT(tTop, 307.2f + tHalf) << "the look's card shows no name";
    float tBottom = tTop;
    while (tBottom < 307.2f + tHalf && RowInked(tBottom)) tBottom += 1.0f;
    EXPECT_GE(tBottom - tTop, 1.2f * (tOwn.mBottom - tOwn.mTop))
        << "the name's first line stands " << tBottom - tTop << " tall, at the font's own size " << tOwn.mBottom - tOwn.mTop;
    // Inside the frame's edge (two of its pixels) the name keeps a margin of the screen's
    // pixels on both sides, not running edge to edge.
    const ktest::CanvasRect tName =
        NamesInkIn(tShown, tNameless, { 683.0f - tHalf, 307.2f - tHalf, 683.0f + tHalf, 307.2f + tHalf });
    const float tLeft = tName.mLeft, tRight = tName.mRight;
    const float tInnerLeft = 683.0f - tHalf + 2.0f * 4.5f, tInnerRight = 683.0f + tHalf - 2.0f * 4.5f;
    EXPECT_GE(tLeft - tInnerLeft, 5.0f) << "the name runs onto the frame's left edge";
    EXPECT_GE(tInnerRight - tRight, 5.0f) << "the name runs onto the frame's right edge";
    ExpectNoTrouble(tPlay);
}

// "Costumes" with Zev in the Golem's shape and the sash unlocked by its code: Zev's three
// looks, their names ending " (own shape)", each chosen in turn. On every card, chosen or
// not, the look's name stands whole inside the card's ring at the name font's own size or
// larger: its first line as tall as its first word alone, its ink as wide as its widest
// word alone and at least nine tenths of the whole name's ink at the font's own size.
TEST_F(SampleCampfireCards, EveryLookCardsNameStandsWholeInsideItsCard)
{
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    BirchFont*& rNameFont = NameFont(rMenu);
    ASSERT_NE(rNameFont, nullptr);
    BirchFont* const rFont = rNameFont;
    RunCampfireScript("Forms/Zev_Golem.lua", "Loaded");
    // The code the password box hands the costume script.
    RunCampfireScript("CostumeResolve.lua", "lanterns");
    ASSERT_NO_FATAL_FAILURE(OpenZevsLooks(rMenu, 20));
    const BirchLinkedList* rLooks = rMenu->GetCostumeEntries(0);
    ASSERT_TRUE(rLooks && rLooks->GetListSize() == 3);
    ASSERT_STREQ(rLooks->GetNameOfElementBySlot(0), "Travelling Coat (own shape)");
    // The ink a text leaves alone over black, drawn as an unchosen card's name is: its box
    // and the number of points it changes.
    const auto Alone = [&](const std::string& pText, float pBrightness) {
        const CanvasReadback tDrawn([&] {
            KestrelColor::SetMixer(pBrightness, pBrightness, pBrightness, 1.0f);
            rFont->DrawText(683.0f, 300.0f, 8, 1.0f, pText.c_str());
            KestrelColor::ClearMixer();
        });
        ktest::CanvasRect tBox{ 1366.0f, 768.0f, 0.0f, 0.0f };
        int tPoints = 0;
        for (float y = 250.0f; y < 360.0f; y += 1.0f) {
            for (float x = 383.0f; x < 983.0f; x += 1.0f) {
                const Colour c = Pixel(tDrawn, x, y);
                if (c[0] + c[1] + c[2] < 60) continue;
                tPoints++;
                tBox = { std::min(tBox.mLeft, x), std::min(tBox.mTop, y), std::max(tBox.mRight, x + 1.0f),
                         std::max(tBox.mBottom, y + 1.0f) };
            }
        }
        return std::make_pair(tBox, tPoints);
    };
    // Opened on the look he wears, his own clothes above the middle; then the coat in the
    // middle and the sash under it.
    const int cxCursors[] = { 1, 0, 2 };
    CardRow tLooks;
    ASSERT_NO_FATAL_FAILURE(ReadRow(rMenu, Row::Looks, tLooks));
    for (int tStep = 0; tStep < 3; tStep++) {
        StepTo(tStep, SDL_SCANCODE_DOWN);
        ASSERT_EQ(rMenu->GetCostumeEntryCursor(), cxCursors[tStep]);
        const CanvasReadback tShown([&] { rMenu->Render(); });
        const CanvasReadback tNameless = WithoutNames(rMenu);
        for (int c = 0; c < 3; c++) {
            const std::string tLook = tLooks.mNames[c];
            SCOPED_TRACE(tLook + (c == cxCursors[tStep] ? ", chosen" : ", not chosen"));
            DrawnCard tDrawn;
            ASSERT_NO_FATAL_FAILURE(ReadCard(tNameless, tLooks.mPlaces[c].first, tLooks.mPlaces[c].second, tDrawn));
            // Inside the ring.
            const float tRing = tDrawn.Ring();
            const ktest::CanvasRect tCard = tDrawn.mBox;
            const ktest::CanvasRect tName = NamesInkIn(tShown, tNameless, tCard);
            ASSERT_FALSE(tName.IsEmpty()) << "the card shows no name";
            EXPECT_GE(tName.mLeft, tCard.mLeft + tRing) << "the name runs onto the ring's left";
            EXPECT_LE(tName.mRight, tCard.mRight - tRing) << "the name runs onto the ring's right";
            EXPECT_GE(tName.mTop, tCard.mTop + tRing) << "the name runs onto the ring's top";
            EXPECT_LE(tName.mBottom, tCard.mBottom - tRing) << "the name runs onto the ring's foot";
            int tPoints = 0;
            for (float y = tCard.mTop; y < tCard.mBottom; y += 1.0f) {
                for (float x = tCard.mLeft; x < tCard.mRight; x += 1.0f) tPoints += NamesInkAt(tShown, tNameless, x, y) ? 1 : 0;
            }
            // The name's first line: its rows down from the top until a row without ink.
            const auto RowInked = [&](float y) {
                for (float x = tCard.mLeft; x < tCard.mRight; x += 1.0f) {
                    if (NamesInkAt(tShown, tNameless, x, y)) return true;
                }
                return false;
            };
            float tFirstLine = tName.mTop;
            while (tFirstLine < tName.mBottom && RowInked(tFirstLine)) tFirstLine += 1.0f;
            const std::string tFirstWord = tLook.substr(0, tLook.find(' '));
            std::string tWidest;
            for (size_t at = 0; at < tLook.size();) {
                const size_t tEnd = std::min(tLook.find(' ', at), tLook.size());
                const std::string tWord = tLook.substr(at, tEnd - at);
                if (rFont->GetTextWidth(tWord.c_str()) > rFont->GetTextWidth(tWidest.c_str())) tWidest = tWord;
                at = tEnd + 1;
            }
            const auto tWordAlone = Alone(tFirstWord, 0.75f);
            const auto tWidestAlone = Alone(tWidest, 0.75f);
            const auto tWholeAlone = Alone(tLook, 0.75f);
            EXPECT_GE(tFirstLine - tName.mTop, tWordAlone.first.mBottom - tWordAlone.first.mTop - 1.0f)
                << "the first line stands shorter than \"" << tFirstWord << "\" at the font's own size";
            EXPECT_GE(tName.mRight - tName.mLeft, tWidestAlone.first.mRight - tWidestAlone.first.mLeft - 1.0f)
                << "the name stands narrower than \"" << tWidest << "\" at the font's own size";
            EXPECT_GE(static_cast<float>(tPoints), 0.9f * static_cast<float>(tWholeAlone.second))
                << "the name leaves " << tPoints << " points of ink, at the font's own size " << tWholeAlone.second;
        }
    }
    ExpectNoTrouble(tPlay);
}

void SampleCampfireCards::ExpectFaceAndNameClearOfTheRing(const CanvasReadback& pShown, const CanvasReadback& pNameless,
                                                          const CanvasReadback& pBare, float pX, float pY)
{
    DrawnCard tDrawn;
    ASSERT_NO_FATAL_FAILURE(ReadCard(pBare, pX, pY, tDrawn));
    // Inside the ring, with a screen pixel clear for the face and two for the name.
    const float tRing = tDrawn.Ring();
    const ktest::CanvasRect tCard = tDrawn.mBox;
    const auto Inside = [&](float pClear) {
        return ktest::CanvasRect{ tCard.mLeft + tRing + pClear, tCard.mTop + tRing + pClear, tCard.mRight - tRing - pClear,
                                  tCard.mBottom - tRing - pClear };
    };
    const ktest::CanvasRect tFace = NamesInkIn(pNameless, pBare, tCard);
    const ktest::CanvasRect tName = NamesInkIn(pShown, pNameless, tCard);
    ASSERT_FALSE(tFace.IsEmpty()) << "the card shows no face";
    ASSERT_FALSE(tName.IsEmpty()) << "the card shows no name";
    const auto Show = [](const ktest::CanvasRect& r) {
        return "(" + std::to_string(r.mLeft) + ", " + std::to_string(r.mTop) + ") - (" + std::to_string(r.mRight) + ", " +
               std::to_string(r.mBottom) + ")";
    };
    EXPECT_TRUE(Inside(1.0f).Holds(tFace))
        << "the face " << Show(tFace) << " reaches the ring, whose inside less a pixel is " << Show(Inside(1.0f));
    EXPECT_TRUE(Inside(2.0f).Holds(tName))
        << "the name " << Show(tName) << " reaches the ring, whose inside less two pixels is " << Show(Inside(2.0f));
    EXPECT_LE(tFace.mBottom, tName.mTop) << "the name runs up into the face";
}

void SampleCampfireCards::ReadRow(AdventureMenu* pMenu, Row pRow, CardRow& rCards)
{
    rCards = CardRow();
    if (pRow == Row::Members || pRow == Row::Forms) {
        const bool tForms = pRow == Row::Forms;
        const std::vector<AdventureMenu::IconCell>& rGrid = tForms ? pMenu->GetFormGrid() : pMenu->GetFormMemberGrid();
        std::vector<BirchBitmap*>& rFaces = tForms ? pMenu->GetFormPictures() : pMenu->GetFormMemberPortraits();
        ASSERT_EQ(rFaces.size(), rGrid.size());
        for (size_t c = 0; c < rGrid.size(); c++) {
            rCards.mPlaces.emplace_back(rGrid[c].mGrid.mXPos, rGrid[c].mGrid.mYPos);
            rCards.mFaces.push_back(&rFaces[c]);
            rCards.mNames.push_back(tForms ? pMenu->GetFormScripts()[c].first : pMenu->GetFormMemberNames()[c]);
            rCards.mWorn.push_back(false);
        }
        rCards.mCursor = [pMenu, tForms] { return tForms ? pMenu->GetFormsFormCursor() : pMenu->GetFormsMemberCursor(); };
        return;
    }
    const bool tLooks = pRow == Row::Looks;
    BirchLinkedList* rList = tLooks ? pMenu->GetCostumeEntries(0) : pMenu->GetCostumeHeadings();
    BirchLinkedList* rGrid = tLooks ? pMenu->GetCostumeEntryGrid() : pMenu->GetCostumeHeadingGrid();
    ASSERT_TRUE(rList && rList->GetListSize() > 0 && rGrid);
    for (int c = 0; c < rList->GetListSize(); c++) {
        const GridPackage* rCell = static_cast<const GridPackage*>(rGrid->GetElementBySlot(c));
        ASSERT_NE(rCell, nullptr);
        rCards.mPlaces.emplace_back(rCell->mXPos, rCell->mYPos);
        rCards.mNames.emplace_back(rList->GetNameOfElementBySlot(c));
        if (tLooks) {
            auto* rPack = static_cast<AdventureMenu::CostumeEntryPack*>(rList->GetElementBySlot(c));
            rCards.mFaces.push_back(&rPack->rImage);
            rCards.mWorn.push_back(rPack->mIsWorn);
        } else {
            rCards.mFaces.push_back(&static_cast<AdventureMenu::CostumeHeadingPack*>(rList->GetElementBySlot(c))->rImage);
            rCards.mWorn.push_back(false);
        }
    }
    rCards.mCursor = [pMenu, tLooks] { return tLooks ? pMenu->GetCostumeEntryCursor() : pMenu->GetCostumeHeadingCursor(); };
}

// "Costumes", Zev's three looks (the sash unlocked by its code), in his own shape and in
// the Golem's, each chosen in turn. On every card, chosen (grown) or not, the face stands
// inside the ring by what it shows: its highest shown pixel at least a screen pixel under
// the ring, its sides clear of it, and its foot above the name; and the name's ink keeps
// at least two screen pixels clear of the ring on every side.
struct LookShape
{
    const char* mForm;  // the form script Zev takes first, or null for his own shape
    const char* mFirstLook;
};
const LookShape cxLookShapes[] = { { nullptr, "Travelling Coat" }, { "Zev_Golem.lua", "Travelling Coat (own shape)" } };
class SampleCampfireLookCards : public SampleCampfireCards, public ::testing::WithParamInterface<LookShape>
{
};

TEST_P(SampleCampfireLookCards, EveryLookCardsFaceAndNameKeepClearOfItsRing)
{
    const LookShape& rShape = GetParam();
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    ASSERT_NE(NameFont(rMenu), nullptr);
    if (rShape.mForm) RunCampfireScript(std::string("Forms/") + rShape.mForm, "Loaded");
    RunCampfireScript("CostumeResolve.lua", "lanterns");
    ASSERT_NO_FATAL_FAILURE(OpenZevsLooks(rMenu, 20));
    BirchLinkedList* rLooks = rMenu->GetCostumeEntries(0);
    ASSERT_TRUE(rLooks && rLooks->GetListSize() == 3);
    ASSERT_STREQ(rLooks->GetNameOfElementBySlot(0), rShape.mFirstLook);
    CardRow tLooks;
    ASSERT_NO_FATAL_FAILURE(ReadRow(rMenu, Row::Looks, tLooks));
    for (int tStep = 0; tStep < 3; tStep++) {
        StepTo(tStep, SDL_SCANCODE_DOWN);
        const int tChosen = tLooks.mCursor();
        const CanvasReadback tShown([&] { rMenu->Render(); });
        const CanvasReadback tNameless = WithoutNames(rMenu);
        const CanvasReadback tBare = WithoutPictures(rMenu, tLooks.mFaces);
        for (int c = 0; c < 3; c++) {
            SCOPED_TRACE(tLooks.mNames[c] + (c == tChosen ? ", chosen" : ", not chosen"));
            ASSERT_NO_FATAL_FAILURE(
                ExpectFaceAndNameClearOfTheRing(tShown, tNameless, tBare, tLooks.mPlaces[c].first, tLooks.mPlaces[c].second));
        }
    }
    ExpectNoTrouble(tPlay);
}
INSTANTIATE_TEST_SUITE_P(Shapes, SampleCampfireLookCards, ::testing::ValuesIn(cxLookShapes),
                         [](const ::testing::TestParamInfo<LookShape>& pInfo) { return pInfo.param.mForm ? "Golem" : "Own"; });

// "Transform", Zev chosen: his form cards, each first at rest (the cursor on the human
// form) and then grown (the cursor on the Golem), or the other way round. On every form's
// card its face stands inside the ring by what it shows, at least a screen pixel clear of
// it on every side, and its name stays whole: inside the ring by two, under the face.
struct FormCard
{
    size_t mSlot;
    const char* mName;
};
const FormCard cxFormCards[] = { { 0, "Human (worn)" }, { 1, "Golem" } };
class SampleCampfireFormCards : public SampleCampfireCards, public ::testing::WithParamInterface<FormCard>
{
};

TEST_P(SampleCampfireFormCards, EachFormCardsFaceAndNameKeepClearOfItsRing)
{
    const FormCard& rForm = GetParam();
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    ASSERT_NE(NameFont(rMenu), nullptr);
    ASSERT_NO_FATAL_FAILURE(OpenTheTransform(rMenu, 12));
    Tap(SDL_SCANCODE_Z);
    Tick(15);
    ASSERT_EQ(rMenu->GetFormsFormFade(), 10);
    ASSERT_EQ(rMenu->GetFormGrid().size(), 2u);
    ASSERT_EQ(rMenu->GetFormScripts()[rForm.mSlot].first, rForm.mName);
    CardRow tForms;
    ASSERT_NO_FATAL_FAILURE(ReadRow(rMenu, Row::Forms, tForms));
    for (int tStep = 0; tStep < 2; tStep++) {
        StepTo(tStep, SDL_SCANCODE_UP);
        const int tChosen = tForms.mCursor();
        ASSERT_EQ(tChosen, tStep);
        SCOPED_TRACE(std::string(rForm.mName) + (static_cast<size_t>(tChosen) == rForm.mSlot ? ", chosen" : ", not chosen"));
        const CanvasReadback tShown([&] { rMenu->Render(); });
        const CanvasReadback tNameless = WithoutNames(rMenu);
        const CanvasReadback tBare = WithoutPictures(rMenu, tForms.mFaces);
        const std::pair<float, float>& rPlace = tForms.mPlaces[rForm.mSlot];
        ASSERT_NO_FATAL_FAILURE(ExpectFaceAndNameClearOfTheRing(tShown, tNameless, tBare, rPlace.first, rPlace.second));
    }
    ExpectNoTrouble(tPlay);
}
INSTANTIATE_TEST_SUITE_P(Forms, SampleCampfireFormCards, ::testing::ValuesIn(cxFormCards),
                         [](const ::testing::TestParamInfo<FormCard>& pInfo) { return pInfo.param.mSlot == 0 ? "Human" : "Golem"; });

// "Transform" and "Costumes", with Zev in his own shape and in the Golem's: the first
// page, "Select a Character", its cards each chosen in turn. On every member's card,
// chosen (grown) or not, the face stands inside the ring by what it shows and the name
// stays whole under it, as on the form and look cards.
struct SelectRow
{
    const char* mName;
    const char* mForm;  // the form script Zev takes first, or null for his own shape
    bool mCostumes;     // the costumes' row, or else the forms'
};
const SelectRow cxSelectRows[] = { { "TransformOwn", nullptr, false },
                                   { "TransformGolem", "Zev_Golem.lua", false },
                                   { "CostumesOwn", nullptr, true },
                                   { "CostumesGolem", "Zev_Golem.lua", true } };
void PrintTo(const SelectRow& pRow, std::ostream* pOut) { *pOut << pRow.mName; }
class SampleCampfireSelectRow : public SampleCampfireCards, public ::testing::WithParamInterface<SelectRow>
{
};

TEST_P(SampleCampfireSelectRow, EveryMembersCardsFaceAndNameKeepClearOfItsRing)
{
    const SelectRow& rRow = GetParam();
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    ASSERT_NE(NameFont(rMenu), nullptr);
    if (rRow.mForm) RunCampfireScript(std::string("Forms/") + rRow.mForm, "Loaded");
    // The row's cards: where each stands once the row is out, and its picture.
    if (rRow.mCostumes) {
        ASSERT_NO_FATAL_FAILURE(OpenTheCostumes(rMenu, 20));
    } else {
        ASSERT_NO_FATAL_FAILURE(OpenTheTransform(rMenu, 15));
        ASSERT_EQ(rMenu->GetFormsMemberFade(), 10);
    }
    CardRow tCards;
    ASSERT_NO_FATAL_FAILURE(ReadRow(rMenu, rRow.mCostumes ? Row::Headings : Row::Members, tCards));
    ASSERT_FALSE(tCards.mPlaces.empty());
    for (size_t tStep = 0; tStep < tCards.mPlaces.size(); tStep++) {
        StepTo(static_cast<int>(tStep), SDL_SCANCODE_RIGHT);
        ASSERT_EQ(tCards.mCursor(), static_cast<int>(tStep));
        const CanvasReadback tShown([&] { rMenu->Render(); });
        const CanvasReadback tNameless = WithoutNames(rMenu);
        const CanvasReadback tBare = WithoutPictures(rMenu, tCards.mFaces);
        for (size_t c = 0; c < tCards.mPlaces.size(); c++) {
            SCOPED_TRACE(tCards.mNames[c] + (c == tStep ? ", chosen" : ", not chosen"));
            ASSERT_NE(*tCards.mFaces[c], nullptr) << "the card names no picture";
            ASSERT_NO_FATAL_FAILURE(
                ExpectFaceAndNameClearOfTheRing(tShown, tNameless, tBare, tCards.mPlaces[c].first, tCards.mPlaces[c].second));
        }
    }
    ExpectNoTrouble(tPlay);
}
INSTANTIATE_TEST_SUITE_P(Rows, SampleCampfireSelectRow, ::testing::ValuesIn(cxSelectRows),
                         [](const ::testing::TestParamInfo<SelectRow>& pInfo) { return std::string(pInfo.param.mName); });

// "Costumes", Zev's card, down to "Travelling Coat": back on the field, every facing of Zev's
// walking figure shows the coat's brown where his blue tunic was.
TEST_F(SampleCampfireCards, AChosenCostumeShowsOnZevsFigure)
{
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    TilemapActor* rZev = ZevOnTheField();
    ASSERT_NE(rZev, nullptr);
    for (int tFacing : { 0, 2, 4, 6 }) {
        ASSERT_GT(FramePixelsNear(rZev, tFacing, cxTunic), 20) << tFacing;
        ASSERT_EQ(FramePixelsNear(rZev, tFacing, cxCoat), 0) << tFacing;
    }
    ASSERT_NO_FATAL_FAILURE(OpenZevsLooks(rMenu, 12));
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_Z);
    Tick(2);
    ASSERT_NO_FATAL_FAILURE(BackToTheField(rMenu));
    for (int tFacing : { 0, 2, 4, 6 }) {
        SCOPED_TRACE(tFacing);
        EXPECT_GT(FramePixelsNear(rZev, tFacing, cxCoat), 20) << "the coat does not show on Zev's figure";
        EXPECT_EQ(FramePixelsNear(rZev, tFacing, cxTunic), 0) << "Zev's figure still shows his tunic";
    }
    ExpectNoTrouble(tPlay);
}

// After a costume, "Own Clothes" on Zev's card takes him back to his own look: his
// walking figure shows his blue tunic again in every facing, without the coat, and the
// card marks his own clothes as the look he wears.
TEST_F(SampleCampfireCards, OwnClothesTakeZevBackToHisOwnLook)
{
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    TilemapActor* rZev = ZevOnTheField();
    ASSERT_NE(rZev, nullptr);
    // Zev's looks: the coat in the middle, his own clothes above it.
    ASSERT_NO_FATAL_FAILURE(OpenZevsLooks(rMenu, 12));
    const BirchLinkedList* rLooks = rMenu->GetCostumeEntries(0);
    ASSERT_NE(rLooks, nullptr);
    ASSERT_GE(rLooks->GetListSize(), 2);
    EXPECT_STREQ(rLooks->GetNameOfElementBySlot(0), "Travelling Coat");
    EXPECT_STREQ(rLooks->GetNameOfElementBySlot(1), "Own Clothes");
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_Z);
    Tick(2);
    ASSERT_GT(FramePixelsNear(rZev, 4, cxCoat), 20) << "the coat was not put on";
    Tap(SDL_SCANCODE_UP);
    Tap(SDL_SCANCODE_Z);
    Tick(2);
    // The card marks what he wears once the looks are listed again.
    Tap(SDL_SCANCODE_X);
    Tick(12);
    Tap(SDL_SCANCODE_Z);
    Tick(12);
    rLooks = rMenu->GetCostumeEntries(0);
    ASSERT_NE(rLooks, nullptr);
    ASSERT_GE(rLooks->GetListSize(), 2);
    EXPECT_TRUE(static_cast<const AdventureMenu::CostumeEntryPack*>(rLooks->GetElementBySlot(1))->mIsWorn);
    EXPECT_FALSE(static_cast<const AdventureMenu::CostumeEntryPack*>(rLooks->GetElementBySlot(0))->mIsWorn);
    ASSERT_NO_FATAL_FAILURE(BackToTheField(rMenu));
    for (int tFacing : { 0, 2, 4, 6 }) {
        SCOPED_TRACE(tFacing);
        EXPECT_GT(FramePixelsNear(rZev, tFacing, cxTunic), 20) << "Zev's figure does not show his tunic again";
        EXPECT_EQ(FramePixelsNear(rZev, tFacing, cxCoat), 0) << "Zev's figure still wears the coat";
    }
    ExpectNoTrouble(tPlay);
}

// "Transform", on its first page (the party's cards) and on Zev's forms, and "Costumes" on
// Zev's looks (a new game's, and with the Golem form loaded), each card chosen in turn with
// the sample's window showing the canvas 1:1. On every card, chosen (grown) or not, worn or
// not, the name reads whole with its letters apart: across its lines it shows as many marks
// (runs of inked columns) as its words alone at the name font's own size (and the worn
// card's "Worn" line its own), so no letter loses a stroke ("Human" reading "I luman") and
// no two letters touch ("vidovi", "Cbthes").
enum class CardPage { Party, Forms, Looks, GolemLooks };
struct TransformPage
{
    const char* mName;
    CardPage mPage;
};
const TransformPage cxTransformPages[] = { { "Party", CardPage::Party },
                                           { "Forms", CardPage::Forms },
                                           { "Looks", CardPage::Looks },
                                           { "GolemLooks", CardPage::GolemLooks } };
class SampleCampfireTransformNames : public SampleCampfireCards, public ::testing::WithParamInterface<TransformPage>
{
};

TEST_P(SampleCampfireTransformNames, EveryCardsNameReadsWholeWithItsLettersApart)
{
    const TransformPage& rPage = GetParam();
    const bool tForms = rPage.mPage == CardPage::Forms;
    const bool tLooks = rPage.mPage == CardPage::Looks || rPage.mPage == CardPage::GolemLooks;
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    BirchFont* rFont = NameFont(rMenu);
    ASSERT_NE(rFont, nullptr);
    if (tLooks) {
        if (rPage.mPage == CardPage::GolemLooks) RunCampfireScript("Forms/Zev_Golem.lua", "Loaded");
        ASSERT_NO_FATAL_FAILURE(OpenZevsLooks(rMenu, 20));
    } else {
        ASSERT_NO_FATAL_FAILURE(OpenTheTransform(rMenu, 15));
        if (tForms) {
            Tap(SDL_SCANCODE_Z);
            Tick(15);
            ASSERT_EQ(rMenu->GetFormsFormFade(), 10);
        }
    }
    CardRow tRow;
    ASSERT_NO_FATAL_FAILURE(ReadRow(rMenu, tLooks ? Row::Looks : (tForms ? Row::Forms : Row::Members), tRow));
    const auto NameOf = [&](size_t c) { return tRow.mNames[c]; };
    const auto WornAt = [&](size_t c) { return static_cast<bool>(tRow.mWorn[c]); };
    const size_t tCards = tRow.mPlaces.size();
    ASSERT_GE(tCards, 2u);
    std::vector<bool> tSeenChosen(tCards, false);
    std::vector<float> tRestWidth(tCards, 0.0f), tChosenWidth(tCards, 0.0f);
    for (size_t tStep = 0; tStep < tCards; tStep++) {
        StepTo(static_cast<int>(tStep), tForms ? SDL_SCANCODE_UP : (tLooks ? SDL_SCANCODE_DOWN : SDL_SCANCODE_RIGHT));
        const int tChosenCard = tRow.mCursor();
        ASSERT_GE(tChosenCard, 0);
        ASSERT_LT(tChosenCard, static_cast<int>(tCards));
        if (!tLooks) {
            ASSERT_EQ(tChosenCard, static_cast<int>(tStep));
        }
        tSeenChosen[tChosenCard] = true;
        // Read in the sample's window, after a frame drawn at its size.
        const ktest::SampleWindowSize tWindow;
        ShowAtTheSamplesSize();
        const CanvasReadback tShown([&] { rMenu->Render(); });
        const CanvasReadback tNameless = WithoutNames(rMenu);
        for (size_t c = 0; c < tCards; c++) {
            const bool tChosen = static_cast<int>(c) == tChosenCard;
            SCOPED_TRACE(NameOf(c) + (tChosen ? ", chosen" : ", not chosen") + (WornAt(c) ? ", worn" : ""));
            DrawnCard tCard;
            ASSERT_NO_FATAL_FAILURE(ReadCard(tNameless, tRow.mPlaces[c].first, tRow.mPlaces[c].second, tCard));
            const int tMarks = MarksAcross(tShown, tNameless, tCard.mBox);
            // The name's width: on the worn look's card the chosen name stands at the rest card's
            // size or half as large again and more, never between, where letters run together.
            const ktest::CanvasRect tInk = NamesInkIn(tShown, tNameless, tCard.mBox);
            if (WornAt(c) && !tInk.IsEmpty()) (tChosen ? tChosenWidth : tRestWidth)[c] = tInk.mRight - tInk.mLeft;
            const float tBrightness = tChosen ? 1.0f : 0.75f;
            const int tWornMarks = WornAt(c) ? MarksOfWords(rFont, "Worn", tBrightness) : 0;
            EXPECT_EQ(tMarks, MarksOfWords(rFont, NameOf(c), tBrightness) + tWornMarks)
                << "the name does not read whole, its letters apart";
        }
    }
    for (size_t c = 0; c < tCards; c++) {
        EXPECT_TRUE(tSeenChosen[c]) << NameOf(c) << " was never chosen";
        if (!WornAt(c) || tRestWidth[c] <= 0.0f) continue;
        const float tGrowth = tChosenWidth[c] / tRestWidth[c];
        EXPECT_TRUE(tGrowth <= 1.05f || tGrowth >= 1.45f)
            << NameOf(c) << " grows " << tGrowth << " times when chosen, to a size where its letters run together";
    }
    ExpectNoTrouble(tPlay);
}
INSTANTIATE_TEST_SUITE_P(Pages, SampleCampfireTransformNames, ::testing::ValuesIn(cxTransformPages),
                         [](const ::testing::TestParamInfo<TransformPage>& pInfo) { return std::string(pInfo.param.mName); });

// "Costumes", Zev's three looks (the sash unlocked by its code), each chosen in turn: the
// "Worn" line of the look he wears belongs plainly to its own card. Read down through the
// middle of that card to the card under it, the text lowest before the lower card stands
// nearer the worn card (or inside it) than the lower card.
TEST_F(SampleCampfireCards, TheWornLineBelongsToItsOwnCard)
{
    AdventureMenu* rMenu = SitAtTheCampfire();
    ASSERT_NE(rMenu, nullptr);
    ktest::StderrCapture tPlay;
    ASSERT_NE(NameFont(rMenu), nullptr);
    RunCampfireScript("CostumeResolve.lua", "lanterns");
    ASSERT_NO_FATAL_FAILURE(OpenZevsLooks(rMenu, 20));
    CardRow tLooks;
    ASSERT_NO_FATAL_FAILURE(ReadRow(rMenu, Row::Looks, tLooks));
    ASSERT_EQ(tLooks.mPlaces.size(), 3u);
    int tWorn = -1;
    for (int c = 0; c < 3; c++) {
        if (tLooks.mWorn[c]) tWorn = c;
    }
    ASSERT_GE(tWorn, 0) << "no look is marked worn";
    const float tX = tLooks.mPlaces[tWorn].first, tY = tLooks.mPlaces[tWorn].second;
    const auto Lit = [](const Colour& c) { return c[0] + c[1] + c[2] >= 30; };
    // Opened on the look he wears; then each look in the middle and below it.
    const int cxCursors[] = { 1, 0, 2 };
    for (int tStep = 0; tStep < 3; tStep++) {
        StepTo(tStep, SDL_SCANCODE_DOWN);
        ASSERT_EQ(tLooks.mCursor(), cxCursors[tStep]);
        SCOPED_TRACE(tLooks.mNames[cxCursors[tStep]] + " chosen");
        const ktest::SampleWindowSize tWindow;
        ShowAtTheSamplesSize();
        const CanvasReadback tShown([&] { rMenu->Render(); });
        const CanvasReadback tNameless = WithoutNames(rMenu);
        // Down the worn card's middle: its foot, then the top of the card under it.
        float tFoot = tY;
        while (tFoot < 768.0f && Lit(Pixel(tNameless, tX, tFoot))) tFoot += 1.0f;
        float tNextTop = tFoot;
        while (tNextTop < 768.0f && !Lit(Pixel(tNameless, tX, tNextTop))) tNextTop += 1.0f;
        ASSERT_LT(tNextTop, tY + 136.6f) << "no card stands under the worn one";
        // The text lowest above the lower card, and the top of its line.
        const auto RowInked = [&](float y) {
            for (float x = tX - 40.0f; x < tX + 40.0f; x += 1.0f) {
                if (NamesInkAt(tShown, tNameless, x, y)) return true;
            }
            return false;
        };
        float tLow = tNextTop - 1.0f;
        while (tLow > tY && !RowInked(tLow)) tLow -= 1.0f;
        ASSERT_GT(tLow, tY) << "no text under the worn card's middle";
        float tLineTop = tLow;
        while (tLineTop > tY && RowInked(tLineTop - 1.0f)) tLineTop -= 1.0f;
        const float tToOwn = std::max(0.0f, tLineTop - tFoot);
        const float tToNext = tNextTop - (tLow + 1.0f);
        EXPECT_GT(tToNext, tToOwn) << "the worn line stands " << tToOwn << " under its card and " << tToNext
                                   << " over the next";
    }
    ExpectNoTrouble(tPlay);
}

} // namespace
