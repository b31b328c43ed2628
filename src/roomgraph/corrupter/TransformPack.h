// A transformation: a script-defined change of form the player picks on the
// corrupter menu's transform tab. Whatever it does and costs is its script's work.
// Transformations sit in one class-wide list filed under their names.
#pragma once
#include "core/base/RootObject.h"

class BirchBitmap;
class BirchLinkedList;
struct lua_State;

class TransformPack : public RootObject
{
public:
    static constexpr int cxTypeCode = 30;

    TransformPack();
    ~TransformPack() override;

    const char* GetName() const { return mName; }
    const char* GetScript() const { return mScript; }
    const char* GetDescription() const { return mDescription; }
    BirchBitmap* GetDisplayImage() const { return rDisplayImage; }

    // Texts are copied; null clears them.
    void SetName(const char* pName);
    void SetScript(const char* pPath);
    void SetDescription(const char* pText);
    // The data-library image at the path; none when nothing (or no image) is there.
    void SetDisplayImageS(const char* pPath);
    // Runs the script with the transformation active and the number 1.
    void Execute();

    // The class-wide list, made on first use.
    static BirchLinkedList* xTransformationList;
    static BirchLinkedList* GetTransformationList();
    static TransformPack* GetTransformationBySlot(int pSlot);
    // Empties the list through the deletion queue: a transformation's script may be the caller.
    static void ClearTransformationList();

    static void HookToLuaState(lua_State* pLuaState);

private:
    char* mName = nullptr;
    char* mScript = nullptr;
    char* mDescription = nullptr;
    BirchBitmap* rDisplayImage = nullptr;
};
