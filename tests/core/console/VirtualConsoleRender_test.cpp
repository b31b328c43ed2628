// The console drawn with its font: rows as display lists at their line, and the
// typing line with its blinking cursor on the last row.
#include "core/base/Global.h"
#include "core/console/VirtualConsole.h"
#include "core/data/DataLibrary.h"
#include "present/fonts/BirchFont.h"
#include "present/input/ControlManager.h"
#include "support/StderrCapture.h"
#include "support/ValueGuard.h"
#include "../../present/fonts/FontFixtures.h"

namespace {

class VirtualConsoleRender : public ktest::FontTest
{
protected:
    ktest::ValueGuard<DataLibrary*> mLibraryGuard{Global::Shared()->gDataLibrary};
    DataLibrary* mLibrary = nullptr;

    void SetUp() override
    {
        ktest::FontTest::SetUp();
        mLibrary = new DataLibrary();
        Global::Shared()->gDataLibrary = mLibrary;
    }
    void TearDown() override
    {
        Global::Shared()->gDataLibrary = nullptr;
        delete mLibrary;
        ktest::FontTest::TearDown();
    }

    ktest::LitBox Draw(VirtualConsole& pConsole)
    {
        ktest::CanvasScope tCanvas;
        pConsole.Render();
        return ktest::FindLitBox(tCanvas.ReadRed());
    }
};

TEST_F(VirtualConsoleRender, RowsDrawWithTheConsoleFontOnceItExists)
{
    VirtualConsole tConsole;
    tConsole.SetLine(5, "HELLO");
    EXPECT_TRUE(Draw(tConsole).IsEmpty());

    BirchFont* tFont = new BirchFont();
    tFont->ConstructWith(ktest::cxTestFontPath, 0, 0);
    ASSERT_TRUE(mLibrary->RegisterFont("Console", tFont, "Null"));
    mLibrary->RegisterFontAlias("Console", "Virtual Console Main");

    // Row 5 sits 12 + 5 x 10 units down from the offsets, drawn at 0.18 of the
    // font's size and mirrored upwards from there.
    const ktest::LitBox tFirst = Draw(tConsole);
    ASSERT_FALSE(tFirst.IsEmpty());
    EXPECT_GE(tFirst.mLeft, 12);
    EXPECT_LE(tFirst.mLeft, 14);
    EXPECT_GE(tFirst.mTop, 45);
    EXPECT_LE(tFirst.mBottom, 64);
    // The second frame calls the recorded list and draws the same.
    const ktest::LitBox tSecond = Draw(tConsole);
    EXPECT_EQ(tSecond.mLeft, tFirst.mLeft);
    EXPECT_EQ(tSecond.mTop, tFirst.mTop);
    EXPECT_EQ(tSecond.mRight, tFirst.mRight);

    // Typing: the empty line shows just its cursor on the last row.
    tConsole.Clear();
    tConsole.BeginInput();
    const ktest::LitBox tCursor = Draw(tConsole);
    ASSERT_FALSE(tCursor.IsEmpty());
    EXPECT_GE(tCursor.mTop, 140);
    EXPECT_LE(tCursor.mBottom, 165);
    // The cursor blinks with the console's ticks: five shown, five hidden.
    ktest::ValueGuard<ControlManager*> tControlsGuard(Global::Shared()->gControlManager);
    ControlManager tControls;
    Global::Shared()->gControlManager = &tControls;
    for (int i = 0; i < 5; i++) tConsole.Update();
    EXPECT_TRUE(Draw(tConsole).IsEmpty());
    tConsole.EndInput();
}

} // namespace
