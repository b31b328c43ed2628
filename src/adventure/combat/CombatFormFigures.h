// The figures a character's form sets by script, as a form's table names them: each
// one it names takes the place of the character's own; gear, catalysts, growth and
// effects stay on top of it.
#pragma once

#include <cstdint>

struct CombatFormFigures
{
    // The whole-number figures, by the script property that sets them.
    static constexpr int cxHealthMax = 0;
    static constexpr int cxDamage = 1;
    static constexpr int cxProtection = 2;
    static constexpr int cxSpeed = 3;
    static constexpr int cxAccuracy = 4;
    static constexpr int cxEvade = 5;
    static constexpr int cxFigures = 6;
    static constexpr int cxResistances = 13;

    int32_t mValues[cxFigures] = {};
    bool mHas[cxFigures] = {};
    float mResistances[cxResistances] = {};
    bool mHasResistance[cxResistances] = {};

    // The figure slot of a script property name ("Health Max", "Damage", "Protection",
    // "Speed", "Accuracy", "Evade"), any case; -1 for any other name.
    static int FigureOf(const char* pName);
};
