// A portrait that can stand on the dialogue box's bench: the speaker names it
// answers to, one image per emotion (with mirror-safe and layered forms) and the
// focus that dims and shrinks it while someone else speaks.
#pragma once
#include "core/base/RootObject.h"

class BirchBitmap;
class BirchLinkedList;
struct lua_State;

class DialogueActor : public RootObject
{
public:
    static constexpr int cxTypeCode = 32;
    static constexpr int cxFocusTicks = 15;
    // A name inside a "LAYER|" emotion keeps at most this many characters.
    static constexpr int cxLayerNameLen = 127;

    DialogueActor();
    ~DialogueActor() override;

    bool IsOfType(int pCode) override { return pCode == cxTypeCode; }

    const char* GetName() const { return mName; }
    void SetName(const char* pName);

    void AddAlias(const char* pAlias);
    void RemoveAlias(const char* pAlias);
    bool IsSpeaking(const char* pName) const;

    // The image is looked up in the data library; a missing path stores null.
    void AddPortrait(const char* pEmotion, const char* pPath, bool pIsNarrow);
    // The flag is accepted for scripts and has no effect.
    void AddPortraitRev(const char* pEmotion, const char* pPath, bool pFlag);
    void RemovePortrait(const char* pEmotion);
    void SetActivePortrait(const char* pEmotion);
    BirchBitmap* GetActiveImage() const { return rActiveImage; }
    int GetLayerCount() const;
    BirchBitmap* GetLayer(int pSlot) const;

    void SetDarkenedState(bool pFlag) { mIsDarkened = pFlag; }
    bool IsDarkened() const { return mIsDarkened; }
    void SetDarkeningFromName(const char* pSpeaker);
    bool IsFullDark() const { return mFocusCounter == 0; }
    int GetFocusCounter() const { return mFocusCounter; }
    void Update();

    // The scale a bench image is drawn at, from the focus and the resolution mode.
    float GetBenchScale() const;

    void RenderAt(float pX, float pY, float pAlpha, int pFlags);
    void RenderAt(BirchBitmap* pImage, float pX, float pY, float pAlpha, int pFlags);
    void RenderAtLayered(float pX, float pY, float pAlpha, int pFlags);
    void RenderAtVN(float pX, float pY, float pAlpha, int pFlags);
    void RenderAtVN(BirchBitmap* pImage, float pX, float pY, float pAlpha, int pFlags);

    static void HookToLuaState(lua_State* pLuaState);

private:
    float GetFocusEase() const;
    void SetDrawColor(float pAlpha) const;
    // The emotion name stored with an image, or null when it is none of them.
    const char* FindEmotionOf(BirchBitmap* pImage) const;
    bool IsNarrow(BirchBitmap* pImage) const;

    char* mName = nullptr;
    BirchLinkedList* mAliases = nullptr;
    BirchBitmap* rActiveImage = nullptr;
    BirchLinkedList* mEmotionImages = nullptr;
    BirchLinkedList* mReversedImages = nullptr;
    BirchLinkedList* mEmotionFlags = nullptr;
    BirchLinkedList* mLayers = nullptr;
    int mFocusCounter = 0;
    bool mIsDarkened = false;
};
