// Lifetime of a text level's drawing state.
#include "textadv/draw/TextLevelDrawData.h"

#include "core/base/BirchLinkedList.h"

TextLevelDrawData::TextLevelDrawData()
{
    mOverlays = new BirchLinkedList(true);
    mPlayerMapLayers = new BirchLinkedList(true);
}

TextLevelDrawData::~TextLevelDrawData()
{
    delete mOverlays;
    delete mPlayerMapLayers;
}
