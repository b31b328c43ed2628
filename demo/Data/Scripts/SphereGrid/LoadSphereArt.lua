-- The sphere-grid level's art, taken out before the level is made (it looks its images
-- up once, when it is created): the spheres and the shadow from the sphere archive, and
-- the runner's frames borrowed from the cave's moss golem. An image already taken out
-- is kept.
BLF_Open("Data/SphereGrid.blf")
DL_AddPath("Root/Images/Sprites/Sphere/")
for _, sName in ipairs({"Blue", "Red", "Yellow", "Bumper", "Shadow"}) do
    DL_ExtractBitmap("Sphere" .. sName, "Root/Images/Sprites/Sphere/" .. sName)
end
BLF_Close()

BLF_Open("Data/CaveSprites.blf")
DL_AddPath("Root/Images/Sprites/Rozidovid_Golem/")
for i = 0, 3 do
    DL_ExtractBitmap("MossGolemNorth" .. i, "Root/Images/Sprites/Rozidovid_Golem/North|" .. i)
end
DL_ExtractBitmap("MossGolemSouth0", "Root/Images/Sprites/Rozidovid_Golem/South|0")
BLF_Close()
