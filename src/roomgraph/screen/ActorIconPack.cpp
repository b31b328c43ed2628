// The actor icon record: its reset state and the map image of a render flag.
#include "roomgraph/screen/ActorIconPack.h"

#include "core/data/DataLibrary.h"

void ActorIconPack::Initialize()
{
    mTimer = 0;
    mActorID = 0;
    mIsVisible = false;
    mWasVisible = false;
    rImage = nullptr;
    mColor = KestrelColor::MapRGBAF(1.0f, 1.0f, 1.0f, 1.0f);
    mCurrentX = 0.0f;
    mCurrentY = 0.0f;
    mStartX = 0.0f;
    mStartY = 0.0f;
    mStartFloor = -100;
    mTargetX = 0.0f;
    mTargetY = 0.0f;
    mTargetFloor = -100;
}

BirchBitmap* ActorIconPack::ImageForRenderFlag(int pFlag)
{
    const char* rPath = nullptr;
    if (pFlag == 0) rPath = "Root/Images/GUI/Navigation/Human";
    else if (pFlag == 1) rPath = "Root/Images/GUI/Navigation/Monster";
    DataLibrary* rLibrary = DataLibrary::Fetch();
    if (!rPath || !rLibrary) return nullptr;
    // An icon without its image is simply not drawn.
    DataLibrary::QuietScope tQuiet(rLibrary);
    if (!rLibrary->DoesEntryExist(rPath)) return nullptr;
    return rLibrary->GetBitmap(rPath);
}
