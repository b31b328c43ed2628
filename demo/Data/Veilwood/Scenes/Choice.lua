-- The answer to Mei's question: the branch the decision button names, told to its
-- end with its speakers on stage, then the credits, and a click returns to the title.
-- The walk to the lighthouse leaves Rook with the boats and ends at the lighthouse,
-- whose picture fades in over the harbour's; the boats are the harbour's own.
local sChoice = LM_GetScriptArgument(0)
local zaBranches = {
    Lighthouse = {
        "Mei: [FOCUS|Mei]The lighthouse, then. Stay close.",
        "Rook: I'll see to the boats. Mind the rocks on the causeway.",
        "Thought: [HIDECHAR|Rook][BG|Root/Images/Backgrounds/All/Lighthouse]The beam sweeps the black water. Whatever went on at the pier can wait for morning.",
    },
    Boats = {
        "Mei: The boats it is. [E|Happy]I'll fetch a lantern.",
        "Rook: [E|Neutral]Hale's lantern, mind. He'll want it back.",
        "Thought: We wait under a tarpaulin by the boats, counting the thunder as the storm rolls in.",
    },
}
local zaLines = zaBranches[sChoice] or zaBranches.Boats
for i = 1, #zaLines, 1 do
    -- The lighthouse's picture joins the gallery as it comes into view. No checkpoint
    -- follows to save the gallery, so its file is written here.
    if (zaLines == zaBranches.Lighthouse and i == #zaLines) then
        Cutscene_CreateEvent("Lighthouse seen")
            REvent_SetProperty("InstructionExec", "VM_SetVar('Root/Variables/Gallery/All/Lighthouse', 'N', 1)\n" ..
                "Save_WriteVeilwoodGalleryData(VM_GetVar('Root/Paths/System/Startup/sVeilwoodPath', 'S') .. '/../../Saves/GalleryData.blf')")
        DL_PopActiveObject()
    end
    LM_ExecuteScript("Data/Veilwood/Say.lua", zaLines[i])
end
LM_ExecuteScript("Data/Veilwood/Say.lua", "Credits: [HIDEALL]Veilwood, a short sample story. Thank you for playing.[BR][TOMAINMENU]")
