/*
 * Tests the attack drone in two halves: first its damaging ray alone, placed over a ground point,
 * then the drone that the hero's ability owns and that flies, aims, fires and recharges. Time
 * moves only through Step and StepUntil, at 60 frames a second, so durations are checked as frame
 * counts. Ray tests read damage from enemy health and count end-of-shot events. Drone tests either
 * let the state machine run or write its timers and aim directly to reach one decision. The last
 * test feeds damaged copies of the shipped template to the loader.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/instantiate.h"
#include "engine/core/exception.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/render/material.h"
#include "game/abilities/allies/ability_attack_drone.h"
#include "game/abilities/allies/ability_attack_drone_drone.h"
#include "game/abilities/allies/ability_attack_drone_ray.h"
#include "tests/game/abilities/allies/refused_template.h"
#include "tests/game/abilities/passive/ability_fixture.h"

namespace {

using Orvik::RuntimeFlow::AbilityAttackDrone;
using Orvik::RuntimeFlow::AbilityAttackDroneDrone;
using Orvik::RuntimeFlow::AbilityAttackDroneRay;
using State = AbilityAttackDroneDrone::State;
using Color = AbilityAttackDroneDrone::IndicatorColor;

// Runs the ray without a drone, so a hit or an end event can come only from the ray's own timing.
class DroneRayTest : public AbilityFixture {
protected:
    // A ray over the ground point x = 2 with a zone of radius 1.
    AbilityAttackDroneRay* MakeRay(float shotTime, float attackTime) {
        // The ray deals 10 per hit, so damage taken divided by 10 is the number of hits. Listening
        // before Shoot means that no end event is missed.
        auto* ray = MakeObject("ray")->AddComponent<AbilityAttackDroneRay>();
        ray->SetCharacter(hero);
        ray->Init(10, 1, shotTime, attackTime);
        ray->rayEnd.AddListener([this] { ++ends; });
        return ray;
    }
    // Holds only for enemies added with the default health of 1000.
    static float Taken(Enemy* enemy) { return 1000 - enemy->Health().CurrentValue(); }

    int ends = 0;
};

// With the point at x = 2 and radius 1, the enemies stand 1, 0, 0.8 and 1.01 away, which tests the
// rim from both sides.
TEST_F(DroneRayTest, HitsEveryEnemyInsideOnEntryThenOncePerPeriod) {
    // Exactly damageRadius from the point is inside; a hair beyond is not.
    Enemy* edge = AddEnemy(3);
    Enemy* centre = AddEnemy(2);
    Enemy* near = AddEnemy(1.2f);
    Enemy* outside = AddEnemy(3.01f);
    AbilityAttackDroneRay* ray = MakeRay(5, 0.3f);
    ray->Shoot({2, 0, 0});
    Step();
    for (Enemy* enemy : {edge, centre, near}) EXPECT_FLOAT_EQ(Taken(enemy), 10);
    EXPECT_FLOAT_EQ(Taken(outside), 0);
    // Then one tick every 0.3 s, counted in whole frames.
    std::vector<int> ticks;
    // The entry hit used up frame 1, so counting starts at 2 and the first gap is measured from 1.
    // A period of 0.3 s is 18 frames, and up to 20 are allowed for rounding to whole frames. Even
    // at 20 the ticks fall on 21, 41 and 61, so 80 frames are enough for the three required below.
    for (int frame = 2; frame <= 80; ++frame) {
        const float before = Taken(centre);
        Step();
        if (Taken(centre) > before) ticks.push_back(frame);
    }
    ASSERT_GE(ticks.size(), 3u);
    int last = 1;
    for (int frame : ticks) {
        EXPECT_GE(frame - last, 18);
        EXPECT_LE(frame - last, 20);
        last = frame;
    }
}

// The entry frame counts like the others: 6 frames of 10 damage make 60, with no extra hit for
// entering.
TEST_F(DroneRayTest, WithAPeriodOfZeroEveryEnemyInsideIsHitEveryFrame) {
    Enemy* enemy = AddEnemy(2.5f);
    MakeRay(5, 0)->Shoot({2, 0, 0});
    Step(6);
    EXPECT_FLOAT_EQ(Taken(enemy), 60);
}

// The period of 10 s is far longer than the three frames run here, so the second hit can come only
// from entering again. One frame must pass with the enemy at x = 5, or the ray would not see it
// leave.
TEST_F(DroneRayTest, AnEnemyThatLeavesAndComesBackIsHitAgainAtOnce) {
    Enemy* enemy = AddEnemy(2);
    MakeRay(5, 10)->Shoot({2, 0, 0});
    Step();
    enemy->transform()->SetPosition({5, 0, 0});
    Step();
    enemy->transform()->SetPosition({2, 0, 0});
    Step();
    EXPECT_FLOAT_EQ(Taken(enemy), 20);
}

// CanAttack turns false at once, while the end event may follow within a second. The further 60
// frames give a second, wrong event time to show up.
TEST_F(DroneRayTest, StopRayTwiceEndsTheShotOnce) {
    AbilityAttackDroneRay* ray = MakeRay(5, 0.3f);
    ray->Shoot({2, 0, 0});
    Step();
    ray->StopRay();
    ray->StopRay();
    EXPECT_FALSE(ray->CanAttack());
    ASSERT_TRUE(StepUntil([this] { return ends > 0; }, 60));
    Step(60);
    EXPECT_EQ(ends, 1);
    // Not firing: nothing to stop.
    ray->StopRay();
    Step(60);
    EXPECT_EQ(ends, 1);
}

// The first shot lasts 60 frames and is stopped after 40. If its timer were kept, the second shot
// would end after about 20 frames.
TEST_F(DroneRayTest, AShotAfterAnEarlyStopLastsTheWholeShotTime) {
    Enemy* enemy = AddEnemy(2);
    AbilityAttackDroneRay* ray = MakeRay(1, 10);
    ray->Shoot({2, 0, 0});
    Step(40);
    ray->StopRay();
    ASSERT_TRUE(StepUntil([this] { return ends == 1; }, 60));
    ray->Shoot({2, 0, 0});
    int frames = 0;
    // The cap of 200 ends the loop if the ray does not stop by itself, and the upper bound below
    // then fails the test.
    while (ray->CanAttack() && frames < 200) {
        Step();
        ++frames;
    }
    EXPECT_GE(frames, 60) << "one second of shot, not the 20 frames the first shot left";
    EXPECT_LE(frames, 62);
    // The new shot hit on entry again: it kept no entry from the stopped one.
    EXPECT_FLOAT_EQ(Taken(enemy), 20);
}

// Works with the whole ability: the hero holds it, and the drone is reached through it.
class AttackDroneTest : public AbilityFixture {
protected:
    // Returns null when the hero did not get the ability, so callers assert on the result before
    // using it. The hero's own copy is kept in ability_ because Show, Hide and EndLevel must go to
    // the instance that owns this drone, not to the template.
    AbilityAttackDroneDrone* GiveDrone() {
        auto* ability = Give(Template<AbilityAttackDrone>("attack_drone"));
        ability_ = ability;
        return ability ? ability->Drone() : nullptr;
    }
    AbilityAttackDrone* ability_ = nullptr;
};

// Follows one full cycle from following through attack and pause back to following. Each wait has
// its own limit, so a stuck state fails at that point. The recharge is still running when the
// drone is back with the hero.
TEST_F(AttackDroneTest, FliesOverAnEnemyBurnsItAndComesBackToRecharge) {
    Enemy* enemy = AddEnemy(4);
    AbilityAttackDroneDrone* drone = GiveDrone();
    ASSERT_NE(drone, nullptr);
    EXPECT_EQ(drone->CurrentState(), State::FollowCharacter);
    ASSERT_TRUE(StepUntil([&] { return enemy->Health().CurrentValue() < 1000; }, 60 * 10));
    EXPECT_EQ(drone->CurrentState(), State::Attack);
    // Over the enemy at the attack offset's height.
    EXPECT_NEAR(drone->transform()->position().x, 4, 0.5f);
    EXPECT_NEAR(drone->transform()->position().y, 3.5f, 0.6f);
    ASSERT_TRUE(StepUntil([&] { return drone->CurrentState() == State::PauseAfterAttack; }, 60 * 4));
    EXPECT_EQ(drone->CurrentColor(), Color::Red);
    ASSERT_TRUE(StepUntil([&] { return drone->CurrentState() == State::FollowCharacter; }, 60 * 3));
    EXPECT_TRUE(drone->Recharging());
}

TEST_F(AttackDroneTest, EngagesOnlyOnceItHasFollowedForMoreThanTheAttackDelay) {
    AddEnemy(1);
    AbilityAttackDroneDrone* drone = GiveDrone();
    ASSERT_NE(drone, nullptr);
    // Puts the enemy well inside the trigger distance, so only the delay can hold the drone back.
    drone->triggerRadius = 100;
    // The first frame must compare the timer before adding its own time, or the drone would leave
    // one frame early. The second frame then sees a value above the delay.
    drone->_timerSinceRecharge = drone->attackDelay;
    Step();
    EXPECT_EQ(drone->CurrentState(), State::FollowCharacter) << "exactly the delay is not more";
    Step();
    EXPECT_EQ(drone->CurrentState(), State::MoveToEnemy);
}

TEST_F(AttackDroneTest, TheRechargeShowsRedYellowThenGreenAndOnlyThenIsDone) {
    AbilityAttackDroneDrone* drone = GiveDrone();
    ASSERT_NE(drone, nullptr);
    // With a reload time of 1 the timer value is the progress itself, so the cases can be written
    // as fractions.
    drone->_data._reloadTime = 1;
    struct Case {
        float progress;
        Color color;
        float offset;
        bool recharging;
    } cases[] = {{0, Color::Red, 0.66f, true},
                 {0.5f, Color::Yellow, 0.33f, true},
                 {0.98f, Color::Yellow, 0.33f, true},
                 {0.99f, Color::Green, 0, false}};
    // The cases share this state and must run in rising order: the last one ends the recharge, and
    // the earlier ones need it still running. The 5 is a leftover value that shows the reset at
    // the end.
    drone->_recharging = true;
    drone->_timerSinceRecharge = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        drone->_timer = c.progress;
        drone->Recharge();
        EXPECT_EQ(drone->CurrentColor(), c.color);
        EXPECT_EQ(drone->Recharging(), c.recharging);
        for (const auto& light : drone->reloadIndicators)
            EXPECT_FLOAT_EQ(light->material()->GetTextureOffset(AbilityAttackDroneDrone::TexName).x,
                            c.offset);
    }
    EXPECT_FLOAT_EQ(drone->_timerSinceRecharge, 0) << "the attack delay counts from the end of the recharge";
}

TEST_F(AttackDroneTest, FiresWhenItsAimIsReachedAcrossZeroDegrees) {
    AbilityAttackDroneDrone* drone = GiveDrone();
    ASSERT_NE(drone, nullptr);
    // Aiming at yaw -1 (359 as read back) from yaw +1: two degrees apart, though the Euler
    // read-backs differ by 358.
    drone->transform()->SetPositionAndRotation({2, 3.5f, 0}, engine::Euler(85, 1, 0));
    // The drone already stands at its destination, so only the aim is left to decide whether it
    // fires.
    drone->_destination = {2, 3.5f, 0};
    drone->_targetPoint = {2, 0, 0};
    drone->_targetRotation = {0, 1, 0};
    drone->_targetDirection = {1, 0, 0};
    drone->SwitchToState(State::Attack);
    drone->rayShot = false;
    // Without turning speed the yaw stays at +1, so the shot depends on the two degrees being
    // accepted as close enough. A plain difference of the angles, 358, would hold it back.
    drone->droneRotationSpeed = 0;
    Step();
    ASSERT_NE(drone->Ray(), nullptr);
    EXPECT_TRUE(drone->Ray()->CanAttack());
}

// Hiding takes some frames, so the test waits for the object to go inactive, while Show takes
// effect at once. The first Hide and Show pair proves that showing works before the level ends;
// without it the final check would pass even if Show did nothing.
TEST_F(AttackDroneTest, ShowAfterTheLevelEndedLeavesTheDroneHidden) {
    AbilityAttackDroneDrone* drone = GiveDrone();
    ASSERT_NE(drone, nullptr);
    ability_->Hide(*hero);
    ASSERT_TRUE(StepUntil([&] { return !drone->gameObject()->activeSelf(); }, 60));
    EXPECT_FLOAT_EQ(drone->transform()->position().y, 20) << "parked out of sight";
    ability_->Show(*hero);
    EXPECT_TRUE(drone->gameObject()->activeSelf());
    EXPECT_EQ(drone->CurrentState(), State::FollowCharacter);
    ability_->Hide(*hero);
    ASSERT_TRUE(StepUntil([&] { return !drone->gameObject()->activeSelf(); }, 60));
    ability_->EndLevel(*hero);
    ability_->Show(*hero);
    Step(5);
    EXPECT_FALSE(drone->gameObject()->activeSelf());
    EXPECT_FALSE(engine::Log::Contains("_Ray", engine::LogLevel::Error)) << "no ray yet, nothing about it";
}

TEST_F(AttackDroneTest, ThePreviewShowsTheModelForOneRunOfItsClip) {
    auto* asset = Template<AbilityAttackDrone>("attack_drone");
    // The preview runs on a separate copy owned by the test, which leaves the loaded template
    // unused by it.
    std::unique_ptr<AbilityAttackDrone> copy = engine::Instantiate(asset);
    engine::GameObject* stand = MakeObject("stand");
    copy->PlayPreview(*stand->transform());
    EXPECT_FLOAT_EQ(copy->PreviewTime(), 2);
    ASSERT_NE(copy->PreviewModel(), nullptr);
    // The clip lasts 2 s and the wait allows 3. The model goes away by itself, so the clean-up
    // after it must cope with having no model left.
    ASSERT_TRUE(StepUntil([&] { return copy->PreviewModel() == nullptr; }, 60 * 3));
    copy->CleanUpPreview();
}

// Each case takes the shipped text, empties one required field and expects the load to fail.
// Starting from the real template keeps the rest valid, so the emptied field is the one cause of
// the refusal.
TEST_F(AttackDroneTest, ADroneTemplateWithoutItsPartsFailsToLoadNamingTheFileAndTheField) {
    const std::string shipped = "templates/abilities/attack_drone";
    std::string text;
    {
        std::ifstream in(root / (shipped + ".json"));
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    struct Case {
        const char* field;
        const char* value;
    } cases[] = {{"rootTransform", R"("#Root:Transform")"},
                 {"_rayPrefab", R"("@templates/abilities/attack_drone_ray")"},
                 {"reloadIndicators", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        std::string broken = text;
        // The key includes the colon and the space after it, so the shipped file must be written
        // in that spacing. A field that is renamed or missing stops the test at the assertion
        // below.
        const std::string key = std::string("\"") + c.field + "\": ";
        const size_t at = broken.find(key);
        ASSERT_NE(at, std::string::npos);
        if (c.value) {
            // Replaces as many characters as the expected value has, 17 for "#Root:Transform" with
            // its quotes. The value in the shipped template must therefore match the one in the
            // table, or the cut would leave broken JSON.
            broken.replace(at + key.size(), std::string(c.value).size(), "null");
        } else {
            // A list is cut from its opening bracket to the first closing one, so it must hold no
            // nested list.
            const size_t open = broken.find('[', at);
            const size_t close = broken.find(']', open);
            broken.replace(open, close - open + 1, "[]");
        }
        const std::string path = std::string("templates/abilities/broken_drone_") + c.field;
        Write(path + ".json", broken);
        ExpectTemplateRefused(path, c.field);
    }
}

}  // namespace
