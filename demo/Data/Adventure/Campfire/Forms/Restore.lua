-- Run by the launch script once a save is loaded. The party was made afresh by its
-- creation scripts, in their own shapes; the save brings back each member's form name
-- but not the figures that form gives. Each member takes its saved form on again, at
-- the share of health the save kept.
local sFolder = "Data/Adventure/Campfire/Forms/"
local zForms = {
    Zev = { Human = "Zev_Human.lua", Golem = "Zev_Golem.lua" },
    Radavidovi = { Human = "Radavidovi_Human.lua" },
}
for _, sName in ipairs({ "Zev", "Radavidovi" }) do
    local sVariable = "Root/Variables/Forms/" .. sName .. "/sForm"
    if (VM_Exists(sVariable)) then
        local sForm = VM_GetVar(sVariable, "S")
        local sScript = zForms[sName][sForm]
        if (sScript == nil) then
            io.stderr:write("Forms: " .. sName .. " has no form called " .. tostring(sForm) .. "; the own shape is kept\n")
        else
            AC_PushPartyMember(sName)
                local iHealth = ACE_GetProperty("Health")
                local iHealthMax = ACE_GetProperty("Health Max")
            DL_PopActiveObject()
            LM_ExecuteScript(sFolder .. sScript, "Loaded")
            -- The same share of the form's own maximum, to the nearest whole point, so that
            -- a save and a load neither lose nor add health.
            if (iHealthMax > 0) then
                AC_PushPartyMember(sName)
                    local iFormMax = ACE_GetProperty("Health Max")
                    ACE_SetProperty("Health", math.floor(iHealth * iFormMax / iHealthMax + 0.5))
                DL_PopActiveObject()
            end
        end
    end
end
-- His look from the campfire's costumes shows on his figure while he is in his own shape.
LM_ExecuteScript("Data/Adventure/Campfire/Costumes/ShowOnZev.lua")
