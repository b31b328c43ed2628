-- The adventure field's own art: ladder and rope pieces, chests (blue ones hold catalysts),
-- a door, the cave's door seen from inside (its own tile only, so that nothing of it hangs
-- over the floor above, where the party arrives through it) open and shut, a lever, a save
-- point's campfire, the stamina bar, the spotted marks over
-- enemies and the puff an enemy leaves as it goes.
-- Missing, ladders and the bar draw as white quads and the rest draws nothing.
BLF_Open("Data/FieldObjects.blf")
DL_AddPath("Root/Images/Sprites/Objects/")
for i, sName in ipairs({"LadderTop", "LadderMid", "LadderBot", "RopeAnchor", "RopeTop", "RopeMid", "RopeBot",
                         "ChestC", "ChestO", "ChestBC", "ChestBO", "DoorNS", "DoorNSDungeonC",
                         "DoorNSDungeonO", "SwitchUp", "SwitchDn",
                         "FireUnlit", "FireLit0", "FireLit1"}) do
    DL_ExtractBitmap(sName, "Root/Images/Sprites/Objects/" .. sName)
end
DL_AddPath("Root/Images/AdventureUI/Stamina/")
for i, sName in ipairs({"BarOver", "BarMiddle", "BarUnder"}) do
    DL_ExtractBitmap(sName, "Root/Images/AdventureUI/Stamina/" .. sName)
end
DL_AddPath("Root/Images/Sprites/Spotted/")
DL_ExtractBitmap("Exclamation", "Root/Images/Sprites/Spotted/Exclamation")
DL_ExtractBitmap("Question", "Root/Images/Sprites/Spotted/Question")
DL_AddPath("Root/Images/Sprites/EnemyPoof/")
for i = 0, 3, 1 do
    DL_ExtractBitmap("Poof" .. i, "Root/Images/Sprites/EnemyPoof/" .. i)
end
BLF_Close()
