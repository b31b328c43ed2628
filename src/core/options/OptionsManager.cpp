// Options: typed records bound to program variables, the built-in options, the
// rewrite of the configuration scripts, and the console command runner.
#include "core/options/OptionsManager.h"

#include "core/files/AtomicFileWriter.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/DebugManager.h"
#include "core/base/Global.h"
#include "core/script/LuaManager.h"
#include "firstperson/level/VisualLevel.h"
#include "menus/flex/FlexMenu.h"
#include "present/images/BirchBitmap.h"
#include "present/display/DisplayManager.h"
#include "roomgraph/level/MirefellLevel.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Keeps named options as typed pointers to program variables, so access by name goes straight to
// the variable. SetupOptionList binds the built-in ones, RunConfigFiles lets the registered
// scripts change them, and PostProcess passes on the power-of-two setting. A successful setter
// marks its option as changed; WriteConfigFiles uses the marks to choose the files to rewrite,
// while WriteLoadFile writes the load counters on their own. Getters raise an error flag on a
// missing or mismatched option. Console commands live in a separate static list that
// ExecuteCommand searches by the first word of the line.
BirchLinkedList* OptionsManager::xConsoleCommandList = new BirchLinkedList(false);
// AddOption copies this into each new pack. While it is true, the variable passed in must be a
// malloc'd cell, because the pack's deleter will free it.
bool OptionsManager::xIsDefiningOption = false;
bool OptionsManager::xAutoLaunch3DMode = false;
// Checked after a console command has run. It is separate from mErrorFlag, which the option
// getters raise.
bool OptionsManager::xErrorFlag = false;
bool OptionsManager::xAllowFlashingImages = true;

namespace {
const char* const cxLoadCounterPrefix = "ExpectedLoad_";

// Decides which file an option goes to: matching names are left out of the configuration files and
// are the only ones in the load file. Case is ignored.
bool IsLoadCounterName(const char* pName)
{
    return pName && !strncasecmp(pName, cxLoadCounterPrefix, strlen(cxLoadCounterPrefix));
}

// Converting a float outside int's range is undefined, so the value is clamped
// first; 2147483520 is the largest float below 2^31. The caller handles NaN.
int ClampedToInt(float pValue)
{
    // The lower bound is exactly -2^31, which a float can hold and an int accepts. 3e9 comes out
    // as 2147483520.
    return static_cast<int>(fmaxf(-2147483648.0f, fminf(pValue, 2147483520.0f)));
}

const char* TypeLetter(int pType)
{
    switch (pType) {
    case cxOptionTypeBool: return "B";
    case cxOptionTypeInt: return "I";
    case cxOptionTypeNumber: return "N";
    case cxOptionTypeString: return "S";
    default: return "?";
    }
}
} // namespace

// --- OptionPack ---------------------------------------------------------------

void OptionPack::Initialize()
{
    // The pack comes from a raw allocation and no constructor runs, so every field has to be set
    // here.
    mIsChanged = false;
    mIsDefinedByScript = false;
    mIsNotWritten = false;
    rValue = nullptr;
    mType = cxOptionTypeNone;
    mFile[0] = '\0';
}

// Deleter the option list calls on a pack. Only script-defined options own their value; a built-in
// one points at a member or static variable that must not be freed.
void OptionPack::DeleteThis(void* pPack)
{
    OptionPack* tPack = static_cast<OptionPack*>(pPack);
    if (!tPack) return;
    if (tPack->mIsDefinedByScript && tPack->rValue) {
        // The cell of a string option holds a pointer to the text, so the text goes first, while
        // the cell can still be read.
        if (tPack->mType == cxOptionTypeString) free(*static_cast<char**>(tPack->rValue));
        free(tPack->rValue);
    }
    free(tPack);
}

// --- Construction -------------------------------------------------------------

OptionsManager::OptionsManager()
    : mOptionList(new BirchLinkedList(true)),
      mDebugFlagList(new BirchLinkedList(true)),
      mDebugVars{0.0f, 0.0f, 1.25f, 90.0f, 25.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
      mConfigPaths(new BirchLinkedList(true))
{
    xConsoleCommandList->SetCaseSensitivity(false);
}

OptionsManager::~OptionsManager()
{
    delete mOptionList;
    delete mDebugFlagList;
    delete mConfigPaths;
}

OptionsManager* OptionsManager::Fetch()
{
    return Global::Shared()->gOptionsManager;
}

// --- Options ------------------------------------------------------------------

OptionPack* OptionsManager::AddOption(const char* pName, void* pVariable, int pType, const char* pFile)
{
    // Only the address is stored, so the variable must outlive the option, and pType must match
    // its real type because the getters and setters cast by it.
    if (!pName || !pVariable || !pFile || pType == cxOptionTypeNone) return nullptr;
    KEST_MEMORY_HERE();
    OptionPack* tPack = static_cast<OptionPack*>(kestmemoryalloc(sizeof(OptionPack)));
    if (!tPack) return nullptr;
    tPack->Initialize();
    tPack->rValue = pVariable;
    tPack->mType = pType;
    tPack->mIsNotWritten = false;
    tPack->mIsDefinedByScript = xIsDefiningOption;
    CopyBounded(tPack->mFile, sizeof(tPack->mFile), pFile);
    // A second option of the same name is appended too; lookups find the first.
    if (!mOptionList->AddElementAsTail(pName, tPack, OptionPack::DeleteThis)) {
        // Only the pack is released here; the variable stays with the caller, even for a
        // script-defined option.
        free(tPack);
        return nullptr;
    }
    return tPack;
}

OptionPack* OptionsManager::GetOption(const char* pName)
{
    if (!pName) return nullptr;
    return static_cast<OptionPack*>(mOptionList->GetElementByName(pName));
}

int OptionsManager::GetOptionType(const char* pName)
{
    const OptionPack* tPack = GetOption(pName);
    return tPack ? tPack->mType : cxOptionTypeNone;
}

// Unlinks the first option of that name and passes ownership of the pack to the caller, who can
// release it with OptionPack::DeleteThis.
OptionPack* OptionsManager::RemOption(const char* pName)
{
    OptionPack* tPack = GetOption(pName);
    if (!tPack) return nullptr;
    // Handed back to the caller, so the list must not delete it on the way out.
    mOptionList->SetDeallocation(false);
    mOptionList->RemoveElementP(tPack);
    mOptionList->SetDeallocation(true);
    return tPack;
}

// There is no conversion from other types. A false result may be the value or a failure, and
// GetErrorFlag tells them apart.
bool OptionsManager::GetOptionB(const char* pName)
{
    const OptionPack* tPack = GetOption(pName);
    if (tPack && tPack->mType == cxOptionTypeBool) return *static_cast<bool*>(tPack->rValue);
    mErrorFlag = true;
    return false;
}

// A number option is still converted, but with the error flag up: 2.7 gives 2. A missing option,
// another type or NaN gives cxOptionNoValue.
int OptionsManager::GetOptionI(const char* pName)
{
    const OptionPack* tPack = GetOption(pName);
    if (tPack && tPack->mType == cxOptionTypeInt) return *static_cast<int*>(tPack->rValue);
    mErrorFlag = true;
    if (tPack && tPack->mType == cxOptionTypeNumber) {
        const float tValue = *static_cast<float*>(tPack->rValue);
        return std::isnan(tValue) ? cxOptionNoValue : ClampedToInt(tValue);
    }
    return cxOptionNoValue;
}

// An integer option is converted with the error flag up. A float holds whole numbers exactly only
// up to 2^24, so 16777217 reads back as 16777216.
float OptionsManager::GetOptionF(const char* pName)
{
    const OptionPack* tPack = GetOption(pName);
    if (tPack && tPack->mType == cxOptionTypeNumber) return *static_cast<float*>(tPack->rValue);
    mErrorFlag = true;
    if (tPack && tPack->mType == cxOptionTypeInt) return static_cast<float>(*static_cast<int*>(tPack->rValue));
    return static_cast<float>(cxOptionNoValue);
}

// The text still belongs to the option: don't free it, and don't keep the pointer across a
// SetOptionS on the same name.
const char* OptionsManager::GetOptionS(const char* pName)
{
    const OptionPack* tPack = GetOption(pName);
    if (tPack && tPack->mType == cxOptionTypeString) return *static_cast<char**>(tPack->rValue);
    mErrorFlag = true;
    return nullptr;
}

// A missing option or one of another type is ignored without raising the error flag; the same goes
// for the other setters.
void OptionsManager::SetOptionB(const char* pName, bool pValue)
{
    OptionPack* tPack = GetOption(pName);
    if (!tPack || tPack->mType != cxOptionTypeBool) return;
    *static_cast<bool*>(tPack->rValue) = pValue;
    tPack->mIsChanged = true;
}

// Unlike GetOptionI, storing into an option of the other numeric type counts as normal and raises
// no error.
void OptionsManager::SetOptionI(const char* pName, int pValue)
{
    OptionPack* tPack = GetOption(pName);
    if (!tPack) return;
    if (tPack->mType == cxOptionTypeInt) {
        *static_cast<int*>(tPack->rValue) = pValue;
    } else if (tPack->mType == cxOptionTypeNumber) {
        *static_cast<float*>(tPack->rValue) = static_cast<float>(pValue);
    } else {
        // Returning here keeps the changed mark off, so a refused write doesn't cause a file to be
        // rewritten.
        return;
    }
    tPack->mIsChanged = true;
}

// An integer option receives the value truncated toward zero, so 0.75 is stored as 0.
void OptionsManager::SetOptionF(const char* pName, float pValue)
{
    OptionPack* tPack = GetOption(pName);
    if (!tPack) return;
    if (tPack->mType == cxOptionTypeNumber) {
        *static_cast<float*>(tPack->rValue) = pValue;
    } else if (tPack->mType == cxOptionTypeInt) {
        // Out-of-range and non-finite values would be undefined as an int.
        if (!std::isfinite(pValue)) return;
        *static_cast<int*>(tPack->rValue) = ClampedToInt(pValue);
    } else {
        return;
    }
    tPack->mIsChanged = true;
}

void OptionsManager::SetOptionS(const char* pName, const char* pValue)
{
    OptionPack* tPack = GetOption(pName);
    if (!tPack || tPack->mType != cxOptionTypeString) return;
    // The variable is passed itself, not a copy of its pointer, so the program variable follows
    // when the text is replaced.
    ResetString(*static_cast<char**>(tPack->rValue), pValue);
    tPack->mIsChanged = true;
}

// Reading clears the flag. It stays up over several getter calls, so one test after a group covers
// them all, but a stale error has to be cleared before the group.
bool OptionsManager::GetErrorFlag()
{
    const bool tFlag = mErrorFlag;
    mErrorFlag = false;
    return tFlag;
}

// A flag that isn't in the list reads as false, the same as one that is switched off.
bool OptionsManager::GetDebugFlag(const char* pName)
{
    if (!pName) return false;
    const bool* tFlag = static_cast<bool*>(mDebugFlagList->GetElementByName(pName));
    return tFlag && *tFlag;
}

float OptionsManager::GetDebugVar(int pIndex)
{
    if (pIndex < 0 || pIndex >= cxDebugVarCount) return 0.0f;
    return mDebugVars[pIndex];
}

void OptionsManager::SetDebugVar(int pIndex, float pValue)
{
    if (pIndex < 0 || pIndex >= cxDebugVarCount) return;
    mDebugVars[pIndex] = pValue;
}

int OptionsManager::GetOrbitCode()
{
    return -1;
}

// --- Configuration ------------------------------------------------------------

void OptionsManager::SetupOptionList()
{
    // WriteConfigFiles compares these names with the registered paths character by character, so a
    // path spelled differently isn't rewritten.
    const char* const tEngine = "Config_Engine.lua";
    const char* const tClassic = "Config_Classic.lua";
    const char* const tAdventure = "Config_Adventure.lua";
    AddOption("Fullscreen", &mFullscreen, cxOptionTypeBool, tEngine);
    AddOption("MemoryMode", &mMemoryMode, cxOptionTypeBool, tEngine);
    AddOption("BlockDepthBuffer", &mBlockDepthBuffer, cxOptionTypeBool, tEngine);
    AddOption("BlockStencilBuffer", &mBlockStencilBuffer, cxOptionTypeBool, tEngine);
    AddOption("StartWinX", &mStartWinX, cxOptionTypeInt, tEngine);
    AddOption("StartWinY", &mStartWinY, cxOptionTypeInt, tEngine);
    AddOption("WinSizeX", &mWinSizeX, cxOptionTypeInt, tEngine);
    AddOption("WinSizeY", &mWinSizeY, cxOptionTypeInt, tEngine);
    AddOption("ForcePowerOfTwo", &mForcePowerOfTwo, cxOptionTypeBool, tEngine);
    AddOption("MusicVolume", &mMusicVolume, cxOptionTypeInt, tEngine);
    AddOption("SoundVolume", &mSoundVolume, cxOptionTypeInt, tEngine);
    AddOption("AccelVisual", &mAccelVisual, cxOptionTypeInt, tEngine);
    AddOption("OpenGLMajor", &mOpenGLMajor, cxOptionTypeInt, tEngine);
    AddOption("OpenGLMinor", &mOpenGLMinor, cxOptionTypeInt, tEngine);
    AddOption("NoAudioSuppression", &mNoAudioSuppression, cxOptionTypeBool, tEngine);
    AddOption("ForceDirectAspectRatios", &mForceDirectAspectRatios, cxOptionTypeBool, tEngine);
    AddOption("UseRAMLoading", &mUseRAMLoading, cxOptionTypeBool, tEngine);
    AddOption("AutoRun3DMode", &xAutoLaunch3DMode, cxOptionTypeBool, tEngine);
    // From here on the options are bound to static or global variables of other classes, so those
    // classes see a new value without asking the manager.
    AddOption("UseAlternate3DUI", &VisualLevel::xUseAlternateUI, cxOptionTypeBool, tClassic);
    AddOption("UseClassic2DUI", &FlexMenu::xUseClassicUI, cxOptionTypeBool, tClassic);
    AddOption("ActorsAnimateMove", &MirefellLevel::xActorIconsMove, cxOptionTypeBool, tClassic);
    AddOption("ActorsAnimateMoveTicks", &MirefellLevel::xActorMoveTicks, cxOptionTypeInt, tClassic);
    AddOption("ShowDamageAnimations", &MirefellLevel::xAnimateDamage, cxOptionTypeBool, tClassic);
    AddOption("Show2DUnderlays", &MirefellLevel::xShow2DUnderlays, cxOptionTypeBool, tClassic);
    AddOption("UseSmallConsoleFont", &MirefellLevel::xUseSmallConsoleFont, cxOptionTypeBool, tClassic);
    AddOption("DisableDynamicFog", &MirefellLevel::xDisableDynamicFog, cxOptionTypeBool, tClassic);
    AddOption("AllowDamageOverlay", &VisualLevel::xAllowDamageOverlay, cxOptionTypeBool, tClassic);
    AddOption("LowResAdventureMode", &DisplayManager::xLowDefinitionFlag, cxOptionTypeBool, tAdventure);
    // The global record must already exist, since the address of one of its fields is taken here.
    AddOption("DisallowPerlinNoise", &Global::Shared()->gDisallowPerlinNoise, cxOptionTypeBool, tAdventure);

    // Scripts can still set this option, but it is left out when its file is rewritten, so its
    // value doesn't carry over through that file.
    if (OptionPack* tAutoRun = GetOption("AutoRun3DMode")) tAutoRun->mIsNotWritten = true;
}

// Keeps its own copy of the path, so the caller's text may go away. Registration order is the
// order in which the scripts run.
void OptionsManager::RegisterConfigPath(const char* pPath)
{
    if (!pPath) return;
    char* tCopy = nullptr;
    ResetString(tCopy, pPath);
    if (!tCopy) return;
    // The entries share one name because they are reached by slot or by walking, not by name. A
    // refused entry leaves the copy to be freed here.
    if (!mConfigPaths->AddElementAsTail("X", tCopy, FreeThis)) free(tCopy);
}

void OptionsManager::RunConfigFiles()
{
    LuaManager* tLua = LuaManager::Fetch();
    if (tLua) {
        // Missing or failing configuration scripts are normal on a first start.
        const bool tWasSilent = LuaManager::xFailSilently;
        // The previous setting is put back after the loop, so scripts run later report failures as
        // before.
        LuaManager::xFailSilently = true;
        for (int i = 0; i < mConfigPaths->GetListSize(); i++) {
            tLua->ExecuteLuaFile(static_cast<const char*>(mConfigPaths->GetElementBySlot(i)));
        }
        LuaManager::xFailSilently = tWasSilent;
    }
    // Values the scripts have just set already stand in the files, so they must not count as
    // changes that need writing.
    ClearUpdateFlags();
}

// Copies the setting into the bitmap class's own variable. A later change to the option reaches
// bitmaps only when this runs again.
void OptionsManager::PostProcess()
{
    BirchBitmap::xForcePowerOfTwo = GetOptionB("ForcePowerOfTwo");
    ClearUpdateFlags();
}

void OptionsManager::ClearUpdateFlags()
{
    for (BirchLinkedListEntry* rEntry = mOptionList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        OptionPack* tPack = static_cast<OptionPack*>(rEntry->rData);
        if (tPack) tPack->mIsChanged = false;
    }
}

// Builds a double-quoted Lua literal. Null gives the empty literal, and a tab comes out as \009.
std::string OptionsManager::QuoteLuaString(const char* pText)
{
    std::string tResult = "\"";
    if (pText) {
        // Read as unsigned, bytes from 0x80 up pass through unchanged, so UTF-8 text survives; as
        // negative chars they would fall under the control-character test.
        for (const unsigned char* tChar = reinterpret_cast<const unsigned char*>(pText); *tChar; tChar++) {
            switch (*tChar) {
            case '"': tResult += "\\\""; break;
            case '\\': tResult += "\\\\"; break;
            case '\n': tResult += "\\n"; break;
            case '\r': tResult += "\\r"; break;
            default:
                if (*tChar < 0x20 || *tChar == 0x7F) {
                    // Decimal escapes take up to three digits, so always write
                    // three: a digit after the escape cannot join it.
                    char tEscape[8];
                    snprintf(tEscape, sizeof(tEscape), "\\%03u", static_cast<unsigned>(*tChar));
                    tResult += tEscape;
                } else {
                    tResult += static_cast<char>(*tChar);
                }
            }
        }
    }
    tResult += "\"";
    return tResult;
}

// Returns the Lua call that restores the option, or an empty string when there is nothing to
// write. A built-in SoundVolume of 75 becomes OM_SetOption("SoundVolume", "75").
std::string OptionsManager::BuildOptionLine(const char* pName, const OptionPack* pPack, bool pForLoadFile)
{
    if (!pName || !pPack || !pPack->rValue) return std::string();
    char tNumber[64];
    std::string tValue;
    const char* tLetter = TypeLetter(pPack->mType);
    switch (pPack->mType) {
    case cxOptionTypeBool:
        // Booleans go out as bare Lua words, while integers and numbers are written as quoted
        // text.
        tValue = *static_cast<bool*>(pPack->rValue) ? "true" : "false";
        break;
    case cxOptionTypeInt:
        snprintf(tNumber, sizeof(tNumber), "%i", *static_cast<int*>(pPack->rValue));
        tValue = QuoteLuaString(tNumber);
        // The counter file records integers as numbers.
        if (pForLoadFile) tLetter = "N";
        break;
    case cxOptionTypeNumber: {
        // %f of the largest float is 46 characters; std::string takes any length.
        char* tText = InitializeString("%f", static_cast<double>(*static_cast<float*>(pPack->rValue)));
        tValue = QuoteLuaString(tText);
        // The formatted text is a heap buffer owned by this function, so it is freed once it has
        // been quoted.
        free(tText);
        break;
    }
    case cxOptionTypeString:
        tValue = QuoteLuaString(*static_cast<char**>(pPack->rValue));
        break;
    default:
        return std::string();
    }

    std::string tLine;
    if (pPack->mIsDefinedByScript) {
        // A script-defined option doesn't exist until a script creates it, so its line has to
        // carry the type letter and the file as well. Built-in options are bound by
        // SetupOptionList and need only the value.
        tLine = "OM_DefineOption(" + QuoteLuaString(pName) + ", " + QuoteLuaString(tLetter) + ", " + tValue +
                ", " + QuoteLuaString(pPack->mFile) + ")";
    } else {
        tLine = "OM_SetOption(" + QuoteLuaString(pName) + ", " + tValue + ")";
    }
    return tLine;
}

// Open, write and commit each run only if the step before succeeded; a failure at any of them
// abandons the new file.
bool OptionsManager::ReplaceFileContents(const char* pPath, const std::string& pText)
{
    if (!pPath || !pPath[0]) return false;
    AtomicFileWriter tWriter;
    bool tOK = tWriter.Open(pPath);
    if (tOK) tOK = tWriter.Write(pText.data(), pText.size());
    if (tOK) tOK = tWriter.Commit();
    if (!tOK) {
        tWriter.Abandon();
        DebugManager::ForcePrint("OptionsManager: Unable to write %s, the old file is kept.\n", pPath);
    }
    return tOK;
}

void OptionsManager::WriteConfigFiles()
{
    if (mConfigPaths->GetListSize() < 1) return;

    // The option list is walked once to find the files holding a changed option and
    // once to write: each option's line joins the text of its own file.
    std::unordered_set<std::string> tChangedFiles;
    for (BirchLinkedListEntry* rEntry = mOptionList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const OptionPack* tPack = static_cast<const OptionPack*>(rEntry->rData);
        // Every changed option counts here, even one the writing pass leaves out; its file is then
        // rewritten without it.
        if (tPack && tPack->mIsChanged) tChangedFiles.insert(tPack->mFile);
    }
    // Each registered path that holds a changed option is rewritten once, even when it
    // was registered twice.
    std::vector<const char*> tTargets;
    std::unordered_map<std::string, std::string> tTexts;
    for (BirchLinkedListEntry* rEntry = mConfigPaths->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const char* tPath = static_cast<const char*>(rEntry->rData);
        // emplace reports false for a path already in the map, which is what filters out a second
        // registration. It also creates the empty text that the next pass fills.
        if (!tPath || !tChangedFiles.count(tPath) || !tTexts.emplace(tPath, std::string()).second) continue;
        tTargets.push_back(tPath);
    }
    // Nothing has been written at this point, so the change marks stay up.
    if (tTargets.empty()) return;

    // Unchanged options are written too, because the whole file is replaced and a left-out line
    // would lose its setting.
    for (BirchLinkedListEntry* rEntry = mOptionList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const OptionPack* tPack = static_cast<const OptionPack*>(rEntry->rData);
        const char* tName = rEntry->rName;
        if (!tPack || tPack->mIsNotWritten || IsLoadCounterName(tName)) continue;
        const auto tText = tTexts.find(tPack->mFile);
        // The option belongs to a file that isn't being rewritten.
        if (tText == tTexts.end()) continue;
        const std::string tLine = BuildOptionLine(tName, tPack, false);
        if (tLine.empty()) continue;
        tText->second += tLine;
        tText->second += "\n";
    }
    for (const char* rPath : tTargets) ReplaceFileContents(rPath, tTexts[rPath]);
    // Comes last because the marks decide above which files are written.
    ClearUpdateFlags();
}

// Writes all load counters to the given path, whatever file they name and whether they changed or
// not. The change marks are left alone.
void OptionsManager::WriteLoadFile(const char* pPath)
{
    if (!pPath) return;
    std::string tText;
    for (BirchLinkedListEntry* rEntry = mOptionList->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
        const OptionPack* tPack = static_cast<const OptionPack*>(rEntry->rData);
        const char* tName = rEntry->rName;
        if (!tPack || tPack->mIsNotWritten || !IsLoadCounterName(tName)) continue;
        const std::string tLine = BuildOptionLine(tName, tPack, true);
        if (tLine.empty()) continue;
        tText += tLine;
        tText += "\n";
    }
    ReplaceFileContents(pPath, tText);
}

void OptionsManager::PrintReport()
{
    // The zeros are what the report shows for an attribute SDL can't supply.
    int tMajor = 0, tMinor = 0, tRed = 0, tGreen = 0, tBlue = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &tMajor);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &tMinor);
    SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &tRed);
    SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &tGreen);
    SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &tBlue);
    GLint tAuxBuffers = 0;
    // Without a current context there is nothing to ask.
    if (SDL_GL_GetCurrentContext()) glGetIntegerv(GL_AUX_BUFFERS, &tAuxBuffers);

    DebugManager::ForcePrint("\n== Program Status Report: ==\n");
    DebugManager::ForcePrint(" Expected OpenGL Version %i.%i\n", 4, 5);
    DebugManager::ForcePrint(" Received OpenGL Version %i.%i\n", tMajor, tMinor);
    DebugManager::ForcePrint(" Bit sizes: %i %i %i\n", tRed, tGreen, tBlue);
    DebugManager::ForcePrint(" Total auxillary draw buffers: %i\n", static_cast<int>(tAuxBuffers));
    DebugManager::ForcePrint(" Max texture size: %i\n", BirchBitmap::xMaxTextureSize);
    DebugManager::ForcePrint("==     End of Report      ==\n\n");
}

// --- Console commands ---------------------------------------------------------

void OptionsManager::RegisterCommand(const char* pName, ConsoleCommandFunc pHandler)
{
    if (!pName || !pHandler) return;
    // The list stores untyped pointers, so the handler is cast here and cast back in
    // ExecuteCommand. No deleter is passed, since a function is not an allocation.
    xConsoleCommandList->AddElementAsTail(pName, reinterpret_cast<void*>(pHandler));
}

// Finds the handler by the first word and passes it the whole line, command name included, so each
// handler splits its own arguments.
void OptionsManager::ExecuteCommand(const char* pLine)
{
    if (!pLine || !pLine[0]) return;

    char tWord[cxCommandWordLen];
    const char* tBlank = strchr(pLine, ' ');
    // Only a space ends the word; without one the whole line is the command name.
    const size_t tWordLen = tBlank ? static_cast<size_t>(tBlank - pLine) : strlen(pLine);
    // The size counts the terminator and is capped at the buffer, so an overlong word is cut short
    // and then looked up in that form.
    CopyBounded(tWord, tWordLen + 1 < sizeof(tWord) ? tWordLen + 1 : sizeof(tWord), pLine);

    // "/Name args" is a shortcut for "LM_Call "Name" args".
    std::string tLine = pLine;
    if (tWord[0] == '/') {
        // For example, /Warp 3 4 becomes LM_Call "Warp" 3 4. The name is taken from the cut word,
        // the arguments from the original line.
        tLine = std::string("LM_Call \"") + (tWord + 1) + "\" " + (tBlank ? tBlank + 1 : "");
        CopyBounded(tWord, sizeof(tWord), "LM_Call");
    }

    void* tHandler = xConsoleCommandList->GetElementByName(tWord);
    if (!tHandler) {
        DebugManager::ForcePrint("Failed to execute command %s\n", tWord);
        return;
    }
    reinterpret_cast<ConsoleCommandFunc>(tHandler)(tLine.c_str());
    if (xErrorFlag) {
        // Lowered again so that the next command isn't reported for this one's error.
        xErrorFlag = false;
        DebugManager::ForcePrint("Error in command: %s\n", tLine.c_str());
    }
}
