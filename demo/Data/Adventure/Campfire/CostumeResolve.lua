-- The campfire's costumes. Without arguments it lists the looks on offer; with one
-- argument it is asked about a code typed in the password box, and claims the codes
-- it knows. Entry scripts are relative to the adventure data folder.
local sUnlocked = "Root/Variables/Costumes/Zev/iFestivalSash"
if (LM_GetNumOfArgs() > 0) then
    if (string.lower(LM_GetScriptArgument(0)) == "lanterns") then
        VM_SetVar(sUnlocked, "N", 1)
        AM_SetProperty("Flag Handled Password")
    end
    return
end

-- Zev's card names his calling, whatever he wears; the menu names the look he
-- wears under the card. Each card shows Zev's face high in its ring, which leaves the
-- card's lower half to its words at a size that reads.
-- The face is the form's he wears: a Golem's face while he stands in the Golem's shape.
-- The Golem's moss and stone hide his clothes, so a look chosen then shows once he takes
-- his own shape back: its card says so under the look's name.
local sForm = "Root/Variables/Forms/Zev/sForm"
local sZev = "Root/Images/GUI/CardFaces/Zev_Human"
local sLater = ""
if (VM_Exists(sForm) and VM_GetVar(sForm, "S") == "Golem") then
    sZev = "Root/Images/GUI/CardFaces/Zev_Golem"
    sLater = " (own shape)"
end
AM_SetProperty("Register Costume Heading", "Zev", "Zev", "Fencer", sZev)
-- Each look shows Zev on its card, so that no card is empty.
AM_SetProperty("Register Costume Entry", "Zev", "Travelling Coat" .. sLater, sZev, "Campfire/Costumes/ZevCoat.lua")
-- His own clothes, to go back to after trying a look on.
AM_SetProperty("Register Costume Entry", "Zev", "Own Clothes" .. sLater, sZev, "Campfire/Costumes/ZevOwn.lua")
if (VM_Exists(sUnlocked) and VM_GetVar(sUnlocked, "N") == 1) then
    AM_SetProperty("Register Costume Entry", "Zev", "Festival Sash" .. sLater, sZev, "Campfire/Costumes/ZevSash.lua")
end
-- The look he wears, kept with the save, is marked as worn on its card; until a look is
-- chosen he wears his own clothes, as a new game starts him.
local sWorn = "Root/Variables/Costumes/Zev/sCostume"
local sWearing = "Own Clothes"
if (VM_Exists(sWorn)) then sWearing = VM_GetVar(sWorn, "S") end
AM_SetProperty("Worn Costume Entry", "Zev", sWearing .. sLater)
