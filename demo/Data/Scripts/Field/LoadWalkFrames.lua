-- Takes the walk frames (four facings, four frames each) of the figures named by the
-- arguments after the first out of the archive the first names, into
-- Root/Images/Sprites/<name>/<facing>|<frame>. A frame already in the library is skipped,
-- so a map may run this on every visit, and a later party keeps the first one's frames.
BLF_Open(LM_GetScriptArgument(0))
for iArg = 1, LM_GetNumOfArgs() - 1 do
    local sName = LM_GetScriptArgument(iArg)
    DL_AddPath("Root/Images/Sprites/" .. sName .. "/")
    for _, sFacing in ipairs({"North", "East", "South", "West"}) do
        for i = 0, 3 do
            DL_ExtractBitmap(sName .. sFacing .. i, "Root/Images/Sprites/" .. sName .. "/" .. sFacing .. "|" .. i)
        end
    end
end
BLF_Close()
