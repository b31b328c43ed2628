-- One room of the sample graph, configured while it is the active object from the
-- entry Build.lua left in gzRoom.
MR_SetInternalName(gzRoom[1])
MR_SetPosition(gzRoom[2], gzRoom[3], gzRoom[4])
for sDirection, sTarget in pairs(gzRoom[5]) do
    MR_AddConnection(sDirection, sTarget)
end
