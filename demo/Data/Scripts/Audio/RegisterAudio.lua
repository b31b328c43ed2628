-- Registers the sample data's menu music, interface sounds and combat sounds. The files are
-- synthesised at build time (tools/audiosynth). The menu music loops from 0 s to 8 s.
AudioManager_Register("MainMenu", "AsMusic", "AsStream", "Data/Audio/Music/MainMenu.ogg", 0.0, 8.0)
AudioManager_Register("Menu|Select", "AsSound", "AsSample", "Data/Audio/Sounds/MenuSelect.wav")
AudioManager_Register("Menu|Cancel", "AsSound", "AsSample", "Data/Audio/Sounds/MenuCancel.wav")
AudioManager_Register("Menu|Move", "AsSound", "AsSample", "Data/Audio/Sounds/MenuMove.wav")
AudioManager_Register("Menu|Chime0", "AsSound", "AsSample", "Data/Audio/Sounds/MenuChime0.wav")
AudioManager_Register("Menu|Chime1", "AsSound", "AsSample", "Data/Audio/Sounds/MenuChime1.wav")
AudioManager_Register("Menu|Chime2", "AsSound", "AsSample", "Data/Audio/Sounds/MenuChime2.wav")
AudioManager_Register("Menu|Chime", "AsRandomSound", 3, "Unused")
-- Combat: ability impacts, criticals, misses and healing, and the effect texts' cues.
AudioManager_Register("Combat|Slash", "AsSound", "AsSample", "Data/Audio/Sounds/CombatSlash.wav")
AudioManager_Register("Combat|Critical", "AsSound", "AsSample", "Data/Audio/Sounds/CombatCritical.wav")
AudioManager_Register("Combat|Miss", "AsSound", "AsSample", "Data/Audio/Sounds/CombatMiss.wav")
AudioManager_Register("Combat|Heal", "AsSound", "AsSample", "Data/Audio/Sounds/CombatHeal.wav")
AudioManager_Register("Combat|Impact_Buff", "AsSound", "AsSample", "Data/Audio/Sounds/CombatBuff.wav")
AudioManager_Register("Combat|Impact_Debuff", "AsSound", "AsSample", "Data/Audio/Sounds/CombatDebuff.wav")
-- The combat screen: its battle, victory and defeat music and the cues of its menus. A
-- combat starts the battle music at 93.816 s, inside the phrase it then loops over; the
-- victory music loops after its fanfare; the defeat music plays once.
AudioManager_Register("BattleTheme", "AsMusic", "AsStream", "Data/Audio/Music/BattleTheme.ogg", 89.6, 102.4)
AudioManager_Register("CombatVictory", "AsMusic", "AsStream", "Data/Audio/Music/CombatVictory.ogg", 3.0, 11.0)
AudioManager_Register("DesolateShort", "AsMusic", "AsStream", "Data/Audio/Music/DesolateShort.ogg")
AudioManager_Register("Menu|ChangeHighlight", "AsSound", "AsSample", "Data/Audio/Sounds/MenuMove.wav")
AudioManager_Register("Menu|Failed", "AsSound", "AsSample", "Data/Audio/Sounds/MenuCancel.wav")
AudioManager_Register("Combat|Stunned", "AsSound", "AsSample", "Data/Audio/Sounds/CombatDebuff.wav")
AudioManager_Register("Combat|MonsterDie", "AsSound", "AsSample", "Data/Audio/Sounds/CombatCritical.wav")
-- The sphere-grid level: its music (the menu tune, whose tempo the level raises with the
-- runner's speed) and its cues.
AudioManager_Register("VavuViduri", "AsMusic", "AsStream", "Data/Audio/Music/MainMenu.ogg", 0.0, 8.0)
AudioManager_Register("Sphere|Collect", "AsSound", "AsSample", "Data/Audio/Sounds/MenuMove.wav")
AudioManager_Register("Sphere|Group", "AsSound", "AsSample", "Data/Audio/Sounds/MenuChime1.wav")
AudioManager_Register("Sphere|Jump", "AsSound", "AsSample", "Data/Audio/Sounds/MenuSelect.wav")
AudioManager_Register("Sphere|Bumper", "AsSound", "AsSample", "Data/Audio/Sounds/MenuCancel.wav")
AudioManager_Register("Sphere|Win", "AsSound", "AsSample", "Data/Audio/Sounds/MenuChime2.wav")
-- The running minigame (the battle tune over its loop) and the dance game (the battle tune
-- unlooped, which the dance keeps in step with its own clock), and their cues.
AudioManager_Register("TimeSensitive", "AsMusic", "AsStream", "Data/Audio/Music/BattleTheme.ogg", 89.6, 102.4)
AudioManager_Register("DanceMusic", "AsMusic", "AsStream", "Data/Audio/Music/BattleTheme.ogg")
AudioManager_Register("World|Jump", "AsSound", "AsSample", "Data/Audio/Sounds/MenuSelect.wav")
AudioManager_Register("World|Land", "AsSound", "AsSample", "Data/Audio/Sounds/MenuMove.wav")
AudioManager_Register("World|Slap", "AsSound", "AsSample", "Data/Audio/Sounds/CombatSlash.wav")
AudioManager_Register("Combat|AttackMiss", "AsSound", "AsSample", "Data/Audio/Sounds/CombatMiss.wav")
AudioManager_Register("Combat|Impact_Ice", "AsSound", "AsSample", "Data/Audio/Sounds/CombatCritical.wav")
AudioManager_Register("Menu|SpecialItem", "AsSound", "AsSample", "Data/Audio/Sounds/MenuChime2.wav")
AudioManager_Register("Dance|Fail", "AsSound", "AsSample", "Data/Audio/Sounds/MenuCancel.wav")
AudioManager_Register("Dance|Bell0", "AsSound", "AsSample", "Data/Audio/Sounds/MenuChime0.wav")
AudioManager_Register("Dance|Bell1", "AsSound", "AsSample", "Data/Audio/Sounds/MenuChime1.wav")
AudioManager_Register("Dance|Bell2", "AsSound", "AsSample", "Data/Audio/Sounds/MenuChime2.wav")
AudioManager_Register("Dance|Bell3", "AsSound", "AsSample", "Data/Audio/Sounds/MenuSelect.wav")
