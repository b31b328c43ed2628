// One object of a tile map's object layer, as read; the level's subclass decides
// what it becomes.
#pragma once

struct PropertiesPack;

struct ObjectInfoPack
{
    char* mName;
    // The object's kind as the subclass reads it ("Chest", "Examinable", ...).
    char* mType;
    float mX;
    float mY;
    float mWidth;
    float mHeight;
    // Numbers of 100 and more are stored one lower than read.
    int mTileNumber;
    PropertiesPack* mProperties;

    // Frees the name, the type, the properties and the record.
    static void DeleteThis(void* pPack);
};
