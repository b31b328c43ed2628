-- Healing Tincture, a combat item: its ability heals one ally. Runs with the new
-- item active; the heal's frames come from Combat/Animations/LoadAnimations.lua.
AdItem_SetProperty("Description", "Heals one ally for 30.")
AdItem_SetProperty("Is Consumable", true)
AdItem_SetProperty("Is Stackable")
AdItem_SetProperty("Value", 15)
AdItem_SetProperty("Create Action")
    ACA_SetProperty("Targetting", 3)
    ACA_SetProperty("Target Healing", 30)
    ACA_SetProperty("Attach Animation", 3, 4)
    for i = 0, 2 do
        ACA_SetProperty("Set Animation Frame", i, "Root/Images/AdventureUI/Animations/Heal" .. i)
    end
    ACA_SetProperty("SelfHeal SFX", "Combat|Heal")
DL_PopActiveObject()
