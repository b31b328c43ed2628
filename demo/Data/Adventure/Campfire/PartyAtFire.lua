-- Who sits at the fire: the members of the active party, in the order of their slots
-- (as the skillbook screen lists them). The chat and the forms lists run this first and
-- read the names from gsaCampfireParty: a save with Zev alone lists only Zev.
gsaCampfireParty = {}
for _, sName in ipairs({ "Zev", "Radavidovi" }) do
    if (AC_GetProperty("Is Character In Party", sName)) then table.insert(gsaCampfireParty, sName) end
end
table.sort(gsaCampfireParty, function(sA, sB)
    return AC_GetProperty("Character Party Slot", sA) < AC_GetProperty("Character Party Slot", sB)
end)
