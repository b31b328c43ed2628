// Text screen of the developer console.
#include "core/VirtualConsole.h"

#include <cstring>
#include <string>

// Keeps a fixed character grid and a cursor through which text is written. AddLine writes with
// AppendAtCursor and then calls NextLine; AppendAtCursor also calls NextLine itself at the right
// edge, where the wrap mode decides what happens to the rest. The cursor stays inside the grid
// between calls, which lets the writing code index it without checks.
VirtualConsole* VirtualConsole::xStaticConsole = new VirtualConsole();

VirtualConsole::VirtualConsole() = default;

void VirtualConsole::SetCursor(int pColumn, int pRow)
{
    // Each coordinate is tested alone: SetCursor(100, 3) keeps the column and moves to row 3.
    if (pColumn >= 0 && pColumn < cxColumns) mCursorColumn = pColumn;
    if (pRow >= 0 && pRow < cxRows) mCursorRow = pRow;
}

void VirtualConsole::SetCharacter(int pColumn, int pRow, char pCharacter)
{
    if (pColumn < 0 || pColumn >= cxColumns || pRow < 0 || pRow >= cxRows) return;
    mGrid[pRow][pColumn] = pCharacter;
}

char VirtualConsole::GetCharacter(int pColumn, int pRow) const
{
    if (pColumn < 0 || pColumn >= cxColumns || pRow < 0 || pRow >= cxRows) return '\0';
    return mGrid[pRow][pColumn];
}

void VirtualConsole::NextLine()
{
    mCursorColumn = 0;
    // No scrolling: later text overwrites the last row.
    if (mCursorRow < cxRows - 1) mCursorRow++;
}

void VirtualConsole::AppendAtCursor(const char* pText)
{
    if (!pText) return;
    for (const char* tChar = pText; *tChar; tChar++) {
        mGrid[mCursorRow][mCursorColumn] = *tChar;
        mCursorColumn++;
        if (mCursorColumn < cxColumns) continue;

        // The cursor still moves to the next row when the rest is dropped.
        if (mWrapMode == 0) {
            NextLine();
            return;
        }
        if (mWrapMode == 2) {
            int tBlank = cxColumns - 1;
            while (tBlank >= 0 && mGrid[mCursorRow][tBlank] != ' ') tBlank--;
            // A row without a blank holds one long word: it simply goes on below.
            if (tBlank >= 0 && tBlank < cxColumns - 1) {
                // With the last blank at column 70, the 9 characters in columns 71 to 79 move
                // down. They are copied first because the memset erases them. At most 79
                // characters move, so the nested call cannot reach the edge again.
                const std::string tMoved(&mGrid[mCursorRow][tBlank + 1], cxColumns - 1 - tBlank);
                memset(&mGrid[mCursorRow][tBlank + 1], ' ', tMoved.size());
                NextLine();
                AppendAtCursor(tMoved.c_str());
                continue;
            }
        }
        NextLine();
    }
}

void VirtualConsole::AddLine(const char* pText)
{
    AppendAtCursor(pText);
    NextLine();
}

void VirtualConsole::Clear()
{
    memset(mGrid, ' ', sizeof(mGrid));
    mCursorColumn = 0;
    mCursorRow = 0;
}
