-- The cave region's map, built when its region is chosen on the warp screen: the
-- cave's own layout, as the map screen shows it inside the cave.
AM_SetProperty("Advanced Map", "Root/Images/AdventureUI/MapLayers/Cave/Base")
