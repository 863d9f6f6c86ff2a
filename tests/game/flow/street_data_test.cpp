/*
 * Instantiates four street templates one after another and checks the chunks that each world lays
 * around a camera. For one template the test loads it, hands its World a camera, runs a single
 * step so that the chunks exist, then walks the renderers and colliders of those chunks and
 * compares their bounds with the chunk's own stretch of street. The street and the camera are
 * destroyed at the end of a pass, before the next template is loaded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/assets/assets.h"
#include "engine/assets/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/tags.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/combat/ragdoll.h"
#include "game/flow/world.h"
#include "game/save/inventory.h"
#include "tests/game/core/game_fixture.h"

namespace {

class StreetDataTest : public GameFixture {};

// Each location's street: chunks that the street accepts, a pavement under the walking line z = 1
// along the whole chunk, and building fronts behind it.
TEST_F(StreetDataTest, EveryLocationsStreetHasGroundUnderTheWalkingLineAndBuildingsBehindIt) {
    Inventory::Instance();
    for (const char* name : {"location_1", "location_2", "location_3", "bonus_location_0"}) {
        SCOPED_TRACE(name);
        // Emptied here so that the count of "refused" lines below belongs to this location alone.
        engine::Log::Clear();
        auto* street = engine::Instantiate(
            engine::Assets::Load<engine::GameObject>(std::string("templates/worlds/") + name));
        World* world = street->GetComponent<World>();
        ASSERT_NE(world, nullptr);
        EXPECT_GE(world->_enviromentTemplates.size(), 2u);
        EXPECT_NEAR(world->_width, 20, 5);
        engine::GameObject* eye = MakeObject("camera");
        world->_camera = eye->AddComponent<engine::Camera>();
        eye->transform()->SetPosition({10, 2.5f, -7});
        Step();
        EXPECT_EQ(engine::Log::Count("refused"), 0);
        ASSERT_EQ(world->_enviroments.size(), 3u);

        for (const auto& chunk : world->_enviroments) {
            const float x = chunk->transform()->position().x;
            bool ground = false, behind = false;
            for (const auto* renderer : chunk->GetComponentsInChildren<engine::MeshRenderer>()) {
                const engine::Bounds b = renderer->bounds();
                // A chunk's position is the middle of its stretch. With a width of 20 and a chunk
                // at x = 40, one renderer has to reach from 30 to 50, with 0.01 of slack for
                // rounding.
                const bool spans =
                    b.min().x <= x - world->_width / 2 + 0.01f && b.max().x >= x + world->_width / 2 - 0.01f;
                // The limit on the top keeps a tall box that merely encloses the point from
                // passing as pavement.
                if (spans && b.Contains({x, 0, 1}) && b.max().y <= 0.01f) ground = true;
                // The two flags may come from different renderers, so both are gathered over the
                // whole chunk before they are checked.
                if (b.min().z > 2 && b.size().y > 2.5f) behind = true;
            }
            EXPECT_TRUE(ground) << chunk->gameObject()->name();
            EXPECT_TRUE(behind) << chunk->gameObject()->name();
            // The floor limp bodies land on, level with the street, across the chunk and 5 m to
            // either side of the walking line.
            bool floor = false;
            for (const auto* collider : chunk->GetComponentsInChildren<engine::Collider>()) {
                const engine::Bounds b = collider->bounds();
                // One collider has to meet all of these conditions by itself. In depth that means
                // reaching from z = -4 to z = 6.
                if (collider->gameObject()->layer() == engine::LayerMask::NameToLayer(Ragdoll::StreetLayer) &&
                    b.min().x <= x - world->_width / 2 + 0.01f &&
                    b.max().x >= x + world->_width / 2 - 0.01f && std::fabs(b.max().y) < 0.01f &&
                    b.min().z <= 1 - 5 && b.max().z >= 1 + 5)
                    floor = true;
            }
            EXPECT_TRUE(floor) << chunk->gameObject()->name();
        }
        engine::DestroyImmediate(street);
        engine::DestroyImmediate(eye);
    }
}

}  // namespace
