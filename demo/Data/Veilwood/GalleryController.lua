-- Fills the title's gallery: every picture of the story, unlocked or not; a locked
-- one names no image and shows an empty cell. A picture is unlocked by a variable
-- under "Root/Variables/Gallery/All/", which the gallery file keeps across games.
-- Only pictures the story shows are listed: the harbour, where every game begins, and
-- the lighthouse, where the walk there ends; the school of the title screen is no
-- scene of the story and has no cell.
local zaPictures = {
    {"Harbour", "Root/Images/Backgrounds/All/Harbour"},
    {"Lighthouse", "Root/Images/Backgrounds/All/Lighthouse"},
}
VeilwoodMenu_SetProperty("Gallery Images Total", #zaPictures)
for i = 1, #zaPictures, 1 do
    if (VM_Exists("Root/Variables/Gallery/All/" .. zaPictures[i][1])) then
        VeilwoodMenu_SetProperty("Gallery Image", i - 1, zaPictures[i][2])
    end
end
