/*
 * Moves a camera along a street and checks the vertical spans that the world keeps around it,
 * either alternating between ground and raised docks or flat throughout. Street() prepares the
 * save, builds the world and gives it a camera; Look() then moves the camera, and a Step() has to
 * follow before the spans are read again. Each case ends by destroying its street and camera and
 * clearing the two pointers, because the next call to Street() overwrites them.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/assets.h"
#include "engine/assets/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "game/enemies/tall_object.h"
#include "game/flow/world.h"
#include "game/save/inventory.h"
#include "tests/game/core/game_fixture.h"

namespace {

class StreetProfileTest : public GameFixture {
protected:
    // The location's street at the saved completion `level` (group 1), with a camera at x.
    World* Street(const std::string& name, int level) {
        Inventory& inventory = *Inventory::Instance();
        // The completion and the group are set before the street exists, since the level decides
        // whether it gets platforms at all.
        inventory.SetCompletion(level, 0, 0);
        inventory.ABGroupSprint20.SetValue(1);
        engine::Log::Clear();
        street = engine::Instantiate(engine::Assets::Load<engine::GameObject>("templates/worlds/" + name));
        World* world = street->GetComponent<World>();
        eye = MakeObject("camera");
        world->_camera = eye->AddComponent<engine::Camera>();
        // The camera needs its place before the first step, in which the world builds around it.
        Look(0);
        Step();
        return world;
    }
    void Look(float x) { eye->transform()->SetPosition({x, 2.5f, -7}); }
    // The tests also call this between cases. They have to null both pointers afterwards, or the
    // run of TearDown after the test would destroy the same objects twice. The checks also cover a
    // test that stopped before it made a street.
    void TearDown() override {
        if (street) engine::DestroyImmediate(street);
        if (eye) engine::DestroyImmediate(eye);
    }
    // Counts the spans that are not ground, so 0 means a flat street.
    static int Raised(const World& world) {
        int count = 0;
        for (const auto& span : world._verticalDomains) count += span->IsGround ? 0 : 1;
        return count;
    }

    engine::GameObject* street = nullptr;
    engine::GameObject* eye = nullptr;
};

// With the platforms kept, every x the fight reaches around the camera has a span under it, and
// the spans alternate, so no enemy ever crosses from one street span into another.
TEST_F(StreetProfileTest, TheStreetsWithDocksHaveASpanUnderEveryXNearTheCameraAndAlternate) {
    for (const char* name : {"location_1", "location_2"}) {
        SCOPED_TRACE(name);
        World* world = Street(name, 2);
        EXPECT_EQ(engine::Log::Count("refused"), 0);
        for (float camera = 0; camera <= 200; camera += 2.5f) {
            Look(camera);
            Step();
            // Without a raised span the dock checks below would pass without checking anything.
            ASSERT_GT(Raised(*world), 0) << camera;
            // Off the spans' whole-number bounds, where by rule no span answers.
            for (float x = camera - 11.875f; x < camera + 12; x += 0.25f)
                ASSERT_TRUE(world->GetVerticalDomain(x)) << "camera " << camera << ", x " << x;
            const auto& spans = world->_verticalDomains;
            // Starts at 1 because each span is compared with the one before it. Two neighbours of
            // the same kind would mean a missing span or a split one.
            for (size_t i = 1; i < spans.size(); ++i)
                ASSERT_NE(spans[i - 1]->IsGround, spans[i]->IsGround)
                    << "camera " << camera << ", span " << i;
            for (const auto& span : spans)
                if (!span->IsGround) {
                    ASSERT_TRUE(span->tallObject);
                    EXPECT_FLOAT_EQ(span->height, 1.5f);
                    const TallObject& dock = *span->tallObject;
                    // The left edge of the span lies strictly between the dock's two left bounds,
                    // with the ground bound outside the span and the tall bound to the right of
                    // the edge.
                    EXPECT_LT(dock.leftEnemyGroundBound(), span->leftBound);
                    EXPECT_GT(dock.leftEnemyTallBound(), span->leftBound);
                    EXPECT_FLOAT_EQ(dock.transform()->position().z, 1) << "on the walking line";
                }
        }
        TearDown();
        street = eye = nullptr;
    }
}

TEST_F(StreetProfileTest, BelowTheLevelOfPlatformsAndInChinatownAndTheVaultTheStreetIsFlat) {
    // The first two locations run below the level 2 at which the test above finds docks on them.
    // The other two run at level 2 and still have to be flat.
    const struct {
        const char* name;
        int level;
    } cases[] = {{"location_1", 1}, {"location_2", 0}, {"location_3", 2}, {"bonus_location_0", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World* world = Street(c.name, c.level);
        for (float camera = 0; camera <= 60; camera += 10) {
            Look(camera);
            Step();
            EXPECT_EQ(Raised(*world), 0) << camera;
        }
        TearDown();
        street = eye = nullptr;
    }
}

}  // namespace
