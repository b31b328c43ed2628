-- The story's cast, made once a run, before any scene or a load puts them on stage:
-- Mei and Rook of the talk on the harbour, and Hale, the keeper on the pier. All
-- stand on the cast's skeleton (a coat reaching down behind the text box and a
-- head, about 470 pixels above the box's top), each in a portrait page of their
-- own; its two animations are mapped to the emotions the texts use.
if (gbVeilwoodCastMade) then return end
gbVeilwoodCastMade = true
local zaCast = {{"Mei", false}, {"Rook", true}, {"Hale", true}}
BLF_Open("Data/Portraits.blf")
DL_AddPath("Root/Images/Portraits/Cast/")
for i = 1, #zaCast, 1 do
    DL_ExtractBitmap(zaCast[i][1] .. "Portrait", "Root/Images/Portraits/Cast/" .. zaCast[i][1])
end
BLF_Close()
for i = 1, #zaCast, 1 do
    local sName = zaCast[i][1]
    Dia_CreateCharacter(sName)
        DiaChar_SetProperty("Add Expression", "Cast", "Data/Veilwood/Portraits/Cast", "Root/Images/Portraits/Cast/" .. sName, "Idle", "Talk")
        DiaChar_SetProperty("Remap Emotion", "Neutral", "Cast", "Idle")
        DiaChar_SetProperty("Remap Emotion", "Happy", "Cast", "Talk")
        DiaChar_SetProperty("Render HFlip", zaCast[i][2])
    DL_PopActiveObject()
end
