// The sample's deck editor as a player reads it, in the sample's own faces: every kind
// of card shows its word, a "-" or "+" that can change its count no more is dimmed, and
// nothing the pointer lit on the level below stays lit beside the editor.
#include "textadv/screens/SampleTextFixture.h"

#include "textadv/level/LocalityCategory.h"
#include "textadv/wordcards/WordCard.h"
#include "textadv/wordcards/WordCombat.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class SampleDeckEditor : public ktest::SampleTextScreens
{
protected:
    void RegisterLevelFonts() override
    {
        SampleTextScreens::RegisterLevelFonts();
        RegisterSampleLevelFonts();
        ASSERT_TRUE(Run("Font_SetProperty('Add Alias', 'Sans 24', 'Deck Editor Main')\n"
                        "Font_SetProperty('Add Alias', 'Sans 16', 'Deck Editor Small')"));
    }

    // The brightness of a box as drawn: the sum of its pixels' channels.
    static long Brightness(ktest::PieceReader& rReader, const TwoDimensionReal& pBox)
    {
        long tSum = 0;
        for (int y = static_cast<int>(pBox.mTop); y < static_cast<int>(pBox.mBot); y++) {
            for (int x = static_cast<int>(pBox.mLft); x < static_cast<int>(pBox.mRgt); x++) {
                const ktest::RGB tPixel = rReader.At(x, y);
                tSum += tPixel.r + tPixel.g + tPixel.b;
            }
        }
        return tSum;
    }

    // The page a question mark opens, its lines joined by spaces.
    void OpenHelpPage(DeckEditor* pEditor, int pButton, std::string& pPage)
    {
        ClickIn(pEditor->GetButton(pButton).mRect);
        ASSERT_TRUE(pEditor->IsHelpMode());
        for (int k = 0; k < DeckEditor::cxHelpLines - 1; k++) {
            if (pEditor->GetHelpString(k)) pPage += std::string(pEditor->GetHelpString(k)) + " ";
        }
    }
    // Any click closes an open page.
    void CloseHelpPage(DeckEditor* pEditor)
    {
        ClickAt(683.0f, 700.0f);
        Ticks(DeckEditor::cxFadeTicks);
        ASSERT_FALSE(pEditor->IsHelpMode());
    }

    // The editor's backing is as wide as the canvas: uploaded whole.
    ktest::ValueGuard<int> mMaxTexture{ BirchBitmap::xMaxTextureSize, 4096 };
};

// The "and" and "of" cards, whose picture is a plain face, carry their word on it as the
// fight writes it: white letters on the front card of each row, inside its rim.
TEST_F(SampleDeckEditor, TheAndAndOfCardsShowTheirWord)
{
    DeckEditor* rEditor = LaunchToDeckEditor();
    ASSERT_NE(rEditor, nullptr);
    Ticks(DeckEditor::cxFadeTicks);
    ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
    for (const int tHand : { 8, 9 }) {
        const DeckEditor::Hand& rHand = rEditor->GetHand(tHand);
        SCOPED_TRACE(rHand.mName);
        ASSERT_GT(rHand.mCount, 0);
        // The front card: the last one lit, 56 x 85, drawn 14 pixels below the row's top.
        const int tLft = static_cast<int>(rHand.mRect.mLft) + 13 + 22 * (rHand.mCount - 1);
        const int tTop = static_cast<int>(rHand.mRect.mTop) + 14;
        int tInk = 0;
        for (int y = tTop + 4; y < tTop + 81; y++) {
            for (int x = tLft + 4; x < tLft + 52; x++) {
                const ktest::RGB tPixel = tReader.At(x, y);
                tInk += std::min({ tPixel.r, tPixel.g, tPixel.b }) >= 200 ? 1 : 0;
            }
        }
        EXPECT_GE(tInk, 15) << "no word on the card";
    }
}

// The sample's Death row holds one card and its Life row one of ten: once "-" has taken
// the last Death card out, that "-" is dimmed, and once "+" has filled the Life row, that
// "+" is; a press on either changes nothing.
TEST_F(SampleDeckEditor, APlusOrMinusThatCanChangeNothingIsDimmed)
{
    DeckEditor* rEditor = LaunchToDeckEditor();
    ASSERT_NE(rEditor, nullptr);
    Ticks(DeckEditor::cxFadeTicks);
    ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
    struct Case
    {
        const char* mWhat;
        int mHand;
        bool mPlus;
        int mLimit;
    };
    for (const Case& rCase : { Case{ "Death -", 5, false, 0 }, Case{ "Life +", 4, true, 10 } }) {
        SCOPED_TRACE(rCase.mWhat);
        const int tButton = DeckEditor::cxFirstHandButton + 2 * rCase.mHand + (rCase.mPlus ? 0 : 1);
        const TwoDimensionReal& rBox = rEditor->GetButton(tButton).mRect;
        const TwoDimensionReal tFace = rBox;
        tReader.Redraw();
        const long tLit = Brightness(tReader, tFace);
        while (rEditor->GetHand(rCase.mHand).mCount != rCase.mLimit) {
            const int tBefore = rEditor->GetHand(rCase.mHand).mCount;
            ClickIn(rBox);
            ASSERT_NE(rEditor->GetHand(rCase.mHand).mCount, tBefore) << "the button does not act";
        }
        tReader.Redraw();
        EXPECT_LT(Brightness(tReader, tFace), tLit * 7 / 10) << "not dimmed at the limit";
        ClickIn(rBox);
        EXPECT_EQ(rEditor->GetHand(rCase.mHand).mCount, rCase.mLimit);
    }
}

// Every row's "+" stands whole right of its row of cards, as its "-" stands left of
// them: the place of its tenth card ends left of the button, and the button's rim and
// sign show as much on its left third as on its right.
TEST_F(SampleDeckEditor, EachPlusStandsWholeBesideItsRowOfCards)
{
    DeckEditor* rEditor = LaunchToDeckEditor();
    ASSERT_NE(rEditor, nullptr);
    Ticks(DeckEditor::cxFadeTicks);
    ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
    // The rim and the sign, bright or dimmed; the shaded cards of empty places are darker.
    const auto tLightIn = [&](int pLft, int pTop, int pRgt, int pBot) {
        int tLight = 0;
        for (int y = pTop; y < pBot; y++) {
            for (int x = pLft; x < pRgt; x++) {
                const ktest::RGB tPixel = tReader.At(x, y);
                tLight += std::min({ tPixel.r, tPixel.g, tPixel.b }) >= 90 ? 1 : 0;
            }
        }
        return tLight;
    };
    for (int h = 0; h < DeckEditor::cxHands; h++) {
        const DeckEditor::Hand& rHand = rEditor->GetHand(h);
        if (!rHand.rCardImage) continue;
        SCOPED_TRACE(rHand.mName);
        const TwoDimensionReal& rBox = rEditor->GetButton(DeckEditor::cxFirstHandButton + 2 * h).mRect;
        const float tRowEnd = rHand.mRect.mLft + 13.0f + 22.0f * static_cast<float>(rHand.mMaximum - 1) +
                              static_cast<float>(rHand.rCardImage->GetTrueWidth());
        EXPECT_GE(rBox.mLft, tRowEnd) << "the \"+\" reaches under the cards";
        const int tLft = static_cast<int>(rBox.mLft);
        const int tTop = static_cast<int>(rBox.mTop);
        const int tRgt = static_cast<int>(rBox.mRgt);
        const int tBot = static_cast<int>(rBox.mBot);
        const int tThird = (tRgt - tLft) / 3;
        const int tRightThird = tLightIn(tRgt - tThird, tTop, tRgt, tBot);
        ASSERT_GT(tRightThird, 10) << "no \"+\" drawn";
        EXPECT_GE(tLightIn(tLft, tTop, tLft + tThird, tBot), tRightThird * 8 / 10) << "the left of the \"+\" is covered";
    }
}

// A click on "deck" in the commands list opens the editor; the row it lit stays unlit while
// the editor is up, where the list's highlight bar would reach out past the editor's right
// edge.
TEST_F(SampleDeckEditor, TheCommandRowThatOpenedTheEditorIsNotLitBesideIt)
{
    TextLevel* rLevel = Launch();
    ASSERT_NE(rLevel, nullptr);
    Ticks(20);
    rLevel->SetDarkMode(false);
    int tRow = -1;
    for (int i = 0; i < 20 && tRow < 0; i++) {
        const LocalityCategory* rRow = rLevel->GetNthCategory(i);
        if (rRow && rRow->mName && !strcmp(rRow->mName, "deck")) tRow = i;
    }
    ASSERT_GE(tRow, 0) << "no deck row in the commands list";
    const TwoDimensionReal tList = rLevel->GetLocalityWindow();
    const float tLine = static_cast<float>(mLibrary->GetFont("Text Level Medium")->GetTextHeight());
    const float tRowY = tList.mTop + tLine * (static_cast<float>(tRow) + 0.5f);
    ClickAt(tList.mLft + 40.0f, tRowY);
    DeckEditor* rEditor = rLevel->GetDeckEditor();
    ASSERT_TRUE(rEditor->IsActive());
    Ticks(DeckEditor::cxFadeTicks);
    EXPECT_EQ(rLevel->GetLocalityHighlight(), -1);
    ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
    // The light theme's pane, right of the editor's panel on the row's middle.
    const ktest::RGB cxPane{ 242, 234, 214 };
    for (int x = 1350; x < 1362; x += 4) EXPECT_TRUE(tReader.Near(x, static_cast<int>(tRowY) + 2, cxPane, 12));
}

// Each question mark opens its own page: the two beside the bonus panel name their own
// bonuses, and the attack card's page says what an attack does, not only that a sentence
// needs one.
TEST_F(SampleDeckEditor, EachQuestionMarkOpensAPageOfItsOwn)
{
    DeckEditor* rEditor = LaunchToDeckEditor();
    ASSERT_NE(rEditor, nullptr);
    Ticks(DeckEditor::cxFadeTicks);
    struct Page
    {
        int mButton;
        const char* mWords;
    };
    std::vector<std::string> tHeaders;
    // An element's page says what a set of its cards is worth, as the fight's tally writes it.
    for (const Page& rPage : { Page{ 34, "Starting Shields" }, Page{ 35, "+Fire Damage" }, Page{ 30, "strikes" },
                               Page{ 24, "+1 for each water card past the first: three of them show +2 Water Set (3 cards)" },
                               Page{ 30, "make a set: +1 for each past the first" } }) {
        SCOPED_TRACE(rPage.mButton);
        ClickIn(rEditor->GetButton(rPage.mButton).mRect);
        ASSERT_TRUE(rEditor->IsHelpMode());
        ASSERT_NE(rEditor->GetHelpHeader(), nullptr);
        tHeaders.emplace_back(rEditor->GetHelpHeader());
        std::string tPage;
        int tLines = 0;
        for (int k = 0; k < DeckEditor::cxHelpLines - 1; k++) {
            if (!rEditor->GetHelpString(k)) continue;
            tPage += std::string(rEditor->GetHelpString(k)) + " ";
            tLines++;
        }
        EXPECT_NE(tPage.find(rPage.mWords), std::string::npos) << tPage;
        EXPECT_GE(tLines, 2) << tPage;
        ASSERT_NO_FATAL_FAILURE(CloseHelpPage(rEditor));
    }
    EXPECT_NE(tHeaders[0], tHeaders[1]) << "both bonus marks open the same page";
}

// The "and" and "of" cards stand in different places of a sentence, and each one's page
// says where its own card goes: "and" joins words before the attack or defend card, "of"
// opens the one place for a word after it. The death page keeps to the shields its
// cards give a defense.
TEST_F(SampleDeckEditor, EachCardsHelpPageSaysWhatItsCardDoes)
{
    DeckEditor* rEditor = LaunchToDeckEditor();
    ASSERT_NE(rEditor, nullptr);
    Ticks(DeckEditor::cxFadeTicks);
    const struct
    {
        int mButton;
        const char* mSays;
        const char* mNever; // a line that goes against the page's own rule
    } cxPages[] = {
        { 32, "in front of the attack or defend card", nullptr },
        { 33, "after the attack or defend card", nullptr },
        // Each death card past the first is one more shield in a defense.
        { 29, "one more death shield", "adds nothing to a defense" },
    };
    std::vector<std::string> tPages;
    for (const auto& rPage : cxPages) {
        SCOPED_TRACE(rPage.mButton);
        std::string tPage;
        ASSERT_NO_FATAL_FAILURE(OpenHelpPage(rEditor, rPage.mButton, tPage));
        EXPECT_NE(tPage.find(rPage.mSays), std::string::npos) << tPage;
        if (rPage.mNever) EXPECT_EQ(tPage.find(rPage.mNever), std::string::npos) << tPage;
        tPages.push_back(tPage);
        ASSERT_NO_FATAL_FAILURE(CloseHelpPage(rEditor));
    }
    EXPECT_NE(tPages[0], tPages[1]) << "the \"of\" page repeats the \"and\" page";
}

// Escape steps back as Cancel does: the first closes an open help page and leaves the
// editor up, the next closes the editor with the counts it opened with; the log below
// takes no key from it.
TEST_F(SampleDeckEditor, EscapeClosesTheHelpPageThenTheEditorAsCancel)
{
    DeckEditor* rEditor = LaunchToDeckEditor();
    ASSERT_NE(rEditor, nullptr);
    Ticks(DeckEditor::cxFadeTicks);
    const int tWaters = rEditor->GetHand(0).mCount;
    ClickIn(rEditor->GetButton(DeckEditor::cxFirstHandButton).mRect);
    ASSERT_EQ(rEditor->GetHand(0).mCount, tWaters + 1);
    ClickIn(rEditor->GetButton(24).mRect);
    ASSERT_TRUE(rEditor->IsHelpMode());
    const std::string tNewest = NewestLine();

    Key(SDL_SCANCODE_ESCAPE);
    Ticks(2);
    EXPECT_FALSE(rEditor->IsHelpMode());
    EXPECT_TRUE(rEditor->IsActive()) << "Escape on a help page closed the editor as well";
    Ticks(DeckEditor::cxFadeTicks);

    Key(SDL_SCANCODE_ESCAPE);
    Ticks(2);
    EXPECT_FALSE(rEditor->IsActive()) << "Escape leaves the editor open";
    EXPECT_EQ(rEditor->GetHand(0).mCount, tWaters) << "Escape kept a count as Accept would";
    EXPECT_EQ(NewestLine(), tNewest) << "Escape ran the editor's closing script";
}

// Each thing the fight writes of an element, over the screen or in the tally, is named on
// that element's page.
TEST_F(SampleDeckEditor, AnElementsPageNamesWhatTheFightShowsOfIt)
{
    DeckEditor* rEditor = LaunchToDeckEditor();
    ASSERT_NE(rEditor, nullptr);
    Ticks(DeckEditor::cxFadeTicks);
    const struct
    {
        int mButton;
        std::vector<const char*> mNotices;
    } cxPages[] = {
        { 24, { "+15 Water Slowdown", "green -15" } },
        { 25, { "+1 Fire Special Bonus", "in the tally and over the fight" } },
        { 26, { "+3 Free Draws" } },
        { 27, { "+5 Earth", "Slowdown", "+1 Earth Shields" } },
        { 28, { "stuns", "one shield carries life", "pierces shields" } },
        { 29, { "+50%", "stop blows as plain shields do" } },
    };
    for (const auto& rPage : cxPages) {
        SCOPED_TRACE(rPage.mButton);
        std::string tPage;
        ASSERT_NO_FATAL_FAILURE(OpenHelpPage(rEditor, rPage.mButton, tPage));
        for (const char* rNotice : rPage.mNotices) EXPECT_NE(tPage.find(rNotice), std::string::npos) << rNotice << " in " << tPage;
        ASSERT_NO_FATAL_FAILURE(CloseHelpPage(rEditor));
    }
}

// A deck needs a strike and a guard: "-" stops at one of each and says why in red above
// the deck size, and a deck kept from before with none (put back by a script) cannot be
// accepted, with the same reason, until one is added.
TEST_F(SampleDeckEditor, ADeckWithoutStrikesOrGuardsIsRefusedWithItsReason)
{
    DeckEditor* rEditor = LaunchToDeckEditor();
    ASSERT_NE(rEditor, nullptr);
    Ticks(DeckEditor::cxFadeTicks);
    ktest::PieceReader tReader([]() { TextLevel::Fetch()->Render(); });
    const auto tRedIn = [&tReader](int pLft, int pTop, int pRgt, int pBot) {
        int tRed = 0;
        for (int y = pTop; y < pBot; y++) {
            for (int x = pLft; x < pRgt; x++) {
                const ktest::RGB p = tReader.At(x, y);
                tRed += p.r > 150 && p.g < 80 && p.b < 80 ? 1 : 0;
            }
        }
        return tRed;
    };
    // The red of the reason line, in the free space between the bonus panel and the deck
    // size; none of it may reach the Life and Death rows or their counts below.
    const auto tRedInReasonLine = [&tReader, &tRedIn]() {
        tReader.Redraw();
        EXPECT_EQ(tRedIn(560, 620, 900, 735), 0) << "red over the Death row";
        return tRedIn(900, 505, 1240, 592);
    };
    ASSERT_EQ(tRedInReasonLine(), 0) << "a reason shown for the sample's own deck";
    // Five more waters keep the deck's size in range while strikes and guards go.
    for (int i = 0; i < 5; i++) ClickIn(rEditor->GetButton(DeckEditor::cxFirstHandButton).mRect);
    ASSERT_TRUE(rEditor->IsDeckSizeInRange());
    for (const int tHand : { 6, 7 }) {
        SCOPED_TRACE(rEditor->GetHand(tHand).mName);
        const TwoDimensionReal& rMinus = rEditor->GetButton(DeckEditor::cxFirstHandButton + 2 * tHand + 1).mRect;
        for (int i = 0; i < 12; i++) ClickIn(rMinus);
        EXPECT_EQ(rEditor->GetHand(tHand).mCount, 1);
        EXPECT_GT(tRedInReasonLine(), 20) << "the last \"-\" says nothing";
        // Any other click takes the reason away.
        ClickAt(683.0f, 60.0f);
        EXPECT_EQ(tRedInReasonLine(), 0);
    }

    ASSERT_TRUE(Run("TL_SetProperty('Set Hand Counts', 6, 0, 1, 10)"));
    ClickIn(rEditor->GetButton(DeckEditor::cxButtonAccept).mRect);
    EXPECT_TRUE(rEditor->IsActive()) << "a deck with no strike was kept";
    EXPECT_GT(tRedInReasonLine(), 20) << "Accept refused without a reason";
    ClickIn(rEditor->GetButton(DeckEditor::cxFirstHandButton + 2 * 6).mRect);
    EXPECT_EQ(tRedInReasonLine(), 0);
    ClickIn(rEditor->GetButton(DeckEditor::cxButtonAccept).mRect);
    EXPECT_FALSE(rEditor->IsActive());
}

} // namespace

// The fight's action cards carry the names the editor gives their kinds: every attack
// card reads "attack" and every defend card "defend", as the editor's hands say.
TEST_F(SampleDeckEditor, TheFightsActionCardsAreNamedAsTheEditorNamesThem)
{
    DeckEditor* rEditor = LaunchToDeckEditor();
    ASSERT_NE(rEditor, nullptr);
    const auto tLower = [](std::string pText) {
        for (char& rChar : pText) rChar = static_cast<char>(tolower(static_cast<unsigned char>(rChar)));
        return pText;
    };
    // Hands 6 and 7 hold the attack and defend cards.
    const std::string tAttack = tLower(rEditor->GetHand(6).mName);
    const std::string tDefend = tLower(rEditor->GetHand(7).mName);
    ClickIn(rEditor->GetButton(1).mRect);
    Ticks(DeckEditor::cxFadeTicks);
    ASSERT_FALSE(rEditor->IsActive());
    Type("cards");
    BeginFight();
    WordCombat* rCombat = TextLevel::Fetch()->GetWordCombatHandler();
    ASSERT_NE(rCombat, nullptr);
    int tAttacks = 0, tDefends = 0;
    for (BirchLinkedListEntry* rEntry = rCombat->GetDeck()->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const WordCard* rCard = static_cast<const WordCard*>(rEntry->rData);
        if (rCard->GetCardType() != WordCard::cxKindAction) continue;
        const bool tIsAttack = rCard->GetEffectType() == WordCard::cxEffectAttack;
        EXPECT_EQ(std::string(rCard->GetDisplayString()), tIsAttack ? tAttack : tDefend);
        (tIsAttack ? tAttacks : tDefends)++;
    }
    EXPECT_GT(tAttacks, 0);
    EXPECT_GT(tDefends, 0);
}
