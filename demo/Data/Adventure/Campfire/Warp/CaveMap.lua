-- The cave region's map, built when its region is chosen on the warp screen: a base
-- layer always shown, and a glow that shows about half the time as the map flickers.
AM_SetProperty("Advanced Map", "Root/Images/AdventureUI/MapLayers/Meadow/Base")
AM_SetProperty("Advanced Map", "Root/Images/AdventureUI/MapLayers/Meadow/ShimmerA", 0, 499)
