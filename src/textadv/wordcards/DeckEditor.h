// The word-card deck editor owned by the text level: the player sets how many cards
// of each of the ten kinds go into the deck, between script-given limits, against
// a required deck size, with a panel of bonuses and help pages that a script
// writes. It owns no cards; scripts read the counts back and build the deck.
#pragma once
#include "core/base/RootObject.h"
#include "core/math/TwoDimensionReal.h"

class BirchBitmap;
class BirchFont;

class DeckEditor : public RootObject
{
public:
    static constexpr int cxTypeCode = 45;
    static constexpr int cxHands = 10;
    static constexpr int cxButtons = 36;
    static constexpr int cxHelpLines = 13;
    static constexpr int cxBonuses = 9;
    static constexpr int cxTextLen = 80;
    static constexpr int cxFadeTicks = 25;
    // Buttons: Accept, Cancel, Defaults, then "+" and "-" of each hand, then the help buttons.
    static constexpr int cxButtonAccept = 0;
    static constexpr int cxButtonCancel = 1;
    static constexpr int cxButtonDefaults = 2;
    static constexpr int cxFirstHandButton = 3;
    static constexpr int cxFirstHelpButton = 23;

    struct Hand
    {
        char mName[cxTextLen];
        int mCount;
        int mMaximum;
        int mMinimum;
        TwoDimensionReal mRect;
        BirchBitmap* rCardImage;
    };
    struct Button
    {
        TwoDimensionReal mRect;
        char mLabel[cxTextLen];
    };

    DeckEditor();
    ~DeckEditor() override;

    void Construct();
    void Activate();
    void Deactivate();
    bool IsActive() const { return mIsActive; }

    void SetPostExec(const char* pPath);
    void SetHelpExec(const char* pPath);
    // Hands 0 to 9 only; the values are kept as given.
    void SetHandCounters(int pHand, int pCount, int pMinimum, int pMaximum);
    void SetDeckMinMaxSize(int pMinimum, int pMaximum);
    void SetBonus(int pSlot, int pValue);
    void SetSentenceLenBonus(const char* pText);
    void SetHelpHeader(const char* pText);
    void SetHelpString(int pLine, const char* pText);
    // 0 for a hand outside 0..9.
    int GetHandCount(int pHand) const;
    // The sum of the ten counts, added in 64 bits and kept within int.
    int GetDeckSize() const;
    bool IsDeckSizeInRange() const;
    // The first hand whose count is below its minimum, -1 when none: a deck with one
    // cannot be accepted.
    int GetHandBelowMinimum() const;
    // The hand whose "-" was last refused at its minimum (its reason is shown), -1 when none.
    int GetRefusedHand() const { return mRefusedHand; }
    void SetHandBasicProperties(int pHand, float pLeft, float pTop, float pWidth, float pHeight, const char* pName,
                                BirchBitmap* pImage);
    void SetButtonProperties(int pButton, float pLeft, float pTop, float pWidth, float pHeight, const char* pLabel);

    void Update();
    void Render();
    void HandleButtonClick(int pButton);
    void ActivateHelpMode(int pButton);

    // --- State, read by tests and the drawing ---
    bool IsShown() const { return mIsShown; }
    bool IsHelpMode() const { return mHelpMode; }
    int GetOpenFade() const { return mOpenFade; }
    int GetHelpFade() const { return mHelpFade; }
    const Hand& GetHand(int pHand) const { return mHands[pHand]; }
    const Button& GetButton(int pButton) const { return mButtons[pButton]; }
    int GetDeckMinimum() const { return mDeckMinimum; }
    int GetDeckMaximum() const { return mDeckMaximum; }
    int GetBonus(int pSlot) const;
    const char* GetSentenceLenBonus() const { return mSentenceBonus; }
    const char* GetHelpHeader() const { return mHelpHeader; }
    const char* GetHelpString(int pLine) const;
    const char* GetPostExec() const { return mPostExec; }
    bool AreResourcesReady() const { return mResourcesReady; }

private:
    // False when a script it ran handed the map manager another level.
    bool RunPostExec(const char* pArgument);

    bool mIsActive = false;
    char* mPostExec = nullptr;
    bool mIsShown = false;
    int mOpenFade = 0;
    bool mHelpMode = false;
    int mHelpFade = 0;
    char* mHelpExec = nullptr;
    char* mHelpHeader = nullptr;
    char* mHelpLines[cxHelpLines] = {};
    Hand mHands[cxHands] = {};
    // The counts as the editor opened: Cancel puts them back.
    int mCountsAtOpen[cxHands] = {};
    int mRefusedHand = -1;
    Button mButtons[cxButtons] = {};
    int mDeckMinimum = 0;
    int mDeckMaximum = 0;
    // Slots 0-2 then 3-8 on either side of the length bonus, as they stand on screen.
    int mBonuses[cxBonuses] = {};
    char mSentenceBonus[cxTextLen] = {};

    // Resources, in the order VerifyStructure checks them.
    bool mResourcesReady = false;
    struct
    {
        BirchFont* rHeaderFont;
        BirchFont* rMainFont;
        BirchFont* rSmallFont;
        BirchFont* rButtonFont;
        BirchBitmap* rBacking;
        BirchBitmap* rHelpInlay;
        BirchBitmap* rButtonCancel;
        BirchBitmap* rButtonReset;
        BirchBitmap* rButtonSave;
        BirchBitmap* rButtonSmallAdd;
        BirchBitmap* rButtonSmallSub;
        BirchBitmap* rButtonQuestion;
        BirchBitmap* rButtonImages[3];
    } mImages = {};
};
