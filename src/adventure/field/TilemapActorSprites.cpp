// Building an actor's walk and run images from a sprite name. So far only the name
// is kept; the images come with the field enemies' sprite scheme.
#include "adventure/field/TilemapActor.h"

#include "core/base/Common.h"

void TilemapActor::BuildGraphicsFromName(const char* pName, bool, bool)
{
    CopyBounded(mGraphicsName, sizeof(mGraphicsName), pName ? pName : "");
}
