/*
 * Follows a throwable prop from the hero's reach to its destruction. The first tests cover the
 * choice of a prop: reach zones, blind spot, toss range and forbidden ranges. The later ones throw
 * it and check the hit, the explosive and big kinds, the dissolve on the ground and the tornado
 * flight. Hits and landings are mostly triggered by calling the collision callbacks by hand, which
 * fixes the moment and the partner of each contact. Lifetimes are counted in frames at 60 a
 * second, with a few frames of slack around each deadline.
 */
#include "game/combat/tossable_object.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/collision.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/abilities/ability_shield_stealthy.h"
#include "game/combat/interactive_group.h"
#include "tests/game/combat/toss_fixture.h"

namespace {

using Orvik::RuntimeFlow::AttackResult;
using State = Orvik::RuntimeFlow::TossableObject::State;
using TypeToss = Orvik::RuntimeFlow::TossableObject::TypeToss;

class TossTest : public TossFixture {
protected:
    // A thrown prop in flight, launched the way the hero looks.
    TossableObject* Thrown(float x, TypeToss kind = TypeToss::Standard) {
        TossableObject* prop = Crate(x);
        // The kind is set before the throw, so the prop is already explosive or big when Toss
        // runs.
        prop->typeToss = kind;
        prop->Toss(hero, nullptr);
        return prop;
    }
};

TEST_F(TossTest, ReachZonesAroundBothEdgesGiveTheWayThePropCanBeThrown) {
    TossableObject* prop = Crate(3);  // from 2 to 4
    const struct {
        float heroX;
        engine::Vector2 offsets;
        // The expected value is the throw direction: 1 from the left edge, -1 from the right, 0
        // out of reach. With offsets of 0.5 the zones are 1.5 to 2.5 and 3.5 to 4.5, ends
        // included, so x = 3 lies in neither. With offsets of 2 they are 0 to 4 and 2 to 6; x = 3
        // lies in both and the right edge wins.
        int expected;
    } cases[] = {{1.5f, {0.5f, 0.5f}, 1}, {3, {0.5f, 0.5f}, 0}, {4.5f, {0.5f, 0.5f}, -1}, {3, {2, 2}, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heroX);
        toss.leftPickOffset = toss.rightPickOffset = c.offsets;
        HeroAt(c.heroX);
        EXPECT_EQ(prop->IsCharacterInRange(), c.expected != 0);
        EXPECT_EQ(prop->AttackDirectionPossible(), c.expected);
    }
    // The hero lists a prop in reach once and drops it when it walks away.
    HeroAt(1.5f);
    // Three frames in reach, so a prop that was added again each frame would show up as a size of
    // 3.
    Step(3);
    ASSERT_EQ(hero->TossableObjects().size(), 1u);
    HeroAt(-5);
    Step();
    EXPECT_TRUE(hero->TossableObjects().empty());
}

TEST_F(TossTest, ABlindSpotAnywhereInTheLevelBlocksAndTheTossRangeCountsOnlyLivingQueuedEnemies) {
    TossableObject* prop = Crate(3);
    // The distance runs from the prop's centre: 9 - 3 = 6, and the upper end of the range still
    // counts.
    Enemy* far = AddEnemy(9);  // exactly 6 away
    EXPECT_TRUE(prop->HasEnemiesInTossRange(hero->Layers(), toss));
    EXPECT_FALSE(prop->HasEnemiesInBlindSpot(toss));
    far->Kill();
    EXPECT_FALSE(prop->HasEnemiesInTossRange(hero->Layers(), toss)) << "the dead do not count";

    AddEnemy(-3.01f);  // 6.01 from the prop: beyond the range
    EXPECT_FALSE(prop->HasEnemiesInTossRange(hero->Layers(), toss));
    // The blind spot check takes no layers, so an enemy that is not queued blocks the throw as
    // well, being closer than the range's lower end of 1.
    Enemy* near = AddEnemy(3.8f, false);  // 0.8 from the prop, in no layer
    EXPECT_TRUE(prop->HasEnemiesInBlindSpot(toss));
    near->Kill();
    EXPECT_FALSE(prop->HasEnemiesInBlindSpot(toss));
}

TEST_F(TossTest, ATapPastACrateAtAnEnemyThrowsItUnderTheStealthShieldAndTheCrateHitsTheEnemy) {
    TossableObject* prop = Crate(1.5f);  // left edge at 0.5: the hero at 0 is in reach
    Enemy* enemy = AddEnemy(6);
    Step();
    ASSERT_EQ(hero->TossableObjects().size(), 1u);

    // Inside a forbidden range the tap punches instead.
    hero->SetTossForbidden(123, -1, 1);
    EXPECT_FALSE(hero->CanTossObject({1, 0}));
    // The same key as before, so this range replaces the first one. The hero at 0 now stands on
    // its end and no longer inside it.
    hero->SetTossForbidden(123, 0, 1);
    EXPECT_TRUE(hero->CanTossObject({1, 0})) << "the range's ends do not forbid";
    EXPECT_FALSE(hero->CanTossObject({-1, 0})) << "the prop is not thrown that way";

    hero->DoAction({1, 0});
    Step();
    EXPECT_EQ(hero->Current(), &toss);
    // The release is due 0.25 s into the throw, about 15 frames, so 60 leave ample room.
    ASSERT_TRUE(StepUntil([&] { return toss.Tossed(); }, 60));
    EXPECT_EQ(prop->CurrentState(), State::Tossed);
    EXPECT_TRUE(hero->TossableObjects().empty());
    EXPECT_EQ(hero->currentTossable.get(), nullptr);
    EXPECT_EQ(prop->transform()->parent(), nullptr);
    ASSERT_NE(hero->HasAbility<Orvik::RuntimeFlow::AbilityShieldStealthy>(), nullptr);
    const float health = hero->Health().CurrentValue();
    hero->AddDamage(30, enemy, Orvik::RuntimeFlow::AttackType::NORMAL, false, false);
    EXPECT_EQ(hero->Health().CurrentValue(), health) << "no hit lands while the prop flies";

    // Called directly, so the hit does not depend on where the flight has brought the crate by
    // now.
    prop->OnTriggerEnter(ColliderOf(enemy));
    EXPECT_FLOAT_EQ(Lost(enemy), 20) << "the combo attack's 10 times the prop's modifier of 2";
    EXPECT_EQ(prop->CurrentState(), State::Falling);
    EXPECT_FALSE(prop->rb->isKinematic());
    EXPECT_TRUE(prop->collid->enabled());
    prop->OnTriggerEnter(ColliderOf(enemy));
    EXPECT_FLOAT_EQ(Lost(enemy), 20) << "one hit per throw";

    // Waits up to 4 s of frames, because the shield outlasts the hit.
    ASSERT_TRUE(StepUntil(
        [&] { return hero->HasAbility<Orvik::RuntimeFlow::AbilityShieldStealthy>() == nullptr; }, 240))
        << "the shield goes after the focus and its invulnerability time";
}

TEST_F(TossTest, WhenThePropFirstInReachFailsItsTestsTheNextOneIsThrown) {
    // The left zones become -2 to 4 for the first crate and 0.5 to 6.5 for the second, so the hero
    // at 1 is in reach of both. Zero right offsets keep the right edges out of it.
    toss.leftPickOffset = {3, 3};
    toss.rightPickOffset = {0, 0};
    HeroAt(1);
    TossableObject* first = Crate(2);      // an enemy 0.9 away: in its blind spot
    TossableObject* second = Crate(4.5f);  // the same enemy 1.6 away: in range
    AddEnemy(2.9f);
    Step();
    ASSERT_EQ(hero->TossableObjects().size(), 2u);
    EXPECT_EQ(hero->TossableObjects().front().get(), first);
    // This call also picks the prop: it passes over the first in the list and leaves the second in
    // currentTossable.
    EXPECT_TRUE(hero->CanTossObject({1, 0}));
    EXPECT_EQ(hero->currentTossable.get(), second);
}

TEST_F(TossTest, AThrowReleasingNoEarlierThanItsEndPlaysTheAnimationAndKeepsTheProp) {
    TossableObject* prop = Crate(1.5f);
    AddEnemy(6);
    Step();
    // The release moment now falls on the end of the throw, so the attack is done before the prop
    // would leave the hand.
    toss.tossAnimationTimeOffset = toss.duration;
    // Needed before Do, since it selects the prop the throw works with.
    ASSERT_TRUE(hero->CanTossObject({1, 0}));
    toss.Do({1, 0}, *hero, *location);
    AttackResult result = AttackResult::AttackProcess;
    // The attack is driven by hand here, one Process per frame; the limit of 120 keeps a throw
    // that never ends from hanging the test.
    for (int i = 0; i < 120 && result != AttackResult::AttackDone; ++i) {
        result = toss.Process({1, 0}, *hero, *location);
        Step();
    }
    EXPECT_EQ(result, AttackResult::AttackDone);
    EXPECT_FALSE(toss.Tossed());
    EXPECT_EQ(prop->CurrentState(), State::OnGround);
    EXPECT_TRUE(hero->Animator()->GetCurrentAnimatorStateInfo(0).IsName("Toss"));
}

TEST_F(TossTest, AnExplosivePropBlastsWithinItsDistanceAndTheTouchedEnemyOnceEvenOutOfTheLayers) {
    TossableObject* prop = Thrown(10, TypeToss::Explosive);
    Enemy* touched = AddEnemy(10, false);
    Enemy* near = AddEnemy(12.9f);
    // Exactly 3 from the prop and unhurt, while 2.9 away is hit: the blast's limit itself is
    // outside.
    Enemy* edge = AddEnemy(13);
    Enemy* twice = AddEnemy(8);
    hero->Layers().front()->enemies.emplace_back(twice);  // listed twice, hit once
    prop->OnTriggerEnter(ColliderOf(touched));
    EXPECT_FLOAT_EQ(Lost(touched), 20);
    EXPECT_FLOAT_EQ(Lost(near), 20);
    EXPECT_FLOAT_EQ(Lost(edge), 0);
    EXPECT_FLOAT_EQ(Lost(twice), 20);
}

TEST_F(TossTest, ABigPropKnocksALivingEnemyDownUntilItsWaitIsOver) {
    // Set before the throw, so this prop knocks down for 30 s. The steps below check 29 s, still
    // down, and then just over 30 s, up again.
    toss.tossableUpgradeSettings._bigTimeWait = 30;
    TossableObject* prop = Thrown(4, TypeToss::Big);
    Enemy* enemy = AddEnemy(5);
    prop->OnTriggerEnter(ColliderOf(enemy));
    EXPECT_FLOAT_EQ(Lost(enemy), 20);
    EXPECT_TRUE(enemy->Ragdoll()->ActiveRagdoll());
    Step(60 * 29);
    EXPECT_TRUE(enemy->Ragdoll()->ActiveRagdoll());
    Step(62);
    EXPECT_FALSE(enemy->Ragdoll()->ActiveRagdoll()) << "up after 30 s";

    // One that the prop kills only takes the death impulse: no ragdoll switch of its own.
    TossableObject* second = Thrown(4, TypeToss::Big);
    Enemy* weak = AddEnemy(5);
    // The hit of 20 is more than the 5 health left, so it kills.
    weak->_health.SetCurrentValue(5);
    engine::Ref<Enemy> killed = weak;
    second->OnTriggerEnter(ColliderOf(weak));
    ASSERT_TRUE(killed);
    EXPECT_TRUE(killed->IsDead());
}

TEST_F(TossTest, OnTheGroundAPropDissolvesOnFromItsFlightTimeAndGoesOnTime) {
    TossableObject* prop = Thrown(2);
    Enemy* enemy = AddEnemy(5);
    while (prop->PassedFlyTime() < 0.4f - 1e-4f) Step();
    const float flown = prop->PassedFlyTime();
    // The enemy comes first: the hit turns the flight into a fall, and the ground contact then
    // turns the fall into lying on the ground.
    prop->OnTriggerEnter(ColliderOf(enemy));
    prop->OnTriggerEnter(Ground());
    EXPECT_EQ(prop->CurrentState(), State::FallOnGround);
    // The reference turns false once the object is destroyed, while the raw prop pointer must not
    // be used after that.
    engine::Ref<engine::GameObject> object = prop->gameObject();
    Step(2);
    // The dissolve goes on from the flight time and not from 0: after 0.4 s of flight it stands
    // near 0.417 here.
    EXPECT_NEAR(prop->visual->material()->GetFloat("_DissolveValue"), flown + 1.0f / 60, 1e-3f);
    // What remains of one second: 0.4 s flown leaves 36 frames. The object is still there after 35
    // steps and gone after 39.
    const int frames = static_cast<int>(std::lround((1 - flown) * 60));
    Step(frames - 3);
    EXPECT_TRUE(object);
    Step(4);
    EXPECT_FALSE(object) << "destroyed " << 1 - flown << " s after touching the ground";
}

TEST_F(TossTest, AHitPropThatNeverLandsGoesThreeSecondsAfterTheHitAndALandedOneKeepsItsGroundTime) {
    TossableObject* prop = Thrown(2);
    Enemy* enemy = AddEnemy(3);
    prop->OnTriggerEnter(ColliderOf(enemy));
    engine::Ref<engine::GameObject> object = prop->gameObject();
    // Three seconds are 180 frames: at 178 the prop still exists, at 181 it is gone.
    Step(60 * 3 - 2);
    EXPECT_TRUE(object);
    Step(3);
    EXPECT_FALSE(object);

    // Without a hit the flight ends by time and the ground step takes over.
    engine::DestroyImmediate(enemy->gameObject());
    prop = Thrown(2);
    object = prop->gameObject();
    ASSERT_TRUE(StepUntil([&] { return prop->CurrentState() == State::FallOnGround; }, 120))
        << engine::EnumToString(prop->CurrentState()) << " " << prop->PassedFlyTime();
    // After a full flight the prop therefore lies for a whole second, where one that landed early
    // has only the rest of it.
    EXPECT_EQ(prop->PassedFlyTime(), 0) << "the ground time starts afresh after a full flight";
    Step(62);
    EXPECT_FALSE(object);
}

TEST_F(TossTest, ATornadoPropCrashesOnceOnItsFirstCollisionOrGoesThreeSecondsAfterRelease) {
    TossableObject* prop = Crate(2);
    prop->Fly(nullptr, {2, 0, 1}, 0.5f, FlyingBodyTrajectory{});
    EXPECT_EQ(prop->CurrentState(), State::InTornado);
    EXPECT_TRUE(engine::Log::Contains("I am Crate(Clone), and i am flying!"));
    Step(10);
    prop->DropBody();
    EXPECT_FALSE(prop->rb->isKinematic());
    EXPECT_FALSE(prop->collid->isTrigger());
    engine::Ref<engine::GameObject> object = prop->gameObject();
    // Two contacts in the same frame, as when a falling prop touches two things at once; the
    // second must do no harm while the object still waits to be destroyed.
    prop->OnCollisionEnter({});
    prop->OnCollisionEnter({});
    Step();
    EXPECT_FALSE(object);

    TossableObject* lone = Crate(2);
    lone->Fly(nullptr, {2, 0, 1}, 0.5f, FlyingBodyTrajectory{});
    lone->DropBody();
    object = lone->gameObject();
    // Without a collision the time runs from DropBody, again 180 frames.
    Step(60 * 3 - 2);
    EXPECT_TRUE(object);
    Step(3);
    EXPECT_FALSE(object);
}

TEST_F(TossTest, APropTemplateWithoutAHeightKeyIsRefusedNamingItsFile) {
    Write("templates/bad_prop.json", R"({"type": "GameObject", "name": "Bad",
        "components": [{"type": "TossableObject", "xCurve": [[0, 0], [1, 1]]}]})");
    try {
        engine::Assets::Load<engine::GameObject>("templates/bad_prop");
        FAIL() << "loaded";
    } catch (const engine::Exception& e) {
        // The message has to name both the file and the missing key, so a broken template can be
        // found from the error alone.
        EXPECT_NE(std::string(e.what()).find("bad_prop"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("yCurve"), std::string::npos) << e.what();
    }
}

}  // namespace
