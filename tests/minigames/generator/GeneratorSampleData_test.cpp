// The sample data carries the texture map generated floors are dressed from: one
// 192 x 192 image of 16-pixel cells in its own archive.
#include "core/lumps/BirchLumpManager.h"
#include "present/images/BirchBitmapPrecache.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(GeneratorSampleData, DungeonTilesIsA192By192Image)
{
    const std::string tPath = std::string(KESTREL_FIXTURE_DIR) + "/../bin/Data/RandomLevel.blf";
    BirchLumpManager tManager;
    tManager.Open(tPath.c_str());
    ASSERT_TRUE(tManager.IsFileOpen()) << tPath;
    BirchBitmapPrecache* tRecord = tManager.GetImageData("DungeonTiles");
    ASSERT_NE(tRecord, nullptr);
    EXPECT_EQ(tRecord->mWidth, 192);
    EXPECT_EQ(tRecord->mHeight, 192);
    free(tRecord->mPayload);
    free(tRecord->mHitboxes);
    free(tRecord);
}

} // namespace
