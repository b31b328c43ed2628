// The dialogue box: so far its topic registry and the topics save block.
#include "menus/WorldDialogue.h"

#include "core/base/BirchAutoBuffer.h"
#include "core/files/VirtualFile.h"
#include "world/maps/MapManager.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
// A length prefix of at least one byte and a 32-bit level.
constexpr int64_t cxSmallestRecord = 5;

// Fills a zeroed local straight from the file, so a read that delivers nothing yields 0, which the
// callers then treat as an empty count or level 0.
int32_t ReadInt32(VirtualFile* pFile)
{
    int32_t tValue = 0;
    pFile->Read(&tValue, sizeof(tValue), 1);
    return tValue;
}

// A count that cannot exceed what the rest of the file could hold.
bool IsPlausibleCount(VirtualFile* pFile, int32_t pCount)
{
    // The division rounds down: with 23 bytes left at most 4 records are accepted. It is an upper
    // bound and no proof that the records are whole.
    return pCount >= 0 && pCount <= pFile->GetRemainingBytes() / cxSmallestRecord;
}
} // namespace

WorldDialogue::WorldDialogue() = default;
WorldDialogue::~WorldDialogue() = default;

WorldDialogue* WorldDialogue::Fetch()
{
    MapManager* tMapManager = MapManager::Fetch();
    return tMapManager ? tMapManager->GetWorldDialogue() : nullptr;
}

WorldDialogue::Topic* WorldDialogue::FindTopic(const char* pName)
{
    // A null name matches no topic, so callers may pass one on unchecked.
    for (Topic& tTopic : mTopics)
        if (pName && tTopic.mName == pName) return &tTopic;
    return nullptr;
}

const WorldDialogue::Topic* WorldDialogue::FindTopic(const char* pName) const
{
    for (const Topic& tTopic : mTopics)
        if (pName && tTopic.mName == pName) return &tTopic;
    return nullptr;
}

int WorldDialogue::GetTopicLevel(const char* pTopic) const
{
    const Topic* tTopic = FindTopic(pTopic);
    return tTopic ? tTopic->mLevel : -1;
}

// Needs both lookups to succeed: an unknown topic gives -1 even if the character is known under
// another one.
int WorldDialogue::GetTopicLevelFor(const char* pTopic, const char* pCharacter) const
{
    const Topic* tTopic = FindTopic(pTopic);
    if (!tTopic || !pCharacter) return -1;
    for (const auto& tEntry : tTopic->mCharacters)
        if (tEntry.first == pCharacter) return tEntry.second;
    return -1;
}

// Layout: topic count, then per topic its name, level and character count, then per character a
// name and a level. ReadFromFile and CheckBlock walk the same order, so a change here must be made
// in all three.
void WorldDialogue::WriteToBuffer(BirchAutoBuffer* pBuffer)
{
    if (!pBuffer) return;
    pBuffer->AppendInt32(static_cast<int32_t>(mTopics.size()));
    for (const Topic& tTopic : mTopics) {
        pBuffer->AppendStringWithLen(tTopic.mName.c_str());
        pBuffer->AppendInt32(tTopic.mLevel);
        pBuffer->AppendInt32(static_cast<int32_t>(tTopic.mCharacters.size()));
        for (const auto& tEntry : tTopic.mCharacters) {
            pBuffer->AppendStringWithLen(tEntry.first.c_str());
            pBuffer->AppendInt32(tEntry.second);
        }
    }
}

// Merges the block into the registry: levels of known topics and characters are overwritten, new
// ones are appended, and entries the file does not mention stay as they were.
void WorldDialogue::ReadFromFile(VirtualFile* pFile)
{
    if (!pFile) return;
    const int32_t tTopics = ReadInt32(pFile);
    for (int32_t t = 0; t < tTopics && !pFile->IsEndOfData(); t++) {
        char* tName = pFile->ReadLenString();
        // The level and the character list are read even when the name came back null, because
        // skipping them would leave the file position in the middle of a record.
        const int32_t tLevel = ReadInt32(pFile);
        Topic* tTopic = tName ? FindTopic(tName) : nullptr;
        if (!tTopic && tName) {
            mTopics.push_back(Topic());
            mTopics.back().mName = tName;
            // This pointer into the vector holds until the next push_back, which comes no earlier
            // than the next topic's turn.
            tTopic = &mTopics.back();
        }
        // The registry holds its own std::string copy by now, so the buffer from ReadLenString can
        // go.
        free(tName);
        if (tTopic) tTopic->mLevel = tLevel;

        const int32_t tCharacters = ReadInt32(pFile);
        for (int32_t c = 0; c < tCharacters && !pFile->IsEndOfData(); c++) {
            char* tCharacter = pFile->ReadLenString();
            const int32_t tCharacterLevel = ReadInt32(pFile);
            if (tTopic && tCharacter) {
                bool tFound = false;
                for (auto& tEntry : tTopic->mCharacters) {
                    if (tEntry.first != tCharacter) continue;
                    tEntry.second = tCharacterLevel;
                    tFound = true;
                    break;
                }
                if (!tFound) tTopic->mCharacters.emplace_back(tCharacter, tCharacterLevel);
            }
            free(tCharacter);
        }
    }
}

// Moves the read position through the block, so the caller has to go back to the block's start
// before ReadFromFile.
bool WorldDialogue::CheckBlock(VirtualFile* pFile)
{
    if (!pFile) return false;
    const int32_t tTopics = ReadInt32(pFile);
    if (!IsPlausibleCount(pFile, tTopics)) return false;
    for (int32_t t = 0; t < tTopics && !pFile->IsEndOfData(); t++) {
        pFile->SkipLenString();
        ReadInt32(pFile);
        const int32_t tCharacters = ReadInt32(pFile);
        if (!IsPlausibleCount(pFile, tCharacters)) return false;
        for (int32_t c = 0; c < tCharacters && !pFile->IsEndOfData(); c++) {
            pFile->SkipLenString();
            ReadInt32(pFile);
        }
    }
    // Both loops also stop at the end of the data, so a block that was cut short ends up here and
    // is refused.
    return !pFile->IsEndOfData();
}
