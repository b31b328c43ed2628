-- The forms menu's form script: run with a character's name, it lists that
-- character's forms. Each form is a name, the script that takes it on, the stat
-- arrows shown against the base form, and a picture.
local sCharacter = LM_GetScriptArgument(0)
local sFolder = "Data/Adventure/Campfire/Forms/"
local sIcons = "Root/Images/AdventureUI/CampfireMenu/"
if (sCharacter == "Zev") then
    AM_SetFormProperty("Add Form", "Human", sFolder .. "Zev_Human.lua", "", "Root/Images/GUI/LoadingImg/Zev_Human")
    AM_SetFormProperty("Add Form", "Golem", sFolder .. "Zev_Golem.lua",
                       "HLT|UX2|ATP|UX1|PRT|UX3|EVD|DX2|INI|DX1|SLS|UX2|FLM|DX1|", sIcons .. "ICO|Transform")
elseif (sCharacter == "Radavidovi") then
    AM_SetFormProperty("Add Form", "Human", sFolder .. "Radavidovi_Human.lua", "",
                       "Root/Images/GUI/LoadingImg/Radavidovi_Human")
end
