// A summonable monster as scripts register it for the corrupter menu's summon tab:
// name, cost, the code handed to the summon script, shown statistics, images and
// up to five description lines.
#pragma once

class BirchBitmap;

struct SummonPack
{
    static constexpr int cxLines = 5;

    char* mName;
    int mCost;
    int mSummonCode;
    int mHitPoints;
    int mWillpower;
    BirchBitmap* rIcon;
    BirchBitmap* rPortrait;
    char* mLines[cxLines];

    // A new zeroed record; null when memory runs out.
    static SummonPack* Create();
    void SetName(const char* pName);
    // Copies the text into lines 0 to 4; other indices are ignored.
    void SetLine(int pIndex, const char* pText);
    // Frees the name, the lines and the record.
    static void DeleteThis(void* pPack);
};
