// One enemy of either combat style: hit points, timers, attack and defense, and the
// word-card fields (bar easing, sentence attacks, weaknesses) that only the
// word-card combat reads. A plain record: typing combat allocates it raw and frees
// it with free(), as it never makes the sentence list.
#pragma once

class BirchBitmap;
class BirchLinkedList;

struct CombatEnemyPack
{
    static constexpr int cxHurtTicks = 30;
    static constexpr int cxElements = 7;

    int mHP;
    int mHPMax;
    int mHurtTimer;
    int mStunTimer;
    // Found through the data library, not owned; null draws nothing.
    BirchBitmap* rImage;
    int mBarEaseTick;
    float mBarShown;
    float mBarEaseStart;
    float mBarEaseTarget;
    int mAttack;
    int mDefense;
    int mAttackWeightTotal;
    int mChosenAttack;
    int mWindUpLeft;
    int mWindUpLength;
    int mStrikeTick;
    int mStrikeLength;
    float mAttackProgress;
    // Owned sentence attacks; only the word-card combat makes the list.
    BirchLinkedList* mSentenceAttacks;
    int mWeaknesses[cxElements];

    void Initialize();
    // Frees the sentence attacks, if any, and the record.
    static void DeleteThis(void* pPack);
};
