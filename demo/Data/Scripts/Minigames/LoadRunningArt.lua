-- The running minigame's art, taken out before the game is made (it cuts its sprites
-- from the sheet once, when it is built): the sheet of course tiles, hearts, bar,
-- banners, hurdles, slaps and enemies, and the five tutorial pages with the defeat
-- picture. An image already taken out is kept.
BLF_Open("Data/RunningMinigame.blf")
DL_AddPath("Root/Images/Sprites/RunningMinigame/")
DL_ExtractBitmap("RunSheet", "Root/Images/Sprites/RunningMinigame/All")
for i = 0, 5 do
    DL_ExtractBitmap("RunTutorial" .. i, "Root/Images/Sprites/RunningMinigame/Tutorial" .. i)
end
BLF_Close()
