// A fresh data library installed in the global record beside a fresh script state,
// with a scratch folder for the files a test writes; the previous library is put back.
#pragma once
#include "core/base/Global.h"
#include "core/data/DataLibrary.h"
#include "support/LuaFixture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"

namespace ktest {

class LibraryLuaTest : public LuaTest
{
protected:
    ValueGuard<DataLibrary*> mLibraryGuard{Global::Shared()->gDataLibrary};
    DataLibrary* mLibrary = nullptr;
    TempDir mDir;

    void SetUp() override
    {
        LuaTest::SetUp();
        mLibrary = new DataLibrary();
        Global::Shared()->gDataLibrary = mLibrary;
    }
    void TearDown() override
    {
        Global::Shared()->gDataLibrary = nullptr;
        delete mLibrary;
        LuaTest::TearDown();
    }
};

} // namespace ktest
