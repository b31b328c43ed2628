-- Radavidovi, the sample party's mender: frail but quick. Runs with her combatant active.
ACE_SetProperty("Display Name", "Radavidovi")
ACE_SetProperty("Benefits From Catalysts", true)
ACE_SetProperty("Can Transform", true)
ACE_SetProperty("Form Name", "Human")

ACE_SetProperty("Health Max", 40)
ACE_SetProperty("Damage", 5)
ACE_SetProperty("Speed", 14)
ACE_SetProperty("Protection", 0)
ACE_SetProperty("Accuracy", 8)
ACE_SetProperty("Evade", 3)
ACE_SetProperty("Initiative", 4)
ACE_SetProperty("Vitality", 1.5, 0.5)
ACE_SetProperty("Offense", 0.5, 0.25)
ACE_SetProperty("Deftness", 4.0, 0.5)
ACE_SetProperty("Resistance", 10, 0.5)
ACE_SetProperty("Finalize Stats")
ACE_SetProperty("Health Percent", 1.0)

ACE_SetProperty("Turn Portrait", "Root/Images/Portraits/Turn/Radavidovi")
-- The pack marks what a member wears with this face, drawn whole.
ACE_SetProperty("Face Table Image", "Root/Images/Portraits/Face/Radavidovi")
ACE_SetProperty("Face Table Dim", 0, 0, 32, 32)
ACE_SetProperty("Field Portrait", "Root/Images/Portraits/Combat/Radavidovi")
ACE_SetProperty("Countermask", "Null")
-- Where the portrait sits under each mask: the party list (3), the player panel (4),
-- the pause menu's party card (5, drawn 45 pixels higher) and the victory card (7).
ACE_SetProperty("UI Render Position", 3, -10, -5)
ACE_SetProperty("UI Render Position", 4, 53, 530)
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
local sAbilities = string.gsub(LM_GetCallStack(0), "Radavidovi%.lua$", "Abilities/Radavidovi.lua")
ACE_SetProperty("Ability Path", sAbilities)
for _, sName in ipairs({ "Attack", "Remedies", "Poultice", "Rally" }) do
    LM_ExecuteScript(sAbilities, sName)
end
