// The word-card combat that the text level runs in place of its input. For now
// only what the level's combat hookup calls: preparation in either mode, the tick,
// drawing and the outcome; the combat itself comes with word-card combat. Until
// then a prepared combat runs without resolving.
#pragma once

class WordCombat
{
public:
    WordCombat() = default;
    ~WordCombat() = default;
    WordCombat(const WordCombat&) = delete;
    WordCombat& operator=(const WordCombat&) = delete;

    void Initialize() { mCombatResolution = 0; }
    void SetActiveCombat() { mIsActiveTime = true; }
    void SetTurnCombat() { mIsActiveTime = false; }
    void Finalize() {}
    void Update() {}
    void Render() {}

    bool IsActiveTime() const { return mIsActiveTime; }
    int GetCombatResolution() const { return mCombatResolution; }
    int GetPlayerHP() const { return mPlayerHP; }
    int GetPotions() const { return mPotions; }

private:
    int mCombatResolution = 0;
    bool mIsActiveTime = false;
    int mPlayerHP = 20;
    int mPotions = 0;
};
