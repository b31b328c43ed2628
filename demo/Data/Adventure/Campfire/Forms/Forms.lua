-- The forms menu's form script: run with a character's name, it lists that
-- character's forms. Each form is a name, the script that takes it on, the stat
-- arrows shown against the form the character wears now (none for that form itself,
-- whose card says it is worn), and a picture; its figures follow, from the same
-- table (Figures.lua) that the form's script sets on the character.
local sCharacter = LM_GetScriptArgument(0)
local sFolder = "Data/Adventure/Campfire/Forms/"
LM_ExecuteScript(sFolder .. "Figures.lua")
-- The form worn now: the saved choice, or the own shape before any was made.
local function CurrentForm(sName)
    local sVariable = "Root/Variables/Forms/" .. sName .. "/sForm"
    if (VM_Exists(sVariable)) then return VM_GetVar(sVariable, "S") end
    return "Human"
end
-- A form's name on its card; the one worn now says so.
local function CardName(sName, sForm)
    if (CurrentForm(sName) == sForm) then return sForm .. " (worn)" end
    return sForm
end
-- The panel's rows and the figure each weighs: the fight's accuracy comes from
-- "Evade" and its evasion from "Accuracy". The resistances are shares taken, so less
-- is better; by damage type.
local zStatRows = { { "HLT", "Health Max" }, { "ATP", "Damage" }, { "PRT", "Protection" },
                    { "ACC", "Evade" }, { "EVD", "Accuracy" }, { "INI", "Speed" } }
local zResistanceRows = { { "SLS", 0 }, { "PRC", 1 }, { "STK", 2 }, { "BLD", 8 }, { "PSN", 10 }, { "CRD", 11 },
                          { "FLM", 3 }, { "FRZ", 4 }, { "SHK", 5 }, { "CRU", 6 }, { "OBS", 7 }, { "BNE", 9 },
                          { "TFY", 12 } }
-- One arrow for a change of up to a fifth, two up to a half, three beyond.
local function Mark(sRow, fFrom, fTo, bLessIsBetter)
    if (fFrom == nil or fTo == nil or fFrom == fTo) then return "" end
    local fShare = math.abs(fTo - fFrom) / math.max(math.abs(fFrom), 1e-6)
    local iArrows = 3
    if (fShare <= 0.2) then iArrows = 1 elseif (fShare <= 0.5) then iArrows = 2 end
    local bUp = fTo > fFrom
    if (bLessIsBetter) then bUp = not bUp end
    return sRow .. "|" .. (bUp and "UX" or "DX") .. iArrows .. "|"
end
-- The marks of a form against the one worn now, from the two forms' figures.
local function Marks(sName, sForm)
    local zForms = gzFormFigures[sName] or {}
    local zWorn, zThis = zForms[CurrentForm(sName)], zForms[sForm]
    if (zWorn == nil or zThis == nil) then return "" end
    local sMarks = ""
    for _, zRow in ipairs(zStatRows) do sMarks = sMarks .. Mark(zRow[1], zWorn[zRow[2]], zThis[zRow[2]], false) end
    local zWornShares, zTheseShares = zWorn.Resistance or {}, zThis.Resistance or {}
    for _, zRow in ipairs(zResistanceRows) do
        sMarks = sMarks .. Mark(zRow[1], zWornShares[zRow[2]], zTheseShares[zRow[2]], true)
    end
    return sMarks
end
local function AddForm(sName, sForm)
    AM_SetFormProperty("Add Form", CardName(sName, sForm), sFolder .. sName .. "_" .. sForm .. ".lua",
                       Marks(sName, sForm), "Root/Images/GUI/CardFaces/" .. sName .. "_" .. sForm)
    LM_ExecuteScript(sFolder .. "Figures.lua", sName, sForm, "Panel")
end
if (sCharacter == "Zev") then
    AddForm("Zev", "Human")
    AddForm("Zev", "Golem")
elseif (sCharacter == "Radavidovi") then
    AddForm("Radavidovi", "Human")
end
