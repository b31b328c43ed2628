-- Each form's figures: the one table that the form scripts set on the character and
-- that the forms menu shows and weighs. A figure takes the place of the one the
-- character's creation script set; gear, catalysts and growth stay on top of it.
-- "Resistance" holds, by damage type, the share of such damage taken.
-- "Accuracy" and "Evade" are the script's names: the fight takes its evasion from
-- "Accuracy" and its accuracy from "Evade".
-- Run with a character's and a form's name, it sets that form's figures on the
-- character; with "Panel" after them, it hands them to the forms menu for the form
-- added last. Run with no arguments, it only makes the table.
gzFormFigures = {
    Zev = {
        -- His own figures, as Data/Scripts/Combat/Party/Zev.lua sets them.
        Human = { ["Health Max"] = 60, Damage = 8, Protection = 5, Speed = 10, Accuracy = 4, Evade = 6,
                  Initiative = 2, Resistance = { [0] = 1.0, [3] = 0.9 } },
        -- Sturdier and slower: acts later and is hit more often, with his aim kept.
        -- Stone turns blades but moss burns: less slashing damage, more flaming.
        Golem = { ["Health Max"] = 80, Damage = 10, Protection = 9, Speed = 9, Accuracy = 1, Evade = 6,
                  Initiative = 1, Resistance = { [0] = 0.7, [3] = 1.1 } },
    },
    -- Her one form changes nothing about her.
    Radavidovi = { Human = {} },
}
-- The whole-number figures, in the order they are set.
gzFormFigureNames = { "Health Max", "Damage", "Protection", "Speed", "Accuracy", "Evade", "Initiative" }

if (LM_GetNumOfArgs() < 2) then return end
local sCharacter = LM_GetScriptArgument(0)
local sForm = LM_GetScriptArgument(1)
local zFigures = gzFormFigures[sCharacter] and gzFormFigures[sCharacter][sForm]
if (zFigures == nil) then
    io.stderr:write("Forms: " .. tostring(sCharacter) .. " has no figures for a form called " .. tostring(sForm) .. "\n")
    return
end
if (LM_GetNumOfArgs() > 2 and LM_GetScriptArgument(2) == "Panel") then
    -- The panel shows the figures the fight reads; the turn order's own initiative has no row.
    for _, sName in ipairs(gzFormFigureNames) do
        if (zFigures[sName] ~= nil and sName ~= "Initiative") then
            AM_SetFormProperty("Form Figure", sName, zFigures[sName])
        end
    end
    for iType, fShare in pairs(zFigures.Resistance or {}) do
        AM_SetFormProperty("Form Resistance", iType, fShare)
    end
    return
end
AC_PushPartyMember(sCharacter)
    for _, sName in ipairs(gzFormFigureNames) do
        if (zFigures[sName] ~= nil) then ACE_SetProperty(sName, zFigures[sName]) end
    end
    for iType, fShare in pairs(zFigures.Resistance or {}) do
        ACE_SetProperty("Resistance", iType, fShare)
    end
DL_PopActiveObject()
