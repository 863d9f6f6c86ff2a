/*
 * Fires the laser eyes from a booted hero at a fighter that records its hits, and watches the
 * flare objects in the scene to tell when the beam starts and stops. The flare sweeps out to one
 * side and back across the hero to the other, and hits an enemy when a frame finds it within
 * `hitOffset`. The tests cover the beam's real duration, the limit of one hit per enemy, how flare
 * speed relates to hit width, and assets that lack a template.
 */
#include "game/abilities/superpowers/ability_laser_eyes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/core/exception.h"
#include "engine/core/find.h"
#include "engine/core/time.h"
#include "game/core/utility/time_manager.h"
#include "tests/game/abilities/superpowers/super_punch_fixture.h"
#include "tests/game/enemies/enemy_fixture.h"

namespace super_punch_test {
namespace {

using Orvik::RuntimeFlow::AbilityLaserEyes;
using Orvik::RuntimeFlow::AbilityLaserEyes_Flare;

class LaserEyesTest : public SuperPunchFixture {
protected:
    AbilityLaserEyes* Asset() {
        return engine::Assets::Load<AbilityLaserEyes>("abilities/superpowers/laser_eyes");
    }
    AbilityLaserEyes* Running() const { return hero->HasAbility<AbilityLaserEyes>(); }
    // Above zero means the beam is on; back at zero means it is over.
    static int Flares() {
        return static_cast<int>(engine::FindObjectsOfType<AbilityLaserEyes_Flare>().size());
    }

    // A fighter at x in its side queue; its behaviour counts the hits it takes.
    Enemy* MakeFighter(float x, RecordingAI** ai) {
        engine::GameObject* object = MakeObject("Fighter");
        object->SetActive(false);
        object->transform()->SetPosition({x, 0, 1});
        Enemy* enemy = object->AddComponent<Enemy>();
        *ai = object->AddComponent<RecordingAI>();
        enemy->_health.Change(10000);
        object->SetActive(true);
        enemy->Setup(location, Orvik::Data::EnemiesData::ItemID::Fighter, 0, nullptr);
        enemy->AddToCharacterLayer();
        location->Enemies().emplace_back(enemy);
        return enemy;
    }
};

TEST_F(LaserEyesTest, TheBeamSweepsForItsRealTimeAtAnyScaleAndAFlareHitsAnEnemyOnceThoughItPassesTwice) {
    for (float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        Boot();
        // The scale is held under the owner name "test" and removed under the same name at the end
        // of the round, so it does not carry over into the next one.
        TimeManager::Instance()->SetTimeScale("test", scale);
        const float x = hero->transform()->position().x;
        RecordingAI* ai = nullptr;
        // The flare runs out to +6 and back past the hero to -6: it crosses +3 twice.
        MakeFighter(x + 3, &ai);
        hero->AddAbility(Asset(), Orvik::Data::AbilityData::ItemID::LASER_EYES, false, -1);
        ASSERT_NE(Running(), nullptr);
        EXPECT_TRUE(hero->IsGod());
        ASSERT_TRUE(StepUntil([] { return Flares() > 0; }, 60 * 3));
        // Taken from the real clock: at scale 0.5 the same 1.9 s covers only 0.95 s of game time.
        const double fireStart = engine::Time::realtimeSinceStartup();
        ASSERT_TRUE(StepUntil([] { return Flares() == 0; }, 60 * 3));
        // 2 s of `fireTime` minus a landing delay of 0.1 s.
        EXPECT_NEAR(engine::Time::realtimeSinceStartup() - fireStart, 1.9, 0.05)
            << "fireTime 2 less the landing delay";
        EXPECT_EQ(ai->damages.size(), 1u);
        ASSERT_TRUE(StepUntil([this] { return Running() == nullptr; }, 60 * 4));
        EXPECT_FALSE(hero->IsGod()) << "at once";
        EXPECT_FALSE(hero->UserInputIgnore());
        EXPECT_FLOAT_EQ(hero->AnimatorSpeed(), 1);
        TimeManager::Instance()->RemoveOwner("test");
    }
}

// The hit zone is 2 x `hitOffset` wide. At 0.15 it spans 0.3, more than the 0.2 the flare moves in
// a frame, so some frame must land in it. At 0.04 it spans 0.08 and the flare can step over it.
TEST_F(LaserEyesTest, AFlareThatMovesFartherThanTwiceTheHitOffsetInAFrameCanMissAnEnemy) {
    struct Case {
        float hitOffset;
        size_t hits;
    } cases[] = {{0.15f, 1}, {0.04f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hitOffset);
        Boot();
        const float x = hero->transform()->position().x;
        RecordingAI* ai = nullptr;
        // Crossed once, on the way back, where the flare covers about 0.2 a frame.
        MakeFighter(x - 3, &ai);
        // A copy, so that the changed offset stays out of the loaded asset. It is owned here and
        // has to outlive the running ability, which is why the round waits for the end before
        // leaving the scope.
        std::unique_ptr<AbilityLaserEyes> asset = engine::Instantiate(Asset());
        asset->hitOffset = c.hitOffset;
        hero->AddAbility(asset.get(), Orvik::Data::AbilityData::ItemID::LASER_EYES, false, -1);
        ASSERT_TRUE(StepUntil([this] { return Running() == nullptr; }, 60 * 6));
        EXPECT_EQ(ai->damages.size(), c.hits);
    }
}

TEST_F(LaserEyesTest, AnAssetWithoutFlareOrTraceFailsToLoadNamingTheFile) {
    // Each body supplies one of the two templates, and `names` is the field left out, which the
    // error must mention.
    struct Case {
        const char* name;
        const char* body;
        const char* names;
    } cases[] = {
        {"no_flare", R"("_laserTrace": "@templates/superpowers/laser_trace")", "_laserFlare"},
        {"no_trace", R"("_laserFlare": "@templates/superpowers/laser_flare")", "_laserTrace"},
    };
    for (const Case& c : cases) {
        const std::string path = std::string("abilities/superpowers/") + c.name;
        Write(path + ".json", std::string(R"({"type": "AbilityLaserEyes", )") + c.body + "}");
        try {
            engine::Assets::Load<AbilityLaserEyes>(path);
            ADD_FAILURE() << c.name << " loaded";
        } catch (const engine::Exception& e) {
            EXPECT_NE(std::string(e.what()).find(path + ".json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace super_punch_test
