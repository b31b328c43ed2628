// The combat screen's status images: the enemy bars and the 18-pixel effect
// symbols, handed around by value.
#pragma once

class BirchBitmap;

struct StatusIconPack
{
    BirchBitmap* rEnemyComboBar = nullptr;
    BirchBitmap* rEnemyHealthBarFill = nullptr;
    BirchBitmap* rEnemyHealthBarFrame = nullptr;
    BirchBitmap* rEnemyHealthBarUnder = nullptr;
    BirchBitmap* rBleed = nullptr;
    BirchBitmap* rBlind = nullptr;
    BirchBitmap* rCorrode = nullptr;
    BirchBitmap* rAttack = nullptr;
    BirchBitmap* rDebuff = nullptr;
    BirchBitmap* rEvade = nullptr;
    BirchBitmap* rHealth = nullptr;
    BirchBitmap* rPoison = nullptr;
    BirchBitmap* rProtection = nullptr;
    BirchBitmap* rInitiative = nullptr;
    BirchBitmap* rStun = nullptr;
    BirchBitmap* rTerrify = nullptr;
    BirchBitmap* rUnderlay = nullptr;
};
