-- The item-list script: run with an item's name, it makes that item in the party
-- inventory (the inventory's last registered item). A name given as "<material> x<n>"
-- adds n pieces of adamantite instead. A name the list does not know makes nothing and
-- is reported on standard error.
local sName = LM_GetScriptArgument(0)
if (sName == nil) then return end

-- AdInv_CreateItem saves the active object twice; both are put back.
local function fnEnd()
    DL_PopActiveObject()
    DL_PopActiveObject()
end

local saGrades = { "Adamantite Powder", "Adamantite Flakes", "Adamantite Shard",
                   "Adamantite Piece", "Adamantite Chunk", "Adamantite Ore" }
for i = 1, #saGrades do
    local sCount = string.match(sName, "^" .. saGrades[i] .. " x(%d+)$")
    if (sCount ~= nil) then
        AdInv_SetProperty("Add Crafting Material", i - 1, tonumber(sCount))
        return
    end
end

local bKnown = true
if (sName == "Iron Sword") then
    AdInv_CreateItem("Iron Sword")
        AdItem_SetProperty("Description", "A plain, honest blade with two settings for gems.")
        AdItem_SetProperty("Value", 120)
        AdItem_SetProperty("Is Equipment", true)
        AdItem_SetProperty("Add Equippable Character", "Zev")
        AdItem_SetProperty("Equip Slot", 1)
        AdItem_SetProperty("Damage Boost", 4)
        AdItem_SetProperty("Accuracy Boost", 2)
        AdItem_SetProperty("Gem Slots", 2)
    fnEnd()
elseif (sName == "Quilted Vest") then
    AdInv_CreateItem("Quilted Vest")
        AdItem_SetProperty("Description", "Layers of padded cloth. One gem setting.")
        AdItem_SetProperty("Value", 80)
        AdItem_SetProperty("Is Equipment", true)
        AdItem_SetProperty("Add Equippable Character", "Zev")
        AdItem_SetProperty("Add Equippable Character", "Radavidovi")
        AdItem_SetProperty("Equip Slot", 2)
        AdItem_SetProperty("Health Boost", 5)
        AdItem_SetProperty("Protection Boost", 2)
        AdItem_SetProperty("Gem Slots", 1)
    fnEnd()
elseif (sName == "Healing Tonic") then
    AdInv_CreateItem("Healing Tonic")
        AdItem_SetProperty("Description", "Restores a little health in combat. Worn in an item slot, one dose a battle.")
        AdItem_SetProperty("Value", 15)
        AdItem_SetProperty("Is Consumable", true)
        AdItem_SetProperty("Is Stackable")
        -- Worn in an item slot it sits in the combat's command grid: one dose a battle,
        -- poured again when the battle ends.
        AdItem_SetProperty("Is Equipment", true)
        AdItem_SetProperty("Add Equippable Character", "Zev")
        AdItem_SetProperty("Add Equippable Character", "Radavidovi")
        AdItem_SetProperty("Equip Slot", 4)
        AdItem_SetProperty("Charges Max", 1)
        AdItem_SetProperty("Recharges Every Battle", true)
        -- Its combat ability heals one ally; the frames come from
        -- Scripts/Combat/Animations/LoadAnimations.lua.
        AdItem_SetProperty("Create Action")
            ACAC_SetProperty("Display Image", "Root/Images/AdventureUI/Abilities/Tonic")
            ACAC_SetProperty("Description", "Heal one ally.")
            ACA_SetProperty("Targetting", 3)
            ACA_SetProperty("Target Healing", 30)
            ACA_SetProperty("Attach Animation", 3, 4)
            for i = 0, 2 do
                ACA_SetProperty("Set Animation Frame", i, "Root/Images/AdventureUI/Animations/Heal" .. i)
            end
            ACA_SetProperty("SelfHeal SFX", "Combat|Heal")
        DL_PopActiveObject()
    fnEnd()
elseif (sName == "Smoke Bomb") then
    AdInv_CreateItem("Smoke Bomb")
        AdItem_SetProperty("Description", "Blinds the enemies for a turn. Three uses per battle.")
        AdItem_SetProperty("Value", 40)
        AdItem_SetProperty("Is Equipment", true)
        AdItem_SetProperty("Add Equippable Character", "Zev")
        AdItem_SetProperty("Add Equippable Character", "Radavidovi")
        AdItem_SetProperty("Equip Slot", 4)
        AdItem_SetProperty("Charges Max", 3)
        AdItem_SetProperty("Recharges Every Battle", true)
        -- Thrown from the command grid, it clouds every enemy's aim for a turn. A turn's
        -- start wears one off before the turn is played, so two reach the enemies' next.
        AdItem_SetProperty("Create Action")
            ACAC_SetProperty("Display Image", "Root/Images/AdventureUI/Abilities/Smoke")
            ACAC_SetProperty("Description", "Blind every enemy for a turn.")
            ACA_SetProperty("Targetting", 8)
            ACA_SetProperty("Action Never Misses", true)
            ACA_SetProperty("New Effect", 5, 0, 30, 2)
        DL_PopActiveObject()
    fnEnd()
elseif (sName == "Adamantite Powder") then
    -- Crafting material as a shop sells it: buying it adds to the powder count.
    AdInv_CreateItem("Adamantite Powder")
        AdItem_SetProperty("Description", "Fine adamantite dust, the first grade of gem-cutting material.")
        AdItem_SetProperty("Value", 20)
        AdItem_SetProperty("Is Adamantite")
    fnEnd()
elseif (sName == "Ruby") then
    AdInv_CreateItem("Ruby")
        AdItem_SetProperty("Rendering Image", "Root/Images/AdventureUI/Gems/Ruby")
        AdItem_SetProperty("Description", "A red gem. Set in any piece of gear, it sharpens its wearer's blows: more attack, and wounds that bleed.")
        AdItem_SetProperty("Value", 60)
        AdItem_SetProperty("Is Upgradeable", true)
        AdItem_SetProperty("Damage Boost", 2)
        AdItem_SetProperty("Equip Bonus", 4, 1)
    fnEnd()
elseif (sName == "Sapphire") then
    AdInv_CreateItem("Sapphire")
        AdItem_SetProperty("Rendering Image", "Root/Images/AdventureUI/Gems/Sapphire")
        AdItem_SetProperty("Description", "A blue gem. Steadies whoever carries it.")
        AdItem_SetProperty("Value", 60)
        AdItem_SetProperty("Is Upgradeable", true)
        AdItem_SetProperty("Health Boost", 3)
        AdItem_SetProperty("Protection Boost", 1)
    fnEnd()
-- --- Chest finds: what the meadow's, the cave's and the generated floors' chests hold.
elseif (sName == "Potion") then
    AdInv_CreateItem("Potion")
        AdItem_SetProperty("Description", "A stoppered flask of green draught. Restores some health in combat.")
        AdItem_SetProperty("Value", 25)
        AdItem_SetProperty("Is Consumable", true)
        AdItem_SetProperty("Is Stackable")
        AdItem_SetProperty("Create Action")
            ACA_SetProperty("Targetting", 3)
            ACA_SetProperty("Target Healing", 40)
            ACA_SetProperty("Attach Animation", 3, 4)
            for i = 0, 2 do
                ACA_SetProperty("Set Animation Frame", i, "Root/Images/AdventureUI/Animations/Heal" .. i)
            end
            ACA_SetProperty("SelfHeal SFX", "Combat|Heal")
        DL_PopActiveObject()
    fnEnd()
elseif (sName == "Lantern") then
    AdInv_CreateItem("Lantern")
        AdItem_SetProperty("Description", "An old brass lantern, its glass sooted. Traders pay a little for it.")
        AdItem_SetProperty("Value", 30)
    fnEnd()
-- --- End of chest finds.
else
    bKnown = false
end

-- --- Combat drops: what the sample enemies leave behind (Scripts/Combat/Enemies/).
if (sName == "Adamantite Flakes") then
    AdInv_SetProperty("Add Crafting Material", 1, 1)
elseif (sName == "Mossy Charm") then
    AdInv_CreateItem("Mossy Charm")
        AdItem_SetProperty("Description", "A knot of golem moss, warm to the touch. Traders pay well for it.")
        AdItem_SetProperty("Value", 60)
    fnEnd()
elseif (sName == "Wasp Stinger") then
    AdInv_CreateItem("Wasp Stinger")
        AdItem_SetProperty("Description", "Still sharp. Traders pay a little for it.")
        AdItem_SetProperty("Value", 8)
        AdItem_SetProperty("Is Stackable")
    fnEnd()
elseif (sName == "Healing Tincture") then
    AdInv_CreateItem("Healing Tincture")
        AdItem_SetProperty("Description", "A weaker tonic: restores a little health in combat.")
        AdItem_SetProperty("Value", 10)
        AdItem_SetProperty("Is Consumable", true)
        AdItem_SetProperty("Is Stackable")
        AdItem_SetProperty("Create Action")
            ACA_SetProperty("Targetting", 3)
            ACA_SetProperty("Target Healing", 20)
            ACA_SetProperty("SelfHeal SFX", "Combat|Heal")
        DL_PopActiveObject()
    fnEnd()
elseif (not bKnown) then
    io.stderr:write("ItemList.lua: \"" .. sName .. "\" is missing from the item list; nothing was made.\n")
end
-- --- End of combat drops.
