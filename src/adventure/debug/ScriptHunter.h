// Developer tool: checks the Lua scripts of one folder for bytes outside ASCII, three
// closing square brackets in a row, and bare double quotes in dialogue text.
#pragma once

class ScriptHunter
{
public:
    ScriptHunter() = default;
    ~ScriptHunter();
    ScriptHunter(const ScriptHunter&) = delete;
    ScriptHunter& operator=(const ScriptHunter&) = delete;

    void SetTargetDirectory(const char* pPath);
    const char* GetTargetDirectory() const { return mTargetDirectory; }
    // Checks every script of the folder (one level) and prints the findings.
    void Execute();
    // True when anything was reported for the file.
    static bool CheckBinaryForBugs(const char* pPath);

private:
    char* mTargetDirectory = nullptr;
};
