// Saves one global Lua table to a small ".tls" file and brings it back: capture
// walks the table into a tree of nodes, writing encodes the tree, and reading
// decodes a file and rebuilds the table by running generated Lua source.
#pragma once

class PLSObject;
struct lua_State;

class PortableLuaState
{
public:
    PortableLuaState();
    ~PortableLuaState();
    PortableLuaState(const PortableLuaState&) = delete;
    PortableLuaState& operator=(const PortableLuaState&) = delete;

    // Captures the global table of that name; once per object. A table past
    // PLSObject::cxMaxCaptureNodes nodes is not captured at all and IsTooLarge
    // says so; the caller reports it.
    void OperateOn(lua_State* pLuaState, const char* pName);
    // Writes the captured tree; the old file stays whole if writing fails.
    void WriteToFile(const char* pPath);
    // Reads a snapshot and rebuilds it as the global "gzTextVar".
    void ReadFromFile(const char* pPath);
    // Turns the captured tree into Lua source and runs it.
    void Reconstruct();

    bool IsCaptured() const { return mIsCaptured; }
    bool IsTooLarge() const { return mIsTooLarge; }
    const char* GetName() const { return mName; }
    PLSObject* GetRoot() const { return mRoot; }
    // The Lua source that Reconstruct runs.
    bool RenderSource(char*& rSource) const;

private:
    bool mIsCaptured = false;
    bool mIsTooLarge = false;
    char* mName = nullptr;
    PLSObject* mRoot = nullptr;
};
