-- A new adventure: the scripts that make items and gem cuts, the party of two with
-- Zev leading, and their starting gear and money. The launch script runs this before
-- a saved game is loaded too: a save only fills in characters that already exist.
AdInv_SetProperty("Clear")
-- Field enemies beaten earlier in this run belong to that game; a save brings back its own.
AL_SetProperty("Wipe Destroyed Enemies")
-- So are the chests opened earlier in this run, the campfires the party has sat at (the
-- last place among them) and the pieces shops have sold for good; a save brings back its own.
DL_Purge("Root/Variables/Chests/", false)
DL_Purge("Root/Variables/Campfire/", false)
DL_Purge("Root/Variables/Shops/", false)
-- And so are the scenes played, which the campfire's Relive offers again.
DL_Purge("Root/Variables/Relive/", false)
AL_SetProperty("Item Path", "Data/Adventure/Items/ItemList.lua")
-- The pictures beside the drops on the victory screen.
AL_SetProperty("Item Image Path", "Data/Adventure/Items/ItemImages.lua")
AM_SetProperty("Gem Resolve Script", "Data/Adventure/Items/GemCutter.lua")
-- Combat: what runs after a retreat. The field enemies' foes are in Combat/Parties/.
AC_SetProperty("Default Retreat Path", "Data/Adventure/Combat/Retreat.lua")
-- The field enemies' scenes (the defeat scene among them) sit in Data/Chapter1Scenes.
AC_SetProperty("Cutscene Path", "Chapter1Scenes")
TA_SetProperty("Enemy Path", "Data/Adventure/Combat/Parties/")
local sItems = "Data/Adventure/Items/ItemList.lua"

AC_CreatePartyMember("Zev")
    LM_ExecuteScript("Data/Scripts/Combat/Party/000 Experience Table.lua")
    LM_ExecuteScript("Data/Scripts/Combat/Party/Zev.lua")
DL_PopActiveObject()
AC_CreatePartyMember("Radavidovi")
    LM_ExecuteScript("Data/Scripts/Combat/Party/Radavidovi.lua")
DL_PopActiveObject()
AC_SetProperty("Set Party", 0, "Zev")
AC_SetProperty("Set Party", 1, "Radavidovi")

-- Starting gear: made in the inventory, then worn.
for _, sName in ipairs({ "Iron Sword", "Quilted Vest", "Smoke Bomb", "Quilted Vest" }) do
    LM_ExecuteScript(sItems, sName)
end
AC_PushPartyMember("Zev")
    ACE_SetProperty("Equip", "Weapon", "Iron Sword")
    ACE_SetProperty("Equip", "Armor", "Quilted Vest")
    ACE_SetProperty("Equip", "Item A", "Smoke Bomb")
DL_PopActiveObject()
AC_PushPartyMember("Radavidovi")
    ACE_SetProperty("Equip", "Armor", "Quilted Vest")
DL_PopActiveObject()
-- A tonic in an item slot of each, for the command grid: each is made and worn before
-- the next, so that neither joins a stack in the pack.
for _, zSlot in ipairs({ { "Zev", "Item B" }, { "Radavidovi", "Item A" } }) do
    LM_ExecuteScript(sItems, "Healing Tonic")
    AC_PushPartyMember(zSlot[1])
        ACE_SetProperty("Equip", zSlot[2], "Healing Tonic")
    DL_PopActiveObject()
end

-- And in the pack: three tonics, a gem to set, money and a little adamantite.
for _, sName in ipairs({ "Healing Tonic", "Healing Tonic", "Healing Tonic", "Ruby", "Adamantite Powder x4" }) do
    LM_ExecuteScript(sItems, sName)
end
AdInv_SetProperty("Stack Items")
AdInv_SetProperty("Add Platina", 250)

-- Campfire services: the rest's closing words, the scenes to relive, the warp
-- regions and the forms menu.
AM_SetProperty("Rest Resolve Script", "Data/Adventure/Campfire/Rest.lua")
AM_SetProperty("Relive Resolve Script", "Data/Adventure/Campfire/Relive/Resolve.lua")
AM_SetProperty("Warp Resolve Script", "Data/Adventure/Campfire/Warp/Resolve.lua")
AM_SetProperty("Warp Execute Script", "Data/Adventure/Campfire/Warp/Execute.lua")
AM_SetFormProperty("Form Party Resolve Script", "Data/Adventure/Campfire/Forms/Party.lua")
AM_SetFormProperty("Form Resolve Script", "Data/Adventure/Campfire/Forms/Forms.lua")

-- Campfire services: who chats at the fire, the costumes on offer and each member's skillbooks.
AM_SetProperty("Party Resolve Script", "Data/Adventure/Campfire/ChatResolve.lua")
AM_SetProperty("Costume Resolve Script", "Data/Adventure/Campfire/CostumeResolve.lua")
AC_PushPartyMember("Zev")
    ACE_SetProperty("Skillbook Resolve Path", "Data/Adventure/Campfire/Skillbooks/Zev.lua")
DL_PopActiveObject()
AC_PushPartyMember("Radavidovi")
    ACE_SetProperty("Skillbook Resolve Path", "Data/Adventure/Campfire/Skillbooks/Radavidovi.lua")
DL_PopActiveObject()

-- The volumes the player chose in the pause menu go into the save with everything else
-- (the save writes the audio manager's volumes here); a loaded game takes them back.
VM_SetVar("Root/Variables/System/Special/fMusicVolume", "N", AudioManager_GetProperty("Music Volume"))
VM_SetVar("Root/Variables/System/Special/fSoundVolume", "N", AudioManager_GetProperty("Sound Volume"))
-- So do the pause menu's combat settings (1.0 for on), written when they are changed:
-- "Auto-use Doctor Bag", "Left-sided Turn Order", "Tourist Mode" and "Combat Memory
-- Cursor" (which a save writes as the combat screen has it).
VM_SetVar("Root/Variables/System/Special/iAutoUseDoctorBag", "N", 0.0)
VM_SetVar("Root/Variables/System/Special/iLeftHandedTurnOrder", "N", 0.0)
VM_SetVar("Root/Variables/System/Special/iIsTouristMode", "N", 0.0)
VM_SetVar("Root/Variables/System/Special/iMemoryCursor", "N", 1.0)
-- "Auto-hasten Dialogue" and "Ambient Light Boost" go the same way, as does the doctor
-- bag (the save writes how it stands); a new game starts them as a fresh one has them,
-- and a save that lacks them loads with these.
VM_SetVar("Root/Variables/System/Special/iAutoHastenDialogue", "N", 0.0)
VM_SetVar("Root/Variables/System/Special/fAmbientLightBoost", "N", 0.0)
AdInv_SetProperty("Doctor Bag Charges Max", 150)
AdInv_SetProperty("Doctor Bag Charges", 150)
AdInv_SetProperty("Doctor Bag Potency", 1.0)
VM_SetVar("Root/Variables/System/Special/iDoctorBagChargesMax", "N", 150)
VM_SetVar("Root/Variables/System/Special/iDoctorBagCharges", "N", 150)
VM_SetVar("Root/Variables/System/Special/fDoctorBagPotency", "N", 1.0)
