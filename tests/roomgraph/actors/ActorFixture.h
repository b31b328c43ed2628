// A room-graph test bed for actors: a small active level of named rooms, actors
// registered with the entity manager, the actor and container script functions, a
// turn controller script, and every actor and container static put back afterwards.
#pragma once
#include "roomgraph/RoomGraphFixture.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/containers/WorldContainer.h"
#include "support/ValueGuard.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace ktest {

class ActorTest : public RoomGraphTest
{
protected:
    void SetUp() override
    {
        RoomGraphTest::SetUp();
        Actor::HookToLuaState(L());
        WorldContainer::HookToLuaState(L());
        srand(1);
    }
    void TearDown() override
    {
        // The hand-over texts scripts set are freed before their guards put the old ones back.
        WorldContainer::SetNameGeneratorPath(nullptr);
        WorldContainer::SetNextName(nullptr);
        WorldContainer::SetNextDescription(nullptr);
        RoomGraphTest::TearDown();
    }

    // A finished level of rooms given as "Name:N=Other,E=Other;Name2:...", active in the map manager.
    MirefellLevel* Build(const std::string& pRooms)
    {
        std::string tCode = "ML_BeginLevelConstruction(0)\n";
        int tCount = 0;
        for (const std::string& rRoom : Split(pRooms, ';')) {
            const size_t tColon = rRoom.find(':');
            std::string tBody = "MR_SetInternalName(\"" + rRoom.substr(0, tColon) + "\")\n";
            if (tColon != std::string::npos) {
                for (const std::string& rLink : Split(rRoom.substr(tColon + 1), ',')) {
                    const size_t tEquals = rLink.find('=');
                    tBody += "MR_AddConnection(\"" + rLink.substr(0, tEquals) + "\", \"" + rLink.substr(tEquals + 1) + "\")\n";
                }
            }
            tCode += "ML_AddRoom(\"" + Script("BuiltRoom" + std::to_string(tCount++) + ".lua", tBody) + "\")\n";
        }
        tCode += "ML_FinalizeRooms()\nML_EndLevelConstruction()\n";
        EXPECT_TRUE(Run(tCode));
        return MirefellLevel::Fetch();
    }
    static std::vector<std::string> Split(const std::string& pText, char pSeparator)
    {
        std::vector<std::string> tParts;
        size_t tStart = 0;
        while (tStart < pText.size()) {
            size_t tEnd = pText.find(pSeparator, tStart);
            if (tEnd == std::string::npos) tEnd = pText.size();
            if (tEnd > tStart) tParts.push_back(pText.substr(tStart, tEnd - tStart));
            tStart = tEnd + 1;
        }
        return tParts;
    }
    MirefellRoom* Room(const char* pName) const
    {
        MirefellLevel* rLevel = MirefellLevel::Fetch();
        return rLevel ? rLevel->GetRoom(pName) : nullptr;
    }
    // An actor registered with the entity manager, standing in the named room.
    Actor* NewActor(const char* pName, const char* pRoom, int pTeam = 2, bool pPlayer = false)
    {
        Actor* tActor = new Actor();
        tActor->SetName(pName);
        tActor->SetTeam(pTeam);
        tActor->SetPlayerControl(pPlayer);
        mEntities->RegisterPointer(pName, tActor, RootObject::DeleteThis);
        if (pRoom) tActor->SetRoom(Room(pRoom));
        return tActor;
    }
    static InventoryItem* Item(const char* pName, int pType = InventoryItem::cxTypeConsumable)
    {
        InventoryItem* tItem = new InventoryItem();
        tItem->SetName(pName);
        tItem->SetItemType(pType);
        return tItem;
    }
    // One roll of "rand() % mModulo + mBase" that a test wants to come out as mValue.
    struct Roll
    {
        int mModulo;
        int mBase;
        int mValue;
    };
    static Roll HitRoll(int pValue) { return { 10, 1, pValue }; }
    static Roll DamageRoll(int pValue) { return { 3, 2, pValue }; }
    // Seeds rand so that its next rolls come out as asked.
    static void SeedForRolls(const std::vector<Roll>& pRolls)
    {
        for (unsigned int tSeed = 1; tSeed < 100000; tSeed++) {
            srand(tSeed);
            bool tFits = true;
            for (const Roll& rRoll : pRolls)
                if (rand() % rRoll.mModulo + rRoll.mBase != rRoll.mValue) tFits = false;
            if (tFits) {
                srand(tSeed);
                return;
            }
        }
        ADD_FAILURE() << "no seed gives those rolls";
    }
    // Lines written since the given count.
    std::vector<std::string> ConsoleFrom(size_t pStart) const
    {
        const std::vector<std::string> tAll = Console();
        return pStart < tAll.size() ? std::vector<std::string>(tAll.begin() + static_cast<long>(pStart), tAll.end())
                                    : std::vector<std::string>();
    }

    ValueGuard<int> mInstruction{Actor::xInstruction, -1};
    ValueGuard<bool> mControlsOff{Actor::xAreControlsEnabled, false};
    ValueGuard<bool> mWakeUp{Actor::xWakeUpFlag, false};
    ValueGuard<const char*> mCheckName{Actor::xrCorrupterCheckName, nullptr};
    ValueGuard<int> mFleeCost{Actor::xBaseFleeCost, 3};
    ValueGuard<bool> mOneWeapon{Actor::xAllowOneWeapon, true};
    ValueGuard<bool> mOneArmor{Actor::xAllowOneArmor, true};
    ValueGuard<bool> mRolls{Actor::xPrintCombatRolls, true};
    ValueGuard<char*> mGeneratorPath{WorldContainer::xContainerNameGeneratorPath, nullptr};
    ValueGuard<char*> mNextName{WorldContainer::xNextContainerName, nullptr};
    ValueGuard<char*> mNextDescription{WorldContainer::xNextContainerDescription, nullptr};
    ValueGuard<bool> mTrapDespawn{WorldContainer::xTrapDespawn, false};
    ValueGuard<bool> mTrapSucceeded{WorldContainer::xTrapSucceeded, false};
    ValueGuard<int> mOpenSound{WorldContainer::xOpenSoundTimer, -1};
};

} // namespace ktest
