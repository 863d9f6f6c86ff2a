/*
 * Runs the tornado from launch to landing, then looks separately at how it picks a special object,
 * how such an object flies and falls, and which assets it refuses to load. On its timeline,
 * fighters within reach are lifted at one second and dropped at three, and the hero gets control
 * back at the landing. A stored preference marks the first launch and forces entry 0; after that a
 * percentage chance and the entries' weights decide. Only the tests that need a hero call Boot.
 */
#include "game/abilities/superpowers/ability_tornado.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/assets/assets.h"
#include "engine/core/exception.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "game/abilities/superpowers/ability_tornado_thrown_prop.h"
#include "game/combat/flying_body_trajectory.h"
#include "game/core/utility/time_manager.h"
#include "tests/game/abilities/superpowers/super_punch_fixture.h"
#include "tests/game/enemies/enemy_fixture.h"

namespace super_punch_test {
namespace {

using Orvik::RuntimeFlow::AbilityTornado;
using Orvik::RuntimeFlow::AbilityTornadoSpecialObject;

class TornadoTest : public SuperPunchFixture {
protected:
    AbilityTornado* Asset() { return engine::Assets::Load<AbilityTornado>("abilities/superpowers/tornado"); }
    AbilityTornado* Running() const { return hero->HasAbility<AbilityTornado>(); }

    // A fighter of the level at hero x + dx in its side queue, its behaviour counting flights.
    Enemy* MakeFighter(float x, RecordingAI** ai) {
        // Inactive while it is put together, so the ragdoll with its single pelvis bone and the
        // health are ready when it wakes; it joins its queue only after Setup.
        engine::GameObject* object = MakeObject("Fighter");
        object->SetActive(false);
        object->transform()->SetPosition({x, 0, 1});
        Enemy* enemy = object->AddComponent<Enemy>();
        *ai = object->AddComponent<RecordingAI>();
        engine::GameObject* body = MakeObject("Body", object->transform());
        auto* ragdoll = body->AddComponent<::Ragdoll>();
        engine::GameObject* pelvis = MakeObject("Pelvis", body->transform());
        pelvis->transform()->SetLocalPosition({0, 1, 0});
        Ragdoll::Bone bone;
        bone._key = BoneType::Pelvis;
        bone._transform = pelvis->transform();
        ragdoll->_bones.push_back(bone);
        enemy->_ragdoll = ragdoll;
        enemy->_health.Change(1000);
        object->SetActive(true);
        enemy->Setup(location, Orvik::Data::EnemiesData::ItemID::Fighter, 0, nullptr);
        enemy->AddToCharacterLayer();
        location->Enemies().emplace_back(enemy);
        return enemy;
    }
};

TEST_F(TornadoTest, TheFirstLaunchLiftsWhatIsInReachAtOneSecondDropsAtThreeAndLandsAtFourPointOne) {
    Boot();
    const float x = hero->transform()->position().x;
    RecordingAI *nearAi = nullptr, *farAi = nullptr, *lateAi = nullptr;
    Enemy* near = MakeFighter(x + 2, &nearAi);
    MakeFighter(x + 6, &farAi);  // beyond the reach of 5
    ASSERT_NE(near->EnemyLayer(), nullptr);
    // The default of -1 shows that the key has not been written yet, which makes the coming launch
    // the first one.
    EXPECT_EQ(engine::Prefs::GetInt("TORNADO_FIRST_LAUNCH", -1), -1);

    hero->Animator()->SetRuntimeAnimatorController(hero->characterIngameAnimator.get());
    const double start = engine::Time::time();
    hero->AddAbility(Asset(), Orvik::Data::AbilityData::ItemID::TORNADO, false, -1);
    ASSERT_NE(Running(), nullptr);
    EXPECT_TRUE(Running()->Busy);
    EXPECT_TRUE(hero->IsGod());
    EXPECT_TRUE(hero->UserInputIgnore());
    // The first tornado on the device brings entry 0, the car, and notes it.
    EXPECT_EQ(Running()->specialObject, 0);
    EXPECT_TRUE(engine::Log::Contains("specialObject: 0"));
    EXPECT_EQ(engine::Prefs::GetInt("TORNADO_FIRST_LAUNCH", -1), 1);
    EXPECT_GT(AbilityTornado::damage, 0);

    // Steps to a moment counted from the launch, so the rounding of one wait does not add to the
    // next. The small slack avoids an extra frame when the time lands just under `t`. There is no
    // frame limit, so game time has to be running.
    auto until = [&](double t) {
        while (engine::Time::time() - start < t - 1e-6) Step();
    };
    // 0.95 and 1.05 enclose the lift at one second.
    until(0.95);
    EXPECT_EQ(nearAi->flights, 0);
    until(1.05);
    EXPECT_EQ(nearAi->flights, 1);
    EXPECT_EQ(farAi->flights, 0);
    EXPECT_EQ(near->EnemyLayer(), nullptr) << "out of its queue while flying";
    EXPECT_TRUE(engine::Log::Contains("I am TornadoCar"));
    // Reach is tested once, at the lift. This fighter is only 1 unit away but arrives later, so it
    // never flies.
    MakeFighter(x + 1, &lateAi);  // within reach after the lift
    // The flight lasts from 1 s to 3 s, and half speed stretches one second of clip over it.
    EXPECT_FLOAT_EQ(hero->AnimatorSpeed(), 0.5f) << "the fly clip over the two seconds of flight";

    until(4.05);
    // Still running at 4.05 s and gone at 4.15 s puts the landing at 4.1 s.
    ASSERT_NE(Running(), nullptr);
    until(4.15);
    EXPECT_EQ(Running(), nullptr);
    EXPECT_FALSE(hero->IsGod()) << "at once";
    EXPECT_FALSE(hero->UserInputIgnore());
    EXPECT_FLOAT_EQ(hero->AnimatorSpeed(), 1) << "the tornado's request is gone";
    EXPECT_EQ(lateAi->flights, 0);
}

TEST_F(TornadoTest, AfterTheFirstLaunchTheChanceAndWeightsDecideAndAChanceOfZeroMeansNever) {
    // With the key already set, the forced first choice is skipped and each draw goes through the
    // chance and the weights.
    engine::Prefs::SetInt("TORNADO_FIRST_LAUNCH", 1);
    // A bare ability that is never added to a hero; only its chance and weights are filled in for
    // the draws.
    AbilityTornado tornado;
    tornado.specialObjects.resize(2);
    tornado.specialObjects[0].spawnChance = 1;
    tornado.specialObjects[1].spawnChance = 3;
    struct Case {
        // Shares are the chance times the entry's part of the weight: with 50 % and weights 1 and
        // 3 they are 0.5 x 1/4 = 0.125 and 0.5 x 3/4 = 0.375, leaving 0.5 for none. If both
        // weights are 0, nothing is chosen whatever the chance.
        int chance;
        int weight0, weight1;
        double none, first, second;  // expected shares
    } cases[] = {
        {50, 1, 3, 0.5, 0.125, 0.375},
        {100, 1, 3, 0, 0.25, 0.75},
        {0, 1, 3, 1, 0, 0},
        {50, 0, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chance);
        // A fixed seed makes every run draw the same sequence, so the shares cannot pass one time
        // and fail the next.
        engine::Random::InitState(17);
        tornado.specialObjectSpawnChance = c.chance;
        tornado.specialObjects[0].spawnChance = c.weight0;
        tornado.specialObjects[1].spawnChance = c.weight1;
        int counts[3] = {0, 0, 0};
        constexpr int kDraws = 4000;
        for (int i = 0; i < kDraws; ++i) {
            // Cleared before each draw so that the previous result cannot be counted again.
            tornado.specialObject = -1;
            // The result is -1 for none, so adding 1 puts none in slot 0 and entries 0 and 1 in
            // slots 1 and 2.
            ++counts[tornado.ChooseSpecialObject() + 1];
        }
        // Over 4000 draws a share of 0.5 has a standard deviation of about 0.008, so 0.03 leaves
        // nearly four of them.
        EXPECT_NEAR(counts[0] / double(kDraws), c.none, 0.03);
        EXPECT_NEAR(counts[1] / double(kDraws), c.first, 0.03);
        EXPECT_NEAR(counts[2] / double(kDraws), c.second, 0.03);
    }
    EXPECT_EQ(engine::Prefs::GetInt("TORNADO_FIRST_LAUNCH", -1), 1);
}

TEST_F(TornadoTest, ASpecialObjectKeepsItsVelocityWhilePausedAndFallsOnceItNoLongerFliesInDepth) {
    Boot();
    auto* object =
        engine::Instantiate(engine::Assets::Load<engine::GameObject>("templates/superpowers/tornado_bin"));
    object->transform()->SetPosition({4, 0, 1});
    auto* special = object->GetComponent<AbilityTornadoSpecialObject>();
    ASSERT_NE(special, nullptr);
    FlyingBodyTrajectory orbit;
    orbit.height = 2;
    orbit.radius = 2;
    orbit.orbitalSpeed = 180;
    special->Fly(nullptr, {0, 0.5f, 1}, 0.5f, orbit);
    StepSeconds(1);
    // The object must already be moving, or keeping its velocity through the pause would prove
    // nothing.
    ASSERT_GT(engine::Magnitude(special->flyVelocity), 0);

    TimeManager::Instance()->SetTimeScale("test", 0);
    Step(2);  // the scale applies from the next frame
    ASSERT_EQ(engine::Time::timeScale(), 0);
    const engine::Vector3 moving = special->flyVelocity;
    Step(5);
    // A paused frame has zero length, so a velocity worked out as distance over time would be 0 /
    // 0, which is not finite.
    EXPECT_TRUE(std::isfinite(special->flyVelocity.x) && std::isfinite(special->flyVelocity.z));
    EXPECT_EQ(special->flyVelocity, moving) << "a paused frame keeps the last velocity";
    TimeManager::Instance()->RemoveOwner("test");

    // A Ref turns false once its object is destroyed, whereas the plain pointer would dangle; that
    // is why the last checks use it.
    engine::Ref<engine::GameObject> alive = object;
    special->DropBody();
    // DropBody does not release the object at once. The body stays kinematic until the flight
    // direction has a depth part of at most 0.6, and only then does physics take over.
    ASSERT_TRUE(StepUntil([&] { return !special->rigidbody->isKinematic(); }, 120));
    EXPECT_LE(std::abs(engine::Normalize(special->flyVelocity).z), 0.6f);
    // 2.9 s and then 0.2 s more enclose the three seconds counted from the release, not from the
    // call to DropBody.
    StepSeconds(2.9);
    EXPECT_TRUE(alive);
    StepSeconds(0.2);
    EXPECT_FALSE(alive) << "gone three seconds after its release";
}

TEST_F(TornadoTest, AnAssetWithoutItsEffectsOrWithAPlainObjectAsSpecialFailsToLoadNamingTheFile) {
    // Both templates have to exist before the assets below refer to them. One lacks the special
    // component altogether; the other has it but no body to go with it.
    Write("templates/plain.json",
          R"({"type": "GameObject", "name": "Plain", "components": [{"type": "Transform"}]})");
    Write("templates/bare_special.json", R"({"type": "GameObject", "name": "Bare",
        "components": [{"type": "Transform"}, {"type": "AbilityTornadoSpecialObject"}]})");
    const std::string effects =
        R"("TornadoFX": "Tornado_Main", "HandsFX": "Tornado_Hands", "EyesFX": "Tornado_Eyes")";
    // Each case breaks one thing, and `names` is what the error must mention. For the object
    // without a body that includes the index, so a long list shows which entry is wrong.
    struct Case {
        const char* name;
        std::string body;
        const char* names;
    } cases[] = {
        {"no_eyes", R"("TornadoFX": "Tornado_Main", "HandsFX": "Tornado_Hands")", "EyesFX"},
        {"plain_special",
         effects + R"(, "specialObjects": [{"spawnChance": 1, "specialObject": "@templates/plain"}])",
         "specialObjects"},
        {"no_body",
         effects + R"(, "specialObjects": [{"spawnChance": 1, "specialObject": "@templates/bare_special"}])",
         "specialObjects[0]"},
    };
    for (const Case& c : cases) {
        const std::string path = std::string("abilities/superpowers/") + c.name;
        Write(path + ".json", R"({"type": "AbilityTornado", )" + c.body + "}");
        try {
            // The checks run during the load, so a broken asset fails here and not at its first
            // launch.
            engine::Assets::Load<AbilityTornado>(path);
            ADD_FAILURE() << c.name << " loaded";
        } catch (const engine::Exception& e) {
            EXPECT_NE(std::string(e.what()).find(path + ".json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos) << e.what();
        }
    }
    // The complete asset passes the same checks, so the failures above come from what each case
    // left out.
    EXPECT_NO_THROW(engine::Assets::Load<AbilityTornado>("abilities/superpowers/tornado"));
}

}  // namespace
}  // namespace super_punch_test
