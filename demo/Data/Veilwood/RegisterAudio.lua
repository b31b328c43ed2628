-- The visual-novel mode's sounds and its title music, borrowed from the sample's
-- own files. Registered once per run.
if (gbVeilwoodAudioRegistered) then return end
gbVeilwoodAudioRegistered = true
local sAudio = "Data/Audio/"
AudioManager_Register("Theme", "AsMusic", "AsStream", sAudio .. "Music/MainMenu.ogg", 0.0, 8.0)
AudioManager_Register("UI|Select", "AsSound", "AsSample", sAudio .. "Sounds/MenuSelect.wav")
AudioManager_Register("UI|MouseOver", "AsSound", "AsSample", sAudio .. "Sounds/MenuMove.wav")
AudioManager_Register("Special|CheatTone", "AsSound", "AsSample", sAudio .. "Sounds/MenuChime0.wav")
AudioManager_Register("World|Crash", "AsSound", "AsSample", sAudio .. "Sounds/CombatCritical.wav")
for i = 0, 4, 1 do
    AudioManager_Register(string.format("Glitch|Glitch%02i", i), "AsSound", "AsSample", sAudio .. "Sounds/MenuCancel.wav")
end
for i, sVoice in ipairs({"Voice|Thought", "Voice|Player", "Voice|Mei", "Voice|Rook"}) do
    AudioManager_Register(sVoice, "AsSound", "AsSample", sAudio .. "Sounds/MenuMove.wav")
end
