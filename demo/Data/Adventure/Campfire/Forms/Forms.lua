-- The forms menu's form script: run with a character's name, it lists that
-- character's forms. Each form is a name, the script that takes it on, the stat
-- arrows shown against the form the character wears now (none for that form itself,
-- whose card says it is worn), and a picture.
local sCharacter = LM_GetScriptArgument(0)
local sFolder = "Data/Adventure/Campfire/Forms/"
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
if (sCharacter == "Zev") then
    -- The Golem against the Human shape, and the way back.
    local zMarks = {
        Human = { Golem = "HLT|UX2|ATP|UX1|PRT|UX3|EVD|DX2|INI|DX1|SLS|UX2|FLM|DX1|" },
        Golem = { Human = "HLT|DX2|ATP|DX1|PRT|DX3|EVD|UX2|INI|UX1|SLS|DX2|FLM|UX1|" },
    }
    local sWorn = CurrentForm("Zev")
    local function Marks(sForm)
        if (zMarks[sWorn] == nil) then return "" end
        return zMarks[sWorn][sForm] or ""
    end
    AM_SetFormProperty("Add Form", CardName("Zev", "Human"), sFolder .. "Zev_Human.lua", Marks("Human"),
                       "Root/Images/GUI/CardFaces/Zev_Human")
    AM_SetFormProperty("Add Form", CardName("Zev", "Golem"), sFolder .. "Zev_Golem.lua", Marks("Golem"),
                       "Root/Images/GUI/CardFaces/Zev_Golem")
elseif (sCharacter == "Radavidovi") then
    AM_SetFormProperty("Add Form", CardName("Radavidovi", "Human"), sFolder .. "Radavidovi_Human.lua", "",
                       "Root/Images/GUI/CardFaces/Radavidovi_Human")
end
