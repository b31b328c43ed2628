// The dialogue box that the map manager owns: so far its topic registry and topics save block; it is never shown.
#pragma once
#include <string>
#include <utility>
#include <vector>

class BirchAutoBuffer;
class VirtualFile;
struct lua_State;

class WorldDialogue
{
public:
    // Not visible; no files are read.
    WorldDialogue();
    ~WorldDialogue();
    WorldDialogue(const WorldDialogue&) = delete;
    WorldDialogue& operator=(const WorldDialogue&) = delete;

    // The dialogue box the map manager owns; null only before the map manager exists.
    static WorldDialogue* Fetch();

    bool IsVisible() const { return mIsVisible; }
    // Blocking cutscene events wait while the box is shown.
    bool IsStoppingEvents() const { return IsVisible(); }

    // The topic registry: each topic's level and the level each character knows it at.
    int GetTopicCount() const { return static_cast<int>(mTopics.size()); }
    // -1 when the topic or the character is not registered.
    int GetTopicLevel(const char* pTopic) const;
    int GetTopicLevelFor(const char* pTopic, const char* pCharacter) const;

    // The topics save block.
    void WriteToBuffer(BirchAutoBuffer* pBuffer);
    void ReadFromFile(VirtualFile* pFile);
    // Walks the block without applying it; false when it does not fit in the file.
    static bool CheckBlock(VirtualFile* pFile);

    static void HookToLuaState(lua_State* pLuaState);

private:
    struct Topic
    {
        std::string mName;
        int mLevel = 0;
        std::vector<std::pair<std::string, int>> mCharacters;
    };
    Topic* FindTopic(const char* pName);
    const Topic* FindTopic(const char* pName) const;

    bool mIsVisible = false;
    std::vector<Topic> mTopics;
};
