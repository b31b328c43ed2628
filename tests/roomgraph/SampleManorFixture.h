// The sample's manor played from the real tick, keys and clicks going through SDL's
// queue to the game's own handlers, built as the sample builds it up to the
// traveller's first turn.
#pragma once
#include "boot/Startup.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/level/MirefellLevel.h"
#include "support/SampleMapFixture.h"

namespace ktest {

class SampleManorTest : public SampleMapTest
{
protected:
    void Tap(SDL_Scancode pKey)
    {
        Key(true, pKey);
        Ticks(1);
        Key(false, pKey);
        Ticks(1);
    }
    void ClickAt(float pX, float pY)
    {
        mControls->SetMouseCoordsByCanvas(static_cast<int>(pX), static_cast<int>(pY), 0);
        LeftButton(true);
        Ticks(1);
        LeftButton(false);
        Ticks(1);
    }
    bool UntilTravellersTurn()
    {
        for (int i = 0; i < 400 && !::Actor::xAreControlsEnabled; i++) Ticks(1);
        return ::Actor::xAreControlsEnabled;
    }
    // The manor built as the sample builds it, its opening text passed on its key, up to
    // the traveller's first turn.
    void IntoTheGatehouse(MirefellLevel*& pLevel)
    {
        mLua->ExecuteLuaFile("Data/Scripts/Startup.lua");
        ProgramFlexibleResources();
        mLua->ExecuteLuaFile("Data/Scripts/RoomGraph/Build.lua");
        MirefellLevel* rLevel = MirefellLevel::Fetch();
        ASSERT_NE(rLevel, nullptr);
        for (int i = 0; i < 4 && rLevel->IsWaitingOnKeypress(); i++) Tap(SDL_SCANCODE_SPACE);
        ASSERT_FALSE(rLevel->IsWaitingOnKeypress());
        ASSERT_TRUE(UntilTravellersTurn());
        pLevel = rLevel;
    }
};

} // namespace ktest
