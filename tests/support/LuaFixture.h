// A fresh Lua manager installed in the global record for one test, with helpers
// that run inline chunks and read script globals. The previous manager and the
// silence flag are put back afterwards.
#pragma once
#include "core/base/Global.h"
#include "core/script/LuaManager.h"
#include "support/ValueGuard.h"

#include <gtest/gtest.h>
#include <string>

namespace ktest {

class LuaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mLua = new LuaManager();
        Global::Shared()->gLuaManager = mLua;
    }
    void TearDown() override
    {
        Global::Shared()->gLuaManager = nullptr;
        delete mLua;
        mLua = nullptr;
    }

    lua_State* L() const { return mLua->GetLuaState(); }

    // Compiles and runs a chunk as a string; true when both succeed.
    bool Run(const std::string& pCode) { return mLua->LoadLuaString(pCode.c_str()) && mLua->ExecuteLoadedFile(); }

    // A global read as text ("nil" when absent; numbers as Lua writes them).
    std::string GlobalText(const char* pName)
    {
        lua_getglobal(L(), pName);
        std::string tResult = "nil";
        if (lua_isboolean(L(), -1)) tResult = lua_toboolean(L(), -1) ? "true" : "false";
        else if (const char* tText = lua_tostring(L(), -1)) tResult = tText;
        lua_pop(L(), 1);
        return tResult;
    }
    double GlobalNumber(const char* pName)
    {
        lua_getglobal(L(), pName);
        const double tResult = lua_tonumber(L(), -1);
        lua_pop(L(), 1);
        return tResult;
    }

    ValueGuard<LuaManager*> mManagerGuard{Global::Shared()->gLuaManager};
    ValueGuard<bool> mSilenceGuard{LuaManager::xFailSilently, false};
    // Scratch of the chunk reader, left holding the size of the last text run.
    ValueGuard<uint32_t> mChunkSizeGuard{LuaManager::xLastDumpedSize};
    LuaManager* mLua = nullptr;
};

} // namespace ktest
