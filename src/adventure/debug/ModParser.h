// Developer tool: reads identifiers made of a letter prefix and a number, one a line,
// and writes the unused number ranges of each prefix into "ModOutput.txt".
#pragma once

class BirchLinkedList;

// One prefix: which numbers are used, and the highest seen.
struct ModParserPack
{
    static constexpr int cxFlagCount = 1000000;
    int mHighest;
    bool mUsed[cxFlagCount];

    void Initialize();
};

class ModParser
{
public:
    ModParser();
    ~ModParser();
    ModParser(const ModParser&) = delete;
    ModParser& operator=(const ModParser&) = delete;

    void ParseFile(const char* pPath);
    BirchLinkedList* GetPackList() const { return mPacks; }

private:
    BirchLinkedList* mPacks = nullptr;
};
