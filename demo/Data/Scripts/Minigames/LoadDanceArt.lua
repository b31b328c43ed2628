-- The dance game's art, taken out before the game is made (it looks its images up
-- once, when it is created): the arrows, the target box and the judgement pictures,
-- and the frames of the two sample dancers.
BLF_Open("Data/DanceGame.blf")
DL_AddPath("Root/Images/KPopSprites/UI/")
for _, sName in ipairs({"ArrowNon", "ArrowTop", "ArrowRgt", "ArrowBot", "ArrowLft", "ArrowAct", "ArrowCan",
                        "ArrowBox", "Encourage0", "Encourage1", "Encourage2", "DiscLate", "DiscEarly", "DiscWrong"}) do
    DL_ExtractBitmap("Dance" .. sName, "Root/Images/KPopSprites/UI/" .. sName)
end
DL_AddPath("Root/Images/KPopSprites/Dancers/")
for _, sDancer in ipairs({"Lead", "Back"}) do
    for _, sPose in ipairs({"Idle0", "Idle1", "LegL", "ArmR", "LegR", "ArmL", "Head0", "Head1", "Hip"}) do
        DL_ExtractBitmap("Dancer" .. sDancer .. sPose, "Root/Images/KPopSprites/Dancers/" .. sDancer .. "|" .. sPose)
    end
end
BLF_Close()
