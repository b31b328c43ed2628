// Virtual console: the text grid with its wrap modes, the typing line and decisions.
#include "core/console/VirtualConsole.h"

#include "core/base/Common.h"
#include "core/data/DataLibrary.h"
#include "core/base/DebugManager.h"
#include "core/script/LuaManager.h"
#include "core/options/OptionsManager.h"
#include "present/display/DisplayManager.h"
#include "present/fonts/BirchFont.h"
#include "present/input/ControlManager.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <cstdlib>
#include <cstring>
#include <vector>

// Keeps a fixed grid of characters that text calls write at a cursor and Render draws through one
// cached display list per row. A write to a cell must be followed by MarkRowDirty, or the old list
// goes on being drawn. Update handles decisions first, then passes typed codes to
// ReceiveTypedCodes, which edits the typing line and runs it as a command. Decisions go through
// BeginDecisionMode, AddDecision and FinishAddingDecisions in that order, and end by running the
// chosen row's script.
VirtualConsole* VirtualConsole::xStaticConsole = new VirtualConsole();

VirtualConsole::VirtualConsole() = default;

VirtualConsole::~VirtualConsole()
{
    for (int i = 0; i < cxConsoleRows; i++) {
        if (mRowLists[i] && SDL_GL_GetCurrentContext()) glDeleteLists(mRowLists[i], 1);
    }
    ClearDecisions();
}

// ---- Text ----

void VirtualConsole::MarkRowDirty(int pRow)
{
    if (pRow < 0 || pRow >= cxConsoleRows) return;
    // The grid can be written before a GL context exists, and GL calls need one. The handle is
    // zeroed either way, which makes Render compile the row again.
    if (mRowLists[pRow] && SDL_GL_GetCurrentContext()) glDeleteLists(mRowLists[pRow], 1);
    mRowLists[pRow] = 0;
}

void VirtualConsole::SetCursor(int pColumn, int pRow)
{
    // Each coordinate is judged alone: with column 90 and row 3, the row moves and the column
    // stays.
    if (pColumn >= 0 && pColumn < cxConsoleColumns) mCursorX = pColumn;
    if (pRow >= 0 && pRow < cxConsoleRows) mCursorY = pRow;
}

void VirtualConsole::SetCharacter(int pColumn, int pRow, char pCharacter)
{
    if (pColumn < 0 || pColumn >= cxConsoleColumns || pRow < 0 || pRow >= cxConsoleRows) return;
    mGrid[pRow][pColumn] = pCharacter;
    MarkRowDirty(pRow);
}

char VirtualConsole::GetCharacter(int pColumn, int pRow) const
{
    if (pColumn < 0 || pColumn >= cxConsoleColumns || pRow < 0 || pRow >= cxConsoleRows) return '\0';
    return mGrid[pRow][pColumn];
}

const char* VirtualConsole::GetRow(int pRow) const
{
    if (pRow < 0 || pRow >= cxConsoleRows) return "";
    return mGrid[pRow];
}

void VirtualConsole::NextLine()
{
    mCursorX = 0;
    // No scrolling: from the last row, later text overwrites the last row.
    if (mCursorY < cxConsoleRows - 1) mCursorY++;
}

// Writes one cell at a time and wraps as soon as column 79 is filled, so the cursor is back inside
// the grid before the next write.
void VirtualConsole::AppendAtCursor(const char* pText)
{
    if (!pText) return;
    for (int i = 0; pText[i]; i++) {
        mGrid[mCursorY][mCursorX] = pText[i];
        MarkRowDirty(mCursorY);
        mCursorX++;
        if (mCursorX < cxConsoleColumns) continue;

        if (mWrapMode == 0) {
            NextLine();
            return;
        }
        if (mWrapMode == 1) {
            NextLine();
            continue;
        }

        // Mode 2: the word that ran over moves to the next row. A row without any
        // blank cannot be split, so it simply continues on the next row.
        const int tRow = mCursorY;
        // Looks for the last blank in the full row; what follows it is the word to move.
        int tBlank = -1;
        for (int c = cxConsoleColumns - 1; c >= 0; c--) {
            if (mGrid[tRow][c] == ' ') {
                tBlank = c;
                break;
            }
        }
        // With no blank there is nothing to split at, and with the blank in the last column there
        // is nothing to carry.
        if (tBlank < 0 || tBlank == cxConsoleColumns - 1) {
            NextLine();
            continue;
        }
        char tCarry[cxConsoleColumns + 1] = {};
        // With the last blank at column 74, the carry is 80 - 1 - 74 = 5 characters, columns 75 to
        // 79.
        const int tCarryLen = cxConsoleColumns - 1 - tBlank;
        memcpy(tCarry, &mGrid[tRow][tBlank + 1], tCarryLen);
        for (int c = tBlank + 1; c < cxConsoleColumns; c++) mGrid[tRow][c] = ' ';
        NextLine();
        // The carry holds at most 79 characters and starts at column 0, so this nested call cannot
        // fill the row and wrap again. The outer loop then goes on right after the carried word.
        AppendAtCursor(tCarry);
    }
}

void VirtualConsole::AddLine(const char* pText)
{
    AppendAtCursor(pText);
    NextLine();
}

// Starts at column 0 but does not blank the row first, so cells beyond the new text keep their old
// characters.
void VirtualConsole::SetLine(int pRow, const char* pText)
{
    if (pRow < 0 || pRow >= cxConsoleRows) return;
    mCursorX = 0;
    mCursorY = pRow;
    AppendAtCursor(pText);
    NextLine();
}

void VirtualConsole::SetLine(const char* pText)
{
    SetLine(mCursorY, pText);
}

void VirtualConsole::Clear()
{
    for (int r = 0; r < cxConsoleRows; r++) {
        memset(mGrid[r], ' ', cxConsoleColumns);
        // The extra cell past column 79 ends the row as a C string, which GetRow and RenderRow
        // read directly.
        mGrid[r][cxConsoleColumns] = '\0';
        MarkRowDirty(r);
    }
    mCursorX = 0;
    mCursorY = 0;
}

// ---- Typing line ----

void VirtualConsole::BeginInput()
{
    mTypingLine[0] = '\0';
    mIsTyping = true;
    // Drops codes still queued in the control manager, so that the new line starts empty.
    if (ControlManager* rControls = ControlManager::Fetch()) rControls->ClearInputBuffer();
    mTypingTicks = 0;
}

void VirtualConsole::EndInput()
{
    mIsTyping = false;
    if (ControlManager* rControls = ControlManager::Fetch()) rControls->ClearInputBuffer();
}

// ---- Decisions ----

void VirtualConsole::BeginDecisionMode()
{
    ClearDecisions();
    mIsDecisionMode = true;
}

void VirtualConsole::AddDecision(const char* pText, const char* pScript, float pValue)
{
    if (!mIsDecisionMode || !pText || !pScript) return;
    // The result goes into a separate pointer because a failed realloc leaves the old array valid
    // and still owned by mDecisions.
    ConsoleDecision* tGrown =
        static_cast<ConsoleDecision*>(realloc(mDecisions, sizeof(ConsoleDecision) * (mDecisionCount + 1)));
    if (!tGrown) return;
    mDecisions = tGrown;
    ConsoleDecision& rNew = mDecisions[mDecisionCount];
    rNew.mRow = mCursorY;
    // realloc leaves the new slot uninitialised, so both pointers are nulled before ResetString
    // receives them.
    rNew.mText = nullptr;
    rNew.mScript = nullptr;
    ResetString(rNew.mText, pText);
    ResetString(rNew.mScript, pScript);
    rNew.mValue = pValue;
    mDecisionCount++;
    // Only reserves the row; the text is written later by FinishAddingDecisions.
    NextLine();
}

void VirtualConsole::FinishAddingDecisions()
{
    if (!mIsDecisionMode) return;
    for (int i = 0; i < mDecisionCount; i++) {
        // Column 0 is left free for the '>' marker that Update draws.
        mCursorX = 1;
        mCursorY = mDecisions[i].mRow;
        AppendAtCursor(mDecisions[i].mText);
    }
}

void VirtualConsole::MoveSelection(int pDelta)
{
    if (mDecisionCount < 1) return;
    mSelectedDecision += pDelta;
    // With three decisions, 0 - 1 gives -1 and becomes 2, while 2 + 1 gives 3 and becomes 0.
    // Larger steps land on an end as well, not on a remainder.
    if (mSelectedDecision < 0) mSelectedDecision = mDecisionCount - 1;
    if (mSelectedDecision >= mDecisionCount) mSelectedDecision = 0;
}

void VirtualConsole::ReceiveDecisionControl()
{
    if (!mIsDecisionMode) return;
    ControlManager* rControls = ControlManager::Fetch();
    if (!rControls) return;
    if (rControls->IsFirstPress("Up")) MoveSelection(-1);
    if (rControls->IsFirstPress("Down")) MoveSelection(1);
    // Tested last, so a direction pressed in the same tick takes effect before the choice is made.
    if (rControls->IsFirstPress("Select")) EndDecisionMode();
}

void VirtualConsole::EndDecisionMode()
{
    if (!mIsDecisionMode) return;
    // SetSelectedDecision stores its slot unchecked, so the range is tested here before the array
    // is read.
    if (mSelectedDecision < 0 || mSelectedDecision >= mDecisionCount) {
        ClearDecisions();
        return;
    }
    const float tValue = mDecisions[mSelectedDecision].mValue;
    // ClearDecisions frees the stored script name, so a copy is taken first. Clearing before the
    // script runs means decisions it sets up itself are not wiped afterwards.
    char* tScript = nullptr;
    ResetString(tScript, mDecisions[mSelectedDecision].mScript);
    ClearDecisions();
    if (LuaManager* rLua = LuaManager::Fetch(); rLua && tScript) rLua->ExecuteLuaFile(tScript, 1, "N", tValue);
    free(tScript);
}

void VirtualConsole::ClearDecisions()
{
    mIsDecisionMode = false;
    mSelectedDecision = 0;
    for (int i = 0; i < mDecisionCount; i++) {
        free(mDecisions[i].mText);
        free(mDecisions[i].mScript);
    }
    free(mDecisions);
    // The null pointer and zero count make a repeated call harmless and let the next AddDecision
    // start a fresh array through realloc.
    mDecisions = nullptr;
    mDecisionCount = 0;
}

// ---- Tick and frame ----

void VirtualConsole::Update()
{
    if (mIsDecisionMode) {
        ReceiveDecisionControl();
        // A choice was just made, so there is no marker to draw; typed codes stay queued until the
        // next Update.
        if (!mIsDecisionMode) return;
        // Blanks column 0 on every decision row first, so the marker's previous position
        // disappears.
        for (int i = 0; i < mDecisionCount; i++) SetCharacter(0, mDecisions[i].mRow, ' ');
        if (mSelectedDecision >= 0 && mSelectedDecision < mDecisionCount) {
            SetCharacter(0, mDecisions[mSelectedDecision].mRow, '>');
        }
    }

    ControlManager* rControls = ControlManager::Fetch();
    if (!rControls) return;
    std::vector<signed char> tCodes;
    // The buffer is emptied up to its 0 code before any code is handled, because BeginInput and
    // EndInput clear it. ReceiveTypedCodes is called even with no codes, which keeps the blink
    // counter running.
    for (signed char tCode = rControls->PopKeyboardInputBuffer(); tCode; tCode = rControls->PopKeyboardInputBuffer()) {
        tCodes.push_back(tCode);
    }
    ReceiveTypedCodes(tCodes.data(), static_cast<int>(tCodes.size()));
}

void VirtualConsole::ReceiveTypedCodes(const signed char* pCodes, int pCount)
{
    if (!mIsTyping) {
        // Only a Return matters here; everything typed with it is dropped.
        for (int i = 0; pCodes && i < pCount; i++) {
            if (pCodes[i] == -2) {
                BeginInput();
                return;
            }
        }
        return;
    }

    mTypingTicks++;
    for (int i = 0; pCodes && i < pCount; i++) {
        const signed char tCode = pCodes[i];
        const size_t tLen = strlen(mTypingLine);
        if (tCode > 0) {
            // Characters past the line's 80 are dropped.
            if (tLen < cxConsoleColumns) {
                mTypingLine[tLen] = static_cast<char>(tCode);
                mTypingLine[tLen + 1] = '\0';
            }
        } else if (tCode == -1) {
            if (tLen > 0) mTypingLine[tLen - 1] = '\0';
        } else if (tCode == -2) {
            // Typing ends before the command runs, which may echo into this console.
            char tCommand[cxConsoleColumns + 1];
            // Works on a copy because BeginInput empties mTypingLine, and the command may lead
            // back to it.
            CopyBounded(tCommand, sizeof(tCommand), mTypingLine);
            EndInput();
            OptionsManager::ExecuteCommand(tCommand);
            // Codes that came after the Return in the same batch are dropped.
            return;
        } else if (tCode == -3) {
            EndInput();
            return;
        }
    }
}

std::string VirtualConsole::GetTypingRow() const
{
    if (!mIsTyping) return std::string();
    std::string tRow = mTypingLine;
    if (mTypingTicks % 10 < 5) tRow += '_';
    return tRow;
}

void VirtualConsole::Render()
{
    DebugManager::PushPrint(false, "[Virtual Console] Begin Render\n");
    DataLibrary* rLibrary = DataLibrary::Fetch();
    BirchFont* rFont = (rLibrary && rLibrary->FontAliasExists("Virtual Console Main")) ? rLibrary->GetFont("Virtual Console Main") : nullptr;
    if (!rFont) {
        DebugManager::PopPrint("[Virtual Console] Ended render, no font resolved\n");
        return;
    }

    rFont->Bind();
    DisplayManager::StdModelPush();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glTranslatef(mOffsetX, mOffsetY + 5.0f, 0.0f);
    for (int tRow = 0; tRow < cxConsoleRows; tRow++) {
        if (mRowLists[tRow]) {
            glCallList(mRowLists[tRow]);
            continue;
        }
        // A handle of 0 means no list could be made; the row is skipped for this frame and tried
        // again on the next.
        mRowLists[tRow] = glGenLists(1);
        if (!mRowLists[tRow]) continue;
        // Compiling and executing together shows the row in the same frame in which its list is
        // built.
        glNewList(mRowLists[tRow], GL_COMPILE_AND_EXECUTE);
        RenderRow(rFont, tRow, mGrid[tRow]);
        glEndList();
    }
    if (mIsTyping) {
        // The cursor blinks: shown for five ticks out of ten.
        char tLine[cxConsoleColumns + 2] = {};
        // The buffer has room for 80 characters, the cursor and the terminator, so a full line
        // still shows its cursor.
        CopyBounded(tLine, sizeof(tLine), mTypingLine);
        if (mTypingTicks % 10 < 5) strncat(tLine, "_", sizeof(tLine) - strlen(tLine) - 1);
        RenderRow(rFont, cxConsoleRows - 1, tLine);
    }
    DisplayManager::StdModelPop();
    DebugManager::PopPrint("[Virtual Console] Complete Render\n");
}

void VirtualConsole::RenderRow(BirchFont* pFont, int pRow, const char* pText) const
{
    char tText[cxConsoleColumns + 2] = {};
    // Copies at most 81 characters into 82 zeroed bytes, so the text stays terminated.
    memcpy(tText, pText, strnlen(pText, cxConsoleColumns + 1));
    const float tDown = pRow * mLineHeight;
    glTranslatef(0.0f, tDown, 0.0f);
    glScalef(0.18f, -0.18f, 1.0f);
    pFont->DrawText(tText);
    // Undoes the scale and then the shift, in reverse order, so that each row starts from the same
    // origin: row 3 moves 3 * 10 = 30 units and back. These steps are also recorded in the row's
    // list, so replaying it leaves the matrix in place too.
    glScalef(1.0f / 0.18f, 1.0f / -0.18f, 1.0f);
    glTranslatef(0.0f, -tDown, 0.0f);
}

VirtualConsole* VirtualConsole::AutoFetchConsole()
{
    return nullptr;
}
