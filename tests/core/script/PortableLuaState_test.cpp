// Lua table snapshots: the round trip with awkward keys and values, the rendered
// source, and damaged files that must be refused without a crash.
#include "core/script/PortableLuaState.h"

#include "core/base/BirchAutoBuffer.h"
#include "core/base/BirchLinkedList.h"
#include "core/script/PLSObject.h"

#include "support/LuaFixture.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <string>

namespace {

// The tests take a Lua table through a snapshot and back, then feed the reader files built by
// hand. Capturing goes from OperateOn to WriteToFile, and loading goes through ReadFromFile, which
// rebuilds the global gzTextVar whatever name was captured. Results are read back by running more
// Lua in the same state. Clearing the global between the two halves makes sure that a later value
// came from the file.
class PortableLuaStateTest : public ktest::LuaTest
{
protected:
    // Captures gzTextVar (or another global) into a file and clears the global.
    void SaveAndClear(const std::string& pPath, const char* pName = "gzTextVar")
    {
        PortableLuaState tSnapshot;
        tSnapshot.OperateOn(L(), pName);
        ASSERT_TRUE(tSnapshot.IsCaptured());
        tSnapshot.WriteToFile(pPath.c_str());
        lua_pushnil(L());
        lua_setglobal(L(), pName);
    }
    // A fresh snapshot object does the reading, so nothing from the capture can be carried over in
    // memory.
    void Load(const std::string& pPath)
    {
        PortableLuaState tSnapshot;
        tSnapshot.ReadFromFile(pPath.c_str());
    }
    // The name is the same each time, so a new call replaces the previous file. The damage test
    // looks for this name in the error text.
    std::string FileOf(const std::string& pBytes) { return mDir.Write("snap.tls", pBytes); }

    ktest::TempDir mDir;
};

TEST_F(PortableLuaStateTest, RoundTripKeepsAwkwardKeysAndValues)
{
    // The raw string leaves the escapes to Lua. There '\0011' is the byte 1 followed by the digit
    // 1, since a decimal escape takes at most three digits. The keys '10' and 10 are different in
    // Lua and must stay apart, and infinity is a legal key while NaN is not.
    ASSERT_TRUE(Run(R"LUA(
        local shared = { 7 }
        gzTextVar = {
            iCount = 3, fTenth = 0.1, fHalf = -2.5, bDone = true, bNot = false,
            sQuote = 'say "hi"', sSlash = 'a\\b', sLines = 'one\ntwo\r\n', sZero = 'x\0y', sEmpty = '',
            sNumeric = '42', sHigh = '\200\255', sDigitAfterControl = '\0011',
            ['end'] = 'reserved', ['nil'] = 1, ['1abc'] = 2, ['with space'] = 3, ['10'] = 'string key',
            [10] = 'number key', [2.5] = 'fraction key', [-3] = 'negative key', [1/0] = 'infinite key',
            fInf = 1/0, fNegInf = -1/0, fNaN = 0/0,
            tNested = { { { deep = 'yes' } } }, tA = shared, tB = shared,
        }
    )LUA"));
    const std::string tPath = mDir.File("round.tls");
    SaveAndClear(tPath);
    EXPECT_EQ(GlobalText("gzTextVar"), "nil");
    Load(tPath);

    // Failed checks add their names to the global failures, so nil at the end means that all
    // passed. The value -2.5 is exact in binary and is compared directly, while 0.1 is not and
    // gets a tolerance. NaN is recognised by being unequal to itself. The table shared by tA and
    // tB comes back as two separate copies.
    ASSERT_TRUE(Run(R"LUA(
        local g = gzTextVar
        local function check(name, ok) if not ok then failures = (failures or '') .. name .. ' ' end end
        check('iCount', g.iCount == 3)
        check('fTenth', math.abs(g.fTenth - 0.1) < 1e-6)
        check('fHalf', g.fHalf == -2.5)
        check('bDone', g.bDone == true)
        check('bNot', g.bNot == false)
        check('sQuote', g.sQuote == 'say "hi"')
        check('sSlash', g.sSlash == 'a\\b')
        check('sLines', g.sLines == 'one\ntwo\r\n')
        check('sZero', g.sZero == 'x\0y')
        check('sEmpty', g.sEmpty == '')
        check('sNumeric', g.sNumeric == '42' and type(g.sNumeric) == 'string')
        check('sHigh', g.sHigh == '\200\255')
        check('sDigitAfterControl', g.sDigitAfterControl == '\0011')
        check('end', g['end'] == 'reserved')
        check('nil', g['nil'] == 1)
        check('1abc', g['1abc'] == 2)
        check('space', g['with space'] == 3)
        check('string10', g['10'] == 'string key')
        check('number10', g[10] == 'number key')
        check('fraction', g[2.5] == 'fraction key')
        check('negative', g[-3] == 'negative key')
        check('infkey', g[1/0] == 'infinite key')
        check('fInf', g.fInf == 1/0)
        check('fNegInf', g.fNegInf == -1/0)
        check('fNaN', g.fNaN ~= g.fNaN)
        check('deep', g.tNested[1][1].deep == 'yes')
        check('shared', g.tA[1] == 7 and g.tB[1] == 7 and g.tA ~= g.tB)
    )LUA"));
    EXPECT_EQ(GlobalText("failures"), "nil");
}

TEST_F(PortableLuaStateTest, RenderedSourceMatchesTheDocumentedShape)
{
    PortableLuaState tSnapshot;
    // A one-entry table keeps the capture order fixed.
    ASSERT_TRUE(Run("gzTextVar = { tList = { 2.5 } }"));
    tSnapshot.OperateOn(L(), "gzTextVar");
    PLSObject* tRoot = tSnapshot.GetRoot();
    PLSObject* tCount = new PLSObject();
    tCount->SetIdentifierString("iCount");
    tCount->BecomeNumeric(3.0f);
    PLSObject* tDone = new PLSObject();
    tDone->SetIdentifierString("bDone");
    tDone->BecomeBoolean(true);
    // Each insertion goes to the head, so bDone is added before iCount to make iCount come first
    // in the rendered text. DeleteThis is handed over with each node, and the test does not delete
    // them itself.
    tRoot->GetChildren()->AddElementAsHead("X", tDone, PLSObject::DeleteThis);
    tRoot->GetChildren()->AddElementAsHead("X", tCount, PLSObject::DeleteThis);

    char* tSource = nullptr;
    ASSERT_TRUE(tSnapshot.RenderSource(tSource));
    EXPECT_STREQ(tSource, "gzTextVar = {}\n"
                          "gzTextVar.iCount = 3\n"
                          "gzTextVar.bDone = true\n"
                          "gzTextVar.tList = {}\n"
                          "gzTextVar.tList[1] = 2.500000\n");
    // RenderSource gives its buffer to the caller, who must release it with free, not delete.
    free(tSource);

    std::string tNumbers;
    // Whole numbers are written without decimals and others with six. 3.0e9 is whole too, but it
    // exceeds the 32-bit signed maximum of 2147483647 and takes the decimal form.
    PLSObject::AppendLuaNumber(tNumbers, 4.0f);
    tNumbers += ' ';
    PLSObject::AppendLuaNumber(tNumbers, 0.1f);
    tNumbers += ' ';
    PLSObject::AppendLuaNumber(tNumbers, 3.0e9f);
    EXPECT_EQ(tNumbers, "4 0.100000 3000000000.000000");
}

TEST_F(PortableLuaStateTest, ReadingAlwaysRebuildsGzTextVar)
{
    ASSERT_TRUE(Run("tOther = { bFlag = true }"));
    const std::string tPath = mDir.File("other.tls");
    // The file is captured under the name tOther, yet loading fills gzTextVar and leaves tOther
    // nil.
    SaveAndClear(tPath, "tOther");
    Load(tPath);
    EXPECT_EQ(GlobalText("tOther"), "nil");
    ASSERT_TRUE(Run("flag = gzTextVar.bFlag"));
    EXPECT_EQ(GlobalText("flag"), "true");
}

TEST_F(PortableLuaStateTest, CaptureSkipsWhatTheFormatCannotHold)
{
    ktest::StderrCapture tCapture;
    // The function has no stored form, and 40000 characters exceed 32767, the most a signed 16-bit
    // length can hold. The loop hangs 70 tables below the root, 71 levels in all, which is past
    // the limit of 64.
    ASSERT_TRUE(Run(R"LUA(
        gzTextVar = { kept = 1, fn = print, [true] = 'bool key', [''] = 'empty key', [0] = 'zero', long = string.rep('x', 40000) }
        local t = gzTextVar
        for i = 1, 70 do t.deeper = {}; t = t.deeper end
    )LUA"));
    const std::string tPath = mDir.File("odd.tls");
    SaveAndClear(tPath);
    Load(tPath);
    const std::string tText = tCapture.Stop();
    EXPECT_NE(tText.find("== Warning - Unhandled key type! =="), std::string::npos);
    EXPECT_NE(tText.find("Unhandled type!"), std::string::npos);
    EXPECT_NE(tText.find("nested deeper than 64 levels"), std::string::npos);
    // The loop counts gzTextVar itself as level 1, so a depth of 64 means the root and 63 tables
    // below it.
    ASSERT_TRUE(Run("kept = gzTextVar.kept; zero = gzTextVar[0]; fn = gzTextVar.fn; long = gzTextVar.long\n"
                    "depth = 0; local t = gzTextVar; while type(t) == 'table' do depth = depth + 1; t = t.deeper end"));
    EXPECT_EQ(GlobalText("kept"), "1");
    EXPECT_EQ(GlobalText("zero"), "zero"); // not overwritten by the boolean key
    EXPECT_EQ(GlobalText("fn"), "nil");
    EXPECT_EQ(GlobalText("long"), "nil");
    EXPECT_EQ(GlobalText("depth"), "64");
}

TEST_F(PortableLuaStateTest, CyclesAreCutWhereTheyComeRoundAndSharedTablesAreWrittenAtEachPlace)
{
    // A 2 x 2 grid of rooms naming their neighbours, and a table holding itself.
    ASSERT_TRUE(Run(R"LUA(
        local nw, ne, sw, se = { sName = 'NW' }, { sName = 'NE' }, { sName = 'SW' }, { sName = 'SE' }
        nw.tEast, nw.tSouth = ne, sw
        ne.tWest, ne.tSouth = nw, se
        sw.tEast, sw.tNorth = se, nw
        se.tWest, se.tNorth = sw, ne
        gzTextVar = { tRooms = { nw, ne, sw, se }, tHere = nw }
        gzTextVar.tSelf = gzTextVar
    )LUA"));
    ktest::StderrCapture tCapture;
    const std::string tPath = mDir.File("grid.tls");
    SaveAndClear(tPath);
    const std::string tText = tCapture.Stop();
    // Each start room walks both ways round the square: four cuts a way.
    size_t tCuts = 0;
    for (size_t tAt = tText.find("leads back"); tAt != std::string::npos; tAt = tText.find("leads back", tAt + 1)) tCuts++;
    // One cut for tSelf, and eight for each of the five starting places: four entries in tRooms
    // and tHere.
    EXPECT_EQ(tCuts, 1u + 5u * 8u) << tText;
    EXPECT_NE(tText.find("== Warning - Key \"tSelf\" leads back to a table that holds it; the cycle is cut there. =="),
              std::string::npos);
    EXPECT_EQ(tText.find("nested deeper"), std::string::npos);

    Load(tPath);
    // The walk east, south and west passes through all four rooms. The next step north would
    // return to nw, so it is nil. tHere and tRooms[1] were one table before saving and are two
    // afterwards.
    ASSERT_TRUE(Run(R"LUA(
        local g = gzTextVar
        gWalk = g.tHere.sName .. g.tHere.tEast.sName .. g.tHere.tEast.tSouth.sName .. g.tHere.tEast.tSouth.tWest.sName
        gCut = tostring(g.tSelf) .. tostring(g.tHere.tEast.tWest) .. tostring(g.tHere.tEast.tSouth.tWest.tNorth)
        gCopies = tostring(g.tRooms[1] ~= g.tHere and g.tRooms[1].tEast.sName == 'NE')
    )LUA"));
    EXPECT_EQ(GlobalText("gWalk"), "NWNESESW");
    EXPECT_EQ(GlobalText("gCut"), "nilnilnil");
    EXPECT_EQ(GlobalText("gCopies"), "true");
}

TEST_F(PortableLuaStateTest, ACapturePastTheNodeBoundKeepsNothing)
{
    // Twenty levels of one table under two keys: two million places to write.
    ASSERT_TRUE(Run("local t = { 1 }\nfor i = 1, 20 do t = { a = t, b = t } end\ngzTextVar = { tWeb = t, iKept = 4 }"));
    PortableLuaState tSnapshot;
    ktest::StderrCapture tCapture;
    tSnapshot.OperateOn(L(), "gzTextVar");
    EXPECT_EQ(tCapture.Stop(), "");
    // The bound discards the whole capture, even the small iKept, and sets a flag instead of
    // printing. WriteToFile then writes nothing, so reading the file gives an empty string.
    EXPECT_TRUE(tSnapshot.IsTooLarge());
    EXPECT_FALSE(tSnapshot.IsCaptured());
    tSnapshot.WriteToFile(mDir.File("web.tls").c_str());
    EXPECT_EQ(ktest::TempDir::Read(mDir.File("web.tls")), "");
}

// Encodes a node by hand: key tag, key, value tag, value bytes.
std::string StringKey(const std::string& pKey)
{
    std::string tBytes = "\x02";
    const int16_t tLength = static_cast<int16_t>(pKey.size());
    tBytes.append(reinterpret_cast<const char*>(&tLength), 2);
    return tBytes + pKey;
}
// Writes just the tag and the 32-bit child count. The caller must append that many children, or a
// wrong number on purpose.
std::string TableOf(int32_t pCount)
{
    std::string tBytes = "\x05";
    tBytes.append(reinterpret_cast<const char*>(&pCount), 4);
    return tBytes;
}
std::string BooleanOf(char pByte)
{
    return std::string("\x06") + pByte;
}

TEST_F(PortableLuaStateTest, BooleanBytesOtherThanOneReadFalse)
{
    // True is stored as the character '1', not as the byte value 1, so 'Y' and '\x01' both read as
    // false. The root is named "Root" in the file and still arrives as gzTextVar.
    Load(FileOf(StringKey("Root") + TableOf(3) + StringKey("a") + BooleanOf('1') + StringKey("b") + BooleanOf('Y') +
                StringKey("c") + BooleanOf('\x01')));
    ASSERT_TRUE(Run("a = gzTextVar.a; b = gzTextVar.b; c = gzTextVar.c"));
    EXPECT_EQ(GlobalText("a"), "true");
    EXPECT_EQ(GlobalText("b"), "false");
    EXPECT_EQ(GlobalText("c"), "false");
}

TEST_F(PortableLuaStateTest, DamagedFilesApplyNothingPastTheFault)
{
    const std::string tGood = StringKey("a") + BooleanOf('1');
    std::string tDeep;
    // A hundred tables, each holding the next, go well past the accepted depth.
    for (int i = 0; i < 100; i++) tDeep += StringKey("d") + TableOf(1);
    struct Case
    {
        const char* mName;
        std::string mBytes;
        // Tells whether gzTextVar is replaced. Faults in the root's key or child count leave it
        // alone, while faults further in still give a table without the damaged entry.
        bool mRootLoads;
        const char* mMessage;
    };
    // Byte strings with zeros inside need an explicit length, or they would end at the first zero.
    // In "key past end" the length is 16 and two bytes follow. In "count past data" three children
    // are announced and two are there. The z padding adds bytes after the fault, so that the bad
    // tag or the text length of 80 is what gets refused, not the child count.
    const Case tCases[] = {
        {"empty file", "", false, "not a table snapshot"},
        {"unknown key tag", "\x09", false, "not a table snapshot"},
        {"zero key length", std::string("\x02\x00\x00", 3), false, "not a table snapshot"},
        {"key past end", std::string("\x02\x10\x00", 3) + "ab", false, "not a table snapshot"},
        {"huge count", StringKey("R") + TableOf(0x7fffffff) + tGood, false, "child count larger"},
        {"negative count", StringKey("R") + TableOf(-5) + tGood, false, "child count larger"},
        {"count past data", StringKey("R") + TableOf(3) + tGood + tGood, false, "child count larger"},
        {"bad child tag", StringKey("R") + TableOf(2) + tGood + "\x07" + tGood, true, "unknown key tag"},
        {"bad value tag", StringKey("R") + TableOf(2) + tGood + StringKey("b") + "\x09" + std::string(10, 'z'), true,
         "unknown value tag"},
        {"text past end", StringKey("R") + TableOf(2) + tGood + StringKey("b") + std::string("\x04\x50\x00", 3) + "xy" +
                              std::string(10, 'z'), true, "text runs past"},
        {"too deep", StringKey("R") + TableOf(1) + tDeep + tGood, true, "nested too deep"},
    };
    for (const Case& tCase : tCases) {
        // A string is put in first, so a refused file shows as kind "string" and an accepted root
        // as "table".
        ASSERT_TRUE(Run("gzTextVar = 'untouched'"));
        ktest::StderrCapture tCapture;
        Load(FileOf(tCase.mBytes));
        const std::string tText = tCapture.Stop();
        EXPECT_NE(tText.find(tCase.mMessage), std::string::npos) << tCase.mName << ": " << tText;
        EXPECT_NE(tText.find("snap.tls"), std::string::npos) << tCase.mName;
        // The fields are read just when gzTextVar is a table, so the script also runs for the
        // refused files.
        ASSERT_TRUE(Run("kind = type(gzTextVar); a = kind == 'table' and gzTextVar.a; b = kind == 'table' and gzTextVar.b"));
        if (tCase.mRootLoads) {
            EXPECT_EQ(GlobalText("kind"), "table") << tCase.mName;
            EXPECT_EQ(GlobalText("b"), "nil") << tCase.mName;
        } else {
            EXPECT_EQ(GlobalText("kind"), "string") << tCase.mName;
        }
    }
}

TEST_F(PortableLuaStateTest, EveryTruncationOfAFileIsSafe)
{
    ASSERT_TRUE(Run("gzTextVar = { a = 1, b = 'two', c = { d = true, [4] = 0.5 } }"));
    const std::string tPath = mDir.File("whole.tls");
    SaveAndClear(tPath);
    const std::string tBytes = ktest::TempDir::Read(tPath);
    // Guards against a file so short that the loop below would test next to nothing.
    ASSERT_GT(tBytes.size(), 20u);
    ktest::StderrCapture tCapture;
    // Loads each proper prefix, from no bytes to all but the last. What they leave in gzTextVar is
    // not checked: the point is that each load returns.
    for (size_t tLength = 0; tLength < tBytes.size(); tLength++) Load(FileOf(tBytes.substr(0, tLength)));
    tCapture.Stop();
    // The complete file must still load correctly after all the failed attempts.
    Load(FileOf(tBytes));
    ASSERT_TRUE(Run("d = gzTextVar.c.d; four = gzTextVar.c[4]"));
    EXPECT_EQ(GlobalText("d"), "true");
    EXPECT_EQ(GlobalText("four"), "0.5");
}

TEST_F(PortableLuaStateTest, FailedWriteKeepsTheOldFileAndMissingFilesChangeNothing)
{
    ASSERT_TRUE(Run("gzTextVar = { a = 1 }"));
    PortableLuaState tSnapshot;
    tSnapshot.OperateOn(L(), "gzTextVar");
    ktest::StderrCapture tCapture;
    // The parent folders do not exist, so the file cannot be opened and the failure is reported on
    // stderr.
    tSnapshot.WriteToFile(mDir.File("no/such/folder/x.tls").c_str());
    EXPECT_NE(tCapture.Stop().find("Unable to open"), std::string::npos);

    // The global was not cleared here, so a = 1 shows that a missing file leaves the old table in
    // place.
    Load(mDir.File("missing.tls"));
    ASSERT_TRUE(Run("a = gzTextVar.a"));
    EXPECT_EQ(GlobalText("a"), "1");

    PortableLuaState tNotATable;
    ASSERT_TRUE(Run("gzNumber = 5"));
    // The root must be a table: a number is not captured, and writing the uncaptured snapshot puts
    // nothing in the file.
    tNotATable.OperateOn(L(), "gzNumber");
    EXPECT_FALSE(tNotATable.IsCaptured());
    tNotATable.WriteToFile(mDir.File("never.tls").c_str());
    EXPECT_EQ(ktest::TempDir::Read(mDir.File("never.tls")), "");
}

} // namespace
