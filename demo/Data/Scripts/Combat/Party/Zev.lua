-- Zev, the sample party's leader: a sturdy fencer. Runs with his combatant active.
ACE_SetProperty("Display Name", "Zev")
ACE_SetProperty("Benefits From Catalysts", true)
ACE_SetProperty("Can Transform", false)

-- Base statistics, then growth. Nothing is computed until the stats are finalized.
ACE_SetProperty("Health Max", 60)
ACE_SetProperty("Damage", 8)
ACE_SetProperty("Speed", 10)
ACE_SetProperty("Protection", 5)
ACE_SetProperty("Accuracy", 4)
ACE_SetProperty("Evade", 6)
ACE_SetProperty("Initiative", 2)
ACE_SetProperty("Vitality", 3.0, 0.5)
ACE_SetProperty("Offense", 1.0, 0.4)
ACE_SetProperty("Deftness", 2.0, 0.25)
ACE_SetProperty("Resistance", 3, 0.9)
ACE_SetProperty("Finalize Stats")
ACE_SetProperty("Health Percent", 1.0)

-- Portraits.
ACE_SetProperty("Turn Portrait", "Root/Images/Portraits/Turn/Zev")
-- The pack marks what a member wears with this face, drawn whole.
ACE_SetProperty("Face Table Image", "Root/Images/Portraits/Face/Zev")
ACE_SetProperty("Face Table Dim", 0, 0, 32, 32)
ACE_SetProperty("Field Portrait", "Root/Images/Portraits/Combat/Zev")
ACE_SetProperty("Countermask", "Null")
-- Where the portrait sits under each mask: the party list (3), the player panel (4),
-- the pause menu's party card (5, drawn 45 pixels higher) and the victory card (7).
ACE_SetProperty("UI Render Position", 3, -10, -5)
ACE_SetProperty("UI Render Position", 4, 53, 520)
ACE_SetProperty("UI Render Position", 5, 602, 445)
ACE_SetProperty("UI Render Position", 7, 874, 103)
-- The pause menu's other windows: the status screen's middle, left and right (0-2),
-- the doctor bag's button (6, drawn at half size) and the equipment screen's middle,
-- left and right (8-10). Each puts the portrait over its window.
ACE_SetProperty("UI Render Position", 0, 310, 185)
ACE_SetProperty("UI Render Position", 1, 60, 252)
ACE_SetProperty("UI Render Position", 2, 1156, 252)
ACE_SetProperty("UI Render Position", 6, 477, 230)
ACE_SetProperty("UI Render Position", 8, 45, 100)
ACE_SetProperty("UI Render Position", 9, 624, 458)
ACE_SetProperty("UI Render Position", 10, 884, 458)

-- Abilities, built by name through the ability script, which also rebuilds them
-- from a save.
local sAbilities = string.gsub(LM_GetCallStack(0), "Zev%.lua$", "Abilities/Zev.lua")
ACE_SetProperty("Ability Path", sAbilities)
for _, sName in ipairs({ "Attack", "Skills", "Riposte", "Lunge" }) do
    LM_ExecuteScript(sAbilities, sName)
end
