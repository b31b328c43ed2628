// The adventure debug menu: its static lists, visibility, page entries and the
// listings each page rebuilds when it opens.
#include "adventure/debug/AdventureDebug.h"

#include "adventure/field/AdventureLevel.h"
#include "adventure/debug/BuildPackage.h"
#include "core/base/BirchLinkedList.h"
#include "core/base/Common.h"
#include "core/base/SysVar.h"
#include "core/data/DataLibrary.h"
#include "menus/dialogue/DialogueTopic.h"
#include "menus/dialogue/WorldDialogue.h"
#include "present/audio/AudioManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

// Keeps the data behind the debug menu: static text lists shared by every menu object, and
// per-object listings of warps, script variables and topics. The SetTo methods switch the page,
// put the cursor at the top and set the entry count, rebuilding the page's own listing where it
// has one. A static list must be sized by its Allocate method before its Set method can store
// anything, and it stays until it is resized or ClearStaticLists runs. The warp tree is derived
// from the flat destination list each time the warp page opens.
int AdventureDebug::xWarpDestinationsTotal = 0;
char** AdventureDebug::xWarpDestinations = nullptr;
int AdventureDebug::xScenesTotal = 0;
char** AdventureDebug::xSceneListing = nullptr;
int AdventureDebug::xFormsTotal = 0;
char** AdventureDebug::xFormListing = nullptr;
BirchLinkedList* AdventureDebug::xmScriptHunterPathsList = nullptr;
bool AdventureDebug::xCamouflageMode = false;

namespace {

// The longest warp path component and the longest variable path kept.
constexpr int cxWarpComponentLen = 127;
constexpr int cxVariablePathLen = 255;

void PlaySound(const char* pName)
{
    if (AudioManager* rAudio = AudioManager::Fetch()) rAudio->PlaySound(pName);
}

// Accepts a null array, and null slots since free ignores them. The caller resets its own count,
// because the total comes in by value.
void FreeTextArray(int pTotal, char**& rArray)
{
    for (int i = 0; rArray && i < pTotal; i++) free(rArray[i]);
    free(rArray);
    rArray = nullptr;
}

// A null text or an index outside the list is ignored, so nothing is stored until the array has
// been sized.
void SetTextIn(int pIndex, const char* pText, int pTotal, char** pArray)
{
    if (!pArray || !pText || pIndex < 0 || pIndex >= pTotal) return;
    ResetString(pArray[pIndex], pText);
}

} // namespace

void WarpListing::Initialize()
{
    mName = nullptr;
    mChildren = nullptr;
}

// The child list's entries carry this same function, so deleting one folder takes down its whole
// subtree. Nodes come from malloc, hence free and not delete.
void WarpListing::DeleteThis(void* pListing)
{
    WarpListing* rListing = static_cast<WarpListing*>(pListing);
    if (!rListing) return;
    free(rListing->mName);
    delete rListing->mChildren;
    free(rListing);
}

void AllocateSpaceIn(int pCount, int& rTotal, char**& rArray)
{
    FreeTextArray(rTotal, rArray);
    // Cleared before the new allocation, so each early return below leaves an empty list and not a
    // count without an array.
    rTotal = 0;
    if (pCount <= 0) return;

    KEST_MEMORY_HERE();
    char** tArray = static_cast<char**>(kestmemoryalloc(sizeof(char*) * static_cast<size_t>(pCount)));
    if (!tArray) return;
    for (int i = 0; i < pCount; i++) {
        // Every slot gets a real empty string, so readers find text even for an index no script
        // has set.
        tArray[i] = static_cast<char*>(malloc(1));
        if (!tArray[i]) {
            // Only the first i slots have been written, so only those may be freed.
            FreeTextArray(i, tArray);
            return;
        }
        tArray[i][0] = '\0';
    }
    rArray = tArray;
    rTotal = pCount;
}

// --- Static lists ------------------------------------------------------------

void AdventureDebug::AllocateWarpDestinations(int pCount)
{
    AllocateSpaceIn(pCount, xWarpDestinationsTotal, xWarpDestinations);
}

void AdventureDebug::AllocateSceneListings(int pCount)
{
    AllocateSpaceIn(pCount, xScenesTotal, xSceneListing);
}

void AdventureDebug::AllocateFormHandlers(int pCount)
{
    AllocateSpaceIn(pCount, xFormsTotal, xFormListing);
}

void AdventureDebug::SetWarpDestination(int pIndex, const char* pText)
{
    SetTextIn(pIndex, pText, xWarpDestinationsTotal, xWarpDestinations);
}

void AdventureDebug::SetSceneListing(int pIndex, const char* pText)
{
    SetTextIn(pIndex, pText, xScenesTotal, xSceneListing);
}

void AdventureDebug::SetFormHandler(int pIndex, const char* pText)
{
    SetTextIn(pIndex, pText, xFormsTotal, xFormListing);
}

// The pointer is good only until ClearStaticLists deletes the list; the next call then makes a new
// one, so fetch it afresh instead of keeping it.
BirchLinkedList* AdventureDebug::FetchScriptHunterPaths()
{
    if (!xmScriptHunterPathsList) xmScriptHunterPathsList = new BirchLinkedList(true);
    return xmScriptHunterPathsList;
}

// A count of zero frees the texts and leaves the array null, so the lists can be sized and filled
// again afterwards.
void AdventureDebug::ClearStaticLists()
{
    AllocateWarpDestinations(0);
    AllocateSceneListings(0);
    AllocateFormHandlers(0);
    delete xmScriptHunterPathsList;
    xmScriptHunterPathsList = nullptr;
}

// --- Lifetime and visibility ---------------------------------------------------

AdventureDebug::AdventureDebug()
{
    mWarpTree = new BirchLinkedList(true);
    rCurrentWarpList = mWarpTree;
    mWarpBackStack = new BirchLinkedList(true);
}

// rCurrentWarpList is not deleted, since it only points to the tree or to a list inside it.
AdventureDebug::~AdventureDebug()
{
    AllocateScriptVariables(0);
    ClearTopicListing();
    delete mWarpTree;
    delete mWarpBackStack;
}

void AdventureDebug::SetVisibility(bool pFlag)
{
    if (pFlag) Show();
    else Hide();
}

// Does nothing in a level named "Nowhere", in any letter case, but does open when there is no
// level at all. The font is looked up on each call until it is found, then kept. Until then the
// menu counts as visible while Render draws nothing.
void AdventureDebug::Show()
{
    AdventureLevel* rLevel = AdventureLevel::Fetch();
    if (rLevel && rLevel->GetName() && !strcasecmp(rLevel->GetName(), "Nowhere")) return;

    mIsVisible = true;
    SetToMain();
    PlaySound("Menu|ChangeHighlight");
    if (mIsFontReady) return;
    DataLibrary* rLibrary = DataLibrary::Fetch();
    rFont = rLibrary ? rLibrary->GetFont("Adventure Debug Font") : nullptr;
    mIsFontReady = rFont != nullptr;
}

// --- Pages -------------------------------------------------------------------

void AdventureDebug::SetToMain()
{
    mPage = cxPageMain;
    mCursor = 0;
    mEntryCount = cxMainEntries;
}

void AdventureDebug::SetToWarp()
{
    mPage = cxPageWarp;
    mCursor = 0;
    // Comes before the two lines below, because it deletes the old tree and they must read the new
    // one.
    BuildWarpListing();
    rCurrentWarpList = mWarpTree;
    mEntryCount = mWarpTree->GetListSize();
    ClearWarpBackStack();
}

void AdventureDebug::SetToScenes()
{
    mPage = cxPageScenes;
    mCursor = 0;
    mEntryCount = xScenesTotal;
}

void AdventureDebug::SetToScriptVars()
{
    mPage = cxPageScriptVars;
    mCursor = 0;
    RebuildVariableListing();
    mVariableOffset = 0;
    mEntryCount = mVariableCount;
}

void AdventureDebug::SetToEnemies()
{
    mPage = cxPageEnemies;
    mCursor = 0;
    // Matches the four rows Render draws for this page.
    mEntryCount = 4;
}

void AdventureDebug::SetToParty()
{
    mPage = cxPageParty;
    mCursor = 0;
    // Matches the seven names in cxPartyEntryNames and the loop in Render; all three must change
    // together.
    mEntryCount = 7;
}

void AdventureDebug::SetToForms()
{
    mPage = cxPageForms;
    mCursor = 0;
    mEntryCount = xFormsTotal;
}

void AdventureDebug::SetToTopics()
{
    BuildTopicListing();
    // Without topics the page, cursor and entry count stay as they were, so the menu remains on
    // the page it was showing.
    if (mTopicCount < 1) return;
    mPage = cxPageTopics;
    mCursor = 0;
    mTopicOffset = 0;
    mEntryCount = mTopicCount;
}

void AdventureDebug::SetToScriptHunter()
{
    mPage = cxPageScriptHunter;
    mCursor = 0;
    mEntryCount = FetchScriptHunterPaths()->GetListSize();
}

void AdventureDebug::SetToBuilds()
{
    mPage = cxPageBuilds;
    mCursor = 0;
    BuildPackage::Scan();
    // The two extra entries are the emulation and output settings drawn above the builds: three
    // builds give a count of 5.
    mEntryCount = BuildPackage::FetchBuildList()->GetListSize() + 2;
}

// --- Warp tree -------------------------------------------------------------------

void AdventureDebug::ClearWarpBackStack()
{
    mWarpBackStack->ClearList();
}

int AdventureDebug::GetWarpBackDepth() const
{
    return mWarpBackStack->GetListSize();
}

// Splits each destination at its slashes into nested folders, with the last component as a leaf.
// "Forest/Cave/Entry" and "Forest/Camp" share one Forest folder, which holds a Cave folder and a
// Camp leaf. Empty components from leading or doubled slashes are skipped, and a path ending in a
// slash makes its folders but no leaf.
void AdventureDebug::BuildWarpListing()
{
    // The records on the back stack refer to lists of the old tree, so they go before that tree is
    // deleted.
    ClearWarpBackStack();
    delete mWarpTree;
    mWarpTree = new BirchLinkedList(true);
    rCurrentWarpList = mWarpTree;

    for (int i = 0; i < xWarpDestinationsTotal; i++) {
        const char* rPath = xWarpDestinations ? xWarpDestinations[i] : nullptr;
        if (!rPath) continue;
        BirchLinkedList* rWalk = mWarpTree;
        char tComponent[cxWarpComponentLen + 1] = {};
        int tLen = 0;
        for (const char* c = rPath; *c; c++) {
            if (*c != '/') {
                // A component past its limit is cut; the rest of it is dropped.
                if (tLen < cxWarpComponentLen) tComponent[tLen++] = *c;
                continue;
            }
            if (tLen == 0) continue;
            tComponent[tLen] = '\0';
            tLen = 0;
            // The first entry of the name that is a folder; a leaf of the same name
            // keeps its place and a folder is made beside it.
            WarpListing* rFolder = nullptr;
            for (BirchLinkedListEntry* rEntry = rWalk->GetHeadEntry(); rEntry; rEntry = rEntry->rNext) {
                WarpListing* rNode = static_cast<WarpListing*>(rEntry->rData);
                if (rNode->mChildren && !strcmp(rEntry->rName, tComponent)) {
                    rFolder = rNode;
                    break;
                }
            }
            if (!rFolder) {
                rFolder = static_cast<WarpListing*>(malloc(sizeof(WarpListing)));
                // tLen is already 0 here, so after the break the length check below skips the leaf
                // too, and it does not end up in the wrong folder.
                if (!rFolder) break;
                rFolder->Initialize();
                rFolder->mChildren = new BirchLinkedList(true);
                // A folder's name lives only in its list entry, where the search above compares
                // it; mName stays null. A non-null mChildren is what tells a folder from a leaf.
                rWalk->AddElementAsTail(tComponent, rFolder, WarpListing::DeleteThis);
            }
            rWalk = rFolder->mChildren;
        }
        if (tLen == 0) continue;
        tComponent[tLen] = '\0';
        WarpListing* nLeaf = static_cast<WarpListing*>(malloc(sizeof(WarpListing)));
        if (!nLeaf) continue;
        nLeaf->Initialize();
        ResetString(nLeaf->mName, tComponent);
        rWalk->AddElementAsTail(tComponent, nLeaf, WarpListing::DeleteThis);
    }
}

// --- Script variables ----------------------------------------------------------------

void AdventureDebug::AllocateScriptVariables(int pCount)
{
    // Both arrays are freed by the old count, so it may be zeroed only after the two calls.
    FreeTextArray(mVariableCount, mVariableNames);
    FreeTextArray(mVariableCount, mVariableValues);
    mVariableCount = 0;
    if (pCount <= 0) return;
    // calloc leaves every slot null, so the arrays can be freed at any stage of being filled.
    mVariableNames = static_cast<char**>(calloc(static_cast<size_t>(pCount), sizeof(char*)));
    mVariableValues = static_cast<char**>(calloc(static_cast<size_t>(pCount), sizeof(char*)));
    if (!mVariableNames || !mVariableValues) {
        // No slot holds a text yet, so a count of 0 is enough to release whichever array was
        // obtained.
        FreeTextArray(0, mVariableNames);
        FreeTextArray(0, mVariableValues);
        return;
    }
    mVariableCount = pCount;
}

const char* AdventureDebug::GetVariableName(int pIndex) const
{
    if (pIndex < 0 || pIndex >= mVariableCount) return nullptr;
    return mVariableNames[pIndex];
}

const char* AdventureDebug::GetVariableValue(int pIndex) const
{
    if (pIndex < 0 || pIndex >= mVariableCount) return nullptr;
    return mVariableValues[pIndex];
}

// Walks the section's three nested list levels twice, first to count the variables and then to
// fill the arrays. Both passes must apply the same filter: a looser one in the second would write
// past the end, a stricter one would leave null slots.
void AdventureDebug::RebuildVariableListing()
{
    AllocateScriptVariables(0);
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rLibrary) return;
    BirchLinkedList* rSection = nullptr;
    {
        DataLibrary::QuietScope tQuiet(rLibrary);
        rSection = rLibrary->GetSection("Root/Variables/");
    }
    if (!rSection) return;

    int tCount = 0;
    for (BirchLinkedListEntry* rCat = rSection->GetHeadEntry(); rCat; rCat = rCat->rNext) {
        BirchLinkedList* rCatalogue = static_cast<BirchLinkedList*>(rCat->rData);
        for (BirchLinkedListEntry* rHead = rCatalogue ? rCatalogue->GetHeadEntry() : nullptr; rHead; rHead = rHead->rNext) {
            BirchLinkedList* rHeading = static_cast<BirchLinkedList*>(rHead->rData);
            for (BirchLinkedListEntry* rEntry = rHeading ? rHeading->GetHeadEntry() : nullptr; rEntry; rEntry = rEntry->rNext) {
                // The entry's data is an untyped pointer, so its deletion function serves as the
                // type check. The cast to SysVar in the second pass relies on it.
                if (rEntry->rDeletionFunc == DataLibrary::DeleteSysVar && rEntry->rData) tCount++;
            }
        }
    }
    AllocateScriptVariables(tCount);
    // A failed allocation leaves the count at 0, and the arrays are then null and must not be
    // written.
    if (mVariableCount != tCount) return;

    int tSlot = 0;
    for (BirchLinkedListEntry* rCat = rSection->GetHeadEntry(); rCat; rCat = rCat->rNext) {
        BirchLinkedList* rCatalogue = static_cast<BirchLinkedList*>(rCat->rData);
        for (BirchLinkedListEntry* rHead = rCatalogue ? rCatalogue->GetHeadEntry() : nullptr; rHead; rHead = rHead->rNext) {
            BirchLinkedList* rHeading = static_cast<BirchLinkedList*>(rHead->rData);
            for (BirchLinkedListEntry* rEntry = rHeading ? rHeading->GetHeadEntry() : nullptr; rEntry; rEntry = rEntry->rNext) {
                if (rEntry->rDeletionFunc != DataLibrary::DeleteSysVar || !rEntry->rData) continue;
                const SysVar* rVar = static_cast<const SysVar*>(rEntry->rData);
                char tPath[cxVariablePathLen + 1];
                snprintf(tPath, sizeof(tPath), "Root/%s/%s/%s/%s", "Variables", rCat->rName, rHead->rName, rEntry->rName);
                mVariableNames[tSlot] = InitializeString("%s", tPath);
                // A variable without a text, or with the text "NULL" in any letter case, is shown
                // as a number. A value of 2.5 reads "N: 2.500000", while a text of "Open" reads
                // "S: Open".
                if (rVar->mAlpha && strcasecmp(rVar->mAlpha, "NULL") != 0) {
                    mVariableValues[tSlot] = InitializeString("S: %s", rVar->mAlpha);
                } else {
                    mVariableValues[tSlot] = InitializeString("N: %f", rVar->mNumeric);
                }
                tSlot++;
            }
        }
    }
}

// --- Topics --------------------------------------------------------------------------------

void AdventureDebug::ClearTopicListing()
{
    // Only the array of pointers is freed; the names were taken from the topics and not copied.
    free(mTopicNames);
    free(mTopicLevels);
    mTopicNames = nullptr;
    mTopicLevels = nullptr;
    mTopicCount = 0;
}

int AdventureDebug::GetTopicLevel(int pIndex) const
{
    if (pIndex < 0 || pIndex >= mTopicCount) return 0;
    return mTopicLevels[pIndex];
}

// The stored names are pointers obtained from the topics, so a listing must not be used after its
// topics are gone. SetToTopics builds a new one at each opening.
void AdventureDebug::BuildTopicListing()
{
    ClearTopicListing();
    WorldDialogue* rDialogue = WorldDialogue::Fetch();
    BirchLinkedList* rTopics = rDialogue ? rDialogue->GetTopicList() : nullptr;
    if (!rTopics || rTopics->GetListSize() < 1) return;

    const int tCount = rTopics->GetListSize();
    mTopicNames = static_cast<const char**>(calloc(static_cast<size_t>(tCount), sizeof(const char*)));
    mTopicLevels = static_cast<int*>(calloc(static_cast<size_t>(tCount), sizeof(int)));
    if (!mTopicNames || !mTopicLevels) {
        ClearTopicListing();
        return;
    }
    int tSlot = 0;
    // The bound on tSlot keeps the writes inside the arrays, which were sized from the list's
    // reported size.
    for (BirchLinkedListEntry* rEntry = rTopics->GetHeadEntry(); rEntry && tSlot < tCount; rEntry = rEntry->rNext) {
        const DialogueTopic* rTopic = static_cast<const DialogueTopic*>(rEntry->rData);
        mTopicNames[tSlot] = rTopic ? rTopic->GetInternalName() : nullptr;
        mTopicLevels[tSlot] = rTopic ? rTopic->GetLevel() : 0;
        tSlot++;
    }
    // Set only once both arrays are filled, so a failed allocation leaves the count at 0.
    mTopicCount = tCount;
}
