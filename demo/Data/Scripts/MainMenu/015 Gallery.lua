-- Main menu "Gallery": fills the gallery overlay and shows it; its last entry closes it.
GM_Clear()
GM_AddEntry("Dawn", "A morning over the meadow, drawn for the sample data. The picture is small, so it is shown as it is.", "Root/Images/Gallery/Pictures/Dawn")
GM_AddEntry("Dusk", "The same meadow at dusk, with the sun going down behind the hills.", "Root/Images/Gallery/Pictures/Dusk")
GM_AddEntry("Back", "", "Root/Images/Gallery/Pictures/Dawn")
GM_Show()
