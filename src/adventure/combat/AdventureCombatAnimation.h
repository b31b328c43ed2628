// One short-lived visual of the combat screen: a rising damage or healing number,
// a floating text, or an ability's frame animation with its sound.
#pragma once
#include "core/base/RootObject.h"
#include "core/math/KestrelColor.h"

#include <cstdint>

class AdventureCombatEntity;
class BirchBitmap;
class BirchFont;

class AdventureCombatAnimation : public RootObject
{
public:
    static constexpr int cxTypeCode = 40;

    static constexpr int cxModeNone = 0;
    static constexpr int cxModeNumber = 1;
    static constexpr int cxModeFrames = 2;
    static constexpr int cxModeText = 3;

    // Numbers and texts last this long; the last frame of an animation fades this long.
    static constexpr int cxFloatTicks = 30;
    static constexpr int cxFadeTicks = 15;
    // How far a number or text rises over its life.
    static constexpr float cxRiseDistance = -70.0f;
    // The word a critical hit's number carries over its figures for as long as it shows.
    static constexpr const char* cxCriticalMark = "CRITICAL!";

    AdventureCombatAnimation();
    ~AdventureCombatAnimation() override;
    AdventureCombatAnimation(const AdventureCombatAnimation&) = delete;
    AdventureCombatAnimation& operator=(const AdventureCombatAnimation&) = delete;

    int GetMode() const { return mMode; }
    int GetTimer() const { return mTimer; }
    int GetNumber() const { return mNumber; }
    int GetTicksPerFrame() const { return mTicksPerFrame; }
    int GetFrameCount() const { return mFrameCount; }
    BirchBitmap* GetFrame(int pIndex) const;
    const char* GetText() const { return mText; }
    const char* GetSoundEffect() const { return mSound; }
    const KestrelColor& GetColor() const { return mColor; }
    BirchFont* GetFont() const { return rFont; }
    float GetXPosition() const { return mX; }
    float GetYPosition() const { return mY; }
    bool HasCriticalMark() const { return mCriticalMark; }

    void SetTimer(int pTicks) { mTimer = pTicks; }
    void SetPosition(float pX, float pY)
    {
        mX = pX;
        mY = pY;
    }
    // A negative value is healing: its size is shown in green.
    void SetDamageMode(int pValue, BirchFont* pFont);
    void SetTextMode(const char* pText, BirchFont* pFont);
    // A number marked as a critical hit's draws the mark over its figures.
    void SetCriticalMark(bool pFlag) { mCriticalMark = pFlag; }
    // Both values must be above 0, else the animation stays empty (mode 0).
    void SetAnimationMode(int pTicksPerFrame, int pFrameCount);
    void SetAnimationFrameS(int pIndex, const char* pPath);
    void SetAnimationFrameP(int pIndex, BirchBitmap* pImage);
    void SetSoundEffect(const char* pName);
    void SetSuspendsDamageTick(AdventureCombatEntity* pEntity);
    // The combatant's health bar holds until this animation has started.
    bool IsSuspendingDamageTicking(const AdventureCombatEntity* pEntity) const;

    bool IsComplete() const;
    // A new animation of the same frames or text; position, colour and the
    // suspended combatant stay behind, and numbers are not carried over.
    AdventureCombatAnimation* Clone() const;
    void Update();
    void Render();

    // The frame Render shows at the current timer and its fade alpha (1 unless fading);
    // -1 when there is nothing to show.
    int ComputeFrame(float& rAlpha) const;
    // Top of a number or text at the current timer.
    float ComputeTextTop(int pTextHeight) const;

private:
    void RenderText(const char* pText);

    int mMode = cxModeNone;
    bool mSuspendsDamageTick = false;
    const AdventureCombatEntity* rSuspendedEntity = nullptr;
    int mTimer = 0;
    float mX = 0.0f;
    float mY = 0.0f;
    KestrelColor mColor = KestrelColor::MapRGBAF(1.0f, 1.0f, 1.0f, 1.0f);
    BirchFont* rFont = nullptr;
    int mNumber = 0;
    bool mCriticalMark = false;
    int mTicksPerFrame = 1;
    int mFrameCount = 0;
    BirchBitmap** mFrames = nullptr;
    char* mText = nullptr;
    char* mSound = nullptr;
};
