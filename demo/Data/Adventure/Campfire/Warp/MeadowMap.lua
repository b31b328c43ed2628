-- The meadow region's map, built when its region is chosen on the warp screen: the
-- meadow's layout with its pond shimmering in turn, as the map screen shows it.
AM_SetProperty("Advanced Map", "Root/Images/AdventureUI/MapLayers/Meadow/Base")
AM_SetProperty("Advanced Map", "Root/Images/AdventureUI/MapLayers/Meadow/ShimmerA", 0, 499)
AM_SetProperty("Advanced Map", "Root/Images/AdventureUI/MapLayers/Meadow/ShimmerB", 500, 999)
