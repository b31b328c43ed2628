// A developer console: an 80 x 15 text screen, a typing line that runs console
// commands, and a decision mode whose rows run a script when chosen. One instance
// exists from program load; it is not attached to the main loop in this build, and
// only the console commands' echo lines write into it.
#pragma once
#include <string>

class BirchFont;
struct lua_State;

constexpr int cxConsoleColumns = 80;
constexpr int cxConsoleRows = 15;

struct ConsoleDecision
{
    int mRow;
    char* mText;
    char* mScript;
    float mValue;
};

class VirtualConsole
{
public:
    static constexpr int cxColumns = cxConsoleColumns;
    static constexpr int cxRows = cxConsoleRows;

    // Made when the program is loaded; never deleted.
    static VirtualConsole* xStaticConsole;

    VirtualConsole();
    ~VirtualConsole();
    VirtualConsole(const VirtualConsole&) = delete;
    VirtualConsole& operator=(const VirtualConsole&) = delete;

    // Text.
    void SetCursor(int pColumn, int pRow);
    void SetCharacter(int pColumn, int pRow, char pCharacter);
    void AppendAtCursor(const char* pText);
    void NextLine();
    void AddLine(const char* pText);
    void SetLine(int pRow, const char* pText);
    void SetLine(const char* pText);
    void Clear();
    // 0: past column 79 the rest of the text is dropped; 1: it goes on on the next
    // row; 2: the word that ran over moves to the next row.
    void SetWrapMode(int pMode) { mWrapMode = static_cast<unsigned char>(pMode); }

    // Typing line.
    void BeginInput();
    void EndInput();
    bool IsTyping() const { return mIsTyping; }
    const char* GetTypingLine() const { return mTypingLine; }
    // One tick of typing, given the codes typed since the last tick: a positive code
    // is a character, -1 Backspace, -2 Return, -3 Escape. Update feeds it the
    // control manager's typed-character buffer.
    void ReceiveTypedCodes(const signed char* pCodes, int pCount);
    // What is drawn over row 14 while typing: the line and, for five ticks of
    // every ten, the cursor "_". Empty when not typing.
    std::string GetTypingRow() const;

    // Decisions.
    void BeginDecisionMode();
    void AddDecision(const char* pText, const char* pScript, float pValue);
    void FinishAddingDecisions();
    void ReceiveDecisionControl();
    void EndDecisionMode();
    void ClearDecisions();
    bool IsDecisionMode() const { return mIsDecisionMode; }
    int GetSelectedDecision() const { return mSelectedDecision; }
    void SetSelectedDecision(int pSlot) { mSelectedDecision = pSlot; }
    int GetDecisionCount() const { return mDecisionCount; }
    // Moves the selection as "Up" and "Down" do: each end wraps to the other.
    void MoveSelection(int pDelta);

    // Per tick and per frame, for a build that attaches the console.
    void Update();
    void Render();

    int GetCursorX() const { return mCursorX; }
    int GetCursorY() const { return mCursorY; }
    int GetCursorColumn() const { return mCursorX; }
    int GetCursorRow() const { return mCursorY; }
    char GetCharacter(int pColumn, int pRow) const;
    // A row's text up to its last non-zero cell.
    const char* GetRow(int pRow) const;

    // The console the script functions act on: none in this build.
    static VirtualConsole* AutoFetchConsole();
    static void HookToLuaState(lua_State* pLuaState);

private:
    void MarkRowDirty(int pRow);
    void AppendCharacter(const char* pText, int& sIndex);
    // One row of text at its place, in the console's scaled frame.
    void RenderRow(BirchFont* pFont, int pRow, const char* pText) const;

    int mCursorX = 0;
    int mCursorY = 0;
    unsigned int mRowLists[cxConsoleRows] = {};
    char mGrid[cxConsoleRows][cxConsoleColumns + 1] = {};
    unsigned char mWrapMode = 2;
    float mOffsetX = 12.0f;
    float mOffsetY = 8.0f;
    float mLineHeight = 10.0f;
    bool mIsDecisionMode = false;
    int mSelectedDecision = 0;
    int mDecisionCount = 0;
    ConsoleDecision* mDecisions = nullptr;
    int mTypingTicks = 0;
    bool mIsTyping = false;
    char mTypingLine[cxConsoleColumns + 1] = {};
};
