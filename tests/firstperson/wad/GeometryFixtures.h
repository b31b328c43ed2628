// Small hand-made text maps for the geometry passes: vertices, lines, sides and
// sectors written out as UDMF, activated through the whole pipeline on the shared
// texture set ("WALL1" 16 x 16, flats "FLOOR1", "CEIL1", "F_SKY1").
#pragma once
#include "firstperson/wad/WADFixtures.h"
#include "support/StderrCapture.h"

#include <functional>
#include <string>
#include <vector>

namespace geofix {

struct MapText
{
    std::string mText = "namespace = \"zdoom\";\n";

    int mVertices = 0;
    int mSides = 0;
    int mSectors = 0;

    // x and y as the map gives them (the reader stores y negated).
    int Vertex(float pX, float pY, const std::string& pExtra = "")
    {
        mText += "vertex\n{\nx = " + std::to_string(pX) + ";\ny = " + std::to_string(pY) + ";\n" + pExtra + "}\n";
        return mVertices++;
    }
    int Sector(int pFloor, int pCeiling, const std::string& pFloorFlat = "FLOOR1", const std::string& pCeilingFlat = "CEIL1",
               const std::string& pExtra = "")
    {
        mText += "sector\n{\nheightfloor = " + std::to_string(pFloor) + ";\nheightceiling = " + std::to_string(pCeiling) +
                 ";\ntexturefloor = \"" + pFloorFlat + "\";\ntextureceiling = \"" + pCeilingFlat + "\";\n" + pExtra + "}\n";
        return mSectors++;
    }
    int Side(int pSector, const std::string& pExtra = "")
    {
        mText += "sidedef\n{\nsector = " + std::to_string(pSector) + ";\n" + pExtra + "}\n";
        return mSides++;
    }
    void Line(int pV1, int pV2, int pFront, int pBack = -1, const std::string& pExtra = "")
    {
        mText += "linedef\n{\nv1 = " + std::to_string(pV1) + ";\nv2 = " + std::to_string(pV2) + ";\nsidefront = " +
                 std::to_string(pFront) + ";\n";
        if (pBack >= 0) mText += "sideback = " + std::to_string(pBack) + ";\ntwosided = true;\n";
        mText += pExtra + "}\n";
    }
    // A closed ring of one-sided lines through the vertices, each with its own side
    // facing the sector.
    void Ring(const std::vector<int>& pVertices, int pSector, const std::string& pSideExtra = "")
    {
        for (size_t i = 0; i < pVertices.size(); i++) Line(pVertices[i], pVertices[(i + 1) % pVertices.size()], Side(pSector, pSideExtra));
    }
};

class GeometryTest : public wadfix::WADTest
{
protected:
    // Reads and activates the map; the activation's lines are kept in mLog.
    WADFile* Activate(const MapText& pMap)
    {
        using namespace wadfix;
        WADFile* rFile = Load({Wad(Join(TextureSet(), {{"MAP01", ""}, {"TEXTMAP", pMap.mText}, {"ENDMAP", ""}}))});
        ktest::StderrCapture tErrors;
        rFile->BeginLevel(0);
        mLog = tErrors.Stop();
        return rFile;
    }

    std::string mLog;
};

} // namespace geofix
