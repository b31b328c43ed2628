-- Zev's figure on the field for the form he takes: the argument names the frames'
-- folder under Root/Images/Sprites/ ("Zev" for his own shape, "MossGolem" for the
-- Golem). Nothing happens while no field figure of his stands.
local sFrames = LM_GetScriptArgument(0)
-- The golem's walk frames come with the cave's sprites; a frame already taken out is
-- skipped.
if (sFrames == "MossGolem") then
    BLF_Open("Data/CaveSprites.blf")
    DL_AddPath("Root/Images/Sprites/MossGolem/")
    for _, sFacing in ipairs({"North", "East", "South", "West"}) do
        for i = 0, 3 do
            DL_ExtractBitmap("MossGolem" .. sFacing .. i, "Root/Images/Sprites/MossGolem/" .. sFacing .. "|" .. i)
        end
    end
    BLF_Close()
end
if (not EM_Exists("Zev")) then return end
local saEightWay = {"North", "East", "East", "East", "South", "West", "West", "West"}
EM_PushEntity("Zev")
    for iFacingSlot = 0, 7 do
        for iFrame = 0, 3 do
            local sPath = "Root/Images/Sprites/" .. sFrames .. "/" .. saEightWay[iFacingSlot + 1] .. "|" .. iFrame
            TA_SetProperty("Move Frame", iFacingSlot, iFrame, sPath)
            TA_SetProperty("Run Frame", iFacingSlot, iFrame, sPath)
        end
    end
DL_PopActiveObject()
