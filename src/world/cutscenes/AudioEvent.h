// A cutscene event that plays a sound or a piece of music after a delay.
#pragma once
#include "world/cutscenes/RootEvent.h"

class AudioEvent : public RootEvent
{
public:
    static constexpr int cxTypeCode = 5004;

    ~AudioEvent() override;

    bool IsOfType(int pCode) override;
    bool IsComplete() override;
    void Update() override;

    void SetDelay(int pTicks) { mDelay = pTicks; }
    void SetSound(const char* pName);
    void SetMusic(const char* pName);
    bool IsMusic() const { return mIsMusic; }
    const char* GetAudioName() const { return mAudioName; }

    static void HookToLuaState(lua_State* pLuaState);

private:
    bool mIsMusic = false;
    char* mAudioName = nullptr;
    int mDelay = 0;
};
