// The party inventory: so far its money, crafting counts and save block, whose item records are stepped over.
#pragma once
#include <cstdint>

class BirchAutoBuffer;
class VirtualFile;
struct lua_State;

class AdventureInventory
{
public:
    static constexpr int cxCraftingGrades = 6;

    // Empty; no files are read.
    AdventureInventory();
    ~AdventureInventory();
    AdventureInventory(const AdventureInventory&) = delete;
    AdventureInventory& operator=(const AdventureInventory&) = delete;

    // The one inventory, which the map manager owns.
    static AdventureInventory* Fetch();

    int32_t GetPlatina() const { return mPlatina; }
    void SetPlatina(int32_t pAmount) { mPlatina = pAmount; }
    int GetCraftingCount(int pGrade) const;
    void SetCraftingCount(int pGrade, int pCount);

    // The inventory block: id counter, money, crafting counts, item records,
    // gem upgrade and socket pairs.
    void WriteToBuffer(BirchAutoBuffer* pBuffer);
    void ReadFromFile(VirtualFile* pFile);
    // Walks the block without applying it; false when it does not fit in the file.
    static bool CheckBlock(VirtualFile* pFile);

    static void HookToLuaState(lua_State* pLuaState);

private:
    int32_t mPlatina = 0;
    int mCraftingCounts[cxCraftingGrades] = {0, 0, 0, 0, 0, 0};
};
