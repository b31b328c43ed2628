// savesmith writes the sample data's adventure saves at build time with the engine's
// buffer writer, in the current layout: the preview the save-slot browser reads, the
// party block (the demo party's characters as its scripts make them, with what they
// earned), the inventory block (items, gem cuts and a socketed gem), empty topic and
// variable blocks, and the map block of the sample map the party stands on, which
// loading builds with the party at that map's start. Usage: savesmith <Saves folder>
#include "core/base/BirchAutoBuffer.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct SlotItem
{
    const char* mName; // null: an empty slot
    uint32_t mID;
    int8_t mCharges;
};

struct Character
{
    const char* mName;
    const char* mForm;
    int32_t mExperience;
    int32_t mLevel; // what the experience gives with the demo's experience table
    float mHealthFraction;
    std::vector<const char*> mAbilities;
    SlotItem mSlots[6];
};

struct ItemRecord
{
    const char* mName;
    uint32_t mID;
    int8_t mCharges;
};

struct SampleSave
{
    const char* mFile;
    const char* mNote;
    const char* mTime; // as the preview keeps it: 12/31/26 23:59:58
    const char* mMap;  // the sample map's level name, which is also its folder under Data/Maps
    std::vector<Character> mRoster;
    const char* mActive[4];
    uint32_t mIDCounter;
    int32_t mPlatina;
    int16_t mCrafting[6];
    std::vector<ItemRecord> mItems;
    std::vector<std::pair<uint32_t, uint32_t>> mPairs;
};

const Character* FindCharacter(const SampleSave& pSave, const char* pName)
{
    for (const Character& rCharacter : pSave.mRoster) {
        if (std::string(rCharacter.mName) == pName) return &rCharacter;
    }
    return nullptr;
}

void WriteSlot(BirchAutoBuffer& rBuffer, const SlotItem& pSlot)
{
    if (!pSlot.mName) {
        rBuffer.AppendStringWithLen("NULL");
        return;
    }
    rBuffer.AppendStringWithLen(pSlot.mName);
    rBuffer.AppendUInt32(pSlot.mID);
    rBuffer.AppendInt8(pSlot.mCharges);
}

bool WriteSave(const std::string& pFolder, const SampleSave& pSave)
{
    BirchAutoBuffer tBuffer;
    tBuffer.AppendStringWithoutNull("KESTv101");
    tBuffer.AppendStringWithoutNull("LOADINFO_");
    tBuffer.AppendStringWithLen(pSave.mNote);
    for (const char* rName : pSave.mActive) {
        const Character* rMember = FindCharacter(pSave, rName);
        tBuffer.AppendStringWithLen(rMember ? (std::string(rMember->mName) + "_" + rMember->mForm).c_str() : "NULL");
        tBuffer.AppendInt32(rMember ? rMember->mLevel : 0);
    }
    tBuffer.AppendStringWithLen(pSave.mMap);
    tBuffer.AppendStringWithLen(pSave.mTime);

    tBuffer.AppendStringWithoutNull("COMBAT_");
    tBuffer.AppendInt8(static_cast<int8_t>(pSave.mRoster.size()));
    for (const Character& rCharacter : pSave.mRoster) {
        tBuffer.AppendStringWithLen(rCharacter.mName);
        tBuffer.AppendStringWithLen(rCharacter.mForm);
        tBuffer.AppendInt32(rCharacter.mExperience);
        tBuffer.AppendFloat(rCharacter.mHealthFraction);
        tBuffer.AppendInt32(static_cast<int32_t>(rCharacter.mAbilities.size()));
        for (const char* rAbility : rCharacter.mAbilities) tBuffer.AppendStringWithLen(rAbility);
        for (const SlotItem& rSlot : rCharacter.mSlots) WriteSlot(tBuffer, rSlot);
    }
    for (const char* rName : pSave.mActive) tBuffer.AppendStringWithLen(rName);

    tBuffer.AppendStringWithoutNull("INVENTORY_");
    tBuffer.AppendUInt32(pSave.mIDCounter);
    tBuffer.AppendInt32(pSave.mPlatina);
    for (int16_t tCount : pSave.mCrafting) tBuffer.AppendInt16(tCount);
    tBuffer.AppendInt32(static_cast<int32_t>(pSave.mItems.size()));
    for (const ItemRecord& rItem : pSave.mItems) {
        tBuffer.AppendStringWithLen(rItem.mName);
        tBuffer.AppendUInt32(rItem.mID);
        tBuffer.AppendInt8(rItem.mCharges);
    }
    tBuffer.AppendInt32(static_cast<int32_t>(pSave.mPairs.size()));
    for (const auto& rPair : pSave.mPairs) {
        tBuffer.AppendUInt32(rPair.first);
        tBuffer.AppendUInt32(rPair.second);
    }

    tBuffer.AppendStringWithoutNull("TOPICS_");
    tBuffer.AppendInt32(0);
    tBuffer.AppendStringWithoutNull("SCRIPTVARS_");
    tBuffer.AppendInt32(0);
    // The level's block: its name, the leader's collision depth, no enemy beaten yet.
    tBuffer.AppendStringWithoutNull("MAP_");
    tBuffer.AppendStringWithLen(pSave.mMap);
    tBuffer.AppendInt8(0);
    tBuffer.AppendInt16(0);

    const std::string tPath = pFolder + "/" + pSave.mFile;
    FILE* tFile = fopen(tPath.c_str(), "wb");
    if (!tFile) {
        fprintf(stderr, "savesmith: cannot create %s\n", tPath.c_str());
        return false;
    }
    const size_t tBytes = tBuffer.GetCursor();
    const bool tWritten = fwrite(tBuffer.GetRawData(), 1, tBytes, tFile) == tBytes;
    const bool tClosed = fclose(tFile) == 0;
    if (!tWritten || !tClosed) fprintf(stderr, "savesmith: writing %s failed\n", tPath.c_str());
    return tWritten && tClosed;
}

} // namespace

int main(int pArgs, char** pArgv)
{
    if (pArgs != 2) {
        fprintf(stderr, "usage: savesmith <Saves folder>\n");
        return 2;
    }
    const SlotItem cxEmpty = {nullptr, 0, 0};
    const Character cxZev = {"Zev", "Human", 260, 2, 0.75f, {"Attack", "Skills", "Riposte", "Lunge"},
                             {{"Iron Sword", 101, 0}, {"Quilted Vest", 102, 0}, cxEmpty, cxEmpty, {"Smoke Bomb", 103, 2}, cxEmpty}};
    const Character cxRadavidovi = {"Radavidovi", "Human", 120, 1, 1.0f, {"Attack", "Remedies", "Poultice", "Rally"},
                                    {cxEmpty, {"Quilted Vest", 104, 0}, cxEmpty, cxEmpty, cxEmpty, cxEmpty}};

    std::vector<SampleSave> tSaves;
    // After the first fights, down in the cave: a twice-cut ruby set in Zev's sword, a cut sapphire
    // and three tonics in the pack.
    tSaves.push_back({"File00.blf",
                      "After the first fights",
                      "01/03/26 10:00:00",
                      "Cave",
                      {cxZev, cxRadavidovi},
                      {"Zev", "Radavidovi", "NULL", "NULL"},
                      200,
                      640,
                      {7, 2, 0, 0, 0, 0},
                      {{"Healing Tonic", 110, 0}, {"Healing Tonic", 110, 0}, {"Healing Tonic", 110, 0}, {"Sapphire", 111, 0},
                       {"Ruby", 112, 0}},
                      {{112, 1}, {112, 5}, {111, 3}, {101, 112}}});
    // Zev alone, fresh from the start on the meadow, Radavidovi still in the roster.
    Character tFreshZev = cxZev;
    tFreshZev.mExperience = 0;
    tFreshZev.mLevel = 0;
    tFreshZev.mHealthFraction = 1.0f;
    tSaves.push_back({"File03.blf",
                      "Before the cellar",
                      "01/04/26 18:30:00",
                      "Meadow",
                      {tFreshZev, cxRadavidovi},
                      {"Zev", "NULL", "NULL", "NULL"},
                      120,
                      250,
                      {4, 0, 0, 0, 0, 0},
                      {{"Healing Tonic", 105, 0}, {"Ruby", 106, 0}},
                      {}});
    bool tAllWritten = true;
    for (const SampleSave& rSave : tSaves) tAllWritten = WriteSave(pArgv[1], rSave) && tAllWritten;
    return tAllWritten ? 0 : 1;
}
