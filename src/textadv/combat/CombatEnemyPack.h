// One enemy of either combat style: hit points, timers, attack and defense, and the
// word-card fields (bar easing, sentence attacks, weaknesses) that only the
// word-card combat reads. A plain record: typing combat allocates it raw and frees
// it with free(), as it never makes the sentence list.
#pragma once
#include <cstdint>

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
    // The name either combat writes by the foe's hit points; empty writes none.
    static constexpr int cxNameLen = 32;
    char mName[cxNameLen];

    void Initialize();
    // Copies at most cxNameLen - 1 characters; null empties the name.
    void SetName(const char* pName);
    // --- Word-card combat ---
    // Makes the owning list of sentence attacks; a second call keeps the first list.
    void BootSentenceMode();
    // The maximum is raised to 1 when not above 0; the hit points are lowered to it,
    // then raised to 1 when not above 0.
    void SetHP(int pHP, int pHPMax);
    // Nothing without the sentence list. The weight total saturates at the int range.
    void AddSentenceAttack(int pWeight, int pDamage, int pWindUp, uint8_t pIsPiercing);
    // Element index 0 to 6; others are ignored.
    void SetWeakness(int pElement, int pValue);
    // Frees the sentence attacks, if any, and the record.
    static void DeleteThis(void* pPack);
};
