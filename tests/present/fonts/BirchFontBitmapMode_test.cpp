// Bitmap-mode set-up of a font: the character sheet and the width script.
#include "present/fonts/BirchFont.h"

#include "present/images/BirchBitmap.h"
#include "support/LuaFixture.h"
#include "support/TempDir.h"

namespace {

class BirchFontBitmapMode : public ktest::LuaTest {};

TEST_F(BirchFontBitmapMode, SheetSwitchesModeAndWidthScriptRunsOnce)
{
    BirchFont tFont;
    tFont.SetInternalBitmap(nullptr);
    EXPECT_FALSE(tFont.IsBitmapMode());

    BirchBitmap tSheet;
    tFont.SetInternalBitmap(&tSheet);
    EXPECT_TRUE(tFont.IsBitmapMode());
    EXPECT_EQ(tFont.GetCharacterSheet(), &tSheet);

    ktest::TempDir tDir;
    const std::string tScript = tDir.Write("Widths.lua", "gWidthRuns = (gWidthRuns or 0) + 1\n");
    tFont.RunVariableWidthScript(tScript.c_str());
    EXPECT_TRUE(tFont.IsVariableWidth());
    EXPECT_EQ(GlobalText("gWidthRuns"), "1");

    tFont.RunVariableWidthScript(nullptr);
    EXPECT_FALSE(tFont.IsVariableWidth());
    EXPECT_EQ(GlobalText("gWidthRuns"), "1");
}

} // namespace
