// Named, typed program options bound to program variables, the configuration
// scripts that define and set them, and the console command registry. Held in
// the global record.
#pragma once
#include <string>

class BirchLinkedList;
struct lua_State;

constexpr int cxOptionTypeNone = 0;
constexpr int cxOptionTypeBool = 1;
constexpr int cxOptionTypeInt = 2;
constexpr int cxOptionTypeNumber = 3;
constexpr int cxOptionTypeString = 4;
constexpr int cxOptionFileLen = 80;
constexpr int cxDebugVarCount = 10;
// The engine's "no value": missing numeric options read as it.
constexpr int cxOptionNoValue = -700;
constexpr int cxCommandWordLen = 256;

typedef void (*ConsoleCommandFunc)(const char*);

struct OptionPack
{
    bool mIsChanged;
    bool mIsDefinedByScript;
    bool mIsNotWritten;
    // The bound variable: bool*, int*, float*, or char** holding an owned text.
    // Options defined by scripts own their variable; built-ins are bound to
    // program variables that live elsewhere.
    void* rValue;
    int mType;
    char mFile[cxOptionFileLen];

    void Initialize();
    static void DeleteThis(void* pPack);
};

class OptionsManager
{
public:
    OptionsManager();
    ~OptionsManager();
    OptionsManager(const OptionsManager&) = delete;
    OptionsManager& operator=(const OptionsManager&) = delete;

    static OptionsManager* Fetch();

    static BirchLinkedList* xConsoleCommandList;
    static bool xIsDefiningOption;
    static bool xAutoLaunch3DMode;
    static bool xErrorFlag;
    static bool xAllowFlashingImages;

    // Options.
    OptionPack* AddOption(const char* pName, void* pVariable, int pType, const char* pFile);
    OptionPack* GetOption(const char* pName);
    int GetOptionType(const char* pName);
    OptionPack* RemOption(const char* pName);
    bool GetOptionB(const char* pName);
    int GetOptionI(const char* pName);
    float GetOptionF(const char* pName);
    const char* GetOptionS(const char* pName);
    void SetOptionB(const char* pName, bool pValue);
    void SetOptionI(const char* pName, int pValue);
    void SetOptionF(const char* pName, float pValue);
    void SetOptionS(const char* pName, const char* pValue);

    bool GetErrorFlag();
    bool GetDebugFlag(const char* pName);
    float GetDebugVar(int pIndex);
    void SetDebugVar(int pIndex, float pValue);
    int GetOrbitCode();

    // Configuration.
    void SetupOptionList();
    void RegisterConfigPath(const char* pPath);
    void RunConfigFiles();
    void PostProcess();
    void ClearUpdateFlags();
    void WriteConfigFiles();
    void WriteLoadFile(const char* pPath);
    void PrintReport();

    // The script line that sets or defines one option, without its line feed.
    static std::string BuildOptionLine(const char* pName, const OptionPack* pPack, bool pForLoadFile);
    // A Lua string literal, quoted, that reads back as exactly pText.
    static std::string QuoteLuaString(const char* pText);
    // Writes pText to pPath through a temporary file renamed over the old one; on
    // any failure the old file is left as it was and false comes back.
    static bool ReplaceFileContents(const char* pPath, const std::string& pText);

    // Console commands.
    static void RegisterCommand(const char* pName, ConsoleCommandFunc pHandler);
    static void ExecuteCommand(const char* pLine);

    static void HookToLuaState(lua_State* pLuaState);

private:
    bool mErrorFlag = false;
    BirchLinkedList* mOptionList;
    BirchLinkedList* mDebugFlagList;
    float mDebugVars[cxDebugVarCount];
    BirchLinkedList* mConfigPaths;

    // Storage of the engine options.
    bool mFullscreen = false;
    bool mMemoryMode = false;
    int mStartWinX = 0;
    int mStartWinY = 0;
    int mWinSizeX = 800;
    int mWinSizeY = 600;
    int mMusicVolume = 75;
    int mSoundVolume = 100;
    bool mForcePowerOfTwo = false;
    bool mBlockDepthBuffer = false;
    bool mBlockStencilBuffer = false;
    int mAccelVisual = 1;
    int mOpenGLMajor = 4;
    int mOpenGLMinor = 5;
    bool mNoAudioSuppression = false;
    bool mForceDirectAspectRatios = false;
    bool mUseRAMLoading = false;
};
