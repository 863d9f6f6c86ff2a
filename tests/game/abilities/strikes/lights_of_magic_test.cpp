/*
 * Follows lights from the hit that makes them to their return to the pool. Hits add lights to an
 * unfinished set; once the set is full it moves to the completed list and its lights fly at an
 * enemy in reach, or past the edges of the camera's view if there is none. The tests take raw
 * pointers to a set right after the hit that fills it and then step frames, because the ability's
 * lists change while the lights fly. Further tests cover hiding, the end of a level, a scene
 * without a camera, and assets that must not load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/geometry_utility.h"
#include "game/abilities/strikes/ability_lights_of_magic.h"
#include "game/core/utility/pool.h"
#include "tests/game/abilities/strikes/strike_fixture.h"

namespace {

using namespace Orvik::RuntimeFlow;
using Light = AbilityLightsOfMagicLight;
using Side = AbilityLightsOfMagicLight::Side;

class AbilityLightsOfMagicTest : public StrikeFixture {
protected:
    // The shipped lights, every hit making `perHit` of a set of `count`, each light worth the roll.
    AbilityLightsOfMagic* GiveLights(int count = 5, int perHit = 2) {
        auto* asset = Template<AbilityLightsOfMagic>("lights_of_magic");
        // Replaces the whole progression with one level, so the counts do not depend on the
        // shipped data. The last two values are the size of a set and the lights made per hit.
        // This has to happen before Give.
        asset->progression = {{100, 1, 12, 8, count, perHit}};
        return Give(asset);
    }
    // A camera over the street looking along +z, as the game's.
    engine::Camera* AddCamera() {
        engine::GameObject* eye = MakeObject("eye");
        eye->SetTag("MainCamera");
        eye->transform()->SetPosition({0, 2, -10});
        return eye->AddComponent<engine::Camera>();
    }
    // A snapshot: the pointers stay usable after the lights have left the ability's list, since a
    // light that is done goes to the pool and is not destroyed.
    static std::vector<Light*> Of(const std::vector<engine::Ref<Light>>& refs) {
        std::vector<Light*> out;
        for (const auto& ref : refs) out.push_back(ref.get());
        return out;
    }
};

// The arc runs from 150 down to 30 degrees in steps of 120 / (count - 1): 30 for five lights, 40
// for four. The first half of a set is on the right and the last half on the left; an odd count
// leaves its middle light on top. Places count from 1, so k - 1 indexes the tables.
TEST_F(AbilityLightsOfMagicTest, SidesAndArcPlacesOfASet) {
    const struct {
        int count;
        std::vector<Side> sides;
        std::vector<float> degrees;
    } cases[] = {
        {5, {Side::Right, Side::Right, Side::Top, Side::Left, Side::Left}, {150, 120, 90, 60, 30}},
        {4, {Side::Right, Side::Right, Side::Left, Side::Left}, {150, 110, 70, 30}},
        // One light has no arc to spread over: it sits at its middle, on top.
        {1, {Side::Top}, {90}},
    };
    AbilityLightsOfMagic* lights = GiveLights();
    for (const auto& c : cases)
        for (int k = 1; k <= c.count; ++k) {
            SCOPED_TRACE(std::to_string(k) + " of " + std::to_string(c.count));
            EXPECT_EQ(AbilityLightsOfMagic::SideOf(k, c.count), c.sides[k - 1]);
            EXPECT_NEAR(lights->AngleOf(k, c.count), c.degrees[k - 1], 1e-4);
        }
}

TEST_F(AbilityLightsOfMagicTest, LightsGatherOverTheHeadAndAHitTopsUpTheSet) {
    AbilityLightsOfMagic* lights = GiveLights(5, 3);
    Enemy* enemy = AddSideEnemy(2, 1);
    Hit(*enemy);
    ASSERT_EQ(lights->_lights.size(), 3u);
    for (Light* light : Of(lights->_lights)) {
        EXPECT_EQ(light->transform()->parent(), hero->transform());
        EXPECT_EQ(light->_state, Light::State::Idle);
        EXPECT_FALSE(light->_readyToFire);
    }
    // The first light sits at 150 degrees of the arc of radius 1 around the offset, turned a
    // quarter about the vertical.
    const engine::Vector3 first = lights->_lights[0]->transform()->localPosition();
    // The offset is added before the turn, so it is turned together with the arc. Turning the arc
    // alone and then adding the offset would give another place.
    const float a = 150 * engine::Deg2Rad;
    const engine::Vector3 arc = engine::Vector3(std::cos(a), std::sin(a), 0) + lights->_lightsPlacementOffset;
    const engine::Vector3 expected = engine::Euler(0, -90, 0) * arc;
    EXPECT_NEAR(engine::Distance(first, expected), 0, 1e-4);
    // 3 more would make 6: only 2 are made, and the set is full.
    Hit(*enemy);
    // Filling the set moves the earlier three lights along with the two new ones, which leaves the
    // list of waiting lights empty for the next set.
    EXPECT_TRUE(lights->_lights.empty());
    ASSERT_EQ(lights->_completedLights.size(), 5u);
    for (Light* light : Of(lights->_completedLights)) EXPECT_TRUE(light->_readyToFire);
    // The next hit starts a new set while the full one flies.
    Hit(*enemy);
    EXPECT_EQ(lights->_lights.size(), 3u);
}

TEST_F(AbilityLightsOfMagicTest, AFullSetFliesAtTheEnemyInReachAndGoesBackToThePool) {
    AbilityLightsOfMagic* lights = GiveLights(5, 5);
    Enemy* enemy = AddSideEnemy(3, 1);
    Hit(*enemy);
    // Taken before the first step, while the completed list still holds the whole set.
    const std::vector<Light*> fired = Of(lights->_completedLights);
    ASSERT_EQ(fired.size(), 5u);
    Step(5);
    for (Light* light : fired)
        EXPECT_TRUE(light->_projectile) << "the projectile look while it waits to fire";
    StepUntil([&] { return Pool::Instance()->FreeCount(lights->_lightPfb->gameObject()) == 5; }, 120);
    // StepUntil gives up silently at its limit, so the condition is checked again here to turn a
    // timeout into a failure.
    EXPECT_EQ(Pool::Instance()->FreeCount(lights->_lightPfb->gameObject()), 5u);
    // Five lights at the full roll of 10 make 50, so each light struck exactly once.
    EXPECT_FLOAT_EQ(Lost(enemy), 5 * 10);
}

TEST_F(AbilityLightsOfMagicTest, WithNoEnemyStrictlyInReachTheSetFliesPastTheScreenEdges) {
    AbilityLightsOfMagic* lights = GiveLights(5, 5);
    engine::Camera* camera = AddCamera();
    Step();
    // Exactly at the reach: not a candidate.
    Enemy* enemy = AddSideEnemy(0, 1);
    const float reach = lights->CurrentLevelData().maxEffectDistance;
    // Distance is measured between the bodies' edges, so both radii are added to put the gap at
    // exactly the reach. The assertion below confirms this before the test relies on it.
    enemy->transform()->SetPosition({reach + hero->Radius() + enemy->Radius(), 0, 0});
    ASSERT_FLOAT_EQ(enemy->DistanceTo(static_cast<ITarget*>(hero)), reach);
    Hit(*enemy);
    const std::vector<Light*> fired = Of(lights->_completedLights);
    // Waits on the first light only; the loop below then requires the same of the others in that
    // very frame.
    StepUntil([&] { return fired[0]->_noEnemies; }, 60);
    const auto planes = engine::GeometryUtility::CalculateFrustumPlanes(*camera);
    for (Light* light : fired) {
        SCOPED_TRACE(static_cast<int>(light->_side));
        ASSERT_TRUE(light->_noEnemies);
        // The value of Side doubles as the index into the frustum planes, so the enum's values
        // have to match the order in which the planes come.
        const engine::Plane& edge = planes[static_cast<int>(light->_side)];
        EXPECT_FALSE(edge.GetSide(light->_gPos - light->_lightOffset)) << "beyond its edge of the view";
        // The goal lies 10 units past the edge, measured along straight up, right or left and not
        // along the plane's normal. The distance to the plane is therefore 10 times the cosine
        // between the two, negative for outside: a dot of 0.8 gives -8. Each light's own offset is
        // taken off first, because it is part of its goal.
        EXPECT_NEAR(
            edge.GetDistanceToPoint(light->_gPos - light->_lightOffset),
            -10 * std::abs(engine::Dot(edge.normal, light->_side == Side::Top     ? engine::Vector3Up
                                                    : light->_side == Side::Right ? engine::Vector3Right
                                                                                  : engine::Vector3Left)),
            1e-2);
    }
    StepUntil([&] { return Pool::Instance()->FreeCount(lights->_lightPfb->gameObject()) == 5; }, 240);
    EXPECT_EQ(Pool::Instance()->FreeCount(lights->_lightPfb->gameObject()), 5u);
    EXPECT_FLOAT_EQ(Lost(enemy), 0);
}

TEST_F(AbilityLightsOfMagicTest, WithoutACameraTheLightsStayAndSaySo) {
    // A set of one is full after the first hit, so the light goes straight to looking for a
    // target.
    AbilityLightsOfMagic* lights = GiveLights(1, 1);
    // At 20 the enemy is out of reach, which leaves the screen edge as the only goal, and finding
    // that takes a camera.
    Enemy* enemy = AddSideEnemy(20, 1);
    Hit(*enemy);
    Step(30);
    Light* light = lights->_completedLights.at(0).get();
    EXPECT_EQ(light->_state, Light::State::MovingToEnemy);
    EXPECT_FALSE(light->_noEnemies);
    EXPECT_TRUE(light->_projectile);
    const auto& lines = engine::Log::Lines();
    // The log may hold other lines as well, so any match will do, but the text is compared in
    // full, spelling included.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const engine::LogLine& line) {
        return line.level == engine::LogLevel::Error &&
               line.text == "No intersection with camera frustrum. Weird.";
    }));
}

TEST_F(AbilityLightsOfMagicTest, LevelEndSendsTheWaitingLightsBack) {
    AbilityLightsOfMagic* lights = GiveLights(5, 2);
    Enemy* enemy = AddSideEnemy(2, 1);
    Hit(*enemy);
    // Hiding only deactivates the lights: they stay in the list, and Show wakes the same ones.
    // EndLevel is what empties the list and returns them to the pool.
    lights->Hide(*hero);
    for (Light* light : Of(lights->_lights)) EXPECT_FALSE(light->gameObject()->activeSelf());
    lights->Show(*hero);
    for (Light* light : Of(lights->_lights)) EXPECT_TRUE(light->gameObject()->activeSelf());
    lights->EndLevel(*hero);
    EXPECT_TRUE(lights->_lights.empty());
    EXPECT_EQ(Pool::Instance()->FreeCount(lights->_lightPfb->gameObject()), 2u);
}

// --- bad data -------------------------------------------------------------------------------------

class AbilityLightsOfMagicDataTest : public StrikeFixture {};

// Each case leaves out or zeroes one required value, and the error must name both the file and
// that field. The wave abilities are checked here too, for a missing prefab.
TEST_F(AbilityLightsOfMagicDataTest, LevelsWithoutLightsAndWavesWithoutTheirWaveFailTheLoad) {
    const struct {
        std::string file, body, names;
    } cases[] = {
        {"abilities/bad_lights_set.json",
         R"({"type": "AbilityLightsOfMagic", "_lightPfb": "@templates/abilities/lights_of_magic_light",
             "progression": [{"maxLightsCount": 5, "lightsCountCreatedByAttack": 1},
                             {"maxLightsCount": 0, "lightsCountCreatedByAttack": 1}]})",
         "progression[1].maxLightsCount"},
        {"abilities/bad_lights_hit.json",
         R"({"type": "AbilityLightsOfMagic", "_lightPfb": "@templates/abilities/lights_of_magic_light",
             "progression": [{"maxLightsCount": 5, "lightsCountCreatedByAttack": 0}]})",
         "progression[0].lightsCountCreatedByAttack"},
        {"abilities/bad_galeblast.json", R"({"type": "AbilityGaleblastPunch", "progression": [10]})",
         "_wavePrefab"},
        {"abilities/bad_finisher_wave.json", R"({"type": "AbilityFinisherWave", "progression": [10]})",
         "_wavePrefab"},
        {"abilities/bad_frost_wave.json", R"({"type": "AbilityFrostWave", "progression": [10]})",
         "_wavePrefab"},
        {"abilities/bad_force_wave.json", R"({"type": "AbilityWave", "progression": [10]})", "_fxPrefab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Write(c.file, c.body);
        try {
            // Assets are loaded by path without extension, so the five characters of ".json" are
            // cut off.
            engine::Assets::Load<Ability>(c.file.substr(0, c.file.size() - 5));
            // Records the failure and goes on, so one asset that loads wrongly does not hide the
            // results of the others.
            ADD_FAILURE() << "loaded";
        } catch (const std::exception& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.file), std::string::npos) << what;
            EXPECT_NE(what.find(c.names), std::string::npos) << what;
        }
    }
}

}  // namespace
