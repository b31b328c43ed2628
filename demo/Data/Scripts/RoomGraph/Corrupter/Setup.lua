-- The corrupter's side of the sample room graph: the menu's pictures, the player's
-- starting MP, the summon script and summonable monsters, the spells, perks and the
-- transformations. Spells, perks, transformations and monsters outlive levels, so
-- each list is emptied before it is filled again.
local sDir = "Data/Scripts/RoomGraph/Corrupter/"

if (gbCorrupterArtLoaded ~= true) then
    BLF_Open("Data/RoomGraph.blf")
    DL_AddPath("Root/Images/Corrupter/Monsters/")
    for i, sName in ipairs({ "CMImpIcon", "CMImpPortrait", "CMGhoulIcon", "CMGhoulPortrait" }) do
        DL_ExtractBitmap(sName, "Root/Images/Corrupter/Monsters/" .. sName)
    end
    DL_AddPath("Root/Images/Corrupter/Forms/")
    DL_ExtractBitmap("CMShadowForm", "Root/Images/Corrupter/Forms/CMShadowForm")
    BLF_Close()
    gbCorrupterArtLoaded = true
end

-- The magic script enables the corrupter menu and defines the spells.
ML_SetMagicMenuScript(sDir .. "Magic.lua")
LM_ExecuteScript(sDir .. "Magic.lua")
CM_SetProperty("MP", 30)
-- The things Corrode has already rotted, by their ids; a new manor starts with none.
gzaCorrodedItems = {}
CM_SetProperty("Summon Script", sDir .. "Summon.lua")
-- What each order means to MinionAI.lua, for the minions tab to show.
CM_SetProperty("Orders Help", "Standing Orders", "the minion does whatever the standing orders say.")
CM_SetProperty("Orders Help", "Follow", "the minion walks after you, one room a turn, and stays once beside you.")
CM_SetProperty("Orders Help", "Guard", "the minion stays in the room it stands in and keeps watch.")
CM_SetProperty("Orders Help", "Hunt", "the minion stays where it stands and lies in wait for prey.")
CM_SetProperty("Orders Help", "Destroy", "the minion stays where it stands, ready to fight anything that comes.")
-- Where a summons appears when there is no traveller to stand beside.
gsCorrupterSummonRoom = "Great Hall"
giCorrupterSummons = 0
giCorrupterArmyBonus = 0
-- The traveller starts in its own flesh; Transform.lua changes this as the form changes.
gsCorrupterForm = "True Form"

-- Monsters: name, hit points, willpower, cost, summon code, icon, portrait, description lines.
local sArt = "Root/Images/Corrupter/Monsters/"
CM_RegisterSummonPack(0)
CM_RegisterSummonPack("Imp", 12, 6, 8, 1, sArt .. "CMImpIcon", sArt .. "CMImpPortrait",
                      "A small, spiteful thing of horn and ember.",
                      "Quick to follow, quicker to flee.")
CM_RegisterSummonPack("Ghoul", 24, 4, 14, 2, sArt .. "CMGhoulIcon", sArt .. "CMGhoulPortrait",
                      "A hungry corpse that does not tire.",
                      "Slow, but it holds a door against anyone.",
                      "It remembers nothing of who it was.")

-- Perks.
Perk_ClearList()
Perk_Register("Army of Monsters")
    Perk_SetProperty("Cost", 10)
    Perk_SetProperty("Max Unlocks", 3)
    Perk_SetProperty("Description", "Every monster you summon arrives with one more point of health and willpower for each time you take this perk.")
    Perk_SetProperty("Unlock Script", sDir .. "PerkArmy.lua")
DL_PopActiveEntity()
Perk_Register("Thick Hide")
    Perk_SetProperty("Cost", 6)
    Perk_SetProperty("Description", "Your skin hardens into something between leather and bark: +1 Defense.")
    Perk_SetProperty("Unlock Script", sDir .. "PerkHide.lua")
DL_PopActiveEntity()

-- The transformations: the shadow, and the way back to the traveller's own flesh.
TF_ClearList()
TF_Register("Shadow Form")
    TF_SetProperty("Path", sDir .. "Transform.lua")
    TF_SetProperty("Image", "Root/Images/Corrupter/Forms/CMShadowForm")
    TF_SetProperty("Description", "Shed your flesh and move as living shadow. Costs 8 MP.")
DL_PopActiveEntity()
-- The true form is the traveller's own flesh: the same portrait the side pane shows.
TF_Register("True Form")
    TF_SetProperty("Path", sDir .. "Transform.lua")
    TF_SetProperty("Image", "Root/Images/RoomGraph/Portraits/Traveller")
    TF_SetProperty("Description", "Let the shadow go and stand in your own flesh again. Costs nothing.")
DL_PopActiveEntity()
