// The BLF_ script functions on the shared lump manager, and script lumps.
#include "core/lumps/BirchLumpManager.h"

#include "LumpFixtures.h"
#include "boot/Startup.h"
#include "core/base/Global.h"
#include "core/lumps/TarballPack.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "support/ValueGuard.h"

#include <gtest/gtest.h>
#include <lua.hpp>
#include <cstring>

namespace {

class LumpScripts : public ::testing::Test
{
protected:
    LumpScripts() : mManagerGuard(Global::Shared()->gLumpManager, &mManager), mFlagGuard(BirchLumpManager::xDebugFlag)
    {
        mLua = luaL_newstate();
        BirchLumpManager::HookToLuaState(mLua);
    }
    ~LumpScripts() override { lua_close(mLua); }
    std::string Run(const std::string& pChunk)
    {
        if (luaL_dostring(mLua, pChunk.c_str()) != LUA_OK) return std::string("error: ") + lua_tostring(mLua, -1);
        std::string tResult = lua_isstring(mLua, -1) || lua_isboolean(mLua, -1)
                                  ? (lua_isboolean(mLua, -1) ? (lua_toboolean(mLua, -1) ? "true" : "false") : lua_tostring(mLua, -1))
                                  : "";
        lua_settop(mLua, 0);
        return tResult;
    }
    BirchLumpManager mManager;
    ktest::ValueGuard<BirchLumpManager*> mManagerGuard;
    ktest::ValueGuard<bool> mFlagGuard;
    lua_State* mLua = nullptr;
};

TEST_F(LumpScripts, OpenQueryAndClose)
{
    ktest::TempDir tDir;
    const std::string tPath = tDir.Write("a.blf", lumpfix::TwoLumpArchive());
    EXPECT_EQ(Run("return BLF_GetOpenPath()"), "NULL");
    EXPECT_EQ(Run("return BLF_IsFileOpen()"), "false");
    Run("BLF_Open('" + tPath + "')");
    EXPECT_EQ(Run("return BLF_IsFileOpen(1, 2)"), "true");
    EXPECT_EQ(Run("return BLF_GetOpenPath()"), tPath);
    Run("BLF_SetDebugFlag(true)");
    EXPECT_TRUE(BirchLumpManager::xDebugFlag);
    Run("BLF_Close('ignored')");
    EXPECT_FALSE(mManager.IsFileOpen());
}

TEST_F(LumpScripts, WrongArgumentCountsOpenNothing)
{
    ktest::TempDir tDir;
    const std::string tPath = tDir.Write("a.blf", lumpfix::TwoLumpArchive());
    ktest::StderrCapture tCapture;
    Run("BLF_Open('" + tPath + "', 2)");
    Run("BLF_SetDebugFlag()");
    const std::string tText = tCapture.Stop();
    EXPECT_FALSE(mManager.IsFileOpen());
    EXPECT_EQ(tText.find("BirchLumpManager: Failed, invalid argument list."), 0u) << tText;
    EXPECT_NE(tText.find("\nBirchLumpManager: Failed, invalid argument list."), std::string::npos) << tText;
}

TEST_F(LumpScripts, OpenWithoutPathSaysSoAndKeepsTheArchive)
{
    ktest::TempDir tDir;
    const std::string tPath = tDir.Write("a.blf", lumpfix::TwoLumpArchive());
    Run("BLF_Open('" + tPath + "')");
    ASSERT_TRUE(mManager.IsFileOpen());
    ktest::StderrCapture tCapture;
    Run("BLF_Open(nil)");
    const std::string tText = tCapture.Stop();
    EXPECT_NE(tText.find("No path provided, exiting."), std::string::npos) << tText;
    EXPECT_TRUE(mManager.IsFileOpen());
    EXPECT_EQ(Run("return BLF_GetOpenPath()"), tPath);
}

TEST(LumpTarballs, ScriptLumpsBecomeSourcesBySlot)
{
    ktest::TempDir tDir;
    BirchLumpManager tManager;
    tManager.Open(tDir.Write("s.blf", lumpfix::Archive({{"A.lua", lumpfix::ScriptBody("x = 1")},
                                                        {"Bad.lua", lumpfix::Bytes().Tag("SCRIPT").U32(1000).Text("short").Str()},
                                                        {"Empty.lua", lumpfix::ScriptBody("")}}))
                      .c_str());
    ASSERT_TRUE(tManager.IsFileOpen());
    TarballPack* tPack = tManager.GetTarball(0);
    ASSERT_NE(tPack, nullptr);
    EXPECT_STREQ(tPack->mPath, "Data/Scripts/A.lua");
    ASSERT_EQ(tPack->mSourceLength, 5u);
    EXPECT_EQ(memcmp(tPack->mSource, "x = 1", 5), 0);
    EXPECT_EQ(tPack->mCompiledChunk, nullptr);
    EXPECT_EQ(tPack->mCompiledLength, 0);
    TarballPack::DeleteThis(tPack);

    TarballPack* tEmpty = tManager.GetTarball(2);
    ASSERT_NE(tEmpty, nullptr);
    EXPECT_EQ(tEmpty->mSourceLength, 0u);
    TarballPack::DeleteThis(tEmpty);

    ktest::StderrCapture tCapture;
    EXPECT_EQ(tManager.GetTarball(1), nullptr);
    EXPECT_NE(tCapture.Stop().find("lump Bad.lua of"), std::string::npos);
    EXPECT_EQ(tManager.GetTarball(-1), nullptr);
    EXPECT_EQ(tManager.GetTarball(3), nullptr);
    BirchLumpManager tClosed;
    EXPECT_EQ(tClosed.GetTarball(0), nullptr);
}

TEST(LumpTarballs, PackedScriptArchiveKeepsFolderPaths)
{
    BirchLumpManager tManager;
    tManager.Open(KESTREL_FIXTURE_DIR "/Scripts.blf");
    ASSERT_EQ(tManager.GetTotalLumps(), 2);
    TarballPack* tFirst = tManager.GetTarball(0);
    TarballPack* tSecond = tManager.GetTarball(1);
    ASSERT_TRUE(tFirst && tSecond);
    EXPECT_STREQ(tFirst->mPath, "Data/Scripts/Boot.lua");
    EXPECT_STREQ(tSecond->mPath, "Data/Scripts/Sub/Nested.lua");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(tFirst->mSource), tFirst->mSourceLength), "gxBooted = true\n");
    TarballPack::DeleteThis(tFirst);
    TarballPack::DeleteThis(tSecond);
}

} // namespace

namespace {

TEST(LumpScriptRegistration, StartUpRegistersTheArchiveAndScannerFunctions)
{
    lua_State* tLua = luaL_newstate();
    RegisterLuaFunctions(tLua);
    for (const char* tName : {"BLF_SetDebugFlag", "BLF_Open", "BLF_Close", "BLF_IsFileOpen", "BLF_GetOpenPath", "FS_Exists",
                              "FS_Open", "FS_Reset", "FS_Iterate", "FS_Close"}) {
        lua_getglobal(tLua, tName);
        EXPECT_TRUE(lua_iscfunction(tLua, -1)) << tName;
        lua_pop(tLua, 1);
    }
    lua_close(tLua);
}

} // namespace
