// The node file: a saved graph loads back whole, teleport nodes snap to the grid,
// other versions are ignored, and cut or damaged files load what comes before the
// damage without reading past it. Failed writes leave the old file.
#include "firstperson/nodes/NodeAutoTransition.h"
#include "firstperson/nodes/NodeFacing.h"
#include "firstperson/nodes/ZoneEditor.h"
#include "firstperson/nodes/ZoneNode.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>

namespace {

// Three nodes: a gate with a facing toward each of the others, a hall whose
// arrivals from the gate go on to the tower, and a tower.
void BuildGraph(ZoneEditor& rEditor)
{
    rEditor.AddNode("Gate");
    rEditor.SetNodePosition(64.0f, 64.0f, 48.0f);
    ZoneNode* rGate = rEditor.GetActiveNode();
    rGate->AddFacing(90.0f, 0.0f, 270.0f);
    // Connections are ids, not slots. An empty editor hands out 1, 2 and 3 in the order the nodes
    // are added, so 2 names the hall before it exists. The graph therefore has to be built in a
    // fresh editor.
    rGate->SetFacingConnection(0, 2);
    rGate->AddFacing(85.5f, 1.25f, 90.0f);
    rEditor.AddNode("Hall of a very long name");
    rEditor.SetNodePosition(192.0f, 64.0f, 64.0f);
    ZoneNode* rHall = rEditor.GetActiveNode();
    rHall->AddFacing(90.0f, 0.0f, 270.0f);
    rHall->SetFacingConnection(0, 3);
    rHall->AddFacing(90.0f, 0.0f, 90.0f);
    rHall->SetFacingConnection(1, 1);
    // Has to follow the connection to 3 above: a transition is refused unless a facing of the node
    // leads to its target.
    rHall->AddAutoTransition(1, 3);
    rEditor.AddNode("Tower");
    rEditor.SetNodePosition(320.0f, 64.0f, 48.0f);
}

// The same graph, node for node.
void ExpectSameGraph(const ZoneEditor& rA, const ZoneEditor& rB)
{
    // The totals are asserted, so a mismatch returns before the loops index past the shorter
    // graph. The return leaves this helper and not the calling test.
    ASSERT_EQ(rA.GetNodesTotal(), rB.GetNodesTotal());
    for (int i = 0; i < rA.GetNodesTotal(); i++) {
        const ZoneNode* rX = rA.GetNodeBySlot(i);
        const ZoneNode* rY = rB.GetNodeBySlot(i);
        SCOPED_TRACE(i);
        EXPECT_STREQ(rX->GetName(), rY->GetName());
        EXPECT_EQ(rX->GetNodeID(), rY->GetNodeID());
        EXPECT_EQ(rX->GetX(), rY->GetX());
        EXPECT_EQ(rX->GetY(), rY->GetY());
        EXPECT_EQ(rX->GetZ(), rY->GetZ());
        ASSERT_EQ(rX->GetFacingsTotal(), rY->GetFacingsTotal());
        for (int f = 0; f < rX->GetFacingsTotal(); f++) {
            EXPECT_EQ(rX->GetFacing(f)->mPitch, rY->GetFacing(f)->mPitch);
            EXPECT_EQ(rX->GetFacing(f)->mRoll, rY->GetFacing(f)->mRoll);
            EXPECT_EQ(rX->GetFacing(f)->mYaw, rY->GetFacing(f)->mYaw);
            EXPECT_EQ(rX->GetFacing(f)->mConnectedNodeID, rY->GetFacing(f)->mConnectedNodeID);
        }
        ASSERT_EQ(rX->GetAutoTransitionsTotal(), rY->GetAutoTransitionsTotal());
        for (int t = 0; t < rX->GetAutoTransitionsTotal(); t++) {
            EXPECT_EQ(rX->GetAutoTransition(t)->mIsTeleport, rY->GetAutoTransition(t)->mIsTeleport);
            EXPECT_EQ(rX->GetAutoTransition(t)->mFromNodeID, rY->GetAutoTransition(t)->mFromNodeID);
            EXPECT_EQ(rX->GetAutoTransition(t)->mToNodeID, rY->GetAutoTransition(t)->mToNodeID);
        }
    }
}

class NodeFileTest : public ::testing::Test
{
protected:
    // Writes the graph into the test's own folder and returns the path. A second save under the
    // same name replaces the first. The check is an EXPECT because an ASSERT cannot be used in a
    // function that returns a value.
    std::string Saved(ZoneEditor& rEditor, const std::string& pName = "Nodes.dat")
    {
        const std::string tPath = mDir.File(pName);
        EXPECT_TRUE(rEditor.SaveToFile(tPath.c_str()));
        return tPath;
    }
    ktest::TempDir mDir;
};

TEST_F(NodeFileTest, ASavedGraphLoadsBackWhole)
{
    ZoneEditor tSaved;
    BuildGraph(tSaved);
    // A name past 255 bytes is cut so that its length fits the file's one byte.
    tSaved.AddNode(std::string(300, 'x').c_str());
    ZoneNode* rFull = tSaved.GetActiveNode();
    // Fills the node to its limit with yaws from 0.25 to 254.25. They all differ, lie inside [0,
    // 360) and are exact in a float, so a swapped or rounded facing would show.
    for (int i = 0; i < ZoneNode::cxMaxFacings; i++) rFull->AddFacing(90.0f, 0.0f, static_cast<float>(i) + 0.25f);
    const std::string tPath = Saved(tSaved);

    ZoneEditor tLoaded;
    tLoaded.LoadFromFile(tPath.c_str());
    EXPECT_TRUE(tLoaded.IsRepositionRequested());
    ASSERT_EQ(tLoaded.GetNodesTotal(), 4);
    EXPECT_EQ(std::string(tLoaded.GetNodeBySlot(3)->GetName()), std::string(255, 'x'));
    // Brings the name in memory to the 255 characters the file holds, so that the comparison below
    // can demand equal names.
    rFull->SetName(std::string(255, 'x').c_str());
    ExpectSameGraph(tSaved, tLoaded);

    // Saving the loaded graph gives the same bytes.
    const std::string tAgain = Saved(tLoaded, "Again.dat");
    EXPECT_EQ(ktest::TempDir::Read(tPath), ktest::TempDir::Read(tAgain));
}

TEST_F(NodeFileTest, TeleportNodesSnapToTheGrid)
{
    ZoneEditor tSaved;
    // A node with a teleport transition has x and y cut toward zero to a multiple of 16. For 37.5,
    // 37.5 / 16 = 2.34 gives 2 * 16 = 32; for -20, -1.25 gives -16, where rounding down would give
    // -32. The second case has the same position without a teleport and stays as it is.
    const struct
    {
        float mX, mY;
        bool mTeleport;
        float mLoadedX, mLoadedY;
    } cxCases[] = {
        { 37.5f, -20.0f, true, 32.0f, -16.0f },
        { 37.5f, -20.0f, false, 37.5f, -20.0f },
        { 16.0f, 0.5f, true, 16.0f, 0.0f },
    };
    for (const auto& rCase : cxCases) {
        tSaved.AddNode("Pad");
        ZoneNode* rNode = tSaved.GetActiveNode();
        rNode->SetPosition(rCase.mX, rCase.mY, 7.0f);
        rNode->AddFacing(90.0f, 0.0f, 0.0f);
        // The ids 98 and 99 belong to no node here. The facing has to lead to 99 first, or the
        // transition to 99 would be refused.
        rNode->SetFacingConnection(0, 99);
        ASSERT_TRUE(rNode->AddAutoTransition(98, 99));
        // The node has one transition, which starts as an ordinary one, so a single toggle makes
        // it a teleport.
        if (rCase.mTeleport) rNode->ToggleTeleportCase();
    }
    const std::string tPath = Saved(tSaved);
    ZoneEditor tLoaded;
    tLoaded.LoadFromFile(tPath.c_str());
    ASSERT_EQ(tLoaded.GetNodesTotal(), 3);
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(tLoaded.GetNodeBySlot(i)->GetX(), cxCases[i].mLoadedX);
        EXPECT_FLOAT_EQ(tLoaded.GetNodeBySlot(i)->GetY(), cxCases[i].mLoadedY);
        EXPECT_FLOAT_EQ(tLoaded.GetNodeBySlot(i)->GetZ(), 7.0f);
    }
}

TEST_F(NodeFileTest, OtherVersionsAndMissingFilesLeaveTheGraph)
{
    ZoneEditor tEditor;
    BuildGraph(tEditor);
    std::string tBytes = ktest::TempDir::Read(Saved(tEditor));
    // The first four bytes are the version word, so changing one of them makes the file another
    // version while the rest stays intact.
    tBytes[0] = 9;
    const std::string tOld = mDir.Write("Old.dat", tBytes);

    tEditor.LoadFromFile(tOld.c_str());
    EXPECT_EQ(tEditor.GetNodesTotal(), 3);
    EXPECT_TRUE(tEditor.IsRepositionRequested()) << "raised before the version is read";

    // The load above raised the request although it changed no node. It is cleared here so that
    // the next two calls, which open no file, can be seen to leave it alone.
    tEditor.SetRepositionRequest(false);
    tEditor.LoadFromFile(mDir.File("Missing.dat").c_str());
    tEditor.LoadFromFile(nullptr);
    EXPECT_EQ(tEditor.GetNodesTotal(), 3);
    EXPECT_FALSE(tEditor.IsRepositionRequested());
}

TEST_F(NodeFileTest, EveryCutLoadsTheNodesBeforeIt)
{
    ZoneEditor tEditor;
    BuildGraph(tEditor);
    const std::string tWhole = ktest::TempDir::Read(Saved(tEditor));
    // Where each node's record ends in the file.
    std::vector<size_t> tEnds;
    {
        std::vector<uint8_t> tBytes;
        for (int i = 0; i < tEditor.GetNodesTotal(); i++) {
            tEditor.GetNodeBySlot(i)->AppendRecord(tBytes);
            // AppendRecord adds to the end of the same buffer, so its size after node i is the end
            // of that node's record. The 8 bytes are the version and count words in front of the
            // records.
            tEnds.push_back(8 + tBytes.size());
        }
        // Confirms the sums above: the header is 8 bytes and nothing follows the last record. The
        // expected counts below rest on this.
        ASSERT_EQ(tEnds.back(), tWhole.size());
    }
    // Stops one byte short of the whole file, so the last record is incomplete in each cut and a
    // problem is reported for all lengths from 8 up.
    for (size_t tLength = 0; tLength < tWhole.size(); tLength++) {
        SCOPED_TRACE(tLength);
        const std::string tPath = mDir.Write("Cut.dat", tWhole.substr(0, tLength));
        ZoneEditor tLoaded;
        // A node that is not in the file tells the two outcomes apart: one node left means the
        // graph was not touched, none means it was cleared for loading.
        tLoaded.AddNode("Before");
        ktest::StderrCapture tCapture;
        tLoaded.LoadFromFile(tPath.c_str());
        const std::string tErrors = tCapture.Stop();
        if (tLength < 4) {
            EXPECT_EQ(tLoaded.GetNodesTotal(), 1) << "no version word: the graph stays";
            continue;
        }
        // Counts the records that end at or before the cut. A cut exactly at the end of the gate's
        // record keeps the gate and gives 1.
        int tComplete = 0;
        while (tComplete < static_cast<int>(tEnds.size()) && tEnds[static_cast<size_t>(tComplete)] <= tLength) tComplete++;
        // With 4 to 7 bytes the version can be read but the count cannot, so the old graph is gone
        // and nothing replaces it. From 8 bytes on, the complete records are kept.
        EXPECT_EQ(tLoaded.GetNodesTotal(), tLength < 8 ? 0 : tComplete);
        if (tLength >= 8) {
            // The number of complete nodes is also the slot of the first broken one: a cut inside
            // the hall's record loads one node and names ZoneNode 1.
            const std::string tLine = "ZoneNode " + std::to_string(tComplete) + " had a problem when reading";
            EXPECT_NE(tErrors.find(tLine), std::string::npos) << tErrors;
        }
    }
}

TEST_F(NodeFileTest, FlippedBytesNeverReadPastTheFile)
{
    ZoneEditor tEditor;
    BuildGraph(tEditor);
    const std::string tWhole = ktest::TempDir::Read(Saved(tEditor));
    for (size_t i = 0; i < tWhole.size(); i++) {
        // Changes the lowest bit, the highest bit, then all eight bits of the byte, so lengths and
        // counts are tried both slightly and wildly wrong.
        for (const unsigned char tMask : { 0x01, 0x80, 0xFF }) {
            std::string tBytes = tWhole;
            // Goes through unsigned char so that the XOR works on 0 to 255, also where plain char
            // is signed.
            tBytes[i] = static_cast<char>(static_cast<unsigned char>(tBytes[i]) ^ tMask);
            const std::string tPath = mDir.Write("Flipped.dat", tBytes);
            ZoneEditor tLoaded;
            ktest::StderrCapture tCapture;
            tLoaded.LoadFromFile(tPath.c_str());
            // A damaged count may announce far more nodes than were saved. The load still has to
            // end with the records that are really there, three at most.
            EXPECT_LE(tLoaded.GetNodesTotal(), 3) << "byte " << i;
            for (int n = 0; n < tLoaded.GetNodesTotal(); n++) {
                const ZoneNode* rNode = tLoaded.GetNodeBySlot(n);
                EXPECT_TRUE(std::isfinite(rNode->GetX()) && std::isfinite(rNode->GetY()) && std::isfinite(rNode->GetZ()));
                for (int f = 0; f < rNode->GetFacingsTotal(); f++) {
                    // A damaged yaw is either brought into [0, 360) or its record is dropped. A
                    // NaN would fail both comparisons.
                    EXPECT_GE(rNode->GetFacing(f)->mYaw, 0.0f);
                    EXPECT_LT(rNode->GetFacing(f)->mYaw, 360.0f);
                }
            }
        }
    }
}

TEST_F(NodeFileTest, NonFiniteNumbersMakeABadRecord)
{
    ZoneEditor tEditor;
    BuildGraph(tEditor);
    std::string tBytes = ktest::TempDir::Read(Saved(tEditor));
    // The gate's x: after the version, count, name length, "Gate" and the id.
    const size_t tX = 8 + 1 + 4 + 4;
    for (const char* rPattern : { "\x00\x00\x80\x7f", "\x00\x00\xc0\x7f" }) {
        // The length 4 is given explicitly because the patterns begin with zero bytes and would
        // count as empty C strings. Both turns overwrite the same four bytes, so the second needs
        // no fresh copy.
        tBytes.replace(tX, 4, rPattern, 4);
        ZoneEditor tLoaded;
        ktest::StderrCapture tCapture;
        tLoaded.LoadFromFile(mDir.Write("Bad.dat", tBytes).c_str());
        // The gate is the first record, and loading stops at the first bad one, so the intact hall
        // and tower behind it are not loaded either.
        EXPECT_EQ(tLoaded.GetNodesTotal(), 0);
        EXPECT_NE(tCapture.Stop().find("ZoneNode 0 had a problem"), std::string::npos);
    }
}

TEST_F(NodeFileTest, ANodeWithAnEmptyNameLoadsWithTheNodesAfterIt)
{
    ZoneEditor tEditor;
    BuildGraph(tEditor);
    // Stored as a name of length 0. The reader has to accept that as a valid record; taking it for
    // damage would also lose the tower behind it.
    tEditor.GetNodeBySlot(1)->SetName("");
    ZoneEditor tLoaded;
    ktest::StderrCapture tCapture;
    // The capture is already running when Saved is called, so the empty output expected below
    // covers both the save and the load.
    tLoaded.LoadFromFile(Saved(tEditor).c_str());
    EXPECT_EQ(tCapture.Stop(), "");
    ASSERT_EQ(tLoaded.GetNodesTotal(), 3);
    ExpectSameGraph(tEditor, tLoaded);
}

TEST_F(NodeFileTest, PositionsBeyondTheMapAreHeldAtItsEdge)
{
    ZoneEditor tEditor;
    BuildGraph(tEditor);
    const std::string tWhole = ktest::TempDir::Read(Saved(tEditor));
    // The gate's x, y and z: after the version, count, name length, "Gate" and the id.
    const size_t tX = 8 + 1 + 4 + 4;
    // Coordinates are held within -32768 to 32768. The edge itself belongs to the map: 32768 is
    // read unchanged and without a warning, while 40000.5 becomes 32768 with one.
    const struct
    {
        float mStored;
        float mRead;
    } cxCases[] = { { 1.0e30f, 32768.0f }, { -3.0e38f, -32768.0f }, { 40000.5f, 32768.0f }, { 32768.0f, 32768.0f }, { -5.5f, -5.5f } };
    for (const auto& rCase : cxCases) {
        std::string tBytes = tWhole;
        // Puts the same number into x, y and z, which lie one after the other at four bytes each,
        // so one expected value serves for all three.
        for (int i = 0; i < 3; i++) tBytes.replace(tX + 4 * i, 4, reinterpret_cast<const char*>(&rCase.mStored), 4);
        ZoneEditor tLoaded;
        ktest::StderrCapture tCapture;
        tLoaded.LoadFromFile(mDir.Write("Far.dat", tBytes).c_str());
        const std::string tErrors = tCapture.Stop();
        // A finite position that is too far away is corrected and the node kept, unlike an
        // infinite or NaN one, which makes the record bad and ends the load.
        ASSERT_EQ(tLoaded.GetNodesTotal(), 3) << rCase.mStored;
        const ZoneNode* rGate = tLoaded.GetNodeBySlot(0);
        EXPECT_EQ(rGate->GetX(), rCase.mRead);
        EXPECT_EQ(rGate->GetY(), rCase.mRead);
        EXPECT_EQ(rGate->GetZ(), rCase.mRead);
        // The warning has to appear exactly when the value was changed: 1.0e30 is reported, -5.5
        // is not.
        EXPECT_EQ(tErrors.find("node Gate lies outside the map") != std::string::npos, rCase.mStored != rCase.mRead) << tErrors;
    }
}

// Restores the file-size limit after a test lowers it.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t pBytes)
    {
        getrlimit(RLIMIT_FSIZE, &mSaved);
        // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
        // write fail with an error instead, which is the case the test wants.
        mOldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit tLimit = mSaved;
        // Lowers the soft limit and leaves the hard one, so the destructor may raise it again
        // without special rights.
        tLimit.rlim_cur = pBytes;
        setrlimit(RLIMIT_FSIZE, &tLimit);
    }
    ~FileSizeLimit()
    {
        // The limit goes back before the handler does, so the default action is never in force
        // while the small limit still holds.
        setrlimit(RLIMIT_FSIZE, &mSaved);
        signal(SIGXFSZ, mOldHandler);
    }

private:
    rlimit mSaved;
    void (*mOldHandler)(int);
};

TEST_F(NodeFileTest, AFailedWriteIsReportedAndLeavesTheOldFile)
{
    ZoneEditor tEditor;
    BuildGraph(tEditor);
    // The file outgrows the limit; the capture's own file stays well within it.
    for (int i = 0; i < ZoneNode::cxMaxFacings; i++) tEditor.GetNodeBySlot(0)->AddFacing(90.0f, 0.0f, 1.0f);
    const std::string tOld = mDir.Write("Nodes.dat", "old graph");
    {
        // The limit applies to the whole process, so it lives in this inner block and has ended
        // before the folder is examined.
        FileSizeLimit tLimit(2048);
        ktest::StderrCapture tCapture;
        EXPECT_FALSE(tEditor.SaveToFile(tOld.c_str()));
        EXPECT_NE(tCapture.Stop().find("could not write"), std::string::npos);
    }
    EXPECT_EQ(ktest::TempDir::Read(tOld), "old graph");
    // The old file has to be the one entry in the folder. A save that wrote beside it and failed
    // halfway would show up here as a second.
    int tFiles = 0;
    for (const auto& rEntry : std::filesystem::directory_iterator(mDir.Path())) {
        (void)rEntry;
        tFiles++;
    }
    EXPECT_EQ(tFiles, 1) << "no temporary file is left behind";

    ktest::StderrCapture tCapture;
    // A folder that does not exist is the other way to fail: here the file cannot even be created,
    // yet the result and the message are the same.
    EXPECT_FALSE(tEditor.SaveToFile(mDir.File("No/Such/Folder/Nodes.dat").c_str()));
    EXPECT_NE(tCapture.Stop().find("could not write"), std::string::npos);
    EXPECT_FALSE(tEditor.SaveToFile(nullptr));
}

} // namespace
