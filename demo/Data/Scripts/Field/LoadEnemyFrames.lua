-- Takes the walk frames (four facings, four frames each) of the enemy figures named by the
-- arguments ("MossGolem", "StingWasp") out of the cave's sprites into
-- Root/Images/Sprites/<name>/<facing>|<frame>. A frame already in the library is skipped,
-- so a map may run this on every visit.
BLF_Open("Data/CaveSprites.blf")
for iArg = 0, LM_GetNumOfArgs() - 1 do
    local sName = LM_GetScriptArgument(iArg)
    DL_AddPath("Root/Images/Sprites/" .. sName .. "/")
    for _, sFacing in ipairs({"North", "East", "South", "West"}) do
        for i = 0, 3 do
            DL_ExtractBitmap(sName .. sFacing .. i, "Root/Images/Sprites/" .. sName .. "/" .. sFacing .. "|" .. i)
        end
    end
end
BLF_Close()
