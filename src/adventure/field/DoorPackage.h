// A door, chest or switch of an adventure map: its tile, collision depth, state,
// scripts and images.
#pragma once

class BirchBitmap;

struct DoorPackage
{
    // The tile's top-left pixel; doors and chests stand on the object's bottom tile.
    int mX;
    int mY;
    int mDepth;
    // A double-width door, answering from the tile to its right too.
    bool mIsWide;
    // Door open, chest opened, switch up.
    bool mIsOpened;
    // The player cannot open it; scripts can.
    bool mIsScriptLocked;
    char* mExamineScript;
    char* mLevelTransition;
    char* mLevelTransitionExit;
    bool mIsAutomatic;
    bool mIsSpaceDoorEW;
    // A chest's contents; catalyst chests hold "CATALYST|" and the kind.
    char* mContents;
    // Looked up in the data library, not owned; null images are not drawn.
    BirchBitmap* rOpenImage;
    BirchBitmap* rClosedImage;
    // The door's slot in the doors list when the map was parsed; its collision
    // segments keep the names made from it even after earlier doors are removed.
    // -1 for chests, switches and doors that have no segments.
    int mLineSlot;

    void Initialize();
    // Frees the owned texts and the record (made with malloc).
    static void DeleteThis(void* pPack);
    // A fresh record with its defaults.
    static DoorPackage* Create();
};
