-- Loads the frames of the sample abilities' animations from the combat animation
-- archive. Start-up runs it, before the party's definitions and the items point their
-- frames here.
BLF_Open("Data/CombatAnimations.blf")
DL_AddPath("Root/Images/AdventureUI/Animations/")
for i = 0, 3 do
    DL_ExtractBitmap("Slash" .. i, "Root/Images/AdventureUI/Animations/Slash" .. i)
end
for i = 0, 2 do
    DL_ExtractBitmap("Heal" .. i, "Root/Images/AdventureUI/Animations/Heal" .. i)
    DL_ExtractBitmap("Rally" .. i, "Root/Images/AdventureUI/Animations/Rally" .. i)
end
BLF_Close()
