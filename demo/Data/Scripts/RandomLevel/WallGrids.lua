-- The wall table of generated floors: for every pattern of walls around a wall tile,
-- its base, overlay and blackout pieces. Run by the generator script and again by
-- the viewer's key 8. Neighbours are given row by row from the top; 1 is a wall.
-- Every wall that touches open ground, even only at a corner, gets the base piece, so
-- the floor is bounded by bricks on every side, its south edge as well. A wall with
-- open floor below it shows its face (overlay 0), one with floor only at its sides a
-- thin edge (overlay 1). The overlay is the cap drawn one tile up, over the wall above:
-- a wall with open floor above it takes none, since its cap would lie on floor the
-- party walks on and stand across anyone there. Any other wall with a wall above it
-- stands inside the rock: it lays plain rock over that wall (overlay 12, a piece with
-- no lip or edge), so thick rock reads as one solid mass behind the caps along its
-- front instead of rows of caps or black holes among the bricks.
-- A wall buried in walls on every side takes no base piece, since the rock laid by the
-- wall below covers it, and no blackout: a blackout is drawn one tile up, and over the
-- wall that bounds a floor's south edge it would hide that wall.
for iBits = 0, 255 do
    local ia = {}
    for k = 0, 7 do
        ia[k + 1] = math.floor(iBits / (2 ^ k)) % 2
    end
    -- North-west, north, north-east, west, (centre), east, south-west, south, south-east.
    local iNW, iN, iNE, iW, iE, iSW, iS, iSE = ia[1], ia[2], ia[3], ia[4], ia[5], ia[6], ia[7], ia[8]
    local iBase = 1
    if (iBits == 255) then iBase = 0 end
    local iOverlay = -1
    if (iN == 1 and iS == 0) then
        iOverlay = 0
    elseif (iN == 1 and (iW == 0 or iE == 0)) then
        iOverlay = 1
    elseif (iN == 1) then
        iOverlay = 12
    end
    AdlevGenerator_SetProperty("Wall Grid", iNW, iN, iNE, iW, 1, iE, iSW, iS, iSE, iBase, iOverlay, -1)
end
