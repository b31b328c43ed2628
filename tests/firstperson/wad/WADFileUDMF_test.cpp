// The text map reader: line cutting, comments, block headers, the key table,
// specials, verification and the player start, as one table of cases.
#include "firstperson/wad/WADFixtures.h"
#include "present/cameras/BirchCamera3D.h"
#include "support/StderrCapture.h"

#include <cfloat>
#include <climits>
#include <cstring>
#include <functional>

namespace {

using namespace wadfix;

// Feeds small pieces of map text to the reader and checks the records, the printed text and the
// camera that come out. Read puts a new WADFile in mFile, the member inherited from the fixture,
// runs ParseUDMF with stderr captured and returns the output, so a test reads first and then looks
// at mFile. Two tests go further: one checks which lines pass verification against the vertices,
// sides and sectors read with them, the other looks at the active camera after a player start. The
// last test calls the static line helpers directly, with no file at all.
class WADUdmf : public WADTest
{
protected:
    // Reads the text into a fresh file and returns what was printed.
    std::string Read(const std::string& pText)
    {
        // Destroys the file of the previous Read, so no reference into its record lists may be
        // kept across calls. It comes before the capture starts, which keeps anything printed
        // while files are swapped out of the returned text.
        mFile.reset(new WADFile());
        ktest::StderrCapture tErrors;
        // The size is passed along with the bytes, so a zero byte inside the text reaches the
        // reader instead of cutting the input short.
        mFile->ParseUDMF(static_cast<uint32_t>(pText.size()), reinterpret_cast<const uint8_t*>(pText.data()));
        return tErrors.Stop();
    }
};

TEST_F(WADUdmf, CasesReadAsTheReaderDefines)
{
    using Check = std::function<void(const WADFile&, const std::string&)>;
    // One text and the check for it. The check gets both the file and the printed text, because
    // some cases show only in a warning or in the report.
    struct Case
    {
        const char* mLabel;
        std::string mText;
        Check mCheck;
    };
    // The second assignment starts at offset 255, after 5 characters and 250 spaces. If the tail
    // were taken as a line of its own, x would become 9; the case expects 0, since the part before
    // it has no ';' either.
    const std::string tLongLine = "x = 1" + std::string(250, ' ') + "x = 9;";
    const Case tCases[] = {
        {"header comment, brace on the next line", "thing // 12\n{\nx = 32.000;\n}\n",
         [](const WADFile& rFile, const std::string&) {
             // A failed ASSERT leaves only this lambda: the index below is then not reached, and
             // the loop still goes on to the next case.
             ASSERT_EQ(rFile.GetWorldSprites().size(), 1u);
             EXPECT_FLOAT_EQ(rFile.GetWorldSprites()[0].mX, 32.0f);
             // The block names no type, and such a thing gets "-" as its sprite name.
             EXPECT_STREQ(rFile.GetWorldSprites()[0].mName, "-");
         }},
        {"a brace after an assignment does not close", "sector\n{\nlightlevel = 5; }\nheightceiling = 99;\n}\n",
         [](const WADFile& rFile, const std::string&) {
             // The brace behind "lightlevel = 5;" is dropped with the rest of that line, so the
             // block stays open and the 99 on the next line still lands in the same sector.
             ASSERT_EQ(rFile.GetSectors().size(), 1u);
             EXPECT_EQ(rFile.GetSectors()[0].mLightLevel, 5);
             EXPECT_EQ(rFile.GetSectors()[0].mHeightCeiling, 99);
         }},
        {"tab-indented lines are ignored, space-indented ones read", "vertex\n{\n\tx = 4.0;\n   y = 8.0;\n}\n",
         [](const WADFile& rFile, const std::string&) {
             ASSERT_EQ(rFile.GetVertices().size(), 1u);
             // x keeps its default 0 because a leading tab spoils the key; the split table in the
             // last test shows how. The space-indented y is read, and stored as -8.
             EXPECT_FLOAT_EQ(rFile.GetVertices()[0].mX, 0.0f);
             EXPECT_FLOAT_EQ(rFile.GetVertices()[0].mY, -8.0f);
         }},
        {"a comment before the ';' loses the assignment", "vertex\n{\nx = /* note */ 16;\n}\n",
         [](const WADFile& rFile, const std::string&) { EXPECT_FLOAT_EQ(rFile.GetVertices().at(0).mX, 0.0f); }},
        {"a block comment hides the lines it spans", "vertex\n{\nx = 1.0;\n/* start\nx = 2.0;\nx = 3.0;\nend */ y = 4.0;\n}\n",
         [](const WADFile& rFile, const std::string&) {
             // A later assignment to the same key would win, so x = 1 proves that both hidden
             // lines were skipped. The text behind the closing mark is read again, which gives y.
             EXPECT_FLOAT_EQ(rFile.GetVertices().at(0).mX, 1.0f);
             EXPECT_FLOAT_EQ(rFile.GetVertices().at(0).mY, -4.0f);
         }},
        {"headers match by prefix and without case", "SECTORS\n{\nheightfloor = 16;\n}\nVertexes\n{\n}\n",
         [](const WADFile& rFile, const std::string&) {
             ASSERT_EQ(rFile.GetSectors().size(), 1u);
             EXPECT_EQ(rFile.GetSectors()[0].mHeightFloor, 16);
             EXPECT_EQ(rFile.GetVertices().size(), 1u);
         }},
        {"flags are set by being named", "linedef\n{\ndontpegtop = false;\nDONTPEGBOTTOM = true;\n}\n",
         [](const WADFile& rFile, const std::string&) {
             // The value after the '=' does not matter: "dontpegtop = false" sets the flag just as
             // "= true" does.
             EXPECT_TRUE(rFile.GetLinedefs().at(0).mDontPegTop);
             EXPECT_TRUE(rFile.GetLinedefs().at(0).mDontPegBottom);
         }},
        {"integers take the decimal prefix", "sector\n{\nheightceiling = 128.9;\nspecial = true;\nid = -7;\n}\n",
         [](const WADFile& rFile, const std::string&) {
             // The fraction is cut off, not rounded: 128.9 gives 128. "true" has no leading digits
             // and gives 0.
             EXPECT_EQ(rFile.GetSectors().at(0).mHeightCeiling, 128);
             EXPECT_EQ(rFile.GetSectors().at(0).mSpecial, 0);
             EXPECT_EQ(rFile.GetSectors().at(0).mID, -7);
         }},
        {"out-of-range numbers are clamped, non-finite ones are 0",
         "sector\n{\nheightfloor = 99999999999999;\nheightceiling = -99999999999999;\n}\nvertex\n{\nx = 1e999;\ny = nan;\nzfloor = 1e300;\n}\n",
         [](const WADFile& rFile, const std::string&) {
             EXPECT_EQ(rFile.GetSectors().at(0).mHeightFloor, INT_MAX);
             EXPECT_EQ(rFile.GetSectors().at(0).mHeightCeiling, INT_MIN);
             // 1e999 is too large even for a double and becomes infinite, so it ends as 0 like
             // nan. 1e300 is a finite double beyond the float range, so zfloor is clamped to
             // FLT_MAX instead.
             EXPECT_FLOAT_EQ(rFile.GetVertices().at(0).mX, 0.0f);
             EXPECT_FLOAT_EQ(rFile.GetVertices().at(0).mY, 0.0f);
             EXPECT_TRUE(rFile.GetVertices().at(0).mHasZFloor);
             EXPECT_FLOAT_EQ(rFile.GetVertices().at(0).mZFloor, FLT_MAX);
         }},
        {"sidedef offsets and names", "sidedef\n{\noffsetx_top = 8;\noffsety_bottom = -3;\nsector = 2;\ntexturetop = \"STARTAN3LONG\";\ntexturemiddle = \"A B\";\n}\n",
         [](const WADFile& rFile, const std::string&) {
             const UDMFSidedef& rSide = rFile.GetSidedefs().at(0);
             EXPECT_EQ(rSide.mOffsetXTop, 8);
             EXPECT_EQ(rSide.mOffsetYBottom, -3);
             EXPECT_EQ(rSide.mSector, 2);
             // Names are held to 8 characters, so "STARTAN3LONG" loses its last four. Spaces go
             // even inside quotes, which turns "A B" into "AB", and a texture not named at all
             // reads "-".
             EXPECT_STREQ(rSide.mTextureTop, "STARTAN3");
             EXPECT_STREQ(rSide.mTextureMiddle, "AB");
             EXPECT_STREQ(rSide.mTextureBottom, "-");
         }},
        {"arg5 is passed over silently, unknown keys warn", "linedef\n{\narg5 = 3;\narg1 = 4;\ncomment = 1;\n}\n",
         [](const WADFile& rFile, const std::string& rText) {
             EXPECT_EQ(rFile.GetLinedefs().at(0).mArgs[1], 4);
             // The captured text must not mention arg5 at all, while "comment" in the same block
             // has to give its warning.
             EXPECT_EQ(rText.find("arg5"), std::string::npos);
             EXPECT_NE(rText.find("UDMFLinedef:HandleProperty - Warning, unknown property comment.\n"), std::string::npos);
         }},
        {"special 181 aligns the floor only", "linedef\n{\nspecial = 181;\narg0 = 2;\narg1 = 0;\n}\n",
         [](const WADFile& rFile, const std::string&) {
             // For special 181, arg0 goes to the floor and arg1 to the ceiling, so 2 and 0 align
             // the floor alone.
             EXPECT_EQ(rFile.GetLinedefs().at(0).mPlaneAlignFloor, 2);
             EXPECT_EQ(rFile.GetLinedefs().at(0).mPlaneAlignCeiling, 0);
         }},
        {"special 160 makes a 3D floor line", "linedef\n{\nspecial = 160;\narg0 = 7;\narg1 = 1;\n}\n",
         [](const WADFile& rFile, const std::string&) {
             const UDMFLinedef& rLine = rFile.GetLinedefs().at(0);
             EXPECT_TRUE(rLine.mIs3DFloor);
             // For special 160, arg0 is kept as the tag and arg1 as the type.
             EXPECT_EQ(rLine.mFloor3DTag, 7);
             EXPECT_EQ(rLine.mFloor3DType, 1);
         }},
        {"other specials warn", "linedef\n{\nspecial = 99;\n}\n",
         [](const WADFile&, const std::string& rText) {
             EXPECT_NE(rText.find("UDMFLinedef:ResolveSpecials - Warning, unknown special 99.\n"), std::string::npos);
         }},
        {"vertex y is stored negated", "vertex\n{\ny = 64.0;\nzceiling = 3.5;\n}\n",
         [](const WADFile& rFile, const std::string&) {
             EXPECT_FLOAT_EQ(rFile.GetVertices().at(0).mY, -64.0f);
             EXPECT_TRUE(rFile.GetVertices().at(0).mHasZCeiling);
             // The flags tell a height that was given from one that was left out; the number alone
             // could not, since 0 is a valid height.
             EXPECT_FALSE(rFile.GetVertices().at(0).mHasZFloor);
         }},
        {"the rest of an over-long line is passed over", "vertex\n{\n" + tLongLine + "\n}\n",
         [](const WADFile& rFile, const std::string&) { EXPECT_FLOAT_EQ(rFile.GetVertices().at(0).mX, 0.0f); }},
        {"assignments outside blocks and lines without ';' are ignored", "x = 5;\nvertex\n{\nx = 3\n}\n",
         [](const WADFile& rFile, const std::string&) { EXPECT_FLOAT_EQ(rFile.GetVertices().at(0).mX, 0.0f); }},
        {"carriage returns end lines too", "vertex\r\n{\r\nx = 6.0;\r\n}\r\n",
         [](const WADFile& rFile, const std::string&) { EXPECT_FLOAT_EQ(rFile.GetVertices().at(0).mX, 6.0f); }},
        {"carriage returns alone end lines", "vertex\r{\rx = 6.0;\r}\rvertex\r{\ry = 1.0;\r}",
         [](const WADFile& rFile, const std::string&) {
             // The text ends right after the last brace with no line end, and the second vertex
             // must still be counted.
             ASSERT_EQ(rFile.GetVertices().size(), 2u);
             EXPECT_FLOAT_EQ(rFile.GetVertices()[0].mX, 6.0f);
             EXPECT_FLOAT_EQ(rFile.GetVertices()[1].mY, -1.0f);
         }},
        {"a zero byte ends its line", std::string("vertex\n{\nx = 5.0;\0 y = 3.0;\ny = 2.0;\n}\n", 39),
         [](const WADFile& rFile, const std::string&) {
             // The explicit length of 39 keeps the text behind the zero byte, where a plain
             // literal would stop. Getting -2 for y shows that reading goes on with the next line
             // and does not end at the zero.
             EXPECT_FLOAT_EQ(rFile.GetVertices().at(0).mX, 5.0f);
             EXPECT_FLOAT_EQ(rFile.GetVertices().at(0).mY, -2.0f);
         }},
        {"thing fields and sprite names", "thing\n{\nx = 10.0;\ny = 20.0;\nheight = 40.0;\narg0 = 80;\narg4 = 2.5;\ntype = 2014;\n}\nthing\n{\ntype = 3001;\n}\n",
         [](const WADFile& rFile, const std::string&) {
             ASSERT_EQ(rFile.GetWorldSprites().size(), 2u);
             const WAD_WorldSprite& rSprite = rFile.GetWorldSprites()[0];
             EXPECT_FLOAT_EQ(rSprite.mX, 10.0f);
             // y is negated as for vertices, while height goes to mZ with its sign unchanged.
             EXPECT_FLOAT_EQ(rSprite.mY, -20.0f);
             EXPECT_FLOAT_EQ(rSprite.mZ, 40.0f);
             EXPECT_FLOAT_EQ(rSprite.mArgs[0], 80.0f);
             // Thing arguments keep their fraction, so 2.5 stays 2.5.
             EXPECT_FLOAT_EQ(rSprite.mArgs[4], 2.5f);
             EXPECT_STREQ(rSprite.mName, "BON1");
             EXPECT_STREQ(rFile.GetWorldSprites()[1].mName, "-");
         }},
        {"the report counts the records", "vertex\n{\n}\nvertex\n{\n}\nsector\n{\n}\n",
         [](const WADFile&, const std::string& rText) {
             EXPECT_NE(rText.find("UDMF Report:\n"), std::string::npos);
             EXPECT_NE(rText.find(" 2 Vertexes.\n"), std::string::npos);
             EXPECT_NE(rText.find(" 1 Sectors.\n"), std::string::npos);
             EXPECT_NE(rText.find("Report complete.\n"), std::string::npos);
         }},
    };
    for (const Case& rCase : tCases) {
        SCOPED_TRACE(rCase.mLabel);
        const std::string tText = Read(rCase.mText);
        rCase.mCheck(*mFile, tText);
    }
}

TEST_F(WADUdmf, LinesAreVerifiedAgainstTheRecords)
{
    // Two vertices, one sector and two sides. Side 0 faces sector 0; side 1 exists but faces
    // sector 1, which does not, so a line can fail through its side as well as through its own
    // indexes.
    std::string tText = "vertex\n{\n}\nvertex\n{\n}\nsector\n{\n}\nsidedef\n{\nsector = 0;\n}\nsidedef\n{\nsector = 1;\n}\n";
    struct Case
    {
        const char* mLine;
        bool mVerified;
    };
    // Index 2 is the first one past the end for both vertices and sides. The first and last rows
    // show that a back side may be left out, and that both sides may use the same record.
    const Case tCases[] = {
        {"v1 = 0; v2 = 1; sidefront = 0;", true},
        {"v1 = 0; v2 = 2; sidefront = 0;", false},
        {"v1 = -1; v2 = 1; sidefront = 0;", false},
        {"v1 = 0; v2 = 1; sidefront = 2;", false},
        {"v1 = 0; v2 = 1; sidefront = 0; sideback = 2;", false},
        {"v1 = 0; v2 = 1; sidefront = 1;", false},
        {"v1 = 0; v2 = 1; sidefront = 0; sideback = 1;", false},
        {"v1 = 0; v2 = 1; sidefront = 0; sideback = 0;", true},
    };
    for (const Case& rCase : tCases) {
        std::string tLine = "linedef\n{\n";
        // Puts each assignment on a line of its own, because the reader drops whatever follows the
        // first ';' of a line. Every mLine must end in ';', or strchr would return null for its
        // last piece.
        for (const char* rPart = rCase.mLine; *rPart;) {
            const char* rEnd = strchr(rPart, ';');
            tLine += std::string(rPart, rEnd + 1) + "\n";
            rPart = rEnd + 1;
            while (*rPart == ' ') rPart++;
        }
        tText += tLine + "}\n";
    }
    Read(tText);
    // Lines that fail verification stay in the list, so record i still belongs to case i. A wrong
    // count stops the test before the loop can index past the table.
    ASSERT_EQ(mFile->GetLinedefs().size(), sizeof(tCases) / sizeof(tCases[0]));
    for (size_t i = 0; i < mFile->GetLinedefs().size(); i++) {
        EXPECT_EQ(mFile->GetLinedefs()[i].IsVerified(), tCases[i].mVerified) << tCases[i].mLine;
    }
    UDMFLinedef tLine;
    tLine.Initialize();
    tLine.mV1 = 0;
    tLine.mV2 = 0;
    tLine.mSideFront = 0;
    // The indexes set are 0 and the counts are 1, so the null pointer is left as the reason to
    // refuse.
    EXPECT_FALSE(tLine.Verify(1, 1, nullptr, 1));
}

TEST_F(WADUdmf, APlayerStartMovesTheCamera)
{
    BirchCamera3D* rCamera = CameraManager::FetchActiveCamera3D();
    ASSERT_NE(rCamera, nullptr);
    // Three different nonzero angles, so that a reset or a swap during reading would show.
    rCamera->SetRotation(10.0f, 20.0f, 30.0f);
    Read("thing\n{\nx = 96.0;\ny = -32.0;\ntype = 1;\n}\n");
    float tX = 0, tY = 0, tZ = 0;
    rCamera->Get3DPosition(tX, tY, tZ);
    EXPECT_FLOAT_EQ(tX, 96.0f);
    // The camera takes y with the sign of the text, -32, unlike the sprite record, which stores y
    // negated.
    EXPECT_FLOAT_EQ(tY, -32.0f);
    EXPECT_FLOAT_EQ(tZ, -48.0f);
    rCamera->Get3DRotation(tX, tY, tZ);
    EXPECT_FLOAT_EQ(tX, 10.0f);
    EXPECT_FLOAT_EQ(tZ, 30.0f);
    // The player start is also kept as a sprite record, under the name "-".
    ASSERT_EQ(mFile->GetWorldSprites().size(), 1u);
    EXPECT_STREQ(mFile->GetWorldSprites()[0].mName, "-");
}

TEST_F(WADUdmf, CommentsAndAssignmentsCutAsDefined)
{
    // A line before and after RemoveComments, with the open-comment flag on both sides; the flag
    // is what carries a block comment from one line to the next.
    struct CommentCase
    {
        const char* mIn;
        bool mOpenBefore;
        const char* mOut;
        bool mOpenAfter;
    };
    // Leading spaces go, also those behind a closed comment, but trailing spaces and a leading tab
    // stay: "  x = 1; // note" becomes "x = 1; ". A lone "*" does not close an open comment.
    const CommentCase tComments[] = {
        {"  x = 1; // note", false, "x = 1; ", false},
        {"// all", false, "", false},
        {"/* a */ y = 2;", false, "y = 2;", false},
        {"a /* b", false, "a ", true},
        {"still inside", true, "", true},
        {"end */  z = 3;", true, "z = 3;", false},
        {"*", true, "", true},
        {"\tx = 1;", false, "\tx = 1;", false},
    };
    for (const CommentCase& rCase : tComments) {
        // RemoveComments edits the line in place, so the literal is copied first. An mIn may have
        // at most 63 characters to fit with its terminator.
        char tLine[64] = {};
        strcpy(tLine, rCase.mIn);
        bool tOpen = rCase.mOpenBefore;
        WADFile::RemoveComments(tLine, tOpen);
        EXPECT_STREQ(tLine, rCase.mOut) << rCase.mIn;
        EXPECT_EQ(tOpen, rCase.mOpenAfter) << rCase.mIn;
    }

    struct SplitCase
    {
        const char* mIn;
        bool mResult;
        const char* mKey;
        const char* mOperator;
        const char* mValue;
    };
    // The result tells whether a ';' was found; the parts are filled in either way, as "x = 5"
    // shows. With a leading tab nothing reaches the key or operator, and the whole text up to the
    // ';' becomes the value, without its spaces.
    const SplitCase tSplits[] = {
        {"texturetop = \"BIG DOOR\";", true, "texturetop", "=", "BIGDOOR"},
        {"x=5;", true, "x", "=", "5"},
        {"x == 5 ; trailing", true, "x", "==", "5"},
        {"x = 5", false, "x", "=", "5"},
        {"\tx = 5;", true, "", "", "\tx=5"},
        {"= 5;", true, "", "=", "5"},
    };
    for (const SplitCase& rCase : tSplits) {
        // Starting from "old" shows that each string is overwritten even when its part is empty.
        std::string tKey = "old", tOperator = "old", tValue = "old";
        EXPECT_EQ(WADFile::SplitToThree(rCase.mIn, tKey, tOperator, tValue), rCase.mResult) << rCase.mIn;
        EXPECT_EQ(tKey, rCase.mKey) << rCase.mIn;
        EXPECT_EQ(tOperator, rCase.mOperator) << rCase.mIn;
        EXPECT_EQ(tValue, rCase.mValue) << rCase.mIn;
    }
}

} // namespace
