// Point lights: intensity, falloff, and the polygons kept as shadow casters.
#include "firstperson/world/WorldLight.h"

#include "core/base/BirchLinkedList.h"
#include "firstperson/world/WorldPolygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The expected values fit intensity * 10000 / (distance * scale) squared: an intensity of 50 stays
// 50 at distance 100, becomes 5000 at distance 10, and a last argument of 2 quarters that to 1250.
TEST(WorldLight, IntensityAndFalloff)
{
    WorldLight tLight;
    EXPECT_TRUE(tLight.IsOfType(WorldLight::cxTypeCode));
    // A negative or NaN intensity is stored as 0.
    tLight.SetIntensity(-5.0f);
    EXPECT_EQ(tLight.GetIntensity(), 0.0f);
    tLight.SetIntensity(NAN);
    EXPECT_EQ(tLight.GetIntensity(), 0.0f);
    tLight.SetIntensity(50.0f);
    tLight.SetPosition(0, 0, 10);
    EXPECT_EQ(tLight.GetIntensityByDistance(100.0f), 50.0f);
    EXPECT_EQ(tLight.GetIntensityAtPoint(0, 0, 0, 1.0f), 5000.0f);
    EXPECT_EQ(tLight.GetIntensityAtPoint(0, 0, 0, 2.0f), 1250.0f);
    Point3D tPoint;
    tPoint.Set(0, 10, 10);
    EXPECT_EQ(tLight.GetIntensityAtPoint(tPoint, 1.0f), 5000.0f);
}

TEST(WorldLight, CastersFaceAwayAndAreLitStrongly)
{
    auto tFloor = [](float pZ, bool pUp) {
        WorldPolygon* nPolygon = new WorldPolygon();
        nPolygon->Allocate(4);
        const float tUp[4][2] = {{0, 0}, {64, 0}, {64, 64}, {0, 64}};
        const float tDown[4][2] = {{0, 0}, {0, 64}, {64, 64}, {64, 0}};
        for (int i = 0; i < 4; i++) nPolygon->SetPoint(i, (pUp ? tUp : tDown)[i][0], (pUp ? tUp : tDown)[i][1], pZ);
        nPolygon->ComputeNormal();
        return nPolygon;
    };
    BirchLinkedList tPolygons(true);
    // The light hangs at z 100 over the middle of the three floors. rFacing looks up at it and is
    // left out. rAway looks down from 100 units off and is kept. rFar also looks down but lies
    // 5100 units off, where an intensity of 10 falls to about 0.004.
    WorldPolygon* rFacing = tFloor(0, true);
    WorldPolygon* rAway = tFloor(0, false);
    WorldPolygon* rFar = tFloor(-5000, false);
    for (WorldPolygon* rPolygon : {rFacing, rAway, rFar}) tPolygons.AddElementAsTail("X", rPolygon, &WorldPolygon::DeleteThis);

    WorldLight tLight;
    tLight.SetIntensity(10.0f);
    tLight.SetPosition(32, 32, 100);
    tLight.StoreShadowRefs(&tPolygons);
    ASSERT_EQ(tLight.GetShadowCasterList()->GetListSize(), 1);
    EXPECT_EQ(tLight.GetShadowCasterList()->GetHead(), rAway);
    // A null list still empties the casters kept from the call before.
    tLight.StoreShadowRefs(nullptr);
    EXPECT_EQ(tLight.GetShadowCasterList()->GetListSize(), 0);
}

} // namespace
