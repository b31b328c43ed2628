// Combat portraits come from script paths: an entry there that is not a bitmap is
// refused by name and the combatant has no portrait, which the screen draws as none.
#include "adventure/combat/AdventureCombatEntity.h"

#include "core/base/Global.h"
#include "core/base/SysVar.h"
#include "core/data/DataLibrary.h"
#include "present/images/BirchAnimation.h"
#include "present/images/BirchBitmap.h"
#include "support/StderrCapture.h"
#include "support/ValueGuard.h"

#include <gtest/gtest.h>

namespace {

// Registers a bitmap, an animation and a script variable under one directory of a local data
// library, then points an entity's three portrait slots at them by path. The bitmap comes back as
// the same pointer that was registered; each of the other two leaves its slot null and writes one
// error line.
TEST(AdventureCombatPortraitKinds, PortraitsAtPathsHoldingNoBitmapAreNone)
{
    // Declared ahead of tLibrary and before the global pointer is replaced, so it is destroyed
    // after the local library.
    ktest::ValueGuard<DataLibrary*> tGuard(Global::Shared()->gDataLibrary);
    DataLibrary tLibrary;
    Global::Shared()->gDataLibrary = &tLibrary;
    tLibrary.AddPath("Root/Images/Portraits/Combat/");
    BirchBitmap* tPortrait = new BirchBitmap();
    tLibrary.RegisterPointer("Root/Images/Portraits/Combat/Mei", tPortrait, BirchBitmap::DeleteThis);
    tLibrary.RegisterPointer("Root/Images/Portraits/Combat/Walk", new BirchAnimation(), RootObject::DeleteThis);
    tLibrary.RegisterPointer("Root/Images/Portraits/Combat/iCount", SysVar::Create(), DataLibrary::DeleteSysVar);

    AdventureCombatEntity tEntity;
    tEntity.SetCardPortrait("Root/Images/Portraits/Combat/Mei");
    // Capturing starts after the card portrait is set, so the expected text covers just the two
    // refused paths, in call order.
    ktest::StderrCapture tCapture;
    tEntity.SetTurnPortrait("Root/Images/Portraits/Combat/Walk");
    tEntity.SetFieldPortrait("Root/Images/Portraits/Combat/iCount");
    EXPECT_EQ(tCapture.Stop(), "[DataLibrary] GetBitmap:  Error, Root/Images/Portraits/Combat/Walk is not a bitmap\n"
                               "[DataLibrary] GetBitmap:  Error, Root/Images/Portraits/Combat/iCount is not a bitmap\n");
    EXPECT_EQ(tEntity.GetCardPortrait(), tPortrait);
    EXPECT_EQ(tEntity.GetTurnPortrait(), nullptr);
    EXPECT_EQ(tEntity.GetFieldPortrait(), nullptr);
}

} // namespace
