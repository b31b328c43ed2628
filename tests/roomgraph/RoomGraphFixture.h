// A room-graph test bed: the world fixture with the room-graph script families
// registered, the level's interface assets in the data library (fonts whose glyph
// widths the test knows), a prototype registry of the test's own, and the mode's
// statics put back afterwards.
#pragma once
#include "core/base/BirchLinkedList.h"
#include "present/fonts/BirchFont.h"
#include "present/images/BirchBitmap.h"
#include "roomgraph/actors/Actor.h"
#include "roomgraph/effects/RootEffect.h"
#include "roomgraph/items/InventoryItem.h"
#include "roomgraph/items/InventoryPrototypes.h"
#include "roomgraph/level/MirefellLevel.h"
#include "roomgraph/rooms/MirefellRoom.h"
#include "support/RoomGraphAssets.h"
#include "support/StderrCapture.h"
#include "support/WorldFixture.h"

#include <string>

namespace ktest {

// Every printable character is 10 pixels wide and 16 high, except '|' at 11, '#'
// at 30 and '.' at 1, so a test can build texts of any width.
class RoomGraphTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        LuaManager::HookToLuaState(L());
        MirefellLevel::HookToLuaState(L());
        MirefellRoom::HookToLuaState(L());
        InventoryItem::HookToLuaState(L());
        RootEffect::HookToLuaState(L());
        BirchFont::HookToLuaState(L());
        AddRoomGraphImages(mLibrary);
        mSheet.SetSizes(256, 64);
        const std::string tWidths = mDir.Write("Widths.lua", "for c = 32, 126 do BirchFont_SetBitmapCharacter(c, 0, 0, 8, 16, 10) end\n"
                                                             "BirchFont_SetBitmapCharacter(124, 0, 0, 8, 16, 11)\n"
                                                             "BirchFont_SetBitmapCharacter(35, 0, 0, 8, 16, 30)\n"
                                                             "BirchFont_SetBitmapCharacter(46, 0, 0, 8, 16, 1)\n");
        for (const char* rName : { "Classic Level Main", "Classic Level Small" }) {
            BirchFont* tFont = new BirchFont();
            tFont->SetInternalBitmap(&mSheet);
            tFont->RunVariableWidthScript(tWidths.c_str());
            mLibrary->RegisterFont(rName, tFont, "None");
            mLibrary->RegisterFontAlias(rName, rName);
        }
    }
    void TearDown() override
    {
        WorldTest::TearDown();
        delete InventoryPrototypes::xStorageList;
        InventoryPrototypes::xStorageList = nullptr;
    }

    // A level built and handed to the map manager, as a script would.
    MirefellLevel* ActiveLevel()
    {
        MirefellLevel* tLevel = new MirefellLevel();
        mMaps->ReceiveLevel(tLevel);
        return tLevel;
    }
    std::string Script(const std::string& pName, const std::string& pBody) { return mDir.Write(pName, pBody); }
    // A room script that names the room and sets its connections ("N=B E=C ...").
    std::string RoomScript(const std::string& pName, const std::string& pLinks = "", int pX = 0, int pY = 0, int pZ = 0)
    {
        std::string tBody = "MR_SetInternalName(\"" + pName + "\")\nMR_SetPosition(" + std::to_string(pX) + ", " +
                            std::to_string(pY) + ", " + std::to_string(pZ) + ")\n";
        size_t tStart = 0;
        while (tStart < pLinks.size()) {
            size_t tEnd = pLinks.find(' ', tStart);
            if (tEnd == std::string::npos) tEnd = pLinks.size();
            const std::string tLink = pLinks.substr(tStart, tEnd - tStart);
            const size_t tEquals = tLink.find('=');
            if (tEquals != std::string::npos)
                tBody += "MR_AddConnection(\"" + tLink.substr(0, tEquals) + "\", \"" + tLink.substr(tEquals + 1) + "\")\n";
            tStart = tEnd + 1;
        }
        return Script("Room_" + pName + ".lua", tBody);
    }
    // Lines of the active level's console in the order they were written.
    std::vector<std::string> Console() const
    {
        std::vector<std::string> tLines;
        MirefellLevel* rLevel = MirefellLevel::Fetch();
        for (int i = 0; rLevel && i < rLevel->GetConsoleLineCount(); i++) tLines.push_back(rLevel->GetConsoleLine(i));
        return tLines;
    }

    TempDir mDir;
    BirchBitmap mSheet;
    ValueGuard<BirchLinkedList*> mPrototypes{InventoryPrototypes::xStorageList, nullptr};
    ValueGuard<bool> mFirstPath{MirefellRoom::xFirstPath, true};
    ValueGuard<float> mZoom{MirefellLevel::xMapZoom};
    ValueGuard<bool> mSmallFont{MirefellLevel::xUseSmallConsoleFont, true};
    ValueGuard<bool> mPadding{Actor::xPrintPaddingLines, false};
    ValueGuard<bool> mControls{Actor::xAreControlsEnabled};
    ValueGuard<int> mPickupTimer{InventoryItem::xSoundTimer, -1};
};

} // namespace ktest
