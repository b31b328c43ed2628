// Level activation: the pipeline's messages for binary and text maps, unusable
// slots, the palette, and one level after another on the same object.
#include "firstperson/wad/WADFixtures.h"
#include "firstperson/world/WorldLight.h"
#include "support/StderrCapture.h"

namespace {

using namespace wadfix;

// Adds nothing to WADTest; it only gives the activation tests a suite name of their own.
class WADActivation : public WADTest
{
};

TEST_F(WADActivation, ABinaryLevelRunsThePipelineInOrder)
{
    WADFile* rFile = Load({Wad(Join(TextureSet(), BinaryRoom("E1M1", Thing(32, 32, 0, 34))))});
    ktest::StderrCapture tErrors;
    rFile->BeginLevel(0);
    const std::string tText = tErrors.Stop();
    const char* const cxLines[] = {
        "WADFile:BeginLevel - running with code 0\n", "Loading patch names.\n",      "Setting level pointers.\n",
        "Activating level.\n",                        "[Activate Level] Activating room 0 vs 32\n",
        "Loading palette information.\n",             "Converting WAD data to UDMF.\n", "Finished converting vertex data.\n",
        "Finished converting linedef data.\n",        "Finished converting sidedef data.\n",
        "Finished converting sector data.\n",         "Cloning linedef/sidedef information.\n",
        "Loading texture information.\n",             "Precaching floors.\n",          "Restoring sidedef/linedef data.\n",
        "Precaching walls.\n",                        "Building 3D floor info.\n",     "Scanning things lump.\n",
        "[Activate Level] Level has finished activation.\n", "WADFile:BeginLevel - complete.\n",
    };
    size_t tAt = 0;
    // Each search starts where the previous message was found, so a message printed too early
    // fails just like a missing one. Other output between the messages is allowed.
    for (const char* rLine : cxLines) {
        const size_t tFound = tText.find(rLine, tAt);
        ASSERT_NE(tFound, std::string::npos) << rLine << " after " << tAt << " in\n" << tText;
        tAt = tFound;
    }
    EXPECT_TRUE(rFile->IsLevelActive());
    EXPECT_EQ(rFile->GetVertices().size(), 4u);
    EXPECT_EQ(rFile->GetLinedefs().size(), 4u);
    EXPECT_EQ(rFile->GetSidedefs().size(), 4u);
    EXPECT_EQ(rFile->GetSectors().size(), 1u);
    // The room's single thing, type 34, becomes the one sprite.
    EXPECT_EQ(rFile->GetWorldSprites().size(), 1u);
    EXPECT_EQ(rFile->GetPatchNames().size(), 1u);
}

TEST_F(WADActivation, ATextLevelRunsTheTextReader)
{
    WADFile* rFile = Load({Wad(Join(TextureSet(), {{"MAP01", ""}, {"TEXTMAP", UdmfRoom()}, {"ENDMAP", ""}}))});
    ktest::StderrCapture tErrors;
    rFile->BeginLevel(0);
    const std::string tText = tErrors.Stop();
    EXPECT_NE(tText.find("Running UDMF subroutine.\n"), std::string::npos);
    // A text map must bypass the binary conversion stage, which announces itself with this
    // message.
    EXPECT_EQ(tText.find("Converting WAD data to UDMF.\n"), std::string::npos);
    EXPECT_TRUE(rFile->IsLevelActive());
    EXPECT_EQ(rFile->GetLinedefs().size(), 4u);
    // Lines read from text count as verified, while LoadLinedefData leaves binary ones unverified.
    // The size check above keeps this loop from passing on an empty array.
    for (const UDMFLinedef& rLine : rFile->GetLinedefs()) EXPECT_TRUE(rLine.IsVerified());
}

TEST_F(WADActivation, UnusableSlotsAreSkipped)
{
    WADFile* rFile = Load({Wad(Join(TextureSet(), BinaryRoom("E1M1", "")))});
    ktest::StderrCapture tErrors;
    // The WAD holds one level, which takes slot 0, so slot 3 has no entry and reads as -1.
    // BeginLevel must then leave the file without an active level.
    rFile->BeginLevel(3);
    EXPECT_NE(tErrors.Stop().find("Room 3 was -1 in the lookups. Skipping.\n"), std::string::npos);
    EXPECT_FALSE(rFile->IsLevelActive());
    // A file that was never read has no usable level either.
    WADFile tEmpty;
    // Only Clear has run on this object, so slot 0 must read as -1 without any load having filled
    // the lookups.
    tEmpty.Clear(false);
    ktest::StderrCapture tMore;
    tEmpty.BeginLevel(0);
    EXPECT_NE(tMore.Stop().find("Room 0 was -1 in the lookups. Skipping.\n"), std::string::npos);
}

TEST_F(WADActivation, AShortPaletteSetsOnlyTheWholeColoursItHolds)
{
    // Two whole colours and one byte of a third.
    const std::string tPalette = std::string("\x0a\x14\x1e\x28\x32\x3c\x46", 7);
    // The lumps of TextureSet are left out, so the level also has to activate without them.
    WADFile* rFile = Load({Wad(Join({{"PLAYPAL", tPalette}}, BinaryRoom("E1M1", "")))});
    ktest::StderrCapture tErrors;
    rFile->BeginLevel(0);
    tErrors.Stop();
    ASSERT_TRUE(rFile->IsLevelActive());
    EXPECT_FLOAT_EQ(rFile->GetPaletteColor(0).r, 10 / 255.0f);
    // Blue of colour 1 is byte 1 * 3 + 2 = 5, the last byte that belongs to a whole colour.
    EXPECT_FLOAT_EQ(rFile->GetPaletteColor(1).b, 60 / 255.0f);
    EXPECT_FLOAT_EQ(rFile->GetPaletteColor(1).a, 1.0f);
    // Colour 2 has only its red byte in the lump. A partial colour is dropped entirely, so red
    // stays at 1.0 instead of taking that byte.
    EXPECT_FLOAT_EQ(rFile->GetPaletteColor(2).r, 1.0f);
    EXPECT_FLOAT_EQ(rFile->GetPaletteColor(255).g, 1.0f);
}

TEST_F(WADActivation, ThirtyTwoLevelsActivateInTurnWithoutKeepingTheLast)
{
    std::vector<Lump> tLumps = TextureSet();
    for (int i = 0; i < 32; i++) {
        char tMarker[8];
        snprintf(tMarker, sizeof(tMarker), "MAP%02i", i + 1);
        std::string tText;
        // Level i gets i + 1 vertices, so every level has a different count. If the second level
        // kept the first one's vertex, it would show 3 instead of 2.
        for (int v = 0; v <= i; v++) tText += "vertex\n{\nx = " + std::to_string(v) + ".0;\n}\n";
        // The light carries the level number in arg0, which comes back as its intensity and shows
        // which level the light belongs to.
        tText += "thing\n{\ntype = 9825;\narg0 = " + std::to_string(i) + ";\n}\n";
        tText += "thing\n{\ntype = 2014;\n}\n";
        tLumps.push_back({tMarker, ""});
        tLumps.push_back({"TEXTMAP", tText});
        tLumps.push_back({"ENDMAP", ""});
    }
    WADFile* rFile = Load({Wad(tLumps)});
    ktest::StderrCapture tErrors;
    // Patch names are loaded once for the whole file; the level pointers are set before each
    // activation. This is the order in which BeginLevel reports the same steps.
    rFile->LoadPatchNames();
    for (int i = 0; i < 32; i++) {
        rFile->SetLevelPointers(i);
        rFile->ActivateLevel(i);
        ASSERT_TRUE(rFile->IsLevelActive()) << i;
        EXPECT_EQ(rFile->GetVertices().size(), static_cast<size_t>(i + 1));
        // Stops the test on a wrong count, because the next line reads element 0.
        ASSERT_EQ(rFile->GetLights().size(), 1u) << i;
        EXPECT_FLOAT_EQ(rFile->GetLights()[0]->GetIntensity(), static_cast<float>(i));
        EXPECT_EQ(rFile->GetWorldSprites().size(), 1u);
    }
    tErrors.Stop();
}

TEST_F(WADActivation, ABinaryLevelAfterATextLevelDropsItsThingsAndLights)
{
    const std::string tText = UdmfRoom("thing\n{\ntype = 9825;\narg0 = 50;\n}\nthing\n{\ntype = 34;\narg0 = 5;\n}\n");
    WADFile* rFile = Load({Wad(Join(Join(TextureSet(), {{"MAP01", ""}, {"TEXTMAP", tText}, {"ENDMAP", ""}}),
                                    BinaryRoom("MAP02", "")))});
    ktest::StderrCapture tErrors;
    rFile->BeginLevel(0);
    // Both things give a light, but only type 34 also gives a sprite, hence two lights and one
    // sprite.
    ASSERT_EQ(rFile->GetLights().size(), 2u);
    ASSERT_EQ(rFile->GetWorldSprites().size(), 1u);
    // MAP02 has an empty things lump, so nothing replaces the old lights and sprites. They can
    // only disappear if activation clears them.
    rFile->BeginLevel(1);
    tErrors.Stop();
    ASSERT_TRUE(rFile->IsLevelActive());
    EXPECT_TRUE(rFile->GetLights().empty());
    EXPECT_TRUE(rFile->GetWorldSprites().empty());
    EXPECT_EQ(rFile->GetSectors().size(), 1u);
}

} // namespace
