// The turn-based combat screen: so far an empty party roster with its save blocks, and the memory-cursor switch.
#pragma once

class BirchAutoBuffer;
class VirtualFile;
struct lua_State;

class AdventureCombatUI
{
public:
    static constexpr int cxPartySlots = 4;

    // True once every status icon was found; ability descriptions draw only then.
    static bool xAreIconsValid;
    // Folder of the combat scenes under the adventure root path; null until set.
    static char* xCutsceneFolderPath;

    // Inactive, with an empty party roster and no combat running.
    AdventureCombatUI();
    ~AdventureCombatUI();
    AdventureCombatUI(const AdventureCombatUI&) = delete;
    AdventureCombatUI& operator=(const AdventureCombatUI&) = delete;

    // The combat screen that the map manager owns.
    static AdventureCombatUI* Fetch();

    // The combat menu reopens on each character's last chosen ability.
    bool IsMemoryCursor() const { return mMemoryCursor; }
    void SetMemoryCursor(bool pFlag) { mMemoryCursor = pFlag; }

    // The save preview fields: four party slots, the level name, the time of saving.
    void WriteLoadInfo(BirchAutoBuffer* pBuffer);
    // The party block: roster size, each character's record, the four slot names.
    void WriteToBuffer(BirchAutoBuffer* pBuffer);
    void LoadFromFile(VirtualFile* pFile);
    // Walks the party block without applying it; false when it does not fit in
    // the file or holds records this build cannot step over.
    static bool CheckBlock(VirtualFile* pFile);

    // Developer awards of the debug menu, for every occupied party slot; the
    // roster holds no members yet, so so far they change nothing.
    void Debug_RestoreParty();
    void Debug_AwardEXP(int pAmount);

    static void HookToLuaState(lua_State* pLuaState);

    // ---- What the field level calls each tick (least forms until combat runs) ----
    // True while a combat runs.
    bool IsVisible() const { return mIsCombatVisible; }
    void Update() {}
    // True when the combat screen takes the whole tick.
    bool StopsUpdate() const { return mIsCombatVisible; }
    void Render() {}
    // ---- End of field calls ----

private:
    bool mIsCombatVisible = false;
    bool mMemoryCursor = false;
};
