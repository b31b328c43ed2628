-- The wall table of generated floors: for every pattern of walls around a wall tile,
-- its base, overlay and blackout pieces. Run by the generator script and again by
-- the viewer's key 8. Neighbours are given row by row from the top; 1 is a wall.
-- Every wall gets the base piece. A wall with open floor below it shows its face
-- (overlay 0), one with floor only at its sides a thin edge (overlay 1), and a wall
-- buried in walls on every side is blacked out. The overlay is the cap drawn one tile
-- up, over the wall above: a wall with open floor above it takes none, since its cap
-- would lie on floor the party walks on and stand across anyone there.
for iBits = 0, 255 do
    local ia = {}
    for k = 0, 7 do
        ia[k + 1] = math.floor(iBits / (2 ^ k)) % 2
    end
    -- North-west, north, north-east, west, (centre), east, south-west, south, south-east.
    local iNW, iN, iNE, iW, iE, iSW, iS, iSE = ia[1], ia[2], ia[3], ia[4], ia[5], ia[6], ia[7], ia[8]
    local iOverlay = -1
    if (iN == 1 and iS == 0) then
        iOverlay = 0
    elseif (iN == 1 and (iW == 0 or iE == 0)) then
        iOverlay = 1
    end
    local iBlackout = -1
    if (iBits == 255) then iBlackout = 0 end
    AdlevGenerator_SetProperty("Wall Grid", iNW, iN, iNE, iW, 1, iE, iSW, iS, iSE, 1, iOverlay, iBlackout)
end
