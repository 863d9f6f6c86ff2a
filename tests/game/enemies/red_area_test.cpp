/*
 * Checks which x positions count as dangerous and which trackers the shared RedAreaController
 * holds. Zone() builds a marker whose position gives the centre and whose x scale gives the width;
 * its tracker joins the controller's set on its first step, and IsInDanger() then tests an x
 * against that set.
 */
#include <gtest/gtest.h>

#include "engine/assets/engine_types.h"
#include "engine/core/game_object.h"
#include "game/core/game_types.h"
#include "game/core/utility/pool.h"
#include "game/enemies/red_area_controller.h"
#include "game/enemies/warning_circle_tracker.h"
#include "tests/support/app_fixture.h"

namespace {

class RedAreaTest : public AppFixture {
protected:
    RedAreaTest() {
        engine::RegisterEngineTypes();
        RegisterGameTypes();
    }

    RedAreaController& areas = *RedAreaController::Instance();

    WarningCircleTracker* Zone(float x, float scaleX, engine::Transform* parent = nullptr) {
        engine::GameObject* marker = MakeObject("marker", parent);
        marker->transform()->SetPosition({x, 2, 3});
        marker->transform()->SetLocalScale({scaleX, 1, 1});
        return marker->AddComponent<WarningCircleTracker>();
    }
};

TEST_F(RedAreaTest, AZoneIsAnOpenIntervalOnXAloneAndAZeroScaleMakesNone) {
    Zone(5, 2);   // 4 < x < 6
    Zone(5, 2);   // a second one at the same place acts as one
    Zone(20, 0);  // empty
    Step();
    ASSERT_EQ(areas.Areas.Count(), 3u);
    const struct {
        float x;
        bool inDanger;
    } cases[] = {{4, false}, {4.001f, true}, {5, true}, {5.999f, true}, {6, false}, {20, false}, {-5, false}};
    for (const auto& c : cases) EXPECT_EQ(areas.IsInDanger(c.x), c.inDanger) << c.x;
}

TEST_F(RedAreaTest, APooledTrackerLeavesWhileParkedAndJoinsAgainWhenReused) {
    engine::GameObject* templates = MakeObject("templates");
    templates->SetActive(false);
    // The template sits under an inactive parent and does not join, so the count of 1 below is the
    // pooled copy's alone. Its scale of 4 spans -2 to 2, which takes in 1.5.
    WarningCircleTracker* zone = Zone(0, 4, templates->transform());
    Pool& pool = *Pool::Instance();

    engine::GameObject* grenade = pool.Get(zone->gameObject());
    auto* tracker = grenade->GetComponent<WarningCircleTracker>();
    EXPECT_FALSE(areas.Areas.Contains(tracker)) << "not before its first start";
    // The tracker joins by itself as well in the next step, and the count stays at 1 because the
    // set holds it once.
    areas.Areas.Add(tracker);  // an owner may add it itself
    Step();
    EXPECT_EQ(areas.Areas.Count(), 1u);
    EXPECT_TRUE(areas.IsInDanger(1.5f));

    pool.Return(grenade->GetComponent<IPoolObject>());
    EXPECT_FALSE(areas.IsInDanger(1.5f)) << "parked without an explicit removal";
    // The pool gives back the same object, and its tracker is in the set at once, with no step in
    // between.
    EXPECT_EQ(pool.Get(zone->gameObject()), grenade);
    EXPECT_TRUE(areas.Areas.Contains(tracker));

    engine::Destroy(grenade);
    Step();
    EXPECT_EQ(areas.Areas.Count(), 0u);
    EXPECT_FALSE(areas.IsInDanger(1.5f));
}

}  // namespace
