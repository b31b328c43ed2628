// Lifetime of a text level's map state.
#include "textadv/map/TextLevelMapData.h"

#include "core/base/BirchLinkedList.h"

#include <cstdlib>

// The lists are made once and live until the destructor, so the builder code walks them without
// testing for null.
TextLevelMapData::TextLevelMapData()
{
    mFloors = new BirchLinkedList(true);
    mDoors = new BirchLinkedList(true);
    mRoomSounds = new BirchLinkedList(true);
    mPatrols = new BirchLinkedList(true);
    mLocations = new BirchLinkedList(true);
    mRooms = new BirchLinkedList(true);
    mConnections = new BirchLinkedList(true);
    mTilesetAnimations = new BirchLinkedList(true);
    mAmbientTracks = new BirchLinkedList(true);
}

TextLevelMapData::~TextLevelMapData()
{
    // Both grids only borrow their room pointers, so freeing them touches no room.
    FreeBuilderGrid();
    FreeAutomapGrid();
    delete mFloors;
    delete mDoors;
    delete mRoomSounds;
    delete mPatrols;
    delete mLocations;
    // Rooms hold their animations without owning them: rooms go first.
    delete mConnections;
    delete mRooms;
    delete mTilesetAnimations;
    delete mAmbientTracks;
}

// May be called with no grid, since free accepts null. The pointer and sizes are reset together
// because GetBuilderPack checks positions against them.
void TextLevelMapData::FreeBuilderGrid()
{
    free(mBuilderGrid);
    mBuilderGrid = nullptr;
    mBuilderSizeX = 0;
    mBuilderSizeY = 0;
    mBuilderSizeZ = 0;
}

void TextLevelMapData::FreeAutomapGrid()
{
    free(mAutomapGrid);
    mAutomapGrid = nullptr;
    mAutomapSizeX = 0;
    mAutomapSizeY = 0;
    mAutomapSizeZ = 0;
}
