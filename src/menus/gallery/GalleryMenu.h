// The gallery overlay: a column of named entries over the menu background; a
// clicked entry shows its picture and word-wrapped caption, the last one closes
// the gallery. The map manager owns the one instance.
#pragma once
#include "core/base/RootObject.h"

class BirchBitmap;
class BirchFont;
class BirchLinkedList;
class ControlManager;
struct GalleryEntry;
struct lua_State;

class GalleryMenu : public RootObject
{
public:
    static constexpr int cxTypeCode = 23;
    static constexpr int cxCaptionLines = 10;
    static constexpr int cxCaptionLineLen = 256;
    static constexpr float cxColumnLeft = 23.5f;
    // The picture stands in the middle of the gallery's card (15 to 1351 across); it
    // is at most this wide and high when it is fitted.
    static constexpr float cxPictureCentreX = 683.0f;
    static constexpr float cxPictureMaxW = 887.9f;
    static constexpr float cxPictureCentreY = 337.92f;
    static constexpr float cxPictureMaxH = 614.4f;

    GalleryMenu();
    ~GalleryMenu() override;
    GalleryMenu(const GalleryMenu&) = delete;
    GalleryMenu& operator=(const GalleryMenu&) = delete;

    static GalleryMenu* Fetch();

    void Construct();
    bool IsReady() const { return mIsReady; }
    void ClearEntries();
    void AddEntry(const char* pName, const char* pText, const char* pImagePath);
    void SetSelectedEntry(int pIndex);
    int GetSelectedEntry() const { return mSelectedEntry; }
    // The entry the keys are on (marked on its card), -1 before any key moved it.
    int GetKeyCursor() const { return mKeyCursor; }
    BirchLinkedList* GetEntryList() const { return mEntryList; }
    const char* GetCaptionLine(int pLine) const { return mCaptionLines[pLine]; }

    void Update();
    void Render();
    // Draws the caption lines from pY down; the text comes from the selected entry.
    void RenderAccompanyText(const char* pText, float pY);
    // The scale a picture of pW x pH is drawn at for the entry at pIndex.
    static float ComputePictureScale(int pIndex, float pW, float pH);

    static void HookToLuaState(lua_State* pLuaState);

private:
    void WrapCaption(const char* pText);
    // Up and Down move the key cursor, Enter chooses its entry as a click would.
    void UpdateKeys(ControlManager* pControls);

    float mColumnWidth = 96.0f;
    float mRowStep = 27.0f;
    int mSelectedEntry = -1;
    int mKeyCursor = -1;
    BirchLinkedList* mEntryList = nullptr;
    char mCaptionLines[cxCaptionLines][cxCaptionLineLen] = {};
    bool mIsReady = false;
    BirchBitmap* rCardImage = nullptr;
    BirchFont* rFont = nullptr;
};
