-- Gives the field actor on top of the active-object stack the walk and run frames of the
-- figure folder named by the argument, Root/Images/Sprites/<folder>/<facing>|<frame>:
-- the eight facings wear the nearest of the folder's four.
local sFolder = LM_GetScriptArgument(0)
local saEightWay = {"North", "East", "East", "East", "South", "West", "West", "West"}
for iFacingSlot = 0, 7 do
    for iFrame = 0, 3 do
        local sPath = "Root/Images/Sprites/" .. sFolder .. "/" .. saEightWay[iFacingSlot + 1] .. "|" .. iFrame
        TA_SetProperty("Move Frame", iFacingSlot, iFrame, sPath)
        TA_SetProperty("Run Frame", iFacingSlot, iFrame, sPath)
    end
end
