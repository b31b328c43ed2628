-- Experience needed to rise from each level to the next, for every party character.
local gaiNeeded = { 100, 150, 200, 250, 320, 400, 490, 590, 700, 820, 950, 1090, 1240, 1400 }
for i = 1, #gaiNeeded do
    ACE_SetProperty("XP For Level", i - 1, gaiNeeded[i])
end
