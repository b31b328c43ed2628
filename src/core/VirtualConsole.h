// The developer console's text screen: 15 rows of 80 characters with a cursor.
// Console commands echo their command line into the one static console. Drawing,
// the typing line and decisions belong to a build that attaches the console.
#pragma once

class VirtualConsole
{
public:
    static constexpr int cxColumns = 80;
    static constexpr int cxRows = 15;

    // Made when the program is loaded; never deleted.
    static VirtualConsole* xStaticConsole;

    VirtualConsole();

    void SetCursor(int pColumn, int pRow);
    void SetCharacter(int pColumn, int pRow, char pCharacter);
    // 0: the rest of an overlong text is dropped; 1: it goes on on the next row;
    // 2: the word that crosses the edge moves to the next row.
    void SetWrapMode(int pMode) { mWrapMode = pMode; }
    void AppendAtCursor(const char* pText);
    void NextLine();
    void AddLine(const char* pText);
    void Clear();

    int GetCursorColumn() const { return mCursorColumn; }
    int GetCursorRow() const { return mCursorRow; }
    char GetCharacter(int pColumn, int pRow) const;

private:
    int mCursorColumn = 0;
    int mCursorRow = 0;
    char mGrid[cxRows][cxColumns] = {};
    int mWrapMode = 2;
};
